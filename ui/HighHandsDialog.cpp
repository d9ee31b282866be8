/*
 * Shows the ten-place hall of heroes sorted by winnings and, given a positive amount, lets the
 * human add a named entry in place of the smallest amount. Edits go to copies of the context's
 * names, amounts and kinds; only Save writes them back and saves the options, while Cancel, Escape
 * and the close box drop them. EnterAction decides what Enter does, moving from add to save once
 * anything changes. A 100 ms timer, started by the first paint after AnimationDue is set and
 * reached through CurrentHighHands, cycles the colours for 32 steps and then restores them.
 * RunHighHands runs the dialog modally with game input off.
 */
#include "ui/HighHandsDialog.h"

#include "engine/GameContext.h"
#include "kit/KpClose.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"
#include "platform/Prompt.h"
#include "ui/WindowHelp.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QTimerEvent>
#include <algorithm>

namespace {

constexpr COLORREF Paper = RGB(36, 36, 36);
constexpr COLORREF ListPaper = RGB(171, 171, 171);
constexpr COLORREF ValueInk = RGB(161, 202, 161);
constexpr COLORREF FaceColor = RGB(111, 44, 44);
constexpr COLORREF HotColor = RGB(33, 66, 101);
// 32 colour changes at 100 ms each, then one more tick restores the colours: an animation lasts
// about 3.3 seconds.
constexpr int AnimationSteps = 32;
constexpr int AnimationPeriod = 100;
// The code keyPressEvent passes to Key for both Return and Enter.
constexpr int KeyEnter = 13;

TFont Bold() { return UiFont.WithBold(); }
TFont BoldUnderlined() { return UiFont.WithBold().WithUnderline(); }

void SetupButton(KpButton& b, const char* text, KpRect r, COLORREF ink)
{
    b.setText(text);
    b.SetBaseRect(r.X, r.Y, r.Cx, r.Cy);
    b.SetColors(ink, 0, FaceColor, HotColor);
}

void SetupLabel(KpText& t, const char* text, KpRect r, COLORREF ink)
{
    t.setText(text);
    t.SetBaseRect(r.X, r.Y, r.Cx, r.Cy);
    t.setAlignment(Qt::AlignCenter);
    t.DefaultInk = ink;
    t.SetInk(ink);
}

// Channels are kept in blue, green, red order: index 0 is blue, so the array is reversed back into
// RGB here.
COLORREF ChannelsColor(const std::array<std::int32_t, 3>& bgr) { return RGB(bgr[2], bgr[1], bgr[0]); }

std::array<std::int32_t, 3> ColorChannels(COLORREF c) { return {GetBValue(c), GetGValue(c), GetRValue(c)}; }

// Each channel wraps at 256, e.g. blue 250 + 16 gives 10. The steps used are 8 and 16, so after 32
// steps every channel has gained 256 or 512 and is back at its starting value.
void Advance(std::array<std::int32_t, 3>& bgr, int red, int green, int blue)
{
    bgr[0] = (bgr[0] + blue) % 256;
    bgr[1] = (bgr[1] + green) % 256;
    bgr[2] = (bgr[2] + red) % 256;
}

// repaint draws at once rather than queueing a paint, so each animation step shows before the next
// tick.
void RepaintNow(QWidget& w) { w.repaint(); }

// The list's header labels keep the style's margins only where their text leaves room for them:
// "Hand $$$" in bold is barely narrower than its column, and with the margins its right-aligned
// text would be cut at the left.
class TTightHeaderStyle : public QProxyStyle {
public:
    // Example: "Hand $$$" in bold in a 60-pixel column; when the style's label rectangle is
    // narrower than the text, the label gets the whole section, margins dropped.
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subElementRect(element, option, widget);
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (element == SE_HeaderLabel && header
            && rect.width() < option->fontMetrics.horizontalAdvance(header->text)) {
            rect.setLeft(option->rect.left());
            rect.setRight(option->rect.right());
        }
        return rect;
    }

    // A section as the base style draws it, but with its label in the rectangle above (the base
    // style takes its own label rectangle). The list sorts nothing, so there is no arrow.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Only a plain header section is redrawn here; any other element, or a section with a sort
        // arrow, is left to the base style unchanged.
        const auto* header = qstyleoption_cast<const QStyleOptionHeaderV2*>(option);
        if (element != CE_Header || !header || header->sortIndicator != QStyleOptionHeader::None) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        // The widened label may reach the section's edges, so the clip keeps it from drawing over
        // neighbouring sections.
        painter->setClipRect(option->rect);
        QProxyStyle::drawControl(CE_HeaderSection, header, painter, widget);
        QStyleOptionHeaderV2 label = *header;
        // This calls the override above, so the label gets the widened rectangle.
        label.rect = subElementRect(SE_HeaderLabel, header, widget);
        QProxyStyle::drawControl(CE_HeaderLabel, &label, painter, widget);
        painter->restore();
    }
};

}

// The cell is filled first even when empty, so blank rows still show the paper colour; text is
// centred on one line and clipped to the cell.
void THeroCellDisplay::Paint(QPainter& w, const QRect& r, const QVariant& v, COLORREF ink, COLORREF paper,
                             unsigned style) const
{
    w.fillRect(r, ToQColor(PaperFor(paper, style)));
    const QString text = v.toString();
    if (text.isEmpty())
        return;
    w.save();
    w.setClipRect(r, Qt::IntersectClip);
    w.setFont(ToQFont(Font));
    w.setPen(ToQColor(InkFor(ink, style)));
    w.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    w.restore();
}

// The dialog being shown, for HighHandsTimerProc; set by each constructor and cleared by a
// destructor only while it still points at that dialog.
THighHands* CurrentHighHands = nullptr;

// At scale 1, 348 by 348 in entry mode and 348 by 242 otherwise; the 106 difference is the 98-high
// entry box plus its 8-pixel gap.
QSize THighHands::SizeAt(float scaleX, float scaleY, bool entryMode)
{
    return {KpScale(348, scaleX), KpScale(entryMode ? 348 : 242, scaleY)};
}

// Qt's setStyle takes no ownership of a style, so the dialog keeps the header style in
// HeaderStyle.
THighHands::THighHands(TGameContext* context, std::int32_t amount, QWidget* owner)
    : QDialog(owner)
    , HeaderStyle(std::make_unique<TTightHeaderStyle>())
    , HeroBox(this)
    , List(&HeroBox)
    , EntryBox(this)
    , RankLabel(&EntryBox)
    , RankValue(&EntryBox)
    , NameLabel(&EntryBox)
    , SpeciesLabel(&EntryBox)
    , SpeciesValue(&EntryBox)
    , AmountLabel(&EntryBox)
    , AmountValue(&EntryBox)
    , NameField(&EntryBox)
    , AddButton(&EntryBox)
    , ButtonBar(this)
    , SaveButton(&ButtonBar)
    , ClearButton(&ButtonBar)
    , CancelButton(&ButtonBar)
    , HelpButton(&ButtonBar)
{
    // The dialog's state: entry mode when a hand's winnings are given.
    Context = context;
    NewAmount = amount;
    // Zero or a negative amount opens the dialog for viewing only.
    EntryMode = amount > 0;
    AnimationDue = false;
    Changed = false;
    // Timer ticks reach this dialog through the global from here until the destructor.
    CurrentHighHands = this;
    TimerId = 0;

    // Title and size: taller in entry mode, which adds the new-entry box.
    setWindowTitle("Tovak High Hands Hall of Heroes");
    Background = Paper;
    setFixedSize(SizeAt(1, 1, EntryMode));
    KpKeepOnScreen(*this);

    // The hall-of-fame box and its four-column list.
    HeroBox.SetBaseRect(8, 8, 332, 196, true);
    HeroBox.SetFrame(KpFrameKind::ThinOutset);
    HeroBox.SetTitle(" Tovak Hall of Heroes ", RGB(0, 0, 0), RGB(222, 191, 44), 2, 101);
    List.BaseRect = {8, 24, 315, 164};
    KpPlace(List, KpUnscaled(List.BaseRect));
    List.AddColumn("Rank", 44, Qt::AlignHCenter);
    List.AddColumn("Tovak Masters", 150, Qt::AlignHCenter);
    List.AddColumn("Species", 59, Qt::AlignHCenter);
    List.AddColumn("Hand $$$", 60, Qt::AlignRight);
    List.horizontalHeader()->setStyle(HeaderStyle.get());
    for (int column = 0; column < 4; ++column)
        List.SetColumnDisplay(column, CellText);

    // Entry mode: the new-entry box with the rank, the name field, the species, the amount and the
    // Add button; Enter adds the entry. Otherwise the box stays hidden.
    if (EntryMode) {
        EntryBox.SetBaseRect(8, 212, 332, 98, true);
        EntryBox.SetFrame(KpFrameKind::ThinOutset);
        EntryBox.SetTitle(" New High Hand Amount ", RGB(0, 0, 0), RGB(121, 121, 212), 2, 101);
        // Passing the label's own DefaultInk keeps its current ink.
        SetupLabel(RankLabel, "Rank", {11, 24, 40, 15}, RankLabel.DefaultInk);
        SetupLabel(RankValue, "", {16, 43, 30, 15}, ValueInk);
        SetupLabel(NameLabel, "Name of Hero", {60, 24, 140, 15}, NameLabel.DefaultInk);
        NameField.BaseRect = {60, 40, 140, 21};
        KpPlace(NameField, KpUnscaled(NameField.BaseRect));
        NameField.Style = KpEditStyle::StyleDefault();
        NameField.Style.Paper = RGB(22, 55, 22);
        NameField.Style.Text = NameField.Ink;
        NameField.NoBackground = false;
        NameField.SetStyle(NameField.Style);
        NameField.SetNoBackground(false);
        NameField.setFocusPolicy(Qt::StrongFocus);
        SetupLabel(SpeciesLabel, "Species", {204, 24, 61, 15}, SpeciesLabel.DefaultInk);
        SetupLabel(SpeciesValue, "", {204, 43, 61, 15}, ValueInk);
        SetupLabel(AmountLabel, "$$$", {273, 24, 40, 15}, AmountLabel.DefaultInk);
        SetupLabel(AmountValue, "", {273, 43, 40, 15}, ValueInk);
        SetupButton(AddButton, "Add New Hand Amount", {91, 68, 150, 22}, RGB(222, 161, 66));
        QObject::connect(&AddButton, &QAbstractButton::clicked, this, [this] { AddHand(); });
        // Enter adds the entry while the entry box shows.
        EnterAction = 2;
    } else {
        EntryBox.hide();
    }

    // The button bar below the boxes; Save shows only once something has changed.
    ButtonBar.SetBaseRect(14, EntryMode ? 318 : 212, 320, 22, true);
    SetupButton(SaveButton, "Save", {0, 0, 60, 22}, RGB(101, 141, 221));
    // Save is hidden until something changes; SpaceButtons shows it and spreads the row out.
    SaveButton.hide();
    // Clear starts at x 0 in Save's place while Save is hidden.
    SetupButton(ClearButton, "Clear Hands", {0, 0, 80, 22}, RGB(202, 141, 191));
    SetupButton(CancelButton, "Cancel", {140, 0, 60, 22}, RGB(222, 101, 101));
    SetupButton(HelpButton, "Help", {260, 0, 60, 22}, RGB(101, 222, 141));
    QObject::connect(&SaveButton, &QAbstractButton::clicked, this, [this] { Save(); });
    QObject::connect(&ClearButton, &QAbstractButton::clicked, this, [this] { ClearHands(); });
    QObject::connect(&HelpButton, &QAbstractButton::clicked, this, [this] { Help(); });
    QObject::connect(&CancelButton, &QAbstractButton::clicked, this, [this] { CloseCancel(*this); });

    // Any interface size but Normal scales the dialog and its boxes.
    if (UiSizeLetter != 'n') {
        setFixedSize(SizeAt(UiScaleX, UiScaleY, EntryMode));
        HeroBox.Rescale(true);
        if (EntryMode)
            EntryBox.Rescale(true);
        ButtonBar.Rescale(true);
    }

    // Bold cells and headers, on the list's paper colour.
    CellText.Font = Bold();
    List.CellDisplay.Font = Bold();
    List.SetHeaderFont(Bold());
    ApplyListColor(ListPaper);

    // Bold labels and buttons. The button that Enter triggers is underlined as well: Add in entry
    // mode, Cancel in view mode.
    const QFont bold = ToQFont(Bold());
    const QFont underlined = ToQFont(BoldUnderlined());
    if (EntryMode) {
        for (KpText* t :
             {&RankLabel, &RankValue, &NameLabel, &SpeciesLabel, &SpeciesValue, &AmountLabel, &AmountValue})
            t->setFont(bold);
        NameField.setFont(bold);
        AddButton.setFont(underlined);
        for (KpButton* b : {&SaveButton, &ClearButton, &HelpButton, &CancelButton})
            b->setFont(bold);
    } else {
        // Enter cancels in view mode.
        EnterAction = 0;
        for (KpButton* b : {&SaveButton, &ClearButton, &HelpButton})
            b->setFont(bold);
        CancelButton.setFont(underlined);
    }

    // Copies of the hall of fame to edit; Save writes them back.
    if (Context) {
        Names = Context->HeroNames;
        Amounts = Context->HeroAmounts;
        Kinds = Context->HeroKinds;
    }

    // The new entry: its rank, the human's name to start from, the species and the amount.
    if (EntryMode) {
        // The rank is worked out from the copies before anything is added.
        RankValue.setText(QString::number(NewRank()));
        NameField.setText(Context ? QString::fromStdString(Context->PlayerNames[1]) : QString());
        SpeciesValue.setText("Human");
        AmountValue.setText("$" + QString::number(NewAmount));
        NameField.setFocus();
    }

    // The list's rows.
    FillList();

    // The animation starts from the colours as they are now.
    AnimationStep = 0;
    // The colours at this point are what the final animation step puts back.
    SavedBackground = Background;
    SavedBoxColor = EntryBox.PanelColor;
    SavedListColor = ListPaper;
    BackgroundChannels = ColorChannels(Background);
    BoxChannels = ColorChannels(SavedBoxColor);
    ListChannels = ColorChannels(SavedListColor);

    // Entry mode: the name field takes the keys, and the animation starts once the dialog shows.
    if (EntryMode) {
        NameField.setFocus();
        // The dialog is not visible yet, so only the flag is set here; paintEvent starts the
        // timer.
        AnimationDue = true;
    }
}

THighHands::~THighHands()
{
    if (TimerId != 0) {
        killTimer(TimerId);
        TimerId = 0;
    }
    if (CurrentHighHands == this)
        CurrentHighHands = nullptr;
}

// Smallest amount, ties going to the highest index because of <=. Example: amounts 500, 300 and
// eight zeros give index 9. Only when every amount exceeds 999999999 is the answer -1.
int THighHands::ReplacedEntry(const std::array<std::int32_t, 10>& amounts)
{
    std::int32_t least = 999999999;
    int index = -1;
    for (int i = 0; i < 10; ++i) {
        if (amounts[i] <= least) {
            least = amounts[i];
            index = i;
        }
    }
    return index;
}

// Indexes by falling amount, ties to the lower index, entries below 1 left out. Example: 0, 300,
// 500, 300 and zeros give 2, 1, 3.
std::vector<int> THighHands::ListOrder(const std::array<std::int32_t, 10>& amounts)
{
    std::vector<int> order;
    std::array<bool, 10> picked{};
    for (int pick = 0; pick < 10; ++pick) {
        int best = -1;
        for (int i = 0; i < 10; ++i)
            if (!picked[i] && amounts[i] >= 1 && (best < 0 || amounts[i] > amounts[best]))
                best = i;
        if (best < 0)
            break;
        picked[best] = true;
        order.push_back(best);
    }
    return order;
}

// Example: amounts 800, 500 and zeros with 500 new: index 9 is replaced, the order becomes 0, 1,
// 9, and the rank is 3.
int THighHands::NewRank() const
{
    // Where the entry will land: its place in the list once it has replaced its entry, ties
    // going after the older entries of lower index.
    const int index = ReplacedEntry(Amounts);
    if (index >= 0) {
        std::array<std::int32_t, 10> after = Amounts;
        after[index] = NewAmount;
        const std::vector<int> order = ListOrder(after);
        const auto at = std::find(order.begin(), order.end(), index);
        if (at != order.end())
            return static_cast<int>(at - order.begin()) + 1;
    }
    // Reached when the replaced entry is not listed (a new amount below 1) or nothing is replaced:
    // one more than the positive amounts at or above it, at most 10.
    int better = 0;
    for (std::int32_t a : Amounts)
        if (a >= 1 && a >= NewAmount)
            ++better;
    return std::min(10, 1 + better);
}

void THighHands::FillList()
{
    // All ten rows are rebuilt each time, the rank column always numbered.
    List.setRowCount(0);
    const std::vector<int> order = ListOrder(Amounts);
    const int named = static_cast<int>(std::min<std::size_t>(Names.size(), 10));
    // The last sorted position, among the first min(Names.size(), 10), that has a name and a
    // positive amount; rows up to it are filled, even one with an empty name, and later rows are
    // blank.
    int last = -1;
    for (int p = 0; p < named && p < static_cast<int>(order.size()); ++p) {
        const int i = order[p];
        if (i < static_cast<int>(Names.size()) && Amounts[i] >= 1 && !Names[i].empty())
            last = p;
    }
    for (int r = 0; r < 10; ++r) {
        List.Set(r, 0, QString::number(r + 1));
        const bool shown =
            r <= last && r < static_cast<int>(order.size()) && order[r] < static_cast<int>(Names.size());
        if (shown) {
            const int i = order[r];
            List.Set(r, 1, QString::fromStdString(Names[i]));
            List.Set(r, 2, Kinds[i] == HeroHuman ? "Human" : "Machine");
            List.Set(r, 3, "$" + QString::number(Amounts[i]));
        } else {
            for (int c = 1; c < 4; ++c)
                List.Set(r, c, " ");
        }
    }
}

// An empty name only asks for one and leaves the dialog in entry mode.
void THighHands::AddHand()
{
    const std::string name = NameField.text().toStdString();
    if (name.empty()) {
        PromptOK("Your Name please O Great One?");
        NameField.setFocus();
        return;
    }
    const int index = ReplacedEntry(Amounts);
    if (index >= 0) {
        Amounts[index] = NewAmount;
        // Names may be shorter than ten (after Clear Hands it is empty), so it grows to reach the
        // replaced index.
        if (Names.size() < static_cast<std::size_t>(index) + 1)
            Names.resize(index + 1);
        Names[index] = name;
        Kinds[index] = HeroHuman;
    }
    Changed = true;

    // The bar takes the box's place and the dialog shrinks by as much, its top edge kept.
    EntryBox.hide();
    // Example at scale 1: 318 minus 212 is 106, so the 348-high dialog shrinks to 242, the
    // view-mode height.
    const int moved = ButtonBar.y() - EntryBox.y();
    ButtonBar.move(ButtonBar.x(), EntryBox.y());
    setFixedSize(width(), height() - moved);

    // From now Enter saves, and the underline moves from Cancel to Save to show it.
    EnterAction = 1;
    CancelButton.setFont(ToQFont(Bold()));
    SaveButton.setFont(ToQFont(BoldUnderlined()));
    SpaceButtons();
    FillList();

    // A running animation is stopped so that the next paint starts a fresh one from step 0.
    if (TimerId != 0) {
        killTimer(TimerId);
        TimerId = 0;
    }
    AnimationDue = true;
    update();
}

// With every amount 0, ListOrder is empty and all ten rows show blank. Enter saves afterwards in
// either mode.
void THighHands::ClearHands()
{
    Names.clear();
    Amounts.fill(0);
    Kinds.fill(0);
    Changed = true;
    EnterAction = 1;
    CancelButton.setFont(ToQFont(Bold()));
    SaveButton.setFont(ToQFont(BoldUnderlined()));
    SpaceButtons();
    FillList();
}

// Equal gaps between the four buttons. Example at scale 1: (320 - 60 - 80 - 60 - 60) / 3 = 20,
// giving Save at 0, Clear at 80, Cancel at 180 and Help at 260.
void THighHands::SpaceButtons()
{
    const int barWidth = ButtonBar.width();
    const int n =
        (barWidth - SaveButton.width() - ClearButton.width() - CancelButton.width() - HelpButton.width()) / 3;
    ClearButton.move(SaveButton.width() + n, ClearButton.y());
    CancelButton.move(SaveButton.width() + ClearButton.width() + 2 * n, CancelButton.y());
    HelpButton.move(barWidth - HelpButton.width(), HelpButton.y());
    SaveButton.move(0, SaveButton.y());
    SaveButton.show();
}

void THighHands::Save()
{
    // An unchanged dialog closes with OK without writing anything.
    if (Changed && Context) {
        Context->HeroNames = Names;
        Context->HeroAmounts = Amounts;
        Context->HeroKinds = Kinds;
        // The dialog changes the hall of fame alone: settings saved meanwhile by another running
        // copy of the game stay.
        Context->SaveOptions(TOptionsSave::HallOfFameByPlayer);
    }
    CloseOk(*this);
}

void THighHands::Help()
{
    // The dialog runs modally, so the help page belongs to it.
    if (Context)
        ShowHelpFromModal(*Context, this, "TovHiH.htm");
}

bool THighHands::Key(int key)
{
    if (key != KeyEnter)
        return false;
    // 2 adds the entry, 1 saves, 0 cancels.
    if (EnterAction == 2)
        AddHand();
    else if (EnterAction != 0)
        Save();
    else
        CloseCancel(*this);
    return true;
}

void THighHands::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Key(KeyEnter)) {
        event->accept();
        return;
    }
    // Other keys, Escape among them, go to QDialog, whose Escape handling calls reject.
    QDialog::keyPressEvent(event);
}

// Escape and the close box both end here, so the copies are dropped.
void THighHands::reject() { CloseCancel(*this); }

void THighHands::paintEvent(QPaintEvent*)
{
    // The timer starts on the first paint once the dialog shows; TimerId stops later paints from
    // starting a second one.
    if (AnimationDue && isVisible() && TimerId == 0) {
        AnimationStep = 0;
        TimerId = startTimer(AnimationPeriod);
    }
    QPainter p(this);
    // Background is the colour the animation changes.
    p.fillRect(rect(), ToQColor(Background));
}

void THighHands::timerEvent(QTimerEvent* event)
{
    // Only the animation's own timer is handled here; any other goes to QDialog.
    if (event->timerId() == TimerId && TimerId != 0)
        HighHandsTimerProc();
    else
        QDialog::timerEvent(event);
}

// The list, its cell display, the cell text and both row colours all take the one paper colour,
// with black ink.
void THighHands::ApplyListColor(COLORREF color)
{
    List.CellDisplay.Ink = RGB(0, 0, 0);
    List.CellDisplay.Paper = color;
    List.CellDisplay.Font = Bold();
    CellText.Ink = RGB(0, 0, 0);
    CellText.Paper = color;
    List.DefaultPaper = color;
    List.DefaultInk = RGB(0, 0, 0);
    List.OddRowColor(color, RGB(0, 0, 0));
    List.EvenRowColor(color, RGB(0, 0, 0));
}

void THighHands::AnimateStep()
{
    COLORREF listColor = 0;
    // The tick after the 32nd: stop the timer and put the saved colours back.
    if (AnimationStep >= AnimationSteps) {
        AnimationDue = false;
        if (TimerId != 0)
            killTimer(TimerId);
        TimerId = 0;
        AnimationStep = 0;
        Background = SavedBackground;
        EntryBox.PanelColor = SavedBoxColor;
        listColor = SavedListColor;
    } else {
        ++AnimationStep;
        Advance(BoxChannels, 8, 16, 8);
        Advance(BackgroundChannels, 8, 8, 16);
        Advance(ListChannels, 16, 8, 8);
        EntryBox.PanelColor = ChannelsColor(BoxChannels);
        Background = ChannelsColor(BackgroundChannels);
        listColor = ChannelsColor(ListChannels);
    }
    ApplyListColor(listColor);
    List.viewport()->update();
    RepaintNow(*this);
    // The button bar follows the entry box's colour, even when the box is hidden.
    ButtonBar.PanelColor = EntryBox.PanelColor;
    RepaintNow(ButtonBar);
    RepaintNow(EntryBox);
    RepaintNow(*List.viewport());
}

// Does nothing when no dialog is current.
void HighHandsTimerProc()
{
    if (CurrentHighHands)
        CurrentHighHands->AnimateStep();
}

int RunHighHands(TGameContext& context, std::int32_t amount, QWidget* owner)
{
    // Game input stays off while the dialog runs; it is turned back on only after the dialog has
    // been destroyed at the end of the block.
    context.InputEnabled = false;
    int result = 0;
    {
        THighHands dialog(&context, amount, owner);
        // A tool window with a title bar and only a close box.
        dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        result = dialog.exec();
    }
    context.InputEnabled = true;
    // The focus goes back to the owner once the dialog has gone.
    if (owner)
        owner->setFocus();
    return result;
}
