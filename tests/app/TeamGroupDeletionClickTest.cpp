// A click on a model in the explorer while another user deletes the model's group, each user a
// program process of his own on one MariaDB repository. The deletion is held once it has marked
// (and so locked) every row it deletes, until the click waits for it; then it deletes and
// commits. The click must wait for the deletion and then find the model gone, never meet the
// deletion in a deadlock of the server (each side counts the deadlocks its own connection was the
// victim of, so other test processes on the server tell nothing here).
#include "ModelOpenWorld.h"

#include "maintenance/FormDelete.h"
#include "platform/AdoField.h"
#include "support/EventHook.h"
#include "support/ProjectWorld.h"
#include "support/TeamCommandRun.h"
#include "support/TeamWindow.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

namespace teamgroupclicktest {
namespace {

using vimotest::ProjectWorld;

const QString kChildTest = QStringLiteral("TeamGroupDeletionClick.DISABLED_Member");

struct ClickWorldIds
{
    QString Project, Group, Model, KeptModel;
};

// Project Ventas: the group Pedidos, which is deleted, with the model Alta of 40 linked tasks,
// and the group Otros with a model that stays.
ClickWorldIds buildClickWorld(ProjectWorld& w)
{
    ClickWorldIds ids;
    w.bulk([&] {
        ids.Project = w.project(QStringLiteral("Ventas"));
        ids.Group = w.group(ids.Project, QStringLiteral("Pedidos"));
        ids.Model = w.model(ids.Group, QString(), 1, QStringLiteral("Alta"));
        QString previous, previousOcc;
        for (int i = 0; i < 40; ++i) {
            const QString task = w.object(ids.Group, QStringLiteral("Tarea %1").arg(i));
            const QString occurrence = w.occurrence(task, ids.Model);
            if (!previous.isEmpty())
                w.connectorOcc(w.connector(ids.Group, previous, task), ids.Model, previousOcc, occurrence);
            previous = task;
            previousOcc = occurrence;
        }
        const QString other = w.group(ids.Project, QStringLiteral("Otros"));
        ids.KeptModel = w.model(other, QString(), 1, QStringLiteral("Baja"));
        w.occurrence(w.object(other, QStringLiteral("Paso")), ids.KeptModel);
    });
    return ids;
}

TEST(TeamGroupDeletionClick, AClickOnAModelWhileAnotherUserDeletesItsGroupWaitsForItAndFindsTheModelGone)
{
    for (int run = 0; run < vimotest::teamRepeats(2); ++run) {
        SCOPED_TRACE(run);
        ProjectWorld world(vimotest::DbBackend::MariaDB);
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        const ClickWorldIds ids = buildClickWorld(world);
        const QString folder = vimotest::newTempDir();
        const QStringList arguments{ids.Project, ids.Group, ids.Model, folder};
        const QList<vimotest::TeamOutcome> outcomes =
            vimotest::runTeam(kChildTest, world.connection().DatabaseName(),
                              {{QStringLiteral("ana"), QStringLiteral("click"), arguments},
                               {QStringLiteral("bea"), QStringLiteral("delete"), arguments}});
        ASSERT_EQ(outcomes.size(), 2);
        for (const vimotest::TeamOutcome& outcome : outcomes)
            ASSERT_TRUE(outcome.Reported) << outcome.Text.toStdString() << outcome.Output.toStdString();
        // The click waited for the deletion's commit and then found no model to open, with the
        // status line's text for a model that is gone; the connection is kept.
        EXPECT_EQ(outcomes[0].Text.toStdString(),
                  QStringLiteral("clicked 1, opened 0, victims 0, connected 1, status '  ID de Modelo inválido: %1'")
                      .arg(ids.Model)
                      .toStdString())
            << outcomes[0].Output.toStdString();
        // The deletion ran once, whole, while the click waited for it.
        EXPECT_EQ(outcomes[1].Text.toStdString(), "click waited 1, deleted 1, undone 0, victims 0")
            << outcomes[1].Output.toStdString();
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE GroupID = ?"), {ids.Group}), 0);
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = ?"), {ids.Model}), 0);
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = ?"), {ids.Model}), 0);
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = ? AND (FlagOpen IS NULL OR FlagOpen <> 1)"),
                              {ids.KeptModel}),
                  1);
    }
}

// ---- the two users ----------------------------------------------------------------------------

QString clickSessionFile(const QString& pFolder)
{
    return QDir(pFolder).filePath(QStringLiteral("click-session"));
}

QString clickGoFile(const QString& pFolder)
{
    return QDir(pFolder).filePath(QStringLiteral("go"));
}

// ana: her explorer shows the project, the group and the model; once the deletion holds its rows
// she clicks the model's row.
void runClick(const vimotest::TeamTask& pTask)
{
    const QString model = pTask.Member.Arguments.value(2);
    const QString folder = pTask.Member.Arguments.value(3);
    vimotest::TeamWindow team(pTask, false);
    if (!team.problem().isEmpty()) {
        vimotest::teamReport(QStringLiteral("failed: ") + team.problem());
        return;
    }
    TfrmMDI& window = team.Window;
    AdoConnection* connection = window.Services.pConnection;
    QString session;
    if (kfgQueryOpen(&window.Services.qryAux1, QStringLiteral("SELECT CONNECTION_ID()"))) {
        session = window.Services.qryAux1.Fields(0)->AsString();
        window.Services.qryAux1.Close();
    }
    QFile file(clickSessionFile(folder));
    if (session.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(session.toUtf8()) <= 0) {
        vimotest::teamReport(QStringLiteral("failed: the session's id was not kept"));
        return;
    }
    file.close();
    vimotest::teamStart();
    for (QDeadlineTimer deadline(120000); !QFile::exists(clickGoFile(folder)) && !deadline.hasExpired();)
        QTest::qWait(5);
    const quint64 victims = connection->FDeadlockVictims();
    const bool clicked = modelopentest::clickExplorerNode(window, model);
    for (QDeadlineTimer settle(60000);
         !(window.FlagExplorerReady && !window.SelectingNode && !window.FlagModelOpening) && !settle.hasExpired();)
        QTest::qWait(5);
    QTest::qWait(50);
    vimotest::teamReport(QStringLiteral("clicked %1, opened %2, victims %3, connected %4, status '%5'")
                             .arg(clicked)
                             .arg(window.FModelWindow() != nullptr)
                             .arg(connection->FDeadlockVictims() - victims)
                             .arg(connection->cConnected())
                             .arg(window.staPanels[4]->text()));
}

// bea: deletes the group with the deletion dialog, shown as the program shows it. Held with its
// rows locked, she lets ana click and goes on once ana's session waits for a row.
void runDeletion(const vimotest::TeamTask& pTask)
{
    const QString group = pTask.Member.Arguments.value(1);
    const QString folder = pTask.Member.Arguments.value(3);
    vimotest::TeamSession session(pTask.Database, pTask.Member.User);
    if (!session.problem().isEmpty()) {
        vimotest::teamReport(QStringLiteral("failed: ") + session.problem());
        return;
    }
    AdoConnection* connection = session.Services.pConnection;
    TfrmDelete dialog;
    dialog.FSetQueries(&session.Services.qryExclusive, &session.Services.qryPrintAux);
    dialog.FSetGroup(group);
    bool waited = false;
    // Once the deletion shows the bar of its first table, every row it deletes is marked and
    // locked, and none is deleted yet.
    vimotest::EventHook held(dialog.barCxnOcc, QEvent::ShowToParent, [&] {
        QFile file(clickSessionFile(folder));
        const QString clicker = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        QFile go(clickGoFile(folder));
        go.open(QIODevice::WriteOnly);
        go.close();
        vimotest::TeamServer server(pTask.Database);
        // The server renews what it shows of its transactions only when nobody asked for 0.1 s.
        for (QDeadlineTimer deadline(60000); !waited && !deadline.hasExpired(); QThread::msleep(150))
            waited = server.column(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = "
                                                  "'LOCK WAIT' AND trx_mysql_thread_id = %1")
                                       .arg(clicker.toULongLong()))
                         .value(0)
                         .toInt()
                     > 0;
        return true;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.done(QDialog::Rejected); });
    vimotest::teamStart();
    const quint64 victims = connection->FDeadlockVictims();
    guard.start(180000);
    dialog.exec();
    vimotest::teamReport(QStringLiteral("click waited %1, deleted %2, undone %3, victims %4")
                             .arg(waited)
                             .arg(dialog.FDeleteOK)
                             .arg(dialog.FRolledBack)
                             .arg(connection->FDeadlockVictims() - victims));
}

TEST(TeamGroupDeletionClick, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    if (task.Member.Command == QLatin1String("click"))
        runClick(task);
    else
        runDeletion(task);
}

}  // namespace
}  // namespace teamgroupclicktest
