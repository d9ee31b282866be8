/*
 * Makes JPEG 2000 test data in two ways. Write encodes a described picture through OpenJPEG into a
 * file. TileGrid, EmptyTiles, DeclareComponents and InJp2File build or rework raw bytes by hand,
 * segment by segment. Every multi-byte field is big-endian through Put16 and Put32. The hand-built
 * codestreams share one order: start marker, frame header, coding style, quantisation, optional
 * comment padding, tile-parts, then end marker.
 */
#include "support/Jpeg2000Fixture.h"

#include "imgutil/modules/OpenJpegHandles.h"

#include <openjpeg.h>

#include <algorithm>
#include <memory>

namespace Jpeg2000Fixture {

namespace {

using namespace GrlImgUt::OpenJpegHandles;

void Put16(std::vector<std::uint8_t>& bytes, unsigned value)
{
    // Big-endian: 0x1234 goes out as 0x12 then 0x34.
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    // 0x0001002A goes out as 00 01 00 2A.
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}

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
        // Each component's size is the picture's size divided by its sampling, rounded up: a width
        // of 9 with Dx 2 gives 5 columns.
        p.w = static_cast<OPJ_UINT32>((picture.Width + c.Dx - 1) / c.Dx);
        p.h = static_cast<OPJ_UINT32>((picture.Height + c.Dy - 1) / c.Dy);
        p.prec = static_cast<OPJ_UINT32>(c.Precision);
        p.sgnd = c.Signed ? 1 : 0;
    }
    // Three or more components are taken as sRGB, and fewer as grey.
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
        // Row, when set, fills a whole row of comp.w samples at once. Otherwise Sample gives each
        // sample, and every sample is 0 when neither is set.
        for (OPJ_UINT32 y = 0; y < comp.h && picture.Row; ++y)
            picture.Row(static_cast<int>(i), static_cast<int>(y), comp.data + std::size_t{y} * comp.w,
                        static_cast<int>(comp.w));
        for (OPJ_UINT32 y = 0; y < comp.h && !picture.Row; ++y)
            for (OPJ_UINT32 x = 0; x < comp.w; ++x)
                comp.data[y * comp.w + x] = picture.Sample
                    ? picture.Sample(static_cast<int>(i), static_cast<int>(x), static_cast<int>(y))
                    : 0;
    }

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    // With cp_disto_alloc set, a rate of 0 asks for lossless coding, and 20 asks for a compression
    // ratio of about 20.
    settings.tcp_rates[0] = picture.Lossless ? 0.0f : 20.0f;
    settings.cp_disto_alloc = 1;
    // The colour transform mixes the components sample by sample, so it is used only with three or
    // more components and none of them subsampled.
    settings.tcp_mct = count >= 3 && !subsampled ? 1 : 0;
    if (picture.Tile) {
        settings.tile_size_on = OPJ_TRUE;
        settings.cp_tdx = settings.cp_tdy = picture.Tile;
    }
    // As many resolutions as the smallest side (of a tile) allows, unless told.
    int resolutions = 1;
    int smallest = std::min(picture.Width, picture.Height);
    if (picture.Tile)
        smallest = std::min(smallest, picture.Tile);
    // Each halving while the side is at least 4 adds a level, up to 6. A smallest side of 8 gives
    // 3 (for sides 8 and 4), and 64 gives 6.
    for (int side = smallest; side >= 2 * 2 && resolutions < 6; side /= 2)
        ++resolutions;
    settings.numresolution = picture.Resolutions ? picture.Resolutions : resolutions;
    const std::unique_ptr<opj_codec_t, TCodecFree> codec(
        opj_create_compress(picture.CodeStream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    if (!codec)
        return false;
    // Quiet takes all of the library's messages, so an encode prints nothing.
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_error_handler(codec.get(), Quiet, nullptr);
    if (!opj_setup_encoder(codec.get(), &settings, image.get()))
        return false;
    const std::unique_ptr<opj_stream_t, TStreamFree> stream(
        opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE));
    // Any failing step, from opening the file to ending the compression, makes the answer false.
    return stream && opj_start_compress(codec.get(), image.get(), stream.get())
        && opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

std::vector<std::uint8_t> TileGrid(int width, int height, int tileParts, std::size_t size)
{
    std::vector<std::uint8_t> bytes = {0xFF, 0x4F};
    // The frame: one 8-bit component, tiles of 1 x 1 from the origin.
    Put16(bytes, 0xFF51);
    // 38 bytes of fixed fields plus 3 for the single component.
    Put16(bytes, 41);
    Put16(bytes, 0);
    for (const std::uint32_t value : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                      0u, 0u, 1u, 1u, 0u, 0u})
        Put32(bytes, value);
    Put16(bytes, 1);
    // Precision byte 7 for 8 bits unsigned, then a sampling of 1 by 1.
    bytes.insert(bytes.end(), {7, 1, 1});
    // One layer, no wavelet levels, reversible; no quantisation.
    Put16(bytes, 0xFF52);
    Put16(bytes, 12);
    bytes.insert(bytes.end(), {0, 0, 0, 1, 0, 0, 4, 4, 0, 1});
    Put16(bytes, 0xFF5C);
    Put16(bytes, 4);
    bytes.insert(bytes.end(), {0x40, 0x40});
    // A tile-part is its header, the start of its data and one empty packet.
    constexpr std::size_t tilePartBytes = 15;
    // end is the file's size without padding, counting every tile-part and the 2-byte end marker.
    const std::size_t end = bytes.size() + tilePartBytes * static_cast<std::size_t>(tileParts) + 2;
    // A comment needs at least 6 bytes for its marker, length and registration, so a size under
    // end + 6 gives an unpadded file of end bytes. Otherwise the file comes out at exactly size
    // bytes: an end of 120 and a size of 1000 give 874 filler bytes.
    if (size >= end + 6) {
        Put16(bytes, 0xFF64);
        // The length counts itself, the registration value and the filler, which is everything but
        // the marker.
        Put16(bytes, static_cast<unsigned>(size - end - 2));
        Put16(bytes, 1);
        bytes.resize(bytes.size() + size - end - 6, 'x');
    }
    for (int tile = 0; tile < tileParts; ++tile) {
        Put16(bytes, 0xFF90);
        Put16(bytes, 10);
        // Each tile-part goes to its own tile, numbered from 0.
        Put16(bytes, static_cast<unsigned>(tile));
        // The tile-part length counts the whole tile-part, its own marker included.
        Put32(bytes, tilePartBytes);
        // Part 0 of 1, then the start-of-data marker and one zero byte for the empty packet.
        bytes.insert(bytes.end(), {0, 1, 0xFF, 0x93, 0});
    }
    Put16(bytes, 0xFFD9);
    return bytes;
}

std::vector<std::uint8_t> EmptyTiles(std::uint32_t width, std::uint32_t height, std::uint32_t tile,
                                     const std::vector<std::pair<int, int>>& sampling, int levels,
                                     std::size_t padding)
{
    std::vector<std::uint8_t> bytes = {0xFF, 0x4F};
    Put16(bytes, 0xFF51);
    // 38 plus 3 bytes per component: two components give 44.
    Put16(bytes, static_cast<unsigned>(38 + 3 * sampling.size()));
    Put16(bytes, 0);
    for (const std::uint32_t value : {width, height, 0u, 0u, tile, tile, 0u, 0u})
        Put32(bytes, value);
    Put16(bytes, static_cast<unsigned>(sampling.size()));
    for (const auto& [dx, dy] : sampling)
        bytes.insert(bytes.end(), {7, static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)});
    // One layer, reversible, code-blocks of 64 x 64; no quantisation.
    Put16(bytes, 0xFF52);
    Put16(bytes, 12);
    bytes.insert(bytes.end(), {0, 0, 0, 1, 0, static_cast<std::uint8_t>(levels), 4, 4, 0, 1});
    Put16(bytes, 0xFF5C);
    // The length field, the style byte and one byte per subband (3 × levels + 1 of them): 2 levels
    // give 10.
    Put16(bytes, static_cast<unsigned>(3 + 3 * levels + 1));
    bytes.insert(bytes.end(), static_cast<std::size_t>(3 * levels + 2), 0x40);
    for (std::size_t left = padding; left > 0;) {
        // Padding is split into comments of at most 60000 filler bytes, which keeps each length
        // within 16 bits. Each comment adds 6 bytes of its own, so a padding of 130000 gives three
        // comments and 130018 bytes.
        const std::size_t part = std::min<std::size_t>(left, 60000);
        Put16(bytes, 0xFF64);
        Put16(bytes, static_cast<unsigned>(part + 4));
        Put16(bytes, 1);
        bytes.insert(bytes.end(), part, 'x');
        left -= part;
    }
    // Each component gives one packet for each resolution: an empty packet is one byte.
    const std::size_t packets = sampling.size() * static_cast<std::size_t>(levels + 1);
    // Tiles cover the picture, rounded up each way: 100 by 50 with a tile of 32 gives 4 × 2 = 8
    // tiles.
    const std::uint32_t tiles = ((width + tile - 1) / tile) * ((height + tile - 1) / tile);
    for (std::uint32_t t = 0; t < tiles; ++t) {
        Put16(bytes, 0xFF90);
        Put16(bytes, 10);
        Put16(bytes, t);
        // 14 bytes of tile-part header and start-of-data marker, plus one byte per empty packet.
        Put32(bytes, static_cast<std::uint32_t>(14 + packets));
        bytes.insert(bytes.end(), {0, 1, 0xFF, 0x93});
        bytes.insert(bytes.end(), packets, 0);
    }
    Put16(bytes, 0xFFD9);
    return bytes;
}

std::vector<std::uint8_t> DeclareComponents(const std::vector<std::uint8_t>& codestream, int count)
{
    // The frame header after the start marker: marker, length, capabilities, eight sizes, the
    // component count, then three bytes for each component.
    const std::size_t length = static_cast<std::size_t>(codestream[4] << 8 | codestream[5]);
    // The component count sits at offset 40: 2 bytes of start marker, 4 of frame marker and
    // length, 2 of capabilities and 32 of sizes. The input must begin with that header and declare
    // at least one component.
    const int had = codestream[40] << 8 | codestream[41];
    // The start marker and the frame marker are kept as they are.
    std::vector<std::uint8_t> bytes(codestream.begin(), codestream.begin() + 4);
    Put16(bytes, static_cast<unsigned>(38 + 3 * count));
    bytes.insert(bytes.end(), codestream.begin() + 6, codestream.begin() + 40);
    Put16(bytes, static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) {
        // Entries repeat the old ones in turn. Starting from 1 entry, a count of 3 gives that
        // entry three times; starting from 3, a count of 2 gives the first two.
        const auto at = codestream.begin() + 42 + 3 * (i % had);
        bytes.insert(bytes.end(), at, at + 3);
    }
    // The old frame header ends length bytes after its length field, at 4 + length, and everything
    // after it is kept.
    bytes.insert(bytes.end(), codestream.begin() + 4 + static_cast<long>(length), codestream.end());
    return bytes;
}

std::vector<std::uint8_t> InJp2File(const std::vector<std::uint8_t>& codestream, int width, int height)
{
    std::vector<std::uint8_t> bytes;
    // A box head is a 4-byte length that counts the 8 head bytes too, then the 4-character type.
    const auto box = [&](const char* type, std::uint32_t length) {
        Put32(bytes, length);
        bytes.insert(bytes.end(), type, type + 4);
    };
    // The 12-byte signature box: its head, then four fixed bytes.
    box("jP  ", 12);
    bytes.insert(bytes.end(), {0x0D, 0x0A, 0x87, 0x0A});
    // File type: brand, minor version 0, then one compatible brand.
    box("ftyp", 20);
    for (const char* brand : {"jp2 ", "\0\0\0\0", "jp2 "})
        bytes.insert(bytes.end(), brand, brand + 4);
    // The header: the picture's size, one 8-bit grey component, then its colour space.
    box("jp2h", 8 + 22 + 15);
    box("ihdr", 22);
    // Height comes before width, in the order the header box uses.
    Put32(bytes, static_cast<std::uint32_t>(height));
    Put32(bytes, static_cast<std::uint32_t>(width));
    Put16(bytes, 1);
    // The bit depth byte 7 for 8 bits unsigned, then the compression type and two flags.
    bytes.insert(bytes.end(), {7, 7, 0, 0});
    box("colr", 15);
    // Method 1 takes an enumerated space, then two zero bytes, then the 4-byte space code.
    bytes.insert(bytes.end(), {1, 0, 0});
    Put32(bytes, 17);
    // The codestream box comes last, and its length is the head plus every codestream byte.
    box("jp2c", static_cast<std::uint32_t>(8 + codestream.size()));
    bytes.insert(bytes.end(), codestream.begin(), codestream.end());
    return bytes;
}

}
