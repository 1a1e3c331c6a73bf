#pragma once

#include <QFont>

class QDialog;
class QFrame;
class QWidget;

// The frame the message and the confirmation window share: 480 x 360, borderless, stay-on-top and
// modal, with one panel inset by 5 pixels that holds a title bar, the contents and a button bar,
// centred on the screen when shown and dragged by its title bar.

constexpr int kSystemWindowWidth = 480;
constexpr int kSystemWindowHeight = 360;
constexpr int kSystemWindowFrame = 5;
constexpr int kSystemWindowBarHeight = 46;
constexpr int kSystemWindowButtonWidth = 120;
constexpr int kSystemWindowButtonHeight = 42;
// Inside the frame.
constexpr int kSystemWindowInnerWidth = kSystemWindowWidth - 2 * kSystemWindowFrame;
constexpr int kSystemWindowInnerHeight = kSystemWindowHeight - 2 * kSystemWindowFrame;

// The window flags of both windows.
Qt::WindowFlags kfgSystemWindowFlags();

// Names the window, makes it modal and fixes its size; returns the inset panel "pnlForm".
QFrame* kfgBuildSystemWindowFrame(QDialog* pWindow, const char* pName);

// The contents panel between the two bars and the button bar at the bottom, both in pnlForm.
QFrame* kfgBuildSystemWindowContents(QFrame* pForm);
QFrame* kfgBuildSystemWindowBottom(QFrame* pForm);

// Bold text in the windows' font; pPixelSize 0 keeps the default size.
QFont kfgSystemWindowFont(int pPixelSize);

// Puts the window in the middle of the screen's available area.
void kfgCentreSystemWindow(QWidget* pWindow);
