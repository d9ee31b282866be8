#include "platform/widgets/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The window that this one belongs to, if any.
const QWidget* OwnerOf(const QWidget& window)
{
    const QWidget* parent = window.parentWidget();
    return parent ? parent->window() : nullptr;
}

const QScreen* ScreenOf(const QWidget& window)
{
    // A dialog opens over the window it belongs to, on that window's screen.
    const QWidget* owner = OwnerOf(window);
    const QWidget& anchor = owner ? *owner : window;
    // Where it stands decides: Qt may tie a window that has not shown yet to another screen.
    if (const QScreen* at = QGuiApplication::screenAt(anchor.geometry().center()))
        return at;
    return anchor.screen();
}

// One axis: the span [start, start + length) with `before` and `after` of frame, inside
// [low, high).
int MovedIn(int start, int length, int before, int after, int low, int high)
{
    const int least = low + before;
    const int most = high - after - length;
    return std::max(least, std::min(start, most));
}

QRect Placed(const QWidget& window, const QRect& wanted)
{
    const QRect area = WorkAreaOf(window);
    return area.isEmpty() ? wanted : MovedInside(wanted, FrameOf(window), area);
}

// Moves the window in each time it is shown.
class TScreenKeeper : public QObject {
public:
    explicit TScreenKeeper(QWidget& window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            QWidget& window = *static_cast<QWidget*>(watched);
            QRect wanted = window.geometry();
            if (!window.testAttribute(Qt::WA_Moved)) {
                const QWidget* owner = OwnerOf(window);
                wanted.moveCenter(owner ? owner->geometry().center() : WorkAreaOf(window).center());
            }
            // Set twice, the second time for real: a place given before the window's flags changed
            // would count as its frame's, and the window would show a title bar lower.
            const QRect placed = Placed(window, wanted);
            window.setGeometry(placed.translated(1, 0));
            window.setGeometry(placed);
        }
        return false;
    }
};

}   // namespace

QRect WorkAreaOf(const QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool FitsArea(QSize size, const QRect& area, const QMargins& frame)
{
    return size.width() + frame.left() + frame.right() <= area.width()
        && size.height() + frame.top() + frame.bottom() <= area.height();
}

QRect MovedInside(const QRect& client, const QMargins& frame, const QRect& area)
{
    QRect moved = client;
    moved.moveLeft(
        MovedIn(client.x(), client.width(), frame.left(), frame.right(), area.x(), area.x() + area.width()));
    moved.moveTop(MovedIn(client.y(), client.height(), frame.top(), frame.bottom(), area.y(),
                          area.y() + area.height()));
    return moved;
}

QRect BesideOther(QSize size, int leastWidth, const QMargins& frame, const QRect& other, const QRect& area)
{
    const int across = frame.left() + frame.right();
    const int down = frame.top() + frame.bottom();
    size = size.boundedTo(QSize(std::max(1, area.width() - across), std::max(1, area.height() - down)));
    leastWidth = std::min(leastWidth, size.width());
    const int otherRight = other.x() + other.width();
    const int otherBottom = other.y() + other.height();
    const int right = area.x() + area.width() - otherRight - across;
    const int left = other.x() - area.x() - across;
    const int below = area.y() + area.height() - otherBottom - down;
    const int above = other.y() - area.y() - down;

    // The client rectangle of `width` beside the other, on its right or its left.
    const auto onSide = [&](bool onRight, int width) {
        const int x = onRight ? otherRight + frame.left() : other.x() - frame.right() - width;
        return QRect(x, other.y() + frame.top(), width, size.height());
    };
    QRect placed;
    if (right >= size.width())
        placed = onSide(true, size.width());
    else if (left >= size.width())
        placed = onSide(false, size.width());
    else if (below >= size.height() || above >= size.height()) {
        const int x = other.x() + (other.width() - size.width()) / 2;
        const int y = below >= size.height() ? otherBottom + frame.top() : other.y() - frame.bottom() - size.height();
        placed = QRect(QPoint(x, y), size);
    } else if (std::max(left, right) >= leastWidth) {
        const bool onRight = right >= left;
        placed = onSide(onRight, onRight ? right : left);
    } else {
        // It must cover some of the other: its left edge rather than its right, where dialogs keep
        // their buttons, unless the right has clearly more room.
        const bool onRight = right > left + leastWidth / 4;
        placed = onSide(onRight, leastWidth);
    }
    return MovedInside(placed, frame, area);
}

QMargins FrameOf(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    // A window manager reports the frame only once it has put one around the window.
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible()) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    return FrameReserve;
}

void PlaceOnScreen(QWidget& window, const QRect& wanted)
{
    // Set even when unchanged: a window given a place keeps it, and Qt does not centre it again.
    window.setGeometry(Placed(window, wanted));
}

void KeepOnScreen(QWidget& window) { new TScreenKeeper(window); }
