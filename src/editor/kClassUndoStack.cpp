#include "editor/kClassUndoStack.h"

#include <algorithm>
#include <utility>

kClassUndoStack::kClassUndoStack() : Snapshots(size_t(kSnapshotSlots)), FHeaders(size_t(kSnapshotSlots))
{
}

void kClassUndoStack::cClear()
{
    Count = 0;
    Position = -1;
    FHistory.cClear();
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

bool kClassUndoStack::FTake(TfrmModel* pWindow, int pIndex, const QString& pDescription)
{
    if (!FWholeSnapshots()) {
        UndoHeader header;
        const kClassUndoHistory::Capture taken = FHistory.cCapture(pWindow, pIndex, Count, header);
        if (taken == kClassUndoHistory::Capture::BrokeOff)
            return false;
        if (taken == kClassUndoHistory::Capture::Taken) {
            kClassUndo& slot = Snapshots[size_t(pIndex)];
            slot.ModelID = header.ModelID;
            slot.Description = pDescription;
            slot.Zoom = header.Zoom;
            slot.ScrollX = header.ScrollX;
            slot.ScrollY = header.ScrollY;
            slot.ObjCount = header.ObjCount;
            slot.CxnCount = header.CxnCount;
            // The records are the history's: this slot alone is never put back.
            slot.Objects.clear();
            slot.Cxns.clear();
            slot.Complete = false;
            FHeaders[size_t(pIndex)] = header;
            return true;
        }
        // Only whole snapshots keep two controls of one id apart: the history is written out
        // whole and goes on so.
        FHistory.cWriteWhole(Count, FHeaders, Snapshots);
        FHistory.cClear();
        FWhole = true;
    }
    FScratch.cCapture(pWindow, pDescription);
    if (!FScratch.Complete)
        return false;
    std::swap(Snapshots[size_t(pIndex)], FScratch);
    return true;
}

void kClassUndoStack::cPush(TfrmModel* pWindow, const QString& pDescription)
{
    if (Count > 298)
        return;
    if (Count == 0) {
        if (FTake(pWindow, 0, QStringLiteral("Original model"))) {
            Count = 1;
            Position = 0;
        }
        return;
    }
    // After an undo the present state goes behind all snapshots: nothing is cut away.
    const int count = Position != Count - 1 ? Count + 1 : Count;
    if (FTake(pWindow, count - 1, pDescription)) {
        Count = count;
        Position = count - 1;
    }
}

void kClassUndoStack::cPushLast(TfrmModel* pWindow)
{
    if (Count > 298) {
        cClear();
        return;
    }
    if (FTake(pWindow, Count, QStringLiteral("Last model"))) {
        Position = Count;
        ++Count;
    }
}

void kClassUndoStack::FMoveAndRestore(TfrmModel* pWindow, int pPosition)
{
    const int previous = Position;
    Position = pPosition;
    if (!FWholeSnapshots()) {
        bool failed = false;
        if (!FHistory.cRestore(pWindow, Position, Count, FHeaders[size_t(Position)], failed) && failed)
            Position = previous;
        return;
    }
    kClassUndo& snapshot = Snapshots[size_t(Position)];
    if (!snapshot.cRestore(pWindow) && snapshot.RestoreFailed)
        Position = previous;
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
