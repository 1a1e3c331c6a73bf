#pragma once

#include <QString>
#include <QStringList>

#include "util/kSkinColors.h"

#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class kClassExplorerServices;
class kClassMainServices;
class TfrmReorganize;
class TfrmStatistics;
class TfrmDelete;
class AdoQuery;
class kClassProjTemplate;
class TfrmEditDatabase;
class TfrmEditGroup;
class TfrmEditModel;
class TfrmTemplateDimensions;
class TfrmTemplateGroups;

// The explorer's organisation commands: reorganise, delete, create and rename projects, groups
// and models. They act on the explorer's current node, ask their questions through the
// confirmation window, run the dialogs that do the writing and keep the tree in step.
// The main window owns one and forwards its actions to it; what belongs to the main window
// itself (status line, action states, the open model window, node selection with opening, the
// list of loaded projects) is reached through the hooks below, so the commands run without a
// main window in tests and engines.
class kClassExplorerCommands
{
public:
    kClassExplorerCommands();
    ~kClassExplorerCommands();
    kClassExplorerCommands(const kClassExplorerCommands&) = delete;
    kClassExplorerCommands& operator=(const kClassExplorerCommands&) = delete;

    // The services (queries, texts, audit names), the explorer's position and the tree; borrowed.
    void cSetControls(kClassMainServices* pServices, kClassExplorerServices* pExplorer, QTreeWidget* pTree,
                      QWidget* pMainWindow);

    // ---- hooks into the main window ---------------------------------------------------------
    std::function<void(const QString&)> ShowStatus;
    std::function<void()> UpdateActions;
    // Saves and, with the flag, closes the open model window; the result is only informative.
    std::function<bool(bool)> ModelSaveClose;
    // Selects the node carrying the id (opening a model node's model with the flag); false when
    // no node carries it.
    std::function<bool(const QString&, bool)> SelectNodeByID;
    // Selects the node again (opening its model with the flag) unless it is the open model's.
    std::function<void(QTreeWidgetItem*, bool)> TreeNodeSelect;
    // Loads a new project's groups and models into its node.
    std::function<void(QTreeWidgetItem*)> ProjectLoad;
    // The skin's dialog colours for the dialogs that take them; absent: their own colours.
    std::function<kSkinColors()> SkinColors;
    // Ids of projects whose models are in the tree; may be null.
    QStringList* LoadedProjects = nullptr;
    // The caption of the reorganise action; it titles the reorganisation dialog.
    QString ReorganizeCaption = QStringLiteral("Reorganize project");

    // ---- reorganisation -----------------------------------------------------------------------
    void actProjectReorganizeExecute();

    // ---- project statistics (kExplorerStatistics.cpp) ------------------------------------------
    // The figures of the current project node; other nodes do nothing.
    void actProjectStatisticsExecute();
    // The caption of the statistics action; it titles the statistics dialog.
    QString StatisticsCaption = QStringLiteral("Show project statistics");
    TfrmStatistics* cStatisticsDialog();

    // ---- deletion -----------------------------------------------------------------------------
    void actExplorerDeleteExecute();
    void actProjectDeleteExecute();
    void actGroupDeleteExecute();
    void actModelOneDeleteExecute();
    void actModelDeleteSublevelExecute();
    // Deletes the current model node: true when the user confirmed and the deletion ran.
    bool FModelDelete(bool pFirstLevel);
    // The group node above a model node; null (with a diagnostic) for a project or group node.
    QTreeWidgetItem* FFindNodeGroup(QTreeWidgetItem* pNode) const;
    // The ids of the models below the node in the tree, depth first, quoted and comma-separated;
    // the node's own id first unless children only; "''" for none with children only.
    static QString FNodeSubtreeInList(const QTreeWidgetItem* pNode, bool pChildrenOnly);
    // The same ids, unquoted; empty when there are none.
    static QStringList FNodeSubtreeIds(const QTreeWidgetItem* pNode, bool pChildrenOnly);
    // Colours the deletion dialog from the skin and shows it modally; it runs and closes itself.
    void FDeleteDialogShow(TfrmDelete* pDialog);
    // After a run without success: an undone run says why (the dialog's refusal, or that nothing
    // was deleted); a kept run says nothing.
    static void FDeleteRunFailed(const TfrmDelete& pDialog);

    // ---- project creation --------------------------------------------------------------------
    void actProjectCreate_EmptyExecute();
    // A project with one group (none for an empty group name), in one transaction; false (with
    // the error message, nothing written) when it cannot be made.
    bool FProjectCreateEmpty(const QString& pProjectName, const QString& pGroupName);
    // The whole template in one transaction; its names become the stored ones.
    bool FProjectCreateFromTemplate(kClassProjTemplate& pTemplate, int pColumns);
    // Inserts; each returns the new id or "0". Names in/out: the unique name actually stored.
    QString FProjectInsert(AdoQuery* pQuery, QString& pName, const QString& pDescription);
    QString FGroupInsert(AdoQuery* pQuery, const QString& pDatabaseID, QString& pName, const QString& pDescription);
    QString FModelInsert(AdoQuery* pQuery, const QString& pDatabaseID, int pModelType, const QString& pDescription,
                         QString& pName, const QString& pGroupID);
    QString FSublevelModelInsert(AdoQuery* pQuery, const QString& pGroupID, int pLevel, int pModelType,
                                 const QString& pObjectName, int pOccType, int pObjectType, const QString& pObjectID,
                                 const QString& pParentModelID, int pParentModelType);
    // The spacing level 1 to 5 of the main window; anything else spaces by 48.
    std::function<int()> SpacingLevel;
    // Saves the open model before a project is created.
    std::function<void()> ModelSave;
    // The template dialogs, coloured with the skin and shown modally; their Save writes the
    // project through FProjectCreateFromTemplate.
    void actProjectCreate_DimensionsExecute();
    void actProjectCreate_GroupsExecute();
    TfrmTemplateDimensions* cTemplateDimensionsDialog();
    TfrmTemplateGroups* cTemplateGroupsDialog();
    // The texts of the template dialogs' titles: the main window's group label and the captions
    // of the two commands.
    QString ProjectCreateLabel = QStringLiteral("Crear proyecto");
    QString DimensionsCaption = QStringLiteral("Template dimensiones");
    QString GroupsCaption = QStringLiteral("Template grupos");

    // ---- group and model creation, renaming ---------------------------------------------------
    void actGroupCreateExecute();
    void actModelOneCreateExecute();
    void actProjectRenameExecute();
    void actGroupRenameExecute();
    void actModelOneRenameExecute();
    // Opens the model in the model window (activating it when it is already open).
    std::function<bool(const QString&, bool)> ModelOpen;

    // The dialogs, created on first use and kept for the whole run.
    TfrmReorganize* cReorganizeDialog();
    TfrmDelete* cDeleteDialog();
    TfrmEditDatabase* cProjectDialog();
    TfrmEditGroup* cGroupDialog();
    TfrmEditModel* cModelDialog();

    kClassMainServices* Services = nullptr;
    kClassExplorerServices* Explorer = nullptr;
    QTreeWidget* Tree = nullptr;
    QWidget* MainWindow = nullptr;

private:
    void FStatus(const QString& pText);
    void FUpdate();
    void FSync();
    bool FSelectNodeByID(const QString& pId, bool pOpen);
    void FWrongNode();
    bool FProjectCreate(const QString& pProjectName, const std::function<bool(const QString&, QString&)>& pFill,
                        const QString& pStatusText);

    std::unique_ptr<TfrmReorganize> mReorganize;
    std::unique_ptr<TfrmStatistics> mStatistics;
    std::unique_ptr<TfrmDelete> mDelete;
    std::unique_ptr<TfrmEditDatabase> mProject;
    std::unique_ptr<TfrmEditGroup> mGroup;
    std::unique_ptr<TfrmEditModel> mModel;
    std::unique_ptr<TfrmTemplateDimensions> mTemplateDimensions;
    std::unique_ptr<TfrmTemplateGroups> mTemplateGroups;
    void FPrepareEditDialog(class TfrmEditProperties* pDialog);
};
