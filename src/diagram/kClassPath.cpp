#include "diagram/kClassPath.h"

#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "util/kfgGeometry.h"
#include "util/kfgNumeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int halfSum(int pA, int pB)
{
    return static_cast<int>(std::trunc((static_cast<double>(pA) + pB) / 2.0));
}

double segmentLength(const QPoint& pA, const QPoint& pB)
{
    const double dx = pB.x() - pA.x();
    const double dy = pB.y() - pA.y();
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void kClassPath::cReset()
{
    pOriginObj = nullptr;
    pDestinyObj = nullptr;
    OriginPoint = DestinyPoint = NamePoint = HotSpotPoint = QPoint(0, 0);
    OriginRect = DestinyRect = TRect{};
    OriginOffset = DestinyOffset = QPoint(0, 0);
    Points.fill(QPoint(0, 0));
    Routed = OriginOffsetOn = DestinyOffsetOn = KeepHotSpotPercent = false;
    HotSpotPercent = 50;
    NamePosition = 50;
    PathType = ePathTypeNormal;
}

bool kClassPath::cSetOrigin(const comTObj* pObj, const QPoint& pPoint)
{
    pOriginObj = pObj;
    if (pObj) {
        OriginRect = pObj->BoundsRect();
        OriginDock = kfgNearestDock(pPoint.x(), pPoint.y(), OriginRect);
        OriginSide = kfgDockSide(OriginDock);
        OriginPoint = kfgDockPoint(OriginRect, OriginDock);
    }
    FRoute();
    return FPlaceName();
}

bool kClassPath::cSetDestiny(const comTObj* pObj, const QPoint& pPoint)
{
    pDestinyObj = pObj;
    if (pObj) {
        DestinyRect = pObj->BoundsRect();
        DestinyDock = kfgNearestDock(pPoint.x(), pPoint.y(), DestinyRect);
        DestinySide = kfgDockSide(DestinyDock);
        DestinyPoint = kfgDockPoint(DestinyRect, DestinyDock);
    }
    FRoute();
    return FPlaceName();
}

void kClassPath::cSetOffset(const QPoint& pOffset, int pSide)
{
    OriginOffsetOn = DestinyOffsetOn = false;
    OriginOffset = DestinyOffset = QPoint(0, 0);
    switch (pSide) {
    case eCxnOrigin:
        OriginOffsetOn = true;
        OriginOffset = pOffset;
        break;
    case eCxnDestiny:
        DestinyOffsetOn = true;
        DestinyOffset = pOffset;
        break;
    case eCxnBoth:
        OriginOffsetOn = DestinyOffsetOn = true;
        OriginOffset = DestinyOffset = pOffset;
        break;
    default:
        break;
    }
}

bool kClassPath::cSetEnds(const comTObj* pOrigin, int pOriginDock, const comTObj* pDestiny, int pDestinyDock,
                          int pHotSpotPercent, int /*pReserved*/)
{
    pOriginObj = pOrigin;
    pDestinyObj = pDestiny;
    if (pOrigin) {
        OriginRect = pOrigin->BoundsRect();
        if (OriginOffsetOn)
            kfgOffsetRect(OriginRect, OriginOffset);
        OriginDock = pOriginDock;
        OriginSide = kfgDockSide(OriginDock);
        OriginPoint = kfgDockPoint(OriginRect, OriginDock);
    }
    if (pDestiny) {
        DestinyRect = pDestiny->BoundsRect();
        if (DestinyOffsetOn)
            kfgOffsetRect(DestinyRect, DestinyOffset);
        DestinyDock = pDestinyDock;
        DestinySide = kfgDockSide(DestinyDock);
        DestinyPoint = kfgDockPoint(DestinyRect, DestinyDock);
    }
    HotSpotPercent = pHotSpotPercent;
    FRoute();
    return FPlaceName();
}

bool kClassPath::cSetOriginRect(const TRect& pRect, int pHotSpotPercent)
{
    OriginRect = pRect;
    OriginPoint = kfgDockPoint(pRect, OriginDock);
    HotSpotPercent = pHotSpotPercent;
    return FRoute();
}

bool kClassPath::FRoute()
{
    try {
        if (!pOriginObj || !pDestinyObj || pOriginObj == pDestinyObj) {
            Routed = false;
            return false;
        }
        Region = FCaseGiven && FGivenCase.OriginSide == OriginSide && FGivenCase.DestinySide == DestinySide
                     ? FGivenCase.Region
                     : kfgRectRelativeRegion(OriginRect, DestinyRect);
        Margin = pOriginObj->cScale() * 80.0 * 0.25 / 100.0;
        FBuild();
        Routed = true;
        return true;
    } catch (...) {
        Routed = false;
        return false;
    }
}

void kClassPath::FBuild()
{
    FCaseTaken = kRouteCase{Region, OriginSide, DestinySide, 0, 0};
    Points[0] = OriginPoint;
    QuantPoints = 2;
    switch (OriginSide) {
    case 3: FRouteFromTop(); break;
    case 4: FRouteFromBottom(); break;
    case 5: FRouteFromLeft(); break;
    default: FRouteFromRight(); break;
    }
}

kRouteCase kClassPath::cCaseFor(const TRect& pOriginRect, int pOriginDock, const TRect& pDestinyRect,
                                 int pDestinyDock) const
{
    kClassPath probe = *this;
    probe.FCaseGiven = false;
    probe.OriginRect = pOriginRect;
    probe.OriginDock = pOriginDock;
    probe.OriginSide = kfgDockSide(pOriginDock);
    probe.OriginPoint = kfgDockPoint(pOriginRect, pOriginDock);
    probe.DestinyRect = pDestinyRect;
    probe.DestinyDock = pDestinyDock;
    probe.DestinySide = kfgDockSide(pDestinyDock);
    probe.DestinyPoint = kfgDockPoint(pDestinyRect, pDestinyDock);
    probe.Region = kfgRectRelativeRegion(pOriginRect, pDestinyRect);
    probe.Margin = 20.0;
    // Only the choice of rows is wanted; the percent plays no part in it.
    probe.KeepHotSpotPercent = true;
    probe.FBuild();
    return probe.FCaseTaken;
}

bool kClassPath::FCase(bool pHolds)
{
    const quint8 bit = quint8(1u << std::min<int>(FCaseTaken.Count, 7));
    if (FCaseGiven && FGivenCase.Region == Region && FGivenCase.OriginSide == OriginSide
        && FGivenCase.DestinySide == DestinySide && FCaseTaken.Count < FGivenCase.Count)
        pHolds = (FGivenCase.Outcomes & bit) != 0;
    if (pHolds)
        FCaseTaken.Outcomes |= bit;
    ++FCaseTaken.Count;
    return pHolds;
}

bool kClassPath::cRouteAndPlaceLabel(const TRect& pOriginRect, int pOriginSide, RouteData pData)
{
    try {
        OriginRect = pOriginRect;
        OriginSide = pOriginSide;
        OriginPoint = pData.OriginPoint;
        DestinyRect = pData.DestinyRect;
        DestinySide = pData.DestinySide;
        DestinyPoint = pData.DestinyPoint;
        HotSpotPercent = pData.HotSpotPercent;
        NamePosition = pData.NamePosition;
        KeepHotSpotPercent = true;
        Region = kfgRectRelativeRegion(pOriginRect, pData.DestinyRect);
        Margin = 20.0;
        NameGap = kfgRound((OriginRect.Bottom - OriginRect.Top) / 12.0);
        FBuild();
        if (!FPlaceNameExplicit()) {
            FPlaceNameByTable();
            FApplyNameGap();
        }
        Routed = true;
        KeepHotSpotPercent = false;
        return true;
    } catch (...) {
        KeepHotSpotPercent = false;
        Routed = false;
        return false;
    }
}

void kClassPath::cGetRoute(int& pQuant, std::array<QPoint, cMaxPoints>& pPoints, bool& pHotSpotExists,
                           bool& pHotSpotVertical, int& pBreak_0, int& pBreak_100, QPoint& pHotSpotPoint) const
{
    pQuant = QuantPoints;
    pPoints = Points;
    pHotSpotExists = HotSpotExists;
    pHotSpotVertical = HotSpotVertical;
    pBreak_0 = HotSpotBreak_0;
    pBreak_100 = HotSpotBreak_100;
    pHotSpotPoint = HotSpotPoint;
}

int kClassPath::cSegmentQuant() const
{
    return std::max(0, QuantPoints - 1);
}

bool kClassPath::cSegmentIsVertical(int pIndex) const
{
    if (QuantPoints < 2)
        return false;
    const int i = std::clamp(pIndex, 0, std::min(QuantPoints, cMaxPoints) - 2);
    return std::abs(Points[i + 1].y() - Points[i].y()) > std::abs(Points[i + 1].x() - Points[i].x());
}

double kClassPath::FRouteLength() const
{
    double length = 0;
    for (int i = 0; i + 1 < std::min<int>(QuantPoints, cMaxPoints); ++i)
        length += segmentLength(Points[i], Points[i + 1]);
    return length;
}

bool kClassPath::cPercentIsVertical(int pPercent) const
{
    if (QuantPoints < 2)
        return false;
    const int last = std::min<int>(QuantPoints, cMaxPoints) - 2;
    const double target = FRouteLength() * std::clamp(pPercent, 0, 100) / 100.0;
    double running = 0;
    int i = 0;
    for (; i < last; ++i) {
        running += segmentLength(Points[i], Points[i + 1]);
        if (running >= target)
            break;
    }
    return std::abs(Points[i + 1].y() - Points[i].y()) > std::abs(Points[i + 1].x() - Points[i].x());
}

// ---- name placement ---------------------------------------------------------------------------

bool kClassPath::FPlaceName()
{
    try {
        NameGap = kfgRound((OriginRect.Bottom - OriginRect.Top) / 12.0);
        if (FPlaceNameExplicit())
            return true;
        FPlaceNameByTable();
        FApplyNameGap();
        return true;
    } catch (...) {
        return false;
    }
}

void kClassPath::FPlaceNameByTable()
{
    const int n = QuantPoints;
    const QPoint p0 = Points[0];
    const QPoint p1 = Points[1];
    // A two-point route has no break points: slot 2 may still hold a point of an earlier
    // route, so the destination end stands in for it.
    const QPoint p2 = n >= 3 ? Points[2] : DestinyPoint;
    const QPoint p3 = n >= 4 ? Points[3] : p2;
    const bool nearOrigin = NamePosition != 50;
    switch (OriginSide) {
    case 3:
    case 4: {
        const bool top = OriginSide == 3;
        if (nearOrigin) {
            NamePoint = p0;
            NameRegion = top ? (p1.x() > p2.x() ? 4 : 2) : (p1.x() > p2.x() ? 10 : 8);
        } else if (Region == (top ? 3 : 9)) {
            NamePoint = p1;
            NameRegion = p2.x() < p1.x() ? 7 : 5;
        } else {
            NamePoint = QPoint(halfSum(p1.x(), p2.x()), p1.y());
            if (n > 3)
                NameRegion = p2.y() < p3.y() ? 3 : 9;
            else
                NameRegion = top ? 3 : 9;
        }
        break;
    }
    default: {
        const bool left = OriginSide == 5;
        if (nearOrigin) {
            NamePoint = p0;
            NameRegion = left ? (p1.y() > p2.y() ? 8 : 2) : (p1.y() > p2.y() ? 10 : 4);
        } else if (Region == (left ? 5 : 7)) {
            NamePoint = p1;
            NameRegion = p1.y() > p2.y() ? 9 : 3;
        } else {
            NamePoint = QPoint(p1.x(), halfSum(p1.y(), p2.y()));
            if (n > 3)
                NameRegion = p2.x() >= p3.x() ? 7 : 5;
            else
                NameRegion = left ? 5 : 7;
        }
        break;
    }
    }
}

bool kClassPath::FPlaceNameExplicit()
{
    static constexpr struct { int percent; bool above; } atPercent[] = {
        {90, true}, {25, true}, {25, false}, {50, true}, {50, false}, {75, true}, {75, false}};
    if (NamePosition >= 61 && NamePosition <= 67) {
        const auto& entry = atPercent[NamePosition - 61];
        FPlaceNameAtPercent(entry.percent, entry.above);
        return true;
    }
    if (NamePosition >= 68 && NamePosition <= 77) {
        const int k = (NamePosition - 68) / 2;
        const int n = QuantPoints;
        FPlaceNameOnSegment(n > 2 ? std::min(k, n - 2) : 0, 50, NamePosition % 2 == 0);
        return true;
    }
    return false;
}

void kClassPath::FPlaceNameAtPercent(int pPercent, bool pAbove)
{
    const int n = std::min<int>(QuantPoints, cMaxPoints);
    const double total = n < 2 ? 0 : FRouteLength();
    if (n < 2 || total <= 0) {
        FPlaceNameOnSegment(0, 50, pAbove);
        return;
    }
    const double target = total * std::clamp(pPercent, 0, 100) / 100.0;
    double running = 0;
    int i = 0;
    for (; i < n - 2; ++i) {
        const double length = segmentLength(Points[i], Points[i + 1]);
        if (running + length >= target)
            break;
        running += length;
    }
    const double length = segmentLength(Points[i], Points[i + 1]);
    const int share = length <= 0 ? 50 : kfgRound((target - running) * 100.0 / length);
    FPlaceNameOnSegment(i, share, pAbove);
}

void kClassPath::FPlaceNameOnSegment(int pSegment, int pPercent, bool pAbove)
{
    const int last = std::min<int>(QuantPoints, cMaxPoints) - 2;
    const int i = last < 0 ? 0 : std::clamp(pSegment, 0, last);
    const QPoint a = Points[i];
    const QPoint b = Points[i + 1];
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    NamePoint = QPoint(a.x() + kfgRound(static_cast<double>(dx * pPercent) / 100.0),
                       a.y() + kfgRound(static_cast<double>(dy * pPercent) / 100.0));
    if (std::abs(dx) < std::abs(dy))
        NameRegion = pAbove ? 5 : 7;
    else
        NameRegion = pAbove ? 3 : 9;
    FApplyNameGap();
}

void kClassPath::FApplyNameGap()
{
    const int g = NameGap;
    static constexpr int moves[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0},
                                       {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    if (NameRegion < 2 || NameRegion > 10)
        return;
    NamePoint += QPoint(moves[NameRegion - 2][0] * g, moves[NameRegion - 2][1] * g);
}
