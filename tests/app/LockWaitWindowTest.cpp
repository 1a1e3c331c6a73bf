// A user opens a model, or saves his, while another user's command holds the model's row (or one
// of its occurrences' rows) in an open transaction, on the MariaDB test server: the command waits
// in the wait window ("Operación en espera"), which paints, counts seconds, says when the server
// does not answer, and gives the wait up on Cancelar at once; the command then fails as after the
// server's lock-wait time-out (the model opens read-only, the save writes nothing), with the boxes
// it gives for that; when the other commits, or the server answers again after a stall, it goes on
// as with no wait. Before, the statement waited on the interface thread for the server's lock-wait
// time-out (fifty seconds, each attempt) with no window.
#include "LockWaitWorld.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

using namespace lockwaittest;

struct LockWaitCase
{
    const char* Name;
    lockWaitCommand Command;
    lockWaitHeld Held;
    bool GivenUp;  // false: the other commits while the user waits
};

}  // namespace

// The other holds the row for good and the user clicks Cancelar after more than two seconds, or the
// other commits after two and a half: the window shows the unsaid work and the seconds waited,
// paints meanwhile (a beat of the test's thread is answered), and the click ends the command at once
// with the box of a lock that could not be had (an opening), or of a save given up, nothing written;
// a commit lets the command go on and do its work. How promptly is bench_wait_window's to measure.
TEST(LockWaitWindow, ACommandWaitingForAnotherUsersRowWaitsInTheWindowAndMayBeGivenUp)
{
    const LockWaitCase cases[] = {
        {"open, given up", lockWaitCommand::Open, lockWaitHeld::ModelRow, true},
        {"open, the other commits", lockWaitCommand::Open, lockWaitHeld::ModelRow, false},
        {"save at the model's row, given up", lockWaitCommand::Save, lockWaitHeld::ModelRow, true},
        {"save at the model's row, the other commits", lockWaitCommand::Save, lockWaitHeld::ModelRow, false},
        {"save at an occurrence's row, given up", lockWaitCommand::Save, lockWaitHeld::OccurrenceRow, true},
        {"save at an occurrence's row, the other commits", lockWaitCommand::Save, lockWaitHeld::OccurrenceRow, false},
    };
    for (const LockWaitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(false);
        if (c.Command == lockWaitCommand::Save)
            lockWaitChangeModel(world);
        const QString lockBefore = world.lockRow();
        const QString taskBefore = world.taskX();
        world.hold(lockWaitHoldSql(c.Held));
        world.Boxes.clear();

        const lockWaitSeen seen =
            lockWaitDecided(world, c.Command, c.GivenUp, QStringLiteral("lock_wait_%1.png").arg(int(c.Command)));

        ASSERT_GE(seen.DecidedAt, 0) << "the wait window never showed for 2.5 s";
        vimotest::commandReturnedToTheLoop();
        EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the command";
        EXPECT_TRUE(seen.Text.startsWith(kLockWaitWork)) << seen.Text.toStdString();
        // The window showed after 300 ms of the wait, and counts its seconds.
        const qint64 shownFor = seen.DecidedAt - seen.ShownAt;
        EXPECT_TRUE(vimotest::countsSeconds(seen.Text, shownFor + 300, shownFor + 300));
        EXPECT_TRUE(seen.BarShown);
        EXPECT_TRUE(seen.Whole) << "the text is cut";
        EXPECT_TRUE(seen.Silent.isEmpty()) << "the server answers";
        EXPECT_GE(seen.Pause, 0);
        EXPECT_LT(seen.Pause, vimotest::kAnswersWithinMs) << "the interface thread stood still for " << seen.Pause << " ms";
        TfrmModel* model = world.ana().model();
        ASSERT_NE(model, nullptr) << "no model window";
        if (c.GivenUp) {
            EXPECT_LT(seen.EndedAt - seen.ClickAt, vimotest::kAnswersWithinMs)
                << "the command ended " << seen.EndedAt - seen.ClickAt << " ms after the click";
            ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_LT(world.BoxAt - seen.ClickAt, vimotest::kAnswersWithinMs);
            if (c.Command == lockWaitCommand::Open) {
                EXPECT_EQ(world.Boxes.front().toStdString(), kLockWaitReadOnly.toStdString());
                EXPECT_FALSE(model->LockHeld);
                EXPECT_FALSE(world.ana().Window->ModelEditable);
            } else {
                // Given up, whether at the model's row (the lock's refresh) or an occurrence's.
                EXPECT_TRUE(world.Boxes.front().startsWith(QStringLiteral(" MODELO NO GRABADO ")))
                    << world.Boxes.front().toStdString();
                EXPECT_TRUE(world.Boxes.front().contains(kLockWaitNotSaved)) << world.Boxes.front().toStdString();
                EXPECT_TRUE(model->Changed) << "the change stays in the window";
                EXPECT_TRUE(model->LockHeld);
            }
            world.other.RollbackTrans();
            EXPECT_EQ(world.lockRow(), lockBefore);
            EXPECT_EQ(world.taskX(), taskBefore) << "the save wrote";
        } else {
            EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(model->LockHeld);
            EXPECT_EQ(world.lockRow(), QStringLiteral("1|ana|pc-ana"));
            if (c.Command == lockWaitCommand::Save) {
                EXPECT_FALSE(model->Changed);
                EXPECT_NE(world.taskX(), taskBefore) << "the save did not write";
            } else {
                EXPECT_TRUE(world.ana().Window->ModelEditable);
            }
        }
    }
}

namespace {

struct LockWaitStallCase
{
    const char* Name;
    lockWaitCommand Command;
    int StallSeconds;  // 0: a stall without end, given up once the window says so
};

class LockWaitStall : public ::testing::TestWithParam<LockWaitStallCase>
{
};

}  // namespace

// The server stops answering the user while his command waits for the other's row. A stall of
// twelve seconds, during which the other commits: the window paints throughout, says after
// WaitPingTimeout that the server does not answer, counts the seconds, and once the network answers
// again the command goes on and does its work. A stall without end: Cancelar ends the command at
// once, and nothing is written.
TEST_P(LockWaitStall, TheWaitWindowAnswersThroughAStallAndTheCommandGoesOnOrIsGivenUp)
{
    const LockWaitStallCase c = GetParam();
    lockWaitWorld world(true);
    if (c.Command == lockWaitCommand::Save)
        lockWaitChangeModel(world);
    const QString lockBefore = world.lockRow();
    const QString taskBefore = world.taskX();
    world.hold(lockWaitHoldSql(lockWaitHeld::ModelRow));
    world.Boxes.clear();

    const lockWaitSeen seen = lockWaitThroughStall(
        world, c.Command, c.StallSeconds, QStringLiteral("lock_wait_stall_%1_%2.png").arg(int(c.Command)).arg(c.StallSeconds));

    ASSERT_GE(seen.StallAt, 0) << "the wait ended before the stall began";
    vimotest::commandReturnedToTheLoop();
    EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the command";
    EXPECT_FALSE(seen.SilentBefore);
    ASSERT_GE(seen.SilentAt, 0) << "the window never said that the server does not answer";
    EXPECT_TRUE(seen.WholeWhenSilent) << "the text is cut";
    EXPECT_EQ(seen.SilentText.toStdString(), kLockWaitSilent.toStdString());
    // WaitPingTimeout, and the second the window counts in.
    EXPECT_LE(seen.SilentAt, 3000 + vimotest::kAnswersWithinMs) << "said only " << seen.SilentAt << " ms into the silence";
    EXPECT_GE(seen.Pause, 0);
    EXPECT_LT(seen.Pause, vimotest::kAnswersWithinMs) << "the interface thread stood still for " << seen.Pause << " ms";
    TfrmModel* model = world.ana().model();
    if (c.StallSeconds > 0) {
        ASSERT_GE(seen.StallEnd, 0) << "the wait ended before the stall did";
        // The window showed after 300 ms of the wait; the stall began a second later.
        const qint64 shownFor = seen.StallEnd - seen.ShownAt;
        EXPECT_TRUE(vimotest::countsSeconds(seen.Text, shownFor + 300, shownFor + 300));
        // The command went on as with no stall.
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->LockHeld);
        EXPECT_EQ(world.lockRow(), QStringLiteral("1|ana|pc-ana"));
        if (c.Command == lockWaitCommand::Save) {
            EXPECT_FALSE(model->Changed);
            EXPECT_NE(world.taskX(), taskBefore) << "the save did not write";
        }
        return;
    }
    ASSERT_GE(seen.ClickAt, 0);
    EXPECT_LT(seen.EndedAt - seen.ClickAt, vimotest::kAnswersWithinMs)
        << "the command ended " << seen.EndedAt - seen.ClickAt << " ms after the click";
    if (c.Command == lockWaitCommand::Save) {
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.front().startsWith(QStringLiteral(" MODELO NO GRABADO "))) << world.Boxes.front().toStdString();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->Changed) << "the change stays in the window";
    } else {
        EXPECT_EQ(model, nullptr) << "a model opened from a server that does not answer";
        // Told once that the opening was given up: not again by the explorer's refresh after it,
        // which cannot read the project either.
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(world.Boxes.front(),
                  QStringLiteral(" OPERACIÓN CANCELADA \r\n \r\n La operación se canceló \r\n \r\n mientras esperaba al repositorio "));
    }
    // Nothing was written: read past the relay, before the other's command ends.
    EXPECT_EQ(world.lockRow(), lockBefore);
    EXPECT_EQ(world.taskX(), taskBefore);
}

INSTANTIATE_TEST_SUITE_P(Network, LockWaitStall,
                         ::testing::Values(LockWaitStallCase{"open12", lockWaitCommand::Open, 12},
                                           LockWaitStallCase{"save12", lockWaitCommand::Save, 12},
                                           LockWaitStallCase{"openWithoutEnd", lockWaitCommand::Open, 0},
                                           LockWaitStallCase{"saveWithoutEnd", lockWaitCommand::Save, 0}),
                         [](const ::testing::TestParamInfo<LockWaitStallCase>& pInfo) {
                             return std::string(pInfo.param.Name);
                         });

namespace {

enum class lockWaitClose { SaveInAStall, OpenInAStall, OpenAnswering };

// In a process of its own: the user closes the program (and says yes to the question) while his
// save or his opening of the model waits for the other's row, the server silent for good or
// answering; a box of the program takes events as a modal box does. Its report: whether the main
// window closed and how long after the close it ended, the model's lock and task as the server
// holds them before and after, and the boxes.
QString lockWaitClosed(lockWaitClose pHow)
{
    auto world = std::make_unique<lockWaitWorld>(true);
    modelopentest::QueuedAnswers answers;
    answers.Default = true;
    TfrmMDI& window = *world->ana().Window;
    window.StartupDone = true;
    window.ConfirmOnClose = true;
    const lockWaitCommand command = pHow == lockWaitClose::SaveInAStall ? lockWaitCommand::Save : lockWaitCommand::Open;
    if (command == lockWaitCommand::Save)
        lockWaitChangeModel(*world);
    const QString before = world->lockRow() + u' ' + world->taskX();
    world->hold(lockWaitHoldSql(lockWaitHeld::ModelRow));
    kfgSetPlainMessageHandler([&](const QString& pText) {
        world->Boxes << pText;
        QTest::qWait(300);
    });
    QElapsedTimer clock;
    clock.start();
    qint64 closeAt = -1, endAt = -1, shownAt = -1;
    QObject::connect(&window, &QObject::destroyed, [&] { endAt = clock.elapsed(); });
    bool stalled = false;
    lockWaitRun(
        *world, command,
        [&](TfrmWriterWait& pWait, qint64 pShown) {
            if (pHow == lockWaitClose::OpenAnswering) {
                if (pShown < 1000)
                    return false;
            } else {
                if (!stalled && pShown >= 500) {
                    world->relay->stall(true);
                    stalled = true;
                }
                if (!pWait.lblServer->isVisible())
                    return false;
            }
            closeAt = clock.elapsed();
            // A changed model is not dropped untold: once the save given up has said so, the
            // close waits for the silent server and offers to close without saving, which the
            // user takes; the end is counted from there.
            if (command == lockWaitCommand::Save)
                vimotest::onWaitWindow([&](TfrmWriterWait& pLeave) {
                    if (!pLeave.btnLeave->isVisible())
                        return false;
                    closeAt = clock.elapsed();
                    QTest::mouseClick(pLeave.btnLeave, Qt::LeftButton);
                    return true;
                });
            window.close();
            return true;
        },
        &shownAt);
    QDeadlineTimer closing(40000);
    while (window.isVisible() && !closing.hasExpired())
        QTest::qWait(10);
    const bool closed = !window.isVisible();
    const QString after = world->lockRow() + u' ' + world->taskX();
    const QString boxes = world->Boxes.join(QStringLiteral(" | "));
    // The scratch database is the parent's to drop: its drop is no part of the program's end.
    const QString scratch = world->Env.DatabaseName;
    world->Env.DatabaseName.clear();
    world.reset();
    return QStringLiteral("closed %1 ended %2 before %3 after %4 scratch %5 boxes %6")
        .arg(closed ? 1 : 0)
        .arg(endAt >= 0 && closeAt >= 0 ? endAt - closeAt : -1)
        .arg(QString(before).replace(u' ', u'/'), QString(after).replace(u' ', u'/'), scratch, boxes);
}

struct LockWaitCloseCase
{
    const char* Name;
    lockWaitClose How;
};

}  // namespace

// The child's side of the close test: a process of its own (this executable, this one test), the
// case from the parent, its report to the file the parent names.
TEST(LockWaitWindow, DISABLED_ClosedDuringAWaitChild)
{
    vimotest::reportFromCloseChild(QStringLiteral("VIMO_LOCK_WAIT_CLOSE_REPORT"), [] {
        return lockWaitClosed(lockWaitClose(qEnvironmentVariableIntValue("VIMO_LOCK_WAIT_CLOSE_CASE")));
    });
}

// A program asked to close while the user's save or opening waits for the other's row ends within
// five seconds, whether the server is silent for good or answers, and writes nothing it did not
// tell: the save that did not write says so, and the close of its changed model then waits for the
// server, ending within five seconds of the user's choice to close without saving; the opening
// given up leaves the lock as it was. An
// opening given up on a server that answers opens the model read-only, and its box takes events:
// the close waits for the opening to end. Before, the statement waited for the server's lock-wait
// time-out on the interface thread, and nothing took the close meanwhile.
TEST(LockWaitWindow, AProgramClosedDuringAWaitEndsWithinFiveSecondsWritingNothingUntold)
{
    for (const LockWaitCloseCase& c : {LockWaitCloseCase{"save, server silent", lockWaitClose::SaveInAStall},
                                       LockWaitCloseCase{"opening, server silent", lockWaitClose::OpenInAStall},
                                       LockWaitCloseCase{"opening, server answers", lockWaitClose::OpenAnswering}}) {
        SCOPED_TRACE(c.Name);
        const vimotest::CloseChildRun run =
            vimotest::runCloseChild(QStringLiteral("LockWaitWindow.DISABLED_ClosedDuringAWaitChild"),
                                    QStringLiteral("VIMO_LOCK_WAIT_CLOSE_REPORT"), QStringLiteral("VIMO_LOCK_WAIT_CLOSE_CASE"),
                                    int(c.How));
        const QString& text = run.Report;
        static const QRegularExpression pattern(
            QStringLiteral("^closed (\\d) ended (-?\\d+) before (\\S+) after (\\S+) scratch (\\S*) boxes (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(text);
        if (match.hasMatch() && !match.captured(5).isEmpty())
            vimotest::dropMariaDbDatabase(match.captured(5));
        ASSERT_TRUE(run.EndedWell) << "the child did not end well: " << text.toStdString() << "\n" << run.Output.toStdString();
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        EXPECT_EQ(match.captured(1), QStringLiteral("1")) << "the main window did not close";
        const int ended = match.captured(2).toInt();
        EXPECT_GE(ended, 0);
        EXPECT_LT(ended, 5000) << "the program ended " << ended << " ms after the close";
        EXPECT_EQ(match.captured(4), match.captured(3)) << "the command wrote";
        const QString boxes = match.captured(6);
        switch (c.How) {
        case lockWaitClose::SaveInAStall:
            EXPECT_TRUE(boxes.startsWith(QStringLiteral(" MODELO NO GRABADO "))) << boxes.toStdString();
            EXPECT_FALSE(boxes.contains(QStringLiteral(" | "))) << boxes.toStdString();
            break;
        case lockWaitClose::OpenInAStall:
            // No model opens from a server that does not answer, and the explorer cannot read it.
            for (const QString& box : boxes.split(QStringLiteral(" | ")))
                EXPECT_TRUE(box.startsWith(kLockWaitUnread)) << box.toStdString();
            break;
        case lockWaitClose::OpenAnswering:
            EXPECT_EQ(boxes.toStdString(), kLockWaitReadOnly.toStdString());
            break;
        }
    }
}
