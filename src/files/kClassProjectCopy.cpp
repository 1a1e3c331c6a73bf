#include "files/kClassProjectCopy.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoReadSnapshot.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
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

// Why a project whose relationships join what the copy lacks is not copied: the copy would leave
// them out, and its dialog has no place to say so.
QString FDanglingCopyText(const QStringList& pLines)
{
    constexpr int listed = 10;
    QString text = QStringLiteral("estas relaciones del proyecto unen objetos u ocurrencias que la copia no tendría (están "
                                  "en otro proyecto o ya no existen):");
    for (qsizetype i = 0; i < pLines.size() && i < listed; ++i)
        text += QStringLiteral("\r\n   ") + pLines[i];
    if (pLines.size() > listed)
        text += QStringLiteral("\r\n   ... y %1 más").arg(pLines.size() - listed);
    return text;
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
    const quint64 busyBefore = Query->Connection() ? Query->Connection()->FWritersBusyCount() : 0;
    bool ok = false;
    try {
        bool written = false;
        {
            // The lists of ids and the rows they select are read from one state of the
            // repository: a model another user saves or deletes meanwhile is copied as it stood.
            AdoReadSnapshot snapshot(QueryAux->Connection());
            QString problem;
            if (!snapshot.cBegin(&problem)) {
                LastErrorText = QStringLiteral("el repositorio no pudo leerse en un solo estado: ") + problem;
            } else {
                AdoQuery reader(snapshot.Connection());
                Reader = &reader;
                kClassFile writer;
                if (pMode == 11) {
                    written = writer.cExport_ProjectData(Reader, barSource, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, pSourceId, fileName);
                    if (written && !writer.DanglingConnectorRows.isEmpty()) {
                        written = false;
                        LastErrorText = FDanglingCopyText(writer.DanglingConnectorRows);
                    }
                }
                else if (pMode == 12)
                    written = FBackupGroup(pSourceId, fileName);
                else if (pMode == 13)
                    written = FBackupModel(pSourceId, fileName);
                Reader = nullptr;
                if (!written && LastErrorText.isEmpty() && !writer.LastProblem.isEmpty())
                    LastErrorText = writer.LastProblem;
            }
        }
        if (!written) {
            if (LastErrorText.isEmpty())
                LastErrorText = QStringLiteral("la selección no pudo escribirse en el backup temporal");
        } else {
            // A copy never creates the target: the restore looks for it under the target's
            // import lock, which a deletion of the project holds too, and writes nothing when
            // it is gone. The user restored no backup of his: the copy says why it was not made
            // in its own words, not the restorer's.
            restorer.TargetRequired = true;
            restorer.HoldMessages = true;
            restorer.LeaveOutDangling = false;
            RestoreReported = true;
            ok = restorer.cImport_ProjectFile(barTarget, fileName, pRenameSource, pTargetProjectId, 2);
            RemovedOrphanModels = ok ? restorer.RemovedOrphanModels : 0;
            if (!ok)
                LastErrorText = !restorer.LastReason.isEmpty() ? restorer.LastReason
                                : !restorer.HeldMessages.isEmpty() ? restorer.HeldMessages.join(QStringLiteral("\r\n \r\n "))
                                                                   : restorer.LastErrorText;
            if (!ok && LastErrorText.isEmpty())
                LastErrorText = QStringLiteral("error inesperado");
        }
        FToMaximum(barSource);
        FToMaximum(barTarget);
    } catch (const std::exception& error) {
        ok = false;
        kfgLogError(QStringLiteral("Unexpected error on kClassProjectCopy::FExecute: ") + QString::fromUtf8(error.what()));
        LastErrorText = kfgAdoUserReason(error);
    } catch (...) {
        Reader = nullptr;
        ok = false;
        kfgLogError(QStringLiteral("Unexpected error on kClassProjectCopy::FExecute"));
        LastErrorText = QStringLiteral("error inesperado");
    }
    // A copy the user gave up in its wait failed wherever the wait was, the reading of the
    // selection, its snapshot or the restore: that alone is why, whatever its steps made of it.
    // A wait for another user's work given up says what he does, as the restore told it.
    if (!ok && kfgCommandGivenUp() && (!Query->Connection() || Query->Connection()->FWritersBusyCount() == busyBefore))
        LastErrorText = kfgCommandStopReason();
    if (restorer.FileOpen)
        restorer.cResetState();
    QFile::remove(fileName);
    return ok;
}

bool kClassProjectCopy::FBackupGroup(const QString& pGroupId, const QString& pFileName)
{
    const QString projectId = kfgSelectString(Reader, QStringLiteral("DatabaseID"), QStringLiteral("dbGroup"),
                                              QStringLiteral("GroupID = :GroupID"), {{QStringLiteral("GroupID"), pGroupId}});
    if (projectId.isEmpty())
        return false;
    GroupIds.append(pGroupId);
    if (!kfgQueryOpen(Reader, QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID = :GroupID AND ModelIDParent IS NULL"),
                      {{QStringLiteral("GroupID"), pGroupId}}))
        return false;
    QStringList firstLevel;
    Reader->First();
    for (int i = 0; i < Reader->RecordCount(); ++i, Reader->Next())
        firstLevel.append(Reader->Fields(0)->AsString());
    for (const QString& model : firstLevel) {
        FAppendUnique(ModelIds, model);
        kfgGetSubModels(Reader, model, &GroupIds, &ModelIds);
    }
    for (const QString& model : QStringList(ModelIds))
        if (!FCollectModelContent(model))
            return FSelectionUnread();
    kClassFile writer;
    const bool written = writer.cBackupSelection(Reader, barSource, ConnectorOccIds, ConnectorIds, ObjectOccIds, ObjectIds,
                                                 ModelIds, GroupIds, projectId, pFileName);
    if (!written && !writer.LastProblem.isEmpty())
        LastErrorText = writer.LastProblem;
    return written;
}

bool kClassProjectCopy::FBackupModel(const QString& pModelId, const QString& pFileName)
{
    // The model's project, group and parent in one read: on a server each read is a round trip,
    // and the snapshot's rows stay as they were between reads.
    QString projectId, groupId, parentId;
    try {
        if (!kfgQueryOpen(Reader,
                          QStringLiteral("SELECT dbGroup.DatabaseID, dbModel.GroupID, dbModel.ModelIDParent FROM dbGroup, dbModel "
                                         "WHERE dbModel.ModelID=:ModelID AND dbModel.GroupID = dbGroup.GroupID"),
                          {{QStringLiteral("ModelID"), pModelId}}))
            return false;
        if (Reader->RecordCount() > 0) {
            Reader->First();
            projectId = Reader->Fields(0)->AsString();
            groupId = Reader->Fields(1)->AsString();
            parentId = Reader->Fields(2)->AsString();
        }
    } catch (...) {
        return false;
    }
    if (projectId.isEmpty() || projectId == QLatin1String("0"))
        return false;
    FAppendUnique(GroupIds, groupId);
    ModelIds.append(pModelId);
    if (!FAddAllocatedModel(pModelId))
        return FSelectionUnread();
    kfgGetSubModels(Reader, pModelId, &GroupIds, &ModelIds);
    if (!FAddParentChain(groupId, parentId))
        return FSelectionUnread();
    for (const QString& model : QStringList(ModelIds))
        if (!FCollectModelContent(model))
            return FSelectionUnread();
    kClassFile writer;
    const bool written = writer.cBackupSelection(Reader, barSource, ConnectorOccIds, ConnectorIds, ObjectOccIds, ObjectIds,
                                                 ModelIds, GroupIds, projectId, pFileName);
    if (!written && !writer.LastProblem.isEmpty())
        LastErrorText = writer.LastProblem;
    return written;
}

bool kClassProjectCopy::FSelectionUnread()
{
    LastErrorText = QStringLiteral("la selección no pudo leerse del repositorio");
    return false;
}

bool kClassProjectCopy::FAddAllocatedModel(const QString& pModelId)
{
    if (!kfgQueryOpen(Reader, QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ModelIDChild = :ModelID"),
                      {{QStringLiteral("ModelID"), pModelId}}))
        return false;
    if (Reader->RecordCount() > 0) {
        Reader->First();
        FAppendUnique(ModelIds, Reader->Fields(0)->AsString());
    }
    return true;
}

bool kClassProjectCopy::FAddParentChain(const QString& pGroupId, const QString& pParentId)
{
    QString group = pGroupId, parent = pParentId;
    // Upward, each ancestor once; a damaged tree that loops ends when a model repeats.
    for (;;) {
        if (parent.isEmpty())
            return true;
        FAppendUnique(GroupIds, group);
        if (ModelIds.contains(parent))
            return true;
        ModelIds.append(parent);
        if (!FAddAllocatedModel(parent))
            return false;
        if (!kfgQueryOpen(Reader, QStringLiteral("SELECT GroupID, ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                          {{QStringLiteral("ModelID"), parent}}))
            return false;
        if (Reader->RecordCount() == 0)
            return true;
        Reader->First();
        group = Reader->Fields(0)->AsString();
        parent = Reader->Fields(1)->AsString();
    }
}

bool kClassProjectCopy::FCollectModelContent(const QString& pModelId)
{
    // The objects' and the connectors' rows in one read (each part as it was read alone), told
    // apart by the first column.
    if (!kfgQueryOpen(Reader,
                      QStringLiteral("SELECT 0 AS Part, dbObject.ObjectID, dbObjectOcc.ObjectOccID FROM dbObject, dbObjectOcc WHERE "
                                     "dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID "
                                     "UNION ALL SELECT 1, dbConnector.ConnectorID, dbConnectorOcc.ConnectorOccID FROM dbConnector, "
                                     "dbConnectorOcc WHERE dbConnectorOcc.ModelID = :ModelID AND "
                                     "dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"),
                      {{QStringLiteral("ModelID"), pModelId}}))
        return false;
    Reader->First();
    for (int i = 0; i < Reader->RecordCount(); ++i, Reader->Next()) {
        const bool connector = Reader->Fields(0)->AsInteger() != 0;
        FAppendUnique(connector ? ConnectorIds : ObjectIds, Reader->Fields(1)->AsString());
        FAppendUnique(connector ? ConnectorOccIds : ObjectOccIds, Reader->Fields(2)->AsString());
    }
    return true;
}
