#include "platform/AdoSqliteFileWait.h"

#include "platform/AdoStatementRunner.h"
#include "platform/AdoWaitState.h"
#include "platform/AdoWaitTeller.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

// A statement that finds the file locked by another writer asks again every millisecond, for the
// five seconds it always waited. SQLite's own handler asks at ever longer pauses (a tenth of a
// second at the last), and missed the short moments a long command that commits window after
// window leaves the file free for the others.
int adoSqliteBusy(void* pWait, int pTries)
{
    constexpr qint64 kBusyMs = 5000;
    thread_local QElapsedTimer waited;
    if (pTries == 0)
        waited.start();
    // Past the quiet time the program's wait window shows the wait; Cancelar ends it.
    if (pWait && !static_cast<AdoSqliteFileWait*>(pWait)->FBusyTell(waited.elapsed()))
        return 0;
    if (waited.elapsed() >= kBusyMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// The statements of SQLite run in the library, which calls the busy handler while one waits and
// says nothing when it has its lock: a wait the handler has not been asked about for a moment is
// over. Looked at from the event loop, which runs between the handler's calls only in the wait's
// own window.
constexpr int kAdoSqliteWaitOverMs = 60;
constexpr int kAdoSqliteQuietMs = 1000;

}  // namespace

// SQLite: the wait of a statement for the file another program writes, as the wait window shows
// it, for as long as the statement waits.
struct AdoSqliteFileWait::Shown
{
    explicit Shown(const QString& pWork) : Teller(pWork) { LastTell.start(); }
    AdoWaitTeller Teller;
    QElapsedTimer LastTell;
};

AdoSqliteFileWait::AdoSqliteFileWait() = default;

AdoSqliteFileWait::~AdoSqliteFileWait() = default;

void AdoSqliteFileWait::FInstall(sqlite3* pHandle)
{
    mHandle = pHandle;
    sqlite3_busy_handler(pHandle, adoSqliteBusy, this);
}

bool AdoSqliteFileWait::FBusyTell(qint64 pMilliseconds)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!adoWriterWaitHook() || !application || QThread::currentThread() != application->thread())
        return true;
    if (adoQuietWaits() > 0) {
        // The program's own work under a box the user answers: the box paints and takes his
        // clicks from the first moment, no wait shows over it, and the statement gives way after a
        // second or as soon as the box is answered, its work to run again later.
        bool boxStands = true;
        if (!mBreath.isValid() || mBreath.elapsed() >= kAdoWaitStepMs) {
            const AdoStatementRunner::BusyScope busy(*mRunner);
            if (const AdoWriterWaitPump& pump = adoWriterWaitPump())
                boxStands = pump();
            mBreath.start();
        }
        // A transaction's statement waits its whole time: giving it up would fail what it began.
        if ((boxStands && pMilliseconds < kAdoQuietGiveUpMs) || (mHandle && sqlite3_get_autocommit(mHandle) == 0))
            return true;
        mRunner->FQuietGivenUp();
        return false;
    }
    // Another program's write of a local file is short: only a wait that is not shows. Until then
    // the window still paints and takes the work posted to it (not the user's input, which waits
    // for the command or for the wait's window), none of which may use this connection.
    if (!mWait && pMilliseconds < kAdoSqliteQuietMs && !AdoWaitTeller::Shown()) {
        if (!mBreath.isValid() || mBreath.elapsed() >= kAdoWaitStepMs) {
            const AdoStatementRunner::BusyScope busy(*mRunner);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            mBreath.start();
        }
        return true;
    }
    // A wait left from an earlier statement is over: this one began anew.
    if (mWait && pMilliseconds < kAdoSqliteWaitOverMs && mWait->LastTell.elapsed() >= kAdoSqliteWaitOverMs)
        mWait.reset();
    if (!mWait) {
        mWait = std::make_shared<Shown>(adoUnsaidWorkWords());
        FLookAgain(mWait);
    }
    mWait->LastTell.restart();
    // The window's events run while the statement waits inside SQLite: none of them may use this
    // connection meanwhile.
    const AdoStatementRunner::BusyScope busy(*mRunner);
    return mWait->Teller.cTell(0);
}

void AdoSqliteFileWait::FLookAgain(std::weak_ptr<Shown> pWait)
{
    QTimer::singleShot(kAdoSqliteWaitOverMs, QCoreApplication::instance(), [pWait] {
        const std::shared_ptr<Shown> wait = pWait.lock();
        if (!wait)
            return;
        if (wait->LastTell.elapsed() >= kAdoSqliteWaitOverMs)
            wait->Teller.cEnd();
        else
            FLookAgain(pWait);
    });
}
