/*
 * Serialises a game state into the little-endian layout the engine reads, captures that state from
 * a running engine, and feeds bytes back through a QBuffer. Of copies only the used part of each
 * array. Bytes writes the header, the fields, one 32-byte record per card and each seat's lists.
 * ReadBytesAsGame skips the header and then hands over to ReadGame.
 */
#include "support/SaveImage.h"

#include <QBuffer>

namespace {

// Writes the two's-complement bits of v as 4 little-endian bytes, so -1 becomes FF FF FF FF.
void Int(QByteArray& out, std::int32_t v)
{
    const auto bits = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// The written count is list.size() unless count is given, which lets a test write a count that
// differs from the entries that follow.
void List(QByteArray& out, const std::vector<std::int32_t>& list, std::optional<std::int32_t> count)
{
    Int(out, count.value_or(static_cast<std::int32_t>(list.size())));
    for (std::int32_t card : list)
        Int(out, card);
}

}

QByteArray TSaveImage::Bytes() const
{
    QByteArray out("TovakVer01.60\0", 14);
    Int(out, 1);
    out += static_cast<char>(HandOver);
    out += static_cast<char>(GameOver);
    out += static_cast<char>(Spare);
    Int(out, Seat);
    Int(out, Winner);
    Int(out, Played);
    Int(out, Drawn);
    out += static_cast<char>(TurnDone);
    for (const TCardInfo& c : Cards) {
        // Each card gets a zero-filled 32-byte record: four ints at bytes 0 to 15, the owner at
        // 16, X and Y at 20 to 27 and the face-up byte at 28; bytes 17 to 19 and 29 to 31 stay
        // zero.
        QByteArray record(32, '\0');
        QByteArray fields;
        Int(fields, c.Month);
        Int(fields, c.Season);
        Int(fields, c.Image);
        Int(fields, c.Kind);
        record.replace(0, 16, fields);
        record[16] = c.Owner;
        QByteArray place;
        Int(place, c.X);
        Int(place, c.Y);
        record.replace(20, 8, place);
        record[28] = c.FaceUp ? 1 : 0;
        out += record;
    }
    Int(out, PileTop);
    List(out, Table, TableCount);
    for (const TSeatImage& s : Seats) {
        Int(out, s.Money);
        Int(out, s.Points);
        Int(out, s.Gos);
        List(out, s.Hand, s.HandCount);
        List(out, s.Captured, s.CapturedCount);
    }
    return out;
}

TSaveImage TSaveImage::Of(const TGameEngine& e, const std::array<TCardInfo, CardCount>& cards)
{
    TSaveImage s;
    s.HandOver = e.HandOver;
    s.GameOver = e.GameOver;
    s.Spare = e.SpareFlag;
    s.TurnDone = e.TurnDone;
    s.Seat = e.Seat;
    s.Winner = e.WinnerSeat;
    s.Played = e.PlayedCard;
    s.Drawn = e.DrawnCard;
    s.Cards = cards;
    s.PileTop = e.PileTop;
    s.Table.assign(e.Table.begin(), e.Table.begin() + e.TableCount);
    for (int seat = 0; seat < 3; ++seat) {
        const TGamePlayer& p = e.Players[seat];
        TSeatImage& i = s.Seats[seat];
        i.Money = p.Money;
        i.Points = p.Points;
        i.Gos = p.Gos;
        i.Hand.assign(p.Hand.begin(), p.Hand.begin() + p.HandCount);
        i.Captured.assign(p.Captured.begin(), p.Captured.begin() + p.CapturedCount);
    }
    return s;
}

void PlayIntoAHand(TTestTable& t, int actions)
{
    t.Random = TScriptedRandom(11);
    t.Engine->NewDeal();
    for (int i = 0; i < actions && !t.Engine->HandOver; ++i) {
        // The human clicks the first hand card where it was last drawn.
        const TGamePlayer& human = t.Engine->Players[SeatHuman];
        if (t.Engine->Seat == SeatHuman && t.Engine->PlayedCard == NotYet && human.HandCount > 0) {
            const TCardInfo& card = t.Context->Cards[human.Hand[0]];
            // Clicks one pixel right of and below the card's stored position, which lands inside
            // the card.
            t.Engine->PlayCardAt(card.X + 1, card.Y + 1);
        } else
            t.Engine->Step();
    }
}

bool ReadBytesAsGame(TGameContext&, const QByteArray& bytes, TGameEngine& engine,
                     std::array<TCardInfo, CardCount>& cards)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    char header[18];
    // The 18 bytes skipped are the 14-byte version text and the 32-bit 1 that Bytes writes after
    // it.
    buffer.read(header, 18);
    return engine.ReadGame(buffer, cards);
}
