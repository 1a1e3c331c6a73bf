/*
 * Feeds statement texts to the marker parser, the name comparison, the Access-to-SQLite rewriting
 * and the search for markers in result columns, and compares what comes back. No database is
 * opened: each check depends on its input text alone. Most tests walk a table of inputs with
 * EXPECT, so one wrong row does not stop the rest, and each failure prints the text it came from.
 */
#include "platform/AdoSqlText.h"

#include <gtest/gtest.h>

// A marker is a colon followed by a letter (é counts) or an underscore, and not preceded by a word
// character or another colon. So a::int, b:c, 12:30 and :1 stay as written, while :_u becomes a
// question mark. A literal left open runs to the end of the text and hides the marker in it.
TEST(AdoSqlText, MarkersOnlyInCode)
{
    // The third column is the list of names joined with commas, in order of first appearance. A
    // name repeated in another case is listed once, in its first spelling: :Name, :ID and :id give
    // three question marks but only Name,ID.
    const struct { const char16_t* sql; const char16_t* positional; const char16_t* names; } cases[] = {
        {u"SELECT * FROM t WHERE a=:A AND b=:b_2", u"SELECT * FROM t WHERE a=? AND b=?", u"A,b_2"},
        {u"SELECT ':x', \":y\", `:z`, [:w] FROM t WHERE c=:c", u"SELECT ':x', \":y\", `:z`, [:w] FROM t WHERE c=?", u"c"},
        {u"SELECT 'it''s :x' FROM t WHERE d=:d", u"SELECT 'it''s :x' FROM t WHERE d=?", u"d"},
        {u"SELECT 1 -- :comment\nFROM t /* :other */ WHERE e=:e", u"SELECT 1 -- :comment\nFROM t /* :other */ WHERE e=?", u"e"},
        {u"SELECT a::int, b:c, 12:30, :_u FROM t", u"SELECT a::int, b:c, 12:30, ? FROM t", u"_u"},
        {u"UPDATE t SET n=:Name WHERE id=:ID OR id2=:id", u"UPDATE t SET n=? WHERE id=? OR id2=?", u"Name,ID"},
        {u"SELECT :1, :é FROM t", u"SELECT :1, ? FROM t", u"é"},
        {u"SELECT 'open :x", u"SELECT 'open :x", u""},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf16(c.sql);
        const AdoSqlMarkers markers = adoParseMarkers(sql);
        EXPECT_EQ(markers.positionalText, QString::fromUtf16(c.positional)) << sql.toStdString();
        EXPECT_EQ(markers.names.join(u','), QString::fromUtf16(c.names)) << sql.toStdString();
    }
}

TEST(AdoSqlText, OccurrencesRepeatSharedNames)
{
    // The occurrences keep one entry per marker, in text order and as spelled there, so the nth
    // entry belongs to the nth question mark. Four markers here share two names.
    const AdoSqlMarkers markers = adoParseMarkers(QStringLiteral("SELECT :a, :B, :A, :b"));
    EXPECT_EQ(markers.occurrences, QStringList({"a", "B", "A", "b"}));
    EXPECT_EQ(markers.names, QStringList({"a", "B"}));
}

// The quick comparison of names answers as Qt's case-insensitive one, also where folding is
// more than the 0x20 bit of ASCII letters.
TEST(AdoSqlText, SameNameAgreesWithQtInAnyCase)
{
    // The pairs @ and `, and [ and {, differ only in the 0x20 bit yet are no letters, so a
    // comparison that just masks that bit would wrongly match them. The Kelvin sign U+212A and the
    // long s U+017F do the opposite: they lie outside ASCII but fold to k and s.
    const std::pair<const char16_t*, const char16_t*> pairs[] = {
        {u"ObjectID", u"ObjectID"}, {u"ObjectID", u"objectid"}, {u"ObjectID", u"ObjectOccID"},
        {u"Object", u"ObjectID"},   {u"ObjectID", u"Object"},   {u"", u""},
        {u"", u"a"},                {u"@x", u"`x"},             {u"[x", u"{x"},
        {u"a_1", u"A_1"},           {u"a_1", u"a-1"},           {u"\u212A", u"k"},
        {u"\u212Aey", u"KEY"},        {u"k", u"\u212A"},            {u"Été", u"éTÉ"},
        {u"Étéa", u"été"},          {u"ab", u"abé"},            {u"straße", u"STRASSE"},
        {u"\u017Fx", u"SX"},          {u"\U0001D400", u"\U0001D400"}, {u"Z", u"z"},
    };
    for (const auto& [a, b] : pairs) {
        const QString left = QString::fromUtf16(a), right = QString::fromUtf16(b);
        // The expected answer is computed by Qt for each pair, so a new pair needs no verdict
        // written beside it.
        EXPECT_EQ(adoSameName(left, right), left.compare(right, Qt::CaseInsensitive) == 0)
            << left.toStdString() << " / " << right.toStdString();
    }
}

TEST(AdoSqlText, BackslashEscapesOnlyWhenAsked)
{
    // The C++ escape leaves a single backslash in the SQL, right before the second quote.
    const QString sql = QStringLiteral("SELECT 'a\\' :x' FROM t WHERE y=:y");
    // With backslash escapes the quote after the backslash does not end the literal.
    EXPECT_EQ(adoParseMarkers(sql, true).names, QStringList({"y"}));
    // Here the literal ends at the quote after the backslash, which leaves :x in code. The quote
    // after :x then opens a literal that never closes, and :y is swallowed by it.
    EXPECT_EQ(adoParseMarkers(sql, false).names, QStringList({"x"}));
}

TEST(AdoSqlText, AccessFormsForSqlite)
{
    // The comparison is exact, blanks included. A parenthesis dropped around a SELECT after UNION
    // leaves a blank in its place, hence the runs of two and three blanks expected below. A TOP
    // becomes a LIMIT at the end of its own SELECT: before the closing parenthesis in a subquery,
    // before a final semicolon otherwise. LEFT is renamed only as a call, so LEFT JOIN stays.
    const struct { const char* sql; const char* sqlite; } cases[] = {
        {"SELECT TOP 5 Name FROM dbModel ORDER BY Name", "SELECT Name FROM dbModel ORDER BY Name LIMIT 5"},
        {"select distinct top 1 a from t;", "select distinct a from t LIMIT 1;"},
        {"SELECT a FROM t WHERE id IN (SELECT TOP 3 id FROM u ORDER BY id) AND b=1",
         "SELECT a FROM t WHERE id IN (SELECT id FROM u ORDER BY id LIMIT 3) AND b=1"},
        {"SELECT a & ' & ' & b FROM t", "SELECT a || ' & ' || b FROM t"},
        {"SELECT TOPIC FROM t", "SELECT TOPIC FROM t"},
        {"SELECT 'SELECT TOP 5 x' FROM t", "SELECT 'SELECT TOP 5 x' FROM t"},
        {"SELECT [a&b] FROM t", "SELECT [a&b] FROM t"},
        {"SELECT TOP 2 (a) FROM t WHERE f(x) = 1", "SELECT (a) FROM t WHERE f(x) = 1 LIMIT 2"},
        {"SELECT LEFT(a, 2), Right (b,1) FROM t LEFT JOIN u ON x=y", "SELECT VIMO_LEFT(a, 2), VIMO_Right (b,1) FROM t LEFT JOIN u ON x=y"},
        {"SELECT a FROM t UNION ( SELECT a FROM u WHERE b IN (1, 2) ) ORDER BY 1",
         "SELECT a FROM t UNION   SELECT a FROM u WHERE b IN (1, 2)   ORDER BY 1"},
        {"SELECT a FROM t UNION ALL (SELECT ')' FROM u)", "SELECT a FROM t UNION ALL  SELECT ')' FROM u "},
        {"SELECT a FROM t WHERE x IN (SELECT y FROM u UNION (SELECT z FROM v))",
         "SELECT a FROM t WHERE x IN (SELECT y FROM u UNION  SELECT z FROM v )"},
        {"SELECT a FROM t UNION (1)", "SELECT a FROM t UNION (1)"},
        {"SELECT 'UNION (SELECT 1)' FROM t", "SELECT 'UNION (SELECT 1)' FROM t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adoAccessToSqlite(QString::fromUtf8(c.sql)).toStdString(), c.sqlite) << c.sql;
}

// A marker shapes a result's column wherever it stands in a SELECT's list (inside a call or a
// subquery there too), never in a FROM, WHERE, ON, ORDER or LIMIT after it, nor inside a quoted
// literal, name or comment; a comment the server runs is taken as one that may.
TEST(AdoSqlText, MarkerInResultColumnsIsFoundWhereItShapesAColumn)
{
    // The FROM inside EXTRACT(YEAR FROM ?) must not end the column list, and names such as
    // selected and fromage must not pass for keywords. In the COUNT(*) row the marker follows an
    // inner WHERE, but the whole subquery is a column of the outer SELECT, so the answer is true.
    const struct
    {
        const char* Text;
        bool InColumns;
    } cases[] = {
        {"SELECT ?", true},
        {"SELECT a, COALESCE(b, ?) AS c FROM t", true},
        {"SELECT (SELECT COUNT(*) FROM x WHERE y = ?) AS n FROM t", true},
        {"SELECT a FROM t WHERE b = ? UNION SELECT ? FROM u", true},
        {"SET STATEMENT max_statement_time=5 FOR SELECT ? FROM t", true},
        {"SELECT EXTRACT(YEAR FROM ?) AS y FROM t", true},
        {"SELECT a FROM t WHERE b = ?", false},
        {"SELECT a FROM t INNER JOIN u ON u.k = t.k AND u.m = ? WHERE t.b IN (?, ?) ORDER BY a LIMIT ?", false},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d = ?)", false},
        {"SELECT a FROM (SELECT b AS a FROM u WHERE c = ?) d", false},
        {"SELECT a, 'what?' AS q, `col?` FROM t WHERE b = ?", false},
        {"SELECT a /* why? */ FROM t WHERE b = ?", false},
        {"SELECT a, \"why?\" FROM t WHERE b = ?", false},
        {"SELECT a FROM t WHERE b = ? -- what?", false},
        {"SELECT a /*! , ? */ FROM t", true},
        {"UPDATE t SET a = ? WHERE b = ?", false},
        {"INSERT INTO t (a) SELECT ? FROM DUAL", true},
        {"SELECT selected, fromage FROM t WHERE b = ?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adoMarkerInResultColumns(QString::fromUtf8(c.Text)), c.InColumns) << c.Text;
}
