#include "ui/GameFileCommands.h"

#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "engine/SavedGame.h"
#include "imgutil/dialogs/FileDialogs.h"
#include "look/UiGlobals.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

const char* const LoadFailure = "Game Load failure!";
const char* const SaveFailure = "Game Save failure! - (Choose a different Directory)";

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

std::string TimeStampOf(const TGameFileHooks& hooks)
{
    if (hooks.TimeStamp)
        return hooks.TimeStamp();
    return TGameContext::MakeTimeStamp();
}

// The folder a dialog opens in. The player's data folder is made the first time a dialog opens
// there, so that the dialog shows it rather than some other folder.
std::string DialogFolder(const TGameContext& context)
{
    if (!context.GameFolder.empty() && context.GameFolder == context.UserFolder)
        QDir().mkpath(QString::fromStdString(context.GameFolder));
    return context.GameFolder;
}

bool ChooseLoad(TGameContext& context, QWidget* owner, const TGameFileHooks& hooks, std::string& path,
                const std::string& folder)
{
    if (hooks.ChooseLoadPath)
        return hooks.ChooseLoadPath(path, folder);
    GrlImgUt::TOpFileDlg dialog(owner, context.ImgSettings.get());
    return dialog.Execute(path, "Load Tovak Saved Game", folder, "Tovak Saved Games [.tkg]", "*.tkg", false);
}

bool ChooseSave(TGameContext& context, QWidget* owner, const TGameFileHooks& hooks, std::string& path,
                const std::string& folder)
{
    if (hooks.ChooseSavePath)
        return hooks.ChooseSavePath(path, folder);
    GrlImgUt::TSvFileDlg dialog(owner, context.ImgSettings.get());
    return dialog.Execute(path, "Save Tovak Game File", folder, "Tovak Game File [.tkg]", "*.tkg", "tkg");
}

}

void SaveGameCommand(TGameContext& context, const std::unique_ptr<TGameEngine>& engine, QWidget* owner,
                     const TGameFileHooks& hooks)
{
    if (!engine)
        return;
    const std::string folder = DialogFolder(context);
    std::string path = DefaultGameFileName(folder, TimeStampOf(hooks));

    // The game timer runs on; its ticks do nothing while input is off.
    context.InputEnabled = false;
    const bool chosen = ChooseSave(context, owner, hooks, path, folder);
    Call(hooks.FocusWindow);
    context.InputEnabled = true;
    if (!chosen)
        return;

    context.GameFolder = FolderOfPath(path);
    const std::unique_ptr<TSafeFile> file = context.CreateGameFile(path);
    if (!file || !engine->WriteGame(*file) || !file->Commit())
        PromptOK(SaveFailure);
}

void LoadGameCommand(TGameContext& context, std::unique_ptr<TGameEngine>& engine, QWidget* owner,
                     const TGameFileHooks& hooks)
{
    context.InputEnabled = false;
    std::string path;
    const std::string folder = DialogFolder(context);
    const bool chosen = ChooseLoad(context, owner, hooks, path, folder);
    Call(hooks.FocusWindow);
    context.InputEnabled = true;
    if (!chosen)
        return;

    context.GameFolder = FolderOfPath(path);

    // The whole file goes into a new engine and a copy of the card table first; the running
    // game is replaced only by a game that can be played.
    std::array<TCardInfo, CardCount> cards = context.Cards;
    auto loaded = std::make_unique<TGameEngine>(&context);
    bool ok = false;
    if (const std::unique_ptr<QFile> file = context.OpenGameFile(path))
        ok = loaded->ReadGame(*file, cards);
    if (!ok) {
        PromptOK(LoadFailure);
        return;
    }

    Call(hooks.StopTimer);
    Call(hooks.EndStartScreen);
    context.SelectBoardFont(UiFontHeight, context.InkColor, false, true, context.PanelColor);
    engine = std::move(loaded);
    context.Cards = cards;
    engine->GoStopPending = false;

    Call(hooks.LayoutBoard);
    engine->Redraw(true);
    Call(hooks.RepaintNow);
    if (hooks.SetTimerPeriod)
        hooks.SetTimerPeriod(GamePeriodFor(context.Speed));

    // A game saved after its end is not dealt anew; like a game in progress it shows who is to
    // move and takes one step. Its last hand was settled before it was saved: the game loop
    // neither steps nor settles a finished game again.
    if (engine->HandOver && !engine->GameOver) {
        engine->NewDeal();
    } else {
        if (engine->Seat >= 0)
            engine->ShowMessage(context.PlayerNames[engine->Seat] + "~gets to play next", 2);
        engine->Step();
    }
    Call(hooks.RepaintNow);
    Call(hooks.RestartTimer);
}
