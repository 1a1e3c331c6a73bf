// Creating projects from the explorer: empty, or written whole from a filled template.

#include "core/kClassMainServices.h"
#include "explorer/FormTemplateDimensions.h"
#include "explorer/FormTemplateGroups.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"
#include "explorer/kfgExplorerImages.h"
#include "platform/AdoConnection.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "templates/kClassProjTemplate.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

namespace {

struct CreateFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const QString kCreateFailed = QStringLiteral(
    "System could not create a project. \r\n \r\n \r\n Please check if your user has \r\n \r\n privileges to write into"
    " VIMO's installation directory. \r\n");

// "<prefix>{GUID}", or "0" when no GUID could be made.
QString createNewId(const QChar pPrefix)
{
    const QString guid = kfgNewGUID();
    return guid == QStringLiteral("0") ? guid : QString(pPrefix) + guid;
}

}  // namespace

QString kClassExplorerCommands::FProjectInsert(AdoQuery* pQuery, QString& pName, const QString& pDescription)
{
    const QString id = createNewId(QLatin1Char('D'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    pName = kfgGetUniqueName(pQuery, QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID <> :DatabaseID"), pName,
                             {{QStringLiteral("DatabaseID"), id}});
    if (!kfgInsertDatabase(pQuery, id, pName, pDescription, Services->UserName, Services->MachineName))
        return QStringLiteral("0");
    QString repository;
    if (!kfgGetRepositoryID(pQuery, id, repository) || repository == QStringLiteral("0"))
        return QStringLiteral("0");
    return id;
}

QString kClassExplorerCommands::FGroupInsert(AdoQuery* pQuery, const QString& pDatabaseID, QString& pName,
                                             const QString& pDescription)
{
    const QString id = createNewId(QLatin1Char('G'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    pName = kfgGetUniqueName(pQuery, QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :DatabaseID"), pName,
                             {{QStringLiteral("DatabaseID"), pDatabaseID}});
    if (!kfgInsertGroup(pQuery, id, pName, pDatabaseID, pDescription, Services->UserName, Services->MachineName))
        return QStringLiteral("0");
    return id;
}

QString kClassExplorerCommands::FModelInsert(AdoQuery* pQuery, const QString& pDatabaseID, int pModelType,
                                             const QString& pDescription, QString& pName, const QString& pGroupID)
{
    const QString id = createNewId(QLatin1Char('M'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    pName = kfgGetUniqueName(pQuery,
                             QStringLiteral("SELECT Name FROM dbModel WHERE GroupID IN"
                                            " (SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)"
                                            " AND ModelType = :ModelType"),
                             pName, {{QStringLiteral("DatabaseID"), pDatabaseID}, {QStringLiteral("ModelType"), pModelType}});
    if (!kfgInsertModel(pQuery, id, pGroupID, QString(), pName, pModelType, 1, pDescription, Services->UserName,
                        Services->MachineName))
        return QStringLiteral("0");
    return id;
}

QString kClassExplorerCommands::FSublevelModelInsert(AdoQuery* pQuery, const QString& pGroupID, int pLevel,
                                                     int pModelType, const QString& pObjectName, int pOccType,
                                                     int pObjectType, const QString& pObjectID,
                                                     const QString& pParentModelID, int pParentModelType)
{
    const QString id = createNewId(QLatin1Char('M'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    if (!kfgInsertModel(pQuery, id, pGroupID, pParentModelID, kfgTextOneLine(pObjectName), pModelType, pLevel,
                        QString(), Services->UserName, Services->MachineName))
        return QStringLiteral("0");
    const kClassMethodology& methodology = Services->Methodology;
    if (methodology.cModObjSublevelWithOcc(pParentModelType, pObjectType, pModelType)) {
        const QPoint size = methodology.cObjDataDefaultSize(pOccType);
        if (!kfgCreateObjOcc(pQuery, pObjectID, pObjectType, pOccType, QSize(size.x(), size.y()),
                             static_cast<int>(methodology.cObjDataDefaultColor(pOccType)),
                             static_cast<int>(methodology.cObjDataBorderColor(pOccType)), id, Services->UserName,
                             Services->MachineName, false, 0))
            return QStringLiteral("0");
    }
    if (kfgSQLUpdate(pQuery, QStringLiteral("dbObject"), QStringLiteral("ModelIDChild=:ModelIDChild"),
                     QStringLiteral("ObjectID=:ObjectID"),
                     {{QStringLiteral("ModelIDChild"), id}, {QStringLiteral("ObjectID"), pObjectID}})
        != 1)
        return QStringLiteral("0");
    return id;
}

void kClassExplorerCommands::actProjectCreate_EmptyExecute()
{
    FProjectCreateEmpty(QStringLiteral("_Template Vacio"), QStringLiteral("Grupo"));
}

TfrmTemplateDimensions* kClassExplorerCommands::cTemplateDimensionsDialog()
{
    if (!mTemplateDimensions) {
        mTemplateDimensions = std::make_unique<TfrmTemplateDimensions>(MainWindow);
        mTemplateDimensions->FSetTitle(ProjectCreateLabel, DimensionsCaption);
        mTemplateDimensions->CreateFromTemplate = [this](kClassProjTemplate& pTemplate, int pColumns) {
            return FProjectCreateFromTemplate(pTemplate, pColumns);
        };
    }
    return mTemplateDimensions.get();
}

TfrmTemplateGroups* kClassExplorerCommands::cTemplateGroupsDialog()
{
    if (!mTemplateGroups) {
        mTemplateGroups = std::make_unique<TfrmTemplateGroups>(MainWindow);
        mTemplateGroups->FSetTitle(ProjectCreateLabel, GroupsCaption);
        mTemplateGroups->CreateFromTemplate = [this](kClassProjTemplate& pTemplate, int pColumns) {
            return FProjectCreateFromTemplate(pTemplate, pColumns);
        };
    }
    return mTemplateGroups.get();
}

void kClassExplorerCommands::actProjectCreate_DimensionsExecute()
{
    TfrmTemplateDimensions* dialog = cTemplateDimensionsDialog();
    dialog->CenterOver = MainWindow;
    if (SkinColors)
        dialog->cApplySkin(SkinColors());
    dialog->exec();
}

void kClassExplorerCommands::actProjectCreate_GroupsExecute()
{
    TfrmTemplateGroups* dialog = cTemplateGroupsDialog();
    dialog->CenterOver = MainWindow;
    if (SkinColors)
        dialog->cApplySkin(SkinColors());
    dialog->exec();
}

bool kClassExplorerCommands::FProjectCreateEmpty(const QString& pProjectName, const QString& pGroupName)
{
    if (!Services)
        return false;
    return FProjectCreate(pProjectName,
                          [&](const QString& pDatabaseID, QString&) {
                              if (pGroupName.isEmpty())
                                  return true;
                              QString groupName = pGroupName;
                              return FGroupInsert(&Services->qryMain, pDatabaseID, groupName, QString())
                                     != QStringLiteral("0");
                          },
                          Services->Texts.LogProjectCreatedEmpty);
}

bool kClassExplorerCommands::FProjectCreateFromTemplate(kClassProjTemplate& pTemplate, int pColumns)
{
    if (!Services)
        return false;
    const int level = SpacingLevel ? SpacingLevel() : 0;
    const int spacing = level >= 1 && level <= 5 ? 16 * level : 48;
    const int columns = pColumns < 1 ? 1 : pColumns;
    const kClassMethodology& methodology = Services->Methodology;
    AdoQuery* query = &Services->qryMain;
    const bool done = FProjectCreate(
        pTemplate.ProjectName,
        [&](const QString& pDatabaseID, QString& pStoredName) {
            pTemplate.ProjectName = pStoredName;
            QString repository;
            if (!kfgGetRepositoryID(query, pDatabaseID, repository))
                return false;
            const int groups = std::min(pTemplate.GroupCount, TEMPLATE_MAX_GROUPS);
            for (int g = 0; g < groups; ++g) {
                if (!pTemplate.GroupCreate[g])
                    continue;
                const QString groupId = FGroupInsert(query, pDatabaseID, pTemplate.GroupName[g], QString());
                if (groupId == QStringLiteral("0"))
                    return false;
                const int models = std::min(pTemplate.ModelCount[g], TEMPLATE_MAX_MODELS);
                for (int m = 0; m < models; ++m) {
                    const int modelType = pTemplate.ModelType[g][m];
                    if (!pTemplate.ModelCreate[g][m] || !methodology.cModDataSinceLevelOne(modelType))
                        continue;
                    const QString modelId =
                        FModelInsert(query, pDatabaseID, modelType, QString(), pTemplate.ModelName[g][m], groupId);
                    if (modelId == QStringLiteral("0"))
                        return false;
                    int x = 80, y = 60, column = 0;
                    const int objects = std::min(pTemplate.ObjectCount[g][m], TEMPLATE_MAX_OBJECTS);
                    for (int k = 0; k < objects; ++k) {
                        const int objectType = pTemplate.ObjectType[g][m][k];
                        const int occType = pTemplate.ObjectOccType[g][m][k];
                        const QString& objectName = pTemplate.ObjectName[g][m][k];
                        if (!methodology.cModObjAllowed(modelType, objectType))
                            continue;
                        const QString objectId = createNewId(QLatin1Char('O'));
                        const QString occId = createNewId(QLatin1Char('S'));
                        if (objectId == QStringLiteral("0") || occId == QStringLiteral("0"))
                            return false;
                        if (!kfgInsertObject(query, objectId, repository, objectName, objectType,
                                             pTemplate.ObjectIdentifier[g][m][k], pTemplate.ObjectDescription[g][m][k],
                                             Services->UserName, Services->MachineName, 0))
                            return false;
                        const QPoint size = methodology.cObjDataDefaultSize(occType);
                        const int colour = static_cast<int>(methodology.cObjDataDefaultColor(occType));
                        if (!kfgInsertObjOcc(query, occId, occType, objectId, modelId, x, y, size.x(), size.y(), 0,
                                             colour, colour, static_cast<int>(methodology.cObjDataBorderColor(occType)),
                                             Services->UserName, Services->MachineName, 0, 0))
                            return false;
                        const int sublevelType = pTemplate.ObjectSubModelType[g][m][k];
                        if (sublevelType != 0
                            && methodology.cModObjSublevelAllowed(modelType, objectType, sublevelType)
                            && FSublevelModelInsert(query, groupId, 2, sublevelType, objectName, occType, objectType,
                                                    objectId, modelId, modelType)
                                   == QStringLiteral("0"))
                            return false;
                        if (column + 1 == columns) {
                            y += spacing + size.y();
                            x = 80;
                            column = 0;
                        } else {
                            x += spacing + size.x();
                            ++column;
                        }
                    }
                }
            }
            return true;
        },
        pTemplate.AppendGroupName ? Services->Texts.LogProjectCreatedGroups : Services->Texts.LogProjectCreatedDimensions);
    return done;
}

bool kClassExplorerCommands::FProjectCreate(const QString& pProjectName,
                                            const std::function<bool(const QString&, QString&)>& pFill,
                                            const QString& pStatusText)
{
    if (ModelSave)
        ModelSave();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AdoQuery* query = &Services->qryMain;
    QString name = pProjectName;
    QString projectId;
    bool rightsAdded = false;
    bool created = false;
    try {
        if (query->Connection() == nullptr)
            throw CreateFailure("no connection");
        // The project with everything in it, or nothing at all.
        AdoTransaction transaction(*query->Connection());
        projectId = FProjectInsert(query, name, QString());
        if (projectId == QStringLiteral("0"))
            throw CreateFailure("project");
        if (!pFill(projectId, name))
            throw CreateFailure("contents");
        const QString user = Services->CurrentUserID;
        if (user != QStringLiteral("mvimo")) {
            const QString profile = kfgGetBestUserProfile(query, user, Explorer->ProcessExplorer.ProjectID);
            if (!profile.isEmpty()) {
                if (!kfgCreateDefaultUserView(query, user, profile, projectId))
                    throw CreateFailure("rights");
                rightsAdded = true;
            }
        }
        transaction.cCommit();
        created = true;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Project creation undone: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Project creation undone"));
    }
    if (!created) {
        QApplication::restoreOverrideCursor();
        FStatus(QString());
        kfgMessageError(kCreateFailed);
        return false;
    }
    if (rightsAdded)
        Services->CertifyUser.cLoadRights();

    if (Tree) {
        QTreeWidgetItem* node = kfgTreeAddNodeID(Tree, nullptr, name, projectId);
        kfgExplorerNodeSetImage(node, 0);
        Tree->sortItems(0, Qt::AscendingOrder);
        if (ProjectLoad)
            ProjectLoad(node);
        FSelectNodeByID(projectId, false);
        FSync();
        try {
            if (QTreeWidgetItem* current = Explorer->ProcessExplorer.CurrentNode)
                current->setExpanded(true);
        } catch (...) {
        }
    }
    QApplication::restoreOverrideCursor();
    FStatus(pStatusText + QStringLiteral(": ") + name);
    kfgMessageInfo(pStatusText + QStringLiteral("\r\n\r\n") + name);
    FUpdate();
    return true;
}
