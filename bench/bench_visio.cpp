// A generated model of 2,000 object occurrences and 3,000 relationships exported to .vsdx in the
// export dialog's calling order (stencils, master table, page, master lookup, shape, caption per
// occurrence, glued connectors, save); then the saved file opened and its page read back in the
// import's calling order. Aim: under 3 s each in a Release build.
#include "BenchMain.h"
#include "BenchModelWorld.h"

#include "office/kClassMSVisio.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int FOccurrences = 2000;
constexpr int FRelationships = 3000;

struct BenchVisioWorld
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    bool Ready = false;
    int ArrowType = 0;
    BenchVisioWorld()
    {
        // The repository only gives the standard methodology; the model is generated in memory.
        Ready = benchFillRepository(Services, Folder.path(), 0, 0);
        for (int type = 1; type <= 250 && ArrowType == 0; ++type)
            if (Services.Methodology.cCxnDataArrowDestiny(type))
                ArrowType = type;
    }
    QString file() const { return QDir(Folder.path()).filePath(QStringLiteral("model.vsdx")); }
};

BenchVisioWorld& benchWorld()
{
    return vimoBenchKept<BenchVisioWorld>();
}

const int FTypes[] = {191, 194, 150, 162, 171, 189, 140, 11, 13, 20};

bool exportModel(const BenchVisioWorld& pWorld)
{
    kClassMSVisio visio;
    if (!visio.cVisio_Start(true))
        return false;
    visio.cStencils_Open(false);
    if (!visio.cDrawing_New(QStringLiteral("VIMO Derariz")))
        return false;
    visio.cMasterTable_Methodology();
    if (!visio.cPage_New(QStringLiteral("Generated")))
        return false;
    // Rows of 50 occurrences, 120 x 60 pixels, 40 pixels apart.
    for (int i = 0; i < FOccurrences; ++i) {
        const int type = FTypes[i % std::size(FTypes)];
        const int x = 20 + (i % 50) * 160;
        const int y = 20 + (i / 50) * 100;
        visio.cShape_Draw(QStringLiteral("S%1").arg(i), type, 0x3366CC, TRect{x, y, x + 120, y + 60}, visio.cMaster_ByObjType(type), 0);
        visio.cShape_SetText(QStringLiteral("Occurrence %1").arg(i), type, true);
    }
    for (int r = 0; r < FRelationships; ++r) {
        const int from = r % FOccurrences;
        const int to = (from + 1 + r / FOccurrences) % FOccurrences;
        visio.cConnector_Add(pWorld.ArrowType, QStringLiteral("S%1").arg(from), QStringLiteral("flows"), 10,
                             13, QStringLiteral("S%1").arg(to));
    }
    return visio.cDrawing_SaveAsClose(pWorld.file()) && visio.cVisio_Quit();
}

void BM_VisioExport(benchmark::State& pState)
{
    BenchVisioWorld& world = benchWorld();
    if (!world.Ready) {
        vimoBenchFail(pState, "no repository");
        return;
    }
    for (auto _ : pState)
        if (!exportModel(world))
            vimoBenchFail(pState, "export failed");
}
BENCHMARK(BM_VisioExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VisioReadPage(benchmark::State& pState)
{
    BenchVisioWorld& world = benchWorld();
    if (!world.Ready || (!QFileInfo::exists(world.file()) && !exportModel(world))) {
        vimoBenchFail(pState, "no drawing");
        return;
    }
    int shapes = 0;
    for (auto _ : pState) {
        kClassMSVisio visio;
        if (!visio.cVisio_Attach() || !visio.cDrawing_Open(world.file()) || !visio.cDrawing_Active() || !visio.cPage_Active()
            || !visio.cPage_ReadShapes(false))
            vimoBenchFail(pState, "read failed");
        shapes = visio.ShapeCount + visio.CxnCount;
    }
    pState.counters["rows"] = shapes;
}
BENCHMARK(BM_VisioReadPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
