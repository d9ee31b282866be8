#pragma once
// One seat of the game: its money, points, GO calls, hand and captured cards.
#include "engine/Cards.h"
#include "platform/Rect.h"

#include <array>
#include <cstdint>

class TGameContext;

// What one points count found, by category 1 to 4 (index 0 unused); the panel drawing uses it.
struct TPointsTally {
    std::array<int, 5> CategoryPoints{};
    std::array<int, 5> CategoryGroups{};   // distinct kinds captured
    std::array<int, 5> CategoryCards{};
};

class TGamePlayer {
public:
    TGamePlayer(TGameContext* context, int seat, int money);

    // Puts a card into the captured pile, kept in (kind, month) order; a card equal in both goes
    // after the ones already there. A 49th card is refused.
    void AddCaptured(int card);
    // The deal's hand rule: keeps the hand in month order, a card after those of its month already
    // there; refuses an eighth card. True when the card went in.
    bool InsertInHand(int card);
    // Takes the hand card at a position out of the hand (later cards move down).
    void RemoveFromHand(int position);
    // Takes the captured card at a position out of the pile (later cards move down).
    void RemoveCaptured(int position);

    // Recounts Points from the captured cards by the scoring rules.
    TPointsTally CountPoints();

    // Draws the seat's area contents; counts the points first.
    void DrawPanel(const RECT& area, bool toMove);

    TGameContext* Context = nullptr;
    std::int32_t Seat = 0;
    std::int32_t Money = 0;
    std::int32_t Points = 0;
    std::int32_t Gos = 0;
    std::int32_t HandCount = 0;
    std::int32_t CapturedCount = 0;
    std::array<std::int32_t, HandLimit> Hand{};
    std::array<std::int32_t, CardCount> Captured{};
};
