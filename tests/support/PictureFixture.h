#pragma once
// Writes small BMP, PSD, PNG and TIFF files for the tests: BMP, PSD and bare TIFF structures byte
// by byte, PNG and TIFF pictures with the libraries' own writers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace PictureFixture {

using TBytes = std::vector<std::uint8_t>;

bool WriteFile(const std::string& path, const TBytes& bytes);

// A colour of its own for every pixel, so that a copy shows where each came from.
std::uint8_t CodedSample(int x, int y, int channel);

// A colour profile that the PNG writer accepts: a valid header, no tags, filled up to `size`.
TBytes IccProfile(std::size_t size, bool grey);

struct TBmp {
    int Width = 4;
    int Height = 3;   // negative: rows stored top-down
    int BitCount = 24;
    std::uint32_t Compression = 0;
    std::int32_t PixelsPerMetreX = 0;
    std::int32_t PixelsPerMetreY = 0;
    std::uint32_t ColoursUsed = 0;
    bool Core = false;   // the OS/2 core header
    // Colour table entries as B, G, R (written after the header, as many as given).
    std::vector<std::vector<std::uint8_t>> Table;
    // The bytes of pixel (x, y), y counted from the top; CodedSample by default.
    std::function<void(int x, int y, std::uint8_t* pixel)> Pixel;
};
TBytes Bmp(const TBmp& bmp);

struct TPsd {
    int Channels = 3;
    int Width = 4;
    int Height = 3;
    int Depth = 8;
    int Mode = 3;   // 1 grey, 2 indexed, 3 RGB, 4 CMYK, 8 duotone
    TBytes ColourModeData;
    std::vector<std::pair<int, TBytes>> Resources;   // (id, data)
    int Compression = 0;                             // 0 raw, 1 PackBits
    // Sample of a channel at (x, y), y from the top; CodedSample by default.
    std::function<std::uint16_t(int channel, int x, int y)> Sample;
};
TBytes Psd(const TPsd& psd);
TBytes PackBits(const std::uint8_t* row, std::size_t length);

struct TPng {
    int Width = 4;
    int Height = 3;
    int ColourType = 2;   // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int BitDepth = 8;
    bool Interlaced = false;
    std::vector<std::vector<std::uint8_t>> Palette;   // R, G, B
    TBytes PaletteAlpha;                              // tRNS of a palette picture
    std::vector<std::uint16_t> TransparentColour;     // tRNS of a grey (1) or RGB (3) picture
    TBytes Icc;
    int Dpi = 0;                                                 // a pHYs chunk when non-zero
    std::vector<std::pair<std::string, std::string>> Texts;      // before the image data
    std::vector<std::pair<std::string, std::string>> EndTexts;   // after it
    bool CompressText = false;
    // Samples of pixel (x, y) at the bit depth, one per channel; CodedSample by default.
    std::function<void(int x, int y, std::uint16_t* samples)> Pixel;
};
bool WritePng(const std::string& path, const TPng& png);

struct TTiff {
    int Width = 4;
    int Height = 3;
    int Samples = 3;
    int Bits = 8;
    int Photometric = 2;    // 1 grey, 2 RGB
    int ExtraSample = -1;   // the kind of a last extra sample (1 associated, 2 unassociated alpha)
    int Compression = 1;
    int RowsPerStrip = 0;   // the library's choice when 0
    int Tile = 0;           // tiles of this side when non-zero
    int Orientation = 1;
    float XResolution = 0;
    float YResolution = 0;
    int ResolutionUnit = 0;   // not written when 0
    bool BigEndian = false;
    TBytes Icc, Xmp, Photoshop;
    TBytes Iptc;
    // Samples of pixel (x, y), y from the top; CodedSample by default.
    std::function<void(int x, int y, std::uint8_t* samples)> Pixel;
};
bool WriteTiff(const std::string& path, const TTiff& tiff);

// A bare TIFF structure of one 1 x 1 RGB pixel whose first directory also holds the given tags (a
// tag of the picture's own is replaced),
// with an Exif and an interoperability directory when any tags are given for them. Every member
// has an initialiser, so that a tag written as {tag, type, {numbers}} draws no warning.
struct TTag {
    std::uint16_t Tag = 0;
    std::uint16_t Type = 0;
    std::vector<std::uint32_t> Numbers{};   // for number types; a rational is two numbers
    std::string Text{};                     // for ASCII and UNDEFINED: the bytes as they are
    std::uint32_t Count = 0;                // 0: from the numbers or the text
};
TBytes TiffStructure(bool bigEndian, const std::vector<TTag>& ifd0, const std::vector<TTag>& exif = {},
                     const std::vector<TTag>& interop = {});

}
