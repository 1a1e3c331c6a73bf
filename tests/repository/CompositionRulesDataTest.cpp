// The generated default composition tables, checked against the facts the rule descriptions
// state about them (counts per model type, keys, combo places, particular rows).
#include "repository/kCompositionRules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

// Model types in the order their rows must appear in both tables. The two arrays below are
// parallel to this one, so an entry added, removed or moved here needs the same change in both: 10
// has 39 object rows and 102 connector rules, 20 has 73 and 615.
const int ModelTypesInSeedOrder[] = {10, 20, 21, 30, 40, 41, 42, 50, 60, 70, 80, 90,
                                     100, 110, 111, 112, 120, 150, 160, 170, 231, 233, 238, 240};
// These counts add up to the 808 rows asserted for the object table.
const int ModelObjectRowsPerType[] = {39, 73, 81, 24, 27, 24, 26, 24, 28, 21, 23, 20,
                                      19, 23, 34, 22, 32, 85, 24, 19, 39, 32, 43, 26};
// These counts add up to the 4286 rows asserted for the connector table.
const int ModelConnectorRulesPerType[] = {102, 615, 2434, 42, 63, 43, 49, 29, 108, 12, 12, 6,
                                          4, 17, 89, 18, 43, 198, 14, 6, 102, 123, 140, 17};

// Collapses the rows into runs of equal ModelType, returning one type per run and appending each
// run's length to pCounts, which must start empty to stay parallel to the result. Types 10, 10,
// 20, 10 give {10, 20, 10} with counts {2, 1, 1}, so a type whose rows are not contiguous shows up
// twice and fails the order check instead of being merged.
template <typename Row>
std::vector<int> modelTypeRuns(std::span<const Row> pRows, std::vector<int>* pCounts)
{
    std::vector<int> order;
    for (const Row& r : pRows) {
        // The empty test comes first because back() on an empty vector is undefined. The first row
        // therefore opens a run, and the increment below has an entry to count in.
        if (order.empty() || order.back() != r.ModelType) {
            order.push_back(r.ModelType);
            pCounts->push_back(0);
        }
        ++pCounts->back();
    }
    return order;
}

}  // namespace

TEST(CompositionRulesData, ModelObjectRowsPerModelTypeInSeedOrder)
{
    const auto rows = kfgDefaultModelObjectRules();
    ASSERT_EQ(rows.size(), 808u);
    std::vector<int> counts;
    const auto order = modelTypeRuns(rows, &counts);
    EXPECT_EQ(order, std::vector<int>(std::begin(ModelTypesInSeedOrder), std::end(ModelTypesInSeedOrder)));
    EXPECT_EQ(counts, std::vector<int>(std::begin(ModelObjectRowsPerType), std::end(ModelObjectRowsPerType)));
}

TEST(CompositionRulesData, ModelConnectorRulesPerModelTypeInSeedOrder)
{
    const auto rows = kfgDefaultModelConnectorRules();
    ASSERT_EQ(rows.size(), 4286u);
    std::vector<int> counts;
    const auto order = modelTypeRuns(rows, &counts);
    EXPECT_EQ(order, std::vector<int>(std::begin(ModelTypesInSeedOrder), std::end(ModelTypesInSeedOrder)));
    EXPECT_EQ(counts, std::vector<int>(std::begin(ModelConnectorRulesPerType), std::end(ModelConnectorRulesPerType)));
}

TEST(CompositionRulesData, ModelObjectKeysAreUniqueAndNonZero)
{
    std::set<std::tuple<int, int, int>> keys;
    for (const auto& r : kfgDefaultModelObjectRules()) {
        EXPECT_TRUE(r.ModelType && r.ListPosition && r.ObjectType);
        // insert() reports false in .second when the triple is already present, so the second of
        // two equal keys fails here and its ids are printed.
        EXPECT_TRUE(keys.insert({r.ModelType, r.ListPosition, r.ObjectType}).second)
            << int(r.ModelType) << ":" << int(r.ListPosition) << ":" << int(r.ObjectType);
        EXPECT_EQ(r.CanCreateObjectDef, 1);
    }
}

// Groups the combo places by model type, origin and destiny, then compares each group with 1, 2, 3
// and so on. Places are collected in table order, so rows of one group must also be stored in
// ascending place.
TEST(CompositionRulesData, ConnectorKeysUniqueAndCombosRunFromOneExceptTheKnownTie)
{
    std::set<std::tuple<int, int, int, int>> keys;
    std::map<std::tuple<int, int, int>, std::vector<int>> places;
    for (const auto& r : kfgDefaultModelConnectorRules()) {
        EXPECT_TRUE(r.ModelType && r.ObjectTypeOrigin && r.ObjectTypeDestiny && r.ConnectorType && r.ComboPosition);
        // The place is not part of this key, so two connectors sharing a place pass here and are
        // caught by the sequence check below.
        EXPECT_TRUE(keys.insert({r.ModelType, r.ObjectTypeOrigin, r.ObjectTypeDestiny, r.ConnectorType}).second);
        places[{r.ModelType, r.ObjectTypeOrigin, r.ObjectTypeDestiny}].push_back(r.ComboPosition);
    }
    std::set<std::tuple<int, int, int>> tied;
    for (const auto& [pair, list] : places) {
        EXPECT_LE(list.size(), 6u);
        std::vector<int> expected;
        for (size_t i = 1; i <= list.size(); ++i)
            expected.push_back(int(i));
        // Collecting the deviating groups, rather than failing on each, lets one comparison detect
        // both a new irregular group and a known one that has become regular.
        if (list != expected)
            tied.insert(pair);
    }
    const std::set<std::tuple<int, int, int>> knownTie = {{20, 32, 16}, {20, 32, 17}, {20, 33, 16}, {20, 33, 17}};
    EXPECT_EQ(tied, knownTie);
    // Pins the exact shape of the tie: three connectors, of which the first two share place 1. A
    // regular group of three would read {1, 2, 3}.
    for (const auto& pair : knownTie)
        EXPECT_EQ(places[pair], (std::vector<int>{1, 1, 2}));
}

TEST(CompositionRulesData, ParticularModelObjectRows)
{
    const auto rows = kfgDefaultModelObjectRules();
    // Flattens a row to 16 numbers in the order used by the expected lists: six leading fields,
    // then five pairs of sublevel type and its flag.
    auto values = [](const kModelObjectRuleRow& r) {
        return std::vector<int>{r.ModelType, r.ListPosition, r.ObjectType, r.ObjOccType, r.AvailableOnToolbar,
                                r.CanCreateObjectDef, r.SubLevelType1, r.SublevelWithOcc1, r.SubLevelType2,
                                r.SublevelWithOcc2, r.SubLevelType3, r.SublevelWithOcc3, r.SubLevelType4,
                                r.SublevelWithOcc4, r.SubLevelType5, r.SublevelWithOcc5};
    };
    // Looks a row up by its full key. A missing row yields an empty vector, which cannot equal a
    // 16-number expectation, so absence is reported as a mismatch.
    auto find = [&](int m, int p, int o) -> std::vector<int> {
        for (const auto& r : rows)
            if (r.ModelType == m && r.ListPosition == p && r.ObjectType == o)
                return values(r);
        return {};
    };
    EXPECT_EQ(values(rows[0]), (std::vector<int>{10, 10, 5, 0, 0, 1, 231, 1, 150, 0, 233, 0, 20, 0, 238, 1}));
    EXPECT_EQ(values(rows[4]), (std::vector<int>{10, 20, 20, 0, 1, 1, 40, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    const struct { int m, p, o; std::vector<int> expected; } cases[] = {
        {10, 11, 10, {10, 11, 10, 5, 1, 1, 231, 1, 150, 0, 233, 0, 20, 0, 238, 1}},
        {50, 32, 34, {50, 32, 34, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},       // empty slot with flag 1
        {20, 1, 20, {20, 1, 20, 146, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {238, 11, 10, {238, 11, 10, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {150, 15, 59, {150, 15, 59, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {240, 242, 80, {240, 242, 80, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {233, 30, 11, {233, 30, 11, 0, 1, 1, 233, 0, 150, 0, 21, 1, 0, 0, 0, 0}},
        {170, 241, 109, {170, 241, 109, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.m, c.p, c.o), c.expected) << c.m << ":" << c.p << ":" << c.o;

    // Model type 231 repeats model type 10 row for row.
    std::vector<std::vector<int>> of10, of231;
    for (const auto& r : rows) {
        auto v = values(r);
        // Drops the model type, the one field that must differ between the two sets being
        // compared.
        v.erase(v.begin());
        if (r.ModelType == 10)
            of10.push_back(v);
        if (r.ModelType == 231)
            of231.push_back(v);
    }
    EXPECT_EQ(of10, of231);

    // The eight task rows of model type 21 share position 16.
    int atSixteen = 0;
    // Each comparison chain adds 0 or 1. As the object keys are unique, a total of 8 means that
    // each type from 190 to 197 occurs exactly once at this position.
    for (const auto& r : rows)
        atSixteen += (r.ModelType == 21 && r.ListPosition == 16 && r.ObjectType >= 190 && r.ObjectType <= 197);
    EXPECT_EQ(atSixteen, 8);
}

TEST(CompositionRulesData, ParticularModelConnectorRules)
{
    const auto rows = kfgDefaultModelConnectorRules();
    // Returns the connector with the lowest combo place for the pair, whatever the row order. The
    // strict comparison keeps the earlier row on a tie, and 0 means that no row matched, which no
    // expected connector equals.
    auto first = [&](int m, int o, int d) {
        int best = 0, bestPlace = 1000;
        for (const auto& r : rows)
            if (r.ModelType == m && r.ObjectTypeOrigin == o && r.ObjectTypeDestiny == d && r.ComboPosition < bestPlace)
                best = r.ConnectorType, bestPlace = r.ComboPosition;
        return best;
    };
    const struct { int m, o, d, connector; } cases[] = {
        {10, 5, 5, 35}, {21, 23, 131, 19}, {21, 11, 52, 14}, {21, 190, 144, 15}, {21, 29, 11, 156},
        {20, 32, 11, 8}, {150, 190, 140, 202}, {238, 30, 10, 8}, {240, 36, 30, 243},
    };
    for (const auto& c : cases)
        EXPECT_EQ(first(c.m, c.o, c.d), c.connector) << c.m << ": " << c.o << " -> " << c.d;
    EXPECT_EQ(rows[0].ModelType, 10);
    EXPECT_EQ(rows[0].ConnectorType, 35);

    // Model type 231 equals model type 10; no rule ends at Text and every Text rule is 153.
    std::vector<std::vector<int>> of10, of231;
    for (const auto& r : rows) {
        EXPECT_NE(r.ObjectTypeDestiny, 80);
        if (r.ObjectTypeOrigin == 80) {
            EXPECT_EQ(r.ConnectorType, 153);
        }
        // The vectors keep table order, so the final comparison requires the same rules in the
        // same sequence, not merely the same set.
        if (r.ModelType == 10)
            of10.push_back({r.ObjectTypeOrigin, r.ObjectTypeDestiny, r.ConnectorType, r.ComboPosition});
        if (r.ModelType == 231)
            of231.push_back({r.ObjectTypeOrigin, r.ObjectTypeDestiny, r.ConnectorType, r.ComboPosition});
    }
    EXPECT_EQ(of10, of231);

    // The seventeen profile rules close model type 21's run.
    std::vector<const kModelConnectorRuleRow*> of21;
    for (const auto& r : rows)
        if (r.ModelType == 21)
            of21.push_back(&r);
    // Stops the test before the unsigned subtraction below can wrap around on a run shorter than
    // 17.
    ASSERT_GE(of21.size(), 17u);
    // With the 2434 rules expected for this type, the loop covers indexes 2417 to 2433.
    for (size_t i = of21.size() - 17; i < of21.size(); ++i) {
        EXPECT_EQ(of21[i]->ObjectTypeDestiny, 36);
        EXPECT_EQ(of21[i]->ConnectorType, 41);
    }
}
