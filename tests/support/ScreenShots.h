#pragma once
// What the shot programs share: they run the program's windows and dialogs under a real X server
// and grab them to PNG files for a look. Not for tests: nothing here fails or times out.
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QFileDialog;
class QImage;

namespace Shots {

// Processes events for `ms` milliseconds, so that what was shown is laid out and painted.
void Settle(int ms);

// Writes the shot to `path` and says on standard output whether it could.
void Save(const QImage& shot, const QString& path);
// Grabs the widget into the file `name` in `folder`.
void Save(QWidget& w, const QString& folder, const QString& name);

// Calls `act` with the first visible top-level W once one shows, from inside the modal loop that
// shows it.
template <class W> void WhenShown(const std::function<void(W&)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* target = dynamic_cast<W*>(w); target && target->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*target);
                return;
            }
    });
    timer->start();
}

// Makes `name` of the file dialog's folder its current item once its list shows it (for two
// seconds at most).
void SelectInList(QFileDialog& dialog, const QString& name);

}   // namespace Shots
