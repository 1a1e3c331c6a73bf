#include "diagram/kfgSymbolMath.h"
#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace kSymbolMath;

namespace {

struct TRgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

TRgb FSplit(TColor pColor)
{
    const TColor rgb = kColorToRGB(pColor);
    return TRgb{rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

// Rings from the dark colour at the edge toward the brush colour, then the outline with the
// caller's pen over a clear brush.
bool FShaded(kCanvas& pCanvas, int pSmallerSide, const std::function<void(int)>& pDrawInset,
             const std::function<void()>& pDrawOutline)
{
    const kPen savedPen = pCanvas.cPen();
    const kBrush savedBrush = pCanvas.cBrush();
    const TColor base = savedBrush.cColor();
    const int rings = kfgShadedRingCount(pSmallerSide);
    pCanvas.cPen().cSetWidth(1);
    for (int i = 0; i < rings; ++i) {
        const TColor color = kfgShadedRingColor(base, i, rings);
        pCanvas.cPen().cSetColor(color);
        pCanvas.cBrush().cSetColor(color);
        pDrawInset(i);
    }
    pCanvas.cPen() = savedPen;
    pCanvas.cBrush() = savedBrush;
    pCanvas.cBrush().cSetStyle(bsClear);
    pDrawOutline();
    return true;
}

}  // namespace

int kfgShadedRingCount(int pSize)
{
    return 9 * pSize >= 100 ? (9 * pSize) / 100 : 1;
}

TColor kfgShadedRingColor(TColor pBase, int pRing, int pRingCount)
{
    const TRgb base = FSplit(pBase);
    const TRgb dark{Fx(0.6, base.red), Fx(0.6, base.green), Fx(0.6, base.blue)};
    // Ring 0 is the dark colour whatever the step, so a figure too small for rings (one ring)
    // is filled once in the dark colour.
    auto component = [&](int pDark, int pBase) {
        const double step = pRingCount > 0 ? double(pDark - pBase) / pRingCount : 0.0;
        return int(std::trunc(pDark - pRing * step)) & 0xFF;
    };
    return component(dark.red, base.red) + 256 * component(dark.green, base.green)
           + 65536 * component(dark.blue, base.blue);
}

bool kfgDrawShadedRect(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
{
    return FShaded(
        pCanvas, std::min(pRight - pLeft, pBottom - pTop),
        [&](int i) { pCanvas.cRectangle(pLeft + i, pTop + i, pRight - i, pBottom - i); },
        [&] { pCanvas.cRectangle(pLeft, pTop, pRight, pBottom); });
}

bool kfgDrawShadedRoundRect(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, int pCornerW,
                            int pCornerH)
{
    return FShaded(
        pCanvas, std::min(pRight - pLeft, pBottom - pTop),
        [&](int i) { kfgCanvasRoundRect(pCanvas, pLeft + i, pTop + i, pRight - i, pBottom - i, pCornerW, pCornerH); },
        [&] { kfgCanvasRoundRect(pCanvas, pLeft, pTop, pRight, pBottom, pCornerW, pCornerH); });
}

bool kfgDrawShadedEllipse(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
{
    return FShaded(
        pCanvas, std::min(pRight - pLeft, pBottom - pTop),
        [&](int i) { pCanvas.cEllipse(pLeft + i, pTop + i, pRight - i, pBottom - i); },
        [&] { pCanvas.cEllipse(pLeft, pTop, pRight, pBottom); });
}

bool kfgDrawShadedPolygon(kCanvas& pCanvas, const QPoint* pPoints, int pLast)
{
    int minX = pPoints[0].x(), maxX = minX, minY = pPoints[0].y(), maxY = minY;
    for (int i = 1; i <= pLast; ++i) {
        minX = std::min(minX, pPoints[i].x());
        maxX = std::max(maxX, pPoints[i].x());
        minY = std::min(minY, pPoints[i].y());
        maxY = std::max(maxY, pPoints[i].y());
    }
    int bw = maxX - minX;
    int bh = maxY - minY;
    if (bw <= 0)
        bw = 1;
    if (bh <= 0)
        bh = 1;
    return FShaded(
        pCanvas, std::min(bw, bh),
        [&](int i) {
            QList<QPoint> inset;
            for (int k = 0; k <= pLast; ++k) {
                const double x = minX + i + double(pPoints[k].x() - minX) * (bw - 2 * i) / bw;
                const double y = minY + i + double(pPoints[k].y() - minY) * (bh - 2 * i) / bh;
                inset.append(QPoint(int(std::trunc(x)), int(std::trunc(y))));
            }
            pCanvas.cPolygon(inset);
        },
        [&] { kfgCanvasPolygon(pCanvas, pPoints, pLast); });
}
