// The repairs of the internal-use menu: consolidation of similar names, parent objects and model
// levels, the repairs of the selected objects, the finders, the whole-repository repairs and the
// developer commands. Each reports in plain boxes; a failed statement ends the command with an
// error box, and what runs in one transaction is then left as it was.

#include "app/FormMDI.h"

#include "core/kSetCommand.h"
#include "core/kfgModelWriteCheck.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repairs/kClassModelParents.h"
#include "repairs/kClassObjConsolidate.h"
#include "repairs/kClassRepositoryRepair.h"
#include "repairs/kToolsStatements.h"
#include "util/kMessageWindows.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QLabel>
#include <QGuiApplication>

namespace {

// Shared by repairModelWindow and by the object type consolidation, which looks for the window
// itself.
const QString kRepairNoModel = QStringLiteral("Open a model before run this routine");
const QString kRepairActionNotConfirmed = QStringLiteral("Action not confirmed");
// Shown when cMerge answers a negative count; refusals found before the merge bring their own text
// from FRepairPrepare.
const QString kRepairMergeFailed = QStringLiteral(
    " ERROR DEL SISTEMA \r\n \r\n La consolidación no pudo completarse \r\n \r\n No se ha cambiado nada ");
// The ids the finders look for; a developer puts the one he needs here.
const QString kRepairFindObjectID = QStringLiteral("O{198E1F5E-B5F2-41AA-8D1F-4300DF073889}");
const QString kRepairFindConnectorID = QStringLiteral("C{32966C8E-CCE3-4EDB-A0D3-8B28AA9C2400}");

// The hourglass while a repair works; boxes are shown with the arrow back.
class RepairCursor
{
public:
    // Qt keeps override cursors on a stack, so the one pushed here has to be popped exactly once,
    // by release() or by the destructor, whichever comes first.
    RepairCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RepairCursor()
    {
        // A guard that was already released must not pop again: the second pop would take away a
        // cursor set by some other scope.
        if (mOn)
            QGuiApplication::restoreOverrideCursor();
    }
    // May be called repeatedly; only the first call has an effect. There is no way to switch the
    // hourglass on again, so later work needs a new guard, as in repairMerge.
    void release()
    {
        if (mOn)
            QGuiApplication::restoreOverrideCursor();
        mOn = false;
    }

private:
    bool mOn = true;
};

// Ends the hourglass for good before the box opens; whatever the caller does after this call runs
// with the normal cursor.
void repairPlain(RepairCursor& pCursor, const QString& pText)
{
    pCursor.release();
    kfgShowPlainMessage(pText);
}

void repairError(RepairCursor& pCursor, const QString& pText)
{
    pCursor.release();
    kfgMessageError(pText);
}

// The open model window; without one the command says so and stops.
TfrmModel* repairModelWindow(TfrmMDI& pWindow)
{
    // The caller only has to test for null and return, because the message has been shown by then.
    TfrmModel* window = pWindow.FModelWindow();
    if (!window)
        kfgShowPlainMessage(kRepairNoModel);
    return window;
}

// Why a repair stopped: a refusal of the database in the user's words (kfgErrorText).
QString repairErrorText(const std::exception& pError)
{
    return kfgErrorText(pError);
}

// Runs the planned merges once every affected model may be changed; the merges made, -1 when the
// command ended with its message (refused, or a merge failed and nothing changed).
int repairMerge(TfrmMDI& pWindow, kClassObjConsolidate& pConsolidation, RepairCursor& pCursor)
{
    // With nothing planned the command ends here, before any write check, so the open model is
    // neither saved nor loaded again. The callers word the message for 0 themselves.
    if (pConsolidation.cPlan().empty())
        return 0;
    QStringList models;
    // Read through qryExclusive, since the consolidation was built on qryMain and qryAux1. A
    // failed read is thrown and reaches the catch of the calling command, which shows the text.
    if (!kfgModelsOfObjects(&pWindow.Services.qryExclusive, pConsolidation.cMergedObjects(), models))
        throw AdoError(QStringLiteral("The occurrences of the merged objects could not be read"));
    bool reload = false;
    // FRepairPrepare can open a warning or an error box, so the caller's hourglass has to go
    // first.
    pCursor.release();
    // The refusal has been shown inside FRepairPrepare; -1 tells the callers to add no second
    // message.
    if (!pWindow.FRepairPrepare(models, false, reload))
        return -1;
    // The caller's guard is spent by now, so the merge gets one of its own.
    RepairCursor working;
    const int merged = pConsolidation.cMerge();
    working.release();
    // The window is loaded again only after merges that succeeded. After a failed merge the stored
    // rows are as before, and the loaded window still agrees with them.
    pWindow.FRepairReload(reload && merged >= 0);
    if (merged < 0)
        kfgMessageError(kRepairMergeFailed);
    return merged;
}

}  // namespace

// The gate before a repair that touches models: it checks that all of them may be written, then
// saves the open model if it is among them. False means a message was shown and the repair must
// not start. On true, the caller hands pReload to FRepairReload once its writes are done.
bool TfrmMDI::FRepairPrepare(const QStringList& pModels, bool pAllModels, bool& pReload)
{
    // Cleared before the first return, so a refusal or an unaffected window leaves it false,
    // whatever the caller passed in.
    pReload = false;
    // With pAllModels set, pModels is ignored; repairEveryModel passes an empty list.
    const QStringList models = pAllModels ? ktools::allModels(&Services.qryExclusive) : pModels;
    // An empty text means every model may be changed; otherwise the text is the reason, and one
    // refused model stops the whole repair.
    const QString refusal = kfgModelsWriteRefusal(Services, &Services.qryExclusive, models);
    if (!refusal.isEmpty()) {
        kfgMessageWarning(refusal);
        return false;
    }
    TfrmModel* window = FModelWindow();
    if (!window || !models.contains(window->ModelID))
        return true;
    // The window would write its loaded rows back over the repair: it is saved first and
    // loaded again afterwards.
    if (window->LockHeld && window->Changed && !FModelSaveClose(window, false)) {
        // Reached only if the window holds its lock, has changes and could not save them. A window
        // without the lock or without changes skips the save, but is still loaded again
        // afterwards.
        kfgMessageError(QStringLiteral(" MODELO NO GRABADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ")
                        + window->ModelName + QStringLiteral(" \r\n \r\n No se ha cambiado nada "));
        return false;
    }
    // Set last, when the window shows an affected model and has nothing left that it needs to
    // save.
    pReload = true;
    return true;
}

// The counterpart of FRepairPrepare, to be called after the last write of the repair. Pointers to
// the old window or to its objects must not be used after it.
void TfrmMDI::FRepairReload(bool pReload)
{
    // The window is fetched afresh instead of being handed over from before the repair; if none is
    // open, there is nothing to load.
    TfrmModel* window = FModelWindow();
    if (!pReload || !window)
        return;
    // A copy: the old window goes while the model opens again.
    const QString modelId = window->ModelID;
    FModelOpen(modelId, false);
}

// ---- object consolidation ----

void TfrmMDI::mnuHaldObjConsolidateNamesClick()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    // Holds the last selected object met by the loop, so it is meaningful only if the count comes
    // out as exactly 1. With none selected it stays null, and the count of 0 ends the command
    // before it is used.
    comTObj* selected = nullptr;
    int count = 0;
    for (comTObj* object : window->cObjects())
        if (object->cSelected()) {
            selected = object;
            ++count;
        }
    if (count != 1) {
        kfgShowPlainMessage(QStringLiteral("Select only one object to activate this function"));
        return;
    }
    FConsolidateSimilarNames(selected);
}

// Plans the merges for the object's name and type, then runs them through repairMerge. The result
// is the number of merges; 0 also stands for a refusal, an unknown name and an error, each of
// which has had its message.
int TfrmMDI::FConsolidateSimilarNames(comTObj* pObject)
{
    // The repository id is taken from the explorer below, and is relied on only while the explorer
    // has a current node.
    if (!ExplorerServices.ProcessExplorer.CurrentNode) {
        kfgShowPlainMessage(QStringLiteral("Repository ID not found"));
        return 0;
    }
    // The control goes with the window when it is loaded again.
    const QString name = pObject->cName;
    const int objectType = pObject->cObjectType();
    RepairCursor cursor;
    try {
        kClassObjConsolidate consolidation(&Services.qryMain, &Services.qryAux1, ExplorerServices.ProcessExplorer.RepositoryID);
        // False says the name itself was not found. A name that is found but has nothing similar
        // gives an empty plan instead, which comes back from repairMerge as 0 and gets the other
        // message.
        if (!consolidation.cPlanSimilarNames(name, objectType)) {
            repairPlain(cursor, QStringLiteral("Name not found"));
            return 0;
        }
        const int merged = repairMerge(*this, consolidation, cursor);
        if (merged < 0)
            return 0;
        if (merged > 0)
            repairPlain(cursor, QStringLiteral("Automatic Consolidation completed: ") + QString::number(merged)
                                    + QStringLiteral(" objects"));
        else
            repairPlain(cursor, QStringLiteral("No objects with similar names found to consolidate"));
        return merged;
    } catch (const std::exception& error) {
        // Works whether or not repairMerge has released this cursor already, because a second
        // release does nothing.
        repairError(cursor, repairErrorText(error));
        return 0;
    }
}

void TfrmMDI::mnuHaldDatabaseConsolidateObjTypeClick()
{
    if (!FModelWindow()) {
        kfgShowPlainMessage(kRepairNoModel);
        return;
    }
    // The question names object type 20, and the call at the end of this method passes 20 as well.
    // The two numbers must be changed together, or the user confirms one type and another is
    // consolidated.
    const QString question = QStringLiteral("IMPORTANT: Edit the code to change ObjType if necessary!!")
                             + QStringLiteral("\r\n\r\n\r\n") + QStringLiteral("Please confirm the consolidation for ALL ObjectTypes")
                             + QStringLiteral("\r\n\r\n") + kfgNormalizeText(Services.Methodology.cObjDataDefaultName(20, false))
                             + QStringLiteral(" in this project");
    if (!kfgConfirmYesNo(question, 0)) {
        kfgShowPlainMessage(kRepairActionNotConfirmed);
        return;
    }
    // The organisational units: a constant of the command.
    FConsolidateObjectType(20);
}

// The same course as FConsolidateSimilarNames, but the plan covers a whole object type. There is
// no separate message for an empty plan: it is reported as 0 objects.
int TfrmMDI::FConsolidateObjectType(int pObjectType)
{
    if (!ExplorerServices.ProcessExplorer.CurrentNode) {
        kfgShowPlainMessage(QStringLiteral("Repository ID not found"));
        return 0;
    }
    RepairCursor cursor;
    try {
        kClassObjConsolidate consolidation(&Services.qryMain, &Services.qryAux1, ExplorerServices.ProcessExplorer.RepositoryID);
        consolidation.cPlanObjectType(pObjectType);
        const int merged = repairMerge(*this, consolidation, cursor);
        if (merged < 0)
            return 0;
        repairPlain(cursor, QStringLiteral("Automatic Consolidation completed: ") + QString::number(merged)
                                + QStringLiteral(" objects"));
        return merged;
    } catch (const std::exception& error) {
        repairError(cursor, repairErrorText(error));
        return 0;
    }
}

// ---- parent objects and model levels ----

int TfrmMDI::FUpdateChildModelLevels(AdoQuery* pQuery, const QString& pModelID, int pModelLevel)
{
    // Opens no transaction of its own. An exception is logged and turned into -1, and the callers
    // commit their transaction only when the result is not negative, so a failure here undoes
    // their other steps too.
    try {
        return kClassModelParents(pQuery).cUpdateChildModelLevels(pModelID, pModelLevel);
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmMDI::FUpdateChildModelLevels: ") + repairErrorText(error));
        return -1;
    }
}

void TfrmMDI::mnuHaldModelUpdateChildLevelsClick()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    RepairCursor cursor;
    int changed = -1;
    try {
        // Lives only inside this try block: leaving it without cCommit drops the changed levels,
        // and the transaction is over before any box waits for the user.
        AdoTransaction transaction(*Services.pConnection);
        changed = FUpdateChildModelLevels(&Services.qryMain, window->ModelID, window->ModelLevel);
        if (changed >= 0)
            transaction.cCommit();
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmMDI::mnuHaldModelUpdateChildLevelsClick: ") + repairErrorText(error));
        // The commit can throw after the count was set. With 4 levels changed and a failed commit,
        // the 4 would otherwise be reported below as updated.
        changed = -1;
    }
    // Only a negative result is a failure; 0 means no level had to change and is shown as a count.
    if (changed < 0) {
        repairError(cursor, QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n Los niveles no pudieron actualizarse \r\n \r\n "
                                           "No se ha cambiado nada "));
        return;
    }
    repairPlain(cursor, QStringLiteral("Quantity of level of childs updated: ") + QString::number(changed));
}

// True means that an occurrence of the parent object was found. It says nothing about the
// navigation, whose result is not looked at; each false has had its message.
bool TfrmMDI::FFindParentObject(AdoQuery* pQuery, const QString& pModelID, bool pNavigate)
{
    QString occurrenceId, modelId;
    int occurrences = 0;
    // Needs no starting value: either the call in the try block sets it or the catch leaves the
    // method.
    kClassModelParents::eFound found;
    try {
        found = kClassModelParents(pQuery).cFindParentObject(pModelID, occurrenceId, modelId, occurrences);
    } catch (const std::exception& error) {
        kfgMessageError(repairErrorText(error));
        return false;
    }
    if (found == kClassModelParents::eFound::NoParent) {
        kfgShowPlainMessage(QStringLiteral("No parent object found for this model"));
        return false;
    }
    if (found == kClassModelParents::eFound::NoOccurrence) {
        kfgShowPlainMessage(QStringLiteral("No occurrence of the parent object found for this model"));
        return false;
    }
    // Only a notice. The navigation still goes to the single occurrence whose ids
    // cFindParentObject filled in.
    if (occurrences >= 2)
        kfgShowPlainMessage(QStringLiteral("This object has ") + QString::number(occurrences) + QStringLiteral(" occurrences"));
    if (pNavigate)
        FNavigateToOccurrence(modelId, occurrenceId);
    return true;
}

void TfrmMDI::mnuHaldModelFindParentObjectClick()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    FFindParentObject(&Services.qryExclusive, window->ModelID, true);
}

// Turns each outcome of cCreateParentObject into a box. True is returned only if the object was
// created by this call, so a model that already has a parent object gives false.
bool TfrmMDI::FCreateParentObject(AdoQuery* pQuery, const QString& pModelID, const QString& pRepositoryID)
{
    QString objectId;
    kClassModelParents::eCreated created;
    try {
        created = kClassModelParents(pQuery).cCreateParentObject(pModelID, pRepositoryID, Services.UserName,
                                                                 Services.MachineName, objectId);
    } catch (const std::exception& error) {
        kfgMessageError(repairErrorText(error));
        return false;
    }
    // The three refusals return from inside the switch; Created alone leaves it and reaches the
    // success box.
    switch (created) {
    case kClassModelParents::eCreated::HasParent:
        kfgShowPlainMessage(QStringLiteral("Model already has a parent object"));
        return false;
    case kClassModelParents::eCreated::ModelNotFound:
        kfgShowPlainMessage(QStringLiteral("Model not found"));
        return false;
    case kClassModelParents::eCreated::InvalidType:
        kfgShowPlainMessage(QStringLiteral("Invalid model type for this routine"));
        return false;
    case kClassModelParents::eCreated::Created:
        break;
    }
    // The orphan of this text is the model that had no parent object until now.
    kfgShowPlainMessage(QStringLiteral("Um órfão a menos neste mundo"));
    return true;
}

void TfrmMDI::mnuHaldModelCreateParentObjectClick()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    FCreateParentObject(&Services.qryExclusive, window->ModelID, ExplorerServices.ProcessExplorer.RepositoryID);
}

// ---- repairs of the selected objects ----

void TfrmMDI::mnuHaldObjMoveIdentiferClick()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    RepairCursor cursor;
    try {
        // The service answers false both for nothing to do and for a refused write.
        bool expected = false;
        for (comTObj* object : window->cObjects())
            if (object->cSelected() && !expected) {
                // COUNT(*) gives one row even for an unknown id, so the field can be read without
                // testing for an end. The loop stops asking at the first hit: with counts 0, 1 for
                // the first two selected objects, a third is not queried.
                ktools::open(&Services.qryExclusive,
                             QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID=:ObjectID AND Identifier IS NOT NULL"),
                             {{QStringLiteral("ObjectID"), object->cObjectID}});
                expected = Services.qryExclusive.Fields(0)->AsInteger() > 0;
            }
        // The order of the two conditions matters: the service must run in any case, and expected
        // only decides whether its false deserves an error box. With expected first, the service
        // would be skipped when no identifier was counted.
        if (!EditorServices.SmartModel.cMoveIdentifierToName(&Services.qryExclusive, window) && expected)
            repairError(cursor, QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n Los nombres no pudieron cambiarse \r\n \r\n "
                                               "No se ha cambiado nada "));
    } catch (const std::exception& error) {
        repairError(cursor, repairErrorText(error));
    }
}

namespace {

// The assignment and FAD moves: the models and their levels in one transaction; the moved count,
// -1 when a step failed.
int repairMoveModels(TfrmMDI& pWindow, TfrmModel* pModel, bool pFads)
{
    kClassMainServices& services = pWindow.Services;
    try {
        // Covers the move and the level update together. Each return of -1 below leaves before
        // cCommit, so a failed level update also takes back the models already moved.
        AdoTransaction transaction(*services.pConnection);
        const int moved = pFads ? pWindow.EditorServices.SmartModel.cMoveFadsSelected(&services.qryExclusive, pModel)
                                : pWindow.EditorServices.SmartModel.cMoveAssignmentsSelected(&services.qryExclusive, pModel);
        if (moved < 0)
            return -1;
        // Levels are updated for assignments only, and only if something moved; the update starts
        // from the open model and its own level.
        if (!pFads && moved > 0
            && pWindow.FUpdateChildModelLevels(&services.qryExclusive, pModel->ModelID, pModel->ModelLevel) < 0)
            return -1;
        transaction.cCommit();
        // A count of 0 is a normal result: the empty transaction is committed and the command
        // shows 0 moved.
        return moved;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmMDI::repairMoveModels: ") + repairErrorText(error));
        return -1;
    }
}

// The assignment or FAD move of the open model's selected objects, then the explorer refreshed
// and the count shown.
void repairMoveCommand(TfrmMDI& pWindow, bool pFads)
{
    TfrmModel* model = repairModelWindow(pWindow);
    if (!model)
        return;
    RepairCursor cursor;
    // The transaction has ended when this returns, so neither the error box nor the refresh below
    // runs inside it.
    const int moved = repairMoveModels(pWindow, model, pFads);
    if (moved < 0) {
        repairError(cursor, QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n Los modelos no pudieron moverse \r\n \r\n "
                                           "No se ha cambiado nada "));
        return;
    }
    // Comes only after a committed move, and before the count is shown, so the explorer is already
    // up to date behind the box.
    pWindow.actFileRefreshExecute(nullptr);
    repairPlain(cursor, (pFads ? QStringLiteral("Quantity of FADs moved: ") : QStringLiteral("Quantity of assignments moved: "))
                            + QString::number(moved));
}

}  // namespace

void TfrmMDI::mnuHaldObjMoveAssignmentsClick()
{
    repairMoveCommand(*this, false);
}

void TfrmMDI::mnuHaldObjMoveFadsClick()
{
    repairMoveCommand(*this, true);
}

void TfrmMDI::mnuHaldObjNormalizeFADsClick()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    try {
        // Several selected occurrences can belong to one object; each object id is kept once, so
        // its models are looked up once.
        QStringList objectIds;
        for (comTObj* object : window->cObjects())
            if (object->cSelected() && !objectIds.contains(object->cObjectID))
                objectIds << object->cObjectID;
        // Without a selection the command ends silently, before anything is checked or saved.
        if (objectIds.isEmpty())
            return;
        // The FAD models that show the objects have their occurrences rewritten.
        QStringList models;
        // One model can show several of the objects, so the ids are gathered without duplicates.
        // If two objects give models A, B and B, C, the write check gets A, B, C.
        for (const QString& objectId : objectIds) {
            ktools::open(&Services.qryExclusive,
                         QStringLiteral("SELECT DISTINCT ModelID FROM dbObjectOcc WHERE ObjectID=:ObjectID AND ModelID IN "
                                        "(SELECT ModelID FROM dbModel WHERE ModelType = 21)"),
                         {{QStringLiteral("ObjectID"), objectId}});
            for (const QString& model : ktools::column(&Services.qryExclusive))
                if (!models.contains(model))
                    models << model;
        }
        bool reload = false;
        // All models are checked before the first object is rewritten, so a refusal leaves every
        // one of them untouched.
        if (!FRepairPrepare(models, false, reload))
            return;
        bool failed = false;
        // Stops at the first object that fails. No transaction is opened around the loop here,
        // which is why the error text below, unlike those of the moves, does not promise that
        // nothing was changed.
        for (int index = 0; index < int(window->cObjects().size()) && !failed; ++index) {
            comTObj* object = window->cObjects()[index];
            if (object->cSelected())
                failed = EditorServices.SmartModel.cNormalizeFads(&Services.qryExclusive, object, 21) < 0;
        }
        // Done after a failure as well, because objects handled before it may have been rewritten.
        // It has to follow the loop, which works on the controls of the window that is replaced
        // here.
        FRepairReload(reload);
        if (failed)
            kfgMessageError(QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n Los FADs no pudieron ajustarse "));
    } catch (const std::exception& error) {
        kfgMessageError(repairErrorText(error));
    }
}

// ---- finders ----

bool TfrmMDI::FFindObjectOcc(AdoQuery* pQuery, const QString& pObjectID)
{
    QString modelId, occurrenceId;
    // The repair class takes two queries; this search gives it the same one twice. False means no
    // occurrence was found, and showing a message is left to the caller.
    if (!kClassRepositoryRepair(pQuery, pQuery).cFindObjectOcc(pObjectID, modelId, occurrenceId))
        return false;
    // The result is not passed on: true from this method means found, even if the window could not
    // be brought to the occurrence.
    FNavigateToOccurrence(modelId, occurrenceId);
    return true;
}

bool TfrmMDI::FFindCxnOcc(AdoQuery* pQuery, const QString& pConnectorID)
{
    QString modelId, occurrenceId;
    if (!kClassRepositoryRepair(pQuery, pQuery).cFindCxnOcc(pConnectorID, modelId, occurrenceId))
        return false;
    FNavigateToOccurrence(modelId, occurrenceId);
    return true;
}

void TfrmMDI::mnuHaldDatabaseFindObjOccClick()
{
    // The id comes from a constant at the top of this file, so the question reminds the developer
    // to set it before searching.
    if (!kfgConfirmYesNo(QStringLiteral("IMPORTANT: Edit the code and change to the desired Object GUID"), 0)) {
        kfgShowPlainMessage(kRepairActionNotConfirmed);
        return;
    }
    if (!FFindObjectOcc(&Services.qryMain, kRepairFindObjectID))
        kfgShowPlainMessage(QStringLiteral("Object has no occurrence"));
}

void TfrmMDI::mnuHaldDatabaseFindCxnOccClick()
{
    if (!kfgConfirmYesNo(QStringLiteral("IMPORTANT: Edit the code and change to the desired Connector GUID"), 0)) {
        kfgShowPlainMessage(kRepairActionNotConfirmed);
        return;
    }
    if (!FFindCxnOcc(&Services.qryMain, kRepairFindConnectorID))
        kfgShowPlainMessage(QStringLiteral("Connector has no occurrence"));
}

// ---- whole-repository repairs ----

namespace {

// A repair of every model: refused while another user edits any model, and run after another
// command of every model (kSetCommand); models opened meanwhile open read-only. The open model is
// saved before and loaded again after, the rows repaired before a failure kept. A repair that
// stopped (its hold of the repository lost, given up in its wait, refused) says so in the user's
// words once its hold is let go, before the model is loaded again.
void repairEveryModel(TfrmMDI& pWindow, const std::function<void(kClassRepositoryRepair&)>& pRepair)
{
    try {
        // Declared outside the inner try block, so that it is still there to word the reason of a
        // stop and to end the command after a failed repair.
        kSetCommand run(pWindow.Services, AdoConnection::WriterWork::RepairingModels);
        // An empty text means the command may go on; any other text is the refusal to show, and no
        // model has been saved or changed at that point.
        if (const QString refusal = run.cBegin(); !refusal.isEmpty()) {
            kfgMessageWarning(refusal);
            return;
        }
        bool reload = false;
        // The empty list has no effect, since the flag asks for all models. The hourglass is set
        // only after this call, which may open boxes.
        if (!pWindow.FRepairPrepare({}, true, reload))
            return;
        RepairCursor cursor;
        kClassRepositoryRepair repair(&pWindow.Services.qryMain, &pWindow.Services.qryExclusive);
        // The line is drawn at once: the repair writes for seconds without the interface
        // processing anything else.
        repair.OnStatus = [&pWindow](const QString& pText) {
            pWindow.FShowStatusNoLog(pText);
            pWindow.staPanels[4]->repaint();
        };
        QString stopped;
        // A failure of the repair is held here, so that control still reaches the end of the
        // command and the loading of the open model. Rows written before the failure would
        // otherwise be missing from the window.
        try {
            pRepair(repair);
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("repairEveryModel: ") + repairErrorText(error));
            // Taken before cEnd, while the command is still running; the box itself waits until
            // after it.
            stopped = run.cStopText(error);
        }
        run.cEnd();
        cursor.release();
        if (!stopped.isEmpty())
            kfgMessageError(stopped);
        pWindow.FRepairReload(reload);
    } catch (const std::exception& error) {
        // Receives what is thrown outside the repair proper: at the beginning of the command, in
        // the preparation, at its end or while the model is loaded again.
        kfgLogError(QStringLiteral("repairEveryModel: ") + repairErrorText(error));
        kfgMessageError(QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n La reparación no pudo completarse: ") + kfgCommandStopReason(error)
                        + QStringLiteral(" "));
    }
}

}  // namespace

void TfrmMDI::mnuHaldDatabaseApplyDefaultSizeColorClick()
{
    // Exceptions of the repair are handled in repairEveryModel, so nothing is caught here. A run
    // that completes shows no box of its own.
    repairEveryModel(*this, [](kClassRepositoryRepair& pRepair) { pRepair.cApplyDefaultSizeColor(); });
}

void TfrmMDI::mnuHaldDatabaseSuggestNamePositionClick()
{
    // It writes the name positions of every model: a command of every model as the others.
    repairEveryModel(*this, [](kClassRepositoryRepair& pRepair) { pRepair.cSuggestNamePositions(); });
}

void TfrmMDI::mnuHaldDatabaseSuggestDockpointsClick()
{
    repairEveryModel(*this, [](kClassRepositoryRepair& pRepair) { pRepair.cSuggestDockPoints(); });
}

// ---- developer commands ----

namespace {

// The box of a placeholder link that did not happen; the open model's command says "OK" for a
// model linked already, the children's command names it.
QString repairLinkText(kClassModelParents::eLinked pLinked, bool pOpenModel)
{
    switch (pLinked) {
    case kClassModelParents::eLinked::AlreadyLinked:
        return pOpenModel ? QStringLiteral("OK") : QStringLiteral("Model already have a parent");
    case kClassModelParents::eLinked::NameExists: return QStringLiteral("Parent object already existing");
    case kClassModelParents::eLinked::NoPlaceholder: return QStringLiteral("System could not found a parent object");
    case kClassModelParents::eLinked::NotUpdated: return QStringLiteral("System could not update the database");
    case kClassModelParents::eLinked::Linked: break;
    }
    // Reached for Linked alone. The empty text for children is not shown, because
    // FLinkPlaceholderParent returns before asking for it.
    return pOpenModel ? QStringLiteral("Parent object linked - Congragulations!!") : QString();
}

}  // namespace

void TfrmMDI::btnDev1Click()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    RepairCursor cursor;
    try {
        // The link is made while the arguments are evaluated, so it runs under the hourglass;
        // repairPlain then releases it and shows the outcome.
        repairPlain(cursor, repairLinkText(kClassModelParents(&Services.qryAux1)
                                               .cLinkPlaceholderParent(window->ModelID, window->ModelName, true),
                                           true));
    } catch (const std::exception& error) {
        repairError(cursor, repairErrorText(error));
    }
}

// Silent on success and with a box otherwise, so that a run over many children reports only those
// that were not linked. A child that already has a parent counts as not linked and gives false.
bool TfrmMDI::FLinkPlaceholderParent(AdoQuery* pQuery, const QString& pModelID, const QString& pModelName)
{
    const kClassModelParents::eLinked linked = kClassModelParents(pQuery).cLinkPlaceholderParent(pModelID, pModelName, false);
    if (linked == kClassModelParents::eLinked::Linked)
        return true;
    kfgShowPlainMessage(repairLinkText(linked, false));
    return false;
}

void TfrmMDI::btnDev2Click()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    RepairCursor cursor;
    try {
        ktools::open(&Services.qryMain,
                     QStringLiteral("SELECT ModelID, Name FROM dbModel WHERE ModelIDParent=:ModelID AND ModelType = 150 "
                                    "ORDER BY Name ASC"),
                     {{QStringLiteral("ModelID"), window->ModelID}});
        // The rows are copied out first, so the loop that links, which works on qryAux1, no longer
        // depends on the open result of qryMain.
        QList<std::pair<QString, QString>> children;
        for (Services.qryMain.First(); !Services.qryMain.Eof(); Services.qryMain.Next())
            children.append({ktools::text(&Services.qryMain, 0), ktools::text(&Services.qryMain, 1)});
        // The result of each link is ignored on purpose of the loop: one child that cannot be
        // linked does not keep the next from being tried. An exception does end the run.
        for (const auto& [modelId, name] : children)
            FLinkPlaceholderParent(&Services.qryAux1, modelId, name);
    } catch (const std::exception& error) {
        repairError(cursor, repairErrorText(error));
    }
}

void TfrmMDI::btnDev3Click()
{
    TfrmModel* window = repairModelWindow(*this);
    if (!window)
        return;
    for (comTObj* object : window->cObjects())
        if (object->cSelected()) {
            // Two boxes follow for each selected object, first the type of the object and then
            // that of its occurrence, both as plain numbers; three selected objects give six
            // boxes.
            kfgShowPlainMessage(QStringLiteral("Object Type = ") + QString::number(int(object->cObjectType())));
            kfgShowPlainMessage(QStringLiteral("ObjOcc Type = ") + QString::number(int(object->cObjOccType)));
        }
}
