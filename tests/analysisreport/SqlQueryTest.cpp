// The statement held as six clauses: the parse of typed texts with its keyword check, the
// composed statement, the sort by a result column, and the open on a real repository.

#include "analysisreport/BiWorld.h"
#include "analysisreport/kClassBIQuery.h"
#include "analysisreport/kClassSQLQuery.h"
#include "platform/AdoQuery.h"

#include <gtest/gtest.h>

namespace {

// The parser's message is compared whole, so this prefix must match it blank for blank and CRLF
// for CRLF. The tests append the keyword with its own blanks, as in " FROM ", because those blanks
// belong to the text searched for.
const QString kMissing = QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n El comando SQL \r\n \r\n debe contener una palabra \r\n \r\n ");
const QString kPosition = QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Posición incorrecta de la palabra \r\n \r\n ");

// Swaps the global message window for a recorder while a test runs. The destructor body runs
// before the members are destroyed, so the global pointer is cleared while the recorder still
// exists. Without it, a later test would report into a dead object.
struct MessageScope
{
    vimotest::RecordedMessages messages;
    MessageScope() { kfgRegisterSystemWindows(&messages, nullptr); }
    ~MessageScope() { kfgRegisterSystemWindows(nullptr, nullptr); }
};

}  // namespace

TEST(SqlQuery, ParseSplitsClausesAndComposesThemAgain)
{
    // Each row holds the typed text, the six clauses expected from it, and the statement composed
    // from them. Clauses absent from the text come back empty and leave no keyword in the composed
    // statement. The second row also shows that outer blanks and a trailing CRLF are dropped.
    const struct { const char* text; const char* select; const char* from; const char* where; const char* group;
                   const char* having; const char* order; const char* composed; } cases[] = {
        {"select a, b from t where x = 1 order by a", "a, b", "t", "x = 1", "", "", "a",
         "SELECT a, b FROM t WHERE x = 1 ORDER BY a"},
        {"  SELECT k, COUNT(*) AS n FROM t GROUP BY k HAVING COUNT(*) > 1 ORDER BY n DESC \r\n", "k, COUNT(*) AS n", "t",
         "", "k", "COUNT(*) > 1", "n DESC",
         "SELECT k, COUNT(*) AS n FROM t GROUP BY k HAVING COUNT(*) > 1 ORDER BY n DESC"},
        // The typed case and inner spacing stay; the first keyword splits, also inside a literal.
        {"Select  Name From dbModel Where Name = ' from x'", " Name", "dbModel", "Name = ' from x'", "", "", "",
         "SELECT  Name FROM dbModel WHERE Name = ' from x'"},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u ORDER BY c) ORDER BY a", "a", "t", "b IN (SELECT c FROM u", "",
         "", "c) ORDER BY a", "SELECT a FROM t WHERE b IN (SELECT c FROM u ORDER BY c) ORDER BY a"},
    };
    // In the third row the keyword takes one blank with it, so the second blank stays and Select
    // is " Name". In the fourth the subquery's ORDER BY comes first and cuts Where at "b IN
    // (SELECT c FROM u". Composing joins the pieces at the same cuts, so the text still comes back
    // whole.
    for (const auto& c : cases) {
        kClassSQLQuery query;
        ASSERT_TRUE(query.cParseSQL(QString::fromUtf8(c.text), false)) << c.text;
        EXPECT_EQ(query.Select, QString::fromUtf8(c.select)) << c.text;
        EXPECT_EQ(query.From, QString::fromUtf8(c.from)) << c.text;
        EXPECT_EQ(query.Where, QString::fromUtf8(c.where)) << c.text;
        EXPECT_EQ(query.GroupBy, QString::fromUtf8(c.group)) << c.text;
        EXPECT_EQ(query.Having, QString::fromUtf8(c.having)) << c.text;
        EXPECT_EQ(query.OrderBy, QString::fromUtf8(c.order)) << c.text;
        EXPECT_EQ(query.cGetSQL(), QString::fromUtf8(c.composed)) << c.text;
    }
}

TEST(SqlQuery, KeywordCheckRefusesWithItsMessageAndKeepsTheClauses)
{
    MessageScope scope;
    // In the DELETE text both keywords exist, but " FROM " starts at 6 and "SELECT " at 26, so the
    // order is refused. A FROM that opens the text or follows a line feed lacks its leading blank
    // and counts as missing. When both are missing, SELECT is the one named.
    const struct { const char* text; QString message; } cases[] = {
        {"DELETE FROM t WHERE x IN (SELECT y FROM u)", kPosition + QStringLiteral(" FROM ")},
        {"FROM t SELECT a", kMissing + QStringLiteral(" FROM ")},
        {"SELECT a\nFROM t", kMissing + QStringLiteral(" FROM ")},
        {"UPDATE t SET a = 1", kMissing + QStringLiteral("SELECT ")},
        {"", kMissing + QStringLiteral("SELECT ")},
    };
    for (const auto& c : cases) {
        kClassSQLQuery query;
        // Known clauses go in first, so the composed statement below shows whether a refused parse
        // touched them.
        query.cSetClauses(QStringLiteral("s"), QStringLiteral("f"), QStringLiteral("w"), QString(), QString(), QString());
        scope.messages.texts.clear();
        EXPECT_FALSE(query.cParseSQL(QString::fromUtf8(c.text), true)) << c.text;
        EXPECT_EQ(scope.messages.texts, QStringList{c.message}) << c.text;
        EXPECT_EQ(query.cGetSQL(), QStringLiteral("SELECT s FROM f WHERE w")) << c.text;
        // The second argument decides whether a refusal is shown: with false the same text is
        // refused in silence. The list is emptied first, so a message left from the previous call
        // can't be mistaken for a new one.
        scope.messages.texts.clear();
        EXPECT_FALSE(query.cParseSQL(QString::fromUtf8(c.text), false)) << c.text;
        EXPECT_TRUE(scope.messages.texts.isEmpty()) << c.text;
    }
}

TEST(SqlQuery, SetClausesNeedsSelectAndFrom)
{
    kClassSQLQuery query;
    query.cSetClauses(QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("x = 1"), QStringLiteral("g"),
                      QStringLiteral("h"), QStringLiteral("o"));
    // An empty Select refuses the whole call, so the "u" given for From isn't stored either.
    EXPECT_FALSE(query.cSetClauses(QString(), QStringLiteral("u"), QString(), QString(), QString(), QString()));
    EXPECT_EQ(query.cGetSQL(), QStringLiteral("SELECT a FROM t WHERE x = 1 GROUP BY g HAVING h ORDER BY o"));
    // Here Select is stored before the empty From stops the call: " b " replaces "a" untrimmed,
    // while From, Where and the rest keep their old values.
    query.cSetClauses(QStringLiteral(" b "), QString(), QStringLiteral("y = 2"), QString(), QString(), QString());
    EXPECT_EQ(query.cGetSQL(), QStringLiteral("SELECT  b  FROM t WHERE x = 1 GROUP BY g HAVING h ORDER BY o"));
    // With Select and From both given, the other clauses are replaced too, and the empty ones
    // clear what was there.
    query.cSetClauses(QStringLiteral("c"), QStringLiteral("u"), QString(), QString(), QString(), QStringLiteral("c"));
    EXPECT_EQ(query.cGetSQL(), QStringLiteral("SELECT c FROM u ORDER BY c"));
}

TEST(SqlQuery, TitleClicksSortByTheColumnExpression)
{
    kClassSQLQuery query;
    query.cSetClauses(QStringLiteral("t.Name AS N, COUNT(*) AS Q, MAX(a, b) AS M"), QStringLiteral("t"), QString(),
                      QString(), QString(), QString());
    // Fields count from 1. The first click on a column sorts ascending, the next on the same
    // column reverses it, and a move to another column starts ascending again. The comma inside
    // MAX(a, b) doesn't split the list, so that is column 3, and 4 and 101 lie past the end and
    // clear the order.
    const struct { int field; const char* order; } clicks[] = {
        {2, "COUNT(*) ASC"}, {2, "COUNT(*) DESC"}, {2, "COUNT(*) ASC"}, {1, "t.Name ASC"}, {3, "MAX(a, b) ASC"},
        {3, "MAX(a, b) DESC"}, {4, ""}, {101, ""},
    };
    for (const auto& click : clicks) {
        query.cSortByColumn(click.field);
        EXPECT_EQ(query.OrderBy, QString::fromUtf8(click.order)) << click.field;
    }
    // Columns counts from 0, unlike the clicked field, and holds the expression with its alias cut
    // off.
    EXPECT_EQ(query.Columns[0], QStringLiteral("t.Name"));

    // For a list without aliases the click yields no sort expression, and the earlier order "a" is
    // cleared as well.
    kClassSQLQuery bare;
    bare.cSetClauses(QStringLiteral("a, b"), QStringLiteral("t"), QString(), QString(), QString(), QStringLiteral("a"));
    bare.cSortByColumn(1);
    EXPECT_EQ(bare.OrderBy, QString());
}

TEST(BIQuery, BuildComposesTheClauses)
{
    kClassBIQuery q;
    q.cSetSelect(QStringLiteral("  a, b \r\n"));
    q.cSetFrom(QStringLiteral("t"));
    q.cSetWhere(QStringLiteral("x = 1"));
    q.cSetOrderBy(QStringLiteral("a"));
    EXPECT_EQ(q.Select, QStringLiteral("a, b"));
    ASSERT_TRUE(q.cBuild());
    EXPECT_EQ(q.SQL, QStringLiteral("SELECT a, b FROM t WHERE (x = 1) ORDER BY a"));

    // The three conditions are each put in parentheses and joined with AND, so an OR inside one
    // can't change the meaning of the others.
    q.Where2 = QStringLiteral("b");
    q.Where3 = QStringLiteral("c");
    q.cSetWhere(QStringLiteral("a"));
    q.cSetGroupBy(QStringLiteral("g"));
    q.Having = QStringLiteral("h");
    // Changing clauses after a build drops Built, and the next cGetSQL composes the statement
    // again without an explicit cBuild.
    EXPECT_FALSE(q.Built);
    EXPECT_EQ(q.cGetSQL(), QStringLiteral("SELECT a, b FROM t WHERE (a) AND (b) AND (c) GROUP BY g HAVING h ORDER BY a"));

    // With the first two conditions empty the third stands alone, with no stray AND before it.
    q.cSetWhere(QString());
    q.Where2.clear();
    q.cSetGroupBy(QString());
    q.Having.clear();
    q.cSetOrderBy(QString());
    EXPECT_EQ(q.cGetSQL(), QStringLiteral("SELECT a, b FROM t WHERE (c)"));

    // A date range alone; equal days fail, and a failed build keeps the text.
    q.Where3.clear();
    q.DateField = QStringLiteral("F");
    // The dates are day numbers whose fraction is the time of day. The fraction is cut at both
    // ends: 45000.75 becomes midnight of 15 March and 45001.2 midnight of 16 March.
    q.DateFrom = 45000.75;  // 15/03/2023 18:00
    q.DateTo = 45001.2;
    ASSERT_TRUE(q.cBuild());
    EXPECT_EQ(q.SQL, QStringLiteral("SELECT a, b FROM t WHERE (F>='2023-03-15 00:00:00' AND F<='2023-03-16 00:00:00')"));
    // SQL still holds the previous statement after this failure, so Built or the return value must
    // be checked, not the text.
    q.DateTo = q.DateFrom;
    EXPECT_FALSE(q.cBuild());
    EXPECT_FALSE(q.Built);
    EXPECT_EQ(q.SQL, QStringLiteral("SELECT a, b FROM t WHERE (F>='2023-03-15 00:00:00' AND F<='2023-03-16 00:00:00')"));
}

TEST(BIQuery, MissingSelectOrFromFailsAndGetShowsTheError)
{
    MessageScope scope;
    kClassBIQuery q;
    q.cSetFrom(QStringLiteral("t"));
    // cBuild fails silently and leaves the message to cGetSQL, which also returns an empty text.
    EXPECT_FALSE(q.cBuild());
    EXPECT_TRUE(scope.messages.texts.isEmpty());
    EXPECT_EQ(q.cGetSQL(), QString());
    EXPECT_EQ(scope.messages.texts,
              QStringList{QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error de construcción \r\n \r\n de la query SQL \r\n \r\n ")});
    q.cSetSelect(QStringLiteral("a"));
    q.cSetFrom(QString());
    EXPECT_FALSE(q.cBuild());
    // While the switch is on, SelectAlternative takes the place of Select, so "z" is composed
    // although "a" is still set.
    q.UseAlternative = true;
    q.SelectAlternative = QStringLiteral("z");
    q.cSetFrom(QStringLiteral("t"));
    EXPECT_EQ(q.cGetSQL(), QStringLiteral("SELECT z FROM t"));
    // The reset empties the clauses and the built text but leaves the UseAlternative switch as it
    // was.
    q.cReset();
    EXPECT_TRUE(q.Select.isEmpty() && q.SQL.isEmpty() && !q.Built && q.UseAlternative);
}

class SqlQueryOpen : public ::testing::TestWithParam<vimotest::DbBackend>
{
};

TEST_P(SqlQueryOpen, OpensOnTheQueryAndReportsRefusals)
{
    bitest::BiWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    auto session = world.readOnly();
    ASSERT_TRUE(session);
    // Declared after the session whose raw pointer it receives, so it is destroyed before that
    // session.
    AdoQuery result(session.get());
    kClassSQLQuery query;
    ASSERT_TRUE(query.cParseSQL(QStringLiteral("SELECT Name AS N FROM dbModel WHERE Name = 'Alta'"), true));
    ASSERT_TRUE(query.cOpen(&result));
    EXPECT_EQ(result.RecordCount(), 1);
    EXPECT_EQ(result.Fields(0)->AsString(), QStringLiteral("Alta"));
    EXPECT_TRUE(world.messages.texts.isEmpty());

    // The parse checks keywords, not names, so an unknown column passes here and is refused by the
    // database on opening.
    ASSERT_TRUE(query.cParseSQL(QStringLiteral("SELECT Nope FROM dbModel"), true));
    EXPECT_FALSE(query.cOpen(&result));
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].startsWith(QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query:\r\n \r\n")))
        << world.messages.texts[0].toStdString();
    // The fixed prefix is exactly 50 characters long, so a greater size proves that error text
    // follows it. That text isn't compared, since it differs between backends.
    EXPECT_GT(world.messages.texts[0].size(), 50);
    // The same query object was open from the first statement, and the failed open must not leave
    // those old rows readable.
    EXPECT_FALSE(result.Active());
}

// The generator puts the backend's name into each test name. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SqlQueryOpen, ::testing::Values(vimotest::DbBackend::SQLite, vimotest::DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
