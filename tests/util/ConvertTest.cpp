/*
 * Checks the conversions between numbers, colours, ids, dates and their text forms. Several
 * results depend on the default locale, which is global to the process, so those tests set it
 * through a scope object that puts the C locale back at the end of its block. Parsing currency is
 * the exception: it must give the same result in each locale tried.
 */
#include "util/kfgConvert.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Sets the default locale for one test and puts the C locale back after it.
class LocaleScope
{
public:
    // The object needs a name and must outlive the checks; an unnamed temporary would reset the
    // locale before the next statement.
    explicit LocaleScope(const char* pName) { QLocale::setDefault(QLocale(QString::fromLatin1(pName))); }
    // Goes back to the C locale and not to the one that was set before, so scopes must follow one
    // another and not be nested.
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

TEST(Convert, Colours)
{
    EXPECT_EQ(kfgRGB(255, 0, 0), 255);
    EXPECT_EQ(kfgRGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(kfgRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
    // -1 is no possible colour part, so a part that is not written shows up in the checks.
    int r = -1, g = -1, b = -1;
    // Red sits in the lowest byte, so the parts come back in the order in which they were passed.
    kfgColorToRGB(kfgRGB(10, 20, 30), r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(kfgColorToRGBText(kfgRGB(255, 128, 0)), QStringLiteral("RGB(255, 128, 0)"));
    // A system colour resolves to some plain colour: the high byte never leaks into the parts.
    kfgColorToRGB(TColor(0xFF00000F), r, g, b);
    EXPECT_TRUE(r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255);
}

TEST(Convert, FormatNumber)
{
    LocaleScope locale("de_DE");
    EXPECT_EQ(kfgFormatNumber(2345678, 7, 0), QStringLiteral("2.345.678"));
    EXPECT_EQ(kfgFormatNumber(12, 7, 0), QStringLiteral("12"));
    EXPECT_EQ(kfgFormatNumber(0, 7, 0), QStringLiteral("0"));
    // With 3 as the second argument the four digits before the mark come out without a group mark,
    // and the decimals are filled up to two.
    EXPECT_EQ(kfgFormatNumber(1234.5, 3, 2), QStringLiteral("1234,50"));
    // The value rounds to zero, and the minus sign must go with it: "-0" would be wrong.
    EXPECT_EQ(kfgFormatNumber(-0.001, 7, 0), QStringLiteral("0"));
}

TEST(Convert, FormatThousands)
{
    {
        LocaleScope locale("en_US");
        EXPECT_EQ(kfgFormatThousands(0), QStringLiteral("0"));
        EXPECT_EQ(kfgFormatThousands(-1234), QStringLiteral("-1,234"));
        EXPECT_EQ(kfgFormatThousands(1234567), QStringLiteral("1,234,567"));
    }
    // Opened only after the inner block has closed, because the end of the first scope would
    // otherwise replace pt_BR with the C locale.
    LocaleScope locale("pt_BR");
    EXPECT_EQ(kfgFormatThousands(1234567), QStringLiteral("1.234.567"));
}

TEST(Convert, KeepDigits)
{
    QString text = QStringLiteral("12a3");
    EXPECT_TRUE(kfgKeepDigits(text));
    EXPECT_EQ(text, QStringLiteral("123"));
    // Without a digit the result is false and the text stays as it was, so the caller still has
    // the input. An empty text counts as having no digit.
    text = QStringLiteral("abc");
    EXPECT_FALSE(kfgKeepDigits(text));
    EXPECT_EQ(text, QStringLiteral("abc"));
    text.clear();
    EXPECT_FALSE(kfgKeepDigits(text));
}

TEST(Convert, StrToCurrencyReadsBothMarksAsDecimalInEveryLocale)
{
    // Units are ten-thousandths: 1.5 is 15000. A fifth decimal is rounded with halves away from
    // zero, so 0.00005 gives 1 and -0.00005 gives -1, while 0.00004 gives 0. Blanks around the
    // number and a leading plus are accepted, and an empty text is 0.
    const struct { const char* text; qint64 units; } cases[] = {
        {"1,5", 15000},
        {"1.5", 15000},
        {"0,125", 1250},
        {"0.125", 1250},
        {"1,234", 12340},                   // never a thousand times too large
        {"1.234", 12340},
        {"", 0},
        {"7", 70000},
        {" -3,25 ", -32500},
        {"+2.50", 25000},
        {",5", 5000},
        {"0.00005", 1},                     // rounded to four decimals
        {"-0,00005", -1},
        {"0.00004", 0},
    };
    // de_DE and pt_BR use the comma as decimal mark and the point for grouping, en_US the reverse,
    // so a parser that followed the locale would fail some rows.
    for (const char* localeName : {"C", "en_US", "de_DE", "pt_BR", "fr_FR"}) {
        LocaleScope locale(localeName);
        for (const auto& c : cases)
            EXPECT_EQ(kfgStrToCurrency(QString::fromLatin1(c.text)).units(), c.units)
                << localeName << " '" << c.text << "'";
    }
}

TEST(Convert, StrToCurrencyRefusesNonNumbers)
{
    for (const char* localeName : {"C", "en_US", "de_DE"}) {
        LocaleScope locale(localeName);
        // More than one mark is refused even where it would be correct grouping, as in "1.234,56".
        // A single blank throws although the empty text is 0, and the last number is too large for
        // 64-bit units.
        for (const char* text : {"abc", "1.234,56", "1,234.56", "12,345,678", "1..2", "1,,2", "-", " ",
                                 "1 2", "12a", "99999999999999999999"})
            EXPECT_THROW(kfgStrToCurrency(QString::fromLatin1(text)), kConvertError)
                << localeName << " '" << text << "'";
    }
}

TEST(Convert, DecimalSeparator)
{
    {
        LocaleScope locale("de_DE");
        EXPECT_EQ(kfgGetDecimalSeparator(), QStringLiteral(","));
    }
    LocaleScope locale("en_GB");
    EXPECT_EQ(kfgGetDecimalSeparator(), QStringLiteral("."));
}

TEST(Convert, Ids)
{
    const QString a = kfgNewGUID();
    const QString b = kfgNewGUID();
    EXPECT_NE(a, b);
    // 32 hex digits in upper case, four hyphens and two braces make the 38 characters checked
    // below.
    const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_EQ(a.size(), 38);
    // Random ones of version 4, as QUuid makes them: every place but the version's and the
    // variant's takes every digit, and no id comes twice.
    QSet<QString> seen;
    // One set per character place collects the different characters seen there over all ids.
    std::vector<QSet<QChar>> digits(38);
    // With 4000 ids the chance that one of 16 digits never turns up at some place is negligible,
    // so the exact counts below do not fail by accident.
    for (int i = 0; i < 4000; ++i) {
        const QString id = kfgNewGUID();
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        // Index 15 follows the brace, 8 digits, a hyphen, 4 digits and a hyphen: it starts the
        // third group. The fourth group starts five places later, at 20.
        EXPECT_EQ(id[15], u'4') << id.toStdString();
        EXPECT_TRUE(QStringLiteral("89AB").contains(id[20])) << id.toStdString();
        seen.insert(id);
        for (int c = 0; c < 38; ++c)
            digits[size_t(c)].insert(id[c]);
    }
    EXPECT_EQ(seen.size(), 4000);
    // The braces at 0 and 37 are skipped. The hyphens and the version digit allow one character,
    // place 20 allows four, and the rest allow 16.
    for (int c = 1; c < 37; ++c) {
        const int expected = (c == 9 || c == 14 || c == 19 || c == 24 || c == 15) ? 1 : c == 20 ? 4 : 16;
        EXPECT_EQ(digits[size_t(c)].size(), expected) << "place " << c;
    }

    // In these rows each null id is also blank, but " " and "0" are blank without being null. The
    // comparison is exact: "00" and the marker in lower case are neither.
    const struct { const char* id; bool isNull; bool isBlank; } cases[] = {
        {"", true, true}, {"xxVIMOxx", true, true}, {" ", false, true}, {"0", false, true},
        {"00", false, false}, {"xxvimoxx", false, false}, {"{A}", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgIsNullID(QString::fromLatin1(c.id)), c.isNull) << "'" << c.id << "'";
        EXPECT_EQ(kfgIsBlankID(QString::fromLatin1(c.id)), c.isBlank) << "'" << c.id << "'";
    }
}

TEST(Convert, TimeStampPrefix)
{
    // Year, hyphen, month and day without a mark between them, then a closing hyphen. The year is
    // padded to four digits, so 999 becomes 0999 and such prefixes sort by date as text.
    EXPECT_EQ(kfgTimeStampPrefix(QDate(2025, 3, 14)), QStringLiteral("2025-0314-"));
    EXPECT_EQ(kfgTimeStampPrefix(QDate(999, 12, 1)), QStringLiteral("0999-1201-"));
    EXPECT_EQ(kfgTimeStampPrefix(), kfgTimeStampPrefix(QDate::currentDate()));
}
