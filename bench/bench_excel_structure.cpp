// A project workbook of 70 groups, 400 level-one models and 2,000 objects over five levels (with
// sub-level model types) read and checked as the import dialog has it read. Aim: under 2 s in a
// Release build.
#include "BenchMain.h"

#include "aimodel/kClassVimoImporter.h"
#include "platform/office/kXlsxWorkbook.h"
#include "platform/office/kXlsxWriter.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

namespace {

constexpr int FGroups = 70;
constexpr int FModels = 400;
// This is also the depth of the object levels: level n is written to column 2 + n, so level 5
// takes column 7. A sixth level would overwrite column 8, which holds the object type.
constexpr int FObjectsPerModel = 5;

QTemporaryDir& benchFolder()
{
    // Static, so the folder outlives the benchmark function and is removed with its workbook when
    // the process ends.
    static QTemporaryDir folder;
    return folder;
}

void put(kXlsxWorkbook& pBook, int pSheet, int pColumn, int pRow, const QString& pText)
{
    kXlsxRange cell;
    // First and last are set alike, which makes the range a single cell.
    cell.Column = cell.LastColumn = pColumn;
    cell.Row = cell.LastRow = pRow;
    pBook.cSetText(pSheet, cell, pText);
}

// Written once with the application's own workbook writer.
const QString& benchFile()
{
    // The static initialiser runs the lambda on the first call; later calls return the stored path
    // without writing again.
    static const QString file = [] {
        const QString name = QDir(benchFolder().path()).filePath(QStringLiteral("structure.xlsx"));
        kXlsxWorkbook book;
        const int project = book.cAddSheet();
        book.cRenameSheet(project, QStringLiteral("Proyecto"));
        const QStringList projectTitles = {QStringLiteral("NOMBRE DEL PROYECTO"), QStringLiteral("NOMBRE DEL GRUPO"),
                                           QStringLiteral("NOMBRE DEL MODELO (NIVEL 1)"), QStringLiteral("TIPO DE MODELO")};
        for (int i = 0; i < projectTitles.size(); ++i)
            put(book, project, 2 + i, 2, projectTitles[i]);
        put(book, project, 2, 3, QStringLiteral("Proyecto de prueba"));
        // The first group shares row 3 with the project name; its first model follows in row 4.
        int row = 3;
        int model = 0;
        for (int group = 0; group < FGroups; ++group) {
            put(book, project, 3, row++, QStringLiteral("Grupo %1").arg(group + 1));
            // The remainder goes to the first groups: 400 / 70 is 5 with 50 left, so groups 1 to
            // 50 get 6 models and the other 20 get 5, which makes 400 again.
            const int models = FModels / FGroups + (group < FModels % FGroups ? 1 : 0);
            for (int i = 0; i < models; ++i, ++model) {
                put(book, project, 4, row, QStringLiteral("Modelo %1").arg(model + 1));
                put(book, project, 5, row++, QStringLiteral("010 Proceso"));
            }
        }
        const int sheet = book.cAddSheet();
        book.cRenameSheet(sheet, QStringLiteral("Modelos"));
        put(book, sheet, 2, 2, QStringLiteral("NOMBRE DEL MODELO (NIVEL 1)"));
        put(book, sheet, 3, 2, QStringLiteral("NOMBRE Y NIVEL DEL OBJETO"));
        put(book, sheet, 8, 2, QStringLiteral("TIPO DE OBJETO"));
        put(book, sheet, 9, 2, QStringLiteral("DESCRIPCIÓN"));
        put(book, sheet, 10, 2, QStringLiteral("IDENTIFICADOR"));
        put(book, sheet, 11, 2, QStringLiteral("SUBNIVEL DEL OBJETO"));
        row = 3;
        // The names must be built exactly as on the project sheet, since the text is what the two
        // sheets have in common for a model.
        for (model = 0; model < FModels; ++model) {
            // A model takes a row of its own and its objects the next five: Modelo 1 stands in row
            // 3 with objects in rows 4 to 8, Modelo 2 in row 9.
            put(book, sheet, 2, row++, QStringLiteral("Modelo %1").arg(model + 1));
            for (int level = 1; level <= FObjectsPerModel; ++level, ++row) {
                put(book, sheet, 2 + level, row, QStringLiteral("Objeto %1.%2").arg(model + 1).arg(level));
                put(book, sheet, 8, row, level == 1 ? QStringLiteral("146") : QStringLiteral("011"));
                put(book, sheet, 9, row, QStringLiteral("Descripción del objeto %1").arg(row));
                put(book, sheet, 10, row, QStringLiteral("ID-%1").arg(row));
                // The deepest level has no objects below it, so it asks for no sub-level model.
                if (level < FObjectsPerModel)
                    put(book, sheet, 11, row, QStringLiteral("020"));
            }
        }
        kXlsxWriter::cSave(book, name);
        return name;
    }();
    return file;
}

void BM_ReadStructureWorkbook(benchmark::State& pState)
{
    // Fetched before the loop, so that writing the workbook is not timed.
    const QString file = benchFile();
    // Declared before the importer, which is given their addresses, so they are destroyed after
    // it.
    QLabel project, models, groups, modelCount, objects, panel;
    kClassVimoImporter importer;
    importer.cSetEnvironment(nullptr, nullptr, &panel);
    importer.cSetSourceDisplay(&project, &models, &groups, &modelCount, &objects);
    // The same importer reads again in each pass. The counts are compared for equality, so rows
    // left over from an earlier pass would fail the run.
    for (auto _ : pState) {
        if (!importer.cReadWorkbook(file) || importer.GroupCount != FGroups || importer.ModelCount != FModels
            || importer.ObjectCount != FModels * FObjectsPerModel) {
            vimoBenchFail(pState, "the workbook was not read whole");
            break;
        }
    }
    pState.counters["objects"] = importer.ObjectCount;
}
BENCHMARK(BM_ReadStructureWorkbook)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
