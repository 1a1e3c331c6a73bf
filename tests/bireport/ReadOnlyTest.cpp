// The report's read-only session: what it refuses before the database sees it, and proof on both
// databases that typed statements, stack files and server-file functions change nothing.

#include "bireport/BiWorld.h"
#include "bireport/kClassBIStack.h"
#include "bireport/kClassSQLQuery.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSqlText.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSqlQuery>
#include <QLabel>
#include <QTextEdit>

#include <gtest/gtest.h>

using vimotest::DbBackend;

TEST(ReadOnlyStatement, RefusesAllButOneQuery)
{
    // Each row gives the verdict wanted with the second argument of adoReadOnlyRefusal false, then
    // true. The rows that split hold file access, INTO, or text that MySQL reads its own way. In
    // the hash row the quote belongs to a comment that ends at the line break, so LOAD_FILE after
    // it is live. In the row with it\'s, the backslash keeps the string open past the inner quote;
    // a scan without that rule would close it there and take LOAD_FILE for part of the next
    // string.
    const struct { const char* sql; bool sqliteOk; bool mysqlOk; } cases[] = {
        {"SELECT a FROM t", true, true},
        {"  (SELECT a FROM t) ; ", true, true},
        {"/* note */ select a from t -- end", true, true},
        {"WITH x AS (SELECT 1 AS a) SELECT a FROM x", true, true},
        {"SELECT a FROM t; DELETE FROM t", false, false},
        {"SELECT a FROM t;SELECT b FROM t", false, false},
        {"SELECT ';' FROM t WHERE a = 'x;y'", true, true},
        {"DELETE FROM t WHERE x IN (SELECT y FROM u)", false, false},
        {"UPDATE t SET a = (SELECT b FROM u)", false, false},
        {"INSERT INTO t SELECT * FROM u", false, false},
        {"PRAGMA query_only = 0", false, false},
        {"SELECT a INTO OUTFILE '/tmp/x' FROM t", true, false},
        {"SELECT a FROM t INTO @v", true, false},
        {"SELECT LOAD_FILE('/etc/passwd') FROM t", true, false},
        {"SELECT load_file ('/etc/passwd') AS f FROM t", true, false},
        {"SELECT 'INTO' AS w, 'LOAD_FILE' AS l FROM t", true, true},
        {"SELECT a /*! INTO OUTFILE '/tmp/x' */ FROM t", true, false},
        {"SELECT a FROM t # '\n, LOAD_FILE('x')", true, false},
        {"SELECT 'it\\'s' AS a, LOAD_FILE('x') FROM t", true, false},
        {"SELECT intonation, into_x FROM t", true, true},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // An empty return means the statement is accepted, so isEmpty is what the table's flag is
        // compared with.
        EXPECT_EQ(adoReadOnlyRefusal(sql, false).isEmpty(), c.sqliteOk) << c.sql;
        EXPECT_EQ(adoReadOnlyRefusal(sql, true).isEmpty(), c.mysqlOk) << c.sql;
    }
}

// Holds no state of its own: the parameter picks the database, and the test body builds its world
// from it.
class ReadOnlySession : public ::testing::TestWithParam<DbBackend>
{
};

// Each bad statement is refused with the open error, and the repository (every table's rows and,
// on SQLite, the file's bytes) is the same afterwards.
TEST_P(ReadOnlySession, WritesAndServerFilesAreRefused)
{
    bitest::BiWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    QString problem;
    auto session = world.readOnly(&problem);
    ASSERT_TRUE(session) << problem.toStdString();
    // Taken before the first statement, or a change made by one of them would be in both snapshots
    // and go unnoticed.
    const QString before = world.state();
    AdoQuery result(session.get());

    QStringList bad = {
        QStringLiteral("UPDATE dbModel SET Name = (SELECT Name FROM dbGroup WHERE GroupID = 'x')"),
        QStringLiteral("SELECT Name FROM dbModel; DELETE FROM dbModel"),
        QStringLiteral("SELECT Name FROM dbModel;DELETE FROM dbObject"),
    };
    // The folder is new, so a file found there at the end can only come from one of the INTO
    // statements below. SQLite gets none of them, which leaves that last check nothing to catch
    // there.
    const QString outFile = vimotest::newTempDir() + QStringLiteral("/out.txt");
    if (GetParam() == DbBackend::MariaDB) {
        bad << QStringLiteral("SELECT Name INTO OUTFILE '%1' FROM dbModel").arg(outFile)
            << QStringLiteral("SELECT Name FROM dbModel INTO DUMPFILE '%1'").arg(outFile)
            << QStringLiteral("SELECT LOAD_FILE('/etc/hostname') AS f FROM dbModel");
    }
    kClassSQLQuery query;
    for (const QString& sql : bad) {
        // Emptied for each statement, since the count of one message further down must belong to
        // this statement alone.
        world.messages.texts.clear();
        // Typed statements that pass the keyword check reach the session and are refused there.
        if (query.cParseSQL(sql, false)) {
            // cOpen turns the refusal into a false return and a message, whereas Open and ExecSQL
            // on the query object below let the AdoError out.
            EXPECT_FALSE(query.cOpen(&result)) << sql.toStdString();
            ASSERT_EQ(world.messages.texts.size(), 1) << sql.toStdString();
            EXPECT_TRUE(world.messages.texts[0].startsWith(QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query:")));
        }
        // The session refuses them whatever the caller checked.
        result.SetSQL(sql);
        EXPECT_THROW(result.Open(), AdoError) << sql.toStdString();
        EXPECT_THROW(result.ExecSQL(), AdoError) << sql.toStdString();
    }
    // A typed INSERT ... SELECT keeps only its SELECT: the parse drops what stands before it.
    ASSERT_TRUE(query.cParseSQL(QStringLiteral("INSERT INTO dbModelType (ModelType, Description) SELECT 999, Description"
                                               " FROM dbModelType WHERE ModelType = 1"),
                                true));
    EXPECT_EQ(query.cGetSQL(), QStringLiteral("SELECT 999, Description FROM dbModelType WHERE ModelType = 1"));
    EXPECT_TRUE(query.cOpen(&result));
    // Set straight on the query object, the INSERT is not cut down to its SELECT and is refused
    // whole.
    result.SetSQL(QStringLiteral("INSERT INTO dbModelType (ModelType, Description) SELECT 999, Description FROM dbModelType"));
    EXPECT_THROW(result.Open(), AdoError);

    // The database's own guard stands behind the statement check.
    for (const char* write : {"DELETE FROM dbObject", "UPDATE dbModel SET Name = 'x'",
                              "CREATE TABLE dbExtra (a INTEGER)"}) {
        // A QSqlQuery on the session's connection goes round AdoQuery and its text check, so a
        // failure here comes from the database connection itself.
        QSqlQuery raw(session->database());
        EXPECT_FALSE(raw.exec(QString::fromUtf8(write))) << write;
    }
    EXPECT_FALSE(QFile::exists(outFile));

    // A DELETE loaded from a stack file and run again.
    const QString stackFile = vimotest::newTempDir() + QStringLiteral("/pila.sql");
    QFile file(stackFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("DELETE FROM dbObject WHERE ObjectID IN (SELECT ObjectID FROM dbObject)\r\n");
    file.close();
    QTextEdit editor;
    QLabel counter;
    kClassBIStack stack;
    ASSERT_TRUE(stack.cSetControls(&result, &editor, &counter));
    ASSERT_TRUE(stack.cImport(stackFile));
    // Loading the file is allowed; the refusal comes when it is run, and LastSQL then holds the
    // model count and not the DELETE.
    EXPECT_THROW(stack.cExecute(true), AdoError);
    EXPECT_EQ(stack.LastSQL, QStringLiteral("SELECT COUNT(*) AS QuantModel FROM dbModel"));

    // Reading still works.
    result.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM dbObjectOcc"));
    result.Open();
    EXPECT_EQ(result.Fields(0)->AsInteger(), 5);
    // The session is let go first, so the final snapshot shows what remains once it is gone.
    session.reset();
    EXPECT_EQ(world.state(), before);
}

// The string from the generator becomes part of the test name, so GoogleTest needs it to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ReadOnlySession, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
