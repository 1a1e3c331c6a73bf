// The symbol renderer: custom card, modern body or the symbol library's canvas drawing.
#include "diagram/comTObj.h"

#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

bool FIsGatewayCode(eObjType t)
{
    return t >= 150 && t <= 156;
}

// The oval types that only the canvas draws (connectors and events).
bool FOvalOnCanvasOnly(eObjType t)
{
    return FIsOvalType(t) && t != 48 && t != 73 && t != 109 && t != 121 && t != 122 && t != 123 && t != 203;
}

bool FIsHorzContainer(eObjType t)
{
    return t == 145 || t == 146 || t == 200 || (t >= 239 && t <= 242);
}

}  // namespace

void comTObj::FDrawShape(int pX, int pY, int pMode)
{
    if (!cCanvas)
        return;
    kCanvas& canvas = *cCanvas;
    // Device points; the shadow offset is added before scaling, so it grows with the zoom.
    const int dx = pMode == 2 ? 6 : 0, dy = pMode == 2 ? 4 : 0;
    TObjFrame device = FFramePoints;
    for (int i = 0; i < FFramePoints.Count && i < TObjFrame::MaxPoints; ++i)
        device.Points[size_t(i)] = QPoint(pX, pY) + FMapFramePoint(FFramePoints.Points[size_t(i)] + QPoint(dx, dy));
    const QPoint* P = device.Points.data();

    if (FDrawCustomPng(pX, pY, pMode))
        return;

    const bool container = FIsPoolOrLane();
    const QPoint bounds[2] = {P[0], P[2]};
    const int n = container ? 2 : (FFramePolyCount() > 2 ? FFramePolyCount() : 2);
    const eObjType type = cObjOccType;

    bool skiaBody = false;
    int style = pMode;
    const bool offered = cUseSkiaModernDraw && type != 5 && type != 7 && type != 10
                         && (!FIsGatewayCode(type) || FDrawTranslucent()) && !FOvalOnCanvasOnly(type)
                         && (pMode == 3 || pMode == 4);
    if (offered && FDrawShapeSkia(container ? bounds : P, n, pMode)) {
        if (container) {
            // The header band gets its own gradient, from its own cache slot.
            const TColor body = cColor;
            cColor = cHeadColor;
            FDrawShapeSkiaTo(P, 2, pMode, slHeader);
            cColor = body;
        }
        canvas.cBrush().cSetStyle(bsClear);
        canvas.cPen().cSetStyle(psClear);
        style = 3;
        skiaBody = true;
    }

    const auto borderPen = [&] {
        canvas.cPen().cSetWidth(FScaledBorderSize());
        canvas.cPen().cSetStyle(psSolid);
        canvas.cPen().cSetColor(FBorderColor);
        canvas.cBrush().cSetStyle(bsClear);
    };

    // Canvas pass by family.
    if (skiaBody) {
        if (type == 33) {
            borderPen();
            canvas.cRectangle(P[2].x(), P[2].y(), P[3].x(), P[3].y());
        } else if (type == 80) {
            borderPen();
            canvas.cRectangle(P[0].x(), P[0].y(), P[1].x(), P[1].y());
            canvas.cMoveTo(P[2].x(), P[2].y());
            canvas.cLineTo(P[3].x(), P[3].y());
            canvas.cLineTo(P[4].x(), P[4].y());
            canvas.cLineTo(P[5].x(), P[5].y());
        } else if (type >= 82 && type <= 85) {
            // nothing: the modern body is the whole title
        } else if (type == 120) {
            borderPen();
            const int h = P[1].y() - P[0].y();
            const float r = 0.2f * h > 3.0f ? 0.2f * h : 3.0f;
            const auto inset = [r](int d) {
                return int(std::ceil(r - std::sqrt(std::max(r * r - (r - d) * (r - d), 0.0f))));
            };
            const int o1 = inset(P[2].y() - P[0].y()), o2 = inset(P[1].y() - P[4].y());
            canvas.cMoveTo(P[0].x() + o1, P[2].y());
            canvas.cLineTo(P[1].x() - o1, P[3].y());
            canvas.cMoveTo(P[0].x() + o2, P[4].y());
            canvas.cLineTo(P[1].x() - o2, P[5].y());
        } else if (type == 130 || type == 131 || (type >= 190 && type <= 197)) {
            canvas.cPen().cSetWidth(2);
            canvas.cPen().cSetStyle(psSolid);
            kfgDrawTaskMarker(canvas, P[0].x(), P[0].y(), cSubtype, type, P[1].x(), P[1].y());
        } else if (type >= 132 && type <= 135) {
            canvas.cPen().cSetColor(FBorderColor);
            canvas.cPen().cSetStyle(psSolid);
            kfgDrawTaskMarker(canvas, P[0].x(), P[0].y(), eObjSubtypeNone, type, P[1].x(), P[1].y());
        } else if (type == 144) {
            // nothing: the modern cylinder has every line
        } else if (container) {
            FHeaderRepeatedFlag = false;
        } else {
            // Only what the symbol draws with pens of its own (marks, glyphs) shows over the body.
            kfgDrawObjFrame(type, canvas, device, 3, FBorderColor, false);
        }
        return;
    }

    if (type >= 82 && type <= 85) {
        canvas.cRectangle(P[0].x(), P[0].y(), P[1].x(), P[1].y());
    } else if (type == 130 || type == 131 || (type >= 190 && type <= 197)) {
        kfgDrawTaskFrame(type, canvas, device, style, cSubtype, FBorderColor);
    } else if (type >= 132 && type <= 135) {
        kfgDrawTaskFrame(type, canvas, device, style, eObjSubtypeNone, FBorderColor);
    } else if (type == 142) {
        if (!FDrawGroupFrame(P[0], P[1])) {
            const int bw = FScaledBorderSize();
            int c = FScaled(cSkiaCornerRadius);
            if (c <= 5)
                c = 6;
            canvas.cPen().cSetWidth(bw);
            canvas.cPen().cSetMode(pmCopy);
            canvas.cPen().cSetStyle(psDash);
            canvas.cPen().cSetColor(FBorderColor);
            canvas.cBrush().cSetStyle(bsClear);
            kfgCanvasRoundRect(canvas, P[0].x(), P[0].y(), P[1].x(), P[1].y(), 2 * c, 2 * c);
        }
    } else if (container) {
        FHeaderRepeatedFlag = FIsHorzContainer(type)
                                  ? kfgDrawHorzPoolLane(canvas, device, cShowVirtualHeaders, pMode, cColor, cHeadColor)
                                  : kfgDrawVertPoolLane(canvas, device, cShowVirtualHeaders, pMode, cColor, cHeadColor);
    } else {
        kfgDrawObjFrame(type, canvas, device, style, FBorderColor, false);
    }

    // Follow-up modern pass: types 5, 7 and 10 (never offered above) get the modern body over
    // the canvas drawing; for the others it only follows a refusal and renders nothing new.
    if (FIsGatewayCode(type) || FOvalOnCanvasOnly(type))
        return;
    if (FDrawShapeSkia(P, n, pMode) && type == 7) {
        borderPen();
        canvas.cMoveTo(P[7].x(), P[7].y());
        canvas.cLineTo(P[8].x(), P[8].y());
    }
}

bool comTObj::FDrawGroupFrame(const QPoint& pP0, const QPoint& pP1)
{
    const int bw = FScaledBorderSize();
    int c = FScaled(cSkiaCornerRadius);
    if (c <= 5)
        c = 6;
    int m = bw + 2;
    if (m < 3)
        m = 3;
    const int w = pP1.x() - pP0.x(), h = pP1.y() - pP0.y();
    if (w <= 0 || h <= 0 || qint64(w) * h > 64LL * 1024 * 1024)
        return false;
    QImage surface(w + 2 * m + 1, h + 2 * m + 1, QImage::Format_ARGB32_Premultiplied);
    if (surface.isNull())
        return false;
    surface.fill(Qt::transparent);
    const double sw = std::max(bw, 1);
    QColor colour = kColorToQColor(kColorToRGB(FBorderColor));
    colour.setAlpha(255);
    QPen pen(colour, sw, Qt::CustomDashLine, Qt::FlatCap);
    // Qt counts dashes in pen widths; the intervals are in pixels.
    pen.setDashPattern({std::max(4.0 * bw, 6.0) / sw, std::max(3.0 * bw, 4.0) / sw});
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(QPointF(m + sw / 2, m + sw / 2), QPointF(m + w - sw / 2, m + h - sw / 2)), c, c);
    painter.end();
    cCanvas->cDraw(pP0.x() - m, pP0.y() - m, surface);
    return true;
}
