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
    mThread = std::make_unique<std::thread>([this, pSeconds, pTimes] {
        const QString name = QStringLiteral("deadlock-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = deadlockConnection(name, mDatabase);
            QSqlQuery query(db);
            const auto run = [&](const QString& pSql) {
                if (query.exec(pSql))
                    return true;
                mThreadProblem = pSql + QStringLiteral(": ") + query.lastError().text();
                return false;
            };
            bool got = false;
            for (int round = 0; round < pTimes; ++round) {
                // The first time the weight goes first; a later time row 1 is held at once, before
                // the victim, who pauses before he runs again, comes back to it.
                const QString weight = QStringLiteral("INSERT INTO vimo_deadlock_weight (v) SELECT seq FROM seq_1_to_20000");
                const QString hold = QStringLiteral("SELECT v FROM vimo_deadlock WHERE id = 1 FOR UPDATE");
                bool ok = db.isOpen() && run(QStringLiteral("START TRANSACTION"))
                          && (round == 0 ? run(weight) && run(hold) : run(hold) && run(weight));
                if (round == 0)
                    mState = ok ? 1 : -1;
                bool waited = false;
                const QDeadlineTimer deadline(std::chrono::seconds{pSeconds});
                // The lock tables of information_schema may show such a wait as running: the
                // engine's own status tells it, and names the table, of this database only (the
                // server is shared by the tests).
                const QString waiting = QStringLiteral("`%1`.`vimo_deadlock` trx id").arg(mDatabase);
                while (ok && !waited && !deadline.hasExpired()) {
                    ok = run(QStringLiteral("SHOW ENGINE INNODB STATUS"));
                    // Of the sessions now: the latest deadlock's account, before them, names its waits too.
                    const QString status = ok && query.next() ? query.value(2).toString().section(
                                                                    QStringLiteral("LIST OF TRANSACTIONS FOR EACH SESSION"), 1)
                                                              : QString();
                    for (const QStringView line : QStringView(status).split(u'\n'))
                        waited = waited || (line.contains(waiting) && line.trimmed().endsWith(u"waiting"));
                    if (!waited)
                        QThread::msleep(5);
                }
                // The victim holds row 2; asking for it closes the circle.
                got = waited && run(QStringLiteral("SELECT v FROM vimo_deadlock WHERE id = 2 FOR UPDATE"));
                query.exec(QStringLiteral("ROLLBACK"));
                if (waited && !got && mThreadProblem.isEmpty())
                    mThreadProblem = QStringLiteral("the thread's own transaction was taken as the victim");
                if (!waited && mThreadProblem.isEmpty())
                    mThreadProblem = round == 0 ? QStringLiteral("no session waited for row 1")
                                                : QStringLiteral("no session waited for row 1 again after deadlock %1").arg(round);
                if (!got)
                    break;
                ++mSprings;
            }
            mState = got ? 2 : -1;
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    while (mState == 0)
        QThread::msleep(1);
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
