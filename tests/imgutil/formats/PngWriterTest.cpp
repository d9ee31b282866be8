// The PNG writer: exact pixels, the transparent colour, and the chunks it adds, read back by
// walking the file's chunks and through the reader.
#include "imgutil/formats/ByteOrder.h"
#include "support/PictureFixture.h"
#include "support/WriterFixture.h"

#include <cstring>
#include <map>

using GrlImgUt::Get32BE;

namespace {

// The chunks of a PNG file by type (the first of each), with their data.
std::map<std::string, std::string> Chunks(const std::vector<std::uint8_t>& file)
{
    // The walk starts at 8, just past the PNG signature. Each chunk takes 12 + length bytes: a
    // 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC.
    std::map<std::string, std::string> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = Get32BE(&file[at]);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        // emplace leaves an existing key alone, so a type that appears twice keeps its first
        // chunk's data.
        chunks.emplace(type, std::string(file.begin() + at + 8, file.begin() + at + 8 + length));
        at += 12 + length;
    }
    return chunks;
}

class PngWriter : public WriterFixture {};

}

TEST_F(PngWriter, PixelsResolutionAndTheTransparentColour)
{
    const auto picture = Picture(40, 30, 96);
    // The last four numbers pick the 20 by 10 part whose corner is (5, 6), and Difference then
    // compares at that offset.
    ASSERT_TRUE(Save("p.png", *picture, nullptr, 5, 6, 20, 10));
    ASSERT_TRUE(Load(PathOf("p.png")));
    ASSERT_EQ(Image->Width, 20);
    EXPECT_EQ(Difference(*picture, 5, 6), 0);
    EXPECT_EQ(Image->Alpha, nullptr);
    auto chunks = Chunks(ReadBytes(PathOf("p.png")));
    // The IHDR data is width 0x14 = 20, height 0x0A = 10, bit depth 8, colour type 2 (RGB), then
    // zero compression, filter and interlace.
    EXPECT_EQ(chunks["IHDR"], std::string("\0\0\0\x14\0\0\0\x0A\x08\x02\0\0\0", 13));
    // 0x0EC4 is given for each axis, and the final 1 marks the unit as the metre; 96 per inch is
    // about 3779.5 per metre.
    EXPECT_EQ(chunks["pHYs"], std::string("\0\0\x0E\xC4\0\0\x0E\xC4\x01", 9));   // 3780 per metre
    // No source image is passed, so there is no profile to write.
    EXPECT_EQ(chunks.count("iCCP"), 0u);

    // The colour of the pixel at (7, 8), as a COLORREF.
    const COLORREF colour = PixelProbe::Coded(7, 8);
    ASSERT_TRUE(Save("t.png", *picture, nullptr, 0, 0, 0, 0, true, colour));
    chunks = Chunks(ReadBytes(PathOf("t.png")));
    // For colour type 2, tRNS holds three big-endian 16-bit samples, so each high byte is zero.
    const std::string trns = {0, static_cast<char>(GetRValue(colour)),
                              0, static_cast<char>(GetGValue(colour)),
                              0, static_cast<char>(GetBValue(colour))};
    EXPECT_EQ(chunks["tRNS"], trns);
    ASSERT_TRUE(Load(PathOf("t.png")));
    ASSERT_NE(Image->Alpha, nullptr);
    // Alpha rows run bottom first, so picture row 8 is row 30 - 1 - 8 = 21. Only (7, 8) has the
    // chosen colour, which is why (8, 8) stays opaque.
    EXPECT_EQ(Image->Alpha[(30 - 1 - 8) * 40 + 7], 0);
    EXPECT_EQ(Image->Alpha[(30 - 1 - 8) * 40 + 8], 255);
}

TEST_F(PngWriter, TheProfileAlwaysAndTheExifBlockWhenAsked)
{
    auto source = std::make_unique<GrlImgUt::TDibImage>();
    const PictureFixture::TBytes profile = PictureFixture::IccProfile(300, false);
    source->IccProfile = GrlImgUt::NewBlock(profile.size());
    std::memcpy(source->IccProfile.get(), profile.data(), profile.size());
    source->IccProfileSize = static_cast<std::uint32_t>(profile.size());
    const std::string exif("MM\0*\0\0\0\x08\0\0", 10);
    source->Exif = GrlImgUt::NewBlock(exif.size());
    std::memcpy(source->Exif.get(), exif.data(), exif.size());
    source->ExifSize = static_cast<std::uint32_t>(exif.size());
    const auto picture = Picture(8, 8);
    for (const bool asked : {false, true}) {
        Settings.ImgOpts.SetWriteExif(asked ? 1 : 0);
        ASSERT_TRUE(Save("m.png", *picture, source.get()));
        auto chunks = Chunks(ReadBytes(PathOf("m.png")));
        // iCCP data begins with the profile name "ICC", its null terminator and compression method
        // 0.
        EXPECT_EQ(chunks["iCCP"].substr(0, 5), std::string("ICC\0\0", 5));
        EXPECT_EQ(chunks.count("eXIf"), asked ? 1u : 0u);
        if (asked)
            EXPECT_EQ(chunks["eXIf"], exif);
        ASSERT_TRUE(Load(PathOf("m.png")));
        ASSERT_EQ(Image->IccProfileSize, profile.size());
        EXPECT_EQ(std::memcmp(Image->IccProfile.get(), profile.data(), profile.size()), 0);
    }
    // A profile the library does not take is left out; the picture is still written.
    std::memset(source->IccProfile.get(), 0, 16);
    ASSERT_TRUE(Save("b.png", *picture, source.get()));
    EXPECT_EQ(Chunks(ReadBytes(PathOf("b.png"))).count("iCCP"), 0u);
    ASSERT_TRUE(Load(PathOf("b.png")));
    EXPECT_EQ(Difference(*picture), 0);
}
