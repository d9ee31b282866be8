#pragma once
// The interface sizes, the rule that picks one from the screen at the first start, and applying a
// size and a look to the interface globals, the application font and the standard colours.
// TGameContext::SetUiScale applies a size through these.
#include <span>

// The values of one interface size.
struct TUiSize {
    char Letter;
    const char* Name;   // as the Options dialog lists it
    float ScaleX;
    float ScaleY;
    int FontHeight;
    int LineWidth;
};

// The eight sizes, from Normal up: each larger than the one before, and the order in which the
// Options dialog lists them.
std::span<const TUiSize> UiSizes();

// The size of a letter; any letter that is none of the eight gets the Normal size.
const TUiSize& UiSizeFor(char sizeLetter);

// A size's place among the eight, 0 (Normal) for any other letter; and the letter at a place, 'n'
// for a place outside them.
int UiSizePosition(char sizeLetter);
char UiSizeLetterAt(int position);

// The size letter for a work area of the given size: the first row of the table whose two tests
// hold; the rule never picks 's'.
char SizeLetterForWorkArea(int workWidth, int workHeight);

// The size letter for the primary screen's work area, 'n' when it cannot be read.
char SizeLetterForScreen();

// Sets the interface globals (style, size values, font height, button look) for the letters; the
// application font is left alone.
void SetUiGlobals(char styleLetter, char sizeLetter, bool altButtonLook);

// Makes the application's standard font the interface face at UiFontHeight; nothing happens
// before the application exists.
void SetUiApplicationFont();

// Sets the standard colours for the style letter: 'S' the system look, any other the dark one.
void SetUiStyleColors(char styleLetter);
