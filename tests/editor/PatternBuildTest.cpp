// Pattern builders of the canvas menus: trees, lines, assigned lines and L-shapes, their layout
// around the menu's point or the object they hang from, their rows, the one undo step, a build
// that breaks off, the menu entries that start them, and the nearest target of a moved
// relationship end with the verdict that goes with it.

#include "FactoryWorld.h"

#include "diagram/kfgDocks.h"
#include "support/ObjControlSupport.h"
#include "support/ServerEnds.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

using vimotest::DbBackend;

namespace {

// Rounds to the nearest integer with halves away from zero, so 2.5 gives 3. The expected sizes
// depend on this being the rounding the window uses for its controls.
int patternTestRound(double pValue)
{
    return int(std::lround(pValue));
}

// The halves are integer divisions, so for an odd width the centre lies half a pixel left of the
// true middle. Both sides of a comparison have to be computed this way.
QPoint patternTestCentre(const comTObj* pObject)
{
    return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
}

}  // namespace

// Fixture for the pattern builders: a window with one distant object, default types for the menus,
// and helpers that sort out what a build added and compare it with the repository. The helpers
// leave out the distant object, so the counts in the tests are those of the pattern alone.
class PatternBuild : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        if (HasFatalFailure())
            return;
        Services->pModelWindow = Window.get();
        // The menus show the patterns whose objects the model type offers.
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        // A far object no pattern touches, so that the first snapshot has something to hold.
        Far = place(QStringLiteral("Far"), 3000, 3000);
        ASSERT_NE(Far, nullptr);
        // The menu entries ask these functions for the type to build, so a test can replace one
        // and see the next click follow it.
        Window->OnDefaultEpcFunctionType = [](int) { return 11; };
        Window->OnDefaultVacProcessType = [](int) { return 10; };
        Window->OnDefaultBpmnTaskType = [] { return 190; };
    }

    // Back to the far object alone, in the window and in the repository.
    void emptyModel()
    {
        // Relationships go first, so that no object is deleted while a relationship still ends on
        // it.
        for (comTCxn* connector : Window->cConnectors())
            ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), connector));
        for (comTObj* object : Window->cObjects())
            if (object != Far) {
                ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), object));
            }
    }

    // Keeps the window's own order, which the tests take for the order of creation: the first
    // entry is read as the parent or anchor and the following ones as its children.
    std::vector<comTObj*> built() const
    {
        std::vector<comTObj*> found;
        for (comTObj* object : Window->cObjects())
            if (object != Far)
                found.push_back(object);
        return found;
    }
    // Filters by the type the occurrence is drawn as, which can differ from the type of the object
    // behind it.
    std::vector<comTObj*> ofType(int pType) const
    {
        std::vector<comTObj*> found;
        for (comTObj* object : built())
            if (int(object->cObjOccType) == pType)
                found.push_back(object);
        return found;
    }

    // A relationship joins the two objects, in either direction.
    bool joined(const comTObj* pA, const comTObj* pB) const
    {
        for (const comTCxn* connector : Window->cConnectors())
            if ((connector->cOrigin() == pA && connector->cDestiny() == pB)
                || (connector->cOrigin() == pB && connector->cDestiny() == pA))
                return true;
        return false;
    }
    // The rules of the window's model type join the two types in some direction.
    bool rulesJoin(int pA, int pB) const
    {
        // A default type of 0 means that the rules allow no relationship in that direction. The
        // builder may turn a relationship round, so one allowed direction is enough.
        const kClassMethodology& m = Services->Methodology;
        return m.cModCxnDefaultType(Window->ModelType, pA, pB) != 0 || m.cModCxnDefaultType(Window->ModelType, pB, pA) != 0;
    }

    // The pixel size a new object of this type should have: the type's default width or height at
    // the window's zoom, rounded and not truncated.
    int scaled(int pType, bool pWidth) const
    {
        const QPoint size = Services->Methodology.cObjDataDefaultSize(pType);
        return patternTestRound(Window->Zoom * (pWidth ? size.x() : size.y()) / 100.0);
    }

    // Counts the whole table, whatever the model, so that rows left behind by a broken build show
    // up even if they belong to no model.
    int rows(const char* pTable) { return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(pTable))); }

    // The window's objects and relationships are those of the repository's model, type by type.
    void expectRowsMatchWindow()
    {
        // The totals include the distant object on both sides, because it has a control as well as
        // a row. The loop below compares types only for what the pattern added.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M1'")),
                  int(Window->cObjects().size()));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M1'")),
                  int(Window->cConnectors().size()));
        for (const comTObj* object : built()) {
            EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ObjectOccID='%1'")
                                .arg(object->cObjectOccID))
                          .toInt(),
                      int(object->cObjOccType));
            EXPECT_EQ(value(QStringLiteral("SELECT ObjectType FROM dbObject WHERE ObjectID='%1'").arg(object->cObjectID))
                          .toInt(),
                      int(object->cObjectType()));
        }
        for (const comTCxn* connector : Window->cConnectors()) {
            // The ends are compared by occurrence ID and by role, so a relationship stored the
            // wrong way round fails although the number of rows is right.
            EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccIDOrigin FROM dbConnectorOcc WHERE ConnectorOccID='%1'")
                                .arg(connector->cConnectorOccID)),
                      connector->cOrigin()->cObjectOccID);
            EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccIDDestiny FROM dbConnectorOcc WHERE ConnectorOccID='%1'")
                                .arg(connector->cConnectorOccID)),
                      connector->cDestiny()->cObjectOccID);
        }
    }

    // The build made one undo step labelled "Create from template" (or "Original model" on an
    // empty history) closed by "Last model".
    void expectOneUndoStep(int pBefore)
    {
        // pBefore is the number of snapshots just before the build. From an empty history a build
        // leaves two, "Original model" and "Last model". From two it leaves three: the entry at
        // index 1, which closed the previous step, now reads "Create from template", and a new
        // "Last model" follows it. That is why a later build adds one snapshot and not two.
        const kClassUndoStack& undo = EditorServices->UndoStack;
        const int after = undo.cGetCount();
        ASSERT_EQ(after, pBefore == 0 ? 2 : pBefore + 1);
        EXPECT_EQ(undo.Snapshots[size_t(after - 2)].Description,
                  pBefore == 0 ? QStringLiteral("Original model") : QStringLiteral("Create from template"));
        EXPECT_EQ(undo.Snapshots[size_t(after - 1)].Description, QStringLiteral("Last model"));
    }

    // Points to a control owned by the window. It stays valid through emptyModel, which spares
    // exactly this object.
    comTObj* Far = nullptr;
};

// Every tree of the menus' kinds, per orientation and count: the parent at the point, the
// children joined to it only, fanned out symmetrically beyond it.
TEST_P(PatternBuild, TreesPerKindOrientationAndCount)
{
    // The last kind uses one type for parent and child, so there the parent can be told from its
    // children only by its place in the order of creation.
    struct
    {
        int ModelType, Parent, Child;
    } const kinds[] = {{40, 20, 21}, {40, 21, 22}, {50, 30, 31}, {10, 10, 10}};
    const int sx = Window->FGetSpacingX();
    const int sy = Window->FGetSpacingY();
    for (const auto& kind : kinds) {
        Window->ModelType = kind.ModelType;
        // Checked beforehand because a tree whose types the rules do not join is still built, only
        // without relationships, and would then fail further down for a less obvious reason.
        ASSERT_TRUE(rulesJoin(kind.Parent, kind.Child)) << kind.Parent << " " << kind.Child;
        for (bool vertical : {true, false}) {
            for (int n = 1; n <= 8; ++n) {
                SCOPED_TRACE(::testing::Message() << kind.Parent << ">" << kind.Child
                                                  << (vertical ? " vertical " : " horizontal ") << n);
                emptyModel();
                Window->PopupPoint = QPoint(1500, 1200);
                // Taken after the model was emptied, so that only what the build adds to the
                // history is measured.
                const int snapshots = EditorServices->UndoStack.cGetCount();
                ASSERT_TRUE(Window->FPatternTree(n, vertical, kind.Parent, kind.Child));
                expectOneUndoStep(snapshots);

                ASSERT_EQ(int(built().size()), 1 + n);
                ASSERT_EQ(int(Window->cConnectors().size()), n);
                // The parent is the first object made, centred on the point.
                comTObj* parent = built().front();
                EXPECT_EQ(int(parent->cObjOccType), kind.Parent);
                EXPECT_EQ(parent->Left, 1500 - parent->Width / 2);
                EXPECT_EQ(parent->Top, 1200 - parent->Height / 2);
                // The parent is made first and the children follow in the order they were built,
                // which the expected positions below rely on.
                const std::vector<comTObj*> all = built();
                std::vector<comTObj*> children(all.begin() + 1, all.end());
                for (const comTObj* child : children) {
                    EXPECT_EQ(int(child->cObjOccType), kind.Child);
                    EXPECT_TRUE(joined(parent, child));
                    EXPECT_TRUE(child->cSelected());
                    for (const comTObj* other : children)
                        EXPECT_FALSE(joined(child, other));
                }
                expectRowsMatchWindow();

                // The first child stands one spacing beyond the parent.
                if (vertical)
                    EXPECT_EQ(children.front()->Top, parent->Top + parent->Height + sy);
                else
                    EXPECT_EQ(children.front()->Left, parent->Left + parent->Width + sx);
                // Across the tree, in creation order.
                const int size = scaled(kind.Child, vertical);
                const int space = vertical ? sx : sy;
                const int c = vertical ? parent->Left + parent->Width / 2 : parent->Top + parent->Height / 2;
                std::vector<int> expected;
                // An odd count puts one child on the parent's axis and then alternates before and
                // after it. With the axis at 1500, a size of 100 and a spacing of 40, three
                // children start at 1450, 1310 and 1590.
                if (n % 2 == 1) {
                    expected.push_back(c - size / 2);
                    for (int k = 0; k < n / 2; ++k) {
                        expected.push_back(c - size / 2 - space - size - k * (size + space));
                        expected.push_back(c + size / 2 + space + k * (size + space));
                    }
                } else {
                    // An even count leaves the axis free and starts half a spacing to each side of
                    // it. With the axis at 1500, a size of 100 and a spacing of 40 the first pair
                    // starts at 1380 and 1520. For a spacing of 45 the half is 22 in a vertical
                    // tree and 23 in a horizontal one.
                    const int gap = vertical ? space / 2 : space - space / 2;
                    for (int k = 0; k < n / 2; ++k) {
                        expected.push_back(c - gap - size - k * (size + space));
                        expected.push_back(c + gap + k * (size + space));
                    }
                }
                std::vector<int> across;
                for (const comTObj* child : children)
                    across.push_back(vertical ? child->Left : child->Top);
                // Compares whole lists, so the order in which the children are made is checked
                // together with their positions.
                EXPECT_EQ(across, expected);
            }
        }
    }
}

// With an odd spacing the two even layouts halve it differently: a column's middle pair stands
// spacing - 1 apart, a row's spacing + 1.
TEST_P(PatternBuild, EvenTreesHalveAnOddSpacingByOrientation)
{
    Window->ModelType = 40;
    // A zoom chosen because it makes the spacing odd; with an even one both layouts would leave
    // the same gap and the test could not tell them apart. The assertion below guards that
    // assumption.
    Window->SetZoom(110);
    const int s = Window->FGetSpacingX();
    ASSERT_EQ(s % 2, 1) << "spacing at 110 %";
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        emptyModel();
        Window->PopupPoint = QPoint(900, 800);
        ASSERT_TRUE(Window->FPatternTree(2, vertical, 20, 21));
        const std::vector<comTObj*> children = ofType(21);
        ASSERT_EQ(children.size(), 2u);
        // Measured from the far edge of the first child to the near edge of the second. Twice the
        // half spacing remains: for a spacing of 45 that is 2 * 22 = 44 in the vertical tree and 2
        // * 23 = 46 in the horizontal one.
        const int gap = vertical ? children[1]->Left - (children[0]->Left + children[0]->Width)
                                 : children[1]->Top - (children[0]->Top + children[0]->Height);
        EXPECT_EQ(gap, vertical ? s - 1 : s + 1);
    }
}

// The margin of 35 belongs to the model and not to the visible part, so in a window scrolled by
// 100 pixels it lies at 35 - 100 = -65. Running the test with and without scrolling shows that the
// builder takes the offset into account.
TEST_P(PatternBuild, TreeChildrenNearTheEdgeStopAtTheMarginButNotTheMiddleOne)
{
    Window->ModelType = 40;
    const int cw = scaled(21, true);
    for (const int scroll : {0, 100}) {
        SCOPED_TRACE(scroll);
        emptyModel();
        Window->FScrollTo(Qt::Horizontal, scroll);
        ASSERT_EQ(Window->HorzScrollBar->value(), scroll);
        // The middle child fits right of the margin, the two left ones do not.
        Window->PopupPoint = QPoint(cw / 2 + 40 - scroll, 400);
        ASSERT_TRUE(Window->FPatternTree(5, true, 20, 21));
        const std::vector<comTObj*> children = ofType(21);
        ASSERT_EQ(children.size(), 5u);
        const comTObj* parent = ofType(20).front();
        EXPECT_EQ(children[0]->Left, parent->Left + parent->Width / 2 - cw / 2) << "the middle child";
        // Children 1 and 3 are the two to the left of the middle. Both stop at the margin, so they
        // end at the same left edge instead of keeping their distance from each other.
        EXPECT_EQ(children[1]->Left, 35 - scroll);
        EXPECT_EQ(children[3]->Left, 35 - scroll);
        for (const comTObj* child : children)
            EXPECT_GE(child->Left, 35 - scroll);
    }
}

TEST_P(PatternBuild, TreeOfTypesTheRulesDoNotJoinIsPlacedUnconnected)
{
    Window->ModelType = 40;
    // A position and a system: the organisation rules join them in neither direction.
    ASSERT_FALSE(rulesJoin(21, 30));
    Window->PopupPoint = QPoint(1500, 1200);
    ASSERT_TRUE(Window->FPatternTree(3, true, 21, 30));
    EXPECT_EQ(ofType(30).size(), 3u);
    EXPECT_TRUE(Window->cConnectors().empty());
    const comTObj* parent = ofType(21).front();
    // The layout does not depend on the relationships: the child still stands one spacing below
    // its parent.
    EXPECT_EQ(ofType(30).front()->Top, parent->Top + parent->Height + Window->FGetSpacingY());
}

// A line of n objects has n - 1 relationships when connected and none when loose, so a line of one
// is valid and has none in either case. The order and the direction of growth are the same for
// both.
TEST_P(PatternBuild, LinesPerOrientationConnectionAndCount)
{
    Window->ModelType = 20;
    const int sx = Window->FGetSpacingX();
    const int sy = Window->FGetSpacingY();
    for (bool connect : {true, false}) {
        for (bool vertical : {true, false}) {
            for (int n : {1, 2, 3, 8}) {
                SCOPED_TRACE(::testing::Message() << (connect ? "connected " : "loose ")
                                                  << (vertical ? "vertical " : "horizontal ") << n);
                emptyModel();
                Window->PopupPoint = QPoint(1500, 1200);
                const int snapshots = EditorServices->UndoStack.cGetCount();
                ASSERT_TRUE(Window->FPatternLine(n, vertical, 11, connect));
                expectOneUndoStep(snapshots);
                const std::vector<comTObj*> line = ofType(11);
                ASSERT_EQ(int(line.size()), n);
                ASSERT_EQ(int(built().size()), n);
                EXPECT_EQ(int(Window->cConnectors().size()), connect ? n - 1 : 0);
                expectRowsMatchWindow();
                // The first at the point; each joined to the one before it, leaving by the far dock.
                EXPECT_EQ(patternTestCentre(line[0]), QPoint(1500, 1200));
                // Each object has to lie strictly beyond the one before it, which holds for
                // connected and loose lines alike; the exact distance is checked further down for
                // connected ones only.
                for (int i = 1; i < n; ++i) {
                    EXPECT_EQ(joined(line[size_t(i - 1)], line[size_t(i)]), connect) << i;
                    const QPoint before = patternTestCentre(line[size_t(i - 1)]);
                    const QPoint after = patternTestCentre(line[size_t(i)]);
                    if (vertical)
                        EXPECT_GT(after.y(), before.y()) << i;
                    else
                        EXPECT_GT(after.x(), before.x()) << i;
                }
                if (connect) {
                    // The line is drawn from each object to the next, so the origin is the earlier
                    // one and is left at its bottom in a column and at its right side in a row.
                    for (const comTCxn* connector : Window->cConnectors())
                        EXPECT_EQ(connector->cOriginDock, vertical ? eDockBottomCenter : eDockRightMiddle);
                }
                // The second stands exactly one spacing after the first, centred on it.
                if (n >= 2 && connect) {
                    if (vertical) {
                        EXPECT_EQ(line[1]->Top, line[0]->Top + line[0]->Height + sy);
                        EXPECT_EQ(patternTestCentre(line[1]).x(), patternTestCentre(line[0]).x());
                    } else {
                        EXPECT_EQ(line[1]->Left, line[0]->Left + line[0]->Width + sx);
                        EXPECT_EQ(patternTestCentre(line[1]).y(), patternTestCentre(line[0]).y());
                    }
                }
            }
        }
    }
}

// The object just above (or, failing that, just left of) the point takes the pattern when the
// rules join it to the pattern's first type and it lies less than 120 units away.
TEST_P(PatternBuild, LinesHangFromTheAnchorFoundBeforeThePoint)
{
    Window->ModelType = 20;
    const int sy = Window->FGetSpacingY();
    // The distance has to be more than 0 and less than 120: 119 is still accepted, 120 is not, and
    // an object whose edge touches the point is not taken either. The lines are all vertical, so
    // an object to the left of the point is found only by the second search, in the other
    // direction.
    struct
    {
        const char* Name;
        int Gap;           // from the anchor's bottom (right) edge to the point, at 100 %
        bool LeftOfPoint;  // the object lies left of the point (found in the other orientation)
        bool Connect;
        bool Anchored;
    } const cases[] = {
        {"100 below", 100, false, true, true},
        {"119 below", 119, false, true, true},
        {"120 below", 120, false, true, false},
        {"touching", 0, false, true, false},
        {"100 right, found the other way", 100, true, true, true},
        {"unconnected, 100 below", 100, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        emptyModel();
        comTObj* anchor = place(QStringLiteral("Anchor"), 1000, 600, 11);
        ASSERT_NE(anchor, nullptr);
        const int ax = anchor->Left, ay = anchor->Top;
        const int position = anchor->cNamePosition();
        // The point lies on the middle axis of the anchor, exactly Gap pixels from its lower edge,
        // or from its right edge for the case found in the other direction.
        Window->PopupPoint = c.LeftOfPoint ? QPoint(anchor->Left + anchor->Width + c.Gap, anchor->Top + anchor->Height / 2)
                                           : QPoint(anchor->Left + anchor->Width / 2, anchor->Top + anchor->Height + c.Gap);
        ASSERT_TRUE(Window->FPatternLine(2, true, 11, c.Connect));
        std::vector<comTObj*> line = ofType(11);
        // The anchor is of the line's own type, so it shows up in this list. It is not counted as
        // one of the two objects asked for: two new ones are made beside it.
        ASSERT_EQ(line.size(), 3u) << "the anchor and two new ones";
        EXPECT_EQ(line[0], anchor);
        EXPECT_EQ(anchor->Left, ax);
        EXPECT_EQ(anchor->Top, ay);
        comTObj* first = line[1];
        if (!c.Anchored) {
            // Without an anchor the build falls back to the plain layout, with the first object
            // centred on the point, although another object stands close by.
            EXPECT_EQ(patternTestCentre(first), Window->PopupPoint);
            EXPECT_FALSE(joined(anchor, first));
            continue;
        }
        EXPECT_EQ(joined(anchor, first), c.Connect);
        if (c.Connect) {
            // The line grows downwards from the anchor, centred on it.
            EXPECT_EQ(first->Top, anchor->Top + anchor->Height + sy);
            EXPECT_EQ(patternTestCentre(first).x(), patternTestCentre(anchor).x());
        } else {
            // Beside the anchor as the loose creation puts it; the anchor's caption stays.
            EXPECT_EQ(patternTestCentre(first).y(),
                      patternTestCentre(anchor).y() + anchor->Height / 2 + sy + scaled(11, false) / 2);
            EXPECT_EQ(anchor->cNamePosition(), position);
            EXPECT_TRUE(Window->cConnectors().empty());
        }
    }
}

TEST_P(PatternBuild, AssignedLinesPerResourcesOrientationAndCount)
{
    Window->ModelType = 20;
    const int sx = Window->FGetSpacingX();
    const int sy = Window->FGetSpacingY();
    // A 0 stands for no resource of that kind, so the last row is a plain connected line. The
    // others cover either resource alone and both together.
    struct
    {
        int System, Organisation;
    } const kinds[] = {{0, 20}, {30, 20}, {31, 20}, {0, 21}, {30, 21}, {31, 21}, {30, 0}, {0, 0}};
    for (const auto& kind : kinds) {
        for (bool vertical : {true, false}) {
            for (int n : {1, 3}) {
                SCOPED_TRACE(::testing::Message() << "system " << kind.System << " organisation " << kind.Organisation
                                                  << (vertical ? " vertical " : " horizontal ") << n);
                emptyModel();
                Window->PopupPoint = QPoint(1500, 1200);
                const int snapshots = EditorServices->UndoStack.cGetCount();
                ASSERT_TRUE(Window->FPatternLineAssigned(n, vertical, kind.System, kind.Organisation, 11));
                expectOneUndoStep(snapshots);
                const std::vector<comTObj*> activities = ofType(11);
                // A kind that was not asked for gives an empty list, which the checks below skip.
                const std::vector<comTObj*> units = kind.Organisation ? ofType(kind.Organisation) : std::vector<comTObj*>();
                const std::vector<comTObj*> systems = kind.System ? ofType(kind.System) : std::vector<comTObj*>();
                ASSERT_EQ(int(activities.size()), n);
                ASSERT_EQ(int(units.size()), kind.Organisation ? n : 0);
                ASSERT_EQ(int(systems.size()), kind.System ? n : 0);
                ASSERT_EQ(built().size(), activities.size() + units.size() + systems.size());
                expectRowsMatchWindow();
                // Activity i is joined to activity i - 1 and to its own resources.
                int joins = 0;
                // Three activities with both resources make 2 joins along the line and 3 * 2 to
                // the resources, 8 in all. Comparing this sum with the window's total shows that
                // there are no further ones, for example between a unit and a system.
                for (int i = 0; i < n; ++i) {
                    if (i > 0) {
                        EXPECT_TRUE(joined(activities[size_t(i - 1)], activities[size_t(i)]));
                        ++joins;
                    }
                    for (const std::vector<comTObj*>* resources : {&units, &systems})
                        if (!resources->empty()) {
                            EXPECT_TRUE(joined(activities[size_t(i)], (*resources)[size_t(i)]));
                            ++joins;
                        }
                }
                EXPECT_EQ(int(Window->cConnectors().size()), joins);
                const comTObj* first = activities.front();
                EXPECT_EQ(patternTestCentre(first), QPoint(1500, 1200));
                // Only the resource on one side is measured: the unit if there is one, otherwise
                // the system.
                if (!units.empty()) {
                    const comTObj* unit = units.front();
                    if (vertical) {
                        // In a column the unit stands to the left of its activity, one spacing
                        // away and centred on its height; the system takes the right side.
                        EXPECT_EQ(unit->Left, first->Left - sx - scaled(kind.Organisation, true));
                        EXPECT_EQ(patternTestCentre(unit).y(), patternTestCentre(first).y());
                    } else {
                        // In a row the unit stands above and the system below. Here the left edges
                        // are aligned and not the centres, which makes a difference as soon as the
                        // widths differ.
                        EXPECT_EQ(unit->Left, first->Left);
                        EXPECT_EQ(unit->Top, first->Top - sy - scaled(kind.Organisation, false));
                    }
                } else if (!systems.empty()) {
                    const comTObj* system = systems.front();
                    if (vertical) {
                        EXPECT_EQ(system->Left, first->Left + first->Width + sx);
                        EXPECT_EQ(patternTestCentre(system).y(), patternTestCentre(first).y());
                    } else {
                        EXPECT_EQ(system->Left, first->Left);
                        EXPECT_EQ(system->Top, first->Top + first->Height + sy);
                    }
                }
            }
        }
    }
}

TEST_P(PatternBuild, LShapesHangEveryProcessFromTheAnchor)
{
    Window->ModelType = 10;
    const int sx = Window->FGetSpacingX();
    const int sy = Window->FGetSpacingY();
    // The size of a process at the current zoom, used as the step from one process to the next.
    const int w = scaled(10, true), h = scaled(10, false);
    for (bool vertical : {true, false}) {
        for (int n : {1, 3, 8}) {
            SCOPED_TRACE(::testing::Message() << (vertical ? "vertical " : "horizontal ") << n);
            emptyModel();
            Window->PopupPoint = QPoint(1500, 1200);
            const int snapshots = EditorServices->UndoStack.cGetCount();
            ASSERT_TRUE(Window->FPatternLShape(n, vertical, 10, 10));
            expectOneUndoStep(snapshots);
            const std::vector<comTObj*> processes = ofType(10);
            // The anchor is built too and is of the same type, so there is one more than the count
            // asked for, and it comes first.
            ASSERT_EQ(int(processes.size()), 1 + n);
            ASSERT_EQ(int(Window->cConnectors().size()), n);
            expectRowsMatchWindow();
            const comTObj* anchor = processes.front();
            EXPECT_EQ(patternTestCentre(anchor), QPoint(1500, 1200));
            for (int i = 0; i < n; ++i) {
                const comTObj* process = processes[size_t(i + 1)];
                EXPECT_TRUE(joined(anchor, process)) << i;
                if (vertical) {
                    // In the vertical form all processes share one left edge, a spacing to the
                    // right of the anchor, and go down in steps of their height plus a spacing.
                    // The horizontal form is the same with the axes exchanged.
                    EXPECT_EQ(process->Left, anchor->Left + anchor->Width + sx) << i;
                    EXPECT_EQ(process->Top, anchor->Top + anchor->Height + sy + i * (h + sy)) << i;
                } else {
                    EXPECT_EQ(process->Top, anchor->Top + anchor->Height + sy) << i;
                    EXPECT_EQ(process->Left, anchor->Left + anchor->Width + sx + i * (w + sx)) << i;
                }
            }
            // An L: out of the anchor downwards (rightwards), into the process from its side.
            for (const comTCxn* connector : Window->cConnectors()) {
                // The rules may let a relationship run from the anchor to the process or back, so
                // the docks are assigned to the anchor and the process before they are compared.
                const bool fromAnchor = connector->cOrigin() == anchor;
                const int anchorDock = fromAnchor ? connector->cOriginDock : connector->cDestinyDock;
                const int processDock = fromAnchor ? connector->cDestinyDock : connector->cOriginDock;
                EXPECT_EQ(anchorDock, vertical ? eDockBottomCenter : eDockRightMiddle);
                EXPECT_EQ(processDock, vertical ? eDockLeftMiddle : eDockTopCenter);
            }
        }
    }
}

// At 200 % the margin of 35 units is 70 pixels. With the window scrolled by 60 and 40 it lies at
// client position 10 from the left and 30 from the top, and no process may start before that.
TEST_P(PatternBuild, LShapeNearTheCornerOfAScrolledWindowStopsAtTheMargin)
{
    Window->ModelType = 10;
    Window->SetZoom(200);
    Window->FScrollTo(Qt::Horizontal, 60);
    Window->FScrollTo(Qt::Vertical, 40);
    comTObj* anchor = place(QStringLiteral("Corner"), 0, 0, 10);
    ASSERT_NE(anchor, nullptr);
    // Far beyond the corner: the processes would start left of and above the margin (70 pixels at
    // 200 %, less the scroll).
    anchor->Left = -1200;
    anchor->Top = -1200;
    // Ten units below the anchor at 200 %, near enough for the anchor to be found. The assertion
    // after it makes sure of this, since otherwise a new anchor would be built at the point and
    // the limits would not be tested.
    Window->PopupPoint = QPoint(anchor->Left + anchor->Width / 2, anchor->Top + anchor->Height + 20);
    ASSERT_EQ(Window->FTemplateAnchorFind(Window->PopupPoint, 10, true), anchor);
    ASSERT_TRUE(Window->FPatternLShape(3, true, 10, 10));
    const std::vector<comTObj*> processes = ofType(10);
    ASSERT_EQ(processes.size(), 4u);
    const int sy = Window->FGetSpacingY();
    const int h = scaled(10, false);
    // Confirms that the first process would begin before the margin on both axes, so the clamp
    // really has work to do.
    ASSERT_LT(-1200 + anchor->Width + Window->FGetSpacingX(), 70 - 60);
    ASSERT_LT(-1200 + anchor->Height + sy, 70 - 40);
    for (int i = 0; i < 3; ++i) {
        const comTObj* process = processes[size_t(i + 1)];
        EXPECT_EQ(process->Left, 70 - 60) << i;
        // Each top is computed from the anchor and the index and only then limited, not counted on
        // from the limited top of the process before. Several processes can therefore end at the
        // same place on the margin.
        EXPECT_EQ(process->Top, std::max(70 - 40, -1200 + anchor->Height + sy + i * (h + sy))) << i;
    }
}

// The count has to be from 1 to 8 and the types must not be 0. A refusal comes before anything is
// begun: there is no new snapshot, no control and no row, unlike a build that fails on the way and
// still leaves its undo step.
TEST_P(PatternBuild, RefusedArgumentsBuildNothing)
{
    Window->ModelType = 40;
    Window->PopupPoint = QPoint(800, 600);
    const int snapshots = EditorServices->UndoStack.cGetCount();
    const int objects = rows("dbObject");
    struct
    {
        const char* Name;
        std::function<bool()> Build;
    } const cases[] = {
        {"tree 0", [&] { return Window->FPatternTree(0, true, 20, 21); }},
        {"tree 9", [&] { return Window->FPatternTree(9, true, 20, 21); }},
        {"tree parent 0", [&] { return Window->FPatternTree(3, true, 0, 21); }},
        {"tree child 0", [&] { return Window->FPatternTree(3, false, 20, 0); }},
        {"line 0", [&] { return Window->FPatternLine(0, true, 11, true); }},
        {"line 9", [&] { return Window->FPatternLine(9, true, 11, false); }},
        {"line type 0", [&] { return Window->FPatternLine(3, true, 0, true); }},
        {"assigned 9", [&] { return Window->FPatternLineAssigned(9, true, 30, 20, 11); }},
        {"assigned activity 0", [&] { return Window->FPatternLineAssigned(2, true, 30, 20, 0); }},
        {"L 0", [&] { return Window->FPatternLShape(0, true, 10, 10); }},
        {"L anchor 0", [&] { return Window->FPatternLShape(2, true, 0, 10); }},
        {"L process 0", [&] { return Window->FPatternLShape(2, true, 10, 0); }},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.Build()) << c.Name;
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), snapshots);
    // The distant object of the fixture is the one that remains.
    EXPECT_EQ(Window->cObjects().size(), 1u);
    EXPECT_EQ(rows("dbObject"), objects);
}

// A build that breaks off in the middle (the repository refuses an insert) takes back every row
// and control it had made, leaves the anchor where it was, and closes its undo step.
TEST_P(PatternBuild, ABuildThatBreaksOffLeavesNothingAndClosesItsUndoStep)
{
    struct
    {
        const char* Name;
        int ModelType;
        const char* Table;   // the table whose inserts start failing
        // Counts from the rows the model has when the trigger is created, an anchor included. With
        // 4 allowed, a new tree gets its parent and three children, and the fifth insert is
        // refused; with an anchor four children go in first.
        int Allowed;         // rows of that table of the model allowed before
        bool WithAnchor;
        std::function<bool(TfrmModel&)> Build;
    } const cases[] = {
        {"tree, fourth object", 40, "dbObjectOcc", 4, false,
         [](TfrmModel& w) { return w.FPatternTree(6, true, 20, 21); }},
        {"tree from an anchor", 40, "dbObjectOcc", 4, true, [](TfrmModel& w) { return w.FPatternTree(6, true, 20, 21); }},
        {"connected line", 20, "dbObjectOcc", 3, false, [](TfrmModel& w) { return w.FPatternLine(5, false, 11, true); }},
        {"loose line", 20, "dbObjectOcc", 3, false, [](TfrmModel& w) { return w.FPatternLine(5, true, 11, false); }},
        {"assigned line", 20, "dbObjectOcc", 5, false,
         [](TfrmModel& w) { return w.FPatternLineAssigned(3, true, 30, 20, 11); }},
        {"L-shape", 10, "dbObjectOcc", 3, false, [](TfrmModel& w) { return w.FPatternLShape(4, true, 10, 10); }},
        {"tree, a relationship refused", 40, "dbConnectorOcc", 2, false,
         [](TfrmModel& w) { return w.FPatternTree(4, false, 20, 21); }},
        {"gateway branches", 150, "dbObjectOcc", 3, false,
         [](TfrmModel& w) { return w.FTemplateBranches(5, true, 154, 190); }},
        {"gateway branches with events", 150, "dbObjectOcc", 4, false,
         [](TfrmModel& w) { return w.FTemplateEventBranches(4, false, 154, 170, 190); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        emptyModel();
        Window->ModelType = c.ModelType;
        comTObj* anchor = nullptr;
        if (c.WithAnchor) {
            anchor = place(QStringLiteral("Anchor"), 1000, 600, 20);
            ASSERT_NE(anchor, nullptr);
            Window->PopupPoint = QPoint(anchor->Left + anchor->Width / 2, anchor->Top + anchor->Height + 50);
            // Makes sure the build will really start from this object, or the case would repeat
            // the one without an anchor.
            ASSERT_EQ(Window->FTemplateAnchorFind(Window->PopupPoint, 20, true), anchor);
        } else {
            Window->PopupPoint = QPoint(1500, 1200);
        }
        // The anchor existed before the build, so taking back the build must neither delete nor
        // move it.
        const QRect anchorBounds = anchor ? QRect(anchor->Left, anchor->Top, anchor->Width, anchor->Height) : QRect();
        const int objects = rows("dbObject"), occurrences = rows("dbObjectOcc");
        const int connectors = rows("dbConnector"), connectorOccs = rows("dbConnectorOcc");
        const size_t controls = size_t(Window->cControlCount());
        const QString table = QLatin1String(c.Table);
        // On SQLite ABORT undoes only the refused statement and leaves the transaction open, so
        // the earlier rows of the build are still there when the error arrives. They go only
        // because the build itself takes them back.
        const QString trigger =
            mariaDb() ? QStringLiteral("CREATE TRIGGER refuse_late BEFORE INSERT ON %1 FOR EACH ROW BEGIN IF "
                                       "(SELECT COUNT(*) FROM %1 WHERE ModelID='M1') >= %2 THEN SIGNAL SQLSTATE "
                                       "'45000' SET MESSAGE_TEXT = 'refused'; END IF; END")
                      : QStringLiteral("CREATE TRIGGER refuse_late BEFORE INSERT ON %1 WHEN (SELECT COUNT(*) FROM %1 "
                                       "WHERE ModelID='M1') >= %2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const int modelRows = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ModelID='M1'").arg(table));
        // The limit is the present number of rows plus the allowed ones, because the trigger
        // compares the count before each insert.
        ASSERT_TRUE(exec(trigger.arg(table).arg(modelRows + c.Allowed)));
        const int snapshots = EditorServices->UndoStack.cGetCount();

        EXPECT_FALSE(c.Build(*Window));
        // Has to go before the next case, which would otherwise find its own first inserts
        // refused.
        ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER refuse_late")));

        EXPECT_EQ(rows("dbObject"), objects);
        EXPECT_EQ(rows("dbObjectOcc"), occurrences);
        EXPECT_EQ(rows("dbConnector"), connectors);
        EXPECT_EQ(rows("dbConnectorOcc"), connectorOccs);
        // Counts controls of every kind and not only objects and relationships, so a helper
        // control left over by the broken build would show as well.
        EXPECT_EQ(size_t(Window->cControlCount()), controls);
        if (anchor) {
            EXPECT_EQ(QRect(anchor->Left, anchor->Top, anchor->Width, anchor->Height), anchorBounds);
        }
        // The history gains its step even though nothing was built, because the step was opened
        // before the first insert and has to be closed.
        expectOneUndoStep(snapshots);
        // Undo and redo of the closed step give back the same model.
        EditorServices->UndoStack.cUndo(Window.get());
        // Both snapshots of the step describe the same model, so going back and forth must not
        // bring in or remove a control or a row.
        EXPECT_EQ(size_t(Window->cControlCount()), controls);
        EXPECT_EQ(rows("dbObjectOcc"), occurrences);
        EditorServices->UndoStack.cRedo(Window.get());
        EXPECT_EQ(size_t(Window->cControlCount()), controls);
        EXPECT_EQ(rows("dbObjectOcc"), occurrences);
    }
}

// A build's rows go in one transaction. When the repository itself ends that transaction
// part-way (a full disk on SQLite, a deadlock's victim on MariaDB), none of the rows stay,
// so none of the controls may stay either; the undo step closes as for a build that broke off,
// and the next build is kept whole.
class PatternBuildEnded : public PatternBuild
{
};

// Here the repository has already dropped all rows when the build hears of the error, so there is
// nothing left to delete and no transaction left to roll back. The controls still have to be
// removed, and the connection must know that its transaction is over.
TEST_P(PatternBuildEnded, ABuildWhoseTransactionTheRepositoryEndsLeavesNoRowAndNoControl)
{
    struct
    {
        const char* Name;
        int ModelType;
        const char* Table;  // the table whose insert ends the transaction
        int Allowed;        // rows of that table of the model written before
        std::function<bool(TfrmModel&)> Build;
        // A tree of six has 1 + 6 objects and 6 relationships, 13 in all; three gateway branches
        // make 4 objects and 3 relationships, 7 in all.
        size_t Made;  // objects and relationships of a whole build
    } const cases[] = {
        {"tree, its fourth object", 40, "dbObjectOcc", 3, [](TfrmModel& w) { return w.FPatternTree(6, true, 20, 21); }, 13},
        {"gateway branches, a relationship", 150, "dbConnectorOcc", 2,
         [](TfrmModel& w) { return w.FTemplateBranches(3, true, 154, 190); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        emptyModel();
        Window->ModelType = c.ModelType;
        Window->PopupPoint = QPoint(1500, 1200);
        const QStringList tables = {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
                                    QStringLiteral("dbConnectorOcc")};
        // Gives one text per table with its name and its number of rows, so a failed comparison
        // shows at once which table differs.
        const auto counts = [&] {
            QStringList all;
            for (const QString& table : tables)
                all << table + QLatin1Char(' ') + QString::number(count(QStringLiteral("SELECT COUNT(*) FROM ") + table));
            return all;
        };
        const QStringList before = counts();
        const size_t controls = size_t(Window->cControlCount());
        const QString table = QLatin1String(c.Table);
        const int modelRows = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ModelID='M1'").arg(table));
        // On SQLite ROLLBACK ends the whole transaction, where ABORT would undo a single
        // statement. On MariaDB the trigger runs steps that make this connection the victim of a
        // deadlock. Each arg call fills the lowest marker still open, so the table, the limit and
        // the steps have to come in this order.
        const QString trigger =
            mariaDb() ? QStringLiteral("CREATE TRIGGER end_late BEFORE INSERT ON %1 FOR EACH ROW BEGIN IF "
                                       "(SELECT COUNT(*) FROM %1 WHERE ModelID='M1') >= %2 THEN %3; END IF; END")
                            .arg(table)
                            .arg(modelRows + c.Allowed)
                            .arg(vimotest::MariaDbDeadlock::victimSteps())
                      : QStringLiteral("CREATE TRIGGER end_late BEFORE INSERT ON %1 WHEN (SELECT COUNT(*) FROM %1 "
                                       "WHERE ModelID='M1') >= %2 BEGIN SELECT RAISE(ROLLBACK, 'ended'); END")
                            .arg(table)
                            .arg(modelRows + c.Allowed);
        ASSERT_TRUE(exec(trigger));
        // Needed on MariaDB only and created anew for every case, so that each build meets a fresh
        // deadlock and the helper is gone before the next one.
        std::unique_ptr<vimotest::MariaDbDeadlock> deadlock;
        if (mariaDb()) {
            deadlock = std::make_unique<vimotest::MariaDbDeadlock>(Scratch);
            ASSERT_TRUE(deadlock->problem().isEmpty()) << deadlock->problem().toStdString();
            deadlock->arm();
        }
        const int snapshots = EditorServices->UndoStack.cGetCount();

        EXPECT_FALSE(c.Build(*Window));
        if (deadlock) {
            // Shows that the build failed because of the deadlock and not for some other reason
            // that would make the remaining checks pass as well.
            EXPECT_TRUE(deadlock->sprung()) << deadlock->problem().toStdString();
        }
        // If the connection still believed itself in a transaction, the next build would not begin
        // one of its own.
        EXPECT_FALSE(Services->Connection->InTransaction());
        ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER end_late")));
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(size_t(Window->cControlCount()), controls);
        expectOneUndoStep(snapshots);

        // The same build again, now that the trigger is gone: it has to succeed on the same
        // connection and keep all its rows, which shows that nothing of the ended transaction
        // lingers.
        EXPECT_TRUE(c.Build(*Window));
        EXPECT_EQ(size_t(Window->cControlCount()), controls + c.Made);
        expectRowsMatchWindow();
    }
}

// Runs on both backends, because each has its own way of ending a transaction on its own.
INSTANTIATE_TEST_SUITE_P(Backends, PatternBuildEnded, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// The anchor search: the object's own type decides, an object of type 10 counts as 10 whatever
// its occurrence type, and the rules must join it to the pattern's type.
TEST_P(PatternBuild, AnchorSearchPerPositionAndRule)
{
    Window->ModelType = 10;
    comTObj* process = place(QStringLiteral("Process"), 1000, 600, 10);
    ASSERT_NE(process, nullptr);
    // An occurrence of the process definition (type 10) drawn as a type the value-chain rules never
    // join to a process: the definition type decides.
    const kClassMethodology& m = Services->Methodology;
    // The search accepts a rule in either direction, so the test looks both ways before it relies
    // on a pair being joined or not.
    const auto any = [&](int a, int b) { return m.cModCxnAnyAllowed(10, a, b) || m.cModCxnAnyAllowed(10, b, a); };
    ASSERT_TRUE(any(10, 10));
    ASSERT_FALSE(any(81, 10));
    // An object whose own type is 10 but whose occurrence is drawn as 81. If the search went by
    // the occurrence type, the rules would refuse it.
    comTObj* shaped = Window->FOccurrenceCreate(process->cObjectID, 81, QPoint(1000, 1400), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(shaped, nullptr);
    ASSERT_EQ(int(shaped->cObjectType()), 10);
    ASSERT_EQ(int(shaped->cObjOccType), 81);
    // Both helpers give a point the stated number of pixels beyond an edge and level with the
    // middle of the object, so the gap is the only thing that varies.
    const auto below = [](const comTObj* o, int gap) { return QPoint(o->Left + o->Width / 2, o->Top + o->Height + gap); };
    const auto right = [](const comTObj* o, int gap) { return QPoint(o->Left + o->Width + gap, o->Top + o->Height / 2); };
    struct
    {
        const char* Name;
        QPoint Point;
        bool Vertical;
        int Type;
        // Null where no object qualifies.
        comTObj* Expected;
    } const cases[] = {
        {"above, vertical", below(process, 60), true, 10, process},
        {"left, horizontal", right(process, 60), false, 10, process},
        {"left only, vertical asked", right(process, 60), true, 10, process},
        {"above only, horizontal asked", below(process, 60), false, 10, process},
        {"119 away", below(process, 119), true, 10, process},
        {"120 away", below(process, 120), true, 10, nullptr},
        {"edge touches the point", below(process, 0), true, 10, nullptr},
        {"no rule joins the types", below(process, 60), true, 81, nullptr},
        {"type 10 by its definition", below(shaped, 60), true, 10, shaped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Window->FTemplateAnchorFind(c.Point, c.Type, c.Vertical), c.Expected) << c.Name;
    // Two objects with equal gaps: the earlier in control order.
    comTObj* twin = place(QStringLiteral("Twin"), 1000, 600, 10);
    ASSERT_NE(twin, nullptr);
    // The twin stands on the same spot and is as far from the point as the first, so a later
    // object has to be strictly nearer to replace an earlier one.
    EXPECT_EQ(Window->FTemplateAnchorFind(below(process, 30), 10, true), process);
}

// Moving a relationship end: the nearest permissible object is chosen, and the type and
// direction left for the drop are that object's, not those of the last object the search tested.
TEST_P(PatternBuild, NearestEndTargetComesWithItsOwnVerdict)
{
    Window->ModelType = 150;
    comTObj* origin = place(QStringLiteral("Origen"), 200, 200);
    comTObj* destiny = place(QStringLiteral("Destino"), 2000, 200);
    ASSERT_TRUE(origin && destiny);
    comTCxn* link = join(origin, destiny);
    ASSERT_NE(link, nullptr);
    // The rules of this model type allow a relationship from a start event to a task but not from
    // a task to a start event. The fixed end is a task, so a start event is a permissible target
    // only with the direction reversed. This gives the two candidates different verdicts.
    const int reversedType = Services->Methodology.cModCxnDefaultType(150, 160, 190);
    ASSERT_NE(reversedType, 0);
    ASSERT_EQ(Services->Methodology.cModCxnDefaultType(150, 190, 160), 0);
    Window->CurrentCxn = link;
    // The origin stays fixed and the destination is the end being moved.
    Window->CxnChangeEnd = eCxnDestiny;

    struct
    {
        const char* Name;
        bool StartFirst;  // the start event is made before the task (the task is tested last)
        bool StartNear;   // the start event is nearer to the point than the task
        int Type;         // verdict expected for the chosen object
        bool Reversed;
        bool ChooseStart;
    } const cases[] = {
        {"start near, task tested last", true, true, reversedType, true, true},
        {"task near, start tested last", false, false, 0, false, false},
        {"start near and tested last", false, true, reversedType, true, true},
        {"task near and tested last", true, false, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the candidates of the case before but keeps both ends of the relationship, which
        // the search needs, and the distant object.
        for (comTObj* object : Window->cObjects())
            if (object != origin && object != destiny && object != Far) {
                ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), object));
            }
        const QPoint point(1000, 1000);
        // 200 and 500 pixels from the point, so which object is nearer is beyond doubt whatever
        // their sizes.
        const QPoint nearAt(1000, 1200), farAt(1000, 1500);
        comTObj* start = nullptr;
        comTObj* task = nullptr;
        // The order of creation decides which object the search tests last. Crossing it with the
        // distances shows that the verdict goes with the nearest object and not with the last one.
        if (c.StartFirst) {
            start = place(QStringLiteral("Inicio"), 0, 0, 160);
            task = place(QStringLiteral("Tarea"), 0, 0);
        } else {
            task = place(QStringLiteral("Tarea"), 0, 0);
            start = place(QStringLiteral("Inicio"), 0, 0, 160);
        }
        ASSERT_TRUE(start && task);
        const QPoint s = c.StartNear ? nearAt : farAt, t = c.StartNear ? farAt : nearAt;
        start->Left = s.x() - start->Width / 2;
        start->Top = s.y() - start->Height / 2;
        task->Left = t.x() - task->Width / 2;
        task->Top = t.y() - task->Height / 2;
        // Starts from values that are wrong for the case, so a search that leaves them alone
        // fails.
        Window->CxnChangeType = -1;
        Window->CxnChangeReverse = !c.Reversed;
        comTObj* chosen = Window->FNearestDockable(point, true);
        EXPECT_EQ(chosen, c.ChooseStart ? start : task);
        EXPECT_EQ(Window->CxnChangeType, c.Type);
        EXPECT_EQ(Window->CxnChangeReverse, c.Reversed);
    }

    // Another occurrence of the fixed end's object is refused however near; with every candidate
    // refused or hidden there is no target and no verdict to apply.
    for (comTObj* object : Window->cObjects())
        if (object != origin && object != destiny && object != Far) {
            ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), object));
        }
    comTObj* again = Window->FOccurrenceCreate(origin->cObjectID, 190, QPoint(1000, 1100), 0, 0, 0,
                                               TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(again, nullptr);
    // The new occurrence is only about 100 pixels from the point, but it belongs to the same
    // object as the fixed end, so the search goes on to the much more distant old destination.
    EXPECT_EQ(Window->FNearestDockable(QPoint(1000, 1000), true), destiny);
    EXPECT_EQ(Window->CxnChangeType, 0);
    destiny->Visible = false;
    Far->Visible = false;
    // Left over as if from an earlier search. With no target both have to be reset, or the drop
    // would apply a verdict that belongs to nothing.
    Window->CxnChangeType = 7;
    Window->CxnChangeReverse = true;
    EXPECT_EQ(Window->FNearestDockable(QPoint(1000, 1000), true), nullptr);
    // A type of 0 also comes with a task that was chosen, so it does not mean that there is no
    // target; only the null result does.
    EXPECT_EQ(Window->CxnChangeType, 0);
    EXPECT_FALSE(Window->CxnChangeReverse);
}

// Every pattern's count entries are live and build with their arguments; the counts come from
// the caption, the task line's from the entry itself.
TEST_P(PatternBuild, MenuEntriesBuildTheirPatterns)
{
    struct
    {
        QMenu* Menu;
        const char* Entry;
        int ModelType;
        std::vector<std::pair<int, int>> Types;  // (occurrence type, how many)
        // For "N429" this is 3 along the line of four and 4 * 2 to the units and systems, 11 in
        // all. For "N86" it is one for each of the eight children.
        int Connectors;
    } const cases[] = {
        {Window->popVAC, "MenuItem27", 10, {{10, 6}}, 0},                 // line, horizontal, &6
        {Window->popVAC, "N123", 10, {{10, 2}}, 1},                       // tree, vertical, &1
        {Window->popVAC, "MenuItem72", 10, {{10, 5}}, 4},                 // L-shape, vertical, &4
        {Window->popEPC, "mnuActivityV3", 20, {{11, 3}}, 2},
        {Window->popEPC, "N817", 20, {{11, 8}}, 7},
        {Window->popEPC, "mnuActivityOrg2", 20, {{11, 2}, {20, 2}}, 3},
        {Window->popEPC, "N429", 20, {{11, 4}, {20, 4}, {30, 4}}, 11},
        {Window->popEPC, "N721", 20, {{11, 2}, {20, 2}, {31, 2}}, 5},
        {Window->popEPC, "mnuActivityPos1", 20, {{11, 1}, {21, 1}}, 1},
        {Window->popEPC, "N525", 20, {{11, 5}, {21, 5}, {30, 5}}, 14},
        {Window->popEPC, "N839", 20, {{11, 8}, {21, 8}, {31, 8}}, 23},
        {Window->popSYS, "N312", 50, {{30, 4}}, 3},
        {Window->popSYS, "N213", 50, {{30, 1}, {31, 2}}, 2},
        {Window->popSYS, "N816", 50, {{31, 1}, {32, 8}}, 8},
        {Window->popORG, "N13", 40, {{20, 2}}, 1},
        {Window->popORG, "N33", 40, {{20, 1}, {21, 3}}, 3},
        {Window->popORG, "N86", 40, {{21, 9}}, 8},
        {Window->popORG, "N110", 40, {{21, 1}, {22, 1}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        emptyModel();
        Window->ModelType = c.ModelType;
        // No menu is opened here, so the point a right click would have left is set by hand before
        // the entry is triggered.
        Window->PopupPoint = QPoint(1500, 1200);
        ASSERT_NE(c.Menu, nullptr);
        QAction* entry = c.Menu->findChild<QAction*>(QLatin1String(c.Entry));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        size_t total = 0;
        for (const auto& [type, howMany] : c.Types) {
            EXPECT_EQ(int(ofType(type).size()), howMany) << type;
            total += size_t(howMany);
        }
        // The sum over the expected types has to be everything that was built, which rules out
        // objects of a type the row does not name.
        EXPECT_EQ(built().size(), total);
        EXPECT_EQ(int(Window->cConnectors().size()), c.Connectors);
    }

    // "Tarefa" > "&Vertical" > "&5": five tasks joined in a column, the count from the entry.
    const QMenu* tasks = Window->popBPMN->findChild<QMenu*>(QStringLiteral("mnuBpmnActivityV"));
    ASSERT_NE(tasks, nullptr);
    QAction* five = tasks->actions().at(4);
    ASSERT_EQ(five->text(), QStringLiteral("&5"));
    // With the digit gone from the caption, a count of five can come only from the entry itself.
    five->setText(QStringLiteral("Cinco"));
    emptyModel();
    Window->ModelType = 150;
    Window->OnDefaultBpmnTaskType = [] { return 193; };
    five->trigger();
    const std::vector<comTObj*> column = ofType(193);
    ASSERT_EQ(column.size(), 5u);
    EXPECT_EQ(Window->cConnectors().size(), 4u);
    for (size_t i = 1; i < column.size(); ++i)
        EXPECT_GT(column[i]->Top, column[i - 1]->Top);

    // The function type of the moment: a new default takes effect at the next click.
    QAction* activity = Window->popEPC->findChild<QAction*>(QStringLiteral("mnuActivityH2"));
    ASSERT_NE(activity, nullptr);
    Window->ModelType = 20;
    for (int type : {11, 12}) {
        emptyModel();
        // Captures the type by value, because the window keeps the function beyond this round of
        // the loop. Nothing is rebuilt in the menu, so the entry has to ask for the type when it
        // is clicked.
        Window->OnDefaultEpcFunctionType = [type](int) { return type; };
        activity->trigger();
        EXPECT_EQ(ofType(type).size(), 2u) << type;
    }
}

TEST_P(PatternBuild, MenuPicturesPerModelType)
{
    struct
    {
        int ModelType;
        // A pointer to the member that holds the list, so one loop can check a different list of
        // the window for each model type.
        QList<QPixmap> TfrmModel::*List;
        int Pictures;
        QMenu* Menu;
        const char* Entry;
    } const cases[] = {
        {10, &TfrmModel::imgPopVAC, 1, Window->popVAC, "mnuVacLadder"},
        {233, &TfrmModel::imgPopEPC, 4, Window->popEPC, "mnuDecision"},
        {239, &TfrmModel::imgPopORG, 3, Window->popORG, "mnuPesPos"},
        {240, &TfrmModel::imgPopSYS, 3, Window->popSYS, "mnuModFun"},
        {236, &TfrmModel::imgPopBPMN, 3, Window->popBPMN, "mnuBpmnXorEvent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ModelType);
        Window->ModelType = c.ModelType;
        EXPECT_TRUE(Window->FPopupImagesBuild());
        // The list is looked up again after every call, since the builder fills it anew.
        EXPECT_EQ(((*Window).*(c.List)).size(), c.Pictures);
        // Built again, the list is refilled, not extended.
        EXPECT_TRUE(Window->FPopupImagesBuild());
        EXPECT_EQ(((*Window).*(c.List)).size(), c.Pictures);
        QAction* entry = c.Menu->findChild<QAction*>(QLatin1String(c.Entry));
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->icon().isNull());
    }
    // A model type without a pattern menu changes no list; opening a menu still clears the
    // selection.
    Window->ModelType = 30;
    // Sizes before a call that should refuse, so that a list cleared on the way would be noticed.
    const qsizetype vac = Window->imgPopVAC.size(), sys = Window->imgPopSYS.size();
    EXPECT_FALSE(Window->FPopupImagesBuild());
    EXPECT_EQ(Window->imgPopVAC.size(), vac);
    EXPECT_EQ(Window->imgPopSYS.size(), sys);
    // The selection has to be there first for its removal to mean something. The model type is
    // still the one without pictures, so clearing does not depend on their being built.
    Far->SetcSelected(true);
    Window->popEPCPopup();
    EXPECT_FALSE(Far->cSelected());
}

// The submenus carry the fixed pictures: orientation entries a row or a column, count entries the
// way the pattern grows, the organisation and position patterns their own pictures.
TEST_P(PatternBuild, SubmenuPicturesFollowOrientation)
{
    // The table below uses fixed indexes into both lists, so their lengths are asserted before any
    // entry is read.
    ASSERT_EQ(Window->imgPopLevel2.size(), 4);
    ASSERT_EQ(Window->imgPopLevel3.size(), 2);
    // Brings both sides to the same size and pixel format, because images are compared pixel by
    // pixel and a different format could make equal pictures differ.
    const auto image = [](const QIcon& pIcon) {
        return pIcon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto level = [&](const QList<QPixmap>& pList, int pIndex) {
        return pList.at(pIndex).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto entry = [&](QMenu* pMenu, const char* pName) {
        QAction* action = pMenu->findChild<QAction*>(QLatin1String(pName));
        // A lambda that returns a value cannot use the ASSERT macros, so a missing entry is
        // reported here and gives a null image, which then fails the comparison as well instead of
        // being dereferenced.
        EXPECT_NE(action, nullptr) << pName;
        return action ? image(action->icon()) : QImage();
    };
    const struct
    {
        QMenu* Menu;
        const char* Entry;
        const QList<QPixmap>& List;
        // In the first list 0 is the row, 1 the column, 2 the organisation picture and 3 the
        // position picture; in the second 0 and 1 are the two directions in which a pattern grows.
        int Index;
    } cases[] = {
        {Window->popVAC, "mnuVacLineH", Window->imgPopLevel2, 0},
        {Window->popVAC, "mnuVacLadderV", Window->imgPopLevel2, 1},
        {Window->popVAC, "N120", Window->imgPopLevel3, 0},
        {Window->popVAC, "MenuItem76", Window->imgPopLevel3, 1},
        {Window->popBPMN, "mnuBpmnAndV", Window->imgPopLevel2, 1},
        {Window->popBPMN, "N217", Window->imgPopLevel3, 0},
        {Window->popEPC, "mnuActivityH", Window->imgPopLevel2, 0},
        {Window->popEPC, "mnuActivityV3", Window->imgPopLevel3, 1},
        {Window->popEPC, "mnuActivityOrg", Window->imgPopLevel2, 2},
        {Window->popEPC, "mnuActivityOrgMod", Window->imgPopLevel2, 2},
        {Window->popEPC, "mnuActivityPos", Window->imgPopLevel2, 3},
        {Window->popEPC, "mnuActivityPosSys", Window->imgPopLevel2, 3},
        {Window->popEPC, "mnuEepcActivityV5", Window->imgPopLevel2, 1},
        {Window->popEPC, "N525", Window->imgPopLevel3, 1},
        {Window->popEPC, "mnuDecisionH", Window->imgPopLevel3, 0},
        {Window->popEPC, "mnuDecisionV", Window->imgPopLevel3, 1},
        {Window->popSYS, "N111", Window->imgPopLevel3, 0},
        {Window->popORG, "mnuPesPosV", Window->imgPopLevel2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry(c.Menu, c.Entry), level(c.List, c.Index)) << c.Entry;

    // The horizontal pictures spread wider than tall, the vertical ones taller than wide; all six
    // differ.
    const auto extent = [](const QImage& pImage) {
        // Grows from an empty rectangle around every pixel that is not fully transparent, so the
        // result is the size of what is drawn and not that of the picture, and an empty picture
        // gives an empty size.
        QRect drawn;
        for (int y = 0; y < pImage.height(); ++y)
            for (int x = 0; x < pImage.width(); ++x)
                if (qAlpha(pImage.pixel(x, y)) > 0)
                    drawn |= QRect(x, y, 1, 1);
        return drawn.size();
    };
    for (const QList<QPixmap>* list : {&Window->imgPopLevel2, &Window->imgPopLevel3}) {
        const QSize horizontal = extent(level(*list, 0)), vertical = extent(level(*list, 1));
        EXPECT_GT(horizontal.width(), horizontal.height());
        EXPECT_GT(vertical.height(), vertical.width());
    }
    QList<QImage> all;
    for (const QList<QPixmap>* list : {&Window->imgPopLevel2, &Window->imgPopLevel3})
        for (const QPixmap& picture : *list) {
            const QImage one = picture.toImage().convertToFormat(QImage::Format_ARGB32);
            // Each picture is compared with those collected before it, which covers every pair
            // among the six.
            EXPECT_FALSE(all.contains(one));
            all << one;
        }

    QMenu* activity = Window->popEPC->findChild<QMenu*>(QStringLiteral("mnuActivity"));
    ASSERT_NE(activity, nullptr);
    // The menu is never shown, so it has to be given its proper size before it can be grabbed.
    activity->adjustSize();
    EXPECT_TRUE(activity->grab().toImage().save(
        QDir(objtest::pictureDir()).filePath(QStringLiteral("pattern-activity-menu.png"))));
}

// Each model type's pattern menu shows the patterns its rules offer, with live count entries.
TEST_P(PatternBuild, PatternMenusPerModelTypeHaveLiveEntries)
{
    struct
    {
        int ModelType;
        // Runs the step that hides or shows the patterns by the rules of the model type, which
        // therefore has to be set first. The last row has no such step and just returns true.
        std::function<bool()> Prepare;
        QMenu* Menu;
        const char* Orientation;  // an orientation submenu of a shown pattern
    } const cases[] = {
        {10, [&] { return Window->FPopVacPrepare(); }, Window->popVAC, "mnuVacLadderV"},
        {231, [&] { return Window->FPopVacPrepare(); }, Window->popVAC, "mnuVacLineH"},
        {20, [&] { return Window->FPopEpcPrepare(); }, Window->popEPC, "mnuActivityH"},
        {20, [&] { return Window->FPopEpcPrepare(); }, Window->popEPC, "mnuEepcActivityV5"},
        {40, [&] { return Window->FPopOrgPrepare(); }, Window->popORG, "mnuPesPosV"},
        {50, [&] { return Window->FPopSysPrepare(); }, Window->popSYS, "mnuModFunH"},
        {150, [] { return true; }, Window->popBPMN, "mnuBpmnActivityV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ModelType << " " << c.Orientation);
        Window->ModelType = c.ModelType;
        ASSERT_TRUE(c.Prepare());
        const QMenu* orientation = c.Menu->findChild<QMenu*>(QLatin1String(c.Orientation));
        ASSERT_NE(orientation, nullptr);
        // The parent of an orientation submenu is the menu of its pattern. The cast gives null if
        // the nesting is different, and the assertion catches that.
        const QMenu* pattern = qobject_cast<const QMenu*>(orientation->parent());
        ASSERT_NE(pattern, nullptr);
        // A submenu is shown or hidden through the action that opens it, so the pattern's
        // visibility is read from there and not from the menu widget.
        EXPECT_TRUE(pattern->menuAction()->isVisible());
        // One entry for each count from 1 to 8, the same range the builders accept.
        ASSERT_EQ(orientation->actions().size(), 8);
        for (const QAction* entry : orientation->actions())
            EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    }
}

TEST_P(PatternBuild, BuiltTreeIsPaintedWhereItsObjectsStand)
{
    Window->ModelType = 40;
    Window->PopupPoint = QPoint(480, 120);
    ASSERT_TRUE(Window->FPatternTree(3, true, 20, 21));
    // A build leaves its objects selected, so the selection is removed before the picture is taken
    // and the pixels show the objects alone.
    Window->FDeselectAll();
    const QImage picture = Window->grab().toImage();
    picture.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("pattern-tree.png")));
    const std::vector<comTObj*> children = ofType(21);
    ASSERT_EQ(children.size(), 3u);
    std::vector<comTObj*> drawn = children;
    drawn.push_back(ofType(20).front());
    for (const comTObj* object : drawn) {
        const QPoint middle = patternTestCentre(object);
        // Reading a pixel outside the picture gives no usable value, so an object beyond the edge
        // stops the test here.
        ASSERT_TRUE(picture.rect().contains(middle));
        EXPECT_FALSE(objtest::FIsWhite(picture.pixel(middle))) << object->cObjOccType;
    }
    // The objects show their type's fill; the relationship runs down from the parent's bottom.
    for (const comTObj* object : drawn) {
        // A TColor keeps red in the lowest byte, then green, then blue, the reverse of a QRgb.
        // 0x00AA00 is thus a green of 170, and 0x0000FF is pure red.
        const TColor fill = Services->Methodology.cObjDataDefaultColor(qint32(object->cObjOccType));
        const QColor shown(picture.pixel(patternTestCentre(object)));
        EXPECT_NEAR(shown.red(), int(fill & 0xFF), 70) << object->cObjOccType;
        EXPECT_NEAR(shown.green(), int((fill >> 8) & 0xFF), 70) << object->cObjOccType;
        EXPECT_NEAR(shown.blue(), int((fill >> 16) & 0xFF), 70) << object->cObjOccType;
    }
    const comTObj* parent = ofType(20).front();
    // A quarter of the spacing below the parent, where there is only the relationship, because the
    // children begin a full spacing down.
    const int lineY = parent->Top + parent->Height + Window->FGetSpacingY() / 4;
    int darkest = 255;
    // Takes the darkest of five neighbouring pixels, so a line drawn a pixel or two off the centre
    // is still found.
    for (int x = patternTestCentre(parent).x() - 2; x <= patternTestCentre(parent).x() + 2; ++x)
        darkest = std::min(darkest, qGray(picture.pixel(x, lineY)));
    EXPECT_LT(darkest, 128);
    // Below the middle child and left of the tree the canvas stays empty.
    const comTObj* middle = children.front();
    // For an odd count the first child made is the one in the middle, so the space below it has to
    // be free of further objects and lines.
    EXPECT_TRUE(objtest::FIsWhite(picture.pixel(patternTestCentre(middle).x(), middle->Top + middle->Height + 20)));
    EXPECT_TRUE(objtest::FIsWhite(picture.pixel(20, 20)));
}

// Before the save writes positions, every relationship with a moved end is marked once; a second
// count without a move in between finds nothing new.
TEST_P(PatternBuild, RelationshipsOfMovedObjectsAreMarkedOnce)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    comTObj* c = place(QStringLiteral("C"), 800, 200);
    comTObj* d = place(QStringLiteral("D"), 1100, 200);
    ASSERT_TRUE(a && b && c && d);
    comTCxn* ab = join(a, b);
    comTCxn* bc = join(b, c);
    comTCxn* cd = join(c, d);
    ASSERT_TRUE(ab && bc && cd);
    // Placing and joining may already have set the flags, so all are cleared and only the moves
    // made below can count.
    for (comTObj* object : Window->cObjects())
        object->cPositionChanged = false;
    for (comTCxn* connector : Window->cConnectors())
        connector->cPositionChanged = false;
    // Both ends of a-b moved: it counts once.
    a->cPositionChanged = true;
    b->cPositionChanged = true;
    // a-b has two moved ends and b-c has one, which makes two relationships; c-d has none. Adding
    // up the moved ends instead would give three.
    EXPECT_EQ(Window->FCxnMarkMovedCount(), 2);
    EXPECT_TRUE(ab->cPositionChanged);
    EXPECT_TRUE(bc->cPositionChanged);
    EXPECT_FALSE(cd->cPositionChanged);
    // The objects are still flagged as moved, so it is the mark on the relationships that keeps
    // them from being counted again.
    EXPECT_EQ(Window->FCxnMarkMovedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, PatternBuild, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
