#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::string WithTrailingSeparator(const std::string& path)
{
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + "/";
}

std::string ProgramFolder()
{
    return WithTrailingSeparator(QCoreApplication::applicationDirPath().toStdString());
}

std::string CommonDataFolder()
{
    const QDir share(QCoreApplication::applicationDirPath() + "/../share");
    if (!QFileInfo(share.filePath("Tovak")).isDir())
        return {};
    return WithTrailingSeparator(share.canonicalPath().toStdString());
}

std::string UserDataFolder()
{
    return WithTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString());
}

std::string PicturesFolder()
{
    return WithTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString());
}
