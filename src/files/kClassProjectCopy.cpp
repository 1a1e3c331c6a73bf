#include "files/kClassProjectCopy.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

void FAppendUnique(QStringList& pList, const QString& pValue)
{
    if (!pValue.isEmpty() && !pList.contains(pValue))
        pList.append(pValue);
}

void FToMaximum(QProgressBar* pBar)
{
    if (pBar != nullptr)
        pBar->setValue(pBar->maximum());
}

}  // namespace

kClassProjectCopy::kClassProjectCopy(AdoQuery* pQuery, AdoQuery* pQueryAux, const kClassMethodology* pMethodology)
    : Query(pQuery), QueryAux(pQueryAux), Methodology(pMethodology)
{
}

kClassProjectCopy::~kClassProjectCopy() = default;

bool kClassProjectCopy::cCopyProject(const QString& pSourceProjectId, const QString& pTargetProjectId, bool pRenameSource)
{
    return FExecute(11, pSourceProjectId, pTargetProjectId, pRenameSource);
}

bool kClassProjectCopy::cCopyGroup(const QString& pGroupId, const QString& pTargetProjectId, bool pRenameSource)
{
    return FExecute(12, pGroupId, pTargetProjectId, pRenameSource);
}

bool kClassProjectCopy::cCopyModel(const QString& pModelId, const QString& pTargetProjectId, bool pRenameSource)
{
    return FExecute(13, pModelId, pTargetProjectId, pRenameSource);
}

void kClassProjectCopy::FClearLists()
{
    GroupIds.clear();
    ModelIds.clear();
    ObjectIds.clear();
    ObjectOccIds.clear();
    ConnectorIds.clear();
    ConnectorOccIds.clear();
}

bool kClassProjectCopy::FExecute(int pMode, const QString& pSourceId, const QString& pTargetProjectId, bool pRenameSource)
{
    // LastErrorText is shown to the user after the copy's own heading: his words.
    LastErrorText.clear();
    RestoreReported = false;
    RemovedOrphanModels = 0;
    FClearLists();
    // The temporary backup lives in a folder only this user can open, and goes with it.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        LastErrorText = QStringLiteral("no se pudo crear la carpeta temporal de la copia");
        return false;
    }
    const QString fileName = folder.filePath(kfgNewGUID() + QStringLiteral(".VBK"));
    LastTemporaryFile = fileName;
    kClassFileImport restorer;
    restorer.cSetQueries(Query, QueryAux, Methodology);
    bool ok = false;
    try {
        kClassFile writer;
        bool written = false;
        if (pMode == 11)
            written = writer.cExport_ProjectData(QueryAux, barSource, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, pSourceId, fileName);
        else if (pMode == 12)
            written = FBackupGroup(pSourceId, fileName);
        else if (pMode == 13)
            written = FBackupModel(pSourceId, fileName);
        if (!written) {
            if (LastErrorText.isEmpty())
                LastErrorText = QStringLiteral("la selección no pudo escribirse en el backup temporal");
        } else {
            // A copy never creates the target: the restore looks for it under the target's
            // import lock, which a deletion of the project holds too, and writes nothing when
            // it is gone; the restorer says so.
            restorer.TargetRequired = true;
            RestoreReported = true;
            ok = restorer.cImport_ProjectFile(barTarget, fileName, pRenameSource, pTargetProjectId, 2);
            RemovedOrphanModels = ok ? restorer.RemovedOrphanModels : 0;
            if (!ok)
                LastErrorText = restorer.LastErrorText;
        }
        FToMaximum(barSource);
        FToMaximum(barTarget);
    } catch (const std::exception& error) {
        ok = false;
        kfgLogError(QStringLiteral("Unexpected error on kClassProjectCopy::FExecute: ") + QString::fromUtf8(error.what()));
        LastErrorText = kfgAdoUserReason(error);
    } catch (...) {
        ok = false;
        kfgLogError(QStringLiteral("Unexpected error on kClassProjectCopy::FExecute"));
        LastErrorText = QStringLiteral("error inesperado");
    }
    if (restorer.FileOpen)
        restorer.cResetState();
    QFile::remove(fileName);
    return ok;
}

bool kClassProjectCopy::FBackupGroup(const QString& pGroupId, const QString& pFileName)
{
    const QString projectId = kfgSelectString(QueryAux, QStringLiteral("DatabaseID"), QStringLiteral("dbGroup"),
                                              QStringLiteral("GroupID = :GroupID"), {{QStringLiteral("GroupID"), pGroupId}});
    if (projectId.isEmpty())
        return false;
    GroupIds.append(pGroupId);
    if (!kfgQueryOpen(QueryAux, QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID = :GroupID AND ModelIDParent IS NULL"),
                      {{QStringLiteral("GroupID"), pGroupId}}))
        return false;
    QStringList firstLevel;
    QueryAux->First();
    for (int i = 0; i < QueryAux->RecordCount(); ++i, QueryAux->Next())
        firstLevel.append(QueryAux->Fields(0)->AsString());
    for (const QString& model : firstLevel) {
        FAppendUnique(ModelIds, model);
        kfgGetSubModels(QueryAux, model, &GroupIds, &ModelIds);
    }
    for (const QString& model : QStringList(ModelIds))
        if (!FCollectModelContent(model))
            return FSelectionUnread();
    kClassFile writer;
    return writer.cBackupSelection(QueryAux, barSource, ConnectorOccIds, ConnectorIds, ObjectOccIds, ObjectIds, ModelIds,
                                   GroupIds, projectId, pFileName);
}

bool kClassProjectCopy::FBackupModel(const QString& pModelId, const QString& pFileName)
{
    const QString projectId = kfgGetDatabaseID(QueryAux, pModelId);
    if (projectId.isEmpty() || projectId == QLatin1String("0"))
        return false;
    FAppendUnique(GroupIds, kfgGetModelGroupID(QueryAux, pModelId));
    ModelIds.append(pModelId);
    if (!FAddAllocatedModel(pModelId))
        return FSelectionUnread();
    kfgGetSubModels(QueryAux, pModelId, &GroupIds, &ModelIds);
    if (!FAddParentChain(pModelId))
        return FSelectionUnread();
    for (const QString& model : QStringList(ModelIds))
        if (!FCollectModelContent(model))
            return FSelectionUnread();
    kClassFile writer;
    return writer.cBackupSelection(QueryAux, barSource, ConnectorOccIds, ConnectorIds, ObjectOccIds, ObjectIds, ModelIds,
                                   GroupIds, projectId, pFileName);
}

bool kClassProjectCopy::FSelectionUnread()
{
    LastErrorText = QStringLiteral("la selección no pudo leerse del repositorio");
    return false;
}

bool kClassProjectCopy::FAddAllocatedModel(const QString& pModelId)
{
    if (!kfgQueryOpen(QueryAux, QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ModelIDChild = :ModelID"),
                      {{QStringLiteral("ModelID"), pModelId}}))
        return false;
    if (QueryAux->RecordCount() > 0) {
        QueryAux->First();
        FAppendUnique(ModelIds, QueryAux->Fields(0)->AsString());
    }
    return true;
}

bool kClassProjectCopy::FAddParentChain(const QString& pModelId)
{
    QString model = pModelId;
    // Upward, each ancestor once; a damaged tree that loops ends when a model repeats.
    for (;;) {
        if (!kfgQueryOpen(QueryAux, QStringLiteral("SELECT GroupID, ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                          {{QStringLiteral("ModelID"), model}}))
            return false;
        if (QueryAux->RecordCount() == 0)
            return true;
        QueryAux->First();
        const QString group = QueryAux->Fields(0)->AsString();
        const QString parent = QueryAux->Fields(1)->AsString();
        if (parent.isEmpty())
            return true;
        FAppendUnique(GroupIds, group);
        if (ModelIds.contains(parent))
            return true;
        ModelIds.append(parent);
        if (!FAddAllocatedModel(parent))
            return false;
        model = parent;
    }
}

bool kClassProjectCopy::FCollectModelContent(const QString& pModelId)
{
    if (!kfgQueryOpen(QueryAux,
                      QStringLiteral("SELECT dbObject.ObjectID, dbObjectOcc.ObjectOccID FROM dbObject, dbObjectOcc WHERE "
                                     "dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"),
                      {{QStringLiteral("ModelID"), pModelId}}))
        return false;
    QueryAux->First();
    for (int i = 0; i < QueryAux->RecordCount(); ++i, QueryAux->Next()) {
        FAppendUnique(ObjectIds, QueryAux->Fields(0)->AsString());
        FAppendUnique(ObjectOccIds, QueryAux->Fields(1)->AsString());
    }
    if (!kfgQueryOpen(QueryAux,
                      QStringLiteral("SELECT dbConnector.ConnectorID, dbConnectorOcc.ConnectorOccID FROM dbConnector, "
                                     "dbConnectorOcc WHERE dbConnectorOcc.ModelID = :ModelID AND "
                                     "dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"),
                      {{QStringLiteral("ModelID"), pModelId}}))
        return false;
    QueryAux->First();
    for (int i = 0; i < QueryAux->RecordCount(); ++i, QueryAux->Next()) {
        FAppendUnique(ConnectorIds, QueryAux->Fields(0)->AsString());
        FAppendUnique(ConnectorOccIds, QueryAux->Fields(1)->AsString());
    }
    return true;
}
