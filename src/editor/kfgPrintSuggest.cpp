/*
 * Finds a scale by bisection and an orientation by page counts, from plain numbers alone.
 */
#include "editor/kfgPrintSuggest.h"

#include <algorithm>

int kfgPrintBestScale(int pLow, int pHigh, const std::function<bool(int)>& pFits)
{
    // Stays at pLow until a scale fits; each fit moves the search upwards.
    int best = pLow;
    int lo = pLow, hi = pHigh;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (pFits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

long long kfgPrintPagesAlong(long long pLength, long long pPage)
{
    if (pPage <= 0 || pLength <= 0)
        return 1;
    // A length of 250 on pages of 100 gives 349 / 100, so 3 pages.
    return std::max(1LL, (pLength + pPage - 1) / pPage);
}

bool kfgPrintLandscapeByPages(int pLong, int pShort, int pWidth, int pHeight)
{
    // Portrait pages stand with their short side across, landscape pages with their long side.
    const long long portrait = kfgPrintPagesAlong(pHeight, pLong) * kfgPrintPagesAlong(pWidth, pShort);
    const long long landscape = kfgPrintPagesAlong(pHeight, pShort) * kfgPrintPagesAlong(pWidth, pLong);
    if (portrait != landscape)
        return landscape < portrait;
    // Guards the divisions below, as page sides of zero were counted as one page above.
    if (pLong <= 0 || pShort <= 0)
        return true;
    return double(pWidth) / pLong > double(pHeight) / pShort;
}
