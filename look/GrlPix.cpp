/*
 * Backs the image list with a fixed table of names, sizes and hot spots and a per-index cache that
 * reads each picture from the resources on its first Get. The free functions forward to the single
 * list returned by Iml(). FindSized tries the size-suffixed name before the base name. A
 * mutex-guarded map from names to lists is filled during static initialisation, and FindImageList
 * looks lists up in it by name.
 */
#include "look/GrlPix.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QString>
#include <array>
#include <map>
#include <mutex>

namespace GrlPix {
namespace {

// Each entry's position is its index for Get, Info and HotSpot; the size variants follow their
// base name.
constexpr std::array<TPixInfo, Count> Table = {{
    {"TovIconJ", 48, 48, 0, 0},   {"TovIcon", 32, 32, 15, 15},  {"Min", 16, 16, 0, 0},
    {"MinL", 19, 19, 0, 0},       {"MinJ", 22, 22, 0, 0},       {"MinH", 27, 27, 0, 0},
    {"MinE", 33, 33, 0, 0},       {"MinG", 38, 38, 0, 0},       {"exit", 16, 16, 0, 0},
    {"exitL", 19, 19, 0, 0},      {"exitJ", 22, 22, 0, 0},      {"exitH", 27, 27, 0, 0},
    {"exitE", 33, 33, 0, 0},      {"exitG", 38, 38, 0, 0},      {"about", 16, 16, 0, 0},
    {"aboutL", 19, 19, 0, 0},     {"aboutJ", 22, 22, 0, 0},     {"aboutH", 27, 27, 0, 0},
    {"aboutE", 33, 33, 0, 0},     {"aboutG", 38, 38, 0, 0},     {"onred", 16, 16, 0, 0},
    {"onredL", 19, 19, 0, 0},     {"onredJ", 22, 22, 0, 0},     {"onredH", 27, 27, 0, 0},
    {"onredE", 33, 33, 0, 0},     {"onredG", 38, 38, 0, 0},     {"off", 16, 16, 0, 0},
    {"offL", 19, 19, 0, 0},       {"offJ", 22, 22, 0, 0},       {"offH", 27, 27, 0, 0},
    {"offE", 33, 33, 0, 0},       {"offG", 38, 38, 0, 0},       {"HiHnds", 41, 23, 0, 0},
    {"HiHndsL", 48, 27, 0, 0},    {"HiHndsJ", 56, 32, 0, 0},    {"HiHndsH", 67, 38, 0, 0},
    {"HiHndsE", 82, 47, 0, 0},    {"HiHndsG", 97, 55, 0, 0},    {"HiHndsX", 52, 30, 25, 13},
    {"MoveAll", 32, 32, 16, 16},  {"MoveNotJ", 48, 48, 0, 0},   {"MoveNot", 32, 32, 0, 0},
    {"TovNota", 32, 32, 0, 0},    {"MoveNotx", 32, 32, 15, 15}, {"emptycur", 32, 32, 15, 14},
    {"HndThere", 32, 32, 15, 13}, {"HndPinch", 32, 32, 8, 7},   {"Trans", 4, 4, 1, 1},
}};

// Pictures are embedded as ":/pix/<name>.png"; one that is missing is a transparent picture of
// its size, so that the list always answers every index with the right size.
QImage Load(int index)
{
    // index is taken to be in range; Get checks it before calling.
    const TPixInfo& info = Table[index];
    // Read as PNG outright: guessing the format would load every image plugin Qt has.
    QImageReader reader(QStringLiteral(":/pix/%1.png").arg(QLatin1String(info.Name)), "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // A picture of the wrong size is replaced, not scaled, so Get's result always has the table's
    // size.
    if (image.isNull() || image.width() != info.Width || image.height() != info.Height) {
        image = QImage(info.Width, info.Height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    // Every cached picture is ARGB32, whatever format the file held.
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool InRange(int index) { return index >= 0 && index < Count; }

}

// Unlike Get and HotSpot, Info checks with at(), which throws std::out_of_range for a bad index.
const TPixInfo& TImageList::Info(int index) const { return Table.at(static_cast<size_t>(index)); }

int TImageList::Find(std::string_view name) const
{
    // A linear scan over the 48 names; the first match is returned.
    for (int i = 0; i < Count(); ++i)
        if (name == Table[i].Name)
            return i;
    return -1;
}

QImage TImageList::Get(int index) const
{
    // Pictures need a QGuiApplication. With only a QCoreApplication, or none, the result is a null
    // image and nothing is cached, so a later call made once the application exists still loads
    // the picture.
    if (!InRange(index) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    // The cache lives until program exit. Load never returns an empty picture for these sizes, so
    // each index loads at most once.
    static std::array<QImage, GrlPix::Count> cache;
    if (cache[index].isNull())
        cache[index] = Load(index);
    // The returned QImage shares the cached data; a caller that changes it detaches its own copy.
    return cache[index];
}

QPoint TImageList::HotSpot(int index) const
{
    if (!InRange(index))
        return {};
    return {Table[index].HotX, Table[index].HotY};
}

TImageList& Iml()
{
    static TImageList list;
    return list;
}

const TPixInfo& Info(int index) { return Iml().Info(index); }
int Find(std::string_view name) { return Iml().Find(name); }
QImage Get(int index) { return Iml().Get(index); }
QPoint HotSpot(int index) { return Iml().HotSpot(index); }

std::string_view SizeSuffix(char sizeLetter)
{
    switch (sizeLetter) {
    case 'l':
        return "L";
    case 'j':
        return "J";
    case 'h':
        return "H";
    case 'e':
        return "E";
    case 'g':
    case 'c':
    case 's':
        return "G";
    default:
        return {};
    }
}

int FindSized(std::string_view base, char sizeLetter)
{
    const std::string_view suffix = SizeSuffix(sizeLetter);
    // With no suffix, as for Normal, only the base name is looked up. For example, "exit" with 'j'
    // finds "exitJ" at 10, and with 'c' it finds "exitG" at 13.
    if (!suffix.empty()) {
        const int sized = Find(std::string(base) + std::string(suffix));
        if (sized >= 0)
            return sized;
    }
    return Find(base);
}

}

namespace {

// Maps list names to lists that the registry does not own; the lock guards the map for every
// lookup and registration.
struct TListRegistry {
    std::mutex Lock;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, GrlPix::TImageList*, std::less<>> Lists;
};

TListRegistry& Registry()
{
    // A function-local static, so the registry is built on first use, even when RegisterGrlPix
    // runs during static initialisation.
    static TListRegistry registry;
    return registry;
}

// The image list is registered during static initialisation, before the program's start-up.
[[maybe_unused]] const bool grlPixRegistered = (RegisterGrlPix(), true);

}

void RegisterGrlPix()
{
    TListRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.Lock);
    // Repeat calls store the same pointer again under the same name.
    registry.Lists["GrlPix"] = &GrlPix::Iml();
}

GrlPix::TImageList* FindImageList(std::string_view name)
{
    TListRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.Lock);
    const auto it = registry.Lists.find(name);
    // A null result means no list was registered under that name.
    return it == registry.Lists.end() ? nullptr : it->second;
}
