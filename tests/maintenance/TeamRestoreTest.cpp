// Backup restores by two users at once on one MariaDB repository, each restoring a project as a
// new one: the restores look up which names are taken and write their rows a batch at a time.
// Run at once, they must leave what they leave one after another.
#include "files/kClassFile.h"
#include "repository/kfgRecords.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>

#include <stdexcept>

namespace mainttest {
namespace {

using vimotest::ProjectWorld;

// A project with a group of a model and its sub-level model, definitions of a free and of a
// name-unique type with the same names in both, a relationship with its occurrence and record;
// the two projects are called Alfa and Beta. Returns their ids.
QStringList buildBackedUpProjects(ProjectWorld& w)
{
    QStringList projects;
    w.bulk([&] {
        for (const QString& name : {QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
            const QString project = w.project(name);
            const QString group = w.group(project, QStringLiteral("Procesos"));
            const QString model = w.model(group, QString(), 1, QStringLiteral("Ventas"));
            const QString sub = w.model(group, model, 2, QStringLiteral("Pedido"));
            const QString task = w.object(group, QStringLiteral("Pedido"));
            const QString clerk = w.object(w.repository(project), QStringLiteral("Vendedor"));
            w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 21 WHERE ObjectID = ?"), {clerk});
            w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {sub, task});
            const QString taskOcc = w.occurrence(task, model);
            const QString clerkOcc = w.occurrence(clerk, model);
            w.occurrence(task, sub);
            const QString flow = w.connector(group, clerk, task);
            w.connectorOcc(flow, model, clerkOcc, taskOcc);
            if (!kfgInsertProject(&w.Services.qryMain, flow, project))
                throw std::runtime_error("project record");
            projects << project;
        }
    });
    return projects;
}

QString backupOf(ProjectWorld& w, const QString& pProject)
{
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("project.vbk"));
    kClassFile backup;
    EXPECT_TRUE(backup.cExport_ProjectData(&w.Services.qryAux1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, pProject, file));
    return file;
}

// The projects the backups were made of keep every row.
void expectRestoresSerialisable(ProjectWorld& pWorld, const QStringList& pFiles, const QStringList& pProjects)
{
    vimotest::TeamCheck check =
        vimotest::teamCheckOf(QStringLiteral("TeamRestore.DISABLED_Member"), pWorld.connection().DatabaseName(),
                              vimotest::teamPair(QStringLiteral("restore"), {pFiles.value(0)}, {pFiles.value(1)}),
                              QStringLiteral("restored 1"));
    check.UntouchedProjects = pProjects;
    vimotest::expectTeamSerialisable(check);
}

TEST(TeamRestore, TwoProjectsAsNewOnes)
{
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QStringList projects = buildBackedUpProjects(world);
    expectRestoresSerialisable(world, {backupOf(world, projects.value(0)), backupOf(world, projects.value(1))}, projects);
}

// Both users restore the one backup: each gets a new project, under a name of its own.
TEST(TeamRestore, OneBackupTwiceAsNewProjects)
{
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QStringList projects = buildBackedUpProjects(world);
    const QString file = backupOf(world, projects.value(0));
    expectRestoresSerialisable(world, {file, file}, projects);
}

// One user's restore of a backup file as a new project, as the restore dialog runs it; its
// outcome is what the dialog reported.
TEST(TeamRestore, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    vimotest::teamReport(vimotest::teamRestoreBackup(session, task.Member.Arguments.value(0)));
}

}  // namespace
}  // namespace mainttest
