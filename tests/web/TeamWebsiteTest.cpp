// A project's web site published by one user while another makes and deletes models of it and
// commits each: every site told complete has every page its pages link to, each model page's
// map included.
#include "WebFixture.h"
#include "WebsiteFixture.h"

#include "repository/kfgRecords.h"
#include "support/ProjectWorld.h"
#include "support/TeamCommandRun.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "web/kfgWebsiteFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

constexpr int kTeamSiteModels = 4;
constexpr int kTeamSiteTasks = 40;
constexpr int kTeamSiteRounds = 3;

// The models' names sort as they were made: the oldest is deleted first.
QString teamSiteModelName(int pNumber)
{
    return QStringLiteral("Proceso %1").arg(pNumber, 5, 10, QLatin1Char('0'));
}

// A level-one model of the group with its tasks, each with a description (so a page of its own)
// and shown only there; in one transaction of the query's connection.
bool teamSiteModel(AdoQuery* pQuery, const QString& pGroup, const QString& pName, const QString& pUser)
{
    return kfgRunInTransaction(pQuery, [&] {
        const QString model = QStringLiteral("M") + kfgNewGUID();
        if (!kfgInsertModel(pQuery, model, pGroup, QString(), pName, 1, 1, QStringLiteral("d"), pUser, pUser))
            return false;
        for (int i = 0; i < kTeamSiteTasks; ++i) {
            const QString object = QStringLiteral("O") + kfgNewGUID();
            if (!kfgInsertObject(pQuery, object, pGroup, QStringLiteral("Tarea %1").arg(i), 1, QString(),
                                 QStringLiteral("Paso %1").arg(i), pUser, pUser, 0)
                || !kfgInsertObjOcc(pQuery, QStringLiteral("S") + kfgNewGUID(), 1, object, model, 20 + 120 * (i % 8),
                                    20 + 80 * (i / 8), 100, 60, 0, 0, 0, 0, pUser, pUser, i, 0))
                return false;
        }
        return true;
    });
}

// The model deleted as the explorer deletes one: its occurrences, the definitions shown nowhere
// else, then the model; in one transaction.
bool teamSiteDelete(AdoQuery* pQuery, const QString& pModel)
{
    return kfgRunInTransaction(pQuery, [&] {
        const kSqlParams model{{QStringLiteral("ModelID"), pModel}};
        const kSqlParams twice{{QStringLiteral("M1"), pModel}, {QStringLiteral("M2"), pModel}};
        return kfgQueryExec(pQuery,
                            QStringLiteral("DELETE FROM dbObject WHERE ObjectID IN (SELECT ObjectID FROM dbObjectOcc WHERE "
                                           "ModelID = :M1) AND ObjectID NOT IN (SELECT ObjectID FROM dbObjectOcc WHERE "
                                           "ModelID <> :M2)"),
                            twice)
                   >= 0
               && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = :ModelID"), model) >= 0
               && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbModel WHERE ModelID = :ModelID"), model) == 1;
    });
}

TEST(TeamWebsite, ASitePublishedWhileAnotherUserDeletesModelsHasEveryPageItLinksTo)
{
    vimotest::ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QString project = world.project(QStringLiteral("Ventas"));
    const QString group = world.group(project, QStringLiteral("Procesos"));
    for (int i = 0; i < kTeamSiteModels; ++i)
        ASSERT_TRUE(teamSiteModel(&world.Services.qryMain, group, teamSiteModelName(i), QStringLiteral("mvimo")));
    const QString shared = vimotest::newTempDir();
    const QList<vimotest::TeamOutcome> outcomes =
        vimotest::runTeam(QStringLiteral("TeamWebsite.DISABLED_Member"), world.connection().DatabaseName(),
                          {{QStringLiteral("ana"), QStringLiteral("models"), {project, group, shared}},
                           {QStringLiteral("bea"), QStringLiteral("publish"), {project, group, shared}}});
    ASSERT_EQ(outcomes.size(), 2);
    for (const vimotest::TeamOutcome& outcome : outcomes)
        ASSERT_TRUE(outcome.Reported) << outcome.Output.toStdString();
    EXPECT_TRUE(vimotest::teamOverlapped(outcomes));
    EXPECT_TRUE(outcomes[0].Text.endsWith(QStringLiteral("to the end"))) << outcomes[0].Text.toStdString();
    const QStringList rounds = outcomes[1].Text.split(u'|');
    ASSERT_EQ(rounds.size(), kTeamSiteRounds) << outcomes[1].Text.toStdString();
    for (int round = 1; round <= kTeamSiteRounds; ++round) {
        SCOPED_TRACE(round);
        // Each publication ran while the other user committed, and was told complete: a site
        // that holds proves something only then.
        const QString said = rounds[round - 1].section(QStringLiteral(" ~ "), 0, 0);
        EXPECT_GE(rounds[round - 1].section(QStringLiteral(" ~ commits "), 1).toInt(), 1)
            << "no commit while the site was published: " << outcomes[1].Text.toStdString();
        EXPECT_EQ(said.toStdString(), "complete");
        if (said != QStringLiteral("complete"))
            continue;
        const webtest::Walk walk = webtest::walkSite(QDir(shared).filePath(QStringLiteral("site%1/").arg(round)));
        EXPECT_GT(walk.Pages, kTeamSiteTasks);
        EXPECT_EQ(walk.Missing.size(), 0) << walk.Missing.mid(0, 5).join(u'\n').toStdString();
    }
}

// ana deletes a model of the project and makes a new one, commit after commit, until bea's last
// publication is over; bea publishes the whole project into a new folder, round after round, as
// the dialog runs the publication.
TEST(TeamWebsite, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    const QString project = task.Member.Arguments.value(0);
    const QString group = task.Member.Arguments.value(1);
    const QString shared = task.Member.Arguments.value(2);
    const QString over = QDir(shared).filePath(QStringLiteral("over"));
    // One byte for each of ana's commits: bea counts those made while a publication ran.
    QFile commitsFile(QDir(shared).filePath(QStringLiteral("commits")));
    AdoQuery* query = &session.Services.qryMain;
    if (task.Member.Command == QStringLiteral("models")) {
        int commits = 0;
        bool failed = false;
        vimotest::teamStart();
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(over) && clock.elapsed() < 240000 && !failed) {
            const QString oldest = kfgSelectString(query, QStringLiteral("ModelID"), QStringLiteral("dbModel"),
                                                   QStringLiteral("GroupID = :GroupID ORDER BY Name"),
                                                   {{QStringLiteral("GroupID"), group}});
            failed = oldest.isEmpty() || !teamSiteDelete(query, oldest)
                     || !teamSiteModel(query, group, teamSiteModelName(kTeamSiteModels + commits), task.Member.User);
            commits += failed ? 0 : 1;
            if (!failed && commitsFile.open(QIODevice::Append)) {
                commitsFile.write("c");
                commitsFile.close();
            }
        }
        vimotest::teamReport(QStringLiteral("commits %1, %2").arg(commits).arg(failed ? "stopped" : "to the end"));
        return;
    }
    if (!kfgWebsiteDefaultsWrite(kfgProgramFolder() + QStringLiteral("Website/"))) {
        vimotest::teamReport(QStringLiteral("defaults not written"));
        return;
    }
    webtest::EngineWorld site;
    site.lendQueries(session.Services.pConnection);
    QList<QImage> icons, states;
    kClassWebsite& engine = site.Engine;
    engine.cSetServices([&session] { return session.Services.pConnection; }, &session.Services.Methodology, &icons, &states);
    QTreeWidget tree;
    QTreeWidgetItem* node = kfgTreeAddNodeID(&tree, nullptr, QStringLiteral("Ventas"), project);
    const webtest::ThemeTexts theme = webtest::themeTexts();
    QStringList said;
    vimotest::teamStart();
    for (int round = 1; round <= kTeamSiteRounds; ++round) {
        const QString target = QDir(shared).filePath(QStringLiteral("site%1/").arg(round));
        QDir().mkpath(target);
        engine.FSetDir_Source(engine.ProgramWebsiteDir);
        engine.FSetDir_Target(target);
        engine.cSetDatasets(site.QueryModel.get(), site.QueryPage.get(), site.QueryAux.get(), site.QueryKeepAlive.get());
        engine.cSetScope(1, project, QString(), QString(), node, nullptr, nullptr);
        engine.cSetObjectOptions(true, true, true);
        engine.cSetEncoding(false);
        engine.cSetShowLogo();
        engine.cSetStyles(theme.Model, theme.Explorer, theme.Report, theme.Welcome, theme.Highlight);
        const qint64 commitsBefore = QFileInfo(commitsFile).size();
        const bool complete = engine.cPublish(false, QString(), QString());
        said << (complete ? QStringLiteral("complete") : QStringLiteral("not complete"))
                    + QStringLiteral(" ~ commits %1").arg(QFileInfo(commitsFile).size() - commitsBefore);
    }
    QFile mark(over);
    mark.open(QIODevice::WriteOnly);
    vimotest::teamReport(said.join(u'|'));
}

}  // namespace
