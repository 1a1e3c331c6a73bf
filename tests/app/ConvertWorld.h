/*
 * Builds the fixture for tests that need a whole main window and must check both the repository
 * rows and the messages shown. The recorder registers itself first, then the world is built, and
 * the constructor logs in, adds the project and group and points the explorer at them. A test then
 * writes rows with the helpers, queues answers, opens a model and compares query results from
 * before and after. In MariaDB mode the constructor first moves the main connection to a new
 * database, which the destructor drops again.
 */
#pragma once

// A main window on a real repository (a SQLite copy, or a fresh MariaDB database) with the
// administrator logged in, a project "D1" with group "G1", and helpers that write objects,
// occurrences and connectors through the record functions and load a model into the model window
// with the program's loader. The recorder answers the questions in place of a person.

#include "ExplorerWorld.h"

#include "diagram/comTObj.h"
#include "editor/kClassModelLoader.h"
#include "repository/kModelLock.h"
#include "security/kSecurityNames.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <deque>
#include <functional>

namespace converttest {

// Records every message and question; answers from the queue, No once it is empty.
class cvDialogs : public kMessageWindow, public kConfirmationWindow
{
public:
    // Text from the plain handler goes into Messages without an entry in Kinds, so the two lists
    // pair up by index only while no plain message has arrived.
    cvDialogs()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) {
            Messages << pText;
            if (OnMessage)
                OnMessage(pText);
        });
        kfgRegisterSystemWindows(this, this);
    }
    // The registered pointers and the handler's captured this would dangle after destruction, so
    // both are withdrawn here.
    ~cvDialogs() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int pKind) override
    {
        Messages << pText;
        Kinds << pKind;
        if (OnMessage)
            OnMessage(pText);
    }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int pKind) override
    {
        // Title and text become one Messages entry, "Title\r\nText", and the call goes through the
        // overload above so that Kinds and OnMessage are served too.
        FSetMessage(pTitle + QStringLiteral("\r\n") + pText, pKind);
    }
    // This overload carries the question text. It fills Questions only; OnMessage is not called
    // for questions.
    void FSetMessage(const QString& pText) override { Questions << pText; }
    void FSetButtonsYesNo(bool pYesFirst) override
    {
        YesFirst << pYesFirst;
        // The last answer is cleared for each new question, so a Yes given earlier cannot be read
        // as the answer to this one.
        Yes = false;
    }
    void FSetButtonsYesNoCancel(bool pYesFirst) override
    {
        YesFirst << pYesFirst;
        Yes = false;
    }
    void cShowModal() override
    {
        // An answer is taken only when a question is still unanswered. With one question, Answered
        // 0 and Answers {true}, the show sets Yes, empties the queue and raises Answered to 1.
        // Another show without a new question changes nothing, so it uses up no answer.
        if (Questions.size() > Answered) {
            Yes = !Answers.empty() && Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
            ++Answered;
        }
    }
    bool cAnswerYes() const override { return Yes; }
    // Cancel is never reported, so a Yes/No/Cancel question also ends as Yes or No.
    bool cAnswerCancel() const override { return false; }

    QStringList Messages;
    QList<int> Kinds;
    // Called with each message as its box shows.
    std::function<void(const QString&)> OnMessage;
    QStringList Questions;
    QList<bool> YesFirst;
    // Taken from the front in the order the questions are shown, so a test must fill it before
    // running the command that asks.
    std::deque<bool> Answers;
    int Answered = 0;
    bool Yes = false;
};

struct ConvertWorld
{
    // With pMariaDb the window works on a new repository in a database of the test server
    // instead of the SQLite copy; the reason it could not is in Problem.
    explicit ConvertWorld(bool pMariaDb = false)
    {
        // After this return project and group are still null and nobody is logged in. A test in
        // MariaDB mode must look at Problem before it uses the helpers.
        if (pMariaDb && !FUseMariaDb())
            return;
        kClassMainServices& s = services();
        s.CertifyUser.pQuery = &s.qryAux2;
        s.CertifyUser.UserID = kAdministratorID;
        s.CertifyUser.IsLogged = true;
        // The lock helpers act as "bruno" on "pc-bruno"; this user and machine must differ from
        // those for their locks to belong to someone else.
        s.UserName = QStringLiteral("ana");
        s.MachineName = QStringLiteral("pc-ana");
        project = world.addProject(QStringLiteral("D1"), QStringLiteral("Proyecto"));
        group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
        explorerServices().ProcessExplorer.ProjectID = QStringLiteral("D1");
        explorerServices().ProcessExplorer.GroupID = QStringLiteral("G1");
    }

    ~ConvertWorld()
    {
        // DatabaseName is empty in SQLite mode and when no database could be created, and then
        // there is nothing to drop. Otherwise the model window closes while its connection is
        // still open, then both connections close, and only then is the database dropped.
        if (!DatabaseName.isEmpty()) {
            if (TfrmModel* window = mdi().FModelWindow())
                mdi().FModelSaveClose(window, false);
            if (Other)
                Other->cClose();
            services().pConnection->cClose();
            vimotest::dropMariaDbDatabase(DatabaseName);
        }
    }

    bool FUseMariaDb()
    {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        if (!address.valid) {
            Problem = QStringLiteral("MariaDB test server missing: ") + address.problem;
            return false;
        }
        // The name is kept as soon as the database exists, so the destructor drops it even when a
        // later step here fails.
        DatabaseName = vimotest::createMariaDbDatabase(&Problem);
        if (DatabaseName.isEmpty())
            return false;
        AdoConnection& connection = *services().pConnection;
        // The same connection object is closed, given new settings and reopened, so code that
        // reaches it through services().pConnection works on the new database without being told.
        connection.cClose();
        connection.cSetDriver(AdoDriver::MariaDB);
        connection.cSetServer(address.host);
        connection.cSetPort(address.port);
        connection.cSetUserName(address.user);
        connection.cSetPassword(address.password);
        connection.cSetDatabaseName(DatabaseName);
        if (!vimotest::createRepository(connection, &Problem, QStringLiteral("test-admin")))
            return false;
        if (!connection.cOpen(&Problem))
            return false;
        Other = std::make_unique<AdoConnection>();
        Other->cSetDriver(AdoDriver::MariaDB);
        Other->cSetServer(address.host);
        Other->cSetPort(address.port);
        Other->cSetUserName(address.user);
        Other->cSetPassword(address.password);
        Other->cSetDatabaseName(DatabaseName);
        if (!Other->cOpen(&Problem))
            return false;
        return true;
    }

    // A second client that takes the model's lock as another user, on its own connection.
    bool lockBySecondClient(const char* pModel)
    {
        // Other exists only after FUseMariaDb has succeeded, so this helper is for MariaDB mode.
        // Any result but Taken gives false.
        AdoQuery query(Other.get());
        return kfgModelLockAcquire(&query, QLatin1String(pModel), QStringLiteral("bruno"), QStringLiteral("pc-bruno"))
               == eModelLock::Taken;
    }

    kClassMainServices& services() { return world.window.Services; }
    kClassEditorServices& editorServices() { return world.window.EditorServices; }
    kClassExplorerServices& explorerServices() { return world.window.ExplorerServices; }
    AdoQuery* q() { return &world.window.Services.qryMain; }
    TfrmMDI& mdi() { return world.window; }

    QTreeWidgetItem* model(QTreeWidgetItem* pParent, const char* pId, const char* pName, int pType)
    {
        // Names are read as UTF-8 so that accented letters survive; ids are expected to be plain
        // Latin-1.
        return world.addModel(pParent, QLatin1String(pId), QString::fromUtf8(pName), pType);
    }

    void object(const char* pId, int pType, const char* pName)
    {
        // The object goes into group G1, the one census() reads. A failed write throws, which
        // stops the test at its setup instead of at a later comparison.
        if (!kfgInsertObject(q(), QLatin1String(pId), QStringLiteral("G1"), QString::fromUtf8(pName), pType, QString(),
                             QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2))
            throw std::runtime_error(std::string("object ") + pId);
    }

    // Occurrences written without pX and pY all stand at 100, 100, one on top of the other.
    void occurrence(const char* pId, const char* pObject, const char* pModel, int pOccType, int pX = 100, int pY = 100)
    {
        if (!kfgInsertObjOcc(q(), QLatin1String(pId), pOccType, QLatin1String(pObject), QLatin1String(pModel), pX, pY,
                             160, 80, 0, -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), 2, 0))
            throw std::runtime_error(std::string("occurrence ") + pId);
    }

    void connector(const char* pId, const char* pFrom, const char* pTo, const char* pModel, const char* pFromOcc,
                   const char* pToOcc)
    {
        // Two rows are written: the connector between object ids, then its occurrence between
        // occurrence ids. "C1" gets the occurrence "C1-occ". If the first write fails the second
        // is not tried.
        if (!kfgInsertConnector(q(), QLatin1String(pId), QStringLiteral("G1"), QLatin1String(pId), 1,
                                QLatin1String(pFrom), QLatin1String(pTo), QStringLiteral("ana"), QStringLiteral("pc"))
            || !kfgInsertCxnOcc(q(), QLatin1String(pId) + QStringLiteral("-occ"), QLatin1String(pId),
                                QLatin1String(pModel), QLatin1String(pFromOcc), QLatin1String(pToOcc), 50, 7, 3))
            throw std::runtime_error(std::string("connector ") + pId);
    }

    void exec(const QString& pSql)
    {
        QSqlQuery query(services().pConnection->database());
        if (!query.exec(pSql))
            throw std::runtime_error("exec: " + pSql.toStdString());
    }

    // The rows of the statement, one text per row with its columns joined by '|'.
    QStringList rows(const QString& pSql)
    {
        QSqlQuery query(services().pConnection->database());
        QStringList result;
        // A failed statement gives the single row "<failed>", which differs from the empty list of
        // a query without rows. A row of M1, NULL and 3 reads "M1|NULL|3", so NULL and an empty
        // text stay apart.
        if (!query.exec(pSql))
            return {QStringLiteral("<failed>")};
        while (query.next()) {
            QStringList values;
            for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i)
                values << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            result << values.join(u'|');
        }
        return result;
    }

    // Objects, occurrences and connectors as one text each, to compare before and after.
    QStringList census()
    {
        // The fixed sort orders make two calls comparable. Positions are not among the columns, so
        // moving an occurrence does not change the census, while resizing it does.
        return rows(QStringLiteral("SELECT ObjectID, ObjectType, Name, ModelIDChild, ModelIDAlloc FROM dbObject "
                                   "WHERE GroupID='G1' ORDER BY ObjectID"))
               + rows(QStringLiteral("SELECT ObjectOccID, ObjectID, ModelID, ObjectOccType, SizeX, SizeY FROM dbObjectOcc "
                                     "ORDER BY ObjectOccID"))
               + rows(QStringLiteral("SELECT ConnectorID, ObjectIDOrigin, ObjectIDDestiny FROM dbConnector ORDER BY ConnectorID"))
               + rows(QStringLiteral("SELECT ModelID, ModelType, ModelLevel, ModelIDParent FROM dbModel ORDER BY ModelID"));
    }

    // Loads the model with the program's loader into the main window's model area.
    TfrmModel* open(const char* pModel)
    {
        // The loader is given no services, so the global pointers must name this world's before it
        // runs; an earlier world in the same process may have set its own.
        kfgSetMainServices(&services());
        kfgSetEditorServices(&editorServices());
        kfgSetExplorerServices(&explorerServices());
        kClassModelLoader loader;
        TfrmModel* window = loader.FModelCreate(QLatin1String(pModel), false);
        if (!window)
            throw std::runtime_error(std::string("load ") + pModel);
        QMdiSubWindow* sub = mdi().pnlBackground->addSubWindow(window);
        sub->setWindowFlags(Qt::FramelessWindowHint);
        sub->showMaximized();
        services().pModelWindow = window;
        return window;
    }

    static comTObj* occ(TfrmModel* pWindow, const char* pOccId)
    {
        return TfrmModel::FFindOccurrence(pWindow, QLatin1String(pOccId));
    }

    // Another user on another machine holds a fresh lock on the model.
    void lockByOther(const char* pModel)
    {
        // This writes the lock columns directly, with SQLite's date function, so it suits the
        // SQLite copy; in MariaDB mode lockBySecondClient takes a lock instead.
        exec(QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='bruno', LastChangeMachine='pc-bruno', "
                            "LastChangeDate=datetime('now','localtime') WHERE ModelID='%1'")
                 .arg(QLatin1String(pModel)));
    }

    // Declared before world, so it is built first and destroyed last, and messages raised while
    // the window is built or torn down still find a recorder.
    cvDialogs dialogs;
    explorertest::World world;
    QString Problem;
    QString DatabaseName;
    std::unique_ptr<AdoConnection> Other;
    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* group = nullptr;
};

}  // namespace converttest
