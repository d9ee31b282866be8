#pragma once
// A sound player for tests: it plays nothing and remembers every name it was asked to play.
#include "platform/Sound.h"

#include <string>
#include <vector>

class TSoundRecorder final : public TSoundPlayer {
public:
    bool Play(const std::string& name) override
    {
        Played.push_back(name);
        return true;
    }
    std::vector<std::string> Played;
};
