// The Load Game and Save Game commands, with the main window's part played by recorded callbacks
// and the file dialogs replaced by scripted answers.
#include "support/HangLimit.h"
#include "support/SaveImage.h"

#include "engine/SavedGame.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"
#include "ui/GameFileCommands.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <gmock/gmock.h>

#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The main window's side: what was called, in order, and the timer's state.
struct TWindowRecord {
    // Each hook that stands for a window action appends its name here, so a test can compare the
    // order of the calls with ElementsAre; SetTimerPeriod is not recorded here.
    std::vector<std::string> Calls;
    // Starts true, as for a game whose timer is running; StopTimer clears it and RestartTimer sets
    // it again.
    bool TimerRunning = true;
    // Tests that load from the start screen set this to true; EndStartScreen clears it.
    bool StartScreen = false;
    // The last value given to SetTimerPeriod; with Speed 3, the load test expects 300.
    int Period = 0;
    std::vector<std::string> Dialogs;    // folder each dialog was opened with
    std::optional<std::string> Answer;   // the path chosen; none: cancelled
    std::string Proposed;                // the save dialog's proposed path
    // Copied from context.InputEnabled when a dialog is asked for. It starts true, so a false
    // value shows that input was off while the dialog was open.
    bool InputDuringDialog = true;

    // The callbacks capture this record and the context by reference, so both must outlive any
    // command that uses the hooks.
    TGameFileHooks Hooks(TGameContext& context)
    {
        TGameFileHooks h;
        h.StopTimer = [this] {
            Calls.push_back("stop");
            TimerRunning = false;
        };
        h.RestartTimer = [this] {
            Calls.push_back("restart");
            TimerRunning = true;
        };
        h.SetTimerPeriod = [this](int ms) { Period = ms; };
        h.EndStartScreen = [this] {
            Calls.push_back("end start");
            StartScreen = false;
        };
        h.LayoutBoard = [this] { Calls.push_back("layout"); };
        h.RepaintNow = [this] { Calls.push_back("repaint"); };
        h.FocusWindow = [this] { Calls.push_back("focus"); };
        // A fixed stamp makes the save dialog's proposed name predictable: "Tov" + stamp + ".tkg".
        h.TimeStamp = [] { return std::string("20240203090705"); };
        // Both the load and the save hooks use this chooser. It notes the folder and the proposed
        // path, then either writes Answer into path or, with no Answer, returns false as a
        // cancelled dialog would and leaves path unchanged.
        const auto choose = [this, &context](std::string& path, const std::string& folder) {
            Dialogs.push_back(folder);
            Proposed = path;
            InputDuringDialog = context.InputEnabled;
            if (!Answer)
                return false;
            path = *Answer;
            return true;
        };
        h.ChooseLoadPath = choose;
        h.ChooseSavePath = choose;
        return h;
    }
};

class GameCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash lets file names be appended straight onto Folder.
        Folder = TestSupport::NewTempDir().toStdString() + "/";
        // Prompts are collected here instead of being shown, so tests can check the exact failure
        // text; the previous hook is put back in TearDown.
        OldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
    }
    void TearDown() override
    {
        SetPromptHook(OldHook);
        // Clears any injected write failure even when a test stopped between setting and clearing
        // it.
        TSafeFile::FailWritesAfter(-1);
    }

    void Write(const std::string& path, const QByteArray& bytes)
    {
        QFile f(QString::fromStdString(path));
        // ASSERT_TRUE inside a void helper returns only from Write, not from the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        // The open result is not checked, so a missing file reads as an empty array.
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Saves the source table's game in the folder as `name`; its path.
    std::string SaveGame(const TTestTable& source, const std::string& name)
    {
        const std::string path = Folder + name;
        // The file holds exactly the save image bytes of the source engine and its cards.
        Write(path, TSaveImage::Of(*source.Engine, source.Context->Cards).Bytes());
        return path;
    }
    // Loads the file at `path` into the table, as chosen in the load dialog.
    static void Load(TTestTable& t, std::unique_ptr<TGameEngine>& engine, TWindowRecord& w,
                     const std::string& path)
    {
        w.Answer = path;
        // Setting Answer first makes the scripted chooser pick this path, as a player would in the
        // load dialog.
        LoadGameCommand(*t.Context, engine, nullptr, w.Hooks(*t.Context));
    }

    std::string Folder;
    std::vector<std::string> Prompts;
    TPromptHook OldHook;
};

}

TEST_F(GameCommands, SaveWithoutAGameDoesNothing)
{
    TTestTable t;
    // A null engine stands for having no game.
    std::unique_ptr<TGameEngine> none;
    TWindowRecord w;
    w.Answer = Folder + "x.tkg";
    SaveGameCommand(*t.Context, none, nullptr, w.Hooks(*t.Context));
    // With no game, Save returns before it opens a dialog or calls any hook.
    EXPECT_THAT(w.Dialogs, IsEmpty());
    EXPECT_THAT(w.Calls, IsEmpty());
}

TEST_F(GameCommands, AtFirstBothDialogsOpenInThePlayersDataFolderWhichTheyMake)
{
    TTestTable t;
    PlayIntoAHand(t, 5);
    // The test expects the player's folder to be Tovak under XDG_DATA_HOME, and the asserts below
    // check both folders against it.
    const std::string user = qEnvironmentVariable("XDG_DATA_HOME").toStdString() + "/Tovak/";
    ASSERT_EQ(t.Context->UserFolder, user);
    ASSERT_EQ(t.Context->GameFolder, user);
    // The folder is removed so the test can show that the save command creates it again.
    QDir(QString::fromStdString(user)).removeRecursively();
    TWindowRecord w;
    SaveGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(user)).isDir());
    EXPECT_EQ(w.Proposed, user + "Tov20240203090705.tkg");
    // No Answer is set, so both dialogs cancel; each one still records the folder it opened in.
    LoadGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    EXPECT_THAT(w.Dialogs, ElementsAre(user, user));
}

TEST_F(GameCommands, CancellingChangesNothing)
{
    TTestTable t;
    PlayIntoAHand(t, 5);
    // Points the dialogs at the test's temporary folder.
    t.Context->GameFolder = Folder;
    TGameEngine* before = t.Engine.get();
    const auto cards = t.Context->Cards;
    TWindowRecord w;
    SaveGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    LoadGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    EXPECT_THAT(w.Dialogs, ElementsAre(Folder, Folder));
    // The chooser saw input disabled while the dialog was open, and the next check shows it was
    // enabled again afterwards.
    EXPECT_FALSE(w.InputDuringDialog);
    EXPECT_TRUE(t.Context->InputEnabled);
    EXPECT_EQ(t.Engine.get(), before);
    EXPECT_EQ(t.Context->Cards, cards);
    EXPECT_EQ(t.Context->GameFolder, Folder);
    // A cancel leaves only one focus call for each command; the timer is never stopped.
    EXPECT_THAT(w.Calls, ElementsAre("focus", "focus"));
    EXPECT_TRUE(w.TimerRunning);
    EXPECT_THAT(Prompts, IsEmpty());
}

TEST_F(GameCommands, SaveProposesATimeStampedNameAndWritesTheGame)
{
    TTestTable t;
    PlayIntoAHand(t, 9);
    t.Context->GameFolder = Folder;
    TWindowRecord w;
    // A second folder, used to show that GameFolder follows the folder of the chosen file.
    const std::string sub = TestSupport::NewTempDir().toStdString() + "/";
    w.Answer = sub + "mine.tkg";
    SaveGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    EXPECT_EQ(w.Proposed, Folder + "Tov20240203090705.tkg");
    // GameFolder becomes the chosen file's folder, with a trailing slash.
    EXPECT_EQ(t.Context->GameFolder, sub);
    EXPECT_EQ(Read(sub + "mine.tkg"), TSaveImage::Of(*t.Engine, t.Context->Cards).Bytes());
    EXPECT_THAT(Prompts, IsEmpty());
    // The game timer was left alone.
    EXPECT_THAT(w.Calls, ElementsAre("focus"));
}

TEST_F(GameCommands, ASaveThatFailsKeepsTheOldFileAndSaysSo)
{
    TTestTable t;
    PlayIntoAHand(t, 9);
    TWindowRecord w;
    const std::string path = Folder + "old.tkg";
    Write(path, "old game");
    w.Answer = path;
    // Writes fail partway through the save. The old file must still read as before, so the save
    // cannot have written over it in place.
    TSafeFile::FailWritesAfter(700);
    SaveGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    TSafeFile::FailWritesAfter(-1);
    EXPECT_THAT(Prompts, ElementsAre("Game Save failure! - (Choose a different Directory)"));
    EXPECT_EQ(Read(path), "old game");

    // Not a failure: a folder that cannot be flushed once the new game has taken the name.
    Prompts.clear();
    // Only the folder flush fails here. The save still counts as done, with no prompt and the new
    // content in place.
    TSafeFile::FailFolderSyncs(true);
    SaveGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    TSafeFile::FailFolderSyncs(false);
    EXPECT_THAT(Prompts, IsEmpty());
    // The length 14 takes in the literal's terminating zero byte as well as its 13 characters.
    EXPECT_TRUE(Read(path).startsWith(QByteArray("TovakVer01.60", 14)));

    // A folder that cannot hold files.
    Prompts.clear();
    // old.tkg is a plain file, so nothing can be created under it.
    w.Answer = Folder + "old.tkg/inside.tkg";
    SaveGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
    EXPECT_THAT(Prompts, ElementsAre("Game Save failure! - (Choose a different Directory)"));
    // Even though this save failed, GameFolder is still set to the folder of the chosen path.
    EXPECT_EQ(t.Context->GameFolder, Folder + "old.tkg/");

    // A name that leads to a device, itself or through a link, is refused and the device left.
    const std::string node = Folder + "device";
    // Making a character device may not be allowed, so a FIFO is used in its place.
    if (!TestSupport::MakeSpecial(TestSupport::TSpecial::CharDevice, node)) {
        ASSERT_TRUE(TestSupport::MakeSpecial(TestSupport::TSpecial::Fifo, node));
    }
    // The kind is recorded so the test can check that the node is still the same kind after each
    // refused save.
    const char kind = TestSupport::KindAt(node);
    // The link lets the test show that a name leading to the device through a link is refused too.
    ASSERT_EQ(::symlink(node.c_str(), (Folder + "linked.tkg").c_str()), 0);
    for (const std::string& path : {node, Folder + "linked.tkg"}) {
        Prompts.clear();
        w.Answer = path;
        SaveGameCommand(*t.Context, t.Engine, nullptr, w.Hooks(*t.Context));
        EXPECT_THAT(Prompts, ElementsAre("Game Save failure! - (Choose a different Directory)")) << path;
        EXPECT_EQ(TestSupport::KindAt(node), kind);
    }
    // The link is left as a link and is not replaced by a regular file.
    EXPECT_EQ(TestSupport::KindAt(Folder + "linked.tkg"), 'l');
}

TEST_F(GameCommands, ALoadShowsWhoPlaysNextAndGoesOn)
{
    TTestTable source;
    PlayIntoAHand(source, 10);
    // The source is in the middle of a hand, with a seat to move.
    ASSERT_GE(source.Engine->Seat, 0);
    const std::string path = SaveGame(source, "g.tkg");

    TTestTable t;
    t.Context->Speed = 3;
    // A null engine stands for the start screen; a successful load must create the engine.
    std::unique_ptr<TGameEngine> engine;   // the start screen
    TWindowRecord w;
    w.StartScreen = true;
    Load(t, engine, w, path);
    ASSERT_TRUE(engine);
    EXPECT_THAT(Prompts, IsEmpty());
    EXPECT_FALSE(w.StartScreen);
    EXPECT_EQ(w.Period, 300);
    EXPECT_EQ(t.Context->GameFolder, Folder);
    ASSERT_FALSE(t.Prompts.Messages.empty());
    // The first message names the saved game's seat to move and is shown for 2 seconds.
    EXPECT_EQ(t.Prompts.Messages[0].Text, t.Context->PlayerNames[source.Engine->Seat] + "~gets to play next");
    EXPECT_EQ(t.Prompts.Messages[0].Seconds, 2);
    // Expected order: focus, then the timer stopped, the start screen ended, the board laid out
    // and repainted twice, and the timer restarted.
    EXPECT_THAT(w.Calls,
                ElementsAre("focus", "stop", "end start", "layout", "repaint", "repaint", "restart"));
    // One step was made from the saved state.
    source.Engine->Step();
    EXPECT_EQ(engine->Seat, source.Engine->Seat);
    EXPECT_EQ(engine->PlayedCard, source.Engine->PlayedCard);
    EXPECT_EQ(engine->DrawnCard, source.Engine->DrawnCard);
    EXPECT_EQ(t.Context->Cards, source.Context->Cards);
}

TEST_F(GameCommands, AGameSavedBeforeItsFirstStepChoosesTheFirstSeat)
{
    TTestTable source;
    // A scripted random source makes the deal the same on every run.
    source.Random = TScriptedRandom(4);
    source.Engine->NewDeal();
    const std::string path = SaveGame(source, "dealt.tkg");
    // A game saved straight after dealing, before its first step, is expected to be 1750 bytes.
    ASSERT_EQ(Read(path).size(), 1750);

    TTestTable t;
    std::unique_ptr<TGameEngine> engine;
    TWindowRecord w;
    Load(t, engine, w, path);
    ASSERT_TRUE(engine);
    // With no seat chosen yet, the only message comes from the step that picks the first seat;
    // there is no "gets to play next" message.
    ASSERT_EQ(t.Prompts.Messages.size(), 1u);   // only the step's own message
    EXPECT_THAT(t.Prompts.Messages[0].Text, ::testing::EndsWith("~gets to play first"));
    EXPECT_GE(engine->Seat, 0);
}

TEST_F(GameCommands, AHandOverLoadsAsANewDealWithTheFilesMoney)
{
    TTestTable source;
    // The test plays until the hand is over, which the next line asserts.
    PlayIntoAHand(source, 1000);
    ASSERT_TRUE(source.Engine->HandOver);
    source.Engine->Players[0].Money = 12;
    source.Engine->Players[1].Money = 41;
    source.Engine->Players[2].Money = 37;
    const std::string path = SaveGame(source, "over.tkg");

    TTestTable t;
    std::unique_ptr<TGameEngine> engine;
    TWindowRecord w;
    Load(t, engine, w, path);
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->HandOver);
    // A finished hand loads as a new deal: no seat yet, a fresh table and hands, and each player
    // keeps the money from the file.
    EXPECT_EQ(engine->Seat, -1);
    EXPECT_EQ(engine->TableCount, 6);
    EXPECT_EQ(engine->Players[0].Money, 12);
    EXPECT_EQ(engine->Players[1].Money, 41);
    EXPECT_EQ(engine->Players[2].Money, 37);
    for (const TGamePlayer& p : engine->Players)
        EXPECT_EQ(p.HandCount, 7);
    EXPECT_TRUE(EveryCardOnce(*engine));
    EXPECT_TRUE(w.TimerRunning);
}

TEST_F(GameCommands, AGameSavedAfterItsEndShowsWhoIsToMoveAndStepsOnce)
{
    TTestTable source;
    PlayIntoAHand(source, 1000);
    ASSERT_TRUE(source.Engine->HandOver);
    // Marks the finished hand as the end of the game, with seat 0 as the winner.
    source.Engine->GameOver = true;
    source.Engine->WinnerSeat = 0;
    source.Engine->Players[0].Money = 90;
    source.Engine->Players[1].Money = 0;
    source.Engine->Players[2].Money = 0;
    ASSERT_GE(source.Engine->Seat, 0);
    const std::string path = SaveGame(source, "end.tkg");

    TTestTable t;
    std::unique_ptr<TGameEngine> engine;
    TWindowRecord w;
    Load(t, engine, w, path);
    ASSERT_TRUE(engine);
    EXPECT_THAT(Prompts, IsEmpty());
    // Not dealt anew: the message and one step, as for a game in progress.
    ASSERT_FALSE(t.Prompts.Messages.empty());
    EXPECT_EQ(t.Prompts.Messages[0].Text, t.Context->PlayerNames[source.Engine->Seat] + "~gets to play next");
    EXPECT_THAT(w.Calls,
                ElementsAre("focus", "stop", "end start", "layout", "repaint", "repaint", "restart"));
    source.Engine->Step();
    EXPECT_EQ(engine->Seat, source.Engine->Seat);
    EXPECT_EQ(engine->PlayedCard, source.Engine->PlayedCard);
    EXPECT_EQ(engine->DrawnCard, source.Engine->DrawnCard);
    EXPECT_EQ(t.Context->Cards, source.Context->Cards);
    // The game stays over and nobody is paid again.
    EXPECT_TRUE(engine->GameOver);
    EXPECT_TRUE(engine->HandOver);
    EXPECT_EQ(engine->Players[0].Money, 90);
    EXPECT_EQ(engine->Players[1].Money, 0);
    EXPECT_EQ(engine->Players[2].Money, 0);
}

// A file that cannot be loaded leaves the running game, its cards and its timer as they were.
TEST_F(GameCommands, AFailedLoadKeepsThePreviousGame)
{
    TTestTable source;
    PlayIntoAHand(source, 12);
    TSaveImage broken = TSaveImage::Of(*source.Engine, source.Context->Cards);
    // Repeating the first table entry puts one card in the file twice.
    broken.Table.push_back(broken.Table[0]);
    const QByteArray good = TSaveImage::Of(*source.Engine, source.Context->Cards).Bytes();
    // The cases are an empty file, files cut short at three points, and a file whose card table
    // holds one card twice.
    const std::vector<std::pair<const char*, QByteArray>> files{
        {"empty", QByteArray()},
        {"17 bytes", good.left(17)},
        {"18 bytes", good.left(18)},
        {"cut in the card table", good.left(38 + 32 * 30)},
        {"cut in the last seat", good.left(good.size() - 2)},
        {"a card twice", broken.Bytes()},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        TTestTable t;
        PlayIntoAHand(t, 7);
        TGameEngine* running = t.Engine.get();
        // A snapshot of the running game, used to check that a failed load changes none of its
        // bytes.
        const TSaveImage before = TSaveImage::Of(*t.Engine, t.Context->Cards);
        const std::string path = Folder + "bad.tkg";
        Write(path, bytes);
        Prompts.clear();
        TWindowRecord w;
        Load(t, t.Engine, w, path);
        EXPECT_THAT(Prompts, ElementsAre("Game Load failure!"));
        EXPECT_EQ(t.Engine.get(), running);
        EXPECT_EQ(TSaveImage::Of(*t.Engine, t.Context->Cards).Bytes(), before.Bytes());
        // On a failed load the timer is never stopped, so only the focus call appears.
        EXPECT_THAT(w.Calls, ElementsAre("focus"));
        EXPECT_TRUE(w.TimerRunning);
        EXPECT_TRUE(t.Context->InputEnabled);
    }

    // On the start screen: still no game, and the start screen goes on.
    TTestTable t;
    std::unique_ptr<TGameEngine> none;
    TWindowRecord w;
    w.StartScreen = true;
    // Nothing was written at this path, so the load fails while on the start screen.
    w.Answer = Folder + "missing.tkg";
    LoadGameCommand(*t.Context, none, nullptr, w.Hooks(*t.Context));
    EXPECT_FALSE(none);
    EXPECT_TRUE(w.StartScreen);
    EXPECT_TRUE(w.TimerRunning);
}

namespace {

// Works the first visible file dialog from a short repeating timer: notes its title and proposed
// name, types a name and accepts.
void AnswerFileDialog(const QString& name, QString& title, QString& proposed)
{
    // The timer has no parent and deletes itself with deleteLater once it finds a dialog or gives
    // up; it checks every 5 ms.
    auto* timer = new QTimer;
    // Shared so that the copy held by the lambda keeps the clock alive as long as the timer runs.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    // title and proposed are captured by reference, so the caller's strings must live until the
    // dialog has been answered.
    QObject::connect(timer, &QTimer::timeout, [timer, clock, name, &title, &proposed] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d || !d->isVisible())
                continue;
            // Stopped first so that a later tick cannot act on the same dialog again.
            timer->stop();
            timer->deleteLater();
            title = d->windowTitle();
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            // ASSERT_NE here returns only from the lambda, and the dialog is then left unanswered.
            ASSERT_NE(edit, nullptr);
            proposed = edit->text();
            edit->setText(name);
            // Queued, so accept runs after this slot returns, inside the dialog's own event loop.
            QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
            return;
        }
        // With no dialog found within HangMs, polling stops and a failure is recorded.
        if (clock->elapsed() > TestSupport::HangMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no file dialog was shown";
        }
    });
    timer->start();
}

}

TEST_F(GameCommands, TheRealFileDialogsSaveAndLoad)
{
    TTestTable t;
    PlayIntoAHand(t, 10);
    t.Context->GameFolder = Folder;
    TWindowRecord w;
    TGameFileHooks hooks = w.Hooks(*t.Context);
    // With the choosers cleared, the commands open real QFileDialogs.
    hooks.ChooseLoadPath = nullptr;
    hooks.ChooseSavePath = nullptr;

    QString title, proposed;
    // Armed before the command because the command's dialog runs its own event loop, which is
    // where the timer fires. Typing "kept" leads to kept.tkg being read back below.
    AnswerFileDialog("kept", title, proposed);
    SaveGameCommand(*t.Context, t.Engine, nullptr, hooks);
    EXPECT_EQ(title, "Save Tovak Game File");
    // The name edit holds only the file name, not the folder.
    EXPECT_EQ(proposed, "Tov20240203090705.tkg");
    const QByteArray saved = Read(Folder + "kept.tkg");
    EXPECT_EQ(saved, TSaveImage::Of(*t.Engine, t.Context->Cards).Bytes());

    TTestTable u;
    u.Context->GameFolder = Folder;
    std::unique_ptr<TGameEngine> engine;
    AnswerFileDialog("kept.tkg", title, proposed);
    // This load goes through the same hooks, whose recorded calls go to w, while engine starts
    // null as on the start screen.
    LoadGameCommand(*u.Context, engine, nullptr, hooks);
    EXPECT_EQ(title, "Load Tovak Saved Game");
    ASSERT_TRUE(engine);
    EXPECT_THAT(Prompts, IsEmpty());
}

