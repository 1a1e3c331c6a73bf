// The default composition rules written into a real repository and read back by the
// methodology, on SQLite and on MariaDB: the same rows, in the same order, on both.
#include "support/MethodRepository.h"

#include "repository/kCompositionRules.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using vimotest::DbBackend;

namespace {

// Seeds the default rules into a real repository, loads them, and compares what kClassMethodology
// holds with the same rules taken straight from the tables in code. SetUp does this anew for each
// test and backend, so the tests share no state and can run in any order. The expected values are
// filtered and sorted here in C++, which makes the order the database returns part of what is
// checked. Later tests query pairs, runs, palettes and fallbacks on the loaded object.
class StandardRules : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mRepo = std::make_unique<MethodRepository>(GetParam());
        ASSERT_TRUE(mRepo->problem().isEmpty()) << mRepo->problem().toStdString();
        ASSERT_TRUE(mRepo->seedDefaultRules()) << mRepo->lastError().toStdString();
        // Started after seeding, so only texts from loading are recorded. The recorder ends with
        // SetUp, and the texts are copied into mLogTexts for the tests to read.
        kLogRecorder log;
        ASSERT_TRUE(mRepo->loadAll(mMethod));
        mLogTexts = log.cAllTexts();
    }

    std::unique_ptr<MethodRepository> mRepo;
    kClassMethodology mMethod;
    QStringList mLogTexts;
};

using ConnectorKey = std::tuple<int, int, int, int, int>;  // model, origin, destiny, combo, connector

}  // namespace

TEST_P(StandardRules, LoadsEveryModelObjectRuleAndTheQualifyingConnectorRules)
{
    EXPECT_EQ(mMethod.Quant_dbModelObject, 808);
    EXPECT_EQ(mMethod.Quant_dbModelConnector, 4284);
    EXPECT_EQ(mMethod.cModelConnectorRules().size(), 4284u);
    EXPECT_TRUE(mLogTexts.isEmpty()) << mLogTexts.join(u'|').toStdString();

    // The two dropped rules start at Text in the BPMN diagram and end at a pool or lane, which
    // no model-object rule offers as an object type.
    std::set<int> modelTypes, objectTypes;
    // The two sets are gathered independently: an object type counts as offered when any model
    // type offers it, not necessarily the one that the connector rule names.
    for (const auto& r : kfgDefaultModelObjectRules()) {
        modelTypes.insert(r.ModelType);
        objectTypes.insert(r.ObjectType);
    }
    std::vector<ConnectorKey> expected;
    for (const auto& r : kfgDefaultModelConnectorRules()) {
        if (modelTypes.count(r.ModelType) && objectTypes.count(r.ObjectTypeOrigin)
            && objectTypes.count(r.ObjectTypeDestiny))
            expected.emplace_back(r.ModelType, r.ObjectTypeOrigin, r.ObjectTypeDestiny, r.ComboPosition,
                                  r.ConnectorType);
        else
            EXPECT_TRUE(r.ModelType == 150 && r.ObjectTypeOrigin == 80
                        && (r.ObjectTypeDestiny == 145 || r.ObjectTypeDestiny == 146));
    }
    // The tuple order is the sort order that the loaded rules must have: model type, origin,
    // destiny, combo place, connector type. The combo place is not compared below, but a wrong
    // place in the order would show as a different connector type.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.size(), 4284u);
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& got = mMethod.cModelConnectorRules()[i];
        const auto& [m, o, d, combo, c] = expected[i];
        ASSERT_EQ(std::make_tuple(got.ModelType, got.ObjectTypeOrigin, got.ObjectTypeDestiny, got.ConnectorType),
                  std::make_tuple(m, o, d, c))
            << "rule " << i;
    }
}

TEST_P(StandardRules, ModelObjectRulesStandInPaletteOrderWithOccurrenceFallback)
{
    std::vector<std::tuple<int, int, int>> expected;  // model, position, object
    std::map<std::tuple<int, int, int>, const kModelObjectRuleRow*> byKey;
    for (const auto& r : kfgDefaultModelObjectRules()) {
        expected.emplace_back(r.ModelType, r.ListPosition, r.ObjectType);
        // The map keeps pointers into the seed table, so that table has to outlive this loop.
        byKey[{r.ModelType, r.ListPosition, r.ObjectType}] = &r;
    }
    std::sort(expected.begin(), expected.end());
    // Asserted, because the loop below indexes the loaded rules by the expected count.
    ASSERT_EQ(mMethod.cModelObjectRules().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const kMethodModelObject& got = mMethod.cModelObjectRules()[i];
        const kModelObjectRuleRow& seed = *byKey[expected[i]];
        ASSERT_EQ(got.ModelType, seed.ModelType) << i;
        ASSERT_EQ(got.ObjectType, seed.ObjectType) << i;
        // A seed occurrence of 0 means none is given, and the loaded rule then carries its own
        // object type.
        EXPECT_EQ(got.ObjOccType, seed.ObjOccType ? seed.ObjOccType : seed.ObjectType) << i;
        EXPECT_EQ(got.AvailableOnToolbar, seed.AvailableOnToolbar == 1) << i;
        // Slot numbers shift by one: SubLevelType1 is index 0 and SubLevelType5 is index 4. Of the
        // flags, the first and last slots are compared.
        EXPECT_EQ(got.SubLevelType, (std::array<qint32, 5>{seed.SubLevelType1, seed.SubLevelType2, seed.SubLevelType3,
                                                            seed.SubLevelType4, seed.SubLevelType5}))
            << i;
        EXPECT_EQ(got.SublevelWithOcc[0], seed.SublevelWithOcc1 == 1) << i;
        EXPECT_EQ(got.SublevelWithOcc[4], seed.SublevelWithOcc5 == 1) << i;
    }
}

TEST_P(StandardRules, DefaultConnectorsOfKnownPairs)
{
    const struct { int m, o, d, connector; } cases[] = {
        {21, 23, 131, 19},   // role -> task: executes
        {21, 11, 52, 14},    // manual activity -> document: creates
        {21, 190, 144, 15},  // task -> data repository
        {21, 29, 11, 156},
        {10, 5, 5, 35},
        {20, 32, 11, 8},
        {20, 32, 16, 8},     // two rules share combo place 1: the lower connector type wins
        {20, 33, 17, 8},
        {238, 30, 10, 8},
        {240, 36, 30, 243},
        {150, 190, 140, 202},
        {150, 131, 153, 206},  // task and gateway reduce to the stored (150, 130, 150)
        {150, 80, 145, 0},     // dropped by the loader's filter
        {20, 131, 153, 0},     // no reduction outside the BPMN diagram
    };
    // A connector of 0 in the table means that the pair has no usable rule.
    for (const auto& c : cases)
        EXPECT_EQ(mMethod.cModCxnDefaultType(c.m, c.o, c.d), c.connector) << c.m << ": " << c.o << " -> " << c.d;
}

TEST_P(StandardRules, TiedPairRunsInConnectorOrder)
{
    ASSERT_TRUE(mMethod.cModCxnFind(20, 32, 16));
    ASSERT_EQ(mMethod.ModCxnQuant, 3);
    // cModCxnFirstType puts the cursor on the start of the run that cModCxnFind has set, so it
    // must come before any cModCxnNextType. The loop starts at 1 because the first type is already
    // taken.
    std::vector<int> run{mMethod.cModCxnFirstType()};
    for (int i = 1; i < mMethod.ModCxnQuant; ++i)
        run.push_back(mMethod.cModCxnNextType());
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0], 8);
    EXPECT_EQ(run[1], 65);
    EXPECT_EQ(mMethod.cModCxnNextType(), 0) << "past the end of the run";
}

TEST_P(StandardRules, EveryPairAnswersItsLowestComboPlace)
{
    std::set<int> modelTypes, objectTypes;
    for (const auto& r : kfgDefaultModelObjectRules()) {
        modelTypes.insert(r.ModelType);
        objectTypes.insert(r.ObjectType);
    }
    // Groups the rules that pass the loader's filter by model type, origin and destiny. Each entry
    // holds the combo place before the connector type, so that sorting a list puts the default
    // connector in front.
    std::map<std::tuple<int, int, int>, std::vector<std::pair<int, int>>> pairs;
    for (const auto& r : kfgDefaultModelConnectorRules())
        if (modelTypes.count(r.ModelType) && objectTypes.count(r.ObjectTypeOrigin)
            && objectTypes.count(r.ObjectTypeDestiny))
            pairs[{r.ModelType, r.ObjectTypeOrigin, r.ObjectTypeDestiny}].emplace_back(r.ComboPosition,
                                                                                      r.ConnectorType);
    int checked = 0;
    for (auto& [pair, list] : pairs) {
        const auto& [m, o, d] = pair;
        // In the BPMN diagram only rules stored with base codes can be found.
        if (m == 150 && (kClassMethodology::cIsPoolOrLane(o) || o == 171 || o == 194 || d == 171 || d == 194))
            continue;
        // The lowest combo place comes first, and a tie goes to the lower connector type: for 20,
        // 32 -> 16 the front entry is connector 8.
        std::sort(list.begin(), list.end());
        ASSERT_TRUE(mMethod.cModCxnFind(m, o, d)) << m << ": " << o << " -> " << d;
        // The run must cover the pair's rules exactly, neither stopping early nor reaching into
        // the next pair.
        EXPECT_EQ(mMethod.ModCxnQuant, int(list.size())) << m << ": " << o << " -> " << d;
        EXPECT_EQ(mMethod.cModCxnDefaultType(m, o, d), list.front().second) << m << ": " << o << " -> " << d;
        ++checked;
    }
    // Guards against a loop that checks next to nothing because the filter or the BPMN exception
    // skipped too much.
    EXPECT_GT(checked, 1000);
}

TEST_P(StandardRules, PaletteOfModelTypeTen)
{
    std::vector<qint32> objects, occurrences;
    qint32 count = 0;
    ASSERT_TRUE(mMethod.cModObjListTypes(10, objects, occurrences, count, true, false));
    EXPECT_EQ(count, 22);
    std::vector<qint32> expected;
    std::vector<std::tuple<int, int, int>> rows;
    for (const auto& r : kfgDefaultModelObjectRules())
        if (r.ModelType == 10 && r.AvailableOnToolbar)
            rows.emplace_back(r.ListPosition, r.ObjectType, r.ObjOccType ? r.ObjOccType : r.ObjectType);
    // List position decides the palette order, then object type, then occurrence.
    std::sort(rows.begin(), rows.end());
    for (const auto& row : rows)
        expected.push_back(std::get<1>(row));
    EXPECT_EQ(objects, expected);
    // Process 10 is offered twice: once as itself and once with the start-process occurrence.
    EXPECT_EQ(std::count(objects.begin(), objects.end(), 10), 2);
    EXPECT_TRUE(mMethod.cModObjAllowedWithOcc(10, 10, 5));
    EXPECT_TRUE(mMethod.cModObjAllowedWithOcc(10, 10, 10));
    // Object type 10 allows occurrence 5, but this lookup goes by object type, so that says
    // nothing about 5 itself.
    EXPECT_FALSE(mMethod.cModObjOnToolbar(10, 5));
    EXPECT_TRUE(mMethod.cModObjSublevelWithOcc(10, 10, 231));
    EXPECT_FALSE(mMethod.cModObjSublevelWithOcc(10, 10, 150));
    // 150 is listed as a sub-level of 10 but without the occurrence flag, so the plain question
    // answers true and the one with occurrence false; 231 has the flag.
    EXPECT_TRUE(mMethod.cModObjSublevelAllowed(10, 10, 150));
}

TEST_P(StandardRules, ModelTypeLookupsWithoutModelTypeRowsFallBack)
{
    // Only the rules are seeded: no model type row exists, so names come from the built-in table.
    EXPECT_EQ(mMethod.Quant_dbModelType, 0);
    EXPECT_FALSE(mMethod.cModDataExists(10));
    EXPECT_EQ(mMethod.cModDataName(10), QStringLiteral("Macro-proceso"));
    // This answer rests on the connector rules alone and needs no model type row.
    EXPECT_TRUE(mMethod.cModCxnExists(240));
    EXPECT_FALSE(mMethod.cModCxnExists(241));
    EXPECT_FALSE(mMethod.cModCxnCanDock(150, 145));
    // 131 is reduced to 130 in the BPMN diagram before the search; pool 145 is refused.
    EXPECT_TRUE(mMethod.cModCxnCanDock(150, 131));
}

// The backend name becomes the end of each test name. GoogleTest requires such names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StandardRules, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
