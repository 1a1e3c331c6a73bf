#pragma once

#include "platform/AdoConnection.h"

#include <QElapsedTimer>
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
    // the hold lives only while its holder answers: a holder that shows nothing for this long
    // (a program paused, a network gone silent) has its session ended by the server, which lets
    // the name go for the others (0: as long as the server keeps an idle session).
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
    // Lets the name go; harmless when not held.
    void cRelease();
    bool cHeld() const { return mHeld; }
    // Between the windows of the run: shows the server that the holder is alive (a few times a
    // minute at the most) and asks whether the name is still this hold's. False once it is not
    // (the server ended the session of a holder that did not answer): the run must write nothing
    // more, others may have begun theirs. While the hold stands, the connection's transactions
    // ask it before they begin (AdoConnection::BeginTrans), and are refused once it is lost.
    bool cAlive();
    // The hold was lost in the middle of the run.
    bool cLost() const { return mLost; }

    // The work of whoever holds the name on the repository of pConnection now (this program's
    // own hold included), in the user's words; empty while nobody does. Throws AdoError when the
    // server refuses the question.
    static QString cHolder(AdoConnection& pConnection, const QString& pName);
    // Who holds the name now, as his hold named him: on a server one of the values of pColumn in
    // pTable (the possible holders, plain names of a table and a column); empty while nobody does,
    // or when the holder did not name himself. Throws AdoError when the server refuses the question.
    static QString cHolderOf(AdoConnection& pConnection, const QString& pName, const QString& pTable,
                             const QString& pColumn);

private:
    // Ends the hold's session (or file lock); the connection's registration stays to its owner.
    void FLetGo();
    // SQLite: the file beside the repository's that stands for the name.
    static QString FFileOf(const AdoConnection& pConnection, const QString& pName);

    AdoConnection& mConnection;
    QString mName;
    AdoConnection::WriterWork mWork;
    int mIdleSeconds = 0;
    bool mHeld = false;
    bool mLost = false;
    QElapsedTimer mShown;
    std::unique_ptr<AdoConnection> mSession;
    int mFile = -1;
};
