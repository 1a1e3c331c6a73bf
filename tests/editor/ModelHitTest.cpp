// The model window's pointer position, hit tests and selection helpers, as tables of cases on a
// window with a few controls.
#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>

#include <memory>

namespace {

// A window with shortcuts for putting controls on it directly, without the repository. The tests
// build a new one wherever selection or z-order must not carry over.
struct HitWorld
{
    HitWorld()
    {
        // A new window opens at 75 %; these tests count at 100 %.
        window.SetZoom(100);
        window.resize(816, 616);
        // Qt holds back the resize event of a widget that is not shown, so it is sent by hand.
        // sendEvent delivers it at once, and the work area is then computed from the new size.
        QResizeEvent resized(window.size(), QSize());
        QCoreApplication::sendEvent(&window, &resized);
        TfrmModel::FResizeWorkArea(&window);
    }

    // Puts a visible object on the window with exactly these bounds. The occurrence type and the
    // object type are separate arguments, because the searches can depend on one without the
    // other.
    comTObj* add(int pLeft, int pTop, int pWidth = 100, int pHeight = 60, int pOccType = 10, int pObjectType = 10)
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
        // The counter is raised here and reused on the next line, so both IDs of an object carry
        // the same number: S1 with O1, S2 with O2.
        object->cObjectOccID = QStringLiteral("S%1").arg(++made);
        object->cObjectID = QStringLiteral("O%1").arg(made);
        // Ownership passes to the window; the returned pointer is borrowed and must not be deleted
        // by the test.
        return window.cAddObject(std::move(object));
    }

    // Adds the connector to the window first and attaches its ends afterwards, through the pointer
    // the window hands back.
    comTCxn* join(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock)
    {
        auto cxn = std::make_unique<comTCxn>(&window);
        cxn->cSetMethodology(&objtest::standardMethodology());
        cxn->SetcConnectorType(objtest::arrowAtDestinyType());
        comTCxn* connector = window.cAddConnector(std::move(cxn));
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. After
        // a failure the connector is still returned.
        EXPECT_TRUE(connector->cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock));
        return connector;
    }

    TfrmModel window;
    int made = 0;
};

}  // namespace

TEST(ModelHitTest, RelationshipUnderThePointPrefersTheSelectedOne)
{
    HitWorld world;
    comTObj* a = world.add(100, 100);
    comTObj* b = world.add(500, 100);
    comTCxn* first = world.join(a, eDockRightMiddle, b, eDockLeftMiddle);
    comTCxn* second = world.join(a, eDockRightMiddle, b, eDockLeftMiddle);
    // Both relationships use the same docks and so the same route. It runs from x = 200 to x = 500
    // at y = 130, the middle of both objects, and this point is halfway along.
    const QPoint onBoth(350, 130);
    // With neither selected, the one added first is found.
    EXPECT_EQ(world.window.FCxnAtPoint(onBoth), first);
    second->SetcSelected(true);
    EXPECT_EQ(world.window.FCxnAtPoint(onBoth), second);
    EXPECT_EQ(world.window.FCxnAtPoint(QPoint(350, 400)), nullptr);
}

TEST(ModelHitTest, ObjectSearchesFollowThePreferenceRule)
{
    struct Case
    {
        bool firstSelected;
        int firstZ;
        bool secondSelected;
        int secondZ;
        int expected;  // 1 or 2
    };
    // The cases fit one rule: the later object takes over if its z-order is higher, or if it is
    // selected and the current choice is not. A full tie keeps the earlier one. So a selected
    // second object with z-order 5 beats an unselected first with 7, yet a selected first with 5
    // loses to an unselected second with 7.
    const Case cases[] = {
        {true, 5, false, 7, 2},  // a higher z-order beats the selection
        {false, 5, false, 5, 1}, {false, 7, true, 5, 2}, {true, 7, false, 5, 1}, {true, 5, true, 5, 1},
        {false, 5, false, 6, 2},
    };
    for (const Case& c : cases) {
        HitWorld world;
        comTObj* first = world.add(100, 100);
        comTObj* second = world.add(150, 120);
        first->SetcSelected(c.firstSelected);
        first->cZOrder = c.firstZ;
        second->SetcSelected(c.secondSelected);
        second->cZOrder = c.secondZ;
        comTObj* expected = c.expected == 1 ? first : second;
        // The first object covers 100 to 200 by 100 to 160 and the second 150 to 250 by 120 to
        // 180, so the point lies in both.
        const QPoint both(160, 130);
        EXPECT_EQ(world.window.FObjectAtPoint(both, nullptr), expected) << c.firstZ << c.secondZ;
        EXPECT_EQ(world.window.FObjectAtPointOrContainer(both, nullptr), expected);
        EXPECT_EQ(world.window.FObjectAtPointAny(both, nullptr), expected);
        // The excluded object is never found.
        EXPECT_EQ(world.window.FObjectAtPoint(both, expected), expected == first ? second : first);
    }
}

TEST(ModelHitTest, ObjectSearchesTellContainersShapesAndTheHeaderApart)
{
    struct Case
    {
        int occType;
        // What each search is expected to find, in order: FObjectAtPoint,
        // FObjectAtPointOrContainer and FObjectAtPointAny. False means that the search looks
        // through the object to the activity below.
        bool flow, container, any;
    };
    // A lane, a free shape, a title and the header over an activity with a lower z-order.
    const Case cases[] = {{146, false, true, true}, {86, false, false, true}, {82, false, false, true},
                          {81, false, false, false}, {10, true, true, true}};
    for (const Case& c : cases) {
        HitWorld world;
        comTObj* activity = world.add(200, 200);
        // Only the occurrence type varies; the object type stays at 10. The searches must
        // therefore tell the kinds apart by cObjOccType.
        comTObj* other = world.add(100, 100, 600, 400, c.occType);
        // Above the activity, so that a search passing over this object does so because of its
        // type and not its z-order.
        other->cZOrder = 9;
        const QPoint inBoth(210, 210);
        EXPECT_EQ(world.window.FObjectAtPoint(inBoth, nullptr), c.flow ? other : activity) << c.occType;
        EXPECT_EQ(world.window.FObjectAtPointOrContainer(inBoth, nullptr), c.container ? other : activity) << c.occType;
        EXPECT_EQ(world.window.FObjectAtPointAny(inBoth, nullptr), c.any ? other : activity) << c.occType;
        // Outside the activity, only the other object can be found.
        const QPoint outside(650, 450);
        // The point lies in the large object, which reaches to (700, 500), but not in the
        // activity, which ends at (300, 260). A type the search ignores must give null here.
        EXPECT_EQ(world.window.FObjectAtPoint(outside, nullptr), c.flow ? other : nullptr) << c.occType;
        // A hidden control is passed over even with the highest z-order.
        other->Visible = false;
        EXPECT_EQ(world.window.FObjectAtPointAny(inBoth, nullptr), activity);
    }
}

TEST(ModelHitTest, EdgesCountAsInside)
{
    HitWorld world;
    // Spans x from 100 to 200 and y from 100 to 160 with both ends included: 200 is inside and 201
    // outside. QRect::contains would already leave out 200, so it cannot simply replace this test.
    comTObj* object = world.add(100, 100, 100, 60);
    const std::pair<QPoint, bool> points[] = {{{200, 100}, true},  {{100, 160}, true}, {{201, 130}, false},
                                              {{150, 161}, false}, {{99, 130}, false}, {{200, 160}, true}};
    for (const auto& [point, inside] : points) {
        EXPECT_EQ(world.window.FObjectAtPoint(point, nullptr), inside ? object : nullptr) << point.x() << "," << point.y();
        // Selected only for this one check and released afterwards, so FObjectAtPoint meets an
        // unselected object in the next round as well.
        object->SetcSelected(true);
        EXPECT_EQ(world.window.FSelectedObjectAtPoint(point, nullptr), inside ? object : nullptr);
        object->SetcSelected(false);
    }
}

TEST(ModelHitTest, SelectedObjectAtPointTakesThePreferredFirst)
{
    HitWorld world;
    comTObj* low = world.add(100, 100);
    comTObj* high = world.add(120, 110);
    comTObj* unselected = world.add(130, 115);
    high->cZOrder = 5;
    unselected->cZOrder = 9;
    low->SetcSelected(true);
    high->SetcSelected(true);
    const QPoint all(140, 120);
    // The preferred object wins although another selected one lies above it.
    EXPECT_EQ(world.window.FSelectedObjectAtPoint(all, low), low);
    // Without a preference the highest selected object is found; the unselected one with z-order 9
    // does not count.
    EXPECT_EQ(world.window.FSelectedObjectAtPoint(all, nullptr), high);
    // The point is far from the three objects and this one is not selected, yet it is returned. A
    // preferred object is taken without testing either, so the caller must pass one that fits.
    EXPECT_EQ(world.window.FSelectedObjectAtPoint(QPoint(700, 500), unselected), unselected);
}

TEST(ModelHitTest, ShapeInteriorNeedsALargeShapeAndLeavesTheBorderBand)
{
    struct Case
    {
        double zoom;
        int type, width, height, x, y;
        bool interior;
    };
    // At 100 % the shape must be at least 360 wide and the border band is 28: with a width of 400,
    // x = 371 is inside and 400 - 28 = 372 is not. Both limits scale with the zoom, so at 50 %
    // they are 180 and 14. Type 10 has no interior at any of the sizes tried.
    const Case cases[] = {
        {100, 86, 400, 400, 30, 30, true},   {100, 86, 400, 400, 28, 100, false},
        {100, 86, 359, 500, 100, 100, false}, {100, 86, 400, 400, 371, 100, true},
        {100, 86, 400, 400, 372, 100, false}, {100, 10, 400, 400, 100, 100, false},
        {50, 86, 180, 180, 15, 15, true},    {50, 86, 180, 180, 14, 15, false},
        {50, 86, 179, 400, 50, 50, false},
    };
    for (const Case& c : cases) {
        HitWorld world;
        world.window.SetZoom(c.zoom);
        comTObj* shape = world.add(50, 50, c.width, c.height, c.type, c.type);
        shape->Width = c.width;
        shape->Height = c.height;
        // The coordinates count from the shape's own corner. The shape stands at (50, 50), so a
        // point such as (30, 30) would otherwise lie outside it.
        EXPECT_EQ(world.window.FIsShapeInterior(shape, c.x, c.y), c.interior)
            << c.zoom << " " << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(ModelHitTest, SelectInRectFromAnyCornerPicksTheNearestAsFirst)
{
    HitWorld world;
    comTObj* a = world.add(10, 10);
    comTObj* b = world.add(300, 300);
    comTObj* outside = world.add(600, 100);
    comTCxn* ab = world.join(a, eDockRightMiddle, b, eDockLeftMiddle);
    comTCxn* away = world.join(outside, eDockBottomCenter, a, eDockTopCenter);
    // Both ends stay outside the rectangle, so this relationship must not be selected, unlike the
    // one before, which has one end at a.
    comTCxn* stray = world.join(outside, eDockLeftMiddle, world.add(900, 500), eDockTopCenter);
    // From bottom-right to top-left: the object nearest the bottom-right corner becomes first.
    EXPECT_EQ(world.window.FSelectInRect(QRect(QPoint(420, 380), QPoint(0, 0)), true, true, true), 2);
    EXPECT_TRUE(a->cSelected());
    EXPECT_TRUE(b->cSelected());
    EXPECT_TRUE(b->cFirstSelected);
    EXPECT_FALSE(a->cFirstSelected);
    EXPECT_FALSE(outside->cSelected());
    EXPECT_TRUE(ab->cSelected());
    EXPECT_TRUE(away->cSelected()) << "one selected end selects the relationship";
    EXPECT_FALSE(stray->cSelected());
    EXPECT_EQ(world.window.FSelectedObjectCount(), 2);
    // Null stands for several selected objects as well as for none.
    EXPECT_EQ(world.window.FGetSingleSelected(), nullptr);

    // Only relationships between two selected objects stay selected.
    world.window.FCxnSelectByEnds();
    EXPECT_TRUE(ab->cSelected());
    EXPECT_FALSE(away->cSelected());

    // A first-selected object already there keeps its place; the count includes it.
    EXPECT_EQ(world.window.FSelectInRect(QRect(QPoint(0, 0), QPoint(420, 380)), true, false, false), 2);
    // The drag now starts at (0, 0), where a is nearest. That b still holds the flag shows that an
    // existing first object is not chosen anew.
    EXPECT_TRUE(b->cFirstSelected);
    EXPECT_FALSE(a->cFirstSelected);

    // Clears objects and relationships, so the next count cannot include earlier selections.
    world.window.FDeselectAllRepaint(true);
    EXPECT_EQ(world.window.FSelectedObjectCount(), 0);
    EXPECT_FALSE(ab->cSelected());
    // Model units: at 50 % with the view scrolled, the client rectangle of b is elsewhere.
    world.window.SetZoom(50);
    EXPECT_EQ(world.window.FSelectInRect(QRect(QPoint(0, 0), QPoint(820, 760)), true, false, false), 2);
}

TEST(ModelHitTest, SingleSelectedAndSelectedCount)
{
    HitWorld world;
    comTObj* objects[3] = {world.add(10, 10), world.add(200, 10), world.add(400, 10)};
    EXPECT_EQ(world.window.FGetSingleSelected(), nullptr);
    EXPECT_EQ(world.window.FSelectedObjectCount(), 0);
    objects[1]->SetcSelected(true);
    EXPECT_EQ(world.window.FGetSingleSelected(), objects[1]);
    EXPECT_EQ(world.window.FSelectedObjectCount(), 1);
    objects[0]->SetcSelected(true);
    objects[2]->SetcSelected(true);
    EXPECT_EQ(world.window.FGetSingleSelected(), nullptr);
    // Three objects are selected, but the count stops at 2. It tells none, one and several apart
    // and must not be used as a true total.
    EXPECT_EQ(world.window.FSelectedObjectCount(), 2);
}

TEST(ModelHitTest, GroupOverlappingCountsTouchingEdgesAndItself)
{
    HitWorld world;
    comTObj* task = world.add(100, 100, 100, 60);
    EXPECT_EQ(world.window.FGroupOverlapping(task), nullptr);
    // The task ends at (200, 160), exactly where the group begins, so they share a single point.
    // Moving the group to 201 ends the overlap.
    comTObj* group = world.add(200, 160, 300, 300, 142, 142);
    EXPECT_EQ(world.window.FGroupOverlapping(task), group) << "corners touching";
    // A group overlaps itself, so a caller looking for another group has to rule this result out.
    EXPECT_EQ(world.window.FGroupOverlapping(group), group);
    group->Left = 201;
    EXPECT_EQ(world.window.FGroupOverlapping(task), nullptr);
}

TEST(ModelHitTest, UnstoredObjectIsNotStored)
{
    HitWorld world;
    comTObj* object = world.add(10, 10);
    EXPECT_FALSE(world.window.FObjectIsStored(nullptr));
    // No repository to count in: the failing count is no stored occurrence.
    EXPECT_FALSE(world.window.FObjectIsStored(object));
}

TEST(ModelHitTest, PointerRefreshKeepsScreenClientAndModelPositions)
{
    HitWorld world;
    world.window.SetZoom(50);
    TfrmModel::FResizeWorkArea(&world.window);
    world.window.FScrollTo(Qt::Horizontal, 100);
    QPoint client(10, 20);
    // Replaces the source of the screen position. The client origin is added so that the window
    // gets back exactly the value of client, wherever it stands on the screen. The variable is
    // captured by reference: assigning to it moves the pointer.
    world.window.CursorScreenPos = [&] { return world.window.cClientOrigin() + client; };
    // A recognisable start value, which must turn up as the previous position after the first
    // refresh.
    world.window.MouseLogicalPos = QPoint(7, 7);
    world.window.FMouseRefresh();
    EXPECT_EQ(world.window.MouseClientPos, QPoint(10, 20));
    // Scroll is added before the zoom is undone: (10 + 100) / 0.5 = 220 and 20 / 0.5 = 40. One
    // client pixel further gives 222.
    EXPECT_EQ(world.window.MouseLogicalPos, QPoint(220, 40));
    EXPECT_EQ(world.window.MouseLogicalPrevPos, QPoint(7, 7));
    // No movement: the previous position stays as it was.
    world.window.FMouseRefresh();
    // Code that works out a movement from the two positions thus keeps the last real step, even if
    // a refresh comes without one.
    EXPECT_EQ(world.window.MouseLogicalPrevPos, QPoint(7, 7));
    client = QPoint(11, 20);
    world.window.FMouseRefresh();
    EXPECT_EQ(world.window.MouseLogicalPrevPos, QPoint(220, 40));
    EXPECT_EQ(world.window.MouseLogicalPos, QPoint(222, 40));
}

TEST(ModelHitTest, SelectionBoundsLimitMovesNearTheEdges)
{
    HitWorld world;
    EXPECT_FALSE(world.window.FSelectionBounds()) << "no controls";
    comTObj* object = world.add(40, 40, 160, 80);
    object->SetcSelected(true);
    ASSERT_TRUE(world.window.FSelectionBounds());
    // The bounds hold edges and not sizes: index 2 is the right edge, 40 + 160 = 200, and index 3
    // the bottom edge, 40 + 80 = 120.
    EXPECT_EQ(world.window.SelectionBounds[0], 40);
    EXPECT_EQ(world.window.SelectionBounds[2], 200);
    EXPECT_EQ(world.window.SelectionBounds[3], 120);
    struct Case
    {
        QPoint delta;
        bool allowed;
    };
    // The selection may come as close as 35 to the left and top edges: 40 - 5 = 35 passes and 40 -
    // 6 = 34 does not.
    for (const Case& c : {Case{{-6, 0}, false}, Case{{-5, 0}, true}, Case{{6, 0}, true}, Case{{0, -6}, false},
                          Case{{0, -5}, true}, Case{{0, 0}, true}})
        EXPECT_EQ(world.window.FCanMoveSelection(c.delta), c.allowed) << c.delta.x() << "," << c.delta.y();

    // A relationship to an unselected object far to the right is part of the bounds.
    comTObj* far = world.add(31700, 40, 160, 80);
    world.join(object, eDockRightMiddle, far, eDockLeftMiddle);
    ASSERT_TRUE(world.window.FSelectionBounds());
    EXPECT_GT(world.window.SelectionBounds[2], 31600);
    // The selected object itself has plenty of room, but the bounds reach to the far end of its
    // relationship, so the move is refused. FCanMoveSelection uses the bounds computed last, so
    // FSelectionBounds has to run again after a change.
    EXPECT_FALSE(world.window.FCanMoveSelection(QPoint(300, 0)));
    EXPECT_TRUE(world.window.FCanMoveSelection(QPoint(-5, 0)));

    // Nothing selected: (50000, 50000, 0, 0) lets every move pass.
    object->SetcSelected(false);
    // Returns true even with nothing selected, unlike on a window without controls, so the result
    // does not tell whether there is a selection.
    ASSERT_TRUE(world.window.FSelectionBounds());
    EXPECT_EQ(world.window.SelectionBounds[0], 50000);
    EXPECT_TRUE(world.window.FCanMoveSelection(QPoint(-100, -100)));
    EXPECT_TRUE(world.window.FCanMoveSelection(QPoint(100, 100)));
}
