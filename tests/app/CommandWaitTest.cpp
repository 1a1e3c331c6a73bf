// A team user's commands on a server that is slow, silent or gone, on the MariaDB test server through
// a relay that delays every chunk, stalls or drops: a command waits in one wait window however many
// statements it sends, "Cancelar" gives the whole command up and leaves the session alive for the
// next, a close never drops a changed model without the user's word, and a session the network
// dropped comes back at the user's next command. Before, every statement of a command showed and
// hid a window of its own (a click between two was lost, one on a slow server cut the session), a
// close on a server slower than two seconds dropped the changes untold, and a lost session stayed
// lost until the autosave's tick.
#include "LockWaitWorld.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "support/CanvasHand.h"
#include "support/MariaDbSessions.h"
#include "util/kfgControls.h"

#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace lockwaittest;


// The session the program's connection has on the server, read past the relay.
QString commandWaitSession(lockWaitWorld& pWorld)
{
    return vimotest::mariaDbSessionOf(*pWorld.ana().services().pConnection);
}

// The session's transaction isolation level, read on the program's own connection once what
// the program does after the command has run: the work a given-up command let go ends on the
// connection's thread, and the work that waited for it runs from the event loop.
QString commandWaitIsolation(lockWaitWorld& pWorld)
{
    AdoConnection& connection = *pWorld.ana().services().pConnection;
    (void)QTest::qWaitFor([&] { return !connection.cRunsAside(); }, 10000);
    QTest::qWait(200);
    AdoQuery query(&connection);
    if (!kfgQueryOpen(&query, QStringLiteral("SELECT @@SESSION.tx_isolation")) || query.Eof())
        return QStringLiteral("none");
    return query.Fields(0)->AsString();
}

}  // namespace

// A save on a server that answers every chunk 200 ms late sends statement after statement, each
// past the quiet time: one window shows for the whole save, the interface answers meanwhile, and
// the save is told done and written.
TEST(CommandWait, ASaveOnASlowServerWaitsInOneWindowForAllItsStatements)
{
    lockWaitWorld world(true);
    lockWaitChangeModel(world);
    const QString taskBefore = world.taskX();
    world.Boxes.clear();
    vimotest::WaitShowings showings;
    world.relay->delay(200);
    qint64 shownAt = -1;
    QString text;
    lockWaitRun(
        world, lockWaitCommand::Save,
        [&](TfrmWriterWait& pWindow, qint64) {
            text = pWindow.lblWork->text();
            return false;
        },
        &shownAt);
    const qint64 endedAt = world.beat.now();
    world.relay->delay(0);
    vimotest::commandReturnedToTheLoop();

    ASSERT_GE(shownAt, 0) << "no wait window showed";
    EXPECT_EQ(showings.Shown, 1) << "one window a command";
    EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the command";
    EXPECT_TRUE(text.startsWith(QStringLiteral("El servidor de la base de datos tarda en responder.")))
        << text.toStdString();
    const qint64 pause = world.beat.longestBetween(shownAt, endedAt - 300);
    EXPECT_LT(pause, vimotest::kAnswersWithinMs) << "the interface thread stood still for " << pause << " ms";
    EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
    ASSERT_NE(world.ana().model(), nullptr);
    EXPECT_FALSE(world.ana().model()->Changed);
    EXPECT_NE(world.taskX(), taskBefore) << "the save did not write";
}

// "Cancelar" clicked at any moment of a save on a server that answers every chunk 200 ms late gives
// the whole save up: it is told not written, the change stays in the window, the session lives, and
// the next save is told done and writes it, on a server that answers at once, or clicked at once
// on the same slow server (it waits behind the stop and the rollback of the given-up save, which
// may still be on their way, and the stop never reaches it).
TEST(CommandWait, CancelarAtAnyMomentGivesTheCommandUpAndTheNextSaveGoesThrough)
{
    struct cancelCase
    {
        int ClickMs;
        bool NextOnTheSlowServer;
    };
    for (const cancelCase& c : {cancelCase{50, false}, cancelCase{90, false}, cancelCase{2500, false},
                                cancelCase{90, true}, cancelCase{2500, true}}) {
        const int clickMs = c.ClickMs;
        SCOPED_TRACE(clickMs);
        SCOPED_TRACE(c.NextOnTheSlowServer ? "next save on the slow server" : "next save on a server that answers");
        lockWaitWorld world(true);
        lockWaitChangeModel(world);
        const QString taskBefore = world.taskX();
        const QString session = commandWaitSession(world);
        world.Boxes.clear();
        world.relay->delay(200);
        vimotest::WaitShowings showings;
        qint64 shownAt = -1, clickAt = -1;
        lockWaitRun(world, lockWaitCommand::Save, lockWaitCancelAt(world, clickMs, clickAt), &shownAt);
        if (!c.NextOnTheSlowServer)
            world.relay->delay(0);
        vimotest::commandReturnedToTheLoop();

        ASSERT_GE(clickAt, 0) << "the window did not show for " << clickMs << " ms";
        EXPECT_EQ(showings.Shown, 1) << "the given-up save's rollback showed a window of its own";
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.front().startsWith(QStringLiteral(" MODELO NO GRABADO "))) << world.Boxes.front().toStdString();
        ASSERT_NE(world.ana().model(), nullptr);
        EXPECT_TRUE(world.ana().model()->Changed) << "the change stays in the window";
        EXPECT_EQ(world.taskX(), taskBefore) << "the given-up save wrote";
        AdoConnection& connection = *world.ana().services().pConnection;
        EXPECT_TRUE(connection.cConnected());
        // On the slow server nothing goes between the two saves.
        if (!c.NextOnTheSlowServer) {
            EXPECT_EQ(commandWaitSession(world), session) << "the session of a server that answers was ended";
        }

        world.Boxes.clear();
        world.clickSave();
        world.relay->delay(0);
        EXPECT_EQ(commandWaitSession(world), session) << "the session of a server that answers was ended";
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(world.ana().model()->Changed) << "the next save was not told done";
        EXPECT_NE(world.taskX(), taskBefore) << "the next save did not write";
        EXPECT_EQ(world.lockRow(), QStringLiteral("1|ana|pc-ana"));
    }
}

namespace {

// The second group, and in it a model the explorer deletes (its id as long as a deletion takes).
void commandWaitDeletionContent(modelopentest::World& pWorld)
{
    lockWaitAddSecondGroup(pWorld);
    lockWaitAddModelToDelete(pWorld);
}

}  // namespace

// A command that paints its progress between its statements (a group's deletion, batch after
// batch) on a server that answers every chunk 200 ms late: one window for the whole deletion; a
// Cancelar given in it at any moment holds for the rest, nothing is deleted, the user is told so,
// and the node stays selected without another read of the server the user stopped waiting for.
// A deletion in the explorer first closes the model open in the editor: the close and the deletion
// wait in one window, and a Cancelar in the close's wait gives the deletion up too. Before, each painting of the progress took the window away:
// eight windows, and a Cancelar forgotten at the next batch, the deletion carried out untold; once
// the box was answered, the selection of the project waited for the server in a second window;
// and the deletion after the model's close waited in a window of its own, where a Cancelar given
// in the close was lost and the model deleted.
TEST(CommandWait, ACommandThatPaintsItsProgressKeepsOneWindowAndItsCancelar)
{
    struct deletionCase
    {
        // The model open in the editor first, if any; the node deleted and its command.
        const char* Opened;
        const char* Node;
        const char* Action;
        int ClickMs;
        // The rows once waited through.
        const char* Through;
    };
    for (const deletionCase& c :
         {deletionCase{nullptr, "G2", "actGroupDelete", -1, "0|0|0|0"}, deletionCase{nullptr, "G2", "actGroupDelete", 50, nullptr},
          deletionCase{nullptr, "G2", "actGroupDelete", 90, nullptr}, deletionCase{nullptr, "G2", "actGroupDelete", 2500, nullptr},
          deletionCase{"MDEL", "MDEL", "actModelOneDelete", -1, "1|0|0|1"},
          // In the close's wait, which ends within 90 ms of the window now (one round trip a read).
          deletionCase{"MDEL", "MDEL", "actModelOneDelete", 30, nullptr}}) {
        SCOPED_TRACE(std::string(c.Action) + (c.Opened ? " with a model open" : "")
                     + (c.ClickMs < 0 ? ", waited through" : ", given up at " + std::to_string(c.ClickMs) + " ms"));
        lockWaitWorld world(true, commandWaitDeletionContent);
        if (c.Opened) {
            ASSERT_TRUE(world.ana().click(QString::fromLatin1(c.Opened)));
            ASSERT_NE(world.ana().model(), nullptr);
        }
        ASSERT_TRUE(world.ana().click(QString::fromLatin1(c.Node)));
        // The group, its second model, the model's occurrence and the definition.
        const auto rows = [&] {
            return world.read(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM dbGroup WHERE GroupID = 'G2'), '|', "
                                             "(SELECT COUNT(*) FROM dbModel WHERE ModelID = 'MDEL'), '|', "
                                             "(SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'SDEL'), '|', "
                                             "(SELECT COUNT(*) FROM dbObject WHERE ObjectID = 'OBUY'))"));
        };
        ASSERT_EQ(rows(), QStringLiteral("1|1|1|1"));
        const QString isolation = commandWaitIsolation(world);
        ASSERT_EQ(isolation, QStringLiteral("REPEATABLE-READ"));
        QToolButton* button = vimotest::ribbonButton(*world.ana().Window, c.Action);
        ASSERT_TRUE(button && button->isEnabled());
        world.Boxes.clear();
        modelopentest::QueuedAnswers answers;
        answers.Default = true;
        world.relay->delay(200);
        vimotest::WaitShowings showings;
        qint64 shownAt = -1, clickAt = -1;
        lockWaitRun(
            world, [&] { QTest::mouseClick(button, Qt::LeftButton); }, lockWaitCancelAt(world, c.ClickMs, clickAt),
            &shownAt);
        world.relay->delay(0);
        vimotest::commandReturnedToTheLoop();
        ASSERT_GE(shownAt, 0) << "no wait window showed";
        EXPECT_EQ(showings.Shown, 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        if (c.ClickMs < 0) {
            EXPECT_EQ(rows(), QString::fromLatin1(c.Through)) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(commandWaitIsolation(world), isolation);
            continue;
        }
        ASSERT_GE(clickAt, 0) << "the deletion ended before the click";
        EXPECT_EQ(rows(), QStringLiteral("1|1|1|1")) << "the deletion given up went on";
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.front().contains(QStringLiteral("Nada fue borrado"))) << world.Boxes.front().toStdString();
        EXPECT_TRUE(world.ana().services().pConnection->cConnected());
        // The deletion reads at READ COMMITTED; the session's own level is back once the command
        // has ended. Before, its restore was refused with the rest of the command given up.
        EXPECT_EQ(commandWaitIsolation(world), isolation);
        const QTreeWidgetItem* current = world.ana().explorerServices().ProcessExplorer.CurrentNode;
        EXPECT_EQ(current ? kfgTreeNodeID(current) : QString(), QString::fromLatin1(c.Node));
    }
}

// A command whose failure is only logged (a new task placed from the sidebar), given up in its
// wait: nothing is made, and once it has returned the user is told that it was cancelled. Before,
// it ended without a word.
TEST(CommandWait, ACommandGivenUpWhoseFailureIsOnlyLoggedIsToldItWasCancelled)
{
    lockWaitWorld world(true);
    lockWaitChangeModel(world);
    const auto occurrences = [&] { return world.read(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M1'")); };
    const QString before = occurrences();
    QToolButton* tasks = world.ana().Window->SidebarButtons.value(QStringLiteral("btnSidebarTasks"));
    ASSERT_TRUE(tasks && tasks->isEnabled());
    vimotest::CanvasHand::clickButton(tasks);
    const QPoint at = lockWaitFreeSpot(world);
    world.Boxes.clear();
    world.relay->delay(200);
    qint64 shownAt = -1, clickAt = -1;
    lockWaitRun(world, [&] { world.ana().clickAt(at); }, lockWaitCancelAt(world, 50, clickAt), &shownAt);
    world.relay->delay(0);
    vimotest::commandReturnedToTheLoop();
    ASSERT_GE(clickAt, 0) << "the placing ended before the click";
    EXPECT_EQ(occurrences(), before) << "the task given up was made";
    ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(world.Boxes.front(),
              QStringLiteral(" OPERACIÓN CANCELADA \r\n \r\n La operación se canceló \r\n \r\n mientras esperaba al repositorio "));
}

// The network drops the session (or the server ends it) while the user works: the save he gives
// next finds it gone before it sends anything, the session comes back first and the save is told
// done.
TEST(CommandWait, ALostSessionComesBackBeforeTheNextSaveWhichGoesThrough)
{
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "the network dropped it" : "the server ended it");
        lockWaitWorld world(true);
        lockWaitChangeModel(world);
        const QString taskBefore = world.taskX();
        if (dropped)
            world.relay->cut();
        else
            vimotest::killMariaDbSession(commandWaitSession(world));
        // The socket hears of the end a moment later.
        QTest::qWait(200);
        world.Boxes.clear();
        const qint64 from = world.beat.now();
        world.clickSave();
        const qint64 took = world.beat.now() - from;
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(world.ana().model()->Changed) << "the save after the loss was not told done";
        EXPECT_NE(world.taskX(), taskBefore);
        EXPECT_EQ(world.lockRow(), QStringLiteral("1|ana|pc-ana"));
        EXPECT_TRUE(world.ana().services().pConnection->cConnected());
        std::printf("the save after the loss took %lld ms\n", static_cast<long long>(took));
    }
}

namespace {

// What the user does in the close's wait window once it says that the server does not answer.
enum class commandWaitClose { WaitsThrough, LeavesUnsaved, Cancels };

// In a process of its own: the user has moved a task and closes the program while the server is
// silent; once the window offers to close without saving he waits until the server answers again,
// takes the offer, or clicks Cancelar. Its report: whether the main window closed, how long after
// the offer it ended, whether and with what text the offer showed, the task's place before and
// after as the server holds it, the model's lock after, and the boxes.
QString commandWaitClosed(commandWaitClose pHow)
{
    auto world = std::make_unique<lockWaitWorld>(true);
    TfrmMDI& window = *world->ana().Window;
    window.StartupDone = true;
    window.ConfirmOnClose = false;
    lockWaitChangeModel(*world);
    const QString before = world->taskX();
    QElapsedTimer clock;
    clock.start();
    qint64 decidedAt = -1, endAt = -1;
    QObject::connect(&window, &QObject::destroyed, [&] { endAt = clock.elapsed(); });
    QString offer;
    world->relay->stall(true);
    vimotest::onWaitWindow([&](TfrmWriterWait& pWait) {
        if (!pWait.btnLeave->isVisible())
            return false;
        offer = pWait.lblLeave->text();
        decidedAt = clock.elapsed();
        switch (pHow) {
        case commandWaitClose::WaitsThrough: world->relay->stall(false); break;
        case commandWaitClose::LeavesUnsaved: QTest::mouseClick(pWait.btnLeave, Qt::LeftButton); break;
        case commandWaitClose::Cancels: QTest::mouseClick(pWait.btnCancel, Qt::LeftButton); break;
        }
        return true;
    });
    window.close();
    QDeadlineTimer closing(20000);
    while (window.isVisible() && !closing.hasExpired())
        QTest::qWait(10);
    const bool closed = !window.isVisible();
    world->relay->stall(false);
    const QString after = world->taskX();
    const QString lock = world->lockRow();
    const bool changed = !closed && world->ana().model() && world->ana().model()->Changed;
    const QString boxes = world->Boxes.join(QStringLiteral(" | "));
    const QString scratch = world->Env.DatabaseName;
    world->Env.DatabaseName.clear();
    const qint64 decided = decidedAt;
    world.reset();
    return QStringLiteral("closed %1 changed %2 ended %3 before %4 after %5 lock %6 scratch %7 offer %8|boxes %9")
        .arg(closed ? 1 : 0)
        .arg(changed ? 1 : 0)
        .arg(endAt >= 0 && decided >= 0 ? endAt - decided : -1)
        .arg(before, after, lock, scratch, offer, boxes);
}

}  // namespace

TEST(CommandWait, DISABLED_ClosedOnASilentServerChild)
{
    vimotest::reportFromCloseChild(QStringLiteral("VIMO_COMMAND_WAIT_CLOSE_REPORT"), [] {
        return commandWaitClosed(commandWaitClose(qEnvironmentVariableIntValue("VIMO_COMMAND_WAIT_CLOSE_CASE")));
    });
}

// A close with a moved task while the server is silent waits for it in the window, which then offers
// to close without saving and says that the model's changes will be lost: waited through, the close
// saves the change and releases the lock; taken, the program ends within five seconds with the
// change not written; Cancelar keeps the program and the change.
TEST(CommandWait, ACloseOnASilentServerSavesOrAsksBeforeTheChangesAreDropped)
{
    const struct
    {
        const char* Name;
        commandWaitClose How;
    } cases[] = {{"waits through", commandWaitClose::WaitsThrough},
                 {"closes without saving", commandWaitClose::LeavesUnsaved},
                 {"cancels", commandWaitClose::Cancels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const vimotest::CloseChildRun run = vimotest::runCloseChild(
            QStringLiteral("CommandWait.DISABLED_ClosedOnASilentServerChild"), QStringLiteral("VIMO_COMMAND_WAIT_CLOSE_REPORT"),
            QStringLiteral("VIMO_COMMAND_WAIT_CLOSE_CASE"), int(c.How));
        static const QRegularExpression pattern(
            QStringLiteral("^closed (\\d) changed (\\d) ended (-?\\d+) before (\\S+) after (\\S+) lock (\\S+) scratch (\\S*) "
                           "offer (.*)\\|boxes (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(run.Report);
        if (match.hasMatch() && !match.captured(7).isEmpty())
            vimotest::dropMariaDbDatabase(match.captured(7));
        ASSERT_TRUE(run.EndedWell) << "the child did not end well: " << run.Report.toStdString() << "\n"
                                   << run.Output.toStdString();
        ASSERT_TRUE(match.hasMatch()) << run.Report.toStdString();
        EXPECT_EQ(match.captured(8).toStdString(),
                  "Si cierra ahora sin grabar, los cambios del modelo Order handling se perderán.")
            << "the offer did not show or did not say what is lost";
        const QString before = match.captured(4), after = match.captured(5);
        switch (c.How) {
        case commandWaitClose::WaitsThrough:
            EXPECT_EQ(match.captured(1), QStringLiteral("1")) << "the main window did not close";
            EXPECT_NE(after, before) << "the close dropped the change";
            EXPECT_TRUE(match.captured(6).startsWith(QStringLiteral("0|"))) << "the lock was left: " << match.captured(6).toStdString();
            EXPECT_TRUE(match.captured(9).isEmpty()) << match.captured(9).toStdString();
            break;
        case commandWaitClose::LeavesUnsaved:
            EXPECT_EQ(match.captured(1), QStringLiteral("1")) << "the main window did not close";
            EXPECT_GE(match.captured(3).toInt(), 0);
            EXPECT_LT(match.captured(3).toInt(), 5000) << "the program ended " << match.captured(3).toStdString() << " ms after";
            EXPECT_EQ(after, before) << "the user chose to drop the change";
            break;
        case commandWaitClose::Cancels:
            EXPECT_EQ(match.captured(1), QStringLiteral("0")) << "Cancelar closed the program";
            EXPECT_EQ(match.captured(2), QStringLiteral("1")) << "the change is no longer in the window";
            EXPECT_EQ(after, before);
            break;
        }
    }
}
