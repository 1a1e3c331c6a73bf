/*
 * Exercises the operations of kClassSmartModel that work on the objects and connections of an open
 * window: stacking, BPMN captions, text docks and the types of connected objects. These tests need
 * only a TfrmModel filled by addObject and connect. Stacking has two parts that can differ for a
 * while: the cZOrder value of an object and its real position, read with cObjectAt, which follows
 * when the values are applied. The last two tests add a repository, because moving an identifier
 * into a name changes rows and controls together.
 */
#include "editor/kClassSmartModel.h"

#include "SmartModelFixture.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

using smarttest::addObject;
using smarttest::connect;

// Object types share layers: 10 and 11 lie in one, 145 and 147 in another. Top and bottom are the
// largest and smallest value set in the layer, and an empty layer answers with its base.
TEST(SmartModelLayers, TopAndBottomOfALayer)
{
    TfrmModel window;
    kClassSmartModel smart;
    // Empty layers give their base.
    EXPECT_EQ(smart.cLayerTopZOrder(&window, 11), 3000);
    EXPECT_EQ(smart.cLayerBottomZOrder(&window, 145), 100);
    // Without a window the layer counts as empty and its base is returned.
    EXPECT_EQ(smart.cLayerTopZOrder(nullptr, 146), 400);

    comTObj* unset = addObject(window, 11, 0, 0);
    EXPECT_EQ(unset->cZOrder, 0);
    EXPECT_EQ(smart.cLayerTopZOrder(&window, 11), 3000);  // 0 counts as unset

    addObject(window, 11, 0, 0)->cZOrder = 3005;
    addObject(window, 10, 0, 0)->cZOrder = 3010;  // another type of the same layer
    addObject(window, 145, 0, 0)->cZOrder = 90;   // pools are another layer
    EXPECT_EQ(smart.cLayerTopZOrder(&window, 11), 3010);
    // The unset object is ignored here too. If its 0 counted, the bottom would be 0 instead of
    // 3005.
    EXPECT_EQ(smart.cLayerBottomZOrder(&window, 11), 3005);
    // The base is no lower limit: the pool's 90 is returned although an empty layer would give
    // 100.
    EXPECT_EQ(smart.cLayerTopZOrder(&window, 147), 90);
}

TEST(SmartModelLayers, BringToFrontAndSendToBackRestack)
{
    TfrmModel window;
    comTObj* a = addObject(window, 11, 0, 0);
    comTObj* b = addObject(window, 11, 0, 0);
    comTObj* c = addObject(window, 11, 0, 0);
    // The values deliberately disagree with the order of insertion a, b, c, so a restack by value
    // is visible.
    a->cZOrder = 3003;
    b->cZOrder = 3001;
    c->cZOrder = 3002;
    kClassSmartModel smart;

    // Already on top: nothing changes.
    EXPECT_TRUE(smart.cBringToFrontInLayer(&window, a, true));
    EXPECT_EQ(a->cZOrder, 3003);
    // An object already on top must not make the model look edited.
    EXPECT_FALSE(window.Changed);
    EXPECT_FALSE(a->cPositionChanged);

    EXPECT_TRUE(smart.cBringToFrontInLayer(&window, b, true));
    // One above the current top: a holds 3003, so b gets 3004.
    EXPECT_EQ(b->cZOrder, 3004);
    EXPECT_TRUE(window.Changed);
    // Index 0 is the lowest position. By value the order is c (3002), a (3003), b (3004).
    EXPECT_EQ(window.cObjectAt(0), c);
    EXPECT_EQ(window.cObjectAt(1), a);
    EXPECT_EQ(window.cObjectAt(2), b);

    EXPECT_TRUE(smart.cSendToBackInLayer(&window, a, false));
    // One below the current bottom: c holds 3002, so a gets 3001.
    EXPECT_EQ(a->cZOrder, 3001);
    EXPECT_EQ(window.cObjectAt(1), a);  // no restack asked
    EXPECT_TRUE(smart.cApplyZOrder(&window));
    EXPECT_EQ(window.cObjectAt(0), a);
}

TEST(SmartModelLayers, ApplyZOrderStacksByValue)
{
    TfrmModel window;
    comTObj* five = addObject(window, 11, 0, 0);
    comTObj* three = addObject(window, 11, 0, 0);
    comTObj* fiveAgain = addObject(window, 11, 0, 0);
    comTObj* one = addObject(window, 11, 0, 0);
    comTObj* outside = addObject(window, 11, 0, 0);
    five->cZOrder = 5;
    three->cZOrder = 3;
    fiveAgain->cZOrder = 5;
    one->cZOrder = 1;
    // This value lies outside the range that is restacked. The object was added last but ends at
    // the bottom, because the others are placed above it.
    outside->cZOrder = 99999;
    kClassSmartModel smart;
    ASSERT_TRUE(smart.cApplyZOrder(&window));
    EXPECT_EQ(window.cObjectAt(0), outside);  // never moved
    EXPECT_EQ(window.cObjectAt(1), one);
    EXPECT_EQ(window.cObjectAt(2), three);
    // Equal values keep their former order, so five stays below fiveAgain.
    EXPECT_EQ(window.cObjectAt(3), five);
    EXPECT_EQ(window.cObjectAt(4), fiveAgain);
    EXPECT_FALSE(outside->cPositionChanged);
    EXPECT_TRUE(one->cPositionChanged);
    EXPECT_TRUE(window.Changed);
}

TEST(SmartModelBpmn, CaptionSideByTakenSides)
{
    using K = kClassSmartModel;
    struct Case
    {
        int category;
        // True means that the side is free, false that a connection takes it.
        bool left, right, top, bottom;
        enuAlignType expected;
    };
    // The preferred side depends on the category: a start event tries the top first, a gateway the
    // bottom. When all sides are taken the preferred one is used anyway, so there is always an
    // answer.
    const Case cases[] = {
        {K::bcStartEvent, false, false, true, true, eTop},      // left and right taken
        {K::bcStartEvent, false, false, false, false, eTop},    // all taken
        {K::bcStartEvent, true, true, false, true, eBottom},
        {K::bcEndEvent, true, true, false, false, eRight},      // top and bottom taken
        {K::bcEndEvent, true, false, false, false, eLeft},
        {K::bcGateway, false, false, false, false, eBottom},    // all taken
        {K::bcGateway, true, true, true, true, eBottom},
        {K::bcGateway, true, true, true, false, eRight},
        {K::bcIntermediateEvent, true, false, true, false, eTop},
        {K::bcIntermediateEvent, true, false, false, false, eLeft},
        {K::bcNone, true, true, true, true, eTop},
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message. The four flags are bits, so
        // left, right and bottom free add 8 + 4 + 1 = 13 to the category times 100.
        SCOPED_TRACE(c.category * 100 + c.left * 8 + c.right * 4 + c.top * 2 + c.bottom);
        EXPECT_EQ(K::FBpmnCaptionPosition(c.category, c.left, c.right, c.top, c.bottom), c.expected);
    }
    EXPECT_EQ(K::FBpmnCategory(207), K::bcStartEvent);
    EXPECT_EQ(K::FBpmnCategory(215), K::bcIntermediateEvent);
    EXPECT_EQ(K::FBpmnCategory(212), K::bcEndEvent);
    EXPECT_EQ(K::FBpmnCategory(151), K::bcGateway);
    EXPECT_EQ(K::FBpmnCategory(190), K::bcNone);
}

TEST(SmartModelBpmn, CaptionsOfABpmnDiagram)
{
    TfrmModel window;
    comTObj* start = addObject(window, 160, 40, 200);
    comTObj* task = addObject(window, 190, 200, 200);
    comTObj* end = addObject(window, 180, 400, 200);
    connect(window, start, eDockRightMiddle, task, eDockLeftMiddle);
    connect(window, task, eDockRightMiddle, end, eDockTopCenter);
    // This second connection takes the bottom of the end event, after the one before took its top.
    connect(window, task, eDockBottomCenter, end, eDockBottomCenter);
    // All captions start on the left, so any move is visible.
    start->SetcNamePosition(eLeft);
    end->SetcNamePosition(eLeft);
    task->SetcNamePosition(eLeft);
    kClassSmartModel smart;

    // With model type 20 the method must leave the captions alone, even though the objects are
    // BPMN ones.
    window.ModelType = 20;
    EXPECT_EQ(smart.cPlaceBpmnCaptions(&window), 0);
    EXPECT_EQ(start->cNamePosition(), eLeft);
    EXPECT_EQ(smart.cPlaceBpmnCaptions(nullptr), 0);

    window.ModelType = 150;
    // Two captions move here but the result is 1, so it must not be read as the number of
    // captions.
    EXPECT_EQ(smart.cPlaceBpmnCaptions(&window), 1);
    EXPECT_EQ(start->cNamePosition(), eTop);
    // Top and bottom are taken by the two connections, which leaves the right side, as in the
    // table of the previous test.
    EXPECT_EQ(end->cNamePosition(), eRight);
    EXPECT_EQ(task->cNamePosition(), eLeft);  // not an event or gateway
    EXPECT_TRUE(end->cPositionChanged);
}

TEST(SmartModelBpmn, TextsAreDockedOnTheirLeft)
{
    TfrmModel window;
    comTObj* text = addObject(window, 80, 40, 40);
    comTObj* task = addObject(window, 11, 300, 40);
    comTObj* other = addObject(window, 11, 300, 300);
    // Only the end at the text has to change. This one leaves from the text's right side, so its
    // origin moves and its destiny, already on the left, stays.
    comTCxn* fromText = connect(window, text, eDockRightMiddle, task, eDockLeftMiddle);
    comTCxn* toText = connect(window, task, eDockTopCenter, text, eDockBottomCenter);
    comTCxn* plain = connect(window, task, eDockBottomCenter, other, eDockTopCenter);
    kClassSmartModel smart;
    EXPECT_TRUE(smart.cDockTextsLeft(&window));
    EXPECT_EQ(fromText->cOriginDock, eDockLeftMiddle);
    EXPECT_EQ(fromText->cDestinyDock, eDockLeftMiddle);
    EXPECT_EQ(toText->cOriginDock, eDockTopCenter);
    // Here the text is the destiny. The origin at the task keeps its top dock.
    EXPECT_EQ(toText->cDestinyDock, eDockLeftMiddle);
    EXPECT_EQ(plain->cOriginDock, eDockBottomCenter);
    EXPECT_FALSE(plain->cPositionChanged);

    TfrmModel noTexts;
    // The two addObject calls may run in either order, as C++ does not fix the order of arguments.
    // The check does not depend on it.
    connect(noTexts, addObject(noTexts, 11, 0, 0), eDockRightMiddle, addObject(noTexts, 11, 300, 0), eDockLeftMiddle);
    EXPECT_FALSE(smart.cDockTextsLeft(&noTexts));
}

TEST(SmartModelRelations, OutgoingAndIncomingTypes)
{
    TfrmModel window;
    comTObj* centre = addObject(window, 11, 200, 200);
    comTObj* unit = addObject(window, 20, 0, 0);
    comTObj* system = addObject(window, 30, 400, 0);
    comTObj* event = addObject(window, 13, 400, 400);
    connect(window, centre, eDockTopCenter, unit, eDockBottomCenter);
    connect(window, centre, eDockRightMiddle, system, eDockLeftMiddle);
    connect(window, event, eDockLeftMiddle, centre, eDockBottomCenter);
    kClassSmartModel smart;
    // The junk values show that the results replace the old contents of the vector instead of
    // being appended.
    std::vector<int> others{99, 99, 99, 99}, types;
    int count = -1;
    smart.cGetOutgoingTypes(&window, centre, others, types, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(others, (std::vector<int>{20, 30}));
    EXPECT_EQ(types, (std::vector<int>{int(objtest::arrowAtDestinyType()), int(objtest::arrowAtDestinyType())}));
    smart.cGetIncomingTypes(&window, centre, others, types, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(others, std::vector<int>{13});
    smart.cGetIncomingTypes(&window, unit, others, types, count);
    EXPECT_EQ(count, 1);
    smart.cGetOutgoingTypes(&window, unit, others, types, count);
    // The connection runs from centre to unit, so it is incoming for unit and must not appear as
    // outgoing.
    EXPECT_EQ(count, 0);
}

namespace {

struct SmartIdentifierScene
{
    smarttest::Repository repo;
    TfrmModel window;
    comTObj* first = nullptr;
    comTObj* second = nullptr;
    comTObj* noIdentifier = nullptr;
    SmartIdentifierScene()
    {
        // The stored name and identifier carry outer blanks, so that the trimming can be checked.
        repo.object(QStringLiteral("O1"), 11, QStringLiteral(" Pay invoice "));
        repo.object(QStringLiteral("O2"), 11, QStringLiteral("Archive"));
        repo.object(QStringLiteral("O3"), 11, QStringLiteral("Plain"));
        repo.exec(QStringLiteral("UPDATE dbObject SET Identifier = '  P-01 ' WHERE ObjectID = 'O1'"));
        repo.exec(QStringLiteral("UPDATE dbObject SET Identifier = 'P-02' WHERE ObjectID = 'O2'"));
        first = addObject(window, 11, 0, 0, 0, QStringLiteral("O1"));
        second = addObject(window, 11, 200, 0, 0, QStringLiteral("O2"));
        noIdentifier = addObject(window, 11, 400, 0, 0, QStringLiteral("O3"));
        for (comTObj* object : {first, second, noIdentifier}) {
            object->cGroupID = QStringLiteral("G1");
            object->SetcSelected(true);
        }
        // The second object gets no name here. The "Archive" expected for it later therefore comes
        // from its row.
        noIdentifier->cName = QStringLiteral("Plain");
        first->cName = QStringLiteral("Pay invoice");
    }
};

}  // namespace

TEST(SmartModelIdentifier, MovesTheIdentifierIntoTheName)
{
    SmartIdentifierScene scene;
    kClassSmartModel smart;
    ASSERT_TRUE(smart.cMoveIdentifierToName(&scene.repo.query, &scene.window));
    // Both parts are trimmed and joined by one blank: "  P-01 " and " Pay invoice " give "P-01 Pay
    // invoice".
    EXPECT_EQ(scene.first->cName, QStringLiteral("P-01 Pay invoice"));
    EXPECT_EQ(scene.second->cName, QStringLiteral("P-02 Archive"));
    EXPECT_EQ(scene.repo.text(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'O1'")), QStringLiteral("P-01 Pay invoice"));
    // The identifier becomes NULL, which keeps a second run from putting it in front of the name
    // again.
    EXPECT_EQ(scene.repo.text(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID = 'O1'")), QStringLiteral("<null>"));
    EXPECT_TRUE(scene.first->cPositionChanged);
    // Without an identifier the object is left alone.
    EXPECT_EQ(scene.noIdentifier->cName, QStringLiteral("Plain"));
    EXPECT_FALSE(scene.noIdentifier->cPositionChanged);
    EXPECT_EQ(scene.repo.text(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'O3'")), QStringLiteral("Plain"));
    EXPECT_TRUE(scene.window.Changed);
    // Nothing left to move.
    scene.window.Changed = false;
    EXPECT_FALSE(smart.cMoveIdentifierToName(&scene.repo.query, &scene.window));
    EXPECT_FALSE(scene.window.Changed);
}

TEST(SmartModelIdentifier, AFailureKeepsEveryNameAndIdentifier)
{
    SmartIdentifierScene scene;
    // O1 could be changed without trouble, so its old values below prove that the whole selection
    // is undone.
    scene.repo.failUpdate(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("O2"));
    kClassSmartModel smart;
    kLogRecorder log;
    EXPECT_FALSE(smart.cMoveIdentifierToName(&scene.repo.query, &scene.window));
    EXPECT_TRUE(log.cContains(eLogHook::Error, QStringLiteral("forced failure")));
    EXPECT_EQ(scene.first->cName, QStringLiteral("Pay invoice"));
    EXPECT_FALSE(scene.first->cPositionChanged);
    // The outer blanks are still there, so the row is exactly as it was inserted and not merely
    // trimmed.
    EXPECT_EQ(scene.repo.text(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'O1'")), QStringLiteral(" Pay invoice "));
    EXPECT_EQ(scene.repo.text(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID = 'O1'")), QStringLiteral("  P-01 "));
    EXPECT_FALSE(scene.window.Changed);
}
