// The PSD writer: the whole file byte for byte, its resources, and back through the reader.
#include "imgutil/formats/ByteOrder.h"
#include "support/WriterFixture.h"

#include <cstring>

using GrlImgUt::Get32BE;

namespace {

// Writer fixture plus a helper that fills one metadata block of a source image from a string.
class PsdWriter : public WriterFixture {
protected:
    // Allocates a block of exactly the string's length, copies its bytes and sets the matching
    // size field; a std::string built with an explicit length can carry embedded zero bytes.
    static void SetBlock(GrlImgUt::TBlock& block, std::uint32_t& size, const std::string& bytes)
    {
        block = GrlImgUt::NewBlock(bytes.size());
        std::memcpy(block.get(), bytes.data(), bytes.size());
        size = static_cast<std::uint32_t>(bytes.size());
    }
};

}

TEST_F(PsdWriter, TheWholeFileByteForByte)
{
    const auto picture = Picture(2, 1, 72);
    ASSERT_TRUE(Save("p.psd", *picture));
    const std::vector<std::uint8_t> file = ReadBytes(PathOf("p.psd"));
    const COLORREF a = PixelProbe::Coded(0, 0), b = PixelProbe::Coded(1, 0);
    // A 26-byte header (signature, version 1, six reserved zeros, 3 channels, height 1, width 2, 8
    // bits, RGB mode) and an empty colour-mode section. Then one resource of 28 bytes: 4 for the
    // signature, 2 for the ID, 2 for the empty name, 4 for the size and 16 of data. The pixels are
    // planar: both reds, then both greens, then both blues.
    const std::vector<std::uint8_t> expected = {
        '8',
        'B',
        'P',
        'S',
        0,
        1,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        3,
        0,
        0,
        0,
        1,
        0,
        0,
        0,
        2,
        0,
        8,
        0,
        3,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        28,   // the resources' length
        '8',
        'B',
        'I',
        'M',
        0x03,
        0xED,
        0,
        0,
        0,
        0,
        0,
        16,   // resolution: 72 pixels per inch both ways
        0,
        72,
        0,
        0,
        0,
        1,
        0,
        1,
        0,
        72,
        0,
        0,
        0,
        1,
        0,
        1,
        0,
        0,
        0,
        0,   // no layers
        0,
        0,   // raw
        GetRValue(a),
        GetRValue(b),
        GetGValue(a),
        GetGValue(b),
        GetBValue(a),
        GetBValue(b),
    };
    EXPECT_EQ(file, expected);
}

TEST_F(PsdWriter, TheProfileAndTheExifBlockArePaddedToEvenLengths)
{
    auto source = std::make_unique<GrlImgUt::TDibImage>();
    SetBlock(source->IccProfile, source->IccProfileSize, "icc");
    SetBlock(source->Exif, source->ExifSize, std::string("II*\0\x08", 5));
    const auto picture = Picture(3, 2, 150);
    ASSERT_TRUE(Save("p.psd", *picture, source.get()));
    std::vector<std::uint8_t> file = ReadBytes(PathOf("p.psd"));
    // Offset 30 is the resources' length field, after the 26-byte header and the 4-byte
    // colour-mode length; the resolution resource fills 34 to 61, so the profile starts at 62.
    ASSERT_EQ(Get32BE(&file[30]), 44u);   // 28 + 12 + 4: no EXIF without the option
    // The three profile bytes get one pad byte, and the size field counts it as 4.
    EXPECT_EQ(std::string(file.begin() + 62, file.begin() + 78),
              std::string("8BIM\x04\x0F\0\0\0\0\0\x04icc\0", 16));
    // Right after the resources, at 78, the layer section's length is zero.
    EXPECT_EQ(Get32BE(&file[78]), 0u);

    Settings.ImgOpts.SetWriteExif(1);
    ASSERT_TRUE(Save("p.psd", *picture, source.get()));
    file = ReadBytes(PathOf("p.psd"));
    // The five EXIF bytes are padded to six, and the block now sits at 78, right after the
    // profile.
    ASSERT_EQ(Get32BE(&file[30]), 62u);   // and 12 + 6 for the EXIF block
    EXPECT_EQ(std::string(file.begin() + 78, file.begin() + 96),
              std::string("8BIM\x04\x22\0\0\0\0\0\x06II*\0\x08\0", 18));

    // Without KeepExif the reader would not be asked to keep the EXIF block it finds.
    Settings.KeepExif = true;
    ASSERT_TRUE(Load(PathOf("p.psd")));
    EXPECT_EQ(Difference(*picture), 0);
    // The resolution passed to Picture comes back through the resolution resource.
    EXPECT_EQ(Image->DpiX, 150);
    // The reader takes the size field as it stands: the pad byte comes along.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Image->IccProfile.get()), Image->IccProfileSize),
              std::string("icc\0", 4));
    EXPECT_EQ(Image->ExifSize, 6u);
}
