/*
 * Helpers for the screenshot programs. Settle runs the event loop for a while, and Save writes an
 * image and prints whether that worked. SelectInList calls Settle while it waits for a file
 * dialog's model to list a file, then makes that file the current item.
 */
#include "support/ScreenShots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QListView>
#include <cstdio>

namespace Shots {

void Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass handles pending events for at most 20 ms, then checks the clock again.
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Save(const QImage& shot, const QString& path)
{
    std::printf("%s %s %dx%d\n", shot.save(path) ? "wrote" : "could not write", qPrintable(path),
                shot.width(), shot.height());
}

void Save(QWidget& w, const QString& folder, const QString& name)
{
    Save(w.grab().toImage(), QDir(folder).filePath(name));
}

void SelectInList(QFileDialog& dialog, const QString& name)
{
    auto* view = dialog.findChild<QListView*>("listView");
    auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    const QString path = dialog.directory().absoluteFilePath(name);
    // Tries up to 100 times with 20 ms between tries, about two seconds in all; without a list
    // model the item is left unselected.
    for (int i = 0; model && i < 100 && !model->index(path).isValid(); ++i)
        Settle(20);
    if (model)
        view->setCurrentIndex(model->index(path));
}

}   // namespace Shots
