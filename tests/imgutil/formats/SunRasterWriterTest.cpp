// The Sun raster writer: a standard 24-bit picture, byte for byte and back through the reader.
#include "imgutil/formats/ByteOrder.h"
#include "support/WriterFixture.h"

using GrlImgUt::Get32BE;

namespace {

class SunRasterWriter : public WriterFixture {};

}

TEST_F(SunRasterWriter, HeaderAndEvenRowsOfBlueGreenRed)
{
    const auto picture = Picture(5, 3);
    ASSERT_TRUE(Save("p.ras", *picture));
    const std::vector<std::uint8_t> file = ReadBytes(PathOf("p.ras"));
    // Rows of 15 bytes are padded to 16.
    ASSERT_EQ(file.size(), 32u + 16 * 3);
    const std::uint32_t header[8] = {0x59A66A95, 5, 3, 24, 48, 1, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Get32BE(&file[4 * i]), header[i]) << i;
    for (int y = 0; y < 3; ++y) {
        EXPECT_TRUE(std::equal(file.begin() + 32 + 16 * y, file.begin() + 32 + 16 * y + 15,
                               PixelProbe::At(*picture, 0, y)));
        EXPECT_EQ(file[32 + 16 * y + 15], 0);
    }
    ASSERT_TRUE(Load(PathOf("p.ras")));
    EXPECT_EQ(Difference(*picture), 0);
    ASSERT_TRUE(Save("q.ras", *Picture(6, 2)));
    ASSERT_TRUE(Load(PathOf("q.ras")));
    EXPECT_EQ(Difference(*Picture(6, 2)), 0);
}
