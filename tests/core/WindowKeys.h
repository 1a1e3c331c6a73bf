#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Presses and releases one key on a widget as the window system would deliver it.
inline void pressKey(QWidget* pWidget, int pKey, const QString& pText = QString())
{
    QKeyEvent press(QEvent::KeyPress, pKey, Qt::NoModifier, pText);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, pKey, Qt::NoModifier, pText);
    if (pWidget->isVisible())
        QApplication::sendEvent(pWidget, &release);
}
