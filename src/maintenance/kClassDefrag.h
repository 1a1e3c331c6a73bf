#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class AdoQuery;
class QProgressBar;

// Finds the fragments of one project (models, object and connector definitions that lie in the
// wrong project's groups) and moves each to the group where it belongs by rewriting its GroupID
// (and, for a child model, its ModelLevel). Nothing is deleted, copied or inserted; occurrences
// are never touched. A run is one transaction: after a failed statement nothing has moved.
class kClassDefrag
{
public:
    kClassDefrag() = default;

    // Keeps the query and the progress bar, both borrowed. True.
    bool cSetControls(AdoQuery* pQuery, QProgressBar* pProgressBar);
    // The whole run: up to 10 passes of the nine steps. True when the last pass found no
    // fragment or moved every one it found. False before any pass when the project does not
    // have exactly one objects-repository group (RunStarted stays false), and false with
    // RunFailed and nothing moved when a statement failed.
    bool cDefragment(const QString& pDatabaseID);

    AdoQuery* Query = nullptr;
    QString DatabaseID;
    QString RepositoryID;
    // The counts of the last pass.
    qint32 QuantFound = 0;
    qint32 QuantMoved = 0;
    QProgressBar* ProgressBar = nullptr;
    // A pass ran (the project has exactly one objects-repository group).
    bool RunStarted = false;
    // A statement failed and the run was undone.
    bool RunFailed = false;

    // The steps of a pass, in their order. Each adds its selection's rows to QuantFound and its
    // moves to QuantMoved, and raises when a statement fails.
    void FMoveChildModels();
    void FMoveUsedObjects();
    void FMoveObjectModels(const QString& pColumn);
    void FMoveObjectsUsedElsewhere();
    void FMoveUsedConnectors();
    void FMoveUsedObjects2();
    void FMoveUsedConnectors2();
    void FMoveConnectorsUsedElsewhere();

    // The project's only group named "VIMO_Objects_Repository"; false when it has none or several.
    bool FGetRepositoryID(const QString& pDatabaseID, QString& pGroupID);
    // The group for a child or allocated model: next to the sub-models of its objects, else
    // another group of the project that is not its repository group; false when there is none.
    bool FTargetGroupOfModel(const QString& pDatabaseID, const QString& pModelID, QString& pGroupID);
    // A project other than the given one on one of whose models the object (the connector) occurs.
    bool FOtherDatabaseOfObject(const QString& pObjectID, const QString& pDatabaseID, QString& pOtherID);
    bool FOtherDatabaseOfConnector(const QString& pConnectorID, const QString& pDatabaseID, QString& pOtherID);

private:
    // The moves of one step, worked out row by row in the step's order as single-row updates
    // would make them, and written a batch of rows per statement (kClassDefrag.cpp).
    struct FStepMoves;
    // The steps that move the rows of their selection into the project's repository group, and
    // into the repository group of the other project they occur in.
    // pKnownEmpty: the selection is known to find no row, and is not run.
    void FMoveIntoRepository(const QString& pTable, const QString& pIdColumn, const QString& pSelection,
                             bool pKnownEmpty = false);
    void FMoveIntoOtherRepositories(const QString& pTable, const QString& pIdColumn, const QString& pOccTable,
                                    const QString& pSelection);

    // An id as the database compares it (AdoCollation).
    QString FKey(const QString& pId) const;
    bool FMayChangeGroupProject(const QString& pGroupID);
    // Reads the projects of the groups whose right is not known yet, a batch per statement.
    void FLoadGroupRights(const QStringList& pGroupIDs);
    void FRememberGroupRight(const QString& pGroupID, const QString& pProjectID);
    void FSetProgress(int pValue);

    // Whether a selection that found nothing when the tables had had pNoneAt writes of the run
    // would find nothing now; and the run's writing statements so far to the tables.
    bool FStillNone(qint64 pNoneAt, const QStringList& pTables) const;
    // Whether every read of a run sees one state of the repository, less the run's own writes.
    bool FReadsOneState();
    qint64 FWritesTo(const QStringList& pTables) const;

    bool MayChangeEveryProject = false;
    QHash<QString, bool> GroupRights;
    // The run's writing statements by table.
    QHash<QString, qint64> TableWrites;
    // The writes to the tables they read when the pass's steps of used objects and of used
    // relationships found nothing; -1 where they found rows.
    qint64 NoUsedObjectsAt = -1;
    qint64 NoUsedConnectorsAt = -1;
    // Inside cDefragment's transaction; and whether its reads see one state (FReadsOneState).
    bool InRun = false;
    bool ReadsOneState = false;
};
