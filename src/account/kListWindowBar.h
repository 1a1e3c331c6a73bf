#pragma once

#include "diagram/kfgSymbolServices.h"
#include "util/kfgForms.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QTableWidget>

// The button bar of the administration list windows (accounts, profiles, views): create,
// change, delete, help and close, each a button and a window action with its shortcuts, and a
// double click on the grid changing the row. The window has the members of those names.
template <class TWindow>
void kfgBuildListWindowBar(TWindow* pWindow, QWidget* pParent, QBoxLayout* pBar)
{
    pWindow->btnCreate = kfgBarButton(pParent, pBar, "btnCreate");
    pWindow->btnChange = kfgBarButton(pParent, pBar, "btnChange");
    pWindow->btnDelete = kfgBarButton(pParent, pBar, "btnDelete");
    pWindow->btnHelp = kfgBarButton(pParent, pBar, "btnHelp");
    pWindow->btnClose = kfgBarButton(pParent, pBar, "btnClose");
}

// The actions of the bar; called once the grid exists.
template <class TWindow>
void kfgBuildListWindowActions(TWindow* pWindow, int pHelpTopic)
{
    pWindow->actCreate = kfgWindowAction(pWindow, "actCreate", {QKeySequence(Qt::Key_Insert)}, pWindow->btnCreate);
    pWindow->actChange = kfgWindowAction(pWindow, "actChange", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                                         pWindow->btnChange);
    pWindow->actDelete = kfgWindowAction(pWindow, "actDelete", {QKeySequence(Qt::Key_Delete)}, pWindow->btnDelete);
    pWindow->actHelp = kfgWindowAction(pWindow, "actHelp", {QKeySequence(Qt::Key_F1)}, pWindow->btnHelp);
    pWindow->actClose = kfgWindowAction(
        pWindow, "actClose", {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)},
        pWindow->btnClose);
    QObject::connect(pWindow->actCreate, &QAction::triggered, pWindow, [pWindow] { pWindow->actCreateExecute(); });
    QObject::connect(pWindow->actChange, &QAction::triggered, pWindow, [pWindow] { pWindow->actChangeExecute(); });
    QObject::connect(pWindow->actDelete, &QAction::triggered, pWindow, [pWindow] { pWindow->actDeleteExecute(); });
    QObject::connect(pWindow->actHelp, &QAction::triggered, pWindow, [pHelpTopic] { kfgShowHelpTopic(pHelpTopic); });
    QObject::connect(pWindow->actClose, &QAction::triggered, pWindow, [pWindow] { pWindow->reject(); });
    QObject::connect(pWindow->dbGrid, &QTableWidget::cellDoubleClicked, pWindow, [pWindow] { pWindow->actChangeExecute(); });
}
