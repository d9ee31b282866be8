// The module of the library references (ReferenceLibraries.h): libtiff's own file and OpenJPEG's
// default file stream, each writing a temporary file that is flushed and renamed into place.
#include "bench/writers/ReferenceLibraries.h"
#include "bench/writers/ReferenceFile.h"

#include <cstring>
#include <openjpeg.h>
#include <string>
#include <tiffio.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace ReferenceEncoders {

namespace {

using GrlImgUt::TDibImage;

// Writes the picture as an 8-bit RGB TIFF with the given libtiff compression code to the temporary
// file, then puts it in place; any write failure stops the rows and makes the result false.
bool Tiff(const std::string& path, const TDibImage& image, int compression, int quality)
{
    // Quiet, as our module is: printing the library's warnings is no part of a save.
    static const bool quiet = [] {
        // Null handlers silence libtiff's messages for the whole process, set once on the first
        // save.
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        return true;
    }();
    (void)quiet;
    // The "l" in the mode asks libtiff for little-endian byte order.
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
    // Quality is set only for JPEG, the one compression here that takes it.
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, quality);
    // Each strip holds eight rows, so a strip is compressed and written once every eight
    // scanlines.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
    // One row's bytes as libtiff counts them from the fields above, width times 3.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(TIFFScanlineSize(tif)));
    bool ok = true;
    // The `ok` test stops the loop at the first row that failed.
    for (int y = 0; ok && y < image.Height; ++y) {
        const std::uint8_t* p = TopRow(image, y);
        // Swaps the first and third byte of each pixel, turning the picture's blue-first order
        // into the red-first order that PHOTOMETRIC_RGB declares.
        for (std::size_t i = 0; i < static_cast<std::size_t>(image.Width) * 3; i += 3) {
            line[i] = p[i + 2];
            line[i + 1] = p[i + 1];
            line[i + 2] = p[i];
        }
        // TIFFWriteScanline returns 1 on success; sample 0 is used because the planes are
        // contiguous.
        ok = TIFFWriteScanline(tif, line.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    ok = TIFFFlush(tif) && ok;
    const int fd = TIFFFileno(tif);
    // The data reach the disk before TIFFClose, and before Finish renames the file.
    ok = ::fdatasync(fd) == 0 && ok;
    TIFFClose(tif);
    return ok && Finish(Temporary(path), path);
}

// Writes a JP2 file through OpenJPEG; `rate` is the wanted size as a fraction of the raw size.
bool Jpeg2000(const std::string& path, const TDibImage& image, double rate)
{
    const std::uint32_t w = static_cast<std::uint32_t>(image.Width),
                        h = static_cast<std::uint32_t>(image.Height);
    opj_image_cmptparm_t parts[3];
    std::memset(parts, 0, sizeof parts);
    // Three unsigned 8-bit planes at full resolution, with no subsampling; the memset leaves the
    // signed flag and the offsets at 0.
    for (opj_image_cmptparm_t& part : parts) {
        part.dx = part.dy = 1;
        part.w = w;
        part.h = h;
        part.prec = 8;
    }
    opj_image_t* picture = opj_image_create(3, parts, OPJ_CLRSPC_SRGB);
    if (!picture)
        return false;
    // The image area runs from (0, 0) to (w, h).
    picture->x1 = w;
    picture->y1 = h;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* p = TopRow(image, static_cast<int>(y));
        for (std::uint32_t x = 0; x < w; ++x, p += 3) {
            // Each plane is stored row by row from the top, at index y * w + x; the blue-first
            // pixel is split into red, green and blue planes.
            picture->comps[0].data[y * w + x] = p[2];
            picture->comps[1].data[y * w + x] = p[1];
            picture->comps[2].data[y * w + x] = p[0];
        }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    // OpenJPEG takes a compression ratio. For example, a rate of 0.05 gives 20, a twentieth of the
    // raw size; a rate of 0 or less gives 0, with no size target.
    parameters.tcp_rates[0] = rate > 0 ? static_cast<float>(1 / rate) : 0;
    // Turns on the colour transform across the three planes.
    parameters.tcp_mct = 1;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = opj_stream_create_default_file_stream(Temporary(path).c_str(), OPJ_FALSE);
    // The chain stops at the first step that fails; the objects created so far are still destroyed
    // below.
    const bool ok = codec && stream && opj_setup_encoder(codec, &parameters, picture)
        && opj_start_compress(codec, picture, stream) && opj_encode(codec, stream)
        && opj_end_compress(codec, stream);
    // Destroying the stream closes the file before Finish renames it.
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(picture);
    return ok && Finish(Temporary(path), path);
}

}

}

// Exported unmangled, so it can be found by the name in ReferenceTiffSymbol.
extern "C" __attribute__((visibility("default"))) bool
BenchReferenceTiff(const char* path, const GrlImgUt::TDibImage& image, int compression, int quality)
{
    return ReferenceEncoders::Tiff(path, image, compression, quality);
}
// Keeps this signature identical to the pointer type that the loader casts the symbol to.
static_assert(std::is_same_v<decltype(&BenchReferenceTiff), ReferenceEncoders::TReferenceTiff>);

extern "C" __attribute__((visibility("default"))) bool
BenchReferenceJpeg2000(const char* path, const GrlImgUt::TDibImage& image, double rate)
{
    return ReferenceEncoders::Jpeg2000(path, image, rate);
}
static_assert(std::is_same_v<decltype(&BenchReferenceJpeg2000), ReferenceEncoders::TReferenceJpeg2000>);
