#pragma once
// A sound player for tests: it plays nothing and remembers every name it was asked to play; it
// stands for a machine without an audio device when asked to.
#include "platform/Sound.h"

#include <string>
#include <vector>

class TSoundRecorder final : public TSoundPlayer {
public:
    bool Play(const std::string& name) override
    {
        Played.push_back(name);
        return !NoDevice;
    }
    bool DeviceMissing() const override { return NoDevice; }
    std::vector<std::string> Played;
    bool NoDevice = false;
};
