// Opening a generated model into the model window: from the explorer's opening call (what a
// click on the model's node runs) to the first painted frame, over an SQLite repository made as
// the program makes it: 1,000 objects with 1,500 connectors, 6,000 with 4,000, and the large models
// of 10,000, 25,000 and 50,000 objects with 1.2 connectors each, where a cost that grows faster
// than the model shows. The load alone is measured too.
#include "BenchModelWorld.h"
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


// The main window with the generated model's node in its explorer, selected as a click selects it.
struct BenchWindowWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<TfrmMDI> Window = std::make_unique<TfrmMDI>();
    bool Ready = false;

    BenchWindowWorld(int pObjects, int pConnectors)
    {
        kClassMainServices& services = Window->Services;
        if (!benchFillRepository(services, Folder.path(), pObjects, pConnectors) || !Window->FQueriesAttach())
            return;
        // The whole methodology, as the start-up reads it: the model's object rules make the
        // sidebar that the opening builds and enables.
        Window->FMethodologyLoad(&services.qryMethod);
        services.CertifyUser.pQuery = &services.qryAux2;
        services.CurrentUserID = kAdministratorID;
        Window->resize(1400, 900);
        Window->show();
        // Shown on the screen, as the user has it: only then does a repaint asked for inside the
        // opening paint at once.
        for (int wait = 0; wait < 100 && !(Window->windowHandle() && Window->windowHandle()->isExposed()); ++wait)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!Window->windowHandle() || !Window->windowHandle()->isExposed())
            return;
        QTreeWidget* tree = Window->treProcessExplorer;
        QTreeWidgetItem* project = kfgExplorerNodeAdd(tree, nullptr, 0, QStringLiteral("D1"), QStringLiteral("Project"));
        QTreeWidgetItem* group = kfgExplorerNodeAdd(tree, project, 0, QStringLiteral("G1"), QStringLiteral("Group"));
        QTreeWidgetItem* model = kfgExplorerNodeAdd(tree, group, 150, QStringLiteral("M1"), QStringLiteral("Generated"));
        Window->LoadedProjects << QStringLiteral("D1");
        Ready = Window->ExplorerServices.ProcessExplorer.cNodeSelect(model);
    }

    ~BenchWindowWorld()
    {
        Window->ConfirmOnClose = false;
        if (TfrmModel* model = Window->FModelWindow())
            Window->FModelSaveClose(model, true);
        Window.reset();
        kfgSetMainServices(nullptr);
    }
};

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
                                             {50000, 60000}})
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

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
