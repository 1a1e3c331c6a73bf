// Connector-rule, model-type, model-object rule and alternative queries over small rule sets.
#include "support/MethodRepository.h"

#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

using vimotest::DbBackend;

namespace {

// Checks the rule queries of kClassMethodology against tables small enough to trace by hand. A
// test inserts rows through the fixture's helpers, calls load() once, and then queries the filled
// mMethod; rows inserted after load() would not be seen. The expected values depend on the order
// in which rules stand once loaded, on which rule of a pair is read, and on what a query leaves in
// its output arguments when it finds nothing. The two column lists fix the order of values in each
// inserted row.
const QStringList RuleModelObjectColumns{"ModelType", "ListPosition", "ObjectType", "ObjOccType",
                                     "SubLevelType1", "SublevelWithOcc1", "SubLevelType2", "SublevelWithOcc2",
                                     "SubLevelType3", "SublevelWithOcc3", "SubLevelType4", "SublevelWithOcc4",
                                     "SubLevelType5", "SublevelWithOcc5", "AvailableOnToolbar", "CanCreateObjectDef"};
const QStringList RuleConnectorColumns{"ModelType", "ObjectTypeOrigin", "ObjectTypeDestiny", "ConnectorType",
                                       "ComboPosition"};

// One SQLite repository per test; rows are added, then everything is loaded.
class RuleQueries : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
    // unusable repository.
    void SetUp() override { ASSERT_TRUE(mRepo.problem().isEmpty()) << mRepo.problem().toStdString(); }

    // model, position, object, occurrence, then the five (sub-level, with occurrence) pairs,
    // toolbar, create definitions.
    void rules(const std::vector<QVariantList>& pRows)
    {
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only that
        // function: the calling test goes on with its next statement.
        ASSERT_TRUE(mRepo.insert("dbModelObject", RuleModelObjectColumns, pRows)) << mRepo.lastError().toStdString();
    }
    void connectors(const std::vector<QVariantList>& pRows)
    {
        ASSERT_TRUE(mRepo.insert("dbModelConnector", RuleConnectorColumns, pRows)) << mRepo.lastError().toStdString();
    }
    void load() { ASSERT_TRUE(mRepo.loadAll(mMethod)); }

    // A plain rule offering the object type in the model type.
    static QVariantList offer(int pModel, int pPosition, int pObject, int pToolbar = 1)
    {
        const QVariant N = dbNull();
        // Sixteen values, in the order of RuleModelObjectColumns. The empty occurrence is read
        // back as the object type itself, so offer(10, 1, 20) yields occurrence 20; the five
        // sub-level slots stay empty with their flags clear.
        return {pModel, pPosition, pObject, N, N, 0, N, 0, N, 0, N, 0, N, 0, pToolbar, 1};
    }

    MethodRepository mRepo{DbBackend::SQLite};
    kClassMethodology mMethod;
};

}  // namespace

TEST_F(RuleQueries, SearchCursorOverOneRun)
{
    // Both ends of a connector rule must be offered as object types, or the loader drops the rule;
    // hence 5, 7 and 8 are offered before any connector names them.
    rules({offer(10, 1, 5), offer(10, 2, 7), offer(10, 3, 8)});
    connectors({{10, 5, 7, 3, 1}, {10, 5, 7, 9, 2}, {10, 5, 8, 3, 1}});
    load();

    ASSERT_TRUE(mMethod.cModCxnFind(10, 5, 7));
    // ModCxnFirst is a zero-based index into the loaded rules, and ModCxnQuant is the length of
    // the run. The two rules for 5 -> 7 stand at 0 and 1, the one for 5 -> 8 at 2.
    EXPECT_EQ(mMethod.ModCxnFirst, 0);
    EXPECT_EQ(mMethod.ModCxnQuant, 2);
    EXPECT_EQ(mMethod.cModCxnFirstType(), 3);
    EXPECT_EQ(mMethod.cModCxnNextType(), 9);
    EXPECT_EQ(mMethod.cModCxnNextType(), 0) << "the run has ended";
    EXPECT_EQ(mMethod.cModCxnDefaultType(10, 5, 7), 3);
    EXPECT_TRUE(mMethod.cModCxnTypeAllowed(10, 5, 7, 9));
    EXPECT_FALSE(mMethod.cModCxnTypeAllowed(10, 5, 7, 4));
    // The connector type is the second argument here, but the last one in cModCxnTypeAllowed.
    EXPECT_TRUE(mMethod.cModCxnAllowed(10, 3, 5, 8));
    EXPECT_FALSE(mMethod.cModCxnAllowed(10, 9, 5, 8));

    // A hit on the last rule is a run of one.
    ASSERT_TRUE(mMethod.cModCxnFind(10, 5, 8));
    EXPECT_EQ(mMethod.ModCxnFirst, 2);
    EXPECT_EQ(mMethod.ModCxnQuant, 1);

    // A miss keeps the length and clears the start; the iteration then answers 0.
    kLogRecorder log;
    EXPECT_FALSE(mMethod.cModCxnFind(10, 7, 5));
    EXPECT_EQ(mMethod.ModCxnFirst, -1);
    EXPECT_EQ(mMethod.ModCxnQuant, 1);
    EXPECT_EQ(mMethod.cModCxnFirstType(), 0);
    EXPECT_EQ(mMethod.ModCxnCurrent, -1);
    EXPECT_EQ(mMethod.cModCxnNextType(), 0);
    // The failed find itself adds no Info text; the two texts come from asking for the first and
    // then the next type.
    EXPECT_EQ(log.cTexts(eLogHook::Info), (QStringList{"System could not find first data for logic",
                                                        "System could not find next for logic"}));
    EXPECT_EQ(mMethod.cModCxnDefaultType(10, 7, 5), 0);
}

TEST_F(RuleQueries, RunReachingTheEndOfTheTable)
{
    rules({offer(10, 1, 5), offer(10, 2, 7)});
    connectors({{10, 5, 5, 1, 1}, {10, 5, 7, 2, 1}, {10, 5, 7, 3, 2}, {10, 5, 7, 4, 3}});
    load();
    // Of four rules the run takes indexes 1 to 3, so its length is 4 - 1 = 3 and counting has to
    // stop at the end of the table.
    ASSERT_TRUE(mMethod.cModCxnFind(10, 5, 7));
    EXPECT_EQ(mMethod.ModCxnFirst, 1);
    EXPECT_EQ(mMethod.ModCxnQuant, mMethod.Quant_dbModelConnector - 1);
}

TEST_F(RuleQueries, BpmnDiagramComparesBaseCodes)
{
    rules({offer(150, 1, 130), offer(150, 2, 150), offer(20, 1, 130), offer(20, 2, 150), offer(20, 3, 131),
           offer(20, 4, 153)});
    connectors({{150, 130, 150, 7, 1}, {20, 130, 150, 8, 1}, {20, 131, 153, 9, 1}});
    load();
    // In model type 150 both ends are reduced before the search: 131 becomes 130 and 153 becomes
    // 150, which finds the stored rule with connector 7. In the same way 133 can dock through 130.
    EXPECT_TRUE(mMethod.cModCxnFind(150, 131, 153));
    EXPECT_TRUE(mMethod.cModCxnAllowed(150, 7, 131, 153));
    EXPECT_TRUE(mMethod.cModCxnAnyAllowed(150, 131, 153));
    EXPECT_EQ(mMethod.cModCxnDefaultType(150, 131, 153), 7);
    EXPECT_TRUE(mMethod.cModCxnCanDock(150, 133));

    EXPECT_EQ(mMethod.cModCxnDefaultType(20, 131, 153), 9);
    EXPECT_FALSE(mMethod.cModCxnAllowed(20, 8, 131, 153));
    // The ByBase query reduces the codes in other model types too. It finds 130 -> 150 with
    // connector 8 and therefore misses connector 9, which is stored under 131 -> 153.
    EXPECT_TRUE(mMethod.cModCxnAllowedByBase(20, 131, 153, 8));
    EXPECT_FALSE(mMethod.cModCxnAllowedByBase(20, 131, 153, 9));
    EXPECT_FALSE(mMethod.cModCxnCanDock(20, 133));
}

TEST_F(RuleQueries, DockingExistenceAndEarlyStops)
{
    rules({offer(20, 1, 5), offer(20, 2, 145), offer(30, 1, 7)});
    connectors({{20, 5, 145, 1, 1}, {20, 145, 5, 1, 1}, {30, 7, 7, 2, 1}});
    load();
    EXPECT_FALSE(mMethod.cModCxnCanDock(20, 145)) << "pools never dock, even when rules name them";
    EXPECT_TRUE(mMethod.cModCxnCanDock(20, 5));
    EXPECT_FALSE(mMethod.cModCxnCanDock(20, 7));
    EXPECT_TRUE(mMethod.cModCxnExists(30));
    // No connector rule exists for these three: 10 sorts before the stored model types 20 and 30,
    // 25 between them and 40 after them, which covers each place where a search over sorted rules
    // can run out.
    for (int model : {10, 25, 40}) {
        EXPECT_FALSE(mMethod.cModCxnExists(model)) << model;
        EXPECT_FALSE(mMethod.cModCxnAllowed(model, 1, 5, 145)) << model;
        EXPECT_FALSE(mMethod.cModCxnCanDock(model, 5)) << model;
    }
}

TEST_F(RuleQueries, ObjectTypesOfADimension)
{
    rules({offer(10, 1, 5), offer(10, 2, 7), offer(10, 3, 9), offer(10, 4, 11)});
    ASSERT_TRUE(mRepo.insert("dbObjectType", {"ObjectType", "Description", "DimensionType", "ListPosition"},
                             {{7, "a", 20, 2}, {5, "b", 20, 2}, {9, "c", 20, 1}, {11, "d", 30, 1}}));
    load();
    std::vector<qint32> list;
    qint32 count = -1;
    EXPECT_TRUE(mMethod.cObjDataListByDimension(20, list, count));
    EXPECT_EQ(count, 3);
    // List position comes first, so 9 leads. 5 and 7 share position 2 and come out by code,
    // although 7 was inserted first.
    EXPECT_EQ(list, (std::vector<qint32>{9, 5, 7}));
    // A dimension without types still answers true, with an empty list and count 0. The palette,
    // sub-level and alternative lists answer false when they find nothing.
    EXPECT_TRUE(mMethod.cObjDataListByDimension(40, list, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(RuleQueries, PaletteLists)
{
    const QVariant N = dbNull();
    rules({offer(10, 1, 20, 1),
           {10, 2, 145, 146, N, 0, N, 0, N, 0, N, 0, N, 0, 1, 1},  // pool type with a lane occurrence
           {10, 3, 146, 20, N, 0, N, 0, N, 0, N, 0, N, 0, 1, 1},   // lane type with a plain occurrence
           offer(10, 4, 20, 0),                                    // repeated, not on the toolbar
           offer(20, 1, 7, 0)});
    load();
    std::vector<qint32> objects, occurrences;
    qint32 count = 0;
    ASSERT_TRUE(mMethod.cModObjListTypes(10, objects, occurrences, count, false, false));
    EXPECT_EQ(objects, (std::vector<qint32>{20, 145, 146, 20}));
    EXPECT_EQ(occurrences, (std::vector<qint32>{20, 146, 20, 20}));
    ASSERT_TRUE(mMethod.cModObjListTypes(10, objects, occurrences, count, true, true));
    // The first flag removes the second rule for 20, which is off the toolbar. The other flag goes
    // by the occurrence and not the object type: 145 with lane occurrence 146 is left out, while
    // 146 with occurrence 20 stays.
    EXPECT_EQ(objects, (std::vector<qint32>{20, 146}));
    EXPECT_EQ(count, 2);
    // Model type 20 has a rule but none on the toolbar, and 30 has no rule at all. Both answer
    // false, yet the lists are still filled with the single entry 80, so callers get a count of 1.
    for (auto [model, toolbar] : {std::pair{20, true}, std::pair{30, false}}) {
        EXPECT_FALSE(mMethod.cModObjListTypes(model, objects, occurrences, count, toolbar, false)) << model;
        EXPECT_EQ(count, 1);
        EXPECT_EQ(objects, std::vector<qint32>{80});
        EXPECT_EQ(occurrences, std::vector<qint32>{80});
    }
}

TEST_F(RuleQueries, FirstRuleOfAPairDecides)
{
    const QVariant N = dbNull();
    rules({
        // model 10, object 5: first rule (position 1) off the toolbar, second on it
        {10, 1, 5, 6, 30, 0, 40, 0, N, 0, 40, 1, N, 0, 0, 0},
        {10, 2, 5, 7, 50, 1, N, 0, N, 0, N, 0, N, 0, 1, 1},
        // model 10, object 8: sub-level 40 only with its flag clear
        {10, 3, 8, N, 40, 0, 40, 0, N, 1, N, 0, N, 0, 1, 1},
        // model 20, object 5: sub-level 60
        {20, 1, 5, N, 60, 1, N, 0, N, 0, N, 0, N, 0, 1, 1},
    });
    load();
    EXPECT_TRUE(mMethod.cModObjAllowed(10, 5));
    EXPECT_FALSE(mMethod.cModObjAllowed(10, 9));
    EXPECT_FALSE(mMethod.cModObjOnToolbar(10, 5));
    EXPECT_FALSE(mMethod.cModObjCanCreateDef(10, 5));
    EXPECT_TRUE(mMethod.cModObjAllowedWithOcc(10, 5, 7)) << "only the second rule carries occurrence 7";
    // An occurrence stored in the rule replaces the fallback to the object type: the rules carry 6
    // and 7, so 5 as an occurrence of itself is refused.
    EXPECT_FALSE(mMethod.cModObjAllowedWithOcc(10, 5, 5));

    EXPECT_TRUE(mMethod.cModObjSublevelWithOcc(10, 5, 40)) << "slot 2 clear, slot 4 set";
    // The set flag in slot 3 belongs to an empty slot and does not count for 40.
    EXPECT_FALSE(mMethod.cModObjSublevelWithOcc(10, 8, 40));
    EXPECT_FALSE(mMethod.cModObjSublevelAllowed(10, 5, 50)) << "listed only in a later rule of the pair";
    EXPECT_FALSE(mMethod.cModObjSublevelWithOcc(10, 5, 50));
    // This query takes the sub-level first and the model type second, and it looks through every
    // rule of the model type, so 50 is found in the second rule.
    EXPECT_TRUE(mMethod.cModObjIsSublevelOf(50, 10));
    EXPECT_FALSE(mMethod.cModObjIsSublevelOf(60, 10));
    EXPECT_TRUE(mMethod.cModObjSublevelAllowed(10, 5, 0)) << "the first rule has empty slots";
    EXPECT_TRUE(mMethod.cModObjSublevelAllowedAnyModel(5, 60));
    EXPECT_FALSE(mMethod.cModObjSublevelAllowedAnyModel(8, 60));

    std::vector<qint32> levels;
    qint32 count = 0;
    EXPECT_TRUE(mMethod.cModObjListSublevels(10, 5, levels, count));
    // The list follows the slots of the first rule, skips empty ones and keeps repeats: 30, 40,
    // empty, 40, empty gives three entries.
    EXPECT_EQ(levels, (std::vector<qint32>{30, 40, 40}));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(mMethod.cModObjListSublevels(10, 9, levels, count));
    EXPECT_EQ(count, 0);
}

TEST_F(RuleQueries, ModelTypesAndAlternatives)
{
    rules({offer(10, 1, 5), offer(20, 1, 7), offer(30, 1, 11), offer(10, 2, 13)});
    ASSERT_TRUE(mRepo.insert("dbModelType", {"ModelType", "Description", "AvailableSinceLevelOne", "AutoHeader",
                                             "ListPosition"},
                             {{10, "Ten", 0, 1, 5}, {20, "", 1, 0, 5}, {30, "Thirty", 1, 0, 1},
                              {40, "Forty", 1, 1, 0}}));
    ASSERT_TRUE(mRepo.insert("dbObjectTypeAlternative", {"ObjectType", "ObjectTypeAlternative", "ListPosition"},
                             {{5, 13, 3}, {7, 5, 1}, {5, 7, 1}, {5, 11, 2}}));
    load();

    std::vector<qint32> list;
    qint32 count = 0;
    EXPECT_TRUE(mMethod.cModDataListTypes(list, count));
    // 40 has the lowest list position but is absent, since no rule uses it. 30 leads with position
    // 1, and 10 and 20 share position 5 and follow by code.
    EXPECT_EQ(list, (std::vector<qint32>{30, 10, 20}));
    EXPECT_TRUE(mMethod.cModDataListSinceLevelOne(list, count));
    EXPECT_EQ(list, (std::vector<qint32>{30, 20}));
    EXPECT_EQ(mMethod.cModDataName(20), QString()) << "an empty name is the name";
    EXPECT_EQ(mMethod.cModDataName(40), QStringLiteral("Diagrama de organización")) << "40 has no rules";
    EXPECT_FALSE(mMethod.cModDataExists(40));
    EXPECT_TRUE(mMethod.cModDataAutoHeader(10));
    EXPECT_FALSE(mMethod.cModDataSinceLevelOne(10));

    EXPECT_TRUE(mMethod.cObjDataListAlternatives(5, list, count));
    EXPECT_EQ(list, (std::vector<qint32>{7, 11, 13}));
    EXPECT_EQ(count, 3);
    // Alternatives run one way: 11 is an alternative of 5 but has none of its own.
    EXPECT_FALSE(mMethod.cObjDataListAlternatives(11, list, count));
    EXPECT_EQ(count, 0);

    kClassMethodology empty;
    EXPECT_FALSE(empty.cModDataListTypes(list, count));
    EXPECT_EQ(count, 0);
}
