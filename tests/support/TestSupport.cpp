#include "TestSupport.h"

#include <QDir>
#include <atomic>
#include <cstdlib>

namespace TestSupport {

QString HomeDir() { return QString::fromLocal8Bit(std::getenv("HOME")); }

QString NewTempDir()
{
    static std::atomic<int> counter{0};
    QString path = HomeDir() + "/tmp" + QString::number(++counter);
    QDir().mkpath(path);
    return path;
}

}
