/*
 * Checks the GrlPix image list: registration under its exact name as a single object, its 48
 * entries with their names, indexes and hot spots, empty answers for indexes outside 0 to 47, the
 * suffix each size letter adds along with the fallback to the base name, and that square variants
 * measure 16 pixels at their size's vertical scale. The list is static, so these tests use no
 * fixture.
 */
#include "look/GrlPix.h"
#include "look/UiSizes.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

// Sizes and pictures of every entry are checked with the artwork; these check the list's
// registration, its lookups and how the size variants line up with the interface sizes.

TEST(GrlPixList, IsRegisteredUnderItsNameAndIsOneObject)
{
    EXPECT_EQ(FindImageList("GrlPix"), &GrlPix::Iml());
    // The name lookup is case-sensitive.
    EXPECT_EQ(FindImageList("grlpix"), nullptr);
    EXPECT_EQ(FindImageList("Other"), nullptr);
    // Registering again must leave the same object under the name.
    RegisterGrlPix();   // registering again changes nothing
    EXPECT_EQ(FindImageList("GrlPix"), &GrlPix::Iml());
    EXPECT_EQ(&GrlPix::Iml(), &GrlPix::Iml());
    EXPECT_EQ(GrlPix::Iml().Count(), 48);
}

TEST(GrlPixList, NamesIndexesAndHotSpots)
{
    struct Entry {
        const char* Name;
        int Index, HotX, HotY;
    };
    const Entry entries[] = {
        {"TovIconJ", 0, 0, 0},   {"TovIcon", 1, 15, 15},   {"Min", 2, 0, 0},         {"exitG", 13, 0, 0},
        {"about", 14, 0, 0},     {"onred", 20, 0, 0},      {"off", 26, 0, 0},        {"HiHnds", 32, 0, 0},
        {"HiHndsX", 38, 25, 13}, {"MoveAll", 39, 16, 16},  {"MoveNotJ", 40, 0, 0},   {"MoveNot", 41, 0, 0},
        {"TovNota", 42, 0, 0},   {"MoveNotx", 43, 15, 15}, {"emptycur", 44, 15, 14}, {"HndThere", 45, 15, 13},
        {"HndPinch", 46, 8, 7},  {"Trans", 47, 1, 1},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(GrlPix::Find(e.Name), e.Index);
        EXPECT_EQ(GrlPix::HotSpot(e.Index), QPoint(e.HotX, e.HotY));
    }
    // An empty name, a change of case, a wrong suffix and a trailing space all miss.
    for (const char* missing : {"", "tovicon", "MinX", "Min ", "Arrow"})
        EXPECT_EQ(GrlPix::Find(missing), -1) << missing;
    // Out-of-range indexes give an empty point and a null image rather than failing.
    EXPECT_EQ(GrlPix::HotSpot(-1), QPoint());
    EXPECT_EQ(GrlPix::HotSpot(48), QPoint());
    EXPECT_TRUE(GrlPix::Get(-1).isNull());
    EXPECT_TRUE(GrlPix::Get(48).isNull());
    // Pictures the program never shows are answered like any other.
    for (int index : {0, 38, 39, 40, 42, 43, 44, 45})
        EXPECT_EQ(GrlPix::Get(index).size(), QSize(GrlPix::Info(index).Width, GrlPix::Info(index).Height));
}

TEST(GrlPixList, EachSizeFindsItsVariantAndFallsBackToTheBase)
{
    struct Case {
        char Size;
        const char* Suffix;
    };
    const Case cases[] = {{'n', ""},  {'l', "L"}, {'j', "J"}, {'h', "H"}, {'e', "E"},
                          {'g', "G"}, {'c', "G"}, {'s', "G"}, {'x', ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        // 'c' and 's' borrow the Gigantic suffix, and the unknown 'x' gets none, like Normal.
        EXPECT_EQ(GrlPix::SizeSuffix(c.Size), c.Suffix);
        for (const char* base : {"Min", "exit", "about", "onred", "off", "HiHnds"})
            EXPECT_EQ(GrlPix::FindSized(base, c.Size), GrlPix::Find(std::string(base) + c.Suffix)) << base;
        // Pictures drawn in one size only are taken as they are.
        EXPECT_EQ(GrlPix::FindSized("Trans", c.Size), 47);
        EXPECT_EQ(GrlPix::FindSized("Nothing", c.Size), -1);
    }
}

TEST(GrlPixList, SquareVariantsAreSixteenPixelsAtTheirSizesScale)
{
    for (char size : {'n', 'l', 'j', 'h', 'e', 'g'}) {
        // lround rounds halves away from zero; a ScaleY of 1.375 would give a side of 22.
        const int side = static_cast<int>(std::lround(16.0f * UiSizeFor(size).ScaleY));
        for (const char* base : {"Min", "exit", "about", "onred", "off"}) {
            const GrlPix::TPixInfo& info = GrlPix::Info(GrlPix::FindSized(base, size));
            EXPECT_EQ(info.Width, side) << base << " " << size;
            EXPECT_EQ(info.Height, side) << base << " " << size;
        }
    }
}
