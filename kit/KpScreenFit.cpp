#include "kit/KpScreenFit.h"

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
    const QRect area = KpWorkArea(window);
    return area.isEmpty() ? wanted : KpMovedInside(wanted, KpFrameOf(window), area);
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
                wanted.moveCenter(owner ? owner->geometry().center() : KpWorkArea(window).center());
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

QRect KpWorkArea(const QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool KpFitsArea(QSize size, const QRect& area, const QMargins& frame)
{
    return size.width() + frame.left() + frame.right() <= area.width()
        && size.height() + frame.top() + frame.bottom() <= area.height();
}

QRect KpMovedInside(const QRect& client, const QMargins& frame, const QRect& area)
{
    QRect moved = client;
    moved.moveLeft(
        MovedIn(client.x(), client.width(), frame.left(), frame.right(), area.x(), area.x() + area.width()));
    moved.moveTop(MovedIn(client.y(), client.height(), frame.top(), frame.bottom(), area.y(),
                          area.y() + area.height()));
    return moved;
}

QMargins KpFrameOf(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    // A window manager reports the frame only once it has put one around the window.
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible()) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    return KpFrameReserve;
}

void KpPlaceOnScreen(QWidget& window, const QRect& wanted)
{
    // Set even when unchanged: a window given a place keeps it, and Qt does not centre it again.
    window.setGeometry(Placed(window, wanted));
}

void KpKeepOnScreen(QWidget& window) { new TScreenKeeper(window); }
