/*
 * Checks the title label of a KpTitleBox: that it is the box's first child, how the frame and
 * style numbers given to SetTitle choose frame kinds, position, bold, underline and a font-size
 * delta, how a centred title's x is computed, and how Rescale scales box and title. Measure uses
 * the same font conversion as the label, so expected sizes follow the platform's font metrics
 * rather than fixed pixel counts.
 */
#include "KitFixture.h"
#include "kit/KpTitleBox.h"
#include "look/UiGlobals.h"

#include <QFontMetrics>

namespace {

class TitleBox : public KitTest {
protected:
    // Copies UiFont, changes its height, weight and underline, and returns the advance width and
    // line height of s; a title's width is this width plus 6.
    static QSize Measure(const QString& s, int height, bool bold, bool underline)
    {
        TFont f = UiFont;
        f.Height = height;
        f.Bold = bold;
        f.Underline = underline;
        const QFontMetrics fm(ToQFont(f));
        return {fm.horizontalAdvance(s), fm.height()};
    }
};

TEST_F(TitleBox, TitleIsTheFirstChild)
{
    KpTitleBox box;
    // Asserted before first(), which must not be called on an empty list.
    ASSERT_FALSE(box.children().isEmpty());
    EXPECT_EQ(box.children().first(), &box.Title);
}

TEST_F(TitleBox, FrameAndStyleNumbersCarryAlignmentAndSizeDelta)
{
    SetSize(1.375f, 1.375f, 15);   // the title is measured at the Normal size whatever the current one
    KpTitleBox box;
    box.SetBaseRect(8, 8, 332, 196, true);
    // In these cases the hundreds of the frame number pick the title's position (104 puts it at x
    // 0, 205 at the right edge), and the hundreds of the style number give the font delta (201
    // gives 2).
    box.SetTitle(" Tovak Hall of Heroes ", RGB(0, 0, 0), RGB(222, 191, 44), 104, 201);

    // Height 13 is the Normal font height 11 plus the delta 2, although the current size has font
    // height 15.
    const QSize m = Measure(" Tovak Hall of Heroes ", 13, true, false);
    EXPECT_EQ(box.TitleStyle, 1);
    EXPECT_EQ(box.Title.FontDelta, 2);
    EXPECT_EQ(box.Title.BaseRect, (KpRect{0, 0, m.width() + 6, m.height() + 3}));
    EXPECT_EQ(box.Title.geometry(), QRect(0, 0, m.width() + 6, m.height() + 3));
    EXPECT_EQ(box.Title.Frames().Kinds(), std::vector<KpFrameKind>{KpFrameKind::Outset});
    EXPECT_EQ(box.Title.font().pixelSize(), 13);
    EXPECT_TRUE(box.Title.font().bold());
    EXPECT_EQ(box.Title.text(), " Tovak Hall of Heroes ");
    EXPECT_EQ(box.Title.Ink(), RGB(222, 191, 44));
    EXPECT_EQ(box.Title.DefaultInk, RGB(222, 191, 44));
    EXPECT_TRUE(box.Title.HasPaper);
    EXPECT_FALSE(box.Title.IsTransparent());
    EXPECT_EQ(box.Title.Paper, RGB(0, 0, 0));
    EXPECT_EQ(box.Title.DefaultPaper, RGB(0, 0, 0));
    EXPECT_TRUE(box.Title.alignment() & Qt::AlignHCenter);
}

TEST_F(TitleBox, FramesAndAlignments)
{
    struct Case {
        int frame;
        int style;
        std::vector<KpFrameKind> frames;
        int extraHeight;
        int align;   // 0 centred, 1 left, 2 right
        bool bold, underline;
    };
    const Case cases[] = {
        {0, 0, {}, 1, 0, false, false},
        {1, 3, {KpFrameKind::ThinInset}, 1, 0, true, false},
        {2, 2, {KpFrameKind::ThinOutset}, 1, 0, false, true},
        {3, 0, {KpFrameKind::Field}, 1, 0, false, false},
        {205, 1, {KpFrameKind::Inset}, 3, 2, true, false},
        {6,
         0,
         {KpFrameKind::LeftSeparator, KpFrameKind::BottomSeparator, KpFrameKind::RightSeparator},
         3,
         0,
         false,
         false},
        {9, 0, {}, 3, 0, false, false},
    };
    for (const Case& c : cases) {
        // Labels any failure with the frame number of the case.
        SCOPED_TRACE(c.frame);
        KpTitleBox box;
        box.SetBaseRect(0, 0, 201, 80, true);
        box.SetTitle("Title", RGB(0, 0, 0), RGB(1, 2, 3), c.frame, c.style);
        const QSize m = Measure("Title", 11, c.bold, c.underline);
        const int lw = m.width() + 6;
        // Centring divides with integer division; a title wider than the box gets a negative x,
        // truncated toward zero.
        const int x = c.align == 1 ? 0 : c.align == 2 ? 201 - lw : (201 - lw) / 2;
        EXPECT_EQ(box.Title.BaseRect, (KpRect{x, 0, lw, m.height() + c.extraHeight}));
        EXPECT_EQ(box.Title.Frames().Kinds(), c.frames);
        EXPECT_EQ(box.Title.font().bold(), c.bold);
        EXPECT_EQ(box.Title.font().underline(), c.underline);
        EXPECT_EQ(box.Title.FontDelta, 0);
    }
}

TEST_F(TitleBox, CentringATitleWiderThanTheBoxTruncatesTowardZero)
{
    KpTitleBox box;
    box.SetBaseRect(0, 0, 10, 40, true);
    box.SetTitle("A rather long title", RGB(0, 0, 0), RGB(1, 1, 1), 0, 0);
    const int lw = Measure("A rather long title", 11, false, false).width() + 6;
    // For example, a measured width of 89 gives lw 95, and (10 - 95) / 2 is -42, not -43.
    EXPECT_EQ(box.Title.BaseRect.X, (10 - lw) / 2);
    EXPECT_LT(box.Title.BaseRect.X, 0);
}

TEST_F(TitleBox, RescaleScalesTheTitleAndGivesItTheStyledFont)
{
    KpTitleBox box;
    box.SetBaseRect(8, 8, 258, 106, true);
    box.SetTitle(" Player Names ", RGB(0, 0, 0), RGB(212, 161, 99), 2, 101);
    const KpRect base = box.Title.BaseRect;

    // The base rectangles were recorded at the Normal size, so after the size changes Rescale must
    // turn each of them into its KpScaled rectangle.
    SetSize(53.0f / 44.0f, 19.0f / 16.0f, 13);
    box.Rescale(true);
    EXPECT_EQ(box.geometry(), KpScaled({8, 8, 258, 106}));
    EXPECT_EQ(box.Title.geometry(), KpScaled(base));
    EXPECT_EQ(box.Title.font().pixelSize(), 14);   // UiFontHeight + delta 1
    EXPECT_TRUE(box.Title.font().bold());
}

// A title box inside a panel keeps its own base geometry and its label's when the outer panel
// rescales.
TEST_F(TitleBox, NestedTitleBoxIsNotRescaledByItsParent)
{
    KpPanel outer;
    KpTitleBox box(&outer);
    box.SetBaseRect(10, 10, 100, 50, true);
    KpText label(&box);
    label.SetBaseRect(5, 20, 40, 15);
    SetSize(2.0f, 2.0f, 22);
    outer.Rescale(true);
    EXPECT_EQ(box.geometry(), QRect(10, 10, 100, 50));
    EXPECT_EQ(label.geometry(), QRect(5, 20, 40, 15));
}

}
