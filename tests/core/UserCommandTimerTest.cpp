// Whose work a timer's tick is: a timer that a dialog starts for the steps of the user's command
// (kApplication::cStartInThisWork) ticks as that command, unbounded, where a lost session comes
// back; started inside the program's own work (another timer's tick, as the start-up is) its ticks
// stay the program's own, and so does the tick of any other timer.
#include "core/kApplication.h"
#include "platform/AdoConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

enum class startedBy { TheUser, ATimersTick };

// The tick of a timer started as the case says: whether its work was the program's own.
std::optional<bool> programsOwnTick(startedBy pStart, bool pInThisWork)
{
    std::optional<bool> own;
    QTimer step;
    step.setSingleShot(true);
    step.setInterval(1);
    QObject::connect(&step, &QTimer::timeout, &step, [&own] { own = AdoConnection::cProgramsOwnWork(); });
    const auto start = [&] {
        if (pInThisWork)
            kApplication::cStartInThisWork(&step);
        else
            step.start();
    };
    QTimer tick;
    tick.setSingleShot(true);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &tick, start);
    // The user's event: work delivered from the loop, no timer's.
    if (pStart == startedBy::TheUser)
        QMetaObject::invokeMethod(&step, start, Qt::QueuedConnection);
    else
        tick.start();
    const QDeadlineTimer deadline(5000);
    while (!own && !deadline.hasExpired())
        QTest::qWait(5);
    return own;
}

}  // namespace

TEST(UserCommandTimer, ATimerTicksAsTheWorkThatStartedItForItsStepsOnly)
{
    const struct
    {
        const char* Name;
        startedBy Start;
        bool InThisWork;
        bool ProgramsOwn;
    } cases[] = {
        {"a dialog's step of the user's command", startedBy::TheUser, true, false},
        {"that step started by the program's own tick", startedBy::ATimersTick, true, true},
        {"another timer the user started", startedBy::TheUser, false, true},
        {"another timer a tick started", startedBy::ATimersTick, false, true},
    };
    ASSERT_NE(dynamic_cast<kApplication*>(QCoreApplication::instance()), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<bool> own = programsOwnTick(c.Start, c.InThisWork);
        ASSERT_TRUE(own.has_value()) << "the timer never ticked";
        EXPECT_EQ(*own, c.ProgramsOwn);
    }
    // Outside every tick the interface thread runs no work of the program's own.
    EXPECT_FALSE(AdoConnection::cProgramsOwnWork());
}
