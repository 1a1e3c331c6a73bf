#pragma once

#include <QString>

class AdoQuery;

// The edit lock of a model, kept in its dbModel row: FlagOpen = 1 with the user, the machine and
// the time of the holder. Times come from the database's clock, so clients with wrong clocks still
// agree on when a lock is stale. Every statement names the holder in its WHERE clause, so that a
// client can refresh or release only a lock it holds. A statement that waits for the row while
// another user's command holds it shows the wait window (AdoConnection::RowLockWaits); a wait given
// up there fails as the server's lock-wait time-out does.
enum class eModelLock {
    // This user on this machine holds the lock now.
    Taken,
    // Someone else holds a fresh lock; the holder is named.
    HeldByOther,
    // The row could not be written (a read-only repository; a statement refused at every
    // attempt on a model nobody else holds).
    Refused,
    // The model's row is gone: someone deleted the model.
    Missing
};

// Seconds after the last refresh when a lock counts as abandoned and may be taken over.
constexpr int kModelLockStaleSeconds = 120;
// FlagOpen of a lock the explorer's sweep cleared (TfrmProjectTree::FReleaseStaleLocks): free for
// anyone to take, like 0, but still naming the program that held it, whose window takes it back
// when it wakes unless someone took it since. A command of every model takes it over as it takes
// over a stale lock, and counts it in use while it is fresh, so that a window swept in its sleep
// never takes its lock back after such a command ran and writes its old rows over the command's.
constexpr int kModelLockSwept = 2;
// The limit in force: kModelLockStaleSeconds, unless a test set another one so that a wait can
// outlast it within a test's time (pSeconds <= 0 gives the default back). Process-wide.
int kfgModelLockStaleSeconds();
void kfgSetModelLockStaleSeconds(int pSeconds);

// Takes the lock when it is free, stale, or already this user's on this machine. With another
// holder, pHolderUser and pHolderMachine name him. A holder who lets go between the attempt and
// the read that names him leaves the model free: the attempt is made again, a few times.
eModelLock kfgModelLockAcquire(AdoQuery* pQuery, const QString& pModelID, const QString& pUser,
                               const QString& pMachine, QString* pHolderUser = nullptr,
                               QString* pHolderMachine = nullptr);
// What keeping the lock found.
enum class eModelLockKeep {
    // The lock is this user's on this machine, its time refreshed.
    Kept,
    // The row names another user or machine: someone took the model over; the holder is named.
    Lost,
    // Not refreshed this time (a failed statement, a missing row): the next attempt tries again.
    Retry
};

// Refreshes the lock's time. When this user on this machine does not hold it, the row is read
// again: another user or machine in it means the lock is lost; a lock that still names this user
// and machine but was cleared meanwhile (an unlock, a sweep) is nobody else's, and is taken back.
eModelLockKeep kfgModelLockKeep(AdoQuery* pQuery, const QString& pModelID, const QString& pUser,
                                const QString& pMachine, QString* pHolderUser = nullptr,
                                QString* pHolderMachine = nullptr);
// Refreshes the lock's time; false when this user on this machine no longer holds it.
bool kfgModelLockRefresh(AdoQuery* pQuery, const QString& pModelID, const QString& pUser, const QString& pMachine);
// Releases the lock; false (nothing changed) unless this user on this machine held it.
bool kfgModelLockRelease(AdoQuery* pQuery, const QString& pModelID, const QString& pUser, const QString& pMachine);
// The SQL condition that no one but this user on this machine holds the row's lock, a stale lock
// counting as held: where a write that takes no lock may still put this user's name into the
// columns that name the holder. Binds :LockUser and :LockMachine.
QString kfgModelLockFreeOrMineSql();
// The database's present time as the repository stores it, in SQL for the connection's driver.
QString kfgModelLockNowSql(const AdoQuery* pQuery);
// The SQL condition that the row's lock time is older than the stale limit.
QString kfgModelLockStaleSql(const AdoQuery* pQuery);
