/*
 * Writes three files whose headers claim huge pictures while their data is tiny or highly
 * compressible. Each file is paired with the bytes that a 24-bit surface of the claimed size would
 * take. The PNG goes through libpng, the PSD is assembled byte by byte, and the JPEG is a small
 * real file whose frame header is then patched.
 */
#include "support/PictureBombs.h"

#include "support/JpegFixture.h"
#include "support/PictureFixture.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <png.h>
#include <vector>

namespace PictureBombs {

namespace {

// Rows of 3 bytes per pixel, padded to a multiple of 4: a width of 5 gives 16-byte rows, and 18000
// x 18000 gives 972,000,000 bytes.
std::int64_t SurfaceOf(std::int64_t width, std::int64_t height) { return (width * 3 + 3) / 4 * 4 * height; }

// Big-endian, which is how both PSD and JPEG headers store their numbers.
void Put16(PictureFixture::TBytes& bytes, unsigned value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void Put32(PictureFixture::TBytes& bytes, std::uint32_t value)
{
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}

}

TBomb Png(const std::string& folder)
{
    constexpr int side = 18000;
    TBomb bomb{folder + "/blank.png", SurfaceOf(side, side)};
    std::FILE* file = std::fopen(bomb.Path.c_str(), "wb");
    if (!file)
        return bomb;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by a long jump back to this point, which skips the writing and falls
    // through to the cleanup.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, side, side, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        // At 1 bit per pixel, the 18000 pixels of a row fit in 2250 zero bytes.
        std::vector<png_byte> row((side + 7) / 8, 0);
        for (int y = 0; y < side; ++y)
            png_write_row(png, row.data());
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return bomb;
}

TBomb Psd(const std::string& folder)
{
    constexpr std::uint32_t side = 12000;
    constexpr int channels = 3;
    TBomb bomb{folder + "/blank.psd", SurfaceOf(side, side), true};
    // The header fields in PSD order: signature, version, six reserved bytes, channels, height,
    // width, depth and colour mode.
    PictureFixture::TBytes bytes{'8', 'B', 'P', 'S'};
    Put16(bytes, 1);
    bytes.insert(bytes.end(), 6, 0);
    Put16(bytes, channels);
    Put32(bytes, side);
    Put32(bytes, side);
    Put16(bytes, 8);
    Put16(bytes, 3);   // RGB
    for (int section = 0; section < 3; ++section)
        Put32(bytes, 0);   // no colour mode data, resources or layers
    Put16(bytes, 1);       // PackBits
    // A row of zeros: runs of 128 (the byte 129 repeats the next one 128 times), then the rest.
    PictureFixture::TBytes row;
    for (std::uint32_t left = side; left > 0;) {
        const std::uint32_t run = std::min<std::uint32_t>(left, 128);
        // For 12000 samples this gives 93 runs of 128 and then one run of 96, coded 161, so each
        // row is 188 bytes.
        row.push_back(static_cast<std::uint8_t>(257 - run));
        row.push_back(0);
        left -= run;
    }
    // First comes the byte count of every row of every channel, 36000 of them, and then the rows
    // themselves.
    for (std::uint32_t i = 0; i < side * channels; ++i)
        Put16(bytes, static_cast<unsigned>(row.size()));
    for (std::uint32_t i = 0; i < side * channels; ++i)
        bytes.insert(bytes.end(), row.begin(), row.end());
    PictureFixture::WriteFile(bomb.Path, bytes);
    return bomb;
}

TBomb Jpeg(const std::string& folder)
{
    constexpr int side = 18900;
    TBomb bomb{folder + "/claim.jpg", SurfaceOf(side, side)};
    JpegFixture::TPicture small;
    small.Quality = 50;
    small.Jfif = false;
    if (!JpegFixture::Write(bomb.Path, small))
        return bomb;
    std::ifstream in(bomb.Path, std::ios::binary);
    PictureFixture::TBytes bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    // The baseline frame header: marker, length, precision, then height and width.
    for (std::size_t i = 0; i + 9 <= bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            PictureFixture::TBytes size;
            Put16(size, side);
            Put16(size, side);
            std::copy(size.begin(), size.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i + 5));
            break;
        }
    }
    PictureFixture::WriteFile(bomb.Path, bytes);
    return bomb;
}

}
