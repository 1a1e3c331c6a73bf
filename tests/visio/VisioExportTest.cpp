// Models made through the record functions exported in the export dialog's calling order, the
// file read back by Python (cells and connects), LibreOffice (PDF, page pictures), libvisio
// (vsd2xhtml) and xmllint; then the exported file read again by the import's calling order.
#include "support/OfficeTools.h"
#include "VisioWorld.h"

#include "methodology/kClassMethodology.h"
#include "office/kClassMSVisio.h"
#include "platform/office/kVsdxDocument.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/ProjectWorld.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPolygonF>
#include <QRegularExpression>
#include <QUuid>

namespace {

// One row of a model table: an object with its single occurrence. Position and size are in diagram
// pixels, 96 to the inch, with y growing downwards. The tests know a row by its index, as do the
// relationships made in build, so a row inserted in the middle of a table shifts the expected
// values of those after it.
struct Occ
{
    // UTF-8 text, stored as it stands. The third BPMN row has blanks around it and a line break
    // inside, to show that the export writes "Check order".
    const char* name;
    int type;
    int x, y, w, h;
    int subtype;
};

// The BPMN model: pool and lane, tasks of each kind and subtype, gateways 150 to 156, events
// with triggers, data, an annotation.
const Occ FBpmnModel[] = {
    {"Sales", 145, 20, 20, 1080, 640, 0},
    {"Office", 146, 40, 20, 1060, 300, 0},
    {"  Check\r\norder  ", 131, 100, 50, 120, 60, 1},
    {"Service task", 191, 260, 50, 120, 60, 0},
    {"User task", 194, 420, 50, 120, 60, 0},
    {"Compensate", 134, 580, 50, 120, 60, 4},
    {"Ad hoc", 135, 740, 50, 120, 60, 5},
    {"Script", 197, 900, 50, 120, 60, 2},
    {"G150", 150, 100, 200, 60, 60, 0},
    {"G151", 151, 190, 200, 60, 60, 0},
    {"G152", 152, 280, 200, 60, 60, 0},
    {"G153", 153, 370, 200, 60, 60, 0},
    {"G154", 154, 460, 200, 60, 60, 0},
    {"G155", 155, 550, 200, 60, 60, 0},
    {"G156", 156, 640, 200, 60, 60, 0},
    {"Timer", 162, 100, 360, 40, 40, 0},
    {"Link start", 167, 160, 360, 40, 40, 0},
    {"Message thrown", 171, 220, 360, 40, 40, 0},
    {"Signal caught", 215, 280, 360, 40, 40, 0},
    {"Terminate", 189, 340, 360, 40, 40, 0},
    {"Rule end", 186, 400, 360, 40, 40, 0},
    {"Order form", 140, 500, 360, 60, 80, 0},
    {"A note", 80, 600, 360, 120, 50, 0},
};

// The EPC model (same title): event, function, connector, organisational unit, a vertical lane.
const Occ FEpcModel[] = {
    {"Order received", 13, 100, 100, 140, 60, 0},
    {"Check order", 11, 100, 220, 140, 60, 0},
    {"AND", 90, 150, 340, 40, 40, 0},
    {"Clerk", 20, 300, 220, 120, 60, 0},
    {"Back office", 148, 500, 20, 200, 500, 0},
};

// The prefix letter is followed by a random UUID in upper case, braces included. Ids differ from
// run to run, so the tests reach a shape through OccIds and not through a fixed text.
QString newId(const char* pPrefix)
{
    return QString::fromLatin1(pPrefix) + QUuid::createUuid().toString().toUpper();
}

// Holds the repository with the two models and the result of exporting them. build must run before
// exportAll, which finds the models through Group and leaves the path in File and the shown
// messages in Messages.
struct ExportWorld
{
    vimotest::ProjectWorld World;
    QString Group;
    QStringList Models;          // BPMN, then EPC
    // The outer index follows Models and the inner one the table, so OccIds[0][2] is the
    // occurrence of the "Check order" task.
    QList<QStringList> OccIds;   // per model, in table order
    QString File;
    // Stays zero when the methodology has no named type of this kind in the searched range; the
    // expected number of arrows then drops to zero as well.
    qint32 ArrowType = 0;        // a relationship type with an arrow at its destination
    qint32 PlainType = 0;        // one without
    // Filled at the end of exportAll. An early return leaves it empty, so an empty list means a
    // quiet export only together with a true result.
    QStringList Messages;

    // Fills the repository through the record functions: methodology first, then group, models,
    // objects with their occurrences, and last the relationships, which need the ids of both ends.
    // A failed step throws, so no test works on half a model.
    void build()
    {
        AdoQuery query(&World.connection());
        kClassMethodology& methodology = World.Services.Methodology;
        if (!methodology.cLoadDimensionTypes(&query) || !methodology.cLoadModelTypes(&query)
            || !methodology.cLoadObjectTypes(&query) || !methodology.cLoadConnectorTypes(&query))
            throw std::runtime_error("methodology");
        // Takes the first named type with an arrow and the first without one, and stops as soon as
        // both are found.
        for (qint32 type = 1; type <= 250 && (!ArrowType || !PlainType); ++type) {
            if (methodology.cCxnDataName(type).isEmpty())
                continue;
            if (methodology.cCxnDataArrowDestiny(type) && !ArrowType)
                ArrowType = type;
            else if (!methodology.cCxnDataArrowDestiny(type) && !PlainType)
                PlainType = type;
        }
        const QString project = World.project(QStringLiteral("Visio"));
        Group = World.group(project, QStringLiteral("Processes"));
        // Counts on through both tables, so the z-order within a model is the table order. The
        // export query sorts by it, which brings the pool out first, then the lane, then the
        // shapes lying on them.
        int zorder = 0;
        // The array names decay to pointers inside the pairs, so the comparison of table with
        // FBpmnModel further down tests which table this is, not its contents. Relationships are
        // therefore made for the BPMN model alone.
        for (const auto& [table, count] : {std::pair{FBpmnModel, int(std::size(FBpmnModel))}, {FEpcModel, int(std::size(FEpcModel))}}) {
            const QString model = World.model(Group, QString(), 1, QStringLiteral("Model"));
            Models << model;
            QStringList ids;
            QStringList objects;
            for (int i = 0; i < count; ++i) {
                const Occ& occ = table[i];
                const QString object = newId("O");
                const QString id = newId("S");
                // The colour grows by 16 per row, which gives the rows of a table different fills:
                // row 0 has 0x3366CC, row 1 0x3366DC, row 2 0x3366EC. The lane can thus be told
                // from its pool by colour in the rendered page.
                if (!kfgInsertObjectWithStatus(&query, object, Group, QString::fromUtf8(occ.name), QString(), QString(), -1,
                                               occ.type, occ.subtype, 0, QStringLiteral("tester"), QStringLiteral("here"))
                    || !kfgInsertObjOcc(&query, id, occ.type, object, model, occ.x, occ.y, occ.w, occ.h, 0,
                                        0x3366CC + i * 16, 0, 0, QStringLiteral("tester"), QStringLiteral("here"), ++zorder, 0))
                    throw std::runtime_error("occurrence");
                ids << id;
                objects << object;
            }
            OccIds << ids;
            // Relationships: every dock code at the origin, named and generic ones, both arrow kinds.
            for (int dock = 1; dock <= 14 && table == FBpmnModel; ++dock) {
                // The origin moves over rows 2, 3 and 4 and the destination is the row after it,
                // so the relationships stay among the first four tasks. Dock 1 leads from row 3 to
                // row 4, dock 2 from row 4 to row 5, dock 3 from row 2 to row 3.
                const int from = 2 + (dock % 3);
                const int to = from + 1;
                const QString connector = newId("C");
                // Odd docks carry their number in the name, which lets a test recover the dock
                // from the exported text. The seven even ones get the generic name, which the
                // export leaves out.
                const QString name = dock % 2 ? QStringLiteral("sends %1").arg(dock) : QStringLiteral("Relación");
                // The destination dock is 15 minus the origin dock, so both ends run through 1 to
                // 14: origin 1 meets destination 14, origin 13 meets destination 2. Docks 3, 6, 9
                // and 12 take the plain type, which leaves ten with an arrow.
                if (!kfgInsertConnector(&query, connector, Group, name, dock % 3 ? ArrowType : PlainType, objects[from],
                                        objects[to], QStringLiteral("tester"), QStringLiteral("here"))
                    || !kfgInsertCxnOcc(&query, newId("D"), connector, model, ids[from], ids[to], 0, dock, 15 - dock))
                    throw std::runtime_error("relationship");
            }
        }
    }

    // The export dialog's calling order over the occurrences of the two models.
    bool exportAll()
    {
        // Declared before the exporter so that it records from the start to the quit; its texts
        // are copied out before it goes out of scope.
        officetest::MessageRecorder messages;
        kClassMSVisio visio;
        if (!visio.cVisio_Start(true))
            return false;
        visio.cVisio_SetWindowPos(10, 10, 800, 600);
        visio.cVisio_Maximize();
        visio.cStencils_Open(false);
        // The run counts as failed if the own stencil is open at this point; the expected master
        // names, such as "Task" and "Pool / Lane", are those of an export without it.
        if (visio.OwnStencilOpen || !visio.cDrawing_New(QStringLiteral("VIMO Derariz")))
            return false;
        // Comes before the loop below, which asks cMaster_ByObjType for the master of each
        // occurrence.
        visio.cMasterTable_Methodology();
        AdoQuery occurrences(&World.connection());
        // Sorting by model keeps the rows of one model together, which the page change in the loop
        // relies on. Both models have the same level and name, so ModelID decides which page comes
        // first, and that can change from run to run.
        occurrences.SetSQL(QStringLiteral(
            "SELECT OCC.ObjectOccID, OCC.ObjectOccType, OBJ.ObjectType, OBJ.Subtype, OBJ.Name, OCC.PositionX, OCC.PositionY, "
            "OCC.SizeX, OCC.SizeY, OCC.Color, OCC.ModelID, MDL.Name AS ModelName FROM dbObjectOcc OCC, dbObject OBJ, dbModel MDL "
            "WHERE OCC.ObjectID = OBJ.ObjectID AND OCC.ModelID = MDL.ModelID AND MDL.GroupID = :GroupID "
            "ORDER BY MDL.ModelLevel, MDL.Name, MDL.ModelID, OCC.ZOrder, OCC.PositionX, OCC.PositionY"));
        occurrences.ParamByName(QStringLiteral("GroupID"))->SetValue(Group);
        occurrences.Open();
        // Adds the relationships of one model to the current page. It runs once the model's shapes
        // are drawn, because a connector names its two ends by occurrence id. The query has no
        // fixed order, so the tests identify connectors by text and not by position.
        auto connectors = [&](const QString& pModel) {
            AdoQuery cxn(&World.connection());
            cxn.SetSQL(QStringLiteral(
                "SELECT CXN.Name, CXN.ConnectorType, OCC.ObjectOccIDOrigin, OCC.ObjectOccIDDestiny, OCC.DockOrigin, OCC.DockDestiny "
                "FROM dbConnector CXN, dbConnectorOcc OCC WHERE CXN.ConnectorID = OCC.ConnectorID AND OCC.ModelID = :ModelID"));
            cxn.ParamByName(QStringLiteral("ModelID"))->SetValue(pModel);
            cxn.Open();
            // The result of cConnector_Add is not looked at here; a relationship that fails shows
            // up later in the count of 14 connectors.
            for (cxn.First(); !cxn.Eof(); cxn.Next())
                visio.cConnector_Add(cxn.FieldByName(QStringLiteral("ConnectorType"))->AsInteger(),
                                     cxn.FieldByName(QStringLiteral("ObjectOccIDOrigin"))->AsString(),
                                     cxn.FieldByName(QStringLiteral("Name"))->AsString(),
                                     cxn.FieldByName(QStringLiteral("DockDestiny"))->AsInteger(),
                                     cxn.FieldByName(QStringLiteral("DockOrigin"))->AsInteger(),
                                     cxn.FieldByName(QStringLiteral("ObjectOccIDDestiny"))->AsString());
        };
        QString model;
        for (occurrences.First(); !occurrences.Eof(); occurrences.Next()) {
            const QString thisModel = occurrences.FieldByName(QStringLiteral("ModelID"))->AsString();
            // A new model id ends the page before it: its connectors are added while that page is
            // still the current one, and then the next page begins. The first row finds model
            // empty and has nothing to finish.
            if (thisModel != model) {
                if (!model.isEmpty())
                    connectors(model);
                model = thisModel;
                visio.cPage_New(occurrences.FieldByName(QStringLiteral("ModelName"))->AsString());
            }
            // The type of the occurrence wins over that of the object; the object's type steps in
            // when the occurrence has none, that is zero or less.
            int type = occurrences.FieldByName(QStringLiteral("ObjectOccType"))->AsInteger();
            if (type <= 0)
                type = occurrences.FieldByName(QStringLiteral("ObjectType"))->AsInteger();
            const int x = occurrences.FieldByName(QStringLiteral("PositionX"))->AsInteger();
            const int y = occurrences.FieldByName(QStringLiteral("PositionY"))->AsInteger();
            // The rectangle wants edges, the table has sizes: position (100, 50) with size 120 by
            // 60 becomes (100, 50)-(220, 110).
            const TRect rect{x, y, x + occurrences.FieldByName(QStringLiteral("SizeX"))->AsInteger(),
                             y + occurrences.FieldByName(QStringLiteral("SizeY"))->AsInteger()};
            const QString master = visio.cMaster_ByObjType(type);
            visio.cShape_Draw(occurrences.FieldByName(QStringLiteral("ObjectOccID"))->AsString(), type,
                              occurrences.FieldByName(QStringLiteral("Color"))->AsInteger(), rect, master,
                              occurrences.FieldByName(QStringLiteral("Subtype"))->AsInteger());
            // No id is passed, so the call has to follow the drawing of its own shape directly.
            // The last argument is false for the annotation, type 80, whose text is kept as
            // composed.
            visio.cShape_SetText(occurrences.FieldByName(QStringLiteral("Name"))->AsString(), type, type != 80);
        }
        // The last model has no later row to trigger its connectors, so they are added after the
        // loop.
        connectors(model);
        File = QDir(vimotest::newTempDir()).filePath(QStringLiteral("models.vsdx"));
        // Saving comes before quitting, and a failed save skips the quit and makes the result
        // false.
        const bool saved = visio.cDrawing_SaveAsClose(File) && visio.cVisio_Quit();
        Messages = messages.Texts;
        return saved;
    }
};

// Builds and exports the models once for the whole suite, because the tests look at one and the
// same file. They read the shared state without changing it and begin by asserting mSaved, so a
// failed export stops them before they examine an absent file.
class VisioExport : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        mWorld = new ExportWorld;
        mWorld->build();
        mSaved = mWorld->exportAll();
        QString problem;
        const QString script = QString::fromUtf8(officetest::readFile(
            vimotest::sourceFolder(__FILE__) + QStringLiteral("/vsdx_dump.py")));
        // The script turns the saved file into JSON with pages, shapes, connects and masters. It
        // reads the package independently of the exporter, so a mistake in writing is not hidden
        // by the same mistake in reading.
        mDump = officetest::python(script, {mWorld->File}, &problem)
                    .object();
        mProblem = problem;
    }
    static void TearDownTestSuite()
    {
        delete mWorld;
        mWorld = nullptr;
    }

    // The dumped shape whose Data1 is the occurrence's id.
    static QJsonObject shapeOf(int pModel, int pOcc)
    {
        // Searches the shapes of both pages, so the caller need not know which page the model
        // landed on. An id that is not found gives an empty object, whose cells then read as empty
        // texts.
        const QString id = mWorld->OccIds[pModel][pOcc];
        for (const auto& page : mDump[QStringLiteral("pages")].toArray())
            for (const auto& shape : page.toObject()[QStringLiteral("shapes")].toArray())
                if (shape.toObject()[QStringLiteral("data1")].toString() == id)
                    return shape.toObject();
        return {};
    }
    // The page of the BPMN model (the two models share their title, so their order is the ids').
    static int bpmnPage()
    {
        // Recognises the page by the pool, the first row of the BPMN table. The index is
        // zero-based; callers add one where pages count from 1. Without a match it falls back to
        // 0.
        const QJsonArray pages = mDump[QStringLiteral("pages")].toArray();
        for (int p = 0; p < pages.size(); ++p)
            for (const auto& shape : pages[p].toObject()[QStringLiteral("shapes")].toArray())
                if (shape.toObject()[QStringLiteral("data1")].toString() == mWorld->OccIds[0][0])
                    return p;
        return 0;
    }
    static QString cellV(const QJsonObject& pShape, const QString& pCell)
    {
        return pShape[QStringLiteral("cells")].toObject()[pCell].toArray().at(0).toString();
    }
    static QString cellF(const QJsonObject& pShape, const QString& pCell)
    {
        return pShape[QStringLiteral("cells")].toObject()[pCell].toArray().at(1).toString();
    }
    // Goes through the Property section to the named row and returns the formula of its Value
    // cell, the second entry as in cellF.
    static QString propF(const QJsonObject& pShape, const QString& pRow)
    {
        return pShape[QStringLiteral("sections")].toObject()[QStringLiteral("Property")].toObject()[pRow].toObject()
            [QStringLiteral("Value")].toArray().at(1).toString();
    }

    // Static because SetUpTestSuite fills these members once, while a new fixture object is made
    // for each test.
    static ExportWorld* mWorld;
    static bool mSaved;
    static QJsonObject mDump;
    static QString mProblem;
};

ExportWorld* VisioExport::mWorld = nullptr;
bool VisioExport::mSaved = false;
QJsonObject VisioExport::mDump;
QString VisioExport::mProblem;

TEST_F(VisioExport, PagesAreA4WithUniqueTitlesAndTheDocumentsHeader)
{
    ASSERT_TRUE(mSaved);
    EXPECT_TRUE(mWorld->Messages.isEmpty()) << mWorld->Messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(mProblem.isEmpty()) << mProblem.toStdString();
    const QJsonArray pages = mDump[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Model"));
    // The second page has the same title as the first and gets a number appended. The names
    // therefore follow page order and do not tell which model is on which page.
    EXPECT_EQ(pages[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Model #1"));
    const QJsonObject sheet = pages[0].toObject()[QStringLiteral("sheet")].toObject();
    // A4 in landscape, in inches: 297 mm / 25.4 = 11.6929 and 210 mm / 25.4 = 8.2677.
    EXPECT_NEAR(sheet[QStringLiteral("PageWidth")].toArray().at(0).toString().toDouble(), 11.692914, 1e-6);
    EXPECT_NEAR(sheet[QStringLiteral("PageHeight")].toArray().at(0).toString().toDouble(), 8.267716, 1e-6);
    EXPECT_EQ(sheet[QStringLiteral("PrintPageOrientation")].toArray().at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(mDump[QStringLiteral("header")].toString(), QStringLiteral("VIMO Derariz"));
    // The content of the footer is left open; it just has to be there.
    EXPECT_FALSE(mDump[QStringLiteral("footer")].toString().isEmpty());
    EXPECT_EQ(officetest::xmllintParts(mWorld->File), QString());
}

TEST_F(VisioExport, ShapesCarryMastersIdsPinsSizesFillLineAndText)
{
    ASSERT_TRUE(mSaved);
    // Every occurrence is one shape with its id in Data1.
    for (int model = 0; model < 2; ++model)
        for (int i = 0; i < mWorld->OccIds[model].size(); ++i)
            EXPECT_FALSE(shapeOf(model, i).isEmpty()) << model << "/" << i;
    const QJsonObject task = shapeOf(0, 2);
    EXPECT_EQ(task[QStringLiteral("master")].toString(), QStringLiteral("Task"));
    // The pin is the centre of the shape. In x, (100 + 60) / 96 = 1.666667. The drawing's y axis
    // points up, so it is measured from a page height of 794 pixels: (794 - 80) / 96 = 7.4375.
    EXPECT_NEAR(cellV(task, QStringLiteral("PinX")).toDouble(), 1.666667, 1e-6);
    EXPECT_NEAR(cellV(task, QStringLiteral("PinY")).toDouble(), 7.4375, 1e-9);
    EXPECT_NEAR(cellV(task, QStringLiteral("Width")).toDouble(), 1.25, 1e-6);
    EXPECT_NEAR(cellV(task, QStringLiteral("Height")).toDouble(), 0.625, 1e-6);
    EXPECT_EQ(cellF(task, QStringLiteral("LocPinX")), QStringLiteral("Width*0.5"));
    // Half of the width of 1.25 inches. The formula keeps the pin in the middle when the shape is
    // resized; the value serves readers that do not calculate.
    EXPECT_NEAR(cellV(task, QStringLiteral("LocPinX")).toDouble(), 0.625, 1e-6);
    // Row 2 gives 0x3366EC. The lowest byte is red, so the parts are 236, 102 and 51: the formula
    // reads RGB(236,102,51) and the value beside it #ec6633.
    const int color = 0x3366CC + 2 * 16;
    EXPECT_EQ(cellF(task, QStringLiteral("FillForegnd")),
              QStringLiteral("RGB(%1,%2,%3)").arg(color & 255).arg((color >> 8) & 255).arg((color >> 16) & 255));
    EXPECT_EQ(cellV(task, QStringLiteral("FillForegnd")).toLower(),
              QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255).name());
    // The name was stored with blanks around it and a line break between the words; the exported
    // text has neither.
    EXPECT_EQ(task[QStringLiteral("text")].toString(), QStringLiteral("Check order"));
    const QJsonObject chars = task[QStringLiteral("sections")].toObject()[QStringLiteral("Character")].toObject().begin()->toObject();
    // Font sizes are in inches: 8 points / 72 = 0.1111. The single row of the section is taken
    // without asking for its key.
    EXPECT_NEAR(chars[QStringLiteral("Size")].toArray().at(0).toString().toDouble(), 0.11111111, 1e-7);
    EXPECT_EQ(chars[QStringLiteral("Font")].toArray().at(0).toString(), QStringLiteral("2"));   // Arial's position
    EXPECT_EQ(chars[QStringLiteral("Color")].toArray().at(0).toString(), QStringLiteral("#000000"));
    // A non-BPMN shape: a 1-point black line.
    const QJsonObject clerk = shapeOf(1, 3);
    EXPECT_EQ(clerk[QStringLiteral("master")].toString(), QStringLiteral("Organizational unit"));
    EXPECT_NEAR(cellV(clerk, QStringLiteral("LineWeight")).toDouble(), 1 / 72.0, 1e-7);
    EXPECT_EQ(cellV(clerk, QStringLiteral("LineColor")), QStringLiteral("#000000"));
    // A vertical lane: a rectangle, 10-point bold caption at the top.
    const QJsonObject lane = shapeOf(1, 4);
    EXPECT_EQ(lane[QStringLiteral("master")].toString(), QStringLiteral("Rectangle"));
    const QJsonObject laneChars = lane[QStringLiteral("sections")].toObject()[QStringLiteral("Character")].toObject().begin()->toObject();
    EXPECT_NEAR(laneChars[QStringLiteral("Size")].toArray().at(0).toString().toDouble(), 0.1388889, 1e-7);
    EXPECT_EQ(laneChars[QStringLiteral("Style")].toArray().at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(cellV(lane, QStringLiteral("VerticalAlign")), QStringLiteral("0"));
    // The annotation keeps its text as composed; the EPC shapes take the methodology's masters.
    EXPECT_EQ(shapeOf(0, 22)[QStringLiteral("text")].toString(), QStringLiteral("A note"));
    EXPECT_EQ(shapeOf(1, 0)[QStringLiteral("master")].toString(), QStringLiteral("Event"));
    EXPECT_EQ(shapeOf(1, 1)[QStringLiteral("master")].toString(), QStringLiteral("Function"));
    // The lane takes the lane master; the horizontal pool (145) is no object type of the standard
    // methodology's table, so it falls back to "Rectangle". Both lie behind every other shape, the
    // lane in front of the pool drawn before it (behind it, the pool's fill hid the lane).
    EXPECT_EQ(shapeOf(0, 1)[QStringLiteral("master")].toString(), QStringLiteral("Pool / Lane"));
    EXPECT_EQ(shapeOf(0, 0)[QStringLiteral("master")].toString(), QStringLiteral("Rectangle"));
    // The order of shapes on a page is their stacking order, the first lying at the back.
    const QJsonArray first = mDump[QStringLiteral("pages")].toArray()[bpmnPage()].toObject()[QStringLiteral("shapes")].toArray();
    QStringList order;
    for (const auto& shape : first)
        order << shape.toObject()[QStringLiteral("master")].toString();
    // At least one shape must follow the first three, or the check that pool and lane lie behind
    // the others would say little.
    ASSERT_GE(order.size(), 4);
    EXPECT_EQ(order.mid(0, 3), (QStringList{QStringLiteral("Swimlane List"), QStringLiteral("Rectangle"), QStringLiteral("Pool / Lane")}));
    // "Rectangle" alone does not identify the pool, so the ids confirm that these two shapes are
    // rows 0 and 1 of the table.
    EXPECT_EQ(first[1].toObject()[QStringLiteral("data1")].toString(), mWorld->OccIds[0][0]);
    EXPECT_EQ(first[2].toObject()[QStringLiteral("data1")].toString(), mWorld->OccIds[0][1]);
}

TEST_F(VisioExport, BpmnShapesCarryTheirFormulas)
{
    ASSERT_TRUE(mSaved);
    // INDEX counts from zero in the list of the Format cell: row 3, a service task, has
    // INDEX(1,...), which stands for "Service". Rows 2 and 7 show the subtype deciding the loop:
    // subtype 1 gives entry 1, subtype 2 gives entry 2, whatever the task type.
    const struct { int occ; const char* row; const char* formula; } cases[] = {
        {2, "BpmnTaskType", "INDEX(0,Prop.BpmnTaskType.Format)"},
        {2, "BpmnLoopType", "INDEX(1,Prop.BpmnLoopType.Format)"},
        {3, "BpmnTaskType", "INDEX(1,Prop.BpmnTaskType.Format)"},
        {4, "BpmnTaskType", "INDEX(4,Prop.BpmnTaskType.Format)"},
        {5, "BpmnIsForCompensation", "TRUE"},
        {6, "BpmnAdHoc", "TRUE"},
        {7, "BpmnLoopType", "INDEX(2,Prop.BpmnLoopType.Format)"},
        {8, "BpmnGatewayType", "INDEX(0,Prop.BpmnGatewayType.Format)"},
        {9, "BpmnGatewayType", "INDEX(3,Prop.BpmnGatewayType.Format)"},
        {11, "BpmnMarkerVisible", "TRUE"},
        {13, "BpmnGatewayType", "INDEX(1,Prop.BpmnGatewayType.Format)"},
        {14, "BpmnGatewayType", "INDEX(5,Prop.BpmnGatewayType.Format)"},
        {15, "BpmnEventType", "INDEX(0,Prop.BpmnEventType.Format)"},
        {17, "BpmnEventType", "INDEX(2,Prop.BpmnEventType.Format)"},
        {19, "BpmnEventType", "INDEX(5,Prop.BpmnEventType.Format)"},
        {15, "BpmnTriggerOrResult",
         "IF(LOOKUP(INDEX(2,Prop.BpmnEventDetailType.Format),Prop.BpmnTriggerOrResult.Format)>-1,INDEX(2,Prop."
         "BpmnEventDetailType.Format),INDEX(0,Prop.BpmnTriggerOrResult.Format))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(propF(shapeOf(0, c.occ), QString::fromLatin1(c.row)), QString::fromLatin1(c.formula)) << c.occ << " " << c.row;
    // The value beside the formula names the choice, for readers that ignore formulas.
    const QJsonObject service = shapeOf(0, 3);
    EXPECT_EQ(service[QStringLiteral("sections")].toObject()[QStringLiteral("Property")].toObject()[QStringLiteral("BpmnTaskType")]
                  .toObject()[QStringLiteral("Value")].toArray().at(0).toString(),
              QStringLiteral("Service"));
    // Gateway 150 keeps the master's marker row.
    EXPECT_EQ(propF(shapeOf(0, 8), QStringLiteral("BpmnMarkerVisible")), QStringLiteral("FALSE"));
}

TEST_F(VisioExport, ConnectorsAreGluedOriginToDestinationAtTheDocks)
{
    ASSERT_TRUE(mSaved);
    const QJsonObject page = mDump[QStringLiteral("pages")].toArray()[bpmnPage()].toObject();
    // Connects refer to shapes by sheet id, so the shapes of the page are indexed by that number
    // first.
    QHash<int, QJsonObject> byId;
    for (const auto& shape : page[QStringLiteral("shapes")].toArray())
        byId.insert(shape.toObject()[QStringLiteral("id")].toInt(), shape.toObject());
    int connectors = 0;
    int arrows = 0;
    int named = 0;
    for (const auto& value : page[QStringLiteral("shapes")].toArray()) {
        const QJsonObject connector = value.toObject();
        if (connector[QStringLiteral("master")].toString() != QLatin1String("Dynamic connector"))
            continue;
        ++connectors;
        QJsonObject begin;
        QJsonObject end;
        // A connector has two entries here, one per end, told apart by FromCell. The assertions
        // below fail if either end is not glued.
        for (const auto& c : page[QStringLiteral("connects")].toArray()) {
            const QJsonObject connect = c.toObject();
            if (connect[QStringLiteral("FromSheet")].toString().toInt() != connector[QStringLiteral("id")].toInt())
                continue;
            (connect[QStringLiteral("FromCell")].toString() == QLatin1String("BeginX") ? begin : end) = connect;
        }
        ASSERT_FALSE(begin.isEmpty());
        ASSERT_FALSE(end.isEmpty());
        const QJsonObject origin = byId.value(begin[QStringLiteral("ToSheet")].toString().toInt());
        const QJsonObject destiny = byId.value(end[QStringLiteral("ToSheet")].toString().toInt());
        // The begin lies on the origin at its dock; the end on the destination.
        const QString text = connector[QStringLiteral("text")].toString();
        if (!text.isEmpty())
            ++named;
        // "sends 13" holds the dock after its first six characters. A connector without text gives
        // -1: its dock cannot be recovered, so its position is not checked, while its arrows and
        // glue still are.
        const int dock = text.isEmpty() ? -1 : text.mid(6).toInt();
        if (dock > 0) {
            double rx = 0;
            double ry = 0;
            // The dock is given as a fraction of the shape's width and height. Pin minus local pin
            // is the lower left corner, and the fraction of the size is added to it. For the
            // service task at x = 260 the left edge is 260 / 96 = 2.7083 inches.
            kClassMSVisio::FDock_Position(dock, rx, ry);
            const double left = cellV(origin, QStringLiteral("PinX")).toDouble() - cellV(origin, QStringLiteral("LocPinX")).toDouble();
            const double bottom = cellV(origin, QStringLiteral("PinY")).toDouble() - cellV(origin, QStringLiteral("LocPinY")).toDouble();
            EXPECT_NEAR(cellV(connector, QStringLiteral("BeginX")).toDouble(), left + rx * cellV(origin, QStringLiteral("Width")).toDouble(), 1e-6) << dock;
            EXPECT_NEAR(cellV(connector, QStringLiteral("BeginY")).toDouble(), bottom + ry * cellV(origin, QStringLiteral("Height")).toDouble(), 1e-6) << dock;
            // The same arithmetic as in build: dock 1 must start at row 3 and end at row 4.
            // Exchanged ends would fail here even if both were glued.
            EXPECT_EQ(origin[QStringLiteral("data1")].toString(), mWorld->OccIds[0][2 + (dock % 3)]);
            EXPECT_EQ(destiny[QStringLiteral("data1")].toString(), mWorld->OccIds[0][3 + (dock % 3)]);
        }
        // The formula refers to a point on another sheet, so the end moves along with the shape it
        // is glued to. A plain number would look right but stay behind.
        EXPECT_TRUE(cellF(connector, QStringLiteral("EndX")).startsWith(QStringLiteral("PAR(PNT(Sheet.")));
        if (cellV(connector, QStringLiteral("EndArrow")) == QLatin1String("4")) {
            ++arrows;
            EXPECT_EQ(cellV(connector, QStringLiteral("EndArrowSize")), QStringLiteral("3"));
        }
        // The arrow belongs at the destination, so its code may not appear at the beginning.
        EXPECT_NE(cellV(connector, QStringLiteral("BeginArrow")), QStringLiteral("4"));
    }
    // One connector for each of the docks 1 to 14; the EPC model has none.
    EXPECT_EQ(connectors, 14);
    EXPECT_EQ(named, 7);                    // the generic "Relación" is not written
    EXPECT_EQ(arrows, mWorld->ArrowType ? 10 : 0);   // docks 1..14 with dock % 3 != 0
}

TEST_F(VisioExport, IndependentReadersShowTheDrawing)
{
    ASSERT_TRUE(mSaved);
    // The converter reads the package by itself, so a file that suits the dump script but not a
    // drawing reader fails here.
    const auto xhtml = officetest::run(QStringLiteral("vsd2xhtml"), {mWorld->File});
    EXPECT_EQ(xhtml.exitCode, 0) << xhtml.errors.toStdString();
    EXPECT_TRUE(xhtml.output.contains(QLatin1String("Check order")));
    EXPECT_TRUE(xhtml.output.contains(QLatin1String("Order received")));

    const QString out = vimotest::newTempDir();
    ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {mWorld->File}, out), QString());
    const QString pdf = QDir(out).filePath(QStringLiteral("models.pdf"));
    // One PDF page for each model. A shape that ran over the edge of its page could add more.
    EXPECT_EQ(officetest::pdfPages(pdf), 2);
    const QString text = officetest::pdfText(pdf);
    for (const char* name : {"Check order", "Service task", "Order received", "Clerk", "sends 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    const QString prefix = QDir(visiotest::pictureDir()).filePath(QStringLiteral("visio-export"));
    // At 50 dots per inch a diagram pixel becomes 50 / 96 of a picture pixel. The pictures are
    // named by page number starting at 1, hence the added one below.
    ASSERT_EQ(officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf, prefix}).exitCode, 0);
    QImage first(prefix + QStringLiteral("-%1.png").arg(bpmnPage() + 1));
    ASSERT_FALSE(first.isNull());
    // The lane's fill over the pool in an empty part of it, diagram pixel (500, 300) at 50 dpi,
    // and the pool's own below the lane, (500, 500).
    const struct { int x, y, color; } fills[] = {{260, 156, 0x3366CC + 16}, {260, 260, 0x3366CC}};
    // Diagram x = 500 gives 500 * 50 / 96 = 260, and y = 300 gives 156. The lane's colour there
    // proves that it lies over the pool. A difference of 6 per colour part leaves room for
    // rendering.
    for (const auto& f : fills) {
        const QColor pixel = first.pixelColor(f.x, f.y);
        EXPECT_NEAR(pixel.red(), f.color & 255, 6) << f.x << "," << f.y;
        EXPECT_NEAR(pixel.green(), (f.color >> 8) & 255, 6) << f.x << "," << f.y;
        EXPECT_NEAR(pixel.blue(), (f.color >> 16) & 255, 6) << f.x << "," << f.y;
    }
}

// The drawing as libvisio draws it (LibreOffice's reader): the lane stands where the model has
// it, inside the page and over its pool; each connector runs the diagram's orthogonal route
// between its glued ends instead of a diagonal.
TEST_F(VisioExport, LanesStandWhereTheModelHasThemAndConnectorsKeepTheirRoutes)
{
    ASSERT_TRUE(mSaved);
    const auto xhtml = officetest::run(QStringLiteral("vsd2xhtml"), {mWorld->File});
    ASSERT_EQ(xhtml.exitCode, 0) << xhtml.errors.toStdString();
    const QStringList svgs = xhtml.output.split(QStringLiteral("<svg:svg"));
    // Splitting gives the text before the first picture and then one piece per page, so two pages
    // make three pieces and page p is piece p + 1.
    ASSERT_EQ(svgs.size(), 3);
    const QString page = svgs[bpmnPage() + 1];
    // One drawn outline: its corner points, whether it closes on itself, and its style text, by
    // which fills and lines are recognised.
    struct Path
    {
        QList<QPointF> Points;
        bool Closed;
        QString Style;
    };
    QList<Path> paths;
    static const QRegularExpression pathPattern(QStringLiteral("<svg:path d=\"([^\"]*)\"\\s*style=\"([^\"]*)\""));
    // Collects the points of move and line commands alone; curves add nothing, which is enough for
    // rectangles and straight routes.
    static const QRegularExpression pointPattern(QStringLiteral("[ML]\\s*(-?[0-9.]+),(-?[0-9.]+)"));
    for (auto match = pathPattern.globalMatch(page); match.hasNext();) {
        const auto found = match.next();
        Path path{{}, found.captured(1).contains(u'Z'), found.captured(2)};
        for (auto point = pointPattern.globalMatch(found.captured(1)); point.hasNext();) {
            const auto p = point.next();
            path.Points << QPointF(p.captured(1).toDouble(), p.captured(2).toDouble());
        }
        paths << path;
    }
    // The lane "Office": diagram (40, 20)-(1100, 320) in points at 72 to the inch.
    const QColor lane(0xDC, 0x66, 0x33);
    QRectF laneBox;
    // The lane is found by its fill, 0x3366CC + 16, which has red DC, green 66 and blue 33. If no
    // outline has it, the box stays empty and the edge checks fail.
    for (const Path& path : paths)
        if (path.Closed && path.Style.contains(QStringLiteral("fill: ") + lane.name()))
            laneBox = QPolygonF(path.Points).boundingRect();
    // A diagram pixel is 72 / 96 = 0.75 points, so the left edge is 40 * 0.75 = 30, the right 1100
    // * 0.75 = 825, the top 15 and the bottom 240. No flip is needed, since y grows downwards in
    // SVG as in the diagram.
    EXPECT_NEAR(laneBox.left(), 30.0, 0.5);
    EXPECT_NEAR(laneBox.right(), 825.0, 0.5);
    EXPECT_NEAR(laneBox.top(), 15.0, 0.5);
    EXPECT_NEAR(laneBox.bottom(), 240.0, 0.5);

    // The connectors: open lines 1/96 inch wide, every segment level or upright; only the two
    // relationships with an undefined dock (1, at the origin of one and the destination of the
    // other) keep the straight line between their glued points.
    int connectors = 0, bent = 0, straight = 0;
    // Recognises connectors by their look, as the picture has no shape names: open, black and 0.75
    // points wide, which is 1/96 inch.
    for (const Path& path : paths) {
        // (The page's header line is a grey guide.)
        if (path.Closed || !path.Style.contains(QStringLiteral("stroke-width: 0.7500; stroke: #000000"))
            || path.Points.size() < 2)
            continue;
        ++connectors;
        bent += path.Points.size() > 2 ? 1 : 0;
        for (qsizetype i = 1; i < path.Points.size(); ++i) {
            const QPointF step = path.Points[i] - path.Points[i - 1];
            // A segment is level or upright when one of its two steps is practically zero; the
            // margin absorbs the rounding of the printed coordinates.
            if (std::abs(step.x()) < 0.01 || std::abs(step.y()) < 0.01)
                continue;
            // Counts diagonal segments. One is accepted only in a line of two points, so a route
            // with bends may not contain any.
            ++straight;
            EXPECT_EQ(path.Points.size(), 2) << "a diagonal segment in connector " << connectors << " at point " << i;
        }
    }
    EXPECT_EQ(connectors, 14);
    EXPECT_EQ(straight, 2);
    EXPECT_GE(bent, 10) << "routes with bends between their docks";

    // The cells agree: the geometry runs from the begin point to the end point.
    const QJsonObject dumped = mDump[QStringLiteral("pages")].toArray()[bpmnPage()].toObject();
    for (const auto& value : dumped[QStringLiteral("shapes")].toArray()) {
        const QJsonObject connector = value.toObject();
        if (connector[QStringLiteral("master")].toString() != QLatin1String("Dynamic connector"))
            continue;
        const QJsonObject rows = connector[QStringLiteral("sections")].toObject()[QStringLiteral("Geometry")].toObject();
        ASSERT_GE(rows.size(), 2);
        // Geometry rows are measured from the shape's lower left corner, so that corner is added
        // to compare them with the page coordinates of the begin and end cells.
        const double left = cellV(connector, QStringLiteral("PinX")).toDouble() - cellV(connector, QStringLiteral("LocPinX")).toDouble();
        const double bottom = cellV(connector, QStringLiteral("PinY")).toDouble() - cellV(connector, QStringLiteral("LocPinY")).toDouble();
        const auto rowAt = [&](const QJsonObject& pRow, const char* pCell) {
            return pRow[QLatin1String(pCell)].toArray().at(0).toString().toDouble();
        };
        const QJsonObject firstRow = rows[QStringLiteral("1")].toObject();
        // Rows are keyed from 1 upwards, so the count is also the key of the last row.
        const QJsonObject lastRow = rows[QString::number(rows.size())].toObject();
        EXPECT_NEAR(left + rowAt(firstRow, "X"), cellV(connector, QStringLiteral("BeginX")).toDouble(), 1e-9);
        EXPECT_NEAR(bottom + rowAt(firstRow, "Y"), cellV(connector, QStringLiteral("BeginY")).toDouble(), 1e-9);
        EXPECT_NEAR(left + rowAt(lastRow, "X"), cellV(connector, QStringLiteral("EndX")).toDouble(), 1e-9);
        EXPECT_NEAR(bottom + rowAt(lastRow, "Y"), cellV(connector, QStringLiteral("EndY")).toDouble(), 1e-9);
        // A negative size or a turned shape would break the simple addition used above; with the
        // size at least zero and the angle 0, local and page coordinates differ by the corner
        // alone.
        EXPECT_GE(cellV(connector, QStringLiteral("Width")).toDouble(), 0.0);
        EXPECT_GE(cellV(connector, QStringLiteral("Height")).toDouble(), 0.0);
        EXPECT_EQ(cellV(connector, QStringLiteral("Angle")), QStringLiteral("0"));
    }
}

// Opens the exported file with a new object and follows the import's order: attach, open, choose
// the page, read its shapes, then set the rules that turn kinds into types. It shows which types
// survive the round trip and which come back as a related one.
TEST_F(VisioExport, TheExportedFileReadsBackWithItsKindsAndTypes)
{
    ASSERT_TRUE(mSaved);
    officetest::MessageRecorder messages;
    kClassMSVisio visio;
    ASSERT_TRUE(visio.cVisio_Attach());
    ASSERT_TRUE(visio.cDrawing_Open(mWorld->File));
    ASSERT_TRUE(visio.cDrawing_Active());
    // Pages count from 1 here, and the choice is made before cPage_Active looks for the page.
    visio.ChosenPage = bpmnPage() + 1;
    ASSERT_TRUE(visio.cPage_Active());
    ASSERT_TRUE(visio.cPage_ReadShapes(false));
    ASSERT_TRUE(visio.cRules_SetDefault());
    // The kind found by the reader is more precise than the master's name: a "Task" comes back as
    // "Task Service" or "Task User". The rules below work on that kind.
    QHash<QString, QString> kindOf;   // shape id -> kind
    for (int i = 0; i < visio.ShapeCount; ++i)
        kindOf.insert(visio.ShapeID[i], visio.ShapeMaster[i]);
    // The type each exported type reads back as, through its kind and the default rules.
    auto importedType = [&](int pOcc) -> qint32 {
        for (const auto& shape : visio.vPage.Object->Shapes)
            if (shape->Data1 == mWorld->OccIds[0][pOcc]) {
                const QString kind = kindOf.value(QString::number(shape->ID));
                QString ruleKind;
                qint32 objType = 0;
                qint32 occType = 0;
                for (int r = 0; r < visio.cRules_Count(); ++r)
                    if (visio.cRules_Get(r, ruleKind, objType, occType) && ruleKind == kind)
                        return occType;
                return -1;
            }
        return -2;
    };
    // The drawing stores properties and not type numbers, so types that look alike there come back
    // as one. Row 5, a task of type 134 marked for compensation, returns as the plain task 190,
    // and row 11, type 153 with a visible marker, as 154.
    const struct { int occ; qint32 type; } roundTrip[] = {
        {2, 190}, {3, 191}, {4, 194}, {5, 190}, {6, 190}, {7, 197},           // 130..135 become 190
        {8, 150}, {9, 151}, {10, 152}, {11, 154}, {12, 154}, {13, 155}, {14, 156},   // 153 becomes 154
        {15, 162}, {16, 160}, {17, 171}, {18, 208}, {19, 189}, {20, 180},    // 167 to 160, 215 to 208, 186 to 180
    };
    for (const auto& c : roundTrip)
        EXPECT_EQ(importedType(c.occ), c.type) << FBpmnModel[c.occ].name;
    // The kinds of some shapes, and the connectors' ends on their shapes.
    QStringList kinds;
    for (int i = 0; i < visio.ShapeCount; ++i)
        kinds << visio.ShapeMaster[i];
    for (const char* kind : {"Task Service", "Task User", "Gateway Exclusive Event", "Gateway Exclusive Data with Marker",
                             "Start Event Timer", "End Event Terminate", "Pool / Lane", "Data Object"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;
    // The export puts this container on the page itself, without a row in the table. Read back as
    // a shape, it would become an object the model does not have.
    EXPECT_FALSE(kinds.join(QLatin1Char(';')).contains(QLatin1String("Swimlane List")));
    int matched = 0;
    // An end without a shape is recorded as "0". A connector counts as matched when both of its
    // ends have one, so a single lost end is enough to leave it out: 14 - 2 = 12.
    for (int c = 0; c < visio.CxnCount; ++c)
        if (visio.CxnMaster[c] == QLatin1String("Dynamic connector") && visio.CxnFromID[c] != QLatin1String("0")
            && visio.CxnToID[c] != QLatin1String("0"))
            ++matched;
    // Both ends found, except where a dock is the centre (2): an end deep inside a shape is not
    // matched to it (dock 2 at the origin, and at the destination opposite origin dock 13).
    EXPECT_EQ(matched, 12);
    EXPECT_TRUE(messages.Texts.isEmpty());
}

}  // namespace
