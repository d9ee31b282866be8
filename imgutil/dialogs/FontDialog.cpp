/*
 * Turns the caller's face, point size, weight and italic flag into a QFont and runs the font
 * dialog on it. When the dialog is accepted, the chosen values are written back; the character set
 * is left as it was.
 */
#include "imgutil/dialogs/FontDialog.h"

#include "imgutil/ImgSettings.h"
#include "platform/Dc.h"
#include "platform/Font.h"
#include "platform/FontChooser.h"

#include <QFont>

#include <algorithm>
#include <cstdlib>

namespace GrlImgUt {

bool ChooseFontDlg(QWidget* owner, std::string& face, std::int16_t& points, std::int16_t& weight,
                   std::uint8_t& italic, std::uint8_t& charset, std::uint32_t /*flags*/)
{
    TFont start;
    start.Face = face;
    // The absolute value is used, whatever sign FontHeightForPoints answers.
    start.Height = std::abs(TImgSettings::FontHeightForPoints(points));
    QFont font = ToQFont(start);
    // Clamped to 1–1000, the range QFont weights take.
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(weight, 1, 1000)));
    font.setItalic(italic != 0);
    if (!RunFontDialog(owner, font))
        return false;
    face = font.family().toStdString();
    // Whole points, the fraction dropped (pointSize() would round 10.5 up).
    const int chosen =
        font.pointSizeF() > 0 ? static_cast<int>(font.pointSizeF()) : font.pixelSize() * 72 / Dc::LogPixelsY;
    points = static_cast<std::int16_t>(chosen);
    weight = static_cast<std::int16_t>(font.weight());
    italic = font.italic() ? 1 : 0;
    (void)charset;   // text is Unicode here: the character set stays as it was
    return true;
}

}
