#pragma once
// The standard colours of the interface. Controls read them when they paint or build a style;
// start-up and the interface-size change write them (reset, a few writes, finish), and finishing
// mirrors them into the application palette so that Qt's own drawing follows.
#include "platform/Color.h"

enum class KpSysColor { Paper, Light, Face, Highlight, HighlightText, Label, Text, Disabled, Shadow, Count };

COLORREF SColor(KpSysColor which);
void SetSColor(KpSysColor which, COLORREF color);

inline COLORREF SColorPaper() { return SColor(KpSysColor::Paper); }
inline COLORREF SColorLight() { return SColor(KpSysColor::Light); }
inline COLORREF SColorFace() { return SColor(KpSysColor::Face); }
inline COLORREF SColorHighlight() { return SColor(KpSysColor::Highlight); }
inline COLORREF SColorHighlightText() { return SColor(KpSysColor::HighlightText); }
inline COLORREF SColorLabel() { return SColor(KpSysColor::Label); }
inline COLORREF SColorText() { return SColor(KpSysColor::Text); }
inline COLORREF SColorDisabled() { return SColor(KpSysColor::Disabled); }
inline COLORREF SColorShadow() { return SColor(KpSysColor::Shadow); }

// Back to the built-in defaults (before a change of look writes its own colours).
void ChReset();
// Mirrors the table into the application palette (no-op before the application exists).
void ChFinish();
