// Deleting a project of 10,000 objects, 20,000 relationships and 400 models (each definition
// drawn once), and a group holding half of it, through the deletion dialog's run; and the same at
// a fifth of the size, to show that the statements sent to a server do not grow with the rows.
// On SQLite, and on MariaDB when the VIMO_TEST_MYSQL_* variables name a server
// (scripts/mariadb-test-server); the MariaDB cases count the server's statements. Each iteration
// deletes from a fresh copy of the repository; the copy is not timed.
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

#include <memory>
#include "BenchBackend.h"
#include "BenchMain.h"

namespace {

// The project's size: objects, twice as many relationships, an object in 25 a model.
struct BigSize
{
    int Objects;
    int Relationships() const { return 2 * Objects; }
    int Models() const { return Objects / 25; }
};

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
bool fillBigProject(AdoConnection& pConnection, const BigSize& pSize, QString& pProblem)
{
    const int objects = pSize.Objects;
    const int relationships = pSize.Relationships();
    const int models = pSize.Models();
    AdoQuery query(&pConnection);
    AdoTransaction transaction(pConnection);
    const QString u = QStringLiteral("u"), m = QStringLiteral("m");
    bool done = kfgInsertDatabase(&query, QStringLiteral("DBIG"), QStringLiteral("Big"), QString(), u, m)
                && kfgInsertGroup(&query, QStringLiteral("G1"), QStringLiteral("One"), QStringLiteral("DBIG"), QString(), u, m)
                && kfgInsertGroup(&query, QStringLiteral("G2"), QStringLiteral("Two"), QStringLiteral("DBIG"), QString(), u, m)
                && kfgInsertGroup(&query, QStringLiteral("GR"), QStringLiteral("VIMO_Objects_Repository"),
                                  QStringLiteral("DBIG"), QString(), u, m);
    const auto groupOf = [](int pIndex, int pCount) { return pIndex < pCount / 2 ? QStringLiteral("G1") : QStringLiteral("G2"); };
    const auto modelOf = [models](int pIndex, int pCount) {
        // The first half of the models belongs to G1, the second to G2.
        const int half = pIndex < pCount / 2 ? 0 : models / 2;
        return QStringLiteral("M%1").arg(half + pIndex % (models / 2), 4, 10, QLatin1Char('0'));
    };
    QSqlDatabase& db = pConnection.database();
    QSqlQuery sql(db);
    sql.prepare(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, Name, FlagOpen)"
                               " VALUES (?, ?, 150, 1, 2000, 2000, 'Model', 0)"));
    for (int model = 0; done && model < models; ++model) {
        sql.addBindValue(QStringLiteral("M%1").arg(model, 4, 10, QLatin1Char('0')));
        sql.addBindValue(model < models / 2 ? QStringLiteral("G1") : QStringLiteral("G2"));
        done = sql.exec();
    }
    QSqlQuery occ(db);
    sql.prepare(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen, CreationGUID)"
                               " VALUES (?, ?, 190, 'Object', 0, 'audit')"));
    occ.prepare(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX,"
                               " SizeY, Color, FlagOpen, CreationGUID) VALUES (?, ?, ?, 10, 10, 100, 60, 255, 0, 'audit')"));
    for (int object = 0; done && object < objects; ++object) {
        sql.addBindValue(QStringLiteral("O%1").arg(object, 5, 10, QLatin1Char('0')));
        sql.addBindValue(groupOf(object, objects));
        occ.addBindValue(QStringLiteral("S%1").arg(object, 5, 10, QLatin1Char('0')));
        occ.addBindValue(QStringLiteral("O%1").arg(object, 5, 10, QLatin1Char('0')));
        occ.addBindValue(modelOf(object, objects));
        done = sql.exec() && occ.exec();
    }
    sql.prepare(QStringLiteral("INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin,"
                               " ObjectIDDestiny, FlagOpen, CreationGUID) VALUES (?, ?, 1, ?, ?, 0, 'audit')"));
    occ.prepare(QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin,"
                               " ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X,"
                               " Point1Y, Point2X, Point2Y, FlagOpen) VALUES (?, ?, ?, ?, ?, 2, 0, 0, 0, 0, 1, 2, 10, 20, 0)"));
    for (int link = 0; done && link < relationships; ++link) {
        // Both ends on the same model: objects o and o + models/2 share a model, inside one half.
        const int from = link % (objects / 2) + (link < relationships / 2 ? 0 : objects / 2);
        const int base = link < relationships / 2 ? 0 : objects / 2;
        const int to = base + (from - base + models / 2) % (objects / 2);
        sql.addBindValue(QStringLiteral("C%1").arg(link, 5, 10, QLatin1Char('0')));
        sql.addBindValue(groupOf(link, relationships));
        sql.addBindValue(QStringLiteral("O%1").arg(from, 5, 10, QLatin1Char('0')));
        sql.addBindValue(QStringLiteral("O%1").arg(to, 5, 10, QLatin1Char('0')));
        occ.addBindValue(QStringLiteral("X%1").arg(link, 5, 10, QLatin1Char('0')));
        occ.addBindValue(QStringLiteral("C%1").arg(link, 5, 10, QLatin1Char('0')));
        occ.addBindValue(modelOf(from, objects));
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
    BigRepository(bool pMariaDb, const BigSize& pSize) : mMariaDb(pMariaDb), mSize(pSize)
    {
        AdoConnection connection;
        if (mMariaDb) {
            if (env("VIMO_TEST_MYSQL_HOST").isEmpty()) {
                mProblem = QStringLiteral("no MariaDB server: start scripts/mariadb-test-server");
                return;
            }
            mTemplate = QStringLiteral("bench_delete_template_%1").arg(mSize.Objects);
            // A run stopped half-way may have left it.
            dropDatabase(mTemplate);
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
        fillBigProject(connection, mSize, mProblem);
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
    BigSize mSize;
    QTemporaryDir mFolder;
    QString mTemplate;
    QString mProblem;
};

// One repository per back end and size, made at its first use; the MariaDB template is dropped
// when the benchmarks have run.
BigRepository& bigRepository(bool pMariaDb, int pObjects)
{
    return vimoBenchKept<BigRepository>(std::pair{pMariaDb, pObjects},
                                        [&] { return std::make_unique<BigRepository>(pMariaDb, BigSize{pObjects}); });
}

// state.range(0): 0 SQLite, 1 MariaDB; state.range(1): the objects; pGroup: the group G1 instead
// of the whole project.
void deleteRun(benchmark::State& state, bool pGroup)
{
    const bool mariaDb = state.range(0) == 1;
    BigRepository& big = bigRepository(mariaDb, int(state.range(1)));
    if (!big.problem().isEmpty()) {
        vimoBenchFail(state, big.problem().toStdString());
        return;
    }
    kClassMainServices services;
    services.UserName = QStringLiteral("bench");
    services.MachineName = QStringLiteral("bench-pc");
    kfgSetMainServices(&services);
    TfrmDelete dialog;
    std::unique_ptr<BenchStatementCounter> counter;
    if (mariaDb) {
        counter = std::make_unique<BenchStatementCounter>();
        if (!counter->ready()) {
            vimoBenchFail(state, "the statement counter cannot reach the server");
            return;
        }
    }
    double statements = 0;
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
        if (counter)
            counter->start();
        state.ResumeTiming();
        dialog.FExecute();
        state.PauseTiming();
        if (counter)
            statements = counter->count();
        state.ResumeTiming();
        if (!dialog.FDeleteOK) {
            vimoBenchFail(state, "the deletion failed");
            break;
        }
    }
    if (counter)
        state.counters["statements"] = statements;
    services.pConnection->cClose();
    kfgSetMainServices(nullptr);
}

void BM_DeleteProject(benchmark::State& state)
{
    deleteRun(state, false);
}
BENCHMARK(BM_DeleteProject)->ArgsProduct({{0, 1}, {10000, 2000}})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteGroup(benchmark::State& state)
{
    deleteRun(state, true);
}
BENCHMARK(BM_DeleteGroup)->ArgsProduct({{0, 1}, {10000, 2000}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
