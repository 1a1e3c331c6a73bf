/*
 * Drives the account editor, the user list and the password dialog against a repository that each
 * database test builds for itself, and reads the tables back to see what was written. A test logs
 * somebody in first, because what the dialogs show and allow depends on the current login. An
 * AdminRecorder collects the messages and questions the dialogs raise and supplies the answers, so
 * no message box waits for a person. Modal dialogs are filled by work queued before cShowModal,
 * since that call returns only once the dialog has closed. Refusals are proved by comparing a
 * snapshot of the repository taken before with one taken after.
 */
#include "account/FormEditAccount.h"
#include "account/FormPasswordChange.h"
#include "account/FormUserAccounts.h"
#include "security/kfgPasswordRecord.h"

#include "AdminFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The whole refusal text for a password below the normal minimum. The editor and the password
// dialog must both show exactly this, line breaks included, so a change of wording in one of them
// breaks a test here.
const QString kPolicyShort =
    QStringLiteral("POLÍTICA DE SEGURIDAD DE LA INFORMACIÓN\r\n\r\n\r\nEl tamaño mínimo del campo Contraseña es 5");

// Runs pWork on the modal dialog once it shows.
void whenShown(QWidget* pDialog, const std::function<void()>& pWork)
{
    // The zero timer fires only when an event loop runs, which is the loop inside cShowModal. The
    // call must therefore come before cShowModal. With pDialog as context the work is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(0, pDialog, pWork);
}

// Returns the stored record as it is in the table: the hash, together with the change-request
// marker when one is set. Callers that need the hash alone pass the result through
// kfgPasswordRecordHash.
QString storedPassword(AdminRepository& pRepo, const QString& pUserID)
{
    return pRepo.value(QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID=:U"), {{QStringLiteral("U"), pUserID}});
}

}  // namespace

// Calls cCheckPassword directly, without a login or a repository: the policy depends only on the
// text and on which of the two rules is asked for.
TEST(PasswordPolicy, NormalAndStrongPolicyCases)
{
    // The editor is never handed this recorder, yet its messages arrive here, so it has to exist
    // before the first check runs.
    AdminRecorder recorder;
    TfrmEditAccount editor;
    // With normal true only the length counts, and 5 is the lowest that passes. With normal false
    // the password needs 12 characters and a capital, a small letter, a digit and a special
    // character. Apart from the 11-character case, each strong refusal is 12 long and lacks one
    // class, so length cannot be what refuses it: "Abcdefghi!xy" is 9 letters, "!" and 2 letters,
    // with no digit.
    const struct { const char* password; bool normal; bool passes; } cases[] = {
        {"abcde", true, true},
        {"abcd", true, false},
        {"", true, false},
        {"Abcdefgh1!xy", false, true},    // 12 with every class
        {"Abcdefgh1!x", false, false},    // the same cut to 11
        {"Abcdefgh1 xy", false, true},    // the blank counts as special
        {"Abcdefgh1^xy", false, false},   // "^" does not
        {"Abcdefgh1/xy", false, false},   // neither does "/"
        {"Abcdefgh1éxy", false, false},   // nor an accented letter
        {"abcdefgh1!xy", false, false},   // no capital
        {"ABCDEFGH1!XY", false, false},   // no small letter
        {"Abcdefghi!xy", false, false},   // no digit
        {"Abcd.efgh1xy", false, true},    // the full stop is special
    };
    for (const auto& c : cases) {
        // One recorder serves all the cases, so the messages of the previous case must go before
        // the count below means anything.
        recorder.Messages.clear();
        // fromUtf8 makes the accented letter one character, though it takes two bytes in the
        // source. That case therefore has 12 characters and fails for its class, not its length.
        EXPECT_EQ(editor.cCheckPassword(QString::fromUtf8(c.password), c.normal), c.passes) << c.password;
        EXPECT_EQ(recorder.Messages.size(), c.passes ? 0u : 1u) << c.password;
        // The count above is only an EXPECT and lets the test run on, so this guard keeps a
        // missing message from being read out of an empty list.
        if (!c.passes && !recorder.Messages.empty()) {
            EXPECT_EQ(recorder.Messages[0].first, 1);
            if (c.normal)
                EXPECT_EQ(recorder.Messages[0].second, kPolicyShort);
            else
                EXPECT_TRUE(recorder.Messages[0].second.contains(QStringLiteral(" - Al menos doce caracteres")));
        }
    }
}

// Holds no state of its own; it only carries the backend, from which each test builds its
// repository.
class AccountEditor : public testing::TestWithParam<DbBackend>
{
};

// Follows one account through its life: created with a change request, used for a login, then
// reopened to take the request away while the password stays.
TEST_P(AccountEditor, CreatesAnAccountWithAHashAndTheChangeRequest)
{
    AdminRepository repo(GetParam());
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    // The login is a user manager who is not mvimo, which is what makes the Master profile absent
    // from the list checked below.
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    AdminRecorder recorder;
    TfrmEditAccount editor;
    editor.cCreateMode = true;
    whenShown(&editor, [&] {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral(" C R E A R   U S U A R I O"));
        EXPECT_TRUE(editor.ckbChangePassword->isChecked());
        EXPECT_FALSE(editor.ckbDenyWinLogin->isEnabled());
        EXPECT_EQ(editor.cboProfile->findText(QStringLiteral("Master")), -1) << "only mvimo hands out Master";
        // No profile is preselected for a new account, so the work below has to choose one; a save
        // without a profile is refused.
        EXPECT_EQ(editor.cboProfile->currentIndex(), -1);
        // Typed key by key, as a user would, with an apostrophe in the middle. The account is
        // looked up below as carla, so the apostrophe must not reach the stored id.
        QTest::keyClicks(editor.edtUserID, QStringLiteral("car'la"));
        QTest::keyClicks(editor.edtPassword, QStringLiteral("cla.ve"));
        QTest::keyClicks(editor.edtFullName, QStringLiteral("Carla Souza"));
        editor.cboProfile->setCurrentIndex(editor.cboProfile->findText(QStringLiteral("Analista")));
        grabInto(&editor, QStringLiteral("account_editor"));
        for (const QWidget* text : {static_cast<QWidget*>(editor.ckbChangePassword),
                                    static_cast<QWidget*>(editor.ckbDenyWinLogin), static_cast<QWidget*>(editor.lblOptionPassword)})
            EXPECT_TRUE(textFits(text)) << text->objectName().toStdString();
        // A save that succeeds closes the dialog and lets cShowModal return. If it were refused,
        // the editor would stay open.
        QTest::mouseClick(editor.btnSave, Qt::LeftButton);
    });
    editor.cShowModal();
    EXPECT_TRUE(recorder.Messages.empty()) << recorder.texts().join(u'\n').toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The Email column holds the profile name, not a mail address: "Analista" is expected in
    // second place. OptionDenyWinLogin is stored as 1 although its box was disabled and never
    // touched.
    const auto row = repo.rows(QStringLiteral("SELECT FullName, Email, OptionStrongPassword, OptionDenyWinLogin FROM dbUser "
                                              "WHERE UserID='carla'"));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], (QStringList{QStringLiteral("Carla Souza"), QStringLiteral("Analista"), QStringLiteral("0"),
                                   QStringLiteral("1")}));
    const QString stored = storedPassword(repo, QStringLiteral("carla"));
    EXPECT_FALSE(stored.contains(QStringLiteral("cla.ve"))) << "the password is never stored";
    EXPECT_TRUE(kfgPasswordRecordRequestsChange(stored));
    EXPECT_TRUE(kfgPasswordHashVerify(kfgPasswordRecordHash(stored), QStringLiteral("cla.ve")))
        << "a full stop is part of the password";
    // The new account logs in with it.
    kClassCertifyUser login(&repo.Services.qryExclusive);
    // The pending change request does not stop the credentials from being accepted.
    EXPECT_TRUE(login.cValidateUser(QStringLiteral("carla"), QStringLiteral("cla.ve")));

    // Reopened: the request box is ticked; unticked and saved, the marker goes and the hash stays.
    editor.cCreateMode = false;
    // The same editor object is used again, so the mode and the id must both be set before it is
    // shown a second time.
    editor.cUserID = QStringLiteral("carla");
    whenShown(&editor, [&] {
        EXPECT_TRUE(editor.ckbChangePassword->isChecked());
        // The stored hash cannot be turned back into a password, so the field opens empty, and an
        // empty field on saving means no new password.
        EXPECT_TRUE(editor.edtPassword->text().isEmpty());
        editor.ckbChangePassword->setChecked(false);
        editor.actSave->trigger();
    });
    editor.cShowModal();
    const QString after = storedPassword(repo, QStringLiteral("carla"));
    EXPECT_FALSE(kfgPasswordRecordRequestsChange(after));
    // A record without the marker is the bare hash, so the whole stored text can be compared with
    // the hash part of the earlier record.
    EXPECT_EQ(after, kfgPasswordRecordHash(stored)) << "an empty field keeps the password";
}

// Runs each AccountEditor test once per backend, with adminBackendName supplying the backend part
// of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, AccountEditor, testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         adminBackendName);

// Tries one bad entry at a time and keeps the other fields acceptable, so each message comes from
// the check that the case is about.
TEST(AccountEditorChecks, RefusedEntriesWriteNothing)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    const QString validation = QStringLiteral("VALIDACIÓN DE ENTRADA DE DATOS\r\n\r\n\r\n");
    // strong ticks the strong-password box: "clave-larga-1" has 13 characters but no capital, so
    // it passes the normal rule and fails the strong one. profile false leaves the profile
    // unselected. A case without text has only the number and kind of its messages checked.
    const struct { const char* id; const char* password; const char* name; bool strong; bool profile; QString text; } cases[] = {
        {"ab", "clave1", "Nombre", false, true, validation + QStringLiteral("El tamaño mínimo del campo Usuario es 3")},
        {"ana", "clave1", "Nombre", false, true,
         QStringLiteral(" CUENTA DE USUARIO \r\n \r\n Usuario ya existe \r\n \r\n Intentar otro usuario ")},
        {"nuevo", "1234", "Nombre", false, true, kPolicyShort},
        {"nuevo", "clave-larga-1", "Nombre", true, true, QString()},
        {"nuevo", "clave1", "No", false, true, validation + QStringLiteral("El tamaño mínimo del campo Nombre completo es 3")},
        {"nuevo", "clave1", "Nombre", false, false,
         validation + QStringLiteral("Por favor, seleccione un Perfil estándar para el usuario")},
    };
    // Taken once, ahead of all the cases: none of them may write, so the same snapshot serves for
    // each comparison.
    const QString before = repo.snapshot();
    TfrmEditAccount editor;
    editor.cCreateMode = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + std::string("/") + c.password + "/" + c.name);
        // A fresh recorder for each case, so its single expected message cannot be confused with
        // one from the case before.
        AdminRecorder recorder;
        whenShown(&editor, [&] {
            editor.edtUserID->setText(QString::fromUtf8(c.id));
            editor.edtPassword->setFocus();
            QTest::keyClicks(editor.edtPassword, QString::fromUtf8(c.password));
            editor.edtFullName->setText(QString::fromUtf8(c.name));
            editor.ckbStrongPassword->setChecked(c.strong);
            // Any profile will do here, so the second entry is taken; -1 clears the selection.
            editor.cboProfile->setCurrentIndex(c.profile ? 1 : -1);
            editor.actSave->trigger();
            EXPECT_TRUE(editor.isVisible()) << "a refusal keeps the editor open";
            // The refused save left the dialog open, and without this cShowModal would not return.
            editor.reject();
        });
        editor.cShowModal();
        ASSERT_EQ(recorder.Messages.size(), 1u) << recorder.texts().join(u'\n').toStdString();
        EXPECT_EQ(recorder.Messages[0].first, 1);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(recorder.Messages[0].second, c.text);
        }
        EXPECT_EQ(repo.snapshot(), before);
    }
}

// Editing one's own account is open to mvimo, with limits: the id, the profile and the change
// request are locked, while the name and the strong-password option stay editable.
TEST(AccountEditorChecks, AdministratorOwnAccountKeepsIdProfileAndMaster)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    AdminRecorder recorder;
    TfrmEditAccount editor;
    editor.cCreateMode = false;
    editor.cUserID = QStringLiteral("mvimo");
    whenShown(&editor, [&] {
        EXPECT_FALSE(editor.edtUserID->isEnabled());
        EXPECT_FALSE(editor.cboProfile->isEnabled());
        EXPECT_FALSE(editor.ckbChangePassword->isEnabled());
        EXPECT_TRUE(editor.ckbStrongPassword->isEnabled());
        editor.edtFullName->setText(QStringLiteral("Administrador VIMO"));
        editor.actSave->trigger();
    });
    editor.cShowModal();
    EXPECT_TRUE(recorder.Messages.empty()) << recorder.texts().join(u'\n').toStdString();
    // Email is again the profile column, so Master here shows that saving with the profile box
    // disabled did not blank it.
    EXPECT_EQ(repo.rows(QStringLiteral("SELECT FullName, Email FROM dbUser WHERE UserID='mvimo'")).front(),
              (QStringList{QStringLiteral("Administrador VIMO"), QStringLiteral("Master")}));
    // The password field was left empty, so the old password must still log in.
    kClassCertifyUser login(&repo.Services.qryExclusive);
    EXPECT_TRUE(login.cValidateUser(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
}

// Covers two different refusals: ana lacks the right to manage users, while gestor has it but may
// not edit his own account. Both come before the dialog opens, so no work is queued to close one.
TEST(AccountAdministrationRights, UsersWithoutTheRightOrOnTheirOwnAccountAreRefused)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    const QString before = repo.snapshot();
    {
        ASSERT_TRUE(repo.login(QStringLiteral("ana"), QStringLiteral("ana-clave")));
        AdminRecorder recorder;
        TfrmUserAccounts list;
        EXPECT_EQ(list.cShowModal(), QDialog::Rejected);
        EXPECT_FALSE(list.isVisible());
        TfrmEditAccount editor;
        editor.cCreateMode = true;
        EXPECT_EQ(editor.cShowModal(), QDialog::Rejected);
        // One message from the list and one from the editor. ASSERT is used because the next line
        // reads the second entry.
        ASSERT_EQ(recorder.Messages.size(), 2u);
        EXPECT_EQ(recorder.Messages[0].second, kAdminRightMissing);
    }
    {
        // A new login inside its own block, with its own recorder, so the messages of ana's
        // attempts are not counted with this one.
        ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
        AdminRecorder recorder;
        TfrmEditAccount editor;
        editor.cCreateMode = false;
        editor.cUserID = QStringLiteral("gestor");
        EXPECT_EQ(editor.cShowModal(), QDialog::Rejected) << "nobody raises his own account";
        EXPECT_EQ(recorder.Messages.size(), 1u);
    }
    EXPECT_EQ(repo.snapshot(), before);
}

TEST(UserAccountsList, ListsHideTheAdministratorAndTheUserHimself)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    AdminRecorder recorder;
    // Reads the ids from column 0 in the order displayed, so the comparisons below check the
    // sorting as well as the contents.
    const auto listed = [](TfrmUserAccounts& pList) {
        QStringList ids;
        for (int row = 0; row < pList.dbGrid->rowCount(); ++row)
            ids << pList.dbGrid->item(row, 0)->text();
        return ids;
    };
    ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    TfrmUserAccounts list;
    list.show();
    // The administrator sees every account, his own included; the narrower list applies to gestor
    // further down.
    EXPECT_EQ(listed(list), (QStringList{"ana", "bruno", "gestor", "mvimo"}));
    EXPECT_EQ(list.cboProfile->itemText(0), QStringLiteral("Todos los perfiles"));
    EXPECT_TRUE(list.dbGrid->isColumnHidden(3));
    list.cboProfile->setCurrentIndex(list.cboProfile->findText(QStringLiteral("Analista")));
    // Refills the grid under the chosen profile and puts the selection on the given id. With ana
    // in row 0 and bruno in row 1, the current row must be 1.
    list.FRefreshList(QStringLiteral("bruno"));
    EXPECT_EQ(listed(list), (QStringList{"ana", "bruno"}));
    EXPECT_EQ(list.dbGrid->currentRow(), 1);
    const QImage picture = grabInto(&list, QStringLiteral("user_accounts"));
    EXPECT_GT(picture.width(), 600);
    list.hide();

    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    list.show();
    // Neither mvimo nor gestor himself is offered to gestor, so he cannot pick either of them from
    // the list.
    EXPECT_EQ(listed(list), (QStringList{"ana", "bruno"}));
}

// Deletes a user who has views, first answering No and then Yes, and checks that the account and
// its views go together.
TEST(UserAccountsList, DeleteAsksAndTakesTheViewsInOneGo)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    repo.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto uno"));
    const QDateTime since = QDateTime::currentDateTime().addDays(-1);
    const QDateTime until(QDate(2050, 1, 1), QTime(0, 0));
    // bruno gets two views of the same project, ending in 2050 and in 2030 (until less 20 years),
    // and ana gets one. Deleting bruno must take two of the three rows and leave one.
    repo.addView(0, QStringLiteral("bruno"), QStringLiteral("P1"), QVariant(), QVariant(), since, until);
    repo.addView(1, QStringLiteral("bruno"), QStringLiteral("P1"), QVariant(), QVariant(), since, until.addYears(-20));
    repo.addView(2, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QVariant(), since, until);
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    TfrmUserAccounts list;
    list.show();
    // actDelete works on the grid's current row, so selecting means moving the current cell to the
    // row whose first column holds the id.
    const auto selectRow = [&](const QString& pId) {
        for (int row = 0; row < list.dbGrid->rowCount(); ++row)
            if (list.dbGrid->item(row, 0)->text() == pId)
                list.dbGrid->setCurrentCell(row, 0);
    };
    {
        AdminRecorder recorder;
        // Answers holds the replies given to confirmation questions; false stands for No.
        recorder.Answers = {false};
        const QString before = repo.snapshot();
        selectRow(QStringLiteral("bruno"));
        list.actDelete->trigger();
        ASSERT_EQ(recorder.Questions.size(), 1);
        EXPECT_EQ(recorder.Questions[0],
                  QStringLiteral(" CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n la cuenta "
                                 "del usuario \r\n \r\n bruno ?"));
        EXPECT_EQ(repo.snapshot(), before) << "No deletes nothing";
    }
    AdminRecorder recorder;
    recorder.Answers = {true};
    // Selected again, so that the second attempt does not depend on where the declined one left
    // the current row.
    selectRow(QStringLiteral("bruno"));
    list.actDelete->trigger();
    EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE UserID='bruno'")), QStringLiteral("0"));
    EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE UserID='bruno'")), QStringLiteral("0"));
    EXPECT_EQ(repo.count(QStringLiteral("dbUserDatabase")), 1) << "other users' views stay";
}

// Two accounts must survive even when the question would be answered Yes: the administrator's own,
// and the last one that can manage users.
TEST(UserAccountsList, AdministratorAccountAndLastUserManagerAreNeverDeleted)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    TfrmUserAccounts list;
    list.show();
    // Selects the row and triggers the deletion in one step. An id that is not listed leaves the
    // current row as it was, so callers must pass one that is displayed.
    const auto deleteRow = [&](const QString& pId) {
        for (int row = 0; row < list.dbGrid->rowCount(); ++row)
            if (list.dbGrid->item(row, 0)->text() == pId)
                list.dbGrid->setCurrentCell(row, 0);
        list.actDelete->trigger();
    };
    const QString before = repo.snapshot();
    {
        AdminRecorder recorder;
        // Yes is kept ready on purpose: should the question be asked by mistake, the deletion
        // would go ahead and the checks would notice.
        recorder.Answers = {true};
        deleteRow(QStringLiteral("mvimo"));
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].first, 0);
        EXPECT_TRUE(recorder.Messages[0].second.contains(QStringLiteral("Cuenta de administrador estándar")));
        // The refusal comes before the confirmation, so the user is never asked about something
        // that cannot be done.
        EXPECT_TRUE(recorder.Questions.isEmpty());
    }
    // The built-in administrator of a repository that holds no row for him (the local file's
    // own user) may not delete the only other account that manages users.
    ASSERT_EQ(repo.exec(QStringLiteral("DELETE FROM dbUser WHERE UserID='mvimo'")), 1);
    // The direct DELETE above had to hit exactly one row, which also proves that the refused
    // attempt left mvimo in the table. This snapshot is the new reference for the second refusal.
    const QString withoutAdministrator = repo.snapshot();
    // The row was removed behind the list's back, so the grid has to be read again before the next
    // selection.
    list.FRefreshList(QStringLiteral("0"));
    {
        AdminRecorder recorder;
        recorder.Answers = {true};
        deleteRow(QStringLiteral("gestor"));
        ASSERT_EQ(recorder.Messages.size(), 1u) << recorder.texts().join(u'\n').toStdString();
        EXPECT_TRUE(recorder.Messages[0].second.contains(QStringLiteral("que administra usuarios")));
        EXPECT_EQ(repo.snapshot(), withoutAdministrator);
    }
    // Shows that a snapshot does change when an account goes, without which the equality above
    // would prove nothing.
    EXPECT_NE(before, withoutAdministrator);
}

// Walks through the refusals in the order the dialog makes its checks, then the keyboard rules of
// the fields, and last a successful change.
TEST(PasswordChange, ChecksInOrderAndStoresTheNewHash)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    // Stores ana's password with the change request set, so that the end of the test has a request
    // to see cleared.
    ASSERT_TRUE(repo.exec(QStringLiteral("UPDATE dbUser SET UserPassword=:P WHERE UserID='ana'"),
                          {{QStringLiteral("P"), kfgPasswordRecordMake(kfgPasswordHash(QStringLiteral("ana-clave")), true)}})
                == 1);
    ASSERT_TRUE(repo.login(QStringLiteral("ana"), QStringLiteral("ana-clave")));
    const QString caption = QStringLiteral("C H A N G E   U S E R   P A S S W O R D\r\n\r\n\r\n");
    // emptied names the field the refusal clears. The order of checks shows in the data: ""
    // against "x" is reported as a missing new password, not as two differing copies, and the last
    // pair differs only in its final letter.
    const struct { const char* current; const char* typed; const char* retyped; QString text; const char* emptied; } cases[] = {
        {"", "nueva-clave", "nueva-clave", caption + QStringLiteral("Por favor, escriba su contraseña actual"), "current"},
        {"otra-clave", "nueva-clave", "nueva-clave",
         caption + QStringLiteral("Contraseña no válida\r\n\r\nPor favor, escriba su contraseña actual"), "current"},
        {"ana-clave", "", "x", caption + QStringLiteral("Por favor escriba una nueva contraseña"), "new"},
        {"ana-clave", "abc", "abc", kPolicyShort, "new"},
        {"ana-clave", "ana-clave", "ana-clave",
         caption + QStringLiteral("Por favor escriba una nueva contraseña diferente de la actual"), "new"},
        {"ana-clave", "nueva-clave", "nueva-clava",
         caption + QStringLiteral("Los dos ejemplares de la nueva contraseña no son iguales"), "new"},
    };
    const QString before = repo.snapshot();
    TfrmPasswordChange dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.typed + "/" + c.retyped);
        AdminRecorder recorder;
        dialog.show();
        EXPECT_EQ(dialog.edtUsername->text(), QStringLiteral("ana"));
        dialog.edtPassCurrent->setFocus();
        QTest::keyClicks(dialog.edtPassCurrent, QString::fromUtf8(c.current));
        dialog.edtPassTyped->setFocus();
        QTest::keyClicks(dialog.edtPassTyped, QString::fromUtf8(c.typed));
        // These keys go to the confirmation without giving it the focus. Leaving that field also
        // saves, as the end of the test shows, and here the one refusal must come from the button.
        QTest::keyClicks(dialog.edtPassRetyped, QString::fromUtf8(c.retyped));
        QTest::mouseClick(dialog.btnValidate, Qt::LeftButton);
        ASSERT_EQ(recorder.Messages.size(), 1u) << recorder.texts().join(u'\n').toStdString();
        EXPECT_EQ(recorder.Messages[0].second, c.text);
        EXPECT_TRUE(dialog.isVisible());
        const bool currentEmptied = QString::fromLatin1(c.emptied) == QStringLiteral("current");
        // A field is expected empty if the refusal cleared it or nothing was typed. For
        // "ana-clave" with "abc" the current password stays and the new one goes; for "otra-clave"
        // it is the other way round.
        EXPECT_EQ(dialog.edtPassCurrent->text().isEmpty(), currentEmptied || !*c.current);
        EXPECT_EQ(dialog.edtPassTyped->text().isEmpty(), !currentEmptied || !*c.typed);
        EXPECT_EQ(repo.snapshot(), before);
        // The dialog is shown anew for each case and must start with empty fields: the fourth case
        // types the current password although the third left it filled in.
        dialog.hide();
    }

    // Backspace and Ctrl+V empty a field; a full stop is typed like any character.
    AdminRecorder recorder;
    // Gives the paste something to insert: if Ctrl+V worked, the field would hold this text
    // instead of being empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("pegado"));
    // The save at the end depends on a focus change, and focus moves between fields only in an
    // active window.
    showActive(&dialog);
    QTest::keyClicks(dialog.edtPassCurrent, QStringLiteral("ana"));
    QTest::keyClick(dialog.edtPassCurrent, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(dialog.edtPassCurrent->text().isEmpty());
    QTest::keyClicks(dialog.edtPassCurrent, QStringLiteral("xy"));
    // A single Backspace after two characters must clear both, not just the last one.
    QTest::keyClick(dialog.edtPassCurrent, Qt::Key_Backspace);
    EXPECT_TRUE(dialog.edtPassCurrent->text().isEmpty());
    QTest::keyClicks(dialog.edtPassCurrent, QStringLiteral("ana-clave"));
    dialog.edtPassTyped->setFocus();
    QTest::keyClicks(dialog.edtPassTyped, QStringLiteral("nueva.clave"));
    dialog.edtPassRetyped->setFocus();
    QTest::keyClicks(dialog.edtPassRetyped, QStringLiteral("nueva.clave"));
    grabInto(&dialog, QStringLiteral("password_change"));
    for (const QWidget* text : {static_cast<QWidget*>(dialog.pnlTop), static_cast<QWidget*>(dialog.pnlPassRetyped)})
        EXPECT_TRUE(textFits(text)) << text->objectName().toStdString();
    // Leaving the confirmation towards another field saves.
    dialog.edtPassCurrent->setFocus();
    EXPECT_TRUE(recorder.Messages.empty()) << recorder.texts().join(u'\n').toStdString();
    // A successful change closes the dialog, whereas the refusals above left it visible.
    EXPECT_FALSE(dialog.isVisible());
    const QString stored = storedPassword(repo, QStringLiteral("ana"));
    EXPECT_FALSE(kfgPasswordRecordRequestsChange(stored)) << "a changed password clears the request";
    // The record can be verified without extracting the hash first, because with the request
    // cleared it holds nothing else.
    EXPECT_TRUE(kfgPasswordHashVerify(stored, QStringLiteral("nueva.clave")));
}
