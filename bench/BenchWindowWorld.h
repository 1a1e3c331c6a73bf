#pragma once

// The main window over a generated model (BenchModelWorld.h), shown on the screen, with the
// model's node in its explorer, selected as a click selects it.
#include "BenchModelWorld.h"
#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "editor/TfrmModel.h"
#include "explorer/FormProjectTree.h"
#include "security/kSecurityNames.h"
#include "util/kfgControls.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

// The main window with the generated model's node in its explorer, selected as a click selects it.
struct BenchWindowWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<TfrmMDI> Window = std::make_unique<TfrmMDI>();
    bool Ready = false;

    // With pMariaDb the repository is that database of the MariaDB server, made anew.
    BenchWindowWorld(int pObjects, int pConnectors, const QString& pMariaDb = QString())
    {
        kClassMainServices& services = Window->Services;
        if (!benchFillRepository(services, Folder.path(), pObjects, pConnectors, pMariaDb) || !Window->FQueriesAttach())
            return;
        // The whole methodology, as the start-up reads it: the model's object rules make the
        // sidebar that the opening builds and enables.
        Window->FMethodologyLoad(&services.qryMethod);
        services.CertifyUser.pQuery = &services.qryAux2;
        services.CurrentUserID = kAdministratorID;
        Window->resize(1400, 900);
        Window->show();
        // Shown on the screen, as the user has it: only then does a repaint asked for inside the
        // opening paint at once.
        for (int wait = 0; wait < 100 && !(Window->windowHandle() && Window->windowHandle()->isExposed()); ++wait)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!Window->windowHandle() || !Window->windowHandle()->isExposed())
            return;
        QTreeWidget* tree = Window->treProcessExplorer;
        QTreeWidgetItem* project = kfgExplorerNodeAdd(tree, nullptr, 0, QStringLiteral("D1"), QStringLiteral("Project"));
        QTreeWidgetItem* group = kfgExplorerNodeAdd(tree, project, 0, QStringLiteral("G1"), QStringLiteral("Group"));
        QTreeWidgetItem* model = kfgExplorerNodeAdd(tree, group, 150, QStringLiteral("M1"), QStringLiteral("Generated"));
        Window->LoadedProjects << QStringLiteral("D1");
        Ready = Window->ExplorerServices.ProcessExplorer.cNodeSelect(model);
    }

    ~BenchWindowWorld()
    {
        Window->ConfirmOnClose = false;
        if (TfrmModel* model = Window->FModelWindow())
            Window->FModelSaveClose(model, true);
        Window.reset();
        kfgSetMainServices(nullptr);
    }
};
