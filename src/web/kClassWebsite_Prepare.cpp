// The preparation of a publication: the target folders, the previous site removed, the image
// set completed, the customised files copied, the models of the scope read into the lists and
// maps, and the model export agent made ready for the pictures.
#include "web/kClassWebsite.h"

#include "core/kfgModelScope.h"
#include "export/kClassModelExpoAgent.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "web/kfgWebsiteFiles.h"

#include <QHash>

namespace {

// Ids per statement of the model information.
constexpr int prepareBatchSize = 100;

// The key of the id indexes.
QString prepareKey(const QString& pId)
{
    return kfgUpperCaseChars(pId);
}

// Type, name and type description of the model on the query's current row (ModelID, ModelType,
// Name, Description), under its key.
void prepareStoreRow(kClassWebsite& pEngine, AdoQuery* pQuery)
{
    const QString key = prepareKey(pQuery->Fields(0)->AsString());
    pEngine.ModelTypeMap[key] = pQuery->Fields(1)->AsInteger();
    pEngine.ModelNameMap[key] = pQuery->Fields(2)->AsString();
    pEngine.ModelTypeTextMap[key] = pQuery->Fields(3)->AsString();
}

}  // namespace

bool kClassWebsite::FPublish_Prepare()
{
    try {
        FailedFiles.clear();
        UnsafeIds.clear();
        // The link report too: a site in one encoding throughout, and a UTF-8 site's names whole.
        for (kClassHTML* writer : {&HtmlPage, &HtmlModel, &HtmlExplorer, &HtmlExtra, &WebLink.Html})
            writer->Encoding = Encoding;
        FProgress_Show(TextCleanupProgress, 0);

        bool folders = false;
        try {
            folders = kfgForceFolder(TargetDir) && kfgForceFolder(TargetImagesDir) && kfgForceFolder(TargetStylesDir)
                      && kfgForceFolder(TargetDataDir);
        } catch (...) {
            folders = false;
        }
        if (!folders) {
            kfgMessageError(TextFoldersFailed);
            return false;
        }

        if (!FCleanup_Run()) {
            FlagCleanupFailed = true;
            FProgress_Show(TextCleanupFailed, 0);
        }
        if (!FDatabase_KeepAlive(true, 15000))
            return false;
        FProgress_Show(FlagCleanupFailed ? TextCleanupFailed : TextCleanupProgress, 0);

        // Both kinds always run, so the icons are completed even when buttons are missing.
        const bool buttons = FImages_Check(true);
        const bool icons = FImages_Check(false);
        if (!buttons || !icons) {
            kfgMessageError(TextImagesProblem);
            kfgMessageInfo(TextImagesSolution);
            return false;
        }

        if (!FFolders_Equal(SourceDir, TargetDir)) {
            FCopyPages_FromSource();
            FCopyStyles_FromSource();
            FCopyImages_FromSource();
            FCopyEngine_FromSource();
        }
        FTargetFiles_Check();

        if (!FModelList_Load(pQueryModel))
            return false;

        std::unique_ptr<kClassModelExpoAgent> agent = std::make_unique<kClassModelExpoAgent>();
        ModelExpoAgent.swap(agent);
        agent.reset();
        if (ModelExpoAgent->cPrepareClass(pQueryAux, Methodology, imgObjectIcon, imgObjectStatus)
            && ModelExpoAgent->cPrepareDirectory(TargetDataDir, false))
            return true;
        if (!FGivenUp())
            kfgMessageError(ModelExpoAgent->ResultText);
        ModelExpoAgent.reset();
        return false;
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::FImages_Check(bool pButtons)
{
    try {
        const QString target = TargetImagesDir;
        QStringList candidates;
        for (const QString& folder : {SourceImagesDir, ProgramWebsiteDir + ImagesFolder + QLatin1Char('/')}) {
            if (FFolders_Equal(folder, target))
                continue;
            if (!candidates.isEmpty() && FFolders_Equal(folder, candidates.first()))
                continue;
            candidates << folder;
        }
        QStringList names;
        if (pButtons)
            names = {FileButtonBack, FileButtonLevelUp, FileButtonReport, FileButtonPrint, FileButtonZoom};
        else
            names = QStringList(FileExplorerIcons.begin(), FileExplorerIcons.end());
        int missing = 0;
        for (const QString& name : names) {
            if (kfgWebFileExists(target + name))
                continue;
            bool present = false;
            for (const QString& candidate : candidates) {
                if (!kfgWebFileExists(candidate + name))
                    continue;
                // A copy that failed leaves the site without the picture: it counts as missing.
                present = FFile_Copy(candidate, target, name) && kfgWebFileExists(target + name);
                break;
            }
            if (!present)
                ++missing;
        }
        return missing == 0;
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::FModelList_Load(AdoQuery* pQuery)
{
    try {
        ModelPathList.clear();
        ModelList.clear();
        ModelSet.clear();
        ModelPageSet.clear();
        ModelTypeMap.clear();
        ModelNameMap.clear();
        ModelTypeTextMap.clear();

        if (Scope == 1 || Scope == 2) {
            const QString sql =
                Scope == 1 ? QStringLiteral("SELECT dbModel.ModelID, dbModel.ModelType, dbModel.Name, dbModelType.Description")
                                 + QStringLiteral(" FROM dbModel, dbGroup, dbModelType")
                                 + QStringLiteral(" WHERE dbGroup.DatabaseID = :DatabaseID") + QStringLiteral(" AND ")
                                 + QStringLiteral(" dbGroup.GroupID = dbModel.GroupID") + QStringLiteral(" AND ")
                                 + QStringLiteral(" dbModel.ModelType = dbModelType.ModelType")
                           : QStringLiteral("SELECT dbModel.ModelID, dbModel.ModelType, dbModel.Name, dbModelType.Description")
                                 + QStringLiteral(" FROM dbModel, dbModelType")
                                 + QStringLiteral(" WHERE dbModel.GroupID = :GroupID")
                                 + QStringLiteral(" AND dbModel.ModelType = dbModelType.ModelType");
            kClassAdoParam* param = nullptr;
            if (!FQuery_Prepare(pQuery, sql, param))
                return false;
            const bool bound = Scope == 1 ? param->cSetParamString(QStringLiteral("DatabaseID"), DatabaseID, false)
                                          : param->cSetParamString(QStringLiteral("GroupID"), GroupID, false);
            if (!bound || !FQuery_Reopen(pQuery, param))
                return false;
            for (int row = 0; row < pQuery->RecordCount(); ++row) {
                ModelList << pQuery->Fields(0)->AsString();
                prepareStoreRow(*this, pQuery);
                pQuery->Next();
            }
        }

        // The tree operations read the repository, so a model of a project the explorer has not
        // loaded yet still gets its ancestors and sub-levels.
        switch (Scope) {
        case 1:
            FModelSet_Rebuild();
            break;
        case 2: {
            const qsizetype listed = ModelList.size();
            FDatasets_Rebind();
            kfgExpandScope(pQuery, ModelList, QStringLiteral("0"), false, false);
            FlagGroupSubModels = ModelList.size() > listed;
            FModelSet_Rebuild();
            FQuery_ModelTypes(pQuery);
            break;
        }
        case 3:
            FDatasets_Rebind();
            kfgModelAncestors(pQuery, ModelID, ModelPathList);
            ModelPathList << ModelID;
            FModelSet_Rebuild();
            FQuery_ModelTypes(pQuery);
            break;
        case 4:
            FDatasets_Rebind();
            // The scope comes with the models its objects lead to, pass after pass.
            kfgModelScope(pQuery, ModelID, ModelPathList, ModelList);
            ModelPathList << ModelID;
            FModelSet_Rebuild();
            FQuery_ModelTypes(pQuery);
            break;
        default:
            return false;
        }
        // The lists may name models that do not exist (a sub-level id left by a deletion); the
        // pages come from the model rows, which the tree and every link are held to.
        return FModelPageSet_Rebuild(pQuery);
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::FQuery_Prepare(AdoQuery* pQuery, const QString& pSql, kClassAdoParam*& pParam)
{
    if (!FDatabase_KeepAlive(false, 15000))
        return false;
    FDatasets_Rebind();
    pParam = FParam_For(pQuery);
    if (!pParam)
        return false;
    return pParam->cReset() && pParam->cSetSQL_Generic(pSql);
}

void kClassWebsite::FModelSet_Rebuild()
{
    ModelSet.clear();
    for (const QStringList* list : {&ModelPathList, &ModelList})
        for (const QString& id : *list)
            ModelSet.insert(prepareKey(id));
}

bool kClassWebsite::FQuery_ModelTypes(AdoQuery* pQuery)
{
    try {
        // Each id is asked as the lists hold it: the repository compares ids exactly on SQLite.
        QHash<QString, QString> spelling;
        for (const QStringList* list : {&ModelPathList, &ModelList})
            for (const QString& id : *list)
                spelling.insert(prepareKey(id), id);
        QStringList missing;
        for (const QString& key : ModelSet)
            if (ModelTypeMap.find(key) == ModelTypeMap.end())
                missing << spelling.value(key, key);
        for (qsizetype start = 0; start < missing.size(); start += prepareBatchSize) {
            const QStringList batch = missing.mid(start, prepareBatchSize);
            QStringList references;
            for (qsizetype i = 0; i < batch.size(); ++i)
                references << QStringLiteral(":MetadataID") + QString::number(i);
            const QString sql = QStringLiteral("SELECT M.ModelID, M.ModelType, M.Name, T.Description")
                                + QStringLiteral(" FROM dbModel M, dbModelType T") + QStringLiteral(" WHERE M.ModelID IN (")
                                + references.join(QStringLiteral(", ")) + QStringLiteral(")")
                                + QStringLiteral(" AND M.ModelType = T.ModelType");
            kClassAdoParam* param = nullptr;
            if (!FQuery_Prepare(pQuery, sql, param))
                return false;
            for (qsizetype i = 0; i < batch.size(); ++i)
                if (!param->cSetParamString(QStringLiteral("MetadataID") + QString::number(i), batch[i], false))
                    return false;
            if (!FQuery_Reopen(pQuery, param))
                return false;
            while (!pQuery->Eof()) {
                prepareStoreRow(*this, pQuery);
                pQuery->Next();
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}
