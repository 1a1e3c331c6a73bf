// Opening a generated model into the model window: from the load call to the first painted
// frame, over an SQLite repository made as the program makes it. Two sizes: 1,000 objects with
// 1,500 connectors and 6,000 objects with 4,000 connectors.
#include "BenchModelWorld.h"
#include "app/kClassMainServices.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

void BM_ModelOpen(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    if (!world.Ready) {
        pState.SkipWithError("repository not made");
        return;
    }
    kClassModelLoader loader;
    for (auto _ : pState) {
        TfrmModel* window = loader.FModelCreate(QStringLiteral("M1"), false);
        if (!window) {
            pState.SkipWithError("model not loaded");
            return;
        }
        window->resize(1280, 800);
        // The first painted frame: the whole visible area rendered.
        QImage frame = window->grab().toImage();
        benchmark::DoNotOptimize(frame.bits());
        pState.PauseTiming();
        world.Services->pModelWindow = nullptr;
        delete window;
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_ModelOpen)->Args({1000, 1500})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

// The load alone, without the paint: shows which half of the opening costs what.
void BM_ModelLoadOnly(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    if (!world.Ready) {
        pState.SkipWithError("repository not made");
        return;
    }
    kClassModelLoader loader;
    for (auto _ : pState) {
        TfrmModel* window = loader.FModelCreate(QStringLiteral("M1"), false);
        if (!window) {
            pState.SkipWithError("model not loaded");
            return;
        }
        pState.PauseTiming();
        world.Services->pModelWindow = nullptr;
        delete window;
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_ModelLoadOnly)->Args({1000, 1500})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
