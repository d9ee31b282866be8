// The JPEG 2000 reader, on files that OpenJPEG's encoder writes here.
#include "support/AllocationMeter.h"
#include "support/ChildrenTime.h"
#include "support/Jpeg2000Fixture.h"
#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"

#include <algorithm>
#include <map>
#include <tuple>

using Jpeg2000Fixture::TComponent;
using Jpeg2000Fixture::TPicture;
using namespace PixelProbe;

namespace {

class Jp2 : public ReaderFixture {
protected:
    std::string Make(const std::string& name, const TPicture& picture)
    {
        const std::string path = PathOf(name);
        EXPECT_TRUE(Jpeg2000Fixture::Write(path, picture)) << name;
        return path;
    }
};

// A file of the folder kept beside these tests: found by fuzzing and by hand, or flat pages.
std::string Kept(const std::string& name) { return std::string(TOVAK_JPEG2000_FILES) + "/" + name; }

// The most work that a file of a few kilobytes may ask of the library, in samples, and what it
// allocates for them: 4 bytes a sample.
constexpr std::size_t FreeWork = std::size_t{1} << 27;
constexpr std::size_t FreeWorkBytes = 4 * FreeWork;

// Red, green and blue from the position, so that every pixel can be told apart.
int CodedSample(int c, int x, int y)
{
    const COLORREF colour = Coded(x, y);
    return c == 0 ? GetRValue(colour) : c == 1 ? GetGValue(colour) : GetBValue(colour);
}

// The start of a tile-part: its marker, the segment's length (10) and the tile's number (0).
const std::vector<std::uint8_t> SotMarker = {0xFF, 0x90, 0x00, 0x0A, 0x00, 0x00};

TPicture CodedPicture(int width, int height)
{
    TPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Sample = CodedSample;
    return picture;
}

// A camera's picture of 4000 x 3000 in four flat quarters, which every resolution shows alike away
// from their edges: lossless, as one tile or in tiles of 512. Written once for all tests.
constexpr int CameraWidth = 4000;
constexpr int CameraHeight = 3000;
const COLORREF Quarters[2][2] = {{RGB(200, 30, 60), RGB(20, 180, 90)}, {RGB(40, 70, 220), RGB(250, 240, 10)}};

const std::string& CameraPicture(int tile)
{
    static std::map<int, std::string> paths;
    std::string& path = paths[tile];
    if (path.empty()) {
        TPicture picture;
        picture.Width = CameraWidth;
        picture.Height = CameraHeight;
        picture.Tile = tile;
        picture.Row = [](int c, int y, std::int32_t* row, int width) {
            for (int half = 0; half < 2; ++half) {
                const COLORREF colour = Quarters[y >= CameraHeight / 2][half];
                std::fill(row + half * width / 2, row + (half + 1) * width / 2,
                          c == 0 ? GetRValue(colour) : c == 1 ? GetGValue(colour) : GetBValue(colour));
            }
        };
        path = TestSupport::NewTempDir().toStdString() + "/camera" + std::to_string(tile) + ".jp2";
        EXPECT_TRUE(Jpeg2000Fixture::Write(path, picture));
    }
    return path;
}

}

TEST_F(Jp2, FilesAndCodeStreamsGoByTheirContent)
{
    TPicture file = CodedPicture(40, 24);
    TPicture stream = file;
    stream.CodeStream = true;
    struct Case {
        const char* Name;
        bool Stream;
        bool Loads;
    } cases[] = {
        {"a.jp2", false, true}, {"b.j2k", false, true}, {"c.jpc", false, true},
        {"d.ppm", false, true}, {"e.ras", false, true}, {"f.jpc", true, true},
        {"g.ppm", true, true},  {"h.j2k", true, true},    {"i.jp2", true, true},
    };
    for (const Case& c : cases) {
        const bool loaded = Load(Make(c.Name, c.Stream ? stream : file));
        EXPECT_EQ(loaded, c.Loads) << c.Name;
        if (!c.Loads) {
            EXPECT_TRUE(Untouched()) << c.Name;
            continue;
        }
        ASSERT_EQ(Image->Width, 40) << c.Name;
        ASSERT_EQ(Image->Height, 24) << c.Name;
        EXPECT_EQ(Image->DpiX, 72);
        for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {17, 11}, {39, 23}})
            EXPECT_EQ(Get(*Image, x, y), Coded(x, y)) << c.Name << " at " << x << "," << y;
    }
}

TEST_F(Jp2, ComponentsAndPrecisions)
{
    struct Case {
        const char* Name;
        std::vector<TComponent> Components;
        std::vector<int> Samples;   // one per component, every pixel alike
        COLORREF Colour;
    } cases[] = {
        {"grey", {{}}, {90}, RGB(90, 90, 90)},
        {"grey and alpha", {{}, {}}, {90, 255}, RGB(90, 90, 90)},
        {"colour and alpha", {{}, {}, {}, {}}, {10, 20, 30, 0}, RGB(10, 20, 30)},
        {"12 bits", {{12}, {12}, {12}}, {4095, 2048, 0}, RGB(255, 128, 0)},
        {"16 bits", {{16}, {16}, {16}}, {65535, 257, 32768}, RGB(255, 1, 128)},
        {"4 bits", {{4}}, {5}, RGB(85, 85, 85)},
        {"1 bit", {{1}}, {1}, RGB(255, 255, 255)},
        {"signed 8 bits", {{8, true}, {8, true}, {8, true}}, {-128, 0, 127}, RGB(0, 128, 255)},
        // A component of another size than the first gives nothing.
        {"half-width blue", {{}, {}, {8, false, 2, 1}}, {200, 100, 50}, RGB(200, 100, 0)},
    };
    for (const Case& c : cases) {
        TPicture picture;
        picture.Width = 8;
        picture.Height = 8;
        picture.Components = c.Components;
        picture.Sample = [&](int component, int, int) {
            return c.Samples[static_cast<std::size_t>(component)];
        };
        ASSERT_TRUE(Load(Make("c.jp2", picture))) << c.Name;
        ASSERT_EQ(Image->Width, 8) << c.Name;
        EXPECT_EQ(Get(*Image, 3, 4), c.Colour) << c.Name;
    }
}

TEST_F(Jp2, BigPicturesShrinkByTheRule)
{
    // One resolution: the rule takes the nearest samples of the full picture.
    TPicture picture = CodedPicture(300, 150);
    picture.Resolutions = 1;
    ASSERT_TRUE(Load(Make("big.jp2", picture), 60, 60));
    ASSERT_EQ(Image->Width, 60);
    ASSERT_EQ(Image->Height, 30);
    EXPECT_EQ(Image->SourceWidth, 300);
    EXPECT_EQ(Image->SourceHeight, 150);
    for (const auto& [x, y] : {std::pair{0, 0}, {7, 9}, {59, 29}})
        EXPECT_EQ(Get(*Image, x, y), Coded(5 * x, 5 * y)) << x << "," << y;
}

TEST_F(Jp2, CameraSizedPicturesRead)
{
    // Whole, and shrunk, which decodes at a lower resolution (to a tenth of the sides: from an
    // eighth) and still ends at the rule's size.
    struct Case {
        int Tile;
        int MaxWidth, MaxHeight;
        int Width, Height;
    } cases[] = {
        {0, 0, 0, 4000, 3000},       {512, 0, 0, 4000, 3000},     {0, 400, 300, 400, 300},
        {512, 400, 300, 400, 300},   {0, 1000, 700, 933, 700},    {512, 1000, 700, 933, 700},
    };
    for (const Case& c : cases) {
        const std::string& path = CameraPicture(c.Tile);
        std::size_t largest = 0;
        {
            const TAllocationMeter meter;
            ASSERT_TRUE(Load(path, c.MaxWidth, c.MaxHeight)) << c.Tile << " " << c.MaxWidth;
            largest = meter.Largest();
        }
        ASSERT_EQ(Image->Width, c.Width) << c.Tile << " " << c.MaxWidth;
        ASSERT_EQ(Image->Height, c.Height) << c.Tile << " " << c.MaxWidth;
        EXPECT_EQ(Image->SourceWidth, CameraWidth);
        EXPECT_EQ(Image->SourceHeight, CameraHeight);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(Get(*Image, c.Width / 4 + column * c.Width / 2, c.Height / 4 + row * c.Height / 2),
                          Quarters[row][column])
                    << c.Tile << " " << c.MaxWidth << " quarter " << row << "," << column;
        // A plane of the full resolution takes 48 MB; one at a tenth of the sides, 2 MB at most
        // (the surface takes 0.4 MB).
        if (TAllocationMeter::Available() && c.Width < CameraWidth) {
            EXPECT_LT(largest, 4u << 20) << c.Tile << " " << c.MaxWidth;
        }
    }
}

TEST_F(Jp2, ATileOfFewerLevelsLimitsTheResolutionLeftOut)
{
    // The first tile's header gives its own coding style, of one wavelet level where the main
    // header gives five: the library decodes no tile at a lower resolution than it has, so the
    // picture is decoded one level down and still ends at the rule's size.
    TPicture picture = CodedPicture(256, 256);
    picture.Tile = 128;
    picture.CodeStream = true;
    std::vector<std::uint8_t> stream = ReadBytes(Make("levels.jpc", picture));
    const std::vector<std::uint8_t> codMarker = {0xFF, 0x52};
    const auto cod = std::search(stream.begin(), stream.end(), codMarker.begin(), codMarker.end());
    const auto sot = std::search(stream.begin(), stream.end(), SotMarker.begin(), SotMarker.end());
    ASSERT_TRUE(cod != stream.end() && sot != stream.end());
    std::vector<std::uint8_t> style(cod, cod + 2 + (cod[2] << 8 | cod[3]));
    ASSERT_EQ(style[9], 5);
    style[9] = 1;
    // The tile-part grows by the marker segment.
    const std::uint32_t length = static_cast<std::uint32_t>(sot[6] << 24 | sot[7] << 16 | sot[8] << 8 | sot[9])
        + static_cast<std::uint32_t>(style.size());
    for (int i = 0; i < 4; ++i)
        sot[6 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    stream.insert(sot + 12, style.begin(), style.end());
    ASSERT_TRUE(Load(WriteFile("levels.jpc", stream), 40, 40));
    EXPECT_EQ(Image->Width, 40);
    EXPECT_EQ(Image->Height, 40);
}

TEST_F(Jp2, DamagedFiles)
{
    TPicture lossy = CodedPicture(64, 64);
    lossy.Lossless = false;
    const std::vector<std::uint8_t> jp2 = ReadBytes(Make("lossy.jp2", lossy));
    lossy.CodeStream = true;
    const std::vector<std::uint8_t> stream = ReadBytes(Make("lossy.jpc", lossy));
    ASSERT_GT(stream.size(), 200u);

    // Not JPEG 2000 past the signature, or nothing past it: false, and nothing made.
    std::vector<std::uint8_t> junk(jp2.begin(), jp2.begin() + 12);
    junk.resize(300, 0x5A);
    for (const auto& bytes : {junk, std::vector<std::uint8_t>(jp2.begin(), jp2.begin() + 12),
                              std::vector<std::uint8_t>(stream.begin(), stream.begin() + 30)}) {
        EXPECT_FALSE(Load(WriteFile("bad.jp2", bytes)));
        EXPECT_TRUE(Untouched());
        EXPECT_FALSE(Load(WriteFile("bad.jpc", bytes)));
    }
    // A stream cut short shows what it holds.
    std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + static_cast<long>(stream.size() * 2 / 3));
    EXPECT_TRUE(Load(WriteFile("cut.jpc", cut)));
    EXPECT_EQ(Image->Width, 64);
    EXPECT_TRUE(Load(WriteFile("cut.jpc", cut), 32, 32));
    EXPECT_EQ(Image->Width, 32);
    // A tile-part that claims 4 GB, in a file of a few hundred bytes, decodes what is there.
    std::vector<std::uint8_t> claims = stream;
    const auto sot = std::search(claims.begin(), claims.end(), SotMarker.begin(), SotMarker.end());
    ASSERT_NE(sot, claims.end());
    std::fill_n(sot + 6, 4, 0xFF);
    EXPECT_TRUE(Load(WriteFile("claims.jpc", claims)));
    EXPECT_EQ(Image->Width, 64);
    // Damage inside the coded data must not crash, whatever the answer.
    for (std::size_t at = 150; at + 8 < stream.size(); at += 97) {
        std::vector<std::uint8_t> damaged = stream;
        for (std::size_t i = 0; i < 8; ++i)
            damaged[at + i] ^= 0xA5;
        Load(WriteFile("damaged.jpc", damaged));
    }
}

TEST_F(Jp2, AFewBytesCannotClaimGigabytes)
{
    TPicture picture;
    picture.CodeStream = true;
    picture.Components = {{}};
    const std::vector<std::uint8_t> stream = ReadBytes(Make("small.jpc", picture));
    // The size fields of the frame header (after SOC, SIZ, its length and capabilities), and the
    // tile's: one tile of 30000 x 30000 grey samples takes gigabytes to decode.
    std::vector<std::uint8_t> huge = stream;
    for (const std::size_t at : {8u, 12u, 24u, 28u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 30000 >> 8;
        huge[at + 3] = 30000 & 255;
    }
    EXPECT_FALSE(Load(WriteFile("huge.jpc", huge)));
    EXPECT_TRUE(Untouched());
    EXPECT_FALSE(Load(WriteFile("huge.jpc", huge), 100, 100));
    // Within every other limit, one tile of 12000 x 12000, or eight tiles of 1 x 7.6 million whose
    // code-blocks the library keeps by millions: more work than a few hundred bytes may ask.
    for (const auto& [width, height, tileWidth] : {std::tuple{12000u, 12000u, 12000u}, {8u, 7667720u, 1u}}) {
        std::vector<std::uint8_t> large = stream;
        for (const auto& [at, value] : {std::pair{8u, width}, {12u, height}, {24u, tileWidth}, {28u, height}})
            for (int i = 0; i < 4; ++i)
                large[at + static_cast<unsigned>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        EXPECT_FALSE(Load(WriteFile("large.jpc", large))) << width;
        EXPECT_TRUE(Untouched());
    }

    // A small picture cut into 40000 tiles of one sample: the library would prepare each.
    std::vector<std::uint8_t> tiles = stream;
    for (const auto& [at, value] : {std::pair{8u, 200u}, {12u, 200u}, {24u, 1u}, {28u, 1u}}) {
        tiles[at] = 0;
        tiles[at + 1] = 0;
        tiles[at + 2] = static_cast<std::uint8_t>(value >> 8);
        tiles[at + 3] = static_cast<std::uint8_t>(value & 255);
    }
    EXPECT_FALSE(Load(WriteFile("tiles.jpc", tiles)));
    EXPECT_TRUE(Untouched());
    // The largest grid the header can name, in tiles of one sample.
    for (const std::size_t at : {8u, 12u})
        std::fill_n(tiles.begin() + static_cast<long>(at), 4, 0xFF);
    EXPECT_FALSE(Load(WriteFile("tiles.jpc", tiles), 100, 100));
}

TEST_F(Jp2, PicturesOfManyTilesDecodeABandOfTilesAtATime)
{
    // Tiles large enough that each is a band of its own, and small ones that go by rows of
    // them: the same picture as one tile gives.
    for (const auto& [width, height, tile] : {std::tuple{600, 600, 512}, {640, 640, 64}}) {
        TPicture picture = CodedPicture(width, height);
        picture.Tile = tile;
        ASSERT_TRUE(Load(Make("tiled.jp2", picture))) << tile;
        ASSERT_EQ(Image->Width, width);
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 13)
                ASSERT_EQ(Get(*Image, x, y), Coded(x, y)) << tile << " at " << x << "," << y;
        ASSERT_EQ(Get(*Image, width - 1, height - 1), Coded(width - 1, height - 1));
    }
}

TEST_F(Jp2, TilesTheFileDoesNotHoldStayBlack)
{
    // The code stream ends after the first row of tiles: the rows of the others are not made up.
    TPicture picture = CodedPicture(300, 300);
    picture.Tile = 100;
    picture.CodeStream = true;
    std::vector<std::uint8_t> stream = ReadBytes(Make("tiled.jpc", picture));
    std::size_t parts = 0, at = 0;
    for (auto sot = stream.begin();
         (sot = std::search(sot, stream.end(), SotMarker.begin(), SotMarker.begin() + 4)) != stream.end();
         ++sot)
        if (++parts == 4) {
            at = static_cast<std::size_t>(sot - stream.begin());
            break;
        }
    ASSERT_GT(at, 0u);
    stream.resize(at);
    stream.insert(stream.end(), {0xFF, 0xD9});
    ASSERT_TRUE(Load(WriteFile("first.jpc", stream)));
    ASSERT_EQ(Image->Height, 300);
    EXPECT_EQ(Get(*Image, 250, 50), Coded(250, 50));
    EXPECT_EQ(Get(*Image, 50, 150), RGB(0, 0, 0));
    EXPECT_EQ(Get(*Image, 250, 299), RGB(0, 0, 0));
}

TEST_F(Jp2, TilesTheFileHasNoBytesForAreRefusedBeforeTheLibrarySeesThem)
{
    // About a hundred bytes that cut a small picture into thousands of tiles of one sample, with
    // one tile-part: the library would prepare every tile, 169 MB for 16384 of them. As a bare code
    // stream under either name and in a JP2 file, whole or shrunk.
    for (const auto& [width, height, size] : {std::tuple{128, 128, 117u}, {76, 57, 102u}}) {
        const std::vector<std::uint8_t> stream = Jpeg2000Fixture::TileGrid(width, height, 1, size);
        ASSERT_EQ(stream.size(), size);
        const std::string files[] = {WriteFile("tiles.jpc", stream), WriteFile("tiles.j2k", stream),
                                     WriteFile("tiles.jp2", Jpeg2000Fixture::InJp2File(stream, width, height))};
        for (const std::string& path : files)
            for (const int limit : {0, 16}) {
                const TAllocationMeter meter;
                EXPECT_FALSE(Load(path, limit, limit)) << path << " " << width;
                EXPECT_TRUE(Untouched()) << path;
                if (TAllocationMeter::Available()) {
                    EXPECT_LT(meter.Total(), 1u << 20) << path << " " << width;
                }
            }
    }
    // A file that does hold a tile-part for each of its tiles, or bytes enough for them, reads:
    // the tiles it has no part of stay black.
    for (const auto& [parts, colour] : {std::pair{64, RGB(128, 128, 128)}, {60, RGB(0, 0, 0)}}) {
        ASSERT_TRUE(Load(WriteFile("grid.jpc", Jpeg2000Fixture::TileGrid(8, 8, parts)))) << parts;
        ASSERT_EQ(Image->Width, 8);
        EXPECT_EQ(Get(*Image, 0, 0), RGB(128, 128, 128)) << parts;
        EXPECT_EQ(Get(*Image, 7, 7), colour) << parts;
    }
}

TEST_F(Jp2, NoPacketLengthIsTrustedPastItsTilePart)
{
    // A shrunk picture is decoded without its finest levels, whose packets the library skips by
    // their lengths: a length that runs past the tile-part must not take it past its buffer. As
    // found, with a tile-part that runs past the end of the file, at full size and shrunk.
    const std::vector<std::uint8_t> found = ReadBytes(Kept("segv_1398B.jpc"));
    for (const int limit : {0, 48}) {
        EXPECT_FALSE(Load(Kept("segv_1398B.jpc"), limit, limit)) << limit;
        EXPECT_TRUE(Untouched());
    }
    // Its first three tiles, whole: the code stream ends after the third tile-part. Its packets
    // claim more than their tile-part holds, at every size.
    constexpr std::size_t Box = 77, ThirdEnds = 653;
    ASSERT_GT(found.size(), ThirdEnds);
    std::vector<std::uint8_t> whole(found.begin(), found.begin() + ThirdEnds);
    whole.insert(whole.end(), {0xFF, 0xD9});
    const std::uint32_t length = static_cast<std::uint32_t>(whole.size() - Box);
    for (int i = 0; i < 4; ++i)
        whole[Box + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    for (const int limit : {0, 48}) {
        EXPECT_FALSE(Load(WriteFile("whole.jp2", whole), limit, limit)) << limit;
        EXPECT_TRUE(Untouched());
    }
}

TEST_F(Jp2, AFileAsksNoMoreWorkThanItsBytesAllow)
{
    // The work is every component's samples at the resolution decoded, those the picture drops
    // and a palette's columns too, and the library's code-blocks. A few kilobytes may ask for the
    // work of a flat picture of 2^27 samples, and no more.
    struct Case {
        const char* Name;
        bool Reads;
        bool ReadsShrunk;   // to 48 x 48
    } cases[] = {
        // 7 x 1048576 samples of one colour in one tile and 189 bytes: 10 million samples' work.
        {"f1_189B.jpc", true, true},
        // One flat tile of 16384 x 16384: 268 million samples, at every resolution (none other).
        {"c6_flat1tile.jpc", false, false},
        // A component sampled every 255 points beside a full one of 268 million samples.
        {"q2c_T256.jpc", false, false},
        // 1000 x 1000 through a palette of 255 columns: 256 million samples, of one resolution.
        {"p1_pal255_1tile.jp2", false, false},
        // 2000 x 2000 in four tiles through a palette of 255 columns: a billion samples, and a
        // million at a 32nd of the sides.
        {"pal255_4tiles.jp2", false, true},
    };
    for (const Case& c : cases)
        for (const int limit : {0, 48}) {
            const bool reads = limit ? c.ReadsShrunk : c.Reads;
            ASSERT_LT(ReadBytes(Kept(c.Name)).size(), 5000u) << c.Name;
            const TAllocationMeter meter;
            EXPECT_EQ(Load(Kept(c.Name), limit, limit), reads) << c.Name << " " << limit;
            if (!reads) {
                EXPECT_TRUE(Untouched()) << c.Name;
            }
            if (TAllocationMeter::Available()) {
                EXPECT_LT(meter.Total(), reads ? FreeWorkBytes : 1u << 20) << c.Name << " " << limit;
            }
        }

    // By hand: a second component of 8.5 billion samples beside one sampled every 255 points, in
    // 2025 tiles that the file holds (135 KB).
    const std::vector<std::uint8_t> second =
        Jpeg2000Fixture::EmptyTiles(92160, 92160, 2048, {{255, 255}, {1, 1}}, 5, 82000);
    ASSERT_GT(second.size(), 130000u);
    {
        const TAllocationMeter meter;
        EXPECT_FALSE(Load(WriteFile("second.jpc", second)));
        EXPECT_TRUE(Untouched());
        if (TAllocationMeter::Available()) {
            EXPECT_LT(meter.Total(), 1u << 20);
        }
    }
    // 16384 components declared for the data of three: of 128 x 128 samples, 268 million samples'
    // work; of 64 x 64, within the work allowed, but the library finds no data for the fourth.
    for (const int side : {128, 64}) {
        TPicture picture = CodedPicture(side, side);
        picture.CodeStream = true;
        const std::vector<std::uint8_t> declared =
            Jpeg2000Fixture::DeclareComponents(ReadBytes(Make("three.jpc", picture)), 16384);
        const TAllocationMeter meter;
        EXPECT_FALSE(Load(WriteFile("declared.jpc", declared))) << side;
        EXPECT_TRUE(Untouched());
        if (TAllocationMeter::Available()) {
            EXPECT_LT(meter.Total(), side == 128 ? 1u << 20 : FreeWorkBytes) << side;
        }
    }
}

TEST_F(Jp2, FlatPagesRead)
{
    // A picture of one colour codes in a few hundred bytes whatever its size: a white page of
    // 6000 x 4000 and a blank A4 page at 600 dpi, in colour and grey, read whole and shrunk. Their
    // work is their samples, within what any file may ask.
    struct Case {
        const char* Name;
        int Width, Height;
        bool Whole;
    } cases[] = {
        {"white6000x4000.jp2", 6000, 4000, true},
        {"a4-600dpi-colour.jp2", 4961, 7016, true},
        {"a4-600dpi-grey.jp2", 4961, 7016, false},
    };
    for (const Case& c : cases)
        for (const int limit : {0, 300}) {
            if (limit == 0 && !c.Whole)
                continue;
            ASSERT_LT(ReadBytes(Kept(c.Name)).size(), 400u) << c.Name;
            const std::size_t surface = std::size_t{3} * static_cast<std::size_t>(c.Width * c.Height);
            const TAllocationMeter meter;
            ASSERT_TRUE(Load(Kept(c.Name), limit, limit)) << c.Name << " " << limit;
            EXPECT_EQ(Image->SourceWidth, c.Width) << c.Name;
            EXPECT_EQ(Image->SourceHeight, c.Height) << c.Name;
            EXPECT_EQ(Get(*Image, Image->Width / 2, Image->Height - 1), RGB(255, 255, 255)) << c.Name;
            if (TAllocationMeter::Available()) {
                EXPECT_LT(meter.Total(), FreeWorkBytes + surface) << c.Name << " " << limit;
            }
        }
}

TEST_F(Jp2, WhateverTheLibraryDoesAFewKilobytesCostLittle)
{
    // Valid files on which the library spends seconds to minutes and gigabytes where it runs: most
    // are refused by the count before it sees them, the one whose cost only its data shows (coding
    // passes) is ended by the helper's limit of processor time, and a flat picture too large for
    // its few bytes by the helper's address space. Whole and shrunk.
    struct Case {
        const char* Name;
        bool Counted;   // refused before the library starts
        bool ReadsShrunk;
    } cases[] = {
        // 100 layers of a byte, each walking 900,000 code-blocks of 4 x 4.
        {"g5_L100_181B.j2k", true, false},
        // 1000 layers of empty packets in precincts of one sample.
        {"g2_emptypk_L1000_1B.j2k", true, false},
        // 65535 layers in one byte.
        {"m10_layers65535_1byte.j2k", true, false},
        // 31 progression order changes over 80 components.
        {"g3_poc31_rpcl_c80.j2k", true, false},
        // 88 coding passes over each of 6400 code-blocks of 64 x 64, in 4 bytes each.
        {"g1_passes88_len4_48KB.j2k", false, false},
        // One flat tile of 11400 x 11400 in 97 bytes: within the work allowed, not the memory.
        {"k2_flat11400_1tile.j2k", false, true},
    };
    for (const Case& c : cases)
        for (const int limit : {0, 48}) {
            const double before = TestSupport::ChildrenSeconds();
            const bool reads = Load(Kept(c.Name), limit, limit);
            EXPECT_EQ(reads, limit ? c.ReadsShrunk : false) << c.Name << " " << limit;
            if (!reads) {
                EXPECT_TRUE(Untouched()) << c.Name << " " << limit;
            }
            // The helper's processor time: a count is this program's own quick work; the library
            // ends within the most any file of under 64 KB gets (12 s and a share of its bytes).
            EXPECT_LT(TestSupport::ChildrenSeconds() - before, c.Counted ? 1.0 : 14.0) << c.Name << " " << limit;
        }
}
