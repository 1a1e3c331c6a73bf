#pragma once

#include <functional>

// The arithmetic behind the print preview's scale and orientation suggestions, apart from any
// printer so that it can be checked on its own.

// The largest scale from pLow to pHigh for which pFits answers true, found by bisection (the
// page grid only grows with the scale); pLow when no scale fits.
int kfgPrintBestScale(int pLow, int pHigh, const std::function<bool(int)>& pFits);

// Whole pages needed along one side: the content length over the page length rounded up, at
// least 1.
long long kfgPrintPagesAlong(long long pLength, long long pPage);

// The orientation that needs fewer pages for a content of pWidth x pHeight (scaled, screen
// units) on a printable area whose long side is pLong and short side pShort: true for
// landscape. On a tie the content's proportions decide: landscape when the width fills more of
// the long side than the height fills of the short one.
bool kfgPrintLandscapeByPages(int pLong, int pShort, int pWidth, int pHeight);
