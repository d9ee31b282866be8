#pragma once
// The human's GO/STOP prompt: the points so far and "GO!" and "STOP!", or only "STOP!" when going
// on is not allowed. It runs modally and answers 1 for GO and 2 for STOP. It has no title bar and
// so no window boxes: Escape and attempts to close it do nothing.
#include "kit/KpButton.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"

#include <QDialog>

class TGameContext;
class TGamePlayer;

class TGoStop : public QDialog {
public:
    // `owner` is the window the prompt belongs to (the main window); it may be null.
    TGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed, QWidget* owner = nullptr);
    ~TGoStop() override = default;

    // The prompt's size at the scale factors of an interface size.
    static QSize SizeAt(float scaleX, float scaleY);
    TGoStop(const TGoStop&) = delete;
    TGoStop& operator=(const TGoStop&) = delete;

    // Enter answers STOP when that is the only choice; true when the key was used.
    bool Key(int key);
    // The "?" button: the help page on GO and STOP.
    void Help();

    TGameContext* Context = nullptr;
    TGamePlayer* Player = nullptr;
    bool GoAllowed = false;
    KpPanel Panel;
    KpButton GoButton;
    KpButton StopButton;
    KpButton HelpButton;
    KpText PointsLabel;
    KpText PromptLabel;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceChildren();
};
