#pragma once

// A person's hand on a model window's drawing area: the pointer placed on the screen and mouse
// events sent to the area, keys typed with the pointer over it, clicks on buttons.

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace vimotest {

struct CanvasHand
{
    QWidget* canvas = nullptr;

    // The pointer moved to the client point, with the buttons held; the screen cursor and the
    // move event agree, as they do for a person.
    void pointTo(const QPoint& pAt, Qt::MouseButtons pHeld = Qt::NoButton, Qt::KeyboardModifiers pKeys = {})
    {
        QCursor::setPos(canvas->mapToGlobal(pAt));
        QMouseEvent move(QEvent::MouseMove, QPointF(pAt), QPointF(canvas->mapToGlobal(pAt)), Qt::NoButton, pHeld, pKeys);
        QApplication::sendEvent(canvas, &move);
    }
    void press(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton, Qt::KeyboardModifiers pKeys = {})
    {
        pointTo(pAt, Qt::NoButton, pKeys);
        QTest::mousePress(canvas, pButton, pKeys, pAt);
    }
    void release(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton, Qt::KeyboardModifiers pKeys = {})
    {
        QCursor::setPos(canvas->mapToGlobal(pAt));
        QTest::mouseRelease(canvas, pButton, pKeys, pAt);
        QApplication::processEvents();
    }
    void click(const QPoint& pAt, Qt::KeyboardModifiers pKeys = {}, Qt::MouseButton pButton = Qt::LeftButton)
    {
        press(pAt, pButton, pKeys);
        release(pAt, pButton, pKeys);
    }
    // Pressed, moved in four steps with the button held, released.
    void drag(const QPoint& pFrom, const QPoint& pTo, Qt::KeyboardModifiers pKeys = {})
    {
        press(pFrom, Qt::LeftButton, pKeys);
        for (int step = 1; step <= 4; ++step)
            pointTo(pFrom + (pTo - pFrom) * step / 4, Qt::LeftButton, pKeys);
        release(pTo, Qt::LeftButton, pKeys);
    }
    // A key typed with the pointer over the drawing area.
    void key(int pKey, Qt::KeyboardModifiers pKeys = {})
    {
        QTest::keyClick(canvas, Qt::Key(pKey), pKeys);
        QApplication::processEvents();
    }
    // A click on a button of the main window (sidebar, palette, ribbon), the pointer on it.
    static void clickButton(QAbstractButton* pButton, Qt::MouseButton pMouse = Qt::LeftButton)
    {
        QCursor::setPos(pButton->mapToGlobal(pButton->rect().center()));
        QTest::mouseClick(pButton, pMouse);
        QApplication::processEvents();
    }
};

}  // namespace vimotest
