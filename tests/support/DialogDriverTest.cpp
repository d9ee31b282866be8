// The dialog watchdog judges each dialog by how long it has been open: a dialog that nobody
// handles is caught once it has been open for the limit, and one shown meanwhile is left alone,
// however long the watchdog itself has been running.
#include "support/DialogDriver.h"

#include <QDialog>
#include <QElapsedTimer>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace DialogDriver;

TEST(DialogWatchdog, CatchesADialogLeftOpenAndLeavesOneJustShown)
{
    constexpr int limitMs = 4000;
    QDialog hanging, recent;
    hanging.setWindowTitle("Hanging");
    recent.setWindowTitle("Recent");
    bool recentOpen = false;
    qint64 caughtAfter = 0;
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        const TWatchdog watchdog(limitMs);
        QElapsedTimer open;
        hanging.show();
        open.start();
        // Half the limit later: when the first is caught, the second has been open about half
        // the limit, and a busy computer only makes that less.
        WaitFor([&] { return open.elapsed() >= limitMs / 2; });
        recent.show();
        WaitFor([&] { return !hanging.isVisible(); });
        caughtAfter = open.elapsed();
        recentOpen = recent.isVisible();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("a dialog was left open: Hanging"));
    EXPECT_GE(caughtAfter, limitMs);
    EXPECT_TRUE(recentOpen);
}
