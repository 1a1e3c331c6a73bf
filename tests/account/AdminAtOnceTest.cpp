// Two administrators at once: while one saves an account, a profile or a view through its
// editor, another administrator's program (a connection of its own, in a thread of this test)
// writes the same id, profile name or view and commits a moment later. The editor waits for the
// other's write and answers with the editors' own refusal, shown once no transaction (and so no
// lock) is open; one row is made, never two. On SQLite and on the MariaDB test server.
#include "account/FormEditAccount.h"
#include "account/FormEditProfile.h"
#include "account/FormEditRole.h"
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

INSTANTIATE_TEST_SUITE_P(Backends, AdminAtOnce, testing::Values(DbBackend::SQLite, DbBackend::MariaDB), adminBackendName);

}  // namespace
