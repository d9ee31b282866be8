// The PNM reader.
#include "imgutil/formats/Pnm.h"

#include "imgutil/formats/ReaderKit.h"
#include "imgutil/formats/SourceColumns.h"

#include <algorithm>
#include <vector>

namespace GrlImgUt {

namespace {

constexpr std::int64_t MaxNumber = 0x7FFFFFFF;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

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
    std::int64_t RowBytes() const
    {
        return Bitmap() ? (Width + 7) / 8 : Width * Channels() * SampleBytes();
    }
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

// Reads one row of samples, brought to 8 bits, as `channels` bytes per pixel.
class TRowReader {
public:
    TRowReader(TByteSource& source, const THeader& header)
        : Source(source)
        , Header(header)
        , Raw(static_cast<std::size_t>(header.Raw() ? header.RowBytes() : 0))
        , Scale(static_cast<std::size_t>(header.MaxValue + 1))
    {
        // Values above the maximum show as the maximum.
        for (std::int64_t v = 0; v <= header.MaxValue; ++v)
            Scale[static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>((v * 255 + header.MaxValue / 2) / header.MaxValue);
    }

    bool Next(std::uint8_t* samples)
    {
        const std::int64_t count = Header.Width * Header.Channels();
        if (Header.Raw()) {
            if (Source.Read(Raw.data(), Raw.size()) != Raw.size())
                return false;
            if (Header.Bitmap()) {
                for (std::int64_t x = 0; x < count; ++x)
                    samples[x] = (Raw[static_cast<std::size_t>(x >> 3)] >> (7 - (x & 7))) & 1 ? 0 : 255;
            } else if (Header.SampleBytes() == 1) {
                if (Header.MaxValue == 255)
                    std::copy(Raw.begin(), Raw.end(), samples);
                else
                    for (std::int64_t i = 0; i < count; ++i)
                        samples[i] = Scaled(Raw[static_cast<std::size_t>(i)]);
            } else {
                for (std::int64_t i = 0; i < count; ++i)
                    samples[i] = Scaled(Raw[static_cast<std::size_t>(2 * i)] << 8
                                        | Raw[static_cast<std::size_t>(2 * i + 1)]);
            }
            return true;
        }
        for (std::int64_t i = 0; i < count; ++i) {
            if (Header.Bitmap()) {
                int c = Source.Get();
                while (IsSpace(c) || c == '#')
                    c = c == '#' ? SkipSpace(Source) : Source.Get();
                if (c != '0' && c != '1')
                    return false;
                samples[i] = c == '1' ? 0 : 255;
            } else {
                std::int64_t value = 0;
                int next = 0;
                if (!ReadNumber(Source, value, next) || (next != -1 && !IsSpace(next) && next != '#'))
                    return false;
                samples[i] = Scaled(value);
                if (next == '#')
                    SkipComment();
            }
        }
        return true;
    }

private:
    std::uint8_t Scaled(std::int64_t value) const
    {
        return Scale[static_cast<std::size_t>(std::min(value, Header.MaxValue))];
    }
    void SkipComment()
    {
        int c;
        do
            c = Source.Get();
        while (c != -1 && c != '\n' && c != '\r');
    }

    TByteSource& Source;
    const THeader& Header;
    std::vector<std::uint8_t> Raw;
    std::vector<std::uint8_t> Scale;
};

}

bool ReadPnm(TByteSource& source, TDibImage& image, int maxWidth, int maxHeight)
{
    THeader header;
    if (!ReadHeader(source, header))
        return false;
    const TShrink shrink = ShrinkToLimits(header.Width, header.Height, maxWidth, maxHeight);
    // A header that claims more samples than the file can hold is refused before anything is
    // made for it.
    if (!shrink.Fits || source.Remaining() < header.LeastDataBytes()
        || header.Width * header.Channels() > MaxWorkBytes)
        return false;
    const std::vector<int> columns = SourceColumns(shrink, header.Width);
    TRowReader reader(source, header);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(header.Width * header.Channels()));
    if (!image.Create(shrink.Width, shrink.Height, 0, 0))
        return false;
    image.SourceWidth = static_cast<std::int32_t>(header.Width);
    image.SourceHeight = static_cast<std::int32_t>(header.Height);

    TStepWalk rows(shrink.RowStep, shrink.Height);
    const bool colour = header.Channels() == 3;
    for (std::int64_t y = 0; y < header.Height; ++y) {
        if (!reader.Next(samples.data())) {
            image.Create(1, 1, 0, 0);   // nothing of a picture that failed stays
            return false;
        }
        const int out = rows.Next(y);
        if (out < 0)
            continue;
        std::uint8_t* row = image.Row(shrink.Height - 1 - out);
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
