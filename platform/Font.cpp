/*
 * Turns a TFont into a QFont and maps two face names to faces that are installed.
 */
#include "Font.h"

QFont ToQFont(const TFont& font)
{
    QString face = QString::fromStdString(font.Face);
    if (face.compare("Arial", Qt::CaseInsensitive) == 0)
        face = "Liberation Sans";
    else if (face.compare("sans-serif", Qt::CaseInsensitive) == 0)
        face = "DejaVu Sans";
    QFont f(face);
    // A height of 0 or less becomes 1 pixel, because QFont only takes positive pixel sizes.
    f.setPixelSize(font.Height > 0 ? font.Height : 1);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStyleHint(QFont::SansSerif);
    return f;
}
