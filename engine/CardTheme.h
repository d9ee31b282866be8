#pragma once
// The card size on the board. The full card theme replaces this file.

class TCardTheme {
public:
    int CardWidth = 0;
    int CardHeight = 0;
};
