// The program's close with a changed model after the user's connection was lost (the network
// dropped it, the server ended it, a save met the drop, a Cancelar on a silent server ended it) and
// the server answers again: the close brings the session back and saves, so that none of the
// changes is lost untold, releases the model's lock and the user's presence, and shows no box. A
// close that cannot reach the server waits in the wait window, which offers to close without
// saving; one on a server slow to answer ends within its bound when nothing is unsaved. On the
// MariaDB test server, the user's program reaching it through the tests' relay.
#include "LockWaitWorld.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include <QDeadlineTimer>
#include <QLabel>

namespace {

using namespace lockwaittest;

const QStringList kCloseMoved = {QStringLiteral("STASK1"), QStringLiteral("STASK2"), QStringLiteral("SSTART"),
                                 QStringLiteral("SEND")};

QString closePosition(lockWaitWorld& pWorld, const QString& pOccurrence)
{
    return pWorld.read(
        QStringLiteral("SELECT CONCAT(PositionX, ',', PositionY) FROM dbObjectOcc WHERE ObjectOccID = '%1'").arg(pOccurrence));
}

// How the user's session is lost before his close.
enum class closeLoss { NetworkDropsIdle, ServerEndsIt, NetworkDropsInASave, CancelOnASilentServer };

struct CloseLossCase
{
    const char* Name;
    closeLoss Loss;
};

// The user's program's own session, through the layer.
qint64 closeSessionId(AdoConnection& pConnection)
{
    AdoQuery query(&pConnection);
    query.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    query.Open();
    return query.Eof() ? -1 : query.Fields(0)->AsString().toLongLong();
}

// The user's presence, as the program's start registers it.
void closeRegisterPresence(TfrmMDI& pWindow)
{
    kClassMainServices& services = pWindow.Services;
    ASSERT_TRUE(services.UserWorking.cUserWorking_Start(&services.qryLog, services.CurrentUserID, services.MachineName,
                                                        QStringLiteral("hw")));
}

// Clicks the program's exit button and waits for the main window to go (or the bound).
bool closeByExit(TfrmMDI& pWindow, int pSeconds = 60)
{
    QToolButton* exit = vimotest::ribbonButton(pWindow, "actFileExit");
    if (!exit || !exit->isEnabled())
        throw std::runtime_error("no exit button");
    QTest::mouseClick(exit, Qt::LeftButton);
    for (QDeadlineTimer closing(pSeconds * 1000); pWindow.isVisible() && !closing.hasExpired();)
        QTest::qWait(10);
    return !pWindow.isVisible();
}

}  // namespace

TEST(CloseAfterLoss, AChangedModelIsSavedByTheCloseOnceTheLostSessionComesBack)
{
    for (const CloseLossCase& c : {CloseLossCase{"the network drops while idle", closeLoss::NetworkDropsIdle},
                                   CloseLossCase{"the server ends the session", closeLoss::ServerEndsIt},
                                   CloseLossCase{"the network drops in a save", closeLoss::NetworkDropsInASave},
                                   CloseLossCase{"Cancelar on a silent server", closeLoss::CancelOnASilentServer}}) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true);
        TfrmMDI& window = *world.ana().Window;
        window.StartupDone = true;
        window.ConfirmOnClose = false;
        closeRegisterPresence(window);
        const QString presence = QStringLiteral("SELECT COUNT(*) FROM dbUserWorking WHERE UserID = '%1'")
                                     .arg(window.Services.CurrentUserID);
        ASSERT_EQ(world.read(presence).toStdString(), "1");
        ASSERT_TRUE(world.ana().click(QStringLiteral("M1")));
        ASSERT_TRUE(world.ana().model() && world.ana().model()->LockHeld);
        QStringList before;
        for (const QString& occurrence : kCloseMoved) {
            before << closePosition(world, occurrence);
            ASSERT_TRUE(world.ana().nudge(occurrence)) << occurrence.toStdString();
        }
        AdoConnection& connection = *world.ana().services().pConnection;
        switch (c.Loss) {
        case closeLoss::NetworkDropsIdle:
            world.relay->cut();
            QTest::qWait(1000);
            break;
        case closeLoss::ServerEndsIt: {
            const qint64 session = closeSessionId(connection);
            ASSERT_GT(session, 0);
            QSqlQuery kill(world.other.database());
            ASSERT_TRUE(kill.exec(QStringLiteral("KILL CONNECTION %1").arg(session)));
            QTest::qWait(1000);
            break;
        }
        case closeLoss::NetworkDropsInASave:
            world.relay->cutAt(QByteArrayLiteral("dbObjectOcc"));
            world.clickSave();
            ASSERT_EQ(world.relay->cutsAt(), 1) << "the save did not meet the drop";
            ASSERT_TRUE(world.ana().model()->Changed) << "the save was told done";
            break;
        case closeLoss::CancelOnASilentServer: {
            qint64 shownAt = -1;
            world.relay->stall(true);
            lockWaitRun(
                world, [&] { world.clickSave(); },
                [&](TfrmWriterWait& pWindow, qint64) {
                    if (!pWindow.lblServer->isVisible())
                        return false;
                    QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                    return true;
                },
                &shownAt);
            world.relay->stall(false);
            ASSERT_GE(shownAt, 0) << "the save did not wait";
            ASSERT_TRUE(world.ana().model()->Changed);
            break;
        }
        }
        world.Boxes.clear();
        ASSERT_TRUE(closeByExit(window)) << "the program did not end";
        QStringList after;
        int kept = 0;
        for (int i = 0; i < kCloseMoved.size(); ++i) {
            after << closePosition(world, kCloseMoved[i]);
            kept += after.back() != before[i] ? 1 : 0;
        }
        EXPECT_EQ(kept, kCloseMoved.size()) << "before " << before.join(u' ').toStdString() << ", after "
                                             << after.join(u' ').toStdString();
        EXPECT_EQ(world.lockRow().section(u'|', 0, 0).toStdString(), "0") << "the model's lock was left";
        EXPECT_EQ(world.read(presence).toStdString(), "0") << "the presence was left";
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
    }
}

// A changed model's close while the server cannot be reached at all: the close waits in the wait
// window, which says that the server does not answer and offers to close without saving; Cancelar
// keeps the program open with the changes; the offer taken ends it without writing.
TEST(CloseAfterLoss, ACloseThatCannotReachTheServerWaitsAndClosesUnsavedOnlyWhenTheUserChoosesIt)
{
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "closes without saving" : "cancels");
        lockWaitWorld world(true);
        TfrmMDI& window = *world.ana().Window;
        window.StartupDone = true;
        window.ConfirmOnClose = false;
        ASSERT_TRUE(world.ana().click(QStringLiteral("M1")));
        ASSERT_TRUE(world.ana().nudge(QStringLiteral("STASK1")));
        const QString before = closePosition(world, QStringLiteral("STASK1"));
        world.relay->refuse(true);
        world.relay->cut();
        QString offer;
        vimotest::onWaitWindow([&](TfrmWriterWait& pWindow) {
            if (!pWindow.btnLeave->isVisible())
                return false;
            offer = pWindow.lblLeave->text();
            QTest::mouseClick(leave ? pWindow.btnLeave : pWindow.btnCancel, Qt::LeftButton);
            return true;
        });
        const bool ended = closeByExit(window, 3);
        EXPECT_EQ(offer.toStdString(), "Si cierra ahora sin grabar, los cambios del modelo Order handling se perderán.");
        EXPECT_EQ(ended, leave);
        world.relay->refuse(false);
        EXPECT_EQ(closePosition(world, QStringLiteral("STASK1")), before) << "written without a server";
        if (!leave) {
            ASSERT_TRUE(world.ana().model());
            EXPECT_TRUE(world.ana().model()->Changed) << "the changes left the window";
        }
    }
}

// The network drops the session of a user whose model's lock and presence are close to stale (a
// program that did not tick for a while): the first statement of his next command brings the
// session back and renews both at once, before the command's own work, not at the next tick.
TEST(CloseAfterLoss, ASessionThatComesBackRenewsThePresenceAndTheModelsLockAtOnce)
{
    lockWaitWorld world(true);
    TfrmMDI& window = *world.ana().Window;
    window.StartupDone = true;
    closeRegisterPresence(window);
    const QString user = window.Services.CurrentUserID;
    ASSERT_TRUE(world.ana().click(QStringLiteral("M1")));
    ASSERT_TRUE(world.ana().model() && world.ana().model()->LockHeld);
    QSqlQuery age(world.other.database());
    ASSERT_TRUE(age.exec(QStringLiteral("UPDATE dbModel SET LastChangeDate = NOW() - INTERVAL 100 SECOND WHERE ModelID = 'M1'")));
    ASSERT_TRUE(age.exec(QStringLiteral("UPDATE dbUserWorking SET DateLast = NOW() - INTERVAL 100 SECOND WHERE UserID = '%1'").arg(user)));
    const auto ages = [&] {
        return world.read(QStringLiteral("SELECT CONCAT(TIMESTAMPDIFF(SECOND, m.LastChangeDate, NOW()), '|', "
                                         "TIMESTAMPDIFF(SECOND, w.DateLast, NOW())) FROM dbModel m, dbUserWorking w "
                                         "WHERE m.ModelID = 'M1' AND w.UserID = '%1'").arg(user));
    };
    ASSERT_TRUE(ages().startsWith(QStringLiteral("10"))) << ages().toStdString();
    world.relay->cut();
    QTest::qWait(200);
    // A read of the user's: the group's node clicked in the explorer.
    ASSERT_TRUE(world.ana().click(QStringLiteral("G1")));
    EXPECT_EQ(world.ana().services().pConnection->FComeBacks(), 1u);
    const QStringList both = ages().split(u'|');
    ASSERT_EQ(both.size(), 2) << ages().toStdString();
    EXPECT_LT(both[0].toInt(), 5) << "the model's lock was not renewed";
    EXPECT_LT(both[1].toInt(), 5) << "the presence was not renewed";
    EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
}

// The close on a server that answers every statement a second late: with the model open and
// nothing unsaved it ends after its few seconds, whatever it could not release going stale; with a
// change it waits as long as the server takes and saves it, so that the bound of a close with
// nothing at stake never drops a change. Before, the unchanged model's close stayed open untold: the
// bound made its release of the model's lock fail, and that failure was read as work to be lost.
TEST(CloseAfterLoss, OnASlowServerTheCloseEndsWithNothingUnsavedAndSavesAChangeWhateverItTakes)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a task moved" : "nothing changed");
        lockWaitWorld world(true);
        TfrmMDI& window = *world.ana().Window;
        window.StartupDone = true;
        // The user's "Sí" to the closing question.
        window.ConfirmOnClose = false;
        ASSERT_TRUE(world.ana().click(QStringLiteral("M1")));
        ASSERT_TRUE(world.ana().model() && world.ana().model()->LockHeld);
        const QString before = world.taskX();
        if (changed) {
            ASSERT_TRUE(world.ana().nudge(QStringLiteral("STASK1")));
        }
        // Half a second each way: every statement answers a second late. The changed model's save
        // sends a dozen statements: at a fifth of a second each way it outlasts the bound of a
        // close with nothing unsaved all the same.
        world.relay->delay(changed ? 200 : 500);
        // Wide bounds: a machine under load.
        const bool ended = closeByExit(window, changed ? 60 : 30);
        world.relay->delay(0);
        EXPECT_TRUE(ended) << "the main window is still there; boxes: "
                           << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        if (changed) {
            EXPECT_NE(world.taskX(), before) << "the close dropped the change";
        } else {
            EXPECT_EQ(world.taskX(), before);
        }
    }
}
