/*
 * Moves, reparents and retypes models and objects straight in the dbModel, dbObject and
 * dbObjectOcc tables, mostly for what is selected in an open window. The caller's AdoQuery carries
 * both reads and writes, so values are copied out of a result before the next statement runs.
 * Except for the single update in cNormalizeFads, writes sit in an AdoTransaction that takes
 * effect at cCommit, and leaving earlier by return or exception drops them. Retyping also touches
 * the controls on screen, so it keeps a SmartRetypeState for each and plays them back if the
 * repository refuses. Database errors end as -1 or false, not as exceptions.
 */
#include "editor/kClassSmartModel.h"

#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgNameUniqueness.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

namespace {

// What retyping changes on a control, so a failed write can put the control back as it was.
struct SmartRetypeState
{
    // Borrowed, not owned: restore writes through this pointer, so a state must not outlive its
    // control.
    comTObj* object = nullptr;
    eObjType objectType = 0;
    eObjType occType = 0;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    // The meta sizes are the values the SQL stores as SizeX, SizeY and SizeLane, while Width and
    // Height above are the bounds of the control. Both are kept because restore sets them through
    // different calls.
    int metaWidth = 0, metaHeight = 0, metaLane = 0;
    TColor color = 0, headColor = 0;
    bool shadow = false, fuzzy = false, positionChanged = false, displayName = true;
    int fontSize = 0, borderSize = 0;
    TColor fontColor = 0;

    // Must run before the first change to the control, as it copies the values of that moment.
    // pObject is dereferenced without a test and must not be null.
    explicit SmartRetypeState(comTObj* pObject) : object(pObject)
    {
        objectType = pObject->cObjectType();
        occType = pObject->cObjOccType;
        name = pObject->cName;
        left = pObject->Left;
        top = pObject->Top;
        width = pObject->Width;
        height = pObject->Height;
        metaWidth = pObject->cMetaWidth;
        metaHeight = pObject->cMetaHeight;
        metaLane = pObject->cMetaLane;
        color = pObject->cColor;
        headColor = pObject->cHeadColor;
        shadow = pObject->cBorderShadow;
        fuzzy = pObject->cBorderFuzzy;
        positionChanged = pObject->cPositionChanged;
        displayName = pObject->cDisplayName;
        fontSize = pObject->cFontSize;
        borderSize = pObject->cBorderSize;
        fontColor = pObject->cFontColor;
    }

    // Type and meta size go back first, and the bounds, name, colours and fonts follow as plain
    // saved values. In this order, whatever the type and size setters touch on the way is
    // overwritten with the recorded state. cPositionChanged comes after SetBounds for the same
    // reason.
    void restore() const
    {
        object->cObjOccType = occType;
        object->SetcObjectType(objectType);
        object->FApplyMetaSize(metaWidth, metaHeight, metaLane);
        object->SetBounds(left, top, width, height);
        object->cName = name;
        object->cColor = color;
        object->cHeadColor = headColor;
        object->cBorderShadow = shadow;
        object->cBorderFuzzy = fuzzy;
        object->cPositionChanged = positionChanged;
        object->cDisplayName = displayName;
        object->cFontSize = fontSize;
        object->cBorderSize = borderSize;
        object->cFontColor = fontColor;
    }
};

}  // namespace

// Hangs the models linked to the selected objects under the open model: first it collects their
// ids, then updates them in one transaction. Returns the sum of updated rows, 0 when there is no
// window or no linked model, and -1 on a database error. Two selected objects linked to one model
// add 2 to the result, not 1.
int kClassSmartModel::FMoveSelectedModels(AdoQuery* pQuery, TfrmModel* pWindow, bool pAllocated)
{
    if (pWindow == nullptr)
        return 0;
    // A column name cannot be bound as a parameter, so it is joined into the SQL text. It can only
    // be one of these two literals; the object id is bound.
    const QString column = pAllocated ? QStringLiteral("ModelIDAlloc") : QStringLiteral("ModelIDChild");
    try {
        // Duplicates stay: two selected objects with one model update it twice.
        QStringList modelIds;
        for (comTObj* object : pWindow->cObjects()) {
            if (!object->cSelected())
                continue;
            FStatementOpen(pQuery,
                           QStringLiteral("SELECT ") + column + QStringLiteral(" FROM dbObject WHERE ObjectID = :ObjectID AND ")
                               + column + QStringLiteral(" IS NOT NULL"),
                           {{QStringLiteral("ObjectID"), object->cObjectID}});
            for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
                const QString id = pQuery->Fields(0)->AsString();
                // The open model is left out, since the update would otherwise make it its own
                // parent.
                if (!id.isEmpty() && id != pWindow->ModelID)
                    modelIds << id;
            }
        }
        if (modelIds.isEmpty())
            return 0;
        // The allocated variant also sets the model type to 238; the other leaves the type as it
        // is.
        const QString sql = pAllocated
                                ? QStringLiteral("UPDATE dbModel SET ModelIDParent = :Parent, GroupID = :GroupID, "
                                                 "ModelType = 238, ModelLevel = :Level WHERE ModelID = :ModelID")
                                : QStringLiteral("UPDATE dbModel SET ModelIDParent = :Parent, GroupID = :GroupID, "
                                                 "ModelLevel = :Level WHERE ModelID = :ModelID");
        int changed = 0;
        AdoTransaction transaction(FConnectionOf(pQuery));
        // The models go into the group of the open model as it stands, which another user may
        // have moved since the window read it.
        const QString group = kfgGetModelGroupIDForWrite(pQuery, pWindow->ModelID);
        // Throwing here, before any update, leads to the handler below, so a vanished open model
        // gives -1 and not 0.
        if (group.isEmpty())
            throw AdoError(QStringLiteral("the open model is gone"));
        // Every moved model lands one level below the open one: with the window at level 2, each
        // gets ModelLevel 3.
        for (const QString& id : modelIds)
            changed += FStatementExec(pQuery, sql,
                                      {{QStringLiteral("Parent"), pWindow->ModelID},
                                       {QStringLiteral("GroupID"), group},
                                       {QStringLiteral("Level"), pWindow->ModelLevel + 1},
                                       {QStringLiteral("ModelID"), id}});
        transaction.cCommit();
        return changed;
    } catch (const AdoError& error) {
        kfgLogError(error.message());
        return -1;
    }
}

int kClassSmartModel::cMoveFadsSelected(AdoQuery* pQuery, TfrmModel* pWindow)
{
    return FMoveSelectedModels(pQuery, pWindow, true);
}

int kClassSmartModel::cMoveAssignmentsSelected(AdoQuery* pQuery, TfrmModel* pWindow)
{
    return FMoveSelectedModels(pQuery, pWindow, false);
}

// Puts one model under a new parent, taking over the parent's group and the level below it. A
// parent at level 4 gives the model level 5. False covers ids that are too short, an unknown
// parent, a model that was not found and any exception; nothing is logged.
bool kClassSmartModel::cModelParentChange(AdoQuery* pQuery, const QString& pModelID, const QString& pNewParentModelID)
{
    // Ids of fewer than three characters, the empty one included, are turned away before any SQL
    // runs.
    if (pModelID.length() < 3 || pNewParentModelID.length() < 3)
        return false;
    try {
        FStatementOpen(pQuery, QStringLiteral("SELECT ModelLevel, GroupID FROM dbModel WHERE ModelID = :ModelID"),
                       {{QStringLiteral("ModelID"), pNewParentModelID}});
        if (pQuery->RecordCount() != 1)
            return false;
        // Both values are copied out now because the update reuses pQuery and its result is gone
        // afterwards.
        const int level = pQuery->Fields(0)->AsInteger();
        const QString groupId = pQuery->Fields(1)->AsString();
        AdoTransaction transaction(FConnectionOf(pQuery));
        const int changed = FStatementExec(
            pQuery,
            QStringLiteral("UPDATE dbModel SET ModelIDParent = :Parent, GroupID = :GroupID, ModelLevel = :Level "
                           "WHERE ModelID = :ModelID"),
            {{QStringLiteral("Parent"), pNewParentModelID},
             {QStringLiteral("GroupID"), groupId},
             {QStringLiteral("Level"), level + 1},
             {QStringLiteral("ModelID"), pModelID}});
        // Leaving without cCommit drops the update, so the change stands only if it hit exactly
        // one row.
        if (changed != 1)
            return false;
        transaction.cCommit();
        return true;
    } catch (...) {
        return false;
    }
}

// True means that at least one model row was updated. An id that matches no row gives false, just
// as an exception does.
bool kClassSmartModel::cModelTypeChange(AdoQuery* pQuery, const QString& pModelID, int pModelType)
{
    try {
        // The model row and the objects' links change together or not at all.
        AdoTransaction transaction(FConnectionOf(pQuery));
        const int changed = FStatementExec(pQuery, QStringLiteral("UPDATE dbModel SET ModelType = :ModelType WHERE ModelID = :ModelID"),
                                           {{QStringLiteral("ModelType"), pModelType}, {QStringLiteral("ModelID"), pModelID}});
        // Type 21 is reached through ModelIDAlloc, not ModelIDChild, so objects pointing to this
        // model have their link moved from one column to the other. The same id is bound twice,
        // under two parameter names.
        if (pModelType == 21)
            FStatementExec(pQuery,
                           QStringLiteral("UPDATE dbObject SET ModelIDChild = NULL, ModelIDAlloc = :ModelID "
                                          "WHERE ModelIDChild = :ChildID"),
                           {{QStringLiteral("ModelID"), pModelID}, {QStringLiteral("ChildID"), pModelID}});
        transaction.cCommit();
        return changed > 0;
    } catch (...) {
        return false;
    }
}

// Shorthand for the case where the object and its occurrences take the same type.
bool kClassSmartModel::cObjectTypeChangeSelected(AdoQuery* pQuery, TfrmModel* pWindow, int pObjectType)
{
    return cObjectTypeChangeSelected(pQuery, pWindow, pObjectType, pObjectType);
}

// Retypes each selected object on screen and in the repository, one after the other inside a
// single transaction. If a later object fails, the earlier ones are undone too, both rows and
// controls. With nothing selected it shows a message and returns false.
bool kClassSmartModel::cObjectTypeChangeSelected(AdoQuery* pQuery, TfrmModel* pWindow, int pObjectType, int pOccType)
{
    if (pWindow == nullptr)
        return false;
    std::vector<SmartRetypeState> before;
    try {
        // Created at the first selected object, so an empty selection opens no transaction. It is
        // therefore null exactly when before is empty.
        std::unique_ptr<AdoTransaction> transaction;
        for (comTObj* object : pWindow->cObjects()) {
            if (!object->cSelected())
                continue;
            if (!transaction)
                transaction = std::make_unique<AdoTransaction>(FConnectionOf(pQuery));
            // Recorded before the name check and the setters, so that a failure in any of them
            // finds this control in the list.
            before.emplace_back(object);
            // The name is checked against the object's current type, before it changes.
            QString name = object->cName;
            // The check takes name by reference, and the value it leaves there goes to both the
            // control and the row, which keeps the two equal.
            kfgNameUniquenessCheck(pQuery, name, object);
            object->cObjOccType = eObjType(pOccType);
            object->SetcObjectType(eObjType(pObjectType));
            object->cName = name;
            object->cPositionChanged = true;
            FStatementExec(pQuery, QStringLiteral("UPDATE dbObject SET ObjectType = :ObjectType, Name = :Name WHERE ObjectID = :ObjectID"),
                           {{QStringLiteral("ObjectType"), pObjectType},
                            {QStringLiteral("Name"), name},
                            {QStringLiteral("ObjectID"), object->cObjectID}});
            // The sizes are read after SetcObjectType, so the rows get those the control has under
            // its new type. The key is ObjectID, not the occurrence, which means occurrences of
            // the object in other models take the same type and size.
            FStatementExec(pQuery,
                           QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType = :OccType, SizeX = :SizeX, SizeY = :SizeY "
                                          "WHERE ObjectID = :ObjectID"),
                           {{QStringLiteral("OccType"), pOccType},
                            {QStringLiteral("SizeX"), object->cMetaWidth},
                            {QStringLiteral("SizeY"), object->cMetaHeight},
                            {QStringLiteral("ObjectID"), object->cObjectID}});
        }
        // Has to come before cCommit, as the transaction pointer is still null here.
        if (before.empty()) {
            kfgShowPlainMessage(pMsgSelectObject);
            return false;
        }
        transaction->cCommit();
    } catch (const AdoError& error) {
        // Nothing was written: the controls go back to what the repository still holds.
        for (auto state = before.rbegin(); state != before.rend(); ++state)
            state->restore();
        kfgLogError(error.message());
        return false;
    }
    // Reached only after the commit, so a failed retype does not mark the window as changed.
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return true;
}

// Copies size, lane and colour of one object to its occurrences in models of the given type, then
// tells the user how many rows changed and how many are left elsewhere. Returns the changed count,
// 0 for a null object and -1 on a database error.
int kClassSmartModel::cNormalizeFads(AdoQuery* pQuery, comTObj* pObject, int pModelType)
{
    if (pObject == nullptr)
        return 0;
    try {
        const int changed = FStatementExec(
            pQuery,
            QStringLiteral("UPDATE dbObjectOcc SET SizeX = :SizeX, SizeY = :SizeY, SizeLane = :SizeLane, Color = :Color "
                           "WHERE ObjectID = :ObjectID AND ModelID IN (SELECT ModelID FROM dbModel WHERE ModelType = :ModelType)"),
            {{QStringLiteral("SizeX"), pObject->cMetaWidth},
             {QStringLiteral("SizeY"), pObject->cMetaHeight},
             {QStringLiteral("SizeLane"), pObject->cMetaLane},
             {QStringLiteral("Color"), int(pObject->cColor)},
             {QStringLiteral("ObjectID"), pObject->cObjectID},
             {QStringLiteral("ModelType"), pModelType}});
        // Counts the occurrences the update did not reach, leaving out the model the object itself
        // is in. With five occurrences, three in models of the type, one in the object's own model
        // of another type and one in a further model, the message shows 3 changed and 1 remaining.
        FStatementOpen(pQuery,
                       QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID = :ObjectID AND ModelID <> :ModelID "
                                      "AND ModelID NOT IN (SELECT ModelID FROM dbModel WHERE ModelType = :ModelType)"),
                       {{QStringLiteral("ObjectID"), pObject->cObjectID},
                        {QStringLiteral("ModelID"), pObject->cModelID},
                        {QStringLiteral("ModelType"), pModelType}});
        // COUNT(*) yields one row even when nothing matches, so the field can be read without
        // testing for an empty result.
        const int remaining = pQuery->Fields(0)->AsInteger();
        kfgShowPlainMessage(QStringLiteral("FADs alterados = ") + QString::number(changed) + QStringLiteral(" e restando ")
                            + QString::number(remaining) + QStringLiteral(" modelos"));
        return changed;
    } catch (const AdoError& error) {
        kfgLogError(error.message());
        return -1;
    }
}
