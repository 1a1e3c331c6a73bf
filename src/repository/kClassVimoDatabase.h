#pragma once

#include "methodology/kClassColorTheme.h"
#include "repository/kClassAdoNative.h"
#include "security/kClassODBC.h"
#include "security/kClassVersionManager.h"

#include <QString>

#include <array>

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
