// A save of the open model whose transaction the repository ends by itself (MariaDB: a deadlock's
// victim; SQLite: a statement that rolls the transaction back, as a full disk does): nothing is
// written, the window keeps its changes marked, and the user is told why in his words once no
// transaction holds the locks. Before, the save said so on the status line only.
#include "ModelOpenWorld.h"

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
        deadlock->arm();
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
