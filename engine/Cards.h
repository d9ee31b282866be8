#pragma once
// The card vocabulary every part of the game shares: the card record, the month and scoring
// tables, kind codes and categories, and the special card index NoCard.
#include <array>
#include <cstdint>

constexpr int CardCount = 48;
constexpr int MonthCount = 12;
constexpr int ScoreRuleCount = 11;
constexpr int SeatCount = 3;
constexpr int HandLimit = 7;

// A card is named by its index in TGameContext::Cards. -1 stands for "not yet", NoCard for "there
// was no card".
constexpr int NoCard = 99;
constexpr int NotYet = -1;

constexpr bool IsCardIndex(int card) { return card >= 0 && card < CardCount; }

// Seats: 0 West, 1 the human, 2 East.
constexpr int SeatWest = 0;
constexpr int SeatHuman = 1;
constexpr int SeatEast = 2;

// Categories (a kind code divided by ten).
constexpr int CategorySpecial = 1;
constexpr int CategoryTotem = 2;
constexpr int CategoryEmblem = 3;
constexpr int CategoryPlain = 4;

// What the card-type boxes call each category (index 0 unused).
inline constexpr std::array<const char*, 5> CategoryNames{"", "Special Cards", "Totem Cards", "Emblem Cards",
                                                          "Plain Cards"};

constexpr int KindBonusTokens = 11;
constexpr int KindBonusTotems = 12;
constexpr int KindPlain = 40;

constexpr int CategoryOf(int kind) { return kind / 10; }
constexpr bool IsPlainKind(int kind) { return kind >= 40 && kind <= 49; }

// One card. Kept field by field; saved games use the fixed 32-byte layout of PackCardInfo.
struct TCardInfo {
    std::int32_t Month = 0;    // 1 to 12; 0 while a shuffle has not placed a card here
    std::int32_t Season = 0;   // 1 to 4
    std::int32_t Image = 0;    // token image 1 to 16, 0 none
    std::int32_t Kind = 0;
    char Owner = ' ';     // set by the deal: ' ' pile, a seat letter, 'T' table
    std::int32_t X = 0;   // where the card was last drawn on the board
    std::int32_t Y = 0;
    bool FaceUp = false;

    bool operator==(const TCardInfo&) const = default;
};

constexpr int CardRecordSize = 32;

// The record as stored in saved games: little-endian, padding bytes written as 0.
void PackCardInfo(const TCardInfo& card, std::uint8_t (&out)[CardRecordSize]);
TCardInfo UnpackCardInfo(const std::uint8_t (&in)[CardRecordSize]);

struct TMonthCard {
    std::int32_t Image = 0;
    std::int32_t Kind = 0;
};

struct TMonthDef {
    std::int32_t Month = 0;
    std::int32_t Season = 0;
    std::array<TMonthCard, 4> Cards{};
};

struct TScoreRule {
    std::int32_t Kind = 0;   // a multiple of ten stands for the whole category
    std::int32_t Category = 0;
    std::int32_t Total = 0;   // cards of that kind in the deck
    std::int32_t MinCount = 0;
    std::int32_t MinPoints = 0;   // points at MinCount; one more per further card
    std::int32_t AllPoints = 0;   // points for all Total cards; 0 none
    std::int32_t Step = 0;
};

// The twelve months from which every shuffle builds the deck, in shuffle order.
inline constexpr std::array<TMonthDef, MonthCount> StandardMonths{{
    {1, 1, {{{8, 23}, {14, 31}, {0, 40}, {0, 40}}}},
    {2, 1, {{{2, 12}, {15, 32}, {0, 40}, {0, 40}}}},
    {3, 2, {{{9, 23}, {14, 31}, {0, 40}, {0, 40}}}},
    {4, 2, {{{1, 11}, {12, 21}, {16, 33}, {0, 40}}}},
    {5, 2, {{{3, 12}, {15, 32}, {0, 40}, {0, 40}}}},
    {6, 3, {{{1, 11}, {11, 21}, {14, 31}, {0, 40}}}},
    {7, 3, {{{7, 22}, {16, 33}, {0, 40}, {0, 40}}}},
    {8, 3, {{{1, 11}, {13, 21}, {0, 40}, {0, 40}}}},
    {9, 4, {{{5, 22}, {15, 32}, {0, 40}, {0, 40}}}},
    {10, 4, {{{4, 12}, {16, 33}, {0, 40}, {0, 40}}}},
    {11, 4, {{{1, 11}, {10, 23}, {0, 40}, {0, 40}}}},
    {12, 1, {{{1, 11}, {6, 22}, {0, 40}, {0, 40}}}},
}};

// The eleven scoring rules, applied in this order.
inline constexpr std::array<TScoreRule, ScoreRuleCount> StandardScoreRules{{
    {11, 1, 5, 3, 4, 10, 1},
    {12, 1, 3, 3, 5, 0, 1},
    {20, 2, 9, 5, 2, 0, 1},
    {21, 2, 3, 3, 3, 0, 1},
    {22, 2, 3, 3, 3, 0, 1},
    {23, 2, 3, 3, 3, 0, 1},
    {30, 3, 9, 5, 2, 0, 1},
    {31, 3, 3, 3, 3, 0, 1},
    {32, 3, 3, 3, 3, 0, 1},
    {33, 3, 3, 3, 3, 0, 1},
    {40, 4, 22, 8, 1, 0, 1},
}};
