// Whether an object's sub-level or detailed view, as its control knows it, is still the stored one
// below the open model; the way a gateway's flow runs; and the docks a relationship the window makes
// by itself starts and ends at.

#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

namespace {

// The column of the object's row; false (empty id) when there is no row, no value or no reading.
bool childStoredModel(AdoQuery* pQuery, const QString& pColumn, const QString& pObjectID, QString& pModelID)
{
    // Cleared first, so a query that can't be opened or finds no row leaves an empty id and not
    // the caller's old value.
    pModelID.clear();
    if (!pQuery
        || !kfgQueryOpen(pQuery,
                         QStringLiteral(" SELECT ") + pColumn + QStringLiteral(" FROM dbObject")
                             + QStringLiteral(" WHERE ObjectID=:ObjectID"),
                         {{QStringLiteral("ObjectID"), pObjectID}})
        || pQuery->RecordCount() < 1)
        return false;
    pQuery->First();
    AdoField* field = pQuery->Fields(0);
    // A null column becomes an empty id, which the last line turns into false: the object has no
    // such model.
    pModelID = field->IsNull() ? QString() : field->AsString();
    pQuery->Close();
    return !pModelID.isEmpty();
}

// Docks 9 to 14 lie on the left or right side.
bool childDockHorizontal(int pDock)
{
    // Every other value, 0 included, counts as vertical for the caller.
    return pDock >= 9 && pDock <= 14;
}

}  // namespace

bool TfrmModel::FGetStoredChildModel(const QString& pObjectID, QString& pModelID)
{
    // Cleared outside the guard, so the id is empty even if cQuery() throws before the helper is
    // reached.
    pModelID.clear();
    return kfgGuarded("TfrmModel::FGetStoredChildModel", false, [&] {
        return childStoredModel(cQuery(), QStringLiteral("ModelIDChild"), pObjectID, pModelID);
    });
}

bool TfrmModel::FGetStoredAllocModel(const QString& pObjectID, QString& pModelID)
{
    pModelID.clear();
    return kfgGuarded("TfrmModel::FGetStoredAllocModel", false, [&] {
        return childStoredModel(cQuery(), QStringLiteral("ModelIDAlloc"), pObjectID, pModelID);
    });
}

// Both ids must stand in the same row: a model that exists under another parent gives false. Only
// the presence of the row counts; the selected ModelType is not read.
bool TfrmModel::FIsChildModelOf(const QString& pModelID, const QString& pParentModelID)
{
    return kfgGuarded("TfrmModel::FIsChildModelOf", false, [&] {
        AdoQuery* query = cQuery();
        if (!query
            || !kfgQueryOpen(query,
                             QStringLiteral(" SELECT ModelType") + QStringLiteral(" FROM dbModel")
                                 + QStringLiteral(" WHERE ModelID=:ModelID") + QStringLiteral(" AND")
                                 + QStringLiteral(" ModelIDParent=:ModelIDParent"),
                             {{QStringLiteral("ModelID"), pModelID}, {QStringLiteral("ModelIDParent"), pParentModelID}}))
            return false;
        const bool found = query->RecordCount() >= 1;
        query->Close();
        return found;
    });
}

// The id read from the object's row must equal the one the control holds, and that model must
// still have the open model as its parent. If the row says M2 and the control M1, the second query
// is not run. A control with an empty id never matches, since an empty stored id already gives
// false.
bool TfrmModel::FChildModelMatches(const comTObj* pObject)
{
    if (!pObject)
        return false;
    QString stored;
    return FGetStoredChildModel(pObject->cObjectID, stored) && stored == pObject->cChildModelID
           && FIsChildModelOf(stored, ModelID);
}

bool TfrmModel::FAllocModelMatches(const comTObj* pObject)
{
    if (!pObject)
        return false;
    QString stored;
    return FGetStoredAllocModel(pObject->cObjectID, stored) && stored == pObject->cAllocModelID
           && FIsChildModelOf(stored, ModelID);
}

// The cache holds one object, keyed by its pointer alone. A stored 1 or 2 is returned without
// looking at the relationships again, so a change to the object's relationships or docks shows
// only after this call, or once another object has taken the entry.
void TfrmModel::FlowCacheClear()
{
    FlowCacheObject = nullptr;
    FlowCacheResult = 0;
}

// Gives 1 for a horizontal flow, 2 for a vertical one and 0 when undecided, judged by the sides at
// which relationships dock on the object.
int TfrmModel::FGatewayFlowDirection(const comTObj* pObject)
{
    if (!pObject)
        return 0;
    // A 0 is not reused: an undecided object is counted again at each call.
    if (pObject == FlowCacheObject && FlowCacheResult != 0)
        return FlowCacheResult;
    try {
        int outHorizontal = 0, outVertical = 0, inHorizontal = 0, inVertical = 0;
        for (const comTCxn* connector : cConnectors()) {
            if (connector->cOrigin() == pObject)
                ++(childDockHorizontal(connector->cOriginDock) ? outHorizontal : outVertical);
            // Not an else: a relationship from the object to itself counts at both ends.
            if (connector->cDestiny() == pObject)
                ++(childDockHorizontal(connector->cDestinyDock) ? inHorizontal : inVertical);
        }
        FlowCacheObject = pObject;
        // Set before the early return below, so no direction of the previous object stays paired
        // with this one.
        FlowCacheResult = 0;
        const int total = outHorizontal + outVertical + inHorizontal + inVertical;
        if (total == 0 || total == 2)
            return 0;
        int result = 0;
        // A single incoming end decides by its own side: one arriving at dock 10 with two leaving
        // makes a total of 3 and gives 1.
        if (inHorizontal + inVertical == 1)
            result = inVertical == 1 ? 2 : 1;
        else if (outHorizontal == 1)
            result = outVertical == 1 ? 2 : 1;
        FlowCacheResult = result;
        return result;
    } catch (...) {
        FlowCacheObject = pObject;
        FlowCacheResult = 0;
        return 0;
    }
}

// Compares the origin's edges with the destination's centre, left and right before top and bottom,
// so a diagonal neighbour gets side docks. An origin at Left 0, Width 100 and a destination at
// Left 150, Width 80 give bx 190: right middle to left middle, however far below it lies. On false
// both docks keep their values.
bool TfrmModel::FCxnDocksByPosition(const comTObj* pOrigin, const comTObj* pDestiny, int& pOriginDock,
                                    int& pDestinyDock)
{
    if (!pOrigin || !pDestiny)
        return false;
    const int bx = int(pDestiny->Left + 0.5 * pDestiny->Width);
    const int by = int(pDestiny->Top + 0.5 * pDestiny->Height);
    const int right = pOrigin->Left + pOrigin->Width;
    const int bottom = pOrigin->Top + pOrigin->Height;
    if (pOrigin->Left >= bx) {
        pOriginDock = eDockLeftMiddle;
        pDestinyDock = eDockRightMiddle;
    } else if (right <= bx) {
        pOriginDock = eDockRightMiddle;
        pDestinyDock = eDockLeftMiddle;
    } else if (pOrigin->Top >= by) {
        pOriginDock = eDockTopCenter;
        pDestinyDock = eDockBottomCenter;
    } else if (bottom <= by) {
        pOriginDock = eDockBottomCenter;
        pDestinyDock = eDockTopCenter;
    } else {
        // The destination's centre lies inside the origin.
        return false;
    }
    return true;
}

// An origin that is not a gateway is docked by position alone.
bool TfrmModel::FCxnDocksDefault(const comTObj* pOrigin, const comTObj* pDestiny, int& pOriginDock, int& pDestinyDock)
{
    if (!pOrigin || !pDestiny)
        return false;
    try {
        if (!kfgIsObjGateway(pOrigin->cObjOccType))
            return FCxnDocksByPosition(pOrigin, pDestiny, pOriginDock, pDestinyDock);
        const int ax = int(pOrigin->Left + 0.5 * pOrigin->Width);
        const int ay = int(pOrigin->Top + 0.5 * pOrigin->Height);
        const int bx = int(pDestiny->Left + 0.5 * pDestiny->Width);
        const int by = int(pDestiny->Top + 0.5 * pDestiny->Height);
        const int right = pOrigin->Left + pOrigin->Width;
        const int bottom = pOrigin->Top + pOrigin->Height;
        // A gateway's docks follow the way its flow runs, which its window knows.
        auto* window = dynamic_cast<TfrmModel*>(pOrigin->Parent());
        // A parent that is not a TfrmModel counts as undecided.
        const int direction = window ? window->FGatewayFlowDirection(pOrigin) : 0;
        // Horizontal flow: the destination is entered from the side, and the gateway is left by
        // top or bottom once the destination's centre is level with its top edge or above, or
        // below its bottom edge. A gateway at 100,100 sized 40 by 40 with a destination centre at
        // 300,50 gives top centre to left middle; at 300,120 it gives right middle.
        if (direction == 1) {
            pDestinyDock = ax < bx ? eDockLeftMiddle : eDockRightMiddle;
            pOriginDock = pOrigin->Top >= by ? eDockTopCenter
                          : bottom < by      ? eDockBottomCenter
                          : ax < bx          ? eDockRightMiddle
                                             : eDockLeftMiddle;
            return true;
        }
        // Vertical flow swaps the axes: for the same gateway a centre at 300,250 gives right
        // middle to top centre, and one at 120,250 bottom centre to top centre.
        if (direction == 2) {
            pDestinyDock = ay >= by ? eDockBottomCenter : eDockTopCenter;
            pOriginDock = pOrigin->Left >= bx ? eDockLeftMiddle
                          : right < bx        ? eDockRightMiddle
                          : ay >= by          ? eDockTopCenter
                                              : eDockBottomCenter;
            return true;
        }
        // An undecided gateway does not fall back to the docks by position; both arguments stay
        // untouched.
        return false;
    } catch (...) {
        return false;
    }
}
