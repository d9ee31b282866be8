#pragma once
// Interface sizes for window tests: sets the globals as the size table gives them and puts the
// old values back after each test.
#include "kit/KpSysColors.h"
#include "ui/UiGlobals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

struct TUiSize {
    char Letter;
    float ScaleX;
    float ScaleY;
    int FontHeight;
};

inline constexpr TUiSize UiSizes[] = {
    {'n', 1.0f, 1.0f, 11},         {'l', 1.2045455f, 1.1875f, 13}, {'j', 1.3863636f, 1.375f, 15},
    {'h', 1.6363636f, 1.6875f, 18}, {'e', 2.0f, 2.0625f, 22},       {'g', 2.3863637f, 2.375f, 26},
    {'c', 3.0f, 3.0f, 33},         {'s', 4.0f, 4.0f, 44},
};

inline const TUiSize& UiSizeOf(char letter)
{
    for (const TUiSize& s : UiSizes)
        if (s.Letter == letter)
            return s;
    return UiSizes[0];
}

class UiSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = UiFont;
        fontHeight = UiFontHeight;
        sx = UiScaleX;
        sy = UiScaleY;
        style = UiStyleLetter;
        size = UiSizeLetter;
        alt = UiAltButtonLook;
        SetSize('n');
        ChReset();
    }
    void TearDown() override
    {
        UiFont = font;
        UiFontHeight = fontHeight;
        UiScaleX = sx;
        UiScaleY = sy;
        UiStyleLetter = style;
        UiSizeLetter = size;
        UiAltButtonLook = alt;
        ChReset();
    }

    static void SetSize(char letter)
    {
        const TUiSize& s = UiSizeOf(letter);
        UiSizeLetter = letter;
        UiScaleX = s.ScaleX;
        UiScaleY = s.ScaleY;
        UiFontHeight = s.FontHeight;
        UiFont.Height = s.FontHeight;
    }

    // The first visible top-level widget of type T, or null.
    template <class T>
    static T* FindWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    // Runs `run` (which enters a modal loop) while `action` fires from inside it after `delayMs`;
    // a watchdog ends any dialog still open after `watchdogMs` with code 99, so nothing hangs.
    static void DuringModal(int delayMs, const std::function<void()>& action, const std::function<void()>& run,
                            int watchdogMs = 8000)
    {
        QTimer::singleShot(delayMs, qApp, action);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, qApp, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                if (auto* d = dynamic_cast<QDialog*>(w))
                    d->done(99);
        });
        watchdog.start(watchdogMs);
        run();
    }

    static QImage Render(QWidget& w)
    {
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

private:
    TFont font;
    int fontHeight = 11;
    float sx = 1, sy = 1;
    char style = 'W', size = 'n';
    bool alt = false;
};
