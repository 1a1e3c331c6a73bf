// Presses on the model window's drawing area, driven by synthesised mouse events on the real
// canvas widget over a real repository: what a press on an object, on a handle, on a
// relationship and on the empty canvas starts, the canvas menus, the object menu and the drop of
// an existing object onto an occurrence of its type.
#include "editor/FactoryWorld.h"
#include "editor/FormEditObject.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using vimotest::DbBackend;

namespace {

// Object type given to place() where a test needs resize handles; one of those tests asserts that
// the object is resizable.
constexpr int kResizableShape = 82;

// Sends mouse events to the drawing area of a shown window. The window asks CursorScreenPos for
// the cursor, and that reads Pointer, so the event position and Pointer have to agree. press() and
// release() set both, whereas a test that calls QTest or FMouseRefresh directly must set Pointer
// itself.
class PressWorld : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        // An ASSERT that fails in the base leaves only the base's function, so this check stops
        // the set-up before it uses things that may not exist.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        // The canvas is looked up by its object name, since the events must go to that widget and
        // not to the window.
        Canvas = Window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        ASSERT_TRUE(Canvas);
        // The handlers read the pointer, not the event: it stands where the test presses.
        Window->CursorScreenPos = [this] { return Window->cClientOrigin() + Pointer; };
        Window->show();
        // Waits until the window is on screen, because presses, menus and repaints below rely on a
        // visible canvas.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        // The first snapshot of a history is the original model; later ones keep their labels.
        EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Before"));
    }

    // Canvas is null when SetUp stopped early. The releases have to come before the base
    // tear-down, while the window can still receive them.
    void TearDown() override
    {
        // QTest keeps the buttons it pressed for the whole process: a case that ends with one
        // held would hand it to the next case's presses (a right press then arrives with the left
        // button down). The button is let go where it was pressed.
        if (Canvas)
            for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (QTestPrivate::qtestMouseButtons.testFlag(button))
                    release(Pointer, button);
        FactoryWorld::TearDown();
    }

    // Pointer is set first, because QTest delivers the event synchronously and the handler reads
    // the cursor during that call.
    void press(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton,
               Qt::KeyboardModifiers pShift = Qt::NoModifier)
    {
        Pointer = pAt;
        QTest::mousePress(Canvas, pButton, pShift, pAt);
    }
    // Takes its own position, so a button can be let go elsewhere than where it was pressed;
    // Pointer moves there before the event.
    void release(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton,
                 Qt::KeyboardModifiers pShift = Qt::NoModifier)
    {
        Pointer = pAt;
        QTest::mouseRelease(Canvas, pButton, pShift, pAt);
    }
    void click(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton)
    {
        press(pAt, pButton);
        release(pAt, pButton);
    }
    // Lets go of the button and puts the window back to plain editing with nothing selected.
    void settle(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton)
    {
        // The release comes first, because its handling may itself change mode and selection; the
        // lines after it then set the final state. The mode is kept in both the window and the
        // services, so both are reset.
        release(pAt, pButton);
        Window->FDeselectAll();
        Window->EditMode = 0;
        Services->EditMode = 0;
    }

    // Gives the description of the snapshot at the stack's current position, or a null string when
    // Position is negative and there is no snapshot to read.
    QString lastUndoLabel() const
    {
        const kClassUndoStack& stack = EditorServices->UndoStack;
        return stack.Position >= 0 ? stack.Snapshots[size_t(stack.Position)].Description : QString();
    }
    // Uses integer halves: Left 100 and Width 81 give x = 140. The result can be passed directly
    // to press() as long as the canvas is not scrolled.
    static QPoint centre(const comTObj* pObject)
    {
        return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
    }
    // Sets both the selection and the first-selected mark of this object. Other objects keep their
    // state, so a test that needs this to be the sole selection must start from a cleared one.
    static comTObj* selectOnly(comTObj* pObject)
    {
        pObject->SetcSelected(true);
        pObject->cFirstSelected = true;
        return pObject;
    }
    // A client point on the handle of the object, found with the object's own hit tests, inside
    // or outside its rectangle.
    enum class Side { Inside, Outside, Any };
    // Scans a grid around the object row by row, with a margin of 30 on each side, and returns the
    // first point that matches handle code, kind and side. Asking the object's own hit tests keeps
    // the tests independent of the size and place of the handles.
    static std::optional<QPoint> handlePoint(const comTObj* pObject, int pCode, bool pHeader, Side pSide)
    {
        // A pool's control is its header; its handles lie along the whole container.
        const int width = std::max(int(pObject->Width), int(pObject->cMetaWidth));
        // The larger of the control's size and the container's size is scanned, so handles beyond
        // the control's rectangle are found as well.
        const int height = std::max(int(pObject->Height), int(pObject->cMetaHeight));
        for (int y = pObject->Top - 30; y <= pObject->Top + height + 30; ++y)
            for (int x = pObject->Left - 30; x <= pObject->Left + width + 30; ++x) {
                // The rectangle is half open: x equal to Left is inside, x equal to Left + Width
                // is already outside.
                const bool inside = x >= pObject->Left && x < pObject->Left + pObject->Width && y >= pObject->Top
                                    && y < pObject->Top + pObject->Height;
                if ((pSide == Side::Inside && !inside) || (pSide == Side::Outside && inside))
                    continue;
                // The hit tests expect coordinates relative to the object's top-left corner.
                const int rx = x - pObject->Left, ry = y - pObject->Top;
                int code = -1;
                // The header test runs first and the others are skipped when it hits, so a point
                // where both kinds overlap counts as a header point. Whichever test hits leaves
                // its result in code.
                const bool header = pObject->cIsOverHeaderResizePoint(rx, ry, code);
                if (!header && !pObject->cIsOverHorzResizePoint(rx, ry, code)
                    && !pObject->cIsOverVertResizePoint(rx, ry, code))
                    continue;
                // Both parts must match: code 2 exists on the header and on the outer edge of a
                // pool, and the flag separates them.
                if (code == pCode && header == pHeader)
                    return QPoint(x, y);
            }
        // No match in the scanned area; callers check has_value() or rely on a point found
        // earlier.
        return std::nullopt;
    }

    // Stays null until SetUp has found the widget, which TearDown uses to see whether there is
    // anything to release.
    QWidget* Canvas = nullptr;
    // Where the cursor is taken to be, relative to the window's client origin.
    QPoint Pointer;
};

}  // namespace

TEST_P(PressWorld, PressOnAnUnselectedObjectSelectsItAndArmsADrag)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    ASSERT_TRUE(a && b && a->Visible);
    // Another object is selected beforehand, so the press has a selection to replace.
    selectOnly(b);
    // Set to false so that the true expected below must come from the press.
    Window->MoveFirstStep = false;
    // Off the centre by different amounts in x and y, so swapped coordinates would be noticed. For
    // an object of 100 by 60 the position inside it would be (55, 33).
    const QPoint at = centre(a) + QPoint(5, 3);
    press(at);
    // Mode 5 is the drag of the selection. The press only arms it: the start and end of the drag
    // bounds are still the same point.
    EXPECT_EQ(Window->EditMode, 5);
    EXPECT_TRUE(Window->MoveFirstStep);
    EXPECT_TRUE(Window->ObjectButtonDown);
    EXPECT_EQ(Window->ObjectPressPos, at - QPoint(a->Left, a->Top)) << "in the object's own coordinates";
    EXPECT_EQ(Window->CurrentObject, a);
    EXPECT_EQ(Window->LastClickedControl, a);
    EXPECT_EQ(Window->MouseCapture, a);
    EXPECT_EQ(Window->DragBoundsStart, Window->MouseLogicalPos);
    EXPECT_EQ(Window->DragBoundsEnd, Window->MouseLogicalPos);
    EXPECT_TRUE(a->cSelected() && a->cFirstSelected);
    EXPECT_FALSE(b->cSelected()) << "a plain press replaces the selection";
    release(at);
    EXPECT_EQ(Window->MouseCapture, nullptr) << "the release ends the capture";
}

TEST_P(PressWorld, ShiftAndCtrlPressesChangeTheSelectionOneObjectAtATime)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    ASSERT_TRUE(a && b);
    struct Case
    {
        const char* name;
        bool aSelected, aFirst, bSelected, bFirst;
        Qt::KeyboardModifiers shift;
        // After a press on b.
        bool bSelectedAfter, bFirstAfter, aSelectedAfter, aFirstAfter;
        int mode;
    };
    // With Ctrl, b joins the selection but a keeps the first-selected mark. With Shift, a selected
    // b leaves the selection and the mark passes to a if a is still selected. A press that
    // deselects b arms no drag, hence mode 0. The last row keeps both objects selected, so that
    // the two can be dragged together.
    const Case cases[] = {
        {"ctrl on b, nothing selected", false, false, false, false, Qt::ControlModifier, true, true, false, false, 5},
        {"ctrl on b, a selected", true, true, false, false, Qt::ControlModifier, true, false, true, true, 5},
        {"shift on the only selected b", false, false, true, true, Qt::ShiftModifier, false, false, false, false, 0},
        {"shift on first-selected b, a also", true, false, true, true, Qt::ShiftModifier, false, false, true, true, 0},
        {"plain press on b of two selected", true, true, true, false, Qt::NoModifier, true, false, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds its starting state from nothing, so the flags set below are the whole
        // selection.
        Window->FDeselectAll();
        a->SetcSelected(c.aSelected);
        a->cFirstSelected = c.aFirst;
        b->SetcSelected(c.bSelected);
        b->cFirstSelected = c.bFirst;
        press(centre(b), Qt::LeftButton, c.shift);
        EXPECT_EQ(b->cSelected(), c.bSelectedAfter);
        EXPECT_EQ(b->cFirstSelected, c.bFirstAfter);
        EXPECT_EQ(a->cSelected(), c.aSelectedAfter);
        EXPECT_EQ(a->cFirstSelected, c.aFirstAfter);
        EXPECT_EQ(Window->EditMode, c.mode);
        // Lets go of the button and returns to mode 0, because the next row expects to begin
        // outside a drag.
        settle(centre(b));
    }
}

TEST_P(PressWorld, PressOnAnObjectUnderASelectedOneGoesToTheSelectedOne)
{
    comTObj* below = place(QStringLiteral("Below"), 300, 300);
    // Placed later and slightly shifted, so it covers part of the first object and is the top
    // control in the overlap.
    comTObj* above = place(QStringLiteral("Above"), 330, 310);
    ASSERT_TRUE(below && above);
    selectOnly(below);
    // The top control is the unselected one; the selected one lies under the pointer too.
    const QPoint at(above->Left + 4, above->Top + 4);
    // Guards the set-up: the point must also lie within the lower object's width, otherwise the
    // press would have no selected object to go to.
    ASSERT_TRUE(below->Left <= at.x() && at.x() < below->Left + below->Width);
    press(at);
    // The two members differ on purpose: LastClickedControl names the control on top,
    // CurrentObject the one the press works on. The press position is measured from the latter.
    EXPECT_EQ(Window->LastClickedControl, above);
    EXPECT_EQ(Window->CurrentObject, below);
    EXPECT_EQ(Window->ObjectPressPos, at - QPoint(below->Left, below->Top));
    EXPECT_TRUE(below->cSelected());
    EXPECT_FALSE(above->cSelected());
}

TEST_P(PressWorld, PressOnTheEmptyCanvasStartsTheRubberBand)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    ASSERT_TRUE(a);
    // Scrolling by 100 separates client from model coordinates: a press at x = 700 must start the
    // band at 700 + 100 = 800, while y stays 500.
    Window->FScrollTo(Qt::Horizontal, 100);
    struct Case
    {
        const char* name;
        int modeBefore;
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        bool keepsSelection;
    };
    // Besides plain editing, a band also starts from the relationship tool (mode 6) and, with the
    // right button, from placing an object (mode 3). The selection survives only in the row with
    // Ctrl.
    const Case cases[] = {
        {"plain press deselects first", 0, Qt::LeftButton, Qt::NoModifier, false},
        {"ctrl adds to the selection", 0, Qt::LeftButton, Qt::ControlModifier, true},
        {"relationship tool ends", 6, Qt::LeftButton, Qt::NoModifier, false},
        {"right press ends placing", 3, Qt::RightButton, Qt::NoModifier, false},
    };
    const QPoint empty(700, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round cleared the selection, so it is made anew to see whether this press
        // keeps it.
        selectOnly(a);
        Window->EditMode = c.modeBefore;
        Services->EditMode = c.modeBefore;
        // Hidden first, so that finding it visible afterwards is the work of this press.
        Window->SelectionRectVisible = false;
        press(empty, c.button, c.shift);
        EXPECT_EQ(Window->EditMode, 1);
        EXPECT_EQ(Services->EditMode, 0) << "the main window is back in edit mode";
        EXPECT_EQ(Window->SelectionStart, QPoint(800, 500)) << "model units";
        EXPECT_TRUE(Window->SelectionRectVisible);
        EXPECT_EQ(Window->SelectionRectShown, Window->SelectionRect);
        EXPECT_EQ(a->cSelected(), c.keepsSelection);
        // No object is captured by an empty-canvas press; MouseIsDown is what records the held
        // button here.
        EXPECT_EQ(Window->MouseCapture, nullptr);
        EXPECT_TRUE(Window->MouseIsDown);
        // Releasing the right button opens the menu held in PopupMenu, so the member is cleared
        // before settle() lets go.
        Window->PopupMenu = nullptr;
        settle(empty, c.button);
    }
}

// The counterpart of the test above: without the lock, with the right button in plain editing, and
// while a resize is running, a press on the empty canvas leaves mode and selection alone.
TEST_P(PressWorld, PressesThatStartNoBand)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    ASSERT_TRUE(a);
    const QPoint empty(700, 500);
    struct Case
    {
        const char* name;
        bool lock;
        int mode;
        Qt::MouseButton button;
    };
    const Case cases[] = {
        {"without the lock", false, 0, Qt::LeftButton},
        {"right button", true, 0, Qt::RightButton},
        {"during a resize", true, 12, Qt::LeftButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectOnly(a);
        Window->LockHeld = c.lock;
        Window->EditMode = c.mode;
        Window->SelectionRectVisible = false;
        press(empty, c.button);
        EXPECT_EQ(Window->EditMode, c.mode);
        EXPECT_FALSE(Window->SelectionRectVisible);
        EXPECT_TRUE(a->cSelected());
        // The button is remembered as a number even when the press starts nothing: 0 for left, 1
        // for right.
        EXPECT_EQ(Window->LastMouseButton, c.button == Qt::LeftButton ? 0 : 1);
        Window->PopupMenu = nullptr;
        // Released before lock and mode are put back, so the release is handled in the same state
        // as the press.
        release(empty, c.button);
        Window->LockHeld = true;
        Window->EditMode = 0;
    }
}

// Presses handles of a lone selected shape and checks the mode, the remembered start values and
// the undo snapshot. Handle codes 0 and 2 change the width and lead to modes 12 and 13; codes 1
// and 3 change the height and lead to 14 and 15.
TEST_P(PressWorld, PressOnAHandleOfTheSingleSelectedObjectStartsTheResize)
{
    // Free shapes, groups, pools and lanes are resizable; tasks are not.
    comTObj* task = place(QStringLiteral("Shape"), 300, 300, kResizableShape);
    ASSERT_TRUE(task);
    // Without this the search for handles could come back empty and the failure would be hard to
    // read.
    ASSERT_TRUE(task->cIsResizable());
    struct Case
    {
        int code;
        // A handle reaches over the border of the shape. A press outside the rectangle does not
        // hit the control itself, but it has to start the same resize as one inside.
        bool outside;
        const char* label;
        int mode;
        bool vertical;
    };
    const Case cases[] = {
        {0, true, "Shape resizing left", 12, false},  {0, false, "Shape resizing left", 12, false},
        {1, true, "Shape resizing left", 14, true},   {2, true, "Shape resizing right", 13, false},
        {2, false, "Shape resizing right", 13, false}, {3, true, "Shape resizing left", 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.outside ? " outside" : " inside"));
        selectOnly(task);
        // Looked up again in each round, after the object has been selected.
        const std::optional<QPoint> at = handlePoint(task, c.code, false, c.outside ? Side::Outside : Side::Inside);
        ASSERT_TRUE(at.has_value());
        press(*at);
        EXPECT_EQ(Window->EditMode, c.mode);
        EXPECT_EQ(Window->HoverZone, c.code);
        EXPECT_FALSE(Window->HoverFlag);
        // Start size and start coordinate belong to the same axis: height and y for a vertical
        // handle, width and x otherwise. The coordinate is relative to the object, not to the
        // canvas.
        EXPECT_EQ(Window->ResizeStartSize, c.vertical ? task->cMetaHeight : task->cMetaWidth);
        EXPECT_EQ(Window->ResizeStartCoord, c.vertical ? at->y() - task->Top : at->x() - task->Left);
        EXPECT_EQ(lastUndoLabel(), QString::fromLatin1(c.label));
        // Starting a resize leaves no menu behind that the release could open.
        EXPECT_EQ(Window->PopupMenu, nullptr);
        EXPECT_TRUE(task->cSelected() && task->cFirstSelected);
        settle(*at);
    }

    // The right button starts it as well.
    selectOnly(task);
    // The loop above has already found this handle on the inside, so the optional is read without
    // a check.
    const QPoint right = *handlePoint(task, 2, false, Side::Inside);
    press(right, Qt::RightButton);
    EXPECT_EQ(Window->EditMode, 13);
    settle(right, Qt::RightButton);
}

TEST_P(PressWorld, NoHandleWithTwoSelectedOrWithoutTheFirstSelectedMark)
{
    comTObj* task = place(QStringLiteral("Shape"), 300, 300, kResizableShape);
    comTObj* other = place(QStringLiteral("Other"), 700, 300);
    ASSERT_TRUE(task && other);
    selectOnly(task);
    // A point outside the shape is chosen, so that without a handle the press falls on the empty
    // canvas.
    const QPoint at = *handlePoint(task, 2, false, Side::Outside);
    // Both outputs start with values that fit neither result. A hit must overwrite code with 2,
    // and a miss must set code to -1 and header to false.
    int code = 7;
    bool header = true;
    EXPECT_EQ(Window->FFindResizeHandle(at, code, header), task);
    EXPECT_EQ(code, 2);

    other->SetcSelected(true);
    // Handles belong to a single selected object; a second selection takes them away although the
    // pointer has not moved.
    EXPECT_EQ(Window->FFindResizeHandle(at, code, header), nullptr) << "two selected";
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(header);

    Window->FDeselectAll();
    task->SetcSelected(true);  // selected with Shift while another was the first
    // Being the sole selected object is not enough: the object must also carry the first-selected
    // mark.
    EXPECT_EQ(Window->FFindResizeHandle(at, code, header), nullptr);
    press(at);
    EXPECT_EQ(Window->EditMode, 1) << "outside the object the press is an empty-canvas press";
}

// A pool offers handle code 2 twice, on its header and on its outer edge. Both lead to mode 13, so
// HoverFlag, the start size and the undo label are what tell the two resizes apart.
TEST_P(PressWorld, HeaderHandleOfAPoolResizesTheHeader)
{
    comTObj* pool = place(QStringLiteral("Pool"), 500, 400, 200);
    ASSERT_TRUE(pool);
    // A pool narrow enough for its right edge to lie in view.
    pool->Left = 100;
    // The geometry is written straight into the control, without a repository update, since the
    // press only needs it on screen.
    pool->Top = 100;
    pool->cMetaWidth = 640;
    pool->cMetaHeight = 320;
    selectOnly(pool);
    // For a pool it does not matter on which side of the control's rectangle the point lies,
    // because the handles run along the whole container.
    const std::optional<QPoint> header = handlePoint(pool, 2, true, Side::Any);
    ASSERT_TRUE(header.has_value());
    press(*header);
    EXPECT_EQ(Window->EditMode, 13);
    EXPECT_TRUE(Window->HoverFlag);
    // The header's own size is cMetaLane. The second half of the test, on the outer edge, expects
    // cMetaWidth, which was set to 640 above.
    EXPECT_EQ(Window->ResizeStartSize, pool->cMetaLane);
    EXPECT_EQ(lastUndoLabel(), QStringLiteral("Header resizing"));
    settle(*header);

    // settle() cleared the selection, and a handle is found only on a selected object.
    selectOnly(pool);
    const std::optional<QPoint> edge = handlePoint(pool, 2, false, Side::Any);
    ASSERT_TRUE(edge.has_value());
    press(*edge);
    EXPECT_EQ(Window->EditMode, 13);
    EXPECT_EQ(Window->ResizeStartSize, pool->cMetaWidth);
    EXPECT_EQ(lastUndoLabel(), QStringLiteral("Shape resizing right"));
}

TEST_P(PressWorld, PressOnARelationshipSelectsIt)
{
    comTObj* a = place(QStringLiteral("A"), 200, 300);
    comTObj* b = place(QStringLiteral("B"), 600, 300);
    ASSERT_TRUE(a && b);
    comTCxn* cxn = join(a, b);
    ASSERT_TRUE(cxn);
    // The middle of the gap between the two objects, at the height of their centres, where the
    // straight line between them runs.
    const QPoint on((a->Left + a->Width + b->Left) / 2, centre(a).y());
    // Confirms that the line passes through the point, so a failure further down is about the
    // press and not about the route.
    ASSERT_EQ(Window->FCxnAtPoint(on), cxn);
    selectOnly(a);

    // The ends are known once the relationship was painted.
    Canvas->repaint();
    press(on);
    EXPECT_TRUE(cxn->cSelected());
    EXPECT_FALSE(a->cSelected()) << "it alone is selected";
    // The window remembers the relationship as current without entering a drag; the mode stays 0
    // until the mouse moves.
    EXPECT_EQ(Window->CurrentCxn, cxn);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_TRUE(Window->CxnEndArmed) << "a drag then moves the nearer end";
    release(on);

    // The end nearer to the press.
    const struct { QPoint at; int end; } ends[] = {
        {QPoint(a->Left + a->Width + (b->Left - a->Left - a->Width) / 4, centre(a).y()), int(eCxnOrigin)},
        {QPoint(b->Left - (b->Left - a->Left - a->Width) / 4, centre(a).y()), int(eCxnDestiny)},
    };
    // The two points lie a quarter of the gap away from either object. With a gap from 250 to 550
    // they would be 325, nearer to the origin, and 475, nearer to the destination.
    for (const auto& e : ends) {
        ASSERT_EQ(Window->FCxnAtPoint(e.at), cxn);
        press(e.at);
        EXPECT_EQ(Window->CxnChangeEnd, e.end);
        settle(e.at);
    }

    // Ctrl inverts it alone and keeps the rest; the press ends itself through the release
    // handling, which in mode 2 returns to editing at once.
    selectOnly(a);
    // Object and relationship are both selected, so the Ctrl press has one to remove and one that
    // must stay.
    cxn->SetcSelected(true);
    press(on, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(cxn->cSelected());
    EXPECT_TRUE(a->cSelected());
    EXPECT_EQ(Window->EditMode, 0);
    release(on);
    Window->EditMode = 0;
    // The same press again selects the relationship once more, and the object is still untouched.
    press(on, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(cxn->cSelected());
    EXPECT_TRUE(a->cSelected());
}

// A selected relationship has a hot spot that can be dragged. Pressing near it enters mode 10 and
// takes an undo snapshot, while the same press on an unselected relationship merely selects it.
TEST_P(PressWorld, PressAtTheHotSpotOfASelectedRelationshipStartsItsDrag)
{
    comTObj* a = place(QStringLiteral("A"), 200, 300);
    comTObj* b = place(QStringLiteral("B"), 600, 300);
    ASSERT_TRUE(a && b);
    comTCxn* cxn = join(a, b);
    ASSERT_TRUE(cxn);
    // The label's hot spot as the painting of a selected relationship leaves it.
    const QPoint spot((a->Left + a->Width + b->Left) / 2, centre(a).y());
    ASSERT_EQ(Window->FCxnAtPoint(spot), cxn);
    // The hot spot is written by hand at a known point, so the test does not depend on where
    // painting would put it.
    cxn->cHotSpotExists = true;
    cxn->cHotSpotVisible = true;
    cxn->cHotSpotSize = 4;
    cxn->cHotSpotPointX = spot.x();
    cxn->cHotSpotPointY = spot.y();
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        // Repeated in each round, because settle() deselects the relationship and the drag needs
        // it selected.
        cxn->SetcSelected(true);
        cxn->cHotSpotVertical = vertical;
        // Two units right and one down from the spot still count as a hit with a hot spot size of
        // 4.
        press(spot + QPoint(2, 1));
        EXPECT_EQ(Window->EditMode, 10);
        EXPECT_EQ(lastUndoLabel(), QStringLiteral("Change HotSpot"));
        // The cursor shows the direction in which the spot can be moved.
        EXPECT_EQ(Window->cursor().shape(), vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        settle(spot);
    }
    // An unselected relationship is selected instead.
    press(spot);
    // The hot spot values are still set from above; with the relationship unselected they are not
    // used, and the mode stays 0.
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_TRUE(cxn->cSelected());
}

// With Ctrl held, a relationship being drawn survives the release, so the drawing has to be ended
// by the next press. The test follows this from the permanent tool (mode 6) and from the temporary
// tool (mode 7), which return to different modes.
TEST_P(PressWorld, RelationshipDrawnWithCtrlIsDroppedByTheNextPress)
{
    comTObj* a = place(QStringLiteral("A"), 200, 300);
    ASSERT_TRUE(a);
    Window->EditMode = 6;
    // The press on an object makes that object the origin and changes from mode 6 to mode 9.
    press(centre(a), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Window->EditMode, 9) << "the tool starts a relationship from the object";
    EXPECT_TRUE(Window->CxnCreateArmed);
    // False for the permanent tool and true below for the temporary one; it decides whether the
    // saved mode and cursor come back at the end.
    EXPECT_FALSE(Window->CxnRestoreMode);
    EXPECT_FALSE(a->cSelected()) << "drawing deselects everything";
    // Released with Ctrl still held: the drawing goes on from the same origin.
    release(centre(a), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Window->EditMode, 9);

    // A press on the empty canvas has no object to connect to, so the drawing is abandoned.
    press(QPoint(700, 600));
    EXPECT_EQ(Window->EditMode, 6) << "back to the tool";
    EXPECT_FALSE(Window->CxnCreateArmed);
    release(QPoint(700, 600));

    // Started from the temporary tool (mode 7): back to the mode it came from.
    Window->EditMode = 7;
    // What the temporary tool must go back to. The test sets it itself because it enters mode 7
    // without using the tool's own start.
    Window->SavedEditMode = 0;
    // A cursor the other steps do not set, so finding it at the end shows that it was restored.
    Window->SavedCursor = Qt::PointingHandCursor;
    press(centre(a), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(Window->EditMode, 9);
    EXPECT_TRUE(Window->CxnRestoreMode);
    release(centre(a), Qt::LeftButton, Qt::ControlModifier);
    press(QPoint(700, 600));
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_EQ(Window->cursor().shape(), Qt::PointingHandCursor);
}

TEST_P(PressWorld, PressesThatTheObjectLeavesAlone)
{
    comTObj* a = place(QStringLiteral("A"), 200, 300);
    comTObj* pool = place(QStringLiteral("Pool"), 600, 500, 200);
    ASSERT_TRUE(a && pool);
    // The relationship tool on a pool, which no relationship may join: nothing is selected.
    Window->EditMode = 6;
    // A point near the lower right corner of the pool's control, 20 in from the right and 10 up
    // from the bottom.
    press(QPoint(pool->Left + pool->Width - 20, pool->Top + pool->Height - 10));
    EXPECT_EQ(Window->EditMode, 6);
    EXPECT_FALSE(pool->cSelected());
    settle(centre(pool));

    // A right press while a relationship is being drawn.
    selectOnly(a);
    // The mode is set directly; no relationship has been started, since the test is about the
    // press being ignored.
    Window->EditMode = 9;
    // An empty menu owned by the window; its visibility shows whether the right press tried to
    // open the object menu.
    Window->popObject = new QMenu(Window.get());
    press(centre(a), Qt::RightButton);
    EXPECT_EQ(Window->EditMode, 9);
    EXPECT_FALSE(Window->popObject->isVisible());

    // A read-only window selects nothing.
    settle(centre(a), Qt::RightButton);
    // LockHeld false makes the window read-only; the object is pressed with the left button, as
    // for a normal selection.
    Window->LockHeld = false;
    press(centre(a));
    EXPECT_FALSE(a->cSelected());
    EXPECT_EQ(Window->EditMode, 0);
}

TEST_P(PressWorld, DoubleClickOnAnObjectOpensItsPropertiesInsteadOfADrag)
{
    comTObj* a = place(QStringLiteral("A"), 200, 300);
    ASSERT_TRUE(a);
    // The events below come straight from QTest and not from press(), so the cursor has to be
    // placed by hand.
    Pointer = centre(a);
    // A single click goes first, as it does when a user double-clicks, so the object is already
    // selected when the dialog is asked for.
    QTest::mouseClick(Canvas, Qt::LeftButton, Qt::NoModifier, centre(a));
    // The property dialog opens modally; it is closed as soon as it shows.
    QString shown;
    // Scheduled before the double click, because the modal dialog blocks that call. The timer then
    // fires inside the dialog's own event loop, where it reads the name and closes the dialog.
    QTimer::singleShot(0, [&] {
        // If a different window or none is active, the cast gives null, the name stays empty and
        // the comparison below fails.
        if (auto* dialog = qobject_cast<TfrmEditObject*>(QApplication::activeModalWidget())) {
            shown = dialog->edtName->toPlainText();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    QTest::mouseDClick(Canvas, Qt::LeftButton, Qt::NoModifier, centre(a));
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringLiteral("A")) << "the property dialog of the object";
    EXPECT_EQ(Window->EditMode, 0) << "the double click ends in edit mode, not in a drag";
    EXPECT_EQ(Window->LastClickedControl, a);
    // The object still holds the mouse after the dialog has closed; the release below ends that.
    EXPECT_EQ(Window->MouseCapture, a);
    release(centre(a));
    EXPECT_EQ(Window->MouseCapture, nullptr);
}

// An object press goes to the object's handler and sets the capture, a press elsewhere goes to the
// canvas handler and leaves it null. Each handler leaves its own trace, so the test can tell which
// one ran.
TEST_P(PressWorld, RoutingFollowsThePressAndTheCapture)
{
    comTObj* a = place(QStringLiteral("A"), 200, 300);
    comTObj* b = place(QStringLiteral("B"), 600, 300);
    ASSERT_TRUE(a && b);
    struct Case
    {
        const char* name;
        QPoint at;
        comTObj* capture;
        bool objectHandler;
    };
    const Case cases[] = {
        {"object", centre(a), a, true},
        {"other object", centre(b), b, true},
        {"empty canvas", QPoint(400, 600), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both traces are wiped before the press, because the previous round may have left the
        // value expected in this one.
        Window->LastClickedControl = nullptr;
        Window->MouseIsDown = false;
        press(c.at);
        EXPECT_EQ(Window->MouseCapture, c.capture);
        // The object handler names the pressed control; the canvas handler marks the button down.
        EXPECT_EQ(Window->LastClickedControl, c.objectHandler ? c.capture : nullptr);
        EXPECT_EQ(Window->MouseIsDown, !c.objectHandler);
        // Moving off the object with the button held keeps the capture.
        Pointer = QPoint(900, 700);
        // The new position is far from both objects, so keeping the capture cannot be explained by
        // the pointer still being over one.
        QTest::mouseMove(Canvas, Pointer);
        EXPECT_EQ(Window->MouseCapture, c.capture);
        settle(Pointer);
        EXPECT_EQ(Window->MouseCapture, nullptr);
    }
}

// A right click on the empty canvas picks the menu that belongs to the model type and opens it on
// release. Types 10 and 231 share one menu, and type 30 has none.
TEST_P(PressWorld, CanvasMenuOfTheModelType)
{
    // Each pattern menu with its entries, as the pattern builders name them.
    const auto menu = [&](std::initializer_list<const char*> pEntries) {
        // Built with the window as parent, which owns the menu from then on. The object names
        // matter, since entries are found by name.
        auto* m = new QMenu(Window.get());
        for (const char* name : pEntries)
            m->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        return m;
    };
    Window->popVAC = menu({"mnuVacLine", "mnuVacTree", "mnuVacLadder"});
    Window->popEPC = menu({"mnuActivity", "mnuRuleAnd", "mnuRuleXor", "mnuDecision", "mnuActivityPos",
                           "mnuActivityPosSys", "mnuActivityPosMod", "mnuActivityOrg", "mnuActivityOrgSys",
                           "mnuActivityOrgMod"});
    Window->popORG = menu({"mnuOrgOrg", "mnuOrgPos", "mnuPosPos", "mnuPesPos"});
    Window->popSYS = menu({"mnuSysSys", "mnuSysMod", "mnuModFun"});
    Window->popBPMN = menu({"mnuBpmnActivity"});
    const kClassMethodology& m = Services->Methodology;
    // Preconditions taken from the rules: a menu whose objects were not allowed for its model type
    // would not be offered, and the table below would then fail for another reason.
    ASSERT_TRUE(m.cModObjAllowed(10, 10) && m.cModObjAllowed(20, 11) && m.cModObjAllowed(40, 20)
                && m.cModObjAllowed(50, 30) && m.cModObjAllowed(150, 131))
        << "the standard methodology offers each menu's objects";
    // Supplies the function type for the type 20 menu; 11 is the object type checked for that
    // model type just above.
    Window->OnDefaultEpcFunctionType = [](int) { return 11; };
    struct Case
    {
        int modelType;
        QMenu* expected;
    };
    const Case cases[] = {{10, Window->popVAC}, {231, Window->popVAC}, {20, Window->popEPC},
                          {40, Window->popORG}, {50, Window->popSYS},  {150, Window->popBPMN},
                          {30, nullptr}};
    const QPoint empty(700, 500);
    // Assigned to PopupMenu before each click, so a click that left the member alone would be
    // noticed, also for type 30, where null is expected.
    QMenu stale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelType);
        Window->ModelType = c.modelType;
        Window->PopupMenu = &stale;
        click(empty, Qt::RightButton);
        EXPECT_EQ(Window->PopupMenu, c.expected);
        if (c.expected) {
            EXPECT_TRUE(c.expected->isVisible()) << "the right click opens it";
            // Closed again, so that visibility in the next round is the result of the next click.
            c.expected->hide();
        }
    }

    // Without the lock, or while placing, no menu.
    Window->ModelType = 150;
    // The type would have a menu; the missing lock alone must prevent it.
    Window->LockHeld = false;
    click(empty, Qt::RightButton);
    EXPECT_EQ(Window->PopupMenu, nullptr);
    EXPECT_FALSE(Window->popBPMN->isVisible());
    Window->LockHeld = true;

    // The menu opens on a cleared selection and remembers where it opened.
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    ASSERT_TRUE(a);
    selectOnly(a);
    // Press and release are sent separately to show what belongs to which: the selection survives
    // the press, and the release clears it and opens the menu.
    press(QPoint(650, 450), Qt::RightButton);
    EXPECT_TRUE(a->cSelected()) << "a right press starts no band";
    release(QPoint(650, 450), Qt::RightButton);
    EXPECT_TRUE(Window->popBPMN->isVisible());
    EXPECT_FALSE(a->cSelected());
    // Objects created from the menu need a place, so the position of the click is kept.
    EXPECT_EQ(Window->PopupPoint, QPoint(650, 450));
    Window->popBPMN->hide();
}

// The entries of a pattern menu depend on which object types the rules allow in the model type.
// The test deletes rules, loads them again and looks at what remains visible.
TEST_P(PressWorld, PatternMenuEntriesFollowTheRules)
{
    auto* epc = new QMenu(Window.get());
    for (const char* name : {"mnuActivity", "mnuRuleAnd", "mnuRuleXor", "mnuDecision", "mnuActivityPos",
                             "mnuActivityPosSys", "mnuActivityPosMod", "mnuActivityOrg", "mnuActivityOrgSys",
                             "mnuActivityOrgMod"})
        epc->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    Window->popEPC = epc;
    auto* bpmn = new QMenu(Window.get());
    bpmn->addAction(QStringLiteral("x"))->setObjectName(QStringLiteral("mnuBpmnActivity"));
    Window->popBPMN = bpmn;
    Window->OnDefaultEpcFunctionType = [](int) { return 11; };
    const auto visible = [&](const char* pName) {
        // The action is a child of the menu, because addAction created it there, so it can be
        // found by its object name.
        return epc->findChild<QAction*>(QString::fromLatin1(pName))->isVisible();
    };
    Window->ModelType = 20;
    ASSERT_TRUE(Window->FPopEpcPrepare());
    EXPECT_TRUE(visible("mnuActivity"));
    EXPECT_TRUE(visible("mnuRuleAnd"));

    // A model type whose rules allow the function but no event: no rule entries.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbModelObject WHERE ModelType=20 AND ObjectType=13")));
    // The deletion above changed the table; the methodology has to load the rules again before it
    // answers differently, which the next line confirms.
    ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
    ASSERT_FALSE(Services->Methodology.cModObjAllowed(20, 13));
    // The menu is still offered, because the function itself is allowed; just the entries that
    // need an event disappear.
    EXPECT_TRUE(Window->FPopEpcPrepare());
    EXPECT_TRUE(visible("mnuActivity"));
    EXPECT_FALSE(visible("mnuRuleAnd"));
    EXPECT_FALSE(visible("mnuRuleXor"));

    // A BPMN model without tasks gets no canvas menu.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbModelObject WHERE ModelType=150 AND ObjectType=131")));
    ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
    Window->ModelType = 150;
    click(QPoint(700, 500), Qt::RightButton);
    // Without the task rule there is nothing the menu could create, so the click leaves PopupMenu
    // null and opens nothing.
    EXPECT_EQ(Window->PopupMenu, nullptr);
    EXPECT_FALSE(bpmn->isVisible());
}

// The object menu opens on the press, whereas the canvas menu waits for the release. The press
// selects the object, the lock decides which entries show, and an object without a stored
// occurrence gets a connection check in place of the menu.
TEST_P(PressWorld, RightPressOnAStoredObjectOpensTheObjectMenu)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    ASSERT_TRUE(a && b);
    Window->popObject = new QMenu(Window.get());
    // Adds a hidden entry and stores it in the window's member, which is passed by reference.
    // Starting hidden means that an entry found visible was switched on by the press.
    const auto action = [&](QAction*& pSlot) {
        pSlot = Window->popObject->addAction(QStringLiteral("entry"));
        pSlot->setVisible(false);
    };
    action(Window->actObjEditProperties);
    action(Window->actObjEditName);
    action(Window->actObjDeleteOcc);
    action(Window->actObjBringToFront);
    action(Window->actObjSendToBack);
    selectOnly(b);
    press(centre(a), Qt::RightButton);
    EXPECT_TRUE(Window->popObject->isVisible());
    EXPECT_TRUE(a->cSelected() && a->cFirstSelected);
    EXPECT_FALSE(b->cSelected());
    // A right press selects like a left one but arms no drag.
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_TRUE(Window->actObjEditProperties->isVisible());
    EXPECT_TRUE(Window->actObjEditName->isVisible());
    EXPECT_TRUE(Window->actObjDeleteOcc->isVisible());
    EXPECT_TRUE(Window->actObjBringToFront->isVisible());
    EXPECT_TRUE(Window->actObjSendToBack->isVisible());
    EXPECT_EQ(Window->PopupMenu, nullptr) << "no canvas menu over an object";
    // The menu is closed before the release, which would otherwise arrive while it is open.
    Window->popObject->hide();
    settle(centre(a), Qt::RightButton);

    // Read-only: only the properties.
    Window->LockHeld = false;
    press(centre(a), Qt::RightButton);
    // Viewing the properties needs no lock, while renaming, deleting and restacking change the
    // model and stay hidden.
    EXPECT_TRUE(Window->actObjEditProperties->isVisible());
    EXPECT_FALSE(Window->actObjEditName->isVisible());
    EXPECT_FALSE(Window->actObjDeleteOcc->isVisible());
    EXPECT_FALSE(Window->actObjBringToFront->isVisible());
    Window->popObject->hide();
    settle(centre(a), Qt::RightButton);
    Window->LockHeld = true;

    // An object whose occurrence is not stored probes the connection instead.
    int probes = 0;
    // Counts the calls and reports a working connection, since the counter is at least 1 when it
    // is compared.
    Window->OnCheckConnection = [&] { return ++probes > 0; };
    // Removes the stored occurrence behind the window's back, so the control is still on the
    // canvas while its row is gone.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectID='%1'").arg(b->cObjectID)));
    press(centre(b), Qt::RightButton);
    EXPECT_EQ(probes, 1);
    EXPECT_FALSE(Window->popObject->isVisible());
}

// Dropping an existing object onto an occurrence of the same type replaces that occurrence. The
// test prepares the drop as the main window would, with the object's id and types in the services
// and mode 3, then presses on the target.
TEST_P(PressWorld, ExistingObjectDroppedOnAnOccurrenceOfItsTypeTakesItsPlace)
{
    comTObj* existing = place(QStringLiteral("Existing"), 200, 200);
    comTObj* target = place(QStringLiteral("Target"), 500, 400);
    ASSERT_TRUE(existing && target);
    // The pending text holds the id of an existing object here, so the drop creates another
    // occurrence of it instead of a new object.
    Services->PendingObjectText = existing->cObjectID;
    Services->NewObjectType = 190;
    Services->NewObjectOccType = 190;
    Services->EditMode = 3;
    // Starts the ghost at a point far outside the canvas, which counts as no valid ghost position;
    // the press supplies the real one.
    Window->FNewObjectPrepare(190, -9000, -9000);
    const int occurrences = count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='%1'").arg(existing->cObjectID));
    press(centre(target));
    // The lambda is called on the spot, so labels is the finished list of descriptions from the
    // oldest snapshot up to the current position.
    const auto labels = [&] {
        QStringList list;
        for (int i = 0; i <= EditorServices->UndoStack.Position; ++i)
            list << EditorServices->UndoStack.Snapshots[size_t(i)].Description;
        return list;
    }();
    EXPECT_TRUE(labels.contains(QStringLiteral("Agressive Drop"))) << labels.join(QLatin1Char(',')).toStdString();
    // The replacement has its own label further down in the history, and a closing snapshot of the
    // result lies on top of it.
    EXPECT_EQ(lastUndoLabel(), QStringLiteral("Last model"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='%1'").arg(existing->cObjectID)),
              occurrences + 1);
    comTObj* dropped = Window->CurrentObject;
    ASSERT_TRUE(dropped);
    // The same object as before but a different control: a second occurrence was made, and the one
    // already there was not moved.
    EXPECT_EQ(dropped->cObjectID, existing->cObjectID);
    EXPECT_NE(dropped, existing);
    EXPECT_FALSE(dropped->cSelected());
    EXPECT_EQ(Window->EditMode, 0) << "without Ctrl back to editing";
    EXPECT_EQ(Services->EditMode, 0);
}

// The drop first needs a new occurrence and then removes the target. When the removal fails, the
// new occurrence has to disappear from both the repository and the diagram, and the user gets one
// message.
TEST_P(PressWorld, ARefusedReplacementOnDropLeavesNoSecondOccurrence)
{
    comTObj* existing = place(QStringLiteral("Existing"), 200, 200);
    comTObj* target = place(QStringLiteral("Target"), 500, 400);
    ASSERT_TRUE(existing && target);
    // Another user deleted the target's occurrence: the replacement cannot delete it.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(target->cObjectOccID)));
    Services->PendingObjectText = existing->cObjectID;
    Services->NewObjectType = 190;
    Services->NewObjectOccType = 190;
    Services->EditMode = 3;
    Window->FNewObjectPrepare(190, -9000, -9000);
    const QString occurrences = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='%1'").arg(existing->cObjectID);
    // Repository and diagram are counted separately, because a leftover in either one would be a
    // different failure.
    const int stored = count(occurrences);
    const size_t shown = Window->cObjects().size();
    Messages.clear();

    press(centre(target));
    EXPECT_EQ(count(occurrences), stored) << "no extra occurrence in the repository";
    EXPECT_EQ(Window->cObjects().size(), shown) << "nor on the diagram";
    // The target's row is gone, but its control must remain in the window's list; an index of 0 or
    // more means it is still there.
    EXPECT_GE(Window->cIndexOf(target), 0) << "the target stays where it was";
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("grabar las modificaciones"))) << Messages.front().toStdString();
    EXPECT_EQ(Window->EditMode, 0);
}

// Three situations in which a drop on an occurrence must not replace it: the types differ, the
// target has a sub-level, or the two are already joined. The object is then placed as an
// additional occurrence and the target stays.
TEST_P(PressWorld, DropThatIsNoAggressiveDropPlacesANormalOccurrence)
{
    struct Case
    {
        const char* name;
        int targetType;
        bool childModel;
        bool joined;
    };
    const Case cases[] = {
        {"another object type", 191, false, false},
        {"target with a sub-level model", 190, true, false},
        {"already joined", 190, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comTObj* existing = place(QStringLiteral("Existing"), 200, 200);
        comTObj* target = place(QStringLiteral("Target"), 500, 400, c.targetType);
        ASSERT_TRUE(existing && target);
        if (c.childModel)
            target->cChildModelID = QStringLiteral("M9");
        if (c.joined) {
            // The braces keep the assertion macro, which expands to an if with an else, out of the
            // surrounding if.
            ASSERT_TRUE(join(existing, target));
        }
        Services->PendingObjectText = existing->cObjectID;
        Services->NewObjectType = 190;
        Services->NewObjectOccType = 190;
        Window->FNewObjectPrepare(190, -9000, -9000);
        const int before = int(Window->cObjects().size());
        press(centre(target));
        EXPECT_EQ(int(Window->cObjects().size()), before + 1);
        // New controls go to the end of the list, so the last one is the occurrence just dropped.
        EXPECT_EQ(Window->cObjects().back()->cObjectID, existing->cObjectID);
        EXPECT_EQ(Window->cIndexOf(target) >= 0, true) << "the target stays";
        bool normal = false;
        // Searches the whole history up to the current position: the replacement label must be
        // absent, and the label of a normal placement must appear at least once.
        for (int i = 0; i <= EditorServices->UndoStack.Position; ++i) {
            const QString label = EditorServices->UndoStack.Snapshots[size_t(i)].Description;
            EXPECT_NE(label, QStringLiteral("Agressive Drop"));
            normal = normal || label == QStringLiteral("Create a new occurrence");
        }
        EXPECT_TRUE(normal);
        settle(centre(target));
        // Removes the controls of this round, so the next one starts with an empty diagram;
        // existing and target must not be used after this.
        Window->cClearControls();
        // The history is emptied too, or labels of this round would count in the next, and then
        // gets its first snapshot back as in SetUp.
        EditorServices->UndoStack.cClear();
        EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Before"));
    }
}

TEST_P(PressWorld, DropHelpersRefuseWhatIsNoReplacement)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    comTObj* event = place(QStringLiteral("E"), 800, 200, 160);
    ASSERT_TRUE(a && b && event);
    // Asked before the objects are joined, so the true answers that follow are due to the join.
    EXPECT_FALSE(Window->FCxnExistsByID(a->cObjectID, b->cObjectID)) << "no relationship at all";
    ASSERT_TRUE(join(a, b));
    EXPECT_TRUE(Window->FCxnExistsByID(a->cObjectID, b->cObjectID));
    EXPECT_TRUE(Window->FCxnExistsByID(b->cObjectID, a->cObjectID)) << "either end may be the origin";
    // The third object is on the diagram but has no relationship, so sharing a model is not
    // enough.
    EXPECT_FALSE(Window->FCxnExistsByID(a->cObjectID, event->cObjectID));

    // A null source is answered with false before it is used.
    EXPECT_FALSE(Window->FAggressiveDrop(nullptr, b, 2));
    EXPECT_FALSE(Window->FAggressiveDrop(a, b, 1)) << "only mode 2";
    EXPECT_FALSE(Window->FAggressiveDrop(a, event, 2)) << "types differ";
    b->cChildModelID = QStringLiteral("M9");
    EXPECT_FALSE(Window->FAggressiveDrop(a, b, 2)) << "the target has a sub-level";
    // The refused calls must not have removed the target as a side effect.
    EXPECT_EQ(Window->cIndexOf(b) >= 0, true);
}

// Checks two small rules: which selected object becomes the first one, and which coordinates count
// as a valid ghost position.
TEST_P(PressWorld, FirstSelectedMarkAndGhostPoint)
{
    comTObj* a = place(QStringLiteral("A"), 500, 300);
    comTObj* b = place(QStringLiteral("B"), 200, 500);
    comTObj* c = place(QStringLiteral("C"), 300, 400);
    ASSERT_TRUE(a && b && c);
    // The given positions sum to 200 + 500 and 300 + 400, both 700, against 500 + 300 = 800 for a.
    // So b and c tie, and b wins because it was placed earlier.
    ASSERT_EQ(b->Left + b->Top, c->Left + c->Top) << "the fixture ties b and c";
    // The nearest to the top-left corner by Left + Top; on a tie the earlier in control order.
    a->SetcSelected(true);
    b->SetcSelected(true);
    c->SetcSelected(true);
    Window->FFirstSelectedEnsure();
    EXPECT_TRUE(b->cFirstSelected);
    EXPECT_FALSE(a->cFirstSelected || c->cFirstSelected);
    // A mark set on an object no longer selected stays.
    b->SetcSelected(false);
    b->cFirstSelected = true;
    // One object already has the mark, so no other gets it, although a and c are the ones still
    // selected.
    Window->FFirstSelectedEnsure();
    EXPECT_FALSE(a->cFirstSelected || c->cFirstSelected);

    // Both coordinates must be greater than -1000: -999 is accepted and -1000 is not, and one bad
    // coordinate makes the point invalid.
    const struct { QPoint at; bool valid; } points[] = {
        {{-999, 0}, true}, {{-1000, 0}, false}, {{0, -1000}, false}, {{-999, -999}, true}, {{-9000, -9000}, false}};
    for (const auto& p : points) {
        Window->FSetGhostPoint(p.at.x(), p.at.y());
        // The point is stored as given even when it is invalid; the flag alone tells whether to
        // use it.
        EXPECT_EQ(Window->GhostPoint, p.at);
        EXPECT_EQ(Window->GhostPointValid, p.valid) << p.at.x() << "," << p.at.y();
    }
}

TEST_P(PressWorld, DragGhostsFollowTheDisplacementAndStopAtTheEdge)
{
    comTObj* a = place(QStringLiteral("A"), 200, 300);
    comTObj* b = place(QStringLiteral("B"), 600, 300);
    comTObj* c = place(QStringLiteral("C"), 600, 600);
    ASSERT_TRUE(a && b && c);
    // One relationship touches the dragged object and the other does not, which separates those
    // that follow the drag from those that stay.
    comTCxn* ab = join(a, b);
    comTCxn* bc = join(b, c);
    ASSERT_TRUE(ab && bc);
    selectOnly(a);
    const QPoint grab = centre(a);
    press(grab);
    ASSERT_EQ(Window->EditMode, 5);
    Pointer = grab + QPoint(40, 24);
    // Pointer was changed without a mouse event, so the window has to read the cursor itself
    // before the ghost functions use the position.
    Window->FMouseRefresh();
    Window->FDragGhostStart();
    EXPECT_TRUE(Window->GhostVisible);
    EXPECT_TRUE(ab->cSelected()) << "a relationship with a selected end follows";
    EXPECT_FALSE(bc->cSelected());
    // The ghost stands at the object's place shifted by the drag.
    EXPECT_EQ(a->cGhostDeltaX(), a->Left + 40);
    // Despite its name the function gives the ghost's resulting position and not the distance
    // moved: Top + 24, and Left + 40 for x.
    EXPECT_EQ(a->cGhostDeltaY(), a->Top + 24);
    EXPECT_TRUE(a->cPositionChanged && ab->cPositionChanged);

    // A step that would bring the selection within 34 units of the left edge does not move.
    Pointer = grab + QPoint(-a->Left - 40, 24);
    Window->FMouseRefresh();
    // This pointer would put the object's left edge at -40, past the limit, so the step reports
    // false and the ghost keeps its last position.
    EXPECT_FALSE(Window->FDragGhostStep());
    EXPECT_EQ(a->cGhostDeltaX(), a->Left + 40) << "the ghost stays where it was";
    Pointer = grab + QPoint(40 + 6, 24);
    Window->FMouseRefresh();
    EXPECT_TRUE(Window->FDragGhostStep());
    // The distance is counted from the press point and not from the previous step: 40 + 6 gives
    // Left + 46, not Left + 40 + 46.
    EXPECT_EQ(a->cGhostDeltaX(), a->Left + 46);
    EXPECT_EQ(Window->DragBoundsEnd, Window->MouseLogicalPos);
}

TEST_P(PressWorld, PressedObjectShowsItsSelection)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    ASSERT_TRUE(a);
    // Draws the canvas into an image with a white ground and saves it under the given name; a
    // failed save is reported, but the image is still returned.
    const auto picture = [&](const QString& pName) {
        QImage image(Canvas->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        Canvas->render(&image);
        EXPECT_TRUE(image.save(pName));
        return image;
    };
    const QImage before = picture(QStringLiteral("press-before.png"));
    press(centre(a));
    const QImage after = picture(QStringLiteral("press-selected.png"));
    // The selection marks appear on and around the pressed object, nowhere else.
    int changedNear = 0, changedFar = 0;
    // The margin of 12 on each side leaves room for marks drawn around the object's border.
    const QRect near = QRect(a->Left, a->Top, a->Width, a->Height).adjusted(-12, -12, 12, 12);
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++(near.contains(x, y) ? changedNear : changedFar);
    EXPECT_GT(changedNear, 0);
    // Pixels outside that area must be identical in both pictures, so a press that redraws
    // something else on the canvas fails here.
    EXPECT_EQ(changedFar, 0);
    EXPECT_EQ(after.pixelColor(QPoint(900, 700)), QColor(Qt::white));
}

// One backend, SQLite, is used; its name ends up in the names of the tests.
INSTANTIATE_TEST_SUITE_P(Backends, PressWorld, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
