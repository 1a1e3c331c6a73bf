#include "repository/kRecordsShared.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"

#include <QDateTime>

#include <limits>

namespace krecords {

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
        qint64 Second = std::numeric_limits<qint64>::min();
        int Seconds = 0;
    };
    static thread_local Offset known;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = utc >= 0 ? utc / 1000 : (utc - 999) / 1000;
    if (second != known.Second) {
        known.Seconds = QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc();
        known.Second = second;
    }
    return TDateTimeFromQDateTime(QDateTime::fromMSecsSinceEpoch(utc + qint64(known.Seconds) * 1000, Qt::UTC));
}

bool insertRow(AdoQuery* pQuery, const QString& pTable, const QList<Column>& pColumns)
{
    if (pQuery == nullptr)
        return false;
    try {
        kClassAdoParam param(pQuery);
        for (const Column& column : pColumns)
            param.cFieldAdd(column.Name);
        param.cSetSQL_Insert(pTable);
        // A failed step leaves the wrapper failed, so cExec refuses and the result is false.
        for (int index = 0; index < pColumns.size(); ++index) {
            const Column& column = pColumns[index];
            switch (column.Type) {
            case Column::Text:
                param.cSetParamString(index, column.Value.toString(), true);
                break;
            case Column::Integer:
                param.cSetParamInteger(index, column.Value.toInt());
                break;
            case Column::Timestamp:
                param.cSetParamTimestamp(index, column.Value.toDouble());
                break;
            case Column::NullText:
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
        return false;
    }
}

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
        if (!ok)
            return false;
    }
    return true;
}

int readInteger(AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsInteger();
}

QString readText(AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsString();
}

}  // namespace krecords
