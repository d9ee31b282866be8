#include "KitFixture.h"
#include "kit/KpGeometry.h"
#include "look/UiGlobals.h"

#include <QWidget>

namespace {

struct ScaleCase {
    int v;
    float s;
    int expected;
};

class Scaling : public KitTest {};

TEST_F(Scaling, RoundsHalfUpInSinglePrecisionAndTruncatesTowardZero)
{
    const ScaleCase cases[] = {
        {10, 1.0f, 10},
        {-7, 1.0f, -6},    // -6.5 truncates toward zero
        {10, 1.25f, 13},   // 12.5 + 0.5 = 13.0
        {-3, 1.5f, -4},    // -4.5 + 0.5 = -4.0
        {-3, 1.25f, -3},   // -3.25 truncates toward zero, not down
        {60, 53.0f / 44.0f, 72},
        {22, 19.0f / 16.0f, 26},
        {10, 105.0f / 44.0f, 24},
        // In double precision this would be -6922: the product rounds to a float first.
        {-4994, 61.0f / 44.0f, -6923},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(KpScale(c.v, c.s), c.expected) << c.v << " x " << c.s;
}

TEST_F(Scaling, ScalesEachValueOfARectangleByItsOwnAxis)
{
    SetSize(53.0f / 44.0f, 19.0f / 16.0f, 13);
    EXPECT_EQ(KpScaled({60, 22, 60, 22}), QRect(72, 26, 72, 26));
    // The right edge is the scaled x plus the scaled width, not the scaled right edge.
    const QRect r = KpScaled({5, 0, 5, 1});
    EXPECT_EQ(r.x() + r.width(), KpScaleX(5) * 2);
}

TEST_F(Scaling, DeltaFontIsUiFontOrACopyWithTheDeltaHeight)
{
    SetSize(1.375f, 1.375f, 15);
    EXPECT_EQ(KpDeltaFont(0), UiFont);
    EXPECT_EQ(KpDeltaFont(2).Height, 17);
    EXPECT_EQ(KpDeltaFont(-4).Height, 11);
    EXPECT_EQ(KpDeltaFont(2).Face, UiFont.Face);
}

}
