// Unique names, repository groups, model sub-trees and combo fillers on a real repository.
#include "RecordsFixture.h"

#include "repository/kfgRecords.h"
#include "util/kLogRecorder.h"

#include <QComboBox>

namespace {

// Drives the record functions for names, groups, model trees and combo boxes against database
// tables, then checks both what they return and which rows remain. A test inserts its rows through
// the shared Query, mostly with the helpers here, calls the function and reads back with count and
// value. Checks inside one test build on each other, so moving a line can change the right answer.
// A step that ruins a table, such as dropping dbGroup, therefore comes last in its test.
class RecordModelTree : public RecordsTest
{
protected:
    void model(const QString& pId, const QString& pGroup, const QString& pParent)
    {
        // The number after 10 is 1 without a parent and 2 with one, however deep the model sits:
        // C1 under B1 under A also gets 2. A failed ASSERT leaves just this helper, and the
        // calling test runs on.
        ASSERT_TRUE(kfgInsertModel(Query.get(), pId, pGroup, pParent, pId, 10, pParent.isEmpty() ? 1 : 2, QString(), QString(),
                                   QString()));
    }
    void group(const QString& pId, const QString& pName, const QString& pDatabase = QStringLiteral("D1"))
    {
        ASSERT_TRUE(kfgInsertGroup(Query.get(), pId, pName, pDatabase, QString(), QString(), QString()));
    }
    QString uniqueGroupName(const QString& pName)
    {
        return kfgGetUniqueName(Query.get(), QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID=:DatabaseID"), pName,
                                {{QStringLiteral("DatabaseID"), QStringLiteral("D1")}});
    }
};

TEST_P(RecordModelTree, UniqueNamesTakeTheFirstFreeNumber)
{
    EXPECT_EQ(uniqueGroupName(QStringLiteral(" Plan ")), QStringLiteral(" Plan "));
    group(QStringLiteral("G1"), QStringLiteral("Plan"));
    group(QStringLiteral("G2"), QStringLiteral("Plan #01"));
    group(QStringLiteral("X"), QStringLiteral("plan"), QStringLiteral("D2"));
    // Case is ignored when names are compared, so Plan blocks plan and Plan #01 blocks the first
    // suffix. The result keeps the caller's lower case; row X sits in D2 and plays no part.
    EXPECT_EQ(uniqueGroupName(QStringLiteral("plan")), QStringLiteral("plan #02"));
    group(QStringLiteral("G3"), QStringLiteral("Plan #05"));
    // A taken name that already ends in a number loses that suffix before the search: Plan #05
    // becomes Plan, and the lowest gap is 02, not 06.
    EXPECT_EQ(uniqueGroupName(QStringLiteral("Plan #05")), QStringLiteral("Plan #02"));
    // Fills 02 to 09, with #05 now present twice, which does not disturb the search. As G2 holds
    // 01, the next number is 10, the first that needs no padding.
    for (int number = 2; number <= 9; ++number)
        group(QStringLiteral("N%1").arg(number), QStringLiteral("Plan #0%1").arg(number));
    EXPECT_EQ(uniqueGroupName(QStringLiteral("Plan")), QStringLiteral("Plan #10"));
    // Blanks and punctuation do not count either: P-L.A N and plan are the same name for the
    // comparison.
    group(QStringLiteral("P"), QStringLiteral("P-L.A N"), QStringLiteral("D3"));
    EXPECT_EQ(kfgGetUniqueName(Query.get(), QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID='D3'"), QStringLiteral("plan")),
              QStringLiteral("plan #01"));
    group(QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("D4"));
    EXPECT_EQ(kfgGetUniqueName(Query.get(), QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID='D4'"), QString()),
              QStringLiteral(" #01"));
    // A names list that cannot be read leaves the proposed name.
    EXPECT_EQ(kfgGetUniqueName(Query.get(), QStringLiteral("SELECT Name FROM dbNothing"), QStringLiteral("Plan")), QStringLiteral("Plan"));
    const QString quoted = QStringLiteral("It's \\ \"Plan\"");
    group(QStringLiteral("Q"), quoted, QStringLiteral("D5"));
    EXPECT_EQ(kfgGetUniqueName(Query.get(), QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID=:Id"), quoted,
                               {{QStringLiteral("Id"), QStringLiteral("D5")}}),
              quoted + QStringLiteral(" #01"));
}

TEST_P(RecordModelTree, RepositoryGroupIsFoundOrCreatedOnce)
{
    kLogRecorder log;
    // An ID with quotes and SQL words in it has to be handled as plain text. Pasted into a
    // statement, its condition could match the rows of other projects.
    const QString hostile = QStringLiteral("D2' OR '1'='1");
    for (const QString& project : {QStringLiteral("D1"), hostile})
        ASSERT_TRUE(kfgInsertDatabase(Query.get(), project, project, QString(), QString(), QString()));
    QString id;
    ASSERT_TRUE(kfgGetRepositoryID(Query.get(), QStringLiteral("D1"), id));
    EXPECT_EQ(id.size(), 39);
    EXPECT_TRUE(id.startsWith(QStringLiteral("G{")));
    EXPECT_TRUE(log.cContains(eLogHook::Info, QStringLiteral("but recreated with kfgGetRepositoryID")));
    QString again;
    ASSERT_TRUE(kfgGetRepositoryID(Query.get(), QStringLiteral("D1"), again));
    EXPECT_EQ(again, id);
    // Two calls for D1 must leave one row. This is counted before the second project gets its own
    // group, which could raise the number to 2.
    EXPECT_EQ(count(QStringLiteral("dbGroup"),
                    QStringLiteral("Name='VIMO_Objects_Repository' AND CreationUser='VIMO' AND LastChangeMachine='VIMO' AND "
                                   "Description IS NULL")),
              1);
    ASSERT_TRUE(kfgGetRepositoryID(Query.get(), hostile, again));
    EXPECT_NE(again, id);
    EXPECT_EQ(value(QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE GroupID='%1'").arg(again)).toString(), hostile);

    // A project another user has deleted gets no group of its own again.
    const int groups = count(QStringLiteral("dbGroup"), QStringLiteral("1=1"));
    // D9 was not inserted as a project. The out parameter still holds the previous group's ID and
    // has to be overwritten with "0", or a caller could go on with a stale ID.
    EXPECT_FALSE(kfgGetRepositoryID(Query.get(), QStringLiteral("D9"), again));
    EXPECT_EQ(again, QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("dbGroup"), QStringLiteral("1=1")), groups);
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("the project no longer exists")));
    EXPECT_FALSE(connection().InTransaction());

    // Last step, as it ruins the table: a failing statement must end like a missing project, with
    // false, "0" and no transaction left open.
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbGroup")));
    EXPECT_FALSE(kfgGetRepositoryID(Query.get(), QStringLiteral("D3"), again));
    EXPECT_EQ(again, QStringLiteral("0"));
    EXPECT_FALSE(connection().InTransaction());
}

TEST_P(RecordModelTree, ModelsProjectId)
{
    kLogRecorder log;
    group(QStringLiteral("G1"), QStringLiteral("Group"));
    model(QStringLiteral("M1"), QStringLiteral("G1"), QString());
    EXPECT_EQ(kfgGetDatabaseID(Query.get(), QStringLiteral("M1")), QStringLiteral("D1"));
    EXPECT_EQ(kfgGetDatabaseID(Query.get(), QStringLiteral("none")), QStringLiteral("0"));
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Database ID not found using kfgGetDatabaseID")));
}

TEST_P(RecordModelTree, SubModelsAreListedLevelByLevel)
{
    // A over B1 (G1) and B2 (G2), B1 over C1, B2 over C2 (G1); D stands alone.
    model(QStringLiteral("A"), QStringLiteral("G1"), QString());
    model(QStringLiteral("B1"), QStringLiteral("G1"), QStringLiteral("A"));
    model(QStringLiteral("B2"), QStringLiteral("G2"), QStringLiteral("A"));
    model(QStringLiteral("C1"), QStringLiteral("G1"), QStringLiteral("B1"));
    model(QStringLiteral("C2"), QStringLiteral("G1"), QStringLiteral("B2"));
    model(QStringLiteral("D"), QStringLiteral("G3"), QString());
    QStringList groups;
    QStringList models;
    kfgGetSubModels(Query.get(), QStringLiteral("A"), &groups, &models);
    ASSERT_EQ(models.size(), 4);
    // Siblings have no promised order, so the first two are compared as a set. Their being B1 and
    // B2 shows that a whole level is listed before the next one begins.
    EXPECT_EQ(QSet<QString>(models.begin(), models.begin() + 2), (QSet<QString>{QStringLiteral("B1"), QStringLiteral("B2")}));
    EXPECT_EQ(QSet<QString>(groups.begin(), groups.end()), (QSet<QString>{QStringLiteral("G1"), QStringLiteral("G2")}));
    // G1 holds three of the four sub-models yet is listed once; the set comparison above would
    // hide a duplicate, the size does not.
    EXPECT_EQ(groups.size(), 2);

    // A model already listed is not visited again.
    QStringList kept{QStringLiteral("B1")};
    QStringList keptGroups;
    kfgGetSubModels(Query.get(), QStringLiteral("A"), &keptGroups, &kept);
    // B1 counts as done, so its child C1 is not reached either. Seeding the list thus cuts off the
    // branch below the seed.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C2")}));

    // A cycle ends.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET ModelIDParent='C1' WHERE ModelID='A'")));
    QStringList cycle;
    QStringList cycleGroups;
    // The path is now A, B1, C1 and back to A. A is listed as a child of C1, which gives five
    // entries, and its own children are already in the list, so the walk stops.
    kfgGetSubModels(Query.get(), QStringLiteral("A"), &cycleGroups, &cycle);
    EXPECT_EQ(cycle.size(), 5);
    EXPECT_TRUE(cycle.contains(QStringLiteral("A")));

    // A leaf adds nothing. The two calls after it lack the query or the group list, and the model
    // list has to stay empty although A has children.
    QStringList none;
    kfgGetSubModels(Query.get(), QStringLiteral("D"), &groups, &none);
    EXPECT_TRUE(none.isEmpty());
    kfgGetSubModels(nullptr, QStringLiteral("A"), &groups, &none);
    kfgGetSubModels(Query.get(), QStringLiteral("A"), nullptr, &none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_P(RecordModelTree, DeletingASubTreeLeavesNoOrphans)
{
    // An ID with a quote and a backslash sits in the middle of the chain from A to C, so both
    // finding C and deleting the chain depend on it being passed on intact.
    const QString quotedId = QStringLiteral("B'1\\");
    model(QStringLiteral("A"), QStringLiteral("G1"), QString());
    model(quotedId, QStringLiteral("G1"), QStringLiteral("A"));
    model(QStringLiteral("C"), QStringLiteral("G1"), quotedId);
    model(QStringLiteral("Keep"), QStringLiteral("G1"), QString());
    model(QStringLiteral("Loose"), QStringLiteral("G1"), QStringLiteral("C"));
    ASSERT_TRUE(kfgInsertObject(Query.get(), QStringLiteral("O1"), QStringLiteral("G1"), QStringLiteral("O"), 1, QString(),
                                QString(), QString(), QString(), 0));
    // One link points to a model that will be deleted, the other to one that stays; the first must
    // be cleared and the second kept.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='C', ModelIDAlloc='Keep'")));
    for (const QString& modelId : {QStringLiteral("A"), quotedId, QStringLiteral("C"), QStringLiteral("Keep")}) {
        ASSERT_TRUE(kfgInsertObjOcc(Query.get(), QStringLiteral("S-") + modelId, 1, QStringLiteral("O1"), modelId, 0, 0, 1, 1, 0,
                                    0, 0, 0, QString(), QString(), 0, 0));
        ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), QStringLiteral("X-") + modelId, QStringLiteral("C1"), modelId,
                                    QStringLiteral("S-") + modelId, QStringLiteral("S-") + modelId, 50, 1, 1));
    }
    QStringList groups;
    // kfgGetSubModels does not add the model it starts from, so A is put in by hand. Taking out
    // Loose further down leaves a survivor whose parent C is deleted.
    QStringList models{QStringLiteral("A")};
    kfgGetSubModels(Query.get(), QStringLiteral("A"), &groups, &models);
    models.removeAll(QStringLiteral("Loose"));
    ASSERT_EQ(models, (QStringList{QStringLiteral("A"), quotedId, QStringLiteral("C")}));
    ASSERT_TRUE(kfgDeleteModels(Query.get(), models));

    EXPECT_EQ(count(QStringLiteral("dbModel")), 2);
    EXPECT_EQ(count(QStringLiteral("dbObjectOcc")), 1);
    EXPECT_EQ(count(QStringLiteral("dbConnectorOcc")), 1);
    EXPECT_EQ(count(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID NOT IN (SELECT ModelID FROM dbModel)")), 0);
    EXPECT_EQ(count(QStringLiteral("dbConnectorOcc"), QStringLiteral("ModelID NOT IN (SELECT ModelID FROM dbModel)")), 0);
    // Loose lost its parent, so the reference must be cleared or it would point to a missing
    // model.
    EXPECT_EQ(count(QStringLiteral("dbModel"), QStringLiteral("ModelIDParent IS NOT NULL")), 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT ModelIDChild FROM dbObject")).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT ModelIDAlloc FROM dbObject")).toString(), QStringLiteral("Keep"));
    EXPECT_EQ(count(QStringLiteral("dbObject")), 1);
    EXPECT_FALSE(kfgDeleteModels(Query.get(), {}));
}

TEST_P(RecordModelTree, ModelDeletionFailingHalfWayChangesNothing)
{
    model(QStringLiteral("A"), QStringLiteral("G1"), QString());
    ASSERT_TRUE(kfgInsertObjOcc(Query.get(), QStringLiteral("S1"), 1, QStringLiteral("O1"), QStringLiteral("A"), 0, 0, 1, 1, 0, 0,
                                0, 0, QString(), QString(), 0, 0));
    // The occurrence could be gone before the dbModel delete is refused, so the counts below show
    // that the deletions stand or fall together.
    ASSERT_TRUE(refuseDeletes(QStringLiteral("dbModel")));
    EXPECT_FALSE(kfgDeleteModels(Query.get(), {QStringLiteral("A")}));
    EXPECT_EQ(count(QStringLiteral("dbObjectOcc")), 1);
    EXPECT_EQ(count(QStringLiteral("dbModel")), 1);
}

TEST_P(RecordModelTree, ComboFillers)
{
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE t (Name VARCHAR(20), Id VARCHAR(20), Pos INTEGER)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO t VALUES ('Ann', 'U1', 1), ('Bob', 'U2', 2), ('', 'U3', 3), ('Eve', '', 4), "
                                    "('Ann2', 'U1', 5)")));
    const QString all = QStringLiteral("SELECT Name, Id FROM t ORDER BY Pos");
    QComboBox combo;
    QComboBox companion;
    const auto items = [](const QComboBox& pCombo) {
        QStringList result;
        for (int index = 0; index < pCombo.count(); ++index)
            result << pCombo.itemText(index);
        return result;
    };

    // The companion holds the ID at the same index as the name, so rows with an empty part are
    // kept here. U1 matches index 0 and 4, and the last match wins.
    kfgFillComboPair(Query.get(), all, &combo, &companion, QStringLiteral("U1"));
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QString(), QStringLiteral("Eve"), QStringLiteral("Ann2")}));
    EXPECT_EQ(items(companion), (QStringList{QStringLiteral("U1"), QStringLiteral("U2"), QStringLiteral("U3"), QString(), QStringLiteral("U1")}));
    EXPECT_EQ(combo.currentIndex(), 4);
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_FALSE(combo.isEditable());
    kfgFillComboPair(Query.get(), all, &combo, &companion, QStringLiteral("none"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.count(), 5);

    kfgFillComboPairShowID(Query.get(), all, &combo, &companion, QStringLiteral("U2"));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("U1   |    Ann"));
    EXPECT_EQ(combo.currentIndex(), 1);

    // Here Eve is dropped for its empty Id while U3 stays with an empty name. The leading item
    // goes into both combos, so the indexes still line up.
    kfgFillComboShowID(Query.get(), all, &combo, &companion, QStringLiteral("Todos los perfiles"));
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("Todos los perfiles"), QStringLiteral("U1   |    Ann"),
                                         QStringLiteral("U2   |    Bob"), QStringLiteral("U3   |    "), QStringLiteral("U1   |    Ann2")}));
    EXPECT_EQ(items(companion), (QStringList{QStringLiteral("Todos los perfiles"), QStringLiteral("U1"), QStringLiteral("U2"),
                                             QStringLiteral("U3"), QStringLiteral("U1")}));
    EXPECT_EQ(combo.currentIndex(), 0);

    // This filler looks at the name alone: U3 is dropped and Eve stays.
    kfgFillCombo(Query.get(), all, &combo, QStringLiteral("All"));
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("All"), QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Eve"),
                                         QStringLiteral("Ann2")}));
    EXPECT_EQ(combo.currentIndex(), 0);
    // The single row has an empty name and is skipped. With nothing behind the leading item, that
    // item is added but not selected.
    kfgFillCombo(Query.get(), QStringLiteral("SELECT Name FROM t WHERE Name=''"), &combo, QStringLiteral("All"));
    EXPECT_EQ(items(combo), QStringList{QStringLiteral("All")});
    EXPECT_EQ(combo.currentIndex(), -1);

    // One value is selected at once; two, as for U1 below, leave the choice open with -1.
    kfgFillComboValues(Query.get(), QStringLiteral("SELECT Name FROM t WHERE Id=:Id"), &combo, {{QStringLiteral("Id"), QStringLiteral("U2")}});
    EXPECT_EQ(items(combo), QStringList{QStringLiteral("Bob")});
    EXPECT_EQ(combo.currentIndex(), 0);
    kfgFillComboValues(Query.get(), QStringLiteral("SELECT Name FROM t WHERE Id='U1'"), &combo);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), -1);

    // A SELECT that cannot run: enabled, cleared, only the leading item, nothing chosen.
    combo.setEnabled(false);
    kfgFillComboShowID(Query.get(), QStringLiteral("SELECT Name FROM nothing"), &combo, &companion, QStringLiteral("All"));
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(items(combo), QStringList{QStringLiteral("All")});
    EXPECT_EQ(combo.currentIndex(), -1);
    kfgFillComboPair(Query.get(), QStringLiteral("SELECT Name FROM nothing"), &combo, &companion, QStringLiteral("U1"));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(companion.count(), 0);
}

RECORDS_INSTANTIATE(RecordModelTree);

}  // namespace
