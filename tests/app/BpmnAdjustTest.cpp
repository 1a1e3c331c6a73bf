// The first clean-up of a migrated BPMN model, run on a model loaded from a real SQLite
// repository into the model window: each step on a small fixture, then the whole series on a
// messy model, checked in the controls, in the rows the window's save writes, in a picture of
// the window and after undo.

#include "ConvertWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/kfgDocks.h"
#include "util/kfgGeometry.h"

#include <cmath>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QScrollBar>

using converttest::ConvertWorld;

namespace {

struct BpmnWorld : ConvertWorld
{
    BpmnWorld() { model(group, "M1", "Migrado", 150); }

    // An object with one occurrence of the same type; its place and size in logical pixels.
    void item(const char* pId, int pType, const QString& pName, int pX, int pY, int pWidth = 160, int pHeight = 80,
              int pColor = 0x123456, int pZOrder = 0)
    {
        object(pId, pType, "x");
        exec(QStringLiteral("UPDATE dbObject SET Name=%1 WHERE ObjectID='%2'")
                 .arg(QStringLiteral("'") + QString(pName).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'"),
                      QLatin1String(pId)));
        if (!kfgInsertObjOcc(q(), QStringLiteral("o") + QLatin1String(pId), pType, QLatin1String(pId), QStringLiteral("M1"),
                             pX, pY, pWidth, pHeight, 0, pColor, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), pZOrder,
                             0))
            throw std::runtime_error(std::string("occurrence ") + pId);
    }

    void link(const char* pId, const char* pFrom, const char* pTo, int pFromDock, int pToDock)
    {
        if (!kfgInsertConnector(q(), QLatin1String(pId), QStringLiteral("G1"), QLatin1String(pId), 1, QLatin1String(pFrom),
                                QLatin1String(pTo), QStringLiteral("ana"), QStringLiteral("pc"))
            || !kfgInsertCxnOcc(q(), QStringLiteral("c") + QLatin1String(pId), QLatin1String(pId), QStringLiteral("M1"),
                                QStringLiteral("o") + QLatin1String(pFrom), QStringLiteral("o") + QLatin1String(pTo), 50,
                                pFromDock, pToDock))
            throw std::runtime_error(std::string("connector ") + pId);
    }

    TfrmModel* openModel()
    {
        Window = open("M1");
        mdi().ModelZoom.MousePos = [](const TfrmModel*) { return QPoint(0, 0); };
        mdi().ModelZoom.SetCursorToPoint = [](const TfrmModel*, const QPoint&) {};
        // As after a save: only what the clean-up touches is marked.
        for (comTObj* object : Window->cObjects())
            object->cPositionChanged = false;
        for (comTCxn* connector : Window->cConnectors())
            connector->cPositionChanged = false;
        return Window;
    }
    comTObj* at(const char* pId) { return occ(Window, (std::string("o") + pId).c_str()); }
    comTCxn* cxn(const char* pId) { return TfrmModel::FFindCxnOcc(Window, QStringLiteral("c") + QLatin1String(pId)); }
    kClassMethodology& methodology() { return services().Methodology; }

    TfrmModel* Window = nullptr;
};

void bpmnPlace(comTObj* pObject, int pLeft, int pTop, int pWidth, int pHeight)
{
    pObject->Left = pLeft;
    pObject->Top = pTop;
    pObject->Width = pWidth;
    pObject->Height = pHeight;
}

// The object rows as the controls say they should be after a save.
QStringList bpmnRowsOfControls(TfrmModel* pWindow)
{
    QStringList rows;
    for (comTObj* object : pWindow->cObjects()) {
        if (object->cObjectOccID.isEmpty() || object->cObjectType() == 81)
            continue;
        const QPoint logical =
            object->cGetLogicalPosition(pWindow->HorzScrollBar->value(), pWindow->VertScrollBar->value(), pWindow->Zoom);
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(object->cObjectOccID)
                    .arg(logical.x())
                    .arg(logical.y())
                    .arg(object->cMetaWidth)
                    .arg(object->cMetaHeight)
                    .arg(int(object->cColor))
                    .arg(object->cZOrder);
    }
    rows.sort();
    return rows;
}

}  // namespace

TEST(BpmnAdjust, WithoutModelWindowTheSeriesIsTrueAndEveryStepFalse)
{
    BpmnWorld world;
    TfrmMDI& mdi = world.mdi();
    EXPECT_TRUE(mdi.FAdjustBpmnModel());
    const std::vector<std::function<bool()>> steps = {
        [&] { return mdi.FAdjustDefaultSizeColor(); },       [&] { return mdi.FAdjustSpreadPositions(1.16f); },
        [&] { return mdi.FAdjustTypeToFront(100); },         [&] { return mdi.FAdjustFitTexts(); },
        [&] { return mdi.FAdjustStackHorzLanes(); },         [&] { return mdi.FAdjustDocksToMiddle(); },
        [&] { return mdi.FAdjustAlignTaskNeighbours(); },    [&] { return mdi.FAdjustAlignGatewayNeighbours(); },
        [&] { return mdi.FAdjustAlignEventNeighbours(); },   [&] { return mdi.FAdjustAttachToTaskTop(); },
        [&] { return mdi.FAdjustMarkDefaultNames(100); },
    };
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_FALSE(steps[i]()) << i;
    EXPECT_TRUE(world.dialogs.Messages.isEmpty());
    // The internal menu entry exists and does nothing either.
    QAction* entry = mdi.cAction(QStringLiteral("mnuHaldMigrationVessarAdjustBpmn"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("VESSAR - First adjustments of a BPMN Model"));
    entry->trigger();
    EXPECT_EQ(world.editorServices().UndoStack.Count, 0);
}

TEST(BpmnAdjust, DefaultSizeAndColourGoToOrdinaryObjectsOnly)
{
    BpmnWorld world;
    world.item("T", 190, QStringLiteral("Tarea"), 100, 100, 300, 200);
    world.item("P", 145, QStringLiteral("Pool"), 0, 0, 1200, 400);
    world.item("H", 81, QStringLiteral("Cabecera"), 600, 600, 300, 50);
    TfrmModel* window = world.openModel();
    const QRect pool(world.at("P")->cMetaWidth, world.at("P")->cMetaHeight, int(world.at("P")->cColor), 0);
    const QRect header(world.at("H")->Left, world.at("H")->Top, world.at("H")->Width, world.at("H")->Height);
    EXPECT_TRUE(world.mdi().FAdjustDefaultSizeColor());
    const QPoint size = world.methodology().cObjDataDefaultSize(190);
    EXPECT_EQ(world.at("T")->cMetaWidth, kfgSnapToGrid(size.x(), kDiagramGrid));
    EXPECT_EQ(world.at("T")->cMetaHeight, kfgSnapToGrid(size.y(), kDiagramGrid));
    EXPECT_EQ(world.at("T")->cColor, world.methodology().cObjDataDefaultColor(190));
    EXPECT_NE(world.at("T")->cColor, TColor(0x123456));
    EXPECT_TRUE(world.at("T")->cPositionChanged);
    EXPECT_EQ(QRect(world.at("P")->cMetaWidth, world.at("P")->cMetaHeight, int(world.at("P")->cColor), 0), pool);
    EXPECT_EQ(QRect(world.at("H")->Left, world.at("H")->Top, world.at("H")->Width, world.at("H")->Height), header);
    EXPECT_EQ(world.at("H")->cColor, TColor(0x123456));
    EXPECT_TRUE(window->Changed);
}

TEST(BpmnAdjust, SpreadMultipliesBySinglePrecisionFactorAndShiftsOrdinaryObjects)
{
    BpmnWorld world;
    world.item("T", 190, QStringLiteral("Tarea"), 100, 100);
    world.item("P", 145, QStringLiteral("Pool"), 0, 0, 1200, 400);
    world.item("H", 81, QStringLiteral("Cabecera"), 600, 600, 300, 50);
    world.openModel();
    // (left, top) before -> after, for an ordinary object and a container.
    const struct { int left, top; int ordinaryLeft, ordinaryTop, containerLeft, containerTop; } cases[] = {
        {100, 100, 215, 115, 115, 115},
        {0, 0, 100, 0, 0, 0},
        {25, 50, 128, 57, 28, 57},
        {-100, 200, -15, 231, -115, 231},
    };
    for (const auto& c : cases) {
        world.at("T")->Left = c.left;
        world.at("T")->Top = c.top;
        world.at("P")->Left = c.left;
        world.at("P")->Top = c.top;
        world.at("H")->Left = c.left;
        world.at("H")->Top = c.top;
        EXPECT_TRUE(world.mdi().FAdjustSpreadPositions(1.16f));
        EXPECT_EQ(QPoint(world.at("T")->Left, world.at("T")->Top), QPoint(c.ordinaryLeft, c.ordinaryTop)) << c.left;
        EXPECT_EQ(QPoint(world.at("P")->Left, world.at("P")->Top), QPoint(c.containerLeft, c.containerTop)) << c.left;
        EXPECT_EQ(QPoint(world.at("H")->Left, world.at("H")->Top), QPoint(c.left, c.top));
    }
    EXPECT_TRUE(world.at("T")->cPositionChanged);
    EXPECT_TRUE(world.at("P")->cPositionChanged);
}

TEST(BpmnAdjust, MessagesAboveImpactsAboveAllOthersInZOrder)
{
    BpmnWorld world;
    world.item("M", 143, QStringLiteral("Mensaje"), 100, 100, 160, 80, 0x123456, 1);
    world.item("I", 100, QStringLiteral("Impacto"), 100, 100, 160, 80, 0x123456, 2);
    world.item("T", 190, QStringLiteral("Tarea"), 100, 100, 160, 80, 0x123456, 40);
    world.item("P", 145, QStringLiteral("Pool"), 0, 0, 1200, 400, 0x123456, 7);
    TfrmModel* window = world.openModel();
    EXPECT_TRUE(world.mdi().FAdjustTypeToFront(100));
    EXPECT_TRUE(world.mdi().FAdjustTypeToFront(143));
    const int task = world.at("T")->cZOrder;
    EXPECT_GT(world.at("I")->cZOrder, task);
    EXPECT_GT(world.at("M")->cZOrder, world.at("I")->cZOrder);
    // The control order follows: the two items lie above every other object.
    EXPECT_GT(window->cIndexOf(world.at("M")), window->cIndexOf(world.at("I")));
    EXPECT_GT(window->cIndexOf(world.at("I")), window->cIndexOf(world.at("T")));
    EXPECT_GT(window->cIndexOf(world.at("I")), window->cIndexOf(world.at("P")));
    EXPECT_TRUE(world.at("M")->cPositionChanged);
    EXPECT_TRUE(world.at("I")->cPositionChanged);
}

TEST(BpmnAdjust, HorizontalLanesAreStackedWithoutOverlap)
{
    // Single pool: nothing changes. Two lanes overlapping by part of the lower one's height: it
    // starts at the upper one's bottom and keeps its lower edge (up to the grid). Overlap over the
    // whole height: the size handed on is 0 or less and the lane takes its type's default size.
    {
        BpmnWorld world;
        world.item("P", 145, QStringLiteral("Pool"), 0, 0, 1200, 400);
        TfrmModel* window = world.openModel();
        const QRect before(world.at("P")->Left, world.at("P")->Top, world.at("P")->Width, world.at("P")->Height);
        EXPECT_TRUE(world.mdi().FAdjustStackHorzLanes());
        EXPECT_EQ(QRect(world.at("P")->Left, world.at("P")->Top, world.at("P")->Width, world.at("P")->Height), before);
        EXPECT_FALSE(window->Changed);
    }
    {
        BpmnWorld world;
        world.item("L1", 146, QStringLiteral("Lane 1"), 0, 0, 1200, 320);
        world.item("L2", 146, QStringLiteral("Lane 2"), 0, 240, 1200, 320);
        world.item("L3", 146, QStringLiteral("Lane 3"), 0, 600, 1200, 160);
        TfrmModel* window = world.openModel();
        bpmnPlace(world.at("L1"), 0, 0, 900, 240);
        bpmnPlace(world.at("L2"), 0, 180, 900, 240);
        bpmnPlace(world.at("L3"), 0, 450, 900, 120);
        // At 75 %: L1 0..240, L2 180..420, L3 450..570; L3 untouched (no overlap).
        const int l3Top = world.at("L3")->Top;
        EXPECT_TRUE(world.mdi().FAdjustStackHorzLanes());
        EXPECT_EQ(world.at("L2")->Top, world.at("L1")->Top + world.at("L1")->Height);
        EXPECT_EQ(world.at("L2")->cMetaWidth, 1200);
        EXPECT_EQ(world.at("L2")->cMetaHeight, kfgSnapToGrid(int((420 - 240) * 100.0 / 75.0), kDiagramGrid));
        EXPECT_EQ(world.at("L3")->Top, l3Top);
        EXPECT_TRUE(world.at("L2")->cPositionChanged);
        EXPECT_TRUE(window->Changed);
    }
    {
        BpmnWorld world;
        world.item("L1", 146, QStringLiteral("Lane 1"), 0, 0, 1200, 480);
        world.item("L2", 146, QStringLiteral("Lane 2"), 0, 80, 1200, 160);
        world.openModel();
        bpmnPlace(world.at("L1"), 0, 0, 900, 360);
        bpmnPlace(world.at("L2"), 0, 60, 900, 120);
        EXPECT_TRUE(world.mdi().FAdjustStackHorzLanes());
        const QPoint size = world.methodology().cObjDataDefaultSize(146);
        EXPECT_EQ(world.at("L2")->Top, world.at("L1")->Top + world.at("L1")->Height);
        EXPECT_EQ(world.at("L2")->cMetaWidth, kfgSnapToGrid(size.x(), kDiagramGrid));
        EXPECT_EQ(world.at("L2")->cMetaHeight, kfgSnapToGrid(size.y(), kDiagramGrid));
    }
}

TEST(BpmnAdjust, ConnectorEndsMoveToTheMiddleDockOfTheirSide)
{
    const struct { int dock; int middle; } cases[] = {
        {eDockTopLeft, eDockTopCenter},         {eDockTopRight, eDockTopCenter},
        {eDockBottomLeft, eDockBottomCenter},   {eDockBottomRight, eDockBottomCenter},
        {eDockLeftTop, eDockLeftMiddle},        {eDockLeftBottom, eDockLeftMiddle},
        {eDockRightTop, eDockRightMiddle},      {eDockRightMiddle, eDockRightMiddle},
        {eDockCenter, eDockCenter},             {eDockNotDefined, eDockNotDefined},
    };
    BpmnWorld world;
    world.item("A", 190, QStringLiteral("A"), 100, 100);
    world.item("B", 190, QStringLiteral("B"), 400, 100);
    world.link("K", "A", "B", eDockRightTop, eDockLeftTop);
    TfrmModel* window = world.openModel();
    comTCxn* k = world.cxn("K");
    ASSERT_NE(k, nullptr);
    for (const auto& c : cases) {
        k->cOriginDock = c.dock;
        k->cDestinyDock = c.dock;
        EXPECT_TRUE(world.mdi().FAdjustDocksToMiddle());
        EXPECT_EQ(k->cOriginDock, c.middle) << c.dock;
        EXPECT_EQ(k->cDestinyDock, c.middle) << c.dock;
    }
    EXPECT_TRUE(k->cPositionChanged);
    EXPECT_TRUE(window->Changed);
}

TEST(BpmnAdjust, NeighboursAreCentredOnFacingDocksWithin39Pixels)
{
    // Task T at (100, 100) 120 x 60; the event E (30 x 30) is centred at top 115 or left 145.
    const struct { int originDock, destinyDock; int eventLeft, eventTop; QPoint expected; } cases[] = {
        {eDockRightMiddle, eDockLeftMiddle, 300, 115 + 39, {300, 115}},
        {eDockRightMiddle, eDockLeftMiddle, 300, 115 - 39, {300, 115}},
        {eDockRightMiddle, eDockLeftMiddle, 300, 115 + 40, {300, 155}},
        {eDockLeftMiddle, eDockRightMiddle, 300, 100, {300, 115}},
        {eDockBottomCenter, eDockTopCenter, 145 + 39, 300, {145, 300}},
        {eDockBottomCenter, eDockTopCenter, 145 - 40, 300, {105, 300}},
        // Right side to top side, or an end on no side: nothing is aligned.
        {eDockRightMiddle, eDockTopCenter, 300, 120, {300, 120}},
        {eDockRightMiddle, eDockCenter, 300, 120, {300, 120}},
        {eDockNotDefined, eDockLeftMiddle, 300, 120, {300, 120}},
    };
    for (const auto& c : cases) {
        BpmnWorld world;
        world.item("T", 190, QStringLiteral("T"), 100, 100);
        world.item("E", 180, QStringLiteral("E"), 300, 100);
        world.link("K", "T", "E", c.originDock, c.destinyDock);
        world.openModel();
        bpmnPlace(world.at("T"), 100, 100, 120, 60);
        bpmnPlace(world.at("E"), c.eventLeft, c.eventTop, 30, 30);
        EXPECT_TRUE(world.mdi().FAdjustAlignTaskNeighbours());
        EXPECT_EQ(QPoint(world.at("E")->Left, world.at("E")->Top), c.expected) << c.originDock << " " << c.eventTop;
        EXPECT_EQ(QPoint(world.at("T")->Left, world.at("T")->Top), QPoint(100, 100));
        // What moved is marked for the save.
        EXPECT_EQ(world.at("E")->cPositionChanged, QPoint(c.eventLeft, c.eventTop) != c.expected);
    }
}

TEST(BpmnAdjust, ARowFixedByOneAlignmentIsNotMovedAgain)
{
    // X (a message, neither task, gateway nor event) is linked sideways to two tasks and to a
    // gateway; the left-most task centres it first, and neither the other task nor the gateway
    // moves it again, though both are within reach.
    BpmnWorld world;
    world.item("T1", 190, QStringLiteral("T1"), 100, 100);
    world.item("T2", 190, QStringLiteral("T2"), 500, 100);
    world.item("G", 150, QStringLiteral("G"), 500, 400);
    world.item("X", 143, QStringLiteral("X"), 300, 100);
    world.item("H", 81, QStringLiteral("Cabecera"), 700, 100);
    world.link("K1", "T1", "X", eDockRightMiddle, eDockLeftMiddle);
    world.link("K2", "X", "T2", eDockRightMiddle, eDockLeftMiddle);
    world.link("K3", "G", "X", eDockLeftMiddle, eDockRightMiddle);
    world.link("K4", "T2", "H", eDockRightMiddle, eDockLeftMiddle);
    world.openModel();
    bpmnPlace(world.at("T1"), 100, 100, 120, 60);
    bpmnPlace(world.at("T2"), 500, 130, 120, 60);
    bpmnPlace(world.at("G"), 400, 90, 40, 40);
    bpmnPlace(world.at("X"), 300, 120, 120, 40);
    bpmnPlace(world.at("H"), 700, 160, 100, 40);
    EXPECT_TRUE(world.mdi().FAdjustAlignTaskNeighbours());
    EXPECT_EQ(world.at("X")->Top, 110);
    EXPECT_EQ(world.at("X")->Tag, 1);
    EXPECT_EQ(world.at("T2")->Top, 130);
    EXPECT_EQ(world.at("G")->Top, 90);
    // A header (type 81) is still moved as the far end of an aligned connector, and marked.
    EXPECT_EQ(world.at("H")->Top, 140);
    EXPECT_TRUE(world.at("H")->cPositionChanged);
    EXPECT_TRUE(world.mdi().FAdjustAlignGatewayNeighbours());
    EXPECT_EQ(world.at("X")->Top, 110);
    EXPECT_TRUE(world.mdi().FAdjustAlignEventNeighbours());
    EXPECT_EQ(world.at("X")->Top, 110);
    // Without the mark the gateway would have taken it.
    world.at("X")->Tag = 0;
    EXPECT_TRUE(world.mdi().FAdjustAlignGatewayNeighbours());
    EXPECT_EQ(world.at("X")->Top, 90);
}

TEST(BpmnAdjust, ItemsStraddlingATaskTopAreCentredOnTheEdgeAndTheRightmostMadeFlush)
{
    BpmnWorld world;
    world.item("T", 190, QStringLiteral("T"), 100, 100);
    world.item("M1", 143, QStringLiteral("m1"), 100, 100);
    world.item("M2", 143, QStringLiteral("m2"), 100, 100);
    world.item("I", 100, QStringLiteral("i"), 100, 100);
    world.item("F", 143, QStringLiteral("far"), 100, 100);
    world.openModel();
    bpmnPlace(world.at("T"), 100, 200, 200, 100);
    bpmnPlace(world.at("M1"), 120, 180, 40, 30);  // straddles, right edge 160
    bpmnPlace(world.at("M2"), 200, 190, 50, 21);  // straddles, right edge 250: the one made flush
    bpmnPlace(world.at("I"), 100, 180, 40, 30);   // starts on the task's left edge: not inside
    bpmnPlace(world.at("F"), 150, 120, 40, 30);   // above the edge
    EXPECT_TRUE(world.mdi().FAdjustAttachToTaskTop());
    EXPECT_EQ(QPoint(world.at("M1")->Left, world.at("M1")->Top), QPoint(120, 185));
    EXPECT_EQ(QPoint(world.at("M2")->Left, world.at("M2")->Top), QPoint(300 - 50, 189));
    EXPECT_EQ(QPoint(world.at("I")->Left, world.at("I")->Top), QPoint(100, 180));
    EXPECT_EQ(QPoint(world.at("F")->Left, world.at("F")->Top), QPoint(150, 120));
    EXPECT_TRUE(world.at("M1")->cPositionChanged);
    EXPECT_TRUE(world.at("M2")->cPositionChanged);
}

TEST(BpmnAdjust, ImpactsWithTheDefaultNameTurnRedWhateverTheirSpelling)
{
    BpmnWorld world;
    const QString standard = world.methodology().cObjDataDefaultName(100, false);
    ASSERT_FALSE(standard.isEmpty());
    QString accented = standard;
    for (auto [plain, accent] : {std::pair{u'a', u'á'}, {u'e', u'é'}, {u'i', u'í'}, {u'o', u'ó'}})
        accented.replace(QChar(plain), QChar(accent));
    const struct { const char* id; QString name; bool red; } cases[] = {
        {"N1", standard, true},
        {"N2", standard.toUpper(), true},
        {"N3", standard.toLower(), true},
        {"N4", QStringLiteral("  ") + standard + QStringLiteral(" \r\n"), true},
        {"N5", accented, true},
        {"N6", standard + QStringLiteral(".-_*"), true},
        {"N7", standard + QStringLiteral(" de calidad"), false},
        {"N8", QStringLiteral("Riesgo"), false},
    };
    for (const auto& c : cases)
        world.item(c.id, 100, c.name, 100, 100);
    // The same name on another type keeps its colour.
    world.item("O", 143, standard, 100, 100);
    world.openModel();
    EXPECT_TRUE(world.mdi().FAdjustMarkDefaultNames(100));
    for (const auto& c : cases)
        EXPECT_EQ(world.at(c.id)->cColor == TColor(255), c.red) << c.id << " " << c.name.toStdString();
    EXPECT_EQ(world.at("O")->cColor, TColor(0x123456));
}

TEST(BpmnAdjust, TheSeriesOnAMessyModelIsSavedAsShownAndUndoneInOneStep)
{
    BpmnWorld world;
    world.item("P", 145, QStringLiteral("Pool"), 0, 0, 1600, 400, 0xEEEEEE, 1);
    world.item("L", 146, QStringLiteral("Lane"), 0, 320, 1600, 400, 0xDDDDDD, 2);
    world.item("S", 160, QStringLiteral("Inicio"), 40, 140, 50, 50, 0x123456, 10);
    world.item("T", 190, QStringLiteral("Revisar"), 240, 120, 260, 130, 0x123456, 11);
    world.item("G", 150, QStringLiteral("¿OK?"), 600, 152, 70, 70, 0x123456, 12);
    world.item("E", 180, QStringLiteral("Fin"), 800, 168, 50, 50, 0x123456, 13);
    world.item("I", 100, world.methodology().cObjDataDefaultName(100, false), 440, 100, 60, 40, 0x00FF00, 30);
    world.item("X", 80, QStringLiteral("Nota"), 900, 500, 400, 200, 0xFFFFFF, 14);
    world.link("K1", "S", "T", eDockRightTop, eDockLeftBottom);
    world.link("K2", "T", "G", eDockRightBottom, eDockLeftTop);
    world.link("K3", "G", "E", eDockRightMiddle, eDockLeftMiddle);
    TfrmModel* window = world.openModel();
    const QStringList controlsBefore = bpmnRowsOfControls(window);
    // The user had scrolled: the clean-up starts from the origin.
    window->HorzScrollBar->setMaximum(5000);
    window->VertScrollBar->setMaximum(5000);
    for (comTObj* object : window->cObjects()) {
        object->Left -= 30;
        object->Top -= 20;
    }
    window->HorzScrollBar->setValue(30);
    window->VertScrollBar->setValue(20);
    // Loading kept the pool stored at the origin inside the work area's margin.
    const int poolLeft = world.at("P")->Left + 30;

    world.mdi().cAction(QStringLiteral("mnuHaldMigrationVessarAdjustBpmn"))->trigger();

    EXPECT_DOUBLE_EQ(window->Zoom, 75.0);
    EXPECT_EQ(window->HorzScrollBar->value(), 0);
    EXPECT_EQ(window->VertScrollBar->value(), 0);
    EXPECT_TRUE(window->Changed);
    EXPECT_TRUE(world.dialogs.Messages.isEmpty());
    // Sizes and colours of the ordinary objects; the containers keep theirs.
    for (const char* id : {"S", "T", "G", "E"}) {
        const comTObj* o = world.at(id);
        EXPECT_EQ(o->cColor, world.methodology().cObjDataDefaultColor(o->cObjOccType)) << id;
        EXPECT_EQ(o->cMetaWidth, kfgSnapToGrid(world.methodology().cObjDataDefaultSize(o->cObjOccType).x(), kDiagramGrid)) << id;
    }
    EXPECT_EQ(world.at("P")->cColor, TColor(0xEEEEEE));
    EXPECT_EQ(world.at("I")->cColor, TColor(255));
    // The lanes no longer overlap; the pool was spread but not shifted.
    EXPECT_EQ(world.at("L")->Top, world.at("P")->Top + world.at("P")->Height);
    EXPECT_EQ(world.at("P")->Left, int(std::trunc(double(1.15f) * poolLeft)));
    // Every connector end in the middle of its side; the flow is lined up with the task.
    for (const char* id : {"K1", "K2", "K3"}) {
        EXPECT_EQ(world.cxn(id)->cOriginDock, eDockRightMiddle) << id;
        EXPECT_EQ(world.cxn(id)->cDestinyDock, eDockLeftMiddle) << id;
    }
    const comTObj* t = world.at("T");
    for (const char* id : {"S", "G"})
        EXPECT_EQ(world.at(id)->Top, t->Top + (t->Height - world.at(id)->Height) / 2) << id;
    // The impact item is the top object.
    const auto objects = window->cObjects();
    EXPECT_EQ(objects.back(), world.at("I"));

    // The save writes exactly what the window shows: nothing moved is left unmarked.
    const QStringList shown = bpmnRowsOfControls(window);
    ASSERT_TRUE(window->cDBModelSave());
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, PositionX, PositionY, SizeX, SizeY, Color, ZOrder "
                                        "FROM dbObjectOcc ORDER BY ObjectOccID"))
                  .join(u'\n')
                  .toStdString(),
              shown.join(u'\n').toStdString());
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny FROM dbConnectorOcc "
                                        "ORDER BY ConnectorOccID")),
              (QStringList{QStringLiteral("cK1|13|10"), QStringLiteral("cK2|13|10"), QStringLiteral("cK3|13|10")}));

    // A picture of the adjusted model: the default-named impact shows red.
    window->resize(1400, 900);
    // The picture of a large model window, whatever room the main window's panels leave.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->showNormal();
        frame->resize(1400, 900);
    }
    const QImage picture = window->grab().toImage();
    picture.save(QDir::current().filePath(QStringLiteral("bpmn_adjusted.png")));
    const comTObj* impact = world.at("I");
    const QColor inside = picture.pixelColor(impact->Left + impact->Width / 2, impact->Top + 4);
    EXPECT_GT(inside.red(), 200) << inside.name().toStdString();
    EXPECT_LT(inside.green(), 80) << inside.name().toStdString();
    EXPECT_LT(inside.blue(), 80) << inside.name().toStdString();
    // The first connector runs level from the middle of the start event's right side to the task.
    const comTObj* start = world.at("S");
    const int lineY = start->Top + start->Height / 2;
    const int lineX = (start->Left + start->Width + t->Left) / 2 + 15;
    const QColor line = picture.pixelColor(lineX, lineY);
    EXPECT_LT(line.red() + line.green() + line.blue(), 300) << line.name().toStdString();
    const QColor above = picture.pixelColor(lineX, lineY - 6);
    EXPECT_GT(above.red() + above.green() + above.blue(), 600) << above.name().toStdString();

    // One undo step gives the model as it was loaded, in the window and, once saved, in the rows.
    world.editorServices().UndoStack.cUndo(window);
    TfrmModel* restored = world.mdi().FModelWindow();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(bpmnRowsOfControls(restored).join(u'\n').toStdString(), controlsBefore.join(u'\n').toStdString());
    for (comTObj* object : restored->cObjects())
        object->cPositionChanged = true;
    // As the undo command does: the window holds unsaved changes.
    restored->Changed = true;
    ASSERT_TRUE(restored->cDBModelSave());
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, PositionX, PositionY, SizeX, SizeY, Color, ZOrder "
                                        "FROM dbObjectOcc ORDER BY ObjectOccID"))
                  .join(u'\n')
                  .toStdString(),
              controlsBefore.join(u'\n').toStdString());
}

TEST(BpmnAdjust, AStepWorksOnTheFirst1001ControlsOnly)
{
    BpmnWorld world;
    TfrmModel* window = world.openModel();
    std::vector<comTObj*> added;
    for (int i = 0; i < 1005; ++i) {
        auto object = std::make_unique<comTObj>(window);
        object->SetcObjectType(190);
        object->cObjOccType = 190;
        object->Left = 100;
        object->Top = 100;
        added.push_back(window->cAddObject(std::move(object)));
    }
    // The loader's header (type 81) is not gathered, so the list fills with the added controls.
    EXPECT_TRUE(world.mdi().FAdjustSpreadPositions(1.16f));
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(added[i]->Left, i < 1001 ? 215 : 100) << i;
}

TEST(BpmnAdjust, TheLaneFormatRunsOnlyWhileItsActionIsChecked)
{
    for (const bool checked : {false, true}) {
        BpmnWorld world;
        world.item("T", 190, QStringLiteral("T"), 100, 100);
        world.openModel();
        QAction* lanes = world.mdi().cAction(QStringLiteral("actFormatHorzLanes"));
        ASSERT_NE(lanes, nullptr);
        lanes->setCheckable(true);
        lanes->setChecked(checked);
        int runs = 0;
        QObject::connect(lanes, &QAction::triggered, [&runs] { ++runs; });
        EXPECT_TRUE(world.mdi().FAdjustBpmnModel());
        EXPECT_EQ(runs, checked ? 1 : 0);
        // Running the command leaves the option as it was.
        EXPECT_EQ(lanes->isChecked(), checked);
    }
}

TEST(BpmnAdjust, TheSeriesStartsFromTheStandardZoomAndTheOrigin)
{
    BpmnWorld world;
    world.item("T", 190, QStringLiteral("T"), 400, 300);
    world.item("E", 180, QStringLiteral("E"), 800, 300);
    TfrmModel* window = world.openModel();
    world.mdi().ModelZoom.ComboIndex = 7;
    world.mdi().ModelZoom.actViewZoomComboExecute(window);
    ASSERT_DOUBLE_EQ(window->Zoom, 100.0);
    EXPECT_TRUE(world.mdi().FAdjustBpmnModel());
    EXPECT_DOUBLE_EQ(window->Zoom, 75.0);
    EXPECT_EQ(window->HorzScrollBar->value(), 0);
    EXPECT_EQ(window->VertScrollBar->value(), 0);
    // Content coordinates at 75 %: 400 logical is 300 on screen, spread to 347 and shifted to 447.
    EXPECT_EQ(world.at("T")->Left, 447);
    EXPECT_TRUE(window->Changed);
}
