/*
 * Checks the fixed card data against the deck it has to describe. It covers the seasons of the
 * month table, how many cards, images and months each kind has, and the plain cards per month. It
 * also checks that each score rule's total agrees with that deck, and that a card record keeps a
 * fixed byte layout when PackCardInfo writes it and UnpackCardInfo reads it back.
 */
#include "engine/Cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

// The month table, read kind by kind, must give the deck described by the kinds: how many cards
// of each kind, their token images and their months.
TEST(Cards, MonthTableHoldsTheDeckOfEachKind)
{
    // Images is a multiset because kinds repeat an image (kind 11 uses image 1 five times), while
    // Months is a set because each expected row lists a month once.
    struct TKindRow {
        int Kind;
        std::multiset<int> Images;
        std::set<int> Months;
        int Count;
    };
    const std::vector<TKindRow> expected{
        {11, {1, 1, 1, 1, 1}, {4, 6, 8, 11, 12}, 5},
        {12, {2, 3, 4}, {2, 5, 10}, 3},
        {21, {12, 11, 13}, {4, 6, 8}, 3},
        {22, {5, 6, 7}, {9, 12, 7}, 3},
        {23, {8, 9, 10}, {1, 3, 11}, 3},
        {31, {14, 14, 14}, {1, 3, 6}, 3},
        {32, {15, 15, 15}, {2, 5, 9}, 3},
        {33, {16, 16, 16}, {4, 7, 10}, 3},
    };
    std::map<int, TKindRow> found;
    std::map<int, int> plainPerMonth;
    for (const TMonthDef& row : StandardMonths) {
        // December is season 1; any other month is month / 3 + 1, so month 2 gives 1, month 5
        // gives 2 and month 11 gives 4.
        const int season = row.Month == 12 ? 1 : row.Month / 3 + 1;
        EXPECT_EQ(row.Season, season) << "month " << row.Month;
        for (const TMonthCard& card : row.Cards) {
            // Plain cards are counted per month, not by kind, so found ends up holding only the
            // non-plain kinds.
            if (card.Kind == KindPlain) {
                EXPECT_EQ(card.Image, 0);
                ++plainPerMonth[row.Month];
                continue;
            }
            TKindRow& f = found[card.Kind];
            f.Kind = card.Kind;
            f.Images.insert(card.Image);
            f.Months.insert(row.Month);
            ++f.Count;
        }
    }
    // A stray or missing kind stops the test here, before the per-kind comparisons index found.
    ASSERT_EQ(found.size(), expected.size());
    for (const TKindRow& e : expected) {
        EXPECT_EQ(found[e.Kind].Count, e.Count) << "kind " << e.Kind;
        EXPECT_EQ(found[e.Kind].Images, e.Images) << "kind " << e.Kind;
        EXPECT_EQ(found[e.Kind].Months, e.Months) << "kind " << e.Kind;
    }
    int plain = 0;
    for (int m = 1; m <= 12; ++m) {
        // Months 4 and 6 hold one plain card and the other ten hold two, so the total is 10 × 2 +
        // 2 × 1 = 22.
        EXPECT_EQ(plainPerMonth[m], m == 4 || m == 6 ? 1 : 2) << "month " << m;
        plain += plainPerMonth[m];
    }
    EXPECT_EQ(plain, 22);
}

TEST(Cards, ScoreRuleTotalsMatchTheDeck)
{
    std::map<int, int> perKind;
    for (const TMonthDef& row : StandardMonths)
        for (const TMonthCard& card : row.Cards)
            ++perKind[card.Kind];
    // A rule counts its own kind or, when its kind is a multiple of ten other than 40, every kind
    // in that decade: a kind-20 rule totals 21, 22 and 23, which is 9 cards, while kind 40 counts
    // only itself.
    for (const TScoreRule& rule : StandardScoreRules) {
        int total = 0;
        for (const auto& [kind, count] : perKind)
            if (kind == rule.Kind || (rule.Kind % 10 == 0 && rule.Kind != 40 && kind / 10 * 10 == rule.Kind))
                total += count;
        EXPECT_EQ(rule.Total, total) << "rule kind " << rule.Kind;
        EXPECT_EQ(rule.Step, 1);
        EXPECT_EQ(rule.Category, rule.Kind / 10);
    }
}

TEST(Cards, RecordKeepsItsFixedLayoutAndRoundTrips)
{
    // Each field of the record starts at a multiple of four bytes; the char and the bool fill one
    // byte of their slots.
    const TCardInfo card{12, 1, 16, 33, 'Y', -5, 70000, true};
    std::uint8_t raw[CardRecordSize];
    PackCardInfo(card, raw);
    EXPECT_EQ(raw[0], 12);
    EXPECT_EQ(raw[4], 1);
    EXPECT_EQ(raw[8], 16);
    EXPECT_EQ(raw[12], 33);
    EXPECT_EQ(raw[16], 'Y');
    EXPECT_EQ(raw[20], 0xFB);   // -5, little-endian
    EXPECT_EQ(raw[23], 0xFF);
    // 70000 is 0x011170, so it needs three bytes and the fourth must be zero.
    EXPECT_EQ(raw[24] | raw[25] << 8 | raw[26] << 16, 70000);
    EXPECT_EQ(raw[28], 1);
    EXPECT_EQ(UnpackCardInfo(raw), card);

    // Padding carries no meaning, and any non-zero face byte reads as face up.
    raw[17] = raw[18] = raw[19] = raw[29] = raw[30] = raw[31] = 0xAA;
    raw[28] = 7;
    EXPECT_EQ(UnpackCardInfo(raw), card);
}
