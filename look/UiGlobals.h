#pragma once
// The interface size and look shared by every window and control. Only TGameContext::SetUiScale
// changes the size and look values after start-up.
#include "platform/Color.h"
#include "platform/Font.h"

#include <array>

extern TFont UiFont;
extern int UiFontHeight;
extern int UiLineWidth;
extern float UiScaleX;
extern float UiScaleY;
extern char UiStyleLetter;
extern char UiSizeLetter;
extern bool UiAltButtonLook;
extern const std::array<COLORREF, 4> UiFaceColors;

// Builds UiFont from the initial UiFontHeight.
void InitUiFont();
