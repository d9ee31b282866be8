// The OpenJPEG module (libtovak-openjpeg.so): encodes JPEG 2000 files and code streams for the
// writer, loaded the first time such a picture is written (imgutil/formats/CodecModule.h). The
// program's own pixels are all it sees; files are decoded by the helper program
// (Jpeg2000Helper.cpp).
#include "imgutil/formats/Jpeg2000Codec.h"
#include "imgutil/modules/OpenJpegHandles.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace GrlImgUt {

namespace {

using namespace OpenJpegHandles;

// The file being written: straight into the file being saved, where the library seeks back to
// finish the JP2 boxes.
struct TSink {
    TFileSink* File = nullptr;
    std::uint64_t At = 0;
};

OPJ_SIZE_T WriteBytes(void* buffer, OPJ_SIZE_T count, void* data)
{
    TSink& sink = *static_cast<TSink*>(data);
    if (!sink.File->WriteAt(sink.At, buffer, count))
        return static_cast<OPJ_SIZE_T>(-1);
    sink.At += count;
    return count;
}

OPJ_OFF_T SkipAhead(OPJ_OFF_T count, void* data)
{
    TSink& sink = *static_cast<TSink*>(data);
    if (count < 0 && static_cast<std::uint64_t>(-count) > sink.At)
        return -1;
    sink.At += count;
    return count;
}

OPJ_BOOL SeekInSink(OPJ_OFF_T offset, void* data)
{
    if (offset < 0)
        return OPJ_FALSE;
    static_cast<TSink*>(data)->At = static_cast<std::uint64_t>(offset);
    return OPJ_TRUE;
}

// Resolution levels: the library wants each side to hold at least one sample at the coarsest.
int Resolutions(std::uint32_t width, std::uint32_t height)
{
    int levels = 1;
    for (std::uint32_t side = std::min(width, height); levels < 6 && side >= 2; side /= 2)
        ++levels;
    return levels;
}

bool Encode(const TJ2kEncoding& encoding, TRgbRows& rows, TFileSink& file)
{
    const std::uint32_t w = encoding.Width, h = encoding.Height;
    if (w == 0 || h == 0)
        return false;
    opj_image_cmptparm_t parts[3];
    std::memset(parts, 0, sizeof parts);
    for (opj_image_cmptparm_t& part : parts) {
        part.dx = part.dy = 1;
        part.w = w;
        part.h = h;
        part.prec = 8;
        part.sgnd = 0;
    }
    const std::unique_ptr<opj_image_t, TImageFree> image(opj_image_create(3, parts, OPJ_CLRSPC_SRGB));
    if (!image)
        return false;
    image->x0 = image->y0 = 0;
    image->x1 = w;
    image->y1 = h;
    std::vector<std::uint8_t> row(std::size_t{w} * 3);
    for (std::uint32_t y = 0; y < h; ++y) {
        rows.Row(y, row.data());
        const std::size_t at = std::size_t{y} * w;
        OPJ_INT32* red = image->comps[0].data + at;
        OPJ_INT32* green = image->comps[1].data + at;
        OPJ_INT32* blue = image->comps[2].data + at;
        for (std::uint32_t x = 0; x < w; ++x) {
            red[x] = row[3 * x];
            green[x] = row[3 * x + 1];
            blue[x] = row[3 * x + 2];
        }
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    // The library takes the rate as a compression ratio; 0 is lossless.
    parameters.tcp_rates[0] =
        encoding.Rate > 0 && encoding.Rate < 1 ? static_cast<float>(1 / encoding.Rate) : 0;
    parameters.tcp_mct = 1;
    parameters.numresolution = Resolutions(w, h);
    const std::unique_ptr<opj_codec_t, TCodecFree> codec(
        opj_create_compress(encoding.Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec)
        return false;
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_error_handler(codec.get(), Quiet, nullptr);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()))
        return false;
    TSink sink{&file, 0};
    const std::unique_ptr<opj_stream_t, TStreamFree> stream(
        opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream)
        return false;
    opj_stream_set_user_data(stream.get(), &sink, nullptr);
    opj_stream_set_write_function(stream.get(), WriteBytes);
    opj_stream_set_skip_function(stream.get(), SkipAhead);
    opj_stream_set_seek_function(stream.get(), SeekInSink);
    return opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get())
        && opj_end_compress(codec.get(), stream.get()) && file.Size() > 0;
}

}

}

// Exceptions must not cross into the program.
extern "C" __attribute__((visibility("default"))) bool
TovakEncodeJpeg2000(const GrlImgUt::TJ2kEncoding& encoding, GrlImgUt::TRgbRows& rows,
                    GrlImgUt::TFileSink& file)
{
    try {
        return GrlImgUt::Encode(encoding, rows, file);
    } catch (...) {
        return false;
    }
}
static_assert(std::is_same_v<decltype(&TovakEncodeJpeg2000), GrlImgUt::TJpeg2000Encoder>);
