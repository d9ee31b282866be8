// The TIFF module (libtovak-tiff.so): reads TIFF and DNG files for the TIFF reader and writes them
// for the TIFF writer. It is the only part of the program that links the TIFF library (and through
// it a dozen compression libraries), and it is loaded the first time a TIFF file is read or written
// (imgutil/formats/CodecModule.h).
#include "imgutil/formats/TiffCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace GrlImgUt {

namespace {

// The library would otherwise print its complaints about every odd file.
void Quiet()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
    });
}

struct TTiffClose {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TTiffHandle = std::unique_ptr<TIFF, TTiffClose>;

// Plain 8-bit RGB in strips, stored top row first: the RGBA interface would only widen its pixels
// for a second pass to narrow them again.
bool IsPlainRgb(TIFF* tif)
{
    std::uint16_t photometric = 0, bits = 0, samples = 0, planar = 0, orientation = 0, format = 0, extra = 0;
    std::uint16_t* extraKinds = nullptr;
    return !TIFFIsTiled(tif) && TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)
        && photometric == PHOTOMETRIC_RGB && TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits)
        && bits == 8 && TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) && samples == 3
        && TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar) && planar == PLANARCONFIG_CONTIG
        && TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation) && orientation == ORIENTATION_TOPLEFT
        && TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format) && format == SAMPLEFORMAT_UINT
        && TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraKinds) && extra == 0;
}

class TLibtiffDecoder final : public TTiffDecoder {
public:
    ~TLibtiffDecoder() override
    {
        if (RgbaBegun)
            TIFFRGBAImageEnd(&Rgba);
    }

    bool Open(int fd, const char* name, std::int64_t maxAlloc) override
    {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0)
            FileSize = static_cast<std::uint64_t>(st.st_size);
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options) {
            ::close(fd);
            return false;
        }
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(maxAlloc));
        TIFF* tif = TIFFFdOpenExt(fd, name, "r", options);
        TIFFOpenOptionsFree(options);
        if (!tif) {
            ::close(fd);
            return false;
        }
        Tif.reset(tif);
        return true;
    }

    TTiffFacts Facts() const override
    {
        TTiffFacts facts;
        TIFF* tif = Tif.get();
        if (!tif)
            return facts;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &facts.Width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &facts.Height);
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &facts.ResolutionUnit);
        if (!TIFFGetFieldDefaulted(tif, TIFFTAG_XRESOLUTION, &facts.XResolution))
            facts.XResolution = 0;
        if (!TIFFGetFieldDefaulted(tif, TIFFTAG_YRESOLUTION, &facts.YResolution))
            facts.YResolution = 0;
        facts.PlainRgb = IsPlainRgb(tif);
        facts.Tiled = TIFFIsTiled(tif);
        facts.HasRowsPerStrip = TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &facts.RowsPerStrip);
        facts.HasTileLength = TIFFGetField(tif, TIFFTAG_TILELENGTH, &facts.TileLength);
        facts.HasTileWidth = TIFFGetField(tif, TIFFTAG_TILEWIDTH, &facts.TileWidth);
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &facts.Compression);
        facts.RowBytes = static_cast<std::int64_t>(std::min<std::uint64_t>(TIFFScanlineSize64(tif), Largest));
        TakeSizes(tif, facts);
        return facts;
    }

    bool Blob(TTiffBlob which, const std::uint8_t*& data, std::uint32_t& size) const override
    {
        static constexpr std::uint32_t tags[] = {TIFFTAG_ICCPROFILE, TIFFTAG_RICHTIFFIPTC, TIFFTAG_PHOTOSHOP,
                                                 TIFFTAG_XMLPACKET};
        std::uint32_t count = 0;
        void* bytes = nullptr;
        if (!Tif || !TIFFGetField(Tif.get(), tags[static_cast<int>(which)], &count, &bytes) || !count
            || !bytes)
            return false;
        data = static_cast<const std::uint8_t*>(bytes);
        size = count;
        return true;
    }

    bool ReadStrip(std::uint32_t strip, std::uint8_t* into, std::int64_t size) override
    {
        return Tif && TIFFReadEncodedStrip(Tif.get(), strip, into, static_cast<tmsize_t>(size)) == size;
    }

    bool ReadRows(std::uint32_t firstRow, std::uint32_t rows, std::uint8_t* into,
                  std::int64_t rowBytes) override
    {
        if (!Tif || TIFFIsTiled(Tif.get())
            || TIFFScanlineSize64(Tif.get()) != static_cast<std::uint64_t>(rowBytes))
            return false;
        for (std::uint32_t k = 0; k < rows; ++k)
            if (TIFFReadScanline(Tif.get(), into + static_cast<std::size_t>(rowBytes) * k, firstRow + k, 0)
                < 0)
                return false;
        return true;
    }

    bool BeginRgba(TTiffRgba& rgba) override
    {
        char message[1024];
        if (!Tif || RgbaBegun || !TIFFRGBAImageOK(Tif.get(), message)
            || !TIFFRGBAImageBegin(&Rgba, Tif.get(), 1, message))
            return false;
        RgbaBegun = true;
        Rgba.req_orientation = ORIENTATION_TOPLEFT;
        rgba.Width = Rgba.width;
        rgba.Height = Rgba.height;
        rgba.Orientation = Rgba.orientation;
        rgba.AnyBand = ByScanlines();
        return true;
    }

    bool ReadRgba(std::uint32_t firstRow, std::uint32_t rows, std::uint32_t firstColumn,
                  std::uint32_t columns, std::uint32_t* raster) override
    {
        if (!RgbaBegun)
            return false;
        if (firstColumn == 0 && columns == Rgba.width && ByScanlines())
            return ReadRgbaRows(firstRow, rows, raster);
        Rgba.row_offset = static_cast<int>(firstRow);
        Rgba.col_offset = static_cast<int>(firstColumn);
        return TIFFRGBAImageGet(&Rgba, raster, columns, rows) != 0;
    }

private:
    static constexpr std::uint64_t Largest = std::numeric_limits<std::int64_t>::max() / 2;

    // What the strips or tiles take in the file and what they decode to. Each must have bytes of
    // its own: there can be no more of them than the file has bytes, and the loop stays that short.
    void TakeSizes(TIFF* tif, TTiffFacts& facts) const
    {
        const bool tiled = TIFFIsTiled(tif);
        const std::uint32_t units = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
        std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
        TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
        const std::uint64_t decoded =
            tiled ? TIFFTileSize64(tif) * units : TIFFVStripSize64(tif, facts.Height) * planes;
        facts.DecodedBytes = static_cast<std::int64_t>(std::min<std::uint64_t>(decoded, Largest));
        facts.StoredBytes = -1;
        if (units == 0 || units > FileSize)
            return;
        std::uint64_t stored = 0;
        for (std::uint32_t i = 0; i < units; ++i) {
            const std::uint64_t offset = TIFFGetStrileOffset(tif, i), count = TIFFGetStrileByteCount(tif, i);
            if (count == 0 || offset > FileSize || count > FileSize - offset)
                return;
            stored += count;
        }
        facts.StoredBytes = static_cast<std::int64_t>(stored);
    }

    // Whether the RGBA interface's pixels can be fed a row at a time: strips of samples stored
    // together, whose rows the library decodes one after another. Subsampled colour (other than
    // in JPEG strips, which the library hands over as RGB) comes in blocks of rows, and the old
    // JPEG coding has a path of its own.
    bool ByScanlines() const
    {
        TIFF* tif = Tif.get();
        std::uint16_t compression = 0, photometric = 0, horizontal = 1, vertical = 1;
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        if (photometric == PHOTOMETRIC_YCBCR && compression != COMPRESSION_JPEG)
            TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical);
        return RgbaBegun && Rgba.isContig && Rgba.put.contig && !TIFFIsTiled(tif)
            && compression != COMPRESSION_OJPEG && horizontal == 1 && vertical == 1;
    }

    // Decodes the rows one after another and hands them to the RGBA interface's own conversion,
    // turned as the file's orientation asks, as the interface does for whole strips.
    bool ReadRgbaRows(std::uint32_t firstRow, std::uint32_t rows, std::uint32_t* raster)
    {
        const tmsize_t line = TIFFScanlineSize(Tif.get());
        if (line <= 0)
            return false;
        try {
            Rows.resize(static_cast<std::size_t>(line) * rows);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!ReadRows(firstRow, rows, Rows.data(), line))
            return false;
        const std::uint32_t w = Rgba.width;
        const bool upward = TiffStoredBottomUp(Rgba.orientation);
        const bool mirrored = TiffStoredRightToLeft(Rgba.orientation);
        const auto width = static_cast<std::int32_t>(w);
        if (upward)
            Rgba.put.contig(&Rgba, raster + std::size_t{w} * (rows - 1), 0, rows - 1, w, rows, 0, -2 * width,
                            Rows.data());
        else
            Rgba.put.contig(&Rgba, raster, 0, 0, w, rows, 0, 0, Rows.data());
        if (mirrored)
            for (std::uint32_t k = 0; k < rows; ++k)
                std::reverse(raster + std::size_t{w} * k, raster + std::size_t{w} * (k + 1));
        return true;
    }

    // Declared first, so that it is closed last.
    TTiffHandle Tif;
    TIFFRGBAImage Rgba{};
    bool RgbaBegun = false;
    std::vector<std::uint8_t> Rows;   // the decoded rows of a band, for the RGBA interface
    std::uint64_t FileSize = 0;
};

// The file being written: straight into the file being saved, where the library seeks back to
// finish its directories, and reads them back where it must.
struct TSinkFile {
    TFileSink* File = nullptr;
    std::uint64_t At = 0;
};

tmsize_t ReadSink(thandle_t handle, void* data, tmsize_t size)
{
    auto& f = *static_cast<TSinkFile*>(handle);
    if (size < 0)
        return 0;
    const std::size_t n = f.File->ReadAt(f.At, data, static_cast<std::size_t>(size));
    f.At += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteSink(thandle_t handle, void* data, tmsize_t size)
{
    auto& f = *static_cast<TSinkFile*>(handle);
    if (size < 0 || !f.File->WriteAt(f.At, data, static_cast<std::size_t>(size)))
        return -1;
    f.At += static_cast<std::uint64_t>(size);
    return size;
}

toff_t SeekSink(thandle_t handle, toff_t offset, int whence)
{
    auto& f = *static_cast<TSinkFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = f.At;
    else if (whence == SEEK_END)
        base = f.File->Size();
    f.At = base + offset;
    return f.At;
}

int CloseSink(thandle_t) { return 0; }
toff_t SizeOfSink(thandle_t handle) { return static_cast<TSinkFile*>(handle)->File->Size(); }
int MapSink(thandle_t, void**, toff_t*) { return 0; }
void UnmapSink(thandle_t, void*, toff_t) {}

bool Encode(const TTiffEncoding& e, TRgbRows& rows, TFileSink& file)
{
    TSinkFile sink{&file, 0};
    // Little-endian whatever the machine: the caller patches the finished file in that order.
    TTiffHandle tif(TIFFClientOpen("picture.tif", "wl", &sink, ReadSink, WriteSink, SeekSink, CloseSink,
                                   SizeOfSink, MapSink, UnmapSink));
    if (!tif)
        return false;
    TIFF* t = tif.get();
    const bool set = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, e.Width)
        && TIFFSetField(t, TIFFTAG_IMAGELENGTH, e.Height) && TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3)
        && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
        && TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (!set)
        return false;
    // An orientation out of range is refused by the library and the default stays.
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (e.Orientation != ORIENTATION_TOPLEFT)
        TIFFSetField(t, TIFFTAG_ORIENTATION, e.Orientation);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, e.XResolution);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, e.YResolution);
    // A compression this library cannot write fails at the first strip.
    TIFFSetField(t, TIFFTAG_COMPRESSION, e.Compression);
    if (e.Compression == COMPRESSION_JPEG)
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, e.JpegQuality);
    if (!TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, e.RowsPerStrip))
        return false;
    if (e.IccProfile && e.IccProfileSize)
        TIFFSetField(t, TIFFTAG_ICCPROFILE, e.IccProfileSize, e.IccProfile);
    for (const auto& [tag, text] : e.Texts)
        TIFFSetField(t, tag, text.c_str());
    if (e.ExifPointer && !TIFFSetField(t, TIFFTAG_EXIFIFD, std::uint64_t{0}))
        return false;

    const tmsize_t lineSize = TIFFScanlineSize(t);
    if (lineSize < static_cast<tmsize_t>(e.Width) * 3)
        return false;
    struct TFree {
        void operator()(void* p) const { _TIFFfree(p); }
    };
    const std::unique_ptr<std::uint8_t, TFree> line(static_cast<std::uint8_t*>(_TIFFmalloc(lineSize)));
    if (!line)
        return false;
    for (std::uint32_t y = 0; y < e.Height; ++y) {
        rows.Row(y, line.get());
        if (TIFFWriteScanline(t, line.get(), y, 0) != 1)
            return false;
    }
    if (!TIFFFlush(t))
        return false;
    tif.reset();
    return file.Size() > 0;
}

}

}

// Exceptions must not cross into the program.
extern "C" __attribute__((visibility("default"))) GrlImgUt::TTiffDecoder* TovakMakeTiffDecoder()
{
    try {
        GrlImgUt::Quiet();
        return std::make_unique<GrlImgUt::TLibtiffDecoder>().release();
    } catch (...) {
        return nullptr;
    }
}
static_assert(std::is_same_v<decltype(&TovakMakeTiffDecoder), GrlImgUt::TTiffDecoderFactory>);

extern "C" __attribute__((visibility("default"))) bool
TovakEncodeTiff(const GrlImgUt::TTiffEncoding& encoding, GrlImgUt::TRgbRows& rows, GrlImgUt::TFileSink& file)
{
    try {
        GrlImgUt::Quiet();
        return GrlImgUt::Encode(encoding, rows, file);
    } catch (...) {
        return false;
    }
}
static_assert(std::is_same_v<decltype(&TovakEncodeTiff), GrlImgUt::TTiffEncoder>);
