#pragma once
// The screens of support/Screens.json, which the binaries built with SCREENS have
// (tests/CMakeLists.txt): the default 800 x 600 screen first, then a laptop's (1366 x 768), a
// desktop's (1920 x 1080) and an ultra-HD one (3840 x 2160), side by side.
#include <QGuiApplication>
#include <QScreen>
#include <QSize>

namespace TestScreens {

// The screen of that size; null when the binary runs without the test screens.
inline QScreen* Find(QSize size)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().size() == size)
            return screen;
    return nullptr;
}

}   // namespace TestScreens
