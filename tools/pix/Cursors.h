#pragma once
// Cursor pictures: black shapes with a one-pixel white outline, readable on any background.
#include <QImage>

QImage DrawArrow(int size);     // tip at (0,0)
QImage DrawMoveNot(int size);   // arrow with a "no" sign; tip at (0,0)
QImage DrawNoSign(int size);    // "no" sign alone, centred
QImage DrawPinchHand();         // 32x32, finger tips meet at (8,7)
QImage DrawPointHand();         // 32x32, finger tip at (15,13)
QImage DrawMoveAll();           // 32x32, four arrows around (16,16)
QImage DrawBlank(int width, int height);
