/*
 * Encodes a TPicture to a JPEG file through libjpeg's stdio destination, and builds the (code,
 * data) pairs that Write puts after the headers: colour-profile chunks, runs of empty markers, and
 * markers made from a head and a body. Write follows the order libjpeg requires: create, set the
 * input space, defaults, overrides, start, markers, scanlines, finish, destroy.
 */
#include "support/JpegFixture.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace JpegFixture {

bool Write(const std::string& path, const TPicture& picture)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    const J_COLOR_SPACE space = picture.Space == TSpace::Grey ? JCS_GRAYSCALE
        : picture.Space == TSpace::Cmyk                       ? JCS_CMYK
                                                              : JCS_RGB;
    const int components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    cinfo.image_width = static_cast<JDIMENSION>(picture.Width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.Height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults are chosen from in_color_space, so they must come after it. By default CMYK
    // input would be stored as YCCK; the next call keeps it stored as CMYK.
    jpeg_set_defaults(&cinfo);
    if (space == JCS_CMYK)
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
    jpeg_set_quality(&cinfo, picture.Quality, TRUE);
    if (picture.Progressive)
        jpeg_simple_progression(&cinfo);
    // Full-resolution colour, so that flat colour areas come back nearly exact.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    // JFIF is written only for grey and RGB pictures, and the density fields below go into that
    // header.
    cinfo.write_JFIF_header = picture.Jfif && space != JCS_CMYK ? TRUE : FALSE;
    cinfo.density_unit = static_cast<UINT8>(picture.DensityUnit);
    cinfo.X_density = static_cast<UINT16>(picture.XDensity);
    cinfo.Y_density = static_cast<UINT16>(picture.YDensity);
    jpeg_start_compress(&cinfo, TRUE);
    // Markers may only be written between start_compress and the first scanline, so they follow
    // the library's own headers.
    for (const auto& [code, data] : picture.Markers)
        jpeg_write_marker(&cinfo, code, data.data(), static_cast<unsigned>(data.size()));
    // One row buffer is reused for every line and starts at 128: with no Pixel every sample is mid
    // grey, and a Pixel that leaves bytes unset keeps the previous row's values there.
    std::vector<std::uint8_t> row(
        static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(components), 128);
    for (int y = 0; y < picture.Height; ++y) {
        if (picture.Pixel)
            for (int x = 0; x < picture.Width; ++x)
                picture.Pixel(
                    x, y, row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(components));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

std::pair<int, std::vector<std::uint8_t>> IccChunk(int sequence, int count, std::size_t payload,
                                                   std::uint8_t fill)
{
    // The payload follows 14 header bytes, and everything starts as fill: a payload of 100 gives
    // 114 bytes.
    std::vector<std::uint8_t> data(14 + payload, fill);
    std::memcpy(data.data(), "ICC_PROFILE", 12);   // with its NUL
    // Sequence and count are cut to one byte each, so 257 becomes 1.
    data[12] = static_cast<std::uint8_t>(sequence);
    data[13] = static_cast<std::uint8_t>(count);
    return {App2, std::move(data)};
}

std::vector<std::pair<int, std::vector<std::uint8_t>>> EmptyMarkers(int code, std::size_t count)
{
    return std::vector<std::pair<int, std::vector<std::uint8_t>>>(count, {code, {}});
}

std::pair<int, std::vector<std::uint8_t>> Marker(int code, const std::string& head,
                                                 const std::vector<std::uint8_t>& body)
{
    // The head adds its characters without a terminating NUL.
    std::vector<std::uint8_t> data(head.begin(), head.end());
    data.insert(data.end(), body.begin(), body.end());
    return {code, std::move(data)};
}

}
