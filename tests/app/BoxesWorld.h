#pragma once

// The user ana's program on the MariaDB test server, through a relay that can go silent, with the
// shell's real confirmation window answered by its buttons: what the program's timers do while a
// box stands (tests/app/BoxesBesideTimersTest.cpp, bench/bench_interface_pauses.cpp).
#include "LockWaitWorld.h"

#include "core/FormSystemConfirmation.h"
#include "support/EventHook.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <stdexcept>

namespace boxestest {

using lockwaittest::lockWaitWorld;

// The user ana's program (lockWaitWorld, through the relay) with the shell's real confirmation
// window, which the test answers by its buttons as a person does; messages go to the world's
// recorder. The statements and the reconnection's attempts give up after a second or two.
struct boxesWorld
{
    boxesWorld()
    {
        AdoConnection& connection = *World.ana().services().pConnection;
        connection.cSetAnswerTimeout(2);
        QString error;
        if (!connection.cOpen(&error) || !window().FQueriesAttach())
            throw std::runtime_error(error.toStdString());
        window().AutosaveRetryWaitMs = 1;
        window().ReconnectProbeSeconds = 1;
        kfgRegisterSystemWindows(nullptr, &Question);
    }
    ~boxesWorld() { kfgRegisterSystemWindows(nullptr, nullptr); }
    TfrmMDI& window() { return *World.ana().Window; }
    // The question window stands, active, ready for a click (a platform that activates nothing
    // gets it after a second): the window's activation clears an earlier answer.
    bool questionReady() { return Question.isVisible() && (Question.isActiveWindow() || Shown.elapsed() > 1000); }
    QString questionText() const { return Question.isVisible() ? Question.txtMessage->text() : QString(); }
    // The tick of the autosave, as its timer gives it, from the event loop of whatever runs then.
    void tickSoon()
    {
        TickDone = false;
        QTimer::singleShot(0, &window(), [this] {
            TickStartedAt = World.beat.now();
            window().tmrAutosaveTimer();
            TickDone = true;
        });
    }

    lockWaitWorld World{true};
    TfrmSystemConfirmation Question;
    // Each time the window shows anew, and when it last did.
    int Showings = 0;
    QElapsedTimer Shown;
    vimotest::EventHook ShowHook{&Question, QEvent::Show, [this] {
                                     ++Showings;
                                     Shown.start();
                                     return false;
                                 }};
    bool TickDone = false;
    qint64 TickStartedAt = -1;
};

// The user's right click on the model's row in the explorer and his click on the popup's
// "Borrar modelo"; false when either is not there.
inline bool clickDeleteModel(TfrmMDI& pWindow, const QString& pId)
{
    if (!modelopentest::clickExplorerNode(pWindow, pId, Qt::RightButton))
        return false;
    auto* button = pWindow.findChild<QToolButton*>(QStringLiteral("btnModelOneDelete"));
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Runs pStep every 20 ms from the event loop (the boxes' own loops included) until it returns true.
class everyStep
{
public:
    explicit everyStep(std::function<bool()> pStep)
    {
        mTimer.setInterval(20);
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this, pStep] {
            if (pStep())
                mTimer.stop();
        });
        mTimer.start();
    }
    bool running() const { return mTimer.isActive(); }

private:
    QTimer mTimer;
};

}  // namespace boxestest
