// Crafted drawings of a few kilobytes that describe hundreds of thousands of shapes or millions
// of cells, entry names that lead out of the package, and a page larger than the import's
// tables. Each is opened and read in a child process, as the import dialog does, which must end
// with the drawing refused by cDrawing_Open's message or read exactly, within a bounded memory.
#include "support/ChildRun.h"
#include "support/OfficeTools.h"
#include "VisioWorld.h"

#include "office/kClassMSVisio.h"
#include "platform/office/kOfficeZipReader.h"
#include "platform/office/kVsdxDocument.h"
#include "platform/office/kVsdxReader.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>

#include <iostream>

namespace {

// Writes the drawings into the folder in argv[2] with the fixture writer found in argv[1].
const QString FMakeDrawings = QStringLiteral(R"(
import json, os, sys, zipfile
sys.path.insert(0, sys.argv[1])
import make_fixtures as f
d = sys.argv[2]
def p(name): return os.path.join(d, name)
limit_shapes, limit_cells = int(sys.argv[3]), int(sys.argv[4])
cover = [(0, 'Cover', f.page_xml(f.COVER))]
# Shapes beyond the bound: on a page, as sub-shapes of one group, in a master.
f.write_vsdx(p('shapes-page.vsdx'), [(0, 'Bomb', f.page_xml(['<Shape ID="%d"/>' % i for i in range(1, limit_shapes + 2)]))], f.MASTERS)
group = '<Shape ID="1" Type="Group"><Shapes>' + '<Shape/>' * limit_shapes + '</Shapes></Shape>'
f.write_vsdx(p('shapes-group.vsdx'), [(0, 'Bomb', f.page_xml([group]))], f.MASTERS)
master = ('<?xml version="1.0" encoding="UTF-8"?><MasterContents xmlns="%s"><Shapes>%s</Shapes></MasterContents>'
          % (f.NS, '<Shape/>' * (limit_shapes + 1)))
f.write_vsdx(p('shapes-master.vsdx'), cover, {2: f.MASTERS[2]}, master_parts={2: master})
# Cells beyond the bound in one shape: cells, rows of a section, or both.
half = limit_cells // 2
f.write_vsdx(p('cells.vsdx'), [(0, 'Bomb', f.page_xml(['<Shape ID="1">' + '<Cell/>' * (limit_cells + 1) + '</Shape>']))], f.MASTERS)
f.write_vsdx(p('rows.vsdx'), [(0, 'Bomb', f.page_xml(['<Shape ID="1"><Section N="Geometry">' + '<Row/>' * half
                                                        + '</Section>' + '<Cell/>' * (half + 2) + '</Shape>']))], f.MASTERS)
# A page over the import's tables: 6,100 shapes and 5,100 connectors, one after the other.
items = []
for i in range(6100):
    x, y = 0.5 + (i % 100) * 0.2, 0.5 + (i // 100) * 0.2
    items.append('<Shape ID="%d" Type="Shape">%s<Text>s%d</Text></Shape>' % (i + 1, f.xform(x, y, 0.1, 0.1), i + 1))
    if i < 5100:
        items.append('<Shape ID="%d" Type="Shape">%s%s%s%s</Shape>' % (10001 + i, f.cell('BeginX', x + 0.05), f.cell('BeginY', y),
                                                                       f.cell('EndX', x + 0.15), f.cell('EndY', y)))
f.write_vsdx(p('large-page.vsdx'), [(0, 'Large', f.page_xml(items))], f.MASTERS)
f.write_vsdx(p('valid.vsdx'), [(0, 'Process', f.page_xml(f.PROCESS, f.PROCESS_CONNECTS))], f.MASTERS)
with open(p('valid.vsdx'), 'rb') as whole:
    valid = zipfile.ZipFile(whole)
    parts = {n: valid.read(n) for n in valid.namelist()}
for name, entry in [('dotdot', '../evil.xml'), ('dotdot-inside', 'visio/../../evil.xml'), ('root', '/tmp/evil.xml'),
                    ('drive', 'D:/evil.xml'), ('backslash', 'visio\\..\\..\\evil.xml'), ('drive-backslash', 'C:\\evil.xml')]:
    with zipfile.ZipFile(p('name-' + name + '.vsdx'), 'w', zipfile.ZIP_DEFLATED) as z:
        for n, b in parts.items(): z.writestr(n, b)
        z.writestr(zipfile.ZipInfo(entry), b'<evil/>')
print(json.dumps(sorted(os.listdir(d))))
)");

const QString FOpenMessage = QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Visio no puede \r\n \r\n abrir el archivo de dibujo \r\n \r\n ");
const QString FCutMessage = QStringLiteral(" IMPORTAR MODELO DE MS-VISIO \r\n \r\n La página tiene más de 6000 figuras o más de 5000 "
                                           "conectores \r\n \r\n se leyeron las primeras 6000 figuras y los primeros 5000 conectores ");

// The import's read step over the file; one line with what it gave and the messages shown.
QString FReadDrawing(const QString& pFile)
{
    officetest::MessageRecorder messages;
    kClassMSVisio visio;
    QString outcome;
    if (!visio.cVisio_Attach() || !visio.cDrawing_Open(pFile))
        outcome = QStringLiteral("refused");
    else if (!visio.cDrawing_Active() || !visio.cPage_Active())
        outcome = QStringLiteral("no page");
    else {
        const bool read = visio.cPage_ReadShapes(false);
        outcome = QStringLiteral("read %1 %2 shapes %3 connectors").arg(read).arg(visio.ShapeCount).arg(visio.CxnCount);
        // A full table holds the first rows of the page, in page order, with their connector ends.
        bool inOrder = visio.ShapeCount == kClassMSVisio::ShapeCapacity;
        for (int i = 0; i < visio.ShapeCount; ++i)
            inOrder = inOrder && visio.ShapeID[i] == QString::number(i + 1) && visio.ShapeText[i] == QStringLiteral("s%1").arg(i + 1);
        for (int c = 0; c < visio.CxnCount; ++c)
            inOrder = inOrder && visio.CxnID[c] == QString::number(10001 + c) && visio.CxnFromID[c] == QString::number(c + 1);
        if (inOrder)
            outcome += QStringLiteral(" in order");
    }
    return outcome + QStringLiteral(" | ") + messages.Texts.join(u'|');
}

}  // namespace

TEST(HostileDrawing, EachDrawingIsRefusedOrReadExactlyWithinBoundedMemory)
{
    const kOfficeZipBounds bounds;
    const QString folder = vimotest::newTempDir();
    QString problem;
    ASSERT_FALSE(officetest::python(FMakeDrawings,
                                    {vimotest::sourceFolder(__FILE__), folder, QString::number(bounds.MaxDrawingShapes),
                                     QString::number(bounds.MaxDrawingCells)},
                                    &problem)
                     .isNull())
        << problem.toStdString();
    const struct { const char* file; const char* outcome; bool cut; } cases[] = {
        {"shapes-page.vsdx", "refused", false},
        {"shapes-group.vsdx", "refused", false},
        {"shapes-master.vsdx", "refused", false},
        {"cells.vsdx", "refused", false},
        {"rows.vsdx", "refused", false},
        {"name-dotdot.vsdx", "refused", false},
        {"name-dotdot-inside.vsdx", "refused", false},
        {"name-root.vsdx", "refused", false},
        {"name-drive.vsdx", "refused", false},
        {"name-backslash.vsdx", "refused", false},
        {"name-drive-backslash.vsdx", "refused", false},
        // The tables are filled to their capacities with the page's first rows, and the user told.
        {"large-page.vsdx", "read 1 6000 shapes 5000 connectors in order", true},
        {"valid.vsdx", "read 1 6 shapes 2 connectors", false},
    };
    for (const auto& c : cases) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.file));
        const vimotest::ChildRun run = vimotest::runInChild([&] { return FReadDrawing(file); });
        ASSERT_TRUE(run.Finished) << c.file << " ended badly: status " << run.Status << (run.Killed ? " (killed)" : "");
        std::cout << "[ memory ] " << c.file << ": peak " << run.PeakKb / 1024 << " MB, grew " << run.GrowthKb() / 1024
                  << " MB, " << run.Seconds << " s\n";
        const QString outcome = run.Text.section(QStringLiteral(" | "), 0, 0);
        const QString shown = run.Text.section(QStringLiteral(" | "), 1);
        EXPECT_EQ(outcome, QString::fromLatin1(c.outcome)) << c.file;
        if (outcome == u"refused")
            EXPECT_EQ(shown, FOpenMessage + file) << c.file;
        else
            EXPECT_EQ(shown, c.cut ? FCutMessage : QString()) << c.file;
        // What the read adds in the sanitizer build: the crafted parts inflated and counted, never
        // a model of a million cells.
        EXPECT_LT(run.GrowthKb(), 400 * 1024) << c.file;
    }
}

TEST(HostileDrawing, TheBoundsCountTheWholeDrawing)
{
    // Two pages under the shape bound each, over it together; the same for cells.
    const QString folder = vimotest::newTempDir();
    QString problem;
    ASSERT_FALSE(officetest::python(QStringLiteral(R"(
import json, os, sys
sys.path.insert(0, sys.argv[1])
import make_fixtures as f
d = sys.argv[2]
shape = lambda i: '<Shape ID="%d" Type="Shape"><Cell N="PinX" V="1"/><Cell N="PinY" V="1"/></Shape>' % i
pages = [(0, 'One', f.page_xml([shape(i) for i in range(1, 61)])), (1, 'Two', f.page_xml([shape(i) for i in range(1, 61)]))]
f.write_vsdx(os.path.join(d, 'two.vsdx'), pages, {})
print(json.dumps([]))
)"),
                                    {vimotest::sourceFolder(__FILE__), folder}, &problem)
                     .isNull())
        << problem.toStdString();
    const QString file = QDir(folder).filePath(QStringLiteral("two.vsdx"));
    // 2 pages and 120 shapes; 4 page sheet cells and 240 shape cells.
    const struct { qint64 shapes; qint64 cells; bool read; } cases[] = {
        {122, 244, true}, {121, 244, false}, {122, 243, false}, {100, 10000, false}, {10000, 200, false},
    };
    for (const auto& c : cases) {
        kOfficeZipBounds bounds;
        bounds.MaxDrawingShapes = c.shapes;
        bounds.MaxDrawingCells = c.cells;
        bool read = false;
        try {
            read = kVsdxReader::cLoad(file, bounds) != nullptr;
        } catch (...) {
        }
        EXPECT_EQ(read, c.read) << c.shapes << " shapes, " << c.cells << " cells";
    }
}
