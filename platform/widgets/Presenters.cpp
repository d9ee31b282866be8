/*
 * Fills the prompt and font-dialog seams with widget dialogs: an OK message box over the active
 * window, and Qt's own non-native font dialog, which changes the font only when the player
 * accepts.
 */
#include "platform/widgets/Presenters.h"

#include "platform/FontChooser.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QFontDialog>
#include <QMessageBox>

namespace {

void ShowPromptBox(const std::string& plainText)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Information);
    // Plain text, so characters that look like markup in the message show as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(plainText));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool ShowFontDialog(QWidget* owner, QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, QString(), QFontDialog::DontUseNativeDialog);
    if (ok)
        font = chosen;
    return ok;
}

}

void InstallWidgetPresenters()
{
    SetPromptPresenter(ShowPromptBox);
    SetFontDialogPresenter(ShowFontDialog);
}
