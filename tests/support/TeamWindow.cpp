#include "TeamWindow.h"

#include "TeamRun.h"
#include "explorer/kClassProcessExplorer.h"
#include "util/kfgControls.h"

#include <QTreeWidget>

namespace vimotest {

TeamWindow::TeamWindow(const QString& pDatabase, const QString& pUser, const QString& pProject, const QString& pGroup,
                       const QString& pModel)
{
    mProblem = teamConnect(Window.Services, pDatabase, pUser);
    if (!mProblem.isEmpty())
        return;
    kfgSidebarShapeGlyphs();
    kfgSidebarTitleGlyphs();
    QTreeWidgetItem* node = kfgTreeAddNodeID(Window.treProcessExplorer, nullptr, QStringLiteral("Proyecto"), pProject);
    node = kfgTreeAddNodeID(Window.treProcessExplorer, node, QStringLiteral("Grupo"), pGroup);
    kfgTreeAddNodeID(Window.treProcessExplorer, node, QStringLiteral("Modelo"), pModel);
    Window.ExplorerServices.ProcessExplorer.ProjectID = pProject;
    Window.ExplorerServices.ProcessExplorer.GroupID = pGroup;
    Window.LoadedProjects << pProject;
    Window.show();
    if (!Window.FModelOpen(pModel, false)) {
        mProblem = QStringLiteral("the model could not be opened");
        return;
    }
    Window.FUpdateActions();
}

}  // namespace vimotest
