// Workbooks written as the reports write them, read back by openpyxl and by LibreOffice.
#include "support/OfficeTools.h"

#include "office/kClassMSExcel.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "util/kLogRecorder.h"
#include "util/kfgShell.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

using vimotest::S;

namespace {

// Every cell of every sheet with its value, number format, font, fill, alignment and borders,
// and the column widths as the file stores them.
const QString FDumpWorkbook = QStringLiteral(R"(
import json, sys, openpyxl
from openpyxl.utils.escape import unescape
wb = openpyxl.load_workbook(sys.argv[1])
out = {'sheets': wb.sheetnames, 'cells': {}, 'widths': {}}
def rgb(color):
    return color.rgb if color is not None and isinstance(color.rgb, str) else None
ws = wb.worksheets[0]
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        v = c.value
        out['cells'][c.coordinate] = {
            'value': unescape(v) if isinstance(v, str) else v,
            'type': type(v).__name__,
            'format': c.number_format,
            'font': [c.font.name, c.font.sz, bool(c.font.b), bool(c.font.i), rgb(c.font.color)],
            'fill': c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else None,
            'align': [c.alignment.horizontal, c.alignment.vertical, bool(c.alignment.wrap_text)],
            'border': [c.border.left.style, c.border.right.style, c.border.top.style, c.border.bottom.style,
                       rgb(c.border.left.color)],
        }
for letter, dim in ws.column_dimensions.items():
    if dim.customWidth:
        out['widths'][letter] = dim.width
print(json.dumps(out))
)");

// The width Excel stores in the file for a column width in characters (Calibri 11: 7 pixels a
// digit, 5 pixels of padding).
double storedWidth(int pCharacters)
{
    // Adding 0.5 before the cast rounds to whole pixels; the second cast cuts the result down to a
    // 256th of a character. For 40 characters: 40 * 7 + 5 = 285 pixels, 285 / 7 * 256 = 10422.86,
    // cut to 10422, and 10422 / 256 = 40.7109375. The cut matters because clamped widths are
    // compared with this exact value.
    const int pixels = int(pCharacters * 7 + 0.5) + 5;
    return int(pixels / 7.0 * 256) / 256.0;
}

// Names one cell while the last column and row stay 0, and a block once they are given: (1, 1, 6,
// 2) covers columns 1 to 6 of rows 1 and 2. The column comes before the row.
QString address(kClassMSExcel& pExcel, int pColumn, int pRow, int pLastColumn = 0, int pLastRow = 0)
{
    QString text;
    return pExcel.cRange_Address(pColumn, pRow, pLastColumn, pLastRow, text);
}

// Turns a colour number with red in its low byte into openpyxl's text of alpha, red, green and
// blue, with alpha fixed at FF. 0x0000FF becomes FFFF0000. A grey such as 0x808080 reads the same
// in either byte order, so only the red font below can reveal swapped bytes.
QString argb(quint32 pExcelColor)
{
    return QStringLiteral("FF%1%2%3")
        .arg(pExcelColor & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((pExcelColor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((pExcelColor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace

// One Excel object writes and saves a report, then xmllint, openpyxl and LibreOffice each examine
// the file. Steps that later ones build on are ASSERTs; the formatting calls are EXPECTs, so one
// that fails still lets the others be checked.
TEST(ExcelWrite, ReportInTheFadOrderReadsBackWhole)
{
    // The new folder receives nothing but the report, which lets the listing after the quit demand
    // exactly one file.
    const QString folder = vimotest::newTempDir();
    const QString file = QDir(folder).filePath(QStringLiteral("fad report.xlsx"));
    // At 46 characters the name exceeds Excel's limit of 31 for a sheet name; the read-back
    // expects its first 30.
    const QString sheetName = S(u"Relatório de Funções e Ações – Área Financeira");
    // 17 characters repeated 150 times plus END make 2553, so comparing the whole text also
    // notices a lost tail.
    const QString longText = QStringLiteral("Long description ").repeated(150) + QStringLiteral("END");
    const QList<QString> texts = {
        S(u"Ação de conformidade"), S(u"Revisión \"anual\" y 'cierre'"), QStringLiteral("<&> & </c>"),
        S(u"Emoji 😀 y acentos ñáéíóú"), longText,
    };

    kClassMSExcel excel;
    // The save dialog's probe, then the real start.
    ASSERT_TRUE(excel.cExcel_Start(false));
    EXPECT_GT(excel.OfficeVersion, 4);
    ASSERT_TRUE(excel.cExcel_Quit());
    ASSERT_TRUE(excel.cExcel_Start(true));
    EXPECT_TRUE(excel.cExcel_SetWindowPos(10, 20, 50, 0));
    EXPECT_TRUE(excel.cExcel_Maximize());
    ASSERT_TRUE(excel.cWorkbook_New());
    ASSERT_TRUE(excel.cWorksheet_Name(1, sheetName));

    // Two heading rows over six columns.
    const QStringList headings = {S(u"Nº"), QStringLiteral("Proceso"), S(u"Descripción"), QStringLiteral("Horas"),
                                  QStringLiteral("Peso"), QStringLiteral("Costo")};
    // The address spans A1 to F1, and the text is expected in the cells of the span rather than in
    // the first alone: both A1 and F1 are read back with it.
    ASSERT_TRUE(excel.cCell_SetText(address(excel, 1, 1, 6, 1), S(u"Informe FAD – Funciones")));
    for (int column = 1; column <= 6; ++column)
        ASSERT_TRUE(excel.cCell_SetText(address(excel, column, 2), headings[column - 1]));
    const QString heading = address(excel, 1, 1, 6, 2);
    EXPECT_TRUE(excel.cRange_Font(heading, QStringLiteral("Arial"), 12, 0xFFFFFF, true, false));
    EXPECT_TRUE(excel.cRange_Interior(heading, 0x808080));
    EXPECT_TRUE(excel.cRange_AlignHorizontal(heading));
    EXPECT_TRUE(excel.cRange_AlignVertical(heading));
    EXPECT_TRUE(excel.cRange_WrapText(heading, true));
    EXPECT_TRUE(excel.cRange_Borders(heading, 0xC0C0C0, 2));

    // Data rows: the four cell writers, then the data rows' own formats.
    for (int i = 0; i < texts.size(); ++i) {
        // Rows 1 and 2 hold the headings, so the five texts fill rows 3 to 7.
        const int row = 3 + i;
        ASSERT_TRUE(excel.cCell_SetInteger(address(excel, 1, row), 2500 * (i + 1)));
        ASSERT_TRUE(excel.cCell_SetText(address(excel, 2, row), texts[i]));
        ASSERT_TRUE(excel.cCell_SetText(address(excel, 3, row), QStringLiteral("Short")));
        // 2.5 plus a small whole number is exact in a float, so the value read back can be
        // compared with the double 2.5 + i without a rounding gap.
        ASSERT_TRUE(excel.cCell_SetFloat(address(excel, 4, row), 2.5f + i));
        // Gives 0 and then -1 to -4, taking zero and negative numbers through the integer writer
        // as well.
        ASSERT_TRUE(excel.cCell_SetInteger(address(excel, 5, row), -i));
        // A unit is a ten-thousandth: 12345678 units are 1234.5678. The file must keep all four
        // decimals although the cell's format shows two.
        ASSERT_TRUE(excel.cCell_SetCurrency(address(excel, 6, row), Currency::fromUnits(12345678 + i)));
        const QString data = address(excel, 1, row, 6, row);
        // The product is 0, black, for even i and 0x0000FF, red, for odd i. Only the second data
        // row is italic.
        EXPECT_TRUE(excel.cRange_Font(data, QStringLiteral("Verdana"), 9, 0x0000FF * (i % 2), false, i == 1));
        EXPECT_TRUE(excel.cRange_Interior(data, i % 2 ? 0xE6E6E6 : 0xFFFFFF));
        EXPECT_TRUE(excel.cRange_AlignVertical(data));
        // The row of the long text, i = 4, is left unwrapped, so both settings are read back.
        EXPECT_TRUE(excel.cRange_WrapText(data, i != 4));
        // The weights run 1, 2, 3, 4, 1 over the five rows.
        EXPECT_TRUE(excel.cRange_Borders(data, 0, 1 + i % 4));
    }
    // The second argument is the column after the last one fitted, so 7 takes in columns 1 to 6.
    // Fitting has to follow the writing, since the widths depend on what the cells hold.
    ASSERT_TRUE(excel.cColumns_FitWidths(1, 7, 6, 40));
    ASSERT_TRUE(excel.cWorkbook_SaveAsClose(file));
    ASSERT_TRUE(excel.cExcel_Quit());
    EXPECT_EQ(officetest::filesIn(folder), QStringList{QStringLiteral("fad report.xlsx")}) << "no temporary file left";
    EXPECT_EQ(officetest::xmllintParts(file), QString());

    QString problem;
    const QJsonObject dump = officetest::python(FDumpWorkbook, {file}, &problem).object();
    ASSERT_FALSE(dump.isEmpty()) << problem.toStdString();
    EXPECT_EQ(dump[QStringLiteral("sheets")].toArray().first().toString(), sheetName.left(30));
    const QJsonObject cells = dump[QStringLiteral("cells")].toObject();
    // A cell missing from the dump yields an empty object, whose fields read as empty text, 0 or
    // an empty array; the lookup itself does not stop the test.
    auto cell = [&](const char* pAt) { return cells[QString::fromLatin1(pAt)].toObject(); };

    // Headings: every cell of the formatted range carries the look, the merged title included.
    EXPECT_EQ(cell("A1")[QStringLiteral("value")].toString(), S(u"Informe FAD – Funciones"));
    EXPECT_EQ(cell("F1")[QStringLiteral("value")].toString(), S(u"Informe FAD – Funciones"));
    // Two opposite corners and one inner cell are sampled from the formatted block A1 to F2.
    for (const char* at : {"A1", "C2", "F2"}) {
        const QJsonObject c = cell(at);
        EXPECT_EQ(c[QStringLiteral("font")].toArray(),
                  (QJsonArray{QStringLiteral("Arial"), 12, true, false, QStringLiteral("FFFFFFFF")})) << at;
        EXPECT_EQ(c[QStringLiteral("fill")].toString(), argb(0x808080)) << at;
        EXPECT_EQ(c[QStringLiteral("align")].toArray(), (QJsonArray{QStringLiteral("center"), QStringLiteral("center"), true})) << at;
        EXPECT_EQ(c[QStringLiteral("border")].toArray(),
                  (QJsonArray{QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"),
                              argb(0xC0C0C0)})) << at;
    }
    EXPECT_EQ(cell("B2")[QStringLiteral("value")].toString(), QStringLiteral("Proceso"));

    // Indexed by weight minus one: weight 1 is hair and 4 is thick. Row i was given weight 1 + i %
    // 4, hence the index i % 4 below.
    const char* borderOfWeight[] = {"hair", "thin", "medium", "thick"};
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray row = QByteArray::number(3 + i);
        const QJsonObject number = cell("A" + row);
        // This is Python's type name, so a number that was stored as text would show up here as
        // str.
        EXPECT_EQ(number[QStringLiteral("type")].toString(), QStringLiteral("int"));
        EXPECT_EQ(number[QStringLiteral("value")].toInt(), 2500 * (i + 1));
        EXPECT_EQ(number[QStringLiteral("format")].toString(), QStringLiteral("###,###,###,##0"));
        EXPECT_EQ(cell("B" + row)[QStringLiteral("value")].toString(), texts[i]) << i;
        EXPECT_DOUBLE_EQ(cell("D" + row)[QStringLiteral("value")].toDouble(), 2.5 + i);
        EXPECT_EQ(cell("D" + row)[QStringLiteral("format")].toString(), QStringLiteral("###,###,###,##0.00"));
        EXPECT_EQ(cell("E" + row)[QStringLiteral("value")].toInt(), -i);
        EXPECT_DOUBLE_EQ(cell("F" + row)[QStringLiteral("value")].toDouble(), (12345678 + i) / 10000.0);
        EXPECT_EQ(cell("F" + row)[QStringLiteral("format")].toString(), QStringLiteral("###,###,###,##0.00"));
        const QJsonObject text = cell("B" + row);
        EXPECT_EQ(text[QStringLiteral("font")].toArray(),
                  (QJsonArray{QStringLiteral("Verdana"), 9, false, i == 1, i % 2 ? argb(0x0000FF) : argb(0)})) << i;
        EXPECT_EQ(text[QStringLiteral("fill")].toString(), argb(i % 2 ? 0xE6E6E6 : 0xFFFFFF)) << i;
        // The null is openpyxl's None for a horizontal alignment that was not set: the data rows
        // were aligned vertically only.
        EXPECT_EQ(text[QStringLiteral("align")].toArray(), (QJsonArray{QJsonValue(), QStringLiteral("center"), i != 4})) << i;
        EXPECT_EQ(text[QStringLiteral("border")].toArray().first().toString(), QString::fromLatin1(borderOfWeight[i % 4])) << i;
    }
    EXPECT_EQ(cell("A4")[QStringLiteral("font")].toArray()[4].toString(), QStringLiteral("FFFF0000")) << "red is the low byte";

    // Widths between 6 and 40: the long texts' column at the maximum, the short ones at least 6.
    const QJsonObject widths = dump[QStringLiteral("widths")].toObject();
    // The text of 2553 characters needs far more than 40, so column B must sit exactly at the
    // maximum.
    EXPECT_DOUBLE_EQ(widths[QStringLiteral("B")].toDouble(), storedWidth(40));
    for (const char* column : {"A", "C", "D", "E", "F"}) {
        // A column without a custom width in the dump is taken as 6 characters wide, which
        // satisfies both bounds.
        const double width = widths[QString::fromLatin1(column)].toDouble(storedWidth(6));
        EXPECT_GE(width, storedWidth(6)) << column;
        EXPECT_LT(width, storedWidth(40)) << column;
    }

    // LibreOffice opens the file and prints the texts.
    const QString pdfFolder = vimotest::newTempDir();
    ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {file}, pdfFolder), QString());
    const QString text = officetest::pdfText(QDir(pdfFolder).filePath(QStringLiteral("fad report.pdf")));
    // Numbers are looked for as displayed, not as stored: 2500 with its thousands separator, and
    // 1234.5678 rounded to 1,234.57.
    for (const QString& expected : {S(u"Informe FAD – Funciones"), S(u"Ação de conformidade"), QStringLiteral("<&> & </c>"),
                                    S(u"acentos ñáéíóú"), QStringLiteral("Long description"), QStringLiteral("2,500"),
                                    QStringLiteral("1,234.57")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.left(3000).toStdString();
}

// Sizes 1 and 100 are kept, 0 and -3 become 10, and 101 and 250 become 60. Weights 1, 3 and 4 keep
// their own line; 0, 5 and -1 fall back to thin. The calls must report success even for the
// replaced values.
TEST(ExcelWrite, SizeAndWeightClamps)
{
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("clamps.xlsx"));
    const struct { int size; int expectedSize; int weight; const char* expectedBorder; } cases[] = {
        {0, 10, 0, "thin"}, {-3, 10, 5, "thin"}, {101, 60, 4, "thick"}, {100, 100, 1, "hair"},
        {1, 1, 3, "medium"}, {250, 60, -1, "thin"},
    };
    kClassMSExcel excel;
    ASSERT_TRUE(excel.cExcel_Start(false));
    ASSERT_TRUE(excel.cWorkbook_New());
    int row = 1;
    for (const auto& c : cases) {
        QString at;
        // The cases go down column A, one cell each. Stacked cells share their top and bottom
        // edges with a neighbour, but not the left edge, which is the one compared below.
        excel.cCell_Address(1, row++, at);
        ASSERT_TRUE(excel.cCell_SetText(at, QStringLiteral("x")));
        EXPECT_TRUE(excel.cRange_Font(at, QStringLiteral("Arial"), c.size, 0, false, false));
        EXPECT_TRUE(excel.cRange_Borders(at, 0, c.weight));
    }
    ASSERT_TRUE(excel.cWorkbook_SaveAsClose(file));
    QString problem;
    const QJsonObject cells = officetest::python(FDumpWorkbook, {file}, &problem).object()[QStringLiteral("cells")].toObject();
    ASSERT_FALSE(cells.isEmpty()) << problem.toStdString();
    // Back to A1, since the second loop finds each case's cell by walking the cases in the order
    // they were written.
    row = 1;
    for (const auto& c : cases) {
        const QJsonObject cell = cells[QStringLiteral("A%1").arg(row++)].toObject();
        EXPECT_EQ(cell[QStringLiteral("font")].toArray()[1].toInt(), c.expectedSize) << c.size;
        EXPECT_EQ(cell[QStringLiteral("border")].toArray()[0].toString(), QString::fromLatin1(c.expectedBorder)) << c.weight;
    }
}

TEST(ExcelWrite, FitWidthsKeepsColumnsBetweenTheBounds)
{
    // Column n holds a text of 4n digits ("0000..."), so fitted widths grow with the column.
    const struct { int first, end, minimum, maximum; QList<int> low; QList<int> high; QList<int> untouched; } cases[] = {
        // Columns 1 to 10 between 3 and 13; column 11 keeps its fitted width.
        {1, 11, -1, -1, {}, {4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 11}},
        // End before first: column 5 only, between 4 and 14.
        {5, 2, 4, 2, {}, {5}, {1, 2, 3, 4, 6}},
        // Wide bounds: the narrow columns are widened to the minimum.
        {1, 12, 20, 30, {1, 2, 3, 4}, {8, 9, 10, 11}, {5, 6, 7}},
    };
    // Every case fits a new workbook, so no width carries over from the case before.
    for (const auto& c : cases) {
        const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("widths.xlsx"));
        kClassMSExcel excel;
        ASSERT_TRUE(excel.cExcel_Start(false));
        ASSERT_TRUE(excel.cWorkbook_New());
        for (int column = 1; column <= 11; ++column) {
            QString at;
            excel.cCell_Address(column, 1, at);
            // Written as text, so the zeros count as characters: column 1 holds 4 of them and
            // column 11 holds 44.
            ASSERT_TRUE(excel.cCell_SetText(at, QString(4 * column, QLatin1Char('0'))));
        }
        ASSERT_TRUE(excel.cColumns_FitWidths(c.first, c.end, c.minimum, c.maximum));
        ASSERT_TRUE(excel.cWorkbook_SaveAsClose(file));
        QString problem;
        const QJsonObject widths
            = officetest::python(FDumpWorkbook, {file}, &problem).object()[QStringLiteral("widths")].toObject();
        ASSERT_FALSE(widths.isEmpty()) << problem.toStdString();
        // The bounds expected after correction: a negative minimum becomes 3, and a maximum that
        // is negative or below the minimum becomes the minimum plus 10. So -1 and -1 give 3 and
        // 13, 4 and 2 give 4 and 14, while 20 and 30 stand.
        const int minimum = c.minimum < 0 ? 3 : c.minimum;
        const int maximum = c.maximum >= 0 && c.maximum >= minimum ? c.maximum : minimum + 10;
        // A column without a stored width reads as 0 here and fails the checks, unlike in the
        // report test, where it counts as the minimum.
        auto widthOf = [&](int pColumn) {
            QString letters = kClassMSExcel::FColumnLetters(pColumn);
            return widths[letters].toDouble();
        };
        // Fitted widths hold the 4n digits: at least 4n characters of 7 pixels, at most 5n.
        for (int column : c.untouched) {
            // With bounds 20 and 30, column 5 needs 20 digits and column 7 needs 28, so both keep
            // their fit, while the 16 digits of column 4 are widened and the 32 of column 8 are
            // cut.
            EXPECT_GE(widthOf(column), storedWidth(4 * column)) << "column " << column << " of case " << c.first;
            EXPECT_LE(widthOf(column), storedWidth(5 * column)) << "column " << column << " of case " << c.first;
        }
        for (int column : c.high)
            EXPECT_DOUBLE_EQ(widthOf(column), storedWidth(maximum)) << "column " << column << " of case " << c.first;
        for (int column : c.low)
            EXPECT_DOUBLE_EQ(widthOf(column), storedWidth(minimum)) << "column " << column << " of case " << c.first;
    }
}

// Bringing a workbook to the front hands its file to the desktop once, and only if the Excel
// object was started visible.
TEST(ExcelWrite, ShownWorkbooksOpenWithTheDesktop)
{
    officetest::OpenRecorder desktop;
    // A reference, not a copy, so the counts below include openings recorded later. The recorder
    // outlives the three blocks and its count runs on through them.
    const QList<QUrl>& opened = desktop.Opened;

    // The analysis report: a workbook left open for the user, never saved.
    {
        kClassMSExcel excel;
        ASSERT_TRUE(excel.cExcel_Start(true));
        ASSERT_TRUE(excel.cWorkbook_New());
        ASSERT_TRUE(excel.cCell_SetText(QStringLiteral("B2"), S(u"Análisis")));
        ASSERT_TRUE(excel.cExcel_BringToFront());
        // Must stop the test on failure, because opened[0] is read below.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(excel.cExcel_BringToFront());
        EXPECT_EQ(opened.size(), 1) << "shown once";
        // A second object reads the file while the first is still alive, proving that the unsaved
        // workbook's content had reached the file handed to the desktop.
        kClassMSExcel reader;
        ASSERT_TRUE(reader.cExcel_Start(false));
        ASSERT_TRUE(reader.cWorkbook_Open(opened[0].toLocalFile()));
        QString text;
        EXPECT_EQ(reader.cCell_GetText(QStringLiteral("B2"), text), S(u"Análisis"));
    }
    // A saved report shown: start, open, bring to front.
    const QString saved = QDir(vimotest::newTempDir()).filePath(QStringLiteral("saved.xlsx"));
    {
        kClassMSExcel excel;
        ASSERT_TRUE(excel.cExcel_Start(false));
        ASSERT_TRUE(excel.cWorkbook_New());
        ASSERT_TRUE(excel.cWorkbook_SaveAsClose(saved));
        // Started invisible (the importer): nothing is shown.
        ASSERT_TRUE(excel.cWorkbook_Open(saved));
        // Success is reported although nothing is shown; the count stays at the one opening of the
        // first block.
        EXPECT_TRUE(excel.cExcel_BringToFront());
        EXPECT_EQ(opened.size(), 1);
    }
    {
        kClassMSExcel excel;
        ASSERT_TRUE(excel.cExcel_Start(true));
        EXPECT_TRUE(excel.cExcel_SetWindowPos(0, 0, 800, 600));
        EXPECT_TRUE(excel.cExcel_Maximize());
        ASSERT_TRUE(excel.cWorkbook_Open(saved));
        EXPECT_TRUE(excel.cExcel_BringToFront());
        // Opening and bringing to front together add exactly one entry.
        ASSERT_EQ(opened.size(), 2);
        // A workbook opened from disk is shown under its own path, not as a copy elsewhere.
        EXPECT_EQ(opened[1], QUrl::fromLocalFile(QFileInfo(saved).absoluteFilePath()));
    }
}
