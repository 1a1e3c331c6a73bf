#include "editor/TfrmModel.h"

#include "app/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgObjectTypes.h"
#include "editor/kModelLock.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Drawing area of a model at 100 %, in each direction.
constexpr int kLoadWorkArea = 32000;
// One above the highest z-order among the window's objects of the layer; 1 for an empty layer.
int loadLayerNextZOrder(TfrmModel* pWindow, eObjType pOccType)
{
    const int layer = kfgGetObjLayer(pOccType);
    int top = 0;
    for (const comTObj* object : pWindow->cObjects())
        if (kfgGetObjLayer(object->cObjOccType) == layer)
            top = std::max(top, object->cZOrder);
    return top + 1;
}

// A new control with the services every occurrence of the window uses.
std::unique_ptr<comTObj> loadNewObject(TfrmModel* pWindow)
{
    auto object = std::make_unique<comTObj>(pWindow);
    object->cSetMethodology(pWindow->cMethodology());
    object->SetParent(pWindow);
    object->cQuery = pWindow->cQuery();
    object->cGroupID = pWindow->GroupID;
    object->cModelID = pWindow->ModelID;
    return object;
}

}  // namespace

void TfrmModel::FApplyZOrder(TfrmModel* pWindow)
{
    if (!pWindow)
        return;
    std::vector<comTObj*> objects;
    for (comTObj* object : pWindow->cObjects())
        if (object->cZOrder > -99999 && object->cZOrder < 99999)
            objects.push_back(object);
    // Stable: equal z-orders keep their control order.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const comTObj* a, const comTObj* b) { return a->cZOrder < b->cZOrder; });
    bool moved = false;
    for (comTObj* object : objects) {
        pWindow->cBringToFront(object);
        object->cPositionChanged = true;
        moved = true;
    }
    // Connectors go above every object, as the exported picture draws them: under opaque pools and
    // lanes they would be hidden.
    for (comTCxn* connector : pWindow->cConnectors())
        pWindow->cBringToFront(connector);
    if (moved) {
        pWindow->Changed = true;
        pWindow->cInvalidate();
    }
}

void TfrmModel::FResizeWorkArea(TfrmModel* pWindow)
{
    if (!pWindow)
        return;
    const int area = int(std::lround(pWindow->Zoom * kLoadWorkArea / 100.0));
    pWindow->HorzScrollBar->setRange(0, std::max(0, area - pWindow->ClientWidth()));
    pWindow->VertScrollBar->setRange(0, std::max(0, area - pWindow->ClientHeight()));
    pWindow->HorzScrollBar->setPageStep(std::max(1, pWindow->ClientWidth()));
    pWindow->VertScrollBar->setPageStep(std::max(1, pWindow->ClientHeight()));
comTObj* TfrmModel::FHeaderControlAdd(TfrmModel* pWindow, const QString& pName, const QString& pDescription)
{
    if (!pWindow)
        return nullptr;
    auto object = loadNewObject(pWindow);
    object->cObjOccType = 81;
    object->SetcObjectType(81);
    const QString zero = QStringLiteral("0");
    object->cObjectID = zero;
    object->cObjectOccID = zero;
    object->cChildModelID = zero;
    object->cAllocModelID = zero;
    object->cLink1 = zero;
    object->cLink2 = zero;
    object->cLink3 = zero;
    object->cName = pName;
    object->cDescription = pDescription;
    object->ShowHint = false;
    object->cColor = 0xECEDEC;
    object->cZOrder = loadLayerNextZOrder(pWindow, 81);
    object->cResize(object->cMetaWidth, object->cMetaHeight, 0);
    object->Left = 0;
    object->Top = 0;
    object->Visible = true;
    return pWindow->cAddObject(std::move(object));
}

comTObj* TfrmModel::FObjectControlAdd(TfrmModel* pWindow, eObjType pObjectType, eObjType pOccType,
                                      const QImage* pPicture, bool pDisplayName, int pNamePosition, int pStatus,
                                      const QString& pLink3, const QString& pLink2, const QString& pLink1,
                                      const QString& pDescription, const QString& pIdentifier,
                                      const QString& pAllocModelID, const QString& pChildModelID,
                                      const QString& pObjectOccID, const QString& pObjectID, const QString& pName,
                                      TColor pColor, int pZOrder, int pLaneSize, int pWidth, int pHeight, int pX,
                                      int pY, int pSubtype)
{
    if (!pWindow)
        return nullptr;
    auto object = loadNewObject(pWindow);
    object->cObjOccType = pOccType;
    object->SetcObjectType(pObjectType);
    object->cSubtype = eObjSubtype(pSubtype);
    object->cName = pName;
    object->cObjectID = pObjectID;
    object->cObjectOccID = pObjectOccID;
    object->cChildModelID = pChildModelID;
    object->cAllocModelID = pAllocModelID;
    object->cIdentifier = pIdentifier;
    object->cDescription = pDescription;
    object->SetcHint(pDescription);
    object->cLink1 = pLink1;
    object->cLink2 = pLink2;
    object->cLink3 = pLink3;
    object->ShowHint = true;
    object->cColor = pColor;
    object->cMetaLane = pLaneSize;
    object->SetcNamePosition(pNamePosition);
    object->cDisplayName = pDisplayName;
    object->cZOrder = pZOrder != 0 ? pZOrder : loadLayerNextZOrder(pWindow, pOccType);
    object->SetcImageBack(pPicture);
    // The status icon needs the main window's image list; without one the value is kept.
    object->cIndexIconStatus = pStatus > 0 ? pStatus : -1;
    object->cResize(pWidth, pHeight, pLaneSize);
    object->Left = pX;
    object->Top = pY;
    object->Visible = true;
    return pWindow->cAddObject(std::move(object));
}

comTCxn* TfrmModel::FConnectorControlAdd(TfrmModel* pWindow, const QString& pOriginOccID,
                                         const QString& pDestinyOccID, int pNamePosition, int pHotSpotPercent,
                                         int pDestinyDock, int pOriginDock, const QString& pName,
                                         const QString& pConnectorOccID, const QString& pConnectorID,
                                         eCxnType pConnectorType)
{
    if (!pWindow)
        return nullptr;
    auto connector = std::make_unique<comTCxn>(pWindow);
    const kClassMethodology* methodology = pWindow->cMethodology();
    connector->cSetMethodology(methodology);
    connector->SetParent(pWindow);
    connector->cQuery = pWindow->cQuery();
    connector->cGroupID = pWindow->GroupID;
    connector->cModelID = pWindow->ModelID;
    connector->SetcConnectorType(pConnectorType);
    const auto find = [&](const QString& pOccID) {
        comTObj* object = FFindOccurrence(pWindow, pOccID);
        if (!object) {
            pWindow->StatusText = QStringLiteral(" Ocurrencia de objeto no encontrada ") + pOccID;
            if (pWindow->OnStatusText)
                pWindow->OnStatusText(pWindow->StatusText);
        }
        return object;
    };
    comTObj* origin = find(pOriginOccID);
    comTObj* destiny = find(pDestinyOccID);
    if (origin && destiny) {
        connector->cSetConnector(origin, pOriginDock, destiny, pDestinyDock);
    } else {
        // An end is missing: the connector is kept, without a route, and not drawn.
        connector->cOriginDock = pOriginDock;
        connector->cDestinyDock = pDestinyDock;
    }
    connector->cConnectorID = pConnectorID;
    connector->cConnectorOccID = pConnectorOccID;
    connector->cName = pName;
    connector->SetcHotSpotPercent(pHotSpotPercent);
    connector->SetcNamePosition(pNamePosition);
    if (methodology)
        connector->cLineStyle = methodology->cCxnDataPenStyle(qint32(pConnectorType));
    return pWindow->cAddConnector(std::move(connector));
}

bool TfrmModel::cDBModelPing()
{
    if (!LockHeld)
        return false;
    if (kfgModelLockRefresh(cQuery(), ModelID, LockUser, LockMachine))
        return true;
    // Someone took the model over (or the row is gone): editing on would lose his work or ours.
    LockHeld = false;
    StatusText = QStringLiteral(" Bloqueo del modelo perdido: sólo lectura");
    if (OnStatusText)
        OnStatusText(StatusText);
    kfgMessageWarning(QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n El bloqueo de edición \r\n \r\n del modelo se ha "
                                     "perdido \r\n \r\n Los cambios ya no se guardan "));
    if (OnUpdateActions)
        OnUpdateActions();
    return false;
}
