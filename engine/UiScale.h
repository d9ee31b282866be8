#pragma once
// The interface sizes and the rule that picks one from the screen at the first start. The
// operations that apply a size are members of TGameContext (SetUiScale and its neighbours).

// The values of one interface size.
struct TUiSize {
    char Letter;
    const char* Name;   // as the Options dialog lists it
    float ScaleX;
    float ScaleY;
    int FontHeight;
    int LineWidth;
};

// The size of a letter; any letter that is none of the eight gets the Normal size.
const TUiSize& UiSizeFor(char sizeLetter);

// The size letter for a work area of the given size: the first row of the table whose two tests
// hold; the rule never picks 's'.
char SizeLetterForWorkArea(int workWidth, int workHeight);

// The size letter for the primary screen's work area, 'n' when it cannot be read.
char SizeLetterForScreen();
