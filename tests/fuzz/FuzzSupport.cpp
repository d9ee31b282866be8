/*
 * Builds, on the first call only, the one headless application and game context that the fuzz
 * targets share. Function-local statics run in order, so the platform variable and the registry
 * roots are set before the application exists, and the context is made after it, with its folders
 * inside the same temporary directory.
 */
#include "FuzzSupport.h"

#include "engine/GameContext.h"
#include "platform/Registry.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

TGameContext& FuzzContext()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir folder;
    static const bool ready = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        RegKey::SetRootFolder(HKey::CurrentUser, folder.path().toStdString() + "/config");
        RegKey::SetRootFolder(HKey::LocalMachine, folder.path().toStdString() + "/machine");
        return true;
    }();
    (void)ready;
    static QGuiApplication app(argc, argv);
    static const std::unique_ptr<TGameContext> context = [] {
        auto c = std::make_unique<TGameContext>(nullptr);
        // Saves (none are expected) would stay inside the private folder.
        c->CommonFolder = folder.path().toStdString() + "/common/";
        c->UserFolder = folder.path().toStdString() + "/user/";
        return c;
    }();
    return *context;
}
