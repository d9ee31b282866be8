// GO/STOP decisions and the settlement of a hand.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "engine/GamePrompts.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Money and stakes are worked out in 64 bits with saturation, so that large GO counts or sums
// read from a saved game cannot wrap around.
std::int64_t SatMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    // On overflow the signs pick the bound: mixed signs give the minimum, like signs the maximum.
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    return r;
}

std::int64_t SatAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    // A sum can overflow only when both operands share a sign, so b's sign picks the bound.
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return r;
}

std::int64_t SatSub(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    // A difference overflows only when the signs differ, so a positive b means it went below the
    // minimum.
    if (__builtin_sub_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return r;
}

std::int32_t ToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void AddGo(TGamePlayer& player)
{
    // Stops at the int32 maximum instead of wrapping.
    if (player.Gos < std::numeric_limits<std::int32_t>::max())
        ++player.Gos;
}

}

void TGameEngine::CallGoStop()
{
    // Cleared first, so even an out-of-range seat ends the pending decision and Step moves on.
    GoStopPending = false;
    if (Seat < 0 || Seat >= SeatCount)
        return;
    TGamePlayer& player = Players[Seat];

    int otherGos = 0;
    for (int seat = 0; seat < SeatCount; ++seat)
        if (seat != Seat && Players[seat].Gos != 0)
            ++otherGos;

    if (Seat == SeatHuman) {
        // GO is offered only while the hand goes on, the human still holds a card and no other
        // seat has called GO.
        const bool goAllowed = !HandOver && player.HandCount >= 1 && otherGos == 0;
        Context->InputEnabled = false;
        TGamePrompts& prompts = Context->Prompts ? *Context->Prompts : HeadlessPrompts();
        const int answer = prompts.AskGoStop(*Context, player, goAllowed);
        // A GO that was not offered counts as STOP.
        if (answer == GoStopAnswerGo && goAllowed) {
            AddGo(player);
        } else {
            WinnerSeat = SeatHuman;
            HandOver = true;
        }
        Context->InputEnabled = true;
        return;
    }

    int bestOther = std::numeric_limits<int>::min();
    for (int seat = 0; seat < SeatCount; ++seat)
        if (seat != Seat)
            bestOther = std::max(bestOther, static_cast<int>(Players[seat].Points));
    bool matchOnTable = false;
    for (int i = 0; i < player.HandCount && !matchOnTable; ++i) {
        if (!IsCardIndex(player.Hand[i]))
            continue;
        for (int j = 0; j < TableCount && !matchOnTable; ++j)
            if (IsCardIndex(Table[j])
                && Context->Cards[Table[j]].Month == Context->Cards[player.Hand[i]].Month)
                matchOnTable = true;
    }

    // The computer needs those same conditions plus Intelligence 1 or more, and then goes only if
    // no rival has over 1 point or one of its hand months lies on the table: rivals at 0 and 3
    // with no match mean STOP.
    const bool go = Context->Intelligence >= 1 && !HandOver && otherGos == 0 && player.HandCount >= 1
        && (bestOther <= 1 || matchOnTable);
    const std::string& name = Context->PlayerNames[Seat];
    if (go) {
        PlaySound("CALLGO");
        ShowMessage(name + " called GO!", 3);
        AddGo(player);
    } else {
        WinnerSeat = Seat;
        HandOver = true;
        ShowMessage(name + " called STOP!", 3);
    }
}

int TGameEngine::SettleMoney()
{
    const int winner = WinnerSeat;
    if (winner >= 0 && winner < SeatCount) {
        TGamePlayer& won = Players[winner];
        const std::int64_t p = won.Points;
        const std::int64_t g = won.Gos;
        // From three GOs the stake multiplies: 7 points and 3 GOs give 9 x 2 = 18, 4 GOs give 9 x
        // 4 = 36; below three it is points plus GOs, 5 + 1 = 6.
        std::int64_t stake = g >= 3 ? SatMul(p + 2, 2 * g - 4) : p + g;

        int payer = -1;
        for (int seat = 0; seat < SeatCount; ++seat) {
            // Each other seat that called GO doubles the stake, and the last such seat becomes the
            // only payer.
            if (seat != winner && Players[seat].Gos != 0) {
                stake = SatMul(stake, 2);
                payer = seat;
            }
        }

        std::int64_t winnerMoney = won.Money;
        for (int seat = 0; seat < SeatCount; ++seat) {
            // With a payer only that seat pays; without one every other seat pays the full stake,
            // so a stake of 6 takes 6 from each loser and gives the winner 12.
            if (seat == winner || (payer >= 0 && seat != payer))
                continue;
            TGamePlayer& paying = Players[seat];
            paying.Money = ToInt32(SatSub(paying.Money, stake));
            winnerMoney = SatAdd(winnerMoney, stake);
        }
        won.Money = ToInt32(winnerMoney);
    }

    // Runs even when no valid winner is set.
    for (const TGamePlayer& player : Players)
        if (player.Money <= 0)
            GameOver = true;

    int richest = winner >= 0 && winner < SeatCount ? winner : 0;
    // Starting at -1, only a purse of 0 or more can take over; ties keep the lowest seat, and when
    // every purse is negative the winner, or seat 0, is answered.
    std::int64_t most = -1;
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (Players[seat].Money > most) {
            most = Players[seat].Money;
            richest = seat;
        }
    }
    return richest;
}
