#pragma once

#include "editor/kClassUndo.h"
#include "editor/kClassUndoHistory.h"
#include "editor/kClassUndoRows.h"

#include <QString>
#include <QStringList>

#include <vector>

class TfrmModel;
class comTObj;

// The model editor's undo history: snapshots of the whole model in a linear history with a
// current position. Editing commands push the state before a change (cPush) and after it
// (cPushLast); undo and redo move one snapshot and put it back into the open model window. At
// most 299 snapshots are in use; a further push is ignored and the push after a change then
// empties the history. A capture that breaks off is never pushed. The snapshots are kept as what
// changed from one to the next (kClassUndoHistory), so that a step costs what it touches.
class kClassUndoStack
{
public:
    static constexpr int kSnapshotSlots = 300;

    kClassUndoStack();
    ~kClassUndoStack();

    // Snapshots in use, 0 to 299.
    int Count = 0;
    // Index of the snapshot last taken or restored; -1 while empty.
    int Position = -1;
    // Indices 0 to Count - 1 are in use; the others keep old contents that are never restored.
    // Each holds its label, model, zoom and scroll; its records only while the history keeps
    // whole snapshots.
    std::vector<kClassUndo> Snapshots;
    // Every step keeps a copy of the whole model, as the history once did; tests compare the
    // history against it.
    bool WholeSnapshots = false;
    // The rows beside the snapshots: what commands deleted and made, so that an undo or redo
    // leaves the rows of the step it goes to. The deletion and creation paths tell it.
    kClassUndoRows Rows;
    // For the tests: every capture is also taken by a look at every control, and where the two
    // snapshots differ the difference is noted in ChangesFaults.
    static inline bool VerifyChanges = false;
    static inline QStringList ChangesFaults;
    // For the long tests, with VerifyChanges: after every undo and redo the change log is checked
    // against a look at every control, and after every capture, undo and redo each snapshot the
    // history keeps is compared with the one that look took with it.
    static inline bool VerifySteps = false;

    void cClear();
    int cGetCount() const;
    bool cCanUndo() const;
    bool cCanRedo() const;
    // The state before a change, labelled pDescription ("Original model" on an empty history).
    void cPush(TfrmModel* pWindow, const QString& pDescription);
    // The same for a move of the objects (the whole selection): a push, which looks only at what
    // changed since the last one.
    void cPushMoved(TfrmModel* pWindow, const QString& pDescription, const std::vector<comTObj*>& pObjects);
    // Takes back the push just made, for a command that changed nothing after all (a paste the
    // repository refused): the history stands as before that push, its snapshots, position and
    // rows. Does nothing when another operation of the history came between.
    void cPushWithdraw();
    // The state after a change, labelled "Last model". pOnlyFreed is no longer needed (every
    // capture looks only at what changed) and kept for the callers.
    void cPushLast(TfrmModel* pWindow, bool pOnlyFreed = false);
    // A model was loaded into the window: an empty history takes its picture of the window now,
    // so that the first command after the open costs what it changes.
    void cPrepare(TfrmModel* pWindow);
    // One step back / forward, restored into the window. When the repository refuses the
    // restore the position stays where it was.
    void cUndo(TfrmModel* pWindow);
    void cRedo(TfrmModel* pWindow);

private:
    // Captures into the slot; false (slot untouched) when the capture broke off.
    bool FTake(TfrmModel* pWindow, int pIndex, const QString& pDescription, bool pOnlyFreed = false);
    void FMoveAndRestore(TfrmModel* pWindow, int pPosition);

    bool FWholeSnapshots() const { return WholeSnapshots || FWhole; }
    void FLabel(int pIndex, const UndoHeader& pHeader, const QString& pDescription);
    void FVerify(TfrmModel* pWindow, int pIndex, const UndoHeader& pHeader, const QString& pDescription);
    void FVerifyAfter(TfrmModel* pWindow, const QString& pWhat, bool pRestored = false);

    // What the last cPush changed, for cPushWithdraw.
    struct Pushed
    {
        bool Valid = false;
        int Count = 0, Position = -1;
        // The slot taken, and its label before.
        int Index = -1;
        QString Description;
        // Taken into the history's steps (not as a whole snapshot).
        bool InHistory = false;
    };
    Pushed FPushed;

    kClassUndo FScratch;
    kClassUndoHistory FHistory;
    std::vector<UndoHeader> FHeaders;
    // Two controls of one occurrence id were met: the history goes on with whole snapshots.
    bool FWhole = false;
    // With VerifySteps: each snapshot as the look at every control took it, where one was taken.
    std::vector<kClassUndo> FSeen;
    std::vector<char> FSeenKnown;
};
