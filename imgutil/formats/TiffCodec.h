#pragma once
// What the TIFF reader and writer (Tiff.cpp, TiffWriter.cpp) and the TIFF module
// (imgutil/modules/Libtiff.cpp) share. The module is the only part of the program that links the
// TIFF library, which pulls in a dozen compression libraries: it is loaded on the first TIFF read
// or write, never at start. No type of the library appears here.
#include "imgutil/formats/FileSink.h"
#include "imgutil/formats/RgbRows.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace GrlImgUt {

// Numbers of the format that the reader works with.
enum : std::uint16_t {
    TiffResolutionInch = 2,
    TiffResolutionCentimetre = 3,
    TiffOrientationTopLeft = 1,
    TiffOrientationTopRight = 2,
    TiffOrientationBottomRight = 3,
    TiffOrientationBottomLeft = 4,
    TiffOrientationRightTop = 6,
    TiffOrientationRightBottom = 7,
    TiffOrientationLeftBottom = 8,
    TiffCompressionNone = 1,
    TiffCompressionCcittRle = 2,
    TiffCompressionCcittFax3 = 3,
    TiffCompressionCcittFax4 = 4,
    TiffCompressionLzw = 5,
    TiffCompressionOldJpeg = 6,
    TiffCompressionJpeg = 7,
    TiffCompressionDeflate = 8,
    TiffCompressionCcittRleWord = 32771,
    TiffCompressionPackBits = 32773,
    TiffCompressionOldDeflate = 32946,
};

// Orientations whose rows are stored from the bottom of the picture up, and those whose rows are
// stored from the right, as the RGBA interface turns them.
constexpr bool TiffStoredBottomUp(std::uint16_t orientation)
{
    return orientation == TiffOrientationBottomRight || orientation == TiffOrientationBottomLeft
        || orientation == TiffOrientationRightBottom || orientation == TiffOrientationLeftBottom;
}
constexpr bool TiffStoredRightToLeft(std::uint16_t orientation)
{
    return orientation == TiffOrientationTopRight || orientation == TiffOrientationBottomRight
        || orientation == TiffOrientationRightTop || orientation == TiffOrientationRightBottom;
}

// The RGBA interface's pixel words: red in the lowest byte, then green, blue and alpha.
constexpr std::uint32_t TiffRed(std::uint32_t p) { return p & 0xFFu; }
constexpr std::uint32_t TiffGreen(std::uint32_t p) { return (p >> 8) & 0xFFu; }
constexpr std::uint32_t TiffBlue(std::uint32_t p) { return (p >> 16) & 0xFFu; }
constexpr std::uint32_t TiffAlpha(std::uint32_t p) { return p >> 24; }

// What the first directory says, as far as the reader asks.
struct TTiffFacts {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint16_t ResolutionUnit = 0;   // with the format's default
    float XResolution = 0;              // 0 when the file has none
    float YResolution = 0;
    // 8-bit RGB in strips, contiguous, stored top row first, unsigned, no extra samples: read as
    // it is rather than through the RGBA interface.
    bool PlainRgb = false;
    bool Tiled = false;
    bool HasRowsPerStrip = false;   // with the format's default
    std::uint32_t RowsPerStrip = 0;
    bool HasTileLength = false;
    std::uint32_t TileLength = 0;
    bool HasTileWidth = false;
    std::uint32_t TileWidth = 0;
    std::uint16_t Compression = 1;
    std::int64_t RowBytes = 0;   // of a row of samples as stored, before any compression
    // The bytes that the strips or tiles take in the file, together, or -1 when one of them is
    // empty or reaches beyond the end of the file; and what they decode to.
    std::int64_t StoredBytes = 0;
    std::int64_t DecodedBytes = 0;
};

// Tags whose bytes the reader takes as they are.
enum class TTiffBlob { IccProfile, RichTiffIptc, Photoshop, Xmp };

// What the RGBA interface renders.
struct TTiffRgba {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint16_t Orientation = 0;   // as the file stores its rows
    // The rows may be asked for in bands of any height, each decoded once: the strips are read a
    // row at a time. Otherwise a band is whole strips or tile rows, which the library decodes from
    // their start whenever a band begins inside one.
    bool AnyBand = false;
};

class TTiffDecoder {
public:
    virtual ~TTiffDecoder() = default;
    // Opens the file on the descriptor, which the decoder owns from then on (also when it fails);
    // no single allocation of the library may exceed `maxAlloc`. `name` is for the library alone.
    virtual bool Open(int fd, const char* name, std::int64_t maxAlloc) = 0;
    virtual TTiffFacts Facts() const = 0;
    // A tag's bytes, owned by the decoder; false when the file has none.
    virtual bool Blob(TTiffBlob which, const std::uint8_t*& data, std::uint32_t& size) const = 0;
    // Decodes a strip of exactly `size` bytes; false when the library cannot.
    virtual bool ReadStrip(std::uint32_t strip, std::uint8_t* into, std::int64_t size) = 0;
    // Decodes `rows` rows from `firstRow` a row at a time, each `rowBytes` long, into `into`: for
    // strips too tall to be taken whole. Rows are best asked for in order, each once.
    virtual bool ReadRows(std::uint32_t firstRow, std::uint32_t rows, std::uint8_t* into,
                          std::int64_t rowBytes) = 0;
    // Starts the RGBA interface, asking for rows top first; false when it cannot render the file.
    virtual bool BeginRgba(TTiffRgba& rgba) = 0;
    // Renders `rows` rows from `firstRow` (counted as the file stores them) and `columns` columns
    // from `firstColumn` into `raster`, `columns` words a row, turned as the picture is shown.
    virtual bool ReadRgba(std::uint32_t firstRow, std::uint32_t rows, std::uint32_t firstColumn,
                          std::uint32_t columns, std::uint32_t* raster) = 0;
};

// What a TIFF file to be written holds: 8-bit RGB, contiguous, in strips of RowsPerStrip rows.
struct TTiffEncoding {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    double XResolution = 0;   // dots per inch
    double YResolution = 0;
    std::uint16_t Orientation = TiffOrientationTopLeft;
    std::uint16_t Compression = 1;
    int JpegQuality = 75;   // for JPEG compression
    std::uint32_t RowsPerStrip = 8;
    const std::uint8_t* IccProfile = nullptr;
    std::uint32_t IccProfileSize = 0;
    std::vector<std::pair<std::uint16_t, std::string>> Texts;   // ASCII tags
    // An Exif directory pointer of 0, for the caller to fill in once the file is written.
    bool ExifPointer = false;
};

// The module's entry points: a new decoder, owned by the caller, or null; and the writer, which
// writes the whole little-endian file into the empty `file` as the library goes, false when the
// library failed anywhere.
using TTiffDecoderFactory = TTiffDecoder* (*)();
using TTiffEncoder = bool (*)(const TTiffEncoding& encoding, TRgbRows& rows, TFileSink& file);
inline constexpr char TiffModuleFile[] = "libtovak-tiff.so";
inline constexpr char TiffDecoderSymbol[] = "TovakMakeTiffDecoder";
inline constexpr char TiffEncoderSymbol[] = "TovakEncodeTiff";

}
