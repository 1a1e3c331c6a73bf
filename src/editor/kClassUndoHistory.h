#pragma once

#include "editor/kClassUndo.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TfrmModel;
class comTCxn;
class comTObj;

// One control's recorded state in the history, with its place in the control order of the
// snapshots it belongs to (larger is later). Shared by every snapshot in which the control stood
// unchanged. An object's Left and Top are work-area pixels: the capture's scroll is added.
struct UndoEntry
{
    virtual ~UndoEntry() = default;
    bool IsConnector = false;
    qint64 Order = 0;
    // Kept by the history's image of the newest snapshot only: the control met for it by the
    // last walk, that walk, and during a restore the entry of the snapshot being put back.
    const void* Control = nullptr;
    quint32 Stamp = 0;
    bool HasTarget = false;
    const UndoEntry* Target = nullptr;
};

struct UndoObjEntry : UndoEntry
{
    UndoObjRecord Record;
};

struct UndoCxnEntry : UndoEntry
{
    UndoCxnRecord Record;
};

// The header of one snapshot: what the whole-model snapshot keeps beside its records.
struct UndoHeader
{
    QString ModelID = QStringLiteral("0");
    double Zoom = 100;
    int ScrollX = 0;
    int ScrollY = 0;
    int ObjCount = 0;
    int CxnCount = 0;
    // Selected object records, counted up to 2.
    int Selected = 0;
};

// The snapshots of the undo history, kept as the newest one whole and, for each older one, what
// it differs in from the one after it: a capture reads every control once and stores what
// changed, a restore reconciles only the controls that differ from the snapshot it puts back.
// Both give exactly the window and the rows that a whole-model snapshot gives.
class kClassUndoHistory
{
public:
    kClassUndoHistory();
    ~kClassUndoHistory();

    enum class Capture { Taken, BrokeOff, Duplicates };
    // Takes the window as snapshot pIndex of a history of pCount snapshots: pCount appends one,
    // pCount - 1 takes the newest again. BrokeOff (nothing kept) when a connector lacks an end;
    // Duplicates (nothing kept) when two controls bear one occurrence id, which only whole
    // snapshots record as they are.
    Capture cCapture(TfrmModel* pWindow, int pIndex, int pCount, UndoHeader& pHeader);
    // A move of the objects given, with what they and their relationships showed before it:
    // takes the state before the move as snapshot pBefore of pCount (as cCapture would have taken
    // it then) and, with pAfterHeader, the present state as the snapshot after it, with one walk
    // through the window. The move changed nothing but the objects' places and the routes, hot
    // spots and docks of their relationships.
    Capture cCaptureMoved(TfrmModel* pWindow, int pBefore, int pCount,
                          const std::unordered_map<const void*, UndoObjRecord>& pMoved,
                          const std::unordered_map<const void*, UndoCxnRecord>& pMovedConnectors,
                          UndoHeader& pBeforeHeader, UndoHeader* pAfterHeader);
    // The window after a step that only freed controls since this history's last capture, which
    // took the newest snapshot and the window as it stood: appends it as snapshot pIndex ==
    // pCount without looking at the controls that stayed. The caller vouches that the step
    // changed no field of a control; the window's counts show whether controls came in or a
    // text was refitted since, and then, as when anything else came between, the window is
    // walked as cCapture walks it.
    Capture cCaptureFreed(TfrmModel* pWindow, int pIndex, int pCount, UndoHeader& pHeader);
    // Puts snapshot pIndex of a history of pCount back into the window, in one transaction on the
    // repository. False with nothing changed for a window of another model; false with pFailed
    // when the repository refused a change (window and rows then stand as before).
    bool cRestore(TfrmModel* pWindow, int pIndex, int pCount, const UndoHeader& pHeader, bool& pFailed);
    // Forgets every snapshot.
    void cClear();
    // The snapshots 0 .. pCount - 1 written out whole, for a history that goes on with whole
    // snapshots from now on.
    void cWriteWhole(int pCount, const std::vector<UndoHeader>& pHeaders, std::vector<kClassUndo>& pSnapshots) const;

private:
    template <typename Entry>
    using Entries = std::unordered_map<QString, std::unique_ptr<Entry>>;
    // What one snapshot differs in from the next: its entries for the keys that changed, null for
    // a key it lacked.
    struct Step
    {
        Entries<UndoObjEntry> Objects;
        Entries<UndoCxnEntry> Connectors;
    };
    // A control of the window as the last walk met it, with its entry of the newest snapshot.
    struct Seen
    {
        const void* Control = nullptr;
        UndoEntry* Entry = nullptr;
    };

    // What a walk through the window met: each control with the newest snapshot's entry for it
    // and whether that entry still holds, the order places, the entries no control stands for.
    struct Met
    {
        const comTObj* Object = nullptr;
        const comTCxn* Connector = nullptr;
        UndoEntry* Old = nullptr;
        // The entry's order place, read while the walk had it at hand.
        qint64 OldOrder = 0;
        bool Same = false;
    };
    struct Walk
    {
        std::vector<Met> Controls;
        std::vector<qint64> Places;
        std::vector<UndoEntry*> Gone;
        UndoHeader Header;
        int ScrollX = 0, ScrollY = 0;
        // Selected objects, all of them.
        int Selected = 0;
    };
    // pFirst: the history holds nothing yet, so every id is new; FCommit then finds two controls of
    // one id.
    Capture FWalkWindow(TfrmModel* pWindow, Walk& pWalk, bool pFirst = false);
    // Makes the walk the newest snapshot, pIndex of pCount; pRecords and pCxnRecords stand for the
    // objects and relationships named. False when two controls bear one id (only a first capture
    // leaves that to it).
    bool FCommit(const Walk& pWalk, int pIndex, int pCount, const std::unordered_map<const void*, UndoObjRecord>* pRecords,
                 const std::unordered_map<const void*, UndoCxnRecord>* pCxnRecords = nullptr);

    // The window as the last capture left it, when that capture took the newest snapshot from
    // it as it stands (a restore or a snapshot of an earlier state leaves Valid false).
    struct Captured
    {
        bool Valid = false;
        const TfrmModel* Window = nullptr;
        int Index = -1;
        quint64 ControlsMade = 0, TextsRefitted = 0;
        double Zoom = 0;
        int ScrollX = 0, ScrollY = 0;
        QString ModelID;
        // Selected objects, all of them.
        int Selected = 0;
    };
    Captured FCaptured;
    void FNoteCaptured(const TfrmModel* pWindow, int pIndex, const Walk& pWalk);

    // The newest snapshot whole, by occurrence id.
    Entries<UndoObjEntry> FObjects;
    Entries<UndoCxnEntry> FConnectors;
    // FSteps[i] turns snapshot i + 1 into snapshot i.
    std::vector<Step> FSteps;
    // The window's controls in their order at the last walk, and the entries of the newest
    // snapshot no control stood for then: between them they hold every entry.
    std::vector<Seen> FOrder;
    std::vector<UndoEntry*> FAbsent;
    quint32 FWalk = 0;

    // The entry of the newest snapshot for the control at the walk's place in FOrder (pCursor),
    // found by order first and by id otherwise; null for none.
    UndoEntry* FEntryOf(const void* pControl, bool pConnector, const QString& pKey, size_t& pCursor);
    // Asks for the memory of the controls and entries the walk meets a few steps on.
    void FPrefetch(const TfrmModel* pWindow, size_t pIndex, size_t pCursor) const;
    // Starts a walk; FUnmet then gives the entries of FOrder and FAbsent that it did not meet.
    void FWalkBegin();
    std::vector<UndoEntry*> FUnmet(size_t pCursor) const;
    // Entries of FOrder the walk's cursor went past without meeting them.
    std::vector<UndoEntry*> FSkipped;
    // New order places between the neighbours kept; every place anew when there is no room.
    static void FOrderPlaces(std::vector<qint64>& pPlaces);
    void FDropStepsFrom(int pIndex);
};
