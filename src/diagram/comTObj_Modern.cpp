// The modern style: gradient bodies with gloss and soft shadows, rendered into cached images.
#include "diagram/comTObj.h"

#include "diagram/kRenderStore.h"
#include "platform/kCanvas.h"
#include "util/kfgColours.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Tone of a group of types: gloss alpha, border lightening, fill darkening, fill lightening,
// border darkening.
struct TTone
{
    // Mind the signs: fillDark is positive and is subtracted when the gradient is built, while
    // borderDark is already negative and is added.
    int gloss, borderLight, fillDark, fillLight, borderDark;
};

// False for the types the modern style does not render (141, 142).
bool FToneOf(eObjType t, TTone& pTone)
{
    // pTone stays unset here, so a caller must stop on false.
    if (t == 141 || t == 142)
        return false;
    // The first matching group wins, so the order matters where ranges and the type predicates
    // overlap. Type 12, for example, takes gloss 102 from the second group; a type that no test
    // matches gets the tone of the last branch.
    if (kfgTypeIn(t, 90, 92) || kfgTypeIn(t, 150, 156) || kfgTypeIn(t, 160, 168) || kfgTypeIn(t, 170, 189) || kfgTypeIn(t, 205, 216))
        pTone = {80, 16, 24, 26, -42};
    else if (kfgTypeIn(t, 11, 17) || kfgTypeIn(t, 82, 85) || kfgTypeIn(t, 130, 135) || kfgTypeIn(t, 190, 197) || t == 203)
        pTone = {102, 18, 32, 38, -52};
    else if (t == 200 || t == 201)
        pTone = {32, 8, 12, 8, -18};
    else if (FIsPoolOrLaneType(t))
        pTone = {70, 18, 24, 28, -36};
    else if (kfgTypeIn(t, 20, 29) || t == 220 || t == 227)
        pTone = {80, 20, 18, 24, -34};
    else if (kfgTypeIn(t, 30, 36) || kfgTypeIn(t, 120, 124))
        pTone = {56, 16, 24, 18, -42};
    else if (kfgTypeIn(t, 86, 89) || kfgTypeIn(t, 93, 99) || t == 109)
        pTone = {64, 18, 20, 22, -38};
    else if (kfgTypeIn(t, 50, 59) || t == 80 || t == 81 || t == 140 || t == 143 || t == 144)
        pTone = {72, 16, 12, 20, -30};
    else
        pTone = {88, 20, 20, 28, -45};
    return true;
}

// Gradients of these types run from left to right, all others from top to bottom.
bool FHorizontalGradient(eObjType t)
{
    return t == 84 || t == 85 || t == 145 || t == 146 || kfgTypeIn(t, 239, 242);
}

// Three stops at the start, middle and end; beyond the ends the outer colours simply continue.
QLinearGradient FMakeLinearGradient(QPointF pStart, QPointF pEnd, const QColor& pFirst, const QColor& pMiddle,
                                    const QColor& pLast)
{
    QLinearGradient gradient(pStart, pEnd);
    gradient.setColorAt(0, pFirst);
    gradient.setColorAt(0.5, pMiddle);
    gradient.setColorAt(1, pLast);
    gradient.setSpread(QGradient::PadSpread);
    return gradient;
}

enum TForm { fmPolygon, fmEllipse, fmRoundRect, fmCylinder };

// Gives the form for a frame of two corner points. Whatever is neither cylinder, round rectangle
// nor oval becomes a polygon, which with two corners means a plain rectangle.
TForm FFormOf(eObjType t)
{
    if (t == 144)
        return fmCylinder;
    if (FIsRoundRectType(t))
        return fmRoundRect;
    if (FIsOvalType(t))
        return fmEllipse;
    return fmPolygon;
}

QImage FNewSurface(int pWidth, int pHeight)
{
    // The product is taken in 64 bits so that it cannot overflow before the comparison. 8192 by
    // 8192 is just allowed, one column more is refused. The caller must test for a null image.
    if (pWidth <= 0 || pHeight <= 0 || qint64(pWidth) * pHeight > 64LL * 1024 * 1024)
        return QImage();
    QImage surface(pWidth, pHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before anything is blended
    // onto it.
    if (!surface.isNull())
        surface.fill(Qt::transparent);
    return surface;
}

}  // namespace

// ---- shared helpers ------------------------------------------------------------------------------

int comTObj::FScaledBorderSize() const
{
    const double width = std::ceil(cScale() * cBorderSize / 100.0);
    // Converting an infinite or NaN value to int is undefined, so it is caught first. Otherwise
    // the width is rounded up and is at least 1: a scale of 50 and a border size of 3 give 1.5,
    // hence 2.
    if (!std::isfinite(width))
        return 2;
    return width <= 0 ? 1 : int(width);
}

// A free shape turns see-through when selected or ghost painted, a pool or lane only while ghost
// painted, and other types never.
bool comTObj::FDrawTranslucent() const
{
    if (kfgIsObjShape(FObjectType))
        return FSelected || FGhostPaintingFlag;
    return FGhostPaintingFlag && FIsPoolOrLane();
}

// Decides for bodies only; the shadow has its own test, which does not look at grey mode. A frame
// needs a polygon of more than two points or at least two corner points.
bool comTObj::FUseSkiaDraw() const
{
    return cUseSkiaModernDraw && !cGreyMode && !FHasCustomPng() && !(FHasImageBack && FCanHaveImageBack)
           && (FFramePolyCount() > 2 || FFramePointCount() > 1);
}

// Lists the values a cached picture depends on. A new property that changes the pixels must be
// added here, or a cached picture would go on being drawn after the property changed. With
// pLeaveOutFormat the colours, border and selection are left out, which suits a shadow.
std::vector<quint32> comTObj::FSkiaCacheInputs(const QPoint* pPoints, int pCount, int pMode,
                                               bool pLeaveOutFormat) const
{
    std::vector<quint32> inputs;
    inputs.reserve(size_t(16 + 2 * std::max(pCount, 0)));
    inputs.push_back(cObjOccType);
    inputs.push_back(quint32(pMode));
    inputs.push_back(quint32(cSkiaCornerRadius));
    inputs.push_back(quint32(cSkiaShadowSize));
    // The zoom counts in steps of a tenth: 100 and 100.04 both give 1000.
    inputs.push_back(quint32(std::lround(cScale() * 10)));
    inputs.push_back(quint32(pCount));
    for (int i = 0; i < pCount; ++i) {
        inputs.push_back(quint32(pPoints[i].x()));
        inputs.push_back(quint32(pPoints[i].y()));
    }
    if (!pLeaveOutFormat) {
        inputs.push_back(quint32(cColor));
        inputs.push_back(quint32(FBorderColor));
        inputs.push_back(quint32(cBorderLine));
        inputs.push_back(quint32(cBorderSize));
        inputs.push_back(quint32(cSkiaGradientStrength));
        inputs.push_back(FSelected);
        inputs.push_back(cFirstSelected);
        inputs.push_back(FGhostPaintingFlag);
    }
    if (FHasCustomPng()) {
        inputs.push_back(quint32(FCustomPngObjectType));
        for (QChar c : FCustomPngFileName)
            inputs.push_back(c.unicode());
    }
    return inputs;
}

namespace {

// Hashes in the manner of FNV-1a, one 32-bit word at a time; unsigned wrap-around is intended.
// Different lists can share a key, which is why the caches and the store are handed the list as
// well as the key.
quint32 FHashWords(const std::vector<quint32>& pWords)
{
    quint32 key = 2166136261u;
    for (quint32 value : pWords)
        key = (key ^ value) * 16777619u;
    return key;
}

}  // namespace

// Describes the picture regardless of its place by moving the points so that their minimum is at
// the origin: (120, 80) and (220, 140) become (0, 0) and (100, 60). Equal objects at different
// places therefore share one image. pPoints must not be empty, since its first point is read at
// once.
std::vector<quint32> comTObj::FPictureInputs(const std::vector<QPoint>& pPoints, int pMode, bool pLeaveOutFormat) const
{
    int minX = pPoints[0].x(), minY = pPoints[0].y();
    for (const QPoint& p : pPoints) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
    }
    std::vector<QPoint> relative;
    relative.reserve(pPoints.size());
    for (const QPoint& p : pPoints)
        relative.push_back(p - QPoint(minX, minY));
    std::vector<quint32> inputs = FSkiaCacheInputs(relative.data(), int(relative.size()), pMode, pLeaveOutFormat);
    // The object type decides whether a free shape is drawn see-through.
    inputs.push_back(quint32(FObjectType));
    return inputs;
}

quint32 comTObj::FSkiaCacheKey(const QPoint* pPoints, int pCount, int pMode, bool pLeaveOutFormat) const
{
    return FHashWords(FSkiaCacheInputs(pPoints, pCount, pMode, pLeaveOutFormat));
}

// Header, body and shadow each have a slot of their own, so drawing one does not push out the
// picture of another.
kRenderCache& comTObj::FSlot(eSlot pSlot)
{
    switch (pSlot) {
    case slHeader:
        return FCaches().Header;
    case slShadow:
        return FCaches().Shadow;
    default:
        return FCaches().Shape;
    }
}

bool comTObj::FPictureClippedAway(const QRect& pPlace) const
{
    // A page of a print, a block of a tiled export or an updated strip of a window shows only its
    // clip: a large picture is not rendered, nor sent to a printer, where none of it would show.
    const QPainter* painter = cCanvas ? cCanvas->cPainter() : nullptr;
    // Without a painter or a clip nothing can be ruled out, so the picture counts as visible.
    if (!painter || !painter->hasClipping() || pPlace.isEmpty())
        return false;
    // The clip is rounded outwards to whole pixels, so a picture touching a partly covered pixel
    // is still drawn.
    return !painter->clipBoundingRect().toAlignedRect().intersects(pPlace);
}

// Moves the image and its inputs into the slot and draws from there; the slot is filled even
// without a canvas. It does not touch Look, so the caller must set that to match the new image.
// pRendered is true only for a freshly painted image, so reused ones do not raise FRenders.
void comTObj::FBlit(kRenderCache& pCache, QImage&& pImage, quint32 pKey, std::vector<quint32>&& pInputs, int pLeft,
                    int pTop, bool pRendered)
{
    pCache.Bitmap = std::move(pImage);
    pCache.Key = pKey;
    pCache.Inputs = std::move(pInputs);
    pCache.Left = pLeft;
    pCache.Top = pTop;
    if (pRendered)
        ++FRenders;
    if (cCanvas)
        cCanvas->cDraw(pLeft, pTop, pCache.Bitmap);
}

// ---- body --------------------------------------------------------------------------------------

bool comTObj::FDrawShapeSkia(const QPoint* pPoints, int pCount, int pMode)
{
    return FDrawShapeSkiaTo(pPoints, pCount, pMode, slShape);
}

// Draws a body in three stages: the slot's picture if its exact inputs match, then an image of the
// same look from the slot or the shared store, and only then a new rendering. False means that
// nothing was drawn; true may also mean that the clip hides the picture.
bool comTObj::FDrawShapeSkiaTo(const QPoint* pPoints, int pCount, int pMode, eSlot pSlot)
{
    if (!FUseSkiaDraw())
        return false;
    if (pCount < 2 || (!cBorderFuzzy && !FDrawTranslucent()))
        return false;
    TTone tone;
    if (!FToneOf(cObjOccType, tone))
        return false;
    // Mode 2 belongs to the shadow. The mode does not alter the painting below, but it is part of
    // the inputs, so 3 and 4 are cached apart.
    if (pMode != 3 && pMode != 4)
        return false;

    // Two points are opposite corners and are expanded to four: (10, 20) and (110, 80) also give
    // (110, 20) and (10, 80). Only then is the form taken from the type; a longer list is always
    // drawn as a polygon.
    std::vector<QPoint> points(pPoints, pPoints + pCount);
    TForm form = fmPolygon;
    if (pCount == 2) {
        const QPoint a = pPoints[0], b = pPoints[1];
        points = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
        form = FFormOf(cObjOccType);
    }
    const int count = int(points.size());
    std::vector<quint32> inputs = FSkiaCacheInputs(points.data(), count, pMode, false);
    const quint32 key = FHashWords(inputs);
    kRenderCache& cache = FSlot(pSlot);
    // These inputs hold absolute points, so a match means that the stored Left and Top are still
    // right too.
    if (cache.cHolds(key, inputs)) {
        if (cCanvas)
            cCanvas->cDraw(cache.Left, cache.Top, cache.Bitmap);
        return true;
    }

    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPoint& p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int b = FScaledBorderSize(), s = FScaled(cSkiaShadowSize);
    // The image below is this sum plus 4 pixels in size, so at -4 nothing would be left of it.
    if ((maxX - minX) + b + s < -3 || (maxY - minY) + b + s < -3)
        return false;
    // One pixel is kept free on the left and top for antialiasing and the pen. The image is later
    // placed at the same minX - 1 and minY - 1, so both must change together.
    const QRect place(minX - 1, minY - 1, (maxX - minX) + b + s + 4, (maxY - minY) + b + s + 4);
    if (FPictureClippedAway(place))
        return true;
    // The same look rendered before, here or by another occurrence, is drawn again.
    std::vector<quint32> look = FPictureInputs(points, pMode, false);
    const quint32 lookKey = FHashWords(look);
    // After a mere move the inputs differ but the look does not, so the slot's own image serves
    // again before the store is searched.
    QImage shared = cache.Look == look ? cache.Bitmap : kRenderStore::cInstance().cFind(lookKey, look);
    if (!shared.isNull()) {
        cache.Look = std::move(look);
        FBlit(cache, std::move(shared), key, std::move(inputs), minX - 1, minY - 1, false);
        return true;
    }
    QImage surface = FNewSurface(place.width(), place.height());
    if (surface.isNull())
        return false;

    QPainterPath outline;
    for (int i = 0; i < count; ++i) {
        // Points on the right or bottom edge are drawn in by one pixel. With minX = 10 and maxX =
        // 110 the outline runs from 1 to 100, which is W, so it agrees with the rectangle R used
        // by the other forms.
        const float x = float(points[i].x() - minX + 1 - (points[i].x() == maxX ? 1 : 0));
        const float y = float(points[i].y() - minY + 1 - (points[i].y() == maxY ? 1 : 0));
        if (i == 0)
            outline.moveTo(x, y);
        else
            outline.lineTo(x, y);
    }
    outline.closeSubpath();

    const float W = float(maxX - minX), H = float(maxY - minY);
    const QRectF R(QPointF(1, 1), QPointF(W, H));
    const int G = cSkiaGradientStrength;
    const bool translucent = FDrawTranslucent();
    const int alpha = translucent ? 104 : 255;
    const QPointF start(1, 1);
    const QPointF end = FHorizontalGradient(cObjOccType) ? QPointF(W, 1) : QPointF(1, H);
    // The fill runs from a lighter tone through cColor to a darker one. The last stop is darkened
    // by at least 4 whatever the strength: G = 20 with fillDark 24 gives 34, while G = -60 would
    // give -6 and is raised to 4.
    const QLinearGradient fill = FMakeLinearGradient(
        start, end, kColorToQColorAlpha(kfgColorAdd(cColor, tone.fillLight + G), alpha), kColorToQColorAlpha(cColor, alpha),
        kColorToQColorAlpha(kfgColorAdd(cColor, -std::max(G / 2 + tone.fillDark, 4)), alpha));
    // The border keeps its alpha of 248 even when the body is see-through, so the outline stays
    // clear.
    const QLinearGradient border = FMakeLinearGradient(start, end, kColorToQColorAlpha(kfgColorAdd(FBorderColor, tone.borderLight), 248),
                                                       kColorToQColorAlpha(FBorderColor, 248),
                                                       kColorToQColorAlpha(kfgColorAdd(FBorderColor, tone.borderDark), 248));
    const QColor glossTop = kColorToQColorAlpha(clWhite, translucent ? 32 : tone.gloss);
    const QColor glossEnd = kColorToQColorAlpha(clWhite, 0);
    // White that fades to nothing at pTo; below that the transparent end colour continues, so only
    // the upper part shines.
    const auto gloss = [&](float pTo) {
        QLinearGradient shine(QPointF(1, 1), QPointF(1, pTo));
        shine.setColorAt(0, glossTop);
        shine.setColorAt(1, glossEnd);
        return QBrush(shine);
    };
    // Corner radius, cap half-height and end of the gloss follow the height. H = 101 gives 20, 15
    // and 49; the first two never fall below 3, so low objects keep a visible curve.
    const float rr = std::max(0.2f * (H - 1), 3.0f);
    const float c = std::max(0.15f * (H - 1), 3.0f);
    const float g = 1 + 0.48f * (H - 1);

    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    switch (form) {
    case fmPolygon:
        painter.drawPath(outline);
        painter.save();
        // The gloss is painted as a full rectangle, so it is clipped to the polygon. The restore
        // lifts the clip again, or it would cut off the outer half of the border.
        painter.setClipPath(outline, Qt::IntersectClip);
        painter.setBrush(gloss(g));
        painter.drawRect(R);
        painter.restore();
        break;
    case fmEllipse:
        painter.drawEllipse(R);
        painter.setBrush(gloss(g));
        painter.drawEllipse(R);
        break;
    case fmRoundRect:
        painter.drawRoundedRect(R, rr, rr);
        break;
    case fmCylinder:
        // The side wall reaches from the middle of the upper cap to the middle of the lower one.
        // With H = 101 and c = 15 it spans 16 to 86, and the lower cap spans 71 to 101.
        painter.drawRect(QRectF(QPointF(1, 1 + c), QPointF(W, H - c)));
        painter.drawEllipse(QRectF(QPointF(1, 1), QPointF(W, 1 + 2 * c)));
        painter.drawEllipse(QRectF(QPointF(1, H - 2 * c), QPointF(W, H)));
        painter.setBrush(gloss(1 + 2 * c));
        painter.drawEllipse(QRectF(QPointF(1, 1), QPointF(W, 1 + 2 * c)));
        break;
    }
    // The border is always solid in this style; the line style enters only the key.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(border), std::max(1.0, double(FScaledBorderSize())), Qt::SolidLine, Qt::FlatCap,
                        Qt::MiterJoin));
    switch (form) {
    case fmPolygon:
        painter.drawPath(outline);
        break;
    case fmEllipse:
        painter.drawEllipse(R);
        break;
    case fmRoundRect:
        painter.drawRoundedRect(R, rr, rr);
        break;
    case fmCylinder: {
        painter.drawEllipse(QRectF(QPointF(1, 1), QPointF(W, 1 + 2 * c)));
        QPainterPath front;
        // Only the front half of the lower rim is outlined, as 16 short lines. The sine is
        // negative or zero from pi to two pi, so the curve starts at the left wall, dips to H at k
        // = 8 and ends at the right wall.
        for (int k = 0; k <= 16; ++k) {
            const float angle = 3.1415927f + k * 3.1415927f / 16;
            const QPointF point((1 + W) / 2 + ((W - 1) / 2) * std::cos(angle), (H - c) - c * std::sin(angle));
            if (k == 0)
                front.moveTo(point);
            else
                front.lineTo(point);
        }
        painter.drawPath(front);
        painter.drawLine(QPointF(1, 1 + c), QPointF(1, H - c));
        painter.drawLine(QPointF(W, 1 + c), QPointF(W, H - c));
        break;
    }
    }
    // The painter has to finish before the image is shared with the store and moved into the slot.
    painter.end();
    // The store gets look before the next line moves it away; swapping the two would file the
    // image under an emptied list.
    kRenderStore::cInstance().cKeep(lookKey, look, surface);
    cache.Look = std::move(look);
    FBlit(cache, std::move(surface), key, std::move(inputs), minX - 1, minY - 1, true);
    return true;
}

// ---- soft shadow -----------------------------------------------------------------------------

bool comTObj::FDrawShadowSkia(int pX, int pY)
{
    if (!cUseSkiaModernDraw || FHasCustomPng() || (FHasImageBack && FCanHaveImageBack) || FFramePointCount() < 2
        || !cBorderShadow)
        return false;
    std::vector<QPoint> points;
    TForm form = fmPolygon;
    // A real polygon is used as it is; otherwise the two corner points span a rectangle. The count
    // test above makes sure that both corners exist.
    if (FFramePolyCount() > 2) {
        for (int i = 0; i < FFramePolyCount(); ++i)
            points.push_back(FFramePoints.Points[size_t(i)]);
    } else {
        const QPoint a = FFramePoints.Points[0], b = FFramePoints.Points[1];
        points = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
        form = FFormOf(cObjOccType);
    }
    // Mapping comes after the expansion to four corners, so each corner is mapped by itself, and
    // pX and pY are added last.
    for (QPoint& p : points)
        p = QPoint(pX, pY) + FMapFramePoint(p);
    const int count = int(points.size());
    // The format is left out, so recolouring or selecting the object keeps its shadow picture.
    std::vector<quint32> inputs = FSkiaCacheInputs(points.data(), count, 2, true);
    const quint32 key = FHashWords(inputs);
    if (FCaches().Shadow.cHolds(key, inputs)) {
        if (cCanvas)
            cCanvas->cDraw(FCaches().Shadow.Left, FCaches().Shadow.Top, FCaches().Shadow.Bitmap);
        return true;
    }
    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPoint& p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // At least 2, so that even at a small zoom the layers stand out from under the body.
    int Q = FScaled(cSkiaShadowSize);
    if (Q <= 1)
        Q = 2;
    // This rectangle must match the place and size of the surface made below, or a shadow that is
    // partly visible could be skipped.
    if (FPictureClippedAway(QRect(minX - Q, minY - Q, maxX - minX + 2 * Q + 2, maxY - minY + 2 * Q + 2)))
        return true;
    std::vector<quint32> look = FPictureInputs(points, 2, true);
    const quint32 lookKey = FHashWords(look);
    QImage shared = FCaches().Shadow.Look == look ? FCaches().Shadow.Bitmap : kRenderStore::cInstance().cFind(lookKey, look);
    if (!shared.isNull()) {
        FCaches().Shadow.Look = std::move(look);
        FBlit(FCaches().Shadow, std::move(shared), key, std::move(inputs), minX - Q, minY - Q, false);
        return true;
    }
    const int w = maxX - minX, h = maxY - minY;
    QImage surface = FNewSurface(w + 2 * Q + 2, h + 2 * Q + 2);
    if (surface.isNull())
        return false;
    QPainterPath outline;
    for (int i = 0; i < count; ++i) {
        // The outline starts at Q, with the right and bottom edges drawn in by a pixel as for the
        // body. With Q = 10 and a width of 100 it ends at 109; the farthest layer moves it to
        // 117.5, inside the image's 122.
        const float x = float(points[i].x() + Q - minX - (points[i].x() == maxX ? 1 : 0));
        const float y = float(points[i].y() + Q - minY - (points[i].y() == maxY ? 1 : 0));
        if (i == 0)
            outline.moveTo(x, y);
        else
            outline.lineTo(x, y);
    }
    outline.closeSubpath();
    const QRectF R(QPointF(Q, Q), QPointF(w + Q - 1, h + Q - 1));
    // Each layer is the whole form moved right and down by its share of Q. The farthest is the
    // faintest and the nearest the strongest, and their overlap makes the shadow fade outwards
    // without a blur.
    const struct { double factor; int alpha; } layers[] = {{0.85, 50}, {0.55, 82}, {0.30, 120}};
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& layer : layers) {
        // The grey is fixed and owes nothing to the object's colours, which is what allows the
        // inputs to leave the format out.
        painter.setBrush(kColorToQColorAlpha(0xC0C0C0, layer.alpha));
        // Saving and restoring around each layer keeps the shifts from adding up; without it the
        // third layer would lie 1.7 Q away instead of 0.3 Q.
        painter.save();
        const double d = layer.factor * Q;
        painter.translate(d, d);
        switch (form) {
        case fmPolygon:
            painter.drawPath(outline);
            break;
        case fmEllipse:
            painter.drawEllipse(R);
            break;
        case fmRoundRect: {
            const double r = std::max(0.2 * R.height(), 3.0);
            painter.drawRoundedRect(R, r, r);
            break;
        }
        case fmCylinder: {
            // The same shares as for the body, a fifth for corners and 0.15 for caps, taken from
            // R's height, so that the shadow follows the body's curve.
            const double e = std::max(0.15 * R.height(), 3.0);
            painter.drawRect(QRectF(QPointF(R.left(), R.top() + e), QPointF(R.right(), R.bottom() - e)));
            painter.drawEllipse(QRectF(QPointF(R.left(), R.top()), QPointF(R.right(), R.top() + 2 * e)));
            painter.drawEllipse(QRectF(QPointF(R.left(), R.bottom() - 2 * e), QPointF(R.right(), R.bottom())));
            break;
        }
        }
        painter.restore();
    }
    painter.end();
    kRenderStore::cInstance().cKeep(lookKey, look, surface);
    FCaches().Shadow.Look = std::move(look);
    FBlit(FCaches().Shadow, std::move(surface), key, std::move(inputs), minX - Q, minY - Q, true);
    return true;
}
