#pragma once

// Rows of one table as the insert functions of kfgRecords.h write them (the same columns, values
// and audit stamps), gathered so that a command writing thousands sends one multi-row insert per
// batch (kfgBatchInsert) instead of a statement per row.

#include "repository/kfgBatch.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QVariant>

class AdoError;
class AdoQuery;
namespace krecords {
struct Column;
}

class kfgRecordRows
{
public:
    // The row of kfgInsertGroup.
    void cAddGroup(const QString& pGroupId, const QString& pName, const QString& pDatabaseId, const QString& pDescription,
                   const QString& pUser, const QString& pMachine);
    // The row of kfgInsertModel.
    void cAddModel(const QString& pModelId, const QString& pGroupId, const QString& pModelIdParent, const QString& pName,
                   int pModelType, int pModelLevel, const QString& pDescription, const QString& pUser,
                   const QString& pMachine);
    // The row of kfgInsertObjectWithStatus, with its child model set at once (blank: none, NULL as
    // that function leaves it).
    void cAddObjectWithStatus(const QString& pObjectId, const QString& pGroupId, const QString& pName,
                              const QString& pDescription, const QString& pIdentifier, int pStatus, int pObjectType,
                              int pSubtype, int pNamePosition, const QString& pUser, const QString& pMachine,
                              const QString& pModelIdChild);
    // The row of kfgInsertObjOcc.
    void cAddObjOcc(const QString& pObjectOccId, int pObjectOccType, const QString& pObjectId, const QString& pModelId,
                    int pX, int pY, int pWidth, int pHeight, int pSizeLane, int pColor, int pColorLaneHead, int pBorderColor,
                    const QString& pUser, const QString& pMachine, int pZOrder, int pFlagHideName);

    // The row of kfgInsertObject.
    void cAddObject(const QString& pObjectId, const QString& pGroupId, const QString& pName, int pObjectType,
                    const QString& pIdentifier, const QString& pDescription, const QString& pUser,
                    const QString& pMachine, int pNamePosition);
    // The row of kfgInsertConnector.
    void cAddConnector(const QString& pConnectorId, const QString& pGroupId, const QString& pName, int pConnectorType,
                       const QString& pObjectIdOrigin, const QString& pObjectIdDestiny, const QString& pUser,
                       const QString& pMachine);
    // The row of kfgInsertCxnOccPoints; pPoints holds its six points.
    void cAddCxnOccPoints(const QString& pConnectorOccId, const QString& pConnectorId, const QString& pModelId,
                          const QString& pObjectOccIdOrigin, const QString& pObjectOccIdDestiny, int pQuantPoints,
                          int pDockOrigin, int pDockDestiny, const QPoint& pBreak, const QPoint* pPoints);

    int cCount() const { return int(mRows.size()); }
    // Sets a column of the row pRow to pValue as given (an invalid value: NULL of pType), a column
    // the rows lack joining them all as NULL: a row whose values are known when it is queued
    // goes with them, not with an update after it.
    void cSetCell(int pRow, const QString& pColumn, TFieldType pType, const QVariant& pValue);

    // Writes the rows in their order, a batch at a time. -1 when every row was written; else the
    // index of the first row the database refused, found by writing the refused batch again a row
    // at a time (the rows before it are then written, the rest not: the caller's transaction
    // decides), with the database's refusal of it in pRefusal when given. Raises only the AdoError
    // of a batch whose failure ended the transaction.
    // pSqliteMarkers as kfgBatchInsert takes it.
    int cWrite(AdoQuery* pQuery, AdoError* pRefusal = nullptr, int pSqliteMarkers = 0) const;
    void cClear() { mRows.clear(); }

private:
    void FAdd(const QString& pTable, const QList<krecords::Column>& pColumns);

    QString mTable;
    QList<kfgBatchColumn> mColumns;
    QList<QVariantList> mRows;
};
