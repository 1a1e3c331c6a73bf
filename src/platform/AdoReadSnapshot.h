#pragma once

#include <QString>

#include <memory>

class AdoConnection;

// The reads of one command from one state of the repository, so that a file made of many reads
// (a backup, a web site) holds a state the repository had while other users go on writing.
//
// On a server the snapshot is a read-only transaction on a connection of its own, with the main
// connection's settings: the main connection holds no transaction meanwhile, so its timers that
// write (the model lock's and the presence row's ping, the autosave) run as at any other time
// and the user's own lock never goes stale during a long read. That session is kept by the main
// connection between the commands that take a snapshot (AdoConnection::cTakeSnapshotSession), so
// that each pays only its transaction's start; one lost meanwhile gives way to a new one. On SQLite a second connection's
// read lock would make every write of the main one wait and fail, so there the snapshot is a read
// transaction of the main connection itself: the ticks that write wait for its end, as they wait
// for any command's transaction, and nobody else takes a lock on the user's own file. A
// connection already inside a transaction (a caller's snapshot, on either) is read in that
// transaction, which its owner ends.
class AdoReadSnapshot
{
public:
    explicit AdoReadSnapshot(AdoConnection* pMain);
    // Ends the snapshot; never throws.
    ~AdoReadSnapshot();
    AdoReadSnapshot(const AdoReadSnapshot&) = delete;
    AdoReadSnapshot& operator=(const AdoReadSnapshot&) = delete;

    // Takes the snapshot; false with the reason in pError when the connection cannot be made or
    // the database refuses the transaction.
    bool cBegin(QString* pError = nullptr);
    // The snapshot again on its connection after that was opened anew (a reconnection lost the
    // first one): the reads after it see a later state. False as cBegin.
    bool cRenew(QString* pError = nullptr);
    // Ends the snapshot (the own connection closes); harmless when none stands.
    void cEnd();
    // Whether the snapshot was taken and still stands (the database may end it with a lost
    // session).
    bool cStands();
    // Where the reads go while it stands: the own connection or the main one; the main one
    // before cBegin and after cEnd.
    AdoConnection* Connection() const;
    // How many times the snapshot was taken again (cRenew) since cBegin.
    int Renewals() const { return mRenewals; }

private:
    bool FStart(QString* pError);

    AdoConnection* mMain = nullptr;
    std::unique_ptr<AdoConnection> mOwn;
    bool mOwnsTransaction = false;  // this object began the transaction it reads in
    bool mActive = false;
    int mRenewals = 0;
};
