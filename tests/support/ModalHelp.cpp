/*
 * Installs a window help in the game context, with a local widget as its owner. It then reads back
 * what that help's window shows and whether Qt's modality rules let the window take input.
 */
#include "support/ModalHelp.h"

#include "engine/GameContext.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

TWindowHelp& InstallWindowHelp(TGameContext& context, QWidget& owner)
{
    auto windowHelp = std::make_unique<TWindowHelp>();
    // The reference is taken before the move; from here on the context owns the help.
    TWindowHelp& help = *windowHelp;
    context.Help = std::move(windowHelp);
    help.Owner = &owner;
    return help;
}

}

TModalHelp::TModalHelp(TGameContext& context)
    : Help(InstallWindowHelp(context, MainWindow))
{
}

void TModalHelp::Read()
{
    // With no help window open, the earlier readings stay as they were.
    if (Help.Window.isNull())
        return;
    Parent = Help.Window->parentWidget();
    Page = Help.Window->source().toString();
    Visible = Help.Window->isVisible();
    Usable = TakesInput(*Help.Window);
}

bool TakesInput(const QWidget& window)
{
    const QWindow* own = window.windowHandle();
    const QWindow* modal = QGuiApplication::modalWindow();
    return own && (!modal || modal == own || modal->isAncestorOf(own, QWindow::IncludeTransients));
}
