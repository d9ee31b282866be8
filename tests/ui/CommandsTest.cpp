// Keys, clicks, the cursor, the menus, the sound switch and the start-up switch.
#include "support/MainWindowFixture.h"

#include "look/GrlPix.h"
#include "look/SysColors.h"
#include "look/UiSizes.h"
#include "support/TestScreens.h"
#include "support/TestSupport.h"
#include "support/UiGlobalsSnapshot.h"
#include "ui/AppMain.h"
#include "ui/WindowHelp.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

namespace {

using Input = MainWindowTest;

// The sound switch shows the picture of the interface size in use, before and after any toggle.
class SoundSwitch : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        saved.Restore();
        SetUiApplicationFont();
        ChReset();
    }

    // The picture the interface size gives the switch in the state asked for.
    QImage ScaledPicture(bool on)
    {
        Context->SoundOn = on;
        Window->ApplyScale(true);
        return Window->Bar.SoundImageButton.Image();
    }

    TUiGlobalsSnapshot saved;
};

TEST_F(SoundSwitch, ThePictureKeepsItsSizeAfterEveryToggle)
{
    // On the ultra-HD screen, where every size fits: Normal, a large size, and the two sizes whose
    // pictures are scaled from the largest.
    QScreen* uhd = TestScreens::Find({3840, 2160});
    ASSERT_NE(uhd, nullptr);
    Window->setScreen(uhd);
    Window->setGeometry(uhd->geometry());
    for (const char letter : {'n', 'j', 'c', 's'}) {
        SCOPED_TRACE(std::string("size ") + letter);
        Context->RegOptions.SizeLetter = letter;
        const QImage off = ScaledPicture(false);
        ASSERT_EQ(UiSizeLetter, letter);
        const QImage on = ScaledPicture(true);
        ASSERT_FALSE(on.isNull());
        ASSERT_FALSE(off.isNull());
        for (int toggle = 0; toggle < 3; ++toggle) {
            Window->Bar.SoundsButton.click();
            EXPECT_EQ(Window->Bar.SoundImageButton.Image(), off);
            Window->Bar.SoundImageButton.click();
            EXPECT_EQ(Window->Bar.SoundImageButton.Image(), on);
        }
    }
}

TEST_F(Input, LettersRunTheirCommandsOnlyWithoutModifiers)
{
    struct Case {
        Qt::KeyboardModifiers Modifiers;
        bool Starts;
    };
    const Case cases[] = {{Qt::NoModifier, true},     {Qt::KeypadModifier, true},
                          {Qt::ShiftModifier, false}, {Qt::ControlModifier, false},
                          {Qt::AltModifier, false},   {Qt::ControlModifier | Qt::ShiftModifier, false}};
    for (const Case& c : cases) {
        Window->Engine.reset();
        EXPECT_EQ(Window->Key(Qt::Key_N, c.Modifiers), c.Starts) << c.Modifiers;
        EXPECT_EQ(Window->Engine != nullptr, c.Starts) << c.Modifiers;
    }
    EXPECT_FALSE(Window->Key(Qt::Key_Q, Qt::NoModifier));
    EXPECT_FALSE(Window->Key(Qt::Key_Minus, Qt::NoModifier));
    // T opens the Themes dialog (closed again at once); Options has no dialog yet: the key is
    // taken and changes nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_TRUE(Window->Key(Qt::Key_T, Qt::NoModifier));
    EXPECT_TRUE(Context->InputEnabled);
}

TEST_F(Input, MAndWSwitchTheScreenModeAndXCloses)
{
    Window->show();
    EXPECT_TRUE(Window->Menu == nullptr || Window->Menu->isHidden());   // full screen: no menu bar
    EXPECT_TRUE(Window->Key(Qt::Key_M, Qt::NoModifier));
    EXPECT_TRUE(Window->WindowedWithMenu);
    ASSERT_NE(Window->Menu, nullptr);
    EXPECT_FALSE(Window->Menu->isHidden());
    EXPECT_GT(Window->ClientTop(), 0);
    EXPECT_TRUE(Window->Key(Qt::Key_W, Qt::NoModifier));
    EXPECT_FALSE(Window->WindowedWithMenu);
    EXPECT_TRUE(Window->Menu->isHidden());
    EXPECT_EQ(Window->ClientTop(), 0);
    bool closed = false;
    Window->WhenClosed = [&] { closed = true; };
    EXPECT_TRUE(Window->Key(Qt::Key_X, Qt::NoModifier));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Input, NothingWorksWhileInputIsOff)
{
    Context->InputEnabled = false;
    for (int key : {Qt::Key_N, Qt::Key_M, Qt::Key_W, Qt::Key_X, Qt::Key_H})
        EXPECT_FALSE(Window->Key(key, Qt::NoModifier)) << key;
    EXPECT_EQ(Window->Engine, nullptr);
    EXPECT_FALSE(Window->WindowedWithMenu);
    EXPECT_FALSE(Window->WindowHelp->IsOpen());
    MakeBoard(900, 600);
    Window->LeftUp(QPoint(10, 10));
    EXPECT_FALSE(Window->FlipRequest);
    EXPECT_TRUE(Window->CardsFaceUp);
}

TEST_F(Input, HelpOpensTheContentsAndAKeyClosesItUnlessTheWindowIsFramed)
{
    EXPECT_TRUE(Window->Key(Qt::Key_H, Qt::NoModifier));
    ASSERT_TRUE(Window->WindowHelp->IsOpen());
    EXPECT_EQ(Window->WindowHelp->Window->source().fileName(), "contents.html");

    // Full screen: N closes the help window and starts a game.
    EXPECT_TRUE(Window->Key(Qt::Key_N, Qt::NoModifier));
    EXPECT_FALSE(Window->WindowHelp->IsOpen());
    EXPECT_NE(Window->Engine, nullptr);

    // A normal framed window leaves the keys to the help window.
    Window->Help();
    Window->Engine.reset();
    Window->setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(Window->Key(Qt::Key_N, Qt::NoModifier));
    EXPECT_TRUE(Window->WindowHelp->IsOpen());
    EXPECT_EQ(Window->Engine, nullptr);

    // Once the user has closed it, it is forgotten and keys work again.
    Window->WindowHelp->Window->close();
    QApplication::processEvents();
    EXPECT_TRUE(Window->Key(Qt::Key_N, Qt::NoModifier));
    EXPECT_NE(Window->Engine, nullptr);
}

TEST_F(Input, HiddenHelpWindowIsForgotten)
{
    Window->Help();
    ASSERT_TRUE(Window->WindowHelp->IsOpen());
    Window->WindowHelp->Window->hide();
    Window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(Window->Key(Qt::Key_N, Qt::NoModifier));
    EXPECT_FALSE(Window->WindowHelp->IsOpen());
}

TEST_F(Input, CursorShowsWhetherAHandCardCanCapture)
{
    Window->NewGame();
    TGameEngine& e = *Window->Engine;
    TGamePlayer& human = e.Players[SeatHuman];
    // Lay the hand out by hand: card i at (100 i, 500).
    for (int i = 0; i < human.HandCount; ++i) {
        Context->Cards[human.Hand[i]].X = 100 * i;
        Context->Cards[human.Hand[i]].Y = 500;
    }
    Context->Theme->CardWidth = 60;
    Context->Theme->CardHeight = 90;
    const int first = human.Hand[0];
    // Table holds the first card's month, nothing of the second card's.
    e.TableCount = 0;
    const int second = human.Hand[1];
    for (int card = 0; card < CardCount; ++card)
        if (Context->Cards[card].Month == Context->Cards[first].Month && card != first && e.TableCount == 0)
            e.Table[e.TableCount++] = card;
    const QImage capture = GrlPix::Get(1);
    const QImage noCapture = GrlPix::Get(41);
    Window->MouseMove(QPoint(10, 510));
    EXPECT_EQ(Window->Cursor, capture);
    if (Context->Cards[second].Month != Context->Cards[first].Month) {
        Window->MouseMove(QPoint(110, 510));
        EXPECT_EQ(Window->Cursor, noCapture);
    }
    Window->MouseMove(QPoint(10, 10));
    EXPECT_EQ(Window->Cursor, QImage(":/pix/Arrow.png"));

    // At the larger sizes the cursors grow with the interface.
    Window->CursorWidth = Window->CursorHeight = 48;
    Window->MouseMove(QPoint(10, 510));
    EXPECT_EQ(Window->Cursor.size(), QSize(48, 48));
    EXPECT_EQ(Window->cursor().hotSpot(), QPoint(23, 23));   // 15 x 1.5 + 0.5
    Window->MouseMove(QPoint(10, 10));
    EXPECT_EQ(Window->Cursor.size(), QSize(48, 48));
}

TEST_F(Input, MenusHoldTheCommandsInOrder)
{
    const auto texts = [](const QMenu& menu) {
        std::vector<std::string> out;
        for (const QAction* a : menu.actions())
            out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return out;
    };
    QMenu context;
    Window->ContextMenu(context);
    EXPECT_EQ(texts(context),
              (std::vector<std::string>{"New Game  [N]", "Load Game...", "Save Game...", "-",
                                        "Themes...  [T]", "Options...  [O]", "-", "Quit  [X]", "-",
                                        "Tovak Help  [H]", "-", "About Tovak"}));
    Window->EnsureMenu();
    const QList<QAction*> top = Window->Menu->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "Game");
    EXPECT_EQ(top[1]->text(), "Help");
    EXPECT_EQ(texts(*top[1]->menu()), (std::vector<std::string>{"Tovak Help  [H]", "-", "About Tovak"}));

    // The Game menu's first item starts a game.
    top[0]->menu()->actions()[0]->trigger();
    EXPECT_NE(Window->Engine, nullptr);
}

TEST_F(Input, BarButtonsReachTheCommands)
{
    Window->Bar.NewButton.click();
    EXPECT_NE(Window->Engine, nullptr);
    Window->show();
    Window->Bar.MenuButton.click();
    EXPECT_TRUE(Window->WindowedWithMenu);
    Window->Bar.SoundsButton.click();
    EXPECT_FALSE(Context->SoundOn);
    Window->Bar.SoundImageButton.click();
    EXPECT_TRUE(Context->SoundOn);
    Window->Bar.HelpButton.click();
    EXPECT_TRUE(Window->WindowHelp->IsOpen());
}

// Without an audio device the game plays silently and says so once a run, in its message window:
// when a game starts (new or loaded) with sound on, or when sound is switched on in one; never on
// the start screen.
TEST_F(SoundSwitch, WithoutAnAudioDeviceThePlayerIsToldOnceWhenAGameHasSound)
{
    const std::string told = "No Audio Device found!~The Game plays silently";
    const auto toldCount = [&] {
        const std::vector<std::string> texts = Prompts.Texts();
        return std::count(texts.begin(), texts.end(), told);
    };

    // A new game, and a second one.
    Sounds->NoDevice = true;
    Window->Bar.SoundsButton.click();
    Window->Bar.SoundsButton.click();   // on the start screen: nothing yet
    EXPECT_EQ(toldCount(), 0);
    Window->NewGame();
    ASSERT_EQ(Prompts.Texts(), std::vector<std::string>{told});
    EXPECT_FALSE(Prompts.Messages[0].InputEnabledDuring);
    EXPECT_EQ(Prompts.Messages[0].Seconds, 3);
    EXPECT_TRUE(Clock->Running());
    Window->NewGame();
    Window->Bar.SoundsButton.click();
    Window->Bar.SoundsButton.click();
    EXPECT_EQ(toldCount(), 1);
    EXPECT_TRUE(OkPrompts.empty());

    // Sound switched off before the game: told when it is switched on during the game.
    OpenWindow();
    ASSERT_TRUE(UntilStartPicturesTaken());
    Prompts.Messages.clear();
    Sounds->NoDevice = true;
    Window->Bar.SoundsButton.click();
    Window->NewGame();
    EXPECT_EQ(toldCount(), 0);
    Window->Bar.SoundsButton.click();
    EXPECT_EQ(toldCount(), 1);

    // A loaded game is a game too; a load cancelled is not.
    const std::string path = TestSupport::NewTempDir().toStdString() + "/sound.tkg";
    Window->ChooseSavePath = [&](std::string& chosen, const std::string&) {
        chosen = path;
        return true;
    };
    Window->SaveGame();
    OpenWindow();
    ASSERT_TRUE(UntilStartPicturesTaken());
    Prompts.Messages.clear();
    Sounds->NoDevice = true;
    Window->ChooseLoadPath = [](std::string&, const std::string&) { return false; };
    Window->LoadGame();
    EXPECT_EQ(toldCount(), 0);
    Window->ChooseLoadPath = [&](std::string& chosen, const std::string&) {
        chosen = path;
        return true;
    };
    Window->LoadGame();
    EXPECT_EQ(toldCount(), 1);

    // With a device, nothing is said.
    OpenWindow();
    ASSERT_TRUE(UntilStartPicturesTaken());
    Prompts.Messages.clear();
    Window->NewGame();
    Window->Bar.SoundsButton.click();
    Window->Bar.SoundsButton.click();
    EXPECT_EQ(toldCount(), 0);
}

TEST(StartSwitch, OnlyTheCharacterAfterTheFirstSwitchSignCounts)
{
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"-d", true},
        {"/D", true},
        {"-Dxyz", true},
        {"-x", false},
        {"/q -d", false},
        {"game-data", true},
        {"my-games", false},
        {"d", false},
        {"--d", false},
        {std::string(1000, 'a') + "-d", false},
        {std::string(999, 'a') + "-d", true},
    };
    for (const auto& [line, ends] : cases)
        EXPECT_EQ(StartSwitchSet(line), ends) << line.substr(0, 20) << " (" << line.size() << ")";
}

TEST(StartSwitch, TheProgramsOwnPathIsNotScanned)
{
    EXPECT_EQ(ArgumentLine({"/data/dist/tovak"}), "");
    EXPECT_FALSE(StartSwitchSet(ArgumentLine({"./dist/tovak"})));
    EXPECT_FALSE(StartSwitchSet(ArgumentLine({"/x-data/tovak"})));
    EXPECT_EQ(ArgumentLine({"/data/tovak", "-x", "/d"}), "-x /d");
    EXPECT_TRUE(StartSwitchSet(ArgumentLine({"/data/tovak", "-d"})));
    EXPECT_EQ(ArgumentLine({"tovak", QString(1500, 'a')}).size(), 1001u);
    // A sign at position 999 has its letter at 1000, which the line keeps.
    EXPECT_TRUE(StartSwitchSet(ArgumentLine({"tovak", QString(998, 'a'), "-d"})));
    EXPECT_FALSE(StartSwitchSet(ArgumentLine({"tovak", QString(999, 'a'), "-d"})));
}

}
