// The theme picture read on a helper thread at start-up: taken when ready, given up when late.
#include "ui/ThemeLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// A read that goes on until it is asked to stop (or, should that never come, for ten seconds).
TThemePicture EndlessRead(std::stop_token stop, std::atomic<bool>& stopped)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, 10s, [] { return false; });
    stopped = stop.stop_requested();
    TThemePicture picture;
    picture.Path = "late.jpg";
    picture.Picture = std::make_unique<GrlImgUt::TDibImage>();
    return picture;
}

TEST(ThemeLoad, APictureReadInTimeIsTakenWhole)
{
    TThemeLoad load([](std::stop_token) {
        TThemePicture picture;
        picture.Path = "theme.jpg";
        picture.Picture = std::make_unique<GrlImgUt::TDibImage>();
        picture.Picture->Create(12, 6, 0, 0);
        picture.Read = true;
        return picture;
    });
    const TThemePicture picture = load.Take(10s);
    EXPECT_TRUE(picture.Read);
    EXPECT_EQ(picture.Path, "theme.jpg");
    ASSERT_TRUE(picture.Picture);
    EXPECT_EQ(picture.Picture->Width, 12);
}

TEST(ThemeLoad, AReadStillGoingAfterThePatienceIsStoppedAndGivenUp)
{
    std::atomic<bool> stopped = false;
    TThemeLoad load([&stopped](std::stop_token stop) { return EndlessRead(stop, stopped); });
    const auto start = std::chrono::steady_clock::now();
    const TThemePicture picture = load.Take(20ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the window waited for the read";
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(picture.Read);
}

TEST(ThemeLoad, ALoadThatGoesStopsItsRead)
{
    std::atomic<bool> stopped = false;
    {
        TThemeLoad load([&stopped](std::stop_token stop) { return EndlessRead(stop, stopped); });
    }
    EXPECT_TRUE(stopped);
}

}
