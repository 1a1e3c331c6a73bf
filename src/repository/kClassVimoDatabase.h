#pragma once

#include "repository/kClassAdoNative.h"
#include "repository/kClassColorTheme.h"
#include "repository/kClassODBC.h"
#include "repository/kClassVersionManager.h"
#include "repository/kColorStyle.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <map>

// The name under which the version record of the repository is kept.
inline const QString kVimoSoftwareName = QStringLiteral("VIMO");
#include <vector>

struct kTableIndex;

class AdoConnection;
class AdoQuery;
class kSeedProgress;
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

    // Composition rules
    // Replace the contents of dbModelObject / dbModelConnector with the default rules in one
    // transaction. Counters: SeedRowCount rows, each counted once as insert or update, done or
    // failed. False when any statement is refused: the old rules stay, and every row then counts
    // as failed (SeedInsertFailed/SeedUpdateFailed), so the seeding's failure sums see it.
    // Each written row moves SeedProgressBar (when set) one step.
    bool FSeedModelObject();
    bool FSeedModelConnector();
    // Removals; each runs as one unit (its own transaction, or a savepoint in the caller's) and
    // returns false, with nothing changed, when a statement is refused.
    // Drops the rules of every object type and model type of a dimension; the process dimensions
    // 10, 11, 13, 16, 17 and 18 are refused with a message (false).
    bool cDimensionTypeDelete(int pDimensionType);
    // Drops an object type's rules in every model type and its alternatives.
    bool cModObjDeleteAll(int pObjectType);
    // Drops a model type's rules, empties sub-level slots naming it, clears its first-level flag
    // and drops alternatives of object types that no rule names any more.
    bool cModTypeDelete(int pModelType);
    // Drops an object type's rules in one model type (and its alternatives once unused).
    bool cModObjDelete(int pObjectType, int pModelType);
    // The same for one occurrence form: connector rules on the occurrence type, the model-object
    // rule on both types.
    bool cModObjDeleteWithOcc(int pObjectType, int pObjOccType, int pModelType);
    // True when a rule names the object type; false also when the query fails.
    bool cObjectTypeInUse(int pObjectType);
    // Dimension type of a model type from the fixed map; 99 for codes it does not list.
    static int cModTypeDimension(int pModelType);
    // Take an object type (in one occurrence form; negative: the rule without one) off a model
    // type's toolbar; false when the database refuses.
    bool cModObjHideOnToolbar(int pObjectType, int pModelType);
    bool cModObjHideOnToolbarWithOcc(int pObjectType, int pObjOccType, int pModelType);
    // True when any rule of the pair (in the occurrence form) is on the toolbar. Not to be
    // confused with kClassMethodology::cModObjOnToolbar, which takes the model type first and
    // answers from the first loaded rule.
    bool cModObjOnToolbar(int pObjectType, int pModelType);
    bool cModObjOnToolbarWithOcc(int pObjectType, int pObjOccType, int pModelType);
    // CanCreateObjectDef of the pair's first rule in list order (false without a rule or on failure).
    bool cModObjGetCanCreateDef(int pModelType, int pObjectType);
    // Sets CanCreateObjectDef of the pair / of every object type of a dimension in a model type;
    // false when the database refuses.
    bool cModObjSetCanCreateDef(int pModelType, int pObjectType, bool pFlag);
    bool cModObjSetCanCreateDefDimension(int pModelType, int pDimensionType, bool pFlag);
    // True when a rule names an object type of the dimension / the model type has a rule.
    bool cDimensionTypeInUse(int pDimensionType);
    bool cModTypeInUse(int pModelType);
    // End of composition rules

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
    // Makes the non-unique indexes of kfgRepositoryMoreIndexes that the repository lacks (one
    // made by an older program); each is looked for first, so a second run makes none. False,
    // logged, when one could not be made: the repository works without it, only slower.
    // OnIndexProgress hears (made so far, lacking) before each one and once after the last.
    bool cIndexes_Ensure();
    // On a large repository the indexes take seconds: the start-up shows it on the status line.
    std::function<void(int pMade, int pLacking)> OnIndexProgress;
    // Called before each index cIndexes_Ensure makes, in every repository object of the process
    // (null: none); tests slow the step with it.
    static void cSetIndexMakeHook(std::function<void(const QString& pIndexName)> pHook);
    // On an SQLite file, removes the planner's statistics (sqlite_stat1, sqlite_stat4) of the
    // repository's own tables, which another tool's ANALYZE left, and has this connection plan
    // without them; the rows of other tables stay. The number of rows removed; 0 on a file
    // without such statistics or on a server, -1 (logged) when the file refused the change: the
    // repository works all the same, only slower.
    int cPlannerStatistics_Remove();

    // Standard methodology content
    // Writes the standard methodology into the methodology tables (dimension, model, connector,
    // object and alternative object types, the composition rules) and names the types and their
    // attribute slots in pLanguage: 0 Portuguese, 2 Spanish, any other code English. Runs in one
    // transaction (or in the caller's): false, with the methodology as it was, when any statement
    // failed or a step did less than it planned. pProgressBar may be null; it runs from 0 to
    // cMethodSystemStatementCount() and is not kept after the call. After a failure LastError
    // names the first step that failed.
    bool cMethodSystemRecover(int pLanguage, kSeedProgress* pProgressBar);
    // The number of statements a rebuild counts (the progress bar's maximum).
    int cMethodSystemStatementCount() const;
    // The methodology editor's colour-theme commands, handed to ColorTheme unchanged; its result.
    bool cColorThemeSyncAllModels(kSeedProgress* pProgressBar);
    bool cColorThemeApplyLegacy(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences);
    bool cColorThemeApply(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences);
    bool cColorThemeApplyOtherBizagi(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences);
    bool cColorThemeApplyOtherArisExpress(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences);
    bool cColorThemeApplyTwoColors(kSeedProgress* pProgressBar, const kColorStyle& pProcessStyle,
                                   bool pOccurrences, bool pShapes, kColorStyle pOtherStyle);
    // The steps of the rebuild, in its order. Each sets the seed counters for itself and returns
    // false when it could not go through all its rows (a lookup failed or an error ended it).
    bool FMethodSystem_dbDimensionType();
    bool FMethodSystem_dbModelType();
    bool FMethodSystem_dbConnectorType();
    bool FMethodSystem_dbObjectType();
    bool FMethodSystem_dbObjectTypeAlternative();
    bool FMethodSystemRules_ModelObject();
    bool FMethodSystemRules_ModelConnector();
    bool FMethodSystemLanguage_dbDimensionType();
    bool FMethodSystemLanguage_dbModelType();
    bool FMethodSystemLanguage_dbConnectorType();
    bool FMethodSystemLanguage_dbObjectType();
    // Sets SeedRowCount to pExpected and the other four counters to 0.
    void FSeedReset(int pExpected);
    int SeedLanguage = 0;  // language code of the last rebuild
    // One column of a seeded row: its name (also the parameter's name) and value.
    struct kSeedValue
    {
        const char16_t* Column;
        QVariant Value;
    };
    // Runs one statement with bound values; the record count (pOpen) or the rows affected, -1
    // when the database refused it.
    int FContentRun(const QString& pSql, const std::vector<kSeedValue>& pValues, bool pOpen);
    // Present keys of a seeded table (first and, for a two-column key, second key value) with
    // the number of rows that carry each.
    using kSeedKeys = std::map<std::pair<int, int>, int>;
    // Reads the keys present in pTable; false when the table cannot be read.
    bool FSeedReadKeys(const QString& pTable, int pKeyCount, const std::vector<kSeedValue>& pColumns, kSeedKeys& pKeys);
    // Writes one seed row: updates it when exactly one row has its key, else inserts it, and
    // counts the outcome. pAfterUpdate (a statement without WHERE) must follow a successful
    // update on the same row for the update to count as done.
    void FSeedRow(const QString& pTable, int pKeyCount, const std::vector<kSeedValue>& pColumns, const kSeedKeys& pKeys,
                  const QString& pAfterUpdate);
    // The seed row pattern over all rows of a step, at its message cadence; false when the step
    // could not go through its rows.
    bool FSeedTable(const QString& pTable, int pKeyCount, const std::vector<std::vector<kSeedValue>>& pRows, int pCadence,
                    const QString& pAfterUpdate = QString());
    // Runs one text statement; done only when it changed exactly one row.
    bool FTextUpdate(const QString& pSql, const std::vector<kSeedValue>& pValues);
    // Counts one row or statement: messages at the step's cadence, one step on the bar.
    void FSeedAdvance(int pCadence, int& pCounter);
    int FMethodSystemRuleCount() const;
    // End of standard methodology content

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
    // The last database refusal of the rules' statements in the user's words (kfgCommandStopReason),
    // for a box; LastError keeps the database's own, for the log.
    QString LastReason;
    // Whether the maintenance operations show their plain message boxes. A caller that reports
    // the failure itself (the repository factory, through its result) turns them off.
    bool MessagesShown = true;

    // Counters and progress bar of the methodology seeding: rows or statements the running step
    // plans, inserts done and failed, updates done and failed; the bar is borrowed, may be null.
    int SeedRowCount = 0;
    int SeedInsertDone = 0;
    int SeedInsertFailed = 0;
    int SeedUpdateDone = 0;
    int SeedUpdateFailed = 0;
    kSeedProgress* SeedProgressBar = nullptr;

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
    // With pCheckedAtOpen the caller says that nothing changed the repository since cOpenDatabase:
    // the check that the open ran (VersionCheckedAtOpen) stands, and is not read again.
    bool cDatabase_Update(bool pCheckedAtOpen = false);
    bool FIndexCreate(const kTableIndex& pIndex);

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
    // Whether the last cOpenDatabase ran the check (a repository with users).
    bool VersionCheckedAtOpen = false;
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
    // Runs one statement on the query: opens it (a SELECT) or executes it.
    bool FRunStatement(AdoQuery* pQuery, const QString& pSql, bool pShowError, bool pOpen);
    void FInitMessages();
    void FInitDefaultProfiles();
    // The schema-level check that opening runs on a repository with users.
    void FCheckSchemaLevel();
    // Plain message box of this object's maintenance operations.
    void FShowMessage(const QString& pText) const;
};
