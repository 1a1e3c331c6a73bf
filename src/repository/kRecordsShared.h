#pragma once

#include "platform/TDateTime.h"
#include "repository/kfgRecords.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QVariant>

class AdoQuery;
class kClassAdoParam;

// Helpers the record-function files share (the statement binder serves other writers too).
namespace krecords {

// One column of a row an INSERT writer adds: texts are stored with blank as NULL.
struct Column
{
    enum Kind { Text, Integer, Timestamp, NullText, NullInteger };
    QString Name;
    Kind Type = Text;
    QVariant Value;
};

inline Column text(const QString& pName, const QString& pValue) { return {pName, Column::Text, pValue}; }
inline Column integer(const QString& pName, int pValue) { return {pName, Column::Integer, pValue}; }
inline Column timestamp(const QString& pName, TDateTime pValue) { return {pName, Column::Timestamp, pValue}; }
inline Column nullText(const QString& pName) { return {pName, Column::NullText, {}}; }
inline Column nullInteger(const QString& pName) { return {pName, Column::NullInteger, {}}; }

// The seven audit columns of a new row: creation and last change alike.
QList<Column> auditColumns(const QString& pRowId, const QString& pUser, const QString& pMachine, TDateTime pNow);

// The current local date and time.
TDateTime now();

// The rows the insert functions write (kfgInsertGroup, kfgInsertModel, kfgInsertObjectWithStatus,
// kfgInsertObjOcc), for them and for the writers that gather many rows into one statement.
QList<Column> groupRow(const QString& pGroupId, const QString& pName, const QString& pDatabaseId,
                       const QString& pDescription, const QString& pUser, const QString& pMachine);
QList<Column> modelRow(const QString& pModelId, const QString& pGroupId, const QString& pModelIdParent,
                       const QString& pName, int pModelType, int pModelLevel, const QString& pDescription,
                       const QString& pUser, const QString& pMachine);
QList<Column> objectWithStatusRow(const QString& pObjectId, const QString& pGroupId, const QString& pName,
                                  const QString& pDescription, const QString& pIdentifier, int pStatus, int pObjectType,
                                  int pSubtype, int pNamePosition, const QString& pUser, const QString& pMachine);
QList<Column> objectRow(const QString& pObjectId, const QString& pGroupId, const QString& pName, int pObjectType,
                        const QString& pIdentifier, const QString& pDescription, const QString& pUser,
                        const QString& pMachine, int pNamePosition);
QList<Column> connectorRow(const QString& pConnectorId, const QString& pGroupId, const QString& pName,
                           int pConnectorType, const QString& pObjectIdOrigin, const QString& pObjectIdDestiny,
                           const QString& pUser, const QString& pMachine);
// The row of kfgInsertCxnOccPoints, its six points in pPoints.
QList<Column> cxnOccPointsRow(const QString& pConnectorOccId, const QString& pConnectorId, const QString& pModelId,
                              const QString& pObjectOccIdOrigin, const QString& pObjectOccIdDestiny, int pQuantPoints,
                              int pDockOrigin, int pDockDestiny, const QPoint& pBreak, const QPoint* pPoints);
QList<Column> objOccRow(const QString& pObjectOccId, int pObjectOccType, const QString& pObjectId,
                        const QString& pModelId, int pX, int pY, int pWidth, int pHeight, int pSizeLane, int pColor,
                        int pColorLaneHead, int pBorderColor, const QString& pUser, const QString& pMachine, int pZOrder,
                        int pFlagHideName);

// Inserts one row; true only when exactly one row was written. Raises nothing.
bool insertRow(AdoQuery* pQuery, const QString& pTable, const QList<Column>& pColumns);

// Binds each parameter on the wrapper; false at the first one that fails.
bool bindParams(kClassAdoParam& pParam, const kSqlParams& pParams);

// The integer / text of the column of the current row; raises when the query is closed or empty.
int readInteger(AdoQuery* pQuery, int pColumn);
QString readText(AdoQuery* pQuery, int pColumn);

}  // namespace krecords
