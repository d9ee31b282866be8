#include "platform/Sound.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

std::string SoundResourcePath(const std::string& name) { return ":/sounds/" + name + ".wav"; }

TSoundBank::TSoundBank(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const QString path = QString::fromStdString(SoundResourcePath(name));
        if (!QFile::exists(path))
            continue;   // a missing sound simply stays silent
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl("qrc" + path));
        Entries.push_back({name, std::move(effect)});
    }
}

TSoundBank::~TSoundBank() = default;

bool TSoundBank::Has(const std::string& name) const
{
    for (const TEntry& entry : Entries)
        if (entry.Name == name)
            return true;
    return false;
}

bool TSoundBank::Play(const std::string& name)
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
