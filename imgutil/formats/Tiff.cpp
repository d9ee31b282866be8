// The TIFF reader, for TIFF and DNG files: the first directory through the TIFF library's RGBA
// interface, its resolution and metadata tags, and an EXIF block built from the file's own
// directories.
//
// The TIFF library (with the compression libraries it pulls in) lives in the TIFF module
// (TiffCodec.h), loaded on the first TIFF read, never at start.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/TiffCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <unistd.h>
#include <vector>

namespace GrlImgUt {

namespace {

// The TIFF module's decoder: loaded on the first TIFF read.
std::unique_ptr<TTiffDecoder> NewDecoder()
{
    static const auto make = LoadCodecEntry<TTiffDecoderFactory>(TiffModuleFile, TiffDecoderSymbol);
    return std::unique_ptr<TTiffDecoder>(make ? make() : nullptr);
}

// Opens the file through our own regular-file check; the library gets a descriptor of its own.
std::unique_ptr<TTiffDecoder> OpenTiff(const std::string& path, std::int64_t& fileSize)
{
    const TPictureFile file = OpenPictureFile(path, fileSize);
    if (!file)
        return nullptr;
    std::unique_ptr<TTiffDecoder> decoder = NewDecoder();
    if (!decoder)
        return nullptr;
    const int fd = ::dup(::fileno(file.get()));
    if (fd < 0 || !decoder->Open(fd, path.c_str(), MaxWorkBytes))
        return nullptr;
    return decoder;
}

// Whether the file can hold the picture: every strip or tile has bytes of its own in it, and they
// decode to no more than their coding's best allows. Codings whose best has no useful bound (JPEG
// with arithmetic coding, JBIG, LZMA, ZSTD and the like) are held to the first rule alone, and the
// old JPEG coding, whose strips may say nothing of their size, to neither.
bool FileCanHold(const TTiffFacts& facts, std::int64_t fileSize)
{
    if (facts.Compression == TiffCompressionOldJpeg)
        return true;
    if (facts.StoredBytes < 0 || facts.StoredBytes > fileSize)
        return false;
    std::int64_t best = 0;   // bytes decoded from a byte
    switch (facts.Compression) {
    case TiffCompressionNone:
        best = 1;
        break;
    case TiffCompressionPackBits:   // 128 bytes from a run of two
        best = 64;
        break;
    case TiffCompressionLzw:   // a 12-bit code stands for at most 4096 bytes
        best = 4096;
        break;
    case TiffCompressionDeflate:
    case TiffCompressionOldDeflate:   // 258 bytes from a match of two bits
        best = 1032;
        break;
    case TiffCompressionCcittRle:
    case TiffCompressionCcittFax3:
    case TiffCompressionCcittFax4:
    case TiffCompressionCcittRleWord:   // a row from a bit at the least
        best = 8 * std::max<std::int64_t>(facts.RowBytes, 1);
        break;
    default:
        return true;
    }
    return facts.DecodedBytes / best <= facts.StoredBytes;
}

int DpiOf(std::uint16_t unit, float resolution)
{
    float dpi = 0;
    if (unit == TiffResolutionInch)
        dpi = resolution + 0.5f;
    else if (unit == TiffResolutionCentimetre)
        dpi = resolution * 2.54f + 0.5f;
    // A resolution no whole number of dots holds (or no number at all) says nothing.
    if (!(dpi > -2147483648.0f && dpi < 2147483648.0f))
        return 0;
    return static_cast<int>(dpi);
}

void TakeTags(const TTiffDecoder& decoder, const TReadFlags& flags, TDibImage& image)
{
    const std::uint8_t* data = nullptr;
    std::uint32_t count = 0;
    if (decoder.Blob(TTiffBlob::IccProfile, data, count))
        TakeBlock(image.IccProfile, image.IccProfileSize, data, count);
    if (flags.KeepIptc) {
        // This library delivers the IPTC record as the bytes the file stores (older ones gave
        // 32-bit words in the machine's order).
        if (decoder.Blob(TTiffBlob::RichTiffIptc, data, count))
            TakeBlock(image.Iptc, image.IptcSize, data, count);
        if (!image.Iptc && decoder.Blob(TTiffBlob::Photoshop, data, count))
            TakeBlock(image.Iptc, image.IptcSize, data, count);
    }
    if (flags.KeepXmp && decoder.Blob(TTiffBlob::Xmp, data, count))
        TakeBlock(image.Xmp, image.XmpSize, data, count);
}

// What one call into the library decodes at most, where the file lets it be split: a few
// megabytes, which take a small fraction of a second, so that a stop asked for is seen soon.
constexpr std::int64_t BandBytes = std::int64_t{4} << 20;

// Converts a row of the library's R, G, B, A pixels to the surface's B, G, R, four pixels to three
// words at a time; answers the AND of their alpha values.
std::uint32_t ToBgr(const std::uint32_t* source, std::uint8_t* pixel, int width)
{
    static_assert(std::endian::native == std::endian::little, "words are stored low byte first");
    std::uint32_t alpha = 0xFFFFFFFFu;
    int x = 0;
    for (; x + 4 <= width; x += 4, source += 4, pixel += 12) {
        // Each pixel word holds R in its lowest byte, then G, B and A.
        const std::uint32_t a = source[0], b = source[1], c = source[2], d = source[3];
        const auto bgr = [](std::uint32_t p) {
            return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
        };
        const std::uint32_t pa = bgr(a), pb = bgr(b), pc = bgr(c), pd = bgr(d);
        const std::uint32_t words[3] = {pa | (pb << 24), (pb >> 8) | (pc << 16), (pc >> 16) | (pd << 8)};
        std::memcpy(pixel, words, sizeof words);
        alpha &= a & b & c & d;
    }
    for (; x < width; ++x, ++source, pixel += 3) {
        pixel[0] = static_cast<std::uint8_t>(TiffBlue(*source));
        pixel[1] = static_cast<std::uint8_t>(TiffGreen(*source));
        pixel[2] = static_cast<std::uint8_t>(TiffRed(*source));
        alpha &= *source;
    }
    return alpha >> 24;
}

// The output row of each picture row (counted from the top), or -1: the rule's walk runs from the
// bottom row up, as the surface is stored.
std::vector<int> OutputRows(const TShrink& shrink, std::uint32_t height)
{
    std::vector<int> outRow(height, -1);
    TStepWalk walk(shrink.RowStep, shrink.Height);
    for (std::uint32_t i = 0; i < height; ++i)
        if (const int out = walk.Next(i); out >= 0)
            outRow[height - 1 - i] = out;
    return outRow;
}

// Reads a plain RGB picture into the surface, strip by strip, or a band of rows at a time where
// the strips are too tall to be taken whole. False when the library fails or the read is asked to
// stop; the rows taken so far stay.
bool DecodeStrips(TTiffDecoder& decoder, const TTiffFacts& facts, const TShrink& shrink, TDibImage& image,
                  const TReadStop& stop)
{
    const std::uint32_t width = facts.Width, height = facts.Height;
    std::uint32_t rowsPerStrip = facts.HasRowsPerStrip ? facts.RowsPerStrip : height;
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);
    const std::int64_t rowBytes = std::int64_t{width} * 3;
    const bool wholeStrips = rowBytes * rowsPerStrip <= BandBytes;
    const std::uint32_t band = wholeStrips
        ? rowsPerStrip
        : static_cast<std::uint32_t>(std::clamp<std::int64_t>(BandBytes / rowBytes, 1, height));
    if (rowBytes * band > MaxWorkBytes)
        return false;
    const std::unique_ptr<std::uint8_t[]> strip(new (std::nothrow)
                                                    std::uint8_t[static_cast<std::size_t>(rowBytes * band)]);
    if (!strip)
        return false;
    const std::vector<int> columns = ColumnMap(shrink, width);
    const std::vector<int> outRow = OutputRows(shrink, height);
    const int outWidth = shrink.Width;
    for (std::uint32_t first = 0; first < height; first += band) {
        const std::uint32_t rows = std::min(band, height - first);
        if (stop.Asked())
            return false;
        const bool read = wholeStrips ? decoder.ReadStrip(first / rowsPerStrip, strip.get(), rowBytes * rows)
                                      : decoder.ReadRows(first, rows, strip.get(), rowBytes);
        if (!read)
            return false;
        for (std::uint32_t j = 0; j < rows; ++j) {
            const int out = outRow[first + j];
            if (out < 0)
                continue;
            const std::uint8_t* source = strip.get() + static_cast<std::size_t>(rowBytes) * j;
            std::uint8_t* pixel = image.Row(out);
            if (!shrink.Shrunk) {
                // Every column in turn: a plain swap, which the compiler can vectorise.
                for (int x = 0; x < outWidth; ++x, pixel += 3, source += 3) {
                    pixel[0] = source[2];
                    pixel[1] = source[1];
                    pixel[2] = source[0];
                }
                continue;
            }
            for (int x = 0; x < outWidth; ++x, pixel += 3) {
                const std::uint8_t* p =
                    source + std::size_t{3} * static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]);
                pixel[0] = p[2];
                pixel[1] = p[1];
                pixel[2] = p[0];
            }
        }
    }
    return true;
}

// Renders one band of the picture into `raster` (Width words a row): at once, or for a tiled file
// a few tile columns at a time, so that no single call runs long. False when the library fails or
// the read is asked to stop.
class TBandReader {
public:
    TBandReader(TTiffDecoder& decoder, const TTiffFacts& facts, const TTiffRgba& img, std::uint32_t band,
                const TReadStop& stop)
        : Decoder(decoder)
        , Img(img)
        , Stop(stop)
        , Columns(img.Width)
    {
        const std::int64_t tileWidth = facts.Tiled && facts.HasTileWidth ? facts.TileWidth : 0;
        if (tileWidth > 0 && std::int64_t{band} * img.Width * 4 > BandBytes) {
            const std::int64_t tiles =
                std::max<std::int64_t>(1, BandBytes / (std::int64_t{band} * tileWidth * 4));
            Columns = static_cast<std::uint32_t>(std::min<std::int64_t>(tiles * tileWidth, img.Width));
        }
    }
    // The memory a window of the band takes besides the band itself.
    std::int64_t WindowBytes(std::uint32_t band) const
    {
        return Columns < Img.Width ? std::int64_t{band} * Columns * 4 : 0;
    }
    bool Read(std::uint32_t offset, std::uint32_t rows, std::uint32_t* raster)
    {
        if (Columns >= Img.Width)
            return !Stop.Asked() && Decoder.ReadRgba(offset, rows, 0, Img.Width, raster);
        const bool mirrored = TiffStoredRightToLeft(Img.Orientation);
        Window.resize(std::size_t{rows} * Columns);
        for (std::uint32_t first = 0; first < Img.Width; first += Columns) {
            const std::uint32_t count = std::min(Columns, Img.Width - first);
            if (Stop.Asked() || !Decoder.ReadRgba(offset, rows, first, count, Window.data()))
                return false;
            // A window of a picture stored from the right lands mirrored.
            const std::uint32_t at = mirrored ? Img.Width - first - count : first;
            for (std::uint32_t j = 0; j < rows; ++j)
                std::memcpy(raster + std::size_t{j} * Img.Width + at, Window.data() + std::size_t{j} * count,
                            std::size_t{count} * 4);
        }
        return true;
    }

private:
    TTiffDecoder& Decoder;
    const TTiffRgba& Img;
    const TReadStop& Stop;
    std::uint32_t Columns;   // of one window
    std::vector<std::uint32_t> Window;
};

// Decodes the picture band by band (whole strips or tile rows at a time, so that nothing is
// decoded twice, or bands of any height where the strips are read a row at a time) and takes the
// used pixels into the surface and the alpha plane. False when the library fails or the read is
// asked to stop; the rows taken so far stay.
bool DecodeBands(TTiffDecoder& decoder, const TTiffFacts& facts, const TTiffRgba& img, const TShrink& shrink,
                 TDibImage& image, bool& translucent, const TReadStop& stop)
{
    const std::uint32_t width = img.Width, height = img.Height;
    std::uint32_t band = 0;
    if (img.AnyBand) {
        band = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(BandBytes / (std::int64_t{width} * 4), 1, height));
    } else {
        std::uint32_t unit = height;
        if (facts.Tiled ? facts.HasTileLength : facts.HasRowsPerStrip)
            unit = facts.Tiled ? facts.TileLength : facts.RowsPerStrip;
        unit = std::clamp<std::uint32_t>(unit, 1, height);
        // Bands of at least 64 rows, whole units each.
        const std::uint32_t units = std::max<std::uint32_t>(1, 64 / unit);
        band = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{unit} * units, height));
    }
    TBandReader reader(decoder, facts, img, band, stop);
    if (std::int64_t{band} * width * 4 + reader.WindowBytes(band) > MaxWorkBytes)
        return false;
    // Left as it comes: the library fills every pixel of a band it answers for, and a band of one
    // strip as tall as the picture must not cost its memory before the strip is found in the file.
    const std::unique_ptr<std::uint32_t[]> raster(new (std::nothrow)
                                                      std::uint32_t[std::size_t{band} * width]);
    if (!raster)
        return false;

    const int outWidth = shrink.Width, outHeight = shrink.Height;
    const std::vector<int> columns = ColumnMap(shrink, width);
    const std::vector<int> outRow = OutputRows(shrink, height);
    std::vector<bool> covered(static_cast<std::size_t>(outHeight), false);
    for (const int out : outRow)
        if (out >= 0)
            covered[static_cast<std::size_t>(out)] = true;
    const bool bottomUp = TiffStoredBottomUp(img.Orientation);
    for (std::uint32_t offset = 0; offset < height; offset += band) {
        const std::uint32_t rows = std::min(band, height - offset);
        if (!reader.Read(offset, rows, raster.get()))
            return false;
        for (std::uint32_t j = 0; j < rows; ++j) {
            // The band comes top row first, in picture order.
            const std::uint32_t pictureRow = bottomUp ? height - offset - rows + j : offset + j;
            const int out = outRow[pictureRow];
            if (out < 0)
                continue;
            const std::uint32_t* source = raster.get() + std::size_t{j} * width;
            std::uint8_t* pixel = image.Row(out);
            std::uint32_t opaque = 0xFFu;
            if (!shrink.Shrunk) {
                opaque = ToBgr(source, pixel, outWidth);
            } else {
                for (int x = 0; x < outWidth; ++x, pixel += 3) {
                    const std::uint32_t p = source[columns[static_cast<std::size_t>(x)]];
                    pixel[0] = static_cast<std::uint8_t>(TiffBlue(p));
                    pixel[1] = static_cast<std::uint8_t>(TiffGreen(p));
                    pixel[2] = static_cast<std::uint8_t>(TiffRed(p));
                    opaque &= TiffAlpha(p);
                }
            }
            // The plane is written only once some pixel is not opaque: the rows before it were,
            // and the rows the walk leaves out stay transparent.
            if (!translucent && opaque != 0xFFu) {
                translucent = true;
                std::memset(image.Alpha.get(), 0xFF,
                            static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
                for (int r = 0; r < outHeight; ++r)
                    if (!covered[static_cast<std::size_t>(r)])
                        std::memset(image.Alpha.get() + static_cast<std::size_t>(r) * outWidth, 0,
                                    static_cast<std::size_t>(outWidth));
            }
            if (translucent) {
                std::uint8_t* alpha = image.Alpha.get() + static_cast<std::size_t>(out) * outWidth;
                for (int x = 0; x < outWidth; ++x)
                    alpha[x] =
                        static_cast<std::uint8_t>(TiffAlpha(source[columns[static_cast<std::size_t>(x)]]));
            }
        }
    }
    return true;
}

// The EXIF block: a small TIFF structure in the file's byte order with IFD0's descriptive entries,
// the Exif directory and the interoperability directory, each value copied behind them.
class TExifBuilder {
public:
    TExifBuilder(std::FILE* file, std::int64_t fileSize)
        : File(file)
        , FileSize(fileSize)
    {
    }

    // The block, or empty when there is none.
    std::vector<std::uint8_t> Build();

private:
    struct TEntry {
        std::uint16_t Tag = 0;
        std::uint16_t Type = 0;
        std::uint32_t Count = 0;
        std::uint8_t Value[4] = {};   // the value field as the file holds it
    };

    static std::uint32_t TypeSize(std::uint16_t type)
    {
        static constexpr std::uint8_t sizes[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
        return type < 14 ? sizes[type] : 0;
    }
    // Computed in 16 bits, as the format's writers of old did.
    static std::uint32_t ValueSize(const TEntry& e) { return ((e.Count % 65536) * TypeSize(e.Type)) % 65536; }
    bool ReadAt(std::int64_t offset, std::uint8_t* into, std::size_t size)
    {
        std::memset(into, 0, size);
        return offset >= 0 && ::fseeko(File, offset, SEEK_SET) == 0
            && std::fread(into, 1, size, File) == size;
    }
    TEntry Parse(const std::uint8_t* b) const
    {
        TEntry e;
        e.Tag = Get16(b, BigEndian);
        e.Type = Get16(b + 2, BigEndian);
        e.Count = Get32(b + 4, BigEndian);
        std::memcpy(e.Value, b + 8, 4);
        return e;
    }
    void Put(const TEntry& e, std::size_t at)
    {
        Put16(e.Tag, &Block[at], BigEndian);
        Put16(e.Type, &Block[at + 2], BigEndian);
        Put32(e.Count, &Block[at + 4], BigEndian);
        std::memcpy(&Block[at + 8], e.Value, 4);
    }
    // How a step ended: a short read keeps the block as it is, a block that cannot grow is dropped.
    enum class TStep { Done, ShortRead, NoRoom };
    // Reads the directory at `offset` and appends it to the block, at `start`.
    TStep AppendDirectory(std::int64_t offset, std::vector<TEntry>& entries, std::size_t& start);
    // Copies the out-of-line values of the entries, written from `first` on, to the block's end.
    TStep AppendValues(std::vector<TEntry>& entries, std::size_t first);
    bool Grow(std::uint64_t bytes)
    {
        // Values longer than the whole file cannot be there.
        if (Block.size() + bytes > static_cast<std::uint64_t>(FileSize) + 16 * 65536)
            return false;
        Block.resize(Block.size() + bytes);
        return true;
    }

    std::FILE* File;
    std::int64_t FileSize;
    bool BigEndian = false;
    std::vector<std::uint8_t> Block;
};

TExifBuilder::TStep TExifBuilder::AppendValues(std::vector<TEntry>& entries, std::size_t first)
{
    std::uint64_t total = 0;
    for (const TEntry& e : entries)
        if (ValueSize(e) > 4)
            total += ValueSize(e);
    std::size_t next = Block.size();
    if (total && !Grow(total))
        return TStep::NoRoom;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TEntry& e = entries[i];
        const std::uint32_t size = ValueSize(e);
        if (size <= 4 || next + size > Block.size())
            continue;
        const std::int64_t old = Get32(e.Value, BigEndian);
        if (::fseeko(File, old, SEEK_SET) != 0)
            continue;
        if (std::fread(&Block[next], 1, size, File) != size)
            return TStep::ShortRead;
        Put32(static_cast<std::uint32_t>(next), e.Value, BigEndian);
        Put(e, first + 12 * i);
        next += size;
    }
    return TStep::Done;
}

TExifBuilder::TStep TExifBuilder::AppendDirectory(std::int64_t offset, std::vector<TEntry>& entries,
                                                  std::size_t& start)
{
    std::uint8_t word[2];
    if (!ReadAt(offset, word, 2))
        return TStep::ShortRead;
    const std::uint16_t count = Get16(word, BigEndian);
    std::vector<std::uint8_t> raw(std::size_t{count} * 12);
    if (std::fread(raw.data(), 1, raw.size(), File) != raw.size())
        return TStep::ShortRead;
    start = Block.size();
    if (!Grow(6 + raw.size()))
        return TStep::NoRoom;
    Put16(count, &Block[start], BigEndian);
    entries.clear();
    for (std::size_t i = 0; i < count; ++i) {
        TEntry e = Parse(&raw[12 * i]);
        // Types the format does not know become a single number.
        if (e.Type >= 14) {
            e.Type = 4;
            e.Count = 1;
        }
        entries.push_back(e);
        Put(e, start + 2 + 12 * i);
    }
    return TStep::Done;
}

std::vector<std::uint8_t> TExifBuilder::Build()
{
    std::uint8_t header[8];
    if (!ReadAt(0, header, 8))
        return {};
    if (header[0] == 'M' && header[1] == 'M')
        BigEndian = true;
    else if (header[0] != 'I' || header[1] != 'I')
        return {};
    if (Get16(header + 2, BigEndian) != 42)
        return {};
    std::uint8_t word[2];
    if (!ReadAt(Get32(header + 4, BigEndian), word, 2))
        return {};
    const std::uint16_t count = Get16(word, BigEndian);
    std::vector<std::uint8_t> raw(std::size_t{count} * 12);
    if (std::fread(raw.data(), 1, raw.size(), File) != raw.size())
        return {};

    static constexpr std::uint16_t Kept[] = {270, 271, 272, 274, 305, 306, 315, 33432, 34665, 40965};
    std::vector<TEntry> entries;
    // The pointers to the other two directories, and where their entries lie in the block.
    std::int64_t exifOffset = 0, interopOffset = 0;
    std::size_t exifAt = 0, interopAt = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TEntry e = Parse(&raw[12 * i]);
        if (e.Type >= 14 || std::find(std::begin(Kept), std::end(Kept), e.Tag) == std::end(Kept))
            continue;
        if (e.Tag == 34665) {
            exifOffset = Get32(e.Value, BigEndian);
            exifAt = 10 + 12 * entries.size();
        } else if (e.Tag == 40965) {
            interopOffset = Get32(e.Value, BigEndian);
            interopAt = 10 + 12 * entries.size();
        }
        entries.push_back(e);
    }
    if (entries.empty())
        return {};
    Block.assign(14 + 12 * entries.size(), 0);
    std::memcpy(Block.data(), header, 8);
    Put32(8, &Block[4], BigEndian);
    Put16(static_cast<std::uint16_t>(entries.size()), &Block[8], BigEndian);
    for (std::size_t i = 0; i < entries.size(); ++i)
        Put(entries[i], 10 + 12 * i);
    TStep step = AppendValues(entries, 10);

    std::vector<TEntry> directory;
    std::size_t start = 0;
    if (step == TStep::Done && exifOffset && exifAt) {
        step = AppendDirectory(exifOffset, directory, start);
        if (step == TStep::Done) {
            Put32(static_cast<std::uint32_t>(start), &Block[exifAt + 8], BigEndian);
            for (std::size_t i = 0; i < directory.size(); ++i)
                if (directory[i].Tag == 40965) {
                    interopOffset = Get32(directory[i].Value, BigEndian);
                    interopAt = start + 2 + 12 * i;
                }
            step = AppendValues(directory, start + 2);
        }
    }
    if (step == TStep::Done && interopOffset && interopAt) {
        step = AppendDirectory(interopOffset, directory, start);
        if (step == TStep::Done) {
            Put32(static_cast<std::uint32_t>(start), &Block[interopAt + 8], BigEndian);
            step = AppendValues(directory, start + 2);
        }
    }
    if (step == TStep::NoRoom)
        return {};
    return std::move(Block);
}

}

void TImgSettings::ReadTiffExif(const std::string& path)
{
    if (!Target)
        return;
    std::int64_t fileSize = 0;
    const TPictureFile file = OpenPictureFile(path, fileSize);
    if (!file)
        return;
    Target->Exif.reset();
    TExifBuilder builder(file.get(), fileSize);
    const std::vector<std::uint8_t> block = builder.Build();
    if (!block.empty())
        TakeBlock(Target->Exif, Target->ExifSize, block.data(), block.size());
}

bool TImgSettings::ReadTiff(const std::string& path, int maxWidth, int maxHeight)
{
    if (!Target)
        return false;
    TDibImage& image = *Target;
    const TReadFlags flags = TReadFlags::Of(*this);
    std::int64_t fileSize = 0;
    const std::unique_ptr<TTiffDecoder> decoder = OpenTiff(path, fileSize);
    if (!decoder)
        return false;

    const TTiffFacts facts = decoder->Facts();
    const std::uint32_t width = facts.Width, height = facts.Height;
    const int dpiX = DpiOf(facts.ResolutionUnit, facts.XResolution);
    const int dpiY = DpiOf(facts.ResolutionUnit, facts.YResolution);

    if (!flags.NoMetadata) {
        TakeTags(*decoder, flags, image);
        if (flags.KeepExif)
            ReadTiffExif(path);
    }

    // The whole picture is decoded even when it is shrunk: the pixel limit of every reader
    // bounds it (in ShrinkToLimits), and the read stops when asked.
    if (!FileCanHold(facts, fileSize))
        return false;
    if (width > 0 && height > 0 && facts.PlainRgb) {
        const TShrink shrink = ShrinkToLimits(width, height, maxWidth, maxHeight);
        if (!shrink.Fits || !image.Create(shrink.Width, shrink.Height, dpiX, dpiY))
            return false;
        image.SourceWidth = static_cast<std::int32_t>(width);
        image.SourceHeight = static_cast<std::int32_t>(height);
        return DecodeStrips(*decoder, facts, shrink, image, flags.Stop);
    }
    TTiffRgba img;
    if (!decoder->BeginRgba(img))
        return false;

    const TShrink shrink = ShrinkToLimits(img.Width, img.Height, maxWidth, maxHeight);
    if (!shrink.Fits || !image.Create(shrink.Width, shrink.Height, dpiX, dpiY))
        return false;
    image.SourceWidth = static_cast<std::int32_t>(img.Width);
    image.SourceHeight = static_cast<std::int32_t>(img.Height);
    const std::size_t planeSize =
        static_cast<std::size_t>(shrink.Width) * static_cast<std::size_t>(shrink.Height);
    image.Alpha = NewBlock(planeSize);
    if (!image.Alpha)
        return false;
    bool translucent = false;
    const bool decoded = DecodeBands(*decoder, facts, img, shrink, image, translucent, flags.Stop);
    // A picture that stopped early has rows the plane never got.
    if (!translucent || !decoded)
        image.Alpha.reset();
    return decoded;
}

}
