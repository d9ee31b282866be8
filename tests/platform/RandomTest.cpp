/*
 * Checks that two TSeededRandom sources with one seed give one sequence, that Next(n) stays within
 * [0, n) and spreads evenly, and that Next returns 0 for n below 1.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, SeededSourceRepeatsAndKeepsToItsBound)
{
    TSeededRandom a(42), b(42);
    std::vector<int> seen(5);
    for (int i = 0; i < 2000; ++i) {
        const int n = a.Next(5);
        EXPECT_EQ(n, b.Next(5));
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        ++seen[n];
    }
    for (int count : seen)
        EXPECT_GT(count, 300);   // roughly uniform
    EXPECT_EQ(a.Next(1), 0);
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(-3), 0);
}
