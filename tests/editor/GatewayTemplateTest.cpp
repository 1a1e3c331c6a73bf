// Gateway branch templates: the fragments built from the pattern menus, their layout around the
// gateway, their rows, the one undo step, the anchor above or left of the menu's point, and the
// menu entries that start them.

#include "FactoryWorld.h"

#include "diagram/kfgDocks.h"
#include "support/ObjControlSupport.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <set>

using vimotest::DbBackend;

namespace {

// One notation: its model type, gateways, event and branch types.
struct gatewayNotation
{
    // The label goes only into the failure trace. PlainGateway is used for the fragments without
    // events, EventGateway for those with an event before each branch.
    const char* Label;
    int ModelType;
    int PlainGateway;
    int EventGateway;
    int Event;
    int Branch;
};

const gatewayNotation kGatewayEpc{"EPC", 20, 90, 92, 13, 11};
const gatewayNotation kGatewayBpmn{"BPMN", 150, 151, 154, 170, 190};

int gatewayRoundAway(double pValue)
{
    // lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3, while a plain cast
    // to int would cut them to 2 and -2.
    return int(std::lround(pValue));
}

}  // namespace

// Fixture for the fragment tests. Each test starts with a window that holds Far alone; the helpers
// pick the fragment's objects out of the window by type and work out, apart from the builder,
// where its branches should stand.
class GatewayTemplate : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp, so without this check
        // the code below would go on with a half-made world.
        if (HasFatalFailure())
            return;
        Services->pModelWindow = Window.get();
        // A far object the fragments never touch, so that the first snapshot has something to hold.
        Far = place(QStringLiteral("Far"), 3000, 3000);
        ASSERT_NE(Far, nullptr);
    }

    // Sets the model type and lets both default-type callbacks answer with the notation's branch
    // type. The callbacks keep a reference, so the argument must outlive them; the two constants
    // at namespace scope do.
    void useNotation(const gatewayNotation& pNotation)
    {
        Window->ModelType = pNotation.ModelType;
        Window->OnDefaultEpcFunctionType = [&pNotation](int) { return pNotation.Branch; };
        Window->OnDefaultBpmnTaskType = [&pNotation] { return pNotation.Branch; };
    }

    // Far has type 190, which is also the BPMN branch type, so it must be left out or each count
    // of BPMN branches would be one too high.
    std::vector<comTObj*> ofType(int pType) const
    {
        std::vector<comTObj*> found;
        for (comTObj* object : Window->cObjects())
            if (object != Far && int(object->cObjOccType) == pType)
                found.push_back(object);
        return found;
    }

    // A relationship joins the two objects, in either direction.
    bool joined(const comTObj* pA, const comTObj* pB) const
    {
        // The first match ends the search, so two relationships between the same pair look like
        // one here; only a count of the connectors shows a double.
        for (const comTCxn* connector : Window->cConnectors())
            if ((connector->cOrigin() == pA && connector->cDestiny() == pB)
                || (connector->cOrigin() == pB && connector->cDestiny() == pA))
                return true;
        return false;
    }

    // The size a new object of the type should have at the present zoom. A default width of 75 at
    // zoom 150 gives 112.5, rounded to 113.
    int scaled(int pType, bool pWidth) const
    {
        const QPoint size = Services->Methodology.cObjDataDefaultSize(pType);
        return gatewayRoundAway(Window->Zoom * (pWidth ? size.x() : size.y()) / 100.0);
    }

    // The cross coordinates (left when vertical, top when horizontal) the branch objects of the
    // plain builder take for the count, around the gateway's centre line c.
    std::vector<int> plainAcross(int pCount, int c, int b, int s) const
    {
        // Branches stand in pairs mirrored around c, each further pair one step of b + s outwards.
        // With c 500, b 100 and s 40, a count of 3 gives 450 for the middle and 310 and 590 beside
        // it.
        std::vector<int> across;
        if (pCount % 2 == 1)
            across.push_back(c - b / 2);
        for (int k = 0; k < pCount / 2; ++k) {
            // Two branches use the odd layout without its middle one, so the column behind the
            // gateway stays free: 310 and 590 with the numbers above.
            if (pCount == 2 || pCount % 2 == 1) {
                across.push_back(c - b / 2 - b - s - k * (b + s));
                across.push_back(c + b / 2 + s + k * (b + s));
            } else {
                // An even count from 4 up has no middle, so the inner pair stands half a gap to
                // each side of c: 380 and 520 with the same numbers, then 240 and 660.
                across.push_back(c - b - s / 2 - k * (b + s));
                across.push_back(c + s / 2 + k * (b + s));
            }
        }
        // The pairs were pushed from the inside out, but the caller compares with positions sorted
        // from low to high.
        std::sort(across.begin(), across.end());
        return across;
    }

    comTObj* Far = nullptr;
};

// Builds 2 notations x 2 kinds x 2 orientations x 7 counts, 56 fragments, in one window. One undo
// stack runs through all of them, so the snapshot checks depend on what the earlier rounds left.
TEST_P(GatewayTemplate, FragmentsOfEveryCountOrientationAndNotation)
{
    const int sx = Window->FGetSpacingX();
    for (const gatewayNotation* notation : {&kGatewayEpc, &kGatewayBpmn}) {
        for (bool withEvents : {false, true}) {
            for (bool vertical : {true, false}) {
                // 2 to 8 are the counts the builders accept; they take in the pair, the odd and
                // the even layout of plainAcross().
                for (int n = 2; n <= 8; ++n) {
                    SCOPED_TRACE(::testing::Message() << notation->Label << (withEvents ? " events" : " plain")
                                                      << (vertical ? " vertical " : " horizontal ") << n);
                    // Each fragment on a fresh model: the window is emptied down to the far object.
                    for (comTCxn* connector : Window->cConnectors())
                        ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), connector));
                    // The relationships are gone by now, so no object is deleted while something
                    // is still joined to it.
                    for (comTObj* object : Window->cObjects())
                        if (object != Far) {
                            ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), object));
                        }
                    useNotation(*notation);
                    const int gatewayType = withEvents ? notation->EventGateway : notation->PlainGateway;
                    Window->PopupPoint = QPoint(1500, 1200);
                    // Read after the clearing and just before the build, so that the difference
                    // checked below belongs to the fragment alone.
                    const int snapshots = EditorServices->UndoStack.cGetCount();

                    const bool built =
                        withEvents ? Window->FTemplateEventBranches(n, vertical, gatewayType, notation->Event,
                                                                    notation->Branch)
                                   : Window->FTemplateBranches(n, vertical, gatewayType, notation->Branch);
                    ASSERT_TRUE(built);

                    // Objects and relationships, in the window and in the repository.
                    const int objects = 1 + n * (withEvents ? 2 : 1);
                    // The extra 1 is Far. For n = 3 with events the fragment has 1 + 3 * 2 = 7
                    // objects, so 8 in the window, and 6 relationships: gateway to event and event
                    // to branch.
                    ASSERT_EQ(int(Window->cObjects().size()), 1 + objects);
                    ASSERT_EQ(int(Window->cConnectors().size()), n * (withEvents ? 2 : 1));
                    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M1'")),
                              1 + objects);
                    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M1'")),
                              n * (withEvents ? 2 : 1));
                    const std::vector<comTObj*> gateways = ofType(gatewayType);
                    ASSERT_EQ(gateways.size(), 1u);
                    const std::vector<comTObj*> branches = ofType(notation->Branch);
                    ASSERT_EQ(int(branches.size()), n);
                    const std::vector<comTObj*> events = ofType(notation->Event);
                    ASSERT_EQ(int(events.size()), withEvents ? n : 0);
                    // No other object near the menu's point: the gateway is centred on it.
                    comTObj* gateway = gateways.front();
                    EXPECT_EQ(gateway->Left, 1500 - gateway->Width / 2);
                    EXPECT_EQ(gateway->Top, 1200 - gateway->Height / 2);
                    EXPECT_TRUE(gateway->cSelected());

                    // The same whole-number halving as in the two position checks, so the centre
                    // comes back to exactly 1500, 1200: a width of 35 gives Left 1483, and 1483 +
                    // 17 is 1500 again.
                    const int cx = gateway->Left + gateway->Width / 2;
                    const int cy = gateway->Top + gateway->Height / 2;
                    const int bw = scaled(notation->Branch, true), bh = scaled(notation->Branch, false);
                    // b and c are measured across the fragment's direction: width and x centre
                    // when it runs down, height and y centre when it runs right.
                    const int b = vertical ? bw : bh;
                    const int c = vertical ? cx : cy;
                    // The row joined straight to the gateway: the events if there are any,
                    // otherwise the branches.
                    const std::vector<comTObj*>& front = withEvents ? events : branches;
                    std::vector<int> across;
                    for (const comTObj* object : front) {
                        across.push_back(vertical ? object->Left : object->Top);
                        // Everything of the fragment lies beyond the gateway in its direction.
                        if (vertical)
                            EXPECT_GT(object->Top, gateway->Top + gateway->Height / 2);
                        else
                            EXPECT_GT(object->Left, gateway->Left + gateway->Width / 2);
                        EXPECT_TRUE(joined(gateway, object));
                    }
                    std::sort(across.begin(), across.end());
                    // Computed with the branch size even when the front row holds events, because
                    // the branch columns also fix where the events stand.
                    const std::vector<int> columns = plainAcross(n, c, b, sx);
                    if (!withEvents) {
                        EXPECT_EQ(across, columns);
                    } else {
                        // Each event is centred in the column a plain branch would take.
                        const int e = scaled(notation->Event, vertical);
                        ASSERT_EQ(across.size(), columns.size());
                        // Both lists are sorted, so index i means the same column. The halves of e
                        // and b are cut to whole numbers separately, which can shift a centre by
                        // one pixel; hence the tolerance.
                        for (size_t i = 0; i < columns.size(); ++i)
                            EXPECT_NEAR(across[i] + e / 2, columns[i] + b / 2, 1) << i;
                        // Each event has its branch object below and right of it, joined to it.
                        for (const comTObj* event : events) {
                            // Counting over all the branches catches an event without a branch as
                            // well as an event joined to two.
                            int joinedBranches = 0;
                            for (const comTObj* branch : branches)
                                if (joined(event, branch)) {
                                    ++joinedBranches;
                                    EXPECT_GT(branch->Left, event->Left);
                                    EXPECT_GT(branch->Top, event->Top);
                                }
                            EXPECT_EQ(joinedBranches, 1);
                        }
                    }
                    // The middle one of an odd count stands right after the gateway.
                    if (n % 2 == 1) {
                        const int middleAcross = c - (withEvents ? scaled(notation->Event, vertical) : b) / 2;
                        // Found by its position across, not by index, so the test does not depend
                        // on the order in which the builder creates the row. The ASSERT after it
                        // guards the dereference.
                        const auto middle = std::find_if(front.begin(), front.end(), [&](const comTObj* o) {
                            return (vertical ? o->Left : o->Top) == middleAcross;
                        });
                        ASSERT_NE(middle, front.end());
                        // The gap sx starts at the gateway's far edge: with Top 1180, Height 40
                        // and sx 30 the middle one starts at 1250.
                        EXPECT_EQ(vertical ? (*middle)->Top : (*middle)->Left,
                                  vertical ? gateway->Top + sx + gateway->Height
                                           : gateway->Left + sx + gateway->Width);
                    }

                    // One undo step: the state before, then the one after.
                    const int after = EditorServices->UndoStack.cGetCount();
                    // The first fragment on an empty stack leaves two snapshots. A later one adds
                    // one: with 2 before there are 3 after, and the template's name stands in the
                    // slot just before the closing "Last model".
                    EXPECT_EQ(after, snapshots == 0 ? 2 : snapshots + 1);
                    EXPECT_EQ(EditorServices->UndoStack.Snapshots[size_t(after - 2)].Description,
                              snapshots == 0 ? QStringLiteral("Original model") : QStringLiteral("Create from template"));
                    EXPECT_EQ(EditorServices->UndoStack.Snapshots[size_t(after - 1)].Description,
                              QStringLiteral("Last model"));
                }
            }
        }
    }
}

TEST_P(GatewayTemplate, OneUndoRemovesTheWholeFragment)
{
    useNotation(kGatewayBpmn);
    Window->PopupPoint = QPoint(800, 600);
    ASSERT_TRUE(Window->FTemplateEventBranches(5, true, 154, 170, 190));
    ASSERT_EQ(Window->cObjects().size(), 12u);
    // A single call must take back all 11 objects (gateway, 5 events, 5 branches) and their 10
    // relationships, from the tables as well as from the window.
    EditorServices->UndoStack.cUndo(Window.get());
    ASSERT_EQ(Window->cObjects().size(), 1u);
    EXPECT_EQ(Window->cObjects().front()->cObjectOccID, Far->cObjectOccID);
    EXPECT_TRUE(Window->cConnectors().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M1'")), 0);
}

TEST_P(GatewayTemplate, InvalidCountsAndTypesDoNothing)
{
    useNotation(kGatewayBpmn);
    Window->PopupPoint = QPoint(800, 600);
    const int snapshots = EditorServices->UndoStack.cGetCount();
    struct
    {
        // Counts below 2 and above 8 come first, then one type set to 0 at a time with a count of
        // 3, which is valid by itself.
        int Count, Gateway, Event, Branch;
    } const cases[] = {{1, 151, 170, 190}, {9, 151, 170, 190}, {0, 151, 170, 190}, {-3, 151, 170, 190},
                       {3, 0, 170, 190},   {3, 151, 0, 190},   {3, 151, 170, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Count << " " << c.Gateway << " " << c.Event << " " << c.Branch);
        // The plain builder takes no event type, so the row with Event 0 would be a valid call for
        // it and would build a fragment.
        if (c.Event != 0) {
            EXPECT_FALSE(Window->FTemplateBranches(c.Count, true, c.Gateway, c.Branch));
        }
        EXPECT_FALSE(Window->FTemplateEventBranches(c.Count, false, c.Gateway, c.Event, c.Branch));
    }
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), snapshots);
    EXPECT_EQ(Window->cObjects().size(), 1u);
    // There is no ModelID filter here: the one row is Far's, and an occurrence left behind in any
    // model would show.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), 1);
}

TEST_P(GatewayTemplate, AnchorIsTheNearestObjectAboveWithin119Units)
{
    useNotation(kGatewayBpmn);
    // Zoom 200 makes client pixels and units differ, so a reach measured in pixels would fail the
    // checks below.
    Window->SetZoom(200);
    comTObj* task = place(QStringLiteral("Above"), 1000, 600);
    ASSERT_NE(task, nullptr);
    // Taken from the placed object and not from 1000 and 600, so the checks hold whatever size the
    // factory gives it.
    const int x = task->Left + task->Width / 2;
    const int bottom = task->Top + task->Height;
    // At 200 % 238 client pixels are 119 units, 240 are 120.
    EXPECT_EQ(Window->FObjFindBeforePoint(QPoint(x, bottom + 238), true), task);
    EXPECT_EQ(Window->FObjFindBeforePoint(QPoint(x, bottom + 240), true), nullptr);
    // Touching the edge (gap 0) and the object's own edge columns do not count.
    EXPECT_EQ(Window->FObjFindBeforePoint(QPoint(x, bottom), true), nullptr);
    // 20 pixels are 10 units, well within reach, so only the edge column can be the reason for
    // null.
    EXPECT_EQ(Window->FObjFindBeforePoint(QPoint(task->Left, bottom + 20), true), nullptr);
    // Two objects with the same gap: the earlier one in control order.
    comTObj* twin = place(QStringLiteral("Twin"), 1000, 600);
    ASSERT_NE(twin, nullptr);
    // 50 pixels are 25 units below both objects, so only their order can decide.
    EXPECT_EQ(Window->FObjFindBeforePoint(QPoint(x, bottom + 50), true), task);
}

TEST_P(GatewayTemplate, GatewayHangsFromTheAnchorEvenFoundInTheOtherDirection)
{
    useNotation(kGatewayBpmn);
    const int sy = Window->FGetSpacingY();
    // The builder runs vertically in both rounds; only the side on which the anchor lies from the
    // menu's point changes.
    for (bool leftOfPoint : {false, true}) {
        SCOPED_TRACE(leftOfPoint ? "anchor left of the point" : "anchor above the point");
        for (comTCxn* connector : Window->cConnectors())
            ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), connector));
        // The first round's anchor has to go too, or it would stand on the same spot as the second
        // one and add to the branch count.
        for (comTObj* object : Window->cObjects())
            if (object != Far) {
                ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), object));
            }
        comTObj* task = place(QStringLiteral("Anchor"), 1000, 600);
        ASSERT_NE(task, nullptr);
        const int ax = task->Left, ay = task->Top;
        // The point lies 60 pixels, at 100 % also 60 units, past the middle of the task's right or
        // lower edge.
        Window->PopupPoint = leftOfPoint ? QPoint(task->Left + task->Width + 60, task->Top + task->Height / 2)
                                         : QPoint(task->Left + task->Width / 2, task->Top + task->Height + 60);
        ASSERT_TRUE(Window->FTemplateBranches(2, true, 151, 190));
        const std::vector<comTObj*> gateways = ofType(151);
        ASSERT_EQ(gateways.size(), 1u);
        comTObj* gateway = gateways.front();
        // The anchor stays; the gateway is below it in the builder's orientation, joined to it.
        EXPECT_EQ(task->Left, ax);
        EXPECT_EQ(task->Top, ay);
        // Centred under the anchor and sy below its lower edge in both rounds: once an anchor is
        // found, the menu's point no longer decides the place.
        EXPECT_EQ(gateway->Left, task->Left + task->Width / 2 - gateway->Width / 2);
        EXPECT_EQ(gateway->Top, task->Top + sy + task->Height);
        EXPECT_TRUE(joined(task, gateway));
        EXPECT_EQ(ofType(190).size(), 3u) << "the anchor and two branches";
    }
}

TEST_P(GatewayTemplate, AnObjectThatCannotJoinTheGatewayIsNoAnchor)
{
    useNotation(kGatewayBpmn);
    // A type the BPMN rules never join to an XOR gateway.
    int stranger = 0;
    // Both directions are asked, since a relationship may be allowed one way only. If no candidate
    // qualifies, stranger stays 0 and the test stops below.
    for (int type : {80, 81, 82, 142, 145, 146})
        if (!Services->Methodology.cModCxnAnyAllowed(150, type, 154)
            && !Services->Methodology.cModCxnAnyAllowed(150, 154, type)) {
            stranger = type;
            break;
        }
    ASSERT_NE(stranger, 0);
    comTObj* object = place(QStringLiteral("Stranger"), 1000, 600, eObjType(stranger));
    ASSERT_NE(object, nullptr);
    const QPoint point(object->Left + object->Width / 2, object->Top + object->Height + 40);
    // Shows first that the object is near enough, so that the null from FTemplateAnchorFind() must
    // come from the connection rules and not from the distance.
    ASSERT_EQ(Window->FObjFindBeforePoint(point, true), object);
    EXPECT_EQ(Window->FTemplateAnchorFind(point, 154, true), nullptr);
    Window->PopupPoint = point;
    ASSERT_TRUE(Window->FTemplateBranches(2, true, 154, 190));
    const std::vector<comTObj*> gateways = ofType(154);
    ASSERT_EQ(gateways.size(), 1u);
    // Without an anchor the gateway is centred on the menu's point, just as on an empty canvas.
    EXPECT_EQ(gateways.front()->Left, point.x() - gateways.front()->Width / 2);
    EXPECT_EQ(gateways.front()->Top, point.y() - gateways.front()->Height / 2);
    EXPECT_FALSE(joined(object, gateways.front()));
}

TEST_P(GatewayTemplate, OuterBranchesNearTheLeftEdgeStopAtTheMargin)
{
    useNotation(kGatewayBpmn);
    const int bw = scaled(190, true);
    for (const int scroll : {0, 100}) {
        SCOPED_TRACE(scroll);
        for (comTCxn* connector : Window->cConnectors())
            ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), connector));
        for (comTObj* object : Window->cObjects())
            if (object != Far) {
                ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), object));
            }
        Window->FScrollTo(Qt::Horizontal, scroll);
        ASSERT_EQ(Window->HorzScrollBar->value(), scroll);
        // The middle branch still fits right of the margin, the pairs do not.
        Window->PopupPoint = QPoint(bw + 20 - scroll, 400);
        // With bw 100, spacing 40 and no scroll the centre line is at 120: the middle branch
        // starts at 70, while the two on the left would start at -70 and -210 and are moved to 35.
        ASSERT_TRUE(Window->FTemplateBranches(5, true, 154, 190));
        const std::vector<comTObj*> gateways = ofType(154);
        ASSERT_EQ(gateways.size(), 1u);
        const comTObj* gateway = gateways.front();
        const int cx = gateway->Left + gateway->Width / 2;
        // Positions are relative to the visible area, so a scroll of 100 moves the margin from 35
        // to -65; the menu's point was moved by the same amount.
        const int margin = 35 - scroll;
        int atMargin = 0;
        bool middleFound = false;
        for (const comTObj* branch : ofType(190)) {
            EXPECT_GE(branch->Left, margin);
            if (branch->Left == margin)
                ++atMargin;
            // Top is checked as well, so a branch that was pushed sideways cannot pass for the
            // middle one.
            if (branch->Left == cx - bw / 2 && branch->Top == gateway->Top + Window->FGetSpacingY() + gateway->Height)
                middleFound = true;
        }
        // Both left branches would lie left of the margin.
        EXPECT_EQ(atMargin, 2);
        EXPECT_TRUE(middleFound);
    }
}

TEST_P(GatewayTemplate, MenuEntriesBuildWithTheirCaptionsCount)
{
    Window->FSetSpanishCaptions();
    struct
    {
        // Objects is the size of the fragment without Far, and Event 0 marks an entry without
        // events; 1 + 16 is a gateway, 8 events and 8 branches.
        QMenu* Menu;
        const char* Entry;
        int ModelType;
        int Gateway;
        int Event;
        int Objects;
    } const cases[] = {
        {Window->popEPC, "N738", 20, 90, 0, 1 + 7},         // "Lógica E", horizontal, &7
        {Window->popEPC, "mnuRuleXorV3", 20, 92, 13, 1 + 6}, // with events, vertical, &3
        {Window->popEPC, "mnuDecisionH", 20, 15, 0, 1 + 2},  // always two branches
        {Window->popBPMN, "N418", 150, 151, 0, 1 + 4},
        {Window->popBPMN, "N825", 150, 154, 0, 1 + 8},
        {Window->popBPMN, "N522", 150, 154, 170, 1 + 10},
        {Window->popBPMN, "N69", 150, 151, 0, 1 + 6},       // "Lógica E", horizontal, &6
        {Window->popBPMN, "N827", 150, 154, 170, 1 + 16},   // with events, vertical, &8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        for (comTCxn* connector : Window->cConnectors())
            ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), connector));
        for (comTObj* object : Window->cObjects())
            if (object != Far) {
                ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), object));
            }
        Window->ModelType = c.ModelType;
        // The default branch type of the moment is asked at the click.
        Window->OnDefaultEpcFunctionType = [](int) { return 11; };
        // 193 differs from the 190 used in the other tests, so the count at the end shows that the
        // entry really asks the callback.
        Window->OnDefaultBpmnTaskType = [] { return 193; };
        Window->PopupPoint = QPoint(1500, 1200);
        ASSERT_NE(c.Menu, nullptr);
        QAction* entry = c.Menu->findChild<QAction*>(QLatin1String(c.Entry));
        ASSERT_NE(entry, nullptr);
        // A disabled QAction ignores trigger(), so this check tells a dead entry from a builder
        // that did nothing.
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        EXPECT_EQ(int(Window->cObjects().size()), 1 + c.Objects);
        EXPECT_EQ(ofType(c.Gateway).size(), 1u);
        if (c.Event) {
            EXPECT_EQ(int(ofType(c.Event).size()), (c.Objects - 1) / 2);
        }
        // With events the rest splits evenly, (17 - 1) / 2 = 8 of each; without them everything
        // but the gateway is a branch.
        EXPECT_EQ(int(ofType(c.ModelType == 20 ? 11 : 193).size()), c.Event ? (c.Objects - 1) / 2 : c.Objects - 1);
    }
}

TEST_P(GatewayTemplate, PatternMenusHoldEveryEntryWithItsTexts)
{
    Window->FSetSpanishCaptions();
    // Gives null for a missing menu as well as for a missing entry, so one ASSERT at the caller
    // covers both.
    const auto entry = [&](QMenu* pMenu, const char* pName) {
        return pMenu ? pMenu->findChild<QAction*>(QLatin1String(pName)) : nullptr;
    };
    struct
    {
        QMenu* Menu;
        const char* Name;
        const char* Text;
    } const named[] = {
        {Window->popVAC, "mnuVacLine", "Procesos no conectados"},
        {Window->popVAC, "mnuVacLadderH", "Horizontal"},
        {Window->popEPC, "mnuActivity", "Actividad"},
        {Window->popEPC, "mnuActivityPosMod", "Actividad con Posición y Modulo"},
        {Window->popEPC, "mnuActivityOrg", "Actividad con Organización"},
        {Window->popEPC, "mnuEepcActivityV6", "Vertical"},
        {Window->popEPC, "mnuRuleAnd", "Lógica Y"},
        {Window->popEPC, "mnuRuleXorV", "Vertical"},
        {Window->popEPC, "mnuDecision", "Decisión"},
        {Window->popEPC, "mnuDecisionV", "Vertical"},
        {Window->popEPC, "N840", "&8"},
        {Window->popBPMN, "mnuBpmnActivity", "Tarea BPMN"},
        {Window->popBPMN, "mnuBpmnAnd", "Lógica Y"},
        {Window->popBPMN, "mnuBpmnXorOnly", "Lógica O Exclusivo"},
        {Window->popBPMN, "mnuBpmnXorOnlyV", "Vertical"},
        {Window->popBPMN, "mnuBpmnXorEvent", "Lógica O Exclusivo (con eventos)"},
        {Window->popBPMN, "N217", "&2"},
        {Window->popORG, "mnuPesPos", "Personas de una Posición"},
        {Window->popORG, "N110", "&1"},
        {Window->popSYS, "mnuModFun", "Transacciones de un Módulo"},
        {Window->popSYS, "mnuSysModH", "Horizontal"},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.Name);
        QAction* action = entry(n.Menu, n.Name);
        ASSERT_NE(action, nullptr);
        // The expected texts hold accented letters, hence fromUtf8(), and text() keeps the & that
        // marks the shortcut, so it is part of the comparison.
        EXPECT_EQ(action->text(), QString::fromUtf8(n.Text));
    }
    // The line, tree and assigned patterns' counts are live as well.
    for (const auto& [menu, name] : {std::pair{Window->popEPC, "N101"}, std::pair{Window->popEPC, "mnuActivityOrg3"},
                                     std::pair{Window->popORG, "N88"}, std::pair{Window->popSYS, "N811"}}) {
        QAction* action = entry(menu, name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    // The gateway patterns offer 2 to 8.
    const QMenu* orientation = Window->popBPMN->findChild<QMenu*>(QStringLiteral("mnuBpmnAndV"));
    ASSERT_NE(orientation, nullptr);
    QStringList captions;
    for (const QAction* action : orientation->actions())
        captions << action->text();
    // Order and number count too: an added entry, or a separator with its empty text, would break
    // the match.
    EXPECT_EQ(captions, (QStringList{"&2", "&3", "&4", "&5", "&6", "&7", "&8"}));
}

TEST_P(GatewayTemplate, OpeningAPatternMenuClearsTheSelection)
{
    Far->SetcSelected(true);
    // The opening handler is called directly. Far was selected first, since otherwise the check
    // would hold without the handler doing anything.
    Window->popEPCPopup();
    EXPECT_FALSE(Far->cSelected());
}

TEST_P(GatewayTemplate, FragmentIsPaintedWhereItsObjectsStand)
{
    useNotation(kGatewayBpmn);
    // Near the top middle of the 1000 x 800 window, so that the fragment built downwards from it
    // falls within the picture.
    Window->PopupPoint = QPoint(480, 120);
    ASSERT_TRUE(Window->FTemplateEventBranches(3, true, 154, 170, 190));
    // grab() renders the widget without it having to be on screen. The picture is also saved for a
    // look by eye, and a failed save does not fail the test.
    const QImage picture = Window->grab().toImage();
    picture.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("gateway-fragment.png")));
    std::vector<comTObj*> drawn = ofType(154);
    for (int type : {170, 190})
        for (comTObj* object : ofType(type))
            drawn.push_back(object);
    ASSERT_EQ(drawn.size(), 7u);
    for (const comTObj* object : drawn) {
        const QPoint middle(object->Left + object->Width / 2, object->Top + object->Height / 2);
        // Checked before pixel() is called, which needs a coordinate inside the image.
        ASSERT_TRUE(picture.rect().contains(middle));
        EXPECT_FALSE(objtest::FIsWhite(picture.pixel(middle))) << object->cObjOccType;
    }
    // Left of the fragment the canvas stays empty.
    EXPECT_TRUE(objtest::FIsWhite(picture.pixel(20, 20)));
}

// Runs the suite on SQLite alone. The last argument makes the backend's name the suffix of each
// test name, which GoogleTest wants unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, GatewayTemplate, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
