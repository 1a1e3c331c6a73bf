#include "util/kfgExactProduct.h"

#include <cmath>
#include <limits>

namespace {

using Int128 = __int128;

constexpr Int128 kMax64 = std::numeric_limits<qint64>::max();
constexpr Int128 kMin64 = std::numeric_limits<qint64>::min();

qint64 FSaturate(Int128 pValue)
{
    if (pValue > kMax64)
        return std::numeric_limits<qint64>::max();
    if (pValue < kMin64)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(pValue);
}

// whole + fraction x size written exactly as floorPart + rest / 2^shift with 0 <= rest < 2^shift;
// hasRest tells whether the fraction part is not zero.
struct ExactValue
{
    Int128 floorPart = 0;
    bool hasRest = false;
    bool valid = true;
};

ExactValue FExact(qint64 pWhole, double pFraction, qint64 pSize)
{
    ExactValue value;
    if (std::isnan(pFraction)) {
        value.valid = false;
        return value;
    }
    if (std::isinf(pFraction)) {
        const bool positive = (pFraction > 0) == (pSize > 0);
        value.floorPart = pSize == 0 ? Int128(pWhole) : (positive ? kMax64 * 4 : kMin64 * 4);
        return value;
    }
    int exponent = 0;
    const double mantissa = std::frexp(pFraction, &exponent);  // pFraction = mantissa x 2^exponent
    const Int128 mantissaBits = static_cast<qint64>(std::ldexp(mantissa, 53));
    exponent -= 53;
    const Int128 product = mantissaBits * Int128(pSize);  // at most 2^117 in magnitude
    if (exponent >= 0) {
        // Whole-number fraction: the product is an integer; only huge values can overflow.
        if (product != 0 && exponent > 10) {
            value.floorPart = product > 0 ? kMax64 * 4 : kMin64 * 4;
            return value;
        }
        value.floorPart = Int128(pWhole) + (product << exponent);
        return value;
    }
    const int shift = -exponent;
    Int128 quotient = 0;
    bool rest = false;
    if (shift >= 126) {
        quotient = product < 0 ? -1 : 0;
        rest = product != 0;
    } else {
        quotient = product >> shift;  // arithmetic shift: floor division
        rest = (product - (quotient << shift)) != 0;
    }
    value.floorPart = Int128(pWhole) + quotient;
    value.hasRest = rest;
    return value;
}

}  // namespace

qint64 kfgTruncSum(qint64 pWhole, double pFraction, qint64 pSize)
{
    const ExactValue value = FExact(pWhole, pFraction, pSize);
    if (!value.valid)
        return 0;
    // A negative value with a fraction part truncates up, toward zero.
    if (value.floorPart < 0 && value.hasRest)
        return FSaturate(value.floorPart + 1);
    return FSaturate(value.floorPart);
}

qint64 kfgTruncProduct(double pFraction, qint64 pSize)
{
    return kfgTruncSum(0, pFraction, pSize);
}

qint64 kfgFloorProduct(double pFraction, qint64 pSize)
{
    const ExactValue value = FExact(0, pFraction, pSize);
    return value.valid ? FSaturate(value.floorPart) : 0;
}

qint64 kfgCeilProduct(double pFraction, qint64 pSize)
{
    const ExactValue value = FExact(0, pFraction, pSize);
    if (!value.valid)
        return 0;
    return FSaturate(value.floorPart + (value.hasRest ? 1 : 0));
}
