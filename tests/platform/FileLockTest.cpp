// The lock that the options saves of running copies take in turn: what it refuses, what a crashed
// holder leaves behind, and waiting for a live one.
#include "platform/FileLock.h"

#include "support/FileOpens.h"
#include "support/HangLimit.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using TestSupport::KindAt;

namespace {

class FileLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = TestSupport::NewTempDir().toStdString() + "/";
        Path = Dir + "TovOpts.tov.lock";
    }
    void TearDown() override { FailFileLocks(false); }

    static void Put(const std::string& path, const QByteArray& bytes)
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    std::string Dir, Path;
};

}

TEST_F(FileLock, WhatIsNoPlainFileIsRefusedAtOnceAndLeftAlone)
{
    Put(Dir + "real", "someone's file");
    int n = 0;
    for (const auto& kind : TestSupport::SpecialKinds()) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(kind.Name) + (linked ? " behind a link" : ""));
            const std::string node = Dir + "node" + std::to_string(++n);
            if (!TestSupport::MakeSpecial(kind.Kind, linked ? node : Path))
                continue;
            if (linked) {
                ASSERT_EQ(::symlink(node.c_str(), Path.c_str()), 0);
            }
            const char before = KindAt(linked ? node : Path);
            TFileLock lock(Path);
            // A FIFO that were opened for waiting would never answer: no watchdog is needed.
            EXPECT_FALSE(lock.Acquire(0ms));
            lock.Release();
            EXPECT_EQ(KindAt(linked ? node : Path), before);
            EXPECT_EQ(KindAt(Path), linked ? 'l' : before);
            ::unlink(Path.c_str());
            ::rmdir(Path.c_str());
        }
    }
    // A link to a plain file is no lock file of ours either.
    ASSERT_EQ(::symlink((Dir + "real").c_str(), Path.c_str()), 0);
    TFileLock lock(Path);
    EXPECT_FALSE(lock.Acquire(0ms));
    lock.Release();
    EXPECT_EQ(KindAt(Path), 'l');
}

TEST_F(FileLock, ALockFileLeftByAHolderThatIsGoneCostsNothing)
{
    // Left by a crash: empty, or with what another locking scheme writes into it, or still made
    // by a process that was killed while holding it.
    Put(Dir + "empty", "");
    Put(Dir + "written", "4242\ntovak\nhost\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TFileLock held(Dir + "killed");
        (void)held.Acquire(0ms);
        ::_exit(0);   // no release: the lock file stays
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(KindAt(Dir + "killed"), '-');

    for (const char* name : {"empty", "written", "killed"}) {
        SCOPED_TRACE(name);
        TFileLock lock(Dir + name);
        EXPECT_TRUE(lock.Acquire(0ms));
        lock.Release();
        EXPECT_EQ(KindAt(Dir + name), 0);
    }
}

TEST_F(FileLock, OneHolderAtATime)
{
    TFileLock first(Path), second(Path);
    ASSERT_TRUE(first.Acquire(0ms));
    EXPECT_FALSE(second.Acquire(30ms));
    first.Release();
    EXPECT_EQ(KindAt(Path), 0);
    EXPECT_TRUE(second.Acquire(0ms));
    EXPECT_FALSE(first.Acquire(0ms));

    // A waiter gets the lock when the holder lets go, on a lock file of its own: the holder's
    // went with it. The holder lets go once the waiter has come back to the lock after finding
    // it held, its second open of the file.
    TFileOpens opens(Path);
    std::atomic<bool> returned = false;
    bool cameBack = false;
    std::thread release([&] {
        cameBack = opens.WaitFor(2, [&returned] { return returned.load(); });
        second.Release();
    });
    const bool got = first.Acquire(std::chrono::milliseconds(TestSupport::HangMs));
    returned = true;
    release.join();
    EXPECT_TRUE(cameBack) << "the waiter did not wait";
    EXPECT_TRUE(got);
    TFileLock third(Path);
    EXPECT_FALSE(third.Acquire(0ms));
}

TEST_F(FileLock, WhereTheFileSystemKeepsNoLocksTheLockIsGranted)
{
    FailFileLocks(true);
    TFileLock first(Path), second(Path);
    EXPECT_TRUE(first.Acquire(0ms));
    EXPECT_TRUE(second.Acquire(0ms));
    first.Release();
    second.Release();
    EXPECT_EQ(KindAt(Path), 0);
}
