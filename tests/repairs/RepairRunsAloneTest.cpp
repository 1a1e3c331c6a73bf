// A command that writes every model (a colour theme, a repair of every model) runs alone: while
// another user's program runs one, a model opened from the explorer opens read-only and says why,
// and a repair of every model waits for it in the wait window (on a server) or is refused naming
// it (on a file), so that two such commands never mix their values. Another user's program is a
// second main window on the same repository, its command's run held as the command holds it.
#include "ToolsWorld.h"

#include "core/FormWriterWait.h"
#include "core/kSetCommand.h"
#include "editor/TfrmModel.h"

#include "platform/AdoError.h"
#include "repository/kModelLock.h"
#include "support/TcpStallProxy.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using toolstest::Backend;
using toolstest::ToolsWorld;

// One model with a task and a relationship docked on the top face of both ends.
void runAloneFixture(toolstest::Writer& pWriter)
{
    pWriter.model("M1", "G1", nullptr, "Alta", 150, 1);
    pWriter.object("OA", "GR", 190, "A");
    pWriter.object("OB", "GR", 190, "B");
    pWriter.occurrence("SA", "OA", "M1", 190, 100, 100);
    pWriter.occurrence("SB", "OB", "M1", 190, 400, 100);
    pWriter.connector("C1", "OA", "OB");
    pWriter.connectorOcc("X1", "C1", "M1", "SA", "SB", 3, 5);
}

const QString kDocks = QStringLiteral("SELECT DockOrigin, DockDestiny FROM dbConnectorOcc WHERE ConnectorOccID = 'X1'");

// The other user's program, he a user of the repository as every user who logs in is.
modelopentest::Client& runAloneOther(ToolsWorld& pWorld)
{
    pWorld.exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName) VALUES ('u02', '-', 'Usuario dos')"));
    return pWorld.World.addClient(QStringLiteral("u02"), QStringLiteral("vm"));
}

class RepairRunsAlone : public ::testing::TestWithParam<Backend>
{
};

}  // namespace

// While another user's program applies a theme or repairs every model, a model opened for
// editing would write its rows back over the command's: it opens read-only, the box names the
// other and his work, and no lock of it is left. Once the command has ended it opens for editing.
TEST_P(RepairRunsAlone, AModelOpenedWhileACommandOfEveryModelRunsOpensReadOnlyAndSaysWhy)
{
    const struct
    {
        AdoConnection::WriterWork Work;
        const char* Words;
    } cases[] = {
        {AdoConnection::WriterWork::ApplyingTheme, "está aplicando un tema de colores a todos los modelos"},
        {AdoConnection::WriterWork::RepairingModels, "está reparando todos los modelos del repositorio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Words);
        ToolsWorld world(GetParam(), runAloneFixture);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        modelopentest::Client& other = runAloneOther(world);
        kSetCommand run(other.services(), c.Work);
        ASSERT_EQ(run.cBegin(), QString());
        world.boxes().clear();
        ASSERT_TRUE(world.open("M1"));
        EXPECT_FALSE(world.model()->LockHeld);
        EXPECT_EQ(world.boxes().texts(),
                  QStringList{QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Otro usuario del repositorio (u02) \r\n \r\n ")
                              + QString::fromUtf8(c.Words) + QStringLiteral(" \r\n \r\n Se abre sólo para lectura ")});
        EXPECT_NE(world.rows(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID = 'M1'")), QStringList{QStringLiteral("1")});
        ASSERT_TRUE(world.trigger("actModelClose"));
        ASSERT_EQ(world.model(), nullptr);

        run.cEnd();
        world.boxes().clear();
        ASSERT_TRUE(world.open("M1"));
        EXPECT_TRUE(world.model()->LockHeld);
        EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
        ASSERT_TRUE(world.trigger("actModelClose"));
    }
}

// A repair of every model started while another user's program applies a theme: on a file it is
// refused at once, naming the theme, and nothing changes.
TEST(RepairRunsAloneFile, ARepairIsRefusedNamingAnotherCommandOfEveryModelThatRuns)
{
    ToolsWorld world(Backend::SQLite, runAloneFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    modelopentest::Client& other = runAloneOther(world);
    kSetCommand run(other.services(), AdoConnection::WriterWork::ApplyingTheme);
    ASSERT_EQ(run.cBegin(), QString());
    const QStringList docks = world.rows(kDocks);
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
    ASSERT_EQ(world.boxes().Shown.size(), 1u);
    EXPECT_EQ(world.boxes().Shown.front().Kind, 1);
    EXPECT_EQ(world.boxes().Shown.front().Text,
              QStringLiteral("Otro usuario del repositorio (u02) está aplicando un tema de colores a todos los modelos.\r\n\r\n"
                             "Esta operación no se realizó; puede intentarla de nuevo cuando él termine."));
    EXPECT_EQ(world.rows(kDocks), docks);
    // Once the theme has ended the repair runs.
    run.cEnd();
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(world.rows(kDocks), QStringList{QStringLiteral("4|4")});
}

// On a server the repair waits for the other's theme in the wait window, which names it: once
// the theme has ended the repair runs and writes; given up with "Cancelar", it is refused naming
// the theme and nothing changes.
TEST(RepairRunsAloneServer, ARepairWaitsInTheWaitWindowForAnotherCommandOfEveryModel)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "waited");
        ToolsWorld world(Backend::MariaDB, runAloneFixture);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        modelopentest::Client& other = runAloneOther(world);
        auto run = std::make_unique<kSetCommand>(other.services(), AdoConnection::WriterWork::ApplyingTheme);
        ASSERT_EQ(run->cBegin(), QString());
        const QStringList docks = world.rows(kDocks);
        // Once the wait window has shown a second or so: what it says, then the theme's end or a
        // click on "Cancelar".
        QString shown;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            TfrmWriterWait* wait = kfgWriterWaitWindow();
            if (!wait || !wait->isVisible() || !wait->lblWork->text().contains(QLatin1String("(1 s)")))
                return;
            watch.stop();
            shown = wait->lblWork->text();
            if (cancel)
                QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
            else
                run.reset();
        });
        watch.start();
        world.boxes().clear();
        ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
        watch.stop();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Otro usuario del repositorio (u02) está aplicando un tema de colores a todos los modelos.")))
            << shown.toStdString();
        if (cancel) {
            ASSERT_EQ(world.boxes().texts().size(), 1);
            EXPECT_EQ(world.boxes().texts().front(),
                      QStringLiteral("Otro usuario del repositorio (u02) está aplicando un tema de colores a todos los modelos.\r\n\r\n"
                                     "Esta operación no se realizó; puede intentarla de nuevo cuando él termine."));
            EXPECT_EQ(world.rows(kDocks), docks);
        } else {
            EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
            EXPECT_EQ(world.rows(kDocks), QStringList{QStringLiteral("4|4")});
        }
    }
}

// A user's program is paused (a laptop asleep) with a changed model open, past the time a lock
// takes to go stale; another user applies a theme, which is not refused, and takes the stale lock
// over before it writes. When the program wakes, its save finds the lock taken: the window turns
// read-only and says why, and the theme's colours stay, not the window's old ones. So too where
// the other user's explorer swept the stale lock first, when it read the project: the swept lock
// still names the sleeper, whose window took it back when it woke and wrote its old colours.
TEST_P(RepairRunsAlone, AWindowWhoseStaleLockARunTookOverWritesNothingBackWhenItWakes)
{
    // Asleep just past the stale time, and well past it; the lock swept by a project read first.
    const struct
    {
        int Asleep;
        bool Swept;
    } cases[] = {{130, false}, {300, false}, {130, true}};
    for (const auto& c : cases) {
        const int asleep = c.Asleep;
        SCOPED_TRACE(asleep);
        SCOPED_TRACE(c.Swept ? "swept" : "not swept");
        ToolsWorld world(GetParam(), runAloneFixture);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        ASSERT_TRUE(world.open("M1"));
        ASSERT_TRUE(world.model()->LockHeld);
        ASSERT_TRUE(world.client().nudge(QStringLiteral("SA")));
        const QStringList position = world.rows(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID = 'SA'"));
        // The program sleeps past the stale time: nothing refreshes its lock meanwhile.
        ASSERT_TRUE(world.exec(GetParam() == Backend::MariaDB
                                   ? QStringLiteral("UPDATE dbModel SET LastChangeDate = NOW() - INTERVAL %1 SECOND WHERE ModelID = 'M1'").arg(asleep)
                                   : QStringLiteral("UPDATE dbModel SET LastChangeDate = datetime('now','localtime','-%1 seconds') "
                                                    "WHERE ModelID = 'M1'").arg(asleep)));
        modelopentest::Client& other = runAloneOther(world);
        if (c.Swept) {
            ASSERT_TRUE(other.click(QStringLiteral("D1")));
            // Cleared, still naming the sleeper.
            ASSERT_EQ(world.rows(QStringLiteral("SELECT FlagOpen <> 1, LastChangeUser FROM dbModel WHERE ModelID = 'M1'")),
                      QStringList{QStringLiteral("1|ana")});
        }
        {
            kSetCommand run(other.services(), AdoConnection::WriterWork::ApplyingTheme);
            ASSERT_EQ(run.cBegin(), QString()) << "a stale lock refused the theme";
            // What the theme writes.
            ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = 4242 WHERE ObjectOccID = 'SA'")));
        }
        world.client().activate();
        world.boxes().clear();
        ASSERT_TRUE(world.trigger("actModelSave"));
        EXPECT_FALSE(world.model()->LockHeld) << "the woken window kept editing";
        const QStringList texts = world.boxes().texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.front().contains(QStringLiteral("El bloqueo del modelo caducó mientras este programa")))
            << texts.join(u'|').toStdString();
        EXPECT_EQ(world.rows(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID = 'SA'")), QStringList{QStringLiteral("4242")})
            << "the window wrote its old colours back over the theme's";
        EXPECT_EQ(world.rows(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID = 'SA'")), position);
        EXPECT_EQ(world.rows(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID = 'M1'")), QStringList{QStringLiteral("0")});
    }
}

// The program that applies a theme goes silent in the middle of it (paused, its network gone):
// its hold of the repository lives only while it answers, so once the stale time has passed the
// others edit and run their own again; when it comes back its run writes nothing more and says so.
TEST(RepairRunsAloneServer, ARunWhoseProgramGoesSilentLetsTheOthersGoOnAndStopsWhenItWakes)
{
    struct staleTime
    {
        staleTime() { kfgSetModelLockStaleSeconds(3); }
        ~staleTime() { kfgSetModelLockStaleSeconds(0); }
    } const stale;
    ToolsWorld world(Backend::MariaDB, runAloneFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    modelopentest::Client& admin = runAloneOther(world);
    vimotest::TcpStallProxy relay(vimotest::mariaDb().host, vimotest::mariaDb().port);
    ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
    AdoConnection& adminConnection = *admin.services().pConnection;
    adminConnection.cSetServer(relay.host());
    adminConnection.cSetPort(relay.port());
    QString problem;
    ASSERT_TRUE(adminConnection.cOpen(&problem) && admin.Window->FQueriesAttach()) << problem.toStdString();
    admin.activate();
    kSetCommand run(admin.services(), AdoConnection::WriterWork::ApplyingTheme);
    ASSERT_EQ(run.cBegin(), QString());
    relay.stall(true);
    world.client().activate();
    AdoConnection& connection = *world.services().pConnection;
    QElapsedTimer clock;
    clock.start();
    while (!kSetCommand::cRunningWork(connection).isEmpty() && clock.elapsed() < 3000 + 10000)
        QTest::qWait(200);
    EXPECT_TRUE(kSetCommand::cRunningWork(connection).isEmpty()) << "the silent holder kept the repository";
    world.boxes().clear();
    ASSERT_TRUE(world.open("M1"));
    EXPECT_TRUE(world.model()->LockHeld) << world.boxes().texts().join(u'|').toStdString();
    ASSERT_TRUE(world.trigger("actModelClose"));
    // The holder answers again: its run's next window is refused, and it knows why.
    relay.stall(false);
    admin.activate();
    bool refused = false;
    try {
        adminConnection.BeginTrans();
        adminConnection.RollbackTrans();
    } catch (const AdoError& error) {
        refused = error.runHoldLost();
    }
    EXPECT_TRUE(refused) << "the run wrote on after it had lost the repository";
    EXPECT_TRUE(run.cHoldLost());
}

INSTANTIATE_TEST_SUITE_P(Backends, RepairRunsAlone, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });
