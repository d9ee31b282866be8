#pragma once
// Keeping windows within reach. Every window stands where its own rule puts it (over the board,
// centred over the window that opened it, beside the dialog that asked for it) and is then moved
// into the part of its screen that windows may use, with room for the frame a window manager draws
// around it. A window too large for that area keeps its top-left corner in it: its title bar and
// first controls stay reachable.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Room kept for a window manager's frame while a window's own is not known: a title bar above and
// a border around (generous for the common desktops; a frame found later is used instead).
inline constexpr QMargins FrameReserve{8, 40, 8, 8};

// The available area (the screen less its panels) of the screen that the window belongs to (a
// dialog, that of the window that opened it; another window, its own); the primary screen's when
// there is none.
QRect WorkAreaOf(const QWidget& window);

// Whether a window with a client area of `size` and a frame of `frame` fits in `area`.
bool FitsArea(QSize size, const QRect& area, const QMargins& frame = FrameReserve);

// The client rectangle moved as little as possible so that it and its frame lie inside `area`;
// too wide (too high), it lies with its frame at the area's left (top) edge.
QRect MovedInside(const QRect& client, const QMargins& frame, const QRect& area);

// The client rectangle of a window of `size` (with `frame` around it) beside `other` (a window's
// frame rectangle) in `area`: right of it where there is room, else left of it, else below it,
// else above it, its top (its left, below or above) in line with the other's. Where no side has
// room for the whole window, it becomes narrower to fit on the wider side, down to `leastWidth`;
// narrower still would not do, so then it covers of `other` what it must, on its left edge unless
// the right has clearly more room (dialogs keep their buttons on the right). The result lies
// inside the area.
QRect BesideOther(QSize size, int leastWidth, const QMargins& frame, const QRect& other, const QRect& area);

// The frame around the window: none for a frameless one, the window manager's once it is known,
// else the reserve.
QMargins FrameOf(const QWidget& window);

// Places the window's client area at `wanted` (global coordinates), moved inside the work area of
// its screen.
void PlaceOnScreen(QWidget& window, const QRect& wanted);

// Keeps the window on its screen whenever it is shown: where it was placed, or centred over the
// window it belongs to when nobody placed it, then moved inside.
void KeepOnScreen(QWidget& window);
