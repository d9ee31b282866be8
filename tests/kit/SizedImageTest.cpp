/*
 * Checks how a button picks a picture from the GrlPix list for the current interface size: the
 * base name plus that size's suffix, the base picture when no variant exists, a rescaled Gigantic
 * picture for the 'c' and 's' sizes, the old image kept for an unknown name, and a one-colour copy
 * for mode 'M'. Each case sets the size first and then builds a fresh button, so the lookup sees
 * the size in force.
 */
#include "support/UiSizeFixture.h"

#include "kit/KpButton.h"
#include "look/GrlPix.h"

namespace {

class SizedImage : public UiSizeTest {};

// Finds a picture by name and returns its image, so an expected entry can be compared with
// whatever the button chose.
QImage Pix(const char* name) { return GrlPix::Get(GrlPix::Find(name)); }

TEST_F(SizedImage, TakesTheVariantOfTheSizeOrTheBaseName)
{
    struct Case {
        char Size;
        const char* Base;
        const char* Expected;
    } cases[] = {
        {'n', "Min", "Min"},           {'l', "Min", "MinL"},     {'j', "exit", "exitJ"},
        {'h', "about", "aboutH"},      {'e', "onred", "onredE"}, {'g', "HiHnds", "HiHndsG"},
        {'x', "off", "off"},       // an unknown size has no suffix
        {'l', "Trans", "Trans"},   // no variant in the list: the base picture
        {'g', "HndPinch", "HndPinch"},
    };
    for (const Case& c : cases) {
        SetSize(c.Size);
        KpButton b;
        b.SetSizedImage(c.Base, 'W');
        EXPECT_EQ(b.Image(), Pix(c.Expected)) << c.Base << " at " << c.Size;
    }
}

// GrlPixTest shows 'c' and 's' both map to the "G" suffix, so these sizes differ only in how that
// picture is rescaled.
TEST_F(SizedImage, ColossalAndSuperRescaleTheGiganticPicture)
{
    struct Case {
        char Size;
        const char* Base;
        QSize Expected;
    } cases[] = {
        {'c', "Min", {48, 48}},     {'s', "Min", {64, 64}}, {'c', "HiHnds", {123, 69}},
        {'s', "HiHnds", {163, 93}}, {'c', "Trans", {5, 5}},   // no "G" variant: the base, rescaled
        {'s', "TovIcon", {54, 54}},
    };
    for (const Case& c : cases) {
        SetSize(c.Size);
        KpButton b;
        b.SetSizedImage(c.Base, 'W');
        EXPECT_EQ(b.Image().size(), c.Expected) << c.Base << " at " << c.Size;
    }
}

TEST_F(SizedImage, UnknownNameKeepsTheImage)
{
    for (char size : {'n', 'l', 'c'}) {
        SetSize(size);
        KpButton b;
        b.SetImage(Pix("exit"));
        b.SetSizedImage("NoSuchPicture", 'W');
        EXPECT_EQ(b.Image(), Pix("exit")) << size;
    }
}

TEST_F(SizedImage, OtherModesSetAMonochromeImageInTheTextColour)
{
    KpButton b;
    b.SetColors(RGB(10, 200, 30), 0, RGB(111, 44, 44), RGB(33, 66, 101));
    b.SetSizedImage("Min", 'M');
    // Converted to ARGB32 so that each source pixel yields an alpha to compare with the button's
    // image.
    const QImage source = Pix("Min").convertToFormat(QImage::Format_ARGB32);
    const QImage mono = b.Image();
    ASSERT_EQ(mono.size(), source.size());
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x) {
            const QRgb m = mono.pixel(x, y);
            EXPECT_EQ(qAlpha(m), qAlpha(source.pixel(x, y)));
            // Alpha is compared at every pixel, colour only where the pixel is fully opaque; there
            // it must be the first colour given to SetColors.
            if (qAlpha(m) == 255) {
                EXPECT_EQ(QColor(m), QColor(10, 200, 30)) << x << "," << y;
            }
        }
}

}
