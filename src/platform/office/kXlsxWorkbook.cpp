/*
 * Keeps worksheets as sparse rows of cells, and cell looks as indexes into one shared table. The
 * range operations check the size first, then reach each cell through the sheet, which creates
 * what is missing and counts it against its limit. Looks are not edited in place: a change finds
 * or adds another table entry and points the cell to it, so other cells with the old look are
 * untouched.
 */
#include "platform/office/kXlsxWorkbook.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kfgOfficeXml.h"

#include <algorithm>

namespace {

bool FXlsxBefore(const std::pair<int, kXlsxCell>& pCell, int pColumn)
{
    return pCell.first < pColumn;
}

}  // namespace

// The reference points into the row's vector, so creating another cell in the same row can
// invalidate it.
kXlsxCell& kXlsxSheet::cCell(int pColumn, int pRow)
{
    auto row = FRows.find(pRow);
    if (row != FRows.end()) {
        kRowCells& cells = row->second;
        // Cells mostly come left to right: the new last cell needs no search.
        if (!cells.empty() && cells.back().first == pColumn)
            return cells.back().second;
        if (cells.empty() || cells.back().first < pColumn) {
            if (FCells >= MaxCells)
                throw kOfficeError(QStringLiteral("Worksheet too large: ") + Name);
            ++FCells;
            cells.emplace_back(pColumn, kXlsxCell());
            return cells.back().second;
        }
        // The last column is greater than pColumn here, so the search cannot reach end() and its
        // result can be read without a test. With columns 1, 3 and 7, asking for 5 finds 7 and
        // inserts before it.
        auto at = std::lower_bound(cells.begin(), cells.end(), pColumn, FXlsxBefore);
        if (at->first == pColumn)
            return at->second;
        if (FCells >= MaxCells)
            throw kOfficeError(QStringLiteral("Worksheet too large: ") + Name);
        ++FCells;
        return cells.insert(at, {pColumn, kXlsxCell()})->second;
    }
    // Tested before FRows[pRow] adds the row, so a refused cell leaves no empty row behind.
    if (FCells >= MaxCells)
        throw kOfficeError(QStringLiteral("Worksheet too large: ") + Name);
    ++FCells;
    kRowCells& cells = FRows[pRow];
    cells.emplace_back(pColumn, kXlsxCell());
    return cells.back().second;
}

const kXlsxCell* kXlsxSheet::cFind(int pColumn, int pRow) const
{
    const auto row = FRows.find(pRow);
    if (row == FRows.end())
        return nullptr;
    const kRowCells& cells = row->second;
    const auto at = std::lower_bound(cells.begin(), cells.end(), pColumn, FXlsxBefore);
    if (at == cells.end() || at->first != pColumn)
        return nullptr;
    return &at->second;
}

kXlsxWorkbook::kXlsxWorkbook()
{
    // Puts the default look at index 0, which new cells refer to by their initial Style.
    cStyleIndex(kXlsxStyle());
}

int kXlsxWorkbook::cAddSheet()
{
    // Starts one above the sheet count, not at 1: with two sheets, one of them named "sheet3",
    // Sheet3 is taken and Sheet4 is used.
    for (int number = static_cast<int>(Sheets.size()) + 1;; ++number) {
        const QString name = QStringLiteral("Sheet%1").arg(number);
        bool used = false;
        for (const kXlsxSheet& sheet : Sheets)
            used = used || sheet.Name.compare(name, Qt::CaseInsensitive) == 0;
        if (!used) {
            Sheets.emplace_back();
            Sheets.back().Name = name;
            return static_cast<int>(Sheets.size()) - 1;
        }
    }
}

void kXlsxWorkbook::cRenameSheet(int pIndex, const QString& pName)
{
    if (pName.isEmpty() || pName.size() > 31)
        throw kOfficeError(QStringLiteral("Invalid worksheet name: ") + pName);
    for (const QChar c : pName)
        if (QStringLiteral(":\\/?*[]").contains(c))
            throw kOfficeError(QStringLiteral("Invalid worksheet name: ") + pName);
    if (pName.startsWith(QLatin1Char('\'')) || pName.endsWith(QLatin1Char('\'')))
        throw kOfficeError(QStringLiteral("Invalid worksheet name: ") + pName);
    // The name is kept in the file as XML text, which cannot hold every character.
    if (kfgXmlDropInvalid(pName) != pName)
        throw kOfficeError(QStringLiteral("Invalid worksheet name: ") + pName);
    // The sheet itself is left out of the comparison, so a change of case alone is allowed.
    for (int i = 0; i < static_cast<int>(Sheets.size()); ++i)
        if (i != pIndex && Sheets[static_cast<size_t>(i)].Name.compare(pName, Qt::CaseInsensitive) == 0)
            throw kOfficeError(QStringLiteral("Worksheet name already used: ") + pName);
    Sheets.at(static_cast<size_t>(pIndex)).Name = pName;
}

int kXlsxWorkbook::cStyleIndex(const kXlsxStyle& pStyle)
{
    const auto found = FStyleIndex.constFind(pStyle);
    if (found != FStyleIndex.constEnd())
        return found.value();
    // Entries are only appended, so the indexes held by cells stay valid.
    FStyles.push_back(pStyle);
    const int index = static_cast<int>(FStyles.size()) - 1;
    FStyleIndex.insert(pStyle, index);
    return index;
}

void kXlsxWorkbook::FCheckRange(const kXlsxRange& pRange) const
{
    // Three whole columns make 3145728 cells and pass; four make 4194304 and are refused. Callers
    // run this before touching a cell, so a refused range changes nothing.
    if (pRange.cCellCount() > MaxRangeCells)
        throw kOfficeError(QStringLiteral("Range too large"));
}

void kXlsxWorkbook::cSetText(int pSheet, const kXlsxRange& pRange, const QString& pText)
{
    FCheckRange(pRange);
    kXlsxSheet& sheet = Sheets.at(static_cast<size_t>(pSheet));
    for (int row = pRange.Row; row <= pRange.LastRow; ++row)
        for (int column = pRange.Column; column <= pRange.LastColumn; ++column) {
            kXlsxCell& cell = sheet.cCell(column, row);
            // An empty text still creates the cell, and its Style is kept either way.
            cell.Type = pText.isEmpty() ? kXlsxCell::Kind::Empty : kXlsxCell::Kind::Text;
            cell.Text = pText;
            cell.Number = 0;
        }
}

void kXlsxWorkbook::cSetNumber(int pSheet, const kXlsxRange& pRange, double pValue, const QString& pNumberFormat)
{
    FCheckRange(pRange);
    kXlsxSheet& sheet = Sheets.at(static_cast<size_t>(pSheet));
    for (int row = pRange.Row; row <= pRange.LastRow; ++row)
        for (int column = pRange.Column; column <= pRange.LastColumn; ++column) {
            kXlsxCell& cell = sheet.cCell(column, row);
            cell.Type = kXlsxCell::Kind::Number;
            cell.Text.clear();
            cell.Number = pValue;
        }
    // A null format leaves the looks alone, while an empty one that is not null sets the format
    // back to the default.
    if (!pNumberFormat.isNull())
        cChangeStyle(pSheet, pRange, [&](kXlsxStyle& style) { style.NumberFormat = pNumberFormat; });
}

void kXlsxWorkbook::cChangeStyle(int pSheet, const kXlsxRange& pRange, const std::function<void(kXlsxStyle&)>& pChange)
{
    FCheckRange(pRange);
    kXlsxSheet& sheet = Sheets.at(static_cast<size_t>(pSheet));
    // Cells of one look change alike: each old look is worked out once per call.
    QHash<int, int> changed;
    for (int row = pRange.Row; row <= pRange.LastRow; ++row)
        for (int column = pRange.Column; column <= pRange.LastColumn; ++column) {
            kXlsxCell& cell = sheet.cCell(column, row);
            auto found = changed.constFind(cell.Style);
            if (found == changed.constEnd()) {
                // A copy, because cStyleIndex may grow FStyles and move its entries. pChange runs
                // once for each distinct old look, not once per cell, so its result should depend
                // only on the style it gets.
                kXlsxStyle style = FStyles[static_cast<size_t>(cell.Style)];
                pChange(style);
                found = changed.insert(cell.Style, cStyleIndex(style));
            }
            cell.Style = found.value();
        }
}
