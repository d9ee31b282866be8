/*
 * Builds the Themes dialog, which shows every card of a theme picture grouped by kind and lets the
 * player choose another picture. Every measure comes from TThemeUnits, which UnitsFor derives from
 * the interface size letter and the height of a line of text. The constructor lays out the boxes,
 * copies the game's theme into a private TCardTheme with CopyContextTheme, and fills 48 card
 * records that DrawPreview paints into the boxes' surfaces. SelectTheme loads a chosen picture
 * into the private theme only. Save then writes its path into the game's theme, saves the options
 * and reloads the game's picture.
 */
#include "ui/ThemesDialog.h"

#include "engine/GameContext.h"
#include "imgutil/dialogs/OpenImageDialog.h"
#include "kit/KpClose.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/UiGlobals.h"
#include "look/UiSizes.h"
#include "platform/Paths.h"
#include "ui/WindowHelp.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr COLORREF FaceColor = RGB(111, 44, 44);
constexpr COLORREF HotColor = RGB(33, 66, 101);
constexpr COLORREF PathPaper = RGB(171, 171, 171);
// FittingFont never goes below this height, even when the text still overflows its label there.
constexpr int MinRuleFont = 7;

// A stand-in picture when the game's theme has none: plain dark blue cells.
constexpr int StandInSize = 600;
constexpr COLORREF StandInColor = RGB(0, 0, 170);

// The font height each interface size stands for in this dialog's layout.
int LayoutFontHeight(char sizeLetter)
{
    // UnitsFor divides these heights by 15 to get the layout scale: 'n' gives 11/15, about 0.73,
    // 's' gives 44/15, about 2.93, and any other letter gives exactly 1.
    switch (sizeLetter) {
    case 'n':
        return 11;
    case 'l':
        return 13;
    case 'h':
        return 18;
    case 'e':
        return 22;
    case 'g':
        return 26;
    case 'c':
        return 33;
    case 's':
        return 44;
    default:
        return 15;
    }
}

void SetUpBox(KpTitleBox& box, const char* title, COLORREF ink, int x, int y, int cx, int cy)
{
    box.SetBaseRect(x, y, cx, cy, true);
    box.SetFrame(KpFrameKind::ThinOutset);
    // The dialog is laid out at the current size and never rescaled, so the titles are measured
    // at the current font height (the size delta over the Normal 11 pixels) to match the rules.
    box.SetTitle(title, RGB(0, 0, 0), ink, 1, 1 + 100 * std::max(0, UiFontHeight - 11));
}

// UiFont, made smaller where a text would not fit its label: the interface face is wider than the
// one the layout was measured with, and a rule cut at both ends says nothing.
TFont FittingFont(const QString& text, int width)
{
    // Lowers the height one pixel at a time from UiFont's until the text's advance fits the width,
    // stopping at MinRuleFont whether it fits or not.
    TFont font = UiFont;
    while (font.Height > MinRuleFont && QFontMetrics(ToQFont(font)).horizontalAdvance(text) > width)
        --font.Height;
    return font;
}

void SetUpRule(KpText& label, const char* text, int x, int y, int cx, int cy)
{
    label.SetBaseRect(x, y, cx, cy);
    label.setText(text);
    // Measures against two pixels less than the label's width.
    label.setFont(ToQFont(FittingFont(label.text(), cx - 2)));
    label.setAlignment(Qt::AlignCenter);
}

void SetUpButton(KpButton& button, const char* text, COLORREF ink, int x, int y, int cx, int cy)
{
    button.SetBaseRect(x, y, cx, cy);
    button.setText(text);
    button.setFont(ToQFont(UiFont.WithBold()));
    button.SetColors(ink, 0, FaceColor, HotColor);
}

void SetUpImageBox(KpImgBox& box, std::unique_ptr<GrlImgUt::TDibImage>& surface,
                   GrlImgUt::TImgSettings* settings, int x, int y, int cx, int cy)
{
    // The surface has exactly the box's size and a black brush, so Clear blacks it out. The
    // dialog's unique_ptr owns it and the box only points at it, which is why the destructor
    // clears Picture before freeing the surfaces.
    box.SetBaseRect(x, y, cx, cy, true);
    box.Layout();
    surface = std::make_unique<GrlImgUt::TDibImage>();
    surface->Create(cx, cy, 0, 0);
    surface->SetBrush(RGB(0, 0, 0));
    box.Settings = settings;
    box.Picture = surface.get();
}

void Clear(GrlImgUt::TDibImage& surface)
{
    if (surface.DC())
        surface.DC()->PatBlt(0, 0, surface.Width, surface.Height);
}

void ShowNow(QWidget& box)
{
    // update() only schedules a paint, so a visible box is also repainted at once to show the new
    // drawing straight away.
    box.update();
    if (box.isVisible())
        box.repaint();
}

}   // namespace

// Rounds to the nearest pixel: at 'n' (scale 0.733), Scaled(4) is 2.93 + 0.5, which gives 3, and
// Scaled(22) is 16.13 + 0.5, which gives 16.
int TThemeUnits::Scaled(int v) const { return static_cast<int>(static_cast<float>(v) * Scale + 0.5f); }

// Twelve card columns with 13 gaps and 2 pixels of frame give the Card Types box's width; a margin
// on each side gives the dialog's.
int TThemeUnits::DialogWidth() const { return 12 * CardWidth + 13 * Gap + 2 + 2 * Margin; }

// Stacks from the top: margin, card types, margin, the middle row of boxes, margin, file box,
// margin.
int TThemeUnits::DialogHeight() const { return BottomTop() + FileBoxHeight() + Margin; }

// Two card heights suffice for the month columns, because four cards stepped by a token height
// (half a card width) end 3W/2 + 3W/2 = 2H below the top.
int TThemeUnits::CardTypesHeight() const { return 2 * CardHeight + Gap + 2 + TitleRoom; }

int TThemeUnits::MiddleTop() const { return 2 * Margin + CardTypesHeight(); }

// The totem and emblem boxes set the middle's height: three card rows with their gaps, then three
// rule lines.
int TThemeUnits::MiddleHeight() const { return 8 * Gap + 3 * CardHeight + 3 * TextHeight + TitleRoom; }

int TThemeUnits::BottomTop() const { return MiddleTop() + MiddleHeight() + Margin; }

int TThemeUnits::FileBoxWidth() const { return Margin + PathWidth + 2 * Gap + SelectWidth + 2; }

int TThemeUnits::FileBoxHeight() const { return TitleRoom + 2 * Gap + ButtonHeight; }

// The card width is what the context's FitCardSize answers for the scaled 1303 by 711 area. Every
// other card measure follows from it: a width of 40 gives cards 40 x 60 and tokens 26 x 20.
TThemeUnits TTovTheme::UnitsFor(TGameContext& context, char sizeLetter, int textHeight)
{
    TThemeUnits u;
    u.Scale = static_cast<float>(LayoutFontHeight(sizeLetter)) / 15.0f;
    u.CardWidth = context.FitCardSize(u.Scaled(1303), u.Scaled(711), false);
    u.CardHeight = u.CardWidth + u.CardWidth / 2;
    u.TokenWidth = 2 * u.CardWidth / 3;
    u.TokenHeight = u.CardWidth / 2;
    u.Gap = u.Scaled(4);
    u.Margin = u.Scaled(10);
    u.TitleRoom = u.Scaled(22);
    u.TextHeight = textHeight;
    u.PathWidth = u.Scaled(376);
    u.SelectWidth = u.Scaled(56);
    u.ButtonHeight = u.Scaled(24);
    u.ButtonWidth = u.Scaled(72);
    u.ButtonSpace = u.Scaled(30);
    return u;
}

QSize TTovTheme::SizeAt(TGameContext& context, char sizeLetter)
{
    // Measures the text height with UiFont at that size's font height, so the dialog's size at any
    // size can be known without building it.
    const TFont font = UiFont.WithHeight(UiSizeFor(sizeLetter).FontHeight);
    const TThemeUnits u = UnitsFor(context, sizeLetter, QFontMetrics(ToQFont(font)).height());
    return {u.DialogWidth(), u.DialogHeight()};
}

TTovTheme::TTovTheme(TGameContext* context, QWidget* owner)
    : TEditDialog(owner)
    , CardTypesBox(this)
    , PlainBox(this)
    , SpecialBox(this)
    , TotemBox(this)
    , EmblemBox(this)
    , ThemeFileBox(this)
    , ButtonBar(this)
    , MonthImages(&CardTypesBox)
    , TokenImages(&SpecialBox)
    , TotemBonusImages(&SpecialBox)
    , TotemImages(&TotemBox)
    , EmblemImages(&EmblemBox)
    , SelectButton(&ThemeFileBox)
    , SaveButton(&ButtonBar)
    , CancelButton(&ButtonBar)
    , HelpButton(&ButtonBar)
    , PlainRules{KpText(&PlainBox), KpText(&PlainBox), KpText(&PlainBox)}
    , TokenRule(&SpecialBox)
    , TotemBonusRule(&SpecialBox)
    , TotemRules{KpText(&TotemBox), KpText(&TotemBox), KpText(&TotemBox)}
    , EmblemRules{KpText(&EmblemBox), KpText(&EmblemBox), KpText(&EmblemBox)}
    , PathLabel(&ThemeFileBox)
{
    Context = context;
    // The private theme and every preview surface share the context's image settings, or none
    // without a context.
    GrlImgUt::TImgSettings* settings = Context ? Context->ImgSettings.get() : nullptr;
    Theme = std::make_unique<TCardTheme>(settings);
    Changed = false;

    // Every measure follows from the interface size and the height of a line of text.
    Background = RGB(36, 36, 36);
    // The layout uses the height of a line in the current UiFont. Without a context, Units keeps
    // its defaults apart from this text height.
    const int T = QFontMetrics(ToQFont(UiFont)).height();
    if (Context)
        Units = UnitsFor(*Context, UiSizeLetter, T);
    Units.TextHeight = T;
    const TThemeUnits& u = Units;
    const int W = u.CardWidth, H = u.CardHeight, g = u.Gap, m = u.Margin, t = u.TitleRoom;
    // DrawPreview and CopyContextTheme read the card and token sizes from these copies.
    CardWidth = W;
    CardHeight = H;
    TokenWidth = u.TokenWidth;
    TokenHeight = u.TokenHeight;
    Gap = g;

    setWindowTitle("Tovak Themes");

    const int WW = u.DialogWidth();
    const int A = u.CardTypesHeight();
    const int Y2 = u.MiddleTop();
    const int LH = u.MiddleHeight();
    // PW fits five cards with six gaps, as the bonus-token row needs, and KW fits three. q splits
    // the spare width into four equal gaps: left of the plain box, between the plain box and the
    // totems, between the totems and the emblems, and at the right, which also takes the
    // remainder.
    const int PW = 5 * W + 6 * g + 2;
    const int KW = 3 * W + 4 * g + 2;
    const int q = (WW - 11 * W - 14 * g - 6) / 4;
    // The special box holds two card rows, two rule lines and nine gaps. It is placed so that its
    // bottom meets the bottom of the totem and emblem boxes.
    const int SH = t + 9 * g + 2 * T + 2 * H;
    const int Y3 = u.BottomTop();
    const int P = u.PathWidth, S = u.SelectWidth, B = u.ButtonHeight, K = u.ButtonWidth, G = u.ButtonSpace;
    const int FW = u.FileBoxWidth();
    const int FH = u.FileBoxHeight();
    const int BW = 3 * K + 2 * G;
    // The width left beside the file box and the button bar is split into three equal spaces:
    // left, between and right.
    const int q3 = (WW - FW - BW) / 3;

    // All 48 cards.
    SetUpBox(CardTypesBox, " Card Types ", RGB(101, 141, 212), m, m, 12 * W + 13 * g + 2, A);
    // The months' strip is exactly 12 columns stepped by W + g, with no gap after the last.
    SetUpImageBox(MonthImages, MonthPreview, settings, g, t, 12 * W + 11 * g, 2 * H);

    // The plain cards' rules, and under them the special cards with theirs.
    SetUpBox(PlainBox, " Plain Cards ", RGB(212, 212, 111), q, Y2, PW, t + 3 * g + 3 * T);
    SetUpRule(PlainRules[0], "There are 22 plain cards without token images", 0, t + g, PW, T);
    SetUpRule(PlainRules[1], "1 point for 8 plain cards won", 0, t + g + T, PW, T);
    SetUpRule(PlainRules[2], "+ 1 point for each additional plain card", 0, t + g + 2 * T, PW, T);
    SetUpBox(SpecialBox, " Special Cards ", RGB(212, 111, 111), q, Y2 + LH - SH, PW, SH);
    SetUpImageBox(TokenImages, TokenPreview, settings, g, t, 5 * W + 4 * g, H);
    SetUpRule(TokenRule, "Bonus Tokens - 4 points for 3 | 10 points for all 5", 0, t + H + 2 * g, PW, T);
    // Starts one card plus a gap in from the left, so the three-card row stands roughly centred
    // under the five tokens.
    SetUpImageBox(TotemBonusImages, TotemBonusPreview, settings, W + 2 * g, t + H + 5 * g + T, 3 * W + 2 * g,
                  H);
    SetUpRule(TotemBonusRule, "Bonus Totems - 5 points for all 3", g, t + 2 * H + 7 * g + T, 5 * W + 4 * g,
              T);

    // The totem and emblem sets, three rows each.
    const auto setUpSets = [&](KpTitleBox& box, const char* title, COLORREF ink, int x, KpImgBox& images,
                               std::unique_ptr<GrlImgUt::TDibImage>& surface, std::array<KpText, 3>& rules) {
        SetUpBox(box, title, ink, x, Y2, KW, LH);
        SetUpImageBox(images, surface, settings, g, t, 3 * W + 2 * g, 3 * H + 4 * g);
        SetUpRule(rules[0], "3 points for full set of 3", g, t + 6 * g + 3 * H, 3 * W + 2 * g, T);
        SetUpRule(rules[1], "2 points for any 5", g, t + 6 * g + 3 * H + T, 3 * W + 2 * g, T);
        SetUpRule(rules[2], "+ 1 point for each additional", 0, t + 6 * g + 3 * H + 2 * T, KW, T);
    };
    setUpSets(TotemBox, " Totem Cards ", RGB(88, 202, 191), PW + 2 * q, TotemImages, TotemPreview,
              TotemRules);
    setUpSets(EmblemBox, " Emblem Cards ", RGB(212, 161, 88), PW + 3 * q + KW, EmblemImages, EmblemPreview,
              EmblemRules);

    // The theme file, and the buttons beside it.
    SetUpBox(ThemeFileBox, " Theme File ", RGB(161, 88, 202), q3, Y3, FW, FH);
    PathLabel.SetBaseRect(m, t, P, B);
    PathLabel.setFont(ToQFont(UiFont));
    PathLabel.setAlignment(Qt::AlignCenter);
    PathLabel.SetFrame(KpFrameKind::ThinInset);
    PathLabel.SetPaper(PathPaper, false);
    PathLabel.DefaultInk = RGB(0, 0, 0);
    PathLabel.SetInk(RGB(0, 0, 0));
    SetUpButton(SelectButton, "Select", RGB(202, 191, 101), m + P + g, t, S, B);
    // The bar is B high and sits (t + 2g) / 2 below the file box's top, which centres it against
    // the file box, FH being t + 2g + B.
    ButtonBar.SetBaseRect(FW + 2 * q3, Y3 + (t + 2 * g) / 2, BW, B, true);
    SetUpButton(SaveButton, "Save", RGB(101, 141, 221), 0, 0, K, B);
    SetUpButton(CancelButton, "Cancel", RGB(222, 101, 101), K + G, 0, K, B);
    SetUpButton(HelpButton, "Help", RGB(101, 222, 141), 2 * K + 2 * G, 0, K, B);
    // Enter cancels until a picture is chosen.
    CancelButton.setFont(ToQFont(UiFont.WithBold().WithUnderline()));
    // The size is fixed because the layout is computed once and never rescaled.
    setFixedSize(WW, u.DialogHeight());
    KpKeepOnScreen(*this);

    // The private theme, the dialog's own cards, the path and the buttons' actions.
    CopyContextTheme();
    if (Context) {
        // Each month takes four consecutive records, card k of month m1 at 4 * m1 + k, all face up
        // with no owner and at the origin until DrawPreview places them.
        for (int m1 = 0; m1 < MonthCount; ++m1) {
            const TMonthDef& row = Context->MonthTable[m1];
            for (int k = 0; k < 4; ++k) {
                TCardInfo& card = Cards[4 * m1 + k];
                card = TCardInfo{};
                card.Month = row.Month;
                card.Season = row.Season;
                card.Image = row.Cards[k].Image;
                card.Kind = row.Cards[k].Kind;
                card.Owner = ' ';
                card.X = 0;
                card.Y = 0;
                card.FaceUp = true;
            }
        }
    }
    ShowPath();
    QObject::connect(&SelectButton, &QAbstractButton::clicked, this, [this] { SelectTheme(); });
    QObject::connect(&SaveButton, &QAbstractButton::clicked, this, [this] { Save(); });
    QObject::connect(&CancelButton, &QAbstractButton::clicked, this, [this] { CloseCancel(*this); });
    QObject::connect(&HelpButton, &QAbstractButton::clicked, this, [this] { Help(); });

    DrawPreview();
    // The game's theme picture may come while the dialog is open: it shows here too, unless the
    // player has chosen another one already.
    if (Context)
        LateWatch = std::make_unique<TLatePictureWatch>(*Context, [this](const TLatePicture& late) {
            // Only the start theme's picture is taken, and only while no picture has been chosen
            // here; otherwise the player's choice would be overwritten.
            if (late.Which != StartTheme || Changed)
                return;
            CopyContextTheme();
            ShowPath();
            DrawPreview();
        });
}

TTovTheme::~TTovTheme()
{
    // The watch goes first, before the theme and the surfaces its callback draws into.
    LateWatch.reset();
    // The boxes stop showing the surfaces before the surfaces go.
    for (KpImgBox* box : {&MonthImages, &TokenImages, &TotemBonusImages, &TotemImages, &EmblemImages})
        box->Picture = nullptr;
    MonthPreview.reset();
    TokenPreview.reset();
    TotemBonusPreview.reset();
    TotemPreview.reset();
    EmblemPreview.reset();
    Theme.reset();
}

void TTovTheme::CopyContextTheme()
{
    TCardTheme& mine = *Theme;
    const TCardTheme* game = Context ? Context->Theme.get() : nullptr;
    // Only the path and the picture are copied from the game; the card and token sizes are always
    // the dialog's own, so the cards fit its boxes.
    if (game)
        mine.PicturePath = game->PicturePath;
    mine.CardWidth = CardWidth;
    mine.CardHeight = CardHeight;
    mine.TokenWidth = TokenWidth;
    mine.TokenHeight = TokenHeight;

    mine.Picture = std::make_unique<GrlImgUt::TDibImage>();
    // When the game has no picture or the copy fails, a 600 x 600 blue picture with 6 columns of
    // 100 x 150 cells and 66 x 50 token cells stands in.
    if (game && game->Picture && mine.Picture->CopyFrom(*game->Picture)) {
        mine.Columns = game->Columns;
        mine.CellWidth = game->CellWidth;
        mine.CellHeight = game->CellHeight;
        mine.TokenCellWidth = game->TokenCellWidth;
        mine.TokenCellHeight = game->TokenCellHeight;
    } else {
        mine.Picture->Create(StandInSize, StandInSize, 0, 0);
        mine.Picture->SetBrush(StandInColor);
        Clear(*mine.Picture);
        mine.Columns = 6;
        mine.CellWidth = 100;
        mine.CellHeight = 150;
        mine.TokenCellWidth = 66;
        mine.TokenCellHeight = 50;
    }
    // Without a game theme, border, back colour and back picture keep what the private theme
    // already had.
    if (!game)
        return;
    mine.BorderColor = game->BorderColor;
    mine.BackColor = game->BackColor;
    mine.UseBackPicture = game->UseBackPicture;
    // A back picture is copied only when the game has one; otherwise the private theme keeps any
    // back picture it held before.
    if (game->BackPicture) {
        mine.BackPicture = std::make_unique<GrlImgUt::TDibImage>();
        mine.BackPicture->CopyFrom(*game->BackPicture);
    }
}

void TTovTheme::ShowPath()
{
    // Shortens the path to four pixels less than the label's width so that it stays on one line.
    PathLabel.setText(
        QString::fromStdString(TGameContext::ShortenText(Theme->PicturePath, Units.PathWidth - 4, UiFont)));
}

void TTovTheme::DrawPreview()
{
    TCardTheme& theme = *Theme;
    const int step = CardWidth + Gap;
    // DrawCard draws theme.Card, so each record gets its position and is copied there before
    // drawing.
    const auto draw = [&](GrlImgUt::TDibImage& surface, TCardInfo& card, int x, int y) {
        card.X = x;
        card.Y = y;
        theme.Card = card;
        theme.DrawCard(&surface, x, y);
    };

    // Each month a column of four cards, each one token height below the one before.
    Clear(*MonthPreview);
    // Cards overlap, each showing a token-height strip above the next: with a token height of 20 a
    // column's cards start at 0, 20, 40 and 60.
    for (int c = 0; c < MonthCount; ++c)
        for (int k = 0; k < 4; ++k)
            draw(*MonthPreview, Cards[4 * c + k], c * step, k * TokenHeight);
    ShowNow(MonthImages);

    // One row per kind, the cards in month order.
    Clear(*TokenPreview);
    Clear(*TotemBonusPreview);
    int x11 = 0, x12 = 0;
    for (TCardInfo& card : Cards) {
        // Kind 11 cards go into the token row and kind 12 cards into the totem-bonus row, each row
        // in month order because Cards is in month order.
        if (card.Kind == 11) {
            draw(*TokenPreview, card, x11, 0);
            x11 += step;
        } else if (card.Kind == 12) {
            draw(*TotemBonusPreview, card, x12, 0);
            x12 += step;
        }
    }
    ShowNow(TokenImages);
    ShowNow(TotemBonusImages);

    const auto drawSets = [&](GrlImgUt::TDibImage& surface, KpImgBox& box, int firstKind) {
        Clear(surface);
        std::array<int, 3> x{};
        for (TCardInfo& card : Cards) {
            // Only kinds firstKind to firstKind + 2 are drawn, one row each, with rows stepped by
            // H + 2g. The third row then ends at 3H + 4g, the surface's height.
            const int row = card.Kind - firstKind;
            if (row < 0 || row > 2)
                continue;
            draw(surface, card, x[row], row * (CardHeight + 2 * Gap));
            x[row] += step;
        }
        ShowNow(box);
    };
    // Totems take kinds 21 to 23 and emblems kinds 31 to 33.
    drawSets(*TotemPreview, TotemImages, 21);
    drawSets(*EmblemPreview, EmblemImages, 31);
}

bool TTovTheme::RunOpenImage(std::string& path, const std::string& folder)
{
    GrlImgUt::TOpImgDlg dialog(this, Context ? Context->ImgSettings.get() : nullptr);
    return dialog.Execute(path, "Select Theme Image", folder, 'i', false);
}

void TTovTheme::SelectTheme()
{
    std::string path;
    // The chooser opens in the folder of the current picture.
    const std::string folder = FolderOfPath(Theme->PicturePath);
    // A ChooseImage hook, when set, replaces the open-image dialog.
    const bool chosen = ChooseImage ? ChooseImage(path, folder) : RunOpenImage(path, folder);
    // Without a context a chosen path is dropped and nothing changes.
    if (chosen && Context) {
        Theme->PicturePath = path;
        // A picture that cannot be read leaves the dark-blue stand-in, which the previews show.
        Theme->LoadPicture(Context->CommonFolder, Context->UserFolder);
        // The dialog's card and token sizes are set on the theme again after the load, as
        // CopyContextTheme does, so the previews keep fitting the boxes.
        Theme->CardWidth = CardWidth;
        Theme->CardHeight = CardHeight;
        Theme->TokenWidth = TokenWidth;
        Theme->TokenHeight = TokenHeight;
        ShowPath();
        Changed = true;
        // The underline moves from Cancel to Save, matching Key, which now saves on Enter.
        SaveButton.setFont(ToQFont(UiFont.WithBold().WithUnderline()));
        CancelButton.setFont(ToQFont(UiFont.WithBold()));
        DrawPreview();
    }
    // The dialog takes back activation and focus after the chooser closes, whether or not a
    // picture was chosen.
    activateWindow();
    setFocus();
}

void TTovTheme::Save()
{
    // Only the path is handed over: the game's theme reloads the picture itself after the options
    // are saved. The dialog closes as accepted even when nothing changed.
    if (Changed && Context && Context->Theme) {
        Context->Theme->PicturePath = Theme->PicturePath;
        Context->SaveOptions();
        Context->Theme->LoadPicture(Context->CommonFolder, Context->UserFolder);
    }
    CloseOk(*this);
}

void TTovTheme::Help()
{
    if (Context)
        ShowHelpFromModal(*Context, this, "TovThm.htm");
}

// Enter saves or cancels depending on Changed, the same state the underlined button shows.
bool TTovTheme::Key(int key) { return SaveOrCancelOnEnter(key, Changed); }

int RunThemes(TGameContext& context, QWidget* owner)
{
    TTovTheme dialog(&context, owner);
    // A tool window with a title and a close button; exec returns the dialog's result after it
    // closes.
    dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    return dialog.exec();
}
