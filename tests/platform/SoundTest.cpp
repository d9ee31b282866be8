// The sound bank: names checked against the resources, and the sound module found, loaded or
// missed without a sound ever blocking the program.
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

namespace {
// The program's sounds.
const std::vector<std::string> GameSounds{"CALLGO",   "CARDDOWN", "COLLTRIP", "COMPWON", "CONGRATS",
                                          "DRUMROLL", "MADETRIP", "PULLPLNS", "WONHAND"};
}

TEST(Sound, HasAnswersFromTheResourcesWithoutLoadingTheModule)
{
    TSoundBank bank({"NOSUCHSOUND"});
    EXPECT_FALSE(bank.Has("NOSUCHSOUND"));
    EXPECT_FALSE(bank.Play("NOSUCHSOUND"));
    EXPECT_FALSE(bank.Play("CARDDOWN"));   // not among the bank's names
    EXPECT_FALSE(bank.Loaded());           // nothing it could play, so nothing loaded

    TSoundBank all(GameSounds);
    for (const std::string& name : GameSounds) {
        const bool present = QFile::exists(QString::fromStdString(SoundResourcePath(name)));
        EXPECT_EQ(all.Has(name), present) << name;
    }
    EXPECT_FALSE(all.Loaded());
}

// Makes a folder current for as long as it lives.
class TCurrentFolder {
public:
    explicit TCurrentFolder(const QString& folder)
        : Previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~TCurrentFolder() { QDir::setCurrent(Previous); }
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
    QFile junk(broken.filePath(built.fileName()));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // A relative folder never counts, not even when it leads to the module.
    const TCurrentFolder atModule(built.path());

    const std::vector<std::vector<std::string>> cases{
        {},
        {empty.path().toStdString()},
        {broken.path().toStdString()},
        {".", "", "tests/.."},
    };
    for (const std::vector<std::string>& folders : cases) {
        TSoundBank bank(GameSounds, folders);
        for (const std::string& name : GameSounds)
            EXPECT_FALSE(bank.Play(name)) << name;
        bank.Preload();
        EXPECT_FALSE(bank.Loaded()) << (folders.empty() ? "no folder" : folders.front());
    }

    // Once it has failed, the bank does not look again on every Play.
    TSoundBank bank(GameSounds, {later.path().toStdString()});
    EXPECT_FALSE(bank.Play("CARDDOWN"));
    ASSERT_TRUE(QFile::copy(built.filePath(), later.filePath(built.fileName())));
    EXPECT_FALSE(bank.Play("CARDDOWN"));
    bank.Preload();
    EXPECT_FALSE(bank.Loaded());
}

TEST(Sound, TheBuildsModuleLoadsAndTakesEveryPresentSound)
{
    TSoundBank bank(GameSounds);
    EXPECT_FALSE(bank.Loaded());
    bank.Preload();
    ASSERT_TRUE(bank.Loaded());
    for (const std::string& name : GameSounds) {
        if (bank.Has(name)) {
            bank.Play(name);   // without an audio device this stays silent
            bank.Play(name);
        }
    }
    EXPECT_FALSE(bank.Play("NOSUCHSOUND"));
}

namespace {
std::vector<std::string> CapturedMessages;
void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    CapturedMessages.push_back(text.toStdString());
}
}

// The bank answers whether the machine has an audio device as the module found it, so that the
// game can tell the player; the module itself writes nothing about it on the terminal.
TEST(Sound, TheBankTellsWhetherThereIsAnAudioDeviceAndPrintsNothing)
{
    // Without the module nothing is known, which is no missing device.
    TSoundBank none(GameSounds, {});
    none.Preload();
    EXPECT_FALSE(none.DeviceMissing());

    CapturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    {
        TSoundBank bank(GameSounds);
        EXPECT_FALSE(bank.DeviceMissing());   // not ready yet
        bank.Preload();
        ASSERT_TRUE(bank.Loaded());
        EXPECT_EQ(bank.DeviceMissing(), QMediaDevices::audioOutputs().isEmpty());
        for (const std::string& name : GameSounds)
            bank.Play(name);
        // The effects load in the background and report when they are ready; what they report
        // comes by the bank's end, which sees every load through before the module goes.
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(std::count(CapturedMessages.begin(), CapturedMessages.end(), "No audio device detected"), 0);
}
