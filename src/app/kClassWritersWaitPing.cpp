#include "app/kClassWritersWaitPing.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "security/kClassUserWorking.h"

#include <QMetaObject>
#include <QObject>
#include <QSqlError>
#include <QSqlQuery>

kClassWritersWaitPing::~kClassWritersWaitPing()
{
    cWait();
}

void kClassWritersWaitPing::cWait()
{
    if (mThread.joinable())
        mThread.join();
}

bool kClassWritersWaitPing::cStart(const AdoConnection& pLike, int pSeconds, const Ping& pPing, QObject* pContext,
                                   Done pDone)
{
    if (mRunning.load())
        return false;
    cWait();
    // Made here from the settings, opened and closed on the thread: a connection is used only on
    // the thread that opened it.
    auto connection = std::make_unique<AdoConnection>();
    connection->cCopySettings(pLike);
    connection->cSetConnectTimeout(pSeconds);
    connection->cSetAnswerTimeout(pSeconds);
    mRunning = true;
    mThread = std::thread([this, connection = std::move(connection), pPing, pContext, pDone = std::move(pDone),
                           onThread = OnThread]() mutable {
        if (onThread)
            onThread();
        QString problem;
        bool answered = connection->cOpen(&problem);
        if (answered) {
            {
                // The waiting command may hold its model's row already (a locking read before its
                // wait): the refresh then gives up at once instead of waiting for its own user.
                QSqlQuery(connection->database()).exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
                AdoQuery query(connection.get());
                const bool pinged = kClassUserWorking().cUserWorking_Ping(&query, pPing.UserID);
                // A lost lock is told by the window's own tick after the command; the command
                // itself checks the lock before it writes into the model.
                if (!pPing.ModelID.isEmpty())
                    kfgModelLockKeep(&query, pPing.ModelID, pPing.LockUser, pPing.LockMachine);
                // A refresh refused by the rows (a presence row swept) is no silence of the server.
                if (!pinged) {
                    QSqlQuery probe(connection->database());
                    answered = probe.exec(QStringLiteral("SELECT 1"));
                    if (!answered)
                        problem = kfgAdoErrorText(probe.lastError());
                }
            }
            connection->cClose();
        }
        connection.reset();
        mRunning = false;
        QMetaObject::invokeMethod(
            pContext, [pDone = std::move(pDone), answered, problem] { pDone(answered, problem); }, Qt::QueuedConnection);
    });
    return true;
}
