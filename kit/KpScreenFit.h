#pragma once
// The kit's names for the platform's rule that keeps windows within reach
// (platform/widgets/ScreenFit.h): the dialogs of the kit and of the game follow the same rule as
// the platform's own windows.
#include "platform/widgets/ScreenFit.h"

inline constexpr QMargins KpFrameReserve = FrameReserve;

inline QRect KpWorkArea(const QWidget& window) { return WorkAreaOf(window); }

inline bool KpFitsArea(QSize size, const QRect& area, const QMargins& frame = KpFrameReserve)
{
    return FitsArea(size, area, frame);
}

inline QRect KpMovedInside(const QRect& client, const QMargins& frame, const QRect& area)
{
    return MovedInside(client, frame, area);
}

inline QMargins KpFrameOf(const QWidget& window) { return FrameOf(window); }

inline void KpPlaceOnScreen(QWidget& window, const QRect& wanted) { PlaceOnScreen(window, wanted); }

inline void KpKeepOnScreen(QWidget& window) { KeepOnScreen(window); }
