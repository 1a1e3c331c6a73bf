/*
 * Checks how values become SQL text and how an UPDATE's assignment list grows, one field at a
 * time. kfgSQLSetIfChanged compares a stored value with newly typed text and appends to the list
 * only when they differ, either as a literal or as a placeholder with the value in a hash. Typed
 * numbers are read by the default locale, so the tests with numbers set one first.
 */
#include "util/kfgConvert.h"
#include "util/kfgSqlText.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Sets the process-wide default locale for one test. The destructor goes back to the C locale and
// not to the previous one, so two scopes must not be nested.
class SqlLocaleScope
{
public:
    explicit SqlLocaleScope(const char* pName) { QLocale::setDefault(QLocale(QString::fromLatin1(pName))); }
    ~SqlLocaleScope() { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

TEST(SqlText, ValueTexts)
{
    // A null string becomes the keyword NULL, while blanks become an empty literal. Single quotes
    // inside the value are removed, not doubled, so the text written can differ from the text
    // given.
    EXPECT_EQ(kfgSQLText(QString()), QStringLiteral("NULL"));
    EXPECT_EQ(kfgSQLText(QStringLiteral("   ")), QStringLiteral("''"));
    EXPECT_EQ(kfgSQLText(QStringLiteral("O'Brien")), QStringLiteral("'OBrien'"));
    EXPECT_EQ(kfgSQLText(QStringLiteral("x'; DROP TABLE dbObject; --")), QStringLiteral("'x; DROP TABLE dbObject; --'"));
    EXPECT_EQ(kfgIntToStr(-7), QStringLiteral("-7"));
    EXPECT_EQ(kfgIntToStr(0), QStringLiteral("0"));
    EXPECT_TRUE(kfgToBool(-3));
    EXPECT_FALSE(kfgToBool(0));
    EXPECT_EQ(kfgByteToInt(255), 255);
}

TEST(SqlText, SetIfChanged)
{
    SqlLocaleScope locale("en_US");
    // Text is compared after its quotes are removed, so "x" and "'x'" are equal. Numbers are
    // compared by value, so "2.50" and "2.5" are equal, and are written with at most four
    // decimals: "1.00005" becomes 1.0001. Emptied fields turn into NULL, or into '' or 0 when
    // emptyAsZero is set; with it, a stored "0" and an empty input count as unchanged.
    const struct {
        const char* stored; const char* newText; bool numeric; bool emptyAsZero; bool appended; const char* assignment;
    } cases[] = {
        {"", "A-12", false, false, true, "F='A-12'"},
        {"x", "x", false, false, false, ""},
        {"x", "'x'", false, false, false, ""},
        {"x", "", false, false, true, "F=NULL"},
        {"x", "", false, true, true, "F=''"},
        {"", "3.5", true, false, true, "F=3.5"},
        {"2.50", "2.5", true, false, false, ""},
        {"4", "", true, false, true, "F=NULL"},
        {"4", "", true, true, true, "F=0"},
        {"0", "", true, true, false, ""},
        {"", "", true, false, false, ""},
        {"1", "1.00005", true, false, true, "F=1.0001"},
        {"7", " 8 ", true, false, true, "F=8"},
        {"-1", "-1.0", true, false, false, ""},
    };
    for (const auto& c : cases) {
        QString list;
        EXPECT_EQ(kfgSQLSetIfChanged(list, QStringLiteral("F"), QString::fromLatin1(c.stored), QString::fromLatin1(c.newText),
                                     c.numeric, c.emptyAsZero), c.appended) << c.stored << " -> " << c.newText;
        EXPECT_EQ(list, QString::fromLatin1(c.assignment)) << c.stored << " -> " << c.newText;
    }
}

TEST(SqlText, SetIfChangedJoinsAssignments)
{
    QString list;
    EXPECT_TRUE(kfgSQLSetIfChanged(list, QStringLiteral("Identifier"), QString(), QStringLiteral("A-12"), false, false));
    EXPECT_TRUE(kfgSQLSetIfChanged(list, QStringLiteral("FreeValue01"), QString(), QStringLiteral("3.5"), true, false));
    // The unchanged field in the list of calls adds neither text nor a comma; the separator is
    // written only between real assignments.
    EXPECT_FALSE(kfgSQLSetIfChanged(list, QStringLiteral("FreeValue02"), QStringLiteral("1"), QStringLiteral("1"), true, false));
    EXPECT_EQ(list, QStringLiteral("Identifier='A-12', FreeValue01=3.5"));
}

TEST(SqlText, NumericValuesNeverReachTheStatementUnchecked)
{
    SqlLocaleScope locale("en_US");
    for (const char* text : {"1; DROP TABLE dbConnector", "1 OR 1=1", "abc", "1,2,3", "0x10", "1e5"}) {
        // The list already holds an assignment, which shows that the exception comes before
        // anything is appended. Both an empty and a numeric stored value are tried, since neither
        // may let the new text skip its conversion. Hexadecimal and exponent forms are refused
        // too.
        QString list = QStringLiteral("A=1");
        EXPECT_THROW(kfgSQLSetIfChanged(list, QStringLiteral("F"), QString(), QString::fromLatin1(text), true, false),
                     kConvertError) << text;
        EXPECT_THROW(kfgSQLSetIfChanged(list, QStringLiteral("F"), QStringLiteral("2"), QString::fromLatin1(text), true, false),
                     kConvertError) << text;
        EXPECT_EQ(list, QStringLiteral("A=1")) << text;
    }
    QString list;
    // The stored value is converted as well, so a bad one throws even when the new text is a
    // proper number.
    EXPECT_THROW(kfgSQLSetIfChanged(list, QStringLiteral("F"), QStringLiteral("x"), QStringLiteral("2"), true, false), kConvertError);
}

TEST(SqlText, NumericValuesAreWrittenInTheFixedForm)
{
    // A German user types a decimal comma; the statement still gets a point.
    SqlLocaleScope locale("de_DE");
    QString list;
    // The two values use different notations: the stored one has a point in every locale, the
    // typed one follows the user's. That is why "1.5" and "1,50" are the same number below.
    EXPECT_TRUE(kfgSQLSetIfChanged(list, QStringLiteral("F"), QStringLiteral("2.5"), QStringLiteral("1,5"), true, false));
    EXPECT_EQ(list, QStringLiteral("F=1.5"));
    list.clear();
    EXPECT_FALSE(kfgSQLSetIfChanged(list, QStringLiteral("F"), QStringLiteral("1.5"), QStringLiteral("1,50"), true, false));
}

TEST(SqlText, SetIfChangedCanBindValues)
{
    QString list;
    QVariantHash params;
    // With a hash given, the list gets a placeholder named after the field and the value is stored
    // under that name without the colon. The quote is removed here too, while the backslash stays.
    EXPECT_TRUE(kfgSQLSetIfChanged(list, QStringLiteral("Identifier"), QString(), QStringLiteral("a\\' b"), false, false, &params));
    EXPECT_TRUE(kfgSQLSetIfChanged(list, QStringLiteral("FreeValue01"), QString(), QStringLiteral("3.25"), true, false, &params));
    // An emptied number is written as NULL in the statement itself, so no entry may appear in the
    // hash for it.
    EXPECT_TRUE(kfgSQLSetIfChanged(list, QStringLiteral("FreeValue02"), QStringLiteral("3"), QString(), true, false, &params));
    EXPECT_EQ(list, QStringLiteral("Identifier=:Identifier, FreeValue01=:FreeValue01, FreeValue02=NULL"));
    EXPECT_EQ(params.value(QStringLiteral("Identifier")).toString(), QStringLiteral("a\\ b"));
    EXPECT_DOUBLE_EQ(params.value(QStringLiteral("FreeValue01")).toDouble(), 3.25);
    EXPECT_FALSE(params.contains(QStringLiteral("FreeValue02")));
}
