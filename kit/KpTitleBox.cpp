/*
 * Sets up a group box's title. SetTitle unpacks the packed frame and style codes, measures the
 * text in the styled font at the Normal height, and places the title label on the box's top edge
 * by alignment. It then gives the label its paper, ink, font and frame. Rescale rescales the
 * panel, then sets the title's styled font again at the current size.
 */
#include "kit/KpTitleBox.h"

#include "look/UiGlobals.h"

#include <QFontMetrics>

KpTitleBox::KpTitleBox(QWidget* parent)
    : KpPanel(parent)
    , Title(this)
{
}

TFont KpTitleBox::StyledFont(int height) const
{
    TFont font = UiFont;
    font.Bold = TitleStyle == 1 || TitleStyle == 3;
    font.Underline = TitleStyle == 2;
    font.Height = height;
    return font;
}

void KpTitleBox::SetTitle(const QString& title, COLORREF paper, COLORREF ink, int frame, int style)
{
    TitleStyle = style;
    int delta = 0;
    // For example, style 203 gives a delta of 2 and TitleStyle 3, which is bold.
    if (style >= 100) {
        delta = style / 100;
        TitleStyle = style % 100;
    }
    int alignment = 0;
    // For example, frame 205 gives alignment 2, right, and frame kind 5, Inset.
    if (frame >= 100) {
        alignment = frame / 100;
        frame %= 100;
    }

    // The title is measured once, at the Normal size; rescaling scales the result.
    const TFont font = StyledFont(11 + delta);
    // Only a positive delta is recorded, so Rescale treats a zero or negative delta as none.
    if (delta > 0)
        Title.FontDelta = delta;
    const QFontMetrics fm(ToQFont(font));
    const int w = fm.horizontalAdvance(title);
    const int h = fm.height();
    // Six pixels of width go around the text. Centred by default: a box 200 wide with lw 60 puts
    // the title at x = 70.
    const int lw = w + 6;
    int x = (BaseRect.Cx - lw) / 2;
    if (alignment == 2)
        x = BaseRect.Cx - lw;
    else if (alignment == 1)
        x = 0;
    // Frame kinds 4 and above get two more pixels of height than kinds 0 to 3.
    const int lh = frame <= 3 ? h + 1 : h + 3;
    Title.SetBaseRect(x, 0, lw, lh);

    Title.HasPaper = true;
    Title.Paper = paper;
    Title.DefaultPaper = paper;
    Title.SetTransparent(false);
    Title.DefaultInk = ink;
    Title.SetInk(ink);
    Title.setFont(ToQFont(font));
    Title.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    switch (frame) {
    case 1:
        Title.SetFrame(KpFrameKind::ThinInset);
        break;
    case 2:
        Title.SetFrame(KpFrameKind::ThinOutset);
        break;
    case 3:
        Title.SetFrame(KpFrameKind::Field);
        break;
    case 4:
        Title.SetFrame(KpFrameKind::Outset);
        break;
    case 5:
        Title.SetFrame(KpFrameKind::Inset);
        break;
    case 6:
        Title.SetFrame(KpFrameKind::LeftSeparator);
        Title.AddFrame(KpFrameKind::BottomSeparator);
        Title.AddFrame(KpFrameKind::RightSeparator);
        break;
    default:
        break;
    }
    Title.setText(title);
}

void KpTitleBox::Rescale(bool self)
{
    KpPanel::Rescale(self);
    // A title with a recorded delta keeps it above the current UiFontHeight; otherwise it takes
    // UiFont.Height.
    Title.setFont(ToQFont(StyledFont(Title.FontDelta != 0 ? UiFontHeight + Title.FontDelta : UiFont.Height)));
}
