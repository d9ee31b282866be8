#pragma once
// What the JPEG 2000 reader and writer (Jp2.cpp, Jp2Writer.cpp) and the OpenJPEG code
// (imgutil/modules/) share: a decoder that reads the headers first, so that the reader can check the
// picture's size against its limits, and decodes only then, at the lowest resolution the reader
// needs; and an encoder. No OpenJPEG type appears here.
#include "imgutil/formats/FileSink.h"
#include "imgutil/formats/RgbRows.h"

#include <cstdint>
#include <cstdio>

namespace GrlImgUt {

// One component: its size at the resolution decoded, and once a band is decoded its samples of
// that band, Rows rows of Columns samples from row FirstRow and column FirstColumn on, row after
// row, each of Precision bits.
struct TJ2kComponent {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    int Precision = 0;
    bool Signed = false;
    std::int64_t FirstColumn = 0;
    std::int64_t Columns = 0;
    std::int64_t FirstRow = 0;
    std::int64_t Rows = 0;
    const std::int32_t* Samples = nullptr;   // null before a band is decoded
};

// How the decoding of one band went: its samples are there, the file holds nothing of it (the
// data ran out before it), or the library failed.
enum class TJ2kBand { Decoded, Empty, Failed };

// What decoding will cost, counted from the headers before the library sees them: the work (every
// sample the library decodes, keeps and transforms, and its structures, in units of a sample), and
// the library's memory at its peak in bytes.
struct TJ2kCost {
    std::int64_t Work = 0;
    std::int64_t Bytes = 0;
};

// The decoder, which runs in the JPEG 2000 helper program (Jpeg2000Wire.h) and in its fuzz target.
class TJpeg2000Decoder {
public:
    virtual ~TJpeg2000Decoder() = default;
    // Reads the headers from the start of `file` (which must stay open until the decoder goes):
    // a JP2 file, or with `codestream` a bare code stream. This much is read without the library,
    // which prepares every tile from the frame header alone: false when the headers are not what
    // was asked, when they declare a tile grid out of proportion, or more tiles than the file has
    // bytes for (every tile needs a tile-part header of its own).
    virtual bool ReadHeader(std::FILE* file, bool codestream) = 0;
    // Chooses the lowest resolution whose first component still has at least `width` x `height`
    // samples (each level halves the sides), at most the full one, and counts what decoding it
    // costs. False when it would take more work than the file's bytes can give (every component's
    // samples at that resolution, a palette's columns, what the library keeps for each code-block,
    // precinct and packet), or more than `maxBytes` of the library's memory for its pictures (the
    // tile being decoded and the band it goes into).
    virtual bool Plan(std::int64_t width, std::int64_t height, std::int64_t maxBytes) = 0;
    virtual TJ2kCost Cost() const = 0;
    // Has the library read the headers, set to the resolution planned; false when it refuses them.
    virtual bool Start() = 0;
    // The picture decodes band by band, from the top left: a picture of one tile in one band (the
    // library decodes a tile in one call, and a part of it costs nearly as much), a picture of
    // several in bands of whole tiles, each decoded in a call of its own.
    virtual int BandCount() const = 0;
    // Decodes one band of every component (a palette becomes components of its own). A stream cut
    // short decodes as far as it goes.
    virtual TJ2kBand DecodeBand(int band) = 0;
    // The components: before Start, those of the code stream at full resolution; after a band is
    // decoded, those of the picture at the resolution decoded, with the band's samples, which stay
    // until the next band is decoded.
    virtual int ComponentCount() const = 0;
    virtual TJ2kComponent Component(int index) const = 0;
};

// What a JPEG 2000 file to be written holds: three 8-bit components, red, green and blue.
struct TJ2kEncoding {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    bool Jp2 = true;   // a JP2 file, or a bare code stream
    // The size of the code stream as a fraction of the raw samples' size, 0 < Rate < 1; 0 for
    // lossless coding.
    double Rate = 0;
};

// The module's entry point: the encoder, which writes the whole file into the empty `file` as the
// library goes, false when any step of the library failed. Our own pixels are encoded in the
// program's process; only decoding outside bytes goes to the helper program.
using TJpeg2000Encoder = bool (*)(const TJ2kEncoding& encoding, TRgbRows& rows, TFileSink& file);
inline constexpr char Jpeg2000ModuleFile[] = "libtovak-openjpeg.so";
inline constexpr char Jpeg2000EncoderSymbol[] = "TovakEncodeJpeg2000";

}
