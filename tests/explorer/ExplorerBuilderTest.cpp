// The explorer builder on real repositories: capacities with their messages, repairs only for a
// user who may change the project, a failed build that says so, and the lock sweep that frees
// stale locks and this user's own locks on this machine only (SQLite and MariaDB).
#include "explorer/FormProjectTree.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/TDateTime.h"
#include "repository/kModelLock.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kClassUserWorking.h"
#include "support/DbBackend.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

using vimotest::DbBackend;

namespace {

// Catches the program's message texts for as long as an instance lives, in the order they arrive,
// so a test can compare them as a list. It hooks in twice: the plain message handler and the
// system window registration both end in Texts. These registrations are global, so keep one
// instance alive at a time and create it after the seeding whose messages are of no interest.
class ebMessages : public kMessageWindow
{
public:
    ebMessages()
    {
        // The handler holds a bare pointer to this object, which is why the destructor has to take
        // it out again.
        kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; });
        kfgRegisterSystemWindows(this, nullptr);
    }
    // Undoes both registrations. Without this, a message shown after the test body would be
    // written into a destroyed object.
    ~ebMessages() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int) override { Texts << pText; }
    // Title and text become one entry joined by a line break, so a titled message counts once when
    // a test checks the size of Texts, and a search with contains finds words from either part.
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override
    {
        Texts << pTitle + QStringLiteral("\r\n") + pText;
    }
    // Returns at once, so a message asked for as a modal window cannot stop the test run waiting
    // for a click.
    void cShowModal() override {}
    QStringList Texts;
};

// A new repository on the backend, with a tree and a builder working on it.
struct ebWorld
{
    // Throws instead of using test assertions, because a half-made world is of no use to the test
    // body. A MariaDB server that is not available therefore fails the test with the reported
    // problem as text; it does not skip it.
    explicit ebWorld(DbBackend pBackend)
    {
        if (pBackend == DbBackend::SQLite) {
            connection = std::make_unique<AdoConnection>();
            connection->cSetDriver(AdoDriver::SQLite);
            // A new directory for each world keeps repositories of different tests and loop passes
            // apart.
            connection->cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        } else {
            const vimotest::MariaDbAddress address = vimotest::mariaDb();
            if (!address.valid)
                throw std::runtime_error(address.problem.toStdString());
            QString problem;
            scratch = vimotest::createMariaDbDatabase(&problem);
            if (scratch.isEmpty())
                throw std::runtime_error(problem.toStdString());
            connection = std::make_unique<AdoConnection>();
            connection->cSetDriver(AdoDriver::MariaDB);
            connection->cSetServer(address.host);
            connection->cSetPort(address.port);
            connection->cSetUserName(address.user);
            connection->cSetPassword(address.password);
            connection->cSetDatabaseName(scratch);
        }
        QString error;
        if (!vimotest::createRepository(*connection, &error, QStringLiteral("builder-admin")))
            throw std::runtime_error(error.toStdString());
        // The query works on this connection, so it is made once the repository exists and has to
        // be released before the connection closes.
        query = std::make_unique<AdoQuery>(connection.get());
        builder.FSetParameters(query.get(), &tree, true, nullptr, QStringLiteral("ana"));
        // The user ana and the machine box-a together are the identity that the lock sweep test
        // plays against: a lock with both values is this user's own, one with ana and box-b is
        // not.
        builder.MachineName = QStringLiteral("box-a");
    }
    // The order matters: first the query lets go of the connection, then the connection closes,
    // and only then is the scratch database dropped. The scratch name is empty for SQLite, so
    // nothing is dropped there.
    ~ebWorld()
    {
        query.reset();
        connection->cClose();
        if (!scratch.isEmpty())
            vimotest::dropMariaDbDatabase(scratch);
    }
    // Like group and model, throws when the insert reports failure, so a test never goes on with
    // part of its data.
    void project(const QString& pId, const QString& pName)
    {
        if (!kfgInsertDatabase(query.get(), pId, pName, QString(), QStringLiteral("t"), QStringLiteral("m")))
            throw std::runtime_error("project");
    }
    void group(const QString& pProject, const QString& pId, const QString& pName)
    {
        if (!kfgInsertGroup(query.get(), pId, pName, pProject, QString(), QStringLiteral("t"), QStringLiteral("m")))
            throw std::runtime_error("group");
    }
    // The level is stored as given and is not worked out from the parent. That lets a test write
    // rows that contradict each other, such as level 3 under a level 1 parent. An empty parent is
    // used for first-level models.
    void model(const QString& pGroup, const QString& pId, const QString& pParent, const QString& pName, int pLevel)
    {
        if (!kfgInsertModel(query.get(), pId, pGroup, pParent, pName, 20, pLevel, QString(), QStringLiteral("t"),
                            QStringLiteral("m")))
            throw std::runtime_error("model");
    }
    QString text(const QString& pSql, const QString& pId)
    {
        if (!kfgQueryOpen(query.get(), pSql, {{QStringLiteral("ID"), pId}}) || query->RecordCount() < 1)
            return QStringLiteral("<none>");
        return query->Fields(0)->AsString();
    }
    // Builds the project node the way the main window does on a selection.
    QTreeWidgetItem* buildProject(const QString& pId, bool pRepair)
    {
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (kfgTreeNodeID(tree.topLevelItem(i)) == pId)
                node = tree.topLevelItem(i);
        if (!node)
            node = kfgExplorerNodeAdd(&tree, nullptr, 0, pId, pId);
        // Hands the builder its own current user again, so only the target node changes from one
        // build to the next.
        builder.FSetParameters(query.get(), &tree, true, node, builder.UserID);
        // Set on each call, before the build, so the right given to an earlier build does not
        // carry over.
        builder.RepairAllowed = pRepair;
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        // The node is returned even after a failed build.
        EXPECT_TRUE(builder.FBuildProject()) << builder.LastError.toStdString();
        return node;
    }

    // Members are destroyed in reverse order, so the builder goes before the tree it was given a
    // pointer to. Keep the tree declared above the builder, and the connection above the query.
    std::unique_ptr<AdoConnection> connection;
    std::unique_ptr<AdoQuery> query;
    QString scratch;
    QTreeWidget tree;
    TfrmProjectTree builder;
};

// A null node gives an empty list, the same as a node without children. A check for an empty list
// therefore needs an earlier check that the node exists.
QStringList ebChildren(const QTreeWidgetItem* pNode)
{
    QStringList names;
    for (int i = 0; pNode && i < pNode->childCount(); ++i)
        names << pNode->child(i)->text(0);
    return names;
}

// Passes null through, so lookups can be nested by name, such as group and then model, without a
// test at each step. With equal names the first sibling wins.
QTreeWidgetItem* ebChild(QTreeWidgetItem* pNode, const QString& pName)
{
    for (int i = 0; pNode && i < pNode->childCount(); ++i)
        if (pNode->child(i)->text(0) == pName)
            return pNode->child(i);
    return nullptr;
}

// A model's group and level as one text.
QString ebPlace(ebWorld& pWorld, const QString& pId)
{
    return pWorld.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID=:ID"), pId) + QStringLiteral("/")
           + pWorld.text(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID=:ID"), pId);
}

}  // namespace

// Three builds of the same five models: one that may not write, one that repairs, and one that
// reads the repaired rows. The repairing build still counts the error it found, so only the third
// build is expected to report none.
TEST(ExplorerBuilder, RepairsLevelsAndGroupsOnlyForAUserWhoMayChangeTheProject)
{
    ebWorld world(DbBackend::SQLite);
    world.project(QStringLiteral("D-1"), QStringLiteral("Uno"));
    world.group(QStringLiteral("D-1"), QStringLiteral("G-A"), QStringLiteral("A"));
    world.group(QStringLiteral("D-1"), QStringLiteral("G-B"), QStringLiteral("B"));
    world.group(QStringLiteral("D-1"), QStringLiteral("G-C"), QStringLiteral("C"));
    world.model(QStringLiteral("G-A"), QStringLiteral("M-A1"), QString(), QStringLiteral("A1"), 1);
    // A sub-level model whose parent lives in another group.
    world.model(QStringLiteral("G-A"), QStringLiteral("M-A2"), QStringLiteral("M-B1"), QStringLiteral("A2"), 2);
    world.model(QStringLiteral("G-B"), QStringLiteral("M-B1"), QString(), QStringLiteral("B1"), 1);
    // A level-3 model right under a first-level model: a gap in the levels.
    world.model(QStringLiteral("G-C"), QStringLiteral("M-C1"), QString(), QStringLiteral("C1"), 1);
    world.model(QStringLiteral("G-C"), QStringLiteral("M-C3"), QStringLiteral("M-C1"), QStringLiteral("C3"), 3);

    // Without the right to change the project the tree is built and nothing is written.
    QTreeWidgetItem* project = world.buildProject(QStringLiteral("D-1"), false);
    // Two models are out of place, A2 by its group and C3 by its level, yet one error is expected.
    // ErrorCount is thus not a count of misplaced models.
    EXPECT_EQ(world.builder.ErrorCount, 1);
    EXPECT_EQ(ebChildren(ebChild(project, QStringLiteral("A"))), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(ebChildren(ebChild(project, QStringLiteral("C"))), QStringList{QStringLiteral("C1")});
    // The check above has shown that C1 is in the tree, so the empty list means that C3 was left
    // out and not that its parent is missing.
    EXPECT_EQ(ebChildren(ebChild(ebChild(project, QStringLiteral("C")), QStringLiteral("C1"))), QStringList{});
    EXPECT_EQ(ebPlace(world, QStringLiteral("M-A2")), QStringLiteral("G-A/2"));
    EXPECT_EQ(ebPlace(world, QStringLiteral("M-C3")), QStringLiteral("G-C/3"));

    // With it, the model moves into its parent's group and the gap is closed.
    world.buildProject(QStringLiteral("D-1"), true);
    EXPECT_EQ(world.builder.ErrorCount, 1);
    // A2 keeps its level 2 and only changes group, from G-A to the G-B of its parent M-B1.
    EXPECT_EQ(ebPlace(world, QStringLiteral("M-A2")), QStringLiteral("G-B/2"));
    // C3 stays in its group and goes from level 3 to 2, one below its parent C1 at level 1.
    EXPECT_EQ(ebPlace(world, QStringLiteral("M-C3")), QStringLiteral("G-C/2"));

    // The next build shows both under their parents.
    world.buildProject(QStringLiteral("D-1"), true);
    EXPECT_EQ(world.builder.ErrorCount, 0);
    EXPECT_EQ(ebChildren(ebChild(ebChild(project, QStringLiteral("B")), QStringLiteral("B1"))), QStringList{QStringLiteral("A2")});
    EXPECT_EQ(ebChildren(ebChild(ebChild(project, QStringLiteral("C")), QStringLiteral("C1"))), QStringList{QStringLiteral("C3")});
    // A1, A2, B1, C1 and C3: with the repairs stored, no model is left out.
    EXPECT_EQ(world.builder.PlacedCount, 5);
}

TEST(ExplorerBuilder, LargeGroupsAreReadWhole)
{
    ebWorld world(DbBackend::SQLite);
    world.project(QStringLiteral("D-1"), QStringLiteral("Uno"));
    world.group(QStringLiteral("D-1"), QStringLiteral("G-A"), QStringLiteral("A"));
    // One model written as the program writes it, then copied in the database under the other
    // ids and names: writing each through the record functions costs seconds under the sanitizers.
    world.model(QStringLiteral("G-A"), QStringLiteral("M-000000"), QString(), QStringLiteral("Modelo 0"), 1);
    {
        // The copy runs on the world's own connection. The block ends both queries before the
        // builder starts to read.
        QSqlDatabase& db = world.connection->database();
        QSqlQuery info(db);
        // The column list is read from the table itself, so the copied rows stay complete when
        // dbModel gains a column. Field 1 of each result row is the column name.
        ASSERT_TRUE(info.exec(QStringLiteral("PRAGMA table_info(dbModel)")));
        QStringList columns, values;
        while (info.next()) {
            const QString column = info.value(1).toString();
            columns << column;
            // Values are added in step with the columns, since the INSERT matches them by
            // position. For i = 1 the id becomes M-000001 and the name Modelo 1; the other columns
            // come unchanged from the source row.
            values << (column == QStringLiteral("ModelID")  ? QStringLiteral("printf('M-%06d', n.i)")
                       : column == QStringLiteral("Name") ? QStringLiteral("'Modelo ' || n.i")
                                                           : QStringLiteral("m.") + column);
        }
        // If either name were spelled differently in the table, its column would be copied
        // unchanged and the rows would not get ids or names of their own.
        ASSERT_TRUE(columns.contains(QStringLiteral("ModelID")) && columns.contains(QStringLiteral("Name")));
        QSqlQuery copy(db);
        // The recursion starts at 1 and adds one while i is below 50009, so it yields 1 to 50009.
        // The WHERE on M-000000 keeps the source to one row, which gives one copy per number. Both
        // lists go in through a single arg call, so the %06d inside the values is not taken for a
        // place marker.
        ASSERT_TRUE(copy.exec(QStringLiteral("INSERT INTO dbModel (%1) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                             "FROM n WHERE i < 50009) SELECT %2 FROM n, dbModel m WHERE m.ModelID = "
                                             "'M-000000'")
                                  .arg(columns.join(u','), values.join(u','))))
            << copy.lastError().text().toStdString();
        ASSERT_EQ(copy.numRowsAffected(), 50009);
    }
    QTreeWidgetItem* project = world.buildProject(QStringLiteral("D-1"), true);
    // The 50009 copies and the model they were made from. All are first-level models, so they hang
    // directly under the only group.
    EXPECT_EQ(project->child(0)->childCount(), 50010) << "no group is cut short";
    EXPECT_EQ(world.builder.ModelCount, 50010);
    EXPECT_EQ(world.builder.PlacedCount, 50010);
}

TEST(ExplorerBuilder, CapacitiesAreCheckedWithTheirMessages)
{
    struct Case { int projects; bool message; int shown; };
    // The two cases sit on either side of the limit: 600 projects pass silently, while 601 bring
    // the message and the tree stops at 600. Each pass has its own world, so the counts do not add
    // up.
    for (const Case c : {Case{600, false, 600}, Case{601, true, 600}}) {
        ebWorld world(DbBackend::SQLite);
        {
            // One transaction for the whole seed, in place of a commit per row. It is committed
            // before the builder reads.
            AdoTransaction unit(*world.connection);
            for (int i = 0; i < c.projects; ++i)
                world.project(QStringLiteral("D-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("P %1").arg(i));
            unit.cCommit();
        }
        ebMessages messages;
        world.builder.FSetParameters(world.query.get(), &world.tree, true, nullptr, QStringLiteral("mvimo"));
        // Reaching a capacity is not a failure: the build returns true with 601 projects as well.
        // Passing true lists projects although no view was written to dbUserDatabase for this
        // user.
        EXPECT_TRUE(world.builder.cBuildTreeInitial(true));
        EXPECT_EQ(world.tree.topLevelItemCount(), c.shown) << c.projects;
        EXPECT_EQ(messages.Texts, c.message ? QStringList{QStringLiteral("Excessive quantity of projects - Limit is 600")}
                                            : QStringList{})
            << c.projects;
    }

    ebWorld world(DbBackend::SQLite);
    world.project(QStringLiteral("D-1"), QStringLiteral("Uno"));
    {
        AdoTransaction unit(*world.connection);
        // Exactly 1000 groups, G-0000 to G-0999. Unlike the projects, where 600 are still silent,
        // the group message is already expected when the count equals the limit.
        for (int i = 0; i < 1000; ++i)
            world.group(QStringLiteral("D-1"), QStringLiteral("G-%1").arg(i, 4, 10, QLatin1Char('0')),
                        QStringLiteral("Grupo %1").arg(i, 4, 10, QLatin1Char('0')));
        // Placed in the last group on purpose: finding it in the tree shows that the group at the
        // limit is still filled, not just listed.
        world.model(QStringLiteral("G-0999"), QStringLiteral("M-1"), QString(), QStringLiteral("Ultimo"), 1);
        unit.cCommit();
    }
    ebMessages messages;
    QTreeWidgetItem* project = world.buildProject(QStringLiteral("D-1"), true);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Excessive quantity of groups in a project - Limit is 1000")});
    ASSERT_EQ(project->childCount(), 1000);
    EXPECT_EQ(ebChildren(ebChild(project, QStringLiteral("Grupo 0999"))), QStringList{QStringLiteral("Ultimo")});
}

TEST(ExplorerBuilder, VisibleProjectsFollowTheUsersViewsOfToday)
{
    ebWorld world(DbBackend::SQLite);
    world.project(QStringLiteral("D-1"), QStringLiteral("Visto"));
    world.project(QStringLiteral("D-2"), QStringLiteral("Vencido"));
    world.project(QStringLiteral("D-3"), QStringLiteral("Ajeno"));
    const QDateTime now = QDateTime::currentDateTime();
    // Writes one view, with its dates given in days from now. The expected result of 1 is the
    // number of rows written.
    const auto view = [&](int pRight, const QString& pUser, const QString& pProject, int pFromDays, int pToDays) {
        ASSERT_EQ(kfgQueryExec(world.query.get(),
                               QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, DateSince, DateUntil)"
                                              " VALUES (:R, :U, :D, :S, :T)"),
                               {{QStringLiteral("R"), pRight},
                                {QStringLiteral("U"), pUser},
                                {QStringLiteral("D"), pProject},
                                {QStringLiteral("S"), now.addDays(pFromDays).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                {QStringLiteral("T"), now.addDays(pToDays).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}}),
                  1);
    };
    // Only the first view matches: it is ana's and runs from yesterday to tomorrow. The second is
    // ana's but ended yesterday, and the third is valid today but belongs to luis.
    view(1, QStringLiteral("ana"), QStringLiteral("D-1"), -1, 1);
    view(2, QStringLiteral("ana"), QStringLiteral("D-2"), -5, -1);
    view(3, QStringLiteral("luis"), QStringLiteral("D-3"), -1, 1);
    world.builder.FSetParameters(world.query.get(), &world.tree, true, nullptr, QStringLiteral("ana"));
    ASSERT_TRUE(world.builder.cBuildTreeInitial(false));
    ASSERT_EQ(world.tree.topLevelItemCount(), 1);
    EXPECT_EQ(world.tree.topLevelItem(0)->text(0), QStringLiteral("Visto"));
    // A user id with a quote is a value, never part of the statement.
    world.builder.FSetParameters(world.query.get(), &world.tree, true, nullptr, QStringLiteral("x' OR '1'='1"));
    ASSERT_TRUE(world.builder.cBuildTreeInitial(false));
    // Pasted into the SQL, the OR would hold for each row and bring projects back. The tree still
    // held Visto from the build before, so zero also shows that a rebuild clears old nodes.
    EXPECT_EQ(world.tree.topLevelItemCount(), 0);
}

TEST(ExplorerBuilder, FailedBuildsSaySoInsteadOfShowingAnEmptyTree)
{
    ebWorld world(DbBackend::SQLite);
    world.project(QStringLiteral("D-1"), QStringLiteral("Uno"));
    world.group(QStringLiteral("D-1"), QStringLiteral("G-A"), QStringLiteral("A"));
    // A DROP has no row count worth comparing, so the check only asks that the result is not
    // negative.
    ASSERT_GE(kfgQueryExec(world.query.get(), QStringLiteral("DROP TABLE dbModel")), 0);
    ebMessages messages;
    world.builder.FSetParameters(world.query.get(), &world.tree, true, nullptr, QStringLiteral("mvimo"));
    // The initial build reads no model: it still works.
    ASSERT_TRUE(world.builder.cBuildTreeInitial(true));
    ASSERT_EQ(world.tree.topLevelItemCount(), 1);
    // The project node comes from the initial build, which is why that build has to succeed first.
    // The node is the target that FBuildProject works on.
    world.builder.FSetParameters(world.query.get(), &world.tree, true, world.tree.topLevelItem(0), QStringLiteral("mvimo"));
    EXPECT_FALSE(world.builder.FBuildProject());
    ASSERT_FALSE(messages.Texts.isEmpty());
    // Looks at the last message only, so others may come before it. The text must name the project
    // that could not be read.
    EXPECT_TRUE(messages.Texts.back().contains(QStringLiteral("No se pudo leer el proyecto Uno")))
        << messages.Texts.back().toStdString();
    // A failed build must leave the tree able to repaint, or the window would stay frozen after
    // the message.
    EXPECT_TRUE(world.tree.updatesEnabled());

    // Emptied so that the size check below counts only the messages of the next build.
    messages.Texts.clear();
    // The project table is still there. Losing the groups alone is enough to make the initial
    // build fail.
    ASSERT_GE(kfgQueryExec(world.query.get(), QStringLiteral("DROP TABLE dbGroup")), 0);
    EXPECT_FALSE(world.builder.cBuildTreeInitial(true));
    // The tree held one project before this call, so a failed initial build does not leave the old
    // nodes standing. The message is what tells this empty tree from a user without projects.
    EXPECT_EQ(world.tree.topLevelItemCount(), 0);
    EXPECT_TRUE(world.tree.isEnabled());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.front().contains(QStringLiteral("No se pudo leer los proyectos")));
}

// Holds no state; it only carries the backend as parameter, and each run builds its own world from
// it.
class ExplorerLockSweep : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(ExplorerLockSweep, FreesStaleLocksAndThisUsersOwnOnThisMachineOnly)
{
    ebWorld world(GetParam());
    world.project(QStringLiteral("D-1"), QStringLiteral("Uno"));
    world.project(QStringLiteral("D-2"), QStringLiteral("Dos"));
    world.group(QStringLiteral("D-1"), QStringLiteral("G-A"), QStringLiteral("A"));
    world.group(QStringLiteral("D-2"), QStringLiteral("G-Z"), QStringLiteral("Z"));
    // Taken from the database and used both to date the locks and to call the sweep. The ages are
    // therefore exact to the second, however long the seeding takes.
    const QDateTime now = TDateTimeToQDateTime(kClassUserWorking::cDatabaseNow(world.query.get()));
    // The age is in seconds before now, and a negative age stands for a lock without a date. The
    // last field tells whether the sweep should free the lock.
    struct Lock { const char* id; const char* group; int flag; const char* user; const char* machine; int age; bool freed; };
    // With a limit of 120 seconds, age 120 stays and 121 goes. A lock of ana on box-a goes even at
    // age 0, while her lock on box-b is judged by age and stays at 5. A lock without a date counts
    // as stale. A model that is not open and one in another project stay untouched even at age
    // 500.
    const Lock locks[] = {
        {"M-FRESH-OTHER", "G-A", 1, "luis", "box-b", 10, false},
        {"M-EDGE", "G-A", 1, "luis", "box-b", 120, false},
        {"M-STALE-OTHER", "G-A", 1, "luis", "box-b", 121, true},
        {"M-OWN", "G-A", 1, "ana", "box-a", 0, true},
        {"M-OWN-ELSEWHERE", "G-A", 1, "ana", "box-b", 5, false},
        {"M-NO-DATE", "G-A", 1, "luis", "box-b", -1, true},
        {"M-OPEN-NOT", "G-A", 0, "luis", "box-b", 500, false},
        {"M-OTHER-PROJECT", "G-Z", 1, "luis", "box-b", 500, false},
    };
    for (const Lock& lock : locks) {
        world.model(QLatin1String(lock.group), QLatin1String(lock.id), QString(), QLatin1String(lock.id), 1);
        const QVariant date = lock.age < 0 ? QVariant()
                                           : QVariant(now.addSecs(-lock.age).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // The lock columns are written directly, after the model exists, so user, machine and date
        // are exactly those of the table.
        ASSERT_EQ(kfgQueryExec(world.query.get(),
                               QStringLiteral("UPDATE dbModel SET FlagOpen=:F, LastChangeUser=:U, LastChangeMachine=:M,"
                                              " LastChangeDate=:D WHERE ModelID=:ID"),
                               {{QStringLiteral("F"), lock.flag},
                                {QStringLiteral("U"), QLatin1String(lock.user)},
                                {QStringLiteral("M"), QLatin1String(lock.machine)},
                                {QStringLiteral("D"), date},
                                {QStringLiteral("ID"), QLatin1String(lock.id)}}),
                  1);
    }
    // Three: M-STALE-OTHER, M-OWN and M-NO-DATE.
    EXPECT_EQ(world.builder.FReleaseStaleLocksAt(QStringLiteral("D-1"), 120, now), 3);
    for (const Lock& lock : locks) {
        const QString flag = world.text(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID=:ID"), QLatin1String(lock.id));
        // A lock swept still names its program (kModelLockSwept); the others stay as they were.
        const QString expected = lock.flag == 1 ? (lock.freed ? QString::number(kModelLockSwept) : QStringLiteral("1"))
                                                : QString::number(lock.flag);
        EXPECT_EQ(flag, expected) << lock.id;
    }

    // The sweep the build runs itself uses the database's clock: a fresh lock of another user stays.
    world.buildProject(QStringLiteral("D-1"), false);
    EXPECT_EQ(world.text(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID=:ID"), QStringLiteral("M-FRESH-OTHER")),
              QStringLiteral("1"));
    // Its age of 500 seconds is over the limit used above, but it belongs to D-2, and building D-1
    // must not touch the locks of another project.
    EXPECT_EQ(world.text(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID=:ID"), QStringLiteral("M-OTHER-PROJECT")),
              QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ExplorerLockSweep, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const ::testing::TestParamInfo<DbBackend>& pInfo) {
                             // The backend name becomes the end of the test name, so it has to be
                             // unique and made of letters, digits or underscores only.
                             return std::string(vimotest::dbBackendName(pInfo.param));
                         });

// A single sweep is capped, and what is left over waits for the next call.
TEST(ExplorerBuilder, OneSweepFreesAtMostNinetyNineLocks)
{
    ebWorld world(DbBackend::SQLite);
    world.project(QStringLiteral("D-1"), QStringLiteral("Uno"));
    world.group(QStringLiteral("D-1"), QStringLiteral("G-A"), QStringLiteral("A"));
    {
        AdoTransaction unit(*world.connection);
        for (int i = 0; i < 150; ++i)
            world.model(QStringLiteral("G-A"), QStringLiteral("M-%1").arg(i, 3, 10, QLatin1Char('0')), QString(),
                        QStringLiteral("m"), 1);
        unit.cCommit();
    }
    // No WHERE, so each of the 150 models gets the same old lock. The user is luis and not ana, so
    // the locks are freed for their age and not as the user's own.
    ASSERT_EQ(kfgQueryExec(world.query.get(), QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='luis',"
                                                             " LastChangeDate='2020-01-01 00:00:00'")),
              150);
    // The local clock is good enough here: the locks are years old, so a small difference from the
    // database's clock changes nothing.
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(world.builder.FReleaseStaleLocksAt(QStringLiteral("D-1"), 120, now), 99);
    // 150 less the 99 already freed. A lock that was swept is not counted a second time.
    EXPECT_EQ(world.builder.FReleaseStaleLocksAt(QStringLiteral("D-1"), 120, now), 51);
}
