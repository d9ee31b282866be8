#pragma once
// The dialogs that the layers below the widgets reach through a seam: the OK prompt's message box
// (platform/Prompt.h) and the font dialog (platform/FontChooser.h). The program installs them once
// at start-up, after the QApplication exists.
void InstallWidgetPresenters();
