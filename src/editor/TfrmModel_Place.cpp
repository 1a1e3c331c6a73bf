// Placing the object the sidebar prepared, at a press on the drawing area in placing mode, and
// joining it to a partner.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassPlaceIndex.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QCursor>

#include <cmath>

// Turns a press in placing mode into a new object, or into another occurrence of an existing one,
// then selects it and may join it to a neighbour. A blank pending ID chooses the new object. The
// join goes to the floating palette's anchor, or to the nearest object found by a search around
// the placed one; both paths take the connector type from the methodology and swap the ends when
// it is defined the other way round. The undo step is opened before creation, withdrawn if nothing
// was made, and closed after joining and stacking.
comTObj* TfrmModel::FPlaceAtPoint(const QPoint& pPoint, bool pControlHeld)
{
    return kfgGuarded("TfrmModel::FPlaceAtPoint", static_cast<comTObj*>(nullptr), [&]() -> comTObj* {
        kClassMainServices* services = kfgMainServices();
        kClassEditorServices* editor = kfgEditorServices();
        if (!services || !editor)
            return nullptr;
        comTObj* placed = nullptr;
        FBusyRefusalForget();
        const QString picked = services->PendingObjectText;
        if (kfgIsBlankID(picked)) {
            editor->UndoStack.cPush(this, QStringLiteral("Create a new object"));
            placed = FNewObjectCreate(pPoint, false);
        } else {
            editor->UndoStack.cPush(this, QStringLiteral("Create a new occurrence"));
            placed = FOccurrenceCreate(picked, eObjType(services->NewObjectOccType), pPoint, 0, 0, 0,
                                       kFactoryTypeColour, 0);
            // An occurrence with a back image takes over the display-name setting of the object's
            // other occurrences. Its own ID is passed as the exception, because its row would
            // otherwise answer for itself.
            if (placed && placed->cHasImageBack())
                placed->cDisplayName = FOccDisplayNameDefault(cQuery(), picked, placed->cObjectOccID);
        }
        if (!placed) {
            // Nothing was made (the repository refused the rows): no step to undo.
            editor->UndoStack.cPushWithdraw();
            FBusyRefusalTell();
            return nullptr;
        }
        editor->SmartModel.cBringToFrontInLayer(this, placed, false);

        // The anchor pointer is kept outside this window, so cIndexOf must find it among this
        // window's controls before it is used as a partner.
        comTObj* anchor = editor->ObjFloating.Anchor;
        if (services->PaletteInsert && anchor && cIndexOf(anchor) >= 0) {
            FCxnCreateToAnchor(anchor, placed);
            // Cleared whether or not the join succeeded, so one palette choice joins at most one
            // placement.
            services->PaletteInsert = false;
        } else if (services->OnSuggestCxn && services->OnSuggestCxn()) {
            FCxnSuggest(placed);
        }

        QCursor::setPos(cClientOrigin() + QPoint(placed->Left + placed->Width / 2, placed->Top + placed->Height / 2));
        // The lane arrangement takes the closing snapshot itself when it runs.
        bool closingDue = true;
        // True from OnLanesArrange means the arrangement ran, so closingDue becomes false. A pool
        // or lane that was itself just placed does not trigger it.
        if (!kClassMethodology::cIsPoolOrLane(qint32(placed->cObjOccType)) && services->OnLanesArrange)
            closingDue = !services->OnLanesArrange();
        // An arrangement of lanes moved and renumbered the lanes: every control is stacked anew.
        if (closingDue)
            cStackPlaced();
        else
            FApplyZOrder(this);
        // Comes after the stacking so that the closing snapshot holds the final order.
        if (closingDue)
            editor->UndoStack.cPushLast(this);
        FSelectObject(placed, false);

        if (pControlHeld) {
            // Ctrl keeps the request: the next press places another one of the same kind.
            FNewObjectPrepare(int(placed->cObjOccType), -9000, -9000);
        } else {
            EditMode = 4;
            FShowFloatingPalette(this, placed);
            setCursor(Qt::ArrowCursor);
        }
        cInvalidate();
        return placed;
    });
}

// Makes the object the sidebar request describes and turns it into CurrentObject. A NewObjectType
// of 0 means there is no request; then, as when creation fails, nullptr comes back and
// CurrentObject and the status text are not set here.
comTObj* TfrmModel::FNewObjectCreate(const QPoint& pCentre, bool pDraw)
{
    kClassMainServices* services = kfgMainServices();
    if (!services || services->NewObjectType == 0)
        return nullptr;
    comTObj* created = FObjCreateNew(eObjType(services->NewObjectType), eObjType(services->NewObjectOccType), pCentre,
                                     QString(), QString(), QString(), 0, 0, 0, kFactoryTypeColour, 0);
    if (!created)
        return nullptr;
    CurrentObject = created;
    created->cPositionChanged = true;
    StatusText = QStringLiteral(" Nuevo objeto creado: ") + kfgTextOneLine(created->cName);
    if (OnStatusText)
        OnStatusText(StatusText);
    // FPlaceAtPoint passes false and repaints itself at the end, after the join and the stacking.
    if (pDraw) {
        cInvalidate();
        if (OnUpdateActions)
            OnUpdateActions();
    }
    return created;
}

// True means the name is shown. The answer comes from the most recently changed other occurrence:
// FlagHideName 1 there gives false, 0 gives true. With no other occurrence, or when the query
// cannot be opened, the name is shown. pQuery is reopened here, so the caller must not still need
// a result set in it.
bool TfrmModel::FOccDisplayNameDefault(AdoQuery* pQuery, const QString& pObjectID, const QString& pExceptOccID)
{
    return kfgGuarded("TfrmModel::FOccDisplayNameDefault", true, [&] {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT FlagHideName FROM dbObjectOcc WHERE ObjectID=:ObjectID"
                                         " AND ObjectOccID<>:ObjectOccIDExcept ORDER BY LastChangeDate DESC"),
                          {{QStringLiteral("ObjectID"), pObjectID}, {QStringLiteral("ObjectOccIDExcept"), pExceptOccID}}))
            return true;
        if (pQuery->RecordCount() < 1)
            return true;
        pQuery->First();
        return pQuery->Fields(0)->AsInteger() == 0;
    });
}

// ---- joining a newly placed object -----------------------------------------------------------

namespace {

// Pools, lanes and the name-and-description title are never joined automatically.
bool placeNeverJoined(const comTObj* pObject)
{
    const int type = int(pObject->cObjOccType);
    return type == 81 || kClassMethodology::cIsPoolOrLane(type);
}

// FObjectsNear drops the horizontal tolerance to 0 when both objects pass this test.
bool placeIsProcess(const comTObj* pObject)
{
    const int type = int(pObject->cObjOccType);
    return type == 5 || type == 7 || type == 10 || (type >= 231 && type <= 233);
}

}  // namespace

// Tells the caller which connector type fits and, through pReversed, whether to swap the two ends.
// On false pType is 0 but pReversed is not written, so callers start it at false.
bool TfrmModel::FCxnTypeDefault(const comTObj* pOrigin, const comTObj* pDestiny, bool& pReversed, int& pType) const
{
    const kClassMethodology* methodology = cMethodology();
    pType = 0;
    if (!methodology || !pOrigin || !pDestiny)
        return false;
    // The forward direction wins when both exist; with none the direction is left as it was.
    const int forward = methodology->cModCxnDefaultType(ModelType, pOrigin->cObjectType(), pDestiny->cObjectType());
    if (forward != 0) {
        pType = forward;
        pReversed = false;
        return true;
    }
    pType = methodology->cModCxnDefaultType(ModelType, pDestiny->cObjectType(), pOrigin->cObjectType());
    if (pType != 0)
        pReversed = true;
    return pType != 0;
}

// Measures the empty strip between the two rectangles on each axis. A new object at Left 300
// beside a candidate with Left 100 and Width 150 has a horizontal gap of 300 - 250 = 50. Both gaps
// are written even when the answer is false; FCxnSuggest ranks by their sum.
bool TfrmModel::FObjectsNear(const comTObj* pNewObject, const comTObj* pCandidate, int& pVerticalGap,
                             int& pHorizontalGap) const
{
    const int newRight = pNewObject->Left + pNewObject->Width, newBottom = pNewObject->Top + pNewObject->Height;
    const int right = pCandidate->Left + pCandidate->Width, bottom = pCandidate->Top + pCandidate->Height;
    pHorizontalGap = pNewObject->Left > right ? pNewObject->Left - right
                     : pCandidate->Left > newRight ? pCandidate->Left - newRight
                                                   : 0;
    pVerticalGap = pNewObject->Top > bottom ? pNewObject->Top - bottom
                   : pCandidate->Top > newBottom ? pCandidate->Top - newBottom
                                                 : 0;
    // The limit grows with the zoom: 48 at 100, 24 at 50, 60 at 125.
    const int near = int(std::lround(Zoom * 48.0 / 100.0));
    // Two processes must touch or overlap in their horizontal extent, so a pair standing side by
    // side with a gap between them is not joined.
    const int limitX = placeIsProcess(pNewObject) && placeIsProcess(pCandidate) ? 0 : near;
    // Overlapping on an axis gives a gap of 0 there, which is always near enough.
    return pHorizontalGap <= limitX && pVerticalGap <= near;
}

bool TfrmModel::FCxnCreateToAnchor(comTObj* pAnchor, comTObj* pNewObject)
{
    return kfgGuarded("TfrmModel::FCxnCreateToAnchor", false, [&] {
        FlowCacheClear();
        if (!pAnchor || !pNewObject || pAnchor == pNewObject || placeNeverJoined(pNewObject)
            || placeNeverJoined(pAnchor))
            return false;
        bool reversed = false;
        int type = 0;
        if (!FCxnTypeDefault(pAnchor, pNewObject, reversed, type))
            return false;
        comTObj* origin = reversed ? pNewObject : pAnchor;
        comTObj* destiny = reversed ? pAnchor : pNewObject;
        if (origin->cObjectID == destiny->cObjectID)
            return false;
        // The gateway test below looks at the origin after the swap, so a gateway that ends up as
        // the destiny gets no second try by position.
        int originDock = 0, destinyDock = 0;
        // The palette offered the type to be joined: a gateway whose flow has no direction yet
        // (no relationship, or one in and one out) is joined by its place, as a task is, where
        // its own rule finds no docks and the new object was left unjoined.
        if (!FCxnDocksDefault(origin, destiny, originDock, destinyDock)
            && !(kfgIsObjGateway(origin->cObjOccType) && FCxnDocksByPosition(origin, destiny, originDock, destinyDock))) {
            kfgLogWarning(QStringLiteral("System could not create a connection - No dockpoints suggested"));
            return false;
        }
        AutoConnectObject = pNewObject;
        FCxnCreateNew(origin, originDock, destiny, destinyDock, eCxnType(type), QString(), -10, 1, true, true);
        AutoConnectObject = nullptr;
        return true;
    });
}

// Picks one partner by distance and tries that one alone: if the nearest has no docks to offer, or
// is another occurrence of the same object, nothing is joined and the next nearest is not tried.
bool TfrmModel::FCxnSuggest(comTObj* pNewObject)
{
    return kfgGuarded("TfrmModel::FCxnSuggest", false, [&] {
        FlowCacheClear();
        if (!pNewObject || placeNeverJoined(pNewObject))
            return false;
        comTObj* best = nullptr;
        bool bestReversed = false;
        int bestType = 0;
        int bestGap = 0;
        // Only an object within the near distance of the new one can be near it.
        const int near = int(std::lround(Zoom * 48.0 / 100.0));
        const QRect area(pNewObject->Left, pNewObject->Top, pNewObject->Width, pNewObject->Height);
        // A coarse search one unit wider than the limit, 49 at zoom 100, so that objects lying
        // exactly on it are still offered; FObjectsNear then decides.
        for (comTObj* candidate : kfgObjectsNearArea(*this, area, std::max(near, 0) + 1)) {
            if (candidate == pNewObject || placeNeverJoined(candidate))
                continue;
            bool reversed = false;
            int type = 0;
            // Candidates without a fitting connector type are dropped before the ranking, so a
            // close one does not shut out a farther one that can be joined.
            if (!FCxnTypeDefault(candidate, pNewObject, reversed, type))
                continue;
            int verticalGap = 0, horizontalGap = 0;
            if (!FObjectsNear(pNewObject, candidate, verticalGap, horizontalGap))
                continue;
            // The first candidate in control order wins a tie.
            if (!best || horizontalGap + verticalGap < bestGap) {
                // Gaps of 10 and 5 rank as 15 and beat 0 and 20.
                best = candidate;
                bestReversed = reversed;
                bestType = type;
                bestGap = horizontalGap + verticalGap;
            }
        }
        if (!best)
            return false;
        comTObj* origin = bestReversed ? pNewObject : best;
        comTObj* destiny = bestReversed ? best : pNewObject;
        int originDock = 0, destinyDock = 0;
        if (origin->cObjectID == destiny->cObjectID || !FCxnDocksDefault(origin, destiny, originDock, destinyDock))
            return false;
        AutoConnectObject = pNewObject;
        FCxnCreateNew(origin, originDock, destiny, destinyDock, eCxnType(bestType), QString(), -10, 1, true, true);
        AutoConnectObject = nullptr;
        return true;
    });
}
