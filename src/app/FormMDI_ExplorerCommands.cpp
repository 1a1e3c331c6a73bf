// The main window's explorer organisation actions, bound to its command object.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"

#include <QAction>
#include <QLabel>

// Prepares the explorer command object and then ties the menu actions to its methods. The object
// first receives the services, the tree and callbacks into the main window, and along the way the
// captions taken from action and label texts. Plain commands are connected through bind, while the
// two template commands go through templateCommand, which also hides the floating palette before
// they run.
void TfrmMDI::FConnectExplorerCommands()
{
    kClassExplorerCommands& commands = ExplorerCommands;
    commands.cSetControls(&Services, &ExplorerServices, treProcessExplorer, this);
    commands.ShowStatus = [this](const QString& pText) { FShowStatus(pText); };
    // The skin and the spacing level are handed over as functions, not values, so each call gets
    // the current setting.
    commands.SkinColors = [this] { return AppSkin.cDialogSkin(); };
    commands.SpacingLevel = [this] { return FGetSpacingLevel(); };
    commands.UpdateActions = [this] { FUpdateActions(); };
    // Opening a model belongs to the model window; until it exists a selection only selects.
    commands.TreeNodeSelect = [this](QTreeWidgetItem* pNode, bool) { FTreeNodeSelect(pNode); };
    commands.ProjectLoad = [this](QTreeWidgetItem* pNode) { FProjectLoad(pNode); };
    // A pointer, not a copy: the main window and the commands work on the same collection.
    commands.LoadedProjects = &LoadedProjects;
    // Keeps the first line of the action text: "Reorganize\nprojects" would give "Reorganize".
    // Without the action the caption stays as it was.
    if (QAction* reorganize = cAction(QStringLiteral("actProjectReorganize")))
        commands.ReorganizeCaption = reorganize->text().section(QLatin1Char('\n'), 0, 0).trimmed();
    // A name with no action is skipped silently. The slot copies the method pointer because
    // pHandler is gone once bind returns, and the handlers take no sender.
    const auto bind = [this](const char* pName, void (kClassExplorerCommands::*pHandler)()) {
        if (QAction* action = cAction(QLatin1String(pName)))
            connect(action, &QAction::triggered, this, [this, pHandler] { (ExplorerCommands.*pHandler)(); });
    };
    bind("actProjectReorganize", &kClassExplorerCommands::actProjectReorganizeExecute);
    bind("actExplorerDelete", &kClassExplorerCommands::actExplorerDeleteExecute);
    bind("actProjectDelete", &kClassExplorerCommands::actProjectDeleteExecute);
    bind("actGroupDelete", &kClassExplorerCommands::actGroupDeleteExecute);
    bind("actModelOneDelete", &kClassExplorerCommands::actModelOneDeleteExecute);
    bind("actModelDeleteSublevel", &kClassExplorerCommands::actModelDeleteSublevelExecute);
    bind("actProjectCreate_Empty", &kClassExplorerCommands::actProjectCreate_EmptyExecute);
    if (const QLabel* label = GroupLabels.value(QStringLiteral("lblMenuFile_10")))
        commands.ProjectCreateLabel = label->text();
    // pCaption is filled during this call and is not captured by the slot, so the reference need
    // not outlive it.
    const auto templateCommand = [this](const char* pName, QString& pCaption,
                                        void (kClassExplorerCommands::*pHandler)()) {
        // Unlike the first-line captions, this joins the whole text into one line: "Create\nby
        // groups" would become "Create by groups".
        if (QAction* action = cAction(QLatin1String(pName)))
            pCaption = action->text().simplified();
        FConnectCommand(QLatin1String(pName), [this, pHandler](QObject*) {
            // With no model open there is no palette to hide, and the command still runs.
            if (TfrmModel* window = FModelWindow())
                TfrmModel::FHideFloatingPalette(window);
            (ExplorerCommands.*pHandler)();
        });
    };
    templateCommand("actProjectCreate_Dimensions", commands.DimensionsCaption,
                    &kClassExplorerCommands::actProjectCreate_DimensionsExecute);
    templateCommand("actProjectCreate_Groups", commands.GroupsCaption,
                    &kClassExplorerCommands::actProjectCreate_GroupsExecute);
    bind("actGroupCreate", &kClassExplorerCommands::actGroupCreateExecute);
    bind("actModelOneCreate", &kClassExplorerCommands::actModelOneCreateExecute);
    bind("actProjectRename", &kClassExplorerCommands::actProjectRenameExecute);
    bind("actGroupRename", &kClassExplorerCommands::actGroupRenameExecute);
    bind("actModelOneRename", &kClassExplorerCommands::actModelOneRenameExecute);
    // Read once, here: a later change to the action's text does not reach this caption.
    if (QAction* statistics = cAction(QStringLiteral("actProjectStatistics")))
        commands.StatisticsCaption = statistics->text().section(QLatin1Char('\n'), 0, 0).trimmed();
    bind("actProjectStatistics", &kClassExplorerCommands::actProjectStatisticsExecute);
}
