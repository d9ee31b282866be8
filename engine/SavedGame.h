#pragma once
// Saved-game files (".tkg"): the 18-byte header (version tag and an int32 1), then the engine's
// flags and card numbers, the 48 card records, the table and the three seats. The reader checks
// the whole body before anything is installed: a game that cannot be played as it stands is
// refused like a short file.
#include "engine/Cards.h"

#include <array>
#include <cstdint>
#include <string>

class TGameEngine;
class QIODevice;

constexpr int GameHeaderSize = 18;    // tag and constant
constexpr int GameFixedSize = 1642;   // header and body without the counted card lists
constexpr const char* GameFileExtension = "tkg";

// Money that a game can reach: the initial amount is at most MaxInitialMoney, a hand moves a few
// thousand dollars at most, and the game ends at the first settlement that takes a seat to $0.
constexpr std::int32_t MinGameMoney = -1000000000;
// GO calls of one seat in one hand: at most one per turn.
constexpr std::int32_t MaxGos = HandLimit;

// The default file name: "Tov", the 14 time-stamp digits and ".tkg".
std::string DefaultGameFileName(const std::string& folder, const std::string& timeStamp);

// Whether the engine and card table read from a file make a playable game: every card of the
// deck exactly once among the records, and each record in exactly one place (the draw pile is
// records 0 to PileTop, then the table, the hands and the captured piles); counts and numbers
// within their limits; and no seat waiting to play from an empty hand.
bool IsPlayableGame(const TGameEngine& engine, const std::array<TCardInfo, CardCount>& cards,
                    const std::array<TMonthDef, MonthCount>& months);
