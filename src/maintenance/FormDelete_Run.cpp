// The staged deletion: the run driver, the three stages, the rights rows and the batch passes.

#include "maintenance/FormDelete.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kfgBatch.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgNumeric.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSet>

namespace {

constexpr int kDeleteBatchIds = 40;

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
    FRefusal.clear();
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
        FRefusal.clear();
        FProtectedProjects.clear();
        try {
            AdoTransaction transaction(*connection);
            // Another user's deletion moves definitions to the projects whose models still show
            // them and finds orphans by counting occurrences: it waits until ours has committed
            // (two at once locked each other's rows until one was undone), and reads after it.
            connection->cSerialiseWriters(QStringLiteral("deletion"), QStringLiteral("dbGroup"),
                                          AdoConnection::WriterWork::Deleting);
            FPointsMarkFree();
            FFindProtectedProjects();
            result = pWork();
            FCheckMarksGone();
            transaction.cCommit();
            return true;
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("Deletion undone: ") + QString::fromUtf8(error.what()));
        } catch (...) {
            kfgLogError(QStringLiteral("Deletion undone"));
        }
        return false;
    });
    if (committed)
        return result;
    // A wait for another user's work given up is told in its words, as a refusal.
    if (!whole.cWritersBusy().isEmpty())
        FRefusal = whole.cWritersBusy();
    FRolledBack = true;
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
                                              {{QStringLiteral("DatabaseID"), FDatabaseID}});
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
        const qint32 closing = FDeleteRecords(QStringLiteral("dbGroup"), FWhereMarkGUID);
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
        FDeleteRecords(QStringLiteral("dbProject"), QStringLiteral("DatabaseID=:DatabaseID"), project);
        return FDeleteRecords(QStringLiteral("dbUserDatabase"), QStringLiteral("DatabaseID=:DatabaseID"), project);
    }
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
    FOpen(FirstQuery,
          QStringLiteral("SELECT ") + pIdColumn + QStringLiteral(" FROM ") + pTable + QStringLiteral(" WHERE ")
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

    const QString head = QStringLiteral("DELETE FROM ") + pTable + QStringLiteral(" WHERE ") + pIdColumn
                         + QStringLiteral(" IN (");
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

qint32 TfrmDelete::FDeleteRecords(const QString& pTable, const QString& pCondition, const kSqlParams& pParams)
{
    const QString sql = QStringLiteral("DELETE FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition;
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
    return params;
}

qint32 TfrmDelete::FRun(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!pQuery)
        throw AdoError(QStringLiteral("TfrmDelete: no query"));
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

void TfrmDelete::FOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!pQuery)
        throw AdoError(QStringLiteral("TfrmDelete: no query"));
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
