/*
 * Checks that CloseOk and CloseCancel end a dialog's modal run with 1 and 2 and hide it, and that
 * CloseCancel also sets result 2 on a dialog that is only shown. Run queues the action on the
 * event loop so that it runs inside exec, and a watchdog ends a stuck run with 99.
 */
#include "KitFixture.h"
#include "kit/KpClose.h"
#include "support/HangLimit.h"

#include <QDialog>
#include <QTimer>

namespace {

class Close : public KitTest {
protected:
    // Runs the dialog modally; `action` runs from inside the loop, a watchdog ends a stuck run.
    static int Run(QDialog& dialog, void (*action)(QDialog&))
    {
        QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&dialog] { dialog.done(99); });
        watchdog.start(TestSupport::HangMs);
        return dialog.exec();
    }
};

TEST_F(Close, OkAndCancelEndTheModalRunWithOneAndTwo)
{
    QDialog ok;
    EXPECT_EQ(Run(ok, CloseOk), 1);
    EXPECT_FALSE(ok.isVisible());
    QDialog cancel;
    EXPECT_EQ(Run(cancel, CloseCancel), 2);
    EXPECT_FALSE(cancel.isVisible());
}

TEST_F(Close, ClosesADialogShownWithoutAModalRun)
{
    QDialog d;
    d.show();
    CloseCancel(d);
    EXPECT_EQ(d.result(), 2);
    EXPECT_FALSE(d.isVisible());
}

}
