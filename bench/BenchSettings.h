#pragma once
// The picture benchmarks' image settings. Their options live in a throw-away folder that goes with
// them, so that a run neither reads nor changes the player's; the benchmark may put its own files
// there too.
#include "imgutil/ImgSettings.h"

#include <QTemporaryDir>
#include <memory>
#include <string>

class TBenchSettings {
public:
    TBenchSettings();

    // False when the folder could not be made; then there are no settings.
    bool Valid() const { return Image != nullptr; }
    // The folder, ending in '/'.
    std::string Folder() const { return Work.path().toStdString() + "/"; }
    GrlImgUt::TImgSettings& Settings() { return *Image; }

private:
    QTemporaryDir Work;
    std::unique_ptr<GrlImgUt::TImgSettings> Image;   // after Work: it goes first
};
