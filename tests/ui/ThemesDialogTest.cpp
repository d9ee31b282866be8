// The Themes dialog: its measures at every interface size, the previews cut from a synthetic theme
// picture (one flat colour per cell), Select, Save and Cancel with what reaches the game's theme
// and the options file, Enter, and its help over the modal run.
#include "ui/ThemesDialog.h"

#include "engine/GameContext.h"
#include "platform/Prompt.h"
#include "support/ContextSandbox.h"
#include "support/ModalHelp.h"
#include "support/PixelProbe.h"
#include "support/ThemeFixture.h"
#include "support/UiSizeFixture.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

using ThemeFixture::MonthColor;
using ThemeFixture::TokenColor;

namespace {

// How far a sampled pixel may lie from the fixture's flat colour and still count as that colour.
constexpr int Tolerance = 24;

class Themes : public UiSizeTest {
protected:
    void SetUp() override
    {
        UiSizeTest::SetUp();
        const std::string root = ContextSandbox::Open(Context);
        // With no options path, OptionsWritten stays false until a save gives one and writes the
        // file.
        Context->UserOptionsPath.clear();
        // Every prompt's text is recorded instead of shown; tests expect none, and the earlier
        // hook is put back in TearDown.
        OldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
        // Two themes: the game's (bright cells, 600 x 450) and another (dark cells, 1200 x 900).
        Pictures = root + "pictures/";
        QDir().mkpath(QString::fromStdString(Pictures));
        ASSERT_TRUE(ThemeFixture::Write(Pictures + "Bright.jpg", 600, 450, 0));
        ASSERT_TRUE(ThemeFixture::Write(Pictures + "Dark.jpg", 1200, 900, 1));
        Context->Theme->PicturePath = Pictures + "Bright.jpg";
        // The game starts on the bright theme, so every dialog opens with a picture already
        // loaded.
        ASSERT_TRUE(Context->Theme->LoadPicture(Context->CommonFolder, Context->UserFolder));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the hook first, then the sandbox, then the size fixture.
        SetPromptHook(OldHook);
        ContextSandbox::Close(Context);
        UiSizeTest::TearDown();
    }

    // Runs the dialog modally with act inside its loop; answers the result.
    static int Run(TTovTheme& d, const std::function<void()>& act)
    {
        // Stays -1 if exec never ran; after a run it is 1 for Save and 2 for Cancel, as the tests
        // below expect.
        int result = -1;
        DuringModal(0, act, [&] { result = d.exec(); });
        return result;
    }

    // A run in which the player selects `picture` and saves; answers the result.
    int SelectAndSave(const std::string& picture)
    {
        TTovTheme d(Context.get());
        // The path is captured by value, so the chooser keeps its own copy for as long as the
        // dialog holds it.
        d.ChooseImage = [picture](std::string& path, const std::string&) {
            path = picture;
            return true;
        };
        return Run(d, [&] {
            d.SelectButton.click();
            d.SaveButton.click();
        });
    }

    static void PressEnter(QWidget& w)
    {
        // The key comes with the "\r" text, so the dialog gets the character as well as the key
        // code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(&w, &press);
    }

    // Where a card of the dialog's preview shows its month and its token, inside the visible part.
    static QPoint MonthSpot(const TTovTheme& d, const TCardInfo& card)
    {
        // Half a token down, in the middle of the strip left of the token; at Jumbo (card 60,
        // token 40 x 30) that is the card's corner plus (10, 15).
        return {card.X + (d.CardWidth - d.TokenWidth) / 2, card.Y + d.TokenHeight / 2};
    }
    static QPoint TokenSpot(const TTovTheme& d, const TCardInfo& card)
    {
        // Half a token in from the card's right edge and half a token down; at Jumbo the corner
        // plus (40, 15).
        return {card.X + d.CardWidth - d.TokenWidth / 2, card.Y + d.TokenHeight / 2};
    }

    // Checks every card of a preview surface against the colours of a theme variant.
    static void ExpectCards(const TTovTheme& d, const GrlImgUt::TDibImage& surface, int variant,
                            const std::vector<int>& cards)
    {
        for (int i : cards) {
            const TCardInfo& c = d.Cards[static_cast<std::size_t>(i)];
            SCOPED_TRACE(testing::Message() << "card " << i << " month " << c.Month << " token " << c.Image);
            const QPoint m = MonthSpot(d, c);
            EXPECT_TRUE(PixelProbe::Near(PixelProbe::Get(surface, m.x(), m.y()), MonthColor(variant, c.Month),
                                         Tolerance));
            // An Image of 0 means the card has no token picture, so only its month colour is
            // checked.
            if (c.Image > 0) {
                const QPoint t = TokenSpot(d, c);
                EXPECT_TRUE(PixelProbe::Near(PixelProbe::Get(surface, t.x(), t.y()),
                                             TokenColor(variant, c.Image), Tolerance));
            }
        }
    }

    // The indices of every card of one kind, in card order; the preview tests use their count and
    // order.
    static std::vector<int> CardsOfKind(const TTovTheme& d, int kind)
    {
        std::vector<int> out;
        for (int i = 0; i < CardCount; ++i)
            if (d.Cards[static_cast<std::size_t>(i)].Kind == kind)
                out.push_back(i);
        return out;
    }

    bool OptionsWritten() const
    {
        // Both a path and a file on it: a save that set the path but wrote nothing still counts as
        // not written.
        return !Context->UserOptionsPath.empty()
            && QFile::exists(QString::fromStdString(Context->UserOptionsPath));
    }

    std::unique_ptr<TGameContext> Context;
    std::string Pictures;
    std::vector<std::string> Prompts;
    TPromptHook OldHook;
};

}   // namespace

TEST_F(Themes, MeasuresFollowTheInterfaceSize)
{
    struct Row {
        char Letter;
        int W, H, TokenW, TokenH, g, m, t, P, S, B, K, G, Width;
    };
    // The letters give the interface sizes; every measure of a row grows with the card width.
    const Row rows[] = {
        {'n', 48, 72, 32, 24, 3, 7, 16, 276, 41, 18, 53, 22, 631},
        {'l', 54, 81, 36, 27, 3, 9, 19, 326, 49, 21, 62, 26, 707},
        {'j', 60, 90, 40, 30, 4, 10, 22, 376, 56, 24, 72, 30, 794},
        {'h', 72, 108, 48, 36, 5, 12, 26, 451, 67, 29, 86, 36, 955},
        {'e', 90, 135, 60, 45, 6, 15, 32, 551, 82, 35, 106, 44, 1190},
        {'g', 108, 162, 72, 54, 7, 17, 38, 652, 97, 42, 125, 52, 1423},
        {'c', 132, 198, 88, 66, 9, 22, 48, 827, 123, 53, 158, 66, 1747},
        {'s', 180, 270, 120, 90, 12, 29, 65, 1103, 164, 70, 211, 88, 2376},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Letter);
        // Measures straight from the table, without building a dialog.
        const TThemeUnits u = TTovTheme::UnitsFor(*Context, r.Letter, 15);
        EXPECT_EQ(u.CardWidth, r.W);
        EXPECT_EQ(u.CardHeight, r.H);
        EXPECT_EQ(u.TokenWidth, r.TokenW);
        EXPECT_EQ(u.TokenHeight, r.TokenH);
        EXPECT_EQ(u.Gap, r.g);
        EXPECT_EQ(u.Margin, r.m);
        EXPECT_EQ(u.TitleRoom, r.t);
        EXPECT_EQ(u.PathWidth, r.P);
        EXPECT_EQ(u.SelectWidth, r.S);
        EXPECT_EQ(u.ButtonHeight, r.B);
        EXPECT_EQ(u.ButtonWidth, r.K);
        EXPECT_EQ(u.ButtonSpace, r.G);
        EXPECT_EQ(u.DialogWidth(), r.Width);
    }
    // A letter outside the table lays out as Jumbo.
    EXPECT_EQ(TTovTheme::UnitsFor(*Context, 'x', 15).DialogWidth(), 794);
}

TEST_F(Themes, LayoutAtJumbo)
{
    SetSize('j');
    TTovTheme d(Context.get());
    // T is one line of the interface font; the boxes with text rows grow by whole lines of it.
    const int T = QFontMetrics(ToQFont(UiFont)).height();
    EXPECT_EQ(d.windowTitle(), "Tovak Themes");
    EXPECT_EQ(d.width(), 794);
    // Middle row: four equal spaces of 18; bottom row: three of 22.
    const int q = 18, q3 = 22, Y2 = 2 * 10 + (2 * 90 + 4 + 2 + 22), LH = 8 * 4 + 3 * 90 + 3 * T + 22;
    // Plain box: five cards, six gaps and the frame, 326; totem and emblem boxes: three cards, 198
    // each; 794 - 326 - 2 x 198 = 72 leaves four spaces of 18.
    const int PW = 5 * 60 + 6 * 4 + 2, KW = 3 * 60 + 4 * 4 + 2;
    // Twelve cards and thirteen gaps plus the frame make 774, and with a margin of 10 each side
    // the dialog's 794.
    EXPECT_EQ(d.CardTypesBox.geometry(), QRect(10, 10, 12 * 60 + 13 * 4 + 2, 2 * 90 + 4 + 2 + 22));
    // Twelve cards of 60 and eleven gaps of 4 make 764, two cards of 90 make 180; the drawing
    // surface is the same size as its widget.
    EXPECT_EQ(d.MonthImages.size(), QSize(764, 180));
    EXPECT_EQ(d.MonthPreview->Width, 764);
    EXPECT_EQ(d.MonthPreview->Height, 180);
    EXPECT_EQ(d.PlainBox.geometry(), QRect(q, Y2, PW, 22 + 12 + 3 * T));
    const int SH = 22 + 36 + 2 * T + 180;
    EXPECT_EQ(d.SpecialBox.geometry(), QRect(q, Y2 + LH - SH, PW, SH));
    EXPECT_EQ(d.TotemBox.geometry(), QRect(PW + 2 * q, Y2, KW, LH));
    EXPECT_EQ(d.EmblemBox.geometry(), QRect(PW + 3 * q + KW, Y2, KW, LH));
    // FW is 452 and the button bar 3 x 72 + 2 x 30 = 276; 794 - 452 - 276 = 66 gives three spaces
    // of 22.
    const int Y3 = Y2 + LH + 10, FW = 10 + 376 + 8 + 56 + 2, FH = 22 + 8 + 24;
    EXPECT_EQ(d.ThemeFileBox.geometry(), QRect(q3, Y3, FW, FH));
    // Moved down by half of the title and its gap of 8, which sets the bar beside the file box's
    // content.
    EXPECT_EQ(d.ButtonBar.geometry(), QRect(FW + 2 * q3, Y3 + (22 + 8) / 2, 3 * 72 + 2 * 30, 24));
    EXPECT_EQ(d.height(), Y3 + FH + 10);
    // Each kind's row is exactly as wide as its box: 5 bonus tokens, 3 of every other kind.
    EXPECT_EQ(d.TokenImages.size(), QSize(5 * 60 + 4 * 4, 90));
    EXPECT_EQ(d.TotemBonusImages.size(), QSize(3 * 60 + 2 * 4, 90));
    EXPECT_EQ(d.TotemImages.size(), QSize(3 * 60 + 2 * 4, 3 * 90 + 4 * 4));
    EXPECT_EQ(CardsOfKind(d, 11).size(), 5u);
    for (int kind : {12, 21, 22, 23, 31, 32, 33})
        EXPECT_EQ(CardsOfKind(d, kind).size(), 3u) << kind;
    // Children sit inside their box's frame: one pixel in.
    EXPECT_EQ(d.MonthImages.pos(), QPoint(1 + 4, 1 + 22));
    EXPECT_EQ(d.SaveButton.geometry(), QRect(0, 0, 72, 24));
    // Cancel starts at 72 + 30: Save's width and one space.
    EXPECT_EQ(d.CancelButton.geometry(), QRect(102, 0, 72, 24));
    EXPECT_EQ(d.HelpButton.geometry(), QRect(204, 0, 72, 24));
    // Texts and looks.
    EXPECT_EQ(d.PlainRules[0].text(), "There are 22 plain cards without token images");
    EXPECT_EQ(d.TokenRule.text(), "Bonus Tokens - 4 points for 3 | 10 points for all 5");
    EXPECT_EQ(d.EmblemRules[2].text(), "+ 1 point for each additional");
    EXPECT_EQ(d.CardTypesBox.Title.text(), " Card Types ");
    EXPECT_EQ(d.ThemeFileBox.Title.Ink(), RGB(161, 88, 202));
    EXPECT_EQ(d.SaveButton.TextColor, RGB(101, 141, 221));
    EXPECT_EQ(d.CancelButton.TextColor, RGB(222, 101, 101));
    EXPECT_EQ(d.HelpButton.TextColor, RGB(101, 222, 141));
    EXPECT_EQ(d.SelectButton.TextColor, RGB(202, 191, 101));
    EXPECT_TRUE(d.CancelButton.font().underline());
    EXPECT_FALSE(d.SaveButton.font().underline());
    EXPECT_EQ(d.PathLabel.Paper, RGB(171, 171, 171));
    // The path is shortened to fit the label's width less 4 pixels.
    EXPECT_EQ(d.PathLabel.text().toStdString(),
              TGameContext::ShortenText(Pictures + "Bright.jpg", d.Units.PathWidth - 4, UiFont));
}

TEST_F(Themes, PreviewsAreCutFromTheThemePicture)
{
    SetSize('j');
    TTovTheme d(Context.get());
    // The private theme is a copy of the game's at the dialog's card sizes.
    EXPECT_EQ(d.Theme->CellWidth, 100);
    EXPECT_EQ(d.Theme->CardWidth, 60);
    // A picture of its own, so drawing the previews leaves the game's picture alone.
    EXPECT_NE(d.Theme->Picture.get(), Context->Theme->Picture.get());
    EXPECT_EQ(Context->Theme->CardWidth, 66);

    // Every month a column of four overlapping cards: the top thirds of three, the fourth whole.
    const GrlImgUt::TDibImage& months = *d.MonthPreview;
    for (int c = 0; c < MonthCount; ++c)
        for (int k = 0; k < 4; ++k) {
            const TCardInfo& card = d.Cards[static_cast<std::size_t>(4 * c + k)];
            SCOPED_TRACE(testing::Message() << "month " << c + 1 << " card " << k);
            EXPECT_EQ(card.Month, c + 1);
            // Columns 64 apart (a card of 60 and a gap of 4); each card sits a third of a card,
            // 30, below the one before.
            const int x = c * 64, y = k * 30;
            const QPoint m{x + (60 - 40) / 2, y + 15};
            EXPECT_TRUE(
                PixelProbe::Near(PixelProbe::Get(months, m.x(), m.y()), MonthColor(0, c + 1), Tolerance));
            if (card.Image > 0) {
                EXPECT_TRUE(PixelProbe::Near(PixelProbe::Get(months, x + 60 - 20, y + 15),
                                             TokenColor(0, card.Image), Tolerance));
            }
            if (k == 3) {
                // Only the fourth card is seen whole, so its middle, 70 below its top, shows the
                // month colour too.
                EXPECT_TRUE(PixelProbe::Near(PixelProbe::Get(months, x + 30, y + 70), MonthColor(0, c + 1),
                                             Tolerance));
            }
            // Plain cards appear in the month preview alone and keep their place there.
            if (card.Kind == KindPlain) {
                EXPECT_EQ(QPoint(card.X, card.Y), QPoint(x, y));
            }
        }
    // The kind rows: each card's month and token where it was drawn last.
    ExpectCards(d, *d.TotemPreview, 0, CardsOfKind(d, 21));
    ExpectCards(d, *d.TotemPreview, 0, CardsOfKind(d, 22));
    ExpectCards(d, *d.EmblemPreview, 0, CardsOfKind(d, 33));
    ExpectCards(d, *d.TokenPreview, 0, CardsOfKind(d, 11));
    ExpectCards(d, *d.TotemBonusPreview, 0, CardsOfKind(d, 12));
    // Rows hold their cards in month order, one card width and gap apart.
    const std::vector<int> bonus = CardsOfKind(d, 11);
    // The bonus tokens are the first row of their box, one card and gap (64) apart.
    for (std::size_t i = 0; i < bonus.size(); ++i)
        EXPECT_EQ(d.Cards[static_cast<std::size_t>(bonus[i])].X, static_cast<int>(i) * 64);
    // Kind 23 is the third row of the totem box, rows 98 apart: a card of 90 and a gap of 8.
    for (int i : CardsOfKind(d, 23))
        EXPECT_EQ(d.Cards[static_cast<std::size_t>(i)].Y, 2 * (90 + 8));
    // Space around the cards stays black.
    EXPECT_EQ(PixelProbe::Get(*d.TokenPreview, 62, 45), RGB(0, 0, 0));
}

TEST_F(Themes, SelectChangesOnlyThePreviewsAndCancelKeepsTheGamesTheme)
{
    SetSize('n');
    TTovTheme d(Context.get());
    std::string folderOffered;
    // Records the folder offered to the chooser; it is the folder of the current picture.
    d.ChooseImage = [&](std::string& path, const std::string& folder) {
        folderOffered = folder;
        path = Pictures + "Dark.jpg";
        return true;
    };
    d.SelectTheme();
    EXPECT_EQ(folderOffered, Pictures);
    EXPECT_TRUE(d.Changed);
    EXPECT_EQ(d.Theme->PicturePath, Pictures + "Dark.jpg");
    // The dark picture's cells are 200 wide, while the cards stay 48 at this size.
    EXPECT_EQ(d.Theme->CellWidth, 200);
    EXPECT_EQ(d.Theme->CardWidth, 48);
    // The underline moves to Save once a picture is chosen; Enter follows it, as the Enter test
    // shows.
    EXPECT_TRUE(d.SaveButton.font().underline());
    EXPECT_FALSE(d.CancelButton.font().underline());
    EXPECT_TRUE(d.SaveButton.font().bold() && d.CancelButton.font().bold());
    ExpectCards(d, *d.EmblemPreview, 1, CardsOfKind(d, 31));
    ExpectCards(d, *d.TokenPreview, 1, CardsOfKind(d, 11));
    // Nothing of the game's theme changed, nothing was written.
    EXPECT_EQ(Context->Theme->PicturePath, Pictures + "Bright.jpg");
    EXPECT_EQ(Context->Theme->CellWidth, 100);
    EXPECT_FALSE(OptionsWritten());

    // Cancel answers 2, and neither the game's theme nor the options file changes.
    EXPECT_EQ(Run(d, [&] { d.CancelButton.click(); }), 2);
    EXPECT_EQ(Context->Theme->PicturePath, Pictures + "Bright.jpg");
    EXPECT_FALSE(OptionsWritten());
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(Themes, SaveAfterSelectMakesItTheGamesThemeAndStoresIt)
{
    EXPECT_EQ(SelectAndSave(Pictures + "Dark.jpg"), 1);
    EXPECT_EQ(Context->Theme->PicturePath, Pictures + "Dark.jpg");
    EXPECT_EQ(Context->Theme->CellWidth, 200);
    EXPECT_TRUE(OptionsWritten());
    // Read back as the next start reads it.
    TGameContext next(nullptr);
    next.CommonFolder = Context->CommonFolder;
    next.UserFolder = Context->UserFolder;
    ASSERT_TRUE(next.ReadOptionsFile(Context->UserOptionsPath, true));
    EXPECT_EQ(next.Theme->PicturePath, Pictures + "Dark.jpg");
}

TEST_F(Themes, SaveKeepsWhatAnotherCopySavedOfTheOtherSettings)
{
    // A second copy of the game, started on the same options file; its player renames West.
    Context->SaveOptions();
    // Saved and loaded once so both copies start from the same file.
    Context->LoadOptions();
    auto other = ContextSandbox::AnotherCopy(*Context);
    other->PlayerNames[0] = "Bee";
    other->SaveOptions();

    EXPECT_EQ(SelectAndSave(Pictures + "Dark.jpg"), 1);
    // The save read back the other copy's name before writing, so that change is kept rather than
    // overwritten.
    EXPECT_EQ(Context->PlayerNames[0], "Bee");
    TGameContext next(nullptr);
    next.CommonFolder = Context->CommonFolder;
    next.UserFolder = Context->UserFolder;
    ASSERT_TRUE(next.ReadOptionsFile(Context->UserOptionsPath, true));
    EXPECT_EQ(next.PlayerNames[0], "Bee");
    EXPECT_EQ(next.Theme->PicturePath, Pictures + "Dark.jpg");

    // The other copy's next save of its own keeps the theme, and the other copy shows it.
    other->Speed = 3;
    other->SaveOptions();
    // The other copy's own save picks up the saved theme as well, cells and all.
    EXPECT_EQ(other->Theme->PicturePath, Pictures + "Dark.jpg");
    EXPECT_EQ(other->Theme->CellWidth, 200);
    ASSERT_TRUE(next.ReadOptionsFile(Context->UserOptionsPath, true));
    EXPECT_EQ(next.Theme->PicturePath, Pictures + "Dark.jpg");
    EXPECT_EQ(next.Speed, 3);
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(Themes, EnterCancelsBeforeAChoiceAndSavesAfterIt)
{
    // Before any choice Enter and Save both leave everything as it was.
    TTovTheme enter(Context.get());
    // Before a choice, Enter cancels (2); Save answers 1 but still writes nothing and leaves the
    // theme as it was.
    EXPECT_EQ(Run(enter, [&] { PressEnter(enter); }), 2);
    TTovTheme save(Context.get());
    EXPECT_EQ(Run(save, [&] { save.SaveButton.click(); }), 1);
    TTovTheme escape(Context.get());
    EXPECT_EQ(Run(escape,
                  [&] {
                      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                      QCoreApplication::sendEvent(&escape, &esc);
                  }),
              2);
    EXPECT_FALSE(OptionsWritten());
    EXPECT_EQ(Context->Theme->PicturePath, Pictures + "Bright.jpg");

    // A cancelled choice changes nothing either.
    TTovTheme cancelled(Context.get());
    // A chooser that answers false stands for a cancelled choice: nothing changes and Cancel keeps
    // the underline.
    cancelled.ChooseImage = [](std::string&, const std::string&) { return false; };
    cancelled.SelectTheme();
    EXPECT_FALSE(cancelled.Changed);
    EXPECT_TRUE(cancelled.CancelButton.font().underline());
    EXPECT_EQ(Run(cancelled, [&] { PressEnter(cancelled); }), 2);

    // After a choice Enter saves.
    TTovTheme chosen(Context.get());
    chosen.ChooseImage = [&](std::string& path, const std::string&) {
        path = Pictures + "Dark.jpg";
        return true;
    };
    chosen.SelectTheme();
    EXPECT_EQ(Run(chosen, [&] { PressEnter(chosen); }), 1);
    EXPECT_EQ(Context->Theme->PicturePath, Pictures + "Dark.jpg");
    EXPECT_TRUE(OptionsWritten());
}

TEST_F(Themes, AnUnreadableChoiceShowsPlainDarkBlueCardsAndIsSavedAllTheSame)
{
    const std::string bad = Pictures + "Broken.jpg";
    {
        QFile f(QString::fromStdString(bad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    TTovTheme d(Context.get());
    d.ChooseImage = [&](std::string& path, const std::string&) {
        path = bad;
        return true;
    };
    d.SelectTheme();
    // The unreadable file leaves a picture 600 wide, and the plain cards are drawn dark blue.
    EXPECT_EQ(d.Theme->Picture->Width, 600);
    // A plain card: it keeps its place in the month preview.
    const TCardInfo& card = d.Cards[3];
    ASSERT_EQ(card.Kind, KindPlain);
    // The middle of a plain card, in its place in the month preview.
    EXPECT_EQ(PixelProbe::Get(*d.MonthPreview, card.X + d.CardWidth / 2, card.Y + d.CardHeight / 2),
              RGB(0, 0, 170));
    EXPECT_EQ(d.PathLabel.text().toStdString(),
              TGameContext::ShortenText(bad, d.Units.PathWidth - 4, UiFont));
    EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
    EXPECT_EQ(Context->Theme->PicturePath, bad);
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(Themes, WithoutAGamePictureTheCardsArePlainDarkBlue)
{
    // Without the game's picture the dialog still gets one 600 wide, with cells of 100 x 150 and
    // token cells of 66 x 50.
    Context->Theme->Picture.reset();
    TTovTheme d(Context.get());
    EXPECT_EQ(d.Theme->Picture->Width, 600);
    EXPECT_EQ(d.Theme->CellWidth, 100);
    EXPECT_EQ(d.Theme->CellHeight, 150);
    EXPECT_EQ(d.Theme->TokenCellWidth, 66);
    EXPECT_EQ(d.Theme->TokenCellHeight, 50);
    const TCardInfo& card = d.Cards[47];
    ASSERT_EQ(card.Kind, KindPlain);
    EXPECT_EQ(PixelProbe::Get(*d.MonthPreview, card.X + d.CardWidth / 2, card.Y + d.CardHeight / 2),
              RGB(0, 0, 170));
}

TEST_F(Themes, ALongPathIsShortenedToTheLabel)
{
    // Two folders of 120 letters, much wider than the label.
    const std::string deep = Pictures + std::string(120, 'a') + "/" + std::string(120, 'b') + "/Bright.jpg";
    Context->Theme->PicturePath = deep;
    TTovTheme d(Context.get());
    const std::string shown = d.PathLabel.text().toStdString();
    // Shortened in the middle: the first three characters, then "...", and the file name at the
    // end, all within the label's width less 4.
    EXPECT_EQ(shown.substr(0, 6), deep.substr(0, 3) + "...");
    EXPECT_LE(QFontMetrics(ToQFont(UiFont)).horizontalAdvance(d.PathLabel.text()), d.Units.PathWidth - 4);
    EXPECT_EQ(shown.substr(shown.size() - 10), "Bright.jpg");
}

TEST_F(Themes, HelpStaysUsableWhileTheDialogRuns)
{
    TModalHelp help(*Context);
    TTovTheme d(Context.get());
    EXPECT_EQ(Run(d,
                  [&] {
                      // The help opens while the dialog's modal loop runs; Read takes in what the
                      // help window shows.
                      d.HelpButton.click();
                      help.Read();
                      d.CancelButton.click();
                  }),
              2);
    EXPECT_TRUE(help.Page.endsWith("TovThm.htm")) << help.Page.toStdString();
    EXPECT_TRUE(help.Visible);
    // The modal run does not block it, and it stays its usual owner's: it outlives the dialog.
    EXPECT_TRUE(help.Usable);
    // The help belongs to the main window, not the dialog, so it stays after the dialog is gone.
    EXPECT_EQ(help.Parent, &help.MainWindow);
    EXPECT_EQ(help.Help.Owner.data(), &help.MainWindow);
}

TEST_F(Themes, RunThemesGivesTheResult)
{
    // Cancels the dialog from inside the loop RunThemes starts, so it returns Cancel's 2 with no
    // parent given.
    QTimer::singleShot(0, [] {
        if (auto* d = FindWindow<TTovTheme>())
            d->CancelButton.click();
    });
    EXPECT_EQ(RunThemes(*Context, nullptr), 2);
}
