#include "util/kfgGeometry.h"

#include "util/kfgExactProduct.h"

#include <limits>

TRect kfgOffsetRect(TRect& pRect, const QPoint& pOffset)
{
    pRect.Left += pOffset.x();
    pRect.Right += pOffset.x();
    pRect.Top += pOffset.y();
    pRect.Bottom += pOffset.y();
    return pRect;
}

TRect kfgScaleRect(TRect& pRect, double pFactor)
{
    if (!(pFactor >= 0))
        return pRect;
    auto scale = [&](int coordinate) { return int(kfgTruncProduct(pFactor, coordinate)); };
    pRect = TRect{scale(pRect.Left), scale(pRect.Top), scale(pRect.Right), scale(pRect.Bottom)};
    return pRect;
}

int kfgSnapToGrid(int pValue, int pGrid)
{
    if (pGrid == 0)
        return pValue;
    // value / grid = f + rest / grid with f rounded down, done in integers so that no rounding
    // moves a value across a line.
    const qint64 value = pValue, grid = pGrid;
    qint64 whole = value / grid;
    if ((value % grid != 0) && ((value < 0) != (grid < 0)))
        --whole;
    const qint64 rest = value - whole * grid;  // same sign as the grid
    const bool up = grid > 0 ? 4 * rest > grid : 4 * rest < grid;
    const qint64 snapped = grid * (up ? whole + 1 : whole);
    // The next line may lie beyond the integer range: stay on the last line that fits.
    if (snapped > std::numeric_limits<int>::max() || snapped < std::numeric_limits<int>::min())
        return int(grid * whole);
    return int(snapped);
}
