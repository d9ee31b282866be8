// The player's options files in harm's way: links and files that are not files, paths that lead
// astray, damaged and oversized files, failing disks, killed saves and two copies of the game.
#include "OptionsFixture.h"

#include "engine/OptionsStore.h"
#include "platform/FileLock.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "support/FileOpens.h"
#include "support/SpecialFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <atomic>
#include <gmock/gmock.h>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TestSupport::KindAt;

namespace {

// Creates the options key under the current user if needed and stores one value; each ASSERT here
// on failure returns from this helper only, so the calling test keeps running and reports the
// failure.
void SetUserValue(const char* name, std::uint32_t type, const std::vector<std::uint8_t>& data)
{
    auto key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue(name, type, data));
}

void SetUserPath(const std::string& path)
{
    // The path is stored as REG_SZ with a terminating zero byte after its characters, so "/u/o"
    // becomes five bytes; the check near the end of the file drops that last byte before
    // comparing.
    std::vector<std::uint8_t> bytes(path.begin(), path.end());
    bytes.push_back(0);
    SetUserValue(UserPathValue, REG_SZ, bytes);
    // Every test that seeds a path this way also sets the one-byte flag under SavedFlagValue to 1.
    SetUserValue(SavedFlagValue, REG_BINARY, {1});
}

std::optional<RegValue> UserValue(const char* name)
{
    // Yields nullopt both when the key cannot be opened and when the value is missing, so
    // EXPECT_FALSE on the result covers either case.
    auto key = RegKey::Open(HKey::CurrentUser, OptionsKeyPath);
    return key ? key->Query(name) : std::nullopt;
}

// Hero names are the West name plus the slot index, so Named("P", {100, 90}) gives hall entries
// "100 P0" and "90 P1"; the default {77} for "Ann" gives "77 Ann0", which the expectations below
// spell out.
TOptValues Named(const std::string& west, std::vector<std::int32_t> amounts = {77})
{
    TOptValues v;
    v.Names[0] = west;
    // Slots are filled by index from 0, so callers must pass no more amounts than the arrays hold.
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        v.Amounts[i] = amounts[i];
        v.HeroNames[i] = west + std::to_string(i);
        v.Kinds[i] = HeroHuman;
    }
    return v;
}

// The non-empty entries of a hall of fame, best first, as "amount name".
std::vector<std::string> Hall(const TGameContext& c)
{
    std::vector<std::pair<int, std::string>> entries;
    // Only slots with a positive amount are listed, so a hall cleared to zeros shows as empty.
    for (int i = 0; i < HeroCount; ++i) {
        const THighHandEntry e = c.HeroEntry(i);
        if (e.Amount > 0)
            entries.emplace_back(e.Amount, e.Name);
    }
    // The sort is stable and descending, so equal amounts keep their slot order; 50 in slot 0 and
    // 60 in slot 1 come out as "60 …", "50 …".
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (const auto& [amount, name] : entries)
        out.push_back(std::to_string(amount) + " " + name);
    return out;
}

}

TEST_F(OptionsTest, ASaveRefusesWhatIsNoRegularFileAndSaysSo)
{
    int n = 0;
    // Each special kind is tried twice: once at the options path itself and once as a node that
    // the options path links to.
    for (const auto& kind : TestSupport::SpecialKinds()) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(kind.Name) + (linked ? " behind a link" : ""));
            // Each case gets its own folder, so the entry count at the end sees only this case's
            // nodes.
            const std::string folder = Root + "case" + std::to_string(++n) + "/";
            QDir().mkpath(QString::fromStdString(folder));
            const std::string node = folder + (linked ? "node" : UserOptionsName);
            // A kind that cannot be created here is skipped, not failed.
            if (!TestSupport::MakeSpecial(kind.Kind, node))
                continue;
            if (linked) {
                ASSERT_EQ(::symlink(node.c_str(), (folder + UserOptionsName).c_str()), 0);
            }
            const char before = KindAt(node);

            // The context is pointed at the folder directly, so the save aims at the special node
            // or its link.
            auto c = Fresh();
            c->UserFolder = folder;
            c->UserOptionsPath = folder + UserOptionsName;
            // Cleared so the expectation below sees only the prompt from this one save.
            Prompts.clear();
            c->SaveOptions();
            EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + folder + UserOptionsName));
            // The node's kind must be unchanged: the save neither replaced it nor wrote through
            // the link to it.
            EXPECT_EQ(KindAt(node), before);
            EXPECT_FALSE(UserValue(UserPathValue));
            // One entry (the node) or two (node and link): the refused save left no temporary or
            // kept-aside file behind.
            EXPECT_EQ(QDir(QString::fromStdString(folder))
                          .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                          .size(),
                      linked ? 2 : 1);
        }
    }
}

TEST_F(OptionsTest, ALinkedOptionsFileIsReadAndSavedThroughItsLink)
{
    const std::string real = Root + "elsewhere/mine.tov";
    // The real file lives outside the user folder, and the user's options name is only a symbolic
    // link to it.
    WriteFile(real, OptionsFile(Named("Linked")).Data);
    QDir().mkpath(QString::fromStdString(User));
    ASSERT_EQ(::symlink(real.c_str(), (User + UserOptionsName).c_str()), 0);
    SetUserPath(User + UserOptionsName);

    auto c = Load();
    EXPECT_EQ(c->PlayerNames[0], "Linked");
    c->PlayerNames[0] = "Saved";
    c->SaveOptions();
    EXPECT_THAT(Prompts, IsEmpty());
    // The path is still a link after the save, so the new contents were not put in place by
    // replacing the link with a plain file.
    EXPECT_EQ(KindAt(User + UserOptionsName), 'l');
    EXPECT_EQ(c->UserOptionsPath, User + UserOptionsName);
    EXPECT_EQ(Load()->PlayerNames[0], "Saved");
    // The save reached the link's target, so the target holds the new name.
    EXPECT_TRUE(ReadFile(real).contains("Saved"));
}

TEST_F(OptionsTest, AUserPathThatNamesNoRegularFileCountsAsAbsent)
{
    // A registry file cut short can leave the path of a folder; the user file is still found.
    const QByteArray intact = OptionsFile(Named("Intact")).Data;
    WriteFile(User + UserOptionsName, intact);
    int n = 0;
    for (const auto& kind : TestSupport::SpecialKinds()) {
        SCOPED_TRACE(kind.Name);
        // A fresh name for each kind keeps the nodes from colliding.
        const std::string odd = Root + "odd" + std::to_string(++n);
        if (!TestSupport::MakeSpecial(kind.Kind, odd))
            continue;
        // The registry's path now names the special node, and the saved flag is set.
        SetUserPath(odd);
        auto c = Load();
        // The load falls back to the user folder's own options file, which is read normally.
        EXPECT_EQ(c->UserOptionsPath, User + UserOptionsName);
        EXPECT_FALSE(c->UserOptionsUnreadable);
        EXPECT_EQ(c->PlayerNames[0], "Intact");
        EXPECT_EQ(c->HeroAmounts[0], 77);
        c->SaveOptions(TOptionsSave::Automatic);
        EXPECT_THAT(Prompts, IsEmpty());
        // The automatic save leaves the user file byte for byte as it was.
        EXPECT_EQ(ReadFile(User + UserOptionsName), intact);
    }
    // The same for the shared file's path: it is not read, and nothing is saved for it.
    QDir(QString::fromStdString(Config)).removeRecursively();
    QFile::remove(QString::fromStdString(User + UserOptionsName));
    auto c = Fresh();
    // Cleared beforehand, so the check shows the load did not fill it in with the Config folder
    // gone.
    c->SharedOptionsPath.clear();
    c->LoadOptions();
    EXPECT_TRUE(c->SharedOptionsPath.empty());
}

TEST_F(OptionsTest, NothingIsWrittenOverAFileThatWasNotRead)
{
    const QByteArray intact = OptionsFile(Named("Intact")).Data;
    WriteFile(User + UserOptionsName, intact);
    // An explicit save from this context must fail rather than replace a file it never read.
    auto c = Fresh();   // this copy never read the user's file
    c->SaveOptions();
    EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + User + UserOptionsName));
    EXPECT_EQ(ReadFile(User + UserOptionsName), intact);
    // The failed save recorded no path in the registry.
    EXPECT_FALSE(UserValue(UserPathValue));
}

TEST_F(OptionsTest, AnUnreadableFileIsNotWrittenByAnAutomaticSave)
{
    const QByteArray whole = OptionsFile(Named("Half")).Data;
    // Dropping the last 20 bytes makes the file unreadable, which the ASSERT below confirms before
    // anything depends on it.
    const QByteArray damaged = whole.left(whole.size() - 20);
    WriteFile(User + UserOptionsName, damaged);
    auto c = Load();
    ASSERT_TRUE(c->UserOptionsUnreadable);
    Enter(*c, 500, "East Opponent", HeroMachine);
    c->SaveOptions(TOptionsSave::Automatic);
    EXPECT_THAT(Prompts, IsEmpty());
    // The automatic save neither wrote the file nor moved it aside, and it set no saved flag.
    EXPECT_EQ(ReadFile(User + UserOptionsName), damaged);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(User + UserOptionsName + ".bad")));
    EXPECT_FALSE(UserValue(SavedFlagValue));

    // The player's own save keeps it aside and writes the new one; automatic saves follow again.
    c->SaveOptions();
    // The explicit save moves the damaged bytes to the ".bad" name before writing its own file.
    EXPECT_EQ(ReadFile(User + UserOptionsName + ".bad"), damaged);
    Enter(*c, 600, "West Opponent", HeroMachine);
    c->SaveOptions(TOptionsSave::Automatic);
    // After that, an automatic save writes again, so the reloaded hall shows the entry made after
    // the explicit save.
    EXPECT_THAT(Hall(*Load()), ::testing::Contains("600 West Opponent"));
}

TEST_F(OptionsTest, AFailedFlushToDiskIsAFailedSave)
{
    auto c = Load();
    c->PlayerNames[0] = "Kept";
    // A first successful save fixes UserOptionsPath, and the failure prompt names exactly that
    // path.
    c->SaveOptions();
    const std::string path = c->UserOptionsPath;
    const QByteArray before = ReadFile(path);
    const auto registry = UserValue(UserPathValue);

    // The sync switch is set on TSafeFile itself, not on this context, so it is switched off again
    // straight after the one save meant to fail.
    TSafeFile::FailSyncs(true);
    c->PlayerNames[0] = "Lost";
    c->SaveOptions();
    TSafeFile::FailSyncs(false);
    EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + path));
    // Neither the file nor the registry path changed, so a failed flush leaves the earlier save
    // whole.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(UserValue(UserPathValue)->Data, registry->Data);
    // Only the options file remains in the folder: the temporary file of the failed save was
    // removed.
    EXPECT_EQ(QDir(QString::fromStdString(User)).entryList(QDir::Files), QStringList{"TovOpts.tov"});
}

TEST_F(OptionsTest, LeftoversOfKilledSavesGoAtTheNextStart)
{
    WriteFile(User + UserOptionsName, OptionsFile(Named("Mine")).Data);
    SetUserPath(User + UserOptionsName);
    // The registry keeps its key in a file of its own, and its leftovers are named after that
    // file.
    const std::string registry = RegKey::KeyFile(HKey::CurrentUser, OptionsKeyPath);
    // These names have the shape of a killed save's temporary files: the file's own name, ".tmp-"
    // and six characters.
    for (const std::string& path : {User + "TovOpts.tov.tmp-Ab12Cd", registry + ".tmp-x9Y8z7"})
        WriteFile(path, "half a save");
    // A ".backup" file and a temporary file for a different base name must both survive the
    // cleanup.
    for (const std::string& path : {User + "TovOpts.tov.backup", User + "TovOptn.tov.tmp-Ab12Cd"})
        WriteFile(path, "not ours");

    auto c = Load();
    EXPECT_EQ(c->PlayerNames[0], "Mine");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(User + "TovOpts.tov.tmp-Ab12Cd")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(registry + ".tmp-x9Y8z7")));
    // Only temporary files belonging to the options file's own name are removed; everything else
    // stays untouched.
    EXPECT_EQ(ReadFile(User + "TovOpts.tov.backup"), "not ours");
    EXPECT_EQ(ReadFile(User + "TovOptn.tov.tmp-Ab12Cd"), "not ours");
}

TEST_F(OptionsTest, TwoRunningCopiesLoseNoHallOfFameEntry)
{
    WriteFile(User + UserOptionsName, OptionsFile(Named("Ann", {77})).Data);
    SetUserPath(User + UserOptionsName);
    // Both copies load the same file, so each starts with only Ann's 77 entry.
    auto first = Load();
    auto second = Load();

    Enter(*first, 50, "Bea");
    first->SaveOptions();
    Enter(*second, 60, "East Opponent", HeroMachine);
    second->SaveOptions(TOptionsSave::Automatic);
    // The automatic save of the second copy merged the first copy's 50 entry instead of
    // overwriting it, and the second copy now holds the merged hall as well.
    EXPECT_THAT(Hall(*Load()), ElementsAre("77 Ann0", "60 East Opponent", "50 Bea"));
    EXPECT_THAT(Hall(*second), ElementsAre("77 Ann0", "60 East Opponent", "50 Bea"));

    // The same entry made by both is kept once; the first copy learns of the second's.
    Enter(*first, 40, "West Opponent", HeroMachine);
    // The same amount and name entered in both copies.
    Enter(*second, 40, "West Opponent", HeroMachine);
    second->SaveOptions();
    first->SaveOptions();
    // The shared 40 entry appears once, not twice, after both copies saved it.
    EXPECT_THAT(Hall(*Load()), ElementsAre("77 Ann0", "60 East Opponent", "50 Bea", "40 West Opponent"));
    EXPECT_THAT(Hall(*first), ElementsAre("77 Ann0", "60 East Opponent", "50 Bea", "40 West Opponent"));

    // A hall of fame cleared in one copy stays cleared; what the other adds later is kept.
    first->HeroNames.clear();
    first->HeroAmounts.fill(0);
    first->HeroKinds.fill(0);
    first->SaveOptions();
    Enter(*second, 30, "Cy");
    second->SaveOptions();
    // The second copy's merge did not bring back the entries the first copy cleared; only its new
    // 30 entry was added.
    EXPECT_THAT(Hall(*Load()), ElementsAre("30 Cy"));
    first->SaveOptions();
    // Saving the first copy again keeps the second copy's later entry.
    EXPECT_THAT(Hall(*Load()), ElementsAre("30 Cy"));
}

TEST_F(OptionsTest, TwoCopiesStartedWithoutOptionsBothSave)
{
    // No options file exists at start, so both copies begin with defaults.
    auto first = Load();
    auto second = Load();
    Enter(*first, 50, "Ann");
    first->SaveOptions();
    Enter(*second, 60, "East Opponent", HeroMachine);
    second->SaveOptions(TOptionsSave::Automatic);
    EXPECT_THAT(Prompts, IsEmpty());
    // The second copy settled on the same default user path that the first copy's save created.
    EXPECT_EQ(second->UserOptionsPath, User + UserOptionsName);
    EXPECT_THAT(Hall(*Load()), ElementsAre("60 East Opponent", "50 Ann"));
}

// The settings one copy's player saved, as a second copy that started before may not undo them.
struct TPlayerSettings {
    // A snapshot of the six settings that a hall-of-fame save must not undo, compared as one
    // group.
    std::string West, Table, Player, Back;
    std::int32_t Money = 0;
    bool UseTable = false;
};

TPlayerSettings SettingsOf(const TGameContext& c)
{
    TPlayerSettings s;
    s.West = c.PlayerNames[0];
    s.Table = c.TablePicturePath;
    s.Player = c.PlayerPicturePath;
    s.Back = c.CardBackPath;
    s.Money = c.InitialMoney;
    s.UseTable = c.UseTablePicture;
    return s;
}

void ExpectSettings(const TGameContext& c, const TPlayerSettings& s)
{
    // EXPECT, not ASSERT, so one call reports every field that differs.
    EXPECT_EQ(c.PlayerNames[0], s.West);
    EXPECT_EQ(c.InitialMoney, s.Money);
    EXPECT_EQ(c.TablePicturePath, s.Table);
    EXPECT_EQ(c.UseTablePicture, s.UseTable);
    EXPECT_EQ(c.PlayerPicturePath, s.Player);
    EXPECT_EQ(c.CardBackPath, s.Back);
}

TEST_F(OptionsTest, ASaveOfTheHallOfFameKeepsTheSettingsAnotherCopySaved)
{
    // Three starts (file read, no file, unreadable file) times two kinds of save give six cases.
    enum class TStart { Read, None, Unreadable };
    const QByteArray whole = OptionsFile(Named("Ann", {77})).Data;
    const std::string path = User + UserOptionsName;
    // What a copy started now reads.
    std::unique_ptr<TGameContext> reader;
    // Keeps the loaded context in reader, so a check made after Hall(Read()) sees that same
    // context.
    const auto Read = [&]() -> TGameContext& {
        reader = Load();
        return *reader;
    };
    for (const TStart start : {TStart::Read, TStart::None, TStart::Unreadable}) {
        for (const TOptionsSave by : {TOptionsSave::Automatic, TOptionsSave::HallOfFameByPlayer}) {
            SCOPED_TRACE(testing::Message()
                         << "start " << static_cast<int>(start) << ", save " << static_cast<int>(by));
            // Each case starts with empty user and Config folders, so nothing carries over from
            // the case before.
            QDir(QString::fromStdString(Root + "user")).removeRecursively();
            QDir(QString::fromStdString(Config)).removeRecursively();
            if (start == TStart::Read)
                WriteFile(path, whole);
            if (start == TStart::Unreadable)
                WriteFile(path, whole.left(60));
            auto a = Load();
            auto b = Load();

            // A's player saves new options; then B enters two heroes, saving each by itself.
            for (const char* name : {"table.png", "player.png", "back.png"})
                WriteFile(Root + "pictures/" + name, "x");
            a->PlayerNames[0] = "Changed West";
            a->InitialMoney = 500;
            a->TablePicturePath = Root + "pictures/table.png";
            a->UseTablePicture = true;
            a->PlayerPicturePath = Root + "pictures/player.png";
            a->CardBackPath = Root + "pictures/back.png";
            a->SaveOptions();
            const TPlayerSettings saved = SettingsOf(*a);
            // Taken before B saves, so it holds what B read at start.
            const TPlayerSettings own = SettingsOf(*b);
            for (const int amount : {60, 55}) {
                Enter(*b, amount, "East Opponent", HeroMachine);
                // Two hero entries, with B saving after each, in the save kind under test.
                b->SaveOptions(by);
            }
            EXPECT_THAT(Prompts, IsEmpty());
            ExpectSettings(Read(), saved);
            ExpectSettings(*b, own);   // B goes on with what it read at start

            // A's own save keeps B's heroes; so does B's player's, which changed no setting: B
            // takes A's settings over.
            Enter(*a, 40, "Bea");
            a->SaveOptions();
            std::vector<std::string> expected{"60 East Opponent", "55 East Opponent", "40 Bea"};
            // Only a start from a readable file carries Ann's 77 entry into the merged hall.
            if (start == TStart::Read)
                expected.insert(expected.begin(), "77 Ann0");
            EXPECT_THAT(Hall(Read()), testing::ElementsAreArray(expected));
            ExpectSettings(*reader, saved);
            b->SaveOptions();
            EXPECT_THAT(Hall(Read()), testing::ElementsAreArray(expected));
            ExpectSettings(*reader, saved);
            // B's explicit save changed no setting, so afterwards B holds the settings that A
            // saved.
            ExpectSettings(*b, saved);
            EXPECT_THAT(Prompts, IsEmpty());
        }
    }
}

TEST_F(OptionsTest, APlayersSaveWritesTheSettingsItChangedAndKeepsTheOthers)
{
    enum class TStart { Read, None };
    for (const TStart start : {TStart::Read, TStart::None}) {
        SCOPED_TRACE(start == TStart::Read ? "a file read at start" : "no file at start");
        QDir(QString::fromStdString(Root + "user")).removeRecursively();
        QDir(QString::fromStdString(Config)).removeRecursively();
        if (start == TStart::Read)
            WriteFile(User + UserOptionsName, OptionsFile(Named("Ann")).Data);
        const std::string west = start == TStart::Read ? "Ann" : "West Opponent";
        auto a = Load();
        auto b = Load();
        auto c = Load();

        // Each copy changes one different setting before it saves.
        b->PlayerNames[0] = "Bee";
        b->SaveOptions();
        a->Speed = 3;
        a->SaveOptions();
        auto read = Load();
        EXPECT_EQ(read->PlayerNames[0], "Bee");
        EXPECT_EQ(read->Speed, 3);
        // A holds what the file holds.
        EXPECT_EQ(a->PlayerNames[0], "Bee");
        EXPECT_EQ(a->Speed, 3);

        // C read the West name at start and changes only the money.
        EXPECT_EQ(c->PlayerNames[0], west);
        c->InitialMoney = 75;
        // C saves only the money it changed; the name and speed that others saved stay in the
        // file.
        c->SaveOptions();
        read = Load();
        EXPECT_EQ(read->PlayerNames[0], "Bee");
        EXPECT_EQ(read->Speed, 3);
        EXPECT_EQ(read->InitialMoney, 75);
        // C's save also brings the speed that A saved into C.
        EXPECT_EQ(c->Speed, 3);

        // Both change the same setting: the later save wins, the other settings stay.
        a->PlayerNames[0] = "Aye";
        a->SaveOptions();
        b->PlayerNames[0] = "Bea";
        // B saves last, so its name wins, while the speed and the money are kept.
        b->SaveOptions();
        read = Load();
        EXPECT_EQ(read->PlayerNames[0], "Bea");
        EXPECT_EQ(read->Speed, 3);
        EXPECT_EQ(read->InitialMoney, 75);
        EXPECT_THAT(Prompts, IsEmpty());
    }
}

TEST_F(OptionsTest, ACopyAloneWritesWhatItHoldsWhateverTheSave)
{
    // Values the reading corrects (an old tag, a speed out of range, seat letters that do not
    // go together, a picture that is gone) and a setting that a failed save left unsaved are
    // written as this copy holds them, by every kind of save.
    TOptValues odd = Named("Odd", {90, 20});
    // An odd file: an old tag, no kinds, a speed out of range, clashing seat letters and a missing
    // picture, all of which the reading corrects.
    odd.Tag = "TovakVer01.00";
    odd.WithKinds = false;
    odd.Speed = 9;
    odd.Letters = {'Q', 'Q', 'Q'};
    odd.Theme = Root + "gone/Seasons.jpg";
    // Two files times three save kinds give six cases, each starting from a freshly written file.
    const std::vector<QByteArray> files{OptionsFile(Named("Plain", {77})).Data, OptionsFile(odd).Data};
    const std::string path = User + UserOptionsName;
    for (std::size_t f = 0; f < files.size(); ++f) {
        for (const TOptionsSave by :
             {TOptionsSave::ByPlayer, TOptionsSave::HallOfFameByPlayer, TOptionsSave::Automatic}) {
            SCOPED_TRACE(testing::Message() << "file " << f << ", save " << static_cast<int>(by));
            WriteFile(path, files[f]);
            auto c = Load();
            // A save made while syncs fail leaves the new name unsaved in this copy.
            TSafeFile::FailSyncs(true);
            c->PlayerNames[0] = "Unsaved";
            c->SaveOptions();
            TSafeFile::FailSyncs(false);
            // Cleared because the failed save above put up its prompt.
            Prompts.clear();
            for (const int amount : {300, 200}) {
                Enter(*c, amount, "East Opponent", HeroMachine);
                c->SaveOptions(by);
                // The copy's own field writer fills an in-memory buffer, and the file on disk must
                // match those bytes exactly after every save.
                QByteArray held;
                QBuffer buffer(&held);
                buffer.open(QIODevice::WriteOnly);
                ASSERT_TRUE(c->WriteOptionFields(buffer));
                EXPECT_EQ(ReadFile(path), held);
            }
            EXPECT_THAT(Prompts, IsEmpty());
        }
    }
}

TEST_F(OptionsTest, ASaveWaitsForTheSaveOfAnotherCopy)
{
    auto c = Load();
    c->SaveOptions();
    const std::string path = c->UserOptionsPath;
    const QByteArray before = ReadFile(path);
    // Another copy is saving: it holds the lock beside the file until this save has come back to
    // the lock after finding it held (its second open of the lock file), and looks meanwhile.
    TFileLock other(path + ".lock");
    // A zero wait must succeed here, because nothing else holds the lock yet.
    ASSERT_TRUE(other.Acquire(std::chrono::milliseconds(0)));
    // Counts opens of the lock file, so the second open shows this save came back to the lock
    // after finding it held.
    TFileOpens opens(path + ".lock");
    // Set once the save returns, so a save that never waits still lets the helper thread stop
    // waiting.
    std::atomic<bool> saved = false;
    bool cameBack = false;
    QByteArray during;
    std::thread release([&] {
        cameBack = opens.WaitFor(2, [&saved] { return saved.load(); });
        // Read while the other copy still holds the lock; it must still match the file before this
        // save.
        during = ReadFile(path);
        // The release lets the waiting save go on, so the save below can finish.
        other.Release();
    });
    c->PlayerNames[0] = "After";
    c->SaveOptions();
    saved = true;
    release.join();
    EXPECT_TRUE(cameBack) << "the save did not wait for the lock";
    EXPECT_EQ(during, before) << "written while the other copy held the lock";
    EXPECT_THAT(Prompts, IsEmpty());
    EXPECT_EQ(Load()->PlayerNames[0], "After");
}

TEST_F(OptionsTest, AMergedHallOfFameKeepsTheTenBest)
{
    // Ten entries from 100 down to 10 fill the hall.
    WriteFile(User + UserOptionsName,
              OptionsFile(Named("P", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10})).Data);
    SetUserPath(User + UserOptionsName);
    auto first = Load();
    auto second = Load();
    Enter(*first, 200, "Top");
    first->SaveOptions();
    Enter(*second, 150, "Next");
    second->SaveOptions();
    // With 200 and 150 merged in, the ten best remain, and the 20 and 10 entries drop out.
    EXPECT_THAT(Hall(*Load()),
                ElementsAre("200 Top", "150 Next", "100 P0", "90 P1", "80 P2", "70 P3", "60 P4", "50 P5",
                            "40 P6", "30 P7"));
}

TEST_F(OptionsTest, AnOversizedOptionsFileIsRefusedUnread)
{
    const QByteArray whole = OptionsFile(Named("Big")).Data;
    // A file exactly at the limit is read; one byte more is refused.
    for (const std::int64_t size : {MaxOptionsFileSize, MaxOptionsFileSize + 1}) {
        SCOPED_TRACE(size);
        QByteArray padded = whole;
        // Padding of size minus the file's length makes the total exactly size; the trailing 'x'
        // bytes do not stop a file at the limit from being read.
        padded.append(QByteArray(size - whole.size(), 'x'));
        WriteFile(User + UserOptionsName, padded);
        auto c = Load();
        const bool refused = size > MaxOptionsFileSize;
        EXPECT_EQ(c->UserOptionsUnreadable, refused);
        // A refused file is not read at all, so the default West name stays.
        EXPECT_EQ(c->PlayerNames[0], refused ? "West Opponent" : "Big");
    }
}

TEST_F(OptionsTest, ALockFileThatIsNoPlainFileFailsTheSaveAtOnce)
{
    // A FIFO or a link to a device in the lock's place would hold every save for ever.
    auto c = Load();
    c->SaveOptions();
    const std::string path = c->UserOptionsPath;
    const QByteArray before = ReadFile(path);
    int n = 0;
    for (const auto& kind : TestSupport::SpecialKinds()) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(kind.Name) + (linked ? " behind a link" : ""));
            // After each case the lock path is removed with unlink or rmdir, whichever applies, so
            // the next kind starts clean.
            const std::string lock = path + ".lock";
            const std::string node = Root + "node" + std::to_string(++n);
            // Without a link the special node sits at the lock path itself; with one, the node
            // lives elsewhere and the lock path links to it.
            if (!TestSupport::MakeSpecial(kind.Kind, linked ? node : lock))
                continue;
            if (linked) {
                ASSERT_EQ(::symlink(node.c_str(), lock.c_str()), 0);
            }
            const char kindBefore = KindAt(linked ? node : lock);
            Prompts.clear();
            c->PlayerNames[0] = "Not saved";
            c->SaveOptions();
            // The save fails at once with the prompt instead of waiting on the node.
            EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + path));
            EXPECT_EQ(ReadFile(path), before);
            EXPECT_EQ(KindAt(linked ? node : lock), kindBefore);
            // The lock path is still a link when it was one; otherwise it is the same kind of node
            // as before.
            EXPECT_EQ(KindAt(lock), linked ? 'l' : kindBefore);
            ::unlink(lock.c_str());
            ::rmdir(lock.c_str());
        }
    }
}

TEST_F(OptionsTest, ALockLeftByACrashCostsNoSave)
{
    // Left empty by a copy that crashed while saving: the computer's entry at the next hand's
    // end is written at once, and the lock goes with the save.
    auto c = Load();
    c->SaveOptions();
    const std::string lock = c->UserOptionsPath + ".lock";
    // An empty lock file lies beside the options file, as a crashed save would leave one.
    WriteFile(lock, "");
    Enter(*c, 500, "East Opponent", HeroMachine);
    c->SaveOptions(TOptionsSave::Automatic);
    EXPECT_THAT(Prompts, IsEmpty());
    EXPECT_THAT(Hall(*Load()), ElementsAre("500 East Opponent"));
    // The lock is gone after the save, so KindAt finds nothing there.
    EXPECT_EQ(KindAt(lock), 0);
}

TEST_F(OptionsTest, WhereTheFileSystemKeepsNoLocksSavesStillWorkAndLeaveNothing)
{
    // The fixture makes file locks fail, as on a file system that keeps none.
    FailFileLocks(true);
    auto c = Load();
    for (const char* name : {"First", "Second"}) {
        c->PlayerNames[0] = name;
        c->SaveOptions();
    }
    EXPECT_THAT(Prompts, IsEmpty());
    EXPECT_EQ(Load()->PlayerNames[0], "Second");
    // System entries are listed too, so neither a lock file nor a temporary file was left behind.
    EXPECT_EQ(
        QDir(QString::fromStdString(User)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"TovOpts.tov"});
}

TEST_F(OptionsTest, AnOversizedFileIsKeptAsideByItsNewNameNotCopied)
{
    // Sparse: far beyond the limit in size, next to nothing on disk, and so it must stay.
    const std::string path = User + UserOptionsName;
    WriteFile(path, OptionsFile(Named("Huge")).Data);
    // 256 MiB is 268435456 bytes; growing the file this way adds a hole that takes almost no disk
    // blocks.
    constexpr qint64 size = 256LL * 1024 * 1024;
    ASSERT_TRUE(QFile::resize(QString::fromStdString(path), size));
    struct stat original {};
    ASSERT_EQ(::stat(path.c_str(), &original), 0);
    // The ".bad" name is already taken, so this file must go to the next one.
    WriteFile(path + BadOptionsSuffix, "an earlier one");

    auto c = Load();
    ASSERT_TRUE(c->UserOptionsUnreadable);
    c->SaveOptions();
    EXPECT_THAT(Prompts, IsEmpty());
    // The earlier kept file is untouched.
    EXPECT_EQ(ReadFile(path + BadOptionsSuffix), "an earlier one");
    struct stat aside {};
    ASSERT_EQ(::stat((path + BadOptionsSuffix + ".1").c_str(), &aside), 0);
    // Same inode, size and block count: the file was renamed aside, not copied.
    EXPECT_EQ(aside.st_ino, original.st_ino);
    EXPECT_EQ(aside.st_size, size);
    EXPECT_EQ(aside.st_blocks, original.st_blocks);
    EXPECT_EQ(Load()->PlayerNames[0], "West Opponent");
    // The new file replaced the oversized one and reads normally.
    EXPECT_FALSE(Load()->UserOptionsUnreadable);
}

TEST_F(OptionsTest, AFileKeptAsideGoesBackWhenTheNewOneCannotTakeItsPlace)
{
    const std::string path = User + UserOptionsName;
    // Only the first 40 bytes are kept, which makes the file unreadable.
    const QByteArray damaged = OptionsFile(Named("Half")).Data.left(40);
    WriteFile(path, damaged);
    auto c = Load();
    TSafeFile::FailSyncs(true);
    c->SaveOptions();
    TSafeFile::FailSyncs(false);
    EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + path));
    // The failed save put the damaged file back under its own name, and no ".bad" remains.
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_EQ(KindAt(path + BadOptionsSuffix), 0);

    // A ".bad" that is no file of ours is left alone: the file is kept under the next name.
    ASSERT_TRUE(TestSupport::MakeSpecial(TestSupport::TSpecial::Fifo, path + BadOptionsSuffix));
    Prompts.clear();
    c->SaveOptions();
    EXPECT_THAT(Prompts, IsEmpty());
    // KindAt shows 'p' for the FIFO, so it was left in place.
    EXPECT_EQ(KindAt(path + BadOptionsSuffix), 'p');
    EXPECT_EQ(ReadFile(path + BadOptionsSuffix + ".1"), damaged);
    EXPECT_FALSE(Load()->UserOptionsUnreadable);
}

TEST_F(OptionsTest, UnreadableFilesInTurnAreAllKept)
{
    const std::string path = User + UserOptionsName;
    const QByteArray whole = OptionsFile(Named("Half")).Data;
    // Three different unreadable files, each loaded and saved in turn.
    const std::vector<QByteArray> damaged{whole.left(40), whole.left(60), "TovakVer"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(path, damaged[i]);
        auto c = Load();
        ASSERT_TRUE(c->UserOptionsUnreadable);
        c->PlayerNames[0] = "Saved " + std::to_string(i);
        c->SaveOptions();
        EXPECT_THAT(Prompts, IsEmpty());
        EXPECT_EQ(Load()->PlayerNames[0], "Saved " + std::to_string(i));
    }
    // Each was kept under the next free name, in the order they were met.
    EXPECT_EQ(ReadFile(path + ".bad"), damaged[0]);
    EXPECT_EQ(ReadFile(path + ".bad.1"), damaged[1]);
    EXPECT_EQ(ReadFile(path + ".bad.2"), damaged[2]);
    EXPECT_EQ(QDir(QString::fromStdString(User)).entryList(QDir::Files),
              (QStringList{"TovOpts.tov", "TovOpts.tov.bad", "TovOpts.tov.bad.1", "TovOpts.tov.bad.2"}));

    // When there is no name left to keep it under, the unreadable file stays and is not replaced.
    for (int n = 3; n < MaxKeptAside; ++n)
        WriteFile(path + ".bad." + std::to_string(n), "kept");
    WriteFile(path, damaged[0]);
    auto c = Load();
    c->SaveOptions();
    // With no free name to keep it under, the explicit save fails rather than write over the
    // unreadable file.
    EXPECT_THAT(Prompts, ElementsAre("Save Options failure! - " + path));
    EXPECT_EQ(ReadFile(path), damaged[0]);
    // The earlier kept files are unchanged.
    EXPECT_EQ(ReadFile(path + ".bad"), damaged[0]);
    EXPECT_EQ(ReadFile(path + ".bad.1"), damaged[1]);
}

// The rename has put the new file in place: a folder that cannot be flushed afterwards leaves a
// save that happened, and the player is not told that it failed.
TEST_F(OptionsTest, AFolderFlushFailingAfterTheRenameIsASave)
{
    const std::string path = User + UserOptionsName;
    // The first 40 bytes make the file unreadable.
    const QByteArray damaged = OptionsFile(Named("Half")).Data.left(40);
    WriteFile(path, damaged);
    auto c = Load();
    ASSERT_TRUE(c->UserOptionsUnreadable);
    // Folder syncs fail from here on, for both saves below.
    TSafeFile::FailFolderSyncs(true);
    c->PlayerNames[0] = "New";
    c->SaveOptions();
    EXPECT_THAT(Prompts, IsEmpty());
    EXPECT_EQ(ReadFile(path + BadOptionsSuffix), damaged);
    const std::optional<RegValue> saved = UserValue(UserPathValue);
    ASSERT_TRUE(saved);
    // The last byte, the terminating zero, is dropped before the stored path is compared.
    EXPECT_EQ(std::string(saved->Data.begin(), saved->Data.end() - 1), path);
    c->PlayerNames[0] = "Newer";
    c->SaveOptions();
    // Switched off only after the second save, so that save ran with folder syncs failing too.
    TSafeFile::FailFolderSyncs(false);
    EXPECT_THAT(Prompts, IsEmpty());
    EXPECT_EQ(Load()->PlayerNames[0], "Newer");
    // Only the options file and one ".bad": the second save did not move its own readable file
    // aside, and no temporary file remains.
    EXPECT_EQ(QDir(QString::fromStdString(User)).entryList(QDir::Files),
              (QStringList{"TovOpts.tov", "TovOpts.tov.bad"}));
}

TEST_F(OptionsTest, ASettingsFileTooLargeToBeOursIsNeitherReadNorWritten)
{
    // The interface block asks for size letter 'g'; comment lines make up the size.
    const std::string file = RegKey::KeyFile(HKey::CurrentUser, OptionsKeyPath);
    QByteArray block = "TovOps=3:%A0%00%00%00Wg";
    block += QByteArray("%00").repeated(22) + "\n";
    for (const std::int64_t size : {RegKey::MaxFileSize, RegKey::MaxFileSize + 1}) {
        SCOPED_TRACE(size);
        // Header, '#' padding and the last newline add up to exactly size bytes: block.size() plus
        // size minus block.size() minus 1, plus 1.
        const QByteArray bytes = block + QByteArray(size - block.size() - 1, '#') + "\n";
        WriteFile(file, bytes);
        auto c = Load();
        const bool ours = size <= RegKey::MaxFileSize;
        // The letter is read only when the file is within the limit.
        EXPECT_EQ(c->RegOptions.SizeLetter == 'g', ours);
        c->SaveOptions();
        // Both the options save and the settings writer run before the file is checked.
        c->WriteRegOptions();
        // Prompts are checked after the context is destroyed, so any message from the writes on
        // the way out is caught as well.
        c.reset();   // the picture settings write theirs on the way out
        EXPECT_THAT(Prompts, IsEmpty());
        if (!ours) {
            // Neither the saves nor the destruction touched an oversized file: its bytes are
            // exactly as written.
            EXPECT_EQ(ReadFile(file), bytes);
        }
    }
}
