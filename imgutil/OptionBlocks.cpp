/*
 * Reads and writes the fields of the two registry option blocks directly in their byte arrays, at
 * the offsets the header fixes, with numbers going through the byte-order helpers.
 */
#include "imgutil/OptionBlocks.h"

#include "imgutil/formats/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace GrlImgUt {

void TImgOpts::SetDefaults()
{
    // Each field that is not set below, such as UseFormat, Version and WriteExif, stays 0.
    Block.fill(0);
    SetSaveFormat("jpg");
    SetJpegQuality(92);
    SetLosslessJp2(1);
    SetTiffCompression(32946);   // deflate
    SetSpare32(1);
    SetSaveScript(1);
    SetScriptPlace(1);
    SetShowPreview(1);
    SetSpare16(72);
}

std::string TImgOpts::SaveFormat() const
{
    const auto* first = Block.data() + FormatAt;
    // A six-letter format fills its field with no zero after it, so the search stops at the
    // field's end.
    return std::string(first, std::find(first, first + FormatLetters, 0));
}

void TImgOpts::SetSaveFormat(std::string_view format)
{
    // Zeroing first clears the letters of a longer earlier format; longer input is cut to six
    // letters.
    std::memset(Block.data() + FormatAt, 0, FormatLetters);
    std::memcpy(Block.data() + FormatAt, format.data(), std::min(format.size(), FormatLetters));
}

// Clears bytes 5 and 6, the last two letters of the field, and leaves the first four letters and
// the version byte.
void TImgOpts::ClearOldFormatTail() { std::memset(&Block[FormatAt + 4], 0, FormatLetters - 4); }

std::int32_t TImgOpts::JpegQuality() const
{
    return static_cast<std::int32_t>(Get32(&Block[JpegQualityAt], false));
}

void TImgOpts::SetJpegQuality(std::int32_t value)
{
    Put32(static_cast<std::uint32_t>(value), &Block[JpegQualityAt], false);
}

std::int32_t TImgOpts::TiffCompression() const
{
    return static_cast<std::int32_t>(Get32(&Block[TiffCompressionAt], false));
}

void TImgOpts::SetTiffCompression(std::int32_t value)
{
    Put32(static_cast<std::uint32_t>(value), &Block[TiffCompressionAt], false);
}

std::int32_t TImgOpts::Spare32() const { return static_cast<std::int32_t>(Get32(&Block[Spare32At], false)); }

void TImgOpts::SetSpare32(std::int32_t value)
{
    Put32(static_cast<std::uint32_t>(value), &Block[Spare32At], false);
}

std::int16_t TImgOpts::Spare16() const { return static_cast<std::int16_t>(Get16(&Block[Spare16At], false)); }

void TImgOpts::SetSpare16(std::int16_t value)
{
    Put16(static_cast<std::uint16_t>(value), &Block[Spare16At], false);
}

void TColOpts::SetDefaults()
{
    // An int32 of 1 first, then zeros but for bytes 24, 25, 58 and 59.
    Put32(1, &Block[0], false);
    // 4 + 20 ends just before byte 24, and 26 + 32 ends just before byte 58.
    std::memset(&Block[4], 0, 20);
    std::memset(&Block[26], 0, 32);
}

}
