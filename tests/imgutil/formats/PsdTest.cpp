// The layered-document reader and its PackBits decoder, on files written byte by byte.
#include "ReaderTest.h"

#include <cstdio>

using PictureFixture::TBytes;
using PictureFixture::TPsd;
using namespace PixelProbe;

namespace {

class Psd : public ReaderTest {
protected:
    std::string Make(const TPsd& psd) { return Save("p.psd", PictureFixture::Psd(psd)); }
};

std::uint8_t Coded(int x, int y, int c) { return PictureFixture::CodedSample(x, y, c); }

TBytes Resolution(int x, int y)
{
    TBytes r(16, 0);
    r[0] = static_cast<std::uint8_t>(x >> 8);
    r[1] = static_cast<std::uint8_t>(x);
    r[8] = static_cast<std::uint8_t>(y >> 8);
    r[9] = static_cast<std::uint8_t>(y);
    return r;
}

}

TEST_F(Psd, RgbComesOutTopRowLastInMemoryRawOrPackBitsAtEitherDepth)
{
    for (const int compression : {0, 1})
        for (const int depth : {8, 16}) {
            TPsd psd;
            psd.Width = 5;
            psd.Height = 3;
            psd.Depth = depth;
            psd.Compression = compression;
            psd.Sample = [depth](int c, int x, int y) {
                // At 16 bits the low byte rounds: v << 8 gives v back.
                const std::uint16_t v = Coded(x, y, c);
                return depth == 8 ? v : static_cast<std::uint16_t>(v << 8);
            };
            ASSERT_TRUE(Load(Make(psd))) << compression << " " << depth;
            ASSERT_EQ(Image->Width, 5);
            ASSERT_EQ(Image->Height, 3);
            EXPECT_EQ(Image->Alpha, nullptr);
            EXPECT_EQ(Image->DpiX, 72);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_EQ(Get(*Image, x, y), RGB(Coded(x, y, 0), Coded(x, y, 1), Coded(x, y, 2)))
                        << compression << " " << depth << " at " << x << "," << y;
            EXPECT_EQ(Image->Row(2)[2], Coded(0, 0, 0));
        }
}

TEST_F(Psd, GreyIndexedAndDuotoneGoThroughAPalette)
{
    // A grey sample at 16 bits is rounded to 8: 0xFFFF is white, 0x0080 black.
    TPsd grey;
    grey.Mode = 1;
    grey.Channels = 1;
    grey.Depth = 16;
    grey.Width = 3;
    grey.Height = 1;
    grey.Sample = [](int, int x, int) { return std::uint16_t(x == 0 ? 0xFFFF : x == 1 ? 0x0080 : 0x4000); };
    ASSERT_TRUE(Load(Make(grey)));
    EXPECT_EQ(Get(*Image, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(Get(*Image, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(Get(*Image, 2, 0), RGB(64, 64, 64));

    // Duotone shows its first channel as grey.
    TPsd duotone = grey;
    duotone.Mode = 8;
    duotone.Depth = 8;
    duotone.Channels = 2;
    duotone.ColourModeData = TBytes(20, 7);
    duotone.Sample = [](int c, int x, int) { return std::uint16_t(c == 0 ? 30 * x : 255); };
    ASSERT_TRUE(Load(Make(duotone)));
    EXPECT_EQ(Get(*Image, 2, 0), RGB(60, 60, 60));
    EXPECT_EQ(Image->Alpha, nullptr);

    // An indexed picture's palette is planar; an index beyond it is black.
    TPsd indexed = duotone;
    indexed.Mode = 2;
    indexed.ColourModeData = {10, 11, 20, 21, 30, 31};   // two entries: reds, greens, blues
    indexed.Sample = [](int, int x, int) { return std::uint16_t(x); };
    ASSERT_TRUE(Load(Make(indexed)));
    EXPECT_EQ(Get(*Image, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(Get(*Image, 1, 0), RGB(11, 21, 31));
    EXPECT_EQ(Get(*Image, 2, 0), RGB(0, 0, 0));
    EXPECT_EQ(Image->Alpha, nullptr);   // its second channel is no alpha

    // Without a palette the picture cannot be shown, once the surface is made.
    indexed.ColourModeData.clear();
    EXPECT_FALSE(Load(Make(indexed)));
    EXPECT_EQ(Image->Width, 3);
    for (const std::size_t length : {std::size_t{7}, std::size_t{771}}) {
        indexed.ColourModeData.assign(length, 1);
        EXPECT_FALSE(Load(Make(indexed))) << length;
    }
}

TEST_F(Psd, CmykInksAreMultipliedByBlack)
{
    for (const int depth : {8, 16}) {
        TPsd cmyk;
        cmyk.Mode = 4;
        cmyk.Channels = 4;
        cmyk.Width = cmyk.Height = 1;
        cmyk.Depth = depth;
        // Stored inverted: cyan 0 is full ink.
        cmyk.Sample = [depth](int c, int, int) {
            const std::uint16_t v = c == 0 ? 0 : 255;
            return depth == 8 ? v : static_cast<std::uint16_t>(v << 8 | v);
        };
        ASSERT_TRUE(Load(Make(cmyk)));
        // 255 x 255 >> 8; at 16 bits the black sample is 256 and keeps 255.
        EXPECT_EQ(Get(*Image, 0, 0), depth == 8 ? RGB(0, 254, 254) : RGB(0, 255, 255)) << depth;
    }
}

TEST_F(Psd, AnExtraChannelAfterTheColoursIsAlpha)
{
    struct Case {
        int Mode, Channels;
        bool Alpha;
    } cases[] = {{3, 4, true},  {3, 5, true},  {1, 2, true}, {4, 5, true},
                 {4, 4, false}, {2, 2, false}, {3, 3, false}};
    for (const Case& c : cases) {
        TPsd psd;
        psd.Mode = c.Mode;
        psd.Channels = c.Channels;
        if (c.Mode == 2)
            psd.ColourModeData.assign(768, 9);
        const int alphaChannel = c.Mode == 1 ? 1 : c.Mode == 3 ? 3 : 4;
        psd.Sample = [alphaChannel](int ch, int x, int y) {
            return std::uint16_t(ch == alphaChannel ? 40 * x + y : ch > alphaChannel ? 7 : 100);
        };
        ASSERT_TRUE(Load(Make(psd))) << c.Mode << " " << c.Channels;
        ASSERT_EQ(Image->Alpha != nullptr, c.Alpha) << c.Mode << " " << c.Channels;
        if (c.Alpha) {
            // Bottom row first, like the surface.
            EXPECT_EQ(Image->Alpha[0], 2);
            EXPECT_EQ(Image->Alpha[3], 120 + 2);
            EXPECT_EQ(Image->Alpha[2 * 4 + 1], 40);
        }
    }
}

TEST_F(Psd, ResourcesGiveTheResolutionAndTheMetadataBlocks)
{
    TPsd psd;
    psd.Resources = {
        {1005, Resolution(300, 150)},    {1039, TBytes(3145, 0x11)},         {1028, TBytes(5, 0x22)},
        {1058, TBytes{'M', 'M', 0, 42}}, {1060, TBytes{'<', 'x', '/', '>'}}, {1039, TBytes(8, 0x33)}};
    const std::string path = Make(psd);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->DpiX, 300);
    EXPECT_EQ(Image->DpiY, 150);
    // A block is as long as its data padded to even; the first of a kind wins.
    ASSERT_NE(Image->IccProfile, nullptr);
    EXPECT_EQ(Image->IccProfileSize, 3146u);
    EXPECT_EQ(Image->IccProfile[0], 0x11);
    EXPECT_EQ(Image->Iptc, nullptr);   // no keep flag set
    EXPECT_EQ(Image->Exif, nullptr);
    EXPECT_EQ(Image->Xmp, nullptr);

    KeepEverything();
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->IptcSize, 6u);
    EXPECT_EQ(Block(Image->Exif, Image->ExifSize), std::string("MM\0*", 4));
    EXPECT_EQ(Block(Image->Xmp, Image->XmpSize), "<x/>");

    // No metadata at all, but the resolution still counts.
    Settings.NoMetadata = true;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->IccProfile, nullptr);
    EXPECT_EQ(Image->Iptc, nullptr);
    EXPECT_EQ(Image->DpiX, 300);
}

TEST_F(Psd, DamagedResourcesAreLeftOut)
{
    // A resolution block too short for its values is ignored.
    TPsd psd;
    psd.Resources = {{1005, TBytes{1, 44, 0}}, {1039, TBytes(4, 1)}};
    ASSERT_TRUE(Load(Make(psd)));
    EXPECT_EQ(Image->DpiX, 72);
    EXPECT_EQ(Image->IccProfileSize, 4u);

    // A block claiming more than the section holds ends the walk; the picture still loads.
    TBytes bytes = PictureFixture::Psd(psd);
    const std::size_t sizeAt = 26 + 4 + 4 + 4 + 2 + 2;   // the first block's data size
    bytes[sizeAt] = 0x7F;
    ASSERT_TRUE(Load(Save("r.psd", bytes)));
    EXPECT_EQ(Image->IccProfile, nullptr);
    EXPECT_EQ(Image->Width, 4);

    // A section longer than the file is no section.
    bytes = PictureFixture::Psd(psd);
    bytes[26 + 4] = 0x7F;
    EXPECT_FALSE(Load(Save("r.psd", bytes)));
}

TEST_F(Psd, UnsupportedHeadersAreRefusedOrOnlyReadForInformation)
{
    const auto with = [](auto change) {
        TPsd psd;
        change(psd);
        return PictureFixture::Psd(psd);
    };
    const std::pair<const char*, TBytes> cases[] = {
        {"Lab", with([](TPsd& p) { p.Mode = 9; })},
        {"bitmap", with([](TPsd& p) { p.Mode = 0; })},
        {"depth 1", with([](TPsd& p) { p.Depth = 1; })},
        {"depth 32", with([](TPsd& p) { p.Depth = 32; })},
        {"no channels", with([](TPsd& p) { p.Channels = 0; })},
        {"25 channels", with([](TPsd& p) { p.Channels = 25; })},
        {"RGB in two", with([](TPsd& p) { p.Channels = 2; })},
        {"CMYK in three", with([](TPsd& p) { p.Mode = 4; })},
        {"30001 wide", with([](TPsd& p) {
             p.Width = 30001;
             p.Height = 1;
             p.Sample = [](int, int, int) { return std::uint16_t(0); };
         })},
        {"no signature", TBytes{'8', 'B', 'P', 'X', 0, 1}},
    };
    for (const auto& [what, bytes] : cases) {
        const std::string path = Save("bad.psd", bytes);
        EXPECT_FALSE(Load(path)) << what;
        EXPECT_EQ(Image->Width, 1) << what;
        // For information the reader answers true and leaves the surface alone.
        EXPECT_TRUE(Load(path, 0, 0, true)) << what;
        EXPECT_EQ(Image->Width, 1) << what;
    }
    TBytes zip = with([](TPsd&) {});
    zip[zip.size() - 4 * 3 * 3 - 1] = 2;   // compression code 2
    EXPECT_FALSE(Load(Save("zip.psd", zip)));

    // A good file for information only: metadata, but no pixels.
    TPsd good;
    good.Resources = {{1039, TBytes(6, 1)}};
    ASSERT_TRUE(Load(Make(good), 0, 0, true));
    EXPECT_EQ(Image->Width, 1);
    EXPECT_EQ(Image->IccProfileSize, 6u);
}

TEST_F(Psd, LargePicturesShrinkWhileReading)
{
    for (const int compression : {0, 1}) {
        TPsd psd;
        psd.Width = 40;
        psd.Height = 20;
        psd.Compression = compression;
        psd.Sample = [](int c, int x, int y) { return std::uint16_t(c == 0 ? x : c == 1 ? y : 9); };
        ASSERT_TRUE(Load(Make(psd), 10, 8)) << compression;
        ASSERT_EQ(Image->Width, 10);
        ASSERT_EQ(Image->Height, 5);
        EXPECT_EQ(Image->SourceWidth, 40);
        EXPECT_EQ(Image->SourceHeight, 20);
        // Every fourth column and row of the file.
        EXPECT_EQ(Get(*Image, 3, 2), RGB(12, 8, 9)) << compression;
        EXPECT_EQ(Get(*Image, 9, 4), RGB(36, 16, 9)) << compression;
    }
}

TEST_F(Psd, PackedRowsCutShortShowBlackAndRawOnesMustAllBeThere)
{
    for (const int compression : {0, 1}) {
        TPsd psd;
        psd.Width = 8;
        psd.Height = 4;
        psd.Compression = compression;
        // Samples that do not repeat pack as literals, 9 bytes a row, so that the file holds more
        // than the least the picture could be packed into.
        psd.Sample = [](int, int x, int) { return std::uint16_t(x % 2 ? 200 : 201); };
        TBytes bytes = PictureFixture::Psd(psd);
        // Cut inside the green channel.
        bytes.resize(bytes.size() - (compression ? 4 * 9 + 5 : 8 * 4 + 8 * 2));
        if (compression == 0) {
            EXPECT_FALSE(Load(Save("cut.psd", bytes)));
            EXPECT_EQ(Image->Width, 1);
            continue;
        }
        ASSERT_TRUE(Load(Save("cut.psd", bytes)));
        EXPECT_EQ(Get(*Image, 1, 0), RGB(200, 200, 0));
        EXPECT_EQ(Get(*Image, 1, 3), RGB(200, 0, 0));
    }
    // A few bytes claiming the largest picture: its row lengths are not in the file.
    TBytes bytes = PictureFixture::Psd(TPsd{});
    for (const std::size_t at : {std::size_t{14}, std::size_t{18}}) {
        bytes[at + 2] = 18000 >> 8;
        bytes[at + 3] = 18000 & 255;
    }
    for (const std::uint8_t compression : {0, 1}) {
        bytes[26 + 12 + 1] = compression;
        EXPECT_FALSE(Load(Save("big.psd", bytes))) << int(compression);
        EXPECT_EQ(Image->Width, 1);
    }
    // 4000 x 4000 with the row lengths there and a few bytes of each row: a packed row of 4000
    // samples takes at least two bytes for each run of 128.
    for (const std::size_t at : {std::size_t{14}, std::size_t{18}}) {
        bytes[at + 2] = 4000 >> 8;
        bytes[at + 3] = 4000 & 255;
    }
    bytes.resize(26 + 12 + 2);
    bytes.resize(bytes.size() + 3 * 4000 * 2, 0);
    bytes.resize(bytes.size() + 3 * 4000 * 20, 0x81);
    EXPECT_FALSE(Load(Save("table.psd", bytes)));
    EXPECT_TRUE(Untouched());
}

TEST(PackBits, HeaderBytesRepeatCopyOrSkip)
{
    struct Case {
        TBytes Input;
        std::size_t Length;
        bool Ok;
        TBytes Output;
        long Consumed;
    } cases[] = {
        {{255, 7}, 2, true, {7, 7}, 2},                     // 257 - 255 = two repeats
        {{0, 9}, 1, true, {9}, 2},                          // one literal
        {{128, 128, 1, 4, 5}, 2, true, {4, 5}, 5},          // 128 is skipped
        {{254, 3, 1, 8, 9}, 5, true, {3, 3, 3, 8, 9}, 5},   // a run and two literals
        {{253, 1}, 4, true, {1, 1, 1, 1}, 2},
        {{255, 7}, 1, false, {0}, 2},             // the run passes the row's end
        {{2, 1, 2, 3}, 2, false, {0, 0}, 1},      // so does the literal
        {{3, 1, 2}, 4, false, {1, 2, 0, 0}, 3},   // the file ends first
    };
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(c.Input.data(), 1, c.Input.size(), file);
        std::rewind(file);
        TBytes out(c.Length, 0);
        EXPECT_EQ(GrlImgUt::TImgSettings::ReadPackBitsRow(file, out.data(), c.Length), c.Ok)
            << int(c.Input[0]);
        if (c.Ok) {
            EXPECT_EQ(out, c.Output) << int(c.Input[0]);
        }
        EXPECT_EQ(std::ftell(file), c.Consumed) << int(c.Input[0]);
        std::fclose(file);
    }
    // 129 repeats 128 times and 127 copies 128 bytes.
    TBytes input = {129, 5, 127};
    for (int i = 0; i < 128; ++i)
        input.push_back(static_cast<std::uint8_t>(i));
    std::FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    std::rewind(file);
    TBytes out(256, 0);
    EXPECT_TRUE(GrlImgUt::TImgSettings::ReadPackBitsRow(file, out.data(), out.size()));
    EXPECT_EQ(out[127], 5);
    EXPECT_EQ(out[128], 0);
    EXPECT_EQ(out[255], 127);
    std::fclose(file);
}
