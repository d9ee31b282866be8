#include "ui/WindowHelp.h"

#include "engine/GameContext.h"
#include "platform/widgets/HelpWindow.h"

void TWindowHelp::ShowTopic(const std::string& topic) { ShowHelpPage(Window, topic, Owner.data()); }

bool TWindowHelp::IsOpen() const { return IsHelpWindowOpen(Window); }

void TWindowHelp::Close() { CloseHelpWindow(Window); }

void ShowHelpFromModal(TGameContext& context, QWidget* modal, const std::string& topic)
{
    auto* help = dynamic_cast<TWindowHelp*>(context.Help.get());
    if (!help) {
        context.ShowHelpTopic(topic);
        return;
    }
    const QPointer<QWidget> usualOwner = help->Owner;
    help->Owner = modal;
    context.ShowHelpTopic(topic);
    help->Owner = usualOwner;
}
