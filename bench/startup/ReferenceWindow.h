#pragma once
// The reference windows' shared frame: a full-screen window that paints what it is given, over a
// black background unless what it is given covers the whole window, reports its first painted
// frame on standard output (FirstFrame.h) and quits, as the game's start-up wrapper does.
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
    // Whether the paint covers every pixel of the window: then neither Qt nor the window clears it
    // first, as the game's window does not.
    enum class TCover { Partly, Whole };

    explicit TReferenceWindow(std::function<void(QPainter&, const QRect&)> paint = {},
                              TCover cover = TCover::Partly)
        : Paint(std::move(paint))
        , Cover(cover)
    {
        if (Cover == TCover::Whole)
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
        if (Cover == TCover::Partly)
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
    TCover Cover;
    bool Reported = false;
};
