// Writing the open model back: the marked occurrences and relationships with the model's stamp
// in one transaction, and on closing the view the user leaves behind with the release of the lock.
#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoWholeRun.h"
#include "repository/kModelLock.h"
#include "repository/kfgBatch.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QDateTime>
#include <QHash>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <numeric>
#include <vector>

namespace {

// An empty text goes to the repository as NULL.
QVariant saveText(const QString& pText)
{
    return pText.isEmpty() ? QVariant() : QVariant(pText);
}

// 1 when the model row exists, 0 when it is gone, -1 when the repository does not answer.
int saveModelRowCount(AdoQuery* pQuery, const QString& pModelID)
{
    if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID=:ModelID"),
                      {{QStringLiteral("ModelID"), pModelID}}))
        return -1;
    pQuery->First();
    const int count = pQuery->Fields(0)->AsInteger();
    pQuery->Close();
    return count > 0 ? 1 : 0;
}

QString saveObjectLabel(const comTObj* pObject)
{
    const QString name = pObject->cName.simplified();
    return name.isEmpty() ? pObject->cObjectOccID : name + QStringLiteral(" (") + pObject->cObjectOccID + u')';
}

QString saveCxnLabel(const comTCxn* pConnector)
{
    const QString name = pConnector->cName.simplified();
    const QString id = pConnector->cConnectorOccID;
    return QStringLiteral("Relación ")
           + (name.isEmpty() ? id : name + QStringLiteral(" (") + id + u')');
}

// A save whose statements the repository refused: nothing of it was written.
const QString kSaveRefused =
    QStringLiteral("El repositorio no aceptó la grabación; nada fue grabado. Inténtelo de nuevo");

// A save the user gave up in its wait.
const QString kSaveGivenUp = QStringLiteral("Nada fue grabado: ") + kfgAdoGivenUpReason();

// Why a save that met a failure wrote nothing: the connection lost (the repository not reached, or
// the save's transaction gone with its session) is told as such, not as a refusal; one whose
// commit's answer was lost and could not be settled says that it is not known.
QString saveFailure(const std::exception& pError)
{
    const auto* error = dynamic_cast<const AdoError*>(&pError);
    if (error && error->commitUnknown())
        return (error->rowWaitGivenUp() ? QStringLiteral("La grabación se canceló con los cambios ya enviados al repositorio")
                                        : QStringLiteral("Se perdió la conexión con el repositorio mientras grababa los cambios"))
               + QStringLiteral(", y no pudo saberse si quedaron grabados: los cambios siguen en la ventana; puede grabarlos de "
                                "nuevo");
    if (error && error->connectionLost())
        return QStringLiteral("Nada fue grabado: ") + kfgAdoLostReason() + QStringLiteral(". Inténtelo de nuevo");
    return kSaveRefused;
}

const QString kSaveCloseQuestion = QStringLiteral(" \r\n \r\n ¿Cerrar el modelo sin grabar los cambios?");

// On a server, up to this many rows of a table go as an UPDATE each; more go as a set (a read of
// which rows are there, then one UPDATE of them all, or for many rows a session table and one
// joined UPDATE), so that a save costs a few statements whatever the number of rows it writes.
// A file has no round trips, and there an UPDATE a row is the faster form.
constexpr int kSaveRowsAlone = 3;

// Attempts of the close's release when the server refuses its statement.
constexpr int kSaveCloseAttempts = 3;

// The rows a save writes over one table: each row's values in the order of the columns, its
// key last.
struct SaveRows
{
    QString Table;
    QString Key;
    QList<kfgBatchColumn> Columns;
    QList<QVariantList> Rows;
};

// Writes the rows over the rows of the table their keys name. The indexes of rows whose key no
// row holds go to pMissing, and then a set writes nothing (the save's round asks the user
// first). False when a key is held by more than one row; a failed statement throws.
bool saveWriteRows(AdoQuery* pQuery, const SaveRows& pRows, std::vector<int>& pMissing)
{
    const bool onServer = pQuery->Connection() && pQuery->Connection()->Driver() != AdoDriver::SQLite;
    if (!onServer || pRows.Rows.size() <= kSaveRowsAlone) {
        QString assignments;
        for (const kfgBatchColumn& column : pRows.Columns)
            assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + column.Name + QStringLiteral("=:")
                           + column.Name;
        const QString condition = pRows.Key + QStringLiteral("=:") + pRows.Key;
        kSqlParams params;
        for (const kfgBatchColumn& column : pRows.Columns)
            params.append({column.Name, QVariant()});
        params.append({pRows.Key, QVariant()});
        // On a server the rows go in the order of their keys, as the database orders them: a
        // command that writes many rows of the table (a repair of every model) takes them in
        // that order too, so the two only wait for each other, never each for a row the other
        // holds.
        std::vector<int> order(size_t(pRows.Rows.size()));
        std::iota(order.begin(), order.end(), 0);
        if (onServer) {
            AdoCollation& collation = pQuery->Connection()->Collation();
            std::vector<QString> keys;
            for (const QVariantList& row : pRows.Rows)
                keys.push_back(collation.cKey(row.last().toString()));
            std::stable_sort(order.begin(), order.end(),
                             [&](int pA, int pB) { return collation.cCompare(keys[size_t(pA)], keys[size_t(pB)]) < 0; });
        }
        for (const int r : order) {
            const QVariantList& row = pRows.Rows.at(r);
            for (int c = 0; c < row.size(); ++c)
                params[c].Value = row.at(c);
            const int rows = kfgSQLUpdate(pQuery, pRows.Table, assignments, condition, params);
            if (rows == 0)
                pMissing.push_back(r);
            else if (rows != 1)
                return false;
        }
        std::sort(pMissing.begin(), pMissing.end());
        return true;
    }
    // Which keys the table holds, compared as the database compares them.
    AdoCollation& collation = pQuery->Connection()->Collation();
    QVariantList keys;
    keys.reserve(pRows.Rows.size());
    for (const QVariantList& row : pRows.Rows)
        keys.append(row.last());
    const auto missingIn = [&](bool pLocking) {
        QHash<QString, int> held;
        kfgBatchReadIn(pQuery,
                       QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN ({IN})%3")
                           .arg(pRows.Key, pLocking ? kfgIndexedTable(pQuery, pRows.Table, pRows.Key) : pRows.Table,
                                pLocking ? QStringLiteral(" FOR UPDATE") : QString()),
                       keys, [&](AdoQuery& pRead) { ++held[collation.cKey(pRead.Fields(0)->AsString())]; });
        for (int r = 0; r < pRows.Rows.size(); ++r) {
            const int count = held.value(collation.cKey(keys.at(r).toString()));
            if (count == 0)
                pMissing.push_back(r);
            else if (count != 1)
                return false;
        }
        return true;
    };
    if (!missingIn(false))
        return false;
    if (!pMissing.empty())
        return true;
    const int written = kfgBatchUpdateByKey(pQuery, pRows.Table, pRows.Key, pRows.Columns, pRows.Rows);
    if (written == pRows.Rows.size())
        return true;
    // Fewer rows than the read found: another user's deletion committed in between. The read saw
    // the rows as they stood when this transaction first read; a locking read sees them as they
    // stand now, so the save asks about the rows gone (the round writes nothing). Only here, since
    // a locking read also locks the gaps beside its rows, where other users add theirs.
    if (written < pRows.Rows.size() && pQuery->Connection()->Driver() == AdoDriver::MariaDB) {
        if (!missingIn(true))
            return false;
        return !pMissing.empty();
    }
    return false;
}

}  // namespace

int TfrmModel::FCxnMarkMovedCount()
{
    int marked = 0;
    for (comTCxn* connector : cConnectors()) {
        if (connector->cPositionChanged)
            continue;
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        if ((origin && origin->cPositionChanged) || (destiny && destiny->cPositionChanged)) {
            connector->cPositionChanged = true;
            ++marked;
        }
    }
    return marked;
}

bool TfrmModel::cDBModelSave()
{
    SaveDiscardChosen = false;
    SaveFailure.clear();
    AdoQuery* query = cQuery();
    if (!query) {
        SaveFailure = kSaveRefused;
        return false;
    }
    try {
        FHideFloatingPalette(this);
    } catch (...) {
    }
    if (!Changed)
        return true;
    // A read-only view never writes. A window that lost its lock wrote nothing either: its
    // changes stay marked, and the save says it failed.
    if (!LockHeld) {
        if (LockLost) {
            SaveFailure = QStringLiteral("Otro usuario edita el modelo ahora: los cambios ya no se guardan");
            return false;
        }
        Changed = false;
        return true;
    }
    try {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        kClassMainServices* services = kfgMainServices();
        const QString user = services ? services->UserName : QString();
        const QString machine = services ? services->MachineName : QString();
        StatusText = StatusSaving + QStringLiteral(": ") + ModelName;
        if (OnStatusText)
            OnStatusText(StatusText);
        // The hot spots and docks written are those the window shows, also of relationships
        // out of view since their ends moved.
        cRoutesSettle(true);
        FCxnMarkMovedCount();

        // Each round writes everything marked or nothing. A round that finds rows deleted by
        // another user asks what to do; dropping them from the window starts another round.
        for (int round = 0; round <= cControlCount(); ++round) {
            const int scrollX = HorzScrollBar->value();
            const int scrollY = VertScrollBar->value();
            const std::vector<comTObj*> objects = cObjects();
            const std::vector<comTCxn*> connectors = cConnectors();
            eModelLockKeep lock = eModelLockKeep::Kept;
            QString holderUser, holderMachine;
            std::vector<comTObj*> missingObjects;
            std::vector<comTCxn*> missingCxns;
            AdoConnection* connection = query->Connection();
            quint64 ends = 0;
            bool scopeGivenUp = false;
            AdoError refusal{QString()};
            // A save the server made a deadlock's victim wrote nothing: it is written again, its
            // rows still in the window, a few times with a short pause before the user is told.
            AdoWholeRun whole(connection);
            const bool saved = whole.cRun([&] {
                lock = eModelLockKeep::Kept;
                holderUser.clear();
                holderMachine.clear();
                missingObjects.clear();
                missingCxns.clear();
                ends = connection ? connection->FServerEnds() : 0;
                // Rows another user's command holds (the model's, the occurrences') are waited for
                // in the wait window; given up there, the save writes nothing, as after the server's
                // lock-wait time-out.
                const AdoConnection::RowLockWaits waits(connection);
                // The scope's give-up lets the rest of the command go on: the save notes it.
                const auto noteGivenUp = [&](bool pWritten) {
                    scopeGivenUp = scopeGivenUp || waits.cGivenUp();
                    return pWritten;
                };
                return noteGivenUp(kfgRunInTransaction(query, [&] {
                    // First the model's stamp, by the lock's holder only: it proves the lock inside
                    // the transaction, and on MariaDB holds the row until the commit, so nobody
                    // takes the lock over in the middle of the save. Its time is the database's
                    // clock, as every lock time is.
                    lock = kfgModelLockKeep(query, ModelID, LockUser, LockMachine, &holderUser, &holderMachine);
                    if (lock != eModelLockKeep::Kept)
                        return false;
                    SaveRows objectRows{QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), {}, {}};
                    for (const char* column :
                         {"PositionX", "PositionY", "SizeX", "SizeY", "SizeLane", "Color", "ColorLaneHead", "BorderLine",
                          "BorderSize", "BorderColor", "BorderStyle", "FontName", "FontSize", "FontColor", "FontStyle",
                          "FlagHideName", "NamePosition", "ZOrder", "FlagOpen", "LastChangeUser", "LastChangeMachine",
                          "LastChangeDate"})
                        objectRows.Columns.append({QLatin1String(column), ftUnknown});
                    // Texts written as NULL when empty keep the column's type.
                    for (kfgBatchColumn& column : objectRows.Columns)
                        if (column.Name == QLatin1String("FontName") || column.Name.startsWith(QLatin1String("LastChange")))
                            column.Type = ftWideString;
                    std::vector<comTObj*> objectsWritten;
                    for (comTObj* object : objects) {
                        // The model's header is drawn, never stored: there is no row of it.
                        if (!object->cPositionChanged || cIsAutoHeader(object))
                            continue;
                        const QPoint logical = object->cGetLogicalPosition(scrollX, scrollY, Zoom);
                        // A title's size is that of its text at natural size, which no zoom changes.
                        const QSize size = object->cObjOccType == 81
                                               ? object->cTitleModelSize()
                                               : QSize(object->cMetaWidth, object->cMetaHeight);
                        objectRows.Rows.append(QVariantList{
                            logical.x(), logical.y(), size.width(), size.height(), object->cMetaLane,
                            int(object->cColor), int(object->cHeadColor), int(object->cBorderLine), object->cBorderSize,
                            int(object->cBorderColor()), kfgBorderStyleCode(object->cBorderShadow, object->cBorderFuzzy),
                            saveText(object->cFontName()), object->cFontSize, int(object->cFontColor),
                            kfgFontStyleCode(object->cFontBold, object->cFontItalic), object->cDisplayName ? 0 : 1,
                            int(object->cNamePosition()), object->cZOrder, 0, saveText(user), saveText(machine), stamp,
                            object->cObjectOccID});
                        objectsWritten.push_back(object);
                    }
                    SaveRows cxnRows{QStringLiteral("dbConnectorOcc"),
                                     QStringLiteral("ConnectorOccID"),
                                     {{QStringLiteral("DockOrigin"), ftUnknown},
                                      {QStringLiteral("DockDestiny"), ftUnknown},
                                      {QStringLiteral("BreakX"), ftUnknown},
                                      {QStringLiteral("BreakY"), ftUnknown},
                                      {QStringLiteral("FlagOpen"), ftUnknown}},
                                     {}};
                    std::vector<comTCxn*> cxnsWritten;
                    for (comTCxn* connector : connectors) {
                        if (!connector->cPositionChanged)
                            continue;
                        cxnRows.Rows.append(QVariantList{connector->cOriginDock, connector->cDestinyDock,
                                                         connector->cHotSpotPercent(), connector->cNamePosition(), 0,
                                                         connector->cConnectorOccID});
                        cxnsWritten.push_back(connector);
                    }
                    std::vector<int> missing;
                    if (!saveWriteRows(query, objectRows, missing))
                        return false;
                    for (const int r : missing)
                        missingObjects.push_back(objectsWritten.at(r));
                    missing.clear();
                    if (!saveWriteRows(query, cxnRows, missing))
                        return false;
                    for (const int r : missing)
                        missingCxns.push_back(cxnsWritten.at(r));
                    return missingObjects.empty() && missingCxns.empty();
                }, &refusal));
            });
            if (saved) {
                for (comTObj* object : objects)
                    object->cPositionChanged = false;
                for (comTCxn* connector : connectors)
                    connector->cPositionChanged = false;
                Changed = false;
                StatusText = StatusSaved + QStringLiteral(": ") + ModelName;
                if (OnStatusText)
                    OnStatusText(StatusText);
                return true;
            }
            // A commit whose answer was lost and could not be settled (the user's Cancelar while it
            // was, too) may have written: told so, whatever else.
            if (refusal.commitUnknown()) {
                SaveFailure = saveFailure(refusal);
                return false;
            }
            // The user gave the save up in its wait: every statement since failed, the lock's
            // refresh and a look at the model's row alike, and nothing was written. That is the
            // whole of why.
            if (scopeGivenUp || kfgCommandGivenUp()) {
                SaveFailure = kSaveGivenUp;
                return false;
            }
            // The connection went (before the save reached the repository, or with the save's
            // transaction, or with its commit's answer): nothing was written, or not known.
            if (refusal.connectionLost()) {
                SaveFailure = saveFailure(refusal);
                return false;
            }
            if (connection && connection->FServerEnds() != ends) {
                // The repository ended the save's transaction itself (another user's work at the
                // same moment, a full disk): nothing was written, the changes stay in the window,
                // marked, and the user is told now that no transaction holds the locks.
                kfgLogError(QStringLiteral("The save of a model was undone by the database: ")
                            + connection->cTransactionEnd().message());
                kfgMessageError(QStringLiteral(" MODELO NO GRABADO \r\n \r\n El repositorio no aceptó los cambios del modelo ")
                                + ModelName + QStringLiteral(": ") + kfgAdoUserReason(connection->cTransactionEnd())
                                + QStringLiteral(". \r\n \r\n Los cambios siguen en la ventana; puede grabarlos de nuevo. "));
                return false;
            }
            if (lock == eModelLockKeep::Lost) {
                // Someone else edits the model now: the changes stay in the window, marked, but
                // it is read-only from now on. The box of FLockLost says so.
                FLockLost(holderUser, holderMachine);
                return false;
            }
            if (lock == eModelLockKeep::Retry) {
                const int modelRows = saveModelRowCount(query, ModelID);
                SaveFailure = modelRows < 0 ? kSaveRefused
                                            : QStringLiteral("El bloqueo del modelo no pudo renovarse; inténtelo de nuevo");
                if (modelRows == 0) {
                    SaveFailure.clear();
                    // Nothing of this model can be written any more: the user may close it.
                    SaveDiscardChosen = kfgConfirmYesNo(
                        QStringLiteral(" MODELO BORRADO \r\n \r\n Otro usuario borró el modelo \r\n \r\n ") + ModelName
                            + QStringLiteral(" \r\n \r\n Los cambios no pueden ser grabados") + kSaveCloseQuestion,
                        1);
                    return false;
                }
                // Not refreshed this time: the next save tries again.
                return false;
            }
            if (missingObjects.empty() && missingCxns.empty()) {
                SaveFailure = saveFailure(refusal);
                return false;
            }
            QString names;
            for (const comTObj* object : missingObjects)
                names += QStringLiteral(" ") + saveObjectLabel(object) + QStringLiteral(" \r\n");
            for (const comTCxn* connector : missingCxns)
                names += QStringLiteral(" ") + saveCxnLabel(connector) + QStringLiteral(" \r\n");
            const QString heading = QStringLiteral(" OCURRENCIA BORRADA \r\n \r\n Otro usuario borró del modelo ")
                                    + ModelName + QStringLiteral(": \r\n \r\n ") + names;
            if (!kfgConfirmYesNo(heading + QStringLiteral(" \r\n ¿Quitarlas del modelo y grabar el resto?"), 1)) {
                SaveDiscardChosen = kfgConfirmYesNo(heading + kSaveCloseQuestion, 1);
                return false;
            }
            // Only the window lets them go: their rows are already gone.
            for (comTCxn* connector : missingCxns)
                cFreeConnector(connector);
            for (comTObj* object : missingObjects) {
                for (comTCxn* connector : cConnectors())
                    if (connector->cOrigin() == object || connector->cDestiny() == object)
                        cFreeConnector(connector);
                if (LastClickedControl == object)
                    LastClickedControl = nullptr;
                if (PressGroupObject == object)
                    PressGroupObject = nullptr;
                if (AutoConnectObject == object)
                    AutoConnectObject = nullptr;
                if (comTDock1 && comTDock1->cOriginObj == object)
                    comTDock1->cOriginObj = nullptr;
                if (comTDock1 && comTDock1->cDestinyObj == object)
                    comTDock1->cDestinyObj = nullptr;
                cFreeObject(object);
            }
            CurrentCxn = nullptr;
            cInvalidate();
        }
        SaveFailure = kSaveRefused;
        return false;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        const auto* refused = dynamic_cast<const AdoError*>(&error);
        SaveFailure = kfgCommandGivenUp(error) && !(refused && refused->commitUnknown()) ? kSaveGivenUp : saveFailure(error);
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::cDBModelSave"));
        SaveFailure = kfgCommandGivenUp() ? kSaveGivenUp : kSaveRefused;
        return false;
    }
}

bool TfrmModel::cDBModelClose()
{
    if (!LockHeld) {
        Changed = false;
        return true;
    }
    try {
        AdoQuery* query = cQuery();
        if (!query)
            return false;
        // The holder's lock only: after a takeover of a stale lock this window must not clear
        // the new holder's.
        const QString sql = QStringLiteral(
            "UPDATE dbModel SET Bench1Value=:Bench1Value, Bench2Value=:Bench2Value, "
            "Bench3Value=:Bench3Value, FreeValue01=:FreeValue01, FreeValue02=:FreeValue02, "
            "FlagOpen=:FlagOpen WHERE ModelID=:ModelID AND FlagOpen=1 "
            "AND COALESCE(LastChangeUser,'')=:LockUser AND COALESCE(LastChangeMachine,'')=:LockMachine");
        const kSqlParams params{{QStringLiteral("Bench1Value"), Zoom},
                                {QStringLiteral("Bench2Value"), HorzScrollBar->value()},
                                {QStringLiteral("Bench3Value"), VertScrollBar->value()},
                                {QStringLiteral("FreeValue01"), PrintScale},
                                {QStringLiteral("FreeValue02"), PrintLandscape ? 2 : 1},
                                {QStringLiteral("FlagOpen"), 0},
                                {QStringLiteral("ModelID"), ModelID},
                                {QStringLiteral("LockUser"), LockUser},
                                {QStringLiteral("LockMachine"), LockMachine}};
        // A statement the server refused (a deadlock's victim, a wait for a row another user's
        // command held) released nothing: it is tried again rather than leave the lock behind.
        int rows = -1;
        // A wait for the row given up in the wait window is not tried again.
        const AdoConnection::RowLockWaits waits(query->Connection());
        for (int attempt = 0; attempt < kSaveCloseAttempts && rows < 0 && !waits.cGivenUp(); ++attempt)
            rows = kfgQueryExec(query, sql, params);
        if (rows != 1)
            return false;
        Changed = false;
        // The lock is given back: this window writes nothing more.
        LockHeld = false;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::cDBModelClose"));
        return false;
    }
}
