// The open model's lock refresh: only the window that holds the lock rewrites the lock's time, so a
// reader never keeps alive (or takes) a lock that is not his. Runs on SQLite and on the MariaDB test
// server; the MariaDB case fails when the server is missing.
#include "ModelLoadFixture.h"

namespace {

class ModelLockRefresh : public ::testing::TestWithParam<ModelLoadBackend>
{
protected:
    void SetUp() override
    {
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
        World.first().user(QStringLiteral("ana"), QStringLiteral("pc-ana"));
    }

    QVariant stamp() { return World.value(QStringLiteral("SELECT LastChangeDate FROM dbModel WHERE ModelID='M1'")); }

    ModelLoadWorld World{GetParam()};
};

}  // namespace

TEST_P(ModelLockRefresh, OnlyTheHolderWritesTheStamp)
{
    ModelLoadClient& ana = World.first();
    TfrmModel* holder = ana.load(QStringLiteral("M1"));
    ASSERT_TRUE(holder && holder->LockHeld);
    ModelLoadClient& bob = World.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    TfrmModel* reader = bob.load(QStringLiteral("M1"));
    ASSERT_TRUE(reader && !reader->LockHeld);

    // The holder has not pinged for longer than the limit.
    World.ageLock(kModelLockStaleSeconds + 30);
    const QVariant old = stamp();
    World.Messages.clear();
    EXPECT_FALSE(reader->cDBModelPing());
    EXPECT_EQ(stamp(), old) << "a read-only window writes nothing";
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|ana|pc-ana"));
    EXPECT_TRUE(World.Messages.isEmpty());

    ana.activate();
    EXPECT_TRUE(holder->cDBModelPing());
    EXPECT_NE(stamp(), old);
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|ana|pc-ana"));
    // The fresh stamp keeps the lock: another client still opens the model read-only.
    ModelLoadClient& carl = World.addClient(QStringLiteral("carl"), QStringLiteral("pc-carl"));
    EXPECT_FALSE(carl.load(QStringLiteral("M1"))->LockHeld);

    // A model row deleted meanwhile: false, nothing is raised; nobody else holds the model, so
    // the window keeps its lock and the next tick tries again.
    ana.activate();
    ASSERT_TRUE(World.exec(QStringLiteral("DELETE FROM dbModel WHERE ModelID='M1'")));
    World.Messages.clear();
    EXPECT_FALSE(holder->cDBModelPing());
    EXPECT_TRUE(holder->LockHeld);
    EXPECT_FALSE(holder->LockLost);
    EXPECT_FALSE(holder->cDBModelPing());
    EXPECT_TRUE(World.Messages.isEmpty());
}

TEST_P(ModelLockRefresh, WindowWithoutAModelWritesNothing)
{
    World.first().activate();
    const QVariant old = stamp();
    TfrmModel blank;
    EXPECT_FALSE(blank.cDBModelPing());
    blank.LockHeld = true;
    EXPECT_FALSE(blank.cDBModelPing());
    EXPECT_EQ(stamp(), old);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelLockRefresh,
                         ::testing::Values(ModelLoadBackend::SQLite, ModelLoadBackend::MariaDB),
                         [](const ::testing::TestParamInfo<ModelLoadBackend>& pInfo) {
                             return pInfo.param == ModelLoadBackend::SQLite ? std::string("SQLite")
                                                                            : std::string("MariaDB");
                         });
