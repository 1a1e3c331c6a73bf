// The Visio class's tables and pure rules: page coordinates, colour formulas, the quarter-turn
// rule, connector bands, list positions, caption cleaning, markers, import rules, page titles
// and docks; and the application and drawing operations' edge cases.
#include "support/OfficeTools.h"
#include "VisioWorld.h"

#include "office/kClassMSVisio.h"
#include "platform/office/kVsdxDocument.h"
#include "support/TestEnv.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace {

// Collects the texts of one diagnostic hook while it lives.
struct LogRecorder
{
    // The sink is one process-wide hook and the lambda holds this, so a recorder must stay where
    // it was built, and two must not overlap: the second replaces the first one's sink.
    explicit LogRecorder(eLogHook pHook)
    {
        kfgSetLogSink([this, pHook](eLogHook pWhich, const QString& pText) {
            if (pWhich == pHook)
                Texts << pText;
        });
    }
    // Clears the sink instead of putting an earlier one back. Without this the next log call would
    // write into a destroyed Texts.
    ~LogRecorder() { kfgSetLogSink({}); }
    QStringList Texts;
};

}  // namespace

TEST(VisioTables, RectToPageFlipsYWithTheA4PageHeight)
{
    kClassMSVisio visio;
    ASSERT_TRUE(visiotest::startWithPage(visio));
    // The A4 page is 8.2677 in high, about 793.7 pixels at 96 per inch. The old bottom edge 110
    // gives 683.7, rounded to 684, and the old top edge 50 gives 744. The edges change roles, so
    // Top stays the smaller number.
    const TRect page = visio.FRect_ToPage(TRect{100, 50, 220, 110});
    EXPECT_EQ(page, (TRect{100, 684, 220, 744}));
    // A4 landscape in single precision, orientation 2.
    const kVsdxCells& cells = visio.vPage.Object->PageCells;
    EXPECT_NEAR(cells.value(QStringLiteral("PageWidth")).V.toDouble(), 11.692914, 1e-6);
    EXPECT_NEAR(cells.value(QStringLiteral("PageHeight")).V.toDouble(), 8.267716, 1e-6);
    // Compared exactly on purpose: 25.4F makes this a float division that is widened afterwards.
    // Dividing in double precision would pass the tolerance checks above and fail here.
    EXPECT_EQ(cells.value(QStringLiteral("PageWidth")).V.toDouble(), double(297 / 25.4F));
    EXPECT_EQ(cells.value(QStringLiteral("PrintPageOrientation")).V, QStringLiteral("2"));
    // FPage_Add makes the new page the current one, so vPage now gives the portrait page's cells.
    ASSERT_TRUE(visio.FPage_Add(210, 297));
    EXPECT_EQ(visio.vPage.Object->PageCells.value(QStringLiteral("PrintPageOrientation")).V, QStringLiteral("1"));
    // A square page counts as portrait: orientation 2 needs a width greater than the height, and
    // 200 against 200 gives 1.
    ASSERT_TRUE(visio.FPage_Add(200, 200));
    EXPECT_EQ(visio.vPage.Object->PageCells.value(QStringLiteral("PrintPageOrientation")).V, QStringLiteral("1"));
}

TEST(VisioTables, ColorFormulasReadAsTheirColours)
{
    kClassMSVisio visio;
    ASSERT_TRUE(visiotest::startWithPage(visio));
    // Colours are held with red in the lowest byte, so RGB(1,2,3) reads as 0x030201. HSL parts run
    // to 255: for HSL(0,255,64) the luminance is 0.251, v is twice that, 0.502, and 0.502 * 255 =
    // 128 = 0x80 in the red byte. Unreadable formulas give white; theme formulas do so without an
    // error, even when an RGB stands inside them.
    const struct { const char* formula; qint32 color; bool logged; } cases[] = {
        {"RGB(255,0,0)", 0x0000FF, false},
        {"RGB(0,128,0)", 0x008000, false},
        {"RGB(1,2,3) and more", 0x030201, false},
        {"HSL(0,0,0)", 0xFFFFFF, false},           // v = 0: white, not black
        {"HSL(0,0,255)", 0xFFFFFF, false},         // full luminance
        {"HSL(0,0,100)", 0x646464, false},         // grey
        {"HSL(0,255,64)", 0x000080, false},        // v = 0.502, m = 0: dark red
        {"THEMEVAL(\"FillColor\")", 0xFFFFFF, false},
        {"THEMEGUARD(RGB(1,2,3))", 0xFFFFFF, false},
        {"4", 0xFF0000, false},                    // entry 4 of the drawing's colours: blue
        {"2", 0x0000FF, false},
        {"abc", 0xFFFFFF, true},                   // no integer: logged
        {"RGB(1,x,3)", 0xFFFFFF, true},
        {"99", 0xFFFFFF, true},                    // no such entry
    };
    for (const auto& c : cases) {
        // Built anew for each formula, so an error logged by one case cannot count for the next.
        LogRecorder log(eLogHook::Error);
        EXPECT_EQ(visio.FColor_FromFormula(QString::fromLatin1(c.formula)), c.color) << c.formula;
        EXPECT_EQ(!log.Texts.isEmpty(), c.logged) << c.formula;
    }
}

TEST(VisioTables, FillColourFallsBackToTheBackgroundOnlyForBlack)
{
    kClassMSVisio visio;
    ASSERT_TRUE(visiotest::startWithPage(visio));
    kVsdxShape* shape = visiotest::addShape(visio, 1, 1, 1, 1);
    // Pattern 0 means no fill and gives white whatever the two colours are. With pattern 1 the
    // foreground counts unless it is black; then the background is taken, and if that is black too
    // the result is white. The last row says the same with colour entries instead of RGB formulas.
    const struct { const char* pattern; const char* fore; const char* back; qint32 color; } cases[] = {
        {"0", "RGB(255,0,0)", "RGB(0,0,255)", 0xFFFFFF},
        {"1", "RGB(255,0,0)", "RGB(0,0,255)", 0x0000FF},
        {"1", "RGB(0,0,0)", "RGB(0,128,0)", 0x008000},
        {"1", "RGB(0,0,0)", "RGB(0,0,0)", 0xFFFFFF},
        {"1", "0", "0", 0xFFFFFF},
    };
    for (const auto& c : cases) {
        shape->Cells[QStringLiteral("FillPattern")] = kVsdxCell{QString::fromLatin1(c.pattern), {}, {}};
        // The first text is black in every row while the formula carries the colour, so the red
        // and green results can only come from reading the formula.
        shape->Cells[QStringLiteral("FillForegnd")] = kVsdxCell{QStringLiteral("#000000"), QString::fromLatin1(c.fore), {}};
        shape->Cells[QStringLiteral("FillBkgnd")] = kVsdxCell{QStringLiteral("#000000"), QString::fromLatin1(c.back), {}};
        EXPECT_EQ(visio.cShape_GetFillColor(shape), c.color) << c.fore << " / " << c.back;
    }
}

TEST(VisioTables, QuarterTurnRuleAndTheRectangleItGives)
{
    // The turned bands are 45 to 135 and 225 to 315 degrees, both ends included, and the sign
    // makes no difference: 135 is turned, 136 is not, and the same holds for -135 and -136.
    const struct { int degrees; bool turned; } cases[] = {
        {0, false}, {40, false}, {44, false}, {45, true}, {50, true}, {90, true}, {135, true}, {136, false},
        {180, false}, {224, false}, {225, true}, {315, true}, {316, false}, {-44, false}, {-45, true},
        {-90, true}, {-135, true}, {-136, false}, {-225, true}, {-315, true}, {-316, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassMSVisio::FAngle_IsQuarterTurn(c.degrees), c.turned) << c.degrees;

    kClassMSVisio visio;
    ASSERT_TRUE(visiotest::startWithPage(visio));
    // A height of 11 in gives 1056 pixels, which keeps the expected rectangles in whole numbers.
    visio.vPage.Object->PageCells[QStringLiteral("PageHeight")].V = QStringLiteral("11");
    kVsdxShape* shape = visiotest::addShape(visio, 2, 10, 2, 1);
    TRect rect;
    visio.cShape_GetRect(shape, rect);
    EXPECT_EQ(rect, (TRect{96, 48, 288, 144}));   // 1056 - 960 - 48 = 48
    for (double angle : {M_PI / 2, -M_PI / 2}) {
        // Angles are stored in radians. The centre stays at (192, 96) while the size goes from 192
        // x 96 to 96 x 192, so the left edge is 192 - 48 = 144 and the top is 96 - 96 = 0.
        shape->cSetValue(QStringLiteral("Angle"), angle);
        visio.cShape_GetRect(shape, rect);
        EXPECT_EQ(rect, (TRect{144, 0, 240, 192})) << angle;   // width and height exchanged
    }
    // 40 degrees lies below the 45 degree limit, so the shape keeps its unturned width of 2 in,
    // 192 pixels. The rectangle is not the bounding box of the tilted shape.
    shape->cSetValue(QStringLiteral("Angle"), 40 * M_PI / 180);
    visio.cShape_GetRect(shape, rect);
    EXPECT_EQ(rect.Width(), 192);
    // A half turn leaves width and height in their places, so it is treated like no turn.
    shape->cSetValue(QStringLiteral("Angle"), M_PI);
    visio.cShape_GetRect(shape, rect);
    EXPECT_EQ(rect.Width(), 192);
}

TEST(VisioTables, ConnectorEndsFindShapesInTheirBands)
{
    kClassMSVisio visio;
    // The search reads only these three fields, so no Visio has to be started. They are parallel:
    // entry n of ShapeID names the shape whose rectangle is entry n of ShapeRect, and ShapeCount
    // must match both.
    visio.ShapeCount = 2;
    visio.ShapeID = {QStringLiteral("1"), QStringLiteral("2")};
    visio.ShapeRect = {TRect{100, 100, 200, 200}, TRect{157, 100, 257, 200}};
    // A point matches an edge when it is less than 4 pixels away, on either side. The doubled band
    // is for a point inside a shape: (150, 150) is 7 pixels left of the second shape's edge at 157
    // and matches below 8. For a point outside, the band is not doubled, or (96, 150) would match
    // the first shape. The docks are numbered as in FDock_Position: 10 is the middle of the left
    // edge, 4 of the top and 13 of the right.
    const struct { int x, y; const char* id; int dock; } cases[] = {
        {97, 150, "1", 10},    // 3 pixels outside the left edge
        {96, 150, "0", -1},    // 4 pixels outside: none
        {150, 97, "1", 4},     // above the top edge's middle
        {203, 150, "1", 13},   // 3 pixels outside the right edge
        {150, 150, "2", 10},   // deep inside the first: the band doubles, the second matches at 8
        {400, 400, "0", -1},
    };
    for (const auto& c : cases) {
        // Starts with a text that no case expects, so the "0" for no match is shown to be written
        // by the search.
        QString id = QStringLiteral("x");
        int dock = -1;
        const bool found = visio.FConnector_FindShape(QPoint(c.x, c.y), id, dock);
        EXPECT_EQ(id, QString::fromLatin1(c.id)) << c.x << "," << c.y;
        EXPECT_EQ(found, c.dock >= 0);
        EXPECT_EQ(dock, c.dock) << c.x << "," << c.y;
    }
    // Of two bands that hold the point, the earlier shape wins.
    visio.ShapeRect = {TRect{100, 100, 200, 200}, TRect{201, 100, 300, 200}};
    // The point at 199 is 1 pixel inside the first shape's right edge and 2 pixels outside the
    // second one's left edge at 201, so it is within 4 pixels of both.
    QString id;
    int dock = 0;
    EXPECT_TRUE(visio.FConnector_FindShape(QPoint(199, 150), id, dock));
    EXPECT_EQ(id, QStringLiteral("1"));
}

TEST(VisioTables, ListPositionsAreReadAndRewrittenInTheFormula)
{
    // A position has one or two digits and must be followed by a comma. Three digits, no digits or
    // a missing comma are refused, and the caller's index then keeps its -1.
    const struct { const char* formula; int index; } reads[] = {
        {"INDEX(0,Prop.BpmnTaskType.Format)", 0}, {"INDEX(7,Prop.X.Format)", 7}, {"INDEX(12,Prop.X.Format)", 12},
        {"INDEX(100,Prop.X.Format)", -1}, {"INDEX(,Prop.X.Format)", -1}, {"Service", -1}, {"INDEX(3", -1},
    };
    for (const auto& c : reads) {
        int index = -1;
        EXPECT_EQ(kClassMSVisio::FFormula_GetListIndex(QString::fromLatin1(c.formula), index), c.index >= 0) << c.formula;
        EXPECT_EQ(index, c.index) << c.formula;
    }
    // The count limits how many INDEX( positions are replaced, from left to right: with 1 only the
    // first of two changes. A count of 0 succeeds and returns the formula as it was. A null result
    // marks a formula that must be refused, either because it has no INDEX( or because no comma
    // ends the position.
    const struct { const char* formula; int count; const char* result; } writes[] = {
        {"INDEX(0,Prop.L.Format)", 1, "INDEX(3,Prop.L.Format)"},
        {"IF(INDEX(1,A)>0,INDEX(2,B),C)", 2, "IF(INDEX(3,A)>0,INDEX(3,B),C)"},
        {"IF(INDEX(1,A)>0,INDEX(2,B),C)", 1, "IF(INDEX(3,A)>0,INDEX(2,B),C)"},
        {"INDEX(0,Prop.L.Format)", 0, "INDEX(0,Prop.L.Format)"},
        {"INDEX(0", 1, nullptr},
        {"TRUE", 1, nullptr},
    };
    for (const auto& c : writes) {
        QString result = QStringLiteral("untouched");
        EXPECT_EQ(kClassMSVisio::FFormula_SetListIndex(QString::fromLatin1(c.formula), 3, result, c.count), c.result != nullptr)
            << c.formula;
        if (c.result) {
            EXPECT_EQ(result, QString::fromLatin1(c.result));
        }
    }
}

TEST(VisioTables, CaptionsAreCleanedToOneLine)
{
    // Each run of blanks, tabs, line breaks or vertical tabs becomes one space, however long it
    // is, and both ends are trimmed. A caption of blanks alone becomes empty. Accented letters
    // must pass unchanged.
    const struct { QString text; QString clean; } cases[] = {
        {QStringLiteral("  Order\r\nentry\t\tcheck  "), QStringLiteral("Order entry check")},
        {QStringLiteral("a") + QString(20, QLatin1Char(' ')) + QStringLiteral("b"), QStringLiteral("a b")},
        {QString(7, QLatin1Char(' ')), QString()},
        {QStringLiteral("x\n\ry\vz"), QStringLiteral("x y z")},
        {QStringLiteral("Ação  Straße"), QStringLiteral("Ação Straße")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassMSVisio::FText_Clean(c.text), c.clean) << c.text.toStdString();
}

TEST(VisioTables, TextBetweenMarkers)
{
    // These are the fixed parts of a list direction formula; the sheet name stands between them.
    const QString start = QStringLiteral("User.msvSDListDirection=1,0,IF(");
    const QString end = QStringLiteral("!User.msvSDListDirection=0,1,0)))");
    QString out;
    // The start marker ends with the second IF(, so the first Sheet.7 is skipped. The blanks
    // around the second one are trimmed from the result.
    EXPECT_TRUE(kClassMSVisio::FTextBetween(
        QStringLiteral("IF(Sheet.7!User.msvSDListDirection=1,0,IF( Sheet.7 !User.msvSDListDirection=0,1,0)))"), start, end, out));
    EXPECT_EQ(out, QStringLiteral("Sheet.7"));
    // Markers that touch are a success with an empty text, so callers must tell an empty result
    // from a failure by the return value.
    EXPECT_TRUE(kClassMSVisio::FTextBetween(start + end, start, end, out));
    EXPECT_EQ(out, QString());
    out = QStringLiteral("kept");
    EXPECT_FALSE(kClassMSVisio::FTextBetween(QStringLiteral("IF(1,0)"), start, end, out));
    // The end marker counts only after the start marker; in the reverse order nothing is found and
    // out keeps its old text.
    EXPECT_FALSE(kClassMSVisio::FTextBetween(end + start, start, end, out));
    EXPECT_EQ(out, QStringLiteral("kept"));
}

TEST(VisioTables, DefaultImportRules)
{
    kClassMSVisio visio;
    QString kind;
    qint32 objType = 0;
    qint32 occType = 0;
    // The rule table is empty until cRules_SetDefault fills it, so even index 0 is refused before
    // that.
    EXPECT_EQ(visio.cRules_Count(), 0);
    EXPECT_FALSE(visio.cRules_Get(0, kind, objType, occType));
    ASSERT_TRUE(visio.cRules_SetDefault());
    EXPECT_EQ(visio.cRules_Count(), 65);
    // The 65 rules follow in blocks: 10 tasks, 2 sub-processes, the lane, 8 gateways, 13 each of
    // start, intermediate and end events, and 5 others. Thus start events begin at 21,
    // intermediate ones at 34 and end events at 47. A kind without a type of its own takes the
    // plain one, as Start Event Cancel takes 160. For Pool / Lane the two numbers differ, 20 and
    // 146.
    const struct { int index; const char* kind; qint32 objType, occType; } rules[] = {
        {0, "Task None", 190, 190}, {1, "Task Service", 191, 191}, {6, "Task Abstract", 190, 190},
        {8, "Task Instantiating Receive", 193, 193}, {9, "Task Business Rule", 196, 196},
        {10, "Collapsed Sub-Process", 93, 93}, {11, "Expanded Sub-Process", 93, 93}, {12, "Pool / Lane", 20, 146},
        {13, "Gateway Exclusive Data", 150, 150}, {14, "Gateway Exclusive Event", 155, 155},
        {17, "Gateway Parallel Event", 151, 151}, {20, "Gateway Exclusive Data with Marker", 154, 154},
        {21, "Start Event None", 160, 160}, {25, "Start Event Cancel", 160, 160}, {33, "Start Event Parallel Multiple", 206, 206},
        {34, "Intermediate Event None", 170, 170}, {43, "Intermediate Event Terminate", 170, 170},
        {46, "Intermediate Event Parallel Multiple", 209, 209}, {47, "End Event None", 180, 180},
        {56, "End Event Terminate", 189, 189}, {59, "End Event Parallel Multiple", 180, 180},
        {60, "Group", 142, 142}, {61, "Message", 143, 143}, {62, "Data Object", 140, 140}, {63, "Data Store", 144, 144},
        {64, "Text Annotation", 80, 80},
    };
    for (const auto& r : rules) {
        ASSERT_TRUE(visio.cRules_Get(r.index, kind, objType, occType)) << r.index;
        EXPECT_EQ(kind, QString::fromLatin1(r.kind)) << r.index;
        EXPECT_EQ(objType, r.objType) << r.index;
        EXPECT_EQ(occType, r.occType) << r.index;
    }
    // 65 is the first index past the last rule; the limit is the rule count, and a negative index
    // is refused as well.
    for (int refused : {65, 119, 120, -1})
        EXPECT_FALSE(visio.cRules_Get(refused, kind, objType, occType)) << refused;
    // A larger count is set back to 65.
    visio.BpmnMasterCount = 100;
    visio.cRules_SetDefault();
    EXPECT_EQ(visio.cRules_Count(), 65);
}

TEST(VisioTables, BpmnKindNamesAndEventTypes)
{
    // Valid tasks are 0 to 9 and gateways 0 to 7, so 10 and 8 are the first values past the end
    // and give the general name. Events differ: a trigger past the end gives an empty name, an
    // unknown event type a text that begins with BPMN Event.
    EXPECT_EQ(kClassMSVisio::FBpmn_TaskKindName(10), QStringLiteral("BPMN Task"));
    EXPECT_EQ(kClassMSVisio::FBpmn_GatewayKindName(8), QStringLiteral("BPMN Gateway"));
    EXPECT_EQ(kClassMSVisio::FBpmn_EventKindName(0, 13), QString());
    EXPECT_TRUE(kClassMSVisio::FBpmn_EventKindName(6, 1).startsWith(QLatin1String("BPMN Event")));
    EXPECT_EQ(kClassMSVisio::FBpmn_EventKindName(0, 2), QStringLiteral("Start Event Timer"));
    // A trigger that is out of range, or that has no number of its own for this event type, falls
    // back to the plain event: 160 for start, 170 for intermediate, 180 for end. So (0, 13), (2,
    // -1) and (5, 12) still give a usable type, although trigger 13 has no name.
    const struct { int eventType, trigger; qint32 type; } events[] = {
        {0, 13, 160}, {5, 12, 180}, {0, 9, 160}, {1, 8, 205}, {2, 1, 171}, {3, 8, 208}, {6, 7, 177}, {5, 9, 189},
        {5, 13, 180}, {2, -1, 170},
    };
    for (const auto& e : events)
        EXPECT_EQ(kClassMSVisio::FBpmn_EventObjType(e.eventType, e.trigger), e.type) << e.eventType << "/" << e.trigger;
}

TEST(VisioTables, DockTable)
{
    // Positions are fractions of the shape's width and height, with y counted upwards from the
    // bottom. Docks 3 to 5 run along the top, 6 to 8 along the bottom, 9 to 11 down the left side
    // and 12 to 14 down the right; 2 is the centre. The others tested, 0, 1 and 15, give (0, 0).
    const struct { int dock; double x, y; } docks[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0.5, 0.5}, {3, 0.25, 1}, {4, 0.5, 1}, {5, 0.75, 1}, {6, 0.25, 0}, {7, 0.5, 0},
        {8, 0.75, 0}, {9, 0, 0.75}, {10, 0, 0.5}, {11, 0, 0.25}, {12, 1, 0.75}, {13, 1, 0.5}, {14, 1, 0.25}, {15, 0, 0},
    };
    for (const auto& d : docks) {
        // Starts at -1 so that an expected 0 proves the function wrote it.
        double x = -1;
        double y = -1;
        kClassMSVisio::FDock_Position(d.dock, x, y);
        EXPECT_EQ(x, d.x) << d.dock;
        EXPECT_EQ(y, d.y) << d.dock;
    }
}

TEST(VisioTables, PageTitlesAreMadeUnique)
{
    officetest::MessageRecorder messages;
    kClassMSVisio visio;
    ASSERT_TRUE(visio.cVisio_Start(true));
    ASSERT_TRUE(visio.cDrawing_New(QStringLiteral("VIMO Derariz")));
    ASSERT_TRUE(visio.cPage_New(QStringLiteral("Model")));
    ASSERT_TRUE(visio.cPage_New(QStringLiteral("Model")));
    // Titles are compared with case, so "model" is free beside "Model" and gets no number. The
    // next "Model" finds #1 taken and becomes #2.
    ASSERT_TRUE(visio.cPage_New(QStringLiteral("model")));
    ASSERT_TRUE(visio.cPage_New(QStringLiteral("Model")));
    const kVsdxDocument& document = *visio.vDocument.Object;
    QStringList names;
    for (const auto& page : document.Pages)
        names << page->NameU;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Model"), QStringLiteral("Model #1"), QStringLiteral("model"),
                                  QStringLiteral("Model #2")}));
    EXPECT_TRUE(messages.Texts.isEmpty());

    // Every candidate taken: the message with the title as given, and no page.
    kVsdxDocument& full = *visio.vDocument.Object;
    // Numbers 1 and 2 exist from the calls above, so 3 to 4999 use up the rest of the candidates.
    // The pages go straight into the document, which owns them after the move.
    for (int n = 3; n <= 4999; ++n) {
        auto page = std::make_unique<kVsdxPage>();
        page->ID = 100 + n;
        page->NameU = QStringLiteral("Model #%1").arg(n);
        full.Pages.push_back(std::move(page));
    }
    const size_t before = full.Pages.size();
    EXPECT_FALSE(visio.cPage_New(QStringLiteral("Model")));
    EXPECT_EQ(full.Pages.size(), before);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.first(), QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Visio no puede \r\n \r\n crear dos páginas "
                                                     "con el mismo título \r\n \r\n nombre de la página: Model"));
}

TEST(VisioTables, ApplicationAndDrawingEdgeCases)
{
    officetest::MessageRecorder messages;
    {
        // Quit before any drawing: the first Count fails.
        kClassMSVisio visio;
        ASSERT_TRUE(visio.cVisio_Start(true));
        // With no drawing made, vDocuments was never set, so quitting fails and the application
        // object must survive for the calls below.
        EXPECT_FALSE(visio.cVisio_Quit());
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_EQ(messages.Texts.first(), QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Sistema no puede \r\n \r\n cerrar el aplicación Visio "));
        EXPECT_EQ(visio.vApplication.State, eVisioVariant::Object);
        // The window: sizes below 100 become 100.
        EXPECT_TRUE(visio.cVisio_SetWindowPos(10, 20, 50, 0));
        // The width 50 and the height 0 are both raised to 100, so the right edge is 10 + 100 and
        // the bottom 20 + 100.
        EXPECT_EQ(visio.WindowRect, (TRect{10, 20, 110, 120}));
        EXPECT_EQ(visio.WindowState, 16);
        EXPECT_TRUE(visio.cVisio_Maximize());
        EXPECT_EQ(visio.WindowState, 1073741824);
    }
    {
        kClassMSVisio visio;
        // Window calls need an application that was started with true: they fail before any start,
        // and moving the window also fails after a start with false.
        EXPECT_FALSE(visio.cVisio_SetWindowPos(0, 0, 500, 500));
        EXPECT_FALSE(visio.cVisio_Maximize());
        ASSERT_TRUE(visio.cVisio_Start(false));
        EXPECT_FALSE(visio.cVisio_SetWindowPos(0, 0, 500, 500));
    }
    // One recorder serves all the blocks, so the quit message must go before the next count.
    messages.Texts.clear();
    {
        // A missing file: its message, and the documents untouched.
        kClassMSVisio visio;
        ASSERT_TRUE(visio.cVisio_Start(true));
        const QString missing = vimotest::newTempDir() + QStringLiteral("/nothing.vsdx");
        EXPECT_FALSE(visio.cDrawing_Open(missing));
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_EQ(messages.Texts.first(), QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Visio no puede \r\n \r\n encontrar el archivo "
                                                         "de dibujo \r\n \r\n ") + missing);
        // The file is checked before the document collection is fetched, so the variant is still
        // Empty and not Object.
        EXPECT_EQ(visio.vDocuments.State, eVisioVariant::Empty);
        // A new drawing: header and the date footer in the one fixed form.
        ASSERT_TRUE(visio.cDrawing_New(QStringLiteral("VIMO Derariz")));
        EXPECT_EQ(visio.vDocument.Object->HeaderRight, QStringLiteral("VIMO Derariz"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                        .match(visio.vDocument.Object->FooterRight).hasMatch())
            << visio.vDocument.Object->FooterRight.toStdString();
        // Quit after a save closes every document, stencils included, and leaves integers 0.
        visio.cStencils_Open(true);
        EXPECT_TRUE(visio.OwnStencilOpen);
        // Six documents come from cStencils_Open(true) and one is the new drawing; saving and
        // closing the drawing leaves the six.
        EXPECT_EQ(visio.cDocuments().size(), 7u);
        const QString file = vimotest::newTempDir() + QStringLiteral("/quit.vsdx");
        EXPECT_TRUE(visio.cDrawing_SaveAsClose(file));
        EXPECT_EQ(visio.cDocuments().size(), 6u);
        EXPECT_TRUE(visio.cVisio_Quit());
        EXPECT_TRUE(visio.cDocuments().empty());
        // Zero is a state of its own, different from the Empty of a variant that was never set.
        // After quitting, the window calls are refused as they were before the start.
        for (eVisioVariant state : {visio.vApplication.State, visio.vDocuments.State, visio.vDocument.State,
                                    visio.vWindow.State, visio.vPage.State, visio.vShape.State, visio.vMaster.State})
            EXPECT_EQ(state, eVisioVariant::Zero);
        EXPECT_FALSE(visio.cVisio_Maximize());
    }
}

// A shape whose cells cannot be reached gives the fixed rectangle (10, 10, 100, 100) and logs
// nothing: no current page (the page height is read first), a shape outside every drawing, no shape.
TEST(VisioTables, ShapeRectAfterAnErrorIsTheFixedRectangle)
{
    // Declared outside the table because a lambda returns its address; it must outlive the loop.
    kVsdxShape orphan;
    QStringList logged;
    // Takes the texts of every hook, unlike LogRecorder, since the fallback has to be silent on
    // all of them.
    kfgSetLogSink([&](eLogHook, const QString& pText) { logged << pText; });
    const struct
    {
        const char* cause;
        std::function<kVsdxShape*(kClassMSVisio&)> setUp;
    } cases[] = {
        {"no page",
         [](kClassMSVisio& pVisio) {
             kVsdxShape* shape = visiotest::addShape(pVisio, 2, 3, 1, 0.5);
             // The shape itself stays intact; only the current page is taken away, so the failure
             // comes from reading the page height.
             pVisio.vPage.cZero();
             return shape;
         }},
        {"shape of no drawing",
         [&](kClassMSVisio&) {
             // One real cell is set, so the failure comes from the shape belonging to no drawing
             // and not from its being empty.
             orphan.cSetValue(QStringLiteral("Width"), 1);
             return &orphan;
         }},
        {"no shape", [](kClassMSVisio&) { return static_cast<kVsdxShape*>(nullptr); }},
    };
    for (const auto& c : cases) {
        // A new instance for each case, because the first one leaves its page variant zeroed.
        kClassMSVisio visio;
        ASSERT_TRUE(visiotest::startWithPage(visio)) << c.cause;
        kVsdxShape* shape = c.setUp(visio);
        // None of these values occurs in the fixed rectangle, so a rectangle left as it was cannot
        // pass.
        TRect rect{1, 2, 3, 4};
        visio.cShape_GetRect(shape, rect);
        EXPECT_EQ(rect.Left, 10) << c.cause;
        EXPECT_EQ(rect.Top, 10) << c.cause;
        EXPECT_EQ(rect.Right, 100) << c.cause;
        EXPECT_EQ(rect.Bottom, 100) << c.cause;
    }
    // The sink refers to the local list, so it is removed before the list ends and before the
    // ordinary reading below.
    kfgSetLogSink({});
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
    // The same shape on its open page reads in pixels: pin (2, 3) in, 1 x 0.5 in, page 8.27 in high.
    kClassMSVisio visio;
    ASSERT_TRUE(visiotest::startWithPage(visio));
    TRect rect;
    visio.cShape_GetRect(visiotest::addShape(visio, 2, 3, 1, 0.5), rect);
    // The pin is the centre: 2 in is 192 pixels and half the width is 48, which gives 144 and 240.
    EXPECT_EQ(rect.Left, 144);
    EXPECT_EQ(rect.Right, 240);
}
