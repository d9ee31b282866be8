/*
 * Saves the interface globals before each kit test and restores them afterwards. It resets the
 * standard colour table on both sides and clears any cursor override a test left behind. It also
 * sets scale and font size, and renders widgets over magenta for pixel checks.
 */
#include "KitFixture.h"

#include "kit/KpCursor.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

void KitTest::SetUp()
{
    saved = TUiGlobalsSnapshot{};
    ChReset();
}

void KitTest::TearDown()
{
    saved.Restore();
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
