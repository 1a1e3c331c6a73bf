// Long commands of a team on one MariaDB repository that the server ends or holds up: a workbook
// import and a backup restore at once, one of them taken by the server as a deadlock's victim
// (the deadlock is real: a session of the test holds a row the victim's group insert asks for,
// then asks for the row the victim holds), and a long restore beside another user's new
// project. Each run at once must leave what the same commands leave one after another, and give
// each user the outcome he had then.
#include "core/FormWriterWait.h"
#include "explorer/kClassExplorerCommands.h"
#include "files/kClassFile.h"
#include "support/ProjectWorld.h"
#include "support/ServerEnds.h"
#include "support/TeamCheck.h"
#include "support/TeamWorkbook.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

namespace mainttest {
namespace {

using vimotest::ProjectWorld;
using vimotest::TeamMember;
using vimotest::TeamOutcome;

const QString kServerEndChild = QStringLiteral("TeamServerEnd.DISABLED_Member");

// A project Alfa (a group Procesos with a model of two objects) and its backup; the world also
// holds the rows the test's deadlocks take.
struct ServerEndWorld
{
    ServerEndWorld() : World(vimotest::DbBackend::MariaDB)
    {
        if (!World.problem().isEmpty())
            return;
        World.bulk([&] {
            const QString project = World.project(QStringLiteral("Alfa"));
            const QString group = World.group(project, QStringLiteral("Procesos"));
            const QString model = World.model(group, QString(), 1, QStringLiteral("Ventas"));
            World.occurrence(World.object(group, QStringLiteral("Pedido")), model);
            World.occurrence(World.object(group, QStringLiteral("Factura")), model);
            Project = project;
        });
        Backup = QDir(vimotest::newTempDir()).filePath(QStringLiteral("alfa.vbk"));
        kClassFile backup;
        EXPECT_TRUE(backup.cExport_ProjectData(&World.Services.qryAux1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, Project, Backup));
        vimotest::MariaDbDeadlock tables(Database());
        EXPECT_TRUE(tables.problem().isEmpty()) << tables.problem().toStdString();
        vimotest::fixWorldDates(Database());
    }
    QString Database() { return World.connection().DatabaseName(); }

    ProjectWorld World;
    QString Project;
    QString Backup;
};

// A copy of the world whose group insert of pGroup runs pSteps first (inside the inserting
// transaction).
QString serverEndCopy(const QString& pWorld, const QString& pGroup, const QString& pSteps)
{
    QString problem;
    const QString copy = vimotest::copyMariaDbDatabase(pWorld, &problem);
    EXPECT_FALSE(copy.isEmpty()) << problem.toStdString();
    vimotest::TeamServer server(copy);
    server.exec(QStringLiteral("CREATE TRIGGER se_group BEFORE INSERT ON dbGroup FOR EACH ROW BEGIN IF NEW.Name = '%1' "
                               "THEN %2; END IF; END")
                    .arg(pGroup, pSteps));
    EXPECT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
    return copy;
}

// An outcome is what the command reported, then what the run met on its way (deadlocks, waits),
// which differs between the run at once and the runs one after another.
const QChar kServerEndMet(0x1E);
QString serverEndResult(const TeamOutcome& pOutcome)
{
    return pOutcome.Text.section(kServerEndMet, 0, 0);
}
QString serverEndMet(const TeamOutcome& pOutcome)
{
    return pOutcome.Text.section(kServerEndMet, 1);
}

// The members one after another on one copy, then at once on another, with what runs beside the
// team meanwhile: the rows and each member's outcome must be the same; gives the outcomes at once.
QList<TeamOutcome> serverEndCompare(ServerEndWorld& pWorld, const QList<TeamMember>& pMembers, const QString& pGroup,
                                    const QString& pSteps, const std::function<void(const QString&)>& pBeside)
{
    const QString alone = serverEndCopy(pWorld.Database(), pGroup, pSteps);
    QList<TeamOutcome> inTurn;
    for (const TeamMember& member : pMembers)
        inTurn << vimotest::runTeam(kServerEndChild, alone, {member}).value(0);
    const QString together = serverEndCopy(pWorld.Database(), pGroup, pSteps);
    pBeside(together);
    const QList<TeamOutcome> atOnce = vimotest::runTeam(kServerEndChild, together, pMembers);
    EXPECT_TRUE(vimotest::teamOverlapped(atOnce)) << "the commands did not run through each other";
    for (qsizetype i = 0; i < pMembers.size(); ++i) {
        SCOPED_TRACE(pMembers[i].User.toStdString());
        EXPECT_TRUE(inTurn[i].Reported) << inTurn[i].Text.toStdString() << inTurn[i].Output.toStdString();
        EXPECT_TRUE(atOnce[i].Reported) << atOnce[i].Text.toStdString() << atOnce[i].Output.toStdString();
        EXPECT_TRUE(serverEndResult(inTurn[i]).contains(QStringLiteral(" 1 as "))) << inTurn[i].Text.toStdString();
        EXPECT_EQ(serverEndResult(atOnce[i]).toStdString(), serverEndResult(inTurn[i]).toStdString())
            << atOnce[i].Output.toStdString();
    }
    const QString difference =
        vimotest::teamDifference(vimotest::teamRows(alone, pWorld.Database()), vimotest::teamRows(together, pWorld.Database()));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    vimotest::dropMariaDbDatabase(alone);
    vimotest::dropMariaDbDatabase(together);
    return atOnce;
}

}  // namespace

// The victim's run is undone by the server whole; it runs again and succeeds, and the repository
// holds what the two commands one after the other leave. Before, the workbook went on writing
// after its groups were refused: its later rows were kept one by one, and the import said it
// failed; the restore said the database refused it, in the server's English.
TEST(TeamServerEnd, AWorkbookImportAndARestoreTakenAsADeadlocksVictimRunAgainWhole)
{
    ServerEndWorld world;
    ASSERT_TRUE(world.World.problem().isEmpty()) << world.World.problem().toStdString();
    const QList<TeamMember> members{TeamMember{QStringLiteral("ana"), QStringLiteral("workbook"), {QStringLiteral("Acme")}},
                                    TeamMember{QStringLiteral("bea"), QStringLiteral("restore"), {world.Backup}}};
    // The workbook's group "Ventas", the restore's "Procesos": each in its turn the victim.
    for (const QString& group : {QStringLiteral("Ventas"), QStringLiteral("Procesos")}) {
        SCOPED_TRACE(group.toStdString());
        for (int run = 0; run < vimotest::teamRepeats(1); ++run) {
            std::unique_ptr<vimotest::MariaDbDeadlock> deadlock;
            const QList<TeamOutcome> atOnce =
                serverEndCompare(world, members, group, vimotest::MariaDbDeadlock::victimSteps(), [&](const QString& pCopy) {
                    deadlock = std::make_unique<vimotest::MariaDbDeadlock>(pCopy);
                    deadlock->arm(120);
                });
            EXPECT_TRUE(deadlock->sprung()) << deadlock->problem().toStdString();
            // The member whose group it was met the deadlock and ran again.
            const TeamOutcome& victim = atOnce.value(group == QStringLiteral("Ventas") ? 0 : 1);
            EXPECT_EQ(serverEndMet(victim).toStdString(), "victims 1") << victim.Output.toStdString();
        }
    }
}

// Another user's new project waits for the whole of a long restore (both name a new project),
// showing the wait, and then is made: as one after the other. Before, it failed once half the
// answer time had passed, asking the user to check his write privileges.
TEST(TeamServerEnd, ANewProjectBesideAnotherUsersLongRestoreWaitsAndThenIsMade)
{
    ServerEndWorld world;
    ASSERT_TRUE(world.World.problem().isEmpty()) << world.World.problem().toStdString();
    // The new project starts while the restore runs: the restore's group insert takes 4 s, twice
    // the new project's bound on a wait without the program's wait window (half its answer time).
    const QList<TeamMember> members{TeamMember{QStringLiteral("ana"), QStringLiteral("restore"), {world.Backup}},
                                    TeamMember{QStringLiteral("bea"), QStringLiteral("new project"), {QStringLiteral("Nuevo")}}};
    const QList<TeamOutcome> atOnce =
        serverEndCompare(world, members, QStringLiteral("Procesos"), QStringLiteral("DO SLEEP(4)"), [](const QString&) {});
    EXPECT_TRUE(serverEndMet(atOnce.value(1)).startsWith(QStringLiteral("waited: Otro usuario del repositorio está "
                                                                        "restaurando un backup.")))
        << atOnce.value(1).Text.toStdString();
}

// One user's command, as the program runs it; its outcome is what the command reported and what
// it met on the way.
TEST(TeamServerEnd, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    AdoConnection& connection = *session.Services.pConnection;
    const QString command = task.Member.Command;
    const QString argument = task.Member.Arguments.value(0);
    const auto victims = [&] { return QStringLiteral("victims %1").arg(connection.FDeadlockVictims()); };
    if (command == QLatin1String("workbook")) {
        // The command ends before the victims are counted.
        const QString outcome = vimotest::teamImportWorkbook(session, argument);
        vimotest::teamReport(outcome + kServerEndMet + victims());
    } else if (command == QLatin1String("restore")) {
        // The command ends before the victims are counted.
        const QString outcome = vimotest::teamRestoreBackup(session, argument);
        vimotest::teamReport(outcome + kServerEndMet + victims());
    } else if (command == QLatin1String("new project")) {
        // As the program: its main window shows a wait, with a cancel nobody presses here. A wait
        // without the window is bounded by half the answer time: two seconds.
        QWidget mainWindow;
        kfgInstallWriterWaitWindow(&mainWindow);
        connection.cSetAnswerTimeout(4);
        kClassExplorerCommands commands;
        commands.cSetControls(&session.Services, &session.ExplorerServices, nullptr, nullptr);
        vimotest::teamStart();
        // Once the other's restore has begun.
        QThread::msleep(700);
        const bool created = commands.FProjectCreateEmpty(argument, QStringLiteral("Grupo"));
        const TfrmWriterWait* wait = kfgWriterWaitWindow();
        vimotest::teamReport(QStringLiteral("created 1 as '%1', messages %2")
                                 .arg(created ? argument : QStringLiteral("nothing"),
                                      session.Messages.shown().join(QLatin1Char('|')))
                                 .replace(QStringLiteral("created 1 as 'nothing'"), QStringLiteral("created 0"))
                             + kServerEndMet + (wait ? QStringLiteral("waited: ") + wait->lblWork->text() : QStringLiteral("no wait")));
        kfgRemoveWriterWaitWindow(&mainWindow);
    }
}

}  // namespace mainttest
