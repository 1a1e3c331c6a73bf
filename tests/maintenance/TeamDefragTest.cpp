// Defragmentations by two users at once on one MariaDB repository, each of his own project, whose
// fragments lie in a third project's groups, one of them on both users' models: run at once, they
// must leave what they leave one after another.
#include "maintenance/kClassDefrag.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"

#include <gtest/gtest.h>

namespace mainttest {
namespace {

using vimotest::ProjectWorld;

// Two projects to defragment and a third one that lends and borrows: definitions and relationships
// of the third shown only on one project's model, a definition of each project shown on the
// third's model too, a sub-level model of each project's model lying in the third's group, and a
// definition of the third shown on both projects' models. Returns the two projects.
QStringList buildFragmentedProjects(ProjectWorld& w)
{
    QStringList projects;
    w.bulk([&] {
        const QString third = w.project(QStringLiteral("Soporte"));
        const QString thirdGroup = w.group(third, QStringLiteral("Procesos"));
        const QString thirdModel = w.model(thirdGroup, QString(), 1, QStringLiteral("Mapa"));
        const QString shared = w.object(thirdGroup, QStringLiteral("Sistema"));
        w.occurrence(shared, thirdModel);
        for (const QString& name : {QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
            const QString project = w.project(name);
            const QString group = w.group(project, QStringLiteral("Procesos"));
            const QString model = w.model(group, QString(), 1, QStringLiteral("Ventas"));
            const QString own = w.object(group, QStringLiteral("Cliente"));
            const QString ownOcc = w.occurrence(own, model);
            const QString lent = w.object(thirdGroup, QStringLiteral("Pedido"));
            const QString lentOcc = w.occurrence(lent, model);
            const QString link = w.connector(thirdGroup, own, lent);
            w.connectorOcc(link, model, ownOcc, lentOcc);
            const QString exported = w.object(group, QStringLiteral("Factura"));
            w.occurrence(exported, model);
            w.occurrence(exported, thirdModel);
            w.model(thirdGroup, model, 2, QStringLiteral("Detalle ") + name);
            w.occurrence(shared, model);
            projects << project;
        }
    });
    return projects;
}

TEST(TeamDefrag, ProjectsWhoseFragmentsLieInOneThirdProject)
{
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QStringList projects = buildFragmentedProjects(world);
    vimotest::expectTeamSerialisable(
        vimotest::teamCheckOf(QStringLiteral("TeamDefrag.DISABLED_Member"), world.connection().DatabaseName(),
                              vimotest::teamPair(QStringLiteral("defrag"), {projects.value(0)}, {projects.value(1)}),
                              QStringLiteral("result 1, started 1, failed 0")));
}

// One user's defragmentation of his project; its outcome is what the run reported.
TEST(TeamDefrag, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    kClassDefrag defrag;
    defrag.cSetControls(&session.Services.qryMain, nullptr);
    vimotest::teamStart();
    const bool result = defrag.cDefragment(task.Member.Arguments.value(0));
    vimotest::teamReport(QStringLiteral("result %1, started %2, failed %3, found %4, moved %5")
                             .arg(result)
                             .arg(defrag.RunStarted)
                             .arg(defrag.RunFailed)
                             .arg(defrag.QuantFound)
                             .arg(defrag.QuantMoved));
}

}  // namespace
}  // namespace mainttest
