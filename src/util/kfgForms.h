#pragma once

#include "platform/TRect.h"
#include "platform/kColor.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <Qt>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAction;
class QBoxLayout;
class QKeySequence;
class QPushButton;
class QFileDialog;
class QImage;
class QKeyEvent;
class QObject;
class QEvent;
class QLabel;
class QLineEdit;
class QWidget;
class kCanvas;

// Form, dialog, image and button helpers shared by the dialogs. An image list is a list of
// pixmaps; an image control is a QLabel showing a pixmap; a speed button's glyph is its icon.

// Places the form centred over the reference (integer halves cut toward zero; nothing keeps
// it on the screen). False for a missing form or reference.
bool kfgCenterForm(QWidget* pForm, QWidget* pReference);
// Puts the panel at (5, 5) and sizes the form to the panel plus 11 pixels each way.
void kfgFitFormToPanel(QWidget* pForm, QWidget* pPanel);
// Lets the window manager move the window with the mouse, for the left button only; does
// nothing where the platform has no such move (offscreen).
void kfgDragWindow(QWidget* pWindow, Qt::MouseButton pButton);
// The press handling of the borderless file dialogs: a press on one of the drag handles moves
// the window; a left press on one of the file labels runs the file action when it is enabled.
// True when the press was taken (a file label's).
bool kfgFilePanelPress(QWidget* pWindow, const QObject* pWatched, const QEvent* pEvent,
                       std::initializer_list<const QObject*> pHandles, std::initializer_list<const QObject*> pFileLabels,
                       QAction* pFileAction);
// Esc in a dialog whose close step may be switched off while it works: true when the key was
// Esc (taken), and then pClose runs if pCloseAction is enabled.
bool kfgEscapeCloses(QKeyEvent* pEvent, const QAction* pCloseAction, const std::function<void()>& pClose);
// Keeps a file dialog at its size.
bool kfgDialogNoResize(QFileDialog* pDialog);
// A file dialog's filters in Qt's form, from the "caption|pattern|caption|pattern" of a filter text.
QStringList kfgDialogFilters(const QString& pFilter);

// The parts of the export dialogs: a label that shows its text as plain text, a step's heading
// (a bold caption on a dark band) and a one-line field that shows a value and takes no input.
QLabel* kfgPlainLabel(QWidget* pParent, const char* pName);
QLabel* kfgHeadingBand(QWidget* pParent, const char* pName);
QLineEdit* kfgShownValue(QWidget* pParent, const char* pName);

// The platform messages callers send through kfgControlPerform.
constexpr unsigned kMessageNextDialogControl = 0x0028;  // wParam 0 next, 1 previous control
constexpr unsigned kMessageMouseLeave = 0xB014;
// Delivers the message to the control; messages without a counterpart here do nothing.
// False for no control.
bool kfgControlPerform(QWidget* pControl, unsigned pMessage, qintptr pWParam, qintptr pLParam);

// Shows entry index of the list in the image; false for an index outside the list.
bool kfgImageFromList(const QList<QPixmap>& pList, int pIndex, QLabel* pImage);
// Shows the button's glyph in the image, its bottom-left pixel's colour made transparent.
bool kfgImageFromButtonGlyph(QAbstractButton* pButton, QLabel* pImage);
// The target button's glyph becomes a copy of the source's.
bool kfgCopyButtonGlyph(QAbstractButton* pSource, QAbstractButton* pTarget);
// Every pixel of the old colour (RGB, any alpha) takes the new colour.
bool kfgBitmapReplaceColor(QImage& pBitmap, TColor pOld, TColor pNew);
// One owner-drawn combo item: the rectangle filled with the canvas brush, the list entry's
// icon (w x item height; w = image width when above 7, else the item height) at Left + 2, and
// the text at Left + w + 6, centred in height.
bool kfgDrawImageListItem(kCanvas& pCanvas, int pItemHeight, const QList<QPixmap>& pList, int pIndex,
                          int pImageWidth, const QString& pText, TRect pRect);

// A push button of a window's button bar: named, never the default button, never taking the
// keyboard focus (the window's shortcuts act on the focused field), added to the bar.
QPushButton* kfgBarButton(QWidget* pParent, QBoxLayout* pBar, const char* pName);
// A named window action with its shortcuts, triggered also by the button when one is given.
QAction* kfgWindowAction(QWidget* pWindow, const char* pName, const QList<QKeySequence>& pKeys,
                         QAbstractButton* pButton = nullptr);
