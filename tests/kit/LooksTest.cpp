/*
 * Tests the kit button's looks. It checks the default Trans face and grey text, the faces and text
 * colours picked for each combination of style letter, alternate look and flat face, and painting
 * of the face for the button's visual state. It also covers picture faces stretched around their
 * hot spot, rescaling with a font delta, and right presses that run only WhenRightDown.
 */
#include "KitFixture.h"
#include "kit/KpButton.h"
#include "kit/KpPanel.h"
#include "look/GrlPix.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

class Looks : public KitTest {};

// Grey192 is a new button's text colour in every state; Blue is the hot face expected from the
// non-alternate 'S' and 'C' looks.
const COLORREF Grey192 = RGB(192, 192, 192);
const COLORREF Blue = RGB(40, 92, 138);

TEST_F(Looks, NewButtonShowsTransWithItsOwnColours)
{
    KpButton b;
    const KpFace trans = KpTransFace();
    // Trans is a picture face rather than a solid one; its hot spot is the point the stretch
    // pivots on, as in the picture face test below.
    EXPECT_TRUE(trans.IsImage);
    EXPECT_EQ(trans.Image, GrlPix::Get(47));
    EXPECT_EQ(trans.HotSpot, QPoint(1, 1));
    EXPECT_EQ(b.Look.Faces[KpStateNormal], trans);
    EXPECT_EQ(b.Look.Faces[KpStateDisabled], trans);
    // The braces used further down list faces as normal, hot, pressed, disabled, in the same order
    // as these defaults.
    EXPECT_EQ(b.Look.Faces[KpStateHot], KpFace::Solid(RGB(33, 66, 101)));
    EXPECT_EQ(b.Look.Faces[KpStatePressed], KpFace::Solid(RGB(101, 44, 44)));
    for (COLORREF c : b.Look.TextColors)
        EXPECT_EQ(c, Grey192);
    // The button's Style() must agree with its Look field.
    EXPECT_EQ(b.Style(), b.Look);
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
}

// Every look over (style letter, alternate look, flat face).
TEST_F(Looks, EveryLookByStyleLetterAlternateLookAndFlatFace)
{
    for (char letter : {'W', 'S', 'C'})
        for (bool alt : {false, true})
            for (bool flat : {false, true}) {
                SCOPED_TRACE(testing::Message() << letter << " alt " << alt << " flat " << flat);
                // These globals are set before the button is built and coloured. The fixture's
                // snapshot puts them back after the test.
                UiStyleLetter = letter;
                UiAltButtonLook = alt;
                KpButton b;
                b.FlatFace = flat;
                // Only the 'W' look uses the arguments as faces: the first is the text colour, the
                // third is the pressed face (and the idle face when flat), the fourth is the hot
                // face. The other looks use at most the first, as a text colour. The second
                // argument is only stored in SecondColor.
                b.SetColors(RGB(202, 181, 141), RGB(5, 5, 5), RGB(111, 44, 44), RGB(33, 66, 101));
                EXPECT_EQ(b.SecondColor, RGB(5, 5, 5));

                const KpButtonStyle normal = KpButtonStyle::StyleNormal();
                const KpButtonStyle edge = KpButtonStyle::StyleEdge();
                const KpFace trans = KpTransFace();
                // This solid face is the pressed face of the non-alternate 'S' and 'C' looks, and
                // their idle face when flat.
                const KpFace alt188 = KpFace::Solid(RGB(188, 56, 56));
                KpButtonStyle want;
                if (letter == 'W') {
                    want = normal;
                    const KpFace idle = flat ? KpFace::Solid(RGB(111, 44, 44)) : trans;
                    want.Faces = {idle, KpFace::Solid(RGB(33, 66, 101)), KpFace::Solid(RGB(111, 44, 44)),
                                  idle};
                    want.TextColors.fill(RGB(202, 181, 141));
                } else if (letter == 'S' && alt) {
                    // The alternate 'S' look keeps the edge style's text colours. Unflat, it swaps
                    // the edge style's idle and hot faces; flat, the idle and disabled faces take
                    // the pressed face.
                    want = edge;
                    if (flat)
                        want.Faces[KpStateNormal] = want.Faces[KpStateDisabled] = edge.Faces[KpStatePressed];
                    else
                        want.Faces = {edge.Faces[KpStateHot], edge.Faces[KpStateNormal],
                                      edge.Faces[KpStatePressed], edge.Faces[KpStateHot]};
                } else if (letter == 'S') {
                    // The plain 'S' look idles on the system face colour, or on the pressed face
                    // when flat, and keeps the normal style's text colours.
                    want = normal;
                    const KpFace idle = flat ? alt188 : KpFace::Solid(SColorFace());
                    want.Faces = {idle, KpFace::Solid(Blue), alt188, idle};
                } else if (alt) {   // 'C'
                    // The alternate 'C' look takes the edge faces as they are. Flat, it idles on
                    // the pressed face with the first SetColors colour as text; unflat, its text
                    // is black.
                    want = edge;
                    if (flat) {
                        want.Faces[KpStateNormal] = want.Faces[KpStateDisabled] = edge.Faces[KpStatePressed];
                        want.TextColors.fill(RGB(202, 181, 141));
                    } else {
                        want.TextColors.fill(RGB(0, 0, 0));
                    }
                } else {
                    // The plain 'C' look idles on Trans unless flat. Its text is black, or the
                    // first SetColors colour when flat.
                    want = normal;
                    const KpFace idle = flat ? alt188 : trans;
                    want.Faces = {idle, KpFace::Solid(Blue), alt188, idle};
                    want.TextColors.fill(flat ? RGB(202, 181, 141) : RGB(0, 0, 0));
                }
                EXPECT_EQ(b.Look, want);
                EXPECT_EQ(b.Style(), want);
            }
}

TEST_F(Looks, EdgeStyleHasDistinctIdleAndHotFaces)
{
    // Otherwise the exchange of the alternate "S" look could not be seen.
    const KpButtonStyle edge = KpButtonStyle::StyleEdge();
    // If idle and hot were equal, the swap in the alternate 'S' look would change nothing. If
    // pressed equalled idle, neither would the flat variant's replacement.
    EXPECT_FALSE(edge.Faces[KpStateNormal] == edge.Faces[KpStateHot]);
    EXPECT_FALSE(edge.Faces[KpStatePressed] == edge.Faces[KpStateNormal]);
}

TEST_F(Looks, PaintsTheFaceOfItsVisualState)
{
    KpPanel panel;
    panel.resize(80, 40);
    panel.PanelColor = RGB(36, 36, 36);
    KpButton b(&panel);
    b.setText("Go");
    b.SetBaseRect(10, 10, 60, 22);
    // (12, 12) lies two pixels inside the button's corner at (10, 10).
    EXPECT_EQ(Render(panel).pixelColor(12, 12), QColor(36, 36, 36));   // "Trans" lets the panel through
    // setDown alone puts the button in the pressed state, without a click.
    b.setDown(true);
    EXPECT_EQ(b.VisualState(), KpStatePressed);
    EXPECT_EQ(Render(panel).pixelColor(12, 12), QColor(101, 44, 44));
    b.setDown(false);
    b.setEnabled(false);
    EXPECT_EQ(b.VisualState(), KpStateDisabled);
}

TEST_F(Looks, PictureFaceStretchesAroundItsHotSpot)
{
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 255));
    img.setPixelColor(0, 0, QColor(255, 0, 0));   // a corner keeps its size
    QImage out(20, 10, QImage::Format_ARGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    // With the hot spot at (1, 1), the corner before it keeps its size while the rest stretches
    // over 20 x 10. So the red pixel stays only at (0, 0), and (1, 1) and the middle are blue.
    KpPaintFace(p, QRect(0, 0, 20, 10), KpFace::Picture(img, QPoint(1, 1)));
    p.end();
    EXPECT_EQ(out.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(out.pixelColor(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(out.pixelColor(10, 5), QColor(0, 0, 255));
}

TEST_F(Looks, RescaleAndFontDelta)
{
    KpButton b;
    b.FontDelta = 2;
    b.BaseRect = {60, 22, 60, 22};
    // Rounding at 1.375: 60 * 1.375 = 82.5 gives 83, and 22 * 1.375 = 30.25 gives 30. The font is
    // 15 + FontDelta 2 = 17.
    SetSize(1.375f, 1.375f, 15);
    b.Rescale();
    EXPECT_EQ(b.font().pixelSize(), 17);
    EXPECT_EQ(b.geometry(), QRect(83, 30, 83, 30));
}

TEST_F(Looks, RightPressRunsTheCallbackOnly)
{
    KpButton b;
    b.resize(40, 20);
    int right = 0, clicks = 0;
    b.WhenRightDown = [&right] { ++right; };
    QObject::connect(&b, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    // A right press, checked to run WhenRightDown once while clicked never fires.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &press);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(clicks, 0);
}

}
