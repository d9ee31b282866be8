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
#include <vector>

namespace GrlImgUt {

namespace {

bool KeyStarts(const char* key, const char* prefix, std::size_t count)
{
    return std::strncmp(key, prefix, count) == 0;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Appends one "key = text" line to the comment block; an entry that cannot be had is dropped.
void AppendComment(TDibImage& image, const char* key, const char* text, std::size_t textLength)
{
    const std::size_t keyLength = std::strlen(key);
    const std::size_t old = image.Comment ? image.CommentSize : 0;
    const std::size_t size = old + keyLength + 3 + textLength + 1;
    TBlock block = NewBlock(size);
    if (!block || size > 0xFFFFFFFFu)
        return;
    std::uint8_t* p = block.get();
    if (old)
        std::memcpy(p, image.Comment.get(), old);
    p += old;
    std::memcpy(p, key, keyLength);
    p += keyLength;
    std::memcpy(p, " = ", 3);
    p += 3;
    if (textLength)
        std::memcpy(p, text, textLength);
    p[textLength] = '\n';
    image.Comment = std::move(block);
    image.CommentSize = static_cast<std::uint32_t>(size);
}

// The text entries: raw profiles ("Raw profile type ...", hex digits) give metadata blocks, the
// other entries lines of the comment block. False when a buffer could not be had: the entries
// after it are not examined.
bool TakeText(const png_text* entries, int count, const TReadFlags& flags, TDibImage& image)
{
    static constexpr char XmpKeyword[] = "XML:com.adobe.xmp";
    for (int i = 0; i < count; ++i) {
        const png_text& entry = entries[i];
        if (!entry.key)
            continue;
        const char* text = entry.text ? entry.text : "";
        const std::size_t length = entry.text
            ? (entry.compression >= PNG_ITXT_COMPRESSION_NONE ? entry.itxt_length : entry.text_length)
            : 0;
        const bool iptc = flags.KeepIptc && !image.Iptc && KeyStarts(entry.key, "Raw profile type iptc", 21);
        const bool exif = !iptc && flags.KeepExif && !image.Exif
            && (KeyStarts(entry.key, "Raw profile type exif", 21)
                || KeyStarts(entry.key, "Raw profile type APP1", 21));
        const bool xmp = !iptc && !exif && flags.KeepXmp && !image.Xmp
            && (KeyStarts(entry.key, "Raw profile type xmp", 20) || KeyStarts(entry.key, XmpKeyword, 17));
        if (!iptc && !exif && !xmp) {
            if (flags.KeepComments)
                AppendComment(image, entry.key, text, length);
            continue;
        }
        // IPTC and XMP profiles are recognised and consumed, but where their data begin among the
        // digits cannot be told: no block is made of them.
        if (length == 0 || !exif)
            continue;
        std::string digits;
        try {
            digits.reserve(length);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (std::size_t k = 0; k < length; ++k)
            if (IsHexDigit(text[k]))
                digits += static_cast<char>(text[k] >= 'A' && text[k] <= 'F' ? text[k] - 'A' + 'a' : text[k]);
        // The block begins with the TIFF header, big- or little-endian.
        std::size_t start = std::string::npos;
        for (std::size_t k = 0; k + 8 <= digits.size(); ++k)
            if (digits.compare(k, 8, "4d4d002a") == 0 || digits.compare(k, 8, "49492a00") == 0) {
                start = k;
                break;
            }
        if (start == std::string::npos)
            continue;
        const std::size_t bytes = (digits.size() - start) / 2;
        TBlock block = NewBlock(bytes);
        if (!block)
            return false;
        for (std::size_t k = 0; k < bytes; ++k)
            block[k] = static_cast<std::uint8_t>(HexValue(digits[start + 2 * k]) << 4
                                                 | HexValue(digits[start + 2 * k + 1]));
        image.Exif = std::move(block);
        image.ExifSize = static_cast<std::uint32_t>(bytes);
    }
    return true;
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
    png_infop EndInfo = nullptr;
    png_bytep Row = nullptr;   // from the library's allocator
    TBlock Whole;              // the whole picture, for interlaced files that are converted
    std::vector<int> Columns;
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

// The decoding, free of objects with destructors.
bool Decode(TPngRead& r, TDibImage& image, const TReadFlags& flags, std::FILE* file, int maxWidth,
            int maxHeight)
{
    if (setjmp(png_jmpbuf(r.Png)))
        return r.Result;
    const bool textWanted =
        !flags.NoMetadata && (flags.KeepExif || flags.KeepIptc || flags.KeepXmp || flags.KeepComments);
    png_init_io(r.Png, file);
    png_read_info(r.Png, r.Info);
    png_textp text = nullptr;
    int textCount = 0;
    if (textWanted) {
        if (png_get_text(r.Png, r.Info, &text, &textCount) > 0)
            TakeText(text, textCount, flags, image);
        png_free_data(r.Png, r.Info, PNG_FREE_TEXT, -1);
    }

    if (!flags.InfoOnly) {
        png_uint_32 width = 0, height = 0;
        int depth = 0, colourType = 0, interlace = 0;
        png_get_IHDR(r.Png, r.Info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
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
            if (png_get_iCCP(r.Png, r.Info, &name, &method, &profile, &length) && length)
                TakeBlock(image.IccProfile, image.IccProfileSize, profile, length);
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
        if (direct) {
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y)
                    png_read_row(r.Png, image.Row(static_cast<int>(height - 1 - y)), nullptr);
        } else if (passes > 1) {
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y)
                    png_read_row(r.Png, r.Whole.get() + rowBytes * y, nullptr);
            TStepWalk walk(shrink.RowStep, outHeight);
            for (png_uint_32 y = 0; y < height; ++y)
                if (const int out = walk.Next(y); out >= 0)
                    take(r.Whole.get() + rowBytes * y, out);
        } else {
            TStepWalk walk(shrink.RowStep, outHeight);
            for (png_uint_32 y = 0; y < height; ++y) {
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

    // The picture is in: what follows cannot make the read fail.
    r.Result = true;
    if (textWanted) {
        r.EndInfo = png_create_info_struct(r.Png);
        png_read_end(r.Png, r.EndInfo);
        if (r.EndInfo && png_get_text(r.Png, r.EndInfo, &text, &textCount) > 0)
            TakeText(text, textCount, flags, image);
    } else {
        png_read_end(r.Png, nullptr);
    }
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
    r.Info = png_create_info_struct(r.Png);
    bool result = false;
    if (r.Info)
        result = Decode(r, *Target, flags, file.get(), maxWidth, maxHeight);
    if (r.Row)
        png_free(r.Png, r.Row);
    // A picture that stopped early has rows the plane never got.
    if (!result)
        Target->Alpha.reset();
    png_destroy_read_struct(&r.Png, r.Info ? &r.Info : nullptr, r.EndInfo ? &r.EndInfo : nullptr);
    return result;
}

}
