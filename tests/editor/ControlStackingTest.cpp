// The model window's restacking by z-order (after a load, an undo, a paste, a placement) and the
// smart model's, measured against the step-by-step order they have always given: ties, gaps,
// values at and beyond ±99999 and connectors between the objects.
#include "editor/TfrmModel.h"
#include "editor/kClassSmartModel.h"

#include "support/ObjControlSupport.h"
#include "support/StackingReference.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {

using vimotest::StackEntry;

// A window of controls made from a plan: "o<z>" an object of that z-order, "c" a connector
// without ends. Each control is named after its place in the plan.
struct PlannedWindow
{
    TfrmModel Window;
    std::unordered_map<const void*, QString> Names;
    std::unordered_map<QString, comTObj*> Objects;

    explicit PlannedWindow(const QStringList& pPlan)
    {
        for (int i = 0; i < pPlan.size(); ++i) {
            const QString name = QStringLiteral("#%1").arg(i);
            if (pPlan[i] == QLatin1String("c")) {
                auto cxn = std::make_unique<comTCxn>(&Window);
                cxn->cSetMethodology(&objtest::standardMethodology());
                cxn->SetParent(&Window);
                cxn->cConnectorOccID = name;
                Names[Window.cAddConnector(std::move(cxn))] = name;
                continue;
            }
            auto object = std::make_unique<comTObj>(&Window);
            object->cSetMethodology(&objtest::standardMethodology());
            object->SetParent(&Window);
            object->SetcObjectType(190);
            object->cObjectOccID = name;
            object->cZOrder = pPlan[i].mid(1).toInt();
            comTObj* added = Window.cAddObject(std::move(object));
            Names[added] = name;
            Objects[name] = added;
        }
    }

    std::vector<StackEntry> order() const
    {
        std::vector<StackEntry> entries;
        for (int i = 0; i < Window.cControlCount(); ++i) {
            if (const comTObj* object = Window.cObjectAt(i))
                entries.push_back({Names.at(object), false, object->cZOrder});
            else
                entries.push_back({Names.at(Window.cConnectorAt(i)), true, 0});
        }
        return entries;
    }
};

QStringList randomPlan(unsigned pSeed, int pControls)
{
    std::mt19937 random(pSeed);
    const int edges[] = {-100001, -100000, -99999, -99998, 99998, 99999, 100000, 100001};
    QStringList plan;
    for (int i = 0; i < pControls; ++i) {
        const unsigned kind = random() % 20;
        if (kind < 4)
            plan << QStringLiteral("c");
        else if (kind == 4)
            plan << QStringLiteral("o%1").arg(edges[random() % 8]);
        else
            plan << QStringLiteral("o%1").arg(int(random() % 61) - 20);  // many ties, some gaps
    }
    return plan;
}

struct Case
{
    const char* what;
    QStringList plan;
};

std::vector<Case> cases()
{
    return {
        {"ascending values", {"o3", "o1", "o2"}},
        {"equal values keep their control order", {"o5", "o2", "o5", "o5", "o2"}},
        {"gaps between values", {"o1000", "o3", "o70000", "o-5000", "o0"}},
        {"values at and beyond the bounds stay below",
         {"o99999", "o1", "o-99999", "o99998", "o-99998", "o100000", "o-100000", "o0"}},
        {"connectors between the objects", {"c", "o4", "c", "o-99999", "o2", "c", "o99999", "o2"}},
        {"nothing inside the bounds", {"o99999", "c", "o-99999", "c"}},
        {"connectors only", {"c", "c"}},
        {"no controls", {}},
        {"a large mixed model", randomPlan(78, 2500)},
    };
}

// What the restack owes besides the order: every object it stacked marked, the model changed as
// soon as one was, the look-up by occurrence id following the new order.
void expectMarks(const PlannedWindow& pWindow, const char* pWhat)
{
    bool anyInside = false;
    for (const auto& [name, object] : pWindow.Objects) {
        const bool inside = object->cZOrder > -99999 && object->cZOrder < 99999;
        anyInside = anyInside || inside;
        EXPECT_EQ(object->cPositionChanged, inside) << pWhat << ": " << name.toStdString();
    }
    EXPECT_EQ(pWindow.Window.Changed, anyInside) << pWhat;
}

TEST(ControlStacking, WindowRestackGivesTheStepByStepOrder)
{
    for (const Case& c : cases()) {
        PlannedWindow planned(c.plan);
        const std::vector<StackEntry> expected = vimotest::referenceStack(planned.order());
        TfrmModel::FApplyZOrder(&planned.Window);
        EXPECT_EQ(vimotest::stackLines(planned.order()), vimotest::stackLines(expected)) << c.what;
        expectMarks(planned, c.what);
    }
}

TEST(ControlStacking, SmartModelRestackLeavesTheConnectorsWhereTheyAre)
{
    for (const Case& c : cases()) {
        PlannedWindow planned(c.plan);
        const std::vector<StackEntry> expected = vimotest::referenceStack(planned.order(), false);
        kClassSmartModel smart;
        EXPECT_TRUE(smart.cApplyZOrder(&planned.Window)) << c.what;
        EXPECT_EQ(vimotest::stackLines(planned.order()), vimotest::stackLines(expected)) << c.what;
        expectMarks(planned, c.what);
    }
}

// Two occurrences of one id: the look-up gives the one that comes first once restacked.
TEST(ControlStacking, LookUpByOccurrenceFollowsTheRestack)
{
    PlannedWindow planned({"o9", "c", "o2", "o5"});
    comTObj* high = planned.Objects.at(QStringLiteral("#0"));
    comTObj* low = planned.Objects.at(QStringLiteral("#2"));
    high->cObjectOccID = QStringLiteral("twin");
    low->cObjectOccID = QStringLiteral("twin");
    ASSERT_EQ(TfrmModel::FFindOccurrence(&planned.Window, QStringLiteral("twin")), high);
    TfrmModel::FApplyZOrder(&planned.Window);
    EXPECT_EQ(TfrmModel::FFindOccurrence(&planned.Window, QStringLiteral("twin")), low);
    EXPECT_EQ(planned.Window.cIndexOf(low), 0);
}

// Bringing a list of controls up at once ends as bringing them up one call after the other:
// a control named twice, one of another window and a null included.
TEST(ControlStacking, BringingManyToTheFrontEndsAsOneCallEach)
{
    const QStringList plan = randomPlan(1200, 300);
    PlannedWindow stepwise(plan);
    PlannedWindow atOnce(plan);
    PlannedWindow other({"o1"});
    std::mt19937 random(5);
    std::vector<const void*> calls, sameCalls;
    for (int i = 0; i < 120; ++i) {
        const int position = int(random() % 300);
        const void* control = stepwise.Window.cObjectAt(position);
        if (!control)
            control = stepwise.Window.cConnectorAt(position);
        calls.push_back(control);
        const void* same = atOnce.Window.cObjectAt(position);
        sameCalls.push_back(same ? same : atOnce.Window.cConnectorAt(position));
    }
    calls.push_back(nullptr);
    sameCalls.push_back(nullptr);
    calls.push_back(other.Window.cObjectAt(0));
    sameCalls.push_back(other.Window.cObjectAt(0));
    calls.push_back(calls.front());
    sameCalls.push_back(sameCalls.front());

    for (const void* control : calls)
        stepwise.Window.cBringToFront(control);
    atOnce.Window.cBringToFrontInOrder(sameCalls);
    EXPECT_EQ(vimotest::stackLines(atOnce.order()), vimotest::stackLines(stepwise.order()));
    EXPECT_EQ(other.Window.cControlCount(), 1);
    EXPECT_FALSE(atOnce.Window.Changed) << "only the order moves";
}

// The stacking after a placement, from an order a stacking of every control left: objects
// appended (of every layer, at and beyond the bounds), existing objects given other z-orders as
// an edit gives them, objects and connectors freed and connectors appended, a few or many (past
// the few a search is worth, the stacking of every control); the order equals the step-by-step
// one, the order keys still rise along it, and only the objects that moved are marked.
TEST(ControlStacking, PlacementRestackGivesTheStepByStepOrder)
{
    const int edges[] = {-100000, -99999, -99998, 99998, 99999, 100000};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        PlannedWindow planned(randomPlan(seed * 31, int(20 + random() % 400)));
        TfrmModel& window = planned.Window;
        TfrmModel::FApplyZOrder(&window);
        for (int i = 0; i < window.cControlCount(); ++i)
            if (comTObj* object = window.cObject(i))
                object->cPositionChanged = false;
        std::vector<comTObj*> touched;
        const int edits = seed % 10 == 0 ? 30 : int(random() % 5);
        for (int e = 0; e < edits; ++e) {
            const unsigned kind = random() % 6;
            const int z = random() % 7 == 0 ? edges[random() % 6] : int(random() % 61) - 20;
            const std::vector<comTObj*> objects = window.cObjects();
            if (kind <= 1 || objects.empty()) {
                auto object = std::make_unique<comTObj>(&window);
                object->cSetMethodology(&objtest::standardMethodology());
                object->SetParent(&window);
                object->SetcObjectType(190);
                const QString name = QStringLiteral("new%1").arg(e);
                object->cObjectOccID = name;
                object->cZOrder = z;
                comTObj* added = window.cAddObject(std::move(object));
                planned.Names[added] = name;
                planned.Objects[name] = added;
                touched.push_back(added);
            } else if (kind == 2) {
                comTObj* changed = objects[random() % objects.size()];
                changed->cZOrder = z;
                window.cControlChanged(changed);
                touched.push_back(changed);
            } else if (kind == 3) {
                comTObj* freed = objects[random() % objects.size()];
                planned.Objects.erase(planned.Names.at(freed));
                std::erase(touched, freed);
                window.cFreeObject(freed);
            } else if (kind == 4) {
                auto cxn = std::make_unique<comTCxn>(&window);
                cxn->cSetMethodology(&objtest::standardMethodology());
                cxn->SetParent(&window);
                const QString name = QStringLiteral("newc%1").arg(e);
                cxn->cConnectorOccID = name;
                planned.Names[window.cAddConnector(std::move(cxn))] = name;
            } else if (const std::vector<comTCxn*> connectors = window.cConnectors(); !connectors.empty()) {
                window.cFreeConnector(connectors[random() % connectors.size()]);
            }
        }
        std::unordered_map<const void*, int> placeBefore;
        for (int i = 0; i < window.cControlCount(); ++i)
            placeBefore[window.cObjectAt(i) ? static_cast<const void*>(window.cObjectAt(i))
                                            : static_cast<const void*>(window.cConnectorAt(i))] = i;
        const std::vector<StackEntry> expected = vimotest::referenceStack(planned.order());
        window.cStackPlaced();
        const std::string what = "seed " + std::to_string(seed) + ", " + std::to_string(edits) + " edits";
        ASSERT_EQ(vimotest::stackLines(planned.order()), vimotest::stackLines(expected)) << what;
        for (int i = 1; i < window.cControlCount(); ++i) {
            const auto key = [&](int pAt) {
                return window.cObjectAt(pAt) ? window.cObjectAt(pAt)->cOrderKey : window.cConnectorAt(pAt)->cOrderKey;
            };
            ASSERT_LT(key(i - 1), key(i)) << what << ": the keys rise along the order at " << i;
        }
        if (edits <= 4) {
            // Among the others, only a changed object moves; a stacking of every control marks
            // every object it stacks.
            for (const auto& [name, object] : planned.Objects)
                if (std::find(touched.begin(), touched.end(), object) == touched.end()) {
                    EXPECT_FALSE(object->cPositionChanged) << what << ": " << name.toStdString();
                }
        }
    }
}

}  // namespace
