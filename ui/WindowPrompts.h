#pragma once
// The engine's message window and GO/STOP prompt as real windows, opened modally over the main
// window. The main window makes one and puts it into TGameContext::Prompts.
#include "engine/GamePrompts.h"

#include <QPointer>
#include <QWidget>

class TWindowPrompts : public TGamePrompts {
public:
    // `owner` (the main window) owns the windows and gets the keyboard focus back; may be null.
    explicit TWindowPrompts(QWidget* owner = nullptr);

    void ShowMessage(TGameEngine& engine, const std::string& text, int seconds) override;
    int AskGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed) override;

    QPointer<QWidget> Owner;

private:
    void FocusOwner();
};
