#pragma once

// A generated model on an SQLite repository made as the program makes it: pObjects BPMN tasks
// in rows of 60 and pConnectors relationships chaining them, with the main window's services
// (methodology loaded) made current.
#include "core/kClassMainServices.h"
#include "editor/kClassEditorServices.h"
#include "explorer/kClassExplorerServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"

#include <QTemporaryDir>

#include "BenchBackend.h"

#include <memory>

// The methodology of the open repository loaded into the services, which are logged in as the
// administrator and made current.
inline bool benchLoadServices(kClassMainServices& pServices)
{
    AdoQuery* m = &pServices.qryMethod;
    kClassMethodology& methodology = pServices.Methodology;
    if (!(methodology.cLoadDimensionTypes(m) && methodology.cLoadModelTypes(m) && methodology.cLoadObjectTypes(m)
          && methodology.cLoadConnectorTypes(m) && methodology.cLoadModelConnectorRules(m)))
        return false;
    pServices.UserName = QStringLiteral("bench");
    pServices.MachineName = QStringLiteral("bench-pc");
    pServices.CertifyUser.UserID = kAdministratorID;
    pServices.CertifyUser.IsLogged = true;
    kfgSetMainServices(&pServices);
    return true;
}

// A new SQLite repository in the folder (or, with pMariaDb, in that database of the MariaDB
// server, made anew) with the methodology loaded; the services are logged in as the
// administrator and made current.
inline bool benchOpenRepository(kClassMainServices& pServices, const QString& pFolder,
                                const QString& pMariaDb = QString())
{
    AdoConnection& connection = *pServices.pConnection;
    if (!pMariaDb.isEmpty()) {
        QString problem;
        if (!benchFreshMariaDbRepository(connection, pMariaDb, problem))
            return false;
    } else {
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(pFolder + QStringLiteral("/repository.mdb"));
        if (!kfgCreateRepository(connection, nullptr, QStringLiteral("bench-admin")))
            return false;
    }
    return benchLoadServices(pServices);
}

// A new repository in the folder (or the MariaDB database) with one project, group and BPMN model of generated tasks
// chained by connectors; the services are logged in as the administrator.
inline bool benchFillRepository(kClassMainServices& pServices, const QString& pFolder, int pObjects, int pConnectors,
                                const QString& pMariaDb = QString())
{
    if (!benchOpenRepository(pServices, pFolder, pMariaDb))
        return false;
    kClassMethodology& methodology = pServices.Methodology;
    int arrow = 0;
    for (int type = 1; type <= 250 && arrow == 0; ++type)
        if (methodology.cCxnDataArrowDestiny(type) && !methodology.cCxnDataArrowOrigin(type))
            arrow = type;
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    return kfgRunInTransaction(q, [&] {
        if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
            || !kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc)
            || !kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Generated"), 150, 1, QString(), u, pc))
            return false;
        const int columns = 60;
        for (int i = 0; i < pObjects; ++i) {
            const QString id = QString::number(i);
            if (!kfgInsertObject(q, u'O' + id, QStringLiteral("G1"), QStringLiteral("Task %1").arg(i), 190,
                                 QString(), QString(), u, pc, 2)
                || !kfgInsertObjOcc(q, u'S' + id, 190, u'O' + id, QStringLiteral("M1"), 32 + (i % columns) * 224,
                                    32 + (i / columns) * 144, 160, 80, 0, -1, -1, -1, u, pc, i, 0))
                return false;
        }
        for (int c = 0; c < pConnectors; ++c) {
            // Chains along each row, then diagonals to the next row: every object has ends.
            const int from = c % pObjects;
            const int to = (from + 1 + (c / pObjects) * columns) % pObjects;
            const QString id = QString::number(c);
            if (!kfgInsertConnector(q, u'C' + id, QStringLiteral("G1"), QString(), arrow, QStringLiteral("O%1").arg(from),
                                    QStringLiteral("O%1").arg(to), u, pc)
                || !kfgInsertCxnOcc(q, QStringLiteral("X") + id, u'C' + id, QStringLiteral("M1"),
                                    QStringLiteral("S%1").arg(from), QStringLiteral("S%1").arg(to), 50, 13, 10))
                return false;
        }
        return true;
    });
}

// The model editor's and the explorer's services of the main window, made current for as long
// as the object lives, as the main window does: the model window, the editing commands and the
// import dialogs reach them.
struct BenchWindowServices
{
    kClassEditorServices Editor;
    kClassExplorerServices Explorer;

    explicit BenchWindowServices(const kClassMethodology& pMethodology) : Editor(pMethodology)
    {
        kfgSetEditorServices(&Editor);
        kfgSetExplorerServices(&Explorer);
    }
    ~BenchWindowServices()
    {
        kfgSetEditorServices(nullptr);
        kfgSetExplorerServices(nullptr);
    }
    BenchWindowServices(const BenchWindowServices&) = delete;
    BenchWindowServices& operator=(const BenchWindowServices&) = delete;
};

struct BenchModelWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<kClassMainServices> Services = std::make_unique<kClassMainServices>();
    std::unique_ptr<BenchWindowServices> WindowServices = std::make_unique<BenchWindowServices>(Services->Methodology);
    kClassEditorServices* EditorServices = &WindowServices->Editor;
    bool Ready = false;

    // On MariaDB in the database pMariaDb (made anew) when one is named.
    BenchModelWorld(int pObjects, int pConnectors, const QString& pMariaDb = QString())
    {
        Ready = benchFillRepository(*Services, Folder.path(), pObjects, pConnectors, pMariaDb);
    }

    ~BenchModelWorld()
    {
        kfgSetMainServices(nullptr);
        WindowServices.reset();
        Services->Connection->cClose();
    }
};
