/*
 * Locks an SQLite file from a python3 child process. The constructor returns once the child has
 * printed "held" or has failed; the destructor ends the child through its standard input.
 */
#include "support/SqliteFileHolder.h"

#include <QStringList>

namespace vimotest {

namespace {

// Holds the lock until its standard input closes.
const char* const kHolderScript = R"(import sqlite3, sys
connection = sqlite3.connect(sys.argv[1], isolation_level=None)
connection.execute('BEGIN ' + sys.argv[2])
print('held', flush=True)
sys.stdin.read()
connection.execute('ROLLBACK')
)";

}  // namespace

SqliteFileHolder::SqliteFileHolder(const QString& pFile, Lock pLock)
{
    const QString begin = pLock == Lock::Writer ? QStringLiteral("IMMEDIATE") : QStringLiteral("EXCLUSIVE");
    mProcess.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kHolderScript), pFile, begin});
    if (!mProcess.waitForStarted(10000)) {
        mProblem = QStringLiteral("python3 did not start: ") + mProcess.errorString();
        return;
    }
    QByteArray said;
    // The word may come in pieces, so the output is gathered; a child that exits or stays silent
    // for 10 seconds ends the wait.
    while (!said.contains("held") && mProcess.state() == QProcess::Running && mProcess.waitForReadyRead(10000))
        said += mProcess.readAllStandardOutput();
    if (!said.contains("held"))
        mProblem = QStringLiteral("the lock was not taken: ") + QString::fromUtf8(said + mProcess.readAllStandardError());
}

SqliteFileHolder::~SqliteFileHolder()
{
    if (mProcess.state() == QProcess::NotRunning)
        return;
    // End of input lets the script's read return, so it rolls back and exits; killing is the last
    // resort.
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(10000)) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
}

}  // namespace vimotest
