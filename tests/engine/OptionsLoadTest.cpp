// Where the options come from and go to: the registry values, the order in which the shared and
// the user file are read, the first save, a file carried over from where older versions kept it,
// and saves that fail.
#include "OptionsFixture.h"

#include "engine/OptionsStore.h"
#include "look/UiSizes.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void SetMachineValue(const char* name, std::uint32_t type, const std::vector<std::uint8_t>& data)
{
    // The machine's store is read only to the program; the test writes its file as a user key
    // under the same folder.
    const std::string machine = RegKey::RootFolder(HKey::LocalMachine);
    RegKey::SetRootFolder(HKey::CurrentUser, machine);
    auto key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue(name, type, data));
}

std::optional<RegValue> UserValue(const char* name)
{
    auto key = RegKey::Open(HKey::CurrentUser, OptionsKeyPath);
    return key ? key->Query(name) : std::nullopt;
}

void SetUserValue(const char* name, std::uint32_t type, const std::vector<std::uint8_t>& data)
{
    auto key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue(name, type, data));
}

TOptValues Named(const std::string& west, std::int32_t speed)
{
    TOptValues v;
    v.Names[0] = west;
    v.Speed = speed;
    v.Amounts[0] = 77;
    v.HeroNames[0] = west;
    return v;
}

}

TEST_F(OptionsTest, TheInterfaceBlockIsTwentyEightBytesInOrder)
{
    TRegOptions o;
    o.Version = 160;
    o.AltButtonLook = 1;
    o.StyleLetter = 'S';
    o.SizeLetter = 'h';
    o.Reserved2[21] = 9;
    const auto bytes = PackRegOptions(o);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 28).toHex(),
              QByteArray("a0000100536800000000000000000000000000000000000000000009"));
    const TRegOptions back = UnpackRegOptions(bytes);
    EXPECT_EQ(back.Version, 160);
    EXPECT_EQ(back.AltButtonLook, 1);
    EXPECT_EQ(back.StyleLetter, 'S');
    EXPECT_EQ(back.SizeLetter, 'h');
    EXPECT_EQ(back.Reserved2[21], 9);

    // Written by WriteRegOptions with the program's version, read back at the next start.
    auto c = Fresh();
    c->RegOptions = TRegOptions{};
    c->RegOptions.StyleLetter = 'W';
    c->RegOptions.SizeLetter = 'e';
    c->RegOptions.AltButtonLook = 1;
    c->WriteRegOptions();
    const auto value = UserValue("TovOps");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, REG_BINARY);
    ASSERT_EQ(value->Data.size(), 28u);
    EXPECT_EQ(value->Data[0], 0xA0);
    EXPECT_EQ(value->Data[5], 'e');
    auto d = Load();
    EXPECT_EQ(d->RegOptions.SizeLetter, 'e');
    EXPECT_EQ(d->RegOptions.AltButtonLook, 1);
    // Writing the block touches no other value.
    EXPECT_FALSE(UserValue("TovSet"));
}

TEST_F(OptionsTest, ABlockOfAnotherSizeGivesTheDefaults)
{
    for (std::size_t size : {0u, 27u, 29u}) {
        std::vector<std::uint8_t> data(size, 'j');
        SetUserValue("TovOps", REG_BINARY, data);
        auto c = Load();
        EXPECT_EQ(c->RegOptions.Version, 160) << size;
        EXPECT_EQ(c->RegOptions.StyleLetter, 'W') << size;
        EXPECT_EQ(c->RegOptions.SizeLetter, SizeLetterForScreen()) << size;
        EXPECT_EQ(c->RegOptions.AltButtonLook, 0) << size;
        EXPECT_EQ(c->RegOptions.Reserved1, 0) << size;
    }
    // Nothing was written back.
    EXPECT_EQ(UserValue("TovOps")->Data.size(), 29u);
}

TEST_F(OptionsTest, FirstStartReadsNothingAndWritesNothing)
{
    auto c = Load();
    EXPECT_TRUE(c->UserOptionsPath.empty());
    EXPECT_TRUE(c->SharedOptionsPath.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Common)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(User)));
    EXPECT_FALSE(UserValue("TovOpts"));
    EXPECT_FALSE(UserValue("TovSet"));
}

TEST_F(OptionsTest, TheFirstSaveGoesToTheUserFolderAndIsRecorded)
{
    auto c = Load();
    c->HeroNames = {"Ann"};
    c->HeroAmounts[0] = 25;
    c->SaveOptions();
    EXPECT_TRUE(Prompts.empty());
    EXPECT_EQ(c->UserOptionsPath, User + "TovOpts.tov");
    EXPECT_EQ(ReadFile(User + "TovOpts.tov").size(), 242 + 3);   // default names: 28 bytes
    // The shared data folder is left alone.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Common)));

    const auto path = UserValue("TovOpts");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Type, REG_SZ);
    std::vector<std::uint8_t> expected = Bytes(User + "TovOpts.tov");
    expected.push_back(0);
    EXPECT_EQ(path->Data, expected);
    const auto set = UserValue("TovSet");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Type, REG_BINARY);
    EXPECT_THAT(set->Data, ElementsAre(1));

    // The next start finds it.
    auto d = Load();
    EXPECT_EQ(d->UserOptionsPath, User + "TovOpts.tov");
    EXPECT_THAT(d->HeroNames, ElementsAre("Ann", "", "", "", "", "", "", "", "", ""));
    EXPECT_EQ(d->HeroAmounts[0], 25);
}

TEST_F(OptionsTest, ASaveThatCannotCreateItsFileSaysSo)
{
    auto c = Load();
    c->SaveOptions();
    std::vector<std::uint8_t> expected = Bytes(User + "TovOpts.tov");
    expected.push_back(0);
    ASSERT_EQ(UserValue("TovOpts")->Data, expected);

    // The user folder cannot be made, a file stands in its way: the prompt names the path, the
    // common folder is not tried, and the registry is untouched.
    WriteFile(Root + "taken", "not a folder");
    auto d = Fresh();
    d->UserFolder = Root + "taken/Tovak&Co/";
    d->SaveOptions();
    EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + Root + "taken/Tovak&Co/TovOpts.tov"));
    EXPECT_EQ(UserValue("TovOpts")->Data, expected);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Common)));
}

TEST_F(OptionsTest, ASaveThatFailsPartWayKeepsTheOldFileAndTheRegistry)
{
    auto c = Load();
    c->HeroNames = {"Precious"};
    c->HeroAmounts[0] = 999;
    c->SaveOptions();
    const QByteArray before = ReadFile(c->UserOptionsPath);
    ASSERT_EQ(before.size(), 242 + 8);
    const auto registryBefore = UserValue("TovOpts");

    for (qint64 limit : {0, 13, 14, 100, 241, 245}) {   // the new file has 246 bytes
        Prompts.clear();
        TSafeFile::FailWritesAfter(limit);
        c->HeroNames = {"Lost"};
        c->SaveOptions();
        TSafeFile::FailWritesAfter(-1);
        EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + User + "TovOpts.tov")) << limit;
        EXPECT_EQ(ReadFile(User + "TovOpts.tov"), before) << limit;
        EXPECT_EQ(UserValue("TovOpts")->Data, registryBefore->Data);
        // No temporary file is left behind.
        EXPECT_EQ(QDir(QString::fromStdString(User)).entryList(QDir::Files), QStringList{"TovOpts.tov"});
    }
}

TEST_F(OptionsTest, RegistryPathsLoseOnlyATextValuesZero)
{
    WriteFile(Root + "shared.tov", OptionsFile(Named("Shared", 2)).Data);
    std::vector<std::uint8_t> withZero = Bytes(Root + "shared.tov");
    withZero.push_back(0);

    SetMachineValue("TovOptn", REG_SZ, withZero);
    RegKey::SetRootFolder(HKey::CurrentUser, Config);
    auto c = Load();
    EXPECT_EQ(c->PlayerNames[0], "Shared");
    EXPECT_EQ(c->Speed, 2);
    // The shared file was read: the options are saved at once.
    EXPECT_EQ(c->UserOptionsPath, User + "TovOpts.tov");
    EXPECT_THAT(UserValue("TovSet")->Data, ElementsAre(1));
    // Its hall of fame is not taken over.
    EXPECT_EQ(c->HeroAmounts[0], 0);

    // As raw bytes the zero stays part of the path, which then names nothing.
    QDir(QString::fromStdString(Config)).removeRecursively();
    QFile::remove(QString::fromStdString(User + "TovOpts.tov"));
    SetMachineValue("TovOptn", REG_BINARY, withZero);
    RegKey::SetRootFolder(HKey::CurrentUser, Config);
    auto d = Load();
    EXPECT_EQ(d->SharedOptionsPath, "");
    EXPECT_EQ(d->PlayerNames[0], "West Opponent");

    SetMachineValue("TovOptn", REG_EXPAND_SZ, withZero);
    RegKey::SetRootFolder(HKey::CurrentUser, Config);
    auto e = Load();
    EXPECT_EQ(e->PlayerNames[0], "Shared");
}

TEST_F(OptionsTest, AUserPathThatNamesNothingIsSearchedForInTheFolders)
{
    WriteFile(User + "TovOpts.tov", OptionsFile(Named("Found", 3)).Data);
    std::vector<std::uint8_t> gone = Bytes(Root + "gone/TovOpts.tov");
    gone.push_back(0);
    SetUserValue("TovOpts", REG_SZ, gone);
    SetUserValue("TovSet", REG_BINARY, {1});
    auto c = Load();
    EXPECT_EQ(c->UserOptionsPath, User + "TovOpts.tov");
    EXPECT_EQ(c->PlayerNames[0], "Found");
    EXPECT_EQ(c->HeroAmounts[0], 77);
    EXPECT_FALSE(c->OptionsDirty);
}

TEST_F(OptionsTest, TheSharedFileIsReadOnlyWhenNotSavedAndNotOlder)
{
    const std::string user = User + "TovOpts.tov";
    const std::string shared = Common + "TovOptn.tov";
    struct Case {
        const char* what;
        std::uint8_t set;
        int sharedAge;   // seconds from now; the user file is at 0
        bool sharedRead;
    };
    for (const Case k :
         {Case{"saved, shared newer", 1, 100, false}, Case{"not saved, shared older", 0, -100, false},
          Case{"not saved, shared newer", 0, 100, true}, Case{"not saved, same age", 0, 0, true}}) {
        SCOPED_TRACE(k.what);
        QDir(QString::fromStdString(Config)).removeRecursively();
        TOptValues u = Named("User", 1);
        u.Letters = {'A', 'Y', 'B'};   // only the user file has these
        WriteFile(user, OptionsFile(u).Data);
        TOptValues s = Named("Shared", 4);
        s.Money = 500;   // only the shared file differs here
        s.Amounts[0] = 1;
        WriteFile(shared, OptionsFile(s).Data);
        SetAge(user, 0);
        SetAge(shared, k.sharedAge);
        if (k.sharedAge == 0)
            std::filesystem::last_write_time(shared, std::filesystem::last_write_time(user));
        SetUserValue("TovSet", REG_BINARY, {k.set});
        auto c = Load();
        // The user file is always read, and last.
        EXPECT_EQ(c->PlayerNames[0], "User");
        EXPECT_EQ(c->SeatLetters, (std::array<char, 3>{'A', 'Y', 'B'}));
        EXPECT_EQ(c->HeroAmounts[0], 77);
        EXPECT_EQ(c->SharedOptionsPath, k.sharedRead ? shared : "");
        // Reading the shared file saves the options, which marks them as saved.
        EXPECT_EQ(UserValue("TovSet")->Data[0], k.sharedRead ? 1 : k.set);
    }
}

TEST_F(OptionsTest, AnUnreadableUserFileIsKeptAsBadAtTheNextSave)
{
    TOptValues v = Named("Half", 2);
    const QByteArray whole = OptionsFile(v).Data;
    const QByteArray damaged = whole.left(whole.size() - 20);
    const std::string user = User + "TovOpts.tov";
    WriteFile(user, damaged);
    WriteFile(Common + "TovOptn.tov", OptionsFile(Named("Shared", 1)).Data);
    SetAge(Common + "TovOptn.tov", 100);

    auto c = Load();
    EXPECT_TRUE(c->UserOptionsUnreadable);
    EXPECT_EQ(c->PlayerNames[0], "Half");   // what could be read stays
    EXPECT_EQ(ReadFile(user), damaged);     // and the file is not written over
    EXPECT_FALSE(UserValue("TovSet"));

    c->SaveOptions();
    EXPECT_TRUE(Prompts.empty());
    EXPECT_EQ(ReadFile(user + ".bad"), damaged);
    EXPECT_EQ(ReadFile(user).size(), 242 - 13 + 4 + 4);   // "Half" for West and in the hall
    EXPECT_FALSE(c->UserOptionsUnreadable);

    // Later saves leave the kept file alone.
    c->PlayerNames[0] = "Whole";
    c->SaveOptions();
    EXPECT_EQ(ReadFile(user + ".bad"), damaged);
    auto d = Load();
    EXPECT_EQ(d->PlayerNames[0], "Whole");
}

TEST_F(OptionsTest, ACorrectedPicturePathIsSavedAtStartUp)
{
    WriteFile(User + "Patterns/wood.jpg", "x");
    TOptValues v;
    v.Table = "/old/machine/Patterns/wood.jpg";
    WriteFile(User + "TovOpts.tov", OptionsFile(v).Data);
    SetUserValue("TovSet", REG_BINARY, {1});
    auto c = Load();
    EXPECT_EQ(c->TablePicturePath, User + "Patterns/wood.jpg");
    EXPECT_TRUE(c->OptionsDirty);
    // Saved back to the file it came from, with the new path.
    EXPECT_TRUE(
        ReadFile(User + "TovOpts.tov").contains(QByteArray::fromStdString(User + "Patterns/wood.jpg")));
}

TEST_F(OptionsTest, AFileWhereOlderVersionsKeptItIsCarriedOverOnce)
{
    // Older versions saved into the common data folder, which in a build tree is build/release;
    // the registry then named that file.
    struct Case {
        const char* what;
        std::string oldFile;
        bool named;   // the registry names it
    };
    for (const Case& k : {Case{"named in the registry", Common + "TovOpts.tov", true},
                          Case{"found in the common folder", Common + "TovOpts.tov", false},
                          Case{"named, elsewhere", Root + "build/release/Tovak/TovOpts.tov", true}}) {
        SCOPED_TRACE(k.what);
        QDir(QString::fromStdString(Config)).removeRecursively();
        QDir(QString::fromStdString(User)).removeRecursively();
        const QByteArray old = OptionsFile(Named("Old", 3)).Data;
        WriteFile(k.oldFile, old);
        if (k.named) {
            std::vector<std::uint8_t> path = Bytes(k.oldFile);
            path.push_back(0);
            SetUserValue("TovOpts", REG_SZ, path);
            SetUserValue("TovSet", REG_BINARY, {1});
        }

        auto c = Load();
        EXPECT_EQ(c->PlayerNames[0], "Old");
        EXPECT_EQ(c->UserOptionsPath, User + "TovOpts.tov");
        EXPECT_THAT(Prompts, ::testing::IsEmpty());
        // Carried over at once, and recorded; the old file stays as it was.
        EXPECT_EQ(ReadFile(User + "TovOpts.tov"), old);
        std::vector<std::uint8_t> recorded = Bytes(User + "TovOpts.tov");
        recorded.push_back(0);
        EXPECT_EQ(UserValue("TovOpts")->Data, recorded);
        EXPECT_EQ(ReadFile(k.oldFile), old);

        // From now on the old file is not read again; saves go to the user folder.
        WriteFile(k.oldFile, OptionsFile(Named("Stale", 1)).Data);
        auto d = Load();
        EXPECT_EQ(d->PlayerNames[0], "Old");
        EXPECT_EQ(d->HeroAmounts[0], 77);
        d->PlayerNames[0] = "New";
        d->SaveOptions();
        EXPECT_EQ(Load()->PlayerNames[0], "New");
        EXPECT_TRUE(ReadFile(k.oldFile).contains("Stale"));
        QFile::remove(QString::fromStdString(k.oldFile));
    }
}

TEST_F(OptionsTest, AnOldFileThatDoesNotReadWholeIsLeftWhereItIs)
{
    const QByteArray whole = OptionsFile(Named("Half", 2)).Data;
    const QByteArray damaged = whole.left(whole.size() - 20);
    WriteFile(Common + "TovOpts.tov", damaged);
    auto c = Load();
    EXPECT_EQ(c->PlayerNames[0], "Half");   // what could be read stays
    EXPECT_FALSE(c->UserOptionsUnreadable);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(User + "TovOpts.tov")));

    // A save starts the user's own file; the old one is neither written nor kept aside.
    c->SaveOptions(TOptionsSave::Automatic);
    EXPECT_THAT(Prompts, ::testing::IsEmpty());
    EXPECT_EQ(Load()->PlayerNames[0], "Half");
    EXPECT_EQ(ReadFile(Common + "TovOpts.tov"), damaged);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Common + "TovOpts.tov.bad")));
}
