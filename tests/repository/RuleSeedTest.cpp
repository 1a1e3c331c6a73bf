// The seeds of the default composition rules on real SQLite and MariaDB repositories: what they
// write, read back through a separate plain connection, and what a refused statement leaves.
#include "RulesRepository.h"

#include "platform/AdoError.h"
#include "repository/kCompositionRules.h"
#include "repository/kSeedProgress.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The columns stand in the order in which expectedModelObjects pushes its fields, because the
// tests compare rows as plain integer vectors, position by position. A column moved here has to
// move there too. The first three columns settle the row order as long as no two rows share all
// three.
const char* const ModelObjectSelect =
    "SELECT ModelType, ListPosition, ObjectType, ObjOccType, AvailableOnToolbar, CanCreateObjectDef, "
    "SubLevelType1, SublevelWithOcc1, SubLevelType2, SublevelWithOcc2, SubLevelType3, SublevelWithOcc3, "
    "SubLevelType4, SublevelWithOcc4, SubLevelType5, SublevelWithOcc5 FROM dbModelObject "
    "ORDER BY ModelType, ListPosition, ObjectType";
// The sort covers all five columns, so two rows that tie are identical and their mutual order
// can't change a comparison. That matters because tests put the same connector rule into this
// table twice.
const char* const ModelConnectorSelect =
    "SELECT ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition FROM dbModelConnector "
    "ORDER BY ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition";

// The default rules as the reader sees them once stored: sorted, a "none" code read as NULL (-1).
std::vector<std::vector<int>> expectedModelObjects()
{
    // Turns the code 0 into -1, the value rows() gives for NULL. It is applied to ObjOccType and
    // the five SubLevelType fields only: an ObjOccType of 0 is expected back as -1, while a
    // SublevelWithOcc1 of 0 is expected back as 0.
    auto code = [](int v) { return v == 0 ? -1 : v; };
    std::vector<std::vector<int>> rows;
    for (const auto& r : kfgDefaultModelObjectRules())
        rows.push_back({r.ModelType, r.ListPosition, r.ObjectType, code(r.ObjOccType), r.AvailableOnToolbar,
                        r.CanCreateObjectDef, code(r.SubLevelType1), r.SublevelWithOcc1, code(r.SubLevelType2),
                        r.SublevelWithOcc2, code(r.SubLevelType3), r.SublevelWithOcc3, code(r.SubLevelType4),
                        r.SublevelWithOcc4, code(r.SubLevelType5), r.SublevelWithOcc5});
    // Vectors compare element by element from the left, which gives the same order as the ORDER BY
    // of ModelObjectSelect, whose sort columns are the first three elements.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Unlike the object rules, no field is translated here: a 0 in a connector rule is expected to be
// read back as 0.
std::vector<std::vector<int>> expectedModelConnectors()
{
    std::vector<std::vector<int>> rows;
    for (const auto& r : kfgDefaultModelConnectorRules())
        rows.push_back({r.ModelType, r.ObjectTypeOrigin, r.ObjectTypeDestiny, r.ConnectorType, r.ComboPosition});
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A snapshot of the seed's result counters, so that one EXPECT_EQ checks them together and a
// failure prints them all.
struct Counters
{
    // The tests and counters() fill these by position, so the order is part of the contract. For
    // example, {808, 1, 0, 807, 0} means 808 rules, one inserted, none failed to insert, 807
    // updated and none failed to update.
    int rows, insertDone, insertFailed, updateDone, updateFailed;
    bool operator==(const Counters&) const = default;
};

// Has to be called before the next seed on the same object, which overwrites the counters with its
// own.
Counters counters(const kClassVimoDatabase& pDb)
{
    return {pDb.SeedRowCount, pDb.SeedInsertDone, pDb.SeedInsertFailed, pDb.SeedUpdateDone, pDb.SeedUpdateFailed};
}

// GoogleTest finds this operator through the argument's namespace when a comparison fails; without
// it the struct would be printed as raw bytes. {4286, 0, 4285, 0, 1} comes out as "rows 4286,
// inserts 0/4285 failed, updates 0/1 failed".
std::ostream& operator<<(std::ostream& pOut, const Counters& c)
{
    return pOut << "rows " << c.rows << ", inserts " << c.insertDone << "/" << c.insertFailed << " failed, updates "
                << c.updateDone << "/" << c.updateFailed << " failed";
}

// Stands in for the progress window: counts steps and message pumps.
class ProgressRecorder : public kSeedProgress
{
public:
    // A new range changes the maximum but leaves Position where it was, so the recorder itself
    // never starts the count again between two seeds.
    void cSetRange(int pMinimum, int pMaximum) override { Maximum = pMaximum; }
    void cSetPosition(int pPosition) override { Position = pPosition; }
    int cPosition() const override { return Position; }
    int cMaximum() const override { return Maximum; }
    void cSetVisible(bool) override {}
    // Only counts the call; no event loop runs, so nothing else can happen in the middle of a seed
    // under test.
    void cProcessMessages() override { ++Pumps; }
    int Position = 0;
    int Maximum = 0;
    int Pumps = 0;
};

// Each test runs once per backend, and each run gets a new fixture with a repository of its own,
// so edits, triggers and dropped tables don't reach the next test.
class RuleSeed : public ::testing::TestWithParam<RulesBackend>
{
protected:
    void SetUp() override
    {
        // The constructor of RulesRepository reports failure through Ready and Problem. The check
        // belongs in SetUp because a fatal failure here keeps the test body from running on a
        // half-built repository.
        repo = std::make_unique<RulesRepository>(GetParam());
        ASSERT_TRUE(repo->Ready) << repo->Problem.toStdString();
    }
    kClassVimoDatabase& db() { return repo->Database; }
    std::unique_ptr<RulesRepository> repo;
};

}  // namespace

TEST_P(RuleSeed, EmptyTablesReceiveExactlyTheDefaultRules)
{
    db().SeedInsertFailed = 7;  // left over from an earlier run; cleared by the seed
    ASSERT_TRUE(db().FSeedModelObject()) << db().LastError.toStdString();
    // The tables start empty, so each rule is an insert and no update is counted. The 7 set above
    // must have gone, or insertFailed would not be 0.
    EXPECT_EQ(counters(db()), (Counters{808, 808, 0, 0, 0}));
    ASSERT_TRUE(db().FSeedModelConnector()) << db().LastError.toStdString();
    // The counters start again with each seed: 4286 is the connector rules alone, not 808 + 4286.
    EXPECT_EQ(counters(db()), (Counters{4286, 4286, 0, 0, 0}));

    EXPECT_EQ(repo->rows(ModelObjectSelect), expectedModelObjects());
    EXPECT_EQ(repo->rows(ModelConnectorSelect), expectedModelConnectors());

    // Per model type, as the descriptions state them.
    const std::vector<std::vector<int>> objectCounts = repo->rows(
        "SELECT ModelType, COUNT(*) FROM dbModelObject GROUP BY ModelType ORDER BY ModelType");
    const std::vector<std::vector<int>> connectorCounts = repo->rows(
        "SELECT ModelType, COUNT(*) FROM dbModelConnector GROUP BY ModelType ORDER BY ModelType");
    // Pairs of model type and number of rules. The second numbers add up to the 808 of the
    // counters, so a rule added to or taken from the defaults changes this table, the total and
    // the other tests that name 808.
    const std::vector<std::vector<int>> expectedObjects = {
        {10, 39}, {20, 73}, {21, 81}, {30, 24}, {40, 27}, {41, 24}, {42, 26}, {50, 24}, {60, 28}, {70, 21}, {80, 23}, {90, 20},
        {100, 19}, {110, 23}, {111, 34}, {112, 22}, {120, 32}, {150, 85}, {160, 24}, {170, 19}, {231, 39}, {233, 32}, {238, 43}, {240, 26}};
    // These add up to 4286 in the same way. Both lists are in ascending model type, as the queries
    // return them.
    const std::vector<std::vector<int>> expectedConnectors = {
        {10, 102}, {20, 615}, {21, 2434}, {30, 42}, {40, 63}, {41, 43}, {42, 49}, {50, 29}, {60, 108}, {70, 12}, {80, 12}, {90, 6},
        {100, 4}, {110, 17}, {111, 89}, {112, 18}, {120, 43}, {150, 198}, {160, 14}, {170, 6}, {231, 102}, {233, 123}, {238, 140}, {240, 17}};
    EXPECT_EQ(objectCounts, expectedObjects);
    EXPECT_EQ(connectorCounts, expectedConnectors);

    // A "none" slot is NULL whatever its flag; the flag keeps its own value.
    EXPECT_EQ(repo->rows("SELECT SubLevelType1, SublevelWithOcc1, ObjOccType FROM dbModelObject "
                         "WHERE ModelType = 50 AND ListPosition = 32 AND ObjectType = 34"),
              (std::vector<std::vector<int>>{{-1, 1, -1}}));
}

TEST_P(RuleSeed, ReseedReplacesChangedRulesAndIsIdempotent)
{
    ASSERT_TRUE(db().FSeedModelObject());
    ASSERT_TRUE(db().FSeedModelConnector());
    // The user's edits: a rule removed, a flag changed, a rule of their own, a rule held twice.
    ASSERT_TRUE(repo->exec("DELETE FROM dbModelObject WHERE ModelType = 10 AND ListPosition = 20"));
    ASSERT_TRUE(repo->exec("UPDATE dbModelObject SET AvailableOnToolbar = 0, ObjOccType = 7 WHERE ModelType = 240"));
    // Model type 241 has no default rule, so this row can only disappear through the clearing of
    // the whole table; writing the defaults alone would leave it behind.
    ASSERT_TRUE(repo->exec("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType) VALUES (241, 1, 80)"));
    ASSERT_TRUE(repo->exec("UPDATE dbModelConnector SET ComboPosition = 9 WHERE ModelType = 21"));
    ASSERT_TRUE(repo->exec("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, "
                           "ComboPosition) VALUES (10, 5, 5, 35, 1)"));

    // The first run has to mend the edits above, the second starts from the default rules
    // themselves. Both must end with the same rows and the same counters: a table is emptied and
    // filled again, so even unchanged rules count as inserts.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(db().FSeedModelObject()) << "run " << run;
        EXPECT_EQ(counters(db()), (Counters{808, 808, 0, 0, 0})) << "run " << run;
        ASSERT_TRUE(db().FSeedModelConnector()) << "run " << run;
        EXPECT_EQ(counters(db()), (Counters{4286, 4286, 0, 0, 0})) << "run " << run;
        EXPECT_EQ(repo->rows(ModelObjectSelect), expectedModelObjects()) << "run " << run;
        EXPECT_EQ(repo->rows(ModelConnectorSelect), expectedModelConnectors()) << "run " << run;
    }
}

TEST_P(RuleSeed, RefusedRowLeavesTheOldRulesAndReportsFailure)
{
    ASSERT_TRUE(db().FSeedModelObject());
    ASSERT_TRUE(db().FSeedModelConnector());
    // This edit and the next make the stored rules differ from the defaults. Otherwise rules that
    // were kept could not be told from rules that were written again.
    ASSERT_TRUE(repo->exec("UPDATE dbModelObject SET AvailableOnToolbar = 0 WHERE ModelType = 10"));
    ASSERT_TRUE(repo->exec("DELETE FROM dbModelConnector WHERE ModelType = 231"));
    // Taken after the edits and before the triggers, so it is exactly the state that the failed
    // seeds must leave.
    const auto objectsBefore = repo->rows(ModelObjectSelect);
    const auto connectorsBefore = repo->rows(ModelConnectorSelect);
    // The last model type of each seed is refused, after hundreds of rows went in.
    ASSERT_TRUE(repo->refuse("refuse_object", "dbModelObject", "INSERT", "NEW.ModelType = 240")) << repo->Problem.toStdString();
    ASSERT_TRUE(repo->refuse("refuse_connector", "dbModelConnector", "INSERT", "NEW.ModelType = 240")) << repo->Problem.toStdString();

    ProgressRecorder progress;
    db().SeedProgressBar = &progress;
    EXPECT_FALSE(db().FSeedModelObject());
    // A failed seed counts all its rules as failed inserts, including those that went in before
    // the refused one and were then undone. Done stays at 0 because nothing of it remains.
    EXPECT_EQ(counters(db()), (Counters{808, 0, 808, 0, 0}));
    EXPECT_GT(progress.Position, 0);  // rows written before the refused one, then undone
    // Model type 240 has 26 object rules and comes last, so at most 808 - 26 = 782 rows can go in
    // before the first refusal.
    EXPECT_LE(progress.Position, 808 - 26);
    EXPECT_FALSE(db().LastError.isEmpty());
    EXPECT_FALSE(db().FSeedModelConnector());
    EXPECT_EQ(counters(db()), (Counters{4286, 0, 4286, 0, 0}));

    // The reader is another connection and sees committed data only, so equality here shows that
    // the undo reached the database and not just the seed's own view.
    EXPECT_EQ(repo->rows(ModelObjectSelect), objectsBefore);
    EXPECT_EQ(repo->rows(ModelConnectorSelect), connectorsBefore);
    EXPECT_FALSE(repo->Connection.InTransaction());
}

TEST_P(RuleSeed, RefusedClearUpdatesPresentRulesWithoutCopyingThem)
{
    ASSERT_TRUE(db().FSeedModelObject());
    ASSERT_TRUE(db().FSeedModelConnector());
    // A rule missing, a value changed, a foreign rule, and (the table has no key) a rule twice.
    ASSERT_TRUE(repo->exec("DELETE FROM dbModelObject WHERE ModelType = 10 AND ListPosition = 20"));
    ASSERT_TRUE(repo->exec("UPDATE dbModelObject SET ObjOccType = 7, SublevelWithOcc5 = 0 WHERE ModelType = 10 AND ListPosition = 10"));
    ASSERT_TRUE(repo->exec("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType) VALUES (241, 1, 80)"));
    ASSERT_TRUE(repo->exec("UPDATE dbModelConnector SET ComboPosition = 9 WHERE ModelType = 20 AND ConnectorType = 66"));
    ASSERT_TRUE(repo->exec("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, "
                           "ComboPosition) VALUES (10, 5, 5, 35, 4)"));
    // The condition holds for any row, so a DELETE that meets a row is refused. The trigger has to
    // come after the DELETE above, which prepares the missing rule.
    ASSERT_TRUE(repo->refuse("keep_objects", "dbModelObject", "DELETE", "1 = 1")) << repo->Problem.toStdString();
    ASSERT_TRUE(repo->refuse("keep_connectors", "dbModelConnector", "DELETE", "1 = 1")) << repo->Problem.toStdString();

    ProgressRecorder progress;
    db().SeedProgressBar = &progress;
    ASSERT_TRUE(db().FSeedModelObject()) << db().LastError.toStdString();
    // One rule was deleted, so one is inserted and the other 807 are found and updated. A refused
    // clear is not a failure of the seed: it returns true.
    EXPECT_EQ(counters(db()), (Counters{808, 1, 0, 807, 0}));
    EXPECT_EQ(progress.Position, 808);
    ASSERT_TRUE(db().FSeedModelConnector()) << db().LastError.toStdString();
    // No connector rule is missing, so all 4286 are updates. They are counted by rule, not by row
    // touched: the rule held twice adds one.
    EXPECT_EQ(counters(db()), (Counters{4286, 0, 0, 4286, 0}));

    auto objects = expectedModelObjects();
    // The foreign rule survives because nothing could be cleared. Its insert named three of the
    // sixteen columns, and the other thirteen are NULL, read as -1.
    objects.push_back({241, 1, 80, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(repo->rows(ModelObjectSelect), objects);
    auto connectors = expectedModelConnectors();
    // The second copy went in with place 4. The update reaches both copies, so the rule ends up
    // twice with its default place 1.
    connectors.push_back({10, 5, 5, 35, 1});
    std::sort(connectors.begin(), connectors.end());
    EXPECT_EQ(repo->rows(ModelConnectorSelect), connectors);
}

TEST_P(RuleSeed, FailureInsideTheCallersTransactionUndoesOnlyTheSeed)
{
    ASSERT_TRUE(db().FSeedModelObject());
    ASSERT_TRUE(repo->refuse("refuse_object", "dbModelObject", "INSERT", "NEW.ModelType = 240")) << repo->Problem.toStdString();
    const auto before = repo->rows(ModelObjectSelect);

    // The transaction belongs to the test, so the failing seed may undo its own rows but must
    // neither roll back nor commit this one.
    repo->Connection.BeginTrans();
    ASSERT_TRUE(db().FSQLExec(db().pQuery, "UPDATE dbModelType SET AvailableSinceLevelOne = 1", false));
    // The witness row: it is written before the seed fails and must still be there after the
    // commit.
    ASSERT_TRUE(db().FSQLExec(db().pQuery, "INSERT INTO dbModelType (ModelType, Description) VALUES (99, 'kept')", false));
    EXPECT_FALSE(db().FSeedModelObject());
    EXPECT_TRUE(repo->Connection.InTransaction());
    repo->Connection.CommitTrans();

    // Read after CommitTrans, since the reader cannot see the other connection's uncommitted rows.
    EXPECT_EQ(repo->rows(ModelObjectSelect), before);
    EXPECT_EQ(repo->scalar("SELECT COUNT(*) FROM dbModelType WHERE ModelType = 99"), 1);
}

TEST_P(RuleSeed, ProgressMovesOncePerRowAndIsOptional)
{
    ProgressRecorder progress;
    db().SeedProgressBar = &progress;
    ASSERT_TRUE(db().FSeedModelObject());
    ASSERT_TRUE(db().FSeedModelConnector());
    // The total of 5094 steps shows that the position moves on from the first seed to the second.
    EXPECT_EQ(progress.Position, 808 + 4286);
    EXPECT_GT(progress.Pumps, 0);  // the interface stays alive during the seed
    // A null pointer means no progress display, and the seed must then run the same without one.
    db().SeedProgressBar = nullptr;
    ASSERT_TRUE(db().FSeedModelObject());
    EXPECT_EQ(repo->scalar("SELECT COUNT(*) FROM dbModelObject"), 808);
}

TEST_P(RuleSeed, TiedComboPlacesResolveToTheRuleWrittenFirst)
{
    // In each of the four pairs, connector types 8 and 65 share place 1 and 66 has place 2.
    // Sorting by place alone would leave the first two in no fixed order; the type as second key
    // puts 8 first.
    ASSERT_TRUE(db().FSeedModelConnector());
    // The order in which the rules of a pair are read: combo place, then connector type.
    for (int origin : {32, 33})
        for (int destiny : {16, 17})
            EXPECT_EQ(repo->rows(QStringLiteral("SELECT ConnectorType, ComboPosition FROM dbModelConnector WHERE ModelType = 20 "
                                                "AND ObjectTypeOrigin = %1 AND ObjectTypeDestiny = %2 "
                                                "ORDER BY ComboPosition, ConnectorType").arg(origin).arg(destiny)),
                      (std::vector<std::vector<int>>{{8, 1}, {65, 1}, {66, 2}}))
                << origin << " -> " << destiny;
}

TEST_P(RuleSeed, MissingTableFailsWithoutWriting)
{
    ASSERT_TRUE(repo->exec("DROP TABLE dbModelConnector"));
    EXPECT_FALSE(db().FSeedModelConnector());
    // The clear is refused, so the first rule is tried as an update; every other one counts as
    // an insert it never got to.
    EXPECT_EQ(counters(db()), (Counters{4286, 0, 4285, 0, 1}));
    EXPECT_FALSE(repo->Connection.InTransaction());
    // The other seed is not affected.
    EXPECT_TRUE(db().FSeedModelObject());
}

// The generator's result becomes the end of the test name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, RuleSeed, ::testing::Values(RulesBackend::SQLite, RulesBackend::MariaDB),
                         [](const auto& pInfo) { return pInfo.param == RulesBackend::SQLite ? "SQLite" : "MariaDB"; });
