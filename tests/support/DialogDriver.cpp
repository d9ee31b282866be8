/*
 * Drives dialogs through polling and queued calls. WaitFor runs the event loop in slices of up to
 * 10 ms until a condition holds or WatchTimeoutMs passes. The file dialog helpers find the
 * dialog's widgets by object name and answer null or false when there is none. TWatchdog keeps a
 * list of open dialogs, fed by an application-wide event filter on Show and Hide. A timer sweeps
 * the list and rejects each dialog open past the limit.
 */
#include "support/DialogDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <algorithm>

namespace DialogDriver {

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > WatchTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void Press(QDialog& dialog, bool accept)
{
    // Queued, so the call runs only once control is back in an event loop, such as the dialog's
    // own modal loop, which starts after this returns.
    QMetaObject::invokeMethod(&dialog, accept ? &QDialog::accept : &QDialog::reject, Qt::QueuedConnection);
}

QAbstractButton* AcceptButton(QFileDialog& dialog)
{
    if (auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox"))
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                return b;
    return nullptr;
}

void ClickAccept(QFileDialog& dialog)
{
    QAbstractButton* button = AcceptButton(dialog);
    // A missing button fails the test but lets it go on, with no click.
    EXPECT_NE(button, nullptr);
    if (button)
        button->click();
}

QLineEdit* NameBox(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }

bool Select(QFileDialog& dialog, const QString& name)
{
    auto* view = dialog.findChild<QListView*>("listView");
    auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (!model)
        return false;
    const QString path = dialog.directory().absoluteFilePath(name);
    // The file system model fills its rows in the background, so the row for path may appear only
    // after some events have run.
    if (!WaitFor([&] { return model->index(path).isValid(); }))
        return false;
    view->setCurrentIndex(model->index(path));
    return true;
}

void Choose(QComboBox& list, int index)
{
    list.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // handlers tied to it need this explicit emit.
    emit list.activated(index);
}

bool Choose(QComboBox& list, const QString& text)
{
    const int index = list.findText(text);
    if (index < 0)
        return false;
    Choose(list, index);
    return true;
}

void Type(QLineEdit& edit, const QString& text)
{
    // Selecting everything first makes insert replace the whole text, and makes del remove it all
    // when the new text is empty.
    edit.selectAll();
    if (text.isEmpty())
        edit.del();
    else
        edit.insert(text);
}

QStringList ClippedTexts(const QWidget& panel)
{
    QStringList clipped;
    for (const QWidget* w : panel.findChildren<QWidget*>()) {
        QString text;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            text = l->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            text = b->text();
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            text = g->title();
        else if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                text += c->itemText(i) + ' ';
        // Widgets with no text of their own, such as containers, are passed over.
        if (text.isEmpty())
            continue;
        // A control counts as clipped when the larger of its size hint and minimum size hint is
        // wider than the width it got. A label that wants 120 pixels but is laid out at 100 is
        // reported.
        if (std::max(w->sizeHint().width(), w->minimumSizeHint().width()) > w->width())
            clipped << text.trimmed();
    }
    return clipped;
}

TWatchdog::TWatchdog(int limitMs, std::function<qint64()> now)
    : LimitMs(limitMs)
    , Now(std::move(now))
{
    Clock.start();
    // With no clock given, the milliseconds since construction serve.
    if (!Now)
        Now = [this] { return Clock.elapsed(); };
    // Seen when they show and when they hide, so that a dialog shown again starts afresh.
    QCoreApplication::instance()->installEventFilter(this);
    // Dialogs already showing when the watchdog starts send no Show event, so they are timed from
    // now.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            Shown(d);
    // Often enough that a dialog is judged close to its limit, whatever the limit.
    Timer.setInterval(std::clamp(limitMs / 10, 10, 1000));
    QObject::connect(&Timer, &QTimer::timeout, [this] { Check(); });
    Timer.start();
}

TWatchdog::~TWatchdog() { QCoreApplication::instance()->removeEventFilter(this); }

bool TWatchdog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow()) {
            // Removing the entry before adding it again keeps at most one entry per dialog, and a
            // new Show restarts its time.
            std::erase_if(Open, [d](const TOpen& o) { return o.Dialog == d; });
            if (event->type() == QEvent::Show)
                Shown(d);
        }
    }
    // The event is never consumed, so the dialog shows and hides as usual.
    return false;
}

void TWatchdog::Shown(QDialog* dialog)
{
    Open.push_back({dialog, Now()});
}

void TWatchdog::Check()
{
    std::vector<TOpen> hung;
    // The clock is read only when some dialog is open, and the watchdog's own test counts these
    // reads to know a check has run.
    const qint64 now = Open.empty() ? 0 : Now();
    std::erase_if(Open, [&](const TOpen& o) {
        // A destroyed dialog (its QPointer is null) or a hidden one leaves the list without a
        // failure.
        if (!o.Dialog || !o.Dialog->isVisible())
            return true;
        // Open for exactly the limit still passes. With Since 0 and a limit of 4000, a now of 4000
        // is kept and 4001 is caught.
        if (now - o.Since <= LimitMs)
            return false;
        hung.push_back(o);
        return true;
    });
    // Rejected only after the sweep, because reject hides the dialog, and its Hide event changes
    // Open through eventFilter, which must not happen while erase_if walks the list.
    for (const TOpen& o : hung) {
        // Checked again, since the QPointer turns null if the dialog is destroyed after the sweep.
        if (!o.Dialog)
            continue;
        ADD_FAILURE() << "a dialog was left open: " << o.Dialog->windowTitle().toStdString() << " (for "
                      << now - o.Since << " ms)";
        o.Dialog->reject();
    }
}

}   // namespace DialogDriver
