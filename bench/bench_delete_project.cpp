// Deleting a project of 10,000 objects, 20,000 relationships and 400 models (each definition
// drawn once), and a group holding half of it, through the deletion dialog's run. On SQLite,
// and on MariaDB when the VIMO_TEST_MYSQL_* variables name a server (scripts/mariadb-test-server).
// Each iteration deletes from a fresh copy of the repository; the copy is not timed.
#include "core/kClassMainServices.h"
#include "maintenance/FormDelete.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "BenchBackend.h"
#include "BenchMain.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kRelationships = 20000;
constexpr int kModels = 400;

QString env(const char* pName)
{
    return QString::fromLocal8Bit(qgetenv(pName));
}


bool run(QSqlDatabase& pDatabase, const QString& pSql, QString& pProblem)
{
    QSqlQuery query(pDatabase);
    if (query.exec(pSql))
        return true;
    pProblem = pSql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// Project "DBIG": groups "G1" and "G2" each with half of the models, objects and relationships;
// every object and relationship has one occurrence on a model of its group.
bool fillBigProject(AdoConnection& pConnection, QString& pProblem)
{
    AdoQuery query(&pConnection);
    AdoTransaction transaction(pConnection);
    const QString u = QStringLiteral("u"), m = QStringLiteral("m");
    bool done = kfgInsertDatabase(&query, QStringLiteral("DBIG"), QStringLiteral("Big"), QString(), u, m)
                && kfgInsertGroup(&query, QStringLiteral("G1"), QStringLiteral("One"), QStringLiteral("DBIG"), QString(), u, m)
                && kfgInsertGroup(&query, QStringLiteral("G2"), QStringLiteral("Two"), QStringLiteral("DBIG"), QString(), u, m)
                && kfgInsertGroup(&query, QStringLiteral("GR"), QStringLiteral("VIMO_Objects_Repository"),
                                  QStringLiteral("DBIG"), QString(), u, m);
    const auto groupOf = [](int pIndex, int pCount) { return pIndex < pCount / 2 ? QStringLiteral("G1") : QStringLiteral("G2"); };
    const auto modelOf = [](int pIndex, int pCount) {
        // Models 0..199 belong to G1, 200..399 to G2.
        const int half = pIndex < pCount / 2 ? 0 : kModels / 2;
        return QStringLiteral("M%1").arg(half + pIndex % (kModels / 2), 4, 10, QLatin1Char('0'));
    };
    QSqlDatabase& db = pConnection.database();
    QSqlQuery sql(db);
    sql.prepare(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, Name, FlagOpen)"
                               " VALUES (?, ?, 150, 1, 2000, 2000, 'Model', 0)"));
    for (int model = 0; done && model < kModels; ++model) {
        sql.addBindValue(QStringLiteral("M%1").arg(model, 4, 10, QLatin1Char('0')));
        sql.addBindValue(model < kModels / 2 ? QStringLiteral("G1") : QStringLiteral("G2"));
        done = sql.exec();
    }
    QSqlQuery occ(db);
    sql.prepare(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen, CreationGUID)"
                               " VALUES (?, ?, 190, 'Object', 0, 'audit')"));
    occ.prepare(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX,"
                               " SizeY, Color, FlagOpen, CreationGUID) VALUES (?, ?, ?, 10, 10, 100, 60, 255, 0, 'audit')"));
    for (int object = 0; done && object < kObjects; ++object) {
        sql.addBindValue(QStringLiteral("O%1").arg(object, 5, 10, QLatin1Char('0')));
        sql.addBindValue(groupOf(object, kObjects));
        occ.addBindValue(QStringLiteral("S%1").arg(object, 5, 10, QLatin1Char('0')));
        occ.addBindValue(QStringLiteral("O%1").arg(object, 5, 10, QLatin1Char('0')));
        occ.addBindValue(modelOf(object, kObjects));
        done = sql.exec() && occ.exec();
    }
    sql.prepare(QStringLiteral("INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin,"
                               " ObjectIDDestiny, FlagOpen, CreationGUID) VALUES (?, ?, 1, ?, ?, 0, 'audit')"));
    occ.prepare(QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin,"
                               " ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X,"
                               " Point1Y, Point2X, Point2Y, FlagOpen) VALUES (?, ?, ?, ?, ?, 2, 0, 0, 0, 0, 1, 2, 10, 20, 0)"));
    for (int link = 0; done && link < kRelationships; ++link) {
        // Both ends on the same model: objects o and o + 200 share a model, inside one half.
        const int from = link % (kObjects / 2) + (link < kRelationships / 2 ? 0 : kObjects / 2);
        const int base = link < kRelationships / 2 ? 0 : kObjects / 2;
        const int to = base + (from - base + kModels / 2) % (kObjects / 2);
        sql.addBindValue(QStringLiteral("C%1").arg(link, 5, 10, QLatin1Char('0')));
        sql.addBindValue(groupOf(link, kRelationships));
        sql.addBindValue(QStringLiteral("O%1").arg(from, 5, 10, QLatin1Char('0')));
        sql.addBindValue(QStringLiteral("O%1").arg(to, 5, 10, QLatin1Char('0')));
        occ.addBindValue(QStringLiteral("X%1").arg(link, 5, 10, QLatin1Char('0')));
        occ.addBindValue(QStringLiteral("C%1").arg(link, 5, 10, QLatin1Char('0')));
        occ.addBindValue(modelOf(from, kObjects));
        occ.addBindValue(QStringLiteral("S%1").arg(from, 5, 10, QLatin1Char('0')));
        occ.addBindValue(QStringLiteral("S%1").arg(to, 5, 10, QLatin1Char('0')));
        done = sql.exec() && occ.exec();
    }
    if (!done) {
        pProblem = QStringLiteral("fill: ") + sql.lastError().text() + QLatin1Char(' ') + occ.lastError().text();
        return false;
    }
    transaction.cCommit();
    return true;
}

// A repository with the big project, made once; fresh() opens a copy of it for one run.
class BigRepository
{
public:
    explicit BigRepository(bool pMariaDb) : mMariaDb(pMariaDb)
    {
        AdoConnection connection;
        if (mMariaDb) {
            if (env("VIMO_TEST_MYSQL_HOST").isEmpty()) {
                mProblem = QStringLiteral("no MariaDB server: start scripts/mariadb-test-server");
                return;
            }
            mTemplate = QStringLiteral("bench_delete_template");
            if (!createDatabase(mTemplate))
                return;
            benchOnMariaDb(connection, mTemplate);
        } else {
            mTemplate = QDir(mFolder.path()).filePath(QStringLiteral("template.db"));
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(mTemplate);
        }
        if (!kfgCreateRepository(connection, &mProblem, QStringLiteral("bench-admin")))
            return;
        fillBigProject(connection, mProblem);
        connection.cClose();
    }
    ~BigRepository()
    {
        if (mMariaDb && !mTemplate.isEmpty())
            dropDatabase(mTemplate);
    }

    QString problem() const { return mProblem; }

    // Opens the services' connection on a new copy; false with the problem.
    bool fresh(kClassMainServices& pServices)
    {
        AdoConnection& connection = *pServices.pConnection;
        connection.cClose();
        if (!mMariaDb) {
            const QString copy = QDir(mFolder.path()).filePath(QStringLiteral("run.db"));
            QFile::remove(copy);
            if (!QFile::copy(mTemplate, copy)) {
                mProblem = QStringLiteral("copy");
                return false;
            }
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(copy);
            return connection.cOpen(&mProblem);
        }
        const QString copy = QStringLiteral("bench_delete_run");
        dropDatabase(copy);
        if (!createDatabase(copy))
            return false;
        benchOnMariaDb(connection, copy);
        if (!connection.cOpen(&mProblem))
            return false;
        QSqlDatabase& db = connection.database();
        QSqlQuery tables(db);
        if (!run(db, QStringLiteral("SET SESSION innodb_strict_mode = OFF"), mProblem)
            || !tables.exec(QStringLiteral("SHOW TABLES FROM ") + mTemplate))
            return false;
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            if (!run(db, QStringLiteral("CREATE TABLE %1 LIKE %2.%1").arg(table, mTemplate), mProblem)
                || !run(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1").arg(table, mTemplate), mProblem))
                return false;
        }
        return run(db, QStringLiteral("SET SESSION innodb_strict_mode = DEFAULT"), mProblem);
    }

private:
    bool createDatabase(const QString& pName)
    {
        AdoConnection admin;
        benchOnMariaDb(admin, env("VIMO_TEST_MYSQL_DATABASE"));
        if (!admin.cOpen(&mProblem))
            return false;
        return run(admin.database(), QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(pName), mProblem);
    }
    void dropDatabase(const QString& pName)
    {
        AdoConnection admin;
        benchOnMariaDb(admin, env("VIMO_TEST_MYSQL_DATABASE"));
        QString ignored;
        if (admin.cOpen(&ignored))
            run(admin.database(), QStringLiteral("DROP DATABASE IF EXISTS ") + pName, ignored);
    }

    bool mMariaDb;
    QTemporaryDir mFolder;
    QString mTemplate;
    QString mProblem;
};

BigRepository& bigRepository(bool pMariaDb)
{
    static BigRepository sqlite(false);
    if (!pMariaDb)
        return sqlite;
    static BigRepository mariaDb(true);
    return mariaDb;
}

// state.range(0): 0 SQLite, 1 MariaDB; pGroup: the group G1 instead of the whole project.
void deleteRun(benchmark::State& state, bool pGroup)
{
    BigRepository& big = bigRepository(state.range(0) == 1);
    if (!big.problem().isEmpty()) {
        vimoBenchFail(state, big.problem().toStdString());
        return;
    }
    kClassMainServices services;
    services.UserName = QStringLiteral("bench");
    services.MachineName = QStringLiteral("bench-pc");
    kfgSetMainServices(&services);
    TfrmDelete dialog;
    for (auto _ : state) {
        state.PauseTiming();
        if (!big.fresh(services)) {
            vimoBenchFail(state, big.problem().toStdString());
            break;
        }
        dialog.FSetQueries(&services.qryExclusive, &services.qryPrintAux);
        if (pGroup)
            dialog.FSetGroup(QStringLiteral("G1"));
        else
            dialog.FSetProject(QStringLiteral("DBIG"));
        state.ResumeTiming();
        dialog.FExecute();
        if (!dialog.FDeleteOK) {
            vimoBenchFail(state, "the deletion failed");
            break;
        }
    }
    services.pConnection->cClose();
    kfgSetMainServices(nullptr);
}

void BM_DeleteProject(benchmark::State& state)
{
    deleteRun(state, false);
}
BENCHMARK(BM_DeleteProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteGroup(benchmark::State& state)
{
    deleteRun(state, true);
}
BENCHMARK(BM_DeleteGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
