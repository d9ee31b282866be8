/*
 * Tests the helpers that readers share, and one rule every reader keeps. ShrinkToLimits decides
 * whether a source fits a surface and what size it is read at. TStepWalk then picks which source
 * row or column lands on each output index, and TakeBlock stores a metadata block only once per
 * kind. The last test writes one file of each kind and checks that a reader given an already
 * stopped token through Settings.StopReading fails on a file it loaded just before.
 */
#include "imgutil/formats/ReaderKit.h"

#include "support/Jpeg2000Fixture.h"
#include "support/JpegFixture.h"
#include "support/PictureFixture.h"
#include "support/ReaderFixture.h"
#include "support/SunRasterFixture.h"
#include "support/TgaFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

using namespace GrlImgUt;

TEST(ReaderKit, PicturesShrinkOnlyWhenBothSidesExceedTheLimits)
{
    // One row per case: source size, limits (0 for none), expected output size and the two flags;
    // output sizes are checked only where the case fits.
    struct Case {
        std::int64_t W, H;
        int MaxW, MaxH;
        int OutW, OutH;
        bool Shrunk, Fits;
    } cases[] = {
        {1000, 500, 200, 200, 200, 100, true, true},     // the wider side sets the size
        {300, 1000, 160, 120, 36, 120, true, true},      // the taller side: 120 x 0.3 + 0.5
        {1000, 500, 200, 600, 1000, 500, false, true},   // only the width exceeds
        {1000, 500, 0, 200, 1000, 500, false, true},     // no limit
        {4, 4, 2, 2, 2, 2, true, true},
        {100000, 2, 1, 1, 1, 1, true, true},   // no side below 1
        {0, 5, 0, 0, 0, 0, false, false},
        {40000, 40000, 0, 0, 40000, 40000, false, false},   // beyond the surface's limit
        {40000, 40000, 400, 400, 0, 0, false, false},       // more pixels than a surface holds
        {17000, 21000, 400, 400, 324, 400, true, true},
        {std::int64_t{3} << 30, 10, 0, 0, 0, 0, false, false},
    };
    // Both sides must exceed their limits before anything shrinks, and then the side with the
    // smaller ratio wins. For 17000 x 21000 against 400 x 400 the height wins, so the width is 400
    // x 17000 / 21000 + 0.5 = 324.3, kept as 324. A 40000 square is refused even with limits, so
    // the fit is judged on the source. A zero side, or a width beyond the range of int, never
    // fits.
    for (const Case& c : cases) {
        const TShrink s = ShrinkToLimits(c.W, c.H, c.MaxW, c.MaxH);
        EXPECT_EQ(s.Fits, c.Fits) << c.W << "x" << c.H;
        EXPECT_EQ(s.Shrunk, c.Shrunk) << c.W << "x" << c.H;
        if (c.Fits) {
            EXPECT_EQ(s.Width, c.OutW) << c.W << "x" << c.H;
            EXPECT_EQ(s.Height, c.OutH) << c.W << "x" << c.H;
        }
    }
    // The step is source pixels per output pixel: 1000 / 200 = 5, and the height uses the same
    // ratio, so 500 / 100 = 5.
    const TShrink s = ShrinkToLimits(1000, 500, 200, 200);
    EXPECT_FLOAT_EQ(s.ColumnStep, 5.0f);
    EXPECT_FLOAT_EQ(s.RowStep, 5.0f);
}

TEST(ReaderKit, TheWalkTakesTheNearestSourceForEachOutput)
{
    // Feeds source indices 0 to sources - 1 to one walk and records, as (source, output), each one
    // that Next maps to an output.
    const auto walk = [](std::int64_t sources, float step, int outputs) {
        TStepWalk w(step, outputs);
        std::vector<std::pair<std::int64_t, int>> taken;
        for (std::int64_t i = 0; i < sources; ++i)
            if (const int out = w.Next(i); out >= 0)
                taken.emplace_back(i, out);
        return taken;
    };
    using Taken = std::vector<std::pair<std::int64_t, int>>;
    EXPECT_EQ(walk(4, 2.0f, 2), (Taken{{0, 0}, {2, 1}}));
    EXPECT_EQ(walk(3, 1.0f, 3), (Taken{{0, 0}, {1, 1}, {2, 2}}));
    // With step 2.5 the ideal sources are 0, 2.5, 5 and 7.5; picking 3 and 8 shows that halves
    // round up.
    EXPECT_EQ(walk(10, 2.5f, 4), (Taken{{0, 0}, {3, 1}, {5, 2}, {8, 3}}));
    // The output index stays at the last one however many sources follow.
    EXPECT_EQ(walk(6, 2.0f, 2), (Taken{{0, 0}, {2, 1}, {4, 1}}));
    // Two hundred outputs at step 5 take sources 0, 5, ... 995, one each; the next one due, 1000,
    // is never fed.
    const Taken fives = walk(1000, 5.0f, 200);
    ASSERT_EQ(fives.size(), 200u);
    EXPECT_EQ(fives[1], (std::pair<std::int64_t, int>{5, 1}));
    EXPECT_EQ(fives[199], (std::pair<std::int64_t, int>{995, 199}));
}

TEST(ReaderKit, TheFirstBlockOfAKindIsKept)
{
    const std::uint8_t first[] = {1, 2, 3}, second[] = {9};
    TBlock block;
    std::uint32_t size = 0;
    // The first call stores the three bytes and answers true; a later block of the same kind is
    // refused and leaves the first in place.
    EXPECT_TRUE(TakeBlock(block, size, first, 3));
    EXPECT_FALSE(TakeBlock(block, size, second, 1));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(block[2], 3);

    TBlock empty;
    std::uint32_t emptySize = 7;
    // A zero-length block still counts as taken: the block becomes non-null and the size is set to
    // 0, so present-but-empty differs from absent.
    EXPECT_TRUE(TakeBlock(empty, emptySize, nullptr, 0));
    EXPECT_TRUE(empty);
    EXPECT_EQ(emptySize, 0u);

    // More than a size field holds is refused before anything is allocated.
    TBlock huge;
    std::uint32_t hugeSize = 0;
    // 2^33 bytes cannot be described by a 32-bit size field, so the call answers false and the
    // block stays null.
    EXPECT_FALSE(TakeBlock(huge, hugeSize, nullptr, std::size_t{1} << 33));
    EXPECT_FALSE(huge);
}

namespace {

// The reader fixture, used unchanged.
class ReaderStop : public ReaderFixture {};

}

TEST_F(ReaderStop, EveryReaderGivesUpWhenAskedToStop)
{
    // Pictures of every kind, read whole and then with the stop already asked for: each reader
    // looks at it before its rows, so the read fails at once.
    constexpr int W = 40, H = 30;
    // The same 40 x 30 pattern feeds every RGB file; the cast wraps values past 255.
    const auto pattern = [](int x, int y, int c) {
        return static_cast<std::uint8_t>(x * 5 + y * 3 + c * 70);
    };
    std::vector<std::uint8_t> rgbRows;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                rgbRows.push_back(pattern(x, y, c));
    // Runs a writer that takes a path and returns success, flags a failure under the file's name,
    // and returns the path either way.
    const auto file = [&](const std::string& name, const std::function<bool(const std::string&)>& write) {
        const std::string path = PathOf(name);
        EXPECT_TRUE(write(path)) << name;
        return path;
    };
    // Writes a ready byte vector under the name and returns its path.
    const auto bytes = [&](const std::string& name, const std::vector<std::uint8_t>& content) {
        return WriteFile(name, content);
    };
    std::vector<std::string> paths;
    // BMP at 24 bits and at 8 bits.
    for (const int bits : {24, 8}) {
        PictureFixture::TBmp bmp;
        bmp.Width = W;
        bmp.Height = H;
        bmp.BitCount = bits;
        paths.push_back(bytes("b" + std::to_string(bits) + ".bmp", PictureFixture::Bmp(bmp)));
    }
    // PSD with raw (0) and run-length (1) channel data.
    for (const int compression : {0, 1}) {
        PictureFixture::TPsd psd;
        psd.Width = W;
        psd.Height = H;
        psd.Compression = compression;
        paths.push_back(bytes("p" + std::to_string(compression) + ".psd", PictureFixture::Psd(psd)));
    }
    for (const bool interlaced : {false, true}) {
        PictureFixture::TPng png;
        png.Width = W;
        png.Height = H;
        png.Interlaced = interlaced;
        paths.push_back(file(interlaced ? "i.png" : "p.png",
                             [&](const std::string& path) { return PictureFixture::WritePng(path, png); }));
    }
    for (const int samples : {3, 1}) {
        PictureFixture::TTiff tiff;
        tiff.Width = W;
        tiff.Height = H;
        tiff.Samples = samples;
        // TIFF photometric 2 is RGB and 1 is grey with zero as black, matching three samples and
        // one.
        tiff.Photometric = samples == 3 ? 2 : 1;
        paths.push_back(file("t" + std::to_string(samples) + ".tif",
                             [&](const std::string& path) { return PictureFixture::WriteTiff(path, tiff); }));
    }
    JpegFixture::TPicture jpeg;
    jpeg.Width = W;
    jpeg.Height = H;
    paths.push_back(file("j.jpg", [&](const std::string& path) { return JpegFixture::Write(path, jpeg); }));
    // JPEG 2000 both wrapped in a JP2 file and as a bare code stream.
    for (const bool stream : {false, true}) {
        Jpeg2000Fixture::TPicture jp2;
        jp2.Width = W;
        jp2.Height = H;
        jp2.CodeStream = stream;
        paths.push_back(file(stream ? "c.jpc" : "f.jp2",
                             [&](const std::string& path) { return Jpeg2000Fixture::Write(path, jp2); }));
    }
    TgaFixture::TTga tga;
    tga.Width = W;
    tga.Height = H;
    tga.Pixels = rgbRows;
    paths.push_back(bytes("t.tga", tga.Bytes()));
    // Binary PPM: the P6 header with the size and maximum 255, then the RGB rows as they are.
    const std::string head = "P6\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
    std::vector<std::uint8_t> pnm(head.begin(), head.end());
    pnm.insert(pnm.end(), rgbRows.begin(), rgbRows.end());
    paths.push_back(bytes("n.ppm", pnm));
    SunRasterFixture::TRaster raster;
    raster.Width = W;
    raster.Height = H;
    // Each Sun raster row is a W x 3 byte slice of the same data.
    for (int y = 0; y < H; ++y)
        raster.Rows.emplace_back(rgbRows.begin() + y * W * 3, rgbRows.begin() + (y + 1) * W * 3);
    paths.push_back(bytes("r.ras", raster.Bytes()));

    std::stop_source stop;
    for (const std::string& path : paths) {
        // An empty token can never be stopped, so this load runs to the end.
        Settings.StopReading = {};
        ASSERT_TRUE(Load(path)) << path;
        EXPECT_EQ(Image->SourceWidth, W) << path;
        // The source is stopped on the first pass and stays stopped, so later request_stop calls
        // change nothing; each file is refused right after it was read whole.
        Settings.StopReading = stop.get_token();
        stop.request_stop();
        EXPECT_FALSE(Load(path)) << path;
    }
}
