#pragma once

#include <QList>
#include <QString>

class QFrame;
class QWidget;
class TfrmMDI;
class kClassAppSkin;

// The colour skin on the main window and the shell's dialogs.

// Builds the forty 30 x 30 swatches "pnlColorTheme01" to "pnlColorTheme40" (property "Tag" = the
// skin number) in twenty columns of two into the Interface tab's colour theme group (the group
// of the label "lblMenuInterface_20"); returns them, swatch 1 first, or none when the window has
// no such group.
QList<QFrame*> kfgSkinSwatchesBuild(QWidget* pMainWindow);

// Paints the main window from the skin's main colours (its panels found by name; a panel the
// window lacks is skipped) and, with pWithDialogs, hands the dialog colours to the message,
// confirmation and welcome windows that exist.
void kfgApplySkin(QWidget* pMainWindow, const kClassAppSkin& pSkin, bool pWithDialogs);

// The main window's creation step: the swatches, the last choice, the main window painted
// (without the dialogs, which do not exist yet); a click on a swatch runs kfgSkinSwatchClick.
void kfgSkinInstall(TfrmMDI* pMain);

// Start-up, once the model area exists: the last choice, applied with the dialogs.
void kfgSkinStartLast(TfrmMDI* pMain);
// Start-up, once the current user is known: that user's own choice (applied when there is a
// name), then stored as the last choice.
void kfgSkinStartForUser(TfrmMDI* pMain, const QString& pUserName);

// A click on a swatch: selects its skin, stores it as the last choice and for the current user,
// and applies it with the dialogs.
void kfgSkinSwatchClick(TfrmMDI* pMain, int pSkinIndex);
