#pragma once
// The About box: the program's title and version, two credit lines, a link to the maker's web
// page, the registration line, "Done", and the About picture, which a click sets cycling through
// colours (and a second click stops).
#include "imgutil/DibImage.h"
#include "kit/KpButton.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "platform/Color.h"

#include <QDialog>
#include <QTimer>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TGameContext;

// The maker's web page, which the About box's link opens, and the link's label.
inline constexpr const char* MakerWebAddress = "https://gorlunde.example/tovak/";
inline constexpr const char* MakerWebLabel = "gorlunde.example";

// The About picture, embedded in the program as a JPEG.
inline constexpr const char* AboutPictureResource = ":/about/TovAbout.jpg";

// The picture panel: the picture fitted into the panel, and its colour animation.
class WAImgBox : public KpPanel {
public:
    explicit WAImgBox(QWidget* parent = nullptr);

    // A click starts the animation, the next one stops it.
    void ToggleAnimation();
    // One step of the animation (every 100 ms while it runs).
    void AnimateStep();

    // The channel offsets (blue, green, red) at a step of the cycle 1 .. 3 x phaseSteps.
    static std::array<int, 3> Offsets(int step, int phaseSteps,
                                      const std::array<std::int32_t, 3>& multipliers);
    // A channel as shown: the source value plus its offset, folded into 34 .. 161.
    static int ShiftedChannel(int source, int offset);

    TGameContext* Context = nullptr;               // not owned
    std::unique_ptr<GrlImgUt::TDibImage> Source;   // the picture as loaded, once animated
    std::unique_ptr<GrlImgUt::TDibImage> Image;    // the picture shown
    COLORREF BrushColor = RGB(0, 0, 0);
    bool Animating = false;
    std::int32_t PhaseSteps = 128;
    std::int32_t Step = 1;
    std::int32_t Ticks = 0;
    std::array<std::int32_t, 3> Multipliers{8, 2, 4};
    QTimer Timer;   // runs AnimateStep while animating

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class TTovAbout : public QDialog {
public:
    explicit TTovAbout(TGameContext* context, QWidget* owner = nullptr);
    ~TTovAbout() override;

    // The box's size at the scale factors of an interface size.
    static QSize SizeAt(float scaleX, float scaleY);

    // Enter (key code 13) closes the box; true when handled.
    bool Key(int key);
    // The link's action.
    void OpenWebSite();

    // Decodes the About picture from the program's own bytes; null when it cannot.
    static std::unique_ptr<GrlImgUt::TDibImage> LoadPicture();

    TGameContext* Context = nullptr;
    KpPanel InfoPanel, RegPanel, DonePanel;
    WAImgBox Picture;
    KpButton LinkButton, DoneButton;
    KpText TitleLabel, TmLabel, VersionLabel, CreditLabel1, CreditLabel2, WebLabel, RegLabel;
    COLORREF BackColor = RGB(36, 36, 36);

    // Opens a web address; tests replace it. Empty: the desktop's browser.
    std::function<void(const QUrl&)> OpenUrl;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Focus to the picture and the mouse pointer onto it, as the box opens.
    void PointAtPicture();
};

// Runs the box as the main window does: input off meanwhile, a tool window, modal.
void RunAbout(TGameContext& context, QWidget* owner);
