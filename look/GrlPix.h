#pragma once
// The program's own image list: 48 named pictures (icon, cursors, button faces in their size
// variants and the kit's "Trans" face), addressed by index or by name, and the registry through
// which image lists are found by their name ("GrlPix").
#include <QImage>
#include <QPoint>
#include <QSize>
#include <string>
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

// A named image list. The names, sizes and hot spots are plain data; the pictures are read from
// the program's resources on first use, and never before the application exists.
class TImageList {
public:
    int Count() const { return GrlPix::Count; }
    const TPixInfo& Info(int index) const;
    // Index of the image called `name` (exact, case-sensitive), or -1.
    int Find(std::string_view name) const;
    // The picture at `index`; a null image outside the list or before the application exists.
    QImage Get(int index) const;
    QPoint HotSpot(int index) const;
};

// The one image list; built on the first call (thread-safe), the same object afterwards.
TImageList& Iml();

// Name, size and hot spot of image `index` (0 <= index < Count).
const TPixInfo& Info(int index);

// Index of the image called `name` (exact, case-sensitive), or -1.
int Find(std::string_view name);

// The image at `index`; a null image for an index outside the list, or before the
// QGuiApplication exists.
QImage Get(int index);

// Hot spot of image `index`, (0,0) outside the list.
QPoint HotSpot(int index);

// The name suffix of the picture drawn for an interface size: "L", "J", "H", "E" for l, j, h, e;
// "G" for g, and for c and s, which rescale the Gigantic picture; none for Normal and any other.
std::string_view SizeSuffix(char sizeLetter);

// The index of `base` + the size's suffix, or of `base` itself when that variant is not in the
// list; -1 when neither is.
int FindSized(std::string_view base, char sizeLetter);

}

// Registers GrlPix::Iml() under the name "GrlPix". Safe at any time: it builds no picture.
void RegisterGrlPix();

// The image list registered under `name`, or null.
GrlPix::TImageList* FindImageList(std::string_view name);
