/*
 * Prepares the fixture in its constructor, then lets a test draw, select, copy and paste through
 * the window and read the outcome back with SQL. A test calls open() first, since place(), join()
 * and the selection helpers work on the model it returns. Drawing goes through the model's own
 * creation calls, while column(), count() and rows() query the window's connection, so they show
 * what was stored and not what the window holds in memory.
 */
#pragma once

// The main window on a real repository (SQLite, or a scratch database of the MariaDB test server)
// with one project of three models (two BPMN, one EPC) and a recorder of the plain message box,
// for the tests of copy and paste through the main window's commands.
#include "ExplorerWorld.h"

#include "support/DbBackend.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "util/kMessageWindows.h"

#include <QAction>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include <stdexcept>
#include <vector>

namespace pastetest {

// The handlers installed by the constructor capture this, so a World must stay at one address
// while they are in place: do not copy or move it.
struct World : explorertest::World
{
    explicit World(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite)
    {
        // The engine is switched before the first row is added: useMariaDb() points the connection
        // at a new database, and rows written earlier would stay behind in the SQLite one.
        if (pBackend == vimotest::DbBackend::MariaDB)
            useMariaDb();
        // The ids are fixed because open(), addFadModel() and the tests' SQL name them literally.
        project = addProject(QStringLiteral("D-P"), QStringLiteral("Proyecto"));
        group = addGroup(project, QStringLiteral("G-P"), QStringLiteral("Grupo"));
        addModel(group, QStringLiteral("M-A"), QStringLiteral("Modelo A"), 150);
        addModel(group, QStringLiteral("M-B"), QStringLiteral("Modelo B"), 150);
        addModel(group, QStringLiteral("M-E"), QStringLiteral("Modelo EPC"), 233);
        window.Services.UserName = QStringLiteral("tester");
        window.Services.MachineName = QStringLiteral("box");
        window.ExplorerServices.ProcessExplorer.ProjectID = QStringLiteral("D-P");
        window.ModelEditable = true;
        // The pointer stays outside the drawing unless a test puts it in.
        window.ModelZoom.MousePos = [this](const TfrmModel*) { return Mouse; };
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
    }
    ~World()
    {
        // The handler writes into Messages, so it has to go before the members are destroyed.
        kfgSetPlainMessageHandler({});
        // Scratch is empty on SQLite, where there is nothing to drop. On MariaDB the connection is
        // closed first, as it still uses the database being dropped.
        if (!Scratch.isEmpty()) {
            window.Services.pConnection->cClose();
            vimotest::dropMariaDbDatabase(Scratch);
        }
    }

    // The same world on a new repository in a scratch database of the MariaDB test server.
    void useMariaDb()
    {
        // Problems are thrown and not asserted: this runs inside the constructor, where a
        // GoogleTest ASSERT cannot be used and a mere EXPECT would let the test go on without a
        // repository.
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        if (!address.valid)
            throw std::runtime_error("MariaDB test server: " + address.problem.toStdString());
        QString problem;
        Scratch = vimotest::createMariaDbDatabase(&problem);
        if (Scratch.isEmpty())
            throw std::runtime_error("MariaDB scratch database: " + problem.toStdString());
        // The window's connection object is given new settings, not replaced, so whoever holds
        // pConnection goes on using the same object.
        AdoConnection& connection = *window.Services.pConnection;
        connection.cClose();
        connection.cSetDriver(AdoDriver::MariaDB);
        connection.cSetServer(address.host);
        connection.cSetPort(address.port);
        connection.cSetUserName(address.user);
        connection.cSetPassword(address.password);
        connection.cSetDatabaseName(Scratch);
        QString error;
        if (!vimotest::createRepository(connection, &error, QStringLiteral("test-admin")))
            throw std::runtime_error("MariaDB repository: " + error.toStdString());
        // The shared queries are bound again now that their connection leads to another
        // repository.
        for (AdoQuery* query : window.Services.cSharedQueries())
            window.Services.FQueryBind(query);
        // join() and uniqueType() ask the methodology for types and rules, so it is read from the
        // new repository too. The chain stops at the first load that fails, and one message covers
        // all seven.
        AdoQuery* query = &window.Services.qryMethod;
        kClassMethodology& methodology = window.Services.Methodology;
        if (!methodology.cLoadDimensionTypes(query) || !methodology.cLoadModelTypes(query)
            || !methodology.cLoadObjectTypes(query) || !methodology.cLoadObjectTypeAlternatives(query)
            || !methodology.cLoadConnectorTypes(query) || !methodology.cLoadModelObjectRules(query)
            || !methodology.cLoadModelConnectorRules(query))
            throw std::runtime_error("methodology on MariaDB");
    }

    // The project and group are set by hand to the constructor's ids. Size and zoom come before
    // FResizeWorkArea(), and being fixed they give each test the same geometry.
    TfrmModel* open(const QString& pModelId, int pType)
    {
        TfrmModel* model = openModel(pType, pModelId);
        model->DatabaseID = QStringLiteral("D-P");
        model->GroupID = QStringLiteral("G-P");
        model->ModelLevel = 1;
        model->resize(1200, 900);
        model->SetZoom(100);
        TfrmModel::FResizeWorkArea(model);
        return model;
    }
    // Uses pType both as the object's type and as its occurrence's type. A failed creation marks
    // the test as failed but still returns null, so callers check the pointer before using it.
    comTObj* place(TfrmModel* pModel, eObjType pType, const QString& pName, int pX, int pY)
    {
        comTObj* object = pModel->FObjCreateNew(pType, pType, QPoint(pX, pY), pName, QString(), QString(), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0);
        EXPECT_NE(object, nullptr) << "type " << pType;
        return object;
    }
    // The relationship type is the methodology's default for this model type and this order of
    // ends; swapping the two objects may give another. The line leaves the origin's right side and
    // enters the destiny's left side.
    comTCxn* join(TfrmModel* pModel, comTObj* pOrigin, comTObj* pDestiny)
    {
        const int type = window.Services.Methodology.cModCxnDefaultType(pModel->ModelType, pOrigin->cObjectType(),
                                                                       pDestiny->cObjectType());
        EXPECT_NE(type, 0);
        comTCxn* connector = pModel->FCxnCreateNew(pOrigin, eDockRightMiddle, pDestiny, eDockLeftMiddle,
                                                   eCxnType(type), QString(), -10, 1, false, false);
        EXPECT_NE(connector, nullptr);
        return connector;
    }
    // The FAD model M-F under the model M-A; false when M-A is not in the explorer's tree.
    bool addFadModel()
    {
        // The new model hangs under a tree node, so M-A must be in the explorer by now. Call this
        // before allocateFad(), which refers to M-F.
        QTreeWidgetItem* nodeA = window.ExplorerServices.ProcessExplorer.cFindNodeByID(QStringLiteral("M-A"));
        if (!nodeA)
            return false;
        addModel(nodeA, QStringLiteral("M-F"), QStringLiteral("FAD"), 70);
        return true;
    }
    // Gives the task the allocated model M-F, where it has an occurrence too; false when a row was
    // not written.
    bool allocateFad(comTObj* pTask)
    {
        AdoQuery* query = &window.Services.qryMain;
        // The link is written only if the occurrence was, and must change exactly one definition.
        // The occurrence gets type 190 whatever pTask is, and its id is fixed, so a second call
        // would write the same id again.
        if (!kfgInsertObjOcc(query, QStringLiteral("F-OCC"), 190, pTask->cObjectID, QStringLiteral("M-F"), 100, 100, 192,
                             112, 0, 1, 2, 3, QStringLiteral("tester"), QStringLiteral("box"), 5, 0)
            || kfgQueryExec(query, QStringLiteral("UPDATE dbObject SET ModelIDAlloc='M-F' WHERE ObjectID=:ObjectID"),
                            {{QStringLiteral("ObjectID"), pTask->cObjectID}})
                   != 1)
            return false;
        // The object in memory follows only once both rows are stored, so the two agree.
        pTask->cAllocModelID = QStringLiteral("M-F");
        return true;
    }
    void selectAll(TfrmModel* pModel)
    {
        for (comTObj* object : pModel->cObjects())
            object->SetcSelected(true);
        for (comTCxn* connector : pModel->cConnectors())
            connector->SetcSelected(true);
    }
    // Goes through the action, unlike paste(): Qt ignores a trigger while the action is disabled.
    void copy() { window.cAction(QStringLiteral("actEditCopy"))->trigger(); }
    // pMode runs from 0 to 5 and indexes names before the switch, so default means 5 alone; 3, for
    // instance, takes actEditPasteHald and its handler. Keep both lists in the same order.
    void paste(int pMode)
    {
        const char* names[] = {"actEditPasteStructure", "actEditPasteDefinition", "actEditPasteOccurrence",
                               "actEditPasteHald", "actEditPasteWithFad", "actEditPasteConvert"};
        // Straight to the handler: the action's enabled state is tested on its own.
        QAction* action = window.cAction(QLatin1String(names[pMode]));
        switch (pMode) {
        case 0: window.actEditPasteStructureExecute(action); break;
        case 1: window.actEditPasteDefinitionExecute(action); break;
        case 2: window.actEditPasteOccurrenceExecute(action); break;
        case 3: window.actEditPasteHaldExecute(action); break;
        case 4: window.actEditPasteWithFadExecute(action); break;
        default: window.actEditPasteConvertExecute(action); break;
        }
    }

    // Returns the first column of each row. NULL becomes the text "NULL", to tell it from an empty
    // string; a failed query fails the test and gives an empty list.
    QStringList column(const QString& pSql)
    {
        QSqlQuery query(window.Services.Connection->database());
        EXPECT_TRUE(query.exec(pSql)) << pSql.toStdString();
        QStringList values;
        while (query.next())
            values << (query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString());
        return values;
    }
    // -1 means that no row came back, which a COUNT of 0 cannot be mistaken for.
    int count(const QString& pSql)
    {
        const QStringList values = column(pSql);
        return values.isEmpty() ? -1 : values.front().toInt();
    }
    // The model's stored occurrences and relationship occurrences, one sorted line each.
    QStringList rows(const QString& pModelId)
    {
        QStringList lines;
        const auto read = [&](const QString& pPrefix, const QString& pSql) {
            QSqlQuery query(window.Services.Connection->database());
            EXPECT_TRUE(query.exec(pSql)) << pSql.toStdString();
            while (query.next()) {
                QStringList cells;
                for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i)
                    cells << query.value(i).toString();
                // An occurrence of type 190 at 150, 290 ends in "|190|150|290". Unlike in
                // column(), NULL leaves an empty cell.
                lines << pPrefix + cells.join(u'|');
            }
        };
        read(QStringLiteral("occ|"), QStringLiteral("SELECT ObjectOccID, ObjectID, ObjectOccType, PositionX, PositionY "
                                                    "FROM dbObjectOcc WHERE ModelID='%1'").arg(pModelId));
        read(QStringLiteral("cxn|"), QStringLiteral("SELECT ConnectorOccID, ConnectorID, ObjectOccIDOrigin, "
                                                    "ObjectOccIDDestiny FROM dbConnectorOcc WHERE ModelID='%1'").arg(pModelId));
        // The queries set no order, so sorting is what lets two snapshots be compared directly.
        lines.sort();
        return lines;
    }
    // Halves are cut to whole pixels: Left 150 and Width 161 give x 230.
    static QPoint centre(const comTObj* pObject)
    {
        return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
    }
    std::vector<comTObj*> selectedObjects(TfrmModel* pModel)
    {
        std::vector<comTObj*> selected;
        for (comTObj* object : pModel->cObjects())
            if (object->cSelected())
                selected.push_back(object);
        return selected;
    }
    // As the user pastes: the paste panel, then a click on the mode's button (its object name);
    // false when the panel or an enabled button is not there.
    bool pasteByButton(const char* pButton)
    {
        window.show();
        window.actPaste_SubmenuExecute(window.cAction(QStringLiteral("actPaste_Submenu")));
        if (!window.pnlSidebar_Paste)
            return false;
        // Qt drops clicks on a disabled button, so without this check a paste that never ran would
        // be reported as done.
        auto* button = window.pnlSidebar_Paste->findChild<QToolButton*>(QLatin1String(pButton));
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    // An object type a BPMN model holds and may create, that demands unique names.
    eObjType uniqueType()
    {
        // Returns the lowest matching code from 1 to 249, or 0 if there is none. The type is
        // tested as its own occurrence type, which is how place() uses it.
        const kClassMethodology& m = window.Services.Methodology;
        for (eObjType type = 1; type < 250; ++type)
            if (m.cObjDataNameUniqueness(type) && m.cModObjAllowedWithOcc(150, type, type)
                && m.cModObjCanCreateDef(150, type) && !kClassMethodology::cIsPoolOrLane(type) && type != 81)
                return type;
        return 0;
    }

    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* group = nullptr;
    // Read by the MousePos handler at each call, so a new value counts from the next paste on.
    QPoint Mouse{-50, -50};
    // Nothing here empties the list; a test interested only in later messages clears it first.
    QStringList Messages;
    QString Scratch;
};

}  // namespace pastetest
