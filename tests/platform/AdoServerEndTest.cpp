// A transaction the database ends itself (a deadlock's victim on the server, a full disk on
// SQLite), a command run again whole after it, the wait for another client's writers, and the
// user's words for a database's failure.
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"

#include "support/DbBackend.h"
#include "support/ServerEnds.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <vector>

namespace {

using vimotest::DbBackend;

void serverEndExec(AdoConnection& pConnection, const QString& pSql)
{
    AdoQuery query(&pConnection);
    query.SetSQL(pSql);
    query.ExecSQL();
}

QStringList serverEndRows(AdoConnection& pConnection)
{
    AdoQuery query(&pConnection);
    query.SetSQL(QStringLiteral("SELECT a FROM t ORDER BY a"));
    query.Open();
    QStringList rows;
    for (; !query.Eof(); query.Next())
        rows << query.Fields(0)->AsString();
    return rows;
}

// Ends the running transaction of pConnection the way the engine does it by itself: SQLite a
// row that the file may not grow for (SQLITE_FULL, which rolls the whole transaction back), the
// server a deadlock whose victim it is. Gives the statement's failure.
AdoError serverEndTheTransaction(AdoConnection& pConnection, DbBackend pBackend)
{
    if (pBackend == DbBackend::SQLite) {
        AdoQuery pages(&pConnection);
        pages.SetSQL(QStringLiteral("PRAGMA page_count"));
        pages.Open();
        const int count = pages.Fields(0)->AsInteger();
        pages.Close();
        serverEndExec(pConnection, QStringLiteral("PRAGMA max_page_count = %1").arg(count + 4));
        try {
            serverEndExec(pConnection, QStringLiteral("INSERT INTO filler VALUES (randomblob(400000))"));
        } catch (const AdoError& error) {
            return error;
        }
        ADD_FAILURE() << "the row fitted";
        return AdoError(QString());
    }
    vimotest::MariaDbDeadlock deadlock(pConnection.DatabaseName());
    EXPECT_TRUE(deadlock.problem().isEmpty()) << deadlock.problem().toStdString();
    deadlock.arm();
    AdoError failure{QString()};
    try {
        for (const QString& step : vimotest::MariaDbDeadlock::victimSteps().split(QStringLiteral("; ")))
            serverEndExec(pConnection, step);
        ADD_FAILURE() << "no deadlock";
    } catch (const AdoError& error) {
        failure = error;
    }
    EXPECT_TRUE(deadlock.sprung()) << deadlock.problem().toStdString();
    return failure;
}

class AdoServerEnd : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Db = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(Db->problem().isEmpty()) << Db->problem().toStdString();
        serverEndExec(Db->connection(), QStringLiteral("CREATE TABLE t (a VARCHAR(20))"));
        serverEndExec(Db->connection(), GetParam() == DbBackend::SQLite ? QStringLiteral("CREATE TABLE filler (b BLOB)")
                                                                        : QStringLiteral("CREATE TABLE filler (b LONGBLOB)"));
    }
    AdoConnection& connection() { return Db->connection(); }
    std::unique_ptr<vimotest::DbBackendConnection> Db;
};

// Before, the statements after the failure ran on their own and were kept at once, and the
// commit said success: the work before the failure gone, the work after it stored.
TEST_P(AdoServerEnd, StatementsAfterTheDatabaseEndedTheTransactionAreRefusedAndNothingStays)
{
    const bool sqlite = GetParam() == DbBackend::SQLite;
    AdoConnection& db = connection();
    const quint64 victims = db.FDeadlockVictims();
    db.BeginTrans();
    serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('before')"));
    EXPECT_TRUE(db.cTransactionStands());
    const AdoError failure = serverEndTheTransaction(db, GetParam());
    EXPECT_TRUE(failure.transactionEnded()) << failure.message().toStdString();
    EXPECT_EQ(failure.deadlockVictim(), !sqlite);
    EXPECT_EQ(db.FDeadlockVictims() - victims, sqlite ? 0u : 1u);
    EXPECT_EQ(failure.sqlite(), sqlite);
    EXPECT_EQ(failure.code() & (sqlite ? 0xff : 0xffff), sqlite ? SQLITE_FULL : 1213);
    EXPECT_TRUE(db.InTransaction());
    EXPECT_FALSE(db.cTransactionStands());

    // Every later statement of the transaction, a unit of work inside it and its commit.
    try {
        serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('after')"));
        ADD_FAILURE() << "a statement ran after the end";
    } catch (const AdoError& error) {
        EXPECT_TRUE(error.transactionEnded());
        EXPECT_EQ(error.deadlockVictim(), !sqlite) << "the refusal tells why the transaction ended";
    }
    EXPECT_THROW(AdoTransaction unit(db), AdoError);
    if (sqlite) {
        EXPECT_NE(sqlite3_get_autocommit(db.SqliteHandle()), 0) << "a savepoint began a transaction of its own";
    }
    EXPECT_THROW(db.CommitTrans(), AdoError);
    EXPECT_FALSE(db.InTransaction()) << "the refused commit ends the transaction here too";
    if (sqlite)
        serverEndExec(db, QStringLiteral("PRAGMA max_page_count = 1073741823"));
    EXPECT_EQ(serverEndRows(db), QStringList());

    // The next transaction is a transaction again.
    db.BeginTrans();
    serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('next')"));
    db.CommitTrans();
    EXPECT_EQ(serverEndRows(db), QStringList{QStringLiteral("next")});
}

// A unit of work (a savepoint) whose statement ends the transaction undoes nothing itself and
// begins nothing; its owner's rollback ends the transaction without a failure.
TEST_P(AdoServerEnd, AUnitWhoseStatementEndedTheTransactionLeavesItToItsOwner)
{
    AdoConnection& db = connection();
    try {
        AdoTransaction owner(db);
        serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('before')"));
        {
            AdoTransaction unit(db);
            serverEndTheTransaction(db, GetParam());
        }
        EXPECT_TRUE(db.InTransaction());
        EXPECT_FALSE(db.cTransactionStands());
        if (GetParam() == DbBackend::SQLite) {
            EXPECT_NE(sqlite3_get_autocommit(db.SqliteHandle()), 0);
        }
        EXPECT_THROW(owner.cCommit(), AdoError);
    } catch (const AdoError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
    EXPECT_FALSE(db.InTransaction());
    if (GetParam() == DbBackend::SQLite)
        serverEndExec(db, QStringLiteral("PRAGMA max_page_count = 1073741823"));
    EXPECT_EQ(serverEndRows(db), QStringList());
    db.BeginTrans();
    serverEndTheTransaction(db, GetParam());
    EXPECT_NO_THROW(db.RollbackTrans());
    EXPECT_FALSE(db.InTransaction());
}

// A plain refusal of one statement leaves the transaction standing, and a whole run is not
// repeated for it.
TEST_P(AdoServerEnd, APlainRefusalLeavesTheTransactionAndIsNotRunAgain)
{
    AdoConnection& db = connection();
    AdoWholeRun whole(&db);
    const bool done = whole.cRun([&] {
        AdoTransaction transaction(db);
        serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('kept')"));
        try {
            serverEndExec(db, QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        } catch (const AdoError& error) {
            EXPECT_FALSE(error.transactionEnded());
        }
        EXPECT_TRUE(db.cTransactionStands());
        return false;
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(whole.cRuns(), 1);
    EXPECT_FALSE(whole.cVictim());
    EXPECT_EQ(serverEndRows(db), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Backends, AdoServerEnd, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

class AdoServerEndMariaDb : public AdoServerEnd
{
};

// A lock wait's time-out ends the statement alone: what came before it stays with the commit.
TEST_P(AdoServerEndMariaDb, ALockWaitTimeOutRefusesTheStatementOnly)
{
    AdoConnection other;
    other.cCopySettings(connection());
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    serverEndExec(connection(), QStringLiteral("CREATE TABLE u (id INT PRIMARY KEY, v INT)"));
    serverEndExec(connection(), QStringLiteral("INSERT INTO u VALUES (1, 0)"));
    other.BeginTrans();
    serverEndExec(other, QStringLiteral("UPDATE u SET v = 1 WHERE id = 1"));
    AdoConnection& db = connection();
    serverEndExec(db, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    db.BeginTrans();
    serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('before')"));
    try {
        serverEndExec(db, QStringLiteral("UPDATE u SET v = 2 WHERE id = 1"));
        ADD_FAILURE() << "no wait";
    } catch (const AdoError& error) {
        EXPECT_EQ(error.code(), 1205);
        EXPECT_FALSE(error.transactionEnded());
    }
    EXPECT_TRUE(db.cTransactionStands());
    serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('after')"));
    db.CommitTrans();
    other.RollbackTrans();
    EXPECT_EQ(serverEndRows(db), (QStringList{QStringLiteral("after"), QStringLiteral("before")}));
}

// The victim of a deadlock runs again whole, up to the bound; a run inside a transaction that
// was open before is its owner's to repeat.
TEST_P(AdoServerEndMariaDb, AWholeRunIsRepeatedAfterADeadlockAtMostItsAttempts)
{
    AdoConnection& db = connection();
    const struct
    {
        const char* Name;
        int Deadlocks;  // the runs the deadlock catches
        int Attempts;
        bool Owned;  // a transaction open around the whole run
        int Runs;
        bool Done;
    } cases[] = {
        {"one victim, then done", 1, AdoWholeRun::kAttempts, false, 2, true},
        {"a victim each time", 2, 2, false, 2, false},
        {"inside another's transaction", 1, AdoWholeRun::kAttempts, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        serverEndExec(db, QStringLiteral("DELETE FROM t"));
        std::unique_ptr<AdoTransaction> outer;
        if (c.Owned)
            outer = std::make_unique<AdoTransaction>(db);
        int run = 0;
        AdoWholeRun whole(&db, c.Attempts);
        const bool done = whole.cRun([&] {
            ++run;
            AdoTransaction transaction(db);
            serverEndExec(db, QStringLiteral("INSERT INTO t VALUES ('run %1')").arg(run));
            if (run <= c.Deadlocks) {
                try {
                    serverEndTheTransaction(db, DbBackend::MariaDB);
                } catch (...) {
                }
                if (!db.cTransactionStands())
                    return false;
            }
            transaction.cCommit();
            return true;
        });
        outer.reset();
        EXPECT_EQ(done, c.Done);
        EXPECT_EQ(whole.cRuns(), c.Runs);
        EXPECT_EQ(whole.cVictim(), !c.Done);
        EXPECT_EQ(serverEndRows(db), c.Done ? QStringList{QStringLiteral("run %1").arg(c.Runs)} : QStringList());
    }
}

// The second client waits for as long as the first holds the name, hearing what the first does,
// and may give the wait up; without a hook to show it, the wait is bounded. Either way the
// refusal says, in the user's words, what the other does and that the command can be tried again.
TEST_P(AdoServerEndMariaDb, AWaitForAnotherClientsWritersSaysWhatHeDoes)
{
    AdoConnection other;
    other.cCopySettings(connection());
    other.cSetAnswerTimeout(2);
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    AdoConnection& db = connection();
    const QString restoring = AdoConnection::cWriterWorkWords(AdoConnection::WriterWork::RestoringBackup);
    db.BeginTrans();
    db.cSerialiseWriters(QStringLiteral("new project"), QStringLiteral("t"), AdoConnection::WriterWork::RestoringBackup);

    // The hook hears every second of the wait; the holder ends on the third.
    std::vector<AdoConnection::WriterWait> heard;
    AdoConnection::cSetWriterWaitHook([&](const AdoConnection::WriterWait& pWait) {
        heard.push_back(pWait);
        if (!pWait.Ended && pWait.Seconds == 2)
            db.CommitTrans();
        return true;
    });
    other.BeginTrans();
    EXPECT_NO_THROW(other.cSerialiseWriters(QStringLiteral("new project"), QStringLiteral("t"),
                                            AdoConnection::WriterWork::CreatingProject));
    ASSERT_EQ(heard.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(heard[i].Work, restoring);
        EXPECT_EQ(heard[i].Seconds, int(i));
        EXPECT_FALSE(heard[i].Ended);
    }
    EXPECT_TRUE(heard[3].Ended);

    // Now the other holds it, as one who creates a project: given up at the first second.
    heard.clear();
    AdoConnection::cSetWriterWaitHook([&](const AdoConnection::WriterWait& pWait) {
        heard.push_back(pWait);
        return false;
    });
    const quint64 busy = db.FWritersBusyCount();
    AdoWholeRun whole(&db);
    const bool done = whole.cRun([&] {
        try {
            AdoTransaction transaction(db);
            db.cSerialiseWriters(QStringLiteral("new project"), QStringLiteral("t"));
            transaction.cCommit();
            return true;
        } catch (const AdoError&) {
            return false;
        }
    });
    AdoConnection::cSetWriterWaitHook({});
    EXPECT_FALSE(done);
    EXPECT_EQ(whole.cRuns(), 1);
    EXPECT_EQ(db.FWritersBusyCount() - busy, 1u);
    const QString creating = AdoConnection::cWriterWorkWords(AdoConnection::WriterWork::CreatingProject);
    EXPECT_EQ(whole.cWritersBusy().toStdString(),
              (QStringLiteral("Otro usuario del repositorio ") + creating
               + QStringLiteral(".\r\n\r\nEsta operación no se realizó; puede intentarla de nuevo cuando él termine."))
                  .toStdString());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Work, creating);
    EXPECT_TRUE(heard[1].Ended);

    // Without a hook: bounded by half the answer time, and said the same way.
    db.cSetAnswerTimeout(2);
    db.BeginTrans();
    try {
        db.cSerialiseWriters(QStringLiteral("new project"), QStringLiteral("t"));
        ADD_FAILURE() << "two writers of one name at once";
    } catch (const AdoError& error) {
        EXPECT_TRUE(error.writersBusy());
        EXPECT_EQ(kfgAdoUserReason(error), error.message());
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Otro usuario del repositorio ") + creating))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("esperó 1 segundos"))) << error.message().toStdString();
    }
    db.RollbackTrans();
    other.RollbackTrans();
    // With the holder gone, nothing is left to wait for.
    db.BeginTrans();
    EXPECT_NO_THROW(db.cSerialiseWriters(QStringLiteral("new project"), QStringLiteral("t")));
    db.RollbackTrans();
}

INSTANTIATE_TEST_SUITE_P(Server, AdoServerEndMariaDb, ::testing::Values(DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// What the user reads of a database's failure: Spanish, naming a column the database names,
// never the database's own English.
TEST(AdoUserReason, SaysTheDatabasesFailureInTheUsersWords)
{
    const struct
    {
        const char* Message;
        int Code;
        bool Sqlite;
        const char* Expected;
    } cases[] = {
        {"Deadlock found when trying to get lock; try restarting transaction", 1213, false,
         "otro usuario escribía los mismos datos al mismo tiempo"},
        {"Lock wait timeout exceeded; try restarting transaction", 1205, false, "demasiado tiempo"},
        {"Data too long for column 'Description' at row 1", 1406, false, "más largo de lo que admite el campo Description"},
        {"Column 'Name' cannot be null", 1048, false, "el campo Name no admite un valor vacío"},
        {"Incorrect integer value: 'x1' for column `vimotest`.`dbObjectOcc`.`PositionX` at row 1", 1366, false,
         "un valor del campo PositionX no es válido"},
        {"MySQL server has gone away", 2006, false, "se perdió la conexión con el repositorio"},
        {"BeginTrans: the connection is not open", kAdoNotOpen, false, "se perdió la conexión con el repositorio"},
        {"INSERT command denied to user", 1142, false, "no hay permiso para escribir"},
        {"The table 'dbObject' is full", 1114, false, "disco del servidor del repositorio está lleno"},
        {"database or disk is full", SQLITE_FULL, true, "el disco del repositorio está lleno"},
        {"disk I/O error", SQLITE_IOERR_WRITE, true, "no se pudo leer o escribir el archivo"},
        {"out of memory", SQLITE_NOMEM, true, "faltó memoria"},
        {"NOT NULL constraint failed: dbObjectOcc.PositionX", SQLITE_CONSTRAINT_NOTNULL, true,
         "el campo PositionX no admite un valor vacío"},
        {"attempt to write a readonly database", SQLITE_READONLY, true, "no hay permiso para escribir"},
        {"no such table: dbThing", SQLITE_ERROR, true, "le falta una tabla o un campo"},
        {"late update refused", SQLITE_CONSTRAINT_TRIGGER, true, "no cumple una regla de la base de datos"},
        {"late update refused", 1644, false, "no cumple una regla de la base de datos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const AdoError error(QString::fromUtf8(c.Message), c.Code, c.Sqlite);
        const QString reason = kfgAdoUserReason(error);
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.Expected))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QString::fromUtf8(c.Message))) << reason.toStdString();
    }
    AdoError ended(QStringLiteral("the database had ended the transaction"));
    ended.FSetEnded(true);
    EXPECT_TRUE(kfgAdoUserReason(ended).contains(QStringLiteral("deshizo lo que llevaba hecho")));
    EXPECT_TRUE(kfgAdoUserReason(std::runtime_error("boom")).contains(QStringLiteral("error inesperado")));
    // A failure no Spanish reason fits shows the database's own words after the Spanish text: no
    // log is kept, so they are all the user and his DBA have.
    const AdoError other(QStringLiteral("Got error 1 \"Operation not permitted\" from storage engine"), 1030, false);
    EXPECT_EQ(kfgAdoUserReason(other).toStdString(),
              "la base de datos no pudo completar la operación (motivo del servidor: Got error 1 \"Operation not "
              "permitted\" from storage engine)");
    EXPECT_EQ(kfgAdoUserReason(std::runtime_error("boom")).toStdString(), "error inesperado (boom)");
}

}  // namespace
