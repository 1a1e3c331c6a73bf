/*
 * Keeps one editing lock per model in its dbModel row: FlagOpen marks it as held, LastChangeUser
 * and LastChangeMachine name the holder, and LastChangeDate shows when the holder last gave a sign
 * of life. Acquire takes the lock, Keep is to be repeated while the model is edited and goes
 * through Refresh first, and Release ends it. Each change is a single conditional UPDATE whose row
 * count tells the outcome, so no lock state lives in this process. A holder that stops refreshing
 * loses its claim after kModelLockStaleSeconds, when another Acquire may take the row over.
 */
#include "editor/kModelLock.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

namespace {

// A null query or a query without a connection counts as not MariaDB, so the SQL builders then
// fall back to the file repository's syntax.
bool modelLockOnMariaDB(const AdoQuery* pQuery)
{
    return pQuery && pQuery->Connection() && pQuery->Connection()->Driver() == AdoDriver::MariaDB;
}

// The holder's columns are compared as stored; an empty name is stored as NULL by the writers,
// so both forms stand for "no name".
QString modelLockHolderSql()
{
    // Every statement that embeds this condition must bind both LockUser and LockMachine.
    return QStringLiteral("FlagOpen=1 AND COALESCE(LastChangeUser,'')=:LockUser "
                          "AND COALESCE(LastChangeMachine,'')=:LockMachine");
}

}  // namespace

// The time comes from the database's own clock, as an SQL expression and not a bound value, so
// that on a MariaDB server clients with differing clocks still write and judge comparable times.
QString kfgModelLockNowSql(const AdoQuery* pQuery)
{
    if (modelLockOnMariaDB(pQuery))
        return QStringLiteral("NOW()");
    // The file repository keeps local times as 'yyyy-mm-dd hh:nn:ss' text.
    return QStringLiteral("datetime('now','localtime')");
}

// With a NULL LastChangeDate the comparison yields NULL, not true, which is why Acquire tests for
// a missing date separately.
QString kfgModelLockStaleSql(const AdoQuery* pQuery)
{
    if (modelLockOnMariaDB(pQuery))
        return QStringLiteral("LastChangeDate < NOW() - INTERVAL %1 SECOND").arg(kModelLockStaleSeconds);
    // Text in this fixed-width form sorts in time order, so a plain string comparison is enough:
    // '2024-01-09 10:00:00' comes before '2024-01-10 09:00:00'.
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
    // The names are bound twice: the New pair stores an empty name as NULL, while the Lock pair
    // goes in as given to be compared with the COALESCE result.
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
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine FROM dbModel "
                                     "WHERE ModelID=:ModelID"),
                      {{QStringLiteral("ModelID"), pModelID}}))
        return eModelLock::Refused;
    try {
        if (pQuery->RecordCount() < 1) {
            pQuery->Close();
            return eModelLock::Refused;
        }
        pQuery->First();
        // The UPDATE passed this row over, so its flag was 1 then; if it reads otherwise now, the
        // row changed between the two statements. That gives Refused, with the holder's names
        // filled in all the same.
        const bool open = !pQuery->Fields(0)->IsNull() && pQuery->Fields(0)->AsInteger() == 1;
        if (pHolderUser)
            *pHolderUser = pQuery->Fields(1)->AsString();
        if (pHolderMachine)
            *pHolderMachine = pQuery->Fields(2)->AsString();
        pQuery->Close();
        return open ? eModelLock::HeldByOther : eModelLock::Refused;
    } catch (const std::exception& e) {
        kfgLogError(QStringLiteral("kfgModelLockAcquire: ") + QString::fromUtf8(e.what()));
        return eModelLock::Refused;
    }
}

// Renews only a lock still marked open under this user and machine; it never takes one. Age is not
// tested, so a stale lock that nobody took over is simply renewed.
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
    // A false result does not tell why: the statement may have failed, the row may be gone, the
    // flag cleared or the holder replaced. The row is read to tell these apart.
    if (kfgModelLockRefresh(pQuery, pModelID, pUser, pMachine))
        return eModelLockKeep::Kept;
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine FROM dbModel "
                                     "WHERE ModelID=:ModelID"),
                      {{QStringLiteral("ModelID"), pModelID}}))
        return eModelLockKeep::Retry;
    QString user, machine;
    try {
        if (pQuery->RecordCount() < 1) {
            pQuery->Close();
            return eModelLockKeep::Retry;
        }
        pQuery->First();
        user = pQuery->Fields(1)->AsString();
        machine = pQuery->Fields(2)->AsString();
        pQuery->Close();
    } catch (const std::exception& e) {
        kfgLogError(QStringLiteral("kfgModelLockKeep: ") + QString::fromUtf8(e.what()));
        return eModelLockKeep::Retry;
    }
    // The names alone decide, not FlagOpen: someone who took the model and released it again still
    // leaves other names behind, and the lock counts as lost.
    if (user != pUser || machine != pMachine) {
        if (pHolderUser)
            *pHolderUser = user;
        if (pHolderMachine)
            *pHolderMachine = machine;
        return eModelLockKeep::Lost;
    }
    // Still this user's name on this machine: nobody has opened the model for editing since, so
    // the cleared mark is set again.
    const QString sql = QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeDate=%1 WHERE ModelID=:ModelID "
                                       "AND (FlagOpen IS NULL OR FlagOpen<>1) AND COALESCE(LastChangeUser,'')=:LockUser "
                                       "AND COALESCE(LastChangeMachine,'')=:LockMachine")
                            .arg(kfgModelLockNowSql(pQuery));
    // The condition is checked again inside the UPDATE, so someone who takes the model after the
    // read above is not overwritten; no row matches and the answer is Retry.
    return kfgQueryExec(pQuery, sql,
                        {{QStringLiteral("ModelID"), pModelID},
                         {QStringLiteral("LockUser"), pUser},
                         {QStringLiteral("LockMachine"), pMachine}})
                   == 1
               ? eModelLockKeep::Kept
               : eModelLockKeep::Retry;
}

// Clears only the flag and leaves names and date in place. A Keep by the same holder afterwards
// would therefore set the flag again, so the repeated calls must end before the release. False
// also when the lock had already passed to someone else, whose row stays untouched.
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
