// Workbooks that must be refused: each gives "File not found: " and false, writes nothing and
// never hangs; saves that cannot be completed leave no file.
#include "support/OfficeTools.h"

#include "office/kClassMSExcel.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kXlsxReader.h"
#include "platform/office/kXlsxWorkbook.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Writes the refused files into the folder in argv[1], from a valid workbook made by openpyxl.
const QString FMakeBadFiles = QStringLiteral(R"(
import io, json, os, struct, sys, zipfile, openpyxl
d = sys.argv[1]
def p(name): return os.path.join(d, name)
wb = openpyxl.Workbook(); wb.active['A1'] = 'ok'; wb.save(p('valid.xlsx'))
parts = {}
with zipfile.ZipFile(p('valid.xlsx')) as z:
    for n in z.namelist(): parts[n] = z.read(n)
def package(name, replace=None, extra=()):
    with zipfile.ZipFile(p(name), 'w', zipfile.ZIP_DEFLATED) as z:
        for n, b in parts.items():
            z.writestr(n, (replace or {}).get(n, b))
        for n, b in extra: z.writestr(n, b)
open(p('plain.xlsx'), 'w').write('hello, not a zip')
open(p('old.xls'), 'wb').write(bytes.fromhex('D0CF11E0A1B11AE1') + bytes(1024))
raw = open(p('valid.xlsx'), 'rb').read(); open(p('truncated.xlsx'), 'wb').write(raw[:len(raw) // 2])
with zipfile.ZipFile(p('noworkbook.xlsx'), 'w') as z: z.writestr('[Content_Types].xml', parts['[Content_Types].xml'])
package('many.xlsx', extra=[('x/%d.bin' % i, b'') for i in range(10001)])
with zipfile.ZipFile(p('big.xlsx'), 'w', zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items():
        if n != 'xl/worksheets/sheet1.xml': z.writestr(n, b)
    with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as f:
        chunk = b' ' * (1 << 20)
        for i in range(300): f.write(chunk)
# A bomb that understates its size: 200 MiB of blanks declared as 2000 bytes.
bomb = io.BytesIO()
with zipfile.ZipFile(bomb, 'w', zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items():
        z.writestr(n, b if n != 'xl/worksheets/sheet1.xml' else b' ' * (200 << 20))
data = bytearray(bomb.getvalue())
with zipfile.ZipFile(io.BytesIO(bytes(data))) as z:
    info = z.getinfo('xl/worksheets/sheet1.xml')
    struct.pack_into('<I', data, info.header_offset + 22, 2000)
i = data.find(b'PK\x01\x02')
while i >= 0:
    name_len = struct.unpack_from('<H', data, i + 28)[0]
    if data[i + 46:i + 46 + name_len] == b'xl/worksheets/sheet1.xml':
        struct.pack_into('<I', data, i + 24, 2000)
    i = data.find(b'PK\x01\x02', i + 4)
open(p('bomb.xlsx'), 'wb').write(bytes(data))
sheet = parts['xl/worksheets/sheet1.xml'].decode()
laughs = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>'
          + sheet[sheet.index('<worksheet'):].replace('<sheetData>', '<sheetData><row r="2"><c r="A2" t="inlineStr"><is><t>&lol2;</t></is></c></row>', 1))
package('dtd.xlsx', {'xl/worksheets/sheet1.xml': laughs.encode()})
package('malformed.xlsx', {'xl/worksheets/sheet1.xml': parts['xl/worksheets/sheet1.xml'][:-40]})
deep = sheet.replace('<sheetData>', '<sheetData>' + '<x>' * 1000 + '</x>' * 1000, 1)
package('deep.xlsx', {'xl/worksheets/sheet1.xml': deep.encode()})
rels = parts['xl/_rels/workbook.xml.rels'].decode().replace('worksheets/sheet1.xml', '../../../etc/passwd')
package('escape.xlsx', {'xl/_rels/workbook.xml.rels': rels.encode()})
print(json.dumps(sorted(os.listdir(d))))
)");

}  // namespace

TEST(ExcelBadInput, RefusedWorkbooksSayFileNotFoundAndWriteNothing)
{
    const QString folder = vimotest::newTempDir();
    QString problem;
    // The script ends by printing a JSON list of the folder, so a null result means that it did
    // not run to its end. The test stops there, because the cases below need those files.
    ASSERT_FALSE(officetest::python(FMakeBadFiles, {folder}, &problem).isNull()) << problem.toStdString();
    // Each reason is a piece of the message expected from the reader, which shows that a file is
    // refused for its own defect and not for some other one. missing.xlsx is never created and has
    // no reason, so only the message to the user is checked for it. big.xlsx declares its 300 MiB
    // honestly, while bomb.xlsx declares 2000 bytes for 200 MiB, so a check of the declared size
    // alone would not give "too large" for both.
    const struct { const char* file; const char* reason; } cases[] = {
        {"missing.xlsx", nullptr},
        {"plain.xlsx", "Not a zip"},
        {"old.xls", "Not a zip"},
        {"truncated.xlsx", "Not a zip"},
        {"noworkbook.xlsx", "No workbook"},
        {"many.xlsx", "Too many entries"},
        {"big.xlsx", "too large"},
        {"bomb.xlsx", "too large"},
        {"dtd.xlsx", "Document type declaration"},
        {"malformed.xlsx", "Malformed XML"},
        {"deep.xlsx", "nested too deep"},
        {"escape.xlsx", "leaves the package"},
    };
    // The list is taken after the script has made its files and before the first open. The same
    // list at the end shows that no refused open left a temporary or lock file beside the
    // workbook.
    const QStringList before = officetest::filesIn(folder);
    for (const auto& c : cases) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.file));
        if (c.reason) {
            // The layer refuses it for the reason the file was made for.
            kXlsxWorkbook workbook;
            // The failure line is reached only if cLoad returns normally. Only kOfficeError is
            // caught here, so an exception of another type leaves the loop and fails the test as
            // well.
            try {
                kXlsxReader::cLoad(file, workbook);
                ADD_FAILURE() << c.file << " was read";
            } catch (const kOfficeError& error) {
                EXPECT_TRUE(error.cMessage().contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive))
                    << c.file << ": " << error.cMessage().toStdString();
            }
        }
        // A new recorder for each file keeps the texts of earlier passes out. The comparison below
        // is with a list of one entry, so a second message for the same open would fail too, and
        // the detailed reason of the reader must not reach the user.
        officetest::MessageRecorder messages;
        kClassMSExcel excel;
        ASSERT_TRUE(excel.cExcel_Start(false));
        EXPECT_FALSE(excel.cWorkbook_Open(file)) << c.file;
        EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("File not found: ") + file}) << c.file;
        // FileName takes the path even when the open is refused, so it does not tell whether a
        // workbook is open. The worksheet count does: it is 0 here.
        EXPECT_EQ(excel.FileName, file);
        EXPECT_EQ(excel.cWorksheet_Count(), 0) << c.file;
        // The object goes on working.
        EXPECT_TRUE(excel.cWorkbook_New()) << c.file;
    }
    EXPECT_EQ(officetest::filesIn(folder), before);

    kClassMSExcel excel;
    ASSERT_TRUE(excel.cExcel_Start(false));
    EXPECT_TRUE(excel.cWorkbook_Open(QDir(folder).filePath(QStringLiteral("valid.xlsx")))) << "the files' base is sound";
}

TEST(ExcelBadInput, SaveThatCannotCompleteLeavesNoFile)
{
    const QString folder = vimotest::newTempDir();
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("taken.xlsx")));
    const QString older = QDir(folder).filePath(QStringLiteral("older.xlsx"));
    // The older file holds plain text on purpose. A zip package starts with PK, so the check of
    // the first bytes at the end proves that the content was replaced and not kept or appended to.
    ASSERT_TRUE(officetest::writeFile(older, "older content"));
    // There are three ways to fail: the folder does not exist, the name is held by a directory,
    // and the path is a null string. Each must return false and log an error.
    const QString targets[] = {
        QDir(folder).filePath(QStringLiteral("no such folder/report.xlsx")),
        QDir(folder).filePath(QStringLiteral("taken.xlsx")),
        QString(),
    };
    for (const QString& target : targets) {
        kLogRecorder log;
        kClassMSExcel excel;
        ASSERT_TRUE(excel.cExcel_Start(false));
        ASSERT_TRUE(excel.cWorkbook_New());
        ASSERT_TRUE(excel.cCell_SetText(QStringLiteral("A1"), QStringLiteral("kept")));
        // Despite its name, the call closes the workbook only when the save succeeds. After a
        // failure the cells can still be read and the same workbook can be saved under another
        // path, which the rest of the pass does with the older file.
        EXPECT_FALSE(excel.cWorkbook_SaveAsClose(target)) << target.toStdString();
        EXPECT_FALSE(log.cTexts(eLogHook::Error).isEmpty()) << "logged";
        // The workbook stays open with its cells.
        QString text;
        EXPECT_EQ(excel.cCell_GetText(QStringLiteral("A1"), text), QStringLiteral("kept"));
        // A successful save replaces the older file whole.
        ASSERT_TRUE(excel.cWorkbook_SaveAsClose(older));
    }
    // Only older.xlsx may remain, so neither a partly written target nor a temporary file is left
    // behind. The list holds files and not directories, which is why taken.xlsx is checked
    // separately on the next line.
    EXPECT_EQ(officetest::filesIn(folder), (QStringList{QStringLiteral("older.xlsx")}));
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("taken.xlsx"))).isDir());
    EXPECT_TRUE(officetest::readFile(older).startsWith("PK"));
}

TEST(ExcelBadInput, OperationsNeedAStartedObjectAndAnOpenWorkbook)
{
    // One object goes through its states in order: not started, started without a workbook,
    // workbook open, and quit. The order of the calls matters, since the same call is expected to
    // fail in one state and to succeed in another.
    kClassMSExcel excel;
    QString text;
    // Before the start: every operation refuses.
    EXPECT_FALSE(excel.cExcel_Maximize());
    EXPECT_FALSE(excel.cExcel_SetWindowPos(10, 20, 50, 0));
    EXPECT_FALSE(excel.cExcel_BringToFront());
    EXPECT_FALSE(excel.cWorkbook_New());
    EXPECT_FALSE(excel.cExcel_Quit());
    ASSERT_TRUE(excel.cExcel_Start(false));
    // Started, but no workbook yet.
    EXPECT_FALSE(excel.cCell_SetText(QStringLiteral("A1"), QStringLiteral("x")));
    EXPECT_FALSE(excel.cColumns_AutoFit());
    EXPECT_FALSE(excel.cWorkbook_Close());
    // A read reports failure through its text and not through a bool, so a cell that really holds
    // "Not Found" gives the same return value.
    EXPECT_EQ(excel.cCell_GetText(QStringLiteral("A1"), text), QStringLiteral("Not Found"));
    ASSERT_TRUE(excel.cWorkbook_New());
    EXPECT_EQ(excel.cWorksheet_Count(), 1);
    // Bad arguments of a started workbook.
    EXPECT_FALSE(excel.cCell_SetText(QStringLiteral("A1:"), QStringLiteral("x")));
    // The longest cell text is 32767 characters, and one more is refused instead of being cut.
    // Worksheet names behave differently: a name that is too long is shortened and accepted.
    EXPECT_FALSE(excel.cCell_SetText(QStringLiteral("A1"), QString(32768, QLatin1Char('x'))));
    EXPECT_TRUE(excel.cCell_SetText(QStringLiteral("A1"), QString(32767, QLatin1Char('x'))));
    // The range spans 16384 * 1048576 cells, over 17 thousand million, so working through it cell
    // by cell would not end in a reasonable time.
    EXPECT_FALSE(excel.cRange_Font(QStringLiteral("A1:XFD1048576"), QStringLiteral("Arial"), 10, 0, false, false))
        << "a whole-sheet range is beyond the cell-by-cell limit";
    EXPECT_FALSE(excel.cWorksheet_Name(1, QStringLiteral("a/b")));
    EXPECT_FALSE(excel.cWorksheet_Name(1, QString()));
    EXPECT_FALSE(excel.cWorksheet_Name(1, QStringLiteral("tab\x01name"))) << "no character the file cannot hold";
    // The name has 35 characters and the call returns true, but only the first 30 are kept. A
    // caller that needs the final name has to read it back, as done here.
    EXPECT_TRUE(excel.cWorksheet_Name(1, QStringLiteral("1234567890").repeated(3) + QStringLiteral("12345")));
    QString name;
    EXPECT_TRUE(excel.cWorksheet_GetName(1, name));
    EXPECT_EQ(name, QStringLiteral("1234567890").repeated(3));
    // A character written as two UTF-16 units is not cut in half at the thirtieth.
    EXPECT_TRUE(excel.cWorksheet_Name(1, QString(29, QLatin1Char('a')) + QString::fromUtf16(u"😀z")));
    EXPECT_TRUE(excel.cWorksheet_GetName(1, name));
    EXPECT_EQ(name, QString(29, QLatin1Char('a')));
    // The quit succeeds with the unsaved workbook still open and puts the object back into its
    // unstarted state, so the count is 0 and a second quit returns false.
    EXPECT_TRUE(excel.cExcel_Quit());
    // After the quit the window operations fail again.
    EXPECT_FALSE(excel.cExcel_Maximize());
    EXPECT_FALSE(excel.cExcel_SetWindowPos(0, 0, 800, 600));
    EXPECT_FALSE(excel.cWorkbook_New());
    EXPECT_EQ(excel.cWorksheet_Count(), 0);
    EXPECT_FALSE(excel.cExcel_Quit());
}
