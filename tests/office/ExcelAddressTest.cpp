// Column letters, cell and range addresses, the number-format rule and the generation limits.
#include "office/kClassMSExcel.h"
#include "util/kLogRecorder.h"
#include "util/kfgNumeric.h"

#include <gtest/gtest.h>

TEST(ExcelAddress, ColumnLettersOfOneCell)
{
    // Columns count in base 26 with no zero digit, so the cases sit where a letter carries. 702 is
    // 26*26+26, hence ZZ, and 703 starts the three-letter names. 1379 is 2*676+1*26+1, hence BAA,
    // and 16384 is 24*676+6*26+4, hence XFD. Zero and negative columns are raised to column A.
    const struct { int column; const char* text; } cases[] = {
        {1, "A1"}, {26, "Z1"}, {27, "AA1"}, {52, "AZ1"}, {702, "ZZ1"}, {703, "AAA1"},
        {1379, "BAA1"}, {2055, "CAA1"}, {16384, "XFD1"}, {0, "A1"}, {-7, "A1"},
    };
    kClassMSExcel excel;
    for (const auto& c : cases) {
        QString text;
        // The address comes back both as the return value and in the third argument, and callers
        // may use either, so both are compared.
        EXPECT_EQ(excel.cCell_Address(c.column, 1, text), QString::fromLatin1(c.text)) << c.column;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.column;
    }
    QString text;
    EXPECT_EQ(excel.cCell_Address(28, 7, text), QStringLiteral("AB7"));
    EXPECT_EQ(excel.cCell_Address(3, 0, text), QStringLiteral("C1"));
}

TEST(ExcelAddress, ColumnBeyondTheLastGivesErrorAndAWarning)
{
    kLogRecorder log;
    kClassMSExcel excel;
    QString text;
    // 16385 is one past XFD. ERROR takes the place of the letters only and the row still follows,
    // so a caller cannot detect the failure by testing for an empty address.
    EXPECT_EQ(excel.cCell_Address(16385, 1, text), QStringLiteral("ERROR1"));
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Column exceed MS-Excel limits")));
}

TEST(ExcelAddress, RangeAddresses)
{
    // A range is written with a colon only if neither last coordinate lies before the first and
    // the two corners differ. {1, 1, 2, 0} gives A1 although its last column is valid, and {-4,
    // -4, 1, 1} is first raised to A1 and then equals its own end.
    const struct { int column, row, lastColumn, lastRow; const char* text; } cases[] = {
        {1, 2, 0, 0, "A2"},
        {4, 1, 30, 1, "D1:AD1"},
        {3, 5, 3, 5, "C5"},
        {5, 5, 2, 9, "E5"},      // last column before the first: one cell
        {0, 0, 0, 0, "A1"},
        {1, 1, 2, 40, "A1:B40"},
        {1, 1, 2, 0, "A1"},      // last row 0: one cell
        {2, 3, 2, 8, "B3:B8"},
        {-4, -4, 1, 1, "A1"},
    };
    kClassMSExcel excel;
    for (const auto& c : cases) {
        QString text;
        EXPECT_EQ(excel.cRange_Address(c.column, c.row, c.lastColumn, c.lastRow, text), QString::fromLatin1(c.text))
            << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

TEST(ExcelAddress, NumberFormatsFollowTheSeparators)
{
    QString integer, decimal;
    kClassMSExcel::FNumberFormats(QStringLiteral("."), QStringLiteral(","), integer, decimal);
    EXPECT_EQ(integer, QStringLiteral("###.###.###.##0"));
    EXPECT_EQ(decimal, QStringLiteral("###.###.###.##0,00"));
    kClassMSExcel::FNumberFormats(QStringLiteral(","), QStringLiteral("."), integer, decimal);
    EXPECT_EQ(integer, QStringLiteral("###,###,###,##0"));
    EXPECT_EQ(decimal, QStringLiteral("###,###,###,##0.00"));

    // The file keeps number formats with "," and ".", so a started object uses those.
    kClassMSExcel excel;
    ASSERT_TRUE(excel.cExcel_Start(false));
    EXPECT_EQ(excel.FormatInteger, QStringLiteral("###,###,###,##0"));
    EXPECT_EQ(excel.FormatDecimal, QStringLiteral("###,###,###,##0.00"));
}

TEST(ExcelAddress, GenerationsAndTheirLimits)
{
    const struct { const char* version; int level; int columns; int rows; } cases[] = {
        {"16.0", 8, 16350, 999999},
        {"12.0", 5, 16350, 999999},
        {"11.0", 4, 255, 65500},
        {"18.0", -1, 255, 65500},
        {"8.0", 1, 255, 65500},
    };
    for (const auto& c : cases) {
        kClassMSExcel excel;
        // The level is set straight into the field, so the limits are checked without a start. The
        // unknown version gives -1 and gets the small limits, like the levels below 5.
        excel.OfficeVersion = kfgOfficeVersionLevel(QString::fromLatin1(c.version));
        EXPECT_EQ(excel.OfficeVersion, c.level) << c.version;
        EXPECT_EQ(excel.cExcel_MaxColumns(), c.columns) << c.version;
        EXPECT_EQ(excel.cExcel_MaxRows(), c.rows) << c.version;
    }
    // No Excel version can be read here: the start counts as "12.0".
    kClassMSExcel excel;
    ASSERT_TRUE(excel.cExcel_Start(true));
    EXPECT_EQ(excel.OfficeVersion, 5);
    // This limit is lower than what cCell_Address accepts, which still gives letters up to column
    // 16384.
    EXPECT_EQ(excel.cExcel_MaxColumns(), 16350);
}
