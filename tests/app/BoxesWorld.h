#pragma once

// The user ana's program on the MariaDB test server, through a relay that can go silent, with the
// shell's real confirmation window answered by its buttons: what the program's timers do while a
// box stands (tests/app/BoxesBesideTimersTest.cpp, bench/bench_interface_pauses.cpp).
#include "LockWaitWorld.h"

#include "core/FormSystemConfirmation.h"
#include "core/FormWriterWait.h"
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

// The user has the deletion's confirmation of M2 open (from the explorer's popup, G1 selected),
// in a program that has shown no wait window since its start, when the server goes silent and
// the autosave's tick comes from the box's loop; he clicks "No" 150 ms after the tick began. The
// times are the world's beat's; the server answers again at the end.
struct noUnderTheTick
{
    // Empty when the run could be made; else what was missing.
    QString Problem;
    qint64 TickAt = -1, ClickAt = -1, EndedAt = -1;
};

inline noUnderTheTick answerNoUnderTheTick(boxesWorld& pWorld)
{
    noUnderTheTick run;
    TfrmMDI& window = pWorld.window();
    AdoConnection& connection = *pWorld.World.ana().services().pConnection;
    connection.cSetAnswerTimeout(10);
    if (!connection.cOpen(&run.Problem) || !window.FQueriesAttach())
        return run;
    // No wait window made yet.
    delete kfgWriterWaitWindow();
    if (!pWorld.World.ana().click(QStringLiteral("G1"))) {
        run.Problem = QStringLiteral("no group G1 in the explorer");
        return run;
    }
    everyStep script([&] {
        if (run.TickAt < 0) {
            if (!pWorld.questionReady())
                return false;
            pWorld.World.relay->stall(true);
            pWorld.tickSoon();
            run.TickAt = pWorld.World.beat.now();
            return false;
        }
        if (pWorld.TickStartedAt < 0 || pWorld.World.beat.now() - pWorld.TickStartedAt < 150 || !pWorld.questionReady())
            return false;
        run.ClickAt = pWorld.World.beat.now();
        QTest::mouseClick(pWorld.Question.btnNo, Qt::LeftButton);
        return true;
    });
    const bool deletion = clickDeleteModel(window, QStringLiteral("M2"));
    run.EndedAt = pWorld.World.beat.now();
    pWorld.World.relay->stall(false);
    if (!deletion)
        run.Problem = QStringLiteral("no deletion of M2 in the explorer");
    else if (run.ClickAt < 0)
        run.Problem = QStringLiteral("the box took no click");
    return run;
}

}  // namespace boxestest
