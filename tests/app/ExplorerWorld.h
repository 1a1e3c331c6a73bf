#pragma once

// A main window on a real SQLite repository with the standard methodology loaded, and an
// explorer tree filled the way the explorer's builder fills it: one node per project, group and
// model, each holding the id of its record.

#include "app/FormMDI.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace explorertest {

// A repository file made once per test process; each world works on its own copy.
inline QString templateRepository()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    const QString file = vimotest::newTempDir() + QStringLiteral("/template.mdb");
    connection.cSetServer(file);
    QString error;
    if (!vimotest::createRepository(connection, &error, QStringLiteral("test-admin")))
        throw std::runtime_error("new repository: " + error.toStdString());
    connection.cClose();
    path = file;
    return path;
}

// An open model window of the type inside the window's model area, its model locked for real
// as an opening locks it (saving needs the lock).
inline TfrmModel* openModelWindow(TfrmMDI& pWindow, int pModelType, const QString& pModelId)
{
    auto* model = new TfrmModel;
    // A new window starts at 75 %; a stored model without a zoom opens at 100 here.
    model->SetZoom(100);
    model->ModelID = pModelId;
    model->ModelType = pModelType;
    model->LockHeld = true;
    kClassMainServices& services = pWindow.Services;
    if (kfgModelLockAcquire(&services.qryMain, pModelId, services.UserName, services.MachineName) == eModelLock::Taken) {
        model->LockUser = services.UserName;
        model->LockMachine = services.MachineName;
    }
    QMdiSubWindow* sub = pWindow.pnlBackground->addSubWindow(model);
    sub->setWindowFlags(Qt::FramelessWindowHint);
    sub->showMaximized();
    pWindow.Services.pModelWindow = model;
    return model;
}

struct World
{
    World()
    {
        const QString file = vimotest::newTempDir() + QStringLiteral("/repository.mdb");
        if (!QFile::copy(templateRepository(), file))
            throw std::runtime_error("repository copy");
        kClassMainServices& services = window.Services;
        services.pConnection->cSetDriver(AdoDriver::SQLite);
        services.pConnection->cSetServer(file);
        if (!services.pConnection->cOpen())
            throw std::runtime_error("repository open");
        AdoQuery* query = &services.qryMethod;
        kClassMethodology& methodology = services.Methodology;
        if (!methodology.cLoadDimensionTypes(query) || !methodology.cLoadModelTypes(query)
            || !methodology.cLoadObjectTypes(query) || !methodology.cLoadObjectTypeAlternatives(query)
            || !methodology.cLoadConnectorTypes(query) || !methodology.cLoadModelObjectRules(query)
            || !methodology.cLoadModelConnectorRules(query))
            throw std::runtime_error("methodology");
        kfgSidebarShapeGlyphs();
        kfgSidebarTitleGlyphs();
    }

    // A project with one group holding the given models; the nodes in window's tree.
    QTreeWidgetItem* addProject(const QString& pId, const QString& pName)
    {
        AdoQuery* query = &window.Services.qryMain;
        if (!kfgInsertDatabase(query, pId, pName, QString(), QStringLiteral("tester"), QStringLiteral("box")))
            throw std::runtime_error("project");
        return kfgTreeAddNodeID(window.treProcessExplorer, nullptr, pName, pId);
    }
    QTreeWidgetItem* addGroup(QTreeWidgetItem* pProject, const QString& pId, const QString& pName)
    {
        AdoQuery* query = &window.Services.qryMain;
        if (!kfgInsertGroup(query, pId, pName, kfgTreeNodeID(pProject), QString(), QStringLiteral("tester"),
                            QStringLiteral("box")))
            throw std::runtime_error("group");
        return kfgTreeAddNodeID(window.treProcessExplorer, pProject, pName, pId);
    }
    // A model under a group node (level 1) or under another model node.
    QTreeWidgetItem* addModel(QTreeWidgetItem* pParent, const QString& pId, const QString& pName, int pType)
    {
        QTreeWidgetItem* group = pParent;
        QString parentModel = QStringLiteral("0");
        int level = 1;
        while (group->parent() && group->parent()->parent()) {
            if (parentModel == QStringLiteral("0"))
                parentModel = kfgTreeNodeID(group);
            group = group->parent();
            ++level;
        }
        AdoQuery* query = &window.Services.qryMain;
        if (!kfgInsertModel(query, pId, kfgTreeNodeID(group), parentModel, pName, pType, level, QString(),
                            QStringLiteral("tester"), QStringLiteral("box")))
            throw std::runtime_error("model");
        return kfgTreeAddNodeID(window.treProcessExplorer, pParent, pName, pId);
    }

    // A toolbar rule of a model type, read with the other rules at once.
    void addToolbarRule(int pModelType, int pObjectType, int pOccType, int pPosition, bool pCanCreate = true)
    {
        const int rows = kfgQueryExec(
            &window.Services.qryMain,
            QStringLiteral("INSERT INTO dbModelObject (ModelType, ObjectType, ObjOccType, ListPosition, AvailableOnToolbar,"
                           " CanCreateObjectDef) VALUES (:ModelType, :ObjectType, :ObjOccType, :ListPosition, 1, :Create)"),
            {{QStringLiteral("ModelType"), pModelType},
             {QStringLiteral("ObjectType"), pObjectType},
             {QStringLiteral("ObjOccType"), pOccType},
             {QStringLiteral("ListPosition"), pPosition},
             {QStringLiteral("Create"), pCanCreate ? 1 : 0}});
        if (rows != 1)
            throw std::runtime_error("model-object rule");
        if (!window.Services.Methodology.cLoadModelObjectRules(&window.Services.qryMethod))
            throw std::runtime_error("rules reload");
    }

    // Makes the node current in the explorer without opening its model (a click would open it).
    bool selectOnly(const QString& pId)
    {
        kClassProcessExplorer& explorer = window.ExplorerServices.ProcessExplorer;
        QTreeWidgetItem* node = explorer.cFindNodeByID(pId);
        if (!node || !explorer.cNodeSelect(node))
            return false;
        explorer.cSyncSelection();
        return true;
    }

    // An open model window of the type inside the main window's model area.
    TfrmModel* openModel(int pModelType, const QString& pModelId = QStringLiteral("M-OPEN"))
    {
        return openModelWindow(window, pModelType, pModelId);
    }

    TfrmMDI window;
};

}  // namespace explorertest
