// A user's import waits for another user's long command on the same project (the import's
// writers' name is his): the wait lasts longer than a model lock stays fresh. Meanwhile a third
// user opens the importer's model. The importer's lock must stay his while he waits, so the
// third opens the model read-only naming him, and the import, when the other ends, writes into
// the model he still holds. Before, the tick that keeps the lock fresh waited for the import's
// transaction: the lock went stale, the third took the model over, and the import still wrote
// into it. Three program processes on the test server; the stale limit shortened for the run.
#include "ImportWorld.h"

#include "platform/AdoConnection.h"
#include "repository/kModelLock.h"
#include "repository/kfgRecords.h"
#include "support/ProjectWorld.h"
#include "support/TeamWindow.h"

#include <QTest>

#include <chrono>
#include <thread>

namespace importtest {
namespace {

using vimotest::ProjectWorld;

constexpr int kTeamWaitStaleSeconds = 4;
// The other user's command, from the moment all are let go; the third opens the model well after
// the importer's lock would have gone stale, and well before the command ends.
constexpr int kTeamWaitHoldMs = 14000;
constexpr int kTeamWaitOpenMs = 9000;

const std::vector<Node> kTeamWaitFlow = {
    {"N-Start", "Inicio", 5, 160, 150, 255, 40, 40},
    {"N-Task", "Revisar pedido", 3, 190, 300, 245, 100, 60},
    {"N-End", "Fin", 5, 180, 500, 255, 40, 40},
};
const std::vector<Link> kTeamWaitLinks = {{"L-1", "N-Start", "N-Task"}, {"L-2", "N-Task", "N-End"}};

TEST(TeamImportWait, AnImportWaitingLongerThanTheStaleLimitKeepsItsModelsLock)
{
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    QString project, group, model;
    world.bulk([&] {
        project = world.project(QStringLiteral("Alfa"));
        group = world.group(project, QStringLiteral("Ventas"));
        model = world.model(group, QString(), 1, QStringLiteral("Importado"));
        world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 150 WHERE ModelID = ?"), {model});
    });
    const QList<vimotest::TeamOutcome> outcomes = vimotest::runTeam(
        QStringLiteral("TeamImportWait.DISABLED_Member"), world.connection().DatabaseName(),
        {{QStringLiteral("ana"), QStringLiteral("import"), {project, group, model}},
         {QStringLiteral("bea"), QStringLiteral("hold"), {project, group, model}},
         {QStringLiteral("carla"), QStringLiteral("open"), {project, group, model}}},
        120);
    ASSERT_EQ(outcomes.size(), 3);
    for (const vimotest::TeamOutcome& outcome : outcomes)
        ASSERT_TRUE(outcome.Reported) << outcome.Text.toStdString() << "\n" << outcome.Output.toStdString();
    const QString import = outcomes[0].Text, hold = outcomes[1].Text, open = outcomes[2].Text;
    EXPECT_EQ(hold, QStringLiteral("held")) << hold.toStdString();
    EXPECT_TRUE(open.startsWith(QStringLiteral("lock held 0,"))) << open.toStdString();
    EXPECT_TRUE(open.contains(QStringLiteral("ana (pc-ana)"))) << open.toStdString();
    EXPECT_TRUE(import.startsWith(QStringLiteral("imported 1, waited 1,"))) << import.toStdString();
    EXPECT_GT(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = ?"), {model}), 0);
}

// One user of the run. "hold": another user's long command on the project, holding its
// importers' name for a while. "import": the XPDL import into the model he has open, its
// autosave ticking every second. "open": the third, who opens the same model later on.
TEST(TeamImportWait, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    kfgSetModelLockStaleSeconds(kTeamWaitStaleSeconds);
    const QString command = task.Member.Command;
    if (command == QStringLiteral("hold")) {
        vimotest::TeamSession session(task.Database, task.Member.User);
        ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
        AdoConnection& connection = *session.Services.pConnection;
        connection.BeginTrans();
        connection.cSerialiseWriters(kfgProjectImportWriters(task.Member.Arguments.value(0)), QStringLiteral("dbObject"),
                                     AdoConnection::WriterWork::ImportingWorkbook);
        vimotest::teamStart();
        std::this_thread::sleep_for(std::chrono::milliseconds(kTeamWaitHoldMs));
        connection.CommitTrans();
        vimotest::teamReport(QStringLiteral("held"));
        return;
    }
    vimotest::TeamWindow team(task, command == QStringLiteral("import"));
    ASSERT_TRUE(team.problem().isEmpty()) << team.problem().toStdString() << team.Messages.shown().join(u'|').toStdString();
    TfrmMDI& window = team.Window;
    if (command == QStringLiteral("open")) {
        vimotest::teamStart();
        QTest::qWait(kTeamWaitOpenMs);
        const QString problem = team.open();
        TfrmModel* model = window.FModelWindow();
        vimotest::teamReport(QStringLiteral("lock held %1, problem '%2', messages %3")
                                 .arg(model && model->LockHeld)
                                 .arg(problem, team.Messages.shown().join(QLatin1Char('|'))));
        if (model)
            window.FModelSaveClose(model, true);
        return;
    }
    TfrmImportXPDL* dialog = window.FImportXpdlDialog();
    dialog->OnReadTables = [](kClassXPDLImport& pReader, QProgressBar*) {
        fillTables(pReader, kTeamWaitFlow, kTeamWaitLinks);
        return true;
    };
    dialog->DialogFileName = xpdlFile();
    dialog->FFileRead();
    window.tmrAutosave->start(1000);
    vimotest::teamStart();
    QTest::qWait(500);
    const auto started = std::chrono::steady_clock::now();
    dialog->actExecuteExecute();
    const bool waited = std::chrono::steady_clock::now() - started > std::chrono::seconds(kTeamWaitStaleSeconds * 2);
    const bool imported = dialog->LastRunOK && dialog->LastFailure.isEmpty();
    const bool closed = window.FModelSaveClose(window.FModelWindow(), true);
    vimotest::teamReport(QStringLiteral("imported %1, waited %2, closed %3, failure '%4', messages %5")
                             .arg(imported)
                             .arg(waited)
                             .arg(closed)
                             .arg(dialog->LastFailure, team.Messages.shown().join(QLatin1Char('|'))));
}

}  // namespace
}  // namespace importtest
