// Moving, resizing, hovering and the rubber band of the model window: each test leaves the state
// a press would leave, places the pointer and calls the move and release handlers, then looks at
// the controls, the undo history and the stored rows.
#include "UndoFixture.h"

#include "editor/kClassUndo.h"
#include "editor/kClassUndoStack.h"
#include "support/ObjControlSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

namespace {

class ModelDragTest : public UndoRepositoryTest
{
protected:
    void SetUp() override
    {
        UndoRepositoryTest::SetUp();
        if (HasFatalFailure())
            return;
        QResizeEvent resized(Window->size(), QSize());
        QCoreApplication::sendEvent(Window.get(), &resized);
        ASSERT_EQ(Window->ClientWidth(), 984);
        ASSERT_EQ(Window->ClientHeight(), 784);
        Window->CursorScreenPos = [this] { return Window->cClientOrigin() + Pointer; };
        Window->OnUpdateActions = [this] { ++ActionUpdates; };
    }

    // The pointer at a client point; the next handler reads it.
    void pointAt(int pX, int pY) { Pointer = QPoint(pX, pY); }

    QWidget* canvas() { return Window->findChild<QWidget*>(QStringLiteral("pnlCanvas")); }

    Qt::CursorShape screenCursor()
    {
        QWidget* area = canvas();
        return area->testAttribute(Qt::WA_SetCursor) ? area->cursor().shape() : Qt::ArrowCursor;
    }

    // The state the press on a selected object leaves before a move.
    void pressForMove(comTObj* pObject, const QPoint& pFrom, const QPoint& pTo, bool pMoved = true)
    {
        Window->EditMode = 5;
        Window->CurrentObject = pObject;
        Window->ObjectButtonDown = true;
        Window->MoveFirstStep = !pMoved;
        Window->DragBoundsStart = pFrom;
        Window->DragBoundsEnd = pTo;
    }

    // An undo history with something in it, as an opened model has after its first edit.
    void undoBase()
    {
        EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Start"));
        EditorServices->UndoStack.cPushLast(Window.get());
    }

    // A free shape: resizable by its handles, 128 x 80 at 100 %.
    comTObj* shape(const QString& pOccId, int pLeft, int pTop)
    {
        comTObj* object = control(pOccId, u'O' + pOccId, QStringLiteral("Shape"), pLeft, pTop, 82);
        object->cObjOccType = 82;
        object->SetcObjectType(82);
        object->cResize(128, 80, 0);
        return object;
    }

    QPoint Pointer{400, 300};
    int ActionUpdates = 0;
};

}  // namespace

// The release after a drag moves the selection once, under one "Move objects" step; the saved
// rows follow, and undoing the step puts back the positions and, after a save, the rows.
TEST_F(ModelDragTest, ReleaseMovesTheSelectionUnderOneUndoStep)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 100, 100);
    comTObj* b = addObject(QStringLiteral("SB"), QStringLiteral("OB"), QStringLiteral("Beta"), 400, 100);
    comTObj* c = addObject(QStringLiteral("SC"), QStringLiteral("OC"), QStringLiteral("Gamma"), 100, 400);
    addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    addConnector(QStringLiteral("XBC"), QStringLiteral("CBC"), b, c);
    ASSERT_TRUE(Window->cDBModelSave());
    const QStringList before = rows();
    undoBase();
    const int steps = EditorServices->UndoStack.Count;

    a->SetcSelected(true);
    a->cFirstSelected = true;
    b->SetcSelected(true);
    pressForMove(a, QPoint(150, 150), QPoint(190, 170));
    Window->mObjectMouseUp(a, Qt::LeftButton, Qt::NoModifier, 20, 20);

    EXPECT_EQ(QPoint(a->Left, a->Top), QPoint(140, 120));
    EXPECT_EQ(QPoint(b->Left, b->Top), QPoint(440, 120));
    EXPECT_EQ(QPoint(c->Left, c->Top), QPoint(100, 400));
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_FALSE(Window->GhostVisible);
    EXPECT_FALSE(Window->ObjectButtonDown);
    EXPECT_EQ(Window->CurrentObject, nullptr);
    EXPECT_TRUE(Window->Changed);
    EXPECT_GT(ActionUpdates, 0);
    ASSERT_EQ(EditorServices->UndoStack.Count, steps + 1);
    EXPECT_EQ(EditorServices->UndoStack.Snapshots[size_t(steps - 1)].Description, QStringLiteral("Move objects"));

    ASSERT_TRUE(Window->cDBModelSave());
    const QStringList moved = rows();
    EXPECT_NE(moved, before);
    EXPECT_TRUE(moved.filter(QStringLiteral("occ:SA|OA|")).join(QString()).contains(QStringLiteral("|140|120|")))
        << moved.join(u'\n').toStdString();

    EditorServices->UndoStack.cUndo(Window.get());
    comTObj* undoneA = TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("SA"));
    comTObj* undoneB = TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("SB"));
    ASSERT_TRUE(undoneA && undoneB);
    EXPECT_EQ(QPoint(undoneA->Left, undoneA->Top), QPoint(100, 100));
    EXPECT_EQ(QPoint(undoneB->Left, undoneB->Top), QPoint(400, 100));
    ASSERT_TRUE(Window->cDBModelSave());
    // The save writes each marked row's whole format, so the rows are compared by their places
    // and sizes: every object is back where it stood.
    const auto geometry = [](const QStringList& pRows) {
        QStringList kept;
        for (const QString& row : pRows)
            kept << row.section(u'|', 0, 6);
        return kept;
    };
    EXPECT_EQ(rowDiff(geometry(rows()), geometry(before)), "");
}

// A drag must pass the threshold (more than 4 units across, more than 3 up or down) before
// anything moves; the delta in model units becomes client pixels at the window's zoom.
TEST_F(ModelDragTest, ReleaseMovesOnlyPastTheDragThreshold)
{
    struct Case
    {
        double zoom;
        bool moved;  // a drag step happened after the press
        int dx, dy;  // model units
        int wantDx, wantDy;  // client pixels
    };
    const Case cases[] = {
        {100, false, 50, 50, 0, 0},  // press and release without moving
        {100, true, 4, 3, 0, 0},
        {100, true, -4, -3, 0, 0},
        {100, true, 5, 0, 5, 0},
        {100, true, -5, 0, -5, 0},
        {100, true, 0, 4, 0, 4},
        {100, true, 0, -4, 0, -4},
        {50, true, 100, 0, 50, 0},
        {50, true, 5, 7, 3, 4},
        // The object stands where its place in model units, moved by the step, falls: 400 - 30
        // is 370, at 75 % pixel 278.
        {75, true, -30, 10, -22, 8},
    };
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 300, 300);
    undoBase();
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " drag " + std::to_string(c.dx) + "," + std::to_string(c.dy)
                     + (c.moved ? "" : " without a move"));
        Window->SetZoom(c.zoom);
        a->Left = 300;
        a->Top = 300;
        a->SetcSelected(true);
        const int steps = EditorServices->UndoStack.Count;
        pressForMove(a, QPoint(1000, 1000), QPoint(1000 + c.dx, 1000 + c.dy), c.moved);
        Window->mObjectMouseUp(a, Qt::LeftButton, Qt::NoModifier, 10, 10);
        EXPECT_EQ(QPoint(a->Left - 300, a->Top - 300), QPoint(c.wantDx, c.wantDy));
        EXPECT_EQ(EditorServices->UndoStack.Count > steps, c.wantDx != 0 || c.wantDy != 0) << "one undo step per move";
        EXPECT_EQ(Window->EditMode, 0);
    }
}

// The first pointer move of a press starts the drag; when the ghost step refuses to go on, the
// move ends there as a release would, and the selection moves by the bounds it reached.
TEST_F(ModelDragTest, RefusedDragStepEndsTheMoveAsARelease)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 200, 200);
    a->SetcSelected(true);
    pressForMove(a, QPoint(250, 250), QPoint(250, 250), false);
    pointAt(260, 250);
    Window->mObjectMouseMove(a, Qt::LeftButton, Qt::NoModifier, 60, 50);
    EXPECT_FALSE(Window->MoveFirstStep);
    EXPECT_TRUE(Window->MoveCxnSelectPending);
    EXPECT_EQ(Window->EditMode, 5);
    EXPECT_EQ(Window->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(a->Left, 200) << "the controls move only at the end";

    // The ghost had followed the pointer 40 units to the right; the next step would take the
    // selection past the work area's left edge, so the ghost refuses it.
    Window->DragBoundsEnd = QPoint(290, 250);
    pointAt(-4000, 250);
    Window->mObjectMouseMove(a, Qt::LeftButton, Qt::NoModifier, 100, 50);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_EQ(a->Left, 240);
    EXPECT_EQ(a->Top, 200);
    EXPECT_EQ(Window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(a->cPositionChanged);
}

// Each edge keeps to its limits: 17 to 29999 units for a side, 8 to three quarters of the width
// (height) for a pool's header band. Outside them the resize ends with the last valid size.
TEST_F(ModelDragTest, ResizeFollowsThePointerWithinEachEdgesLimits)
{
    struct Case
    {
        const char* name;
        int occType;
        int metaWidth, metaHeight, lane;
        double zoom;
        int mode;
        bool header;
        int startSize, startCoord;
        int x, y;
        bool ends;
        int wantWidth, wantHeight, wantLane;
        int wantLeftShift, wantTopShift;
    };
    const Case cases[] = {
        {"left grows", 10, 128, 80, 0, 100, 12, false, 128, 0, -32, 40, false, 160, 80, 0, -32, 0},
        {"left shrinks", 10, 128, 80, 0, 100, 12, false, 128, 0, 48, 40, false, 80, 80, 0, 48, 0},
        {"left below 17", 10, 128, 80, 0, 100, 12, false, 128, 0, 112, 40, true, 128, 80, 0, 0, 0},
        {"left at 50 %", 10, 128, 80, 0, 50, 12, false, 128, 0, -16, 20, false, 160, 80, 0, -16, 0},
        {"right grows", 10, 128, 80, 0, 100, 13, false, 128, 128, 160, 40, false, 160, 80, 0, 0, 0},
        {"right to 0", 10, 128, 80, 0, 100, 13, false, 128, 128, 0, 40, true, 128, 80, 0, 0, 0},
        {"right past 29999", 10, 128, 80, 0, 100, 13, false, 128, 128, 30000, 40, true, 128, 80, 0, 0, 0},
        {"right at 50 %", 10, 128, 80, 0, 50, 13, false, 128, 64, 96, 20, false, 192, 80, 0, 0, 0},
        {"top grows", 10, 128, 80, 0, 100, 14, false, 80, 0, 64, -16, false, 128, 96, 0, 0, -16},
        {"top below 17", 10, 128, 80, 0, 100, 14, false, 80, 0, 64, 64, true, 128, 80, 0, 0, 0},
        {"bottom grows", 10, 128, 80, 0, 100, 15, false, 80, 80, 64, 96, false, 128, 96, 0, 0, 0},
        {"bottom below 17", 10, 128, 80, 0, 100, 15, false, 80, 80, 64, 16, true, 128, 80, 0, 0, 0},
        {"pool header to three quarters", 145, 1008, 400, 100, 100, 13, true, 100, 100, 756, 200, false, 1008, 400, 756,
         0, 0},
        {"pool header past three quarters", 145, 1008, 400, 100, 100, 13, true, 100, 100, 757, 200, true, 1008, 400,
         100, 0, 0},
        {"pool header at 8", 145, 1008, 400, 100, 100, 13, true, 100, 100, 8, 200, false, 1008, 400, 8, 0, 0},
        {"pool header below 8", 145, 1008, 400, 100, 100, 13, true, 100, 100, 7, 200, true, 1008, 400, 100, 0, 0},
        {"vertical pool header", 147, 400, 400, 100, 100, 15, true, 100, 100, 200, 300, false, 400, 400, 300, 0, 0},
        {"vertical pool header too deep", 147, 400, 400, 100, 100, 15, true, 100, 100, 200, 301, true, 400, 400, 100,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window->cClearControls();
        Window->SetZoom(c.zoom);
        comTObj* object = control(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("Shape"), 200, 200,
                                  eObjType(c.occType));
        object->cObjOccType = eObjType(c.occType);
        object->cResize(c.metaWidth, c.metaHeight, c.lane);
        ASSERT_EQ(object->cMetaWidth, c.metaWidth);
        object->SetcSelected(true);
        object->cFirstSelected = true;
        object->cPositionChanged = false;
        const int right = object->cRight();
        const int bottom = object->cBottom();
        Window->EditMode = c.mode;
        Window->HoverFlag = c.header;
        Window->HoverZone = 2;
        Window->CurrentObject = object;
        Window->ResizeStartSize = c.startSize;
        Window->ResizeStartCoord = c.startCoord;
        Window->Changed = false;
        EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Shape resizing left"));
        const int steps = EditorServices->UndoStack.Count;

        Window->mObjectMouseMove(object, Qt::LeftButton, Qt::NoModifier, c.x, c.y);
        EXPECT_EQ(object->cMetaWidth, c.wantWidth);
        EXPECT_EQ(object->cMetaHeight, c.wantHeight);
        EXPECT_EQ(object->cMetaLane, c.wantLane);
        EXPECT_EQ(object->Left - 200, c.wantLeftShift);
        EXPECT_EQ(object->Top - 200, c.wantTopShift);
        if (c.mode == 12 && !c.ends) {
            EXPECT_EQ(object->cRight(), right) << "the right edge stays";
        }
        if (c.mode == 14 && !c.ends) {
            EXPECT_EQ(object->cBottom(), bottom) << "the bottom edge stays";
        }
        if (c.ends) {
            EXPECT_EQ(Window->EditMode, 0);
            EXPECT_EQ(Window->HoverZone, -1);
            EXPECT_FALSE(Window->HoverFlag);
            EXPECT_TRUE(object->cPositionChanged);
            EXPECT_TRUE(Window->Changed);
            EXPECT_EQ(EditorServices->UndoStack.Count, steps + 1) << "the step the press opened is closed";
        } else {
            EXPECT_EQ(Window->EditMode, c.mode);
            EXPECT_EQ(EditorServices->UndoStack.Count, steps);
            if (c.mode == 12) {
                EXPECT_EQ(Window->ResizeStartSize, c.wantWidth) << "the left edge works step by step";
            }
        }
    }
}

// The left edge works step by step: each move measures from the object's new place, so the
// right edge never moves while the pointer goes to and fro; the release closes the undo step.
TEST_F(ModelDragTest, LeftEdgeResizeKeepsTheRightEdgeAndReleaseClosesTheStep)
{
    comTObj* object = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 300, 200);
    ASSERT_TRUE(Window->cDBModelSave());
    object->SetcSelected(true);
    object->cFirstSelected = true;
    const int right = object->cRight();
    Window->EditMode = 12;
    Window->CurrentObject = object;
    Window->ResizeStartSize = object->cMetaWidth;
    Window->ResizeStartCoord = 4;
    EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Shape resizing left"));
    EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Shape resizing left"));
    const int steps = EditorServices->UndoStack.Count;
    // Screen pointer x values; the handler gets them inside the object as it stands.
    for (int screenX : {268, 236, 300, 332, 284}) {
        Window->mObjectMouseMove(object, Qt::LeftButton, Qt::NoModifier, screenX - object->Left, 40);
        EXPECT_EQ(object->cRight(), right) << screenX;
        EXPECT_EQ(object->Width, right - object->Left);
    }
    EXPECT_EQ(object->cMetaWidth, 144);
    EXPECT_EQ(Window->EditMode, 12);
    // The canvas release reaches the object's.
    pointAt(284, 240);
    Window->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 284, 240);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_EQ(EditorServices->UndoStack.Count, steps + 1);
    EXPECT_EQ(Window->CurrentObject, nullptr);
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_TRUE(rows().join(u'\n').contains(QStringLiteral("occ:SA|OA|10|284|200|144|")))
        << rows().join(u'\n').toStdString();
}

// The band's corner stays where the press put it in the drawing; a corner scrolled out of view
// is drawn just beyond the edge.
TEST_F(ModelDragTest, RubberBandSpansFromItsStartToThePointer)
{
    struct Case
    {
        double zoom;
        int scrollX, scrollY;
        QPoint start;  // model units
        QPoint pointer;  // client pixels
        QRect want;
    };
    const Case cases[] = {
        {100, 0, 0, {50, 60}, {300, 200}, QRect(QPoint(50, 60), QPoint(300, 200))},
        {100, 0, 0, {300, 200}, {50, 60}, QRect(QPoint(50, 60), QPoint(300, 200))},
        {50, 0, 0, {301, 200}, {10, 10}, QRect(QPoint(10, 10), QPoint(151, 100))},
        {100, 500, 0, {100, 100}, {300, 200}, QRect(QPoint(-13, 100), QPoint(300, 200))},
        {100, 0, 0, {3000, 100}, {300, 200}, QRect(QPoint(300, 100), QPoint(997, 200))},
        {100, 0, 300, {100, 100}, {300, 200}, QRect(QPoint(100, -13), QPoint(300, 200))},
        {100, 0, 0, {100, 2000}, {300, 200}, QRect(QPoint(100, 200), QPoint(300, 797))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start.x()) + "," + std::to_string(c.start.y()));
        Window->SetZoom(c.zoom);
        Window->HorzScrollBar->setValue(c.scrollX);
        Window->VertScrollBar->setValue(c.scrollY);
        Window->EditMode = 1;
        Window->SelectionStart = c.start;
        pointAt(c.pointer.x(), c.pointer.y());
        Window->FormMouseMove(Qt::LeftButton, Qt::NoModifier, c.pointer.x(), c.pointer.y());
        EXPECT_EQ(Window->SelectionRect, c.want);
        EXPECT_EQ(Window->EditMode, 1);
    }
}

// The release adds every object the band encloses (and the relationships with both ends
// selected); it never takes an object out. A band without width deselects everything.
TEST_F(ModelDragTest, RubberBandReleaseSelectsWhatItEncloses)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 100, 100);
    comTObj* b = addObject(QStringLiteral("SB"), QStringLiteral("OB"), QStringLiteral("Beta"), 300, 100);
    comTObj* c = addObject(QStringLiteral("SC"), QStringLiteral("OC"), QStringLiteral("Gamma"), 600, 400);
    comTObj* d = addObject(QStringLiteral("SD"), QStringLiteral("OD"), QStringLiteral("Delta"), 800, 100);
    comTCxn* ab = addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    comTCxn* bc = addConnector(QStringLiteral("XBC"), QStringLiteral("CBC"), b, c);
    d->SetcSelected(true);

    Window->EditMode = 1;
    Window->MouseIsDown = true;
    Window->SelectionStart = QPoint(50, 50);
    pointAt(450, 250);
    Window->FormMouseMove(Qt::LeftButton, Qt::NoModifier, 450, 250);
    Window->SelectionRectVisible = true;
    Window->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 450, 250);
    EXPECT_TRUE(a->cSelected());
    EXPECT_TRUE(b->cSelected());
    EXPECT_FALSE(c->cSelected());
    EXPECT_TRUE(d->cSelected()) << "the band only adds";
    EXPECT_TRUE(ab->cSelected());
    EXPECT_FALSE(bc->cSelected());
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_FALSE(Window->MouseIsDown);
    EXPECT_FALSE(Window->SelectionRectVisible);
    EXPECT_GT(ActionUpdates, 0);

    // Released at the x where it started: a vertical line.
    Window->EditMode = 1;
    Window->SelectionStart = QPoint(450, 50);
    Window->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 450, 250);
    for (comTObj* object : {a, b, c, d})
        EXPECT_FALSE(object->cSelected()) << object->cName.toStdString();
    EXPECT_FALSE(ab->cSelected());
    EXPECT_EQ(Window->EditMode, 0);
}

// The rubber band scrolls when the pointer leaves the client area: 0.4 of a line step (8) per
// move, truncated, and the pointer is held just inside; at the end of the range only held.
TEST_F(ModelDragTest, EdgeScrollHoldsThePointerAndScrollsBySteps)
{
    struct Case
    {
        const char* name;
        int scrollX, scrollY, maxX, maxY;
        QPoint pointer;
        bool asks;
        QPoint wantPos;
        QPoint wantClientCursor;
    };
    const Case cases[] = {
        {"inside", 100, 100, 2000, 2000, {400, 300}, false, {100, 100}, {400, 300}},
        {"left edge", 100, 100, 2000, 2000, {0, 300}, true, {97, 100}, {5, 300}},
        {"left at position 0", 0, 100, 2000, 2000, {0, 300}, true, {0, 100}, {2, 300}},
        {"at x = 1", 100, 100, 2000, 2000, {1, 300}, false, {100, 100}, {1, 300}},
        {"right limit", 100, 100, 2000, 2000, {969, 300}, false, {100, 100}, {969, 300}},
        {"right edge", 100, 100, 2000, 2000, {970, 300}, true, {103, 100}, {965, 300}},
        {"right at the range end", 2000, 100, 2000, 2000, {980, 300}, true, {2000, 100}, {968, 300}},
        {"top edge", 100, 100, 2000, 2000, {400, -5}, true, {100, 97}, {400, 5}},
        {"bottom corner", 100, 100, 2000, 2000, {990, 790}, true, {103, 103}, {965, 765}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window->HorzScrollBar->setRange(0, c.maxX);
        Window->VertScrollBar->setRange(0, c.maxY);
        Window->HorzScrollBar->setValue(c.scrollX);
        Window->VertScrollBar->setValue(c.scrollY);
        pointAt(c.pointer.x(), c.pointer.y());
        Window->FMouseRefresh();
        EXPECT_EQ(Window->FEdgeScrollCompute(QRect(0, 0, 16, 16), QPoint(1, 1)), c.asks);
        EXPECT_EQ(Window->AutoScrollPos, c.wantPos);
        EXPECT_EQ(Window->AutoScrollCursor - Window->cClientOrigin(), c.wantClientCursor);
    }

    // Through the rubber band: each move at the left edge scrolls the view 3 pixels left.
    Window->HorzScrollBar->setValue(100);
    Window->EditMode = 1;
    Window->SelectionStart = QPoint(300, 300);
    pointAt(0, 300);
    Window->FormMouseMove(Qt::LeftButton, Qt::NoModifier, 0, 300);
    EXPECT_EQ(Window->HorzScrollBar->value(), 97);
    pointAt(-1, 300);
    Window->FormMouseMove(Qt::LeftButton, Qt::NoModifier, -1, 300);
    EXPECT_EQ(Window->HorzScrollBar->value(), 94);
}

// An object placed from the palette scrolls the window when its ghost nears the edge: the margin
// and the step follow the zoom, large objects never scroll, and the left edge counts only once
// the pointer has been inside.
TEST_F(ModelDragTest, PaletteGhostAutoScrollFollowsZoomAndEntry)
{
    struct Case
    {
        const char* name;
        double zoom;
        int width, height, headerWidth, headerHeight;
        bool entered;
        int scrollX, scrollY;
        QPoint pointer;
        bool asks;
        QPoint wantShift;
        QPoint wantClientCursor;
        bool wantEntered;
    };
    // At 100 % a 128 x 80 object has the free zone x 96..888, y 72..712 (client 984 x 784).
    const Case cases[] = {
        {"inside", 100, 128, 80, 0, 0, true, 100, 100, {400, 300}, false, {0, 0}, {400, 300}, true},
        {"right at 100 %", 100, 128, 80, 0, 0, true, 100, 100, {900, 300}, true, {16, 0}, {871, 300}, true},
        {"left at 100 %", 100, 128, 80, 0, 0, true, 100, 100, {50, 300}, true, {-16, 0}, {113, 300}, true},
        {"left not yet entered", 100, 128, 80, 0, 0, false, 100, 100, {50, 300}, false, {0, 0}, {50, 300}, false},
        {"entering", 100, 128, 80, 0, 0, false, 100, 100, {97, 300}, false, {0, 0}, {97, 300}, true},
        {"left at position 0", 100, 128, 80, 0, 0, true, 0, 100, {50, 300}, true, {0, 0}, {97, 300}, true},
        {"bottom at 75 %", 75, 128, 80, 0, 0, true, 100, 100, {400, 780}, true, {0, 12}, {400, 717}, true},
        {"bottom at 5 %", 5, 128, 80, 0, 0, true, 100, 100, {400, 783}, true, {0, 1}, {400, 778}, true},
        {"too tall", 100, 128, 480, 0, 0, true, 100, 100, {400, 783}, false, {0, 0}, {400, 783}, true},
        {"horizontal pool held at its header", 100, 480, 160, 32, 0, true, 100, 100, {500, 300}, true, {16, 0},
         {471, 300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window->SetZoom(c.zoom);
        Window->HorzScrollBar->setValue(c.scrollX);
        Window->VertScrollBar->setValue(c.scrollY);
        Window->NewObjectSize[0] = c.width;
        Window->NewObjectSize[1] = c.height;
        Window->NewObjectHeader[0] = c.headerWidth;
        Window->NewObjectHeader[1] = c.headerHeight;
        Window->DragEnteredArea = c.entered;
        pointAt(c.pointer.x(), c.pointer.y());
        Window->FMouseRefresh();
        EXPECT_EQ(Window->FAutoScrollStep(), c.asks);
        EXPECT_EQ(Window->AutoScrollShift, c.wantShift);
        EXPECT_EQ(Window->AutoScrollPos, QPoint(c.scrollX, c.scrollY) + c.wantShift);
        EXPECT_EQ(Window->AutoScrollCursor - Window->cClientOrigin(), c.wantClientCursor);
        EXPECT_EQ(Window->DragEnteredArea, c.wantEntered);
    }

    // The ghost follows the pointer and is shifted by what the window scrolled.
    Window->SetZoom(100);
    Window->NewObjectSize[0] = 128;
    Window->NewObjectSize[1] = 80;
    Window->NewObjectHeader[0] = 0;
    Window->HorzScrollBar->setValue(100);
    Window->DragEnteredArea = true;
    pointAt(900, 300);
    Window->FMouseRefresh();
    Window->EditMode = 3;
    Window->FormMouseMove(Qt::NoButton, Qt::NoModifier, 900, 300);
    EXPECT_EQ(Window->HorzScrollBar->value(), 116);
    EXPECT_EQ(Window->GhostPoint, QPoint(916, 300));
    EXPECT_TRUE(Window->GhostPointValid);
    pointAt(400, 300);
    Window->FMouseRefresh();
    Window->FGhostFollow(-1000, 300);
    EXPECT_EQ(Window->GhostPoint, QPoint(-1000, 300));
    EXPECT_FALSE(Window->GhostPointValid);
}

// Hovering shows the object's name in the status line and the feedback of what lies under the
// pointer: a link marker's hint, resize cursors on the selected object, the relationship cursor
// on a border that may start relationships (only with the model's lock).
TEST_F(ModelDragTest, HoverGivesCursorHintAndMode)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 200, 200);
    a->cLink2 = QStringLiteral("https://example.org/doc");
    ASSERT_TRUE(Services->Methodology.cModCxnCanDock(Window->ModelType, qint32(a->cObjOccType)));
    const QString ownHint = a->cHint();

    // Link marker 2 lies at the top right corner.
    Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, 120, 12);
    EXPECT_EQ(a->Hint, QStringLiteral("Abrir link # 2: (https://example.org/doc)"));
    EXPECT_EQ(screenCursor(), Qt::PointingHandCursor);
    EXPECT_EQ(Window->StatusText, a->cName);
    EXPECT_EQ(Window->CurrentObject, a);
    EXPECT_TRUE(Window->RecentInput);

    // Interior: plain editing, the object's own hint.
    Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, 64, 40);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_EQ(a->Hint, ownHint);
    EXPECT_EQ(screenCursor(), Qt::ArrowCursor);

    // Border of an object that may start relationships.
    Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, 4, 40);
    EXPECT_EQ(Window->EditMode, 7);
    EXPECT_EQ(Window->SavedEditMode, 0);
    const Qt::CursorShape relation = screenCursor();
    EXPECT_NE(relation, Qt::ArrowCursor);
    // Along the border nothing changes; off it the saved mode and cursor come back.
    Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, 5, 50);
    EXPECT_EQ(Window->EditMode, 7);
    Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, 64, 40);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_EQ(screenCursor(), Qt::ArrowCursor);
    // Leaving the object over the canvas does the same.
    Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, 4, 40);
    ASSERT_EQ(Window->EditMode, 7);
    Window->FormMouseMove(Qt::NoButton, Qt::NoModifier, 150, 150);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_EQ(screenCursor(), Qt::ArrowCursor);

    // Without the lock a border starts nothing.
    Window->LockHeld = false;
    Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, 4, 40);
    EXPECT_EQ(Window->EditMode, 0);
    Window->LockHeld = true;

    // The first selected object of a resizable kind shows its resize handles.
    Window->cClearControls();
    a = shape(QStringLiteral("SS"), 200, 200);
    ASSERT_TRUE(a->cIsResizable());
    a->SetcSelected(true);
    a->cFirstSelected = true;
    struct Case
    {
        int x, y;
        int zone;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {1, 40, 0, Qt::SizeHorCursor},
        {127, 40, 2, Qt::SizeHorCursor},
        {64, 1, 1, Qt::SizeVerCursor},
        {64, 79, 3, Qt::SizeVerCursor},
        {64, 40, -1, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Window->mObjectMouseMove(a, Qt::NoButton, Qt::NoModifier, c.x, c.y);
        EXPECT_EQ(Window->HoverZone, c.zone);
        EXPECT_FALSE(Window->HoverFlag);
        EXPECT_EQ(screenCursor(), c.cursor);
        EXPECT_EQ(Window->EditMode, 0);
    }
}

// A selected object lying under an unselected one keeps its feedback: the move over the upper
// object acts on the selected one, in its own coordinates.
TEST_F(ModelDragTest, HoverOverACoveringObjectReachesTheSelectedOneBelow)
{
    comTObj* below = shape(QStringLiteral("SA"), 200, 200);
    below->cName = QStringLiteral("Below");
    comTObj* above = shape(QStringLiteral("SB"), 260, 200);
    below->SetcSelected(true);
    below->cFirstSelected = true;
    // The pointer on the selected object's right handle, inside the upper object.
    pointAt(327, 240);
    Window->mObjectMouseMove(above, Qt::NoButton, Qt::NoModifier, 67, 40);
    EXPECT_EQ(Window->CurrentObject, below);
    EXPECT_EQ(Window->HoverZone, 2);
    EXPECT_EQ(Window->StatusText, QStringLiteral("Below"));
}

// A move after a press on a relationship returns to plain editing; the release after a placement
// returns the main window to its edit mode.
TEST_F(ModelDragTest, CanvasMoveAndReleaseEndTheTransientModes)
{
    Window->EditMode = 2;
    Window->FormMouseMove(Qt::NoButton, Qt::NoModifier, 10, 10);
    EXPECT_EQ(Window->EditMode, 0);

    int mainEditModes = 0;
    Window->OnMainEditMode = [&] { ++mainEditModes; };
    Window->EditMode = 4;
    Window->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 10, 10);
    EXPECT_EQ(mainEditModes, 1);

    Window->EditMode = 2;
    const int before = ActionUpdates;
    Window->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 10, 10);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_EQ(ActionUpdates, before + 1);
}

// Moving marks the moved objects and every relationship touching them for the next save, and
// nothing else; a move of nothing leaves the undo history alone.
TEST_F(ModelDragTest, MoveMarksObjectsAndTheirRelationships)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 100, 100);
    comTObj* b = addObject(QStringLiteral("SB"), QStringLiteral("OB"), QStringLiteral("Beta"), 400, 100);
    comTObj* c = addObject(QStringLiteral("SC"), QStringLiteral("OC"), QStringLiteral("Gamma"), 700, 100);
    comTCxn* ab = addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    comTCxn* bc = addConnector(QStringLiteral("XBC"), QStringLiteral("CBC"), b, c);
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    undoBase();
    const int steps = EditorServices->UndoStack.Count;

    EXPECT_EQ(Window->FMoveSelected(10, 0), 0) << "nothing selected";
    EXPECT_EQ(Window->FMoveSelected(0, 0), 0);
    EXPECT_EQ(EditorServices->UndoStack.Count, steps);

    a->SetcSelected(true);
    EXPECT_EQ(Window->FMoveSelected(0, 0), 0);
    EXPECT_FALSE(a->cPositionChanged);
    EXPECT_EQ(Window->FMoveSelected(10, -5), 1);
    EXPECT_EQ(QPoint(a->Left, a->Top), QPoint(110, 95));
    EXPECT_TRUE(a->cPositionChanged);
    EXPECT_TRUE(ab->cPositionChanged);
    EXPECT_FALSE(b->cPositionChanged);
    EXPECT_FALSE(bc->cPositionChanged);
    EXPECT_FALSE(c->cPositionChanged);
    EXPECT_EQ(EditorServices->UndoStack.Count, steps + 1);

    // After an object's properties change its relationships are marked too.
    Window->FCxnRefreshOf(c);
    EXPECT_TRUE(bc->cPositionChanged);
    EXPECT_FALSE(b->cPositionChanged);
}

// Client rectangles become model units through the scroll position and the zoom; the bounds of
// the selection and of all objects say when there is nothing to bound.
TEST_F(ModelDragTest, BoundsAndConversionToModelUnits)
{
    struct Case
    {
        double zoom;
        int scrollX, scrollY;
        QRect client;
        QRect want;
    };
    const Case cases[] = {
        {50, 100, 0, QRect(QPoint(10, 20), QPoint(30, 40)), QRect(QPoint(220, 40), QPoint(260, 80))},
        {100, 0, 0, QRect(QPoint(10, 20), QPoint(30, 40)), QRect(QPoint(10, 20), QPoint(30, 40))},
        {75, 0, 30, QRect(QPoint(1, 0), QPoint(2, 3)), QRect(QPoint(1, 40), QPoint(3, 44))},
    };
    for (const Case& c : cases) {
        Window->SetZoom(c.zoom);
        Window->HorzScrollBar->setValue(c.scrollX);
        Window->VertScrollBar->setValue(c.scrollY);
        EXPECT_EQ(Window->FClientToLogicalRect(c.client), c.want) << c.zoom;
    }
    Window->SetZoom(100);
    Window->HorzScrollBar->setValue(0);
    Window->VertScrollBar->setValue(0);

    QRect bounds(1, 2, 3, 4);
    EXPECT_FALSE(Window->FObjectsBounds(bounds));
    EXPECT_FALSE(Window->FSelectionGhostBounds()) << "no controls";
    EXPECT_EQ(bounds, QRect(1, 2, 3, 4));
    control(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 100, 50);
    comTObj* b = control(QStringLiteral("SB"), QStringLiteral("OB"), QStringLiteral("Beta"), 400, 300);
    EXPECT_FALSE(Window->FSelectedBounds(bounds));
    EXPECT_EQ(bounds, QRect(1, 2, 3, 4));
    ASSERT_TRUE(Window->FObjectsBounds(bounds));
    EXPECT_EQ(bounds, QRect(QPoint(100, 50), QPoint(528, 380)));
    b->SetcSelected(true);
    ASSERT_TRUE(Window->FSelectedBounds(bounds));
    EXPECT_EQ(bounds, QRect(QPoint(400, 300), QPoint(528, 380)));

    // The ghost bounds take the ghost's place, not the control's.
    ASSERT_TRUE(Window->FSelectionGhostBounds());
    b->cGhostStart(QPoint(420, 310));
    Window->SetZoom(50);
    ASSERT_TRUE(Window->FSelectionGhostBounds());
    EXPECT_EQ(Window->SelectionBounds[0], 840);
    EXPECT_EQ(Window->SelectionBounds[1], 620);
    EXPECT_EQ(Window->SelectionBounds[2], 1096);
    EXPECT_EQ(Window->SelectionBounds[3], 780);
    b->SetcSelected(false);
    ASSERT_TRUE(Window->FSelectionGhostBounds());
    EXPECT_EQ(Window->SelectionBounds[0], 50000);
    EXPECT_EQ(Window->SelectionBounds[2], 0);
}

// What the user sees: after a left-edge resize the object reaches further left with its right
// edge in place, and after a move it is painted at the new place only.
TEST_F(ModelDragTest, ResizedAndMovedObjectIsPaintedInItsNewPlace)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("Alpha"), 300, 200);
    a->SetcSelected(true);
    a->cFirstSelected = true;
    Window->EditMode = 12;
    Window->CurrentObject = a;
    Window->ResizeStartSize = a->cMetaWidth;
    Window->ResizeStartCoord = 0;
    EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Shape resizing left"));
    Window->mObjectMouseMove(a, Qt::LeftButton, Qt::NoModifier, -64, 40);
    Window->mObjectMouseUp(a, Qt::LeftButton, Qt::NoModifier, 0, 40);
    ASSERT_EQ(QPoint(a->Left, a->Width), QPoint(236, 192));

    const QImage resized = Window->grab().toImage();
    resized.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("drag-resized-left.png")));
    EXPECT_FALSE(objtest::FIsWhite(resized.pixel(280, 240))) << objtest::FHex(resized.pixel(280, 240));
    EXPECT_FALSE(objtest::FIsWhite(resized.pixel(415, 240))) << objtest::FHex(resized.pixel(415, 240));
    EXPECT_TRUE(objtest::FIsWhite(resized.pixel(220, 240))) << objtest::FHex(resized.pixel(220, 240));
    EXPECT_TRUE(objtest::FIsWhite(resized.pixel(440, 240))) << objtest::FHex(resized.pixel(440, 240));

    pressForMove(a, QPoint(300, 240), QPoint(300, 440));
    Window->mObjectMouseUp(a, Qt::LeftButton, Qt::NoModifier, 64, 40);
    const QImage moved = Window->grab().toImage();
    moved.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("drag-moved.png")));
    EXPECT_TRUE(objtest::FIsWhite(moved.pixel(280, 240))) << objtest::FHex(moved.pixel(280, 240));
    EXPECT_FALSE(objtest::FIsWhite(moved.pixel(280, 440))) << objtest::FHex(moved.pixel(280, 440));
    EXPECT_FALSE(objtest::FIsWhite(moved.pixel(415, 440))) << objtest::FHex(moved.pixel(415, 440));
}
