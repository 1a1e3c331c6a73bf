#include "diagram/comTCxn.h"
#include "diagram/kfgSymbolMath.h"

#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"
#include "diagram/kfgDocks.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgCanvas.h"
#include "util/kfgMessages.h"
#include "util/kClassBlockPool.h"

#include <QDateTime>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QString kNotSupported = QStringLiteral("not supported type");

// Rounds halves away from zero, as all connector geometry does.
} // namespace

void* comTCxn::operator new(std::size_t pSize)
{
    return kfgPooledNew<comTCxn>(pSize);
}

void comTCxn::operator delete(void* pBlock, std::size_t pSize) noexcept
{
    kfgPooledDelete<comTCxn>(pBlock, pSize);
}

void comTCxn::cReserve(std::size_t pControls)
{
    kfgPooledReserve<comTCxn>(pControls);
}

comTCxn::comTCxn(kDiagramParent* pOwner) : FParent(pOwner)
{
    FRouteRecord.cReset();
}

comTCxn::~comTCxn()
{
    if (FOrigin)
        FOrigin->FEndDetach(this);
    if (FDestiny)
        FDestiny->FEndDetach(this);
}

void comTCxn::FEndGone(const comTObj* pObject)
{
    if (FOrigin == pObject)
        FOrigin = nullptr;
    if (FDestiny == pObject)
        FDestiny = nullptr;
}

void comTCxn::FRecordedChanged()
{
    if (FParent)
        FParent->cControlChanged(this);
}

double comTCxn::cScale() const
{
    if (FParent && FParent->Tag > 0)
        return FParent->Tag / 10.0;
    return 100.0;
}

void comTCxn::SetcSelected(bool pValue)
{
    if (FSelected != pValue) {
        ++kDiagramParent::SelectionStamp;
        FSelected = pValue;
        FRecordedChanged();
    }
    if (pValue)
        FSelectionDate = TDateTimeFromQDateTime(QDateTime::currentDateTime());
}

void comTCxn::SetcConnectorType(eCxnType pValue)
{
    if (FConnectorType != pValue) {
        FConnectorType = pValue;
        FRecordedChanged();
    }
    FOriginArrow = FMethodology && FMethodology->cCxnDataArrowOrigin(qint32(pValue));
    FDestinyArrow = FMethodology && FMethodology->cCxnDataArrowDestiny(qint32(pValue));
    FUpdateValueFlags();
}

QString comTCxn::cConnectorDesc() const
{
    return cConnectorDescOf(FConnectorType);
}

QString comTCxn::cConnectorDescOf(eCxnType pType)
{
    // Codes 0..65; empty entries and every code beyond the table are not supported.
    static const char* const phrases[66] = {
        "not possible", nullptr, "accesses", "activates", nullptr, "archives", "can be user", nullptr,
        "supports", "can use", "changes", "contributes to", "corresponds to", "creates", "creates",
        "creates output to", "decides on", "deletes", "distributes", "carries out", "has consulting role in",
        "has output of", "has state", "is checked by", "is compared to", "is composed of",
        "is disciplinary superior to", "is IT responsible for", "is evaluated by", nullptr, "is approved by",
        "is input for", nullptr, nullptr, "is owner of", nullptr, nullptr, "is predecessor of",
        "is responsible for", nullptr, "is responsible for development of", nullptr, "is superior",
        "is technically responsible for", nullptr, nullptr, "is technical superior to", "is used by",
        "is consumed by", "is used by", nullptr, "leads to", "leads to", "lies on", "links",
        "must be informed about", nullptr, nullptr, nullptr, "produces", "provides input for", "provides",
        nullptr, nullptr, "substitutes for", "supports"};
    if (pType >= std::size(phrases) || !phrases[pType])
        return kNotSupported;
    return QString::fromUtf8(phrases[pType]);
}

void comTCxn::SetcHotSpotPercent(int pValue)
{
    const int bound = FRouteRecord.PathType == ePathTypeNormal ? 100 : 350;
    const int percent = std::clamp(pValue, 0, bound);
    if (percent == FHotSpotPercent)
        return;
    FHotSpotPercent = percent;
    FRecordedChanged();
}

void comTCxn::SetcNamePosition(int pValue)
{
    const int position = (pValue >= 60 && pValue <= 77) ? pValue : 50;
    FRouteRecord.NamePosition = position;
    if (position == FNamePosition)
        return;
    FNamePosition = position;
    FRecordedChanged();
}

void comTCxn::FUpdateValueFlags()
{
    cFlagIT = false;
    if (FOrigin && FDestiny && FConnectorType != 0) {
        const eObjType originType = FOrigin->cObjectType();
        const eObjType destinyType = FDestiny->cObjectType();
        cFlagFTE = kfgCxnHasFTE(originType, destinyType);
        cFlagQuantity = kfgCxnHasQuantity(originType, destinyType);
        cFlagProbability = kfgCxnHasProbability(originType, destinyType);
    } else {
        cFlagFTE = cFlagQuantity = cFlagProbability = false;
    }
}

comTCxn::RouteInputs comTCxn::FRouteInputsNow(const QPoint& pOffset) const
{
    RouteInputs inputs;
    inputs.Origin = FOrigin;
    inputs.Destiny = FDestiny;
    if (FOrigin) {
        inputs.OriginRect = FOrigin->BoundsRect();
        inputs.OriginType = FOrigin->cObjectType();
        inputs.OriginOccType = FOrigin->cObjOccType;
        inputs.OriginScale = FOrigin->cScale();
    }
    if (FDestiny) {
        inputs.DestinyRect = FDestiny->BoundsRect();
        inputs.DestinyType = FDestiny->cObjectType();
        inputs.DestinyOccType = FDestiny->cObjOccType;
        inputs.DestinyScale = FDestiny->cScale();
    }
    inputs.Scale = cScale();
    inputs.OriginDock = cOriginDock;
    inputs.DestinyDock = cDestinyDock;
    inputs.HotSpotPercent = FHotSpotPercent;
    inputs.NamePosition = FRouteRecord.NamePosition;
    inputs.PathType = FRouteRecord.PathType;
    inputs.OriginArrow = FOriginArrow;
    inputs.DestinyArrow = FDestinyArrow;
    inputs.Offset = pOffset;
    inputs.Parent = FParent;
    // A view is no command: the rows the tables take are those of the ends at natural size, in
    // the model units the save writes, so that a zoom's rounding of the pixels never gives the
    // route another kind and the relationship's own hot spot stays in force at every zoom. At
    // natural size the pixels are the model's units themselves.
    int scrollX = 0, scrollY = 0;
    double zoom = 100;
    if (FOrigin && FDestiny && FParent && FParent->cViewPlace(scrollX, scrollY, zoom) && zoom != 100)
        inputs.ModelRects =
            FOrigin->cModelBounds(inputs.OriginModelRect) && FDestiny->cModelBounds(inputs.DestinyModelRect);
    if (!inputs.ModelRects)
        inputs.OriginModelRect = inputs.DestinyModelRect = TRect{};
    return inputs;
}

void comTCxn::FRouteCompute(const QPoint& pOffset, bool pGhost)
{
    if (pGhost) {
        // A drag's ghost shows where the route would run; it changes nothing of the relationship.
        // The route record remembers its last path type, and a new type resets the hot spot: a
        // ghost passing over other types must not leave a hot spot the window never took, nor
        // one that the snapshot before the move then records.
        const kClassPath committed = FRouteRecord;
        const int hotSpot = FHotSpotPercent;
        const ePathType pathType = cPathType;
        const bool exists = cHotSpotExists, vertical = cHotSpotVertical;
        const int break0 = cHotSpotBreak_0, break100 = cHotSpotBreak_100;
        const int pointX = cHotSpotPointX, pointY = cHotSpotPointY;
        FRouteComputeWith(pOffset, true);
        FRouteRecord = committed;
        if (FHotSpotPercent != hotSpot) {
            FHotSpotPercent = hotSpot;
            FRecordedChanged();
        }
        cPathType = pathType;
        cHotSpotExists = exists;
        cHotSpotVertical = vertical;
        cHotSpotBreak_0 = break0;
        cHotSpotBreak_100 = break100;
        cHotSpotPointX = pointX;
        cHotSpotPointY = pointY;
        // The route read from the connector is the ghost's until it is routed again.
        FRouteKept = false;
        return;
    }
    FRouteComputeWith(pOffset, false);
}

bool comTCxn::FSameShape(const RouteInputs& pOne, const RouteInputs& pOther)
{
    // Both made alike but for the place of the whole route, its hot spot and its label place.
    RouteInputs moved = pOne;
    const int dx = pOther.OriginRect.Left - pOne.OriginRect.Left, dy = pOther.OriginRect.Top - pOne.OriginRect.Top;
    moved.OriginRect = TRect{pOne.OriginRect.Left + dx, pOne.OriginRect.Top + dy, pOne.OriginRect.Right + dx,
                             pOne.OriginRect.Bottom + dy};
    moved.DestinyRect = TRect{pOne.DestinyRect.Left + dx, pOne.DestinyRect.Top + dy, pOne.DestinyRect.Right + dx,
                              pOne.DestinyRect.Bottom + dy};
    // The case follows from where the ends stand to each other, not from where they stand.
    const int mx = pOther.OriginModelRect.Left - pOne.OriginModelRect.Left;
    const int my = pOther.OriginModelRect.Top - pOne.OriginModelRect.Top;
    const auto shifted = [mx, my](const TRect& pRect) {
        return TRect{pRect.Left + mx, pRect.Top + my, pRect.Right + mx, pRect.Bottom + my};
    };
    moved.OriginModelRect = shifted(pOne.OriginModelRect);
    moved.DestinyModelRect = shifted(pOne.DestinyModelRect);
    moved.HotSpotPercent = pOther.HotSpotPercent;
    moved.NamePosition = pOther.NamePosition;
    return moved == pOther;
}

QPoint comTCxn::cRouteShift(bool& pShapeChanged, bool& pStale) const
{
    const RouteInputs now = FRouteInputsNow(QPoint(0, 0));
    pShapeChanged = !FRouteKept || !FSameShape(FRouteKeptFor, now);
    if (pShapeChanged) {
        pStale = true;
        return QPoint();
    }
    const QPoint shift(now.OriginRect.Left - FRouteKeptFor.OriginRect.Left,
                       now.OriginRect.Top - FRouteKeptFor.OriginRect.Top);
    pStale = !shift.isNull() || FRouteKeptFor.HotSpotPercent != now.HotSpotPercent
             || FRouteKeptFor.NamePosition != now.NamePosition;
    return shift;
}

bool comTCxn::cRouteSettle(bool pShapeOnly)
{
    if (!FOrigin || !FDestiny)
        return false;
    bool shapeChanged = false, stale = false;
    cRouteShift(shapeChanged, stale);
    if (pShapeOnly ? !shapeChanged : !stale)
        return false;
    const int hotSpot = FHotSpotPercent, originDock = cOriginDock, destinyDock = cDestinyDock;
    FRouteCompute(QPoint(0, 0), false);
    return hotSpot != FHotSpotPercent || originDock != cOriginDock || destinyDock != cDestinyDock;
}

void comTCxn::FRouteComputeWith(const QPoint& pOffset, bool pGhost)
{
    // The hot spot is the relationship's own (its row's BreakX): a route of the path type the
    // last one had keeps it, also where the route record would set it anew (a simple route sets
    // 0, though it has no movable segment to place). Only a route of another path type lets the
    // record reset it, as a movable segment that appears or changes its kind starts anew. So a
    // scroll, a zoom or a paint never changes it (the kind is chosen in model units), and a move
    // only where the route changes kind.
    const bool keepHotSpot = !pGhost && FRouteMade;
    const ePathType pathTypeBefore = FRouteRecord.PathType;
    const int keptHotSpot = FHotSpotPercent;
    RouteInputs inputs;
    if (!pGhost) {
        // Making a route twice from the same inputs gives the same route: the one kept is drawn.
        inputs = FRouteInputsNow(pOffset);
        if (FRouteKept && cKeepBetweenPaints && inputs == FRouteKeptFor) {
            FRouteApply();
            return;
        }
        FRouteRecord.cSetOffset(pOffset, eCxnBoth);
    } else {
        // A drag's working path leaves the record with displaced ends.
        const QPoint back(-pOffset.x(), -pOffset.y());
        const bool originMoves = FOrigin && FOrigin->cSelected();
        const bool destinyMoves = FDestiny && FDestiny->cSelected();
        if (originMoves && destinyMoves)
            FRouteRecord.cSetOffset(back, eCxnBoth);
        else if (originMoves)
            FRouteRecord.cSetOffset(back, eCxnOrigin);
        else if (destinyMoves)
            FRouteRecord.cSetOffset(back, eCxnDestiny);
    }
    if (!pGhost && inputs.ModelRects)
        FRouteRecord.cGiveCase(FRouteRecord.cCaseFor(inputs.OriginModelRect, cOriginDock, inputs.DestinyModelRect,
                                                     cDestinyDock));
    FRouteRecord.cSetEnds(FOrigin, cOriginDock, FDestiny, cDestinyDock, FHotSpotPercent, 0);
    FRouteRecord.cTakeOwnCase();
    QPoint hotSpot;
    FRouteRecord.cGetRoute(FPathQuant, FPathPoints, cHotSpotExists, cHotSpotVertical, cHotSpotBreak_0,
                           cHotSpotBreak_100, hotSpot);
    FPathQuant = std::clamp(FPathQuant, 0, 6);
    if (FPathQuant >= 2) {
        // The docks lie on the bounds; diamonds and circles are met on their outline.
        if (FOrigin) {
            const int dock = FRouteRecord.OriginDock;
            FPathPoints[0] += FOrigin->cConnectorBoundaryPoint(dock) - kfgDockPoint(FOrigin->BoundsRect(), dock);
        }
        if (FDestiny) {
            const int dock = FRouteRecord.DestinyDock;
            FPathPoints[size_t(FPathQuant - 1)] +=
                FDestiny->cConnectorBoundaryPoint(dock) - kfgDockPoint(FDestiny->BoundsRect(), dock);
        }
    }
    SetcHotSpotPercent(keepHotSpot && FRouteRecord.PathType == pathTypeBefore ? keptHotSpot
                                                                              : FRouteRecord.HotSpotPercent);
    // A route of another kind, after ends that moved, starts the percent anew: that is the
    // relationship's now, which the save writes as it writes the move.
    if (keepHotSpot && FHotSpotPercent != keptHotSpot)
        cPositionChanged = true;
    cPathType = FRouteRecord.PathType;
    cHotSpotPointX = cHotSpotExists ? hotSpot.x() : -1;
    cHotSpotPointY = cHotSpotExists ? hotSpot.y() : -1;
    if (pGhost)
        return;
    cOriginDock = FRouteRecord.OriginDock;
    cDestinyDock = FRouteRecord.DestinyDock;
    if (FPathQuant >= 1) {
        cOriginPointX = FPathPoints[0].x();
        cOriginPointY = FPathPoints[0].y();
        cDestinyPointX = FPathPoints[size_t(FPathQuant - 1)].x();
        cDestinyPointY = FPathPoints[size_t(FPathQuant - 1)].y();
    }
    FDrawQuant = FPathQuant;
    FDrawPoints = FPathPoints;
    if (FOriginArrow || FDestinyArrow)
        FArrowsCompute();
    // The path type and percent the route leaves are inputs of the next one; the ends, zooms,
    // arrows and window are not changed by making it.
    inputs.OriginDock = cOriginDock;
    inputs.DestinyDock = cDestinyDock;
    inputs.HotSpotPercent = FHotSpotPercent;
    inputs.NamePosition = FRouteRecord.NamePosition;
    inputs.PathType = FRouteRecord.PathType;
    FRouteKeptFor = inputs;
    FRouteKept = true;
    FRouteMade = true;
    // The route the window's paint measures the connector by.
    if (FParent)
        FParent->cControlMoved(this);
}

// The kept route's read-outs, written again as making it again would write them: the route,
// its ends and arrows are the connector's own and unchanged since.
void comTCxn::FRouteApply()
{
    cHotSpotExists = FRouteRecord.HotSpotExists;
    cHotSpotVertical = FRouteRecord.HotSpotVertical;
    cHotSpotBreak_0 = FRouteRecord.HotSpotBreak_0;
    cHotSpotBreak_100 = FRouteRecord.HotSpotBreak_100;
    cPathType = FRouteRecord.PathType;
    cHotSpotPointX = cHotSpotExists ? FRouteRecord.HotSpotPoint.x() : -1;
    cHotSpotPointY = cHotSpotExists ? FRouteRecord.HotSpotPoint.y() : -1;
    if (FPathQuant >= 1) {
        cOriginPointX = FPathPoints[0].x();
        cOriginPointY = FPathPoints[0].y();
        cDestinyPointX = FPathPoints[size_t(FPathQuant - 1)].x();
        cDestinyPointY = FPathPoints[size_t(FPathQuant - 1)].y();
    }
}

int comTCxn::FLineWidth() const
{
    return std::max(1, static_cast<int>(std::ceil(2 * cScale() / 100.0)));
}

void comTCxn::FArrowsCompute()
{
    if (FDrawQuant < 2)
        return;
    float length = static_cast<float>(12 * cScale() / 100);
    if (!(length > 3.0f))
        length = 3.0f;
    float half = length * 0.5f;
    if (!(half > 1.5f))
        half = 1.5f;
    FArrowSize = QPoint(kSymbolMath::FRoundAway(length), kSymbolMath::FRoundAway(half));
    if (FOriginArrow && cOriginDock != eDockCenter)
        FArrowHeadCompute(true, FArrowOriginF, FArrowOrigin);
    if (FDestinyArrow && cDestinyDock != eDockCenter)
        FArrowHeadCompute(false, FArrowDestinyF, FArrowDestiny);
}

void comTCxn::FArrowHeadCompute(bool pAtOrigin, std::array<float, 6>& pFloat, std::array<QPoint, 3>& pPixel)
{
    float length = static_cast<float>(12 * cScale() / 100);
    if (!(length > 3.0f))
        length = 3.0f;
    float half = length * 0.5f;
    if (!(half > 1.5f))
        half = 1.5f;
    const size_t t = pAtOrigin ? 0 : size_t(FDrawQuant - 1);
    const size_t n = pAtOrigin ? 1 : size_t(FDrawQuant - 2);
    const QPoint tip = FDrawPoints[t];
    const float dx = float(tip.x() - FDrawPoints[n].x());
    const float dy = float(tip.y() - FDrawPoints[n].y());
    const float dist = std::sqrt(dx * dx + dy * dy);
    float ux = 0, uy = -1;
    if (dist >= 0.5f) {
        ux = dx / dist;
        uy = dy / dist;
    } else {
        switch (kfgDockSide(pAtOrigin ? cOriginDock : cDestinyDock)) {
        case 3: ux = 0; uy = 1; break;
        case 4: ux = 0; uy = -1; break;
        case 5: ux = 1; uy = 0; break;
        case 6: ux = -1; uy = 0; break;
        default: break;
        }
    }
    const float bx = tip.x() - length * ux;
    const float by = tip.y() - length * uy;
    pFloat = {float(tip.x()), float(tip.y()), bx - half * uy, by + half * ux, bx + half * uy, by - half * ux};
    for (int i = 0; i < 3; ++i)
        pPixel[size_t(i)] = QPoint(kSymbolMath::FRoundAway(pFloat[size_t(2 * i)]), kSymbolMath::FRoundAway(pFloat[size_t(2 * i + 1)]));
    const int w = FLineWidth();
    const float shift = w * 0.5f > 1.0f ? w * 0.5f : 1.0f;
    FDrawPoints[t] = QPoint(kSymbolMath::FRoundAway(bx + shift * ux), kSymbolMath::FRoundAway(by + shift * uy));
}

bool comTCxn::cSetConnector(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock)
{
    if (pOrigin != FOrigin || pDestiny != FDestiny) {
        if (FOrigin)
            FOrigin->FEndDetach(this);
        if (FDestiny)
            FDestiny->FEndDetach(this);
        FOrigin = pOrigin;
        FDestiny = pDestiny;
        if (FOrigin)
            FOrigin->FEndAttach(this);
        if (FDestiny)
            FDestiny->FEndAttach(this);
        FRecordedChanged();
    }
    cOriginDock = pOriginDock;
    cDestinyDock = pDestinyDock;
    if (FParent)
        FParent->cControlMoved(this);
    try {
        FRouteCompute(QPoint(0, 0), false);
        cPathType = FRouteRecord.PathType;
        FUpdateValueFlags();
        return true;
    } catch (...) {
        return false;
    }
}

void comTCxn::cChangeConnectorFinish(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock)
{
    cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock);
    SetcHotSpotPercent(FRouteRecord.HotSpotPercent);
    cPathType = FRouteRecord.PathType;
    FRouteCompute(QPoint(0, 0), false);
    SetcHotSpotPercent(FRouteRecord.HotSpotPercent);
    cDraw(0, 0);
}

bool comTCxn::cIsOver(const QPoint& pPoint, double pZoom, int pSlack) const
{
    int tolerance = kSymbolMath::FRoundAway(pZoom * 4.0 / 100.0);
    if (tolerance <= 3)
        tolerance = 4;
    tolerance += pSlack;
    for (int i = 0; i + 1 < FDrawQuant; ++i)
        if (kfgPointOnSegment(pPoint.x(), pPoint.y(), FDrawPoints[size_t(i)], FDrawPoints[size_t(i + 1)], tolerance))
            return true;
    return false;
}

int comTCxn::cIsNearSide(const QPoint& pPoint) const
{
    const QPoint first = FDrawPoints[0];
    const QPoint last = FDrawPoints[size_t(std::max(0, FDrawQuant - 1))];
    const int toOrigin = std::abs(pPoint.x() - first.x()) + std::abs(pPoint.y() - first.y());
    const int toDestiny = std::abs(pPoint.x() - last.x()) + std::abs(pPoint.y() - last.y());
    return toOrigin < toDestiny ? eCxnOrigin : eCxnDestiny;
}

bool comTCxn::cPointIsNearHotSpot(const QPoint& pPoint) const
{
    if (!cHotSpotExists)
        return false;
    return std::abs(pPoint.x() - cHotSpotPointX) <= cHotSpotSize + 1
        && std::abs(pPoint.y() - cHotSpotPointY) <= cHotSpotSize + 1;
}

void comTCxn::cHintBuild()
{
    QString text;
    if (!cName.isEmpty() && !kfgIsGenericCxnName(cName))
        text = cName + QStringLiteral("\r\n");
    text += cConnectorDesc();
    if (!cDescription.isEmpty())
        text += QStringLiteral("\r\n") + cDescription;
    Hint = text;
}

QString comTCxn::cToolTipText() const
{
    return Hint.isEmpty() ? QString() : Qt::convertFromPlainText(Hint, Qt::WhiteSpaceNormal);
}

void comTCxn::cReadPoints(int& pQuant, std::array<QPoint, 6>& pPoints) const
{
    pQuant = FPathQuant;
    pPoints = FPathPoints;
}

TRect comTCxn::cGetCxnRect() const
{
    TRect rect{50000, 50000, 0, 0};
    for (int i = 0; i < FDrawQuant; ++i) {
        const QPoint p = FDrawPoints[size_t(i)];
        rect.Left = std::min(rect.Left, p.x());
        rect.Right = std::max(rect.Right, p.x());
        rect.Top = std::min(rect.Top, p.y());
        rect.Bottom = std::max(rect.Bottom, p.y());
    }
    return rect;
}
