// The model window's lock, save and close beside another user's command on the MariaDB test
// server: a statement that the server refuses once (the other user holds the model's row a
// little longer than this session waits) is tried again, a save that writes nothing says why in
// a box, a deletion that commits between the save's read and its write gives the question about
// the rows gone, and a click on a node another user deleted says so and keeps the connection.
#include "ModelOpenWorld.h"

#include "maintenance/FormDelete.h"
#include "util/kLogRecorder.h"
#include "support/RowHolder.h"

#include <QLabel>

#include <atomic>
#include <chrono>
#include <thread>

namespace modelopentest {
namespace {

class ModelLockBesideOthers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    Client& ana() { return Env.first(); }
    // Ana's session gives up on a row after a second (the server's default is fifty).
    void waitOneSecond() { ASSERT_TRUE(Env.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1"))); }
    QString shown() { return Env.Messages.join(QStringLiteral(" | ")); }

    World Env{Backend::MariaDB};
    QueuedAnswers Answers;
};

const QString kHoldModel = QStringLiteral("UPDATE dbModel SET Name=Name WHERE ModelID='M1'");

TEST_F(ModelLockBesideOthers, AnOpenWhoseLockStatementIsRefusedIsTriedAgainAndEdits)
{
    waitOneSecond();
    ana().click(QStringLiteral("D1"));
    vimotest::RowHolder other(Env.DatabaseName, {kHoldModel}, 1600);
    ASSERT_TRUE(other.held()) << other.Problems.join(u'\n').toStdString();
    ASSERT_TRUE(ana().click(QStringLiteral("M1")));
    other.join();
    ASSERT_NE(ana().model(), nullptr);
    EXPECT_TRUE(ana().model()->LockHeld) << shown().toStdString();
    EXPECT_FALSE(shown().contains(QStringLiteral("bloquear"))) << shown().toStdString();
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
}

TEST_F(ModelLockBesideOthers, ACloseWhoseReleaseIsRefusedIsTriedAgainAndLeavesNoLock)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().model() && ana().model()->LockHeld);
    waitOneSecond();
    vimotest::RowHolder other(Env.DatabaseName, {kHoldModel}, 1600);
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(ana().command("actModelClose"));
    other.join();
    EXPECT_EQ(ana().model(), nullptr);
    EXPECT_EQ(Env.lockRow().left(1), QStringLiteral("0")) << Env.lockRow().toStdString();
}

TEST_F(ModelLockBesideOthers, ASaveTheRepositoryRefusesSaysWhyInABoxAndTheWindowSavesLater)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));
    Env.Messages.clear();
    // The repository refuses the statement that writes the task.
    ASSERT_TRUE(Env.exec(QStringLiteral("CREATE TRIGGER noMove BEFORE UPDATE ON dbObjectOcc FOR EACH ROW"
                                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'moving refused'")));
    ASSERT_TRUE(ana().command("actModelSave"));
    EXPECT_TRUE(ana().model()->Changed);
    ASSERT_EQ(Env.Messages.size(), 1) << shown().toStdString();
    EXPECT_TRUE(Env.Messages.front().contains(QStringLiteral("MODELO NO GRABADO"))) << shown().toStdString();
    EXPECT_TRUE(Env.Messages.front().contains(QStringLiteral("nada fue grabado"))) << shown().toStdString();
    EXPECT_TRUE(Env.Messages.front().contains(QStringLiteral("Order handling")));
    EXPECT_EQ(ana().Window->staPanels[4]->text(), QStringLiteral("  Modelo no puede ser grabado: Order handling"));
    // Once the repository takes it again, the same window saves.
    ASSERT_TRUE(Env.exec(QStringLiteral("DROP TRIGGER noMove")));
    Env.Messages.clear();
    ASSERT_TRUE(ana().command("actModelSave"));
    EXPECT_FALSE(ana().model()->Changed) << shown().toStdString();
    EXPECT_TRUE(Env.Messages.isEmpty()) << shown().toStdString();
}

// Another user holds the task's row longer than the server lets a statement wait for it: the
// user's save waits on in the wait window past that time-out, and is told done once the row is free.
TEST_F(ModelLockBesideOthers, ASaveWaitsPastTheServersLockWaitTimeOutAndIsToldDone)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));
    waitOneSecond();
    Env.Messages.clear();
    {
        vimotest::RowHolder other(Env.DatabaseName, {QStringLiteral("UPDATE dbObjectOcc SET SizeX=SizeX WHERE ObjectOccID='STASK1'")},
                                  2500);
        ASSERT_TRUE(other.held());
        ASSERT_TRUE(ana().command("actModelSave"));
    }
    EXPECT_FALSE(ana().model()->Changed) << shown().toStdString();
    EXPECT_TRUE(Env.Messages.isEmpty()) << shown().toStdString();
}

TEST_F(ModelLockBesideOthers, ASaveAsksAboutOccurrencesDeletedBetweenItsReadAndItsWrite)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    // More rows than the save writes one by one: the set is read, then written in one statement.
    for (const char* occ : {"STASK1", "STASK2", "SSTART", "SEND"})
        ASSERT_TRUE(ana().nudge(QLatin1String(occ))) << occ;
    Answers.Answers = {true};
    {
        // Another user's deletion holds the end's row while the save reads, and deletes it once
        // the save's write waits for it.
        vimotest::RowHolder other(Env.DatabaseName, {QStringLiteral("UPDATE dbObjectOcc SET SizeX=SizeX WHERE ObjectOccID='SEND'")},
                        20000,
                        {QStringLiteral("DELETE FROM dbConnectorOcc WHERE ObjectOccIDDestiny='SEND'"),
                         QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID='SEND'")});
        ASSERT_TRUE(other.held());
        ASSERT_TRUE(ana().command("actModelSave"));
        other.join();
        EXPECT_TRUE(other.Problems.isEmpty()) << other.Problems.join(u'\n').toStdString();
    }
    ASSERT_EQ(Answers.Questions.size(), 1) << shown().toStdString();
    EXPECT_TRUE(Answers.Questions.front().contains(QStringLiteral("OCURRENCIA BORRADA")));
    EXPECT_TRUE(Answers.Questions.front().contains(QStringLiteral("Shipped (SEND)")));
    // The user chose to save the rest: what the window shows is what the rows hold.
    EXPECT_FALSE(ana().model()->Changed) << shown().toStdString();
    EXPECT_EQ(ana().object(QStringLiteral("SEND")), nullptr);
    for (const char* occ : {"STASK1", "STASK2", "SSTART"})
        EXPECT_EQ(Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(QLatin1String(occ))).toInt(),
                  ana().object(QLatin1String(occ))->cGetLogicalPosition(ana().model()->HorzScrollBar->value(),
                                                                        ana().model()->VertScrollBar->value(), ana().model()->Zoom)
                      .x())
            << occ;
}

// A stale explorer: bob's tree still shows what another user deleted.
struct GoneCase
{
    const char* Name;
    int Mode;  // 1 the project, 3 the model
    const char* Deleted;
    const char* Clicked;
};

const GoneCase kGoneCases[] = {
    {"model", 3, "M20", "M20"},
    {"project", 1, "D1", "M1"},
};

TEST(ModelGoneBesideOthers, AClickOnAModelAnotherUserDeletedSaysSoAndTheWindowWorksOn)
{
    for (const GoneCase& gone : kGoneCases) {
        SCOPED_TRACE(gone.Name);
        World env(Backend::MariaDB);
        env.Content = [](World& pWorld) {
            pWorld.buildRepository();
            AdoQuery* q = &pWorld.first().services().qryMain;
            const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
            ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D2"), QStringLiteral("Other"), QString(), u, pc));
            ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G2"), QStringLiteral("Own"), QStringLiteral("D2"), QString(), u, pc));
            ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M9"), QStringLiteral("G2"), QString(), QStringLiteral("Own model"),
                                       150, 1, QString(), u, pc));
            // The run takes a model of three characters or more.
            ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M20"), QStringLiteral("G1"), QString(), QStringLiteral("Archive"),
                                       150, 1, QString(), u, pc));
        };
        ASSERT_TRUE(env.create(QStringLiteral("ana"), QStringLiteral("pc-ana")).isEmpty());
        Client& bob = env.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
        // Bob's tree shows the project's models; he stands on the project.
        ASSERT_TRUE(bob.click(QStringLiteral("D1")));
        ASSERT_NE(bob.node(QLatin1String(gone.Clicked)), nullptr);

        Client& ana = env.first();
        ana.activate();
        TfrmDelete deletion;
        deletion.FSetQueries(&ana.services().qryExclusive, &ana.services().qryPrintAux);
        if (gone.Mode == 1)
            deletion.FSetProject(QLatin1String(gone.Deleted));
        else
            deletion.FSetModel(QLatin1String(gone.Deleted), QStringLiteral("''"));
        kLogRecorder log;
        deletion.FExecute();
        ASSERT_TRUE(deletion.FDeleteOK) << deletion.FRefusal.toStdString()
                                        << log.cTexts(eLogHook::Error).join(u'\n').toStdString();

        env.Messages.clear();
        ASSERT_TRUE(bob.click(QLatin1String(gone.Clicked)));
        EXPECT_EQ(bob.model(), nullptr);
        EXPECT_EQ(bob.Window->staPanels[4]->text(), QStringLiteral("  ID de Modelo inválido: ") + QLatin1String(gone.Clicked));
        EXPECT_TRUE(env.Messages.isEmpty()) << env.Messages.join(u'|').toStdString();
        EXPECT_TRUE(bob.services().pConnection->cConnected()) << "the click closed the connection";
        EXPECT_EQ(bob.node(QLatin1String(gone.Clicked)), nullptr) << "the tree still shows the model";
        // Nothing was made for what is gone.
        EXPECT_EQ(env.value(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID NOT IN (SELECT DatabaseID FROM dbDatabase)")).toInt(),
                  0);
        // His own model still opens for editing, and saves and closes.
        ASSERT_TRUE(bob.click(QStringLiteral("D2")));
        ASSERT_TRUE(bob.click(QStringLiteral("M9")));
        ASSERT_NE(bob.model(), nullptr);
        EXPECT_TRUE(bob.model()->LockHeld);
        ASSERT_TRUE(bob.command("actModelClose"));
        EXPECT_EQ(bob.model(), nullptr);
        EXPECT_EQ(env.lockRow(QStringLiteral("M9")).left(1), QStringLiteral("0"));
    }
}

}  // namespace
}  // namespace modelopentest
