// A team at once on the MariaDB test server, each user in a program process of his own
// (TeamAtOnce.h): short seeded runs of a few users on shared and private models, with the
// invariants checked after each, a drop of every user's connection and a restart of the server
// while each has a model open and changed, and a user killed in the middle of a save. By hand,
// VIMO_TEAM_SECONDS sets how long each user works and VIMO_TEAM_KEEP names a folder that gets the
// children's logs. bench/bench_team_at_once runs the long mode (a dozen users, minutes, models of
// up to 2,000 objects) and measures it.
#include "TeamAtOnce.h"

#include "support/ServerRestart.h"

#include <QCoreApplication>

namespace teamtest {
namespace {

const QStringList& teamChildArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamAtOnce.DISABLED_Child")};
    return arguments;
}

}  // namespace

// A child's run: the role its configuration names.
TEST(TeamAtOnce, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamAtOnce's other cases only";
    EXPECT_EQ(runChild(), 0);
}

TEST(TeamAtOnce, SeededTeamsKeepEverySaveLockAndRightId)
{
    const struct
    {
        unsigned Seed;
        int Users;
        bool Race;  // all on one model, without pauses, as users who hand it to each other
    } runs[] = {{1, 3, false}, {2, 4, false}, {3, 3, true}};
    QMap<QString, int> edits;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.Seed);
        Plan plan;
        plan.Seed = r.Seed;
        plan.Users = r.Users;
        if (r.Race)
            plan = racePlan(plan);
        if (const int seconds = qEnvironmentVariableIntValue("VIMO_TEAM_SECONDS"); seconds > 0)
            plan.Seconds = seconds;
        QString problem;
        const Report report = runTeam(plan, QCoreApplication::applicationFilePath(), teamChildArguments(), &problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        std::printf("seed %u: %s\n", r.Seed, qPrintable(report.summary()));
        EXPECT_TRUE(report.Problems.isEmpty()) << report.listed(report.Problems).toStdString();
        EXPECT_TRUE(report.Faults.isEmpty()) << report.listed(report.Faults).toStdString();
        EXPECT_GT(report.Saves, plan.Users) << "the users saved next to nothing";
        for (auto it = report.Edits.begin(); it != report.Edits.end(); ++it)
            edits[it.key()] += it.value();
        if (r.Race)
            continue;
        EXPECT_EQ(report.Projects, plan.Users);
        EXPECT_EQ(report.Views, plan.Users);
    }
    for (const char* what : {"drag", "task", "relationship", "delete", "rename"})
        EXPECT_GT(edits.value(QLatin1String(what)), 0) << what << " never changed a window";
}

// Every user's connection dropped at once, then the server restarted, while each has a model of
// his own open and changed: each user's first command once the server answers again (an open of
// another model, the save button, the autosave, a new task, by turns) is told done, and every
// save told done stays.
TEST(TeamAtOnce, EveryUsersFirstCommandAfterADropAndARestartIsToldDone)
{
    // The restart ends every session of its server, and the test processes beside share theirs.
    const vimotest::MariaDbOwnServer server;
    ASSERT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
    Plan plan;
    plan.Seed = 5;
    plan.Users = 4;
    plan.NewProjects = false;
    plan.Outages = {QStringLiteral("drop"), QStringLiteral("restart")};
    QString problem;
    const Report report = runTeam(plan, QCoreApplication::applicationFilePath(), teamChildArguments(), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    std::printf("%s\n%s\n", qPrintable(report.summary()), qPrintable(report.outageText()));
    EXPECT_TRUE(report.Problems.isEmpty()) << report.listed(report.Problems).toStdString();
    EXPECT_TRUE(report.Faults.isEmpty()) << report.listed(report.Faults).toStdString();
    for (const QString& outage : plan.Outages) {
        SCOPED_TRACE(outage.toStdString());
        const Report::OutageFirsts firsts = report.AfterOutage.value(outage);
        EXPECT_EQ(firsts.Commands, plan.Users);
        EXPECT_EQ(firsts.Done, plan.Users) << firsts.Refused.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(firsts.ByCommand.size(), outageCommands().size()) << "every kind of first command once";
    }
    EXPECT_EQ(report.SavesLost, 0);
}

TEST(TeamAtOnce, AUserKilledInTheMiddleOfASaveComesBackAsHisLockAndPresenceAge)
{
    const KillReport report = runKilledSave(QCoreApplication::applicationFilePath(), teamChildArguments());
    EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(report.Faults.isEmpty()) << report.Faults.join(QStringLiteral("\n")).toStdString();
}

}  // namespace teamtest
