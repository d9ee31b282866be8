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
    if (!WaitFor([&] { return model->index(path).isValid(); }))
        return false;
    view->setCurrentIndex(model->index(path));
    return true;
}

void Choose(QComboBox& list, int index)
{
    list.setCurrentIndex(index);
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
        if (text.isEmpty())
            continue;
        if (std::max(w->sizeHint().width(), w->minimumSizeHint().width()) > w->width())
            clipped << text.trimmed();
    }
    return clipped;
}

TWatchdog::TWatchdog()
{
    Timer.setInterval(WatchTimeoutMs * 2);
    QObject::connect(&Timer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                ADD_FAILURE() << "a dialog was left open: " << d->windowTitle().toStdString();
                d->reject();
            }
        }
    });
    Timer.start();
}

}   // namespace DialogDriver
