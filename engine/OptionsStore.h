#pragma once
// Where the options live: the registry key and value names, the options files' names, and the
// 28-byte interface block as stored.
#include "engine/GameContext.h"

#include <array>
#include <cstdint>

inline constexpr const char* OptionsKeyPath = "software\\Gorlunde\\Tovak";
inline constexpr const char* SharedPathValue = "TovOptn";   // machine: path of the shared file
inline constexpr const char* UserPathValue = "TovOpts";     // user: path of the user file
inline constexpr const char* SavedFlagValue = "TovSet";     // user: 1 once the options were saved
inline constexpr const char* RegOptionsValue = "TovOps";    // user: the interface block
inline constexpr const char* UserOptionsName = "TovOpts.tov";
inline constexpr const char* SharedOptionsName = "TovOptn.tov";
inline constexpr const char* BadOptionsSuffix = ".bad";

constexpr int RegOptionsSize = 28;
constexpr int OptionsTagSize = 14;
constexpr int StoredHeroCount = 10;

// Values the game can use; files may hold anything.
constexpr std::int32_t MaxIntelligence = 2;
constexpr std::int32_t MaxSpeed = 4;
constexpr std::int32_t MinInitialMoney = 1;
constexpr std::int32_t MaxInitialMoney = 1000000000;

std::array<std::uint8_t, RegOptionsSize> PackRegOptions(const TRegOptions& options);
TRegOptions UnpackRegOptions(const std::array<std::uint8_t, RegOptionsSize>& bytes);
