// A deletion on MariaDB beside another user's writes to a project it does not delete: it locks
// what it deletes and changes, not whole tables, so that neither waits for the other. The other
// user holds rows of Gamma while a deletion of Alfa, of one of its groups or of one of its models
// runs; and the deletion, held at its last statement with every lock it takes, lets the other
// user's writes to Gamma through.
#include "DeleteWorld.h"

#include "platform/AdoTransaction.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <thread>

namespace deletetest {
namespace {

struct LockScope
{
    const char* Name;
    int Mode;
    const char* Id;
    const char* List;
    // Where the run is held: the table and the condition on OLD of its last statement.
    const char* LastTable;
    const char* LastRow;
};

const LockScope kLockScopes[] = {
    {"project", 1, "DA", "", "dbDatabase", "OLD.DatabaseID='DA'"},
    {"group", 2, "GA1", "", "dbGroup", "OLD.GroupID='GA1'"},
    {"model", 3, "MA1", "'MA2','MA3'", "dbModel", "OLD.ModelID='MA1'"},
};

// What another user writes in Gamma while the run works, as his own commands write: a lock
// taken, a save, a relationship's dock, a rename, a group renamed, a group and an occurrence
// added (their ids sort after every id of the fixture, away from the rows the run deletes).
const char* const kGammaWrites[] = {
    "UPDATE dbModel SET FlagOpen=1, LastChangeUser='bea', LastChangeMachine='pc-bea' WHERE ModelID='DG-M'",
    "UPDATE dbObjectOcc SET PositionX=PositionX+16 WHERE ObjectOccID='DG-S1'",
    "UPDATE dbConnectorOcc SET DockOrigin=2 WHERE ConnectorOccID='DG-X001'",
    "UPDATE dbObject SET Name='Objeto renombrado' WHERE ObjectID='DG-O1'",
    "UPDATE dbConnector SET Name='flujo renombrado' WHERE ConnectorID='DG-C'",
    "UPDATE dbGroup SET Name='Grupo renombrado' WHERE GroupID='DG-G2'",
    "INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, Name) VALUES ('ZZ-G', 'DG', 1, 'Nuevo')",
    ("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY, Color, FlagOpen)"
     " VALUES ('ZZ-S', 'DG-O2', 'DG-M', 10, 10, 100, 60, 0, 0)"),
};

bool runScope(DeleteWorld& pWorld, const LockScope& pScope)
{
    const QString id = QLatin1String(pScope.Id);
    switch (pScope.Mode) {
    case 1:
        return pWorld.runProject(id);
    case 2:
        return pWorld.runGroup(id);
    default:
        return pWorld.runModel(id, QLatin1String(pScope.List));
    }
}

// Alfa and Beta of the shared fixture, and Gamma, which no run touches.
std::unique_ptr<DeleteWorld> lockWorld()
{
    auto world = std::make_unique<DeleteWorld>(Backend::MariaDB);
    if (world->problem().isEmpty()) {
        world->buildTwoProjects();
        world->buildProject(QStringLiteral("DG"), 2, 2);
    }
    return world;
}

TEST(DeleteLocks, ARunDoesNotWaitForAnotherUsersWritesOutsideWhatItDeletes)
{
    for (const LockScope& scope : kLockScopes) {
        SCOPED_TRACE(scope.Name);
        std::unique_ptr<DeleteWorld> world = lockWorld();
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        // The run gives up on a row after two seconds (the server's default is fifty).
        ASSERT_TRUE(world->exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=2")));
        AdoConnection* other = world->secondClient();
        ASSERT_NE(other, nullptr);
        AdoQuery query(other);
        AdoTransaction holding(*other);
        for (const char* write : kGammaWrites) {
            query.SetSQL(QLatin1String(write));
            ASSERT_NO_THROW(query.ExecSQL()) << write;
        }
        kLogRecorder log;
        EXPECT_TRUE(runScope(*world, scope));
        EXPECT_FALSE(world->dialog().FRolledBack) << log.cTexts(eLogHook::Error).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(world->integrityProblems(), QStringList());
        holding.cCommit();
        EXPECT_EQ(world->value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='DG-O1'")),
                  QStringLiteral("Objeto renombrado"));
    }
}

TEST(DeleteLocks, AnotherUsersWritesOutsideWhatARunDeletesDoNotWaitForIt)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    for (const LockScope& scope : kLockScopes) {
        SCOPED_TRACE(scope.Name);
        std::unique_ptr<DeleteWorld> world = lockWorld();
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        const QString database = world->services().pConnection->DatabaseName();
        // The run's last statement waits on a named lock that the other user holds until he has
        // written: by then the run has taken every lock it takes.
        const QString pause = QStringLiteral("CONCAT(DATABASE(), '.pause')");
        ASSERT_TRUE(world->exec(QStringLiteral("CREATE TRIGGER pause_run BEFORE DELETE ON %1 FOR EACH ROW BEGIN IF %2 THEN "
                                               "SET @held = GET_LOCK(%3, 8); SET @held = RELEASE_LOCK(%3); END IF; END")
                                    .arg(QLatin1String(scope.LastTable), QLatin1String(scope.LastRow), pause)));
        QStringList waited, failed;
        bool met = false;
        std::atomic<bool> locked = false;
        std::thread otherUser([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("delete-locks-other"));
                db.setHostName(address.host);
                db.setPort(address.port);
                db.setUserName(address.user);
                db.setPassword(address.password);
                db.setDatabaseName(database);
                QSqlQuery query(db);
                locked = db.open() && query.exec(QStringLiteral("SELECT GET_LOCK(%1, 5)").arg(pause)) && query.next()
                         && query.value(0).toInt() == 1;
                // Until the run waits in its last statement's trigger.
                for (int poll = 0; locked && !met && poll < 250; ++poll) {
                    met = query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB=DATABASE()"
                                                    " AND ID<>CONNECTION_ID() AND STATE='User lock' AND INFO LIKE 'SET @held%'"))
                          && query.next() && query.value(0).toInt() > 0;
                    if (!met)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                query.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1"));
                for (const char* write : kGammaWrites) {
                    query.exec(QStringLiteral("START TRANSACTION"));
                    if (!query.exec(QLatin1String(write)))
                        (query.lastError().nativeErrorCode() == QLatin1String("1205") ? waited : failed)
                            << QLatin1String(write) + QStringLiteral(": ") + query.lastError().text();
                    query.exec(QStringLiteral("ROLLBACK"));
                }
                query.exec(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(pause));
                query = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("delete-locks-other"));
        });
        // The other user holds the pause before the run starts.
        for (int poll = 0; poll < 250 && !locked; ++poll)
            QTest::qWait(20);
        kLogRecorder log;
        const bool deleted = runScope(*world, scope);
        otherUser.join();
        ASSERT_TRUE(locked);
        EXPECT_TRUE(met) << "the run never came to its last statement while the other user held the pause";
        EXPECT_EQ(waited, QStringList()) << "writes outside the run waited for it";
        EXPECT_EQ(failed, QStringList());
        EXPECT_TRUE(deleted) << log.cTexts(eLogHook::Error).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(world->integrityProblems(), QStringList());
    }
}

}  // namespace
}  // namespace deletetest
