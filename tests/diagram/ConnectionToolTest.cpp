// The connection tool: which objects may take a new or moved end, the change gesture, and the
// pending path to a free pointer.
#include "diagram/comTDock.h"

#include "support/ObjControlSupport.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

// The rule searches below and the tools use the same model type, so a pair found by a search has
// the same standing when a tool checks it.
const int kModelType = 10;

void place(comTObj& pObject, objtest::Window& pWindow, eObjType pType, const QString& pId, TRect pRect,
           eObjType pOccType = 0)
{
    objtest::makeObject(pObject, pWindow, pType, pOccType);
    pObject.cObjectID = pId;
    // The rectangle is given by its corners but SetBounds takes a size: {300, 0, 400, 80} becomes
    // an object at (300, 0), 100 wide and 80 high.
    pObject.SetBounds(pRect.Left, pRect.Top, pRect.Width(), pRect.Height());
}

// Type pairs of the standard methodology for the model type: one joined by a rule in one
// direction only, and one joined in neither.
std::pair<int, int> oneWayPair()
{
    // Takes the first match in ascending order, so the pair follows from the methodology's own
    // rules and is not fixed here. Types whose default name is "Objeto" are passed over.
    const auto& m = objtest::standardMethodology();
    for (int a = 1; a < 140; ++a)
        for (int b = 1; b < 140; ++b)
            if (m.cModCxnAnyAllowed(kModelType, a, b) && !m.cModCxnAnyAllowed(kModelType, b, a)
                && m.cObjDataDefaultName(a, false) != QStringLiteral("Objeto")
                && m.cObjDataDefaultName(b, false) != QStringLiteral("Objeto"))
                return {a, b};
    // Zero lies outside the searched range of 1 to 139, so it marks that no pair was found.
    return {0, 0};
}

std::pair<int, int> unjoinedPair()
{
    // Same search with neither direction allowed. A type paired with itself is left out, so the
    // two results differ.
    const auto& m = objtest::standardMethodology();
    for (int a = 1; a < 140; ++a)
        for (int b = 1; b < 140; ++b)
            if (a != b && !m.cModCxnAnyAllowed(kModelType, a, b) && !m.cModCxnAnyAllowed(kModelType, b, a)
                && m.cObjDataDefaultName(a, false) != QStringLiteral("Objeto")
                && m.cObjDataDefaultName(b, false) != QStringLiteral("Objeto"))
                return {a, b};
    return {0, 0};
}

} // namespace

TEST(ConnectionTool, CreateDockFollowsTheRulesInEitherDirection)
{
    const auto [from, to] = oneWayPair();
    const auto [lone1, lone2] = unjoinedPair();
    // A failed search returns zero for both types, so checking one of them is enough.
    ASSERT_NE(from, 0);
    ASSERT_NE(lone1, 0);
    const auto& methodology = objtest::standardMethodology();
    objtest::Window window;
    struct Case { const char* what; int origin, target; bool sameId; int targetOcc; bool allowed; };
    // A rule in one direction is enough, whichever end the drawing starts from. The "same object"
    // case uses two separate objects that share the id "A", so sameness goes by cObjectID and not
    // by address. Occurrence types 145 and 148 are refused although the pair itself has a rule.
    const Case cases[] = {
        {"rule origin to target", from, to, false, 0, true},
        {"rule only target to origin", to, from, false, 0, true},
        {"no rule either way", lone1, lone2, false, 0, false},
        {"same object", from, to, true, 0, false},
        {"target is a pool", from, to, false, 145, false},
        {"target is a lane", from, to, false, 148, false},
    };
    for (const Case& c : cases) {
        comTObj origin, target;
        place(origin, window, c.origin, QStringLiteral("A"), {0, 0, 100, 80});
        place(target, window, c.target, c.sameId ? QStringLiteral("A") : QStringLiteral("B"), {300, 0, 400, 80},
              c.targetOcc);
        comTDock tool(&window);
        // The tool learns its origin from cCxnCreateStart, so before that call no target is
        // accepted.
        EXPECT_FALSE(tool.cCanCreateDock(&methodology, &target)) << "no origin yet";
        tool.cCxnCreateStart(kModelType, QPoint(100, 40), &origin);
        EXPECT_EQ(tool.cCanCreateDock(&methodology, &target), c.allowed) << c.what;
        EXPECT_FALSE(tool.cCanCreateDock(&methodology, nullptr)) << c.what;
        // Ending the gesture drops the origin, so a target that was allowed a moment ago is
        // refused again.
        tool.cCxnCreateEnd();
        EXPECT_FALSE(tool.cCanCreateDock(&methodology, &target)) << "after the end: " << c.what;
    }
}

TEST(ConnectionTool, CreateStartTakesTheNearestDockAndMarksIt)
{
    objtest::Window window;
    comTObj origin;
    place(origin, window, 10, QStringLiteral("A"), {0, 0, 100, 80});
    comTDock tool(&window);
    // The point lies 20 pixels to the right of the top face's centre at (50, 0), and the nearest
    // dock is then the top right one.
    tool.cCxnCreateStart(kModelType, QPoint(70, 2), &origin);
    EXPECT_EQ(tool.cAction, eActCreate);
    EXPECT_TRUE(tool.cDrawing);
    EXPECT_TRUE(tool.cPathPending());
    EXPECT_EQ(tool.cOriginDock, eDockTopRight);
    // The origin object carries the same dock as the tool, which marks it on the drawing for as
    // long as the gesture lasts.
    EXPECT_EQ(origin.cDockStatic(), eDockTopRight);
    tool.cCxnCreateEnd();
    EXPECT_EQ(tool.cAction, eActStandby);
    EXPECT_FALSE(origin.cDockingStatic);
    // The test window counts its repaint requests; without one the mark would not appear or vanish
    // on screen.
    EXPECT_GT(window.invalidations, 0);
}

TEST(ConnectionTool, ChangeKeepsTheConnectorTypeValidAndHidesTheConnector)
{
    objtest::Window window;
    comTObj origin, destiny, sameType, otherType;
    place(origin, window, 20, QStringLiteral("A"), {0, 0, 100, 80});
    place(destiny, window, 5, QStringLiteral("B"), {300, 0, 400, 80});
    place(sameType, window, 5, QStringLiteral("C"), {300, 200, 400, 280});
    place(otherType, window, 10, QStringLiteral("D"), {0, 200, 100, 280});
    comTCxn cxn(&window);
    cxn.cSetMethodology(&objtest::standardMethodology());
    cxn.SetParent(&window);
    cxn.cSetConnector(&origin, eDockRightMiddle, &destiny, eDockLeftMiddle);
    comTDock tool(&window);
    // The destination end is picked up, so the origin stays fixed. The connector itself is hidden
    // meanwhile, and the tool's path takes its place.
    tool.cCxnChangeStart(kModelType, QPoint(300, 40), eCxnDestiny, &cxn);
    EXPECT_EQ(tool.cAction, eActChange);
    EXPECT_EQ(tool.cOriginObj, &origin);
    EXPECT_EQ(tool.cDestinyObj, &destiny);
    EXPECT_FALSE(cxn.cVisible);
    EXPECT_TRUE(cxn.cPositionChanged);
    // The new end must keep the connector's type valid: the present destination and another object
    // of type 5 will do, type 10 will not. The object at the fixed end and a null target are
    // refused as well.
    const struct { comTObj* target; bool allowed; } cases[] = {
        {&destiny, true}, {&sameType, true}, {&otherType, false}, {&origin, false}, {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(tool.cCanChangeDock(c.target), c.allowed) << (c.target ? c.target->cObjectID.toStdString() : "nil");
    tool.cCxnChangeEnd();
    EXPECT_TRUE(cxn.cVisible);
    EXPECT_EQ(tool.cAction, eActStandby);

    // Moving the origin end: the destination stays and becomes the tool's fixed end.
    tool.cCxnChangeStart(kModelType, QPoint(100, 40), eCxnOrigin, &cxn);
    // The tool keeps the fixed end in cOriginObj. When the connector's origin is moved, the two
    // ends therefore change places, and the dock that stays is the destination's left middle.
    EXPECT_EQ(tool.cOriginObj, &destiny);
    EXPECT_EQ(tool.cOriginDock, eDockLeftMiddle);
    EXPECT_EQ(tool.cDestinyObj, &origin);
    EXPECT_EQ(tool.cHotSpotPercent, 50);
    EXPECT_FALSE(tool.cCanChangeDock(&sameType)) << "the origin end was a role, not a function";
    tool.cCxnChangeEnd();

    // eCxnBoth does not single out one end to move, so the gesture does not start and the tool
    // stays on standby.
    comTDock idle;
    idle.cCxnChangeStart(kModelType, QPoint(0, 0), eCxnBoth, &cxn);
    EXPECT_EQ(idle.cAction, eActStandby);
}

TEST(ConnectionTool, DockedPathEndsOnTheTargetsNearestDock)
{
    objtest::Window window;
    comTObj origin, target;
    place(origin, window, 10, QStringLiteral("A"), {0, 0, 100, 80});
    place(target, window, 10, QStringLiteral("B"), {300, 0, 400, 80});
    comTDock tool(&window);
    tool.cCxnCreateStart(kModelType, QPoint(100, 40), &origin);
    // The pointer is 2 pixels off the left middle dock in each direction. The path must end on the
    // dock at (300, 40) and not at the pointer.
    tool.cDrawPathDocked(QPoint(302, 38), &target);
    EXPECT_FALSE(tool.cPathPending());
    EXPECT_EQ(tool.cDestinyObj, &target);
    EXPECT_TRUE(target.cDocking);
    EXPECT_EQ(tool.cDestinyDock, eDockLeftMiddle);
    // cPathQuant tells how many points belong to the path, so the last one is found through it and
    // not through the size of the container.
    ASSERT_GE(tool.cPathQuant(), 2);
    EXPECT_EQ(tool.cPathPoints()[0], QPoint(100, 40));
    EXPECT_EQ(tool.cPathPoints()[size_t(tool.cPathQuant() - 1)], QPoint(300, 40));
    // Leaving the target must clear both sides: the tool's destination and the docking mark on the
    // object.
    tool.cDrawPathUndocked(QPoint(500, 500), nullptr);
    EXPECT_EQ(tool.cDestinyObj, nullptr);
    EXPECT_FALSE(target.cDocking);
}

TEST(ConnectionTool, FreePathAroundTheOrigin)
{
    objtest::Window window;
    comTObj origin;
    // Bounds (120, 120, 240, 210): w6 = 20, h3 = 30; out lines x 100 and 260, y 90 and 240.
    place(origin, window, 10, QStringLiteral("A"), {120, 120, 240, 210});
    // Each path leaves the top face's centre at (180, 120). The half-way line of the second case
    // is at y = 55, midway between the out line at 90 and the pointer at 20. In the last two, 150
    // and 200 lie on either side of the centre's x of 180, which decides between the out lines at
    // x = 100 and x = 260.
    const struct { QPoint pointer; std::vector<QPoint> path; } cases[] = {
        // between the top out line and the top face: ends on the out line at the pointer's x
        {{300, 100}, {{180, 120}, {180, 90}, {300, 90}}},
        // beyond the top out line: half-way line
        {{300, 20}, {{180, 120}, {180, 55}, {300, 55}, {300, 20}}},
        // below the bottom out line, within the span, left of the centre: around the left side
        {{150, 300}, {{180, 120}, {180, 90}, {100, 90}, {100, 300}, {150, 300}}},
        // the same right of the centre: around the right side
        {{200, 300}, {{180, 120}, {180, 90}, {260, 90}, {260, 300}, {200, 300}}},
    };
    for (const auto& c : cases) {
        comTDock tool(&window);
        tool.cCxnCreateStart(kModelType, QPoint(180, 120), &origin);
        ASSERT_EQ(tool.cOriginDock, eDockTopCenter);
        tool.cDrawPathUndocked(c.pointer, nullptr);
        // Asserted first, because the loop below indexes the tool's points by the length of the
        // expected path.
        ASSERT_EQ(tool.cPathQuant(), int(c.path.size())) << c.pointer.x() << "," << c.pointer.y();
        for (size_t i = 0; i < c.path.size(); ++i)
            EXPECT_EQ(tool.cPathPoints()[i], c.path[i]) << c.pointer.x() << "," << c.pointer.y() << " point " << i;
    }
}

TEST(ConnectionTool, CentreDockedFixedEndWarnsAtEveryFreeRouting)
{
    QStringList shown;
    // With no system windows registered, a message goes as plain text to the handler set next, so
    // the test can collect it without a modal box.
    kfgRegisterSystemWindows(nullptr, nullptr);
    kfgSetPlainMessageHandler([&shown](const QString& pText) { shown << pText; });
    objtest::Window window;
    comTObj origin, destiny;
    place(origin, window, 10, QStringLiteral("A"), {0, 0, 100, 80});
    place(destiny, window, 10, QStringLiteral("B"), {300, 0, 400, 80});
    comTCxn cxn(&window);
    cxn.SetParent(&window);
    cxn.cSetConnector(&origin, eDockCenter, &destiny, eDockLeftMiddle);
    comTDock tool(&window);
    tool.cCxnChangeStart(kModelType, QPoint(300, 40), eCxnDestiny, &cxn);
    ASSERT_EQ(tool.cOriginDock, eDockCenter);
    const int before = tool.cPathQuant();
    // Three free pointers, each far from both objects, so three warnings are expected at the end.
    for (const QPoint pointer : {QPoint(500, 300), QPoint(520, 310), QPoint(-50, -40)}) {
        tool.cDrawPathUndocked(pointer, nullptr);
        // The first point is the origin's centre; the point count is left as it was.
        EXPECT_EQ(tool.cPathPoints()[0], QPoint(50, 40));
        EXPECT_EQ(tool.cPathQuant(), before);
    }
    // The handler holds a reference to the local list, so it has to be removed before the test
    // returns.
    kfgSetPlainMessageHandler({});
    EXPECT_EQ(shown, QStringList(3, QStringLiteral("Invalid origin face")));
}

TEST(ConnectionTool, NearObjectOnItsTopFaceEndsVerticallyAtThePointer)
{
    objtest::Window window;
    comTObj origin, nearObject;
    place(origin, window, 10, QStringLiteral("A"), {0, 0, 100, 80});
    place(nearObject, window, 10, QStringLiteral("B"), {300, 300, 400, 380});
    comTDock tool(&window);
    tool.cCxnCreateStart(kModelType, QPoint(100, 40), &origin);
    // The pointer is 30 pixels above the near object's top face and within its width of 300 to
    // 400. The object is passed only to shape the path: it becomes neither the destination nor
    // marked as docking.
    tool.cDrawPathUndocked(QPoint(340, 270), &nearObject);
    EXPECT_EQ(tool.cDestinyObj, nullptr);
    EXPECT_FALSE(nearObject.cDocking);
    const int n = tool.cPathQuant();
    ASSERT_GE(n, 2);
    const QPoint last = tool.cPathPoints()[size_t(n - 1)];
    const QPoint before = tool.cPathPoints()[size_t(n - 2)];
    EXPECT_EQ(last, QPoint(340, 270));
    // Equal x in the last two points means the path comes down onto the top face, as a connector
    // docked there would.
    EXPECT_EQ(before.x(), last.x()) << "the last segment is vertical";
    for (int i = 0; i < n; ++i) {
        // every point stays in the box of the origin point and the pointer
        EXPECT_GE(tool.cPathPoints()[size_t(i)].x(), 100);
        EXPECT_LE(tool.cPathPoints()[size_t(i)].y(), 270);
    }
}
