// The report's rows leave the window: three Excel variants read back by openpyxl, the CSV file
// read by Python's csv module, and the grid printed to PDF.

#include "analysisreport/BiWorld.h"
#include "analysisreport/FormAnalyseReport.h"
#include "platform/kPrinter.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgDialogs.h"
#include "util/kfgSystem.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using vimotest::DbBackend;

namespace {

// Members are built in the order written and destroyed in reverse, so the seeded world exists
// before the window opens on it and outlives it. Keep the world first.
struct ExportScope
{
    bitest::BiWorld world;
    TfrmAnalyseReport window;
    officetest::OpenRecorder opened;
    QString folder = vimotest::newTempDir();

    explicit ExportScope(DbBackend pBackend) : world(pBackend) {}
    // The two runners are set through free functions and are not members of this scope, so one
    // left behind would answer the dialogs of the next test. Clearing them here also covers a test
    // that leaves early on a failed ASSERT.
    ~ExportScope() { kfgSetFileDialogRunner({}); kfgSetPrintDialogRunner({}); }

    // Runs a report as the wizard hands it over.
    void report(const QString& pTitle, const QString& pSelect, const QString& pFrom, const QString& pWhere,
                const QString& pOrderBy)
    {
        window.show();
        kReportWizardResult result{true, pTitle, pSelect, pFrom, pWhere, pOrderBy};
        window.FTakeWizardResult(result);
    }
    // Runs a report over three named objects, sorted by name: Aprobar, Archivar, Registrar pedido.
    // The tests rely on this order, and on the column positions 0 to 6 (Nombre, Descripcion,
    // Ident, Costo, Valor, Tipo, Cero), when they index cells. Cero is a constant 0, there to show
    // how a zero is exported.
    void objects()
    {
        report(QStringLiteral("Objetos"),
               QStringLiteral("OBJ.Name AS Nombre, OBJ.Description AS Descripcion, OBJ.Identifier AS Ident,"
                              " OBJ.CostTotal AS Costo, OBJ.FreeValue01 AS Valor, OBJ.ObjectType AS Tipo, 0 AS Cero"),
               QStringLiteral("dbObject OBJ"),
               QStringLiteral("OBJ.ObjectID IN ('%1', '%2', '%3')")
                   .arg(world.ids[QStringLiteral("Archivar")], world.ids[QStringLiteral("Registrar pedido")],
                        world.ids[QStringLiteral("Aprobar")]),
               QStringLiteral("OBJ.Name"));
    }
};

// Holds no state: every test body builds its own ExportScope from GetParam(), so each run starts
// on a freshly seeded repository of its backend.
class ReportExports : public ::testing::TestWithParam<DbBackend>
{
};

// Prints one JSON object for the first sheet: its title, all cell values row by row, and the font
// and fill of cell A1, which stands for the header's style. An empty cell is None in openpyxl and
// so arrives as a JSON null; default=str keeps values JSON cannot hold, such as dates, from ending
// the script with an error.
const QString kReadWorkbook = QStringLiteral(R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = [[cell.value for cell in row] for row in sheet.iter_rows()]
head = sheet.cell(1, 1)
print(json.dumps({"title": sheet.title, "rows": rows, "bold": head.font.b,
                  "fill": head.fill.fgColor.rgb, "font": head.font.color.rgb if head.font.color else None}, default=str))
)");

// The rows of a CSV file as Python's csv module reads them.
QJsonArray readCsv(const QString& pFile, QString& pProblem)
{
    // The utf-8-sig codec drops the byte order mark, which would otherwise stick to the first
    // column name, and newline="" leaves line ends to the csv module, so a break inside a quoted
    // cell stays in that cell. Callers assert the number of rows before they index into the
    // result.
    return officetest::python(QStringLiteral(R"(
import csv, json, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    print(json.dumps(list(csv.reader(f, delimiter=";"))))
)"),
                              {pFile}, &pProblem)
        .array();
}

}  // namespace

TEST_P(ReportExports, ExcelVariantsKeepOrFlattenLineBreaks)
{
    ExportScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    // A text field with a line break, beside the memo descriptions.
    s.world.exec(QStringLiteral("UPDATE dbObject SET Identifier = ? WHERE ObjectID = ?"),
                 {QStringLiteral("ID\r\nuno"), s.world.ids[QStringLiteral("Archivar")]});
    // The report runs after the UPDATE, so the grid holds the Identifier with its line break.
    s.objects();
    ASSERT_EQ(s.window.dbgBI->model()->rowCount(), 3);
    // The first variant flattens both fields, the second keeps both breaks, and the third keeps
    // the break in the memo but flattens the short text field. A kept break is expected as a lone
    // line feed, although the Identifier was stored with CR LF.
    const struct { QAction* action; const char* description; const char* ident; } variants[] = {
        {s.window.actPrintGridToExcel_1, "Guarda el pedido en el archivo", "ID uno"},
        {s.window.actPrintGridToExcel_2, "Guarda el pedido\nen el archivo", "ID\nuno"},
        {s.window.actPrintGridToExcel_3, "Guarda el pedido\nen el archivo", "ID uno"},
    };
    for (const auto& v : variants) {
        // The count taken before the trigger proves that the last opened file belongs to this
        // variant; without it a variant that opened nothing would be checked against the previous
        // one's workbook.
        const qsizetype before = s.opened.Opened.size();
        ASSERT_TRUE(v.action->isEnabled());
        v.action->trigger();
        ASSERT_EQ(s.opened.Opened.size(), before + 1) << v.action->text().toStdString();
        const QString file = s.opened.Opened.last().toLocalFile();
        QString problem;
        const QJsonObject book = officetest::python(kReadWorkbook, {file}, &problem).object();
        ASSERT_FALSE(book.isEmpty()) << problem.toStdString();
        EXPECT_TRUE(book[QStringLiteral("title")].toString().startsWith(QStringLiteral("VIMO - ")));
        EXPECT_TRUE(book[QStringLiteral("bold")].toBool());
        // openpyxl gives the colour as eight hex digits with alpha first; only the last six, pure
        // blue, are compared.
        EXPECT_TRUE(book[QStringLiteral("fill")].toString().endsWith(QStringLiteral("0000FF")))
            << book[QStringLiteral("fill")].toString().toStdString();
        const QJsonArray rows = book[QStringLiteral("rows")].toArray();
        // One header row and three objects.
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("Nombre"));
        const QJsonArray aprobar = rows[1].toArray();
        const QJsonArray archivar = rows[2].toArray();
        const QJsonArray registrar = rows[3].toArray();
        EXPECT_EQ(archivar[0].toString(), QStringLiteral("Archivar"));
        EXPECT_EQ(archivar[1].toString(), QString::fromUtf8(v.description)) << v.action->text().toStdString();
        EXPECT_EQ(archivar[2].toString(), QString::fromUtf8(v.ident)) << v.action->text().toStdString();
        // 12345678.9 exactly; the "=" of a formula never reaches Excel; a 0 leaves its cell empty.
        EXPECT_EQ(archivar[3].toDouble(), 12345678.9);
        // The leading "=" is replaced by a space, not dropped, so the text keeps its length.
        EXPECT_EQ(registrar[1].toString(), QStringLiteral(" SUMA(1)"));
        EXPECT_TRUE(registrar[4].isNull()) << registrar[4].toVariant().toString().toStdString();
        // A negative number is written as a number; only the zero in the last column becomes an
        // empty cell.
        EXPECT_EQ(aprobar[4].toDouble(), -5);
        EXPECT_EQ(aprobar[5].toDouble(), 23);
        EXPECT_TRUE(aprobar[6].isNull());
    }
}

TEST_P(ReportExports, CsvHasHeaderRowsBlankLinesAndTrailer)
{
    ExportScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.objects();
    const QString csv = s.folder + QStringLiteral("/datos.csv");
    // Stands in for the save dialog: it checks the caption and returns the path. The path is
    // captured by value, so the runner does not depend on the local variable.
    kfgSetFileDialogRunner([csv](QFileDialog* pDialog) {
        EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("Grabar datos del reporte"));
        return csv;
    });
    ASSERT_TRUE(s.window.actExportToCSV->isEnabled());
    s.window.actExportToCSV->trigger();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Header, three rows, three blank lines and the trailer make eight line ends. The count is
    // taken on the raw bytes, so a CR LF left inside a description would raise it.
    EXPECT_EQ(bytes.count("\r\n"), 1 + 3 + 3 + 1);
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    QString problem;
    const QJsonArray rows = readCsv(csv, problem);
    ASSERT_EQ(rows.size(), 8) << problem.toStdString();
    EXPECT_EQ(rows[0].toArray().first().toString(), QStringLiteral("Nombre"));
    // The header line ends with a separator, so seven columns read back as eight cells, the last
    // one empty.
    EXPECT_EQ(rows[0].toArray().last().toString(), QString());
    EXPECT_EQ(rows[1].toArray()[0].toString(), QStringLiteral("Aprobar"));
    EXPECT_EQ(rows[1].toArray()[4].toString().toDouble(), -5);
    EXPECT_EQ(rows[2].toArray()[1].toString(), QStringLiteral("Guarda el pedido en el archivo"));
    EXPECT_EQ(rows[3].toArray()[1].toString(), QStringLiteral(" SUMA(1)"));
    // A blank line is one cell holding a single space, with no separator after it, which would add
    // a second cell.
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(rows[i].toArray(), QJsonArray{QStringLiteral(" ")}) << i;
    const QJsonArray trailer = rows[7].toArray();
    ASSERT_EQ(trailer.size(), 2);
    EXPECT_EQ(trailer[0].toString(), QStringLiteral("Objetos"));
    // The second trailer cell must parse as a date and time in exactly this format; its value
    // depends on the clock and is not compared.
    EXPECT_TRUE(QDateTime::fromString(trailer[1].toString(), QStringLiteral("dd/MM/yyyy hh:mm:ss")).isValid())
        << trailer[1].toString().toStdString();

    // After an assistant statement with no titled report before it, the trailer has no title.
    TfrmAnalyseReport fresh;
    fresh.show();
    // The condition is never true, so the file gets a header but no data rows.
    fresh.edtMinerSQL->setPlainText(QStringLiteral("SELECT Name AS N FROM dbModel WHERE 1 = 0"));
    ASSERT_TRUE(fresh.FExecuteMinerSQL(true));
    const QString empty = s.folder + QStringLiteral("/vacio.csv");
    ASSERT_TRUE(fresh.FWriteCSV(empty, fresh.BIQuery.Title));
    QFile emptyFile(empty);
    ASSERT_TRUE(emptyFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = emptyFile.readAll().split('\n');
    // Header, three blank lines and trailer give five line feeds, and splitting at them leaves a
    // sixth, empty part. The carriage returns stay at the ends of the parts, as the next check
    // shows.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QByteArray("\xEF\xBB\xBF\"N\";\r"));
    EXPECT_TRUE(lines[4].startsWith("No title available;\xC2\xA4")) << lines[4].toStdString();
    // The subfolder does not exist in the new temporary folder, so the file cannot be created and
    // the call must report failure.
    EXPECT_FALSE(fresh.FWriteCSV(s.folder + QStringLiteral("/none/x.csv"), QString()));
}

// Column names are the statement's aliases, which the user types in the SQL assistant: in the
// CSV file each is neutralised as a data cell is, so a spreadsheet reads no formula from the
// header and finds as many columns as the grid has.
TEST_P(ReportExports, CsvColumnNamesAreWrittenAsDataCellsAre)
{
    ExportScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.objects();
    // The user shows the assistant, gives the statement and runs it.
    QTest::mouseClick(s.window.btnSQL, Qt::LeftButton);
    ASSERT_TRUE(s.window.pnlMiner->isVisible());
    // Both SQLite and MariaDB accept backquoted aliases, so one statement serves both backends.
    // Every column selects the same Name, so only the headers differ.
    s.window.edtMinerSQL->setPlainText(
        QStringLiteral("SELECT Name AS `=HYPERLINK(x.example)`, Name AS `+1`, Name AS `@SUM(A1)`, Name AS `  a  b `,"
                       " Name AS `-5`, Name AS Nombre FROM dbObject WHERE ObjectID = '%1'")
            .arg(s.world.ids[QStringLiteral("Archivar")]));
    QTest::mouseClick(s.window.btnMinerExecute, Qt::LeftButton);
    ASSERT_EQ(s.window.dbgBI->model()->rowCount(), 1);
    const QString csv = s.folder + QStringLiteral("/alias.csv");
    kfgSetFileDialogRunner([csv](QFileDialog*) { return csv; });
    ASSERT_TRUE(s.window.actExportToCSV->isEnabled());
    s.window.actExportToCSV->trigger();
    QString problem;
    const QJsonArray rows = readCsv(csv, problem);
    ASSERT_GE(rows.size(), 2) << problem.toStdString();
    QStringList header;
    for (const QJsonValue& cell : rows[0].toArray())
        header << cell.toString();
    // A leading "=", "+" or "@" becomes a space, outer blanks are trimmed and inner runs reduced
    // to one, while "-5" stays because it reads as a number. The final "|" comes from the empty
    // cell after the closing separator.
    EXPECT_EQ(header.join(u'|').toStdString(), " HYPERLINK(x.example)| 1| SUM(A1)|a b|-5|Nombre|");
    EXPECT_EQ(rows[1].toArray().size(), rows[0].toArray().size());
    EXPECT_EQ(rows[1].toArray()[5].toString(), QStringLiteral("Archivar"));
}

TEST_P(ReportExports, GridPrintsToPdfWithTitleAndHeaders)
{
    ExportScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.objects();
    kfgSetCurrentPrinterName(QString());
    const QString pdf = s.folder + QStringLiteral("/grilla.pdf");
    // The printer is one shared instance, so the file name is cleared right after the trigger;
    // otherwise later print jobs of this process would still carry it.
    kPrinter::cInstance().cSetOutputFileName(pdf);
    // Answers the print dialog as accepted, without user input.
    kfgSetPrintDialogRunner([] { return true; });
    s.window.actPrintGridToPrinter->trigger();
    kPrinter::cInstance().cSetOutputFileName(QString());
    const QString text = officetest::pdfText(pdf);
    // The title is printed in capitals, so "Objetos" is looked for as "OBJETOS".
    EXPECT_TRUE(text.contains(QStringLiteral("OBJETOS"))) << text.toStdString();
    for (const char* header : {"Nombre", "Descripcion", "Costo"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(header))) << header;
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 / 1")));
    // The cost 12345678.9 is printed with thousands separators and two decimals, unlike the plain
    // number in the workbook.
    EXPECT_TRUE(text.contains(QStringLiteral("12,345,678.90"))) << text.toStdString();
    EXPECT_TRUE(s.window.actPrintGridToPrinter->isEnabled());
}

// Runs every test once per backend. The name function labels each run with its backend; googletest
// requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ReportExports, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
