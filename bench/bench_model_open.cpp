// Opening a generated model into the model window: from the explorer's opening call (what a
// click on the model's node runs) to the first painted frame, over an SQLite repository made as
// the program makes it: 1,000 objects with 1,500 connectors, 6,000 with 4,000, and the large models
// of 10,000, 25,000, 50,000, 100,000 and 130,000 objects with 1.2 connectors each, where a cost that grows faster
// than the model shows. The load alone is measured too. A model of 5,000 objects is opened, and
// saved and closed, on SQLite and on MariaDB when the VIMO_TEST_MYSQL_* variables name a server
// (scripts/mariadb-test-server), with the statements the server ran for each.
#include "BenchBackend.h"
#include "BenchModelWorld.h"
#include "BenchWindowWorld.h"
#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "explorer/FormProjectTree.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgControls.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include <memory>
#include "BenchMain.h"

namespace {


void BM_ModelOpen(benchmark::State& pState)
{
    BenchWindowWorld world(int(pState.range(0)), int(pState.range(1)));
    if (!world.Ready) {
        vimoBenchFail(pState, "repository not made or window not shown");
        return;
    }
    TfrmMDI& window = *world.Window;
    for (auto _ : pState) {
        // What a click on the model's node runs, then the first painted frame of the work area.
        if (!window.FModelOpen(QStringLiteral("M1"), true)) {
            vimoBenchFail(pState, "model not opened");
            return;
        }
        TfrmModel* model = window.FModelWindow();
        if (!window.pnlObjects->isVisible()) {
            vimoBenchFail(pState, "the model's sidebar was not built");
            return;
        }
        QImage frame = model->grab().toImage();
        benchmark::DoNotOptimize(frame.bits());
        pState.PauseTiming();
        window.FModelSaveClose(model, true);
        pState.ResumeTiming();
    }
}

// Objects and connectors of each model measured.
void modelSizes(benchmark::internal::Benchmark* pBenchmark)
{
    for (const auto& [objects, connectors] : {std::pair{1000, 1500}, {6000, 4000}, {10000, 12000}, {25000, 30000},
                                             {50000, 60000}, {100000, 120000}, {130000, 156000}})
        pBenchmark->Args({objects, connectors});
    pBenchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ModelOpen)->Apply(modelSizes);

// The load alone, without the paint: shows which half of the opening costs what.
void BM_ModelLoadOnly(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    if (!world.Ready) {
        vimoBenchFail(pState, "repository not made");
        return;
    }
    kClassModelLoader loader;
    for (auto _ : pState) {
        TfrmModel* window = loader.FModelCreate(QStringLiteral("M1"), false);
        if (!window) {
            vimoBenchFail(pState, "model not loaded");
            return;
        }
        pState.PauseTiming();
        world.Services->pModelWindow = nullptr;
        delete window;
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_ModelLoadOnly)->Apply(modelSizes);

// state.range(0): 0 SQLite, 1 MariaDB; a model of 5,000 objects and 6,000 relationships opened
// (pSave false: what a click on its node runs, to the first frame) or saved and closed unchanged.
void openOrSave(benchmark::State& pState, bool pSave)
{
    const bool mariaDb = pState.range(0) == 1;
    std::unique_ptr<BenchStatementCounter> counter;
    if (mariaDb) {
        counter = std::make_unique<BenchStatementCounter>();
        if (!counter->ready()) {
            vimoBenchFail(pState, "the MariaDB server could not be reached");
            return;
        }
    }
    BenchWindowWorld world(5000, 6000, mariaDb ? QStringLiteral("bench_model_roundtrips") : QString());
    if (!world.Ready) {
        vimoBenchFail(pState, "repository not made or window not shown");
        return;
    }
    TfrmMDI& window = *world.Window;
    double statements = 0;
    // What a click on the node runs, to the first painted frame; false when it failed.
    const auto open = [&] {
        if (!window.FModelOpen(QStringLiteral("M1"), true))
            return false;
        QImage frame = window.FModelWindow()->grab().toImage();
        benchmark::DoNotOptimize(frame.bits());
        return true;
    };
    for (auto _ : pState) {
        pState.PauseTiming();
        if (pSave && !open()) {
            vimoBenchFail(pState, "model not opened");
            return;
        }
        if (mariaDb)
            counter->start();
        pState.ResumeTiming();
        if (pSave) {
            window.FModelSaveClose(window.FModelWindow(), true);
        } else if (!open()) {
            vimoBenchFail(pState, "model not opened");
            return;
        }
        pState.PauseTiming();
        if (mariaDb)
            statements = counter->count();
        if (!pSave)
            window.FModelSaveClose(window.FModelWindow(), true);
        pState.ResumeTiming();
    }
    if (mariaDb)
        pState.counters["statements"] = statements;
}

void BM_ModelOpenOnServer(benchmark::State& pState)
{
    openOrSave(pState, false);
}
BENCHMARK(BM_ModelOpenOnServer)->ArgName("mariadb")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModelSaveCloseOnServer(benchmark::State& pState)
{
    openOrSave(pState, true);
}
BENCHMARK(BM_ModelSaveCloseOnServer)->ArgName("mariadb")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
