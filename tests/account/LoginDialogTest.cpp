/*
 * Drives the login dialog with simulated keys and clicks, then compares the recorded messages, the
 * dialog result and the user held by the repository's services. The first test shows that the
 * dialog works on that same user object, so each test builds the repository before the dialog. One
 * path is followed to acceptance on both database backends. The others cover refusals, the
 * password keys, Escape and the layout on SQLite alone.
 */
#include "account/FormCertifyUser.h"

#include "AdminFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Shared start of the expected refusal texts. They are compared as whole strings, so each CR LF
// pair counts.
const QString kHeading =
    QStringLiteral("SEGURIDAD DEL SISTEMA\r\n\r\n\r\nDATOS INVÁLIDOS PARA IDENTIFICACIÓN\r\n");

// Carries just the backend parameter. The test builds its own repository from GetParam(), so
// nothing is shared between the two runs.
class LoginDialog : public testing::TestWithParam<DbBackend>
{
};

}  // namespace

TEST_P(LoginDialog, ValidUserBecomesTheCurrentUserWithHisRights)
{
    AdminRepository repo(GetParam());
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    AdminRecorder recorder;
    TfrmCertifyUser dialog;
    EXPECT_EQ(&dialog.CertifyUser, &repo.Services.CertifyUser);
    // The window has to be active here, because QApplication::focusWidget() reports a widget only
    // while one of the program's windows holds the keyboard focus.
    showActive(&dialog);
    EXPECT_TRUE(dialog.edtUsername->text().isEmpty()) << "the design-time user is never seen";
    EXPECT_EQ(QApplication::focusWidget(), dialog.edtUsername);
    // Seven keys are sent and six characters arrive: the filter works on typing, so setText would
    // not exercise it.
    QTest::keyClicks(dialog.edtUsername, QStringLiteral("ges'tor"));
    EXPECT_EQ(dialog.edtUsername->text(), QStringLiteral("gestor")) << "an apostrophe never enters the id";
    QTest::keyClick(dialog.edtUsername, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.edtPassword);
    // These twelve characters stay under the twenty that validate on their own, so it is the
    // button click below that starts the check.
    QTest::keyClicks(dialog.edtPassword, QStringLiteral("gestor-clave"));
    EXPECT_EQ(dialog.TypedPassword, QStringLiteral("gestor-clave"));
    QTest::mouseClick(dialog.btnRun, Qt::LeftButton);

    EXPECT_TRUE(recorder.Messages.empty()) << recorder.texts().join(u'\n').toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    const kClassCertifyUser& user = repo.Services.CertifyUser;
    EXPECT_TRUE(user.IsLogged);
    EXPECT_EQ(user.UserID, QStringLiteral("gestor"));
    EXPECT_EQ(user.UserProfile, QStringLiteral("Gestor"));
    // One granted and one refused right are read, so a profile loaded as all on or all off would
    // fail.
    EXPECT_TRUE(user.ProfileRights.cRight(2));
    EXPECT_FALSE(user.ProfileRights.cRight(30));
    EXPECT_EQ(repo.Services.CurrentUserID, QStringLiteral("gestor"));
    EXPECT_TRUE(dialog.TypedPassword.isEmpty()) << "the password is not kept in the dialog";
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginDialog, testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         adminBackendName);

// Runs each refusal through one reused dialog. A wrong name or password reports a status line and
// empties both fields, while a text that is too short leaves both fields filled and the status
// empty.
TEST(LoginDialogRefusals, EachRefusalShowsItsTextAndKeepsNoUser)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    const QString userLength = kHeading + QStringLiteral("La longitud mínima para\r\nel Nombre del usuario es 3");
    const QString passwordLength = kHeading + QStringLiteral("La longitud mínima para\r\nla Contraseña del usuario es 5");
    // "ANA" is refused where "ana" exists, so user names are case sensitive. "an" has 2 characters
    // against a minimum of 3, and "1234" has 4 against 5.
    const struct {
        const char* user;
        const char* password;
        bool pressEnter;
        // Number recorded with the message. The same short password gives 1 after Enter and 0
        // after the button, so the two ways in are told apart.
        int kind;
        QString text;
        const char* status;
        bool fieldsEmptied;
    } cases[] = {
        {"ana", "wrong-password", false, 1, kHeading + QStringLiteral("Contraseña de usuario inválida"),
         "Login failed: Invalid password (ana)", true},
        {"nadie", "ana-clave", false, 1, kHeading + QStringLiteral("Nombre de usuario inválido"),
         "Login failed: Invalid username (nadie)", true},
        {"ANA", "ana-clave", false, 1, kHeading + QStringLiteral("Nombre de usuario inválido"),
         "Login failed: Invalid username (ANA)", true},
        {"an", "ana-clave", false, 1, userLength, "", false},
        {"ana", "1234", true, 1, passwordLength, "", false},
        {"ana", "1234", false, 0, passwordLength, "", false},
    };
    TfrmCertifyUser dialog;
    QString status;
    // Captured by reference, so each pass reads the latest text. Clearing it at the start of a
    // pass keeps an earlier row's status from satisfying a later one.
    repo.Services.CertifyUser.ShowStatus = [&](const QString& pText) { status = pText; };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + (c.pressEnter ? " Enter" : " button"));
        // A fresh recorder per row makes "exactly one message" mean one message for this row.
        AdminRecorder recorder;
        status.clear();
        dialog.show();
        // Typed straight into the fields: moving the focus would check the lengths on its own.
        dialog.edtUsername->setText(QString::fromUtf8(c.user));
        QTest::keyClicks(dialog.edtPassword, QString::fromUtf8(c.password));
        if (c.pressEnter)
            QTest::keyClick(dialog.edtPassword, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.btnRun, Qt::LeftButton);
        // Stops here on a wrong count, since the next lines index the first message.
        ASSERT_EQ(recorder.Messages.size(), 1u) << recorder.texts().join(u'\n').toStdString();
        EXPECT_EQ(recorder.Messages[0].first, c.kind);
        EXPECT_EQ(recorder.Messages[0].second, c.text);
        EXPECT_EQ(status, QString::fromUtf8(c.status));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(repo.Services.CertifyUser.IsLogged);
        // "0" is the id found when nobody is logged in, not an empty string.
        EXPECT_EQ(repo.Services.CertifyUser.UserID, QStringLiteral("0"));
        EXPECT_EQ(dialog.edtPassword->text().isEmpty(), c.fieldsEmptied);
        EXPECT_EQ(dialog.edtUsername->text().isEmpty(), c.fieldsEmptied);
        // Hiding and showing again matters for the short password rows. The "an" row leaves
        // "ana-clave" in the field, and if that text were still there, typing "1234" would give 13
        // characters and no length refusal.
        dialog.hide();
    }
}

TEST(LoginDialogKeys, PasswordKeysResetAndTheTwentiethCharacterValidates)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    // The password is exactly twenty characters, a to t, so its last key is the one that triggers
    // validation.
    repo.addUser(QStringLiteral("larga"), QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("Analista"));
    AdminRecorder recorder;
    TfrmCertifyUser dialog;
    dialog.show();
    dialog.edtUsername->setText(QStringLiteral("larga"));
    dialog.edtPassword->setFocus();
    QTest::keyClicks(dialog.edtPassword, QStringLiteral("abc"));
    QTest::keyClick(dialog.edtPassword, Qt::Key_Backspace);
    EXPECT_TRUE(dialog.edtPassword->text().isEmpty()) << "Backspace empties the whole password";
    EXPECT_TRUE(dialog.TypedPassword.isEmpty());
    // Nineteen characters, one short of the limit. Had Backspace removed just the "c", "ab" would
    // remain and the limit would be reached too early.
    QTest::keyClicks(dialog.edtPassword, QStringLiteral("abcdefghijklmnopqrs"));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.edtPassword, 't');
    EXPECT_TRUE(recorder.Messages.empty()) << recorder.texts().join(u'\n').toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the twentieth character validates at once";
    EXPECT_TRUE(repo.Services.CertifyUser.IsLogged);
    EXPECT_EQ(repo.Services.CertifyUser.UserID, QStringLiteral("larga"));
}

// A user is logged in first, so the final check shows a real change from logged in to logged out.
// Both the callback and the AppClosing flag must report the closing.
TEST(LoginDialogKeys, EscapeEndsTheProgramEvenWithTextTyped)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("ana"), QStringLiteral("ana-clave")));
    bool closing = false;
    repo.Services.OnAppClosing = [&] { closing = true; };
    TfrmCertifyUser dialog;
    dialog.show();
    QTest::keyClicks(dialog.edtUsername, QStringLiteral("gestor"));
    QTest::keyClick(dialog.edtUsername, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(closing);
    EXPECT_TRUE(repo.Services.AppClosing);
    EXPECT_FALSE(repo.Services.CertifyUser.IsLogged) << "closing clears the current user";
}

TEST(LoginDialogLook, GrabbedWithRealisticValues)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    TfrmCertifyUser dialog;
    dialog.show();
    dialog.edtUsername->setText(QStringLiteral("gestor"));
    // Set directly because the values are just for the picture; no login is attempted.
    dialog.edtPassword->setText(QStringLiteral("gestor-clave"));
    grabInto(&dialog, QStringLiteral("login_dialog"));
    EXPECT_EQ(dialog.lblFormTitle->text(),
              QString::fromUtf8("   I D E N T I F I C A C I Ó N   D E   U S U A R I O"));
    // The casts give the list elements one common type, which the range loop needs to deduce an
    // initializer list.
    for (const QWidget* text : {static_cast<QWidget*>(dialog.lblFormTitle), static_cast<QWidget*>(dialog.pnlUsername),
                                static_cast<QWidget*>(dialog.pnlPassword), static_cast<QWidget*>(dialog.btnRun)})
        EXPECT_TRUE(textFits(text)) << text->objectName().toStdString();
    // Panels that merely touch pass; sharing a single pixel fails.
    EXPECT_FALSE(dialog.pnlUsername->geometry().intersects(dialog.pnlPassword->geometry()));
}
