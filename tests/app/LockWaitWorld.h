#pragma once

// A user's opening of a model, or save of his, while another user's command holds the model's row
// (or one of its occurrences' rows) in an open transaction on the MariaDB test server, the user's
// program reaching the server directly or through a relay that can go silent: the world, and the
// runs of the command that the tests check and the wait window's benchmark times.
#include "ModelOpenWorld.h"

#include "core/FormWriterWait.h"
#include "repository/kfgRecords.h"
#include "support/TcpStallProxy.h"
#include "support/WaitWindowSupport.h"
#include "util/kfgSettings.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <stdexcept>

namespace lockwaittest {

using modelopentest::Backend;
using modelopentest::Client;

const QString kLockWaitWork = QStringLiteral(
    "Otro usuario del repositorio está haciendo una operación que escribe los mismos datos.");
const QString kLockWaitSilent = QStringLiteral("El servidor de la base de datos no responde; la espera continúa.");
// The boxes of a model that could not be locked, as after the server's lock-wait time-out, and the
// reason of a save the user gave up in its wait, whichever row it waited for.
const QString kLockWaitReadOnly = QStringLiteral(
    " MODELO SÓLO LECTURA \r\n \r\n Sistema no puede \r\n \r\n bloquear el modelo para edición \r\n \r\n Se abre sólo para "
    "lectura ");
const QString kLockWaitNotSaved =
    QStringLiteral("Nada fue grabado: la operación se canceló mientras esperaba al repositorio");
// The explorer's box of a project it could not read (the session given up on a silent server).
const QString kLockWaitUnread = QStringLiteral("PROCESS EXPLORER\r\n\r\nNo se pudo leer el proyecto Project.");

// The second group of the project, G2, with the model M3 of one task: the group the explorer
// deletes.
inline void lockWaitAddSecondGroup(modelopentest::World& pWorld)
{
    modelopentest::Client& c = pWorld.first();
    AdoQuery* q = &c.services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G2"), QStringLiteral("Compras"), QStringLiteral("D1"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M3"), QStringLiteral("G2"), QString(), QStringLiteral("Pedido"), 150, 1,
                               QString(), u, pc));
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OBUY"), QStringLiteral("G2"), QStringLiteral("Comprar"), 190, QString(),
                                QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SBUY"), 190, QStringLiteral("OBUY"), QStringLiteral("M3"), 96, 96, 160,
                                80, 0, -1, -1, -1, u, pc, 1, 0));
}

// The model MDEL of one task of the definition OBUY in the second group G2 (lockWaitAddSecondGroup
// first): what the explorer's deletion of a model deletes.
inline void lockWaitAddModelToDelete(modelopentest::World& pWorld)
{
    AdoQuery* q = &pWorld.first().services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("MDEL"), QStringLiteral("G2"), QString(), QStringLiteral("Recepción"), 150,
                               1, QString(), u, pc));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SDEL"), 190, QStringLiteral("OBUY"), QStringLiteral("MDEL"), 96, 96, 160,
                                80, 0, -1, -1, -1, u, pc, 1, 0));
}

// The repository of two models (ModelOpenWorld), the user ana in her main window, whose program
// reaches the server directly or through a relay the test makes misbehave, and the other user's
// session, which reaches it directly and holds rows in a transaction of its own.
struct lockWaitWorld
{
    // pContent, when given, writes more rows after the two models (before the explorer shows them).
    // pBackend: the local file in place of the server (then without the relay).
    explicit lockWaitWorld(bool pThroughRelay, const std::function<void(modelopentest::World&)>& pContent = {},
                           Backend pBackend = Backend::MariaDB)
        : Env{pBackend}
    {
        if (pContent)
            Env.Content = [pContent](modelopentest::World& pWorld) {
                pWorld.buildRepository();
                pContent(pWorld);
            };
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        if (!problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
        AdoConnection& connection = *ana().services().pConnection;
        other.cCopySettings(connection);
        QString error;
        if (!other.cOpen(&error))
            throw std::runtime_error(error.toStdString());
        if (pThroughRelay) {
            relay = std::make_unique<vimotest::TcpStallProxy>(connection.Server(), connection.Port());
            if (!relay->problem().isEmpty())
                throw std::runtime_error(relay->problem().toStdString());
            connection.cSetServer(relay->host());
            connection.cSetPort(relay->port());
            if (!connection.cOpen(&error) || !ana().Window->FQueriesAttach())
                throw std::runtime_error(error.toStdString());
        }
        // The silent server is told after two seconds.
        kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout"), QStringLiteral("2"));
        kfgSetPlainMessageHandler([this](const QString& pText) {
            Boxes << pText;
            BoxAt = beat.now();
        });
        // The project's row first: its models come into the tree.
        if (!ana().click(QStringLiteral("D1")) || !ana().node(QStringLiteral("M1")))
            throw std::runtime_error("no model in the explorer");
    }
    ~lockWaitWorld()
    {
        if (relay) {
            relay->stall(false);
        }
        if (other.InTransaction())
            other.RollbackTrans();
    }
    Client& ana() { return Env.first(); }
    // The other user's command holds the rows the statement reads for an update, until it ends.
    void hold(const QString& pSql)
    {
        other.BeginTrans();
        QSqlQuery query(other.database());
        if (!query.exec(pSql))
            throw std::runtime_error(query.lastError().text().toStdString());
    }
    // A value read on the other user's session (past the relay).
    QString read(const QString& pSql)
    {
        QSqlQuery query(other.database());
        return query.exec(pSql) && query.next() ? query.value(0).toString() : QStringLiteral("none");
    }
    QString lockRow()
    {
        return read(QStringLiteral("SELECT CONCAT(FlagOpen, '|', COALESCE(LastChangeUser, ''), '|', "
                                   "COALESCE(LastChangeMachine, '')) FROM dbModel WHERE ModelID = 'M1'"));
    }
    QString taskX() { return read(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID = 'STASK1'")); }
    // The user's save, as he asks for it: the ribbon's button.
    void clickSave()
    {
        QToolButton* save = vimotest::ribbonButton(*ana().Window, "actModelSave");
        if (!save || !save->isEnabled())
            throw std::runtime_error("no save button");
        QTest::mouseClick(save, Qt::LeftButton);
    }

    modelopentest::World Env;
    AdoConnection other;
    std::unique_ptr<vimotest::TcpStallProxy> relay;
    vimotest::InterfaceHeartbeat beat;
    QStringList Boxes;
    qint64 BoxAt = -1;
};

// What the user does: opens the model from the explorer, or saves the model he has changed.
enum class lockWaitCommand { Open, Save };
// What the other user's command holds.
enum class lockWaitHeld { ModelRow, OccurrenceRow };

inline QString lockWaitHoldSql(lockWaitHeld pHeld)
{
    return pHeld == lockWaitHeld::ModelRow
               ? QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelID = 'M1' FOR UPDATE")
               : QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectOccID = 'STASK1' FOR UPDATE");
}

// Opens M1 for editing and moves its first task right with the arrow key: a change to save.
inline void lockWaitChangeModel(lockWaitWorld& pWorld)
{
    if (!pWorld.ana().click(QStringLiteral("M1")) || !pWorld.ana().model() || !pWorld.ana().model()->LockHeld)
        throw std::runtime_error("the model did not open for editing");
    if (!pWorld.ana().nudge(QStringLiteral("STASK1")))
        throw std::runtime_error("the task did not move");
}

// A point of the open model's drawing well away from every object: where a new one is placed.
inline QPoint lockWaitFreeSpot(lockWaitWorld& pWorld)
{
    QWidget* canvas = pWorld.ana().canvas();
    TfrmModel* model = pWorld.ana().model();
    if (!canvas || !model)
        throw std::runtime_error("no model window");
    for (int y = canvas->height() - 60; y > 40; y -= 40)
        for (int x = 120; x < canvas->width() - 120; x += 40) {
            bool free = true;
            for (const comTObj* object : model->cObjects())
                free = free && !QRect(object->Left, object->Top, object->Width, object->Height).adjusted(-100, -60, 100, 60).contains(x, y);
            if (free)
                return QPoint(x, y);
        }
    throw std::runtime_error("no free spot in the drawing");
}

// Runs the user's command to its end while pWhile watches the wait window from the event loop (the
// command's wait takes the events): pWhile(window, ms since it first showed) returns true once it
// has done what it came for.
inline void lockWaitRun(lockWaitWorld& pWorld, const std::function<void()>& pCommand,
                        const std::function<bool(TfrmWriterWait&, qint64)>& pWhile, qint64* pShownAt)
{
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        TfrmWriterWait* window = kfgWriterWaitWindow();
        if (!window || !window->isVisible())
            return;
        if (*pShownAt < 0)
            *pShownAt = pWorld.beat.now();
        if (pWhile(*window, pWorld.beat.now() - *pShownAt))
            poll.stop();
    });
    poll.start();
    pCommand();
    poll.stop();
}

// For lockWaitRun: Cancelar clicked once the window has shown for pMs (-1: never), the click's
// moment on the heartbeat's clock in pClickAt.
inline std::function<bool(TfrmWriterWait&, qint64)> lockWaitCancelAt(lockWaitWorld& pWorld, qint64 pMs, qint64& pClickAt)
{
    return [&pWorld, pMs, &pClickAt](TfrmWriterWait& pWindow, qint64 pShown) {
        if (pMs < 0 || pShown < pMs)
            return false;
        pClickAt = pWorld.beat.now();
        QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
        return true;
    };
}

inline void lockWaitRun(lockWaitWorld& pWorld, lockWaitCommand pCommand,
                        const std::function<bool(TfrmWriterWait&, qint64)>& pWhile, qint64* pShownAt)
{
    lockWaitRun(
        pWorld,
        [&] {
            if (pCommand == lockWaitCommand::Open)
                pWorld.ana().click(QStringLiteral("M1"));
            else
                pWorld.clickSave();
        },
        pWhile, pShownAt);
}

// What a person saw of a command's wait, on the heartbeat's clock: when the window showed, when
// the wait was decided (the click, or the other's commit), when the network went silent and came
// back, when the window said so, and when the command ended; what the window said meanwhile.
struct lockWaitSeen
{
    qint64 ShownAt = -1, DecidedAt = -1, ClickAt = -1, StallAt = -1, StallEnd = -1, SilentAt = -1, EndedAt = -1;
    // The work's text when the wait was decided (or the stall ended) and the server's text then.
    QString Text, Silent;
    bool BarShown = false;
    // The work's text took all the lines it needs, when decided and when the silence was told.
    bool Whole = false, WholeWhenSilent = false;
    bool SilentBefore = false;
    QString SilentText;
    // The longest a beat of the heartbeat waited for the interface thread while the window showed,
    // up to the decision (for a stall, up to its end or the click, less the last 300 ms, when the
    // command's own end may be running).
    qint64 Pause = -1;
};

inline bool lockWaitWhole(const TfrmWriterWait& pWindow)
{
    return pWindow.lblWork->height() >= pWindow.lblWork->heightForWidth(pWindow.lblWork->width());
}

// The command waits for the other's row; once the window has shown for two and a half seconds the
// user clicks Cancelar (pGivenUp) or the other commits. pPicture, when given, names the window's
// picture written into the working folder then.
inline lockWaitSeen lockWaitDecided(lockWaitWorld& pWorld, lockWaitCommand pCommand, bool pGivenUp, const QString& pPicture = {})
{
    lockWaitSeen seen;
    lockWaitRun(
        pWorld, pCommand,
        [&](TfrmWriterWait& pWindow, qint64 pShown) {
            if (pShown < 2500)
                return false;
            seen.DecidedAt = pWorld.beat.now();
            seen.Text = pWindow.lblWork->text();
            seen.BarShown = pWindow.barWait->isVisible() && pWindow.btnCancel->isVisible();
            // The work takes two lines at the window's width: none of them is cut.
            seen.Whole = lockWaitWhole(pWindow);
            seen.Silent = pWindow.lblServer->isVisible() ? pWindow.lblServer->text() : QString();
            if (!pPicture.isEmpty())
                pWindow.grab().save(QDir::current().filePath(pPicture));
            if (pGivenUp) {
                seen.ClickAt = pWorld.beat.now();
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
            } else {
                pWorld.other.CommitTrans();
            }
            return true;
        },
        &seen.ShownAt);
    seen.EndedAt = pWorld.beat.now();
    if (seen.DecidedAt >= 0)
        seen.Pause = pWorld.beat.longestBetween(seen.ShownAt, seen.DecidedAt);
    return seen;
}

// The command waits for the other's row (its session through the relay); a second after the window
// shows, the network goes silent. With pStallSeconds the other commits a second before the stall
// ends and the network answers again after it; with 0 it never does, and the user clicks Cancelar
// a second after the window says that the server does not answer.
inline lockWaitSeen lockWaitThroughStall(lockWaitWorld& pWorld, lockWaitCommand pCommand, int pStallSeconds,
                                         const QString& pPicture = {})
{
    lockWaitSeen seen;
    lockWaitRun(
        pWorld, pCommand,
        [&](TfrmWriterWait& pWindow, qint64 pShown) {
            const qint64 now = pWorld.beat.now();
            if (seen.StallAt < 0) {
                if (pShown < 1000)
                    return false;
                seen.SilentBefore = pWindow.lblServer->isVisible();
                pWorld.relay->stall(true);
                seen.StallAt = now;
            }
            if (seen.SilentAt < 0 && pWindow.lblServer->isVisible()) {
                seen.SilentAt = now - seen.StallAt;
                seen.WholeWhenSilent = lockWaitWhole(pWindow);
                seen.SilentText = pWindow.lblServer->text();
                if (!pPicture.isEmpty())
                    pWindow.grab().save(QDir::current().filePath(pPicture));
            }
            if (pStallSeconds == 0) {
                if (seen.SilentAt < 0 || now - seen.StallAt < seen.SilentAt + 1000)
                    return false;
                seen.Text = pWindow.lblWork->text();
                seen.ClickAt = now;
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                return true;
            }
            // The other's command ends while the server is silent to this user.
            if (pWorld.other.InTransaction() && now - seen.StallAt >= pStallSeconds * 1000 - 1000)
                pWorld.other.CommitTrans();
            if (now - seen.StallAt < pStallSeconds * 1000)
                return false;
            seen.Text = pWindow.lblWork->text();
            pWorld.relay->stall(false);
            seen.StallEnd = now;
            return true;
        },
        &seen.ShownAt);
    seen.EndedAt = pWorld.beat.now();
    if (seen.StallAt >= 0)
        seen.Pause = pWorld.beat.longestBetween(seen.StallAt, (pStallSeconds > 0 ? seen.StallEnd : seen.ClickAt) - 300);
    return seen;
}

}  // namespace lockwaittest
