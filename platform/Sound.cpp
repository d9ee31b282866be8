#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>

// TOVAK_SOUND_MODULE_FILE and TOVAK_SOUND_MODULE_DIR come from the build (platform/CMakeLists.txt).

std::vector<std::string> SoundModuleFolders()
{
    return {QCoreApplication::applicationDirPath().toStdString(), TOVAK_SOUND_MODULE_DIR};
}

namespace {

// The module's player from the first folder that holds a module with the factory; null when none
// does. The module is never unloaded: the player's code and the audio libraries' threads live in
// it until the program ends.
std::unique_ptr<TSoundPlayer> LoadModulePlayer(const std::vector<std::string>& folders,
                                               const std::vector<std::string>& names)
{
    for (const std::string& folder : folders) {
        const QString dir = QString::fromStdString(folder);
        // Only an absolute path keeps the system's library search (and the current folder) out.
        if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
            continue;
        const QString path = QDir(dir).absoluteFilePath(TOVAK_SOUND_MODULE_FILE);
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (!module.load())
            continue;
        const auto make = reinterpret_cast<TSoundPlayerFactory>(module.resolve(SoundFactorySymbol));
        if (!make)
            continue;
        return std::unique_ptr<TSoundPlayer>(make(names));
    }
    return nullptr;
}

}   // namespace

TSoundBank::TSoundBank(const std::vector<std::string>& names)
    : TSoundBank(names, SoundModuleFolders())
{
}

TSoundBank::TSoundBank(const std::vector<std::string>& names, std::vector<std::string> moduleFolders)
    : Names(names)
    , ModuleFolders(std::move(moduleFolders))
{
}

TSoundBank::~TSoundBank() = default;

bool TSoundBank::Has(const std::string& name) const
{
    return std::find(Names.begin(), Names.end(), name) != Names.end()
        && QFile::exists(QString::fromStdString(SoundResourcePath(name)));
}

void TSoundBank::Preload()
{
    if (LoadTried)
        return;
    LoadTried = true;
    Player = LoadModulePlayer(ModuleFolders, Names);
}

bool TSoundBank::DeviceMissing() const { return Player && Player->DeviceMissing(); }

bool TSoundBank::Play(const std::string& name)
{
    if (!Has(name))
        return false;   // a missing sound simply stays silent
    Preload();
    return Player ? Player->Play(name) : false;
}
