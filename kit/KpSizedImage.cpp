#include "kit/KpButton.h"

#include "kit/KpOpt.h"
#include "look/GrlPix.h"
#include "look/UiGlobals.h"

namespace {

// The image-list suffix drawn for the current interface size; Normal has none.
const char* SizeSuffix(char size)
{
    switch (size) {
    case 'l':
        return "L";
    case 'j':
        return "J";
    case 'h':
        return "H";
    case 'e':
        return "E";
    case 'c':
    case 'g':
    case 's':
        return "G";
    default:
        return "";
    }
}

}

void KpButton::SetMonoImage(const QImage& picture)
{
    if (picture.isNull()) {
        SetImage(picture);
        return;
    }
    QImage mono = picture.convertToFormat(QImage::Format_ARGB32);
    const COLORREF ink = used.TextColors[KpStateNormal];
    for (int y = 0; y < mono.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(mono.scanLine(y));
        for (int x = 0; x < mono.width(); ++x)
            row[x] = qRgba(GetRValue(ink), GetGValue(ink), GetBValue(ink), qAlpha(row[x]));
    }
    SetImage(mono);
}

void KpButton::SetSizedImage(const std::string& base, char mode)
{
    const std::string suffix = SizeSuffix(UiSizeLetter);
    int index = -1;
    if (!suffix.empty())
        index = GrlPix::Find(base + suffix);
    if (index < 0)
        index = GrlPix::Find(base);
    if (index < 0)
        return;

    QImage picture = GrlPix::Get(index);
    if (UiSizeLetter == 'c' || UiSizeLetter == 's') {
        // The "G" pictures are drawn for a vertical scale of 2.375; bring them to this one.
        if (picture.isNull() || picture.width() <= 0)
            return;
        const float k = UiScaleY * 0.42105263f;
        const int w = KpScale(picture.width(), k);
        const int h = KpScale(picture.height(), k);
        picture = KpOpt::Sharpen(picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 100);
    }
    if (mode == 'W')
        SetImage(picture);
    else
        SetMonoImage(picture);
}
