/*
 * Turns a connector's docks and end rectangles, or failing those its stored points, into a line, a
 * label and arrowheads on a canvas. cDraw runs the steps in a fixed order: route, arrow geometry,
 * line, label, arrowheads. Geometry stays in logical units until FDevice or a similar local
 * mapping applies zoom and placement just before drawing. FRouteRecord carries the label position
 * from routing to FDrawLabel, and FDrawTextLine notes each word it draws in parallel lists that
 * the cTextRun accessors read.
 */
#include "diagram/kClassPrintCxn.h"
#include "diagram/kfgSymbolMath.h"

#include "diagram/kfgDocks.h"
#include "diagram/kfgSymbols.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgCanvas.h"
#include "util/kfgGeometry.h"
#include "util/kfgMessages.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

int sign(int pValue)
{
    return pValue > 0 ? 1 : (pValue < 0 ? -1 : 0);
}

} // namespace

// Scales and rounds first, then adds the whole-number placement, so moving the drawing never
// changes how a coordinate rounds. With zoom factor 0.5, target left 20 and origin 10, x = 100
// becomes 50 + 20 - 10 = 60.
QPoint kClassPrintCxn::FDevice(const QPoint& pLogical) const
{
    return QPoint(kSymbolMath::FRoundAway(pLogical.x() * cZoomFactor) + cTarget.Left - cOrigin.x(),
                  kSymbolMath::FRoundAway(pLogical.y() * cZoomFactor) + cTarget.Top - cOrigin.y());
}

// Docks 3 to 5 lie on the top half, 6 to 8 on the bottom, 9 to 11 on the left and 12 to 14 on the
// right. One coordinate is kept and the other recomputed from the outline. For a diamond in a
// rectangle of 100 by 60 at (0, 0), a dock 10 point with y = 15 gives t = -0.5 and a reach of 0.5,
// so x = 50 - 0.5 * 50 = 25.
QPoint kClassPrintCxn::FDockPointOnShape(const TRect& pRect, int pDock, int pType)
{
    QPoint p = kfgDockPoint(pRect, pDock);
    const bool diamond = kfgIsObjGateway(pType);
    const bool ellipse = kfgIsObjStartEvent(pType) || kfgIsObjIntermediateEvent(pType) || kfgIsObjEndEvent(pType);
    if (pDock == eDockCenter || (!diamond && !ellipse))
        return p;
    const double cx = 0.5 * (pRect.Left + pRect.Right), cy = 0.5 * (pRect.Top + pRect.Bottom);
    double hw = 0.5 * (pRect.Right - pRect.Left), hh = 0.5 * (pRect.Bottom - pRect.Top);
    // Half extents of at least 1 keep the divisions below from dividing by zero on a flat
    // rectangle.
    if (hw <= 1)
        hw = 1;
    if (hh <= 1)
        hh = 1;
    // Gives the share of the half extent that the outline reaches at offset t from the centre: 1
    // at the middle, 0 at the corner or pole. The clamp holds a point outside the rectangle at 0
    // and keeps the square root from going negative.
    auto reach = [&](double t) {
        t = std::clamp(t, -1.0, 1.0);
        return diamond ? 1 - std::abs(t) : std::sqrt(std::max(0.0, 1 - t * t));
    };
    if (pDock >= 9 && pDock <= 14) {
        const double r = reach((p.y() - cy) / hh);
        p.setX(kSymbolMath::FRoundAway(pDock <= 11 ? cx - r * hw : cx + r * hw));
    } else if (pDock >= 3 && pDock <= 8) {
        const double r = reach((p.x() - cx) / hw);
        p.setY(kSymbolMath::FRoundAway(pDock <= 5 ? cy - r * hh : cy + r * hh));
    }
    return p;
}

// Takes a snapshot of the current end points and destiny side, so these must be set before the
// call.
RouteData kClassPrintCxn::FRouteData() const
{
    RouteData data;
    // The zoom goes in as a percentage: a factor of 0.5 is passed as 50.
    data.Reserved = kSymbolMath::FRoundAway(100 * cZoomFactor);
    data.NamePosition = cNamePosition;
    data.HotSpotPercent = cHotSpotPercent;
    data.DestinyPoint = FDestinyPoint;
    data.DestinySide = FDestinySide;
    data.DestinyRect = cDestinyRect;
    data.OriginPoint = FOriginPoint;
    return data;
}

// A false result leaves FDrawPoints, cPoints and cQuantPoints as they were, which lets cDraw fall
// back to the points it was given. Success overwrites all three. An end rectangle without width or
// height makes routing fail at once.
bool kClassPrintCxn::FRouteFromDocks()
{
    if (cOriginRect.Right <= cOriginRect.Left || cOriginRect.Bottom <= cOriginRect.Top
        || cDestinyRect.Right <= cDestinyRect.Left || cDestinyRect.Bottom <= cDestinyRect.Top)
        return false;
    FOriginPoint = FDockPointOnShape(cOriginRect, cOriginDock, cOriginType);
    FDestinyPoint = FDockPointOnShape(cDestinyRect, cDestinyDock, cDestinyType);
    FOriginSide = kfgDockSide(cOriginDock);
    FDestinySide = kfgDockSide(cDestinyDock);
    if (!FRouteRecord.cRouteAndPlaceLabel(cOriginRect, FOriginSide, FRouteData()))
        return false;
    int n = 0;
    std::array<QPoint, 6> points{};
    bool exists = false, vertical = false;
    int break0 = 0, break100 = 0;
    QPoint hotSpot;
    FRouteRecord.cGetRoute(n, points, exists, vertical, break0, break100, hotSpot);
    if (n < 2)
        return false;
    // The point arrays hold six entries, so a larger count must not get through to the loops that
    // index them.
    cQuantPoints = std::min(n, 6);
    FDrawPoints = points;
    cPoints = points;
    return true;
}

// Builds the triangle in logical units from the tip and two wings, FArrowSize.x() away from the
// shape and FArrowSize.y() to each side. With a size of (12, 6), a tip at (100, 50) on side 3 gets
// wings at (94, 38) and (106, 38). FArrowSize must be set beforehand.
void kClassPrintCxn::FCalcArrow(const QPoint& pTip, int pDock, std::array<QPoint, 3>& pArrow)
{
    const int l = FArrowSize.x(), h = FArrowSize.y(), x = pTip.x(), y = pTip.y();
    pArrow[0] = pTip;
    switch (kfgDockSide(pDock)) {
    case 3: pArrow[1] = {x - h, y - l}; pArrow[2] = {x + h, y - l}; break;
    case 4: pArrow[1] = {x - h, y + l}; pArrow[2] = {x + h, y + l}; break;
    case 5: pArrow[1] = {x - l, y - h}; pArrow[2] = {x - l, y + h}; break;
    case 6: pArrow[1] = {x + l, y - h}; pArrow[2] = {x + l, y + h}; break;
    // Only the tip: a degenerate triangle that never shows an earlier drawing's wings.
    default: pArrow[1] = pArrow[2] = pTip; break;
    }
}

void kClassPrintCxn::FCalcArrowAtOrigin()
{
    FCalcArrow(FOriginPoint, cOriginDock, FArrowOrigin);
}

void kClassPrintCxn::FCalcArrowAtDestiny()
{
    // A dock out of range is logged but does not stop the drawing; the triangle is still computed
    // from whatever side kfgDockSide returns.
    if (cDestinyDock < eDockCenter || cDestinyDock > eDockRightBottom)
        kfgLogWarning(QStringLiteral(" EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n ")
                      + QStringLiteral("FCalcArrowAtDestiny"));
    FCalcArrow(FDestinyPoint, cDestinyDock, FArrowDestiny);
    // At a right dock the end point moves two arrow lengths to the left; only the label anchor
    // of a connector drawn from its stored path reads it afterwards.
    if (kfgDockSide(cDestinyDock) == 6)
        FDestinyPoint.rx() -= 2 * FArrowSize.x();
}

// Pulls the line's ends back to the base of the arrowheads so that the stroke does not cover the
// tip. The triangles use FOriginPoint and FDestinyPoint, which are copies, so shifting FDrawPoints
// leaves the tips in place: an end at (100, 50) on side 3 stops the line at (100, 38) while the
// tip stays at (100, 50).
void kClassPrintCxn::FPrepareArrows()
{
    FArrowSize = QPoint(12, 6);
    auto outward = [this](QPoint& pPoint, int pDock) {
        switch (kfgDockSide(pDock)) {
        case 3: pPoint.ry() -= FArrowSize.x(); break;
        case 4: pPoint.ry() += FArrowSize.x(); break;
        case 5: pPoint.rx() -= FArrowSize.x(); break;
        case 6: pPoint.rx() += FArrowSize.x(); break;
        default: break;
        }
    };
    if (cOriginArrow) {
        FCalcArrowAtOrigin();
        outward(FDrawPoints[0], cOriginDock);
    }
    if (cDestinyArrow) {
        FCalcArrowAtDestiny();
        outward(FDrawPoints[size_t(cQuantPoints - 1)], cDestinyDock);
    }
}

void kClassPrintCxn::cDraw()
{
    // The word lists are emptied before the early returns, so a draw that stops there reports no
    // words from the previous one.
    FTextRuns.clear();
    FTextRunPos.clear();
    FTextRunHeight.clear();
    FTextRunWidth.clear();
    FTextRunAscent.clear();
    FTextRunEmHeight.clear();
    if (!cMethodology || !cCanvas)
        return;
    const bool routed = FRouteFromDocks();
    if (!routed && cQuantPoints < 2)
        return;
    cQuantPoints = std::min(cQuantPoints, 6);
    cOriginArrow = cMethodology->cCxnDataArrowOrigin(cConnectorType);
    cDestinyArrow = cMethodology->cCxnDataArrowDestiny(cConnectorType);
    // The ends are read from the path about to be drawn, routed or stored, and must be copied
    // before FPrepareArrows shifts the line's ends.
    FOriginPoint = FDrawPoints[0];
    FDestinyPoint = FDrawPoints[size_t(cQuantPoints - 1)];
    FOriginSide = kfgDockSide(cOriginDock);
    FDestinySide = kfgDockSide(cDestinyDock);
    FPrepareArrows();
    // Below a factor of 0.61 the line is one pixel wide; above that it follows twice the zoom,
    // rounded up: 2 at 1.0 and 3 at 1.2.
    FPenWidth = cZoomFactor < 0.61 ? 1 : std::max(1, static_cast<int>(std::ceil(2 * cZoomFactor)));
    // The canvas pen set here matters for the plain polyline; FModernPolyline builds its own pen
    // from cLineStyle. The dash pen replaces the whole canvas pen, so the previous one is put back
    // afterwards.
    if (cLineStyle == psDot) {
        const kPen saved = cCanvas->cPen();
        cCanvas->cPen() = kfgCreateDashPen(FPenWidth, cLineColor, static_cast<int>(100 * cZoomFactor));
        FDrawPolyline();
        cCanvas->cPen() = saved;
    } else {
        kfgSetPen(*cCanvas, FPenWidth, pmCopy, cLineStyle, cLineColor);
        FDrawPolyline();
    }
    cCanvas->cBrush().cSetStyle(bsClear);
    // The font has to be in place before FDrawLabel, which measures the text to position it.
    kfgSetCanvasFont(*cCanvas, QStringLiteral("Verdana"), 11, cLineColor, true);
    kfgSetCanvasFontSize(*cCanvas, 11, cZoom);
    // A stored path keeps its own points, but the label still needs NamePoint and NameRegion,
    // which FDrawLabel reads from the route record. The result is ignored because the line is
    // already drawn.
    if (!routed)
        FRouteRecord.cRouteAndPlaceLabel(cOriginRect, FOriginSide, FRouteData());
    FDrawLabel();
    // Arrowheads get a thin solid pen and a filled brush, so they stay solid even when the line is
    // dashed.
    kfgSetPen(*cCanvas, 1, pmCopy, psSolid, cLineColor);
    kfgSetBrush(*cCanvas, bsSolid, cLineColor);
    FDrawArrowheads();
}

// Fills FCanvasPoints, which FModernPolyline reads, so the mapping must come first. The plain
// polyline with sharp corners is the fallback when the rounded one returns false.
void kClassPrintCxn::FDrawPolyline()
{
    for (int i = 0; i < cQuantPoints; ++i)
        FCanvasPoints[size_t(i)] = FDevice(FDrawPoints[size_t(i)]);
    if (FModernPolyline())
        return;
    cCanvas->cPolyline(QList<QPoint>(FCanvasPoints.begin(), FCanvasPoints.begin() + cQuantPoints));
}

bool kClassPrintCxn::FModernPolyline()
{
    if (!cCanvas || !cCanvas->cPainter() || cQuantPoints < 2 || cLineStyle == psClear)
        return false;
    // The corner radius grows with the zoom but never drops below 3 pixels: 7 at a factor of 1.0,
    // 4 at 0.5 and 3 at 0.25.
    int radius = static_cast<int>(std::ceil(7 * cZoomFactor));
    if (radius <= 2)
        radius = 3;
    const auto& p = FCanvasPoints;
    QPainterPath path(p[0]);
    for (int i = 1; i + 1 < cQuantPoints; ++i) {
        const QPoint a = p[size_t(i - 1)], q = p[size_t(i)], b = p[size_t(i + 1)];
        const int d1 = std::abs(q.x() - a.x()) + std::abs(q.y() - a.y());
        const int d2 = std::abs(b.x() - q.x()) + std::abs(b.y() - q.y());
        // A corner may use at most half of the shorter neighbouring segment, so the curves at both
        // ends of a segment cannot overlap. A segment of 8 pixels limits the radius to 4.
        const int rr = std::min(radius, std::min(d1, d2) / 2);
        // Rounding needs both segments to be horizontal or vertical, because the sign steps move
        // along an axis; a slanted segment gets a sharp corner. From (0, 0) over (50, 0) to (50,
        // 40) with radius 7, the line runs to (43, 0) and curves to (50, 7).
        if (rr >= 1 && (a.x() == q.x() || a.y() == q.y()) && (b.x() == q.x() || b.y() == q.y())) {
            path.lineTo(q - rr * QPoint(sign(q.x() - a.x()), sign(q.y() - a.y())));
            path.quadTo(q, q + rr * QPoint(sign(b.x() - q.x()), sign(b.y() - q.y())));
        } else
            path.lineTo(q);
    }
    path.lineTo(p[size_t(cQuantPoints - 1)]);
    // Dash intervals in pen widths: drawn and skipped in turn.
    QList<qreal> dashes;
    switch (cLineStyle) {
    case psSolid: break;
    case psDash: dashes = {6, 3}; break;
    case psDashDot: dashes = {6, 3, 1, 3}; break;
    case psDashDotDot: dashes = {6, 3, 1, 3, 1, 3}; break;
    case psAlternate: dashes = {1, 2}; break;
    // psDot lands here, as does any style not listed.
    default: dashes = {1, 3}; break;
    }
    QPen pen(kColorToQColor(cLineColor), FPenWidth);
    // Square caps would lengthen each dash by half a pen width at both ends and eat into the gaps,
    // so dashed lines use flat caps.
    if (!dashes.isEmpty()) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    } else
        pen.setCapStyle(Qt::SquareCap);
    QPainter& painter = *cCanvas->cPainter();
    // Saving and restoring keeps the antialiasing, brush and pen set here from reaching the label
    // and arrowheads drawn later.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(path);
    painter.restore();
    return true;
}

// A centre dock has no direction to point in, so it gets a dot 12 logical units across instead of
// a triangle. Otherwise the triangle is converted to device units in place, so it must be
// recomputed by FPrepareArrows before each draw.
void kClassPrintCxn::FDrawArrowheads()
{
    auto drawEnd = [&](int pDock, const QPoint& pTip, std::array<QPoint, 3>& pArrow) {
        if (pDock == eDockCenter) {
            const int half = 12 / 2;
            TRect dot{kSymbolMath::FRoundAway((pTip.x() - half) * cZoomFactor), kSymbolMath::FRoundAway((pTip.y() - half) * cZoomFactor),
                      kSymbolMath::FRoundAway((pTip.x() + half) * cZoomFactor), kSymbolMath::FRoundAway((pTip.y() + half) * cZoomFactor)};
            kfgOffsetRect(dot, QPoint(cTarget.Left - cOrigin.x(), cTarget.Top - cOrigin.y()));
            cCanvas->cEllipse(dot.Left, dot.Top, dot.Right, dot.Bottom);
            return;
        }
        for (QPoint& point : pArrow)
            point = FDevice(point);
        cCanvas->cPolygon(QList<QPoint>(pArrow.begin(), pArrow.end()));
    };
    if (cOriginArrow)
        drawEnd(cOriginDock, FOriginPoint, FArrowOrigin);
    if (cDestinyArrow)
        drawEnd(cDestinyDock, FDestinyPoint, FArrowDestiny);
}

// A positive FTE value, when flagged and shown, takes the place of the name; a generic name yields
// no text.
void kClassPrintCxn::FDrawLabel()
{
    QString text;
    if (cFlagFTE && cShowFTE && cValueFTE > Currency())
        text = cValueFTE.toText().replace(QLatin1Char('.'), QLocale().decimalPoint());
    else if (!kfgIsGenericCxnName(cName))
        text = cName;
    const QStringList lines = kfgCxnLabelLines(text);
    int width = 0, height = 0;
    for (const QString& line : lines) {
        width = std::max(width, cCanvas->cTextWidth(line));
        height += cCanvas->cTextHeight(line);
    }
    const QPoint anchor = FDevice(FRouteRecord.NamePoint);
    const int x = anchor.x(), y = anchor.y();
    const int region = FRouteRecord.NameRegion;
    // Regions 2 to 10 form a three by three grid around the anchor, row by row. Region 2 puts the
    // label above and to the left, region 7 (column 2, row 1) to the right and centred vertically.
    // Other values centre it on the anchor.
    const int column = region >= 2 && region <= 10 ? (region - 2) % 3 : 1;
    const int row = region >= 2 && region <= 10 ? (region - 2) / 3 : 1;
    int left = column == 0 ? x - width : column == 2 ? x : x - width / 2;
    int top = row == 0 ? y - height : row == 2 ? y : y - height / 2;
    // Position 61 keeps the label clear of the destiny shape on the side the last segment comes
    // from. If that segment runs upwards, the label's top is pushed to at least the gap below the
    // shape's bottom edge; the other three directions work alike.
    if (cNamePosition == 61 && cQuantPoints >= 2) {
        const QPoint a = FDevice(FDrawPoints[size_t(cQuantPoints - 2)]);
        const QPoint b = FDevice(FDrawPoints[size_t(cQuantPoints - 1)]);
        const int dx = cTarget.Left - cOrigin.x(), dy = cTarget.Top - cOrigin.y();
        auto scaled = [&](int v) { return static_cast<int>(std::floor(v * cZoomFactor + 0.5)); };
        const TRect r{scaled(cDestinyRect.Left) + dx, scaled(cDestinyRect.Top) + dy, scaled(cDestinyRect.Right) + dx,
                      scaled(cDestinyRect.Bottom) + dy};
        int gap = cCanvas->cTextHeight(QStringLiteral("X")) / 2;
        if (gap <= 2)
            gap = 3;
        if (std::abs(b.x() - a.x()) < std::abs(b.y() - a.y()))
            top = b.y() < a.y() ? std::max(top, r.Bottom + gap) : std::min(top, r.Top - gap - height);
        else
            left = b.x() < a.x() ? std::max(left, r.Right + gap) : std::min(left, r.Left - gap - width);
    }
    FLabelFrame = TRect{left, top, left + width, top + height};
    cCanvas->cBrush().cSetStyle(bsClear);
    int lineTop = top;
    for (const QString& line : lines) {
        FDrawTextLine(left, lineTop, line);
        lineTop += cCanvas->cTextHeight(line);
    }
}

// The line is drawn once as a whole; splitting it serves the word records alone. A word's x is the
// line's x plus the width of the text before it, blanks included: in "Send order" the second word
// starts after the width of "Send ".
void kClassPrintCxn::FDrawTextLine(int pX, int pY, const QString& pLine)
{
    if (!pLine.isEmpty()) {
        const int h = cCanvas->cTextHeight(pLine);
        QFont font = cCanvas->cFont().cQFont();
        const QFontMetrics metrics(font);
        const int ascent = std::max(1, metrics.ascent());
        const int em = std::max(1, QFontInfo(font).pixelSize());
        int i = 0;
        while (i < pLine.size()) {
            while (i < pLine.size() && pLine[i].unicode() < 33)
                ++i;
            const int start = i;
            while (i < pLine.size() && pLine[i].unicode() >= 33)
                ++i;
            // Trailing blanks leave an empty word, which must not be recorded.
            if (i == start)
                break;
            const QString word = pLine.mid(start, i - start);
            FTextRuns << word;
            FTextRunPos << QPoint(pX + cCanvas->cTextWidth(pLine.left(start)), pY);
            FTextRunHeight << h;
            FTextRunWidth << cCanvas->cTextWidth(word);
            FTextRunAscent << ascent;
            FTextRunEmHeight << em;
        }
    }
    cCanvas->cTextOut(pX, pY, pLine);
}

void kClassPrintCxn::cTextRunText(int pIndex, QString& pText) const
{
    if (pIndex >= 0 && pIndex < FTextRuns.size())
        pText = FTextRuns[pIndex];
}

// The run lists are appended to together, so one index addresses the same word in each of them.
QPoint kClassPrintCxn::cTextRunPos(int pIndex) const
{
    return pIndex >= 0 && pIndex < FTextRunPos.size() ? FTextRunPos[pIndex] : QPoint(0, 0);
}

int kClassPrintCxn::cTextRunWidth(int pIndex) const
{
    return pIndex >= 0 && pIndex < FTextRunWidth.size() ? FTextRunWidth[pIndex] : 0;
}

int kClassPrintCxn::cTextRunAscent(int pIndex) const
{
    return pIndex >= 0 && pIndex < FTextRunAscent.size() ? FTextRunAscent[pIndex] : 0;
}

int kClassPrintCxn::cTextRunEmHeight(int pIndex) const
{
    return pIndex >= 0 && pIndex < FTextRunEmHeight.size() ? FTextRunEmHeight[pIndex] : 0;
}
