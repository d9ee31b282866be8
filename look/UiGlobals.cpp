#include "look/UiGlobals.h"

TFont UiFont;
int UiFontHeight = 11;
int UiLineWidth = 1;
float UiScaleX = 1.0f;
float UiScaleY = 1.0f;
char UiStyleLetter = 'W';
char UiSizeLetter = 'n';
bool UiAltButtonLook = false;
const std::array<COLORREF, 4> UiFaceColors = {RGB(212, 212, 212), RGB(191, 191, 191), RGB(171, 171, 171),
                                              RGB(77, 101, 131)};

void InitUiFont()
{
    UiFont = TFont{};
    UiFont.Face = "sans-serif";
    UiFont.Height = UiFontHeight;
}

namespace {
// Runs during static initialisation, as the font must exist before start-up code reads it.
const bool uiFontReady = (InitUiFont(), true);
}
