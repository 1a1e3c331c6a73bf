/*
 * Checks how date values are turned into SQL literals and display text, and how text is read back
 * into dates. Most checks use QDateTime, and the last test repeats the main ones with TDateTime,
 * where a date is a count of days. Reading has two results to check: the returned flag and the
 * value, which is filled in even when reading fails.
 */
#include "util/kfgDates.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// With the time left out the result is midnight, which is what date-only text must read as.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

}  // namespace

TEST(Dates, SqlLiterals)
{
    EXPECT_EQ(kfgDateTimeToSQL(At(2020, 5, 12, 10, 30, 5)), QStringLiteral("'2020-05-12 10:30:05'"));
    // The time is set to zero and not rounded, so one second before midnight still gives the same
    // day.
    EXPECT_EQ(kfgDateToSQL(At(2020, 5, 12, 23, 59, 59)), QStringLiteral("'2020-05-12 00:00:00'"));
    EXPECT_EQ(kfgDateTimeToSQL(At(987, 1, 2, 3, 4, 5)), QStringLiteral("'0987-01-02 03:04:05'"));
    // An invalid date becomes the bare word NULL, without the quotes that surround a real value.
    EXPECT_EQ(kfgDateTimeToSQL(QDateTime()), QStringLiteral("NULL"));
    EXPECT_EQ(kfgDateToSQL(QDateTime()), QStringLiteral("NULL"));
}

TEST(Dates, SqlLiteralsIgnoreTheLocale)
{
    // This locale can write numbers with Arabic digits, which SQL would not read. The default
    // locale is shared by the whole process, so it is set to C before the check.
    QLocale::setDefault(QLocale(QStringLiteral("ar_EG")));
    const QString text = kfgDateTimeToSQL(At(2020, 5, 12, 10, 30, 5));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(text, QStringLiteral("'2020-05-12 10:30:05'"));
}

TEST(Dates, DisplayPattern)
{
    // In this pattern mm is the month and nn the minutes, unlike Qt's own MM and mm.
    EXPECT_EQ(kfgDateTimeFormat(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    EXPECT_EQ(kfgFormatDateTimeText(kfgDateTimeFormat(), At(2020, 5, 2, 7, 8, 9)), QStringLiteral("02/05/2020 07:08:09"));
    EXPECT_EQ(kfgFormatDateTimeText(QStringLiteral("yy-mm-dd"), At(2007, 11, 30)), QStringLiteral("07-11-30"));
}

TEST(Dates, ParseReadsTheForms)
{
    // The day comes first when both readings are possible, so 12/05 is 12 May. In 05/13 the 13
    // cannot be a month, so the two are swapped and it gives 13 May. Fractions of a second are
    // dropped, and surrounding quotes and extra spaces are accepted.
    const struct { const char* text; QDateTime value; } cases[] = {
        {"12/05/2020 10:30:05", At(2020, 5, 12, 10, 30, 5)},
        {"05/13/2020 10:30:05", At(2020, 5, 13, 10, 30, 5)},
        {"13.05.2020 08:00:00", At(2020, 5, 13, 8, 0, 0)},
        {"13-05-2020 08:00:00", At(2020, 5, 13, 8, 0, 0)},
        {"12/05/2020", At(2020, 5, 12)},
        {"'12/05/2020 10:30:05'", At(2020, 5, 12, 10, 30, 5)},
        {"\"12/05/2020 10:30:05\"", At(2020, 5, 12, 10, 30, 5)},
        {"12/05/2020 10:30:05.250", At(2020, 5, 12, 10, 30, 5)},
        {"12/05/2020   10:30:05 ", At(2020, 5, 12, 10, 30, 5)},
        {"29/02/2024 23:59:59", At(2024, 2, 29, 23, 59, 59)},
        // The SQL form, as the repository and the backup files hold it.
        {"2020-05-12 10:30:05", At(2020, 5, 12, 10, 30, 5)},
        {"'2020-05-12 00:00:00'", At(2020, 5, 12)},
        {"2020-05-12", At(2020, 5, 12)},
        // Readable dates before the floor come back as the floor.
        {"01/01/1990 00:00:00", At(2001, 6, 6)},
    };
    for (const auto& c : cases) {
        QDateTime value;
        EXPECT_TRUE(kfgParseDateTime(QString::fromLatin1(c.text), value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text << " -> " << value.toString(Qt::ISODate).toStdString();
    }
}

// A time must have its seconds, a year four digits, and nothing may follow the time. The year 1500
// is refused, while 1990 in the test above is read and raised to the floor.
TEST(Dates, ParseFailsOnUnreadableText)
{
    for (const char* text : {"12/05/2020 10:30", "1/1/20", "", "no date at all", "32/13/2020 10:00:00",
                             "1x/05/2020 10:30:05", "31/02/2020 10:30:05", "12/05/2020 24:00:00",
                             "12/05/2020 10:60:05", "12/05/2020 10:30:61", "12/05/20 10:30:05",
                             "12/05/1500 10:30:05", "2020-13-01 10:00:00", "12/05/2020 10:30:05 PM",
                             "12/05/2020 ab:30:05", "-5/05/2020 10:30:05", "12/ 5/2020 10:30:05"}) {
        QDateTime value;
        const QDateTime before = QDateTime::currentDateTime();
        EXPECT_FALSE(kfgParseDateTime(QString::fromLatin1(text), value)) << text;
        // On failure the value is the current time. The second of slack lets a value pass whose
        // milliseconds were cut off.
        EXPECT_TRUE(value >= before.addSecs(-1) && value <= QDateTime::currentDateTime().addSecs(1)) << text;
    }
}

TEST(Dates, ParseAgreesWithAnIndependentReader)
{
    // Every day of a few years written in the display form, read back and compared with
    // what QDate's own reader makes of the same text.
    for (QDate day(2020, 1, 1); day < QDate(2023, 1, 1); day = day.addDays(7)) {
        // The loop moves on seven days at a time. Days up to 12 matter most here: 08/01/2020 must
        // be 8 January and not 1 August.
        const QString text = day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 13:14:15");
        QDateTime value;
        ASSERT_TRUE(kfgParseDateTime(text, value)) << text.toStdString();
        const QDateTime expected = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        ASSERT_EQ(value, expected) << text.toStdString();
    }
}

TEST(Dates, AddSeconds)
{
    const QDateTime t = At(2020, 1, 1, 0, 1, 0);
    EXPECT_EQ(kfgAddSeconds(-120, t), At(2019, 12, 31, 23, 59, 0));
    EXPECT_EQ(kfgAddSeconds(86400, t), At(2020, 1, 2, 0, 1, 0));
    // Adding to an invalid date must leave it invalid, not produce a date.
    EXPECT_FALSE(kfgAddSeconds(5, QDateTime()).isValid());
}

TEST(Dates, DayCountValues)
{
    // 43963 is 12 May 2020 counted from 30 December 1899; .4375 is 10:30.
    const TDateTime value = 43963.4375;
    EXPECT_EQ(kfgDateTimeToSQL(value), QStringLiteral("'2020-05-12 10:30:00'"));
    EXPECT_EQ(kfgDateToSQL(value), QStringLiteral("'2020-05-12 00:00:00'"));
    TDateTime parsed = 0;
    EXPECT_TRUE(kfgParseDateTime(QStringLiteral("12/05/2020 10:30:00"), parsed));
    // .4375 is 7/16, which a double holds exactly, so the value can come back unchanged.
    EXPECT_DOUBLE_EQ(parsed, value);
    // Half an hour is 1/48 of a day, which has no exact binary form, so this result is compared
    // with a tolerance.
    EXPECT_NEAR(kfgAddSeconds(-1800, value), 43963.416666666664, 1e-9);
}
