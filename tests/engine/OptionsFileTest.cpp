// The options file: its byte layout, a round trip, the string and hall-of-fame rules, the checks
// on values read, and files damaged in every field.
#include "OptionsFixture.h"

#include "engine/FileIo.h"
#include "engine/OptionsStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Feeds the fields that follow the 14-byte tag straight to ReadOptionFields, so FileVersion must
// be set here as the tag would set it; 160 has kinds after each hero, 100 has none. The bytes are
// copied because QBuffer needs a writable array.
bool ReadFields(TGameContext& c, const QByteArray& bytes, bool user, int version = 160)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    c.FileVersion = version;
    return c.ReadOptionFields(buffer, user);
}

// Collects what WriteOptionFields puts out, tag included. A false answer fails the calling test
// without stopping it.
QByteArray Written(TGameContext& c)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(c.WriteOptionFields(buffer));
    return data;
}

}

TEST_F(OptionsTest, WrittenFileHasTheFixedLayout)
{
    auto c = Fresh();
    c->PlayerNames = {"", "", ""};
    const QByteArray data = Written(*c);
    // Traced through OptionsFile: tag 14, theme 4, an int 4, three seats of a letter byte plus an
    // empty string (15), three ints and two bytes (14), then blocks of 13, 9 and 13 bytes and two
    // ints (8) give 94. Each hero entry is an amount, an empty name and a kind, so 4 + 4 + 4 = 12.
    ASSERT_EQ(data.size(), 214);   // 94 + 10 x 12 with every string empty

    TOptValues v;   // the defaults, written as the builder lays them out
    v.Names = {"", "", ""};
    EXPECT_EQ(data.toHex(), OptionsFile(v).Data.toHex());
    // Thirteen characters and one zero byte.
    EXPECT_EQ(data.left(14), QByteArray("TovakVer01.60\0", 14));

    c->Theme->PicturePath = "/x/Themes/é.jpg";   // UTF-8 bytes, counted as bytes
    c->HeroNames = {"Ann"};
    c->HeroAmounts[0] = 25;
    c->HeroKinds[0] = HeroHuman;
    const QByteArray more = Written(*c);
    // "/x/Themes/" is 10 bytes, "é" is 2 and ".jpg" is 4, so the theme adds 16. "Ann" adds 3.
    EXPECT_EQ(more.size(), 214 + 16 + 3);
    // The theme string's length field sits right after the tag and holds 16, least significant
    // byte first.
    EXPECT_EQ(more.mid(14, 4), QByteArray("\x10\0\0\0", 4));
    // The first hero entry starts at 94 + 16.
    EXPECT_EQ(more.mid(110, 4), QByteArray("\x19\0\0\0", 4));
    // After the 4-byte amount 25 (0x19) comes the name: length 3, then its bytes.
    EXPECT_EQ(more.mid(114, 7), QByteArray("\x03\0\0\0Ann", 7));
    // The four bytes after the name hold the kind that was set to HeroHuman.
    EXPECT_EQ(more.mid(121, 4), QByteArray("\x6f\0\0\0", 4));
}

TEST_F(OptionsTest, EveryFieldSurvivesARoundTrip)
{
    auto a = Fresh();
    QDir().mkpath(QString::fromStdString(User + "Patterns"));
    WriteFile(User + "Patterns/wood.jpg", "x");
    WriteFile(User + "CardBacks/back.png", "x");
    WriteFile(Common + "Themes/autumn.jpg", "x");
    a->Theme->PicturePath = Common + "Themes/autumn.jpg";
    a->SeatLetters = {'A', 'Y', 'B'};
    a->PlayerNames = {"Ärger", "Ich", "Ost"};
    a->Intelligence = 2;
    a->Speed = 4;
    a->InitialMoney = 1000;
    a->WaitForKey = true;
    a->ComputerHeroes = false;
    a->BorderColor = RGB(1, 2, 3);
    a->TableColor = RGB(4, 5, 6);
    a->TablePicturePath = User + "Patterns/wood.jpg";
    a->UseTablePicture = true;
    a->PlayerColor = RGB(7, 8, 9);
    a->PlayerPicturePath = User + "Patterns/wood.jpg";
    a->UsePlayerPicture = true;
    a->Theme->BorderColor = RGB(10, 11, 12);
    a->Theme->BackColor = RGB(13, 14, 15);
    a->CardBackPath = User + "CardBacks/back.png";
    a->Theme->UseBackPicture = true;
    for (int i = 0; i < 10; ++i) {
        a->HeroAmounts[i] = 100 - i;
        a->HeroKinds[i] = i % 2 ? HeroMachine : HeroHuman;
    }
    a->HeroNames = {"One", "", "Three"};
    // Both picture files and the card back exist where they are named, so reading them back needs
    // no correction.
    const QByteArray data = Written(*a);

    auto b = Fresh();
    b->FileVersion = 160;
    // The tag is skipped, and the version comes from ReadFields.
    ASSERT_TRUE(ReadFields(*b, data.mid(14), true));
    EXPECT_EQ(b->Theme->PicturePath, a->Theme->PicturePath);
    EXPECT_EQ(b->SeatLetters, a->SeatLetters);
    EXPECT_EQ(b->PlayerNames, a->PlayerNames);
    EXPECT_EQ(b->Intelligence, 2);
    EXPECT_EQ(b->Speed, 4);
    EXPECT_EQ(b->InitialMoney, 1000);
    EXPECT_TRUE(b->WaitForKey);
    EXPECT_FALSE(b->ComputerHeroes);
    EXPECT_EQ(b->BorderColor, RGB(1, 2, 3));
    EXPECT_EQ(b->TableColor, RGB(4, 5, 6));
    EXPECT_EQ(b->TablePicturePath, a->TablePicturePath);
    EXPECT_TRUE(b->UseTablePicture);
    EXPECT_EQ(b->PlayerColor, RGB(7, 8, 9));
    EXPECT_EQ(b->PlayerPicturePath, a->PlayerPicturePath);
    EXPECT_TRUE(b->UsePlayerPicture);
    EXPECT_EQ(b->Theme->BorderColor, RGB(10, 11, 12));
    EXPECT_EQ(b->Theme->BackColor, RGB(13, 14, 15));
    EXPECT_EQ(b->CardBackPath, a->CardBackPath);
    EXPECT_TRUE(b->Theme->UseBackPicture);
    EXPECT_EQ(b->HeroAmounts, a->HeroAmounts);
    EXPECT_EQ(b->HeroKinds, a->HeroKinds);
    EXPECT_THAT(b->HeroNames, ElementsAre("One", "", "Three", "", "", "", "", "", "", ""));
    EXPECT_FALSE(b->OptionsDirty);   // nothing needed correcting
}

TEST_F(OptionsTest, StringsAreReadInPiecesAndStopAtAZeroByte)
{
    auto c = Fresh();
    const auto read = [&](const QByteArray& bytes, std::string& out) {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const bool ok = c->ReadString(out, buffer);
        return std::make_pair(ok, buffer.pos());
    };
    std::string s;
    std::string long600(600, 'a');
    long600[100] = '\0';   // ends the text of the first piece
    long600[300] = 'b';
    TOptBytes b;
    b.Str(long600);
    auto [ok, pos] = read(b.Data, s);
    EXPECT_TRUE(ok);
    // All 600 bytes and the 4-byte length are consumed, even though text stops at the zero byte.
    EXPECT_EQ(pos, 604);
    // Pieces of 259, 259 and 82 bytes; the zero byte at 100 drops the rest of the first piece.
    EXPECT_EQ(
        s, std::string(100, 'a') + std::string(41, 'a') + "b" + std::string(217, 'a') + std::string(82, 'a'));

    // Zero and negative lengths give an empty string and consume only the length field, so "tail"
    // is left unread.
    for (std::int32_t length : {0, -1, -2147483647 - 1}) {
        TOptBytes n;
        n.Int(length).Raw("tail");
        std::tie(ok, pos) = read(n.Data, s);
        EXPECT_TRUE(ok) << length;
        EXPECT_EQ(pos, 4) << length;
        EXPECT_EQ(s, "");
    }
    // A length far beyond the file fails at the end of the data instead of allocating it.
    TOptBytes huge;
    // A length of 2147483647 with only 1000 bytes behind it.
    huge.Int(2147483647).Raw(QByteArray(1000, 'z'));
    std::tie(ok, pos) = read(huge.Data, s);
    EXPECT_FALSE(ok);
}

TEST_F(OptionsTest, TheTagGivesTheVersionAndOldFilesHaveNoKinds)
{
    auto c = Fresh();
    const std::string path = Root + "old.tov";
    TOptValues v;
    v.Tag = "TovakVer01.00";
    v.WithKinds = false;
    v.Amounts[0] = 40;
    v.HeroNames[0] = "Old";
    c->HeroKinds.fill(HeroHuman);
    WriteFile(path, OptionsFile(v).Data);
    EXPECT_TRUE(c->ReadOptionsFile(path, true));
    // The tag "TovakVer01.00" gives 100, just as "TovakVer01.60" gives the 160 used elsewhere.
    EXPECT_EQ(c->FileVersion, 100);
    EXPECT_EQ(c->HeroAmounts[0], 40);
    EXPECT_EQ(c->HeroNames[0], "Old");
    for (int kind : c->HeroKinds)
        EXPECT_EQ(kind, 0);

    // Other letters around digits: accepted.
    v = TOptValues{};
    v.Tag = "XXXXXXXX9x1.5";
    WriteFile(path, OptionsFile(v).Data);
    EXPECT_TRUE(c->ReadOptionsFile(path, true));
    // The digits 9, 1 and 5, taken in order around the letters, give 915.
    EXPECT_EQ(c->FileVersion, 915);

    // Shorter than the tag: not read at all.
    auto d = Fresh();
    d->Speed = 3;
    // Twelve bytes, one short of the tag's text, so nothing past the tag is touched and Speed
    // keeps 3.
    WriteFile(path, QByteArray("TovakVer01.6", 12));
    EXPECT_FALSE(d->ReadOptionsFile(path, true));
    EXPECT_EQ(d->Speed, 3);
    // Not a regular file: not opened.
    EXPECT_FALSE(d->ReadOptionsFile(Root, true));
}

TEST_F(OptionsTest, HeroCountsReadAtMostTenEntries)
{
    struct Case {
        std::int32_t count;
        int entries;
        bool ok;
    };
    // The count is brought into 0 to 10. For example, -5 reads no entry and 2147483647 reads ten.
    // Entries beyond those read keep their old amount 7 and HeroMachine, while the name list is
    // replaced, so "keep" goes.
    for (const Case k : {Case{3, 3, true}, Case{10, 10, true}, Case{0, 0, true}, Case{-5, 0, true},
                         Case{11, 10, true}, Case{2147483647, 10, true}}) {
        auto c = Fresh();
        c->HeroAmounts.fill(7);
        c->HeroKinds.fill(HeroMachine);
        c->HeroNames = {"keep"};
        TOptValues v;
        v.HeroCount = k.count;
        // The builder writes as many entries as Amounts holds, capped here at 12, so counts of 11
        // and over leave unread entries after the tenth. The read still answers true.
        const int written = std::max(0, std::min(k.count, 12));
        v.Amounts.assign(written, 55);
        v.HeroNames.assign(written, "N");
        v.Kinds.assign(written, HeroHuman);
        // With no entries written, the bytes end right after the count field.
        EXPECT_EQ(ReadFields(*c, OptionsFile(v).Data.mid(14), true), k.ok) << k.count;
        EXPECT_EQ(static_cast<int>(c->HeroNames.size()), k.entries) << k.count;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(c->HeroAmounts[i], i < k.entries ? 55 : 7) << k.count << " " << i;
            EXPECT_EQ(c->HeroKinds[i], i < k.entries ? HeroHuman : HeroMachine) << k.count << " " << i;
        }
    }
}

TEST_F(OptionsTest, AHeroNameCutShortBecomesEmpty)
{
    TOptValues v;
    v.HeroNames[9] = "Zed";
    const QByteArray whole = OptionsFile(v).Data;
    // Cut inside the last name's text: the entry keeps an empty name; the kind is missing.
    auto c = Fresh();
    // Dropping 5 bytes removes the 4-byte kind and the last byte of "Zed". The partial name is
    // kept as empty, not as "Ze".
    EXPECT_FALSE(ReadFields(*c, whole.left(whole.size() - 4 - 1).mid(14), true));
    ASSERT_EQ(c->HeroNames.size(), 10u);
    EXPECT_EQ(c->HeroNames[9], "");

    // Without kinds, the last entry's name cut short still answers true.
    v.WithKinds = false;
    v.Tag = "TovakVer01.00";
    const QByteArray old = OptionsFile(v).Data;
    auto d = Fresh();
    // Without kinds, dropping one byte only cuts the last name. Under version 100 nothing follows
    // it, and the answer is true.
    EXPECT_TRUE(ReadFields(*d, old.left(old.size() - 1).mid(14), true, 100));
    ASSERT_EQ(d->HeroNames.size(), 10u);
    EXPECT_EQ(d->HeroNames[9], "");
}

TEST_F(OptionsTest, ValuesOutOfRangeAreBroughtIntoRange)
{
    struct Case {
        std::int32_t intelligence, speed, money;
        std::int32_t wantIntelligence, wantSpeed, wantMoney;
    };
    // Intelligence ends in 0..2, speed in 0..4 and money in 1..1000000000. For example, -1, -1, 0
    // becomes 0, 0, 1, and the extremes of int32 give 0, 4, 1.
    for (const Case k : {Case{-1, -1, 0, 0, 0, 1}, Case{3, 5, 1000000001, 2, 4, 1000000000},
                         Case{-2147483647 - 1, 2147483647, -2147483647 - 1, 0, 4, 1},
                         Case{2, 4, 1000000000, 2, 4, 1000000000}, Case{0, 0, 1, 0, 0, 1}}) {
        auto c = Fresh();
        TOptValues v;
        v.Intelligence = k.intelligence;
        v.Speed = k.speed;
        v.Money = k.money;
        EXPECT_TRUE(ReadFields(*c, OptionsFile(v).Data.mid(14), true));
        EXPECT_EQ(c->Intelligence, k.wantIntelligence);
        EXPECT_EQ(c->Speed, k.wantSpeed);
        EXPECT_EQ(c->InitialMoney, k.wantMoney);
    }

    struct Letters {
        std::array<char, 3> read;
        std::array<char, 3> kept;
    };
    const std::array<char, 3> standard{'W', 'Y', 'E'};
    // Only the first set is kept. W in the middle, a repeated letter, a space, a zero byte or a
    // lowercase y each give the standard W, Y, E.
    for (const Letters k : {Letters{{'A', 'Y', 'B'}, {'A', 'Y', 'B'}}, Letters{{'Y', 'W', 'E'}, standard},
                            Letters{{'W', 'Y', 'W'}, standard}, Letters{{'W', 'W', 'E'}, standard},
                            Letters{{'T', 'Y', ' '}, standard}, Letters{{'\0', 'Y', 'E'}, standard},
                            Letters{{'W', 'y', 'E'}, standard}}) {
        auto c = Fresh();
        TOptValues v;
        v.Letters = k.read;
        EXPECT_TRUE(ReadFields(*c, OptionsFile(v).Data.mid(14), true));
        EXPECT_EQ(c->SeatLetters, k.kept);
    }
}

TEST_F(OptionsTest, PicturePathsFollowTheirFilesIntoTheDataFolders)
{
    WriteFile(User + "Patterns/wood.jpg", "x");
    WriteFile(Common + "Patterns/stone.jpg", "x");
    WriteFile(Common + "Themes/Seasons.jpg", "x");
    QDir().mkpath(QString::fromStdString(Root + "folder.jpg"));

    struct Case {
        std::string stored;
        std::string sub;
        bool ok;
        std::string result;
    };
    // A missing file is looked for by its name under the user and then the common folder plus sub:
    // wood.jpg exists only under User and stone.jpg only under Common. A backslash path gives its
    // name too. A path with no file name, or one naming a folder, fails and is left unchanged.
    for (const Case& k : {Case{"", "Patterns/", true, ""},
                          Case{User + "Patterns/wood.jpg", "Patterns/", true, User + "Patterns/wood.jpg"},
                          Case{"/gone/away/wood.jpg", "Patterns/", true, User + "Patterns/wood.jpg"},
                          Case{"C:\\Pictures\\stone.jpg", "Patterns/", true, Common + "Patterns/stone.jpg"},
                          Case{"/gone/away/none.jpg", "Patterns/", false, "/gone/away/none.jpg"},
                          Case{"/gone/away/", "Patterns/", false, "/gone/away/"},
                          Case{Root + "folder.jpg", "Patterns/", false, Root + "folder.jpg"},
                          Case{"/gone/Seasons.jpg", "Themes/", true, Common + "Themes/Seasons.jpg"}}) {
        auto c = Fresh();
        std::string path = k.stored;
        EXPECT_EQ(c->ResolvePicturePath(path, k.sub), k.ok) << k.stored;
        EXPECT_EQ(path, k.result) << k.stored;
        // The context is marked dirty only when a path was found and differs from the stored one.
        EXPECT_EQ(c->OptionsDirty, k.ok && k.result != k.stored) << k.stored;
    }

    // In a file: a path that cannot be found leaves the stored one as it was.
    auto c = Fresh();
    c->TablePicturePath = "kept";
    TOptValues v;
    v.Table = "/gone/away/none.jpg";
    v.Player = "/gone/away/wood.jpg";
    // A path that cannot be resolved does not fail the read. The table keeps "kept", while the
    // player's path moves into the user folder and marks the options dirty.
    EXPECT_TRUE(ReadFields(*c, OptionsFile(v).Data.mid(14), true));
    EXPECT_EQ(c->TablePicturePath, "kept");
    EXPECT_EQ(c->PlayerPicturePath, User + "Patterns/wood.jpg");
    EXPECT_TRUE(c->OptionsDirty);
}

// Every cut of a good file: the reading stops there, answers false, and nothing is read out of
// bounds; whatever was read before stays.
TEST_F(OptionsTest, FilesCutAnywhereAnswerFalse)
{
    TOptValues v;
    v.Theme = "/t/Themes/a.jpg";
    v.Names = {"Wes", "Me2", "Eas"};
    v.Speed = 3;
    for (int i = 0; i < 10; ++i) {
        v.Amounts[i] = 10 * (i + 1);
        v.HeroNames[i] = "H" + std::to_string(i);
        v.Kinds[i] = HeroHuman;
    }
    const QByteArray whole = OptionsFile(v).Data;
    const std::string path = Root + "cut.tov";
    auto c = Fresh();
    // Every length from 0, no bytes at all, to one byte short of the whole file.
    for (int cut = 0; cut < whole.size(); ++cut) {
        WriteFile(path, whole.left(cut));
        // The same context reads every cut, so values from earlier, longer cuts stay in place. The
        // checks only bound them.
        const bool ok = c->ReadOptionsFile(path, true);
        // Even a cut inside the last name fails: its kind follows it.
        EXPECT_FALSE(ok) << cut;
        EXPECT_LE(c->HeroNames.size(), 10u);
        EXPECT_GE(c->Speed, 0);
        EXPECT_LE(c->Speed, 4);
    }
    WriteFile(path, whole);
    EXPECT_TRUE(c->ReadOptionsFile(path, true));
    EXPECT_EQ(c->Speed, 3);
    EXPECT_EQ(c->HeroNames[9], "H9");
}

// Damaged files of other kinds, read at start-up: the program goes on, the file stays as it was.
TEST_F(OptionsTest, DamagedUserFilesAreNotWrittenOver)
{
    TOptValues good;
    good.Amounts[0] = 500;
    good.HeroNames[0] = "Keeper";
    good.Kinds[0] = HeroHuman;
    const QByteArray whole = OptionsFile(good).Data;
    struct Case {
        const char* what;
        QByteArray data;
    };
    std::vector<Case> cases{
        {"empty", QByteArray()},
        {"tag only", whole.left(14)},
        {"cut in a name", whole.left(40)},
        {"cut in the heroes", whole.left(whole.size() - 30)},
        {"wrong tag", QByteArray("NotAnOptsFile") + QByteArray(200, '\x7f')},
        {"absurd string length",
         QByteArray("TovakVer01.60\0", 14) + QByteArray("\xff\xff\xff\x7f", 4) + "abc"},
        {"cut in a colour", whole.left(60)},
    };
    // Each case starts with no user folder, the damaged file as the only user file and a shared
    // file 10 seconds newer.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QDir(QString::fromStdString(User)).removeRecursively();
        const std::string path = User + "TovOpts.tov";
        WriteFile(path, k.data);
        // A shared file makes the start-up want to save.
        WriteFile(Common + "TovOptn.tov", whole);
        SetAge(Common + "TovOptn.tov", 10);
        auto c = Load();
        // The damaged file is still recorded as the user's file even though it did not read.
        EXPECT_EQ(c->UserOptionsPath, path);
        EXPECT_TRUE(Prompts.empty());
        // ReadFile gives an empty array for a missing file too, so the empty case also holds when
        // the file is gone. The other cases show the bytes untouched.
        EXPECT_EQ(ReadFile(path), k.data);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".bad")));
    }
}
