#pragma once
// The Themes dialog: every card of the card theme at a reduced size, first all 48 by month, then
// the cards of each kind with the scoring rules in words, and the theme picture's file with
// "Select" to choose another. It works on a copy of the theme: the game's theme changes only on
// Save after a new picture was chosen.
#include "engine/CardTheme.h"
#include "engine/Cards.h"
#include "imgutil/DibImage.h"
#include "kit/KpButton.h"
#include "kit/KpImgBox.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "kit/KpTitleBox.h"
#include "platform/Color.h"
#include "ui/EditDialog.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class TGameContext;
class TLatePictureWatch;

// The dialog's measures in pixels for one interface size, all taken from one factor.
struct TThemeUnits {
    float Scale = 1;   // the size's font height / 15
    int CardWidth = 0, CardHeight = 0, TokenWidth = 0, TokenHeight = 0;
    int Gap = 0;          // g: between preview cards and around the previews
    int Margin = 0;       // m: around the boxes
    int TitleRoom = 0;    // t: the box title's band
    int TextHeight = 0;   // T: the height of a line of UiFont
    int PathWidth = 0, SelectWidth = 0, ButtonHeight = 0, ButtonWidth = 0, ButtonSpace = 0;

    int DialogWidth() const;
    int DialogHeight() const;
    // The rows: the " Card Types " box's height, the middle row's top and height, the bottom row's
    // top; and the " Theme File " box's size.
    int CardTypesHeight() const;
    int MiddleTop() const;
    int MiddleHeight() const;
    int BottomTop() const;
    int FileBoxWidth() const;
    int FileBoxHeight() const;
    // r(v): v at this size, rounded.
    int Scaled(int v) const;
};

class TTovTheme : public TEditDialog {
public:
    explicit TTovTheme(TGameContext* context, QWidget* owner = nullptr);
    ~TTovTheme() override;

    // The units for a size letter and a line height. `context` fits the card width to the board
    // that a window of that size would have.
    static TThemeUnits UnitsFor(TGameContext& context, char sizeLetter, int textHeight);
    // The dialog's size at an interface size, its text measured in the interface font of that size.
    static QSize SizeAt(TGameContext& context, char sizeLetter);

    // Draws the five previews again from Theme and Cards.
    void DrawPreview();
    // "Select": another theme picture.
    void SelectTheme();
    // "Save": the chosen picture becomes the game's theme (only after a choice) and the run ends
    // with 1.
    void Save() override;
    void Help();
    // Enter (key code 13) saves after a choice and cancels before it; true when handled.
    bool Key(int key) override;

    TGameContext* Context = nullptr;
    std::unique_ptr<TCardTheme> Theme;   // the private copy every preview is drawn with
    bool Changed = false;
    int CardWidth = 0, CardHeight = 0, TokenWidth = 0, TokenHeight = 0;
    int Gap = 0;
    std::array<TCardInfo, CardCount> Cards{};
    COLORREF Background = RGB(36, 36, 36);
    std::unique_ptr<GrlImgUt::TDibImage> MonthPreview;
    std::unique_ptr<GrlImgUt::TDibImage> TokenPreview;
    std::unique_ptr<GrlImgUt::TDibImage> TotemBonusPreview;
    std::unique_ptr<GrlImgUt::TDibImage> TotemPreview;
    std::unique_ptr<GrlImgUt::TDibImage> EmblemPreview;
    TThemeUnits Units;

    KpTitleBox CardTypesBox, PlainBox, SpecialBox, TotemBox, EmblemBox, ThemeFileBox;
    KpPanel ButtonBar;
    KpImgBox MonthImages, TokenImages, TotemBonusImages, TotemImages, EmblemImages;
    KpButton SelectButton, SaveButton, CancelButton, HelpButton;
    std::array<KpText, 3> PlainRules;
    KpText TokenRule, TotemBonusRule;
    std::array<KpText, 3> TotemRules;
    std::array<KpText, 3> EmblemRules;
    KpText PathLabel;

    // Chooses a picture: path out, the folder to start in; false when nothing was chosen. Empty:
    // the open-image dialog. Tests replace it.
    std::function<bool(std::string& path, const std::string& folder)> ChooseImage;
    std::unique_ptr<TLatePictureWatch> LateWatch;   // while the dialog is open

protected:
    COLORREF Paper() const override { return Background; }

private:
    void CopyContextTheme();
    void ShowPath();
    bool RunOpenImage(std::string& path, const std::string& folder);
};

// Runs the dialog as the main window does (a tool window, modal) and answers its result: 1 after
// Save, 2 after Cancel.
int RunThemes(TGameContext& context, QWidget* owner);
