// The Visio import on a generated drawing of 1,000 task shapes and 1,000 glued connectors: the
// page read as the import dialog reads it (open the file, take the page, read shapes and
// connectors, fill the dialog's tables and lists), and the import run into an empty BPMN model
// of an SQLite repository (objects, occurrences and relationships, one transaction). Aim: under
// 10 s together in a Release build.
#include "BenchMain.h"
#include "BenchEmptyModel.h"
#include "BenchModelWorld.h"

#include "editor/TfrmModel.h"
#include "imports/FormImportVisio.h"
#include "office/kClassMSVisio.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

constexpr int FShapes = 1000;
constexpr int FConnectors = 1000;

struct BenchImportWorld
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    // The model window and the import dialog reach the editor's and the explorer's services.
    BenchWindowServices WindowServices{Services.Methodology};
    bool Ready = false;
    int Models = 0;

    BenchImportWorld()
    {
        // The dialog lists the types the model offers: the model-object rules are loaded too.
        Ready = benchFillRepository(Services, Folder.path(), 0, 0)
                && Services.Methodology.cLoadModelObjectRules(&Services.qryMethod) && FWriteDrawing();
    }
    QString file() const { return QDir(Folder.path()).filePath(QStringLiteral("generated.vsdx")); }

    // Rows of 40 tasks 160 pixels apart; each joined to the next, the last to the first.
    bool FWriteDrawing()
    {
        kClassMSVisio visio;
        if (!visio.cVisio_Start(false))
            return false;
        visio.cStencils_Open(false);
        if (!visio.cDrawing_New(QStringLiteral("VIMO Derariz")) || !visio.cPage_New(QStringLiteral("Generated")))
            return false;
        for (int i = 0; i < FShapes; ++i) {
            const int x = 20 + (i % 40) * 160;
            const int y = 20 + (i / 40) * 120;
            if (!visio.cShape_Draw(QStringLiteral("S%1").arg(i), 190, 0xFFFFFF, TRect{x, y, x + 100, y + 60},
                                   QStringLiteral("Task"), 0)
                || !visio.cShape_SetText(QStringLiteral("Task %1").arg(i), 190, true))
                return false;
        }
        for (int c = 0; c < FConnectors; ++c)
            visio.cConnector_Add(1, QStringLiteral("S%1").arg(c % FShapes), QString(), 10, 13,
                                 QStringLiteral("S%1").arg((c + 1) % FShapes));
        return visio.cDrawing_SaveAsClose(file()) && visio.cVisio_Quit();
    }

    std::unique_ptr<TfrmModel> FOpenEmptyModel()
    {
        return benchOpenEmptyModel(Services, QStringLiteral("MV%1").arg(++Models));
    }
};

BenchImportWorld& benchWorld()
{
    return vimoBenchKept<BenchImportWorld>();
}

// The dialog of the run, reading the generated file.
void benchPrepare(TfrmImportVisio& pDialog, const QString& pFile)
{
    pDialog.OnRunOpenDialog = [pFile](QFileDialog* pOpen) {
        pOpen->selectFile(pFile);
        return true;
    };
}

void BM_VisioImportRead(benchmark::State& pState)
{
    BenchImportWorld& world = benchWorld();
    if (!world.Ready) {
        vimoBenchFail(pState, "no drawing");
        return;
    }
    std::unique_ptr<TfrmModel> window = world.FOpenEmptyModel();
    TfrmImportVisio dialog;
    benchPrepare(dialog, world.file());
    for (auto _ : pState)
        if (!dialog.FReadDiagram()) {
            vimoBenchFail(pState, "page not read");
            break;
        }
    // The page's header line is read as one more 1-D shape.
    if (dialog.ShapeTable.size() != size_t(FShapes) || dialog.ConnectorTable.size() != size_t(FConnectors) + 1)
        vimoBenchFail(pState, "the page read differs from the drawing");
    world.Services.pModelWindow = nullptr;
}

BENCHMARK(BM_VisioImportRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_VisioImportRun(benchmark::State& pState)
{
    BenchImportWorld& world = benchWorld();
    if (!world.Ready) {
        vimoBenchFail(pState, "no drawing");
        return;
    }
    for (auto _ : pState) {
        pState.PauseTiming();
        std::unique_ptr<TfrmModel> window = world.FOpenEmptyModel();
        TfrmImportVisio dialog;
        benchPrepare(dialog, world.file());
        bool ready = window && dialog.FReadDiagram();
        int type = -1;
        for (size_t i = 0; i < dialog.ObjectTypeList.size() && type < 0; ++i)
            if (dialog.ObjectTypeList[i] == std::pair<qint32, qint32>(190, 190))
                type = int(i);
        if (ready)
            dialog.FRuleAdd(dialog.FShapeFind(QStringLiteral("Task None")), type, false);
        ready = ready && dialog.RuleTable.size() == 1;
        pState.ResumeTiming();
        if (!ready) {
            vimoBenchFail(pState, "dialog not ready");
            break;
        }
        dialog.actExecuteExecute();
        pState.PauseTiming();
        if (window->cObjects().size() != size_t(FShapes) || window->cConnectors().size() != size_t(FConnectors)) {
            vimoBenchFail(pState, "the import made other counts");
            break;
        }
        world.Services.pModelWindow = nullptr;
        window.reset();
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_VisioImportRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
