// The Sun raster reader. The 32-byte header holds eight big-endian numbers: magic, width, height,
// depth, data length, type, colour map type and colour map length. The colour map follows (all its
// reds, then the greens, then the blues), then the rows, each padded to an even number of bytes.
#include "imgutil/formats/SunRaster.h"

#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/SourceColumns.h"

#include <array>
#include <cstring>
#include <vector>

namespace GrlImgUt {

namespace {

enum TType : std::uint32_t { TypeOld = 0, TypeStandard = 1, TypeRgb = 3 };
enum TMapType : std::uint32_t { MapNone = 0, MapEqualRgb = 1 };

struct THeader {
    std::uint32_t Width = 0, Height = 0, Depth = 0, Type = 0, MapType = 0, MapLength = 0;
    std::int64_t RowBytes() const { return (static_cast<std::int64_t>(Width) * Depth + 15) / 16 * 2; }
};

// Colour map entries in surface order (blue, green, red); entries the map does not give are black.
using TPalette = std::array<std::array<std::uint8_t, 3>, 256>;

bool ReadHeader(TByteSource& source, THeader& header)
{
    std::uint8_t b[32];
    if (source.Read(b, sizeof b) != sizeof b || Get32BE(b) != SunRasterMagic)
        return false;
    header.Width = Get32BE(b + 4);
    header.Height = Get32BE(b + 8);
    header.Depth = Get32BE(b + 12);
    header.Type = Get32BE(b + 20);
    header.MapType = Get32BE(b + 24);
    header.MapLength = Get32BE(b + 28);
    const bool depth = header.Depth == 1 || header.Depth == 8 || header.Depth == 24 || header.Depth == 32;
    const bool type = header.Type == TypeOld || header.Type == TypeStandard || header.Type == TypeRgb;
    const bool map = header.MapType == MapNone || header.MapType == MapEqualRgb;
    return depth && type && map && header.Width >= 1 && header.Height >= 1 && header.Width <= 0x7FFFFFFF
        && header.Height <= 0x7FFFFFFF;
}

// Reads the colour map of a picture of 8 bits or fewer; a map of a colour picture is passed over.
bool ReadMap(TByteSource& source, const THeader& header, TPalette& palette, bool& mapped)
{
    mapped = false;
    if (header.MapType != MapEqualRgb || header.MapLength == 0 || header.Depth > 8)
        return source.Skip(header.MapLength);
    const std::uint32_t entries = header.MapLength / 3;
    if (header.MapLength % 3 != 0 || entries > (1u << header.Depth))
        return false;
    std::uint8_t planes[3][256];
    for (auto& plane : planes)
        if (source.Read(plane, entries) != entries)
            return false;
    palette = {};
    for (std::uint32_t i = 0; i < entries; ++i)
        palette[i] = {planes[2][i], planes[1][i], planes[0][i]};
    mapped = true;
    return true;
}

// Turns the used pixels of one stored row into blue, green, red: pixel `columns[x]`, or every pixel
// in order when `columns` is null. Colour pixels are blue, green, red (after a pad byte at 32
// bits); the RGB type swaps them.
void ConvertRow(const THeader& header, const TPalette& palette, const std::uint8_t* row, const int* columns,
                int count, std::uint8_t* d)
{
    const auto source = [&](int x) { return static_cast<std::size_t>(columns ? columns[x] : x); };
    const auto put = [](std::uint8_t* d, const std::array<std::uint8_t, 3>& c) {
        d[0] = c[0];
        d[1] = c[1];
        d[2] = c[2];
    };
    if (header.Depth == 1) {
        for (int x = 0; x < count; ++x, d += 3) {
            const std::size_t at = source(x);
            put(d, palette[(row[at >> 3] >> (7 - (at & 7))) & 1]);
        }
        return;
    }
    if (header.Depth == 8) {
        for (int x = 0; x < count; ++x, d += 3)
            put(d, palette[row[source(x)]]);
        return;
    }
    const std::size_t bytes = header.Depth / 8;
    const std::size_t first = header.Depth == 32 ? 1 : 0;
    if (!columns && bytes == 3 && header.Type != TypeRgb) {
        std::memcpy(d, row, 3 * static_cast<std::size_t>(count));
        return;
    }
    const std::size_t blue = header.Type == TypeRgb ? first + 2 : first;
    const std::size_t red = header.Type == TypeRgb ? first : first + 2;
    for (int x = 0; x < count; ++x, d += 3) {
        const std::uint8_t* p = row + source(x) * bytes;
        d[0] = p[blue];
        d[1] = p[first + 1];
        d[2] = p[red];
    }
}

}

bool ReadSunRaster(TByteSource& source, TDibImage& image, int maxWidth, int maxHeight, const TReadStop& stop)
{
    THeader header;
    TPalette palette{};
    bool mapped = false;
    if (!ReadHeader(source, header) || !ReadMap(source, header, palette, mapped))
        return false;
    if (!mapped) {
        // Without a map, 8-bit samples are grey and a set bit is black.
        for (int i = 0; i < 256; ++i)
            palette[static_cast<std::size_t>(i)].fill(static_cast<std::uint8_t>(i));
        if (header.Depth == 1) {
            palette[0].fill(255);
            palette[1].fill(0);
        }
    }
    const TShrink shrink = ShrinkToLimits(header.Width, header.Height, maxWidth, maxHeight);
    const std::int64_t rowBytes = header.RowBytes();
    if (!shrink.Fits || rowBytes > MaxWorkBytes || source.Remaining() < rowBytes * header.Height)
        return false;
    const std::vector<int> columns = SourceColumns(shrink, header.Width);
    std::vector<std::uint8_t> row;   // a row too long for the read-ahead
    if (!image.Create(shrink.Width, shrink.Height, 0, 0))
        return false;
    image.SourceWidth = static_cast<std::int32_t>(header.Width);
    image.SourceHeight = static_cast<std::int32_t>(header.Height);

    TStepWalk rows(shrink.RowStep, shrink.Height);
    for (std::int64_t y = 0; y < header.Height; ++y) {
        const int out = rows.Next(y);
        // The file's size was checked above; only a file that shrinks while it is read, or a
        // stop, ends here.
        const std::uint8_t* stored = nullptr;
        const bool read = !stop.Asked()
            && (out < 0 ? source.Skip(rowBytes)
                        : (stored = source.Next(static_cast<std::size_t>(rowBytes), row)) != nullptr);
        if (!read) {
            image.Create(1, 1, 0, 0);   // nothing of a picture that failed stays
            return false;
        }
        if (out >= 0)
            ConvertRow(header, palette, stored, shrink.Shrunk ? columns.data() : nullptr, shrink.Width,
                       image.Row(shrink.Height - 1 - out));
    }
    return true;
}

}
