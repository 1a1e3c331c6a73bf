#pragma once

#include <QString>

class AdoConnection;

// One unit of work on the repository that takes effect whole or not at all. It opens a
// transaction, or a savepoint when the caller already has one open, so operations that call one
// another nest: a failure undoes only the failed operation's own work and its caller decides
// about the rest. The scope rolls back when it ends without cCommit.
class kClassRepositoryTransaction
{
public:
    // Begins the transaction or savepoint; throws AdoError when the database refuses.
    explicit kClassRepositoryTransaction(AdoConnection& pConnection);
    // Rolls back when not committed; never throws.
    ~kClassRepositoryTransaction();
    kClassRepositoryTransaction(const kClassRepositoryTransaction&) = delete;
    kClassRepositoryTransaction& operator=(const kClassRepositoryTransaction&) = delete;

    // Makes the work permanent (or part of the caller's transaction); throws AdoError when the
    // database refuses, and the destructor then rolls back.
    void cCommit();

private:
    void FRun(const QString& pSql);

    AdoConnection& mConnection;
    QString mSavepoint;  // empty when the scope owns the transaction
    bool mDone = false;
};
