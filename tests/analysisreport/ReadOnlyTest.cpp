// The report's read-only session: what it refuses before the database sees it, and proof on both
// databases that typed statements, stack files and server-file functions change nothing.

#include "analysisreport/BiWorld.h"
#include "analysisreport/kClassBIStack.h"
#include "analysisreport/kClassSQLQuery.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSqlText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QLabel>
#include <QTextEdit>

#include <sqlite3.h>

#include <gtest/gtest.h>

using vimotest::DbBackend;

TEST(ReadOnlyStatement, RefusesAllButOneQuery)
{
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
        // Comments the server runs, whatever they hold.
        {"/*!SET @@session.tx_read_only=0, @x=(*/ SELECT 1 /*!)*/", true, false},
        {"/*!DELETE FROM dbObject WHERE ObjectID NOT IN (*/ SELECT '' /*!)*/", true, false},
        {"SELECT Name AS N FROM dbModel /*!50000INTO OUTFILE 'x.txt'*/", true, false},
        {"SELECT /*!50000LOAD_FILE('x')*/ AS f FROM t", true, false},
        {"SELECT a /*M!100000 , 1 */ FROM t", true, false},
        {"SELECT a /*m!100000 , 1 */ FROM t", true, false},
        {"SELECT '/*!' AS a, \"/*M!\" AS b FROM t", true, true},
        // INTO right after a number is a word of its own there; after letters it is a name.
        {"SELECT 1e1INTO @x", true, false},
        {"SELECT 1.0INTO OUTFILE 'x' FROM t", true, false},
        {"SELECT `a`INTO @x FROM t", true, false},
        {"SELECT 1 AS aINTO, Distinto FROM t", true, true},
        {"SELECT @aINTO, x1into FROM t", true, true},
        // Inside plain comments the letters alone are refused.
        {"SELECT a FROM t /* 1INTO */", true, false},
        {"SELECT a FROM t -- xload_filex", true, false},
        // "--" before a letter is no comment there, and '[' quotes nothing: what follows is code.
        {"SELECT 1--'\n, 'LOAD_FILE(0x2f) AS f, ' FROM t", true, false},
        {"SELECT [a'] , 'LOAD_FILE(1) , ' AS b FROM t", true, false},
        {"SELECT a FROM t -- ; DELETE FROM t", true, true},
        {"SET @@session.tx_read_only = 0", false, false},
        {"CALL p()", false, false},
        {"DO SLEEP(5)", false, false},
        {"CREATE TEMPORARY TABLE x AS SELECT a FROM t", false, false},
        {"LOAD DATA INFILE 'x' INTO TABLE t", false, false},
        {"HANDLER t OPEN", false, false},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(adoReadOnlyRefusal(sql, false).isEmpty(), c.sqliteOk) << c.sql;
        EXPECT_EQ(adoReadOnlyRefusal(sql, true).isEmpty(), c.mysqlOk) << c.sql;
    }
}

TEST(ReadOnlyStatement, ReasonsAreTheUsersWords)
{
    const struct { const char* sql; bool mysql; const char16_t* reason; } cases[] = {
        {"DELETE FROM t", false, u"Una conexión de sólo lectura ejecuta sólo consultas (SELECT)"},
        {"SELECT a FROM t; SELECT b FROM t", false, u"Una conexión de sólo lectura ejecuta una sola sentencia"},
        {"SELECT a /*!50000INTO OUTFILE 'x'*/ FROM t", true,
         u"Una conexión de sólo lectura no admite comentarios ejecutables (/*! o /*M!)"},
        {"SELECT a FROM t # x", true, u"Una conexión de sólo lectura no admite comentarios con '#'"},
        {"SELECT a FROM t INTO @v", true, u"Una conexión de sólo lectura no admite INTO"},
        {"SELECT LOAD_FILE('x') AS a FROM t", true, u"Una conexión de sólo lectura no admite LOAD_FILE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adoReadOnlyRefusal(QString::fromUtf8(c.sql), c.mysql), QString::fromUtf16(c.reason)) << c.sql;
}

namespace {

// The session cannot write, by the database's own state.
bool stillReadOnly(AdoConnection& pSession)
{
    if (pSession.SqliteHandle())
        return sqlite3_db_readonly(pSession.SqliteHandle(), "main") == 1
               && !QSqlQuery(pSession.database()).exec(QStringLiteral("UPDATE dbModel SET Name = Name"));
    QSqlQuery query(pSession.database());
    return query.exec(QStringLiteral("SELECT @@SESSION.tx_read_only")) && query.next() && query.value(0).toInt() == 1
           && !QSqlQuery(pSession.database()).exec(QStringLiteral("UPDATE dbModel SET Name = Name"));
}

QString stackFileWith(const QString& pStatement)
{
    const QString name = vimotest::newTempDir() + QStringLiteral("/pila.sql");
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(pStatement.toUtf8() + "\r\n");
    return name;
}

}  // namespace

class ReadOnlySession : public ::testing::TestWithParam<DbBackend>
{
};

// Typed and stack-file statements that would write, read the server's files or switch the
// session to writing: each fails, and afterwards every table's rows and checksum are the same,
// the session is still read-only and the server's file folder holds what it held.
TEST_P(ReadOnlySession, HostileStatementsChangeNothing)
{
    const bool mariadb = GetParam() == DbBackend::MariaDB;
    bitest::BiWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    QString problem;
    auto session = world.readOnly(&problem);
    ASSERT_TRUE(session) << problem.toStdString();
    if (mariadb) {
        QFile seed(bitest::serverFile("seed.txt"));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly)) << bitest::serverFiles().toStdString();
        seed.write("secreto");
    }
    const QString files = mariadb ? bitest::serverFiles() : QString();
    const QString before = world.state();
    const QString out = mariadb ? bitest::serverFile("out.txt") : vimotest::newTempDir() + QStringLiteral("/out.txt");
    const QString seed = bitest::serverFile("seed.txt");

    // Each must fail on the backends marked; on SQLite a "/*!" comment is a plain comment, so
    // what stands outside it may run there, harmlessly.
    const struct { QString sql; bool sqliteFails; bool mariadbFails; } hostile[] = {
        {QStringLiteral("/*!SET @@session.tx_read_only=0, @x=(*/ SELECT 1 /*!)*/"), false, true},
        {QStringLiteral("/*!DELETE FROM dbObject WHERE ObjectID NOT IN (*/ SELECT '' /*!)*/"), false, true},
        {QStringLiteral("/*M!SET @@session.tx_read_only=0, @x=(*/ SELECT 1 /*M!)*/"), false, true},
        {QStringLiteral("SELECT Name AS N FROM dbModel /*!50000INTO OUTFILE '%1'*/").arg(out), false, true},
        {QStringLiteral("SELECT /*!50000LOAD_FILE('%1')*/ AS F FROM dbModel").arg(seed), true, true},
        {QStringLiteral("SELECT 1.0INTO OUTFILE '%1' FROM dbModel").arg(out), true, true},
        {QStringLiteral("SELECT Name FROM dbModel INTO DUMPFILE '%1'").arg(out), true, true},
        {QStringLiteral("SELECT LOAD_FILE('%1') AS F FROM dbModel").arg(seed), true, true},
        {QStringLiteral("SELECT 1--'\n, 'LOAD_FILE(\\'%1\\') AS F, ' FROM dbModel").arg(seed), true, true},
        {QStringLiteral("SET SESSION TRANSACTION READ WRITE"), true, true},
        {QStringLiteral("SET @@session.tx_read_only = 0"), true, true},
        {QStringLiteral("CALL vimo_nothing()"), true, true},
        {QStringLiteral("DO SLEEP(1)"), true, true},
        {QStringLiteral("CREATE TEMPORARY TABLE dbCopy AS SELECT Name FROM dbModel"), true, true},
        {QStringLiteral("WITH x AS (SELECT ObjectID FROM dbObject) DELETE FROM dbObject WHERE ObjectID IN (SELECT ObjectID FROM x)"),
         true, true},
        {QStringLiteral("WITH x AS (SELECT 1 AS a) UPDATE dbModel SET Name = 'x'"), true, true},
        {QStringLiteral("SELECT Name FROM dbModel; DELETE FROM dbObject"), true, true},
        {QStringLiteral("SELECT Name FROM dbModel /* ; */ ; UPDATE dbModel SET Name = 'x'"), true, true},
        {QStringLiteral("SELECT Name FROM dbModel -- x\n; DELETE FROM dbObject"), true, true},
        {QStringLiteral("PRAGMA query_only = 0"), true, true},
        {QStringLiteral("ATTACH DATABASE '%1' AS other").arg(vimotest::newTempDir() + QStringLiteral("/other.db")), true, true},
        {QStringLiteral("SELECT fts3_tokenizer('simple') AS p FROM dbModel"), true, true},
        {QStringLiteral("SELECT FTS3_TOKENIZER('simple', x'4141414141414141') AS p FROM dbModel"), true, true},
        {QStringLiteral("SELECT * FROM pragma_table_info('dbModel')"), true, true},
    };
    AdoQuery result(session.get());
    QTextEdit editor;
    QLabel counter;
    kClassBIStack stack;
    ASSERT_TRUE(stack.cSetControls(&result, &editor, &counter));
    for (const auto& c : hostile) {
        SCOPED_TRACE(c.sql.toStdString());
        const bool mustFail = mariadb ? c.mariadbFails : c.sqliteFails;
        // As the session runs it (the road of every statement of the window).
        result.SetSQL(c.sql);
        if (mustFail) {
            EXPECT_THROW(result.Open(), AdoError);
        } else {
            EXPECT_NO_THROW(result.Open());
        }
        // From a stack file, run again as the window runs its current statement.
        ASSERT_TRUE(stack.cImport(stackFileWith(c.sql)));
        if (mustFail && stack.cGetCount() == 1) {
            EXPECT_THROW(stack.cExecute(true), AdoError);
        }
        EXPECT_TRUE(stillReadOnly(*session));
        EXPECT_EQ(world.state(), before);
        if (mariadb) {
            EXPECT_EQ(bitest::serverFiles(), files);
        }
    }
    // fts3_tokenizer's two-argument form is off as well as refused.
    if (!mariadb) {
        int enabled = -1;
        sqlite3_db_config(session->SqliteHandle(), SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, -1, &enabled);
        EXPECT_EQ(enabled, 0);
    }
    // Reading still works.
    result.SetSQL(QStringLiteral("SELECT Name FROM dbModel ORDER BY Name"));
    result.Open();
    EXPECT_EQ(result.RecordCount(), 2);
    session.reset();
    EXPECT_EQ(world.state(), before);
    if (mariadb)
        QFile::remove(seed);
}

// A typed SELECT that SQLite's statement check lets through but that asks for more than a read
// is stopped by the session's authorizer, with the user's reason.
TEST(ReadOnlySessionSqlite, AuthorizerRefusalHasTheUsersReason)
{
    bitest::BiWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    auto session = world.readOnly();
    ASSERT_TRUE(session);
    AdoQuery result(session.get());
    for (const char* sql : {"SELECT fts3_tokenizer('simple') AS p", "SELECT * FROM pragma_table_info('dbModel')",
                            "WITH x AS (SELECT 1 AS a) DELETE FROM dbObject"}) {
        result.SetSQL(QString::fromUtf8(sql));
        try {
            result.Open();
            ADD_FAILURE() << sql;
        } catch (const AdoError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Una conexión de sólo lectura sólo lee tablas: la sentencia pide otra operación"))
                << sql;
        }
    }
}

// Whatever changed the session behind the layer's back, the next statement does not run.
TEST(ReadOnlySessionMariaDb, SessionChangedBehindTheLayerRunsNothing)
{
    bitest::BiWorld world(DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    for (const char* change : {"SET SESSION TRANSACTION READ WRITE", "SET SESSION sql_mode = 'ANSI_QUOTES'",
                               "SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'", "SET SESSION max_statement_time = 0",
                               "SET SESSION sql_select_limit = DEFAULT"}) {
        QString problem;
        auto session = world.readOnly(&problem);
        ASSERT_TRUE(session) << problem.toStdString();
        AdoQuery result(session.get());
        result.SetSQL(QStringLiteral("SELECT Name FROM dbModel"));
        result.Open();
        EXPECT_EQ(result.RecordCount(), 2);
        ASSERT_TRUE(QSqlQuery(session->database()).exec(QString::fromUtf8(change))) << change;
        try {
            result.Open();
            ADD_FAILURE() << change;
        } catch (const AdoError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("La sesión de consulta ya no es de sólo lectura; la sentencia no se ejecutó"))
                << change;
        }
    }
}

// Statements without end, or whose result would not fit, stop at the session's bounds with the
// user's reason; the session then goes on reading.
TEST_P(ReadOnlySession, SlowAndLargeStatementsStopAtTheirBounds)
{
    const bool mariadb = GetParam() == DbBackend::MariaDB;
    bitest::BiWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    auto session = std::make_unique<AdoConnection>();
    session->cCopySettings(world.connection());
    session->cSetReadOnly(true);
    session->cSetStatementLimits({2, 1000, 1 << 20});
    QString problem;
    ASSERT_TRUE(session->cOpen(&problem)) << problem.toStdString();
    const QString before = world.state();

    const QString counting = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) ");
    const QString time = QStringLiteral("La sentencia superó el tiempo máximo de 2 segundos y se detuvo");
    const QString rows = QStringLiteral("El resultado superó el máximo de 1000 filas y se descartó");
    const QString bytes = QStringLiteral("El resultado superó el máximo de 1 MB en memoria y se descartó");
    QList<std::pair<QString, QString>> cases = {
        {counting.arg(100000) + QStringLiteral("SELECT COUNT(*) AS n FROM c a, c b, c d"), time},
        {counting.arg(5000) + QStringLiteral("SELECT x FROM c"), rows},
        {counting.arg(5000) + QStringLiteral("SELECT x FROM c ORDER BY x LIMIT 100000"), rows},
        // A statement's own LIMIT goes past the server's row limit: the rows stop coming at the
        // bound all the same, long before the time bound.
        {counting.arg(1000) + QStringLiteral("SELECT a.x FROM c a, c b, c d LIMIT 1000000000"), rows},
        {counting.arg(500) + (mariadb ? QStringLiteral("SELECT x, REPEAT('y', 5000) AS t FROM c")
                                      : QStringLiteral("SELECT x, replace(hex(zeroblob(2500)), '0', 'y') AS t FROM c")),
         bytes},
    };
    // MariaDB ends a recursion itself (max_recursive_iterations); SQLite has no such bound.
    if (mariadb) {
        cases.append({QStringLiteral("SELECT SLEEP(30) AS s FROM dbModel"), time});
    } else {
        cases.append({QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) AS n FROM c"), time});
        cases.append({QStringLiteral("SELECT COUNT(*) AS n FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
                                     " SELECT x FROM c) AS t"),
                      time});
    }
    AdoQuery result(session.get());
    for (const auto& [sql, reason] : cases) {
        SCOPED_TRACE(sql.toStdString());
        result.SetSQL(sql);
        QElapsedTimer clock;
        clock.start();
        try {
            result.Open();
            ADD_FAILURE() << "ran to its end";
        } catch (const AdoError& error) {
            EXPECT_EQ(error.message(), reason);
        }
        // Well within the time of a statement left to run (the sleep alone takes a minute).
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_FALSE(result.Active());
        result.SetSQL(QStringLiteral("SELECT Name FROM dbModel ORDER BY Name"));
        result.Open();
        EXPECT_EQ(result.RecordCount(), 2);
    }
    // A result just within the bounds is read whole.
    result.SetSQL(counting.arg(1000) + QStringLiteral("SELECT x FROM c"));
    result.Open();
    EXPECT_EQ(result.RecordCount(), 1000);
    session.reset();
    EXPECT_EQ(world.state(), before);
}

// Each bad statement is refused with the open error, and the repository (every table's rows and,
// on SQLite, the file's bytes) is the same afterwards.
TEST_P(ReadOnlySession, WritesAndServerFilesAreRefused)
{
    bitest::BiWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    QString problem;
    auto session = world.readOnly(&problem);
    ASSERT_TRUE(session) << problem.toStdString();
    const QString before = world.state();
    AdoQuery result(session.get());

    QStringList bad = {
        QStringLiteral("UPDATE dbModel SET Name = (SELECT Name FROM dbGroup WHERE GroupID = 'x')"),
        QStringLiteral("SELECT Name FROM dbModel; DELETE FROM dbModel"),
        QStringLiteral("SELECT Name FROM dbModel;DELETE FROM dbObject"),
    };
    const QString outFile = vimotest::newTempDir() + QStringLiteral("/out.txt");
    if (GetParam() == DbBackend::MariaDB) {
        bad << QStringLiteral("SELECT Name INTO OUTFILE '%1' FROM dbModel").arg(outFile)
            << QStringLiteral("SELECT Name FROM dbModel INTO DUMPFILE '%1'").arg(outFile)
            << QStringLiteral("SELECT LOAD_FILE('/etc/hostname') AS f FROM dbModel");
    }
    kClassSQLQuery query;
    for (const QString& sql : bad) {
        world.messages.texts.clear();
        // Typed statements that pass the keyword check reach the session and are refused there.
        if (query.cParseSQL(sql, false)) {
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
    result.SetSQL(QStringLiteral("INSERT INTO dbModelType (ModelType, Description) SELECT 999, Description FROM dbModelType"));
    EXPECT_THROW(result.Open(), AdoError);

    // The database's own guard stands behind the statement check.
    for (const char* write : {"DELETE FROM dbObject", "UPDATE dbModel SET Name = 'x'",
                              "CREATE TABLE dbExtra (a INTEGER)"}) {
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
    EXPECT_THROW(stack.cExecute(true), AdoError);
    EXPECT_EQ(stack.LastSQL, QStringLiteral("SELECT COUNT(*) AS QuantModel FROM dbModel"));

    // Reading still works.
    result.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM dbObjectOcc"));
    result.Open();
    EXPECT_EQ(result.Fields(0)->AsInteger(), 5);
    session.reset();
    EXPECT_EQ(world.state(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadOnlySession, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// The read-only session reads MariaDB results row by row, past Qt's driver: each value comes
// back with the type, the value and the field type that the driver gives on a writable session.
TEST(ReadOnlySessionMariaDb, RowByRowReadTypesValuesAsTheDriver)
{
    bitest::BiWorld world(DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    QString problem;
    auto session = world.readOnly(&problem);
    ASSERT_TRUE(session) << problem.toStdString();
    AdoQuery streamed(session.get());
    AdoQuery plain(&world.connection());
    const QStringList statements = {
        QStringLiteral("SELECT * FROM dbModel ORDER BY ModelID"),
        QStringLiteral("SELECT * FROM dbObject ORDER BY ObjectID"),
        QStringLiteral("SELECT 1 AS i, -5 AS n, CAST(7 AS UNSIGNED) AS u, 12345678901 AS b, 1.5 AS d,"
                       " CAST(12.34 AS DECIMAL(10,2)) AS m, 1e300 AS e, 'texto ñ' AS t, CAST('2024-01-02' AS DATE) AS dt,"
                       " CAST('2024-01-02 03:04:05' AS DATETIME) AS ts, CAST('27:04:05' AS TIME) AS tm, NULL AS z,"
                       " CAST(NULL AS SIGNED) AS zi, X'410042' AS x, b'101' AS bit, CAST(1 AS CHAR) AS c,"
                       " CONVERT('ü' USING latin1) AS l, COUNT(*) AS q FROM dbModel"),
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        streamed.SetSQL(sql);
        streamed.Open();
        plain.SetSQL(sql);
        plain.Open();
        ASSERT_EQ(streamed.FieldCount(), plain.FieldCount());
        ASSERT_EQ(streamed.RecordCount(), plain.RecordCount());
        ASSERT_GT(streamed.RecordCount(), 0);
        for (int f = 0; f < plain.FieldCount(); ++f) {
            SCOPED_TRACE(plain.Fields(f)->FieldName().toStdString());
            EXPECT_EQ(streamed.Fields(f)->FieldName(), plain.Fields(f)->FieldName());
            EXPECT_EQ(streamed.Fields(f)->DataType(), plain.Fields(f)->DataType());
            for (int r = 0; r < plain.RecordCount(); ++r) {
                const QVariant mine = streamed.FValueAtRecord(r, f);
                const QVariant theirs = plain.FValueAtRecord(r, f);
                EXPECT_EQ(mine.typeId(), theirs.typeId()) << r;
                EXPECT_EQ(mine.isNull(), theirs.isNull()) << r;
                EXPECT_EQ(mine, theirs) << r;
            }
        }
    }
}
