#pragma once

#include "util/kfgExactProduct.h"

#include <cmath>

// Short forms of the exact scaled terms used throughout the symbol drawing.
namespace kSymbolMath {

// trunc(f x n) of the double f.
inline int Fx(double pFraction, int pSize)
{
    return int(kfgTruncProduct(pFraction, pSize));
}

// trunc(f x n) of a fraction held in single precision.
inline int Fs(float pFraction, int pSize)
{
    return int(kfgTruncProduct(double(pFraction), pSize));
}

// trunc(a + f x n); a - f x n is FSum(a, f, -n).
inline int FSum(int pWhole, double pFraction, int pSize)
{
    return int(kfgTruncSum(pWhole, pFraction, pSize));
}

// A computed coordinate truncated toward zero.
inline int FTrunc(double pValue)
{
    return int(std::trunc(pValue));
}

// Rounded to the nearest integer, halves away from zero.
inline int FRoundAway(double pValue)
{
    return int(std::lround(pValue));
}

}  // namespace kSymbolMath
