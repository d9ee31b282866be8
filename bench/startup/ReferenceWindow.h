#pragma once
// The reference windows' shared frame: a full-screen window that paints what it is given over one
// black fill of its own, reports its first painted frame on standard output (FirstFrame.h) and
// quits, as the game's start-up wrapper does.
#include "FirstFrame.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

class TReferenceWindow : public QWidget {
public:
    explicit TReferenceWindow(std::function<void(QPainter&, const QRect&)> paint = {})
        : Paint(std::move(paint))
    {
        // The window's own black fill covers it: Qt need not clear it first, as the game's window
        // is not cleared.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Shows the window full screen on `screen`. Its size is given as well, as the game does:
    // without a window manager the full-screen state alone leaves the window at its default size.
    void Show(const QRect& screen)
    {
        setWindowTitle("Reference");
        setGeometry(screen);
        showFullScreen();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (Paint)
            Paint(painter, rect());
        if (Reported)
            return;
        Reported = true;
        QTimer::singleShot(0, [] {
            ReportFirstFrame();
            QCoreApplication::quit();
        });
    }

private:
    std::function<void(QPainter&, const QRect&)> Paint;
    bool Reported = false;
};
