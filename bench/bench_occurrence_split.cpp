// One occurrence per BPMN event: ten event definitions per duplicated one over 100 models (20,000
// for the 2,000 of the second argument), the duplicated ones shown three times with two
// relationship definitions each (one shown at two of the occurrences, so it is copied). Timed: what the command does between its boxes: the scan, the check of the affected
// models and the split in one transaction. On SQLite, and on MariaDB when the VIMO_TEST_MYSQL_*
// variables name a server (scripts/mariadb-test-server). Each iteration splits a fresh
// repository; writing it is not timed.
#include "core/kClassMainServices.h"
#include "core/kfgModelWriteCheck.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repairs/kClassOccSplit.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>
#include "BenchBackend.h"
#include "BenchMain.h"

namespace {

// Events are spread over the models by taking numbers modulo this count. It must stay at 3 or
// more, or the three occurrences of a duplicated event would no longer fall in three different
// models.
constexpr int kModels = 100;

// A variable that is not set gives an empty string, which the benchmark takes as no server given.
QString env(const char* pName)
{
    return QString::fromLocal8Bit(qgetenv(pName));
}


// Pads the number with zeros to at least pWidth digits: id("M", 7, 3) gives M007 and id("E", 12,
// 5) gives E00012. A longer number is kept whole, so ids stay distinct but differ in length.
QString id(const char* pPrefix, int pNumber, int pWidth)
{
    return QLatin1String(pPrefix) + QStringLiteral("%1").arg(pNumber, pWidth, 10, QLatin1Char('0'));
}

// The models, one task shown once in every model, and the events.
bool fill(AdoConnection& pConnection, int pDuplicated, QString& pProblem)
{
    // The first pDuplicated events are the ones shown three times and the rest are shown once:
    // with 2,000 duplicated, events 0 to 1,999 of 20,000.
    const int events = 10 * pDuplicated;
    AdoQuery query(&pConnection);
    // Everything goes into one transaction, committed only at the very end, so the many thousand
    // inserts do not each pay for a commit of their own.
    AdoTransaction transaction(pConnection);
    const QString u = QStringLiteral("u"), m = QStringLiteral("m");
    if (!kfgInsertDatabase(&query, QStringLiteral("D1"), QStringLiteral("Big"), QString(), u, m)
        || !kfgInsertGroup(&query, QStringLiteral("G1"), QStringLiteral("Models"), QStringLiteral("D1"), QString(), u, m)
        || !kfgInsertGroup(&query, QStringLiteral("GR"), QStringLiteral("VIMO_Objects_Repository"), QStringLiteral("D1"),
                           QString(), u, m)) {
        pProblem = QStringLiteral("project");
        return false;
    }
    QSqlDatabase& db = pConnection.database();
    // Five statements, each prepared once and run again with new values. Values are bound by
    // position, so the lists given to insert must follow the order of the question marks.
    QSqlQuery model(db), object(db), occurrence(db), connector(db), connectorOcc(db);
    model.prepare(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, Name, FlagOpen)"
                                 " VALUES (?, 'G1', 150, 1, 2000, 2000, 'Model', 0)"));
    object.prepare(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, NamePosition, FlagOpen, "
                                  "CreationUser, CreationMachine, CreationDate, LastChangeUser, LastChangeMachine, "
                                  "LastChangeDate, CreationGUID) VALUES (?, 'GR', ?, 'Evento', 2, 0, 'u', 'm', "
                                  "'2020-01-01 10:00:00', 'u', 'm', '2020-01-01 10:00:00', 'guid')"));
    occurrence.prepare(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, "
                                      "PositionY, SizeX, SizeY, Color, FlagOpen) VALUES (?, ?, ?, ?, 10, 10, 48, 48, 255, 0)"));
    // The destination is fixed to the task T, so each relationship runs from an event to that one
    // task.
    connector.prepare(QStringLiteral("INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin, "
                                     "ObjectIDDestiny, Name, FlagOpen) VALUES (?, 'GR', 1, ?, 'T', 'Flujo', 0)"));
    connectorOcc.prepare(QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin, "
                                        "ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X, "
                                        "Point1Y, Point2X, Point2Y, FlagOpen) VALUES (?, ?, ?, ?, ?, 0, 13, 10, 50, 50, 0, 0, 0, 0, 0)"));
    bool done = true;
    // After the first failure done stays false and no further statement runs, so pProblem keeps
    // the first error and not a later one that follows from it.
    const auto insert = [&](QSqlQuery& pQuery, const QVariantList& pValues) {
        for (const QVariant& value : pValues)
            pQuery.addBindValue(value);
        done = done && pQuery.exec();
        if (!done && pProblem.isEmpty())
            pProblem = pQuery.lastError().text();
    };
    insert(object, {QStringLiteral("T"), 190});
    // Each model gets its own occurrence of T, ST000 to ST099. The relationship occurrences
    // written below end at these, so they must exist in every model an event can fall in.
    for (int i = 0; i < kModels; ++i) {
        insert(model, {id("M", i, 3)});
        insert(occurrence, {id("ST", i, 3), QStringLiteral("T"), id("M", i, 3), 190});
    }
    for (int i = 0; i < events && done; ++i) {
        const QString event = id("E", i, 5);
        // Types run from 160 to 189, so no event shares type 190 with the task T.
        const int type = 160 + i % 30;
        insert(object, {event, type});
        const int shown = i < pDuplicated ? 3 : 1;
        for (int k = 0; k < shown; ++k) {
            // The models follow one another and wrap round: event 99 is shown in M099, M000 and
            // M001, as E00099a, E00099b and E00099c.
            const int inModel = (i + k) % kModels;
            insert(occurrence, {event + QChar(u'a' + k), event, id("M", inModel, 3), type});
        }
        if (i < pDuplicated) {
            // A: shown at the first two occurrences; B: at the third.
            insert(connector, {event + QStringLiteral("A"), event});
            insert(connector, {event + QStringLiteral("B"), event});
            // For event 99, E00099Xa in M099 and E00099Xb in M000 belong to relationship E00099A,
            // and E00099Xc in M001 to E00099B. The model is worked out as for the event
            // occurrences above, so both ends of a relationship lie in the same model.
            for (int k = 0; k < 3; ++k) {
                const int inModel = (i + k) % kModels;
                insert(connectorOcc, {event + QStringLiteral("X") + QChar(u'a' + k), event + (k < 2 ? u'A' : u'B'),
                                      id("M", inModel, 3), event + QChar(u'a' + k), id("ST", inModel, 3)});
            }
        }
    }
    if (!done)
        return false;
    transaction.cCommit();
    return true;
}

// state.range(0): 0 SQLite, 1 MariaDB; state.range(1): the duplicated events. On MariaDB the
// counters give the statements the server ran: "statements" for the whole command, and
// "split_statements" for the scan and the split without the check of the affected models.
void BM_EventSplit(benchmark::State& state)
{
    const bool mariaDb = state.range(0) == 1;
    const int size = int(state.range(1));
    if (mariaDb && env("VIMO_TEST_MYSQL_HOST").isEmpty()) {
        vimoBenchFail(state, "no MariaDB server: start scripts/mariadb-test-server");
        return;
    }
    // Stays null on SQLite, and each later use tests it first.
    std::unique_ptr<BenchStatementCounter> counter;
    if (mariaDb) {
        counter = std::make_unique<BenchStatementCounter>();
        if (!counter->ready()) {
            vimoBenchFail(state, "the statement counter could not reach the MariaDB server");
            return;
        }
    }
    QTemporaryDir folder;
    const QString database = QStringLiteral("bench_occurrence_split");
    // Overwritten on every pass, so the counters reported after the loop are those of the last
    // one.
    int duplicated = 0, updates = 0;
    double statements = 0, splitStatements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // New services on each pass give a new connection, so nothing read from the previous
        // repository is carried into the next split.
        kClassMainServices services;
        services.UserName = QStringLiteral("bench");
        services.MachineName = QStringLiteral("bench-pc");
        services.CertifyUser.UserID = kAdministratorID;
        services.CertifyUser.IsLogged = true;
        kfgSetMainServices(&services);
        AdoConnection& connection = *services.pConnection;
        QString problem;
        if (mariaDb) {
            // The result of the drop is not looked at, since a missing database is no error here.
            // The creation decides whether the pass can go on.
            benchAdminRun(QStringLiteral("DROP DATABASE IF EXISTS ") + database, problem);
            if (!benchAdminRun(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(database), problem)) {
                vimoBenchFail(state, problem.toStdString());
                break;
            }
            benchOnMariaDb(connection, database);
        } else {
            const QString file = QDir(folder.path()).filePath(QStringLiteral("run.db"));
            // The previous pass closed its connection, which matters on systems that refuse to
            // delete an open file. On the first pass there is nothing to remove.
            QFile::remove(file);
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(file);
        }
        // The order matters: fill needs the tables that kfgCreateRepository makes, and it runs
        // only if they were made.
        if (!kfgCreateRepository(connection, &problem, QStringLiteral("bench-admin")) || !fill(connection, size, problem)) {
            vimoBenchFail(state, problem.toStdString());
            break;
        }
        if (counter)
            counter->start();
        state.ResumeTiming();

        kClassOccSplit split(kClassOccSplit::eKind::Events, &services.qryMain, &services.qryAux1);
        QStringList models;
        // The scan comes first because the check and the split work on the duplicates it finds.
        // Each later step is joined to done by &&, so a failed step keeps the following ones from
        // running.
        bool done = split.cScan();
        state.PauseTiming();
        // The count is read and started again while the timer is stopped, so the counter's own
        // queries are not timed and each of the three stages gets a count of its own.
        const double scanStatements = counter ? counter->count() : 0;
        if (counter)
            counter->start();
        state.ResumeTiming();
        // Collects the models that hold the duplicated events and asks whether they may be
        // written. An empty refusal text means they may.
        done = done && kfgModelsOfObjects(&services.qryExclusive, split.cDuplicates(), models)
               && kfgModelsWriteRefusal(services, &services.qryExclusive, models).isEmpty();
        state.PauseTiming();
        const double checkStatements = counter ? counter->count() : 0;
        if (counter)
            counter->start();
        state.ResumeTiming();
        done = done && split.cSplit();

        state.PauseTiming();
        if (counter) {
            // With 5 statements for the scan, 7 for the check and 20 for the split,
            // split_statements is 25 and statements is 32.
            splitStatements = scanStatements + counter->count();
            statements = splitStatements + checkStatements;
        }
        if (!done) {
            vimoBenchFail(state, ("the split failed: " + split.cLastError()).toStdString());
            break;
        }
        duplicated = split.cDuplicates().size();
        updates = split.cUpdates();
        // Guards against timing the wrong work: each duplicated event must account for three moved
        // occurrences, so 1,000 events must give 3,000.
        if (duplicated != size || updates != 3 * size) {
            vimoBenchFail(state, "the split found " + std::to_string(duplicated) + " events and moved "
                                     + std::to_string(updates) + " occurrences");
            break;
        }
        connection.cClose();
        // The registered pointer is to this pass's local services, so it is cleared before they go
        // out of scope.
        kfgSetMainServices(nullptr);
        if (mariaDb)
            benchAdminRun(QStringLiteral("DROP DATABASE IF EXISTS ") + database, problem);
        // The timer must run again before the next pass, which begins by pausing it. The services
        // are destroyed after this line, so that small cost is timed.
        state.ResumeTiming();
    }
    state.counters["duplicated"] = duplicated;
    state.counters["occurrences_moved"] = updates;
    if (mariaDb) {
        state.counters["statements"] = statements;
        state.counters["split_statements"] = splitStatements;
    }
}

}  // namespace

// The pass count is fixed because the library would otherwise choose it from the timed part alone
// and repeat the much larger untimed filling many times.
BENCHMARK(BM_EventSplit)
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
