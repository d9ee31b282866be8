#include "bench/writers/ReferenceEncoders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <jpeglib.h>
#include <memory>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

namespace ReferenceEncoders {

namespace {

using GrlImgUt::TDibImage;

std::string Temporary(const std::string& path) { return path + ".reference"; }

// Flushes the file to disk, puts it in place and makes the folder's entry durable.
bool Finish(const std::string& temporary, const std::string& path)
{
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fdatasync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ok = ::fsync(dir) == 0 && ok;
        ::close(dir);
    }
    return ok;
}

// The temporary file, with a buffer as large as the one our writers gather in (one file is open
// at a time; the C library keeps its own small buffer when it is not given one).
std::FILE* Open(const std::string& path)
{
    static std::vector<char> buffer(std::size_t{1} << 18);
    std::FILE* file = std::fopen(Temporary(path).c_str(), "wb");
    if (file)
        std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    return file;
}

bool Close(std::FILE* file, const std::string& temporary, const std::string& path, bool ok)
{
    ok = std::fflush(file) == 0 && ok;
    ok = ::fdatasync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok && Finish(temporary, path);
}

const std::uint8_t* TopRow(const TDibImage& image, int y) { return image.Row(image.Height - 1 - y); }

void Put16(std::vector<std::uint8_t>& b, unsigned v, bool big)
{
    if (big)
        b.insert(b.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    else
        b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v, bool big)
{
    Put16(b, big ? v >> 16 : v & 0xFFFF, big);
    Put16(b, big ? v & 0xFFFF : v >> 16, big);
}

}

bool Bmp(const std::string& path, const TDibImage& image)
{
    const std::uint32_t size =
        static_cast<std::uint32_t>(image.Stride) * static_cast<std::uint32_t>(image.Height);
    std::vector<std::uint8_t> header = {'B', 'M'};
    Put32(header, size + 54, false);
    Put32(header, 0, false);
    Put32(header, 54, false);
    for (const std::uint32_t v :
         {40u, static_cast<std::uint32_t>(image.Width), static_cast<std::uint32_t>(image.Height)})
        Put32(header, v, false);
    Put16(header, 1, false);
    Put16(header, 24, false);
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
    std::uint8_t header[18] = {0, 0, 2};
    header[12] = static_cast<std::uint8_t>(image.Width);
    header[13] = static_cast<std::uint8_t>(image.Width >> 8);
    header[14] = static_cast<std::uint8_t>(image.Height);
    header[15] = static_cast<std::uint8_t>(image.Height >> 8);
    header[16] = 24;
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
    std::vector<std::uint8_t> header = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    Put32(header, static_cast<std::uint32_t>(image.Height), true);
    Put32(header, static_cast<std::uint32_t>(image.Width), true);
    Put16(header, 8, true);
    Put16(header, 3, true);
    Put32(header, 0, true);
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
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
        png_write_info(png, info);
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
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width);
    cinfo.image_height = static_cast<JDIMENSION>(image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(image.DpiX);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < image.Height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(TopRow(image, y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return Close(file, Temporary(path), path, true);
}

bool Tiff(const std::string& path, const TDibImage& image, int compression, int quality)
{
    TIFF* tif = TIFFOpen(Temporary(path).c_str(), "wl");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.Width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.Height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(image.DpiX));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(image.DpiY));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, quality);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(TIFFScanlineSize(tif)));
    bool ok = true;
    for (int y = 0; ok && y < image.Height; ++y) {
        const std::uint8_t* p = TopRow(image, y);
        for (std::size_t i = 0; i < static_cast<std::size_t>(image.Width) * 3; i += 3) {
            line[i] = p[i + 2];
            line[i + 1] = p[i + 1];
            line[i + 2] = p[i];
        }
        ok = TIFFWriteScanline(tif, line.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    ok = TIFFFlush(tif) && ok;
    const int fd = TIFFFileno(tif);
    ok = ::fdatasync(fd) == 0 && ok;
    TIFFClose(tif);
    return ok && Finish(Temporary(path), path);
}

bool Jpeg2000(const std::string& path, const TDibImage& image, double rate)
{
    const std::uint32_t w = static_cast<std::uint32_t>(image.Width),
                        h = static_cast<std::uint32_t>(image.Height);
    opj_image_cmptparm_t parts[3];
    std::memset(parts, 0, sizeof parts);
    for (opj_image_cmptparm_t& part : parts) {
        part.dx = part.dy = 1;
        part.w = w;
        part.h = h;
        part.prec = 8;
    }
    opj_image_t* picture = opj_image_create(3, parts, OPJ_CLRSPC_SRGB);
    if (!picture)
        return false;
    picture->x1 = w;
    picture->y1 = h;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* p = TopRow(image, static_cast<int>(y));
        for (std::uint32_t x = 0; x < w; ++x, p += 3) {
            picture->comps[0].data[y * w + x] = p[2];
            picture->comps[1].data[y * w + x] = p[1];
            picture->comps[2].data[y * w + x] = p[0];
        }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    parameters.tcp_rates[0] = rate > 0 ? static_cast<float>(1 / rate) : 0;
    parameters.tcp_mct = 1;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = opj_stream_create_default_file_stream(Temporary(path).c_str(), OPJ_FALSE);
    const bool ok = codec && stream && opj_setup_encoder(codec, &parameters, picture)
        && opj_start_compress(codec, picture, stream) && opj_encode(codec, stream)
        && opj_end_compress(codec, stream);
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(picture);
    return ok && Finish(Temporary(path), path);
}

}
