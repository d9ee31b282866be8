/*
 * Checks the style walks a panel runs over the controls it holds directly: SetSysStyle hands them
 * the standard colours, SetFixedStyle paints black on grey, and ResetStyle brings back each
 * control's recorded default. The fixture puts one of each control kind on a panel, plus a title
 * box and an inner panel with its own button. SetUp gives defaults that differ from either scheme,
 * and ExpectNestedUntouched confirms that every walk stops at the nested containers.
 */
#include "KitFixture.h"
#include "kit/KpArray.h"
#include "kit/KpButton.h"
#include "kit/KpDrop.h"
#include "kit/KpEdit.h"
#include "kit/KpOpt.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "kit/KpTitleBox.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

namespace {

// Black and Grey are the fixed scheme's ink and paper; Dark becomes the panel's default colour,
// which ResetStyle restores.
const COLORREF Black = RGB(0, 0, 0);
const COLORREF Grey = RGB(171, 171, 171);
const COLORREF Dark = RGB(36, 36, 36);

// Members are built in declaration order, so panel exists before any child takes its address, and
// they are destroyed in reverse, so each child goes before its parent.
class StyleWalk : public KitTest {
protected:
    KpPanel panel;
    KpButton button{&panel};
    KpEditTx edit{&panel};
    KpEditNo number{&panel};
    KpText label{&panel};
    KpText paperLabel{&panel};
    KpOpt opt{&panel};
    KpDrop drop{&panel};
    KpArray array{&panel};
    KpTitleBox box{&panel};
    KpPanel inner{&panel};
    KpButton innerButton{&inner};

    void SetUp() override
    {
        KitTest::SetUp();
        panel.DefaultPanelColor = Dark;
        // Passing true records this paper as the label's default as well, which the system scheme
        // replaces and a reset brings back.
        paperLabel.SetPaper(RGB(10, 20, 30), true);
        drop.SetColors(Black, Grey, UiFont);
        // Gives the nested box's title a known ink, which ExpectNestedUntouched then checks after
        // each walk.
        box.SetTitle("T", Black, RGB(1, 2, 3), 2, 1);
        box.PanelColor = RGB(5, 5, 5);
        inner.PanelColor = RGB(6, 6, 6);
    }

    // Values that SetUp gave to the nested box, its title and the inner panel and button must
    // survive any walk of the outer panel.
    void ExpectNestedUntouched()
    {
        EXPECT_EQ(box.PanelColor, RGB(5, 5, 5));
        EXPECT_EQ(box.Title.Ink(), RGB(1, 2, 3));
        EXPECT_EQ(inner.PanelColor, RGB(6, 6, 6));
        EXPECT_EQ(innerButton.Look.Faces[KpStateNormal], KpTransFace());
    }
};

TEST_F(StyleWalk, SystemSchemeHandsControlsToTheStandardColours)
{
    panel.SetSysStyle(RGB(7, 7, 7));
    EXPECT_EQ(panel.PanelColor, RGB(7, 7, 7));
    EXPECT_EQ(button.Look.Faces[KpStateHot], KpFace::Solid(RGB(40, 92, 138)));   // look "S"
    for (KpEditBase* e : std::initializer_list<KpEditBase*>{&edit, &number}) {
        EXPECT_EQ(e->UsedStyle(), KpEditStyle::StyleDefault());
        EXPECT_FALSE(e->IsNoBackground());
        EXPECT_FALSE(e->IsTransparent());
        // The system scheme turns the background back on for display, while the NoBackground field
        // itself stays true.
        EXPECT_TRUE(e->NoBackground);   // the edit's own field is kept for a later reset
        EXPECT_EQ(e->Style.Text, RGB(192, 192, 192));
    }
    EXPECT_EQ(label.Ink(), SColorLabel());
    EXPECT_TRUE(label.IsTransparent());
    EXPECT_EQ(paperLabel.Paper, SColorPaper());
    EXPECT_FALSE(paperLabel.IsTransparent());
    EXPECT_EQ(paperLabel.DefaultPaper, RGB(10, 20, 30));
    EXPECT_EQ(opt.TextColor, SColorLabel());
    EXPECT_FALSE(drop.ValueDisplay.OwnColors);
    EXPECT_FALSE(drop.ListDisplay.OwnColors);
    EXPECT_FALSE(drop.ValueDisplay.SysWhenSelected);   // never changed by a walk
    EXPECT_EQ(drop.Frames().Kinds(), std::vector<KpFrameKind>{KpFrameKind::Inset});
    EXPECT_EQ(array.RowPaper(0), SColorPaper());
    EXPECT_EQ(array.RowInk(1), SColorText());
    ExpectNestedUntouched();
}

TEST_F(StyleWalk, FixedSchemePaintsBlackOnGrey)
{
    panel.SetFixedStyle(RGB(8, 8, 8));
    EXPECT_EQ(panel.PanelColor, RGB(8, 8, 8));
    EXPECT_EQ(button.Look.Faces[KpStatePressed], KpFace::Solid(RGB(188, 56, 56)));   // look "C"
    EXPECT_EQ(button.Look.TextColors[KpStateNormal], Black);
    EXPECT_EQ(number.UsedStyle(), KpEditStyle::StyleDefault());
    EXPECT_EQ(label.Ink(), Black);
    EXPECT_TRUE(label.IsTransparent());
    EXPECT_EQ(paperLabel.Ink(), Black);
    EXPECT_EQ(paperLabel.Paper, Grey);
    EXPECT_EQ(opt.TextColor, Black);
    EXPECT_EQ(drop.ValueDisplay.Ink, Black);
    EXPECT_EQ(drop.ListDisplay.Paper, Grey);
    EXPECT_TRUE(drop.ListDisplay.OwnColors);
    EXPECT_EQ(array.RowPaper(0), Grey);
    EXPECT_EQ(array.RowInk(0), Black);
    ExpectNestedUntouched();
}

TEST_F(StyleWalk, ResetBringsTheDarkSchemeBack)
{
    // After the reset below, the second, face and hot colours take new values while the text
    // colour given here stays.
    button.SetColors(RGB(222, 101, 101), RGB(3, 3, 3), RGB(1, 1, 1), RGB(2, 2, 2));
    number.SetInk(RGB(192, 192, 192), true);
    label.DefaultInk = RGB(50, 60, 70);
    opt.DefaultTextColor = RGB(80, 80, 80);
    drop.ValueDisplay.DefaultPaper = RGB(9, 9, 9);
    array.DefaultPaper = RGB(11, 11, 11);
    panel.SetSysStyle(RGB(7, 7, 7));
    // False changes only the current paper, so the default recorded in SetUp stays in place for
    // the reset.
    paperLabel.SetPaper(RGB(36, 36, 36), false);

    panel.ResetStyle();
    EXPECT_EQ(panel.PanelColor, Dark);
    EXPECT_EQ(button.SecondColor, Black);
    EXPECT_EQ(button.FaceColor, RGB(111, 44, 44));
    EXPECT_EQ(button.HotColor, RGB(33, 66, 101));
    EXPECT_EQ(button.TextColor, RGB(222, 101, 101));   // not restored
    EXPECT_EQ(button.Look.Faces[KpStatePressed], KpFace::Solid(RGB(111, 44, 44)));
    EXPECT_EQ(button.Look.TextColors[KpStateHot], RGB(222, 101, 101));
    EXPECT_EQ(number.UsedStyle().Text, RGB(192, 192, 192));
    EXPECT_TRUE(number.IsNoBackground());
    // A no-background edit shows through: its palette's Base colour has zero alpha.
    EXPECT_EQ(number.palette().color(QPalette::Base).alpha(), 0);
    EXPECT_EQ(label.Ink(), RGB(50, 60, 70));
    EXPECT_EQ(paperLabel.Paper, RGB(10, 20, 30));   // the old default, not the dark paper
    EXPECT_EQ(opt.TextColor, RGB(80, 80, 80));
    EXPECT_TRUE(drop.ValueDisplay.OwnColors);
    EXPECT_EQ(drop.ValueDisplay.Paper, RGB(9, 9, 9));
    EXPECT_EQ(array.RowPaper(1), RGB(11, 11, 11));
    ExpectNestedUntouched();
}

TEST_F(StyleWalk, ResetAppliesTheLookOfTheCurrentStyleLetter)
{
    // With the style letter 'C', a reset gives the same hot face the system scheme gave.
    UiStyleLetter = 'C';
    panel.ResetStyle();
    EXPECT_EQ(button.Look.Faces[KpStateHot], KpFace::Solid(RGB(40, 92, 138)));
}

TEST_F(StyleWalk, LabelPaperPaintsUntilAResetRestoresTheDefault)
{
    KpText t(&panel);
    t.resize(40, 16);
    t.SetPaper(RGB(36, 36, 36), false);
    // Pixel (2,2) lies inside the 40 by 16 label, so it shows the painted paper.
    EXPECT_EQ(Render(t).pixelColor(2, 2), QColor(36, 36, 36));
    panel.ResetStyle();
    // This label never recorded a default paper with SetPaper(..., true), and after the reset its
    // paper is black.
    EXPECT_EQ(t.Paper, Black);
    EXPECT_EQ(Render(t).pixelColor(2, 2), QColor(0, 0, 0));
}

}
