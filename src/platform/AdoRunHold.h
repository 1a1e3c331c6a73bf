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
    // pName: letters, digits and '-' only (on SQLite it names the file).
    AdoRunHold(AdoConnection& pConnection, QString pName, AdoConnection::WriterWork pWork);
    ~AdoRunHold();
    AdoRunHold(const AdoRunHold&) = delete;
    AdoRunHold& operator=(const AdoRunHold&) = delete;

    // Takes the name. Another's hold is waited for as cSerialiseWriters waits (MariaDB) or refused
    // at once (SQLite): AdoError with writersBusy(), whose message names the other's work and
    // says that the command can be tried again. Throws AdoError as well when the session cannot
    // be opened. Where no file can be made beside the repository's, nothing is held (cHeld).
    void cTake();
    // Lets the name go; harmless when not held.
    void cRelease();
    bool cHeld() const { return mHeld; }

    // The work of whoever holds the name on the repository of pConnection now (this program's
    // own hold included), in the user's words; empty while nobody does. Throws AdoError when the
    // server refuses the question.
    static QString cHolder(AdoConnection& pConnection, const QString& pName);

private:
    // SQLite: the file beside the repository's that stands for the name.
    static QString FFileOf(const AdoConnection& pConnection, const QString& pName);

    AdoConnection& mConnection;
    QString mName;
    AdoConnection::WriterWork mWork;
    bool mHeld = false;
    std::unique_ptr<AdoConnection> mSession;
    int mFile = -1;
};
