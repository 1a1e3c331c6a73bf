/*
 * Runs number helpers over tables of inputs with their expected results, and random numbers
 * against their bounds. The version tests expect a small code for a known version and 99 or -1 for
 * one that has none. The tests share no state and need no order.
 */
#include "util/kfgNumeric.h"

#include <climits>

#include <gtest/gtest.h>

TEST(Numeric, WindowsVersionCodes)
{
    EXPECT_EQ(kfgGetWindowsVersion(), -1);
    // A row reads major, minor, type, build, code. For 10.0 the build decides, so each limit
    // stands beside the number just below it: type 1 goes from 20 to 24 at build 22000, type 3
    // from 21 to 22 at 17763 and to 23 at 20348.
    const struct { int major, minor, type, build, code; } cases[] = {
        {10, 0, 1, 19045, 20}, {10, 0, 1, 22631, 24}, {10, 0, 1, 21999, 20}, {10, 0, 1, 22000, 24},
        {10, 0, 3, 17763, 22}, {10, 0, 3, 17762, 21}, {10, 0, 3, 20347, 22}, {10, 0, 3, 20348, 23},
        {6, 3, 3, 0, 19}, {6, 3, 1, 0, 18}, {6, 4, 1, 0, 99}, {5, 2, 1, 0, 9}, {5, 2, 2, 0, 11},
        {6, 0, 1, 0, 12}, {6, 0, 2, 0, 13}, {6, 1, 1, 0, 14}, {6, 1, 3, 0, 15}, {6, 2, 1, 0, 16}, {6, 2, 2, 0, 17},
        {5, 0, 1, 0, 7}, {5, 1, 1, 0, 8}, {5, 3, 1, 0, 99}, {4, 0, 1, 0, 6}, {4, 10, 1, 0, 3}, {4, 90, 1, 0, 4},
        {4, 5, 1, 0, 2}, {3, 51, 1, 0, 5}, {3, 50, 1, 0, 99}, {7, 0, 1, 0, 99}, {2, 0, 1, 0, 99}, {11, 0, 1, 0, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgWindowsVersionCode(c.major, c.minor, c.type, c.build), c.code)
            << c.major << "." << c.minor << " type " << c.type << " build " << c.build;
}

TEST(Numeric, OfficeVersionLevel)
{
    // The text counts as a whole: "9.0" gives 2 but "9" gives -1. "12.0" and "13.0" share level 5.
    const struct { const char* version; int level; } cases[] = {
        {"17.0", 9}, {"16.0", 8}, {"15.0", 7}, {"14.0", 6}, {"13.0", 5}, {"12.0", 5}, {"11.0", 4},
        {"10.0", 3}, {"9.0", 2}, {"8.0", 1}, {"18.0", -1}, {"7.0", -1}, {"1", -1}, {"", -1}, {"9", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgOfficeVersionLevel(QString::fromLatin1(c.version)), c.level) << c.version;
}

TEST(Numeric, MaxMinRound)
{
    EXPECT_EQ(kfgMax(3, 3), 3);
    EXPECT_EQ(kfgMax(-1, 4), 4);
    EXPECT_EQ(kfgMin(-5, 2), -5);
    EXPECT_EQ(kfgMin(7, 2), 2);
    // Halves go up, not away from zero: 2.5 gives 3 but -2.5 gives -2. Values beyond int stop at
    // its ends.
    const struct { double x; int r; } cases[] = {
        {0.5, 1}, {-0.5, 0}, {1e-9, 0}, {99.5, 100}, {2.5, 3}, {-2.5, -2}, {-2.6, -3}, {0.49, 0}, {0, 0},
        {1e12, INT_MAX}, {-1e12, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgRound(c.x), c.r) << c.x;
}

TEST(Numeric, RandomInRange)
{
    for (int i = 0; i < 200; ++i) {
        const int value = kfgRandomInRange(100, 333, i == 0);
        EXPECT_GE(value, 100);
        EXPECT_LE(value, 333);
    }
    EXPECT_EQ(kfgRandomInRange(7, 7, false), 7);
    // With the bounds reversed the first one comes back.
    EXPECT_EQ(kfgRandomInRange(9, 3, false), 9);
    // This range holds 2^32 values, more than an int can count.
    const int wide = kfgRandomInRange(INT_MIN, INT_MAX, false);
    EXPECT_TRUE(wide >= INT_MIN && wide <= INT_MAX);
}
