#include "platform/kCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

kCanvas::kCanvas(QPainter* pPainter, int pPixelsPerInch)
{
    FPixelsPerInch = pPixelsPerInch;
    cSetPainter(pPainter);
}

void kCanvas::cSetPainter(QPainter* pPainter)
{
    FPainter = pPainter;
    if (FPixelsPerInch <= 0)
        FPixelsPerInch = (FPainter && FPainter->device()) ? FPainter->device()->logicalDpiY() : 96;
    if (FPixelsPerInch <= 0)
        FPixelsPerInch = 96;
    FFont.cSetPixelsPerInch(FPixelsPerInch);
    if (FPainter)
        FPainter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

void kCanvas::FApplyPen()
{
    FPainter->setPen(FPen.cQPen());
    FPainter->setCompositionMode(kPen::cCompositionMode(FPen.cMode()));
}

void kCanvas::FApplyBrush()
{
    FPainter->setBrush(FBrush.cQBrush());
}

namespace {

// The outline runs through the centres of the outer pixels, so a pen of width 1 covers exactly
// the columns x1 .. x2 - 1 and rows y1 .. y2 - 1 and stays sharp with antialiasing.
QRectF FOutlineRect(int pX1, int pY1, int pX2, int pY2)
{
    return QRectF(pX1 + 0.5, pY1 + 0.5, pX2 - pX1 - 1, pY2 - pY1 - 1);
}

}  // namespace

void kCanvas::cRectangle(int pX1, int pY1, int pX2, int pY2)
{
    if (!FPainter || pX2 <= pX1 || pY2 <= pY1)
        return;
    FApplyPen();
    FApplyBrush();
    if (FPen.cQPen().style() == Qt::NoPen) {
        FPainter->drawRect(QRectF(pX1, pY1, pX2 - pX1, pY2 - pY1));
        return;
    }
    const QPen pen = FPen.cQPen();
    if (pen.style() == Qt::SolidLine) {
        // A solid outline is filled as a frame so that its corners are as sharp as its sides.
        const QRectF middle = FOutlineRect(pX1, pY1, pX2, pY2);
        const qreal half = pen.widthF() / 2;
        const QRectF outer = middle.adjusted(-half, -half, half, half);
        const QRectF inner = middle.adjusted(half, half, -half, -half);
        if (inner.isValid())
            FPainter->fillRect(inner, FBrush.cQBrush());
        QPainterPath frame;
        frame.setFillRule(Qt::OddEvenFill);
        frame.addRect(outer);
        if (inner.isValid())
            frame.addRect(inner);
        FPainter->fillPath(frame, pen.brush());
        return;
    }
    FPainter->drawRect(FOutlineRect(pX1, pY1, pX2, pY2));
}

void kCanvas::cEllipse(int pX1, int pY1, int pX2, int pY2)
{
    if (!FPainter || pX2 <= pX1 || pY2 <= pY1)
        return;
    FApplyPen();
    FApplyBrush();
    if (FPen.cQPen().style() == Qt::NoPen) {
        FPainter->drawEllipse(QRectF(pX1, pY1, pX2 - pX1, pY2 - pY1));
        return;
    }
    FPainter->drawEllipse(FOutlineRect(pX1, pY1, pX2, pY2));
}

void kCanvas::cFillRect(const TRect& pRect)
{
    if (!FPainter || pRect.Width() <= 0 || pRect.Height() <= 0 || FBrush.cStyle() == bsClear)
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->fillRect(pRect.cToQRect(), FBrush.cQBrush());
}

void kCanvas::cMoveTo(int pX, int pY)
{
    FPenPos = QPoint(pX, pY);
}

void kCanvas::FLine(QPoint pFrom, QPoint pTo)
{
    // Through pixel centres, pulled back half a pixel along the line: a flat-ended line then
    // covers the first pixel and stops before the last one.
    const QPointF from(pFrom.x() + 0.5, pFrom.y() + 0.5);
    const QPointF to(pTo.x() + 0.5, pTo.y() + 0.5);
    const QPointF delta = to - from;
    const qreal length = std::hypot(delta.x(), delta.y());
    if (length == 0)
        return;
    const QPointF back = delta / length * 0.5;
    FPainter->drawLine(from - back, to - back);
}

void kCanvas::cLineTo(int pX, int pY)
{
    const QPoint to(pX, pY);
    if (FPainter) {
        FApplyPen();
        FLine(FPenPos, to);
    }
    FPenPos = to;
}

void kCanvas::cPolyline(const QList<QPoint>& pPoints)
{
    if (!FPainter || pPoints.size() < 2)
        return;
    FApplyPen();
    QPainterPath path;
    path.moveTo(pPoints.first() + QPointF(0.5, 0.5));
    for (qsizetype i = 1; i < pPoints.size(); ++i)
        path.lineTo(pPoints.at(i) + QPointF(0.5, 0.5));
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPath(path);
}

void kCanvas::cPolygon(const QList<QPoint>& pPoints)
{
    if (!FPainter || pPoints.size() < 2)
        return;
    FApplyPen();
    FApplyBrush();
    QPolygonF polygon;
    for (const QPoint& point : pPoints)
        polygon.append(point + QPointF(0.5, 0.5));
    FPainter->drawPolygon(polygon);
}

void kCanvas::cTextOut(int pX, int pY, const QString& pText)
{
    if (!FPainter || pText.isEmpty())
        return;
    if (cTextOutHook)
        cTextOutHook(pX, pY, pText);
    const QFont font = FFont.cQFont();
    const QFontMetrics metrics(font, FPainter->device());
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (FBrush.cStyle() != bsClear)
        FPainter->fillRect(QRect(pX, pY, metrics.horizontalAdvance(pText), metrics.height()), FBrush.cQBrush());
    FPainter->setFont(font);
    FPainter->setPen(kColorToQColor(FFont.cColor()));
    FPainter->drawText(QPointF(pX, pY + metrics.ascent()), pText);
}

void kCanvas::cTextRect(const TRect& pRect, int pX, int pY, const QString& pText)
{
    if (!FPainter)
        return;
    FPainter->save();
    FPainter->setClipRect(pRect.cToQRect(), Qt::IntersectClip);
    cTextOut(pX, pY, pText);
    FPainter->restore();
}

int kCanvas::cTextWidth(const QString& pText) const
{
    const QFontMetrics metrics = FPainter ? QFontMetrics(FFont.cQFont(), FPainter->device()) : QFontMetrics(FFont.cQFont());
    return metrics.horizontalAdvance(pText);
}

int kCanvas::cTextHeight(const QString& pText) const
{
    const QFontMetrics metrics = FPainter ? QFontMetrics(FFont.cQFont(), FPainter->device()) : QFontMetrics(FFont.cQFont());
    return metrics.height();
}

void kCanvas::cDraw(int pX, int pY, const QImage& pImage)
{
    if (!FPainter || pImage.isNull())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->drawImage(QPoint(pX, pY), pImage);
}

void kCanvas::cStretchDraw(const TRect& pRect, const QImage& pImage)
{
    if (!FPainter || pImage.isNull())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->drawImage(pRect.cToQRect(), pImage);
}
