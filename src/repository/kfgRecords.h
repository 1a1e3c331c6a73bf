#pragma once

#include "platform/AdoConnection.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class AdoConnection;
class AdoError;
class AdoQuery;
class QComboBox;
class kClassAdoParam;
class kClassNameKeys;

// Record functions of the repository: small statements that other subsystems run on a query
// component the caller lends. Each leaves the query open on the last result it read. None lets
// an exception through unless its line says so; failures give the neutral value shown.

// A value bound to a ":Name" marker. An invalid QVariant binds NULL (text), an int binds an
// integer, anything else its text (an empty text stays empty).
struct kSqlParam
{
    QString Name;
    QVariant Value;
};
using kSqlParams = QList<kSqlParam>;

// --- statement helpers (kfgRecordsStatements.cpp) ---

// Opens the statement on the query; false when it fails (reading a field afterwards then raises).
bool kfgQueryOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// The same for one pass over the rows, first to last, without holding them (AdoQuery::OpenForward).
bool kfgQueryOpenForward(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// Runs a statement without result; the rows affected, -1 on failure.
int kfgQueryExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// The same; on a failure the database refused, pRefusal takes its refusal (for the user's words).
int kfgQueryExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, AdoError& pRefusal);
// Typed variants (S a text, I an integer parameter); texts are bound as given, never as NULL.
bool kfgQueryOpen_SS(AdoQuery* pQuery, const QString& pSql, const QString& pName1, const QString& pText1,
                     const QString& pName2, const QString& pText2);
bool kfgQueryOpen_SI(AdoQuery* pQuery, const QString& pSql, const QString& pTextName, const QString& pText,
                     const QString& pIntName, int pValue);
int kfgQueryExec_S(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pText);
int kfgQueryExec_SS(AdoQuery* pQuery, const QString& pSql, const QString& pName1, const QString& pText1,
                    const QString& pName2, const QString& pText2);

// Statement builders. Table and field names must be plain identifiers (refused otherwise, -1/false/"");
// values and conditions carry ":Name" markers bound from pParams. Update and delete refuse an
// empty condition (-1) rather than touch every row.
int kfgSQLInsert(AdoQuery* pQuery, const QString& pTable, const QString& pFieldList, const QString& pValueList,
                 const kSqlParams& pParams = {});
int kfgSQLUpdate(AdoQuery* pQuery, const QString& pTable, const QString& pAssignments, const QString& pCondition,
                 const kSqlParams& pParams = {});
int kfgSQLDelete(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams = {});
// True when a row matches; false otherwise or on failure.
bool kfgRecordExists(AdoQuery* pQuery, const QString& pTable, const QString& pCondition,
                     const kSqlParams& pParams = {});
// Rows that match (0 or more), -1 on failure.
int kfgCountRecords(AdoQuery* pQuery, const QString& pTable, const QString& pCondition,
                    const kSqlParams& pParams = {});
// First column of the first row as text ("" for no row, NULL or failure).
QString kfgSelectString(AdoQuery* pQuery, const QString& pColumn, const QString& pTable, const QString& pCondition,
                        const kSqlParams& pParams = {});
// The same three for a command that tells the user what it found: a read that fails raises its
// AdoError (so a failure, a wait given up included, is told with its reason), and only a read
// that answered gives false or "". Refused names raise too.
bool kfgRecordFound(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams = {});
QString kfgSelectFound(AdoQuery* pQuery, const QString& pColumn, const QString& pTable, const QString& pCondition,
                       const kSqlParams& pParams = {});
int kfgCountFound(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams = {});
// Opens the statement, raising its AdoError where it fails (as the three above).
void kfgQueryOpenFound(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// The rows of the open result of a UNION ALL whose first column numbers the part each row comes
// from (0 to pParts - 1): for each part its rows in the order read, each row the other columns as
// text. Several reads in one statement, which a far server answers in one round trip. The result
// is closed.
QList<QList<QStringList>> kfgReadParts(AdoQuery* pQuery, int pParts);

// True when the probe statement runs on the connection. With pReconnect a failed probe closes
// the connection and opens it again, whatever state it reports, and probes once more; not while
// a transaction is open on it.
bool kfgTestConnection(AdoConnection* pConnection, AdoQuery* pQuery, bool pReconnect);
// Trimmed, not empty, and only ASCII letters, digits, "_" and ".".
bool kfgIsValidIdentifier(const QString& pText);
// True when the table opens on the query. A name that fails kfgIsValidIdentifier is refused
// without a statement.
bool kfgTableExists(AdoQuery* pQuery, const QString& pTable);

// An IN condition over the values, as lists of at most 900 markers ":<prefix>1", ":<prefix>2", ...
// joined by OR inside parentheses; bind the values with kfgInConditionParams. "" for an invalid
// column or no values.
QString kfgSQLInCondition(const QString& pColumn, const QStringList* pValues, const QString& pPrefix = QStringLiteral("p"));
kSqlParams kfgInConditionParams(const QStringList& pValues, const QString& pPrefix = QStringLiteral("p"));

// Runs the steps in one transaction on the query's connection: committed when they give true,
// rolled back when they give false or raise. Inside a transaction already open they run under a
// savepoint, so a failure undoes only their own work. pRefusal, when given, takes the database's
// refusal that ended them (the begin or the commit refused, a statement's error let through), for
// the user's words of why.
bool kfgRunInTransaction(AdoQuery* pQuery, const std::function<bool()>& pSteps, AdoError* pRefusal = nullptr);
// For those two: steps that gave false after a statement of theirs lost the connection, and kept
// its error to themselves (a record function's false), leave the failure with which the lost
// session ended their transaction (since pEndsBefore, AdoConnection::FServerEnds) as the refusal,
// so that the user learns that the connection went and nothing was written. A refusal kept
// already stays.
void kfgKeepLostEnd(const AdoConnection& pConnection, quint64 pEndsBefore, AdoError* pRefusal);

// --- projects, groups, user views (kfgRecordsProjects.cpp) ---

// A condition that the group named by pGroupColumn is not one of the project's groups (the
// project's id bound as :DatabaseID), a row without a group included. NOT IN over the groups
// misses a row without a group, and matches nothing once one of the project's groups has no id.
QString kfgSQLGroupOutsideProject(const QString& pGroupColumn);

bool kfgInsertDatabase(AdoQuery* pQuery, const QString& pDatabaseId, const QString& pName,
                       const QString& pDescription, const QString& pUser, const QString& pMachine);
bool kfgInsertGroup(AdoQuery* pQuery, const QString& pGroupId, const QString& pName, const QString& pDatabaseId,
                    const QString& pDescription, const QString& pUser, const QString& pMachine);
QString kfgGetDatabaseName(AdoQuery* pQuery, const QString& pDatabaseId);
QString kfgGetDatabaseIDByName(AdoQuery* pQuery, const QString& pName);
QString kfgGetGroupName(AdoQuery* pQuery, const QString& pGroupId);
// True when the group exists and its name equals pName exactly.
bool kfgIsGroupName(AdoQuery* pQuery, const QString& pGroupId, const QString& pName);
// The group of the project whose name key equals that of pName (pName then takes the stored
// name); "VIMO EMPTY STRRING" when none.
QString kfgFindGroupIDByName(AdoQuery* pQuery, const QString& pDatabaseId, QString& pName);
// The number of a new user view, inside the caller's transaction: the largest RightID plus one,
// or 0 for an empty table, read while no other writer can take a number until the transaction
// ends. -1, with the reason in pFailure, outside a transaction or when the read fails.
int kfgNextRightID(AdoQuery* pQuery, QString* pFailure = nullptr);
// The names under which commands that read sets and write what they decided from them serialise
// their writers (AdoConnection::cSerialiseWriters, taken before the transaction reads): a new
// project takes a name no other made at the same time has; an import, copy or merge into a
// project takes up the project's objects it finds by name, which another's import has not
// committed yet.
inline const QString kfgNewProjectWriters = QStringLiteral("new project");
inline QString kfgProjectImportWriters(const QString& pDatabaseId)
{
    return QStringLiteral("import ") + pDatabaseId;
}
// The names under which the administrators' writers of user ids, profile names and user views
// serialise (a view's number and its checks share one name with kfgNextRightID).
inline const QString kfgUserIdWriters = QStringLiteral("dbUser.UserID");
inline const QString kfgProfileNameWriters = QStringLiteral("dbUserProfile.UserProfile");
inline const QString kfgUserViewWriters = QStringLiteral("dbUserDatabase.RightID");
// Runs the steps in a transaction of their own that first serialises the writers named pName
// (AdoConnection::cSerialiseWriters over pTable), so that a check of what others wrote and the
// write it allows go as one: what the steps read holds every row the writers of that name
// committed before, and no other writer of it reads until this one has committed. Committed
// when the steps give true, rolled back when they give false or raise. False also when the
// lock was not had or the commit failed: pFailure then says why (empty after the steps' own
// false). No message box may be shown in the steps: the lock waits on the user. pGivenUp tells
// a wait for another's writers given up (the user's cancel, or its bound) from other failures:
// pFailure then holds the wait's words for the user. pRefusal, when given, takes the database's
// refusal that ended them (the lock, a statement's error let through, the commit), for the
// user's words of why.
bool kfgRunSerialised(AdoQuery* pQuery, const QString& pName, const QString& pTable, const std::function<bool()>& pSteps,
                      QString* pFailure = nullptr, AdoConnection::WriterWork pWork = AdoConnection::WriterWork::Unsaid,
                      bool* pGivenUp = nullptr, AdoError* pRefusal = nullptr);
// A project-wide view for the user; true also for the built-in administrator, who needs none.
bool kfgCreateDefaultUserView(AdoQuery* pQuery, const QString& pUserId, const QString& pUserProfile,
                              const QString& pDatabaseId);
// The profile a user gets on a project he has just brought in: his account's profile, his view
// on the project, a profile of his that may create projects, "Guest", or his view even when it
// is "Master". Empty when none applies, without a query, or after an error.
QString kfgGetBestUserProfile(AdoQuery* pQuery, const QString& pUserId, const QString& pDatabaseId);

// --- models (kfgRecordsModels.cpp) ---

bool kfgInsertModel(AdoQuery* pQuery, const QString& pModelId, const QString& pGroupId, const QString& pModelIdParent,
                    const QString& pName, int pModelType, int pModelLevel, const QString& pDescription,
                    const QString& pUser, const QString& pMachine);
QString kfgGetModelName(AdoQuery* pQuery, const QString& pModelId);
int kfgGetModelType(AdoQuery* pQuery, const QString& pModelId);
int kfgGetModelLevel(AdoQuery* pQuery, const QString& pModelId);
bool kfgGetModelFlagOpen(AdoQuery* pQuery, const QString& pModelId);
// True when at least one model has the id.
bool kfgModelExists(AdoQuery* pQuery, const QString& pModelId);
QString kfgGetModelGroupID(AdoQuery* pQuery, const QString& pModelId);
// The model's group as it stands, for a write into it inside the caller's transaction: read with
// a locking read of the model's row on a server, so that a move of the model by another user
// either commits first and is read, or waits for the caller's commit. Empty when the model is gone
// or the read fails.
QString kfgGetModelGroupIDForWrite(AdoQuery* pQuery, const QString& pModelId);
QString kfgGetModelIDParent(AdoQuery* pQuery, const QString& pModelId);
// Appends the models below the start model (breadth of each level first) and their groups to
// the lists, never twice; a model already listed is not descended into.
void kfgGetSubModels(AdoQuery* pQuery, const QString& pModelId, QStringList* pGroupIds, QStringList* pModelIds);
// The same, from the start model's children already read (their group and model ids, in the order
// read): only the levels below them are read.
void kfgGetSubModelsBelow(AdoQuery* pQuery, const QList<QPair<QString, QString>>& pChildren, QStringList* pGroupIds,
                          QStringList* pModelIds);
// Deletes the models with their object and connector occurrences and clears every reference to
// them, in one transaction; false (nothing changed) when a step fails.
bool kfgDeleteModels(AdoQuery* pQuery, const QStringList& pModelIds);

// --- objects (kfgRecordsObjects.cpp) ---

bool kfgInsertObject(AdoQuery* pQuery, const QString& pObjectId, const QString& pGroupId, const QString& pName,
                     int pObjectType, const QString& pIdentifier, const QString& pDescription, const QString& pUser,
                     const QString& pMachine, int pNamePosition);
// A negative status is stored as NULL.
bool kfgInsertObjectWithStatus(AdoQuery* pQuery, const QString& pObjectId, const QString& pGroupId,
                               const QString& pName, const QString& pDescription, const QString& pIdentifier,
                               int pStatus, int pObjectType, int pSubtype, int pNamePosition, const QString& pUser,
                               const QString& pMachine);
// Rows deleted (the definition only), -1 on failure.
int kfgDeleteObject(AdoQuery* pQuery, const QString& pObjectId);

bool kfgObjInModel(AdoQuery* pQuery, const QString& pModelId, const QString& pObjectId);
int kfgGetObjOccTypeInModel(AdoQuery* pQuery, const QString& pModelId, const QString& pObjectId);
int kfgGetObjectType(AdoQuery* pQuery, const QString& pObjectId);
QString kfgGetObjectModelIDAlloc(AdoQuery* pQuery, const QString& pObjectId);
QString kfgGetObjOccTypeDescription(AdoQuery* pQuery, const QString& pObjectOccId);
QString kfgGetObjectTypeDescription(AdoQuery* pQuery, int pObjectType);

// Objects of the repository group matched by name key; "0" when none (pName takes the stored name).
// A look-up that fails raises AdoError (with a Spanish text the imports show): a failure read as
// "not found" would make the caller create a second object of the name.
QString kfgFindRepositoryObject(AdoQuery* pQuery, const QString& pRepositoryId, int pObjectType, QString& pName);
QString kfgLookupRepositoryObject(AdoQuery* pQuery, const QString& pRepositoryId, int pObjectType, QString& pName);
// True for the types kfgFindRepositoryObject never finds an object of (never shared by name).
bool kfgObjectTypeNeverShared(int pObjectType);
// Adds the objects of the type in the repository group to pRows, in the order the look-ups above
// read them; false when the read failed (pRows may hold some).
bool kfgReadRepositoryObjects(AdoQuery* pQuery, const QString& pRepositoryId, int pObjectType, kClassNameKeys& pRows);
// Any group of the project, skipping the default name; "VIMO EMPTY STRRING" when none.
QString kfgFindNamedDatabaseObject(AdoQuery* pQuery, const QString& pDatabaseId, int pObjectType,
                                   const QString& pDefaultName, QString& pName);

// Object of the project whose name key equals that of pName; "0" when none.
QString kfgFindDatabaseObject(AdoQuery* pQuery, const QString& pDatabaseId, int pObjectType, const QString& pName);
// False when the occurrence is the object's only one in the model and its child or allocated
// model hangs directly under the model (or when that cannot be read); true otherwise.
// pTakenBefore: other occurrences of the object in the model that the same deletion takes (its
// rows still stand while it judges them), which do not count as kept.
bool kfgCanDeleteObjOcc(AdoQuery* pQuery, const QString& pCurrentModelId, const QString& pObjectId,
                        const QString& pChildModelId, const QString& pAllocModelId, int pTakenBefore = 0);
// The occurrence's model; "0" unless exactly one occurrence has the id.
QString kfgGetObjOccModelID(AdoQuery* pQuery, const QString& pObjectOccId);

// --- object occurrences (kfgRecordsOccurrences.cpp) ---

bool kfgInsertObjOcc(AdoQuery* pQuery, const QString& pObjectOccId, int pObjectOccType, const QString& pObjectId,
                     const QString& pModelId, int pX, int pY, int pWidth, int pHeight, int pSizeLane, int pColor,
                     int pColorLaneHead, int pBorderColor, const QString& pUser, const QString& pMachine, int pZOrder,
                     int pFlagHideName);
// New id "S{GUID}"; at (512, 128) or at the first free place of the model.
bool kfgCreateObjOcc(AdoQuery* pQuery, const QString& pObjectId, int pObjectType, int pObjectOccType,
                     const QSize& pSize, int pColor, int pBorderColor, const QString& pModelId, const QString& pUser,
                     const QString& pMachine, bool pFindFreePlace, int pZOrder);
// First place (rows of 40 candidates, top first) where the size overlaps no occurrence; (36, 36)
// for an empty model or a failure; below every occurrence when the whole grid is taken.
QPoint kfgGetFreeObjOccPosition(AdoQuery* pQuery, const QString& pModelId, const QSize& pSize);
// Rows deleted, -1 on failure.
int kfgDeleteUnconnectedObjOcc(AdoQuery* pQuery, const QString& pObjectId, const QString& pModelId);
int kfgCountObjOcc(AdoQuery* pQuery, const QString& pObjectId);

// --- re-pointing and merging (kfgRecordsRepoint.cpp); each runs in one transaction ---

bool kfgObjOccChangeObject(AdoQuery* pQuery, const QString& pNewObjectId, const QString& pObjectOccId,
                           const QString& pOldObjectId);
bool kfgModelFirstObjOccChangeObject(AdoQuery* pQuery, const QString& pModelId, int pObjectType,
                                     int pObjectOccType, const QString& pObjectId);
bool kfgMergeObject(AdoQuery* pQuery, const QString& pNewObjectId, const QString& pOldObjectId);
bool kfgObjInSeveralModels(AdoQuery* pQuery, const QString& pObjectId);
// The most recently changed model of the type in the project's group of that name; false with "0".
bool kfgFindModelByTypeInGroup(AdoQuery* pQuery, const QString& pDatabaseId, const QString& pGroupName, int pModelType,
                               QString& pModelId);
// Makes the placeholders of a copied template (occurrences of the type, else of an activity or
// process type) occurrences of the object; false when the model has none or a step fails.
bool kfgModelObjOccChangeObject(AdoQuery* pQuery, const QString& pModelId, int pObjectType, const QString& pObjectId);

// --- connectors (kfgRecordsConnectors.cpp) ---

bool kfgInsertConnector(AdoQuery* pQuery, const QString& pConnectorId, const QString& pGroupId, const QString& pName,
                        int pConnectorType, const QString& pObjectIdOrigin, const QString& pObjectIdDestiny,
                        const QString& pUser, const QString& pMachine);
int kfgDeleteConnector(AdoQuery* pQuery, const QString& pConnectorId);
bool kfgInsertCxnOcc(AdoQuery* pQuery, const QString& pConnectorOccId, const QString& pConnectorId,
                     const QString& pModelId, const QString& pObjectOccIdOrigin, const QString& pObjectOccIdDestiny,
                     int pLabelPosition, int pDockOrigin, int pDockDestiny);
bool kfgInsertCxnOccPoints(AdoQuery* pQuery, const QString& pConnectorOccId, const QString& pConnectorId,
                           const QString& pModelId, const QString& pObjectOccIdOrigin,
                           const QString& pObjectOccIdDestiny, int pQuantPoints, int pDockOrigin, int pDockDestiny,
                           const QPoint& pBreak, const QPoint& pPoint1, const QPoint& pPoint2, const QPoint& pPoint3,
                           const QPoint& pPoint4, const QPoint& pPoint5, const QPoint& pPoint6);
int kfgDeleteCxnOcc(AdoQuery* pQuery, const QString& pConnectorOccId);
int kfgCountCxnOcc(AdoQuery* pQuery, const QString& pConnectorId);
// The IT project row of a connection: status 10, "IT Project", every figure 0.
bool kfgInsertProject(AdoQuery* pQuery, const QString& pProjectId, const QString& pDatabaseId);

// --- the look-ups of a deletion for a set of rows at once (kfgRecordsSets.cpp) ---
// Each reads its set a batch of ids a statement and matches the ids as the database compares
// them (AdoCollation), so that it answers for every id as the look-up of that one id would with
// the same rows standing.

// The occurrences of each object (as kfgCountObjOcc counts them) / of each connector (as
// kfgCountCxnOcc), by the ids given. False when a statement fails: pCounts is then empty.
// pLocking: on MariaDB a locking read, for a transaction that deletes what counts 0.
bool kfgCountObjOccOf(AdoQuery* pQuery, const QStringList& pObjectIds, QHash<QString, int>& pCounts,
                      bool pLocking = false);
bool kfgCountCxnOccOf(AdoQuery* pQuery, const QStringList& pConnectorIds, QHash<QString, int>& pCounts,
                      bool pLocking = false);

// What kfgCanDeleteObjOcc reads, for many occurrences of one model at once.
struct kObjOccDeleteFacts
{
    QString ModelId;
    // By object id given: its occurrences in the model.
    QHash<QString, int> InModel;
    // By child or allocated model id given, when a dbModel row has the id: that row's parent.
    QHash<QString, QString> ParentOf;
    // Whether the occurrences and the parents could be read.
    bool Read = false;
    bool ParentsRead = false;
};
struct kObjOccDeleteCandidate
{
    QString ObjectId, ChildModelId, AllocModelId;
};
// Reads the facts for the candidates of the model (statements only for those with a child or
// allocated model).
kObjOccDeleteFacts kfgReadObjOccDeleteFacts(AdoQuery* pQuery, const QString& pModelId,
                                            const QList<kObjOccDeleteCandidate>& pCandidates);
// kfgCanDeleteObjOcc's answer from the facts read for the candidate: false (kept) where what it
// needs could not be read.
bool kfgCanDeleteObjOcc(const kObjOccDeleteFacts& pFacts, const QString& pObjectId, const QString& pChildModelId,
                        const QString& pAllocModelId, int pTakenBefore = 0);

// --- unique names and repository ids (kfgRecordsNames.cpp) ---

// pName when no name of the list (first column of pNamesSql, with pParams) has its key; else the
// base before " #" followed by " #01", " #02", ... the first that is free.
QString kfgGetUniqueName(AdoQuery* pQuery, const QString& pNamesSql, const QString& pName,
                         const kSqlParams& pParams = {});
// The same over names already read.
QString kfgUniqueNameAmong(const QStringList& pTaken, const QString& pName);
// The model's project id, "0" when none.
QString kfgGetDatabaseID(AdoQuery* pQuery, const QString& pModelId);
// The project's "VIMO_Objects_Repository" group, created when missing; false with "0", also for
// a project that no longer exists (which gets no group).
bool kfgGetRepositoryID(AdoQuery* pQuery, const QString& pDatabaseId, QString& pRepositoryId);

// --- combo box fillers (kfgRecordsCombos.cpp); column 0 the name, column 1 the id ---

// Column 0 of every row; the entry is selected when it is the only one.
void kfgFillComboValues(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, const kSqlParams& pParams = {});
// Names, and ids at the same positions in the companion; the last row of the selected id is chosen.
void kfgFillComboPair(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, QComboBox* pCompanion,
                      const QString& pSelectedId, const kSqlParams& pParams = {});
// As kfgFillComboPair, entries shown as id + "   |    " + name.
void kfgFillComboPairShowID(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, QComboBox* pCompanion,
                            const QString& pSelectedId, const kSqlParams& pParams = {});
// The leading item, then the coded entry of every row with an id; the leading item is chosen
// when a row was added.
void kfgFillComboShowID(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, QComboBox* pCompanion,
                        const QString& pLeadingItem, const kSqlParams& pParams = {});
// The leading item, then every non-empty name; the leading item is chosen when a row was added.
void kfgFillCombo(AdoQuery* pQuery, const QString& pSql, QComboBox* pCombo, const QString& pLeadingItem,
                  const kSqlParams& pParams = {});

// --- restore clean-up and access probes (kfgRecordsRestore.cpp) ---

// Deletes repeated occurrences (same object, model, place and size) of the project, keeping the
// one connectors use; the number deleted, or -1 (nothing deleted) on failure. Needs two queries.
int kfgDeleteDuplicateObjOcc(AdoQuery* pListQuery, AdoQuery* pWorkQuery, const QString& pDatabaseId);
// Fills the audit columns of the project's rows that have none ("System", the repair time); the
// rows changed, 0 without a query, -1 (nothing changed) when a step fails.
int kfgAdjustPostRestoreBackup(AdoQuery* pQuery, const QString& pDatabaseId);
// Whether the connection may read / update the row of dimension type 10.
bool kfgTestReadAccess(AdoQuery* pQuery);
bool kfgTestUpdateAccess(AdoQuery* pQuery);

// --- pasted spreadsheet cells (kfgRecordsNumbers.cpp); the user's locale decides separators ---

// A number text with "." and at most two decimals (the third rounds half away from zero);
// a minus inside the number ends it; "0.00" when nothing is left.
QString kfgCleanDecimalText(const QString& pText);
// The digits before any decimal point; "0" when nothing is left.
QString kfgCleanIntegerText(const QString& pText);
