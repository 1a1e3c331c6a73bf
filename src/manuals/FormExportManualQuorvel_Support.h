#pragma once

// What the source files of the Quorvel dialog share beyond every edition's reading
// (kManualReading.h): the attribute columns, the section readers' placeholder rows and the
// activity types. Every chapter, section and reader of the edition catches what it meets, shows
// and logs nothing and returns its neutral result (kmanual::cSilent): a document goes on with
// the next section.

#include "manuals/kManualReading.h"
#include "platform/AdoQuery.h"

#include <QRegularExpression>
#include <QStringList>
#include <QString>

#include <stdexcept>

namespace quorvel {

// Attribute columns reach a statement only from the layout's fixed values: "FreeText" and two
// digits. Anything else stops the reader, which then writes its placeholder rows.
inline QString attributeColumn(const QString& pName)
{
    static const QRegularExpression column(QStringLiteral("^FreeText[0-9][0-9]$"));
    if (!column.match(pName).hasMatch())
        throw std::invalid_argument("not an attribute column");
    return pName;
}

// A reader's placeholder rows in place of what it would have read; false, its result then.
template <typename Dialog>
bool placeholders(Dialog& pDialog)
{
    pDialog.FFillEmptyRows(pDialog.EmptyCellText, pDialog.EmptyRowCount);
    return false;
}

// Opens a reader's statement on the exclusive query; false with the placeholder rows when it
// yields no record.
template <typename Dialog>
bool openRows(Dialog& pDialog, const QString& pSql, const kSqlParams& pParams)
{
    kmanual::cOpen(pDialog.pQryExclusive, pSql, pParams);
    return pDialog.pQryExclusive->RecordCount() >= 1 || placeholders(pDialog);
}

// The section-reader pattern's failure: any exception while reading leaves the dialog's
// placeholder rows in its cells, and the reader returns false.
template <typename Dialog, typename F>
bool readRows(Dialog& pDialog, F&& pWork)
{
    return kmanual::cSilent(false, pWork, [&] { placeholders(pDialog); });
}

// The numbered rows of the open result on the exclusive query: a record whose column pNameColumn
// is empty gives no row and leaves no gap in the numbers, whose width follows every record.
// pCells(name) gives a row's cells after its number; an empty cell shows the empty-cell text.
template <typename Dialog, typename Cells>
void numberedRows(Dialog& pDialog, int pNameColumn, Cells&& pCells)
{
    AdoQuery* query = pDialog.pQryExclusive;
    const int total = query->RecordCount();
    int row = 0;
    for (int record = 0; record < total; ++record) {
        const QString name = kmanual::cText(query, pNameColumn);
        if (!name.isEmpty()) {
            const QStringList cells = pCells(name);
            pDialog.TableCells << Dialog::FZeroPad(++row, total);
            for (const QString& cell : cells)
                pDialog.TableCells << (cell.isEmpty() ? pDialog.EmptyCellText : cell);
        }
        query->Next();
    }
}

// The activity types of a process model, as the statements list them.
const QString kActivityTypes = QStringLiteral(" IN (11,16,17,190,191,192,193,194,195,196,197,130,131,132,133,134,135)");

}  // namespace quorvel
