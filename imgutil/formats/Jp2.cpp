// The reader of the JPEG 2000 type codes: JPEG 2000 files and code streams through the OpenJPEG
// module, and for the codes that name no single format the PNM and Sun raster readers, chosen by
// the file's content.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/ByteSource.h"
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/Jpeg2000Codec.h"
#include "imgutil/formats/Pnm.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/SourceColumns.h"
#include "imgutil/formats/SunRaster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace GrlImgUt {

namespace {

enum class TContent { Unknown, Pnm, SunRaster, Jp2File, CodeStream };

TContent ContentOf(std::FILE* file)
{
    std::uint8_t b[12] = {};
    const std::size_t read = std::fread(b, 1, sizeof b, file);
    std::rewind(file);
    static constexpr std::uint8_t Jp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    if (read >= 2 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6')
        return TContent::Pnm;
    if (read >= 4 && Get32BE(b) == SunRasterMagic)
        return TContent::SunRaster;
    if (read == 12 && std::memcmp(b, Jp2Signature, 12) == 0)
        return TContent::Jp2File;
    if (read >= 4 && b[0] == 0xFF && b[1] == 0x4F && b[2] == 0xFF && b[3] == 0x51)
        return TContent::CodeStream;
    return TContent::Unknown;
}

// Brings a component's samples to 8 bits by its precision; signed samples are centred first.
class TSampleScale {
public:
    explicit TSampleScale(const TJ2kComponent& component)
    {
        const int bits = std::clamp(component.Precision, 1, 31);
        Max = (std::int64_t{1} << bits) - 1;
        Offset = component.Signed ? std::int64_t{1} << (bits - 1) : 0;
        Exact = bits == 8 && !component.Signed;
    }
    std::uint8_t operator()(std::int32_t sample) const
    {
        if (Exact)
            return static_cast<std::uint8_t>(std::clamp(sample, 0, 255));
        const std::int64_t v = std::clamp(sample + Offset, std::int64_t{0}, Max);
        return static_cast<std::uint8_t>((v * 255 + Max / 2) / Max);
    }

private:
    std::int64_t Max = 255;
    std::int64_t Offset = 0;
    bool Exact = true;
};

bool ReadJpeg2000(std::FILE* file, bool codestream, TDibImage& image, int maxWidth, int maxHeight)
{
    static const auto make =
        LoadCodecEntry<TJpeg2000DecoderFactory>(Jpeg2000ModuleFile, Jpeg2000FactorySymbol);
    if (!make)
        return false;
    const std::unique_ptr<TJpeg2000Decoder> decoder(make());
    // The library's memory, then the surface, are checked before anything is decoded.
    if (!decoder || !decoder->ReadHeader(file, codestream, MaxWorkBytes))
        return false;
    const TJ2kComponent header = decoder->Component(0);
    if (!ShrinkToLimits(header.Width, header.Height, maxWidth, maxHeight).Fits || !decoder->Decode())
        return false;

    // The picture is the size of its first component; a component of another size (a subsampled
    // one) gives zeros. Beyond the third, components are not used.
    const int count = std::min(decoder->ComponentCount(), 3);
    std::array<TJ2kComponent, 3> components;
    for (int i = 0; i < count; ++i)
        components[static_cast<std::size_t>(i)] = decoder->Component(i);
    const TJ2kComponent& first = components[0];
    const TShrink shrink = ShrinkToLimits(first.Width, first.Height, maxWidth, maxHeight);
    if (!first.Samples || !shrink.Fits || !image.Create(shrink.Width, shrink.Height, 0, 0))
        return false;
    image.SourceWidth = static_cast<std::int32_t>(first.Width);
    image.SourceHeight = static_cast<std::int32_t>(first.Height);

    // Surface bytes blue, green, red from components 2, 1, 0, or all three from a grey one.
    std::array<const TJ2kComponent*, 3> sources{};
    for (int b = 0; b < 3; ++b) {
        const TJ2kComponent& c = components[static_cast<std::size_t>(count >= 3 ? 2 - b : 0)];
        const bool usable = c.Samples && c.Width == first.Width && c.Height == first.Height;
        sources[static_cast<std::size_t>(b)] = usable ? &c : nullptr;
    }
    const std::array<TSampleScale, 3> scales = {TSampleScale(sources[0] ? *sources[0] : first),
                                                TSampleScale(sources[1] ? *sources[1] : first),
                                                TSampleScale(sources[2] ? *sources[2] : first)};
    const std::vector<int> columns = SourceColumns(shrink, first.Width);
    TStepWalk rows(shrink.RowStep, shrink.Height);
    for (std::int64_t y = 0; y < first.Height; ++y) {
        const int out = rows.Next(y);
        if (out < 0)
            continue;
        std::uint8_t* d = image.Row(shrink.Height - 1 - out);
        for (int b = 0; b < 3; ++b) {
            const TJ2kComponent* c = sources[static_cast<std::size_t>(b)];
            if (!c)
                continue;   // the surface is black to start with
            const std::int32_t* s = c->Samples + y * first.Width;
            const TSampleScale& scale = scales[static_cast<std::size_t>(b)];
            for (int x = 0; x < shrink.Width; ++x)
                d[3 * x + b] = scale(s[columns[static_cast<std::size_t>(x)]]);
        }
    }
    return true;
}

}

bool TImgSettings::ReadJasperImage(const std::string& path, int typeCode, int maxWidth, int maxHeight)
{
    if (!Target)
        return false;
    const TPictureFile file = OpenPictureFile(path);
    if (!file)
        return false;
    const TReadFlags flags = TReadFlags::Of(*this);
    // A ".jp2" or ".j2k" name means a JP2 file, whatever it holds; the other codes go by content.
    const TContent content = typeCode == ImgJp2 ? TContent::Jp2File : ContentOf(file.get());
    switch (content) {
    case TContent::Pnm: {
        TByteSource source(file.get());
        return ReadPnm(source, *Target, maxWidth, maxHeight, flags.Stop);
    }
    case TContent::SunRaster: {
        TByteSource source(file.get());
        return ReadSunRaster(source, *Target, maxWidth, maxHeight, flags.Stop);
    }
    case TContent::Jp2File:
    case TContent::CodeStream:
        return ReadJpeg2000(file.get(), content == TContent::CodeStream, *Target, maxWidth, maxHeight);
    case TContent::Unknown:
        break;
    }
    return false;
}

}
