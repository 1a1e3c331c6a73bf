#pragma once

#include "platform/kColor.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// The colour and file choosers of the windows. Each runs the platform dialog modally; tests
// install a chooser that answers in place of a person, so a command that asks is testable.

// Runs the file dialog as it was prepared (folder, proposed name, filter, mode); the chosen file,
// empty when the user cancelled.
QString kfgRunFileDialog(QFileDialog* pDialog);
// Runs the save dialog at the folder and file; the chosen file replaces pSaveFileName, a cancelled
// dialog leaves it. True when a file was chosen.
bool kfgChooseSaveFile(QFileDialog* pDialog, const QString& pFolder, const QString& pFile, QString& pSaveFileName);
// Replaces the run of every file dialog; the function returns the chosen file (empty = cancel)
// and may read what the dialog proposes. An empty function restores the dialog.
void kfgSetFileDialogRunner(std::function<QString(QFileDialog*)> pRunner);

// Lets the user pick a colour, starting at pColor; the chosen colour, pColor when cancelled.
TColor kfgChooseColor(TColor pColor, QWidget* pParent);
// Replaces the colour dialog: the function gets the start colour and returns the chosen one.
// An empty function restores the dialog.
void kfgSetColorChooser(std::function<TColor(TColor)> pChooser);

// Runs the print dialog on the program's printer (kPrinter); true when the user confirmed.
bool kfgRunPrintDialog(QWidget* pParent);
// Replaces the print dialog: the function returns whether the user confirmed. An empty function
// restores the dialog.
void kfgSetPrintDialogRunner(std::function<bool()> pRunner);
