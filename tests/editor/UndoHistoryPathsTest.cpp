// The ways of the undo history that the user's sequences seldom take: a window holding two
// controls of one occurrence id, whose history goes on with whole snapshots, and a move whose
// closing push never comes before the next step.
#include "UndoFixture.h"

#include "editor/kClassUndo.h"
#include "editor/kClassUndoHistory.h"
#include "editor/kClassUndoStack.h"

#include <functional>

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

namespace {

// Every record and header field of the snapshots 0 .. pCount - 1 a history holds, one line each.
QStringList historyLines(const kClassUndoHistory& pHistory, const std::vector<UndoHeader>& pHeaders)
{
    std::vector<kClassUndo> whole(pHeaders.size());
    pHistory.cWriteWhole(int(pHeaders.size()), pHeaders, whole);
    QStringList lines;
    for (size_t i = 0; i < whole.size(); ++i) {
        const kClassUndo& s = whole[i];
        const UndoHeader& h = pHeaders[i];
        lines << QStringLiteral("%1: model %2 zoom %3 scroll %4,%5 objects %6 connectors %7 selected %8")
                     .arg(i)
                     .arg(h.ModelID)
                     .arg(h.Zoom)
                     .arg(h.ScrollX)
                     .arg(h.ScrollY)
                     .arg(h.ObjCount)
                     .arg(h.CxnCount)
                     .arg(h.Selected);
        for (const QString& line : objectRecords(s))
            lines << QStringLiteral("%1: ").arg(i) + line;
        for (const UndoCxnRecord& r : s.Cxns)
            lines << QStringLiteral("%1: %2 %3 -> %4 sel %5").arg(i).arg(r.cConnectorOccID, r.cOriginOccID, r.cDestinyOccID).arg(r.cSelected);
    }
    return lines;
}

}  // namespace

// A delete's closing snapshot taken from what the capture before it found equals the one a walk
// through the window takes, whatever came between the two: the delete alone, a control made,
// a text box refitted by the repaint request, a scroll. The history then puts each step back
// as a walked one does.
TEST_F(UndoRepositoryTest, ASnapshotAfterFreedControlsEqualsTheWalkedOne)
{
    struct Case
    {
        const char* Name;
        // Run between the delete and the closing capture.
        std::function<void(comTObj* pText)> Between;
    };
    const std::vector<Case> cases = {
        {"delete alone", [](comTObj*) {}},
        {"a control made", [this](comTObj*) { control(QStringLiteral("ON"), QStringLiteral("N"), QStringLiteral("New"), 700, 500); }},
        {"a text box refitted",
         [this](comTObj* pText) {
             pText->cName = QStringLiteral("A much longer text than the box was fitted to, over several words");
             pText->cFlagResizeObjText = true;
             Window->cInvalidate();
         }},
        {"a scroll", [this](comTObj*) { Window->HorzScrollBar->setValue(120); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Window->cClearControls();
        Window->HorzScrollBar->setValue(0);
        const QString tag = QString::fromLatin1(c.Name).left(1) + QString::number(&c - cases.data());
        comTObj* a = control(tag + QStringLiteral("OA"), tag + QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
        comTObj* b = control(tag + QStringLiteral("OB"), tag + QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
        comTObj* d = control(tag + QStringLiteral("OD"), tag + QStringLiteral("D"), QStringLiteral("Delta"), 300, 300);
        comTObj* text = control(tag + QStringLiteral("OT"), tag + QStringLiteral("T"), QStringLiteral("Note"), 40, 400, 80);
        text->cObjOccType = 80;
        connectorControl(tag + QStringLiteral("XAB"), tag + QStringLiteral("CAB"), a, b);
        comTCxn* bd = connectorControl(tag + QStringLiteral("XBD"), tag + QStringLiteral("CBD"), b, d);
        connectorControl(tag + QStringLiteral("XAD"), tag + QStringLiteral("CAD"), a, d);
        Window->cInvalidate();
        kClassUndoHistory freed, walked;
        std::vector<UndoHeader> freedHeaders(2), walkedHeaders(2);
        // The state before the delete: B selected with D, so that the count of selected ones
        // falls with the delete.
        b->SetcSelected(true);
        d->SetcSelected(true);
        ASSERT_EQ(freed.cCapture(Window.get(), 0, 0, freedHeaders[0]), kClassUndoHistory::Capture::Taken);
        ASSERT_EQ(walked.cCapture(Window.get(), 0, 0, walkedHeaders[0]), kClassUndoHistory::Capture::Taken);
        // The delete: B and the relationships at it go, D stays selected.
        Window->cFreeConnector(bd);
        Window->cFreeConnector(Window->cConnectors().front());
        Window->cFreeObject(b);
        c.Between(text);
        ASSERT_EQ(freed.cCaptureFreed(Window.get(), 1, 1, freedHeaders[1]), kClassUndoHistory::Capture::Taken);
        ASSERT_EQ(walked.cCapture(Window.get(), 1, 1, walkedHeaders[1]), kClassUndoHistory::Capture::Taken);
        const QStringList want = historyLines(walked, walkedHeaders);
        EXPECT_EQ(historyLines(freed, freedHeaders), want);
        EXPECT_TRUE(want.contains(QStringLiteral("1: model M1 zoom 100 scroll %1,0 objects %2 connectors 1 selected 1")
                                      .arg(Window->HorzScrollBar->value())
                                      .arg(Window->cObjects().size())))
            << want.join(u'\n').toStdString();

        // A walked capture of a changed field, then another delete: the freed capture goes on
        // from the walked one.
        a->cColor = 0x123456;
        freedHeaders.resize(4);
        walkedHeaders.resize(4);
        ASSERT_EQ(freed.cCapture(Window.get(), 2, 2, freedHeaders[2]), kClassUndoHistory::Capture::Taken);
        ASSERT_EQ(walked.cCapture(Window.get(), 2, 2, walkedHeaders[2]), kClassUndoHistory::Capture::Taken);
        Window->cFreeConnector(Window->cConnectors().front());
        ASSERT_EQ(freed.cCaptureFreed(Window.get(), 3, 3, freedHeaders[3]), kClassUndoHistory::Capture::Taken);
        ASSERT_EQ(walked.cCapture(Window.get(), 3, 3, walkedHeaders[3]), kClassUndoHistory::Capture::Taken);
        EXPECT_EQ(historyLines(freed, freedHeaders), historyLines(walked, walkedHeaders));
    }
}

// The main window's delete through the undo stack: its undo and redo give the rows and the
// controls of the moments they go back to, and an undo right after it puts back what went.
TEST_F(UndoRepositoryTest, UndoAndRedoOfADeleteTakenFromTheCaptureBeforeIt)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    comTObj* d = addObject(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("Delta"), 300, 300);
    addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    addConnector(QStringLiteral("XBD"), QStringLiteral("CBD"), b, d);
    addConnector(QStringLiteral("XAD"), QStringLiteral("CAD"), a, d);
    markAll();
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    kClassUndoStack& stack = EditorServices->UndoStack;
    const QStringList before = rows();

    b->SetcSelected(true);
    stack.cPush(Window.get(), QStringLiteral("Delete objects and connectors"));
    ASSERT_TRUE(Window->FSelectionDelete());
    stack.cPushLast(Window.get(), true);
    ASSERT_EQ(stack.Count, 2);
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    const QStringList after = rows();
    ASSERT_NE(after, before);

    stack.cUndo(Window.get());
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(rows(), before) << rowDiff(rows(), before);
    ASSERT_NE(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB")), nullptr);
    // A selection of one comes back unselected, as from every snapshot.
    EXPECT_FALSE(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB"))->cSelected());
    EXPECT_EQ(Window->cConnectors().size(), 3u);
    stack.cRedo(Window.get());
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(rows(), after) << rowDiff(rows(), after);
    EXPECT_EQ(Window->cConnectors().size(), 1u);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// A text changed to another of the same length, an edited copy of it or a new text, is a change: the
// history's snapshot after it equals a whole snapshot of the window, and the undo puts back the
// texts it reconciles (the font, a connector's name). Texts are compared after every other
// field, so only they differ here.
TEST_F(UndoRepositoryTest, ATextOfTheSameLengthChangedIsCapturedAndPutBack)
{
    struct Case
    {
        const char* Name;
        std::function<void(comTObj* pObject, comTCxn* pConnector)> Edit;
        // The restore reconciles the text: an object's name or a connector's description alone
        // leaves the control standing as it is.
        bool PutBack;
    };
    const std::vector<Case> cases = {
        {"object name edited",
         [](comTObj* o, comTCxn*) {
             QString name = o->cName;
             name[0] = u'Z';
             o->cName = name;
         },
         false},
        {"object font name replaced", [](comTObj* o, comTCxn*) { o->SetcFontName(QStringLiteral("Arial")); }, true},
        {"object font name edited",
         [](comTObj* o, comTCxn*) {
             QString font = o->cFontName();
             font[0] = u'W';
             o->SetcFontName(font);
         },
         true},
        {"connector name edited",
         [](comTObj*, comTCxn* c) {
             QString name = c->cName;
             name[1] = u'X';
             c->cName = name;
         },
         true},
        {"connector description edited",
         [](comTObj*, comTCxn* c) {
             QString description = c->cDescription;
             description[0] = u'Q';
             c->cDescription = description;
         },
         false},
    };
    const auto texts = [](const kClassUndo& pSnapshot) {
        QStringList lines;
        for (int i = 0; i < pSnapshot.ObjCount; ++i) {
            const UndoObjRecord& r = pSnapshot.Objects[size_t(i)];
            lines << QStringLiteral("%1 %2 %3 %4").arg(r.cObjectOccID, r.cObjectID, r.cName, r.cFontName);
        }
        for (int i = 0; i < pSnapshot.CxnCount; ++i) {
            const UndoCxnRecord& r = pSnapshot.Cxns[size_t(i)];
            lines << QStringLiteral("%1 %2 %3 %4").arg(r.cConnectorOccID, r.cConnectorID, r.cName, r.cDescription);
        }
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString tag = QStringLiteral("T%1").arg(&c - cases.data());
        Window->cClearControls();
        comTObj* a = addObject(tag + QStringLiteral("OA"), tag + QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
        comTObj* b = addObject(tag + QStringLiteral("OB"), tag + QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
        comTCxn* ab = addConnector(tag + QStringLiteral("XAB"), tag + QStringLiteral("CAB"), a, b);
        a->SetcFontName(QStringLiteral("Tahoma"));
        ab->cName = QStringLiteral("Flow");
        ab->cDescription = QStringLiteral("Orders");
        kClassUndoHistory history;
        std::vector<UndoHeader> headers(2);
        std::vector<kClassUndo> whole(2);
        ASSERT_EQ(history.cCapture(Window.get(), 0, 0, headers[0]), kClassUndoHistory::Capture::Taken);
        whole[0].cCapture(Window.get(), QStringLiteral("Before"));
        c.Edit(a, ab);
        ASSERT_EQ(history.cCapture(Window.get(), 1, 1, headers[1]), kClassUndoHistory::Capture::Taken);
        whole[1].cCapture(Window.get(), QStringLiteral("After"));
        ASSERT_NE(texts(whole[1]), texts(whole[0])) << "the edit changed a text";

        std::vector<kClassUndo> written(2);
        history.cWriteWhole(2, headers, written);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(texts(written[i]), texts(whole[i])) << "snapshot " << i;

        bool failed = true;
        ASSERT_TRUE(history.cRestore(Window.get(), 0, 2, headers[0], failed));
        EXPECT_FALSE(failed);
        kClassUndo now;
        now.cCapture(Window.get(), QStringLiteral("Undone"));
        EXPECT_EQ(texts(now), texts(whole[c.PutBack ? 0 : 1]));
    }
}

// The tests take every snapshot from the window's change log and again by a look at every
// control: a change the log did not name is found, with the snapshot's label and the control,
// and the next snapshot, which the log names again, agrees. Moving a control without telling its
// window is the one way left to change a recorded field behind the log.
TEST_F(UndoRepositoryTest, ASnapshotThatMissesAChangeIsFoundByTheLookAtEveryControl)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    addConnector(QStringLiteral("XA"), QStringLiteral("CA"), a, b);
    kClassUndoStack& stack = EditorServices->UndoStack;
    ASSERT_TRUE(kClassUndoStack::VerifyChanges);
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    b->Left = 340;
    stack.cPushLast(Window.get());
    EXPECT_TRUE(kClassUndoStack::ChangesFaults.isEmpty()) << kClassUndoStack::ChangesFaults.join(u'\n').toStdString();

    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    a->Left.cMoveWithView(24);
    stack.cPushLast(Window.get());
    ASSERT_EQ(kClassUndoStack::ChangesFaults.size(), 1);
    EXPECT_TRUE(kClassUndoStack::ChangesFaults.front().contains(QStringLiteral("\"Last model\"")))
        << kClassUndoStack::ChangesFaults.front().toStdString();
    EXPECT_TRUE(kClassUndoStack::ChangesFaults.front().contains(QStringLiteral("object 0 (kept OA, whole OA)")))
        << kClassUndoStack::ChangesFaults.front().toStdString();
    kClassUndoStack::ChangesFaults.clear();

    a->Left = 90;
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    EXPECT_TRUE(kClassUndoStack::ChangesFaults.isEmpty()) << kClassUndoStack::ChangesFaults.join(u'\n').toStdString();
}

// The picture the load takes stands for the window as a first look at every control records it:
// selected objects (two, so that the first undo keeps the selection), definitions, ends and the
// scroll. The first command after it is kept from the change log and agrees with a look at every
// control, and undo and redo give back exactly what they give in a history without the picture.
// A window the picture cannot stand for (two controls of one id) leaves none: the history keeps
// whole snapshots from its first one, as it would have without it.
TEST_F(UndoRepositoryTest, ThePictureTakenWithTheLoadGivesWhatAFirstLookAtEveryControlGives)
{
    // The window after the move, its undo and its redo, and whether the first snapshot was kept
    // whole.
    struct Run
    {
        std::string Moved, Undone, Redone;
        bool Whole = false;
    };
    const auto texts = [](const kClassUndo& pSnapshot) {
        return objectRecords(pSnapshot).join(u'\n').toStdString() + " / " + std::to_string(pSnapshot.CxnCount)
               + " relationships";
    };
    bool fresh = true;
    const auto run = [&](bool pTwin, bool pPicture) {
        // Each run on a world of its own; the last one goes with the test.
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        Run out;
        comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
        comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
        comTObj* d = addObject(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("Delta"), 600, 10);
        addConnector(QStringLiteral("XA"), QStringLiteral("CA"), a, b);
        addConnector(QStringLiteral("XB"), QStringLiteral("CB"), b, d);
        if (pTwin)
            control(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta twin"), 600, 200);
        b->SetcSelected(true);
        d->SetcSelected(true);
        Window->HorzScrollBar->setValue(40);
        kClassUndoStack& stack = EditorServices->UndoStack;
        kClassUndoStack::ChangesFaults.clear();
        if (pPicture)
            stack.cPrepare(Window.get());
        stack.cPush(Window.get(), QStringLiteral("Move objects"));
        a->Left = 200;
        d->SetcSelected(false);
        stack.cPushLast(Window.get());
        out.Whole = stack.Count > 0 && stack.Snapshots[0].Complete;
        kClassUndo now;
        now.cCapture(Window.get(), QStringLiteral("Moved"));
        out.Moved = texts(now);
        stack.cUndo(Window.get());
        now.cCapture(Window.get(), QStringLiteral("Undone"));
        out.Undone = texts(now);
        stack.cRedo(Window.get());
        now.cCapture(Window.get(), QStringLiteral("Redone"));
        out.Redone = texts(now);
        EXPECT_TRUE(kClassUndoStack::ChangesFaults.isEmpty()) << kClassUndoStack::ChangesFaults.join(u'\n').toStdString();
        return out;
    };
    ASSERT_TRUE(kClassUndoStack::VerifyChanges);
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "two controls of one id" : "every id once");
        const Run without = run(twin, false);
        ASSERT_FALSE(HasFatalFailure());
        const Run with = run(twin, true);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(with.Whole, twin) << "kept as what changed, unless the window holds one id twice";
        EXPECT_EQ(with.Whole, without.Whole);
        EXPECT_EQ(with.Moved, without.Moved);
        EXPECT_EQ(with.Undone, without.Undone);
        EXPECT_EQ(with.Redone, without.Redone);
        EXPECT_NE(with.Undone, with.Redone) << "the undo gives back the window before the move";
    }
}
