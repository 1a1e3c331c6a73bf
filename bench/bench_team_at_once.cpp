// A team at once on the MariaDB server that VIMO_TEST_MYSQL_HOST and its companions name
// (scripts/mariadb-test-server), each user in a program process of his own, working as
// tests/app/TeamAtOnce.h has it: saves a minute and the slowest open and save with 1, 4 and 12
// users on three shared models of 500, 1,000 and 2,000 objects and private ones of 100, each
// user working --seconds (60 by default); --delay-ms 1 puts a network of 1 ms each way between
// the programs and the server. A run that breaks an invariant of the team test fails.
//   build/rel/bench/bench_team_at_once --seconds 60
// --long runs the team test's long mode instead: a dozen users for five minutes on those models,
// three users racing for one model, then a user killed in the middle of a save, with every fault
// printed; run it from the sanitizer tree before closing work on locks, saves or numbering, e.g.
//   build/test/bench/bench_team_at_once --long --users 12 --seconds 300
// --outage runs the team's outages instead: --users users (12 by default) work --seconds, and
// while each has a model of his own open and changed every connection is dropped at once, then
// the server is restarted (its own shutdown and the same server started again on its data: give
// the program a server of its own, scripts/mariadb-test-server); printed: the first commands after
// each, told done and refused with the boxes' texts, and the saves told done and lost. A first
// command refused or a save lost fails it, e.g.
//   build/rel/bench/bench_team_at_once --outage --users 12 --seconds 40
// The children are this program run again (it knows them by their configuration).
#include "app/TeamAtOnce.h"

#include "BenchMain.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

namespace {

struct TeamOptions
{
    // The plan of every run; the users are the benchmark's (the long mode's --users).
    teamtest::Plan Plan = [] {
        teamtest::Plan plan;
        plan.Seconds = 60;
        plan.SharedObjects = {500, 1000, 2000};
        plan.PrivateModels = 2;
        plan.PrivateObjects = 100;
        return plan;
    }();
    bool Long = false;
    bool Outage = false;
    int Users = 12;
    int RaceSeconds = 60;
};

TeamOptions& teamOptions()
{
    static TeamOptions options;
    return options;
}

// Takes this program's own options out of the command line, leaving Google Benchmark's.
bool teamParse(int& argc, char** argv)
{
    TeamOptions& o = teamOptions();
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString next = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (arg == QLatin1String("--seconds")) {
            o.Plan.Seconds = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--objects")) {
            o.Plan.SharedObjects.clear();
            for (const QString& n : next.split(u',', Qt::SkipEmptyParts))
                o.Plan.SharedObjects << n.toInt();
            ++i;
        } else if (arg == QLatin1String("--private")) {
            o.Plan.PrivateModels = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--private-objects")) {
            o.Plan.PrivateObjects = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--seed")) {
            o.Plan.Seed = next.toUInt();
            ++i;
        } else if (arg == QLatin1String("--users")) {
            o.Users = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--delay-ms")) {
            o.Plan.DelayMs = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--race-seconds")) {
            o.RaceSeconds = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--long")) {
            o.Long = true;
        } else if (arg == QLatin1String("--outage")) {
            o.Outage = true;
        } else if (arg.startsWith(QLatin1String("--benchmark")) || arg.startsWith(QLatin1String("--v"))) {
            argv[kept++] = argv[i];
        } else {
            std::fprintf(stderr, "usage: bench_team_at_once [--seconds N] [--objects A,B,C] [--private N] "
                                 "[--private-objects N] [--seed N] [--delay-ms N] [--long [--users N] [--race-seconds N]] [--outage [--users N]] "
                                 "[benchmark options]\n");
            return false;
        }
    }
    argc = kept;
    return o.Plan.Seconds > 0 && !o.Plan.SharedObjects.isEmpty() && o.Users > 0;
}

teamtest::Plan teamPlan(int pUsers)
{
    teamtest::Plan plan = teamOptions().Plan;
    plan.Users = pUsers;
    return plan;
}

std::string teamFaults(const teamtest::Report& pReport)
{
    return (pReport.Problems + pReport.Faults).join(QStringLiteral("\n")).toStdString();
}

void BM_TeamAtOnce(benchmark::State& pState)
{
    const int users = int(pState.range(0));
    for (auto _ : pState) {
        QString problem;
        QElapsedTimer clock;
        clock.start();
        const teamtest::Report report =
            teamtest::runTeam(teamPlan(users), QCoreApplication::applicationFilePath(), {}, &problem);
        pState.SetIterationTime(clock.elapsed() / 1000.0);
        if (!problem.isEmpty()) {
            vimoBenchFail(pState, problem.toStdString());
            return;
        }
        std::printf("%s\n", qPrintable(report.summary()));
        pState.counters["saves_per_min"] = report.savesPerMinute();
        pState.counters["slowest_open_ms"] = double(report.SlowestOpenMs);
        pState.counters["slowest_save_ms"] = double(report.SlowestSaveMs);
        pState.counters["opens"] = report.Opens;
        pState.counters["saves"] = report.Saves;
        if (!report.Problems.isEmpty() || !report.Faults.isEmpty()) {
            vimoBenchFail(pState, QStringLiteral("%1 users: ").arg(users).toStdString() + teamFaults(report));
            return;
        }
    }
}
BENCHMARK(BM_TeamAtOnce)->ArgName("users")->Arg(1)->Arg(4)->Arg(12)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Prints the run's figures and faults; true when it broke nothing.
bool teamPrint(const char* pTitle, const teamtest::Report& pReport, const QString& pProblem)
{
    std::printf("%s: %s\n", pTitle, qPrintable(pReport.summary()));
    for (const QString& text : pReport.Problems + pReport.Faults)
        std::printf("\n%s\n", qPrintable(text));
    if (!pProblem.isEmpty())
        std::printf("\n%s\n", qPrintable(pProblem));
    std::printf("\n");
    std::fflush(stdout);
    return pProblem.isEmpty() && pReport.Problems.isEmpty() && pReport.Faults.isEmpty();
}

// The long mode: one long run, three users racing for one model, then the killed save; every
// fault printed, 1 when any.
int teamLongMode()
{
    const TeamOptions& o = teamOptions();
    const QString program = QCoreApplication::applicationFilePath();
    QString problem;
    const teamtest::Report team = teamtest::runTeam(teamPlan(o.Users), program, {}, &problem, o.Plan.Seconds + 900);
    bool clean = teamPrint("the team", team, problem);
    teamtest::Plan race = teamtest::racePlan(teamPlan(3));
    race.Seconds = o.RaceSeconds;
    problem.clear();
    clean = teamPrint("three users racing for one model", teamtest::runTeam(race, program, {}, &problem), problem) && clean;
    const teamtest::KillReport killed = teamtest::runKilledSave(program, {});
    std::printf("killed in the middle of a save: %s\n",
                killed.Faults.isEmpty() && killed.Problems.isEmpty() ? "as the design says" : "FAULTS");
    for (const QString& text : killed.Problems + killed.Faults)
        std::printf("\n%s\n", qPrintable(text));
    return clean && killed.Problems.isEmpty() && killed.Faults.isEmpty() ? 0 : 1;
}

// The outages: a drop of every connection, then a restart of the server, each while every user
// has a model of his own open and changed; 1 when a first command after one was refused, a save
// told done was lost or another invariant broke.
int teamOutageMode()
{
    const TeamOptions& o = teamOptions();
    teamtest::Plan plan = teamPlan(o.Users);
    plan.NewProjects = false;
    plan.Outages = {QStringLiteral("drop"), QStringLiteral("restart")};
    plan.OutageAfterSeconds = std::max(2, plan.Seconds / 3);
    QString problem;
    const teamtest::Report team = teamtest::runTeam(plan, QCoreApplication::applicationFilePath(), {}, &problem, plan.Seconds + 900);
    std::printf("users: %d\n%s\n", plan.Users, qPrintable(team.outageText()));
    std::fflush(stdout);
    bool told = !team.AfterOutage.isEmpty();
    for (const teamtest::Report::OutageFirsts& firsts : team.AfterOutage)
        told = told && firsts.Done == firsts.Commands && firsts.Commands == plan.Users;
    return teamPrint("the team", team, problem) && told && team.SavesLost == 0 && team.SaveMismatches == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Each process, this one and every child, its own home, settings and program folder.
    return vimotest::runTestProcess(argc, argv, QStringLiteral("vimo-bench"), [&](const vimotest::ProcessUser&) {
        if (vimotest::teamIsChild())
            return teamtest::runChild();
        if (!teamParse(argc, argv))
            return 2;
        if (teamOptions().Long)
            return teamLongMode();
        if (teamOptions().Outage)
            return teamOutageMode();
        return vimoBenchRun(argc, argv);
    });
}
