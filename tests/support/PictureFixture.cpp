/*
 * Builds test pictures: BMP and PSD files and bare TIFF directory structures are assembled byte by
 * byte with Put16 and Put32, while PNG and full TIFF pictures go through libpng and libtiff. Each
 * writer takes a description struct. When no pixel callback is given, samples come from
 * CodedSample, so a reader's output can be traced back to its source position. WritePng packs
 * every row and keeps the buffers in a TPngWrite, then Encode drives libpng over them under its
 * setjmp error handler. TiffStructure first sizes every directory with DirectorySize, then patches
 * the offset tags, then lays the directories out with WriteDirectory.
 */
#include "support/PictureFixture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <tiffio.h>

namespace PictureFixture {

namespace {

// Appends only the low 16 bits of v, so Put16(b, 0x12345, true) appends 0x23, 0x45.
void Put16(TBytes& b, std::uint32_t v, bool bigEndian)
{
    if (bigEndian) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
    } else {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
}

// Appends two 16-bit halves, high half first for big-endian: 0x01020304 becomes 01 02 03 04
// big-endian and 04 03 02 01 little-endian.
void Put32(TBytes& b, std::uint32_t v, bool bigEndian)
{
    if (bigEndian) {
        Put16(b, v >> 16, true);
        Put16(b, v & 0xFFFF, true);
    } else {
        Put16(b, v & 0xFFFF, false);
        Put16(b, v >> 16, false);
    }
}

}

// Answers false when the file cannot be opened, the write is short or closing fails; an empty
// vector makes an empty file without calling fwrite.
bool WriteFile(const std::string& path, const TBytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failed close also makes the result false.
    return std::fclose(file) == 0 && written;
}

// Each channel grows with its coordinates and is offset away from 0, e.g. (1, 2) gives 24, 40 and
// 124; the values wrap at 256, so channels 0 and 1 tell pixels apart only while x and y are below
// 16.
std::uint8_t CodedSample(int x, int y, int channel)
{
    return static_cast<std::uint8_t>(channel == 0       ? x * 16 + 8
                                         : channel == 1 ? y * 16 + 8
                                                        : (x + y) * 8 + 100);
}

// The first four bytes hold the requested size, big-endian, and the filler loop pads the profile
// to exactly that size; a size below 132 still yields the 132 bytes of header and tag count.
TBytes IccProfile(std::size_t size, bool grey)
{
    TBytes p;
    Put32(p, static_cast<std::uint32_t>(size), true);
    p.insert(p.end(), {'n', 'o', 'n', 'e', 2, 0x10, 0, 0, 'm', 'n', 't', 'r'});
    p.insert(p.end(),
             grey ? std::initializer_list<std::uint8_t>{'G', 'R', 'A', 'Y'}
                  : std::initializer_list<std::uint8_t>{'R', 'G', 'B', ' '});
    p.insert(p.end(), {'X', 'Y', 'Z', ' '});
    // The resize calls zero-fill up to the offsets the ICC header layout fixes: the 'acsp'
    // signature at 36, the illuminant at 68 and the tag count at 128.
    p.resize(36, 0);
    p.insert(p.end(), {'a', 'c', 's', 'p'});
    p.resize(68, 0);
    // The D50 illuminant.
    for (const std::uint32_t v : {0x0000F6D6u, 0x00010000u, 0x0000D32Du})
        Put32(p, v, true);
    p.resize(128, 0);
    Put32(p, 0, true);   // no tags
    // Filled with bytes that do not compress: the PNG reader ignores a profile chunk shorter than
    // about 92 bytes.
    for (std::uint32_t seed = 1; p.size() < size;) {
        // A fixed seed and fixed step make every call produce the same filler bytes, so the
        // profile is deterministic.
        seed = seed * 1103515245u + 12345u;
        p.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    return p;
}

// Writes the 14-byte file header, a 40-byte info header or a 12-byte core header, the colour
// table, then the rows, each padded to a multiple of 4 bytes. Below 8 bits per pixel,
// bytesPerPixel is 0: each row is sized at one byte per pixel and left all zero.
TBytes Bmp(const TBmp& bmp)
{
    const int bytesPerPixel = bmp.BitCount / 8;
    const int height = bmp.Height < 0 ? -bmp.Height : bmp.Height;
    // Example: 4 pixels at 24 bits give (12 + 3) / 4 * 4 = 12 bytes, and 5 pixels give (15 + 3) /
    // 4 * 4 = 16.
    const std::size_t rowSize =
        (static_cast<std::size_t>(bmp.Width) * std::max(bytesPerPixel, 1) + 3) / 4 * 4;
    const std::uint32_t headerSize = bmp.Core ? 12 : 40;
    const std::size_t entrySize = bmp.Core ? 3 : 4;
    // Pixel data starts after both headers and the table; an info header with 2 table entries
    // gives 14 + 40 + 8 = 62.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + headerSize + bmp.Table.size() * entrySize);
    TBytes b = {'B', 'M'};
    // The file size counts the padded rows at the absolute height.
    Put32(b, static_cast<std::uint32_t>(offset + rowSize * height), false);
    Put32(b, 0, false);
    Put32(b, offset, false);
    Put32(b, headerSize, false);
    if (bmp.Core) {
        Put16(b, static_cast<std::uint32_t>(bmp.Width), false);
        // The core header has 16-bit fields, so larger widths and heights are truncated, and the
        // height is written without its sign.
        Put16(b, static_cast<std::uint32_t>(height), false);
        Put16(b, 1, false);
        Put16(b, static_cast<std::uint32_t>(bmp.BitCount), false);
    } else {
        Put32(b, static_cast<std::uint32_t>(bmp.Width), false);
        // The signed height goes out unchanged, so a negative value tells readers the rows are
        // stored top-down.
        Put32(b, static_cast<std::uint32_t>(bmp.Height), false);
        Put16(b, 1, false);
        Put16(b, static_cast<std::uint32_t>(bmp.BitCount), false);
        Put32(b, bmp.Compression, false);
        Put32(b, static_cast<std::uint32_t>(rowSize * height), false);
        Put32(b, static_cast<std::uint32_t>(bmp.PixelsPerMetreX), false);
        Put32(b, static_cast<std::uint32_t>(bmp.PixelsPerMetreY), false);
        Put32(b, bmp.ColoursUsed, false);
        Put32(b, 0, false);
    }
    for (const auto& entry : bmp.Table) {
        // Only the first three bytes of each entry are written, so each entry needs at least
        // three; the info-header form adds a zero fourth byte and the core form does not.
        b.insert(b.end(), entry.begin(), entry.begin() + 3);
        if (!bmp.Core)
            b.push_back(0);
    }
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        // File rows start at the bottom of the picture unless Height is negative, so the callback
        // always sees y counted from the top: with height 3, file row 0 asks for y = 2.
        const int y = bmp.Height < 0 ? fileRow : height - 1 - fileRow;
        TBytes row(rowSize, 0);
        for (int x = 0; x < bmp.Width && bytesPerPixel > 0; ++x) {
            std::uint8_t* p = &row[static_cast<std::size_t>(x) * bytesPerPixel];
            // By default byte 0 takes channel 2, byte 1 channel 1 and byte 2 channel 0, giving B,
            // G, R order; a fourth byte of a 32-bit pixel repeats channel 0.
            if (bmp.Pixel)
                bmp.Pixel(x, y, p);
            else
                for (int c = 0; c < bytesPerPixel; ++c)
                    p[c] = CodedSample(x, y, 2 - std::min(c, 2));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// A run of 2 to 128 equal bytes becomes 257 - run followed by the byte; anything else becomes a
// literal: count - 1, then up to 128 bytes. Example: {5, 5, 5, 1, 2} gives 254, 5, then 1, 1, 2.
TBytes PackBits(const std::uint8_t* row, std::size_t length)
{
    TBytes out;
    std::size_t i = 0;
    while (i < length) {
        std::size_t run = 1;
        while (i + run < length && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        std::size_t literal = 1;
        // A literal stops just before a pair of equal bytes, so the next pass can start a run with
        // that pair.
        while (i + literal < length && literal < 128
               && !(i + literal + 1 < length && row[i + literal] == row[i + literal + 1]))
            ++literal;
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), row + i, row + i + literal);
        i += literal;
    }
    return out;
}

// Writes the PSD sections in order: the 26-byte header, colour mode data, image resources, an
// empty layer section, the compression field, then channel-major image data.
TBytes Psd(const TPsd& psd)
{
    TBytes b = {'8', 'B', 'P', 'S'};
    Put16(b, 1, true);
    b.insert(b.end(), 6, 0);
    Put16(b, static_cast<std::uint32_t>(psd.Channels), true);
    Put32(b, static_cast<std::uint32_t>(psd.Height), true);
    Put32(b, static_cast<std::uint32_t>(psd.Width), true);
    Put16(b, static_cast<std::uint32_t>(psd.Depth), true);
    Put16(b, static_cast<std::uint32_t>(psd.Mode), true);
    Put32(b, static_cast<std::uint32_t>(psd.ColourModeData.size()), true);
    b.insert(b.end(), psd.ColourModeData.begin(), psd.ColourModeData.end());
    TBytes resources;
    for (const auto& [id, data] : psd.Resources) {
        resources.insert(resources.end(), {'8', 'B', 'I', 'M'});
        Put16(resources, static_cast<std::uint32_t>(id), true);
        resources.insert(resources.end(), {0, 0});   // an empty name, padded to even
        Put32(resources, static_cast<std::uint32_t>(data.size()), true);
        resources.insert(resources.end(), data.begin(), data.end());
        // The data is padded to an even length, while its size field keeps the unpadded count.
        if (data.size() % 2)
            resources.push_back(0);
    }
    Put32(b, static_cast<std::uint32_t>(resources.size()), true);
    b.insert(b.end(), resources.begin(), resources.end());
    Put32(b, 0, true);   // no layers
    Put16(b, static_cast<std::uint32_t>(psd.Compression), true);

    // Depth 16 gives two big-endian bytes per sample; any other depth gets one byte per sample,
    // taken from the low bits.
    const std::size_t sampleBytes = psd.Depth / 8;
    std::vector<TBytes> rows;
    for (int c = 0; c < psd.Channels; ++c)
        for (int y = 0; y < psd.Height; ++y) {
            TBytes row;
            for (int x = 0; x < psd.Width; ++x) {
                // The default cycles the three coded channels, so a fourth channel repeats channel
                // 0; even at 16 bits the values stay below 256.
                const std::uint16_t v = psd.Sample ? psd.Sample(c, x, y) : CodedSample(x, y, c % 3);
                if (sampleBytes == 2)
                    Put16(row, v, true);
                else
                    row.push_back(static_cast<std::uint8_t>(v));
            }
            rows.push_back(psd.Compression == 1 ? PackBits(row.data(), row.size()) : row);
        }
    // With PackBits, the 16-bit byte counts of all rows come first, in the same channel-major
    // order as the row data after them.
    if (psd.Compression == 1)
        for (const TBytes& row : rows)
            Put16(b, static_cast<std::uint32_t>(row.size()), true);
    for (const TBytes& row : rows)
        b.insert(b.end(), row.begin(), row.end());
    return b;
}

namespace {

// Holds the buffers whose pointers libpng is given (row storage and its pointer table, the palette
// and the text records), together with the write and info structures that WritePng destroys at the
// end.
struct TPngWrite {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::vector<std::vector<png_byte>> Rows;
    std::vector<png_bytep> RowPointers;
    std::vector<png_color> Palette;
    std::vector<png_text> Texts;
};

// Rebuilds w.Texts from the pairs and attaches them to info. The records point straight into the
// given strings, so those strings must outlive the call. When compress is set, every text is
// stored as zTXt.
void AddTexts(TPngWrite& w, const std::vector<std::pair<std::string, std::string>>& texts, bool compress,
              png_infop info)
{
    w.Texts.clear();
    for (const auto& [key, text] : texts) {
        png_text t{};
        t.compression = compress ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
        t.key = const_cast<char*>(key.c_str());
        t.text = const_cast<char*>(text.c_str());
        t.text_length = text.size();
        w.Texts.push_back(t);
    }
    if (!w.Texts.empty())
        png_set_text(w.Png, info, w.Texts.data(), static_cast<int>(w.Texts.size()));
}

// libpng reports an error by jumping back to the setjmp point, which then answers false. IHDR is
// set first; the optional PLTE, tRNS, iCCP, pHYs and texts are set before png_write_info, then the
// rows and the end are written.
bool Encode(TPngWrite& w, const TPng& png, std::FILE* file)
{
    if (setjmp(png_jmpbuf(w.Png)))
        return false;
    png_init_io(w.Png, file);
    png_set_IHDR(w.Png, w.Info, static_cast<png_uint_32>(png.Width), static_cast<png_uint_32>(png.Height),
                 png.BitDepth, png.ColourType, png.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!w.Palette.empty())
        png_set_PLTE(w.Png, w.Info, w.Palette.data(), static_cast<int>(w.Palette.size()));
    if (!png.PaletteAlpha.empty())
        png_set_tRNS(w.Png, w.Info, png.PaletteAlpha.data(), static_cast<int>(png.PaletteAlpha.size()),
                     nullptr);
    // A single value fills only the grey field; with three or more, the first three become red,
    // green and blue, and grey also takes the first.
    if (!png.TransparentColour.empty()) {
        png_color_16 colour{};
        colour.gray = png.TransparentColour[0];
        if (png.TransparentColour.size() >= 3) {
            colour.red = png.TransparentColour[0];
            colour.green = png.TransparentColour[1];
            colour.blue = png.TransparentColour[2];
        }
        png_set_tRNS(w.Png, w.Info, nullptr, 0, &colour);
    }
    if (!png.Icc.empty())
        png_set_iCCP(w.Png, w.Info, "profile", PNG_COMPRESSION_TYPE_BASE, png.Icc.data(),
                     static_cast<png_uint_32>(png.Icc.size()));
    // pHYs is in pixels per metre: 72 dpi gives 72 / 0.0254 + 0.5 = 2835.1, truncated to 2835.
    if (png.Dpi)
        png_set_pHYs(w.Png, w.Info, static_cast<png_uint_32>(png.Dpi / 0.0254 + 0.5),
                     static_cast<png_uint_32>(png.Dpi / 0.0254 + 0.5), PNG_RESOLUTION_METER);
    AddTexts(w, png.Texts, png.CompressText, w.Info);
    png_write_info(w.Png, w.Info);
    png_write_image(w.Png, w.RowPointers.data());
    png_infop end = w.Info;
    if (!png.EndTexts.empty()) {
        // The texts already written before the image are freed from the info, so png_write_end
        // writes only the end texts after the image data.
        png_free_data(w.Png, w.Info, PNG_FREE_TEXT, -1);
        AddTexts(w, png.EndTexts, png.CompressText, end);
    }
    // Without end texts no info is passed, so nothing but the closing chunk follows the image
    // data.
    png_write_end(w.Png, png.EndTexts.empty() ? nullptr : end);
    return true;
}

}

// Packs every row before opening the file. Answers false if the file cannot be opened, libpng
// cannot be set up or fails, or closing fails.
bool WritePng(const std::string& path, const TPng& png)
{
    // Grey and palette types have 1 channel, grey with alpha 2, RGB 3, and any other type, RGBA
    // included, 4.
    const int channels = png.ColourType == 0 || png.ColourType == 3 ? 1
        : png.ColourType == 4                                       ? 2
        : png.ColourType == 2                                       ? 3
                                                                    : 4;
    TPngWrite w;
    // Rows packed at the bit depth: sub-byte samples from the left, 16-bit ones big-endian.
    for (int y = 0; y < png.Height; ++y) {
        // Example: 4 pixels of 1-bit grey need (4 + 7) / 8 = 1 byte, and 4 RGB pixels at 16 bits
        // need 24.
        std::vector<png_byte> row((static_cast<std::size_t>(png.Width) * channels * png.BitDepth + 7) / 8, 0);
        for (int x = 0; x < png.Width; ++x) {
            std::uint16_t samples[4] = {};
            // The coded 8-bit default is shifted down to fit depths below 8, so a 2-bit sample
            // keeps its top two bits; at 16 bits it is not scaled and stays below 256.
            if (png.Pixel)
                png.Pixel(x, y, samples);
            else
                for (int c = 0; c < channels; ++c)
                    samples[c] =
                        static_cast<std::uint16_t>(CodedSample(x, y, c) >> (8 - std::min(png.BitDepth, 8)));
            for (int c = 0; c < channels; ++c) {
                const std::size_t bit = (static_cast<std::size_t>(x) * channels + c) * png.BitDepth;
                if (png.BitDepth == 16) {
                    row[bit / 8] = static_cast<png_byte>(samples[c] >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(samples[c]);
                } else {
                    // A sub-byte sample is ORed in from the left of its byte: at 2 bits, grey
                    // pixel 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4. Callback
                    // samples must fit in BitDepth bits.
                    row[bit / 8] |= static_cast<png_byte>(samples[c] << (8 - png.BitDepth - bit % 8));
                }
            }
        }
        w.Rows.push_back(std::move(row));
    }
    for (auto& row : w.Rows)
        w.RowPointers.push_back(row.data());
    for (const auto& entry : png.Palette)
        w.Palette.push_back({entry[0], entry[1], entry[2]});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    w.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is made only when the write struct exists; if either is missing, Encode is
    // skipped and the result is false.
    w.Info = w.Png ? png_create_info_struct(w.Png) : nullptr;
    const bool ok = w.Info && Encode(w, png, file);
    // The libpng structures are destroyed and the file is closed whether encoding succeeded or
    // not.
    png_destroy_write_struct(&w.Png, &w.Info);
    return std::fclose(file) == 0 && ok;
}

// libtiff writes the picture with contiguous samples, in strips or in square tiles; mode "wb"
// chooses big-endian and "wl" little-endian byte order. Answers false if the file cannot be opened
// or a scanline or tile write fails.
bool WriteTiff(const std::string& path, const TTiff& tiff)
{
    TIFF* tif = TIFFOpen(path.c_str(), tiff.BigEndian ? "wb" : "wl");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(tiff.Width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(tiff.Height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(tiff.Samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(tiff.Bits));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<std::uint16_t>(tiff.Photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, static_cast<std::uint16_t>(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(tiff.Compression));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, static_cast<std::uint16_t>(tiff.Orientation));
    // Declares one extra sample, of the given kind, as the last sample of each pixel.
    if (tiff.ExtraSample >= 0) {
        const std::uint16_t kind = static_cast<std::uint16_t>(tiff.ExtraSample);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(1), &kind);
    }
    // The three resolution tags are written together or not at all, depending on ResolutionUnit.
    if (tiff.ResolutionUnit) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, static_cast<std::uint16_t>(tiff.ResolutionUnit));
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(tiff.XResolution));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(tiff.YResolution));
    }
    if (!tiff.Icc.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(tiff.Icc.size()), tiff.Icc.data());
    if (!tiff.Xmp.empty())
        TIFFSetField(tif, TIFFTAG_XMLPACKET, static_cast<std::uint32_t>(tiff.Xmp.size()), tiff.Xmp.data());
    if (!tiff.Photoshop.empty())
        TIFFSetField(tif, TIFFTAG_PHOTOSHOP, static_cast<std::uint32_t>(tiff.Photoshop.size()),
                     tiff.Photoshop.data());
    if (!tiff.Iptc.empty())
        TIFFSetField(tif, TIFFTAG_RICHTIFFIPTC, static_cast<std::uint32_t>(tiff.Iptc.size()),
                     tiff.Iptc.data());
    // Example: 3 samples at 8 bits give 3 bytes per pixel, and 4 samples at 16 bits give 8.
    const std::size_t pixelBytes = static_cast<std::size_t>(tiff.Samples) * tiff.Bits / 8;
    // Fills row y from the callback or from the coded default, where the fourth sample defaults to
    // 255, an opaque alpha when ExtraSample marks it as one.
    const auto sampleRow = [&](int y, TBytes& row) {
        row.assign(static_cast<std::size_t>(tiff.Width) * pixelBytes, 0);
        for (int x = 0; x < tiff.Width; ++x) {
            std::uint8_t* p = &row[static_cast<std::size_t>(x) * pixelBytes];
            if (tiff.Pixel)
                tiff.Pixel(x, y, p);
            else
                for (int c = 0; c < tiff.Samples; ++c)
                    p[c] = c == 3 ? 255 : CodedSample(x, y, c);
        }
    };
    bool ok = true;
    TBytes row;
    if (tiff.Tile) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, static_cast<std::uint32_t>(tiff.Tile));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, static_cast<std::uint32_t>(tiff.Tile));
        // Every tile is written at full size; at the right and bottom edges, the part outside the
        // picture stays zero.
        TBytes tile(static_cast<std::size_t>(tiff.Tile) * tiff.Tile * pixelBytes);
        // The rows of a row of tiles are made once for all of its tiles.
        std::vector<TBytes> rows(static_cast<std::size_t>(tiff.Tile));
        // Example: 20 x 20 with Tile 16 gives tiles at (0, 0), (16, 0), (0, 16) and (16, 16); the
        // right-hand tiles copy n = 4 pixels per row, and the bottom tiles fill only 4 rows.
        for (int ty = 0; ty < tiff.Height; ty += tiff.Tile) {
            for (int y = ty; y < std::min(ty + tiff.Tile, tiff.Height); ++y)
                sampleRow(y, rows[static_cast<std::size_t>(y - ty)]);
            for (int tx = 0; tx < tiff.Width; tx += tiff.Tile) {
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = ty; y < std::min(ty + tiff.Tile, tiff.Height); ++y) {
                    const int n = std::min(tiff.Tile, tiff.Width - tx);
                    std::memcpy(
                        &tile[static_cast<std::size_t>(y - ty) * tiff.Tile * pixelBytes],
                        &rows[static_cast<std::size_t>(y - ty)][static_cast<std::size_t>(tx) * pixelBytes],
                        n * pixelBytes);
                }
                // After the first failure, the && skips every later tile write.
                ok = ok
                    && TIFFWriteTile(tif, tile.data(), static_cast<std::uint32_t>(tx),
                                     static_cast<std::uint32_t>(ty), 0, 0)
                        >= 0;
            }
        }
    } else {
        // TIFFDefaultStripSize with 0 lets libtiff choose the rows per strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                     tiff.RowsPerStrip ? static_cast<std::uint32_t>(tiff.RowsPerStrip)
                                       : TIFFDefaultStripSize(tif, 0));
        for (int y = 0; y < tiff.Height && ok; ++y) {
            sampleRow(y, row);
            // TIFFWriteScanline answers 1 on success; any other value ends the loop and makes the
            // result false.
            ok = TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
        }
    }
    // Reached on every path once the file is open, even after a failed write.
    TIFFClose(tif);
    return ok;
}

namespace {

// Bytes per value of each TIFF field type: BYTE, ASCII, SBYTE and UNDEFINED take 1, SHORT and
// SSHORT 2, LONG, SLONG, FLOAT and IFD 4, RATIONAL, SRATIONAL and DOUBLE 8; types beyond the table
// count as 4.
std::uint32_t TypeSize(std::uint16_t type)
{
    static constexpr std::uint8_t sizes[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < 14 ? sizes[type] : 4;
}

// An explicit Count wins; ASCII and UNDEFINED count their bytes, and 8-byte types count pairs of
// numbers, so a rational {72, 1} has count 1.
std::uint32_t CountOf(const TTag& t)
{
    if (t.Count)
        return t.Count;
    if (t.Type == 2 || t.Type == 7)
        return static_cast<std::uint32_t>(t.Text.size());
    return static_cast<std::uint32_t>(TypeSize(t.Type) == 8 ? t.Numbers.size() / 2 : t.Numbers.size());
}

// Numbers are written at the type's size in the file's byte order; an 8-byte type writes each
// number as 32 bits, so a rational's two numbers become its numerator and denominator.
TBytes ValueBytes(const TTag& t, bool bigEndian)
{
    TBytes b;
    if (t.Type == 2 || t.Type == 7)
        return TBytes(t.Text.begin(), t.Text.end());
    for (const std::uint32_t n : t.Numbers) {
        const std::uint32_t size = TypeSize(t.Type);
        if (size == 1)
            b.push_back(static_cast<std::uint8_t>(n));
        else if (size == 2)
            Put16(b, n, bigEndian);
        else
            Put32(b, n, bigEndian);
    }
    return b;
}

// Must match the layout WriteDirectory produces: 2 bytes of entry count, 12 per entry, 4 for the
// next offset, plus every value longer than 4 bytes padded to even length. The default eight tags
// give 2 + 96 + 4 + 6 = 108, the 6 being the three bits-per-sample shorts.
std::size_t DirectorySize(const std::vector<TTag>& tags, bool bigEndian)
{
    std::size_t size = 2 + 12 * tags.size() + 4;
    for (const TTag& t : tags)
        if (const std::size_t n = ValueBytes(t, bigEndian).size(); n > 4)
            size += (n + 1) / 2 * 2;
    return size;
}

void WriteDirectory(TBytes& out, std::vector<TTag> tags, bool bigEndian)
{
    // Entries are sorted by tag number; the vector is taken by value, so the caller's order is
    // untouched.
    std::sort(tags.begin(), tags.end(), [](const TTag& a, const TTag& b) { return a.Tag < b.Tag; });
    const std::size_t start = out.size();
    // Out-of-line values start right after the next-directory offset; offsets count from the start
    // of out, which begins with the 8-byte file header.
    std::size_t values = start + 2 + 12 * tags.size() + 4;
    TBytes tail;
    Put16(out, static_cast<std::uint32_t>(tags.size()), bigEndian);
    for (const TTag& t : tags) {
        Put16(out, t.Tag, bigEndian);
        Put16(out, t.Type, bigEndian);
        Put32(out, CountOf(t), bigEndian);
        TBytes v = ValueBytes(t, bigEndian);
        if (v.size() > 4) {
            Put32(out, static_cast<std::uint32_t>(values + tail.size()), bigEndian);
            if (v.size() % 2)
                v.push_back(0);
            tail.insert(tail.end(), v.begin(), v.end());
        } else {
            // A value of 4 bytes or fewer sits in the entry itself, left-aligned and zero-padded.
            v.resize(4, 0);
            out.insert(out.end(), v.begin(), v.end());
        }
    }
    // A next offset of 0 ends each directory chain, so the Exif and interoperability directories
    // are reached only through their pointer tags.
    Put32(out, 0, bigEndian);
    out.insert(out.end(), tail.begin(), tail.end());
}

}

// Every position is computed before any byte is written: the first directory at 8, then the Exif
// directory, then the interoperability one, then the 3 pixel bytes. With only the default tags,
// the pixel data lands at 8 + 108 = 116.
TBytes TiffStructure(bool bigEndian, const std::vector<TTag>& ifd0, const std::vector<TTag>& exif,
                     const std::vector<TTag>& interop)
{
    // The picture's own tags: width 1, height 1, three 8-bit samples, RGB, the strip offset
    // (patched below), 3 samples per pixel, 1 row per strip and 3 strip bytes.
    std::vector<TTag> first = {
        {256, 3, {1}}, {257, 3, {1}}, {258, 3, {8, 8, 8}}, {262, 3, {2}},
        {273, 4, {0}}, {277, 3, {3}}, {278, 3, {1}},       {279, 4, {3}},
    };
    for (const TTag& t : ifd0) {
        // A tag given replaces the picture's own.
        std::erase_if(first, [&](const TTag& own) { return own.Tag == t.Tag; });
        first.push_back(t);
    }
    std::vector<TTag> second = exif;
    // The pointer tags are added before sizing, so each directory's size already counts them;
    // their values are patched once the positions are known.
    if (!exif.empty())
        first.push_back({34665, 4, {0}});
    if (!interop.empty())
        second.push_back({40965, 4, {0}});
    const std::size_t exifAt = 8 + DirectorySize(first, bigEndian);
    const std::size_t interopAt = exifAt + (second.empty() ? 0 : DirectorySize(second, bigEndian));
    const std::size_t pixelAt = interopAt + (interop.empty() ? 0 : DirectorySize(interop, bigEndian));
    // The strip offset is set to pixelAt even when ifd0 supplied its own tag 273.
    for (TTag& t : first) {
        if (t.Tag == 273)
            t.Numbers = {static_cast<std::uint32_t>(pixelAt)};
        if (t.Tag == 34665 && !exif.empty())
            t.Numbers = {static_cast<std::uint32_t>(exifAt)};
    }
    for (TTag& t : second)
        if (t.Tag == 40965 && !interop.empty())
            t.Numbers = {static_cast<std::uint32_t>(interopAt)};
    TBytes out;
    if (bigEndian)
        out = {'M', 'M', 0, 42, 0, 0, 0, 8};
    else
        out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    WriteDirectory(out, first, bigEndian);
    if (!second.empty())
        WriteDirectory(out, second, bigEndian);
    if (!interop.empty())
        WriteDirectory(out, interop, bigEndian);
    // The pixel's R, G and B bytes sit at pixelAt, matching the strip byte count of 3.
    out.insert(out.end(), {200, 100, 50});
    return out;
}

}
