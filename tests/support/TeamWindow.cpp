#include "TeamWindow.h"

#include "TeamCommandRun.h"
#include "explorer/kClassProcessExplorer.h"
#include "util/kfgControls.h"

#include <QTreeWidget>

namespace vimotest {

TeamWindow::TeamWindow(const TeamTask& pTask, bool pOpen)
{
    const QString project = pTask.Member.Arguments.value(0);
    const QString group = pTask.Member.Arguments.value(1);
    const QString model = pTask.Member.Arguments.value(2);
    mProblem = teamConnect(Window.Services, pTask.Database, pTask.Member.User);
    if (!mProblem.isEmpty())
        return;
    kfgSidebarShapeGlyphs();
    kfgSidebarTitleGlyphs();
    QTreeWidgetItem* node = kfgTreeAddNodeID(Window.treProcessExplorer, nullptr, QStringLiteral("Proyecto"), project);
    node = kfgTreeAddNodeID(Window.treProcessExplorer, node, QStringLiteral("Grupo"), group);
    kfgTreeAddNodeID(Window.treProcessExplorer, node, QStringLiteral("Modelo"), model);
    Window.ExplorerServices.ProcessExplorer.ProjectID = project;
    Window.ExplorerServices.ProcessExplorer.GroupID = group;
    Window.LoadedProjects << project;
    Window.show();
    mModel = model;
    if (pOpen)
        mProblem = open();
}

QString TeamWindow::open()
{
    if (!Window.FModelOpen(mModel, false))
        return QStringLiteral("the model could not be opened");
    Window.FUpdateActions();
    return QString();
}

}  // namespace vimotest
