#pragma once
// PENDING: the main window's calls into pieces that are still being built elsewhere (the
// interface scale and board font, options storage, saved games, the High Hands dialog and the OK
// prompt). Each call sits here, in one small spot, and goes
// straight to the real code as soon as it exists; until then it does the least that keeps the
// game playable.
#include "engine/GameContext.h"
#include "engine/GamePrompts.h"

#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace Pending {

template <class C> void SetUiScale(C& c, char style, char size, bool look)
{
    if constexpr (requires { c.SetUiScale(style, size, look); })
        c.SetUiScale(style, size, look);
}

template <class C> void FitCardSize(C& c, int w, int h)
{
    if constexpr (requires { c.FitCardSize(w, h, true); })
        c.FitCardSize(w, h, true);
}

template <class C> void SelectBoardFont(C& c, int points, COLORREF ink, bool bold, bool transparent, COLORREF back)
{
    if constexpr (requires { c.SelectBoardFont(points, ink, bold, transparent, back); })
        c.SelectBoardFont(points, ink, bold, transparent, back);
    else if (c.Board)
        c.Board->SetFont("Arial", static_cast<std::int16_t>(points), bold ? 700 : 400, 0, 0, ink, back,
                         transparent ? 1 : 0);
}

template <class C> void SaveOptions(C& c)
{
    if constexpr (requires { c.SaveOptions(); })
        c.SaveOptions();
}

// The OK prompt; tests put a recorder in `OkPromptHook`.
inline std::function<void(const std::string&)> OkPromptHook;
inline void PromptOK(QWidget* owner, const std::string& text)
{
    if (OkPromptHook) {
        OkPromptHook(text);
        return;
    }
    QString shown = QString::fromStdString(text);
    shown.replace('&', '\n');
    QMessageBox box(QMessageBox::NoIcon, "Tovak!", shown, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}
