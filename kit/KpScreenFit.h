#pragma once
// Keeping windows within reach. Every dialog stands where its own rule puts it (over the board,
// or centred over the window that opened it) and is then moved into the part of its screen that
// windows may use, with room for the frame a window manager draws around it. A window too large
// for that area keeps its top-left corner in it: its title bar and first controls stay reachable.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Room kept for a window manager's frame while a window's own is not known: a title bar above and
// a border around (generous for the common desktops; a frame found later is used instead).
inline constexpr QMargins KpFrameReserve{8, 40, 8, 8};

// The available area (the screen less its panels) of the screen that the window belongs to (a
// dialog, that of the window that opened it; another window, its own); the primary screen's when
// there is none.
QRect KpWorkArea(const QWidget& window);

// Whether a window with a client area of `size` and a frame of `frame` fits in `area`.
bool KpFitsArea(QSize size, const QRect& area, const QMargins& frame = KpFrameReserve);

// The client rectangle moved as little as possible so that it and its frame lie inside `area`;
// too wide (too high), it lies with its frame at the area's left (top) edge.
QRect KpMovedInside(const QRect& client, const QMargins& frame, const QRect& area);

// The frame around the window: none for a frameless one, the window manager's once it is known,
// else the reserve.
QMargins KpFrameOf(const QWidget& window);

// Places the window's client area at `wanted` (global coordinates), moved inside the work area of
// its screen.
void KpPlaceOnScreen(QWidget& window, const QRect& wanted);

// Keeps the window on its screen whenever it is shown: where it was placed, or centred over the
// window it belongs to when nobody placed it, then moved inside.
void KpKeepOnScreen(QWidget& window);
