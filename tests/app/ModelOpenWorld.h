#pragma once

// Main windows on one repository (a new SQLite file or a scratch MariaDB database, made as the
// program makes it) with a project of two BPMN models written through the record functions.
// Each client is a main window with its own connection, user and machine; the explorer is
// built by the program's own builder and driven by mouse clicks.

#include "app/FormMDI.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace modelopentest {

// Answers the confirmations from a queue (then with Default, No unless a test says otherwise, as
// nobody there answers) and keeps the questions; messages go on to the world's recorder.
class QueuedAnswers : public kConfirmationWindow
{
public:
    QueuedAnswers() { kfgRegisterSystemWindows(nullptr, this); }
    ~QueuedAnswers() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    void FSetMessage(const QString& pText) override { Questions << pText; }
    void FSetButtonsYesNo(bool) override { Yes = false; }
    void FSetButtonsYesNoCancel(bool) override { Yes = false; }
    void cShowModal() override
    {
        Yes = Answers.empty() ? Default : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
    }
    bool cAnswerYes() const override { return Yes; }
    bool cAnswerCancel() const override { return false; }

    std::deque<bool> Answers;
    bool Default = false;
    QStringList Questions;
    bool Yes = false;
};

enum class Backend { SQLite, MariaDB };

inline const char* backendName(Backend pBackend)
{
    return pBackend == Backend::SQLite ? "SQLite" : "MariaDB";
}

// A click on the explorer's row of the node (a left one unless told), as the user gives it, its
// parents expanded and the row scrolled into view; false when the tree has no such row.
inline bool clickExplorerNode(TfrmMDI& pWindow, const QString& pId, Qt::MouseButton pButton = Qt::LeftButton)
{
    QTreeWidget* tree = pWindow.treProcessExplorer;
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (kfgTreeNodeID(*it) == pId) {
            item = *it;
            break;
        }
    if (!item) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            qWarning("node %s %s", qPrintable(kfgTreeNodeID(*it)), qPrintable((*it)->text(0)));
        return false;
    }
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    tree->scrollToItem(item);
    const QRect row = tree->visualItemRect(item);
    if (!row.isValid()) {
        qWarning("row invalid for %s", qPrintable(pId));
        return false;
    }
    // A person pauses between clicks (the explorer takes clicks in quick succession as one)
    // and clicks on the node's text.
    pWindow.LastTreeClickTime = QDateTime();
    QTest::mouseClick(tree->viewport(), pButton, Qt::NoModifier, QPoint(row.left() + 6, row.center().y()));
    return true;
}

struct Client
{
    std::unique_ptr<TfrmMDI> Window;

    kClassMainServices& services() { return Window->Services; }
    kClassEditorServices& editorServices() { return Window->EditorServices; }
    kClassExplorerServices& explorerServices() { return Window->ExplorerServices; }
    // The loader and the record functions reach the running window's services.
    void activate()
    {
        kfgSetMainServices(&Window->Services);
        kfgSetEditorServices(&Window->EditorServices);
        kfgSetExplorerServices(&Window->ExplorerServices);
    }
    TfrmModel* model() { return Window->FModelWindow(); }
    QTreeWidgetItem* node(const QString& pId) { return Window->ExplorerServices.ProcessExplorer.cFindNodeByID(pId); }

    // A left click on the node's row, as the user gives it; false when the tree has no such row.
    bool click(const QString& pId)
    {
        activate();
        return clickExplorerNode(*Window, pId);
    }

    // The project's row first (it loads the groups and models), then the model's.
    bool openByClicks(const QString& pModelId)
    {
        return (node(pModelId) || click(QStringLiteral("D1"))) && click(pModelId);
    }

    // ---- the open model's drawing area, as the user works in it ----
    QWidget* canvas() { return model() ? model()->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr; }
    comTObj* object(const QString& pOccID) { return model() ? TfrmModel::FFindOccurrence(model(), pOccID) : nullptr; }
    comTCxn* connector(const QString& pOccID) { return model() ? TfrmModel::FFindCxnOcc(model(), pOccID) : nullptr; }
    static QPoint centreOf(const comTObj* pObject)
    {
        return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
    }
    // The pointer over a point of the drawing area, as the mouse puts it there.
    // pHeld: the buttons held down, as in a drag.
    void pointTo(const QPoint& pAt, Qt::MouseButtons pHeld = Qt::NoButton)
    {
        QWidget* area = canvas();
        QCursor::setPos(area->mapToGlobal(pAt));
        QMouseEvent move(QEvent::MouseMove, QPointF(pAt), QPointF(area->mapToGlobal(pAt)), Qt::NoButton, pHeld,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
    }
    void clickAt(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton)
    {
        activate();
        pointTo(pAt);
        QTest::mouseClick(canvas(), pButton, Qt::NoModifier, pAt);
        QApplication::processEvents();
    }
    // Selects the object with a click and moves it one step right with the arrow key.
    bool nudge(const QString& pOccID)
    {
        comTObj* target = object(pOccID);
        if (!target)
            return false;
        clickAt(centreOf(target));
        if (!target->cSelected())
            return false;
        const int left = target->Left;
        QTest::keyClick(canvas(), Qt::Key_Right);
        return target->Left > left && model()->Changed;
    }
    // Triggers one of the main window's commands as its button does.
    bool command(const char* pName)
    {
        activate();
        QAction* action = Window->cAction(QLatin1String(pName));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        QApplication::processEvents();
        return true;
    }
};

class World
{
public:
    explicit World(Backend pBackend) : Mode(pBackend) {}

    ~World()
    {
        kfgSetPlainMessageHandler({});
        // Later clients first: the explorer builder belongs to the first window.
        while (!Clients.empty()) {
            Clients.back()->activate();
            Clients.back()->Window->ConfirmOnClose = false;
            Clients.back()->Window.reset();
            Clients.pop_back();
        }
        kfgSetMainServices(nullptr);
        if (!DatabaseName.isEmpty())
            vimotest::dropMariaDbDatabase(DatabaseName);
    }

    // Makes the repository and the first client; the reason on failure.
    QString create(const QString& pUser, const QString& pMachine)
    {
        auto client = std::make_unique<Client>();
        client->Window = std::make_unique<TfrmMDI>();
        AdoConnection& connection = *client->services().pConnection;
        QString problem;
        if (Mode == Backend::SQLite) {
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        } else {
            const vimotest::MariaDbAddress address = vimotest::mariaDb();
            if (!address.valid)
                return QStringLiteral("MariaDB test server missing: ") + address.problem;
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
        Clients.push_back(std::move(client));
        if (MakeRepository) {
            if (!MakeRepository(*this, connection, &problem))
                return problem.isEmpty() ? QStringLiteral("repository not made") : problem;
        } else {
            if (!vimotest::createRepository(connection, &problem, QStringLiteral("test-admin")))
                return problem;
            if (Content)
                Content(*this);
            else
                buildRepository();
        }
        if (::testing::Test::HasFatalFailure())
            return QStringLiteral("repository content not written");
        if (!prepare(first(), pUser, pMachine))
            return QStringLiteral("client not prepared");
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
        return QString();
    }

    // Another main window on the same repository.
    Client& addClient(const QString& pUser, const QString& pMachine)
    {
        auto client = std::make_unique<Client>();
        client->Window = std::make_unique<TfrmMDI>();
        const AdoConnection& from = *first().services().pConnection;
        AdoConnection& connection = *client->services().pConnection;
        connection.cSetDriver(from.Driver());
        connection.cSetServer(from.Server());
        connection.cSetPort(from.Port());
        connection.cSetUserName(from.UserName());
        if (Mode == Backend::MariaDB)
            connection.cSetPassword(vimotest::mariaDb().password);
        connection.cSetDatabaseName(from.DatabaseName());
        Clients.push_back(std::move(client));
        Client& added = *Clients.back();
        EXPECT_TRUE(prepare(added, pUser, pMachine));
        return added;
    }

    Client& first() { return *Clients.front(); }

    // Connection, queries, methodology, the administrator logged in, the explorer's projects.
    bool prepare(Client& pClient, const QString& pUser, const QString& pMachine)
    {
        pClient.activate();
        TfrmMDI& w = *pClient.Window;
        kClassMainServices& s = w.Services;
        QString problem;
        if (!s.pConnection->cConnected() && !s.pConnection->cOpen(&problem)) {
            ADD_FAILURE() << problem.toStdString();
            return false;
        }
        if (!w.FQueriesAttach())
            return false;
        w.FMethodologyLoad(&s.qryMethod);
        s.UserName = pUser;
        s.MachineName = pMachine;
        s.CertifyUser.pQuery = &s.qryAux2;
        s.CertifyUser.UserID = kAdministratorID;
        s.CertifyUser.IsLogged = true;
        s.CurrentUserID = kAdministratorID;
        w.resize(1400, 900);
        w.show();
        return w.FExplorerBuild() && pClient.node(ProjectNode);
    }

    bool exec(const QString& pSql)
    {
        QSqlQuery query(first().services().pConnection->database());
        const bool ok = query.exec(pSql);
        EXPECT_TRUE(ok) << pSql.toStdString() << " " << query.lastError().text().toStdString();
        return ok;
    }

    QVariant value(const QString& pSql)
    {
        QSqlQuery query(first().services().pConnection->database());
        if (!query.exec(pSql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    // Every column of every row the statement gives, a row a line ("<null>" for NULL).
    QStringList table(const QString& pSql)
    {
        QSqlQuery query(first().services().pConnection->database());
        QStringList rows;
        if (!query.exec(pSql))
            return {QStringLiteral("failed: ") + pSql};
        while (query.next()) {
            QStringList columns;
            for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i)
                columns << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
            rows << columns.join(u'|');
        }
        return rows;
    }

    // "FlagOpen|user|machine" of the model row.
    QString lockRow(const QString& pModelID = QStringLiteral("M1"))
    {
        QSqlQuery query(first().services().pConnection->database());
        query.exec(QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine FROM dbModel WHERE ModelID='%1'")
                       .arg(pModelID));
        if (!query.next())
            return QStringLiteral("none");
        return query.value(0).toString() + u'|' + query.value(1).toString() + u'|' + query.value(2).toString();
    }

    // Moves the lock's time back by the seconds, by the database's clock.
    void ageLock(int pSeconds, const QString& pModelID = QStringLiteral("M1"))
    {
        const QString then = Mode == Backend::MariaDB
                                 ? QStringLiteral("NOW() - INTERVAL %1 SECOND").arg(pSeconds)
                                 : QStringLiteral("datetime('now','localtime','-%1 seconds')").arg(pSeconds);
        exec(QStringLiteral("UPDATE dbModel SET LastChangeDate=%1 WHERE ModelID='%2'").arg(then, pModelID));
    }

    int arrowType()
    {
        const kClassMethodology& m = first().services().Methodology;
        for (int type = 1; type <= 250; ++type)
            if (m.cCxnDataArrowDestiny(type) && !m.cCxnDataArrowOrigin(type))
                return type;
        return 0;
    }

    // Project D1, group G1, model M1 (pool, two lanes, a start, two tasks, an end and three
    // connectors, stored z-orders out of band order) and model M2 (one task).
    void buildRepository()
    {
        Client& c = first();
        c.activate();
        AdoQuery* q = &c.services().qryMain;
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
        ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc));
        ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Sales"), QStringLiteral("D1"), QString(), u, pc));
        ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QString(),
                                   QStringLiteral("Order handling"), 150, 1, QString(), u, pc));
        ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M2"), QStringLiteral("G1"), QString(),
                                   QStringLiteral("Returns"), 150, 1, QString(), u, pc));
        struct Obj { const char* occ; const char* id; int type; const char* name; int x, y, w, h, lane, z; const char* model; };
        const Obj objects[] = {
            {"STASK1", "OTASK1", 190, "Receive order", 256, 96, 160, 80, 0, 1, "M1"},
            {"SPOOL", "OPOOL", 145, "Company", 32, 32, 1120, 448, 32, 9000, "M1"},
            {"SLANE2", "OLANE2", 146, "Stock", 64, 256, 1088, 224, 32, 5, "M1"},
            {"SSTART", "OSTART", 160, "Order in", 144, 112, 48, 48, 0, 3, "M1"},
            {"SLANE1", "OLANE1", 146, "Sales", 64, 32, 1088, 224, 32, 7, "M1"},
            {"STASK2", "OTASK2", 190, "Check stock", 496, 96, 160, 80, 0, 2, "M1"},
            {"SEND", "OEND", 180, "Shipped", 736, 112, 48, 48, 0, 2, "M1"},
            {"SRET", "ORET", 190, "Take back", 96, 96, 160, 80, 0, 1, "M2"},
        };
        for (const Obj& o : objects) {
            ASSERT_TRUE(kfgInsertObject(q, QLatin1String(o.id), QStringLiteral("G1"), QLatin1String(o.name), o.type,
                                        QString(), QString(), u, pc, 2));
            ASSERT_TRUE(kfgInsertObjOcc(q, QLatin1String(o.occ), o.type, QLatin1String(o.id), QLatin1String(o.model), o.x,
                                        o.y, o.w, o.h, o.lane, -1, -1, -1, u, pc, o.z, 0));
        }
        struct Cxn { const char* id; const char* from; const char* to; const char* fromObj; const char* toObj; };
        const Cxn connectors[] = {{"C1", "SSTART", "STASK1", "OSTART", "OTASK1"},
                                  {"C2", "STASK1", "STASK2", "OTASK1", "OTASK2"},
                                  {"C3", "STASK2", "SEND", "OTASK2", "OEND"}};
        for (const Cxn& x : connectors) {
            ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(x.id), QStringLiteral("G1"), QString(), arrowType(),
                                           QLatin1String(x.fromObj), QLatin1String(x.toObj), u, pc));
            ASSERT_TRUE(kfgInsertCxnOcc(q, QLatin1String(x.id) + QStringLiteral("-occ"), QLatin1String(x.id),
                                        QStringLiteral("M1"), QLatin1String(x.from), QLatin1String(x.to), 50,
                                        eDockRightMiddle, eDockLeftMiddle));
        }
    }

    // Writes the repository's content in place of the two models below; set before create.
    std::function<void(World&)> Content;
    // Makes the repository with its content on the connection (set for the backend, closed), in
    // place of the seeded one and Content: for suites that copy one filled repository into every
    // case. The reason on failure.
    std::function<bool(World&, AdoConnection&, QString*)> MakeRepository;
    // The project node every prepared client's explorer must show.
    QString ProjectNode = QStringLiteral("D1");
    Backend Mode;
    std::vector<std::unique_ptr<Client>> Clients;
    QString DatabaseName;
    QStringList Messages;
};

}  // namespace modelopentest
