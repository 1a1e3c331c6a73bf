// The software version record (dbSoftware) and the parts of the schema-level check that need no
// repository: the level table and the rename statements of the server dialects.
#include "repository/kClassVersionManager.h"

#include "RepositoryTestSupport.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "support/DbBackend.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

#include <memory>

using vimotest::DbBackend;

namespace {

// Gives each test an empty dbSoftware table on the backend named by the parameter. Database, the
// helpers and Manager share one Query, so each statement replaces the result of the one before; a
// test has to take what it needs from a result before it calls the next helper.
class VersionRecord : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mBackend = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // connection that did not open.
        ASSERT_TRUE(mBackend->problem().isEmpty()) << mBackend->problem().toStdString();
        Query = std::make_unique<AdoQuery>(&mBackend->connection());
        Database.cSetConnection(&mBackend->connection(), Query.get());
        // The location also chooses the dialect: 10 selects dialect 0 for SQLite and 60 selects
        // dialect 4 for MariaDB. It has to come before the table is created, because the column
        // types are taken from the words of the chosen dialect.
        ASSERT_TRUE(Database.FSetDefaultLocation(GetParam() == DbBackend::SQLite ? 10 : 60));
        // SoftwareName is the key, so a name can have one row at most.
        ASSERT_TRUE(Database.FCreateTableWithKey(QStringLiteral("dbSoftware"), QStringLiteral("SoftwareName")));
        Manager.cSetSoftware(Query.get(), QStringLiteral("VIMO"), 4, 98, 0);
    }

    void exec(const QString& pSql)
    {
        // ASSERT_TRUE returns from this helper alone. The calling test is marked as failed but
        // runs on with its next line.
        ASSERT_TRUE(Database.FSQLExec(Query.get(), pSql, false)) << Database.LastError.toStdString();
    }

    // The stored row as "version.release.build" (NULL as "N"), or "none".
    QString stored(const QString& pName = QStringLiteral("VIMO"))
    {
        // The order of the two conditions matters: RecordCount is asked only after the open
        // succeeded. A failed statement and a missing row both come back as "none".
        if (!Database.FSQLOpen(Query.get(),
                               QStringLiteral("SELECT SoftwareVersion, SoftwareRelease, SoftwareBuild FROM dbSoftware "
                                              "WHERE SoftwareName = '") +
                                   pName + QLatin1Char('\''),
                               false) ||
            Query->RecordCount() == 0)
            return QStringLiteral("none");
        QStringList parts;
        for (int index = 0; index < 3; ++index)
            parts << (Query->Fields(index)->IsNull() ? QStringLiteral("N") : Query->Fields(index)->AsString());
        return parts.join(QLatin1Char('.'));
    }

    // The order of these members is also their lifetime: Manager and Database go first, then the
    // Query they were given, and last the connection that Query was built on.
    std::unique_ptr<vimotest::DbBackendConnection> mBackend;
    std::unique_ptr<AdoQuery> Query;
    kClassVimoDatabase Database;
    kClassVersionManager Manager;
};

}  // namespace

TEST_P(VersionRecord, ReadTellsEachOutcome)
{
    // The table is still empty here, so the name is valid but has no row, which has its own
    // message.
    EXPECT_FALSE(Manager.cDatabaseVersion_Read());
    EXPECT_EQ(Manager.Message, QStringLiteral("Software Name not registered: VIMO"));

    // A version of NULL or 0 refuses the whole record and sets both numbers to -1, even though
    // release 5 is present. NULL in release or build is no error and counts as 0, so "4, NULL,
    // NULL" reads as 4.0.0.
    const struct { const char* values; bool ok; const char* message; int version; int release; } cases[] = {
        {"NULL, 5, 6", false, "The version number must be greather than zero", -1, -1},
        {"0, 5, 6", false, "The version number must be greather than zero", -1, -1},
        {"4, 92, 0", true, "System database registered in the database: 4.92.0", 4, 92},
        {"4, NULL, NULL", true, "System database registered in the database: 4.0.0", 4, 0},
    };
    for (const auto& row : cases) {
        // The previous row has to go first, since a second insert of the same name would collide
        // with the key.
        exec(QStringLiteral("DELETE FROM dbSoftware"));
        exec(QStringLiteral("INSERT INTO dbSoftware (SoftwareName, SoftwareVersion, SoftwareRelease, SoftwareBuild) "
                            "VALUES ('VIMO', ") +
             QString::fromLatin1(row.values) + QLatin1Char(')'));
        EXPECT_EQ(Manager.cDatabaseVersion_Read(), row.ok) << row.values;
        EXPECT_EQ(Manager.Message, QString::fromUtf8(row.message)) << row.values;
        EXPECT_EQ(Manager.DbVersion, row.version) << row.values;
        EXPECT_EQ(Manager.DbRelease, row.release) << row.values;
    }

    kClassVersionManager unnamed;
    // An empty name is refused with a message of its own, although the table holds a VIMO row by
    // now.
    unnamed.cSetSoftware(Query.get(), QString(), 4, 98, 0);
    EXPECT_FALSE(unnamed.cDatabaseVersion_Read());
    EXPECT_EQ(unnamed.Message, QStringLiteral("The software name is invalid"));
}

TEST_P(VersionRecord, WriteCreatesTheRowAndKeepsTheNumberRules)
{
    // A negative release or build would leave a record that reads back as invalid: refused, and
    // the record stays as it was.
    const struct { int version; int release; int build; bool written; const char* row; } cases[] = {
        {4, 90, 1, true, "4.90.1"}, {4, 92, 0, true, "4.92.0"}, {0, 92, 0, true, "1.92.0"},
        {4, -1, 0, false, "1.92.0"}, {-3, 5, -2, false, "1.92.0"},
    };
    // The cases run in order on one row. Version 0 is raised to 1, so "0, 92, 0" is stored as
    // 1.92.0, and the two refused writes after it must still find exactly that.
    for (const auto& row : cases) {
        EXPECT_EQ(Manager.cDatabaseVersion_Write(row.version, row.release, row.build), row.written) << row.row;
        EXPECT_EQ(stored(), QString::fromLatin1(row.row));
    }
    // Reading back after the refused writes shows that the manager still works and that the 1 was
    // really stored, not just reported.
    EXPECT_TRUE(Manager.cDatabaseVersion_Read());
    EXPECT_EQ(Manager.DbVersion, 1);
    EXPECT_EQ(Manager.DbRelease, 92);
}

TEST_P(VersionRecord, NameReachesTheStatementsOnlyAsAValue)
{
    // Pasted into the statement text, this name would close the quote and add a condition that is
    // true for all rows: the read would find the VIMO record and the write would change it. Bound
    // as a value, it is just an unusual name.
    const QString name = QStringLiteral("VIMO' OR '1'='1");
    exec(QStringLiteral("INSERT INTO dbSoftware (SoftwareName, SoftwareVersion, SoftwareRelease, SoftwareBuild) "
                        "VALUES ('VIMO', 4, 92, 0)"));
    kClassVersionManager other;
    other.cSetSoftware(Query.get(), name, 4, 98, 0);
    // No row carries the whole text as its name yet, so the read has to fail even though VIMO is
    // registered.
    EXPECT_FALSE(other.cDatabaseVersion_Read());
    // The write creates a second row under the odd name. VIMO staying at 4.92.0 while the other
    // manager reads version 5 proves that the two rows are kept apart.
    EXPECT_TRUE(other.cDatabaseVersion_Write(5, 1, 1));
    EXPECT_EQ(stored(), QStringLiteral("4.92.0"));
    ASSERT_TRUE(other.cDatabaseVersion_Read());
    EXPECT_EQ(other.DbVersion, 5);
}

TEST_P(VersionRecord, MissingTableFailsQuietly)
{
    // Without the table each statement of the manager fails. Both calls must answer false and
    // leave their trace in the log, the read as an error and the write as a warning that names the
    // software.
    exec(QStringLiteral("DROP TABLE dbSoftware"));
    kLogRecorder log;
    EXPECT_FALSE(Manager.cDatabaseVersion_Read());
    EXPECT_TRUE(log.cContains(eLogHook::Error, QStringLiteral("cDatabaseVersion_Read: Error during execution")));
    EXPECT_FALSE(Manager.cDatabaseVersion_Write(4, 92, 0));
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("System could not create a record in dbSoftware for VIMO")));
}

INSTANTIATE_TEST_SUITE_P(Backends, VersionRecord, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(SchemaLevel, VersionTextsToLevels)
{
    kClassVimoDatabase database;
    const struct { const char* text; int level; } cases[] = {
        {"4.92", 10}, {"4.90", 20}, {"4.80", 30}, {"4.7x", 40}, {"5.00", 99},
        {"4.98", -1}, {"4.92 ", -1}, {"4.70", -1}, {"", -1}, {"N/D", -1},
    };
    // The match is exact: "4.92" gives 10, but with a trailing blank it gives -1. "4.7x" is a
    // literal text and no pattern, so "4.70" is unknown too.
    for (const auto& row : cases)
        EXPECT_EQ(database.FVersionText_ToLevel(QString::fromLatin1(row.text)), row.level) << row.text;
    // The program's own 4.98 is not in the level table, so its level is the same -1 that an
    // unknown text gets.
    EXPECT_TRUE(database.FProgramVersion_Set());
    EXPECT_EQ(database.ProgramVersion, QStringLiteral("4.98"));
    EXPECT_EQ(database.ProgramLevel, -1);
}

// The server dialects cannot run here; a database object on a closed connection fails every
// statement and keeps the first one it tried, which shows the statement each dialect sends.
TEST(SchemaLevel, RenameStatementOfEachDialect)
{
    // In the first dialect 4 row the type passed in has width 30, but the statement sent has 128
    // and NOT NULL, so the width cannot have come from the argument.
    const struct { int dialect; const char* table; const char* old; const char* type; const char* added; const char* sent; } cases[] = {
        {1, "dbObjectType", "DimensionPosition", " NUMBER(5) ", "ListPosition",
         "ALTER TABLE dbObjectType RENAME COLUMN DimensionPosition TO ListPosition"},
        {2, "dbUser", "Password", " varchar ( 30)", "UserPassword",
         "sp_rename 'dbUser.Password', 'UserPassword', 'COLUMN';"},
        {3, "dbModelType", "Position", " smallint ", "ListPosition",
         "sp_rename 'dbModelType.Position', 'ListPosition', 'COLUMN';"},
        // MySQL restates the column as the repository defines it, keeping its width and null rule.
        {4, "dbUser", "Password", " VARCHAR ( 30)", "UserPassword",
         "ALTER TABLE dbUser CHANGE Password UserPassword VARCHAR (128) NOT NULL"},
        {4, "dbActionLog", "Action", " VARCHAR (250)", "ActionTitle",
         "ALTER TABLE dbActionLog CHANGE Action ActionTitle VARCHAR (250) NOT NULL"},
        {0, "dbModelObject", "Position", " INTEGER ", "ListPosition",
         "ALTER TABLE dbModelObject RENAME COLUMN Position TO ListPosition"},
    };
    for (const auto& row : cases) {
        // New objects for each row are needed because UpgradeFailure holds on to the first
        // statement; a reused database would still show the one from the row before.
        AdoConnection connection;
        AdoQuery query;
        kClassVimoDatabase database;
        database.cSetConnection(&connection, &query);
        ASSERT_TRUE(database.FSetDialect(row.dialect));
        EXPECT_FALSE(database.FColumn_Rename(QString::fromLatin1(row.table), QString::fromLatin1(row.old), true,
                                             QString::fromLatin1(row.type), QString::fromLatin1(row.added)));
        // The ": " after the statement marks its end, so extra words at the end would be noticed.
        // The error text that follows is left open, as it depends on the driver.
        EXPECT_TRUE(database.UpgradeFailure.startsWith(QString::fromLatin1(row.sent) + QStringLiteral(": ")))
            << row.dialect << " " << database.UpgradeFailure.toStdString();
    }
    PlainMessageRecorder messages;
    AdoConnection connection;
    AdoQuery query;
    kClassVimoDatabase database;
    database.cSetConnection(&connection, &query);
    // Dialect 9 does not exist. With no valid dialect the rename must give up before it tries a
    // statement, which is why UpgradeFailure stays empty here, unlike in the loop above.
    database.FSetDialect(9);
    EXPECT_FALSE(database.FColumn_Rename(QStringLiteral("dbUser"), QStringLiteral("Password"), true,
                                         QStringLiteral(" Text ( 30)"), QStringLiteral("UserPassword")));
    EXPECT_TRUE(database.UpgradeFailure.isEmpty());
}
