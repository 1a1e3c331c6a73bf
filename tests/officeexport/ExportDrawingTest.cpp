// The Visio drawing written without a window and read back by Python (zipfile and xml.etree),
// libvisio (vsd2xhtml) and xmllint: pages per model after a blank first page, shapes with their
// ids, places, fills and texts, glued connectors with arrows, a master drawing, a stop in the
// third model, a failed save and a page that cannot be added.
#include "ExportWorld.h"

#include "office/kClassMSVisio.h"
#include "office/kfgVisioTexts.h"
#include "officeexport/kClassExportDrawing.h"
#include "platform/office/kVsdxDocument.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

using vimotest::DbBackend;

namespace {

// As with the document run, the exporter keeps to addresses inside the world, so the world must
// outlive it. The constructor prepares a project export of a new drawing, and tests change the
// options before they call FExportDrawing.
struct DrawingRun
{
    explicit DrawingRun(exporttest::ExportWorld& pWorld)
        : Drawing(&pWorld.Services.qryExclusive, &pWorld.Services.qryAux2, &pWorld.Services.Methodology)
    {
        Drawing.MainHooks = pWorld.mainHooks();
        Drawing.RunHooks = pWorld.runHooks();
        Drawing.Options.Source = {pWorld.projectId, pWorld.north, pWorld.ids["Alta"], eExportProject};
        Drawing.Options.TargetFile = pWorld.target(QStringLiteral("drawing.vsdx"));
        Drawing.Options.DialogGeometry = QRect(10, 10, 965, 453);
    }
    kClassExportDrawing Drawing;
};

// A problem is recorded with EXPECT because the ASSERT macros return without a value and so cannot
// be used in a function that returns one. The caller continues with whatever was read, and its own
// checks then fail too.
QJsonObject drawingDump(const QString& pFile)
{
    QString problem;
    const QJsonObject dump = exporttest::dumpDrawing(pFile, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return dump;
}

// The names keep the order of the page list, so one comparison covers which pages exist, how they
// are named and how they are sorted.
QStringList drawingPageNames(const QJsonObject& pDump)
{
    QStringList names;
    for (const QJsonValue page : pDump[QStringLiteral("pages")].toArray())
        names << page.toObject()[QStringLiteral("name")].toString();
    return names;
}

// An unknown name gives an empty object, on which the shape count is 0, just as on a blank page.
// Tests that expect 0 therefore check the page names first.
QJsonObject drawingPage(const QJsonObject& pDump, const QString& pName)
{
    for (const QJsonValue page : pDump[QStringLiteral("pages")].toArray())
        if (page.toObject()[QStringLiteral("name")].toString() == pName)
            return page.toObject();
    return {};
}

// The exporter puts the id of the occurrence into the shape's data1 cell, which ties a shape to
// its database row even when several shapes share the same text. No match gives an empty object.
QJsonObject drawingShape(const QJsonObject& pPage, const QString& pData1)
{
    for (const QJsonValue shape : pPage[QStringLiteral("shapes")].toArray())
        if (shape.toObject()[QStringLiteral("data1")].toString() == pData1)
            return shape.toObject();
    return {};
}

QString drawingCell(const QJsonObject& pShape, const char* pCell, int pPart = 0)
{
    return pShape[QStringLiteral("cells")].toObject()[QLatin1String(pCell)].toArray().at(pPart).toString();
}

// The shapes of a page that carry an occurrence id, and its connectors.
int drawingShapes(const QJsonObject& pPage)
{
    int count = 0;
    for (const QJsonValue shape : pPage[QStringLiteral("shapes")].toArray())
        count += !shape.toObject()[QStringLiteral("data1")].toString().isEmpty();
    return count;
}

QList<QJsonObject> drawingConnectors(const QJsonObject& pPage)
{
    // Connectors carry no occurrence id, so they are recognised by the name of their master and
    // are not included in the count of drawingShapes.
    QList<QJsonObject> connectors;
    for (const QJsonValue shape : pPage[QStringLiteral("shapes")].toArray())
        if (shape.toObject()[QStringLiteral("master")].toString() == QLatin1String("Dynamic connector"))
            connectors << shape.toObject();
    return connectors;
}

// The parameter is the database of the test's world. Tests that need one backend only use the
// suite ExportDrawingRun, since a GoogleTest suite has a single fixture class.
class ExportDrawing : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// A project export is checked in detail on the page of Alta: a task's place and fill, the start
// event, and the connectors with their glue. Two further tools, xmllint and libvisio, then read
// the same file.
TEST_P(ExportDrawing, APagePerModelWithShapesAndGluedConnectors)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DrawingRun run(world);
    ASSERT_TRUE(run.Drawing.FExportDrawing()) << world.messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(u'|').toStdString();
    const QString file = run.Drawing.Options.TargetFile;
    EXPECT_EQ(officetest::xmllintParts(file), QString());
    const QJsonObject dump = drawingDump(file);
    // A blank first page, then the models by level and name.
    EXPECT_EQ(drawingPageNames(dump), QStringList({"Page-1", " 1: Alta", " 1: Cobro", " 1: Columna", " 1: SIPOC norte",
                                                   " 1: Torre", " 2: Alta detalle", " 2: FAD alta"}));
    // The page's presence is already proven by the name list, so 0 here really means a blank page
    // and not an absent one.
    EXPECT_EQ(drawingShapes(drawingPage(dump, QStringLiteral("Page-1"))), 0);
    EXPECT_EQ(dump[QStringLiteral("header")].toString(), QStringLiteral("VIMO Derariz"));
    const QJsonObject alta = drawingPage(dump, QStringLiteral(" 1: Alta"));
    // Nine shapes are Alta's nine occurrences; its connectors are counted separately below.
    EXPECT_EQ(drawingShapes(alta), 9);
    EXPECT_EQ(drawingShapes(drawingPage(dump, QStringLiteral(" 1: Torre"))), 24);

    // The task at (235, 135), 160 x 80 at 65 % and 60 %: left 129, top 60, right 232, bottom 108
    // pixels, the page 794 pixels high at 96 per inch.
    const QJsonObject task = drawingShape(alta, world.ids["Registrar 1"]);
    // An unknown id would give an empty object, whose cells read as 0 and would lead to a row of
    // misleading failures below.
    ASSERT_FALSE(task.isEmpty());
    EXPECT_EQ(task[QStringLiteral("master")].toString(), QStringLiteral("Task"));
    // The width is taken from the rounded edges, 232 - 129 = 103 pixels, and not from 160 x 0.65 =
    // 104. At 96 pixels per inch that is about 1.073 inches.
    EXPECT_NEAR(drawingCell(task, "Width").toDouble(), 103 / 96.0, 1e-6);
    EXPECT_NEAR(drawingCell(task, "Height").toDouble(), 48 / 96.0, 1e-6);
    // The pin is the centre of the shape: 129 + 51.5 = 180.5 pixels, about 1.880 inches from the
    // left edge.
    EXPECT_NEAR(drawingCell(task, "PinX").toDouble(), (129 + 51.5) / 96.0, 1e-6);
    // Visio measures upwards from the bottom of the page while the model counts downwards. The
    // lower edge at 108 becomes 794 - 108 = 686, half the height of 48 is added, and 710 pixels
    // are about 7.396 inches.
    EXPECT_NEAR(drawingCell(task, "PinY").toDouble(), (794 - 108 + 24) / 96.0, 1e-6);
    // Part 1 is compared because the colour is written as an RGB formula.
    EXPECT_EQ(drawingCell(task, "FillForegnd", 1), QStringLiteral("RGB(192,255,192)"));
    EXPECT_EQ(task[QStringLiteral("text")].toString(), QStringLiteral("Registrar pedido"));
    const QJsonObject start = drawingShape(alta, world.ids["Inicio"]);
    EXPECT_EQ(start[QStringLiteral("master")].toString(), QStringLiteral("Start Event"));
    EXPECT_EQ(start[QStringLiteral("text")].toString(), QStringLiteral("Inicio"));
    EXPECT_EQ(drawingCell(start, "FillForegnd", 1), QStringLiteral("RGB(128,255,128)"));

    // Three relationships glued at their docks; arrows by type; the generic name not written.
    const QList<QJsonObject> connectors = drawingConnectors(alta);
    ASSERT_EQ(connectors.size(), 3);
    const QJsonArray connects = alta[QStringLiteral("connects")].toArray();
    // A connector is glued at both ends and each end has its own entry, so three connectors give
    // six.
    EXPECT_EQ(connects.size(), 6);
    QStringList texts;
    int arrows = 0;
    for (const QJsonObject& connector : connectors) {
        texts << connector[QStringLiteral("text")].toString();
        // The comparison counts as 1 or 0. Two of the three relationships have a type that ends in
        // an arrow.
        arrows += drawingCell(connector, "EndArrow") == QLatin1String("4");
        // One pixel at 96 per inch is the expected line width, about 0.0104 inches.
        EXPECT_NEAR(drawingCell(connector, "LineWeight").toDouble(), 1 / 96.0, 1e-9);
        // The formula refers to a point of another sheet, so the connector follows when the shape
        // is moved in Visio. A bare coordinate would look the same in the file's picture but would
        // not be glued.
        EXPECT_TRUE(drawingCell(connector, "BeginX", 1).startsWith(QStringLiteral("PAR(PNT(Sheet.")));
    }
    // Sorting makes the comparison independent of the order in which the connectors were written;
    // the two empty texts come to the front.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"", "", "pasa <&> \"revisión\""}));
    EXPECT_EQ(arrows, 2);
    // The begin of the first relationship at dock 13 of the start event: its right side's middle.
    QJsonObject fromStart;
    // Connects hold sheet ids as text while shapes hold them as numbers, so the text is converted
    // before the comparison.
    for (const QJsonValue c : connects)
        if (c.toObject()[QStringLiteral("ToSheet")].toString().toInt() == start[QStringLiteral("id")].toInt())
            fromStart = c.toObject();
    ASSERT_FALSE(fromStart.isEmpty());
    // The start event must be at the beginning of its connector. EndX here would mean that the
    // relationship was drawn backwards.
    EXPECT_EQ(fromStart[QStringLiteral("FromCell")].toString(), QStringLiteral("BeginX"));
    // FromSheet names the connector of this entry. Its begin point must equal the start event's
    // pin moved right by half the width, at the same height, which is the middle of the right
    // side.
    for (const QJsonObject& connector : connectors)
        if (connector[QStringLiteral("id")].toInt() == fromStart[QStringLiteral("FromSheet")].toString().toInt()) {
            const double right = drawingCell(start, "PinX").toDouble() + drawingCell(start, "Width").toDouble() / 2;
            EXPECT_NEAR(drawingCell(connector, "BeginX").toDouble(), right, 1e-6);
            EXPECT_NEAR(drawingCell(connector, "BeginY").toDouble(), drawingCell(start, "PinY").toDouble(), 1e-6);
        }

    // libvisio reads the file independently of the XML checks above. The texts come from several
    // pages: "Paso 24" belongs to the tall model Torre and "Cobrar" to Cobro.
    const auto xhtml = officetest::run(QStringLiteral("vsd2xhtml"), {file});
    EXPECT_EQ(xhtml.exitCode, 0) << xhtml.errors.toStdString();
    for (const char* text : {"Registrar pedido", "Pedido recibido", "Paso 24", "Cobrar"})
        EXPECT_TRUE(xhtml.output.contains(QString::fromUtf8(text))) << text;
}

// Connectors of a model are drawn once its shapes are complete. A stop in the middle of a model
// therefore keeps the shapes drawn so far but leaves that model without connectors, and finished
// models keep theirs.
TEST_P(ExportDrawing, AStopInTheThirdModelSavesItWithoutItsConnectors)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DrawingRun run(world);
    // Alta's nine rows and Cobro's one, then the second row of Columna: the stop takes effect
    // before the third.
    const int rows = world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc"));
    // The counter runs over all occurrences of the project and does not restart per model: 9 for
    // Alta, 1 for Cobro and 2 for Columna make 12. The total is counted in the database, so added
    // rows in the world do not break the text.
    run.Drawing.RunHooks = world.runHooks(QStringLiteral(" Exportando objeto # 12 / %1").arg(rows));
    ASSERT_TRUE(run.Drawing.FExportDrawing());
    const QJsonObject dump = drawingDump(run.Drawing.Options.TargetFile);
    EXPECT_EQ(drawingPageNames(dump), QStringList({"Page-1", " 1: Alta", " 1: Cobro", " 1: Columna"}));
    // Alta was finished before the stop, so it still has its three connectors.
    EXPECT_EQ(drawingConnectors(drawingPage(dump, QStringLiteral(" 1: Alta"))).size(), 3);
    const QJsonObject columna = drawingPage(dump, QStringLiteral(" 1: Columna"));
    EXPECT_EQ(drawingShapes(columna), 2);
    EXPECT_TRUE(drawingConnectors(columna).isEmpty());
    // The drawing was saved, as the dump above proves, but the stopped run does not report the
    // usual progress text for saving.
    EXPECT_FALSE(world.Progress.contains(QStringLiteral(" Grabando dibujo y cerrando Visio ")));
}

// Both TEST_P above run once for SQLite and once for MariaDB, with the backend in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ExportDrawing, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// A usable master is extended: its pages stay in front and the new model's page follows. An
// unusable one leads to a warning and a new drawing, and the run still succeeds.
TEST(ExportDrawingRun, AMasterDrawingKeepsItsPagesInFront)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DrawingRun first(world);
    first.Drawing.Options.Source.Scope = eExportModelSingle;
    ASSERT_TRUE(first.Drawing.FExportDrawing());
    DrawingRun run(world);
    run.Drawing.Options.Source = {world.projectId, world.south, world.ids["Cobro"], eExportModelSingle};
    // Both options belong together: the file is used once MasterDefault is switched off.
    run.Drawing.Options.MasterDefault = false;
    run.Drawing.Options.MasterFile = first.Drawing.Options.TargetFile;
    ASSERT_TRUE(run.Drawing.FExportDrawing());
    EXPECT_FALSE(run.Drawing.MasterFallback);
    // Page-1 and Alta come from the first run. The second run adds the page of Cobro and no
    // further blank page.
    EXPECT_EQ(drawingPageNames(drawingDump(run.Drawing.Options.TargetFile)), QStringList({"Page-1", " 1: Alta", " 1: Cobro"}));

    // A missing master, a damaged one and one of the old format: the warning, then a new drawing.
    const QString old = world.target(QStringLiteral("old.vsd"));
    officetest::writeFile(old, QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 old"));
    const QString damaged = world.target(QStringLiteral("damaged.vsdx"));
    officetest::writeFile(damaged, QByteArrayLiteral("PK\x03\x04 not a package"));
    for (const QString& master : {world.target(QStringLiteral("gone.vsdx")), damaged, old}) {
        // The message list is compared as a whole, so the warning of the previous master has to be
        // removed first.
        world.messages.texts.clear();
        DrawingRun fallback(world);
        fallback.Drawing.Options.Source = run.Drawing.Options.Source;
        fallback.Drawing.Options.MasterDefault = false;
        fallback.Drawing.Options.MasterFile = master;
        ASSERT_TRUE(fallback.Drawing.FExportDrawing()) << master.toStdString();
        EXPECT_TRUE(fallback.Drawing.MasterFallback);
        EXPECT_EQ(world.messages.texts,
                  QStringList({kVisioText::VisioCannot + QStringLiteral("encontrar el master \r\n \r\n Sigue utilizando el estándar ")}));
        // Alta is not among the pages, which shows that nothing from a master was carried over.
        EXPECT_EQ(drawingPageNames(drawingDump(fallback.Drawing.Options.TargetFile)), QStringList({"Page-1", " 1: Cobro"}));
    }
}

// LibreOffice has to open the drawing and print it with its texts, which tests the file as a whole
// and not single cells.
TEST(ExportDrawingRun, TheDrawingAsLibreOfficePrintsIt)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DrawingRun run(world);
    run.Drawing.Options.Source.Scope = eExportModelList;
    ASSERT_TRUE(run.Drawing.FExportDrawing());
    QString problem;
    const QString pdf = exporttest::printed(run.Drawing.Options.TargetFile, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The list scope covers Alta and its two sub-levels, and the blank first page is printed too:
    // 1 + 3 = 4.
    EXPECT_EQ(officetest::pdfPages(pdf), 4);
    const QString text = officetest::pdfText(pdf);
    // The connector's text wraps on its short line: its first word stands alone.
    for (const char* expected : {"Registrar pedido", "pasa", "Pedido recibido", "Vendedor"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(exporttest::pagePictures(pdf, QStringLiteral("export_visio_page"), 2, 3), QString());
}

namespace {

// The faces that the shapes' Font cells name in a drawing, as a reader by place and a reader by
// ID find them, read by Python's zipfile and xml.etree.
QJsonObject drawingTextFaces(const QString& pFile)
{
    QString problem;
    // A Font cell holds a number that readers resolve in two ways: as the place in the FaceNames
    // list, counted from 0, or as the ID of an entry. The script resolves each number both ways,
    // and a number that leads nowhere gives an empty name, so the comparison with Arial fails
    // instead of skipping it.
    const QJsonObject faces = officetest::python(QStringLiteral(R"(
import json, sys, zipfile
import xml.etree.ElementTree as ET
NS = '{http://schemas.microsoft.com/office/visio/2012/main}'
z = zipfile.ZipFile(sys.argv[1])
faces = ET.fromstring(z.read('visio/document.xml')).findall(NS + 'FaceNames/' + NS + 'FaceName')
by_place = [f.get('NameU') for f in faces]
by_id = {f.get('ID'): f.get('NameU') for f in faces}
out = {'place': [], 'id': []}
for name in sorted(z.namelist()):
    if not (name.startswith('visio/pages/page') and name.endswith('.xml')):
        continue
    for section in ET.fromstring(z.read(name)).iter(NS + 'Section'):
        if section.get('N') != 'Character':
            continue
        for cell in section.iter(NS + 'Cell'):
            if cell.get('N') == 'Font':
                n = int(cell.get('V'))
                out['place'].append(by_place[n] if 0 <= n < len(by_place) else '')
                out['id'].append(by_id.get(cell.get('V'), ''))
print(json.dumps(out))
)"),
                                                     {pFile}, &problem)
                                  .object();
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return faces;
}

// Every entry of the list is the text.
void drawingExpectAll(const QJsonObject& pFaces, const char* pReader, const QString& pText, const QString& pCase)
{
    const QJsonArray names = pFaces[QLatin1String(pReader)].toArray();
    // The loop below accepts an empty list without a check, so finding no Font cells at all has to
    // fail here.
    EXPECT_FALSE(names.isEmpty()) << pCase.toStdString() << " " << pReader;
    for (const QJsonValue name : names)
        EXPECT_EQ(name.toString(), pText) << pCase.toStdString() << " " << pReader;
}

}  // namespace

// The face must be Arial whichever way a reader resolves the number, both in a new drawing and in
// one that continues a master with a differently numbered list.
TEST(ExportDrawingRun, ShapeTextsAreArialForEveryReader)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DrawingRun run(world);
    run.Drawing.Options.Source.Scope = eExportModelList;
    ASSERT_TRUE(run.Drawing.FExportDrawing());
    const QString file = run.Drawing.Options.TargetFile;
    // Both checks pass together only if the number in the Font cell is at once the place and the
    // ID of the Arial entry.
    drawingExpectAll(drawingTextFaces(file), "place", QStringLiteral("Arial"), QStringLiteral("new drawing"));
    drawingExpectAll(drawingTextFaces(file), "id", QStringLiteral("Arial"), QStringLiteral("new drawing"));

    // libvisio draws every text in the face it names.
    const auto xhtml = officetest::run(QStringLiteral("vsd2xhtml"), {file});
    ASSERT_EQ(xhtml.exitCode, 0) << xhtml.errors.toStdString();
    QStringList texts;
    QRegularExpressionMatchIterator span =
        QRegularExpression(QStringLiteral("<svg:tspan font-family=\"([^\"]*)\"[^>]*>\\s*([^<]*)<")).globalMatch(xhtml.output);
    // For each text span the pattern captures the font family and the first piece of text up to
    // the next tag; the text serves to name the span in a failure.
    while (span.hasNext()) {
        const QRegularExpressionMatch match = span.next();
        texts << match.captured(2).trimmed();
        EXPECT_EQ(match.captured(1), QStringLiteral("Arial")) << match.captured(2).toStdString();
    }
    // A known text must have been found, otherwise a changed output format would leave the loop
    // without matches and the test would pass unchecked.
    EXPECT_TRUE(texts.contains(QStringLiteral("Registrar pedido"))) << texts.join(u'|').toStdString();

    // LibreOffice prints them in the face fontconfig gives for Arial, and in no other.
    QString problem;
    const QString pdf = exporttest::printed(file, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Arial need not be installed, so the test asks fontconfig for the family it gives instead.
    // The spaces are removed because font names in a PDF have none: "Liberation Sans" becomes
    // "LiberationSans".
    const QString arial =
        officetest::run(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family}"), QStringLiteral("Arial")})
            .output.remove(u' ');
    ASSERT_FALSE(arial.isEmpty());
    const QStringList lines = officetest::run(QStringLiteral("pdffonts"), {pdf}).output.split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints two heading lines first, so more than two lines are needed for at least one
    // font, and the loop starts after them.
    ASSERT_GT(lines.size(), 2);
    for (const QString& line : lines.mid(2)) {
        // "ABCDEF+LiberationSans-Bold CID TrueType ...": the family without subset and style.
        const QString font = line.section(u' ', 0, 0).section(u'+', -1).section(u'-', 0, 0);
        // From "ABCDEF+LiberationSans-Bold" the part after the plus and before the hyphen remains,
        // "LiberationSans", so bold and regular text compare as the same family.
        EXPECT_EQ(font, arial) << line.toStdString();
    }

    // A drawing made into a master drawing keeps Arial for both readers: one this program wrote,
    // one whose faces are numbered from 1 as earlier versions wrote them, one without numbers.
    const QString written = world.target(QStringLiteral("written.vsdx"));
    // The copy keeps this drawing under a name of its own while the runs below write theirs.
    // QFile::copy does not overwrite and returns false if the target exists.
    ASSERT_TRUE(QFile::copy(file, written));
    // In "faces from 1" the number 1 means Arial by place but Calibri by ID, and 2 means Arial by
    // ID but nothing by place. No number suits both readers, so the list cannot be taken over as
    // it is. Without IDs, as in the third case, the reader by ID finds nothing.
    const struct
    {
        const char* Name;
        const char* Faces;
    } masters[] = {
        {"written by this program", nullptr},
        {"faces from 1", "<FaceName ID=\"1\" NameU=\"Calibri\"/><FaceName ID=\"2\" NameU=\"Arial\"/>"},
        {"faces by place", "<FaceName NameU=\"Symbol\"/><FaceName NameU=\"Calibri\"/><FaceName NameU=\"Arial\"/>"},
    };
    for (const auto& master : masters) {
        QString file = written;
        if (master.Faces) {
            file = world.target(QStringLiteral("master.vsdx"));
            // The script copies the package and replaces just the FaceNames list in
            // visio/document.xml; the pages keep their font numbers. The printed "{}" is the JSON
            // answer that the helper expects.
            officetest::python(QStringLiteral(R"(
import re, sys, zipfile
source, target, faces = sys.argv[1:4]
with zipfile.ZipFile(source) as z, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
    for name in z.namelist():
        data = z.read(name)
        if name == 'visio/document.xml':
            data = re.sub(rb'<FaceNames>.*</FaceNames>', b'<FaceNames>' + faces.encode() + b'</FaceNames>', data)
        out.writestr(name, data)
print('{}')
)"),
                               {written, file, QString::fromLatin1(master.Faces)}, &problem);
            ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        }
        DrawingRun again(world);
        again.Drawing.Options.Source = {world.projectId, world.south, world.ids["Cobro"], eExportModelSingle};
        again.Drawing.Options.MasterDefault = false;
        again.Drawing.Options.MasterFile = file;
        ASSERT_TRUE(again.Drawing.FExportDrawing()) << master.Name;
        // After a fallback the checks below would examine a new drawing and say nothing about the
        // master's fonts.
        ASSERT_FALSE(again.Drawing.MasterFallback) << master.Name;
        // The faces are gathered from all pages of the result, so the shapes that came with the
        // master are checked along with the newly drawn ones.
        const QJsonObject faces = drawingTextFaces(again.Drawing.Options.TargetFile);
        drawingExpectAll(faces, "place", QStringLiteral("Arial"), QString::fromLatin1(master.Name));
        drawingExpectAll(faces, "id", QStringLiteral("Arial"), QString::fromLatin1(master.Name));
    }
}

TEST(ExportDrawingRun, SameNamedModelsAndAnEmptyScope)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // This second model has the same group, level and name as the existing Cobro, so both would
    // ask for the page name " 1: Cobro".
    const QString twin = world.addModel(world.south, QString(), 1, QStringLiteral("Cobro"), 20);
    world.addOccurrence(world.addObject(world.south, QStringLiteral("Cobrar otra vez"), 11), twin, 135, 135);
    DrawingRun run(world);
    run.Drawing.Options.Source = {world.projectId, world.south, QString(), eExportGroup};
    run.Drawing.Options.ScaleXIndex = 16;
    ASSERT_TRUE(run.Drawing.FExportDrawing());
    const QJsonObject dump = drawingDump(run.Drawing.Options.TargetFile);
    // The second page gets a number at the end of its name, starting with #1, so that the page
    // names stay distinct.
    EXPECT_EQ(drawingPageNames(dump), QStringList({"Page-1", " 1: Cobro", " 1: Cobro #1"}));
    // At 120 % a 160-pixel width is 192 pixels.
    for (const QJsonValue page : dump[QStringLiteral("pages")].toArray())
        for (const QJsonValue shape : page.toObject()[QStringLiteral("shapes")].toArray())
            if (!shape.toObject()[QStringLiteral("data1")].toString().isEmpty()) {
                // Shapes without an occurrence id are passed over, as the scale is checked on
                // drawn objects. The expected 192 pixels are exactly 2 inches.
                EXPECT_NEAR(drawingCell(shape.toObject(), "Width").toDouble(), 192 / 96.0, 1e-6);
            }

    DrawingRun empty(world);
    // The new model has no occurrences. It gets no page, and the export still succeeds with a
    // drawing that holds just the blank one.
    empty.Drawing.Options.Source = {world.projectId, world.south,
                                    world.addModel(world.south, QString(), 1, QStringLiteral("Vacío"), 20), eExportModelSingle};
    ASSERT_TRUE(empty.Drawing.FExportDrawing());
    EXPECT_EQ(drawingPageNames(drawingDump(empty.Drawing.Options.TargetFile)), QStringList({"Page-1"}));
}

TEST(ExportDrawingRun, AFailedSaveIsAFailedRun)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DrawingRun run(world);
    run.Drawing.Options.Source.Scope = eExportModelSingle;
    // The folder "gone" does not exist, so the drawing cannot be written.
    run.Drawing.Options.TargetFile = vimotest::newTempDir() + QStringLiteral("/gone/drawing.vsdx");
    EXPECT_FALSE(run.Drawing.FExportDrawing());
    // The failed save is reported through the plain list with the full path, and not as one of the
    // message texts that the master warning uses.
    EXPECT_EQ(world.plain, QStringList({kVisioText::SaveDrawing + run.Drawing.Options.TargetFile}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(run.Drawing.Options.TargetFile).path()));
    // The final success text must not appear for a run that returned false.
    EXPECT_FALSE(world.Progress.contains(QStringLiteral(" Exportación para Visio concluida ")));
}

TEST(ExportDrawingRun, AModelWhosePageCannotBeAddedGetsNoShapes)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // A master drawing that already holds " 1: Cobro" and all its numbered variants: a drawing
    // of one such page, its page list completed by Python with pages without content.
    const QString single = world.target(QStringLiteral("single.vsdx"));
    {
        kClassMSVisio visio;
        // The && chain stops at the first step that fails, so no later step works on a drawing
        // that was not opened. The surrounding block ends the object's life before Python reads
        // the file.
        ASSERT_TRUE(visio.cVisio_Start(false) && visio.cDrawing_New(QStringLiteral("full"))
                    && visio.cPage_New(QStringLiteral(" 1: Cobro")) && visio.cDrawing_SaveAsClose(single));
    }
    const QString master = world.target(QStringLiteral("full.vsdx"));
    QString problem;
    // The script adds " 1: Cobro #1" to " 1: Cobro #4999" to the page list, with IDs from 101 so
    // that they do not meet the existing one. Together with " 1: Cobro" itself, every name the
    // exporter could try is taken.
    officetest::python(QStringLiteral(R"(
import sys, zipfile
source, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(source) as z, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
    for item in z.infolist():
        data = z.read(item.filename)
        if item.filename == 'visio/pages/pages.xml':
            text = data.decode('utf-8')
            extra = ''.join('<Page ID="%d" NameU=" 1: Cobro #%d" Name=" 1: Cobro #%d"/>' % (100 + n, n, n) for n in range(1, 5000))
            data = text.replace('</Pages>', extra + '</Pages>').encode('utf-8')
        out.writestr(item, data)
print('{}')
)"),
                       {single, master}, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    DrawingRun run(world);
    run.Drawing.Options.Source = {world.projectId, world.south, QString(), eExportGroup};
    run.Drawing.Options.MasterDefault = false;
    run.Drawing.Options.MasterFile = master;
    ASSERT_TRUE(run.Drawing.FExportDrawing());
    EXPECT_FALSE(run.Drawing.MasterFallback);
    // The message names the title without a number, and it appears once for the model. The run as
    // a whole still succeeds.
    EXPECT_EQ(world.plain, QStringList({kVisioText::SameTitle + QStringLiteral(" 1: Cobro")}));
    // The model drew nothing, not even onto the master's last page.
    const QJsonObject dump = drawingDump(run.Drawing.Options.TargetFile);
    // The existing page and the 4999 added ones make 5000, so the export neither added nor lost a
    // page.
    EXPECT_EQ(dump[QStringLiteral("pages")].toArray().size(), 5000);
    int shapes = 0;
    for (const QJsonValue page : dump[QStringLiteral("pages")].toArray())
        shapes += drawingShapes(page.toObject());
    EXPECT_EQ(shapes, 0);
}

// Special characters in a model name reach the page name and those in an object name reach the
// shape text. Both must stay plain text in well-formed XML.
TEST(ExportDrawingRun, HostileNamesStayText)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QString name = QStringLiteral("Pedido \"urgente\" <&> \U0001F600\r\nsegunda\x01");
    // The long tail is given to the model name alone, so the page name is tested with more than
    // 10000 characters while the shape text stays short enough to compare in full.
    const QString model = world.addModel(world.north, QString(), 1, name + QString(10000, u'x'), 20);
    const QString occurrence = world.addOccurrence(world.addObject(world.north, name, 11), model, 135, 135);
    DrawingRun run(world);
    run.Drawing.Options.Source = {world.projectId, world.north, model, eExportModelSingle};
    ASSERT_TRUE(run.Drawing.FExportDrawing());
    EXPECT_EQ(officetest::xmllintParts(run.Drawing.Options.TargetFile), QString());
    const QJsonObject dump = drawingDump(run.Drawing.Options.TargetFile);
    const QJsonArray pages = dump[QStringLiteral("pages")].toArray();
    // Page 0 is the blank one and page 1 the model's; the checks below read index 1.
    ASSERT_EQ(pages.size(), 2);
    // The beginning of the name is compared and the rest left open, so the test does not depend on
    // how such a long name is cut.
    EXPECT_TRUE(pages[1].toObject()[QStringLiteral("name")].toString().startsWith(QStringLiteral(" 1: Pedido \"urgente\" <&> ")));
    // The text is compared in full: the line break has become one space, and the control character
    // at the end, which XML 1.0 does not allow, has disappeared.
    EXPECT_EQ(drawingShape(pages[1].toObject(), occurrence)[QStringLiteral("text")].toString(),
              QStringLiteral("Pedido \"urgente\" <&> \U0001F600 segunda"));
}
