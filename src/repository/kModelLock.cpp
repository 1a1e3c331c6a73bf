#include "repository/kModelLock.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

namespace {

bool modelLockOnMariaDB(const AdoQuery* pQuery)
{
    return pQuery && pQuery->Connection() && pQuery->Connection()->Driver() == AdoDriver::MariaDB;
}

// The holder's columns are compared as stored; an empty name is stored as NULL by the writers,
// so both forms stand for "no name".
QString modelLockHolderSql()
{
    return QStringLiteral("FlagOpen=1 AND COALESCE(LastChangeUser,'')=:LockUser "
                          "AND COALESCE(LastChangeMachine,'')=:LockMachine");
}

// The row's lock as it stands: whether it is set and whom it names. False when the row cannot be
// read or is missing.
struct modelLockRow
{
    bool Open = false;
    QString User;
    QString Machine;
};

bool modelLockRead(AdoQuery* pQuery, const QString& pModelID, modelLockRow& pRow, const char* pCaller)
{
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine FROM dbModel "
                                     "WHERE ModelID=:ModelID"),
                      {{QStringLiteral("ModelID"), pModelID}}))
        return false;
    try {
        const bool found = pQuery->RecordCount() >= 1;
        if (found) {
            pQuery->First();
            pRow.Open = !pQuery->Fields(0)->IsNull() && pQuery->Fields(0)->AsInteger() == 1;
            pRow.User = pQuery->Fields(1)->AsString();
            pRow.Machine = pQuery->Fields(2)->AsString();
        }
        pQuery->Close();
        return found;
    } catch (const std::exception& e) {
        kfgLogError(QString::fromLatin1(pCaller) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace

QString kfgModelLockNowSql(const AdoQuery* pQuery)
{
    if (modelLockOnMariaDB(pQuery))
        return QStringLiteral("NOW()");
    // The file repository keeps local times as 'yyyy-mm-dd hh:nn:ss' text.
    return QStringLiteral("datetime('now','localtime')");
}

QString kfgModelLockStaleSql(const AdoQuery* pQuery)
{
    if (modelLockOnMariaDB(pQuery))
        return QStringLiteral("LastChangeDate < NOW() - INTERVAL %1 SECOND").arg(kModelLockStaleSeconds);
    return QStringLiteral("LastChangeDate < datetime('now','localtime','-%1 seconds')").arg(kModelLockStaleSeconds);
}

eModelLock kfgModelLockAcquire(AdoQuery* pQuery, const QString& pModelID, const QString& pUser,
                               const QString& pMachine, QString* pHolderUser, QString* pHolderMachine)
{
    if (pHolderUser)
        pHolderUser->clear();
    if (pHolderMachine)
        pHolderMachine->clear();
    if (!pQuery || pModelID.isEmpty())
        return eModelLock::Refused;
    // One statement decides and takes: two clients opening at once cannot both win.
    const QString sql =
        QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser=:NewUser, LastChangeMachine=:NewMachine, "
                       "LastChangeDate=%1 WHERE ModelID=:ModelID AND (FlagOpen IS NULL OR FlagOpen<>1 "
                       "OR LastChangeDate IS NULL OR (COALESCE(LastChangeUser,'')=:LockUser "
                       "AND COALESCE(LastChangeMachine,'')=:LockMachine) OR %2)")
            .arg(kfgModelLockNowSql(pQuery), kfgModelLockStaleSql(pQuery));
    const int rows = kfgQueryExec(pQuery, sql,
                                  {{QStringLiteral("NewUser"), pUser.isEmpty() ? QVariant() : QVariant(pUser)},
                                   {QStringLiteral("NewMachine"), pMachine.isEmpty() ? QVariant() : QVariant(pMachine)},
                                   {QStringLiteral("ModelID"), pModelID},
                                   {QStringLiteral("LockUser"), pUser},
                                   {QStringLiteral("LockMachine"), pMachine}});
    if (rows == 1)
        return eModelLock::Taken;
    if (rows < 0)
        return eModelLock::Refused;
    // No row changed: either the model is gone or someone else holds a fresh lock.
    modelLockRow row;
    if (!modelLockRead(pQuery, pModelID, row, "kfgModelLockAcquire"))
        return eModelLock::Refused;
    if (pHolderUser)
        *pHolderUser = row.User;
    if (pHolderMachine)
        *pHolderMachine = row.Machine;
    return row.Open ? eModelLock::HeldByOther : eModelLock::Refused;
}

bool kfgModelLockRefresh(AdoQuery* pQuery, const QString& pModelID, const QString& pUser, const QString& pMachine)
{
    if (!pQuery || pModelID.isEmpty())
        return false;
    const QString sql = QStringLiteral("UPDATE dbModel SET LastChangeDate=%1 WHERE ModelID=:ModelID AND %2")
                            .arg(kfgModelLockNowSql(pQuery), modelLockHolderSql());
    return kfgQueryExec(pQuery, sql,
                        {{QStringLiteral("ModelID"), pModelID},
                         {QStringLiteral("LockUser"), pUser},
                         {QStringLiteral("LockMachine"), pMachine}})
           == 1;
}

eModelLockKeep kfgModelLockKeep(AdoQuery* pQuery, const QString& pModelID, const QString& pUser,
                                const QString& pMachine, QString* pHolderUser, QString* pHolderMachine)
{
    if (pHolderUser)
        pHolderUser->clear();
    if (pHolderMachine)
        pHolderMachine->clear();
    if (!pQuery || pModelID.isEmpty())
        return eModelLockKeep::Retry;
    if (kfgModelLockRefresh(pQuery, pModelID, pUser, pMachine))
        return eModelLockKeep::Kept;
    modelLockRow row;
    if (!modelLockRead(pQuery, pModelID, row, "kfgModelLockKeep"))
        return eModelLockKeep::Retry;
    if (row.User != pUser || row.Machine != pMachine) {
        if (pHolderUser)
            *pHolderUser = row.User;
        if (pHolderMachine)
            *pHolderMachine = row.Machine;
        return eModelLockKeep::Lost;
    }
    // Still this user's name on this machine: nobody has opened the model for editing since, so
    // the cleared mark is set again.
    const QString sql = QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeDate=%1 WHERE ModelID=:ModelID "
                                       "AND (FlagOpen IS NULL OR FlagOpen<>1) AND COALESCE(LastChangeUser,'')=:LockUser "
                                       "AND COALESCE(LastChangeMachine,'')=:LockMachine")
                            .arg(kfgModelLockNowSql(pQuery));
    return kfgQueryExec(pQuery, sql,
                        {{QStringLiteral("ModelID"), pModelID},
                         {QStringLiteral("LockUser"), pUser},
                         {QStringLiteral("LockMachine"), pMachine}})
                   == 1
               ? eModelLockKeep::Kept
               : eModelLockKeep::Retry;
}

bool kfgModelLockRelease(AdoQuery* pQuery, const QString& pModelID, const QString& pUser, const QString& pMachine)
{
    if (!pQuery || pModelID.isEmpty())
        return false;
    const QString sql = QStringLiteral("UPDATE dbModel SET FlagOpen=0 WHERE ModelID=:ModelID AND %1")
                            .arg(modelLockHolderSql());
    return kfgQueryExec(pQuery, sql,
                        {{QStringLiteral("ModelID"), pModelID},
                         {QStringLiteral("LockUser"), pUser},
                         {QStringLiteral("LockMachine"), pMachine}})
           == 1;
}
