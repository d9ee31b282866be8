#pragma once
// Interface sizes for window tests: sets the globals as the size table gives them and puts the
// old values back after each test.
#include "look/SysColors.h"
#include "look/UiGlobals.h"
#include "look/UiSizes.h"
#include "support/HangLimit.h"
#include "support/UiGlobalsSnapshot.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class UiSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = TUiGlobalsSnapshot{};
        SetSize('n');
        ChReset();
    }
    void TearDown() override
    {
        saved.Restore();
        ChReset();
    }

    static void SetSize(char letter)
    {
        const TUiSize& s = UiSizeFor(letter);
        UiSizeLetter = letter;
        UiScaleX = s.ScaleX;
        UiScaleY = s.ScaleY;
        UiFontHeight = s.FontHeight;
        UiFont.Height = s.FontHeight;
    }

    // The first visible top-level widget of type T, or null.
    template <class T> static T* FindWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    // Runs `run` (which enters a modal loop) while `action` fires from inside it after `delayMs`;
    // a watchdog ends any dialog still open after `watchdogMs` with code 99, so nothing hangs.
    static void DuringModal(int delayMs, const std::function<void()>& action,
                            const std::function<void()>& run, int watchdogMs = TestSupport::HangMs)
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
    TUiGlobalsSnapshot saved;
};
