// Every test binary runs headless, with HOME and the XDG folders in a temporary folder of its own,
// so that no test touches the real user's files and parallel binaries never share a file.
#include "platform/widgets/Presenters.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/tovak-test-XXXXXX");
    if (!home.isValid())
        return 2;
    const QByteArray base = home.path().toLocal8Bit();
    setenv("HOME", base.constData(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", base.constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    InstallWidgetPresenters();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
