/*
 * Drives the editor's undo history against a real model window and its saved rows, comparing the
 * stack's count, position and labels with the state that each call brings back. The stack is
 * shared through EditorServices, and an edit is bracketed by two calls: cPush before the change
 * and cPushLast after it. cUndo and cRedo then move Position through the snapshots and put the
 * window back, and a save turns the restored window into rows that can be compared. The later
 * tests cover the edges: an empty or one-entry history, a full one, and a capture that cannot be
 * finished.
 */
#include "UndoFixture.h"

#include "editor/kClassUndoStack.h"

#include <QSqlRecord>

#include <functional>

namespace {

// One edit of the long walk. Label goes to cPush and into the failure trace, and Change runs
// between cPush and cPushLast.
struct UndoSequenceEdit
{
    // For the first edit this text does not reach the history: a push on an empty stack is stored
    // as "Original model".
    const char* Label;
    // The lambdas capture the test's locals by reference, so they can run only inside the test
    // body that builds them.
    std::function<void()> Change;
};

}  // namespace

// A run of edits, each between cPush and cPushLast and saved after it; undo walks back through
// every saved state and redo forward again, and at each step the saved rows equal the rows
// stored at that point of the history.
TEST_F(UndoRepositoryTest, UndoAndRedoWalkTheEditsAndTheRowsFollow)
{
    // "OA" is the occurrence ID that the lookups use, while "A" is the ObjectID stored in
    // dbObject. The last two numbers are the left and top position.
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 40, 40);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 40);
    comTObj* c = addObject(QStringLiteral("OC"), QStringLiteral("C"), QStringLiteral("Gamma"), 40, 300);
    addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    addConnector(QStringLiteral("XAC"), QStringLiteral("CAC"), a, c);
    markAll();
    // The starting drawing is saved before the first snapshot, so that the first entry of saved
    // describes a stored state and not a half-written one.
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    kClassUndoStack& stack = EditorServices->UndoStack;

    // The edits build on each other: the connection inserted by the fourth needs the object OD
    // made by the third, and the last deletes the connector that the sixth renamed. Changing their
    // order changes what the lookups find.
    const std::vector<UndoSequenceEdit> edits = {
        {"Move objects",
         [&] {
             // Each edit finds its object by occurrence ID when it runs instead of keeping the
             // pointers from the set-up.
             comTObj* o = TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA"));
             o->Left += 64;
             o->Top += 32;
             o->cPositionChanged = true;
         }},
        {"Edit Object",
         [&] {
             comTObj* o = TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB"));
             o->cColor = 0x0000FF;
             o->cHeadColor = 0x00FF00;
             o->cFontBold = false;
             o->cPositionChanged = true;
         }},
        {"Create a new object",
         [&] { addObject(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("Delta"), 600, 300); }},
        {"Insert connection",
         [&] {
             addConnector(QStringLiteral("XBD"), QStringLiteral("CBD"),
                          TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB")),
                          TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OD")));
         }},
        {"Delete objects and connectors",
         [&] {
             // The connector goes first because OC is one of its ends; deleting the object first
             // would leave XAC attached to something already gone. A failing ASSERT_TRUE here
             // leaves just the lambda, not the whole test.
             ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), TfrmModel::FFindCxnOcc(Window.get(), QStringLiteral("XAC"))));
             ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OC"))));
         }},
        {"Change connection",
         [&] {
             comTCxn* x = TfrmModel::FFindCxnOcc(Window.get(), QStringLiteral("XAB"));
             // Both ends stay the same objects; what changes is the docking side at each end, so
             // undo has to bring back the docking as well as the name and value.
             x->cSetConnector(x->cOrigin(), eDockBottomCenter, x->cDestiny(), eDockTopCenter);
             x->cName = QStringLiteral("Renamed");
             x->cValueFTE = Currency::fromUnits(25000);
             x->cPositionChanged = true;
             // The definition is written by the edit itself, as the relationship dialog writes
             // it: the model's save writes only the drawing.
             ASSERT_TRUE(TfrmModel::FCxnSaveToDB(Window.get(), x));
         }},
        {"Delete objects and connectors",
         [&] {
             ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), TfrmModel::FFindCxnOcc(Window.get(), QStringLiteral("XAB"))));
         }},
    };

    // saved[k] holds the rows after k edits, which is also the state in snapshot k. With seven
    // edits it ends with eight entries, 0 to 7, and both walks below index it by stack.Position.
    std::vector<QStringList> saved{rows()};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.Label);
        stack.cPush(Window.get(), QString::fromLatin1(edit.Label));
        edit.Change();
        stack.cPushLast(Window.get());
        // The test sets Changed itself before every save, so the outcome does not depend on
        // whether an edit or a restore sets it.
        Window->Changed = true;
        ASSERT_TRUE(Window->cDBModelSave());
        saved.push_back(rows());
        // Neighbouring states must differ, otherwise an undo that did nothing would still pass the
        // row comparison below.
        ASSERT_NE(saved.back(), saved[saved.size() - 2]) << "the edit changed no row";
    }
    // Seven edits leave eight snapshots: the original plus one after each edit. Position is the
    // index of the last one, 7.
    ASSERT_EQ(stack.Count, int(edits.size()) + 1);
    ASSERT_EQ(stack.Position, int(edits.size()));
    EXPECT_EQ(stack.Snapshots[0].Description, QStringLiteral("Original model"));
    // The snapshot taken after edit k starts as "Last model" and is relabelled by the push of the
    // next edit. Index 1 therefore carries the second edit's label, and the top one keeps "Last
    // model" because no push followed it.
    EXPECT_EQ(stack.Snapshots[1].Description, QStringLiteral("Edit Object"));
    EXPECT_EQ(stack.Snapshots[size_t(stack.Count - 1)].Description, QStringLiteral("Last model"));

    // The counter is a signed int because the loop ends when it drops below 0; an unsigned one
    // would wrap round and never end it.
    for (int position = int(edits.size()) - 1; position >= 0; --position) {
        SCOPED_TRACE("undo to " + std::to_string(position));
        ASSERT_TRUE(stack.cCanUndo());
        stack.cUndo(Window.get());
        ASSERT_EQ(stack.Position, position);
        Window->Changed = true;
        ASSERT_TRUE(Window->cDBModelSave());
        EXPECT_EQ(rowDiff(rows(), saved[size_t(position)]), "");
    }
    EXPECT_FALSE(stack.cCanUndo());
    // Undoing the creation of D removes it from the drawing but leaves its definition row in
    // dbObject. The window is back to OA, OB and OC with two connectors, while D still counts as
    // one row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='D'")), 1);
    EXPECT_EQ(Window->cObjects().size(), 3u);
    EXPECT_EQ(Window->cConnectors().size(), 2u);
    // Position 0 with a history: the original is restored again.
    stack.cUndo(Window.get());
    // cCanUndo already says false here, yet cUndo still restores snapshot 0 and leaves Position at
    // 0 instead of stepping to -1.
    EXPECT_EQ(stack.Position, 0);
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(rowDiff(rows(), saved[0]), "");

    for (int position = 1; position <= int(edits.size()); ++position) {
        SCOPED_TRACE("redo to " + std::to_string(position));
        ASSERT_TRUE(stack.cCanRedo());
        stack.cRedo(Window.get());
        ASSERT_EQ(stack.Position, position);
        Window->Changed = true;
        ASSERT_TRUE(Window->cDBModelSave());
        EXPECT_EQ(rowDiff(rows(), saved[size_t(position)]), "");
    }
    EXPECT_FALSE(stack.cCanRedo());
    // A redo at the newest snapshot leaves Position where it is.
    stack.cRedo(Window.get());
    EXPECT_EQ(stack.Position, int(edits.size()));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The worked sequence of the history: a push after an undo appends, and later undos walk back
// through the undone states. The object's place tells which snapshot was restored.
TEST_F(UndoRepositoryTest, PushAfterUndoAppendsToALinearHistory)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 0, 0);
    kClassUndoStack& stack = EditorServices->UndoStack;
    // place and left look OA up on every call, so they do not rely on the pointer a still being
    // valid after a restore has rebuilt the drawing.
    const auto place = [&](int pLeft) {
        TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA"))->Left = pLeft;
    };
    const auto left = [&]() -> int { return TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA"))->Left; };
    (void)a;

    // One call and the state expected right after it. The steps share one stack, so each row
    // depends on all the rows above it.
    struct Step
    {
        // "push:" is followed by the label and "set:" by the new left position; "last", "undo" and
        // "redo" stand alone.
        const char* Call;
        int Count, Position, Left;
        const char* Label;  // label of the snapshot at Position, or null
    };
    // Followed by left position, the snapshots grow from 0 to 0, 100 and then 0, 100, 200. Two
    // undos and a redo stop at index 1 with 100, and the push for "Paste" appends that state as
    // index 3 instead of cutting off index 2. After the last change the list is 0, 100, 200, 100,
    // 300, so two undos from the end show 100 and then 200, the state undone earlier.
    const Step steps[] = {
        {"push:Move objects", 1, 0, 0, "Original model"},
        {"set:100", 1, 0, 100, nullptr},
        {"last", 2, 1, 100, "Last model"},
        {"push:Insert connection", 2, 1, 100, "Insert connection"},
        {"set:200", 2, 1, 200, nullptr},
        {"last", 3, 2, 200, "Last model"},
        {"undo", 3, 1, 100, nullptr},
        {"undo", 3, 0, 0, nullptr},
        {"redo", 3, 1, 100, nullptr},
        {"push:Paste", 4, 3, 100, "Paste"},
        {"set:300", 4, 3, 300, nullptr},
        {"last", 5, 4, 300, "Last model"},
        {"undo", 5, 3, 100, nullptr},
        {"undo", 5, 2, 200, nullptr},
        {"redo", 5, 3, 100, nullptr},
        {"redo", 5, 4, 300, nullptr},
        {"redo", 5, 4, 300, nullptr},
    };
    for (const Step& step : steps) {
        const QString call = QString::fromLatin1(step.Call);
        SCOPED_TRACE(step.Call);
        // mid(5) cuts off "push:" and mid(4) below cuts off "set:". A word that none of the tests
        // match ends up as a redo, so a misspelt step would run one.
        if (call.startsWith(QStringLiteral("push:")))
            stack.cPush(Window.get(), call.mid(5));
        else if (call.startsWith(QStringLiteral("set:")))
            place(call.mid(4).toInt());
        else if (call == QStringLiteral("last"))
            stack.cPushLast(Window.get());
        else if (call == QStringLiteral("undo"))
            stack.cUndo(Window.get());
        else
            stack.cRedo(Window.get());
        EXPECT_EQ(stack.Count, step.Count);
        EXPECT_EQ(stack.Position, step.Position);
        EXPECT_EQ(left(), step.Left);
        // Labels are compared just where a push or a last has written one; the label is read at
        // Position, which is at least 0 in every step.
        if (step.Label) {
            EXPECT_EQ(stack.Snapshots[size_t(stack.Position)].Description, QString::fromLatin1(step.Label));
        }
    }
}

TEST_F(UndoRepositoryTest, SmallHistoriesAndTheStateQueries)
{
    addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    kClassUndoStack& stack = EditorServices->UndoStack;
    EXPECT_EQ(stack.Count, 0);
    // Position is -1 while the history is empty, and undo and redo must leave it there rather than
    // index the snapshots with it.
    EXPECT_EQ(stack.Position, -1);
    EXPECT_FALSE(stack.cCanUndo());
    EXPECT_FALSE(stack.cCanRedo());
    stack.cUndo(Window.get());
    stack.cRedo(Window.get());
    EXPECT_EQ(stack.Position, -1);

    stack.cPush(Window.get(), QStringLiteral("Paste"));
    EXPECT_EQ(stack.Snapshots[0].Description, QStringLiteral("Original model"));
    EXPECT_FALSE(stack.cCanUndo());
    EXPECT_FALSE(stack.cCanRedo());
    // One snapshot: undo does nothing.
    TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA"))->Left = 500;
    // This differs from position 0 in a longer history, where undo restores the original again.
    // With a single snapshot the unsaved move to 500 has to survive.
    stack.cUndo(Window.get());
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA"))->Left, 500);

    // The state with Left at 500 becomes snapshot 1, so the undo below has something to go back
    // from and returns to the 10 captured by the first push.
    stack.cPushLast(Window.get());
    EXPECT_TRUE(stack.cCanUndo());
    EXPECT_FALSE(stack.cCanRedo());
    stack.cUndo(Window.get());
    EXPECT_TRUE(stack.cCanRedo());
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA"))->Left, 10);

    // Opening another model empties the history; the snapshots stay but are never restored.
    stack.cClear();
    // Clearing resets the count and the position and leaves the stored entries alone, so code must
    // go by Count and not by what a slot holds.
    EXPECT_EQ(stack.cGetCount(), 0);
    EXPECT_EQ(stack.Position, -1);
    EXPECT_EQ(stack.Snapshots[1].Description, QStringLiteral("Last model"));
}

// 299 snapshots fill the history: a push is ignored and the next push after a change empties
// it; the push after that starts again from "Original model".
TEST_F(UndoRepositoryTest, AFullHistoryIsEmptiedByThePushAfterAChange)
{
    addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    kClassUndoStack& stack = EditorServices->UndoStack;
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    // One push and 298 further snapshots make 299, at indexes 0 to 298.
    for (int i = 0; i < 298; ++i)
        stack.cPushLast(Window.get());
    ASSERT_EQ(stack.Count, 299);
    EXPECT_EQ(stack.Position, 298);
    EXPECT_EQ(stack.cGetCount(), 299);
    EXPECT_EQ(stack.Snapshots[299].ModelID, QStringLiteral("0")) << "index 299 is never written";

    // On a history that is not full this push would relabel the top snapshot "Paste"; here even
    // the label stays as it was.
    stack.cPush(Window.get(), QStringLiteral("Paste"));
    EXPECT_EQ(stack.Count, 299);
    EXPECT_EQ(stack.Position, 298);
    EXPECT_EQ(stack.Snapshots[298].Description, QStringLiteral("Last model"));

    // The snapshot after the change finds no room and drops the whole history, so that edit cannot
    // be undone.
    stack.cPushLast(Window.get());
    EXPECT_EQ(stack.Count, 0);
    EXPECT_EQ(stack.Position, -1);
    EXPECT_FALSE(stack.cCanUndo());

    stack.cPush(Window.get(), QStringLiteral("Paste"));
    EXPECT_EQ(stack.Count, 1);
    EXPECT_EQ(stack.Snapshots[0].Description, QStringLiteral("Original model"));
}

// A connector without both ends (one being drawn) breaks the capture off: the snapshot is not
// pushed, the slot keeps what it held, and such a snapshot is never restored.
TEST_F(UndoRepositoryTest, ACaptureThatBreaksOffIsNeverPushed)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    kClassUndoStack& stack = EditorServices->UndoStack;

    comTCxn* loose = connectorControl(QStringLiteral("XL"), QStringLiteral("CL"), nullptr, nullptr);
    // Even the first push stores nothing while the loose connector exists, so the stack stays
    // empty and not at a broken "Original model".
    stack.cPush(Window.get(), QStringLiteral("Insert connection"));
    EXPECT_EQ(stack.Count, 0);
    EXPECT_EQ(stack.Position, -1);
    // With the loose connector gone the next capture can finish; leaving it in the window would
    // break off the two below as well.
    Window->cFreeConnector(loose);

    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    a->Left = 200;
    stack.cPushLast(Window.get());
    ASSERT_EQ(stack.Count, 2);
    loose = connectorControl(QStringLiteral("XL"), QStringLiteral("CL"), nullptr, nullptr);
    stack.cPush(Window.get(), QStringLiteral("Insert connection"));
    stack.cPushLast(Window.get());
    EXPECT_EQ(stack.Count, 2);
    EXPECT_EQ(stack.Position, 1);
    // Neither call touched index 1: it was not relabelled "Insert connection" and still counts two
    // objects and no connector.
    EXPECT_EQ(stack.Snapshots[1].Description, QStringLiteral("Last model"));
    EXPECT_EQ(stack.Snapshots[1].ObjCount, 2);
    EXPECT_EQ(stack.Snapshots[1].CxnCount, 0);

    // Directly: the capture says false and the broken snapshot does not touch the window.
    kClassUndo broken;
    // The loose connector must still be in the window at this point, because it is what makes the
    // capture stop.
    EXPECT_FALSE(broken.cCapture(Window.get(), QStringLiteral("Insert connection")));
    EXPECT_FALSE(broken.Complete);
    Window->cFreeConnector(loose);
    const QStringList before = rows();
    addObject(QStringLiteral("OE"), QStringLiteral("E"), QStringLiteral("Extra"), 500, 500);
    const QStringList withExtra = rows();
    EXPECT_FALSE(broken.cRestore(Window.get()));
    EXPECT_EQ(Window->cObjects().size(), 3u);
    EXPECT_EQ(rows(), withExtra);
    // This shows that rows() does react to the added object, which gives the equality above its
    // meaning: a restore that removed OE would have been noticed.
    EXPECT_NE(rows(), before);
}
