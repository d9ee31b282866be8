// The sound module: plays the program's embedded WAV files with the audio libraries, which only
// this module links. The program loads it after start-up (platform/Sound.cpp).
#include "platform/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <type_traits>

namespace {

// Loads every present sound once, when it is made.
class TEffectPlayer final : public TSoundPlayer {
public:
    explicit TEffectPlayer(const std::vector<std::string>& names)
    {
        // Without an audio device every effect would fail on its own, each saying so on the
        // terminal; none is made, and the program tells the player itself (DeviceMissing).
        if (QMediaDevices::audioOutputs().isEmpty()) {
            NoDevice = true;
            return;
        }
        for (const std::string& name : names) {
            const QString path = QString::fromStdString(SoundResourcePath(name));
            if (!QFile::exists(path))
                continue;   // a missing sound simply stays silent
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl("qrc" + path));
            Entries.push_back({name, std::move(effect)});
        }
    }

    // In Qt 6.4 an effect that goes while its sound is still loading never hands the sound back,
    // and the loader then deadlocks or crashes at the program's exit. So the loading is seen
    // through first, by handing the effects the results queued for them (nothing else of the
    // program runs meanwhile); a quit right after the start must not hang.
    ~TEffectPlayer() override
    {
        const QDeadlineTimer deadline(2000);
        while (StillLoading() && !deadline.hasExpired()) {
            for (TEntry& entry : Entries) {
                QCoreApplication::sendPostedEvents(entry.Effect.get(), QEvent::MetaCall);
                for (QObject* part : entry.Effect->findChildren<QObject*>())
                    QCoreApplication::sendPostedEvents(part, QEvent::MetaCall);
            }
            if (StillLoading())
                QThread::msleep(1);
        }
    }
    TEffectPlayer(const TEffectPlayer&) = delete;
    TEffectPlayer& operator=(const TEffectPlayer&) = delete;

    bool Play(const std::string& name) override
    {
        for (TEntry& entry : Entries) {
            if (entry.Name != name)
                continue;
            if (entry.Effect->status() == QSoundEffect::Error)
                return false;
            if (Playing && Playing != entry.Effect.get())
                Playing->stop();
            Playing = entry.Effect.get();
            Playing->play();
            return true;
        }
        return false;
    }

    bool DeviceMissing() const override { return NoDevice; }

private:
    bool StillLoading() const
    {
        return std::any_of(Entries.begin(), Entries.end(), [](const TEntry& entry) {
            return entry.Effect->status() == QSoundEffect::Loading;
        });
    }

    struct TEntry {
        std::string Name;
        std::unique_ptr<QSoundEffect> Effect;
    };
    std::vector<TEntry> Entries;
    QSoundEffect* Playing = nullptr;   // one of Entries
    bool NoDevice = false;
};

}   // namespace

// Exceptions must not cross into the program: a player that cannot be made is no player.
extern "C" Q_DECL_EXPORT TSoundPlayer* TovakMakeSoundPlayer(const std::vector<std::string>& names)
{
    try {
        return std::make_unique<TEffectPlayer>(names).release();
    } catch (...) {
        return nullptr;
    }
}
static_assert(std::is_same_v<decltype(&TovakMakeSoundPlayer), TSoundPlayerFactory>);
