// The saved-game file: its layout, a round trip, and files that must be refused.
#include "support/SaveImage.h"

#include "engine/FileIo.h"
#include "engine/SavedGame.h"
#include "platform/SafeFile.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <functional>

#include <unistd.h>

namespace {

// Reads a 4-byte little-endian signed int, with the lowest byte first; each byte goes through
// uint8_t so that a negative char does not spread sign bits. For example, bytes FF FF FF FF give
// -1.
std::int32_t IntAt(const QByteArray& b, int at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// Creates the file through the context, writes the game and commits it, then reads the raw bytes
// back from the path; it gives an empty array when the file cannot be created.
QByteArray Saved(TGameContext& context, const TGameEngine& engine, const std::string& path)
{
    auto file = context.CreateGameFile(path);
    EXPECT_TRUE(file);
    if (!file)
        return {};
    EXPECT_TRUE(engine.WriteGame(*file));
    EXPECT_TRUE(file->Commit());
    QFile in(QString::fromStdString(path));
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// Each call makes a fresh temporary folder, so no two saves share a path.
std::string TempPath(const char* name) { return TestSupport::NewTempDir().toStdString() + "/" + name; }

// Compares every field the file stores. The ASSERTs on the counts return from this helper before
// the arrays are compared with different lengths.
void ExpectSameGame(const TGameEngine& a, const TGameEngine& b)
{
    EXPECT_EQ(a.HandOver, b.HandOver);
    EXPECT_EQ(a.GameOver, b.GameOver);
    EXPECT_EQ(a.SpareFlag, b.SpareFlag);
    EXPECT_EQ(a.Seat, b.Seat);
    EXPECT_EQ(a.WinnerSeat, b.WinnerSeat);
    EXPECT_EQ(a.PlayedCard, b.PlayedCard);
    EXPECT_EQ(a.DrawnCard, b.DrawnCard);
    EXPECT_EQ(a.TurnDone, b.TurnDone);
    EXPECT_EQ(a.PileTop, b.PileTop);
    EXPECT_EQ(a.TableCount, b.TableCount);
    for (int i = 0; i < a.TableCount; ++i)
        EXPECT_EQ(a.Table[i], b.Table[i]);
    for (int s = 0; s < 3; ++s) {
        const TGamePlayer& p = a.Players[s];
        const TGamePlayer& q = b.Players[s];
        EXPECT_EQ(p.Money, q.Money);
        EXPECT_EQ(p.Points, q.Points);
        EXPECT_EQ(p.Gos, q.Gos);
        ASSERT_EQ(p.HandCount, q.HandCount);
        ASSERT_EQ(p.CapturedCount, q.CapturedCount);
        for (int i = 0; i < p.HandCount; ++i)
            EXPECT_EQ(p.Hand[i], q.Hand[i]);
        for (int i = 0; i < p.CapturedCount; ++i)
            EXPECT_EQ(p.Captured[i], q.Captured[i]);
    }
}

}

TEST(SavedGame, AGameJustDealtIs1750BytesLaidOutFieldByField)
{
    TTestTable t;
    t.Random = TScriptedRandom(3);
    t.Engine->NewDeal();
    // A negative amount checks that money is stored signed.
    t.Engine->Players[2].Money = -7;
    const QByteArray b = Saved(*t.Context, *t.Engine, TempPath("dealt.tkg"));
    ASSERT_EQ(b.size(), 1750);
    // The layout is a 14-byte tag, an int at 14, three flag bytes at 18 to 20, four ints at 21 to
    // 36, one byte at 37, then 48 card records of 32 bytes from 38 to 1573.
    EXPECT_EQ(b.left(14), QByteArray("TovakVer01.60\0", 14));
    EXPECT_EQ(IntAt(b, 14), 1);
    EXPECT_EQ(b[18], 0);           // hand over
    EXPECT_EQ(b[19], 0);           // game over
    EXPECT_EQ(b[20], 0);           // spare
    EXPECT_EQ(IntAt(b, 21), -1);   // seat: before the first step
    EXPECT_EQ(IntAt(b, 25), -1);
    EXPECT_EQ(IntAt(b, 29), -1);
    EXPECT_EQ(IntAt(b, 33), -1);
    EXPECT_EQ(b[37], 0);
    for (int card : {0, 17, 47}) {
        std::uint8_t record[32];
        PackCardInfo(t.Context->Cards[card], record);
        EXPECT_EQ(b.mid(38 + 32 * card, 32), QByteArray(reinterpret_cast<const char*>(record), 32)) << card;
    }
    // The pile top is an index: a deal puts 3 × 7 cards in the hands and 6 on the table, which
    // leaves 48 − 27 = 21 pile cards, indexed 0 to 20.
    EXPECT_EQ(IntAt(b, 1574), 20);   // 21 cards in the pile
    EXPECT_EQ(IntAt(b, 1578), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(IntAt(b, 1582 + 4 * i), t.Engine->Table[i]);
    // The seat records start after the count at 1578 and six table ints: 1582 + 24 = 1606.
    int at = 1582 + 24;
    for (int seat = 0; seat < 3; ++seat) {
        const TGamePlayer& p = t.Engine->Players[seat];
        EXPECT_EQ(IntAt(b, at), p.Money);
        EXPECT_EQ(IntAt(b, at + 8), 0);    // GO count
        EXPECT_EQ(IntAt(b, at + 12), 7);   // hand count
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(IntAt(b, at + 16 + 4 * i), p.Hand[i]);
        EXPECT_EQ(IntAt(b, at + 44), 0);   // captured count
        // Each seat here takes 48 bytes: money, an int at +4, the GO count, the hand count, 7 hand
        // ints and the captured count, with no captured entries. 1606 + 3 × 48 = 1750.
        at += 48;
    }
    EXPECT_EQ(at, 1750);
    // The hand-made image of the same game gives the same bytes.
    EXPECT_EQ(TSaveImage::Of(*t.Engine, t.Context->Cards).Bytes(), b);
}

TEST(SavedGame, AReloadGivesTheSameGame)
{
    for (int actions : {0, 5, 17, 40}) {
        SCOPED_TRACE(actions);
        TTestTable t;
        PlayIntoAHand(t, actions);
        // A nonzero GO count makes the round trip carry a value that play at this point may not
        // have.
        t.Engine->Players[0].Gos = 2;
        const std::string path = TempPath("game.tkg");
        const QByteArray b = Saved(*t.Context, *t.Engine, path);
        int counted = 0;
        for (const TGamePlayer& p : t.Engine->Players)
            counted += p.HandCount + p.CapturedCount;
        // Each table, hand and captured card adds 4 bytes to a fixed 1642; a fresh deal gives 1642
        // + 4 × (6 + 21) = 1750.
        EXPECT_EQ(b.size(), 1642 + 4 * (t.Engine->TableCount + counted));

        TGameEngine loaded(t.Context.get());
        // The cards are read into an array separate from the context's, so the comparison below
        // shows they came from the file.
        std::array<TCardInfo, CardCount> cards{};
        auto file = t.Context->OpenGameFile(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(loaded.ReadGame(*file, cards));
        ExpectSameGame(loaded, *t.Engine);
        EXPECT_EQ(cards, t.Context->Cards);
        // A game read back here never waits for a GO/STOP decision.
        EXPECT_FALSE(loaded.GoStopPending);
    }
}

TEST(SavedGame, AGameSavedAfterItsLastHandReloads)
{
    TTestTable t;
    PlayIntoAHand(t, 1000);
    ASSERT_TRUE(t.Engine->HandOver);
    // Setting GameOver by hand checks that a finished game with its hand over is accepted.
    t.Engine->GameOver = true;
    const QByteArray b = TSaveImage::Of(*t.Engine, t.Context->Cards).Bytes();
    TGameEngine loaded(t.Context.get());
    std::array<TCardInfo, CardCount> cards{};
    ASSERT_TRUE(ReadBytesAsGame(*t.Context, b, loaded, cards));
    ExpectSameGame(loaded, *t.Engine);
}

TEST(SavedGame, FilesCutShortAreRefused)
{
    TTestTable t;
    PlayIntoAHand(t, 12);
    const QByteArray whole = TSaveImage::Of(*t.Engine, t.Context->Cards).Bytes();
    TGameEngine loaded(t.Context.get());
    std::array<TCardInfo, CardCount> cards{};
    ASSERT_TRUE(ReadBytesAsGame(*t.Context, whole, loaded, cards));
    // Every proper prefix, down to zero bytes, must be refused.
    for (int cut = 0; cut < whole.size(); ++cut) {
        TGameEngine e(t.Context.get());
        EXPECT_FALSE(ReadBytesAsGame(*t.Context, whole.left(cut), e, cards)) << cut;
    }
    // Through real files too: empty, 17 and 18 bytes, and cut inside the card table.
    for (int size : {0, 17, 18, 38 + 32 * 20 + 7}) {
        const std::string path = TempPath("short.tkg");
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(size));
        f.close();
        TGameEngine e(t.Context.get());
        auto file = t.Context->OpenGameFile(path);
        // A short file still opens; the refusal must come from ReadGame.
        ASSERT_TRUE(file) << size;
        EXPECT_FALSE(e.ReadGame(*file, cards)) << size;
    }
    // A folder and a path that does not exist fail already at open.
    EXPECT_FALSE(t.Context->OpenGameFile(TestSupport::NewTempDir().toStdString()));
    EXPECT_FALSE(t.Context->OpenGameFile("/nonexistent/x.tkg"));
}

namespace {

// Seat 0 to move with every card of its hand among its captures, the hand over or not.
void EmptyFirstHand(TSaveImage& s, std::uint8_t handOver)
{
    s.HandOver = handOver;
    s.Seat = 0;
    s.Played = -1;
    // The hand cards move into the captures, so the deck stays whole and only the emptiness of the
    // hand differs.
    for (std::int32_t c : s.Seats[0].Hand)
        s.Seats[0].Captured.push_back(c);
    s.Seats[0].Hand.clear();
}

}

// Every limit of the layout, and every way to put a card in two places or none.
TEST(SavedGame, FilesThatBreakALimitOrTheDeckAreRefused)
{
    TTestTable t;
    PlayIntoAHand(t, 12);
    ASSERT_GE(t.Engine->TableCount, 2);
    TSaveImage base = TSaveImage::Of(*t.Engine, t.Context->Cards);
    // A captured card for every seat, taken from the table, so that the piles can be broken too.
    if (base.Seats[0].Captured.empty()) {
        base.Seats[0].Captured.push_back(base.Table.back());
        base.Table.pop_back();
    }
    TGameEngine probe(t.Context.get());
    std::array<TCardInfo, CardCount> cards{};
    // The base image must load, so the refusal in each case comes from its one change.
    ASSERT_TRUE(ReadBytesAsGame(*t.Context, base.Bytes(), probe, cards));

    struct Case {
        const char* what;
        std::function<void(TSaveImage&)> breakIt;
    };
    const std::vector<Case> cases{
        {"seat 3", [](TSaveImage& s) { s.Seat = 3; }},
        {"seat -2", [](TSaveImage& s) { s.Seat = -2; }},
        {"winner 3", [](TSaveImage& s) { s.Winner = 3; }},
        {"winner -2", [](TSaveImage& s) { s.Winner = -2; }},
        {"played 48", [](TSaveImage& s) { s.Played = 48; }},
        {"played 98", [](TSaveImage& s) { s.Played = 98; }},
        {"played -2", [](TSaveImage& s) { s.Played = -2; }},
        {"drawn 100", [](TSaveImage& s) { s.Drawn = 100; }},
        {"pile top 48", [](TSaveImage& s) { s.PileTop = 48; }},
        {"pile top -2", [](TSaveImage& s) { s.PileTop = -2; }},
        {"table count 49", [](TSaveImage& s) { s.Table.resize(49, 0); }},
        {"table count -1", [](TSaveImage& s) { s.TableCount = -1; }},
        {"table count above its entries", [](TSaveImage& s) { s.TableCount = 48; }},
        {"hand count 8", [](TSaveImage& s) { s.Seats[1].Hand.resize(8, 0); }},
        {"hand count -1", [](TSaveImage& s) { s.Seats[1].HandCount = -1; }},
        {"captured count 49", [](TSaveImage& s) { s.Seats[2].Captured.resize(49, 0); }},
        {"captured count -5", [](TSaveImage& s) { s.Seats[0].CapturedCount = -5; }},
        {"table card 48", [](TSaveImage& s) { s.Table[0] = 48; }},
        {"hand card -1", [](TSaveImage& s) { s.Seats[0].Hand[0] = -1; }},
        {"captured card 99", [](TSaveImage& s) { s.Seats[0].Captured[0] = 99; }},
        {"a card in two hands", [](TSaveImage& s) { s.Seats[2].Hand[0] = s.Seats[0].Hand[0]; }},
        {"a pile card on the table", [](TSaveImage& s) { s.Table[0] = 0; }},
        {"a card nowhere", [](TSaveImage& s) { s.Table.pop_back(); }},
        {"a pile card also captured", [](TSaveImage& s) { s.Seats[1].Captured.push_back(s.PileTop); }},
        {"pile reaching over the table", [](TSaveImage& s) { s.PileTop = std::min(47, s.PileTop + 1); }},
        {"a month that does not exist", [](TSaveImage& s) { s.Cards[5].Month = 13; }},
        {"a kind that does not exist", [](TSaveImage& s) { s.Cards[5].Kind = 41; }},
        {"a card twice in the deck",
         [](TSaveImage& s) {
             // The first kind-11 card outside month 4 gets that month, season and image, so the
             // deck holds the same card twice.
             for (TCardInfo& c : s.Cards)
                 if (c.Kind == 11 && c.Month != 4) {
                     c.Month = 4;
                     c.Season = 2;
                     c.Image = 1;
                     break;
                 }
         }},
        {"GO count -1", [](TSaveImage& s) { s.Seats[0].Gos = -1; }},
        {"GO count 8", [](TSaveImage& s) { s.Seats[2].Gos = 8; }},
        {"money below any game", [](TSaveImage& s) { s.Seats[1].Money = MinGameMoney - 1; }},
        {"seat to move with an empty hand", [](TSaveImage& s) { EmptyFirstHand(s, 0); }},
    };
    for (const Case& k : cases) {
        // Every case starts from a fresh copy of base, so no change carries into the next case.
        TSaveImage broken = base;
        k.breakIt(broken);
        TGameEngine e(t.Context.get());
        EXPECT_FALSE(ReadBytesAsGame(*t.Context, broken.Bytes(), e, cards)) << k.what;
    }

    // Not broken: the extremes that play can reach.
    const std::vector<Case> fine{
        {"no card played, none turned up",
         [](TSaveImage& s) {
             s.Played = NoCard;
             s.Drawn = NoCard;
         }},
        {"money at the edges",
         [](TSaveImage& s) {
             s.Seats[0].Money = MinGameMoney;
             // 2147483647 is the largest int32, so the upper end of money is accepted.
             s.Seats[1].Money = 2147483647;
         }},
        {"seven GO calls", [](TSaveImage& s) { s.Seats[0].Gos = 7; }},
        {"a wrong tag", [](TSaveImage&) {}},
        {"an empty hand once the hand is over", [](TSaveImage& s) { EmptyFirstHand(s, 1); }},
    };
    for (const Case& k : fine) {
        TSaveImage ok = base;
        k.breakIt(ok);
        QByteArray bytes = ok.Bytes();
        // The tag is overwritten after Bytes is built; the file is still expected to load.
        if (std::string(k.what) == "a wrong tag")
            bytes.replace(0, 14, QByteArray("GarbageGarbage"));
        TGameEngine e(t.Context.get());
        EXPECT_TRUE(ReadBytesAsGame(*t.Context, bytes, e, cards)) << k.what;
    }
}

TEST(SavedGame, AWriteThatFailsLeavesTheOldFile)
{
    TTestTable t;
    PlayIntoAHand(t, 8);
    const std::string path = TempPath("keep.tkg");
    const QByteArray before = Saved(*t.Context, *t.Engine, path);
    t.Engine->Players[0].Money = 999;
    // -1: every write goes out, and the flush to disk fails.
    for (qint64 limit : {0, 10, 18, 500, 1700, -1}) {
        TSafeFile::FailWritesAfter(limit);
        TSafeFile::FailSyncs(limit < 0);
        auto file = t.Context->CreateGameFile(path);
        const bool ok = file && t.Engine->WriteGame(*file) && file->Commit();
        // The injected failures are cleared right after the attempt, so the read-back below and
        // later tests run normally.
        TSafeFile::FailWritesAfter(-1);
        TSafeFile::FailSyncs(false);
        EXPECT_FALSE(ok) << limit;
        // The uncommitted file is destroyed before reading, and the old bytes must still be at the
        // path.
        file.reset();
        QFile in(QString::fromStdString(path));
        in.open(QIODevice::ReadOnly);
        EXPECT_EQ(in.readAll(), before) << limit;
    }
}

TEST(SavedGame, ASaveGoesOnlyToARegularFileOrThroughALinkToOne)
{
    TTestTable t;
    PlayIntoAHand(t, 8);
    for (const auto& kind : TestSupport::SpecialKinds()) {
        SCOPED_TRACE(kind.Name);
        const std::string folder = TestSupport::NewTempDir().toStdString() + "/";
        // Kinds that cannot be made here are skipped.
        if (!TestSupport::MakeSpecial(kind.Kind, folder + "node"))
            continue;
        // The relative link points at node in the same folder.
        ASSERT_EQ(::symlink("node", (folder + "link.tkg").c_str()), 0);
        const char before = TestSupport::KindAt(folder + "node");
        EXPECT_FALSE(t.Context->CreateGameFile(folder + "node"));
        EXPECT_FALSE(t.Context->CreateGameFile(folder + "link.tkg"));
        // Neither refusal may replace the node, and the link must stay a link.
        EXPECT_EQ(TestSupport::KindAt(folder + "node"), before);
        EXPECT_EQ(TestSupport::KindAt(folder + "link.tkg"), 'l');
    }

    const std::string folder = TestSupport::NewTempDir().toStdString() + "/";
    const std::string real = TempPath("real.tkg");
    const QByteArray bytes = Saved(*t.Context, *t.Engine, real);
    QFile::remove(QString::fromStdString(real));
    // A link to a file that does not exist yet is refused.
    ASSERT_EQ(::symlink(real.c_str(), (folder + "link.tkg").c_str()), 0);   // not there yet: refused
    EXPECT_FALSE(t.Context->CreateGameFile(folder + "link.tkg"));
    // Once the target exists, a save through the link writes into it and leaves the link in place.
    QFile(QString::fromStdString(real)).open(QIODevice::WriteOnly);
    EXPECT_EQ(Saved(*t.Context, *t.Engine, folder + "link.tkg"), bytes);
    EXPECT_EQ(TestSupport::KindAt(folder + "link.tkg"), 'l');
}
