/*
 * Builds the program's folders from Qt's application directory and standard locations. Each result
 * passes through WithTrailingSeparator, so every non-empty answer ends in a separator and an empty
 * one stays empty.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::string ProgramFolder()
{
    return WithTrailingSeparator(QCoreApplication::applicationDirPath().toStdString());
}

std::string CommonDataFolder()
{
    const QDir share(QCoreApplication::applicationDirPath() + "/../share");
    // Only share/Tovak is checked for. The answer is share itself, canonicalised: a program in
    // /usr/bin gives /usr/share/.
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
