#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vimotest {

// Runs the steps on the modal dialog of that class as soon as it is shown (once): the code under
// test blocks in the dialog's own event loop meanwhile, as it does for a person.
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

}  // namespace vimotest
