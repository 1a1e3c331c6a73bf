#pragma once

#include "platform/office/kOfficeZipReader.h"

#include <QString>

class kXlsxWorkbook;

// Reads an .xlsx (or .xlsm) file into a workbook model: the worksheets in workbook order with
// their names, and every cell's value: shared and inline strings (rich runs joined, Excel's
// _xHHHH_ turned back into characters), numbers, booleans and the cached results of formulas.
// Looks and widths are not read.
class kXlsxReader
{
public:
    // Throws kOfficeError for a file that is no workbook, is damaged, holds a DTD, names one
    // worksheet part twice, or exceeds the package bounds (MaxWorkbookItems counts worksheets,
    // rows, cells and shared strings of the whole workbook together).
    static void cLoad(const QString& pFileName, kXlsxWorkbook& pWorkbook, const kOfficeZipBounds& pBounds = {});
};
