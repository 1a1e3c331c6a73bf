// Commands of a team's repository at the sizes teams reach (BenchRepositoryWorld.h: medium, 1,000
// models, and large, 5,000), each through the program's own command code, on SQLite and on the
// MariaDB server that VIMO_TEST_MYSQL_HOST names (scripts/mariadb-test-server). Each touches the
// same rows at both sizes: what grows from medium to large is what the command costs beyond what
// it touches. PeakMemoryMb is the process's peak resident memory after the command.
//
// Deletions run on a copy of the kept world: a model a round (each a different one of ~150
// objects), a group of 100 models or the 200-model project on a fresh copy each round.
#include "BenchMain.h"
#include "BenchRepositoryWorld.h"
#include "BenchScaleCopy.h"

#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "maintenance/FormDelete.h"
#include "maintenance/kClassDefrag.h"
#include "platform/AdoQuery.h"
#include "util/kfgFolders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace {

// First-level models of the first project with no sub-level, of 130 to 170 objects.
QStringList scaleDeletableModels()
{
    QStringList ids;
    for (int m = 0; m < 600; ++m) {
        const BenchWorldModel shape = BenchWorldShape::model(0, m);
        const int inGroup = m % BenchWorldShape::kModelsPerGroup;
        if (inGroup >= 20 && inGroup < 80 && shape.Objects >= 130 && shape.Objects <= 170)
            ids << BenchWorldIds::model(0, m);
    }
    return ids;
}

void scaleCounters(benchmark::State& pState)
{
    pState.counters["PeakMemoryMb"] = benchmark::Counter(benchPeakMemoryMb());
}

// The explorer's "Borrar modelo" of a first-level model without sub-levels: the deletion
// dialog's run as the explorer sets it up.
void BM_DeleteModel(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    static QStringList models = scaleDeletableModels();
    kClassMainServices& services = *copy->Services;
    for (auto _ : pState) {
        if (models.isEmpty()) {
            vimoBenchFail(pState, "no model left to delete");
            return;
        }
        const QString model = models.takeFirst();
        TfrmDelete dialog;
        dialog.FSetQueries(&services.qryExclusive, &services.qryPrintAux);
        dialog.FSetModel(model, QStringLiteral("''"));
        dialog.FExecute();
        if (!dialog.FDeleteOK) {
            vimoBenchFail(pState, "the model was not deleted: " + model.toStdString());
            return;
        }
    }
    scaleCounters(pState);
}

// A group of 100 models, or the second project (200 models), on a fresh copy each round.
void scaleDeleteWhole(benchmark::State& pState, ScaleEngine pEngine, bool pProject)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    for (auto _ : pState) {
        pState.PauseTiming();
        if (!copy->fresh()) {
            vimoBenchFail(pState, copy->Problem.toStdString());
            return;
        }
        kClassMainServices& services = *copy->Services;
        TfrmDelete dialog;
        dialog.FSetQueries(&services.qryExclusive, &services.qryPrintAux);
        if (pProject)
            dialog.FSetProject(BenchWorldIds::project(1));
        else
            dialog.FSetGroup(BenchWorldIds::group(0, 1));
        pState.ResumeTiming();
        dialog.FExecute();
        if (!dialog.FDeleteOK) {
            vimoBenchFail(pState, "the deletion failed");
            return;
        }
    }
    scaleCounters(pState);
    // The next benchmark finds the world whole.
    copy->fresh();
}

void BM_DeleteGroup(benchmark::State& pState, ScaleEngine pEngine)
{
    scaleDeleteWhole(pState, pEngine, false);
}

void BM_DeleteProject(benchmark::State& pState, ScaleEngine pEngine)
{
    scaleDeleteWhole(pState, pEngine, true);
}

// The defragmentation of the 600-model project.
void BM_Defragment(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    for (auto _ : pState) {
        kClassDefrag defrag;
        defrag.cSetControls(&copy->Services->qryMain, nullptr);
        if (!defrag.cDefragment(BenchWorldIds::project(0))) {
            vimoBenchFail(pState, "the defragmentation failed");
            return;
        }
    }
    scaleCounters(pState);
}

// The program's start on the local file, up to the explorer shown with every project.
void BM_StartToExplorer(benchmark::State& pState)
{
    const BenchWorldSize size = scaleSize(pState);
    QString kept, problem;
    if (!benchWorldKept(size, AdoDriver::SQLite, kept, problem)) {
        vimoBenchFail(pState, problem.toStdString());
        return;
    }
    QTemporaryDir home(benchWorldCacheFolder() + QStringLiteral("/home-XXXXXX"));
    qputenv("VIMO_HOME", home.path().toUtf8());
    const QString file = kfgPathInExeFolder(QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    if (!QFile::copy(kept, file)) {
        vimoBenchFail(pState, "copy of the world");
        return;
    }
    const int projects = int(BenchWorldShape(size).projects().size());
    AdoConnection cleanup;
    cleanup.cSetDriver(AdoDriver::SQLite);
    cleanup.cSetServer(file);
    for (auto _ : pState) {
        TfrmMDI window;
        window.StartupOnShow = true;
        window.show();
        QDeadlineTimer deadline(300000);
        while (!window.StartupDone && !window.StartupFailed && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!window.StartupDone || window.treProcessExplorer->topLevelItemCount() != projects) {
            vimoBenchFail(pState, "the start did not reach the explorer with every project");
            break;
        }
        pState.PauseTiming();
        window.close();
        // The next start is a new run of the same user: its presence row goes.
        cleanup.cOpen();
        AdoQuery query(&cleanup);
        kfgQueryExec(&query, QStringLiteral("DELETE FROM dbUserWorking"));
        cleanup.cClose();
        pState.ResumeTiming();
    }
    scaleCounters(pState);
}

void scaleSizes(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void scaleMedium(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgName("large")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_CAPTURE(BM_DeleteModel, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_DeleteGroup, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_DeleteProject, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_Defragment, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK(BM_StartToExplorer)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_DeleteModel, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMedium);
BENCHMARK_CAPTURE(BM_DeleteGroup, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMedium);
BENCHMARK_CAPTURE(BM_DeleteProject, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMedium);
BENCHMARK_CAPTURE(BM_Defragment, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMedium);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
