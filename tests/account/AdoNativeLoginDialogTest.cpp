/*
 * Drives the repository connection dialog without a person: each test prepares it for a numbered
 * database kind, fills in its fields, runs the connect and reads back the widgets, the connection
 * and the ini section. Messages are caught by a recorder that has to be alive while the dialog
 * works, because it is registered globally. Preparing the dialog for a kind resets its fields, so
 * filling them always comes after it. The SQLite tests create their files in the program folder
 * and name them by relative name, while the server tests need a reachable MariaDB. Stored settings
 * outlive a single test, so the tests that expect no change compare the section before and after
 * the attempt.
 */
#include "account/FormAdoNative_Login.h"

#include "account/kfgLoginWindows.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kAdoNativeServices.h"
#include "repository/kClassAdoNative.h"
#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTest>
#include <QClipboard>
#include <QGuiApplication>
#include <QApplication>

#include <utility>
#include <vector>

namespace {

// Every message the dialog and the connection class show, with its kind: -1 for the plain
// message box, else the kind given to the message window.
class MessageRecorder : public kMessageWindow
{
public:
    // Both message routes end in the one list, so a test can check the order and the number of
    // messages whichever route was used. The null stands for the confirmation window: no question
    // can be answered while this recorder is registered.
    MessageRecorder()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages.emplace_back(-1, pText); });
        kfgRegisterSystemWindows(this, nullptr);
    }
    // The handler and the window registration point at this object, so both must go before it
    // does. They are cleared, not put back to an earlier value: a second recorder created inside
    // the life of a first would leave the first one deaf.
    ~MessageRecorder() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int pKind) override { Messages.emplace_back(pKind, pText); }
    // The title and the flag are dropped, so a titled message is recorded exactly like an untitled
    // one of the same kind.
    void FSetTitledMessage(const QString&, const QString& pText, bool, int pKind) override
    {
        Messages.emplace_back(pKind, pText);
    }
    // Returns at once instead of waiting for a click, which would hold up the test for ever.
    void cShowModal() override {}

    std::vector<std::pair<int, QString>> Messages;
};

// A new SQLite repository file in the program folder; an empty table makes it a real database.
QString makeRepositoryFile(const QString& pName)
{
    const QString path = QDir(vimotest::homeDir()).filePath(pName);
    AdoConnection maker;
    maker.cSetDriver(AdoDriver::SQLite);
    maker.cSetServer(path);
    // The file need not exist beforehand, so this connection has to be allowed to create it.
    maker.cSetCreateIfMissing(true);
    EXPECT_TRUE(maker.cOpen());
    AdoQuery query(&maker);
    // SQLite writes nothing into a newly created file before the first change, so without this
    // table the file would stay at zero bytes.
    query.SetSQL(QStringLiteral("CREATE TABLE dbUser (UserID VARCHAR(40))"));
    query.ExecSQL();
    // Closed before the path is handed out, so that the dialog's connection is the only one on the
    // file.
    maker.cClose();
    return path;
}

// The tests fill this by position, so the order of the members matters: provider, user, password,
// server, database, port. The port is text as well, which lets a case pass "15a1" or nothing at
// all.
struct Fields
{
    QString provider, username, password, server, database, port;
};

// Writes every field, the empty ones too, so nothing preset by FSetConnection survives a later
// fill. The provider goes in as edit text and therefore need not be in the list, and setText also
// reaches the user and password fields that the MS-Access kinds disable.
void fill(TfrmAdoNative_Login& pDialog, const Fields& pFields)
{
    pDialog.cboProvider->setEditText(pFields.provider);
    pDialog.edtUsername->setText(pFields.username);
    pDialog.edtPassword->setText(pFields.password);
    pDialog.edtServerAddress->setText(pFields.server);
    pDialog.edtDatabaseName->setText(pFields.database);
    pDialog.edtPortNumber->setText(pFields.port);
}

// The settings of one kind as the next start reads them from the ini file.
kClassAdoNative storedSettings(int pKind, bool& pRead)
{
    kClassAdoNative stored;
    // No connection is handed over, as only the ini section of this kind is read and nothing is
    // opened.
    stored.cInitialize(nullptr, pKind);
    pRead = stored.cIniRead();
    return stored;
}

// The kind's stored section as one text, to see whether an attempt changed it.
QString storedSection(int pKind)
{
    bool read = false;
    const kClassAdoNative stored = storedSettings(pKind, read);
    // A missing section must differ from a stored one with empty values, which would still give a
    // text with five bars between its six parts.
    if (!read)
        return QStringLiteral("<none>");
    return QStringList{stored.Provider, stored.Username, stored.Password, stored.Server, stored.Database,
                       QString::number(stored.PortNumber)}
        .join(u'|');
}

}  // namespace

// One dialog passes through all five kinds in turn, so each preparation also has to undo the one
// before: the port row hidden for MS-Access and SQL-Server must come back for Oracle.
TEST(AdoNativeLoginDialog, RowsAndCaptionsFollowTheDatabaseFamily)
{
    const struct {
        int kind;
        const char* kindName;
        const char* provider;
        const char* serverCaption;
        const char* databaseCaption;
        bool databaseRow, portRow, browseButton;
        const char* presetFile;
    } cases[] = {
        {11, "MS-Access Zurizaru", "Microsoft.Jet.OLEDB.4.0", "Archivo de banco de datos", "", false, false, true,
         "VIMO-Database-Zurizaru.mdb"},
        {21, "MS-Access Local", "Microsoft.Jet.OLEDB.4.0", "Archivo de banco de datos", "", false, false, true,
         "VIMO-Database-Local.mdb"},
        {31, "SQL-Server", "SQLOLEDB", "Servidor SQL-Server", "Banco de datos VIMO", true, false, false, ""},
        {41, "Oracle", "OraOLEDB.Oracle", "Servidor Oracle", "SID Oracle", true, true, false, ""},
        {51, "MySQL", "MSDASQL", "Servidor MySQL", "Schema MySQL", true, true, false, ""},
    };
    TfrmAdoNative_Login dialog;
    AdoConnection connection;
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.pnlTop->text(),
              QString::fromUtf16(u"   C O N F I G U R A R   L A   C O N E X I Ó N   C O N   B A S E   D E   D A T O S   V I M O"));
    EXPECT_EQ(dialog.edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.actConnect->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(dialog.btnConnect->text(), QStringLiteral("Conectar"));
    EXPECT_EQ(dialog.btnClose->text(), QStringLiteral("Cerrar"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kindName);
        // Every field gets a leftover first; otherwise an empty field after the preparation would
        // prove nothing.
        fill(dialog, {"left over", "someone", "secret", "old server", "old base", "99"});
        EXPECT_TRUE(dialog.FSetConnection(&connection, c.kind));
        EXPECT_EQ(dialog.pConnection, &connection);
        EXPECT_EQ(dialog.edtDatabaseDesc->text(), QString::fromUtf8(c.kindName));
        EXPECT_FALSE(dialog.edtDatabaseDesc->isEnabled());
        EXPECT_EQ(dialog.cboProvider->currentText(), QString::fromUtf8(c.provider));
        EXPECT_EQ(dialog.pnlServerAddress->text(), QStringLiteral("   ") + QString::fromUtf8(c.serverCaption));
        // Nothing typed before survives the preparation; the MS-Access kinds get their delivered file.
        const bool preset = *c.presetFile != 0;
        // A case without a preset file expects an empty server field. The same distinction decides
        // below between preset, locked credentials and empty, editable ones.
        EXPECT_EQ(dialog.edtServerAddress->text(), QString::fromUtf8(c.presetFile));
        EXPECT_EQ(dialog.edtUsername->text(), preset ? QStringLiteral("Admin") : QString());
        // Only the presence of a password is compared: some text for the MS-Access kinds, none for
        // the servers.
        EXPECT_EQ(dialog.edtPassword->text().isEmpty(), !preset);
        EXPECT_EQ(dialog.TypedPassword, dialog.edtPassword->text());
        EXPECT_EQ(dialog.edtUsername->isEnabled(), !preset);
        EXPECT_EQ(dialog.edtPassword->isEnabled(), !preset);
        // The MS-Access kinds fill these two fields although their rows are hidden, so a value
        // here does not mean that the user can see it.
        EXPECT_EQ(dialog.edtDatabaseName->text(), preset ? QStringLiteral("Hald 2022") : QString());
        EXPECT_EQ(dialog.edtPortNumber->text(), preset ? QStringLiteral("1234") : QString());

        // isVisibleTo asks whether the widget would show if the dialog did. The dialog is still
        // hidden at this point in every round, so isVisible would be false for all rows.
        EXPECT_EQ(dialog.pnlDatabaseName->isVisibleTo(&dialog), c.databaseRow);
        EXPECT_EQ(dialog.edtDatabaseName->isVisibleTo(&dialog), c.databaseRow);
        EXPECT_EQ(dialog.pnlPortNumber->isVisibleTo(&dialog), c.portRow);
        EXPECT_EQ(dialog.edtPortNumber->isVisibleTo(&dialog), c.portRow);
        EXPECT_TRUE(dialog.edtUsername->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.edtPassword->isVisibleTo(&dialog));
        if (c.databaseRow) {
            EXPECT_EQ(dialog.pnlDatabaseName->text(), QStringLiteral("   ") + QString::fromUtf8(c.databaseCaption));
        }
        EXPECT_EQ(dialog.btnServerAddress->isVisibleTo(&dialog), c.browseButton);

        // Laid out to fit its texts: no caption or title is cut, no row stands over another.
        dialog.show();
        // Geometry is settled only once the pending show and layout events have run; measuring
        // earlier could read stale sizes.
        QApplication::processEvents();
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible()) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
            }
        EXPECT_LT(dialog.edtDatabaseDesc->geometry().bottom(), dialog.cboProvider->geometry().top());
        EXPECT_LT(dialog.edtUsername->geometry().bottom(), dialog.edtPassword->geometry().top());
        // The button's geometry is relative to its parent, so it is moved by the parent's place in
        // the dialog before the comparison: a button at x 10 in a panel at x 200 is checked at
        // 210.
        EXPECT_TRUE(dialog.rect().contains(dialog.btnClose->geometry().translated(dialog.btnClose->parentWidget()->mapTo(&dialog, QPoint(0, 0)))));
        dialog.hide();
    }
}

// FSetConnection is deliberately not called here, so these captions have to come from the
// constructor. The database and port captions depend on the kind and are left out.
TEST(AdoNativeLoginDialog, NoRowIsLeftWithoutCaptionBeforeAKindIsChosen)
{
    TfrmAdoNative_Login dialog;
    for (const QLabel* caption : {dialog.pnlDatabaseDesc, dialog.pnlProvider, dialog.pnlServerAddress, dialog.pnlUsername,
                                  dialog.pnlPassword})
        EXPECT_FALSE(caption->text().trimmed().isEmpty()) << caption->objectName().toStdString();
}

TEST(AdoNativeLoginDialog, ProvidersOfferedFollowTheFamily)
{
    class FixedProviders : public TfrmAdoNative_Login
    {
    protected:
        // Replaces the list of installed providers, so the result does not depend on the machine.
        // It mixes providers of all families with one that belongs to none, Other.Provider, and
        // with MSDataShape, which no kind may offer.
        QStringList FInstalledProviders() const override
        {
            return {QStringLiteral("SQLOLEDB"), QStringLiteral("MSDataShape"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"),
                    QStringLiteral("MSDASQL"), QStringLiteral("OraOLEDB.Oracle"), QStringLiteral("msdaora"),
                    QStringLiteral("SQLNCLI11"), QStringLiteral("Other.Provider")};
        }
    };
    // The offered names keep the order of the installed list. For kind 31 the first, seventh and
    // eighth entries remain: SQLOLEDB, SQLNCLI11 and Other.Provider. An unknown provider is
    // offered to every kind.
    const struct { int kind; QStringList offered; const char* selected; } cases[] = {
        {11, {"Microsoft.Jet.OLEDB.4.0", "Other.Provider"}, "Microsoft.Jet.OLEDB.4.0"},
        {31, {"SQLOLEDB", "SQLNCLI11", "Other.Provider"}, "SQLOLEDB"},
        {41, {"OraOLEDB.Oracle", "msdaora", "Other.Provider"}, "OraOLEDB.Oracle"},
        {51, {"MSDASQL", "Other.Provider"}, "MSDASQL"},
    };
    FixedProviders dialog;
    AdoConnection connection;
    for (const auto& c : cases) {
        dialog.FSetConnection(&connection, c.kind);
        QStringList offered;
        for (int i = 0; i < dialog.cboProvider->count(); ++i)
            offered << dialog.cboProvider->itemText(i);
        // Comparing the whole list also shows that the entries of the previous kind were removed
        // before the new ones were added.
        EXPECT_EQ(offered, c.offered) << c.kind;
        EXPECT_EQ(dialog.cboProvider->currentText(), QLatin1String(c.selected)) << c.kind;
    }
}

TEST(AdoNativeLoginDialog, PasswordKeysEmptyOrReplaceTheWholePassword)
{
    TfrmAdoNative_Login dialog;
    AdoConnection connection;
    // Kind 51 starts with an empty and enabled password field; the MS-Access kinds would lock it
    // and the key presses would have no effect.
    dialog.FSetConnection(&connection, 51);
    dialog.show();
    dialog.activateWindow();
    // Keyboard focus is only reported for an active window, so the focus checks below mean nothing
    // if this fails, and the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.edtPassword->setFocus();
    QTest::keyClicks(dialog.edtPassword, QStringLiteral("abc"));
    EXPECT_EQ(dialog.TypedPassword, QStringLiteral("abc"));
    QTest::keyClick(dialog.edtPassword, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.edtPassword) << "3 characters keep the focus";
    // The cursor key does not move inside the hidden text but clears it, so a password is never
    // edited in the middle.
    QTest::keyClick(dialog.edtPassword, Qt::Key_Left);
    EXPECT_TRUE(dialog.TypedPassword.isEmpty()) << "Left empties the whole password";
    QTest::keyClicks(dialog.edtPassword, QStringLiteral("abcd"));
    // An ordinary field would keep "abc" after this key; here all four characters go.
    QTest::keyClick(dialog.edtPassword, Qt::Key_Backspace);
    EXPECT_TRUE(dialog.edtPassword->text().isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("pegada#1"));
    // Typed first so that the paste has something to replace: a plain insertion would give
    // "xypegada#1".
    QTest::keyClicks(dialog.edtPassword, QStringLiteral("xy"));
    QTest::keyClick(dialog.edtPassword, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.TypedPassword, QStringLiteral("pegada#1")) << "a paste replaces the password";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pegada#1"));
    // Return leaves the field now that it holds eight characters, while three were too few above.
    // The exact limit lies between the two and is not fixed by this test.
    QTest::keyClick(dialog.edtPassword, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.edtServerAddress);
}

// A file directly in the folder keeps its bare name, one further down gets "./" in front, and one
// outside keeps its full path. "/opt/vimoX" begins with the same characters as "/opt/vimo" but is
// another folder, so the comparison has to end at a path separator.
TEST(AdoNativeLoginDialog, ChosenFileIsNamedRelativeToTheProgramFolder)
{
    const struct { const char* chosen; const char* field; } cases[] = {
        {"/opt/vimo/repo.mdb", "repo.mdb"},
        {"/opt/vimo/data/2024/repo.mdb", "./data/2024/repo.mdb"},
        {"/opt/vimoX/repo.mdb", "/opt/vimoX/repo.mdb"},
        {"/srv/repo.mdb", "/srv/repo.mdb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmAdoNative_Login::FRelativeFileName(QStringLiteral("/opt/vimo"), QLatin1String(c.chosen)),
                  QLatin1String(c.field))
            << c.chosen;
}

TEST(AdoNativeLoginDialog, GrabbedForEachFamily)
{
    TfrmAdoNative_Login dialog;
    AdoConnection connection;
    const struct { int kind; const char* name; } kinds[] = {{21, "connection_dialog_access"}, {51, "connection_dialog_mysql"}};
    for (const auto& k : kinds) {
        dialog.FSetConnection(&connection, k.kind);
        // The MS-Access kind brings its own presets and is pictured with them; the server kind
        // starts out empty and needs sample values.
        if (k.kind == 51) {
            dialog.edtServerAddress->setText(QStringLiteral("db.empresa.local"));
            dialog.edtUsername->setText(QStringLiteral("vimo_app"));
            dialog.edtPassword->setText(QStringLiteral("secreto"));
            dialog.edtDatabaseName->setText(QStringLiteral("vimo_repositorio"));
            dialog.edtPortNumber->setText(QStringLiteral("3306"));
        }
        dialog.show();
        QApplication::processEvents();
        const QImage picture = dialog.grab().toImage();
        picture.save(QDir::current().filePath(QLatin1String(k.name) + QStringLiteral(".png")));
        EXPECT_LE(dialog.pnlTop->sizeHint().width(), dialog.pnlTop->width()) << "the title is not clipped";
        dialog.hide();
    }
}

TEST(AdoNativeLoginDialog, EachMissingOrWrongFieldIsRefusedWithItsMessage)
{
    // Needed by the last case, which must get past the check for a missing file to reach the
    // provider check.
    const QString accessFile = makeRepositoryFile(QStringLiteral("refusals.mdb"));
    // Message kind -1 is the plain box and 1 a warning; an empty focus name means that the focus
    // is not checked. The server and database messages repeat the caption the kind gives its row,
    // three leading blanks included, such as "SID Oracle" for 41. The msdaora cases show that the
    // name is found anywhere in the provider text and in any letter case.
    const struct {
        int kind;
        Fields fields;
        int messageKind;
        const char* message;
        const char* focus;
    } cases[] = {
        {31, {"", "sa", "pw", "srv", "Repo", ""}, -1, "   Nombre del proveedor OLE DB no especificado", "cboProvider"},
        {31, {"SQLOLEDB", "  ", "pw", "srv", "Repo", ""}, -1, "   Nombre del usuario no especificado", "edtUsername"},
        {31, {"SQLOLEDB", "sa", "   ", "srv", "Repo", ""}, -1, "   Contraseña no especificado", "edtPassword"},
        {31, {"SQLOLEDB", "sa", "pw", "", "Repo", ""}, -1, "   Servidor SQL-Server no especificado", "edtServerAddress"},
        {31, {"SQLOLEDB", "sa", "pw", "srv", "", ""}, -1, "   Banco de datos VIMO no especificado", "edtDatabaseName"},
        // The provider check comes before the database and port checks.
        {41, {"msdaora.1", "scott", "pw", "dbhost", "", ""}, 1,
         "MSDAORA is not fully compatible with Oracle.\r\n\r\nPlease install the native Oracle driver", ""},
        {41, {"Provider MsDaOrA x", "scott", "pw", "dbhost", "ORCL", "1521"}, 1,
         "MSDAORA is not fully compatible with Oracle.\r\n\r\nPlease install the native Oracle driver", ""},
        {41, {"OraOLEDB.Oracle", "scott", "pw", "dbhost", "", "1521"}, -1, "   SID Oracle no especificado",
         "edtDatabaseName"},
        {41, {"OraOLEDB.Oracle", "scott", "pw", "dbhost", "ORCL", ""}, -1, "   Número de la puerta no especificado",
         "edtPortNumber"},
        {41, {"OraOLEDB.Oracle", "scott", "pw", "dbhost", "ORCL", "0"}, -1,
         "   Número de la puerta debe ser un valor entero", "edtPortNumber"},
        {41, {"OraOLEDB.Oracle", "scott", "pw", "dbhost", "ORCL", "15a1"}, -1,
         "   Número de la puerta debe ser un valor entero", "edtPortNumber"},
        {21, {"Microsoft.Jet.OLEDB.4.0", "Admin", "pw", "missing.mdb", "", ""}, -1,
         "Archivo de MS-Access no encontrado: missing.mdb", "edtServerAddress"},
        {11, {"Microsoft.Jet.OLEDB.4.0", "Admin", "pw", "", "", ""}, -1, "   Archivo de banco de datos no especificado",
         "edtServerAddress"},
        // The access file exists, but the provider is still required.
        {11, {" ", "Admin", "pw", "refusals.mdb", "", ""}, -1, "   Nombre del proveedor OLE DB no especificado",
         "cboProvider"},
    };
    ASSERT_TRUE(QFile::exists(accessFile));
    TfrmAdoNative_Login dialog;
    AdoConnection connection;
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " / kind " + std::to_string(c.kind));
        // A new recorder for each case, so that exactly one message can be demanded: the first
        // fault found ends the checks and no second one is reported.
        MessageRecorder recorder;
        dialog.FSetConnection(&connection, c.kind);
        fill(dialog, c.fields);
        // Takes the focus off the field the previous case ended on; otherwise a focus left from
        // there could pass for one set by this attempt.
        dialog.setFocus();
        const QString sectionBefore = storedSection(c.kind);
        EXPECT_FALSE(dialog.cConnectToVimo());
        // Stops the test on failure, since the next lines read the first entry.
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].first, c.messageKind);
        EXPECT_EQ(recorder.Messages[0].second, QString::fromUtf8(c.message));
        if (*c.focus) {
            // The dialog's own focusWidget names the chosen field even while the window is not
            // active, so this test need not wait for activation.
            EXPECT_EQ(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(),
                      QString::fromLatin1(c.focus));
        }
        EXPECT_FALSE(connection.cConnected());
        EXPECT_TRUE(dialog.isVisible()) << "a refused connect keeps the dialog open";
        EXPECT_EQ(storedSection(c.kind), sectionBefore) << "nothing is stored before a connection opens";
    }
}

TEST(AdoNativeLoginDialog, ConnectActionOpensAnSqliteFileClosesAndStoresTheSettings)
{
    makeRepositoryFile(QStringLiteral("VIMO-Database-Local.mdb"));
    MessageRecorder recorder;
    TfrmAdoNative_Login dialog;
    AdoConnection connection;
    // Kind 21 looks for a file, and the bare file name given below has to be resolved against the
    // program folder, where the repository was just made.
    dialog.FSetConnection(&connection, 21);
    // Blanks around a value are not part of it.
    fill(dialog, {" Microsoft.Jet.OLEDB.4.0 ", " Admin ", " clave#1 ", "  VIMO-Database-Local.mdb ", "", ""});
    dialog.show();
    dialog.actConnect->trigger();

    // The dialog itself reports no success; the message about an established connection appears
    // only in the start-up test, where cOpenConnection is the caller.
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_TRUE(connection.cConnected());
    // The provider text names Jet, yet the .mdb file is opened with the SQLite driver. The text is
    // merely kept and stored as entered.
    EXPECT_EQ(connection.Driver(), AdoDriver::SQLite);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Success leaves the word "None" and not an empty text, so testing LastError for emptiness
    // does not tell success from failure.
    EXPECT_EQ(dialog.LastError, QStringLiteral("None"));
    // The field names the file that was opened, as the caller takes it from there.
    EXPECT_EQ(dialog.ServerAddress(), QStringLiteral("VIMO-Database-Local.mdb"));

    bool read = false;
    // Read by a new object, so the values come from the ini file and not from the dialog's memory.
    // The blanks around all four entries are gone, those around the password included.
    const kClassAdoNative stored = storedSettings(21, read);
    ASSERT_TRUE(read);
    EXPECT_EQ(stored.Provider, QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(stored.Username, QStringLiteral("Admin"));
    EXPECT_EQ(stored.Password, QStringLiteral("clave#1"));
    EXPECT_EQ(stored.Server, QStringLiteral("VIMO-Database-Local.mdb"));
}

TEST(AdoNativeLoginDialog, StartUpConnectsThroughTheRegisteredDialog)
{
    makeRepositoryFile(QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    MessageRecorder recorder;
    kfgCreateAdoNativeLoginDialog();
    ASSERT_NE(frmAdoNative_Login, nullptr);
    EXPECT_EQ(kfgAdoNativeLoginDialog(), frmAdoNative_Login);

    // A person fills in the dialog once it shows and presses Connect.
    QTimer::singleShot(0, frmAdoNative_Login, [] {
        // Runs from the event loop of the dialog while cOpenConnection below is still waiting for
        // it, which is why it is queued beforehand. The provider chosen by the preparation is
        // kept, and the blank before the file name must be trimmed again.
        fill(*frmAdoNative_Login,
             {frmAdoNative_Login->cboProvider->currentText(), "Admin", "pw", " VIMO-Database-Zurizaru.mdb", "", ""});
        frmAdoNative_Login->actConnect->trigger();
        // Should the connect be refused, the test fails below instead of waiting for ever.
        if (frmAdoNative_Login->isVisible())
            frmAdoNative_Login->reject();
    });
    AdoConnection connection;
    kClassAdoNative startUp;
    QString status;
    // The dialog is reached only while kind 11 has no stored settings that connect; with such
    // settings the call takes the ini route, as the second start at the end does.
    EXPECT_TRUE(startUp.cOpenConnection(&connection, 11, status));
    EXPECT_EQ(status, QStringLiteral("Connected using dialog"));
    EXPECT_TRUE(connection.cConnected());
    EXPECT_EQ(startUp.Server, QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].first, 0);
    EXPECT_TRUE(recorder.Messages[0].second.startsWith(QString::fromUtf8("CONEXIÓN CON BASE DE DATOS ESTABLECIDA\r\n")));

    // Frees the dialog and clears both the global pointer and the registration, so the second
    // start has no dialog to fall back on and can succeed only through the ini file.
    kfgFreeAdoNativeLoginDialog();
    EXPECT_EQ(frmAdoNative_Login, nullptr);
    EXPECT_EQ(kfgAdoNativeLoginDialog(), nullptr);

    // The next start reads the stored section and needs no dialog.
    AdoConnection next;
    kClassAdoNative nextStart;
    EXPECT_TRUE(nextStart.cOpenConnection(&next, 11, status));
    EXPECT_EQ(status, QStringLiteral("Connected using ini file"));
}

TEST(AdoNativeLoginDialog, ConnectActionOpensTheMariaDbServer)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    QString problem;
    // A database of its own keeps this test apart from others on the same server; it has to be
    // dropped at the end.
    const QString database = vimotest::createMariaDbDatabase(&problem);
    ASSERT_FALSE(database.isEmpty()) << problem.toStdString();

    MessageRecorder recorder;
    TfrmAdoNative_Login dialog;
    AdoConnection connection;
    dialog.FSetConnection(&connection, 51);
    fill(dialog, {"MSDASQL", address.user, address.password, address.host, database, QString::number(address.port)});
    dialog.show();
    dialog.actConnect->trigger();

    // Only EXPECT checks follow, because a failing ASSERT would leave the test before the database
    // is dropped.
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_TRUE(connection.cConnected());
    EXPECT_EQ(connection.Driver(), AdoDriver::MariaDB);
    EXPECT_EQ(connection.DatabaseName(), database);
    EXPECT_FALSE(dialog.isVisible());
    bool read = false;
    const kClassAdoNative stored = storedSettings(51, read);
    EXPECT_TRUE(read);
    EXPECT_EQ(stored.Database, database);
    EXPECT_EQ(stored.PortNumber, address.port);
    // Closed first, so that no session is still using the database when it is dropped.
    connection.cClose();
    vimotest::dropMariaDbDatabase(database);
}

TEST(AdoNativeLoginDialog, FailedConnectionWarnsWithTheConnectionsReason)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    QFile notADatabase(QDir(vimotest::homeDir()).filePath(QStringLiteral("garbage.mdb")));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    // The file exists and so passes the check for a missing file, but 4096 times "x" is no SQLite
    // header, and the failure comes from the database driver itself.
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();

    // Host, port and user stay right, so the server answers and refuses the login, rather than the
    // connection failing for want of a server.
    const QString wrongPassword = address.password + QStringLiteral("-wrong");
    const struct { int kind; Fields fields; } cases[] = {
        {21, {"Microsoft.Jet.OLEDB.4.0", "Admin", "pw", "garbage.mdb", "", ""}},
        {51, {"MSDASQL", address.user, wrongPassword, address.host, address.database, QString::number(address.port)}},
    };
    const QString opening = QString::fromUtf8("Error al intentar conectar con el servidor de base de datos. \r\n\r\n"
                                              "Descripción del error producido al intentar conectarse:\r\n\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        MessageRecorder recorder;
        TfrmAdoNative_Login dialog;
        AdoConnection connection;
        dialog.FSetConnection(&connection, c.kind);
        fill(dialog, c.fields);
        const QString sectionBefore = storedSection(c.kind);
        dialog.show();
        dialog.actConnect->trigger();

        EXPECT_FALSE(connection.cConnected());
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for a correction";
        EXPECT_FALSE(dialog.LastError.isEmpty());
        EXPECT_EQ(dialog.LastError, dialog.AdoNative.LastError);
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].first, 1);
        EXPECT_EQ(recorder.Messages[0].second, opening + dialog.LastError);
        // The driver's reason is shown to the user unchanged, so it must not carry the password
        // that was tried.
        EXPECT_FALSE(recorder.Messages[0].second.contains(c.fields.password));
        // The fields stay for the correction.
        EXPECT_EQ(dialog.edtUsername->text(), c.fields.username);
        EXPECT_EQ(storedSection(c.kind), sectionBefore) << "a failed attempt leaves the stored settings";
    }
}

// MySQL falls back to 3306 for an empty or non-numeric port, while a number such as 9 is used as
// it stands. Oracle has no such fallback: a missing port is refused before any attempt.
TEST(AdoNativeLoginDialog, PortFieldGivesThePortNumberTried)
{
    // Nothing listens on these ports of the local host; only the port handed on is of interest.
    const struct { int kind; const char* port; int tried; } cases[] = {
        // MySQL without a port number goes to its own port, never Oracle's.
        {51, "", 3306},
        {51, "abc", 3306},
        {51, "9", 9},
        {41, "00", 0},
        {41, "1599", 1599},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " port '" + c.port + "'");
        MessageRecorder recorder;
        TfrmAdoNative_Login dialog;
        AdoConnection connection;
        dialog.FSetConnection(&connection, c.kind);
        // All fields except the port are valid, so that no earlier check stops the attempt before
        // the port is taken over.
        fill(dialog, {dialog.cboProvider->currentText(), "u", "p", "127.0.0.1", "db", QString::fromLatin1(c.port)});
        EXPECT_FALSE(dialog.cConnectToVimo());
        // The port is read from the settings object, which keeps the value tried even though the
        // connection failed.
        EXPECT_EQ(dialog.AdoNative.PortNumber, c.tried);
    }
}

TEST(AdoNativeLoginDialog, BrowseButtonPutsTheChosenFileIntoTheServerField)
{
    class ChoosingDialog : public TfrmAdoNative_Login
    {
    public:
        QString Chosen;
        QString StartFolder;

    protected:
        // Stands in for the file window: it notes the folder offered and returns the prepared
        // name. An empty name, the state before Chosen is set, counts as a cancelled choice.
        QString FChooseFile(const QString& pFolder) override
        {
            StartFolder = pFolder;
            return Chosen;
        }
    };
    ChoosingDialog dialog;
    AdoConnection connection;
    dialog.FSetConnection(&connection, 11);
    dialog.edtServerAddress->setText(QStringLiteral("before.mdb"));
    dialog.btnServerAddress->click();
    EXPECT_EQ(dialog.StartFolder, kfgProgramFolder());
    EXPECT_EQ(dialog.edtServerAddress->text(), QStringLiteral("before.mdb")) << "a cancelled choice changes nothing";
    dialog.Chosen = QStringLiteral("/data/repositorio.mdb");
    dialog.btnServerAddress->click();
    EXPECT_EQ(dialog.edtServerAddress->text(), QStringLiteral("/data/repositorio.mdb"));
    // With the cursor behind the last character, a path too long for the field shows its end,
    // where the file name is.
    EXPECT_EQ(dialog.edtServerAddress->cursorPosition(), dialog.edtServerAddress->text().size());
}

TEST(AdoNativeLoginDialog, FreedDialogIsNoLongerRegistered)
{
    // Created on the heap so that it can be destroyed before the check. The registration is not
    // withdrawn by hand: the dialog's destructor has to do it, or the global would keep pointing
    // at freed memory.
    auto* dialog = new TfrmAdoNative_Login;
    kfgRegisterAdoNativeLoginDialog(dialog);
    delete dialog;
    EXPECT_EQ(kfgAdoNativeLoginDialog(), nullptr);
}
