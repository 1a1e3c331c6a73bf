// A command that must wait for another user's work on the same repository: the new empty
// project while another user restores a backup (both take "new project"). The program shows
// what the other does, waits for as long as he works, and lets the user give the wait up; then
// the command says so in the user's words, in place of its own failure text. Before, it failed
// after half the answer time (30 s) with the text that asks the user to check his write
// privileges on the installation folder.
#include "WriterWaitWorld.h"

#include "app/kClassWritersWaitPing.h"
#include "core/FormWriterWait.h"
#include "explorer/FormEditGroup.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "support/ModalSupport.h"
#include "support/TcpStallProxy.h"
#include "support/WaitWindowSupport.h"
#include "util/kfgSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace writerwaittest;

enum class writerWaitGiveUp { No, Button, EscapeKey, CloseButton };

struct WriterWaitCase
{
    const char* Name;
    writerWaitGiveUp Cancel;  // No: the other user's restore ends while the command waits
};

}  // namespace

TEST(WriterWait, ANewProjectBesideAnotherUsersRestoreWaitsSayingSoAndMayBeGivenUp)
{
    // Esc and the window's close button give the wait up as the button does: before, they only
    // hid the window, which the next poll of the wait showed again.
    for (const WriterWaitCase& c :
         {WriterWaitCase{"given up", writerWaitGiveUp::Button}, WriterWaitCase{"waited for", writerWaitGiveUp::No},
          WriterWaitCase{"given up by Esc", writerWaitGiveUp::EscapeKey},
          WriterWaitCase{"given up by the close button", writerWaitGiveUp::CloseButton}}) {
        SCOPED_TRACE(c.Name);
        writerWaitWorld w(vimotest::DbBackend::MariaDB);
        AdoConnection& connection = *w.window.Services.pConnection;
        AdoConnection other;
        const QString problem = writerWaitOtherRestores(other, connection);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

        QStringList boxes;
        int boxesInTransaction = 0;
        kfgSetPlainMessageHandler([&](const QString& pText) {
            boxes << pText;
            boxesInTransaction += connection.InTransaction() ? 1 : 0;
        });
        const int projects = w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase"));
        QString shown;
        bool clicked = false;
        vimotest::onWaitWindow([&](TfrmWriterWait& pWindow) {
            shown = pWindow.lblWork->text();
            QImage picture(pWindow.size(), QImage::Format_ARGB32);
            pWindow.render(&picture);
            picture.save(QDir::current().filePath(QStringLiteral("writer_wait_%1.png").arg(static_cast<int>(c.Cancel))));
            // What a wrong window breaks: the other's work, the bar that shows the wait, the cancel.
            EXPECT_TRUE(pWindow.btnCancel->isVisible());
            EXPECT_TRUE(pWindow.barWait->isVisible());
            EXPECT_GT(pWindow.lblWork->height(), pWindow.lblWork->fontMetrics().height() * 2) << "the text is cut";
            if (c.Cancel == writerWaitGiveUp::Button) {
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                clicked = true;
            } else if (c.Cancel == writerWaitGiveUp::EscapeKey) {
                pWindow.activateWindow();
                QTest::keyClick(&pWindow, Qt::Key_Escape);
                clicked = true;
            } else if (c.Cancel == writerWaitGiveUp::CloseButton) {
                // What the window system sends for a click on the title bar's close button.
                pWindow.close();
                clicked = true;
            } else {
                QTimer::singleShot(1500, [&] { other.CommitTrans(); });
            }
            return true;
        });
        w.window.show();
        QToolButton* create = vimotest::ribbonButton(w.window, "actProjectCreate_Empty");
        ASSERT_NE(create, nullptr);
        QTest::mouseClick(create, Qt::LeftButton);
        kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });

        EXPECT_TRUE(shown.startsWith(QStringLiteral("Otro usuario del repositorio está restaurando un backup.")))
            << shown.toStdString();
        vimotest::commandReturnedToTheLoop();
        EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the command";
        EXPECT_EQ(boxesInTransaction, 0);
        EXPECT_FALSE(connection.InTransaction());
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
        if (c.Cancel != writerWaitGiveUp::No) {
            EXPECT_TRUE(clicked);
            EXPECT_EQ(boxes.front().toStdString(),
                      "Otro usuario del repositorio está restaurando un backup.\r\n\r\nEsta operación no se realizó; "
                      "puede intentarla de nuevo cuando él termine.");
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), projects);
            other.RollbackTrans();
        } else {
            EXPECT_FALSE(boxes.front().contains(QStringLiteral("System could not create"))) << boxes.front().toStdString();
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), projects + 1);
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase WHERE Name = '_Template Vacio'")), 1);
        }
        w.window.hide();
    }
}

namespace {

// Counts the paints of the wait window and its controls.
class writerWaitPaints : public QObject
{
public:
    explicit writerWaitPaints(QWidget* pWindow) : Window(pWindow) { qApp->installEventFilter(this); }
    ~writerWaitPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        auto* widget = qobject_cast<QWidget*>(pWatched);
        if (pEvent->type() == QEvent::Paint && widget && (widget == Window || Window->isAncestorOf(widget)))
            ++Count;
        return false;
    }
    QWidget* Window;
    int Count = 0;
};

}  // namespace

// The autosave ticks while the command waits, and the server answers no new connection: the
// refresh of the user's presence and model lock, on a connection of its own, waits for it off the
// interface thread. So the wait window goes on painting meanwhile, says once the refresh gave up
// that the server does not answer, and a click on Cancelar ends the wait at once. Before, the
// refresh connected on the interface thread, and for the connection's whole time-out the window
// neither painted nor took the click.
TEST(WriterWait, ATickWhileTheServerTakesNoNewConnectionLeavesTheWaitWindowPaintingAndCancelable)
{
    writerWaitWorld w(vimotest::DbBackend::MariaDB);
    AdoConnection& connection = *w.window.Services.pConnection;
    AdoConnection other;
    QString problem = writerWaitOtherRestores(other, connection);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The program reaches its server through the relay from here on.
    vimotest::TcpStallProxy relay(connection.Server(), connection.Port());
    ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
    connection.cSetServer(relay.host());
    connection.cSetPort(relay.port());
    ASSERT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
    ASSERT_TRUE(w.window.FQueriesAttach());
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout"), QStringLiteral("3")));
    // A user logged in: the tick refreshes his presence.
    w.window.Services.CurrentUserID = QStringLiteral("tester");

    std::atomic<int> pings{0};
    std::atomic<bool> offInterface{true};
    const Qt::HANDLE interfaceThread = QThread::currentThreadId();
    w.window.OnWritersWaitPingThread = [&] {
        ++pings;
        if (QThread::currentThreadId() == interfaceThread)
            offInterface = false;
    };
    QStringList boxes;
    kfgSetPlainMessageHandler([&](const QString& pText) { boxes << pText; });

    // Steps taken in the wait's own event processing, as the window gets its events: once the
    // first refresh has given up, the click on Cancelar while the next one waits for the server.
    std::unique_ptr<writerWaitPaints> paints;
    int paintsAtPing = -1, paintsDuringPing = -1;
    QString silentText, textAtClick, lastText;
    bool clicked = false, clickedDuringPing = false;
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        TfrmWriterWait* window = kfgWriterWaitWindow();
        if (!window || !window->isVisible())
            return;
        if (!paints)
            paints = std::make_unique<writerWaitPaints>(window);
        if (paintsAtPing < 0 && pings > 0)
            paintsAtPing = paints->Count;
        if (silentText.isEmpty() && window->lblServer->isVisible()) {
            paintsDuringPing = paintsAtPing < 0 ? -1 : paints->Count - paintsAtPing;
            silentText = window->lblServer->text();
            window->grab().save(QDir::current().filePath(QStringLiteral("writer_wait_silent_server.png")));
        }
        const bool pinging = pings > 1 && w.window.WritersWaitPing && w.window.WritersWaitPing->cRunning();
        // Well past the refreshes' time-outs, the wait is given up anyway.
        if (!(pinging && !silentText.isEmpty()) && !window->lblWork->text().contains(QStringLiteral("(30 s)")))
            return;
        poll->stop();
        clickedDuringPing = pinging;
        textAtClick = window->lblWork->text();
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        clicked = true;
        poll->deleteLater();
    });
    poll->start();
    w.window.show();
    relay.silentToNew(true);
    w.window.tmrAutosave->start(250);
    QToolButton* create = vimotest::ribbonButton(w.window, "actProjectCreate_Empty");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    w.window.tmrAutosave->stop();
    if (TfrmWriterWait* window = kfgWriterWaitWindow())
        lastText = window->lblWork->text();
    relay.silentToNew(false);
    kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });
    other.RollbackTrans();

    EXPECT_GE(pings.load(), 1) << "no refresh while the command waited";
    EXPECT_TRUE(offInterface) << "the refresh connected on the interface thread";
    EXPECT_GE(relay.heldSilent(), 1) << "the refresh did not reach the silent server";
    EXPECT_GE(paintsDuringPing, 1) << "the window did not paint while the refresh waited for the server";
    EXPECT_EQ(silentText.toStdString(), "El servidor de la base de datos no responde; la espera continúa.");
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(clickedDuringPing) << "no click while a refresh waited for the server";
    // The wait ended on the click, without waiting another second.
    EXPECT_EQ(lastText.toStdString(), textAtClick.toStdString());
    vimotest::commandReturnedToTheLoop();
    EXPECT_FALSE(kfgWriterWaitWindow()->isVisible());
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes.front().toStdString(),
              "Otro usuario del repositorio está restaurando un backup.\r\n\r\nEsta operación no se realizó; "
              "puede intentarla de nuevo cuando él termine.");
    w.window.hide();
}

namespace {

struct WriterWaitStallCase
{
    const char* Name;
    writerWaitNetwork Network;
    int Seconds;
    writerWaitCommand Command = writerWaitCommand::NewProject;
};

class WriterWaitStall : public ::testing::TestWithParam<WriterWaitStallCase>
{
};

}  // namespace

// The server stops answering the waiting user for a while (longer than his connection's answer
// bound, in the long stalls) or answers slowly, and the other user's restore ends meanwhile: the
// window goes on painting and taking events, tells after WaitPingTimeout that the server does not
// answer, counts seconds, and once the server answers again the command takes its turn and makes
// the project. Before, the second's lock try waited on the interface thread for the whole stall,
// the window counted tries, the silent server was never told, and a stall past the answer bound
// made the command fail with the text for a project that cannot be made.
TEST_P(WriterWaitStall, TheWaitWindowAnswersThroughAStallAndTheCommandGoesOnAfterIt)
{
    const WriterWaitStallCase c = GetParam();
    writerWaitStallWorld world(c.Command);
    const writerWaitSeen seen =
        writerWaitThroughStall(world, c.Network, c.Seconds, QStringLiteral("writer_wait_stall_%1.png").arg(c.Seconds));

    ASSERT_GE(seen.FaultEnd, 0) << "the wait ended before the stall did";
    vimotest::commandReturnedToTheLoop();
    EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the command";
    EXPECT_GT(world.beat.beats(), 0u);
    EXPECT_GE(seen.Pause, 0);
    EXPECT_LT(seen.Pause, vimotest::kAnswersWithinMs) << "the interface thread stood still for " << seen.Pause << " ms";
    EXPECT_FALSE(seen.SilentBefore);
    EXPECT_GE(seen.SilentAt, 0) << "the window never said that the server does not answer";
    // WaitPingTimeout, the second the window counts in, and a slow server's answer under way.
    EXPECT_LE(seen.SilentAt, (c.Network == writerWaitNetwork::Slow ? 5000 : 3000) + vimotest::kAnswersWithinMs)
        << "said only " << seen.SilentAt << " ms into the silence";
    // The window shows within the first second of the wait.
    const qint64 shownFor = seen.FaultEnd - seen.ShownAt;
    EXPECT_TRUE(vimotest::countsSeconds(seen.TextAtEnd, shownFor, shownFor + 1000));
    // The command went on as with no stall: the project is made and said so, the group saved and
    // its dialog closed.
    if (c.Command == writerWaitCommand::NewGroup) {
        EXPECT_EQ(world.otherCount(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID = 'D-P' AND Name LIKE 'Pedidos%'")), 1);
        EXPECT_TRUE(world.GroupDialogLeft) << "the dialog stayed: the group was not saved";
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        return;
    }
    EXPECT_EQ(world.otherCount(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), world.projects + 1);
    EXPECT_EQ(world.otherCount(QStringLiteral("SELECT COUNT(*) FROM dbDatabase WHERE Name = '_Template Vacio'")), 1);
    ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(world.Boxes.front().contains(QStringLiteral("System could not create"))) << world.Boxes.front().toStdString();
    EXPECT_FALSE(world.Boxes.front().contains(QStringLiteral("no se realizó"))) << world.Boxes.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Network, WriterWaitStall,
                         ::testing::Values(WriterWaitStallCase{"stall4", writerWaitNetwork::Stalled, 4},
                                           WriterWaitStallCase{"stall12", writerWaitNetwork::Stalled, 12},
                                           WriterWaitStallCase{"stall25", writerWaitNetwork::Stalled, 25},
                                           WriterWaitStallCase{"slow8", writerWaitNetwork::Slow, 8},
                                           WriterWaitStallCase{"groupSave12", writerWaitNetwork::Stalled, 12,
                                                               writerWaitCommand::NewGroup}),
                         [](const ::testing::TestParamInfo<WriterWaitStallCase>& pInfo) {
                             return std::string(pInfo.param.Name);
                         });

namespace {

struct WriterWaitLossCase
{
    const char* Name;
    writerWaitLoss Loss;
};

}  // namespace

// The server goes silent for good and the user clicks Cancelar once the window says so: the wait
// ends at once and nothing is written; once the server is back, the next tick opens the
// connection again without a question. Or the network drops the user's connection while he
// waits: when the other's restore ends the command says that the connection was lost, not that
// the project cannot be made, and nothing is written. The window answers throughout. Before, the
// interface thread waited in the lock try until the answer bound ran out, and a lost session
// failed with the text that sends the user to his write privileges.
TEST(WriterWait, AWaitWhoseServerIsGoneEndsAtTheClickOrSaysTheConnectionWasLost)
{
    for (const WriterWaitLossCase& c : {WriterWaitLossCase{"a stall without end, given up", writerWaitLoss::StallWithoutEnd},
                                        WriterWaitLossCase{"the network drops", writerWaitLoss::NetworkDrops}}) {
        SCOPED_TRACE(c.Name);
        writerWaitStallWorld world;
        writerWaitQuestions questions;
        const writerWaitSeen seen = writerWaitLost(world, c.Loss);

        ASSERT_GE(seen.FaultAt, 0);
        vimotest::commandReturnedToTheLoop();
        EXPECT_FALSE(kfgWriterWaitWindow()->isVisible());
        EXPECT_GE(seen.Pause, 0);
        EXPECT_LT(seen.Pause, vimotest::kAnswersWithinMs) << "the interface thread stood still for " << seen.Pause << " ms";
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        if (c.Loss == writerWaitLoss::StallWithoutEnd) {
            EXPECT_GE(seen.SilentAt, 0);
            ASSERT_GE(seen.ClickAt, 0);
            EXPECT_LT(world.BoxAt - seen.ClickAt, vimotest::kAnswersWithinMs)
                << "the wait ended " << world.BoxAt - seen.ClickAt << " ms after the click";
            EXPECT_EQ(world.Boxes.front().toStdString(), kWriterWaitGivenUp.toStdString());
        } else {
            EXPECT_EQ(world.Boxes.front().toStdString(), kWriterWaitLost.toStdString());
        }
        // Nothing was written: read past the relay, before the other's restore ends.
        EXPECT_EQ(world.otherCount(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), world.projects);
        EXPECT_EQ(world.otherCount(QStringLiteral("SELECT COUNT(*) FROM dbDatabase WHERE Name = '_Template Vacio'")), 0);

        // The server answers again: the tick gets the connection back by itself, its timer running
        // on as after a start.
        world.relay.stall(false);
        if (world.other.InTransaction())
            world.other.RollbackTrans();
        world.w.window.tmrAutosave->start(60000);
        // A tick that came during the wait runs once the wait has ended; this one after it.
        QTest::qWait(4 * TfrmMDI::kAutosavePastWaitMs);
        world.w.window.tmrAutosaveTimer();
        EXPECT_TRUE(world.connection.cConnected());
        EXPECT_TRUE(questions.Questions.isEmpty()) << questions.Questions.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.w.window.tmrAutosave->isActive());
        world.w.window.tmrAutosave->stop();
    }
}

namespace {

enum class writerWaitClose { AfterGivingUp, WhileWaiting, WithoutAWait };

struct WriterWaitCloseCase
{
    const char* Name;
    writerWaitClose How;
};

// In a process of its own: the program reaches its server through a relay that goes silent for good,
// and is then closed (the user says yes to the question). Its report: how long from the close to
// the main window's end, whether a refresh of the presence waited for the server at the close, and
// the projects the server holds.
QString writerWaitClosedInAStall(writerWaitClose pHow)
{
    auto world = std::make_unique<writerWaitStallWorld>();
    writerWaitQuestions questions;
    questions.Yes = true;
    TfrmMDI& window = world->w.window;
    kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout"), QStringLiteral("3"));
    window.StartupDone = true;
    window.ConfirmOnClose = true;
    QElapsedTimer clock;
    clock.start();
    qint64 closeAt = -1, endAt = -1;
    bool pinging = false;
    QObject::connect(&window, &QObject::destroyed, [&] { endAt = clock.elapsed(); });
    const auto closeNow = [&] {
        pinging = window.WritersWaitPing && window.WritersWaitPing->cRunning();
        closeAt = clock.elapsed();
        window.close();
    };
    if (pHow == writerWaitClose::WithoutAWait) {
        window.show();
        world->relay.stall(true);
        QTest::qWait(500);
        closeNow();
    } else {
        qint64 shownAt = -1, silentAt = -1;
        bool wasRefreshing = true;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            TfrmWriterWait* wait = kfgWriterWaitWindow();
            if (!wait || !wait->isVisible())
                return;
            const qint64 now = world->beat.now();
            if (shownAt < 0) {
                shownAt = now;
                world->relay.stall(true);
            }
            if (silentAt < 0 && wait->lblServer->isVisible())
                silentAt = now;
            // Once the window has said so, as a refresh of the presence has just begun to wait for
            // the server (it waits for its time-outs, three seconds).
            const bool refreshing = window.WritersWaitPing && window.WritersWaitPing->cRunning();
            const bool begun = refreshing && !wasRefreshing;
            wasRefreshing = refreshing;
            if (silentAt < 0 || !begun)
                return;
            poll.stop();
            if (pHow == writerWaitClose::AfterGivingUp)
                QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
            else
                closeNow();
        });
        poll.start();
        world->clickNewProject();
        poll.stop();
        if (pHow == writerWaitClose::AfterGivingUp)
            closeNow();
    }
    QDeadlineTimer closing(20000);
    while (window.isVisible() && !closing.hasExpired())
        QTest::qWait(10);
    const bool closed = !window.isVisible();
    const int projects = world->otherCount(QStringLiteral("SELECT COUNT(*) FROM dbDatabase"));
    const int before = world->projects;
    const QString boxes = world->Boxes.join(QStringLiteral(" | "));
    // The scratch database is the parent's to drop: its drop is no part of the program's end.
    const QString scratch = world->w.Scratch;
    world->w.Scratch.clear();
    world.reset();
    return QStringLiteral("closed %1 ended %2 pinging %3 projects %4 of %5 scratch %6 boxes %7")
        .arg(closed ? 1 : 0)
        .arg(endAt >= 0 && closeAt >= 0 ? endAt - closeAt : -1)
        .arg(pinging ? 1 : 0)
        .arg(projects)
        .arg(before)
        .arg(scratch, boxes);
}

}  // namespace

// The child's side of the close test: a process of its own (this executable, this one test), so
// that its window paints with no thread of the parent's missing, and the close case it runs comes
// from the parent. Its report goes to the file the parent names.
TEST(WriterWait, DISABLED_ClosedInAStallChild)
{
    vimotest::reportFromCloseChild(QStringLiteral("VIMO_WAIT_CLOSE_REPORT"), [] {
        return writerWaitClosedInAStall(writerWaitClose(qEnvironmentVariableIntValue("VIMO_WAIT_CLOSE_CASE")));
    });
}

// A program asked to close while its server is silent for good ends within five seconds and
// writes nothing, whether the user gave the wait up first, closed it while the command waited, or
// no command waited; the refresh of his presence that waits for the server meanwhile is not
// waited for. Before, the close asked the server whether it answered and waited for the answer
// time-out, then for the refresh's time-outs.
TEST(WriterWait, AProgramClosedInAStallWithoutEndEndsWithinFiveSecondsWritingNothing)
{
    for (const WriterWaitCloseCase& c : {WriterWaitCloseCase{"after giving the wait up", writerWaitClose::AfterGivingUp},
                                         WriterWaitCloseCase{"while the command waits", writerWaitClose::WhileWaiting},
                                         WriterWaitCloseCase{"with no command waiting", writerWaitClose::WithoutAWait}}) {
        SCOPED_TRACE(c.Name);
        const vimotest::CloseChildRun run =
            vimotest::runCloseChild(QStringLiteral("WriterWait.DISABLED_ClosedInAStallChild"),
                                    QStringLiteral("VIMO_WAIT_CLOSE_REPORT"), QStringLiteral("VIMO_WAIT_CLOSE_CASE"), int(c.How));
        const QString& text = run.Report;
        static const QRegularExpression pattern(QStringLiteral(
            "^closed (\\d) ended (-?\\d+) pinging (\\d) projects (-?\\d+) of (-?\\d+) scratch (\\S*) boxes (.*)$"),
                                                QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(text);
        if (match.hasMatch() && !match.captured(6).isEmpty())
            vimotest::dropMariaDbDatabase(match.captured(6));
        ASSERT_TRUE(run.EndedWell) << "the child did not end well: " << text.toStdString();
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        EXPECT_EQ(match.captured(1), QStringLiteral("1")) << "the main window did not close";
        const int ended = match.captured(2).toInt();
        EXPECT_GE(ended, 0);
        EXPECT_LT(ended, 5000) << "the program ended " << ended << " ms after the close";
        EXPECT_EQ(match.captured(4), match.captured(5)) << "the command wrote a project";
        const QString boxes = match.captured(7);
        if (c.How == writerWaitClose::WithoutAWait) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.toStdString();
        } else {
            EXPECT_EQ(match.captured(3), QStringLiteral("1")) << "no refresh waited for the server at the close";
            EXPECT_EQ(boxes.toStdString(), kWriterWaitGivenUp.toStdString());
        }
    }
}

// The connection drops and the server then takes no connection at all: the tick's lost-connection
// sequence tries three times, each attempt bounded by a short session's few seconds, and then
// asks the user; No ends the program. Before, each attempt waited for the connection's own
// connect time-out with the interface frozen.
TEST(WriterWait, ALostConnectionInAStallWithoutEndIsAskedAboutAfterShortAttempts)
{
    writerWaitStallWorld world;
    writerWaitQuestions questions;
    TfrmMDI& window = world.w.window;
    window.show();
    world.relay.cut();
    world.relay.stall(true);
    const qint64 tickAt = world.beat.now();
    window.tmrAutosaveTimer();
    const qint64 asked = world.beat.now() - tickAt;
    ASSERT_EQ(questions.Questions.size(), 1) << questions.Questions.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(questions.Questions.front().startsWith(QStringLiteral("Su conexión con el VIMO base de datos fue interrumpida.")));
    // Three attempts of a short session's two seconds, and the second's pause between them.
    EXPECT_LT(asked, 3 * (window.ReconnectProbeSeconds * 1000 + 500) + 2 * window.AutosaveRetryWaitMs)
        << "asked " << asked << " ms after the tick";
    EXPECT_TRUE(window.Exiting);
}
