/*
 * Writes the reference files the benchmark compares against. BMP, TGA, PSD, PPM and Sun raster
 * headers are built as byte vectors and followed by plain row writes. PNG and JPEG go through
 * libpng and libjpeg on a stdio file. TIFF and JPEG 2000 call entry points in a separate module
 * that is loaded on first use. Each writer that opens a file with Open writes to the temporary
 * path and hands its success flag to Close, which flushes, syncs and renames the file into place.
 * Pixels are read as three bytes each, blue first.
 */
#include "bench/writers/ReferenceEncoders.h"

#include "bench/writers/ReferenceFile.h"
#include "bench/writers/ReferenceLibraries.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace ReferenceEncoders {

namespace {

using GrlImgUt::TDibImage;

// Appends the low 16 bits of v. For example, v = 0x1234 gives 12 34 when big is true and 34 12
// when it is false.
void Put16(std::vector<std::uint8_t>& b, unsigned v, bool big)
{
    if (big)
        b.insert(b.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    else
        b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}

// Splits v into two halves and puts the more significant half first only when big. For example,
// 0x00010002 written little-endian becomes 02 00 01 00.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v, bool big)
{
    Put16(b, big ? v >> 16 : v & 0xFFFF, big);
    Put16(b, big ? v & 0xFFFF : v >> 16, big);
}

// An entry point of the library references' module, which sits beside this program; loaded on the
// first call, as our own codec modules are.
template <class TEntry> TEntry LibraryEntry(const char* symbol)
{
    // A static local lives in each template instantiation, so every entry type makes its own
    // dlopen call. A failure is cached as null and never retried.
    static void* const module = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return error
            ? nullptr
            : ::dlopen((program.parent_path() / ReferenceLibrariesFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    }();
    // A missing module or symbol yields null, which Tiff and Jpeg2000 turn into false.
    return module ? reinterpret_cast<TEntry>(::dlsym(module, symbol)) : nullptr;
}

}

bool Bmp(const std::string& path, const TDibImage& image)
{
    // The pixel block is written exactly as stored, row padding included, so the size is Stride
    // times Height.
    const std::uint32_t size =
        static_cast<std::uint32_t>(image.Stride) * static_cast<std::uint32_t>(image.Height);
    std::vector<std::uint8_t> header = {'B', 'M'};
    // The pixel data starts at offset 54, after the 14-byte file header and the 40-byte info
    // header.
    Put32(header, size + 54, false);
    Put32(header, 0, false);
    Put32(header, 54, false);
    for (const std::uint32_t v :
         {40u, static_cast<std::uint32_t>(image.Width), static_cast<std::uint32_t>(image.Height)})
        Put32(header, v, false);
    Put16(header, 1, false);
    Put16(header, 24, false);
    // 3780 pixels per metre is about 96 dots per inch (96 / 0.0254 ≈ 3779.5).
    for (const std::uint32_t v : {0u, size, 3780u, 3780u, 0u, 0u})
        Put32(header, v, false);
    std::FILE* file = Open(path);
    if (!file)
        return false;
    const bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size()
        && std::fwrite(image.Bits, 1, size, file) == size;
    return Close(file, Temporary(path), path, ok);
}

bool Tga(const std::string& path, const TDibImage& image)
{
    // Byte 2 set to 2 selects uncompressed true colour. Width and height are each stored in 16
    // bits, little-endian.
    std::uint8_t header[18] = {0, 0, 2};
    header[12] = static_cast<std::uint8_t>(image.Width);
    header[13] = static_cast<std::uint8_t>(image.Width >> 8);
    header[14] = static_cast<std::uint8_t>(image.Height);
    header[15] = static_cast<std::uint8_t>(image.Height >> 8);
    header[16] = 24;
    // This flag puts the origin at the top left, which is why rows are written through TopRow
    // starting from y = 0.
    header[17] = 0x20;
    std::FILE* file = Open(path);
    if (!file)
        return false;
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    const std::size_t row = static_cast<std::size_t>(image.Width) * 3;
    for (int y = 0; ok && y < image.Height; ++y)
        ok = std::fwrite(TopRow(image, y), 1, row, file) == row;
    return Close(file, Temporary(path), path, ok);
}

bool Psd(const std::string& path, const TDibImage& image)
{
    // The header holds the signature, version 1, six zero bytes and a channel count of 3, followed
    // by height, width, depth 8 and colour mode 3.
    std::vector<std::uint8_t> header = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    Put32(header, static_cast<std::uint32_t>(image.Height), true);
    Put32(header, static_cast<std::uint32_t>(image.Width), true);
    Put16(header, 8, true);
    Put16(header, 3, true);
    Put32(header, 0, true);
    // The 28 bytes are one 12-byte resource header plus its 16 bytes of resolution data. Both axes
    // use DpiX as a 16.16 fixed-point number.
    Put32(header, 28, true);
    header.insert(header.end(), {'8', 'B', 'I', 'M', 0x03, 0xED, 0, 0, 0, 0, 0, 16});
    for (int i = 0; i < 2; ++i) {
        Put32(header, static_cast<std::uint32_t>(image.DpiX) << 16, true);
        Put16(header, 1, true);
        Put16(header, 1, true);
    }
    Put32(header, 0, true);
    Put16(header, 0, true);
    std::FILE* file = Open(path);
    if (!file)
        return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(image.Width));
    // The loop starts at c = 2 because bytes are stored blue first, so the planes come out as red,
    // green, blue, each written row by row.
    for (int c = 2; ok && c >= 0; --c)
        for (int y = 0; ok && y < image.Height; ++y) {
            const std::uint8_t* p = TopRow(image, y) + c;
            for (int x = 0; x < image.Width; ++x, p += 3)
                plane[static_cast<std::size_t>(x)] = *p;
            ok = std::fwrite(plane.data(), 1, plane.size(), file) == plane.size();
        }
    return Close(file, Temporary(path), path, ok);
}

bool Ppm(const std::string& path, const TDibImage& image)
{
    std::FILE* file = Open(path);
    if (!file)
        return false;
    bool ok = std::fprintf(file, "P6\n%d %d\n255\n", image.Width, image.Height) > 0;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width) * 3);
    for (int y = 0; ok && y < image.Height; ++y) {
        const std::uint8_t* p = TopRow(image, y);
        for (std::size_t i = 0; i < row.size(); i += 3) {
            row[i] = p[i + 2];
            row[i + 1] = p[i + 1];
            row[i + 2] = p[i];
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return Close(file, Temporary(path), path, ok);
}

bool SunRaster(const std::string& path, const TDibImage& image)
{
    // Rows are padded to an even byte count. For example, width 1023 gives 3069 bytes, rounded up
    // to 3070.
    const std::size_t row = (static_cast<std::size_t>(image.Width) * 3 + 1) / 2 * 2;
    std::vector<std::uint8_t> header;
    for (const std::uint32_t v :
         {0x59A66A95u, static_cast<std::uint32_t>(image.Width), static_cast<std::uint32_t>(image.Height), 24u,
          static_cast<std::uint32_t>(row * static_cast<std::size_t>(image.Height)), 1u, 0u, 0u})
        Put32(header, v, true);
    std::FILE* file = Open(path);
    if (!file)
        return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    std::vector<std::uint8_t> padded(row, 0);
    for (int y = 0; ok && y < image.Height; ++y) {
        // Only the first Width * 3 bytes are overwritten, so the padding byte stays zero.
        std::memcpy(padded.data(), TopRow(image, y), static_cast<std::size_t>(image.Width) * 3);
        ok = std::fwrite(padded.data(), 1, row, file) == row;
    }
    return Close(file, Temporary(path), path, ok);
}

bool Png(const std::string& path, const TDibImage& image)
{
    std::FILE* file = Open(path);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // libpng jumps back here on any error, which skips setting ok = true. The structs are still
    // destroyed below.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
        png_write_info(png, info);
        // Set after png_write_info so that the BGR rows are swapped to RGB as each row is written.
        png_set_bgr(png);
        for (int y = 0; y < image.Height; ++y)
            png_write_row(png, TopRow(image, y));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return Close(file, Temporary(path), path, ok);
}

bool Jpeg(const std::string& path, const TDibImage& image, int quality)
{
    std::FILE* file = Open(path);
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    // libjpeg needs the error manager in place before jpeg_create_compress.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width);
    cinfo.image_height = static_cast<JDIMENSION>(image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Density unit 1 means dots per inch. Both densities are taken from DpiX.
    cinfo.density_unit = 1;
    cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(image.DpiX);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < image.Height; ++y) {
        // jpeg_write_scanlines takes non-const rows, but it only reads from them.
        JSAMPROW row = const_cast<JSAMPROW>(TopRow(image, y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return Close(file, Temporary(path), path, true);
}

bool Tiff(const std::string& path, const TDibImage& image, int compression, int quality)
{
    // The entry point is looked up once and reused by later calls. A null entry makes every call
    // return false.
    static const auto entry = LibraryEntry<TReferenceTiff>(ReferenceTiffSymbol);
    return entry && entry(path.c_str(), image, compression, quality);
}

bool Jpeg2000(const std::string& path, const TDibImage& image, double rate)
{
    static const auto entry = LibraryEntry<TReferenceJpeg2000>(ReferenceJpeg2000Symbol);
    return entry && entry(path.c_str(), image, rate);
}

}
