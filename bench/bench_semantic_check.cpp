// The semantic check of an open EPC model of 5,000 objects and 5,000 relationships: a ring of
// events and functions that passes rules 1 to 7, so all eight rules run (the quantity rule
// raises its alert).
#include "BenchModelWorld.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "semanticcheck/FormAnalyseSemantic.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <memory>
#include "BenchMain.h"

namespace {

// Model M2 (EPC): objects alternate event, function, event, ... each related to the next, the
// last back to the first.
bool benchEpcRing(kClassMainServices& pServices, int pObjects)
{
    // The lowest type from 1 to 250 that the methodology draws with an arrow at its destiny and
    // none at its origin; it stays 0 when no type qualifies.
    int arrow = 0;
    for (int type = 1; type <= 250 && arrow == 0; ++type)
        if (pServices.Methodology.cCxnDataArrowDestiny(type) && !pServices.Methodology.cCxnDataArrowOrigin(type))
            arrow = type;
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc"), m = QStringLiteral("M2");
    // The model, its objects and its connectors share one transaction; the first insert that fails
    // ends the lambda with false.
    return kfgRunInTransaction(q, [&] {
        if (!kfgInsertModel(q, m, QStringLiteral("G1"), QStringLiteral("0"), QStringLiteral("Ring"), 20, 1, QString(), u,
                            pc))
            return false;
        for (int i = 0; i < pObjects; ++i) {
            // Even positions are events (13) and odd ones functions (11), so pObjects must be
            // even: with 5, the closing link would join object 4 to object 0, two events in a row.
            const int type = i % 2 == 0 ? 13 : 11;
            const QString id = QString::number(i);
            // Definition E61 gets occurrence R61 in a grid of 60 columns: column 1, row 1, so 32 +
            // 224 = 256 across and 32 + 144 = 176 down.
            if (!kfgInsertObject(q, QStringLiteral("E") + id, QStringLiteral("G1"),
                                 (type == 13 ? QStringLiteral("Event %1") : QStringLiteral("Function %1")).arg(i), type,
                                 QString(), QString(), u, pc, 2)
                || !kfgInsertObjOcc(q, QStringLiteral("R") + id, type, QStringLiteral("E") + id, m,
                                    32 + (i % 60) * 224, 32 + (i / 60) * 144, 160, 80, 0, -1, -1, -1, u, pc, i, 0))
                return false;
        }
        // A second pass, because a connector names the next object too: K0 needs E1 and R1 to
        // exist already.
        for (int i = 0; i < pObjects; ++i) {
            // The remainder closes the ring: of 5,000 objects, number 4,999 leads to 5,000 % 5,000
            // = 0.
            const int to = (i + 1) % pObjects;
            const QString id = QStringLiteral("K%1").arg(i);
            if (!kfgInsertConnector(q, id, QStringLiteral("G1"), QString(), arrow, QStringLiteral("E%1").arg(i),
                                    QStringLiteral("E%1").arg(to), u, pc)
                || !kfgInsertCxnOcc(q, id + QStringLiteral("-occ"), id, m, QStringLiteral("R%1").arg(i),
                                    QStringLiteral("R%1").arg(to), 50, 13, 10))
                return false;
        }
        return true;
    });
}

void BM_SemanticCheckEpcRing(benchmark::State& pState)
{
    BenchModelWorld world(0, 0);
    if (!world.Ready || !benchEpcRing(*world.Services, int(pState.range(0)))) {
        vimoBenchFail(pState, "repository not written");
        return;
    }
    kClassModelLoader loader;
    std::unique_ptr<TfrmModel> window(loader.FModelCreate(QStringLiteral("M2"), false));
    // The count must match exactly, since a partly loaded model would give a time for a smaller
    // check.
    if (!window || int(window->cObjects().size()) != pState.range(0)) {
        vimoBenchFail(pState, "model not loaded");
        return;
    }
    TfrmAnalyseSemantic dialog(world.Services.get(), nullptr);
    dialog.FormActivate();
    // Rules 1 to 7 passed and the quantity rule ran.
    if (dialog.Rule[7].pnlResult->text() != QStringLiteral("Aprobada")
        || dialog.Rule[8].pnlResult->text() != QStringLiteral("Alerta")) {
        vimoBenchFail(pState, "the ring does not reach rule 8");
        return;
    }
    // Only FAnalyse is timed; each pass repeats it on the same open model.
    for (auto _ : pState)
        benchmark::DoNotOptimize(dialog.FAnalyse());
    // The world is declared before the window and so destroyed after it; clearing the pointer
    // keeps its services from referring to a window already gone.
    world.Services->pModelWindow = nullptr;
}

BENCHMARK(BM_SemanticCheckEpcRing)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
