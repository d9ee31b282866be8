/*
 * Checks the button bar's five groups and thirteen buttons: where they sit, how the free height is
 * shared between groups, how rectangles, images and fonts follow each interface size, which look
 * and which command each button has, and what is painted between groups. Two tables drive most
 * checks. Each row of Rows reaches one bar button through a pointer to member and gives its group,
 * base rectangle, label and text colour; GroupBases holds each group's base rectangle. Group maps
 * an index from 0 to 4 to a panel in the same order, so a row's Group field and a GroupBases index
 * name the same panel.
 */
#include "support/UiSizeFixture.h"

#include "kit/KpGeometry.h"
#include "ui/ButtonBar.h"

#include <string>
#include <vector>

namespace {

class Bar : public UiSizeTest {};

struct TButtonRow {
    // A pointer to member lets one row reach the same button in any bar instance, as
    // bar.*row.Button does in each test.
    KpButton WTovCnt::*Button;
    int Group;   // 0 to 4
    KpRect Base;
    const char* Label;   // empty for image buttons
    COLORREF Text;
};

// EveryButtonRunsItsCommand clicks the rows in this order, so reordering rows also means
// reordering its expected list.
const TButtonRow Rows[] = {
    {&WTovCnt::MinButton, 0, {0, 1, 25, 22}, "", 0},
    {&WTovCnt::ExitButton, 0, {25, 1, 25, 22}, "", 0},
    {&WTovCnt::MenuButton, 0, {0, 24, 50, 22}, "Menu", RGB(202, 181, 151)},
    {&WTovCnt::NewButton, 1, {0, 1, 50, 22}, "New", RGB(222, 101, 101)},
    {&WTovCnt::LoadButton, 1, {0, 28, 50, 22}, "Load", RGB(202, 202, 131)},
    {&WTovCnt::SaveButton, 1, {0, 52, 50, 22}, "Save", RGB(151, 121, 202)},
    {&WTovCnt::ThemesButton, 2, {0, 2, 50, 22}, "Themes", RGB(101, 212, 141)},
    {&WTovCnt::OptionsButton, 2, {0, 29, 50, 22}, "Options", RGB(101, 141, 212)},
    {&WTovCnt::SoundsButton, 2, {0, 58, 50, 17}, "Sounds", RGB(212, 161, 88)},
    {&WTovCnt::SoundImageButton, 2, {0, 75, 50, 19}, "", 0},
    {&WTovCnt::HighHandsButton, 3, {0, 0, 50, 33}, "", 0},
    {&WTovCnt::HelpButton, 4, {0, 1, 25, 22}, "?", RGB(212, 181, 111)},
    {&WTovCnt::AboutButton, 4, {25, 1, 25, 22}, "", 0},
};

// The base group heights add up to 275 (46 + 76 + 96 + 33 + 24), the height at which the layout
// cases find no free space.
const KpRect GroupBases[] = {
    {0, 0, 50, 46}, {0, 80, 50, 76}, {0, 200, 50, 96}, {0, 340, 50, 33}, {0, 400, 50, 24}};

// The index must be 0 to 4, in GroupBases order.
KpPanel& Group(WTovCnt& bar, int i)
{
    KpPanel* groups[] = {&bar.WindowGroup, &bar.GameGroup, &bar.SettingsGroup, &bar.HallGroup,
                         &bar.HelpGroup};
    return *groups[i];
}

TEST_F(Bar, ConstructionPlacesEveryGroupAndButtonAtTheNormalSize)
{
    WTovCnt bar;
    EXPECT_EQ(bar.BaseWidth, 50);
    EXPECT_EQ(bar.Width, 50);
    EXPECT_EQ(bar.geometry(), QRect(0, 0, 50, 444));
    EXPECT_EQ(bar.PanelColor, RGB(33, 33, 33));
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(Group(bar, g).parentWidget(), &bar);
        EXPECT_EQ(Group(bar, g).BaseRect, GroupBases[g]) << g;
    }
    for (const TButtonRow& row : Rows) {
        KpButton& b = bar.*row.Button;
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(b.parentWidget(), &Group(bar, row.Group));
        EXPECT_EQ(b.BaseRect, row.Base);
        // At the Normal size, construction places each button at its unscaled base rectangle.
        EXPECT_EQ(b.geometry(), KpUnscaled(row.Base));
        EXPECT_EQ(b.text(), row.Label);
        // A non-empty label marks a text button with the shared face, hot and second colours and a
        // bold font; every other button must carry an image.
        if (*row.Label) {
            EXPECT_EQ(b.TextColor, row.Text);
            EXPECT_EQ(b.SecondColor, RGB(0, 0, 0));
            EXPECT_EQ(b.FaceColor, RGB(111, 44, 44));
            EXPECT_EQ(b.HotColor, RGB(33, 66, 101));
            EXPECT_TRUE(b.font().bold());
        } else {
            EXPECT_FALSE(b.Image().isNull());
        }
    }
    EXPECT_EQ(bar.MenuButton.font().pixelSize(), 11);
    EXPECT_EQ(bar.NewButton.font().pixelSize(), 12);
    EXPECT_EQ(bar.LoadButton.font().pixelSize(), 11);
    EXPECT_EQ(bar.HelpButton.font().pixelSize(), 18);
    EXPECT_EQ(bar.MinButton.Image().size(), QSize(16, 16));
    EXPECT_EQ(bar.SoundImageButton.Image().size(), QSize(16, 16));
    EXPECT_EQ(bar.HighHandsButton.Image().size(), QSize(41, 23));
}

TEST_F(Bar, LayoutSharesTheFreeHeightInFourGaps)
{
    // The free height, clamped at zero, is split into four equal gaps that follow each of the
    // first four groups, and the last group is pinned to the bottom. For 444: 169 are free, so
    // each gap is 42 and the tops are 0, 88, 206 and 344, with 444 − 24 = 420 for the last. For
    // 200, the last group's top of 176 falls inside the fourth group, which spans 218 to 251.
    struct Case {
        int Height;
        int Tops[5];
    } cases[] = {
        {444, {0, 88, 206, 344, 420}},   {275, {0, 46, 122, 218, 251}},
        {278, {0, 46, 122, 218, 254}},   // 3 free pixels make no gap
        {200, {0, 46, 122, 218, 176}},   // the last group overlaps the others
        {1000, {0, 227, 484, 761, 976}},
    };
    for (const Case& c : cases) {
        WTovCnt bar;
        bar.resize(50, c.Height);
        bar.Layout();
        for (int g = 0; g < 5; ++g) {
            const QRect r = Group(bar, g).geometry();
            EXPECT_EQ(r, QRect(0, c.Tops[g], 50, GroupBases[g].Cy)) << c.Height << " group " << g;
        }
    }
}

// Each case gives the bar width, the side of the square images and the High Hands image size for
// one size letter.
TEST_F(Bar, RefreshBringsEveryRectangleImageAndFontToEachSize)
{
    struct Case {
        char Size;
        int Width;
        int Square;
        QSize Hall;
    } cases[] = {
        {'n', 50, 16, {41, 23}},   {'l', 60, 19, {48, 27}},   {'j', 69, 22, {56, 32}},
        {'h', 82, 27, {67, 38}},   {'e', 100, 33, {82, 47}},  {'g', 119, 38, {97, 55}},
        {'c', 150, 48, {123, 69}}, {'s', 200, 64, {163, 93}},
    };
    for (const Case& c : cases) {
        SetSize(c.Size);
        SCOPED_TRACE(std::string("size ") + c.Size);
        QWidget window;
        window.resize(1200, 3000);
        WTovCnt bar(&window);
        bar.RefreshImages();
        EXPECT_EQ(bar.Width, c.Width);
        // The bar sits at its parent's right edge and takes the parent's full height.
        EXPECT_EQ(bar.geometry(), QRect(1200 - c.Width, 0, c.Width, 3000));

        int used = 0;
        for (int g = 0; g < 5; ++g)
            used += KpScaleY(GroupBases[g].Cy);
        // This is the same rule as the layout test, applied to scaled heights. At 'n' the heights
        // total 275, so each gap is (3000 − 275) / 4 = 681.
        const int gap = std::max(0, 3000 - used) / 4;
        int top = 0;
        for (int g = 0; g < 5; ++g) {
            const int h = KpScaleY(GroupBases[g].Cy);
            // The last group is pinned to the bottom rather than placed after the fourth gap.
            const int y = g == 4 ? 3000 - h : top;
            EXPECT_EQ(Group(bar, g).geometry(), QRect(0, y, c.Width, h)) << g;
            top += h + gap;
        }
        for (const TButtonRow& row : Rows) {
            KpButton& b = bar.*row.Button;
            EXPECT_EQ(b.geometry(), KpScaled(row.Base)) << row.Label;
            if (*row.Label) {
                // At every size, the "?" label is seven pixels taller than the other labels.
                const int height = b.text() == "?" ? UiFontHeight + 7 : UiFontHeight;
                EXPECT_EQ(b.font(), ToQFont(UiFont.WithBold().WithHeight(height))) << row.Label;
            }
        }
        for (KpButton* b : {&bar.MinButton, &bar.ExitButton, &bar.AboutButton})
            EXPECT_EQ(b->Image().size(), QSize(c.Square, c.Square));
        EXPECT_EQ(bar.HighHandsButton.Image().size(), c.Hall);
        // The sound image is the main window's to size.
        EXPECT_EQ(bar.SoundImageButton.Image().size(), QSize(16, 16));
    }
}

// With style letter C, a label button's style equals that of a fresh button given the Menu colours
// and ApplyStyleC. An image button keeps a default button's style.
TEST_F(Bar, LabelButtonsTakeTheLookOfTheStyleLetterAndImageButtonsNone)
{
    UiStyleLetter = 'C';
    WTovCnt bar;
    KpButton reference;
    reference.SetColors(RGB(202, 181, 151), 0, RGB(111, 44, 44), RGB(33, 66, 101));
    reference.ApplyStyleC();
    EXPECT_EQ(bar.MenuButton.Style(), reference.Style());
    KpButton plain;
    EXPECT_EQ(bar.MinButton.Style(), plain.Style());
}

TEST_F(Bar, EveryButtonRunsItsCommand)
{
    WTovCnt bar;
    std::vector<std::string> ran;
    // record returns a closure that appends its name to ran, which both levels capture by
    // reference.
    auto record = [&ran](const char* name) { return [&ran, name] { ran.push_back(name); }; };
    bar.WhenMinimize = record("min");
    bar.WhenExit = record("exit");
    bar.WhenMenu = record("menu");
    bar.WhenNew = record("new");
    bar.WhenLoad = record("load");
    bar.WhenSave = record("save");
    bar.WhenThemes = record("themes");
    bar.WhenOptions = record("options");
    bar.WhenSound = record("sound");
    bar.WhenHighHands = record("high");
    bar.WhenHelp = record("help");
    bar.WhenAbout = record("about");
    for (const TButtonRow& row : Rows)
        (bar.*row.Button).click();
    // Both SoundsButton and SoundImageButton run WhenSound, which gives "sound" twice among the
    // thirteen entries.
    const std::vector<std::string> expected{"min",     "exit",  "menu",  "new",  "load", "save", "themes",
                                            "options", "sound", "sound", "high", "help", "about"};
    EXPECT_EQ(ran, expected);

    WTovCnt unset;
    for (const TButtonRow& row : Rows)
        (unset.*row.Button).click();   // no command set: nothing happens
}

TEST_F(Bar, PaintsItsColourBetweenTheGroups)
{
    WTovCnt bar;
    bar.Layout();
    const QImage image = Render(bar);
    // At the default height of 444, the groups span 0–46, 88–164, 206–302 and 344–377, so y = 60
    // and y = 320 both fall in gaps.
    EXPECT_EQ(image.pixelColor(25, 60), QColor(33, 33, 33));
    EXPECT_EQ(image.pixelColor(25, 320), QColor(33, 33, 33));
}

}
