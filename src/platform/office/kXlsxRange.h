#pragma once

#include <QString>

// A rectangle of cells, 1-based and inclusive, read from an A1 address ("B2", "$A$1",
// "A1:D5"; letters in either case).
struct kXlsxRange
{
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

    int Column = 1;
    int Row = 1;
    int LastColumn = 1;
    int LastRow = 1;

    // Throws kOfficeError for a text that is no cell or range address of a worksheet.
    static kXlsxRange cParse(const QString& pAddress);
    // The cell of "B2"; false for anything else (used for the r attribute of stored cells).
    static bool cParseCell(QStringView pText, int& pColumn, int& pRow);
    qint64 cCellCount() const { return qint64(LastColumn - Column + 1) * (LastRow - Row + 1); }
};
