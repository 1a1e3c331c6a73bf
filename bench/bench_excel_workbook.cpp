// A report workbook of 100,000 rows x 8 columns written cell by cell as the reports write it
// (addresses, the four cell writers, row formats, fitted widths) and saved; then the saved file
// opened and read back cell by cell as the structure importer reads it. Aim: under 5 s each
// in a Release build.
#include "BenchMain.h"
#include "office/kClassMSExcel.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Together with FColumns this makes 800,000 cells; an xlsx sheet ends at 1,048,576 rows.
constexpr int FRows = 100000;
constexpr int FColumns = 8;

QTemporaryDir& benchFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString benchFile()
{
    return QDir(benchFolder().path()).filePath(QStringLiteral("report.xlsx"));
}

// Returns false if starting, creating, fitting, saving or quitting fails. Both benchmarks use it,
// the reading one only when the file is not there yet.
bool writeReport(const QString& pFile)
{
    kClassMSExcel excel;
    if (!excel.cExcel_Start(false) || !excel.cWorkbook_New())
        return false;
    excel.cWorksheet_Name(1, QStringLiteral("Benchmark"));
    QString address;
    for (int row = 1; row <= FRows; ++row) {
        for (int column = 1; column <= FColumns; ++column) {
            excel.cRange_Address(column, row, 0, 0, address);
            // The four writers take turns by column: text in 1 and 5, float in 2 and 6, currency
            // in 3 and 7, integer in 4 and 8.
            switch (column % 4) {
            case 0: excel.cCell_SetInteger(address, row * column); break;
            case 1: excel.cCell_SetText(address, QStringLiteral("Proceso %1 / Ação %2").arg(row).arg(column)); break;
            // Quarters are exact in a float at this size: row 100,000 gives 25,000.
            case 2: excel.cCell_SetFloat(address, row * 0.25f); break;
            // The product is taken in 64 bits; in an int it would overflow from row 173,956 on.
            default: excel.cCell_SetCurrency(address, Currency::fromUnits(qint64(row) * 12345)); break;
            }
        }
        // From here address covers the whole row, so the formats are set once a row and not once a
        // cell.
        excel.cRange_Address(1, row, FColumns, row, address);
        excel.cRange_Font(address, QStringLiteral("Verdana"), 9, row % 2 ? 0 : 0x0000FF, false, false);
        excel.cRange_Interior(address, row % 2 ? 0xFFFFFF : 0xE6E6E6);
        excel.cRange_AlignVertical(address);
        excel.cRange_WrapText(address, true);
        excel.cRange_Borders(address, 0xC0C0C0, 1);
    }
    // The order counts: widths are fitted before the save closes the workbook, and a step that
    // fails keeps the later ones from running.
    return excel.cColumns_FitWidths(1, FColumns + 1, 5, 40) && excel.cWorkbook_SaveAsClose(pFile) && excel.cExcel_Quit();
}

void BM_WriteWorkbook(benchmark::State& pState)
{
    for (auto _ : pState)
        if (!writeReport(benchFile()))
            vimoBenchFail(pState, "the workbook could not be written");
    pState.counters["cells"] = FRows * FColumns;
}
BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadWorkbook(benchmark::State& pState)
{
    // When a filter runs this benchmark alone, nothing has written the file yet. It is then
    // written here, before the timed loop.
    if (!QFileInfo::exists(benchFile()) && !writeReport(benchFile())) {
        vimoBenchFail(pState, "the workbook could not be written");
        return;
    }
    qint64 characters = 0;
    for (auto _ : pState) {
        kClassMSExcel excel;
        if (!excel.cExcel_Start(false) || !excel.cWorkbook_Open(benchFile())) {
            vimoBenchFail(pState, "the workbook could not be opened");
            return;
        }
        QString address, text;
        for (int row = 1; row <= FRows; ++row)
            for (int column = 1; column <= FColumns; ++column) {
                excel.cCell_Address(column, row, address);
                characters += excel.cCell_GetText(address, text).trimmed().size();
            }
        excel.cWorkbook_Close();
        excel.cExcel_Quit();
    }
    // Using the sum keeps the compiler from dropping the reads as work without a result.
    benchmark::DoNotOptimize(characters);
    pState.counters["cells"] = FRows * FColumns;
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is built, because Qt chooses its platform plugin
    // there. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own arguments out of argc and argv first; the benchmark runner gets the rest.
    QGuiApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
