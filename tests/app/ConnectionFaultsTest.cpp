// A team's connection that the server drops or the network silences while the user works: the
// editing dialogs get a dropped session back by themselves, and while the repository stays out of
// reach they keep what the user typed and say why; a save over a silent network waits in the wait
// window until the user gives it up there, the model stays marked, and the tick that repairs the
// connection lets the next save write it. A real main window on the MariaDB test server (failing when it is
// missing), reached through a relay that the test stalls or makes refuse new connections, its
// sessions killed by the server; the rows are read from a connection of their own.
#include "ModelOpenWorld.h"

#include "editor/FormEditConnector.h"
#include "editor/FormEditObjName.h"
#include "editor/FormEditObject.h"
#include "editor/FormInsertConnection.h"
#include "methodology/kClassMethodology.h"
#include "support/MariaDbSessions.h"
#include "support/ModalSupport.h"
#include "support/TcpStallProxy.h"
#include "support/WaitWindowSupport.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QUuid>

#include <functional>

namespace modelopentest {
namespace {

// The answer bound of the client's connection here: long enough for any statement of these
// tests, short enough that a silent network costs a test little.
constexpr int kFaultsAnswerSeconds = 2;

// What the user found after a click on a dialog's save button.
struct FaultsSaveRun
{
    bool Shown = false;
    bool OpenAfterSave = false;
    bool TypedKept = false;
    bool OpenAfterRetry = false;
};

class ConnectionFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Proxy.problem().isEmpty()) << Proxy.problem().toStdString();
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // A function and a system, below the pool: more than one kind of relationship may join
        // them in an EPC model.
        Client& c = ana();
        AdoQuery* q = &c.services().qryMain;
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
        for (const auto& [id, type, x] : {std::tuple{"ORIGIN", 11, 256}, std::tuple{"DESTINY", 51, 560}}) {
            ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("O") + QLatin1String(id), QStringLiteral("G1"),
                                        QLatin1String(id), type, QString(), QString(), u, pc, 2));
            ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S") + QLatin1String(id), type, QStringLiteral("O") + QLatin1String(id),
                                        QStringLiteral("M1"), x, 560, 160, 80, 0, -1, -1, -1, u, pc, 1, 0));
        }
        // The rows are looked at past the relay.
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        Observer = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), ObserverName);
        Observer.setHostName(address.host);
        Observer.setPort(address.port);
        Observer.setUserName(address.user);
        Observer.setPassword(address.password);
        Observer.setDatabaseName(Env.DatabaseName);
        ASSERT_TRUE(Observer.open()) << Observer.lastError().text().toStdString();
        // From here on the client reaches its server through the relay.
        AdoConnection& connection = *c.services().pConnection;
        connection.cSetServer(Proxy.host());
        connection.cSetPort(Proxy.port());
        connection.cSetAnswerTimeout(kFaultsAnswerSeconds);
        QString error;
        ASSERT_TRUE(connection.cOpen(&error)) << error.toStdString();
        ASSERT_TRUE(c.Window->FQueriesAttach());
        ASSERT_TRUE(c.openByClicks(QStringLiteral("M1")));
        ASSERT_TRUE(c.model() && c.model()->LockHeld);
        Env.Messages.clear();
    }
    void TearDown() override
    {
        Proxy.stall(false);
        Proxy.refuse(false);
        Observer.close();
        Observer = QSqlDatabase();
        QSqlDatabase::removeDatabase(ObserverName);
    }

    Client& ana() { return Env.first(); }
    AdoConnection& connection() { return *ana().services().pConnection; }
    QString stored(const QString& pSql)
    {
        QSqlQuery query(Observer);
        if (!query.exec(pSql) || !query.next())
            return QStringLiteral("<none>");
        return query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString();
    }
    bool toldConnectionLost() const
    {
        return !Env.Messages.isEmpty() && Env.Messages.last().contains(QStringLiteral("Se perdió la conexión con la base de datos"));
    }
    // The server drops the client's session; with pUnreachable the relay also refuses every new
    // connection, so the session cannot be opened again until the test lets it.
    void dropSession(bool pUnreachable)
    {
        if (pUnreachable)
            Proxy.refuse(true);
        vimotest::killMariaDbSession(Session);
    }

    // Runs one dialog: the user's steps open it (pOpen) and type into it (pType); then the
    // fault, the click on the save button, and when the dialog stays, the network comes back and
    // the user clicks again.
    template <typename Dialog>
    FaultsSaveRun saveThroughFault(const std::function<void()>& pOpen, const std::function<void(Dialog*)>& pType,
                                   const std::function<bool(Dialog*)>& pTypedKept,
                                   const std::function<QAbstractButton*(Dialog*)>& pSave, bool pUnreachable)
    {
        FaultsSaveRun run;
        Session = vimotest::mariaDbSessionOf(connection());
        vimotest::onModal<Dialog>(ana().Window.get(), [&, pUnreachable](Dialog* pDialog) {
            run.Shown = true;
            pType(pDialog);
            dropSession(pUnreachable);
            QTest::mouseClick(pSave(pDialog), Qt::LeftButton);
            QApplication::processEvents();
            run.OpenAfterSave = pDialog->isVisible();
            run.TypedKept = pTypedKept(pDialog);
            if (run.OpenAfterSave) {
                Proxy.refuse(false);
                QTest::mouseClick(pSave(pDialog), Qt::LeftButton);
                QApplication::processEvents();
                run.OpenAfterRetry = pDialog->isVisible();
                if (pDialog->isVisible())
                    pDialog->reject();
            }
        });
        pOpen();
        QApplication::processEvents();
        return run;
    }

    // The key the user presses with the pointer over the occurrence.
    void keyOver(const QString& pOccID, Qt::Key pKey)
    {
        Client& c = ana();
        c.activate();
        c.pointTo(Client::centreOf(c.object(pOccID)));
        c.canvas()->setFocus();
        QTest::keyClick(c.canvas(), pKey);
    }
    // A point on the line of the relationship's drawing.
    QPoint onLine(const QString& pCxnOccID)
    {
        Client& c = ana();
        comTCxn* drawn = c.connector(pCxnOccID);
        const comTObj* from = drawn->cOrigin();
        const comTObj* to = drawn->cDestiny();
        for (int x = from->Left + from->Width + 4; x < to->Left - 4; ++x)
            for (int y = from->Top; y < from->Top + from->Height; ++y)
                if (c.model()->FCxnAtPoint(QPoint(x, y)) == drawn)
                    return QPoint(x, y);
        return QPoint();
    }

    // The memo's text replaced as the user types it (plain or rich memo).
    template <typename Memo>
    static void retype(Memo* pMemo, const QString& pText)
    {
        pMemo->setFocus();
        pMemo->selectAll();
        QTest::keyClick(pMemo, Qt::Key_Delete);
        QTest::keyClicks(pMemo, pText);
    }

    vimotest::TcpStallProxy Proxy{vimotest::mariaDb().host, vimotest::mariaDb().port};
    World Env{Backend::MariaDB};
    QString ObserverName = QStringLiteral("faults-observer-") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase Observer;
    QString Session;
};

// Each editing dialog on a session the server dropped while it was open: its save opens the
// connection again and writes. When the repository cannot be reached either, the user is told,
// the dialog stays with what he typed, and the same click writes it once the network is back.
TEST_F(ConnectionFaults, EachEditingDialogSavesOverADroppedSessionAndKeepsWhatWasTypedWhileTheRepositoryIsGone)
{
    const QPoint line = onLine(QStringLiteral("C2-occ"));
    ASSERT_FALSE(line.isNull()) << "no point of the relationship's line found";
    const kClassMethodology& methodology = ana().services().Methodology;
    ASSERT_TRUE(methodology.cModCxnFind(20, 11, 51));
    ASSERT_GT(methodology.ModCxnQuant, 1);
    std::vector<int> types{int(methodology.cModCxnFirstType())};
    for (int i = 1; i < methodology.ModCxnQuant; ++i)
        types.push_back(int(methodology.cModCxnNextType()));

    for (const bool unreachable : {false, true}) {
        int round = unreachable ? 2 : 1;
        const QString suffix = QStringLiteral(" %1").arg(round);
        SCOPED_TRACE(unreachable ? "session dropped, repository unreachable" : "session dropped");
        const auto expectRun = [&](const char* pWhat, const FaultsSaveRun& pRun) {
            EXPECT_TRUE(pRun.Shown) << pWhat;
            EXPECT_EQ(pRun.OpenAfterSave, unreachable) << pWhat;
            EXPECT_EQ(toldConnectionLost(), unreachable) << pWhat;
            if (unreachable) {
                EXPECT_TRUE(pRun.TypedKept) << pWhat << ": what the user typed is still there";
                EXPECT_FALSE(pRun.OpenAfterRetry) << pWhat << ": the save once the network is back";
            }
            Env.Messages.clear();
        };

        // The object's properties (F3): name and description.
        const QString name = QStringLiteral("Receive the order") + suffix;
        const QString description = QStringLiteral("Typed before the fault") + suffix;
        FaultsSaveRun run = saveThroughFault<TfrmEditObject>(
            [&] { keyOver(QStringLiteral("STASK1"), Qt::Key_F3); },
            [&](TfrmEditObject* pDialog) {
                retype(pDialog->edtName, name);
                retype(pDialog->edtDescription, description);
            },
            [&](TfrmEditObject* pDialog) {
                return pDialog->edtName->toPlainText() == name && pDialog->edtDescription->toPlainText() == description;
            },
            [](TfrmEditObject* pDialog) { return pDialog->btnSave; }, unreachable);
        expectRun("properties", run);
        EXPECT_EQ(stored(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='OTASK1'")), name);
        EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM dbObject WHERE ObjectID='OTASK1'")), description);

        // The object's name (F2).
        const QString other = QStringLiteral("Check the stock") + suffix;
        run = saveThroughFault<TfrmEditObjName>(
            [&] { keyOver(QStringLiteral("STASK2"), Qt::Key_F2); },
            [&](TfrmEditObjName* pDialog) { retype(pDialog->edtName, other); },
            [&](TfrmEditObjName* pDialog) { return pDialog->edtName->toPlainText() == other; },
            [](TfrmEditObjName* pDialog) { return pDialog->btnSave; }, unreachable);
        expectRun("name", run);
        EXPECT_EQ(stored(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='OTASK2'")), other);

        // The relationship's properties (a double click on its line).
        const QString note = QStringLiteral("Goes on to the stock check") + suffix;
        run = saveThroughFault<TfrmEditConnector>(
            [&] {
                ana().activate();
                ana().pointTo(line);
                QTest::mouseDClick(ana().canvas(), Qt::LeftButton, Qt::NoModifier, line);
            },
            [&](TfrmEditConnector* pDialog) { retype(pDialog->edtDescription, note); },
            [&](TfrmEditConnector* pDialog) { return pDialog->edtDescription->toPlainText() == note; },
            [](TfrmEditConnector* pDialog) { return pDialog->btnSave; }, unreachable);
        expectRun("relationship", run);
        EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM dbConnector WHERE ConnectorID='C2'")), note);

        // The kind of a new relationship between the function and the system, as an EPC model
        // asks it: the second one.
        int chosen = 0;
        run = saveThroughFault<TfrmInsertConnection>(
            [&] {
                ana().activate();
                chosen = ana().model()->FCxnTypeChoose(20, ana().object(QStringLiteral("SORIGIN")),
                                                       ana().object(QStringLiteral("SDESTINY")));
            },
            [&](TfrmInsertConnection* pDialog) {
                QListWidget* list = pDialog->lboCxnType;
                const QRect second = list->visualItemRect(list->item(1));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
            },
            [](TfrmInsertConnection* pDialog) { return pDialog->lboCxnType->currentRow() == 1; },
            [](TfrmInsertConnection* pDialog) { return pDialog->btnSave; }, unreachable);
        expectRun("kind of relationship", run);
        EXPECT_EQ(chosen, types[1]);

        EXPECT_NE(vimotest::mariaDbSessionOf(connection()), Session) << "a session of its own again";
        EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana")) << "the model's lock stays this user's";
    }
}

// A save of the open model whose session the server dropped while nothing was sent: the session
// comes back first and the save is told done. One whose network went silent and which the user
// gave up: it fails with the status line, nothing of it is written, the model stays marked, and
// once the tick has rebuilt the connection the next tick writes the change.
TEST_F(ConnectionFaults, ASaveOverADroppedOrSilentConnectionFailsKeepsTheModelMarkedAndTheTickWritesItLater)
{
    const struct
    {
        const char* what;
        bool silent;
    } cases[] = {{"session dropped", false}, {"network silent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Client& client = ana();
        const QString positionSql = QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'");
        const QString storedBefore = stored(positionSql);
        ASSERT_TRUE(client.nudge(QStringLiteral("STASK1")));
        bool givenUp = false;
        if (c.silent) {
            Proxy.stall(true);
            // The save waits for the silent server in the wait window; once it says that the
            // server does not answer, the user gives the save up.
            vimotest::onWaitWindow([&](TfrmWriterWait& pWindow) {
                if (!pWindow.lblServer->isVisible())
                    return false;
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                givenUp = true;
                return true;
            });
        } else {
            vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(connection()));
        }

        ASSERT_TRUE(client.command("actModelSave"));
        EXPECT_EQ(givenUp, c.silent);
        if (!c.silent) {
            EXPECT_EQ(client.Window->staPanels[4]->text(), QStringLiteral("  Salvar"));
            ASSERT_NE(client.model(), nullptr);
            EXPECT_FALSE(client.model()->Changed) << "the save after the drop was not told done";
            EXPECT_GT(stored(positionSql).toInt(), storedBefore.toInt()) << "the change is not written";
            EXPECT_EQ(connection().FComeBacks(), 1u);
            EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
            continue;
        }
        EXPECT_EQ(client.Window->staPanels[4]->text(), QStringLiteral("  Modelo no puede ser grabado: Order handling"));
        ASSERT_NE(client.model(), nullptr);
        EXPECT_TRUE(client.model()->Changed) << "the change is still to be saved";
        EXPECT_TRUE(client.model()->LockHeld);
        Proxy.stall(false);
        EXPECT_EQ(stored(positionSql), storedBefore) << "nothing of the failed save was written";

        // The tick finds the presence row out of reach and rebuilds the connection without a
        // question; the next one, after a pause of the user, saves.
        client.model()->RecentInput = false;
        client.Window->tmrAutosaveTimer();
        EXPECT_TRUE(client.Window->tmrAutosave->isActive());
        EXPECT_TRUE(connection().cConnected());
        client.model()->RecentInput = false;
        client.Window->tmrAutosaveTimer();
        EXPECT_FALSE(client.model()->Changed);
        EXPECT_GT(stored(positionSql).toInt(), storedBefore.toInt()) << "the pending change is written";
        EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
    }
}

}  // namespace
}  // namespace modelopentest
