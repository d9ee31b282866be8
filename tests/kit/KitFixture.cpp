#include "KitFixture.h"

#include "kit/KpCursor.h"
#include "kit/KpSysColors.h"
#include "ui/UiGlobals.h"

void KitTest::SetUp()
{
    font = UiFont;
    fontHeight = UiFontHeight;
    sx = UiScaleX;
    sy = UiScaleY;
    style = UiStyleLetter;
    size = UiSizeLetter;
    alt = UiAltButtonLook;
    ChReset();
}

void KitTest::TearDown()
{
    UiFont = font;
    UiFontHeight = fontHeight;
    UiScaleX = sx;
    UiScaleY = sy;
    UiStyleLetter = style;
    UiSizeLetter = size;
    UiAltButtonLook = alt;
    ChReset();
    KpClearOverrideCursor();
}

void KitTest::SetSize(float x, float y, int h)
{
    UiScaleX = x;
    UiScaleY = y;
    UiFontHeight = h;
    UiFont.Height = h;
}

QImage KitTest::Render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
