#pragma once

// A modal dialog runs its own event loop, so a test answers it from a timer: these look for the
// dialog as the active modal window and act on it once it shows.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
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

// A person's steps in a dialog reach it as his input does, from the dialog's own loop: posted
// there, not run inside the timer's event that found the dialog, which the program takes for a
// timer's own work (its statements bounded, a lost session left to the timer to repair).
template <typename Dialog>
void runAsInput(Dialog* pDialog, std::function<void(Dialog*)> pSteps)
{
    QMetaObject::invokeMethod(
        pDialog, [dialog = QPointer<Dialog>(pDialog), pSteps] {
            if (dialog)
                pSteps(dialog.data());
        },
        Qt::QueuedConnection);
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
        runAsInput(dialog, pSteps);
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
        runAsInput(dialog, pSteps);
    });
    timer->start();
}

// Runs the steps on every modal dialog of the class that shows while pOwner lives, or until the
// returned timer is stopped. The window of a wait for another user's command is left alone: it is
// no dialog a person opened, and closing it gives the command up (a test that means to give it up
// clicks its Cancelar).
template <typename Dialog>
QTimer* onEveryModal(QObject* pOwner, std::function<void(Dialog*)> pSteps)
{
    auto* timer = new QTimer(pOwner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [pSteps] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            if (dialog->isVisible() && dialog->objectName() != QLatin1String("frmWriterWait"))
                pSteps(dialog);
    });
    timer->start();
    return timer;
}

// Opens the list with a click and clicks its entry pRow, as a person chooses it; empty when it is
// chosen, else why not.
inline QString chooseListRow(QComboBox* pList, int pRow)
{
    if (pRow < 0)
        return QStringLiteral("no such entry");
    QTest::mousePress(pList, Qt::LeftButton);
    QAbstractItemView* view = pList->view();
    QDeadlineTimer shown(2000);
    while (!view->isVisible() && !shown.hasExpired())
        QTest::qWait(5);
    if (!view->isVisible())
        return QStringLiteral("the list did not open");
    // A release at once after the press that opened the list is taken as part of that press;
    // a person's click on the entry comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex index = view->model()->index(pRow, pList->modelColumn());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
    return pList->currentIndex() == pRow ? QString()
                                         : QStringLiteral("entry %1 not taken (%2)").arg(pRow).arg(pList->currentIndex());
}


// Clicks the entry pCaption of the menu shown as the application's popup once it shows (once),
// after pAfter (for a submenu's entry). The timer lives with pOwner. pFromItsLoop: the click comes
// from the menu's own loop, after the timer's tick, as a person's does: a command run inside a
// timer's tick is the program's own work, whose waits the program bounds.
inline void clickMenuEntry(QObject* pOwner, const QString& pCaption, std::function<void()> pAfter = {}, bool pFromItsLoop = false)
{
    auto* timer = new QTimer(pOwner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pCaption, pAfter, pFromItsLoop] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        for (QAction* entry : menu->actions())
            if (entry->text() == pCaption) {
                timer->stop();
                timer->deleteLater();
                if (pAfter)
                    pAfter();
                const QPoint at = menu->actionGeometry(entry).center();
                if (pFromItsLoop)
                    QMetaObject::invokeMethod(menu, [menu, at] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); }, Qt::QueuedConnection);
                else
                    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                return;
            }
    });
    timer->start();
}

}  // namespace vimotest
