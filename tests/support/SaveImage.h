#pragma once
// A saved game as plain fields, turned into file bytes by hand (not by the code under test), so
// that any field can be broken; and a mid-hand game to start from.
#include "support/TestTable.h"

#include <QByteArray>
#include <optional>
#include <vector>

struct TSeatImage {
    std::int32_t Money = 30, Points = 0, Gos = 0;
    std::vector<std::int32_t> Hand, Captured;
    std::optional<std::int32_t> HandCount, CapturedCount;   // written instead of the sizes
};

struct TSaveImage {
    std::uint8_t HandOver = 0, GameOver = 0, Spare = 0, TurnDone = 0;
    std::int32_t Seat = -1, Winner = -1, Played = -1, Drawn = -1;
    std::array<TCardInfo, CardCount> Cards{};
    std::int32_t PileTop = -1;
    std::vector<std::int32_t> Table;
    std::optional<std::int32_t> TableCount;
    std::array<TSeatImage, 3> Seats;

    QByteArray Bytes() const;
    static TSaveImage Of(const TGameEngine& engine, const std::array<TCardInfo, CardCount>& cards);
};

// A table after a seeded deal and some turns, in the middle of a hand: cards on the table, in
// every hand and in captured piles.
void PlayIntoAHand(TTestTable& t, int actions);

// Reads bytes as a whole file (header included) into a new engine and card table.
bool ReadBytesAsGame(TGameContext& context, const QByteArray& bytes, TGameEngine& engine,
                     std::array<TCardInfo, CardCount>& cards);
