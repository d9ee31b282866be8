// The BMP writer: its headers byte for byte, rows as the surface holds them, and the crop.
#include "imgutil/formats/ByteOrder.h"
#include "support/WriterFixture.h"

using GrlImgUt::Get16;
using GrlImgUt::Get32;

namespace {

class BmpWriter : public WriterFixture {};

}

TEST_F(BmpWriter, HeadersAreWrittenByteForByte)
{
    const auto picture = Picture(5, 3, 72);
    ASSERT_TRUE(Save("p.bmp", *picture));
    const std::vector<std::uint8_t> file = ReadBytes(PathOf("p.bmp"));
    // Rows of 15 pixel bytes are padded to 16.
    ASSERT_EQ(file.size(), 16u * 3 + 54);
    const std::vector<std::uint8_t> header = {
        'B', 'M', 102, 0, 0,    0,    0, 0, 0,    0,    54, 0, 0, 0,   // file header
        40,  0,   0,   0, 5,    0,    0, 0, 3,    0,    0,  0, 1, 0, 24, 0, 0, 0, 0, 0,
        48,  0,   0,   0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0,   // 2835 per metre
    };
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 54), header);
    // The pixel data are the surface's rows, bottom row first.
    EXPECT_TRUE(std::equal(file.begin() + 54, file.end(), picture->Row(0)));

    struct Case {
        int Dpi;
        std::uint32_t PerMetre;
    } cases[] = {{96, 3780}, {300, 11811}, {0, 2835}, {1, 39}};
    for (const Case& c : cases) {
        const auto p = Picture(2, 2, c.Dpi);
        ASSERT_TRUE(Save("d.bmp", *p));
        const std::vector<std::uint8_t> bytes = ReadBytes(PathOf("d.bmp"));
        EXPECT_EQ(Get32(&bytes[38], false), c.PerMetre) << c.Dpi;
        EXPECT_EQ(Get32(&bytes[42], false), c.PerMetre) << c.Dpi;
    }
}

TEST_F(BmpWriter, ACropEndingAtTheLastRowReadsNothingBeyondThePicture)
{
    // Four pixels make rows of 12 bytes: the three cropped pixels from x = 1 need a padded row of 12
    // while only 9 bytes of the last row remain.
    const auto picture = Picture(4, 3);
    ASSERT_TRUE(Save("c.bmp", *picture, nullptr, 1, 1, 3, 2));
    const std::vector<std::uint8_t> file = ReadBytes(PathOf("c.bmp"));
    ASSERT_EQ(file.size(), 54u + 12 * 2);
    EXPECT_EQ(Get32(&file[18], false), 3u);
    EXPECT_EQ(Get32(&file[22], false), 2u);
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(
            std::equal(file.begin() + 54 + 12 * r, file.begin() + 54 + 12 * r + 9, picture->Row(1 + r) + 3));
        EXPECT_EQ(Get16(&file[54 + 12 * r + 9], false), 0);
        EXPECT_EQ(file[54 + 12 * r + 11], 0);
    }
    ASSERT_TRUE(Load(PathOf("c.bmp")));
    EXPECT_EQ(Difference(*picture, 1, 0), 0);   // memory rows 1 and 2: picture rows 0 and 1
}
