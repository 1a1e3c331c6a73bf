// Defragmentation of a project whose model has 2,500 child models and uses 2,500 object
// definitions, all lying in another project's group: both steps hit their cap of 2,000 rows, so
// a run takes two passes. On SQLite, and on MariaDB when VIMO_TEST_MYSQL_HOST and its companions
// (as printed by scripts/mariadb-test-server) name a server with an empty database.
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
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr int kOutsideRows = 2500;

struct FragmentedProject
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    QString Project, OtherGroup;
    QString Problem;

    explicit FragmentedProject(AdoDriver pDriver)
    {
        AdoConnection& connection = *Services.pConnection;
        if (!benchCreateRepository(connection, pDriver, Folder.path(), Problem))
            return;
        Services.CurrentUserID = kAdministratorID;
        Services.CertifyUser.UserID = kAdministratorID;
        Services.CertifyUser.IsLogged = true;
        kfgSetMainServices(&Services);

        AdoQuery* query = &Services.qryMain;
        const QString user = QStringLiteral("u"), machine = QStringLiteral("m");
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
        for (int i = 0; i < kOutsideRows; ++i) {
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
        if (kfgMainServices() == &Services)
            kfgSetMainServices(nullptr);
    }

    // Puts the moved rows back where they were before the run.
    bool fragment()
    {
        QSqlQuery sql(Services.pConnection->database());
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
    FragmentedProject project(pDriver);
    if (!project.Problem.isEmpty()) {
        vimoBenchFail(state, project.Problem.toStdString());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = project.fragment();
        state.ResumeTiming();
        kClassDefrag defrag;
        defrag.cSetControls(&project.Services.qryMain, nullptr);
        // The second pass takes the 500 child models the first pass left over its cap.
        if (!ready || !defrag.cDefragment(project.Project) || defrag.QuantMoved != 500) {
            vimoBenchFail(state, "the run did not end with every fragment moved");
            break;
        }
    }
}

void BM_DefragSQLite(benchmark::State& state)
{
    runDefrag(state, AdoDriver::SQLite);
}
BENCHMARK(BM_DefragSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DefragMariaDB(benchmark::State& state)
{
    runDefrag(state, AdoDriver::MariaDB);
}
BENCHMARK(BM_DefragMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
