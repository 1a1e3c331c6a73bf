// The model's edit lock between two clients of one repository. Runs on SQLite and on the MariaDB
// test server; the MariaDB cases fail when the server is missing.
#include "ModelLoadFixture.h"

#include "core/FormExecuting.h"

#include <QProgressBar>
#include <QScrollBar>

#include <functional>
#include <memory>

namespace {

class ModelLock : public ::testing::TestWithParam<ModelLoadBackend>
{
protected:
    void SetUp() override
    {
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
        World.first().user(QStringLiteral("ana"), QStringLiteral("pc-ana"));
    }

    ModelLoadClient& ana() { return World.first(); }

    ModelLoadWorld World{GetParam()};
};

TEST_P(ModelLock, SecondClientOpensReadOnlyNamingTheHolderUntilTheFirstCloses)
{
    TfrmModel* first = ana().load(QStringLiteral("M1"));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->LockHeld);
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|ana|pc-ana"));

    ModelLoadClient& bob = World.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    World.Messages.clear();
    TfrmModel* second = bob.load(QStringLiteral("M1"));
    ASSERT_NE(second, nullptr) << "a locked model still opens, read-only";
    EXPECT_FALSE(second->LockHeld);
    EXPECT_FALSE(bob.Loader.ModelEditable);
    EXPECT_EQ(second->cObjects().size(), first->cObjects().size());
    ASSERT_EQ(World.Messages.size(), 1);
    EXPECT_TRUE(World.Messages.first().contains(QStringLiteral("ana (pc-ana)"))) << World.Messages.first().toStdString();
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|ana|pc-ana")) << "the reader leaves the holder's lock alone";

    // The same user on another machine is someone else too.
    ModelLoadClient& anaElsewhere = World.addClient(QStringLiteral("ana"), QStringLiteral("laptop"));
    EXPECT_FALSE(anaElsewhere.load(QStringLiteral("M1"))->LockHeld);

    // The holder closes: the view is written and the lock released; now bob may edit.
    ana().activate();
    first->SetZoom(50);
    ASSERT_TRUE(first->cDBModelClose());
    EXPECT_FALSE(first->LockHeld);
    EXPECT_EQ(World.lockRow().left(1), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(World.value(QStringLiteral("SELECT Bench1Value FROM dbModel WHERE ModelID='M1'")).toDouble(), 50.0);
    TfrmModel* again = bob.load(QStringLiteral("M1"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->LockHeld);
    EXPECT_TRUE(bob.Loader.ModelEditable);
    EXPECT_DOUBLE_EQ(again->Zoom, 50.0);
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|bob|pc-bob"));
}

TEST_P(ModelLock, StaleLockIsTakenOverAndTheFormerHolderLosesIt)
{
    TfrmModel* first = ana().load(QStringLiteral("M1"));
    ASSERT_TRUE(first && first->LockHeld);
    ModelLoadClient& bob = World.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));

    // Just under the limit the lock is still fresh.
    World.ageLock(kModelLockStaleSeconds - 30);
    EXPECT_FALSE(bob.load(QStringLiteral("M1"))->LockHeld);

    World.ageLock(kModelLockStaleSeconds + 30);
    TfrmModel* second = bob.load(QStringLiteral("M1"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->LockHeld);
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|bob|pc-bob"));

    // The former holder's ping finds the lock gone: his window turns read-only and says so.
    ana().activate();
    World.Messages.clear();
    EXPECT_FALSE(first->cDBModelPing());
    EXPECT_FALSE(first->LockHeld);
    EXPECT_EQ(World.Messages.size(), 1);
    // Read-only now: its close has nothing to write and says so.
    EXPECT_TRUE(first->cDBModelClose());
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|bob|pc-bob"));

    // The holder's own ping keeps the lock fresh.
    bob.activate();
    World.ageLock(kModelLockStaleSeconds - 10);
    EXPECT_TRUE(second->cDBModelPing());
    World.Messages.clear();
    EXPECT_FALSE(ana().load(QStringLiteral("M1"))->LockHeld);
}

TEST_P(ModelLock, ReleaseByAnyoneButTheHolderChangesNothing)
{
    TfrmModel* first = ana().load(QStringLiteral("M1"));
    ASSERT_TRUE(first && first->LockHeld);
    ModelLoadClient& bob = World.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    const QVariant stamp = World.value(QStringLiteral("SELECT LastChangeDate FROM dbModel WHERE ModelID='M1'"));

    const std::pair<QString, QString> strangers[] = {{QStringLiteral("bob"), QStringLiteral("pc-bob")},
                                                     {QStringLiteral("ana"), QStringLiteral("pc-bob")},
                                                     {QStringLiteral("bob"), QStringLiteral("pc-ana")},
                                                     {QString(), QString()}};
    for (const auto& [user, machine] : strangers) {
        EXPECT_FALSE(kfgModelLockRelease(bob.query(), QStringLiteral("M1"), user, machine)) << user.toStdString();
        EXPECT_FALSE(kfgModelLockRefresh(bob.query(), QStringLiteral("M1"), user, machine)) << user.toStdString();
    }
    // A read-only window's close does not release either.
    TfrmModel* reader = bob.load(QStringLiteral("M1"));
    ASSERT_TRUE(reader && !reader->LockHeld);
    EXPECT_TRUE(reader->cDBModelClose());
    EXPECT_EQ(World.lockRow(), QStringLiteral("1|ana|pc-ana"));
    EXPECT_EQ(World.value(QStringLiteral("SELECT LastChangeDate FROM dbModel WHERE ModelID='M1'")), stamp);

    EXPECT_TRUE(kfgModelLockRelease(ana().query(), QStringLiteral("M1"), QStringLiteral("ana"), QStringLiteral("pc-ana")));
    EXPECT_EQ(World.lockRow().left(1), QStringLiteral("0"));
}

TEST_P(ModelLock, HoldersOwnLockIsTakenAgainAfterACrash)
{
    ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='ana', "
                                          "LastChangeMachine='pc-ana' WHERE ModelID='M1'")));
    World.ageLock(5);
    TfrmModel* window = ana().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->LockHeld);
}

// Opens that meet another client's save and close, or run longer than a lock stays fresh. On the
// test server only: a file's reader holds its writers back for as long as it reads.
class ModelLockDuringOpen : public ModelLock
{
protected:
    void SetUp() override
    {
        ModelLock::SetUp();
        if (HasFatalFailure())
            return;
        World.bigModel(kObjects);
        ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbModel SET FlagOpen=0 WHERE ModelID='MB'")));
        frmExecuting = new TfrmExecuting;
    }
    void TearDown() override
    {
        delete frmExecuting;
        frmExecuting = nullptr;
    }

    // Runs pStep once, while pClient's open has built its first objects.
    void duringOpen(const std::function<void()>& pStep)
    {
        auto done = std::make_shared<bool>(false);
        QObject::connect(frmExecuting->barExecution, &QProgressBar::valueChanged, frmExecuting, [=](int pValue) {
            if (*done || pValue < 20)
                return;
            *done = true;
            pStep();
        });
    }

    // Each object's place in the window against its row.
    QStringList shownAgainstStored(TfrmModel* pWindow)
    {
        QStringList differences;
        for (comTObj* object : pWindow->cObjects()) {
            if (!object->cObjectOccID.startsWith(QStringLiteral("SB")))
                continue;
            const QPoint shown = object->cGetLogicalPosition(pWindow->HorzScrollBar->value(),
                                                             pWindow->VertScrollBar->value(), pWindow->Zoom);
            const QString stored =
                World.value(QStringLiteral("SELECT CONCAT(PositionX, ',', PositionY) FROM dbObjectOcc WHERE ObjectOccID='%1'")
                                .arg(object->cObjectOccID))
                    .toString();
            if (stored != QStringLiteral("%1,%2").arg(shown.x()).arg(shown.y()))
                differences << object->cObjectOccID + QStringLiteral(": shown ") + QString::number(shown.x())
                                   + u',' + QString::number(shown.y()) + QStringLiteral(", stored ") + stored;
        }
        return differences;
    }

    static constexpr int kObjects = 120;
};

TEST_P(ModelLockDuringOpen, AHolderWhoSavesAndClosesWhileAnotherOpensIsNeverWrittenOver)
{
    // Ana holds the model; while bob's open reads it, she moves the last task, saves and closes.
    TfrmModel* first = ana().load(QStringLiteral("MB"));
    ASSERT_TRUE(first && first->LockHeld);
    comTObj* task = TfrmModel::FFindOccurrence(first, QStringLiteral("SB%1").arg(kObjects - 1));
    ASSERT_NE(task, nullptr);
    ModelLoadClient& bob = World.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    duringOpen([&] {
        ana().activate();
        task->Left += 64;
        task->cPositionChanged = true;
        first->Changed = true;
        EXPECT_TRUE(first->cDBModelSave());
        EXPECT_TRUE(first->cDBModelClose());
        bob.activate();
    });
    World.Messages.clear();
    TfrmModel* second = bob.load(QStringLiteral("MB"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(World.lockRow(QStringLiteral("MB")).left(1), QStringLiteral("0")) << "ana let go";
    // Bob asked while ana held it: he reads, but never writes what he was shown.
    EXPECT_FALSE(second->LockHeld);
    ASSERT_EQ(World.Messages.size(), 1);
    EXPECT_TRUE(World.Messages.first().contains(QStringLiteral("ana (pc-ana)"))) << World.Messages.first().toStdString();
    // Opened again now, for editing, it shows ana's rows.
    bob.Window.reset();
    TfrmModel* again = bob.load(QStringLiteral("MB"));
    ASSERT_TRUE(again && again->LockHeld);
    EXPECT_EQ(shownAgainstStored(again), QStringList());
}

TEST_P(ModelLockDuringOpen, AnOpenLongerThanALockStaysFreshKeepsTheLockFresh)
{
    // The rows take longer to read than a lock stays fresh: here the lock is made as old as that
    // in the middle of the open.
    ModelLoadClient& bob = World.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    bob.Loader.LockKeepInterval = 0;
    duringOpen([&] { World.ageLock(kModelLockStaleSeconds + 60, QStringLiteral("MB")); });
    TfrmModel* window = bob.load(QStringLiteral("MB"));
    ASSERT_TRUE(window && window->LockHeld);
    EXPECT_EQ(World.lockRow(QStringLiteral("MB")), QStringLiteral("1|bob|pc-bob"));
    // Nobody takes it over at the end of the open.
    World.Messages.clear();
    ModelLoadClient& carla = World.addClient(QStringLiteral("carla"), QStringLiteral("pc-carla"));
    TfrmModel* other = carla.load(QStringLiteral("MB"));
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->LockHeld);
    EXPECT_EQ(World.lockRow(QStringLiteral("MB")), QStringLiteral("1|bob|pc-bob"));
}

INSTANTIATE_TEST_SUITE_P(Server, ModelLockDuringOpen, ::testing::Values(ModelLoadBackend::MariaDB),
                         [](const ::testing::TestParamInfo<ModelLoadBackend>&) { return std::string("MariaDB"); });

INSTANTIATE_TEST_SUITE_P(Backends, ModelLock, ::testing::Values(ModelLoadBackend::SQLite, ModelLoadBackend::MariaDB),
                         [](const ::testing::TestParamInfo<ModelLoadBackend>& pInfo) {
                             return pInfo.param == ModelLoadBackend::SQLite ? std::string("SQLite")
                                                                            : std::string("MariaDB");
                         });

}  // namespace
