// Workbooks read as the structure importer reads them, from files made by openpyxl, by
// LibreOffice and by hand (inline strings), and the texts kept in Excel's _xHHHH_ form.
#include "support/OfficeTools.h"

#include "office/kClassMSExcel.h"
#include "support/TestEnv.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>

using vimotest::S;

namespace {

// Four worksheets; the second holds the values the importer reads.
const QString FMakeWithOpenpyxl = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.Workbook()
wb.active.title = 'Procesos'
wb.active['A1'] = 'first sheet'
ws = wb.create_sheet('Ação e Função')
ws['A1'] = 'Ação'
ws['B1'] = 42
ws['C1'] = 2.5
ws['D1'] = '  padded  '
ws['A2'] = 'Emoji 😀 <&> "q"'
ws['C2'] = -1234567.25
ws['B3'] = 'x' * 3000
ws['AB7'] = 'far'
wb.create_sheet('Данные 数据')['A1'] = 'ß'
wb.create_sheet('Vacía')
wb.save(sys.argv[1])
print(json.dumps({}))
)");

// Three worksheets written by hand: inline strings, rich runs with a phonetic reading, a
// formula's cached string, a boolean, cells without their address, and _xHHHH_ texts.
const QString FMakeByHand = QStringLiteral(R"(
import json, sys, zipfile
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
def sheet(rows):
    return ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<sheetData>' + rows + '</sheetData></worksheet>')
parts = {
 '[Content_Types].xml': '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
   '<Default Extension="xml" ContentType="application/xml"/>'
   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
   '</Types>',
 '_rels/.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
   '<Relationship Id="rId1" Type="' + R + '/officeDocument" Target="xl/workbook.xml"/></Relationships>',
 'xl/workbook.xml': '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="' + R + '">'
   '<sheets><sheet name="Uno" sheetId="1" r:id="rId1"/><sheet name="Dos" sheetId="2" r:id="rId2"/>'
   '<sheet name="Tres" sheetId="3" r:id="rId3"/></sheets></workbook>',
 'xl/_rels/workbook.xml.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
   '<Relationship Id="rId1" Type="' + R + '/worksheet" Target="worksheets/a.xml"/>'
   '<Relationship Id="rId2" Type="' + R + '/worksheet" Target="/xl/worksheets/b.xml"/>'
   '<Relationship Id="rId3" Type="' + R + '/worksheet" Target="worksheets/c.xml"/></Relationships>',
 'xl/worksheets/a.xml': sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>inline á</t></is></c>'
   '<c r="B1" t="inlineStr"><is><r><t>rich </t></r><r><rPr><b/></rPr><t xml:space="preserve">runs</t></r><rPh><t>yomi</t></rPh></is></c>'
   '<c r="C1" t="str"><f>A1&amp;"!"</f><v>inline á!</v></c><c r="D1" t="b"><v>1</v></c></row>'
   '<row r="2"><c t="inlineStr"><is><t>a_x0001_b_x000D_c</t></is></c><c t="inlineStr"><is><t>_x005F_x0041_</t></is></c><c><v>1e-3</v></c></row>'),
 'xl/worksheets/b.xml': sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>second</t></is></c></row>'),
 'xl/worksheets/c.xml': sheet('<row r="3"><c r="B3" t="inlineStr"><is><t>third</t></is></c></row>'),
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text.encode('utf-8'))
print(json.dumps({}))
)");

// The importer's way to a worksheet: its index by name, -1 when absent.
int findSheet(kClassMSExcel& pExcel, const QString& pName)
{
    // Indexes run from 1 to the count. cWorksheet_GetName also selects the worksheet it names, so
    // the search changes the current one: it ends on the match, or on the last worksheet when no
    // name fits. Callers that read cells afterwards depend on this or must select again.
    const int count = pExcel.cWorksheet_Count();
    for (int index = 1; index <= count; ++index) {
        QString name;
        // The names are compared exactly, including upper and lower case. An index whose name
        // cannot be read is passed over.
        if (pExcel.cWorksheet_GetName(index, name) && name == pName)
            return index;
    }
    return -1;
}

QString cellText(kClassMSExcel& pExcel, int pColumn, int pRow)
{
    QString address, text;
    // The cell is read from whichever worksheet is current, so the result depends on the last
    // selection, including one made by reading a name. An empty cell gives an empty string, while
    // an address that is refused gives "Not Found".
    pExcel.cCell_Address(pColumn, pRow, address);
    return pExcel.cCell_GetText(address, text);
}

}  // namespace

TEST(ExcelRead, WorkbooksOfOpenpyxlAndLibreOfficeReadAlike)
{
    const QString folder = vimotest::newTempDir();
    const QString made = QDir(folder).filePath(QStringLiteral("made.xlsx"));
    QString problem;
    ASSERT_FALSE(officetest::python(FMakeWithOpenpyxl, {made}, &problem).isNull()) << problem.toStdString();
    // LibreOffice writes its copy under the same base name, made.xlsx. A second folder keeps it
    // from overwriting its own source, and both files are then read by the same checks.
    const QString saved = vimotest::newTempDir();
    // An empty string means that the conversion succeeded; otherwise the assertion prints the text
    // that came back.
    ASSERT_EQ(officetest::soffice(QStringLiteral("xlsx:Calc MS Excel 2007 XML"), {made}, saved), QString());

    for (const QString& file : {made, QDir(saved).filePath(QStringLiteral("made.xlsx"))}) {
        SCOPED_TRACE(file.toStdString());
        officetest::MessageRecorder messages;
        kClassMSExcel excel;
        ASSERT_TRUE(excel.cExcel_Start(false));
        ASSERT_TRUE(excel.cWorkbook_Open(file));
        EXPECT_EQ(excel.FileName, file);
        EXPECT_TRUE(messages.Texts.isEmpty());
        // The first worksheet is current after the open.
        EXPECT_EQ(cellText(excel, 1, 1), QStringLiteral("first sheet"));
        ASSERT_EQ(excel.cWorksheet_Count(), 4);
        QStringList names;
        for (int index = 1; index <= 4; ++index) {
            QString name;
            EXPECT_TRUE(excel.cWorksheet_GetName(index, name));
            names << name;
        }
        EXPECT_EQ(names, (QStringList{QStringLiteral("Procesos"), S(u"Ação e Função"), S(u"Данные 数据"), S(u"Vacía")}));
        QString name;
        EXPECT_FALSE(excel.cWorksheet_GetName(5, name));
        // The search fails only after reading all four names, so the last worksheet, which has no
        // cells, stays current. That is why A1 is empty just below, although the first worksheet
        // has a text there.
        EXPECT_EQ(findSheet(excel, QStringLiteral("Missing")), -1);

        // Reading a name selects its worksheet, as the importer's search leaves it.
        EXPECT_EQ(cellText(excel, 1, 1), QString());
        ASSERT_TRUE(excel.cWorksheet_Select(findSheet(excel, S(u"Ação e Função"))));
        EXPECT_EQ(cellText(excel, 1, 1), S(u"Ação"));
        // Numbers come back as text in their shortest form, with a point for the decimals and no
        // grouping: 42 and not 42.0, and -1234567.25 further down.
        EXPECT_EQ(cellText(excel, 2, 1), QStringLiteral("42"));
        EXPECT_EQ(cellText(excel, 3, 1), QStringLiteral("2.5"));
        // The blanks around a text belong to its value, so reading must not trim them.
        EXPECT_EQ(cellText(excel, 4, 1), QStringLiteral("  padded  "));
        EXPECT_EQ(cellText(excel, 1, 2), S(u"Emoji 😀 <&> \"q\""));
        EXPECT_EQ(cellText(excel, 2, 2), QString()) << "an empty cell";
        EXPECT_EQ(cellText(excel, 3, 2), QStringLiteral("-1234567.25"));
        EXPECT_EQ(cellText(excel, 2, 3), QString(3000, QLatin1Char('x')));
        EXPECT_EQ(cellText(excel, 28, 7), QStringLiteral("far"));
        QString text;
        // These are the edges of a valid address: empty, digits before letters, row 0, column XFE
        // (16385, one past XFD), row 1048577 (one past the last), a range without its end, and a
        // worksheet prefix. Each gives the failure text and not an empty string, which would look
        // like an empty cell.
        for (const char* bad : {"", "1A", "A0", "XFE1", "A1048577", "A1:", "Sheet1!A1"})
            EXPECT_EQ(excel.cCell_GetText(QString::fromLatin1(bad), text), QStringLiteral("Not Found")) << bad;

        ASSERT_TRUE(excel.cWorksheet_Select(findSheet(excel, S(u"Данные 数据"))));
        EXPECT_EQ(cellText(excel, 1, 1), S(u"ß"));
        ASSERT_TRUE(excel.cWorksheet_Select(4));
        EXPECT_EQ(cellText(excel, 1, 1), QString());
        // Closing ends only the workbook. The object stays started, so the quit below still
        // succeeds.
        EXPECT_TRUE(excel.cWorkbook_Close());
        EXPECT_EQ(excel.cWorksheet_Count(), 0) << "a closed workbook has no worksheets to count";
        EXPECT_EQ(excel.cCell_GetText(QStringLiteral("A1"), text), QStringLiteral("Not Found"));
        EXPECT_TRUE(excel.cExcel_Quit());
    }
}

TEST(ExcelRead, InlineStringsAndWorksheetSelection)
{
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("hand.xlsx"));
    QString problem;
    ASSERT_FALSE(officetest::python(FMakeByHand, {file}, &problem).isNull()) << problem.toStdString();
    kClassMSExcel excel;
    ASSERT_TRUE(excel.cExcel_Start(false));
    ASSERT_TRUE(excel.cWorkbook_Open(file));
    ASSERT_EQ(excel.cWorksheet_Count(), 3);
    EXPECT_EQ(cellText(excel, 1, 1), S(u"inline á"));
    EXPECT_EQ(cellText(excel, 2, 1), QStringLiteral("rich runs")) << "runs joined, phonetic reading left out";
    EXPECT_EQ(cellText(excel, 3, 1), S(u"inline á!")) << "a formula's cached value";
    // The file stores the boolean as 1, but its cell type turns it into a word, so it cannot be
    // mistaken for the number 1.
    EXPECT_EQ(cellText(excel, 4, 1), QStringLiteral("True"));
    // The cells of row 2 carry no address, so their columns follow from their order in the row.
    // The expected text is split into pieces because \x01 directly followed by b would be read as
    // the single escape \x01b.
    EXPECT_EQ(cellText(excel, 1, 2), QStringLiteral("a\x01" "b\r" "c"));
    // The stored text is _x005F_x0041_. The first escape stands for an underscore, and the result
    // is not decoded again; a second pass would turn it into A.
    EXPECT_EQ(cellText(excel, 2, 2), QStringLiteral("_x0041_")) << "a protected literal stays literal";
    // The file holds 1e-3, so the value is converted to a number and written out again, not passed
    // on as it is stored.
    EXPECT_EQ(cellText(excel, 3, 2), QStringLiteral("0.001"));

    // An index beyond the last worksheet selects the last one; a name beyond it is refused.
    ASSERT_TRUE(excel.cWorksheet_Select(5));
    EXPECT_EQ(cellText(excel, 2, 3), QStringLiteral("third"));
    // The package points to this worksheet with a path from its root, /xl/worksheets/b.xml, while
    // the other two use paths relative to the workbook. Reading "second" shows that both forms are
    // resolved.
    ASSERT_TRUE(excel.cWorksheet_Select(2));
    EXPECT_EQ(cellText(excel, 1, 1), QStringLiteral("second"));
    QString name;
    EXPECT_FALSE(excel.cWorksheet_GetName(4, name));
    EXPECT_TRUE(excel.cWorksheet_GetName(3, name));
    EXPECT_EQ(name, QStringLiteral("Tres"));
    EXPECT_FALSE(excel.cWorksheet_Select(0));
}

TEST(ExcelRead, TextsXmlCannotHoldSurviveTheRoundTrip)
{
    // Each text would change or break the file if it were written as it is. Control characters,
    // U+FFFE and a lone surrogate are not allowed in XML, and a parser turns a plain \r\n into \n.
    // A literal _x0041_ would come back as A unless its underscore is escaped. The last text holds
    // only a tab and a line feed, which XML allows.
    const QList<QString> texts = {
        QStringLiteral("a\x01" "b\x1f" "c"), QStringLiteral("line\r\nbreak"), QStringLiteral("_x0041_ stays"),
        QStringLiteral("_x005F_ too"), QString(QChar(0xFFFE)) + QStringLiteral("non-character"),
        QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" surrogate"), QStringLiteral("tab\tand\nfeed"),
    };
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("escapes.xlsx"));
    kClassMSExcel excel;
    ASSERT_TRUE(excel.cExcel_Start(false));
    ASSERT_TRUE(excel.cWorkbook_New());
    for (int i = 0; i < texts.size(); ++i) {
        QString at;
        // The list starts at 0 and rows at 1, so text i goes to row i + 1. The loops below use the
        // same shift.
        ASSERT_TRUE(excel.cCell_SetText(excel.cCell_Address(1, i + 1, at), texts[i]));
    }
    // The successful save also closes the workbook, so the texts read after the later open come
    // from the file and not from cells still in memory.
    ASSERT_TRUE(excel.cWorkbook_SaveAsClose(file));
    EXPECT_EQ(officetest::xmllintParts(file), QString());

    // openpyxl reads the file; Excel's unescaping of its strings gives the texts back.
    QString problem;
    // The script returns an object with the row number as its key, written as text, so "1" belongs
    // to texts[0]. An empty object means that the script failed.
    const QJsonObject read = officetest::python(QStringLiteral(R"(
import json, sys, openpyxl
from openpyxl.utils.escape import unescape
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({str(r): unescape(ws.cell(row=r, column=1).value) for r in range(1, ws.max_row + 1)}))
)"),
                                                {file}, &problem)
                                .object();
    ASSERT_FALSE(read.isEmpty()) << problem.toStdString();
    ASSERT_TRUE(excel.cWorkbook_Open(file));
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(cellText(excel, 1, i + 1), texts[i]) << i;
        // Python's JSON cannot carry a lone surrogate back, and openpyxl's unescaping does not
        // know Excel's protection of a literal _xHHHH_.
        if (!texts[i].contains(QChar(0xD800)) && !texts[i].startsWith(QStringLiteral("_x"))) {
            // With the exceptions above, the texts at 0, 1, 4 and 6 are compared through openpyxl.
            // Those at 2, 3 and 5 are checked only by this class reading its own file.
            EXPECT_EQ(read[QString::number(i + 1)].toString(), texts[i]) << i;
        }
    }
}
