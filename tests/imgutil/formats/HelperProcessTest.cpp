// The JPEG 2000 reader with a helper program that misbehaves (support/FakeJpeg2000Helper.cpp):
// whatever the helper does, the read fails cleanly, nothing is taken from what it sent beyond what
// was asked for, and no process is left behind.
#include "imgutil/formats/Jpeg2000Reader.h"
#include "support/ChildrenTime.h"
#include "support/HangLimit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <stop_token>
#include <string>
#include <thread>

namespace {

class HelperProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = TestSupport::NewTempDir().toStdString();
        PidFile = Folder + "/pid";
        // Any file: the fake helper does not look at it.
        std::ofstream(Folder + "/picture.jp2") << "not a picture";
    }

    // A program that starts the fake helper in `mode`, as the reader starts its helper.
    std::string Helper(const std::string& mode)
    {
        const std::string path = Folder + "/helper-" + mode;
        std::ofstream(path) << "#!/bin/sh\nexec '" << TOVAK_FAKE_JPEG2000_HELPER << "' " << mode << " '" << PidFile
                            << "'\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    bool Read(const std::string& helper, const GrlImgUt::TReadStop& stop = {})
    {
        std::FILE* file = std::fopen((Folder + "/picture.jp2").c_str(), "rb");
        EXPECT_NE(file, nullptr);
        const bool read = GrlImgUt::ReadJpeg2000(helper, file, false, Image, 0, 0, stop);
        std::fclose(file);
        return read;
    }

    // The fake helper's process id once it was told to go; 0 before.
    pid_t HelperId() const
    {
        int pid = 0;
        std::ifstream(PidFile) >> pid;
        return pid;
    }

    // Gone and reaped: a process not yet waited for could still be signalled.
    static bool Gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

    std::string Folder;
    std::string PidFile;
    GrlImgUt::TDibImage Image;
};

}

TEST_F(HelperProcess, AHelperThatFailsIsAPictureThatCannotBeRead)
{
    // Samples that claim 16 GB, half a piece then death by a signal, and work without end that only
    // its limit of processor time ends (the shortest, from the little work it counted).
    for (const char* mode : {"garbage", "dies", "spins"}) {
        std::filesystem::remove(PidFile);
        EXPECT_FALSE(Read(Helper(mode))) << mode;
        EXPECT_TRUE(Gone(HelperId())) << mode;
        EXPECT_EQ(Image.Width, 1) << mode;
    }
    EXPECT_FALSE(Read(Folder + "/no-such-helper"));
}

TEST_F(HelperProcess, AStopEndsTheHelperAtOnce)
{
    // The stop is asked once the helper decodes, which it then does without end, having counted
    // work enough for the most time any read gets; it is killed long before that would end it.
    std::stop_source source;
    const double before = TestSupport::ChildrenSeconds();
    std::future<bool> read = std::async(std::launch::async, [&] {
        return Read(Helper("works"), GrlImgUt::TReadStop(source.get_token()));
    });
    const auto hang = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestSupport::HangMs);
    while (HelperId() == 0 && std::chrono::steady_clock::now() < hang)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(HelperId(), 0);
    source.request_stop();
    ASSERT_EQ(read.wait_until(hang), std::future_status::ready);
    EXPECT_FALSE(read.get());
    EXPECT_TRUE(Gone(HelperId()));
    EXPECT_LT(TestSupport::ChildrenSeconds() - before, 7.0);
}
