/*
 * Points the user folders at a temporary home and hands out numbered scratch folders below it.
 */
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>

namespace TestSupport {

void UsePrivateHome(const QTemporaryDir& home)
{
    const QByteArray base = home.path().toLocal8Bit();
    setenv("HOME", base.constData(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", base.constData(), 1);
    // A platform that is already set is left alone.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

QString HomeDir() { return QString::fromLocal8Bit(std::getenv("HOME")); }

QString NewTempDir()
{
    // Atomic so that calls from several threads still get distinct names: tmp1, tmp2, and so on.
    static std::atomic<int> counter{0};
    QString path = HomeDir() + "/tmp" + QString::number(++counter);
    QDir().mkpath(path);
    return path;
}

}
