#pragma once

#include <QString>

class AdoConnection;

// One unit of work that takes effect whole or not at all. It opens a transaction, or a savepoint
// when the caller already has one open, so operations that call one another nest: a failure
// undoes only the failed operation's own work and its caller decides about the rest. The scope
// rolls back when it ends without cCommit.
class AdoTransaction
{
public:
    // Begins the transaction or savepoint; throws AdoError when the database refuses.
    explicit AdoTransaction(AdoConnection& pConnection);
    // Rolls back when not committed; never throws.
    ~AdoTransaction();
    AdoTransaction(const AdoTransaction&) = delete;
    AdoTransaction& operator=(const AdoTransaction&) = delete;

    // Makes the work permanent (or part of the caller's transaction); throws AdoError when the
    // database refuses, and the destructor then rolls back.
    void cCommit();

private:
    void FRun(const QString& pSql);

    AdoConnection& mConnection;
    QString mSavepoint;  // empty when the scope owns the transaction or joins it
    bool mJoined = false;
    bool mDone = false;
};

// For a command that rolls its whole transaction back when any unit inside it fails, and
// writes thousands of units (an import): while the scope lives, units opened inside the
// running transaction join it instead of holding a savepoint each, since on SQLite a savepoint
// copies every page it touches and costs as much as the rows written in it. Without a running
// transaction it does nothing; it ends with the transaction at the latest.
class AdoJoinedUnits
{
public:
    explicit AdoJoinedUnits(AdoConnection* pConnection);
    ~AdoJoinedUnits();
    AdoJoinedUnits(const AdoJoinedUnits&) = delete;
    AdoJoinedUnits& operator=(const AdoJoinedUnits&) = delete;

private:
    AdoConnection* mConnection = nullptr;  // null when this scope set nothing
};
