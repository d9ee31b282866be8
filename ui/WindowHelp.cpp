/*
 * Forwards the engine's help calls to the help-window functions for Window, and keeps that window
 * usable during a modal run.
 */
#include "ui/WindowHelp.h"

#include "engine/GameContext.h"
#include "platform/widgets/HelpWindow.h"

void TWindowHelp::ShowTopic(const std::string& topic) { ShowHelpPage(Window, topic, Owner.data()); }

bool TWindowHelp::IsOpen() const { return IsHelpWindowOpen(Window); }

void TWindowHelp::Close() { CloseHelpWindow(Window); }

void ShowHelpFromModal(TGameContext& context, QWidget* modal, const std::string& topic)
{
    context.ShowHelpTopic(topic);
    // Only a TWindowHelp has a window to keep usable.
    auto* help = dynamic_cast<TWindowHelp*>(context.Help.get());
    if (help && help->Window && modal)
        KeepHelpUsableDuring(*help->Window, *modal);
}
