#pragma once

#include <QString>

class kXlsxWorkbook;

// Saves a workbook model as an .xlsx file with libxlsxwriter: the worksheets in order, their
// texts (shared strings, with the characters XML cannot hold in Excel's _xHHHH_ form), numbers,
// looks and column widths.
class kXlsxWriter
{
public:
    // Throws kOfficeError when the file cannot be completed; no file of that name is then
    // created or changed.
    static void cSave(const kXlsxWorkbook& pWorkbook, const QString& pFileName);
    // A text's length as Excel counts it for its 32767-character cell limit, after escaping.
    static int cStoredLength(const QString& pText);
};
