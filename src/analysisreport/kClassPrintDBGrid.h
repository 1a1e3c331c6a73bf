#pragma once

#include "analysisreport/kClassGridColum.h"

#include <QString>

#include <array>
#include <vector>

class QTableView;
class kPrinter;

// Prints the rows behind a data grid as a ruled table centred on the page: the field names as a
// grey header on every page, one row per record in the display texts and alignments of the grid,
// each page under the common page frame with title and "Página n / m". At most 20 columns, and
// the table must fit the page width.
class kClassPrintDBGrid
{
public:
    kClassPrintDBGrid();

    void cSetGrid(QTableView* pGrid) { Grid = pGrid; }
    // Stored upper-cased.
    void cSetTitle(const QString& pText);
    void cSetSubtitle(const QString& pText) { Subtitle = pText; }
    // One print job; nothing printed (after a message) with 21 or more columns or a table wider
    // than the page.
    void cPrint();

    bool FPrepare();
    void FPrintRows();
    void FPrintHeader();
    void FFontHeader();
    void FFontBody();

    static constexpr int kColumnsMax = 20;

    QTableView* Grid = nullptr;
    kPrinter* Printer = nullptr;
    QString Title;
    QString Subtitle;
    std::array<kClassGridColum, 50> Columns;
    // Entry p: index of the last record on page p; grows with the pages, so a long result cannot
    // write past it.
    std::vector<int> PageLastRow;
    int RecordCount = 0;
    int ColumnCount = 0;
    int HeaderHeight = 0;
    int RowHeight = 0;
    int Gap = 0;
    int Left = 0;
    int Top = 0;
    int Bottom = 0;
    int PageCount = 0;
    int Page = 0;

private:
    QString FCellText(int pRow, int pColumn) const;
    int FCellAlignment(int pRow, int pColumn) const;
};
