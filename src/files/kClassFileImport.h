#pragma once

#include "files/kClassFileReader.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class AdoQuery;
class kClassSQL;
class QLabel;
class QProgressBar;
class kClassMethodology;

// Reads backup files and methodology files into the repository. A backup is opened and checked
// (structure, version, counts) by cFile_Open and restored by cImport_ProjectData in one of three
// modes: 0 keeps the file's ids, 1 makes a new project with new ids, 2 merges into an existing
// project. The file is untrusted input: every value reaches the database bound, field names are
// checked against the table, ids against the forms the repository uses, and a restore or a
// methodology import runs in one transaction, so a failure leaves the repository as it was.
class kClassFileImport
{
public:
    static constexpr int FILE_IMPORT_FIELDS_QUANT_MAX = 200;

    kClassFileImport();
    ~kClassFileImport();
    kClassFileImport(const kClassFileImport&) = delete;
    kClassFileImport& operator=(const kClassFileImport&) = delete;

    // Binds the query for writes, the query for look-ups and the methodology (borrowed).
    void cSetQueries(AdoQuery* pQuery, AdoQuery* pQueryAux, const kClassMethodology* pMethodology);
    // Labels of the file counts (groups, models, objects, object occurrences, relationships,
    // relationship occurrences, projects); any may be null.
    void cSetFileControls(QLabel* pGroups, QLabel* pModels, QLabel* pObjects, QLabel* pObjectOccs,
                          QLabel* pConnectors, QLabel* pConnectorOccs, QLabel* pProjects);
    // The progress bar and the restored-count labels in the same order; turns counts and progress on.
    void cSetRestoreControls(QProgressBar* pProgressBar, QLabel* pGroups, QLabel* pModels, QLabel* pObjects,
                             QLabel* pObjectOccs, QLabel* pConnectors, QLabel* pConnectorOccs, QLabel* pProjects);

    // Labels where the structure check shows the file's counts (project name, groups, models,
    // objects, object occurrences, relationships, relationship occurrences); any may be null.
    void cSetFileLabels(QLabel* pProject, QLabel* pGroups, QLabel* pModels, QLabel* pObjects, QLabel* pObjectOccs,
                        QLabel* pConnectors, QLabel* pConnectorOccs);

    // Opens a backup file, checks its structure and version and counts its rows per block;
    // false (with a message for a damaged or newer file) when it cannot be restored.
    bool cFile_Open(const QString& pFileName);
    // Forgets the open file and its counts; true.
    bool cResetState();
    // Restores the open file in the mode (0, 1, 2) into the target project ("0" for none), in one
    // transaction; false with a message naming the block and row when it fails, and then the
    // repository is unchanged.
    bool cImport_ProjectData(int pMode, const QString& pTarget);
    // Opens, restores and resets in one call (the copy and merge path); false when it could not
    // open or restore.
    bool cImport_ProjectFile(QProgressBar* pProgressBar, const QString& pFileName, bool pCreateNewObjects,
                             const QString& pTarget, int pMode);

    // Methodology files: all seven tables, the object-type table alone, or the type names. One
    // transaction each (a savepoint inside a caller's). A row the database refuses, one of a
    // block naming a field its table lacks, or one whose values do not match the fields is
    // passed over and counted in MethodRowsRejected. False, with the reason in LastErrorText and
    // the repository unchanged, when the file is refused or the database fails otherwise; the
    // import shows no message.
    bool cRestoreMethodSystem(const QString& pFileName);
    bool cRestoreMethodObject(const QString& pFileName);
    bool cRestoreMethodNames(const QString& pFileName);

    // The version of a version line; false ("1.00") when the line has none.
    static bool FGet_FileVersion(const QString& pLine, QString& pVersion);
    // Major and minor of a 4-character version; false (-1, -1) otherwise.
    static bool FSplitVersion(const QString& pVersion, int& pMajor, int& pMinor);
    // True when this program may restore a file of that version.
    static bool FIsVersionCompatible(const QString& pFileVersion);
    // A text as an SQL string literal, inner quotes doubled.
    static QString FQuote(const QString& pText);
    // "NULL" for an empty value, "''" or a value holding U+FFFD; else the value.
    static QString FValueOrNull(const QString& pValue);
    // True when the text is an id in a form the repository uses (a braced GUID, with at most
    // one kind letter before it).
    static bool FIsValidId(const QString& pId);

    // --- steps, public for the tests ---
    bool FCheck_Structure();
    bool FFind_LineStartingWith(const QString& pPrefix, int pFirst, int& pIndex) const;
    bool FFind_FieldNameLine(const QString& pFieldName, int pFirst, int& pIndex);
    bool FFindSeparator(const QString& pLine, const QString& pKey);
    void FSet_FieldNames(const QString& pLine);
    void FSet_DateFlags(const QString& pLine);
    void FSplitValues(const QString& pLine);
    int FGetFieldIndex(const QString& pName) const;
    int FFindFieldIndex(const QString& pName) const;
    // The first position of the field name, in any case; -1 when the block has no such field.
    int FFieldPosition(const QString& pName) const;
    // 0 insert, 1 update, 2 skip for the current row by the existence of its key.
    int FRowAction(const QString& pTable, int pKeyIndex);
    QString FGuidInsert(const QString& pOldId, int pKind, const QString& pGiven);
    QString FGuidRetrieve(const QString& pOldId, int pKind);
    void FClear_GuidLists();
    // Writes one data line of the current block; true when one row was written, false when it
    // was skipped. Throws kRestoreFailure for a row that must stop the restore.
    bool FRestoreRow(const QString& pLine);
    // Tidies the target project after a merge: removes the sub-level models this restore brought
    // in that no object owns (RemovedOrphanModels counts them), names sub-level models after their
    // owners and removes duplicate occurrences. True when every repair ran to its end; false with
    // LastErrorText naming the repair that failed.
    bool FAdjust_AfterMerge(const QString& pDatabaseId);

    // --- state ---
    QString FileDatabaseID;
    QString FileDatabaseName;
    QString TargetDatabaseID;
    QString TargetDatabaseName;
    QString RepositoryGroupID;
    bool FileOpen;
    bool CreateNewObjects;
    bool InsertMissing;
    bool UpdateExisting;
    // Restoring over existing rows (mode 0 with UpdateExisting) needs this right of the user,
    // and no model of the project may be locked by another user.
    bool RestoreRight;
    QString CurrentUser;
    QString CurrentMachine;
    std::array<int, 8> FileRows;
    std::array<int, 8> RestoredRows;
    int RestoreMode;
    std::array<QLabel*, 7> FileCountLabels;
    std::array<QLabel*, 7> FileLabels;
    QLabel* FileCurrentLabel;
    std::array<QLabel*, 7> RestoredCountLabels;
    QLabel* RestoredCurrentLabel;
    QProgressBar* ProgressBar;
    bool ShowCounts;
    bool ShowProgress;
    const QString MsgNotCompatible;
    const QString MsgUpdateSystem;
    const QString MsgAtLeastVersion;
    const QString MsgToRestore;
    kClassFileReader Reader;
    int BlockKind;
    int MethodBlockKind;
    QString TableName;
    QStringList FieldNames;
    QList<bool> FieldIsDate;
    QStringList FieldValues;
    int FieldCount;
    QString OldDatabaseIDPair;
    QString NewDatabaseIDPair;
    std::array<QStringList, 9> OldIDs;  // by kind 2 to 8
    std::array<QStringList, 9> NewIDs;
    QStringList PendingModelIDs;
    QStringList PendingParentIDs;
    QString FieldSeparator;
    QString FileVersion;
    bool VersionOK;
    bool ColorFix;
    AdoQuery* Query;
    AdoQuery* QueryAux;
    const kClassMethodology* Methodology;
    QStringList FileLines;
    int DecodeErrorLines;
    // The reason of the last refused file or failed restore, as shown to the user.
    QString LastErrorText;
    // Why the last restore stopped, without the restore's own first sentence: for a caller that
    // tells the user in its own words (a copy, which restored no backup of his).
    QString LastReason;
    // While set, the restore keeps the messages it would show in HeldMessages instead, for a
    // caller whose own transaction is still open: a box waits for the user, and the open
    // transaction would hold its locks all that time.
    bool HoldMessages = false;
    QStringList HeldMessages;
    // A merge (mode 2) whose target project must be there: the caller saw it before, so a target
    // gone by the time the restore holds the project's import lock was deleted by another user,
    // and the merge writes nothing instead of becoming a new project.
    bool TargetRequired = false;
    // Value lines of the last methodology import that were not written.
    int MethodRowsRejected = 0;
    // Called after each value line of a methodology import (the editor lets its window repaint).
    std::function<void()> OnMethodRow;
    // Sub-level models without owner that the last merge brought in and removed again.
    int RemovedOrphanModels;
    // Relationships and relationship occurrences of the file that the last restore left out: they
    // join an object or object occurrence the file lacks (or are occurrences of such a
    // relationship), and would come back joining nothing.
    int LeftOutConnectors = 0;
    int LeftOutConnectorOccs = 0;
    // Off for a caller that must not leave rows out unseen (a copy, whose dialog could not say
    // so): such a row is then written as it always was, the ends the file lacks empty, which the
    // repository refuses.
    bool LeaveOutDangling = true;
    // A query holder made with the restore and kept unused for its lifetime.
    std::unique_ptr<kClassSQL> SQLHolder;

private:
    // A message of the restore: shown, or kept while HoldMessages is set.
    void FRestoreMessage(const QString& pText);
    // The restore stopped for pReason: LastErrorText says that nothing was restored, and why.
    void FNotRestored(const QString& pReason);
    bool FRead_DatabaseHeader();
    bool FCount_Rows();
    bool FRead_Line(QString& pLine);
    static bool FStartsWith(const QString& pText, const QString& pPrefix);
    void FUpdate_ModelParents();
    bool FRunImportPass(const QString& pTarget);
    void FCheckRestoreOverExisting();
    void FCheckRowInProject(const QString& pTable);
    // The project of rows of the table by id (SELECT id, project ... WHERE id IN ({IN})); a row
    // without a group (or object, relationship) has an empty project.
    static QString FProjectOfRowsSql(const QString& pTable);
    // Whether the row of the current line's id exists, and its project, and the project of its
    // parent (pParentField of pParentTable; none when empty): read for the rows ahead in the block
    // too, a batch at a time.
    void FKeptIdsLookUp(const QString& pTable, const QString& pParentTable, const QString& pParentField);
    // An id as the database compares it (AdoCollation): a server's collation ignores case and
    // trailing blanks.
    QString FIdKey(const QString& pId) const;
    struct FKeptRow
    {
        bool Exists = false;
        QString Project;
        int Count = 0;  // the rows of the table with the id
    };
    QHash<QString, FKeptRow> FKeptRows;        // by FIdKey of the block's own ids
    int FRowMatches = 0;                       // the rows the look-up found for the current row's id
    QHash<QString, QString> FKeptParents;      // project by FIdKey of the parents' ids
    // With the file's ids: the object ids and object occurrence ids of the file read so far, by
    // FIdKey (with new ids the id maps hold them).
    std::array<QSet<QString>, 2> FKeptFileRows;
    // The relationships the restore left out, by FIdKey.
    QSet<QString> FLeftOutConnectors;
    // Whether the file holds a row of id kind pKind (4 objects, 5 object occurrences) of that id,
    // among the blocks read so far.
    bool FFileHolds(int pKind, const QString& pId) const;
    // Lines read ahead of the pass, given back by FRead_Line first.
    QStringList FAhead;
    // Reads ahead up to pCount data lines of the current block (stopping at a marker).
    void FPeekRows(int pCount, QStringList& pRows);
    const QStringList& FTableColumns(const QString& pTable);
    QString FColumnOf(const QString& pTable, const QString& pField);
    int FColumnType(const QString& pTable, const QString& pColumn);
    bool FColumnNotNull(const QString& pTable, const QString& pColumn);
    QVariant FBindValue(const QString& pTable, const QString& pColumn, const QString& pValue);
    QVariant FBindTyped(int pType, const QString& pColumn, const QString& pValue);
    // The current block's fields resolved against the table, once per block rather than per row.
    struct FBlockColumns
    {
        QString Table;
        QStringList Names;     // the field names they were resolved for
        QStringList Columns;   // the table's column of each field; empty where it has none
        QList<int> Types;      // kColumnType of each column
        QList<bool> NotNull;   // whether the schema refuses NULL in each column
        QString MissingField;  // the first field the table lacks, as the file names it
        QString WriteProblem;  // why no statement can be made of the fields, when one cannot
        QString InsertSql;
    };
    const FBlockColumns& FBlockColumnsOf(const QString& pTable);
    bool FWriteRow(const QString& pTable, int pDecision);
    // Runs one row's statement with its values; true when it wrote one row.
    bool FExecRow(const QString& pSql, const QString& pTable, const QList<QVariant>& pValues);
    // New rows, or on MariaDB updates of existing ones, wait here and go to the database a batch
    // at a time (a round trip per row costs a server more than the row); each keeps its row and
    // line of the file for a failure's message.
    struct FPendingRows
    {
        bool Update = false;  // updates of rows by key (values: the columns', then the key)
        QString Table;
        QString RowSql;  // the statement of one row, for finding the row that fails
        QStringList Columns;
        QString KeyColumn;
        QSet<QString> Keys;  // of updates, by FIdKey
        QList<QVariantList> Rows;
        QList<QPair<int, int>> Places;  // row of the block, line of the file
    };
    // Writes the waiting rows. Throws as one row's statement would, with FFailedPlace set to the
    // row that failed.
    void FFlushRows();
    // Before a failure is reported: the waiting rows go in too, so that a row before the failing
    // one that the database refuses is the one reported, as when each row went alone.
    void FFlushBeforeFailure();
    // True while the restore's transaction is still open on the database side (a server may end
    // it itself on some errors; then no statement may follow).
    bool FStillInTransaction();
    // One run of cImport_ProjectData's unit of work, from the file's first line; its failure in
    // LastErrorText.
    bool FImportProjectDataRun(int pMode, const QString& pTarget);
    bool FRestoreMethodFile(const QString& pFileName, int pKind);
    static QString FMethodRefusal(const QString& pReason);
    bool FImportMethodRow(const QString& pLine);
    bool FRowUpdate(const QString& pTable);
    bool FRowInsert(const QString& pTable);
    bool FRunMethodStatement(const QString& pSql, const QList<QVariant>& pValues);
    void FCheckColorFields();
    void FFixObjectColors();
    QString FValue(const QString& pField) const;
    void FSetValue(const QString& pField, const QString& pValue);
    void FMapId(const QString& pField, int pKind);

    // The target's objects of a name-shared type, read once per merge rather than once per row:
    // the id of the first object of each name key in the order the database reads them, and the
    // objects this merge added since, by the key of their names.
    struct FAddedObject
    {
        QString Id;
        int Visible = -1;  // whether the type's look-up would read it; -1 not asked yet
    };
    struct FNamedObjects
    {
        bool Read = false;
        QHash<QString, QString> FirstByKey;
        QHash<QString, QList<FAddedObject>> AddedByKey;
    };
    QHash<int, FNamedObjects> FNamedByType;
    // The object of the type that the target's look-up by name finds (the type's default name
    // left out); "VIMO EMPTY STRRING" when none, or when the objects cannot be read.
    QString FFindNamedObject(int pObjectType, const QString& pDefaultName, const QString& pName);
    void FAddNamedObject(int pObjectType, const QString& pName, const QString& pObjectId, bool pDefaultNamed);
    QHash<QString, QStringList> FColumns;
    QHash<QString, QHash<QString, QString>> FColumnByUpperName;  // by table
    QHash<QString, QHash<QString, int>> FColumnTypes;            // kColumnType by table and column
    QHash<QString, int> FFieldPositions;                          // upper-case field name -> first position
    // The positions of the names as they were asked for (a row asks the same few names again and
    // again); emptied with FFieldPositions.
    mutable QHash<QString, int> FFieldPositionsAsked;
    std::array<QHash<QString, QString>, 9> FFirstNew;  // first new id of each old id, by kind
    FBlockColumns FBlock;
    // Why every row of the current methodology block fails; empty when its fields are the table's.
    QString FMethodBlockRefused;
    // Rows the last methodology statement changed; -1 when the database refused it.
    int FMethodRowsAffected = 0;
    bool FParentsDone;
    FPendingRows FPending;
    // Row of the block and line of the file of the row being restored, and of the waiting row
    // that failed (-1 none).
    QPair<int, int> FRowPlace{0, 0};
    QPair<int, int> FFailedPlace{-1, -1};
};

// Raised inside a restore for a row that must stop it (a field the table lacks, an id or number
// of the wrong form, a failing statement); the restore rolls back and shows the text.
struct kRestoreFailure
{
    QString Text;
};
