#pragma once

#include "repository/kfgRecords.h"

#include <QString>
#include <QStringList>

class AdoQuery;

// What the readers of every manual edition share: a statement that either stands open or raises,
// fields read by position, the guard that keeps a reader's failure inside the reader, the
// editions' text normaliser and the bound condition over a set of models.
namespace kmanual {

// Opens the statement with its bound values; raises when there is no query or the statement
// cannot be set or opened.
void cOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// The column (0-based) of the current row as text; NULL gives the empty text.
QString cText(const AdoQuery* pQuery, int pColumn);
// The column of the current row as a whole number; NULL gives 0.
int cInteger(const AdoQuery* pQuery, int pColumn);
// Rows of the open result.
int cRows(const AdoQuery* pQuery);
void cNext(AdoQuery* pQuery);

// Runs the work; any exception gives pNeutral, with nothing logged or shown.
template <typename T, typename W>
T cSilent(T pNeutral, W&& pWork)
{
    try {
        return pWork();
    } catch (...) {
        return pNeutral;
    }
}

// The same, running pFailed (whose own failure is swallowed too) before pNeutral is returned:
// a reader empties what it had filled.
template <typename T, typename W, typename F>
T cSilent(T pNeutral, W&& pWork, F&& pFailed)
{
    try {
        return pWork();
    } catch (...) {
        try {
            pFailed();
        } catch (...) {
        }
        return pNeutral;
    }
}

// "dbObjectOcc, dbObject" in that order, each through its index (kfgTablesInOrder): from a model,
// or a set of models, through its occurrences to their objects.
QString cPlacedObjects(AdoQuery* pQuery);

// Trimmed of characters up to code 32; with pOneLine line breaks and tabs become blanks; vertical
// tabs always do; runs of 9 down to 2 blanks become one, one pass per length; trimmed again; with
// pFullStop a non-empty text that does not end in ".", "?" or "!" gets ".".
QString cNormalizeText(const QString& pText, bool pOneLine, bool pFullStop);

// The ids without repeats, in the order first met.
QStringList cDistinct(const QStringList& pIds);
// The ids as a condition on the column: "<column> = :<prefix>1" for one distinct id, otherwise an
// IN list that binds each distinct id once (a repeated id changes no row but could pass the
// database's limit of bound values). The values are appended to pParams; raises without an id.
QString cModelCondition(const QString& pColumn, const QStringList& pIds, kSqlParams& pParams,
                        const QString& pPrefix = QStringLiteral("p"));

}  // namespace kmanual
