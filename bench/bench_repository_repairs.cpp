// The internal menu's repairs of every model of a team's repository (BenchRepositoryWorld.h:
// 1,000 and 5,000 models), through the repair's own code, on SQLite and on the MariaDB server
// that VIMO_TEST_MYSQL_HOST names: the default size and colour of every object occurrence and
// the dock points of every relationship occurrence, each round on a fresh copy of the world.
// Rows counts what the repair wrote; StatusLines how often it said how far it was; FloorMs is one
// plain UPDATE of the same rows joined to their values, on another fresh copy, and Ratio the
// repair over it: what rewriting those rows costs the engine and its disk at all.
#include "BenchMain.h"
#include "BenchRepositoryWorld.h"
#include "BenchScaleCopy.h"

#include "core/kClassMainServices.h"
#include "repairs/kClassRepositoryRepair.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

namespace {

enum class RepairKind { DefaultSizeColor, DockPoints };

// The floor: the rows the repair writes, in one statement, in ms; -1 with pProblem when refused.
double repairFloorMs(QSqlDatabase pDatabase, bool pSqlite, RepairKind pKind, QString& pProblem)
{
    QString sql;
    if (pKind == RepairKind::DockPoints) {
        sql = QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin = CASE WHEN DockOrigin BETWEEN 3 AND 5 THEN 4 WHEN DockOrigin BETWEEN 6 AND 8"
                             " THEN 7 WHEN DockOrigin BETWEEN 9 AND 11 THEN 10 WHEN DockOrigin BETWEEN 12 AND 14 THEN 13 ELSE DockOrigin END,"
                             " DockDestiny = CASE WHEN DockDestiny BETWEEN 3 AND 5 THEN 4 WHEN DockDestiny BETWEEN 6 AND 8 THEN 7"
                             " WHEN DockDestiny BETWEEN 9 AND 11 THEN 10 WHEN DockDestiny BETWEEN 12 AND 14 THEN 13 ELSE DockDestiny END");
    } else if (pSqlite) {
        sql = QStringLiteral("UPDATE dbObjectOcc SET SizeX = t.SizeX, SizeY = t.SizeY, Color = (t.ColorR & 255) + 256 * (t.ColorG & 255)"
                             " + 65536 * (t.ColorB & 255) FROM dbObject o INNER JOIN dbObjectType t ON t.ObjectType = o.ObjectType"
                             " WHERE dbObjectOcc.ObjectID = o.ObjectID AND o.ObjectType NOT IN (145, 146, 147, 148)");
    } else {
        sql = QStringLiteral("UPDATE dbObjectOcc s INNER JOIN dbObject o ON s.ObjectID = o.ObjectID INNER JOIN dbObjectType t"
                             " ON t.ObjectType = o.ObjectType SET s.SizeX = t.SizeX, s.SizeY = t.SizeY, s.Color = (t.ColorR & 255)"
                             " + 256 * (t.ColorG & 255) + 65536 * (t.ColorB & 255) WHERE o.ObjectType NOT IN (145, 146, 147, 148)");
    }
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(pDatabase);
    if (!query.exec(sql)) {
        pProblem = query.lastError().text();
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_Repair(benchmark::State& pState, ScaleEngine pEngine, RepairKind pKind)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    int rows = 0, lines = 0;
    double commandMs = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        if (!copy->fresh()) {
            vimoBenchFail(pState, copy->Problem.toStdString());
            return;
        }
        kClassMainServices& services = *copy->Services;
        kClassRepositoryRepair repair(&services.qryMain, &services.qryExclusive);
        lines = 0;
        repair.OnStatus = [&lines](const QString&) { ++lines; };
        pState.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        try {
            rows = pKind == RepairKind::DefaultSizeColor ? repair.cApplyDefaultSizeColor() : repair.cSuggestDockPoints();
            commandMs = double(timer.nsecsElapsed()) / 1e6;
        } catch (const std::exception& error) {
            vimoBenchFail(pState, std::string("the repair failed: ") + error.what());
            return;
        }
        if (rows <= 0) {
            vimoBenchFail(pState, "the repair wrote no row");
            return;
        }
    }
    // What the repair left, for a comparison of two builds' rows (VIMO_BENCH_SCALE_KEEP).
    copy->keep(pKind == RepairKind::DefaultSizeColor ? "repair-size-colour" : "repair-docks");
    if (!copy->fresh()) {
        vimoBenchFail(pState, copy->Problem.toStdString());
        return;
    }
    QString problem;
    const double floorMs = repairFloorMs(copy->Services->pConnection->database(), pEngine == ScaleEngine::SQLite, pKind, problem);
    if (floorMs < 0) {
        vimoBenchFail(pState, "the floor's update failed: " + problem.toStdString());
        return;
    }
    pState.counters["FloorMs"] = benchmark::Counter(floorMs);
    pState.counters["Ratio"] = benchmark::Counter(floorMs > 0 ? commandMs / floorMs : 0);
    pState.counters["Rows"] = benchmark::Counter(rows);
    pState.counters["StatusLines"] = benchmark::Counter(lines);
    pState.counters["PeakMemoryMb"] = benchmark::Counter(benchPeakMemoryMb());
    copy->fresh();
}

// One round at each size: a round writes every occurrence of the repository.
void repairSizes(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

void repairMariaDbSizes(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgName("large")->Arg(0);
    if (scaleMariaDbLarge())
        pBench->Arg(1);
    pBench->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_Repair, SizeColour_SQLite, ScaleEngine::SQLite, RepairKind::DefaultSizeColor)->Apply(repairSizes);
BENCHMARK_CAPTURE(BM_Repair, Docks_SQLite, ScaleEngine::SQLite, RepairKind::DockPoints)->Apply(repairSizes);
BENCHMARK_CAPTURE(BM_Repair, SizeColour_MariaDB, ScaleEngine::MariaDB, RepairKind::DefaultSizeColor)->Apply(repairMariaDbSizes);
BENCHMARK_CAPTURE(BM_Repair, Docks_MariaDB, ScaleEngine::MariaDB, RepairKind::DockPoints)->Apply(repairMariaDbSizes);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
