/*
 * Checks the commands a model window runs on its selected objects: selecting, aligning to an edge
 * or a centre, spacing, and some questions about the diagram and its definitions. A
 * SelectionWindow holds a real TfrmModel and collects the plain messages it raises. A test places
 * objects with known rectangles, calls one window method and compares the new positions with
 * numbers worked out by hand. The marks cPositionChanged and Changed are part of the expected
 * result, so add() clears the first before the command runs. Refusals are read from the return
 * value and the collected messages.
 */
#include "SmartModelFixture.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// A model window at the zoom with one object per (left, top, width, height), all selected.
class SelectionWindow
{
public:
    // The scroll bars get their range before a test sets a value, because a QScrollBar clamps
    // values to its range. A scroll of 31000 would otherwise not be reached.
    explicit SelectionWindow(double pZoom = 100)
    {
        window.resize(1000, 800);
        window.HorzScrollBar->setRange(0, 32000);
        window.VertScrollBar->setRange(0, 32000);
        window.SetZoom(pZoom);
        // The handler keeps a pointer to this object and is set through a free function. So the
        // object must stay where it is, and two of them must not live at once: the end of one
        // would remove the handler of the other.
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
    }
    // Removes the handler before the members go, so that no later message is written to a
    // destroyed list.
    ~SelectionWindow() { kfgSetPlainMessageHandler({}); }

    // Gives the object exact bounds after it is in the window. The mark is cleared last, after the
    // bounds and the selection are set, so a true seen later comes from the command under test.
    comTObj* add(int pLeft, int pTop, int pWidth, int pHeight, bool pSelected = true, const QString& pObjectId = QString())
    {
        comTObj* object = smarttest::addObject(window, 10, pLeft, pTop, 0, pObjectId);
        object->SetBounds(pLeft, pTop, pWidth, pHeight);
        object->SetcSelected(pSelected);
        object->cPositionChanged = false;
        return object;
    }
    // Lists the left edges in the order of cObjects(), not from left to right, so that two calls
    // can be compared object by object.
    std::vector<int> lefts() const
    {
        std::vector<int> result;
        for (const comTObj* object : window.cObjects())
            result.push_back(object->Left);
        return result;
    }

    TfrmModel window;
    QStringList messages;
};

}  // namespace

TEST(ModelSelection, SelectAllSkipsHiddenObjectsAndTheTitle)
{
    SelectionWindow w;
    comTObj* plain = w.add(100, 100, 128, 80, false);
    comTObj* hidden = w.add(300, 100, 128, 80, false);
    hidden->Visible = false;
    comTObj* title = smarttest::addObject(w.window, 81, 10, 10);
    comTCxn* cxn = smarttest::connect(w.window, plain, eDockRightMiddle, hidden, eDockLeftMiddle);

    EXPECT_TRUE(w.window.FSelectObjects(0));
    EXPECT_TRUE(plain->cSelected());
    EXPECT_FALSE(hidden->cSelected());
    EXPECT_FALSE(title->cSelected());
    EXPECT_FALSE(cxn->cSelected());

    w.window.FSelectObjects(1);
    EXPECT_FALSE(plain->cSelected());
    // The connector is selected although one of its ends is hidden. Modes differ between the two
    // methods: 0 selects in both, but objects are cleared with 1 and connectors with 2.
    w.window.FSelectConnectors(0);
    EXPECT_TRUE(cxn->cSelected());
    w.window.FSelectConnectors(7);  // not a mode: nothing changes
    EXPECT_TRUE(cxn->cSelected());
    w.window.FSelectConnectors(2);
    EXPECT_FALSE(cxn->cSelected());

    w.window.FSelectObject(plain, false);
    EXPECT_TRUE(plain->cSelected());
    // Selecting a single object also makes it the first selected one, the role centre alignment
    // reads. FDeselectAll has to clear both flags, or a stale reference would remain.
    EXPECT_TRUE(plain->cFirstSelected);
    w.window.FDeselectAll();
    EXPECT_FALSE(plain->cSelected());
    EXPECT_FALSE(plain->cFirstSelected);
}

TEST(ModelSelection, AlignToAnEdge)
{
    // (side, lefts, tops, widths, expected lefts, expected tops)
    struct Case
    {
        int side;
        std::vector<int> left, top, width, wantLeft, wantTop;
    };
    // Sides are 0 left, 1 right, 2 top and 3 bottom, and the outermost edge wins. For unequal
    // widths on side 1, the right edges are 100 + 100 = 200 and 200 + 60 = 260. Both objects end
    // at 260, so their lefts become 160 and 200. On side 3 the bottoms are 130 and 110, so both
    // tops become 130 - 80 = 50.
    const Case cases[] = {
        {0, {120, 80, 300}, {10, 20, 30}, {100, 100, 100}, {80, 80, 80}, {10, 20, 30}},
        {1, {100, 160}, {10, 20}, {100, 100}, {160, 160}, {10, 20}},
        {1, {100, 200}, {10, 20}, {100, 60}, {160, 200}, {10, 20}},
        {2, {10, 200}, {50, 30}, {100, 100}, {10, 200}, {30, 30}},
        {3, {10, 200}, {50, 30}, {100, 100}, {10, 200}, {50, 50}},
    };
    for (const Case& c : cases) {
        SelectionWindow w;
        for (size_t i = 0; i < c.left.size(); ++i)
            w.add(c.left[i], c.top[i], c.width[i], 80);
        // Added last, so that indexes 0 to n - 1 are the objects of the case and back() is the one
        // that must stay.
        w.add(5, 5, 50, 50, false);  // not selected: stays
        w.window.FAlignSelected(c.side);
        std::vector<int> lefts, tops;
        for (size_t i = 0; i < c.left.size(); ++i) {
            lefts.push_back(w.window.cObject(int(i))->Left);
            tops.push_back(w.window.cObject(int(i))->Top);
            // Also holds for an object already on the edge, such as the one at left 80 in the
            // first case: taking part is enough to be marked.
            EXPECT_TRUE(w.window.cObject(int(i))->cPositionChanged);
        }
        EXPECT_EQ(lefts, c.wantLeft) << "side " << c.side;
        EXPECT_EQ(tops, c.wantTop) << "side " << c.side;
        EXPECT_EQ(w.window.cObjects().back()->Left, 5);
        EXPECT_TRUE(w.window.Changed);
    }
}

TEST(ModelSelection, ACommandOnTheSelectionMarksTheRelationshipsOfTheObjectsItMovedAndNoOthers)
{
    const std::pair<const char*, std::function<void(TfrmModel&)>> commands[] = {
        {"align left", [](TfrmModel& pWindow) { pWindow.FAlignSelected(0); }},
        {"align centres", [](TfrmModel& pWindow) { pWindow.FAlignSelectedCentre(true); }},
        {"space", [](TfrmModel& pWindow) { pWindow.cObjectsSpace(0, 2); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        SelectionWindow w;
        comTObj* a = w.add(100, 100, 128, 80);
        comTObj* b = w.add(400, 140, 128, 80);
        comTObj* c = w.add(700, 300, 128, 80, false);
        comTObj* d = w.add(900, 300, 128, 80, false);
        comTCxn* ab = smarttest::connect(w.window, a, eDockRightMiddle, b, eDockLeftMiddle);
        // Runs from an object that is not selected into one that is. It fails if a command marks
        // only the relationships that leave the moved objects.
        comTCxn* bc = smarttest::connect(w.window, c, eDockLeftMiddle, b, eDockRightMiddle);
        comTCxn* cd = smarttest::connect(w.window, c, eDockRightMiddle, d, eDockLeftMiddle);
        // Clears what making the relationships may have set, so that the checks below see the
        // command's marks alone.
        for (comTCxn* connector : {ab, bc, cd})
            connector->cPositionChanged = false;
        command(w.window);
        EXPECT_TRUE(a->cPositionChanged && b->cPositionChanged);
        EXPECT_FALSE(c->cPositionChanged || d->cPositionChanged);
        EXPECT_TRUE(ab->cPositionChanged);
        EXPECT_TRUE(bc->cPositionChanged) << "into a moved object from one that stayed";
        EXPECT_FALSE(cd->cPositionChanged);
    }
}

TEST(ModelSelection, AlignCentresOnTheFirstSelected)
{
    // (zoom, vertical scroll, reference top, other height, expected other top); the reference is
    // 40 high, the other starts at top 10; the margin is round(zoom x 35 / 100).
    const std::tuple<double, int, int, int, int> cases[] = {
        {100, 0, 100, 60, 90},   // 120 - 30
        {100, 0, 100, 40, 100},  // same height: same top
        {100, 0, 10, 80, 10},    // 30 - 40 = -10 lies above the margin: stays
        {100, 40, 10, 80, 10},   // -10 + 40 = 30 is still under 35: stays
        {100, 60, 10, 80, -10},  // -10 + 60 = 50 is inside: moves
        {50, 0, 10, 20, 20},     // 30 - 10 = 20 reaches the margin of 18
        {50, 0, 10, 26, 10},     // 30 - 13 = 17 does not
    };
    for (const auto& [zoom, scroll, refTop, height, want] : cases) {
        SelectionWindow w(zoom);
        w.window.VertScrollBar->setValue(scroll);
        comTObj* other = w.add(300, 10, 100, height);
        // The reference is added second, so it is the cFirstSelected flag and not the control
        // order that makes it the one to align on.
        comTObj* reference = w.add(100, refTop, 100, 40);
        reference->cFirstSelected = true;
        w.window.FAlignSelectedCentre(true);
        EXPECT_EQ(other->Top, want) << zoom << " " << scroll << " " << refTop << " " << height;
        EXPECT_EQ(reference->Top, refTop);
    }
    // Alone, nothing happens.
    SelectionWindow w;
    // A single selected object has nothing to align with, so neither it nor the window may be
    // marked as changed.
    comTObj* only = w.add(300, 10, 100, 60);
    w.window.FAlignSelectedCentre(false);
    EXPECT_FALSE(only->cPositionChanged);
    EXPECT_FALSE(w.window.Changed);
}

TEST(ModelSelection, SpaceAndDistribute)
{
    // (direction, level, lefts, widths, expected lefts)  (tops stand in for lefts vertically)
    struct Case
    {
        int direction, level;
        std::vector<int> lead, size, want;
    };
    // Each level adds 16 pixels at 100 %, and -1 distributes. In the first case the order by left
    // is the second, third and first object: 0, then 0 + 100 + 48 = 148, then 148 + 50 + 48 = 246.
    // The results are still listed in control order. In the last case the gap is (1000 - 80 - 80)
    // div 2 = 420, so the middle object goes to 80 + 420 = 500.
    const Case cases[] = {
        // Level 3 at 100 %: 48 pixels between consecutive objects, in left-to-right order.
        {0, 3, {400, 0, 150}, {100, 100, 50}, {246, 0, 148}},
        // Distribute: gap (400 - 50 - 100) div 2 = 125; the middle one moves to 225.
        {0, -1, {0, 150, 400}, {100, 50, 100}, {0, 225, 400}},
        {1, 1, {0, 500}, {80, 80}, {0, 96}},
        {1, -1, {0, 90, 1000}, {80, 80, 80}, {0, 500, 1000}},
    };
    for (const Case& c : cases) {
        SelectionWindow w;
        for (size_t i = 0; i < c.lead.size(); ++i) {
            if (c.direction == 0)
                w.add(c.lead[i], 100, c.size[i], 80);
            else
                w.add(100, c.lead[i], 128, c.size[i]);
        }
        EXPECT_TRUE(w.window.cObjectsSpace(c.direction, c.level));
        std::vector<int> got;
        for (const comTObj* object : w.window.cObjects())
            got.push_back(c.direction == 0 ? object->Left : object->Top);
        EXPECT_EQ(got, c.want) << c.direction << " " << c.level;
        for (const comTObj* object : w.window.cObjects())
            EXPECT_TRUE(object->cPositionChanged);
        EXPECT_TRUE(w.messages.isEmpty());
    }
}

TEST(ModelSelection, SpacingRefusals)
{
    {
        SelectionWindow w;
        w.add(10, 10, 100, 80);
        EXPECT_FALSE(w.window.cObjectsSpace(0, 3));
        ASSERT_EQ(w.messages.size(), 1);
        EXPECT_TRUE(w.messages[0].contains(QStringLiteral("dos o más objetos")));
    }
    {
        // The last object would pass the end of the work area: a warning, nothing moves.
        SelectionWindow w;
        // Level 5 is a gap of 80 pixels, so the objects would start at 0, 480 and 960 and end at
        // 1360. With 31000 scrolled away that is 32360, past the 32000 of the scroll range.
        w.window.HorzScrollBar->setValue(31000);
        w.add(0, 10, 400, 80);
        w.add(500, 10, 400, 80);
        w.add(700, 10, 400, 80);
        const std::vector<int> before = w.lefts();
        EXPECT_FALSE(w.window.cObjectsSpace(0, 5));
        EXPECT_EQ(w.lefts(), before);
        ASSERT_EQ(w.messages.size(), 1);
        EXPECT_TRUE(w.messages[0].contains(QStringLiteral("Límite del Modelo ultrapasado")));
        EXPECT_FALSE(w.window.Changed);
        // Direction 2 is neither horizontal (0) nor vertical (1) and is refused.
        EXPECT_FALSE(w.window.cObjectsSpace(2, 3));
    }
}

TEST(ModelSelection, SelectionListsGrowPastFifteenThousand)
{
    SelectionWindow w;
    // Objects of definitions of their own, as a model's are: fifteen thousand filed under one
    // definition made the window's list of that definition's objects the test's cost.
    for (int i = 0; i < 15009; ++i)
        w.add(i * 2, 50, 1, 2, true, QStringLiteral("O%1").arg(i));
    w.add(60000, 50, 1, 2, true, QStringLiteral("OLAST"));
    // There are 15010 objects and so 15009 gaps. The division gives 44991 / 15009, just under 3,
    // which is cut to 2.
    EXPECT_TRUE(w.window.cObjectsSpace(0, -1));
    // gap = (60000 - 15008 - 1) div 15009 = 2: every middle object ends 3 pixels after the last.
    EXPECT_EQ(w.window.cObject(15008)->Left, 15008 * 3);
    // The last object keeps its place, and the remainder of the division collects in front of it:
    // the one before ends at 45025.
    EXPECT_EQ(w.window.cObject(15009)->Left, 60000);
}

TEST(ModelSelection, DiagramQuestions)
{
    SelectionWindow w;
    EXPECT_TRUE(w.window.FIsEmpty());
    EXPECT_EQ(w.window.FObjectsBottom(), 0);
    comTObj* a = smarttest::addObject(w.window, 10, 10, 10, 0, QStringLiteral("OA"));
    comTObj* b = smarttest::addObject(w.window, 10, 300, 200, 0, QStringLiteral("OB"));
    // Shares the definition id OB with the object before it, so the two are occurrences of one
    // definition.
    comTObj* b2 = smarttest::addObject(w.window, 10, 600, 10, 0, QStringLiteral("OB"));
    EXPECT_FALSE(w.window.FIsEmpty());
    EXPECT_TRUE(w.window.FHasObjects());
    // The lowest bottom edge counts, not the last object added.
    EXPECT_EQ(w.window.FObjectsBottom(), b->cBottom());
    smarttest::connect(w.window, a, eDockRightMiddle, b, eDockLeftMiddle);
    // Occurrences of the same definitions count; the direction matters.
    EXPECT_TRUE(w.window.FCxnExistsBetween(a, b2));
    EXPECT_FALSE(w.window.FCxnExistsBetween(b2, a));
}

TEST(ModelSelection, DefinitionPropertiesFollowTheSource)
{
    SelectionWindow w;
    comTObj* source = smarttest::addObject(w.window, 10, 10, 10, 0, QStringLiteral("OA"));
    source->cName = QStringLiteral("Source");
    source->cIdentifier = QStringLiteral("ID-1");
    source->cLink2 = QStringLiteral("https://example.org");
    source->cChildModelID = QStringLiteral("MCHILD");
    comTObj* target = smarttest::addObject(w.window, 10, 300, 10, 0, QStringLiteral("OB"));
    target->Left = 300;
    w.window.FCopyDefinitionProps(source, target);
    EXPECT_EQ(target->cName, QStringLiteral("Source"));
    EXPECT_EQ(target->cIdentifier, QStringLiteral("ID-1"));
    EXPECT_EQ(target->cLink2, QStringLiteral("https://example.org"));
    EXPECT_EQ(target->cChildModelID, QStringLiteral("MCHILD"));
    EXPECT_EQ(target->cObjectID, QStringLiteral("OB"));  // identity and place stay
    EXPECT_EQ(target->Left, 300);

    // Every occurrence of the object takes the source's definition, its id included.
    comTObj* sibling = smarttest::addObject(w.window, 10, 600, 10, 0, QStringLiteral("OB"));
    sibling->cObjectOccID = QStringLiteral("OB-other");
    // The arguments run target first, then source, the reverse of FCopyDefinitionProps. Swapping
    // them would give the source the target's definition.
    EXPECT_TRUE(w.window.FOccurrencesApplyDefinition(target, source));
    EXPECT_EQ(target->cObjectID, QStringLiteral("OA"));
    EXPECT_EQ(sibling->cObjectID, QStringLiteral("OA"));
    EXPECT_EQ(sibling->cName, QStringLiteral("Source"));
}
