#pragma once

#include <QString>
#include <QStringList>

class AdoError;
class AdoQuery;
class TfrmModel;
class comTObj;

// What every dialog that renames an object definition shares: the question before a name that
// shows in several models changes, the models named after the object that follow its name, and
// the name broken into lines as the occurrence paints it.

// " GRABACIÓN DEL PROCESO ..." : the message after a write the repository did not take; after one
// the user gave up in its wait, that nothing was written since he cancelled it (kfgSaveGivenUpText).
QString kfgObjSaveFailedText();
// The same after a write through pQuery, with pGivenUp the connection's FWritersBusyCount()
// before it: when the user gave up waiting for another user's command meanwhile, that is what
// the message says (the wait's own words), not a write the repository refused. pRefusal, the
// error that refused the write, if any: where another program held the file past the wait, the
// message says so.
QString kfgObjSaveFailedText(const AdoQuery* pQuery, quint64 pGivenUp, const AdoError* pRefusal = nullptr);
// The count to hand the above, before the write.
quint64 kfgObjSaveGivenUp(const AdoQuery* pQuery);

// When the object occurs in more than one model (occurrences in its own sub-level or allocated
// model not counted), asks whether all its occurrences may change, naming their count. True when
// the user agreed or no question was needed.
bool kfgObjRenameConfirm(AdoQuery* pQuery, const QString& pObjectID);

// The object's real sub-level and allocated models, each once; none when the name stays.
QStringList kfgObjRenameModels(const comTObj* pObject, const QString& pOldName, const QString& pNewName);
// Gives the models the name (on one line); a model row that is gone is no failure. False when a
// statement fails. Runs inside the caller's transaction.
bool kfgObjRenameModelsWrite(AdoQuery* pQuery, const QStringList& pModelIDs, const QString& pName);
// After the write: the explorer's nodes and the open window's caption show the models' new name.
void kfgObjRenameModelsShow(TfrmModel* pWindow, const QStringList& pModelIDs, const QString& pName);

// Rewrites the occurrence's cName with the line breaks its size and font give; outside a paint
// the occurrence has no canvas, so it measures on a scratch one.
void kfgObjNameAutoBreak(comTObj* pObject);
