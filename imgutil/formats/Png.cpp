// The PNG reader: every colour type and bit depth as 8-bit colour with a separate alpha plane, the
// embedded colour profile and, when asked for, the text chunks.
#include "imgutil/ImgSettings.h"
#include "imgutil/formats/ReaderKit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <png.h>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace GrlImgUt {

namespace {

// The most picture data a byte of the file can hold: a run of 258 repeated bytes costs the
// deflate format two bits at best.
constexpr std::int64_t DeflateBestRatio = 1032;

// The text chunks, which the library hands over unread when text is wanted: a few kilobytes of
// them can inflate to gigabytes.
constexpr char TextChunks[] = "tEXt\0zTXt\0iTXt";
constexpr int TextChunkCount = 3;

bool KeyStarts(std::string_view key, std::string_view prefix, std::size_t count)
{
    return key.substr(0, count) == prefix.substr(0, count);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// One text entry: its key, and its text of `Length` bytes.
struct TTextEntry {
    std::string_view Key;
    const char* Text = "";
    std::size_t Length = 0;
};

// What the text of one read has come to: the comment block as it grows (taken into the image
// once, at the end), and the metadata budget that is left.
struct TTextState {
    TDibImage* Image = nullptr;
    const TReadFlags* Flags = nullptr;
    std::int64_t Budget = MaxMetadataBytes;
    std::string Comment;
    bool CommentChanged = false;
    bool Done = false;   // a buffer could not be had: later entries are not examined
};

// Appends one "key = text" line to the comment, which grows by doubling; an entry that cannot be
// had is dropped.
void AppendComment(TTextState& state, const TTextEntry& entry)
{
    const std::size_t size = state.Comment.size() + entry.Key.size() + 3 + entry.Length + 1;
    if (size > 0xFFFFFFFFu)
        return;
    try {
        state.Comment.reserve(size);
    } catch (const std::bad_alloc&) {
        return;
    }
    state.Comment.append(entry.Key).append(" = ").append(entry.Text, entry.Length).push_back('\n');
    state.CommentChanged = true;
}

// Raw profiles ("Raw profile type ...", hex digits) give metadata blocks, the other entries lines
// of the comment. False when a buffer could not be had.
bool TakeText(const TTextEntry& entry, TTextState& state)
{
    static constexpr char XmpKeyword[] = "XML:com.adobe.xmp";
    const TReadFlags& flags = *state.Flags;
    TDibImage& image = *state.Image;
    const bool iptc = flags.KeepIptc && !image.Iptc && KeyStarts(entry.Key, "Raw profile type iptc", 21);
    const bool exif = !iptc && flags.KeepExif && !image.Exif
        && (KeyStarts(entry.Key, "Raw profile type exif", 21)
            || KeyStarts(entry.Key, "Raw profile type APP1", 21));
    const bool xmp = !iptc && !exif && flags.KeepXmp && !image.Xmp
        && (KeyStarts(entry.Key, "Raw profile type xmp", 20) || KeyStarts(entry.Key, XmpKeyword, 17));
    if (!iptc && !exif && !xmp) {
        if (flags.KeepComments)
            AppendComment(state, entry);
        return true;
    }
    // IPTC and XMP profiles are recognised and consumed, but where their data begin among the
    // digits cannot be told: no block is made of them.
    if (entry.Length == 0 || !exif)
        return true;
    std::string digits;
    try {
        digits.reserve(entry.Length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t k = 0; k < entry.Length; ++k) {
        const char c = entry.Text[k];
        if (IsHexDigit(c))
            digits += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    }
    // The block begins with the TIFF header, big- or little-endian.
    std::size_t start = std::string::npos;
    for (std::size_t k = 0; k + 8 <= digits.size(); ++k)
        if (digits.compare(k, 8, "4d4d002a") == 0 || digits.compare(k, 8, "49492a00") == 0) {
            start = k;
            break;
        }
    if (start == std::string::npos)
        return true;
    const std::size_t bytes = (digits.size() - start) / 2;
    TBlock block = NewBlock(bytes);
    if (!block)
        return false;
    for (std::size_t k = 0; k < bytes; ++k)
        block[k] = static_cast<std::uint8_t>(HexValue(digits[start + 2 * k]) << 4
                                             | HexValue(digits[start + 2 * k + 1]));
    image.Exif = std::move(block);
    image.ExifSize = static_cast<std::uint32_t>(bytes);
    return true;
}

// Inflates a whole zlib stream into `out`, taking no more than what is left of the budget: the
// bytes it inflated count against it even when the stream is refused, so that the work stays
// bounded too. False for a stream that is damaged, cut short or too large, and once the read is
// asked to stop (the library's next read from the file then ends it).
bool Inflate(const std::uint8_t* data, std::size_t size, TTextState& state, std::string& out)
{
    constexpr std::size_t Step = 64 << 10;
    z_stream z{};
    if (size > 0xFFFFFFFFu || inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int ret = Z_OK;
    try {
        while (ret == Z_OK && !state.Flags->Stop.Asked()) {
            const auto room = static_cast<std::size_t>(std::min<std::int64_t>(state.Budget, Step));
            if (room == 0)
                break;
            const std::size_t at = out.size();
            out.resize(at + room);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
            z.avail_out = static_cast<uInt>(room);
            ret = inflate(&z, Z_NO_FLUSH);
            const std::size_t made = room - z.avail_out;
            out.resize(at + made);
            state.Budget -= static_cast<std::int64_t>(made);
        }
    } catch (const std::bad_alloc&) {
        ret = Z_MEM_ERROR;
    }
    inflateEnd(&z);
    return ret == Z_STREAM_END;
}

// Parses a text chunk as the format lays it out: a key of 1 to 79 bytes and a NUL; for zTXt the
// compression method and the compressed text; for iTXt the compression flag and method, the
// language tag and the translated key, each ending in a NUL, and the text. An entry that is
// malformed, or that does not fit in the budget, is dropped.
void TakeTextChunk(const png_unknown_chunk& chunk, TTextState& state)
{
    const auto* data = chunk.data;
    const std::size_t size = chunk.size;
    if (!data || size == 0)
        return;   // no key
    const auto* keyEnd = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::string_view name(reinterpret_cast<const char*>(chunk.name), 4);
    TTextEntry entry;
    std::string inflated;
    if (name == "tEXt") {
        // The text runs to the end of the chunk, or to a NUL within it.
        const std::size_t keyLength = keyEnd ? static_cast<std::size_t>(keyEnd - data) : size;
        if (keyLength == 0)
            return;
        entry.Key = std::string_view(reinterpret_cast<const char*>(data), keyLength);
        if (keyEnd) {
            entry.Text = reinterpret_cast<const char*>(keyEnd + 1);
            const std::size_t rest = size - keyLength - 1;
            const void* nul = std::memchr(entry.Text, 0, rest);
            entry.Length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - entry.Text) : rest;
        }
        if (static_cast<std::int64_t>(size) > state.Budget)
            return;
        state.Budget -= static_cast<std::int64_t>(size);
    } else {
        if (!keyEnd || keyEnd == data || keyEnd - data > 79)
            return;
        entry.Key =
            std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(keyEnd - data));
        const std::uint8_t* p = keyEnd + 1;
        const std::uint8_t* const end = data + size;
        bool compressed = true;
        if (name == "iTXt") {
            if (end - p < 2 || (p[0] != 0 && p[1] != 0))
                return;
            compressed = p[0] != 0;
            p += 2;
            for (int field = 0; field < 2; ++field) {   // the language tag, the translated key
                const auto* nul =
                    static_cast<const std::uint8_t*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
                if (!nul)
                    return;
                p = nul + 1;
            }
        } else {
            if (p == end || *p != 0)
                return;
            ++p;
        }
        const auto rest = static_cast<std::size_t>(end - p);
        if (compressed) {
            if (!Inflate(p, rest, state, inflated))
                return;
            entry.Text = inflated.data();
            entry.Length = inflated.size();
        } else {
            if (static_cast<std::int64_t>(rest) > state.Budget)
                return;
            state.Budget -= static_cast<std::int64_t>(rest);
            entry.Text = reinterpret_cast<const char*>(p);
            entry.Length = rest;
        }
    }
    if (!TakeText(entry, state))
        state.Done = true;
}

// The library's call for each text chunk: handled here, never kept by the library.
int TextChunk(png_structp png, png_unknown_chunkp chunk)
{
    auto& state = *static_cast<TTextState*>(png_get_user_chunk_ptr(png));
    if (!state.Done)
        TakeTextChunk(*chunk, state);
    return 1;
}

// The file as the library reads it, asking for the stop at every read.
struct TFileReader {
    std::FILE* File = nullptr;
    const TReadStop* Stop = nullptr;
};

void ReadData(png_structp png, png_bytep data, png_size_t length)
{
    const auto& reader = *static_cast<const TFileReader*>(png_get_io_ptr(png));
    if (reader.Stop->Asked())
        png_error(png, "The PNG read was stopped");
    if (std::fread(data, 1, length, reader.File) != length)
        png_error(png, "Read Error");
}

png_voidp LimitedMalloc(png_structp png, png_alloc_size_t size)
{
    const auto limit = *static_cast<const png_alloc_size_t*>(png_get_mem_ptr(png));
    return size <= limit ? std::malloc(size) : nullptr;
}

void LimitedFree(png_structp, png_voidp block) { std::free(block); }

// What one read holds; it lives in the caller's frame, because the library's errors jump back
// into Decode and skip its locals.
struct TPngRead {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    png_infop EndInfo = nullptr;   // only when text is wanted: without one the library skips the
                                   // chunks after the image data
    png_bytep Row = nullptr;       // from the library's allocator
    TBlock Whole;                  // the whole picture, for interlaced files that are converted
    std::vector<int> Columns;
    TTextState Text;
    TFileReader Reader;
    int RowsTaken = 0;              // output rows filled so far, from the top
    volatile bool Result = false;   // true once the end step has begun
};

void TakeRow(const std::uint8_t* row, const std::vector<int>& columns, bool alpha, std::uint8_t* pixel,
             std::uint8_t* alphaRow)
{
    const std::size_t bytes = alpha ? 4 : 3;
    for (std::size_t x = 0; x < columns.size(); ++x, pixel += 3) {
        const std::uint8_t* s = row + static_cast<std::size_t>(columns[x]) * bytes;
        pixel[0] = s[0];
        pixel[1] = s[1];
        pixel[2] = s[2];
        if (alpha)
            alphaRow[x] = s[3];
    }
}

// Whether the file can hold the picture its header claims: the rows as the filter stage sees them
// (a filter byte and the packed samples each), at deflate's best.
bool FileCanHold(std::int64_t fileSize, png_uint_32 width, png_uint_32 height, int depth, int channels)
{
    const std::int64_t rowBytes = (std::int64_t{width} * channels * depth + 7) / 8;
    return (1 + rowBytes) * height <= fileSize * DeflateBestRatio;
}

// The decoding, free of objects with destructors.
bool Decode(TPngRead& r, TDibImage& image, const TReadFlags& flags, std::int64_t fileSize, int maxWidth,
            int maxHeight)
{
    if (setjmp(png_jmpbuf(r.Png)))
        return r.Result;
    png_read_info(r.Png, r.Info);

    if (!flags.InfoOnly) {
        png_uint_32 width = 0, height = 0;
        int depth = 0, colourType = 0, interlace = 0;
        png_get_IHDR(r.Png, r.Info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
        if (!FileCanHold(fileSize, width, height, depth, png_get_channels(r.Png, r.Info)))
            return r.Result;
        bool alpha = false;
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(r.Png);
        if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
            png_set_expand_gray_1_2_4_to_8(r.Png);
        if (depth == 16)
            png_set_strip_16(r.Png);
        if (depth < 8)
            png_set_packing(r.Png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(r.Png);
        if (png_get_valid(r.Png, r.Info, PNG_INFO_tRNS)) {
            png_set_tRNS_to_alpha(r.Png);
            alpha = true;
        }
        // The surface's own byte order; passes of an interlaced file are put together by the library.
        png_set_bgr(r.Png);
        const int passes = png_set_interlace_handling(r.Png);
        if (!flags.NoMetadata && png_get_valid(r.Png, r.Info, PNG_INFO_iCCP)) {
            png_charp name = nullptr;
            int method = 0;
            png_bytep profile = nullptr;
            png_uint_32 length = 0;
            // With text wanted, the profile comes out of the same budget as the text.
            if (png_get_iCCP(r.Png, r.Info, &name, &method, &profile, &length) && length
                && std::int64_t{length} <= r.Text.Budget
                && TakeBlock(image.IccProfile, image.IccProfileSize, profile, length))
                r.Text.Budget -= length;
        }
        png_read_update_info(r.Png, r.Info);
        if ((colourType & PNG_COLOR_MASK_ALPHA) || png_get_channels(r.Png, r.Info) == 4)
            alpha = true;
        const std::size_t pixelBytes = alpha ? 4 : 3;
        const std::size_t rowBytes = png_get_rowbytes(r.Png, r.Info);
        if (rowBytes != pixelBytes * width || static_cast<std::int64_t>(rowBytes) > MaxWorkBytes)
            return r.Result;

        const TShrink shrink = ShrinkToLimits(width, height, maxWidth, maxHeight);
        // Rows go straight into the surface when they have its layout.
        const bool direct = !alpha && !shrink.Shrunk;
        if (!shrink.Fits
            || (passes > 1 && !direct && static_cast<std::int64_t>(rowBytes) * height > MaxWorkBytes))
            return r.Result;
        r.Row = static_cast<png_bytep>(png_malloc(r.Png, rowBytes));
        if (!image.Create(shrink.Width, shrink.Height, 0, 0))
            return r.Result;
        image.SourceWidth = static_cast<std::int32_t>(width);
        image.SourceHeight = static_cast<std::int32_t>(height);
        const int outWidth = shrink.Width, outHeight = shrink.Height;
        const std::size_t planeSize =
            static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight);
        if (alpha) {
            image.Alpha = NewBlock(planeSize);
            if (!image.Alpha)
                return r.Result;
        }
        if (passes > 1 && !direct) {
            r.Whole = NewBlock(rowBytes * height);
            if (!r.Whole)
                return r.Result;
        }
        r.Columns = ColumnMap(shrink, width);
        const auto take = [&](const std::uint8_t* row, int out) {
            const int surfaceRow = outHeight - 1 - out;
            r.RowsTaken = std::max(r.RowsTaken, out + 1);
            TakeRow(row, r.Columns, alpha, image.Row(surfaceRow),
                    alpha ? image.Alpha.get() + static_cast<std::size_t>(surfaceRow) * outWidth : nullptr);
        };
        // The stop is also looked at whenever the library reads from the file.
        if (direct) {
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y) {
                    if (flags.Stop.Asked())
                        return r.Result;
                    png_read_row(r.Png, image.Row(static_cast<int>(height - 1 - y)), nullptr);
                }
        } else if (passes > 1) {
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y) {
                    if (flags.Stop.Asked())
                        return r.Result;
                    png_read_row(r.Png, r.Whole.get() + rowBytes * y, nullptr);
                }
            TStepWalk walk(shrink.RowStep, outHeight);
            for (png_uint_32 y = 0; y < height; ++y)
                if (const int out = walk.Next(y); out >= 0)
                    take(r.Whole.get() + rowBytes * y, out);
        } else {
            TStepWalk walk(shrink.RowStep, outHeight);
            for (png_uint_32 y = 0; y < height; ++y) {
                if (flags.Stop.Asked())
                    return r.Result;
                png_read_row(r.Png, r.Row, nullptr);
                if (const int out = walk.Next(y); out >= 0)
                    take(r.Row, out);
            }
        }
        // The plane is filled row by row as the picture is read, so that a picture claimed by a few
        // bytes costs no memory; rows the walk left out are transparent.
        if (alpha && r.RowsTaken < outHeight)
            std::memset(image.Alpha.get(), 0, static_cast<std::size_t>(outHeight - r.RowsTaken) * outWidth);
    }

    // The picture is in: what follows cannot make the read fail. The text chunks after the image
    // data are handled as they are read.
    r.Result = true;
    png_read_end(r.Png, r.EndInfo);
    return true;
}

}

bool TImgSettings::ReadPng(const std::string& path, int maxWidth, int maxHeight)
{
    if (!Target)
        return false;
    const TReadFlags flags = TReadFlags::Of(*this);
    std::int64_t fileSize = 0;
    const TPictureFile file = OpenPictureFile(path, fileSize);
    if (!file)
        return false;
    // No single allocation of the library may be larger than the file or its usual 8 MB for a
    // chunk (a row of the widest picture it accepts fits in twice that): a few bytes must not
    // claim a gigabyte of chunk data.
    png_alloc_size_t limit = static_cast<png_alloc_size_t>(std::max<std::int64_t>(fileSize, 16000000));
    TPngRead r;
    r.Png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, &limit, LimitedMalloc,
                                     LimitedFree);
    if (!r.Png)
        return false;
    png_set_chunk_malloc_max(r.Png, static_cast<png_alloc_size_t>(std::max<std::int64_t>(fileSize, 8000000)));
    png_set_chunk_cache_max(r.Png, 1000);
    r.Reader = {file.get(), &flags.Stop};
    png_set_read_fn(r.Png, &r.Reader, ReadData);
    // The library skips the text chunks unread unless text is wanted; then they come here, where
    // they and the colour profile share one budget.
    const bool textWanted =
        !flags.NoMetadata && (flags.KeepExif || flags.KeepIptc || flags.KeepXmp || flags.KeepComments);
    r.Text.Image = Target;
    r.Text.Flags = &flags;
    if (Target->Comment)
        r.Text.Comment.assign(reinterpret_cast<const char*>(Target->Comment.get()), Target->CommentSize);
    png_set_keep_unknown_chunks(r.Png, textWanted ? PNG_HANDLE_CHUNK_ALWAYS : PNG_HANDLE_CHUNK_NEVER,
                                reinterpret_cast<png_const_bytep>(TextChunks), TextChunkCount);
    if (textWanted)
        png_set_read_user_chunk_fn(r.Png, &r.Text, TextChunk);
    r.Info = png_create_info_struct(r.Png);
    if (textWanted)
        r.EndInfo = png_create_info_struct(r.Png);
    bool result = false;
    if (r.Info && (r.EndInfo || !textWanted))
        result = Decode(r, *Target, flags, fileSize, maxWidth, maxHeight);
    if (r.Row)
        png_free(r.Png, r.Row);
    // A picture that stopped early has rows the plane never got.
    if (!result)
        Target->Alpha.reset();
    png_destroy_read_struct(&r.Png, r.Info ? &r.Info : nullptr, r.EndInfo ? &r.EndInfo : nullptr);
    if (r.Text.CommentChanged) {
        Target->Comment.reset();
        TakeBlock(Target->Comment, Target->CommentSize,
                  reinterpret_cast<const std::uint8_t*>(r.Text.Comment.data()), r.Text.Comment.size());
    }
    return result;
}

}
