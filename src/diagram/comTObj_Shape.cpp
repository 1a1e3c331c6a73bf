// The symbol renderer: custom card, modern body or the symbol library's canvas drawing.
#include "diagram/comTObj.h"

#include "diagram/kRenderStore.h"
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The range includes both ends. FDrawShape asks twice: a code from 150 to 156 is offered a modern
// body only when FDrawTranslucent holds, and after its canvas drawing it returns before the
// follow-up modern pass.
bool FIsGatewayCode(eObjType t)
{
    return t >= 150 && t <= 156;
}

// The oval types that only the canvas draws (connectors and events).
bool FOvalOnCanvasOnly(eObjType t)
{
    return FIsOvalType(t) && t != 48 && t != 73 && t != 109 && t != 121 && t != 122 && t != 123 && t != 203;
}

// The pen and brush a drawing leaves behind, as words kept with its picture, and back.
std::vector<quint32> FShapePenBrushWords(const kPen& pPen, const kBrush& pBrush)
{
    // The first nine words have fixed places and the dash pattern follows at whatever length it
    // has. FShapeRestorePenBrush reads them back by index, so adding a word means changing both
    // functions and the index where the pattern starts.
    std::vector<quint32> words{quint32(pPen.cColor()),        quint32(pPen.cWidth()),       quint32(pPen.cStyle()),
                               quint32(pPen.cMode()),         quint32(pPen.cIsGeometric()), quint32(pPen.cGeometricWidth()),
                               quint32(pPen.cGeometricColor()), quint32(pBrush.cColor()),   quint32(pBrush.cStyle())};
    for (int value : pPen.cPattern())
        words.push_back(quint32(value));
    return words;
}

void FShapeRestorePenBrush(const std::vector<quint32>& pWords, kPen& pPen, kBrush& pBrush)
{
    // An empty or short vector holds no complete state, so the pen and brush stay as they are.
    if (pWords.size() < 9)
        return;
    pPen.cSetColor(TColor(pWords[0]));
    pPen.cSetWidth(int(pWords[1]));
    pPen.cSetStyle(TPenStyle(pWords[2]));
    pPen.cSetMode(TPenMode(pWords[3]));
    if (pWords[4]) {
        // The pattern is everything from word 9 on: eleven words in all mean two dash values.
        QList<int> pattern;
        for (size_t i = 9; i < pWords.size(); ++i)
            pattern << int(pWords[i]);
        pPen.cSetGeometric(int(pWords[5]), TColor(pWords[6]), pattern);
    }
    pBrush.cSetColor(TColor(pWords[7]));
    pBrush.cSetStyle(TBrushStyle(pWords[8]));
}

bool FIsHorzContainer(eObjType t)
{
    return t == 145 || t == 146 || t == 200 || (t >= 239 && t <= 242);
}

}  // namespace

// Tries the routes in order of preference: the custom picture, the modern body with marks over it,
// then the canvas drawing. The frame is mapped in a local copy, so FFramePoints keeps its unscaled
// values for the next call.
void comTObj::FDrawShape(int pX, int pY, int pMode)
{
    if (!cCanvas)
        return;
    kCanvas& canvas = *cCanvas;
    // Device points; the shadow offset is added before scaling, so it grows with the zoom.
    const int dx = pMode == 2 ? 6 : 0, dy = pMode == 2 ? 4 : 0;
    TObjFrame device = FFramePoints;
    // In mode 2 a frame point (10, 10) goes into the mapping as (16, 14). pX and pY are added
    // after the mapping, so they are not scaled.
    for (int i = 0; i < FFramePoints.Count && i < TObjFrame::MaxPoints; ++i)
        device.Points[size_t(i)] = QPoint(pX, pY) + FMapFramePoint(FFramePoints.Points[size_t(i)] + QPoint(dx, dy));
    const QPoint* P = device.Points.data();

    if (FDrawCustomPng(pX, pY, pMode))
        return;

    const bool container = FIsPoolOrLane();
    // For a container P[0] and P[2] span the whole body, while P[0] and P[1] span the header band
    // used further down.
    const QPoint bounds[2] = {P[0], P[2]};
    const int n = container ? 2 : (FFramePolyCount() > 2 ? FFramePolyCount() : 2);
    const eObjType type = cObjOccType;

    bool skiaBody = false;
    int style = pMode;
    // An offer can still be refused: when FDrawShapeSkia returns false, the canvas route below
    // runs with style still equal to pMode.
    const bool offered = cUseSkiaModernDraw && type != 5 && type != 7 && type != 10
                         && (!FIsGatewayCode(type) || FDrawTranslucent()) && !FOvalOnCanvasOnly(type)
                         && (pMode == 3 || pMode == 4);
    if (offered && FDrawShapeSkia(container ? bounds : P, n, pMode)) {
        if (container) {
            // The header band gets its own gradient, from its own cache slot.
            const TColor body = cColor;
            // The header is painted through the same colour field as the body, so the head colour
            // is swapped in for one call and the body colour put back before anything else reads
            // it.
            cColor = cHeadColor;
            FDrawShapeSkiaTo(P, 2, pMode, slHeader);
            cColor = body;
        }
        // With pen and brush cleared, the canvas pass over the modern body does not paint its own
        // fill and outline across it. Branches that do want lines must set the pen style to solid
        // again.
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
            // On the canvas route this flag takes the result of the lane drawing; it is reset here
            // so that a value from an earlier canvas pass does not linger.
            FHeaderRepeatedFlag = false;
        } else {
            // Only what the symbol draws with pens of its own (marks, glyphs) shows over the body.
            kfgDrawObjFrame(type, canvas, device, 3, FBorderColor, false);
        }
        return;
    }

    if (type == 142) {
        // A false result means that the frame has no area, is too large or got no surface; the
        // dashed canvas rectangle then stands in for it.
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
    } else if (!FDrawCanvasShapeCached(device, style)) {
        // Reached when the cached route declines, for example while printing; the same drawing
        // then goes straight to the target.
        FDrawCanvasShape(canvas, device, style);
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

// Draws on the canvas it is given, either the real target or the layer of a cached picture. It
// must use pCanvas and pDevice, not cCanvas, and whatever else it reads has to be part of the look
// in FDrawCanvasShapeCached, or a stale picture would be reused.
void comTObj::FDrawCanvasShape(kCanvas& pCanvas, const TObjFrame& pDevice, int pStyle)
{
    const eObjType type = cObjOccType;
    const QPoint* P = pDevice.Points.data();
    if (type >= 82 && type <= 85)
        pCanvas.cRectangle(P[0].x(), P[0].y(), P[1].x(), P[1].y());
    else if (type == 130 || type == 131 || (type >= 190 && type <= 197))
        kfgDrawTaskFrame(type, pCanvas, pDevice, pStyle, cSubtype, FBorderColor);
    else if (type >= 132 && type <= 135)
        kfgDrawTaskFrame(type, pCanvas, pDevice, pStyle, eObjSubtypeNone, FBorderColor);
    else
        kfgDrawObjFrame(type, pCanvas, pDevice, pStyle, FBorderColor, false);
}

// Draws the shape once into a transparent picture and reuses that picture while the look is
// unchanged. False means that nothing was drawn and the caller must draw directly. A pen mode
// other than pmCopy is declined because it combines with the pixels underneath, which a separate
// layer does not have.
bool comTObj::FDrawCanvasShapeCached(const TObjFrame& pDevice, int pStyle)
{
    // Prints draw every step on their target: their pixels stay exactly as drawn there.
    if (cPrinting || !cCanvas || !cCanvas->cPainter() || cCanvas->cPen().cMode() != pmCopy)
        return false;
    const int count = std::min(pDevice.Count, TObjFrame::MaxPoints);
    if (count < 1)
        return false;
    kCanvas& canvas = *cCanvas;
    int minX = pDevice.Points[0].x(), maxX = minX, minY = pDevice.Points[0].y(), maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, pDevice.Points[size_t(i)].x());
        maxX = std::max(maxX, pDevice.Points[size_t(i)].x());
        minY = std::min(minY, pDevice.Points[size_t(i)].y());
        maxY = std::max(maxY, pDevice.Points[size_t(i)].y());
    }
    const kPen& pen = canvas.cPen();
    const kBrush& brush = canvas.cBrush();
    // Leaves room for strokes that reach beyond the frame points: with a widest pen of 3 the
    // margin is 2 * 3 + 4 = 10 pixels on each side.
    const int margin = 2 * std::max({pen.cWidth(), pen.cGeometricWidth(), FScaledBorderSize(), 1}) + 4;
    // Everything the drawing reads: the shape, the pen and brush it is given, the type's colours.
    std::vector<quint32> look{0xCA4E5u, quint32(cObjOccType), quint32(FObjectType), quint32(pStyle), quint32(count),
                              quint32(pDevice.Sides), quint32(pen.cColor()), quint32(pen.cWidth()),
                              quint32(pen.cStyle()), quint32(pen.cIsGeometric()), quint32(pen.cGeometricWidth()),
                              quint32(pen.cGeometricColor()), quint32(brush.cColor()), quint32(brush.cStyle()),
                              quint32(FBorderColor), quint32(cSubtype), quint32(FScaledBorderSize()),
                              quint32(std::lround(cScale() * 10)), quint32(canvas.cPixelsPerInch())};
    for (int value : pen.cPattern())
        look.push_back(quint32(value));
    for (int i = 0; i < count; ++i) {
        // Points go in relative to the top-left corner, so the same shape at another place on the
        // diagram finds the same picture.
        look.push_back(quint32(pDevice.Points[size_t(i)].x() - minX));
        look.push_back(quint32(pDevice.Points[size_t(i)].y() - minY));
    }
    // An FNV-style hash over the look, wrapping at 32 bits. Two looks can share a key, which is
    // why the whole look is handed to the store beside it.
    quint32 key = 2166136261u;
    for (quint32 value : look)
        key = (key ^ value) * 16777619u;
    std::vector<quint32> after;
    QImage picture = kRenderStore::cInstance().cFind(key, look, &after);
    if (picture.isNull()) {
        const int width = maxX - minX + 2 * margin + 1, height = maxY - minY + 2 * margin + 1;
        // The product is taken in 64 bits so that it cannot overflow before the test. The limit of
        // 16,777,216 pixels is 64 MB at four bytes each.
        if (width <= 0 || height <= 0 || qint64(width) * height > 16LL * 1024 * 1024)
            return false;
        picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return false;
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        kCanvas layer(&painter, canvas.cPixelsPerInch());
        layer.cPen() = pen;
        layer.cBrush() = brush;
        layer.cFont() = canvas.cFont();
        TObjFrame shifted = pDevice;
        // With minX = 50 and a margin of 10 the points move left by 40, so the leftmost lands at
        // 10. The picture is later drawn at 40, which puts it back in place.
        for (int i = 0; i < count; ++i)
            shifted.Points[size_t(i)] -= QPoint(minX - margin, minY - margin);
        FDrawCanvasShape(layer, shifted, pStyle);
        painter.end();
        // The state is read from the layer, since the real canvas was not touched. On a hit the
        // same words come from the store, so both cases leave the caller's pen and brush alike.
        after = FShapePenBrushWords(layer.cPen(), layer.cBrush());
        kRenderStore::cInstance().cKeep(key, look, picture, after);
    }
    canvas.cDraw(minX - margin, minY - margin, picture);
    // The pen and brush are left as the drawing left them.
    FShapeRestorePenBrush(after, canvas.cPen(), canvas.cBrush());
    return true;
}

// Draws the dashed group outline on a surface of its own to get smooth rounded corners. Needs
// cCanvas to be set, which FDrawShape has checked, and pP1 to lie right of and below pP0.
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
    // For a border of 2 the dash is 8 pixels and the gap 6, passed as 4 and 3 pen widths. For a
    // border of 1 the minimums of 6 and 4 pixels apply.
    QPen pen(colour, sw, Qt::CustomDashLine, Qt::FlatCap);
    // Qt counts dashes in pen widths; the intervals are in pixels.
    pen.setDashPattern({std::max(4.0 * bw, 6.0) / sw, std::max(3.0 * bw, 4.0) / sw});
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The rectangle is pulled in by half the stroke so that the line's outer edge falls on the
    // frame and not outside it.
    painter.drawRoundedRect(QRectF(QPointF(m + sw / 2, m + sw / 2), QPointF(m + w - sw / 2, m + h - sw / 2)), c, c);
    painter.end();
    cCanvas->cDraw(pP0.x() - m, pP0.y() - m, surface);
    return true;
}
