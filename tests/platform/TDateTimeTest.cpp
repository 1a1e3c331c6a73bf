/*
 * Checks the conversions between day-count doubles and QDateTime, the four-decimal Currency type,
 * and the text a date-time parameter binds. Tables of literal values drive the tests, and values
 * that can make the round trip are converted back as well. The parameter test encodes a date and
 * time to a day count first, so it also relies on that encoding.
 */
#include "platform/AdoParam.h"
#include "platform/Currency.h"
#include "platform/TDateTime.h"

#include <gtest/gtest.h>

TEST(TDateTime, KnownValues)
{
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, even below
    // zero: -1.25 is one day back at 0.25 of a day, 06:00, not 18:00 two days back.
    const struct { double value; const char* text; } cases[] = {
        {0.0, "1899-12-30 00:00:00.000"},
        {1.5, "1899-12-31 12:00:00.000"},
        {-1.25, "1899-12-29 06:00:00.000"},
        {-0.5, "1899-12-30 12:00:00.000"},
        {16072.0, "1944-01-01 00:00:00.000"},
        {45658.75, "2025-01-01 18:00:00.000"},
        {2.0 - 1e-10, "1900-01-01 00:00:00.000"},  // rounds to the next midnight
    };
    for (const auto& c : cases) {
        const QDateTime value = TDateTimeToQDateTime(c.value);
        EXPECT_EQ(value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString(), c.text) << c.value;
        // The rounded row holds plain midnight, so its lost 1e-10 cannot come back.
        if (c.value != 2.0 - 1e-10 && c.value != -0.5) {  // -0.5 and 0.5 are the same moment
            EXPECT_DOUBLE_EQ(TDateTimeFromQDateTime(value), c.value) << c.text;
        }
    }
}

TEST(TDateTime, NoCalendarDate)
{
    // The last two are finite but fall outside years 1 to 9999: 3e6 days is over 8200 years after
    // 1899.
    for (double value : {std::nan(""), 1e300, -1e7, 3e6 + 1})
        EXPECT_FALSE(TDateTimeToQDateTime(value).isValid()) << value;
    // Zero is also the value of 1899-12-30 midnight, so the number alone does not reveal an
    // invalid date.
    EXPECT_EQ(TDateTimeFromQDateTime(QDateTime()), 0.0);
}

TEST(Currency, TextForms)
{
    // Units are ten-thousandths, so "+3.10" is 31000 and prints as "3.1". A fifth decimal is
    // refused, not rounded, and refused text leaves zero.
    const struct { const char* text; bool ok; long long units; const char* back; } cases[] = {
        {"12.3456", true, 123456, "12.3456"},
        {"-0.5", true, -5000, "-0.5"},
        {"7", true, 70000, "7"},
        {"+3.10", true, 31000, "3.1"},
        {".25", true, 2500, "0.25"},
        {"1.23456", false, 0, "0"},
        {"1,5", false, 0, "0"},
        {"", false, 0, "0"},
        {"-", false, 0, "0"},
        {"922337203685477.5807", true, 9223372036854775807LL, "922337203685477.5807"},
        {"922337203685478", false, 0, "0"},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so fromText has to write the flag on
        // success and on failure.
        bool ok = !c.ok;
        const Currency value = Currency::fromText(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(value.units(), c.units) << c.text;
        EXPECT_EQ(value.toText().toStdString(), c.back) << c.text;
    }
    // INT64_MIN has no positive counterpart in 64 bits, so its text cannot come from plain
    // negation.
    EXPECT_EQ(Currency::fromUnits(INT64_MIN).toText(), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(Currency::fromDouble(1.5).units(), 15000);
    EXPECT_EQ(Currency::fromDouble(-2.5).units(), -25000);
}

// A date-time parameter binds the decoded day and time as text, seconds cut, at either end of
// the four-digit years and below them.
TEST(TDateTime, BoundTextOfADateTimeParameter)
{
    const struct { QDate date; QTime time; const char* text; } cases[] = {
        {QDate(2024, 2, 29), QTime(13, 45, 7), "2024-02-29 13:45:07"},
        {QDate(1944, 1, 1), QTime(0, 0), "1944-01-01 00:00:00"},
        {QDate(1000, 1, 1), QTime(0, 0, 0), "1000-01-01 00:00:00"},
        {QDate(9999, 12, 31), QTime(23, 59, 59, 400), "9999-12-31 23:59:59"},
        {QDate(999, 12, 31), QTime(9, 5, 3), "0999-12-31 09:05:03"},
        {QDate(1899, 12, 30), QTime(12, 0), "1899-12-30 12:00:00"},
    };
    for (const auto& c : cases)
        for (const TFieldType type : {ftDateTime, ftTimeStamp, ftDate}) {
            // ftDate is expected to keep the time too. Dates before 1899-12-30 encode below zero,
            // so 0999-12-31 09:05:03 checks that the time still counts forward.
            AdoParam param(QStringLiteral("At"));
            param.SetDataType(type);
            param.SetValue(TDateTimeEncode(c.date, c.time));
            EXPECT_EQ(param.BoundValue().toString().toStdString(), c.text) << int(type);
        }
}
