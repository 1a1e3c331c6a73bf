// Seeding both default composition tables (808 model-object and 4,286 model-connector rules)
// into a file repository on SQLite. Goal: well under one second for both.
#include "BenchMain.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

void CompositionSeedSQLite(benchmark::State& pState)
{
    // Declared before the connection, so it is destroyed after it and the folder is removed once
    // the connection object is gone.
    QTemporaryDir folder;
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(folder.path() + QStringLiteral("/repository.db"));
    connection.cSetCreateIfMissing(true);
    QString problem;
    if (!connection.cOpen(&problem)) {
        vimoBenchFail(pState, problem.toStdString());
        return;
    }
    AdoQuery query(&connection);
    kClassVimoDatabase database;
    database.cSetConnection(&connection, &query);
    // The location and tables are made once, outside the timing; the iterations below all seed
    // this same repository file.
    if (!database.FSetDefaultLocation(10) || !database.cCreateAllTables()) {
        vimoBenchFail(pState, "repository not created");
        return;
    }
    for (auto _ : pState) {
        // Both results are fetched before the check, so the connector rules are seeded even when
        // the object rules failed.
        const bool objects = database.FSeedModelObject();
        const bool connectors = database.FSeedModelConnector();
        if (!objects || !connectors) {
            vimoBenchFail(pState, database.LastError.toStdString());
            return;
        }
    }
    // A fixed 5,094 taken from the expected rule counts, not counted in the tables.
    pState.counters["rows"] = 808 + 4286;
}

BENCHMARK(CompositionSeedSQLite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
