// Projects imported from workbooks by two users at once on one MariaDB repository, each a new
// project of its own: the import names the project against the others and writes its rows a batch
// at a time. Run at once, the imports must leave what they leave one after another.
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"
#include "support/TeamWorkbook.h"

#include <gtest/gtest.h>


namespace {

using vimotest::ProjectWorld;
using vimotest::TeamCheck;

struct WorkbookTeamCase
{
    const char* Name;
    const char* AnaProject;
    const char* BeaProject;
};

const WorkbookTeamCase kWorkbookTeamCases[] = {
    {"two workbooks", "Acme Norte", "Acme Sur"},
    // Each gets a name of its own, as one after the other.
    {"two workbooks of one project name", "Acme", "Acme"},
};

TEST(TeamWorkbook, ProjectsFromWorkbooksOfTwoUsers)
{
    for (const WorkbookTeamCase& c : kWorkbookTeamCases) {
        SCOPED_TRACE(c.Name);
        ProjectWorld world(vimotest::DbBackend::MariaDB);
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        // A project of the name the workbooks give, with a group and model of theirs.
        QString existing;
        world.bulk([&] {
            existing = world.project(QStringLiteral("Acme"));
            world.model(world.group(existing, QStringLiteral("Ventas")), QString(), 1, QStringLiteral("Cadena"));
        });
        TeamCheck check = vimotest::teamCheckOf(
            QStringLiteral("TeamWorkbook.DISABLED_Member"), world.connection().DatabaseName(),
            vimotest::teamPair(QStringLiteral("workbook"), {QString::fromUtf8(c.AnaProject)}, {QString::fromUtf8(c.BeaProject)}),
            QStringLiteral("imported 1"));
        check.UntouchedProjects = {existing};
        vimotest::expectTeamSerialisable(check);
    }
}

// One user's import of a read workbook: a project of two groups, a model in each with a few
// objects, the rows as the reading leaves them. Its outcome is what the importer reported.
TEST(TeamWorkbook, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    vimotest::teamReport(vimotest::teamImportWorkbook(session, task.Member.Arguments.value(0)));
}

}  // namespace
