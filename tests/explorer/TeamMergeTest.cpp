// The explorer's copies and moves by two users at once on one MariaDB repository: projects,
// groups and models copied into two other projects, one source read by both, objects of
// name-unique types joined by name with those of each target, each target's objects repository
// found by its name; models moved within one project to groups of their own. Run at once, they
// must leave what they leave one after another.
#include "explorer/FormMerge.h"
#include "repository/kfgRecords.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vimotest::ProjectWorld;
using vimotest::TeamCheck;

// The ids the copies and moves name.
struct MergeTeamIds
{
    QString Alfa, Beta, Tango, Uniform;
    QString AlfaGroup, BetaGroup, AlfaModel, AlfaSecondModel, AlfaSpareGroup, AlfaOtherSpareGroup;
};

// Alfa and Beta, the sources, each with a group of a model, its sub-level model and a second
// first-level model, a definition of a name-unique type in its objects repository and a
// relationship; Alfa's model shows a definition of Beta. Tango and Uniform, the targets, each
// with a model and a definition of the name-unique type under the same name, and Alfa two empty
// groups the moves take models to.
MergeTeamIds buildMergeWorld(ProjectWorld& w)
{
    MergeTeamIds ids;
    w.bulk([&] {
        QString lent;
        for (QString* project : {&ids.Beta, &ids.Alfa}) {
            *project = w.project(project == &ids.Alfa ? QStringLiteral("Alfa") : QStringLiteral("Beta"));
            const QString group = w.group(*project, QStringLiteral("Procesos"));
            const QString model = w.model(group, QString(), 1, QStringLiteral("Ventas"));
            const QString sub = w.model(group, model, 2, QStringLiteral("Pedido"));
            const QString second = w.model(group, QString(), 1, QStringLiteral("Compras"));
            const QString task = w.object(group, QStringLiteral("Pedido"));
            const QString clerk = w.object(w.repository(*project), QStringLiteral("Vendedor"));
            w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 21 WHERE ObjectID = ?"), {clerk});
            w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {sub, task});
            const QString taskOcc = w.occurrence(task, model);
            const QString clerkOcc = w.occurrence(clerk, model);
            w.occurrence(task, sub);
            w.occurrence(clerk, second);
            // A name-unique definition that no target holds: the first copy into a target makes
            // it, a later one joins it.
            const QString head = w.object(w.repository(*project), QStringLiteral("Jefe"));
            w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 21 WHERE ObjectID = ?"), {head});
            w.occurrence(head, model);
            w.occurrence(head, second);
            const QString flow = w.connector(group, clerk, task);
            w.connectorOcc(flow, model, clerkOcc, taskOcc);
            if (!kfgInsertProject(&w.Services.qryMain, flow, *project))
                throw std::runtime_error("project record");
            if (!lent.isEmpty())
                w.occurrence(lent, model);
            lent = task;
            (project == &ids.Alfa ? ids.AlfaGroup : ids.BetaGroup) = group;
            if (project == &ids.Alfa) {
                ids.AlfaModel = model;
                ids.AlfaSecondModel = second;
            }
        }
        ids.AlfaSpareGroup = w.group(ids.Alfa, QStringLiteral("Archivo"));
        ids.AlfaOtherSpareGroup = w.group(ids.Alfa, QStringLiteral("Histórico"));
        for (QString* project : {&ids.Tango, &ids.Uniform}) {
            *project = w.project(project == &ids.Tango ? QStringLiteral("Tango") : QStringLiteral("Uniform"));
            const QString group = w.group(*project, QStringLiteral("Procesos"));
            const QString model = w.model(group, QString(), 1, QStringLiteral("Ventas"));
            const QString clerk = w.object(w.repository(*project), QStringLiteral("Vendedor"));
            w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 21 WHERE ObjectID = ?"), {clerk});
            w.occurrence(clerk, model);
        }
    });
    return ids;
}

struct MergeTeamCase
{
    const char* Name;
    const char* Command;
    QString (MergeTeamIds::*AnaSource);
    QString (MergeTeamIds::*AnaTarget);
    QString (MergeTeamIds::*BeaSource);
    QString (MergeTeamIds::*BeaTarget);
    // Projects whose rows neither user changes.
    std::vector<QString MergeTeamIds::*> Untouched;
};

const MergeTeamCase kMergeTeamCopies[] = {
    {"groups of two projects into two others", "group", &MergeTeamIds::AlfaGroup, &MergeTeamIds::Tango,
     &MergeTeamIds::BetaGroup, &MergeTeamIds::Uniform, {&MergeTeamIds::Alfa, &MergeTeamIds::Beta}},
    // The second names its group after the first's and joins the definition the first made.
    {"groups of two projects into one other", "group", &MergeTeamIds::AlfaGroup, &MergeTeamIds::Tango,
     &MergeTeamIds::BetaGroup, &MergeTeamIds::Tango, {&MergeTeamIds::Alfa, &MergeTeamIds::Beta, &MergeTeamIds::Uniform}},
    {"one project into two others", "project", &MergeTeamIds::Alfa, &MergeTeamIds::Tango, &MergeTeamIds::Alfa,
     &MergeTeamIds::Uniform, {&MergeTeamIds::Alfa, &MergeTeamIds::Beta}},
    {"two models of one group into two projects", "model", &MergeTeamIds::AlfaModel, &MergeTeamIds::Tango,
     &MergeTeamIds::AlfaSecondModel, &MergeTeamIds::Uniform, {&MergeTeamIds::Alfa, &MergeTeamIds::Beta}},
};

void expectMergesSerialisable(const MergeTeamCase& pCase)
{
    SCOPED_TRACE(pCase.Name);
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const MergeTeamIds ids = buildMergeWorld(world);
    const QString command = QLatin1String(pCase.Command);
    TeamCheck check = vimotest::teamCheckOf(
        QStringLiteral("TeamMerge.DISABLED_Member"), world.connection().DatabaseName(),
        vimotest::teamPair(command, {ids.*pCase.AnaSource, ids.*pCase.AnaTarget}, {ids.*pCase.BeaSource, ids.*pCase.BeaTarget}),
        QStringLiteral("done 1"));
    for (QString MergeTeamIds::*project : pCase.Untouched)
        check.UntouchedProjects << ids.*project;
    vimotest::expectTeamSerialisable(check);
}

TEST(TeamMerge, CopiesOfTwoUsersIntoProjects)
{
    for (const MergeTeamCase& c : kMergeTeamCopies)
        expectMergesSerialisable(c);
}

TEST(TeamMerge, MovesOfTwoUsersToGroupsOfTheirProject)
{
    expectMergesSerialisable({"two models of one group each to a group of its own", "move", &MergeTeamIds::AlfaModel,
                              &MergeTeamIds::AlfaSpareGroup, &MergeTeamIds::AlfaSecondModel,
                              &MergeTeamIds::AlfaOtherSpareGroup,
                              {&MergeTeamIds::Beta, &MergeTeamIds::Tango, &MergeTeamIds::Uniform}});
}

// One user's copy or move, as the explorer's drop confirms it; its outcome is what the dialog
// ended with.
TEST(TeamMerge, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    TfrmMerge dialog;
    const QString source = task.Member.Arguments.value(0);
    const QString target = task.Member.Arguments.value(1);
    if (task.Member.Command == QLatin1String("project"))
        dialog.cPrepareCopyProject(source, target);
    else if (task.Member.Command == QLatin1String("group"))
        dialog.cPrepareCopyGroup(source, target);
    else if (task.Member.Command == QLatin1String("model"))
        dialog.cPrepareCopyModel(source, target);
    else
        dialog.cPrepareMoveToGroup(source, target);
    vimotest::teamStart();
    const bool done = dialog.FExecute();
    vimotest::teamReport(QStringLiteral("done %1, error '%2', messages %3")
                             .arg(done)
                             .arg(dialog.LastErrorText, session.Messages.shown().join(QLatin1Char('|'))));
}

}  // namespace
