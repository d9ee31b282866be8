#pragma once
#include <QString>

// Draws every card as the board draws it, cut from the theme picture at `themePath`, at the card
// widths of a few typical boards, with the card backs after them; writes a PNG to `outPath`.
bool WritePreview(const QString& themePath, const QString& backDir, const QString& outPath);
