// A save of the open model whose transaction the repository ends by itself (MariaDB: a deadlock's
// victim at every try; SQLite: a statement that rolls the transaction back, as a full disk does):
// nothing is written, the window keeps its changes marked, and the user is told why in his words
// once no transaction holds the locks. Before, the save said so on the status line only. A save
// the server made a deadlock's victim once is written again and told nothing.
#include "ModelOpenWorld.h"

#include "platform/AdoWholeRun.h"
#include "support/ServerEnds.h"

#include <memory>

namespace {

void saveEndedByTheRepository(modelopentest::Backend pBackend)
{
    const bool mariaDb = pBackend == modelopentest::Backend::MariaDB;
    modelopentest::World w(pBackend);
    ASSERT_EQ(w.create(QStringLiteral("ana"), QStringLiteral("pc-ana")), QString());
    modelopentest::Client& ana = w.first();
    ASSERT_TRUE(ana.openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana.nudge(QStringLiteral("STASK1")));
    const QString stored = QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'");
    const QVariant before = w.value(stored);
    ASSERT_TRUE(w.exec(mariaDb ? QStringLiteral("CREATE TRIGGER se_save BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN "
                                                "IF NEW.ObjectOccID = 'STASK1' THEN %1; END IF; END")
                                     .arg(vimotest::MariaDbDeadlock::victimSteps())
                               : QStringLiteral("CREATE TRIGGER se_save BEFORE UPDATE ON dbObjectOcc WHEN NEW.ObjectOccID = "
                                                "'STASK1' BEGIN SELECT RAISE(ROLLBACK, 'ended'); END")));
    std::unique_ptr<vimotest::MariaDbDeadlock> deadlock;
    if (mariaDb) {
        deadlock = std::make_unique<vimotest::MariaDbDeadlock>(w.DatabaseName);
        ASSERT_TRUE(deadlock->problem().isEmpty()) << deadlock->problem().toStdString();
        // The victim at every try the save makes.
        deadlock->arm(30, AdoWholeRun::kAttempts);
    }
    AdoConnection& connection = *ana.services().pConnection;
    int boxesInTransaction = 0;
    w.Messages.clear();
    kfgSetPlainMessageHandler([&](const QString& pText) {
        w.Messages << pText;
        boxesInTransaction += connection.InTransaction() ? 1 : 0;
    });
    ASSERT_TRUE(ana.command("actModelSave"));
    if (deadlock) {
        EXPECT_TRUE(deadlock->sprung()) << deadlock->problem().toStdString();
        EXPECT_EQ(deadlock->springs(), AdoWholeRun::kAttempts);
    }
    EXPECT_TRUE(ana.model()->Changed) << "the changes stay marked";
    EXPECT_EQ(w.value(stored), before) << "nothing was written";
    ASSERT_EQ(w.Messages.size(), 1) << w.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(w.Messages.front().startsWith(QStringLiteral(" MODELO NO GRABADO \r\n \r\n El repositorio no aceptó los "
                                                             "cambios del modelo Order handling: ")))
        << w.Messages.front().toStdString();
    EXPECT_TRUE(w.Messages.front().contains(QStringLiteral("puede grabarlos de nuevo"))) << w.Messages.front().toStdString();
    EXPECT_EQ(boxesInTransaction, 0);
    EXPECT_FALSE(connection.InTransaction());

    // The next save writes what the window shows.
    ASSERT_TRUE(w.exec(QStringLiteral("DROP TRIGGER se_save")));
    kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });
    ASSERT_TRUE(ana.command("actModelSave"));
    EXPECT_FALSE(ana.model()->Changed);
    EXPECT_NE(w.value(stored), before);
}

}  // namespace

TEST(SaveServerEnd, ASaveTheRepositoryEndsIsRefusedAndSaysWhy)
{
    saveEndedByTheRepository(modelopentest::Backend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(SaveServerEnd, ASaveTheRepositoryEndsIsRefusedAndSaysWhyOnMariaDb)
{
    saveEndedByTheRepository(modelopentest::Backend::MariaDB);
}

// The server makes the save a deadlock's victim once (another user's transaction took its rows in
// another order): the program writes it again, its rows still in the window, and the user sees a
// saved model. What the window shows is written once: the victim's write was undone with its
// transaction, the history keeps its steps, the marks are cleared and a second save writes
// nothing.
TEST(SaveServerEnd, ASaveMadeADeadlocksVictimOnceIsWrittenAgainAndToldNothing)
{
    modelopentest::World w(modelopentest::Backend::MariaDB);
    ASSERT_EQ(w.create(QStringLiteral("ana"), QStringLiteral("pc-ana")), QString());
    modelopentest::Client& ana = w.first();
    ASSERT_TRUE(ana.openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana.nudge(QStringLiteral("STASK1")));
    comTObj* task = ana.object(QStringLiteral("STASK1"));
    const QPoint shown = task->cGetLogicalPosition(ana.model()->HorzScrollBar->value(), ana.model()->VertScrollBar->value(),
                                                   ana.model()->Zoom);
    ASSERT_TRUE(w.exec(QStringLiteral("CREATE TABLE se_writes (ObjectOccID VARCHAR(40), PositionX INT)")));
    ASSERT_TRUE(w.exec(QStringLiteral("CREATE TRIGGER se_save BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN "
                                      "IF NEW.ObjectOccID = 'STASK1' THEN INSERT INTO se_writes VALUES (NEW.ObjectOccID, "
                                      "NEW.PositionX); %1; END IF; END")
                           .arg(vimotest::MariaDbDeadlock::victimSteps())));
    vimotest::MariaDbDeadlock deadlock(w.DatabaseName);
    ASSERT_TRUE(deadlock.problem().isEmpty()) << deadlock.problem().toStdString();
    deadlock.arm();
    const int steps = ana.editorServices().UndoStack.cGetCount();
    w.Messages.clear();
    ASSERT_TRUE(ana.command("actModelSave"));
    EXPECT_TRUE(deadlock.sprung()) << deadlock.problem().toStdString();
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(ana.model()->Changed);
    EXPECT_FALSE(task->cPositionChanged);
    EXPECT_EQ(ana.editorServices().UndoStack.cGetCount(), steps);
    EXPECT_FALSE(ana.services().pConnection->InTransaction());
    EXPECT_EQ(w.table(QStringLiteral("SELECT ObjectOccID, PositionX FROM se_writes")),
              QStringList{QStringLiteral("STASK1|%1").arg(shown.x())});
    EXPECT_EQ(w.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'")).toInt(), shown.x());
    // Nothing is left to save: the command is not offered, and the autosave's call writes nothing.
    EXPECT_FALSE(ana.command("actModelSave"));
    EXPECT_TRUE(ana.model()->cDBModelSave());
    EXPECT_EQ(w.value(QStringLiteral("SELECT COUNT(*) FROM se_writes")).toInt(), 1);
    ASSERT_TRUE(w.exec(QStringLiteral("DROP TRIGGER se_save")));
}
