/*
 * Writes and reads the saved-game body and checks that what was read forms a playable game.
 * CreateGameFile writes the header and OpenGameFile skips it, so WriteGame and ReadGame each start
 * at the body. The two must keep one field order, as nothing in the body marks where a field
 * begins. ReadGame range-checks numbers as it reads them, fills the caller's card array, and ends
 * by running IsPlayableGame on the whole state.
 */
#include "engine/SavedGame.h"

#include "engine/FileIo.h"
#include "engine/GameContext.h"
#include "engine/GameEngine.h"

#include <QFile>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Table, hand and captured lists accept only real record indexes, never a marker.
bool IsTableCard(std::int32_t card) { return IsCardIndex(card); }

// The played and drawn card may also hold the NotYet or NoCard marker.
bool IsTurnCard(std::int32_t card) { return card == NotYet || card == NoCard || IsCardIndex(card); }

// -1 is accepted alongside the seats 0 to SeatCount - 1.
bool IsSeatOrNone(std::int32_t seat) { return seat >= -1 && seat < SeatCount; }

// Reads a count within 0..limit, then that many card indexes.
template <std::size_t N>
bool ReadCardList(QIODevice& file, std::int32_t& count, std::array<std::int32_t, N>& list, int limit)
{
    std::int32_t n = 0;
    // limit must not exceed N, since list is filled up to index limit - 1 with no other check;
    // count is set before the cards are read, so a list that fails part way leaves it set.
    if (!ReadInt32(file, n) || n < 0 || n > limit)
        return false;
    count = n;
    for (int i = 0; i < n; ++i) {
        std::int32_t card = 0;
        if (!ReadInt32(file, card) || !IsTableCard(card))
            return false;
        list[i] = card;
    }
    return true;
}

template <std::size_t N>
bool WriteCardList(QIODevice& file, std::int32_t count, const std::array<std::int32_t, N>& list)
{
    if (!WriteInt32(file, count))
        return false;
    for (int i = 0; i < count && i < static_cast<int>(N); ++i)
        if (!WriteInt32(file, list[i]))
            return false;
    return true;
}

using TCardFace = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

// Month, season, image, kind: the sort key the deck comparison uses.
TCardFace FaceOf(const TCardInfo& card) { return {card.Month, card.Season, card.Image, card.Kind}; }

}

std::string DefaultGameFileName(const std::string& folder, const std::string& timeStamp)
{
    // No separator is added, so folder must already end with one.
    return folder + "Tov" + timeStamp + "." + GameFileExtension;
}

std::unique_ptr<TSafeFile> TGameContext::CreateGameFile(const std::string& path)
{
    auto file = std::make_unique<TSafeFile>(path);
    if (!file->Open())
        return nullptr;
    // The tag and the int32 1 make up the header; a failed open or write returns null.
    if (!WriteBytes(*file, VersionTag.data(), VersionTag.size()) || !WriteInt32(*file, 1))
        return nullptr;
    return file;
}

std::unique_ptr<QFile> TGameContext::OpenGameFile(const std::string& path)
{
    std::unique_ptr<QFile> file = OpenRegularFile(path);
    if (!file)
        return nullptr;
    // The header is not examined: a file with another tag but a sound body still loads.
    char header[GameHeaderSize];
    // Only moves past the header so that ReadGame starts at the body; the read's result is not
    // checked.
    ReadBytes(*file, header, GameHeaderSize);
    return file;
}

bool TGameEngine::WriteGame(QIODevice& file) const
{
    if (!WriteBool(file, HandOver) || !WriteBool(file, GameOver) || !WriteBool(file, SpareFlag)
        || !WriteInt32(file, Seat) || !WriteInt32(file, WinnerSeat) || !WriteInt32(file, PlayedCard)
        || !WriteInt32(file, DrawnCard) || !WriteBool(file, TurnDone))
        return false;
    // The context's records are written here, while ReadGame fills whatever array it is given.
    for (const TCardInfo& card : Context->Cards) {
        std::uint8_t record[CardRecordSize];
        PackCardInfo(card, record);
        if (!WriteBytes(file, record, CardRecordSize))
            return false;
    }
    if (!WriteInt32(file, PileTop) || !WriteCardList(file, TableCount, Table))
        return false;
    for (const TGamePlayer& player : Players) {
        if (!WriteInt32(file, player.Money) || !WriteInt32(file, player.Points)
            || !WriteInt32(file, player.Gos) || !WriteCardList(file, player.HandCount, player.Hand)
            || !WriteCardList(file, player.CapturedCount, player.Captured))
            return false;
    }
    return true;
}

bool TGameEngine::ReadGame(QIODevice& file, std::array<TCardInfo, CardCount>& cards)
{
    // Every number is checked against its limit before anything is stored by it.
    std::int32_t seat = 0, winner = 0, played = 0, drawn = 0;
    if (!ReadBool(file, HandOver) || !ReadBool(file, GameOver) || !ReadBool(file, SpareFlag))
        return false;
    if (!ReadInt32(file, seat) || !IsSeatOrNone(seat) || !ReadInt32(file, winner) || !IsSeatOrNone(winner))
        return false;
    if (!ReadInt32(file, played) || !IsTurnCard(played) || !ReadInt32(file, drawn) || !IsTurnCard(drawn))
        return false;
    // Seat and turn cards are stored only after all four have passed.
    Seat = seat;
    WinnerSeat = winner;
    PlayedCard = played;
    DrawnCard = drawn;
    if (!ReadBool(file, TurnDone))
        return false;
    for (TCardInfo& card : cards) {
        std::uint8_t record[CardRecordSize];
        if (!ReadBytes(file, record, CardRecordSize))
            return false;
        card = UnpackCardInfo(record);
    }
    std::int32_t top = 0;
    if (!ReadInt32(file, top) || top < -1 || top >= CardCount)
        return false;
    PileTop = top;
    if (!ReadCardList(file, TableCount, Table, CardCount))
        return false;
    for (TGamePlayer& player : Players) {
        // Money, points and GOs are kept as read; IsPlayableGame bounds Gos and Money but not
        // Points.
        if (!ReadInt32(file, player.Money) || !ReadInt32(file, player.Points) || !ReadInt32(file, player.Gos))
            return false;
        if (!ReadCardList(file, player.HandCount, player.Hand, HandLimit)
            || !ReadCardList(file, player.CapturedCount, player.Captured, CardCount))
            return false;
    }
    // GoStopPending is not in the file, so a loaded game always starts with it cleared.
    GoStopPending = false;
    return IsPlayableGame(*this, cards, Context->MonthTable);
}

bool IsPlayableGame(const TGameEngine& engine, const std::array<TCardInfo, CardCount>& cards,
                    const std::array<TMonthDef, MonthCount>& months)
{
    // The records hold the deck: the same 48 cards in any order.
    std::vector<TCardFace> deck, found;
    // Comparing the sorted lists checks the records as a multiset against every card of every
    // month row: their order does not matter, but a changed or repeated face does.
    for (const TMonthDef& row : months)
        for (const TMonthCard& pair : row.Cards)
            deck.emplace_back(row.Month, row.Season, pair.Image, pair.Kind);
    for (const TCardInfo& card : cards)
        found.push_back(FaceOf(card));
    std::sort(deck.begin(), deck.end());
    std::sort(found.begin(), found.end());
    if (deck != found)
        return false;

    // Each record in exactly one place.
    std::array<int, CardCount> seen{};
    bool twice = false;
    // An index out of range, or one already seen, sets twice.
    const auto place = [&](std::int32_t card) {
        if (!IsCardIndex(card) || seen[card]++ != 0)
            twice = true;
    };
    if (engine.PileTop < -1 || engine.PileTop >= CardCount)
        return false;
    // The draw pile is the record indexes 0 to PileTop themselves: with PileTop 20, records 0 to
    // 20 are in the pile and every other record must turn up once on the table or with a seat.
    for (int card = 0; card <= engine.PileTop; ++card)
        place(card);
    if (engine.TableCount < 0 || engine.TableCount > CardCount)
        return false;
    for (int i = 0; i < engine.TableCount; ++i)
        place(engine.Table[i]);
    for (const TGamePlayer& player : engine.Players) {
        // Counts are checked before Hand and Captured are indexed, as this check does not rely on
        // ReadGame having bounded them.
        if (player.HandCount < 0 || player.HandCount > HandLimit || player.CapturedCount < 0
            || player.CapturedCount > CardCount)
            return false;
        for (int i = 0; i < player.HandCount; ++i)
            place(player.Hand[i]);
        for (int i = 0; i < player.CapturedCount; ++i)
            place(player.Captured[i]);
        if (player.Gos < 0 || player.Gos > MaxGos || player.Money < MinGameMoney)
            return false;
    }
    // twice rules out repeats, and CardCount ones in seen rules out gaps.
    if (twice || std::count(seen.begin(), seen.end(), 1) != CardCount)
        return false;

    if (!IsSeatOrNone(engine.Seat) || !IsSeatOrNone(engine.WinnerSeat) || !IsTurnCard(engine.PlayedCard)
        || !IsTurnCard(engine.DrawnCard))
        return false;
    // A seat that must still lay a card holds one; play never leaves a seat to move empty-handed
    // before the hand is over.
    if (!engine.HandOver && engine.Seat >= 0 && engine.PlayedCard == NotYet
        && engine.Players[engine.Seat].HandCount == 0)
        return false;
    return true;
}
