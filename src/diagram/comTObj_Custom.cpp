// Custom object symbols: picture cards drawn over the whole control in both styles.
#include "diagram/comTObj.h"

#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"
#include "util/kfgColours.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <mutex>

// Stays outside the unnamed namespace because Q_INIT_RESOURCE cannot be used in a function inside
// a namespace. The static initialiser runs once, even when several threads arrive together.
static void FInitCustomObjects()
{
    // The pictures live in the static library; its resources must be registered once.
    static const bool done = [] {
        Q_INIT_RESOURCE(customobjects);
        return true;
    }();
    (void)done;
}

namespace {

// The order is significant: FCustomPngPath takes object type n from index n - 1, so type 3 is the
// diamond. Inserting a name in the middle changes the picture of all later types, and the array
// size must match the range tested there.
const char* const kCustomNames[20] = {
    "custom-rounded-process.png", "custom-capsule.png", "custom-diamond.png", "custom-hexagon.png",
    "custom-octagon.png", "custom-cloud.png", "custom-document.png", "custom-multi-document.png",
    "custom-database.png", "custom-cylinder.png", "custom-gear.png", "custom-shield.png",
    "custom-flag.png", "custom-tag.png", "custom-star.png", "custom-heart.png",
    "custom-speech.png", "custom-package.png", "custom-connector.png", "custom-terminal.png",
};

// The leading colon makes this a path into Qt's compiled-in resources, not into the file system.
const QString kCustomFolder = QStringLiteral(":/CustomObjects/");

// The cards are compiled in and never change, so each is decoded once. The web site's pictures
// are drawn on several threads at once, hence the lock.
QImage FCustomPicture(const QString& pPath)
{
    static QHash<QString, QImage> pictures;
    static std::mutex lock;
    // Held during decoding as well, so two threads asking for the same picture do not both decode
    // it.
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = pictures.constFind(pPath);
    if (found != pictures.constEnd())
        return found.value();
    // No allocation limit here: Qt keeps one limit for every reader of the program, and the cards
    // are small pictures compiled in.
    QImageReader reader(pPath, "png");
    QImage picture = reader.read();
    if (!picture.isNull())
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A failed read is stored too, as a null image, and is not tried again. Callers therefore have
    // to test for null.
    pictures.insert(pPath, picture);
    return picture;
}

// Builds a gradient with a at the start, b halfway and c at the end.
QLinearGradient FGradient(QPointF pStart, QPointF pEnd, const QColor& a, const QColor& b, const QColor& c)
{
    QLinearGradient gradient(pStart, pEnd);
    gradient.setColorAt(0, a);
    gradient.setColorAt(0.5, b);
    gradient.setColorAt(1, c);
    return gradient;
}

}  // namespace

// Gives the resource path of the card, or an empty string when there is none to draw. A file name
// takes precedence over the object type.
QString comTObj::FCustomPngPath() const
{
    FInitCustomObjects();
    // Only the cards that ship with the program are drawn: a name from the data never becomes a
    // path on this machine.
    if (!FCustomPngFileName.isEmpty()) {
        for (const char* name : kCustomNames)
            if (FCustomPngFileName == QLatin1String(name))
                return kCustomFolder + FCustomPngFileName;
        // An unknown name ends here and does not fall back to the type number. The comparison is
        // exact, including case.
        return QString();
    }
    if (FCustomPngObjectType >= 1 && FCustomPngObjectType <= 20)
        return kCustomFolder + QLatin1String(kCustomNames[FCustomPngObjectType - 1]);
    return QString();
}

// Draws the card's shadow (mode 2), its body (3) or its body with a highlight line (4). False
// means that nothing was drawn.
bool comTObj::FDrawCustomPng(int pX, int pY, int pMode)
{
    if ((pMode != 2 && pMode != 3 && pMode != 4) || !FHasCustomPng())
        return false;
    const QString path = FCustomPngPath();
    if (path.isEmpty())
        return false;
    return cUseSkiaModernDraw ? FDrawCustomPngSkia(pX, pY, path, pMode) : FDrawCustomPngCanvas(pX, pY, path, pMode);
}

// Paints the card with QPainter into an image of its own and keeps that in a render cache, so
// repeated drawing with unchanged inputs only copies the bitmap.
bool comTObj::FDrawCustomPngSkia(int pX, int pY, const QString& pPath, int pMode)
{
    if (!QFile::exists(pPath))
        return false;
    const int W = Width, H = Height;
    const QPoint corners[2] = {QPoint(pX, pY), QPoint(pX + W, pY + H)};
    const bool shadow = pMode == 2;
    std::vector<quint32> inputs = FSkiaCacheInputs(corners, 2, pMode, shadow);
    // Both calls must get the same arguments, since key and inputs are compared together.
    const quint32 key = FSkiaCacheKey(corners, 2, pMode, shadow);
    // Shadow and body have separate slots, so drawing one after the other does not throw out the
    // first.
    kRenderCache& cache = FSlot(shadow ? slShadow : slShape);
    if (cache.cHolds(key, inputs)) {
        if (cCanvas)
            cCanvas->cDraw(cache.Left, cache.Top, cache.Bitmap);
        return true;
    }
    const int bw = std::max(FScaledBorderSize(), 1);
    const int r = FScaled(cSkiaCornerRadius);
    const int s = FScaled(cSkiaShadowSize);
    const int G = cSkiaGradientStrength;
    const int surfaceW = W + bw + s + 2, surfaceH = H + bw + s + 2;
    // The product is formed in 64 bits because it could overflow an int. Above 64 Mi pixels, which
    // is 256 MiB at four bytes each, the card is drawn directly on the canvas instead.
    if (surfaceW <= 0 || surfaceH <= 0 || qint64(surfaceW) * surfaceH > 64LL * 1024 * 1024)
        return FDrawCustomPngCanvas(pX, pY, pPath, pMode);
    QImage surface(surfaceW, surfaceH, QImage::Format_ARGB32_Premultiplied);
    // QImage is null when its memory cannot be allocated.
    if (surface.isNull())
        return FDrawCustomPngCanvas(pX, pY, pPath, pMode);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF card(0, 0, W, H);
    if (shadow) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kColorToQColorAlpha(0xC0C0C0, 0x78));
        // The shadow begins s / 2 inside the card and reaches s beyond its right and bottom edges,
        // so only that rim shows once the body lies on top.
        painter.drawRoundedRect(QRectF(QPointF(s / 2, s / 2), QPointF(W + s, H + s)), r, r);
    } else {
        const bool translucent = FDrawTranslucent();
        const int alpha = translucent ? 0x68 : 0xFF;
        // The dark end differs by half the gradient strength, but by at least 4. A strength of 6
        // gives 4, one of 20 gives 10.
        int d = G / 2;
        if (d < 4)
            d = 4;
        // For these types the gradient runs from left to right, for the others from top to bottom.
        const bool horizontal =
            cObjOccType == 84 || cObjOccType == 85 || cObjOccType == 145 || cObjOccType == 146
            || (cObjOccType >= 239 && cObjOccType <= 242);
        const QPointF start(0, 0), end = horizontal ? QPointF(W, 0) : QPointF(0, H);
        painter.setPen(Qt::NoPen);
        painter.setBrush(FGradient(start, end, kColorToQColorAlpha(kfgColorAdd(cColor, G), alpha), kColorToQColorAlpha(cColor, alpha),
                                   kColorToQColorAlpha(kfgColorAdd(cColor, -d), alpha)));
        painter.drawRoundedRect(card, r, r);
        painter.setBrush(kColorToQColorAlpha(clWhite, translucent ? 0x18 : 0x42));
        // A thin white veil over the upper half. It reaches r further down, so its rounded lower
        // corners lie below the middle.
        painter.drawRoundedRect(QRectF(QPointF(bw, bw), QPointF(W - bw, H / 2 + r)), r, r);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QBrush(FGradient(start, end, kColorToQColorAlpha(kfgColorAdd(FBorderColor, 18), 0xFF),
                                             kColorToQColorAlpha(FBorderColor, 0xFF), kColorToQColorAlpha(kfgColorAdd(FBorderColor, -36), 0xFF))),
                            bw));
        painter.drawRoundedRect(card, r, r);
        const QImage picture = FCustomPicture(pPath);
        if (!picture.isNull()) {
            painter.setOpacity(translucent ? 0x68 / 255.0 : 1.0);
            // The picture is stretched to the full card and comes after fill and border, so its
            // opaque parts cover both.
            painter.drawImage(card, picture);
            // The highlight line below has its own alpha and must not be faded a second time.
            painter.setOpacity(1.0);
        }
        if (pMode == 4) {
            painter.setPen(QPen(kColorToQColorAlpha(clWhite, 0x90), 1));
            painter.drawLine(QPointF(r, bw + 1), QPointF(W - r, bw + 1));
        }
    }
    // The painter has to let go of the image before it is moved into the cache.
    painter.end();
    FBlit(cache, std::move(surface), key, std::move(inputs), pX, pY, true);
    return true;
}

// The plain version, drawn straight to the canvas with flat colours and no cache.
// FDrawCustomPngSkia also falls back to it when its image cannot be made.
bool comTObj::FDrawCustomPngCanvas(int pX, int pY, const QString& pPath, int pMode)
{
    if (!QFile::exists(pPath) || !cCanvas)
        return false;
    const QImage picture = FCustomPicture(pPath);
    const int L = pX, T = pY, R = pX + Width, B = pY + Height;
    const int bw = std::max(FScaledBorderSize(), 1);
    const int r = FScaled(cSkiaCornerRadius);
    const int s = FScaled(cSkiaShadowSize);
    kCanvas& canvas = *cCanvas;
    if (pMode == 2) {
        kfgSetPenBrush(canvas, 1, pmCopy, psSolid, 0xC0C0C0, bsSolid, 0xC0C0C0);
        kfgCanvasRoundRect(canvas, L + s / 2, T + s / 2, R + s, B + s, r, r);
        return true;
    }
    const int G = cSkiaGradientStrength;
    const TColor light = kfgColorAdd(cColor, G);
    const TColor dark = kfgColorAdd(cColor, -(G / 2));
    kfgSetPenBrush(canvas, bw, pmCopy, cBorderLine, FBorderColor, bsSolid, dark);
    // The order matters: the dark card with the border first, then the light panel inset by the
    // border width over the upper half, and the picture last. Together the two colours stand in
    // for the gradient.
    kfgCanvasRoundRect(canvas, L, T, R, B, r, r);
    kfgSetPenBrush(canvas, 1, pmCopy, psClear, light, bsSolid, light);
    kfgCanvasRoundRect(canvas, L + bw, T + bw, R - bw, T + Height / 2 + r, r, r);
    // A card whose picture cannot be decoded is drawn without it.
    if (!picture.isNull())
        canvas.cStretchDraw(TRect{L, T, R, B}, picture);
    if (pMode == 4) {
        kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clWhite, bsClear, clWhite);
        canvas.cMoveTo(L + r, T + bw + 1);
        canvas.cLineTo(R - r, T + bw + 1);
    }
    return true;
}
