#pragma once

#include "platform/office/kXlsxRange.h"
#include "platform/office/kXlsxStyle.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// One cell of the workbook model: empty (possibly styled), a text or a number.
struct kXlsxCell
{
    enum class Kind : quint8
    {
        Empty,
        Text,
        Number,
    };
    Kind Type = Kind::Empty;
    int Style = 0;  // index into the workbook's style table; 0 is Excel's default look
    double Number = 0;
    QString Text;
};

// One worksheet: its name, its cells by row and column (1-based) and the widths of the columns
// that have one of their own (in Excel's width units, characters of the default font). Only the
// rows and cells written are held: a cell far down or far to the right costs one cell.
class kXlsxSheet
{
public:
    // Cells one worksheet may hold: the limit of the workbooks the program builds itself.
    static constexpr qint64 MaxCells = 5000000;

    // The cells of one row, (column, cell), columns ascending.
    using kRowCells = std::vector<std::pair<int, kXlsxCell>>;

    QString Name;
    QMap<int, double> ColumnWidths;

    // The cell, created when missing. Row and column must lie within kXlsxRange's limits;
    // throws kOfficeError when the worksheet would exceed MaxCells.
    kXlsxCell& cCell(int pColumn, int pRow);
    // The cell, or null when it was never written.
    const kXlsxCell* cFind(int pColumn, int pRow) const;
    // The rows that hold cells, by row number.
    const std::map<int, kRowCells>& cRows() const { return FRows; }
    qint64 cCellCount() const { return FCells; }
    qint64 cHeldRowCount() const { return static_cast<qint64>(FRows.size()); }

private:
    std::map<int, kRowCells> FRows;
    qint64 FCells = 0;
};

// A workbook held in memory: the worksheets in order and the table of distinct cell looks.
// The writer saves it with libxlsxwriter; the reader fills it from an .xlsx file.
class kXlsxWorkbook
{
public:
    // A range operation on more cells than this is refused: formatting whole sheets cell by
    // cell would take the memory of the machine.
    static constexpr qint64 MaxRangeCells = 4000000;

    kXlsxWorkbook();

    std::vector<kXlsxSheet> Sheets;

    // Appends a worksheet named "Sheet" + the first free number; returns its index (0-based).
    int cAddSheet();
    // Renames a worksheet; throws kOfficeError for a name Excel refuses (empty, over 31
    // characters, one of : \ / ? * [ ], an apostrophe at either end, or the name of another
    // worksheet in any case).
    void cRenameSheet(int pIndex, const QString& pName);

    const kXlsxStyle& cStyle(int pIndex) const { return FStyles[static_cast<size_t>(pIndex)]; }
    int cStyleCount() const { return static_cast<int>(FStyles.size()); }
    // The index of that look, added to the table when new.
    int cStyleIndex(const kXlsxStyle& pStyle);

    // Every cell of the range gets the text (an empty text empties it) or the number; the
    // number format, when given, goes into the cells' looks. Throws kOfficeError for a range
    // over MaxRangeCells.
    void cSetText(int pSheet, const kXlsxRange& pRange, const QString& pText);
    void cSetNumber(int pSheet, const kXlsxRange& pRange, double pValue, const QString& pNumberFormat);
    // Changes the look of every cell of the range.
    void cChangeStyle(int pSheet, const kXlsxRange& pRange, const std::function<void(kXlsxStyle&)>& pChange);

private:
    void FCheckRange(const kXlsxRange& pRange) const;
    std::vector<kXlsxStyle> FStyles;
    QHash<kXlsxStyle, int> FStyleIndex;
};
