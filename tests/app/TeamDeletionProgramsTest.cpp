// Deletions of whole projects while a team works, each user in a program of his own logged in
// through the login dialog on one MariaDB repository (TeamAtOnce.h): editors open, change, save
// and close the shared and their own models, a user deletes large projects from the explorer one
// after another, and a user whose explorer still shows one of them clicks its model after it is
// gone. Every editor's open, save and close must be right as beside nobody (no "no puede
// bloquear", no save that failed, no lock left), the deletions leave no row of what they deleted
// and no row of no project, the stale click says so without closing the connection, and that
// user's own model still opens and saves. bench/bench_team_at_once --long runs the long mode of
// the editors; VIMO_TEAM_REPEAT runs this more often.
#include "TeamAtOnce.h"

#include "support/TeamCheck.h"

#include <QCoreApplication>
#include <QLabel>

namespace teamtest {
namespace {

const QStringList& deletionChildArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamDeletionPrograms.DISABLED_Child")};
    return arguments;
}

QString deletedProjectOf(int pIndex)
{
    return QStringLiteral("DDEL%1").arg(pIndex + 1);
}

// A click on the node once the explorer takes clicks, until pDone; false when it never came.
bool clickUntil(TfrmMDI& pWindow, const QString& pNode, const std::function<bool()>& pDone)
{
    for (int attempt = 0; attempt < 3 && !pDone(); ++attempt) {
        QDeadlineTimer idle(30000);
        while (!(pWindow.FlagExplorerReady && !pWindow.FlagTreeSelecting && !pWindow.SelectingNode
                 && !pWindow.FlagModelOpening)
               && !idle.hasExpired())
            QTest::qWait(5);
        if (!modelopentest::clickExplorerNode(pWindow, pNode))
            return false;
        QDeadlineTimer deadline(3000);
        while (!pDone() && !deadline.hasExpired())
            QTest::qWait(5);
    }
    return pDone();
}

// The user who deletes: each project of his list chosen in the explorer and deleted with the
// explorer's command (every question answered Yes), the first once the stale user's explorer
// shows it.
void deleterRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TfrmMDI& window = *pProgram.window();
    window.showNormal();
    window.resize(1500, 950);
    const QStringList projects = configList(pConfig, "DeleteProjects");
    vimotest::teamBarrier(QStringLiteral("loaded"));
    for (int p = 0; p < projects.size(); ++p) {
        const QString project = projects[p];
        kClassProcessExplorer& explorer = window.ExplorerServices.ProcessExplorer;
        const bool chosen = clickUntil(window, project, [&] { return explorer.CurrentNode && explorer.ProjectID == project; });
        const qsizetype before = pProgram.Messages.size();
        const qint64 started = vimotest::teamNow();
        QAction* deletion = window.cAction(QStringLiteral("actProjectDelete"));
        const bool offered = chosen && deletion && deletion->isEnabled();
        if (offered)
            deletion->trigger();
        QApplication::processEvents();
        vimotest::teamLog(QStringLiteral("deletion"),
                          {{QStringLiteral("project"), project},
                           {QStringLiteral("offered"), offered},
                           {QStringLiteral("t0"), started},
                           {QStringLiteral("nodeLeft"), explorer.cFindNodeByID(project) != nullptr},
                           {QStringLiteral("status"), window.staPanels[4]->text()},
                           {QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before))}});
        if (p == 0)
            vimotest::teamBarrier(QStringLiteral("deleted"));
    }
}

// The user whose explorer still shows the first deleted project: he loads its models, and once it
// is deleted clicks one of them; then he opens his own model, changes, saves and closes it.
void staleRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString project = pConfig.value(QStringLiteral("StaleProject")).toString();
    const QString model = pConfig.value(QStringLiteral("StaleModel")).toString();
    if (!clickUntil(*hand.window(), project, [&] { return hand.hasNode(model); }))
        hand.problem(QStringLiteral("the project to be deleted did not show its models"));
    vimotest::teamBarrier(QStringLiteral("loaded"));
    vimotest::teamBarrier(QStringLiteral("deleted"));
    const qsizetype before = pProgram.Messages.size();
    TfrmMDI& window = *hand.window();
    const bool clicked = modelopentest::clickExplorerNode(window, model);
    QDeadlineTimer settle(10000);
    while (!(window.FlagExplorerReady && !window.SelectingNode && !window.FlagModelOpening) && !settle.hasExpired())
        QTest::qWait(5);
    QTest::qWait(50);
    vimotest::teamLog(QStringLiteral("stale-click"),
                      {{QStringLiteral("model"), model},
                       {QStringLiteral("clicked"), clicked},
                       {QStringLiteral("status"), window.staPanels[4]->text()},
                       {QStringLiteral("connected"), window.Services.pConnection->cConnected()},
                       {QStringLiteral("opened"), hand.model() != nullptr},
                       {QStringLiteral("nodeLeft"), hand.hasNode(model)},
                       {QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before))}});
    if (hand.model())
        hand.close(model, false);
    const QString user = pConfig.value(QStringLiteral("User")).toString();
    hand.session(privateProjectOf(user), configList(pConfig, "PrivateModels").value(0), false, 1);
}

TEST(TeamDeletionPrograms, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamDeletionPrograms' other cases only";
    EXPECT_NE(vimotest::teamChildRun([](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
                  const QString role = pConfig.value(QStringLiteral("Role")).toString();
                  if (role == QLatin1String("editor"))
                      editorRole(pProgram, pConfig);
                  else if (role == QLatin1String("deleter"))
                      deleterRole(pProgram, pConfig);
                  else if (role == QLatin1String("stale"))
                      staleRole(pProgram, pConfig);
              }),
              2);
}

// Rows that point at a row no longer there, by the columns every command keeps.
QStringList orphanRows(vimotest::TeamRepository& pRepository)
{
    const struct
    {
        const char* What;
        const char* Sql;
    } checks[] = {
        {"groups of no project", "SELECT GroupID FROM dbGroup WHERE DatabaseID NOT IN (SELECT DatabaseID FROM dbDatabase)"},
        {"models of no group", "SELECT ModelID FROM dbModel WHERE GroupID NOT IN (SELECT GroupID FROM dbGroup)"},
        {"definitions of no group", "SELECT ObjectID FROM dbObject WHERE GroupID NOT IN (SELECT GroupID FROM dbGroup)"},
        {"occurrences of no model or definition",
         "SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID NOT IN (SELECT ModelID FROM dbModel)"
         " OR ObjectID NOT IN (SELECT ObjectID FROM dbObject)"},
        {"relationships of no group", "SELECT ConnectorID FROM dbConnector WHERE GroupID NOT IN (SELECT GroupID FROM dbGroup)"},
        {"relationship occurrences of no model, relationship or end",
         "SELECT ConnectorOccID FROM dbConnectorOcc WHERE ModelID NOT IN (SELECT ModelID FROM dbModel)"
         " OR ConnectorID NOT IN (SELECT ConnectorID FROM dbConnector)"
         " OR ObjectOccIDOrigin NOT IN (SELECT ObjectOccID FROM dbObjectOcc)"
         " OR ObjectOccIDDestiny NOT IN (SELECT ObjectOccID FROM dbObjectOcc)"},
        {"views of no project", "SELECT RightID FROM dbUserDatabase WHERE DatabaseID NOT IN (SELECT DatabaseID FROM dbDatabase)"},
    };
    QStringList found;
    for (const auto& check : checks)
        if (const QStringList rows = pRepository.table(QLatin1String(check.Sql)); !rows.isEmpty())
            found << QStringLiteral("%1: %2").arg(QLatin1String(check.What), rows.mid(0, 5).join(QStringLiteral(", ")));
    return found;
}

TEST(TeamDeletionPrograms, DeletionsBesideATeamsOpensSavesAndClosesAndAStaleClick)
{
    for (int run = 1; run <= vimotest::teamRepeats(1); ++run) {
        SCOPED_TRACE(run);
        Plan plan;
        plan.Seed = 40 + unsigned(run);
        plan.Users = 5;  // three editors, the deleter and the stale user
        plan.PrivateModels = 1;
        plan.NewProjects = false;
        plan.Seconds = 5;
        const int editors = 3, deleter = 3, stale = 4;
        vimotest::TeamRepository repository;
        QStringList passwords;
        const QString problem = writeTeamRepository(repository, plan, passwords);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // The projects to delete: large enough that each deletion runs while the others work.
        {
            AdoQuery query(&repository.connection());
            const int flow = sequenceFlowType(&query);
            AdoTransaction transaction(repository.connection());
            for (int p = 0; p < 3; ++p) {
                const QString project = deletedProjectOf(p);
                ASSERT_TRUE(kfgInsertDatabase(&query, project, QStringLiteral("Borrable %1").arg(p + 1), QString(),
                                              QStringLiteral("preparacion"), QStringLiteral("pc")));
                for (int g = 0; g < 3; ++g) {
                    const QString group = QStringLiteral("G%1-%2").arg(project).arg(g + 1);
                    ASSERT_TRUE(kfgInsertGroup(&query, group, QStringLiteral("Grupo %1").arg(g + 1), project, QString(),
                                               QStringLiteral("preparacion"), QStringLiteral("pc")));
                    for (int m = 0; m < 4; ++m)
                        ASSERT_TRUE(writeTeamModel(&query, flow, group, QStringLiteral("M%1-%2-%3").arg(project).arg(g + 1).arg(m + 1),
                                                   QStringLiteral("Modelo %1").arg(m + 1), 100));
                }
            }
            transaction.cCommit();
            for (int p = 0; p < 3; ++p)
                ASSERT_TRUE(repository.addProjectView(userOf(deleter), kTeamProfile, deletedProjectOf(p)));
            ASSERT_TRUE(repository.addProjectView(userOf(stale), kTeamProfile, deletedProjectOf(0)));
        }
        const QString staleModel = QStringLiteral("M%1-1-1").arg(deletedProjectOf(0));
        const QMap<QString, QString> initial = sharedRows(repository, plan);

        vimotest::TeamRun team(QCoreApplication::applicationFilePath(), deletionChildArguments());
        for (int u = 0; u < editors; ++u)
            ASSERT_TRUE(team.start(userOf(u), childConfig(QStringLiteral("editor"), plan, repository.database(), u, passwords[u])));
        QJsonObject deleting = childConfig(QStringLiteral("deleter"), plan, repository.database(), deleter, passwords[deleter]);
        deleting.insert(QStringLiteral("DeleteProjects"),
                        QJsonArray{deletedProjectOf(0), deletedProjectOf(1), deletedProjectOf(2)});
        deleting.insert(QStringLiteral("Barriers"), QJsonArray{QStringLiteral("loaded"), QStringLiteral("deleted")});
        ASSERT_TRUE(team.start(QStringLiteral("deleter"), deleting));
        QJsonObject staleConfig = childConfig(QStringLiteral("stale"), plan, repository.database(), stale, passwords[stale]);
        staleConfig.insert(QStringLiteral("StaleProject"), deletedProjectOf(0));
        staleConfig.insert(QStringLiteral("StaleModel"), staleModel);
        staleConfig.insert(QStringLiteral("Barriers"), QJsonArray{QStringLiteral("loaded"), QStringLiteral("deleted")});
        ASSERT_TRUE(team.start(QStringLiteral("stale"), staleConfig));
        ASSERT_TRUE(team.wait(plan.Seconds + 240)) << "the children ran past their time";

        const Report report = checkTeamRun(team.results(), repository, initial);
        std::printf("run %d: %s\n", run, qPrintable(report.summary()));
        EXPECT_TRUE(report.Problems.isEmpty()) << report.listed(report.Problems).toStdString();
        EXPECT_TRUE(report.Faults.isEmpty()) << report.listed(report.Faults).toStdString();
        EXPECT_GT(report.Saves, editors) << "the editors saved next to nothing";

        qint64 firstDeletion = 0, lastDeletion = 0;
        int deletions = 0;
        for (const vimotest::TeamChildResult& child : team.results())
            for (const QJsonObject& e : child.Events) {
                const QString kind = e.value(QStringLiteral("kind")).toString();
                // What the program showed beyond the deletion's own three questions.
                QStringList told;
                for (const QString& text : e.value(QStringLiteral("messages")).toVariant().toStringList())
                    if (!text.contains(QStringLiteral("CONFIRMACI")))
                        told << text;
                const QString shown = told.join(u'|');
                if (kind == QLatin1String("deletion")) {
                    ++deletions;
                    if (firstDeletion == 0)
                        firstDeletion = e.value(QStringLiteral("t0")).toInteger();
                    lastDeletion = e.value(QStringLiteral("t")).toInteger();
                    EXPECT_TRUE(e.value(QStringLiteral("offered")).toBool()) << eventText(e).toStdString();
                    EXPECT_FALSE(e.value(QStringLiteral("nodeLeft")).toBool())
                        << "the deletion was not done: " << eventText(e).toStdString();
                    EXPECT_TRUE(shown.isEmpty()) << eventText(e).toStdString();
                } else if (kind == QLatin1String("stale-click")) {
                    EXPECT_EQ(e.value(QStringLiteral("status")).toString(), QStringLiteral("  ID de Modelo inválido: ") + staleModel);
                    EXPECT_TRUE(e.value(QStringLiteral("connected")).toBool()) << "the click closed the connection";
                    EXPECT_FALSE(e.value(QStringLiteral("opened")).toBool());
                    EXPECT_FALSE(e.value(QStringLiteral("nodeLeft")).toBool()) << "the tree still shows the deleted model";
                    EXPECT_TRUE(shown.isEmpty()) << eventText(e).toStdString();
                }
            }
        EXPECT_EQ(deletions, 3);
        // The deletions ran while the editors worked.
        std::printf("run %d: deletions from %lld to %lld ms after the first\n", run, 0LL,
                    static_cast<long long>(lastDeletion - firstDeletion));
        EXPECT_EQ(repository.table(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE DatabaseID LIKE 'DDEL%'")),
                  QStringList());
        EXPECT_EQ(repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelID LIKE 'MDDEL%'")), QStringList());
        EXPECT_EQ(orphanRows(repository), QStringList());
    }
}

}  // namespace
}  // namespace teamtest
