// Defragmentation of a project whose model has N child models and uses N object definitions,
// all lying in another project's group (N = state.range(0)). At 2,500 both steps hit their cap
// of 2,000 rows, so a run takes two passes; at 1,000 one pass moves everything. On SQLite, and on
// MariaDB when VIMO_TEST_MYSQL_HOST and its companions (as printed by
// scripts/mariadb-test-server) name a server; each MariaDB case makes a database of its own. On
// MariaDB the counter "statements" is what one run sends to the server.
#include "BenchMain.h"
#include "BenchBackend.h"

#include "core/kClassMainServices.h"
#include "maintenance/kClassDefrag.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgConvert.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// The MariaDB cases share this name and take turns: the constructor drops a leftover and creates
// the database, the destructor drops it.
const QString kBenchDatabase = QStringLiteral("bench_defrag");

struct FragmentedProject
{
    // Declared before Services, so it is destroyed later: the SQLite file's folder goes after the
    // services that hold the connection.
    QTemporaryDir Folder;
    kClassMainServices Services;
    QString Project, OtherGroup;
    // Empty means the project is ready. A constructor returns no result, so it reports failure
    // here and runDefrag checks it before timing.
    QString Problem;

    // Builds a project whose one model sits in its own group, then a second project whose group
    // OtherGroup gets the child models and object definitions. Those rows belong to the first
    // project by use: the child models are inserted with its model's ID, and the objects have
    // their occurrences on it.
    FragmentedProject(AdoDriver pDriver, int pOutsideRows)
    {
        AdoConnection& connection = *Services.pConnection;
        if (pDriver == AdoDriver::MariaDB) {
            if (qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
                Problem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
                return;
            }
            // A database of its own, so that every case runs against one server in one run.
            benchAdminRun(QStringLiteral("DROP DATABASE IF EXISTS ") + kBenchDatabase, Problem);
            // A failed drop is not fatal; its message is cleared so that it is not taken for a
            // failed build. The creation that follows reports its own problem.
            Problem.clear();
            if (!benchAdminRun(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(kBenchDatabase), Problem))
                return;
            // Set only after the database was created, so the destructor drops nothing when the
            // constructor gave up earlier.
            MariaDb = true;
            benchOnMariaDb(connection, kBenchDatabase);
            if (!kfgCreateRepository(connection, &Problem, QStringLiteral("bench-admin")))
                return;
        } else if (!benchCreateRepository(connection, pDriver, Folder.path(), Problem)) {
            return;
        }
        Services.CurrentUserID = kAdministratorID;
        Services.CertifyUser.UserID = kAdministratorID;
        Services.CertifyUser.IsLogged = true;
        kfgSetMainServices(&Services);

        AdoQuery* query = &Services.qryMain;
        const QString user = QStringLiteral("u"), machine = QStringLiteral("m");
        // One transaction spans the inserts, three for each outside row; cCommit is reached only
        // when they all succeeded.
        AdoTransaction transaction(connection);
        Project = QStringLiteral("D") + kfgNewGUID();
        const QString other = QStringLiteral("D") + kfgNewGUID();
        const QString group = QStringLiteral("G") + kfgNewGUID();
        OtherGroup = QStringLiteral("G") + kfgNewGUID();
        QString repository;
        const QString model = QStringLiteral("M") + kfgNewGUID();
        if (!kfgInsertDatabase(query, Project, QStringLiteral("Fragmented"), QString(), user, machine)
            || !kfgGetRepositoryID(query, Project, repository)
            || !kfgInsertGroup(query, group, QStringLiteral("Processes"), Project, QString(), user, machine)
            || !kfgInsertModel(query, model, group, QString(), QStringLiteral("Main"), 1, 1, QString(), user, machine)
            || !kfgInsertDatabase(query, other, QStringLiteral("Lender"), QString(), user, machine)
            || !kfgGetRepositoryID(query, other, repository)
            || !kfgInsertGroup(query, OtherGroup, QStringLiteral("Borrowed"), other, QString(), user, machine)) {
            Problem = QStringLiteral("the projects could not be made");
            return;
        }
        for (int i = 0; i < pOutsideRows; ++i) {
            const QString objectId = QStringLiteral("O") + kfgNewGUID();
            if (!kfgInsertModel(query, QStringLiteral("M") + kfgNewGUID(), OtherGroup, model, QStringLiteral("Child %1").arg(i),
                                1, 2, QString(), user, machine)
                || !kfgInsertObject(query, objectId, OtherGroup, QStringLiteral("Lent %1").arg(i), 190, QString(), QString(),
                                    user, machine, 0)
                || !kfgInsertObjOcc(query, QStringLiteral("S") + kfgNewGUID(), 1, objectId, model, 10, 10, 100, 60, 0, 0, 0, 0,
                                    user, machine, 0, 0)) {
                Problem = QStringLiteral("the fragments could not be made");
                return;
            }
        }
        transaction.cCommit();
    }
    ~FragmentedProject()
    {
        // Withdraws the global pointer before Services dies, but only if it still points here, so
        // services set by someone else stay in place.
        if (kfgMainServices() == &Services)
            kfgSetMainServices(nullptr);
        if (MariaDb) {
            Services.pConnection->cClose();
            QString ignored;
            benchAdminRun(QStringLiteral("DROP DATABASE IF EXISTS ") + kBenchDatabase, ignored);
        }
    }

    // Rows still lying in the other project's group.
    int leftOutside()
    {
        QSqlQuery sql(Services.pConnection->database());
        sql.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM dbModel WHERE GroupID = ?)"
                                   " + (SELECT COUNT(*) FROM dbObject WHERE GroupID = ?)"));
        sql.addBindValue(OtherGroup);
        sql.addBindValue(OtherGroup);
        // A failed count gives -1, which the caller's test for 0 rejects just as it does leftover
        // rows.
        if (!sql.exec() || !sql.next())
            return -1;
        return sql.value(0).toInt();
    }

    bool MariaDb = false;

    // Puts the moved rows back where they were before the run.
    bool fragment()
    {
        QSqlQuery sql(Services.pConnection->database());
        // The patterns match the names given by the constructor; the parent model is called Main
        // and stays in its group. Each statement has one placeholder, so the loop can bind
        // OtherGroup the same way. Before the first run the rows already lie there and nothing
        // changes place.
        for (const QString& statement : {QStringLiteral("UPDATE dbModel SET GroupID = ?, ModelLevel = 2 WHERE Name LIKE 'Child %'"),
                                         QStringLiteral("UPDATE dbObject SET GroupID = ? WHERE Name LIKE 'Lent %'")}) {
            sql.prepare(statement);
            sql.addBindValue(OtherGroup);
            if (!sql.exec())
                return false;
        }
        return true;
    }
};

void runDefrag(benchmark::State& state, AdoDriver pDriver)
{
    const int outside = int(state.range(0));
    FragmentedProject project(pDriver, outside);
    if (!project.Problem.isEmpty()) {
        vimoBenchFail(state, project.Problem.toStdString());
        return;
    }
    std::unique_ptr<BenchStatementCounter> counter;
    if (pDriver == AdoDriver::MariaDB) {
        counter = std::make_unique<BenchStatementCounter>();
        if (!counter->ready()) {
            vimoBenchFail(state, "the statement counter could not reach the server");
            return;
        }
    }
    // Up to the cap one pass moves every child model and every object; above it the last pass
    // takes the child models the first left over.
    const int lastMoved = outside <= 2000 ? 2 * outside : outside - 2000;
    // Overwritten in each iteration, so the counter reports the last run, not a sum.
    double statements = 0;
    for (auto _ : state) {
        // The reset, the statement counter and the checks stay outside the timing; what is timed
        // is making the defrag object and running it.
        state.PauseTiming();
        const bool ready = project.fragment();
        // Started after fragment(), so its updates are not counted; the count is likewise read
        // before leftOutside() sends its query.
        if (counter)
            counter->start();
        state.ResumeTiming();
        kClassDefrag defrag;
        defrag.cSetControls(&project.Services.qryMain, nullptr);
        const bool done = ready && defrag.cDefragment(project.Project);
        state.PauseTiming();
        if (counter)
            statements = counter->count();
        // QuantMoved must equal lastMoved: 2 x 1000 = 2,000 with 1,000 rows outside, and 2500 -
        // 2000 = 500 with 2,500. The rows left outside are counted too, since QuantMoved alone
        // does not show what stayed behind.
        if (!done || defrag.QuantMoved != lastMoved || project.leftOutside() != 0) {
            vimoBenchFail(state, "the run did not end with every fragment moved");
            break;
        }
        state.ResumeTiming();
    }
    if (counter)
        state.counters["statements"] = statements;
}

void BM_DefragSQLite(benchmark::State& state)
{
    runDefrag(state, AdoDriver::SQLite);
}
// With a fixed iteration count the library need not call the function again to find a suitable
// one; each call builds the whole project anew.
BENCHMARK(BM_DefragSQLite)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DefragMariaDB(benchmark::State& state)
{
    runDefrag(state, AdoDriver::MariaDB);
}
BENCHMARK(BM_DefragMariaDB)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before it loads SQL driver plugins.
    QCoreApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
