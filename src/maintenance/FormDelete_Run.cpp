// The staged deletion: the run driver, the three stages, the rights rows and the batch passes.

#include "maintenance/FormDelete.h"
#include "maintenance/FormDelete_Shared.h"

#include "core/kClassMainServices.h"
#include "core/kfgDeferWork.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgNumeric.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

namespace {

constexpr int kDeleteBatchIds = 40;
// How often the restore of the isolation level looks again whether the command given up has ended:
// a loop of a modal window ends it once it has nothing left to do, which a timer of 0 would deny it.
constexpr int kDeleteIsolationLookMs = 50;

// Ids per DELETE: on a server every statement is a round trip, so it takes the shared batch size
// there; SQLite, in the same process, keeps the batches of 40 its passes have always had.
int deleteBatchIds(const AdoQuery* pQuery)
{
    const AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    return connection && connection->Driver() != AdoDriver::SQLite ? kfgBatchRows : kDeleteBatchIds;
}

// The statement with its values, for the diagnostic texts only.
QString deleteLoggedStatement(const QString& pSql, const kSqlParams& pParams)
{
    QStringList values;
    for (const kSqlParam& param : pParams)
        values << QLatin1Char(':') + param.Name + QStringLiteral("='") + param.Value.toString() + QLatin1Char('\'');
    return values.isEmpty() ? pSql : pSql + QStringLiteral(" [") + values.join(QLatin1Char(' ')) + QLatin1Char(']');
}

// Sets the session's isolation level back to pLevel once the command the user gave up has
// ended, from the event loop (a box or a statement under way first has its turn). Dropped when
// the program's connection is gone, lost or another by then: a session made again has its own.
void deleteIsolationLater(AdoConnection* pConnection, const QString& pLevel)
{
    QTimer::singleShot(kDeleteIsolationLookMs, qApp, [pConnection, pLevel] {
        const kClassMainServices* services = kfgMainServices();
        if (!services || services->AppClosing || services->pConnection != pConnection || !pConnection->cConnected())
            return;
        const auto again = [pConnection, pLevel] { deleteIsolationLater(pConnection, pLevel); };
        if (AdoConnection::cCommandGivenUp()) {
            again();
            return;
        }
        if (kfgDeferWhileBusy(qApp, pConnection, again))
            return;
        AdoQuery query(pConnection);
        if (kfgQueryExec(&query, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL ") + pLevel) < 0)
            kfgLogWarning(QStringLiteral("The session's isolation level was not set back to ") + pLevel);
    });
}

// MariaDB: the run's transaction reads committed rows and locks only the rows it marks or writes. At
// the server's repeatable read, every statement that finds rows by an index also locks the gaps
// beside them, and so every user's new group, model, object or occurrence whose place in an
// index lies next to a row the run deletes (a first-level model's or a new object's empty parent
// and sub-level columns next to the lowest one the run clears) waited for the whole run, and
// whoever then held a row the run came to next was undone. The run reads each set once, by its
// keys, under the named locks that keep out whoever writes into what it deletes, so it needs no
// snapshot. A server that logs statements as text refuses writes at this level: there the run
// stays at the session's own. The session's level comes back when the object goes, or once the
// command has ended when the user gave it up.
class deleteReadCommitted
{
    // The connection's name of the run's session setting.
    inline static const QString kDeleteIsolationKey = QStringLiteral("deletion isolation");

public:
    explicit deleteReadCommitted(AdoQuery* pQuery)
    {
        if (!pQuery)
            return;
        QString level;
        for (const char* variable : {"tx_isolation", "transaction_isolation"})
            if (level.isEmpty() && kfgQueryOpen(pQuery, QStringLiteral("SELECT @@%1, @@log_bin, @@binlog_format").arg(QLatin1String(variable)))) {
                pQuery->First();
                level = pQuery->Fields(0)->AsString().toUpper().replace(QLatin1Char('-'), QLatin1Char(' '));
                const bool textLog = pQuery->Fields(1)->AsInteger() == 1
                                     && pQuery->Fields(2)->AsString().compare(QLatin1String("STATEMENT"), Qt::CaseInsensitive) == 0;
                pQuery->Close();
                if (textLog)
                    return;
            }
        static const QStringList levels = {QStringLiteral("READ UNCOMMITTED"), QStringLiteral("READ COMMITTED"),
                                           QStringLiteral("REPEATABLE READ"), QStringLiteral("SERIALIZABLE")};
        if (!levels.contains(level))
            return;
        const QString readCommitted = QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
        if (kfgQueryExec(pQuery, readCommitted) < 0)
            return;
        // The level belongs to the run, not to the session: one that comes back before the run's
        // transaction, or between its tries, reads at it too.
        if (AdoConnection* connection = pQuery->Connection())
            connection->cKeepSessionSetting(kDeleteIsolationKey, readCommitted);
        mQuery = pQuery;
        mLevel = level;
    }
    ~deleteReadCommitted()
    {
        if (mQuery && mQuery->Connection())
            mQuery->Connection()->cKeepSessionSetting(kDeleteIsolationKey, QString());
        if (!mQuery || !mQuery->Connection() || !mQuery->Connection()->cConnected())
            return;
        // A command the user gave up refuses every statement but the layer's own until it has
        // ended (a wait given up inside it, until the waits' scope has): the level comes back
        // then.
        if (AdoConnection::cCommandGivenUp()
            || kfgQueryExec(mQuery, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL ") + mLevel) < 0)
            deleteIsolationLater(mQuery->Connection(), mLevel);
    }
    deleteReadCommitted(const deleteReadCommitted&) = delete;
    deleteReadCommitted& operator=(const deleteReadCommitted&) = delete;

private:
    AdoQuery* mQuery = nullptr;
    QString mLevel;
};

// Sets the statement and binds the values of the markers it holds; the others are passed over.
void deleteSetStatement(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    pQuery->SetSQL(pSql);
    for (const kSqlParam& param : pParams)
        if (AdoParam* marker = pQuery->FindParam(param.Name)) {
            marker->SetDataType(param.Value.typeId() == QMetaType::Int ? ftInteger : ftString);
            marker->SetValue(param.Value);
        }
}

}  // namespace

void TfrmDelete::FExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FRunning = true;
    FDeleteOK = false;
    FRolledBack = false;
    FGivenUp = false;
    FRefusal.clear();
    FFailure.clear();
    FProtectedProjects.clear();
    try {
        FMarkGUID = kfgNewGUID();
        FMarkPoints = QString::number(kfgRandomInRange(100, 333, true));
        FWhereMarkGUID = QStringLiteral("CreationGUID=:MarkGUID");
        FWhereMarkPoints = QStringLiteral("QuantPoints=:MarkPoints");
        switch (FDeleteMode) {
        case 1:
            FDeleteOK = FDeleteProject();
            break;
        case 2:
            FDeleteOK = FDeleteGroup();
            break;
        case 3:
        case 4:
            FDeleteOK = FDeleteModels();
            break;
        default:
            kfgLogWarning(QStringLiteral("Invalid Delete Mode"));
            break;
        }
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmDelete::FExecute"));
        FDeleteOK = false;
    }
    FRunning = false;
    QApplication::restoreOverrideCursor();
    done(QDialog::Accepted);
}

bool TfrmDelete::FInTransaction(const std::function<bool()>& pWork)
{
    AdoConnection* connection = FirstQuery ? FirstQuery->Connection() : nullptr;
    // Both queries must write inside the one transaction.
    if (!connection || !SecondQuery || SecondQuery->Connection() != connection) {
        kfgLogWarning(QStringLiteral("TfrmDelete: the two queries do not share one connection"));
        FRolledBack = true;
        return false;
    }
    // What the user chose is the deletion's input: a run the server took as a deadlock's victim
    // runs again whole (marks, moves and deletions all went with its transaction).
    bool result = false;
    AdoWholeRun whole(connection);
    const bool committed = whole.cRun([&] {
        FRepositoryGroups.clear();
        FHeldDeleted.clear();
        FProtectedGroups.clear();
        FRefusal.clear();
        FFailure.clear();
        FProtectedProjects.clear();
        try {
            // Read before the transaction, so that its first read comes after the locks below: a
            // group or a model never changes its project.
            const QString scope = FScopeProjectOf();
            FScopeProject = scope;
            // Declared first: the session's isolation comes back after the transaction has ended.
            const deleteReadCommitted isolation(FOnServer() ? FirstQuery : nullptr);
            AdoTransaction transaction(*connection);
            // Another user's deletion moves definitions to the projects whose models still show
            // them and finds orphans by counting occurrences: it waits until ours has committed
            // (two at once locked each other's rows until one was undone), and reads after it.
            connection->cSerialiseWriters(QStringLiteral("deletion"), QStringLiteral("dbGroup"),
                                          AdoConnection::WriterWork::Deleting);
            // A copy, merge, import or move into the project writes under the project's import
            // lock and checks its target there: it waits until this run has ended and then finds
            // what is gone, and this run waits for one that is writing and then deletes what it
            // wrote. (A file has one writer at a time already, under the lock just taken.)
            if (!scope.isEmpty() && connection->Driver() != AdoDriver::SQLite)
                connection->cSerialiseWriters(kfgProjectImportWriters(scope), QStringLiteral("dbObject"),
                                              AdoConnection::WriterWork::Deleting);
            // Whoever would give the project a group (the objects repository made again) reads
            // its row first, and waits here until the project is gone.
            if (FDeleteMode == 1 && FOnServer())
                FOpen(FirstQuery,
                      QStringLiteral("SELECT DatabaseID FROM ")
                          + FIndexed(QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID"))
                          + QStringLiteral(" WHERE DatabaseID=:DatabaseID FOR UPDATE"),
                      {{QStringLiteral("DatabaseID"), FDatabaseID}});
            // A model's lock reads its group's row first, as it reads its project's: locked here
            // before any of the group's models, it waits for the run there instead of holding a
            // model's index entry that the run's delete of the model needs (a deadlock).
            if (FDeleteMode == 2 && FOnServer())
                FOpen(FirstQuery,
                      QStringLiteral("SELECT GroupID FROM ") + FIndexed(QStringLiteral("dbGroup"), QStringLiteral("GroupID"))
                          + QStringLiteral(" WHERE GroupID=:GroupID FOR UPDATE"),
                      {{QStringLiteral("GroupID"), FGroupID}});
            if (FOnServer())
                FHeldCreate();
            FPointsMarkFree();
            FFindProtectedProjects();
            result = pWork();
            FCheckMarksGone();
            transaction.cCommit();
            return true;
        } catch (const AdoError& error) {
            kfgLogError(QStringLiteral("Deletion undone: ") + QString::fromUtf8(error.what()));
            // Asked now: the box that tells it ends the wait window, and its Cancelar with it.
            FGivenUp = error.rowWaitGivenUp() || AdoConnection::cCommandGivenUp();
            // A statement the database refused, or a connection lost, is told with its reason;
            // the run's own checks (a refusal, a count that is off) have their own words.
            if (error.code() != 0 || error.transactionEnded())
                FFailure = kfgAdoUserReason(error);
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("Deletion undone: ") + QString::fromUtf8(error.what()));
        } catch (...) {
            kfgLogError(QStringLiteral("Deletion undone"));
        }
        return false;
    });
    if (FOnServer())
        FHeldDrop();
    if (committed)
        return result;
    // A wait for another user's work given up is told in its words, as a refusal.
    if (!whole.cWritersBusy().isEmpty())
        FRefusal = whole.cWritersBusy();
    FRolledBack = true;
    // The counters showed what the run marked; undone, it deleted nothing.
    for (QLabel* counter : {valGroup, valModel, valObjDef, valObjOcc, valCxnDef, valCxnOcc})
        FShowCounter(counter, 0);
    barExecution->setValue(0);
    return false;
}

bool TfrmDelete::FDeleteProject()
{
    if (FDatabaseID.isEmpty())
        return false;
    pnlTop->setText(FTitleProject);
    pnlTop->repaint();
    return FInTransaction([this] {
        if (!FPrepareProject())
            throw AdoError(QStringLiteral("the preparation stopped"));
        FDeleteUserRights();
        FDeleteMarkedModels();
        FShowMessage(FTextDelGroups);
        FDeleteMarked(QStringLiteral("dbGroup"), QStringLiteral("GroupID"), barGroup, FWhereMarkGUID);
        const qint32 closing = FDeleteRecords(QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID=:DatabaseID"),
                                              {{QStringLiteral("DatabaseID"), FDatabaseID}}, QStringLiteral("DatabaseID"));
        FShowMessage(FTextDelDone);
        return closing == 1;
    });
}

bool TfrmDelete::FDeleteGroup()
{
    if (FGroupID.isEmpty())
        return false;
    pnlTop->setText(FTitleGroup);
    pnlTop->repaint();
    return FInTransaction([this] {
        if (!FPrepareGroup())
            throw AdoError(QStringLiteral("the preparation stopped"));
        FDeleteUserRights();
        FDeleteMarkedModels();
        // The one marked group: on a server by its id, since the mark alone is read by a scan of
        // every group, which locks them all.
        const qint32 closing = FOnServer()
                                   ? FDeleteRecords(QStringLiteral("dbGroup"),
                                                    QStringLiteral("GroupID=:GroupID AND ")
                                                        + FHeldIs(QStringLiteral("dbGroup"), QStringLiteral("dbGroup")),
                                                    {{QStringLiteral("GroupID"), FGroupID}}, QStringLiteral("GroupID"))
                                   : FDeleteRecords(QStringLiteral("dbGroup"), FWhereMarkGUID);
        FShowMessage(FTextDelDone);
        return closing == 1;
    });
}

bool TfrmDelete::FDeleteModels()
{
    QString title;
    if (FModelIDList.size() > 2)
        title = FTitleModelTree;
    else if (FModelID.size() >= 3)
        title = FTitleModel;
    else
        return false;
    pnlTop->setText(title);
    pnlTop->repaint();
    return FInTransaction([this] {
        if (!FPrepareModels())
            throw AdoError(QStringLiteral("the preparation stopped"));
        FDeleteUserRights();
        const bool models = FDeleteMarkedModels();
        FShowMessage(FTextDelDone);
        return models;
    });
}

bool TfrmDelete::FDeleteMarkedModels()
{
    FShowMessage(FTextDelCxnOccs);
    FDeleteMarked(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"), barCxnOcc, FWhereMarkPoints);
    FShowMessage(FTextDelCxnDefs);
    FDeleteMarked(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), barCxnDef, FWhereMarkGUID);
    FShowMessage(FTextDelObjOccs);
    FDeleteMarked(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), barObjOcc, FWhereMarkGUID);
    FShowMessage(FTextDelObjDefs);
    FDeleteMarked(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), barObjDef, FWhereMarkGUID);
    FShowMessage(FTextDelModels);
    return FDeleteMarked(QStringLiteral("dbModel"), QStringLiteral("ModelID"), barModel, FWhereMarkGUID);
}

qint32 TfrmDelete::FDeleteUserRights()
{
    const QString inMarkedModels =
        QStringLiteral("ModelID IN (SELECT ModelID FROM dbModel WHERE ") + FWhereMarkGUID + QLatin1Char(')');
    switch (FDeleteMode) {
    case 1: {
        const kSqlParams project{{QStringLiteral("DatabaseID"), FDatabaseID}};
        FDeleteRecords(QStringLiteral("dbProject"), QStringLiteral("DatabaseID=:DatabaseID"), project,
                       QStringLiteral("DatabaseID"));
        return FDeleteRecords(QStringLiteral("dbUserDatabase"), QStringLiteral("DatabaseID=:DatabaseID"), project,
                              QStringLiteral("DatabaseID"));
    }
    default:
        break;
    }
    if (FOnServer()) {
        // The marked groups and models by their ids: a sub-query of a DELETE locks every row it
        // reads, here every group or model of the repository.
        const auto rightsOf = [this](const QString& pColumn, const QString& pMarked) {
            const QVariantList keys = FHeldKeys(pMarked);
            const QString sql = FDeleteHead(QStringLiteral("dbUserDatabase"), pColumn) + QStringLiteral(" WHERE ") + pColumn
                                + QStringLiteral(" IN ({IN})");
            return deleteLoggedBatch(sql, [&] { return kfgBatchExecIn(FirstQuery, sql, keys); });
        };
        if (FDeleteMode == 2)
            return rightsOf(QStringLiteral("GroupID"), QStringLiteral("dbGroup")) + rightsOf(QStringLiteral("ModelID"), QStringLiteral("dbModel"));
        if (FDeleteMode == 3 || FDeleteMode == 4)
            return rightsOf(QStringLiteral("ModelID"), QStringLiteral("dbModel"));
        return 0;
    }
    switch (FDeleteMode) {
    case 2:
        return FDeleteRecords(QStringLiteral("dbUserDatabase"),
                              QStringLiteral("GroupID IN (SELECT GroupID FROM dbGroup WHERE ") + FWhereMarkGUID
                                  + QLatin1Char(')'))
               + FDeleteRecords(QStringLiteral("dbUserDatabase"), inMarkedModels);
    case 3:
    case 4:
        return FDeleteRecords(QStringLiteral("dbUserDatabase"), inMarkedModels);
    default:
        return 0;
    }
}

bool TfrmDelete::FDeleteMarked(const QString& pTable, const QString& pIdColumn, QProgressBar* pBar,
                               const QString& pCondition)
{
    if (FOnServer())
        FHeldDeleted << pTable;
    if (FOnServer() && FIndexed(pTable, pIdColumn) != pTable) {
        // On a server the marked rows go in one statement that joins them by their ids, as the
        // batches of ids read back did (a row that shares a marked row's id goes with it): a
        // batch of 500 ids cost the server twice what the rows cost, in each statement's list
        // and in its look-ups. The ids are the run's marks, their rows locked since it marked
        // them, and read through the id's index they lock only the rows the batches locked.
        pBar->setRange(0, 0);
        pBar->setValue(0);
        pBar->setVisible(true);
        const QString sql = QStringLiteral("DELETE d FROM ") + FHeld(pTable) + QStringLiteral(" k STRAIGHT_JOIN ")
                            + FIndexedAs(pTable, QStringLiteral("d"), pIdColumn) + QStringLiteral(" ON d.") + pIdColumn
                            + QStringLiteral("=k.Id");
        // Counted first: a statement that takes other than the marked rows is logged and
        // advances no bar, as a batch of ids that took other than its ids is.
        const qint32 marked = FHeldCount(pTable);
        const qint32 rows = FRun(SecondQuery, sql, {});
        pBar->setRange(0, marked);
        if (rows == marked) {
            FAdvance(pBar, rows);
        } else {
            const QString text = QStringLiteral("DELETE RECORD FAILS: ") + deleteLoggedStatement(sql, {});
            kfgLogWarning(text);
            kfgLogTrace(text, 1);
        }
        pBar->setValue(pBar->maximum());
        pBar->setVisible(false);
        QApplication::processEvents();
        kfgBringApplicationToFront();
        return true;
    }
    FOpen(FirstQuery,
          FOnServer() ? QStringLiteral("SELECT Id FROM ") + FHeld(pTable)
                      : QStringLiteral("SELECT ") + pIdColumn + QStringLiteral(" FROM ") + pTable + QStringLiteral(" WHERE ")
                            + pCondition,
          FMarkParams());
    // The ids are read whole before the first batch: the interface works between batches, and
    // nothing it runs may move the list.
    const int count = FirstQuery->RecordCount();
    QStringList ids;
    ids.reserve(count);
    FirstQuery->First();
    for (int row = 0; row < count; ++row) {
        ids << FirstQuery->Fields(0)->AsString();
        FirstQuery->Next();
    }
    FirstQuery->Close();
    pBar->setRange(0, count);
    pBar->setValue(0);
    pBar->setVisible(true);

    const QString head = FDeleteHead(pTable, pIdColumn) + QStringLiteral(" WHERE ") + pIdColumn + QStringLiteral(" IN (");
    const int batchIds = deleteBatchIds(SecondQuery);
    for (int start = 0; start < ids.size(); start += batchIds) {
        const QStringList batch = ids.mid(start, batchIds);
        QStringList markers;
        kSqlParams params;
        for (int index = 0; index < batch.size(); ++index) {
            const QString name = QStringLiteral("Id") + QString::number(index + 1);
            markers << QLatin1Char(':') + name;
            params.append({name, batch[index]});
        }
        const QString sql = head + markers.join(QLatin1Char(',')) + QLatin1Char(')');
        // A refused batch raises and undoes the run: its ids would otherwise stay behind, marked.
        const qint32 rows = FRun(SecondQuery, sql, params);
        if (rows != batch.size()) {
            const QString text = QStringLiteral("DELETE RECORD FAILS: ") + deleteLoggedStatement(sql, params);
            kfgLogWarning(text);
            kfgLogTrace(text, 1);
            continue;
        }
        FAdvance(pBar, rows);
        QApplication::processEvents();
        if (batch.size() < batchIds)
            kfgBringApplicationToFront();
    }
    pBar->setValue(pBar->maximum());
    pBar->setVisible(false);
    QApplication::processEvents();
    kfgBringApplicationToFront();
    return true;
}

void TfrmDelete::FAdvance(QProgressBar* pBar, int pRows)
{
    for (QProgressBar* bar : {pBar, barExecution})
        bar->setValue(qMin(bar->maximum(), bar->value() + pRows));
}

qint32 TfrmDelete::FDeleteRecords(const QString& pTable, const QString& pCondition, const kSqlParams& pParams,
                                  const QString& pIndexColumn)
{
    const QString sql = (pIndexColumn.isEmpty() ? QStringLiteral("DELETE FROM ") + pTable : FDeleteHead(pTable, pIndexColumn))
                        + QStringLiteral(" WHERE ") + pCondition;
    qint32 rows = 0;
    try {
        rows = FRun(FirstQuery, sql, FMarkParams(pParams));
    } catch (const AdoError& error) {
        kfgLogTrace(QStringLiteral("Error on SQL Query: ") + sql + QStringLiteral("  \r\nError description: ")
                        + error.message(),
                    1);
        throw;
    }
    if (rows < 0) {
        kfgLogWarning(QStringLiteral("Erro na query ") + sql);
        return 0;
    }
    return rows;
}

kSqlParams TfrmDelete::FMarkParams(const kSqlParams& pExtra) const
{
    kSqlParams params = pExtra;
    params.append({QStringLiteral("MarkGUID"), FMarkGUID});
    params.append({QStringLiteral("MarkPoints"), FMarkPoints.toInt()});
    params.append(kfgInConditionParams(FProtectedProjects, QStringLiteral("Protected")));
    params.append(kfgInConditionParams(FProtectedGroups, QStringLiteral("ProtectedGroup")));
    return params;
}

bool TfrmDelete::FOnServer() const
{
    const AdoConnection* connection = FirstQuery ? FirstQuery->Connection() : nullptr;
    return connection && connection->Driver() == AdoDriver::MariaDB;
}

QString TfrmDelete::FIndexed(const QString& pTable, const QString& pColumn)
{
    return FOnServer() ? kfgIndexedTable(FirstQuery, pTable, pColumn) : pTable;
}

QString TfrmDelete::FDeleteHead(const QString& pTable, const QString& pColumn)
{
    const QString indexed = FIndexed(pTable, pColumn);
    // Only the form that names the table twice takes an index hint.
    return indexed == pTable ? QStringLiteral("DELETE FROM ") + pTable
                             : QStringLiteral("DELETE ") + pTable + QStringLiteral(" FROM ") + indexed;
}

QVariantList TfrmDelete::FKeysOf(const QString& pSql, const kSqlParams& pParams)
{
    FOpen(FirstQuery, pSql, pParams);
    // Compared as the database compares them, so that each key is sent once.
    AdoCollation& collation = FirstQuery->Connection()->Collation();
    QSet<QString> seen;
    QVariantList keys;
    keys.reserve(FirstQuery->RecordCount());
    for (FirstQuery->First(); !FirstQuery->Eof(); FirstQuery->Next()) {
        if (FirstQuery->Fields(0)->IsNull())
            continue;
        const QString key = FirstQuery->Fields(0)->AsString();
        if (!seen.contains(collation.cKey(key))) {
            seen.insert(collation.cKey(key));
            keys << key;
        }
    }
    FirstQuery->Close();
    return keys;
}

QString TfrmDelete::FScopeProjectOf()
{
    if (FDeleteMode == 1)
        return FDatabaseID;
    const QStringList listed = FListedModels();
    const QString id = FDeleteMode == 2 ? FGroupID : (FModelID.isEmpty() ? listed.value(0) : FModelID);
    if (id.isEmpty())
        return QString();
    FOpen(FirstQuery,
          FDeleteMode == 2 ? QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE GroupID=:Id")
                           : QStringLiteral("SELECT g.DatabaseID FROM dbModel m INNER JOIN dbGroup g ON g.GroupID=m.GroupID"
                                            " WHERE m.ModelID=:Id"),
          {{QStringLiteral("Id"), id}});
    const QString project = FirstQuery->Eof() ? QString() : FirstQuery->Fields(0)->AsString();
    FirstQuery->Close();
    return project;
}

qint32 TfrmDelete::FRun(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!pQuery)
        throw AdoError(QStringLiteral("TfrmDelete: no query"));
    FCheckNoRowMarks(pSql);
    try {
        deleteSetStatement(pQuery, pSql, pParams);
        pQuery->ExecSQL();
        return pQuery->RowsAffected();
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on query ") + deleteLoggedStatement(pSql, pParams) + QStringLiteral("\r\n")
                    + error.message());
        throw;
    }
}

void TfrmDelete::FCheckNoRowMarks(const QString& pSql) const
{
    // On a server the marks are held apart: a statement there that reads or writes them in the
    // rows would find none, and delete or keep the wrong rows.
    if (FOnServer() && (pSql.contains(QStringLiteral(":MarkGUID")) || pSql.contains(QStringLiteral(":MarkPoints"))))
        throw AdoError(QStringLiteral("a statement on the server takes the deletion's marks from the rows: ") + pSql);
}

QString TfrmDelete::FIndexedAs(const QString& pTable, const QString& pAlias, const QString& pColumn)
{
    // The alias goes between the table and its index hint.
    const QString indexed = FIndexed(pTable, pColumn);
    return pTable + QLatin1Char(' ') + pAlias + indexed.mid(pTable.size());
}

void TfrmDelete::FOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!pQuery)
        throw AdoError(QStringLiteral("TfrmDelete: no query"));
    FCheckNoRowMarks(pSql);
    try {
        deleteSetStatement(pQuery, pSql, pParams);
        pQuery->Open();
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on query ") + deleteLoggedStatement(pSql, pParams) + QStringLiteral("\r\n")
                    + error.message());
        throw;
    }
}

void TfrmDelete::FPointsMarkFree()
{
    // A server holds the marks apart from the rows: no number is written there.
    if (FOnServer())
        return;
    // A relationship occurrence that already holds the drawn number (left by a run of an older
    // program that stopped half-way, and restored with a backup) would be deleted with the marked
    // ones: the run takes a number that no row holds.
    FOpen(FirstQuery, QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ") + FWhereMarkPoints, FMarkParams());
    const bool taken = FirstQuery->Fields(0)->AsInteger() > 0;
    FirstQuery->Close();
    if (!taken)
        return;
    FOpen(FirstQuery, QStringLiteral("SELECT DISTINCT QuantPoints FROM dbConnectorOcc WHERE QuantPoints BETWEEN 100 AND 333"),
          {});
    QSet<int> used;
    for (FirstQuery->First(); !FirstQuery->Eof(); FirstQuery->Next())
        used.insert(FirstQuery->Fields(0)->AsInteger());
    FirstQuery->Close();
    QList<int> free;
    for (int mark = 100; mark <= 333; ++mark)
        if (!used.contains(mark))
            free << mark;
    if (free.isEmpty())
        throw AdoError(QStringLiteral("every points mark is held by a relationship occurrence"));
    FMarkPoints = QString::number(free[kfgRandomInRange(0, int(free.size()) - 1, false)]);
}

void TfrmDelete::FCheckMarksGone()
{
    if (FOnServer()) {
        // A table whose marked rows went in one joined statement has none left; any other table's
        // marked rows still there are counted.
        QStringList reads;
        for (const char* table : {"dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"})
            if (!FHeldDeleted.contains(QLatin1String(table)))
                reads << QStringLiteral("SELECT COUNT(*) FROM ") + FHeldRows(QLatin1String(table), QStringLiteral("d"));
        qint32 left = 0;
        for (const qint32 count : FHeldCountsOf(reads))
            left += count;
        if (left > 0)
            throw AdoError(QStringLiteral("%1 marked rows left after the deletion").arg(left));
        return;
    }
    qint32 left = 0;
    for (const char* table : {"dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector"}) {
        FOpen(FirstQuery,
              QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") + FWhereMarkGUID,
              FMarkParams());
        left += FirstQuery->Fields(0)->AsInteger();
    }
    FOpen(FirstQuery, QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ") + FWhereMarkPoints, FMarkParams());
    left += FirstQuery->Fields(0)->AsInteger();
    FirstQuery->Close();
    if (left > 0)
        throw AdoError(QStringLiteral("%1 marked rows left after the deletion").arg(left));
}
