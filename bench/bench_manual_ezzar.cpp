// The Ezzar procedures manual of a process of 500 activities, 150 events and 80 gateways joined
// by 1,500 relationship occurrences, with 300 positions and systems feeding the activities:
// read and written (and the same at half the size, so that the statements counted on MariaDB
// show whether they grow with the rows). Aim: under 3 s on SQLite in a Release build. On MariaDB
// too when VIMO_TEST_MYSQL_HOST and its companions (as printed by scripts/mariadb-test-server)
// name a server; the benchmark makes its own database there.
// The manual must hold its world's steps, table cells and paragraphs (counted from the file),
// else the benchmark fails.
#include "BenchMain.h"
#include "BenchDocumentCounts.h"
#include "BenchManualWorld.h"

#include "core/kClassMainServices.h"
#include "manuals/FormExportManualEzzar.h"
#include "platform/AdoConnection.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

struct EzzarBench : BenchManualWorld
{
    // pHalves: 2 for the full process, 1 for half of every kind of row.
    EzzarBench(AdoDriver pDriver, int pHalves)
        : Activities(250 * pHalves), Events(75 * pHalves), Gateways(40 * pHalves), Relations(750 * pHalves),
          Resources(150 * pHalves)
    {
        build(pDriver, QStringLiteral("bench_manual_ezzar"), [this] { return fill(); });
    }

    const int Activities, Events, Gateways, Relations, Resources;

    bool fill()
    {
        if (!kfgInsertDatabase(q(), QStringLiteral("D1"), QStringLiteral("Projeto"), QString(), User, Machine)
            || !kfgInsertGroup(q(), QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("D1"), QString(), User,
                               Machine))
            return false;
        ModelID = QStringLiteral("MP");
        if (!addModel(QStringLiteral("MV1"), QString(), 20, 1) || !addModel(QStringLiteral("MV2"), QStringLiteral("MV1"), 231, 2)
            || !addModel(QStringLiteral("MV3"), QStringLiteral("MV2"), 231, 3)
            || !addModel(ModelID, QStringLiteral("MV3"), 150, 4) || !addModel(QStringLiteral("MA"), ModelID, 21, 5))
            return false;
        for (const auto& [object, opens] : {std::pair{"OV3", "MV3"}, std::pair{"OP", "MP"}}) {
            if (!addObject(QLatin1String(object), 10, QLatin1String(object))
                || !place(id('S'), QLatin1String(object), 10, QStringLiteral("MV2"), 0)
                || !set(QLatin1String(object), QStringLiteral("ModelIDChild"), QLatin1String(opens)))
                return false;
        }
        if (!set(QStringLiteral("OP"), QStringLiteral("ModelIDAlloc"), QStringLiteral("MA"))
            || !set(QStringLiteral("OP"), QStringLiteral("FreeText05"), QStringLiteral("N-1")))
            return false;
        QStringList objects, occs;
        const auto add = [&](int pType, const QString& pName, const QString& pIdentifier) {
            const QString object = id('O'), occ = id('S');
            if (!addObject(object, pType, pName) || !place(occ, object, pType, ModelID, int(objects.size())))
                return false;
            if (!pIdentifier.isEmpty() && !set(object, QStringLiteral("Identifier"), pIdentifier))
                return false;
            objects << object;
            occs << occ;
            return true;
        };
        for (int i = 0; i < Activities; ++i)
            if (!add(190, QStringLiteral("Atividade %1").arg(i), i % 2 ? QString::number(i) : QString()))
                return false;
        for (int i = 0; i < Events; ++i)
            if (!add(160 + i % 8, QStringLiteral("Evento %1").arg(i), QString()))
                return false;
        for (int i = 0; i < Gateways; ++i)
            if (!add(150 + i % 7, QStringLiteral("Gateway %1").arg(i), QString()))
                return false;
        // Relationships along the flow: activity to event or gateway and on to an activity.
        for (int r = 0; r < Relations; ++r) {
            const int activity = r % Activities;
            const int other = Activities + r % (Events + Gateways);
            const bool into = r % 2 == 0;
            const int from = into ? activity : other, to = into ? other : (activity + 1) % Activities;
            if (!relate(objects[from], objects[to], 1, ModelID, occs[from], occs[to]))
                return false;
        }
        for (int i = 0; i < Resources; ++i) {
            const QString object = id('O'), occ = id('S');
            const int type = i % 2 ? 21 : 30;
            const int activity = i % Activities;
            if (!addObject(object, type, QStringLiteral("Recurso %1").arg(i)) || !place(occ, object, type, ModelID, 800 + i)
                || !relate(object, objects[activity], 1, ModelID, occ, occs[activity]))
                return false;
            if (!place(id('S'), object, type, QStringLiteral("MA"), i))
                return false;
        }
        return true;
    }
};

void runEzzar(benchmark::State& pState, AdoDriver pDriver)
{
    EzzarBench bench(pDriver, int(pState.range(0)));
    if (!bench.Problem.isEmpty()) {
        vimoBenchFail(pState, bench.Problem.toStdString());
        return;
    }
    std::unique_ptr<BenchStatementCounter> counter;
    if (!benchCounterFor(pDriver, counter)) {
        vimoBenchFail(pState, "the statement counter could not reach the server");
        return;
    }
    TfrmExportManualEzzar dialog(&bench.Services);
    dialog.cSetSource(QStringLiteral("D1"), QStringLiteral("G1"), bench.ModelID, 3);
    const QString file = QDir(bench.Folder.path()).filePath(QStringLiteral("manual.docx"));
    double statements = 0;
    for (auto _ : pState) {
        QFile::remove(file);
        dialog.SaveFileName = file;
        if (counter) {
            pState.PauseTiming();
            counter->start();
            pState.ResumeTiming();
        }
        if (!dialog.FCreateManual())
            vimoBenchFail(pState, "the manual was not written");
        if (counter) {
            pState.PauseTiming();
            statements = counter->count();
            pState.ResumeTiming();
        }
    }
    pState.counters["steps"] = double(dialog.FStepName.size());
    pState.counters["bytes"] = double(QFileInfo(file).size());
    // What the manual of each world holds.
    const BenchDocumentCounts expected[] = {{18, 1165, 0, -1, -1, 0}, {18, 2240, 0, -1, -1, 0}};
    if (dialog.FStepName.size() != 1000 * pState.range(0))
        vimoBenchFail(pState, "the manual's steps are not its world's");
    benchExpectCounts(pState, file, expected[pState.range(0) - 1]);
    if (counter)
        pState.counters["statements"] = statements;
}

void BM_EzzarSQLite(benchmark::State& pState)
{
    runEzzar(pState, AdoDriver::SQLite);
}
BENCHMARK(BM_EzzarSQLite)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(2);

void BM_EzzarMariaDB(benchmark::State& pState)
{
    runEzzar(pState, AdoDriver::MariaDB);
}
BENCHMARK(BM_EzzarMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(2);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
