// The TGA writer: its header byte for byte, rows from the top, and sides it cannot hold.
#include "support/WriterFixture.h"

namespace {

class TgaWriter : public WriterFixture {};

}

TEST_F(TgaWriter, HeaderAndRowsFromTheTop)
{
    const auto picture = Picture(300, 7);
    ASSERT_TRUE(Save("p.tga", *picture, nullptr, 0, 2, 0, 4));
    const std::vector<std::uint8_t> file = ReadBytes(PathOf("p.tga"));
    const std::vector<std::uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 1, 4, 0, 24, 0x20};
    ASSERT_EQ(file.size(), 18u + 300 * 3 * 4);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 18), header);
    // Picture row 2 first, in the surface's blue, green, red order.
    EXPECT_TRUE(std::equal(file.begin() + 18, file.begin() + 18 + 900, PixelProbe::At(*picture, 0, 2)));
    ASSERT_TRUE(Load(PathOf("p.tga")));
    EXPECT_EQ(Difference(*picture, 0, 2), 0);
}

TEST_F(TgaWriter, SidesBeyondSixteenBitsAreRefused)
{
    GrlImgUt::TDibImage wide;
    ASSERT_TRUE(wide.Create(65536, 1, 0, 0));
    EXPECT_FALSE(Save("w.tga", wide));
    EXPECT_FALSE(Settings.FileExists(PathOf("w.tga")));
    ASSERT_TRUE(Save("w.tga", wide, nullptr, 0, 0, 65535, 1));
    EXPECT_EQ(ReadBytes(PathOf("w.tga")).size(), 18u + 65535 * 3);
}
