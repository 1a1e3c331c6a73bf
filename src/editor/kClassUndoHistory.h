#pragma once

#include "editor/kClassUndo.h"

#include <QString>

#include <functional>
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
    // The capture from the change log that last met the entry's id (see FCaptureMark).
    quint32 Met = 0;
};

// Entries come from pools of their own, as the controls do: the load's picture makes one for
// each of a large model's controls, their memory readied ahead.
struct UndoObjEntry : UndoEntry
{
    UndoObjRecord Record;
    static void* operator new(std::size_t pSize);
    static void operator delete(void* pBlock, std::size_t pSize) noexcept;
};

struct UndoCxnEntry : UndoEntry
{
    UndoCxnRecord Record;
    static void* operator new(std::size_t pSize);
    static void operator delete(void* pBlock, std::size_t pSize) noexcept;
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
// it differs in from the one after it. The history keeps a picture of the window as its newest
// snapshot saw it and reads the window's change log (TfrmModel::ChangeLog): a capture looks only
// at the controls that changed since the last one and stores what changed, a restore reconciles
// only the controls that differ from the snapshot it puts back. Where the log cannot tell (no
// picture yet, another reader, an overflow) every control is read once. Both give exactly the
// window and the rows that a whole-model snapshot gives.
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
    // Takes the picture of the window without a snapshot (for a history that holds none): the
    // first capture after it then looks only at what changed since. For the load, which read
    // every control anyway.
    void cPrepare(TfrmModel* pWindow);
    // Readies the memory of the entries a picture of that many controls makes, while the load
    // reads the rows its controls are made of.
    static void cReserveEntries(std::size_t pObjects, std::size_t pConnectors);
    // Forgets every snapshot but keeps the picture of the window as the newest one saw it.
    void cForgetSteps();
    // The window after a step that only freed controls: the same as cCapture, which looks only at
    // what changed.
    Capture cCaptureFreed(TfrmModel* pWindow, int pIndex, int pCount, UndoHeader& pHeader)
    {
        return cCapture(pWindow, pIndex, pCount, pHeader);
    }
    // Puts snapshot pIndex of a history of pCount back into the window, in one transaction on the
    // repository. False with nothing changed for a window of another model; false with pFailed
    // when the repository refused a change (window and rows then stand as before).
    bool cRestore(TfrmModel* pWindow, int pIndex, int pCount, const UndoHeader& pHeader, bool& pFailed);
    // The newest of pCount snapshots, appended last, goes again: the one before it is the newest.
    // The window's controls and change log stood for the one that went, so the next capture or
    // restore looks at every control once.
    void cDropNewest(int pCount);
    // Forgets every snapshot.
    void cClear();
    // The snapshots 0 .. pCount - 1 written out whole, for a history that goes on with whole
    // snapshots from now on.
    void cWriteWhole(int pCount, const std::vector<UndoHeader>& pHeaders, std::vector<kClassUndo>& pSnapshots) const;
    // The newest snapshot written out whole.
    void cWriteNewest(const UndoHeader& pHeader, kClassUndo& pSnapshot) const;

    // For the tests. The first control of the window that differs from the newest snapshot's
    // entry for it, or entry no control stands for, that the change log does not name (so that a
    // capture from the log would miss it); empty when the log names them all or is not read.
    QString cChangesFault(const TfrmModel* pWindow) const;
    // For the tests. The first difference between the snapshots 0 .. pCount - 1 as the history
    // keeps them and pWhole, the same snapshots taken by a look at every control where pKnown
    // says so; empty for none.
    QString cStepsFault(int pCount, const std::vector<UndoHeader>& pHeaders, const std::vector<kClassUndo>& pWhole,
                        const std::vector<char>& pKnown) const;

private:
    using ObjEntryAt = std::unordered_map<QString, const UndoObjEntry*>;
    using CxnEntryAt = std::unordered_map<QString, const UndoCxnEntry*>;
    // Calls pAt for the snapshots pCount - 1 down to 0 with the entries each holds, made from the
    // newest snapshot's and the steps between; pAt gives false to stop.
    void FWalkSnapshots(int pCount, const std::function<bool(int, const ObjEntryAt&, const CxnEntryAt&)>& pAt) const;
    // The snapshot of the entries given (put in their order here), as a whole snapshot keeps it.
    static void FWriteSnapshot(std::vector<const UndoObjEntry*>& pObjects, std::vector<const UndoCxnEntry*>& pConnectors,
                               const UndoHeader& pHeader, kClassUndo& pSnapshot);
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
    void FDropStepsFrom(int pIndex);

    // The step that turns snapshot pIndex of pCount into the one before it, emptied when the
    // snapshot is appended; null without an older snapshot.
    Step* FStepFor(int pIndex, int pCount);
    // The history's picture and the window's change log together give the window as it stands:
    // its window, the log's reader this history, the log whole.
    bool FInSync(const TfrmModel* pWindow) const;
    // After a walk committed the window: the totals, the controls' links to their entries, and a
    // change log read by this history from now on.
    void FAfterWalk(TfrmModel* pWindow, int pSelected);
    // A capture from the change log.
    Capture FCaptureChanges(TfrmModel* pWindow, int pIndex, int pCount, UndoHeader& pHeader);
    // A restore of the controls the steps and the change log name.
    bool FRestoreChanges(TfrmModel* pWindow, int pIndex, int pCount, const UndoHeader& pHeader, bool& pFailed);
    // The snapshot pIndex's entries where it differs from the newest one: the earliest step that
    // holds a key has the snapshot's own entry for it (null: the snapshot lacks the key).
    void FStepTargets(int pIndex, int pCount, std::unordered_map<QString, const UndoEntry*>& pObjects,
                      std::unordered_map<QString, const UndoEntry*>& pConnectors) const;
    // The newest entry an object / connector entry is to take the place of, kept up with the
    // totals below.
    void FPutObject(const QString& pKey, std::unique_ptr<UndoObjEntry> pEntry, Step* pStep);
    void FPutConnector(const QString& pKey, std::unique_ptr<UndoCxnEntry> pEntry, Step* pStep);
    void FDropObject(const QString& pKey, Step* pStep);
    void FDropConnector(const QString& pKey, Step* pStep);
    // The same at the id's slot of the newest snapshot, found or made before (its entry null for
    // an id the snapshot lacked). Slots stay where they are while others are added.
    using ObjSlot = Entries<UndoObjEntry>::value_type;
    using CxnSlot = Entries<UndoCxnEntry>::value_type;
    void FPutObjectAt(ObjSlot& pSlot, std::unique_ptr<UndoObjEntry> pEntry, Step* pStep);
    void FPutConnectorAt(CxnSlot& pSlot, std::unique_ptr<UndoCxnEntry> pEntry, Step* pStep);
    void FDropObjectAt(Entries<UndoObjEntry>::iterator pAt, Step* pStep);
    void FDropConnectorAt(Entries<UndoCxnEntry>::iterator pAt, Step* pStep);
    // Counts the captures from the change log: an entry whose Met is this one's was met by it.
    quint32 FCaptureMark = 0;

    // The window the picture is of, and the newest snapshot's totals: the selected objects, the
    // objects by definition, the selected object entries.
    const TfrmModel* FWindow = nullptr;
    int FSelectedTotal = 0;
    std::unordered_map<QString, int> FDefinitions;
    std::unordered_set<const UndoObjEntry*> FSelectedEntries;
};
