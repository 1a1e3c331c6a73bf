// A user opens a model, or saves his, while another user's command holds the model's row (or one
// of its occurrences' rows) in an open transaction, on the MariaDB test server: the command waits
// in the wait window ("Operación en espera"), which paints, counts seconds, says when the server
// does not answer, and gives the wait up on Cancelar at once; the command then fails as after the
// server's lock-wait time-out (the model opens read-only, the save writes nothing), with the boxes
// it gives for that; when the other commits, or the server answers again after a stall, it goes on
// as with no wait. Before, the statement waited on the interface thread for the server's lock-wait
// time-out (fifty seconds, each attempt) with no window.
#include "ModelOpenWorld.h"

#include "core/FormWriterWait.h"
#include "support/TcpStallProxy.h"
#include "support/WaitWindowSupport.h"
#include "util/kfgSettings.h"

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

using modelopentest::Backend;
using modelopentest::Client;

const QString kLockWaitWork = QStringLiteral(
    "Otro usuario del repositorio está haciendo una operación que escribe los mismos datos.");
const QString kLockWaitSilent = QStringLiteral("El servidor de la base de datos no responde; la espera continúa.");
// The boxes of a model that could not be locked and of a save that could not renew the lock or
// write its rows, as after the server's lock-wait time-out.
const QString kLockWaitReadOnly = QStringLiteral(
    " MODELO SÓLO LECTURA \r\n \r\n Sistema no puede \r\n \r\n bloquear el modelo para edición \r\n \r\n Se abre sólo para "
    "lectura ");
const QString kLockWaitNotRenewed = QStringLiteral("El bloqueo del modelo no pudo renovarse; inténtelo de nuevo");
const QString kLockWaitNotWritten =
    QStringLiteral("El repositorio no aceptó la grabación; nada fue grabado. Inténtelo de nuevo");
// The explorer's box of a project it could not read (the session given up on a silent server).
const QString kLockWaitUnread = QStringLiteral("PROCESS EXPLORER\r\n\r\nNo se pudo leer el proyecto Project.");

// The repository of two models (ModelOpenWorld), the user ana in her main window, whose program
// reaches the server directly or through a relay the test makes misbehave, and the other user's
// session, which reaches it directly and holds rows in a transaction of its own.
struct lockWaitWorld
{
    explicit lockWaitWorld(bool pThroughRelay)
    {
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        if (!problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
        AdoConnection& connection = *ana().services().pConnection;
        other.cCopySettings(connection);
        QString error;
        if (!other.cOpen(&error))
            throw std::runtime_error(error.toStdString());
        if (pThroughRelay) {
            relay = std::make_unique<vimotest::TcpStallProxy>(connection.Server(), connection.Port());
            if (!relay->problem().isEmpty())
                throw std::runtime_error(relay->problem().toStdString());
            connection.cSetServer(relay->host());
            connection.cSetPort(relay->port());
            if (!connection.cOpen(&error) || !ana().Window->FQueriesAttach())
                throw std::runtime_error(error.toStdString());
        }
        // The silent server is told after two seconds.
        kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout"), QStringLiteral("2"));
        kfgSetPlainMessageHandler([this](const QString& pText) {
            Boxes << pText;
            BoxAt = beat.now();
        });
        // The project's row first: its models come into the tree.
        if (!ana().click(QStringLiteral("D1")) || !ana().node(QStringLiteral("M1")))
            throw std::runtime_error("no model in the explorer");
    }
    ~lockWaitWorld()
    {
        if (relay) {
            relay->stall(false);
        }
        if (other.InTransaction())
            other.RollbackTrans();
    }
    Client& ana() { return Env.first(); }
    // The other user's command holds the rows the statement reads for an update, until it ends.
    void hold(const QString& pSql)
    {
        other.BeginTrans();
        QSqlQuery query(other.database());
        if (!query.exec(pSql))
            throw std::runtime_error(query.lastError().text().toStdString());
    }
    // A value read on the other user's session (past the relay).
    QString read(const QString& pSql)
    {
        QSqlQuery query(other.database());
        return query.exec(pSql) && query.next() ? query.value(0).toString() : QStringLiteral("none");
    }
    QString lockRow()
    {
        return read(QStringLiteral("SELECT CONCAT(FlagOpen, '|', COALESCE(LastChangeUser, ''), '|', "
                                   "COALESCE(LastChangeMachine, '')) FROM dbModel WHERE ModelID = 'M1'"));
    }
    QString taskX() { return read(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID = 'STASK1'")); }
    // The user's save, as he asks for it: the ribbon's button.
    void clickSave()
    {
        QToolButton* save = vimotest::ribbonButton(*ana().Window, "actModelSave");
        if (!save || !save->isEnabled())
            throw std::runtime_error("no save button");
        QTest::mouseClick(save, Qt::LeftButton);
    }

    modelopentest::World Env{Backend::MariaDB};
    AdoConnection other;
    std::unique_ptr<vimotest::TcpStallProxy> relay;
    vimotest::InterfaceHeartbeat beat;
    QStringList Boxes;
    qint64 BoxAt = -1;
};

// What the user does: opens the model from the explorer, or saves the model he has changed.
enum class lockWaitCommand { Open, Save };
// What the other user's command holds.
enum class lockWaitHeld { ModelRow, OccurrenceRow };

QString lockWaitHoldSql(lockWaitHeld pHeld)
{
    return pHeld == lockWaitHeld::ModelRow
               ? QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelID = 'M1' FOR UPDATE")
               : QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectOccID = 'STASK1' FOR UPDATE");
}

// Opens M1 for editing and moves its first task right with the arrow key: a change to save.
void lockWaitChangeModel(lockWaitWorld& pWorld)
{
    if (!pWorld.ana().click(QStringLiteral("M1")) || !pWorld.ana().model() || !pWorld.ana().model()->LockHeld)
        throw std::runtime_error("the model did not open for editing");
    if (!pWorld.ana().nudge(QStringLiteral("STASK1")))
        throw std::runtime_error("the task did not move");
}

// Runs the user's command to its end while pWhile watches the wait window from the event loop (the
// command's wait takes the events): pWhile(window, ms since it first showed) returns true once it
// has done what it came for.
void lockWaitRun(lockWaitWorld& pWorld, lockWaitCommand pCommand,
                 const std::function<bool(TfrmWriterWait&, qint64)>& pWhile, qint64* pShownAt)
{
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        TfrmWriterWait* window = kfgWriterWaitWindow();
        if (!window || !window->isVisible())
            return;
        if (*pShownAt < 0)
            *pShownAt = pWorld.beat.now();
        if (pWhile(*window, pWorld.beat.now() - *pShownAt))
            poll.stop();
    });
    poll.start();
    if (pCommand == lockWaitCommand::Open)
        pWorld.ana().click(QStringLiteral("M1"));
    else
        pWorld.clickSave();
    poll.stop();
}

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
// paints meanwhile (a beat of the test's thread waits no more than 200 ms), and the click ends the
// command within 200 ms with the box of a lock that could not be had, nothing written; a commit
// lets the command go on and do its work.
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

        qint64 shownAt = -1, clickAt = -1, decidedAt = -1;
        QString text, silent;
        bool barShown = false, whole = false;
        lockWaitRun(
            world, c.Command,
            [&](TfrmWriterWait& pWindow, qint64 pShown) {
                if (pShown < 2500)
                    return false;
                decidedAt = world.beat.now();
                text = pWindow.lblWork->text();
                barShown = pWindow.barWait->isVisible() && pWindow.btnCancel->isVisible();
                // The work takes two lines at the window's width: none of them is cut.
                whole = pWindow.lblWork->height() >= pWindow.lblWork->heightForWidth(pWindow.lblWork->width());
                silent = pWindow.lblServer->isVisible() ? pWindow.lblServer->text() : QString();
                pWindow.grab().save(QDir::current().filePath(QStringLiteral("lock_wait_%1.png").arg(int(c.Command))));
                if (c.GivenUp) {
                    clickAt = world.beat.now();
                    QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                } else {
                    world.other.CommitTrans();
                }
                return true;
            },
            &shownAt);
        const qint64 endedAt = world.beat.now();

        ASSERT_GE(decidedAt, 0) << "the wait window never showed for 2.5 s";
        EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the wait";
        EXPECT_TRUE(text.startsWith(kLockWaitWork)) << text.toStdString();
        // The window showed after 300 ms of the wait; 2.5 s later it counts two seconds, or three.
        const int counted = vimotest::waitWindowCounted(text);
        EXPECT_GE(counted, 2) << text.toStdString();
        EXPECT_LE(counted, 3) << text.toStdString();
        EXPECT_TRUE(barShown);
        EXPECT_TRUE(whole) << "the text is cut";
        EXPECT_TRUE(silent.isEmpty()) << "the server answers";
        const qint64 pause = world.beat.longestBetween(shownAt, decidedAt);
        EXPECT_GE(pause, 0);
        EXPECT_LT(pause, 200) << "the interface thread stood still for " << pause << " ms";
        TfrmModel* model = world.ana().model();
        ASSERT_NE(model, nullptr) << "no model window";
        if (c.GivenUp) {
            EXPECT_LT(endedAt - clickAt, 200) << "the command ended " << endedAt - clickAt << " ms after the click";
            ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_LT(world.BoxAt - clickAt, 200);
            if (c.Command == lockWaitCommand::Open) {
                EXPECT_EQ(world.Boxes.front().toStdString(), kLockWaitReadOnly.toStdString());
                EXPECT_FALSE(model->LockHeld);
                EXPECT_FALSE(world.ana().Window->ModelEditable);
            } else {
                const QString reason = c.Held == lockWaitHeld::ModelRow ? kLockWaitNotRenewed : kLockWaitNotWritten;
                EXPECT_TRUE(world.Boxes.front().startsWith(QStringLiteral(" MODELO NO GRABADO ")))
                    << world.Boxes.front().toStdString();
                EXPECT_TRUE(world.Boxes.front().contains(reason)) << world.Boxes.front().toStdString();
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

    qint64 shownAt = -1, stallAt = -1, stallEnd = -1, silentAt = -1, clickAt = -1;
    bool silentBefore = false;
    QString textAtEnd;
    lockWaitRun(
        world, c.Command,
        [&](TfrmWriterWait& pWindow, qint64 pShown) {
            const qint64 now = world.beat.now();
            if (stallAt < 0) {
                if (pShown < 1000)
                    return false;
                silentBefore = pWindow.lblServer->isVisible();
                world.relay->stall(true);
                stallAt = now;
            }
            if (silentAt < 0 && pWindow.lblServer->isVisible()) {
                silentAt = now - stallAt;
                EXPECT_GE(pWindow.lblWork->height(), pWindow.lblWork->heightForWidth(pWindow.lblWork->width()))
                    << "the text is cut";
                EXPECT_EQ(pWindow.lblServer->text().toStdString(), kLockWaitSilent.toStdString());
                pWindow.grab().save(
                    QDir::current().filePath(QStringLiteral("lock_wait_stall_%1_%2.png").arg(int(c.Command)).arg(c.StallSeconds)));
            }
            if (c.StallSeconds == 0) {
                if (silentAt < 0 || now - stallAt < silentAt + 1000)
                    return false;
                textAtEnd = pWindow.lblWork->text();
                clickAt = now;
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                return true;
            }
            // The other's command ends while the server is silent to this user.
            if (world.other.InTransaction() && now - stallAt >= c.StallSeconds * 1000 - 1000)
                world.other.CommitTrans();
            if (now - stallAt < c.StallSeconds * 1000)
                return false;
            textAtEnd = pWindow.lblWork->text();
            world.relay->stall(false);
            stallEnd = now;
            return true;
        },
        &shownAt);
    const qint64 endedAt = world.beat.now();

    ASSERT_GE(stallAt, 0) << "the wait ended before the stall began";
    EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the wait";
    EXPECT_FALSE(silentBefore);
    EXPECT_GE(silentAt, 0) << "the window never said that the server does not answer";
    // WaitPingTimeout, and the second the window counts in.
    EXPECT_LE(silentAt, 3500) << "said only " << silentAt << " ms into the silence";
    const qint64 pause = world.beat.longestBetween(stallAt, (c.StallSeconds > 0 ? stallEnd : clickAt) - 300);
    EXPECT_GE(pause, 0);
    EXPECT_LT(pause, 200) << "the interface thread stood still for " << pause << " ms";
    TfrmModel* model = world.ana().model();
    if (c.StallSeconds > 0) {
        ASSERT_GE(stallEnd, 0) << "the wait ended before the stall did";
        const int counted = vimotest::waitWindowCounted(textAtEnd);
        EXPECT_GE(counted, c.StallSeconds + 1) << textAtEnd.toStdString();
        EXPECT_LE(counted, c.StallSeconds + 4) << textAtEnd.toStdString();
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
    ASSERT_GE(clickAt, 0);
    EXPECT_LT(endedAt - clickAt, 200) << "the command ended " << endedAt - clickAt << " ms after the click";
    if (c.Command == lockWaitCommand::Save) {
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.front().startsWith(QStringLiteral(" MODELO NO GRABADO "))) << world.Boxes.front().toStdString();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->Changed) << "the change stays in the window";
    } else {
        EXPECT_EQ(model, nullptr) << "a model opened from a server that does not answer";
        // The explorer's refresh after the failed opening cannot read the project either.
        ASSERT_FALSE(world.Boxes.isEmpty());
        for (const QString& box : world.Boxes)
            EXPECT_TRUE(box.startsWith(kLockWaitUnread)) << box.toStdString();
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
            window.close();
            return true;
        },
        &shownAt);
    QDeadlineTimer closing(20000);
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
// tell: the save that did not write says so, the opening given up leaves the lock as it was. An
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
