#include "support/ServerEnds.h"

#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QVariant>

namespace vimotest {

namespace {

// A connection of the calling thread to the test server, on pDatabase.
QSqlDatabase deadlockConnection(const QString& pName, const QString& pDatabase)
{
    const MariaDbAddress address = mariaDb();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), pName);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setUserName(address.user);
    db.setPassword(address.password);
    db.setDatabaseName(pDatabase);
    db.open();
    return db;
}

}  // namespace

MariaDbDeadlock::MariaDbDeadlock(const QString& pDatabase) : mDatabase(pDatabase)
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid) {
        mProblem = address.problem;
        return;
    }
    const QString name = QStringLiteral("deadlock-setup-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = deadlockConnection(name, pDatabase);
        QSqlQuery query(db);
        for (const char* sql : {"CREATE TABLE IF NOT EXISTS vimo_deadlock (id INT PRIMARY KEY, v INT) ENGINE=InnoDB",
                                "CREATE TABLE IF NOT EXISTS vimo_deadlock_weight (id INT PRIMARY KEY AUTO_INCREMENT, v INT) "
                                "ENGINE=InnoDB",
                                "INSERT IGNORE INTO vimo_deadlock VALUES (1, 0), (2, 0)"})
            if (mProblem.isEmpty() && !query.exec(QString::fromLatin1(sql)))
                mProblem = query.lastError().text();
        if (!db.isOpen())
            mProblem = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

MariaDbDeadlock::~MariaDbDeadlock()
{
    if (mThread && mThread->joinable())
        mThread->join();
}

QString MariaDbDeadlock::victimSteps()
{
    return QStringLiteral("UPDATE vimo_deadlock SET v = v + 1 WHERE id = 2; "
                          "SELECT v INTO @vimo_deadlock FROM vimo_deadlock WHERE id = 1 FOR UPDATE");
}

void MariaDbDeadlock::arm(int pSeconds, int pTimes)
{
    mState = 0;
    mSprings = 0;
    mFailed = false;
    mThread = std::make_unique<std::thread>([this, pSeconds, pTimes] { runRound(0, pSeconds, pTimes); });
    while (mState == 0)
        QThread::msleep(1);
}

void MariaDbDeadlock::fail(const QString& pProblem)
{
    const std::lock_guard<std::mutex> lock(mProblemLock);
    mFailed = true;
    if (mThreadProblem.isEmpty())
        mThreadProblem = pProblem;
}

// One deadlock, on a session of its own. A later round's session asks for row 1 while this one
// still holds it, before this one closes the circle: once this one rolls back, the row goes to
// the session queued first, the next round's, and not to the victim, who comes back to it only
// after a pause of his own. Without that queue a busy machine let the victim's try take row 1
// before the next round held it, and the try then went through.
void MariaDbDeadlock::runRound(int pRound, int pSeconds, int pTimes)
{
    const QString name = QStringLiteral("deadlock-%1-").arg(pRound) + QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<std::thread> next;
    {
        QSqlDatabase db = deadlockConnection(name, mDatabase);
        QSqlQuery query(db);
        const auto run = [&](const QString& pSql) {
            if (query.exec(pSql))
                return true;
            fail(pSql + QStringLiteral(": ") + query.lastError().text());
            return false;
        };
        // The lock tables of information_schema may show such a wait as running: the engine's
        // own status tells it, and names the table, of this database only (the server is shared
        // by the tests).
        const QString waiting = QStringLiteral("`%1`.`vimo_deadlock` trx id").arg(mDatabase);
        const auto waitFor = [&](int pWaiters) {
            const QDeadlineTimer deadline(std::chrono::seconds{pSeconds});
            while (!mFailed && !deadline.hasExpired()) {
                if (!run(QStringLiteral("SHOW ENGINE INNODB STATUS")))
                    return false;
                // Of the sessions now: the latest deadlock's account, before them, names its waits too.
                const QString status = query.next() ? query.value(2).toString().section(
                                                          QStringLiteral("LIST OF TRANSACTIONS FOR EACH SESSION"), 1)
                                                    : QString();
                int waiters = 0;
                for (const QStringView line : QStringView(status).split(u'\n'))
                    waiters += line.contains(waiting) && line.trimmed().endsWith(u"waiting") ? 1 : 0;
                if (waiters >= pWaiters)
                    return true;
                QThread::msleep(5);
            }
            return false;
        };
        // The first time the weight goes first; a later time row 1 is held as soon as the round
        // before lets it go (this session queued for it), then the weight (so that the server
        // takes the program's, smaller transaction as the victim).
        const QString weight = QStringLiteral("INSERT INTO vimo_deadlock_weight (v) SELECT seq FROM seq_1_to_20000");
        const QString hold = QStringLiteral("SELECT v FROM vimo_deadlock WHERE id = 1 FOR UPDATE");
        const bool holding = db.isOpen() && run(QStringLiteral("START TRANSACTION"))
                             && (pRound == 0 ? run(weight) && run(hold) : run(hold) && run(weight));
        if (!db.isOpen())
            fail(db.lastError().text());
        if (pRound == 0)
            mState = holding ? 1 : -1;
        bool got = false;
        if (holding) {
            if (!waitFor(1))
                fail(pRound == 0 ? QStringLiteral("no session waited for row 1")
                                 : QStringLiteral("no session waited for row 1 again after deadlock %1").arg(pRound));
            else if (pRound + 1 < pTimes) {
                next = std::make_unique<std::thread>([this, pRound, pSeconds, pTimes] { runRound(pRound + 1, pSeconds, pTimes); });
                if (!waitFor(2))
                    fail(QStringLiteral("the session of deadlock %1 did not queue for row 1").arg(pRound + 2));
            }
            // The victim holds row 2; asking for it closes the circle.
            got = !mFailed && run(QStringLiteral("SELECT v FROM vimo_deadlock WHERE id = 2 FOR UPDATE"));
            if (!got)
                fail(QStringLiteral("the thread's own transaction was taken as the victim"));
        }
        query.exec(QStringLiteral("ROLLBACK"));
        if (got)
            ++mSprings;
        // The last round, or the one that failed, says how the run went.
        if (pRound + 1 >= pTimes || !got)
            mState = got && !mFailed ? 2 : -1;
        if (next)
            next->join();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool MariaDbDeadlock::sprung()
{
    if (mThread && mThread->joinable())
        mThread->join();
    if (mState != 2 && mProblem.isEmpty())
        mProblem = mThreadProblem;
    return mState == 2;
}

}  // namespace vimotest
