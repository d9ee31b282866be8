#include "support/Jpeg2000Fixture.h"

#include "imgutil/modules/OpenJpegHandles.h"

#include <openjpeg.h>

#include <algorithm>
#include <memory>

namespace Jpeg2000Fixture {

namespace {

using namespace GrlImgUt::OpenJpegHandles;

void Quiet(const char*, void*) {}

}

bool Write(const std::string& path, const TPicture& picture)
{
    const auto count = static_cast<OPJ_UINT32>(picture.Components.size());
    std::vector<opj_image_cmptparm_t> parameters(count);
    for (OPJ_UINT32 i = 0; i < count; ++i) {
        const TComponent& c = picture.Components[i];
        opj_image_cmptparm_t& p = parameters[i];
        p = {};
        p.dx = static_cast<OPJ_UINT32>(c.Dx);
        p.dy = static_cast<OPJ_UINT32>(c.Dy);
        p.w = static_cast<OPJ_UINT32>((picture.Width + c.Dx - 1) / c.Dx);
        p.h = static_cast<OPJ_UINT32>((picture.Height + c.Dy - 1) / c.Dy);
        p.prec = static_cast<OPJ_UINT32>(c.Precision);
        p.sgnd = c.Signed ? 1 : 0;
    }
    const OPJ_COLOR_SPACE space = count >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY;
    const std::unique_ptr<opj_image_t, TImageFree> image(opj_image_create(count, parameters.data(), space));
    if (!image)
        return false;
    image->x1 = static_cast<OPJ_UINT32>(picture.Width);
    image->y1 = static_cast<OPJ_UINT32>(picture.Height);
    bool subsampled = false;
    for (OPJ_UINT32 i = 0; i < count; ++i) {
        opj_image_comp_t& comp = image->comps[i];
        subsampled = subsampled || comp.dx != 1 || comp.dy != 1;
        for (OPJ_UINT32 y = 0; y < comp.h; ++y)
            for (OPJ_UINT32 x = 0; x < comp.w; ++x)
                comp.data[y * comp.w + x] = picture.Sample
                    ? picture.Sample(static_cast<int>(i), static_cast<int>(x), static_cast<int>(y))
                    : 0;
    }

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = picture.Lossless ? 0.0f : 20.0f;
    settings.cp_disto_alloc = 1;
    settings.tcp_mct = count >= 3 && !subsampled ? 1 : 0;
    if (picture.Tile) {
        settings.tile_size_on = OPJ_TRUE;
        settings.cp_tdx = settings.cp_tdy = picture.Tile;
    }
    // As many resolutions as the smallest side (of a tile) allows.
    int resolutions = 1;
    int smallest = std::min(picture.Width, picture.Height);
    if (picture.Tile)
        smallest = std::min(smallest, picture.Tile);
    for (int side = smallest; side >= 2 * 2 && resolutions < 6; side /= 2)
        ++resolutions;
    settings.numresolution = resolutions;
    const std::unique_ptr<opj_codec_t, TCodecFree> codec(
        opj_create_compress(picture.CodeStream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    if (!codec)
        return false;
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_error_handler(codec.get(), Quiet, nullptr);
    if (!opj_setup_encoder(codec.get(), &settings, image.get()))
        return false;
    const std::unique_ptr<opj_stream_t, TStreamFree> stream(
        opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE));
    return stream && opj_start_compress(codec.get(), image.get(), stream.get())
        && opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

}
