#pragma once

#include <QColor>

class QAbstractButton;
class QAction;
class QLabel;
class QWidget;

// Small building blocks the AI windows share.

// Fills the widget's background, its text-field base and its button face with the colour.
void kfgChatPaint(QWidget* pWidget, const QColor& pColor);
// A label that shows its text as plain text, bold when asked.
QLabel* kfgChatLabel(QWidget* pParent, bool pBold = false);
// The button triggers the action and follows its caption, hint and enabled state.
void kfgChatBindButton(QAbstractButton* pButton, QAction* pAction);
