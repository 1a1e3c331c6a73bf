// Projects made from templates by two users at once on one MariaDB repository, each his own new
// project: the creation reads the names the new project's groups and models must not repeat and
// writes each table a batch at a time. Run at once, the creations must leave what they leave one
// after another.
#include "explorer/kClassExplorerCommands.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"
#include "templates/kClassProjTemplate.h"

#include <gtest/gtest.h>

namespace templatetest {
namespace {

using vimotest::ProjectWorld;
using vimotest::TeamCheck;
using vimotest::TeamMember;

struct TemplateTeamCase
{
    const char* Name;
    const char* AnaCommand;
    const char* AnaProject;
    const char* BeaCommand;
    const char* BeaProject;
};

const TemplateTeamCase kTemplateTeamCases[] = {
    {"group and dimension templates", "groups", "Plan de ventas", "dimensions", "Plan de compras"},
    // Each gets a name of its own, as one after the other.
    {"two templates of one name", "groups", "Plan de ventas", "dimensions", "Plan de ventas"},
};

TEST(TeamTemplate, ProjectsFromTemplatesOfTwoUsers)
{
    for (const TemplateTeamCase& c : kTemplateTeamCases) {
        SCOPED_TRACE(c.Name);
        ProjectWorld world(vimotest::DbBackend::MariaDB);
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        // A project whose groups and models have the names the templates give theirs.
        QString existing;
        world.bulk([&] {
            existing = world.project(QStringLiteral("Plan"));
            const QString group = world.group(existing, QStringLiteral("Procesos"));
            world.model(group, QString(), 1, QStringLiteral("01.1 Procesos"));
        });
        TeamCheck check = vimotest::teamCheckOf(
            QStringLiteral("TeamTemplate.DISABLED_Member"), world.connection().DatabaseName(),
            {TeamMember{QStringLiteral("ana"), QLatin1String(c.AnaCommand), {QString::fromUtf8(c.AnaProject)}},
             TeamMember{QStringLiteral("bea"), QLatin1String(c.BeaCommand), {QString::fromUtf8(c.BeaProject)}}},
            QStringLiteral("created 1"));
        check.UntouchedProjects = {existing};
        vimotest::expectTeamSerialisable(check);
    }
}

// One user's project from a group or a dimension template, filled as the template dialogs fill
// it and handed to the explorer's creation; its outcome is what the creation reported.
TEST(TeamTemplate, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    kClassMainServices& services = session.Services;
    kClassExplorerCommands commands;
    commands.cSetControls(&services, &session.ExplorerServices, nullptr, nullptr);
    kClassProjTemplate filled;
    filled.cSetQuery(&services.qryMethod);
    const QString name = task.Member.Arguments.value(0);
    if (task.Member.Command == QLatin1String("groups")) {
        ASSERT_TRUE(filled.cSetGroupOptions(true, false, false, true, true, false));
        ASSERT_TRUE(filled.cBuildTemplateGroups(name, 3, QStringLiteral("Área"), 4, true, true, 3, false, false));
    } else {
        ASSERT_TRUE(filled.cSetDimensionOptions(true, false, false, false, false, true, true, true, false, false, false,
                                                false, false, false, false, false));
        ASSERT_TRUE(filled.cBuildTemplateDimensions(name, 4, true, true, 3, false, false));
    }
    kClassProjTemplate handed(filled);
    vimotest::teamStart();
    const bool created = commands.FProjectCreateFromTemplate(handed, 4);
    vimotest::teamReport(QStringLiteral("created %1 as '%2', messages %3")
                             .arg(created)
                             .arg(handed.ProjectName, session.Messages.shown().join(QLatin1Char('|'))));
}

}  // namespace
}  // namespace templatetest
