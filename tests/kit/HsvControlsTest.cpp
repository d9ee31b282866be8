// The colour ramp and the colour wheel: the colour model's round trip, values set from code that
// run no action and keep the marks where they stand, and choosing by the mouse.
#include "kit/HsvControls.h"
#include "KitFixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

using HsvControls = KitTest;

void Press(QWidget& w, QPoint at, QEvent::Type type = QEvent::MouseButtonPress)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

TEST_F(HsvControls, EveryColourComesBackFromItsHueSaturationAndValue)
{
    int checked = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                const COLORREF c = RGB(r, g, b);
                ASSERT_EQ(ColorOfHsv(HsvOf(c)), c) << r << "," << g << "," << b;
                ++checked;
            }
    for (COLORREF c :
         {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 255), RGB(1, 0, 0), RGB(254, 255, 255)})
        EXPECT_EQ(ColorOfHsv(HsvOf(c)), c);
    EXPECT_GT(checked, 100000);
    const THsv red = HsvOf(RGB(255, 0, 0));
    EXPECT_FLOAT_EQ(red.H, 0);
    EXPECT_FLOAT_EQ(red.S, 1);
    EXPECT_FLOAT_EQ(red.V, 1);
    EXPECT_FLOAT_EQ(HsvOf(RGB(0, 0, 255)).H, 240);
    // A hue of 360 is red again.
    EXPECT_EQ(ColorOfHsv({360, 1, 1}), RGB(255, 0, 0));
}

TEST_F(HsvControls, AValueSetFromCodeRunsNoActionAndGreysKeepTheirHue)
{
    ColorRampCtrl ramp;
    ColorWheelCtrl wheel;
    for (THsvControl* c : std::initializer_list<THsvControl*>{&ramp, &wheel}) {
        c->resize(216, 168);
        int actions = 0;
        c->WhenAction = [&] { ++actions; };
        c->SetValue(RGB(0, 128, 255));
        EXPECT_EQ(c->GetValue(), RGB(0, 128, 255));
        const float hue = c->Hsv().H;
        // Grey keeps the hue, black the hue and the saturation.
        c->SetValue(RGB(90, 90, 90));
        EXPECT_EQ(c->GetValue(), RGB(90, 90, 90));
        EXPECT_FLOAT_EQ(c->Hsv().H, hue);
        EXPECT_FLOAT_EQ(c->Hsv().S, 0);
        c->SetValue(RGB(0, 128, 255));
        const float saturation = c->Hsv().S;
        c->SetValue(RGB(0, 0, 0));
        EXPECT_FLOAT_EQ(c->Hsv().H, hue);
        EXPECT_FLOAT_EQ(c->Hsv().S, saturation);
        EXPECT_EQ(actions, 0);
    }
}

TEST_F(HsvControls, TheRampChoosesSaturationAndValueInItsFieldAndTheHueInItsStrip)
{
    ColorRampCtrl ramp;
    ramp.resize(216, 168);
    ramp.SetValue(RGB(255, 0, 0));
    std::vector<COLORREF> seen;
    ramp.WhenAction = [&] { seen.push_back(ramp.GetValue()); };

    // Top left of the field: white at every hue; bottom: black. A press just outside the field
    // counts as one on its edge.
    Press(ramp, QPoint(0, 0));
    EXPECT_EQ(ramp.GetValue(), RGB(255, 255, 255));
    Press(ramp, QPoint(30, 167), QEvent::MouseMove);
    EXPECT_EQ(ramp.GetValue(), RGB(0, 0, 0));
    Press(ramp, QPoint(30, 167), QEvent::MouseButtonRelease);
    ASSERT_EQ(seen.size(), 2u);

    // The top right corner of the field is the full hue; a third of the strip down is blue.
    const QPoint topRight = ramp.FieldRect().topRight();
    Press(ramp, topRight);
    Press(ramp, topRight, QEvent::MouseButtonRelease);
    EXPECT_EQ(ramp.GetValue(), RGB(255, 0, 0));
    EXPECT_EQ(ramp.FieldPoint(), topRight);
    const QRect strip = ramp.StripRect();
    const QPoint third(strip.center().x(), strip.top() + (strip.height() - 1) * 2 / 3);
    Press(ramp, third);
    Press(ramp, third, QEvent::MouseButtonRelease);
    EXPECT_NEAR(ramp.Hsv().H, 240, 2.5);   // a pixel of the strip is over two degrees
    EXPECT_LT(GetRValue(ramp.GetValue()), 8);
    EXPECT_EQ(GetBValue(ramp.GetValue()), 255);

    // The same point again changes nothing and runs no action.
    const std::size_t before = seen.size();
    Press(ramp, third);
    EXPECT_EQ(seen.size(), before);

    // The colour handed back by its owner leaves the marks in place.
    const QPoint mark = ramp.FieldPoint();
    ramp.SetValue(ramp.GetValue());
    EXPECT_EQ(ramp.FieldPoint(), mark);
}

TEST_F(HsvControls, TheWheelChoosesHueAndSaturationAroundItsCentreAndTheValueInItsStrip)
{
    ColorWheelCtrl wheel;
    wheel.resize(216, 168);
    wheel.SetValue(RGB(255, 255, 255));
    int actions = 0;
    wheel.WhenAction = [&] { ++actions; };

    const QPoint c = wheel.Centre();
    const int r = wheel.Radius();
    Press(wheel, c + QPoint(r, 0));
    EXPECT_EQ(wheel.GetValue(), RGB(255, 0, 0));
    Press(wheel, c + QPoint(0, -r), QEvent::MouseMove);
    EXPECT_NEAR(wheel.Hsv().H, 90, 0.5);
    Press(wheel, c, QEvent::MouseMove);
    EXPECT_EQ(wheel.GetValue(), RGB(255, 255, 255));
    Press(wheel, c, QEvent::MouseButtonRelease);
    EXPECT_EQ(actions, 3);

    // Outside the disc and the strip nothing is chosen.
    Press(wheel, QPoint(0, 0));
    EXPECT_EQ(actions, 3);

    // The bottom of the value strip is black; the mark on the disc keeps its place.
    wheel.SetValue(RGB(0, 255, 0));
    const QPoint mark = wheel.FieldPoint();
    Press(wheel, QPoint(wheel.width() - 2, wheel.height() - 1));
    EXPECT_EQ(wheel.GetValue(), RGB(0, 0, 0));
    EXPECT_EQ(wheel.FieldPoint(), mark);
    EXPECT_EQ(wheel.StripPoint().y(), wheel.StripRect().bottom());
}

}
