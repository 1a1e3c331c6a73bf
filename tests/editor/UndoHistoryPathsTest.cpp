// The ways of the undo history that the user's sequences seldom take: a window holding two
// controls of one occurrence id, whose history goes on with whole snapshots, and a move whose
// closing push never comes before the next step.
#include "UndoFixture.h"

#include "editor/kClassUndo.h"
#include "editor/kClassUndoStack.h"

namespace {

// The object records of a snapshot in a form that names what differs.
QStringList objectRecords(const kClassUndo& pSnapshot)
{
    QStringList lines;
    for (int i = 0; i < pSnapshot.ObjCount; ++i) {
        const UndoObjRecord& r = pSnapshot.Objects[size_t(i)];
        lines << QStringLiteral("%1 %2 at %3,%4 size %5x%6 z%7 sel %8,%9")
                     .arg(r.cObjectOccID, r.cName)
                     .arg(r.Left)
                     .arg(r.Top)
                     .arg(r.cMetaWidth)
                     .arg(r.cMetaHeight)
                     .arg(r.cZOrder)
                     .arg(r.cSelected)
                     .arg(r.cFirstSelected);
    }
    return lines;
}

}  // namespace

// Two controls of one occurrence id cannot be told apart by id: the snapshots taken so far are
// written out whole, exactly as whole snapshots would have recorded them, and the history goes
// on with whole snapshots, undo and redo included.
TEST_F(UndoRepositoryTest, TwoControlsOfOneIdTurnTheHistoryToWholeSnapshots)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    addConnector(QStringLiteral("XA"), QStringLiteral("CA"), a, b);
    Window->HorzScrollBar->setValue(40);
    kClassUndoStack& stack = EditorServices->UndoStack;

    std::vector<kClassUndo> expected(2);
    expected[0].cCapture(Window.get(), QStringLiteral("Original model"));
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    a->Left = 200;
    b->SetcSelected(true);
    stack.cPushLast(Window.get());
    ASSERT_FALSE(stack.Snapshots[0].Complete) << "snapshots kept as what changed";

    // A second control under B's id; the push right after the last one takes the top again.
    comTObj* twin = control(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta twin"), 600, 200);
    stack.cPush(Window.get(), QStringLiteral("Paste"));
    expected[1].cCapture(Window.get(), QStringLiteral("Paste"));
    ASSERT_EQ(stack.Count, 2);
    EXPECT_EQ(stack.Snapshots[1].Description, QStringLiteral("Paste"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const kClassUndo& slot = stack.Snapshots[size_t(i)];
        EXPECT_TRUE(slot.Complete);
        EXPECT_EQ(slot.Zoom, expected[size_t(i)].Zoom);
        EXPECT_EQ(slot.ScrollX, expected[size_t(i)].ScrollX);
        EXPECT_EQ(slot.CxnCount, expected[size_t(i)].CxnCount);
        EXPECT_EQ(objectRecords(slot), objectRecords(expected[size_t(i)]));
    }

    // Undo puts back the step before the paste, whole: the twin is kept (its id is held) and the
    // first control of the id takes the record.
    twin->Left = 640;
    stack.cPushLast(Window.get());
    ASSERT_EQ(stack.Count, 3);
    EXPECT_TRUE(stack.Snapshots[2].Complete);
    stack.cUndo(Window.get());
    EXPECT_EQ(stack.Position, 1);
    EXPECT_EQ(twin->Left, 640) << "the first control of the id takes the record, the twin stays";
    stack.cUndo(Window.get());
    EXPECT_EQ(stack.Position, 0);
    EXPECT_EQ(a->Left, 10);
    stack.cRedo(Window.get());
    EXPECT_EQ(a->Left, 200);
    // A new history whose very first capture meets the two keeps whole snapshots from the start.
    stack.cClear();
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    ASSERT_EQ(stack.Count, 1);
    EXPECT_TRUE(stack.Snapshots[0].Complete);
    EXPECT_EQ(stack.Snapshots[0].ObjCount, 3);
    // Without the twin a new history starts again with what changed.
    stack.cClear();
    Window->cFreeObject(twin);
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    EXPECT_FALSE(stack.Snapshots[0].Complete);
}

// A move's snapshot waits for the push that closes the move; a step that comes first takes it
// alone, as it stood when the move began, and the history goes on from there.
TEST_F(UndoRepositoryTest, AMoveWhoseClosingPushNeverComesIsKeptAsItBegan)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    kClassUndoStack& stack = EditorServices->UndoStack;
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    a->Left = 60;
    stack.cPushLast(Window.get());
    ASSERT_EQ(stack.Count, 2);

    // The move begins (the selection is the object moved), the window changes nothing else.
    a->SetcSelected(true);
    stack.cPushMoved(Window.get(), QStringLiteral("Move objects"), {a});
    EXPECT_EQ(stack.Count, 2) << "the snapshot at the top is taken again";
    EXPECT_EQ(stack.Position, 1);
    a->Left = 90;
    // An undo comes before the move's closing push: the snapshot the move began is there to
    // come back to.
    stack.cUndo(Window.get());
    EXPECT_EQ(stack.Position, 0);
    EXPECT_EQ(a->Left, 10);
    stack.cRedo(Window.get());
    EXPECT_EQ(a->Left, 60) << "the move's snapshot shows the object where the move found it";
    EXPECT_EQ(stack.Snapshots[1].Description, QStringLiteral("Move objects"));

    // A push that comes first takes the top again under its own label, as it always did.
    stack.cPushMoved(Window.get(), QStringLiteral("Move objects"), {a});
    a->Left = 120;
    stack.cPush(Window.get(), QStringLiteral("Edit Object"));
    EXPECT_EQ(stack.Count, 2);
    EXPECT_EQ(stack.Snapshots[1].Description, QStringLiteral("Edit Object"));
    b->Left = 500;
    stack.cPushLast(Window.get());
    ASSERT_EQ(stack.Count, 3);
    stack.cUndo(Window.get());
    EXPECT_EQ(a->Left, 120);
    EXPECT_EQ(b->Left, 300);
    stack.cUndo(Window.get());
    EXPECT_EQ(a->Left, 10);
    stack.cRedo(Window.get());
    stack.cRedo(Window.get());
    EXPECT_EQ(a->Left, 120);
    EXPECT_EQ(b->Left, 500);
}
