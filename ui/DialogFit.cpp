#include "ui/DialogFit.h"

#include "kit/KpColorPick.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/UiSizes.h"
#include "ui/AboutBox.h"
#include "ui/ButtonBar.h"
#include "ui/GoStopPrompt.h"
#include "ui/HighHandsDialog.h"
#include "ui/MessageWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/ThemesDialog.h"

#include <QMargins>
#include <QRect>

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
        // The main window framed, with the bar's groups one above the other.
        QSize(KpScale(WTovCnt::NormalWidth, s.ScaleX), WTovCnt::GroupsHeightAt(s.ScaleY)),
    };
    for (const QSize& size : framed)
        if (!KpFitsArea(size, area))
            return false;
    return KpFitsArea(TGameMsg::SizeAt(s.FontHeight, GameMsgMaxLines), area, QMargins());
}

int FittingSizeCount(TGameContext& context, const QRect& area)
{
    const int sizes = static_cast<int>(UiSizes().size());
    int count = 1;
    while (count < sizes && DialogsFitAt(context, UiSizeLetterAt(count), area))
        ++count;
    return count;
}

char FittingSizeLetter(TGameContext& context, char storedLetter, const QRect& area)
{
    // A screen that cannot be measured keeps the stored size.
    if (area.isEmpty())
        return storedLetter;
    // Down from the stored size: where it fits, it is the only size measured.
    const int stored = UiSizePosition(storedLetter);
    int position = stored;
    while (position > 0 && !DialogsFitAt(context, UiSizeLetterAt(position), area))
        --position;
    return position == stored ? storedLetter : UiSizeLetterAt(position);
}
