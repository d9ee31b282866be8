/*
 * Maps interface-size letters to scale factors, font height and line width through one fixed
 * table, and picks a letter from the screen's work area through a second table of thresholds.
 * SetUiGlobals writes the chosen size into the shared globals and into UiFont's height.
 * SetUiApplicationFont builds the application font from UiFontHeight, so it must follow
 * SetUiGlobals to see a new size. SetUiStyleColors rebuilds the standard colours from UiFaceColors
 * in the reset, write, finish order.
 */
#include "look/UiSizes.h"

#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

char SizeLetterForWorkArea(int workWidth, int workHeight)
{
    struct Row {
        int Width;
        int Height;
        char Letter;
    };
    static constexpr std::array<Row, 6> Rows = {{
        {1900, 1500, 'c'},
        {1510, 1190, 'g'},
        {1270, 1030, 'e'},
        {960, 850, 'h'},
        {800, 710, 'j'},
        {760, 630, 'l'},
    }};
    // Room is kept for the taskbar and the window's title.
    const int h = workHeight - 60;
    // Rows run from the largest size down, and both tests are strict. A 1366 by 768 area gives h
    // 708, fails the height of every row down to j (710), and gets 'l'.
    for (const Row& row : Rows)
        if (workWidth > row.Width && h > row.Height)
            return row.Letter;
    // A work area too small for 'l' gets Normal.
    return 'n';
}

char SizeLetterForScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 'n';
    const QRect area = screen->availableGeometry();
    // An empty work area yields Normal, the same as a missing screen.
    if (area.isEmpty())
        return 'n';
    return SizeLetterForWorkArea(area.width(), area.height());
}

std::span<const TUiSize> UiSizes()
{
    // The index is the position that UiSizePosition and UiSizeLetterAt use. Normal comes first, so
    // index 0 is the fallback for unknown letters.
    static constexpr std::array<TUiSize, 8> Sizes = {{
        {'n', "Normal", 1.0f, 1.0f, 11, 1},
        {'l', "Large", 53.0f / 44.0f, 19.0f / 16.0f, 13, 1},
        {'j', "Jumbo", 61.0f / 44.0f, 22.0f / 16.0f, 15, 1},
        {'h', "Huge", 72.0f / 44.0f, 27.0f / 16.0f, 18, 2},
        {'e', "Enormous", 2.0f, 33.0f / 16.0f, 22, 2},
        {'g', "Gigantic", 105.0f / 44.0f, 38.0f / 16.0f, 26, 2},
        {'c', "Colossal", 3.0f, 3.0f, 33, 3},
        {'s', "Super", 4.0f, 4.0f, 44, 3},
    }};
    return Sizes;
}

int UiSizePosition(char sizeLetter)
{
    const std::span<const TUiSize> sizes = UiSizes();
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].Letter == sizeLetter)
            return static_cast<int>(i);
    // Unknown letters fall back to position 0, so UiSizeFor always indexes inside the table.
    return 0;
}

char UiSizeLetterAt(int position)
{
    const std::span<const TUiSize> sizes = UiSizes();
    return position >= 0 && position < static_cast<int>(sizes.size()) ? sizes[position].Letter : 'n';
}

const TUiSize& UiSizeFor(char sizeLetter) { return UiSizes()[UiSizePosition(sizeLetter)]; }

void SetUiGlobals(char styleLetter, char sizeLetter, bool altButtonLook)
{
    UiStyleLetter = styleLetter;
    UiSizeLetter = sizeLetter;
    UiAltButtonLook = altButtonLook;

    // An unknown size letter is still stored in UiSizeLetter, while the values come from Normal.
    const TUiSize& size = UiSizeFor(sizeLetter);
    UiScaleX = size.ScaleX;
    UiScaleY = size.ScaleY;
    UiFontHeight = size.FontHeight;
    UiLineWidth = size.LineWidth;

    // Only UiFont's height changes; its face and other fields keep what InitUiFont set.
    UiFont.Height = UiFontHeight;
}

void SetUiApplicationFont()
{
    // Without a QGuiApplication there is no application font to set, so the call does nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    TFont standard;
    standard.Face = "sans-serif";
    standard.Height = UiFontHeight;
    QGuiApplication::setFont(ToQFont(standard));
}

void SetUiStyleColors(char styleLetter)
{
    // Resetting first stops colours written for an earlier style from carrying over. Entries not
    // written below keep their defaults.
    ChReset();
    if (styleLetter == 'S') {
        SetSColor(KpSysColor::Paper, UiFaceColors[0]);
        SetSColor(KpSysColor::Light, UiFaceColors[0]);
        SetSColor(KpSysColor::Face, UiFaceColors[1]);
    } else {
        SetSColor(KpSysColor::Paper, UiFaceColors[2]);
        SetSColor(KpSysColor::Light, UiFaceColors[2]);
        SetSColor(KpSysColor::Face, UiFaceColors[2]);
    }
    SetSColor(KpSysColor::Highlight, UiFaceColors[3]);
    // The palette changes only here, after every write.
    ChFinish();
}
