/*
 * Gives a button a picture chosen for the interface size. SetSizedImage finds the size variant in
 * the image list and, for the c and s sizes, rescales the "G" variant and sharpens it. It then
 * hands the picture to SetImage as it is for mode 'W'. Any other mode goes through SetMonoImage,
 * which recolours every pixel in the button's normal text colour and keeps each pixel's alpha.
 */
#include "kit/KpButton.h"

#include "kit/KpOpt.h"
#include "look/GrlPix.h"
#include "look/UiGlobals.h"

void KpButton::SetMonoImage(const QImage& picture)
{
    // A null picture goes to SetImage unchanged; there are no pixels to recolour.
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
    const int index = GrlPix::FindSized(base, UiSizeLetter);
    // -1 means neither the sized nor the base name is in the list, and the button's picture is
    // left as it was.
    if (index < 0)
        return;

    QImage picture = GrlPix::Get(index);
    if (UiSizeLetter == 'c' || UiSizeLetter == 's') {
        // The "G" pictures are drawn for a vertical scale of 2.375; bring them to this one.
        if (picture.isNull() || picture.width() <= 0)
            return;
        // k is UiScaleY divided by 2.375; at UiScaleY 2.375 the picture keeps its size.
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
