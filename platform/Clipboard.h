#pragma once
// The system clipboard, for pictures only.
#include <QImage>

// The picture the clipboard offers, or a null image.
QImage ClipboardImage();
// Puts a picture on the clipboard; false when there is no clipboard.
bool SetClipboardImage(const QImage& image);
