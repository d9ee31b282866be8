#pragma once
// The game message: a borderless box of up to eight centred lines that closes on a key, on a
// click, or by itself a few seconds after it first shows.
#include "kit/KpPanel.h"
#include "kit/KpText.h"

#include <QDialog>
#include <array>
#include <string>
#include <vector>

class TGameContext;

constexpr int GameMsgMaxLines = 8;

// The lines of a message text: split at "~", at most eight lines, the last one keeping any
// further separators.
std::vector<std::string> SplitMessageLines(const std::string& text);

class TGameMsg : public QDialog {
public:
    // `owner` is the window the message belongs to (the main window); it may be null.
    TGameMsg(TGameContext& context, const std::string& text, int seconds, QWidget* owner = nullptr);
    ~TGameMsg() override;
    TGameMsg(const TGameMsg&) = delete;
    TGameMsg& operator=(const TGameMsg&) = delete;

    // The window's size for a number of lines at an interface font height.
    static QSize SizeAt(int fontHeight, int lines);

    // Starts the close timer once the window shows; the panel and the lines draw the rest.
    void Paint();
    bool Key(int key);
    void LeftUp(QPoint point, Qt::KeyboardModifiers flags);
    // Ends the window's modal run.
    void Close();

    TGameContext* Context = nullptr;
    int CloseAfter = 0;   // ms; 0: no automatic close
    int TimerId = 0;      // the running close timer; 0: none
    KpPanel Panel;
    std::array<KpText, GameMsgMaxLines> Lines;
    int LineCount = 0;   // how many of Lines are in use

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
};

// The message window constructed last, for the close timer's work; not owned.
extern TGameMsg* CurrentGameMsg;

// The close timer's work: closes the message window constructed last.
void GameMsgTimerProc();
