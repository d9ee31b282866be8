// The main of the test binaries below the windows: a GUI application without widgets, so that
// the code under test runs as it must run without them, and a private HOME.
#include "support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/tovak-test-XXXXXX");
    if (!home.isValid())
        return 2;
    TestSupport::UsePrivateHome(home);

    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
