#pragma once

#include <QElapsedTimer>

#include <QtGlobal>

#include <memory>

class AdoStatementRunner;
struct sqlite3;

// The wait of an SQLite connection's statement for the file that another program writes: SQLite
// calls the busy handler installed here while the statement waits for the file's lock, which asks
// again every millisecond for five seconds. Until a quiet time the window only paints; past it
// the wait shows in the program's window with its Cancelar, which gives the statement up, and its
// end is told once the statement has the file or the handler is no longer asked.
class AdoSqliteFileWait
{
public:
    AdoSqliteFileWait();
    ~AdoSqliteFileWait();
    AdoSqliteFileWait(const AdoSqliteFileWait&) = delete;
    AdoSqliteFileWait& operator=(const AdoSqliteFileWait&) = delete;

    // The runner of the connection's statements, busy while the window takes its events here.
    void FSetRunner(AdoStatementRunner* pRunner) { mRunner = pRunner; }
    // Makes this the busy handler of pHandle, the connection's SQLite handle just opened.
    void FInstall(sqlite3* pHandle);
    // From the busy handler of a statement that has waited pMilliseconds for the file another
    // writer holds: past the quiet time the wait shows in the program's window and takes its
    // events; false once the user gave it up there.
    bool FBusyTell(qint64 pMilliseconds);
    // Ends the wait shown, once the statement has (or the connection closes).
    void FBusyEnded() { mWait.reset(); }

private:
    // The wait shown of the statement under way.
    struct Shown;
    // Looks again a moment later whether the handler is still asked, and ends the wait once not.
    static void FLookAgain(std::weak_ptr<Shown> pWait);

    AdoStatementRunner* mRunner = nullptr;
    // The handle the wait is installed on: whether a transaction is open there.
    sqlite3* mHandle = nullptr;
    std::shared_ptr<Shown> mWait;
    // When the wait under its quiet time last let the window paint.
    QElapsedTimer mBreath;
};
