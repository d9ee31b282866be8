/*
 * Checks the platform layer: the seeded random source, the sound bank, the help window and the
 * folder helpers. Sounds are judged against the embedded resources and the built sound module, so
 * the expectations hold whichever sounds are packaged. The bank answers Has without loading the
 * module and loads it only through Preload or Play. Relative search folders are never used, and a
 * failed load is not retried. Help pages resolve only to embedded topics, and the open window is
 * tracked through a QPointer that clears itself when the window is deleted.
 */
#include "engine/GameContext.h"
#include "platform/Folders.h"
#include "platform/widgets/HelpWindow.h"
#include "platform/Random.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

TEST(Random, SeededSourceRepeatsAndKeepsToItsBound)
{
    // Two sources built with the same seed must give the same value on every call, so each draw
    // from a is matched against b.
    TSeededRandom a(42), b(42);
    std::vector<int> seen(5);
    for (int i = 0; i < 2000; ++i) {
        const int n = a.Next(5);
        EXPECT_EQ(n, b.Next(5));
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        ++seen[n];
    }
    // 2000 draws over 5 values average 400 each, so 300 leaves room for normal spread while still
    // catching a value that is never or rarely drawn.
    for (int count : seen)
        EXPECT_GT(count, 300);   // roughly uniform
    // A bound of 1 allows only 0, and a bound of 0 or a negative bound also gives 0 rather than
    // failing.
    EXPECT_EQ(a.Next(1), 0);
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(-3), 0);
}

TEST(Sound, HasAnswersFromTheResourcesWithoutLoadingTheModule)
{
    TSoundBank bank({"NOSUCHSOUND"});
    EXPECT_FALSE(bank.Has("NOSUCHSOUND"));
    EXPECT_FALSE(bank.Play("NOSUCHSOUND"));
    // The bank only plays the names it was built with, even when the resource exists.
    EXPECT_FALSE(bank.Play("CARDDOWN"));   // not among the bank's names
    EXPECT_FALSE(bank.Loaded());           // nothing it could play, so nothing loaded

    TSoundBank all(WaveNames);
    for (const std::string& name : WaveNames) {
        // Has follows whether the resource exists at SoundResourcePath, so a sound left out of the
        // build is expected to answer false.
        const bool present = QFile::exists(QString::fromStdString(SoundResourcePath(name)));
        EXPECT_EQ(all.Has(name), present) << name;
    }
    EXPECT_FALSE(all.Loaded());
}

// Makes a folder current for as long as it lives.
class TCurrentFolder {
public:
    // Saves the current folder before changing it, so that the destructor can restore it even when
    // an ASSERT returns early.
    explicit TCurrentFolder(const QString& folder)
        : Previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~TCurrentFolder() { QDir::setCurrent(Previous); }
    // A copy would restore the saved folder a second time.
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    QString Previous;
};

TEST(Sound, WithoutAUsableModuleTheBankIsSilentAndTriesOnce)
{
    const QFileInfo built(TOVAK_SOUND_MODULE);
    QTemporaryDir empty, broken, later;
    ASSERT_TRUE(empty.isValid() && broken.isValid() && later.isValid());
    // This folder holds a file with the module's name whose contents cannot load.
    QFile junk(broken.filePath(built.fileName()));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // A relative folder never counts, not even when it leads to the module.
    const TCurrentFolder atModule(built.path());

    // The cases are no folder, a folder without the module, a folder with the junk file, and
    // relative folders; "." would reach the real module here because it is the current folder.
    const std::vector<std::vector<std::string>> cases{
        {},
        {empty.path().toStdString()},
        {broken.path().toStdString()},
        {".", "", "tests/.."},
    };
    for (const std::vector<std::string>& folders : cases) {
        TSoundBank bank(WaveNames, folders);
        for (const std::string& name : WaveNames)
            EXPECT_FALSE(bank.Play(name)) << name;
        bank.Preload();
        EXPECT_FALSE(bank.Loaded()) << (folders.empty() ? "no folder" : folders.front());
    }

    // Once it has failed, the bank does not look again on every Play.
    TSoundBank bank(WaveNames, {later.path().toStdString()});
    EXPECT_FALSE(bank.Play("CARDDOWN"));
    // The real module only appears after the first failed Play, and the later Play and Preload
    // still fail, so the failure is remembered.
    ASSERT_TRUE(QFile::copy(built.filePath(), later.filePath(built.fileName())));
    EXPECT_FALSE(bank.Play("CARDDOWN"));
    bank.Preload();
    EXPECT_FALSE(bank.Loaded());
}

TEST(Sound, TheBuildsModuleLoadsAndTakesEveryPresentSound)
{
    TSoundBank bank(WaveNames);
    EXPECT_FALSE(bank.Loaded());
    bank.Preload();
    ASSERT_TRUE(bank.Loaded());
    for (const std::string& name : WaveNames) {
        if (bank.Has(name)) {
            // Each present sound is played twice; the result is not checked.
            bank.Play(name);   // without an audio device this stays silent
            bank.Play(name);
        }
    }
    EXPECT_FALSE(bank.Play("NOSUCHSOUND"));
}

TEST(HelpWindow, PagesComeOnlyFromTheEmbeddedHelp)
{
    // An empty name, the contents page itself, the help file's root, a path climbing out of the
    // folder and an unknown page all fall back to contents.html.
    EXPECT_EQ(HelpPageFor(""), "contents.html");
    EXPECT_EQ(HelpPageFor("contents.html"), "contents.html");
    EXPECT_EQ(HelpPageFor("Tovak.chm::/html/"), "contents.html");
    EXPECT_EQ(HelpPageFor("../../../etc/passwd"), "contents.html");
    EXPECT_EQ(HelpPageFor("NoSuchPage.htm"), "contents.html");
    for (const char* topic : {"TovGoS.htm", "TovHiH.htm", "TovOpt.htm", "TovThm.htm"}) {
        const bool present = QFile::exists(QString(":/help/") + topic);
        EXPECT_EQ(HelpPageFor(topic), present ? topic : "contents.html");
        // A full path inside the help file resolves to its final topic name, but only when that
        // topic is embedded.
        EXPECT_EQ(HelpPageFor(std::string("C:\\Tovak.chm::/html/") + topic),
                  present ? topic : "contents.html");
    }

    QPointer<QTextBrowser> window;
    EXPECT_FALSE(IsHelpWindowOpen(window));
    ShowHelpPage(window, "");
    EXPECT_TRUE(IsHelpWindowOpen(window));
    // The user's close box deletes the window, which clears the pointer.
    window->close();
    // The deletion is queued as a DeferredDelete event, and flushing it here lets the QPointer go
    // null without an event loop.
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
    // The test run must set XDG_DATA_HOME, which UserDataFolder is expected to follow.
    EXPECT_EQ(UserDataFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/");
    EXPECT_EQ(PicturesFolder(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString() + "/");
    EXPECT_EQ(CommonDataFolder(), "");   // not installed
}
