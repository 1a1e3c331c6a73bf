// Removals, flag changes and usage queries on the seeded default composition, on SQLite and
// MariaDB, read back through a separate plain connection.
#include "RulesRepository.h"

#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Dimension 20 stands for the organisation types; 21 for the competences; 77 has nothing.
const int OrganisationTypes[] = {20, 21, 22, 23, 24, 25, 26, 112, 120, 220};

// Fixture for editing the rules of which object types, occurrence forms and connectors a model
// type allows. Each test gets its own repository on the backend given by the parameter, filled by
// the program's seeders and then by a few type rows of its own. Tests call the removals and flag
// changes through db() and check the tables through count, rows, alternatives and snapshot, so a
// wrong return value and a wrong table state are caught separately.
class RuleEdit : public ::testing::TestWithParam<RulesBackend>
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a ready,
    // seeded repository.
    void SetUp() override
    {
        // A new repository object per test matters because some tests drop tables or block
        // deletions.
        repo = std::make_unique<RulesRepository>(GetParam());
        ASSERT_TRUE(repo->Ready) << repo->Problem.toStdString();
        ASSERT_TRUE(db().FSeedModelObject());
        ASSERT_TRUE(db().FSeedModelConnector());
        QStringList fixture;
        for (int t : OrganisationTypes)
            fixture << QStringLiteral("INSERT INTO dbObjectType (ObjectType, Description, DimensionType) VALUES (%1, 'o', 20)").arg(t);
        for (int t : {27, 28, 29, 227})
            fixture << QStringLiteral("INSERT INTO dbObjectType (ObjectType, Description, DimensionType) VALUES (%1, 'c', 21)").arg(t);
        // Type 80 lies in dimension 99, outside the dimensions that are removed, so its rules show
        // what a dimension removal must leave alone.
        fixture << "INSERT INTO dbObjectType (ObjectType, Description, DimensionType) VALUES (80, 'Text', 99)";
        // These are 26 model types, all with the flag at 1. A removal sets the flag to 0, which
        // makes the removed types countable.
        for (int m : {10, 20, 21, 30, 40, 41, 42, 50, 60, 70, 80, 90, 100, 110, 111, 112, 120, 150, 160, 170, 231, 233,
                      238, 239, 240, 241})
            fixture << QStringLiteral("INSERT INTO dbModelType (ModelType, Description, AvailableSinceLevelOne) VALUES (%1, 'm', 1)").arg(m);
        // Every pair is stored in both directions, eight rows in all. Type 250 appears in no rule
        // and is there to show which removals purge unused alternatives.
        for (auto [t, a] : {std::pair{10, 5}, {5, 10}, {20, 21}, {21, 20}, {47, 48}, {48, 47}, {250, 10}, {10, 250}})
            fixture << QStringLiteral("INSERT INTO dbObjectTypeAlternative (ObjectType, ObjectTypeAlternative) VALUES (%1, %2)").arg(t).arg(a);
        ASSERT_TRUE(repo->execAll(fixture)) << repo->Problem.toStdString();
    }
    // A failed statement ends only this helper, so the test is marked as failed and carries on.
    void exec(const QString& pSql) { ASSERT_TRUE(repo->exec(pSql)) << repo->Problem.toStdString(); }
    // The condition goes into the SQL as it stands, so it must be a complete, non-empty WHERE
    // expression.
    int count(const QString& pWhere, const char* pTable = "dbModelObject")
    {
        return repo->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(pTable), pWhere));
    }
    // The fixed order lets tests compare the whole table with a literal list.
    std::vector<std::vector<int>> alternatives()
    {
        return repo->rows("SELECT ObjectType, ObjectTypeAlternative FROM dbObjectTypeAlternative ORDER BY ObjectType, ObjectTypeAlternative");
    }
    // Everything the removals may touch, to show that a refused one changed nothing.
    std::vector<std::vector<int>> snapshot()
    {
        // Rules, connector rules and model types are joined into one list, each part sorted so
        // that two snapshots can be compared directly. The alternatives are not included: tests
        // that care about them check them apart, and a snapshot can still be taken after that
        // table has been dropped.
        auto all = repo->rows("SELECT * FROM dbModelObject ORDER BY ModelType, ListPosition, ObjectType");
        for (auto& r : repo->rows("SELECT ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition "
                                  "FROM dbModelConnector ORDER BY 1, 2, 3, 4, 5"))
            all.push_back(r);
        for (auto& r : repo->rows("SELECT ModelType, AvailableSinceLevelOne FROM dbModelType ORDER BY ModelType"))
            all.push_back(r);
        return all;
    }
    // Valid only once SetUp has created the repository, which owns the database object.
    kClassVimoDatabase& db() { return repo->Database; }
    std::unique_ptr<RulesRepository> repo;
};

// The handler captures this object, so the destructor must take it out again or a later message
// would write into a dead list. It clears whatever handler is set, so two recorders should not
// overlap.
class MessageRecorder
{
public:
    MessageRecorder() { kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; }); }
    ~MessageRecorder() { kfgSetPlainMessageHandler({}); }
    QStringList Messages;
};

}  // namespace

// The mapping is a static function that needs no repository, so this is a plain test outside the
// backend suite.
TEST(RuleEditMap, ModelTypeDimension)
{
    // Several model types can share a dimension, such as 20, 233 and 234 in 13. Numbers without a
    // dimension of their own, negative ones included, give 99. The rows 40 and 239 for dimension
    // 20 explain which model types the dimension removal below takes.
    const struct { int modelType, dimension; } cases[] = {
        {10, 10}, {30, 10}, {231, 10}, {232, 10}, {20, 13}, {233, 13}, {234, 13}, {150, 16}, {235, 16}, {236, 16},
        {21, 17}, {237, 17}, {238, 18}, {40, 20}, {239, 20}, {41, 21}, {42, 21}, {50, 30}, {240, 30}, {60, 40},
        {70, 50}, {80, 60}, {81, 60}, {90, 61}, {100, 61}, {111, 62}, {110, 70}, {120, 80}, {160, 80}, {170, 80},
        {112, 90}, {0, 99}, {241, 99}, {250, 99}, {-5, 99}, {11, 99}, {255, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassVimoDatabase::cModTypeDimension(c.modelType), c.dimension) << c.modelType;
}

TEST_P(RuleEdit, ProtectedDimensionsAreRefusedWithTheMessage)
{
    const auto before = snapshot();
    // The recorder lives for one pass, so the comparison proves exactly one message per refused
    // dimension, not just one in total.
    for (int dimension : {10, 11, 13, 16, 17, 18}) {
        MessageRecorder recorder;
        EXPECT_FALSE(db().cDimensionTypeDelete(dimension)) << dimension;
        EXPECT_EQ(recorder.Messages, QStringList{"Cannot delete data from all dimension Process - System protected"}) << dimension;
    }
    EXPECT_EQ(snapshot(), before);
}

// Dimension 20 reaches the rules by two ways: its object types disappear from every model type,
// and the model types mapped to it, 40 and 239, are removed as well. Of the eight alternative
// rows, two go with types 20 and 21 and two with the purge of 250, which leaves four.
TEST_P(RuleEdit, DimensionRemovalTakesItsObjectTypesAndModelTypes)
{
    ASSERT_TRUE(db().cDimensionTypeInUse(20));
    const QString organisation = "(20, 21, 22, 23, 24, 25, 26, 112, 120, 220)";
    // Both counts must be taken before the removal, as they are the yardstick for what has to
    // survive it.
    const int textRulesOfModel10 = count("ModelType = 10 AND ObjectType = 80");
    // Model type 21 maps to dimension 17, so it stays and loses only its organisation rules.
    const int otherRulesOf21 = count("ModelType = 21 AND ObjectType NOT IN " + organisation);
    EXPECT_TRUE(db().cDimensionTypeDelete(20));
    EXPECT_EQ(count("ObjectType IN " + organisation), 0);
    EXPECT_EQ(count("ObjectTypeOrigin IN " + organisation + " OR ObjectTypeDestiny IN " + organisation, "dbModelConnector"), 0);
    EXPECT_EQ(count("ModelType = 40"), 0);
    EXPECT_EQ(count("ModelType = 40", "dbModelConnector"), 0);
    // A removed model type keeps its row in dbModelType; only the flag falls to 0.
    EXPECT_EQ(count("ModelType IN (40, 239) AND AvailableSinceLevelOne = 0", "dbModelType"), 2);
    // 26 model types less the two removed leaves 24 with the flag untouched.
    EXPECT_EQ(count("ModelType NOT IN (40, 239) AND AvailableSinceLevelOne = 1", "dbModelType"), 24);
    EXPECT_EQ(count("ModelType = 10 AND ObjectType = 80"), textRulesOfModel10);
    EXPECT_EQ(count("ModelType = 21"), otherRulesOf21);
    // The organisation types' alternatives go with them; the model-type removals then purge
    // those of 250, which no rule names.
    EXPECT_EQ(alternatives(), (std::vector<std::vector<int>>{{5, 10}, {10, 5}, {47, 48}, {48, 47}}));
    EXPECT_FALSE(db().cDimensionTypeInUse(20));
    // Dimension 21 shares the tables but not the types, so it must still count as used.
    EXPECT_TRUE(db().cDimensionTypeInUse(21));
}

// No object type of the fixture and no model type maps to 77. Having nothing to remove counts as
// success, unlike the refusal of the protected dimensions.
TEST_P(RuleEdit, DimensionWithoutTypesChangesNothing)
{
    const auto before = snapshot();
    EXPECT_TRUE(db().cDimensionTypeDelete(77));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(db().cDimensionTypeInUse(77));
}

TEST_P(RuleEdit, ModelTypeRemovalEmptiesSubLevelSlotsAndPurgesUnusedAlternatives)
{
    // Without at least one slot that holds 233, the later checks for zero would pass without
    // proving anything.
    ASSERT_GT(count("SubLevelType3 = 233"), 0);
    EXPECT_TRUE(db().cModTypeDelete(233));
    EXPECT_FALSE(db().cModTypeInUse(233));
    EXPECT_EQ(count("ModelType = 233", "dbModelConnector"), 0);
    EXPECT_EQ(repo->rows("SELECT AvailableSinceLevelOne FROM dbModelType WHERE ModelType = 233"), (std::vector<std::vector<int>>{{0}}));
    // Rules of other model types can name the removed type in any of five slots, so each is
    // checked. An emptied slot holds -1 and the rule itself stays.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(count(QStringLiteral("SubLevelType%1 = 233").arg(slot)), 0) << slot;
    // Process in model type 10: slot 3 held 233 and is now empty with its flag cleared; the others stay.
    EXPECT_EQ(repo->rows("SELECT SubLevelType1, SublevelWithOcc1, SubLevelType2, SubLevelType3, SublevelWithOcc3, "
                         "SubLevelType5, SublevelWithOcc5 FROM dbModelObject WHERE ModelType = 10 AND ListPosition = 12"),
              (std::vector<std::vector<int>>{{231, 1, 150, -1, 0, 238, 1}}));
    // 250 is named by no rule: its alternatives go, whatever the removed model type was.
    EXPECT_EQ(alternatives(), (std::vector<std::vector<int>>{{5, 10}, {10, 5}, {20, 21}, {21, 20}, {47, 48}, {48, 47}}));
    EXPECT_TRUE(db().cModTypeInUse(231));
}

TEST_P(RuleEdit, ObjectRemovalFromOneModelTypeKeepsAlternativesStillInUse)
{
    // The object type comes first and the model type second, the reverse of the order in the SQL
    // conditions below.
    EXPECT_TRUE(db().cModObjDelete(10, 30));
    EXPECT_EQ(count("ModelType = 30 AND ObjectType = 10"), 0);
    EXPECT_EQ(count("ModelType = 30 AND (ObjectTypeOrigin = 10 OR ObjectTypeDestiny = 10)", "dbModelConnector"), 0);
    // Type 5 is an alternative of 10, but its connector rules are its own and must stay.
    EXPECT_GT(count("ModelType = 30 AND ObjectTypeOrigin = 5", "dbModelConnector"), 0);
    // Type 10 still has rules in other model types, which is why its alternatives are kept in the
    // list at the end.
    EXPECT_TRUE(db().cObjectTypeInUse(10));

    // Mental-map subjects exist only in model type 170: their alternatives go both ways.
    EXPECT_TRUE(db().cModObjDelete(47, 170));
    EXPECT_FALSE(db().cObjectTypeInUse(47));
    EXPECT_EQ(count("ModelType = 170 AND (ObjectTypeOrigin = 47 OR ObjectTypeDestiny = 47)", "dbModelConnector"), 0);
    // Only connector rules with 47 at one end go; the one from 48 to 48 stays.
    EXPECT_EQ(count("ModelType = 170 AND ObjectTypeOrigin = 48 AND ObjectTypeDestiny = 48", "dbModelConnector"), 1);
    // Both 47/48 rows are gone, but the 250 rows remain although no rule names 250. Removing an
    // object type cleans up only that type, while removing a model type purges every unused one.
    EXPECT_EQ(alternatives(), (std::vector<std::vector<int>>{{5, 10}, {10, 5}, {10, 250}, {20, 21}, {21, 20}, {250, 10}}));
}

TEST_P(RuleEdit, OccurrenceFormRemovalMatchesConnectorsOnTheOccurrenceType)
{
    // Three extra connector rules tell the two numbers apart: 146, the occurrence type, stands
    // once as origin and once as destiny, and 20, the object type, stands once as origin. Only the
    // first two may go.
    exec("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition) VALUES (233, 146, 11, 19, 1)");
    exec("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition) VALUES (233, 11, 146, 19, 1)");
    exec("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition) VALUES (233, 20, 11, 19, 1)");
    // Model type 150 also has rules that end at 146, so it shows whether the removal stays within
    // 233.
    const int laneRulesOf150 = count("ModelType = 150 AND ObjectTypeDestiny = 146", "dbModelConnector");
    ASSERT_GT(laneRulesOf150, 0);

    EXPECT_TRUE(db().cModObjDeleteWithOcc(20, 146, 233));
    EXPECT_EQ(count("ModelType = 233 AND (ObjectTypeOrigin = 146 OR ObjectTypeDestiny = 146)", "dbModelConnector"), 0);
    EXPECT_EQ(count("ModelType = 233 AND ObjectTypeOrigin = 20", "dbModelConnector"), 1);
    EXPECT_EQ(count("ModelType = 150 AND ObjectTypeDestiny = 146", "dbModelConnector"), laneRulesOf150);
    EXPECT_EQ(count("ModelType = 233 AND ObjectType = 20 AND ObjOccType = 146"), 0);
    // The other form of the same object type in the same model type is left in place.
    EXPECT_EQ(count("ModelType = 233 AND ObjectType = 20 AND ObjOccType = 148"), 1);
    EXPECT_EQ(count("ObjectType = 20 AND ObjOccType = 146"), 2);  // model types 20 and 150
    // Type 20 still has rules elsewhere, so both directions of its pair with 21 survive.
    EXPECT_EQ(count("(ObjectType = 20 AND ObjectTypeAlternative = 21) OR (ObjectType = 21 AND ObjectTypeAlternative = 20)",
                    "dbObjectTypeAlternative"), 2);

    // A negative occurrence type names no rule.
    const auto before = snapshot();
    // The call succeeds without touching a row, so true does not prove that something was removed.
    EXPECT_TRUE(db().cModObjDeleteWithOcc(20, -1, 20));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(RuleEdit, RefusedStatementUndoesTheWholeRemoval)
{
    // With this table gone, a removal fails when it comes to the alternatives, and whatever it
    // deleted before that has to come back.
    exec("DROP TABLE dbObjectTypeAlternative");
    const auto before = snapshot();
    // Each case starts from the state the one before it restored, so a single faulty rollback
    // would also show up in the cases after it.
    const struct { const char* name; std::function<bool()> removal; } cases[] = {
        {"cModObjDeleteAll", [&] { return db().cModObjDeleteAll(47); }},
        {"cModTypeDelete", [&] { return db().cModTypeDelete(233); }},
        {"cModObjDelete", [&] { return db().cModObjDelete(47, 170); }},
        {"cDimensionTypeDelete", [&] { return db().cDimensionTypeDelete(20); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.removal()) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
        // A transaction left open would swallow the next case and hide whether its own rollback
        // works.
        EXPECT_FALSE(repo->Connection.InTransaction()) << c.name;
    }
}

TEST_P(RuleEdit, RefusedRuleDeletionRestoresTheConnectorRulesDeletedBefore)
{
    // Makes the database refuse to delete rules of model types 30 and 233 while other tables and
    // model types stay writable, so the failure comes in the middle of a removal.
    ASSERT_TRUE(repo->refuse("keep_rules", "dbModelObject", "DELETE", "OLD.ModelType IN (30, 233)")) << repo->Problem.toStdString();
    const auto before = snapshot();
    EXPECT_FALSE(db().cModObjDelete(10, 30));
    EXPECT_FALSE(db().cModObjDeleteWithOcc(20, 146, 233));
    EXPECT_FALSE(db().cModTypeDelete(233));
    // This removal spans all model types, and a single refused row must undo it for the others
    // too.
    EXPECT_FALSE(db().cModObjDeleteAll(11));
    EXPECT_EQ(snapshot(), before);
    // The snapshot leaves out the alternatives, so the eight fixture rows are counted here.
    EXPECT_EQ(alternatives().size(), 8u);
    EXPECT_FALSE(repo->Connection.InTransaction());
    // Rules outside the refused model types still go.
    EXPECT_TRUE(db().cModObjDelete(10, 20));
    EXPECT_EQ(count("ModelType = 20 AND ObjectType = 10"), 0);
}

TEST_P(RuleEdit, ToolbarQueriesAndHiding)
{
    // The occurrence value matters as much as the types: in 233, type 10 is shown for -1 and for 5
    // but not for 0, so 0 is not another way to say "no occurrence type".
    const struct { int objectType, occurrence, modelType; bool onToolbar; } cases[] = {
        {10, -1, 233, true},   // 73:10
        {10, 5, 233, true},    // 72:10/5
        {10, 0, 233, false},   // 0 matches stored zeros only, and there are none
        {5, -1, 233, false},   // 71:5h
        {10, -1, 238, false},  // 12:10h
        {10, 5, 238, false},   // 11:10/5h
        {20, 146, 20, true},
        {20, 148, 150, true},
        {80, -1, 240, true},
        {59, -1, 150, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().cModObjOnToolbarWithOcc(c.objectType, c.occurrence, c.modelType), c.onToolbar)
            << c.objectType << "/" << c.occurrence << " in " << c.modelType;
    EXPECT_TRUE(db().cModObjOnToolbar(10, 233));
    EXPECT_FALSE(db().cModObjOnToolbar(10, 238));
    EXPECT_FALSE(db().cModObjOnToolbar(10, 241));

    // Hiding form 5 leaves the query with -1 true. Only after hiding with -1 as well does the
    // query without an occurrence type turn false.
    EXPECT_TRUE(db().cModObjHideOnToolbarWithOcc(10, 5, 233));
    EXPECT_FALSE(db().cModObjOnToolbarWithOcc(10, 5, 233));
    EXPECT_TRUE(db().cModObjOnToolbarWithOcc(10, -1, 233));
    EXPECT_TRUE(db().cModObjHideOnToolbarWithOcc(10, -1, 233));
    EXPECT_FALSE(db().cModObjOnToolbar(10, 233));

    // Without an occurrence type all forms of the object type are hidden at once, but only in the
    // model type named: the two in 150 stay visible.
    EXPECT_TRUE(db().cModObjHideOnToolbar(20, 20));
    EXPECT_EQ(count("ModelType = 20 AND ObjectType = 20 AND AvailableOnToolbar = 1"), 0);
    EXPECT_EQ(count("ModelType = 150 AND ObjectType = 20 AND AvailableOnToolbar = 1"), 2);

    // A pair without a rule: nothing to change, not a failure.
    const auto before = snapshot();
    EXPECT_TRUE(db().cModObjHideOnToolbar(10, 241));
    EXPECT_EQ(snapshot(), before);

    // Without the table the statements fail and everything returns false. For the queries this
    // looks the same as a plain "no", so a caller cannot tell the two apart.
    exec("DROP TABLE dbModelObject");
    EXPECT_FALSE(db().cModObjHideOnToolbar(10, 10));
    EXPECT_FALSE(db().cModObjHideOnToolbarWithOcc(10, 5, 10));
    EXPECT_FALSE(db().cModObjOnToolbar(10, 10));
    EXPECT_FALSE(db().cModTypeInUse(10));
}

TEST_P(RuleEdit, CreationFlagOfTheFirstRuleInListOrder)
{
    EXPECT_TRUE(db().cModObjGetCanCreateDef(10, 10));
    // No rule exists for this pair, and the answer is then false.
    EXPECT_FALSE(db().cModObjGetCanCreateDef(10, 250));
    EXPECT_TRUE(db().cModObjSetCanCreateDef(10, 10, false));
    // Type 10 has two rules in model type 10, and setting the flag changes both, although reading
    // it looks at just one.
    EXPECT_EQ(count("ModelType = 10 AND ObjectType = 10 AND CanCreateObjectDef = 0"), 2);
    EXPECT_FALSE(db().cModObjGetCanCreateDef(10, 10));
    EXPECT_TRUE(db().cModObjSetCanCreateDef(10, 250, true));  // no rule: accepted, nothing changed

    // Organizational unit in model type 20 has rules at positions 1, 2 and 20: position 1 answers.
    exec("UPDATE dbModelObject SET CanCreateObjectDef = 0 WHERE ModelType = 20 AND ObjectType = 20 AND ListPosition = 1");
    // The rules at positions 2 and 20 still hold 1, so one permissive rule further down does not
    // help.
    EXPECT_FALSE(db().cModObjGetCanCreateDef(20, 20));
    // Now the reverse: position 1 holds 1 and the others 0. The answer true rules out that all
    // rules must agree.
    exec("UPDATE dbModelObject SET CanCreateObjectDef = CASE WHEN ListPosition = 1 THEN 1 ELSE 0 END "
         "WHERE ModelType = 20 AND ObjectType = 20");
    EXPECT_TRUE(db().cModObjGetCanCreateDef(20, 20));
    // An unset flag reads as false, and so does the 2 tried next: only the stored value 1 permits
    // creation.
    exec("UPDATE dbModelObject SET CanCreateObjectDef = NULL WHERE ModelType = 20 AND ObjectType = 20");
    EXPECT_FALSE(db().cModObjGetCanCreateDef(20, 20));
    exec("UPDATE dbModelObject SET CanCreateObjectDef = 2 WHERE ModelType = 20 AND ObjectType = 20");
    EXPECT_FALSE(db().cModObjGetCanCreateDef(20, 20));
}

TEST_P(RuleEdit, CreationFlagForADimensionTouchesOnlyItsObjectTypes)
{
    // The two counts split the rules of model type 20 into those that must change and the rest.
    const int rulesOf20 = count("ModelType = 20");
    const int organisationRulesOf20 = count("ModelType = 20 AND ObjectType IN (20, 21, 22, 23, 24, 25, 26, 112, 120, 220)");
    ASSERT_GT(organisationRulesOf20, 0);
    // One 20 is the dimension and the other the model type, so this call does not show which comes
    // first.
    EXPECT_TRUE(db().cModObjSetCanCreateDefDimension(20, 20, false));
    EXPECT_EQ(count("ModelType = 20 AND CanCreateObjectDef = 0"), organisationRulesOf20);
    EXPECT_EQ(count("ModelType = 20 AND CanCreateObjectDef = 1"), rulesOf20 - organisationRulesOf20);
    // The organisation types have rules in other model types too, and those must keep their flag.
    EXPECT_EQ(count("ModelType <> 20 AND CanCreateObjectDef = 0"), 0);
    EXPECT_TRUE(db().cModObjSetCanCreateDefDimension(20, 20, true));
    // Switching back leaves no 0 anywhere, so the seeded rules all start with the flag set and the
    // counts above are exact.
    EXPECT_EQ(count("CanCreateObjectDef = 0"), 0);

    // Which object types belong to a dimension is read from this table, so without it both calls
    // have to report false.
    exec("DROP TABLE dbObjectType");
    EXPECT_FALSE(db().cModObjSetCanCreateDefDimension(20, 20, true));
    EXPECT_FALSE(db().cDimensionTypeInUse(20));
}

// Runs every RuleEdit test once per backend and ends its name in SQLite or MariaDB, so a failure
// shows at once which database it concerns.
INSTANTIATE_TEST_SUITE_P(Backends, RuleEdit, ::testing::Values(RulesBackend::SQLite, RulesBackend::MariaDB),
                         [](const auto& pInfo) { return pInfo.param == RulesBackend::SQLite ? "SQLite" : "MariaDB"; });
