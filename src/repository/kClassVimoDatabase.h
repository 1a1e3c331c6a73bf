#pragma once

#include "methodology/kClassColorTheme.h"
#include "repository/kClassAdoNative.h"
#include "security/kClassODBC.h"
#include "security/kClassVersionManager.h"

#include <QString>

#include <array>
#include <functional>

class AdoConnection;
class AdoQuery;
class QProgressBar;
struct kTableDef;

// The repository database object: borrows the repository connection and one query component,
// knows the SQL dialect of the repository and its type words, and offers the statement helpers
// on which every schema operation runs (open, execute, count rows, create the repository tables
// by name, with their primary keys, or all at once for a new repository).
// Database errors never leave it as exceptions: they become false/-1/-2 and LastError.
class kClassVimoDatabase
{
public:
    kClassVimoDatabase();
    ~kClassVimoDatabase();
    kClassVimoDatabase(const kClassVimoDatabase&) = delete;
    kClassVimoDatabase& operator=(const kClassVimoDatabase&) = delete;

    // Binds the object to the repository connection and the query component its statements run on
    // (both borrowed) and hands the query to ColorTheme; true. Must run before any statement.
    bool cSetConnection(AdoConnection* pConnection, AdoQuery* pQuery);

    // Opens the repository of the given kind through AdoNative (ini settings, else the connection
    // dialog), then chooses dialect and location from it. False, with DbDialect and DbLocation -1
    // and ServerName "ND", when no connection could be made. pStatus receives AdoNative's status.
    bool cOpenDatabase(int pDbKind, QString& pStatus);

    // Sets DbLocation, DbDialect, DefaultFolder and DefaultDatabase for a location kind and loads
    // that dialect's type words; false (dialect and location -1, texts "Not defined") for another kind.
    bool FSetDefaultLocation(int pLocation);

    // Loads the type words of dialect 0 to 4; otherwise shows "Invalid database type", sets
    // DbDialect to -1, leaves the words as they were and returns false.
    bool FSetDialect(int pDialect);

    // Runs one statement that returns rows / none on the given query; false on a database error
    // (message in LastError, shown only with pShowError). The query is left closed on failure.
    bool FSQLOpen(AdoQuery* pQuery, const QString& pSql, bool pShowError);
    bool FSQLExec(AdoQuery* pQuery, const QString& pSql, bool pShowError);

    // CREATE TABLE from a column list; on failure shows "Error on create table: Table <name>".
    bool FCreateTable(const QString& pTable, const QString& pColumns);

    // Rows of the table; -1 when the statement fails (missing table), -2 when the count cannot be read.
    int FRecordCount(const QString& pTable);

    // Creates one repository table by its exact name in the current dialect; an unknown name shows
    // "Invalid name on try to create table <name>" and sends nothing to the database.
    bool FCreateTableByName(const QString& pTable);

    // True without any change when the table exists; otherwise creates it by name and then declares
    // its primary key. False for an empty table or key, or when a step fails.
    bool FCreateTableWithKey(const QString& pTable, const QString& pKeyColumns);

    // Declares a primary key on an existing table, in the form the repository's database accepts.
    bool FAddPrimaryKey(const QString& pTable, const QString& pKeyColumns);

    // The column list that FCreateTableByName sends for a table, in the current dialect.
    QString FColumnList(const kTableDef& pTable) const;

    // Creates every repository table (the three keyed ones with their keys) and a non-unique index
    // on each id column that statements filter and join on. Stops at the first failure, false.
    bool cCreateAllTables();

    // --- members, in the order the object keeps them ---
    std::array<QString, 59> MessageText;
    AdoConnection* pConnection = nullptr;  // borrowed
    AdoQuery* pQuery = nullptr;            // borrowed
    int DbDialect = 0;
    int DbLocation = 0;
    int DbKind = 0;
    QString DefaultFolder;
    QString DefaultDatabase;
    std::array<QString, 20> TempTableName;
    QString SqlAlterColumn;
    QString SqlSmallint;
    QString SqlInteger;
    QString SqlDateTime;
    QString SqlVarchar;
    QString SqlMemo;
    QString SqlCurrency;
    QString SqlDouble;
    QString SqlBlob;
    QString LastError;

    // Counters and progress bar of the methodology seeding.
    int SeedCounter1 = 0;
    int SeedCounter2 = 0;
    int SeedCounter3 = 0;
    int SeedCounter4 = 0;
    int SeedCounter5 = 0;
    QProgressBar* SeedProgressBar = nullptr;  // borrowed

    // Default profiles and demonstration users.
    static constexpr int DefaultProfileMax = 6;
    static constexpr int DefaultUserMax = 60;
    int DefaultProfileCount = 0;
    std::array<QString, DefaultProfileMax> DefaultProfileName;
    std::array<QString, DefaultProfileMax> DefaultProfileGroup;  // the profile's description
    std::array<QString, DefaultProfileMax> DefaultProfileRights;
    std::array<int, DefaultProfileMax> DefaultProfileUsers{};
    std::array<QString, DefaultProfileMax> DefaultUserIdPrefix;
    std::array<QString, DefaultProfileMax> DefaultUserNamePrefix;
    int DefaultUserCount = 0;
    std::array<QString, DefaultUserMax> DefaultUserId;
    std::array<QString, DefaultUserMax> DefaultUserPassword;
    std::array<QString, DefaultUserMax> DefaultUserProfile;
    std::array<QString, DefaultUserMax> DefaultUserName;

    kClassColorTheme ColorTheme;

    // Schema level and upgrade state, used by the schema-level check.
    int SchemaLevelCode = 0;
    int SchemaLevelTarget = 0;
    QString SchemaVersionText;
    QString SchemaReleaseText;
    QString SchemaBuildText;
    bool SchemaUpgradeRunning = false;

    QString ServerName;

    // Schema level and upgrades
    // Levels of the schema (the version text that stands for each).
    enum eDbLevel : int
    {
        eDbLevelCurrent = 10,   // "4.92"
        eDbLevel490 = 20,       // "4.90"
        eDbLevel480 = 30,       // "4.80"
        eDbLevel47x = 40,       // "4.7x"
        eDbLevelNewer = 99,     // "5.00"
        eDbLevelUnknown = -1,
    };

    // Tells the schema level from the probes and the version record, corrects the record to the
    // probed level and sets UpdateAction; false only when the repository is current.
    bool cDatabaseVersion_Check();

    // Runs the check and the upgrade steps that UpdateAction asks for. True when the repository is
    // current afterwards. False, after a message to the user, for an unknown or newer level and
    // for a step that failed (the repository then keeps the record of its last complete level).
    bool cDatabase_Update();

    bool FProgramVersion_Set();
    bool FDatabaseVersion_Probe();
    bool FVersionRecord_Read();
    // 10, 20, 30, 40 or 99 for "4.92", "4.90", "4.80", "4.7x", "5.00"; -1 for any other text.
    int FVersionText_ToLevel(const QString& pText) const;

    // The stepwise upgrades. Each runs in one transaction where the database allows schema changes
    // in one (SQLite, SQL Server); elsewhere each of its changes is skipped when already made, so a
    // step that failed half-way can run again. True when the step's level was reached (and written
    // into the version record).
    bool FUpdateDatabase_Version480();
    bool FUpdateDatabase_Version490();
    bool FUpdateDatabase_Version492();

    // Empties the table first when asked, then drops it; false when it does not exist or the drop fails.
    bool FTable_Drop(const QString& pTable, bool pClearFirst);
    // Adds the attribute slots first to last (labels and lists of choices of object types, the
    // values of objects); true when every slot column is there afterwards.
    bool FFreeTextFields_Add(int pFirst, int pLast);
    bool FFreeValueFields_Add(int pFirst, int pLast);
    // Renames a column in the form of the dialect; true when the new column was there already or
    // the rename succeeded.
    bool FColumn_Rename(const QString& pTable, const QString& pOldColumn, bool pNotNull, const QString& pType,
                        const QString& pNewColumn);
    // True when the table has the column.
    bool FColumn_Exists(const QString& pTable, const QString& pColumn);

    int ConnectedKind = -1;
    QString ProgramVersion;
    int ProgramLevel = -1;
    QString ProbeVersion;
    int ProbeLevel = -1;
    QString RecordVersion;
    int RecordLevel = -1;
    // 10 nothing to do, 20 upgrade from 4.90, 30 from 4.80, 40 from 4.7x, 99 newer, -1 unknown.
    int UpdateAction = -1;
    // The first schema change that failed in the last upgrade step ("statement: reason"), else empty.
    QString UpgradeFailure;
    // The text of the last message cDatabase_Update showed, else empty.
    QString UpdateMessage;

private:
    // Runs one upgrade step, inside a transaction where the dialect allows schema changes in one.
    bool FUpgradeStep(const char* pName, const std::function<bool()>& pWork);
    // FSQLExec that keeps the first failure of the step in UpgradeFailure.
    bool FUpgradeExec(const QString& pSql);
    // Adds a column with the statement given unless the table has it already.
    bool FColumn_Add(const QString& pTable, const QString& pColumn, const QString& pStatement);
    // True when the table has rows but none holds a value in the column (added, never filled).
    bool FColumn_Unfilled(const QString& pTable, const QString& pColumn);
    // Columns FColumn_Add actually added since the counter was last cleared.
    int FColumnsAdded = 0;

public:

    kClassODBC ODBC;
    kClassAdoNative AdoNative;
    kClassVersionManager VersionManager;

private:
    void FInitMessages();
    void FInitDefaultProfiles();
    // The schema-level check that opening runs on a repository with users.
    void FCheckSchemaLevel();
    // Plain message box of this object's maintenance operations.
    void FShowMessage(const QString& pText) const;
};
