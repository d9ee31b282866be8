#include "imgutil/DibImage.h"

#include "platform/Clipboard.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace GrlImgUt {

TBlock NewBlock(std::size_t size) { return TBlock(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]); }

namespace {

TBlock CopyBlock(const TBlock& source, std::size_t size)
{
    TBlock block = NewBlock(size);
    if (block && size)
        std::memcpy(block.get(), source.get(), size);
    return block;
}

// Bytes per row: three per pixel, rounded up to a multiple of four.
std::int64_t StrideOf(std::int64_t width) { return (width * 3 + 3) / 4 * 4; }

}

bool TDibImage::Fits(std::int64_t width, std::int64_t height)
{
    // Each side is bounded first, so that the product cannot overflow.
    return width >= 1 && height >= 1 && width <= MaxSurfaceBytes && height <= MaxSurfaceBytes
        && StrideOf(width) * height <= MaxSurfaceBytes;
}

TDibImage::TDibImage() { Create(1, 1, 0, 0); }

TDibImage::~TDibImage() { Release(); }

void TDibImage::Release()
{
    ReleaseExtras();
    DeleteBitmap();
    DeviceContext.reset();
}

void TDibImage::ReleaseExtras()
{
    // The device context goes back to its own objects, as a fresh one has them.
    if (DeviceContext) {
        if (HasBrush)
            DeviceContext->SelectBrush(Dc::DefaultBrush());
        if (HasPen)
            DeviceContext->SelectPen(Dc::DefaultPen());
        if (HasFont)
            DeviceContext->SelectFont(Dc::DefaultFont());
    }
    HasBrush = HasPen = HasFont = false;
    Alpha.reset();
    IccProfile.reset();
    Iptc.reset();
    Xmp.reset();
    Exif.reset();
    Comment.reset();
}

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
// From this size on, a surface's pixels are mapped rather than taken from the heap.
constexpr std::size_t MappedFrom = std::size_t{1} << 20;

// Under the address sanitizer every block stays on the heap, where overruns are caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool HeapOnly = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool HeapOnly = true;
#else
constexpr bool HeapOnly = false;
#endif
#else
constexpr bool HeapOnly = false;
#endif

}

namespace {

// Mappings that surfaces gave back, kept for the next surfaces of the same size: a picture made
// again (a board rebuilt, a picture read again for a preview) then costs clearing its bytes
// instead of a page fault for every page, which costs several times as much. Two mappings of
// moderate size are kept, the newest; surfaces on any thread share them.
class TMappingCache {
public:
    // Never destroyed: a surface may go after the program's static objects have.
    static TMappingCache& Instance()
    {
        static TMappingCache& cache = *new TMappingCache;
        return cache;
    }
    // A kept mapping of exactly `length` bytes, or null.
    std::uint8_t* Take(std::size_t length)
    {
        const std::lock_guard lock(Mutex);
        for (std::size_t i = 0; i < Kept.size(); ++i) {
            if (Kept[i].Length == length) {
                std::uint8_t* mapping = Kept[i].Mapping;
                Kept.erase(Kept.begin() + static_cast<std::ptrdiff_t>(i));
                return mapping;
            }
        }
        return nullptr;
    }
    // Keeps a mapping, or unmaps it when it is too large; the oldest kept one goes when there are
    // too many.
    void Give(std::uint8_t* mapping, std::size_t length)
    {
        TEntry dropped{};
        {
            const std::lock_guard lock(Mutex);
            if (length > MaxLength) {
                dropped = {mapping, length};
            } else {
                if (Kept.size() == MaxKept) {
                    dropped = Kept.front();
                    Kept.erase(Kept.begin());
                }
                Kept.push_back({mapping, length});
            }
        }
        if (dropped.Mapping)
            munmap(dropped.Mapping, dropped.Length);
    }

private:
    struct TEntry {
        std::uint8_t* Mapping = nullptr;
        std::size_t Length = 0;
    };
    static constexpr std::size_t MaxKept = 2;
    static constexpr std::size_t MaxLength = std::size_t{32} << 20;
    std::mutex Mutex;
    std::vector<TEntry> Kept;
};

}

TPixelMemory::TPixelMemory(std::size_t bytes, bool mapped)
{
    bytes = std::max<std::size_t>(bytes, 1);
    if (mapped && bytes <= std::numeric_limits<std::size_t>::max() / 2) {
        // Room for a 2 MB-aligned run of whole 2 MB pages.
        const std::size_t run = (bytes + HugePage - 1) / HugePage * HugePage;
        const std::size_t length = run + HugePage;
        std::uint8_t* area = TMappingCache::Instance().Take(length);
        const bool kept = area != nullptr;
        if (!kept) {
            void* made = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            area = made == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(made);
        }
        if (area) {
            Mapping = std::unique_ptr<std::uint8_t, TUnmap>(area, TUnmap{length});
            const auto address = reinterpret_cast<std::uintptr_t>(area);
            Start = Mapping.get() + (HugePage - address % HugePage) % HugePage;
            if (kept) {
                std::memset(Start, 0, bytes);
            } else {
                // Only advice: without 2 MB pages the mapping works all the same.
                madvise(Start, run, MADV_HUGEPAGE);
            }
            return;
        }
    }
    Heap.reset(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
    Start = Heap.get();
}

void TPixelMemory::TFree::operator()(std::uint8_t* block) const { std::free(block); }

void TPixelMemory::TUnmap::operator()(std::uint8_t* mapping) const
{
    TMappingCache::Instance().Give(mapping, Bytes);
}

void TDibImage::DeleteBitmap()
{
    if (DeviceContext)
        DeviceContext->Detach();
    Bitmap = TPixelMemory();
    Bits = nullptr;
}

bool TDibImage::MakeBitmap()
{
    const std::size_t bytes = static_cast<std::size_t>(Stride) * static_cast<std::size_t>(Height);
    Bitmap = TPixelMemory(bytes, !HeapOnly && bytes >= MappedFrom);
    if (!Bitmap.Data())
        return false;
    Bits = Bitmap.Data();
    DeviceContext->Attach(Bits, Width, Height, Stride);
    return true;
}

bool TDibImage::Create(int width, int height, int dpiX, int dpiY)
{
    // Sizes come straight from picture files: refuse what no surface can be.
    if (!Fits(width, height))
        return false;
    const std::int64_t stride = StrideOf(width);

    DeleteBitmap();
    // The alpha plane belongs to the old size.
    if (width != Width || height != Height)
        Alpha.reset();
    Width = width;
    Height = height;
    Stride = static_cast<std::int32_t>(stride);
    if (dpiX != 0) {
        DpiX = dpiX;
        DpiY = dpiY;
    } else {
        DpiX = DpiY = 72;
    }
    BitmapInfo = TBitmapInfo{};
    BitmapInfo.Width = Width;
    BitmapInfo.Height = Height;
    BitmapInfo.SizeImage = static_cast<std::uint32_t>(stride * height);
    if (!DeviceContext)
        DeviceContext = std::make_unique<Dc>();
    if (!MakeBitmap())
        return false;
    DeviceContext->SetStretchBltMode(HALFTONE);
    SourceWidth = width;
    SourceHeight = height;
    return true;
}

bool TDibImage::CopyFrom(const TDibImage& source)
{
    if (&source == this)
        return true;
    ReleaseExtras();
    if (Bits && (Width != source.Width || Height != source.Height))
        DeleteBitmap();
    if (!DeviceContext)
        DeviceContext = std::make_unique<Dc>();
    if (!Bits) {
        Width = source.Width;
        Height = source.Height;
        Stride = source.Stride;
        BitmapInfo = source.BitmapInfo;
        DpiX = source.DpiX;
        DpiY = source.DpiY;
        if (!Fits(Width, Height) || !MakeBitmap())
            return false;
    }
    if (source.DC())
        DeviceContext->BitBlt(0, 0, Width, Height, *source.DC(), 0, 0);
    SourceWidth = source.SourceWidth;
    SourceHeight = source.SourceHeight;
    if (source.HasBrush)
        SetBrush(source.BrushColor);
    if (source.HasPen)
        SetPen(source.PenColor, source.PenWidth);
    if (source.HasFont && source.DC()) {
        DeviceContext->SelectFont(source.DC()->CurrentFont());
        DeviceContext->SetTextColor(source.DC()->GetTextColor());
        DeviceContext->SetBkColor(source.DC()->GetBkColor());
        DeviceContext->SetBkMode(source.DC()->GetBkMode());
        HasFont = true;
    }
    if (source.Alpha)
        Alpha = CopyBlock(source.Alpha, static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
    const auto copy = [](TBlock& to, std::uint32_t& toSize, const TBlock& from, std::uint32_t fromSize) {
        if (!from)
            return;
        to = CopyBlock(from, fromSize);
        if (to)
            toSize = fromSize;
    };
    copy(IccProfile, IccProfileSize, source.IccProfile, source.IccProfileSize);
    copy(Iptc, IptcSize, source.Iptc, source.IptcSize);
    copy(Xmp, XmpSize, source.Xmp, source.XmpSize);
    copy(Exif, ExifSize, source.Exif, source.ExifSize);
    copy(Comment, CommentSize, source.Comment, source.CommentSize);
    DeviceContext->SetStretchBltMode(HALFTONE);
    return true;
}

void TDibImage::SetBrush(COLORREF colour)
{
    BrushColor = colour;
    HasBrush = DeviceContext != nullptr;
    if (DeviceContext)
        DeviceContext->SelectBrush(CreateSolidBrush(colour));
}

void TDibImage::SetPen(COLORREF colour, int width)
{
    PenColor = colour;
    PenWidth = width;
    HasPen = DeviceContext != nullptr;
    if (DeviceContext)
        DeviceContext->SelectPen(CreatePen(colour, width));
}

void TDibImage::SetFont(std::string_view face, std::int16_t points, std::int16_t weight, std::uint8_t italic,
                        std::int8_t /*charset: text is Unicode here*/, COLORREF textColour,
                        COLORREF backColour, std::uint8_t transparent)
{
    if (!DeviceContext)
        return;
    // A negative height asks for the character height, as font heights from points do.
    const int height = Dc::LogPixelsY * points / -72;
    TFont font;
    font.Face = std::string(face);
    font.Height = std::abs(height);
    font.Bold = weight >= 600;
    font.Italic = italic != 0;
    DeviceContext->SetTextColor(textColour);
    DeviceContext->SetBkColor(backColour);
    DeviceContext->SetBkMode(transparent ? TRANSPARENT : OPAQUE);
    DeviceContext->SelectFont(font);
    HasFont = true;
}

bool TDibImage::PasteFromClipboard()
{
    const QImage picture = ClipboardImage();
    if (picture.isNull())
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_BGR888);
    if (rgb.isNull() || !Create(rgb.width(), rgb.height(), 0, 0))
        return false;
    const std::size_t bytes = static_cast<std::size_t>(Width) * 3;
    for (int y = 0; y < Height; ++y)
        std::memcpy(Row(Height - 1 - y), rgb.constScanLine(y), bytes);
    return true;
}

bool TDibImage::CopyToClipboard(int x, int y, int width, int height)
{
    if (!Bits)
        return false;
    // A size outside the picture means all of it; an offset that would not fit is dropped.
    int left = 0, top = 0, w = Width, h = Height;
    if (width > 0 && width < Width) {
        w = width;
        if (x > 0 && x + width <= Width)
            left = x;
    }
    if (height > 0 && height < Height) {
        h = height;
        if (y > 0 && y + height <= Height)
            top = y;
    }
    QImage picture(w, h, QImage::Format_BGR888);
    if (picture.isNull())
        return false;
    for (int i = 0; i < h; ++i)
        std::memcpy(picture.scanLine(i), Row(Height - 1 - (top + i)) + static_cast<std::size_t>(left) * 3,
                    static_cast<std::size_t>(w) * 3);
    return SetClipboardImage(picture);
}

void TDibImage::AdjustContrast(std::uint8_t percent)
{
    if (!Bits || Height <= 0)
        return;
    const float factor = static_cast<float>(percent) / 100.0f;
    std::array<std::uint8_t, 256> map{};
    for (int v = 0; v < 256; ++v) {
        // Single precision, one step at a time: the results depend on each rounding.
        float f = static_cast<float>(v) / 255.0f;
        f = f - 0.5f;
        f = f * factor;
        f = f + 0.5f;
        f = f * 255.0f;
        const int r = static_cast<int>(f);
        map[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    }
    for (int r = 0; r < Height; ++r) {
        std::uint8_t* p = Row(r);
        for (int i = 0; i < Width * 3; ++i)
            p[i] = map[p[i]];
    }
}

bool TDibImage::Sharpen()
{
    if (!Bits)
        return false;
    const auto stride = static_cast<std::size_t>(Stride);
    std::unique_ptr<std::uint8_t[]> buffers[2] = {
        std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[stride]),
        std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[stride])};
    if (!buffers[0] || !buffers[1])
        return false;
    const double c = static_cast<double>(0.09f);
    const double d = c / std::sqrt(2.0);
    const double centre = (d + c) * 4 + 1;
    // Picture row y (from the top) is memory row Height - 1 - y.
    const auto pictureRow = [&](int y) { return Row(Height - 1 - y); };
    int pending = -1;   // the finished row still waiting in a buffer
    for (int y = 1; y <= Height - 2; ++y) {
        std::uint8_t* out = buffers[y & 1].get();
        const std::uint8_t* above = pictureRow(y - 1);
        const std::uint8_t* row = pictureRow(y);
        const std::uint8_t* below = pictureRow(y + 1);
        std::memcpy(out, row, stride);
        for (int x = 1; x <= Width - 2; ++x) {
            for (int ch = 0; ch < 3; ++ch) {
                const std::size_t l = static_cast<std::size_t>(x - 1) * 3 + ch, m = l + 3, r = m + 3;
                double s = 0;
                s += -d * above[l];
                s += -c * above[m];
                s += -d * above[r];
                s += -c * row[l];
                s += centre * row[m];
                s += -c * row[r];
                s += -d * below[l];
                s += -c * below[m];
                s += -d * below[r];
                out[m] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(s), 0, 255));
            }
        }
        // Row y - 1 goes back only now: row y had to read it unfiltered.
        if (pending >= 0)
            std::memcpy(pictureRow(pending), buffers[pending & 1].get(), stride);
        pending = y;
    }
    if (pending >= 0)
        std::memcpy(pictureRow(pending), buffers[pending & 1].get(), stride);
    return true;
}

}
