#pragma once
// Sounds are the program's own WAV files, embedded as ":/sounds/NAME.wav". They play without
// waiting; a new sound stops the one playing. Without an audio device, or when a file is missing,
// the program stays silent and carries on.
#include <memory>
#include <string>
#include <vector>

class QSoundEffect;

// What plays a named sound; tests put a recorder in its place.
class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    // Starts the named sound and returns at once; false when it cannot be played.
    virtual bool Play(const std::string& name) = 0;
};

// The program's player: loads every named sound once, when it is made.
class TSoundBank final : public TSoundPlayer {
public:
    explicit TSoundBank(const std::vector<std::string>& names);
    ~TSoundBank() override;
    TSoundBank(const TSoundBank&) = delete;
    TSoundBank& operator=(const TSoundBank&) = delete;

    bool Play(const std::string& name) override;
    // True when a sound of this name was found among the resources.
    bool Has(const std::string& name) const;

private:
    struct TEntry {
        std::string Name;
        std::unique_ptr<QSoundEffect> Effect;
    };
    std::vector<TEntry> Entries;
    QSoundEffect* Playing = nullptr;
};

// The resource path of a named sound.
std::string SoundResourcePath(const std::string& name);
