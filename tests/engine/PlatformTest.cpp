#include "platform/Folders.h"
#include "platform/HelpWindow.h"
#include "platform/Random.h"
#include "platform/Sound.h"
#include "engine/GameContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>

TEST(Random, SeededSourceRepeatsAndKeepsToItsBound)
{
    TSeededRandom a(42), b(42);
    std::vector<int> seen(5);
    for (int i = 0; i < 2000; ++i) {
        const int n = a.Next(5);
        EXPECT_EQ(n, b.Next(5));
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        ++seen[n];
    }
    for (int count : seen)
        EXPECT_GT(count, 300);   // roughly uniform
    EXPECT_EQ(a.Next(1), 0);
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(-3), 0);
}

TEST(Sound, MissingSoundsAreSilentAndEveryPresentOneLoads)
{
    TSoundBank bank({"NOSUCHSOUND"});
    EXPECT_FALSE(bank.Has("NOSUCHSOUND"));
    EXPECT_FALSE(bank.Play("NOSUCHSOUND"));
    EXPECT_FALSE(bank.Play("CARDDOWN"));   // not among the bank's names

    TSoundBank all(WaveNames);
    for (const std::string& name : WaveNames) {
        const bool present = QFile::exists(QString::fromStdString(SoundResourcePath(name)));
        EXPECT_EQ(all.Has(name), present) << name;
        if (present) {
            all.Play(name);   // without an audio device this stays silent
            all.Play(name);
        }
    }
}

TEST(HelpWindow, PagesComeOnlyFromTheEmbeddedHelp)
{
    EXPECT_EQ(HelpPageFor(""), "contents.html");
    EXPECT_EQ(HelpPageFor("contents.html"), "contents.html");
    EXPECT_EQ(HelpPageFor("Tovak.chm::/html/"), "contents.html");
    EXPECT_EQ(HelpPageFor("../../../etc/passwd"), "contents.html");
    EXPECT_EQ(HelpPageFor("NoSuchPage.htm"), "contents.html");
    for (const char* topic : {"TovGoS.htm", "TovHiH.htm", "TovOpt.htm", "TovThm.htm"}) {
        const bool present = QFile::exists(QString(":/help/") + topic);
        EXPECT_EQ(HelpPageFor(topic), present ? topic : "contents.html");
        EXPECT_EQ(HelpPageFor(std::string("C:\\Tovak.chm::/html/") + topic), present ? topic : "contents.html");
    }

    QPointer<QTextBrowser> window;
    EXPECT_FALSE(IsHelpWindowOpen(window));
    ShowHelpPage(window, "");
    EXPECT_TRUE(IsHelpWindowOpen(window));
    // The user's close box deletes the window, which clears the pointer.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(IsHelpWindowOpen(window));

    ShowHelpPage(window, "");
    CloseHelpWindow(window);
    EXPECT_FALSE(IsHelpWindowOpen(window));
    CloseHelpWindow(window);   // closing twice is harmless
}

TEST(Folders, AnswerFoldersEndingInASeparator)
{
    EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(WithTrailingSeparator("/a/"), "/a/");
    EXPECT_EQ(WithTrailingSeparator("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(WithTrailingSeparator(""), "");
    EXPECT_EQ(UserDataFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/");
    EXPECT_EQ(PicturesFolder(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString() + "/");
    EXPECT_EQ(CommonDataFolder(), "");   // not installed
}
