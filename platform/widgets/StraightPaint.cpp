#include "platform/widgets/StraightPaint.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

// What was found out about a window's backing store, kept with the window's native handle, which
// goes with the store: a window made anew gets a new store, which is asked again.
class TStoreFacts : public QObject {
public:
    static constexpr const char* Name = "StraightPaintStoreFacts";
    explicit TStoreFacts(QWindow& handle)
        : QObject(&handle)
    {
        setObjectName(QLatin1String(Name));
    }
    const QBackingStore* Store = nullptr;
    const uchar* Bits = nullptr;
    bool Shared = false;
};

bool CoveredByChild(const QWidget& window, const QRegion& area)
{
    for (const QObject* child : window.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible() && area.intersects(widget->geometry()))
            return true;
    }
    return false;
}

}

bool PaintStraightToWindow(QWidget& window, const QRegion& area, const std::function<void(QPainter&)>& paint)
{
    // A window just hidden stays exposed until the server's word of it arrives.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isWindow() || !window.isVisible()
        || area.isEmpty())
        return false;
    QWindow* handle = window.windowHandle();
    QBackingStore* store = window.backingStore();
    if (!handle || !handle->isExposed() || !store || store->size() != window.size()
        || CoveredByChild(window, area))
        return false;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto& image = static_cast<QImage&>(*device);
    if (image.isNull() || !SharedWithServer(window, image.constBits()))
        return false;
    {
        QPainter painter(&image);
        painter.setClipRegion(area);
        paint(painter);
    }
    store->flush(area, handle);
    return true;
}

bool SharedWithServer(QWidget& window, const uchar* bits)
{
    QWindow* handle = window.windowHandle();
    QBackingStore* store = window.backingStore();
    if (!handle || !store || !bits)
        return false;
    auto* facts = dynamic_cast<TStoreFacts*>(handle->findChild<QObject*>(QLatin1String(TStoreFacts::Name), Qt::FindDirectChildrenOnly));
    if (!facts)
        facts = new TStoreFacts(*handle);   // owned by the handle
    // Asked once for each store and place of its pixels: a new place comes only with a new size.
    if (facts->Store != store || facts->Bits != bits) {
        facts->Store = store;
        facts->Bits = bits;
        facts->Shared = InSharedMapping(bits);
    }
    return facts->Shared;
}

bool InSharedMapping(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    // Each line: "start-end perms offset device inode [path]", the addresses in hexadecimal; the
    // fourth letter of perms is "s" for a shared mapping, "p" for a private one.
    while (std::getline(maps, line)) {
        const char* const last = line.data() + line.size();
        std::uintptr_t start = 0, end = 0;
        const auto first = std::from_chars(line.data(), last, start, 16);
        if (first.ec != std::errc{} || first.ptr == last || *first.ptr != '-')
            continue;
        const auto second = std::from_chars(first.ptr + 1, last, end, 16);
        if (second.ec != std::errc{} || last - second.ptr < 5)
            continue;
        if (at >= start && at < end)
            return second.ptr[4] == 's';
    }
    return false;
}
