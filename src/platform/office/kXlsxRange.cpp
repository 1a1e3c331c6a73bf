/*
 * Parses A1-style addresses into 1-based column and row numbers. The range parser splits at the
 * first colon, hands each side to the cell parser and orders the corners, so callers get a first
 * corner not beyond the last.
 */
#include "platform/office/kXlsxRange.h"

#include "platform/office/kOfficeError.h"

#include <utility>

bool kXlsxRange::cParseCell(QStringView pText, int& pColumn, int& pRow)
{
    qsizetype i = 0;
    const qsizetype n = pText.size();
    if (i < n && pText[i] == u'$')
        ++i;
    // Letters count in base 26 with A as 1, not 0: "AB" is 1 * 26 + 2 = 28, and "XFD" gives 16384,
    // the limit.
    qint64 column = 0;
    const qsizetype lettersStart = i;
    while (i < n) {
        const char16_t c = pText[i].unicode();
        if (c >= u'A' && c <= u'Z')
            column = column * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            column = column * 26 + (c - u'a' + 1);
        else
            break;
        // Testing after each letter also keeps a very long text from overflowing the number.
        if (column > MaxColumns)
            return false;
        ++i;
    }
    if (i == lettersStart)
        return false;
    if (i < n && pText[i] == u'$')
        ++i;
    qint64 row = 0;
    const qsizetype digitsStart = i;
    while (i < n && pText[i] >= u'0' && pText[i] <= u'9') {
        row = row * 10 + (pText[i].unicode() - u'0');
        if (row > MaxRows)
            return false;
        ++i;
    }
    if (i == digitsStart || i != n || row < 1)
        return false;
    // Written only on success, so a failed call leaves the caller's values as they were.
    pColumn = static_cast<int>(column);
    pRow = static_cast<int>(row);
    return true;
}

kXlsxRange kXlsxRange::cParse(const QString& pAddress)
{
    const QString text = pAddress.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    kXlsxRange range;
    const QStringView first = colon < 0 ? QStringView(text) : QStringView(text).left(colon);
    if (!cParseCell(first, range.Column, range.Row))
        throw kOfficeError(QStringLiteral("Bad cell address: ") + pAddress);
    range.LastColumn = range.Column;
    range.LastRow = range.Row;
    if (colon >= 0 && !cParseCell(QStringView(text).mid(colon + 1), range.LastColumn, range.LastRow))
        throw kOfficeError(QStringLiteral("Bad cell address: ") + pAddress);
    // Columns and rows are swapped separately, so "D1:A5" becomes A1:D5.
    if (range.LastColumn < range.Column)
        std::swap(range.LastColumn, range.Column);
    if (range.LastRow < range.Row)
        std::swap(range.LastRow, range.Row);
    return range;
}
