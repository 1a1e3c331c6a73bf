#pragma once

#include "repository/kfgRecords.h"
#include "util/kClassNameKeys.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class AdoQuery;
class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

// The deletion of a project, a group, a model with its sub-levels, or the sub-level model of an
// object. The caller lends two queries, sets the scope through one entry point, asks its own
// confirmations and shows the dialog modally; the dialog runs by itself once shown and closes
// itself. A run marks every row that must go (a GUID in CreationGUID, a number from 100 to 333
// in dbConnectorOcc.QuantPoints; on a server the marked rows' ids in session tables of the run,
// their rows locked), repairs what the marks leave pointing at marked rows, and deletes the
// marked rows table by table, in batches of 40 ids on SQLite and in one statement a table on a
// server, where each statement is a round trip. The whole run is one transaction: a statement
// the database refuses, a model another user is editing or a mark left over undoes all of it.
class TfrmDelete : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDelete(QWidget* pParent = nullptr);
    ~TfrmDelete() override;

    // ---- entry points ----
    // The first query reads the id lists and runs the single statements, the second the batches.
    void FSetQueries(AdoQuery* pFirstQuery, AdoQuery* pSecondQuery);
    // Mode 1. True.
    bool FSetProject(const QString& pDatabaseID);
    // Mode 2. True.
    bool FSetGroup(const QString& pGroupID);
    // Mode 3: a model of the explorer; pModelIDList holds its sub-levels as quoted ids separated
    // by commas, or "''". True.
    bool FSetModel(const QString& pModelID, const QString& pModelIDList);
    // Mode 4: the sub-level model of an object; pModelIDList holds that model and its sub-levels.
    // True.
    bool FSetModelSublevels(const QString& pModelID, const QString& pModelIDList);
    // Colours from the skin's dialog colours.
    void FApplyColors(const kSkinColors& pColors);
    // The status line: four blanks and the text, painted at once.
    void FShowMessage(const QString& pText);

    // ---- the run ----
    // One whole run for the mode the entry point set; FDeleteOK afterwards. Closes the dialog.
    void FExecute();
    bool FDeleteProject();
    bool FDeleteGroup();
    bool FDeleteModels();
    // Rights rows of the deleted project, groups or models; the rows deleted.
    qint32 FDeleteUserRights();
    // Deletes the marked rows of one table, with every row that shares a marked row's id: in
    // batches of ids on SQLite, joined by their ids in one statement on a server; true when the
    // pass ran to its end.
    bool FDeleteMarked(const QString& pTable, const QString& pIdColumn, QProgressBar* pBar,
                       const QString& pCondition);
    // "DELETE FROM table WHERE condition" on the first query; the rows deleted. On a server
    // pIndexColumn names the column whose index the statement reads the rows by.
    qint32 FDeleteRecords(const QString& pTable, const QString& pCondition, const kSqlParams& pParams = {},
                          const QString& pIndexColumn = QString());

    // ---- marking ----
    bool FPrepareProject();
    bool FPrepareGroup();
    bool FPrepareModels();
    // Each marks the rows of its table for the run; pProjectRule chooses the project-mode
    // selection (the group mode uses it for models). The rows marked.
    qint32 FMarkGroups(bool pProjectRule);
    qint32 FMarkModels(bool pProjectRule);
    qint32 FMarkObjDefs(bool pProjectRule);
    qint32 FMarkObjOccs(bool pProjectRule);
    qint32 FMarkCxnDefs(bool pProjectRule);
    qint32 FMarkCxnOccs(bool pProjectRule);
    // "UPDATE table SET ... WHERE ..." on the first query; the rows changed.
    qint32 FUpdateRecords(const QString& pTable, const QString& pSetClause, const QString& pWhere,
                          const kSqlParams& pParams = {});
    // The rows whose pColumn is among pKey of "SELECT pKey FROM pFrom" (pFrom holds the table and
    // its WHERE), with pBefore ("... AND ") and pAfter (" AND ...") around that condition; the rows
    // changed, as FUpdateRecords counts them.
    qint32 FUpdateRecordsIn(const QString& pTable, const QString& pSetClause, const QString& pBefore,
                            const QString& pColumn, const QString& pKey, const QString& pFrom,
                            const QString& pAfter = QString());
    // MariaDB: FUpdateRecordsIn on the marks held apart from the rows.
    qint32 FUpdateHeldIn(const QString& pTable, const QString& pSetClause, const QString& pBefore, const QString& pColumn,
                         const QString& pKey, const QString& pFrom, const QString& pAfter);
    void FShowCounter(QLabel* pCounter, qint32 pCount);
    // Runs a preparation step's marking of pTable; the rows it marked.
    qint32 FMarkCounted(const QString& pTable, const std::function<qint32()>& pMark);

    // ---- repairs ----
    // Marks each object definition whose occurrences are all marked.
    qint32 FCheckBeforeDelete_ObjDef();
    // Marks the relationship definitions that start or end at a marked object, or whose
    // occurrences are all marked.
    qint32 FCheckBeforeDelete_CxnDef();
    // Marks the relationship definitions whose occurrences are all marked (none of a project
    // the user may not change).
    qint32 FMarkCxnDefsOfMarkedOccs();
    // Marks the relationship occurrences that start or end at a marked object occurrence, or
    // whose definition is marked.
    qint32 FCheckBeforeDelete_CxnOcc();

    // ---- run state ----
    int FDeleteMode = 0;
    QString FDatabaseID;
    QString FGroupID;
    QString FModelID;
    QString FModelIDList;
    bool FReady = false;
    // Result of the last run.
    bool FDeleteOK = false;
    // The last run was undone whole: nothing it did stays.
    bool FRolledBack = false;
    // The user gave the last run up in the wait window (Cancelar): what the command would still
    // read is given up with it.
    bool FGivenUp = false;
    // Why the last run was refused, for the caller to show (a model another user is editing, a
    // project without its objects-repository group, another project the user may not change);
    // empty otherwise.
    QString FRefusal;
    // Why the database stopped the last run (a missing right, a lost connection, ...), in the
    // user's words; empty when it did not.
    QString FFailure;
    // The project the run deletes in; its rights were checked by the command that started it.
    QString FScopeProject;
    // The other projects the current user may not change: the run deletes and moves none of
    // their definitions.
    QStringList FProtectedProjects;
    QString FMarkGUID;
    QString FMarkPoints;
    // The marks as conditions (and SET clauses) with bound markers :MarkGUID and :MarkPoints.
    QString FWhereMarkGUID;
    QString FWhereMarkPoints;

    AdoQuery* FirstQuery = nullptr;
    AdoQuery* SecondQuery = nullptr;

    // ---- controls ----
    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QFrame* pnlContents = nullptr;
    QFrame* pnlBottom = nullptr;
    QLabel* pnlMessage = nullptr;
    QLabel *pnlGroup_Title = nullptr, *pnlModel_Title = nullptr, *pnlObjDef_Title = nullptr,
           *pnlObjOcc_Title = nullptr, *pnlCxnDef_Title = nullptr, *pnlCxnOcc_Title = nullptr;
    QFrame *pnlGroup_Value = nullptr, *pnlModel_Value = nullptr, *pnlObjDef_Value = nullptr,
           *pnlObjOcc_Value = nullptr, *pnlCxnDef_Value = nullptr, *pnlCxnOcc_Value = nullptr;
    QLabel *valGroup = nullptr, *valModel = nullptr, *valObjDef = nullptr, *valObjOcc = nullptr,
           *valCxnDef = nullptr, *valCxnOcc = nullptr;
    QFrame *pnlGroup_Progress = nullptr, *pnlModel_Progress = nullptr, *pnlObjDef_Progress = nullptr,
           *pnlObjOcc_Progress = nullptr, *pnlCxnDef_Progress = nullptr, *pnlCxnOcc_Progress = nullptr;
    QProgressBar *barGroup = nullptr, *barModel = nullptr, *barObjDef = nullptr, *barObjOcc = nullptr,
                 *barCxnDef = nullptr, *barCxnOcc = nullptr;
    QFrame* pnlExecution = nullptr;
    QProgressBar* barExecution = nullptr;
    QTimer* tmrExecution = nullptr;

    // ---- handlers ----
    void FormActivate();
    void tmrExecutionTimer();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetTexts();
    // MariaDB: the run works on the server, where what a statement locks matters to everyone.
    bool FOnServer() const;
    // The table as a statement names it, on MariaDB read by the index of pColumn
    // (kfgIndexedTable): a scan would lock every row of the table, so that the run waited for
    // everyone's writes and they for it.
    QString FIndexed(const QString& pTable, const QString& pColumn);
    // "DELETE FROM table", by the index of pColumn as FIndexed gives it.
    QString FDeleteHead(const QString& pTable, const QString& pColumn);
    // The first column of every row pSql reads on the first query, each value once.
    QVariantList FKeysOf(const QString& pSql, const kSqlParams& pParams);
    // The project the run deletes in, read before its transaction begins; empty when the scope
    // is gone.
    QString FScopeProjectOf();
    // The stage's body inside one transaction: committed when it returns, rolled back when it
    // raises. Its result is the stage's.
    bool FInTransaction(const std::function<bool()>& pWork);
    // The marks bound as parameters, with the extra values.
    kSqlParams FMarkParams(const kSqlParams& pExtra = {}) const;
    // The ids of FModelIDList.
    QStringList FListedModels() const;
    // Every model below a marked model, as the repository holds them, marked too; the rows.
    qint32 FMarkSublevels();
    // Definitions of the deleted groups with an occurrence on a model that stays move to the
    // objects-repository group of that model's project.
    void FMoveKeptDefinitions();
    // A name-unique definition moved into another project whose objects of its type hold its
    // name gets the silent name check's suffix; pNames keeps each project's names of a type as
    // the run gives them.
    void FNameKeptDefinition(const QString& pObjectID, const QString& pName, int pObjectType, const QString& pDatabaseID,
                             std::map<std::pair<QString, int>, kClassNameKeys>& pNames);
    QString FRepositoryGroupOf(const QString& pDatabaseID);
    // Finds the run's project and the other projects the user may not change.
    void FFindProtectedProjects();
    // " AND" a condition that keeps the definitions of the protected projects out of a marking
    // statement; empty when there are none.
    QString FNotProtected() const;
    // Refuses the run when a definition of a protected project still carries the mark: a
    // relationship whose object goes would point at nothing.
    void FCheckProtectedMarks();
    // Sets the refusal for a protected project and raises.
    [[noreturn]] void FRefuseProtected(const QString& pDatabaseID, const QString& pReason);
    QString FProjectName(const QString& pDatabaseID);
    // Refuses the run when another user or machine holds a fresh lock on a model whose rows it
    // deletes or changes.
    void FCheckModelLocks();
    // Links from rows that stay into the marked groups and models are cleared.
    void FClearReferences();
    // The end of every preparation: repairs, lock check, references, the overall bar's range.
    bool FPrepareEnd(qint32 pSum);
    // The repair passes: at most 100, ending after the first that finds nothing.
    void FRepairPasses();
    // Draws the points mark again while a relationship occurrence already holds it.
    void FPointsMarkFree();
    // The passes of every mode, relationship occurrences to models; true when the models' pass
    // ran to its end.
    bool FDeleteMarkedModels();
    // Raises when a row still carries a mark of the run.
    void FCheckMarksGone();
    // Runs a marking statement or a check; the rows it reports.
    qint32 FRun(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams);
    // Opens pSql on pQuery.
    void FOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams);
    // Raises for a statement on a server that names the marks in the rows.
    void FCheckNoRowMarks(const QString& pSql) const;
    // "table alias" with the index hint of FIndexed after the alias.
    QString FIndexedAs(const QString& pTable, const QString& pAlias, const QString& pColumn);
    // Bars advanced by a deleted batch.
    void FAdvance(QProgressBar* pBar, int pRows);

    QString FTitleProject, FTitleGroup, FTitleModelTree, FTitleModel;
    QString FTextPrepGroups, FTextPrepModels, FTextPrepObjDefs, FTextPrepObjOccs, FTextPrepCxnDefs, FTextPrepCxnOccs,
        FTextPrepDone;
    QString FTextDelGroups, FTextDelModels, FTextDelObjDefs, FTextDelObjOccs, FTextDelCxnDefs, FTextDelCxnOccs,
        FTextDelDone;
    QHash<QString, QString> FRepositoryGroups;
    // MariaDB: the groups of the protected projects, bound as a list where the other engines
    // read them in a sub-query (a sub-query of a writing statement locks what it reads).
    QStringList FProtectedGroups;
    bool FRunning = false;

    // ---- MariaDB: the marks held apart from the rows ----
    // Marking a row there rewrote it and two of its indexes, which cost the run more than
    // deleting it; the marks are the marked rows' ids in a session table a table (Id, as the
    // table compares ids; Exact, the row's own id, which tells a row from one whose id differs
    // only in case, as a mark in the row did), and each marked row is locked by the statement
    // that marks it, as writing the mark locked it.
    // The session table that holds pTable's marks.
    static QString FHeld(const QString& pTable);
    // The column that names each row of a table the run marks.
    static QString FIdColumn(const QString& pTable);
    // Drops and makes the run's six tables; FHeldDrop drops them.
    void FHeldCreate();
    void FHeldDrop();
    // "NOT EXISTS" a mark of pAlias's row of pTable.
    static QString FHeldNot(const QString& pTable, const QString& pAlias);
    // "EXISTS" a mark of pAlias's row of pTable.
    static QString FHeldIs(const QString& pTable, const QString& pAlias);
    // The marked rows of pTable joined as pAlias to the held ids (alias k): "held k STRAIGHT_JOIN
    // pTable pAlias ON ...", each marked row once.
    QString FHeldRows(const QString& pTable, const QString& pAlias);
    // Marks the rows of pTable (as pAlias) that pFromWhere ("FROM ... WHERE ...") reads; the rows
    // newly marked.
    qint32 FHeldMark(const QString& pTable, const QString& pAlias, const QString& pFromWhere, const kSqlParams& pParams);
    // The marks of pTable's rows whose pColumn is among pKeys, pAfter (" AND ...") holding; the
    // rows newly marked.
    qint32 FHeldMarkIn(const QString& pTable, const QString& pColumn, const QVariantList& pKeys, const QString& pAfter = QString());
    // The held ids of pTable.
    QVariantList FHeldKeys(const QString& pTable);
    // True when each marked id of pTable is the exact id of one row alone: the references its
    // mark keeps are then that row's.
    bool FHeldOneRowEach(const QString& pTable);
    // The rows of pTable that its marked ids name (the rows its deletion takes).
    qint32 FHeldRowsNamed(const QString& pTable);
    // The tables whose marked rows FDeleteMarked has deleted in this run.
    QStringList FHeldDeleted;
    // What the run knows of its marks without asking, each forgotten when a statement marks rows
    // of that table (FHeldMarked): the tables marked since their creation, their held ids
    // (FHeldKeys) and how many ids each holds (FHeldCount).
    void FHeldMarked(const QString& pTable);
    QSet<QString> FHeldTouched;
    QHash<QString, QVariantList> FHeldKeysKnown;
    QHash<QString, qint32> FHeldCounts;
    // The ids each held table holds, all six counted in one statement the first time.
    qint32 FHeldCount(const QString& pTable);
    // The counts of pReads (each "SELECT COUNT(*) ..."), in one statement where the server opens a
    // session table more than once a statement, else one by one.
    std::vector<qint32> FHeldCountsOf(const QStringList& pReads, const kSqlParams& pParams = {});
    // The server refused a session table opened twice in one statement, and the form that makes a
    // session table anew over the last one.
    bool FHeldReopenRefused = false;
    bool FHeldReplaceRefused = false;
    // The last relationship occurrence's number (Seq) FHeldCxnDefsOfMarkedOccs has looked at;
    // -1 before its first look.
    int FHeldCxnOccsSeen = -1;
    // Marks each definition of pDefTable none of whose occurrences (pOccTable) stays unmarked,
    // pFirst and pFilter (" AND ...", on the definition's id g.Id) choosing the definitions, the
    // first asked before the occurrences are counted, the other after; the rows newly marked.
    qint32 FHeldMarkGone(const QString& pDefTable, const QString& pOccTable, const QString& pFirst, const QString& pFilter);
    // The server's forms of the marking, repair and check steps.
    qint32 FHeldCxnDefsOfMarkedOccs();
    void FHeldCheckModelLocks(const QString& pHeld, const kSqlParams& pParams);
};
