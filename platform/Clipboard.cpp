/*
 * Wraps Qt's application clipboard for pictures. A missing clipboard reads as a null image, and a
 * write fails on it or on a null image.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QImage ClipboardImage()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

bool SetClipboardImage(const QImage& image)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || image.isNull())
        return false;
    clipboard->setImage(image);
    return true;
}
