#pragma once

#include <QColor>

class QAbstractButton;
class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// Small building blocks the AI windows share.

// Fills the widget's background, its text-field base and its button face with the colour.
void kfgChatPaint(QWidget* pWidget, const QColor& pColor);
// A label that shows its text as plain text, bold when asked.
QLabel* kfgChatLabel(QWidget* pParent, bool pBold = false);
// The button triggers the action and follows its caption, hint and enabled state.
void kfgChatBindButton(QAbstractButton* pButton, QAction* pAction);
// The frame of a borderless AI window: pnlForm filling the window and, at its top, the 45-pixel
// title bar pnlMenu holding the bold title label. Returns the title bar's layout (the label
// first, buttons go after it); pFormLayout gets the frame's layout for the panes below.
QHBoxLayout* kfgChatFrame(QWidget* pWindow, QFrame*& pForm, QFrame*& pMenu, QLabel*& pTitle, QVBoxLayout*& pFormLayout);
