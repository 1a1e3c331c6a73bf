#pragma once

#include "manuals/kManualReading.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AdoQuery;

// What the Welbo readers share beyond every edition's reading (kManualReading.h): the first text
// of a statement, the name and description lists, and the frame of the numbered table rows.
namespace kwelbo {

// The manual's text for every value, list or table that has nothing to show.
inline const QString kNotApplicable = QStringLiteral("Não se aplica");

// "dbModel, dbObjectOcc, dbObject" in that order (kmanual::cTablesInOrder): from the model, or
// the set of models, to the objects placed there.
QString cPlacedTables(AdoQuery* pQuery);

// Column 1 of the first row of the statement with the one bound value; empty without a row.
// Raises when the statement fails.
QString cFirstText(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pValue);
// The same into pText, and true; pText empty and false when the statement fails.
bool cReadFirstText(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pValue, QString& pText);
// Appends, per row of the open result, each column in select-list order to its list, on one line
// and with a closing full stop where pFullStops says so; the query ends past its last row.
void cAppendRows(AdoQuery* pQuery, const QList<QStringList*>& pLists, const QList<bool>& pFullStops);
// Opens the statement and appends, per row, column 1 through pNameOf and column 2 as a
// description (one line, closing full stop); both lists emptied first, and again on failure.
bool cReadNamesDescriptions(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, QStringList& pNames,
                            QStringList& pDescriptions, const std::function<QString(const QString&)>& pNameOf);
// The definitions of objects (ObjectType, Name, Description) by their id, as a join through the
// index of (ObjectID, ObjectType) finds them: an id finds every row whose id the connection's
// collation finds equal to it (AdoCollation::cKey), each distinct row once, in the order the index
// gives them first. A key's rows are complete once any row of it was added: a join of placed
// objects gives every definition of the id at each occurrence.
class FDefinitions
{
public:
    explicit FDefinitions(AdoQuery* pQuery);
    // A definition of the id read by such a join; a repeat is dropped.
    void cAdd(const QVariant& pId, const QVariantList& pDefinition);
    // Whether the id's rows are known (a NULL id never finds a row).
    bool cKnows(const QVariant& pId);
    // Reads the definitions of the ids in lists of ids, through the index; raises when a read
    // fails. An id that finds no row is known without one.
    void cRead(const QStringList& pIds);
    // The id's definitions; none for a NULL or unknown id.
    const QList<QVariantList>& cOf(const QVariant& pId);

private:
    QString FKey(const QString& pId);

    AdoQuery* mQuery;
    QHash<QString, QString> mKeys;  // by id, its collation key
    QHash<QString, QList<QVariantList>> mRows;
    const QList<QVariantList> mNone;
};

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
    return kmanual::cSilent(
        false,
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
