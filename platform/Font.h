#pragma once
// A font description by value: face, pixel height and style flags. It is plain data, so that
// globals of this type can exist before the QApplication does; ToQFont makes the Qt font.
#include <QFont>
#include <string>

struct TFont {
    std::string Face = "sans-serif";   // "sans-serif" is the interface face; "Arial" maps to Liberation Sans
    int Height = 11;                   // pixels
    int Width = 0;                     // 0: the face's natural width
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    TFont WithHeight(int h) const
    {
        TFont f = *this;
        f.Height = h;
        return f;
    }
    TFont WithBold(bool b = true) const
    {
        TFont f = *this;
        f.Bold = b;
        return f;
    }
    TFont WithUnderline(bool u = true) const
    {
        TFont f = *this;
        f.Underline = u;
        return f;
    }
    bool operator==(const TFont&) const = default;
};

QFont ToQFont(const TFont& font);
