// The searches and checks behind drawing a relationship by mouse: which object takes the loose
// end, which object an end may move to and with which type, and the type of a new relationship.
#include "editor/TfrmModel.h"

#include "app/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgObjectTypes.h"
#include "editor/FormInsertConnection.h"
#include "methodology/kClassMethodology.h"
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
    const comTObj* origin = comTDock1 ? comTDock1->cOriginObj : nullptr;
    const comTObj* excluded = (ShapeOverCxn || GroupUnderPress) ? PressGroupObject : nullptr;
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
        }
    }
    return best;
}

// A verdict that keeps the type also keeps the direction: a reversal left over from an earlier
// candidate would otherwise swap the ends of the relationship dropped here.
bool TfrmModel::FCxnOriginMoveCheck(const comTCxn* pConnector, const comTObj* pCandidate)
{
    try {
        const comTObj* origin = pConnector ? pConnector->cOrigin() : nullptr;
        const comTObj* destiny = pConnector ? pConnector->cDestiny() : nullptr;
        if (pCandidate && pCandidate == origin) {
            CxnChangeType = 0;
            CxnChangeReverse = false;
            return true;
        }
        if (!origin || !pCandidate || !destiny || FCxnExistsBetween(pCandidate, destiny)
            || pCandidate->cObjectID == destiny->cObjectID) {
            CxnChangeType = 0;
            CxnChangeReverse = false;
            return false;
        }
        if (pCandidate->cObjOccType == origin->cObjOccType) {
            CxnChangeType = 0;
            CxnChangeReverse = false;
            return true;
        }
        const kClassMethodology* methodology = cMethodology();
        if (!methodology)
            return false;
        const qint32 candidateType = pCandidate->cObjOccType;
        const qint32 destinyType = destiny->cObjOccType;
        if (methodology->cModCxnAllowed(ModelType, qint32(pConnector->cConnectorType()), candidateType, destinyType)) {
            CxnChangeType = int(pConnector->cConnectorType());
            CxnChangeReverse = false;
            return true;
        }
        CxnChangeType = methodology->cModCxnDefaultType(ModelType, candidateType, destinyType);
        if (CxnChangeType != 0) {
            CxnChangeReverse = false;
            return true;
        }
        if (FCxnExistsBetween(destiny, pCandidate))
            return false;
        CxnChangeType = methodology->cModCxnDefaultType(ModelType, destinyType, candidateType);
        if (CxnChangeType == 0)
            return false;
        CxnChangeReverse = true;
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnOriginMoveCheck"));
        return false;
    }
}

bool TfrmModel::FCxnDestinyMoveCheck(const comTCxn* pConnector, const comTObj* pCandidate)
{
    try {
        const comTObj* origin = pConnector ? pConnector->cOrigin() : nullptr;
        const comTObj* destiny = pConnector ? pConnector->cDestiny() : nullptr;
        if (pCandidate && pCandidate == destiny) {
            CxnChangeType = 0;
            CxnChangeReverse = false;
            return true;
        }
        if (!origin || !pCandidate || !destiny || FCxnExistsBetween(origin, pCandidate)
            || pCandidate->cObjectID == origin->cObjectID) {
            CxnChangeType = 0;
            CxnChangeReverse = false;
            return false;
        }
        if (pCandidate->cObjOccType == destiny->cObjOccType) {
            CxnChangeType = 0;
            CxnChangeReverse = false;
            return true;
        }
        const kClassMethodology* methodology = cMethodology();
        if (!methodology)
            return false;
        const qint32 originType = origin->cObjOccType;
        const qint32 candidateType = pCandidate->cObjOccType;
        if (methodology->cModCxnAllowed(ModelType, qint32(pConnector->cConnectorType()), originType, candidateType)) {
            CxnChangeType = int(pConnector->cConnectorType());
            CxnChangeReverse = false;
            return true;
        }
        CxnChangeType = methodology->cModCxnDefaultType(ModelType, originType, candidateType);
        if (CxnChangeType != 0) {
            CxnChangeReverse = false;
            return true;
        }
        if (FCxnExistsBetween(pCandidate, origin))
            return false;
        CxnChangeType = methodology->cModCxnDefaultType(ModelType, candidateType, originType);
        if (CxnChangeType == 0)
            return false;
        CxnChangeReverse = true;
        return true;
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
