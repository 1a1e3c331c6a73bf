// Pasted spreadsheet cells cleaned into number texts, under the locales they come from.
#include "repository/kfgRecords.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Feeds cell texts through kfgCleanDecimalText and kfgCleanIntegerText, whose separators follow
// the default QLocale, while LocaleScope swaps that default and restores it when the test ends.
class LocaleScope
{
public:
    // The old default is saved first, as member initialisers run before the body.
    explicit LocaleScope(const QLocale& pLocale) : mPrevious(QLocale()) { QLocale::setDefault(pLocale); }
    ~LocaleScope() { QLocale::setDefault(mPrevious); }

private:
    QLocale mPrevious;
};

struct Case
{
    const char* text;
    const char* expected;
};

TEST(RecordNumbers, DecimalTextUnderBrazilianSettings)
{
    LocaleScope locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The comma is the decimal sign and points are dropped; more than two decimals are rounded, so
    // 9,995 carries to 10.00. A minus after digits ends the number.
    const Case cases[] = {{"R$ 1.234,567", "1234.57"}, {"R$ 1.234,564", "1234.56"}, {"12,5", "12.5"}, {"0,75", ".75"},
                          {"-0,5", "-0.5"},           {"0", "0.00"},              {"abc", "0.00"}, {"1,2,3", "1.23"},
                          {"5-3", "5"},               {"9,995", "10.00"},          {"-", "0.00"},   {"", "0.00"}};
    for (const Case& item : cases)
        EXPECT_EQ(kfgCleanDecimalText(QString::fromUtf8(item.text)), QString::fromLatin1(item.expected)) << item.text;
}

TEST(RecordNumbers, IntegerTextUnderBrazilianSettings)
{
    LocaleScope locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Decimals are cut, not rounded. Zeros are stripped at the very start, so a sign protects
    // them.
    const Case cases[] = {{"1.234,9", "1234"}, {"007", "7"}, {"-007", "-007"}, {"0", "0"}, {"12 345", "12345"},
                          {"", "0"},           {"4-2", "4"}};
    for (const Case& item : cases)
        EXPECT_EQ(kfgCleanIntegerText(QString::fromUtf8(item.text)), QString::fromLatin1(item.expected)) << item.text;
}

TEST(RecordNumbers, PointAsDecimalSeparator)
{
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The roles swap: the comma groups digits here.
    EXPECT_EQ(kfgCleanDecimalText(QStringLiteral("1,234.5")), QStringLiteral("1234.5"));
    EXPECT_EQ(kfgCleanDecimalText(QStringLiteral("$2.999")), QStringLiteral("3.00"));
    EXPECT_EQ(kfgCleanIntegerText(QStringLiteral("3.99")), QStringLiteral("3"));
}

}  // namespace
