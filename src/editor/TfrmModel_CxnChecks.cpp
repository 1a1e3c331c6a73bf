// The searches and checks behind drawing a relationship by mouse: which object takes the loose
// end, which object an end may move to and with which type, and the type of a new relationship.
#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/FormInsertConnection.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgMessages.h"

#include <cstdlib>
#include <vector>

namespace {

// The later candidate wins over the best so far: selected beats unselected, then a higher z-order.
bool cxnChecksBeats(const comTObj* pCandidate, const comTObj* pBest)
{
    if (pCandidate->cSelected() != pBest->cSelected())
        return pCandidate->cSelected();
    return pBest->cZOrder < pCandidate->cZOrder;
}

}  // namespace

comTObj* TfrmModel::FObjectOfTypeAtPoint(const QPoint& pPoint, int pOccType) const
{
    comTObj* best = nullptr;
    for (comTObj* object : cObjects()) {
        if (!object->Visible || int(object->cObjOccType) != pOccType)
            continue;
        if (pPoint.x() < object->Left || pPoint.x() > object->Left + object->Width || pPoint.y() < object->Top
            || pPoint.y() > object->Top + object->Height)
            continue;
        if (!best || (object->cSelected() && !best->cSelected()) || best->cZOrder < object->cZOrder)
            best = object;
    }
    return best;
}

comTObj* TfrmModel::FNearestDockable(const QPoint& pPoint, bool pEndChange)
{
    comTObj* best = nullptr;
    long long bestDistance = 0;
    // The end checks leave their verdict in CxnChangeType and CxnChangeReverse for each candidate
    // they test; the verdict handed back is the one of the object chosen, not of the last tested.
    int bestType = 0;
    bool bestReverse = false;
    const comTObj* origin = comTDock1 ? comTDock1->cOriginObj : nullptr;
    const comTObj* excluded = (ShapeOverCxn || GroupUnderPress) ? PressGroupObject : nullptr;
    // The end checks ask for each candidate whether a relationship already joins it: the joined
    // pairs are read once for the whole search, which changes no relationship.
    QSet<std::pair<QString, QString>> joined;
    struct JoinedScope
    {
        const QSet<std::pair<QString, QString>>*& Slot;
        ~JoinedScope() { Slot = nullptr; }
    } scope{FCxnJoined};
    if (pEndChange) {
        for (const Control& control : FControls) {
            const comTCxn* connector = control.connector.get();
            if (connector && connector->cOrigin() && connector->cDestiny())
                joined.insert({connector->cOrigin()->cObjectID, connector->cDestiny()->cObjectID});
        }
        FCxnJoined = &joined;
    }
    for (comTObj* object : cObjects()) {
        if (!object->Visible || kfgIsObjShapeOrTitle(object->cObjOccType))
            continue;
        if (origin && (object == origin || object->cObjectID == origin->cObjectID))
            continue;
        if (excluded && object == excluded)
            continue;
        if (!pEndChange) {
            if (!comTDock1 || !comTDock1->cCanCreateDock(cMethodology(), object))
                continue;
        } else {
            if (!CurrentCxn || (CxnChangeEnd != eCxnOrigin && CxnChangeEnd != eCxnDestiny))
                continue;
            const bool allowed = CxnChangeEnd == eCxnOrigin ? FCxnOriginMoveCheck(CurrentCxn, object)
                                                            : FCxnDestinyMoveCheck(CurrentCxn, object);
            if (!allowed)
                continue;
        }
        const QPoint dock = object->cConnectorBoundaryPoint(object->cNearestConnectorDock(pPoint));
        const long long distance = std::llabs(pPoint.x() - dock.x()) + std::llabs(pPoint.y() - dock.y());
        if (!best || distance < bestDistance || (distance == bestDistance && cxnChecksBeats(object, best))) {
            best = object;
            bestDistance = distance;
            bestType = CxnChangeType;
            bestReverse = CxnChangeReverse;
        }
    }
    if (pEndChange) {
        CxnChangeType = bestType;
        CxnChangeReverse = bestReverse;
    }
    return best;
}

namespace {

// May the moved end (the origin with pOrigin, else the destination) of the relationship go onto
// the candidate: same occurrence type as it leaves, or a type the rules allow between the
// candidate and the fixed end, in this direction or reversed. A verdict that keeps the type also
// keeps the direction: a reversal left over from an earlier candidate would otherwise swap the
// ends of the relationship dropped here.
bool cxnEndMoveCheck(TfrmModel& pWindow, const comTCxn* pConnector, const comTObj* pCandidate, bool pOrigin)
{
    const comTObj* origin = pConnector ? pConnector->cOrigin() : nullptr;
    const comTObj* destiny = pConnector ? pConnector->cDestiny() : nullptr;
    const comTObj* moved = pOrigin ? origin : destiny;
    const comTObj* fixed = pOrigin ? destiny : origin;
    const auto keep = [&](bool pVerdict) {
        pWindow.CxnChangeType = 0;
        pWindow.CxnChangeReverse = false;
        return pVerdict;
    };
    if (pCandidate && pCandidate == moved)
        return keep(true);
    if (!origin || !pCandidate || !destiny)
        return keep(false);
    // The relationship as it would run with the candidate at the moved end.
    const comTObj* from = pOrigin ? pCandidate : fixed;
    const comTObj* to = pOrigin ? fixed : pCandidate;
    if (pWindow.FCxnExistsBetween(from, to) || pCandidate->cObjectID == fixed->cObjectID)
        return keep(false);
    if (pCandidate->cObjOccType == moved->cObjOccType)
        return keep(true);
    const kClassMethodology* methodology = pWindow.cMethodology();
    if (!methodology)
        return false;
    const qint32 fromType = from->cObjOccType;
    const qint32 toType = to->cObjOccType;
    if (methodology->cModCxnAllowed(pWindow.ModelType, qint32(pConnector->cConnectorType()), fromType, toType)) {
        pWindow.CxnChangeType = int(pConnector->cConnectorType());
        pWindow.CxnChangeReverse = false;
        return true;
    }
    pWindow.CxnChangeType = methodology->cModCxnDefaultType(pWindow.ModelType, fromType, toType);
    if (pWindow.CxnChangeType != 0) {
        pWindow.CxnChangeReverse = false;
        return true;
    }
    if (pWindow.FCxnExistsBetween(to, from))
        return false;
    pWindow.CxnChangeType = methodology->cModCxnDefaultType(pWindow.ModelType, toType, fromType);
    if (pWindow.CxnChangeType == 0)
        return false;
    pWindow.CxnChangeReverse = true;
    return true;
}

}  // namespace

bool TfrmModel::FCxnOriginMoveCheck(const comTCxn* pConnector, const comTObj* pCandidate)
{
    try {
        return cxnEndMoveCheck(*this, pConnector, pCandidate, true);
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnOriginMoveCheck"));
        return false;
    }
}

bool TfrmModel::FCxnDestinyMoveCheck(const comTCxn* pConnector, const comTObj* pCandidate)
{
    try {
        return cxnEndMoveCheck(*this, pConnector, pCandidate, false);
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnDestinyMoveCheck"));
        return false;
    }
}

TfrmInsertConnection* TfrmModel::FInsertConnectionDialog()
{
    // One dialog per main window, so its remembered choices outlive the model window.
    QWidget* owner = window();
    auto* dialog = owner->findChild<TfrmInsertConnection*>(QStringLiteral("frmInsertConnection"));
    if (!dialog)
        dialog = new TfrmInsertConnection(owner);
    return dialog;
}

int TfrmModel::FCxnTypeChoose(int pModelType, const comTObj* pOrigin, const comTObj* pDestiny)
{
    try {
        const kClassMethodology* methodology = cMethodology();
        if (!methodology || !pOrigin || !pDestiny)
            return 0;
        TfrmInsertConnection* dialog = FInsertConnectionDialog();
        if (const int remembered = dialog->cRepeatType(pOrigin, pDestiny); remembered != 0)
            return remembered;
        if (!methodology->cModCxnFind(pModelType, qint32(pOrigin->cObjectType()), qint32(pDestiny->cObjectType())))
            return 0;
        const int count = methodology->ModCxnQuant;
        if (count <= 0)
            return 0;
        if (count == 1) {
            dialog->RepeatActive = false;
            return methodology->cModCxnFirstType();
        }
        // Read the whole run before the dialog looks anything up in the methodology.
        std::vector<int> types{int(methodology->cModCxnFirstType())};
        for (int i = 1; i < count; ++i)
            types.push_back(int(methodology->cModCxnNextType()));
        if (!dialog->cPrepare(pOrigin, pDestiny))
            return 0;
        for (size_t i = 0; i < types.size(); ++i)
            dialog->cAddType(types[i], i == 0);
        if (OnInsertConnectionShow)
            OnInsertConnectionShow(*dialog);
        else
            dialog->exec();
        // A dialog that gave back nothing was not answered with a type.
        return dialog->ResultType == 0 ? 1 : dialog->ResultType;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnTypeChoose"));
        return 0;
    }
}
