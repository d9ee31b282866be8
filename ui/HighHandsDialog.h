#pragma once
// The High Hands dialog: the hall of fame ("Hall of Heroes") in view mode, or, given a hand's
// winnings, in entry mode with a box that adds the human's new entry. It edits copies; Save
// writes them back and saves the options.
#include "kit/KpArray.h"
#include "kit/KpButton.h"
#include "kit/KpDisplay.h"
#include "kit/KpEdit.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "kit/KpTitleBox.h"
#include "platform/Color.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QStyle;

class TGameContext;

// The hall-of-fame cells: bold, centred, in the list's row colours.
class THeroCellDisplay : public KpDisplay {
public:
    void Paint(QPainter& w, const QRect& r, const QVariant& v, COLORREF ink, COLORREF paper,
               unsigned style) const override;
};

class THighHands : public QDialog {
public:
    // Entry mode when amount > 0.
    THighHands(TGameContext* context, std::int32_t amount, QWidget* owner = nullptr);
    ~THighHands() override;

    // The dialog's size at the scale factors of an interface size; taller in entry mode.
    static QSize SizeAt(float scaleX, float scaleY, bool entryMode);

    void FillList();
    void AddHand();
    void ClearHands();
    void Save();
    void Help();
    // One tick of the colour animation.
    void AnimateStep();
    // Enter (key code 13) adds, saves or cancels; true when the key was handled.
    bool Key(int key);

    // The rank the new amount will have once added (entry mode).
    int NewRank() const;
    // The entry that "Add New Hand Amount" replaces: the smallest amount, the last of equals;
    // -1 when none is small enough.
    static int ReplacedEntry(const std::array<std::int32_t, 10>& amounts);
    // The entries in list order: largest amount first, lower index first among equals; empty
    // entries (amount below 1) are left out.
    static std::vector<int> ListOrder(const std::array<std::int32_t, 10>& amounts);

    TGameContext* Context = nullptr;
    std::int32_t NewAmount = 0;
    std::int32_t EnterAction = 0;   // 2 add, 1 save, 0 cancel
    std::int32_t AnimationStep = 0;
    int TimerId = 0;
    bool EntryMode = false;
    bool AnimationDue = false;
    bool Changed = false;
    COLORREF Background = RGB(36, 36, 36);
    COLORREF SavedBackground = RGB(36, 36, 36);
    COLORREF SavedBoxColor = RGB(0, 0, 0);
    COLORREF SavedListColor = RGB(171, 171, 171);
    std::array<std::int32_t, 3> BackgroundChannels{};   // blue, green, red
    std::array<std::int32_t, 3> BoxChannels{};
    std::array<std::int32_t, 3> ListChannels{};
    std::array<std::int32_t, 10> Amounts{};
    std::array<std::int32_t, 10> Kinds{};
    std::vector<std::string> Names;

    // The list header's style: made before the list and gone after it.
    std::unique_ptr<QStyle> HeaderStyle;
    KpTitleBox HeroBox;
    KpArray List;
    KpTitleBox EntryBox;
    KpText RankLabel, RankValue, NameLabel, SpeciesLabel, SpeciesValue, AmountLabel, AmountValue;
    KpEditTx NameField;
    KpButton AddButton;
    KpPanel ButtonBar;
    KpButton SaveButton, ClearButton, CancelButton, HelpButton;
    THeroCellDisplay CellText;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Escape and the close box cancel.
    void reject() override;

private:
    void ApplyListColor(COLORREF color);
    void ShowSaveAsDefault();
    void SpaceButtons();
};

// The High Hands dialog constructed last, for the animation timer's procedure; not owned.
extern THighHands* CurrentHighHands;

// The animation timer's procedure: one step of the dialog open now.
void HighHandsTimerProc();

// Runs the dialog as the main window does (input off meanwhile, a tool window, modal); answers
// its result: 1 after Save, 2 after Cancel.
int RunHighHands(TGameContext& context, std::int32_t amount, QWidget* owner);
