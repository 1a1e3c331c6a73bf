// Deletions by several users at once on one MariaDB repository, each in a program of his own on
// his own project, group or model: definitions that the others' models show, objects shared by
// groups and models of one project, the objects-repository groups they move to. Run at once,
// they must leave what they leave one after another.
#include "maintenance/FormDelete.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace mainttest {
namespace {

using vimotest::ProjectWorld;
using vimotest::TeamCheck;

const QString kChildTest = QStringLiteral("TeamDelete.DISABLED_Member");

// The world's database stays while the check runs; ProjectWorld drops it at the end.
struct DeleteTeamWorld
{
    ProjectWorld World{vimotest::DbBackend::MariaDB};
    QString database() { return World.connection().DatabaseName(); }
};

// Two projects, each with a group of two models (the second a sub-level of the first) and its
// objects repository, and a third project whose model shows definitions of both: each deleted
// project's definitions that the other's model shows, and those the third one's shows, are the
// ones a deletion moves. Returns {first, second, third}.
QStringList buildLinkedProjects(ProjectWorld& w)
{
    QStringList projects;
    w.bulk([&] {
        const QString third = w.project(QStringLiteral("Soporte"));
        const QString thirdGroup = w.group(third, QStringLiteral("Procesos"));
        const QString thirdModel = w.model(thirdGroup, QString(), 1, QStringLiteral("Mapa"));
        const QString shared = w.object(thirdGroup, QStringLiteral("Sistema"));
        const QString sharedOcc = w.occurrence(shared, thirdModel);
        struct Side
        {
            QString Project, Group, Model, Sub, Kept, Inner, Crossing;
            QString KeptOcc, CrossingOcc;
        };
        Side sides[2];
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[s];
            side.Project = w.project(s == 0 ? QStringLiteral("Alfa") : QStringLiteral("Beta"));
            side.Group = w.group(side.Project, QStringLiteral("Procesos"));
            side.Model = w.model(side.Group, QString(), 1, QStringLiteral("Ventas"));
            side.Sub = w.model(side.Group, side.Model, 2, QStringLiteral("Detalle"));
            side.Kept = w.object(side.Group, QStringLiteral("Cliente"));
            side.Inner = w.object(side.Group, QStringLiteral("Pedido"));
            side.Crossing = w.object(side.Group, QStringLiteral("Factura"));
            const QString keptHome = w.occurrence(side.Kept, side.Model);
            const QString innerHome = w.occurrence(side.Inner, side.Model);
            w.occurrence(side.Inner, side.Sub);
            w.occurrence(side.Crossing, side.Model);
            side.KeptOcc = w.occurrence(side.Kept, thirdModel);
            const QString inner = w.connector(side.Group, side.Kept, side.Inner);
            w.connectorOcc(inner, side.Model, keptHome, innerHome);
            const QString toShared = w.connector(side.Group, side.Kept, shared);
            w.connectorOcc(toShared, thirdModel, side.KeptOcc, sharedOcc);
            w.occurrence(shared, side.Model);
            w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {side.Sub, side.Inner});
            projects << side.Project;
        }
        // Each project's third definition is shown on the other's model as well.
        for (int s = 0; s < 2; ++s)
            w.occurrence(sides[s].Crossing, sides[1 - s].Model);
        w.exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, GroupID, ModelID, DateSince, DateUntil)"
                              " VALUES (1, 'U1', ?, NULL, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                              " (2, 'U1', ?, ?, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00')"),
               {sides[0].Project, sides[1].Project, sides[1].Group});
        projects << third;
    });
    return projects;
}

// One project with four groups and its objects repository: the first two are deleted, the third
// and the repository stay. Definitions of each deleted group shown on the staying group's model,
// one shown on both deleted groups' models, relationships between them. A second project stays
// as it is. Returns {first group, second group, untouched project}; with pModels, the first
// models of the two groups instead of the groups.
QStringList buildSharedGroups(ProjectWorld& w, bool pModels)
{
    QStringList ids;
    w.bulk([&] {
        const QString project = w.project(QStringLiteral("Alfa"));
        const QString staying = w.group(project, QStringLiteral("Soporte"));
        const QString stayingModel = w.model(staying, QString(), 1, QStringLiteral("Mapa"));
        QString groups[2], models[2], shownElsewhere[2], shownOccs[2], homes[2];
        for (int g = 0; g < 2; ++g) {
            groups[g] = w.group(project, QStringLiteral("Grupo %1").arg(g + 1));
            models[g] = w.model(groups[g], QString(), 1, QStringLiteral("Proceso"));
            const QString sub = w.model(groups[g], models[g], 2, QStringLiteral("Detalle"));
            shownElsewhere[g] = w.object(groups[g], QStringLiteral("Cliente"));
            homes[g] = w.occurrence(shownElsewhere[g], models[g]);
            shownOccs[g] = w.occurrence(shownElsewhere[g], stayingModel);
            const QString alone = w.object(groups[g], QStringLiteral("Tarea"));
            const QString aloneOcc = w.occurrence(alone, models[g]);
            w.occurrence(alone, sub);
            const QString link = w.connector(groups[g], shownElsewhere[g], alone);
            w.connectorOcc(link, models[g], homes[g], aloneOcc);
        }
        // A definition of the first group drawn on both groups' models, and one of the staying
        // group drawn on both.
        const QString both = w.object(groups[0], QStringLiteral("Factura"));
        const QString bothFirst = w.occurrence(both, models[0]);
        const QString bothSecond = w.occurrence(both, models[1]);
        const QString mine = w.object(staying, QStringLiteral("Sistema"));
        w.occurrence(mine, models[0]);
        w.occurrence(mine, models[1]);
        // A relationship of the second group from its definition to the first's, shown on the
        // staying model and on both deleted ones.
        const QString across = w.connector(groups[1], shownElsewhere[1], shownElsewhere[0]);
        w.connectorOcc(across, stayingModel, shownOccs[1], shownOccs[0]);
        w.connectorOcc(across, models[1], homes[1], bothSecond);
        w.connectorOcc(across, models[0], bothFirst, homes[0]);
        const QString other = w.project(QStringLiteral("Beta"));
        const QString otherGroup = w.group(other, QStringLiteral("Ventas"));
        const QString otherModel = w.model(otherGroup, QString(), 1, QStringLiteral("Mapa"));
        w.occurrence(w.object(otherGroup, QStringLiteral("Cliente")), otherModel);
        w.exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, GroupID, ModelID, DateSince, DateUntil)"
                              " VALUES (1, 'U1', ?, ?, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                              " (2, 'U1', ?, ?, ?, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                              " (3, 'U1', ?, NULL, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00')"),
               {project, groups[0], project, groups[1], models[1], other});
        ids = pModels ? QStringList{models[0], models[1], other} : QStringList{groups[0], groups[1], other};
    });
    return ids;
}

void expectDeletionsSerialisable(DeleteTeamWorld& pWorld, const QString& pCommand, const QStringList& pIds,
                                 const QStringList& pUntouched)
{
    TeamCheck check = vimotest::teamCheckOf(kChildTest, pWorld.database(),
                                            vimotest::teamPair(pCommand, {pIds.value(0)}, {pIds.value(1)}),
                                            QStringLiteral("deleted 1, undone 0"));
    check.UntouchedProjects = pUntouched;
    vimotest::expectTeamSerialisable(check);
}

TEST(TeamDelete, ProjectsWhoseModelsShowEachOthersDefinitions)
{
    DeleteTeamWorld world;
    ASSERT_TRUE(world.World.problem().isEmpty()) << world.World.problem().toStdString();
    const QStringList projects = buildLinkedProjects(world.World);
    expectDeletionsSerialisable(world, QStringLiteral("project"), projects, {});
}

TEST(TeamDelete, GroupsOfOneProjectSharingDefinitions)
{
    DeleteTeamWorld world;
    ASSERT_TRUE(world.World.problem().isEmpty()) << world.World.problem().toStdString();
    const QStringList ids = buildSharedGroups(world.World, false);
    expectDeletionsSerialisable(world, QStringLiteral("group"), ids, {ids.value(2)});
}

TEST(TeamDelete, ModelsOfOneProjectSharingDefinitions)
{
    DeleteTeamWorld world;
    ASSERT_TRUE(world.World.problem().isEmpty()) << world.World.problem().toStdString();
    const QStringList ids = buildSharedGroups(world.World, true);
    expectDeletionsSerialisable(world, QStringLiteral("model"), ids, {ids.value(2)});
}

// One user's deletion, as the explorer starts it; its outcome is what the dialog ended with.
TEST(TeamDelete, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    TfrmDelete dialog;
    dialog.FSetQueries(&session.Services.qryExclusive, &session.Services.qryPrintAux);
    const QString id = task.Member.Arguments.value(0);
    if (task.Member.Command == QLatin1String("project"))
        dialog.FSetProject(id);
    else if (task.Member.Command == QLatin1String("group"))
        dialog.FSetGroup(id);
    else
        dialog.FSetModel(id, QStringLiteral("''"));
    vimotest::teamStart();
    dialog.FExecute();
    QStringList counters;
    for (const QLabel* counter : {dialog.valGroup, dialog.valModel, dialog.valObjDef, dialog.valObjOcc, dialog.valCxnDef,
                                  dialog.valCxnOcc})
        counters << counter->text();
    vimotest::teamReport(QStringLiteral("deleted %1, undone %2, refusal '%3', counters %4")
                             .arg(dialog.FDeleteOK)
                             .arg(dialog.FRolledBack)
                             .arg(dialog.FRefusal, counters.join(QLatin1Char(' '))));
}

}  // namespace
}  // namespace mainttest
