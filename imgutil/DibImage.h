#pragma once
// The image library's picture and drawing surface: 24-bit pixel rows that stay directly
// addressable, with a device context of its own to draw on them and copy from them.
//
// Memory row r holds picture row Height - 1 - r (the bottom of the picture comes first); pixel x
// of a row starts at byte r * Stride + 3x and holds blue, green, red. The optional alpha plane has
// Width bytes per row in the same row order. A new surface is all black.
#include "platform/Color.h"
#include "platform/Dc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace GrlImgUt {

// The 40-byte header of the surface and its one colour entry.
struct TBitmapInfo {
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 0;
    std::int32_t Height = 0;   // positive: bottom-up
    std::uint16_t Planes = 1;
    std::uint16_t BitCount = 24;
    std::uint32_t Compression = 0;   // BI_RGB
    std::uint32_t SizeImage = 0;
    std::int32_t XPelsPerMeter = 0;
    std::int32_t YPelsPerMeter = 0;
    std::uint32_t ClrUsed = 0;
    std::uint32_t ClrImportant = 0;
    std::uint32_t Colour0 = 0;
    bool operator==(const TBitmapInfo&) const = default;
};

// A metadata block: heap bytes, or null. Its size lives beside it in the image.
using TBlock = std::unique_ptr<std::uint8_t[]>;
// A block of `size` bytes, or null when it cannot be had.
TBlock NewBlock(std::size_t size);

// Zeroed memory for a surface's pixels, from the heap or mapped straight from the system. A
// mapping comes zeroed and asks for 2 MB pages: touching a whole picture then costs a few page
// faults instead of one per 4 KB page, and nothing has to clear it first.
class TPixelMemory {
public:
    TPixelMemory() = default;
    // Empty (Data() null) when the memory cannot be had. A mapping that fails falls back to the heap.
    TPixelMemory(std::size_t bytes, bool mapped);
    std::uint8_t* Data() const { return Start; }
    bool Mapped() const { return Mapping != nullptr; }

private:
    struct TUnmap {
        std::size_t Bytes;
        void operator()(std::uint8_t* mapping) const;
    };
    struct TFree {
        void operator()(std::uint8_t* block) const;
    };
    // Zeroed by the allocator, which hands large blocks over as fresh zero pages rather than
    // clearing them: a surface that a picture file claims costs nothing until it is filled.
    std::unique_ptr<std::uint8_t, TFree> Heap;
    std::unique_ptr<std::uint8_t, TUnmap> Mapping;
    std::uint8_t* Start = nullptr;
};

class TDibImage {
public:
    // A surface larger than this many bytes is refused; picture files cannot ask for more.
    static constexpr std::int64_t MaxSurfaceBytes = std::int64_t{1} << 30;
    // Whether a surface of this size may be made: at least 1 x 1 and within MaxSurfaceBytes.
    static bool Fits(std::int64_t width, std::int64_t height);

    TDibImage();   // a 1 x 1 black surface at 72 x 72 DPI
    ~TDibImage();
    TDibImage(const TDibImage&) = delete;
    TDibImage& operator=(const TDibImage&) = delete;

    void Release();
    void ReleaseExtras();
    bool Create(int width, int height, int dpiX, int dpiY);
    bool CopyFrom(const TDibImage& source);
    void SetBrush(COLORREF colour);
    void SetPen(COLORREF colour, int width);
    void SetFont(std::string_view face, std::int16_t points, std::int16_t weight, std::uint8_t italic,
                 std::int8_t charset, COLORREF textColour, COLORREF backColour, std::uint8_t transparent);
    bool PasteFromClipboard();
    bool CopyToClipboard(int x, int y, int width, int height);
    void AdjustContrast(std::uint8_t percent);
    bool Sharpen();

    // The device context; null only after Release.
    Dc* DC() const { return DeviceContext.get(); }
    // Start of memory row r (r = 0 is the bottom of the picture).
    std::uint8_t* Row(int r) const
    {
        return Bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(Stride);
    }

    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Stride = 0;
    std::int32_t SourceWidth = 0;
    std::int32_t SourceHeight = 0;
    TBitmapInfo BitmapInfo;
    std::uint8_t* Bits = nullptr;   // the surface's pixel memory, owned by the surface
    COLORREF BrushColor = 0;
    COLORREF PenColor = 0;
    bool HasBrush = false;   // this image selected a brush of its own (else the Dc's default)
    bool HasPen = false;
    bool HasFont = false;
    std::int32_t PenWidth = 0;
    std::int32_t DpiX = 0;
    std::int32_t DpiY = 0;
    TBlock IccProfile;
    TBlock Alpha;   // Width x Height bytes
    TBlock Iptc;
    TBlock Xmp;
    TBlock Exif;   // from the TIFF header on, without "Exif\0\0"
    TBlock Comment;
    std::uint32_t IccProfileSize = 0;
    std::uint32_t IptcSize = 0;
    std::uint32_t XmpSize = 0;
    std::uint32_t ExifSize = 0;
    std::uint32_t CommentSize = 0;

private:
    void DeleteBitmap();
    bool MakeBitmap();

    std::unique_ptr<Dc> DeviceContext;
    TPixelMemory Bitmap;
};

}
