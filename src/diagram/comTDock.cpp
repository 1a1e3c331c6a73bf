/*
 * Runs the mouse gesture that draws a new connector or drags one end of an existing one. A start
 * method stores the end that stays as cOriginObj and marks the path as pending. Pointer moves then
 * go through cDrawPathDocked or cDrawPathUndocked, which fill FPathPoints and FPathQuant;
 * cDrawCurrent paints them, and an end method returns the tool to standby. FRouteRecord carries
 * the origin's dock data from the start to the later routing, so a start has to come first.
 */
#include "diagram/comTDock.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"
#include "diagram/kfgDocks.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"
#include "util/kfgMessages.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int sign(int pValue)
{
    return pValue > 0 ? 1 : (pValue < 0 ? -1 : 0);
}

} // namespace

// Scales by the origin's zoom in percent, or by 100 without an origin. Halves round away from
// zero, so 7 at 50 percent gives 4; a result of 0 becomes 1.
int comTDock::FScaled(int pValue) const
{
    const double zoom = cOriginObj ? cOriginObj->cScale() : 100.0;
    const int result = static_cast<int>(std::lround(zoom * pValue / 100.0));
    return result == 0 ? 1 : result;
}

void comTDock::FInvalidate()
{
    if (FParent)
        FParent->cInvalidate();
}

// Only the two flags go; the dock number stored by SetcDockStatic stays. It works on the current
// pointers, so it must run before a start or an end replaces them.
void comTDock::FMarksClear()
{
    for (comTObj* object : {cOriginObj, cDestinyObj})
        if (object) {
            object->cDocking = false;
            object->cDockingStatic = false;
        }
}

void comTDock::cCxnCreateStart(int pModelType, const QPoint& pPoint, comTObj* pOrigin)
{
    if (!pOrigin)
        return;
    // A new action takes the marks off the objects of one left pending.
    FMarksClear();
    cAction = eActCreate;
    cDrawing = true;
    // While this is set cDrawCurrent paints nothing, so points left by an earlier gesture stay
    // hidden until a pointer move has routed a new path.
    FPathPending = true;
    cModelType = pModelType;
    cOriginObj = pOrigin;
    cDestinyObj = nullptr;
    cDestinyDock = eDockNotDefined;
    cHotSpotPercent = 50;
    cPathType = ePathTypeNormal;
    FRouteRecord.cSetOrigin(pOrigin, pPoint);
    cOriginDock = FRouteRecord.OriginDock;
    pOrigin->SetcDockStatic(cOriginDock);
}

void comTDock::FCxnCreateStartAtDock(int pModelType, comTObj* pOrigin, int pDock)
{
    if (pOrigin)
        cCxnCreateStart(pModelType, pOrigin->cConnectorBoundaryPoint(pDock), pOrigin);
}

void comTDock::cCxnCreateContinue()
{
    comTObj* origin = cOriginObj;
    const int modelType = cModelType;
    const int dock = cOriginDock;
    // Ending nulls cOriginObj, which is why the origin is copied first. If there was none, the
    // restart does nothing and the tool stays in standby.
    cCxnCreateEnd();
    FCxnCreateStartAtDock(modelType, origin, dock);
}

void comTDock::cCxnCreateEnd()
{
    FMarksClear();
    cCxn = nullptr;
    cOriginObj = cDestinyObj = nullptr;
    cCxnSide = eCxnNotDefined;
    cDrawing = false;
    cAction = eActStandby;
    // A count of zero keeps cDrawCurrent from painting the finished path again.
    FPathQuant = 0;
    FInvalidate();
}

void comTDock::cCxnChangeStart(int pModelType, const QPoint& /*pPoint*/, int pSide, comTCxn* pCxn)
{
    if (!pCxn || (pSide != eCxnOrigin && pSide != eCxnDestiny))
        return;
    FMarksClear();
    cAction = eActChange;
    cDrawing = true;
    FPathPending = true;
    cCxn = pCxn;
    cCxnSide = static_cast<eCxnSide>(pSide);
    cModelType = pModelType;
    // cOriginObj is the end that stays, whichever side moves. When the connector's own origin
    // moves, the ends swap roles here, so routing and docking tests handle one case only.
    if (pSide == eCxnDestiny) {
        cOriginObj = pCxn->cOrigin();
        cOriginDock = pCxn->cOriginDock;
        cDestinyObj = pCxn->cDestiny();
        cDestinyDock = pCxn->cDestinyDock;
    } else {
        cOriginObj = pCxn->cDestiny();
        cOriginDock = pCxn->cDestinyDock;
        cDestinyObj = pCxn->cOrigin();
        cDestinyDock = pCxn->cOriginDock;
    }
    // Kept as a number because an undocked move nulls cDestinyObj, while cCanChangeDock still has
    // to compare types.
    FMovedEndType = cDestinyObj ? int(cDestinyObj->cObjectType()) : 0;
    if (cOriginObj)
        cOriginObj->SetcDockStatic(cOriginDock);
    cPathType = pCxn->cPathType;
    pCxn->cPositionChanged = true;
    // Hidden so that only the pending path shows; cCxnChangeEnd makes the connector visible again.
    pCxn->cVisible = false;
    const int h = (cPathType == ePathTypeNormal && pSide == eCxnOrigin) ? 50 : pCxn->cHotSpotPercent();
    cHotSpotPercent = h;
    FRouteRecord.cSetEnds(cOriginObj, cOriginDock, cDestinyObj, cDestinyDock, h, 0);
    FDestinyPoint = FRouteRecord.DestinyPoint;
    pCxn->SetcHotSpotPercent(h);
}

void comTDock::cCxnChangeEnd()
{
    if (cCxn)
        cCxn->cVisible = true;
    cCxnCreateEnd();
}

bool comTDock::cCanCreateDock(const kClassMethodology* pMethodology, const comTObj* pTarget)
{
    FMethodology = pMethodology;
    if (!pTarget || !cOriginObj)
        return false;
    if (cOriginObj->cObjectID == pTarget->cObjectID)
        return false;
    if (cAction != eActCreate)
        return false;
    if (kClassMethodology::cIsPoolOrLane(cOriginObj->cObjOccType) || kClassMethodology::cIsPoolOrLane(pTarget->cObjOccType))
        return false;
    if (!pMethodology)
        return false;
    const int originType = int(cOriginObj->cObjectType());
    const int targetType = int(pTarget->cObjectType());
    return pMethodology->cModCxnAnyAllowed(cModelType, originType, targetType)
        || pMethodology->cModCxnAnyAllowed(cModelType, targetType, originType);
}

bool comTDock::cCanChangeDock(const comTObj* pTarget) const
{
    if (!pTarget || !cOriginObj)
        return false;
    // The current destination passes before the ID and type tests, so the end can be dropped back
    // where it is.
    if (pTarget == cDestinyObj)
        return true;
    if (cOriginObj->cObjectID == pTarget->cObjectID)
        return false;
    if (cAction != eActChange)
        return false;
    return int(pTarget->cObjectType()) == FMovedEndType;
}

void comTDock::cDrawPathDocked(const QPoint& pPoint, comTObj* pTarget)
{
    FPathPending = false;
    if (!pTarget || !cOriginObj)
        return;
    if (pTarget != cDestinyObj) {
        if (cDestinyObj)
            cDestinyObj->cDocking = false;
        cDestinyObj = pTarget;
        pTarget->cDocking = true;
        FInvalidate();
    }
    const int dock = pTarget->cNearestConnectorDock(pPoint);
    FRouteRecord.cSetDestiny(pTarget, pTarget->cConnectorBoundaryPoint(dock));
    cDestinyDock = FRouteRecord.DestinyDock;
    FDestinyPoint = FRouteRecord.DestinyPoint;
    cPathType = FRouteRecord.PathType;
    cHotSpotPercent = FRouteRecord.HotSpotPercent;
    FRouteRecord.cSetOriginRect(cOriginObj->BoundsRect(), cHotSpotPercent);
    bool exists = false, vertical = false;
    int break0 = 0, break100 = 0;
    QPoint hotSpot;
    FRouteRecord.cGetRoute(FPathQuant, FPathPoints, exists, vertical, break0, break100, hotSpot);
    if (FPathQuant >= 2 && cDestinyObj)
        FPathPoints[size_t(FPathQuant - 1)] = cDestinyObj->cConnectorBoundaryPoint(cDestinyDock);
    cHotSpotPercent = FRouteRecord.HotSpotPercent;
    FInvalidate();
}

void comTDock::cDrawPathUndocked(const QPoint& pPoint, comTObj* pNearObj)
{
    FPathPending = false;
    if (cDestinyObj) {
        cDestinyObj->cDocking = false;
        cDestinyObj = nullptr;
        FInvalidate();
    }
    FDestinyPoint = pPoint;
    FRouteToFreePoint(pNearObj);
    FInvalidate();
}

// Routes to the near object's nearest dock to learn the shape and the final face, then bends that
// route to end at the pointer. Inner points are squeezed into the rectangle between the first
// point and the pointer: from (0,0) to (100,60), a bend at (140,30) becomes (100,30).
void comTDock::FRouteToFreePoint(comTObj* pNearObj)
{
    if (!cOriginObj)
        return;
    if (!pNearObj) {
        FRouteAroundOrigin();
        return;
    }
    const QPoint pointer = FDestinyPoint;
    const int dock = pNearObj->cNearestConnectorDock(pointer);
    FRouteRecord.cSetDestiny(pNearObj, pNearObj->cConnectorBoundaryPoint(dock));
    cHotSpotPercent = FRouteRecord.HotSpotPercent;
    FRouteRecord.cSetOriginRect(cOriginObj->BoundsRect(), cHotSpotPercent);
    int n = 0;
    std::array<QPoint, 6> route{};
    bool exists = false, vertical = false;
    int break0 = 0, break100 = 0;
    QPoint hotSpot;
    FRouteRecord.cGetRoute(n, route, exists, vertical, break0, break100, hotSpot);
    n = std::clamp(n, 0, 6);
    cDestinyDock = FRouteRecord.DestinyDock;
    FDestinyPoint = FRouteRecord.DestinyPoint;
    cHotSpotPercent = FRouteRecord.HotSpotPercent;
    cPathType = FRouteRecord.PathType;
    const int face = kfgDockSide(cDestinyDock);
    if (n < 2) {
        FPathQuant = n;
        FPathPoints = route;
        return;
    }
    const QPoint first = route[0];
    const int minX = std::min(first.x(), pointer.x()), maxX = std::max(first.x(), pointer.x());
    const int minY = std::min(first.y(), pointer.y()), maxY = std::max(first.y(), pointer.y());
    std::vector<QPoint> list{first};
    // Drops a repeated point, and lets a point in line with the last two replace the latter: with
    // (0,0) and (0,50) listed, (0,80) leaves (0,0) and (0,80).
    auto merge = [&](const QPoint& c) {
        const QPoint q = list.back();
        if (c == q)
            return;
        if (list.size() >= 2) {
            const QPoint p = list[list.size() - 2];
            if ((p.x() == q.x() && q.x() == c.x()) || (p.y() == q.y() && q.y() == c.y())) {
                list.back() = c;
                return;
            }
        }
        if (list.size() < 6)
            list.push_back(c);
    };
    // At most three inner points are taken: with the first point, one added corner and the pointer
    // that makes six, the size of FPathPoints.
    const int k = std::min(n - 2, 3);
    for (int i = 1; i <= k; ++i)
        merge(QPoint(std::clamp(route[size_t(i)].x(), minX, maxX), std::clamp(route[size_t(i)].y(), minY, maxY)));
    QPoint& q = list.back();
    const bool lastHorizontal = list.size() >= 2 && list[list.size() - 2].y() == q.y();
    const bool lastVertical = list.size() >= 2 && list[list.size() - 2].x() == q.x();
    // Faces 3 and 4 are top and bottom, so the last leg must be vertical and the last bend needs
    // the pointer's x. A bend ending a horizontal run slides along it; otherwise a corner is
    // added: (0,0), (0,40) and pointer (100,80) give (0,0), (0,40), (100,40), (100,80). Other
    // faces do the same with y.
    if (face == 3 || face == 4) {
        if (q.x() != pointer.x()) {
            if (lastHorizontal)
                q.setX(pointer.x());
            else if (list.size() < 6)
                list.emplace_back(pointer.x(), q.y());
        }
    } else if (q.y() != pointer.y()) {
        if (lastVertical)
            q.setY(pointer.y());
        else if (list.size() < 6)
            list.emplace_back(q.x(), pointer.y());
    }
    merge(pointer);
    FPathQuant = int(list.size());
    std::copy(list.begin(), list.end(), FPathPoints.begin());
}

// Leads the path from the origin dock to a margin line around the object and on toward the
// pointer. The margin is a sixth of the width at the sides and a third of the height above and
// below: a rectangle from (0,0) to (120,60) gets lines at x -20 and 140, y -20 and 80.
void comTDock::FRouteAroundOrigin()
{
    const TRect r = cOriginObj->BoundsRect();
    const int w6 = (r.Right - r.Left) / 6, h3 = (r.Bottom - r.Top) / 3;
    const int xLo = r.Left - w6, xHi = r.Right + w6, yLo = r.Top - h3, yHi = r.Bottom + h3;
    const QPoint f = FDestinyPoint;
    const int face = FRouteRecord.OriginSide;
    const QPoint b = cOriginObj->cConnectorBoundaryPoint(cOriginDock);
    FPathPoints[0] = b;
    std::vector<QPoint> points;
    if (face == 3 || face == 4) {
        const bool top = face == 3;
        const int yOut = top ? yLo : yHi;
        const bool beyondOut = top ? f.y() <= yLo : f.y() >= yHi;
        const bool beyondFace = top ? f.y() <= r.Top : f.y() >= r.Bottom;
        const bool band = yLo <= f.y() && f.y() <= yHi;
        const bool span = xLo < f.x() && f.x() < xHi;
        // Past the margin line the crossing leg lies halfway to the pointer. In the rectangle
        // above, a top dock at (60,0) and pointer (200,-100) give m = -60 and the path (60,0),
        // (60,-60), (200,-60), (200,-100).
        if (beyondOut) {
            const int m = (f.y() + yOut) / 2;
            points = {{b.x(), m}, {f.x(), m}, f};
        } else if (band && beyondFace)
            points = {{b.x(), yOut}, {f.x(), yOut}};
        else if (band && span)
            points = {{b.x(), yOut}, {b.x(), yOut}, {f.x(), yOut}};
        else if (band)
            points = {{b.x(), yOut}, {f.x(), yOut}, f};
        else if (span) {
            // The pointer lies behind the object, so the path goes round the side nearer to it.
            // For (30,150) the centre 60 exceeds 30, a is -20, and the path runs (60,0), (60,-20),
            // (-20,-20), (-20,150), (30,150).
            const int a = (r.Left + r.Right) / 2 > f.x() ? xLo : xHi;
            points = {{b.x(), yOut}, {a, yOut}, {a, f.y()}, f};
        } else
            points = {{b.x(), yOut}, {f.x(), yOut}, f};
    } else if (face == 5 || face == 6) {
        // The same cases turned by a quarter: the path leaves sideways, and x and y swap roles.
        const bool left = face == 5;
        const int xOut = left ? xLo : xHi;
        const bool beyondOut = left ? f.x() <= xLo : f.x() >= xHi;
        const bool beyondFace = left ? f.x() <= r.Left : f.x() >= r.Right;
        const bool band = xLo <= f.x() && f.x() <= xHi;
        const bool span = yLo < f.y() && f.y() < yHi;
        if (beyondOut) {
            const int m = (f.x() + xOut) / 2;
            points = {{m, b.y()}, {m, f.y()}, f};
        } else if (band && beyondFace)
            points = {{xOut, b.y()}, {xOut, f.y()}};
        else if (band && span)
            points = {{xOut, b.y()}, {xOut, f.y()}, {xOut, f.y()}};
        else if (band)
            points = {{xOut, b.y()}, {xOut, f.y()}, f};
        else if (span) {
            const int a = (r.Top + r.Bottom) / 2 > f.y() ? yLo : yHi;
            points = {{xOut, b.y()}, {xOut, a}, {f.x(), a}, f};
        } else
            points = {{xOut, b.y()}, {xOut, f.y()}, f};
    } else {
        // The origin dock lies on no face: the path keeps its point count.
        kfgMessageWarning(QStringLiteral("Invalid origin face"));
        return;
    }
    // Point 0 already holds the dock. The longest case adds four points, so five of the six places
    // are used at most.
    std::copy(points.begin(), points.end(), FPathPoints.begin() + 1);
    FPathQuant = int(points.size()) + 1;
}

void comTDock::cDrawCurrent()
{
    if (!cDrawing || FPathPending || FPathQuant < 2 || !cOriginObj)
        return;
    FPathPoints[0] = cOriginObj->cConnectorBoundaryPoint(cOriginDock);
    int clampMargin = std::max(FScaled(64), 2 * std::max(cOriginObj->Width, cOriginObj->Height));
    if (cDestinyObj)
        clampMargin = std::max(clampMargin, 2 * std::max(cDestinyObj->Width, cDestinyObj->Height));
    if (FPathQuant >= 3) {
        const QPoint f = FPathPoints[0], e = FPathPoints[size_t(FPathQuant - 1)];
        // Bends are held in the box of the two ends, widened by the margin. A 120 by 60 origin
        // alone at 100 percent gives max(64, 240) = 240, so ends at x 100 and 300 allow -140 to
        // 540. The limited bends are stored back, so cPathPoints returns them after a paint.
        for (int i = 1; i < FPathQuant - 1; ++i) {
            QPoint& p = FPathPoints[size_t(i)];
            p.setX(std::clamp(p.x(), std::min(f.x(), e.x()) - clampMargin, std::max(f.x(), e.x()) + clampMargin));
            p.setY(std::clamp(p.y(), std::min(f.y(), e.y()) - clampMargin, std::max(f.y(), e.y()) + clampMargin));
        }
    }
    if (cCanvas) {
        kfgSetPen(*cCanvas, 2, pmCopy, psSolid, 0x808080);
        FDrawPendingPath();
    }
    if (cOriginObj->cDocking)
        cOriginObj->cDrawDockPoints();
    if (cDestinyObj && cDestinyObj->cDocking)
        cDestinyObj->cDrawDockPoints();
}

void comTDock::FDrawPendingPath()
{
    if (FPathQuant < 2 || !cCanvas || !cCanvas->cPainter())
        return;
    const int r = std::max(1, FScaled(7));
    QPainterPath path(FPathPoints[0]);
    for (int i = 1; i + 1 < FPathQuant; ++i) {
        const QPoint a = FPathPoints[size_t(i - 1)], q = FPathPoints[size_t(i)], c = FPathPoints[size_t(i + 1)];
        const int din = std::abs(q.x() - a.x()) + std::abs(q.y() - a.y());
        const int dout = std::abs(c.x() - q.x()) + std::abs(c.y() - q.y());
        // Half the shorter leg caps the radius, so the curves at both ends of a leg cannot
        // overlap: legs of 10 and 40 with r 7 give 5. Diagonal legs and legs without length get a
        // plain corner.
        const int rad = std::min(std::min(din, dout) / 2, r);
        if ((a.x() == q.x() || a.y() == q.y()) && (c.x() == q.x() || c.y() == q.y()) && rad > 0) {
            path.lineTo(q - rad * QPoint(sign(q.x() - a.x()), sign(q.y() - a.y())));
            path.quadTo(q, q + rad * QPoint(sign(c.x() - q.x()), sign(c.y() - q.y())));
        } else
            path.lineTo(q);
    }
    path.lineTo(FPathPoints[size_t(FPathQuant - 1)]);
    QPainter& painter = *cCanvas->cPainter();
    // The state is saved because later drawing uses the same painter. The line width comes from
    // the canvas pen that cDrawCurrent sets just before.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), cCanvas->cPen().cWidth()));
    painter.drawPath(path);
    painter.restore();
}
