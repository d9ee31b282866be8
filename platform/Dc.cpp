/*
 * Draws either through a QPainter bound to a window, or into an attached surface of bottom-up rows
 * of 3-byte blue, green and red pixels. When a painter is present it takes precedence. The
 * selected brush, pen, font, colours and modes are Dc state that every drawing call reads. Text
 * metrics and rendered coverage masks are cached per Dc, keyed by text and font. Copies go surface
 * to surface with memmove, surface to window in row bands via Region and PutImage, and stretches
 * via area averaging or a scaled QImage.
 */
#include "platform/Dc.h"

#include "platform/AreaScale.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Beyond this many pixels a scaled copy is refused rather than allocated.
constexpr long long MaxScaledPixels = 1LL << 28;

// Texts whose metrics a Dc remembers at most.
constexpr std::size_t MeasuredLimit = 64;
// This is the most stamps kept. Past it the oldest is dropped, one per new stamp, whereas Measured
// is emptied whole when full.
constexpr std::size_t StampLimit = 64;

// A window is drawn from the surface in bands of about this many pixels, each small enough to come
// from the heap again and again instead of a fresh mapping of the whole board.
constexpr int BandPixels = 24 * 1024;

// Surface pixels (blue, green, red bytes) to Qt's 0xffRRGGBB, four pixels from three 32-bit words
// at a time.
void ToRgb32(const std::uint8_t* src, QRgb* dst, int count)
{
    int i = 0;
    // Little-endian hosts only: a word loaded from blue-first bytes holds a pixel as 0xRRGGBB in
    // some 24 of its bits. The byte loop below handles the last 0 to 3 pixels, or every pixel on
    // other hosts.
    if constexpr (std::endian::native == std::endian::little)
        for (; i + 4 <= count; i += 4, src += 12) {
            std::uint32_t w0, w1, w2;
            std::memcpy(&w0, src, 4);
            std::memcpy(&w1, src + 4, 4);
            std::memcpy(&w2, src + 8, 4);
            dst[i] = 0xff000000u | (w0 & 0xffffffu);
            // Pixel 1 straddles two words. Its blue is the top byte of w0, and its green and red
            // are the low two bytes of w1, shifted up by 8.
            dst[i + 1] = 0xff000000u | (w0 >> 24) | ((w1 & 0xffffu) << 8);
            dst[i + 2] = 0xff000000u | (w1 >> 16) | ((w2 & 0xffu) << 16);
            dst[i + 3] = 0xff000000u | (w2 >> 8);
        }
    for (; i < count; ++i, src += 3)
        dst[i] = qRgb(src[2], src[1], src[0]);
}

// The way back, four pixels into three 32-bit words at a time.
void FromRgb32(const QRgb* src, std::uint8_t* dst, int count)
{
    int i = 0;
    if constexpr (std::endian::native == std::endian::little)
        for (; i + 4 <= count; i += 4, dst += 12) {
            // This is the inverse packing. Pixel 0's low 24 bits plus pixel 1's blue as the top
            // byte make w0, and the shifts push each alpha byte out of the word.
            const std::uint32_t w0 = (src[i] & 0xffffffu) | (src[i + 1] << 24);
            const std::uint32_t w1 = ((src[i + 1] >> 8) & 0xffffu) | (src[i + 2] << 16);
            const std::uint32_t w2 = ((src[i + 2] >> 16) & 0xffu) | (src[i + 3] << 8);
            std::memcpy(dst, &w0, 4);
            std::memcpy(dst + 4, &w1, 4);
            std::memcpy(dst + 8, &w2, 4);
        }
    for (; i < count; ++i, dst += 3) {
        // Blue is written first to match the surface byte order.
        dst[0] = static_cast<std::uint8_t>(qBlue(src[i]));
        dst[1] = static_cast<std::uint8_t>(qGreen(src[i]));
        dst[2] = static_cast<std::uint8_t>(qRed(src[i]));
    }
}

}

Dc::Dc() = default;

// The size serves only to clip drawing through the painter; negative sizes become 0.
Dc::Dc(QPainter& painter, int width, int height)
    : Painter(&painter)
    , SurfaceWidth(std::max(0, width))
    , SurfaceHeight(std::max(0, height))
{
}

Dc::~Dc() = default;

// Row addresses below treat bits as bottom-up rows of 3-byte pixels, stride bytes apart. A null
// pointer zeroes the size, so later drawing clips to nothing. Painter is not touched, so a painter
// set by the other constructor still takes precedence.
void Dc::Attach(std::uint8_t* bits, int width, int height, int stride)
{
    SurfaceBits = bits;
    SurfaceWidth = bits ? width : 0;
    SurfaceHeight = bits ? height : 0;
    SurfaceStride = bits ? stride : 0;
}

// Each Select and Set call returns the value it replaces, so a caller can restore it afterwards.
Brush Dc::SelectBrush(const Brush& brush) { return std::exchange(CurBrush, brush); }
Pen Dc::SelectPen(const Pen& pen) { return std::exchange(CurPen, pen); }
TFont Dc::SelectFont(const TFont& font) { return std::exchange(CurFont, font); }
COLORREF Dc::SetTextColor(COLORREF color) { return std::exchange(TextColor, color); }
COLORREF Dc::SetBkColor(COLORREF color) { return std::exchange(BkColor, color); }
int Dc::SetBkMode(int mode) { return std::exchange(BackMode, mode); }
int Dc::SetStretchBltMode(int mode) { return std::exchange(Stretch, mode); }

// Fills, outlines and lines all end here. The box is half-open (right and bottom excluded) and is
// clipped to the Dc's size before anything is drawn.
void Dc::FillBox(int left, int top, int right, int bottom, COLORREF color)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, SurfaceWidth);
    bottom = std::min(bottom, SurfaceHeight);
    if (left >= right || top >= bottom)
        return;
    if (Painter) {
        Painter->fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color));
        return;
    }
    if (!SurfaceBits)
        return;
    const std::uint8_t px[3] = {static_cast<std::uint8_t>(GetBValue(color)),
                                static_cast<std::uint8_t>(GetGValue(color)),
                                static_cast<std::uint8_t>(GetRValue(color))};
    const int width = right - left;
    const auto rowAt = [&](int y) {
        // Rows are stored bottom-up: row 0 of a 100-row surface is stored row 99.
        return SurfaceBits + static_cast<std::size_t>(SurfaceHeight - 1 - y) * SurfaceStride
            + static_cast<std::size_t>(left) * 3;
    };
    // Narrow boxes (lines, outlines) are written pixel by pixel: a call per row would cost more
    // than the row itself.
    if (width <= 8) {
        for (int y = top; y < bottom; ++y) {
            std::uint8_t* row = rowAt(y);
            for (int x = 0; x < width; ++x, row += 3)
                std::memcpy(row, px, 3);
        }
        return;
    }
    // The first row is filled by doubling a pixel, the others are copies of it.
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    std::uint8_t* first = rowAt(top);
    std::memcpy(first, px, 3);
    // Each pass copies what is already filled. For a 40-pixel box (120 bytes) the copies are 3, 6,
    // 12, 24, 48 and then 24 bytes. n never exceeds filled, so the source and target of each
    // memcpy never overlap.
    for (std::size_t filled = 3; filled < bytes;) {
        const std::size_t n = std::min(filled, bytes - filled);
        std::memcpy(first + filled, first, n);
        filled += n;
    }
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(rowAt(y), first, bytes);
}

void Dc::ThickPoint(int x, int y, int width, COLORREF color)
{
    // The square is centred on the point, with the extra pixel of an even width going up and left.
    // Width 4 at x 10 covers 8 to 11.
    const int a = width / 2;
    FillBox(x - a, y - a, x - a + width, y - a + width, color);
}

void Dc::FillRect(const RECT& rect, const Brush& brush)
{
    FillBox(rect.left, rect.top, rect.right, rect.bottom, brush.Color);
}

bool Dc::PatBlt(int x, int y, int width, int height)
{
    // A negative extent is turned around so the box runs from the smaller edge. x 10 with width -4
    // becomes x 6 with width 4, covering pixels 6 to 9.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    FillBox(x, y, x + width, y + height, CurBrush.Color);
    return true;
}

bool Dc::Rectangle(int left, int top, int right, int bottom)
{
    // Swapped corners are put in order. A zero-width or zero-height rectangle then draws neither
    // fill nor outline.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return true;
    FillBox(left, top, right, bottom, CurBrush.Color);
    // A pen width below 1 draws a 1-pixel outline.
    const int w = std::max(1, CurPen.Width);
    const int a = w / 2;
    const COLORREF c = CurPen.Color;
    const int r = right - 1, b = bottom - 1;   // the outline runs on the last column and row
    // Each edge is a band of pen width centred on the last or first column or row. A wide pen
    // therefore spills outside the box and over the fill, which must be drawn first.
    FillBox(left - a, top - a, r - a + w, top - a + w, c);
    FillBox(left - a, b - a, r - a + w, b - a + w, c);
    FillBox(left - a, top - a, left - a + w, b - a + w, c);
    FillBox(r - a, top - a, r - a + w, b - a + w, c);
    return true;
}

// This only sets the start of the next LineTo; nothing is drawn.
void Dc::MoveToEx(int x, int y, POINT* previous)
{
    if (previous)
        *previous = Position;
    Position = {x, y};
}

// The current position moves to the end point before anything is drawn, even when the line is
// clipped away entirely. 1-pixel lines leave out the end pixel; thicker ones include it.
bool Dc::LineTo(int x1, int y1)
{
    const int x0 = Position.x, y0 = Position.y;
    Position = {x1, y1};
    const int w = std::max(1, CurPen.Width);
    const COLORREF c = CurPen.Color;
    if (w == 1) {
        // A leftward line fills from x1 + 1 to x0, so the start pixel is drawn and the end pixel
        // left out in either direction. A zero-length 1-pixel line draws nothing.
        if (y0 == y1) {
            if (x0 < x1)
                FillBox(x0, y0, x1, y0 + 1, c);
            else if (x0 > x1)
                FillBox(x1 + 1, y0, x0 + 1, y0 + 1, c);
            return true;
        }
        if (x0 == x1) {
            if (y0 < y1)
                FillBox(x0, y0, x0 + 1, y1, c);
            else
                FillBox(x0, y1 + 1, x0 + 1, y0 + 1, c);
            return true;
        }
    } else if (y0 == y1 || x0 == x1) {
        const int a = w / 2;
        FillBox(std::min(x0, x1) - a, std::min(y0, y1) - a, std::max(x0, x1) - a + w,
                std::max(y0, y1) - a + w, c);
        return true;
    }
    // A slanted line: point i lies at the rounded fraction i / n of the way, which is what the
    // classic integer stepping gives. Only the steps near the surface are visited.
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    // n counts the steps along the longer axis. From (0,0) to (5,2), n is 5.
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    const long long last = w == 1 ? n - 1 : n;   // a 1-pixel line leaves out its end pixel
    double lo = 0, hi = static_cast<double>(last);
    // This narrows lo and hi to the steps whose coordinate on this axis lies within minV to maxV,
    // widened by one step each way to allow for rounding. A zero d keeps every step or none.
    const auto clip = [&](double p0, double d, double minV, double maxV) {
        if (d == 0)
            return p0 >= minV && p0 <= maxV;
        double t0 = (minV - p0) / d * n, t1 = (maxV - p0) / d * n;
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, std::floor(t0) - 1);
        hi = std::min(hi, std::ceil(t1) + 1);
        return lo <= hi;
    };
    // The margin of pen width plus one keeps thick points whose squares still reach into the
    // surface.
    const double m = w + 1;
    if (!clip(x0, static_cast<double>(dx), -m, SurfaceWidth + m)
        || !clip(y0, static_cast<double>(dy), -m, SurfaceHeight + m))
        return true;
    // From (0,0) to (5,2) with a 1-pixel pen, y is (4i + 5) / 10. Steps 0 to 4 give the points
    // (0,0), (1,0), (2,1), (3,1) and (4,2).
    const auto step = [n](long long start, long long d, long long i) {
        const long long num = 2 * d * i + (d >= 0 ? n : -n);   // rounds half away from zero
        return static_cast<int>(start + num / (2 * n));
    };
    // lo can reach -1 after widening, so steps start at 0 at the earliest.
    for (long long i = std::max(0LL, static_cast<long long>(lo)); i <= static_cast<long long>(hi); ++i) {
        const int x = step(x0, dx, i), y = step(y0, dy, i);
        if (w == 1)
            FillBox(x, y, x + 1, y + 1, c);
        else
            ThickPoint(x, y, w, c);
    }
    return true;
}

// Searches a small per-Dc list for the text and the current font. On a miss it asks QFontMetrics,
// empties the list if it has reached MeasuredLimit entries, and adds the result.
Dc::TTextMetrics Dc::Measure(const QString& text) const
{
    // The key views the QString's own UTF-16 data and is copied into a std::u16string only when an
    // entry is stored.
    const std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
    for (const TMeasured& m : Measured)
        if (m.Text == key && m.Font == CurFont)
            return m.Metrics;
    const QFontMetrics fm(ToQFont(CurFont));
    const TTextMetrics metrics{fm.horizontalAdvance(text), fm.ascent(), fm.descent()};
    if (Measured.size() >= MeasuredLimit)
        Measured.clear();
    Measured.push_back({CurFont, std::u16string(key), metrics});
    return metrics;
}

SIZE Dc::GetTextExtentPoint32(std::string_view utf8) const
{
    // The height is ascent plus descent, the same cell DrawText fills. UTF-8 input passes through
    // QString, so both overloads share one cache.
    const TTextMetrics m = Measure(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return {m.Advance, m.Ascent + m.Descent};
}

SIZE Dc::GetTextExtentPoint32(std::u16string_view text) const
{
    const TTextMetrics m = Measure(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    return {m.Advance, m.Ascent + m.Descent};
}

bool Dc::TextOut(int x, int y, std::string_view utf8)
{
    return DrawText(x, y, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

bool Dc::TextOut(int x, int y, std::u16string_view text)
{
    return DrawText(x, y, QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

// y is the top of the text cell, and the baseline is y plus the ascent. TextArea is cleared first.
// On the surface path it ends as the union of the inked pixels and, if opaque, the clipped cell;
// on the painter path and on failure it stays empty.
bool Dc::DrawText(int x, int y, const QString& text)
{
    const TTextMetrics metrics = Measure(text);
    const int advance = metrics.Advance;
    const int cellHeight = metrics.Ascent + metrics.Descent;
    TextArea = {};
    // The opaque background fills the advance-by-cell box before the glyphs are blended over it.
    if (BackMode == OPAQUE)
        FillBox(x, y, x + advance, y + cellHeight, BkColor);
    if (Painter) {
        Painter->save();
        Painter->setFont(ToQFont(CurFont));
        Painter->setPen(ToQColor(TextColor));
        Painter->drawText(QPoint(x, y + metrics.Ascent), text);
        Painter->restore();
        return true;
    }
    if (!SurfaceBits)
        return false;
    const RECT ink = PutStamp(x, y, StampOf(text, metrics));
    RECT area = ink;
    if (BackMode == OPAQUE) {
        const RECT cell{std::max(0, x), std::max(0, y), std::min(SurfaceWidth, x + advance),
                        std::min(SurfaceHeight, y + cellHeight)};
        // When PutStamp touched nothing, ink is all zeros and the area is the cell alone.
        if (cell.left < cell.right && cell.top < cell.bottom)
            area = ink.left < ink.right
                ? RECT{std::min(ink.left, cell.left), std::min(ink.top, cell.top),
                       std::max(ink.right, cell.right), std::max(ink.bottom, cell.bottom)}
                : cell;
    }
    TextArea = area;
    return true;
}

// Returns the cached coverage mask for the text in the current font, creating it on a miss.
// DrawText uses the returned reference at once, before any later StampOf call changes Stamps.
const Dc::TStamp& Dc::StampOf(const QString& text, const TTextMetrics& metrics)
{
    const std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
    for (const TStamp& stamp : Stamps)
        if (stamp.Text == key && stamp.Font == CurFont)
            return stamp;
    if (Stamps.size() >= StampLimit)
        Stamps.erase(Stamps.begin());
    TStamp stamp;
    stamp.Font = CurFont;
    stamp.Text = std::u16string(key);
    // The text is drawn white on black with room around its cell, then the stamp keeps the part
    // with ink, one channel's worth. A window's own format: in a one-byte alpha image Qt fills
    // large glyphs on a pool of threads, whose start costs more than the drawing.
    const int cellHeight = metrics.Ascent + metrics.Descent;
    // The margin leaves room for ink beyond the advance and the cell. A 15-pixel cell gets margin
    // 9, so text 40 wide is drawn on a 58 by 33 image.
    const int margin = cellHeight / 2 + 2;
    QImage ink(std::max(0, metrics.Advance) + 2 * margin, cellHeight + 2 * margin, QImage::Format_RGB32);
    if (!ink.isNull()) {
        ink.fill(Qt::black);
        {
            QPainter p(&ink);
            p.setFont(ToQFont(CurFont));
            p.setPen(Qt::white);
            p.drawText(QPoint(margin, margin + metrics.Ascent), text);
        }
        // Coverage, 0 to 255, is read from the green channel of the white-on-black drawing.
        const auto coverage = [&ink](int row, int column) {
            return static_cast<std::uint8_t>(
                qGreen(reinterpret_cast<const QRgb*>(ink.constScanLine(row))[column]));
        };
        // This scans for the bounding box of non-zero coverage. right stays -1 when the text
        // leaves no ink, for example spaces, and then no coverage is stored.
        int left = ink.width(), right = -1, top = ink.height(), bottom = -1;
        for (int row = 0; row < ink.height(); ++row) {
            for (int column = 0; column < ink.width(); ++column)
                if (coverage(row, column)) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        }
        if (right >= 0) {
            // Left and Top are offsets from the drawing point to the inked box with the margin
            // taken back out, so they can be negative.
            stamp.Left = left - margin;
            stamp.Top = top - margin;
            stamp.Width = right - left + 1;
            stamp.Height = bottom - top + 1;
            stamp.Coverage.resize(static_cast<std::size_t>(stamp.Width)
                                  * static_cast<std::size_t>(stamp.Height));
            std::uint8_t* out = stamp.Coverage.data();
            for (int row = 0; row < stamp.Height; ++row)
                for (int column = 0; column < stamp.Width; ++column)
                    *out++ = coverage(top + row, left + column);
        }
    }
    // Inkless stamps are cached as well, so blank texts are not rendered again.
    Stamps.push_back(std::move(stamp));
    return Stamps.back();
}

// Blends TextColor over the surface bytes by the stamp's coverage, clipped to the surface. Returns
// the rectangle it touched, or an all-zero one.
RECT Dc::PutStamp(int x, int y, const TStamp& stamp)
{
    const int x0 = x + stamp.Left, y0 = y + stamp.Top;
    const int left = std::max(0, x0), top = std::max(0, y0);
    const int right = std::min(SurfaceWidth, x0 + stamp.Width);
    const int bottom = std::min(SurfaceHeight, y0 + stamp.Height);
    if (left >= right || top >= bottom)
        return {};
    const unsigned ink[3] = {static_cast<unsigned>(GetBValue(TextColor)),
                             static_cast<unsigned>(GetGValue(TextColor)),
                             static_cast<unsigned>(GetRValue(TextColor))};
    for (int py = top; py < bottom; ++py) {
        const std::uint8_t* coverage =
            stamp.Coverage.data() + static_cast<std::size_t>(py - y0) * static_cast<std::size_t>(stamp.Width);
        std::uint8_t* row = SurfaceBits + static_cast<std::size_t>(SurfaceHeight - 1 - py) * SurfaceStride;
        for (int px = left; px < right; ++px) {
            const unsigned a = coverage[px - x0];
            if (a == 0)
                continue;
            std::uint8_t* pixel = row + static_cast<std::size_t>(px) * 3;
            for (int k = 0; k < 3; ++k) {
                // (ink a + pixel (255 - a)) / 255, rounded
                const unsigned t = ink[k] * a + pixel[k] * (255 - a) + 128;
                // Adding t >> 8 and shifting by 8 divides by 255 without a division. With ink 255,
                // pixel 0 and a 128, t is 32768 and the result is (32768 + 128) >> 8 = 128.
                pixel[k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
            }
        }
    }
    return {left, top, right, bottom};
}

// Gives the area averaging a top-down view of a surface rectangle: Origin is the stored row of
// picture row y, and RowStep is negative because rows are stored bottom-up. Nothing is clipped
// here; StretchBlt checks the bounds before it calls this.
TPixelRect Dc::PictureRect(int x, int y, int width, int height) const
{
    const long long stride = SurfaceStride;
    return {SurfaceBits + (SurfaceHeight - 1 - y) * stride + 3LL * x, -stride, width, height};
}

// Copies a surface rectangle into an RGB32 image, black where the rectangle lies outside the
// surface. With scratch, the image wraps the scratch buffer instead of owning memory, so it stays
// valid only until scratch is reused or resized. The buffer grows and never shrinks.
QImage Dc::Region(int x, int y, int width, int height, std::vector<std::uint32_t>* scratch) const
{
    // RGB32 is Qt's own format: scaling, painting and drawing it into a window take the fast paths
    // (for 24-bit images Qt 6.4 falls back to slow generic code).
    QImage image;
    // For a zero or negative size the scratch path is skipped; the image is then null and is
    // returned as it is.
    if (scratch && width > 0 && height > 0) {
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (scratch->size() < pixels)
            scratch->resize(pixels);
        image =
            QImage(reinterpret_cast<uchar*>(scratch->data()), width, height, 4 * width, QImage::Format_RGB32);
    } else {
        image = QImage(width, height, QImage::Format_RGB32);
    }
    if (image.isNull())
        return image;
    const int cx0 = std::max(x, 0), cx1 = std::min(x + width, SurfaceWidth);
    const int cy0 = std::max(y, 0), cy1 = std::min(y + height, SurfaceHeight);
    // Black only where the surface does not reach.
    if (!SurfaceBits || cx0 >= cx1 || cy0 >= cy1) {
        image.fill(0xff000000u);
        return image;
    }
    // A partly covered region is blackened first for its margins. A fully covered one skips the
    // fill because every pixel is written.
    if (cx0 != x || cx1 != x + width || cy0 != y || cy1 != y + height)
        image.fill(0xff000000u);
    for (int py = cy0; py < cy1; ++py) {
        const std::uint8_t* src = SurfaceBits
            + static_cast<std::size_t>(SurfaceHeight - 1 - py) * SurfaceStride
            + static_cast<std::size_t>(cx0) * 3;
        ToRgb32(src, reinterpret_cast<QRgb*>(image.scanLine(py - y)) + (cx0 - x), cx1 - cx0);
    }
    return image;
}

// Puts the image's top-left at (x, y), clipped to the Dc's size. sx0 and sy0 skip the image
// columns and rows that lie left of or above 0. A painter draws it directly; a surface gets each
// row converted to RGB32 if needed and packed back into 3-byte pixels.
void Dc::PutImage(int x, int y, const QImage& image)
{
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    const int w = std::min(image.width(), SurfaceWidth - x) - sx0;
    const int h = std::min(image.height(), SurfaceHeight - y) - sy0;
    if (w <= 0 || h <= 0)
        return;
    if (Painter) {
        Painter->drawImage(QRect(x + sx0, y + sy0, w, h), image, QRect(sx0, sy0, w, h));
        return;
    }
    if (!SurfaceBits)
        return;
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < h; ++i) {
        const int py = y + sy0 + i;
        std::uint8_t* dst = SurfaceBits + static_cast<std::size_t>(SurfaceHeight - 1 - py) * SurfaceStride
            + static_cast<std::size_t>(x + sx0) * 3;
        FromRgb32(reinterpret_cast<const QRgb*>(rgb.constScanLine(sy0 + i)) + sx0, dst, w);
    }
}

bool Dc::BitBlt(int x, int y, int width, int height, const Dc& source, int sx, int sy)
{
    // The source must have a surface; a painter-only source gives false. Empty copies succeed.
    if (!source.SurfaceBits)
        return false;
    if (width <= 0 || height <= 0)
        return true;
    // Clip against the source, then against this Dc, moving both rectangles together.
    if (sx < 0) {
        // Both rectangles move together, so pixel correspondence holds. sx of -2 moves x right by
        // 2, shortens the width by 2, and sets sx to 0.
        x -= sx;
        width += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        height += sy;
        sy = 0;
    }
    if (x < 0) {
        sx -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        height += y;
        y = 0;
    }
    width = std::min({width, source.SurfaceWidth - sx, SurfaceWidth - x});
    height = std::min({height, source.SurfaceHeight - sy, SurfaceHeight - y});
    if (width <= 0 || height <= 0)
        return true;
    if (Painter) {
        // One band buffer for every copy to a window on this thread: a new image for each band
        // would be taken from the system and given back, a page fault for each of its pages, at
        // every paint.
        thread_local std::vector<std::uint32_t> scratch;
        // A copy 600 pixels wide goes in bands of 24576 / 600 = 40 rows.
        const int band = std::max(1, BandPixels / width);
        for (int i = 0; i < height; i += band) {
            const int rows = std::min(band, height - i);
            // The band image wraps scratch, and PutImage finishes with it before the next Region
            // overwrites it.
            PutImage(x, y + i, source.Region(sx, sy + i, width, rows, &scratch));
        }
        return true;
    }
    if (!SurfaceBits)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    const auto copyRow = [&](int i) {
        const std::uint8_t* src = source.SurfaceBits
            + static_cast<std::size_t>(source.SurfaceHeight - 1 - (sy + i)) * source.SurfaceStride
            + static_cast<std::size_t>(sx) * 3;
        std::uint8_t* dst = SurfaceBits
            + static_cast<std::size_t>(SurfaceHeight - 1 - (y + i)) * SurfaceStride
            + static_cast<std::size_t>(x) * 3;
        // memmove rather than memcpy, because within one surface a source and target row can
        // overlap when the copy shifts sideways.
        std::memmove(dst, src, bytes);
    };
    // Within one surface, rows are copied in the order that never overwrites a row still to be read.
    if (SurfaceBits == source.SurfaceBits && y > sy) {
        // When shifting down, row i's target is a source row still to be read, so the bottom row
        // goes first.
        for (int i = height - 1; i >= 0; --i)
            copyRow(i);
    } else {
        for (int i = 0; i < height; ++i)
            copyRow(i);
    }
    return true;
}

// Tries its paths in a fixed order. Equal sizes without mirroring become BitBlt, oversized
// pictures fail, and a target fully off the Dc does nothing. HALFTONE shrinking between two
// distinct surfaces, with the source inside its bounds, is averaged straight into the target
// bytes. Every other case scales, mirrors and puts back a QImage.
bool Dc::StretchBlt(int x, int y, int width, int height, const Dc& source, int sx, int sy, int sourceWidth,
                    int sourceHeight)
{
    if (!source.SurfaceBits)
        return false;
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return true;
    // An axis is mirrored when exactly one of its two extents is negative; two negative extents
    // cancel.
    const bool mirrorX = (width < 0) != (sourceWidth < 0);
    const bool mirrorY = (height < 0) != (sourceHeight < 0);
    // A negative extent runs backwards from its origin, the origin pixel included.
    if (width < 0) {
        // x 10 with width -4 becomes x 7 with width 4, covering pixels 7 to 10 with the origin
        // included, unlike PatBlt, which leaves the origin out.
        x += width + 1;
        width = -width;
    }
    if (height < 0) {
        y += height + 1;
        height = -height;
    }
    if (sourceWidth < 0) {
        sx += sourceWidth + 1;
        sourceWidth = -sourceWidth;
    }
    if (sourceHeight < 0) {
        sy += sourceHeight + 1;
        sourceHeight = -sourceHeight;
    }
    if (width == sourceWidth && height == sourceHeight && !mirrorX && !mirrorY)
        return BitBlt(x, y, width, height, source, sx, sy);
    // Either picture over MaxScaledPixels is refused before any image is made.
    if (static_cast<long long>(width) * height > MaxScaledPixels
        || static_cast<long long>(sourceWidth) * sourceHeight > MaxScaledPixels)
        return false;
    // Nothing of the target visible: nothing to scale.
    if (x >= SurfaceWidth || y >= SurfaceHeight || x + width <= 0 || y + height <= 0)
        return true;
    // Shrinking from one surface into another (a card face, a picture made to fit) needs no
    // temporary pictures: it is averaged straight from the source bytes into the target.
    if (Stretch == HALFTONE && !mirrorX && !mirrorY && width <= sourceWidth && height <= sourceHeight
        && SurfaceBits && !Painter && &source != this && sx >= 0 && sy >= 0
        && sx + sourceWidth <= source.SurfaceWidth && sy + sourceHeight <= source.SurfaceHeight) {
        // x0, y0 to x1, y1 bound the visible part of the target, in target coordinates, so only
        // that part is averaged.
        const int x0 = std::max(0, -x), y0 = std::max(0, -y);
        const int x1 = std::min(width, SurfaceWidth - x), y1 = std::min(height, SurfaceHeight - y);
        if (x0 < x1 && y0 < y1)
            AreaScaleDown(source.PictureRect(sx, sy, sourceWidth, sourceHeight), width, height, x0, y0,
                          PictureRect(x + x0, y + y0, x1 - x0, y1 - y0));
        return true;
    }
    // Enlarging, mirroring, a painter target, the same Dc as source, or a mode other than HALFTONE
    // all come here.
    QImage image = source.Region(sx, sy, sourceWidth, sourceHeight);
    if (image.isNull())
        return false;
    if (width != sourceWidth || height != sourceHeight) {
        // HALFTONE selects smooth scaling; any other mode selects nearest-pixel scaling.
        image = image.scaled(width, height, Qt::IgnoreAspectRatio,
                             Stretch == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
        if (image.isNull())
            return false;
    }
    if (mirrorX || mirrorY)
        image = image.mirrored(mirrorX, mirrorY);
    // PutImage clips the result to this Dc and draws through the painter when there is one.
    PutImage(x, y, image);
    return true;
}
