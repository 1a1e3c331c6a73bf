/*
 * Exercises kClassAdoNative with its outside services replaced, so that ini access, ciphering,
 * messages and the login dialog end in members of the fixture. SetUp saves the shared service
 * table and overwrites entries in it with lambdas, and TearDown puts the saved table back. Tests
 * of stored settings write a section with one object and read it with a second, often spoiling an
 * entry in between. Tests that connect use small SQLite files made in the program folder, while
 * the last one needs a reachable MariaDB server.
 */
#include "repository/kClassAdoNative.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kAdoNativeServices.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include <algorithm>

namespace {

// An ini file kept in memory (and mirrored to a real file for the permission check), a
// recognisable stand-in cipher, recorded messages and a dialog that answers as told.
class AdoNativeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy must be taken before anything is replaced, because the reference below changes
        // the one shared table.
        mSaved = kfgAdoNativeServices();
        mIniPath = vimotest::newTempDir() + QStringLiteral("/vimo.ini");
        kAdoNativeServices& services = kfgAdoNativeServices();
        // Reverses the text and puts the variant in front: "abc" with variant 2 becomes "E2:cba".
        // Tests can thus read from a stored value both what was enciphered and with which variant.
        services.encrypt = [](const QString& pText, int pVariant) {
            QString reversed = pText;
            std::reverse(reversed.begin(), reversed.end());
            return QStringLiteral("E%1:").arg(pVariant) + reversed;
        };
        services.decrypt = [](const QString& pText, int pVariant) {
            const QString prefix = QStringLiteral("E%1:").arg(pVariant);
            // A value read with another variant than it was written with turns into a marker text,
            // so the mistake appears in the comparison as a wrong setting.
            if (!pText.startsWith(prefix))
                return QStringLiteral("?wrong variant?");
            QString plain = pText.mid(prefix.size());
            std::reverse(plain.begin(), plain.end());
            return plain;
        };
        services.iniWriteString = [this](const QString& pSection, const QString& pKey, const QString& pValue) {
            // A refused write returns before the map or the file is touched.
            if (mRefuseWrites)
                return false;
            // Section and key are joined as "Section/Key", the form in which tests look entries up
            // or spoil them. Reads use this map; the file exists for its permissions and its
            // content is not read back.
            mIni[pSection + u'/' + pKey] = pValue;
            QFile file(mIniPath);
            if (file.open(QIODevice::Append))
                file.write((pSection + u'/' + pKey + u'=' + pValue + u'\n').toUtf8());
            return true;
        };
        services.iniReadIfSet = [this](const QString& pSection, const QString& pKey, QString& pValue) {
            const QString value = mIni.value(pSection + u'/' + pKey);
            // An absent entry and an empty one are both reported as not set, and pValue then keeps
            // what the caller had in it.
            if (value.isEmpty())
                return false;
            pValue = value;
            return true;
        };
        services.iniFilePath = [this] { return mIniPath; };
        services.showPlainMessage = [this](const QString& pText) { mPlainMessages << pText; };
        services.messageInfo = [this](const QString& pText) { mInfoMessages << pText; };
        // The dialog is registered by address and belongs to the fixture, so TearDown has to
        // unregister it before the fixture goes away.
        kfgRegisterAdoNativeLoginDialog(&mDialog);
    }

    void TearDown() override
    {
        // This also removes the lambdas that captured this fixture; left in the table, they would
        // write into a destroyed object in the next test.
        kfgAdoNativeServices() = mSaved;
        kfgRegisterAdoNativeLoginDialog(nullptr);
    }

    // A small SQLite repository file in the program folder.
    QString makeRepositoryFile(const QString& pName)
    {
        AdoConnection maker;
        maker.cSetDriver(AdoDriver::SQLite);
        maker.cSetServer(QDir(vimotest::homeDir()).filePath(pName));
        // The file does not exist yet, so the connection has to be told to create it.
        maker.cSetCreateIfMissing(true);
        EXPECT_TRUE(maker.cOpen());
        AdoQuery query(&maker);
        // SQLite writes a new file's header only with the first change, so creating a table turns
        // it into a recognisable database.
        query.SetSQL(QStringLiteral("CREATE TABLE dbUser (UserID VARCHAR(60))"));
        query.ExecSQL();
        return QDir(vimotest::homeDir()).filePath(pName);
    }

    // Plays the user at the login dialog. With connectTo empty, ShowModal returns 0 as if
    // cancelled; otherwise it opens the caller's connection on that file and returns 1. It writes
    // no ini settings itself.
    struct FakeDialog : kAdoNativeLoginDialog
    {
        bool FSetConnection(AdoConnection* pConnection, int pKind) override
        {
            connection = pConnection;
            kind = pKind;
            return true;
        }
        int ShowModal() override
        {
            ++shown;
            if (connectTo.isEmpty())
                return 0;
            // Uses the connection received by FSetConnection, which must therefore be called
            // before ShowModal whenever connectTo is set.
            connection->cSetDriver(AdoDriver::SQLite);
            connection->cSetServer(connectTo);
            connection->cOpen();
            return 1;
        }
        // The address reaches the caller through here: the dialog test expects it in native.Server
        // afterwards.
        QString ServerAddress() const override { return connectTo; }

        // Borrowed from the caller and never deleted here.
        AdoConnection* connection = nullptr;
        int kind = 0;
        int shown = 0;
        QString connectTo;
    };

    kAdoNativeServices mSaved;
    QString mIniPath;
    QMap<QString, QString> mIni;
    // When true, the ini write service reports failure and stores nothing.
    bool mRefuseWrites = false;
    QStringList mPlainMessages;
    QStringList mInfoMessages;
    FakeDialog mDialog;
};

}  // namespace

TEST_F(AdoNativeFixture, KindsSetNameFamilyProviderAndTimeout)
{
    // Kinds 10 and 50 equal family numbers but are no kinds, and are refused. A refusal still
    // changes the object: family becomes -1 and the timeout 0, while Provider stays as it was.
    const struct { int kind; const char* name; int family; const char* provider; int timeout; bool ok; } cases[] = {
        {11, "MS-Access Zurizaru", 10, "Microsoft.Jet.OLEDB.4.0", 0, true},
        {21, "MS-Access Local", 10, "Microsoft.Jet.OLEDB.4.0", 0, true},
        {31, "SQL-Server", 30, "SQLOLEDB", 20, true},
        {41, "Oracle", 40, "OraOLEDB.Oracle", 0, true},
        {51, "MySQL", 50, "MSDASQL", 0, true},
        {10, "Unknown RDBMS", -1, "keep", 0, false},
        {50, "Unknown RDBMS", -1, "keep", 0, false},
    };
    for (const auto& c : cases) {
        // One fixture serves all the rows, so messages of the row before must go first.
        mPlainMessages.clear();
        kClassAdoNative native;
        // Marker values: "keep" must survive a refused kind, and 99 must be overwritten in every
        // row, with 20 for SQL-Server and 0 for the others.
        native.Provider = QStringLiteral("keep");
        native.ConnectTimeout = 99;
        native.DbKind = c.kind;
        EXPECT_EQ(native.cSetDbKind(), c.ok) << c.kind;
        EXPECT_EQ(native.KindName.toStdString(), c.name);
        EXPECT_EQ(native.DbFamily, c.family);
        EXPECT_EQ(native.Provider.toStdString(), c.provider);
        EXPECT_EQ(native.ConnectTimeout, c.timeout);
        EXPECT_EQ(mPlainMessages, c.ok ? QStringList() : QStringList({"Invalid OLE DB Type"})) << c.kind;
    }
}

TEST_F(AdoNativeFixture, ConnectionStrings)
{
    // Empty settings are still written as empty options, as the first row shows. The port is
    // copied without a range check, so -5 gives "Port=-5", and for SQL-Server it does not appear
    // at all.
    const struct { int kind; const char* server; const char* user; const char* database; int port; const char* text; } cases[] = {
        {11, "", "", "", 0, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=;User ID=;Jet OLEDB:Database Password=;"},
        {31, "SRV01", "sa", "Repo", 0,
         "Provider=SQLOLEDB;Data Source=SRV01;User ID=sa;Password=;Initial Catalog=Repo;Connect Timeout=20;"
         "General Timeout=0;Persist Security Info=False;Initial File Name='';"},
        {41, "dbhost", "u", "ORCL", 1521,
         "Provider=OraOLEDB.Oracle;Data Source=(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=dbhost)(PORT=1521))"
         "(CONNECT_DATA=(SERVICE_NAME=ORCL)));User ID=u;Password=;CacheType=File;"},
        {51, "h", "u", "d", -5,
         "Driver={MySQL ODBC 8.0 Unicode Driver};Provider=MSDASQL;Server=h;User=u;Password=;Database=d;Port=-5;Option=3;"},
    };
    for (const auto& c : cases) {
        kClassAdoNative native;
        native.DbKind = c.kind;
        // Must come before the string is built, since it supplies the provider and timeout that go
        // into the text, such as "Connect Timeout=20" for kind 31.
        native.cSetDbKind();
        native.Server = QString::fromLatin1(c.server);
        native.Username = QString::fromLatin1(c.user);
        native.Database = QString::fromLatin1(c.database);
        native.PortNumber = c.port;
        EXPECT_TRUE(native.cBuildConnectionString());
        EXPECT_TRUE(native.cBuildConnectionString());  // replaces, never doubles
        EXPECT_EQ(native.ConnectionString.toStdString(), c.text);
    }
    kClassAdoNative mysql;
    mysql.DbKind = 51;
    mysql.cSetDbKind();
    // Database and port are not assigned by the test here, so those in the text can come only from
    // the defaults.
    mysql.cSetDefaults();
    mysql.cBuildConnectionString();
    EXPECT_TRUE(mysql.ConnectionString.contains("Database=Qb52#mtK41zRy1987;Port=33687;"));
    // The two MS-Access kinds differ only in their name.
    kClassAdoNative a, b;
    a.DbKind = 11;
    b.DbKind = 21;
    for (kClassAdoNative* n : {&a, &b}) {
        n->cSetDbKind();
        n->Server = "repo.db";
        n->Password = "pw";
        n->cBuildConnectionString();
    }
    EXPECT_EQ(a.ConnectionString, b.ConnectionString);
    // No kind was set on this object. The build is refused and the earlier string stays instead of
    // being emptied.
    kClassAdoNative unknown;
    unknown.ConnectionString = "old";
    EXPECT_FALSE(unknown.cBuildConnectionString());
    EXPECT_EQ(unknown.ConnectionString, QStringLiteral("old"));
}

TEST_F(AdoNativeFixture, IniSettingsRoundTripWithCrossedKeys)
{
    // Kind 21 reads its settings back only if the repository file exists, so a real one is made
    // first.
    const QString file = makeRepositoryFile(QStringLiteral("roundtrip.db"));
    QFile::setPermissions(mIniPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    kClassAdoNative writer;
    writer.cInitialize(nullptr, 21);
    writer.Provider = "Prov";
    writer.Username = "alice";
    // The text after the semicolon looks like a further connection option and must stay part of
    // the password.
    writer.Password = "s3cret;Option=1";
    writer.Server = file;
    writer.Database = "db";
    writer.PortNumber = 4321;
    ASSERT_TRUE(writer.cIniWrite());
    // The two keys are crossed: the Username key holds the password, enciphered with variant 3,
    // and the Password key holds the user name with variant 2. Straightening this on one side
    // would make sections already saved read back wrongly.
    EXPECT_EQ(mIni.value("MS-Access Local/<<<Username..>>"), QStringLiteral("E3:1=noitpO;terc3s"));
    EXPECT_EQ(mIni.value("MS-Access Local/<<<Password..>>"), QStringLiteral("E2:ecila"));
    // One entry for each of the six settings assigned above.
    EXPECT_EQ(mIni.size(), 6);
    for (const QString& value : mIni)
        EXPECT_FALSE(value.contains("s3cret")) << "nothing is stored in the clear";
    EXPECT_EQ(QFile::permissions(mIniPath) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // Reading into a fresh object shows that cIniRead undoes the crossing, as user name and
    // password come back in their proper fields.
    kClassAdoNative reader;
    reader.cInitialize(nullptr, 21);
    ASSERT_TRUE(reader.cIniRead());
    EXPECT_EQ(reader.Provider, QStringLiteral("Prov"));
    EXPECT_EQ(reader.Username, QStringLiteral("alice"));
    EXPECT_EQ(reader.Password, QStringLiteral("s3cret;Option=1"));
    EXPECT_EQ(reader.Server, file);
    EXPECT_EQ(reader.Database, QStringLiteral("db"));
    EXPECT_EQ(reader.PortNumber, 4321);
}

TEST_F(AdoNativeFixture, IniReadRefusals)
{
    makeRepositoryFile(QStringLiteral("present.db"));
    // step: what is spoiled in an otherwise good MySQL or MS-Access section
    const struct { int kind; const char* key; const char* plain; int variant; bool ok; int port; } cases[] = {
        {51, nullptr, nullptr, 0, true, 3306},
        {51, "<<<Database..>>", "", 1, false, 0},         // present but empty counts as missing
        {51, "<<<PortNumber>>", "0", 1, false, 0},
        {51, "<<<PortNumber>>", "00", 1, true, 0},
        {51, "<<<PortNumber>>", " 1", 1, false, 0},
        {51, "<<<PortNumber>>", "-1", 1, false, 0},
        {11, "<<<Server....>>", "present.db", 1, true, 3306},  // relative to the program folder
        {11, "<<<Server....>>", "missing.db", 1, false, 0},
        {11, "<<<Server....>>", "/nowhere/missing.db", 1, false, 0},
        {51, "<<<Server....>>", "missing.db", 1, true, 3306},  // only MS-Access checks the file
    };
    // Every row starts from a complete, valid section and spoils at most one entry, so a refusal
    // can be put down to that entry. The port is not judged by its number alone: "0" is refused,
    // yet "00" is accepted and gives port 0.
    for (const auto& c : cases) {
        // Without this, the entry spoiled for the previous kind would stay in the map.
        mIni.clear();
        kClassAdoNative writer;
        writer.cInitialize(nullptr, c.kind);
        writer.Provider = "P";
        writer.Username = "u";
        writer.Password = "p";
        writer.Server = QDir(vimotest::homeDir()).filePath("present.db");
        writer.Database = "d";
        writer.PortNumber = 3306;
        ASSERT_TRUE(writer.cIniWrite());
        if (c.key) {
            const QString key = writer.KindName + u'/' + QString::fromLatin1(c.key);
            // An empty plain text is stored as a truly empty entry. Enciphered, it would become
            // "E1:", which iniReadIfSet reports as set, and the row would test something else.
            mIni[key] = QString::fromLatin1(c.plain).isEmpty() ? QString() : kfgAdoNativeServices().encrypt(QString::fromLatin1(c.plain), c.variant);
        }
        kClassAdoNative reader;
        reader.cInitialize(nullptr, c.kind);
        EXPECT_EQ(reader.cIniRead(), c.ok) << c.kind << " " << (c.plain ? c.plain : "");
        // The writer saved "d" as database, so finding the initial value after a refusal shows
        // that no setting was taken over, not even those that read well.
        if (c.ok)
            EXPECT_EQ(reader.PortNumber, c.port);
        else
            EXPECT_EQ(reader.Database, QStringLiteral("Qb52#mtK41zRy1987")) << "settings are replaced only on success";
    }
}

TEST_F(AdoNativeFixture, WithoutCipherNothingIsWrittenOrRead)
{
    // SetUp has installed both ciphers, so they are removed here; TearDown restores the whole
    // table, and no further repair is needed.
    kfgAdoNativeServices().encrypt = nullptr;
    kfgAdoNativeServices().decrypt = nullptr;
    kClassAdoNative native;
    native.cInitialize(nullptr, 51);
    native.Password = "secret";
    EXPECT_FALSE(native.cIniWrite());
    // Not even the settings that are no secret are written, so a section cannot be left half
    // stored.
    EXPECT_TRUE(mIni.isEmpty());
    EXPECT_FALSE(native.cIniRead());
}

TEST_F(AdoNativeFixture, UnknownKindNeverShowsTheDialog)
{
    AdoConnection connection;
    kClassAdoNative native;
    QString status;
    // The refusal is reported twice: in the status handed to the caller and as a plain message to
    // the user.
    EXPECT_FALSE(native.cOpenConnection(&connection, 10, status));
    EXPECT_EQ(status, QStringLiteral("Invalid connection type"));
    EXPECT_EQ(mPlainMessages, QStringList({"Invalid OLE DB Type"}));
    EXPECT_EQ(mDialog.shown, 0);
}

TEST_F(AdoNativeFixture, StartUpFromIniFile)
{
    const QString file = makeRepositoryFile(QStringLiteral("start.db"));
    kClassAdoNative writer;
    writer.cInitialize(nullptr, 11);
    // Stored as a bare file name. The connection must end up with the full path in the program
    // folder, which the ServerName check below compares.
    writer.Server = QStringLiteral("start.db");
    writer.Provider = "Microsoft.Jet.OLEDB.4.0";
    ASSERT_TRUE(writer.cIniWrite());

    AdoConnection connection;
    kClassAdoNative native;
    QString status;
    // The object gets no cInitialize call from the test; cOpenConnection is given the kind and
    // does the rest.
    ASSERT_TRUE(native.cOpenConnection(&connection, 11, status)) << native.LastError.toStdString();
    EXPECT_EQ(status, QStringLiteral("Connected using ini file"));
    // Success is the text "None", not an empty string, so code that looks at LastError must not
    // test for emptiness.
    EXPECT_EQ(native.LastError, QStringLiteral("None"));
    EXPECT_EQ(native.DbFamily, 10);
    EXPECT_EQ(connection.Family(), 10);
    EXPECT_EQ(connection.ServerName(), file);
    EXPECT_EQ(mDialog.shown, 0);
}

TEST_F(AdoNativeFixture, DialogWhenTheIniFileDoesNotConnect)
{
    const QString file = makeRepositoryFile(QStringLiteral("dialog.db"));
    // A section that reads well but names a file that is no database.
    QFile bad(QDir(vimotest::homeDir()).filePath("bad.db"));
    // The file has to exist, or the section would already be refused when read. With plain text in
    // it, reading succeeds and the failure comes from opening the database.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("plain text");
    bad.close();
    kClassAdoNative writer;
    writer.cInitialize(nullptr, 11);
    writer.Server = QStringLiteral("bad.db");
    writer.Username = QStringLiteral("kept-user");
    ASSERT_TRUE(writer.cIniWrite());

    mDialog.connectTo = file;
    AdoConnection connection;
    kClassAdoNative native;
    QString status;
    ASSERT_TRUE(native.cOpenConnection(&connection, 11, status));
    EXPECT_EQ(status, QStringLiteral("Connected using dialog"));
    EXPECT_EQ(mDialog.shown, 1);
    EXPECT_EQ(mDialog.kind, 11);
    EXPECT_EQ(mDialog.connection, &connection);
    // The server comes from the dialog, whereas the user name is still the one read from the ini
    // section: the dialog's answer replaces only part of the settings.
    EXPECT_EQ(native.Server, file);
    EXPECT_EQ(native.Username, QStringLiteral("kept-user"));
    // The reason why the ini settings failed stays in LastError even though the dialog connected
    // afterwards.
    EXPECT_TRUE(native.LastError.contains("Not an SQLite database")) << native.LastError.toStdString();
    ASSERT_EQ(mInfoMessages.size(), 1);
    EXPECT_EQ(mInfoMessages[0], QStringLiteral("CONEXIÓN CON BASE DE DATOS ESTABLECIDA\r\nLa configuración se ha guardado y se volverá a utilizar.\r\nEsta configuración ya no se mostrará al usuario."));

    // FakeDialog saved nothing, so the section still names bad.db and this start needs the dialog
    // again. It now answers as cancelled, which leaves the status "Not connected".
    mDialog.connectTo.clear();
    AdoConnection other;
    kClassAdoNative second;
    EXPECT_FALSE(second.cOpenConnection(&other, 11, status));
    EXPECT_EQ(status, QStringLiteral("Not connected"));
}

TEST_F(AdoNativeFixture, ConnectWithSettingsOnSqlite)
{
    const QString file = makeRepositoryFile(QStringLiteral("settings.db"));
    AdoConnection connection;
    kClassAdoNative native;
    // An empty database name and port 0 are accepted for a file kind, where the server path alone
    // leads to the repository.
    ASSERT_TRUE(native.cConnectWithSettings(&connection, 21, "Prov", "u", "p", file, "", 0));
    EXPECT_TRUE(connection.cConnected());
    EXPECT_EQ(mIni.size(), 6);  // saved

    // Unknown kind: closes the open connection, fails, writes nothing.
    mIni.clear();
    // The connection is still open from the call above, so this shows that it is closed even
    // though the new kind is refused.
    EXPECT_FALSE(native.cConnectWithSettings(&connection, 20, "Prov", "u", "p", file, "", 0));
    EXPECT_FALSE(connection.cConnected());
    EXPECT_TRUE(mIni.isEmpty());

    // A refused save leaves the connection made.
    mRefuseWrites = true;
    // The call returns true and LastError stays "None", so a caller cannot tell from either that
    // the settings were not saved.
    EXPECT_TRUE(native.cConnectWithSettings(&connection, 21, "Prov", "u", "p", file, "", 0));
    EXPECT_EQ(native.LastError, QStringLiteral("None"));

    // A missing file is refused, never created.
    EXPECT_FALSE(native.cConnectWithSettings(&connection, 21, "Prov", "u", "p", file + "x", "", 0));
    EXPECT_TRUE(native.LastError.contains("Database file not found"));
    EXPECT_FALSE(QFile::exists(file + "x"));
}

TEST_F(AdoNativeFixture, MariaDbLoginAndSavedSettings)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    // Without a usable server the test fails with the reason; it is not skipped.
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    AdoConnection connection;
    kClassAdoNative native;
    // A refused login: the server's reason, without the password.
    const QString wrong = address.password + QStringLiteral("-wrong");
    // Settings are saved only after a connection is made, so a refused login must leave the ini
    // map empty.
    EXPECT_FALSE(native.cConnectWithSettings(&connection, 51, "MSDASQL", address.user, wrong, address.host,
                                             address.database, address.port));
    EXPECT_TRUE(native.LastError.contains("Access denied")) << native.LastError.toStdString();
    EXPECT_FALSE(native.LastError.contains(wrong));
    EXPECT_TRUE(mIni.isEmpty());

    // A password with option characters is passed as it is.
    AdoQuery admin(&connection);
    ASSERT_TRUE(native.cConnectWithSettings(&connection, 51, "MSDASQL", address.user, address.password, address.host,
                                            address.database, address.port))
        << native.LastError.toStdString();
    // Semicolon, equals sign, braces and quote all have a meaning in option strings. The CREATE
    // USER statement below has to name the same password, with its single quote doubled for the
    // SQL literal.
    const QString odd = QStringLiteral("pa;ss=word}{';x");
    // Removes a user left behind by an interrupted run, as CREATE USER would fail on an existing
    // one.
    admin.SetSQL(QStringLiteral("DROP USER IF EXISTS 'vimo_odd'@'127.0.0.1'"));
    admin.ExecSQL();
    // MariaDB matches an account by the address the client comes from, so this user can log in
    // only over 127.0.0.1.
    admin.SetSQL(QStringLiteral("CREATE USER 'vimo_odd'@'127.0.0.1' IDENTIFIED BY 'pa;ss=word}{'';x'"));
    admin.ExecSQL();
    admin.SetSQL(QStringLiteral("GRANT SELECT ON %1.* TO 'vimo_odd'@'127.0.0.1'").arg(address.database));
    admin.ExecSQL();

    // Drops the section saved by the first login. Otherwise the later start could connect with
    // those settings and hide a failed save of the odd ones.
    mIni.clear();
    AdoConnection oddConnection;
    kClassAdoNative oddNative;
    EXPECT_TRUE(oddNative.cConnectWithSettings(&oddConnection, 51, "MSDASQL", "vimo_odd", odd, address.host,
                                               address.database, address.port))
        << oddNative.LastError.toStdString();
    // The next start reads the saved section and connects without the dialog.
    AdoConnection next;
    kClassAdoNative startUp;
    QString status;
    EXPECT_TRUE(startUp.cOpenConnection(&next, 51, status)) << startUp.LastError.toStdString();
    EXPECT_EQ(status, QStringLiteral("Connected using ini file"));
    // Shows that the start used the odd password as saved, after it had passed through the cipher
    // and the ini map.
    EXPECT_EQ(startUp.Password, odd);
    EXPECT_EQ(next.Family(), 50);
    EXPECT_EQ(mDialog.shown, 0);
    admin.SetSQL(QStringLiteral("DROP USER 'vimo_odd'@'127.0.0.1'"));
    admin.ExecSQL();
}
