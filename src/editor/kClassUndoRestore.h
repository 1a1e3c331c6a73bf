#pragma once

// The rows of one undo or redo while it runs (the window's UndoRestore). The restore's own steps
// put the window's controls back as the snapshot has them; around them this writes the rows:
// first the rows the step wants standing that a command took away, whole from their images;
// then, instead of a few statements for every object and relationship made again, their rows a
// batch at a time, from the images of the rows that went where there are some; then the cells
// the step set in rows that stand; last the rows the step wants gone. Every row a step deletes
// is kept as an image first, so that the next undo or redo can write it back whole.

#include "editor/kClassUndoRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include <unordered_map>
#include <unordered_set>
#include <vector>

class AdoQuery;
class TfrmModel;
class comTCxn;
class comTObj;

class kClassUndoRestore
{
public:
    kClassUndoRestore(kClassUndoRows& pRows, UndoRowChanges pPlan);

    // Before the restore's steps: writes the rows of the plan that should stand and do not. The
    // occurrences of the window's own model (pModelID) are left to the controls the restore
    // makes again, so that no row comes back that the step's window does not show.
    void cBegin(AdoQuery* pQuery, const QString& pModelID);
    // After them: the definitions of the objects made again, the queued rows, the saves of the
    // relationships made again, then the rows of the plan that should be gone. Throws (AdoError
    // or UndoRestoreFailure) when a row is refused; the restore then rolls everything back.
    void cFinish(TfrmModel* pWindow);

    // A restore step is about to delete these rows: their images are kept, and the history learns
    // that they went. The ids of the rows read, as stored (on MariaDB also of rows whose ids
    // differ only in case). With pGoing, only the rows whose key (AdoCollation) it holds go; the
    // others' images are kept for a later restore that finds them gone.
    QStringList cKeep(AdoQuery* pQuery, UndoTable pTable, const QStringList& pIds, const QSet<QString>* pGoing = nullptr);
    // A restore step wrote (or queued) the row of the id.
    void cMadeRow(UndoTable pTable, const QString& pId);
    // The restore writes the row with exactly that id from its image (the plan's rows, and those
    // queued).
    bool cWritten(UndoTable pTable, const QString& pId) const;
    const UndoRowImage* cImage(UndoTable pTable, const QString& pId) const;

    // An object control made again: its definition is read (or written) at the end, with the
    // others. pName and pType are the snapshot's, for a definition written anew.
    void cMadeObject(comTObj* pObject, const QString& pName, int pType);
    // A relationship control made again: its definition is looked for (or written) at the end.
    void cMadeConnector(comTCxn* pConnector);
    bool cIsMade(const comTCxn* pConnector) const;
    // The restore took an occurrence of the default-named object: its definition goes at the end
    // when no occurrence of it is left, as a deletion's does.
    void cTookOccurrenceOf(const QString& pObjectID);
    // The row of the id is written at the end from its image, with the columns given set.
    void cQueueImage(UndoTable pTable, const QString& pId, const QVariantMap& pSet);

    // Called once the occurrences of the definitions a restore would take are counted, on the
    // restore's query inside its transaction, with those that go for want of one, before they
    // are deleted (null: none); tests place another user's command there.
    using CountedHook = std::function<void(AdoQuery* pQuery, const QStringList& pGoing)>;
    static void cSetCountedHook(CountedHook pHook);

    const UndoRowChanges& cPlan() const { return FPlan; }
    // What the restore did to the rows: every row it wrote or deleted, the plan's and its steps'
    // own, so that the history knows where each row it follows stands.
    const UndoRowChanges& cDone() const { return FDone; }
    UndoRowChanges cTakeDone() { return std::move(FDone); }

private:
    void FObjects(TfrmModel* pWindow, AdoQuery* pQuery);
    void FConnectors(TfrmModel* pWindow, AdoQuery* pQuery);
    void FWriteQueued(AdoQuery* pQuery, UndoTable pTable);
    void FSaveConnectors(TfrmModel* pWindow);
    void FCells(AdoQuery* pQuery);
    void FGone(AdoQuery* pQuery);
    // An occurrence row of the window's own model (the controls' to bring back or take away).
    bool FOwnOccurrence(UndoTable pTable, const QString& pId) const;
    void FNoteDone(UndoTable pTable, const QString& pId, bool pBefore, bool pAfter);

    kClassUndoRows& FRows;
    UndoRowChanges FPlan;
    QString FModelID;
    // Where the model's column stands in the columns of the images last asked (one read's rows
    // share them), so that FOwnOccurrence looks the name up once a read; held, so that no other
    // read's columns come to stand at the same address.
    mutable std::shared_ptr<const QStringList> FModelColumns;
    mutable int FModelColumn = -1;
    UndoRowChanges FDone;
    std::array<QSet<QString>, kUndoTables> FFromImage;
    struct MadeObject
    {
        comTObj* Object;
        QString Name;
        int Type;
    };
    std::vector<MadeObject> FMadeObjects;
    std::vector<comTCxn*> FMadeConnectors;
    std::unordered_set<const comTCxn*> FMadeConnectorSet;
    // The relationships made again whose definition stood (by key): their definition is not this
    // restore's to write, another model may show it.
    QSet<QString> FStandingConnectors;
    QStringList FTookDefinitions;
    QSet<QString> FTookDefinitionSet;
    std::array<std::vector<std::pair<QString, QVariantMap>>, kUndoTables> FQueued;
};
