// Load Game and Save Game through the main window, with the file dialogs replaced by answers.
#include "support/MainWindowFixture.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <optional>

namespace {

class GameFiles : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Folder = TestSupport::NewTempDir().toStdString() + "/";
    }

    // The dialogs of the current window answer `path`, or cancel when there is none.
    void Answer(std::optional<std::string> path)
    {
        const auto choose = [this, path](std::string& chosen, const std::string&) {
            ++Dialogs;
            if (!path)
                return false;
            chosen = *path;
            return true;
        };
        Window->ChooseLoadPath = choose;
        Window->ChooseSavePath = choose;
    }

    // A new game played into the hand (the human has played a card, every seat has moved) up
    // to the human's turn; the timer then stops.
    void PlayToTheHumansSecondTurn()
    {
        Window->NewGame();
        for (int guard = 0; guard < 200; ++guard) {
            if (Clock->Running()) {
                Clock->Fire();
                continue;
            }
            const TGamePlayer& human = Window->Engine->Players[SeatHuman];
            if (human.HandCount < HandLimit)
                break;
            const TCardInfo& card = Context->Cards[human.Hand[0]];
            Window->LeftUp(QPoint(card.X + 1, card.Y + 1));
        }
        ASSERT_FALSE(Clock->Running());
        ASSERT_EQ(Window->Engine->Seat, SeatHuman);
        ASSERT_EQ(Window->Engine->PlayedCard, NotYet);
    }

    void Save(const std::string& path)
    {
        Answer(path);
        Window->SaveGame();
    }
    void Load(const std::string& path)
    {
        Answer(path);
        Window->LoadGame();
    }

    static QByteArray Bytes(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The game as a saved file: every field the file holds, the card table included.
    QByteArray Saved()
    {
        const std::string path = Folder + "check" + std::to_string(++Checks) + ".tkg";
        Save(path);
        return Bytes(path);
    }

    std::string Folder;
    int Dialogs = 0;
    int Checks = 0;
};

TEST_F(GameFiles, AGameSavedMidHandLoadsBackIntoTheStartScreenAndOverAnotherGame)
{
    ShowAt(800, 600);
    OkPrompts.clear();   // this test binary has no card theme
    PlayToTheHumansSecondTurn();
    const std::string path = Folder + "mid.tkg";
    Save(path);
    EXPECT_TRUE(OkPrompts.empty());
    EXPECT_EQ(Context->GameFolder, Folder);
    const QByteArray saved = Bytes(path);
    ASSERT_GT(saved.size(), 1750);
    EXPECT_FALSE(Clock->Running()) << "saving leaves the timer alone";

    // Restart: a new window on its start screen loads it.
    OpenWindow();
    ASSERT_TRUE(UntilStartPicturesTaken());
    ShowAt(800, 600);
    OkPrompts.clear();
    ASSERT_TRUE(Window->StartScreen);
    Context->Speed = 9;   // a damaged speed counts as the fastest
    Prompts.Messages.clear();
    Load(path);
    ASSERT_TRUE(Window->Engine);
    EXPECT_FALSE(Window->StartScreen);
    EXPECT_EQ(Prompts.Texts(), std::vector<std::string>{"Me~gets to play next"});
    EXPECT_TRUE(Clock->Running());
    EXPECT_EQ(Clock->Period, 150);
    EXPECT_TRUE(Saved() == saved) << "the loaded game differs from the saved one";
    EXPECT_TRUE(EveryCardOnce(*Window->Engine));

    // Over a game in progress: the running game goes, the saved one comes back whole.
    Window->NewGame();
    Clock->Fire();
    Clock->Fire();
    Context->Speed = 0;
    Load(path);
    EXPECT_TRUE(Clock->Running());
    EXPECT_EQ(Clock->Period, 750);
    EXPECT_TRUE(Saved() == saved) << "the loaded game differs from the saved one";
    EXPECT_TRUE(OkPrompts.empty());

    // The loaded game plays on: the human's click restarts the timer after the load's tick.
    Clock->Fire();
    EXPECT_FALSE(Clock->Running());
    const TGamePlayer& human = Window->Engine->Players[SeatHuman];
    const int hand = human.HandCount;
    const TCardInfo& card = Context->Cards[human.Hand[0]];
    Window->LeftUp(QPoint(card.X + 1, card.Y + 1));
    EXPECT_EQ(human.HandCount, hand - 1);
    EXPECT_TRUE(Clock->Running());
}

TEST_F(GameFiles, AFailedLoadLeavesWhateverRanAndItsTimerAsTheyWere)
{
    // A good file cut off inside the card table, and no file at all.
    Window->NewGame();
    const QByteArray good = Saved();
    ASSERT_FALSE(good.isEmpty());
    const std::string cut = Folder + "cut.tkg";
    {
        QFile f(QString::fromStdString(cut));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(good.left(600));
    }
    const std::string files[] = {cut, Folder + "missing.tkg"};

    for (const bool inGame : {false, true}) {
        OpenWindow();
        ASSERT_TRUE(UntilStartPicturesTaken());
        if (inGame) {
            Window->NewGame();
            Clock->Fire();
        }
        for (const std::string& file : files) {
            SCOPED_TRACE((inGame ? "in a game, " : "on the start screen, ") + file);
            OkPrompts.clear();
            const TGameEngine* engine = Window->Engine.get();
            const QByteArray before = inGame ? Saved() : QByteArray();
            const auto cards = Context->Cards;
            const int timer = Clock->RunningId;
            const int period = Clock->Period;
            const int starts = Clock->Starts;

            Load(file);
            EXPECT_EQ(OkPrompts, std::vector<std::string>{"Game Load failure!"});
            EXPECT_EQ(Window->Engine.get(), engine);
            EXPECT_EQ(Window->StartScreen, !inGame);
            EXPECT_TRUE(Context->Cards == cards);
            EXPECT_NE(timer, 0);
            EXPECT_EQ(Clock->RunningId, timer);
            EXPECT_EQ(Clock->Period, period);
            EXPECT_EQ(Clock->Starts, starts);
            EXPECT_TRUE(Context->InputEnabled);
            if (inGame) {
                EXPECT_TRUE(Saved() == before) << "the running game changed";
            }
        }
    }
}

TEST_F(GameFiles, AFailedSaveSaysSoAndLeavesTheGameRunning)
{
    Window->NewGame();
    const int timer = Clock->RunningId;
    const std::string path = Folder + "no such folder/game.tkg";
    Save(path);
    EXPECT_EQ(OkPrompts, std::vector<std::string>{"Game Save failure! - (Choose a different Directory)"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(Clock->RunningId, timer);
    EXPECT_TRUE(Context->InputEnabled);
}

TEST_F(GameFiles, ButtonsAndMenusReachLoadAndSave)
{
    Answer(std::nullopt);
    Window->SaveGame();
    EXPECT_EQ(Dialogs, 0) << "no game, nothing to save";

    Window->NewGame();
    const auto trigger = [](QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << text.toStdString();
    };
    QMenu gameMenu;
    Window->GameMenu(gameMenu);
    QMenu contextMenu;
    Window->ContextMenu(contextMenu);

    const std::function<void()> ways[] = {
        [&] { Window->Bar.LoadButton.click(); },       [&] { Window->Bar.SaveButton.click(); },
        [&] { trigger(gameMenu, "Load Game..."); },    [&] { trigger(gameMenu, "Save Game..."); },
        [&] { trigger(contextMenu, "Load Game..."); }, [&] { trigger(contextMenu, "Save Game..."); },
    };
    for (const auto& way : ways) {
        const int before = Dialogs;
        way();
        EXPECT_EQ(Dialogs, before + 1);
    }
    EXPECT_TRUE(OkPrompts.empty()) << "cancelled dialogs report nothing";
    EXPECT_TRUE(Clock->Running());
}

}
