#include "support/ModalHelp.h"

#include "engine/GameContext.h"

namespace {

TWindowHelp& InstallWindowHelp(TGameContext& context, QWidget& owner)
{
    auto windowHelp = std::make_unique<TWindowHelp>();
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
    if (Help.Window.isNull())
        return;
    Parent = Help.Window->parentWidget();
    Page = Help.Window->source().toString();
    Visible = Help.Window->isVisible();
}
