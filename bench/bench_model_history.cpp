// Editing a large model through the main window as a person does: one round is a move of one
// object by the arrow key, the undo of that move (Ctrl+Z) and the delete of another object (the
// Delete key), each with the repaint that follows it. Twenty rounds per size; the times of the
// three commands and the peak memory of the rounds against the memory after the open.
#include "BenchModelWorld.h"
#include "app/FormMDI.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "editor/kClassUndoStack.h"
#include "explorer/FormProjectTree.h"
#include "security/kSecurityNames.h"
#include "util/kfgControls.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "BenchMain.h"

namespace {

// A world that is not ready measures nothing: the run stops with the reason.
[[noreturn]] void benchWorldBroken(const char* pWhy)
{
    std::fprintf(stderr, "bench_model_history: %s\n", pWhy);
    std::exit(1);
}

// Resident and peak resident memory of the process in MiB, from the kernel's account.
double benchStatusMiB(const char* pField)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(pField))
            return line.mid(int(qstrlen(pField))).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Starts the kernel's peak count afresh at the present resident size.
void benchResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The main window with the generated model opened from its explorer node, shown, its canvas
// painted once.
struct BenchHistoryWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<TfrmMDI> Window = std::make_unique<TfrmMDI>();
    TfrmModel* Model = nullptr;
    QWidget* Canvas = nullptr;

    BenchHistoryWorld(int pObjects, int pConnectors)
    {
        kClassMainServices& services = Window->Services;
        if (!benchFillRepository(services, Folder.path(), pObjects, pConnectors) || !Window->FQueriesAttach())
            benchWorldBroken("repository not made");
        services.CertifyUser.pQuery = &services.qryAux2;
        services.CurrentUserID = kAdministratorID;
        Window->resize(1400, 900);
        Window->show();
        QTreeWidget* tree = Window->treProcessExplorer;
        QTreeWidgetItem* project = kfgExplorerNodeAdd(tree, nullptr, 0, QStringLiteral("D1"), QStringLiteral("Project"));
        QTreeWidgetItem* group = kfgExplorerNodeAdd(tree, project, 0, QStringLiteral("G1"), QStringLiteral("Group"));
        QTreeWidgetItem* model = kfgExplorerNodeAdd(tree, group, 150, QStringLiteral("M1"), QStringLiteral("Generated"));
        Window->LoadedProjects << QStringLiteral("D1");
        // The node stands selected in the explorer, as the click that opens the model leaves it.
        tree->setCurrentItem(model);
        if (!Window->ExplorerServices.ProcessExplorer.cNodeSelect(model) || !Window->FModelOpen(QStringLiteral("M1"), true))
            benchWorldBroken("model not opened");
        Model = Window->FModelWindow();
        if (!Model || !Model->LockHeld)
            benchWorldBroken("model opened read-only");
        Canvas = Model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        if (!Canvas)
            benchWorldBroken("no canvas");
        Window->activateWindow();
        QApplication::setActiveWindow(Window.get());
        QApplication::processEvents();
    }

    ~BenchHistoryWorld()
    {
        Window->ConfirmOnClose = false;
        if (TfrmModel* model = Window->FModelWindow())
            Window->FModelSaveClose(model, true);
        Window.reset();
        kfgSetMainServices(nullptr);
    }

    // The command, then the repaint the window system runs for it; milliseconds.
    template <typename Command>
    double timed(Command pCommand)
    {
        const auto start = std::chrono::steady_clock::now();
        pCommand();
        QApplication::processEvents();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    void trigger(const char* pAction)
    {
        QAction* action = Window->cAction(QLatin1String(pAction));
        if (!action || !action->isEnabled()) {
            std::fprintf(stderr, "%s: count %d position %d editable %d selected %d\n", pAction,
                         Window->EditorServices.UndoStack.cGetCount(), Window->EditorServices.UndoStack.Position,
                         int(Window->ModelEditable), int(Window->treProcessExplorer->selectedItems().size()));
            benchWorldBroken("command not available");
        }
        action->trigger();
    }
};

void BM_HistoryRound(benchmark::State& pState)
{
    const int objects = int(pState.range(0));
    BenchHistoryWorld world(objects, int(pState.range(1)));
    const double afterOpen = benchStatusMiB("VmRSS:");
    benchResetPeak();
    double move = 0, undo = 0, remove = 0;
    int round = 0;
    for (auto _ : pState) {
        // Objects from the middle of the model on, one further each round.
        std::vector<comTObj*> controls = world.Model->cObjects();
        if (controls.size() < 2)
            benchWorldBroken("model used up");
        comTObj* moved = controls[controls.size() / 2 + size_t(round)];
        world.Model->FSelectObject(moved, false);
        world.Window->FUpdateActions();
        const int left = moved->Left + world.Model->HorzScrollBar->value();
        move += world.timed([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(world.Canvas, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(world.Canvas, &release);
        });
        if (moved->Left + world.Model->HorzScrollBar->value() == left)
            benchWorldBroken("the key moved nothing");
        undo += world.timed([&] { world.trigger("actEditUndo"); });
        controls = world.Model->cObjects();
        world.Model->FDeselectAll();
        controls[controls.size() / 3 + size_t(round)]->SetcSelected(true);
        // As the click that selects it refreshes the commands.
        world.Window->FUpdateActions();
        const size_t before = controls.size();
        remove += world.timed([&] { world.trigger("actEditClear"); });
        if (world.Model->cObjects().size() != before - 1)
            benchWorldBroken("the delete took nothing");
        ++round;
    }
    const double peak = benchStatusMiB("VmHWM:");
    pState.counters["MoveMs"] = benchmark::Counter(move / round);
    pState.counters["UndoMs"] = benchmark::Counter(undo / round);
    pState.counters["DeleteMs"] = benchmark::Counter(remove / round);
    pState.counters["OpenMiB"] = benchmark::Counter(afterOpen);
    pState.counters["PeakMiB"] = benchmark::Counter(peak);
    pState.counters["PeakRatio"] = benchmark::Counter(afterOpen > 0 ? peak / afterOpen : 0);
}

BENCHMARK(BM_HistoryRound)
    ->Args({5000, 6000})
    ->Args({25000, 30000})
    ->Args({50000, 60000})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The history's own part of the same rounds: the two captures around the move, the undo and the
// two captures around the delete, straight on the model window without the main window's z-order
// pass, action update and repaint.
void BM_HistoryStackOnly(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    kClassModelLoader loader;
    std::unique_ptr<TfrmModel> window(world.Ready ? loader.FModelCreate(QStringLiteral("M1"), false) : nullptr);
    if (!window || !window->LockHeld)
        benchWorldBroken("model not loaded");
    kClassUndoStack& undo = world.EditorServices->UndoStack;
    const double afterOpen = benchStatusMiB("VmRSS:");
    benchResetPeak();
    double move = 0, back = 0, remove = 0, first = 0;
    int round = 0;
    const auto timed = [](auto pCommand) {
        const auto start = std::chrono::steady_clock::now();
        pCommand();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : pState) {
        std::vector<comTObj*> controls = window->cObjects();
        comTObj* moved = controls[controls.size() / 2 + size_t(round)];
        window->FSelectObject(moved, false);
        // As the arrow key moves the selection. The first one also makes the history's image of
        // the model: it is shown on its own.
        const double moveMs = timed([&] { window->FMoveSelected(8, 0); });
        if (round == 0)
            first = moveMs;
        else
            move += moveMs;
        back += timed([&] { undo.cUndo(window.get()); });
        controls = window->cObjects();
        window->FDeselectAll();
        controls[controls.size() / 3 + size_t(round)]->SetcSelected(true);
        remove += timed([&] {
            undo.cPush(window.get(), QStringLiteral("Delete objects and connectors"));
            window->FSelectionDelete();
            undo.cPushLast(window.get());
        });
        ++round;
    }
    const double peak = benchStatusMiB("VmHWM:");
    pState.counters["FirstMoveMs"] = benchmark::Counter(first);
    pState.counters["MoveMs"] = benchmark::Counter(round > 1 ? move / (round - 1) : 0);
    pState.counters["UndoMs"] = benchmark::Counter(back / round);
    pState.counters["DeleteMs"] = benchmark::Counter(remove / round);
    pState.counters["OpenMiB"] = benchmark::Counter(afterOpen);
    pState.counters["PeakMiB"] = benchmark::Counter(peak);
    pState.counters["PeakRatio"] = benchmark::Counter(afterOpen > 0 ? peak / afterOpen : 0);
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_HistoryStackOnly)
    ->Args({5000, 6000})
    ->Args({25000, 30000})
    ->Args({50000, 60000})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
