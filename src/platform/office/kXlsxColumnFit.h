#pragma once

#include <QString>

class kXlsxSheet;
class kXlsxWorkbook;
struct kXlsxCell;
struct kXlsxStyle;

// Column widths in Excel's units: characters of the maximum digit width of the workbook's
// default font (Calibri 11, 7 pixels at 96 dots per inch), with Excel's padding of 5 pixels
// kept outside the width.
class kXlsxColumnFit
{
public:
    static constexpr double DefaultWidth = 8.43;
    static constexpr double MaxWidth = 255;
    static constexpr int MaxDigitPixels = 7;

    // The width that shows every cell of the column whole (its longest line in the cell's font
    // at 96 dots per inch); 0 when the column has no text or number.
    static double cFitWidth(const kXlsxWorkbook& pWorkbook, const kXlsxSheet& pSheet, int pColumn);
    // Sets the fitted width of every column that holds something; others keep theirs.
    static void cAutoFit(const kXlsxWorkbook& pWorkbook, kXlsxSheet& pSheet);
    // The width a column has: its own or the default.
    static double cWidth(const kXlsxSheet& pSheet, int pColumn);
    // The text Excel shows for the cell with the look's number format (for a number, the
    // formats the Office classes write: grouped thousands, a fixed count of decimals).
    static QString cShownText(const kXlsxCell& pCell, const kXlsxStyle& pStyle);
};
