// Building an AI answer of 99 items into the open model: a level-one model (a row of objects
// and occurrences) and a sub-level model (a column joined to its parent by relationships), on
// SQLite. Goal: each under 1 s.
#include "BenchMain.h"
#include "BenchModelWorld.h"

#include "aimodel/kClassVimoImporter.h"
#include "util/kfgConvert.h"

namespace {

struct AiBenchWorld
{
    AiBenchWorld()
    {
        ok = folder.isValid() && benchOpenRepository(services, folder.path());
        AdoQuery* m = &services.qryMethod;
        ok = ok && services.Methodology.cLoadObjectTypeAlternatives(m) && services.Methodology.cLoadModelObjectRules(m);
        const kClassMethodology& methodology = services.Methodology;
        // A parent type of EPC models and an item type the rules join from it.
        for (int p = 1; p < 300 && !item; ++p) {
            if (!methodology.cModObjAllowed(20, p))
                continue;
            for (int i = 1; i < 300 && !item; ++i)
                if (methodology.cModObjAllowed(20, i) && methodology.cModCxnDefaultType(20, p, i) != 0) {
                    parent = p;
                    item = i;
                }
        }
        AdoQuery* q = &services.qryMain;
        ok = ok && item && kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Acme"), QString(), u, pc) &&
             kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Ventas"), QStringLiteral("D1"), QString(), u, pc);
    }
    // A new model for one run.
    QString newModel(int pType, int pLevel)
    {
        const QString id = QStringLiteral("M") + kfgNewGUID();
        kfgInsertModel(&services.qryMain, id, QStringLiteral("G1"), QString(), QStringLiteral("Bench"), pType, pLevel, QString(),
                       u, pc);
        return id;
    }

    QTemporaryDir folder;
    kClassMainServices services;
    const QString u = QStringLiteral("bench");
    const QString pc = QStringLiteral("bench-pc");
    int parent = 0;
    int item = 0;
    bool ok = false;
};

AiBenchWorld& benchWorld()
{
    return vimoBenchKept<AiBenchWorld>();
}

void buildAnswer(benchmark::State& pState, bool pSubLevel)
{
    AiBenchWorld& world = benchWorld();
    if (!world.ok) {
        vimoBenchFail(pState, "no repository");
        return;
    }
    int run = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        ++run;
        kClassVimoImporter importer;
        importer.cAiSetEnvironment(&world.services.qryAux2, world.pc, world.u);
        // A repository group of its own for each run, so that every run looks names up in the
        // same number of objects.
        importer.AiTarget.RepositoryGroupID = QStringLiteral("G") + kfgNewGUID();
        kfgInsertGroup(&world.services.qryMain, importer.AiTarget.RepositoryGroupID, QStringLiteral("Repository"),
                       QStringLiteral("D1"), QString(), world.u, world.pc);
        importer.AiTarget.ModelID = world.newModel(pSubLevel ? 20 : 10, pSubLevel ? 3 : 1);
        importer.AiTarget.ModelType = pSubLevel ? 20 : 10;
        importer.AiTarget.ModelLevel = pSubLevel ? 3 : 1;
        QStringList names;
        QStringList descriptions;
        for (int i = 0; i < 99; ++i) {
            names << QStringLiteral("Run %1 item %2 with a longer name").arg(run).arg(i);
            descriptions << QStringLiteral("What item %1 of run %2 does, in a sentence or two.").arg(i).arg(run);
        }
        const bool read = pSubLevel ? importer.cAiReadAnswer(world.item, world.item, names, descriptions,
                                                             QStringLiteral("Parent %1").arg(run), world.parent, world.parent)
                                    : importer.cAiReadAnswer(10, 5, names, descriptions, QString(), 0, 0);
        pState.ResumeTiming();
        if (!read || !importer.cAiBuildModel()) {
            vimoBenchFail(pState, "build failed");
            return;
        }
    }
}

void BM_AiBuildLevelOne(benchmark::State& pState)
{
    buildAnswer(pState, false);
}

void BM_AiBuildSubLevel(benchmark::State& pState)
{
    buildAnswer(pState, true);
}

}  // namespace

BENCHMARK(BM_AiBuildLevelOne)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AiBuildSubLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
