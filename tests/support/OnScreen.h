#pragma once
// For tests on a real window system (X_SERVER in tests/CMakeLists.txt): waiting until a window is on
// the screen, and reading back the pixels the screen has of it.
#include "support/HangLimit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace OnScreen {

// Shows `window` and waits until the window system has mapped and exposed it at its present size;
// false when it never did (within the hang limit).
inline bool Show(QWidget& window)
{
    window.show();
    QElapsedTimer waited;
    waited.start();
    const auto ready = [&] {
        const QWindow* handle = window.windowHandle();
        return handle && handle->isExposed() && handle->size() == window.size();
    };
    while (!ready() && waited.elapsed() < TestSupport::HangMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    return ready();
}

// The window's pixels as the screen has them, read back from the window system.
inline QImage Pixels(const QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

}
