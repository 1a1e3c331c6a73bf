// Relationship snap: where the moving end goes for each pair of dock sides, how it keeps its lane,
// how it is pushed past covered objects and when it stays.
#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QResizeEvent>

#include <memory>

namespace {

struct SnapWorld
{
    SnapWorld()
    {
        // A new window opens at 75 %; these tests count at 100 %.
        window.SetZoom(100);
        window.resize(816, 616);
        QResizeEvent resized(window.size(), QSize());
        QCoreApplication::sendEvent(&window, &resized);
        TfrmModel::FResizeWorkArea(&window);
        window.OnSpacingLevel = [this] { return level; };
    }

    comTObj* add(int pLeft, int pTop, int pWidth = 128, int pHeight = 80, int pOccType = 10, int pObjectType = 10)
    {
        auto object = std::make_unique<comTObj>(&window);
        object->cSetMethodology(&objtest::standardMethodology());
        object->SetcObjectType(pObjectType);
        object->cObjOccType = pOccType;
        object->Left = pLeft;
        object->Top = pTop;
        object->Width = pWidth;
        object->Height = pHeight;
        object->Visible = true;
        return window.cAddObject(std::move(object));
    }

    comTCxn* join(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock)
    {
        auto cxn = std::make_unique<comTCxn>(&window);
        cxn->cSetMethodology(&objtest::standardMethodology());
        cxn->SetcConnectorType(objtest::arrowAtDestinyType());
        comTCxn* connector = window.cAddConnector(std::move(cxn));
        EXPECT_TRUE(connector->cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock));
        return connector;
    }

    TfrmModel window;
    int level = 3;
};

}  // namespace

TEST(ModelSnap, EachPairOfDockSidesPlacesTheMovingObject)
{
    struct Case
    {
        int anchorDock, movingDock;
        QPoint movingAt;  // where the moving object starts (its centre decides h and v pushes)
        QPoint expected;
    };
    // Anchor 128 x 80 at (1000, 1000); moving 128 x 80; gap 48 (100 %, level 3).
    const Case cases[] = {
        {eDockBottomCenter, eDockTopCenter, {400, 400}, {1000, 1128}},     // 9: below, centred
        {eDockBottomCenter, eDockBottomCenter, {400, 400}, {1176, 872}},   // 4: above, right
        {eDockTopCenter, eDockBottomCenter, {400, 400}, {1000, 872}},      // 3: above, centred
        {eDockTopCenter, eDockLeftMiddle, {400, 400}, {1176, 872}},        // 4: above, right
        {eDockTopCenter, eDockRightMiddle, {400, 400}, {824, 872}},        // 2: above, left
        {eDockRightMiddle, eDockLeftMiddle, {400, 400}, {1176, 1000}},     // 7: beside, right
        {eDockLeftMiddle, eDockRightMiddle, {400, 400}, {824, 1000}},      // 5: beside, left
        {eDockLeftMiddle, eDockTopCenter, {400, 400}, {824, 1128}},        // 8: below, left
        {eDockRightMiddle, eDockTopCenter, {400, 400}, {1176, 1128}},      // 10: below, right
        {eDockBottomCenter, eDockLeftMiddle, {400, 400}, {1176, 1128}},    // 10
        {eDockBottomCenter, eDockRightMiddle, {400, 400}, {824, 1128}},    // 8
    };
    for (const Case& c : cases) {
        SnapWorld world;
        comTObj* anchor = world.add(1000, 1000);
        comTObj* moving = world.add(c.movingAt.x(), c.movingAt.y());
        comTCxn* cxn = world.join(anchor, c.anchorDock, moving, c.movingDock);
        world.window.CurrentObject = anchor;
        ASSERT_TRUE(world.window.FCxnSnap(cxn, true, 3));
        EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(c.expected)) << c.anchorDock << "->" << c.movingDock;
        EXPECT_EQ(QPoint(anchor->Left, anchor->Top), QPoint(1000, 1000));
        EXPECT_TRUE(moving->cPositionChanged);
        EXPECT_TRUE(cxn->cPositionChanged);
        EXPECT_TRUE(world.window.Changed);
    }
}

TEST(ModelSnap, GapFollowsZoomAndSpacingLevel)
{
    struct Case
    {
        double zoom;
        int level;
        int top;
    };
    // Anchor at (100, 100), 128 x 80: the moving object goes 80 + gap below its top.
    for (const Case& c : {Case{100, 3, 228}, Case{75, 3, 216}, Case{100, 1, 196}, Case{100, 5, 260}, Case{50, 2, 196}}) {
        SnapWorld world;
        world.window.SetZoom(c.zoom);
        TfrmModel::FResizeWorkArea(&world.window);
        world.level = c.level;
        comTObj* anchor = world.add(100, 100);
        comTObj* moving = world.add(600, 600);
        world.window.CurrentObject = anchor;
        ASSERT_TRUE(world.window.FCxnSnap(world.join(anchor, eDockBottomCenter, moving, eDockTopCenter), true, 3));
        EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(100, c.top)) << c.zoom << " " << c.level;
    }
}

TEST(ModelSnap, WhichEndMoves)
{
    struct Case
    {
        const char* what;
        int originType;
        bool originJoinedElsewhere, destinyJoinedElsewhere;
        int current;   // 0 none, 1 origin, 2 destiny
        int autoConnect;  // 0 none, 1 origin, 2 destiny
        int moves;     // 0 none, 1 origin, 2 destiny
    };
    const Case cases[] = {
        {"both joined to a third object", 10, true, true, 1, 0, 0},
        {"group frame origin", 142, false, false, 2, 0, 2},
        {"origin joined elsewhere", 10, true, false, 2, 0, 2},
        {"destiny joined elsewhere", 10, false, true, 1, 0, 1},
        {"current object is the origin", 10, false, false, 1, 0, 2},
        {"current object is the destiny", 10, false, false, 2, 0, 1},
        {"placed object is the destiny", 10, false, false, 2, 2, 2},
        {"placed object is the origin", 10, false, false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SnapWorld world;
        comTObj* origin = world.add(1000, 1000, 128, 80, c.originType, c.originType);
        origin->Width = 128;
        origin->Height = 80;
        comTObj* destiny = world.add(3000, 3000);
        comTObj* third = world.add(5000, 600);
        if (c.originJoinedElsewhere)
            world.join(origin, eDockRightMiddle, third, eDockLeftMiddle);
        if (c.destinyJoinedElsewhere)
            world.join(third, eDockBottomCenter, destiny, eDockTopCenter);
        comTCxn* cxn = world.join(origin, eDockBottomCenter, destiny, eDockTopCenter);
        world.window.CurrentObject = c.current == 1 ? origin : c.current == 2 ? destiny : nullptr;
        world.window.AutoConnectObject = c.autoConnect == 1 ? origin : c.autoConnect == 2 ? destiny : nullptr;
        EXPECT_EQ(world.window.FCxnSnap(cxn, true, 3), c.moves != 0) << c.what;
        EXPECT_EQ(QPoint(origin->Left, origin->Top) != QPoint(1000, 1000), c.moves == 1) << c.what;
        EXPECT_EQ(QPoint(destiny->Left, destiny->Top) != QPoint(3000, 3000), c.moves == 2) << c.what;
        EXPECT_EQ(world.window.Changed, c.moves != 0) << c.what;
    }
}

TEST(ModelSnap, LanesKeepTheCrossCoordinate)
{
    struct Case
    {
        int laneType;  // horizontal (146) or vertical (148) lanes
        int constraint;
        QPoint expected;
    };
    for (const Case& c : {Case{146, 1, {1000, 3000}}, Case{148, 2, {3000, 1128}}}) {
        SnapWorld world;
        const bool rows = c.laneType == 146;
        // Two lanes, each holding one end strictly inside.
        world.add(rows ? 0 : 900, rows ? 900 : 0, rows ? 8000 : 1400, rows ? 1400 : 8000, c.laneType, c.laneType);
        world.add(rows ? 0 : 2900, rows ? 2900 : 0, rows ? 8000 : 1400, rows ? 1400 : 8000, c.laneType, c.laneType);
        comTObj* anchor = world.add(1000, 1000);
        comTObj* moving = world.add(3000, 3000);
        int constraint = -1;
        ASSERT_TRUE(world.window.FCxnLaneConstraint(anchor, moving, constraint));
        EXPECT_EQ(constraint, c.constraint);
        world.window.CurrentObject = anchor;
        ASSERT_TRUE(world.window.FCxnSnap(world.join(anchor, eDockBottomCenter, moving, eDockTopCenter), true, constraint));
        EXPECT_EQ(QPoint(moving->Left, moving->Top), c.expected) << c.laneType;
    }
    // Both in one lane, or lanes of both orientations: free placement; a lane end: no snap.
    SnapWorld world;
    comTObj* lane = world.add(0, 900, 8000, 3000, 146, 146);
    comTObj* a = world.add(1000, 1000);
    comTObj* b = world.add(3000, 3000);
    int constraint = -1;
    ASSERT_TRUE(world.window.FCxnLaneConstraint(a, b, constraint));
    EXPECT_EQ(constraint, 3);
    EXPECT_FALSE(world.window.FCxnLaneConstraint(lane, b, constraint));
    world.add(5000, 0, 1400, 8000, 148, 148);
    ASSERT_TRUE(world.window.FCxnLaneConstraint(a, b, constraint));
    EXPECT_EQ(constraint, 3);
}

TEST(ModelSnap, CoveredActivitiesPushTheCandidateButShapesAndContainersDoNot)
{
    struct Case
    {
        int blockerType;
        QPoint expected;
    };
    // The candidate below the anchor (1000, 1128) is covered; the moving object's centre is
    // right of the anchor's, so it is pushed right past the blocker.
    for (const Case& c : {Case{10, {1226, 1128}}, Case{86, {1000, 1128}}, Case{81, {1000, 1128}},
                          Case{142, {1000, 1128}}, Case{146, {1000, 1128}}}) {
        SnapWorld world;
        comTObj* anchor = world.add(1000, 1000);
        world.add(1050, 1150, 128, 80, c.blockerType, c.blockerType)->Width = 128;
        comTObj* moving = world.add(3000, 3000);
        world.window.CurrentObject = anchor;
        comTCxn* cxn = world.join(anchor, eDockBottomCenter, moving, eDockTopCenter);
        ASSERT_TRUE(world.window.FCxnSnap(cxn, true, 3));
        EXPECT_EQ(QPoint(moving->Left, moving->Top), c.expected) << c.blockerType;
    }
    // Without overlap avoidance the candidate stays on the blocker.
    SnapWorld world;
    comTObj* anchor = world.add(1000, 1000);
    world.add(1050, 1150);
    comTObj* moving = world.add(3000, 3000);
    EXPECT_TRUE(world.window.FObjSnapPlace(anchor, moving, 9, 1, 3, false, 3));
    EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(1000, 1128));
}

TEST(ModelSnap, OutsideTheWorkAreaOrWithoutDockSidesNothingMoves)
{
    {
        // Left of an anchor at the left edge: below 35.
        SnapWorld world;
        comTObj* anchor = world.add(40, 400);
        comTObj* moving = world.add(600, 600);
        world.window.CurrentObject = anchor;
        EXPECT_TRUE(world.window.FCxnSnap(world.join(anchor, eDockLeftMiddle, moving, eDockRightMiddle), true, 3));
        EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(600, 600));
        EXPECT_FALSE(world.window.Changed);
        EXPECT_FALSE(moving->cPositionChanged);
    }
    {
        // The scroll position counts: scrolled right, the same place lies inside.
        SnapWorld world;
        world.window.FScrollTo(Qt::Horizontal, 400);
        comTObj* anchor = world.add(40, 400);
        comTObj* moving = world.add(600, 600);
        world.window.CurrentObject = anchor;
        EXPECT_TRUE(world.window.FCxnSnap(world.join(anchor, eDockLeftMiddle, moving, eDockRightMiddle), true, 3));
        EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(40 - 48 - 128, 400));
    }
    for (const int dock : {int(eDockNotDefined), int(eDockCenter)}) {
        SnapWorld world;
        comTObj* anchor = world.add(1000, 1000);
        comTObj* moving = world.add(3000, 3000);
        world.window.CurrentObject = anchor;
        comTCxn* cxn = world.join(anchor, eDockBottomCenter, moving, eDockTopCenter);
        cxn->cDestinyDock = dock;
        EXPECT_FALSE(world.window.FCxnSnap(cxn, true, 3)) << dock;
        EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(3000, 3000));
    }
    SnapWorld world;
    comTObj* anchor = world.add(1000, 1000);
    comTObj* moving = world.add(3000, 3000);
    EXPECT_FALSE(world.window.FCxnSnap(world.join(anchor, eDockBottomCenter, moving, eDockTopCenter), true, 0));
    EXPECT_FALSE(world.window.FObjSnapPlace(anchor, moving, 6, 1, 3, true, 3)) << "6 is the centre: no place";
}
