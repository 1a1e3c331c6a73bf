// Masters, shape placement, custom properties and stencils on the program's own stencils: the
// master choice with its messages and traces, BPMN rows, lists, stencils opened once.
#include "support/OfficeTools.h"
#include "VisioWorld.h"

#include "office/kClassMSVisio.h"
#include "platform/office/kVsdxDocument.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

namespace {

struct TraceRecorder
{
    TraceRecorder()
    {
        kfgSetLogSink([this](eLogHook pHook, const QString& pText) {
            if (pHook == eLogHook::Trace)
                Texts << pText;
        });
    }
    ~TraceRecorder() { kfgSetLogSink({}); }
    QStringList Texts;
};

// A started Visio with the given stencils open, a new drawing and an A4 page.
bool start(kClassMSVisio& pVisio, const QStringList& pStencils)
{
    if (!pVisio.cVisio_Start(false))
        return false;
    for (const QString& stencil : pStencils)
        if (!pVisio.FStencil_Open(stencil))
            return false;
    return pVisio.cDrawing_New(QStringLiteral("VIMO Derariz")) && pVisio.FPage_Add(297, 210);
}

QString masterOf(kClassMSVisio& pVisio, kVsdxShape* pShape)
{
    const kVsdxMaster* master = pVisio.vDocument.Object->cMasterById(pShape->Master);
    return master ? master->NameU : QString();
}

QString propFormula(kClassMSVisio& pVisio, kVsdxShape* pShape, int pRow)
{
    return pVisio.FCell_FormulaU(pVisio.FCellsSRC(pShape, 243, pRow, 0));
}

}  // namespace

TEST(VisioShapes, BpmnMasterWinsAndGetsItsRows)
{
    officetest::MessageRecorder messages;
    TraceRecorder traces;
    kClassMSVisio visio;
    ASSERT_TRUE(start(visio, {QStringLiteral("BASIC_M.VSS"), QStringLiteral("BPMN_M.VSS")}));
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S1"), 131, 255, TRect{100, 50, 220, 110}, QStringLiteral("Ellipse"), 0));
    kVsdxShape* task = visio.vShape.Object;
    EXPECT_EQ(masterOf(visio, task), QStringLiteral("Task"));
    EXPECT_EQ(task->Data1, QStringLiteral("S1"));
    EXPECT_EQ(propFormula(visio, task, 6), QStringLiteral("INDEX(0,Prop.BpmnTaskType.Format)"));
    EXPECT_EQ(visio.FCell_FormulaU(visio.FCellsSRC(task, 1, 3, 0)), QStringLiteral("RGB(255,0,0)"));
    EXPECT_NEAR(visio.FCell_ResultIU(visio.FCellsSRC(task, 1, 1, 0)), 1.666667, 1e-6);
    EXPECT_DOUBLE_EQ(visio.FCell_ResultIU(visio.FCellsSRC(task, 1, 1, 1)), 7.4375);
    EXPECT_TRUE(traces.Texts.contains(QStringLiteral("MasterName = Task")));
    // Gateway 153: row 5 index 0, row 7 TRUE; 150 leaves row 7 as the master has it.
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S2"), 153, 0, TRect{300, 50, 360, 110}, QStringLiteral("Decision"), 0));
    EXPECT_EQ(propFormula(visio, visio.vShape.Object, 5), QStringLiteral("INDEX(0,Prop.BpmnGatewayType.Format)"));
    EXPECT_EQ(propFormula(visio, visio.vShape.Object, 7), QStringLiteral("TRUE"));
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S3"), 150, 0, TRect{400, 50, 460, 110}, QStringLiteral("Decision"), 0));
    EXPECT_EQ(propFormula(visio, visio.vShape.Object, 7), QStringLiteral("FALSE"));
    // An exported event reads back with its event type and trigger.
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S4"), 212, 0, TRect{500, 50, 540, 90}, QStringLiteral("Circle"), 0));
    int eventType = -1;
    int trigger = -1;
    ASSERT_TRUE(visio.FBpmn_GetEventType(visio.vShape.Object, eventType, trigger));
    EXPECT_EQ(eventType, 5);
    EXPECT_EQ(trigger, 12);
    QString kind;
    ASSERT_TRUE(visio.FShape_Kind(visio.vShape.Object, kind));
    EXPECT_EQ(kind, QStringLiteral("End Event Parallel Multiple"));
    EXPECT_EQ(kClassMSVisio::FBpmn_EventObjType(eventType, trigger), 180);   // 212 becomes 180
    // Task subtypes: the loop row, the flags; 6 writes nothing.
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S5"), 194, 0, TRect{100, 200, 220, 260}, QStringLiteral("Task"), 3));
    EXPECT_EQ(propFormula(visio, visio.vShape.Object, 5), QStringLiteral("INDEX(3,Prop.BpmnLoopType.Format)"));
    traces.Texts.clear();
    EXPECT_FALSE(visio.FBpmn_SetTaskSubtype(visio.vShape.Object, 6));
    EXPECT_EQ(traces.Texts, QStringList{QStringLiteral("Subtype not found")});
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST(VisioShapes, MissingMastersFallBackToRectangle)
{
    officetest::MessageRecorder messages;
    TraceRecorder traces;
    kClassMSVisio visio;
    ASSERT_TRUE(start(visio, {QStringLiteral("BASIC_M.VSS")}));
    // No Task master: the dialog's master, no BPMN rows, no line.
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S1"), 131, 0, TRect{100, 50, 220, 110}, QStringLiteral("Ellipse"), 0));
    EXPECT_EQ(masterOf(visio, visio.vShape.Object), QStringLiteral("Ellipse"));
    EXPECT_TRUE(traces.Texts.contains(QStringLiteral("The Visio Stencil MUST BE Task")));
    EXPECT_NE(visio.vShape.Object->Cells.value(QStringLiteral("LineWeight")).V.toDouble(), double(1 / 72.0F));
    // "Rounded process" is drawn as a rectangle without a message.
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S2"), 47, 0, TRect{300, 50, 420, 110}, QStringLiteral("Rounded process"), 0));
    EXPECT_EQ(masterOf(visio, visio.vShape.Object), QStringLiteral("Rectangle"));
    EXPECT_TRUE(messages.Texts.isEmpty());
    // A master no stencil holds: the message, a rectangle with the 1-point black line even for BPMN.
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S3"), 191, 0, TRect{500, 50, 620, 110}, QStringLiteral("Nowhere"), 0));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Master not found: Nowhere")});
    EXPECT_EQ(masterOf(visio, visio.vShape.Object), QStringLiteral("Rectangle"));
    EXPECT_EQ(visio.vShape.Object->Cells.value(QStringLiteral("LineWeight")).V.toDouble(), double(1 / 72.0F));
    // No Rectangle either: the second message and false.
    kClassMSVisio bare;
    ASSERT_TRUE(start(bare, {}));
    messages.Texts.clear();
    EXPECT_FALSE(bare.cShape_Draw(QStringLiteral("S4"), 11, 0, TRect{0, 0, 10, 10}, QStringLiteral("Function"), 0));
    EXPECT_EQ(messages.Texts, (QStringList{QStringLiteral("Master not found: Function"),
                                           QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Visio no puede \r\n \r\n encontrar el master \r\n \r\n Function")}));
    // A connector without "Dynamic connector": its message, nothing drawn.
    messages.Texts.clear();
    kVsdxShape* a = visiotest::addShape(visio, 1, 1, 1, 1);
    kVsdxShape* b = visiotest::addShape(visio, 3, 1, 1, 1);
    a->Data1 = QStringLiteral("A");
    b->Data1 = QStringLiteral("B");
    EXPECT_FALSE(visio.cConnector_Add(1, QStringLiteral("A"), QStringLiteral("x"), 10, 13, QStringLiteral("B")));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Visio no puede \r\n \r\n encontrar el master \r\n \r\n Dynamic connector")});
    EXPECT_FALSE(visio.cConnector_Add(1, QStringLiteral("A"), QStringLiteral("x"), 10, 13, QStringLiteral("C")));   // no shape: skipped
    EXPECT_EQ(messages.Texts.size(), 1);
}

TEST(VisioShapes, MasterSearchIgnoresCaseTheStencilCheckDoesNot)
{
    kClassMSVisio visio;
    ASSERT_TRUE(start(visio, {}));
    // The drawing's own stencil holds a master named "task" in lower case.
    kVsdxMaster lower;
    lower.NameU = QStringLiteral("task");
    lower.Shapes.push_back(std::make_unique<kVsdxShape>());
    lower.Shapes.front()->cSetValue(QStringLiteral("Width"), 1);
    lower.Shapes.front()->cSetValue(QStringLiteral("Height"), 0.5);
    visio.vDocument.Object->cImportMaster(lower);
    EXPECT_TRUE(visio.FMaster_Exists(QStringLiteral("Task")));
    TraceRecorder traces;
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S1"), 131, 0, TRect{0, 0, 96, 48}, QStringLiteral("Ellipse"), 0));
    EXPECT_EQ(masterOf(visio, visio.vShape.Object), QStringLiteral("task"));
    EXPECT_TRUE(traces.Texts.contains(QStringLiteral("The Visio Stencil MUST BE Task")));
}

TEST(VisioShapes, StencilsOpenOnceAndMasterTables)
{
    kClassMSVisio visio;
    ASSERT_TRUE(visio.cVisio_Start(false));
    visio.cStencils_Open(false);
    EXPECT_FALSE(visio.OwnStencilOpen);
    EXPECT_EQ(visio.cDocuments().size(), 5u);
    visio.cStencils_Open(true);
    EXPECT_TRUE(visio.OwnStencilOpen);
    EXPECT_EQ(visio.cDocuments().size(), 6u);
    EXPECT_TRUE(visio.FStencil_IsOpen(QStringLiteral("BPMN_M.VSS")));
    EXPECT_FALSE(visio.FStencil_IsOpen(QStringLiteral("bpmn_m.vss")));
    EXPECT_FALSE(visio.FStencil_Open(QStringLiteral("/etc/passwd")));   // only the program's own stencils
    // Own-stencil records: names and colours by position, no types, so every type falls back.
    visio.cMasterTable_OwnStencil();
    EXPECT_EQ(visio.MasterTable[1].MasterName, QStringLiteral("Process Heading"));
    EXPECT_EQ(visio.MasterTable[1].Color, 0xFFFF00);
    EXPECT_EQ(visio.MasterTable[20].MasterNameAlt, QStringLiteral("Paper tape"));
    EXPECT_EQ(visio.MasterCount, 0);
    EXPECT_EQ(visio.cMaster_ByObjType(11), QStringLiteral("Rectangle"));
    // The program's masters hold every name the own stencil asks for.
    for (const char* name : {"Activity", "Process Heading", "Subprocess", "Paper tape", "Terminator", "Decision", "AND", "OR",
                             "XOR", "Off-page reference", "Rectangle", "Pool / Lane", "Dynamic connector", "Task", "Gateway",
                             "Start Event", "Intermediate Event", "End Event"})
        EXPECT_TRUE(visio.FMaster_Exists(QString::fromLatin1(name))) << name;
}

TEST(VisioShapes, CustomPropertyRowsOnAShape)
{
    kClassMSVisio visio;
    ASSERT_TRUE(start(visio, {QStringLiteral("BPMN_M.VSS")}));
    ASSERT_TRUE(visio.FShape_Drop(QStringLiteral("S1"), QStringLiteral("Task"), false, TRect{0, 0, 96, 48}));
    kVsdxShape* task = visio.vShape.Object;
    TraceRecorder traces;
    int index = -1;
    EXPECT_FALSE(visio.cProp_GetListIndex(task, 3, index));   // a plain value
    EXPECT_EQ(traces.Texts, QStringList{QStringLiteral("Error on reading formula for Custom Property")});
    traces.Texts.clear();
    EXPECT_FALSE(visio.cProp_GetListIndex(task, 40, index));  // no such row
    EXPECT_EQ(traces.Texts, QStringList{QStringLiteral("Error on try to read Custom property formula")});
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(visio.cProp_SetListIndex(task, 6, 1, 3));
    ASSERT_TRUE(visio.cProp_GetListIndex(task, 6, index));
    EXPECT_EQ(index, 3);
    QString kind;
    ASSERT_TRUE(visio.FShape_Kind(task, kind));
    EXPECT_EQ(kind, QStringLiteral("Task Send"));
    EXPECT_TRUE(visio.cProp_SetListIndex(task, 6, 0, 7));    // count 0: unchanged
    EXPECT_EQ(propFormula(visio, task, 6), QStringLiteral("INDEX(3,Prop.BpmnTaskType.Format)"));
    EXPECT_FALSE(visio.cProp_SetListIndex(task, 12, 1, 1));  // no INDEX( in a boolean row
    const struct { const char* formula; bool value; } bools[] = {{"TRUE", true}, {"true", true}, {"FALSE", false}, {"1", false}, {"", false}};
    for (const auto& b : bools) {
        visio.FCell_SetFormulaU(visio.FCellsSRC(task, 243, 12, 0), QString::fromLatin1(b.formula));
        EXPECT_EQ(visio.cProp_GetBool(task, 12), b.value) << b.formula;
    }
    EXPECT_FALSE(visio.cProp_GetBool(task, 40));
    EXPECT_TRUE(visio.cProp_SetBool(task, 14, true));
    EXPECT_EQ(propFormula(visio, task, 14), QStringLiteral("TRUE"));
}

TEST(VisioShapes, LaneListWidthAndTextFormats)
{
    kClassMSVisio visio;
    ASSERT_TRUE(start(visio, {QStringLiteral("BPMN_M.VSS"), QStringLiteral("BASIC_M.VSS")}));
    ASSERT_TRUE(visio.FShape_Drop(QStringLiteral("L"), QStringLiteral("Pool / Lane"), true, TRect{96, 96, 1056, 288}));
    kVsdxShape* lane = visio.vShape.Object;
    kVsdxShape* list = nullptr;
    ASSERT_TRUE(visio.FShape_GetSwimlaneList(lane, list));
    EXPECT_DOUBLE_EQ(visio.FCell_ResultIU(visio.FCellsSRC(list, 1, 1, 2)), 9.527559055118111);
    // The lane stands where the diagram has it: its pin is its centre, as LocPinX says.
    EXPECT_DOUBLE_EQ(visio.FCell_ResultIU(visio.FCellsSRC(lane, 1, 1, 0)), 6.0);
    EXPECT_DOUBLE_EQ(visio.FCell_ResultIU(visio.FCellsSRC(lane, 1, 1, 4)), 5.0);
    EXPECT_DOUBLE_EQ(visio.FCell_ResultIU(visio.FCellsSRC(list, 1, 1, 0)), 6.0);
    // Without markers the lane is placed like any shape.
    visio.FCell_SetFormulaU(visio.FCellsSRC(lane, 242, 7, 0), QStringLiteral("0"));
    EXPECT_FALSE(visio.FShape_GetSwimlaneList(lane, list));
    // Captions: vertical lanes bold 10 points at the top; others 8 points; Arial's position.
    ASSERT_TRUE(visio.FShape_Drop(QStringLiteral("V"), QStringLiteral("Rectangle"), true, TRect{0, 0, 96, 480}));
    ASSERT_TRUE(visio.cShape_SetText(QStringLiteral("  Back\r\noffice "), 148, true));
    kVsdxShape* vertical = visio.vShape.Object;
    EXPECT_EQ(vertical->Text, QStringLiteral("Back office"));
    EXPECT_FLOAT_EQ(float(visio.FCell_ResultIU(visio.FCellsSRC(vertical, 3, 0, 7))), 0.1388889F);
    EXPECT_EQ(visio.FCell_ResultIU(visio.FCellsSRC(vertical, 3, 0, 2)), 1);
    EXPECT_EQ(visio.FCell_ResultIU(visio.FCellsSRC(vertical, 3, 0, 0)), 2);   // Arial second in the font list
    EXPECT_EQ(vertical->Cells.value(QStringLiteral("VerticalAlign")).V, QStringLiteral("0"));
    ASSERT_TRUE(visio.FShape_Drop(QStringLiteral("H"), QStringLiteral("Rectangle"), false, TRect{0, 0, 96, 48}));
    ASSERT_TRUE(visio.cShape_SetText(QStringLiteral("a\r\nb"), 146, false));
    EXPECT_EQ(visio.vShape.Object->Text, QStringLiteral("a\r\nb"));
    EXPECT_FLOAT_EQ(float(visio.FCell_ResultIU(visio.FCellsSRC(visio.vShape.Object, 3, 0, 7))), 0.11111111F);
    EXPECT_FALSE(visio.vShape.Object->Cells.contains(QStringLiteral("VerticalAlign")));
    // No Arial in the drawing: the font cell is left alone.
    visio.vDocument.Object->FaceNames = {QStringLiteral("arial")};
    ASSERT_TRUE(visio.cShape_SetText(QStringLiteral("x"), 11, true));
    EXPECT_EQ(visio.FCell_ResultIU(visio.FCellsSRC(visio.vShape.Object, 3, 0, 0)), 2);
}

TEST(VisioShapes, AGroupMastersMembersTakeTheFill)
{
    kClassMSVisio visio;
    ASSERT_TRUE(start(visio, {QStringLiteral("MASTERST.VSS")}));
    ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("S1"), 11, 0xFFFF00, TRect{96, 96, 288, 192}, QStringLiteral("Process Heading"), 0));
    kVsdxShape* group = visio.vShape.Object;
    ASSERT_EQ(group->Shapes.size(), 2u);
    for (const auto& member : group->Shapes)
        EXPECT_EQ(visio.FCell_FormulaU(visio.FCellsSRC(member.get(), 1, 3, 0)), QStringLiteral("RGB(0,255,255)"));
    // The members are scaled with the group: together they span its width and height.
    EXPECT_DOUBLE_EQ(group->Shapes[0]->Cells.value(QStringLiteral("Width")).V.toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(group->Shapes[0]->Cells.value(QStringLiteral("Height")).V.toDouble() +
                         group->Shapes[1]->Cells.value(QStringLiteral("Height")).V.toDouble(), 1.0);
}

namespace {

// The outline of a master's shape as relative points (x right, y up), one text per row;
// "ellipse" for an ellipse row.
QStringList outlineOf(const kVsdxMaster& pMaster)
{
    QStringList points;
    const kVsdxShape& shape = *pMaster.Shapes.front();
    const double width = shape.Cells.value(QStringLiteral("Width")).V.toDouble();
    const double height = shape.Cells.value(QStringLiteral("Height")).V.toDouble();
    for (const kVsdxSection& section : shape.Sections) {
        if (section.N != QLatin1String("Geometry"))
            continue;
        for (const kVsdxRow& row : section.Rows) {
            if (row.T == QLatin1String("Ellipse")) {
                points << QStringLiteral("ellipse");
                continue;
            }
            const double x = row.Cells.value(QStringLiteral("X")).V.toDouble() / width;
            const double y = row.Cells.value(QStringLiteral("Y")).V.toDouble() / height;
            points << QStringLiteral("%1,%2").arg(std::round(x * 100) / 100).arg(std::round(y * 100) / 100);
        }
    }
    return points;
}

const kVsdxMaster* findMaster(kClassMSVisio& pVisio, const QString& pName)
{
    for (const auto& document : pVisio.cDocuments())
        for (const auto& master : document->Masters)
            if (master->NameU == pName)
                return master.get();
    return nullptr;
}

}  // namespace

// The masters show the program's own symbols: an EPC event is the hexagon of type 13, an
// external data the house of type 12 (point at the top), a process path the shield of type 14
// (point at the bottom), a gateway the diamond, BPMN events ellipses. Generic outlines (a plain
// rectangle for the event, a document wave for the external data) would fail here.
TEST(VisioShapes, MastersCarryTheOutlinesOfTheirSymbols)
{
    kClassMSVisio visio;
    ASSERT_TRUE(visio.cVisio_Start(false));
    visio.cStencils_Open(true);
    const struct
    {
        const char* master;
        QStringList outline;
    } cases[] = {
        {"Event", {"0,0.5", "0.2,1", "0.8,1", "1,0.5", "0.8,0", "0.2,0", "0,0.5"}},
        {"External data", {"0,0.82", "0.5,1", "1,0.82", "1,0", "0,0", "0,0.82"}},
        {"Process path", {"0,1", "1,1", "1,0.2", "0.5,0", "0,0.2", "0,1"}},
        {"Gateway", {"0.5,1", "1,0.5", "0.5,0", "0,0.5", "0.5,1"}},
        {"Decision", {"0,0.5", "0.5,1", "1,0.5", "0.5,0", "0,0.5"}},
        {"Start Event", {"ellipse"}},
        {"End Event", {"ellipse"}},
        {"Task", {"0,0", "1,0", "1,1", "0,1", "0,0"}},
    };
    for (const auto& c : cases) {
        const kVsdxMaster* master = findMaster(visio, QString::fromLatin1(c.master));
        ASSERT_NE(master, nullptr) << c.master;
        EXPECT_EQ(outlineOf(*master), c.outline) << c.master << ": " << outlineOf(*master).join(u' ').toStdString();
    }
    // Masters that no object type names keep the stencil's own outline; the BPMN rows stay.
    EXPECT_EQ(outlineOf(*findMaster(visio, QStringLiteral("Donut"))), QStringList({"ellipse", "ellipse"}));
    EXPECT_NE(findMaster(visio, QStringLiteral("Task"))->Shapes.front()->cSection(QStringLiteral("Property")), nullptr);

    // A dropped shape keeps the outline at its own size: the relative formulas give the values.
    ASSERT_TRUE(visio.cDrawing_New(QStringLiteral("VIMO Derariz")) && visio.FPage_Add(297, 210));
    ASSERT_TRUE(visio.FShape_Drop(QStringLiteral("S1"), QStringLiteral("Event"), false, TRect{0, 0, 192, 96}));
    const kVsdxShape* dropped = visio.vShape.Object;
    const kVsdxSection* geometry = dropped->cSection(QStringLiteral("Geometry"), 0);
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->Rows.size(), 7u);
    EXPECT_DOUBLE_EQ(geometry->Rows[1].Cells.value(QStringLiteral("X")).V.toDouble(), 0.4);   // 0.2 of 2 in
    EXPECT_DOUBLE_EQ(geometry->Rows[1].Cells.value(QStringLiteral("Y")).V.toDouble(), 1.0);   // the top of 1 in
}
