// The readers' buffered file source: rows handed out where they lie in the read-ahead, across its
// refills, and rows too long for it handed out whole all the same.
#include "imgutil/formats/ByteSource.h"

#include "support/ReaderFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

class ByteSource : public ReaderFixture {};

std::uint8_t ByteAt(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + i / 251); }

}

TEST_F(ByteSource, RowsComeWholeAndInOrderAcrossRefills)
{
    // A header byte, rows that the read-ahead does not hold a whole number of, then one row longer
    // than the read-ahead, and a last row cut short.
    constexpr std::size_t row = 9001, rows = 100, longRow = 300 * 1024;
    const std::size_t size = 1 + row * rows + longRow + row / 2;
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = ByteAt(i);
    std::FILE* file = std::fopen(WriteFile("rows", bytes).c_str(), "rb");
    ASSERT_NE(file, nullptr);
    GrlImgUt::TByteSource source(file);
    EXPECT_EQ(source.Get(), ByteAt(0));

    std::vector<std::uint8_t> spare;
    std::size_t at = 1;
    for (std::size_t r = 0; r < rows; ++r, at += row) {
        const std::uint8_t* got = source.Next(row, spare);
        ASSERT_NE(got, nullptr) << r;
        for (std::size_t i = 0; i < row; i += 997)
            ASSERT_EQ(got[i], ByteAt(at + i)) << r << ", " << i;
        ASSERT_EQ(got[row - 1], ByteAt(at + row - 1)) << r;
        ASSERT_EQ(source.Remaining(), static_cast<std::int64_t>(size - at - row)) << r;
    }
    const std::uint8_t* got = source.Next(longRow, spare);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got[0], ByteAt(at));
    EXPECT_EQ(got[longRow - 1], ByteAt(at + longRow - 1));
    EXPECT_EQ(source.Next(row, spare), nullptr) << "the file ends first";
    std::fclose(file);
}
