/*
 * Gathers rows for one table in memory and writes them as multi-row inserts. Each cAdd function
 * has a builder lay out the columns, and FAdd turns them into a list of plain values; the first
 * row queued fixes the table and the starting columns with their types. cSetCell can then fill or
 * widen rows already queued, and cWrite sends them in order. Each row in mRows must hold one value
 * per entry of mColumns, matched by position. cWrite leaves the rows queued, so cClear has to come
 * before a new set.
 */
#include "repository/kfgRecordRows.h"

#include "platform/AdoError.h"
#include "repository/kRecordsShared.h"

using namespace krecords;

namespace {

// As the record functions' binder stores a text: blank as NULL, anything else as written.
QVariant storedText(const QVariant& pValue)
{
    // One character above code 32 is enough to keep the text whole, so " a " keeps its spaces,
    // while spaces, tabs or an empty text become NULL. An invalid value reads as empty text and
    // ends as NULL too.
    const QString text = pValue.toString();
    for (const QChar c : text)
        if (c.unicode() > 32)
            return text;
    return QVariant();
}

// The null kinds share the type of their filled counterparts, so a column whose first row is NULL
// still takes integers or texts from later rows.
TFieldType typeOf(Column::Kind pKind)
{
    switch (pKind) {
    case Column::Integer:
    case Column::NullInteger:
        return ftInteger;
    case Column::Timestamp:
        return ftTimeStamp;
    case Column::Text:
    case Column::NullText:
        break;
    }
    return ftString;
}

QVariant valueOf(const Column& pColumn)
{
    switch (pColumn.Type) {
    case Column::Text:
        return storedText(pColumn.Value);
    case Column::Integer:
        return QVariant(pColumn.Value.toInt());
    case Column::Timestamp:
        return QVariant(pColumn.Value.toDouble());
    case Column::NullText:
    case Column::NullInteger:
        break;
    }
    // An invalid QVariant stands for NULL; its type is known only from the column's entry in
    // mColumns.
    return QVariant();
}

}  // namespace

void kfgRecordRows::FAdd(const QString& pTable, const QList<Column>& pColumns)
{
    // cClear empties only mRows, so a cleared object still accepts only its first table and keeps
    // the columns cSetCell added.
    if (mTable.isEmpty()) {
        mTable = pTable;
        for (const Column& column : pColumns)
            mColumns.append({column.Name, typeOf(column.Type)});
    } else if (mTable != pTable) {
        throw AdoError(QStringLiteral("Rows of ") + pTable + QStringLiteral(" among the rows of ") + mTable);
    }
    // Values go in by position and the names are not compared with mColumns, so a row has to list
    // its columns in the order of the first.
    QVariantList row;
    row.reserve(pColumns.size());
    for (const Column& column : pColumns)
        row.append(valueOf(column));
    // Cells set on rows before (cSetCell) are NULL in this one until set.
    while (row.size() < mColumns.size())
        row.append(QVariant());
    mRows.append(row);
}

void kfgRecordRows::cAddGroup(const QString& pGroupId, const QString& pName, const QString& pDatabaseId,
                              const QString& pDescription, const QString& pUser, const QString& pMachine)
{
    FAdd(QStringLiteral("dbGroup"), groupRow(pGroupId, pName, pDatabaseId, pDescription, pUser, pMachine));
}

void kfgRecordRows::cAddModel(const QString& pModelId, const QString& pGroupId, const QString& pModelIdParent,
                              const QString& pName, int pModelType, int pModelLevel, const QString& pDescription,
                              const QString& pUser, const QString& pMachine)
{
    FAdd(QStringLiteral("dbModel"), modelRow(pModelId, pGroupId, pModelIdParent, pName, pModelType, pModelLevel,
                                            pDescription, pUser, pMachine));
}

void kfgRecordRows::cAddObjectWithStatus(const QString& pObjectId, const QString& pGroupId, const QString& pName,
                                         const QString& pDescription, const QString& pIdentifier, int pStatus,
                                         int pObjectType, int pSubtype, int pNamePosition, const QString& pUser,
                                         const QString& pMachine, const QString& pModelIdChild)
{
    QList<Column> columns = objectWithStatusRow(pObjectId, pGroupId, pName, pDescription, pIdentifier, pStatus,
                                                pObjectType, pSubtype, pNamePosition, pUser, pMachine);
    columns << text(QStringLiteral("ModelIDChild"), pModelIdChild);
    FAdd(QStringLiteral("dbObject"), columns);
}

void kfgRecordRows::cAddObjOcc(const QString& pObjectOccId, int pObjectOccType, const QString& pObjectId,
                               const QString& pModelId, int pX, int pY, int pWidth, int pHeight, int pSizeLane, int pColor,
                               int pColorLaneHead, int pBorderColor, const QString& pUser, const QString& pMachine,
                               int pZOrder, int pFlagHideName)
{
    FAdd(QStringLiteral("dbObjectOcc"), objOccRow(pObjectOccId, pObjectOccType, pObjectId, pModelId, pX, pY, pWidth,
                                                  pHeight, pSizeLane, pColor, pColorLaneHead, pBorderColor, pUser,
                                                  pMachine, pZOrder, pFlagHideName));
}

void kfgRecordRows::cAddObject(const QString& pObjectId, const QString& pGroupId, const QString& pName,
                               int pObjectType, const QString& pIdentifier, const QString& pDescription,
                               const QString& pUser, const QString& pMachine, int pNamePosition)
{
    FAdd(QStringLiteral("dbObject"), objectRow(pObjectId, pGroupId, pName, pObjectType, pIdentifier, pDescription, pUser,
                                               pMachine, pNamePosition));
}

void kfgRecordRows::cAddConnector(const QString& pConnectorId, const QString& pGroupId, const QString& pName,
                                  int pConnectorType, const QString& pObjectIdOrigin, const QString& pObjectIdDestiny,
                                  const QString& pUser, const QString& pMachine)
{
    FAdd(QStringLiteral("dbConnector"), connectorRow(pConnectorId, pGroupId, pName, pConnectorType, pObjectIdOrigin,
                                                     pObjectIdDestiny, pUser, pMachine));
}

void kfgRecordRows::cAddCxnOccPoints(const QString& pConnectorOccId, const QString& pConnectorId,
                                     const QString& pModelId, const QString& pObjectOccIdOrigin,
                                     const QString& pObjectOccIdDestiny, int pQuantPoints, int pDockOrigin,
                                     int pDockDestiny, const QPoint& pBreak, const QPoint* pPoints)
{
    // The points are turned into row values during this call, so the array need not outlive it.
    FAdd(QStringLiteral("dbConnectorOcc"), cxnOccPointsRow(pConnectorOccId, pConnectorId, pModelId, pObjectOccIdOrigin,
                                                           pObjectOccIdDestiny, pQuantPoints, pDockOrigin, pDockDestiny,
                                                           pBreak, pPoints));
}

void kfgRecordRows::cSetCell(int pRow, const QString& pColumn, TFieldType pType, const QVariant& pValue)
{
    // Rows are numbered from 0 in the order they were added: cCount() - 1 is the one just queued.
    if (pRow < 0 || pRow >= mRows.size())
        throw AdoError(QStringLiteral("A cell of a row that is not queued: ") + pColumn);
    qsizetype column = 0;
    while (column < mColumns.size() && mColumns.at(column).Name != pColumn)
        ++column;
    // A column not known yet joins all rows, which keeps them equally long. With 3 rows of 10
    // columns it gets index 10, each row grows to 11 values, and row pRow then takes pValue. For a
    // known column pType is ignored and the first type stays.
    if (column == mColumns.size()) {
        mColumns.append({pColumn, pType});
        for (QVariantList& row : mRows)
            row.append(QVariant());
    }
    mRows[pRow][column] = pValue;
}

int kfgRecordRows::cWrite(AdoQuery* pQuery, AdoError* pRefusal, int pSqliteMarkers) const
{
    // Were kfgBatchRows 100, 250 rows would go as 0..99, 100..199 and 200..249. If row 130 is
    // refused, the second batch fails whole, 100..129 are sent again one by one, and 130 is
    // returned; 200 onwards is not tried. An empty queue skips the loop and gives -1.
    for (int begin = 0; begin < mRows.size(); begin += kfgBatchRows) {
        const int end = int(qMin<qsizetype>(mRows.size(), begin + kfgBatchRows));
        try {
            kfgBatchInsert(pQuery, mTable, mColumns, mRows.mid(begin, end - begin), pSqliteMarkers);
            continue;
        } catch (const AdoError& error) {
            // The database ended the transaction itself (a deadlock's victim): the rows before are
            // gone too, and no row after could be written in it.
            if (error.transactionEnded())
                throw;
            // A batch of one row is that row: the same statement again would only be refused
            // again (after as long a wait, where it waited for another's lock).
            if (end - begin == 1) {
                if (pRefusal)
                    *pRefusal = error;
                return begin;
            }
        } catch (...) {
            // An error that is not an AdoError leaves pRefusal untouched, so a caller can get a
            // row index without a reason.
            if (end - begin == 1)
                return begin;
        }
        // A refused statement leaves nothing of its batch: each row again tells which one it was.
        for (int row = begin; row < end; ++row) {
            // If each row passes by itself, nothing is returned here and the outer loop goes on
            // with the next batch.
            try {
                kfgBatchInsert(pQuery, mTable, mColumns, {mRows.at(row)});
            } catch (const AdoError& error) {
                if (pRefusal)
                    *pRefusal = error;
                return row;
            } catch (...) {
                return row;
            }
        }
    }
    return -1;
}
