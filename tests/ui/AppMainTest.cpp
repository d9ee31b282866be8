// The program as a user starts it, and the picture of a game in progress.
#include "support/DialogDriver.h"
#include "support/HangLimit.h"
#include "support/JpegFixture.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "engine/GameEngine.h"
#include "platform/Prompt.h"
#include "platform/Random.h"
#include "platform/widgets/Presenters.h"
#include "support/ScriptedPrompts.h"
#include "ui/AppMain.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Program, SwitchDEndsItAtOnceWithoutAWindow)
{
    for (const char* argument : {"-d", "/D", "-Dxyz"}) {
        QProcess program;
        program.start(TOVAK_PROGRAM, {argument});
        ASSERT_TRUE(program.waitForFinished(TestSupport::HangMs)) << argument;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

TEST(Program, MessageBoxesAreTitledWithTheProgramsName)
{
    NameTheProgram();
    EXPECT_EQ(QApplication::applicationDisplayName(), "Tovak");
    InstallWidgetPresenters();
    SetPromptHook({});
    QString title;
    DialogDriver::WhenShown<QMessageBox>([&title](QMessageBox& box) {
        title = box.windowTitle();
        box.done(1);
    });
    // So that a box of another kind left open cannot hang the test.
    QTimer::singleShot(TestSupport::HangMs, qApp, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    PromptOK("Game Load failure!");
    EXPECT_EQ(title, "Tovak");
}

TEST(Program, StartsAndRunsUntilClosed)
{
    for (const QStringList& arguments : {QStringList{}, QStringList{"-x"}, QStringList{"/q", "-d"}}) {
        // On Qt's minimal platform, which writes every frame the program shows into its working
        // folder: the first one says that the program is up, however long a busy computer takes.
        const QString folder = TestSupport::NewTempDir();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "minimal");
        environment.insert("QT_DEBUG_BACKINGSTORE", "1");
        const auto shown = [&folder] { return QFile::exists(folder + "/output0000.png"); };
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder);
        program.start(TOVAK_PROGRAM, arguments);
        ASSERT_TRUE(program.waitForStarted(TestSupport::HangMs));
        QElapsedTimer waited;
        waited.start();
        while (!shown() && !program.waitForFinished(20) && waited.elapsed() < TestSupport::HangMs) {
        }
        EXPECT_TRUE(shown()) << arguments.join(' ').toStdString() << " ended early";
        program.kill();
        program.waitForFinished(TestSupport::HangMs);
    }
}

using StartUp = MainWindowTest;

// A small progressive picture, as written or with its last scan repeated ten thousand times, as
// crafted files do: each scan is a pass over the whole picture.
std::string ThemePicture(bool endlessScans)
{
    const std::string path = TestSupport::NewTempDir().toStdString() + "/theme.jpg";
    JpegFixture::TPicture picture;
    picture.Width = 96;
    picture.Height = 72;
    picture.Progressive = true;
    EXPECT_TRUE(JpegFixture::Write(path, picture));
    if (!endlessScans)
        return path;
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const qsizetype lastScan = bytes.lastIndexOf("\xFF\xDA");
    const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
    QByteArray crafted = bytes.left(end);
    for (int i = 0; i < 10000; ++i)
        crafted += bytes.mid(lastScan, end - lastScan);
    crafted += "\xFF\xD9";
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(crafted);
    return path;
}

TEST_F(StartUp, AThemePictureThatCannotBeReadGivesTheStandInAndTheWarning)
{
    for (const bool endlessScans : {false, true}) {
        PrivateOptions();
        const std::string path = ThemePicture(endlessScans);
        Context->Theme->PicturePath = path;
        Context->SaveOptions();
        OpenWindow();
        ASSERT_TRUE(UntilStartPicturesTaken());
        const TCardTheme& theme = *Context->Theme;
        EXPECT_EQ(theme.PicturePath, path);
        EXPECT_EQ(Window->ThemeOk, !endlessScans);
        // The picture, or the 600 x 600 stand-in.
        EXPECT_EQ(theme.Picture->Width, endlessScans ? 600 : 96) << endlessScans;
        EXPECT_EQ(theme.CellWidth, theme.Picture->Width / 6);
        OkPrompts.clear();
        ShowAt(640, 480);
        QApplication::processEvents();
        EXPECT_EQ(OkPrompts.size(), endlessScans ? 1u : 0u);
    }
}

// Shows a game after a few turns and keeps its picture in TOVAK_SCREENSHOT_DIR when that is set
// (run under a real X server: QT_QPA_PLATFORM=xcb xvfb-run ...).
TEST(Screenshot, GameInProgressShowsTheBoardAndTheBar)
{
    SetPromptHook([](const std::string&) {});   // this test binary has no theme picture
    auto clock = std::make_unique<TTestClock>();
    TTestClock* ticks = clock.get();
    TTovScr window(std::move(clock));
    TScriptedPrompts prompts;
    prompts.DefaultAnswer = GoStopAnswerGo;
    TSeededRandom random(11);
    window.Context->Prompts = &prompts;
    window.Context->Rng = &random;
    window.Context->HeroAmounts.fill(1000000000);
    window.show();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("TOVAK_SCREENSHOT_DIR");
    const auto shoot = [&](const char* name) {
        QApplication::processEvents();
        window.repaint();
        QImage shot = window.grab().toImage();
        if (QGuiApplication::platformName() == "xcb")
            shot = window.screen()->grabWindow(window.winId()).toImage();
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(name));
        return shot;
    };
    shoot("start.png");

    window.NewGame();
    for (int turn = 0; turn < 40 && !window.Engine->GameOver; ++turn) {
        TGameEngine& e = *window.Engine;
        if (ticks->Fire())
            continue;
        const TCardInfo& card = window.Context->Cards[e.Players[SeatHuman].Hand[0]];
        window.LeftUp(QPoint(card.X + 1, card.Y + 1));
    }
    const QImage shot = shoot("game.png");
    ASSERT_FALSE(shot.isNull());
    // The button bar runs down the right edge in its own colour; the board is left of it.
    const int barX = window.width() - window.Bar.Width / 2;
    EXPECT_EQ(shot.pixelColor(barX, window.height() * 9 / 10), QColor(33, 33, 33));
    EXPECT_FALSE(window.StartScreen);
    SetPromptHook(nullptr);
}

}
