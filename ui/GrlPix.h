#pragma once
// The program's own image list: 48 named pictures (icon, cursors, button faces in their size
// variants and the kit's "Trans" face), addressed by index or by name.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <string_view>

namespace GrlPix {

constexpr int Count = 48;

struct TPixInfo {
    const char* Name;
    int Width;
    int Height;
    int HotX;
    int HotY;
};

// Name, size and hot spot of image `index` (0 <= index < Count).
const TPixInfo& Info(int index);

// Index of the image called `name` (exact, case-sensitive), or -1.
int Find(std::string_view name);

// The image at `index`; a null image for an index outside the list. Pictures are read from the
// program's resources on first use, so this needs a QGuiApplication.
QImage Get(int index);

// Hot spot of image `index`, (0,0) outside the list.
QPoint HotSpot(int index);

}
