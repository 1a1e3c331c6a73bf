/*
 * Checks helpers that multiply a double by a 64-bit integer and round the exact product, not the
 * product already rounded to a double. Fixed cases cover truncation, floor and ceiling, a long
 * double calculation confirms truncation over many sizes, and further cases cover a sum and values
 * out of range.
 */
#include "util/kfgExactProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ExactProduct, TakesTheIntegerPartOfTheExactProduct)
{
    // 0.15 is stored as 0.1499999..., so the exact product with 100 lies just below 15 even
    // though the product rounded to a double is 15.0.
    const struct { double fraction; qint64 size; qint64 trunc; qint64 floor; qint64 ceil; } cases[] = {
        {0.15, 100, 14, 14, 15},
        {0.29, 100, 28, 28, 29},
        {0.57, 100, 56, 56, 57},
        {0.12, 1000, 119, 119, 120},
        {1.4, 5, 6, 6, 7},
        {0.015, 6500, 97, 97, 98},
        {0.5, 100, 50, 50, 50},
        {0.25, 7, 1, 1, 2},
        {-0.15, 100, -14, -15, -14},
        {0.15, -100, -14, -15, -14},
        {-0.5, 3, -1, -2, -1},
        {-0.5, 4, -2, -2, -2},
        {0.0, 123456, 0, 0, 0},
        {0.15, 0, 0, 0, 0},
        {1e-300, 5, 0, 0, 1},
        {-1e-300, 5, 0, -1, 0},
        {3.0, 2000000000, 6000000000, 6000000000, 6000000000},
        {0.1, 4000000000LL, 400000000, 400000000, 400000001},
        {0.88, 2147483647, 1889785609, 1889785609, 1889785610},
    };
    // The three results differ only when the product is not whole. For -0.15 x 100, just above
    // -15, truncation and ceiling give -14 and floor gives -15. 0.1 is stored slightly too large,
    // so 0.1 x 4000000000 has the ceiling 400000001.
    for (const auto& c : cases) {
        EXPECT_EQ(kfgTruncProduct(c.fraction, c.size), c.trunc) << c.fraction << " x " << c.size;
        EXPECT_EQ(kfgFloorProduct(c.fraction, c.size), c.floor) << c.fraction << " x " << c.size;
        EXPECT_EQ(kfgCeilProduct(c.fraction, c.size), c.ceil) << c.fraction << " x " << c.size;
    }
}

TEST(ExactProduct, AgreesWithExtendedPrecisionOverManySizes)
{
    // On x86 a long double holds the product of a double and a 32-bit integer closely enough
    // to keep it on the right side of every integer: an independent check of the helper.
    const double fractions[] = {0.015, 0.12, 0.15, 0.2, 0.29, 0.52, 0.57, 0.88, 1.3, 1.4, -0.7};
    for (double fraction : fractions)
        for (qint64 size = -3000; size <= 3000; size += 7) {
            // The operands are widened before they are multiplied. A product taken in double could
            // already have been rounded up to the next integer.
            const long double exact = static_cast<long double>(fraction) * static_cast<long double>(size);
            ASSERT_EQ(kfgTruncProduct(fraction, size), static_cast<qint64>(std::trunc(exact)))
                << fraction << " x " << size;
        }
}

TEST(ExactProduct, SumTruncatesTowardZero)
{
    // The sum is truncated once, at the end. Truncating the product first would turn 1000 - 1.4 x
    // 100 into 1000 - 139 = 861 instead of 860.
    const struct { qint64 whole; double fraction; qint64 size; qint64 result; } cases[] = {
        {1000, -1.4, 100, 860},   // 1000 - 139.99999... = 860.00000...1 -> 860
        {1000, -1.4, 5, 993},     // 1000 - 6.9999... = 993.000...1 -> 993
        {0, -1.4, 5, -6},
        {10, -0.15, 100, -4},     // 10 - 14.99999... = -4.99999... -> -4
        {135, 1.4, 97, 270},      // 135 + 135.79999... -> 270
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgTruncSum(c.whole, c.fraction, c.size), c.result) << c.whole << " + " << c.fraction << " x " << c.size;
}

TEST(ExactProduct, OddInputsGiveSafeValues)
{
    // NaN gives 0, and a product too large for qint64 stops at the limit on its own side, where a
    // plain cast would be undefined.
    EXPECT_EQ(kfgTruncProduct(std::nan(""), 10), 0);
    EXPECT_EQ(kfgTruncProduct(std::numeric_limits<double>::infinity(), 10), std::numeric_limits<qint64>::max());
    EXPECT_EQ(kfgTruncProduct(-std::numeric_limits<double>::infinity(), 10), std::numeric_limits<qint64>::min());
    EXPECT_EQ(kfgTruncProduct(1e300, 10), std::numeric_limits<qint64>::max());
}
