/*
 * Connects the program to its repository on one of several database systems and builds or tends
 * the schema there. Opening a database settles a location and a dialect number; the dialect
 * selects the SQL type words from which the table definitions become CREATE TABLE statements.
 * Nearly all statements go through one shared query and one helper that turns a database error
 * into false plus LastError, so the connection and query must be set before anything else.
 * Separate upkeep steps add lacking indexes to an existing repository and clear SQLite's planner
 * statistics.
 */
#include "repository/kClassVimoDatabase.h"

#include "platform/AdoCommitCheck.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoField.h"
#include "repository/kBuiltInSecrets.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QList>

#include <algorithm>

namespace {

// The position is the message number: MessageText takes over the same index, and the code below
// asks for 44 to 47 by number. An entry inserted or removed in the middle would shift all later
// messages, so new texts belong at the end, together with a larger array size here and in
// MessageText.
const char16_t* const kMessageTexts[59] = {
        u"NOT APPROVED",  // 0
        u"TESTING",  // 1
        u"APPROVED",  // 2
        u"RESTRICTION",  // 3
        u"RESTRICTIONS",  // 4
        u"not found",  // 5
        u"INDEX",  // 6
        u"Approved",  // 7
        u"Update",  // 8
        u"Failures on connect Server  ",  // 9
        u"Failures on select a Record ",  // 10
        u"Failures on insert a Record ",  // 11
        u"Failures on update a Record ",  // 12
        u"Failures on delete a Record ",  // 13
        u"FAILURES FOUND",  // 14
        u"Error while try to run tests",  // 15
        u"Total of tables created successfully",  // 16
        u"System could not create all tables",  // 17
        u"Tables created:",  // 18
        u"Tables not created:",  // 19
        u"All primary keys created successfully:",  // 20
        u"with primary key",  // 21
        u"System could not create all primary keys",  // 22
        u"Primary keys created:",  // 23
        u"Primary keys not created:",  // 24
        u"All foreign keys created successfully:",  // 25
        u"with foreign key to",  // 26
        u"System could not create all foreign keys",  // 27
        u"Foreign keys created:",  // 28
        u"Foreign keys not created:",  // 29
        u"VIMO Tables with data deleted:",  // 30
        u"System could not delete data in all tables",  // 31
        u"Total of tables with data deleted:",  // 32
        u"Total of tables with data not deleted:",  // 33
        u"All tables dropped successfully:",  // 34
        u"No table found to be dropped",  // 35
        u"System could not drop all tables",  // 36
        u"Total of tables dropped:",  // 37
        u"Total of tables not dropped:",  // 38
        u"Quantity of records of user log deleted",  // 39
        u"Error on try to clear the user log",  // 40
        u"Total of records inserted on Table",  // 41
        u"POSSIBLE SOLUTIONS",  // 42
        u"Quantity of occurrences updated",  // 43
        u"Invalid database type",  // 44
        u"Error on query execution",  // 45
        u"Error on create table: Table",  // 46
        u"Invalid name on try to create table",  // 47
        u"Please delete the temporary tables\r\n\r\nVimoTemp01 a VimoTemp20 from the VIMO Database\r\n\r\nbefore continue to use this software.",  // 48
        u"System could not recognize the MS-Office application name",  // 49
        u"TOTAL OF ERRORS",  // 50
        u"Very fast",  // 51
        u"Fast",  // 52
        u"Average",  // 53
        u"Slow",  // 54
        u"Very slow",  // 55
        u"VIMO DATABASE MAINTENANCE.\r\n\r\nAn error occurred while trying to change table automatically.\r\nYour user does not have rights to change tables.\r\n\r\nRequest the aid of your company´s DBA\r\nand run the query on VIMO Database",  // 56
        u"Please use the version compatible with SQL Server 2000",  // 57
        u"For the correct operation of the system \r\nplease execute the following query in the database",  // 58
};

// The SQL words of one dialect; the row number in kDialectWords is the dialect number: 0 SQLite, 1
// Oracle, 2 SQL Server, 4 MySQL. Every word begins with a space because FColumnList appends it
// straight to the column name.
struct DialectWords
{
    const char16_t* AlterColumn;
    const char16_t* Smallint;
    const char16_t* Integer;
    const char16_t* DateTime;
    const char16_t* Varchar;
    const char16_t* Memo;
    const char16_t* Currency;
    const char16_t* Double;
    const char16_t* Blob;
};

// Dialect 0 runs on SQLite: its words keep SQLite's type affinities apart (a text column never
// gets numeric affinity, which would turn "00123" into 123); dates are stored as text.
const DialectWords kDialectWords[5] = {
    {u" ALTER COLUMN ", u" INTEGER ", u" INTEGER ", u" TEXT ", u" VARCHAR", u" TEXT ", u" NUMERIC ", u" REAL ",
     u" BLOB "},
    {u" MODIFY ", u" NUMBER(5) ", u" NUMBER(10) ", u" DATE ", u" VARCHAR2 ", u" VARCHAR2(3900) ", u" NUMBER(24,4) ",
     u" FLOAT ", u" BLOB "},
    {u" ALTER COLUMN ", u" smallint ", u" int ", u" datetime ", u" varchar ", u" varchar(7900) ", u" numeric(24,4) ",
     u" float ", u" varbinary(max) "},
    {u" ALTER COLUMN ", u" smallint ", u" int ", u" datetime ", u" varchar ", u" varchar(7900) ", u" numeric(24,4) ",
     u" float ", u" text "},
    {u" ALTER COLUMN ", u" SMALLINT ", u" INTEGER ", u" DATETIME ", u" VARCHAR ", u" TEXT(3900) ", u" NUMERIC(24,4) ",
     u" FLOAT ", u" LONGBLOB "},
};

// Ties a location number to its dialect and to the default folder and database name.
// FSetDefaultLocation searches by number, so the rows may stand in any order, but each Dialect has
// to be a valid row of kDialectWords.
struct LocationRow
{
    int Location;
    int Dialect;
    const char16_t* Folder;
    const char16_t* Database;
};

const LocationRow kLocations[] = {
    {10, 0, u"C:\\VIMO\\Zurizaru\\", u"VIMO-Database-Zurizaru.mdb"},
    {20, 0, u"C:\\VIMO\\Local\\", u"VIMO-Database-Local.mdb"},
    {40, 1, u"C:\\VIMO\\Client_Oracle\\", u"Oracle internal data"},
    {50, 2, u"C:\\VIMO\\Client_SqlServer\\", u"SQL internal data"},
    {60, 4, u"C:\\VIMO\\Client_MySQL\\", u"MySQL internal data"},
};

// A default profile together with the recipe for its sample accounts: Users tells how many are
// made, and the two prefixes get a running number. A right outside all ranges has the value 0.
struct ProfileRow
{
    const char16_t* Name;
    const char16_t* Group;
    int Users;
    const char16_t* UserIdPrefix;
    const char16_t* UserNamePrefix;
    std::initializer_list<std::pair<int, int>> Rights;  // ranges of rights with value 1
};

// The row number becomes the profile index in all DefaultProfile arrays. The user counts add up to
// 16, which with the native administrator makes 17 accounts; DefaultUserMax must be at least that,
// or the last accounts are left out.
const ProfileRow kProfiles[kClassVimoDatabase::DefaultProfileMax] = {
    {u"1. System Administrator", u"System Administrators", 2, u"Mvimo", u"System Administrator", {{1, 42}}},
    {u"2. Process Manager", u"Process Managers", 2, u"Manager", u"Process Manager", {{1, 38}, {40, 41}}},
    {u"3. Process Analyst", u"Process Analysts", 4, u"Analyst", u"Process Analyst", {{1, 35}, {40, 41}}},
    {u"4. Process Owner", u"Process Owners", 4, u"Owner", u"Process Owner",
     {{4, 4}, {8, 8}, {16, 23}, {26, 35}, {40, 40}}},
    {u"5. Consultant", u"External Consultants", 2, u"Consultant", u"External Consultant",
     {{4, 4}, {8, 8}, {18, 23}, {26, 34}, {40, 40}}},
    {u"6. Viewer", u"Viewers", 2, u"Viewer", u"Viewer", {{4, 4}, {21, 23}, {26, 34}, {40, 40}}},
};

// Length of every rights list. The ranges above end at 42 at the latest, so rights 43 to 45 are
// written as 0 for each default profile.
constexpr int kRightCount = 45;

// Writes one value per right, in order from 1 to kRightCount, with both ends of a range included.
// The Viewer's ranges 4, 21-23, 26-34 and 40 give 14 ones among 45 values, and the text starts
// with "0, 0, 0, 1, 0".
QString rightsText(std::initializer_list<std::pair<int, int>> pRanges)
{
    QStringList values;
    for (int right = 1; right <= kRightCount; ++right) {
        bool granted = false;
        for (const auto& range : pRanges)
            granted = granted || (right >= range.first && right <= range.second);
        values << (granted ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return values.join(QStringLiteral(", "));
}

}  // namespace

// Fills the fixed names and default texts without needing a connection. The temporary table names
// count from zero: dbVimoTemp0, dbVimoTemp1 and so on.
kClassVimoDatabase::kClassVimoDatabase()
{
    for (int index = 0; index < int(TempTableName.size()); ++index)
        TempTableName[index] = QStringLiteral("dbVimoTemp") + QString::number(index);
    FInitMessages();
    FInitDefaultProfiles();
}

kClassVimoDatabase::~kClassVimoDatabase() = default;

// The loop runs over the size of MessageText, so kMessageTexts must have at least as many entries.
void kClassVimoDatabase::FInitMessages()
{
    for (int index = 0; index < int(MessageText.size()); ++index)
        MessageText[index] = QString::fromUtf16(kMessageTexts[index]);
}

// Copies the profile rows first, because the account loop below reads the names, prefixes and user
// counts from the member arrays and not from kProfiles.
void kClassVimoDatabase::FInitDefaultProfiles()
{
    DefaultProfileCount = DefaultProfileMax;
    for (int profile = 0; profile < DefaultProfileMax; ++profile) {
        const ProfileRow& row = kProfiles[profile];
        DefaultProfileName[profile] = QString::fromUtf16(row.Name);
        DefaultProfileGroup[profile] = QString::fromUtf16(row.Group);
        DefaultProfileRights[profile] = rightsText(row.Rights);
        DefaultProfileUsers[profile] = row.Users;
        DefaultUserIdPrefix[profile] = QString::fromUtf16(row.UserIdPrefix);
        DefaultUserNamePrefix[profile] = QString::fromUtf16(row.UserNamePrefix);
    }

    // Account 0 stands outside the profiles, which is why its profile name is only dashes and the
    // generated accounts start at index 1.
    DefaultUserId[0] = QStringLiteral("mvimo");
    DefaultUserName[0] = QStringLiteral("Native Administrator");
    DefaultUserProfile[0] = QStringLiteral("---");
    DefaultUserPassword[0] = kfgDefaultAdministratorPassword();

    const QString demonstrationPassword = kfgDefaultDemonstrationPassword();
    int index = 1;
    for (int profile = 0; profile < DefaultProfileCount; ++profile) {
        // The index runs on across profiles while the user number restarts at 1. The first profile
        // fills 1 and 2 ("Mvimo 1", "Mvimo 2"), the second 3 and 4 ("Manager 1", "Manager 2"), the
        // third 5 to 8. The limit on index keeps the arrays from being overrun if rows or users
        // are added.
        for (int user = 1; user <= DefaultProfileUsers[profile] && index < DefaultUserMax; ++user) {
            DefaultUserId[index] = DefaultUserIdPrefix[profile] + QLatin1Char(' ') + QString::number(user);
            DefaultUserName[index] = DefaultUserNamePrefix[profile] + QLatin1Char(' ') + QString::number(user);
            DefaultUserProfile[index] = DefaultProfileName[profile];
            DefaultUserPassword[index] = demonstrationPassword;
            ++index;
        }
    }
    DefaultUserCount = index;
}

// With MessagesShown off the text is dropped and nothing waits for a user; callers then have only
// the return value and, for statements, LastError.
void kClassVimoDatabase::FShowMessage(const QString& pText) const
{
    if (MessagesShown)
        kfgShowPlainMessage(pText);
}

// Hands no result back, so cOpenDatabase does not make its own success depend on what the check
// finds.
void kClassVimoDatabase::FCheckSchemaLevel()
{
    cDatabaseVersion_Check();
}

// Sets location, dialect, folder and database name together, so that they match. Location 50, for
// example, gives dialect 2, the Client_SqlServer folder and the SQL Server type words. An unknown
// number sets both numbers to -1 and both texts to "Not defined"; the SQL words then stay as they
// were, so DbDialect must be looked at before they are used.
bool kClassVimoDatabase::FSetDefaultLocation(int pLocation)
{
    for (const LocationRow& row : kLocations) {
        if (row.Location != pLocation)
            continue;
        DbLocation = row.Location;
        DbDialect = row.Dialect;
        DefaultFolder = QString::fromUtf16(row.Folder);
        DefaultDatabase = QString::fromUtf16(row.Database);
        return FSetDialect(DbDialect);
    }
    DbLocation = -1;
    DbDialect = -1;
    DefaultFolder = QStringLiteral("Not defined");
    DefaultDatabase = QStringLiteral("Not defined");
    return false;
}

// The range is tested before the table is indexed: -1 becomes 4294967295 as unsigned and is
// refused together with 5 and above. After a refusal DbDialect is -1, but the Sql words still
// belong to the dialect set before.
bool kClassVimoDatabase::FSetDialect(int pDialect)
{
    // Unsigned test: a negative dialect counts as too large.
    if (static_cast<unsigned>(pDialect) > 4u) {
        FShowMessage(MessageText[44]);
        DbDialect = -1;
        return false;
    }
    const DialectWords& words = kDialectWords[pDialect];
    SqlAlterColumn = QString::fromUtf16(words.AlterColumn);
    SqlSmallint = QString::fromUtf16(words.Smallint);
    SqlInteger = QString::fromUtf16(words.Integer);
    SqlDateTime = QString::fromUtf16(words.DateTime);
    SqlVarchar = QString::fromUtf16(words.Varchar);
    SqlMemo = QString::fromUtf16(words.Memo);
    SqlCurrency = QString::fromUtf16(words.Currency);
    SqlDouble = QString::fromUtf16(words.Double);
    SqlBlob = QString::fromUtf16(words.Blob);
    DbDialect = pDialect;
    return true;
}

// Builds the column part of CREATE TABLE from the words that FSetDialect stored, so a dialect must
// have been set. A required text column Code of size 20 becomes "Code VARCHAR(20) NOT NULL " on
// SQLite and "Code VARCHAR (20) NOT NULL " on MySQL. Only the Text type carries a size.
QString kClassVimoDatabase::FColumnList(const kTableDef& pTable) const
{
    QStringList columns;
    for (const kColumnDef& column : pTable) {
        QString name = QString::fromUtf16(column.Name);
        // "Release" is a reserved word in MySQL.
        if (DbDialect == 4 && name == QStringLiteral("Release"))
            name = QStringLiteral("ReleaseData");
        QString text = name;
        switch (column.Type) {
        case kColumnType::Smallint: text += SqlSmallint; break;
        case kColumnType::Integer: text += SqlInteger; break;
        case kColumnType::DateTime: text += SqlDateTime; break;
        case kColumnType::Text: text += SqlVarchar + QStringLiteral("(%1)").arg(column.Size); break;
        case kColumnType::Memo: text += SqlMemo; break;
        case kColumnType::Currency: text += SqlCurrency; break;
        case kColumnType::Double: text += SqlDouble; break;
        case kColumnType::Blob: text += SqlBlob; break;
        }
        // NULL is written out as well, so whether a column may be empty does not depend on a
        // server's default.
        text += column.NotNull ? QStringLiteral(" NOT NULL ") : QStringLiteral(" NULL ");
        columns << text;
    }
    return columns.join(QLatin1Char(','));
}

// The parameters hide the members of the same names, hence this->. A null query is accepted and
// simply stored; FRunStatement later refuses it with a message in LastError. The query is also
// shared with ColorTheme and VersionManager, so it must stay alive as long as this object uses
// them.
bool kClassVimoDatabase::cSetConnection(AdoConnection* pConnection, AdoQuery* pQuery)
{
    this->pConnection = pConnection;
    this->pQuery = pQuery;
    if (pQuery != nullptr)
        pQuery->SetConnection(pConnection);
    ColorTheme.cSetQuery(pQuery);
    VersionManager.cSetSoftware(pQuery, QStringLiteral("VIMO"), 4, 98, 0);
    return true;
}

bool kClassVimoDatabase::cOpenDatabase(int pDbKind, QString& pStatus)
{
    DbKind = pDbKind;
    // Cleared before the attempt, so a failed open or one without a schema check does not keep the
    // true of an earlier open.
    VersionCheckedAtOpen = false;
    // On failure the dialect, location, connected kind and server name are reset, so nothing
    // describes the former database any longer; DbKind keeps the kind that was asked for.
    if (!AdoNative.cOpenConnection(pConnection, pDbKind, pStatus)) {
        DbDialect = -1;
        DbLocation = -1;
        ConnectedKind = -1;
        ServerName = QStringLiteral("ND");
        return false;
    }
    ConnectedKind = AdoNative.DbFamily;
    switch (AdoNative.DbFamily) {
    case 10: DbDialect = 0; break;
    case 30: DbDialect = 2; break;
    case 40: DbDialect = 1; break;
    case 50: DbDialect = 4; break;
    default: DbDialect = -1; break;
    }
    switch (pDbKind) {
    case 11: DbLocation = 10; break;
    case 21: DbLocation = 20; break;
    case 31: DbLocation = 50; break;
    case 41: DbLocation = 40; break;
    case 51: DbLocation = 60; break;
    default: DbLocation = -1; break;
    }
    // Adds the folder, database name and SQL words, and sets the dialect once more from the
    // location row. Kind 31 leads to location 50, whose row has dialect 2, the same number that
    // family 30 gives above.
    FSetDefaultLocation(DbLocation);
    // The count is -1 when dbUser does not exist and 0 when it is empty. Both mean a repository
    // not yet set up, so the schema check waits until there is at least one user.
    if (FRecordCount(QStringLiteral("dbUser")) > 0) {
        FCheckSchemaLevel();
        VersionCheckedAtOpen = true;
    }
    ServerName = AdoNative.Server;
    return true;
}

// Leaves the result open on the query for the caller to read; the next statement on the same query
// closes it.
bool kClassVimoDatabase::FSQLOpen(AdoQuery* pQuery, const QString& pSql, bool pShowError)
{
    return FRunStatement(pQuery, pSql, pShowError, true);
}

bool kClassVimoDatabase::FSQLExec(AdoQuery* pQuery, const QString& pSql, bool pShowError)
{
    return FRunStatement(pQuery, pSql, pShowError, false);
}

// LastError is written only on failure and not cleared on success, so it has a meaning only right
// after a false. The pQuery parameter hides the member, which lets callers run statements on
// another query. Only AdoError is caught here; any other exception goes on to the caller.
bool kClassVimoDatabase::FRunStatement(AdoQuery* pQuery, const QString& pSql, bool pShowError, bool pOpen)
{
    const QString name = pOpen ? QStringLiteral("FSQLOpen") : QStringLiteral("FSQLExec");
    if (pQuery == nullptr) {
        LastError = name + QStringLiteral(": Query is NULL");
        return false;
    }
    try {
        // The query is shared and may still hold the rows of an earlier statement, so it is closed
        // before it gets a new text.
        pQuery->Close();
        pQuery->SetSQL(pSql);
        if (pOpen)
            pQuery->Open();
        else
            pQuery->ExecSQL();
        return true;
    } catch (const AdoError& error) {
        pQuery->Close();
        LastError = error.message();
        if (pShowError)
            FShowMessage(MessageText[45] + QStringLiteral("\r\n\r\n") + pSql + QStringLiteral("\r\n\r\n") + LastError);
        return false;
    }
}

bool kClassVimoDatabase::FCreateTable(const QString& pTable, const QString& pColumns)
{
    // InnoDB's strict mode refuses tables whose short text columns could together exceed a page
    // (dbObjectType's sixty labels in utf8mb4), although real rows stay far below it; without
    // strict mode the limit is checked on the rows actually written.
    const bool relaxStrictMode = DbDialect == 4;
    // Dialect 4 is MySQL. The result of the SET statement is ignored: a server that refuses it
    // still gets the CREATE TABLE, whose own result counts.
    if (relaxStrictMode)
        FSQLExec(pQuery, QStringLiteral("SET SESSION innodb_strict_mode = OFF"), false);
    const bool created = FSQLExec(
        pQuery, QStringLiteral("CREATE TABLE ") + pTable + QStringLiteral("( ") + pColumns + QStringLiteral(")"), false);
    if (relaxStrictMode) {
        // The statement that restores the setting runs through the same helper and could overwrite
        // LastError with its own error. The text of the failed CREATE TABLE is therefore kept and
        // put back.
        const QString createError = LastError;
        // Runs after a failed creation too, because a session setting would otherwise stay in
        // force for all later statements on this connection.
        FSQLExec(pQuery, QStringLiteral("SET SESSION innodb_strict_mode = DEFAULT"), false);
        LastError = createError;
    }
    if (created)
        return true;
    FShowMessage(MessageText[46] + QLatin1Char(' ') + pTable);
    return false;
}

// Negative results separate the failures: -1 when the statement was refused, for instance because
// the table is missing, and -2 when it ran but its value could not be read. Callers that need rows
// should test for a count above zero. The table name goes into the SQL as given and must come from
// the program itself.
int kClassVimoDatabase::FRecordCount(const QString& pTable)
{
    if (!FSQLOpen(pQuery, QStringLiteral("SELECT COUNT(*) FROM ") + pTable, false))
        return -1;
    try {
        return pQuery->Fields(0)->AsInteger();
    } catch (const AdoError& error) {
        LastError = error.message();
        return -2;
    } catch (const std::exception& error) {
        LastError = QString::fromLocal8Bit(error.what());
        return -2;
    }
}

// Only tables with a definition can be made. The statement takes its name from that definition and
// not from the argument, so the table gets the spelling of the schema.
bool kClassVimoDatabase::FCreateTableByName(const QString& pTable)
{
    const kTableDef* table = kfgFindRepositoryTable(pTable);
    if (table == nullptr) {
        FShowMessage(MessageText[47] + QLatin1Char(' ') + pTable);
        return false;
    }
    return FCreateTable(table->cName(), FColumnList(*table));
}

// pKeyColumns goes into the statement as written, so a key of several columns is passed as a
// comma-separated list. On SQLite the key shows up as an index named PK_ plus the table name.
bool kClassVimoDatabase::FAddPrimaryKey(const QString& pTable, const QString& pKeyColumns)
{
    // SQLite cannot add a key to an existing table; a unique index refuses the same rows.
    if (DbDialect == 0)
        return FSQLExec(pQuery,
                        QStringLiteral("CREATE UNIQUE INDEX PK_") + pTable + QStringLiteral(" ON ") + pTable +
                            QStringLiteral(" (") + pKeyColumns + QStringLiteral(")"),
                        false);
    return FSQLExec(pQuery,
                    QStringLiteral("ALTER TABLE ") + pTable + QStringLiteral(" ADD  PRIMARY KEY (") + pKeyColumns +
                        QStringLiteral(")"),
                    false);
}

// A table that already exists gives true and is left untouched; neither its columns nor its key
// are compared with the definition. The key is added in a second statement, once the table stands.
bool kClassVimoDatabase::FCreateTableWithKey(const QString& pTable, const QString& pKeyColumns)
{
    if (pTable.isEmpty() || pKeyColumns.isEmpty())
        return false;
    if (kfgTableExists(pQuery, pTable))
        return true;
    if (!FCreateTableByName(pTable))
        return false;
    return FAddPrimaryKey(pTable, pKeyColumns);
}

// Goes table by table: the table, its key, the indexes on its id columns, then its further
// indexes. It stops at the first failure, and what was made until then remains. The CREATE INDEX
// statements fail on an index that is already there, so the method is meant for a database that
// does not yet hold these tables.
bool kClassVimoDatabase::cCreateAllTables()
{
    // Returns an empty text for a table without a listed key; such a table is created without one.
    const auto keyOf = [](const QString& pTable) {
        for (const kTableKey& key : kfgRepositoryTableKeys())
            if (pTable == QString::fromUtf16(key.Table))
                return QString::fromUtf16(key.Columns);
        return QString();
    };
    for (const kTableDef& table : kfgRepositoryTables()) {
        const QString name = table.cName();
        const QString key = keyOf(name);
        const bool created = key.isEmpty() ? FCreateTableByName(name) : FCreateTableWithKey(name, key);
        if (!created)
            return false;
        for (const kColumnDef& column : table) {
            const QString columnName = QString::fromUtf16(column.Name);
            // A column that is the whole key already has the key's index. The comparison uses the
            // full key text, so with a key "A,B" an id column A still gets its own index.
            if (columnName == key || !kfgRepositoryIndexedIdColumns().contains(columnName))
                continue;
            const QString statement = QStringLiteral("CREATE INDEX IX_") + name + QLatin1Char('_') + columnName +
                                      QStringLiteral(" ON ") + name + QStringLiteral(" (") + columnName +
                                      QStringLiteral(")");
            if (!FSQLExec(pQuery, statement, false))
                return false;
        }
        for (const kTableIndex& index : kfgRepositoryMoreIndexes())
            if (name == QString::fromUtf16(index.Table) && !FIndexCreate(index))
                return false;
    }
    // A server's commits mark themselves, so that one whose answer the network lost is settled.
    if (pQuery && pQuery->Connection() && !AdoCommitCheck::cEnsureTable(*pQuery->Connection(), false, &LastError))
        return false;
    return true;
}

// Column may name several columns separated by commas; they go into the statement in that order,
// which cIndexes_Ensure later relies on when it looks for a match.
bool kClassVimoDatabase::FIndexCreate(const kTableIndex& pIndex)
{
    return FSQLExec(pQuery,
                    QStringLiteral("CREATE INDEX ") + kfgRepositoryIndexName(pIndex) + QStringLiteral(" ON ")
                        + QString::fromUtf16(pIndex.Table) + QStringLiteral(" (") + QString::fromUtf16(pIndex.Column)
                        + QStringLiteral(")"),
                    false);
}

namespace {

// One hook for the whole program, shared by all instances and created on first use. It is empty
// until cSetIndexMakeHook fills it, and the caller below tests for that before calling it.
std::function<void(const QString&)>& vimoDatabaseIndexMakeHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

// Works in three steps: list the existing indexes, pick the wanted ones that no existing index
// covers, then create those one by one. The result speaks only of the indexes; a refused table of
// commit marks is logged but does not make it false.
bool kClassVimoDatabase::cIndexes_Ensure()
{
    if (pQuery == nullptr || pQuery->Connection() == nullptr)
        return false;
    const bool sqlite = pQuery->Connection()->Driver() == AdoDriver::SQLite;
    // The first three columns of every index of the repository, read once (on a server each look-up
    // is a round trip). Names compare as the database compares them: exactly on SQLite, without
    // regard to case in the server's catalogue.
    const Qt::CaseSensitivity names = sqlite ? Qt::CaseSensitive : Qt::CaseInsensitive;
    struct IndexLead
    {
        QString Table, Index;
        QStringList Columns;  // by position; an empty text where a position was not listed
    };
    QList<IndexLead> leads;
    bool listed = false;
    try {
        // Both statements deliver the same four fields: table, index, position and column. SQLite
        // counts positions from 0 and the server's catalogue from 1, hence the minus 1 and the
        // different limits, < 3 and <= 3.
        const QString sql = sqlite ? QStringLiteral("SELECT m.tbl_name, m.name, i.seqno, i.name FROM sqlite_master m,"
                                                    " pragma_index_info(m.name) i WHERE m.type='index' AND i.seqno < 3")
                                   : QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX - 1, COLUMN_NAME FROM"
                                                    " information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE()"
                                                    " AND SEQ_IN_INDEX <= 3");
        listed = kfgQueryOpen(pQuery, sql);
        for (; listed && !pQuery->Eof(); pQuery->Next()) {
            const QString table = pQuery->Fields(0)->AsString();
            const QString index = pQuery->Fields(1)->AsString();
            // The rows are not sorted, so each one looks up its entry. Table and index name are
            // both compared because MySQL index names are unique only within a table; every
            // primary key there is called PRIMARY.
            auto lead = std::find_if(leads.begin(), leads.end(), [&](const IndexLead& pLead) {
                return pLead.Table.compare(table, names) == 0 && pLead.Index.compare(index, names) == 0;
            });
            if (lead == leads.end())
                lead = leads.insert(leads.end(), IndexLead{table, index, {}});
            const int position = pQuery->Fields(2)->AsInteger();
            if (position >= 0 && position < 3) {
                // Pads the list so a column can arrive before its predecessors: position 2 coming
                // first gives two empty texts and the column, and positions 0 and 1 are filled in
                // later.
                while (lead->Columns.size() <= position)
                    lead->Columns.append(QString());
                lead->Columns[position] = pQuery->Fields(3)->AsString();
            }
        }
        pQuery->Close();
    } catch (const AdoError& error) {
        pQuery->Close();
        LastError = error.message();
        // A list that broke off halfway would make existing indexes look absent without telling
        // so; it is treated as no list at all.
        listed = false;
    }
    std::vector<const kTableIndex*> lacking;
    for (const kTableIndex& index : kfgRepositoryMoreIndexes()) {
        const QString table = QString::fromUtf16(index.Table);
        const QStringList columns = QString::fromUtf16(index.Column).split(QLatin1Char(','));
        // Any index that leads with the column serves, whatever name it was given; for several,
        // one that leads with all of them in their order (the id's own index does not, nor one of
        // the id and the type for the id, the name and the type). Without the list every one is
        // tried.
        const bool present = listed && std::any_of(leads.begin(), leads.end(), [&](const IndexLead& pLead) {
            // The size test also protects at(k) below. A wanted "A,B" is covered by an index on
            // A,B,C but not by one on B,A or on A alone. Only three columns per index were read,
            // so a wanted index of more than three would count as lacking each time.
            if (pLead.Table.compare(table, names) != 0 || pLead.Columns.size() < columns.size())
                return false;
            for (qsizetype k = 0; k < columns.size(); ++k)
                if (pLead.Columns.at(k).compare(columns.at(k), names) != 0)
                    return false;
            return true;
        });
        if (!present)
            lacking.push_back(&index);
    }
    bool whole = true;
    const int count = int(lacking.size());
    for (int made = 0; made < count; ++made) {
        const kTableIndex& index = *lacking[size_t(made)];
        // Reports the number finished before each index and once more at the end: with two lacking
        // the calls are (0, 2), (1, 2) and (2, 2). When nothing lacks there is no call.
        if (OnIndexProgress)
            OnIndexProgress(made, count);
        if (const auto& hook = vimoDatabaseIndexMakeHook())
            hook(kfgRepositoryIndexName(index));
        // Only speed hangs on it: a repository that refuses one still opens and works.
        if (!FIndexCreate(index)) {
            kfgLogWarning(QStringLiteral("Index not made: ") + QString::fromUtf16(index.Table) + QLatin1Char('.')
                          + QString::fromUtf16(index.Column) + QStringLiteral(": ") + LastError);
            whole = false;
        }
    }
    if (count > 0 && OnIndexProgress)
        OnIndexProgress(count, count);
    // A server repository made before lacks the table of commit marks (its key is listed above
    // where it stands): made now. One the database refuses works without it; a commit whose
    // answer is lost is then told as not known.
    if (!sqlite) {
        // Uses the index list as a test for the table, which spares another round trip. Without a
        // list the answer is false, so the table is treated as not known to be there.
        const bool marks = listed && std::any_of(leads.begin(), leads.end(), [&](const IndexLead& pLead) {
            return pLead.Table.compare(AdoCommitCheck::cTable(), names) == 0;
        });
        QString refusal;
        if (!AdoCommitCheck::cEnsureTable(*pQuery->Connection(), marks, &refusal))
            kfgLogWarning(QStringLiteral("Table not made: ") + AdoCommitCheck::cTable() + QStringLiteral(": ") + refusal);
    }
    return whole;
}

// Replaces the former hook for all instances; an empty function switches it off. The hook gets the
// index name just before each creation attempt in cIndexes_Ensure.
void kClassVimoDatabase::cSetIndexMakeHook(std::function<void(const QString& pIndexName)> pHook)
{
    vimoDatabaseIndexMakeHook() = std::move(pHook);
}

// Returns the number of statistics rows deleted, 0 when there is no query or connection or the
// database is not SQLite, and -1 on a database error, even if some rows had been deleted before
// it.
int kClassVimoDatabase::cPlannerStatistics_Remove()
{
    if (pQuery == nullptr || pQuery->Connection() == nullptr || pQuery->Connection()->Driver() != AdoDriver::SQLite)
        return 0;
    // The program's statements are written for the plans SQLite makes without statistics. The
    // statistics of a file someone ANALYZEd mislead it here: an id column that most rows leave
    // empty counts as one value shared by all of them, so a look-up by it reads as costlier than
    // a scan of the table, and a project's block reads walk a whole table in id order. The
    // statistics are no user's data: only the planner reads them, and ANALYZE makes them again.
    int removed = 0;
    try {
        QStringList statTables;
        pQuery->Close();
        // These tables exist only once ANALYZE has run, so they are looked up first; reading a
        // missing one would raise an error and end in -1. Their names also come from this fixed
        // pair, which is why they can be joined into the SQL below.
        pQuery->SetSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('sqlite_stat1', 'sqlite_stat4')"));
        pQuery->Open();
        for (; !pQuery->Eof(); pQuery->Next())
            statTables << pQuery->Fields(0)->AsString();
        pQuery->Close();
        for (const QString& statTable : std::as_const(statTables)) {
            // SQLite matches a statistics row to its table without regard to case.
            QStringList ours;
            pQuery->SetSQL(QStringLiteral("SELECT DISTINCT tbl FROM ") + statTable);
            pQuery->Open();
            for (; !pQuery->Eof(); pQuery->Next()) {
                const QString table = pQuery->Fields(0)->AsString();
                // Retired tables count too, as an older file may still hold statistics for them.
                // Rows of tables in neither list are kept.
                for (const auto* tables : {&kfgRepositoryTables(), &kfgRetiredRepositoryTables()})
                    if (std::any_of(tables->begin(), tables->end(), [&](const kTableDef& pTable) {
                            return table.compare(pTable.cName(), Qt::CaseInsensitive) == 0;
                        })) {
                        ours << table;
                        break;
                    }
            }
            pQuery->Close();
            // The names were collected before this loop because the deletes run on the same query
            // that was reading them.
            for (const QString& table : std::as_const(ours)) {
                pQuery->SetSQL(QStringLiteral("DELETE FROM ") + statTable + QStringLiteral(" WHERE tbl = :Table"));
                // Binds the name as it was read from the statistics and not as the schema spells
                // it: the = in the DELETE compares exactly, so "DBUSER" would not be found under
                // "dbUser".
                pQuery->ParamByName(QStringLiteral("Table"))->SetValue(table);
                pQuery->ExecSQL();
                removed += pQuery->RowsAffected();
            }
        }
        // The connection read the statistics with the schema, and a reload of the statistics
        // alone would keep the tables' row counts they gave: the schema is read again whole.
        if (removed > 0) {
            pQuery->SetSQL(QStringLiteral("PRAGMA writable_schema = RESET"));
            pQuery->ExecSQL();
        }
    } catch (const AdoError& error) {
        pQuery->Close();
        LastError = error.message();
        kfgLogWarning(QStringLiteral("Planner statistics not removed: ") + LastError);
        return -1;
    }
    return removed;
}
