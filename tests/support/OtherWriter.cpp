/*
 * Runs one write in a second thread, on its own connection, and keeps its transaction open for a
 * set time. The thread reports through atomic flags which the test polls: first that the row is
 * written, then that the thread's work is over. A test normally constructs the object, waits for
 * the hold, acts, and calls finish().
 */
#include "support/OtherWriter.h"

#include "platform/AdoQuery.h"

#include <QTest>

#include <chrono>

namespace vimotest {

OtherWriter::OtherWriter(const AdoConnection& pLike, const QString& pPassword, const QString& pName,
                         const QString& pTable, const QString& pSql, const kSqlParams& pParams, int pHoldMs)
{
    // Read here on the caller's thread and copied into the lambda, so the new thread never touches
    // pLike.
    const AdoDriver driver = pLike.Driver();
    const QString server = pLike.Server(), user = pLike.UserName(), database = pLike.DatabaseName();
    const int port = pLike.Port();
    mThread = std::thread([=, this] {
        {
            AdoConnection connection;
            connection.cSetDriver(driver);
            connection.cSetServer(server);
            connection.cSetPort(port);
            connection.cSetUserName(user);
            connection.cSetPassword(pPassword);
            connection.cSetDatabaseName(database);
            QString error;
            if (connection.cOpen(&error)) {
                AdoQuery query(&connection);
                mCommitted = kfgRunSerialised(
                    &query, pName, pTable,
                    [&] {
                        const int rows = kfgQueryExec(&query, pSql, pParams);
                        // Raised inside the serialised work, before the pause and the commit. A
                        // statement that changes any number of rows but one makes the work return
                        // false.
                        mHolding = true;
                        std::this_thread::sleep_for(std::chrono::milliseconds(pHoldMs));
                        return rows == 1;
                    },
                    &error);
                connection.cClose();
            }
            mProblem = error;
        }
        // Raised again for the case that the connection or the statement's start failed;
        // waitUntilHolding() would otherwise wait forever. So its return does not prove a hold:
        // finish() tells.
        mHolding = true;
        mDone = true;
    });
}

OtherWriter::~OtherWriter()
{
    if (mThread.joinable())
        mThread.join();
}

void OtherWriter::waitUntilHolding()
{
    // qWait keeps the caller's events and timers running, which a plain sleep would stop.
    while (!mHolding)
        QTest::qWait(5);
}

QString OtherWriter::finish()
{
    while (!mDone)
        QTest::qWait(5);
    // To be called once, as a joined thread cannot be joined again. After the join mProblem can be
    // read without a lock.
    mThread.join();
    return mCommitted ? QString() : QStringLiteral("the other user did not commit: ") + mProblem;
}

}  // namespace vimotest
