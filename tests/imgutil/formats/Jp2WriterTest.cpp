// The JPEG 2000 writer: files and code streams by their names, lossless or at the quality's rate,
// and a file written over a larger one.
#include "support/WriterFixture.h"

namespace {

class Jp2Writer : public WriterFixture {
protected:
    std::vector<std::uint8_t> Start(const std::string& name, std::size_t bytes)
    {
        const std::vector<std::uint8_t> file = ReadBytes(PathOf(name));
        return std::vector<std::uint8_t>(file.begin(), file.begin() + std::min(bytes, file.size()));
    }
};

const std::vector<std::uint8_t> Jp2Signature = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
const std::vector<std::uint8_t> CodeStreamStart = {0xFF, 0x4F, 0xFF, 0x51};

}

TEST_F(Jp2Writer, LosslessFilesAndCodeStreamsComeBackExactly)
{
    const auto picture = Picture(45, 33);
    struct Case {
        const char* Name;
        const std::vector<std::uint8_t>& Start;
    } cases[] = {{"p.jp2", Jp2Signature}, {"p.j2k", Jp2Signature}, {"p.jpc", CodeStreamStart}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Save(c.Name, *picture, nullptr, 2, 3, 40, 30)) << c.Name;
        EXPECT_EQ(Start(c.Name, c.Start.size()), c.Start) << c.Name;
        ASSERT_TRUE(Load(PathOf(c.Name))) << c.Name;
        ASSERT_EQ(Image->Width, 40);
        EXPECT_EQ(Difference(*picture, 2, 3), 0) << c.Name;
    }
    // Pictures smaller than the wavelet's levels, down to one pixel.
    for (const int side : {1, 2, 3, 17}) {
        ASSERT_TRUE(Save("s.jp2", *Picture(side, side + 1))) << side;
        ASSERT_TRUE(Load(PathOf("s.jp2")));
        EXPECT_EQ(Difference(*Picture(side, side + 1)), 0) << side;
    }
}

TEST_F(Jp2Writer, TheQualityIsTheRateUnlessLosslessIsAskedFor)
{
    const auto picture = Picture(128, 96);
    Settings.ImgOpts.SetLosslessJp2(0);
    struct Case {
        int Quality, Tolerance;
        bool Lossless;
    } cases[] = {{100, 0, true}, {92, 8, false}, {50, 24, false}};
    std::size_t lossless = 0;
    for (const Case& c : cases) {
        Settings.ImgOpts.SetJpegQuality(c.Quality);
        ASSERT_TRUE(Save("q.jp2", *picture)) << c.Quality;
        const std::size_t size = ReadBytes(PathOf("q.jp2")).size();
        ASSERT_TRUE(Load(PathOf("q.jp2")));
        EXPECT_LE(Difference(*picture), c.Tolerance) << c.Quality;
        if (c.Lossless) {
            EXPECT_EQ(Difference(*picture), 0);
            lossless = size;
        } else {
            // The rate is a part of the raw size, all headers included.
            EXPECT_LE(size, static_cast<std::size_t>(128 * 96 * 3 * c.Quality / 100 + 1024)) << c.Quality;
            EXPECT_LT(size, lossless) << c.Quality;
        }
    }
    // The lossless flag wins over any quality.
    Settings.ImgOpts.SetLosslessJp2(1);
    Settings.ImgOpts.SetJpegQuality(5);
    ASSERT_TRUE(Save("l.jp2", *picture));
    ASSERT_TRUE(Load(PathOf("l.jp2")));
    EXPECT_EQ(Difference(*picture), 0);
}

TEST_F(Jp2Writer, ALargerOldFileLeavesNothingBehindTheNewOne)
{
    WriteFile("p.jp2", std::vector<std::uint8_t>(1 << 20, 'x'));
    ASSERT_TRUE(Save("p.jp2", *Picture(20, 20)));
    const std::vector<std::uint8_t> file = ReadBytes(PathOf("p.jp2"));
    ASSERT_LT(file.size(), 1u << 20);
    // The code stream's end marker ends the file.
    EXPECT_EQ(file[file.size() - 2], 0xFF);
    EXPECT_EQ(file[file.size() - 1], 0xD9);
    ASSERT_TRUE(Load(PathOf("p.jp2")));
    EXPECT_EQ(Difference(*Picture(20, 20)), 0);
}
