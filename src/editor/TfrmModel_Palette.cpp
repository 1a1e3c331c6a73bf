#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/kClassEditorServices.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <memory>
#include <utility>

void TfrmModel::FSetEditMode(int pMode)
{
    // A relationship being drawn or re-attached is let go first, as leaving its mode by the keys
    // does: the tool would otherwise keep drawing, and its objects their dock marks, in another mode.
    if ((EditMode == 8 || EditMode == 9) && pMode != EditMode)
        FCxnPendingLeave();
    EditMode = pMode;
}

void TfrmModel::FNewObjectPrepare(int pOccType, int pX, int pY)
{
    EditMode = 3;
    NewObjectOccType = pOccType;
    // The ghost is drawn, and scrolls the window near its edges, at the type's default size.
    NewObjectSize[0] = NewObjectSize[1] = 0;
    NewObjectHeader[0] = NewObjectHeader[1] = 0;
    if (const kClassMethodology* methodology = cMethodology()) {
        const QPoint size = methodology->cObjDataDefaultSize(pOccType);
        NewObjectSize[0] = size.x();
        NewObjectSize[1] = size.y();
        NewObjectColor = methodology->cObjDataDefaultColor(pOccType);
    }
    if (kClassMethodology::cIsHorzPoolLane(pOccType))
        NewObjectHeader[0] = 112;
    else if (kClassMethodology::cIsVertPoolLane(pOccType))
        NewObjectHeader[1] = pOccType == 201 ? 56 : 112;
    GhostPoint = QPoint(pX, pY);
    GhostPointValid = pX > -1000 && pY > -1000;
    cInvalidate();
}

QPoint TfrmModel::cClientOrigin() const
{
    const auto* canvas = findChild<const QWidget*>(QStringLiteral("pnlCanvas"), Qt::FindDirectChildrenOnly);
    return canvas ? canvas->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(0, 0));
}

bool TfrmModel::FShowFloatingPalette(TfrmModel* pWindow, comTObj* pObject)
{
    if (!pWindow || !pObject || !pWindow->LockHeld)
        return false;
    // Next to an object at the window's edge the palette would leave the drawing area.
    if (pObject->Left <= 9 || pObject->Top <= 9 || pObject->Left + pObject->Width > pWindow->ClientWidth() - 10
        || pObject->Top + pObject->Height > pWindow->ClientHeight() - 10)
        return false;
    kClassMainServices* services = kfgMainServices();
    kClassEditorServices* editor = kfgEditorServices();
    if (!services || !editor)
        return false;
    if (!editor->ObjFloating.cPrepare(pObject, pWindow->ModelType))
        return false;
    return editor->ObjFloating.cShow();
}

void TfrmModel::FHideFloatingPalette(TfrmModel*)
{
    if (kClassEditorServices* editor = kfgEditorServices())
        editor->ObjFloating.cHide();
}

comTCxn* TfrmModel::FPaletteConnect(TfrmModel* pWindow, comTObj* pNewObject, comTObj* pAnchor)
{
    return kfgGuarded("TfrmModel::FPaletteConnect", static_cast<comTCxn*>(nullptr), [&]() -> comTCxn* {
        kClassMainServices* services = kfgMainServices();
        if (!services || !pWindow || !pNewObject || !pAnchor || pWindow->cIndexOf(pAnchor) < 0
            || pWindow->cIndexOf(pNewObject) < 0)
            return nullptr;
        const kClassMethodology& methodology = services->Methodology;
        // The anchor leads where the methodology lets it; otherwise the new object leads to it.
        comTObj* origin = pAnchor;
        comTObj* destiny = pNewObject;
        int type = methodology.cModCxnDefaultType(pWindow->ModelType, origin->cObjectType(), destiny->cObjectType());
        if (type == 0) {
            std::swap(origin, destiny);
            type = methodology.cModCxnDefaultType(pWindow->ModelType, origin->cObjectType(), destiny->cObjectType());
        }
        if (type == 0)
            return nullptr;
        // The facing sides of the two objects; overlapping objects have none.
        int originDock = 0;
        int destinyDock = 0;
        pWindow->FlowCacheClear();
        FCxnDocksDefault(origin, destiny, originDock, destinyDock);
        if (originDock == 0) {
            kfgLogWarning(QStringLiteral("System could not create a connection - No dockpoints suggested"));
            return nullptr;
        }
        auto connector = std::make_unique<comTCxn>(pWindow);
        connector->cSetMethodology(&methodology);
        connector->SetParent(pWindow);
        connector->SetcConnectorType(type);
        connector->cConnectorID = kfgNewGUID();
        connector->cConnectorOccID = kfgNewGUID();
        connector->cGroupID = pWindow->GroupID;
        connector->cModelID = pWindow->ModelID;
        if (!connector->cSetConnector(origin, originDock, destiny, destinyDock))
            return nullptr;
        connector->cPositionChanged = true;
        comTCxn* added = pWindow->cAddConnector(std::move(connector));
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return added;
    });
}
