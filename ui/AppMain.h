#pragma once
// Program start-up: the standard look, the one start-up switch, and the run of the main window.
#include <QStringList>
#include <functional>
#include <string>

// The arguments after the program's path, joined by blanks: the part of the command line that
// the start-up switch looks at, its first 1001 characters.
std::string ArgumentLine(const QStringList& arguments);

// True when the first "/" or "-" among the first 1000 characters of `line` is followed by "d" or
// "D": the program then ends at once, without a window.
bool StartSwitchSet(const std::string& line);

// The standard font (sans-serif at UiFontHeight) and the four standard colours of the start.
void ApplyStandardLook();

// Gives the application the program's name, "Tovak": message boxes and windows without a title
// of their own show it rather than the name of the program file.
void NameTheProgram();

// Runs the game until its window closes; needs the QApplication. `afterFirstPaint`, when given,
// is called once the board has first been painted.
int AppMain(const QStringList& arguments, std::function<void()> afterFirstPaint = {});
