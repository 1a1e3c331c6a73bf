/*
 * Builds a repository with a small BPMN model in it and gives loader tests one or more clients
 * that open the model from there. ModelLoadWorld::create() comes first: it makes the repository
 * and the first client, and the writing and reading helpers go through that client's connection.
 * buildModel() then writes the rows, addClient() joins another client to the same repository, and
 * load() turns a stored model into a window. The services in use are process-wide pointers, so a
 * client must be activated before code that reaches them works for it; load() does this itself.
 * The world's destructor clears those pointers and the message handler, so two worlds must not
 * live at once.
 */
#pragma once

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassModelLoader.h"
#include "explorer/kClassExplorerServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include <memory>

// One client of a repository: the main window's services over its own connection, the loader,
// and the window it loaded. Several clients may share one repository (SQLite file or MariaDB
// database) to show what one sees of another's lock.
struct ModelLoadClient
{
    // The order of these members matters. EditorServices is built on a reference to
    // Services->Methodology, so Services must stand above it. Destruction runs the other way, so
    // the window goes first, while the loader and all three services still exist.
    std::unique_ptr<kClassMainServices> Services = std::make_unique<kClassMainServices>();
    std::unique_ptr<kClassEditorServices> EditorServices = std::make_unique<kClassEditorServices>(Services->Methodology);
    std::unique_ptr<kClassExplorerServices> ExplorerServices = std::make_unique<kClassExplorerServices>();
    kClassModelLoader Loader;
    std::unique_ptr<TfrmModel> Window;

    AdoQuery* query() { return &Services->qryMain; }

    // Loads the model with this client's services in place; the window is kept.
    TfrmModel* load(const QString& pModelID)
    {
        activate();
        // The new window is made before reset() destroys the one held, so during a second load
        // both exist for a while. The client owns the result, and the pointer returned is good
        // until the next load() or the end of the client.
        Window.reset(Loader.FModelCreate(pModelID, false));
        return Window.get();
    }

    // Makes this client's services the ones every step reaches.
    void activate()
    {
        // The last client activated wins. A test that switches between clients without calling
        // load() has to call this first. Neither create() nor addClient() does it.
        kfgSetMainServices(Services.get());
        kfgSetEditorServices(EditorServices.get());
        kfgSetExplorerServices(ExplorerServices.get());
    }

    // Sets the names alone; the administrator login comes from prepare(). create() does not call
    // this for the first client, so a test that compares user or machine names should set them
    // there itself.
    void user(const QString& pName, const QString& pMachine)
    {
        Services->UserName = pName;
        Services->MachineName = pMachine;
    }
};

enum class ModelLoadBackend { SQLite, MariaDB };

// A new repository made as the program makes it and one BPMN model written through the record
// functions: a pool, two lanes, a title, a start event, three tasks, a gateway, an end event and
// five connectors between them, with a parent object that names the model.
class ModelLoadWorld
{
public:
    // Stores the choice and no more. Until create() has run there is no client, and first() would
    // read the front of an empty vector.
    explicit ModelLoadWorld(ModelLoadBackend pBackend) : Backend(pBackend) {}

    ~ModelLoadWorld()
    {
        // The handler captures this world, so it has to go before the world does. The service
        // pointers are cleared before the clients they point into are destroyed.
        kfgSetPlainMessageHandler({});
        kfgSetMainServices(nullptr);
        kfgSetEditorServices(nullptr);
        kfgSetExplorerServices(nullptr);
        // A window is destroyed while its client's connection is still open. The database is
        // dropped last, when no client holds a connection to it.
        for (auto& client : Clients) {
            client->Window.reset();
            client->Services->Connection->cClose();
        }
        Clients.clear();
        if (!DatabaseName.isEmpty())
            vimotest::dropMariaDbDatabase(DatabaseName);
    }

    // Makes the repository and the first client; the reason on failure.
    QString create()
    {
        // The client is added before anything can fail, so first() and the destructor work even
        // after create() returned a reason.
        Clients.push_back(std::make_unique<ModelLoadClient>());
        AdoConnection& connection = *first().Services->Connection;
        QString problem;
        if (Backend == ModelLoadBackend::SQLite) {
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        } else {
            const vimotest::MariaDbAddress address = vimotest::mariaDb();
            if (!address.valid)
                return QStringLiteral("MariaDB test server missing: ") + address.problem;
            // Kept in the member at once, so that the destructor drops the database even if a
            // later step here fails. With SQLite it stays empty and nothing is dropped.
            DatabaseName = vimotest::createMariaDbDatabase(&problem);
            if (DatabaseName.isEmpty())
                return problem;
            connection.cSetDriver(AdoDriver::MariaDB);
            connection.cSetServer(address.host);
            connection.cSetPort(address.port);
            connection.cSetUserName(address.user);
            connection.cSetPassword(address.password);
            connection.cSetDatabaseName(DatabaseName);
        }
        if (!vimotest::createRepository(connection, &problem, QStringLiteral("test-admin")))
            return problem;
        if (!prepare(first()))
            return QStringLiteral("methodology not loaded");
        // Installed last, so Messages holds what is reported after the set-up and nothing from the
        // making of the repository.
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
        return QString();
    }

    // Another client on the same repository, logged in as the administrator.
    ModelLoadClient& addClient(const QString& pUser, const QString& pMachine)
    {
        Clients.push_back(std::make_unique<ModelLoadClient>());
        // Growing the vector moves the unique pointers, not the clients, so references handed out
        // earlier, first() included, stay valid.
        ModelLoadClient& client = *Clients.back();
        const AdoConnection& from = *first().Services->Connection;
        AdoConnection& connection = *client.Services->Connection;
        // The settings are copied from the first client's connection. For SQLite the server is the
        // file path, so both clients open the same file. The password is the exception: it is
        // asked of the test environment again.
        connection.cSetDriver(from.Driver());
        connection.cSetServer(from.Server());
        connection.cSetPort(from.Port());
        connection.cSetUserName(from.UserName());
        if (Backend == ModelLoadBackend::MariaDB)
            connection.cSetPassword(vimotest::mariaDb().password);
        connection.cSetDatabaseName(from.DatabaseName());
        QString problem;
        // A failed expectation marks the test as failed but does not stop it, so the client is
        // returned even if it could not connect.
        EXPECT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
        EXPECT_TRUE(prepare(client));
        client.user(pUser, pMachine);
        return client;
    }

    ModelLoadClient& first() { return *Clients.front(); }

    // Logs the client in as administrator, points its explorer at D1, G1 and M1, and loads the
    // methodology tables. The repository must already exist and the connection be open. The three
    // IDs are those buildModel() writes later; setting them here creates no rows. The loads stop
    // at the first that fails, and the answer is then false.
    bool prepare(ModelLoadClient& pClient)
    {
        kClassMainServices& s = *pClient.Services;
        AdoQuery* q = &s.qryMethod;
        kClassMethodology& m = s.Methodology;
        s.CertifyUser.pQuery = &s.qryAux2;
        s.CertifyUser.UserID = kAdministratorID;
        s.CertifyUser.IsLogged = true;
        kClassProcessExplorer& e = pClient.ExplorerServices->ProcessExplorer;
        e.ProjectID = QStringLiteral("D1");
        e.GroupID = QStringLiteral("G1");
        e.ModelID = QStringLiteral("M1");
        return m.cLoadDimensionTypes(q) && m.cLoadModelTypes(q) && m.cLoadObjectTypes(q) && m.cLoadConnectorTypes(q)
               && m.cLoadModelConnectorRules(q);
    }

    // Runs on the first client's connection, whichever client is active. A failing statement also
    // fails the test, so callers may ignore the result.
    bool exec(const QString& pSql)
    {
        QSqlQuery query(first().Services->Connection->database());
        const bool ok = query.exec(pSql);
        EXPECT_TRUE(ok) << pSql.toStdString();
        return ok;
    }

    // A failed statement and an empty result both give an invalid QVariant, whose toString() is
    // empty; connector() relies on that.
    QVariant value(const QString& pSql)
    {
        QSqlQuery query(first().Services->Connection->database());
        if (!query.exec(pSql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    // The lock columns of the model row: "FlagOpen|user|machine".
    QString lockRow(const QString& pModelID = QStringLiteral("M1"))
    {
        QSqlQuery query(first().Services->Connection->database());
        query.exec(QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine FROM dbModel WHERE ModelID='%1'")
                       .arg(pModelID));
        // Reached with no row also when the statement itself failed, so "none" covers both cases.
        if (!query.next())
            return QStringLiteral("none");
        return query.value(0).toString() + u'|' + query.value(1).toString() + u'|' + query.value(2).toString();
    }

    // Moves the lock's time back by the seconds, by the database's clock.
    void ageLock(int pSeconds, const QString& pModelID = QStringLiteral("M1"))
    {
        // The database does the arithmetic, so a difference between its clock and the test
        // machine's plays no part. With 90 seconds SQLite gets the modifier '-90 seconds'. The
        // count must not be negative: '--90 seconds' is no valid modifier and yields NULL.
        const QString then = Backend == ModelLoadBackend::MariaDB
                                 ? QStringLiteral("NOW() - INTERVAL %1 SECOND").arg(pSeconds)
                                 : QStringLiteral("datetime('now','localtime','-%1 seconds')").arg(pSeconds);
        exec(QStringLiteral("UPDATE dbModel SET LastChangeDate=%1 WHERE ModelID='%2'").arg(then, pModelID));
    }

    // Returns void because the ASSERT macros need it. An assertion that fails in a helper leaves
    // just that helper, and the rows after it are still tried. Occurrences must come before
    // connectors, since connector() looks up its objects through them.
    void buildModel()
    {
        AdoQuery* q = first().query();
        ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(),
                                      QStringLiteral("ana"), QStringLiteral("pc")));
        ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Sales group"), QStringLiteral("D1"),
                                   QString(), QStringLiteral("ana"), QStringLiteral("pc")));
        ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Order handling"), 150, 1, QString(), QStringLiteral("ana"),
                                   QStringLiteral("pc")));
        // This object is given no occurrence in M1; it is tied to the model through ModelIDChild.
        // Its name differs from the model's own "Order handling", so a test can tell which of the
        // two it sees.
        object(QStringLiteral("OPARENT"), 190, QStringLiteral("Handle orders"));
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M1', Description='Parent text' WHERE ObjectID='OPARENT'"));
        object(QStringLiteral("OPOOL"), 145, QStringLiteral("Company"));
        object(QStringLiteral("OLANE1"), 146, QStringLiteral("Sales"));
        object(QStringLiteral("OLANE2"), 146, QStringLiteral("Stock"));
        object(QStringLiteral("OTITLE"), 82, QStringLiteral("Title"));
        object(QStringLiteral("OSTART"), 160, QStringLiteral("Order in"));
        object(QStringLiteral("OTASK1"), 190, QStringLiteral("Receive order"));
        object(QStringLiteral("OTASK2"), 191, QStringLiteral("Check stock"));
        object(QStringLiteral("OTASK3"), 190, QStringLiteral("Pack goods"));
        object(QStringLiteral("OGATE"), 150, QStringLiteral("In stock?"));
        object(QStringLiteral("OEND"), 180, QStringLiteral("Shipped"));
        // Stored z-orders deliberately out of band order: the bands decide, the stored value only
        // orders within a band.
        occurrence(QStringLiteral("SPOOL"), QStringLiteral("OPOOL"), 32, 32, 1120, 448, 145, 32, 9000);
        // The lanes fill the pool, which spans y 32 to 480: lane 1 covers 32 to 256 and lane 2
        // covers 256 to 480. Both start at x 64, 32 right of the pool's edge, and end with it at
        // 1152.
        occurrence(QStringLiteral("SLANE2"), QStringLiteral("OLANE2"), 64, 256, 1088, 224, 146, 32, 5);
        occurrence(QStringLiteral("SLANE1"), QStringLiteral("OLANE1"), 64, 32, 1088, 224, 146, 32, 7);
        occurrence(QStringLiteral("STITLE"), QStringLiteral("OTITLE"), 32, 496, 320, 48, 82, 0, 1);
        // Stored with occurrence type 0, while the other occurrences repeat their object's type.
        // The 160 of this event stands in the object row alone.
        occurrence(QStringLiteral("SSTART"), QStringLiteral("OSTART"), 144, 112, 48, 48, 0, 0, 3);
        // The shapes of a lane share a centre line: y 136 for the start event, two tasks and the
        // gateway (96 + 80/2, 104 + 64/2), y 368 for the last task and the end event. Changing a
        // height means changing the top too.
        occurrence(QStringLiteral("STASK1"), QStringLiteral("OTASK1"), 256, 96, 160, 80, 190, 0, 2);
        occurrence(QStringLiteral("STASK2"), QStringLiteral("OTASK2"), 496, 96, 160, 80, 191, 0, 2);
        occurrence(QStringLiteral("SGATE"), QStringLiteral("OGATE"), 736, 104, 64, 64, 150, 0, 2);
        occurrence(QStringLiteral("STASK3"), QStringLiteral("OTASK3"), 704, 320, 160, 96, 190, 0, 2);
        occurrence(QStringLiteral("SEND"), QStringLiteral("OEND"), 960, 344, 48, 48, 180, 0, 2);
        connector(QStringLiteral("C1"), QStringLiteral("SSTART"), QStringLiteral("STASK1"));
        connector(QStringLiteral("C2"), QStringLiteral("STASK1"), QStringLiteral("STASK2"));
        connector(QStringLiteral("C3"), QStringLiteral("STASK2"), QStringLiteral("SGATE"));
        // The one connector that crosses from lane 1 to lane 2.
        connector(QStringLiteral("C4"), QStringLiteral("SGATE"), QStringLiteral("STASK3"));
        connector(QStringLiteral("C5"), QStringLiteral("STASK3"), QStringLiteral("SEND"));
    }

    // Model MB of pCount tasks OB0/SB0, OB1/SB1, ... in rows of twenty.
    void bigModel(int pCount)
    {
        // Belongs to group G1, which buildModel() writes and this method does not.
        AdoQuery* q = first().query();
        ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("MB"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Big"), 150, 1, QString(), QStringLiteral("ana"), QStringLiteral("pc")));
        // One transaction around all the rows spares a commit for each insert when the count is
        // large.
        kfgRunInTransaction(q, [&] {
            for (int i = 0; i < pCount; ++i) {
                object(QStringLiteral("OB%1").arg(i), 190, QStringLiteral("T%1").arg(i));
                // Columns are 192 apart and rows 128, which leaves gaps of 32 and 48 around tasks
                // of 160 by 80. Task 45 is in column 5 of row 2, at x 32 + 5 * 192 = 992 and y 32
                // + 2 * 128 = 288. The index is also the z-order, so no two are equal.
                occurrence(QStringLiteral("SB%1").arg(i), QStringLiteral("OB%1").arg(i), 32 + (i % 20) * 192,
                           32 + (i / 20) * 128, 160, 80, 190, 0, i, QStringLiteral("MB"));
            }
            return true;
        });
    }

    void object(const QString& pId, int pType, const QString& pName)
    {
        ASSERT_TRUE(kfgInsertObject(first().query(), pId, QStringLiteral("G1"), pName, pType, QString(), QString(),
                                    QStringLiteral("ana"), QStringLiteral("pc"), 2));
    }

    void occurrence(const QString& pId, const QString& pObject, int pX, int pY, int pWidth, int pHeight, int pOccType,
                    int pLane, int pZOrder, const QString& pModel = QStringLiteral("M1"))
    {
        ASSERT_TRUE(kfgInsertObjOcc(first().query(), pId, pOccType, pObject, pModel, pX, pY, pWidth, pHeight, pLane,
                                    -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), pZOrder, 0));
    }

    // The lowest connector type with an arrow at its destination and none at its origin, taken
    // from the loaded methodology instead of a fixed number. prepare() must have run; 0 means that
    // no type from 1 to 250 fits.
    int arrowType()
    {
        const kClassMethodology& m = first().Services->Methodology;
        for (int type = 1; type <= 250; ++type)
            if (m.cCxnDataArrowDestiny(type) && !m.cCxnDataArrowOrigin(type))
                return type;
        return 0;
    }

    void connector(const QString& pId, const QString& pFromOcc, const QString& pToOcc,
                   const QString& pModel = QStringLiteral("M1"))
    {
        // The object IDs are read back from the occurrences, so for C1 the ends SSTART and STASK1
        // give OSTART and OTASK1. An occurrence that does not exist gives an empty ID, replaced
        // below by OX, an ID this fixture gives to no object.
        const QString from = value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pFromOcc)).toString();
        const QString to = value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pToOcc)).toString();
        ASSERT_TRUE(kfgInsertConnector(first().query(), pId, QStringLiteral("G1"), pId, arrowType(),
                                       from.isEmpty() ? QStringLiteral("OX") : from, to.isEmpty() ? QStringLiteral("OX") : to,
                                       QStringLiteral("ana"), QStringLiteral("pc")));
        // The occurrence row keeps the end IDs as passed, even where OX replaced the object, so a
        // test can store a connector whose end is missing from the model. Its own ID is derived:
        // C1 becomes C1-occ.
        ASSERT_TRUE(kfgInsertCxnOcc(first().query(), pId + QStringLiteral("-occ"), pId, pModel, pFromOcc, pToOcc, 50,
                                    eDockRightMiddle, eDockLeftMiddle));
    }

    ModelLoadBackend Backend;
    std::vector<std::unique_ptr<ModelLoadClient>> Clients;
    QString DatabaseName;
    QStringList Messages;
};
