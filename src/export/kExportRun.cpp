/*
 * Words the messages for an export that makes no file and builds the SQL pieces that select what a
 * run exports. The scope of the source decides which values are bound, and the list scope names
 * its markers through the same helper that writes the IN condition, so text and values must come
 * from the same ids. A statement that fails to open throws, and the caught exception can be turned
 * into the user's message here. A wait the user gave up takes precedence over other reasons in
 * these messages.
 */
#include "export/kExportRun.h"

#include "platform/AdoError.h"
#include "platform/AdoSnapshotReading.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <stdexcept>

QString kfgExportModelTypeExclusion(bool pIncludeSIPOC, bool pIncludeFAD)
{
    return kfgGuarded("kfgExportModelTypeExclusion", QString(), [&] {
        QString list;
        if (!pIncludeFAD)
            list = QStringLiteral("21") + QStringLiteral(",") + QStringLiteral("237");
        // The comma goes in only after the FAD codes: both left out gives 21,237,238, SIPOC alone
        // gives 238.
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

QString kfgExportGivenUp(const QString& pWhat)
{
    return QStringLiteral("No se creó ") + pWhat + QStringLiteral(": ") + kfgAdoGivenUpReason() + u'.';
}

QString kfgExportStopped(const QString& pWhat, const std::exception& pError)
{
    // The repository's and the code's own words go to the log; the box says why in the user's.
    kfgLogError(QString::fromUtf8(pError.what()));
    return kfgCommandGivenUp(pError) ? kfgExportGivenUp(pWhat)
                                     : QStringLiteral("No se creó ") + pWhat + QStringLiteral(": ")
                                           + kfgCommandStopReason(pError) + u'.';
}

QString kfgExportSnapshotRefused(const QString& pWhat, const QString& pReason)
{
    // The user gave the run up in its wait: that is why its snapshot failed, in his words.
    if (kfgCommandGivenUp())
        return kfgExportGivenUp(pWhat);
    return QStringLiteral("No se creó ") + pWhat + QStringLiteral(": el repositorio no pudo leerse en un solo estado.")
           + (pReason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + pReason);
}

QString kfgExportSnapshotLost(AdoSnapshotReading& pReading, const QString& pWhat)
{
    // Every read after a Cancelar failed, whether the snapshot stands or not.
    if (kfgCommandGivenUp())
        return kfgExportGivenUp(pWhat);
    // Empty is the good answer here: the caller may save.
    if (pReading.cStands())
        return QString();
    return kfgExportSnapshotRefused(pWhat, pReading.cLostReason());
}

QStringList kfgExportSubtreeIDs(const kExportMainHooks& pHooks, const QString& pModelID)
{
    QStringList ids = pHooks.ModelSubtreeIDs ? pHooks.ModelSubtreeIDs(pModelID, false) : QStringList{pModelID};
    // A hook that answers with no ids still leaves the model itself, so the scope is not empty.
    if (ids.isEmpty())
        ids << pModelID;
    return ids;
}

QString kfgExportIdCondition(const QString& pColumn, const QStringList& pIds, kSqlParams& pParams)
{
    const QString prefix = QStringLiteral("ScopeModel");
    const QStringList ids = pIds.isEmpty() ? QStringList{QString()} : pIds;
    // Values and condition text must share the ids and the prefix, or the markers would not match
    // the bound names.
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
        // Only the appended values are wanted, so the condition text is dropped and the column
        // name has no effect.
        kfgExportIdCondition(QStringLiteral("ModelID"), kfgExportSubtreeIDs(pHooks, pSource.ModelID), params);
        return params;
    }
    // The project scope, and any code not listed above, binds the whole database's id.
    default:
        return {{QStringLiteral("DatabaseID"), pSource.DatabaseID}};
    }
}

void kfgExportQueryOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    kClassAdoParam param(pQuery);
    bool done = param.cSetSQL_Generic(pSql);
    // After the first failure nothing more is bound or opened, so the error text is read right
    // after the call that failed.
    for (const kSqlParam& item : pParams)
        done = done && param.cSetParamString(item.Name, item.Value.toString(), false);
    if (!done || !param.cOpen())
        throw std::runtime_error(param.cGetLastError().toStdString());
}
