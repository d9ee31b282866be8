// The dialog watchdog judges each dialog by how long it has been open: a dialog that nobody
// handles is caught once it has been open longer than the limit, and one shown meanwhile is left
// alone, however long the watchdog itself has been running.
#include "support/DialogDriver.h"

#include <QDialog>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace DialogDriver;

TEST(DialogWatchdog, CatchesADialogLeftOpenAndLeavesOneJustShown)
{
    // On a clock that moves only when the test moves it; a check of the watchdog reads it.
    constexpr int limitMs = 4000;
    qint64 now = 0;
    int reads = 0;
    const auto clock = [&] {
        ++reads;
        return now;
    };
    const auto untilChecked = [&] {
        const int before = reads;
        return WaitFor([&] { return reads > before; });
    };
    QDialog hanging, recent;
    hanging.setWindowTitle("Hanging");
    recent.setWindowTitle("Recent");
    bool checked = false, openAtTheLimit = false, caught = false, recentOpen = false;
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        const TWatchdog watchdog(limitMs, clock);
        hanging.show();
        now = limitMs / 2;
        recent.show();
        // Open for the limit itself: not yet caught.
        now = limitMs;
        checked = untilChecked();
        openAtTheLimit = hanging.isVisible();
        // Past it: caught, and the second, open for half the limit, is left alone.
        now = limitMs + 1;
        caught = WaitFor([&] { return !hanging.isVisible(); });
        recentOpen = recent.isVisible();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("a dialog was left open: Hanging"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(openAtTheLimit);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(recentOpen);
}
