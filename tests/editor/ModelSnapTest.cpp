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

#include <QScrollBar>

#include <cmath>
#include <memory>
#include <random>

namespace {

// A model window at 100 % with its work area laid out, plus the spacing level the window asks for.
// The window owns the objects and relationships, so the pointers from add() and join() hold until
// the control is freed or the world ends.
struct SnapWorld
{
    SnapWorld()
    {
        // A new window opens at 75 %; these tests count at 100 %.
        window.SetZoom(100);
        window.resize(816, 616);
        // Qt holds back the resize event of a widget that is not shown, so it is sent by hand. The
        // work area is laid out after that, from the final size and zoom.
        QResizeEvent resized(window.size(), QSize());
        QCoreApplication::sendEvent(&window, &resized);
        TfrmModel::FResizeWorkArea(&window);
        // The window asks for the level through this call each time, so a test may change the
        // member later. The callback keeps a pointer to this object, which must therefore not be
        // copied or moved.
        window.OnSpacingLevel = [this] { return level; };
    }

    // The occurrence type and the object type are separate arguments. Lanes and frames pass both,
    // while the random layouts change the occurrence type alone.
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
        // An EXPECT because gtest's ASSERT macros need a function returning void. A refused
        // connection is reported, but the test goes on.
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
        // The current object is the one that stays, so this makes the other end move.
        world.window.CurrentObject = anchor;
        // The last argument is the lane constraint, and 3 leaves both coordinates free.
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
        // Replaces the 100 % of the constructor, so the work area has to be laid out again for the
        // new zoom.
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
    // Each row shows which rule wins. Two ends joined elsewhere stop the snap. A group frame as
    // origin stays put, and so does an end that is joined elsewhere, whatever the current object
    // is. Next comes the object just placed, which moves even when it is the current one. Only
    // without any of these does the current object stay and the other end move.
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
        // Written again once the object is in the window, so that a frame has the same size as an
        // activity in the other rows.
        origin->Width = 128;
        origin->Height = 80;
        comTObj* destiny = world.add(3000, 3000);
        comTObj* third = world.add(5000, 600);
        if (c.originJoinedElsewhere)
            world.join(origin, eDockRightMiddle, third, eDockLeftMiddle);
        if (c.destinyJoinedElsewhere)
            world.join(third, eDockBottomCenter, destiny, eDockTopCenter);
        // Made last, so the relationships to the third object already exist when the snap looks at
        // what each end is joined to.
        comTCxn* cxn = world.join(origin, eDockBottomCenter, destiny, eDockTopCenter);
        world.window.CurrentObject = c.current == 1 ? origin : c.current == 2 ? destiny : nullptr;
        world.window.AutoConnectObject = c.autoConnect == 1 ? origin : c.autoConnect == 2 ? destiny : nullptr;
        EXPECT_EQ(world.window.FCxnSnap(cxn, true, 3), c.moves != 0) << c.what;
        // Both ends are compared with their starting places, so a row also fails if the wrong end
        // moves along with the right one.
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
        // Starts at a value that is none of the results, so the check shows that the call wrote
        // it.
        int constraint = -1;
        ASSERT_TRUE(world.window.FCxnLaneConstraint(anchor, moving, constraint));
        EXPECT_EQ(constraint, c.constraint);
        world.window.CurrentObject = anchor;
        ASSERT_TRUE(world.window.FCxnSnap(world.join(anchor, eDockBottomCenter, moving, eDockTopCenter), true, constraint));
        // Constraint 1 keeps the top at 3000 so the object stays in its row, and only the left
        // follows the anchor. Constraint 2 keeps the left and lets the top go to 1000 + 80 + 48 =
        // 1128.
        EXPECT_EQ(QPoint(moving->Left, moving->Top), c.expected) << c.laneType;
    }
    // Both in one lane, or lanes of both orientations: free placement; a lane end: no snap.
    SnapWorld world;
    // Tall enough, from 900 to 3900, to hold both objects.
    comTObj* lane = world.add(0, 900, 8000, 3000, 146, 146);
    comTObj* a = world.add(1000, 1000);
    comTObj* b = world.add(3000, 3000);
    int constraint = -1;
    ASSERT_TRUE(world.window.FCxnLaneConstraint(a, b, constraint));
    EXPECT_EQ(constraint, 3);
    EXPECT_FALSE(world.window.FCxnLaneConstraint(lane, b, constraint));
    // Holds neither of the two objects. That the window has lanes of both orientations is enough
    // for free placement.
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
    // The arguments after the two objects are the place code (9, below), the push direction (1,
    // right), the spacing level, whether to avoid overlaps, and the constraint.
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
        // The place would be 40 - 48 - 128 = -136. The snap still returns true, so true does not
        // mean that something moved: the flags and the position tell.
        EXPECT_TRUE(world.window.FCxnSnap(world.join(anchor, eDockLeftMiddle, moving, eDockRightMiddle), true, 3));
        EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(600, 600));
        EXPECT_FALSE(world.window.Changed);
        EXPECT_FALSE(moving->cPositionChanged);
    }
    {
        // The scroll position counts: scrolled right, the same place lies inside.
        SnapWorld world;
        // Scrolled before the objects are added, so that their coordinates are those of the
        // scrolled window. The left of -136 then stands for -136 + 400 = 264, well inside the
        // limit of 35.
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
        // The relationship is first joined at a proper dock and the field overwritten afterwards,
        // so the join itself is valid. Unlike a place outside the work area, a dock without a side
        // makes the snap return false.
        cxn->cDestinyDock = dock;
        EXPECT_FALSE(world.window.FCxnSnap(cxn, true, 3)) << dock;
        EXPECT_EQ(QPoint(moving->Left, moving->Top), QPoint(3000, 3000));
    }
    SnapWorld world;
    comTObj* anchor = world.add(1000, 1000);
    comTObj* moving = world.add(3000, 3000);
    // Constraint 0 allows no placement, and the snap is refused.
    EXPECT_FALSE(world.window.FCxnSnap(world.join(anchor, eDockBottomCenter, moving, eDockTopCenter), true, 0));
    EXPECT_FALSE(world.window.FObjSnapPlace(anchor, moving, 6, 1, 3, true, 3)) << "6 is the centre: no place";
}

namespace {

// The snap's push as it was when it looked at every object of the window in control order: the
// reference the look-up through the index of places must match.
bool snapTestIgnores(int pOccType)
{
    // Occurrence types that never push the candidate away. The list has to agree with the one the
    // snap uses, or the comparison below fails on layouts with such objects.
    return (pOccType >= 81 && pOccType <= 89) || (pOccType >= 93 && pOccType <= 99) || pOccType == 109
           || pOccType == 142 || (pOccType >= 145 && pOccType <= 148) || pOccType == 200 || pOccType == 201
           || (pOccType >= 239 && pOccType <= 246);
}

// Where the walk put the candidate (left, top), pushed from pStart one way past what it covered.
QPoint snapTestWalk(const TfrmModel& pWindow, const comTObj* pAnchor, const comTObj* pMoving, int pCode, int pPush,
                    int pGap, QPoint pStart)
{
    const int w = pMoving->Width, h = pMoving->Height, g = pGap;
    int left = pStart.x(), top = pStart.y();
    // Strictly inside: a centre exactly on the anchor's edge does not count.
    const auto insideAnchor = [](int pCentre, int pLow, int pSpan) { return pLow < pCentre && pCentre < pLow + pSpan; };
    // A push can land on the next object, so the walk repeats until a pass finds nothing covered.
    // The limit ends a walk that would never come to rest.
    for (int pass = 0, limit = 4 * (pWindow.cControlCount() + 1); pass < limit; ++pass) {
        bool overlap = false;
        // The candidate moves during the pass, and the objects that follow are tested against its
        // new place. The result therefore depends on the control order, which the index look-up
        // must reproduce.
        for (const comTObj* other : pWindow.cObjects()) {
            // Only the moving object itself is left out. The anchor is tested like any other
            // object and can push the candidate too.
            if (other == pMoving || snapTestIgnores(int(other->cObjOccType)))
                continue;
            // All four comparisons are strict, so objects that only touch do not overlap.
            if (!(other->Top < top + h && other->Left < left + w && left < other->Left + other->Width
                  && top < other->Top + other->Height))
                continue;
            overlap = true;
            switch (pPush) {
            case 0:
                // Sideways the candidate jumps to one gap beside the object it covers, whatever
                // its own place was.
                left = other->Left - w - g;
                // A diagonal place pushed back towards the anchor could end up straight above or
                // below it. With the anchor at 1000 to 1128, a width of 128 and a gap of 48, a
                // left of 960 has its centre at 1024. That is inside, so it goes on by 176 to 784.
                if ((pCode == 4 || pCode == 10) && insideAnchor(left + w / 2, pAnchor->Left, pAnchor->Width))
                    left -= w + g;
                break;
            case 1:
                left = other->Left + other->Width + g;
                if ((pCode == 2 || pCode == 8) && insideAnchor(left + w / 2, pAnchor->Left, pAnchor->Width))
                    left += w + g;
                break;
            case 2:
                // Up and down the candidate moves in steps of its own height plus the gap, not to
                // the edge of the object it covers, so it may need several steps.
                top -= h + g;
                // The same second step for a diagonal place below the anchor that is pushed up.
                // From 1128 a step of 80 + 48 leads to 1000, whose centre 1040 lies beside an
                // anchor at 1000 to 1080. A second step leads to 872.
                if ((pCode == 8 || pCode == 10) && insideAnchor(top + h / 2, pAnchor->Top, pAnchor->Height))
                    top -= h + g;
                break;
            default:
                top += h + g;
                if ((pCode == 2 || pCode == 4) && insideAnchor(top + h / 2, pAnchor->Top, pAnchor->Height))
                    top += h + g;
                break;
            }
        }
        // A pass without overlap did not move the candidate, so its final place was tested against
        // every object.
        if (!overlap)
            break;
    }
    return QPoint(left, top);
}

// The object ending nearest before the point, as the walk of every object found it.
const comTObj* snapTestBefore(const TfrmModel& pWindow, const QPoint& pPoint, bool pVertical)
{
    // Start value for the smallest gap; an object 20000 pixels or more away is never taken.
    int best = 20000;
    const comTObj* result = nullptr;
    for (const comTObj* object : pWindow.cObjects()) {
        int gap = 0;
        if (pVertical) {
            // The point has to lie strictly between the object's sides, so an object whose edge
            // lines up with it is not found.
            if (!(object->Left < pPoint.x() && pPoint.x() < object->Left + object->Width))
                continue;
            gap = pPoint.y() - (object->Top + object->Height);
        } else {
            if (!(object->Top < pPoint.y() && pPoint.y() < object->Top + object->Height))
                continue;
            gap = pPoint.x() - (object->Left + object->Width);
        }
        // An object ending at or after the point gives zero or less and is skipped. At equal gaps
        // the earlier object in control order stays, because the comparison is strict.
        if (gap > 0 && gap < best) {
            best = gap;
            result = object;
        }
    }
    // The limit of 120 applies at 100 %, so the pixel gap is converted first. At 75 % a gap of 90
    // pixels becomes 120 and is already too far.
    if (pWindow.Zoom > 0)
        best = int(std::lround(best * 100.0 / pWindow.Zoom));
    return best >= 120 ? nullptr : result;
}

}  // namespace

// The snap's push and the search for the object before a point find what they meet through the
// index of places: on random crowded layouts, at several zooms, after objects moved, were added
// and taken away between the look-ups, they give what the walk of every object gave.
TEST(ModelSnap, IndexLookUpsGiveWhatTheWalkOfEveryObjectGave)
{
    const int ignoredTypes[] = {81, 142, 200, 240};
    for (const double zoom : {100.0, 75.0, 12.5}) {
        SnapWorld world;
        world.window.SetZoom(zoom);
        TfrmModel::FResizeWorkArea(&world.window);
        // A fixed seed for each zoom (800, 600 and 100) makes a failing trial come back on the
        // next run of the same build.
        std::mt19937 random(unsigned(zoom * 8));
        // Gives a number from 0 to pMost, both included.
        const auto upTo = [&](int pMost) { return int(random() % unsigned(pMost + 1)); };
        std::vector<comTObj*> objects;
        for (int i = 0; i < 160; ++i) {
            // About one object in ten gets a type the push ignores, so the look-up has to skip
            // these as well.
            const int type = upTo(9) == 0 ? ignoredTypes[upTo(3)] : 10;
            objects.push_back(world.add(40 + upTo(1400), 40 + upTo(1100), 32 + 16 * upTo(10), 32 + 16 * upTo(6), type));
        }
        int pushes = 0, found = 0;
        for (int trial = 0; trial < 400; ++trial) {
            // Some objects move, one goes and one comes between the look-ups.
            for (int k = 0; k < 3; ++k) {
                comTObj* object = objects[size_t(upTo(int(objects.size()) - 1))];
                // Written straight into the fields, with no call that announces the move. The
                // index has to give the right answer all the same.
                object->Left = 40 + upTo(1400);
                object->Top = 40 + upTo(1100);
            }
            // Happens in 16 of the 400 trials. The freed object is taken out of the list at once,
            // since its pointer is no longer valid, and the new one keeps the count at 160.
            if (trial % 25 == 24) {
                const size_t gone = size_t(upTo(int(objects.size()) - 1));
                world.window.cFreeObject(objects[gone]);
                objects.erase(objects.begin() + std::ptrdiff_t(gone));
                objects.push_back(world.add(40 + upTo(1400), 40 + upTo(1100), 128, 80));
            }
            comTObj* anchor = objects[size_t(upTo(int(objects.size()) - 1))];
            comTObj* moving = objects[size_t(upTo(int(objects.size()) - 1))];
            // An object can't be placed beside itself, so such a trial ends after its moves.
            if (anchor == moving)
                continue;
            // The eight places around the anchor; 6, its centre, is not a place.
            const int codes[] = {2, 3, 4, 5, 7, 8, 9, 10};
            const int code = codes[upTo(7)];
            const int push = upTo(3);
            const QPoint before(moving->Left, moving->Top);
            world.level = 1 + upTo(4);
            // The same gap as the snap uses: 36 pixels at 75 % and level 3, only 2 at 12.5 % and
            // level 1.
            const int gap = int(std::lround(zoom * 16.0 * world.level / 100.0));
            // Where the walk starts: the object's place beside the anchor, as the snap puts it.
            int top = 0, left = 0;
            switch (code) {
            case 2: case 3: case 4: top = anchor->Top - gap - moving->Height; break;
            case 5: case 7: top = anchor->Top + (anchor->Height - moving->Height) / 2; break;
            default: top = anchor->Top + anchor->Height + gap; break;
            }
            switch (code) {
            case 2: case 5: case 8: left = anchor->Left - gap - moving->Width; break;
            case 3: case 9: left = anchor->Left + (anchor->Width - moving->Width) / 2; break;
            default: left = anchor->Left + anchor->Width + gap; break;
            }
            // Worked out before the snap runs, because the snap moves the object and would change
            // what the walk starts from.
            const QPoint expected = snapTestWalk(world.window, anchor, moving, code, push, gap, QPoint(left, top));
            const int sx = world.window.HorzScrollBar->value(), sy = world.window.VertScrollBar->value();
            // Inside the work area in model units, as the model opened again places it.
            const auto toModel = [zoom](int pPixel) { return int(std::lround(pPixel * 100.0 / zoom)); };
            // The margin is 35 on each side of a work area of 32000, hence 31965 at the far end.
            // The scroll position is added first, as the objects' coordinates are relative to the
            // window.
            const bool inside = toModel(expected.x() + sx) >= 35 && toModel(expected.x() + moving->Width + sx) <= 31965
                                && toModel(expected.y() + sy) >= 35 && toModel(expected.y() + moving->Height + sy) <= 31965;
            const bool placed = world.window.FObjSnapPlace(anchor, moving, code, push, world.level, true, 3);
            ASSERT_EQ(placed, inside) << "zoom " << zoom << " trial " << trial;
            if (placed) {
                ASSERT_EQ(QPoint(moving->Left, moving->Top), expected) << "zoom " << zoom << " trial " << trial;
                // Counts the trials in which the walk really left its starting place.
                pushes += expected != QPoint(left, top) ? 1 : 0;
            } else {
                // A refused place must leave the object exactly where it was.
                ASSERT_EQ(QPoint(moving->Left, moving->Top), before);
            }
            for (const bool vertical : {true, false}) {
                const QPoint point(40 + upTo(1500), 40 + upTo(1200));
                const comTObj* walked = snapTestBefore(world.window, point, vertical);
                // The pointers are compared, so among objects at the same distance the look-up has
                // to pick the same one as the walk. It runs after the placement and so also meets
                // the object that has just moved.
                ASSERT_EQ(world.window.FObjFindBeforePoint(point, vertical), walked)
                    << "zoom " << zoom << " trial " << trial << " vertical " << vertical;
                found += walked ? 1 : 0;
            }
        }
        // The layouts made the pushes and the finds the comparison is about.
        EXPECT_GT(pushes, 50) << zoom;
        EXPECT_GT(found, 50) << zoom;
    }
}
