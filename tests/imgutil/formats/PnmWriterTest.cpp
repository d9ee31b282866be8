// The PNM writer: a raw colour PNM, byte for byte and back through the reader.
#include "support/WriterFixture.h"

namespace {

class PnmWriter : public WriterFixture {};

}

TEST_F(PnmWriter, HeaderAndRedGreenBlueSamples)
{
    const auto picture = Picture(5, 3);
    ASSERT_TRUE(Save("p.ppm", *picture));
    const std::vector<std::uint8_t> file = ReadBytes(PathOf("p.ppm"));
    const std::string header = "P6\n5 3\n255\n";
    ASSERT_EQ(file.size(), header.size() + 5 * 3 * 3);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 11), header);
    const std::uint8_t* p = &file[11 + 3 * (5 * 2 + 4)];   // pixel (4, 2)
    EXPECT_EQ(RGB(p[0], p[1], p[2]), PixelProbe::Coded(4, 2));
    ASSERT_TRUE(Load(PathOf("p.ppm")));
    EXPECT_EQ(Difference(*picture), 0);
}

// Rows gathered and written in full buffers: a row that straddles the end of one comes out whole.
TEST_F(PnmWriter, APictureLargerThanTheWriteBufferComesBackWhole)
{
    const auto picture = Picture(333, 400);   // some 400 kilobytes, rows of 999 bytes
    ASSERT_TRUE(Save("big.ppm", *picture));
    EXPECT_EQ(ReadBytes(PathOf("big.ppm")).size(), std::string("P6\n333 400\n255\n").size() + 333 * 400 * 3);
    ASSERT_TRUE(Load(PathOf("big.ppm")));
    EXPECT_EQ(Difference(*picture), 0);
}
