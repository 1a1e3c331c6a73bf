// Two administrators at once: while one saves an account, a profile or a view through its
// editor, another administrator's program (a connection of its own, in a thread of this test)
// writes the same id, profile name or view and commits a moment later. The editor waits for the
// other's write and answers with the editors' own refusal, shown once no transaction (and so no
// lock) is open; one row is made, never two. On SQLite and on the MariaDB test server.
#include "account/FormEditAccount.h"
#include "account/FormEditProfile.h"
#include "account/FormEditRole.h"
#include "core/FormWriterWait.h"
#include "support/OtherWriter.h"

#include "AdminFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Every message the editors show, with whether the main connection had a transaction open then.
class LockWatchingRecorder : public AdminRecorder
{
public:
    explicit LockWatchingRecorder(AdoConnection& pConnection) : Connection(pConnection) {}
    void FSetMessage(const QString& pText, int pKind) override
    {
        ShownInTransaction = ShownInTransaction || Connection.InTransaction();
        AdminRecorder::FSetMessage(pText, pKind);
    }
    AdoConnection& Connection;
    bool ShownInTransaction = false;
};

// The other administrator: on a connection of his own to the same repository, in a thread, he
// takes the writers' lock of pName, runs pSql, says so, holds on for a moment and commits.
class OtherAdministrator : public vimotest::OtherWriter
{
public:
    OtherAdministrator(AdminRepository& pRepo, const QString& pName, const QString& pTable, const QString& pSql)
        : OtherWriter(*pRepo.Services.Connection,
                      pRepo.Backend == DbBackend::MariaDB ? vimotest::mariaDb().password : QString(), pName, pTable, pSql)
    {
    }
};

// The editor filled by pFill, then saved with its button while the other administrator holds
// the lock; an editor left open is closed. The other must have written without a fault.
template <typename Editor>
void saveWhileTheOtherHolds(Editor& pEditor, OtherAdministrator& pOther, const std::function<void()>& pFill)
{
    QTimer::singleShot(0, &pEditor, [&] {
        pFill();
        pOther.waitUntilHolding();
        QTest::mouseClick(pEditor.btnSave, Qt::LeftButton);
        if (pEditor.isVisible())
            pEditor.reject();
    });
    pEditor.cShowModal();
    EXPECT_TRUE(pOther.finish().isEmpty());
}

int indexOfId(const QComboBox* pIds, const QString& pId)
{
    return pIds->findText(pId, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

class AdminAtOnce : public testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Repo.Problem.isEmpty()) << Repo.Problem.toStdString();
        Repo.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto uno"));
        ASSERT_TRUE(Repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    }

    // What the editor showed after its save, and that none of it came while a lock was held.
    void expectRefusedWith(const QString& pText, int pKind)
    {
        ASSERT_EQ(Recorder.Messages.size(), 1u) << Recorder.texts().join(u'\n').toStdString();
        EXPECT_EQ(Recorder.Messages[0].first, pKind);
        EXPECT_EQ(Recorder.Messages[0].second, pText);
        EXPECT_FALSE(Recorder.ShownInTransaction) << "a box was shown while the writers' lock was held";
        EXPECT_FALSE(Repo.Services.Connection->InTransaction());
    }

    AdminRepository Repo{GetParam()};
    LockWatchingRecorder Recorder{*Repo.Services.Connection};
};

const QString kUserExists = QStringLiteral(" CUENTA DE USUARIO \r\n \r\n Usuario ya existe \r\n \r\n Intentar otro usuario ");
const QString kOtherAccount = QStringLiteral(
    "INSERT INTO dbUser (UserID, UserPassword, FullName, Email, OptionStrongPassword, OptionDenyWinLogin) "
    "VALUES ('nuevo', 'x', 'Otro nuevo', 'Analista', 0, 1)");

TEST_P(AdminAtOnce, AnAccountTheOtherIsCreatingIsRefusedAsExisting)
{
    TfrmEditAccount editor;
    editor.cCreateMode = true;
    OtherAdministrator other(Repo, kfgUserIdWriters, QStringLiteral("dbUser"), kOtherAccount);
    saveWhileTheOtherHolds(editor, other, [&] {
        QTest::keyClicks(editor.edtUserID, QStringLiteral("nuevo"));
        QTest::keyClicks(editor.edtPassword, QStringLiteral("clave-nueva"));
        QTest::keyClicks(editor.edtFullName, QStringLiteral("Nuevo usuario"));
        editor.cboProfile->setCurrentIndex(editor.cboProfile->findText(QStringLiteral("Analista")));
    });
    expectRefusedWith(kUserExists, 1);
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE UserID='nuevo'")), QStringLiteral("1"));
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT FullName FROM dbUser WHERE UserID='nuevo'")), QStringLiteral("Otro nuevo"));
}

// An account renamed onto an id the other is creating would make two accounts of one id.
TEST_P(AdminAtOnce, ARenameOntoAnIdTheOtherIsCreatingIsRefusedAsExisting)
{
    TfrmEditAccount editor;
    editor.cCreateMode = false;
    editor.cUserID = QStringLiteral("bruno");
    OtherAdministrator other(Repo, kfgUserIdWriters, QStringLiteral("dbUser"), kOtherAccount);
    saveWhileTheOtherHolds(editor, other, [&] {
        ASSERT_TRUE(editor.edtUserID->isEnabled());
        editor.edtUserID->selectAll();
        QTest::keyClicks(editor.edtUserID, QStringLiteral("nuevo"));
    });
    expectRefusedWith(kUserExists, 1);
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE UserID='nuevo'")), QStringLiteral("1"));
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE UserID='bruno'")), QStringLiteral("1"));
}

TEST_P(AdminAtOnce, AProfileTheOtherIsCreatingIsRefusedAsExisting)
{
    QString insert = QStringLiteral("INSERT INTO dbUserProfile (UserProfile, Description");
    QString values = QStringLiteral(") VALUES ('Consultor', 'Del otro'");
    for (int number = 1; number <= 45; ++number) {
        insert += QStringLiteral(", Right%1").arg(number, 2, 10, QLatin1Char('0'));
        values += QStringLiteral(", 0");
    }
    OtherAdministrator other(Repo, kfgProfileNameWriters, QStringLiteral("dbUserProfile"), insert + values + u')');
    TfrmEditProfile editor;
    editor.FlagCreate = true;
    saveWhileTheOtherHolds(editor, other, [&] {
        QTest::keyClicks(editor.edtProfile, QStringLiteral("Consultor"));
        QTest::keyClicks(editor.edtDescription, QStringLiteral("Consultores externos"));
    });
    expectRefusedWith(QStringLiteral(" PERFIL DE USUARIO \r\n \r\n Perfil de usuario ya existe \r\n \r\n Ingresar uno nuevo "), 0);
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserProfile WHERE UserProfile='Consultor'")),
              QStringLiteral("1"));
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT Description FROM dbUserProfile WHERE UserProfile='Consultor'")),
              QStringLiteral("Del otro"));
}

TEST_P(AdminAtOnce, AViewTheOtherIsGivingIsRefusedAsAssigned)
{
    const QString since = QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    OtherAdministrator other(Repo, kfgUserViewWriters, QStringLiteral("dbUserDatabase"),
                             QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, DateSince, DateUntil) "
                                            "VALUES (40, 'ana', 'P1', '%1', '2050-01-01 00:00:00')")
                                 .arg(since));
    TfrmEditRole editor;
    editor.cCreateMode = true;
    saveWhileTheOtherHolds(editor, other, [&] {
        editor.cboUserName->setCurrentIndex(indexOfId(editor.cboUserID, QStringLiteral("ana")));
        editor.cboProjectName->setCurrentIndex(indexOfId(editor.cboProjectID, QStringLiteral("P1")));
    });
    expectRefusedWith(QStringLiteral("El usuario ya tiene los derechos asignados al proyecto"), 0);
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE UserID='ana' AND DatabaseID='P1'")),
              QStringLiteral("1"));
}

// An account made before ids were checked as one writer may share its id with another: the
// editor cannot change one of the two rows, and says what mends it. Before, it asked to delete
// the user's views before changing his name, which changes nothing.
TEST_P(AdminAtOnce, AnIdOfTwoStoredAccountsSaysSoAndWhatMendsIt)
{
    Repo.exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email, OptionStrongPassword, "
                             "OptionDenyWinLogin) SELECT UserID, UserPassword, FullName, Email, OptionStrongPassword, "
                             "OptionDenyWinLogin FROM dbUser WHERE UserID='bruno'"));
    TfrmEditAccount editor;
    editor.cCreateMode = false;
    editor.cUserID = QStringLiteral("bruno");
    QTimer::singleShot(0, &editor, [&] {
        editor.edtFullName->selectAll();
        QTest::keyClicks(editor.edtFullName, QStringLiteral("Bruno Cambiado"));
        QTest::mouseClick(editor.btnSave, Qt::LeftButton);
        if (editor.isVisible())
            editor.reject();
    });
    editor.cShowModal();
    ASSERT_EQ(Recorder.Messages.size(), 1u) << Recorder.texts().join(u'\n').toStdString();
    EXPECT_EQ(Recorder.Messages[0].second.toStdString(),
              "Update de usuario no se ha podido ejecutar.\r\n\r\nEl usuario bruno tiene dos cuentas en el "
              "repositorio. Bórrelo y vuelva a crearlo: quedará una sola cuenta, que podrá modificar.");
    EXPECT_EQ(Repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE FullName='Bruno Cambiado'")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminAtOnce, testing::Values(DbBackend::SQLite, DbBackend::MariaDB), adminBackendName);

// Another administrator's command holds the ids' writers, and this one gives his save's wait up
// with Cancelar, for a new account and for a change: the editor says that he gave up waiting
// for the other's command, once. Before, a new account's save waited twice (the check of the id,
// then the insert) and then asked to check whether the name was already defined.
TEST(AdminWait, AnAccountsSaveGivenUpWhileAnotherAdministratorWritesSaysSo)
{
    for (const bool create : {true, false}) {
        SCOPED_TRACE(create ? "new account" : "changed account");
        AdminRepository repo(DbBackend::MariaDB);
        ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
        ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
        LockWatchingRecorder recorder(*repo.Services.Connection);
        QWidget parent;
        kfgInstallWriterWaitWindow(&parent);
        AdoConnection other;
        other.cCopySettings(*repo.Services.Connection);
        QString problem;
        ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
        other.BeginTrans();
        other.cSerialiseWriters(kfgUserIdWriters, QStringLiteral("dbUser"));
        // Every wait shown is given up (a wait shows the window afresh, not yet cancelled).
        int waits = 0;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmWriterWait* wait = kfgWriterWaitWindow();
            if (wait && wait->isVisible() && !wait->Cancelled) {
                ++waits;
                QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
            }
        });
        poll.start();
        TfrmEditAccount editor;
        editor.cCreateMode = create;
        if (!create)
            editor.cUserID = QStringLiteral("bruno");
        QTimer::singleShot(0, &editor, [&] {
            if (create) {
                QTest::keyClicks(editor.edtUserID, QStringLiteral("nuevo"));
                QTest::keyClicks(editor.edtPassword, QStringLiteral("clave-nueva"));
                editor.cboProfile->setCurrentIndex(editor.cboProfile->findText(QStringLiteral("Analista")));
            }
            editor.edtFullName->selectAll();
            QTest::keyClicks(editor.edtFullName, QStringLiteral("Nuevo nombre"));
            QTest::mouseClick(editor.btnSave, Qt::LeftButton);
            if (editor.isVisible())
                editor.reject();
        });
        editor.cShowModal();
        poll.stop();
        other.RollbackTrans();
        kfgRemoveWriterWaitWindow(&parent);
        EXPECT_EQ(waits, 1);
        ASSERT_EQ(recorder.Messages.size(), 1u) << recorder.texts().join(u'\n').toStdString();
        EXPECT_EQ(recorder.Messages[0].second.toStdString(),
                  "Otro usuario del repositorio está haciendo una operación que escribe los mismos datos.\r\n\r\n"
                  "Esta operación no se realizó; puede intentarla de nuevo cuando él termine.");
        EXPECT_FALSE(recorder.ShownInTransaction);
        EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE FullName='Nuevo nombre'")),
                  QStringLiteral("0"));
    }
}

}  // namespace
