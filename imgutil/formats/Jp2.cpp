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
#include <optional>
#include <vector>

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

// The output of the down-scaling rule, taken from a picture decoded at a lower resolution: the
// rule's size, with its steps over the samples decoded.
TShrink OverDecoded(TShrink shrink, const TJ2kComponent& decoded)
{
    shrink.ColumnStep = std::max(1.0f, static_cast<float>(decoded.Width) / static_cast<float>(shrink.Width));
    shrink.RowStep = std::max(1.0f, static_cast<float>(decoded.Height) / static_cast<float>(shrink.Height));
    return shrink;
}

// Takes the rows of one decoded band into the surface: surface bytes blue, green, red from
// components 2, 1, 0, or all three from a grey one. A component of another size than the first
// (a subsampled one) gives zeros; beyond the third, components are not used.
class TBandPainter {
public:
    // The picture is the size of the first component of the band just decoded.
    TBandPainter(const TJpeg2000Decoder& decoder, const TShrink& shrink)
        : First(decoder.Component(0))
        , Shrink(OverDecoded(shrink, First))
    {
        // A first component smaller than the code stream's (channels defined in another order)
        // fills only the output it reaches; the rest stays black.
        Columns = SourceColumns(Shrink, First.Width);
        Columns.resize(static_cast<std::size_t>(std::min<std::int64_t>(Shrink.Width, First.Width)));
        TStepWalk rows(Shrink.RowStep, Shrink.Height);
        OutputRow.resize(static_cast<std::size_t>(First.Height));
        for (std::int64_t y = 0; y < First.Height; ++y)
            OutputRow[static_cast<std::size_t>(y)] = rows.Next(y);
    }
    const TJ2kComponent First;
    const TShrink Shrink;

    // The components of the band just decoded.
    void Paint(const TJpeg2000Decoder& decoder, TDibImage& image)
    {
        const int count = std::min(decoder.ComponentCount(), 3);
        for (int i = 0; i < count; ++i)
            Components[static_cast<std::size_t>(i)] = decoder.Component(i);
        const TJ2kComponent& first = Components[0];
        std::array<const TJ2kComponent*, 3> sources{};
        for (int b = 0; b < 3; ++b) {
            const TJ2kComponent& c = Components[static_cast<std::size_t>(count >= 3 ? 2 - b : 0)];
            const bool usable = c.Samples && c.Width == first.Width && c.Height == first.Height;
            sources[static_cast<std::size_t>(b)] = usable ? &c : nullptr;
        }
        const std::array<TSampleScale, 3> scales = {TSampleScale(sources[0] ? *sources[0] : first),
                                                    TSampleScale(sources[1] ? *sources[1] : first),
                                                    TSampleScale(sources[2] ? *sources[2] : first)};
        // The output columns whose source columns the band holds: the map runs left to right.
        const auto outputColumn = [&](std::int64_t source) {
            return static_cast<int>(std::lower_bound(Columns.begin(), Columns.end(), source)
                                    - Columns.begin());
        };
        std::array<std::pair<int, int>, 3> spans{};   // of each surface byte, once for all rows
        for (int b = 0; b < 3; ++b)
            if (const TJ2kComponent* c = sources[static_cast<std::size_t>(b)])
                spans[static_cast<std::size_t>(b)] = {outputColumn(c->FirstColumn),
                                                      outputColumn(c->FirstColumn + c->Columns)};
        const std::int64_t end =
            std::min(first.FirstRow + first.Rows, static_cast<std::int64_t>(OutputRow.size()));
        for (std::int64_t y = std::max<std::int64_t>(first.FirstRow, 0); y < end; ++y) {
            const int out = OutputRow[static_cast<std::size_t>(y)];
            if (out < 0)
                continue;
            std::uint8_t* d = image.Row(Shrink.Height - 1 - out);
            for (int b = 0; b < 3; ++b) {
                const TJ2kComponent* c = sources[static_cast<std::size_t>(b)];
                const std::int64_t row = y - (c ? c->FirstRow : 0);
                if (!c || row < 0 || row >= c->Rows)
                    continue;   // the surface is black to start with
                const std::int32_t* s = c->Samples + row * c->Columns;
                const TSampleScale& scale = scales[static_cast<std::size_t>(b)];
                const auto [from, to] = spans[static_cast<std::size_t>(b)];
                for (int x = from; x < to; ++x)
                    d[3 * x + b] = scale(s[Columns[static_cast<std::size_t>(x)] - c->FirstColumn]);
            }
        }
    }

private:
    std::array<TJ2kComponent, 3> Components;
    std::vector<int> Columns;
    std::vector<int> OutputRow;   // of each row of the first component, or -1
};

// The library's memory for the tile it decodes and the area that the tile goes into. A picture of
// one tile is decoded whole, and may take as much as the largest surface; a picture of several
// tiles is decoded a band of tiles at a time, and takes far less.
constexpr std::int64_t MaxDecodeBytes = TDibImage::MaxSurfaceBytes;

bool ReadJpeg2000(std::FILE* file, bool codestream, TDibImage& image, int maxWidth, int maxHeight,
                  const TReadStop& stop)
{
    static const auto make =
        LoadCodecEntry<TJpeg2000DecoderFactory>(Jpeg2000ModuleFile, Jpeg2000FactorySymbol);
    if (!make)
        return false;
    const std::unique_ptr<TJpeg2000Decoder> decoder(make());
    // The headers, the surface, then the library's memory are checked before anything is
    // decoded; a picture to be shrunk is decoded at the lowest resolution that gives its output.
    if (!decoder || !decoder->ReadHeader(file, codestream))
        return false;
    const TJ2kComponent header = decoder->Component(0);
    const TShrink shrink = ShrinkToLimits(header.Width, header.Height, maxWidth, maxHeight);
    if (!shrink.Fits || stop.Asked() || !decoder->Start(shrink.Width, shrink.Height, MaxDecodeBytes))
        return false;
    // The surface is made once the first band is in, so that a file the library cannot decode
    // leaves the image as it was.
    std::optional<TBandPainter> painter;
    for (int band = 0; band < decoder->BandCount(); ++band) {
        if (stop.Asked())
            return false;
        const TJ2kBand decoded = decoder->DecodeBand(band);
        if (decoded == TJ2kBand::Failed)
            return false;
        if (!painter) {
            painter.emplace(*decoder, shrink);
            if ((decoded == TJ2kBand::Decoded && !painter->First.Samples)
                || !image.Create(shrink.Width, shrink.Height, 0, 0))
                return false;
            image.SourceWidth = static_cast<std::int32_t>(header.Width);
            image.SourceHeight = static_cast<std::int32_t>(header.Height);
        }
        // A band that the file holds nothing of stays black.
        if (decoded == TJ2kBand::Decoded)
            painter->Paint(*decoder, image);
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
    // A ".jp2" or ".j2k" name means JPEG 2000: a bare code stream by its first bytes, else a JP2
    // file. The other codes go by content.
    TContent content = ContentOf(file.get());
    if (typeCode == ImgJp2 && content != TContent::CodeStream)
        content = TContent::Jp2File;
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
        return ReadJpeg2000(file.get(), content == TContent::CodeStream, *Target, maxWidth, maxHeight,
                            flags.Stop);
    case TContent::Unknown:
        break;
    }
    return false;
}

}
