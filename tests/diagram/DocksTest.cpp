/*
 * Checks the dock rules as plain functions of numbers, rectangles and names, with no window or
 * connector. Docks 3 to 5 lie along the top, 6 to 8 along the bottom, 9 to 11 down the left and 12
 * to 14 down the right, while 2 is the centre. The tests build on that numbering for points,
 * nearest docks, sides and mirroring, and also probe numbers outside it.
 */
#include "diagram/kfgDocks.h"

#include <gtest/gtest.h>

TEST(Docks, DockPoints)
{
    // Odd sizes show the rounding down: a quarter of 101 is 25, and three quarters of 51 is 38.
    // Docks 1 and 15 do not exist and give (0, 0).
    const TRect r{0, 0, 101, 51};
    const struct { int dock; QPoint point; } cases[] = {
        {2, QPoint(50, 25)}, {3, QPoint(25, 0)}, {5, QPoint(75, 0)}, {7, QPoint(50, 51)}, {9, QPoint(0, 12)},
        {14, QPoint(101, 38)}, {1, QPoint(0, 0)}, {15, QPoint(0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgDockPoint(r, c.dock), c.point) << c.dock;
    // The middle of -10 and -3 is -6.5, cut toward zero to -6; adding a whole half width, -10 + 3,
    // would give -7.
    EXPECT_EQ(kfgDockPoint(TRect{-10, 0, -3, 10}, 4).x(), -6);
}

TEST(Docks, NearestSideMiddleAndRegion)
{
    // The centre is 50 from all four side middles, and the top one wins the tie.
    EXPECT_EQ(kfgNearestDock(50, 50, TRect{0, 0, 100, 100}), 4);
    EXPECT_EQ(kfgNearestDock(-100, -100, TRect{0, 0, 100, 100}), 3);
    EXPECT_EQ(kfgNearestDock(200, 60, TRect{0, 0, 100, 100}), 13);
    EXPECT_EQ(kfgNearestDock(30, 150, TRect{0, 0, 100, 100}), 6);
    EXPECT_EQ(kfgDockSide(2), 2);
    EXPECT_EQ(kfgDockSide(1), 2);
    EXPECT_EQ(kfgDockSide(11), 5);
    EXPECT_EQ(kfgDockSideMiddle(2), 2);
    EXPECT_EQ(kfgDockSideMiddle(14), 13);
    EXPECT_EQ(kfgDockSideMiddle(6), 7);
    const TRect r{0, 0, 10, 10};
    // The results below fit cells numbered row by row from 2, which makes 6 the middle cell:
    // sharing the edge x = 10 does not yet count as lying to the right.
    EXPECT_EQ(kfgRectRelativeRegion(r, TRect{10, 0, 20, 10}), 6);
    EXPECT_EQ(kfgRectRelativeRegion(r, TRect{-20, -20, -5, -5}), 2);
    EXPECT_EQ(kfgRectRelativeRegion(r, TRect{20, 20, 30, 30}), 10);
    EXPECT_EQ(kfgRectRelativeRegion(r, TRect{2, 20, 8, 30}), 9);
}

TEST(Docks, MirrorTable)
{
    // Columns are no flag, the first (left and right swap), the second (top and bottom swap) and
    // both. Dock 9, upper left, becomes 12, 11 and 14.
    const int table[12][4] = {
        {3, 5, 6, 8}, {4, 4, 7, 7}, {5, 3, 8, 6}, {6, 8, 3, 5}, {7, 7, 4, 4}, {8, 6, 5, 3},
        {9, 12, 11, 14}, {10, 13, 10, 13}, {11, 14, 9, 12}, {12, 9, 14, 11}, {13, 10, 13, 10}, {14, 11, 12, 9},
    };
    for (int i = 0; i < 12; ++i) {
        const int dock = 3 + i;
        EXPECT_EQ(kfgDockMirror(dock, false, false), table[i][0]) << dock;
        EXPECT_EQ(kfgDockMirror(dock, true, false), table[i][1]) << dock;
        EXPECT_EQ(kfgDockMirror(dock, false, true), table[i][2]) << dock;
        EXPECT_EQ(kfgDockMirror(dock, true, true), table[i][3]) << dock;
    }
    EXPECT_EQ(kfgDockMirror(2, true, true), 2);
    EXPECT_EQ(kfgDockMirror(15, true, true), 15);
}

TEST(Docks, HotSpotAndGenericNames)
{
    EXPECT_EQ(kfgCxnDefaultHotSpot(13, 10), 50);
    EXPECT_EQ(kfgCxnDefaultHotSpot(13, 4), 5);
    EXPECT_EQ(kfgCxnDefaultHotSpot(4, 13), 5);
    EXPECT_EQ(kfgCxnDefaultHotSpot(2, 2), 50);
    EXPECT_EQ(kfgCxnDefaultHotSpot(0, 10), 5);
    EXPECT_TRUE(kfgIsGenericCxnName(QString::fromUtf8(" relación ")));
    EXPECT_TRUE(kfgIsGenericCxnName(QStringLiteral("RELACIONAMENTO")));
    EXPECT_FALSE(kfgIsGenericCxnName(QStringLiteral("Relations")));
    EXPECT_FALSE(kfgIsGenericCxnName(QString()));
}

TEST(Docks, RelationshipAttributes)
{
    // Both ends decide: 40 has a quantity with 122 but not with 124, and 150 a probability with
    // 135 but not with 169.
    EXPECT_TRUE(kfgCxnHasFTE(220, 131));
    EXPECT_FALSE(kfgCxnHasFTE(26, 131));
    EXPECT_TRUE(kfgCxnHasQuantity(40, 122));
    EXPECT_FALSE(kfgCxnHasQuantity(40, 124));
    EXPECT_FALSE(kfgCxnHasQuantity(124, 40));
    EXPECT_FALSE(kfgCxnHasQuantity(120, 40));
    EXPECT_TRUE(kfgCxnHasQuantity(131, 41));
    EXPECT_FALSE(kfgCxnHasQuantity(131, 120));
    EXPECT_FALSE(kfgCxnHasProbability(15, 135));
    EXPECT_TRUE(kfgCxnHasProbability(150, 135));
    EXPECT_FALSE(kfgCxnHasProbability(151, 131));
    EXPECT_TRUE(kfgCxnHasProbability(92, 13));
    EXPECT_FALSE(kfgCxnHasProbability(90, 13));
    EXPECT_FALSE(kfgCxnHasProbability(150, 169));
    EXPECT_FALSE(kfgCxnHasProbability(150, 200));
}
