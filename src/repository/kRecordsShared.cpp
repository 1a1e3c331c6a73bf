/*
 * Builds the rows of new groups, models, objects, connectors and object occurrences as ordered
 * lists of typed columns, and writes such a list as one INSERT. Each row builder lists its own
 * columns and appends the audit columns stamped with now(); it touches no database, so its result
 * can go to insertRow or to a writer that gathers rows. insertRow names the columns first and then
 * binds the values by position, so the list's order ties a value to its column. bindParams and the
 * two read functions serve statements written elsewhere. The only state kept between calls is the
 * zone offset now() remembers per thread.
 */
#include "repository/kRecordsShared.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"

#include <QDateTime>

#include <limits>

namespace krecords {

// The row's own id doubles as its CreationGUID. User, machine and time each fill a creation and a
// last-change column, so a row whose two dates are equal has not been changed since its insert, as
// far as its stamps tell.
QList<Column> auditColumns(const QString& pRowId, const QString& pUser, const QString& pMachine, TDateTime pNow)
{
    return {text(QStringLiteral("CreationGUID"), pRowId),
            text(QStringLiteral("CreationUser"), pUser),
            text(QStringLiteral("LastChangeUser"), pUser),
            text(QStringLiteral("CreationMachine"), pMachine),
            text(QStringLiteral("LastChangeMachine"), pMachine),
            timestamp(QStringLiteral("CreationDate"), pNow),
            timestamp(QStringLiteral("LastChangeDate"), pNow)};
}

TDateTime now()
{
    // Every row written is stamped, an import writes thousands a second, and each local time the
    // C library gives first reads the status of the zone file again: the offset is asked once in
    // each second of UTC, so a change of zone shows at the next second.
    struct Offset
    {
        // No real time falls in this second, so the first call on a thread always looks the offset
        // up.
        qint64 Second = std::numeric_limits<qint64>::min();
        int Seconds = 0;
    };
    // One copy per thread, so the two fields are read and written without a lock and cannot be
    // seen half updated.
    static thread_local Offset known;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    // Rounds down on both sides of 1970. Plain division rounds toward zero and would put -1 ms and
    // +1 ms both in second 0; here -1 gives (-1 - 999) / 1000 = -1.
    const qint64 second = utc >= 0 ? utc / 1000 : (utc - 999) / 1000;
    if (second != known.Second) {
        // This is the costly call, the one that consults the local time zone; the rest of the
        // function is arithmetic on the UTC count.
        known.Seconds = QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc();
        known.Second = second;
    }
    // Shifts the instant by the offset and labels it UTC, so its clock fields show local time with
    // no further zone lookup. With an offset of 7200, 12:00:00.250 UTC becomes 14:00:00.250. Only
    // the date and clock fields are meaningful: taken as an instant, the value is wrong by the
    // offset.
    return TDateTimeFromQDateTime(QDateTime::fromMSecsSinceEpoch(utc + qint64(known.Seconds) * 1000, Qt::UTC));
}

QList<Column> groupRow(const QString& pGroupId, const QString& pName, const QString& pDatabaseId,
                       const QString& pDescription, const QString& pUser, const QString& pMachine)
{
    QList<Column> columns{text(QStringLiteral("GroupID"), pGroupId), text(QStringLiteral("DatabaseID"), pDatabaseId),
                          text(QStringLiteral("Name"), pName), text(QStringLiteral("Description"), pDescription),
                          integer(QStringLiteral("GroupLevel"), 1)};
    // now() is called once per row, so both dates of the row are the same value.
    columns << auditColumns(pGroupId, pUser, pMachine, now());
    return columns;
}

QList<Column> modelRow(const QString& pModelId, const QString& pGroupId, const QString& pModelIdParent,
                       const QString& pName, int pModelType, int pModelLevel, const QString& pDescription,
                       const QString& pUser, const QString& pMachine)
{
    // Width and Height start at the same fixed size for every model; callers cannot choose it
    // here.
    QList<Column> columns{text(QStringLiteral("ModelID"), pModelId),
                          text(QStringLiteral("GroupID"), pGroupId),
                          text(QStringLiteral("ModelIDParent"), pModelIdParent),
                          text(QStringLiteral("Name"), pName),
                          text(QStringLiteral("Description"), pDescription),
                          integer(QStringLiteral("ModelType"), pModelType),
                          integer(QStringLiteral("ModelLevel"), pModelLevel),
                          integer(QStringLiteral("Width"), 32000),
                          integer(QStringLiteral("Height"), 32000)};
    columns << auditColumns(pModelId, pUser, pMachine, now());
    // 0 marks the edit lock as free, so a new model can be opened by anyone at once.
    columns << integer(QStringLiteral("FlagOpen"), 0);
    return columns;
}

QList<Column> objectWithStatusRow(const QString& pObjectId, const QString& pGroupId, const QString& pName,
                                  const QString& pDescription, const QString& pIdentifier, int pStatus,
                                  int pObjectType, int pSubtype, int pNamePosition, const QString& pUser,
                                  const QString& pMachine)
{
    // A negative pStatus is stored as NULL, while 0 is a real status and stays 0. The Status
    // column is listed either way, so all rows from here have the same columns in the same order,
    // whatever their values.
    QList<Column> columns{text(QStringLiteral("ObjectID"), pObjectId),
                          text(QStringLiteral("GroupID"), pGroupId),
                          text(QStringLiteral("Name"), pName),
                          text(QStringLiteral("Description"), pDescription),
                          text(QStringLiteral("Identifier"), pIdentifier),
                          pStatus < 0 ? nullInteger(QStringLiteral("Status")) : integer(QStringLiteral("Status"), pStatus),
                          integer(QStringLiteral("ObjectType"), pObjectType),
                          integer(QStringLiteral("Subtype"), pSubtype),
                          integer(QStringLiteral("NamePosition"), pNamePosition)};
    columns << auditColumns(pObjectId, pUser, pMachine, now());
    columns << integer(QStringLiteral("FlagOpen"), 0);
    return columns;
}

QList<Column> objectRow(const QString& pObjectId, const QString& pGroupId, const QString& pName, int pObjectType,
                        const QString& pIdentifier, const QString& pDescription, const QString& pUser,
                        const QString& pMachine, int pNamePosition)
{
    // Status and Subtype are not listed, so the INSERT leaves them to the table's defaults;
    // objectWithStatusRow sets both.
    QList<Column> columns{text(QStringLiteral("ObjectID"), pObjectId),
                          text(QStringLiteral("GroupID"), pGroupId),
                          text(QStringLiteral("Name"), pName),
                          text(QStringLiteral("Identifier"), pIdentifier),
                          text(QStringLiteral("Description"), pDescription),
                          integer(QStringLiteral("ObjectType"), pObjectType)};
    columns << auditColumns(pObjectId, pUser, pMachine, now());
    columns << integer(QStringLiteral("NamePosition"), pNamePosition) << integer(QStringLiteral("FlagOpen"), 0);
    return columns;
}

QList<Column> connectorRow(const QString& pConnectorId, const QString& pGroupId, const QString& pName,
                           int pConnectorType, const QString& pObjectIdOrigin, const QString& pObjectIdDestiny,
                           const QString& pUser, const QString& pMachine)
{
    // Origin and destiny are both plain strings: swapping them compiles and turns the connector
    // round.
    QList<Column> columns{text(QStringLiteral("ConnectorID"), pConnectorId),
                          text(QStringLiteral("GroupID"), pGroupId),
                          text(QStringLiteral("ObjectIDOrigin"), pObjectIdOrigin),
                          text(QStringLiteral("ObjectIDDestiny"), pObjectIdDestiny),
                          text(QStringLiteral("Name"), pName),
                          integer(QStringLiteral("ConnectorType"), pConnectorType)};
    columns << auditColumns(pConnectorId, pUser, pMachine, now());
    columns << integer(QStringLiteral("FlagOpen"), 0);
    return columns;
}

// Most arguments are neighbouring ints, so the compiler catches no mix-up; check calls against
// this order. Width and height go to SizeX and SizeY.
QList<Column> objOccRow(const QString& pObjectOccId, int pObjectOccType, const QString& pObjectId,
                        const QString& pModelId, int pX, int pY, int pWidth, int pHeight, int pSizeLane, int pColor,
                        int pColorLaneHead, int pBorderColor, const QString& pUser, const QString& pMachine,
                        int pZOrder, int pFlagHideName)
{
    QList<Column> columns{text(QStringLiteral("ObjectOccID"), pObjectOccId),
                          text(QStringLiteral("ObjectID"), pObjectId),
                          text(QStringLiteral("ModelID"), pModelId),
                          integer(QStringLiteral("ObjectOccType"), pObjectOccType),
                          integer(QStringLiteral("PositionX"), pX),
                          integer(QStringLiteral("PositionY"), pY),
                          integer(QStringLiteral("SizeX"), pWidth),
                          integer(QStringLiteral("SizeY"), pHeight),
                          integer(QStringLiteral("SizeLane"), pSizeLane),
                          integer(QStringLiteral("Color"), pColor),
                          integer(QStringLiteral("ColorLaneHead"), pColorLaneHead),
                          integer(QStringLiteral("BorderColor"), pBorderColor)};
    columns << auditColumns(pObjectOccId, pUser, pMachine, now());
    columns << integer(QStringLiteral("ZOrder"), pZOrder) << integer(QStringLiteral("FlagHideName"), pFlagHideName)
            << integer(QStringLiteral("FlagOpen"), 0);
    return columns;
}

// The result is a bare yes or no: a null query, a refused bind, a failed statement and an
// exception all give false, and the reason is not passed on.
bool insertRow(AdoQuery* pQuery, const QString& pTable, const QList<Column>& pColumns)
{
    if (pQuery == nullptr)
        return false;
    try {
        kClassAdoParam param(pQuery);
        for (const Column& column : pColumns)
            param.cFieldAdd(column.Name);
        // The names must all be added before this call, which builds the statement from them. The
        // values follow by the same index: for a groupRow, index 4 is GroupLevel and index 5 is
        // CreationGUID.
        param.cSetSQL_Insert(pTable);
        // A failed step leaves the wrapper failed, so cExec refuses and the result is false.
        for (int index = 0; index < pColumns.size(); ++index) {
            const Column& column = pColumns[index];
            switch (column.Type) {
            case Column::Text:
                // The true goes with the rule that blank texts are stored as NULL; bindParams
                // passes false.
                param.cSetParamString(index, column.Value.toString(), true);
                break;
            case Column::Integer:
                param.cSetParamInteger(index, column.Value.toInt());
                break;
            case Column::Timestamp:
                param.cSetParamTimestamp(index, column.Value.toDouble());
                break;
            case Column::NullText:
                // A NULL still carries a type, which must match the column's kind, hence two null
                // kinds.
                param.cSetParamNull(index, ftString);
                break;
            case Column::NullInteger:
                param.cSetParamNull(index, ftInteger);
                break;
            }
        }
        if (!param.cExec())
            return false;
        return param.cRowsAffected() == 1;
    } catch (...) {
        // Catches whatever is thrown, not just std::exception, to keep the promise that nothing is
        // raised.
        return false;
    }
}

// Binds by name, so the order of pParams does not matter. An invalid QVariant becomes a NULL of
// string type, and only an exact int is bound as an integer: a 64-bit 5 goes as the text "5".
// Exceptions pass through to the caller, unlike in insertRow.
bool bindParams(kClassAdoParam& pParam, const kSqlParams& pParams)
{
    for (const kSqlParam& item : pParams) {
        bool ok = false;
        if (!item.Value.isValid())
            ok = pParam.cSetParamNull(item.Name, ftString);
        else if (item.Value.typeId() == QMetaType::Int)
            ok = pParam.cSetParamInteger(item.Name, item.Value.toInt());
        else
            ok = pParam.cSetParamString(item.Name, item.Value.toString(), false);
        // Parameters bound before the failing one stay bound, so the caller must not execute the
        // statement after false.
        if (!ok)
            return false;
    }
    return true;
}

// pColumn is the position in the SELECT list, counted from 0, so reordering a query's columns
// means changing its reads too. pQuery must not be null.
int readInteger(AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsInteger();
}

QString readText(AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsString();
}

}  // namespace krecords
