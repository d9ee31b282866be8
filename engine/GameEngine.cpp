#include "engine/GameEngine.h"

#include "engine/GameContext.h"
#include "platform/Random.h"

#include <utility>

TGameEngine::TGameEngine(TGameContext* context)
    : Context(context)
    , Players{TGamePlayer(context, 0, context->InitialMoney), TGamePlayer(context, 1, context->InitialMoney),
              TGamePlayer(context, 2, context->InitialMoney)}
{
    HandOver = false;
    GameOver = false;
    SpareFlag = false;
    Seat = -1;
    WinnerSeat = -1;
    Dirty.fill(true);
    // A game saved before its first step writes these, so they start defined.
    PlayedCard = NotYet;
    DrawnCard = NotYet;
    TurnDone = false;
    GoStopPending = false;
    TableCount = 0;
    PileTop = -1;
}

int TGameEngine::Draw(int bound)
{
    TRandomSource& source = Context->Rng ? *Context->Rng : ProgramRandom();
    const int n = source.Next(bound);
    // A draw outside the bound would leave a card unplaced or a seat out of range.
    if (n < 0)
        return 0;
    if (n >= bound)
        return bound > 0 ? bound - 1 : 0;
    return n;
}

bool TGameEngine::AppendToTable(int card)
{
    if (TableCount < 0 || TableCount >= CardCount)
        return false;
    Table[TableCount++] = card;
    return true;
}

void TGameEngine::RemoveFromTable(int position)
{
    if (position < 0 || position >= TableCount)
        return;
    for (int i = position; i + 1 < TableCount; ++i)
        Table[i] = Table[i + 1];
    --TableCount;
}

void TGameEngine::NewDeal()
{
    auto& cards = Context->Cards;

    for (TGamePlayer& player : Players) {
        player.HandCount = 0;
        player.CapturedCount = 0;
        player.Points = 0;
        player.Gos = 0;
    }

    TableCount = 0;
    for (int i = 0; i < CardCount; ++i) {
        cards[i].Month = 0;
        cards[i].FaceUp = false;
        Table[i] = 0;
    }
    PileTop = 0;

    // Shuffle: each card of the month table goes into a randomly chosen empty record.
    int remaining = CardCount;
    for (const TMonthDef& row : Context->MonthTable) {
        for (const TMonthCard& pair : row.Cards) {
            const int n = Draw(remaining);
            --remaining;
            int empties = 0;
            for (TCardInfo& card : cards) {
                if (card.Month != 0)
                    continue;
                if (empties == n) {
                    card.Month = row.Month;
                    card.Season = row.Season;
                    card.Image = pair.Image;
                    card.Kind = pair.Kind;
                    card.Owner = ' ';
                    card.X = 0;
                    card.Y = 0;
                    card.FaceUp = false;
                    break;
                }
                ++empties;
            }
        }
    }

    // Deal from the top of the card table down: a card to each seat, then one to the table.
    const auto monthOnTable = [&](int month) {
        for (int i = 0; i < TableCount; ++i)
            if (cards[Table[i]].Month == month)
                return true;
        return false;
    };
    int next = CardCount;
    for (int cycle = 0; cycle < HandLimit; ++cycle) {
        for (int seat = 0; seat < SeatCount; ++seat) {
            TCardInfo& card = cards[next - 1 - seat];
            card.Owner = Context->SeatLetters[seat];
            card.FaceUp = card.Owner == 'Y';
            Players[seat].InsertInHand(next - 1 - seat);
        }
        next -= SeatCount;
        if (cycle < HandLimit - 1) {
            const int t = next - 1;
            --next;
            // The six table cards have six different months: a card of a month already on the
            // table changes places with the lowest pile card of a month not there yet.
            if (monthOnTable(cards[t].Month)) {
                for (int j = 0; j < t; ++j) {
                    if (!monthOnTable(cards[j].Month)) {
                        std::swap(cards[t], cards[j]);
                        break;
                    }
                }
            }
            cards[t].Owner = 'T';
            cards[t].FaceUp = true;
            AppendToTable(t);
        }
    }

    HandOver = false;
    PileTop = next - 1;
    Seat = -1;
    GoStopPending = false;

    DrawTable();
    for (int seat = 0; seat < SeatCount; ++seat) {
        PaintArea(PlayerRects[seat], Context->PlayerColor, Context->PlayerPicture.get(),
                  Context->UsePlayerPicture);
        Players[seat].DrawPanel(PlayerRects[seat], false);
        Dirty[seat] = false;
    }
}

void TGameEngine::PlaySound(const char* name)
{
    if (Context->SoundOn)
        Context->PlayWave(name);
}
