#pragma once
// The drawing layer: a device context with GDI-like state and operations, over either the memory
// of a 24-bit image surface (bottom-up rows of B, G, R bytes, each row padded to a multiple of 4)
// or a window's QPainter (top-down). Callers always use top-down picture coordinates; the Dc
// turns them into memory rows itself.
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TPixelRect;
class QPainter;
class QImage;
class QString;

// Background modes and stretch modes, with GDI's values.
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum StretchMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

// Drawing objects are plain values: making one costs nothing and there is nothing to delete.
struct Brush {
    COLORREF Color = RGB(255, 255, 255);
    bool operator==(const Brush&) const = default;
};

struct Pen {
    COLORREF Color = RGB(0, 0, 0);
    int Width = 1;   // 0 and 1 both draw 1-pixel lines
    bool operator==(const Pen&) const = default;
};

inline Brush CreateSolidBrush(COLORREF color) { return Brush{color}; }
inline Pen CreatePen(COLORREF color, int width) { return Pen{color, width}; }

class Dc {
public:
    // Point sizes turn into pixels at this fixed screen resolution.
    static constexpr int LogPixelsY = 96;

    // A Dc with no surface yet; everything it draws goes nowhere until Attach.
    Dc();
    // A Dc over a window's painter; the painter must outlive the Dc. width and height bound it.
    Dc(QPainter& painter, int width, int height);
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;
    ~Dc();

    // Points the Dc at surface memory: `bits` holds `height` rows of `stride` bytes, the bottom
    // row of the picture first. The state (brush, pen, font, colours, modes, position) stays.
    void Attach(std::uint8_t* bits, int width, int height, int stride);
    void Detach() { Attach(nullptr, 0, 0, 0); }

    bool IsSurface() const { return Painter == nullptr; }
    std::uint8_t* Bits() const { return SurfaceBits; }
    int Width() const { return SurfaceWidth; }
    int Height() const { return SurfaceHeight; }
    int Stride() const { return SurfaceStride; }

    // The state of a fresh device context: white brush, black 1-pixel pen, black text on an
    // opaque white background, the interface font, position (0, 0), stretch mode BLACKONWHITE.
    static Brush DefaultBrush() { return Brush{}; }
    static Pen DefaultPen() { return Pen{}; }
    static TFont DefaultFont() { return TFont{}; }

    // Each Select answers the object it replaced, so that it can be selected back.
    Brush SelectBrush(const Brush& brush);
    Pen SelectPen(const Pen& pen);
    TFont SelectFont(const TFont& font);
    const Brush& CurrentBrush() const { return CurBrush; }
    const Pen& CurrentPen() const { return CurPen; }
    const TFont& CurrentFont() const { return CurFont; }

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return TextColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return BkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return BackMode; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return Stretch; }

    // Solid brushes have no pattern to align; kept for the callers that set the origin.
    void SetBrushOrgEx(int, int) {}

    // Fills with the given brush, right and bottom edges excluded.
    void FillRect(const RECT& rect, const Brush& brush);
    // Fills width x height at (x, y) with the current brush (PATCOPY); negative sizes count
    // back from x or y.
    bool PatBlt(int x, int y, int width, int height);
    // Fills with the current brush and outlines with the current pen; right and bottom excluded.
    bool Rectangle(int left, int top, int right, int bottom);
    void MoveToEx(int x, int y, POINT* previous = nullptr);
    POINT CurrentPosition() const { return Position; }
    // A line with the current pen from the current position; a 1-pixel line leaves out its
    // end pixel, a wider one is drawn with the pen's width centred on the line, ends included.
    bool LineTo(int x, int y);

    // Text in the current font and text colour, its cell's top-left at (x, y) (baseline at
    // y + ascent). In OPAQUE mode the cell is filled with the background colour first.
    bool TextOut(int x, int y, std::string_view utf8);
    bool TextOut(int x, int y, std::u16string_view text);
    // The pixels that the last TextOut on a surface changed, clipped to it (empty when none):
    // the cell in OPAQUE mode, and the glyphs' ink wherever it reached.
    RECT LastTextArea() const { return TextArea; }
    // (advance, ascent + descent) of a text in the current font.
    SIZE GetTextExtentPoint32(std::string_view utf8) const;
    SIZE GetTextExtentPoint32(std::u16string_view text) const;

    // Copies width x height from the surface `source` at (sx, sy) to (x, y) (SRCCOPY). Clipped
    // against both surfaces; source and target may be the same surface and overlap.
    bool BitBlt(int x, int y, int width, int height, const Dc& source, int sx, int sy);
    // Copies a source rectangle onto a target rectangle, scaled (area averaging in HALFTONE
    // mode, nearest pixel otherwise). A negative extent mirrors: the rectangle then runs from
    // its origin backwards, the origin pixel included.
    bool StretchBlt(int x, int y, int width, int height, const Dc& source, int sx, int sy, int sourceWidth,
                    int sourceHeight);

private:
    void FillBox(int left, int top, int right, int bottom, COLORREF color);
    void ThickPoint(int x, int y, int width, COLORREF color);
    bool DrawText(int x, int y, const QString& text);
    struct TTextMetrics {
        int Advance = 0;
        int Ascent = 0;
        int Descent = 0;
    };
    // The metrics of a text in the current font. They are remembered: a board measures and
    // draws the same few texts again and again, and every measurement shapes the text anew.
    TTextMetrics Measure(const QString& text) const;
    // A text's ink in the current font: its coverage, one byte a pixel, over the rectangle that
    // holds ink, at (Left, Top) from the text's cell. Glyphs may reach a little outside their cell
    // (italics, overhangs).
    struct TStamp {
        TFont Font;
        std::u16string Text;
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
        std::vector<std::uint8_t> Coverage;
    };
    // The stamp of a text, made once and remembered: shaping a text and filling the outlines of a
    // large font cost far more than laying its ink down, and the same texts come again and again
    // (the start screen's title ten times a second).
    const TStamp& StampOf(const QString& text, const TTextMetrics& metrics);
    // Lays a stamp's ink down in the text colour with the text's cell at (x, y), clipped to the
    // surface; answers the rectangle it reached.
    RECT PutStamp(int x, int y, const TStamp& stamp);
    // Writes a top-down image to (x, y), clipped to this Dc.
    void PutImage(int x, int y, const QImage& image);
    // A top-down copy of part of the surface; pixels outside it read as black. With `scratch` the
    // copy lives in that buffer, grown as needed, until the buffer's next use.
    QImage Region(int x, int y, int width, int height, std::vector<std::uint32_t>* scratch = nullptr) const;
    // A rectangle of the surface (which it must lie in) as top-down rows of its own bytes.
    TPixelRect PictureRect(int x, int y, int width, int height) const;

    QPainter* Painter = nullptr;
    std::uint8_t* SurfaceBits = nullptr;
    int SurfaceWidth = 0;
    int SurfaceHeight = 0;
    int SurfaceStride = 0;

    Brush CurBrush;
    Pen CurPen;
    TFont CurFont;
    COLORREF TextColor = RGB(0, 0, 0);
    COLORREF BkColor = RGB(255, 255, 255);
    int BackMode = OPAQUE;
    int Stretch = BLACKONWHITE;
    POINT Position;
    RECT TextArea{};

    struct TMeasured {
        TFont Font;
        std::u16string Text;
        TTextMetrics Metrics;
    };
    mutable std::vector<TMeasured> Measured;
    std::vector<TStamp> Stamps;
};
