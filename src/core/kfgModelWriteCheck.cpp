#include "core/kfgModelWriteCheck.h"

#include "core/kClassMainServices.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QHash>

namespace {

QString writeCheckText(const AdoField* pField)
{
    return pField->IsNull() ? QString() : pField->AsString();
}

// An id as the database compares it (AdoCollation): a read by id finds the rows the database
// finds equal to it.
QString writeCheckKey(const AdoQuery* pQuery, const QString& pId)
{
    return pQuery->Connection() ? pQuery->Connection()->Collation().cKey(pId) : pId;
}

const QString kWriteCheckReadFailed = QStringLiteral(
    " ERROR DEL SISTEMA \r\n \r\n No se pudo verificar \r\n \r\n los modelos afectados \r\n \r\n No se ha cambiado nada ");

QString writeCheckInUse(const QString& pName, const QString& pUser, const QString& pMachine)
{
    return QStringLiteral(" MODELO EN USO \r\n \r\n El modelo ") + pName + QStringLiteral(" \r\n \r\n está siendo editado por ")
           + pUser + QStringLiteral(" (") + pMachine + QStringLiteral(") \r\n \r\n No se ha cambiado nada ");
}

}  // namespace

bool kfgModelsOfObjects(AdoQuery* pQuery, const QStringList& pObjectIds, QStringList& pModelIds)
{
    if (!pQuery)
        return false;
    try {
        // One read per batch of objects; the models are taken object by object, each object's
        // as its own read would give them.
        QHash<QString, QStringList> byObject;
        kfgBatchReadIn(pQuery, QStringLiteral("SELECT DISTINCT ObjectID, ModelID FROM dbObjectOcc WHERE ObjectID IN ({IN})"),
                       kfgBatchValues(pObjectIds), [&](AdoQuery& pRow) {
                           QStringList& models = byObject[writeCheckKey(pQuery, writeCheckText(pRow.Fields(0)))];
                           const QString modelId = writeCheckText(pRow.Fields(1));
                           if (!models.contains(modelId))
                               models << modelId;
                       });
        for (const QString& objectId : pObjectIds) {
            for (const QString& modelId : byObject.value(writeCheckKey(pQuery, objectId))) {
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
    const QString& readFailed = kWriteCheckReadFailed;
    if (!pQuery)
        return readFailed;
    const kClassCertifyUser& user = pServices.CertifyUser;
    try {
        // The same lock rule as opening a model: a lock is free when not set, without a time,
        // this user's on this machine, or older than the stale limit by the database's clock.
        // Every model's row in one read per batch, then the rule model by model in the given order.
        struct ModelRow
        {
            QString Name, GroupID, HolderUser, HolderMachine;
            bool Flagged = false, Stale = false;
        };
        QHash<QString, ModelRow> rows;
        const QString sql = QStringLiteral("SELECT ModelID, Name, GroupID, FlagOpen, LastChangeUser, LastChangeMachine, "
                                           "CASE WHEN LastChangeDate IS NULL OR %1 THEN 1 ELSE 0 END "
                                           "FROM dbModel WHERE ModelID IN ({IN})")
                                .arg(kfgModelLockStaleSql(pQuery));
        kfgBatchReadIn(pQuery, sql, kfgBatchValues(pModelIds), [&](AdoQuery& pRow) {
            const QString key = writeCheckKey(pQuery, writeCheckText(pRow.Fields(0)));
            if (rows.contains(key))
                return;
            rows.insert(key, {writeCheckText(pRow.Fields(1)), writeCheckText(pRow.Fields(2)),
                              writeCheckText(pRow.Fields(4)), writeCheckText(pRow.Fields(5)),
                              !pRow.Fields(3)->IsNull() && pRow.Fields(3)->AsInteger() == 1,
                              pRow.Fields(6)->AsInteger() == 1});
        });
        // The projects of the groups, read once, when the rights depend on them.
        QHash<QString, QString> projects;
        const bool fullRights = user.cHasFullAccess() || pServices.cUserHasRight(42);
        if (!fullRights) {
            QStringList groups;
            for (const ModelRow& row : std::as_const(rows))
                if (!groups.contains(row.GroupID))
                    groups << row.GroupID;
            kfgBatchReadIn(pQuery, QStringLiteral("SELECT GroupID, DatabaseID FROM dbGroup WHERE GroupID IN ({IN})"),
                           kfgBatchValues(groups), [&](AdoQuery& pRow) {
                               const QString key = writeCheckKey(pQuery, writeCheckText(pRow.Fields(0)));
                               if (!projects.contains(key))
                                   projects.insert(key, writeCheckText(pRow.Fields(1)));
                           });
        }
        for (const QString& modelId : pModelIds) {
            const auto found = rows.constFind(writeCheckKey(pQuery, modelId));
            if (found == rows.constEnd())
                continue;
            const QString& name = found->Name;
            const QString& groupId = found->GroupID;
            const bool flagged = found->Flagged;
            const QString& holderUser = found->HolderUser;
            const QString& holderMachine = found->HolderMachine;
            const bool stale = found->Stale;
            if (flagged && !stale && (holderUser != pServices.UserName || holderMachine != pServices.MachineName))
                return writeCheckInUse(name, holderUser, holderMachine);
            bool granted = fullRights;
            if (!granted) {
                const QString projectId = projects.value(writeCheckKey(pQuery, groupId));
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

QString kfgModelsInUseRefusal(kClassMainServices& pServices, AdoQuery* pQuery)
{
    if (!pQuery)
        return kWriteCheckReadFailed;
    try {
        // The lock rule of kfgModelsWriteRefusal over every model in one read: set, with a time
        // not older than the stale limit, and naming another user or machine. The names are
        // compared here, as there. A fresh lock the explorer swept (another program of the
        // holder's name and machine read the project) is its program's still: it takes it back.
        const QString sql = QStringLiteral("SELECT ModelID, Name, LastChangeUser, LastChangeMachine FROM dbModel WHERE FlagOpen IN (1, %2) "
                                           "AND LastChangeDate IS NOT NULL AND NOT (%1) ORDER BY ModelID")
                                .arg(kfgModelLockStaleSql(pQuery))
                                .arg(kModelLockSwept);
        if (!kfgQueryOpen(pQuery, sql))
            return kWriteCheckReadFailed;
        QString refusal;
        for (pQuery->First(); !pQuery->Eof() && refusal.isEmpty(); pQuery->Next()) {
            const QString holderUser = writeCheckText(pQuery->Fields(2));
            const QString holderMachine = writeCheckText(pQuery->Fields(3));
            if (holderUser != pServices.UserName || holderMachine != pServices.MachineName)
                refusal = writeCheckInUse(writeCheckText(pQuery->Fields(1)), holderUser, holderMachine);
        }
        pQuery->Close();
        return refusal;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("kfgModelsInUseRefusal: ") + QString::fromUtf8(error.what()));
        return kWriteCheckReadFailed;
    }
}
