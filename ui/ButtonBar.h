#pragma once
// The main window's button bar: thirteen buttons in five groups down its right edge. The groups
// keep their heights and share the rest of the bar's height; the image buttons follow the
// interface size. What the buttons do is up to the window that carries the bar.
#include "kit/KpButton.h"
#include "kit/KpPanel.h"

#include <functional>

class QPainter;

class WTovCnt : public KpPanel {
public:
    explicit WTovCnt(QWidget* parent = nullptr);
    ~WTovCnt() override = default;

    // Spreads the five groups over the bar's height.
    void Layout();
    // Fills the whole bar with its colour.
    void Paint(QPainter& p);
    // Brings the bar, its groups, fonts and images to the current interface size.
    virtual void RefreshImages();

    // The bar's width at the Normal size, and the heights of its five groups, top to bottom.
    static constexpr int NormalWidth = 50;
    static constexpr int GroupHeights[5] = {46, 76, 96, 33, 24};
    // The five groups' heights one above the other at a vertical scale: the least height at which
    // every button is within the bar.
    static int GroupsHeightAt(float scaleY);

    int BaseWidth = NormalWidth;
    int Width = NormalWidth;   // the bar's width at the current size; the board is what is left of it

    KpPanel WindowGroup;
    KpPanel GameGroup;
    KpPanel SettingsGroup;
    KpPanel HallGroup;
    KpPanel HelpGroup;

    KpButton MinButton;
    KpButton ExitButton;
    KpButton MenuButton;
    KpButton NewButton;
    KpButton SaveButton;
    KpButton LoadButton;
    KpButton ThemesButton;
    KpButton OptionsButton;
    KpButton SoundsButton;
    KpButton SoundImageButton;
    KpButton HighHandsButton;
    KpButton HelpButton;
    KpButton AboutButton;

    // The commands, set by the main window; an unset one does nothing. "Sounds" and the sound
    // image both run WhenSound.
    std::function<void()> WhenMinimize;
    std::function<void()> WhenExit;
    std::function<void()> WhenMenu;
    std::function<void()> WhenNew;
    std::function<void()> WhenLoad;
    std::function<void()> WhenSave;
    std::function<void()> WhenThemes;
    std::function<void()> WhenOptions;
    std::function<void()> WhenSound;
    std::function<void()> WhenHighHands;
    std::function<void()> WhenHelp;
    std::function<void()> WhenAbout;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddGroup(KpPanel& group, int y, int height);
    void AddImageButton(KpPanel& group, KpButton& button, KpRect rect, int image,
                        std::function<void()>& action);
    void AddLabelButton(KpPanel& group, KpButton& button, KpRect rect, const char* label, COLORREF text,
                        std::function<void()>& action);
};
