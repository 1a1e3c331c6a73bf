#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

class AdoConnection;
class AdoError;

// A commit on a MariaDB server whose answer the network lost, settled from the rows: each
// transaction of a connection that writes marks itself in the table of commit marks, in the same
// round trip as its COMMIT (sent one after the other, their answers read after), with a number
// of its own under the connection's own owner key. When the COMMIT's answer is lost, the
// connection comes back in the command's wait, the session that sent the commit is ended on the
// server and its end awaited (so that nothing of it can still commit), and the mark tells whether
// it committed: the commit then answers done, or fails as not written. Where it cannot be learnt (the repository
// lacks the table, the server stays out of reach), the failure says that the outcome is not known
// (AdoError::commitUnknown), never a guess. SQLite and read-only sessions are left as they were:
// a local file never loses an answer.
class AdoCommitCheck
{
public:
    explicit AdoCommitCheck(AdoConnection& pConnection);
    AdoCommitCheck(const AdoCommitCheck&) = delete;
    AdoCommitCheck& operator=(const AdoCommitCheck&) = delete;

    // The table of the marks, one row an owner (a connection of a program's run); the repository's
    // tables of a server list it, its backups do not carry it.
    static const QString& cTable();
    // Makes the table where the database lacks it (MariaDB only; elsewhere true at once), so that
    // a new repository has it and one made before gets it at its start; where pThere (the caller
    // knows it stands) it only removes the marks older than kMarkDays days, whose programs ended
    // long ago. False, with the database's reason in pError, when it could not be made: the
    // commits then go on unmarked, and a lost answer is told as not known.
    static bool cEnsureTable(AdoConnection& pConnection, bool pThere = false, QString* pError = nullptr);
    static constexpr int kMarkDays = 30;

    // For AdoConnection::CommitTrans: whether the commit goes with a mark (MariaDB, a session that
    // may write).
    bool FApplies() const;
    // Sends the mark and the COMMIT in one round trip and reads both answers; false with the
    // failure in pFailure (the COMMIT's, or the connection's) when the commit did not answer done.
    // The statement observer is told of the COMMIT, as of the driver's commit call before.
    bool FCommit(AdoError& pFailure);
    // A commit that failed (pError, after the connection ended its transaction): true when its
    // answer was lost and the rows say that it committed. Otherwise pError is left as it was
    // (not written), or marked commitUnknown where that cannot be learnt. (A commit the user gave
    // up in its wait once it was sent, whose answer he chose not to wait for, fails from FCommit
    // marked commitUnknown.)
    bool FSettled(AdoError& pError);
    // A write sent outside a transaction (autocommitted) carries no mark: where its answer was lost
    // after it may have reached the server, pError is marked commitUnknown, never read as not
    // written. Every command of the program that a user gives writes in a transaction; these are
    // the program's own bookkeeping (presence, its log), which a mark would cost a round trip each.
    static void FAloneAnswerLost(const AdoConnection& pConnection, AdoError& pError);

private:
    enum class MarkAnswer { None, Done, Refused, Unanswered };
    // The last commit sent: its owner's key and mark, the session that sent it (its thread on the
    // server and how long this connection had known it then, and since when it was sent), and how
    // the server answered its mark.
    struct Sent
    {
        QString Owner;
        qint64 Mark = 0;
        unsigned long Thread = 0;
        qint64 ThreadAgeMs = 0;
        QElapsedTimer At;
        MarkAnswer Answer = MarkAnswer::None;
        // The command had been given up before the commit was sent: it was refused unsent.
        bool GivenUpBefore = false;
    };
    void FNewOwner();
    // The steps of FSettled on the session that came back, pAsker: whether the one that sent the
    // commit has ended on the server (ended from pAsker where it still stands); then the commit's
    // mark: -1 when it could not be read, 1 when it is the commit's, 0 when it is not.
    bool FSessionEnded(AdoConnection& pAsker, const Sent& pSent);
    int FMarkIsTheCommits(AdoConnection& pAsker, const Sent& pSent);

    AdoConnection& mConnection;
    // The owner's key (random, new for each connection and after each lost answer, so that a
    // session that still held the old one's row never stops a commit) and its last mark's number.
    QString mOwner;
    qint64 mMark = 0;
    // The repository has no table of marks (the server said so): commits go unmarked.
    bool mTableMissing = false;
    // The session of the commits and since when this connection has known it.
    unsigned long mThread = 0;
    QElapsedTimer mThreadKnown;
    Sent mSent;
    // A commit is being settled: one the program sends inside it (its renewals once the connection
    // is back) is not settled in turn.
    bool mSettling = false;
};
