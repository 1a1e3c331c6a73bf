// A command's queries pointed at one snapshot: they read the state it began with while another
// user commits, the shared query of the main connection (on a server) reads on as at any other
// time, a query of another connection is left alone, and every pointer gets its query back.
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSnapshotReading.h"
#include "platform/AdoStatementWatch.h"
#include "repository/kfgRecords.h"
#include "support/DbBackend.h"
#include "support/LateWriter.h"
#include "support/MariaDbSessions.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>

using vimotest::DbBackend;

namespace {

QString snapshotName(AdoQuery* pQuery)
{
    pQuery->SetSQL(QStringLiteral("SELECT Name FROM tSnap WHERE ID = 1"));
    pQuery->Open();
    return pQuery->Fields(0)->AsString();
}

class AdoSnapshotReadingTest : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(AdoSnapshotReadingTest, TheRedirectedQueriesReadTheStateItBeganWithAndComeBack)
{
    vimotest::DbBackendConnection db(GetParam());
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoConnection& main = db.connection();
    AdoQuery shared(&main);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("CREATE TABLE tSnap (ID INTEGER, Name VARCHAR(20))")), 0);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("INSERT INTO tSnap (ID, Name) VALUES (1, 'before')")), 1);

    AdoQuery unconnected;
    AdoQuery* first = &shared;
    AdoQuery* second = &shared;
    AdoQuery* foreign = &unconnected;
    AdoSnapshotReading reading;
    QString problem;
    ASSERT_TRUE(reading.cBegin({&first, &second, &foreign}, &problem)) << problem.toStdString();
    EXPECT_NE(first, &shared);
    EXPECT_EQ(first, second);
    EXPECT_EQ(foreign, &unconnected);
    EXPECT_EQ(first->Connection(), reading.Connection());

    vimotest::LateWriter other(main);
    ASSERT_TRUE(other.problem().isEmpty()) << other.problem().toStdString();
    const bool committed = other.commit([](AdoQuery* pQuery) {
        return kfgQueryExec(pQuery, QStringLiteral("UPDATE tSnap SET Name = 'after' WHERE ID = 1")) == 1;
    });
    // SQLite lets no writer commit while the snapshot's read stands; a server does, in another
    // session, and the main connection holds no transaction meanwhile.
    EXPECT_EQ(committed, GetParam() == DbBackend::MariaDB);
    EXPECT_EQ(snapshotName(first), QStringLiteral("before"));
    if (GetParam() == DbBackend::MariaDB) {
        EXPECT_FALSE(main.InTransaction());
        EXPECT_EQ(snapshotName(&shared), QStringLiteral("after"));
        EXPECT_EQ(snapshotName(second), QStringLiteral("before"));
    }

    reading.cEnd();
    EXPECT_EQ(first, &shared);
    EXPECT_EQ(second, &shared);
    EXPECT_EQ(foreign, &unconnected);
    EXPECT_FALSE(main.InTransaction());
    ASSERT_EQ(other.commitPending().toStdString(), "");
    EXPECT_EQ(snapshotName(&shared), QStringLiteral("after"));
}

// A statement that fails on a standing snapshot (its reader's own failure) leaves it standing; a
// run that opens with no snapshot taken stands on nothing.
TEST_P(AdoSnapshotReadingTest, AFailedStatementLeavesTheSnapshotStanding)
{
    vimotest::DbBackendConnection db(GetParam());
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoQuery shared(&db.connection());
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("CREATE TABLE tSnap (ID INTEGER, Name VARCHAR(20))")), 0);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("INSERT INTO tSnap (ID, Name) VALUES (1, 'before')")), 1);
    AdoSnapshotReading reading;
    EXPECT_FALSE(reading.cStands());
    EXPECT_EQ(reading.cLostReason(), QString());
    AdoQuery* query = &shared;
    ASSERT_TRUE(reading.cBegin({&query}));
    EXPECT_TRUE(reading.cStands());
    query->SetSQL(QStringLiteral("SELECT Nothing FROM tMissing"));
    EXPECT_THROW(query->Open(), AdoError);
    EXPECT_TRUE(reading.cStands());
    EXPECT_EQ(reading.cLostReason(), QString());
    EXPECT_EQ(snapshotName(query), QStringLiteral("before"));
    reading.cEnd();
    EXPECT_FALSE(reading.cStands());
}

// The snapshot's session is killed on the server: the read that learns of it fails, and from
// then on the snapshot does not stand, with the server's reason, even once a transaction stands
// on its connection again.
TEST(AdoSnapshotReadingServer, ASnapshotWhoseSessionIsLostNoLongerStands)
{
    vimotest::DbBackendConnection db(DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoQuery shared(&db.connection());
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("CREATE TABLE tSnap (ID INTEGER, Name VARCHAR(20))")), 0);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("INSERT INTO tSnap (ID, Name) VALUES (1, 'before')")), 1);
    AdoSnapshotReading reading;
    AdoQuery* query = &shared;
    ASSERT_TRUE(reading.cBegin({&query}));
    EXPECT_EQ(snapshotName(query), QStringLiteral("before"));
    vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(*reading.Connection()));
    EXPECT_TRUE(reading.cStands()) << "nothing has asked the server yet";
    EXPECT_THROW(snapshotName(query), AdoError);
    EXPECT_FALSE(reading.cStands());
    EXPECT_FALSE(reading.cLostReason().isEmpty());

    // Opened again, with a transaction of its own: the reads before it are lost all the same.
    AdoConnection& own = *reading.Connection();
    own.RollbackTrans();
    QString problem;
    ASSERT_TRUE(own.cOpen(&problem)) << problem.toStdString();
    own.BeginReadSnapshot();
    EXPECT_FALSE(reading.cStands());
    EXPECT_FALSE(reading.cLostReason().isEmpty());
    reading.cEnd();
    EXPECT_EQ(query, &shared);
    EXPECT_EQ(snapshotName(query), QStringLiteral("before"));
}

namespace {

// The statements sent on pConnection while pWork runs.
QStringList sentOn(AdoConnection* pConnection, const std::function<void()>& pWork)
{
    QStringList sent;
    adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
        if (!pEvent.Returned && (pEvent.Connection == pConnection || !pConnection))
            sent << pEvent.Text;
    });
    pWork();
    adoSetStatementObserver({});
    return sent;
}

// Asks the server through a session of its own until pDone says yes, for a few seconds at most:
// what a session ended behind the program (a rollback nobody waits for, a close) shows there a
// moment later.
bool serverSaysSoon(AdoConnection& pLike, const QString& pSql, const std::function<bool(const QString&)>& pDone)
{
    AdoConnection asker;
    asker.cCopySettings(pLike);
    if (!asker.cOpen())
        return false;
    AdoQuery query(&asker);
    for (int attempt = 0; attempt < 100; ++attempt) {
        query.SetSQL(pSql);
        query.Open();
        if (pDone(query.Fields(0)->AsString()))
            return true;
        QTest::qWait(50);
    }
    return false;
}

}  // namespace

// On a server the snapshot's own session is kept between the commands that take one: the next
// snapshot begins on it in one statement (no login, no set-up), reads the state of its own start,
// and carries nothing of the last one (its transaction ended behind it); the session closes with
// the main connection.
TEST(AdoSnapshotReadingServer, TheSnapshotsSessionIsKeptAndBeginsInOneStatement)
{
    vimotest::DbBackendConnection db(DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoConnection& main = db.connection();
    AdoQuery shared(&main);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("CREATE TABLE tSnap (ID INTEGER, Name VARCHAR(20))")), 0);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("INSERT INTO tSnap (ID, Name) VALUES (1, 'before')")), 1);
    QString session;
    {
        AdoQuery* query = &shared;
        AdoSnapshotReading reading;
        ASSERT_TRUE(reading.cBegin({&query}));
        EXPECT_EQ(snapshotName(query), QStringLiteral("before"));
        session = vimotest::mariaDbSessionOf(*reading.Connection());
    }
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("UPDATE tSnap SET Name = 'after' WHERE ID = 1")), 1);
    AdoQuery* query = &shared;
    AdoSnapshotReading reading;
    const QStringList begun = sentOn(nullptr, [&] { ASSERT_TRUE(reading.cBegin({&query})); });
    EXPECT_EQ(begun, QStringList{QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY")});
    EXPECT_EQ(vimotest::mariaDbSessionOf(*reading.Connection()), session);
    EXPECT_EQ(snapshotName(query), QStringLiteral("after"));
    EXPECT_TRUE(reading.cStands());
    reading.cEnd();
    EXPECT_TRUE(serverSaysSoon(main,
                               QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = ") + session,
                               [](const QString& pCount) { return pCount == QStringLiteral("0"); }))
        << "the kept session still holds a transaction";
    main.cClose();
    EXPECT_TRUE(serverSaysSoon(db.connection(),
                               QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ") + session,
                               [](const QString& pCount) { return pCount == QStringLiteral("0"); }))
        << "the kept session outlived the main connection";
}

// A kept session the server ended meanwhile gives way to a new one, and a main connection opened
// on another database lets its kept session go: each next snapshot reads where it should.
TEST(AdoSnapshotReadingServer, AKeptSessionLostOrOfAnotherRepositoryIsNotUsed)
{
    vimotest::DbBackendConnection db(DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoConnection& main = db.connection();
    AdoQuery shared(&main);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("CREATE TABLE tSnap (ID INTEGER, Name VARCHAR(20))")), 0);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("INSERT INTO tSnap (ID, Name) VALUES (1, 'here')")), 1);
    const auto snapshotRead = [&](QString* pSession) {
        AdoQuery* query = &shared;
        AdoSnapshotReading reading;
        QString problem;
        if (!reading.cBegin({&query}, &problem))
            return QStringLiteral("not begun: ") + problem;
        if (pSession)
            *pSession = vimotest::mariaDbSessionOf(*reading.Connection());
        return snapshotName(query);
    };
    QString first, second;
    EXPECT_EQ(snapshotRead(&first), QStringLiteral("here"));
    vimotest::killMariaDbSession(first);
    EXPECT_EQ(snapshotRead(&second), QStringLiteral("here"));
    EXPECT_NE(second, first);

    // Another repository: a database of its own with the same table.
    QString problem;
    const QString otherDatabase = vimotest::createMariaDbDatabase(&problem);
    ASSERT_FALSE(otherDatabase.isEmpty()) << problem.toStdString();
    struct dropOther
    {
        QString Name;
        ~dropOther() { vimotest::dropMariaDbDatabase(Name); }
    } const drop{otherDatabase};
    main.cSetDatabaseName(otherDatabase);
    ASSERT_TRUE(main.cOpen(&problem)) << problem.toStdString();
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("CREATE TABLE tSnap (ID INTEGER, Name VARCHAR(20))")), 0);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("INSERT INTO tSnap (ID, Name) VALUES (1, 'there')")), 1);
    QString third;
    EXPECT_EQ(snapshotRead(&third), QStringLiteral("there"));
    EXPECT_NE(third, second);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdoSnapshotReadingTest, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

}  // namespace
