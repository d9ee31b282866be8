// What the TIFF writer takes from an EXIF block, on hostile blocks: every offset and count is
// checked before it is used (the sanitizers watch every read), and what does not fit is left out.
#include "imgutil/formats/TiffExif.h"

#include "imgutil/formats/ByteOrder.h"
#include "support/MemorySink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using GrlImgUt::ExifTiffTags;
using GrlImgUt::Get16;
using GrlImgUt::Get32;
using GrlImgUt::Put16;
using GrlImgUt::Put32;

namespace {

using TBytes = std::vector<std::uint8_t>;

// The writer's append, on a file held in memory.
bool AppendExifDirectory(TBytes& file, const std::uint8_t* block, std::size_t size, std::uint32_t directory)
{
    TMemorySink sink(file);
    return GrlImgUt::AppendExifDirectory(sink, block, size, directory);
}

struct TRaw {
    std::uint16_t Tag, Type;
    std::uint32_t Count, Value;
};

// A block of exactly the given bytes: the header, the directory at `at` with its entries, then
// `tail`; numbers in the block's byte order, the value field as a number.
TBytes Block(bool big, const std::vector<TRaw>& entries, const TBytes& tail = {}, std::uint32_t at = 8,
             std::uint16_t count = 0xFFFF)
{
    TBytes b(8 + 2 + 12 * entries.size() + 4, 0);
    b[0] = b[1] = big ? 'M' : 'I';
    Put16(42, &b[2], big);
    Put32(at, &b[4], big);
    Put16(count == 0xFFFF ? static_cast<std::uint16_t>(entries.size()) : count, &b[8], big);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* e = &b[10 + 12 * i];
        Put16(entries[i].Tag, e, big);
        Put16(entries[i].Type, e + 2, big);
        Put32(entries[i].Count, e + 4, big);
        Put32(entries[i].Value, e + 8, big);
    }
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// Four bytes as the value field holds them, in file order.
std::uint32_t Bytes4(const char* s, bool big)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(s);
    return Get32(b, big);
}

// A finished little-endian file of one directory holding an Exif pointer of 0.
TBytes FileWithPointer(bool oddLength)
{
    TBytes f = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const std::uint16_t entries[][2] = {{256, 1}, {34665, 0}};
    TBytes d(2 + 12 * 2 + 4, 0);
    Put16(2, &d[0], false);
    for (int i = 0; i < 2; ++i) {
        Put16(entries[i][0], &d[2 + 12 * i], false);
        Put16(entries[i][0] == 34665 ? 13 : 3, &d[4 + 12 * i], false);
        Put32(1, &d[6 + 12 * i], false);
        Put32(entries[i][1], &d[10 + 12 * i], false);
    }
    f.insert(f.end(), d.begin(), d.end());
    if (oddLength)
        f.push_back(0x77);
    return f;
}

std::uint32_t PointerOf(const TBytes& file) { return Get32(&file[8 + 2 + 12 + 8], false); }

}

TEST(TiffExif, BlocksThatAreNoSoundStructureGiveNoTags)
{
    const TBytes make = Block(false, {{271, 2, 3, Bytes4("ab\0\0", false)}});
    ASSERT_EQ(ExifTiffTags(make.data(), make.size()).Texts.size(), 1u);
    struct Case {
        const char* What;
        TBytes Bytes;
    } cases[] = {
        {"empty", {}},
        {"seven bytes", TBytes(make.begin(), make.begin() + 7)},
        {"wrong magic",
         [&] {
             TBytes b = make;
             b[2] = 43;
             return b;
         }()},
        {"directory at the last byte", Block(false, {}, {}, 13, 0)},
        {"directory past the end", Block(false, {{271, 2, 3, 0}}, {}, 0xFFFFFFF0u)},
        {"more entries than bytes", Block(false, {{271, 2, 3, Bytes4("ab\0\0", false)}}, {}, 8, 2)},
        {"count that wraps", Block(true, {{271, 2, 3, Bytes4("ab\0\0", true)}}, {}, 8, 0xFFFE)},
    };
    for (const Case& c : cases) {
        const GrlImgUt::TExifTiffTags tags =
            ExifTiffTags(c.Bytes.empty() ? nullptr : c.Bytes.data(), c.Bytes.size());
        EXPECT_TRUE(tags.Texts.empty()) << c.What;
        EXPECT_EQ(tags.Orientation, 0) << c.What;
        EXPECT_EQ(tags.ExifDirectory, 0u) << c.What;
    }
}

TEST(TiffExif, ValuesAreTakenOnlyWhereTheyLieInsideTheBlock)
{
    for (const bool big : {false, true}) {
        const TBytes block = Block(big,
                                   {
                                       {270, 2, 4, Bytes4("abcd", big)},           // inline, no zero
                                       {271, 2, 65536 + 3, Bytes4("xyz!", big)},   // sized in 16 bits
                                       {272, 7, 16, 0xFFFFFFF8u},                  // wraps in 32 bits
                                       {305, 2, 6, 0xFFFFFFFFu},                   // past the end
                                       {306, 2, 6, 122},                           // the tail
                                       {315, 2, 5, 0},                             // "II*\0\b": cut
                                       {33432, 3, 1, 7},                           // not a text type
                                       {274, 3, 0, 8},                             // no value at all
                                       {34665, 4, 1, 120},                         // too near the end
                                   },
                                   {'2', '0', '2', '4', ':', 0, 'x', 'x'});
        ASSERT_EQ(block.size(), 130u);
        const GrlImgUt::TExifTiffTags tags = ExifTiffTags(block.data(), block.size());
        ASSERT_EQ(tags.Texts.size(), 4u) << big;
        EXPECT_EQ(tags.Texts[0], std::make_pair(std::uint16_t{270}, std::string("abcd")));
        EXPECT_EQ(tags.Texts[1], std::make_pair(std::uint16_t{271}, std::string("xyz")));
        EXPECT_EQ(tags.Texts[2], std::make_pair(std::uint16_t{306}, std::string("2024:")));
        EXPECT_EQ(tags.Texts[3].second, big ? "MM" : "II*");
        EXPECT_EQ(tags.Orientation, 0);
        EXPECT_EQ(tags.ExifDirectory, 0u);
    }
    const TBytes pointer = Block(false, {{34665, 4, 1, 10}, {274, 8, 2, 3}}, TBytes(8, 0));
    const GrlImgUt::TExifTiffTags tags = ExifTiffTags(pointer.data(), pointer.size());
    EXPECT_EQ(tags.ExifDirectory, 10u);
    EXPECT_EQ(tags.Orientation, 3);
}

TEST(TiffExif, AFileWithoutAPointerOrCutShortIsLeftAsItIs)
{
    const TBytes block = Block(false, {{33434, 5, 1, 26}}, TBytes(8, 1));
    TBytes file = FileWithPointer(false);
    Put16(257, &file[8 + 2 + 12], false);   // no pointer any more
    const TBytes before = file;
    EXPECT_FALSE(AppendExifDirectory(file, block.data(), block.size(), 8));
    EXPECT_EQ(file, before);
    TBytes cut = FileWithPointer(false);
    cut.resize(20);
    EXPECT_FALSE(AppendExifDirectory(cut, block.data(), block.size(), 8));
    EXPECT_EQ(cut.size(), 20u);
    TBytes lost = FileWithPointer(false);
    Put32(0xFFFFFFF0u, &lost[4], false);
    EXPECT_FALSE(AppendExifDirectory(lost, block.data(), block.size(), 8));
}

TEST(TiffExif, DirectoriesThatDoNotAddUpBecomeEmptyOnes)
{
    struct Case {
        const char* What;
        TBytes Block;
    } cases[] = {
        {"more entries than the block holds", Block(false, {{33434, 5, 1, 26}}, {}, 8, 60000)},
        // Every entry claims the block's whole tail: together more than the block.
        {"values that overlap",
         Block(true, {{37510, 7, 40, 50}, {37510, 7, 40, 50}, {37510, 7, 40, 50}}, TBytes(50, 'v'))},
    };
    for (const Case& c : cases)
        for (const bool odd : {false, true}) {
            TBytes file = FileWithPointer(odd);
            const std::size_t length = file.size();
            ASSERT_TRUE(AppendExifDirectory(file, c.Block.data(), c.Block.size(), 8)) << c.What;
            const std::size_t at = length + (odd ? 1 : 0);
            EXPECT_EQ(PointerOf(file), at) << c.What;
            ASSERT_EQ(file.size(), at + 6) << c.What;
            EXPECT_EQ(Get16(&file[at], false), 0);
            EXPECT_EQ(Get32(&file[at + 2], false), 0u);
        }
}

TEST(TiffExif, EntriesAreConvertedAndTheirValuesCopiedExactly)
{
    // Numbers behind the directory (at 8 + 2 + 12 * 8 + 4 = 110): a rational, three shorts, a
    // double, eleven text bytes.
    for (const bool big : {false, true}) {
        TBytes tail(8 + 6 + 8 + 11, 0);
        Put32(1, &tail[0], big);
        Put32(250, &tail[4], big);
        Put16(100, &tail[8], big);
        Put16(200, &tail[10], big);
        Put16(300, &tail[12], big);
        const std::uint8_t one[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};   // 1.0, most significant first
        for (int i = 0; i < 8; ++i)
            tail[14 + i] = one[big ? i : 7 - i];
        std::copy_n("hello world", 11, tail.begin() + 22);
        const TBytes block = Block(big,
                                   {
                                       {33434, 5, 1, 110},   // out of line
                                       {34855, 3, 3, 118},   // out of line
                                       {37121, 7, 4, Bytes4("\1\2\3\0", big)},
                                       {40961, 3, 1, 0x00010000u},            // a short inline
                                       {41728, 12, 1, 124},                   // a double
                                       {37510, 7, 11, 132},                   // bytes as they are
                                       {40965, 4, 1, 8},                      // dropped
                                       {42016, 2, 0xFFFFFFFFu, 0xFFFFFFF0u}   // past the block
                                   },
                                   tail);
        TBytes file = FileWithPointer(true);
        ASSERT_TRUE(AppendExifDirectory(file, block.data(), block.size(), 8)) << big;
        const std::size_t at = PointerOf(file);
        ASSERT_EQ(at % 2, 0u);
        ASSERT_EQ(Get16(&file[at], false), 7);
        const std::size_t data = at + 2 + 12 * 7 + 4;
        ASSERT_EQ(file.size(), data + 8 + 6 + 8 + 11) << big;
        const auto entry = [&](int i, int field) { return &file[at + 2 + 12 * i + field]; };
        EXPECT_EQ(Get32(entry(0, 8), false), data);
        EXPECT_EQ(Get32(&file[data + 4], false), 250u);
        EXPECT_EQ(Get32(entry(1, 8), false), data + 8);
        EXPECT_EQ(Get16(&file[data + 12], false), 300);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry(2, 8)), 4), std::string("\1\2\3\0", 4));
        EXPECT_EQ(Get16(entry(3, 8), false), big ? 1 : 0);
        EXPECT_EQ(Get32(entry(4, 8), false), data + 14);
        double value = 0;
        std::memcpy(&value, &file[data + 14], 8);
        EXPECT_EQ(value, 1.0) << big;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[data + 22]), 11), "hello world");
        // The entry whose data are not in the block keeps its old offset as a single LONG.
        EXPECT_EQ(Get16(entry(6, 0), false), 42016);
        EXPECT_EQ(Get16(entry(6, 2), false), 4);
        EXPECT_EQ(Get32(entry(6, 4), false), 1u);
        EXPECT_EQ(Get32(entry(6, 8), false), 0xFFFFFFF0u);
    }
}
