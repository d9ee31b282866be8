// Every dialog within reach on the screens players have. The game window fills a laptop's or a
// desktop's screen; at each size its Options dialog offers there, every dialog opened from the
// game lies whole inside the screen's work area with all its controls, and the sizes whose dialogs
// would not fit are not offered. A size in force that the screen cannot show (stored on a larger
// one) still leaves the size list within reach, and the player steps down from it.
#include "support/HangLimit.h"
#include "support/MainWindowFixture.h"

#include "engine/OptionsStore.h"
#include "kit/KpColorPick.h"
#include "kit/KpScreenFit.h"
#include "look/UiSizes.h"
#include "platform/Registry.h"
#include "support/TestScreens.h"
#include "ui/AboutBox.h"
#include "ui/DialogFit.h"
#include "ui/GoStopPrompt.h"
#include "ui/HighHandsDialog.h"
#include "ui/MessageWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/ThemesDialog.h"
#include "ui/WindowPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstring>
#include <optional>

namespace {

struct TScreenCase {
    QSize Screen;
    const char* Offered;   // the size letters the Options dialog lists there
};

std::string ScreenName(const TScreenCase& c)
{
    return std::to_string(c.Screen.width()) + "x" + std::to_string(c.Screen.height());
}

void PrintTo(const TScreenCase& c, std::ostream* out) { *out << ScreenName(c); }

class DialogFit : public MainWindowSizeTest, public ::testing::WithParamInterface<TScreenCase> {
protected:
    void SetUp() override
    {
        MainWindowSizeTest::SetUp();
        PrivateOptions();
        Screen = TestScreens::Find(GetParam().Screen);
        ASSERT_NE(Screen, nullptr) << "the test screens are missing (tests/support/Screens.json)";
        Area = Screen->availableGeometry();
        // The game window fills the screen, as it starts.
        Window->setGeometry(Screen->geometry());
        Window->ResizeBoard();
        ASSERT_EQ(Context->BoardWidth, Screen->geometry().width());
    }
    // Runs `open`, which enters a modal loop; once a D shows, `inspect` runs on it and the dialog
    // ends with 2 unless `inspect` ended it. False when no D showed.
    template <class D>
    static bool Inspect(const std::function<void()>& open, const std::function<void(D&)>& inspect)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            D* d = Visible<D>();
            if (!d)
                return;
            shown = true;
            inspect(*d);
            if (d->isVisible())
                d->done(2);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* d = dynamic_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(99);
        });
        watchdog.start(TestSupport::HangMs);
        open();
        return shown;
    }
    template <class D> static D* Visible()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<D*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    static QRect OnScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

    // The window lies inside the work area with room for its frame, and so does every control of it
    // that the player can use.
    void ExpectWithin(const QWidget& window, const char* name) const
    {
        SCOPED_TRACE(name);
        const QRect room = Area.marginsRemoved(KpFrameOf(window));
        EXPECT_TRUE(room.contains(OnScreen(window)))
            << "window at " << OnScreen(window).x() << "," << OnScreen(window).y() << " size "
            << window.width() << "x" << window.height();
        for (const QWidget* control : window.findChildren<QWidget*>()) {
            const bool usable = qobject_cast<const QAbstractButton*>(control)
                || qobject_cast<const QComboBox*>(control) || qobject_cast<const QLineEdit*>(control);
            if (usable && control->isVisibleTo(&window))
                EXPECT_TRUE(Area.contains(OnScreen(*control)))
                    << control->metaObject()->className() << " "
                    << (qobject_cast<const QAbstractButton*>(control)
                            ? qobject_cast<const QAbstractButton*>(control)->text().toStdString()
                            : std::string())
                    << " at " << OnScreen(*control).x() << "," << OnScreen(*control).y();
        }
    }

    // Opens each dialog of the game at the size in force and checks it.
    void ExpectEveryDialogWithin()
    {
        EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); },
                                      [&](TTovOpts& d) {
                                          ExpectWithin(d, "Options");
                                          // The colour picker, opened from it.
                                          EXPECT_TRUE(Inspect<KpColorPick>(
                                              [&] { d.BorderSelect.click(); },
                                              [&](KpColorPick& p) { ExpectWithin(p, "colour picker"); }));
                                      }));
        EXPECT_TRUE(
            Inspect<TTovTheme>([&] { Window->Themes(); }, [&](TTovTheme& d) { ExpectWithin(d, "Themes"); }));
        EXPECT_TRUE(Inspect<THighHands>([&] { Window->HighHands(); },
                                        [&](THighHands& d) { ExpectWithin(d, "High Hands"); }));
        EXPECT_TRUE(Inspect<THighHands>([&] { RunHighHands(*Context, 25, Window.get()); },
                                        [&](THighHands& d) { ExpectWithin(d, "High Hands, new entry"); }));
        EXPECT_TRUE(
            Inspect<TTovAbout>([&] { Window->About(); }, [&](TTovAbout& d) { ExpectWithin(d, "About"); }));

        TWindowPrompts prompts(Window.get());
        TGamePlayer human(Context, 1, 100);
        human.Points = 5;
        EXPECT_TRUE(Inspect<TGoStop>([&] { prompts.AskGoStop(*Context, human, true); },
                                     [&](TGoStop& d) { ExpectWithin(d, "GO/STOP"); }));
        // A message of eight lines over the table strip, as the engine places it.
        TGameEngine engine(Context);
        engine.TableRect = {0, 0, Context->BoardWidth - Window->Bar.Width, Context->BoardHeight / 8};
        EXPECT_TRUE(Inspect<TGameMsg>([&] { prompts.ShowMessage(engine, "1~2~3~4~5~6~7~8", 0); },
                                      [&](TGameMsg& d) { ExpectWithin(d, "message"); }));
    }

    QScreen* Screen = nullptr;
    QRect Area;
};

TEST_P(DialogFit, AtEveryOfferedSizeEveryDialogLiesWholeOnTheScreen)
{
    const std::string offered = GetParam().Offered;
    UseSize('n');
    EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); },
                                  [&](TTovOpts& d) {
                                      std::string listed;
                                      for (int i = 0; i < d.ScaleDrop.count(); ++i) {
                                          listed += UiSizeLetterAt(d.ScaleDrop.GetKey(i));
                                          EXPECT_EQ(d.ScaleDrop.itemText(i).toStdString(),
                                                    UiSizeFor(listed.back()).Name);
                                      }
                                      EXPECT_EQ(listed, offered);
                                  }));
    for (const char letter : offered) {
        SCOPED_TRACE(std::string("size ") + letter);
        UseSize(letter);
        ExpectEveryDialogWithin();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogFit,
                         ::testing::Values(TScreenCase{{1366, 768}, "nlj"},
                                           TScreenCase{{1920, 1080}, "nljhe"}),
                         [](const auto& info) { return ScreenName(info.param); });

// Super in force on the laptop's screen, applied while the game window stood on the ultra-HD one
// beside it and then moved over: the size list is within reach and lists Super after the sizes
// that fit; Large from it brings the whole dialog onto the screen, and Save keeps it.
class SizeTrap : public DialogFit {
protected:
    void UseSuperFromTheLargeScreen()
    {
        const QScreen* uhd = TestScreens::Find({3840, 2160});
        ASSERT_NE(uhd, nullptr);
        Window->setGeometry(uhd->geometry());
        UseSize('s');
        ASSERT_EQ(UiSizeLetter, 's');
        Window->setGeometry(Screen->geometry());
        Window->ResizeBoard();
    }
};

TEST_P(SizeTrap, TheSizeListStaysWithinReachAndLeadsBackByMouseOrKeyboard)
{
    // By mouse: Large from the list, then Save.
    UseSuperFromTheLargeScreen();
    EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); },
                                  [&](TTovOpts& d) {
                                      EXPECT_TRUE(Area.contains(OnScreen(d.ScaleDrop)));
                                      EXPECT_EQ(d.ScaleDrop.count(), 4);
                                      EXPECT_EQ(d.ScaleDrop.currentText(), "Super");
                                      const int large = d.ScaleDrop.findText("Large");
                                      ASSERT_EQ(large, 1);
                                      d.ScaleDrop.setCurrentIndex(large);
                                      emit d.ScaleDrop.activated(large);
                                      EXPECT_EQ(d.size(), TTovOpts::SizeAt(UiScaleX, UiScaleY));
                                      ExpectWithin(d, "Options at Large");
                                      d.SaveButton.click();
                                  }));
    EXPECT_EQ(Context->RegOptions.SizeLetter, 'l');
    EXPECT_EQ(UiSizeLetter, 'l');

    // By keyboard: Tab after the money field reaches the list, Up steps down a size at a time, and
    // Enter saves.
    UseSuperFromTheLargeScreen();
    EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); },
                                  [&](TTovOpts& d) {
                                      QWidget* next = d.MoneyEdit.nextInFocusChain();
                                      while (next != &d && !(next->focusPolicy() & Qt::TabFocus))
                                          next = next->nextInFocusChain();
                                      EXPECT_EQ(next, &d.ScaleDrop);
                                      for (const char* size : {"Jumbo", "Large"}) {
                                          QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
                                          QCoreApplication::sendEvent(&d.ScaleDrop, &up);
                                          EXPECT_EQ(d.ScaleDrop.currentText(), size);
                                      }
                                      ExpectWithin(d, "Options at Large");
                                      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                                      QCoreApplication::sendEvent(&d, &enter);
                                  }));
    EXPECT_EQ(Context->RegOptions.SizeLetter, 'l');
    EXPECT_EQ(UiSizeLetter, 'l');
}

INSTANTIATE_TEST_SUITE_P(Laptop, SizeTrap, ::testing::Values(TScreenCase{{1366, 768}, "nlj"}),
                         [](const auto& info) { return ScreenName(info.param); });


// Super stored on an ultra-HD screen, the game started on a smaller one: the window, its button
// bar and every dialog use the largest size that fits there, while Super stays stored, through
// Options saves and restarts, until the player picks a size; on the large screen it comes back.
class StoredOnALargerScreen : public DialogFit {
protected:
    void Store(char letter)
    {
        Context->RegOptions.SizeLetter = letter;
        Context->WriteRegOptions();
    }
    // The size letter of the stored block, as the registry holds it.
    static char InRegistry()
    {
        const auto key = RegKey::Open(HKey::CurrentUser, OptionsKeyPath);
        const std::optional<RegValue> block = key ? key->Query(RegOptionsValue) : std::nullopt;
        return block && block->Data.size() == RegOptionsSize ? static_cast<char>(block->Data[5]) : '?';
    }
    void MoveTo(QSize size)
    {
        const QScreen* screen = TestScreens::Find(size);
        ASSERT_NE(screen, nullptr);
        Window->setGeometry(screen->geometry());
        Window->ResizeBoard();
    }
    // The largest size the Options dialog offers on this screen.
    static char Fitting() { return GetParam().Offered[std::strlen(GetParam().Offered) - 1]; }
};

TEST_P(StoredOnALargerScreen, TheWindowItsBarAndEveryDialogUseTheLargestSizeThatFits)
{
    Store('s');
    Window->ApplyScale(true);
    const TUiSize& fitting = UiSizeFor(Fitting());
    EXPECT_EQ(UiSizeLetter, fitting.Letter);
    EXPECT_EQ(UiScaleX, fitting.ScaleX);
    EXPECT_EQ(UiScaleY, fitting.ScaleY);
    EXPECT_EQ(UiFontHeight, fitting.FontHeight);
    EXPECT_EQ(Context->RegOptions.SizeLetter, 's');
    EXPECT_EQ(Window->CursorWidth, fitting.Letter == 'j' ? 48 : 64);

    // Every button of the bar within the window's height. (Across, the kit's rounding may take the
    // right-hand buttons a pixel past the bar's edge at some sizes.)
    Window->Layout();
    EXPECT_EQ(Window->Bar.Width, KpScale(WTovCnt::NormalWidth, fitting.ScaleX));
    for (const KpButton* button : Window->Bar.findChildren<KpButton*>()) {
        const QRect at(button->mapTo(Window.get(), QPoint()), button->size());
        EXPECT_TRUE(at.top() >= 0 && at.bottom() < Window->height() && at.left() < Window->width())
            << button->text().toStdString() << " at " << at.x() << "," << at.y() << " " << at.width()
            << "x" << at.height();
    }

    // Every dialog at that size, whole on the screen.
    ExpectEveryDialogWithin();
    const auto sized = [](const char* name, QSize size, QSize wanted) {
        EXPECT_EQ(size, wanted) << name;
    };
    EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); }, [&](TTovOpts& d) {
        sized("Options", d.size(), TTovOpts::SizeAt(fitting.ScaleX, fitting.ScaleY));
    }));
    EXPECT_TRUE(Inspect<TTovTheme>([&] { Window->Themes(); }, [&](TTovTheme& d) {
        sized("Themes", d.size(), TTovTheme::SizeAt(*Context, fitting.Letter));
    }));
    EXPECT_TRUE(Inspect<TTovAbout>([&] { Window->About(); }, [&](TTovAbout& d) {
        sized("About", d.size(), TTovAbout::SizeAt(fitting.ScaleX, fitting.ScaleY));
    }));
    EXPECT_TRUE(Inspect<THighHands>([&] { Window->HighHands(); }, [&](THighHands& d) {
        sized("High Hands", d.size(), THighHands::SizeAt(fitting.ScaleX, fitting.ScaleY, false));
    }));
    TWindowPrompts prompts(Window.get());
    TGamePlayer human(Context, 1, 100);
    human.Points = 5;
    EXPECT_TRUE(Inspect<TGoStop>([&] { prompts.AskGoStop(*Context, human, true); }, [&](TGoStop& d) {
        sized("GO/STOP", d.size(), TGoStop::SizeAt(fitting.ScaleX, fitting.ScaleY));
    }));
    TGameEngine engine(Context);
    engine.TableRect = {0, 0, Context->BoardWidth - Window->Bar.Width, Context->BoardHeight / 8};
    EXPECT_TRUE(Inspect<TGameMsg>([&] { prompts.ShowMessage(engine, "1~2", 0); }, [&](TGameMsg& d) {
        sized("message", d.size(), TGameMsg::SizeAt(fitting.FontHeight, 2));
    }));
    EXPECT_EQ(Context->RegOptions.SizeLetter, 's');
    EXPECT_EQ(InRegistry(), 's');
}

TEST_P(StoredOnALargerScreen, TheStoredSizeOutlivesSavesAndRestartsAndComesBackOnTheLargeScreen)
{
    Store('s');
    Window->ApplyScale(true);
    // The list shows the size in use among the sizes that fit; a save of other settings, and one
    // of nothing, keeps Super stored.
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "a name changed" : "nothing changed");
        EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); }, [&](TTovOpts& d) {
            std::string listed;
            for (int i = 0; i < d.ScaleDrop.count(); ++i)
                listed += UiSizeLetterAt(d.ScaleDrop.GetKey(i));
            EXPECT_EQ(listed, GetParam().Offered);
            EXPECT_EQ(d.ScaleDrop.currentText().toStdString(), UiSizeFor(Fitting()).Name);
            if (rename) {
                d.NameEdits[1].setText("Ann");
                d.MarkChanged();
            }
            d.SaveButton.click();
        }));
        EXPECT_EQ(Context->RegOptions.SizeLetter, 's');
        EXPECT_EQ(InRegistry(), 's');
        EXPECT_EQ(UiSizeLetter, Fitting());
    }
    EXPECT_EQ(Context->PlayerNames[1], "Ann");

    // A restart reads Super and starts at what fits the first screen; on this screen the same
    // size as before, and on the ultra-HD screen Super itself.
    OpenWindow();
    ASSERT_TRUE(UntilStartPicturesTaken());
    EXPECT_EQ(Context->RegOptions.SizeLetter, 's');
    EXPECT_NE(UiSizeLetter, 's');
    MoveTo(GetParam().Screen);
    Window->ApplyScale(true);
    EXPECT_EQ(UiSizeLetter, Fitting());
    MoveTo({3840, 2160});
    Window->ApplyScale(true);
    EXPECT_EQ(UiSizeLetter, 's');
    EXPECT_EQ(Window->Bar.Width, KpScale(WTovCnt::NormalWidth, UiSizeFor('s').ScaleX));
    EXPECT_EQ(InRegistry(), 's');
}

TEST_P(StoredOnALargerScreen, PickingASizeStoresItTheOneInUseToo)
{
    // The size shown, picked again and saved with Enter.
    Store('s');
    Window->ApplyScale(true);
    EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); }, [&](TTovOpts& d) {
        const int shown = d.ScaleDrop.currentIndex();
        emit d.ScaleDrop.activated(shown);
        EXPECT_TRUE(d.Changed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(&d, &enter);
    }));
    EXPECT_EQ(Context->RegOptions.SizeLetter, Fitting());
    EXPECT_EQ(InRegistry(), Fitting());
    EXPECT_EQ(UiSizeLetter, Fitting());

    // Another size, picked and saved.
    Store('s');
    Window->ApplyScale(true);
    EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); }, [&](TTovOpts& d) {
        const int large = d.ScaleDrop.findText("Large");
        d.ScaleDrop.setCurrentIndex(large);
        emit d.ScaleDrop.activated(large);
        d.SaveButton.click();
    }));
    EXPECT_EQ(Context->RegOptions.SizeLetter, 'l');
    EXPECT_EQ(InRegistry(), 'l');
    EXPECT_EQ(UiSizeLetter, 'l');

    // Picked, and then cancelled: nothing is stored.
    Store('s');
    Window->ApplyScale(true);
    EXPECT_TRUE(Inspect<TTovOpts>([&] { Window->Options(); }, [&](TTovOpts& d) {
        emit d.ScaleDrop.activated(d.ScaleDrop.currentIndex());
        d.CancelButton.click();
    }));
    EXPECT_EQ(Context->RegOptions.SizeLetter, 's');
    EXPECT_EQ(InRegistry(), 's');
    EXPECT_EQ(UiSizeLetter, Fitting());
}

TEST_P(StoredOnALargerScreen, AStoredSizeThatFitsIsKeptOneThatDoesNotStepsDownToTheLargestThatFits)
{
    const std::string offered = GetParam().Offered;
    for (const TUiSize& size : UiSizes()) {
        const bool fits = offered.find(size.Letter) != std::string::npos;
        EXPECT_EQ(FittingSizeLetter(*Context, size.Letter, Area), fits ? size.Letter : Fitting()) << size.Letter;
    }
    // A letter that is none of the eight shows as Normal and stays as it is; a screen that cannot
    // be measured keeps the stored size.
    EXPECT_EQ(FittingSizeLetter(*Context, 'x', Area), 'x');
    EXPECT_EQ(FittingSizeLetter(*Context, 's', QRect()), 's');
}

INSTANTIATE_TEST_SUITE_P(Screens, StoredOnALargerScreen,
                         ::testing::Values(TScreenCase{{1366, 768}, "nlj"},
                                           TScreenCase{{1920, 1080}, "nljhe"}),
                         [](const auto& info) { return ScreenName(info.param); });

}   // namespace
