/*
 * Arranges what an open diagram shows: the stacking of objects within their layer, the side on
 * which gateway and event captions stand, and the docks of connectors. Most methods change only
 * the controls and leave storing to a later save; cMoveIdentifierToName is the one that writes to
 * the repository itself, in a transaction. Stacking goes from the layer's top or bottom order to a
 * new number on the object and then to cApplyZOrder. Captions go from the docked sides, gathered
 * as bits, to FBpmnCaptionPosition. Exceptions in the screen-only edits are turned into a plain
 * failure result.
 */
#include "editor/kClassSmartModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "editor/kfgNameUniqueness.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgMessages.h"

#include <QHash>

#include <algorithm>
#include <limits>

// The return value tells whether the layer has an order at all. Without one, pResult still gets
// the limit for that end, -77778 for the top and 77778 for the bottom, so it may be used only
// after true. A found top of 12 passes unchanged, while one below -77778 is raised to it.
bool kClassSmartModel::FLayerZOrder(TfrmModel* pWindow, eObjType pOccType, bool pTop, int& pResult)
{
    // The window counts its objects' z-orders by layer: no walk of every object each time.
    int order = 0;
    const bool found = pWindow->cLayerZOrder(kfgGetObjLayer(pOccType), pTop, order);
    pResult = !found ? (pTop ? -77778 : 77778) : pTop ? std::max(-77778, order) : std::min(77778, order);
    return found;
}

// A null window, a layer without an order and an exception all end at the base order of the type,
// so callers get a usable number in each case.
int kClassSmartModel::cLayerTopZOrder(TfrmModel* pWindow, eObjType pOccType)
{
    int result = 0;
    try {
        if (pWindow != nullptr && FLayerZOrder(pWindow, pOccType, true, result))
            return result;
    } catch (...) {
    }
    return kfgGetObjZOrderBase(pOccType);
}

// Counterpart for the lower end, with the same fallback to the base order.
int kClassSmartModel::cLayerBottomZOrder(TfrmModel* pWindow, eObjType pOccType)
{
    int result = 0;
    try {
        if (pWindow != nullptr && FLayerZOrder(pWindow, pOccType, false, result))
            return result;
    } catch (...) {
    }
    return kfgGetObjZOrderBase(pOccType);
}

// Gives the object the number after the highest in its layer: with the top at 7, an object at 4
// becomes 8. With pRestack false only the number changes, and a call to cApplyZOrder is left to
// the caller, which suits changing several objects in a row.
bool kClassSmartModel::cBringToFrontInLayer(TfrmModel* pWindow, comTObj* pObject, bool pRestack)
{
    try {
        if (pWindow == nullptr || pObject == nullptr)
            return false;
        const int top = cLayerTopZOrder(pWindow, pObject->cObjOccType);
        // An object already holding the top order is left alone. Without this test each call would
        // raise it by one and mark the window as changed for nothing.
        if (top == pObject->cZOrder)
            return true;
        pObject->cZOrder = top + 1;
        pObject->cPositionChanged = true;
        pWindow->Changed = true;
        if (pRestack)
            cApplyZOrder(pWindow);
        return true;
    } catch (...) {
        return false;
    }
}

// Works downwards in the same way: with the bottom at 0, the object gets -1, so orders may become
// negative.
bool kClassSmartModel::cSendToBackInLayer(TfrmModel* pWindow, comTObj* pObject, bool pRestack)
{
    try {
        if (pWindow == nullptr || pObject == nullptr)
            return false;
        const int bottom = cLayerBottomZOrder(pWindow, pObject->cObjOccType);
        if (bottom == pObject->cZOrder)
            return true;
        pObject->cZOrder = bottom - 1;
        pObject->cPositionChanged = true;
        pWindow->Changed = true;
        if (pRestack)
            cApplyZOrder(pWindow);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassSmartModel::cApplyZOrder(TfrmModel* pWindow)
{
    try {
        if (pWindow == nullptr)
            return false;
        pWindow->cStackByZOrder(false);
        return true;
    } catch (...) {
        return false;
    }
}

// Sorts an object type into one of the caption categories. The number pairs do not overlap, so the
// order of the tests does not matter. Types that fall through get bcNone, which cPlaceBpmnCaptions
// takes as a sign to leave the caption alone.
int kClassSmartModel::FBpmnCategory(eObjType pType)
{
    if (kfgTypeIn(pType, 150, 156))
        return bcGateway;
    if (kfgTypeIn(pType, 160, 168) || kfgTypeIn(pType, 205, 207))
        return bcStartEvent;
    if (kfgTypeIn(pType, 170, 179) || kfgTypeIn(pType, 208, 210) || kfgTypeIn(pType, 214, 216))
        return bcIntermediateEvent;
    if (kfgTypeIn(pType, 180, 189) || kfgTypeIn(pType, 211, 213))
        return bcEndEvent;
    return bcNone;
}

namespace {

// The sides of an object where connectors are docked, one bit per side.
int zorderSideBit(int pDock)
{
    // Each side has its own bit so that several can be joined with OR: top and right docked give 1
    // + 8 = 9. A dock on none of the four sides adds nothing.
    switch (kfgDockSide(pDock)) {
    case dsTop: return 1;
    case dsBottom: return 2;
    case dsLeft: return 4;
    case dsRight: return 8;
    default: return 0;
    }
}

// Adds to pTaken and never clears it, so the caller starts from 0. The two tests are independent
// because a connector may begin and end at the same object and then takes a side with each end.
void zorderTakeSides(const comTCxn* pCxn, const comTObj* pObject, int& pTaken)
{
    if (pCxn->cOrigin() == pObject)
        pTaken |= zorderSideBit(pCxn->cOriginDock);
    if (pCxn->cDestiny() == pObject)
        pTaken |= zorderSideBit(pCxn->cDestinyDock);
}

void zorderPlaceCaption(comTObj* pObject, int pCategory, int pTaken)
{
    // A side is free when its bit is not set. With 9, left and bottom are free, and a gateway's
    // caption goes to the bottom.
    pObject->SetcNamePosition(kClassSmartModel::FBpmnCaptionPosition(pCategory, !(pTaken & 4), !(pTaken & 8),
                                                                     !(pTaken & 1), !(pTaken & 2)));
    pObject->cPositionChanged = true;
}

}  // namespace

// Returns 1 once the pass has run, even if no object had a caption to place, and 0 for a null
// window, a model type other than 150 or an exception.
int kClassSmartModel::cPlaceBpmnCaptions(TfrmModel* pWindow)
{
    try {
        if (pWindow == nullptr || pWindow->ModelType != 150)
            return 0;
        // The docked sides of every object in one pass over the connectors: a pass for each
        // gateway and event made an import quadratic.
        QHash<const comTObj*, int> taken;
        for (const comTCxn* cxn : pWindow->cConnectors()) {
            // The index operator of QHash inserts a missing object with the value 0, which is the
            // empty set of sides.
            if (cxn->cOrigin())
                zorderTakeSides(cxn, cxn->cOrigin(), taken[cxn->cOrigin()]);
            // A connector that loops back to its origin was handled in full by the call above,
            // both ends included.
            if (cxn->cDestiny() && cxn->cDestiny() != cxn->cOrigin())
                zorderTakeSides(cxn, cxn->cDestiny(), taken[cxn->cDestiny()]);
        }
        for (comTObj* object : pWindow->cObjects()) {
            const int category = FBpmnCategory(object->cObjectType());
            // An object without connectors is not in the hash; value then gives 0, so all its
            // sides count as free.
            if (category != bcNone)
                zorderPlaceCaption(object, category, taken.value(object));
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

// Does the same for a single object, walking all connectors once. Use cPlaceBpmnCaptions for a
// whole diagram. Neither pointer is tested, so both must be valid.
bool kClassSmartModel::FPlaceBpmnCaption(TfrmModel* pWindow, comTObj* pObject, int pCategory)
{
    try {
        int taken = 0;
        for (const comTCxn* cxn : pWindow->cConnectors())
            zorderTakeSides(cxn, pObject, taken);
        zorderPlaceCaption(pObject, pCategory, taken);
        return true;
    } catch (...) {
        return false;
    }
}

enuAlignType kClassSmartModel::FBpmnCaptionPosition(int pCategory, bool pLeftFree, bool pRightFree, bool pTopFree,
                                                    bool pBottomFree)
{
    // Picks the first free side in an order that depends on the category. When all four are taken,
    // the first choice is used anyway.
    switch (pCategory) {
    case bcGateway:
    case bcIntermediateEvent:
        // The nested test makes the order bottom, right, top, left: the right side wins only when
        // the bottom is taken.
        if (pRightFree)
            return pBottomFree ? eBottom : eRight;
        if (pBottomFree)
            return eBottom;
        if (pTopFree)
            return eTop;
        if (pLeftFree)
            return eLeft;
        return eBottom;
    case bcStartEvent:
        // Start events try top, bottom, left, right. End events below differ only in trying right
        // before left.
        if (pTopFree)
            return eTop;
        if (pBottomFree)
            return eBottom;
        if (pLeftFree)
            return eLeft;
        if (pRightFree)
            return eRight;
        return eTop;
    case bcEndEvent:
        if (pTopFree)
            return eTop;
        if (pBottomFree)
            return eBottom;
        if (pRightFree)
            return eRight;
        if (pLeftFree)
            return eLeft;
        return eTop;
    default:
        return eTop;
    }
}

// Moves each connector end that sits on an object of type 80 to the middle of its left side. The
// result is true as soon as one such end exists, even if it was docked there already.
bool kClassSmartModel::cDockTextsLeft(TfrmModel* pWindow)
{
    try {
        if (pWindow == nullptr)
            return false;
        bool changed = false;
        for (comTCxn* cxn : pWindow->cConnectors()) {
            if (cxn->cOrigin() != nullptr && cxn->cOrigin()->cObjectType() == 80) {
                cxn->cOriginDock = eDockLeftMiddle;
                cxn->cPositionChanged = true;
                changed = true;
            }
            if (cxn->cDestiny() != nullptr && cxn->cDestiny()->cObjectType() == 80) {
                cxn->cDestinyDock = eDockLeftMiddle;
                cxn->cPositionChanged = true;
                changed = true;
            }
        }
        // The new docks are edits like any other: the next save keeps them.
        if (changed)
            pWindow->Changed = true;
        return changed;
    } catch (...) {
        return false;
    }
}

// Puts the identifier in front of the name and empties the Identifier column: "A1" and "Pay bill"
// become "A1 Pay bill". Objects without an identifier are skipped, so a second run does not add
// the prefix again. Returns false when no object was changed or the database refused.
bool kClassSmartModel::cMoveIdentifierToName(AdoQuery* pQuery, TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    // What the loop changes on a control, kept for putting it back.
    struct Before
    {
        comTObj* object;
        QString name;
        bool positionChanged;
    };
    std::vector<Before> before;
    try {
        std::unique_ptr<AdoTransaction> transaction;
        for (comTObj* object : pWindow->cObjects()) {
            if (!object->cSelected())
                continue;
            FStatementOpen(pQuery, QStringLiteral("SELECT Name, Identifier FROM dbObject WHERE ObjectID = :ObjectID AND Identifier IS NOT NULL"),
                           {{QStringLiteral("ObjectID"), object->cObjectID}});
            if (pQuery->RecordCount() < 1)
                continue;
            // Built from the stored name, not the one on screen, and copied out before the
            // uniqueness check gets the same query.
            QString name = pQuery->Fields(1)->AsString().trimmed() + QStringLiteral(" ") + pQuery->Fields(0)->AsString().trimmed();
            kfgNameUniquenessCheck(pQuery, name, object);
            if (!transaction)
                transaction = std::make_unique<AdoTransaction>(FConnectionOf(pQuery));
            kClassAdoParam param(pQuery);
            param.cFieldAdd(QStringLiteral("Name"));
            param.cFieldAdd(QStringLiteral("Identifier"));
            // The chain stops at the first step that fails, and the throw sends its error text to
            // the handler that drops the transaction.
            if (!param.cSetSQL_Update(QStringLiteral("dbObject"), QStringLiteral("ObjectID = :ObjectID"))
                || !param.cSetParamString(QStringLiteral("Name"), name, false)
                || !param.cSetParamString(QStringLiteral("ObjectID"), object->cObjectID, false)
                || !param.cSetParamNull(QStringLiteral("Identifier"), ftString) || !param.cExec())
                throw AdoError(param.cGetLastError());
            // Recorded after the row was written and before the control changes, so the list holds
            // exactly the controls that need putting back.
            before.push_back({object, object->cName, object->cPositionChanged});
            object->cName = name;
            object->cPositionChanged = true;
        }
        // An empty list means nothing was written, though the transaction may not exist either,
        // hence the return before cCommit.
        if (before.empty())
            return false;
        transaction->cCommit();
    } catch (const AdoError& error) {
        // Nothing was written: the names on screen stay those of the repository.
        for (const Before& item : before) {
            item.object->cName = item.name;
            item.object->cPositionChanged = item.positionChanged;
        }
        kfgLogError(error.message());
        return false;
    }
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return true;
}

namespace {

// Fills two parallel lists: entry i of both belongs to the same connector, and pCount is their
// common length. Two connectors to one neighbour give two entries.
void zorderRelationTypes(TfrmModel* pWindow, comTObj* pObject, bool pOutgoing, std::vector<int>& pOtherTypes,
                         std::vector<int>& pCxnTypes, int& pCount)
{
    // Results are cleared before the null test, so a caller that reuses its vectors gets empty
    // lists and not those of the last call.
    pCount = 0;
    pOtherTypes.clear();
    pCxnTypes.clear();
    if (pWindow == nullptr || pObject == nullptr)
        return;
    for (const comTCxn* cxn : pWindow->cConnectors()) {
        // The direction only swaps which end must be pObject. A connector looping on the object
        // therefore shows up in both the outgoing and the incoming lists.
        const comTObj* self = pOutgoing ? cxn->cOrigin() : cxn->cDestiny();
        const comTObj* other = pOutgoing ? cxn->cDestiny() : cxn->cOrigin();
        if (self != pObject || other == nullptr)
            continue;
        pCxnTypes.push_back(int(cxn->cConnectorType()));
        pOtherTypes.push_back(int(other->cObjectType()));
        ++pCount;
    }
}

}  // namespace

void kClassSmartModel::cGetOutgoingTypes(TfrmModel* pWindow, comTObj* pObject, std::vector<int>& pOtherTypes,
                                         std::vector<int>& pCxnTypes, int& pCount)
{
    zorderRelationTypes(pWindow, pObject, true, pOtherTypes, pCxnTypes, pCount);
}

void kClassSmartModel::cGetIncomingTypes(TfrmModel* pWindow, comTObj* pObject, std::vector<int>& pOtherTypes,
                                         std::vector<int>& pCxnTypes, int& pCount)
{
    zorderRelationTypes(pWindow, pObject, false, pOtherTypes, pCxnTypes, pCount);
}
