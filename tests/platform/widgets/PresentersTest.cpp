// The widget presenters that the program installs at start-up: the OK prompt shows as a message
// box with the plain text and one OK button.
#include "platform/widgets/Presenters.h"
#include "platform/Prompt.h"
#include "support/DialogDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

TEST(Presenters, ThePromptIsAMessageBoxWithThePlainTextAndOneOkButton)
{
    InstallWidgetPresenters();
    SetPromptHook({});
    QString text;
    int buttons = 0;
    bool plain = false;
    DialogDriver::WhenShown<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        plain = box.textFormat() == Qt::PlainText;
        buttons = static_cast<int>(box.buttons().size());
        box.button(QMessageBox::Ok)->click();
    });
    // So that a box of another kind left open cannot hang the test.
    QTimer::singleShot(TestSupport::HangMs, qApp, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    PromptOK("Save Options failure! - " + DeQtf("/tmp/<b>a&b</b>"));
    EXPECT_EQ(text, "Save Options failure! - /tmp/<b>a&b</b>");
    EXPECT_TRUE(plain);
    EXPECT_EQ(buttons, 1);
}
