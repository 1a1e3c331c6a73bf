#include "platform/kCanvas.h"

#include "platform/kTextRuns.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <QHash>

#include <cmath>
#include <mutex>

kCanvas::kCanvas(QPainter* pPainter, int pPixelsPerInch)
{
    FPixelsPerInch = pPixelsPerInch;
    cSetPainter(pPainter);
}

void kCanvas::cSetPainter(QPainter* pPainter)
{
    FPainter = pPainter;
    for (DrawFont& kept : FDrawFontsKept)
        kept.Valid = false;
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

namespace {

// Text measures are pure functions of the font, the device's resolution and the text: each is
// taken from the font engine once and remembered, since layout asks for the same words at every
// paint. Keys hold every input, so a remembered measure is always the one Qt would give.
class TextMeasures
{
public:
    static TextMeasures& instance()
    {
        static TextMeasures measures;
        return measures;
    }
    // Width of the text; with pWhat 1 and 2 the font's line height and ascent (pText empty).
    int measure(const kFont& pFont, const QPaintDevice* pDevice, int pWhat, const QString& pText)
    {
        const Key key{pFont.cName(), pText, std::abs(pFont.cHeight()), pFont.cStyle(),
                      pDevice ? pDevice->logicalDpiY() : -1, pWhat};
        {
            const std::lock_guard<std::mutex> lock(FLock);
            const auto found = FValues.constFind(key);
            if (found != FValues.constEnd())
                return found.value();
        }
        const QFont font = pFont.cQFont();
        const QFontMetrics metrics = pDevice ? QFontMetrics(font, const_cast<QPaintDevice*>(pDevice)) : QFontMetrics(font);
        const int value = pWhat == 1 ? metrics.height() : pWhat == 2 ? metrics.ascent() : metrics.horizontalAdvance(pText);
        const std::lock_guard<std::mutex> lock(FLock);
        if (FValues.size() > 200000)
            FValues.clear();
        FValues.insert(key, value);
        return value;
    }

private:
    struct Key
    {
        QString name, text;
        int height, style, dpi, what;
        bool operator==(const Key& pOther) const
        {
            return height == pOther.height && style == pOther.style && dpi == pOther.dpi && what == pOther.what
                   && text == pOther.text && name == pOther.name;
        }
        friend size_t qHash(const Key& pKey, size_t pSeed = 0)
        {
            return qHashMulti(pSeed, pKey.name, pKey.text, pKey.height, pKey.style, pKey.dpi, pKey.what);
        }
    };
    std::mutex FLock;
    QHash<Key, int> FValues;
};

}  // namespace

const kCanvas::DrawFont& kCanvas::FDrawFont()
{
    const QPaintDevice* device = FPainter->device();
    const TextKey key = cTextKey();
    for (const DrawFont& kept : FDrawFontsKept)
        if (kept.Valid && kept.Device == device && kept.Key == key)
            return kept;
    DrawFont& kept = FDrawFontsKept[size_t(FDrawFontNext)];
    FDrawFontNext = (FDrawFontNext + 1) % kDrawFontsKept;
    kept.Valid = true;
    kept.Key = key;
    kept.Device = device;
    kept.Font = FFont.cQFont();
    kept.Ascent = TextMeasures::instance().measure(FFont, device, 2, QString());
    // Set as text output sets it, which this is always followed by.
    FPainter->setFont(kept.Font);
    kept.PainterFont = FPainter->font();
    return kept;
}

void kCanvas::cTextOut(int pX, int pY, const QString& pText)
{
    FTextOut(pX, pY, pText, nullptr);
}

void kCanvas::cTextOut(int pX, int pY, const QString& pText, kTextRuns& pRuns)
{
    FTextOut(pX, pY, pText, &pRuns);
}

void kCanvas::FTextOut(int pX, int pY, const QString& pText, kTextRuns* pRuns)
{
    if (!FPainter || pText.isEmpty())
        return;
    if (cTextOutHook)
        cTextOutHook(pX, pY, pText);
    const DrawFont& font = FDrawFont();
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (FBrush.cStyle() != bsClear)
        FPainter->fillRect(QRect(pX, pY, cTextWidth(pText), cTextHeight(pText)), FBrush.cQBrush());
    FPainter->setPen(kColorToQColor(FFont.cColor()));
    const QPointF baseline(pX, pY + font.Ascent);
    // Kept glyphs need no font set on the painter: setting one costs a look-up of its glyphs at
    // the next text, which drawings taking turns between fonts pay at every line.
    if (pRuns && pRuns->cDraw(*FPainter, pText, font.PainterFont, baseline))
        return;
    // Setting an equal font again would make the painter look its font engine up anew.
    if (FPainter->font() != font.Font)
        FPainter->setFont(font.Font);
    FPainter->drawText(baseline, pText);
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
    return TextMeasures::instance().measure(FFont, FPainter ? FPainter->device() : nullptr, 0, pText);
}

int kCanvas::cTextHeight(const QString&) const
{
    return TextMeasures::instance().measure(FFont, FPainter ? FPainter->device() : nullptr, 1, QString());
}

kCanvas::TextKey kCanvas::cTextKey() const
{
    const QPaintDevice* device = FPainter ? FPainter->device() : nullptr;
    return TextKey{FFont.cName(), FFont.cHeight(), FFont.cStyle(), device ? device->logicalDpiY() : -1};
}

void kCanvas::cDraw(int pX, int pY, const QImage& pImage)
{
    if (!FPainter || pImage.isNull())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A picture placed on whole pixels is copied pixel for pixel: the smoothing hints would send
    // it through Qt's filtered texture path, many times slower for the very same pixels.
    const QTransform& transform = FPainter->worldTransform();
    const bool whole = transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx())
                       && transform.dy() == std::floor(transform.dy());
    const QPainter::RenderHints hints = FPainter->renderHints();
    const QPainter::RenderHints smoothing = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
    if (whole && (hints & smoothing))
        FPainter->setRenderHints(smoothing, false);
    FPainter->drawImage(QPoint(pX, pY), pImage);
    if (whole && (hints & smoothing))
        FPainter->setRenderHints(hints & smoothing, true);
}

void kCanvas::cStretchDraw(const TRect& pRect, const QImage& pImage)
{
    if (!FPainter || pImage.isNull())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->drawImage(pRect.cToQRect(), pImage);
}
