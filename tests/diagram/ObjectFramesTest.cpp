/*
 * Checks the outlines computed for object types, first as exact points at given sizes and then as
 * general rules over all codes from 0 to 260. In a TObjFrame the first Count entries of Points are
 * in use. When Sides is above zero, the polygon comes first and further points follow it; when it
 * is zero, the first two points are the corners of the bounding box. Pools and lanes have a
 * function of their own, and the two functions treat a refused type differently, which the last
 * test pins down.
 */
#include "diagram/kfgObjectFrames.h"

#include <gtest/gtest.h>

#include <QList>
#include <QSet>

namespace {

QList<QPoint> FPoints(const TObjFrame& pFrame)
{
    // Entries from Count onwards are not part of the outline and are left out.
    QList<QPoint> points;
    for (int i = 0; i < pFrame.Count; ++i)
        points.append(pFrame.Points[i]);
    return points;
}

std::string FText(const QList<QPoint>& pPoints)
{
    std::string text;
    for (const QPoint& p : pPoints)
        text += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
    return text;
}

// Codes that have no outline of their own (pools and lanes go elsewhere).
QSet<eObjType> FCodesWithoutOutline()
{
    QSet<eObjType> codes;
    // Both ends of a range are included. A code that gains or loses an outline must be changed
    // here too, because the test below demands an exact match for each code.
    const std::pair<int, int> ranges[] = {{0, 4}, {6, 6}, {8, 9}, {18, 19}, {37, 39}, {42, 45}, {49, 49}, {66, 69},
                                          {74, 79}, {105, 108}, {113, 119}, {125, 129}, {136, 139}, {145, 149},
                                          {157, 159}, {169, 169}, {198, 201}, {204, 204}, {217, 219}, {221, 226},
                                          {228, 230}, {239, 260}};
    for (const auto& [low, high] : ranges)
        for (int code = low; code <= high; ++code)
            codes.insert(eObjType(code));
    return codes;
}

}  // namespace

TEST(ObjectFrames, OutlinesAtGivenSizes)
{
    using P = QPoint;
    // Type 10 at 400 x 80 shows how a row reads: the notch is 40 deep, the tip begins at 400 - 40
    // = 360 and lies at half the height, 40. Its 6 sides need 7 points because the first is
    // repeated. Type 54 has 5 sides and 10 points: six close the polygon and four more follow as
    // two pairs.
    const struct { eObjType type; int w, h, sides; QList<QPoint> points; } cases[] = {
        {10, 100, 80, 6, {P(0, 0), P(80, 0), P(100, 40), P(80, 80), P(0, 80), P(20, 40), P(0, 0)}},
        // Wide: 15 % of the width, exact product 0.15 x 200 = 29.99.. gives 29.
        {10, 200, 80, 6, {P(0, 0), P(171, 0), P(200, 40), P(171, 80), P(0, 80), P(29, 40), P(0, 0)}},
        {10, 400, 80, 6, {P(0, 0), P(360, 0), P(400, 40), P(360, 80), P(0, 80), P(40, 40), P(0, 0)}},
        {5, 100, 80, 5, {P(0, 0), P(80, 0), P(100, 40), P(80, 80), P(0, 80), P(0, 0)}},
        // r = 8, q = 2 x 20 x 8 div 80 = 4.
        {7, 100, 80, 6, {P(0, 0), P(80, 0), P(100, 40), P(80, 80), P(0, 80), P(20, 40), P(0, 0), P(5, 72), P(83, 72)}},
        {25, 50, 10, 6, {P(0, 3), P(3, 0), P(50, 0), P(50, 10), P(3, 10), P(0, 10), P(0, 3)}},
        {33, 15, 40, 0, {P(0, 0), P(15, 40), P(3, 3), P(14, 39)}},
        {150, 41, 41, 4, {P(21, 0), P(41, 21), P(21, 41), P(0, 21), P(21, 0)}},
        {150, 40, 30, 4, {P(20, 0), P(39, 15), P(20, 29), P(0, 15), P(20, 0)}},
        {80, 300, 50, 0, {P(0, 0), P(300, 50), P(15, 0), P(0, 0), P(0, 50), P(15, 50)}},
        {141, 20, 50, 0, {P(0, 0), P(20, 50), P(15, 0), P(0, 0), P(0, 50), P(15, 50)}},
        // 0.85 x 200 = 169.99.. and 0.15 x 200 = 29.99..: the fold depth comes from the width.
        {28, 200, 40, 6, {P(0, 0), P(169, 0), P(200, 29), P(200, 40), P(0, 40), P(0, 0), P(169, 0), P(169, 29), P(200, 29)}},
        {15, 60, 40, 4, {P(0, 20), P(30, 0), P(60, 20), P(30, 40), P(0, 20)}},
        {97, 60, 40, 4, {P(30, 0), P(60, 20), P(30, 40), P(0, 20), P(30, 0)}},
        // 0.12 x 100 = 11.99.. and 0.88 x 100 = 88.00..
        {57, 100, 100, 0, {P(0, 0), P(100, 100), P(11, 1), P(11, 99), P(1, 25), P(11, 25), P(1, 50), P(11, 50),
                           P(1, 75), P(11, 75), P(88, 1), P(88, 99), P(99, 25), P(88, 25), P(99, 50), P(88, 50),
                           P(99, 75), P(88, 75)}},
        // c = trunc(0.3 x 40 - 1) = 10 (0.3 x 40 is 11.99..).
        {36, 100, 40, 0, {P(0, 0), P(100, 40), P(1, 10), P(10, 1), P(1, 30), P(10, 39), P(99, 10), P(90, 1),
                          P(99, 30), P(90, 39)}},
        {103, 100, 100, 7, {P(0, 50), P(14, 14), P(50, 0), P(100, 0), P(100, 100), P(50, 100), P(14, 86), P(0, 50),
                            P(92, 1), P(92, 99)}},
        {54, 100, 100, 5, {P(10, 0), P(100, 0), P(100, 100), P(0, 100), P(0, 16), P(10, 0), P(0, 16), P(100, 16),
                           P(10, 0), P(10, 100)}},
        {140, 50, 50, 5, {P(0, 0), P(40, 0), P(50, 10), P(50, 50), P(0, 50), P(0, 0), P(40, 10)}},
        {72, 100, 50, 12, {P(20, 0), P(80, 0), P(80, 10), P(100, 10), P(100, 40), P(80, 40), P(80, 50), P(20, 50),
                           P(20, 40), P(0, 40), P(0, 10), P(20, 10), P(20, 0)}},
        {160, 36, 36, 0, {P(0, 0), P(36, 36)}},
        {81, 30, 20, 0, {P(0, 0), P(30, 20), P(0, 20), P(30, 20), P(30, 0)}},
    };
    for (const auto& c : cases) {
        TObjFrame frame;
        ASSERT_TRUE(kfgDefineObjFrame(c.type, c.w, c.h, frame)) << c.type;
        EXPECT_EQ(frame.Sides, c.sides) << c.type;
        // Comparing whole lists also checks Count, since lists of different lengths are unequal.
        EXPECT_EQ(FPoints(frame), c.points) << c.type << " " << c.w << "x" << c.h << " got " << FText(FPoints(frame));
    }
}

TEST(ObjectFrames, EveryOutlineIsWellFormed)
{
    const QSet<eObjType> without = FCodesWithoutOutline();
    for (eObjType type = 0; type <= 260; ++type) {
        // The sizes cover an ordinary box, an odd square, a very flat box and a single unit, where
        // rounded fractions of the size shrink to nothing.
        for (const auto& [w, h] : {std::pair{100, 80}, std::pair{41, 41}, std::pair{400, 30}, std::pair{1, 1}}) {
            TObjFrame frame;
            // An impossible count is set beforehand, so that a refused code can be shown to leave
            // the frame alone and an accepted one to write its own count.
            frame.Count = -7;
            const bool made = kfgDefineObjFrame(type, w, h, frame);
            ASSERT_EQ(made, !without.contains(type)) << type;
            if (!made) {
                EXPECT_EQ(frame.Count, -7) << type;
                continue;
            }
            ASSERT_GE(frame.Count, 2) << type;
            // Both limits are reached in the table above: type 57 fills 18 points and type 160
            // only the 2 corners.
            ASSERT_LE(frame.Count, 18) << type;
            if (frame.Sides == 0) {
                EXPECT_EQ(frame.Points[0], QPoint(0, 0)) << type;
                EXPECT_EQ(frame.Points[1], QPoint(w, h)) << type;
            } else {
                ASSERT_GE(frame.Sides, 3) << type;
                // The closing point is read at index Sides, so that index must lie within the
                // points in use.
                ASSERT_LT(frame.Sides, frame.Count) << type;
                // Knowledge repeats its first point a step early; every other polygon closes on it.
                if (type != 28) {
                    EXPECT_EQ(frame.Points[frame.Sides], frame.Points[0]) << type;
                }
            }
        }
    }
}

TEST(ObjectFrames, ExternalProcessOfNoHeightDoesNotDivideByZero)
{
    TObjFrame frame;
    // This type's outline divides by the height, as the worked row for 100 x 80 shows. With height
    // 0 it must still deliver its full nine points.
    ASSERT_TRUE(kfgDefineObjFrame(7, 50, 0, frame));
    EXPECT_EQ(frame.Count, 9);
}

TEST(ObjectFrames, PoolsAndLanes)
{
    using P = QPoint;
    TObjFrame frame;
    // The last argument is the size of the head. For type 146 it runs along the width, so the head
    // is the box from (0, 0) to (112, 150); for type 201 it runs down the height, from (0, 0) to
    // (300, 56). The other three points complete the body.
    ASSERT_TRUE(kfgObjLaneDefineFrame(146, 600, 150, frame, 112));
    EXPECT_EQ(FPoints(frame), (QList<QPoint>{P(0, 0), P(112, 150), P(600, 150), P(600, 0), P(112, 0)}));
    ASSERT_TRUE(kfgObjLaneDefineFrame(201, 300, 500, frame, 56));
    EXPECT_EQ(FPoints(frame), (QList<QPoint>{P(0, 0), P(300, 56), P(300, 500), P(0, 500), P(0, 56)}));
    for (eObjType type : {145u, 146u, 200u, 239u, 240u, 241u, 242u, 147u, 148u, 201u, 243u, 246u})
        EXPECT_TRUE(kfgObjLaneDefineFrame(type, 10, 10, frame, 5)) << type;

    TObjFrame other;
    // A point other than zero is set first, so that the reset to (0, 0) can be seen.
    other.Points[0] = P(9, 9);
    // A type that is no pool or lane returns false but still overwrites the frame with five points
    // and no sides. A caller cannot count on its old contents.
    EXPECT_FALSE(kfgObjLaneDefineFrame(10, 100, 80, other, 112));
    EXPECT_EQ(other.Count, 5);
    EXPECT_EQ(other.Sides, 0);
    EXPECT_EQ(other.Points[0], P(0, 0));

    TObjFrame untouched;
    untouched.Count = 3;
    untouched.Sides = 2;
    // Here the refusal leaves the frame as it was, so a caller may try this function first and
    // keep what it had.
    EXPECT_FALSE(kfgDefineObjFrame(145, 600, 150, untouched));
    EXPECT_EQ(untouched.Count, 3);
    EXPECT_EQ(untouched.Sides, 2);
}
