#pragma once
// Working a dialog that runs its own modal loop from inside that loop, the way a user would: a
// watcher finds the dialog among the top-level widgets once it shows and hands it to the test.
#include "support/HangLimit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QFileDialog;
class QLineEdit;

namespace DialogDriver {

// How long a dialog is waited for, and waited on, before the test calls it hung.
constexpr int WatchTimeoutMs = TestSupport::HangMs;

// Calls act with the first visible top-level W once one shows; fails the test when none does.
template <class W> void WhenShown(std::function<void(W&)> act)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, clock] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* target = qobject_cast<W*>(w); target && target->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*target);
                return;
            }
        }
        if (clock->elapsed() > WatchTimeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no " << W::staticMetaObject.className() << " was shown";
        }
    });
    timer->start();
}

// Processes events until done() holds; false after the time-out.
bool WaitFor(const std::function<bool()>& done);

// Presses the dialog's accepting button (Open, Save, Select) or Cancel, once control is back in
// the dialog's loop.
void Press(QDialog& dialog, bool accept);

// The file dialog's accepting button (Open, Save, Select), and a click on it.
QAbstractButton* AcceptButton(QFileDialog& dialog);
void ClickAccept(QFileDialog& dialog);

// The file dialog's name box.
QLineEdit* NameBox(QFileDialog& dialog);

// Makes `name` of the file dialog's folder the current and only selected item of its list, as a
// click does. False when the list never shows it.
bool Select(QFileDialog& dialog, const QString& name);

// Picks item `index` of a list as the user does (the list reports it as activated).
void Choose(QComboBox& list, int index);
// The same by the item's text; false when there is no such item.
bool Choose(QComboBox& list, const QString& text);

// Types text into an edit as the user does: the edit reports it as edited.
void Type(QLineEdit& edit, const QString& text);

// The texts of a panel's controls (labels, buttons, group box titles, list items) that do not show
// whole in their control.
QStringList ClippedTexts(const QWidget& panel);

// Rejects, failing the test, every dialog that has stayed open longer than `limitMs` since it
// was shown, so that a dialog that nobody handles does not block the whole run. Each dialog is
// judged by its own time open: one shown a moment ago is left alone however long the test has run.
// `now` (milliseconds) stands in for the wall clock, for the watchdog's own test.
class TWatchdog : public QObject {
public:
    explicit TWatchdog(int limitMs = WatchTimeoutMs, std::function<qint64()> now = {});
    ~TWatchdog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Shown(QDialog* dialog);
    void Check();

    struct TOpen {
        QPointer<QDialog> Dialog;
        qint64 Since = 0;
    };
    int LimitMs;
    QElapsedTimer Clock;
    std::function<qint64()> Now;
    std::vector<TOpen> Open;
    QTimer Timer;
};

}   // namespace DialogDriver
