/*
 * Checks that the byte-order helpers read and write 16- and 32-bit values from the same four
 * bytes, where true selects big-endian (1, 2 reads as 258) and false little-endian (513).
 */
#include "imgutil/formats/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ByteOrder, BothOrdersWhateverTheHost)
{
    const std::uint8_t b[] = {1, 2, 3, 4};
    EXPECT_EQ(GrlImgUt::Get16(b, true), 258);
    EXPECT_EQ(GrlImgUt::Get16(b, false), 513);
    EXPECT_EQ(GrlImgUt::Get16BE(b), 258);
    EXPECT_EQ(GrlImgUt::Get32(b, true), 0x01020304u);
    EXPECT_EQ(GrlImgUt::Get32(b, false), 0x04030201u);
    EXPECT_EQ(GrlImgUt::Get32BE(b), 0x01020304u);
    std::uint8_t out[4] = {};
    GrlImgUt::Put16(258, out, false);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1);
    GrlImgUt::Put32(0x01020304u, out, true);
    EXPECT_EQ(std::memcmp(out, b, 4), 0);
}
