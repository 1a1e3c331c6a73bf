/*
 * Runs a transaction in a second session that keeps its row locks for a while. The constructor
 * starts FRun on a thread and polls the atomics mHeld and mDone, which FRun sets. FRun runs mHold,
 * waits, runs mThen and commits. Problems has no lock and is written on that thread, so read it
 * after join().
 */
#include "support/RowHolder.h"

#include "support/TestEnv.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <chrono>

namespace vimotest {

RowHolder::RowHolder(const QString& pDatabase, QStringList pHold, int pHoldMs, QStringList pThen)
    : mDatabase(pDatabase), mHold(std::move(pHold)), mThen(std::move(pThen)), mHoldMs(pHoldMs)
{
    mThread = std::thread([this] { FRun(); });
    // At most 500 polls of 10 ms make the five seconds. A failed open never sets mHeld, so mDone
    // ends the wait then.
    for (int poll = 0; poll < 500 && !mHeld && !mDone; ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void RowHolder::FRun()
{
    // Qt's connection names are shared by the whole process, so a unique one lets several holders
    // run side by side.
    const QString name = QStringLiteral("row-holder-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        db.setDatabaseName(mDatabase);
        QSqlQuery query(db);
        const auto run = [&](const QString& pSql) {
            if (!query.exec(pSql))
                Problems << pSql + QStringLiteral(": ") + query.lastError().text();
        };
        if (db.open()) {
            run(QStringLiteral("START TRANSACTION"));
            for (const QString& sql : mHold)
                run(sql);
            mHeld = Problems.isEmpty();
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(mHoldMs);
            // Without mThen this stays false and the loop lasts the whole mHoldMs; with it,
            // mHoldMs is the upper limit.
            bool waited = false;
            while (std::chrono::steady_clock::now() < until && !waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The server shows some sessions that wait for a row as running: a statement
                // that runs that long here waits.
                waited = !mThen.isEmpty()
                         && query.exec(QStringLiteral(
                             "SELECT COUNT(*) FROM information_schema.PROCESSLIST p LEFT JOIN information_schema.INNODB_TRX t "
                             "ON t.trx_mysql_thread_id = p.ID WHERE p.DB = DATABASE() AND p.ID <> CONNECTION_ID() AND "
                             "(t.trx_state = 'LOCK WAIT' OR (p.COMMAND IN ('Query', 'Execute') AND p.TIME_MS > 300))"))
                         && query.next() && query.value(0).toInt() > 0;
            }
            if (!mThen.isEmpty() && !waited)
                Problems << QStringLiteral("no session waited for the rows held");
            for (const QString& sql : mThen)
                run(sql);
            run(QStringLiteral("COMMIT"));
        } else {
            Problems << db.lastError().text();
        }
        // The query lets go of its result before the close, and db leaves scope before
        // removeDatabase, which warns about a connection still in use.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    mDone = true;
}

}  // namespace vimotest
