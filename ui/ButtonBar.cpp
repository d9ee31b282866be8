/*
 * Builds the button bar and keeps it sized. The constructor places five group panels at
 * Normal-size base rectangles, puts their buttons in them and connects each click to one of the
 * public When commands. RefreshImages later rescales the bar, docks it against its parent's right
 * edge and sets fonts and images again. Layout spreads the groups over the bar's height after
 * every resize and refresh. Each button refers to a command member rather than copying it, so the
 * window can assign or replace commands at any time, and an empty one is ignored.
 */
#include "ui/ButtonBar.h"

#include "look/GrlPix.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QPainter>
#include <algorithm>

namespace {

// The bar's background, then the plain and hot face colours that every label button receives
// through SetColors.
const COLORREF BarColor = RGB(33, 33, 33);
const COLORREF FaceColor = RGB(111, 44, 44);
const COLORREF HotFaceColor = RGB(33, 66, 101);

// The interface font in bold at its current height; the overload below replaces the height, which
// is how the larger New and "?" labels are made.
QFont BoldUiFont() { return ToQFont(UiFont.WithBold()); }

QFont BoldUiFont(int height) { return ToQFont(UiFont.WithBold().WithHeight(height)); }

}

// The group rectangles given here at y 0, 80, 200, 340 and 400 are only starting places, because
// Layout moves each group; only their heights, from GroupHeights, last. The base height of 444
// holds the groups' 275 with 169 left to share.
WTovCnt::WTovCnt(QWidget* parent)
    : KpPanel(parent)
{
    PanelColor = BarColor;
    Width = NormalWidth;
    BaseWidth = NormalWidth;
    SetBaseRect(0, 0, NormalWidth, 444, true);

    const int w = Width;
    AddGroup(WindowGroup, 0, GroupHeights[0]);
    AddImageButton(WindowGroup, MinButton, {0, 1, 25, 22}, 2, WhenMinimize);
    AddImageButton(WindowGroup, ExitButton, {25, 1, 25, 22}, 8, WhenExit);
    AddLabelButton(WindowGroup, MenuButton, {0, 24, w, 22}, "Menu", RGB(202, 181, 151), WhenMenu);

    AddGroup(GameGroup, 80, GroupHeights[1]);
    AddLabelButton(GameGroup, NewButton, {0, 1, w, 22}, "New", RGB(222, 101, 101), WhenNew);
    NewButton.setFont(BoldUiFont(UiFontHeight + 1));
    AddLabelButton(GameGroup, LoadButton, {0, 28, w, 22}, "Load", RGB(202, 202, 131), WhenLoad);
    AddLabelButton(GameGroup, SaveButton, {0, 52, w, 22}, "Save", RGB(151, 121, 202), WhenSave);

    AddGroup(SettingsGroup, 200, GroupHeights[2]);
    AddLabelButton(SettingsGroup, ThemesButton, {0, 2, w, 22}, "Themes", RGB(101, 212, 141), WhenThemes);
    AddLabelButton(SettingsGroup, OptionsButton, {0, 29, w, 22}, "Options", RGB(101, 141, 212), WhenOptions);
    AddLabelButton(SettingsGroup, SoundsButton, {0, 58, w, 17}, "Sounds", RGB(212, 161, 88), WhenSound);
    AddImageButton(SettingsGroup, SoundImageButton, {0, 75, w, 19}, 20, WhenSound);

    AddGroup(HallGroup, 340, GroupHeights[3]);
    AddImageButton(HallGroup, HighHandsButton, {0, 0, w, 33}, 32, WhenHighHands);

    AddGroup(HelpGroup, 400, GroupHeights[4]);
    AddLabelButton(HelpGroup, HelpButton, {0, 1, 25, 22}, "?", RGB(212, 181, 111), WhenHelp);
    HelpButton.setFont(BoldUiFont(UiFontHeight + 7));
    AddImageButton(HelpGroup, AboutButton, {25, 1, 25, 22}, 14, WhenAbout);
}

// Scales each group's height on its own and adds the results, so the rounding is that of each
// group, not of the 275 total.
int WTovCnt::GroupsHeightAt(float scaleY)
{
    int height = 0;
    for (const int h : GroupHeights)
        height += KpScale(h, scaleY);
    return height;
}

void WTovCnt::AddGroup(KpPanel& group, int y, int height)
{
    group.setParent(this);
    // The group spans the bar's current width; its buttons are placed in the group's own
    // coordinates.
    group.SetBaseRect(0, y, Width, height, true);
    group.show();
}

void WTovCnt::AddImageButton(KpPanel& group, KpButton& button, KpRect rect, int image,
                             std::function<void()>& action)
{
    button.setParent(&group);
    button.SetBaseRect(rect.X, rect.Y, rect.Cx, rect.Cy);
    button.SetImage(GrlPix::Get(image));
    // The action is looked up at click time, so the main window may set it after the bar exists.
    QObject::connect(&button, &QAbstractButton::clicked, this, [&action] {
        if (action)
            action();
    });
    button.show();
}

void WTovCnt::AddLabelButton(KpPanel& group, KpButton& button, KpRect rect, const char* label, COLORREF text,
                             std::function<void()>& action)
{
    button.setParent(&group);
    button.SetBaseRect(rect.X, rect.Y, rect.Cx, rect.Cy);
    button.setText(QString::fromUtf8(label));
    // Every label starts in the bold interface font; the constructor then enlarges New and "?"
    // after this call.
    button.setFont(BoldUiFont());
    button.SetColors(text, RGB(0, 0, 0), FaceColor, HotFaceColor);
    // As for image buttons, the command is read on each click. The bar is the connection's
    // context, so the connection goes with the bar, which also owns the command members the lambda
    // refers to.
    QObject::connect(&button, &QAbstractButton::clicked, this, [&action] {
        if (action)
            action();
    });
    button.show();
}

void WTovCnt::Layout()
{
    KpPanel* groups[] = {&WindowGroup, &GameGroup, &SettingsGroup, &HallGroup, &HelpGroup};
    int used = 0;
    for (KpPanel* g : groups)
        used += g->height();
    // Four gaps between five groups share what is left. With the base height of 444 and groups of
    // 275, free is 169 and gap 42, so the groups start at 0, 88, 206 and 344, and HelpGroup at
    // 420. A bar shorter than its groups gets no gaps.
    const int free = std::max(0, height() - used);
    const int gap = free / 4;

    int top = 0;
    for (int i = 0; i < 4; ++i) {
        KpPanel& g = *groups[i];
        g.move(g.x(), top);
        top += g.height() + gap;
    }
    // The last group always touches the bottom, even when it then covers the others.
    HelpGroup.move(HelpGroup.x(), height() - HelpGroup.height());
}

void WTovCnt::RefreshImages()
{
    Width = KpScaleX(BaseWidth);
    if (QWidget* parent = parentWidget()) {
        const QRect area = parent->contentsRect();
        // Docks the bar against the right edge of the parent's contents: QRect::right() is
        // inclusive, so right() + 1 is the first column outside, and the bar takes the full
        // height.
        setGeometry(area.right() + 1 - Width, area.top(), Width, area.height());
    } else {
        resize(Width, height());
    }

    // Fonts are built again from UiFont at its current height and set on each label; "?" keeps its
    // 7 extra.
    const QFont bold = BoldUiFont();

    // Each group is rescaled before the fonts and images of its own buttons are set.
    WindowGroup.Rescale(true);
    MenuButton.setFont(bold);
    MinButton.SetSizedImage("Min", 'W');
    ExitButton.SetSizedImage("exit", 'W');

    GameGroup.Rescale(true);
    NewButton.setFont(bold);
    LoadButton.setFont(bold);
    SaveButton.setFont(bold);

    SettingsGroup.Rescale(true);
    ThemesButton.setFont(bold);
    OptionsButton.setFont(bold);
    SoundsButton.setFont(bold);

    HallGroup.Rescale(true);
    HighHandsButton.SetSizedImage("HiHnds", 'W');

    HelpGroup.Rescale(true);
    HelpButton.setFont(BoldUiFont(UiFontHeight + 7));
    AboutButton.SetSizedImage("about", 'W');

    // The groups have new heights; share the bar's height out again.
    Layout();
    update();
}

void WTovCnt::Paint(QPainter& p) { p.fillRect(rect(), ToQColor(PanelColor)); }

void WTovCnt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p);
}

void WTovCnt::resizeEvent(QResizeEvent* event)
{
    KpPanel::resizeEvent(event);
    // The base class handles the resize first, then the groups share out the new height.
    Layout();
}
