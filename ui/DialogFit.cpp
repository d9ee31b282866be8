#include "ui/DialogFit.h"

#include "kit/KpColorPick.h"
#include "kit/KpScreenFit.h"
#include "look/UiSizes.h"
#include "ui/AboutBox.h"
#include "ui/GoStopPrompt.h"
#include "ui/HighHandsDialog.h"
#include "ui/MessageWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/ThemesDialog.h"

#include <QMargins>
#include <QRect>

namespace {
constexpr int SizeCount = 8;
}

bool DialogsFitAt(TGameContext& context, char sizeLetter, const QRect& area)
{
    const TUiSize& s = UiSizeFor(sizeLetter);
    const QSize framed[] = {
        TTovOpts::SizeAt(s.ScaleX, s.ScaleY),
        TTovTheme::SizeAt(context, sizeLetter),
        THighHands::SizeAt(s.ScaleX, s.ScaleY, true),
        TTovAbout::SizeAt(s.ScaleX, s.ScaleY),
        KpColorPick::SizeAt(s.ScaleX),
        TGoStop::SizeAt(s.ScaleX, s.ScaleY),
    };
    for (const QSize& size : framed)
        if (!KpFitsArea(size, area))
            return false;
    return KpFitsArea(TGameMsg::SizeAt(s.FontHeight, GameMsgMaxLines), area, QMargins());
}

int FittingSizeCount(TGameContext& context, const QRect& area)
{
    int count = 1;
    while (count < SizeCount && DialogsFitAt(context, TTovOpts::SizeLetterAt(count), area))
        ++count;
    return count;
}
