// The small questions the mouse and keyboard handlers of the model window keep asking: where the
// pointer is, what lies under a point, what is selected and how far the selection may move.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgGeometry.h"
#include "util/kfgLocale.h"
#include "util/kfgMessages.h"

#include <QCursor>
#include <QScrollBar>

#include <cmath>

#include <unordered_set>

namespace {

// Halves away from zero, as every scaled coordinate of the window.
int hitTestRound(double pValue)
{
    return int(std::lround(pValue));
}

bool hitTestContains(const comTObj* pObject, const QPoint& pPoint)
{
    return pObject->Left <= pPoint.x() && pPoint.x() <= pObject->Left + pObject->Width && pObject->Top <= pPoint.y()
           && pPoint.y() <= pObject->Top + pObject->Height;
}

// A later candidate wins over a selected one only by a higher z-order; over an unselected one
// also by being selected.
bool hitTestPrefer(const comTObj* pCandidate, const comTObj* pFound)
{
    return !pFound || (pCandidate->cSelected() && !pFound->cSelected()) || pCandidate->cZOrder > pFound->cZOrder;
}

enum class HitTestKind { Flow, FlowOrContainer, AnyButHeader };

// The bounds (model units) moved by pWay stay 35 units inside the work area on each side the
// step goes toward; a step away from an edge is always allowed.
bool hitTestKeepsWorkArea(const int* pBounds, const QPoint& pStep, const QPoint& pWay)
{
    return !((pStep.x() < 0 && pBounds[0] + pWay.x() <= 34) || (pStep.x() > 0 && pBounds[2] + pWay.x() >= 31966)
             || (pStep.y() < 0 && pBounds[1] + pWay.y() <= 34) || (pStep.y() > 0 && pBounds[3] + pWay.y() >= 31966));
}

comTObj* hitTestObject(const TfrmModel* pWindow, const QPoint& pPoint, const comTObj* pExcluded, HitTestKind pKind)
{
    comTObj* found = nullptr;
    try {
        for (comTObj* object : pWindow->cObjects()) {
            if (!object->Visible || !hitTestContains(object, pPoint))
                continue;
            const eObjType type = object->cObjOccType;
            if (pKind == HitTestKind::AnyButHeader ? type == 81
                                                   : kfgIsObjShapeOrTitle(type)
                                                         || (pKind == HitTestKind::Flow && kfgIsObjPoolOrLane(type)))
                continue;
            if (pExcluded && object->cObjectOccID == pExcluded->cObjectOccID)
                continue;
            if (hitTestPrefer(object, found))
                found = object;
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    return found;
}

}  // namespace

void TfrmModel::FMouseRefresh()
{
    try {
        const QPoint screen = CursorScreenPos ? CursorScreenPos() : QCursor::pos();
        // A scroll or zoom under a resting pointer (the keys' own scroll, the wheel) moves it in
        // the model too: a press there starts a drag from where it now is, not from where it
        // stood before the view moved, which would carry the selection by the scroll.
        const QPoint scroll(HorzScrollBar->value(), VertScrollBar->value());
        if (screen == MouseScreenPos && scroll == MouseViewScroll && Zoom == MouseViewZoom)
            return;
        MouseScreenPos = screen;
        MouseViewScroll = scroll;
        MouseViewZoom = Zoom;
        MouseClientPos = screen - cClientOrigin();
        MouseLogicalPrevPos = MouseLogicalPos;
        double x = MouseClientPos.x() + HorzScrollBar->value();
        double y = MouseClientPos.y() + VertScrollBar->value();
        if (Zoom > 0) {
            x = 100.0 * x / Zoom;
            y = 100.0 * y / Zoom;
        }
        MouseLogicalPos = QPoint(hitTestRound(x), hitTestRound(y));
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

int TfrmModel::FSelectedObjectCount() const
{
    int count = 0;
    for (const comTObj* object : cObjects())
        if (object->cSelected() && ++count == 2)
            return 2;
    return count;
}

bool TfrmModel::FSelectionBounds()
{
    if (cControlCount() == 0)
        return false;
    int bounds[4] = {50000, 50000, 0, 0};
    try {
        const double scale = Zoom > 0 ? 100.0 / Zoom : 1.0;
        const int sx = HorzScrollBar->value();
        const int sy = VertScrollBar->value();
        const auto merge = [&](int pLeft, int pTop, int pRight, int pBottom) {
            bounds[0] = std::min(bounds[0], hitTestRound((pLeft + sx) * scale));
            bounds[1] = std::min(bounds[1], hitTestRound((pTop + sy) * scale));
            bounds[2] = std::max(bounds[2], hitTestRound((pRight + sx) * scale));
            bounds[3] = std::max(bounds[3], hitTestRound((pBottom + sy) * scale));
        };
        // The selected objects first: a connector is then judged by its ends' addresses, without
        // a look into the objects at its ends. The bounds are the same in any order.
        std::unordered_set<const comTObj*> selected;
        for (int i = 0; i < cControlCount(); ++i)
            if (const comTObj* object = cObjectAt(i))
                if (object->cSelected()) {
                    selected.insert(object);
                    // An object's start is the place a save writes: its pixels turned back may
                    // lie a unit beside it, and let a move carry it past the margin.
                    const QPoint place = object->cLogicalPositionAt(sx, sy, Zoom);
                    bounds[0] = std::min(bounds[0], place.x());
                    bounds[1] = std::min(bounds[1], place.y());
                    bounds[2] = std::max(bounds[2], hitTestRound((object->Left + object->Width + sx) * scale));
                    bounds[3] = std::max(bounds[3], hitTestRound((object->Top + object->Height + sy) * scale));
                }
        for (int i = 0; !selected.empty() && i < cControlCount(); ++i) {
            if (comTCxn* connector = cConnector(i)) {
                if (selected.count(connector->cOrigin()) || selected.count(connector->cDestiny())) {
                    // Its route as the window shows it: one made before a scroll or a move of both
                    // ends lies shifted with them (a pixel aside where routing again would round
                    // otherwise), one whose ends moved to each other is routed again.
                    bool shapeChanged = false, stale = false;
                    QPoint shift = connector->cRouteShift(shapeChanged, stale);
                    if (shapeChanged) {
                        connector->cRouteSettle();
                        shift = QPoint();
                    }
                    TRect route = connector->cGetCxnRect();
                    kfgOffsetRect(route, shift);
                    merge(route.Left, route.Top, route.Right, route.Bottom);
                }
            }
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    std::copy(std::begin(bounds), std::end(bounds), std::begin(SelectionBounds));
    return true;
}

bool TfrmModel::FCanMoveSelection(const QPoint& pDelta) const
{
    return hitTestKeepsWorkArea(SelectionBounds, pDelta, pDelta);
}

bool TfrmModel::FCanDropSelection(const QPoint& pStep) const
{
    return hitTestKeepsWorkArea(DragPressBounds, pStep, MouseLogicalPos - DragBoundsStart);
}

int TfrmModel::FWorkAreaStart(bool pVertical) const
{
    const int scroll = pVertical ? (VertScrollBar ? VertScrollBar->value() : 0) : (HorzScrollBar ? HorzScrollBar->value() : 0);
    if (!(Zoom > 0))
        return 35 - scroll;
    // Places are taken to model units halves away from zero, as a save writes them.
    const auto units = [this](int pWork) { return std::lround(pWork * 100.0 / Zoom); };
    int work = int(std::floor(34.5 * Zoom / 100.0));
    while (units(work) < 35)
        ++work;
    while (units(work - 1) >= 35)
        --work;
    return work - scroll;
}

void TfrmModel::FKeepMadeInsideStart(const std::unordered_set<const void*>& pMade)
{
    const int left = FWorkAreaStart(false), top = FWorkAreaStart(true);
    for (const Control& control : FControls) {
        comTObj* object = control.object.get();
        if (!object || !pMade.count(object) || (object->Left >= left && object->Top >= top))
            continue;
        if (object->Left < left)
            object->Left = left;
        if (object->Top < top)
            object->Top = top;
        FMarkObjectMoved(object);
    }
}

comTCxn* TfrmModel::FCxnAtPoint(const QPoint& pPoint) const
{
    comTCxn* first = nullptr;
    try {
        for (comTCxn* connector : cConnectors()) {
            // A relationship is hit where the window shows it. One whose route was made before a
            // scroll, or before both its ends moved, is looked at where the route moved with them
            // and, near enough, routed again; one whose ends moved to each other is routed again.
            bool shapeChanged = false, stale = false;
            const QPoint shift = connector->cRouteShift(shapeChanged, stale);
            if (!shapeChanged && !connector->cIsOver(pPoint - shift, Zoom, stale ? 2 : 0))
                continue;
            if (stale) {
                connector->cRouteSettle();
                if (!connector->cIsOver(pPoint, Zoom))
                    continue;
            }
            if (connector->cSelected())
                return connector;
            if (!first)
                first = connector;
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    return first;
}

comTObj* TfrmModel::FObjectAtPoint(const QPoint& pPoint, const comTObj* pExcluded) const
{
    return hitTestObject(this, pPoint, pExcluded, HitTestKind::Flow);
}

comTObj* TfrmModel::FObjectAtPointOrContainer(const QPoint& pPoint, const comTObj* pExcluded) const
{
    return hitTestObject(this, pPoint, pExcluded, HitTestKind::FlowOrContainer);
}

comTObj* TfrmModel::FObjectAtPointAny(const QPoint& pPoint, const comTObj* pExcluded) const
{
    return hitTestObject(this, pPoint, pExcluded, HitTestKind::AnyButHeader);
}

comTObj* TfrmModel::FSelectedObjectAtPoint(const QPoint& pPoint, comTObj* pPreferred) const
{
    comTObj* found = nullptr;
    try {
        for (comTObj* object : cObjects()) {
            if (!object->Visible || !object->cSelected() || !hitTestContains(object, pPoint))
                continue;
            if (object == pPreferred)
                return object;
            if (hitTestPrefer(object, found))
                found = object;
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    return found ? found : pPreferred;
}

comTObj* TfrmModel::FGroupOverlapping(const comTObj* pObject) const
{
    if (!pObject)
        return nullptr;
    for (comTObj* object : cObjects()) {
        if (object->cObjectType() != 142)
            continue;
        // Touching edges count.
        if (object->Left <= pObject->Left + pObject->Width && pObject->Left <= object->Left + object->Width
            && object->Top <= pObject->Top + pObject->Height && pObject->Top <= object->Top + object->Height)
            return object;
    }
    return nullptr;
}

bool TfrmModel::FIsShapeInterior(const comTObj* pObject, int pX, int pY) const
{
    if (!pObject || !kfgIsObjShape(pObject->cObjectType()))
        return false;
    const int least = hitTestRound(Zoom * 360.0 / 100.0);
    if (pObject->Width < least || pObject->Height < least)
        return false;
    const int band = hitTestRound(Zoom * 28.0 / 100.0);
    return band < pX && pX < pObject->Width - band && band < pY && pY < pObject->Height - band;
}

comTObj* TfrmModel::FGetSingleSelected() const
{
    comTObj* single = nullptr;
    for (comTObj* object : cObjects()) {
        if (!object->cSelected())
            continue;
        if (single)
            return nullptr;
        single = object;
    }
    return single;
}

bool TfrmModel::FObjectIsStored(const comTObj* pObject)
{
    if (!pObject)
        return false;
    return kfgGuarded("TfrmModel::FObjectIsStored", false, [&] {
        kClassMainServices* services = kfgMainServices();
        AdoQuery* query = services ? &services->qryAux1 : cQuery();
        // A failing count (-1) is no proof of a stored occurrence.
        return kfgCountObjOcc(query, pObject->cObjectID) > 0;
    });
}

int TfrmModel::FSelectInRect(const QRect& pRect, bool pSelectObjects, bool pInvalidate, bool pSelectCxns)
{
    int count = 0;
    try {
        // The rectangle's corners as the drag made them (QRect keeps them unnormalised): the
        // first one is where the drag began.
        const QPoint first(pRect.left(), pRect.top());
        const int left = std::min(pRect.left(), pRect.right());
        const int right = std::max(pRect.left(), pRect.right());
        const int top = std::min(pRect.top(), pRect.bottom());
        const int bottom = std::max(pRect.top(), pRect.bottom());
        if (pSelectObjects) {
            bool firstExists = false;
            for (const comTObj* object : cObjects())
                if (object->cSelected() && object->cFirstSelected)
                    firstExists = true;
            const double scale = Zoom > 0 ? 100.0 / Zoom : 1.0;
            const int sx = HorzScrollBar->value();
            const int sy = VertScrollBar->value();
            comTObj* nearest = nullptr;
            double nearestDistance = 0;
            for (comTObj* object : cObjects()) {
                const int l = hitTestRound((object->Left + sx) * scale);
                const int t = hitTestRound((object->Top + sy) * scale);
                const int r = hitTestRound((object->Left + object->Width + sx) * scale);
                const int b = hitTestRound((object->Top + object->Height + sy) * scale);
                if (l < left || r > right || t < top || b > bottom)
                    continue;
                if (!object->cSelected()) {
                    object->SetcSelected(true);
                    if (pInvalidate)
                        cInvalidate();
                }
                ++count;
                if (!firstExists) {
                    const double distance = kfgDistance((l + r) / 2, (t + b) / 2, first.x(), first.y());
                    if (!nearest || distance < nearestDistance) {
                        nearest = object;
                        nearestDistance = distance;
                    }
                }
            }
            if (nearest) {
                nearest->cFirstSelected = true;
                if (pInvalidate)
                    cInvalidate();
            }
        }
        if (pSelectCxns)
            for (comTCxn* connector : cConnectors()) {
                const comTObj* origin = connector->cOrigin();
                const comTObj* destiny = connector->cDestiny();
                connector->SetcSelected((origin && origin->cSelected()) || (destiny && destiny->cSelected()));
            }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    return count;
}

void TfrmModel::FCxnSelectByEnds()
{
    for (comTCxn* connector : cConnectors()) {
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        connector->SetcSelected(origin && destiny && origin->cSelected() && destiny->cSelected());
    }
}

void TfrmModel::FDeselectAllRepaint(bool pRepaint)
{
    FDeselectAll();
    if (pRepaint)
        cInvalidate();
}
