#pragma once
// Which interface sizes a screen can show. A size fits when every dialog of the game is whole at
// it inside the screen's work area, with room for a window frame, and the button bar's groups lie
// one above the other within its height: a dialog that leaves the screen loses its buttons, and
// the Options dialog its size list. The Options dialog offers the sizes that fit; the main window
// uses the stored size where it fits and the largest that fits where it does not.
class QRect;
class TGameContext;

// Whether the size fits the area: every dialog, each in its largest form (Options, Themes, High
// Hands with its new-entry box, About, the colour picker, the GO/STOP prompt and a message of
// eight lines, which has no frame), and the button bar's groups in a window on it.
bool DialogsFitAt(TGameContext& context, char sizeLetter, const QRect& area);

// How many interface sizes, from Normal up, fit the area; never fewer than one. The dialogs only
// grow with the size, so these are all the sizes that fit.
int FittingSizeCount(TGameContext& context, const QRect& area);

// The size to use on the area for the stored one: the stored letter itself when it fits (or is
// none of the eight, which shows as Normal), else the largest size below it that fits, Normal at
// the least.
char FittingSizeLetter(TGameContext& context, char storedLetter, const QRect& area);
