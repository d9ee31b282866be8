// The reader of the JPEG 2000 type codes: JPEG 2000 files and code streams through the OpenJPEG
// module, and for the codes that name no single format the PNM and Sun raster readers, chosen by
// the file's content.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/ByteSource.h"
#include "imgutil/formats/CodecModule.h"
#include "imgutil/formats/HelperProcess.h"
#include "imgutil/formats/Jpeg2000Codec.h"
#include "imgutil/formats/Jpeg2000Reader.h"
#include "imgutil/formats/Jpeg2000Wire.h"
#include "imgutil/formats/Pnm.h"
#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/SourceColumns.h"
#include "imgutil/formats/SunRaster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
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

// A piece of the picture as the helper sent it, every size checked: the first (up to three)
// components, with the samples of the piece's rows when it has them.
struct TJ2kPiece {
    J2kWire::TPieceKind Kind = J2kWire::Failed;
    int Count = 0;
    std::array<TJ2kComponent, J2kWire::MaxComponents> Components{};
    std::array<std::vector<std::int32_t>, J2kWire::MaxComponents> Samples;
};

// Takes the rows of one piece into the surface: surface bytes blue, green, red from components 2,
// 1, 0, or all three from a grey one. A component of another size than the first (a subsampled
// one) gives zeros; beyond the third, components are not used.
class TBandPainter {
public:
    // The picture is the size of the first component of the first piece.
    TBandPainter(const TJ2kPiece& piece, const TShrink& shrink)
        : First(piece.Components[0])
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

    // The components of a piece.
    void Paint(const TJ2kPiece& piece, TDibImage& image)
    {
        const TJ2kComponent& first = piece.Components[0];
        std::array<const TJ2kComponent*, 3> sources{};
        for (int b = 0; b < 3; ++b) {
            const TJ2kComponent& c = piece.Components[static_cast<std::size_t>(piece.Count >= 3 ? 2 - b : 0)];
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
    std::vector<int> Columns;
    std::vector<int> OutputRow;   // of each row of the first component, or -1
};

// The processor time and memory a helper may take, set from what it counted before the library
// sees the file and from the file's size: whatever the library does, a read ends within them. The
// count misses some of the library's loops (the coding passes of a code-block come only with its
// data), so the time is mostly the file's, and a few kilobytes get a small share of what a
// photograph costs, whatever they claim.
struct TJ2kLimits {
    // The helper's start and its reading of the headers, all this program's own code.
    static constexpr double HeaderSeconds = 2;
    static constexpr std::int64_t HeaderAddressBytes = std::int64_t{512} << 20;
    // Decoding: a start, then each unit of work and each byte of the file. A picture of one colour
    // takes about 35 ns a unit (its samples), a lossless photograph about 0.3 us a byte beside
    // that: a margin of three, which a computer busy on every core (whose processor time then
    // runs slower) still leaves room in.
    static constexpr double StartSeconds = 0.25;
    static constexpr double SecondsPerWork = 120e-9;
    static constexpr double SecondsPerByte = 2e-6;
    // Whatever the count says, no more than this and a share for each byte: a flat colour page
    // of A4 at 600 dpi (3.5 s) reads within it on a busy computer.
    static constexpr double FreeSeconds = 12;
    static constexpr double HostileSecondsPerByte = 5e-6;
    // And no more than the picture asked for takes: the library decodes at most twice its sides
    // in every component (about 0.4 us a pixel) and goes through the file's bytes (a lossless
    // photograph's preview, 7 ns a byte). A preview of a few kilobytes ends within half a second,
    // whatever the file; one of a photograph of 40 MB within 1.3 s (it takes 0.3 s).
    static constexpr double ShownSeconds = 0.5;
    static constexpr double SecondsPerShownPixel = 1.5e-6;
    static constexpr double SecondsPerShownByte = 20e-9;
    // Its address space: the program and the library's code, then twice the memory counted.
    static constexpr std::int64_t BaseAddressBytes = std::int64_t{128} << 20;
    // And with the surface the picture goes into, no more than this and a share for each byte of
    // the file: a flat colour page of A4 at 600 dpi reads, a flat picture of 11400 x 11400 in 97
    // bytes does not.
    static constexpr std::int64_t FreeAddressBytes = std::int64_t{640} << 20;
    static constexpr std::int64_t AddressBytesPerByte = 4096;

    static THelperLimits ForDecoding(const J2kWire::TPlanReply& plan, std::int64_t fileBytes, std::int64_t pixels)
    {
        const auto bytes = static_cast<double>(fileBytes);
        const double counted =
            StartSeconds + static_cast<double>(plan.Work) * SecondsPerWork + bytes * SecondsPerByte;
        const double most = FreeSeconds + bytes * HostileSecondsPerByte;
        const double shown =
            ShownSeconds + static_cast<double>(pixels) * SecondsPerShownPixel + bytes * SecondsPerShownByte;
        THelperLimits limits;
        limits.CpuSeconds = std::min({counted, most, shown});
        const std::int64_t surfaceBytes = 3 * pixels;
        const std::int64_t counts = std::min<std::int64_t>(plan.Bytes, std::int64_t{1} << 50);
        const std::int64_t mostBytes = fileBytes > (std::int64_t{1} << 40) / AddressBytesPerByte
            ? std::int64_t{1} << 40
            : FreeAddressBytes + fileBytes * AddressBytesPerByte;
        limits.AddressBytes =
            std::min(BaseAddressBytes + 2 * counts, std::max(mostBytes - surfaceBytes, BaseAddressBytes));
        return limits;
    }
};

// The library's memory for its pictures: it runs in the helper, so as much as the computer has,
// leaving a quarter to the rest.
std::int64_t MaxDecodeBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size / 4 * 3 : TDibImage::MaxSurfaceBytes;
}

// The reader's side of one read in the helper program (Jpeg2000Wire.h).
class TJpeg2000Client {
public:
    TJpeg2000Client(const std::string& helper, std::FILE* file, bool codestream, const TReadStop& stop)
        : Process(helper, {codestream ? "stream" : "file"}, ::fileno(file),
                  {TJ2kLimits::HeaderSeconds, TJ2kLimits::HeaderAddressBytes}, stop)
    {
        struct stat st {};
        FileBytes = ::fstat(::fileno(file), &st) == 0 ? st.st_size : 0;
    }

    // The first component's size at full resolution; false when the helper refuses the file.
    bool Header(std::int64_t& width, std::int64_t& height)
    {
        const std::int64_t command = J2kWire::Header;
        J2kWire::THeaderReply reply;
        if (!Process.Started() || !Process.Send(&command, sizeof command) || !Process.Receive(&reply, sizeof reply)
            || reply.Ok != 1 || reply.Width < 1 || reply.Height < 1)
            return false;
        width = reply.Width;
        height = reply.Height;
        return true;
    }

    // Has the helper plan decoding at `width` x `height`, sets its limits from what it counted and
    // tells it to go on.
    bool Start(std::int64_t width, std::int64_t height)
    {
        const J2kWire::TPlanRequest request{J2kWire::Plan, width, height, MaxDecodeBytes()};
        J2kWire::TPlanReply reply;
        if (!Process.Send(&request, sizeof request) || !Process.Receive(&reply, sizeof reply) || reply.Ok != 1
            || reply.Work < 0 || reply.Bytes < 0)
            return false;
        const std::int64_t go = J2kWire::Go;
        return Process.SetLimits(TJ2kLimits::ForDecoding(reply, FileBytes, width * height))
            && Process.Send(&go, sizeof go);
    }

    // The next piece, checked: false when the helper failed or sent what was not asked for.
    bool Next(TJ2kPiece& piece)
    {
        J2kWire::TPieceHead head;
        if (!Process.Receive(&head, sizeof head))
            return false;
        piece.Kind = static_cast<J2kWire::TPieceKind>(head.Kind);
        if (head.Kind == J2kWire::Ended)
            return head.Components == 0;
        if (head.Kind != J2kWire::Decoded && head.Kind != J2kWire::Empty)
            return false;
        if (head.Components < 1 || head.Components > J2kWire::MaxComponents)
            return false;
        piece.Count = static_cast<int>(head.Components);
        for (int i = 0; i < piece.Count; ++i)
            if (!ReceiveComponent(piece, static_cast<std::size_t>(i), head.Kind == J2kWire::Decoded))
                return false;
        return true;
    }

    // The helper ended by itself once it said all it had to.
    bool Finish() { return Process.Finish(); }

private:
    bool ReceiveComponent(TJ2kPiece& piece, std::size_t index, bool decoded)
    {
        J2kWire::TComponentHead head;
        if (!Process.Receive(&head, sizeof head))
            return false;
        // A component may be sampled more or less finely than the first, but never beyond the
        // grid's size, and it holds its samples within its size, a piece's worth at the most.
        const std::int64_t most = std::int64_t{1} << 32;
        if (head.Width < 1 || head.Width > most || head.Height < 1 || head.Height > most || head.Precision < 0
            || head.Precision > 64 || (head.Signed != 0 && head.Signed != 1) || (head.HasSamples != 0 && head.HasSamples != 1))
            return false;
        TJ2kComponent& c = piece.Components[index];
        c = {};
        c.Width = head.Width;
        c.Height = head.Height;
        c.Precision = static_cast<int>(head.Precision);
        c.Signed = head.Signed == 1;
        if (!head.HasSamples)
            return true;
        if (!decoded || !J2kWire::SamplesFit(head))
            return false;
        c.FirstColumn = head.FirstColumn;
        c.Columns = head.Columns;
        c.FirstRow = head.FirstRow;
        c.Rows = head.Rows;
        std::vector<std::int32_t>& samples = piece.Samples[index];
        samples.resize(static_cast<std::size_t>(head.Columns * head.Rows));
        if (!Process.Receive(samples.data(), samples.size() * sizeof(std::int32_t)))
            return false;
        c.Samples = samples.data();
        return true;
    }

    THelperProcess Process;
    std::int64_t FileBytes = 0;
};

}

bool ReadJpeg2000(const std::string& helper, std::FILE* file, bool codestream, TDibImage& image, int maxWidth,
                  int maxHeight, const TReadStop& stop)
{
    if (helper.empty() || stop.Asked())
        return false;
    TJpeg2000Client client(helper, file, codestream, stop);
    // The headers, the surface, then the library's memory are checked before anything is
    // decoded; a picture to be shrunk is decoded at the lowest resolution that gives its output.
    std::int64_t width = 0, height = 0;
    if (!client.Header(width, height))
        return false;
    const TShrink shrink = ShrinkToLimits(width, height, maxWidth, maxHeight);
    if (!shrink.Fits || !client.Start(shrink.Width, shrink.Height))
        return false;
    // The surface is made once the first piece is in, so that a file the library cannot decode
    // leaves the image as it was; the picture counts only once the helper ended well.
    std::optional<TBandPainter> painter;
    TJ2kPiece piece;
    while (client.Next(piece)) {
        if (piece.Kind == J2kWire::Ended)
            return painter && client.Finish();
        const TJ2kComponent& first = piece.Components[0];
        if (!painter) {
            painter.emplace(piece, shrink);
            if ((piece.Kind == J2kWire::Decoded && !first.Samples) || !image.Create(shrink.Width, shrink.Height, 0, 0))
                return false;
            image.SourceWidth = static_cast<std::int32_t>(width);
            image.SourceHeight = static_cast<std::int32_t>(height);
        } else if (first.Width != painter->First.Width || first.Height != painter->First.Height) {
            return false;
        }
        // A band that the file holds nothing of stays black.
        if (piece.Kind == J2kWire::Decoded)
            painter->Paint(piece, image);
    }
    return false;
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
    {
        static const std::string helper = CodecHelperPath(J2kWire::HelperFile);
        return ReadJpeg2000(helper, file.get(), content == TContent::CodeStream, *Target, maxWidth, maxHeight,
                            flags.Stop);
    }
    case TContent::Unknown:
        break;
    }
    return false;
}

}
