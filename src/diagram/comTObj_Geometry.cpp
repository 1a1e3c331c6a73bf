// Logical and screen geometry of an occurrence, zoom, grid resizing and the dock points.
#include "diagram/comTObj.h"

#include "diagram/kDiagramParent.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves away from zero.
int FRound(double pValue)
{
    return int(std::lround(pValue));
}

}  // namespace

void comTObj::cSetLogicalPosition(int pLogicalX, int pLogicalY, int pScreenX, int pScreenY)
{
    // The model place a save would write may change without a pixel moving.
    const QPoint logical(pLogicalX, pLogicalY), screen(pScreenX, pScreenY);
    if (FLogicalPosValid && FLogicalPos == logical && FScreenPos == screen)
        return;
    FLogicalPos = logical;
    FScreenPos = screen;
    FLogicalPosValid = true;
    FRecordedChanged();
}

QPoint comTObj::cLogicalPositionAt(int pScrollX, int pScrollY, double pZoom) const
{
    const QPoint screen(pScrollX + Left, pScrollY + Top);
    if (FLogicalPosValid && (screen == FScreenPos || !(pZoom > 0)))
        return FLogicalPos;
    // A zoom of 0 would give positions a hundred times too large: the control's own zoom gives
    // the answer instead.
    const double zoom = !(pZoom > 0) ? cScale() : pZoom > 1 ? pZoom : 1.0;
    return QPoint(FRound(100.0 * screen.x() / zoom), FRound(100.0 * screen.y() / zoom));
}

QPoint comTObj::cGetLogicalPosition(int pScrollX, int pScrollY, double pZoom)
{
    const QPoint logical = cLogicalPositionAt(pScrollX, pScrollY, pZoom);
    // A refused zoom keeps nothing.
    if (pZoom > 0) {
        FLogicalPos = logical;
        FScreenPos = QPoint(pScrollX + Left, pScrollY + Top);
        FLogicalPosValid = true;
    }
    return logical;
}

void comTObj::cApplyZoomGeometry(int pScrollX, int pScrollY, double pOldZoom, double pNewZoom)
{
    if (!(pOldZoom > 0) || !(pNewZoom > 0))
        return;
    const QPoint screen(pScrollX + Left, pScrollY + Top);
    if (!FLogicalPosValid || screen != FScreenPos) {
        FLogicalPos = QPoint(FRound(100.0 * screen.x() / pOldZoom), FRound(100.0 * screen.y() / pOldZoom));
        FLogicalPosValid = true;
    }
    FScreenPos = QPoint(FRound(pNewZoom * FLogicalPos.x() / 100.0), FRound(pNewZoom * FLogicalPos.y() / 100.0));
    Left = FScreenPos.x() - pScrollX;
    Top = FScreenPos.y() - pScrollY;
    FApplyMetaSize(cMetaWidth, cMetaHeight, cMetaLane);
}

bool comTObj::cModelBounds(TRect& pBounds) const
{
    int scrollX = 0, scrollY = 0;
    double zoom = 0;
    if (!FParent || !FParent->cViewPlace(scrollX, scrollY, zoom) || !(zoom > 0))
        return false;
    // The sides the bounds take from the stored sizes, as FApplyMetaSize gives them.
    const qint32 occType = qint32(cObjOccType);
    int width = cMetaWidth, height = cMetaHeight;
    if (occType == 81) {
        // A title's pixels follow its text at the zoom's font, not its size at natural size.
        const QSize size = cTitleModelSize();
        width = std::max(size.width(), 1);
        height = std::max(size.height(), 1);
    } else {
        if (kClassMethodology::cIsHorzPoolLane(occType))
            width = cMetaLane;
        else if (kClassMethodology::cIsVertPoolLane(occType))
            height = cMetaLane;
        // A header band of 0 is drawn a pixel wide at every zoom: a unit at natural size.
        if (width == 0)
            width = 1;
        if (height == 0)
            height = 1;
        if (FScaled(width) != Width || FScaled(height) != Height)
            return false;
    }
    const QPoint place = cLogicalPositionAt(scrollX, scrollY, zoom);
    pBounds = TRect{place.x(), place.y(), place.x() + width, place.y() + height};
    return true;
}

QSize comTObj::cTitleModelSize() const
{
    if (!FTitleTextAt100.isValid())
        return QSize(cMetaWidth, cMetaHeight);
    // The band to the rightmost object, as the fit runs it at natural size: that object's right
    // side and the margin.
    int width = FTitleTextAt100.width(), reach = 0;
    if (cModObjMaxRight > 0 && FParent && FParent->cModelReach(reach))
        width = std::max(width, reach + kTitleBandMargin);
    return QSize(width, FTitleTextAt100.height());
}

void comTObj::cResize(int pWidth, int pHeight, int pLane)
{
    FApplyMetaSize(kfgSnapToGrid(pWidth, kDiagramGrid), kfgSnapToGrid(pHeight, kDiagramGrid), pLane);
}

QPoint comTObj::cConnectorBoundaryPoint(int pDock) const
{
    const TRect bounds = BoundsRect();
    QPoint point = kfgDockPoint(bounds, pDock);
    const bool diamond = kfgIsObjGateway(FObjectType) || kfgIsObjGateway(cObjOccType);
    const auto isEvent = [](eObjType t) {
        return kfgIsObjStartEvent(t) || kfgIsObjIntermediateEvent(t) || kfgIsObjEndEvent(t);
    };
    const bool ellipse = !diamond && (isEvent(FObjectType) || isEvent(cObjOccType));
    if ((!diamond && !ellipse) || pDock < eDockTopLeft || pDock > eDockRightBottom)
        return point;
    const double cx = 0.5 * (bounds.Left + bounds.Right), cy = 0.5 * (bounds.Top + bounds.Bottom);
    double a = 0.5 * (bounds.Right - bounds.Left), b = 0.5 * (bounds.Bottom - bounds.Top);
    if (a <= 1)
        a = 1;
    if (b <= 1)
        b = 1;
    const auto reach = [&](double t) {
        t = std::clamp(t, -1.0, 1.0);
        return diamond ? 1 - std::fabs(t) : std::sqrt(std::max(0.0, 1 - t * t));
    };
    if (pDock <= eDockBottomRight) {
        const double r = reach((point.x() - cx) / a);
        point.setY(FRound(pDock <= eDockTopRight ? cy - r * b : cy + r * b));
    } else {
        const double r = reach((point.y() - cy) / b);
        point.setX(FRound(pDock <= eDockLeftBottom ? cx - r * a : cx + r * a));
    }
    return point;
}

int comTObj::cNearestConnectorDock(const QPoint& pPoint) const
{
    int best = eDockTopLeft;
    quint64 bestDistance = 0;
    for (int dock = eDockTopLeft; dock <= eDockRightBottom; ++dock) {
        const QPoint point = cConnectorBoundaryPoint(dock);
        const qint64 dx = qint64(point.x()) - pPoint.x(), dy = qint64(point.y()) - pPoint.y();
        const quint64 distance = quint64(dx * dx) + quint64(dy * dy);
        if (dock == eDockTopLeft || distance < bestDistance) {
            best = dock;
            bestDistance = distance;
        }
    }
    return best;
}
