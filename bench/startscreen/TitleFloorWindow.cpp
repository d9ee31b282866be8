#include "bench/startscreen/TitleFloorWindow.h"

#include "bench/Pairs.h"
#include "platform/widgets/StraightPaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cstdint>
#include <cstring>

namespace {

const char* const TitleText = "Tovak!";
const char* const SubtitleText = "Press New to begin a game";

// The line's ink as the start screen shows it: drawn at the interface's own size and, on a screen
// of a whole pixel ratio, each of its pixels shown as a block of that many device pixels square, as
// the start screen's copy to the window shows its board (without smoothing); at another ratio,
// drawn at the screen's own size.
TFloorInk InkOf(const QRect& rect, const QFont& font, const char* text, qreal ratio)
{
    TFloorInk ink;
    ink.Ratio = ratio;
    const int whole = qRound(ratio);
    ink.Block = whole >= 1 && qFuzzyCompare(ratio, static_cast<qreal>(whole)) ? whole : 1;
    const qreal drawnAt = ratio / ink.Block;
    ink.Area = QRect(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                     qRound(rect.height() * ratio));
    QImage image(QSize(ink.Area.width() / ink.Block, ink.Area.height() / ink.Block), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(drawnAt);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(0, 0), rect.size()), Qt::AlignCenter, text);
    }
    ink.Width = image.width();
    ink.Height = image.height();
    ink.Coverage.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink.Coverage.push_back(static_cast<std::uint8_t>(qGreen(row[x])));
    }
    return ink;
}

// Writes the ink in `color` over black into `store`: each ink row once into the store, in blocks of
// the ink's pixel, and copied to the block's other rows; each pixel's colour taken from a table of
// the 256 coverages. An ink not wholly inside the store (not the case on the start screen) is not
// shown.
void Show(QImage& store, const TFloorInk& ink, const QColor& color)
{
    const int k = ink.Block;
    const QRect area(ink.Area.topLeft(), QSize(ink.Width * k, ink.Height * k));
    if (!store.rect().contains(area))
        return;
    const unsigned r = static_cast<unsigned>(color.red()), g = static_cast<unsigned>(color.green()),
                   b = static_cast<unsigned>(color.blue());
    QRgb shade[256];
    for (unsigned a = 0; a < 256; ++a)
        shade[a] = qRgb(static_cast<int>(r * a / 255), static_cast<int>(g * a / 255), static_cast<int>(b * a / 255));
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    for (int y = 0; y < ink.Height; ++y) {
        const std::uint8_t* coverage = ink.Coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.Width);
        const int top = area.y() + y * k;
        QRgb* const row = reinterpret_cast<QRgb*>(store.scanLine(top)) + area.x();
        if (k == 1) {
            for (int x = 0; x < ink.Width; ++x)
                row[x] = shade[coverage[x]];
            continue;
        }
        QRgb* out = row;
        for (int x = 0; x < ink.Width; ++x) {
            const QRgb pixel = shade[coverage[x]];
            for (int i = 0; i < k; ++i)
                *out++ = pixel;
        }
        for (int i = 1; i < k; ++i)
            std::memcpy(reinterpret_cast<QRgb*>(store.scanLine(top + i)) + area.x(), row, rowBytes);
    }
}

}

TTitleFloorWindow::TTitleFloorWindow(const QRect& title, const QRect& subtitle)
    : Title(title)
    , Subtitle(subtitle)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    TitleFont.setPixelSize(66);
    SubtitleFont.setPixelSize(11);
}

void TTitleFloorWindow::Tick()
{
    const double start = Pairs::Now(Pairs::TClock::Thread);
    // The start screen's colour step: red + 12, green + 16, blue + 8, each wrapping by 255.
    const auto step = [](int value, int by) { return value + by > 255 ? value + by - 255 : value + by; };
    Color = QColor(step(Color.red(), 12), step(Color.green(), 16), step(Color.blue(), 8));
    const QRegion lines = QRegion(Title).united(Subtitle);
    if (!PaintStraightToWindow(*this, lines, [this](QPainter& painter) { ShowLines(painter); }))
        repaint(lines);
    TickSeconds.push_back(Pairs::Now(Pairs::TClock::Thread) - start);
}

void TTitleFloorWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!Shown) {
        Shown = true;
        if (WhenFirstPainted)
            QTimer::singleShot(0, this, WhenFirstPainted);
    }
    for (const QRect& r : event->region())
        painter.fillRect(r, Qt::black);
    painter.setPen(Color);
    painter.setFont(TitleFont);
    painter.drawText(Title, Qt::AlignCenter, TitleText);
    painter.setFont(SubtitleFont);
    painter.drawText(Subtitle, Qt::AlignCenter, SubtitleText);
}

// Into the backing store that the straight path paints, its ink drawn again only when the store's
// pixel ratio changes.
void TTitleFloorWindow::ShowLines(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto& store = static_cast<QImage&>(*device);
    if (store.depth() != 32)
        return;
    const qreal ratio = store.devicePixelRatio();
    if (TitleInk.Ratio != ratio) {
        TitleInk = InkOf(Title, TitleFont, TitleText, ratio);
        SubtitleInk = InkOf(Subtitle, SubtitleFont, SubtitleText, ratio);
    }
    Show(store, TitleInk, Color);
    Show(store, SubtitleInk, Color);
}
