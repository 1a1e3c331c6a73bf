#include "core/kfgModelWriteCheck.h"

#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

namespace {

QString writeCheckText(const AdoField* pField)
{
    return pField->IsNull() ? QString() : pField->AsString();
}

}  // namespace

bool kfgModelsOfObjects(AdoQuery* pQuery, const QStringList& pObjectIds, QStringList& pModelIds)
{
    if (!pQuery)
        return false;
    try {
        for (const QString& objectId : pObjectIds) {
            if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT DISTINCT ModelID FROM dbObjectOcc WHERE ObjectID=:ObjectID"),
                              {{QStringLiteral("ObjectID"), objectId}}))
                return false;
            for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
                const QString modelId = writeCheckText(pQuery->Fields(0));
                if (!modelId.isEmpty() && !pModelIds.contains(modelId))
                    pModelIds << modelId;
            }
        }
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("kfgModelsOfObjects: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

QString kfgModelsWriteRefusal(kClassMainServices& pServices, AdoQuery* pQuery, const QStringList& pModelIds)
{
    static const QString readFailed = QStringLiteral(
        " ERROR DEL SISTEMA \r\n \r\n No se pudo verificar \r\n \r\n los modelos afectados \r\n \r\n No se ha cambiado nada ");
    if (!pQuery)
        return readFailed;
    const kClassCertifyUser& user = pServices.CertifyUser;
    try {
        // The same lock rule as opening a model: a lock is free when not set, without a time,
        // this user's on this machine, or older than the stale limit by the database's clock.
        const QString sql = QStringLiteral("SELECT Name, GroupID, FlagOpen, LastChangeUser, LastChangeMachine, "
                                           "CASE WHEN LastChangeDate IS NULL OR %1 THEN 1 ELSE 0 END "
                                           "FROM dbModel WHERE ModelID=:ModelID")
                                .arg(kfgModelLockStaleSql(pQuery));
        for (const QString& modelId : pModelIds) {
            if (!kfgQueryOpen(pQuery, sql, {{QStringLiteral("ModelID"), modelId}}))
                return readFailed;
            if (pQuery->RecordCount() < 1)
                continue;
            pQuery->First();
            const QString name = writeCheckText(pQuery->Fields(0));
            const QString groupId = writeCheckText(pQuery->Fields(1));
            const bool flagged = !pQuery->Fields(2)->IsNull() && pQuery->Fields(2)->AsInteger() == 1;
            const QString holderUser = writeCheckText(pQuery->Fields(3));
            const QString holderMachine = writeCheckText(pQuery->Fields(4));
            const bool stale = pQuery->Fields(5)->AsInteger() == 1;
            pQuery->Close();
            if (flagged && !stale && (holderUser != pServices.UserName || holderMachine != pServices.MachineName))
                return QStringLiteral(" MODELO EN USO \r\n \r\n El modelo ") + name
                       + QStringLiteral(" \r\n \r\n está siendo editado por ") + holderUser + QStringLiteral(" (")
                       + holderMachine + QStringLiteral(") \r\n \r\n No se ha cambiado nada ");
            bool granted = user.cHasFullAccess() || pServices.cUserHasRight(42);
            if (!granted) {
                const QString projectId = kfgSelectString(pQuery, QStringLiteral("DatabaseID"), QStringLiteral("dbGroup"),
                                                          QStringLiteral("GroupID=:GroupID"),
                                                          {{QStringLiteral("GroupID"), groupId}});
                granted = user.cIsAuthorizedDatabase(projectId) || user.cIsAuthorizedGroup(groupId)
                          || user.cIsAuthorizedModel(modelId);
            }
            if (!granted || !pServices.cUserHasRight(41))
                return QStringLiteral(" SIN PERMISO \r\n \r\n Usted no puede modificar el modelo \r\n \r\n ") + name
                       + QStringLiteral(" \r\n \r\n No se ha cambiado nada ");
        }
        return QString();
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("kfgModelsWriteRefusal: ") + QString::fromUtf8(error.what()));
        return readFailed;
    }
}
