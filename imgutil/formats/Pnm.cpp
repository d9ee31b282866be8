// The PNM reader.
#include "imgutil/formats/Pnm.h"

#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/SourceColumns.h"

#include <algorithm>
#include <array>
#include <vector>

namespace GrlImgUt {

namespace {

constexpr std::int64_t MaxNumber = 0x7FFFFFFF;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// What each byte is to the parser of plain samples.
enum TCharKind : std::uint8_t { Other, Space, Digit, Hash };
constexpr std::array<std::uint8_t, 256> CharKind = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        kinds[static_cast<std::uint8_t>(c)] = Space;
    for (char c = '0'; c <= '9'; ++c)
        kinds[static_cast<std::uint8_t>(c)] = Digit;
    kinds['#'] = Hash;
    return kinds;
}();

// Passes over white space and comments (from "#" to the end of the line); answers the first byte
// after them, or -1.
int SkipSpace(TByteSource& source)
{
    int c = source.Get();
    for (;;) {
        if (c == '#') {
            do
                c = source.Get();
            while (c != -1 && c != '\n' && c != '\r');
        } else if (!IsSpace(c)) {
            return c;
        }
        c = source.Get();
    }
}

// A decimal number after white space and comments; `next` is the byte that ended it (taken).
bool ReadNumber(TByteSource& source, std::int64_t& value, int& next)
{
    int c = SkipSpace(source);
    if (c < '0' || c > '9')
        return false;
    value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        if (value > MaxNumber)
            return false;
        c = source.Get();
    }
    next = c;
    return true;
}

// A header number, which white space or a comment must end.
bool ReadHeaderNumber(TByteSource& source, std::int64_t& value)
{
    int next = 0;
    if (!ReadNumber(source, value, next))
        return false;
    if (next == '#') {
        do
            next = source.Get();
        while (next != -1 && next != '\n' && next != '\r');
        return next != -1;
    }
    return IsSpace(next);
}

struct THeader {
    int Kind = 0;   // 1 to 6, from "P1" to "P6"
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t MaxValue = 1;
    bool Raw() const { return Kind >= 4; }
    bool Bitmap() const { return Kind == 1 || Kind == 4; }
    int Channels() const { return Kind == 3 || Kind == 6 ? 3 : 1; }
    int SampleBytes() const { return MaxValue > 255 ? 2 : 1; }
    std::int64_t RowBytes() const { return Bitmap() ? (Width + 7) / 8 : Width * Channels() * SampleBytes(); }
    // The fewest bytes that the samples can take: each plain sample but a bit needs a separator.
    std::int64_t LeastDataBytes() const
    {
        if (Raw())
            return RowBytes() * Height;
        const std::int64_t samples = Width * Height * Channels();
        return Bitmap() ? samples : samples * 2 - 1;
    }
};

bool ReadHeader(TByteSource& source, THeader& header)
{
    if (source.Get() != 'P')
        return false;
    const int kind = source.Get() - '0';
    if (kind < 1 || kind > 6)
        return false;
    header.Kind = kind;
    if (!ReadHeaderNumber(source, header.Width) || !ReadHeaderNumber(source, header.Height))
        return false;
    if (!header.Bitmap()) {
        // In a raw file exactly one white-space byte separates the maximum from the samples.
        int next = 0;
        if (!ReadNumber(source, header.MaxValue, next) || !IsSpace(next))
            return false;
        if (header.MaxValue < 1 || header.MaxValue > 65535)
            return false;
    }
    return header.Width >= 1 && header.Height >= 1;
}

// Reads the rows of samples, brought to 8 bits: into the surface's blue, green, red order, or as
// they are stored (one or three bytes a pixel) for the down-scaling to pick from.
class TRowReader {
public:
    TRowReader(TByteSource& source, const THeader& header)
        : Source(source)
        , Header(header)
        , RawBytes(static_cast<std::size_t>(header.Raw() ? header.RowBytes() : 0))
        , Scale(header.SampleBytes() == 1 ? 256 : 65536, 255)
    {
        // Every value a stored sample can hold has its entry: those above the maximum show as the
        // maximum.
        for (std::int64_t v = 0; v <= header.MaxValue; ++v)
            Scale[static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>((v * 255 + header.MaxValue / 2) / header.MaxValue);
    }

    bool Next(std::uint8_t* out, bool surface)
    {
        return Header.Raw() ? NextRaw(out, surface) : NextPlain(out, surface);
    }

private:
    // Plain samples are parsed from the source's read-ahead with local pointers, which writes to
    // the output cannot disturb, stopping on the zero behind the read-ahead to fetch more.
    bool NextPlain(std::uint8_t* out, bool surface)
    {
        if (Header.Bitmap())
            return surface ? Plain<1, true, true>(out) : Plain<1, false, true>(out);
        if (Header.Channels() == 1)
            return surface ? Plain<1, true, false>(out) : Plain<1, false, false>(out);
        return surface ? Plain<3, true, false>(out) : Plain<3, false, false>(out);
    }

    template <int Channels, bool Surface, bool Bitmap> bool Plain(std::uint8_t* out)
    {
        const std::uint8_t* p = Ahead.Begin;
        const std::uint8_t* e = Ahead.End;
        const auto refill = [&] {
            const TByteSource::TWindow window = Refill(p);
            p = window.Begin;
            e = window.End;
            return p != e;
        };
        if (!p)
            refill();
        const std::uint8_t* scale = Scale.data();
        const std::int64_t maxValue = Header.MaxValue;
        const std::int64_t width = Header.Width;
        bool ok = true;
        for (std::int64_t x = 0; x < width && ok; ++x) {
            for (int channel = 0; channel < Channels; ++channel) {
                // White space and comments; the zero behind the read-ahead stops either scan.
                for (;;) {
                    const std::uint8_t kind = CharKind[*p];
                    if (kind == Space) {
                        ++p;
                    } else if (kind == Hash) {
                        for (;;) {
                            while (*p != '\n' && *p != '\r' && (*p != 0 || p != e))
                                ++p;
                            if (*p != 0 || p != e || !refill())
                                break;
                        }
                    } else if (*p != 0 || p != e || !refill()) {
                        break;
                    }
                }
                // A bit, or a number that white space, a comment or the end of the file closes.
                int v = -1;
                if (Bitmap) {
                    if (*p == '0' || *p == '1')
                        v = *p++ == '0' ? 255 : 0;   // a set bit is black
                } else if (CharKind[*p] == Digit) {
                    std::int64_t value = 0;
                    int digits = 0;
                    for (;;) {
                        // More than ten digits are past any sample's maximum.
                        while (CharKind[*p] == Digit && digits <= 10) {
                            value = value * 10 + (*p++ - '0');
                            ++digits;
                        }
                        if (digits > 10 || *p != 0 || p != e || !refill())
                            break;
                    }
                    const int next = CharKind[*p];
                    if (value <= MaxNumber && (next == Space || next == Hash || p == e))
                        v = scale[std::min(value, maxValue)];
                }
                if (v < 0) {
                    ok = false;
                    break;
                }
                const auto b = static_cast<std::uint8_t>(v);
                if (!Surface)
                    out[channel] = b;
                else if (Channels == 1)
                    out[0] = out[1] = out[2] = b;
                else
                    out[2 - channel] = b;   // red, green, blue into blue, green, red
            }
            out += Surface ? 3 : Channels;
        }
        Ahead = {p, e};
        return ok;
    }

    // The next read-ahead window, after the bytes up to `at` were parsed; kept out of the parsing
    // loop, which it would only slow.
    [[gnu::noinline]] TByteSource::TWindow Refill(const std::uint8_t* at)
    {
        if (at)
            Source.Take(at);
        return Source.Peek();
    }

    bool NextRaw(std::uint8_t* out, bool surface)
    {
        const std::uint8_t* r = Source.Next(RawBytes, Raw);
        if (!r)
            return false;
        const std::int64_t width = Header.Width;
        const int channels = Header.Channels();
        // Where channel c of pixel x goes.
        const auto put = [&](std::int64_t x, int c, std::uint8_t v) {
            if (!surface)
                out[x * channels + c] = v;
            else if (channels == 1)
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
            else
                out[3 * x + 2 - c] = v;
        };
        if (Header.Bitmap()) {
            for (std::int64_t x = 0; x < width; ++x)
                put(x, 0, (r[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255);
        } else if (Header.SampleBytes() == 2) {
            for (std::int64_t x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c, r += 2)
                    put(x, c, Scale[r[0] << 8 | r[1]]);
        } else if (channels == 3 && surface && Header.MaxValue == 255) {
            // A pointer of its own: `out`, which `put` holds by reference, would go back to memory
            // at every pixel.
            std::uint8_t* d = out;
            for (std::int64_t x = 0; x < width; ++x, r += 3, d += 3) {
                d[0] = r[2];
                d[1] = r[1];
                d[2] = r[0];
            }
        } else {
            for (std::int64_t x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c, ++r)
                    put(x, c, Scale[*r]);
        }
        return true;
    }

    TByteSource& Source;
    const THeader& Header;
    TByteSource::TWindow Ahead{nullptr, nullptr};   // the plain bytes read ahead and not parsed
    std::size_t RawBytes;             // of a stored row
    std::vector<std::uint8_t> Raw;   // a stored row too long for the read-ahead
    std::vector<std::uint8_t> Scale;
};

}

bool ReadPnm(TByteSource& source, TDibImage& image, int maxWidth, int maxHeight, const TReadStop& stop)
{
    THeader header;
    if (!ReadHeader(source, header))
        return false;
    const TShrink shrink = ShrinkToLimits(header.Width, header.Height, maxWidth, maxHeight);
    // A header that claims more samples than the file can hold is refused before anything is
    // made for it.
    // (The row's size is checked first, which keeps the sizes below from overflowing.)
    if (!shrink.Fits || header.Width * header.Channels() > MaxWorkBytes
        || source.Remaining() < header.LeastDataBytes())
        return false;
    const std::vector<int> columns = SourceColumns(shrink, header.Width);
    // Rows go straight into the surface unless they are shrunk.
    std::vector<std::uint8_t> samples(
        shrink.Shrunk ? static_cast<std::size_t>(header.Width * header.Channels()) : 0);
    if (!image.Create(shrink.Width, shrink.Height, 0, 0))
        return false;
    image.SourceWidth = static_cast<std::int32_t>(header.Width);
    image.SourceHeight = static_cast<std::int32_t>(header.Height);

    TRowReader reader(source, header);
    TStepWalk rows(shrink.RowStep, shrink.Height);
    const bool colour = header.Channels() == 3;
    for (std::int64_t y = 0; y < header.Height; ++y) {
        const int out = rows.Next(y);
        std::uint8_t* row = out < 0 ? nullptr : image.Row(shrink.Height - 1 - out);
        if (stop.Asked()
            || !reader.Next(shrink.Shrunk || !row ? samples.data() : row, !shrink.Shrunk && row)) {
            image.Create(1, 1, 0, 0);   // nothing of a picture that failed stays
            return false;
        }
        if (!row || !shrink.Shrunk)
            continue;
        const std::uint8_t* s = samples.data();
        for (int x = 0; x < shrink.Width; ++x, row += 3) {
            const std::size_t at = static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]);
            if (colour) {
                row[0] = s[3 * at + 2];
                row[1] = s[3 * at + 1];
                row[2] = s[3 * at];
            } else {
                row[0] = row[1] = row[2] = s[at];
            }
        }
    }
    return true;
}

}
