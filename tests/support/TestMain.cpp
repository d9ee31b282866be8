// The main of the test binaries that show windows: a QApplication in the Fusion style, with the
// widget presenters installed as the program installs them, and a private HOME.
#include "platform/widgets/Presenters.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/tovak-test-XXXXXX");
    if (!home.isValid())
        return 2;
    TestSupport::UsePrivateHome(home);

    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    InstallWidgetPresenters();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
