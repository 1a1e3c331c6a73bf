// Crafted workbooks of a few kilobytes that once asked for gigabytes, and the valid workbooks
// beside them: each is read in a child process, which must end with the workbook read exactly
// or refused with "File not found: " and the reason, within a bounded peak memory.
#include "support/ChildRun.h"
#include "support/OfficeTools.h"

#include "office/kClassMSExcel.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kXlsxReader.h"
#include "platform/office/kXlsxWorkbook.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <iostream>

namespace {

// Writes the workbooks into the folder in argv[1]. Worksheets are written with the "x:" prefix
// or without one, and one workbook comes from openpyxl, as other programs write them.
const QString FMakeWorkbooks = QStringLiteral(R"(
import json, os, sys, zipfile, openpyxl
d = sys.argv[1]
def p(name): return os.path.join(d, name)
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
def sheet(rows, prefix=''):
    x = prefix + ':' if prefix else ''
    ns = ' xmlns:%s="%s"' % (prefix, M) if prefix else ' xmlns="%s"' % M
    return ('<?xml version="1.0" encoding="UTF-8"?><%sworksheet%s><%ssheetData>%s</%ssheetData></%sworksheet>'
            % (x, ns, x, rows.replace('<row', '<' + x + 'row').replace('</row', '</' + x + 'row')
               .replace('<c ', '<' + x + 'c ').replace('</c>', '</' + x + 'c>')
               .replace('<v>', '<' + x + 'v>').replace('</v>', '</' + x + 'v>')
               .replace('<is>', '<' + x + 'is>').replace('</is>', '</' + x + 'is>')
               .replace('<t>', '<' + x + 't>').replace('</t>', '</' + x + 't>'), x, x))
def book(name, entries, targets, parts, extra=(), strings=None):
    # entries: (sheet name, relationship id); targets: relationship id -> part name below xl/.
    files = {
     '[Content_Types].xml': '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
       '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
       '<Default Extension="xml" ContentType="application/xml"/>'
       '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
       '</Types>',
     '_rels/.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
       '<Relationship Id="rId1" Type="' + R + '/officeDocument" Target="xl/workbook.xml"/></Relationships>',
     'xl/workbook.xml': '<?xml version="1.0"?><workbook xmlns="' + M + '" xmlns:r="' + R + '"><sheets>'
       + ''.join('<sheet name="%s" sheetId="%d" r:id="%s"/>' % (n, i + 1, r) for i, (n, r) in enumerate(entries))
       + '</sheets></workbook>',
     'xl/_rels/workbook.xml.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
       + ''.join('<Relationship Id="%s" Type="%s/worksheet" Target="%s"/>' % (r, R, t) for r, t in targets.items())
       + ('<Relationship Id="rStr" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % R if strings is not None else '')
       + '</Relationships>',
    }
    for part, text in parts.items(): files['xl/' + part] = text
    if strings is not None:
        files['xl/sharedStrings.xml'] = ('<?xml version="1.0"?><sst xmlns="' + M + '">'
                                         + ''.join('<si><t>%s</t></si>' % s for s in strings) + '</sst>')
    with zipfile.ZipFile(p(name), 'w', zipfile.ZIP_DEFLATED) as z:
        for n, t in files.items(): z.writestr(n, t.encode('utf-8'))
        for n, t in extra: z.writestr(zipfile.ZipInfo(n), t)
deep = sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
             '<row r="1048576"><c r="A1048576" t="inlineStr"><is><t>deep</t></is></c></row>', 'x')
corner = sheet('<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>corner</t></is></c></row>')
one = {'rId1': 'worksheets/sheet1.xml'}
book('tall.xlsx', [('Tall', 'rId1')], one, {'worksheets/sheet1.xml': deep}, strings=['top'])
book('twice.xlsx', [('A', 'rId1'), ('B', 'rId2')], {'rId1': 'worksheets/sheet1.xml', 'rId2': '/xl/worksheets/sheet1.xml'},
     {'worksheets/sheet1.xml': corner})
book('twice-same-id.xlsx', [('A', 'rId1'), ('B', 'rId1')], one, {'worksheets/sheet1.xml': corner})
book('entries-one-part.xlsx', [('S%d' % i, 'rId%d' % (i % 2 + 1)) for i in range(2000)],
     {'rId1': 'worksheets/sheet1.xml', 'rId2': 'worksheets/Sheet1.xml'}, {'worksheets/sheet1.xml': corner})
book('entries-own-parts.xlsx', [('S%d' % i, 'rId%d' % i) for i in range(2000)],
     {'rId%d' % i: 'worksheets/s%d.xml' % i for i in range(2000)},
     {'worksheets/s%d.xml' % i: corner for i in range(2000)})
far = ''.join('<row r="%d"><c r="XFD%d" t="inlineStr"><is><t>x</t></is></c></row>' % (i, i) for i in range(1, 1001))
book('wide.xlsx', [('Wide', 'rId1')], one, {'worksheets/sheet1.xml': sheet(far)})
# Four worksheets of 300 cells each: 1,208 items together, 302 on each worksheet.
row = '<row r="7">' + ''.join('<c r="%s7"><v>%d</v></c>' % (openpyxl.utils.get_column_letter(c), c) for c in range(1, 301)) + '</row>'
book('four-sheets.xlsx', [('S%d' % i, 'rId%d' % i) for i in range(4)],
     {'rId%d' % i: 'worksheets/s%d.xml' % i for i in range(4)}, {'worksheets/s%d.xml' % i: sheet(row) for i in range(4)})
book('strings.xlsx', [('S', 'rId1')], one, {'worksheets/sheet1.xml': sheet('<row r="1"><c r="A1" t="s"><v>1499</v></c></row>')},
     strings=['s%d' % i for i in range(1500)])
for name, entry in [('dotdot', '../evil.txt'), ('dotdot-inside', 'xl/../../evil.txt'), ('root', '/etc/evil.txt'),
                    ('drive', 'C:/evil.txt'), ('backslash', '..\\evil.txt'), ('drive-backslash', 'c:\\evil.txt'),
                    ('backslash-inside', 'xl\\..\\..\\evil.txt')]:
    book('name-' + name + '.xlsx', [('S', 'rId1')], one, {'worksheets/sheet1.xml': corner}, extra=[(entry, b'evil')])
wb = openpyxl.Workbook(); wb.active.title = 'Openpyxl'; wb.active['XFD1048576'] = 'corner'; wb.active['B2'] = 7
wb.save(p('tall-openpyxl.xlsx'))
print(json.dumps(sorted(os.listdir(d))))
)");

// What reading a file gave, as one line a test can compare: the workbook's sheets and cells, or
// the reason it was refused; then the messages of the Excel object opening the same file.
QString FReadWorkbook(const QString& pFile, qint64 pMaxItems)
{
    QString outcome;
    try {
        kOfficeZipBounds bounds;
        bounds.MaxWorkbookItems = pMaxItems;
        kXlsxWorkbook workbook;
        kXlsxReader::cLoad(pFile, workbook, bounds);
        qint64 cells = 0;
        for (const kXlsxSheet& sheet : workbook.Sheets)
            cells += sheet.cCellCount();
        outcome = QStringLiteral("read %1 sheets %2 cells").arg(workbook.Sheets.size()).arg(cells);
        const kXlsxSheet& first = workbook.Sheets.front();
        for (const auto& [row, rowCells] : first.cRows())
            for (const auto& [column, cell] : rowCells)
                if (first.cRows().size() < 4)
                    outcome += QStringLiteral(" %1/%2=%3").arg(column).arg(row).arg(
                        cell.Type == kXlsxCell::Kind::Text ? cell.Text : QString::number(cell.Number));
    } catch (const kOfficeError& error) {
        outcome = QStringLiteral("refused ") + error.cMessage();
    }
    if (pMaxItems == kOfficeZipBounds().MaxWorkbookItems) {
        officetest::MessageRecorder messages;
        kClassMSExcel excel;
        excel.cExcel_Start(false);
        const bool opened = excel.cWorkbook_Open(pFile);
        outcome += QStringLiteral(" | opened %1 %2").arg(opened).arg(messages.Texts.join(u'|'));
    }
    return outcome;
}

}  // namespace

TEST(HostileWorkbook, EachWorkbookIsReadExactlyOrRefusedWithinBoundedMemory)
{
    const QString folder = vimotest::newTempDir();
    QString problem;
    ASSERT_FALSE(officetest::python(FMakeWorkbooks, {folder}, &problem).isNull()) << problem.toStdString();
    const qint64 standard = kOfficeZipBounds().MaxWorkbookItems;
    const struct
    {
        const char* file;
        qint64 maxItems;
        const char* outcome;   // how the layer's read begins
        bool opens;            // the Excel object opens it
    } cases[] = {
        // One cell in the last row costs one row and one cell, not a table of a million rows.
        {"tall.xlsx", standard, "read 1 sheets 2 cells 1/1=top 1/1048576=deep", true},
        {"tall-openpyxl.xlsx", standard, "read 1 sheets 2 cells 2/2=7 16384/1048576=corner", true},
        {"wide.xlsx", standard, "read 1 sheets 1000 cells", true},
        {"entries-own-parts.xlsx", standard, "read 2000 sheets 2000 cells 16384/1048576=corner", true},
        // A worksheet part named by two entries (or by 2,000) is a damaged file.
        {"twice.xlsx", standard, "refused Worksheet part named twice: xl/worksheets/sheet1.xml", false},
        {"twice-same-id.xlsx", standard, "refused Worksheet part named twice: xl/worksheets/sheet1.xml", false},
        {"entries-one-part.xlsx", standard, "refused Worksheet part named twice: xl/worksheets/Sheet1.xml", false},
        // One bound for the whole workbook: 1,208 items in four worksheets of 302.
        {"four-sheets.xlsx", 1207, "refused Workbook too large", false},
        {"four-sheets.xlsx", 1208, "read 4 sheets 1200 cells", true},
        {"strings.xlsx", 1000, "refused Workbook too large", false},
        {"strings.xlsx", 1503, "read 1 sheets 1 cells 1/1=s1499", true},
        // Entry names that lead out of the package, a backslash read as a folder separator.
        {"name-dotdot.xlsx", standard, "refused Unsafe entry name in", false},
        {"name-dotdot-inside.xlsx", standard, "refused Unsafe entry name in", false},
        {"name-root.xlsx", standard, "refused Unsafe entry name in", false},
        {"name-drive.xlsx", standard, "refused Unsafe entry name in", false},
        {"name-backslash.xlsx", standard, "refused Unsafe entry name in", false},
        {"name-drive-backslash.xlsx", standard, "refused Unsafe entry name in", false},
        {"name-backslash-inside.xlsx", standard, "refused Unsafe entry name in", false},
    };
    const QStringList before = officetest::filesIn(folder);
    for (const auto& c : cases) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.file));
        const vimotest::ChildRun run = vimotest::runInChild([&] { return FReadWorkbook(file, c.maxItems); });
        ASSERT_TRUE(run.Finished) << c.file << " ended badly: status " << run.Status << (run.Killed ? " (killed)" : "");
        std::cout << "[ memory ] " << c.file << " bound " << c.maxItems << ": peak " << run.PeakKb / 1024 << " MB, grew "
                  << run.GrowthKb() / 1024 << " MB, " << run.Seconds << " s\n";
        const QString layer = run.Text.section(QStringLiteral(" | "), 0, 0);
        EXPECT_TRUE(layer.startsWith(QString::fromLatin1(c.outcome))) << c.file << ": " << run.Text.toStdString();
        if (c.maxItems == standard) {
            const QString opened = run.Text.section(QStringLiteral(" | "), 1);
            EXPECT_EQ(opened, c.opens ? QStringLiteral("opened 1 ") : QStringLiteral("opened 0 File not found: ") + file)
                << c.file;
        }
        // The sanitizer build: the test process's pages count in the child's resident memory;
        // what the read adds stays far below the table of a million rows (25 MB per worksheet).
        EXPECT_LT(run.GrowthKb(), 160 * 1024) << c.file;
    }
    EXPECT_EQ(officetest::filesIn(folder), before) << "nothing written beside the files";
}
