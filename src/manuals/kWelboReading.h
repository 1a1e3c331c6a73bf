#pragma once

#include "repository/kfgRecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AdoQuery;

// What the Welbo readers share: a statement that either stands open or raises, fields read by
// position, and the guard that keeps every failure inside the reader.
namespace kwelbo {

// The manual's text for every value, list or table that has nothing to show.
inline const QString kNotApplicable = QStringLiteral("Não se aplica");

// Opens the statement with its bound values; raises when it cannot be set or opened.
void cOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// The column (0-based) of the current row as text; NULL gives the empty text.
QString cText(AdoQuery* pQuery, int pColumn);
int cInteger(AdoQuery* pQuery, int pColumn);
// Column 1 of the first row of the statement with the one bound value; empty without a row.
// Raises when the statement fails.
QString cFirstText(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pValue);
// Opens the statement and appends, per row, column 1 through pNameOf and column 2 as a
// description (one line, closing full stop); both lists emptied first, and again on failure.
bool cReadNamesDescriptions(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, QStringList& pNames,
                            QStringList& pDescriptions, const std::function<QString(const QString&)>& pNameOf);
// Rows of the open result.
int cRows(AdoQuery* pQuery);
void cNext(AdoQuery* pQuery);

// Runs the work; any exception gives pFailed() and false, with nothing logged or shown.
template <typename W, typename F>
bool cSilent(W&& pWork, F&& pFailed)
{
    try {
        return pWork();
    } catch (...) {
        try {
            pFailed();
        } catch (...) {
        }
        return false;
    }
}

// "section.row" with the row counted from 1, without leading zeros.
QString cRowNumber(int pSection, int pRow);

// Appends the "Não se aplica" row: an empty number cell, the text, then the empty cells.
void cPlaceholder(QStringList& pCells, int pEmptyAfter);

// The frame of the row builders: clear, read the columns, the placeholder row when nothing came,
// otherwise one numbered row (numbers from pFirstRow) per entry of the first column; an
// exception leaves the list empty and gives false.
template <typename Read, typename Row>
bool cBuildRows(int pSection, QStringList& pCells, int pColumns, int pPlaceholderEmpty, Read&& pRead, Row&& pRow,
                int pFirstRow = 1)
{
    return cSilent(
        [&] {
            std::vector<QStringList> columns(static_cast<size_t>(pColumns));
            pCells.clear();
            pRead(columns);
            if (columns[0].isEmpty()) {
                cPlaceholder(pCells, pPlaceholderEmpty);
                return true;
            }
            for (int i = 0; i < columns[0].size(); ++i) {
                pCells << cRowNumber(pSection, pFirstRow + i);
                pRow(columns, i);
            }
            return true;
        },
        [&] { pCells.clear(); });
}

}  // namespace kwelbo
