// The High Hands dialog: list order and columns, the new entry's rank and place, the name prompt,
// Enter in each state, Clear Hands, Save and Cancel, and the colour animation. Modal runs are
// driven from a zero-delay timer inside their own loop, with a watchdog that ends a stuck run.
#include "ui/HighHandsDialog.h"
#include "engine/GameContext.h"
#include "look/UiGlobals.h"
#include "look/UiSizes.h"
#include "platform/Prompt.h"
#include "platform/widgets/HelpWindow.h"
#include "support/ContextSandbox.h"
#include "support/HangLimit.h"
#include "support/ModalHelp.h"
#include "support/UiGlobalsSnapshot.h"
#include "ui/WindowHelp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each test gets its own sandboxed context and collects prompt texts in Prompts, so no message box
// opens and each prompt can be checked.
class HighHands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Options and registry values of this test only; saves never reach the build tree.
        ContextSandbox::Open(Context);
        // With the path cleared, a test can tell whether Save wrote options: after a real save it
        // holds UserFolder + "TovOpts.tov", and after a save with nothing changed it stays empty.
        Context->UserOptionsPath.clear();
        // The previous hook is kept so TearDown can put it back and later tests see the prompt
        // handling they started with.
        OldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
    }
    void TearDown() override
    {
        SetPromptHook(OldHook);
        ContextSandbox::Close(Context);
    }

    // Names may be shorter than ten; a missing name counts as empty. Kinds default to all zero,
    // and the list shows kind 0 as Machine.
    void Hall(std::array<std::int32_t, 10> amounts, std::vector<std::string> names,
              std::array<std::int32_t, 10> kinds = {})
    {
        Context->HeroAmounts = amounts;
        Context->HeroNames = std::move(names);
        Context->HeroKinds = kinds;
    }

    static std::vector<std::string> Row(THighHands& d, int r)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < 4; ++c)
            cells.push_back(d.List.item(r, c) ? d.List.item(r, c)->text().toStdString() : "<none>");
        return cells;
    }

    // Runs the dialog modally; act runs inside its loop. Answers the result.
    static int Run(THighHands& d, std::function<void()> act)
    {
        // A zero-delay shot is only delivered once exec below has started its own loop, so act
        // runs while the dialog is modal and can click or press keys in it.
        QTimer::singleShot(0, &d, act);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // The result 99 is not one the dialog gives in these tests (1 for Save, 2 for Cancel or
        // Escape), so a stuck run ends as a failure rather than blocking the whole suite.
        QObject::connect(&watchdog, &QTimer::timeout, &d, [&d] {
            ADD_FAILURE() << "the dialog did not close";
            d.done(99);
        });
        watchdog.start(TestSupport::HangMs);
        // Returns the code passed to done.
        return d.exec();
    }

    static void PressEnter(QWidget& target)
    {
        // The key event carries the "\r" text as well as the key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(&target, &press);
    }

    // Recreated for every test by ContextSandbox::Open in SetUp and closed again in TearDown.
    std::unique_ptr<TGameContext> Context;
    std::vector<std::string> Prompts;
    TPromptHook OldHook;
};

// An empty row: only the rank number, with a single space in each other cell.
const std::vector<std::string> Blank(int rank) { return {std::to_string(rank), " ", " ", " "}; }

}

TEST_F(HighHands, TheListShowsTheHighestFirstWithItsColumns)
{
    // Sorted by amount, ties in slot order: 90 (slot 2, Ann), 30 (slot 0, Cid), 30 (slot 3, empty
    // name), 7 (slot 4, Bo). Slot 1 has amount 0 and is not listed.
    Hall({30, 0, 90, 30, 7, 0, 0, 0, 0, 0}, {"Cid", "", "Ann", "", "Bo"}, {HeroHuman, 0, HeroMachine, 0, 0});
    THighHands d(Context.get(), 0);
    EXPECT_FALSE(d.EntryMode);
    EXPECT_EQ(d.EnterAction, 0);
    EXPECT_EQ(d.List.rowCount(), 10);
    EXPECT_EQ(d.List.horizontalHeaderItem(1)->text(), "Tovak Masters");
    EXPECT_EQ(d.List.horizontalHeaderItem(3)->text(), "Hand $$$");
    EXPECT_THAT(Row(d, 0), ElementsAre("1", "Ann", "Machine", "$90"));
    EXPECT_THAT(Row(d, 1), ElementsAre("2", "Cid", "Human", "$30"));
    // Amount without a name, followed by a named entry: shown with an empty name; kind 0 is a
    // machine.
    EXPECT_THAT(Row(d, 2), ElementsAre("3", "", "Machine", "$30"));
    EXPECT_THAT(Row(d, 3), ElementsAre("4", "Bo", "Machine", "$7"));
    for (int r = 4; r < 10; ++r)
        EXPECT_EQ(Row(d, r), Blank(r + 1));

    // An unnamed entry with no named one after it is a blank row.
    Hall({30, 10, 0, 0, 0, 0, 0, 0, 0, 0}, {"Cid"});
    THighHands e(Context.get(), 0);
    EXPECT_THAT(Row(e, 0), ElementsAre("1", "Cid", "Machine", "$30"));
    EXPECT_EQ(Row(e, 1), Blank(2));
    EXPECT_TRUE(e.EntryBox.isHidden());
    EXPECT_TRUE(e.SaveButton.isHidden());
    // View mode is 348 by 242; entry mode adds the 106-pixel entry box, giving 348 by 348.
    EXPECT_EQ(e.size(), QSize(348, 242));
}

TEST_F(HighHands, TheFirstEntryIntoAnEmptyHall)
{
    // The name field is filled from PlayerNames[1] and the kind shown is Human.
    Context->PlayerNames[1] = "Me";
    THighHands d(Context.get(), 25);
    EXPECT_EQ(d.size(), QSize(348, 348));
    EXPECT_EQ(d.RankValue.text(), "1");
    EXPECT_EQ(d.NameField.text(), "Me");
    EXPECT_EQ(d.SpeciesValue.text(), "Human");
    EXPECT_EQ(d.AmountValue.text(), "$25");
    // Values seen in these tests: 0 in view mode, where Enter cancels; 2 while an entry waits,
    // where Enter adds; 1 once there is something to save, where Enter saves.
    EXPECT_EQ(d.EnterAction, 2);
    d.NameField.setText("Ann");
    d.AddHand();
    // In an empty hall every slot holds 0, and the smallest amount's last slot, 9, takes the new
    // entry.
    ASSERT_EQ(d.Names.size(), 10u);
    EXPECT_EQ(d.Names[9], "Ann");
    EXPECT_EQ(d.Amounts[9], 25);
    EXPECT_EQ(d.Kinds[9], HeroHuman);
    EXPECT_THAT(Row(d, 0), ElementsAre("1", "Ann", "Human", "$25"));
    for (int r = 1; r < 10; ++r)
        EXPECT_EQ(Row(d, r), Blank(r + 1));
    // The box is gone, the bar moved up into its place and the dialog shrank by as much.
    EXPECT_TRUE(d.EntryBox.isHidden());
    // The bar sits at the entry box's old top, and the dialog loses the box's 106 pixels.
    EXPECT_EQ(d.ButtonBar.y(), 212);
    EXPECT_EQ(d.height(), 348 - 106);
    EXPECT_FALSE(d.SaveButton.isHidden());
    EXPECT_EQ(d.EnterAction, 1);
    // The underlined button marks what Enter will do.
    EXPECT_TRUE(d.SaveButton.font().underline());
    EXPECT_FALSE(d.CancelButton.font().underline());
    // Equal spaces between the four buttons.
    const int n = (320 - 60 - 80 - 60 - 60) / 3;
    EXPECT_EQ(d.ClearButton.x(), 60 + n);
    EXPECT_EQ(d.CancelButton.x(), 140 + 2 * n);
    EXPECT_EQ(d.HelpButton.x(), 260);
    // Nothing reaches the context before Save.
    EXPECT_EQ(Context->HeroAmounts[9], 0);

    // Save ends the run with 1 and only then copies the dialog's slots into the context.
    EXPECT_EQ(Run(d, [&] { d.SaveButton.click(); }), 1);
    EXPECT_EQ(Context->HeroAmounts[9], 25);
    EXPECT_EQ(Context->HeroKinds[9], HeroHuman);
    ASSERT_EQ(Context->HeroNames.size(), 10u);
    EXPECT_EQ(Context->HeroNames[9], "Ann");
    // And the options were saved.
    EXPECT_EQ(Context->UserOptionsPath, Context->UserFolder + "TovOpts.tov");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Context->UserOptionsPath)));
    // The save went through without any prompt.
    EXPECT_THAT(Prompts, IsEmpty());
}

TEST_F(HighHands, TheRankShownIsTheRowTheEntryLandsIn)
{
    struct Case {
        const char* what;
        std::array<std::int32_t, 10> amounts;
        std::int32_t amount;
        int rank;
        int replaced;
    };
    // Ties are ordered by slot, and the new entry takes the slot ReplacedEntry picks. That is the
    // last slot holding the smallest amount: in the second case that is the empty slot 0, which
    // comes before the 50 in slot 1, so the new 50 ranks 9th, not 10th.
    const Case cases[] = {
        {"ties go after older entries", {100, 50, 50, 0, 0, 0, 0, 0, 0, 0}, 50, 4, 9},
        {"an empty place before an equal amount", {0, 50, 100, 100, 100, 100, 100, 100, 100, 100}, 50, 9, 0},
        {"never beyond ten", {90, 80, 70, 60, 50, 40, 30, 20, 10, 10}, 5, 10, 9},
        {"the best", {10, 20, 30, 0, 0, 0, 0, 0, 0, 0}, 500, 1, 9},
        {"the last of equal smallest", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 5, 10, 9},
    };
    // The case's label appears in any failure message.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::string> names(10, "N");
        Hall(k.amounts, names);
        THighHands d(Context.get(), k.amount);
        EXPECT_EQ(d.RankValue.text().toInt(), k.rank);
        // ReplacedEntry is called on the array alone, without a dialog.
        EXPECT_EQ(THighHands::ReplacedEntry(k.amounts), k.replaced);
        d.NameField.setText("New");
        d.AddHand();
        // Checks that the rank shown before Add is the row the entry actually lands in.
        EXPECT_THAT(Row(d, k.rank - 1),
                    ElementsAre(std::to_string(k.rank), "New", "Human", "$" + std::to_string(k.amount)));
    }

    // Ten amounts above any limit: nothing is replaced, yet the dialog moves on.
    std::array<std::int32_t, 10> huge;
    // The smallest is 2000000000 in every slot, yet 5 is still shown at rank 10.
    huge.fill(2000000000);
    Hall(huge, std::vector<std::string>(10, "Rich"));
    THighHands d(Context.get(), 5);
    EXPECT_EQ(d.RankValue.text(), "10");
    // The add leaves Amounts as they were, yet marks the dialog changed and makes Enter save.
    d.AddHand();
    EXPECT_TRUE(d.Changed);
    EXPECT_EQ(d.Amounts, huge);
    EXPECT_EQ(d.EnterAction, 1);
}

// The dialog is shown and active so the focus check below works; focus is moved away first to
// prove AddHand moves it back to the name field.
TEST_F(HighHands, AnEmptyNameAsksForOne)
{
    THighHands d(Context.get(), 40);
    d.show();
    d.activateWindow();
    d.NameField.clear();
    d.ClearButton.setFocus();
    d.AddHand();
    // Only the prompt appears: nothing is changed, Enter still adds, and the entry box stays open.
    EXPECT_THAT(Prompts, ElementsAre("Your Name please O Great One?"));
    EXPECT_FALSE(d.Changed);
    EXPECT_EQ(d.EnterAction, 2);
    EXPECT_FALSE(d.EntryBox.isHidden());
    EXPECT_EQ(d.focusWidget(), &d.NameField);
    // Blanks are a name.
    d.NameField.setText("  ");
    d.AddHand();
    EXPECT_EQ(Prompts.size(), 1u);
    EXPECT_EQ(d.Names[9], "  ");
}

TEST_F(HighHands, EnterAddsThenSaves)
{
    THighHands d(Context.get(), 30);
    d.NameField.setText("Kim");
    const int result = Run(d, [&] {
        // This first Enter, sent to the name field, adds the entry. The second, sent to the
        // dialog, saves and ends the run with 1.
        PressEnter(d.NameField);   // from the name field, as the player types
        EXPECT_TRUE(d.Changed);
        EXPECT_EQ(d.EnterAction, 1);
        EXPECT_TRUE(d.isVisible());
        PressEnter(d);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Context->HeroAmounts[9], 30);

    // With the name missing, Enter only asks for it.
    THighHands e(Context.get(), 30);
    e.NameField.clear();
    EXPECT_EQ(Run(e,
                  [&] {
                      PressEnter(e.NameField);
                      EXPECT_THAT(Prompts, ElementsAre("Your Name please O Great One?"));
                      EXPECT_TRUE(e.isVisible());
                      e.CancelButton.click();
                  }),
              2);
}

TEST_F(HighHands, EnterInViewModeCancelsUntilHandsAreCleared)
{
    Hall({40, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"Lee"}, {HeroHuman});
    THighHands d(Context.get(), 0);
    EXPECT_TRUE(d.CancelButton.font().underline());
    // In view mode Enter cancels, with result 2, and the stored hall is untouched.
    EXPECT_EQ(Run(d, [&] { PressEnter(d); }), 2);
    EXPECT_EQ(Context->HeroAmounts[0], 40);

    THighHands e(Context.get(), 0);
    EXPECT_EQ(Run(e,
                  [&] {
                      // Clearing in view mode shows Save and makes it Enter's target, so Enter
                      // ends with 1 and writes the empty hall: no names, and every amount and kind
                      // zero.
                      e.ClearButton.click();
                      EXPECT_FALSE(e.SaveButton.isHidden());
                      EXPECT_TRUE(e.SaveButton.font().underline());
                      for (int r = 0; r < 10; ++r)
                          EXPECT_EQ(Row(e, r), Blank(r + 1));
                      PressEnter(e);
                  }),
              1);
    EXPECT_THAT(Context->HeroNames, IsEmpty());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Context->HeroAmounts[i], 0);
        EXPECT_EQ(Context->HeroKinds[i], 0);
    }
}

TEST_F(HighHands, ClearHandsInEntryModeStillAllowsTheEntry)
{
    Hall({40, 30, 0, 0, 0, 0, 0, 0, 0, 0}, {"Lee", "Max"}, {HeroHuman, HeroMachine});
    THighHands d(Context.get(), 20);
    // Ranks 1 and 2 are 40 and 30, so 20 ranks third.
    EXPECT_EQ(d.RankValue.text(), "3");
    // After a clear in entry mode, Enter saves, yet the entry box stays so the entry can still be
    // added. It then ranks first in the emptied list.
    d.ClearHands();
    EXPECT_EQ(d.EnterAction, 1);
    EXPECT_FALSE(d.EntryBox.isHidden());
    d.NameField.setText("Zoe");
    d.AddHand();
    EXPECT_THAT(Row(d, 0), ElementsAre("1", "Zoe", "Human", "$20"));
    EXPECT_EQ(Row(d, 1), Blank(2));
}

TEST_F(HighHands, CancelAndSaveWithoutChange)
{
    Hall({40, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"Lee"}, {HeroHuman});
    THighHands d(Context.get(), 50);
    d.NameField.setText("Out");
    EXPECT_EQ(Run(d,
                  [&] {
                      // The entry made inside the run is dropped by Cancel: the context keeps only
                      // Lee.
                      d.AddHand();
                      d.CancelButton.click();
                  }),
              2);
    EXPECT_EQ(Context->HeroAmounts[0], 40);
    EXPECT_THAT(Context->HeroNames, ElementsAre("Lee"));

    // Escape cancels too.
    THighHands e(Context.get(), 0);
    EXPECT_EQ(Run(e,
                  [&] {
                      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                      QApplication::sendEvent(&e, &esc);
                  }),
              2);

    // Save with nothing changed ends with 1 and writes nothing.
    THighHands f(Context.get(), 0);
    // Save with no change returns 1 without saving options, so the cleared path stays empty.
    EXPECT_EQ(Run(f, [&] { f.Save(); }), 1);
    EXPECT_TRUE(Context->UserOptionsPath.empty());
}

TEST_F(HighHands, SaveKeepsTheSettingsAnotherCopySavedMeanwhile)
{
    // A second copy of the game, started on the same options file; its player saves new options.
    auto other = std::make_unique<TGameContext>(nullptr);
    other->CommonFolder = Context->CommonFolder;
    other->UserFolder = Context->UserFolder;
    Hall({40, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"Lee"}, {HeroHuman});
    // Saving then loading puts both copies on the same stored state before the other copy saves
    // its own settings.
    Context->SaveOptions();
    Context->LoadOptions();
    other->LoadOptions();
    other->PlayerNames[0] = "Other West";
    other->InitialMoney = 500;
    other->SaveOptions();

    // This copy's player enters a hand, then clears the hall in view mode; each Save keeps them.
    THighHands entry(Context.get(), 50);
    entry.NameField.setText("Zoe");
    EXPECT_EQ(Run(entry,
                  [&] {
                      entry.AddHand();
                      // This Save must keep the other copy's settings, which Context never loaded,
                      // while still writing the new entry.
                      entry.Save();
                  }),
              1);
    other->LoadOptions();
    EXPECT_EQ(other->PlayerNames[0], "Other West");
    EXPECT_EQ(other->InitialMoney, 500);
    // Lee holds slot 0, so the last empty slot, 9, takes Zoe.
    EXPECT_EQ(other->HeroEntry(9), (THighHandEntry{50, "Zoe", HeroHuman}));
    EXPECT_EQ(other->HeroEntry(0), (THighHandEntry{40, "Lee", HeroHuman}));

    THighHands view(Context.get(), 0);
    EXPECT_EQ(Run(view,
                  [&] {
                      view.ClearHands();
                      view.Save();
                  }),
              1);
    other->LoadOptions();
    EXPECT_EQ(other->PlayerNames[0], "Other West");
    EXPECT_EQ(other->InitialMoney, 500);
    // The cleared hall reaches the file, yet the other copy's name and money stay.
    EXPECT_EQ(other->HeroAmounts, (std::array<std::int32_t, 10>{}));
    EXPECT_THAT(Prompts, IsEmpty());
}

TEST_F(HighHands, AnEntryPushedOutOfTheDialogsListStaysWhileTheStoredHallHasRoom)
{
    // A full hall; another copy enters Yan in place of the smallest, and this copy learns of it.
    Hall({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"});
    Context->SaveOptions();
    Context->LoadOptions();
    // This copy reads the full hall before Yan is added, so it never sees Yan.
    auto stale = ContextSandbox::AnotherCopy(*Context);
    {
        auto other = ContextSandbox::AnotherCopy(*Context);
        other->HeroAmounts[9] = 12;
        other->HeroNames[9] = "Yan";
        // Yan (12) takes slot 9 from the smallest entry, P9 (10).
        other->SaveOptions(TOptionsSave::Automatic);
    }
    // The assert below shows that after this save Context holds Yan in slot 9, with kind 0.
    Context->SaveOptions(TOptionsSave::HallOfFameByPlayer);
    ASSERT_EQ(Context->HeroEntry(9), (THighHandEntry{12, "Yan", 0}));

    // The player's entry pushes Yan out of the dialog's list; meanwhile a copy that never saw
    // Yan clears the hall.
    THighHands entry(Context.get(), 15);
    entry.NameField.setText("Zoe");
    EXPECT_EQ(Run(entry,
                  [&] {
                      // The stale copy clears and saves the stored hall while the dialog runs,
                      // after the dialog was built with Yan in its list.
                      stale->HeroNames.clear();
                      stale->HeroAmounts.fill(0);
                      stale->SaveOptions(TOptionsSave::HallOfFameByPlayer);
                      // Zoe (15) takes Yan's slot, the smallest, so Yan leaves the dialog's list.
                      // Yet the stored hall, now emptied by the stale copy, has room, and after
                      // Save both entries are present.
                      entry.AddHand();
                      entry.Save();
                  }),
              1);
    auto restarted = ContextSandbox::AnotherCopy(*Context);
    std::vector<std::string> hall;
    // Only slots with a positive amount are collected. The order is not checked, since slots may
    // differ.
    for (int i = 0; i < HeroCount; ++i)
        if (const THighHandEntry e = restarted->HeroEntry(i); e.Amount > 0)
            hall.push_back(std::to_string(e.Amount) + " " + e.Name);
    EXPECT_THAT(hall, testing::UnorderedElementsAre("15 Zoe", "12 Yan"));
    EXPECT_THAT(Prompts, IsEmpty());
}

TEST_F(HighHands, RunHighHandsTurnsInputOffMeanwhile)
{
    Context->InputEnabled = true;
    bool inputDuring = true;
    // The shot runs inside RunHighHands' modal loop, where CurrentHighHands points at the open
    // dialog.
    QTimer::singleShot(0, [&] {
        inputDuring = Context->InputEnabled;
        ASSERT_TRUE(CurrentHighHands);
        CurrentHighHands->CancelButton.click();
    });
    // Result 2 comes from the Cancel click. Afterwards input is back on and CurrentHighHands is
    // cleared.
    EXPECT_EQ(RunHighHands(*Context, 0, nullptr), 2);
    EXPECT_FALSE(inputDuring);
    EXPECT_TRUE(Context->InputEnabled);
    EXPECT_EQ(CurrentHighHands, nullptr);
}

TEST_F(HighHands, TheAnimationRunsThirtyTwoStepsAndRestoresTheColours)
{
    THighHands d(Context.get(), 10);
    // Entry mode sets AnimationDue, but the timer waits for a paint.
    EXPECT_TRUE(d.AnimationDue);
    EXPECT_EQ(d.TimerId, 0);
    d.show();
    QApplication::processEvents();
    d.repaint();
    ASSERT_NE(d.TimerId, 0);   // started by the first paint
    EXPECT_EQ(CurrentHighHands, &d);

    // Each step adds 8, 8 and 16 to the background (36 to 44, 44, 52), 8, 16 and 8 to the panels,
    // and 16, 8 and 8 to the row paper (171 to 187, 179, 179).
    d.AnimateStep();
    EXPECT_EQ(d.AnimationStep, 1);
    EXPECT_EQ(d.Background, RGB(44, 44, 52));
    EXPECT_EQ(d.EntryBox.PanelColor, RGB(8, 16, 8));
    EXPECT_EQ(d.ButtonBar.PanelColor, RGB(8, 16, 8));
    EXPECT_EQ(d.List.RowPaper(0), RGB(187, 179, 179));
    EXPECT_EQ(d.List.RowPaper(1), RGB(187, 179, 179));
    EXPECT_EQ(d.List.RowInk(0), RGB(0, 0, 0));
    for (int i = 2; i <= 31; ++i)
        d.AnimateStep();
    // After 31 steps: 36 + 248 = 284, which wraps to 28, and 36 + 496 = 532, which wraps to 20.
    EXPECT_EQ(d.Background, RGB((36 + 31 * 8) % 256, (36 + 31 * 8) % 256, (36 + 31 * 16) % 256));
    // 32 × 8 = 256 and 32 × 16 = 512 are whole multiples of 256, so every channel is back at its
    // start.
    d.AnimateStep();   // step 32: a full run ends where it began
    EXPECT_EQ(d.AnimationStep, 32);
    EXPECT_EQ(d.Background, RGB(36, 36, 36));
    EXPECT_NE(d.TimerId, 0);
    // The tick after step 32 stops the timer and puts the panels and rows back to their resting
    // colours.
    d.AnimateStep();   // the 33rd tick restores and stops
    EXPECT_EQ(d.AnimationStep, 0);
    EXPECT_FALSE(d.AnimationDue);
    EXPECT_EQ(d.TimerId, 0);
    EXPECT_EQ(d.Background, RGB(36, 36, 36));
    EXPECT_EQ(d.EntryBox.PanelColor, RGB(0, 0, 0));
    EXPECT_EQ(d.ButtonBar.PanelColor, RGB(0, 0, 0));
    EXPECT_EQ(d.List.RowPaper(0), RGB(171, 171, 171));

    // A new run after Add starts at step 0 with the channels where the stopped run left them.
    d.repaint();
    EXPECT_EQ(d.TimerId, 0);   // nothing due
    d.AnimateStep();
    d.AnimateStep();
    // These three steps happen with no timer, moving the background to 60, 60, 84.
    d.AnimateStep();   // a new run made by hand: three steps in
    d.NameField.setText("Q");
    d.AddHand();
    EXPECT_EQ(d.TimerId, 0);
    EXPECT_TRUE(d.AnimationDue);
    d.repaint();
    ASSERT_NE(d.TimerId, 0);
    // AddHand sets AnimationDue again, and the next paint starts the timer with the step count
    // back at 0.
    EXPECT_EQ(d.AnimationStep, 0);
    d.AnimateStep();
    // The count restarts but the colours do not: the three earlier steps plus this one give 4 × 8
    // = 32 and 4 × 16 = 64.
    EXPECT_EQ(d.Background, RGB(36 + 32, 36 + 32, 36 + 64));

    // The real timer drives it from the event loop.
    const int before = d.AnimationStep;
    QElapsedTimer clock;
    clock.start();
    // Waits at most HangMs for the real timer's tick, pumping events in slices of 20 ms.
    while (d.AnimationStep == before && clock.elapsed() < TestSupport::HangMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GT(d.AnimationStep, before);
}

TEST_F(HighHands, HelpOpensItsPageUsableWhileTheDialogRuns)
{
    TModalHelp help(*Context);
    // Both view mode (0) and entry mode (25) are covered.
    for (const int amount : {0, 25}) {
        THighHands d(Context.get(), amount);
        // Reset on each pass, so the second pass cannot be satisfied by the first one's values.
        help.Parent = nullptr;
        help.Page.clear();
        const int result = Run(d, [&] {
            d.HelpButton.click();
            help.Read();
            d.CancelButton.click();
        });
        EXPECT_EQ(result, 2);
        EXPECT_TRUE(help.Page.endsWith(QString::fromStdString(HelpPageFor("TovHiH.htm"))))
            << help.Page.toStdString();
        // The modal run does not block it, and it stays its usual owner's: it outlives the dialog.
        EXPECT_TRUE(help.Usable) << amount;
        EXPECT_EQ(help.Parent, &help.MainWindow) << amount;
        EXPECT_EQ(help.Help.Owner.data(), &help.MainWindow);
    }
}

TEST_F(HighHands, EveryColumnTitleShowsWhole)
{
    // The width of a text's dark pixels within columns [from, to) of an image.
    const auto inkWidth = [](const QImage& image, int from, int to) {
        // If no pixel is dark, left stays at to and right at from − 1, so the width comes out as
        // from − to, which is zero or less.
        int left = to, right = from - 1;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // With dark pixels at x = 10 and x = 40, the width is 31.
        return right - left + 1;
    };
    // The snapshot keeps the interface globals changed in the loop; Restore at the end puts them
    // back.
    const TUiGlobalsSnapshot globals;
    for (const char size : {'n', 'h', 's'}) {
        const TUiSize& s = UiSizeFor(size);
        // Each size letter changes the scale and font height the dialog reads when built, so the
        // dialog is rebuilt for each letter.
        UiSizeLetter = size;
        UiScaleX = s.ScaleX;
        UiScaleY = s.ScaleY;
        UiFontHeight = UiFont.Height = s.FontHeight;
        THighHands d(Context.get(), 0);
        d.show();
        QApplication::processEvents();
        QHeaderView& header = *d.List.horizontalHeader();
        const QImage shown = header.grab().toImage();
        for (int section = 0; section < 4; ++section) {
            // The title drawn on its own, with room to spare, in the header's font.
            const QString title = header.model()->headerData(section, Qt::Horizontal).toString();
            // The image is twice the section's width, so the title drawn alone is never clipped.
            QImage alone(header.sectionSize(section) * 2, shown.height(), QImage::Format_RGB32);
            alone.fill(Qt::white);
            QPainter painter(&alone);
            painter.setFont(header.font());
            painter.setPen(Qt::black);
            painter.drawText(alone.rect(), Qt::AlignCenter, title);
            painter.end();
            const int from = header.sectionViewportPosition(section);
            // One pixel of slack allows for the header's own centring and antialiasing.
            EXPECT_GE(inkWidth(shown, from, from + header.sectionSize(section)),
                      inkWidth(alone, 0, alone.width()) - 1)
                << size << ": " << title.toStdString();
        }
    }
    globals.Restore();
}

TEST_F(HighHands, ViewModeHasNoAnimation)
{
    THighHands d(Context.get(), 0);
    d.show();
    QApplication::processEvents();
    d.repaint();
    // With an amount of 0 the animation is not set to run, and a paint starts no timer.
    EXPECT_FALSE(d.AnimationDue);
    EXPECT_EQ(d.TimerId, 0);
    // Even after a clear, which enables Save, the dialog still animates nothing.
    d.ClearHands();
    d.repaint();
    EXPECT_EQ(d.TimerId, 0);
}

TEST_F(HighHands, OtherSizesScaleTheDialogAndItsControls)
{
    // These globals are set by hand here and restored at the end of the test.
    const float sx = UiScaleX, sy = UiScaleY;
    const char letter = UiSizeLetter;
    UiScaleX = 2.0f;
    UiScaleY = 2.0625f;
    UiSizeLetter = 'e';
    {
        THighHands d(Context.get(), 10);
        // 348 × 2 = 696, and 348 × 2.0625 = 717.75, which rounds to 718.
        EXPECT_EQ(d.size(), QSize(696, 718));
        EXPECT_EQ(d.HeroBox.geometry(), QRect(16, 17, 664, 404));
        EXPECT_EQ(d.EntryBox.geometry().topLeft(), QPoint(16, 437));
        EXPECT_EQ(d.ButtonBar.geometry(), QRect(28, 656, 640, 45));
        EXPECT_EQ(d.CancelButton.geometry(), QRect(280, 0, 120, 45));
    }
    UiScaleX = sx;
    UiScaleY = sy;
    UiSizeLetter = letter;
}
