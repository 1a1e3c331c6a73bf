#pragma once

// A user's command that waits for another user's work on the same repository of the MariaDB test
// server (a new project while the other restores a backup, a new group while he imports into the
// project), the user's program reaching the server through a relay that can go silent, slow or
// cut: the world, and the runs of the command that the tests check and the wait window's
// benchmark times.
#include "PasteWorld.h"

#include "core/FormWriterWait.h"
#include "explorer/FormEditGroup.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "support/ModalSupport.h"
#include "support/TcpStallProxy.h"
#include "support/WaitWindowSupport.h"
#include "util/kfgSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>

namespace writerwaittest {

using writerWaitWorld = pastetest::World;

// The other user's restore on pOther, a connection like pLike: it holds the writers of new
// projects until its transaction ends. Empty, or why his connection did not open.
inline QString writerWaitOtherRestores(AdoConnection& pOther, AdoConnection& pLike)
{
    pOther.cCopySettings(pLike);
    QString problem;
    if (!pOther.cOpen(&problem))
        return problem.isEmpty() ? QStringLiteral("no connection") : problem;
    pOther.BeginTrans();
    pOther.cSerialiseWriters(kfgNewProjectWriters, QStringLiteral("dbDatabase"),
                             AdoConnection::WriterWork::RestoringBackup);
    return {};
}

using writerWaitHeartbeat = vimotest::InterfaceHeartbeat;

// Answers every question of the program (No unless told Yes) and counts them.
struct writerWaitQuestions : kConfirmationWindow
{
    writerWaitQuestions() { kfgRegisterSystemWindows(kfgSystemMessageWindow(), this); }
    ~writerWaitQuestions() override { kfgRegisterSystemWindows(kfgSystemMessageWindow(), nullptr); }
    void FSetMessage(const QString& pText) override { Questions << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override {}
    bool cAnswerYes() const override { return Yes; }
    bool cAnswerCancel() const override { return false; }
    QStringList Questions;
    bool Yes = false;
};

// The program's connection answers within this bound: past it a statement fails and its session
// is lost. Shorter than the long stalls here, as a minute is shorter than a server's pause.
constexpr int kWriterWaitAnswerSeconds = 10;

// What the waiting user does: a new project while the other restores a backup, or the save of a
// new group in the project while the other imports into it.
enum class writerWaitCommand { NewProject, NewGroup };

// The main window of a user whose command waits for another user's restore, on a repository of
// the test server that his program reaches through a relay the test makes misbehave; the other
// user reaches it directly. The autosave ticks twice a second, so that the refresh of the waiting
// user's presence runs meanwhile, and a silent server is told after two seconds.
struct writerWaitStallWorld
{
    explicit writerWaitStallWorld(writerWaitCommand pCommand = writerWaitCommand::NewProject) : Command(pCommand)
    {
        QString problem;
        if (pCommand == writerWaitCommand::NewProject) {
            problem = writerWaitOtherRestores(other, connection);
        } else {
            other.cCopySettings(connection);
            if (other.cOpen(&problem)) {
                other.BeginTrans();
                other.cSerialiseWriters(kfgProjectImportWriters(QStringLiteral("D-P")), QStringLiteral("dbObject"),
                                        AdoConnection::WriterWork::ImportingIntoProject);
            }
        }
        if (!problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
        if (!relay.problem().isEmpty())
            throw std::runtime_error(relay.problem().toStdString());
        connection.cSetServer(relay.host());
        connection.cSetPort(relay.port());
        connection.cSetAnswerTimeout(kWriterWaitAnswerSeconds);
        QString error;
        if (!connection.cOpen(&error) || !w.window.FQueriesAttach())
            throw std::runtime_error(error.toStdString());
        kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout"), QStringLiteral("2"));
        w.window.Services.CurrentUserID = QStringLiteral("tester");
        kfgSetPlainMessageHandler([this](const QString& pText) {
            Boxes << pText;
            BoxAt = beat.now();
        });
        projects = otherCount(QStringLiteral("SELECT COUNT(*) FROM dbDatabase"));
    }
    ~writerWaitStallWorld()
    {
        w.window.tmrAutosave->stop();
        relay.stall(false);
        relay.delay(0);
        if (other.InTransaction())
            other.RollbackTrans();
        kfgSetPlainMessageHandler([this](const QString& pText) { w.Messages << pText; });
        w.window.hide();
    }
    // A count read past the relay, on the other user's connection.
    int otherCount(const QString& pSql)
    {
        QSqlQuery query(other.database());
        return query.exec(pSql) && query.next() ? query.value(0).toInt() : -1;
    }
    // The user's click on "new project"; returns when the command has ended.
    void clickNewProject()
    {
        w.window.show();
        w.window.tmrAutosave->start(500);
        QToolButton* create = vimotest::ribbonButton(w.window, "actProjectCreate_Empty");
        if (!create)
            throw std::runtime_error("no button");
        QTest::mouseClick(create, Qt::LeftButton);
        w.window.tmrAutosave->stop();
    }
    // The user's command, to its end: a new project, or a new group of the project typed into its
    // dialog and saved.
    void runCommand()
    {
        if (Command == writerWaitCommand::NewProject) {
            clickNewProject();
            return;
        }
        // The administrator may make groups in every project.
        w.window.Services.CurrentUserID = w.window.Services.CertifyUser.UserID = kAdministratorID;
        w.window.show();
        QTreeWidget* tree = w.window.treProcessExplorer;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(w.project).center());
        for (QDeadlineTimer settle(10000);
             !(w.window.FlagExplorerReady && !w.window.FlagTreeSelecting && !w.window.SelectingNode) && !settle.hasExpired();)
            QTest::qWait(5);
        w.window.FUpdateActions();
        vimotest::onModal<TfrmEditGroup>(&w.window, [this](TfrmEditGroup* pDialog) {
            pDialog->edtName->setFocus();
            QTest::keyClicks(pDialog->edtName, QStringLiteral("Pedidos"));
            QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
            GroupDialogLeft = !pDialog->isVisible();
            if (pDialog->isVisible())
                pDialog->reject();
        });
        w.window.tmrAutosave->start(500);
        QToolButton* create = vimotest::ribbonButton(w.window, "actGroupCreate");
        if (!create || !create->isEnabled())
            throw std::runtime_error("no button to create a group");
        QTest::mouseClick(create, Qt::LeftButton);
        w.window.tmrAutosave->stop();
    }

    writerWaitWorld w{vimotest::DbBackend::MariaDB};
    AdoConnection& connection = *w.window.Services.pConnection;
    AdoConnection other;
    vimotest::TcpStallProxy relay{vimotest::mariaDb().host, vimotest::mariaDb().port};
    writerWaitHeartbeat beat;
    writerWaitCommand Command;
    int projects = -1;
    bool GroupDialogLeft = false;
    QStringList Boxes;
    qint64 BoxAt = -1;
};

// What the network does to the waiting user's connection for a while.
enum class writerWaitNetwork { Stalled, Slow };

// How the server is lost to the waiting user: silent for good, or his connection cut.
enum class writerWaitLoss { StallWithoutEnd, NetworkDrops };

// The boxes of the new project's wait given up, and of its connection lost meanwhile.
const QString kWriterWaitGivenUp = QStringLiteral(
    "Otro usuario del repositorio está restaurando un backup.\r\n\r\nEsta operación no se realizó; puede intentarla de "
    "nuevo cuando él termine.");
const QString kWriterWaitLost = QStringLiteral(
    "Otro usuario del repositorio está restaurando un backup.\r\n\r\nSe perdió la conexión con el repositorio mientras "
    "esta operación esperaba a que terminara; no se realizó y puede intentarla de nuevo.");

// What a person saw of the command's wait, on the heartbeat's clock: when the window showed, when
// the network went wrong and came back, when the window said that the server does not answer
// (from the network's fault on), when the user clicked and when the command ended.
struct writerWaitSeen
{
    qint64 ShownAt = -1, FaultAt = -1, FaultEnd = -1, SilentAt = -1, ClickAt = -1, EndedAt = -1;
    bool SilentBefore = false;
    // The window's work when the network answered again.
    QString TextAtEnd;
    // The longest a beat of the heartbeat waited for the interface thread from the fault to its end
    // or the click (the command's end, or the box the click brings, left out: the last 300 ms).
    qint64 Pause = -1;
};

// Runs pCommand, the user's, to its end while the wait window is watched every 20 ms from the
// event loop: a second after it shows, pFault makes the network go wrong; from then on the first
// sight of the silent server's text is noted (and pictured as pPicture, when given), and
// pWhile(window, now) runs until it returns true, having done what it came for. The pause is
// measured from the fault to pWhile's end (the click, or the network's return), else to the end.
inline writerWaitSeen writerWaitWatch(writerWaitStallWorld& pWorld, const std::function<void()>& pFault,
                                      const std::function<bool(writerWaitSeen&, TfrmWriterWait&, qint64)>& pWhile,
                                      const std::function<void()>& pCommand, const QString& pPicture = {})
{
    writerWaitSeen seen;
    qint64 doneAt = -1;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        TfrmWriterWait* window = kfgWriterWaitWindow();
        if (!window || !window->isVisible())
            return;
        const qint64 now = pWorld.beat.now();
        if (seen.ShownAt < 0)
            seen.ShownAt = now;
        if (seen.FaultAt < 0) {
            if (now - seen.ShownAt < 1000)
                return;
            seen.SilentBefore = window->lblServer->isVisible();
            seen.FaultAt = now;
            pFault();
        }
        if (seen.SilentAt < 0 && window->lblServer->isVisible()) {
            seen.SilentAt = now - seen.FaultAt;
            if (!pPicture.isEmpty())
                window->grab().save(QDir::current().filePath(pPicture));
        }
        if (pWhile(seen, *window, now)) {
            doneAt = now;
            poll.stop();
        }
    });
    poll.start();
    pCommand();
    poll.stop();
    seen.EndedAt = pWorld.beat.now();
    if (seen.FaultAt >= 0)
        seen.Pause = pWorld.beat.longestBetween(seen.FaultAt, (doneAt >= 0 ? doneAt : seen.EndedAt) - 300);
    return seen;
}

// A second after the window shows, the server stops answering the waiting user for pSeconds, or
// answers each of his packets 1.5 s late; the other's work ends a second before that time is over.
// pPicture, when given, names the picture of the window saying so, written into the working folder.
inline writerWaitSeen writerWaitThroughStall(writerWaitStallWorld& pWorld, writerWaitNetwork pNetwork, int pSeconds,
                                             const QString& pPicture = {})
{
    return writerWaitWatch(
        pWorld,
        [&] {
            if (pNetwork == writerWaitNetwork::Stalled)
                pWorld.relay.stall(true);
            else
                pWorld.relay.delay(1500);
        },
        [&](writerWaitSeen& pSeen, TfrmWriterWait& pWindow, qint64 pNow) {
            // The other's work ends while the server is silent to this user.
            if (pWorld.other.InTransaction() && pNow - pSeen.FaultAt >= pSeconds * 1000 - 1000)
                pWorld.other.CommitTrans();
            if (pNow - pSeen.FaultAt < pSeconds * 1000)
                return false;
            pSeen.TextAtEnd = pWindow.lblWork->text();
            pWorld.relay.stall(false);
            pWorld.relay.delay(0);
            pSeen.FaultEnd = pNow;
            return true;
        },
        [&] { pWorld.runCommand(); }, pPicture);
}

// A second after the window of the new project's wait shows, the server goes silent for good, and
// the user clicks Cancelar a second after the window says so; or the network drops his connection
// and the other's restore ends a second and a half later.
inline writerWaitSeen writerWaitLost(writerWaitStallWorld& pWorld, writerWaitLoss pLoss)
{
    return writerWaitWatch(
        pWorld,
        [&] {
            if (pLoss == writerWaitLoss::StallWithoutEnd)
                pWorld.relay.stall(true);
            else
                pWorld.relay.cut();
        },
        [&](writerWaitSeen& pSeen, TfrmWriterWait& pWindow, qint64 pNow) {
            if (pLoss == writerWaitLoss::NetworkDrops) {
                if (pNow - pSeen.FaultAt >= 1500 && pWorld.other.InTransaction())
                    pWorld.other.CommitTrans();
                return false;
            }
            if (pSeen.SilentAt < 0 || pNow - pSeen.FaultAt < pSeen.SilentAt + 1000)
                return false;
            pSeen.ClickAt = pWorld.beat.now();
            QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
            return true;
        },
        [&] { pWorld.clickNewProject(); });
}

}  // namespace writerwaittest
