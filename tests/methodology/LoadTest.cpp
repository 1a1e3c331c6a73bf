// The seven loaders on real repositories: filters, orders, conversions, capacities and failures.
#include "support/MethodRepository.h"

#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using vimotest::DbBackend;

namespace {

// Values in the seeded rows are matched to these names by position, so a column added, removed or
// moved here needs the same change in the rows of the tests below.
const QStringList DimensionColumns{"DimensionType", "Description", "ListPosition"};
const QStringList ModelTypeColumns{"ModelType", "Description", "AvailableSinceLevelOne", "AutoHeader", "ListPosition"};
// The second sub-level is not listed, nor is the "with occurrence" flag of the third, so the
// seeded rows do not set them.
const QStringList ModelObjectColumns{"ModelType", "ListPosition", "ObjectType", "ObjOccType", "SubLevelType1",
                                     "SublevelWithOcc1", "SubLevelType3", "AvailableOnToolbar", "CanCreateObjectDef"};
// The table has further columns, such as TabLinks, which a test below drops to make the load fail.
const QStringList ObjectTypeColumns{"ObjectType", "Description", "SizeX", "SizeY", "Color", "DimensionType",
                                    "ListPosition"};
const QStringList AlternativeColumns{"ObjectType", "ObjectTypeAlternative", "ListPosition"};
const QStringList ConnectorTypeColumns{"ConnectorType", "Description", "LineStyle", "ArrowOrigin", "ArrowDestiny"};
const QStringList ConnectorRuleColumns{"ModelType", "ObjectTypeOrigin", "ObjectTypeDestiny", "ConnectorType",
                                       "ComboPosition"};

// GoogleTest builds a new fixture for each test and backend, so a test starts with its own
// repository object and a methodology that has loaded nothing.
class MethodologyLoad : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mRepo = std::make_unique<MethodRepository>(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the repository again.
        ASSERT_TRUE(mRepo->problem().isEmpty()) << mRepo->problem().toStdString();
    }

    // A small methodology with the cases the loaders must filter and order.
    void seedSample()
    {
        const QVariant N = dbNull();
        // Codes 0 and -1 must be dropped. Type 12 has a lower list position than 7 but is expected
        // after it, which shows that dimensions are ordered by code and not by position.
        ASSERT_TRUE(mRepo->insert("dbDimensionType", DimensionColumns,
                                  {{7, "Seven", 2}, {3, "Three", N}, {12, "", 1}, {0, "Zero", 1}, {-1, "Minus", 1}}))
            << mRepo->lastError().toStdString();
        // Type 40 would come first by its position 0, but no row of dbModelObject names it, so it
        // must not be loaded. Types 10 and 20 share position 5 to exercise a tie.
        ASSERT_TRUE(mRepo->insert("dbModelType", ModelTypeColumns,
                                  {{10, "Ten", 1, N, 5}, {20, "Twenty", N, 2, 5}, {30, "Thirty", 0, 0, 1},
                                   {40, "Forty, no rules", 1, 1, 0}}));
        // model, position, object, occurrence, sub-level 1, with occurrence 1, sub-level 3, toolbar, create
        ASSERT_TRUE(mRepo->insert("dbModelObject", ModelObjectColumns,
                                  {{10, 20, 5, N, 20, 2, N, 1, 1},
                                   {10, 10, 7, 0, N, N, 30, 0, N},
                                   {20, 1, 5, 9, N, 0, N, 1, 1},
                                   {30, 1, 11, -3, N, 0, N, 1, 1}}));
        // An object type is kept when a model-object rule uses it, be it as object or as
        // occurrence. Type 9 stays because model 20 has it as the occurrence of object 5, while 13
        // appears in no rule and is dropped.
        ASSERT_TRUE(mRepo->insert("dbObjectType", ObjectTypeColumns,
                                  {{5, "Five", 100, 50, 0x123456, 20, 1},
                                   {7, "Seven", N, N, N, 20, 2},
                                   {9, "Nine, only an occurrence", 10, 10, 1, 20, 3},
                                   {11, "Eleven", 10, 10, 1, 10, 4},
                                   {13, "Thirteen, no rules", 10, 10, 1, 10, 5},
                                   {0, "Zero", 10, 10, 1, 10, 5}}));
        // Two rows must disappear: 7 to 9, because 9 is an occurrence type and not the object of a
        // rule, and 13 to 5, because 13 has no rule. The two rows of object 5 are inserted against
        // their list positions to prove the sorting.
        ASSERT_TRUE(mRepo->insert("dbObjectTypeAlternative", AlternativeColumns,
                                  {{5, 7, 2}, {7, 11, 1}, {5, 11, 1}, {7, 9, 1}, {13, 5, 1}, {11, 5, 7}}));
        // Connector types need no rule to be loaded; only 0 and -1 are filtered out here. The
        // NULLs, the -1 line style and the arrow value 2 exercise the conversions.
        ASSERT_TRUE(mRepo->insert("dbConnectorType", ConnectorTypeColumns,
                                  {{7, "seven", 1, 1, 0}, {3, "three", N, N, N}, {12, "", -1, 2, 1},
                                   {0, "zero", 0, 0, 0}, {-1, "minus", 0, 0, 0}}));
        // The first three rows share model, origin and destiny, so their combo positions 3, 1 and
        // 2 decide the order. In the last row, object 11 has a rule in model 30 but not in model
        // 10, and the connector is still kept: the origin is looked for across models.
        ASSERT_TRUE(mRepo->insert("dbModelConnector", ConnectorRuleColumns,
                                  {{10, 5, 7, 3, 3}, {10, 5, 7, 9, 1}, {10, 5, 7, 4, 2},
                                   {10, 9, 5, 1, 1},     // origin only an occurrence type
                                   {40, 5, 7, 1, 1},     // model type without model-object rules
                                   {10, 11, 5, 2, 1}}));  // origin offered only by another model type
    }

    std::unique_ptr<MethodRepository> mRepo;
    kClassMethodology mMethod;
};

}  // namespace

TEST_P(MethodologyLoad, EmptyRepositoryGivesEmptyTables)
{
    // The recorder is created before the load because it has to be there when messages are logged.
    // A table without rows is a successful load, with no message at all.
    kLogRecorder log;
    EXPECT_TRUE(mRepo->loadAll(mMethod));
    EXPECT_TRUE(log.cAllTexts().isEmpty());
    for (qint32 count : {mMethod.Quant_dbDimensionType, mMethod.Quant_dbModelType, mMethod.Quant_dbObjectType,
                         mMethod.Quant_dbObjectAlternative, mMethod.Quant_dbConnectorType,
                         mMethod.Quant_dbModelObject, mMethod.Quant_dbModelConnector})
        EXPECT_EQ(count, 0);
}

TEST_P(MethodologyLoad, FiltersOrdersAndConversions)
{
    seedSample();
    ASSERT_TRUE(mRepo->loadAll(mMethod));

    const auto& dimensions = mMethod.cDimensionTypes();
    // Sizes are checked with ASSERT before the indexed reads here and below, since an index past
    // the end of a vector is undefined behaviour.
    ASSERT_EQ(dimensions.size(), 3u);
    EXPECT_EQ(dimensions[0].DimensionType, 3);
    EXPECT_EQ(dimensions[0].ListPosition, 0);  // NULL
    EXPECT_EQ(dimensions[1].DimensionType, 7);
    EXPECT_EQ(dimensions[2].DimensionType, 12);
    // QString treats a null and an empty string as equal, so this passes for either.
    EXPECT_EQ(dimensions[2].Description, QString());

    const auto& models = mMethod.cModelTypes();
    ASSERT_EQ(models.size(), 3u);  // 40 has no model-object rule
    // List position decides first, which puts 30 (position 1) ahead of 10 and 20 (both 5).
    EXPECT_EQ(models[0].ModelType, 30);
    EXPECT_EQ(models[1].ModelType, 10);
    EXPECT_EQ(models[2].ModelType, 20);
    EXPECT_TRUE(models[1].AvailableSinceLevelOne);
    EXPECT_FALSE(models[1].AutoHeader);  // NULL
    EXPECT_FALSE(models[2].AvailableSinceLevelOne);
    EXPECT_TRUE(models[2].AutoHeader);   // 2 counts as set

    std::vector<qint32> objectCodes;
    for (const auto& r : mMethod.cObjectTypes())
        objectCodes.push_back(r.ObjectType);
    EXPECT_EQ(objectCodes, (std::vector<qint32>{5, 7, 9, 11}));
    // NULL sizes are read as 0. The loader does not put the built-in size of the type in their
    // place.
    EXPECT_EQ(mMethod.cObjectTypes()[1].SizeX, 0);
    EXPECT_EQ(mMethod.cObjectTypes()[1].Color, 0);  // NULL reads black
    EXPECT_EQ(mMethod.cObjectTypes()[0].Color, 0x123456);

    std::vector<std::pair<int, int>> alternatives;
    for (const auto& r : mMethod.cObjectAlternatives())
        alternatives.emplace_back(r.ObjectType, r.ObjectTypeAlternative);
    // Sorted by object type and then by list position: for object 5, alternative 11 at position 1
    // comes before 7 at position 2.
    EXPECT_EQ(alternatives, (std::vector<std::pair<int, int>>{{5, 11}, {5, 7}, {7, 11}, {11, 5}}));

    const auto& connectors = mMethod.cConnectorTypes();
    ASSERT_EQ(connectors.size(), 3u);
    EXPECT_EQ(connectors[0].ConnectorType, 3);
    EXPECT_EQ(connectors[0].LineStyle, 0);
    EXPECT_FALSE(connectors[0].ArrowOrigin);
    EXPECT_EQ(connectors[1].ConnectorType, 7);
    EXPECT_EQ(connectors[2].ConnectorType, 12);
    EXPECT_TRUE(connectors[2].ArrowOrigin);

    const auto& rules = mMethod.cModelObjectRules();
    // Rules come out grouped by model: the two of model 10 by list position, then model 20, then
    // model 30. The indexes below rely on this order.
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0].ObjectType, 7);  // list position 10 before 20
    EXPECT_EQ(rules[0].ObjOccType, 7);  // 0 falls back to the object type
    // Index 2 holds column SubLevelType3, as the array counts from zero.
    EXPECT_EQ(rules[0].SubLevelType[2], 30);
    EXPECT_FALSE(rules[0].CanCreateObjectDef);
    EXPECT_EQ(rules[1].ObjOccType, 5);  // NULL
    EXPECT_TRUE(rules[1].SublevelWithOcc[0]);  // 2
    EXPECT_EQ(rules[1].SubLevelType[2], 0);    // NULL
    EXPECT_EQ(rules[2].ObjOccType, 9);
    // The stored occurrence is -3, and like 0 and NULL it falls back to the object type, here 11.
    EXPECT_EQ(rules[3].ObjOccType, 11);  // negative

    std::vector<std::tuple<int, int, int, int>> cxn;
    for (const auto& r : mMethod.cModelConnectorRules())
        cxn.emplace_back(r.ModelType, r.ObjectTypeOrigin, r.ObjectTypeDestiny, r.ConnectorType);
    // Combo positions 1, 2 and 3 give connectors 9, 4 and 3, the reverse of their codes 3, 4 and 9
    // except for the swap in insertion. The rows with origin 9 and with model 40 are gone.
    EXPECT_EQ(cxn, (std::vector<std::tuple<int, int, int, int>>{{10, 5, 7, 9}, {10, 5, 7, 4}, {10, 5, 7, 3},
                                                                 {10, 11, 5, 2}}));
}

TEST_P(MethodologyLoad, ReloadShowsOnlyTheNewRows)
{
    seedSample();
    ASSERT_TRUE(mRepo->loadAll(mMethod));
    // Proves that the lookup answers before the rows are deleted; without it the negative check
    // after the reload could pass for the wrong reason.
    ASSERT_TRUE(mMethod.cModCxnFind(10, 5, 7));
    // Of the six seeded rules this leaves the one with connector type 2, from object 11 to object
    // 5.
    ASSERT_TRUE(mRepo->exec("DELETE FROM dbModelConnector WHERE ConnectorType <> 2"));
    ASSERT_TRUE(mRepo->exec("DELETE FROM dbConnectorType WHERE ConnectorType = 7"));
    ASSERT_TRUE(mRepo->loadAll(mMethod));
    EXPECT_EQ(mMethod.Quant_dbModelConnector, 1);
    EXPECT_FALSE(mMethod.cModCxnAnyAllowed(10, 5, 7));
    // Five types were seeded and one deleted; 0 and -1 are filtered, which leaves 3 and 12.
    EXPECT_EQ(mMethod.Quant_dbConnectorType, 2);
    // Once type 7 is no longer loaded, its name comes from the built-in text and not from the
    // "seven" of the earlier load.
    EXPECT_EQ(mMethod.cCxnDataName(7), QStringLiteral("inclui"));

    // Loading twice from an unchanged repository changes nothing.
    ASSERT_TRUE(mRepo->loadAll(mMethod));
    // A load replaces the rows in memory. Were they appended, the count would be 2 here.
    EXPECT_EQ(mMethod.Quant_dbModelConnector, 1);
    EXPECT_EQ(mMethod.cModCxnDefaultType(10, 11, 5), 2);
}

TEST_P(MethodologyLoad, FailedLoadEmptiesOnlyItsTable)
{
    // Each row holds the table to drop, the loader that reads it, the count it must reset and the
    // one error it must log. The loaders for the two rule tables share the same general text.
    const struct {
        const char* table;
        std::function<bool(kClassMethodology&, AdoQuery*)> load;
        std::function<qint32(const kClassMethodology&)> count;
        const char* text;
    } cases[] = {
        {"dbDimensionType", [](auto& m, auto* q) { return m.cLoadDimensionTypes(q); },
         [](const auto& m) { return m.Quant_dbDimensionType; }, "System could not read data from Dimensions"},
        {"dbModelType", [](auto& m, auto* q) { return m.cLoadModelTypes(q); },
         [](const auto& m) { return m.Quant_dbModelType; }, "System could not read data from Models"},
        {"dbObjectType", [](auto& m, auto* q) { return m.cLoadObjectTypes(q); },
         [](const auto& m) { return m.Quant_dbObjectType; }, "System could not read data from Objects"},
        {"dbObjectTypeAlternative", [](auto& m, auto* q) { return m.cLoadObjectTypeAlternatives(q); },
         [](const auto& m) { return m.Quant_dbObjectAlternative; }, "System could not read alternatives of Objects"},
        {"dbConnectorType", [](auto& m, auto* q) { return m.cLoadConnectorTypes(q); },
         [](const auto& m) { return m.Quant_dbConnectorType; }, "System could not read data from Connectors"},
        {"dbModelConnector", [](auto& m, auto* q) { return m.cLoadModelConnectorRules(q); },
         [](const auto& m) { return m.Quant_dbModelConnector; }, "System could not read data"},
        {"dbModelObject", [](auto& m, auto* q) { return m.cLoadModelObjectRules(q); },
         [](const auto& m) { return m.Quant_dbModelObject; }, "System could not read data"},
    };
    seedSample();
    ASSERT_TRUE(mRepo->loadAll(mMethod));
    // Collects the counts in the order of the cases, so position i in the result belongs to case
    // i.
    const auto counts = [&] {
        std::vector<qint32> all;
        for (const auto& c : cases)
            all.push_back(c.count(mMethod));
        return all;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // A count already at 0 would let the check after the failed load pass without proving
        // anything. It also shows that the earlier failures left this table alone.
        ASSERT_GT(c.count(mMethod), 0) << c.table;
        // The snapshot is taken just before the drop. It already has 0 for the tables handled in
        // earlier rounds, so setting entry i to 0 describes the full expected state.
        std::vector<qint32> expected = counts();
        expected[i] = 0;
        ASSERT_TRUE(mRepo->exec(QStringLiteral("DROP TABLE ") + c.table)) << mRepo->lastError().toStdString();
        // Created after the DROP and anew in each round, so it holds the messages of this one
        // load.
        kLogRecorder log;
        EXPECT_FALSE(c.load(mMethod, &mRepo->query())) << c.table;
        EXPECT_EQ(c.count(mMethod), 0) << c.table;
        EXPECT_EQ(log.cTexts(eLogHook::Error), QStringList{QString::fromUtf8(c.text)}) << c.table;
        EXPECT_EQ(counts(), expected) << c.table;
    }
    // With every table gone the lookups still answer with their fallbacks.
    EXPECT_EQ(mMethod.cObjDataDefaultName(5, false), QStringLiteral("Objeto"));
    EXPECT_FALSE(mMethod.cModCxnAnyAllowed(10, 5, 7));
}

TEST_P(MethodologyLoad, NullQueryFailsCleanly)
{
    kLogRecorder log;
    // A missing query is reported like a failed read: false and the same single error, with no
    // crash.
    EXPECT_FALSE(mMethod.cLoadObjectTypes(nullptr));
    EXPECT_EQ(log.cTexts(eLogHook::Error), QStringList{"System could not read data from Objects"});
}

// Runs each MethodologyLoad test once per backend and puts the backend's name in the test name.
// GoogleTest requires these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Backends, MethodologyLoad, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// ---- SQLite only: values a typed server column cannot hold --------------------------------------

TEST(MethodologyLoadSqlite, FlagsAreNumbersOtherThanZero)
{
    MethodRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    // The file database keeps what it is given: reals and texts in flag columns.
    const struct { int code; QVariant arrow; bool expected; } cases[] = {
        {1, 1, true}, {2, 0, false}, {3, dbNull(), false}, {4, 2.5, true}, {5, 0.0, false},
        {6, -1, true}, {7, QStringLiteral("abc"), false}, {8, 0.25, true},
    };
    std::vector<QVariantList> rows;
    for (const auto& c : cases)
        rows.push_back({c.code, "x", 0, c.arrow, 0});
    ASSERT_TRUE(repo.insert("dbConnectorType", ConnectorTypeColumns, rows)) << repo.lastError().toStdString();
    kClassMethodology method;
    // The connector types are loaded alone, which works because this loader does not depend on the
    // other tables being in memory.
    ASSERT_TRUE(method.cLoadConnectorTypes(&repo.query()));
    for (const auto& c : cases)
        EXPECT_EQ(method.cCxnDataArrowOrigin(c.code), c.expected) << c.code;
}

TEST(MethodologyLoadSqlite, UnreadableValueFailsTheLoad)
{
    MethodRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.problem().isEmpty());
    ASSERT_TRUE(repo.insert("dbDimensionType", DimensionColumns, {{5, "Five", 1}}));
    kClassMethodology method;
    // A good load comes first, so that the failure below has a row in memory to remove.
    ASSERT_TRUE(method.cLoadDimensionTypes(&repo.query()));
    ASSERT_EQ(method.Quant_dbDimensionType, 1);
    // SQLite stores a text in a numeric column when it cannot convert it, which is how this value
    // gets past the insert. Unlike a text in a flag column, it must fail the load.
    ASSERT_TRUE(repo.insert("dbDimensionType", DimensionColumns, {{6, "Six", "not a number"}}));
    kLogRecorder log;
    EXPECT_FALSE(method.cLoadDimensionTypes(&repo.query()));
    // Row 5 is still valid in the repository, yet it is not kept: one unreadable value empties the
    // whole table in memory.
    EXPECT_EQ(method.Quant_dbDimensionType, 0);
    EXPECT_TRUE(method.cDimensionTypes().empty());
    EXPECT_TRUE(log.cContains(eLogHook::Error, "System could not read data from Dimensions"));
}

TEST(MethodologyLoadSqlite, MissingColumnFailsTheObjectTypes)
{
    MethodRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.problem().isEmpty());
    // The rule makes object type 5 eligible. Without it the type would be filtered out, and a
    // count of 0 would say nothing about the missing column.
    ASSERT_TRUE(repo.insert("dbModelObject", ModelObjectColumns, {{10, 1, 5, dbNull(), dbNull(), 0, dbNull(), 1, 1}}));
    ASSERT_TRUE(repo.insert("dbObjectType", ObjectTypeColumns, {{5, "Five", 100, 50, 1, 20, 1}}));
    ASSERT_TRUE(repo.exec("ALTER TABLE dbObjectType DROP COLUMN TabLinks")) << repo.lastError().toStdString();
    kClassMethodology method;
    kLogRecorder log;
    EXPECT_FALSE(method.cLoadObjectTypes(&repo.query()));
    EXPECT_EQ(method.Quant_dbObjectType, 0);
    EXPECT_EQ(log.cTexts(eLogHook::Error), QStringList{"System could not read data from Objects"});
    // The same query object must still serve another loader after the failure.
    EXPECT_TRUE(method.cLoadModelObjectRules(&repo.query()));
}

// Every table one row past its capacity is loaded whole and reported; at the capacity nothing
// is reported.
TEST(MethodologyLoadSqlite, CapacitiesAreReportedNotCut)
{
    const QVariant N = dbNull();
    const struct {
        const char* name;
        int capacity;
        // An ASSERT inside a seed function leaves that function alone, not the test. A failed
        // insert is therefore followed by a load whose count does not match.
        std::function<void(MethodRepository&, int)> seed;
        std::function<bool(kClassMethodology&, AdoQuery*)> load;
        std::function<qint32(const kClassMethodology&)> count;
    } cases[] = {
        {"METHOD_MAX_dbDimensionType", METHOD_MAX_dbDimensionType,
         [](MethodRepository& r, int n) {
             std::vector<QVariantList> rows;
             for (int i = 1; i <= n; ++i)
                 rows.push_back({i, "d", i});
             ASSERT_TRUE(r.insert("dbDimensionType", DimensionColumns, rows));
         },
         [](auto& m, auto* q) { return m.cLoadDimensionTypes(q); }, [](const auto& m) { return m.Quant_dbDimensionType; }},
        {"METHOD_MAX_dbModelType", METHOD_MAX_dbModelType,
         [N](MethodRepository& r, int n) {
             // A model type without a rule is not loaded, so each one gets a rule with object 1;
             // otherwise the count would stay at 0.
             std::vector<QVariantList> types, rules;
             for (int i = 1; i <= n; ++i) {
                 types.push_back({i, "m", 0, 0, i});
                 rules.push_back({i, 1, 1, N, N, 0, N, 1, 1});
             }
             ASSERT_TRUE(r.insert("dbModelType", ModelTypeColumns, types));
             ASSERT_TRUE(r.insert("dbModelObject", ModelObjectColumns, rules));
         },
         [](auto& m, auto* q) { return m.cLoadModelTypes(q); }, [](const auto& m) { return m.Quant_dbModelType; }},
        {"METHOD_MAX_dbObjectType", METHOD_MAX_dbObjectType,
         [N](MethodRepository& r, int n) {
             // The same need for object types: model 1 gets one rule per type, with the type's
             // number as its list position.
             std::vector<QVariantList> types, rules;
             for (int i = 1; i <= n; ++i) {
                 types.push_back({i, "o", 10, 10, 1, 20, i});
                 rules.push_back({1, i, i, N, N, 0, N, 1, 1});
             }
             ASSERT_TRUE(r.insert("dbObjectType", ObjectTypeColumns, types));
             ASSERT_TRUE(r.insert("dbModelObject", ModelObjectColumns, rules));
         },
         [](auto& m, auto* q) { return m.cLoadObjectTypes(q); }, [](const auto& m) { return m.Quant_dbObjectType; }},
        {"METHOD_MAX_dbObjectAlternative", METHOD_MAX_dbObjectAlternative,
         [N](MethodRepository& r, int n) {
             std::vector<QVariantList> rules, alternatives;
             for (int i = 1; i <= 30; ++i)
                 rules.push_back({1, i, i, N, N, 0, N, 1, 1});
             // Builds distinct pairs from 30 objects: i = 0 gives 1 and 1, i = 29 gives 1 and 30,
             // i = 30 gives 2 and 1. This yields 900 pairs at most; beyond that the object code
             // passes 30, has no rule and would be filtered out.
             for (int i = 0; i < n; ++i)
                 alternatives.push_back({1 + i / 30, 1 + i % 30, i});
             ASSERT_TRUE(r.insert("dbModelObject", ModelObjectColumns, rules));
             ASSERT_TRUE(r.insert("dbObjectTypeAlternative", AlternativeColumns, alternatives));
         },
         [](auto& m, auto* q) { return m.cLoadObjectTypeAlternatives(q); },
         [](const auto& m) { return m.Quant_dbObjectAlternative; }},
        {"METHOD_MAX_dbConnectorType", METHOD_MAX_dbConnectorType,
         [](MethodRepository& r, int n) {
             std::vector<QVariantList> rows;
             for (int i = 1; i <= n; ++i)
                 rows.push_back({i, "c", 0, 0, 1});
             ASSERT_TRUE(r.insert("dbConnectorType", ConnectorTypeColumns, rows));
         },
         [](auto& m, auto* q) { return m.cLoadConnectorTypes(q); }, [](const auto& m) { return m.Quant_dbConnectorType; }},
        {"METHOD_MAX_dbModelObject", METHOD_MAX_dbModelObject,
         [N](MethodRepository& r, int n) {
             std::vector<QVariantList> rules;
             // The model changes after a thousand positions: i = 999 is model 1 and i = 1000 is
             // model 2. The position keeps counting, so no pair of model and position repeats.
             for (int i = 1; i <= n; ++i)
                 rules.push_back({1 + i / 1000, i, 1, N, N, 0, N, 1, 1});
             ASSERT_TRUE(r.insert("dbModelObject", ModelObjectColumns, rules));
         },
         [](auto& m, auto* q) { return m.cLoadModelObjectRules(q); }, [](const auto& m) { return m.Quant_dbModelObject; }},
        {"METHOD_MAX_dbModelConnector", METHOD_MAX_dbModelConnector,
         [N](MethodRepository& r, int n) {
             std::vector<QVariantList> rules, connectors;
             for (int i = 1; i <= 100; ++i)
                 rules.push_back({1, i, i, N, N, 0, N, 1, 1});
             // The same scheme with 100 objects: i = 99 joins 1 to 100 and i = 100 joins 2 to 1.
             // It holds for up to 10000 rows, after which the origin would have no rule.
             for (int i = 0; i < n; ++i)
                 connectors.push_back({1, 1 + i / 100, 1 + i % 100, 5, 1});
             ASSERT_TRUE(r.insert("dbModelObject", ModelObjectColumns, rules));
             ASSERT_TRUE(r.insert("dbModelConnector", ConnectorRuleColumns, connectors));
         },
         [](auto& m, auto* q) { return m.cLoadModelConnectorRules(q); },
         [](const auto& m) { return m.Quant_dbModelConnector; }},
    };
    for (const auto& c : cases) {
        // With 0 extra rows the table is exactly full and must stay silent; with 1 it is just past
        // the limit and must warn.
        for (int extra : {0, 1}) {
            // A new repository per round, since the second seed repeats the codes of the first and
            // the counts must not add up.
            MethodRepository repo(DbBackend::SQLite);
            ASSERT_TRUE(repo.problem().isEmpty());
            c.seed(repo, c.capacity + extra);
            kClassMethodology method;
            kLogRecorder log;
            EXPECT_TRUE(c.load(method, &repo.query())) << c.name;
            // The row past the capacity is loaded too, so the capacity is a threshold for a
            // warning and not a cut.
            EXPECT_EQ(c.count(method), c.capacity + extra) << c.name;
            // The warning names the capacity constant, so renaming a constant means changing the
            // logged text and this table together.
            const QStringList expected = extra ? QStringList{QStringLiteral("Possible error with overflow prevention for ")
                                                             + QString::fromUtf8(c.name)}
                                               : QStringList{};
            EXPECT_EQ(log.cTexts(eLogHook::Warning), expected) << c.name;
            EXPECT_TRUE(log.cTexts(eLogHook::Error).isEmpty()) << c.name;
        }
    }
}
