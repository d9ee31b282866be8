#pragma once
// Showing part of a top-level window at once by painting it straight into the window's backing
// store and handing that part to the window system, without the widget repaint of
// QWidget::repaint. On X11 with a shared-memory backing store, that repaint first waits for a round
// trip to the X server whenever it paints over pixels it has shown before (so that the server has
// read them): two more wake-ups of the program, and the processor time they take, at every frame
// of an animation that redraws the same place. A frame painted straight in is shown long after
// the server read the one before, so that wait is left out.
#include <QRegion>
#include <QtGlobal>
#include <functional>

class QPainter;
class QWidget;

// Paints `area` of the top-level `window` with `paint`, given a painter in window coordinates
// clipped to the area, and shows it. Answers false, having done nothing, where it cannot: on any
// other window system, with a backing store that is not shared with the X server, a window that is
// not shown or is being resized, or an area that a child widget covers. The caller then repaints as
// usual.
bool PaintStraightToWindow(QWidget& window, const QRegion& area, const std::function<void(QPainter&)>& paint);

// Whether `bits`, the pixels of the top-level `window`'s backing store, are the ones the X server
// reads from: Qt keeps them in memory shared with the server, unless the server cannot share, the
// user turned it off or the window is small, and then it sends them over the connection, where a
// repaint never waits for the server. Asked of the system once for each store and place of its
// pixels, and kept with the window: another window, or a store made anew, is asked again.
bool SharedWithServer(QWidget& window, const uchar* bits);

// True when `address` lies in memory mapped shared with other processes.
bool InSharedMapping(const void* address);
