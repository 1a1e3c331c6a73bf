/*
 * Builds a SQLite repository in a new temporary folder for each test, opens a model window on
 * model M1 and offers helpers that fill both with matching content. Stored rows go in through the
 * record functions, while the controls are made in memory and handed to the window, which then
 * owns them. A test can take the text from rows() before and after a change, and rowDiff() names
 * the lines that differ. SetUp registers the services globally before it makes the window, and
 * TearDown destroys the window before it takes them back.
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
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <memory>

// A new SQLite repository made as the program makes it, the main window's services over it, one
// project with one model written through the record functions, and the model window showing it:
// each occurrence and connector is a row and a control made as the window's loader makes them.
class UndoRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Services = std::make_unique<kClassMainServices>();
        // Built on the methodology inside Services, so Services has to be created first, and
        // TearDown releases it last.
        EditorServices = std::make_unique<kClassEditorServices>(Services->Methodology);
        ExplorerServices = std::make_unique<kClassExplorerServices>();
        AdoConnection& connection = *Services->Connection;
        connection.cSetDriver(AdoDriver::SQLite);
        // The driver set above decides the format, so this is a SQLite file despite its ending.
        connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        QString error;
        ASSERT_TRUE(vimotest::createRepository(connection, &error, QStringLiteral("test-admin"))) << error.toStdString();
        AdoQuery* q = &Services->qryMethod;
        kClassMethodology& m = Services->Methodology;
        // The loads run from left to right and stop at the first that fails. They need the
        // repository created just before, since they read from it.
        ASSERT_TRUE(m.cLoadDimensionTypes(q) && m.cLoadModelTypes(q) && m.cLoadObjectTypes(q)
                    && m.cLoadConnectorTypes(q) && m.cLoadModelConnectorRules(q));
        Services->UserName = QStringLiteral("tester");
        Services->MachineName = QStringLiteral("bench");
        kfgSetMainServices(Services.get());
        kfgSetEditorServices(EditorServices.get());
        kfgSetExplorerServices(ExplorerServices.get());
        Messages.clear();
        // The handler captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });

        Query = &Services->qryMain;
        // Project, group and model are inserted in this order because each row names the one
        // before it: G1 belongs to D1 and M1 to G1.
        ASSERT_TRUE(kfgInsertDatabase(Query, QStringLiteral("D1"), QStringLiteral("Project"), QString(),
                                      QStringLiteral("tester"), QStringLiteral("bench")));
        ASSERT_TRUE(kfgInsertGroup(Query, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"),
                                   QString(), QStringLiteral("tester"), QStringLiteral("bench")));
        ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Model"), 150, 1, QString(), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
        // Takes the first connector type with an arrow at its destination and none at its origin,
        // so the two ends can be told apart. CxnType doubles as the stop condition: 0 means
        // nothing found yet, and the assertion below fails if it stays that way.
        for (eCxnType type = 1; type <= 250 && CxnType == 0; ++type)
            if (m.cCxnDataArrowDestiny(qint32(type)) && !m.cCxnDataArrowOrigin(qint32(type)))
                CxnType = type;
        ASSERT_NE(CxnType, 0u);

        Window = std::make_unique<TfrmModel>();
        Window->resize(1000, 800);
        // A scroll bar clamps its value to its range, so a wide range is set by hand for tests
        // that scroll.
        Window->HorzScrollBar->setRange(0, 2000);
        Window->VertScrollBar->setRange(0, 2000);
        Window->ModelID = QStringLiteral("M1");
        Window->GroupID = QStringLiteral("G1");
        Window->ModelType = 150;
        // A new window opens at 75 %; these tests count in model units.
        Window->SetZoom(100);
        // Saving writes only under the model's edit lock, as an opened window holds it.
        ASSERT_EQ(kfgModelLockAcquire(Query, QStringLiteral("M1"), Services->UserName, Services->MachineName),
                  eModelLock::Taken);
        // The lock row alone is not enough: the window has to be told that it holds the lock,
        // under the same user and machine names the row was taken with.
        Window->LockHeld = true;
        Window->LockUser = Services->UserName;
        Window->LockMachine = Services->MachineName;
    }

    void TearDown() override
    {
        // The window goes first, while the services it was made with are still registered and
        // alive. The connection is closed before Services, which holds it, is released.
        Window.reset();
        kfgSetPlainMessageHandler({});
        kfgSetMainServices(nullptr);
        kfgSetEditorServices(nullptr);
        kfgSetExplorerServices(nullptr);
        Services->Connection->cClose();
        EditorServices.reset();
        ExplorerServices.reset();
        Services.reset();
    }

    // A control as the loader makes it: methodology, parent, types, then the stored values.
    comTObj* control(const QString& pOccId, const QString& pObjectId, const QString& pName, int pLeft, int pTop,
                     eObjType pType = 10)
    {
        auto object = std::make_unique<comTObj>(Window.get());
        object->cSetMethodology(&Services->Methodology);
        object->SetParent(Window.get());
        object->cQuery = Query;
        object->SetcObjectType(pType);
        object->cObjectID = pObjectId;
        object->cObjectOccID = pOccId;
        object->cGroupID = QStringLiteral("G1");
        object->cModelID = QStringLiteral("M1");
        object->cName = pName;
        object->cResize(128, 80, 0);
        object->Left = pLeft;
        object->Top = pTop;
        object->Visible = true;
        return Window->cAddObject(std::move(object));
    }

    // An object with its definition and occurrence rows, and its control.
    comTObj* addObject(const QString& pOccId, const QString& pObjectId, const QString& pName, int pLeft, int pTop)
    {
        // EXPECT is used because ASSERT needs a function that returns void. A failed insert is
        // reported, but the helper still goes on and returns the control.
        EXPECT_TRUE(kfgInsertObject(Query, pObjectId, QStringLiteral("G1"), pName, 10, QString(), QString(),
                                    QStringLiteral("tester"), QStringLiteral("bench"), 3));
        comTObj* object = control(pOccId, pObjectId, pName, pLeft, pTop);
        // The control is made first so that its own size, colours and Z order can be stored. That
        // way row and control agree from the start, and a later difference comes from the test.
        EXPECT_TRUE(kfgInsertObjOcc(Query, pOccId, 10, pObjectId, QStringLiteral("M1"), pLeft, pTop,
                                    object->cMetaWidth, object->cMetaHeight, 0, int(object->cColor),
                                    int(object->cHeadColor), int(object->cBorderColor()), QStringLiteral("tester"),
                                    QStringLiteral("bench"), object->cZOrder, 0));
        // A new occurrence is for the next save to write whole.
        object->cPositionChanged = true;
        return object;
    }

    comTCxn* connectorControl(const QString& pOccId, const QString& pCxnId, comTObj* pOrigin, comTObj* pDestiny)
    {
        auto connector = std::make_unique<comTCxn>(Window.get());
        connector->cSetMethodology(&Services->Methodology);
        connector->SetParent(Window.get());
        connector->cQuery = Query;
        connector->SetcConnectorType(CxnType);
        // Both ends are needed to attach the connector; if either is null it is added without
        // ends, though its IDs are still set.
        if (pOrigin && pDestiny)
            connector->cSetConnector(pOrigin, eDockRightMiddle, pDestiny, eDockLeftMiddle);
        connector->cConnectorID = pCxnId;
        connector->cConnectorOccID = pOccId;
        connector->cGroupID = QStringLiteral("G1");
        connector->cModelID = QStringLiteral("M1");
        return Window->cAddConnector(std::move(connector));
    }

    // Both ends must be given here, because their object and occurrence IDs are read for the two
    // rows. The docks stored match those connectorControl uses, right middle to left middle.
    comTCxn* addConnector(const QString& pOccId, const QString& pCxnId, comTObj* pOrigin, comTObj* pDestiny)
    {
        EXPECT_TRUE(kfgInsertConnector(Query, pCxnId, QStringLiteral("G1"), QStringLiteral("Relación"),
                                       int(CxnType), pOrigin->cObjectID, pDestiny->cObjectID,
                                       QStringLiteral("tester"), QStringLiteral("bench")));
        EXPECT_TRUE(kfgInsertCxnOcc(Query, pOccId, pCxnId, QStringLiteral("M1"), pOrigin->cObjectOccID,
                                    pDestiny->cObjectOccID, 50, eDockRightMiddle, eDockLeftMiddle));
        return connectorControl(pOccId, pCxnId, pOrigin, pDestiny);
    }

    // Every stored value of the model's occurrences and connectors that the window defines, one
    // sorted line per row, read through Qt's own driver.
    QStringList rows()
    {
        QStringList result;
        // Each line starts with a prefix for its table, so lines of different tables cannot be
        // confused after sorting, for example "cxnocc:" and "cxn:".
        const auto read = [&](const QString& pPrefix, const QString& pSql) {
            QSqlQuery query(Services->Connection->database());
            EXPECT_TRUE(query.exec(pSql)) << pSql.toStdString();
            while (query.next()) {
                QStringList cells;
                // NULL is written out as a word, so a cell that changes between NULL and empty
                // text shows up as a difference.
                for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i)
                    cells << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
                result << pPrefix + cells.join(u'|');
            }
        };
        read(QStringLiteral("occ:"),
             QStringLiteral("SELECT ObjectOccID, ObjectID, ObjectOccType, PositionX, PositionY, SizeX, SizeY, SizeLane, "
                            "Color, ColorLaneHead, BorderLine, BorderSize, BorderColor, FontName, FontSize, FontColor, "
                            "FontStyle, NamePosition, ZOrder, FlagHideName FROM dbObjectOcc WHERE ModelID='M1'"));
        read(QStringLiteral("cxnocc:"),
             QStringLiteral("SELECT ConnectorOccID, ConnectorID, ObjectOccIDOrigin, ObjectOccIDDestiny, DockOrigin, "
                            "DockDestiny, BreakX FROM dbConnectorOcc WHERE ModelID='M1'"));
        // Read without a model filter, so a connector definition left behind after its occurrence
        // is gone still appears.
        read(QStringLiteral("cxn:"),
             QStringLiteral("SELECT ConnectorID, ConnectorType, ObjectIDOrigin, ObjectIDDestiny, Name, FreeValue01, "
                            "FreeValue02, FreeValue03 FROM dbConnector"));
        // Definitions of the objects the model shows; a definition outlives its occurrences.
        read(QStringLiteral("obj:"), QStringLiteral("SELECT ObjectID, Name, ObjectType FROM dbObject WHERE ObjectID IN "
                                                    "(SELECT ObjectID FROM dbObjectOcc WHERE ModelID='M1')"));
        // The queries give no order, so sorting makes two lists comparable however the database
        // returns the rows.
        result.sort();
        return result;
    }

    // The lines only one of two row lists has; empty when they are equal.
    static std::string rowDiff(const QStringList& pGot, const QStringList& pWant)
    {
        std::string text;
        for (const QString& line : pGot)
            if (!pWant.contains(line))
                text += "  extra:   " + line.toStdString() + "\n";
        for (const QString& line : pWant)
            if (!pGot.contains(line))
                text += "  missing: " + line.toStdString() + "\n";
        return text;
    }

    int count(const QString& pSql)
    {
        QSqlQuery query(Services->Connection->database());
        // A failed query or one without a row gives -1, which cannot be mistaken for a real count
        // of 0.
        if (!query.exec(pSql) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    bool exec(const QString& pSql)
    {
        QSqlQuery query(Services->Connection->database());
        return query.exec(pSql);
    }

    // Marks every control so the next save writes the whole model.
    void markAll()
    {
        for (comTObj* o : Window->cObjects())
            o->cPositionChanged = true;
        for (comTCxn* c : Window->cConnectors())
            c->cPositionChanged = true;
    }

    std::unique_ptr<kClassMainServices> Services;
    std::unique_ptr<kClassEditorServices> EditorServices;
    std::unique_ptr<kClassExplorerServices> ExplorerServices;
    std::unique_ptr<TfrmModel> Window;
    // Points at qryMain inside Services and is not owned, so it must not be used after Services is
    // released.
    AdoQuery* Query = nullptr;
    eCxnType CxnType = 0;
    QStringList Messages;
};
