#pragma once
// The Options dialog ("Tovak Options"): the interface size, the seat names, the computer
// intelligence, the speed, the initial money, the two switches, and the colours and pictures of
// the border, the card backs, the table and the player areas. It edits copies; only Save writes
// them into the context and the options file. A size chosen in its list applies at once, so that
// the dialog shows itself at that size; without Save the starting size comes back.
#include "imgutil/DibImage.h"
#include "kit/KpButton.h"
#include "kit/KpDrop.h"
#include "kit/KpEdit.h"
#include "kit/KpImgBox.h"
#include "kit/KpOpt.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "kit/KpTitleBox.h"
#include "platform/Color.h"
#include "ui/EditDialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TGameContext;
class TLatePictureWatch;
struct TLatePicture;

class TTovOpts : public TEditDialog {
public:
    // What the colour and picture operations act on.
    enum : int { TargetBorder = 1, TargetTable = 2, TargetPlayer = 3, TargetCardBacks = 4 };

    explicit TTovOpts(TGameContext* context, QWidget* owner = nullptr);
    ~TTovOpts() override;
    TTovOpts(const TTovOpts&) = delete;
    TTovOpts& operator=(const TTovOpts&) = delete;

    // Applies the size chosen in the list (first: the size in force, while the dialog is built).
    void ChangeScale(bool first);
    void MarkChanged();
    void SelectColor(int target);
    void SelectPattern(int target);
    void TogglePattern(int target);
    void DrawPreviews();
    // Shows a picture of the start that was read while the dialog is open.
    void ShowLatePicture(const TLatePicture& late);
    void Save() override;
    void Help();
    // Enter (key code 13) saves after a change and cancels before one; true when handled.
    bool Key(int key) override;

    // The dialog's rectangle on a board of boardWidth x boardHeight: centred, but its right edge
    // on the board's when it is wider than the board, and its top edge 28 or lower.
    static QRect PlaceOverBoard(int boardWidth, int boardHeight, int width, int height);
    // The dialog's size at the scale factors of an interface size.
    static QSize SizeAt(float scaleX, float scaleY);
    static constexpr int NormalWidth = 588;
    static constexpr int NormalHeight = 386;

    // Chooses a picture file: the path on entry, the chosen one on true. Empty: the open dialog.
    std::function<bool(std::string& path, const std::string& folder)> ChoosePicture;

    TGameContext* Context = nullptr;
    COLORREF BackgroundColor = RGB(36, 36, 36);
    COLORREF CardBackColor = 0;
    COLORREF BorderColor = 0;
    COLORREF TableColor = 0;
    COLORREF PlayerColor = 0;
    bool Changed = false;
    bool SizeSaved = false;
    // The player picked a size from the list (the one in force too).
    bool SizePicked = false;
    // The stored size is one this screen cannot show; the size in force stands in for it.
    bool StoredSizeUnusable = false;
    bool UseTablePicture = false;
    bool UsePlayerPicture = false;
    bool UseBackPicture = false;
    char StartSizeLetter = 'n';
    int BaseWidth = NormalWidth;
    int Width = NormalWidth;
    int BaseHeight = NormalHeight;
    int Height = NormalHeight;
    std::string TablePicturePath;
    std::string PlayerPicturePath;
    std::string CardBackPath;
    std::unique_ptr<GrlImgUt::TDibImage> BorderPreview;
    std::unique_ptr<GrlImgUt::TDibImage> TablePicture;
    std::unique_ptr<GrlImgUt::TDibImage> TableColorPreview;
    std::unique_ptr<GrlImgUt::TDibImage> TablePatternPreview;
    std::unique_ptr<GrlImgUt::TDibImage> PlayerPicture;
    std::unique_ptr<GrlImgUt::TDibImage> PlayerColorPreview;
    std::unique_ptr<GrlImgUt::TDibImage> PlayerPatternPreview;
    std::unique_ptr<GrlImgUt::TDibImage> CardBackPicture;

    KpTitleBox NamesBox, GameBox, BorderBox, TableBox, PlayerBox, CardBacksBox;
    KpPanel CardBackSwatch, ScaleBar, ButtonBar;
    KpImgBox BorderPreviewBox, TableColorBox, TablePatternBox, PlayerColorBox, PlayerPatternBox,
        CardBackPatternBox;
    KpButton BorderSelect, TableColorSelect, TablePatternSelect, PlayerColorSelect, PlayerPatternSelect,
        CardBackColorSelect, CardBackPatternSelect, SaveButton, CancelButton, HelpButton;
    std::array<KpText, 3> NameLabels;
    KpText IntelligenceLabel, SpeedLabel, MoneyLabel, TableColorLabel, TablePatternLabel, PlayerColorLabel,
        PlayerPatternLabel, CardBackColorLabel, CardBackPatternLabel, ScaleLabel;
    std::array<KpEditTx, 3> NameEdits;   // 0 West, 1 the human, 2 East
    KpEditNo MoneyEdit;
    KpDrop IntelligenceDrop, SpeedDrop, ScaleDrop;
    KpOpt WaitForKeyOpt, ComputerHeroesOpt, TableUseOpt, PlayerUseOpt, CardBackUseOpt;
    std::unique_ptr<TLatePictureWatch> LateWatch;   // while the dialog is open

protected:
    COLORREF Paper() const override { return BackgroundColor; }

private:
    void BuildControls();
    // Leaves in the size list only the sizes at which every dialog fits the screen, and the size
    // in force.
    void OfferFittingSizes();
    void ShowSettings();
    void BindActions();
    // Makes a sample surface of the box's size with its brush and the border pen.
    std::unique_ptr<GrlImgUt::TDibImage> MakePreview(int width, int height, COLORREF brush) const;
    void ResizePreview(KpImgBox& box, GrlImgUt::TDibImage& preview);
    // The money field as Save takes it: false when it holds something it cannot take.
    bool ReadMoney(std::optional<std::int32_t>& amount) const;
};

// Runs the dialog as the main window does (a tool window, modal) and answers its result: 1 after
// Save, 2 otherwise.
int RunOptions(TGameContext& context, QWidget* owner);
