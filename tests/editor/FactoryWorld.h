/*
 * Builds a complete working repository around each test, so that a test can drive a real model
 * window and then read the tables to see what was written. SetUp goes in a fixed order: services,
 * connection, schema, methodology, global registrations, rows from project down to model, and last
 * the window with its edit lock. Tests then act through place() and join() and check rows through
 * value() and count(). TearDown goes back from the window, since the registered globals are raw
 * pointers to objects the fixture owns.
 */
#pragma once

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kClassEditorServices.h"
#include "explorer/kClassExplorerServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/DbBackend.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>

// A new repository made as the program makes it, on SQLite or on the MariaDB test server, the
// main window's services over it (methodology loaded), one project with its objects-repository
// group, one BPMN model, and an empty model window on that model at 100 %.
class FactoryWorld : public ::testing::TestWithParam<vimotest::DbBackend>
{
protected:
    // A failing ASSERT only returns from SetUp; GoogleTest still calls TearDown, which therefore
    // has to cope with parts that were not made.
    void SetUp() override
    {
        Services = std::make_unique<kClassMainServices>();
        EditorServices = std::make_unique<kClassEditorServices>(Services->Methodology);
        ExplorerServices = std::make_unique<kClassExplorerServices>();
        AdoConnection& connection = *Services->Connection;
        if (backend() == vimotest::DbBackend::SQLite) {
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        } else {
            const vimotest::MariaDbAddress address = vimotest::mariaDb();
            ASSERT_TRUE(address.valid) << address.problem.toStdString();
            QString problem;
            // Set as soon as the database exists, so TearDown knows what to drop even if a later
            // step fails; it stays empty on SQLite.
            Scratch = vimotest::createMariaDbDatabase(&problem);
            ASSERT_FALSE(Scratch.isEmpty()) << problem.toStdString();
            connection.cSetDriver(AdoDriver::MariaDB);
            connection.cSetServer(address.host);
            connection.cSetPort(address.port);
            connection.cSetUserName(address.user);
            connection.cSetPassword(address.password);
            connection.cSetDatabaseName(Scratch);
        }
        QString error;
        ASSERT_TRUE(vimotest::createRepository(connection, &error, QStringLiteral("test-admin"))) << error.toStdString();
        // The shared queries are bound once the repository exists and before the loaders and
        // inserts below run.
        for (AdoQuery* query : Services->cSharedQueries())
            Services->FQueryBind(query);
        AdoQuery* q = &Services->qryMethod;
        kClassMethodology& m = Services->Methodology;
        ASSERT_TRUE(m.cLoadDimensionTypes(q) && m.cLoadModelTypes(q) && m.cLoadObjectTypes(q)
                    && m.cLoadConnectorTypes(q) && m.cLoadModelConnectorRules(q));
        Services->UserName = QStringLiteral("tester");
        Services->MachineName = QStringLiteral("bench");
        // The setters take raw pointers: ownership stays with the fixture, and TearDown must set
        // them back to null before it destroys the objects.
        kfgSetMainServices(Services.get());
        kfgSetEditorServices(EditorServices.get());
        kfgSetExplorerServices(ExplorerServices.get());
        // Collects the message texts in Messages for a test to check. The lambda captures this, so
        // it must be removed before the fixture dies.
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });

        Query = &Services->qryMain;
        // Parents go in before children: both groups name D1, and the model names G1.
        ASSERT_TRUE(kfgInsertDatabase(Query, QStringLiteral("D1"), QStringLiteral("Project"), QString(),
                                      QStringLiteral("tester"), QStringLiteral("bench")));
        ASSERT_TRUE(kfgInsertGroup(Query, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"),
                                   QString(), QStringLiteral("tester"), QStringLiteral("bench")));
        ASSERT_TRUE(kfgInsertGroup(Query, QStringLiteral("GR"), QStringLiteral("VIMO_Objects_Repository"),
                                   QStringLiteral("D1"), QString(), QStringLiteral("tester"), QStringLiteral("bench")));
        ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Model"), 150, 1, QString(), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
        ExplorerServices->ProcessExplorer.RepositoryID = QStringLiteral("GR");

        Window = std::make_unique<TfrmModel>();
        Window->resize(1000, 800);
        // A QScrollBar clamps its value to its range, so the wide range lets a test scroll to an
        // offset such as 100 and read it back.
        Window->HorzScrollBar->setRange(0, 32000);
        Window->VertScrollBar->setRange(0, 32000);
        Window->ModelID = QStringLiteral("M1");
        Window->GroupID = QStringLiteral("G1");
        Window->ModelType = 150;
        Window->SetZoom(100);
        // Saving writes only under the model's edit lock, as an opened window holds it.
        ASSERT_EQ(kfgModelLockAcquire(Query, QStringLiteral("M1"), Services->UserName, Services->MachineName),
                  eModelLock::Taken);
        // The window's lock fields repeat the user and machine the lock was taken with, and are
        // set only after it was granted.
        Window->LockHeld = true;
        Window->LockUser = Services->UserName;
        Window->LockMachine = Services->MachineName;
    }

    // The order matters: the window goes while the services are still registered, the globals are
    // cleared before their objects die, and the connection is closed before its database is
    // dropped.
    void TearDown() override
    {
        Window.reset();
        kfgSetPlainMessageHandler({});
        kfgSetMainServices(nullptr);
        kfgSetEditorServices(nullptr);
        kfgSetExplorerServices(nullptr);
        if (Services)
            Services->Connection->cClose();
        EditorServices.reset();
        ExplorerServices.reset();
        Services.reset();
        if (!Scratch.isEmpty())
            vimotest::dropMariaDbDatabase(Scratch);
    }

    bool mariaDb() const { return backend() == vimotest::DbBackend::MariaDB; }
    // The engine of the repository: the test's parameter, unless a world made by hand for another
    // engine says otherwise.
    virtual vimotest::DbBackend backend() const { return GetParam(); }

    // Runs a statement through Qt's own driver; false when it fails.
    bool exec(const QString& pSql)
    {
        QSqlQuery query(Services->Connection->database());
        return query.exec(pSql);
    }

    // Every INSERT (or the other event) on the table fails from now on.
    void refuseInserts(const QString& pTable, const QString& pEvent = QStringLiteral("INSERT"))
    {
        // The trigger is named after the table alone, such as refuse_dbObjectOcc, so a table can
        // hold one refusal at a time and allowInserts() can drop it without knowing the event. The
        // two texts differ because each engine raises an error in its own way.
        const QString sql = mariaDb()
                                ? QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 FOR EACH ROW "
                                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")
                                : QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 BEGIN SELECT "
                                                 "RAISE(ABORT, 'refused'); END");
        ASSERT_TRUE(exec(sql.arg(pTable, pEvent)));
    }
    void allowInserts(const QString& pTable) { ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER refuse_%1").arg(pTable))); }

    // A new object of the type with its occurrence, made by the window's factory.
    comTObj* place(const QString& pName, int pX, int pY, eObjType pType = 190)
    {
        return Window->FObjCreateNew(pType, pType, QPoint(pX, pY), pName, QString(), QString(), 0, 0, 0,
                                     TfrmModel::kFactoryTypeColour, 0);
    }
    comTCxn* join(comTObj* pOrigin, comTObj* pDestiny)
    {
        // The rules are asked for model type 150 whatever Window->ModelType says.
        const int type = Services->Methodology.cModCxnDefaultType(150, qint32(pOrigin->cObjectType()),
                                                                  qint32(pDestiny->cObjectType()));
        return Window->FCxnCreateNew(pOrigin, eDockRightMiddle, pDestiny, eDockLeftMiddle, eCxnType(type), QString(),
                                     -10, 1, false, false);
    }

    // The first column of the first row, as text; "<none>" without a row, "<null>" for NULL.
    QString value(const QString& pSql)
    {
        QSqlQuery query(Services->Connection->database());
        // A statement that fails looks the same as one without rows; count() turns both, and NULL,
        // into 0 because toInt() gives 0 for text that is no number.
        if (!query.exec(pSql) || !query.next())
            return QStringLiteral("<none>");
        return query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString();
    }
    int count(const QString& pSql) { return value(pSql).toInt(); }

    std::unique_ptr<kClassMainServices> Services;
    std::unique_ptr<kClassEditorServices> EditorServices;
    std::unique_ptr<kClassExplorerServices> ExplorerServices;
    std::unique_ptr<TfrmModel> Window;
    // Not owned: it points at Services->qryMain and is valid only as long as Services lives.
    AdoQuery* Query = nullptr;
    QStringList Messages;
    QString Scratch;
};
