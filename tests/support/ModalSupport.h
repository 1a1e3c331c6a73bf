#pragma once

// A modal dialog runs its own event loop, so a test answers it from a timer: these look for the
// dialog as the active modal window and act on it once it shows.
#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vimotest {

// Makes the dialog the active window, where its shortcuts work (the offscreen platform activates
// nothing by itself, and can leave a dialog just closed as the active one).
inline bool activate(QWidget* pDialog)
{
    pDialog->activateWindow();
    if (QApplication::activeWindow() != pDialog)
        QApplication::setActiveWindow(pDialog);
    return QTest::qWaitForWindowActive(pDialog);
}

// Runs the steps on the next modal dialog of the class once it shows (once). The timer lives
// with pOwner.
template <typename Dialog>
void onModal(QObject* pOwner, std::function<void(Dialog*)> pSteps)
{
    auto* timer = new QTimer(pOwner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pSteps] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        pSteps(dialog);
    });
    timer->start();
}

// Runs the steps on the next modal dialog of the class once it shows and pReady finds it ready
// (once). A dialog that does its work from its own timer and keeps the window drawn meanwhile
// runs this timer inside that work: steps that waited there for the work to end would wait for
// ever, so the waiting is the timer's, between its ticks.
template <typename Dialog>
void onModalReady(QObject* pOwner, std::function<bool(Dialog*)> pReady, std::function<void(Dialog*)> pSteps)
{
    auto* timer = new QTimer(pOwner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pReady, pSteps] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !pReady(dialog))
            return;
        timer->stop();
        timer->deleteLater();
        pSteps(dialog);
    });
    timer->start();
}

// Runs the steps on every modal dialog of the class that shows while pOwner lives, or until the
// returned timer is stopped.
template <typename Dialog>
QTimer* onEveryModal(QObject* pOwner, std::function<void(Dialog*)> pSteps)
{
    auto* timer = new QTimer(pOwner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [pSteps] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            if (dialog->isVisible())
                pSteps(dialog);
    });
    timer->start();
    return timer;
}

}  // namespace vimotest
