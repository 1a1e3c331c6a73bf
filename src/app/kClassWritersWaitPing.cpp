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

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::atomic<int>& writersWaitPingsLeft()
{
    static std::atomic<int> left{0};
    return left;
}

}  // namespace

// Shared by the owner and the refresh's thread, so that either may go first.
struct kClassWritersWaitPing::State
{
    std::mutex Lock;
    std::condition_variable Ended;
    bool Running = false;
    // The owner is gone: the refresh tells nobody when it ends.
    bool Abandoned = false;
};

kClassWritersWaitPing::kClassWritersWaitPing() : mState(std::make_shared<State>()) {}

kClassWritersWaitPing::~kClassWritersWaitPing()
{
    std::lock_guard<std::mutex> lock(mState->Lock);
    mState->Abandoned = true;
    if (mState->Running)
        ++writersWaitPingsLeft();
}

bool kClassWritersWaitPing::cRunning() const
{
    std::lock_guard<std::mutex> lock(mState->Lock);
    return mState->Running;
}

void kClassWritersWaitPing::cWait()
{
    std::unique_lock<std::mutex> lock(mState->Lock);
    mState->Ended.wait(lock, [this] { return !mState->Running; });
}

int kClassWritersWaitPing::cLeftRunning()
{
    return writersWaitPingsLeft().load();
}

bool kClassWritersWaitPing::cStart(const AdoConnection& pLike, int pSeconds, const Ping& pPing, QObject* pContext,
                                   Done pDone)
{
    {
        std::lock_guard<std::mutex> lock(mState->Lock);
        if (mState->Running)
            return false;
        mState->Running = true;
    }
    // Made here from the settings, opened and closed on the thread: a connection is used only on
    // the thread that opened it.
    auto connection = std::make_unique<AdoConnection>();
    connection->cCopySettings(pLike);
    connection->cSetConnectTimeout(pSeconds);
    connection->cSetAnswerTimeout(pSeconds);
    std::thread([state = mState, connection = std::move(connection), pPing, context = pContext,
                 pDone = std::move(pDone), onThread = OnThread]() mutable {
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
        std::lock_guard<std::mutex> lock(state->Lock);
        state->Running = false;
        state->Ended.notify_all();
        if (state->Abandoned) {
            --writersWaitPingsLeft();
            return;
        }
        // Posted while the owner, and with it the context, still stands (it abandons under the
        // same lock): an event posted to a context that goes before it is delivered goes with it.
        if (context)
            QMetaObject::invokeMethod(
                context, [pDone = std::move(pDone), answered, problem] { pDone(answered, problem); },
                Qt::QueuedConnection);
    }).detach();
    return true;
}
