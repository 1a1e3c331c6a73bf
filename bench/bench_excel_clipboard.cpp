// The spreadsheet paste of the objects page at its limits: 80 rows of 50 columns put on the
// clipboard, read into the grid (titles resolved, every cell prepared) and imported as new tasks
// of an empty BPMN model of an SQLite repository, every column written to the object or its
// occurrence, in one transaction. Aim: under 2 s in a Release build.
#include "BenchMain.h"
#include "BenchEmptyModel.h"
#include "BenchModelWorld.h"

#include "editor/TfrmModel.h"
#include "excelimport/FormImportExcel.h"
#include "util/kMessageWindows.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

namespace {

constexpr int FRows = 80;

// Fifty columns the dictionary knows by their field names, with a value of their kind.
struct BenchColumn
{
    const char* Title;
    const char* Value;
};

constexpr BenchColumn FColumns[] = {
    {"Name", ""},
    {"Identifier", "ID-%1"},
    {"Description", "Line one of row %1\nand its second line"},
    {"PersonResponsible", "Owner %1"},
    {"Status", "2"},
    {"SizeX", "176"},
    {"SizeY", "96"},
    {"Color", "lime"},
    {"ColorLaneHead", "navy"},
    {"BorderLine", "1"},
    {"BorderSize", "3"},
    {"BorderColor", "red"},
    {"BorderStyle", "2"},
    {"FontName", "DejaVu Sans"},
    {"FontSize", "11"},
    {"FontColor", "blue"},
    {"FontStyle", "2"},
    {"FrequencyMonthly", "12"},
    {"VolumeValue", "300"},
    {"Bench1Value", "1.25"},
    {"Bench2Value", "2.5"},
    {"Bench3Value", "3.75"},
    {"Bench4Value", "4"},
    {"Bench1Unit", "kg"},
    {"Bench2Unit", "h"},
    {"Bench3Unit", "m"},
    {"Bench4Unit", "%"},
    {"Bench1Desc", "Weight %1"},
    {"Bench2Desc", "Hours %1"},
    {"Bench3Desc", "Length %1"},
    {"Bench4Desc", "Share %1"},
    {"TimeWait", "1.5"},
    {"TimeOrientation", "0.75"},
    {"TimeProcessing", "2.25"},
    {"CostMaterial", "10.5"},
    {"CostPersonnel", "20.25"},
    {"CostOperating", "30"},
    {"CostEnergy", "40.75"},
    {"CostOverhead", "50"},
    {"CostMaintenance", "60.5"},
    {"CostFinancial", "70"},
    {"CostOthers", "80.25"},
    {"Link1", "https://example.org/%1"},
    {"Link1Title", "Page %1"},
    {"Link1Parameter", "p=%1"},
    {"Link2", "https://example.org/b/%1"},
    {"Link2Title", "Other %1"},
    {"Link2Parameter", "q=%1"},
    {"Keyword", "alpha beta %1"},
    {"Release", "R%1"},
};
static_assert(std::size(FColumns) == 50);

QString benchClipboardText()
{
    QStringList lines;
    QStringList titles;
    for (const BenchColumn& column : FColumns)
        titles << QLatin1String(column.Title);
    lines << titles.join(u'\t');
    for (int r = 1; r <= FRows; ++r) {
        QStringList cells;
        for (const BenchColumn& column : FColumns) {
            QString value = QString::fromUtf8(column.Value);
            if (value.contains(u'\n'))
                value = u'"' + value.arg(r) + u'"';
            else if (value.contains(QLatin1String("%1")))
                value = value.arg(r);
            cells << (value.isEmpty() ? QStringLiteral("Task %1").arg(r) : value);
        }
        lines << cells.join(u'\t');
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The read warns at its row limit: the warning is counted, not shown.
class BenchMessages : public kMessageWindow
{
public:
    void FSetMessage(const QString& pText, int) override { Texts << pText; }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override { Texts << pTitle + pText; }
    void cShowModal() override {}
    QStringList Texts;
};

struct BenchExcelWorld
{
    BenchMessages Messages;
    QTemporaryDir Folder;
    kClassMainServices Services;
    // The model window and the import dialog reach the editor's and the explorer's services.
    BenchWindowServices WindowServices{Services.Methodology};
    bool Ready = false;
    int Models = 0;

    BenchExcelWorld()
    {
        Ready = benchFillRepository(Services, Folder.path(), 0, 0)
                && Services.Methodology.cLoadModelObjectRules(&Services.qryMethod);
        kfgRegisterSystemWindows(&Messages, nullptr);
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages.Texts << pText; });
    }

    std::unique_ptr<TfrmModel> FOpenEmptyModel()
    {
        return benchOpenEmptyModel(Services, QStringLiteral("MX%1").arg(++Models));
    }
};

BenchExcelWorld& benchWorld()
{
    return vimoBenchKept<BenchExcelWorld>();
}

// The dialog shown for the model with the tasks chosen.
bool benchPrepare(TfrmImportExcel& pDialog, BenchExcelWorld& pWorld, TfrmModel* pWindow)
{
    pDialog.pLabelQuery = &pWorld.Services.qryAux2;
    pDialog.pTypeDefaults = &pWorld.Services.Methodology;
    pDialog.pModelWindow = pWindow;
    pDialog.FormShowFor(150, &pWorld.Services.Methodology, 0);
    for (int i = 0; i < pDialog.ObjectTypeCount; ++i)
        if (pDialog.ObjectTypes[size_t(i)] == 190) {
            pDialog.cboObject->setCurrentIndex(i);
            return pDialog.rdbObjDefCreate->isChecked();
        }
    return false;
}

void BM_ExcelObjectsReadAndImport(benchmark::State& pState)
{
    BenchExcelWorld& world = benchWorld();
    if (!world.Ready) {
        vimoBenchFail(pState, "no repository");
        return;
    }
    const QString text = benchClipboardText();
    for (auto _ : pState) {
        pState.PauseTiming();
        std::unique_ptr<TfrmModel> window = world.FOpenEmptyModel();
        TfrmImportExcel dialog;
        const bool ready = window && benchPrepare(dialog, world, window.get());
        QGuiApplication::clipboard()->setText(text);
        world.Messages.Texts.clear();
        pState.ResumeTiming();
        if (!ready) {
            vimoBenchFail(pState, "dialog not ready");
            break;
        }
        dialog.actObjectReadExecute();
        dialog.actObjectImportExecute();
        pState.PauseTiming();
        // The only message is the read's warning at its row limit.
        if (dialog.pnlObjectClipOK->text() != QString::number(FRows) || dialog.ColumnCount != 50
            || window->cObjects().size() != size_t(FRows) || world.Messages.Texts.size() != 1) {
            vimoBenchFail(pState, "the import made other counts");
            break;
        }
        world.Services.pModelWindow = nullptr;
        window.reset();
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_ExcelObjectsReadAndImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
