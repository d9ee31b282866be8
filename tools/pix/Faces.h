#pragma once
// Button faces, the window icon and the High Hands plate. Each is drawn at the size it is asked
// for, with its strokes placed on whole pixels, so every size variant is sharp.
#include <QImage>

QImage DrawMinimise(int size);
QImage DrawExit(int size);
QImage DrawAbout(int size);
QImage DrawSoundOn(int size);
QImage DrawSoundOff(int size);
QImage DrawHighHands(int width, int height);
QImage DrawIcon(int size);
QImage DrawTrans();
