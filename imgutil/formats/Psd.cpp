// The layered-document reader: the merged picture of a grey, indexed, RGB, CMYK or duotone
// document at 8 or 16 bits per sample, raw or PackBits, with its resolution and metadata blocks.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ByteOrder.h"
#include "imgutil/formats/ReaderKit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace GrlImgUt {

namespace {

// Valid refuses any width or height above this bound, which keeps the row-size and claimed-size
// products later in ReadPsd well inside 64 bits.
constexpr std::int64_t MaxSide = 30000;

// The values the header's mode field is compared with; any other mode fails Valid.
enum TMode { ModeGrey = 1, ModeIndexed = 2, ModeRgb = 3, ModeCmyk = 4, ModeDuotone = 8 };

// Buffered reading of the file from a given position; rows are read byte by byte when they are
// PackBits, so the standard stream's per-call cost would dominate.
class TByteReader {
public:
    // Start takes the stream's current position so that Position() reports absolute file offsets
    // even though the buffer starts empty; a failing ftello counts as position 0.
    explicit TByteReader(std::FILE* file)
        : File(file)
        , Start(::ftello(file))
    {
        if (Start < 0)
            Start = 0;
    }

    // Gives -1 once a refill finds no more bytes; otherwise the next buffered byte as 0 to 255.
    int Byte()
    {
        if (Next == End && !Fill())
            return -1;
        return *Next++;
    }
    // Copies up to `size` bytes; answers how many there were.
    std::size_t Read(std::uint8_t* into, std::size_t size)
    {
        // The loop refills as often as needed, so a request longer than the buffer still works; a
        // short count means the file ended or the read failed.
        std::size_t done = 0;
        while (done < size) {
            if (Next == End && !Fill())
                break;
            const std::size_t n = std::min<std::size_t>(size - done, static_cast<std::size_t>(End - Next));
            std::memcpy(into + done, Next, n);
            Next += n;
            done += n;
        }
        return done;
    }
    // Inside the buffered bytes only the cursor moves; otherwise the buffer is emptied and the
    // stream is sought to the absolute target, so the next Byte or Read refills from there. For
    // example, with 10 bytes buffered and a count of 100, the target is Position() + 100.
    bool Skip(std::int64_t count)
    {
        if (count <= End - Next) {
            Next += count;
            return true;
        }
        // Start is set before Next and End are reset, so Position() answers the target until the
        // next fill.
        const std::int64_t target = Position() + count;
        Start = target;
        Next = End = Buffer.data();
        return ::fseeko(File, target, SEEK_SET) == 0;
    }
    // The file offset of the next unread byte: where the buffer began plus what has been consumed
    // of it.
    std::int64_t Position() const { return Start + (Next - Buffer.data()); }
    // Whether the file has ended and every byte of it was taken.
    bool AtEnd() const { return Ended && Next == End; }
    // Leaves the stream at the reader's position, for whoever reads on from it.
    void Sync() { ::fseeko(File, Position(), SEEK_SET); }

    // Makes at least `count` bytes readable at Cursor() when the file still has them.
    bool Ensure(std::size_t count)
    {
        // Keeps the unread tail by moving it to the front and reading into the rest; with 40 bytes
        // left and 129 wanted, those 40 move down and up to 65496 more are read.
        if (static_cast<std::size_t>(End - Next) >= count)
            return true;
        const auto left = static_cast<std::size_t>(End - Next);
        Start = Position();
        std::memmove(Buffer.data(), Next, left);
        Next = Buffer.data();
        End = Next + left;
        const std::size_t got = std::fread(End, 1, Buffer.size() - left, File);
        End += got;
        if (got == 0)
            Ended = true;
        return static_cast<std::size_t>(End - Next) >= count;
    }
    const std::uint8_t* Cursor() const { return Next; }
    const std::uint8_t* Limit() const { return End; }
    void MoveTo(const std::uint8_t* cursor) { Next = const_cast<std::uint8_t*>(cursor); }

private:
    // Replaces the whole buffer, so it is only called once Next has reached End; Start moves first
    // to the offset of the byte about to be read.
    bool Fill()
    {
        Start = Position();
        const std::size_t got = std::fread(Buffer.data(), 1, Buffer.size(), File);
        Next = Buffer.data();
        End = Next + got;
        if (got == 0)
            Ended = true;
        return got != 0;
    }

    std::FILE* File;
    // Position, Ensure and Fill keep this equal to the file offset of Buffer[0], which is what
    // makes Position() exact.
    std::int64_t Start;   // file position of Buffer[0]
    std::array<std::uint8_t, 1 << 16> Buffer;
    std::uint8_t* Next = Buffer.data();
    std::uint8_t* End = Buffer.data();
    bool Ended = false;
};

// One header byte and what it stands for; false when it would pass the row's end or the file ends.
bool PackBitsStep(TByteReader& in, std::uint8_t* destination, std::size_t length, std::size_t& p)
{
    // A header of 128 does nothing; above 128 the next byte repeats 257 - n times (129 gives 128
    // copies, 255 gives 2); below 128 the next n + 1 bytes are literal (0 gives 1).
    const int n = in.Byte();
    if (n < 0)
        return false;
    if (n == 128)
        return true;
    if (n > 128) {
        const int value = in.Byte();
        const std::size_t count = 257 - static_cast<std::size_t>(n);
        if (value < 0 || p + count > length)
            return false;
        std::memset(destination + p, value, count);
        p += count;
        return true;
    }
    const std::size_t count = static_cast<std::size_t>(n) + 1;
    if (p + count > length || in.Read(destination + p, count) != count)
        return false;
    p += count;
    return true;
}

// Decodes exactly `length` bytes of one PackBits row, using a pointer walk over the buffer when it
// can and PackBitsStep near the end of the file.
bool DecodePackBits(TByteReader& in, std::uint8_t* destination, std::size_t length)
{
    constexpr std::size_t Longest = 129;   // a header byte and 128 literal bytes
    std::size_t p = 0;
    while (p < length) {
        // Ensure fails only when the file holds fewer bytes than the longest step, so the slow
        // path runs at most near the file's end.
        if (!in.Ensure(Longest)) {
            // Near the end of the file: one step at a time.
            if (!PackBitsStep(in, destination, length, p))
                return false;
            continue;
        }
        // Straight from the buffer while it holds the longest step.
        const std::uint8_t* s = in.Cursor();
        // Any step starting at or before `last` reads at most 129 bytes, so the loop never reads
        // past Limit() without a check.
        const std::uint8_t* const last = in.Limit() - Longest;
        while (p < length && s <= last) {
            const unsigned n = *s++;
            // A header of 128 takes neither branch and is passed over.
            if (n > 128) {
                const std::size_t count = 257 - n;
                if (p + count > length) {
                    // The reader is left after the run's value byte as well as its header.
                    in.MoveTo(s + 1);
                    return false;
                }
                std::memset(destination + p, *s++, count);
                p += count;
            } else if (n < 128) {
                const std::size_t count = n + 1;
                if (p + count > length) {
                    // The reader is left after the header byte, before the literal bytes.
                    in.MoveTo(s);
                    return false;
                }
                std::memcpy(destination + p, s, count);
                s += count;
                p += count;
            }
        }
        // Records how far the pointer walk got, so the next Ensure keeps the unread bytes.
        in.MoveTo(s);
    }
    return true;
}

// Filled from the 26-byte big-endian file header; Valid decides whether it can be read.
struct TPsdHeader {
    int Channels = 0;
    std::int64_t Height = 0;
    std::int64_t Width = 0;
    int Depth = 0;
    int Mode = 0;
};

// RGB needs three channels and CMYK four because RolesOf reads that many planes; grey, indexed and
// duotone accept any count, of which RolesOf reads one or two.
bool Valid(const TPsdHeader& h)
{
    if (h.Channels < 1 || h.Channels > 24 || h.Height < 1 || h.Width < 1 || h.Height > MaxSide
        || h.Width > MaxSide || (h.Depth != 8 && h.Depth != 16))
        return false;
    switch (h.Mode) {
    case ModeGrey:
    case ModeIndexed:
    case ModeDuotone:
        return true;
    case ModeRgb:
        return h.Channels >= 3;
    case ModeCmyk:
        return h.Channels >= 4;
    default:
        return false;
    }
}

// Planar palette: all red values, then green, then blue.
struct TPalette {
    // Three planes of up to 256 entries each; Size is the entry count of each, so a 16-colour
    // palette keeps green from index 16 and blue from 32.
    std::array<std::uint8_t, 768> Planes{};
    int Size = 0;
    std::uint8_t Red(int i) const { return Planes[static_cast<std::size_t>(i)]; }
    std::uint8_t Green(int i) const { return Planes[static_cast<std::size_t>(Size + i)]; }
    std::uint8_t Blue(int i) const { return Planes[static_cast<std::size_t>(2 * Size + i)]; }
};

// Walks "8BIM" blocks: signature, 2-byte id, Pascal name padded to even length including its
// length byte, 4-byte size, and data padded to even. A name of length 0 takes 2 bytes, one of
// length 3 takes 4; a size of 5 takes 6. The walk stops at the first block that does not fit.
void TakeResources(const std::uint8_t* section, std::int64_t length, const TReadFlags& flags,
                   TDibImage& image, int& dpiX, int& dpiY)
{
    std::int64_t offset = 0;
    // A single trailing byte cannot start a block.
    while (offset < length - 1) {
        if (offset + 7 > length || std::memcmp(section + offset, "8BIM", 4) != 0)
            return;
        const int id = Get16(section + offset + 4, true);
        const std::int64_t nameField = (1 + std::int64_t{section[offset + 6]} + 1) / 2 * 2;
        const std::int64_t sizeAt = offset + 6 + nameField;
        if (sizeAt + 4 > length)
            return;
        const std::int64_t size = Get32(section + sizeAt, true);
        const std::int64_t padded = (size + 1) / 2 * 2;
        const std::int64_t dataAt = sizeAt + 4;
        if (dataAt + padded > length)
            return;
        const std::uint8_t* data = section + dataAt;
        const auto bytes = static_cast<std::size_t>(padded);
        // A resolution block shorter than its two fixed-point values is ignored.
        if (id == 1005 && size >= 16) {
            // The integer halves of the two fixed-point resolutions at offsets 0 and 8; the unit
            // fields between them are not looked at.
            dpiX = Get16(data, true);
            dpiY = Get16(data + 8, true);
        } else if (!flags.NoMetadata) {
            // `bytes` is the padded size, so a block of odd size is kept with its pad byte; the
            // ICC profile is kept whenever metadata is, with no flag of its own.
            if (id == 1028 && flags.KeepIptc)
                TakeBlock(image.Iptc, image.IptcSize, data, bytes);
            else if (id == 1039)
                TakeBlock(image.IccProfile, image.IccProfileSize, data, bytes);
            else if (id == 1058 && flags.KeepExif)
                TakeBlock(image.Exif, image.ExifSize, data, bytes);
            else if (id == 1060 && flags.KeepXmp)
                TakeBlock(image.Xmp, image.XmpSize, data, bytes);
        }
        offset = dataAt + padded;
    }
}

// What one channel of the file becomes.
enum class TRole { Palette, Byte0, Byte1, Byte2, Black, Alpha };

// The roles come in the file's channel order: the first channel of grey, indexed and duotone goes
// through the palette, and RGB's red, green and blue land in bytes 2, 1 and 0 of the
// blue-green-red pixel. Channels after the listed roles are never read.
std::vector<TRole> RolesOf(const TPsdHeader& h)
{
    switch (h.Mode) {
    case ModeGrey:
        if (h.Channels > 1)
            return {TRole::Palette, TRole::Alpha};
        return {TRole::Palette};
    case ModeRgb:
        if (h.Channels > 3)
            return {TRole::Byte2, TRole::Byte1, TRole::Byte0, TRole::Alpha};
        return {TRole::Byte2, TRole::Byte1, TRole::Byte0};
    case ModeCmyk:
        if (h.Channels > 4)
            return {TRole::Byte2, TRole::Byte1, TRole::Byte0, TRole::Black, TRole::Alpha};
        return {TRole::Byte2, TRole::Byte1, TRole::Byte0, TRole::Black};
    default:
        return {TRole::Palette};
    }
}

}

// A fresh reader buffers ahead of the row, so Sync seeks the stream back to just after the bytes
// the decoding consumed, for the caller's next read.
bool TImgSettings::ReadPackBitsRow(std::FILE* file, std::uint8_t* destination, std::size_t length)
{
    TByteReader in(file);
    const bool ok = DecodePackBits(in, destination, length);
    in.Sync();
    return ok;
}

bool TImgSettings::ReadPsd(const std::string& path, int maxWidth, int maxHeight)
{
    // Everything is read into Target, so without one there is nothing to do.
    if (!Target)
        return false;
    TDibImage& image = *Target;
    const TReadFlags flags = TReadFlags::Of(*this);
    std::int64_t fileSize = 0;
    // fileSize bounds every length the file claims before memory is given to it.
    const TPictureFile file = OpenPictureFile(path, fileSize);
    if (!file)
        return false;
    TByteReader in(file.get());

    std::uint8_t head[26];
    TPsdHeader h;
    // Signature at 0, channels at 12, height at 14, width at 18, depth at 22, mode at 24, all
    // big-endian; bytes 4 to 11 are not looked at.
    bool valid = in.Read(head, sizeof head) == sizeof head && std::memcmp(head, "8BPS", 4) == 0;
    if (valid) {
        h.Channels = Get16(head + 12, true);
        h.Height = Get32(head + 14, true);
        h.Width = Get32(head + 18, true);
        h.Depth = Get16(head + 22, true);
        h.Mode = Get16(head + 24, true);
        valid = Valid(h);
    }

    // Colour mode data: the palette of an indexed picture; grey and duotone read as a grey ramp.
    TPalette palette;
    std::uint8_t word[4];
    if (valid) {
        valid = in.Read(word, 4) == 4;
        const std::int64_t length = valid ? Get32(word, true) : 0;
        // The palette length must split into three equal planes of at most 256 entries: 768 gives
        // 256 colours, 48 gives 16. An indexed file with no palette keeps Size 0 and is refused
        // after the image is created.
        if (valid && h.Mode == ModeIndexed && length != 0) {
            valid = length <= 768 && length % 3 == 0;
            if (valid) {
                palette.Size = static_cast<int>(length / 3);
                valid = in.Read(palette.Planes.data(), static_cast<std::size_t>(length))
                    == static_cast<std::size_t>(length);
            }
        } else if (valid) {
            valid = in.Skip(length);
        }
        // The ramp replaces whatever colour data grey and duotone carry, which were skipped above.
        if (h.Mode == ModeGrey || h.Mode == ModeDuotone) {
            palette.Size = 256;
            for (int i = 0; i < 256; ++i)
                palette.Planes[static_cast<std::size_t>(i)] =
                    palette.Planes[static_cast<std::size_t>(256 + i)] =
                        palette.Planes[static_cast<std::size_t>(512 + i)] = static_cast<std::uint8_t>(i);
        }
    }

    // Image resources, read whole; a section longer than the rest of the file cannot be there.
    int dpiX = 0, dpiY = 0;
    if (valid) {
        valid = in.Read(word, 4) == 4;
        const std::int64_t length = valid ? Get32(word, true) : 0;
        if (valid && length != 0) {
            // A section longer than what follows in the file is refused before its buffer is made.
            valid = length <= fileSize - in.Position();
            std::vector<std::uint8_t> section;
            if (valid) {
                section.resize(static_cast<std::size_t>(length));
                valid = in.Read(section.data(), section.size()) == section.size();
            }
            if (valid)
                TakeResources(section.data(), length, flags, image, dpiX, dpiY);
        }
    }
    // With InfoOnly set, the call answers true here whatever `valid` holds, delivering only what
    // was read so far.
    if (flags.InfoOnly)
        return true;
    if (!valid)
        return false;

    // Layer and mask information is skipped; then the compression of the merged picture.
    if (in.Read(word, 4) != 4 || !in.Skip(Get32(word, true)) || in.Read(word, 2) != 2)
        return false;
    const int compression = Get16(word, true);
    // Only 0 (raw) and 1 (PackBits) are decoded.
    if (compression >= 2)
        return false;

    // What the header claims must be in the file before anything is made of it: every sample
    // of the channels read when they are raw; when they are packed, the table of row lengths and
    // the rows of those channels at PackBits' best, two bytes for each run of up to 128.
    const std::vector<TRole> roles = RolesOf(h);
    const std::int64_t sampleBytes = h.Depth / 8;
    const std::int64_t rowBytes = h.Width * sampleBytes;
    // For an 8-bit RGB picture of 1000 x 500, rowBytes is 1000 and rowsRead 1500: raw claims
    // 1500000 bytes; PackBits claims 3 x 500 x 2 = 3000 for the table plus 1500 x 2 x 8 = 24000.
    const std::int64_t rowsRead = static_cast<std::int64_t>(roles.size()) * h.Height;
    const std::int64_t claimed = compression == 0
        ? rowsRead * rowBytes
        : std::int64_t{h.Channels} * h.Height * 2 + rowsRead * 2 * ((rowBytes + 127) / 128);
    if (claimed > fileSize - in.Position())
        return false;

    const TShrink shrink = ShrinkToLimits(h.Width, h.Height, maxWidth, maxHeight);
    if (!shrink.Fits || !image.Create(shrink.Width, shrink.Height, dpiX, dpiY))
        return false;
    image.SourceWidth = static_cast<std::int32_t>(h.Width);
    image.SourceHeight = static_cast<std::int32_t>(h.Height);
    const int outWidth = shrink.Width, outHeight = shrink.Height;
    // The alpha plane starts zeroed, so rows the file never supplies read as 0.
    const bool hasAlpha = roles.back() == TRole::Alpha;
    if (hasAlpha) {
        image.Alpha = NewBlock(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
        if (!image.Alpha)
            return false;
        std::memset(image.Alpha.get(), 0,
                    static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
    }
    if (roles.front() == TRole::Palette && palette.Size == 0)
        return false;

    // The table of packed row lengths is skipped; DecodePackBits finds each row's end from the
    // data itself.
    if (compression == 1 && !in.Skip(std::int64_t{h.Channels} * h.Height * 2))
        return false;
    const auto rowSize = static_cast<std::size_t>(rowBytes);
    std::vector<std::uint8_t> buffer(rowSize);
    // Sixteen bits wide so that a sample can hold 256, which the Black multiplier needs.
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(outWidth));
    const std::vector<int> columns = ColumnMap(shrink, h.Width);

    // The file stores whole channel planes one after another, so each role walks every row, and
    // each pass fills one component of every kept row.
    for (const TRole role : roles) {
        TStepWalk walk(shrink.RowStep, outHeight);
        for (std::int64_t row = 0; row < h.Height; ++row) {
            // The stop is looked at every 64 rows.
            if ((row & 63) == 0 && flags.Stop.Asked())
                return false;
            const int out = walk.Next(row);
            // Rows that the down-scaling drops are still consumed: raw ones by a skip, packed ones
            // by decoding, since their packed length is only known that way.
            if (out < 0) {
                if (compression == 0)
                    in.Skip(rowBytes);
                else
                    DecodePackBits(in, buffer.data(), rowSize);
                continue;
            }
            if (compression == 0) {
                // A short read leaves the rest of the row zeroed.
                const std::size_t got = in.Read(buffer.data(), rowSize);
                std::memset(buffer.data() + got, 0, rowSize - got);
            } else if (!DecodePackBits(in, buffer.data(), rowSize) && in.AtEnd()) {
                std::memset(buffer.data(), 0, rowSize);
            }
            const int surfaceRow = outHeight - 1 - out;
            std::uint8_t* pixel = image.Row(surfaceRow);
            // Unshrunk 8-bit colour needs neither column mapping nor conversion.
            if (sampleBytes == 1 && !shrink.Shrunk
                && (role == TRole::Byte0 || role == TRole::Byte1 || role == TRole::Byte2)) {
                // The common case: a colour channel of 8-bit samples, taken as it is.
                const int k = role == TRole::Byte0 ? 0 : role == TRole::Byte1 ? 1 : 2;
                const std::uint8_t* sample = buffer.data();
                for (int x = 0; x < outWidth; ++x)
                    pixel[3 * x + k] = sample[x];
                // Once the file is used up, the rows and channels not yet read stay as Create left
                // them.
                if (in.AtEnd())
                    return true;
                continue;
            }
            // Samples at 8 bits; at 16 bits rounded, where 256 stays for the K multiplier.
            for (int x = 0; x < outWidth; ++x) {
                const std::size_t at = static_cast<std::size_t>(columns[static_cast<std::size_t>(x)])
                    * static_cast<std::size_t>(sampleBytes);
                // Sixteen-bit samples become (v + 127) >> 8: 65535 gives 256 and 32640 gives 127;
                // byteOf clips 256 to 255 for every role but Black.
                samples[static_cast<std::size_t>(x)] = sampleBytes == 1
                    ? buffer[at]
                    : static_cast<std::uint16_t>((((buffer[at] << 8) | buffer[at + 1]) + 127) >> 8);
            }
            const auto byteOf = [](std::uint16_t v) {
                return static_cast<std::uint8_t>(std::min<int>(v, 255));
            };
            switch (role) {
            case TRole::Palette:
                for (int x = 0; x < outWidth; ++x, pixel += 3) {
                    const int i = byteOf(samples[static_cast<std::size_t>(x)]);
                    // An index beyond the palette paints black.
                    if (i < palette.Size) {
                        pixel[0] = palette.Blue(i);
                        pixel[1] = palette.Green(i);
                        pixel[2] = palette.Red(i);
                    } else {
                        pixel[0] = pixel[1] = pixel[2] = 0;
                    }
                }
                break;
            case TRole::Byte0:
            case TRole::Byte1:
            case TRole::Byte2: {
                const int k = role == TRole::Byte0 ? 0 : role == TRole::Byte1 ? 1 : 2;
                for (int x = 0; x < outWidth; ++x, pixel += 3)
                    pixel[k] = byteOf(samples[static_cast<std::size_t>(x)]);
                break;
            }
            case TRole::Black:
                for (int x = 0; x < outWidth; ++x, pixel += 3) {
                    const unsigned k = samples[static_cast<std::size_t>(x)];
                    // Each component is scaled by k / 256: an 8-bit k of 255 turns 200 into 199,
                    // while a 16-bit maximum of 256 leaves the pixel unchanged.
                    pixel[0] = static_cast<std::uint8_t>(pixel[0] * k >> 8);
                    pixel[1] = static_cast<std::uint8_t>(pixel[1] * k >> 8);
                    pixel[2] = static_cast<std::uint8_t>(pixel[2] * k >> 8);
                }
                break;
            case TRole::Alpha: {
                // The alpha row follows the same bottom-up flip as the colour rows.
                std::uint8_t* alpha = image.Alpha.get() + static_cast<std::size_t>(surfaceRow) * outWidth;
                for (int x = 0; x < outWidth; ++x)
                    alpha[x] = byteOf(samples[static_cast<std::size_t>(x)]);
                break;
            }
            }
            // What the file does not hold stays black.
            if (in.AtEnd())
                return true;
        }
    }
    return true;
}

}
