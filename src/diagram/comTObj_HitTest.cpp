// What lies under the mouse: border band, resize handles, header edge, markers and links.
// Positions are relative to the control's top-left corner.
#include "diagram/comTObj.h"
#include "diagram/kfgSymbolMath.h"

#include "methodology/kClassMethodology.h"
#include "util/kfgConvert.h"

#include <cmath>
#include <cstdlib>

namespace {

// Keeps a grab band between 8 and 24 pixels, so it stays reachable on small objects and modest on
// large ones: 5 gives 8, 15 stays 15 and 40 gives 24.
int FClamp8to24(int pValue)
{
    return pValue >= 25 ? 24 : (pValue <= 7 ? 8 : pValue);
}

}  // namespace

bool comTObj::cIsOverBorder(int pX, int pY) const
{
    const int bw = FClamp8to24(kSymbolMath::Fx(0.1, Width)), bh = FClamp8to24(kSymbolMath::Fx(0.15, Height));
    const bool vertical = (0 < pX && pX < bw) || (Width - bw < pX && pX < Width);
    const bool horizontal = (0 < pY && pY < bh) || (Height - bh < pY && pY < Height);
    // A corner lies in both bands, so the two tests cancel out there and only the straight parts
    // of the border count.
    return vertical != horizontal;
}

// Answers true within two handle sizes of the middle of the header's inner edge. pSide becomes 2
// for a horizontal pool or lane, 3 for a vertical one, and -1 on a miss.
bool comTObj::cIsOverHeaderResizePoint(int pX, int pY, int& pSide) const
{
    pSide = -1;
    if (!FHasResizeHandles() || !FIsPoolOrLane())
        return false;
    const int W = FScaled(cMetaWidth), H = FScaled(cMetaHeight);
    const int d = 2 * FHandleSize();
    const qint32 type = qint32(cObjOccType);
    if (kClassMethodology::cIsHorzPoolLane(type) && std::abs(pX - cSizeLane) <= d && std::abs(pY - H / 2) <= d) {
        pSide = 2;
        return true;
    }
    if (kClassMethodology::cIsVertPoolLane(type) && std::abs(pY - cSizeLane) <= d && std::abs(pX - W / 2) <= d) {
        pSide = 3;
        return true;
    }
    return false;
}

// Finds the left (0) or right (2) resize handle; pSide is -1 whenever the answer is false. Pools
// and lanes are measured from their scaled stored size, other objects from the control's own size.
bool comTObj::cIsOverHorzResizePoint(int pX, int pY, int& pSide) const
{
    pSide = -1;
    const bool container = FIsPoolOrLane();
    const int W = container ? FScaled(cMetaWidth) : Width, H = container ? FScaled(cMetaHeight) : Height;
    const int tx = FClamp8to24(kSymbolMath::Fx(0.1, W)), ty = FClamp8to24(kSymbolMath::Fx(0.2, H));
    const qint32 type = qint32(cObjOccType);
    // In a vertical pool or lane the handles sit halfway down the header band, not halfway down
    // the object.
    bool inBand;
    if (kClassMethodology::cIsHorzPoolLane(type))
        inBand = std::abs(pY - H / 2) <= ty;
    else if (kClassMethodology::cIsVertPoolLane(type))
        inBand = std::abs(pY - cSizeLane / 2) <= ty;
    else
        inBand = H / 2.0 - ty < pY && pY < H / 2.0 + ty;
    if (!inBand)
        return false;
    // The left side is tested first, so it wins where the zones overlap: with W = 12 and tx = 8, a
    // pX of 6 gives 0.
    if (std::abs(pX) <= tx)
        pSide = 0;
    else if (std::abs(pX - W) <= tx)
        pSide = 2;
    return pSide >= 0;
}

// The same test turned by a quarter: 1 is the top and 3 the bottom, and a horizontal pool or lane
// has its handles in the middle of the header's width.
bool comTObj::cIsOverVertResizePoint(int pX, int pY, int& pSide) const
{
    pSide = -1;
    const bool container = FIsPoolOrLane();
    const int W = container ? FScaled(cMetaWidth) : Width, H = container ? FScaled(cMetaHeight) : Height;
    const int tx = FClamp8to24(kSymbolMath::Fx(0.2, W)), ty = FClamp8to24(kSymbolMath::Fx(0.1, H));
    const qint32 type = qint32(cObjOccType);
    bool inBand;
    if (kClassMethodology::cIsHorzPoolLane(type))
        inBand = std::abs(pX - cSizeLane / 2) <= tx;
    else if (kClassMethodology::cIsVertPoolLane(type))
        inBand = std::abs(pX - W / 2) <= tx;
    else
        inBand = W / 2.0 - tx < pX && pX < W / 2.0 + tx;
    if (!inBand)
        return false;
    if (std::abs(pY) <= ty)
        pSide = 1;
    else if (std::abs(pY - H) <= ty)
        pSide = 3;
    return pSide >= 0;
}

namespace {

// All four edges count as inside; a rectangle without width or height is never hit.
bool FInMarker(const TRect& pRect, int pX, int pY)
{
    return pRect.Right > pRect.Left && pRect.Bottom > pRect.Top && pRect.Left <= pX && pX <= pRect.Right
           && pRect.Top <= pY && pY <= pRect.Bottom;
}

}  // namespace

bool comTObj::cIsOverSublevelChild(int pX, int pY) const
{
    // A child model that is the model itself is marked but opens nothing.
    if (kfgIsNullID(cChildModelID) || cChildModelID == cModelID)
        return false;
    return FInMarker(FChildMarker, pX, pY);
}

bool comTObj::cIsOverSublevelAlloc(int pX, int pY) const
{
    if (kfgIsNullID(cAllocModelID) || cAllocModelID == cModelID)
        return false;
    return FInMarker(FAllocMarker, pX, pY);
}

bool comTObj::FIsOverBPMNCollaped(int pX, int pY) const
{
    int s = kSymbolMath::Fx(0.09, Height);
    if (s <= 1)
        s = 2;
    const int bottom = Top + Height;
    const int cx = kSymbolMath::FTrunc(0.5 * (Left + (Left + Width)));
    // The mouse position is moved into the coordinates of Left and Top. With s = 9, Top = 0 and
    // Height = 100 the marker covers Y from 81 to 100.
    const int X = pX + Left, Y = pY + Top;
    return cx - s <= X && X <= cx + s + 1 && bottom - 2 * s - 1 <= Y && Y <= bottom;
}

// Returns -1 outside the link column at the right edge, 0 inside it but on no link, otherwise the
// link's number.
int comTObj::cIsOverLink(int pX, int pY) const
{
    int cw = FScaled(16);
    if (cw <= 4)
        cw = 5;
    int lh = FScaled(8);
    if (lh <= 2)
        lh = 3;
    // With lh = 8 and g = 1 the rows are 1 to 8, 10 to 17 and 19 to 26. An empty link keeps its
    // row, so the others do not move up.
    const int g = FScaled(1);
    if (pX < Width - 1 - cw || pX > Width - 1)
        return -1;
    if (!cLink1.isEmpty() && 1 <= pY && pY <= lh)
        return 1;
    if (!cLink2.isEmpty() && lh + g + 1 <= pY && pY <= 2 * lh + g)
        return 2;
    if (!cLink3.isEmpty() && 2 * (lh + g) + 1 <= pY && pY <= 3 * lh + 2 * g)
        return 3;
    return 0;
}
