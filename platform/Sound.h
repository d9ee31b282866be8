#pragma once
// Sounds are the program's own WAV files, embedded as ":/sounds/NAME.wav". They play without
// waiting; a new sound stops the one playing. Without an audio device, or when a file is missing,
// the program stays silent and carries on; the player is told once when there is no device.
//
// Playing them needs the audio libraries, which take long to load; so they live in a module of
// their own (platform/sound/) that the program loads only once it has started.
#include <memory>
#include <string>
#include <vector>

// What plays a named sound; tests put a recorder in its place.
class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    // Starts the named sound and returns at once; false when it cannot be played.
    virtual bool Play(const std::string& name) = 0;
    // Gets ready so that the first Play need not wait; a player that needs nothing does nothing.
    virtual void Preload() {}
    // True when it found no audio device to play on, so that every sound stays silent; known once
    // it is ready (after Preload or the first Play), false before.
    virtual bool DeviceMissing() const { return false; }
};

// The sound module's one entry point: makes the player for the named sounds, or null. The caller
// owns the player and keeps the module loaded for as long as the player lives.
using TSoundPlayerFactory = TSoundPlayer* (*)(const std::vector<std::string>& names);
inline constexpr char SoundFactorySymbol[] = "TovakMakeSoundPlayer";

// The folders the sound module is looked for in: the program's own folder, then the build folder
// it was built into (where the tests find it). Both absolute; nothing from outside chooses them.
std::vector<std::string> SoundModuleFolders();

// The program's player. It loads the sound module and makes the module's player on the first
// Play or Preload, not when it is made. Without the module it stays silent and tries only once.
class TSoundBank final : public TSoundPlayer {
public:
    explicit TSoundBank(const std::vector<std::string>& names);
    // `moduleFolders`: where to look for the module, in order; relative folders are skipped.
    TSoundBank(const std::vector<std::string>& names, std::vector<std::string> moduleFolders);
    ~TSoundBank() override;
    TSoundBank(const TSoundBank&) = delete;
    TSoundBank& operator=(const TSoundBank&) = delete;

    bool Play(const std::string& name) override;
    void Preload() override;
    // The module's player's answer; false without the module, which is no missing device.
    bool DeviceMissing() const override;
    // True when the name is one of the bank's and its sound is among the resources.
    bool Has(const std::string& name) const;
    // True once the module's player has been made.
    bool Loaded() const { return Player != nullptr; }

private:
    std::vector<std::string> Names;
    std::vector<std::string> ModuleFolders;
    std::unique_ptr<TSoundPlayer> Player;
    bool LoadTried = false;
};

// The resource path of a named sound.
inline std::string SoundResourcePath(const std::string& name) { return ":/sounds/" + name + ".wav"; }
