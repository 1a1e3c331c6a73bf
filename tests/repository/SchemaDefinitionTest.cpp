/*
 * Pins the repository schema definition with literal expectations, so a changed table, column,
 * size, null rule or key shows up as a failing test. The tests read the definition through three
 * calls: the ordered list of tables for a new repository, the list of its keys, and a lookup by
 * name that also knows a table outside that list. They share no state and can run in any order. A
 * deliberate schema change has to be repeated in the literals here, often in several tests,
 * because column counts, positions and keys are each written out separately.
 */
#include "repository/kRepositorySchema.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Returns the first column whose name matches exactly, including case, or nullptr when there is
// none; several tests rely on that nullptr to prove a column absent. The loop binds by reference,
// so the result points at the table's own entry rather than at a local copy.
const kColumnDef* findColumn(const kTableDef& pTable, const QString& pName)
{
    for (const kColumnDef& column : pTable)
        if (QString::fromUtf16(column.Name) == pName)
            return &column;
    return nullptr;
}

}  // namespace

TEST(SchemaDefinition, TablesInOrderWithTheirColumnCounts)
{
    // The row order is part of the expectation, since row i is compared with table i. Inserting a
    // table in the middle of the schema means inserting its row at the same place here.
    const struct { const char* name; std::size_t columns; } expected[] = {
        {"dbDatabase", 15}, {"dbGroup", 45}, {"dbModel", 72}, {"dbProject", 40}, {"dbProjectStatus", 2},
        {"dbObject", 137}, {"dbObjectOcc", 30}, {"dbConnector", 43}, {"dbConnectorOcc", 23},
        {"dbDimensionType", 3}, {"dbModelType", 5}, {"dbObjectType", 142}, {"dbObjectTypeAlternative", 3},
        {"dbConnectorType", 5}, {"dbModelObject", 16}, {"dbModelConnector", 5}, {"dbUserProfile", 47},
        {"dbUser", 6}, {"dbUserDatabase", 8}, {"dbUserWorking", 5}, {"dbActionLog", 5}, {"dbSoftware", 4},
    };
    const auto& tables = kfgRepositoryTables();
    // Must stop the test on a mismatch, because the loop below uses one index for both arrays and
    // would otherwise read past the end of the shorter list.
    ASSERT_EQ(tables.size(), std::size(expected));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].cName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(tables[i].Count, expected[i].columns) << expected[i].name;
        QSet<QString> names;
        for (const kColumnDef& column : tables[i]) {
            // Reads as "Text implies a positive size": a column of another type passes whatever
            // its size, while a Text column with size 0 fails.
            EXPECT_TRUE(column.Type != kColumnType::Text || column.Size > 0) << expected[i].name;
            names.insert(QString::fromUtf16(column.Name));
        }
        // The set drops repeated names, so a table of 15 columns with one name used twice yields
        // 14 and fails.
        EXPECT_EQ(std::size_t(names.size()), tables[i].Count) << "duplicate column in " << expected[i].name;
    }
}

TEST(SchemaDefinition, OlderPresenceTableIsKnownButNotPartOfANewRepository)
{
    for (const kTableDef& table : kfgRepositoryTables())
        EXPECT_NE(table.cName(), QStringLiteral("dbClientLog"));
    // The lookup covers more than the creation list: this table is found by name although the loop
    // above shows it is not among the tables of a new repository.
    const kTableDef* clientLog = kfgFindRepositoryTable(QStringLiteral("dbClientLog"));
    ASSERT_NE(clientLog, nullptr);
    EXPECT_EQ(clientLog->Count, 7u);
    EXPECT_EQ(QString::fromUtf16(clientLog->Columns[0].Name), QStringLiteral("LogID"));
    EXPECT_EQ(QString::fromUtf16(clientLog->Columns[6].Name), QStringLiteral("DateEnd"));
    EXPECT_FALSE(clientLog->Columns[6].NotNull);
}

TEST(SchemaDefinition, KeysOfANewRepository)
{
    QStringList keys;
    for (const kTableKey& key : kfgRepositoryTableKeys()) {
        // Joins table and columns into one string, such as "dbUserWorking:UserID", so that table,
        // column order and separator are all compared at once below.
        keys << QString::fromUtf16(key.Table) + QLatin1Char(':') + QString::fromUtf16(key.Columns);
        // Every key column exists and refuses NULL.
        const kTableDef* table = kfgFindRepositoryTable(QString::fromUtf16(key.Table));
        ASSERT_NE(table, nullptr) << keys.back().toStdString();
        // The column list is one comma-separated string; splitting "ModelType, ListPosition,
        // ObjectType" leaves a leading space on the second and third names, hence the trim before
        // the lookup.
        for (const QString& name : QString::fromUtf16(key.Columns).split(QLatin1Char(','))) {
            const kColumnDef* column = findColumn(*table, name.trimmed());
            ASSERT_NE(column, nullptr) << keys.back().toStdString();
            EXPECT_TRUE(column->NotNull) << keys.back().toStdString();
        }
    }
    // Sorting makes the order in which keys are defined irrelevant, but an extra, missing or
    // repeated key still fails. The expected list must itself stay sorted.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("dbActionLog:ActionID"),
                                 QStringLiteral("dbModelObject:ModelType, ListPosition, ObjectType"),
                                 QStringLiteral("dbSoftware:SoftwareName"), QStringLiteral("dbUserWorking:UserID")}));
}

TEST(SchemaDefinition, FindsTablesByExactName)
{
    ASSERT_NE(kfgFindRepositoryTable(QStringLiteral("dbModel")), nullptr);
    EXPECT_EQ(kfgFindRepositoryTable(QStringLiteral("dbModel"))->cName(), QStringLiteral("dbModel"));
    // Near misses that a lenient lookup would accept: other casing, a trailing space, the empty
    // string and a longer name starting with a real one.
    for (const char* name : {"DBMODEL", "dbmodel", "dbModel ", "", "dbVimoTemp0", "dbModels"})
        EXPECT_EQ(kfgFindRepositoryTable(QString::fromLatin1(name)), nullptr) << name;
}

TEST(SchemaDefinition, ColumnsAtTheirPositionsWithTypeSizeAndNullRule)
{
    // Positions count from 0, so the last column of the 15-column dbDatabase is 14. Size is the
    // declared length for Text rows and 0 for the other types.
    const struct { const char* table; int position; const char* column; kColumnType type; int size; bool notNull; }
        cases[] = {
            {"dbDatabase", 0, "DatabaseID", kColumnType::Text, 40, true},
            {"dbDatabase", 7, "Option05", kColumnType::Smallint, 0, true},
            {"dbDatabase", 14, "LastChangeDate", kColumnType::DateTime, 0, false},
            {"dbGroup", 36, "FreeValue13", kColumnType::Currency, 0, false},
            {"dbGroup", 37, "GroupIDParent", kColumnType::Text, 40, false},
            {"dbModel", 24, "Release", kColumnType::Text, 16, false},
            {"dbModel", 37, "FlagOpen", kColumnType::Smallint, 0, true},
            {"dbModel", 64, "ModelIDParent", kColumnType::Text, 40, false},
            {"dbProject", 21, "Investments1", kColumnType::Integer, 0, true},
            {"dbProject", 18, "Duration", kColumnType::Double, 0, false},
            {"dbProject", 39, "FlagOpen", kColumnType::Smallint, 0, true},
            {"dbObject", 10, "Description", kColumnType::Memo, 0, false},
            {"dbObject", 14, "Link1", kColumnType::Text, 250, false},
            {"dbObject", 25, "Release", kColumnType::Text, 16, false},
            {"dbObject", 61, "FreeText01", kColumnType::Text, 250, false},
            {"dbObject", 74, "FreeText21", kColumnType::Text, 250, false},
            {"dbObject", 127, "BlobImage", kColumnType::Blob, 0, false},
            {"dbObject", 128, "FlagOpen", kColumnType::Smallint, 0, true},
            {"dbObject", 136, "NamePosition", kColumnType::Smallint, 0, false},
            {"dbObjectOcc", 9, "Color", kColumnType::Integer, 0, true},
            {"dbConnectorOcc", 13, "Point2Y", kColumnType::Smallint, 0, true},
            {"dbConnectorOcc", 14, "Point3X", kColumnType::Smallint, 0, false},
            {"dbConnectorOcc", 22, "FlagOpen", kColumnType::Smallint, 0, true},
            {"dbObjectType", 18, "FreeText01Label", kColumnType::Text, 40, false},
            {"dbObjectType", 19, "FreeText01Combo", kColumnType::Text, 250, false},
            {"dbObjectType", 38, "FreeText21Label", kColumnType::Text, 40, false},
            {"dbObjectType", 78, "FreeValue01Label", kColumnType::Text, 40, false},
            {"dbObjectType", 79, "FreeValue01Combo", kColumnType::Text, 150, false},
            {"dbObjectType", 137, "FreeValue40Combo", kColumnType::Text, 150, false},
            {"dbObjectType", 139, "VisioStencilAlternative", kColumnType::Text, 60, false},
            {"dbObjectType", 140, "BorderColor", kColumnType::Integer, 0, false},
            {"dbObjectType", 141, "ColorLaneHead", kColumnType::Integer, 0, false},
            {"dbModelObject", 4, "SubLevelType1", kColumnType::Smallint, 0, false},
            {"dbModelObject", 5, "SublevelWithOcc1", kColumnType::Smallint, 0, false},
            {"dbModelObject", 13, "SublevelWithOcc5", kColumnType::Smallint, 0, false},
            {"dbUserProfile", 46, "Right45", kColumnType::Smallint, 0, true},
            {"dbUserDatabase", 7, "DateUntil", kColumnType::DateTime, 0, true},
            {"dbActionLog", 4, "Description", kColumnType::Memo, 0, false},
            {"dbSoftware", 3, "SoftwareBuild", kColumnType::Smallint, 0, false},
        };
    for (const auto& c : cases) {
        const kTableDef* table = kfgFindRepositoryTable(QString::fromLatin1(c.table));
        ASSERT_NE(table, nullptr) << c.table;
        // Guards the index below. The cast also turns a negative position into a huge value, which
        // fails here as well.
        ASSERT_LT(std::size_t(c.position), table->Count) << c.table;
        const kColumnDef& column = table->Columns[c.position];
        EXPECT_EQ(QString::fromUtf16(column.Name), QString::fromLatin1(c.column)) << c.table << " #" << c.position;
        EXPECT_EQ(column.Type, c.type) << c.table << "." << c.column;
        EXPECT_EQ(column.Size, c.size) << c.table << "." << c.column;
        EXPECT_EQ(column.NotNull, c.notNull) << c.table << "." << c.column;
    }
}

TEST(SchemaDefinition, FreeAttributeNumbersElevenToTwentyAreNotCreated)
{
    const kTableDef* object = kfgFindRepositoryTable(QStringLiteral("dbObject"));
    const kTableDef* objectType = kfgFindRepositoryTable(QStringLiteral("dbObjectType"));
    ASSERT_TRUE(object && objectType);
    // Starts at 14 because dbObject does have number 13, as checked at the end. The positions
    // above agree: FreeText01 at 61 and FreeText21 at 74 leave 13 columns for 01 to 13.
    for (int n = 14; n <= 20; ++n) {
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(findColumn(*object, QStringLiteral("FreeText") + number), nullptr) << n;
        EXPECT_EQ(findColumn(*object, QStringLiteral("FreeValue") + number), nullptr) << n;
    }
    // In dbObjectType the gap starts at 11. Each number takes a Label and a Combo column, so
    // FreeText01Label at 18 and FreeText21Label at 38 leave room for ten pairs, 01 to 10.
    for (int n = 11; n <= 20; ++n) {
        const QString number = QString::number(n);
        for (const char* suffix : {"Label", "Combo"}) {
            EXPECT_EQ(findColumn(*objectType, QStringLiteral("FreeText") + number + QLatin1String(suffix)), nullptr);
            EXPECT_EQ(findColumn(*objectType, QStringLiteral("FreeValue") + number + QLatin1String(suffix)), nullptr);
        }
    }
    // Counterpart to the nullptr checks, which would also pass if the name pattern were
    // misspelled: these names on either side of the gap must be found.
    EXPECT_NE(findColumn(*object, QStringLiteral("FreeValue13")), nullptr);
    EXPECT_NE(findColumn(*object, QStringLiteral("FreeValue40")), nullptr);
}

TEST(SchemaDefinition, AuditColumnsOnlyOnTheMainContentTables)
{
    const QSet<QString> withAudit = {QStringLiteral("dbDatabase"), QStringLiteral("dbGroup"), QStringLiteral("dbModel"),
                                     QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"),
                                     QStringLiteral("dbConnector")};
    // Comparing the two booleans tests both directions: a listed table without the column fails,
    // and so does an unlisted table that has it.
    for (const kTableDef& table : kfgRepositoryTables())
        EXPECT_EQ(findColumn(table, QStringLiteral("CreationGUID")) != nullptr, withAudit.contains(table.cName()))
            << table.cName().toStdString();
}

TEST(SchemaDefinition, PasswordColumnHoldsAHashString)
{
    // A libsodium Argon2id string is up to 127 characters.
    const kTableDef* user = kfgFindRepositoryTable(QStringLiteral("dbUser"));
    ASSERT_NE(user, nullptr);
    const kColumnDef* password = findColumn(*user, QStringLiteral("UserPassword"));
    ASSERT_NE(password, nullptr);
    // A lower bound, so a wider column passes. 128 is the size libsodium reserves for the string
    // including its terminating zero; a column shorter than the hash could not store it whole, and
    // a truncated hash no longer verifies.
    EXPECT_GE(password->Size, 128);
}
