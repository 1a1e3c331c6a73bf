// Painting of the connector: line, arrowheads, label and selection handles.
#include "diagram/comTCxn.h"
#include "diagram/kfgSymbolMath.h"

#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"
#include "diagram/kfgDocks.h"
#include "diagram/kfgSymbols.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// An adherence value from 1 to 5 picks its text by position, so 4 gives "B". Any other value gives
// an empty string, which FCaptionBuild takes as having no value line to add.
QString adherenceText(int pValue)
{
    static const char* const texts[] = {"A+", "A", "P", "B", "B-"};
    return pValue >= 1 && pValue <= 5 ? QString::fromLatin1(texts[pValue - 1]) : QString();
}

// General format with the user's decimal mark: no grouping, no trailing zeros.
QString currencyText(const Currency& pValue)
{
    QString text = pValue.toText();
    // The mark comes from the application's default locale: with a comma there, 12.5 is shown as
    // 12,5.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

bool showsName(const QString& pName)
{
    // The generic-name test stands last because it works through the whole text; the two cheaper
    // tests spare it for empty and placeholder names.
    return !pName.isEmpty() && pName != QStringLiteral("xxVIMOxx") && !kfgIsGenericCxnName(pName);
}

// Smoothing turned on for a drawing that changes only the painter's pen and brush, and the three
// put back as they were after it: saving and restoring the whole painter state costs more than
// the stroke of a short line.
class SmoothPenBrush
{
public:
    // Holds a reference to the painter, so the painter must outlive this object. Create it before
    // changing pen or brush, since the state put back is the one found here.
    explicit SmoothPenBrush(QPainter& pPainter)
        : FPainter(pPainter), FPen(pPainter.pen()), FBrush(pPainter.brush()),
          FSmooth(pPainter.testRenderHint(QPainter::Antialiasing))
    {
        if (!FSmooth)
            FPainter.setRenderHint(QPainter::Antialiasing, true);
    }
    ~SmoothPenBrush()
    {
        FPainter.setPen(FPen);
        FPainter.setBrush(FBrush);
        if (!FSmooth)
            FPainter.setRenderHint(QPainter::Antialiasing, false);
    }
    SmoothPenBrush(const SmoothPenBrush&) = delete;
    SmoothPenBrush& operator=(const SmoothPenBrush&) = delete;

private:
    QPainter& FPainter;
    const QPen FPen;
    const QBrush FBrush;
    const bool FSmooth;
};

} // namespace

bool comTCxn::FShowsName()
{
    // Asking for the caches creates them, so even a connector that ends up without a label has
    // them after its first question about the name.
    CaptionCaches& caches = FCaptions();
    if (!caches.NameShownKept || !cKeepBetweenPaints || caches.NameShownFor != cName) {
        caches.NameShownFor = cName;
        caches.NameShown = showsName(cName);
        caches.NameShownKept = true;
    }
    return caches.NameShown;
}

TColor comTCxn::FEndsLineColor() const
{
    // Without a methodology or with an end missing there are no two object types to look up, and
    // dark grey stands in.
    if (!FMethodology || !FOrigin || !FDestiny)
        return 0x404040;
    return FMethodology->cCxnDataLineColor(FOrigin->cObjectType(), FDestiny->cObjectType());
}

int comTCxn::FScaled(int pValue) const
{
    // A length that scales to nothing becomes 1, so small zooms never make a mark vanish: 3 at
    // zoom 10 is 0.3, rounds to 0 and returns 1.
    const int result = kSymbolMath::FRoundAway(cScale() * pValue / 100.0);
    return result == 0 ? 1 : result;
}

int comTCxn::FHotSpotSizeCompute()
{
    // The scaled half size is held between 2 and 4, so the result is 4, 6 or 8. Zoom 100 gives 3
    // and a size of 6; zoom 200 gives 6, cut to 4, and a size of 8.
    int s = FScaled(3);
    if (s >= 5)
        s = 4;
    if (s <= 1)
        s = 2;
    cHotSpotSize = 2 * s;
    return cHotSpotSize;
}

bool comTCxn::FIsOnlySelection() const
{
    // The parent is asked only for a selected connector, and a connector without a parent never
    // counts as the only selection.
    return FSelected && FParent && FParent->cOnlyOneConnectorSelected();
}

void comTCxn::cDraw(int pOffsetX, int pOffsetY)
{
    // Leaving here changes nothing: the route, the label frame and cFlagCaption stay as the last
    // paint left them.
    if (!cVisible || !FOrigin || !FDestiny || cOriginDock == eDockNotDefined || cDestinyDock == eDockNotDefined
        || !cCanvas)
        return;
    const bool selected = FSelected;
    const bool onlySelected = selected && FIsOnlySelection();
    const int w = FLineWidth();
    // The colour is stored before any drawing because the smoothed line and the arrowheads read
    // FLineColor and not the canvas pen.
    FLineColor = FEndsLineColor();
    // Routing comes before the drawing steps, which all read its results: the draw points, the
    // arrow corners, the end points and the region and name point in the route record.
    FRouteCompute(QPoint(pOffsetX, pOffsetY), false);
    kfgSetPen(*cCanvas, w, pmCopy, cLineStyle, FLineColor);
    if (cLineStyle == psDot)
        FDrawDottedPath(cCanvas->cPen().cWidth(), cCanvas->cPen().cColor(), kSymbolMath::FRoundAway(cScale()));
    else
        FDrawPath();
    // Region 6 suppresses the arrowheads and a label that is only a name; a label asked for by one
    // of the value flags is still drawn.
    if ((FOriginArrow || FDestinyArrow) && FRouteRecord.Region != 6)
        FDrawArrows();
    // Cleared for each paint and set again by FDrawCaption. The label frame is not cleared, so
    // this flag tells whether the frame belongs to the latest paint.
    FFlagCaption = false;
    if (cFlagIT || cFlagFTE || cFlagQuantity || cFlagProbability)
        FDrawCaption();
    else if (FShowsName() && FRouteRecord.Region != 6)
        FDrawCaption();
    // Handles come last so that they lie on top of the line, arrowheads and label.
    if (selected)
        FDrawSelection(onlySelected);
}

// Draws the working path without routing, so cGhostStart or cGhostDraw must have computed it
// first. Arrowheads, label and handles are left out.
void comTCxn::cGhostPaint()
{
    if (!cCanvas)
        return;
    FLineColor = FEndsLineColor();
    kfgSetPen(*cCanvas, FLineWidth(), pmCopy, cLineStyle, FLineColor);
    FDrawGhostPath();
}

void comTCxn::FDrawPath()
{
    // The plain polyline is the fallback and uses the canvas pen that the caller has already set.
    if (FDrawModernPolyline(FDrawPoints.data(), FDrawQuant))
        return;
    cCanvas->cPolyline(QList<QPoint>(FDrawPoints.begin(), FDrawPoints.begin() + FDrawQuant));
}

void comTCxn::FDrawGhostPath()
{
    if (FDrawModernPolyline(FPathPoints.data(), FPathQuant))
        return;
    cCanvas->cPolyline(QList<QPoint>(FPathPoints.begin(), FPathPoints.begin() + FPathQuant));
}

void comTCxn::FDrawDottedPath(int pWidth, TColor pColour, int pLength)
{
    const kPen saved = cCanvas->cPen();
    cCanvas->cPen() = kfgCreateDashPen(pWidth, pColour, pLength);
    cCanvas->cPolyline(QList<QPoint>(FDrawPoints.begin(), FDrawPoints.begin() + FDrawQuant));
    cCanvas->cPen() = saved;
}

// The line as one antialiased stroke with rounded corners, drawn straight onto the canvas.
bool comTCxn::FDrawModernPolyline(const QPoint* pPoints, int pCount)
{
    // False means nothing was drawn and the caller must draw the line itself. Dotted lines are
    // refused because the stroke below is always solid.
    if (!cUseSkiaModernDraw || !cCanvas || !cCanvas->cPainter() || pCount < 2 || !pPoints || cLineStyle == psDot)
        return false;
    // The corner radius follows the zoom but never falls below 1: 7 at zoom 50 gives 3.5, at zoom
    // 10 it gives 0.7 and becomes 1.
    float radius = static_cast<float>(cSkiaCurveRadius * cScale() / 100);
    if (!(radius > 1))
        radius = 1;
    const int penWidth = cCanvas->cPen().cWidth();
    // An odd pen width is centred on the middle of a pixel, so a line of width 1 at x = 10 runs at
    // 10.5 and fills one column instead of smearing over two.
    const double shift = penWidth % 2 == 1 ? 0.5 : 0.0;
    auto at = [&](const QPoint& p) { return QPointF(p.x() + shift, p.y() + shift); };
    // One path for every line the thread draws, emptied for each: it keeps its room for points,
    // which a new path per line asks for again.
    static thread_local QPainterPath path;
    path.clear();
    path.moveTo(at(pPoints[0]));
    for (int i = 1; i + 1 < pCount; ++i) {
        const QPoint a = pPoints[i - 1], p = pPoints[i], b = pPoints[i + 1];
        const int d1 = std::abs(p.x() - a.x()) + std::abs(p.y() - a.y());
        const int d2 = std::abs(b.x() - p.x()) + std::abs(b.y() - p.y());
        // At most half of the shorter neighbouring segment is used, so the curves at both ends of
        // a segment cannot overlap. With radius 7 and segments of 40 and 10 the corner gets 5.
        const double rr = std::min<double>(radius, std::min(d1, d2) / 2.0);
        const bool straightIn = a.x() == p.x() || a.y() == p.y();
        const bool straightOut = b.x() == p.x() || b.y() == p.y();
        // Slanted segments and very short ones keep a sharp corner. Repeated points land here too,
        // as their distance of 0 makes rr 0.
        if (rr >= 1 && straightIn && straightOut) {
            auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
            // For (0,0), (40,0), (40,10) with rr 5 the line stops at (35,0) and curves to (40,5),
            // the corner itself being the control point; the pixel shift is added to each.
            const QPointF before(p.x() - rr * sign(p.x() - a.x()) + shift, p.y() - rr * sign(p.y() - a.y()) + shift);
            const QPointF after(p.x() + rr * sign(b.x() - p.x()) + shift, p.y() + rr * sign(b.y() - p.y()) + shift);
            path.lineTo(before);
            path.quadTo(at(p), after);
        } else
            path.lineTo(at(p));
    }
    path.lineTo(at(pPoints[pCount - 1]));
    QPainter& painter = *cCanvas->cPainter();
    const SmoothPenBrush kept(painter);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kColorToQColor(FLineColor), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
    return true;
}

void comTCxn::FDrawArrows()
{
    kfgSetPenBrush(*cCanvas, 1, pmCopy, psSolid, FLineColor, bsSolid, FLineColor);
    auto drawEnd = [&](int pDock, int pX, int pY, const std::array<float, 6>& pFloat, const std::array<QPoint, 3>& pPixel) {
        // An end docked at the centre has no side to point at, so it gets a filled circle as wide
        // as the arrow around the end point.
        if (pDock == eDockCenter) {
            const int r = FArrowSize.x() / 2;
            cCanvas->cEllipse(pX - r, pY - r, pX + r, pY + r);
        } else if (!FDrawModernTriangle(pFloat))
            cCanvas->cPolygon(QList<QPoint>(pPixel.begin(), pPixel.end()));
    };
    if (FOriginArrow)
        drawEnd(cOriginDock, cOriginPointX, cOriginPointY, FArrowOriginF, FArrowOrigin);
    if (FDestinyArrow)
        drawEnd(cDestinyDock, cDestinyPointX, cDestinyPointY, FArrowDestinyF, FArrowDestiny);
}

bool comTCxn::FDrawModernTriangle(const std::array<float, 6>& pTriangle)
{
    if (!cUseSkiaModernDraw || !cCanvas || !cCanvas->cPainter())
        return false;
    // Filled as a polygon: the rasteriser gets the outline of the closed path through the three
    // corners, without a path made for each head.
    const QPointF corners[3] = {{pTriangle[0], pTriangle[1]}, {pTriangle[2], pTriangle[3]}, {pTriangle[4], pTriangle[5]}};
    QPainter& painter = *cCanvas->cPainter();
    const SmoothPenBrush kept(painter);
    // No outline, so the head keeps exactly the size of its three corners.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kColorToQColor(FLineColor));
    painter.drawPolygon(corners, 3, Qt::OddEvenFill);
    return true;
}

void comTCxn::FDrawSelection(bool pOnlySelected)
{
    const int s = FHotSpotSizeCompute();
    kfgSetPenBrush(*cCanvas, 1, pmCopy, psSolid, 0xFFFFFF, bsSolid, 0x008000);
    // The extra 1 on the right and bottom makes the box odd, which centres it on the point: s = 6
    // spans 13.
    cCanvas->cEllipse(cOriginPointX - s, cOriginPointY - s, cOriginPointX + s + 1, cOriginPointY + s + 1);
    cCanvas->cEllipse(cDestinyPointX - s, cDestinyPointY - s, cDestinyPointX + s + 1, cDestinyPointY + s + 1);
    if (pOnlySelected && cHotSpotExists && cHotSpotVisible) {
        kfgSetPenBrush(*cCanvas, 1, pmCopy, psSolid, 0x008000, bsSolid, 0x00FFFF);
        cCanvas->cEllipse(cHotSpotPointX - s, cHotSpotPointY - s, cHotSpotPointX + s + 1, cHotSpotPointY + s + 1);
    }
}

// ---- label ------------------------------------------------------------------------------------

void comTCxn::FCaptionBuild()
{
    QString text = FShowsName() ? cName : QString();
    QString value;
    // At most one value is shown: adherence first, then FTE, quantity and probability. A zero
    // amount passes the turn on, so FTE 0 with quantity 12.5 shows the quantity.
    if (cFlagIT && cShowIT && cValueIT != eProjAdherNotDefined)
        value = adherenceText(cValueIT);
    else if (cShowFTE) {
        if (cFlagFTE && cValueFTE > Currency())
            value = currencyText(cValueFTE);
        else if (cFlagQuantity && cValueQuantity > Currency())
            value = currencyText(cValueQuantity);
        else if (cFlagProbability && cValueProbability > Currency())
            value = currencyText(cValueProbability) + QStringLiteral("%");
    }
    if (!value.isEmpty())
        text = text.isEmpty() ? value : text + QStringLiteral("\r\n") + value;
    CaptionCaches& caches = FCaptions();
    // Comparing the finished text catches a change of name, value or flag alike, with no separate
    // notice needed.
    if (caches.CaptionKept && cKeepBetweenPaints && text == caches.CaptionText)
        return;
    // A long name pushes the value line out.
    FCaptionLines = kfgCxnLabelLines(text);
    caches.CaptionText = text;
    caches.CaptionKept = true;
}

void comTCxn::FDrawCaption()
{
    kFont& font = cCanvas->cFont();
    font.cSetName(cFontName);
    font.cSetStyle(cFontStyles);
    FFlagCaption = true;
    font.cSetColor(cFontColor);
    kfgSetCanvasFontSize(*cCanvas, 11, cScale());
    FCaptionBuild();
    // Every line has the font's line height.
    CaptionCaches& caches = FCaptions();
    CaptionExtent& extent = caches.Extent;
    // Taken only after font name, style and size are set; an earlier key would let an extent
    // measured in another font pass as current.
    const kCanvas::TextKey measuredIn = cCanvas->cTextKey();
    if (!extent.Kept || !cKeepBetweenPaints || extent.Text != caches.CaptionText || extent.Font != measuredIn) {
        extent.Width = 0;
        for (const QString& line : FCaptionLines)
            extent.Width = std::max(extent.Width, cCanvas->cTextWidth(line));
        extent.LineHeight = cCanvas->cTextHeight(QString());
        extent.Text = caches.CaptionText;
        extent.Font = measuredIn;
        extent.Kept = true;
    }
    const int width = extent.Width;
    const int height = extent.LineHeight * int(FCaptionLines.size());
    const int x = FRouteRecord.NamePoint.x();
    const int y = FRouteRecord.NamePoint.y();
    int left = x - width / 2, top = y - height / 2;
    // The region says which part of the label touches the name point. For point (100,50) and a
    // label of 40 by 20, region 2 gives left 60 and top 30, region 10 gives 100 and 50, and the
    // default centres it at 80 and 40.
    switch (FRouteRecord.NameRegion) {
    case 2: left = x - width; top = y - height; break;
    case 3: left = x - width / 2; top = y - height; break;
    case 4: left = x; top = y - height; break;
    case 5: left = x - width; top = y - height / 2; break;
    case 7: left = x; top = y - height / 2; break;
    case 8: left = x - width; top = y; break;
    case 9: left = x - width / 2; top = y; break;
    case 10: left = x; top = y; break;
    default: break;
    }
    // At name position 61 the label is pushed clear of the destination, on the side the last
    // segment comes from. If that segment runs upward to bounds ending at 200 and the gap is 7,
    // the top becomes at least 207; a label already lower stays. Equal horizontal and vertical
    // lengths count as horizontal.
    if (FNamePosition == 61 && FDrawQuant >= 2 && FDestiny) {
        const TRect r = FDestiny->BoundsRect();
        int gap = extent.LineHeight / 2;
        if (gap <= 2)
            gap = 3;
        const QPoint a = FDrawPoints[size_t(FDrawQuant - 2)];
        const QPoint b = FDrawPoints[size_t(FDrawQuant - 1)];
        if (std::abs(b.x() - a.x()) < std::abs(b.y() - a.y()))
            top = b.y() < a.y() ? std::max(top, r.Bottom + gap) : std::min(top, r.Top - gap - height);
        else
            left = b.x() < a.x() ? std::max(left, r.Right + gap) : std::min(left, r.Left - gap - width);
    }
    // Stored after the last shift, so cReadFrame returns the place where the label is really
    // drawn.
    FCaptionFrame = TRect{left, top, left + width, top + height};
    cCanvas->cBrush().cSetStyle(bsClear);
    int lineTop = top;
    // One glyph holder for each line, sized before the loop indexes it; holders already there are
    // kept for the next paint.
    caches.Runs.resize(size_t(FCaptionLines.size()));
    for (qsizetype i = 0; i < FCaptionLines.size(); ++i) {
        if (cKeepBetweenPaints)
            cCanvas->cTextOut(left, lineTop, FCaptionLines[i], caches.Runs[size_t(i)]);
        else
            cCanvas->cTextOut(left, lineTop, FCaptionLines[i]);
        lineTop += extent.LineHeight;
    }
}
