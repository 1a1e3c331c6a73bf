// The statement observer: every path of the layer that sends a statement tells it the text the
// driver gets, with its bound values, before the statement runs, and its time when it returns.
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoStatementWatch.h"
#include "platform/AdoTransaction.h"

#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

using vimotest::DbBackend;

// What the observer was told, with the rows of t that the statement's own connection showed at
// that moment (-1 where not asked).
struct WatchSeen
{
    AdoConnection* Connection = nullptr;
    QString Text;
    QVariantList Values;
    bool Returned = false;
    bool Failed = false;
    qint64 Nanoseconds = 0;
    int RowsOfT = -1;
    qint64 SinceSending = 0;
};

const QString kWatchCount = QStringLiteral("SELECT COUNT(*) FROM t /* watch */");

class AdoStatementWatchOn : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Db = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(Db->problem().isEmpty()) << Db->problem().toStdString();
        run(QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(20))"));
        adoSetStatementObserver([this](const AdoStatementEvent& pEvent) {
            WatchSeen seen{pEvent.Connection, pEvent.Text, pEvent.Values, pEvent.Returned, pEvent.Failed, pEvent.Nanoseconds};
            if (!pEvent.Returned)
                Clock.start();
            else
                seen.SinceSending = Clock.nsecsElapsed();
            // Asked on the statement's own connection before it runs, as the census explains a
            // statement there.
            if (!pEvent.Returned && pEvent.Text.contains(QStringLiteral("INTO t "))) {
                QSqlQuery count(pEvent.Connection->database());
                if (count.exec(kWatchCount) && count.next())
                    seen.RowsOfT = count.value(0).toInt();
            }
            Seen.push_back(seen);
        });
    }
    void TearDown() override { adoSetStatementObserver(nullptr); }

    AdoConnection& db() { return Db->connection(); }
    bool sqlite() const { return GetParam() == DbBackend::SQLite; }
    void run(const QString& pSql)
    {
        AdoQuery query(&db());
        query.SetSQL(pSql);
        query.ExecSQL();
    }
    // The texts told before they were sent, in order.
    QStringList sent() const
    {
        QStringList texts;
        for (const WatchSeen& seen : Seen)
            if (!seen.Returned)
                texts << seen.Text;
        return texts;
    }
    // Each sending is followed by its return before the next one is sent (a statement runs whole
    // before the next), with the same text and values.
    void expectPaired() const
    {
        for (size_t i = 0; i < Seen.size(); ++i) {
            const bool returned = i % 2 == 1;
            ASSERT_EQ(Seen[i].Returned, returned) << i << ": " << Seen[i].Text.toStdString();
            if (returned) {
                EXPECT_EQ(Seen[i].Text, Seen[i - 1].Text);
                EXPECT_EQ(Seen[i].Values, Seen[i - 1].Values);
                EXPECT_GE(Seen[i].SinceSending, Seen[i].Nanoseconds) << "the time is within the statement's run";
            }
        }
    }

    std::unique_ptr<vimotest::DbBackendConnection> Db;
    std::vector<WatchSeen> Seen;
    QElapsedTimer Clock;
};

// Each way a query sends its statement: the text with the layer's rewriting, the values bound at
// its markers, told while the statement had not yet run (its row not there) and when it returned.
TEST_P(AdoStatementWatchOn, EachPathTellsTheTextAsSentWithItsValuesBeforeItRuns)
{
    const bool lite = sqlite();
    struct Case
    {
        const char* Path;
        std::function<void(AdoQuery&)> Run;
        QString Text;
        QVariantList Values;
        bool Inserts;
    };
    const QString concat = lite ? QStringLiteral("||") : QStringLiteral("&");
    const std::vector<Case> cases = {
        {"a command without markers, as text",
         [](AdoQuery& q) { q.SetSQL(QStringLiteral("INSERT INTO t (a, b) VALUES (1, 'uno')")); q.ExecSQL(); },
         QStringLiteral("INSERT INTO t (a, b) VALUES (1, 'uno')"), {}, true},
        {"a command with markers, through the engine's library",
         [](AdoQuery& q) {
             q.SetSQL(QStringLiteral("INSERT INTO t (a, b) VALUES (:A, :B)"));
             q.ParamByName(QStringLiteral("A"))->SetValue(2);
             q.ParamByName(QStringLiteral("B"))->SetValue(QStringLiteral("dos"));
             q.ExecSQL();
         },
         QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {2, QStringLiteral("dos")}, true},
        {"a value of a kind the driver binds",
         [](AdoQuery& q) {
             q.SetSQL(QStringLiteral("INSERT INTO t (b, a) VALUES (:B, :A)"));
             q.ParamByName(QStringLiteral("A"))->SetValue(QVariant::fromValue(quint32(3)));
             q.ParamByName(QStringLiteral("B"))->SetValue(true);
             q.ExecSQL();
         },
         QStringLiteral("INSERT INTO t (b, a) VALUES (?, ?)"), {1, QVariant::fromValue(quint32(3))}, true},
        {"a read with markers, kept prepared",
         [](AdoQuery& q) {
             q.SetSQL(QStringLiteral("SELECT a FROM t WHERE a > :Least ORDER BY a"));
             q.ParamByName(QStringLiteral("Least"))->SetValue(0);
             q.Open();
         },
         QStringLiteral("SELECT a FROM t WHERE a > ? ORDER BY a"), {0}, false},
        {"a read without markers, Access forms rewritten",
         [](AdoQuery& q) { q.SetSQL(QStringLiteral("SELECT b & 'x' AS c FROM t ORDER BY a")); q.Open(); },
         QStringLiteral("SELECT b %1 'x' AS c FROM t ORDER BY a").arg(concat), {}, false},
        {"a command with a time bound of its own",
         [](AdoQuery& q) {
             q.SetCommandTimeout(7);
             q.SetSQL(QStringLiteral("UPDATE t SET b = :B WHERE a = 1"));
             q.ParamByName(QStringLiteral("B"))->SetValue(QStringLiteral("uno"));
             q.ExecSQL();
         },
         (lite ? QString() : QStringLiteral("SET STATEMENT max_statement_time=7 FOR ")) + QStringLiteral("UPDATE t SET b = ? WHERE a = 1"),
         {QStringLiteral("uno")}, false},
    };
    int rows = 0;
    for (const Case& c : cases) {
        Seen.clear();
        AdoQuery query(&db());
        c.Run(query);
        SCOPED_TRACE(c.Path);
        // The first bound statement of a server's session asks what server it is first.
        while (Seen.size() > 2 && Seen.front().Text == QStringLiteral("SELECT VERSION()"))
            Seen.erase(Seen.begin());
        ASSERT_EQ(Seen.size(), 2u) << sent().join(u'|').toStdString();
        expectPaired();
        EXPECT_EQ(Seen[0].Connection, &db());
        EXPECT_EQ(Seen[0].Text, c.Text);
        EXPECT_EQ(Seen[0].Values, c.Values);
        EXPECT_FALSE(Seen[1].Failed);
        if (c.Inserts) {
            EXPECT_EQ(Seen[0].RowsOfT, rows) << "told after the statement ran";
            ++rows;
        }
    }
}

// The time told is the statement's: a read's rows included, and a forward pass's up to its last
// row, told only once the pass has read it.
TEST_P(AdoStatementWatchOn, TheTimeToldSpansTheStatementsRun)
{
    AdoQuery query(&db());
    const QString slow = sqlite() ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400000)"
                                                   " SELECT COUNT(*) FROM n")
                                  : QStringLiteral("SELECT SLEEP(0.3)");
    query.SetSQL(slow);
    QElapsedTimer outside;
    outside.start();
    query.Open();
    const qint64 whole = outside.nsecsElapsed();
    ASSERT_EQ(Seen.size(), 2u);
    expectPaired();
    EXPECT_GT(Seen[1].Nanoseconds, 0);
    EXPECT_LE(Seen[1].Nanoseconds, whole);
    if (!sqlite()) {
        EXPECT_GE(Seen[1].Nanoseconds, 300'000'000) << "the server's sleep is the statement's time";
    }

    for (int i = 0; i < 3; ++i)
        run(QStringLiteral("INSERT INTO t (a) VALUES (%1)").arg(i));
    Seen.clear();
    query.SetSQL(QStringLiteral("SELECT a FROM t ORDER BY a"));
    query.OpenForward();
    query.Next();
    query.Next();
    // On SQLite the pass reads its rows as it goes: its statement has not returned yet.
    EXPECT_EQ(Seen.size(), sqlite() ? 1u : 2u);
    query.Next();
    EXPECT_TRUE(query.Eof());
    ASSERT_EQ(Seen.size(), 2u);
    expectPaired();
    EXPECT_FALSE(Seen[1].Failed);
}

// Transactions, units of work inside them and a statement the database refuses.
TEST_P(AdoStatementWatchOn, TransactionsSavepointsAndFailuresAreTold)
{
    AdoConnection& connection = db();
    connection.BeginTrans();
    {
        AdoTransaction unit(connection);
        run(QStringLiteral("INSERT INTO t (a) VALUES (5)"));
        unit.cCommit();
    }
    EXPECT_THROW(run(QStringLiteral("INSERT INTO missing (a) VALUES (1)")), AdoError);
    connection.RollbackTrans();
    connection.BeginTrans();
    connection.CommitTrans();
    expectPaired();
    const QStringList texts = sent();
    ASSERT_GE(texts.size(), 7) << texts.join(u'|').toStdString();
    // On SQLite a transaction begins as a writer of the file.
    const QString begin = sqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    EXPECT_EQ(texts[0], begin);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("SAVEPOINT vimo_unit_"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("INSERT INTO t (a) VALUES (5)"));
    EXPECT_EQ(texts[3], QStringLiteral("RELEASE SAVEPOINT ") + texts[1].mid(10));
    EXPECT_EQ(texts[4], QStringLiteral("INSERT INTO missing (a) VALUES (1)"));
    const auto refused = std::find_if(Seen.begin(), Seen.end(), [](const WatchSeen& pSeen) {
        return pSeen.Returned && pSeen.Text.contains(QStringLiteral("missing"));
    });
    ASSERT_NE(refused, Seen.end());
    EXPECT_TRUE(refused->Failed);
    // The server's probe of the transaction after the failure is told too.
    EXPECT_EQ(texts.mid(texts.size() - 3),
              (QStringList{QStringLiteral("ROLLBACK"), begin, QStringLiteral("COMMIT")}));
    for (const WatchSeen& seen : Seen)
        if (seen.Text != texts[4]) {
            EXPECT_FALSE(seen.Failed) << seen.Text.toStdString();
        }
}

// A session opened and a read-only session's read (on a server read row by row through the
// client library), told on the session that sends them.
TEST_P(AdoStatementWatchOn, SessionsTellTheirOpeningAndReadOnlyReads)
{
    run(QStringLiteral("INSERT INTO t (a) VALUES (8)"));
    AdoConnection reader;
    reader.cCopySettings(db());
    reader.cSetReadOnly(true);
    Seen.clear();
    QString problem;
    ASSERT_TRUE(reader.cOpen(&problem)) << problem.toStdString();
    const QStringList opening = sent();
    EXPECT_TRUE(opening.contains(sqlite() ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("SET SESSION TRANSACTION READ ONLY")))
        << opening.join(u'|').toStdString();
    Seen.clear();
    AdoQuery query(&reader);
    query.SetSQL(QStringLiteral("SELECT a FROM t"));
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsInteger(), 8);
    expectPaired();
    // The server's session is checked before the read, and the read is sent as written.
    ASSERT_FALSE(sent().isEmpty());
    EXPECT_EQ(sent().last(), QStringLiteral("SELECT a FROM t"));
    EXPECT_EQ(Seen.back().Connection, &reader);
}

// With the observer cleared nothing is told.
TEST_P(AdoStatementWatchOn, NothingIsToldOnceCleared)
{
    adoSetStatementObserver(nullptr);
    EXPECT_FALSE(AdoStatementWatch::cObserved());
    run(QStringLiteral("INSERT INTO t (a) VALUES (1)"));
    db().BeginTrans();
    db().CommitTrans();
    EXPECT_TRUE(Seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, AdoStatementWatchOn, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// On a server a text that ends in a blank runs inside a savepoint of its own, whose statements,
// and the read of the server's notes after it, are told around it.
class AdoStatementWatchServer : public AdoStatementWatchOn
{
};

TEST_P(AdoStatementWatchServer, TheServersCutCheckIsTold)
{
    AdoQuery query(&db());
    query.SetSQL(QStringLiteral("INSERT INTO t (a, b) VALUES (1, :B)"));
    query.ParamByName(QStringLiteral("B"))->SetValue(QStringLiteral("fin "));
    query.ExecSQL();
    expectPaired();
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("BEGIN"), QStringLiteral("INSERT INTO t (a, b) VALUES (1, ?)"), QStringLiteral("COMMIT")}));
    query.ParamByName(QStringLiteral("B"))->SetValue(QStringLiteral("veinte letras justas   "));
    db().BeginTrans();
    Seen.clear();
    EXPECT_THROW(query.ExecSQL(), AdoError) << sent().join(u'|').toStdString();
    db().RollbackTrans();
    const QStringList texts = sent();
    ASSERT_GE(texts.size(), 4) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.mid(0, 4), (QStringList{QStringLiteral("SAVEPOINT vimo_cut"), QStringLiteral("INSERT INTO t (a, b) VALUES (1, ?)"),
                                            QStringLiteral("SHOW WARNINGS"), texts[3]}));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("SELECT DISTINCT COLUMN_NAME FROM information_schema.COLUMNS")))
        << texts[3].toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("ROLLBACK TO SAVEPOINT vimo_cut")));
}

INSTANTIATE_TEST_SUITE_P(Server, AdoStatementWatchServer, ::testing::Values(DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// On SQLite the texts told are those the library itself runs, statement for statement.
TEST(AdoStatementWatchSqlite, TheTextsToldAreThoseTheLibraryRuns)
{
    vimotest::DbBackendConnection db(DbBackend::SQLite);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    QStringList told, ran;
    adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
        if (!pEvent.Returned)
            told << pEvent.Text;
    });
    sqlite3_trace_v2(
        db.connection().SqliteHandle(), SQLITE_TRACE_STMT,
        [](unsigned, void* pRan, void* pStatement, void*) {
            static_cast<QStringList*>(pRan)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(pStatement))));
            return 0;
        },
        &ran);
    AdoQuery query(&db.connection());
    const auto exec = [&](const QString& pSql, const QVariantList& pValues = {}) {
        query.SetSQL(pSql);
        for (int i = 0; i < pValues.size(); ++i)
            query.Params(i)->SetValue(pValues[i]);
        query.ExecSQL();
    };
    exec(QStringLiteral("CREATE TABLE u (a INTEGER, b TEXT)"));
    db.connection().BeginTrans();
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("INSERT INTO u (a, b) VALUES (:A, :B & 'x')"), {i, QStringLiteral("v")});
    {
        AdoTransaction unit(db.connection());
        exec(QStringLiteral("UPDATE u SET b = :B WHERE a = :A"), {QStringLiteral("w"), QVariant::fromValue(quint32(1))});
    }
    db.connection().CommitTrans();
    query.SetSQL(QStringLiteral("SELECT a FROM u WHERE a >= :A"));
    query.Params(0)->SetValue(1);
    query.OpenForward();
    while (!query.Eof())
        query.Next();
    sqlite3_trace_v2(db.connection().SqliteHandle(), 0, nullptr, nullptr);
    adoSetStatementObserver(nullptr);
    // Qt's driver numbers the markers it is given before the library prepares them.
    static const QRegularExpression numbered(QStringLiteral(":[0-9]+"));
    for (QString& text : ran)
        text.replace(numbered, QStringLiteral("?"));
    EXPECT_EQ(told, ran) << told.join(u'|').toStdString() << "\n" << ran.join(u'|').toStdString();
    EXPECT_GE(told.size(), 9) << told.join(u'|').toStdString();
}

}  // namespace
