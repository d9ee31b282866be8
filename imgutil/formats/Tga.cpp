// The TGA reader. The 18-byte header (little-endian) holds: ID length, colour map type, image
// type, first map index, map length, map entry size, the origin, width, height, pixel depth and
// the descriptor (bit 5: rows stored top-down; bits 6 and 7: interleave). The ID field, the
// colour map (B, G, R entries) and the pixels follow.
#include "imgutil/formats/Tga.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/SourceColumns.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace GrlImgUt {

namespace {

enum class TRows { Mapped, Bits16, Bits24 };

struct THeader {
    int IdLength = 0;
    int MapType = 0;
    int ImageType = 0;
    int FirstIndex = 0;
    int MapLength = 0;
    int MapEntryBits = 0;
    int Width = 0;
    int Height = 0;
    int Depth = 0;
    int Descriptor = 0;
    bool Rle = false;
    int PixelBytes = 0;
    TRows Rows = TRows::Bits24;
    bool TopDown() const { return Descriptor & 0x20; }
};

// Reads and checks the header, the ID field and the colour map (as red, green, blue entries).
TTgaOutcome ReadStart(TByteSource& source, THeader& h, std::vector<std::array<std::uint8_t, 3>>& map)
{
    std::uint8_t b[18];
    if (source.Read(b, sizeof b) != sizeof b)
        return TTgaOutcome::InputEnded;
    h.IdLength = b[0];
    h.MapType = b[1];
    h.ImageType = b[2];
    h.FirstIndex = Get16(b + 3, false);
    h.MapLength = Get16(b + 5, false);
    h.MapEntryBits = b[7];
    h.Width = Get16(b + 12, false);
    h.Height = Get16(b + 14, false);
    h.Depth = b[16] == 15 ? 16 : b[16];
    h.Descriptor = b[17];
    h.PixelBytes = h.Depth / 8;
    if (h.MapType > 1 || h.Width == 0 || h.Height == 0 || h.PixelBytes < 1 || h.PixelBytes > 4
        || h.Depth % 8 != 0 || (h.Descriptor & 0xC0) != 0)
        return TTgaOutcome::BadFile;
    int type = h.ImageType;
    if (type > 8) {
        h.Rle = true;
        type -= 8;
    }
    bool grey = false;
    if (type == 1 && h.PixelBytes == 1 && h.MapType == 1)
        h.Rows = TRows::Mapped;
    else if (type == 2 && h.PixelBytes == 2)
        h.Rows = TRows::Bits16;
    else if (type == 2 && h.PixelBytes >= 3)
        h.Rows = TRows::Bits24;
    else if (type == 3 && h.PixelBytes == 1)
        grey = true;
    else
        return TTgaOutcome::BadFile;
    if (!source.Skip(h.IdLength))
        return TTgaOutcome::InputEnded;
    if (h.MapLength != 0) {
        if (h.MapLength > 256 || h.FirstIndex != 0 || h.MapEntryBits != 24)
            return TTgaOutcome::BadColourMap;
        map.resize(static_cast<std::size_t>(h.MapLength));
        for (auto& entry : map) {
            std::uint8_t bgr[3];
            if (source.Read(bgr, 3) != 3)
                return TTgaOutcome::InputEnded;
            entry = {bgr[2], bgr[1], bgr[0]};
        }
    } else if (h.MapType == 1) {
        return TTgaOutcome::BadFile;
    }
    return grey ? TTgaOutcome::Grey : TTgaOutcome::Read;
}

// Reads the stored pixels of one row at a time, raw or from run-length packets, which may run on
// across rows: a packet byte h of 128 or more repeats the next pixel h - 127 times, a smaller one
// is followed by h + 1 pixels.
class TPixelReader {
public:
    TPixelReader(TByteSource& source, const THeader& header)
        : Source(source)
        , Bytes(static_cast<std::size_t>(header.PixelBytes))
        , Rle(header.Rle)
        , Stored(static_cast<std::size_t>(header.Width) * Bytes)
    {
    }

    // The stored bytes of the next row, in `into` or a buffer of its own; null when the file ends
    // first.
    const std::uint8_t* Row(std::uint8_t* into = nullptr)
    {
        std::uint8_t* const row = into ? into : Stored.data();
        if (!Rle)
            return Source.Read(row, Stored.size()) == Stored.size() ? row : nullptr;
        const std::size_t width = Stored.size() / Bytes;
        for (std::size_t x = 0; x < width;) {
            std::uint8_t* to = row + x * Bytes;
            if (Repeats > 0) {
                const std::size_t n = std::min<std::size_t>(Repeats, width - x);
                Fill(to, n);
                Repeats -= static_cast<int>(n);
                x += n;
            } else if (Literals > 0) {
                const std::size_t n = std::min<std::size_t>(Literals, width - x);
                if (Source.Read(to, n * Bytes) != n * Bytes)
                    return nullptr;
                Literals -= static_cast<int>(n);
                x += n;
            } else if (!Packets(row, x, width)) {
                // Fewer bytes read ahead than the longest packet: one packet byte by byte, its
                // pixel, repeated, or the count of the pixels that follow.
                const int h = Source.Get();
                if (h < 0)
                    return nullptr;
                if (h >= 128) {
                    if (Source.Read(Last, Bytes) != Bytes)
                        return nullptr;
                    Repeats = h - 127;
                } else {
                    Literals = h + 1;
                }
            }
        }
        return row;
    }

private:
    // `n` copies of Last at `to`.
    void Fill(std::uint8_t* to, std::size_t n) const { Fill(to, n, Last); }
    void Fill(std::uint8_t* to, std::size_t n, const std::uint8_t* pixel) const
    {
        // Byte stores: a call to copy a few bytes costs more than the bytes.
        if (Bytes == 3) {
            const std::uint8_t b = pixel[0], g = pixel[1], r = pixel[2];
            for (std::size_t i = 0; i < n * 3; i += 3) {
                to[i] = b;
                to[i + 1] = g;
                to[i + 2] = r;
            }
        } else {
            for (std::size_t i = 0; i < n; ++i, to += Bytes)
                std::memcpy(to, pixel, Bytes);
        }
    }

    // Places whole packets from the bytes read ahead into the row from pixel x on, as long as
    // they hold the longest packet, so that no packet needs a check of its own; a packet that
    // runs on past the row leaves the rest of its pixels to come. False when it placed nothing.
    bool Packets(std::uint8_t* row, std::size_t& x, std::size_t width)
    {
        const TByteSource::TWindow window = Source.Peek();
        const std::uint8_t* p = window.Begin;
        const std::size_t longest = 1 + 128 * Bytes;
        const std::size_t start = x;
        while (x < width && static_cast<std::size_t>(window.End - p) >= longest) {
            const int h = *p++;
            const std::size_t count = static_cast<std::size_t>(h & 127) + 1;
            const std::size_t n = std::min(count, width - x);
            std::uint8_t* to = row + x * Bytes;
            if (h >= 128) {
                Fill(to, n, p);
                if (n < count) {
                    std::memcpy(Last, p, Bytes);
                    Repeats = static_cast<int>(count - n);
                }
                p += Bytes;
            } else {
                // Eight bytes at a time, for the same reason.
                const std::size_t bytes = n * Bytes;
                std::size_t i = 0;
                for (; i + 8 <= bytes; i += 8)
                    std::memcpy(to + i, p + i, 8);
                for (; i < bytes; ++i)
                    to[i] = p[i];
                p += bytes;
                Literals = static_cast<int>(count - n);
            }
            x += n;
        }
        Source.Take(p);
        return x > start;
    }

    TByteSource& Source;
    std::size_t Bytes;
    bool Rle;
    std::vector<std::uint8_t> Stored;
    int Repeats = 0;    // copies of Last still to come
    int Literals = 0;   // stored pixels still to come
    std::uint8_t Last[4] = {};
};

// Turns one stored row into blue, green, red; a 5-bit field c becomes c x 255 / 31, rounded.
TTgaOutcome ConvertRow(const std::uint8_t* p, const THeader& h,
                       const std::vector<std::array<std::uint8_t, 3>>& map, std::uint8_t* bgr)
{
    const auto width = static_cast<std::size_t>(h.Width);
    switch (h.Rows) {
    case TRows::Mapped:
        for (std::size_t x = 0; x < width; ++x, bgr += 3) {
            if (p[x] >= map.size())
                return TTgaOutcome::BadFile;
            const auto& rgb = map[p[x]];
            bgr[0] = rgb[2];
            bgr[1] = rgb[1];
            bgr[2] = rgb[0];
        }
        break;
    case TRows::Bits16:
        for (std::size_t x = 0; x < width; ++x, bgr += 3, p += 2) {
            const unsigned v = Get16(p, false);
            const auto five = [](unsigned c) { return static_cast<std::uint8_t>((c * 255 + 15) / 31); };
            bgr[0] = five(v & 31);
            bgr[1] = five((v >> 5) & 31);
            bgr[2] = five((v >> 10) & 31);
        }
        break;
    case TRows::Bits24:   // 4 bytes a pixel; 3-byte pixels are read into place as they are
        for (std::size_t x = 0; x < width; ++x, bgr += 3, p += 4) {
            bgr[0] = p[0];
            bgr[1] = p[1];
            bgr[2] = p[2];
        }
        break;
    }
    return TTgaOutcome::Read;
}

// For each source row counted from the top, the output row it fills or -1: the rule's walk from
// the top, where a later row that the walk sends to the same output row replaces the earlier one.
std::vector<int> RowTargets(const TShrink& shrink, int height)
{
    std::vector<int> winner(static_cast<std::size_t>(shrink.Height), -1);
    TStepWalk walk(shrink.RowStep, shrink.Height);
    for (int y = 0; y < height; ++y) {
        const int out = walk.Next(y);
        if (out >= 0)
            winner[static_cast<std::size_t>(out)] = y;
    }
    std::vector<int> targets(static_cast<std::size_t>(height), -1);
    for (int out = 0; out < shrink.Height; ++out)
        if (winner[static_cast<std::size_t>(out)] >= 0)
            targets[static_cast<std::size_t>(winner[static_cast<std::size_t>(out)])] = out;
    return targets;
}

}

TTgaOutcome ReadTgaPicture(TByteSource& source, TDibImage& image, int maxWidth, int maxHeight,
                           const TReadStop& stop)
{
    THeader h;
    std::vector<std::array<std::uint8_t, 3>> map;
    const TTgaOutcome start = ReadStart(source, h, map);
    if (start != TTgaOutcome::Read)
        return start;
    // The pixels must fit in what is left of the file before their surface is made: a run packet
    // gives at most 128 pixels.
    const std::int64_t pixels = static_cast<std::int64_t>(h.Width) * h.Height;
    const std::int64_t least = h.Rle ? (pixels + 127) / 128 * (1 + h.PixelBytes) : pixels * h.PixelBytes;
    if (source.Remaining() < least)
        return TTgaOutcome::InputEnded;
    const TShrink shrink = ShrinkToLimits(h.Width, h.Height, maxWidth, maxHeight);
    if (!shrink.Fits || !image.Create(shrink.Width, shrink.Height, 0, 0))
        return TTgaOutcome::BadFile;
    image.SourceWidth = h.Width;
    image.SourceHeight = h.Height;

    // Raw blue, green, red rows from the bottom, as the surface keeps them: read into it in one piece.
    const bool asStored = h.Rows == TRows::Bits24 && h.PixelBytes == 3;
    if (!h.Rle && asStored && !h.TopDown() && !shrink.Shrunk
        && image.Stride == static_cast<std::int64_t>(h.Width) * 3) {
        if (stop.Asked())
            return TTgaOutcome::Stopped;
        const std::size_t bytes = static_cast<std::size_t>(image.Stride) * static_cast<std::size_t>(h.Height);
        if (source.Read(image.Bits, bytes) == bytes)
            return TTgaOutcome::Read;
        // A bottom-up picture shows nothing of a failed read.
        std::memset(image.Bits, 0, bytes);
        return TTgaOutcome::InputEnded;
    }
    const std::vector<int> columns = SourceColumns(shrink, h.Width);
    const std::vector<int> targets = RowTargets(shrink, h.Height);
    // Rows go straight into the surface unless they are shrunk.
    std::vector<std::uint8_t> shrunk(shrink.Shrunk ? static_cast<std::size_t>(h.Width) * 3 : 0);
    TPixelReader reader(source, h);
    for (int i = 0; i < h.Height; ++i) {
        const int top = h.TopDown() ? i : h.Height - 1 - i;
        const int out = targets[static_cast<std::size_t>(top)];
        std::uint8_t* d = out < 0 ? nullptr : image.Row(shrink.Height - 1 - out);
        std::uint8_t* bgr = shrink.Shrunk || !d ? shrunk.data() : d;
        // Stored blue, green, red pixels are read straight into place.
        const bool stopped = stop.Asked();
        const std::uint8_t* stored = stopped ? nullptr : reader.Row(asStored ? bgr : nullptr);
        const TTgaOutcome outcome = stopped ? TTgaOutcome::Stopped
            : !stored                       ? TTgaOutcome::InputEnded
            : asStored                      ? TTgaOutcome::Read
                                            : ConvertRow(stored, h, map, bgr);
        if (outcome != TTgaOutcome::Read) {
            // A bottom-up picture shows nothing of a failed read: the rows it filled go black
            // again. A top-down one keeps the rows before the failed one, which may have been
            // filled in part.
            for (int k = h.TopDown() ? i : 0; k <= i; ++k) {
                const int o = targets[static_cast<std::size_t>(h.TopDown() ? k : h.Height - 1 - k)];
                if (o >= 0 && (!h.TopDown() || !shrink.Shrunk))
                    std::memset(image.Row(shrink.Height - 1 - o), 0, static_cast<std::size_t>(image.Stride));
            }
            return outcome;
        }
        if (!d || !shrink.Shrunk)
            continue;
        for (int x = 0; x < shrink.Width; ++x, d += 3) {
            const std::uint8_t* s = bgr + 3 * static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    return TTgaOutcome::Read;
}

bool TImgSettings::ReadTga(const std::string& path, int maxWidth, int maxHeight)
{
    if (!Target)
        return false;
    const TPictureFile file = OpenPictureFile(path);
    if (!file)
        return false;
    TByteSource source(file.get());
    return ReadTgaPicture(source, *Target, maxWidth, maxHeight, TReadFlags::Of(*this).Stop)
        == TTgaOutcome::Read;
}

}
