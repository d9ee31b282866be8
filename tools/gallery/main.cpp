// kit_gallery [folder]: renders a panel holding one of each kit control, at the Normal and the
// Huge size, in the dark and the system look, to PNG files for a visual check of the kit.
#include "kit/KpArray.h"
#include "kit/KpButton.h"
#include "kit/KpDrop.h"
#include "kit/KpEdit.h"
#include "kit/KpOpt.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "kit/KpTitleBox.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"
#include "look/UiSizes.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <cstdlib>

namespace {

// Records r as the control's base rectangle and places the widget from that same rectangle through
// KpUnscaled. It is used for controls whose BaseRect is a plain field rather than set through
// SetBaseRect.
void Place(QWidget& w, KpRect& base, KpRect r)
{
    base = r;
    KpPlace(w, KpUnscaled(r));
}

// Every button gets the same second, third and fourth colours. Only the ink differs between
// buttons.
void MakeButton(KpButton& b, const char* text, KpRect r, COLORREF ink)
{
    b.setText(text);
    b.SetBaseRect(r.X, r.Y, r.Cx, r.Cy);
    b.SetColors(ink, 0, RGB(111, 44, 44), RGB(33, 66, 101));
}

// Each call sets the look globals afresh, so the pictures do not depend on the order in which main
// asks for them. Every control is a local object and is gone when the image is returned.
QImage Render(char style, char size)
{
    // The look and size as the game sets them, without touching the application font.
    SetUiGlobals(style, size, false);
    SetUiStyleColors(style);

    // The dialog is declared before the widgets it parents, so they are destroyed before it. Qt
    // then finds no child left to delete out of stack memory.
    KpPanel dialog;
    dialog.PanelColor = dialog.DefaultPanelColor = RGB(36, 36, 36);
    // 440 x 296 units at the Normal size. Rescale later applies the current size.
    dialog.SetBaseRect(0, 0, 440, 296, true);

    KpTitleBox box(&dialog);
    box.SetBaseRect(8, 8, 424, 246, true);
    box.SetFrame(KpFrameKind::ThinOutset);
    box.SetTitle(" Kit Controls ", RGB(0, 0, 0), RGB(212, 161, 99), 2, 101);

    KpText nameLabel("Player Name:", &box);
    nameLabel.SetBaseRect(0, 27, 90, 15);
    nameLabel.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KpEditTx name(&box);
    Place(name, name.BaseRect, {95, 24, 110, 21});
    name.setText("Gorlunde");
    name.Style.Text = RGB(11, 33, 44);
    name.NoBackground = false;
    name.SetStyle(name.Style);
    name.SetNoBackground(false);

    KpText moneyLabel("Money:", &box);
    moneyLabel.SetBaseRect(0, 54, 90, 15);
    moneyLabel.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KpEditNo money(&box);
    Place(money, money.BaseRect, {95, 51, 50, 21});
    money.SetInk(RGB(0, 0, 0), false);
    // The negative value shows how a negative number is drawn.
    money.SetValue(-1200);

    KpText plainLabel("Transparent:", &box);
    plainLabel.SetBaseRect(0, 81, 90, 15);
    plainLabel.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KpEditTx plain(&box);
    Place(plain, plain.BaseRect, {95, 78, 110, 21});
    // Unlike name, this edit keeps its default background setting, for the comparison its label
    // names.
    plain.setText("no background");

    KpText points("Points:  5", &box);
    points.SetBaseRect(220, 24, 100, 22);
    points.setAlignment(Qt::AlignCenter);
    points.SetFrame(KpFrameKind::ThinInset);
    points.SetInk(RGB(242, 222, 101));
    points.SetPaper(RGB(0, 0, 0), true);

    KpDrop drop(&box);
    Place(drop, drop.BaseRect, {330, 24, 80, 21});
    // A range-for with an init-statement: the three items get ids 0, 1 and 2.
    for (int i = 0; const char* s : {"Normal", "Large", "Jumbo"})
        drop.AddItem(i++, s);
    drop.SetColors(RGB(0, 0, 0), RGB(171, 171, 171), UiFont);
    // Index 1 shows Large.
    drop.setCurrentIndex(1);

    KpOpt wait("Wait for Key Press", &box);
    Place(wait, wait.BaseRect, {20, 110, 180, 17});
    wait.setChecked(true);
    KpOpt allow("Allow Computers", &box);
    Place(allow, allow.BaseRect, {20, 132, 180, 17});
    KpOpt off("Disabled Option", &box);
    Place(off, off.BaseRect, {20, 154, 180, 17});
    off.setChecked(true);
    // Checked and disabled together, so the picture shows the disabled check mark.
    off.setEnabled(false);

    KpArray list(&box);
    Place(list, list.BaseRect, {220, 56, 190, 110});
    list.AddColumn("Rank", 44, Qt::AlignHCenter);
    list.AddColumn("Hero", 100, Qt::AlignHCenter);
    list.AddColumn("$$$", 60, Qt::AlignRight);
    // All three columns share the list's CellDisplay. Its font is switched to bold after the
    // rescale below.
    list.SetColumnDisplay(0, list.CellDisplay);
    list.SetColumnDisplay(1, list.CellDisplay);
    list.SetColumnDisplay(2, list.CellDisplay);
    list.OddRowColor(list.DefaultPaper, list.DefaultInk);
    list.EvenRowColor(list.DefaultPaper, list.DefaultInk);
    const char* rows[][3] = {{"1", "Gorlunde", "$812"}, {"2", "West", "$640"}, {"3", "East", "$77"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            list.Set(r, c, rows[r][c]);

    KpButton go(&box), stop(&box), flat(&box), image(&box);
    MakeButton(go, "GO!", {20, 184, 72, 22}, RGB(101, 242, 141));
    MakeButton(stop, "STOP!", {100, 184, 72, 22}, RGB(242, 101, 101));
    flat.FlatFace = true;
    MakeButton(flat, "Flat", {180, 184, 72, 22}, RGB(202, 181, 141));
    MakeButton(image, "Pressed", {260, 184, 72, 22}, RGB(212, 181, 111));
    // setDown shows the pressed look without a click.
    image.setDown(true);

    KpText note("Alternate:", &box);
    note.SetBaseRect(20, 216, 70, 15);
    // The alternate base look, on the edge style: idle, hot-as-idle ("S") and flat ("C").
    KpButton edgeS(&box), edgeC(&box), edgeFlat(&box);
    // The alternate look is switched on only while these three buttons are set up. It is off again
    // before the bar's buttons are made.
    UiAltButtonLook = true;
    MakeButton(edgeS, "Edge S", {100, 212, 72, 22}, RGB(202, 181, 141));
    edgeS.ApplyStyleS();
    MakeButton(edgeC, "Edge C", {180, 212, 72, 22}, RGB(202, 181, 141));
    edgeC.ApplyStyleC();
    edgeFlat.FlatFace = true;
    MakeButton(edgeFlat, "Edge flat", {260, 212, 72, 22}, RGB(202, 181, 141));
    edgeFlat.ApplyStyleC();
    UiAltButtonLook = false;

    KpPanel bar(&dialog);
    bar.SetBaseRect(98, 264, 320, 22, true);
    KpButton save(&bar), cancel(&bar), help(&bar);
    // The buttons sit at 0, 130 and 260 in the 320-wide bar, so Help ends flush with the bar's
    // right edge.
    MakeButton(save, "Save", {0, 0, 60, 22}, RGB(101, 141, 221));
    MakeButton(cancel, "Cancel", {130, 0, 60, 22}, RGB(222, 101, 101));
    MakeButton(help, "Help", {260, 0, 60, 22}, RGB(101, 222, 141));
    save.setEnabled(false);

    const QFont ui = ToQFont(UiFont);
    TFont bold = UiFont;
    bold.Bold = true;
    // The bold fonts are set after every Rescale call, so they are the fonts the controls carry
    // when rendered.
    box.Rescale(true);
    bar.Rescale(true);
    dialog.Rescale(true);
    list.CellDisplay.Font = bold;
    list.SetHeaderFont(bold);
    name.setFont(ToQFont(bold));
    money.setFont(ToQFont(bold));
    for (KpButton* b : {&save, &cancel, &help})
        b->setFont(ToQFont(bold));
    // Only the system look takes the system face colour for the three panels.
    if (style == 'S') {
        dialog.SetSysStyle(SColorFace());
        box.SetSysStyle(SColorFace());
        bar.SetSysStyle(SColorFace());
    }

    dialog.show();
    // Lets pending show, layout and paint events run before the render.
    QApplication::processEvents();
    QImage out(dialog.size(), QImage::Format_RGB32);
    // The magenta fill marks any pixel that the dialog leaves unpainted.
    out.fill(Qt::magenta);
    dialog.render(&out);
    return out;
}

}

int main(int argc, char** argv)
{
    // Offscreen is the default, so the tool runs without a display. A platform already set in the
    // environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "kit_gallery: cannot make %s\n", qPrintable(dir.path()));
        return 1;
    }
    for (char style : {'W', 'S'})
        for (char size : {'n', 'h'}) {
            // Four files, in this order: gallery-n-W, gallery-h-W, gallery-n-S, gallery-h-S.
            const QString path = dir.filePath(QStringLiteral("gallery-%1-%2.png").arg(size).arg(style));
            // The first file that cannot be written ends the run with code 1.
            if (!Render(style, size).save(path)) {
                std::fprintf(stderr, "kit_gallery: cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s\n", qPrintable(path));
        }
    return 0;
}
