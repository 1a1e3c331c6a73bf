// Making a new SQLite repository: every table, the version record, the standard methodology
// in Portuguese, the default profiles and the administrator.
#include "BenchMain.h"
#include "platform/AdoConnection.h"
#include "repository/kRepositoryFactory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

static void BM_NewSqliteRepository(benchmark::State& state)
{
    QTemporaryDir folder;
    int index = 0;
    for (auto _ : state) {
        AdoConnection connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(QDir(folder.path()).filePath(QStringLiteral("repository%1.mdb").arg(++index)));
        QString error;
        if (!kfgCreateRepository(connection, &error, QStringLiteral("bench-admin"))) {
            vimoBenchFail(state, error.toStdString());
            break;
        }
        connection.cClose();
    }
}
BENCHMARK(BM_NewSqliteRepository)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
