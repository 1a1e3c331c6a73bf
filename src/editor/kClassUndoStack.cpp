#include "editor/kClassUndoStack.h"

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
    FPending.reset();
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

bool kClassUndoStack::FTake(TfrmModel* pWindow, int pIndex, const QString& pDescription, bool pOnlyFreed)
{
    // The snapshot holds the hot spots and docks the window shows, also of relationships out of
    // view whose ends moved since they were last painted. A settle that changed one is a change
    // of a field: the capture after a delete then looks at every control.
    if (pWindow && pWindow->cRoutesSettle(true))
        pOnlyFreed = false;
    if (!FWholeSnapshots()) {
        UndoHeader header;
        const kClassUndoHistory::Capture taken = pOnlyFreed ? FHistory.cCaptureFreed(pWindow, pIndex, Count, header)
                                                            : FHistory.cCapture(pWindow, pIndex, Count, header);
        if (taken == kClassUndoHistory::Capture::BrokeOff)
            return false;
        if (taken == kClassUndoHistory::Capture::Taken) {
            FLabel(pIndex, header, pDescription);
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
    FSettle();
    if (pWindow)
        pWindow->cRoutesSettle(true);
    if (FWholeSnapshots() || !pWindow) {
        cPush(pWindow, pDescription);
        return;
    }
    if (Count > 298)
        return;
    // The snapshot goes where cPush puts it; it is taken with the one after the move.
    FPending = std::make_unique<Pending>();
    Pending& pending = *FPending;
    pending.Window = pWindow;
    pending.Count = Count;
    pending.Position = Position;
    pending.Index = Count == 0 ? 0 : (Position != Count - 1 ? Count : Count - 1);
    pending.Description = Count == 0 ? QStringLiteral("Original model") : pDescription;
    pending.Header.ModelID = pWindow->ModelID;
    pending.Header.Zoom = pWindow->Zoom;
    pending.Header.ScrollX = pWindow->HorzScrollBar->value();
    pending.Header.ScrollY = pWindow->VertScrollBar->value();
    const UndoView view{pending.Header.ScrollX, pending.Header.ScrollY, pending.Header.Zoom};
    for (const comTObj* object : pObjects)
        undoFillObject(pending.Moved[object], *object, view, true);
    // The moved objects are the selection: an end's own mark sorts out most connectors before
    // the look-up.
    for (const TfrmModel::Control& control : pWindow->cControlList()) {
        const comTCxn* connector = control.connector.get();
        if (!connector)
            continue;
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        if (origin && destiny && (origin->cSelected() || destiny->cSelected())
            && (pending.Moved.count(origin) || pending.Moved.count(destiny)))
            undoFillConnector(pending.MovedConnectors[connector], *connector);
    }
    Count = pending.Index + 1;
    Position = pending.Index;
}

void kClassUndoStack::FSettle()
{
    if (!FPending)
        return;
    // Another step came before the one after the move: the snapshot before it is taken alone.
    const std::unique_ptr<Pending> pending = std::move(FPending);
    if (!FTakeMoved(*pending, false)) {
        Count = pending->Count;
        Position = pending->Position;
    }
}

bool kClassUndoStack::FTakeMoved(const Pending& pPending, bool pAfterToo)
{
    UndoHeader before, after;
    kClassUndoHistory::Capture taken = kClassUndoHistory::Capture::BrokeOff;
    // The relationships of the moved objects are routed where the window shows them now.
    pPending.Window->cRoutesSettle(true);
    taken = FHistory.cCaptureMoved(pPending.Window, pPending.Index, pPending.Count, pPending.Moved,
                                   pPending.MovedConnectors, before, pAfterToo ? &after : nullptr);
    if (taken == kClassUndoHistory::Capture::BrokeOff)
        return false;
    if (taken == kClassUndoHistory::Capture::Duplicates) {
        // Only whole snapshots keep two controls of one id apart: the state before the move is
        // the present one with the moved objects where they stood.
        FHistory.cWriteWhole(pPending.Count, FHeaders, Snapshots);
        FHistory.cClear();
        FWhole = true;
        if (!FScratch.cCapture(pPending.Window, pPending.Description) && !FScratch.Complete)
            return false;
        int objectIndex = 0, connectorIndex = 0;
        for (int i = 0; i < pPending.Window->cControlCount(); ++i)
            if (const comTObj* o = pPending.Window->cObjectAt(i)) {
                if (const auto it = pPending.Moved.find(o); it != pPending.Moved.end()) {
                    UndoObjRecord& record = FScratch.Objects[size_t(objectIndex)];
                    record = it->second;
                    record.Left -= pPending.Header.ScrollX;
                    record.Top -= pPending.Header.ScrollY;
                }
                ++objectIndex;
            } else if (const comTCxn* c = pPending.Window->cConnectorAt(i)) {
                if (const auto it = pPending.MovedConnectors.find(c); it != pPending.MovedConnectors.end())
                    FScratch.Cxns[size_t(connectorIndex)] = it->second;
                ++connectorIndex;
            }
        FScratch.Zoom = pPending.Header.Zoom;
        FScratch.ScrollX = pPending.Header.ScrollX;
        FScratch.ScrollY = pPending.Header.ScrollY;
        std::swap(Snapshots[size_t(pPending.Index)], FScratch);
        if (pAfterToo && FTake(pPending.Window, pPending.Index + 1, QStringLiteral("Last model"))) {
            Position = pPending.Index + 1;
            Count = pPending.Index + 2;
        }
        return true;
    }
    before.Zoom = pPending.Header.Zoom;
    before.ScrollX = pPending.Header.ScrollX;
    before.ScrollY = pPending.Header.ScrollY;
    FLabel(pPending.Index, before, pPending.Description);
    if (pAfterToo) {
        FLabel(pPending.Index + 1, after, QStringLiteral("Last model"));
        Position = pPending.Index + 1;
        Count = pPending.Index + 2;
    }
    return true;
}

void kClassUndoStack::cPush(TfrmModel* pWindow, const QString& pDescription)
{
    FSettle();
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

void kClassUndoStack::cPushLast(TfrmModel* pWindow, bool pOnlyFreed)
{
    if (FPending && Count <= 298 && FPending->Window == pWindow) {
        const std::unique_ptr<Pending> pending = std::move(FPending);
        if (!FTakeMoved(*pending, true)) {
            // Neither state could be taken, as neither capture would have been.
            Count = pending->Count;
            Position = pending->Position;
        }
        return;
    }
    FSettle();
    if (Count > 298) {
        cClear();
        return;
    }
    if (FTake(pWindow, Count, QStringLiteral("Last model"), pOnlyFreed)) {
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
    FSettle();
    if (Count < 2)
        return;
    FMoveAndRestore(pWindow, Position > 0 ? Position - 1 : 0);
}

void kClassUndoStack::cRedo(TfrmModel* pWindow)
{
    FSettle();
    if (Count == 0 || Count - Position < 2)
        return;
    FMoveAndRestore(pWindow, Position + 1);
}
