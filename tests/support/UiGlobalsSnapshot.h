#pragma once
// The interface globals as a test found them, so that a fixture can put them back afterwards.
#include "look/UiGlobals.h"

struct TUiGlobalsSnapshot {
    TFont Font = UiFont;
    int FontHeight = UiFontHeight;
    int LineWidth = UiLineWidth;
    float ScaleX = UiScaleX;
    float ScaleY = UiScaleY;
    char Style = UiStyleLetter;
    char Size = UiSizeLetter;
    bool AltLook = UiAltButtonLook;

    void Restore() const
    {
        UiFont = Font;
        UiFontHeight = FontHeight;
        UiLineWidth = LineWidth;
        UiScaleX = ScaleX;
        UiScaleY = ScaleY;
        UiStyleLetter = Style;
        UiSizeLetter = Size;
        UiAltButtonLook = AltLook;
    }
};
