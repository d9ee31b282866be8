#pragma once
// The two option blocks that the image settings keep in the registry as they are, byte for byte:
// "ImgOpts" (36 bytes) and "ColOpts" (60 bytes). Numbers in them are little-endian.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace GrlImgUt {

class TImgOpts {
public:
    static constexpr std::size_t Size = 36;
    using TBytes = std::array<std::uint8_t, Size>;

    // The stored block, for the registry.
    TBytes& Bytes() { return Block; }
    const TBytes& Bytes() const { return Block; }

    void SetDefaults();

    // Save in the default format instead of the picture's own (the save-image dialog's choice).
    std::uint8_t UseFormat() const { return Block[UseFormatAt]; }
    void SetUseFormat(std::uint8_t value) { Block[UseFormatAt] = value; }
    // The default save format: an extension without its dot, at most six letters.
    std::string SaveFormat() const;
    // Keeps the first six letters, zero-filled.
    void SetSaveFormat(std::string_view format);
    // Blocks older than version 35 held four letters of the format; what follows them is cleared.
    void ClearOldFormatTail();
    std::uint8_t Version() const { return Block[VersionAt]; }
    void SetVersion(std::uint8_t value) { Block[VersionAt] = value; }
    std::int32_t JpegQuality() const;
    void SetJpegQuality(std::int32_t value);
    std::uint8_t LosslessJp2() const { return Block[LosslessJp2At]; }
    void SetLosslessJp2(std::uint8_t value) { Block[LosslessJp2At] = value; }
    std::int32_t TiffCompression() const;
    void SetTiffCompression(std::int32_t value);
    // A number that is stored and restored but not read here.
    std::int32_t Spare32() const;
    void SetSpare32(std::int32_t value);
    std::uint8_t SaveScript() const { return Block[SaveScriptAt]; }
    void SetSaveScript(std::uint8_t value) { Block[SaveScriptAt] = value; }
    std::uint8_t ScriptPlace() const { return Block[ScriptPlaceAt]; }
    void SetScriptPlace(std::uint8_t value) { Block[ScriptPlaceAt] = value; }
    // Show previews in the open-image dialog.
    std::uint8_t ShowPreview() const { return Block[ShowPreviewAt]; }
    void SetShowPreview(std::uint8_t value) { Block[ShowPreviewAt] = value; }
    // Another number that is stored and restored but not read here.
    std::int16_t Spare16() const;
    void SetSpare16(std::int16_t value);
    // Write the EXIF block into saved files.
    std::uint8_t WriteExif() const { return Block[WriteExifAt]; }
    void SetWriteExif(std::uint8_t value) { Block[WriteExifAt] = value; }

private:
    // Where each field lies in the block.
    static constexpr std::size_t UseFormatAt = 0, FormatAt = 1, FormatLetters = 6, VersionAt = 7,
                                 JpegQualityAt = 8, LosslessJp2At = 12, TiffCompressionAt = 16,
                                 Spare32At = 20, SaveScriptAt = 24, ScriptPlaceAt = 25, ShowPreviewAt = 28,
                                 Spare16At = 30, WriteExifAt = 32;

    TBytes Block{};
};

// Colour options: stored and restored, not interpreted here.
class TColOpts {
public:
    static constexpr std::size_t Size = 60;
    using TBytes = std::array<std::uint8_t, Size>;

    TBytes& Bytes() { return Block; }
    const TBytes& Bytes() const { return Block; }

    // Bytes 24, 25, 58 and 59 are not part of the defaults and keep what they held.
    void SetDefaults();

private:
    TBytes Block{};
};

}
