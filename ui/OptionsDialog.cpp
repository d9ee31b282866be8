/*
 * Runs the modal options dialog, which edits player names, game settings, colours, background and
 * card-back pictures and the interface size, all on working copies taken from the game context.
 * The constructor copies the settings, builds the controls at the Normal size, trims the size list
 * to sizes that fit the screen, shows the values, applies the current scale, binds the controls
 * and draws the previews, in that order. Edits only mark the dialog changed. Save writes each
 * working copy back and stores the options, and it stores a newly picked size separately. Picking
 * a size applies it at once, and the destructor restores the starting size unless Save stored it.
 */
#include "ui/OptionsDialog.h"

#include "engine/GameContext.h"
#include "engine/OptionsStore.h"
#include "imgutil/ImgSettings.h"
#include "imgutil/dialogs/OpenImageDialog.h"
#include "kit/KpClose.h"
#include "kit/KpColorPick.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/UiGlobals.h"
#include "look/UiSizes.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "ui/DialogFit.h"
#include "ui/MainWindow.h"
#include "ui/WindowHelp.h"

#include <algorithm>

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF DropPaper = RGB(171, 171, 171);
constexpr COLORREF FaceColor = RGB(111, 44, 44);
constexpr COLORREF HotColor = RGB(33, 66, 101);
constexpr COLORREF SelectInk = RGB(202, 181, 141);
constexpr COLORREF BorderPreviewBrush = RGB(136, 136, 136);

// Places a titled box at its Normal-size rectangle, with a thin outset frame and a title drawn
// with black and the given ink.
void PlaceBox(KpTitleBox& box, QWidget& parent, KpRect r, const char* title, COLORREF ink)
{
    box.setParent(&parent);
    box.SetBaseRect(r.X, r.Y, r.Cx, r.Cy, true);
    box.SetFrame(KpFrameKind::ThinOutset);
    box.SetTitle(title, Black, ink, 2, 1);
}

void PlacePanel(KpPanel& panel, QWidget& parent, KpRect r)
{
    panel.setParent(&parent);
    panel.SetBaseRect(r.X, r.Y, r.Cx, r.Cy, true);
}

void PlaceLabel(KpText& label, QWidget& parent, KpRect r, const char* text, Qt::Alignment horizontal)
{
    label.setParent(&parent);
    label.SetBaseRect(r.X, r.Y, r.Cx, r.Cy);
    label.setText(text);
    label.setAlignment(horizontal | Qt::AlignVCenter);
    label.setFont(ToQFont(UiFont));
}

// Items get keys 0, 1, 2 and so on in list order, so a drop's index equals its key until items are
// removed.
void PlaceDrop(KpDrop& drop, QWidget& parent, KpRect r, std::initializer_list<const char*> items)
{
    drop.setParent(&parent);
    drop.BaseRect = r;
    KpPlace(drop, KpUnscaled(r));
    drop.SetColors(Black, DropPaper, UiFont);
    drop.SetFrame(KpFrameKind::Inset);
    int key = 0;
    for (const char* item : items)
        drop.AddItem(key++, item);
}

void PlaceNameEdit(KpEditTx& edit, QWidget& parent, KpRect r, COLORREF ink)
{
    edit.setParent(&parent);
    edit.BaseRect = r;
    KpPlace(edit, KpUnscaled(r));
    // The edit paints its own paper behind the text.
    edit.Ink = ink;
    // The ink goes both to the edit and to its style's text colour before the style is applied.
    edit.Style.Text = ink;
    edit.NoBackground = false;
    edit.SetStyle(edit.Style);
    edit.SetNoBackground(false);
    edit.setFont(ToQFont(UiFont.WithBold()));
}

void PlaceOpt(KpOpt& opt, QWidget& parent, KpRect r, const char* text)
{
    opt.setParent(&parent);
    opt.BaseRect = r;
    KpPlace(opt, KpUnscaled(r));
    opt.setText(text);
    opt.setFont(ToQFont(UiFont));
    // Check boxes never take keyboard focus.
    opt.setFocusPolicy(Qt::NoFocus);
}

void PlaceImgBox(KpImgBox& box, QWidget& parent, KpRect r, GrlImgUt::TImgSettings* settings,
                 GrlImgUt::TDibImage* picture)
{
    box.setParent(&parent);
    box.SetBaseRect(r.X, r.Y, r.Cx, r.Cy, true);
    box.Settings = settings;
    box.Picture = picture;
}

void PlaceButton(KpButton& button, QWidget& parent, KpRect r, const char* text, COLORREF ink)
{
    button.setParent(&parent);
    button.SetBaseRect(r.X, r.Y, r.Cx, r.Cy);
    button.setText(text);
    button.setFont(ToQFont(UiFont));
    // SetColors also gives the button the look of the style letter in force.
    button.SetColors(ink, Black, FaceColor, HotColor);
}

// A copy of the picture, or none for none (or when the copy cannot be had).
std::unique_ptr<GrlImgUt::TDibImage> CopyOf(const GrlImgUt::TDibImage* source)
{
    // Returns null both for no source and for a failed copy, so callers treat both cases as no
    // picture.
    if (!source)
        return nullptr;
    auto copy = std::make_unique<GrlImgUt::TDibImage>();
    if (!copy->CopyFrom(*source))
        return nullptr;
    return copy;
}

// The context's picture becomes a copy of the working one; none when there is none.
void StorePicture(std::unique_ptr<GrlImgUt::TDibImage>& stored, const GrlImgUt::TDibImage* working)
{
    if (!working) {
        stored.reset();
        return;
    }
    // An existing stored picture object is reused and copied into; if the copy fails, the context
    // is left with no picture.
    if (!stored)
        stored = std::make_unique<GrlImgUt::TDibImage>();
    if (!stored->CopyFrom(*working))
        stored.reset();
}

// Fits the label's text to the width inside its frame.
void FitLabel(KpText& label) { KpFitFont(label, label.text(), label.contentsRect().width()); }

// The room left for an option's text is its width less the check image and a 4-pixel gap.
void FitOpt(KpOpt& opt) { KpFitFont(opt, opt.text(), opt.width() - opt.CheckImage().width() - 4); }

void RepaintNow(QWidget& w)
{
    // update only schedules a paint; repaint draws at once, but only for a visible widget.
    w.update();
    if (w.isVisible())
        w.repaint();
}

}

QRect TTovOpts::PlaceOverBoard(int boardWidth, int boardHeight, int width, int height)
{
    const int c = (boardWidth - width) / 2;
    // The dialog is centred when it fits. Board 800 and width 590 give x = 105. Board 500 and
    // width 590 give c = -45, and -45 + 590 = 545 exceeds 500, so x = -90 and the right edges line
    // up.
    const int x = c + width <= boardWidth ? c : boardWidth - width;
    // The top stays at least 28 pixels down: board height 400 and dialog height 386 give 7, which
    // is raised to 28.
    const int y = std::max(28, (boardHeight - height) / 2);
    return QRect(x, y, width, height);
}

QSize TTovOpts::SizeAt(float scaleX, float scaleY)
{
    // Each axis scales separately from the Normal size.
    return {KpScale(NormalWidth, scaleX), KpScale(NormalHeight, scaleY)};
}

TTovOpts::TTovOpts(TGameContext* context, QWidget* owner)
    : TEditDialog(owner)
{
    // Working copies of everything the dialog edits.
    Context = context;
    Changed = false;
    // Pictures are copied through CopyOf, so the context's own pictures stay untouched until Save.
    BorderColor = Context->BorderColor;
    TableColor = Context->TableColor;
    UseTablePicture = Context->UseTablePicture;
    TablePicturePath = Context->TablePicturePath;
    TablePicture = CopyOf(Context->TablePicture.get());
    PlayerColor = Context->PlayerColor;
    UsePlayerPicture = Context->UsePlayerPicture;
    PlayerPicturePath = Context->PlayerPicturePath;
    PlayerPicture = CopyOf(Context->PlayerPicture.get());
    CardBackColor = Context->Theme->BackColor;
    UseBackPicture = Context->Theme->UseBackPicture;
    CardBackPath = Context->CardBackPath;
    CardBackPicture = CopyOf(Context->Theme->BackPicture.get());
    // The starting size letter lets Save detect a changed size and lets the destructor restore it.
    StartSizeLetter = UiSizeLetter;
    SizeSaved = false;

    setWindowTitle("Tovak Options");
    BackgroundColor = RGB(36, 36, 36);
    BaseWidth = Width = NormalWidth;
    BaseHeight = Height = NormalHeight;
    setFixedSize(Width, Height);

    // The order of these steps matters. BuildControls uses CardBackPicture, and OfferFittingSizes
    // needs the filled size list. ShowSettings selects in the trimmed list, and ChangeScale reads
    // that selection.
    KpKeepOnScreen(*this);
    BuildControls();
    OfferFittingSizes();
    ShowSettings();
    ChangeScale(true);
    BindActions();
    DrawPreviews();
    // The watch is made last and dropped first in the destructor, because its callback reaches
    // into the dialog's controls.
    LateWatch = std::make_unique<TLatePictureWatch>(*Context,
                                                    [this](const TLatePicture& late) { ShowLatePicture(late); });
}

std::unique_ptr<GrlImgUt::TDibImage> TTovOpts::MakePreview(int width, int height, COLORREF brush) const
{
    // Returns a blank surface whose brush fills it and whose pen, in the border colour at twice
    // the line width, outlines it.
    auto preview = std::make_unique<GrlImgUt::TDibImage>();
    preview->Create(width, height, 0, 0);
    preview->SetBrush(brush);
    preview->SetPen(BorderColor, 2 * UiLineWidth);
    return preview;
}

void TTovOpts::BuildControls()
{
    // Rectangles at the Normal size. The interface face needs more room than this layout was drawn
    // with: the name labels, the lists, the money field and the check boxes are wider, and the
    // pattern Select buttons stand at their boxes' edges, clear of "Use Pattern".
    GrlImgUt::TImgSettings* settings = Context->ImgSettings.get();

    PlaceBox(NamesBox, *this, {8, 45, 258, 106}, " Player Names ", RGB(212, 161, 99));
    const char* const nameTexts[] = {
        "West Computer Opponent:", "You (a mere Human):", "East Computer Opponent:"};
    const COLORREF nameInks[] = {Black, RGB(11, 33, 44), Black};
    // Seat 0 is the west opponent, 1 the human player and 2 the east opponent; ShowSettings and
    // Save match PlayerNames by the same index.
    for (int seat = 0; seat < 3; ++seat) {
        PlaceLabel(NameLabels[seat], NamesBox, {0, 27 + 27 * seat, 148, 15}, nameTexts[seat], Qt::AlignRight);
        PlaceNameEdit(NameEdits[seat], NamesBox, {152, 24 + 27 * seat, 100, 21}, nameInks[seat]);
    }

    PlaceBox(GameBox, *this, {8, 160, 258, 156}, " Game Options ", RGB(101, 212, 161));
    PlaceLabel(IntelligenceLabel, GameBox, {0, 27, 142, 15}, "Computer Intelligence:", Qt::AlignRight);
    PlaceDrop(IntelligenceDrop, GameBox, {147, 24, 84, 21}, {"Stupid", "Average", "Sharp"});
    PlaceLabel(SpeedLabel, GameBox, {0, 55, 142, 15}, "Game Play Speed:", Qt::AlignRight);
    PlaceDrop(SpeedDrop, GameBox, {147, 52, 84, 21}, {"Pokey", "Leisurely", "Average", "Quick", "Blazing"});
    PlaceLabel(MoneyLabel, GameBox, {0, 83, 160, 15}, "Initial Game Money Amount:", Qt::AlignRight);
    MoneyEdit.setParent(&GameBox);
    // The money edit is placed by hand rather than through a helper, and unlike the options it
    // takes focus.
    MoneyEdit.BaseRect = {164, 80, 88, 21};
    KpPlace(MoneyEdit, KpUnscaled(MoneyEdit.BaseRect));
    MoneyEdit.SetInk(Black, false);
    MoneyEdit.setFont(ToQFont(UiFont.WithBold()));
    MoneyEdit.WantFocus(true);
    PlaceOpt(WaitForKeyOpt, GameBox, {4, 108, 250, 17}, "Wait for Key Press after Message display");
    PlaceOpt(ComputerHeroesOpt, GameBox, {4, 132, 250, 17}, "Allow Computer Opponents in High Hands");

    PlaceBox(BorderBox, *this, {8, 325, 258, 53}, " Border Color ", RGB(212, 212, 111));
    // The border preview is a wide strip; DrawPreviews draws a line across its middle with the
    // border-colour pen.
    BorderPreview = MakePreview(194, 24, BorderPreviewBrush);
    PlaceImgBox(BorderPreviewBox, BorderBox, {8, 24, 194, 24}, settings, BorderPreview.get());
    PlaceButton(BorderSelect, BorderBox, {204, 26, 50, 20}, "Select", SelectInk);

    PlaceBox(CardBacksBox, *this, {275, 8, 91, 370}, " Card Backs ", RGB(171, 111, 212));
    PlaceLabel(CardBackColorLabel, CardBacksBox, {19, 24, 50, 15}, "Color", Qt::AlignHCenter);
    PlacePanel(CardBackSwatch, CardBacksBox, {6, 39, 78, 117});
    CardBackSwatch.PanelColor = CardBackColor;
    PlaceButton(CardBackColorSelect, CardBacksBox, {19, 158, 50, 20}, "Select", SelectInk);
    PlaceLabel(CardBackPatternLabel, CardBacksBox, {19, 186, 50, 15}, "Pattern", Qt::AlignHCenter);
    // The pattern box shows the working card-back picture itself, so it must be repointed whenever
    // that picture object changes.
    PlaceImgBox(CardBackPatternBox, CardBacksBox, {6, 201, 78, 117}, settings, CardBackPicture.get());
    PlaceButton(CardBackPatternSelect, CardBacksBox, {19, 320, 50, 20}, "Select", SelectInk);
    PlaceOpt(CardBackUseOpt, CardBacksBox, {4, 348, 84, 17}, "Use Pattern");

    // The table and the player areas: a colour sample and a pattern sample, each with Select.
    struct AreaControls {
        // References let one lambda fill either area's own members, including the preview pointers
        // it creates.
        KpText& ColorLabel;
        std::unique_ptr<GrlImgUt::TDibImage>& ColorPreview;
        KpImgBox& ColorBox;
        KpButton& ColorSelect;
        KpText& PatternLabel;
        std::unique_ptr<GrlImgUt::TDibImage>& PatternPreview;
        KpImgBox& PatternBox;
        KpButton& PatternSelect;
        KpOpt& UseOpt;
    };
    const auto placeArea = [&](KpTitleBox& box, KpRect r, const char* title, COLORREF ink, COLORREF color,
                               const AreaControls& c) {
        PlaceBox(box, *this, r, title, ink);
        PlaceLabel(c.ColorLabel, box, {28, 24, 50, 15}, "Color", Qt::AlignHCenter);
        // The colour sample is filled with its area's colour; the pattern sample starts black and
        // shows the picture once DrawPreviews runs.
        c.ColorPreview = MakePreview(94, 94, color);
        PlaceImgBox(c.ColorBox, box, {6, 39, 94, 94}, settings, c.ColorPreview.get());
        PlaceButton(c.ColorSelect, box, {6, 135, 50, 20}, "Select", SelectInk);
        PlaceLabel(c.PatternLabel, box, {128, 24, 50, 15}, "Pattern", Qt::AlignHCenter);
        c.PatternPreview = MakePreview(94, 94, Black);
        PlaceImgBox(c.PatternBox, box, {106, 39, 94, 94}, settings, c.PatternPreview.get());
        PlaceButton(c.PatternSelect, box, {150, 135, 50, 20}, "Select", SelectInk);
        PlaceOpt(c.UseOpt, box, {60, 142, 86, 17}, "Use Pattern");
    };
    placeArea(TableBox, {375, 8, 207, 164}, " Table Background ", RGB(101, 141, 212), TableColor,
              {TableColorLabel, TableColorPreview, TableColorBox, TableColorSelect, TablePatternLabel,
               TablePatternPreview, TablePatternBox, TablePatternSelect, TableUseOpt});
    placeArea(PlayerBox, {375, 181, 207, 164}, " Player Background ", RGB(212, 111, 111), PlayerColor,
              {PlayerColorLabel, PlayerColorPreview, PlayerColorBox, PlayerColorSelect, PlayerPatternLabel,
               PlayerPatternPreview, PlayerPatternBox, PlayerPatternSelect, PlayerUseOpt});

    // Cancel sits between Save and Help, at x = 70.
    PlacePanel(ButtonBar, *this, {378, 354, 200, 22});
    PlaceButton(SaveButton, ButtonBar, {0, 0, 60, 22}, "Save", RGB(101, 141, 221));
    PlaceButton(HelpButton, ButtonBar, {140, 0, 60, 22}, "Help", RGB(101, 222, 141));
    PlaceButton(CancelButton, ButtonBar, {70, 0, 60, 22}, "Cancel", RGB(222, 101, 101));

    // The size list comes last, so that Tab reaches it after the edits: the keyboard alone can then
    // pick a size the player can read. A click gives it no focus, as with the other lists.
    PlacePanel(ScaleBar, *this, {48, 8, 178, 28});
    ScaleBar.SetFrame(KpFrameKind::ThinOutset);
    PlaceLabel(ScaleLabel, ScaleBar, {0, 5, 86, 15}, "Interface Scale", Qt::AlignRight);
    PlaceDrop(ScaleDrop, ScaleBar, {90, 2, 84, 21}, {});
    // Each size keeps its place among the eight as its key.
    int position = 0;
    // Keys are positions in UiSizes, so each key stays tied to its size after unfitting items are
    // removed.
    for (const TUiSize& size : UiSizes())
        ScaleDrop.AddItem(position++, size.Name);
    ScaleDrop.setFocusPolicy(Qt::TabFocus);
}

void TTovOpts::OfferFittingSizes()
{
    // A size whose dialogs leave the screen would shut the player out of them: it is not offered.
    // The size in force stays (the game window may have moved from a larger screen since it was
    // applied), so that the list shows it and the player can step down from it. Each item keeps
    // its size's place in the eight as its key.
    const QRect area = KpWorkArea(*this);
    // Items keyed at or above the fitting count are dropped, so only keys below it are offered,
    // plus the size in force.
    const int fitting = FittingSizeCount(*Context, area);
    const int inForce = UiSizePosition(UiSizeLetter);
    // A stored size this screen cannot show (chosen on a larger one) gives way to the size in
    // force, which the list shows; it stays stored until the player picks a size.
    const char stored = Context->RegOptions.SizeLetter;
    // This is true only when the stored letter differs from the one in force and the fitting check
    // would turn it into another letter.
    StoredSizeUnusable = stored != UiSizeLetter && FittingSizeLetter(*Context, stored, area) != stored;
    // Walking backwards keeps the indices still to visit valid as items go. With fitting 5 and the
    // size in force at 6, keys 5 and 7 are removed and 6 stays.
    for (int i = ScaleDrop.count() - 1; i >= 0; --i)
        if (const int key = ScaleDrop.GetKey(i); key >= fitting && key != inForce)
            ScaleDrop.removeItem(i);
}

void TTovOpts::ShowSettings()
{
    for (int seat = 0; seat < 3; ++seat)
        NameEdits[seat].setText(QString::fromStdString(Context->PlayerNames[seat]));
    // A value outside the lists (possible in an options file written by hand) shows the nearest.
    IntelligenceDrop.setCurrentIndex(std::clamp(Context->Intelligence, 0, MaxIntelligence));
    SpeedDrop.setCurrentIndex(std::clamp(Context->Speed, 0, MaxSpeed));
    MoneyEdit.SetValue(Context->InitialMoney);
    WaitForKeyOpt.setChecked(Context->WaitForKey);
    ComputerHeroesOpt.setChecked(Context->ComputerHeroes);
    TableUseOpt.setChecked(UseTablePicture);
    PlayerUseOpt.setChecked(UsePlayerPicture);
    CardBackUseOpt.setChecked(UseBackPicture);
    // Selects the item whose data is the position of the size in force; the trimming always keeps
    // that item.
    ScaleDrop.setCurrentIndex(ScaleDrop.findData(UiSizePosition(UiSizeLetter)));
}

void TTovOpts::BindActions()
{
    // activated, textEdited and clicked fire only on user action, so filling the values in
    // ShowSettings does not mark the dialog changed.
    QObject::connect(&ScaleDrop, &QComboBox::activated, this, [this] { ChangeScale(false); });
    for (KpEditTx& edit : NameEdits)
        QObject::connect(&edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    QObject::connect(&IntelligenceDrop, &QComboBox::activated, this, [this] { MarkChanged(); });
    QObject::connect(&SpeedDrop, &QComboBox::activated, this, [this] { MarkChanged(); });
    QObject::connect(&MoneyEdit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    QObject::connect(&WaitForKeyOpt, &QAbstractButton::clicked, this, [this] { MarkChanged(); });
    QObject::connect(&ComputerHeroesOpt, &QAbstractButton::clicked, this, [this] { MarkChanged(); });
    // A helper for buttons and check boxes, which both report clicked.
    const auto bind = [this](QAbstractButton& b, auto action) {
        QObject::connect(&b, &QAbstractButton::clicked, this, action);
    };
    bind(BorderSelect, [this] { SelectColor(TargetBorder); });
    bind(CardBackColorSelect, [this] { SelectColor(TargetCardBacks); });
    bind(CardBackPatternSelect, [this] { SelectPattern(TargetCardBacks); });
    bind(CardBackUseOpt, [this] { TogglePattern(TargetCardBacks); });
    bind(TableColorSelect, [this] { SelectColor(TargetTable); });
    bind(TablePatternSelect, [this] { SelectPattern(TargetTable); });
    bind(TableUseOpt, [this] { TogglePattern(TargetTable); });
    bind(PlayerColorSelect, [this] { SelectColor(TargetPlayer); });
    bind(PlayerPatternSelect, [this] { SelectPattern(TargetPlayer); });
    bind(PlayerUseOpt, [this] { TogglePattern(TargetPlayer); });
    bind(SaveButton, [this] { Save(); });
    bind(HelpButton, [this] { Help(); });
    bind(CancelButton, [this] { CloseCancel(*this); });
}

void TTovOpts::ResizePreview(KpImgBox& box, GrlImgUt::TDibImage& preview)
{
    // The box refreshes first so its new size is known; the preview surface is then rebuilt at
    // that size, never below 1 by 1.
    box.RefreshImages();
    // The surface keeps its device context and brush.
    preview.Create(std::max(1, box.width()), std::max(1, box.height()), 0, 0);
}

void TTovOpts::ChangeScale(bool first)
{
    // The letter comes from the selected item's key, not its index, because trimming can leave
    // gaps.
    const char letter = UiSizeLetterAt(ScaleDrop.GetKey(ScaleDrop.currentIndex()));
    // SizePicked records any user pick, even of the size in force; Save reads it together with
    // StoredSizeUnusable.
    if (!first)
        SizePicked = true;
    if (!first && letter == UiSizeLetter) {
        // The size in force, picked while another is stored that this screen cannot show: Save
        // stores it, so it counts as a change.
        if (StoredSizeUnusable)
            MarkChanged();
        return;
    }
    // The new size applies to the whole interface at once; the destructor undoes it unless Save
    // keeps it.
    Context->SetUiScale(UiStyleLetter, letter, UiAltButtonLook);

    const QSize size = SizeAt(UiScaleX, UiScaleY);
    Width = size.width();
    Height = size.height();
    // The dialog is first placed over the board in board coordinates.
    QRect placed = PlaceOverBoard(Context->BoardWidth, Context->BoardHeight, Width, Height);
    // Board points are relative to the main window's board, below its menu.
    if (const TTovScr* board = Context->Owner)
        placed.translate(board->mapToGlobal(QPoint(0, board->ClientTop())));
    setFixedSize(Width, Height);
    KpPlaceOnScreen(*this, placed);

    const QFont bold = ToQFont(UiFont.WithBold());
    // Each box rescales its children; the edits, which have their own bold font, get that font set
    // again.
    NamesBox.Rescale(true);
    for (KpEditTx& edit : NameEdits)
        edit.setFont(bold);
    GameBox.Rescale(true);
    MoneyEdit.setFont(bold);
    BorderBox.Rescale(true);
    ResizePreview(BorderPreviewBox, *BorderPreview);
    TableBox.Rescale(true);
    ResizePreview(TableColorBox, *TableColorPreview);
    ResizePreview(TablePatternBox, *TablePatternPreview);
    PlayerBox.Rescale(true);
    ResizePreview(PlayerColorBox, *PlayerColorPreview);
    ResizePreview(PlayerPatternBox, *PlayerPatternPreview);
    // After the surfaces are rebuilt, each preview's pen is set again in the border colour at
    // twice the current line width.
    for (GrlImgUt::TDibImage* preview :
         {BorderPreview.get(), TableColorPreview.get(), TablePatternPreview.get(), PlayerColorPreview.get(),
          PlayerPatternPreview.get()})
        preview->SetPen(BorderColor, 2 * UiLineWidth);
    CardBacksBox.Rescale(true);
    CardBackSwatch.Rescale(true);
    CardBackPatternBox.RefreshImages();
    ScaleBar.Rescale(true);
    ButtonBar.Rescale(true);
    // Titles, labels and option texts are fitted after rescaling, because their widths have just
    // changed.
    for (KpTitleBox* box : {&NamesBox, &GameBox, &BorderBox, &TableBox, &PlayerBox, &CardBacksBox})
        FitLabel(box->Title);
    for (KpText* label : {&NameLabels[0], &NameLabels[1], &NameLabels[2], &IntelligenceLabel, &SpeedLabel,
                          &MoneyLabel, &TableColorLabel, &TablePatternLabel, &PlayerColorLabel,
                          &PlayerPatternLabel, &CardBackColorLabel, &CardBackPatternLabel, &ScaleLabel})
        FitLabel(*label);
    for (KpOpt* opt : {&WaitForKeyOpt, &ComputerHeroesOpt, &TableUseOpt, &PlayerUseOpt, &CardBackUseOpt})
        FitOpt(*opt);

    // The underlined button is the one that Enter presses.
    const QFont underlined = ToQFont(UiFont.WithBold().WithUnderline());
    // Picking another size counts as a change, so Enter then saves.
    if (!first)
        Changed = true;
    // On the first call, with nothing changed, Cancel is underlined.
    SaveButton.setFont(Changed ? underlined : bold);
    CancelButton.setFont(Changed ? bold : underlined);

    DrawPreviews();
}

void TTovOpts::MarkChanged()
{
    Changed = true;
    // The buttons' current fonts are modified, so their scaled size stays.
    QFont save = SaveButton.font();
    save.setBold(true);
    save.setUnderline(true);
    SaveButton.setFont(save);
    QFont cancel = CancelButton.font();
    cancel.setBold(true);
    cancel.setUnderline(false);
    CancelButton.setFont(cancel);
}

void TTovOpts::TogglePattern(int target)
{
    // TargetBorder has no check box; any target other than table or player updates the card-back
    // flag.
    switch (target) {
    case TargetTable:
        UseTablePicture = TableUseOpt.isChecked();
        break;
    case TargetPlayer:
        UsePlayerPicture = PlayerUseOpt.isChecked();
        break;
    default:
        UseBackPicture = CardBackUseOpt.isChecked();
        break;
    }
    MarkChanged();
}

void TTovOpts::SelectColor(int target)
{
    const COLORREF start = target == TargetBorder ? BorderColor
        : target == TargetTable                   ? TableColor
        : target == TargetPlayer                  ? PlayerColor
                                                  : CardBackColor;
    COLORREF chosen = start;
    int result = 0;
    {
        // The picker lives in its own scope, so it is gone before focus returns to the dialog.
        KpColorPick picker(start, this);
        picker.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        result = picker.exec();
        chosen = picker.CurrentColor;
    }
    setFocus();
    // exec returns 1 for an accepted pick; any other result leaves every colour as it was.
    if (result != 1)
        return;

    switch (target) {
    case TargetBorder:
        BorderColor = chosen;
        // The border colour is the pen of all five previews, so each one gets it before they are
        // redrawn.
        for (GrlImgUt::TDibImage* preview :
             {BorderPreview.get(), TableColorPreview.get(), TablePatternPreview.get(),
              PlayerColorPreview.get(), PlayerPatternPreview.get()})
            preview->SetPen(chosen, 2 * UiLineWidth);
        DrawPreviews();
        break;
    case TargetTable:
        TableColor = chosen;
        TableColorPreview->SetBrush(chosen);
        DrawPreviews();
        break;
    case TargetPlayer:
        PlayerColor = chosen;
        PlayerColorPreview->SetBrush(chosen);
        DrawPreviews();
        break;
    default:
        CardBackColor = chosen;
        // The card-back swatch is a plain panel; its colour changes and it repaints at once.
        CardBackSwatch.PanelColor = chosen;
        RepaintNow(CardBackSwatch);
        break;
    }
    MarkChanged();
}

void TTovOpts::SelectPattern(int target)
{
    std::string& path = target == TargetTable ? TablePicturePath
        : target == TargetPlayer              ? PlayerPicturePath
                                              : CardBackPath;
    std::unique_ptr<GrlImgUt::TDibImage>& picture = target == TargetTable ? TablePicture
        : target == TargetPlayer                                          ? PlayerPicture
                                                                          : CardBackPicture;
    // With no path yet, the search starts in the common folder's CardBacks or Patterns subfolder;
    // otherwise it starts in the folder of the current picture.
    const std::string folder = !path.empty()
        ? FolderOfPath(path)
        // The pictures that come with the game; the game folder is the player's saved games.
        : Context->CommonFolder + (target == TargetCardBacks ? "CardBacks" : "Patterns");

    std::string chosen = path;
    bool accepted = false;
    GrlImgUt::TImgSettings* settings = Context->ImgSettings.get();
    // When ChoosePicture is set, it replaces the image dialog and gets the same starting path and
    // folder.
    if (ChoosePicture) {
        accepted = ChoosePicture(chosen, folder);
    } else {
        GrlImgUt::TOpImgDlg dialog(this, settings);
        accepted = dialog.Execute(chosen, "Select Image File", folder, 'i', false);
    }
    setFocus();
    if (!accepted)
        return;

    // The path is kept even if the file then fails to load.
    path = chosen;
    // A picture that cannot be read leaves what the loader left: none for a missing file.
    settings->ReadImageFile(path, picture, 0, 0, false);
    if (target == TargetCardBacks) {
        // The box is pointed at CardBackPicture again, so it shows whatever object the loader left
        // there.
        CardBackPatternBox.Picture = CardBackPicture.get();
        RepaintNow(CardBackPatternBox);
    } else {
        DrawPreviews();
    }
    MarkChanged();
}

void TTovOpts::DrawPreviews()
{
    GrlImgUt::TImgSettings* settings = Context->ImgSettings.get();
    // Redraws a surface as one rectangle filled with its brush and edged with its pen.
    const auto outline = [](GrlImgUt::TDibImage& s) {
        Dc& dc = *s.DC();
        dc.Rectangle(0, 0, s.Width, s.Height);
    };
    const auto pattern = [&](GrlImgUt::TDibImage& s, const GrlImgUt::TDibImage* picture) {
        Dc& dc = *s.DC();
        const int w = s.Width, h = s.Height;
        // With a picture, it is drawn over the surface and then framed by four pen lines; with
        // none, the black-brushed rectangle stands for no pattern.
        if (picture && settings) {
            RECT r{0, 0, w, h};
            settings->DrawImage(dc, picture, r, true, 1, false, true, 0);
            dc.MoveToEx(0, 0);
            dc.LineTo(w, 0);
            dc.LineTo(w, h);
            dc.LineTo(0, h);
            dc.LineTo(0, 0);
        } else {
            dc.Rectangle(0, 0, w, h);
        }
    };

    // Surfaces without a device context are skipped; the border strip also gets a line across its
    // middle in the border colour.
    if (BorderPreview && BorderPreview->DC()) {
        outline(*BorderPreview);
        Dc& dc = *BorderPreview->DC();
        dc.MoveToEx(0, BorderPreview->Height / 2);
        dc.LineTo(BorderPreview->Width, BorderPreview->Height / 2);
        RepaintNow(BorderPreviewBox);
    }
    if (TableColorPreview && TableColorPreview->DC()) {
        outline(*TableColorPreview);
        RepaintNow(TableColorBox);
    }
    if (TablePatternPreview && TablePatternPreview->DC()) {
        pattern(*TablePatternPreview, TablePicture.get());
        RepaintNow(TablePatternBox);
    }
    if (PlayerColorPreview && PlayerColorPreview->DC()) {
        outline(*PlayerColorPreview);
        RepaintNow(PlayerColorBox);
    }
    if (PlayerPatternPreview && PlayerPatternPreview->DC()) {
        pattern(*PlayerPatternPreview, PlayerPicture.get());
        RepaintNow(PlayerPatternBox);
    }
}

void TTovOpts::ShowLatePicture(const TLatePicture& late)
{
    // A picture of the start that came while the dialog is open: it becomes the working copy,
    // unless the player has chosen another picture here already.
    TGameContext& c = *Context;
    // A late picture is taken only if the player has not changed that path here; late.Which
    // selects table, player or card back.
    if (late.Which == StartTable && TablePicturePath == c.TablePicturePath) {
        TablePicture = CopyOf(c.TablePicture.get());
        DrawPreviews();
    } else if (late.Which == StartPlayer && PlayerPicturePath == c.PlayerPicturePath) {
        PlayerPicture = CopyOf(c.PlayerPicture.get());
        DrawPreviews();
    } else if (late.Which == StartCardBack && CardBackPath == c.CardBackPath) {
        std::unique_ptr<GrlImgUt::TDibImage> copy = CopyOf(c.Theme->BackPicture.get());
        // The box points at the new copy before the move releases the old picture, so it never
        // holds a freed picture.
        CardBackPatternBox.Picture = copy.get();
        CardBackPicture = std::move(copy);
        RepaintNow(CardBackPatternBox);
    }
}

bool TTovOpts::ReadMoney(std::optional<std::int32_t>& amount) const
{
    // Empty text is accepted and leaves the amount unset, so Save keeps the old money.
    amount.reset();
    if (MoneyEdit.text().trimmed().isEmpty())
        return true;
    const std::optional<int> value = MoneyEdit.IsValid() ? MoneyEdit.GetValue() : std::nullopt;
    // Text that is not a valid number, or a value above MaxInitialMoney, fails. 5000 within the
    // maximum gives 5000, while 0 or -5 gives no amount.
    if (!value || *value > MaxInitialMoney)
        return false;
    // Zero or less keeps the amount as it was.
    if (*value > 0)
        amount = *value;
    return true;
}

void TTovOpts::Save()
{
    // Without a change, only the size step below runs.
    if (Changed) {
        // Checked before anything is written, so that a refused amount changes nothing.
        std::optional<std::int32_t> money;
        if (!ReadMoney(money)) {
            // The prompt names the range from 1 to MaxInitialMoney and focus moves to the field;
            // the dialog stays open.
            PromptOK("Invalid Initial Game Money Amount! " + PromptRange(1, MaxInitialMoney));
            MoneyEdit.setFocus();
            return;
        }
        TGameContext& c = *Context;
        for (int seat = 0; seat < 3; ++seat)
            c.PlayerNames[seat] = NameEdits[seat].text().toStdString();
        c.Intelligence = IntelligenceDrop.currentIndex();
        c.Speed = SpeedDrop.currentIndex();
        if (money)
            c.InitialMoney = *money;
        c.WaitForKey = WaitForKeyOpt.isChecked();
        c.ComputerHeroes = ComputerHeroesOpt.isChecked();
        c.BorderColor = BorderColor;
        c.TableColor = TableColor;
        c.TablePicturePath = TablePicturePath;
        StorePicture(c.TablePicture, TablePicture.get());
        c.UseTablePicture = UseTablePicture;
        c.PlayerColor = PlayerColor;
        c.PlayerPicturePath = PlayerPicturePath;
        StorePicture(c.PlayerPicture, PlayerPicture.get());
        c.UsePlayerPicture = UsePlayerPicture;
        c.Theme->BackColor = CardBackColor;
        c.CardBackPath = CardBackPath;
        StorePicture(c.Theme->BackPicture, CardBackPicture.get());
        c.Theme->UseBackPicture = UseBackPicture;
        c.SaveOptions();
    }
    // The size is stored when it differs from the start, or when the player picked the size in
    // force over a stored size this screen cannot show.
    if (StartSizeLetter != UiSizeLetter || (SizePicked && StoredSizeUnusable)) {
        // SizeSaved stops the destructor from restoring the starting size.
        SizeSaved = true;
        Context->RegOptions.SizeLetter = UiSizeLetter;
        Context->WriteRegOptions();
    }
    CloseOk(*this);
}

void TTovOpts::Help()
{
    // The dialog runs modally, so the help page belongs to it.
    ShowHelpFromModal(*Context, this, "TovOpt.htm");
}

// Enter goes to Save or Cancel depending on Changed, matching the underlined button.
bool TTovOpts::Key(int key) { return SaveOrCancelOnEnter(key, Changed); }

TTovOpts::~TTovOpts()
{
    // The watch goes first, so no late picture arrives while the rest is torn down.
    LateWatch.reset();
    // A size that was applied but not saved is undone.
    if (!SizeSaved && StartSizeLetter != UiSizeLetter)
        Context->SetUiScale(UiStyleLetter, StartSizeLetter, UiAltButtonLook);
    // Each box lets go of its picture before the picture goes.
    for (KpImgBox* box : {&BorderPreviewBox, &TableColorBox, &TablePatternBox, &PlayerColorBox,
                          &PlayerPatternBox, &CardBackPatternBox})
        box->Picture = nullptr;
    // Pictures and previews are released only after every box's pointer has been cleared.
    TablePicture.reset();
    PlayerPicture.reset();
    BorderPreview.reset();
    TableColorPreview.reset();
    TablePatternPreview.reset();
    PlayerColorPreview.reset();
    PlayerPatternPreview.reset();
    CardBackPicture.reset();
}

// Runs the dialog as a tool window and returns the result of exec.
int RunOptions(TGameContext& context, QWidget* owner)
{
    TTovOpts dialog(&context, owner);
    dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    return dialog.exec();
}
