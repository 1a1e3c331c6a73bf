// XPDL export of a generated model of 2,000 tasks and 2,000 connectors, with both conversions on
// (the goal: under 2 s), from an SQLite repository and, when VIMO_TEST_MYSQL_HOST and its
// companions (as printed by scripts/mariadb-test-server) name a server, from a MariaDB one.
#include "BenchMain.h"
#include "BenchModelWorld.h"
#include "xpdl/kClassXPDLExport.h"

#include <QDir>

namespace {

void runXpdlExport(benchmark::State& state, const QString& pMariaDb)
{
    BenchModelWorld world(2000, 2000, pMariaDb);
    if (!world.Ready) {
        vimoBenchFail(state, "model not built");
        return;
    }
    // The export refuses model ids shorter than three characters, as the repository never makes them.
    AdoQuery* query = &world.Services->qryMain;
    const QString model = QStringLiteral("M{BENCH}");
    for (const char* table : {"dbModel", "dbObjectOcc", "dbConnectorOcc"})
        kfgQueryExec(query, QStringLiteral("UPDATE %1 SET ModelID = :New WHERE ModelID = :Old").arg(QLatin1String(table)),
                     {{QStringLiteral("New"), model}, {QStringLiteral("Old"), QStringLiteral("M1")}});
    kClassXPDLExport writer;
    writer.cSetQueries(&world.Services->qryAux1, &world.Services->qryAux2);
    const QString file = QDir(world.Folder.path()).filePath(QStringLiteral("model.xpdl"));
    for (auto _ : state) {
        if (!writer.cExport(file, model, true, true)) {
            vimoBenchFail(state, writer.cGetLastError().toUtf8().constData());
            return;
        }
    }
}

void BM_XpdlExport(benchmark::State& state)
{
    runXpdlExport(state, QString());
}
BENCHMARK(BM_XpdlExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_XpdlExportMariaDB(benchmark::State& state)
{
    runXpdlExport(state, QStringLiteral("bench_xpdl_export"));
}
BENCHMARK(BM_XpdlExportMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
