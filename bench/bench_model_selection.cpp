// Selection and deletion in the model window on a generated model of 3,000 objects and 2,000
// relationships: select everything then deselect it, and delete one selected object with its
// relationships (rows and controls).
#include "BenchModelWorld.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include "BenchMain.h"

namespace {

// The model is loaded once, before the loop, so only the selecting and deselecting is timed. Each
// pass ends with nothing selected, which gives the next pass the same starting state.
void BM_SelectAllThenDeselect(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    kClassModelLoader loader;
    // The loader is asked only when the world is ready, so a null window stands for either failure
    // and one check covers both.
    std::unique_ptr<TfrmModel> window(world.Ready ? loader.FModelCreate(QStringLiteral("M1"), false) : nullptr);
    if (!window) {
        vimoBenchFail(pState, "model not loaded");
        return;
    }
    for (auto _ : pState) {
        window->FSelectObjects(0);
        window->FSelectConnectors(0);
        window->FDeselectAll();
    }
    // Cleared while the window still lives: the locals go in reverse order, the window before the
    // world, and the services must not keep a pointer to a destroyed window.
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_SelectAllThenDeselect)->Args({3000, 2000})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteOneObject(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    kClassModelLoader loader;
    std::unique_ptr<TfrmModel> window(world.Ready ? loader.FModelCreate(QStringLiteral("M1"), false) : nullptr);
    if (!window) {
        vimoBenchFail(pState, "model not loaded");
        return;
    }
    for (auto _ : pState) {
        pState.PauseTiming();
        // Read again on each pass, because the previous deletion makes the earlier list of
        // pointers stale.
        const std::vector<comTObj*> objects = window->cObjects();
        if (objects.size() < 2) {
            vimoBenchFail(pState, "model used up");
            return;
        }
        window->FDeselectAll();
        // The middle of the list: index 1500 of the first 3,000.
        objects[objects.size() / 2]->SetcSelected(true);
        pState.ResumeTiming();
        if (!window->FSelectionDelete()) {
            vimoBenchFail(pState, "deletion failed");
            return;
        }
    }
    world.Services->pModelWindow = nullptr;
}

// The count is fixed because every pass uses up part of the model.
BENCHMARK(BM_DeleteOneObject)->Args({3000, 2000})->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
