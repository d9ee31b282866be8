// The Options dialog: its layout at the eight sizes, the size that applies at once and comes back
// without Save, Save and Cancel with and without changes, Enter, the money field, the samples'
// colours, the colour picker and picture choices, and the help page. Modal runs are driven from
// inside their own loop, with a watchdog.
#include "support/UiSizeFixture.h"

#include "engine/GameContext.h"
#include "engine/OptionsStore.h"
#include "kit/KpColorPick.h"
#include "kit/KpScreenFit.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "support/ContextSandbox.h"
#include "support/JpegFixture.h"
#include "support/ModalHelp.h"
#include "support/PixelProbe.h"
#include "ui/OptionsDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class OptionsDialog : public UiSizeTest {
protected:
    void SetUp() override
    {
        UiSizeTest::SetUp();
        Root = ContextSandbox::Open(Context);
        Context->GameFolder = Context->UserFolder;
        Context->UserOptionsPath.clear();
        Context->BoardWidth = 1280;
        Context->BoardHeight = 1000;
        Context->SetUiScale('W', 'n', false);
        oldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
    }
    void TearDown() override
    {
        SetPromptHook(oldHook);
        ContextSandbox::Close(Context);
        UiSizeTest::TearDown();
        SetUiApplicationFont();
    }

    std::string OptionsFile() const { return Context->UserFolder + UserOptionsName; }
    bool OptionsWritten() const { return QFile::exists(QString::fromStdString(OptionsFile())); }
    static std::optional<RegValue> StoredBlock()
    {
        const auto key = RegKey::Open(HKey::CurrentUser, OptionsKeyPath);
        return key ? key->Query(RegOptionsValue) : std::nullopt;
    }

    static void ChooseSize(TTovOpts& d, int position)
    {
        d.ScaleDrop.setCurrentIndex(position);
        emit d.ScaleDrop.activated(position);
    }
    static void Choose(KpDrop& drop, int position)
    {
        drop.setCurrentIndex(position);
        emit drop.activated(position);
    }
    static void Type(QWidget& w, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress,
                            c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode(), Qt::NoModifier,
                            QString(c));
            QCoreApplication::sendEvent(&w, &press);
        }
    }
    static void PressEnter(QWidget& w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(&w, &press);
    }
    // Runs the dialog; `act` runs inside its loop. Answers the result (99: the watchdog ended it).
    static int Run(TTovOpts& d, const std::function<void()>& act)
    {
        int result = -1;
        DuringModal(0, act, [&] { result = d.exec(); });
        return result;
    }
    // Picks a colour in the picker that `open` starts.
    static void PickColor(const std::function<void()>& open, COLORREF color, bool select = true)
    {
        DuringModal(
            0,
            [=] {
                KpColorPick* picker = FindWindow<KpColorPick>();
                ASSERT_NE(picker, nullptr);
                picker->CurrentColor = color;
                (select ? picker->SelectButton : picker->CancelButton).click();
            },
            open);
    }
    // A solid picture file of its own.
    std::string Picture(const char* name, int w, int h, COLORREF c) const
    {
        const std::string path = Root + name;
        JpegFixture::TPicture p;
        p.Width = w;
        p.Height = h;
        p.Pixel = [c](int, int, std::uint8_t* rgb) {
            rgb[0] = static_cast<std::uint8_t>(GetRValue(c));
            rgb[1] = static_cast<std::uint8_t>(GetGValue(c));
            rgb[2] = static_cast<std::uint8_t>(GetBValue(c));
        };
        EXPECT_TRUE(JpegFixture::Write(path, p));
        return path;
    }

    std::string Root;
    std::unique_ptr<TGameContext> Context;
    std::vector<std::string> Prompts;

private:
    TPromptHook oldHook;
};

QRect Scaled(KpRect r) { return KpScaled(r); }

// Every widget of kind T below root.
template <class T> std::vector<T*> All(QWidget& root)
{
    std::vector<T*> found;
    for (QWidget* w : root.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w))
            found.push_back(t);
    return found;
}

TEST_F(OptionsDialog, TheLayoutAtEverySize)
{
    struct Size {
        char Letter;
        QSize Dialog;
    };
    const Size sizes[] = {{'n', {588, 386}},  {'l', {708, 458}},  {'j', {815, 531}},   {'h', {962, 651}},
                          {'e', {1176, 796}}, {'g', {1403, 917}}, {'c', {1764, 1158}}, {'s', {2352, 1544}}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.Letter);
        Context->SetUiScale('W', s.Letter, false);
        TTovOpts d(Context.get());
        EXPECT_EQ(d.size(), s.Dialog);
        EXPECT_EQ(d.ScaleDrop.currentText().toStdString(), UiSizeFor(s.Letter).Name);
        // Centred on the board; a dialog wider than the board ends at its right edge, and the top
        // stays at 28 or below; then moved onto the screen, with room for a window frame.
        const QRect placed = TTovOpts::PlaceOverBoard(1280, 1000, s.Dialog.width(), s.Dialog.height());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(d.geometry(), KpMovedInside(placed, KpFrameReserve, screen));
        if (placed.x() >= KpFrameReserve.left())
            EXPECT_EQ(d.geometry(), placed);
        else
            EXPECT_EQ(d.x(), KpFrameReserve.left());
        EXPECT_EQ(d.NamesBox.geometry(), Scaled({8, 45, 258, 106}));
        EXPECT_EQ(d.CardBacksBox.geometry(), Scaled({275, 8, 91, 370}));
        EXPECT_EQ(d.PlayerBox.geometry(), Scaled({375, 181, 207, 164}));
        EXPECT_EQ(d.ButtonBar.geometry(), Scaled({378, 354, 200, 22}));
        EXPECT_EQ(d.HelpButton.geometry(), Scaled({140, 0, 60, 22}));
        // Inside the box's one-pixel frame.
        EXPECT_EQ(d.MoneyEdit.geometry(), Scaled({164, 80, 88, 21}).translated(1, 1));
        EXPECT_EQ(d.TablePatternBox.geometry(), Scaled({106, 39, 94, 94}).translated(1, 1));
        // The samples are as large as their boxes.
        EXPECT_EQ(QSize(d.BorderPreview->Width, d.BorderPreview->Height), d.BorderPreviewBox.size());
        EXPECT_EQ(QSize(d.PlayerPatternPreview->Width, d.PlayerPatternPreview->Height),
                  d.PlayerPatternBox.size());
        EXPECT_EQ(d.BorderPreview->PenWidth, 2 * UiLineWidth);
        // Fonts: bold edits; Cancel, the button Enter presses, underlined.
        EXPECT_EQ(d.NameEdits[1].font(), ToQFont(UiFont.WithBold()));
        EXPECT_EQ(d.MoneyEdit.font(), ToQFont(UiFont.WithBold()));
        EXPECT_EQ(d.SaveButton.font(), ToQFont(UiFont.WithBold()));
        EXPECT_EQ(d.CancelButton.font(), ToQFont(UiFont.WithBold().WithUnderline()));
        EXPECT_EQ(d.HelpButton.font(), ToQFont(UiFont));
        // Every control lies within its box.
        for (KpPanel* box :
             std::initializer_list<KpPanel*>{&d.NamesBox, &d.GameBox, &d.BorderBox, &d.TableBox, &d.PlayerBox,
                                             &d.CardBacksBox, &d.ScaleBar, &d.ButtonBar})
            for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(QRect(QPoint(), box->size()).contains(child->geometry()))
                    << typeid(*child).name() << " " << child->geometry().x() << "," << child->geometry().y();
        EXPECT_TRUE(QRect(QPoint(), d.size()).contains(d.ButtonBar.geometry()));
        EXPECT_TRUE(QRect(QPoint(), d.size()).contains(d.CardBacksBox.geometry()));
    }

    EXPECT_EQ(TTovOpts::PlaceOverBoard(1024, 700, 588, 386), QRect(218, 157, 588, 386));
    EXPECT_EQ(TTovOpts::PlaceOverBoard(1024, 700, 1176, 796), QRect(1024 - 1176, 28, 1176, 796));
    EXPECT_EQ(TTovOpts::PlaceOverBoard(1025, 100, 1024, 50), QRect(0, 28, 1024, 50));
}

// The layout was drawn for a narrower face than ours: at every size every text must still show
// whole, and no two controls of a box may cover each other.
TEST_F(OptionsDialog, NothingIsCutOrCoveredAtAnySize)
{
    const auto fits = [](const QFont& font, const QString& text, int room) {
        return QFontMetrics(font).horizontalAdvance(text) <= room;
    };
    for (char letter : {'n', 'l', 'j', 'h', 'e', 'g', 'c', 's'}) {
        SCOPED_TRACE(letter);
        Context->SetUiScale('W', letter, false);
        TTovOpts d(Context.get());
        for (KpText* t : All<KpText>(d))
            EXPECT_TRUE(fits(t->font(), t->text(), t->contentsRect().width())) << t->text().toStdString();
        for (KpOpt* o : All<KpOpt>(d))
            EXPECT_TRUE(fits(o->font(), o->text(), o->width() - o->CheckImage().width() - 4))
                << o->text().toStdString();
        for (KpButton* b : All<KpButton>(d))
            EXPECT_TRUE(fits(b->font(), b->text(), b->width() - 4)) << b->text().toStdString();
        for (KpDrop* drop : All<KpDrop>(d)) {
            // The face: inside the frame, left of the arrow button, after a 3-pixel indent.
            const QRect inner = drop->rect().marginsRemoved(drop->Frames().Margins());
            const int button = std::min(inner.width(), std::max(12, inner.height() * 4 / 5));
            for (int i = 0; i < drop->count(); ++i)
                EXPECT_TRUE(
                    fits(ToQFont(drop->ValueDisplay.Font), drop->itemText(i), inner.width() - button - 3))
                    << drop->itemText(i).toStdString();
        }
        // The largest amount the field takes shows whole.
        EXPECT_TRUE(fits(d.MoneyEdit.font(), "1000000000", d.MoneyEdit.width() - 8));
        for (KpPanel* box : All<KpPanel>(d)) {
            const QList<QWidget*> children =
                box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < children.size(); ++i)
                for (int j = i + 1; j < children.size(); ++j) {
                    // Rounding may let two neighbours share one row or column of pixels.
                    const QRect both = children[i]->geometry() & children[j]->geometry();
                    EXPECT_TRUE(both.isEmpty() || both.width() <= 1 || both.height() <= 1)
                        << children[i]->metaObject()->className() << " and "
                        << children[j]->metaObject()->className() << " at " << children[i]->x() << ","
                        << children[i]->y() << " in " << box->x() << "," << box->y();
                }
        }
    }
}

TEST_F(OptionsDialog, TheDialogShowsTheSettings)
{
    Context->PlayerNames = {"Wes", "Hugo", "Eve"};
    Context->Intelligence = 2;
    Context->Speed = 9;   // out of range: the nearest speed shows
    Context->InitialMoney = 75;
    Context->WaitForKey = true;
    Context->ComputerHeroes = false;
    Context->UsePlayerPicture = true;
    TTovOpts d(Context.get());
    EXPECT_EQ(d.windowTitle(), "Tovak Options");
    EXPECT_EQ(d.NameEdits[0].text(), "Wes");
    EXPECT_EQ(d.NameEdits[2].text(), "Eve");
    EXPECT_EQ(d.IntelligenceDrop.currentText(), "Sharp");
    EXPECT_EQ(d.SpeedDrop.currentText(), "Blazing");
    EXPECT_EQ(d.MoneyEdit.text(), "75");
    EXPECT_TRUE(d.WaitForKeyOpt.isChecked());
    EXPECT_FALSE(d.ComputerHeroesOpt.isChecked());
    EXPECT_TRUE(d.PlayerUseOpt.isChecked());
    EXPECT_FALSE(d.TableUseOpt.isChecked());
    EXPECT_EQ(d.ScaleDrop.currentText(), "Normal");
    EXPECT_EQ(d.ScaleDrop.count(), 8);
    EXPECT_EQ(d.ScaleDrop.itemText(7), "Super");
    EXPECT_EQ(d.NameLabels[1].text(), "You (a mere Human):");
    EXPECT_EQ(d.NameEdits[1].Ink, RGB(11, 33, 44));
    EXPECT_EQ(d.MoneyEdit.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(d.NamesBox.Title.text(), " Player Names ");
    EXPECT_EQ(d.NamesBox.Title.Ink(), RGB(212, 161, 99));
    EXPECT_EQ(d.SaveButton.TextColor, RGB(101, 141, 221));
    EXPECT_EQ(d.TablePatternSelect.TextColor, RGB(202, 181, 141));
    EXPECT_FALSE(d.Changed);
}

TEST_F(OptionsDialog, ASizeAppliesAtOnceAndComesBackWithoutSave)
{
    {
        TTovOpts d(Context.get());
        // The size in force changes nothing.
        ChooseSize(d, 0);
        EXPECT_FALSE(d.Changed);
        ChooseSize(d, 1);
        EXPECT_EQ(UiSizeLetter, 'l');
        EXPECT_EQ(d.size(), QSize(708, 458));
        EXPECT_EQ(d.NamesBox.geometry(), Scaled({8, 45, 258, 106}));
        EXPECT_TRUE(d.Changed);
        EXPECT_TRUE(d.SaveButton.font().underline());
        EXPECT_FALSE(d.CancelButton.font().underline());
        EXPECT_EQ(Run(d, [&] { d.CancelButton.click(); }), 2);
    }
    EXPECT_EQ(UiSizeLetter, 'n');
    EXPECT_FLOAT_EQ(UiScaleX, 1.0f);
    EXPECT_EQ(UiFontHeight, 11);
    EXPECT_FALSE(OptionsWritten());
    EXPECT_FALSE(StoredBlock());
}

TEST_F(OptionsDialog, ASavedSizeStaysAndReachesTheRegistry)
{
    {
        TTovOpts d(Context.get());
        ChooseSize(d, 3);
        EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
        EXPECT_TRUE(d.SizeSaved);
    }
    EXPECT_EQ(UiSizeLetter, 'h');
    EXPECT_EQ(Context->RegOptions.SizeLetter, 'h');
    EXPECT_TRUE(OptionsWritten());
    const auto block = StoredBlock();
    ASSERT_TRUE(block);
    ASSERT_EQ(block->Data.size(), 28u);
    EXPECT_EQ(block->Data[5], 'h');
}

TEST_F(OptionsDialog, AnotherSizeAndBackSavesTheOptionsButNotTheSize)
{
    {
        TTovOpts d(Context.get());
        ChooseSize(d, 6);
        ChooseSize(d, 0);
        EXPECT_EQ(d.size(), QSize(588, 386));
        EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
        EXPECT_FALSE(d.SizeSaved);
    }
    EXPECT_EQ(UiSizeLetter, 'n');
    EXPECT_TRUE(OptionsWritten());
    EXPECT_FALSE(StoredBlock());
}

TEST_F(OptionsDialog, WithoutChangesNeitherSaveNorCancelWritesAnything)
{
    const auto names = Context->PlayerNames;
    for (bool save : {false, true}) {
        TTovOpts d(Context.get());
        EXPECT_EQ(Run(d, [&] { (save ? d.SaveButton : d.CancelButton).click(); }), save ? 1 : 2);
    }
    EXPECT_FALSE(OptionsWritten());
    EXPECT_FALSE(StoredBlock());
    EXPECT_EQ(Context->PlayerNames, names);
}

TEST_F(OptionsDialog, SaveWritesEveryChangeCancelNone)
{
    const std::string table = Picture("table.jpg", 40, 20, RGB(200, 30, 30));
    const auto edit = [&](TTovOpts& d) {
        d.NameEdits[0].clear();
        Type(d.NameEdits[0], "Zed");
        Choose(d.IntelligenceDrop, 0);
        Choose(d.SpeedDrop, 4);
        d.MoneyEdit.clear();
        Type(d.MoneyEdit, "250");
        d.WaitForKeyOpt.click();
        d.ComputerHeroesOpt.click();
        PickColor([&] { d.BorderSelect.click(); }, RGB(1, 2, 3));
        PickColor([&] { d.TableColorSelect.click(); }, RGB(4, 5, 6));
        PickColor([&] { d.PlayerColorSelect.click(); }, RGB(7, 8, 9));
        PickColor([&] { d.CardBackColorSelect.click(); }, RGB(10, 11, 12));
        d.ChoosePicture = [&](std::string& path, const std::string&) {
            path = table;
            return true;
        };
        d.TablePatternSelect.click();
        d.CardBackPatternSelect.click();
        d.TableUseOpt.click();
        d.CardBackUseOpt.click();
    };

    {
        TTovOpts d(Context.get());
        edit(d);
        EXPECT_TRUE(d.Changed);
        EXPECT_EQ(Run(d, [&] { d.CancelButton.click(); }), 2);
    }
    EXPECT_FALSE(OptionsWritten());
    EXPECT_EQ(Context->PlayerNames[0], "West Opponent");
    EXPECT_EQ(Context->BorderColor, RGB(153, 0, 0));
    EXPECT_EQ(Context->TablePicture, nullptr);
    EXPECT_EQ(Context->Theme->BackColor, RGB(0, 119, 153));

    {
        TTovOpts d(Context.get());
        edit(d);
        EXPECT_EQ(d.TablePicturePath, table);
        EXPECT_EQ(d.CardBackPath, table);
        EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
    }
    TGameContext& c = *Context;
    EXPECT_EQ(c.PlayerNames[0], "Zed");
    EXPECT_EQ(c.PlayerNames[1], "Me");
    EXPECT_EQ(c.Intelligence, 0);
    EXPECT_EQ(c.Speed, 4);
    EXPECT_EQ(c.InitialMoney, 250);
    EXPECT_TRUE(c.WaitForKey);
    EXPECT_FALSE(c.ComputerHeroes);
    EXPECT_EQ(c.BorderColor, RGB(1, 2, 3));
    EXPECT_EQ(c.TableColor, RGB(4, 5, 6));
    EXPECT_EQ(c.PlayerColor, RGB(7, 8, 9));
    EXPECT_EQ(c.Theme->BackColor, RGB(10, 11, 12));
    EXPECT_EQ(c.TablePicturePath, table);
    ASSERT_NE(c.TablePicture, nullptr);
    EXPECT_EQ(c.TablePicture->Width, 40);
    EXPECT_TRUE(c.UseTablePicture);
    EXPECT_FALSE(c.UsePlayerPicture);
    EXPECT_EQ(c.CardBackPath, table);
    ASSERT_NE(c.Theme->BackPicture, nullptr);
    EXPECT_TRUE(c.Theme->UseBackPicture);

    // The options file holds the same.
    ASSERT_TRUE(OptionsWritten());
    TGameContext reread(nullptr);
    ASSERT_TRUE(reread.ReadOptionsFile(OptionsFile(), true));
    EXPECT_EQ(reread.PlayerNames[0], "Zed");
    EXPECT_EQ(reread.Speed, 4);
    EXPECT_EQ(reread.InitialMoney, 250);
    EXPECT_EQ(reread.TableColor, RGB(4, 5, 6));
    EXPECT_EQ(reread.Theme->BackColor, RGB(10, 11, 12));
    EXPECT_EQ(reread.TablePicturePath, table);
    EXPECT_TRUE(reread.Theme->UseBackPicture);
    EXPECT_FALSE(StoredBlock());
}

TEST_F(OptionsDialog, SaveKeepsWhatAnotherCopySavedOfTheSettingsNotChangedHere)
{
    // A second copy of the game, started on the same options file.
    Context->SaveOptions();
    Context->LoadOptions();
    auto other = ContextSandbox::AnotherCopy(*Context);
    {
        TTovOpts d(other.get());
        d.NameEdits[0].clear();
        Type(d.NameEdits[0], "Bee");
        EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
    }
    {
        TTovOpts d(Context.get());
        Choose(d.SpeedDrop, 3);
        EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
    }
    EXPECT_EQ(Context->PlayerNames[0], "Bee");
    TGameContext reread(nullptr);
    ASSERT_TRUE(reread.ReadOptionsFile(OptionsFile(), true));
    EXPECT_EQ(reread.PlayerNames[0], "Bee");
    EXPECT_EQ(reread.Speed, 3);
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(OptionsDialog, EnterCancelsBeforeAChangeAndSavesAfterOne)
{
    {
        TTovOpts d(Context.get());
        EXPECT_EQ(Run(d, [&] { PressEnter(d.NameEdits[1]); }), 2);
    }
    EXPECT_FALSE(OptionsWritten());
    {
        TTovOpts d(Context.get());
        EXPECT_EQ(Run(d,
                      [&] {
                          Type(d.NameEdits[1], "x");
                          PressEnter(d.NameEdits[1]);
                      }),
                  1);
    }
    EXPECT_EQ(Context->PlayerNames[1], "Mex");
    EXPECT_TRUE(OptionsWritten());
    // Enter in the money field reaches the dialog too.
    {
        TTovOpts d(Context.get());
        EXPECT_EQ(Run(d,
                      [&] {
                          Type(d.MoneyEdit, "0");
                          PressEnter(d.MoneyEdit);
                      }),
                  1);
    }
    EXPECT_EQ(Context->InitialMoney, 300);
}

TEST_F(OptionsDialog, TheMoneyFieldTakesOnlyWhatTheOptionsFileKeeps)
{
    struct Case {
        const char* Text;
        int Money;      // the amount after Save
        bool Refused;   // the dialog says so and stays open
    };
    const Case cases[] = {
        {"0", 30, false},         {"-5", 30, false},        {"", 30, false},
        {" 45 ", 45, false},      {"1", 1, false},          {"1000000000", 1000000000, false},
        {"1000000001", 30, true}, {"2147483647", 30, true}, {"99999999999", 30, true},
        {"12 3", 30, true},       {"-", 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Context->InitialMoney = 30;
        Context->Speed = 1;
        Prompts.clear();
        TTovOpts d(Context.get());
        d.MoneyEdit.setText(c.Text);
        Choose(d.SpeedDrop, 3);
        bool openAfterSave = false;
        const int result = Run(d, [&] {
            d.SaveButton.click();
            openAfterSave = d.isVisible();
            if (openAfterSave)
                d.CancelButton.click();
        });
        EXPECT_EQ(openAfterSave, c.Refused);
        EXPECT_EQ(result, c.Refused ? 2 : 1);
        EXPECT_EQ(Context->InitialMoney, c.Money);
        // A refused amount keeps every other setting from being saved as well.
        EXPECT_EQ(Context->Speed, c.Refused ? 1 : 3);
        if (c.Refused) {
            ASSERT_EQ(Prompts.size(), 1u);
            EXPECT_EQ(Prompts[0], "Invalid Initial Game Money Amount! " + PromptRange(1, 1000000000));
        } else {
            EXPECT_TRUE(Prompts.empty());
        }
    }
}

TEST_F(OptionsDialog, TheSamplesShowTheColours)
{
    Context->BorderColor = RGB(200, 0, 0);
    Context->TableColor = RGB(0, 90, 0);
    Context->PlayerColor = RGB(0, 0, 90);
    Context->Theme->BackColor = RGB(60, 60, 0);
    TTovOpts d(Context.get());
    using PixelProbe::Get;
    const COLORREF border = RGB(200, 0, 0), black = RGB(0, 0, 0);
    // The border sample: a grey bar outlined and halved by the border colour.
    EXPECT_EQ(Get(*d.BorderPreview, 100, 5), RGB(136, 136, 136));
    EXPECT_EQ(Get(*d.BorderPreview, 100, 18), RGB(136, 136, 136));
    EXPECT_EQ(Get(*d.BorderPreview, 100, 12), border);
    EXPECT_EQ(Get(*d.BorderPreview, 0, 5), border);
    // The colour samples, and the pattern samples without a picture: black.
    EXPECT_EQ(Get(*d.TableColorPreview, 47, 30), RGB(0, 90, 0));
    EXPECT_EQ(Get(*d.PlayerColorPreview, 47, 30), RGB(0, 0, 90));
    EXPECT_EQ(Get(*d.TablePatternPreview, 47, 30), black);
    EXPECT_EQ(Get(*d.PlayerPatternPreview, 47, 30), black);
    for (GrlImgUt::TDibImage* s : {d.TableColorPreview.get(), d.TablePatternPreview.get(),
                                   d.PlayerColorPreview.get(), d.PlayerPatternPreview.get()})
        EXPECT_EQ(Get(*s, 0, 47), border);
    EXPECT_EQ(d.CardBackSwatch.PanelColor, RGB(60, 60, 0));
    // The boxes show their samples.
    EXPECT_EQ(ToColorRef(Render(d.TableColorBox).pixelColor(47, 30)), RGB(0, 90, 0));
    EXPECT_EQ(ToColorRef(Render(d.CardBackSwatch).pixelColor(39, 58)), RGB(60, 60, 0));

    // A new border colour outlines all five samples.
    PickColor([&] { d.SelectColor(TTovOpts::TargetBorder); }, RGB(0, 200, 200));
    EXPECT_EQ(Get(*d.BorderPreview, 100, 12), RGB(0, 200, 200));
    for (GrlImgUt::TDibImage* s : {d.TableColorPreview.get(), d.TablePatternPreview.get(),
                                   d.PlayerColorPreview.get(), d.PlayerPatternPreview.get()})
        EXPECT_EQ(Get(*s, 0, 47), RGB(0, 200, 200));
    // A new table colour fills its sample; a new card-back colour changes the swatch alone.
    PickColor([&] { d.SelectColor(TTovOpts::TargetTable); }, RGB(9, 9, 99));
    EXPECT_EQ(Get(*d.TableColorPreview, 47, 30), RGB(9, 9, 99));
    PickColor([&] { d.SelectColor(TTovOpts::TargetCardBacks); }, RGB(77, 0, 77));
    EXPECT_EQ(d.CardBackSwatch.PanelColor, RGB(77, 0, 77));
    EXPECT_EQ(d.CardBackColor, RGB(77, 0, 77));
    EXPECT_EQ(Get(*d.TableColorPreview, 47, 30), RGB(9, 9, 99));
    // A cancelled picker changes nothing.
    PickColor([&] { d.SelectColor(TTovOpts::TargetPlayer); }, RGB(1, 1, 1), false);
    EXPECT_EQ(d.PlayerColor, RGB(0, 0, 90));

    // A pattern picture shows fitted in its sample on black, the outline around it.
    const std::string path = Picture("player.jpg", 40, 20, RGB(220, 220, 40));
    d.ChoosePicture = [&](std::string& chosen, const std::string& folder) {
        EXPECT_EQ(folder, Context->CommonFolder + "Patterns");
        chosen = path;
        return true;
    };
    d.SelectPattern(TTovOpts::TargetPlayer);
    EXPECT_TRUE(PixelProbe::Near(Get(*d.PlayerPatternPreview, 47, 47), RGB(220, 220, 40), 12));
    EXPECT_EQ(Get(*d.PlayerPatternPreview, 47, 10), black);
    EXPECT_EQ(Get(*d.PlayerPatternPreview, 0, 47), RGB(0, 200, 200));

    // After a size change the samples are as large as their boxes and keep their colours.
    ChooseSize(d, 4);
    EXPECT_EQ(d.TableColorPreview->Width, d.TableColorBox.width());
    EXPECT_EQ(Get(*d.TableColorPreview, 90, 70), RGB(9, 9, 99));
    EXPECT_EQ(Get(*d.BorderPreview, 200, 10), RGB(136, 136, 136));
    EXPECT_TRUE(PixelProbe::Near(Get(*d.PlayerPatternPreview, 94, 94), RGB(220, 220, 40), 12));
}

TEST_F(OptionsDialog, PicturesAreChosenFromTheirFoldersAndAMissingOneLeavesNone)
{
    const std::string backs = Picture("backs.jpg", 30, 45, RGB(30, 30, 200));
    Context->CardBackPath = backs;
    ASSERT_TRUE(Context->ImgSettings->ReadImageFile(backs, Context->Theme->BackPicture, 0, 0, false));
    TTovOpts d(Context.get());
    ASSERT_NE(d.CardBackPicture, nullptr);
    EXPECT_EQ(d.CardBackPatternBox.Picture, d.CardBackPicture.get());
    // Cancelled: nothing changes.
    std::string startFolder;
    d.ChoosePicture = [&](std::string& path, const std::string& folder) {
        startFolder = folder;
        EXPECT_EQ(path, backs);
        return false;
    };
    d.SelectPattern(TTovOpts::TargetCardBacks);
    EXPECT_EQ(startFolder, Root);
    EXPECT_FALSE(d.Changed);

    // A file that is gone leaves no picture, and Save takes the theme's picture away.
    d.ChoosePicture = [&](std::string& path, const std::string&) {
        path = Root + "gone.jpg";
        return true;
    };
    d.SelectPattern(TTovOpts::TargetCardBacks);
    EXPECT_EQ(d.CardBackPicture, nullptr);
    EXPECT_EQ(d.CardBackPatternBox.Picture, nullptr);
    EXPECT_EQ(d.CardBackPath, Root + "gone.jpg");
    EXPECT_TRUE(d.Changed);
    // "Use Pattern" changes the flag alone.
    d.CardBackUseOpt.click();
    EXPECT_TRUE(d.UseBackPicture);
    EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
    EXPECT_EQ(Context->Theme->BackPicture, nullptr);
    EXPECT_EQ(Context->CardBackPath, Root + "gone.jpg");
    EXPECT_TRUE(Context->Theme->UseBackPicture);
}

TEST_F(OptionsDialog, WithoutAChooserTheOpenDialogAsksForThePicture)
{
    QDir().mkpath(QString::fromStdString(Context->CommonFolder + "Patterns"));
    const std::string path = Context->CommonFolder + "Patterns/table.jpg";
    ASSERT_TRUE(QFile::rename(QString::fromStdString(Picture("table.jpg", 20, 20, RGB(0, 200, 0))),
                              QString::fromStdString(path)));
    TTovOpts d(Context.get());
    QString title, folder, filter;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible()) {
                poll.stop();
                title = files->windowTitle();
                folder = files->directory().absolutePath();
                filter = files->selectedNameFilter();
                if (auto* name = files->findChild<QLineEdit*>("fileNameEdit"))
                    name->setText("table.jpg");
                QMetaObject::invokeMethod(files, &QDialog::accept, Qt::QueuedConnection);
            }
    });
    poll.start(5);
    DuringModal(
        0, [] {}, [&] { d.SelectPattern(TTovOpts::TargetTable); });
    EXPECT_EQ(title, "Select Image File");
    EXPECT_EQ(folder.toStdString(), Context->CommonFolder + "Patterns");
    EXPECT_TRUE(filter.startsWith("Image Files")) << filter.toStdString();
    EXPECT_EQ(d.TablePicturePath, path);
    ASSERT_NE(d.TablePicture, nullptr);
    EXPECT_EQ(d.TablePicture->Width, 20);
    EXPECT_TRUE(d.Changed);
}

TEST_F(OptionsDialog, HelpOpensTheOptionsPageUsableWhileTheDialogRuns)
{
    TModalHelp help(*Context);
    TTovOpts d(Context.get());
    bool dialogOpen = false;
    const int result = Run(d, [&] {
        d.HelpButton.click();
        dialogOpen = d.isVisible();
        help.Read();
        d.CancelButton.click();
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(dialogOpen);
    EXPECT_TRUE(help.Page.endsWith("TovOpt.htm")) << help.Page.toStdString();
    // The modal run does not block it, and it stays its usual owner's: it outlives the dialog.
    EXPECT_TRUE(help.Usable);
    EXPECT_EQ(help.Parent, &help.MainWindow);
    EXPECT_EQ(help.Help.Owner.data(), &help.MainWindow);
}

TEST_F(OptionsDialog, EscapeAndTheCloseBoxCancel)
{
    for (bool escape : {true, false}) {
        TTovOpts d(Context.get());
        d.NameEdits[0].setText("changed");
        d.MarkChanged();
        const int result = Run(d, [&] {
            if (escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&d, &esc);
            } else {
                d.close();
            }
        });
        EXPECT_EQ(result, 2);
    }
    EXPECT_EQ(Context->PlayerNames[0], "West Opponent");
    EXPECT_FALSE(OptionsWritten());
}

}
