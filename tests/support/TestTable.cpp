/*
 * Builds a game context wired to the test doubles, with helpers that put cards directly into the
 * engine's table, hands and captured piles and read them back as vectors. DrawsFor works out the
 * shuffle draws that give a chosen card layout.
 */
#include "support/TestTable.h"

TTestTable::TTestTable()
{
    Context = std::make_unique<TGameContext>(nullptr);
    auto sounds = std::make_unique<TSoundRecorder>();
    Sounds = sounds.get();
    // The context takes ownership of the recorder; Sounds keeps only a raw pointer to it.
    Context->Sounds = std::move(sounds);
    Context->Prompts = &Prompts;
    Context->Rng = &Random;
    Context->InputEnabled = true;
    Context->Theme->CardWidth = 66;
    Context->Theme->CardHeight = 99;
    Engine = std::make_unique<TGameEngine>(Context.get());
}

void TTestTable::OrderedDeck()
{
    int i = 0;
    for (const TMonthDef& row : Context->MonthTable)
        for (const TMonthCard& pair : row.Cards)
            Context->Cards[i++] = TCardInfo{row.Month, row.Season, pair.Image, pair.Kind, ' ', 0, 0, false};
}

void TTestTable::ClearBoard()
{
    Engine->TableCount = 0;
    Engine->PileTop = -1;
    for (TGamePlayer& p : Engine->Players) {
        p.HandCount = 0;
        p.CapturedCount = 0;
        p.Points = 0;
        p.Gos = 0;
    }
}

void TTestTable::ToTable(std::initializer_list<int> cards)
{
    for (int c : cards)
        Engine->AppendToTable(c);
}

void TTestTable::ToHand(int seat, std::initializer_list<int> cards)
{
    // Cards go after the ones already held, in the order given, and HandCount grows by one for
    // each.
    for (int c : cards)
        Engine->Players[seat].Hand[Engine->Players[seat].HandCount++] = c;
}

void TTestTable::ToCaptured(int seat, std::initializer_list<int> cards)
{
    for (int c : cards)
        Engine->Players[seat].AddCaptured(c);
}

std::vector<int> TTestTable::TableCards() const
{
    return {Engine->Table.begin(), Engine->Table.begin() + Engine->TableCount};
}

std::vector<int> TTestTable::HandCards(int seat) const
{
    const TGamePlayer& p = Engine->Players[seat];
    return {p.Hand.begin(), p.Hand.begin() + p.HandCount};
}

std::vector<int> TTestTable::CapturedCards(int seat) const
{
    const TGamePlayer& p = Engine->Players[seat];
    return {p.Captured.begin(), p.Captured.begin() + p.CapturedCount};
}

std::vector<int> DrawsFor(const std::array<int, CardCount>& target)
{
    std::array<bool, CardCount> used{};
    std::vector<int> draws;
    // For each card k, the draw is the number of records below target[k] that are still free,
    // which is its rank among the free records. For example, targets starting 2, 0 give the draws
    // 2 (records 0 and 1 are free), then 0.
    for (int k = 0; k < CardCount; ++k) {
        int empties = 0;
        for (int r = 0; r < target[k]; ++r)
            if (!used[r])
                ++empties;
        used[target[k]] = true;
        draws.push_back(empties);
    }
    return draws;
}
