#include "imgutil/formats/ReaderKit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GrlImgUt;

TEST(ReaderKit, PicturesShrinkOnlyWhenBothSidesExceedTheLimits)
{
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
    for (const Case& c : cases) {
        const TShrink s = ShrinkToLimits(c.W, c.H, c.MaxW, c.MaxH);
        EXPECT_EQ(s.Fits, c.Fits) << c.W << "x" << c.H;
        EXPECT_EQ(s.Shrunk, c.Shrunk) << c.W << "x" << c.H;
        if (c.Fits) {
            EXPECT_EQ(s.Width, c.OutW) << c.W << "x" << c.H;
            EXPECT_EQ(s.Height, c.OutH) << c.W << "x" << c.H;
        }
    }
    const TShrink s = ShrinkToLimits(1000, 500, 200, 200);
    EXPECT_FLOAT_EQ(s.ColumnStep, 5.0f);
    EXPECT_FLOAT_EQ(s.RowStep, 5.0f);
}

TEST(ReaderKit, TheWalkTakesTheNearestSourceForEachOutput)
{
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
    EXPECT_EQ(walk(10, 2.5f, 4), (Taken{{0, 0}, {3, 1}, {5, 2}, {8, 3}}));
    // The output index stays at the last one however many sources follow.
    EXPECT_EQ(walk(6, 2.0f, 2), (Taken{{0, 0}, {2, 1}, {4, 1}}));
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
    EXPECT_TRUE(TakeBlock(block, size, first, 3));
    EXPECT_FALSE(TakeBlock(block, size, second, 1));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(block[2], 3);

    TBlock empty;
    std::uint32_t emptySize = 7;
    EXPECT_TRUE(TakeBlock(empty, emptySize, nullptr, 0));
    EXPECT_TRUE(empty);
    EXPECT_EQ(emptySize, 0u);

    // More than a size field holds is refused before anything is allocated.
    TBlock huge;
    std::uint32_t hugeSize = 0;
    EXPECT_FALSE(TakeBlock(huge, hugeSize, nullptr, std::size_t{1} << 33));
    EXPECT_FALSE(huge);
}
