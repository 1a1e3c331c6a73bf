#include "repository/kModelLock.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

namespace {

// Attempts of an acquire whose update found the lock held and whose read then found it free.
constexpr int kModelLockAcquireAttempts = 5;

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

bool modelLockRead(AdoQuery* pQuery, const QString& pModelID, modelLockRow& pRow, const char* pCaller,
                   bool* pMissing = nullptr)
{
    if (pMissing)
        *pMissing = false;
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
        // The repository answered without the row: the model is gone, the read did not fail.
        if (pMissing)
            *pMissing = !found;
        return found;
    } catch (const std::exception& e) {
        kfgLogError(QString::fromLatin1(pCaller) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
}

int& modelLockStaleLimit()
{
    static int seconds = kModelLockStaleSeconds;
    return seconds;
}

// The first attempt of an acquire. On a server, outside another transaction, it first reads
// the model's project row and then its group's row with a share lock, in one transaction with
// the update: a project's or a group's deletion locks its row before any of its models, so the
// acquire waits for it there and never holds the model's index entry that the deletion's delete
// of the row needs (which made the two deadlock, and the acquire the victim, about 0.8 s into
// every such click). Once the deletion has committed, the update finds no row. The affected
// rows, or -1.
int modelLockFirstAttempt(AdoQuery* pQuery, const QString& pModelID, const QString& pSql, const kSqlParams& pParams)
{
    AdoConnection* connection = pQuery->Connection();
    if (!modelLockOnMariaDB(pQuery) || connection->InTransaction())
        return kfgQueryExec(pQuery, pSql, pParams);
    int rows = -1;
    const bool committed = kfgRunInTransaction(pQuery, [&] {
        // A plain read: the project of a model never changes (a move changes the group, and
        // a deletion of the group the model has just left takes none of its rows).
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT g.DatabaseID, g.GroupID FROM dbModel m, dbGroup g WHERE m.ModelID=:ModelID "
                                         "AND g.GroupID=m.GroupID"),
                          {{QStringLiteral("ModelID"), pModelID}}))
            return false;
        QString project, group;
        if (pQuery->RecordCount() >= 1) {
            pQuery->First();
            project = pQuery->Fields(0)->AsString();
            group = pQuery->Fields(1)->AsString();
        }
        pQuery->Close();
        // The project's row before the group's, in the order a project's deletion locks them.
        if (!project.isEmpty()) {
            if (!kfgQueryOpen(pQuery,
                              QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE DatabaseID=:DatabaseID "
                                             "LOCK IN SHARE MODE"),
                              {{QStringLiteral("DatabaseID"), project}}))
                return false;
            pQuery->Close();
            // Through the id's index: a scan would share-lock every group.
            if (!kfgQueryOpen(pQuery,
                              QStringLiteral("SELECT GroupID FROM ") + kfgIndexedTable(pQuery, QStringLiteral("dbGroup"), QStringLiteral("GroupID"))
                                  + QStringLiteral(" WHERE GroupID=:GroupID LOCK IN SHARE MODE"),
                              {{QStringLiteral("GroupID"), group}}))
                return false;
            pQuery->Close();
        }
        rows = kfgQueryExec(pQuery, pSql, pParams);
        return rows >= 0;
    });
    // A commit that failed took nothing.
    return committed ? rows : -1;
}

}  // namespace

int kfgModelLockStaleSeconds()
{
    return modelLockStaleLimit();
}

void kfgSetModelLockStaleSeconds(int pSeconds)
{
    modelLockStaleLimit() = pSeconds > 0 ? pSeconds : kModelLockStaleSeconds;
}

QString kfgModelLockFreeOrMineSql()
{
    return QStringLiteral("(FlagOpen IS NULL OR FlagOpen<>1 OR (COALESCE(LastChangeUser,'')=:LockUser "
                          "AND COALESCE(LastChangeMachine,'')=:LockMachine))");
}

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
        return QStringLiteral("LastChangeDate < NOW() - INTERVAL %1 SECOND").arg(kfgModelLockStaleSeconds());
    return QStringLiteral("LastChangeDate < datetime('now','localtime','-%1 seconds')").arg(kfgModelLockStaleSeconds());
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
    // A row another user's command holds is waited for in the wait window; given up there, the
    // model cannot be locked now, as after the server's own lock-wait time-out.
    const AdoConnection::RowLockWaits waits(pQuery->Connection());
    // One statement decides and takes: two clients opening at once cannot both win.
    const QString sql =
        QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser=:NewUser, LastChangeMachine=:NewMachine, "
                       "LastChangeDate=%1 WHERE ModelID=:ModelID AND (FlagOpen IS NULL OR FlagOpen<>1 "
                       "OR LastChangeDate IS NULL OR (COALESCE(LastChangeUser,'')=:LockUser "
                       "AND COALESCE(LastChangeMachine,'')=:LockMachine) OR %2)")
            .arg(kfgModelLockNowSql(pQuery), kfgModelLockStaleSql(pQuery));
    const kSqlParams params{{QStringLiteral("NewUser"), pUser.isEmpty() ? QVariant() : QVariant(pUser)},
                            {QStringLiteral("NewMachine"), pMachine.isEmpty() ? QVariant() : QVariant(pMachine)},
                            {QStringLiteral("ModelID"), pModelID},
                            {QStringLiteral("LockUser"), pUser},
                            {QStringLiteral("LockMachine"), pMachine}};
    // A statement the server refused (chosen as a deadlock's victim, or given up after waiting
    // for a row another user's command held) took nothing and says nothing about the model: it
    // is tried again.
    bool refused = false;
    for (int attempt = 0; attempt < kModelLockAcquireAttempts; ++attempt) {
        const int rows = attempt == 0 ? modelLockFirstAttempt(pQuery, pModelID, sql, params) : kfgQueryExec(pQuery, sql, params);
        if (rows == 1)
            return eModelLock::Taken;
        refused = rows < 0;
        if (waits.cGivenUp())
            return eModelLock::Refused;
        if (refused)
            continue;
        // No row changed: the model is gone, someone else holds a fresh lock, or the holder let it
        // go since the update looked.
        modelLockRow row;
        bool missing = false;
        if (!modelLockRead(pQuery, pModelID, row, "kfgModelLockAcquire", &missing)) {
            if (missing)
                return eModelLock::Missing;
            if (waits.cGivenUp())
                return eModelLock::Refused;
            refused = true;
            continue;
        }
        if (row.Open) {
            if (pHolderUser)
                *pHolderUser = row.User;
            if (pHolderMachine)
                *pHolderMachine = row.Machine;
            return eModelLock::HeldByOther;
        }
    }
    if (refused) {
        // Refused up to the last attempt: only a model that is there and that nobody else holds
        // means a repository that cannot be written.
        modelLockRow row;
        bool missing = false;
        if (!modelLockRead(pQuery, pModelID, row, "kfgModelLockAcquire", &missing))
            return missing ? eModelLock::Missing : eModelLock::Refused;
        if (row.Open && (row.User != pUser || row.Machine != pMachine)) {
            if (pHolderUser)
                *pHolderUser = row.User;
            if (pHolderMachine)
                *pHolderMachine = row.Machine;
            return eModelLock::HeldByOther;
        }
        return eModelLock::Refused;
    }
    // The holder let go and someone took it again at every attempt: on a server, the last one
    // reads and takes in one transaction, on the row its locking read holds meanwhile. A file's
    // clients are the programs of one machine, which never churn a lock that fast.
    if (!modelLockOnMariaDB(pQuery))
        return eModelLock::Refused;
    eModelLock result = eModelLock::Refused;
    const bool committed = kfgRunInTransaction(pQuery, [&] {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine, CASE WHEN FlagOpen IS NULL "
                                         "OR FlagOpen<>1 OR LastChangeDate IS NULL OR (COALESCE(LastChangeUser,'')=:LockUser "
                                         "AND COALESCE(LastChangeMachine,'')=:LockMachine) OR %1 THEN 1 ELSE 0 END "
                                         "FROM dbModel WHERE ModelID=:ModelID%2")
                              .arg(kfgModelLockStaleSql(pQuery), QStringLiteral(" FOR UPDATE")),
                          {{QStringLiteral("ModelID"), pModelID},
                           {QStringLiteral("LockUser"), pUser},
                           {QStringLiteral("LockMachine"), pMachine}}))
            return false;
        if (pQuery->RecordCount() < 1) {
            pQuery->Close();
            result = eModelLock::Missing;
            return false;
        }
        pQuery->First();
        const bool takeable = pQuery->Fields(3)->AsInteger() == 1;
        const QString holderUser = pQuery->Fields(1)->AsString();
        const QString holderMachine = pQuery->Fields(2)->AsString();
        pQuery->Close();
        if (!takeable) {
            if (pHolderUser)
                *pHolderUser = holderUser;
            if (pHolderMachine)
                *pHolderMachine = holderMachine;
            result = eModelLock::HeldByOther;
            return false;
        }
        if (kfgQueryExec(pQuery, sql, params) != 1)
            return false;
        result = eModelLock::Taken;
        return true;
    });
    // A commit that failed took nothing.
    return result == eModelLock::Taken && !committed ? eModelLock::Refused : result;
}

bool kfgModelLockRefresh(AdoQuery* pQuery, const QString& pModelID, const QString& pUser, const QString& pMachine)
{
    if (!pQuery || pModelID.isEmpty())
        return false;
    const AdoConnection::RowLockWaits waits(pQuery->Connection());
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
    // Given up in the wait window, the lock is not refreshed this time.
    const AdoConnection::RowLockWaits waits(pQuery->Connection());
    if (kfgModelLockRefresh(pQuery, pModelID, pUser, pMachine))
        return eModelLockKeep::Kept;
    if (waits.cGivenUp())
        return eModelLockKeep::Retry;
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
    const AdoConnection::RowLockWaits waits(pQuery->Connection());
    // A lock the explorer swept still names its program: its window lets it go as it lets go one
    // it holds, so that the row does not go on naming it.
    const QString sql = QStringLiteral("UPDATE dbModel SET FlagOpen=0 WHERE ModelID=:ModelID AND FlagOpen IN (1, %1) "
                                       "AND COALESCE(LastChangeUser,'')=:LockUser AND COALESCE(LastChangeMachine,'')=:LockMachine")
                            .arg(kModelLockSwept);
    return kfgQueryExec(pQuery, sql,
                        {{QStringLiteral("ModelID"), pModelID},
                         {QStringLiteral("LockUser"), pUser},
                         {QStringLiteral("LockMachine"), pMachine}})
           == 1;
}
