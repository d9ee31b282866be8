// The Windows bitmap reader: uncompressed 8, 24 and 32 bits per pixel, after the OS/2 core header
// or the Windows info header.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/ReaderKit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace GrlImgUt {

namespace {

// A header size of 12 selects the core layout; any other size is read as the info layout, of which
// only the first 40 bytes are used.
constexpr std::uint32_t CoreHeaderSize = 12;

// The core header fills only the size and bit count; compression, resolution and colour count stay
// 0.
struct TBmpHeader {
    std::int64_t Width = 0;
    std::int64_t Height = 0;   // negative: rows stored top-down
    int BitCount = 0;
    std::uint32_t Compression = 0;
    int DpiX = 0;
    int DpiY = 0;
    std::uint32_t ColoursUsed = 0;
    bool Core = false;   // the OS/2 core header
};

bool ReadAt(std::FILE* file, std::int64_t offset, std::uint8_t* into, std::size_t size)
{
    // True only when the seek succeeds and every requested byte is read.
    return ::fseeko(file, offset, SEEK_SET) == 0 && std::fread(into, 1, size, file) == size;
}

int DpiOf(std::int32_t pixelsPerMetre)
{
    // Example: 2835 pixels per metre × 0.0254 = 72.0, rounded to 72 dpi.
    return static_cast<int>(static_cast<float>(pixelsPerMetre) * 2.54f / 100.0f + 0.5f);
}

TBmpHeader ReadHeader(std::FILE* file, std::uint32_t headerSize)
{
    TBmpHeader h;
    std::uint8_t b[40] = {};
    h.Core = headerSize == CoreHeaderSize;
    // The header follows the 14-byte file header, so it is read at offset 14.
    if (!ReadAt(file, 14, b, h.Core ? CoreHeaderSize : sizeof b))
        return h;   // the width stays 0 and the file is refused
    if (h.Core) {
        h.Width = Get16(b + 4, false);
        h.Height = Get16(b + 6, false);
        h.BitCount = Get16(b + 10, false);
        return h;
    }
    // Read as signed 32-bit values so that a negative height (top-down rows) survives.
    h.Width = static_cast<std::int32_t>(Get32(b + 4, false));
    h.Height = static_cast<std::int32_t>(Get32(b + 8, false));
    h.BitCount = Get16(b + 14, false);
    h.Compression = Get32(b + 16, false);
    h.DpiX = DpiOf(static_cast<std::int32_t>(Get32(b + 24, false)));
    h.DpiY = DpiOf(static_cast<std::int32_t>(Get32(b + 28, false)));
    h.ColoursUsed = Get32(b + 32, false);
    return h;
}

}

bool TImgSettings::ReadBmp(const std::string& path, int maxWidth, int maxHeight)
{
    if (!Target)
        return false;
    TDibImage& image = *Target;
    const TReadStop stop = TReadFlags::Of(*this).Stop;
    std::int64_t fileSize = 0;
    const TPictureFile file = OpenPictureFile(path, fileSize);
    if (!file)
        return false;

    std::uint8_t fileHeader[18];
    if (std::fread(fileHeader, 1, 14, file.get()) != 14 || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return false;
    // The offset of the first pixel row from the start of the file.
    const std::int64_t pixelOffset = Get32(fileHeader + 10, false);
    std::uint32_t headerSize = 0;
    // When these 4 bytes cannot be read, headerSize stays 0 and the info layout is tried.
    if (std::fread(fileHeader + 14, 1, 4, file.get()) == 4)
        headerSize = Get32(fileHeader + 14, false);
    const TBmpHeader h = ReadHeader(file.get(), headerSize);
    // Only uncompressed 8-, 24- and 32-bit files are read; any other case is refused.
    if (h.Width < 1 || h.Compression != 0 || (h.BitCount != 8 && h.BitCount != 24 && h.BitCount != 32))
        return false;

    // Sizes in 64 bits: every pixel the header claims must lie within the file, so that a few
    // bytes cannot claim a large surface.
    const std::int64_t width = h.Width;
    const std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
    const int bytesPerPixel = h.BitCount / 8;
    // Rows are padded to 4 bytes: width 3 at 24 bits is 9 bytes, rounded up to 12.
    const std::int64_t rowSize = (width * bytesPerPixel + 3) / 4 * 4;
    if (height < 1 || rowSize > fileSize
        || pixelOffset + (height - 1) * rowSize + width * bytesPerPixel > fileSize)
        return false;

    // The colour table is zeroed first: a file may hold fewer entries than it says.
    std::array<std::uint8_t, 256 * 4> table{};
    int tableSize = 0;
    const int entrySize = h.Core ? 3 : 4;
    if (h.BitCount == 8) {
        // A colour count of 0, or one above 256, means a full table of 256 entries.
        tableSize =
            !h.Core && h.ColoursUsed >= 1 && h.ColoursUsed <= 256 ? static_cast<int>(h.ColoursUsed) : 256;
        // The table follows the header at 14 + headerSize; a short read leaves the remaining
        // entries zero.
        if (::fseeko(file.get(), 14 + std::int64_t{headerSize}, SEEK_SET) == 0)
            std::fread(table.data(), 1, static_cast<std::size_t>(tableSize * entrySize), file.get());
    }

    const TShrink shrink = ShrinkToLimits(width, height, maxWidth, maxHeight);
    if (!shrink.Fits || !image.Create(shrink.Width, shrink.Height, h.DpiX, h.DpiY))
        return false;
    image.SourceWidth = static_cast<std::int32_t>(width);
    image.SourceHeight = static_cast<std::int32_t>(height);
    const bool topDown = h.Height < 0;
    const int outWidth = shrink.Width, outHeight = shrink.Height;

    // 24-bit rows have the surface's own layout: read straight into it, bottom-up files a band of
    // rows at a time.
    if (h.BitCount == 24 && !shrink.Shrunk) {
        if (::fseeko(file.get(), pixelOffset, SEEK_SET) != 0)
            return true;
        // Example: rowSize 12 gives 1048576 / 12 = 87381 rows per read. Top-down files go one row
        // at a time, each into the mirrored row of the surface.
        const int band = topDown ? 1 : static_cast<int>(std::max<std::int64_t>(1, (1 << 20) / rowSize));
        for (int row = 0; row < outHeight; row += band) {
            if (stop.Asked())
                return false;
            const int rows = std::min(band, outHeight - row);
            std::uint8_t* into = topDown ? image.Row(outHeight - 1 - row) : image.Row(row);
            const auto bytes = static_cast<std::size_t>(rowSize * rows);
            if (std::fread(into, 1, bytes, file.get()) != bytes)
                break;
        }
        return true;
    }

    // For each output column, the source column to take it from.
    const std::vector<int> columns = ColumnMap(shrink, width);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowSize));
    TStepWalk rows(shrink.RowStep, outHeight);
    std::int64_t position = -1;
    for (std::int64_t row = 0; row < height; ++row) {
        // A negative result marks a source row that is skipped by the shrink.
        const int out = rows.Next(row);
        if (out < 0)
            continue;
        if (stop.Asked())
            return false;
        const std::int64_t at = pixelOffset + row * rowSize;
        // Consecutive rows follow one another in the file, so the seek is skipped when the file
        // already stands at the row.
        if (at != position && ::fseeko(file.get(), at, SEEK_SET) != 0)
            break;
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        // The zeroed tail turns a short read at the end of the file into black pixels.
        std::memset(buffer.data() + got, 0, buffer.size() - got);
        position = at + static_cast<std::int64_t>(got);
        std::uint8_t* target = image.Row(topDown ? outHeight - 1 - out : out);
        for (int x = 0; x < outWidth; ++x) {
            const std::uint8_t* s = buffer.data()
                + static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]) * bytesPerPixel;
            if (h.BitCount == 8)
                s = table.data() + static_cast<std::size_t>(*s < tableSize ? *s : 0) * entrySize;
            // Three bytes per pixel are copied: the fourth byte of a 32-bit pixel or of a 4-byte
            // table entry is dropped.
            target[0] = s[0];
            target[1] = s[1];
            target[2] = s[2];
            target += 3;
        }
    }
    return true;
}

}
