#pragma once

#include <QString>

class QSqlError;

#include <exception>
#include <string>

// AdoError::code() of a statement refused because the connection is not open.
inline constexpr int kAdoNotOpen = -1;

// The database layer's own exception: every refused open, statement or conversion of the
// layer raises it with a readable message.
class AdoError : public std::exception
{
public:
    explicit AdoError(const QString& pMessage);
    // A failure the database reported: pCode is its own number for it (SQLite's result code
    // when pSqlite, else the server's error number), 0 when it gave none.
    AdoError(const QString& pMessage, int pCode, bool pSqlite);

    // The reason, as the database or the layer gave it: for the log, not for the user.
    const QString& message() const noexcept { return mMessage; }
    const char* what() const noexcept override { return mWhat.c_str(); }
    int code() const noexcept { return mCode; }
    bool sqlite() const noexcept { return mSqlite; }
    // The database ended the transaction the statement ran in (a deadlock's victim, a lost
    // session; SQLite on a full disk, an I/O error or no memory): nothing of the transaction
    // stays, and the layer refuses its later statements until it is rolled back.
    bool transactionEnded() const noexcept { return mEnded; }
    // The server refused the statement to break a deadlock with another client (MariaDB's
    // 1213): the same work may succeed when it runs again from its start.
    bool deadlockVictim() const noexcept { return mCode == 1213 && !mSqlite; }
    // The wait for another client's writers of one name (AdoConnection::cSerialiseWriters) was
    // given up; message() then says in the user's words what the other is doing.
    bool writersBusy() const noexcept { return mWritersBusy; }
    // The user gave up a wait for rows another client holds (AdoConnection::RowLockWaits): the
    // statement failed as after the server's lock-wait time-out, whose number code() gives.
    bool rowWaitGivenUp() const noexcept { return mRowWaitGivenUp; }
    // ... while the server was slow to answer, or did not, rather than while another client held
    // the rows.
    bool serverSlow() const noexcept { return mServerSlow; }
    // SQLite found the file locked by another writer (SQLITE_BUSY, SQLITE_LOCKED) past its wait:
    // every later write of the command would meet the same.
    bool fileBusy() const noexcept { return mSqlite && ((mCode & 0xff) == 5 || (mCode & 0xff) == 6); }
    // A run that writes window after window lost its hold of the repository (AdoRunHold): its
    // holder did not answer the server for so long that the server let the others begin.
    bool runHoldLost() const noexcept { return mRunHoldLost; }
    // The connection to the database was lost (or was not open): the statement, or the commit,
    // failed with it. Alone, nothing of the failed work stays (a transaction the lost session
    // held is rolled back; a commit whose answer was lost was settled as not written); with
    // commitUnknown, whether the work was written could not be learnt.
    bool connectionLost() const noexcept;
    // The answer of a write (a COMMIT) was lost and the layer could not learn from the rows
    // whether it was written: the repository lacks the table of commit marks, or the server stayed
    // out of reach; or the user gave the commit up in its wait after it was sent (rowWaitGivenUp).
    bool commitUnknown() const noexcept { return mCommitUnknown; }

    // For the layer.
    void FSetEnded(bool pEnded) noexcept { mEnded = pEnded; }
    void FSetWritersBusy() noexcept { mWritersBusy = true; }
    void FSetRowWaitGivenUp() noexcept { mRowWaitGivenUp = true; }
    void FSetServerSlow() noexcept { mServerSlow = true; }
    void FSetRunHoldLost() noexcept { mRunHoldLost = true; }
    void FSetCommitUnknown() noexcept { mCommitUnknown = true; }

private:
    QString mMessage;
    std::string mWhat;
    int mCode = 0;
    bool mSqlite = false;
    bool mEnded = false;
    bool mWritersBusy = false;
    bool mRowWaitGivenUp = false;
    bool mServerSlow = false;
    bool mRunHoldLost = false;
    bool mCommitUnknown = false;
};

// The database's own wording of an error when it gives one, else the driver's.
QString kfgAdoErrorText(const QSqlError& pError);

// Why a database failure stopped a command, in the user's words (Spanish), for the box that
// tells him: the server's own words are English and go to the log. A wait given up says
// what the other user is doing; a column the database names is named.
QString kfgAdoUserReason(const AdoError& pError);
// The reason of a failure whose connection was lost before the command's work was written
// ("se perdió la conexión con el repositorio"), which kfgAdoUserReason gives for it.
QString kfgAdoLostReason();
// ... and of one whose commit's answer was lost and could not be settled (AdoError::commitUnknown),
// the connection lost or, pGivenUp, the user's Cancelar while the commit was under way.
QString kfgAdoUnknownReason(bool pGivenUp = false);
// The reason of a command the user gave up in its wait ("la operación se canceló mientras
// esperaba al repositorio"), which kfgAdoUserReason gives for every wait given up.
QString kfgAdoGivenUpReason();
// The same for any exception a command caught: an AdoError's reason, else a general one.
QString kfgAdoUserReason(const std::exception& pError);
// The reason of a refusal because another writer held the file past the wait (fileBusy), as a
// last paragraph for the refusal's box; empty for any other.
QString kfgAdoBusyNote(const AdoError& pError);
