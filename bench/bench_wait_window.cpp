// How promptly a user's window answers while his command waits for another user's work on the
// MariaDB server that scripts/mariadb-test-server starts: his opening or save of a model waiting for
// a row the other holds, and his new project waiting for the other's restore, while the network
// answers, goes silent for seconds or for good; his save on a server whose every chunk comes 200 ms
// late, waited through or given up at 50 ms, 90 ms and 2.5 s (the next save then told done), and
// the first save after the network dropped the session (the session comes back in its wait). For each wait: the longest a beat sent to the
// interface thread every 10 ms (as a click or a repaint reaches it) waited for it, and how long
// after the click on Cancelar the command had ended; for the slow saves, the wait windows each
// showed (one a command). The goal is 200 ms for both; the program fails
// above it, and fails as well when its world cannot be made (no server). Run it from a Release
// tree on a quiet machine, for example
//   eval "$(scripts/mariadb-test-server start /tmp/vimo-server)"; build/release/bench/bench_wait_window --rounds 3
// The program is a test program (the tests' own entry makes its user, settings and scratch
// folders) whose one test reads its options from the command line; the waits are the tests' own
// (tests/app/LockWaitWorld.h, WriterWaitWorld.h).
#include "BenchOptions.h"
#include "app/LockWaitWorld.h"
#include "app/WriterWaitWorld.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kGoalMs = 200;

struct waitFigure
{
    qint64 Pause = -1;
    // From the click on Cancelar to the command's end; -1 where nobody clicks.
    qint64 Click = -1;
};

struct waitScenario
{
    const char* Name;
    std::function<waitFigure()> Run;
};

waitFigure lockWaitGivenUp(lockwaittest::lockWaitCommand pCommand, lockwaittest::lockWaitHeld pHeld)
{
    lockwaittest::lockWaitWorld world(false);
    if (pCommand == lockwaittest::lockWaitCommand::Save)
        lockwaittest::lockWaitChangeModel(world);
    world.hold(lockwaittest::lockWaitHoldSql(pHeld));
    const lockwaittest::lockWaitSeen seen = lockwaittest::lockWaitDecided(world, pCommand, true);
    world.other.RollbackTrans();
    if (seen.ClickAt < 0)
        throw std::runtime_error("the wait window never showed");
    return {seen.Pause, seen.EndedAt - seen.ClickAt};
}

waitFigure lockWaitStalled(lockwaittest::lockWaitCommand pCommand, int pSeconds)
{
    lockwaittest::lockWaitWorld world(true);
    if (pCommand == lockwaittest::lockWaitCommand::Save)
        lockwaittest::lockWaitChangeModel(world);
    world.hold(lockwaittest::lockWaitHoldSql(lockwaittest::lockWaitHeld::ModelRow));
    const lockwaittest::lockWaitSeen seen = lockwaittest::lockWaitThroughStall(world, pCommand, pSeconds);
    if (seen.StallAt < 0 || (pSeconds == 0 && seen.ClickAt < 0) || (pSeconds > 0 && seen.StallEnd < 0))
        throw std::runtime_error("the wait ended before the stall did");
    return {seen.Pause, seen.ClickAt >= 0 ? seen.EndedAt - seen.ClickAt : -1};
}

waitFigure writerWaitStalled(int pSeconds)
{
    writerwaittest::writerWaitStallWorld world;
    const writerwaittest::writerWaitSeen seen =
        writerwaittest::writerWaitThroughStall(world, writerwaittest::writerWaitNetwork::Stalled, pSeconds);
    if (seen.FaultEnd < 0)
        throw std::runtime_error("the wait ended before the stall did");
    return {seen.Pause, -1};
}

waitFigure writerWaitWithoutEnd()
{
    writerwaittest::writerWaitStallWorld world;
    writerwaittest::writerWaitQuestions questions;
    const writerwaittest::writerWaitSeen seen =
        writerwaittest::writerWaitLost(world, writerwaittest::writerWaitLoss::StallWithoutEnd);
    world.relay.stall(false);
    if (seen.ClickAt < 0 || world.BoxAt < 0)
        throw std::runtime_error("the wait was not given up");
    // The box of the given-up wait is where the command's end shows.
    return {seen.Pause, world.BoxAt - seen.ClickAt};
}


// A save on a server whose every chunk comes 200 ms late, each way: the windows it shows, and,
// given up pClickMs after the first showed (-1: waited through), how long after the click it ended
// and whether the next save on a server that answers at once is told done.
waitFigure slowSave(int pClickMs, int* pWindows)
{
    lockwaittest::lockWaitWorld world(true);
    lockwaittest::lockWaitChangeModel(world);
    vimotest::WaitShowings showings;
    world.Boxes.clear();
    world.relay->delay(200);
    qint64 shownAt = -1, clickAt = -1;
    lockwaittest::lockWaitRun(world, lockwaittest::lockWaitCommand::Save, lockwaittest::lockWaitCancelAt(world, pClickMs, clickAt),
                              &shownAt);
    const qint64 endedAt = world.beat.now();
    world.relay->delay(0);
    QCoreApplication::sendPostedEvents();
    if (shownAt < 0)
        throw std::runtime_error("the wait window never showed");
    // The save's own windows, before the next save.
    *pWindows = showings.Shown;
    TfrmModel* model = world.ana().model();
    if (!model)
        throw std::runtime_error("no model window");
    if (pClickMs < 0) {
        if (model->Changed || !world.Boxes.isEmpty())
            throw std::runtime_error("the save was not told done: " + world.Boxes.join(QStringLiteral(" | ")).toStdString());
        return {world.beat.longestBetween(shownAt, endedAt - 300), -1};
    }
    if (clickAt < 0)
        throw std::runtime_error("the save ended before the click");
    const waitFigure figure{world.beat.longestBetween(shownAt, clickAt), (world.BoxAt >= 0 ? world.BoxAt : endedAt) - clickAt};
    if (!model->Changed)
        throw std::runtime_error("the save given up was told done");
    world.Boxes.clear();
    world.clickSave();
    if (model->Changed || !world.Boxes.isEmpty())
        throw std::runtime_error("the next save was not told done: " + world.Boxes.join(QStringLiteral(" | ")).toStdString());
    return figure;
}

// After the network dropped the session: the save that meets it, from its click to its end (Click),
// which must be told done, its session brought back in its wait.
waitFigure saveAfterADrop()
{
    lockwaittest::lockWaitWorld world(true);
    lockwaittest::lockWaitChangeModel(world);
    world.relay->cut();
    QCoreApplication::sendPostedEvents();
    world.Boxes.clear();
    const qint64 from = world.beat.now();
    world.clickSave();
    const qint64 took = world.beat.now() - from;
    TfrmModel* model = world.ana().model();
    if (!model || model->Changed || !world.Boxes.isEmpty())
        throw std::runtime_error("the save after the drop was not told done: " + world.Boxes.join(QStringLiteral(" | ")).toStdString());
    return {world.beat.longestBetween(from, from + took), took};
}

}  // namespace

namespace {

// The most windows one save showed, over every round.
int gMostWindows = 0;

waitFigure slowSaveCounted(int pClickMs)
{
    int windows = 0;
    const waitFigure figure = slowSave(pClickMs, &windows);
    std::printf("  (%d wait window%s)\n", windows, windows == 1 ? "" : "s");
    gMostWindows = std::max(gMostWindows, windows);
    return figure;
}

}  // namespace

TEST(WaitWindowPromptness, EveryWaitAnswersWithinItsGoal)
{
    using lockwaittest::lockWaitCommand;
    using lockwaittest::lockWaitHeld;
    const std::vector<waitScenario> scenarios = {
        {"open, another's model row, given up", [] { return lockWaitGivenUp(lockWaitCommand::Open, lockWaitHeld::ModelRow); }},
        {"save, another's model row, given up", [] { return lockWaitGivenUp(lockWaitCommand::Save, lockWaitHeld::ModelRow); }},
        {"save, another's occurrence row, given up",
         [] { return lockWaitGivenUp(lockWaitCommand::Save, lockWaitHeld::OccurrenceRow); }},
        {"open, server silent 12 s", [] { return lockWaitStalled(lockWaitCommand::Open, 12); }},
        {"save, server silent 12 s", [] { return lockWaitStalled(lockWaitCommand::Save, 12); }},
        {"open, server silent for good, given up", [] { return lockWaitStalled(lockWaitCommand::Open, 0); }},
        {"save, server silent for good, given up", [] { return lockWaitStalled(lockWaitCommand::Save, 0); }},
        {"new project beside a restore, server silent 4 s", [] { return writerWaitStalled(4); }},
        {"new project beside a restore, server silent 12 s", [] { return writerWaitStalled(12); }},
        {"new project beside a restore, server silent 25 s", [] { return writerWaitStalled(25); }},
        {"new project beside a restore, server silent for good, given up", [] { return writerWaitWithoutEnd(); }},
        {"save, every chunk 200 ms late", [] { return slowSaveCounted(-1); }},
        {"save, every chunk 200 ms late, Cancelar at 50 ms", [] { return slowSaveCounted(50); }},
        {"save, every chunk 200 ms late, Cancelar at 90 ms", [] { return slowSaveCounted(90); }},
        {"save, every chunk 200 ms late, Cancelar at 2.5 s", [] { return slowSaveCounted(2500); }},
        {"save after a network drop (click: the save's time)", [] { return saveAfterADrop(); }},
    };
    const int rounds = benchRoundsAsked();
    qint64 worstPause = -1, worstClick = -1;
    std::printf("%-66s %12s %12s\n", "wait", "pause (ms)", "click (ms)");
    for (const waitScenario& scenario : scenarios) {
        waitFigure worst;
        for (int round = 0; round < rounds; ++round) {
            waitFigure figure;
            // A scenario that fails says why and leaves the others to run.
            try {
                figure = scenario.Run();
            } catch (const std::exception& error) {
                ADD_FAILURE() << scenario.Name << ": " << error.what();
                std::printf("%-66s failed: %s\n", scenario.Name, error.what());
                continue;
            }
            if (figure.Pause < 0) {
                ADD_FAILURE() << scenario.Name << ": no beat was sent during the wait";
                continue;
            }
            worst.Pause = std::max(worst.Pause, figure.Pause);
            worst.Click = std::max(worst.Click, figure.Click);
        }
        std::printf("%-66s %12lld %12s\n", scenario.Name, static_cast<long long>(worst.Pause),
                    worst.Click >= 0 ? qPrintable(QString::number(worst.Click)) : "-");
        std::fflush(stdout);
        worstPause = std::max(worstPause, worst.Pause);
        worstClick = std::max(worstClick, worst.Click);
    }
    std::printf("\nslowest over %d round(s): pause %lld ms, click %lld ms (goal %lld ms)\n", rounds,
                static_cast<long long>(worstPause), static_cast<long long>(worstClick), static_cast<long long>(kGoalMs));
    EXPECT_LT(worstPause, kGoalMs) << "the interface thread stood still";
    EXPECT_LT(worstClick, kGoalMs) << "a command ended late after Cancelar";
    EXPECT_EQ(gMostWindows, 1) << "a save showed more than one wait window";
}
