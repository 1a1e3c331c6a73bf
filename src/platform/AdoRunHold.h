#pragma once

#include "platform/AdoConnection.h"

#include <QString>

#include <memory>

// A writers' name of the repository held for the whole run of a command that writes window after
// window, each in a transaction of its own (cSerialiseWriters holds one only until a transaction
// ends). The hold dies with its holder, so a program that crashes leaves nothing behind. MariaDB:
// a session of its own holds the name in a transaction that stays open, without reading or
// writing, until the run ends. SQLite: an exclusive lock on a small file beside the repository's
// file (the file's own locks would stop the run's windows), which says the work. Other drivers:
// nothing is held.
class AdoRunHold
{
public:
    // pName: letters, digits and '-' only (on SQLite it names the file). pIdleSeconds (MariaDB):
    // the hold lives only while its holder's program runs: a thread of its own shows the server
    // that it is alive, whatever the run does meanwhile (a long read, a wait for rows another
    // client holds), and a program that shows nothing for this long (paused, its network gone
    // silent) has its session ended by the server, which lets the name go for the others. The
    // run's connection gets the same idle limit while the hold stands, so that a window its silent
    // holder left open is rolled back and its rows freed with the name (0: as long as the server
    // keeps an idle session).
    AdoRunHold(AdoConnection& pConnection, QString pName, AdoConnection::WriterWork pWork, int pIdleSeconds = 0);
    ~AdoRunHold();
    AdoRunHold(const AdoRunHold&) = delete;
    AdoRunHold& operator=(const AdoRunHold&) = delete;

    // Takes the name. Another's hold is waited for as cSerialiseWriters waits (MariaDB) or refused
    // at once (SQLite): AdoError with writersBusy(), whose message names the other's work and
    // says that the command can be tried again. Throws AdoError as well when the session cannot
    // be opened. Where no file can be made beside the repository's, nothing is held (cHeld).
    // pHolder names the holder for the others (cHolderOf); pWaitWords, while another's hold is
    // waited for, what the wait says he does (as cSerialiseWriters).
    void cTake(const QString& pHolder = QString(), const QString& pWaitWords = QString());
    // Lets the name go; harmless when not held. On a server the session's end is left to its own
    // thread when the server does not answer at once.
    void cRelease();
    bool cHeld() const { return mHeld; }
    // Whether the name is this hold's still, as far as the keeping thread has heard from the
    // server lately (no round trip): false once the server ended the hold's session, or when it has
    // not confirmed the hold for so long that it may have. Then the run must write nothing more,
    // others may have begun theirs. While the hold stands, the connection's transactions ask it
    // before they begin (AdoConnection::BeginTrans) and before they commit (FCommitAsked), and are
    // refused once it is lost.
    bool cAlive();
    // The hold was lost in the middle of the run, or can no longer be told to stand.
    bool cLost() const;
    // Before a transaction of the run's connection commits: the server is asked on that connection
    // whether the hold's session holds the name still. AdoError with runHoldLost() when it does
    // not; the transaction's owner then rolls it back, and nothing of it stays.
    void FCommitAsked();

    // The work of whoever holds the name on the repository of pConnection now (this program's
    // own hold included), in the user's words; empty while nobody does. Throws AdoError when the
    // server refuses the question.
    static QString cHolder(AdoConnection& pConnection, const QString& pName);
    // Who holds the name now, as his hold named him: on a server one of the values of pColumn in
    // pTable (the possible holders, plain names of a table and a column); empty while nobody does,
    // or when the holder did not name himself. Throws AdoError when the server refuses the question.
    static QString cHolderOf(AdoConnection& pConnection, const QString& pName, const QString& pTable,
                             const QString& pColumn);
    // Holds whose session still ends on its own thread, in the whole process: the program's end
    // does not take down the libraries under them.
    static int cLeftRunning();
    // How often the keeping thread shows the server that the holder is alive, and how long after
    // its last answer the hold still counts as standing, for an idle limit of pIdleSeconds.
    static int cKeepIntervalMs(int pIdleSeconds);
    static int cTrustMs(int pIdleSeconds);

private:
    struct Keeper;
    // Ends the hold's session (or file lock); the connection's registration stays to its owner.
    void FLetGo();
    // The idle limit on the run's connection, kept for a session that comes back meanwhile.
    void FKeepIdleLimit();
    // The run's connection back at the server's own idle limit.
    void FEndIdleLimit();
    AdoError FLostError(const char* pOperation);
    // SQLite: the file beside the repository's that stands for the name.
    static QString FFileOf(const AdoConnection& pConnection, const QString& pName);

    AdoConnection& mConnection;
    QString mName;
    AdoConnection::WriterWork mWork;
    int mIdleSeconds = 0;
    bool mHeld = false;
    bool mLost = false;
    // MariaDB: the thread that keeps the hold's session alive, and what it heard.
    std::shared_ptr<Keeper> mKeeper;
    // The idle limit is set on the run's connection.
    bool mIdleLimitSet = false;
    int mFile = -1;
};
