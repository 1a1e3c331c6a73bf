#include "editor/kClassUndoStack.h"

#include "editor/kClassUndoRestore.h"
#include "editor/kfgUndoSteps.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"

#include <QScrollBar>

#include <algorithm>
#include <utility>

kClassUndoStack::~kClassUndoStack() = default;

kClassUndoStack::kClassUndoStack() : Snapshots(size_t(kSnapshotSlots)), FHeaders(size_t(kSnapshotSlots))
{
}

void kClassUndoStack::cClear()
{
    FPushed = Pushed();
    Count = 0;
    Position = -1;
    FHistory.cClear();
    Rows.cClear();
    FWhole = false;
}

int kClassUndoStack::cGetCount() const
{
    return std::min(Count, kSnapshotSlots);
}

bool kClassUndoStack::cCanUndo() const
{
    return Position > 0;
}

bool kClassUndoStack::cCanRedo() const
{
    return Count > 0 && Count - Position > 1;
}

bool kClassUndoStack::FTake(TfrmModel* pWindow, int pIndex, const QString& pDescription, bool pOnlyFreed)
{
    (void)pOnlyFreed;
    // The snapshot holds the hot spots and docks the window shows, also of relationships out of
    // view whose ends moved since they were last painted.
    if (pWindow)
        pWindow->cRoutesSettle(true);
    if (!FWholeSnapshots()) {
        UndoHeader header;
        const kClassUndoHistory::Capture taken = FHistory.cCapture(pWindow, pIndex, Count, header);
        if (taken == kClassUndoHistory::Capture::BrokeOff)
            return false;
        if (taken == kClassUndoHistory::Capture::Taken) {
            FLabel(pIndex, header, pDescription);
            if (VerifyChanges)
                FVerify(pWindow, pIndex, header, pDescription);
            return true;
        }
        // Only whole snapshots keep two controls of one id apart: the history is written out
        // whole and goes on so.
        FHistory.cWriteWhole(Count, FHeaders, Snapshots);
        FHistory.cClear();
        FWhole = true;
    }
    FScratch.cCapture(pWindow, pDescription);
    // Whole snapshots read every control: the window's change log has no reader.
    if (pWindow)
        pWindow->cChangesRestart(nullptr);
    if (!FScratch.Complete)
        return false;
    std::swap(Snapshots[size_t(pIndex)], FScratch);
    return true;
}

void kClassUndoStack::FVerifyAfter(TfrmModel* pWindow, const QString& pWhat, bool pRestored)
{
    if (!VerifyChanges || !VerifySteps || FWholeSnapshots())
        return;
    // After a capture the look at every control has checked the log already.
    if (pRestored)
        if (const QString fault = FHistory.cChangesFault(pWindow); !fault.isEmpty())
            ChangesFaults << QStringLiteral("after %1: %2").arg(pWhat, fault);
    if (Count > 0)
        if (const QString fault = FHistory.cStepsFault(Count, FHeaders, FSeen, FSeenKnown); !fault.isEmpty())
            ChangesFaults << QStringLiteral("after %1 the history's %2").arg(pWhat, fault);
}

void kClassUndoStack::FVerify(TfrmModel* pWindow, int pIndex, const UndoHeader& pHeader, const QString& pDescription)
{
    kClassUndo whole, kept;
    whole.cCapture(pWindow, pDescription);
    FHistory.cWriteNewest(pHeader, kept);
    int selected = 0;
    for (int i = 0; i < whole.ObjCount; ++i)
        selected += whole.Objects[size_t(i)].cSelected ? 1 : 0;
    QString fault;
    if (kept.Zoom != whole.Zoom || kept.ScrollX != whole.ScrollX || kept.ScrollY != whole.ScrollY
        || kept.ObjCount != whole.ObjCount || kept.CxnCount != whole.CxnCount || pHeader.Selected != std::min(selected, 2))
        fault = QStringLiteral("header: kept %1 % %2,%3, %4 objects, %5 relationships, %6 selected; whole %7 % %8,%9, "
                               "%10 objects, %11 relationships, %12 selected")
                    .arg(kept.Zoom)
                    .arg(kept.ScrollX)
                    .arg(kept.ScrollY)
                    .arg(kept.ObjCount)
                    .arg(kept.CxnCount)
                    .arg(pHeader.Selected)
                    .arg(whole.Zoom)
                    .arg(whole.ScrollX)
                    .arg(whole.ScrollY)
                    .arg(whole.ObjCount)
                    .arg(whole.CxnCount)
                    .arg(std::min(selected, 2));
    for (int i = 0; fault.isEmpty() && i < std::min(kept.ObjCount, whole.ObjCount); ++i)
        if (!undoSameObjectRecord(kept.Objects[size_t(i)], whole.Objects[size_t(i)]))
            fault = QStringLiteral("object %1 (kept %2, whole %3)")
                        .arg(i)
                        .arg(kept.Objects[size_t(i)].cObjectOccID, whole.Objects[size_t(i)].cObjectOccID);
    for (int i = 0; fault.isEmpty() && i < std::min(kept.CxnCount, whole.CxnCount); ++i)
        if (!undoSameConnectorRecord(kept.Cxns[size_t(i)], whole.Cxns[size_t(i)]))
            fault = QStringLiteral("relationship %1 (kept %2, whole %3)")
                        .arg(i)
                        .arg(kept.Cxns[size_t(i)].cConnectorOccID, whole.Cxns[size_t(i)].cConnectorOccID);
    if (!fault.isEmpty())
        ChangesFaults << QStringLiteral("the snapshot \"%1\" kept from the change log differs from a look at every "
                                        "control: %2")
                             .arg(pDescription, fault);
    if (VerifySteps) {
        if (FSeen.empty()) {
            FSeen.resize(size_t(kSnapshotSlots));
            FSeenKnown.assign(size_t(kSnapshotSlots), 0);
        }
        FSeen[size_t(pIndex)] = std::move(whole);
        FSeenKnown[size_t(pIndex)] = 1;
    }
}

void kClassUndoStack::FLabel(int pIndex, const UndoHeader& pHeader, const QString& pDescription)
{
    kClassUndo& slot = Snapshots[size_t(pIndex)];
    slot.ModelID = pHeader.ModelID;
    slot.Description = pDescription;
    slot.Zoom = pHeader.Zoom;
    slot.ScrollX = pHeader.ScrollX;
    slot.ScrollY = pHeader.ScrollY;
    slot.ObjCount = pHeader.ObjCount;
    slot.CxnCount = pHeader.CxnCount;
    // The records are the history's: this slot alone is never put back.
    slot.Objects.clear();
    slot.Cxns.clear();
    slot.Complete = false;
    FHeaders[size_t(pIndex)] = pHeader;
}

void kClassUndoStack::cPushMoved(TfrmModel* pWindow, const QString& pDescription,
                                 const std::vector<comTObj*>& pObjects)
{
    (void)pObjects;
    cPush(pWindow, pDescription);
}

void kClassUndoStack::cPrepare(TfrmModel* pWindow)
{
    if (Count != 0 || FWholeSnapshots() || !pWindow)
        return;
    // The picture holds the routes as a capture would read them: settled once with the load.
    pWindow->cRoutesSettle(true);
    FHistory.cPrepare(pWindow);
}

void kClassUndoStack::cPush(TfrmModel* pWindow, const QString& pDescription)
{
    FPushed = Pushed();
    if (Count > 298)
        return;
    Pushed pushed;
    pushed.Valid = true;
    pushed.Count = Count;
    pushed.Position = Position;
    if (Count == 0) {
        pushed.Index = 0;
        pushed.Description = Snapshots[0].Description;
        if (FTake(pWindow, 0, QStringLiteral("Original model"))) {
            Count = 1;
            Position = 0;
            Rows.cTaken(0, 0);
            FPushed = pushed;
        }
        return;
    }
    // After an undo the present state goes behind all snapshots: nothing is cut away.
    const int count = Position != Count - 1 ? Count + 1 : Count;
    pushed.Index = count - 1;
    pushed.Description = Snapshots[size_t(count - 1)].Description;
    if (FTake(pWindow, count - 1, pDescription)) {
        Rows.cTaken(count - 1, Count);
        Count = count;
        Position = count - 1;
        pushed.InHistory = !FWholeSnapshots();
        FPushed = pushed;
        if (VerifySteps)
            FVerifyAfter(pWindow, QStringLiteral("the capture \"%1\"").arg(pDescription));
    }
}

void kClassUndoStack::cPushWithdraw()
{
    if (!FPushed.Valid)
        return;
    const Pushed pushed = FPushed;
    FPushed = Pushed();
    // An appended snapshot goes; a first one leaves the history's picture of the window, which
    // the change log goes on from; a retaken newest one keeps what it took (the window showed
    // it when the command began) under its old label.
    if (Count > pushed.Count && pushed.Count > 0 && pushed.InHistory)
        FHistory.cDropNewest(Count);
    Snapshots[size_t(pushed.Index)].Description = pushed.Description;
    Rows.cTakenBack();
    Count = pushed.Count;
    Position = pushed.Position;
    if (VerifySteps)
        FVerifyAfter(nullptr, QStringLiteral("a push taken back"));
}

void kClassUndoStack::cPushLast(TfrmModel* pWindow, bool pOnlyFreed)
{
    FPushed = Pushed();
    if (Count > 298) {
        // Emptied; the history's picture of the window stays, so that the push that starts it
        // again looks only at what changed.
        if (FWhole) {
            cClear();
            return;
        }
        Count = 0;
        Position = -1;
        FHistory.cForgetSteps();
        Rows.cClear();
        return;
    }
    if (FTake(pWindow, Count, QStringLiteral("Last model"), pOnlyFreed)) {
        Rows.cTaken(Count, Count);
        Position = Count;
        ++Count;
        if (VerifySteps)
            FVerifyAfter(pWindow, QStringLiteral("the capture \"Last model\""));
    }
}

void kClassUndoStack::FMoveAndRestore(TfrmModel* pWindow, int pPosition)
{
    FPushed = Pushed();
    const int previous = Position;
    Position = pPosition;
    // The rows go with the snapshot: what a command deleted or made between the two is written
    // back whole or taken again around the restore of the controls, so that an undo or redo
    // leaves the rows of the step it goes to. The controls' own removal alone would keep the
    // definition of an object that a deletion took, and judge a relationship's by the
    // occurrences left rather than by what the deletion took.
    kClassUndoRestore rows(Rows, Rows.cPlan(previous, pPosition));
    kClassUndoRestore* outer = pWindow ? pWindow->UndoRestore : nullptr;
    if (pWindow)
        pWindow->UndoRestore = &rows;
    bool failed = false;
    if (!FWholeSnapshots()) {
        if (!FHistory.cRestore(pWindow, Position, Count, FHeaders[size_t(Position)], failed) && failed)
            Position = previous;
    } else {
        kClassUndo& snapshot = Snapshots[size_t(Position)];
        failed = !snapshot.cRestore(pWindow) && snapshot.RestoreFailed;
        if (failed)
            Position = previous;
    }
    if (pWindow)
        pWindow->UndoRestore = outer;
    // A refused restore left every row as it was.
    if (!failed)
        Rows.cRestored(rows.cPlan(), rows.cTakeDone());
    if (VerifySteps)
        FVerifyAfter(pWindow, (pPosition < previous ? QStringLiteral("an undo to %1") : QStringLiteral("a redo to %1")).arg(pPosition),
                     true);
}

void kClassUndoStack::cUndo(TfrmModel* pWindow)
{
    if (Count < 2)
        return;
    FMoveAndRestore(pWindow, Position > 0 ? Position - 1 : 0);
}

void kClassUndoStack::cRedo(TfrmModel* pWindow)
{
    if (Count == 0 || Count - Position < 2)
        return;
    FMoveAndRestore(pWindow, Position + 1);
}
