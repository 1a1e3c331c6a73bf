/*
 * Checks the commands of kClassSmartModel that rearrange a diagram: the suggested layouts down and
 * to the right, the removal of overlaps, and the transposition of a flow. The layout tests link
 * objects, name a start object and follow the relationships from it, comparing each placed object
 * with its predecessor's frame. Expected positions use the real control sizes, so they hold
 * whatever default size the methodology gives a type. The order in which objects and relationships
 * are added matters, as it decides which of several candidates is placed or moved first.
 */
#include "editor/kClassSmartModel.h"

#include "SmartModelFixture.h"

#include <gtest/gtest.h>

using smarttest::addObject;
using smarttest::connect;

namespace {

constexpr int kLayoutGap = 48;  // spacing 3 at 100 %

// Runs one layout with the spacing of 3 that kLayoutGap stands for. pList belongs to the smart
// object and outlives a call, so it is emptied before the run, to start without old entries, and
// again afterwards.
struct SmartLayoutRun
{
    kClassSmartModel smart;
    bool vertical(TfrmModel& pWindow, comTObj* pStart)
    {
        smart.pList->clear();
        const bool result = smart.cSuggestLayout(&pWindow, pStart, 3, true);
        smart.pList->clear();
        return result;
    }
    bool horizontal(TfrmModel& pWindow, comTObj* pStart)
    {
        smart.pList->clear();
        const bool result = smart.cSuggestLayout(&pWindow, pStart, 3, false);
        smart.pList->clear();
        return result;
    }
};

}  // namespace

TEST(SmartModelLayout, SuccessorsOfAnActivityShareTheCentredPlace)
{
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        TfrmModel window;
        window.SetZoom(100);
        comTObj* start = addObject(window, 11, 300, 300);
        // The successors start at unrelated places, so a shared position afterwards must come from
        // the layout.
        comTObj* a = addObject(window, 11, 900, 50);
        comTObj* b = addObject(window, 11, 60, 700);
        comTCxn* toA = connect(window, start, eDockCenter, a, eDockCenter);
        connect(window, start, eDockCenter, b, eDockCenter);
        SmartLayoutRun run;
        ASSERT_TRUE(vertical ? run.vertical(window, start) : run.horizontal(window, start));
        if (vertical) {
            // With a start object 80 high the successor goes to 300 + 80 + 48 = 428.
            EXPECT_EQ(a->Top, 300 + start->Height + kLayoutGap);
            // Centring uses half the difference of the widths: a start 128 wide and a successor 96
            // wide give 300 + 16 = 316.
            EXPECT_EQ(a->Left, 300 + (start->Width - a->Width) / 2);
            EXPECT_EQ(toA->cOriginDock, eDockBottomCenter);
            EXPECT_EQ(toA->cDestinyDock, eDockTopCenter);
        } else {
            EXPECT_EQ(a->Left, 300 + start->Width + kLayoutGap);
            EXPECT_EQ(a->Top, 300 + (start->Height - a->Height) / 2);
            EXPECT_EQ(toA->cOriginDock, eDockRightMiddle);
            EXPECT_EQ(toA->cDestinyDock, eDockLeftMiddle);
        }
        // Branches of an activity are not spread: both successors get the same place, unlike those
        // of the XOR in the next test.
        EXPECT_EQ(b->Left, a->Left);
        EXPECT_EQ(b->Top, a->Top);
        EXPECT_TRUE(a->cPositionChanged);
        EXPECT_TRUE(toA->cPositionChanged);
        EXPECT_TRUE(a->cSelected());
        // The flow relationship is left unselected, in contrast to the relationship of an attached
        // object, which is selected after the layout.
        EXPECT_FALSE(toA->cSelected());
        EXPECT_TRUE(window.Changed);
    }
}

TEST(SmartModelLayout, SuccessorsOfAnXorAreSpread)
{
    TfrmModel window;
    window.SetZoom(100);
    // The gate stands far to the right because the third successor goes 24 * 48 = 1152 left of its
    // centre. Nearer the edge the result would be negative, and the whole diagram would be
    // shifted.
    comTObj* gate = addObject(window, 92, 1400, 100);
    comTObj* s1 = addObject(window, 11, 0, 900);
    comTObj* s2 = addObject(window, 11, 0, 900);
    comTObj* s3 = addObject(window, 11, 0, 900);
    for (comTObj* s : {s1, s2, s3})
        connect(window, gate, eDockCenter, s, eDockCenter);
    SmartLayoutRun run;
    ASSERT_TRUE(run.vertical(window, gate));
    const int centre = 1400 + gate->Width / 2;
    const int g = kLayoutGap;
    // The first successor has its left edge 9 gaps, or 432, left of the centre, and the second its
    // right edge 432 to the right. The third goes further out on the left, measured by its left
    // edge again.
    EXPECT_EQ(s1->Left, centre - 9 * g);
    EXPECT_EQ(s2->Left + s2->Width, centre + 9 * g);
    EXPECT_EQ(s3->Left, centre - 24 * g);
    EXPECT_EQ(s1->Top, 100 + gate->Height + g);
    EXPECT_EQ(s2->Top, s1->Top);
    EXPECT_EQ(s3->Top, s1->Top);
}

TEST(SmartModelLayout, ASuccessorOnTwoPathsIsPlacedByTheFirst)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* start = addObject(window, 11, 300, 100);
    comTObj* a = addObject(window, 11, 0, 0);
    comTObj* b = addObject(window, 13, 0, 0);
    comTObj* join = addObject(window, 11, 0, 0);
    // The path through a is connected first, so it is the one that places the join. When the join
    // is reached again through b, it must keep that position.
    connect(window, start, eDockCenter, a, eDockCenter);
    connect(window, a, eDockCenter, join, eDockCenter);
    connect(window, start, eDockCenter, b, eDockCenter);
    connect(window, b, eDockCenter, join, eDockCenter);
    SmartLayoutRun run;
    ASSERT_TRUE(run.vertical(window, start));
    EXPECT_EQ(join->Top, a->Top + a->Height + kLayoutGap);
}

TEST(SmartModelLayout, AttachedObjectsBesideTheFlow)
{
    // unitIsOrigin turns the relationship round. The two vertical cases of type 20 differ only in
    // that and expect the same position, so the side depends on the type and not on the direction.
    struct Case
    {
        bool vertical;
        eObjType type;
        bool unitIsOrigin;
    };
    const Case cases[] = {
        {true, 20, true}, {true, 20, false}, {false, 20, true}, {true, 30, false}, {false, 52, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + c.vertical);
        TfrmModel window;
        window.SetZoom(100);
        comTObj* start = addObject(window, 11, 400, 400);
        comTObj* unit = addObject(window, c.type, 0, 0);
        comTCxn* cxn = c.unitIsOrigin ? connect(window, unit, eDockCenter, start, eDockCenter)
                                      : connect(window, start, eDockCenter, unit, eDockCenter);
        SmartLayoutRun run;
        ASSERT_TRUE(c.vertical ? run.vertical(window, start) : run.horizontal(window, start));
        // Type 20 goes before the flow object, to the left or above. The other types listed go
        // after it, to the right or below.
        const bool organisational = c.type == 20;
        int startDock = 0, unitDock = 0;
        if (c.vertical) {
            EXPECT_EQ(unit->Top, 400 + (start->Height - unit->Height) / 2);
            // With a unit 128 wide, type 20 lands at 400 - 48 - 128 = 224. On the other side the
            // start object's own width is added instead.
            EXPECT_EQ(unit->Left, organisational ? 400 - kLayoutGap - unit->Width : 400 + start->Width + kLayoutGap);
            startDock = organisational ? eDockLeftMiddle : eDockRightMiddle;
            unitDock = organisational ? eDockRightMiddle : eDockLeftMiddle;
        } else {
            EXPECT_EQ(unit->Left, 400 + (start->Width - unit->Width) / 2);
            EXPECT_EQ(unit->Top, organisational ? 400 - kLayoutGap - unit->Height : 400 + start->Height + kLayoutGap);
            startDock = organisational ? eDockTopCenter : eDockBottomCenter;
            unitDock = organisational ? eDockBottomCenter : eDockTopCenter;
        }
        // The start object may sit at either end of the relationship, so the end to compare is
        // picked by unitIsOrigin.
        EXPECT_EQ(c.unitIsOrigin ? cxn->cDestinyDock : cxn->cOriginDock, startDock);
        EXPECT_EQ(c.unitIsOrigin ? cxn->cOriginDock : cxn->cDestinyDock, unitDock);
        EXPECT_TRUE(cxn->cSelected());
        EXPECT_TRUE(unit->cPositionChanged);
    }
}

TEST(SmartModelLayout, ANegativeLayoutIsShiftedIntoView)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* start = addObject(window, 11, 10, 10);
    comTObj* unit = addObject(window, 20, 0, 0);
    // Not connected to anything, so the layout itself does not place it. It moves only if the
    // shift covers the whole diagram.
    comTObj* far = addObject(window, 30, 600, 600);
    connect(window, unit, eDockCenter, start, eDockCenter);
    SmartLayoutRun run;
    ASSERT_TRUE(run.vertical(window, start));
    // The unit went left of 0; the whole diagram moves so that it starts at 52.
    EXPECT_EQ(unit->Left, 52);
    // The gap between unit and start survives the shift. With a unit 128 wide it first lands at 10
    // - 48 - 128 = -166, so everything moves by 218 and the start goes from 10 to 228.
    EXPECT_EQ(start->Left, 52 + unit->Width + kLayoutGap);
    // The same shift written out: 52 minus the unit's Left before the shift. With the numbers
    // above, 600 becomes 818.
    EXPECT_EQ(far->Left, 600 + (52 - (10 - kLayoutGap - unit->Width)));
    EXPECT_TRUE(far->cPositionChanged);
}

TEST(SmartModelLayout, WhichTypesCarryEachFlowOn)
{
    // The two flags hold the expected result for cSuggestLayout and cSuggestLayoutRight. They
    // differ for types 90, 91, 5, 16 and 17, which are placed only by the right variant.
    struct Case
    {
        eObjType type;
        bool continuesDown, continuesRight;
    };
    const Case cases[] = {
        {10, false, false}, {15, false, false}, {90, false, true}, {91, false, true}, {92, true, true},
        {5, false, true},   {16, false, true},  {17, false, true}, {13, true, true},  {11, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        for (const bool right : {false, true}) {
            TfrmModel window;
            window.SetZoom(100);
            comTObj* start = addObject(window, 11, 100, 100);
            comTObj* next = addObject(window, c.type, 1000, 1000);
            connect(window, start, eDockCenter, next, eDockCenter);
            // A new smart object for each run keeps the list of one layout out of the next.
            kClassSmartModel smart;
            ASSERT_TRUE(right ? smart.cSuggestLayoutRight(&window, start, 3, true) : smart.cSuggestLayout(&window, start, 3, true));
            // Left alone is enough to detect a move, because both layouts would place the object
            // close to the start at 100, far from 1000.
            const bool moved = next->Left != 1000;
            EXPECT_EQ(moved, right ? c.continuesRight : c.continuesDown);
        }
    }
}

TEST(SmartModelLayout, RightVariantCentresOnlyOutsideLogicalGates)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* start = addObject(window, 5, 100, 100);
    // The objects start at different Top values, so a kept Top can be told from a computed one.
    comTObj* gate = addObject(window, 90, 0, 700);
    comTObj* single = addObject(window, 11, 0, 900);
    comTObj* branching = addObject(window, 11, 0, 1100);
    comTObj* after1 = addObject(window, 13, 0, 1300);
    comTObj* after2 = addObject(window, 13, 0, 1500);
    comTCxn* toGate = connect(window, start, eDockBottomCenter, gate, eDockTopCenter);
    connect(window, gate, eDockCenter, single, eDockCenter);
    connect(window, gate, eDockCenter, branching, eDockCenter);
    // These two relationships make branching the only successor of the gate that has successors of
    // its own.
    connect(window, branching, eDockCenter, after1, eDockCenter);
    connect(window, branching, eDockCenter, after2, eDockCenter);
    kClassSmartModel smart;
    ASSERT_TRUE(smart.cSuggestLayoutRight(&window, start, 3, true));
    EXPECT_EQ(gate->Left, 100 + start->Width + kLayoutGap);
    EXPECT_EQ(gate->Top, 700);              // a gate keeps its Top
    EXPECT_EQ(single->Top, 900);            // one outgoing relationship: not centred
    // Centred on the gate: a gate 64 high and an activity 80 high would give 700 - 8 = 692.
    EXPECT_EQ(branching->Top, 700 + (gate->Height - branching->Height) / 2);
    // The predecessor is no longer a gate, so this object is centred although nothing leaves it.
    EXPECT_EQ(after1->Top, branching->Top + (branching->Height - after1->Height) / 2);
    EXPECT_EQ(toGate->cOriginDock, eDockBottomCenter);  // docks stay
}

TEST(SmartModelOverlap, MovesObjectsOffOthersCentres)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* base = addObject(window, 11, 100, 100);
    comTObj* onTop = addObject(window, 11, 110, 105);
    // One step to the right is 1.2 times the width, cut to a whole number: 153 for a width of 128.
    // It must be taken before the call, like the other expected values.
    const int hs = int(base->Width * 1.2);
    // Rectangles that overlap while the centres stay 0.9 of the width apart.
    comTObj* left = addObject(window, 11, 100, 600);
    // With a width of 128 this lies 116 to the right, so the rectangles share 12 pixels. Neither
    // object covers the other's centre, and that is not treated as an overlap.
    comTObj* overlapping = addObject(window, 11, 100 + int(base->Width * 0.9) + 1, 600);
    // Two objects on one place, each with three relationships.
    comTObj* hub = addObject(window, 11, 1000, 1000);
    comTObj* twin = addObject(window, 11, 1005, 1000);
    for (int i = 0; i < 3; ++i) {
        // The partners stand 300 apart in two separate rows, so they add relationships without
        // causing overlaps of their own.
        connect(window, hub, eDockCenter, addObject(window, 20, 2000 + 300 * i, 2000), eDockCenter);
        connect(window, twin, eDockCenter, addObject(window, 20, 2000 + 300 * i, 2400), eDockCenter);
    }
    kClassSmartModel smart;
    // The second argument is the highest number of relationships an object may have and still be
    // moved. With 2, the hub and its twin stay on top of each other.
    smart.cAdjustObjectOverlap(&window, 2);
    // The first of the pair moves one step right; then the second finds its place free.
    EXPECT_EQ(base->Left, 100 + hs);
    EXPECT_EQ(base->Top, 100);
    EXPECT_TRUE(base->cPositionChanged);
    EXPECT_TRUE(window.Changed);
    EXPECT_EQ(onTop->Left, 110);
    EXPECT_FALSE(onTop->cPositionChanged);
    EXPECT_EQ(left->Left, 100);
    EXPECT_EQ(overlapping->Left, 100 + int(base->Width * 0.9) + 1);
    EXPECT_FALSE(overlapping->cPositionChanged);
    // Three relationships: never moved with a maximum of 2, moved with 3.
    EXPECT_EQ(hub->Left, 1000);
    EXPECT_EQ(twin->Left, 1005);
    // The limit now equals their three relationships, so the hub moves. The twin then has its
    // place to itself and stays, the same order as with the first pair.
    smart.cAdjustObjectOverlap(&window, 3);
    EXPECT_NE(hub->Left, 1000);
    EXPECT_EQ(twin->Left, 1005);
}

TEST(SmartModelOverlap, StepsRightThenDownThenDiagonally)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* mover = addObject(window, 11, 100, 100);
    // A fixed size makes the steps independent of the methodology: 153 to the right and 192 down.
    mover->cResize(128, 128, 0);
    const int hs = int(128 * 1.2), vs = int(128 * 1.5);
    // Blockers of the same size on the mover's place and on every step to the right.
    for (int k = 0; k <= 10; ++k)
        addObject(window, 11, 100 + k * hs, 100)->cResize(128, 128, 0);
    kClassSmartModel smart;
    EXPECT_TRUE(smart.FMoveToFreePlace(&window, mover));
    EXPECT_EQ(mover->Left, 100);
    // With the row to the right taken, the first step down is free: 100 + 192 = 292, with Left
    // back at its starting value.
    EXPECT_EQ(mover->Top, 100 + vs);
    EXPECT_TRUE(mover->cPositionChanged);

    // Already free: nothing moves and nothing is marked.
    comTObj* alone = addObject(window, 11, 3000, 3000);
    // The result is true here as well, so it means that the object has a free place and not that
    // it was moved. cPositionChanged tells the difference.
    EXPECT_TRUE(smart.FMoveToFreePlace(&window, alone));
    EXPECT_EQ(alone->Left, 3000);
    EXPECT_FALSE(alone->cPositionChanged);
}

TEST(SmartModelTranspose, RowsBecomeColumns)
{
    TfrmModel window;
    window.SetZoom(100);
    // The numbers are all different, so a swap of the wrong pair would show: (120, 480) with 192
    // by 96 becomes (480, 120) with 96 by 192.
    comTObj* object = addObject(window, 11, 120, 480);
    object->cResize(192, 96, 0);
    comTObj* other = addObject(window, 13, 700, 20);
    kClassSmartModel smart;
    // Nothing is selected, and still both objects change: the command works on the whole window.
    ASSERT_TRUE(smart.cTransposeFlow(&window));
    EXPECT_EQ(object->Left, 480);
    EXPECT_EQ(object->Top, 120);
    EXPECT_EQ(object->cMetaWidth, 96);
    EXPECT_EQ(object->cMetaHeight, 192);
    // The visible width must follow the cMeta width, or the control would be drawn with its old
    // shape.
    EXPECT_EQ(object->Width, 96);
    EXPECT_EQ(other->Left, 20);
    EXPECT_TRUE(other->cPositionChanged);
    EXPECT_TRUE(window.Changed);
}
