#pragma once
// Which interface sizes a screen can show. A size is offered only when every dialog of the game is
// whole at it inside the screen's work area, with room for a window frame: a dialog that leaves
// the screen loses its buttons, and the Options dialog its size list.
class QRect;
class TGameContext;

// Whether every dialog, each in its largest form, fits the area at the size: Options, Themes,
// High Hands with its new-entry box, About, the colour picker, the GO/STOP prompt and a message
// of eight lines (which has no frame).
bool DialogsFitAt(TGameContext& context, char sizeLetter, const QRect& area);

// How many interface sizes, from Normal up, fit the area; never fewer than one. The dialogs only
// grow with the size, so these are all the sizes that fit.
int FittingSizeCount(TGameContext& context, const QRect& area);
