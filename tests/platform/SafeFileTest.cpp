// The one writer of the program's files: what it refuses, what it keeps when a save fails, links,
// and the leftovers of saves that were killed.
#include "platform/SafeFile.h"

#include "platform/FileLock.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using TestSupport::KindAt;

namespace {

// Each test works in a fresh folder. TearDown clears every failure switch, since the switches
// apply to all TSafeFile objects and would otherwise reach the next test.
class SafeFile : public ::testing::Test {
protected:
    void SetUp() override { Dir = TestSupport::NewTempDir().toStdString() + "/"; }
    void TearDown() override
    {
        // −1 means no limit on written bytes.
        TSafeFile::FailWritesAfter(-1);
        TSafeFile::FailSyncs(false);
        TSafeFile::FailFolderSyncs(false);
        FailFileLocks(false);
    }

    // Put writes directly through QFile, not TSafeFile, to set up the files a test starts from.
    static void Put(const std::string& path, const QByteArray& bytes)
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray Get(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // The && chain calls Commit only after Open and a full write succeeded.
    static bool Save(const std::string& path, const QByteArray& bytes, TReplace replace = TReplace::Allowed)
    {
        TSafeFile file(path, replace);
        // When Open or the write fails, the file object is destroyed without Commit.
        return file.Open() && file.write(bytes) == bytes.size() && file.Commit();
    }
    std::vector<std::string> Entries(const std::string& folder = {}) const
    {
        std::vector<std::string> names;
        // QDir::System also lists fifos, device nodes and broken links, so any leftover of any
        // kind shows up.
        for (const QString& name : QDir(QString::fromStdString(folder.empty() ? Dir : folder))
                                       .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            names.push_back(name.toStdString());
        return names;
    }

    std::string Dir;
};

}

TEST_F(SafeFile, ANewFileAndAReplacedOneAreWhole)
{
    const std::string path = Dir + "opts.tov";
    ASSERT_TRUE(Save(path, "first"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(Save(path, "second, longer"));
    EXPECT_EQ(Get(path), "second, longer");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);   // a replaced file keeps its permissions
    // Only the target is left: no temporary file remains.
    EXPECT_THAT(Entries(), ElementsAre("opts.tov"));
}

TEST_F(SafeFile, WhatIsNoRegularFileIsRefusedAndLeftAlone)
{
    // Each kind is tried directly and through a relative link. A kind that MakeSpecial cannot make
    // here is skipped.
    for (const auto& kind : TestSupport::SpecialKinds()) {
        SCOPED_TRACE(kind.Name);
        const std::string folder = TestSupport::NewTempDir().toStdString() + "/";
        const std::string node = folder + "node";
        if (!TestSupport::MakeSpecial(kind.Kind, node))
            continue;
        const char before = KindAt(node);
        ASSERT_EQ(::symlink("node", (folder + "link").c_str()), 0);
        for (const std::string& path : {node, folder + "link"}) {
            EXPECT_FALSE(SaveTargetOf(path)) << path;
            TSafeFile file(path);
            // Open refuses both, and a Commit that follows a failed Open fails too.
            EXPECT_FALSE(file.Open()) << path;
            EXPECT_FALSE(file.Commit()) << path;
        }
        // The node keeps its kind, and nothing new appears in the folder.
        EXPECT_EQ(KindAt(node), before);
        EXPECT_EQ(KindAt(folder + "link"), 'l');
        EXPECT_THAT(Entries(folder), UnorderedElementsAre("link", "node"));
    }
}

TEST_F(SafeFile, ALinkStaysALinkAndItsTargetGetsTheNewContent)
{
    QDir().mkpath(QString::fromStdString(Dir + "real"));
    QDir().mkpath(QString::fromStdString(Dir + "links"));
    Put(Dir + "real/opts.tov", "old");
    ASSERT_EQ(::symlink("../real/opts.tov", (Dir + "links/opts.tov").c_str()), 0);
    // again.tov points to opts.tov inside links, which points to real/opts.tov: SaveTargetOf
    // follows the whole chain.
    ASSERT_EQ(::symlink("opts.tov", (Dir + "links/again.tov").c_str()), 0);   // a chain of two

    EXPECT_EQ(SaveTargetOf(Dir + "links/again.tov"), Dir + "real/opts.tov");
    ASSERT_TRUE(Save(Dir + "links/again.tov", "new"));
    EXPECT_EQ(KindAt(Dir + "links/opts.tov"), 'l');
    EXPECT_EQ(KindAt(Dir + "links/again.tov"), 'l');
    EXPECT_EQ(Get(Dir + "real/opts.tov"), "new");
    // The temporary file was made beside the real target and is gone after the rename.
    EXPECT_THAT(Entries(Dir + "real"), ElementsAre("opts.tov"));
    EXPECT_THAT(Entries(Dir + "links"), UnorderedElementsAre("again.tov", "opts.tov"));
}

TEST_F(SafeFile, AFailedWriteOrFlushKeepsTheOldFile)
{
    const std::string path = Dir + "game.tkg";
    Put(path, "the old game");
    struct Case {
        const char* what;
        qint64 writeLimit;
        bool syncFails;
    };
    // The cases are: no bytes may be written, only 5 of the 18 bytes may be written, or every
    // write works but the flush fails.
    for (const Case k : {Case{"no room at all", 0, false}, Case{"room for half", 5, false},
                         Case{"the flush to disk fails", -1, true}}) {
        SCOPED_TRACE(k.what);
        TSafeFile::FailWritesAfter(k.writeLimit);
        TSafeFile::FailSyncs(k.syncFails);
        TSafeFile file(path);
        ASSERT_TRUE(file.Open());
        // The write's result is ignored here, because Commit has to find the failure by itself.
        file.write("a new game, longer");
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(Get(path), "the old game");
        EXPECT_THAT(Entries(), ElementsAre("game.tkg"));
    }
}

// Once the new file has its name, the save has happened: a folder that cannot be flushed after
// the rename does not turn it into a failure, which would say the old file is still there.
TEST_F(SafeFile, AFolderFlushFailingAfterTheRenameIsStillASave)
{
    // Both a replace and a TReplace::Never save must succeed while every folder flush fails.
    TSafeFile::FailFolderSyncs(true);
    const std::string path = Dir + "game.tkg";
    Put(path, "the old game");
    EXPECT_TRUE(Save(path, "the new game"));
    EXPECT_EQ(Get(path), "the new game");
    EXPECT_TRUE(Save(Dir + "new.tkg", "a first game", TReplace::Never));
    EXPECT_EQ(Get(Dir + "new.tkg"), "a first game");
    EXPECT_THAT(Entries(), UnorderedElementsAre("game.tkg", "new.tkg"));
}

TEST_F(SafeFile, WritesAtOffsetsReadBackAndFailLikeAnyWrite)
{
    const std::string path = Dir + "p.tif";
    Put(path, "old picture");
    {
        TSafeFile file(path);
        ASSERT_TRUE(file.Open());
        // The writes come out of order, and none of the old content is kept: the result is exactly
        // these 13 bytes.
        ASSERT_TRUE(file.WriteAt(4, "body", 4));
        ASSERT_TRUE(file.WriteAt(0, "head", 4));
        ASSERT_TRUE(file.WriteAt(10, "end", 3));   // past the end: a gap of zeros
        char back[13] = {};
        // ReadAt reads back from the file being written, before Commit.
        EXPECT_EQ(file.ReadAt(0, back, sizeof back), 13);
        EXPECT_EQ(QByteArray(back, 13), QByteArray("headbody\0\0end", 13));
        // Reading at the end gives 0 bytes.
        EXPECT_EQ(file.ReadAt(13, back, 1), 0);
        EXPECT_FALSE(file.WriteAt(-1, "x", 1));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(Get(path), QByteArray("headbody\0\0end", 13));
    // A full disk counts these writes too, and the old file stays.
    TSafeFile::FailWritesAfter(6);
    TSafeFile file(path);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.WriteAt(100, "four", 4));
    // Four more bytes would pass 6, so this write fails, and the one-byte write after it fails
    // too.
    EXPECT_FALSE(file.WriteAt(0, "four", 4));
    EXPECT_FALSE(file.WriteAt(4, "x", 1));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Get(path), QByteArray("headbody\0\0end", 13));
    EXPECT_THAT(Entries(), ElementsAre("p.tif"));
}

TEST_F(SafeFile, ANewFileOnlyReplacesNothing)
{
    const std::string path = Dir + "opts.tov";
    Put(path, "not read by the caller");
    // TReplace::Never refuses an existing file and leaves it unchanged.
    EXPECT_FALSE(Save(path, "new", TReplace::Never));
    EXPECT_EQ(Get(path), "not read by the caller");

    // Something that appears while the file is written is not replaced either.
    const std::string late = Dir + "late.tov";
    TSafeFile file(late, TReplace::Never);
    ASSERT_TRUE(file.Open());
    file.write("mine");
    // The file appears between Open and Commit, so Commit must still refuse it.
    Put(late, "theirs");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Get(late), "theirs");
    EXPECT_THAT(Entries(), UnorderedElementsAre("late.tov", "opts.tov"));
}

TEST_F(SafeFile, ATargetThatTurnsIntoSomethingElseIsNotReplaced)
{
    const std::string path = Dir + "opts.tov";
    TSafeFile file(path);
    ASSERT_TRUE(file.Open());
    file.write("new");
    // After Open, the target is made into a fifo.
    ASSERT_TRUE(TestSupport::MakeSpecial(TestSupport::TSpecial::Fifo, path));
    // Commit refuses to replace what is now no regular file, and the fifo stays.
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(KindAt(path), 'p');
}

TEST_F(SafeFile, LeftoversOfAKilledSaveGoAndNothingElse)
{
    const std::string path = Dir + "TovOpts.tov";
    Put(path, "old");
    // Names that only look alike, and those of other files, are not ours.
    const std::vector<std::string> others{"TovOpts.tov.backup",      "TovOpts.tov.tmp-abc",
                                          "TovOpts.tov.tmp-abcdefg", "TovOpts.tov.tmp-abc.de",
                                          "Other.tov.tmp-abcdef",    "TovOpts.tov.abcdef"};
    for (const std::string& name : others)
        Put(Dir + name, "keep");
    const auto temporaries = [this] {
        std::vector<std::string> found;
        for (const std::string& name : Entries())
            if (name.size() == 22 && name.starts_with("TovOpts.tov.tmp-")
                && std::all_of(name.begin() + 16, name.end(), [](char c) { return std::isalnum(c); }))
                found.push_back(name);
        return found;
    };

    // A save in progress here, and one in another process that is killed half-way.
    TSafeFile running(path);
    ASSERT_TRUE(running.Open());
    ASSERT_EQ(temporaries().size(), 1u);
    const std::string mine = temporaries()[0];
    // The child writes and then calls _exit, which runs no destructors, so its temporary file
    // stays as a leftover of a killed save.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSafeFile file(path);
        if (file.Open())
            file.write("half");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(temporaries().size(), 2u);

    // Only the child's leftover goes, and mine stays because its save still runs.
    RemoveStaleTemporaries(path);
    EXPECT_THAT(temporaries(), ElementsAre(mine));
    for (const std::string& name : others)
        EXPECT_EQ(Get(Dir + name), "keep") << name;
    running.write("new");
    ASSERT_TRUE(running.Commit());
    EXPECT_EQ(Get(path), "new");
    // Left are the look-alike names and the target.
    EXPECT_EQ(Entries().size(), others.size() + 1);

    // The next save removes them as well.
    Put(path + ".tmp-Zz0099", "stale");
    ASSERT_TRUE(Save(path, "newer"));
    // KindAt gives 0 where nothing exists.
    EXPECT_EQ(KindAt(path + ".tmp-Zz0099"), 0);
    EXPECT_EQ(Entries().size(), others.size() + 1);
}

TEST_F(SafeFile, WhereTheFileSystemKeepsNoLocksSavesLeaveNothingBehind)
{
    const std::string path = Dir + "TovOpts.tov";
    // Without file locks, saves still work, and a failed one removes its own temporary file.
    FailFileLocks(true);
    ASSERT_TRUE(Save(path, "first"));
    ASSERT_TRUE(Save(path, "second"));
    TSafeFile::FailSyncs(true);
    EXPECT_FALSE(Save(path, "lost"));
    TSafeFile::FailSyncs(false);
    EXPECT_EQ(Get(path), "second");
    EXPECT_THAT(Entries(), ElementsAre("TovOpts.tov"));

    // Without locks a running save cannot be told from a leftover: none is taken away.
    TSafeFile running(path);
    ASSERT_TRUE(running.Open());
    // Here the cleanup must leave the running save's file, or its Commit below would fail.
    RemoveStaleTemporaries(path);
    running.write("third");
    EXPECT_TRUE(running.Commit());
    EXPECT_EQ(Get(path), "third");
    EXPECT_THAT(Entries(), ElementsAre("TovOpts.tov"));
}

TEST_F(SafeFile, AFileMovedAsideNeverReplacesOneKeptBefore)
{
    const std::string path = Dir + "TovOpts.tov";
    Put(path, "first");
    // MoveAside renames to the path plus the suffix, then tries ".1", ".2" and so on, and returns
    // the name it used.
    EXPECT_EQ(MoveAside(path, ".bad"), path + ".bad");
    Put(path, "second");
    EXPECT_EQ(MoveAside(path, ".bad"), path + ".bad.1");
    // Names taken by anything at all are passed over, and what stands there is left alone.
    ASSERT_TRUE(TestSupport::MakeSpecial(TestSupport::TSpecial::Fifo, path + ".bad.2"));
    ASSERT_EQ(::symlink("nowhere", (path + ".bad.3").c_str()), 0);
    Put(path, "third");
    EXPECT_EQ(MoveAside(path, ".bad"), path + ".bad.4");
    EXPECT_EQ(Get(path + ".bad"), "first");
    EXPECT_EQ(Get(path + ".bad.1"), "second");
    EXPECT_EQ(KindAt(path + ".bad.2"), 'p');
    EXPECT_EQ(KindAt(path + ".bad.3"), 'l');
    EXPECT_EQ(Get(path + ".bad.4"), "third");
    EXPECT_EQ(KindAt(path), 0);
    // A missing file gives an empty result.
    EXPECT_FALSE(MoveAside(path, ".bad"));   // nothing there to move

    // With every name taken the file stays where it is.
    for (int n = 5; n < MaxKeptAside; ++n)
        Put(path + ".bad." + std::to_string(n), "kept");
    Put(path, "fourth");
    EXPECT_FALSE(MoveAside(path, ".bad"));
    EXPECT_EQ(Get(path), "fourth");
    // The MaxKeptAside kept names plus the file itself.
    EXPECT_EQ(Entries().size(), static_cast<std::size_t>(MaxKeptAside) + 1);
}
