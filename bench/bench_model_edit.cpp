// Editing in the model window on generated models: moving every one of 1,000 objects and saving
// the model; on 3,000 objects and 2,000 relationships one move, one delete, one undo, and
// selecting everything then nothing; one pointer step of a relationship's end being dragged (the
// search for the object it would go to), on models of up to 20,000 objects.
#include "BenchModelWorld.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QScrollBar>

#include <memory>
#include "BenchMain.h"

namespace {

// The generated model opened as the main window opens it, with its lock.
std::unique_ptr<TfrmModel> benchEditOpen(BenchModelWorld& pWorld, benchmark::State& pState)
{
    kClassModelLoader loader;
    std::unique_ptr<TfrmModel> window(pWorld.Ready ? loader.FModelCreate(QStringLiteral("M1"), false) : nullptr);
    if (!window)
        vimoBenchFail(pState, "model not loaded");
    else if (!window->LockHeld)
        vimoBenchFail(pState, "model opened read-only");
    return window;
}

void BM_MoveAllObjects(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    std::unique_ptr<TfrmModel> window = benchEditOpen(world, pState);
    if (!window || !window->LockHeld)
        return;
    window->FSelectObjects(0);
    int step = 16;
    for (auto _ : pState) {
        benchmark::DoNotOptimize(window->FMoveSelected(step, step));
        step = -step;
    }
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_MoveAllObjects)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoveAllObjectsAndSave(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    std::unique_ptr<TfrmModel> window = benchEditOpen(world, pState);
    if (!window || !window->LockHeld)
        return;
    int step = 16;
    for (auto _ : pState) {
        window->FSelectObjects(0);
        window->FMoveSelected(step, step);
        // As the key and drag handlers do after a move.
        window->Changed = true;
        if (!window->cDBModelSave()) {
            vimoBenchFail(pState, "save failed");
            break;
        }
        step = -step;
    }
    // The figure counts only when the rows hold the places the window shows.
    AdoQuery* query = &world.Services->qryMain;
    QHash<QString, QPoint> saved;
    if (kfgQueryOpen(query, QStringLiteral("SELECT ObjectOccID, PositionX, PositionY FROM dbObjectOcc WHERE ModelID = 'M1'")))
        for (; !query->Eof(); query->Next())
            saved.insert(query->Fields(0)->AsString(), QPoint(query->Fields(1)->AsInteger(), query->Fields(2)->AsInteger()));
    for (comTObj* object : window->cObjects())
        if (saved.value(object->cObjectOccID, QPoint(-1, -1))
            != object->cGetLogicalPosition(window->HorzScrollBar->value(), window->VertScrollBar->value(), window->Zoom)) {
            vimoBenchFail(pState, "the saved places differ from the window's");
            break;
        }
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_MoveAllObjectsAndSave)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoveOneObject(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    std::unique_ptr<TfrmModel> window = benchEditOpen(world, pState);
    if (!window || !window->LockHeld)
        return;
    const std::vector<comTObj*> objects = window->cObjects();
    window->FSelectObject(objects[objects.size() / 2], false);
    int step = 16;
    for (auto _ : pState) {
        benchmark::DoNotOptimize(window->FMoveSelected(step, 0));
        step = -step;
    }
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_MoveOneObject)->Args({3000, 2000})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteOneObject(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    std::unique_ptr<TfrmModel> window = benchEditOpen(world, pState);
    if (!window || !window->LockHeld)
        return;
    for (auto _ : pState) {
        pState.PauseTiming();
        const std::vector<comTObj*> objects = window->cObjects();
        if (objects.size() < 2) {
            vimoBenchFail(pState, "model used up");
            break;
        }
        window->FDeselectAll();
        objects[objects.size() / 2]->SetcSelected(true);
        pState.ResumeTiming();
        if (!window->FSelectionDelete()) {
            vimoBenchFail(pState, "deletion failed");
            break;
        }
    }
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_DeleteOneObject)->Args({3000, 2000})->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The undo of a one-object move: the whole snapshot goes back into the window.
void BM_UndoOneMove(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    std::unique_ptr<TfrmModel> window = benchEditOpen(world, pState);
    if (!window || !window->LockHeld)
        return;
    kClassUndoStack& undo = world.EditorServices->UndoStack;
    for (auto _ : pState) {
        pState.PauseTiming();
        const std::vector<comTObj*> objects = window->cObjects();
        window->FSelectObject(objects[objects.size() / 2], false);
        if (window->FMoveSelected(16, 16) != 1 || !undo.cCanUndo()) {
            vimoBenchFail(pState, "move not recorded");
            break;
        }
        pState.ResumeTiming();
        undo.cUndo(window.get());
    }
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_UndoOneMove)->Args({3000, 2000})->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectAllThenDeselect(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    std::unique_ptr<TfrmModel> window = benchEditOpen(world, pState);
    if (!window)
        return;
    for (auto _ : pState) {
        window->FSelectObjects(0);
        window->FSelectConnectors(0);
        window->FDeselectAll();
    }
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_SelectAllThenDeselect)->Args({3000, 2000})->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of the pointer while the destination end of a relationship in the middle of the model
// is dragged: every object is tried as the end's new place, as FCxnDrawStep tries them when the
// pointer is over none.
void BM_DragRelationshipEndStep(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    std::unique_ptr<TfrmModel> window = benchEditOpen(world, pState);
    if (!window || !window->LockHeld)
        return;
    const std::vector<comTCxn*> connectors = window->cConnectors();
    if (connectors.empty()) {
        vimoBenchFail(pState, "no relationships");
        return;
    }
    window->CurrentCxn = connectors[connectors.size() / 2];
    window->CxnChangeEnd = eCxnDestiny;
    const TRect end = window->CurrentCxn->cDestiny()->BoundsRect();
    const QPoint point(end.Left + 200, end.Top + 40);
    for (auto _ : pState)
        if (!window->FNearestDockable(point, true)) {
            vimoBenchFail(pState, "no object found for the end");
            break;
        }
    window->CurrentCxn = nullptr;
    window->CxnChangeEnd = 0;
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_DragRelationshipEndStep)
    ->Args({3000, 2000})
    ->Args({10000, 10000})
    ->Args({20000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
