/*
 * Tests the panel's rescale walk, its frames and painting, and the standard colour table. Rescale
 * places each direct child of a known kit kind at its base rectangle, scaled by the current
 * factors, and gives it the interface font plus any font delta. Nested panels, title boxes, their
 * contents and foreign widgets keep their geometry, and KpKindOf decides the kind. Other tests
 * check that frames move children inward, that the panel colour is painted only when opaque, and
 * that ChFinish copies the colour table into the application palette until ChReset.
 */
#include "KitFixture.h"
#include "kit/KpArray.h"
#include "kit/KpButton.h"
#include "kit/KpDrop.h"
#include "kit/KpEdit.h"
#include "kit/KpImgBox.h"
#include "kit/KpOpt.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "kit/KpTitleBox.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>

namespace {

// The picture box is a panel of its own kind: the walks leave it alone like any other panel.
static_assert(std::is_base_of_v<KpPanel, KpImgBox>);

class PanelRescale : public KitTest {
protected:
    // A panel holding one child of every kind the walk knows, and some it leaves alone.
    struct Fixture {
        // The panel is declared first because every child is built with it as parent. Members are
        // destroyed in reverse, so the children go before the panel.
        KpPanel panel;
        KpButton button{&panel};
        KpEditTx edit{&panel};
        KpEditNo number{&panel};
        KpText text{&panel};
        KpOpt opt{&panel};
        KpDrop drop{&panel};
        KpArray array{&panel};
        KpTitleBox box{&panel};
        KpPanel inner{&panel};
        KpButton grandchild{&inner};
        QLabel plain{&panel};

        Fixture()
        {
            panel.resize(600, 400);
            panel.SetBaseRect(4, 6, 500, 300, true);
            button.SetBaseRect(10, 10, 60, 22);
            edit.BaseRect = {10, 40, 100, 21};
            number.BaseRect = {10, 70, 33, 21};
            text.SetBaseRect(120, 10, 80, 15);
            opt.BaseRect = {120, 40, 150, 17};
            drop.BaseRect = {120, 70, 72, 21};
            array.BaseRect = {10, 100, 300, 120};
            box.SetBaseRect(320, 10, 150, 100, true);
            inner.SetBaseRect(320, 120, 100, 50, true);
            grandchild.SetBaseRect(5, 5, 40, 20);
            plain.setGeometry(400, 200, 30, 12);
            drop.AddItem(0, "Normal");
            array.AddColumn("A", 1);
        }
    };
};

TEST_F(PanelRescale, AtScaleOneReproducesEveryBaseRectangle)
{
    Fixture f;
    // With true, the panel moves itself as well. At scale 1, every rectangle comes back unchanged.
    f.panel.Rescale(true);
    EXPECT_EQ(f.panel.geometry(), QRect(4, 6, 500, 300));
    EXPECT_EQ(f.button.geometry(), QRect(10, 10, 60, 22));
    EXPECT_EQ(f.edit.geometry(), QRect(10, 40, 100, 21));
    EXPECT_EQ(f.number.geometry(), QRect(10, 70, 33, 21));
    EXPECT_EQ(f.text.geometry(), QRect(120, 10, 80, 15));
    EXPECT_EQ(f.opt.geometry(), QRect(120, 40, 150, 17));
    EXPECT_EQ(f.drop.geometry(), QRect(120, 70, 72, 21));
    EXPECT_EQ(f.array.geometry(), QRect(10, 100, 300, 120));
}

TEST_F(PanelRescale, PlacesAndRefontsEachKnownChildAtTheLargeSize)
{
    Fixture f;
    // The scales are 53 / 44 ≈ 1.2045 and 19 / 16 = 1.1875. For the button, 10 gives 12.05 and
    // 11.875, both rounding to 12. Then 60 * 1.2045 = 72.3 gives 72, and 22 * 1.1875 = 26.1 gives
    // 26. The font is 13 + 2 = 15 for the button and 13 - 1 = 12 for the text.
    SetSize(53.0f / 44.0f, 19.0f / 16.0f, 13);
    f.button.FontDelta = 2;
    f.text.FontDelta = -1;
    f.panel.Rescale(true);

    EXPECT_EQ(f.panel.geometry(), KpScaled({4, 6, 500, 300}));
    for (QWidget* w :
         std::initializer_list<QWidget*>{&f.button, &f.edit, &f.number, &f.text, &f.opt, &f.drop, &f.array}) {
        SCOPED_TRACE(typeid(*w).name());
        // Each kit type has its own BaseRect, so the one belonging to the widget under test is
        // chosen by address.
        const KpRect base = w == &f.button ? f.button.BaseRect
            : w == &f.edit                 ? f.edit.BaseRect
            : w == &f.number               ? f.number.BaseRect
            : w == &f.text                 ? f.text.BaseRect
            : w == &f.opt                  ? f.opt.BaseRect
            : w == &f.drop                 ? f.drop.BaseRect
                                           : f.array.BaseRect;
        EXPECT_EQ(w->geometry(), KpScaled(base));
    }
    EXPECT_EQ(f.button.geometry(), QRect(12, 12, 72, 26));

    EXPECT_EQ(f.button.font().pixelSize(), 15);   // delta 2
    EXPECT_EQ(f.text.font().pixelSize(), 12);     // delta -1
    EXPECT_EQ(f.edit.font().pixelSize(), 13);
    EXPECT_EQ(f.number.font().pixelSize(), 13);
    EXPECT_EQ(f.opt.font().pixelSize(), 13);
    // The drop and the array keep their fonts in display settings rather than the widget font, and
    // their line and row heights follow UiFont.
    EXPECT_EQ(f.drop.ValueDisplay.Font, UiFont);
    EXPECT_EQ(f.drop.ListDisplay.Font, UiFont);
    EXPECT_EQ(f.drop.ListLineHeight(), KpLineHeight(UiFont));
    EXPECT_EQ(f.array.CellDisplay.Font, UiFont);
    EXPECT_EQ(f.array.RowHeight(), KpLineHeight(UiFont));
    EXPECT_EQ(f.array.horizontalHeader()->font().pixelSize(), 13);
}

TEST_F(PanelRescale, ButtonWithoutDeltaGetsUiFontItself)
{
    Fixture f;
    SetSize(1.375f, 1.375f, 15);
    // Even without moving the panel itself, a button with no FontDelta gets exactly the interface
    // font.
    f.panel.Rescale(false);
    EXPECT_EQ(f.button.font(), ToQFont(UiFont));
}

TEST_F(PanelRescale, LeavesPanelsTitleBoxesGrandchildrenAndForeignControlsAlone)
{
    Fixture f;
    const QRect title = f.box.Title.geometry();
    const QFont titleFont = f.box.Title.font();
    // At about twice the size, any widget the walk touched would visibly move.
    SetSize(2.0f, 2.0625f, 22);
    f.panel.Rescale(false);

    EXPECT_EQ(f.panel.geometry(), QRect(4, 6, 500, 300));   // self false: not moved
    EXPECT_EQ(f.box.geometry(), QRect(320, 10, 150, 100));
    EXPECT_EQ(f.box.Title.geometry(), title);
    EXPECT_EQ(f.box.Title.font(), titleFont);
    EXPECT_EQ(f.inner.geometry(), QRect(320, 120, 100, 50));
    EXPECT_EQ(f.grandchild.geometry(), QRect(5, 5, 40, 20));
    EXPECT_EQ(f.plain.geometry(), QRect(400, 200, 30, 12));
}

TEST_F(PanelRescale, RecognisesKindsByTypeInListOrder)
{
    Fixture f;
    EXPECT_EQ(KpKindOf(&f.button), KpKind::Button);
    EXPECT_EQ(KpKindOf(&f.edit), KpKind::EditTx);
    EXPECT_EQ(KpKindOf(&f.number), KpKind::EditNo);
    EXPECT_EQ(KpKindOf(&f.text), KpKind::Text);
    // The title box's Title is a Text, yet the walk leaves it alone, as the test above shows.
    EXPECT_EQ(KpKindOf(&f.box.Title), KpKind::Text);
    EXPECT_EQ(KpKindOf(&f.opt), KpKind::Opt);
    EXPECT_EQ(KpKindOf(&f.drop), KpKind::Drop);
    EXPECT_EQ(KpKindOf(&f.array), KpKind::Array);
    // Title boxes and nested panels count as no kind, so the walk does not place them.
    EXPECT_EQ(KpKindOf(&f.box), KpKind::None);
    EXPECT_EQ(KpKindOf(&f.inner), KpKind::None);
    EXPECT_EQ(KpKindOf(&f.plain), KpKind::None);

    // A class derived from a kit control is that control's kind.
    struct BarButton : KpButton {};
    BarButton derived;
    // KpKindOf matches by type, so a subclass is recognised as the kit control it derives from.
    EXPECT_EQ(KpKindOf(&derived), KpKind::Button);
}

TEST_F(PanelRescale, ChildrenSitInsideThePanelsFrames)
{
    KpPanel panel;
    panel.SetFrame(KpFrameKind::Outset);
    panel.AddFrame(KpFrameKind::Inset);
    panel.resize(100, 60);
    KpText line(&panel);
    line.SetBaseRect(0, 6, 50, 20);
    // Outset and Inset together inset the contents by 4 pixels on each side. So base (0, 6) lands
    // at (4, 10), and the contents are 100 - 8 = 92 by 60 - 8 = 52.
    EXPECT_EQ(line.geometry(), QRect(4, 10, 50, 20));
    EXPECT_EQ(panel.contentsRect(), QRect(4, 4, 92, 52));   // the two frames take 8 px of width
}

TEST_F(PanelRescale, PaintsItsColourInsideItsFramesOnlyWhenOpaque)
{
    KpPanel panel;
    panel.resize(40, 30);
    panel.PanelColor = RGB(0, 0, 44);
    panel.SetFrame(KpFrameKind::ThinInset);
    QImage image = Render(panel);
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0, 0, 44));
    // A thin inset frame draws the shadow colour in the left column and the light colour in the
    // right one.
    EXPECT_EQ(image.pixelColor(0, 15), ToQColor(SColorShadow()));
    EXPECT_EQ(image.pixelColor(39, 15), ToQColor(SColorLight()));

    // A panel that is not opaque paints nothing inside its frames, so Render's magenta shows
    // through.
    panel.Opaque = false;
    image = Render(panel);
    EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::magenta));
}

class SysColors : public KitTest {};

TEST_F(SysColors, FinishingMirrorsTheTableIntoTheApplicationPalette)
{
    SetSColor(KpSysColor::Face, RGB(171, 171, 171));
    SetSColor(KpSysColor::Highlight, RGB(77, 101, 131));
    EXPECT_EQ(SColorFace(), RGB(171, 171, 171));
    // ChFinish copies Face into the palette's Window role and Highlight into its Highlight role.
    ChFinish();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(171, 171, 171));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(77, 101, 131));
    // ChReset returns the table to its defaults, so the face colour set above is gone.
    ChReset();
    EXPECT_NE(SColorFace(), RGB(171, 171, 171));
}

}
