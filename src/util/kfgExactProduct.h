#pragma once

#include <QtGlobal>

// Integer parts of fraction x size taken from the exact product of the two numbers, as the
// 80-bit arithmetic of the original drawing code gave them: 0.15 x 100 is 14.999... and gives
// 14, not the 15 that rounding the product to a double first would give. All geometry that
// takes the integer part of a scaled size goes through these.

// trunc(fraction x size), toward zero. NaN gives 0; results beyond 64 bits saturate.
qint64 kfgTruncProduct(double pFraction, qint64 pSize);
// floor(fraction x size) and ceil(fraction x size), exact.
qint64 kfgFloorProduct(double pFraction, qint64 pSize);
qint64 kfgCeilProduct(double pFraction, qint64 pSize);
// trunc(whole + fraction x size), exact: for forms such as trunc(W - 1.4 x tw).
qint64 kfgTruncSum(qint64 pWhole, double pFraction, qint64 pSize);
