#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The same placement as the canvas's rectangles: a pen outline runs through the centres of the
// outer pixels, so the right and bottom edges stay outside.
QRectF FFigureRect(kCanvas& pCanvas, int pX1, int pY1, int pX2, int pY2)
{
    if (pCanvas.cPen().cQPen().style() == Qt::NoPen)
        return QRectF(pX1, pY1, pX2 - pX1, pY2 - pY1);
    return QRectF(pX1 + 0.5, pY1 + 0.5, pX2 - pX1 - 1, pY2 - pY1 - 1);
}

void FApply(kCanvas& pCanvas, bool pWithBrush)
{
    QPainter* painter = pCanvas.cPainter();
    painter->setPen(pCanvas.cPen().cQPen());
    painter->setCompositionMode(kPen::cCompositionMode(pCanvas.cPen().cMode()));
    painter->setBrush(pWithBrush ? pCanvas.cBrush().cQBrush() : QBrush(Qt::NoBrush));
}

}  // namespace

void kfgCanvasRoundRect(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, int pCornerW, int pCornerH)
{
    if (!pCanvas.cPainter() || pRight <= pLeft || pBottom <= pTop)
        return;
    FApply(pCanvas, true);
    const QRectF rect = FFigureRect(pCanvas, pLeft, pTop, pRight, pBottom);
    // The corner ellipse can be at most as large as the box, as on the original canvas.
    const qreal rx = std::clamp(pCornerW / 2.0, 0.0, rect.width() / 2);
    const qreal ry = std::clamp(pCornerH / 2.0, 0.0, rect.height() / 2);
    if (rx <= 0 || ry <= 0)
        pCanvas.cPainter()->drawRect(rect);
    else
        pCanvas.cPainter()->drawRoundedRect(rect, rx, ry, Qt::AbsoluteSize);
}

void kfgCanvasArc(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, int pStartX, int pStartY,
                  int pEndX, int pEndY)
{
    if (!pCanvas.cPainter() || pRight <= pLeft || pBottom <= pTop)
        return;
    FApply(pCanvas, false);
    const QRectF rect = FFigureRect(pCanvas, pLeft, pTop, pRight, pBottom);
    const QPointF centre((pLeft + pRight) / 2.0, (pTop + pBottom) / 2.0);
    const qreal rx = (pRight - pLeft) / 2.0;
    const qreal ry = (pBottom - pTop) / 2.0;
    // The angle of the point where the ray through the given point meets the ellipse; y grows
    // downward, so counter-clockwise on screen is the positive direction.
    auto angleOf = [&](int pX, int pY) {
        return std::atan2(-(pY - centre.y()) / ry, (pX - centre.x()) / rx) * 180.0 / M_PI;
    };
    const qreal start = angleOf(pStartX, pStartY);
    qreal span = angleOf(pEndX, pEndY) - start;
    while (span <= 0)
        span += 360.0;
    pCanvas.cPainter()->drawArc(rect, qRound(start * 16), qRound(span * 16));
}

void kfgCanvasRect(kCanvas& pCanvas, int pX1, int pY1, int pX2, int pY2)
{
    pCanvas.cRectangle(std::min(pX1, pX2), std::min(pY1, pY2), std::max(pX1, pX2), std::max(pY1, pY2));
}

void kfgCanvasPolygon(kCanvas& pCanvas, const QPoint* pPoints, int pLast)
{
    QList<QPoint> points;
    for (int i = 0; i <= pLast; ++i)
        points.append(pPoints[i]);
    pCanvas.cPolygon(points);
}
