#pragma once
// The two callbacks that end the program's modal dialogs: a run of exec() answers 1 or 2.
class QDialog;

void CloseOk(QDialog& dialog);
void CloseCancel(QDialog& dialog);
