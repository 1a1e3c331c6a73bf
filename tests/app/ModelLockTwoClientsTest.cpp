// Two main windows on one repository, each with its own connection, user and machine: the
// model's edit lock as the users meet it through explorer clicks, the close command, the
// model save and the administrator's unlock. On the MariaDB test server (failing when it is
// missing) and on a shared SQLite file.
#include "ModelOpenWorld.h"

#include "explorer/FormEditModel.h"
#include "support/ModalSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace modelopentest {
namespace {

class ModelLockTwoClients : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        Bob = &Env.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    }

    Client& ana() { return Env.first(); }
    Client& bob() { return *Bob; }

    void closeModel(Client& pClient)
    {
        pClient.activate();
        QAction* close = pClient.Window->cAction(QStringLiteral("actModelClose"));
        ASSERT_NE(close, nullptr);
        close->setEnabled(true);
        close->trigger();
        EXPECT_EQ(pClient.model(), nullptr);
    }

    World Env{GetParam()};
    Client* Bob = nullptr;
};

TEST_P(ModelLockTwoClients, SecondOpensReadOnlyNamingTheHolderAndEditsAfterTheFirstCloses)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().model() && ana().model()->LockHeld);
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));

    Env.Messages.clear();
    ASSERT_TRUE(bob().openByClicks(QStringLiteral("M1")));
    TfrmModel* reader = bob().model();
    ASSERT_NE(reader, nullptr) << "a locked model still opens, read-only";
    EXPECT_FALSE(reader->LockHeld);
    EXPECT_FALSE(bob().Window->ModelEditable);
    ASSERT_EQ(Env.Messages.size(), 1);
    EXPECT_TRUE(Env.Messages.front().contains(QStringLiteral("ana (pc-ana)"))) << Env.Messages.front().toStdString();
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));

    // The reader's changes are never written, and closing his window leaves ana's lock alone.
    reader->Changed = true;
    closeModel(bob());
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));

    // Ana closes: her lock goes; now bob may edit.
    closeModel(ana());
    EXPECT_EQ(Env.lockRow().left(1), QStringLiteral("0"));
    Env.Messages.clear();
    ASSERT_TRUE(bob().click(QStringLiteral("M1")));
    ASSERT_NE(bob().model(), nullptr);
    EXPECT_TRUE(bob().model()->LockHeld);
    EXPECT_TRUE(bob().Window->ModelEditable);
    EXPECT_TRUE(Env.Messages.isEmpty());
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));
}

TEST_P(ModelLockTwoClients, AStaleLockIsTakenOverAndTheFormerHoldersSaveWritesNothing)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    TfrmModel* first = ana().model();
    ASSERT_TRUE(first && first->LockHeld);

    // Just under the limit the lock is still fresh.
    Env.ageLock(kModelLockStaleSeconds - 30);
    ASSERT_TRUE(bob().openByClicks(QStringLiteral("M1")));
    ASSERT_NE(bob().model(), nullptr);
    EXPECT_FALSE(bob().model()->LockHeld);
    closeModel(bob());

    Env.ageLock(kModelLockStaleSeconds + 30);
    ASSERT_TRUE(bob().click(QStringLiteral("M1")));
    ASSERT_NE(bob().model(), nullptr);
    EXPECT_TRUE(bob().model()->LockHeld);
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));

    // Ana's window still believes it holds the lock: her save must write nothing and fail.
    ana().activate();
    comTObj* task = nullptr;
    for (comTObj* object : first->cObjects())
        if (object->cObjectOccID == QStringLiteral("STASK1"))
            task = object;
    ASSERT_NE(task, nullptr);
    const QVariant before = Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'"));
    task->Left += 64;
    task->cPositionChanged = true;
    first->Changed = true;
    EXPECT_FALSE(first->cDBModelSave());
    EXPECT_EQ(Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'")), before);
    EXPECT_FALSE(first->LockHeld) << "the window turns read-only";
    EXPECT_TRUE(first->Changed) << "the changes stay in the window";
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));

    // Her close writes nothing either, and bob's lock stays; with her changes unsaved and nobody
    // to answer the question, the window stays too.
    ana().activate();
    ana().Window->cAction(QStringLiteral("actModelClose"))->setEnabled(true);
    ana().Window->cAction(QStringLiteral("actModelClose"))->trigger();
    EXPECT_EQ(ana().model(), first);
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));
    EXPECT_EQ(Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'")), before);
}

TEST_P(ModelLockTwoClients, AReleaseByAnyoneButTheHolderChangesNothing)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().model() && ana().model()->LockHeld);
    const QVariant stamp = Env.value(QStringLiteral("SELECT LastChangeDate FROM dbModel WHERE ModelID='M1'"));
    AdoQuery* query = &bob().services().qryMain;
    const std::pair<QString, QString> strangers[] = {{QStringLiteral("bob"), QStringLiteral("pc-bob")},
                                                     {QStringLiteral("ana"), QStringLiteral("pc-bob")},
                                                     {QStringLiteral("bob"), QStringLiteral("pc-ana")},
                                                     {QString(), QString()}};
    for (const auto& [user, machine] : strangers)
        EXPECT_FALSE(kfgModelLockRelease(query, QStringLiteral("M1"), user, machine)) << user.toStdString();
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
    EXPECT_EQ(Env.value(QStringLiteral("SELECT LastChangeDate FROM dbModel WHERE ModelID='M1'")), stamp);

    // Bob's own opening and switching away do not release it either.
    ASSERT_TRUE(bob().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(bob().click(QStringLiteral("M2")));
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
}

TEST_P(ModelLockTwoClients, TheAdministratorsUnlockClearsALockWhoeverHoldsIt)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().model() && ana().model()->LockHeld);

    // Without the unlock right nothing happens.
    bob().activate();
    kClassMainServices& s = bob().services();
    s.CertifyUser.UserID = QStringLiteral("bob");
    s.CertifyUser.ProfileRights.Right13 = false;
    EXPECT_FALSE(bob().Window->FModelUnlock(QStringLiteral("M1")));
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));

    s.CertifyUser.UserID = kAdministratorID;
    EXPECT_TRUE(bob().Window->FModelUnlock(QStringLiteral("M1")));
    EXPECT_EQ(Env.lockRow().left(1), QStringLiteral("0"));
    EXPECT_FALSE(bob().Window->FModelUnlock(QStringLiteral("NOPE")));

    // Now bob opens it for editing.
    ASSERT_TRUE(bob().openByClicks(QStringLiteral("M1")));
    ASSERT_NE(bob().model(), nullptr);
    EXPECT_TRUE(bob().model()->LockHeld);
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));

    // The holder's own unlock saves and closes his window first, then clears the mark.
    comTObj* task = nullptr;
    for (comTObj* object : bob().model()->cObjects())
        if (object->cObjectOccID == QStringLiteral("STASK1"))
            task = object;
    ASSERT_NE(task, nullptr);
    task->Left += 32;
    task->cPositionChanged = true;
    bob().model()->Changed = true;
    const int before = Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'")).toInt();
    EXPECT_TRUE(bob().Window->FModelUnlock(QStringLiteral("M1")));
    EXPECT_EQ(bob().model(), nullptr);
    EXPECT_NE(Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'")).toInt(), before);
    EXPECT_EQ(Env.lockRow().left(1), QStringLiteral("0"));
}

// The explorer's property dialog of a model that another user edits: what the reader typed is
// written, but the columns that name the lock's holder keep naming him, also when his lock has
// gone stale meanwhile (a takeover is an open's, not a rename's). His saves go on and his close
// frees the model. The holder's own rename stamps the row with his name, as before.
TEST_P(ModelLockTwoClients, AReadersRenameOrDescriptionLeavesTheHoldersLock)
{
    const auto edit = [&](Client& pUser, bool pName, const QString& pTyped) {
        bool shown = false;
        vimotest::onModal<TfrmEditModel>(pUser.Window.get(), [&](TfrmEditModel* pDialog) {
            shown = true;
            vimotest::activate(pDialog);
            QWidget* field = pName ? static_cast<QWidget*>(pDialog->edtName) : pDialog->edtDescription;
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(field, pTyped);
            QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
            if (pDialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                pDialog->reject();
            }
        });
        EXPECT_TRUE(pUser.command("actModelOneRename")) << "the rename command is offered";
        EXPECT_TRUE(shown);
    };
    const auto text = [&](const char* pColumn) {
        return Env.value(QStringLiteral("SELECT %1 FROM dbModel WHERE ModelID='M1'").arg(QLatin1String(pColumn))).toString();
    };
    const struct
    {
        const char* Case;
        bool Name;  // typed into the name, else into the description
        int Age;    // of the holder's lock when the reader saves, in seconds
    } cases[] = {{"name", true, 0}, {"description", false, 0}, {"name over a stale lock", true, kModelLockStaleSeconds + 30}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const QString typed = QStringLiteral(" %1").arg(++round);
        ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
        ASSERT_TRUE(ana().model() && ana().model()->LockHeld);
        ASSERT_TRUE(bob().openByClicks(QStringLiteral("M1")));
        ASSERT_TRUE(bob().model() && !bob().model()->LockHeld);
        if (c.Age > 0)
            Env.ageLock(c.Age);
        const QString name = text("Name"), description = text("Description"), stamp = text("LastChangeDate");
        edit(bob(), c.Name, typed);
        EXPECT_EQ(text("Name"), c.Name ? name + typed : name);
        EXPECT_EQ(text("Description"), c.Name ? description : (description + typed).trimmed());
        EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
        EXPECT_EQ(text("LastChangeDate"), stamp);
        closeModel(bob());

        // The holder's lock still keeps his saves, and his close gives it back.
        ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));
        EXPECT_TRUE(ana().command("actModelSave"));
        EXPECT_FALSE(ana().model()->Changed) << "the holder's save went through";
        EXPECT_TRUE(ana().model()->LockHeld);
        closeModel(ana());
        EXPECT_EQ(Env.lockRow(), QStringLiteral("0|ana|pc-ana"));
    }
    EXPECT_TRUE(std::none_of(Env.Messages.begin(), Env.Messages.end(),
                             [](const QString& pText) { return pText.contains(QStringLiteral("SÓLO LECTURA")); }))
        << Env.Messages.join(QStringLiteral(" | ")).toStdString();

    ASSERT_TRUE(bob().click(QStringLiteral("M1")));
    ASSERT_TRUE(bob().model() && bob().model()->LockHeld);
    edit(bob(), true, QStringLiteral(" propio"));
    EXPECT_TRUE(text("Name").endsWith(QStringLiteral(" propio")));
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));
    closeModel(bob());
    EXPECT_EQ(Env.lockRow(), QStringLiteral("0|bob|pc-bob"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelLockTwoClients, ::testing::Values(Backend::MariaDB, Backend::SQLite),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) {
                             return std::string(backendName(pInfo.param));
                         });

}  // namespace
}  // namespace modelopentest
