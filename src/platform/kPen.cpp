/*
 * Builds the QPen for a pen that holds two separate sets of values, an ordinary one and a
 * geometric one, with FGeometric choosing between them. The last setter called decides:
 * cSetGeometric switches to its own set, and an ordinary setter switches back while leaving the
 * geometric values stored.
 */
#include "platform/kPen.h"

#include <QPainter>

void kPen::cSetColor(TColor pColor)
{
    FGeometric = false;
    FColor = pColor;
}

void kPen::cSetWidth(int pWidth)
{
    FGeometric = false;
    FWidth = pWidth;
}

void kPen::cSetStyle(TPenStyle pStyle)
{
    FGeometric = false;
    FStyle = pStyle;
}

void kPen::cSetGeometric(int pWidth, TColor pColor, const QList<int>& pPattern)
{
    FGeometric = true;
    FGeometricWidth = pWidth;
    FGeometricColor = pColor;
    FPattern = pPattern;
}

// Qt counts dash lengths in pen widths, so pixels are divided by the width: {6, 3} at width 3
// gives {2, 1}. The lower limit of 1 keeps a width of 0 from dividing by zero.
QList<qreal> kDashPatternInPenWidths(const QList<int>& pPattern, int pWidth)
{
    const qreal unit = qMax(1, pWidth);
    QList<qreal> result;
    for (int length : pPattern)
        result.append(qMax(0, length) / unit);
    return result;
}

QPen kPen::cQPen() const
{
    // FStyle is not looked at in this branch, so a geometric pen draws even when the stored style
    // is psClear.
    if (FGeometric) {
        QPen pen(kColorToQColor(FGeometricColor), qMax(1, FGeometricWidth), Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        int total = 0;
        for (int length : FPattern)
            total += qMax(0, length);
        // A pattern without length (or of odd length) cannot be dashed: the line is drawn solid.
        if (total > 0 && FPattern.size() % 2 == 0)
            pen.setDashPattern(kDashPatternInPenWidths(FPattern, FGeometricWidth));
        return pen;
    }
    if (FStyle == psClear)
        return QPen(Qt::NoPen);
    QPen pen(kColorToQColor(FColor), qMax(1, FWidth), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Styled pens are one pixel wide and use the screen's classic patterns (in pixels).
    QList<int> pattern;
    switch (FStyle) {
    case psDash: pattern = {18, 6}; break;
    case psDot: pattern = {3, 3}; break;
    case psDashDot: pattern = {9, 6, 3, 6}; break;
    case psDashDotDot: pattern = {9, 3, 3, 3, 3, 3}; break;
    case psAlternate: pattern = {1, 1}; break;
    default: break;
    }
    if (!pattern.isEmpty()) {
        // The patterns are pixel counts, which match Qt's units only at width 1, so FWidth is
        // overridden.
        pen.setWidth(1);
        pen.setDashPattern(kDashPatternInPenWidths(pattern, 1));
    }
    return pen;
}

QPainter::CompositionMode kPen::cCompositionMode(TPenMode pMode)
{
    // A mode without a case here draws as ordinary painting over the destination.
    switch (pMode) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}
