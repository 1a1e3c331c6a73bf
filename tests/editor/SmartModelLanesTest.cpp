/*
 * Checks how kClassSmartModel fits horizontal and vertical lanes around the content of a window.
 * Each test places lanes and other objects, calls the format command for one orientation and
 * compares the lane frames with margins, minimum sizes and grid snapping worked out by hand. The
 * zoom is set to 100 first, because the expected values mix screen positions such as Left with
 * cMeta sizes.
 */
#include "editor/kClassSmartModel.h"

#include "SmartModelFixture.h"
#include "util/kfgGeometry.h"

#include <gtest/gtest.h>

using smarttest::addObject;
using smarttest::connect;

namespace {

int lanesSnap(int pValue)
{
    return kfgSnapToGrid(pValue, kDiagramGrid);
}

}  // namespace

TEST(SmartModelLanes, WithoutLanesOrContent)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* task = addObject(window, 11, 200, 200);
    // A vertical lane does not count for the horizontal command, so the window is treated as
    // having no lane.
    comTObj* vertical = addObject(window, 148, 20, 20);
    task->SetcSelected(true);
    kClassSmartModel smart;
    // No horizontal lane: false, but everything is deselected and marked.
    EXPECT_FALSE(smart.cFormatHorzLanes(&window));
    EXPECT_FALSE(task->cSelected());
    EXPECT_TRUE(task->cPositionChanged);
    EXPECT_EQ(task->Left, 200);
    EXPECT_FALSE(window.Changed);

    // Lanes without content give nothing to fit around, so the command returns false and the lane
    // keeps its place.
    TfrmModel onlyLanes;
    onlyLanes.SetZoom(100);
    comTObj* lane = addObject(onlyLanes, 146, 20, 20);
    EXPECT_FALSE(smart.cFormatHorzLanes(&onlyLanes));
    EXPECT_EQ(lane->Left, 20);
    EXPECT_FALSE(smart.cFormatVertLanes(nullptr));
    (void)vertical;
}

TEST(SmartModelLanes, ASingleVerticalLaneAroundNarrowContent)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* lane = addObject(window, 148, 0, 0);
    comTObj* task = addObject(window, 11, 400, 300);
    kClassSmartModel smart;
    ASSERT_TRUE(smart.cFormatVertLanes(&window));
    // The header of a vertical lane lies above the content, so cMetaLane is added to the top
    // margin of 48. The left margin is 64.
    const int header = lane->cMetaLane + 48;
    EXPECT_EQ(lane->Left, 400 - 64);
    EXPECT_EQ(lane->Top, 300 - header);
    // A margin of 64 on both sides makes 128. A task 128 wide needs only 256, so the minimum of
    // 544 applies before snapping.
    EXPECT_EQ(lane->cMetaWidth, lanesSnap(std::max(544, task->Width + 128)));
    EXPECT_EQ(lane->cMetaHeight, lanesSnap(std::max(600, header + task->Height + 48)));
    EXPECT_TRUE(window.Changed);
    EXPECT_FALSE(lane->cSelected());
    EXPECT_EQ(task->Left, 400);  // content stays
}

TEST(SmartModelLanes, ASingleHorizontalLaneIsAtLeast368High)
{
    TfrmModel window;
    window.SetZoom(100);
    comTObj* lane = addObject(window, 146, 0, 0);
    comTObj* task = addObject(window, 11, 500, 400);
    kClassSmartModel smart;
    ASSERT_TRUE(smart.cFormatHorzLanes(&window));
    // Here the header lies to the left, so cMetaLane joins the horizontal margin and the top
    // margin is a plain 48.
    EXPECT_EQ(lane->Left, 500 - (lane->cMetaLane + 64));
    EXPECT_EQ(lane->Top, 400 - 48);
    EXPECT_EQ(lane->cMetaHeight, lanesSnap(368));
    EXPECT_EQ(lane->cMetaWidth, lanesSnap(std::max(768, lane->cMetaLane + 64 + task->Width + 64)));
    EXPECT_EQ(lane->cZOrder, 0);
}

TEST(SmartModelLanes, ContentNearTheCornerKeepsTheLanesInside)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        TfrmModel window;
        window.SetZoom(100);
        comTObj* lane = addObject(window, horizontal ? 146 : 148, 300, 300);
        addObject(window, 11, 10, 10);
        kClassSmartModel smart;
        ASSERT_TRUE(horizontal ? smart.cFormatHorzLanes(&window) : smart.cFormatVertLanes(&window));
        // The margins would put the lane at 10 - 64 = -54 or further out, so both coordinates are
        // held at 35.
        EXPECT_EQ(lane->Left, 35);
        EXPECT_EQ(lane->Top, 35);
    }
}

TEST(SmartModelLanes, ThreeHorizontalLanesReachEachOther)
{
    TfrmModel window;
    window.SetZoom(100);
    // The last lane is added first, so the expected order can only come from the Top values and
    // not from the order of adding.
    comTObj* third = addObject(window, 146, 0, 700);
    comTObj* first = addObject(window, 145, 0, 100);
    comTObj* second = addObject(window, 146, 0, 400);
    comTObj* top = addObject(window, 11, 400, 200);
    comTObj* low = addObject(window, 11, 600, 900);
    kClassSmartModel smart;
    ASSERT_TRUE(smart.cFormatHorzLanes(&window));
    const int newTop = 200 - 48;
    EXPECT_EQ(first->Top, newTop);
    EXPECT_EQ(second->Top, 400);
    // The first lane starts at 200 - 48 = 152 and reaches 12 past the top of the next one: 400 -
    // 152 + 12 = 260 before snapping. The second gets 700 - 400 + 12 = 312.
    EXPECT_EQ(first->cMetaHeight, lanesSnap(400 - newTop + 12));
    EXPECT_EQ(second->cMetaHeight, lanesSnap(700 - 400 + 12));
    // The last lane has no successor and ends 48 below the lowest content, but is at least 256
    // high. A task 80 high gives 900 + 80 + 48 - 700 = 328.
    EXPECT_EQ(third->cMetaHeight, lanesSnap(std::max(256, 900 + low->Height + 48 - 700)));
    EXPECT_EQ(first->cZOrder, 0);
    EXPECT_EQ(second->cZOrder, -1);
    EXPECT_EQ(third->cZOrder, -2);
    EXPECT_EQ(second->Left, first->Left);
    EXPECT_EQ(third->Left, first->Left);
    EXPECT_EQ(first->cMetaWidth, second->cMetaWidth);
    // The lanes share one left edge, so the widest header of the three sets the margin.
    EXPECT_EQ(first->Left, 400 - (std::max({int(first->cMetaLane), int(second->cMetaLane), int(third->cMetaLane)}) + 64));
    (void)top;
}

TEST(SmartModelLanes, TextsAndTitlesAndTheContentBox)
{
    // widens tells whether the far object counts as content. Type 80 counts only once a
    // relationship is attached to it.
    struct Case
    {
        eObjType type;
        bool connected;
        bool widens;
    };
    const Case cases[] = {
        {80, false, false},
        {80, true, true},
        {82, false, false},
        {95, false, false},
        {147, false, true},  // a pool of the other orientation is content
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + c.connected);
        TfrmModel window;
        window.SetZoom(100);
        comTObj* lane = addObject(window, 146, 0, 0);
        comTObj* task = addObject(window, 11, 400, 300);
        // Placed so far right that the lane exceeds 2800 only if this object is included: from 400
        // to 3000 is already 2600, before header, margins and the object's own width.
        comTObj* outside = addObject(window, c.type, 3000, 300);
        if (c.connected)
            connect(window, task, eDockRightMiddle, outside, eDockLeftMiddle);
        kClassSmartModel smart;
        ASSERT_TRUE(smart.cFormatHorzLanes(&window));
        EXPECT_EQ(lane->cMetaWidth > 2800, c.widens);
    }
}
