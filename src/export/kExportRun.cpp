#include "export/kExportRun.h"

#include "platform/AdoSnapshotReading.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgMessages.h"

#include <stdexcept>

QString kfgExportModelTypeExclusion(bool pIncludeSIPOC, bool pIncludeFAD)
{
    return kfgGuarded("kfgExportModelTypeExclusion", QString(), [&] {
        QString list;
        if (!pIncludeFAD)
            list = QStringLiteral("21") + QStringLiteral(",") + QStringLiteral("237");
        if (!pIncludeSIPOC) {
            if (!list.isEmpty())
                list += QStringLiteral(",");
            list += QStringLiteral("238");
        }
        if (list.isEmpty())
            return QString();
        return QStringLiteral(" AND MOL.ModelType NOT IN (") + list + QStringLiteral(") ");
    });
}

QString kfgExportSnapshotRefused(const QString& pWhat, const QString& pReason)
{
    return QStringLiteral("No se creó ") + pWhat + QStringLiteral(": el repositorio no pudo leerse en un solo estado.")
           + (pReason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + pReason);
}

QString kfgExportSnapshotLost(AdoSnapshotReading& pReading, const QString& pWhat)
{
    if (pReading.cStands())
        return QString();
    return kfgExportSnapshotRefused(pWhat, pReading.cLostReason());
}

QStringList kfgExportSubtreeIDs(const kExportMainHooks& pHooks, const QString& pModelID)
{
    QStringList ids = pHooks.ModelSubtreeIDs ? pHooks.ModelSubtreeIDs(pModelID, false) : QStringList{pModelID};
    if (ids.isEmpty())
        ids << pModelID;
    return ids;
}

QString kfgExportIdCondition(const QString& pColumn, const QStringList& pIds, kSqlParams& pParams)
{
    const QString prefix = QStringLiteral("ScopeModel");
    const QStringList ids = pIds.isEmpty() ? QStringList{QString()} : pIds;
    pParams += kfgInConditionParams(ids, prefix);
    return kfgSQLInCondition(pColumn, &ids, prefix);
}

kSqlParams kfgExportScopeParams(const kExportSource& pSource, const kExportMainHooks& pHooks)
{
    switch (pSource.Scope) {
    case eExportGroup:
        return {{QStringLiteral("GroupID"), pSource.GroupID}};
    case eExportModelSingle:
        return {{QStringLiteral("ModelID"), pSource.ModelID}};
    case eExportModelList: {
        kSqlParams params;
        kfgExportIdCondition(QStringLiteral("ModelID"), kfgExportSubtreeIDs(pHooks, pSource.ModelID), params);
        return params;
    }
    default:
        return {{QStringLiteral("DatabaseID"), pSource.DatabaseID}};
    }
}

void kfgExportQueryOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    kClassAdoParam param(pQuery);
    bool done = param.cSetSQL_Generic(pSql);
    for (const kSqlParam& item : pParams)
        done = done && param.cSetParamString(item.Name, item.Value.toString(), false);
    if (!done || !param.cOpen())
        throw std::runtime_error(param.cGetLastError().toStdString());
}
