/*
 * Opens a repository connection for a numbered database kind and keeps its settings in an ini
 * section named after that kind. cSetDbKind must run first, because the family, name and timeout
 * it fills in steer the connection string, the ini access and the opening. cOpenConnection tries
 * the stored settings and then the dialog, while cConnectWithSettings takes its values from the
 * caller and saves them once they connect. Methods report failure as false; cConnect also puts the
 * reason of a failed opening in LastError.
 */
#include "repository/kClassAdoNative.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "repository/kAdoNativeServices.h"
#include "util/kfgFolders.h"
#include "util/kfgPaths.h"
#include "util/kfgSmallTests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// These texts are the literal keys in the ini file, dots and brackets included; with one changed,
// cIniRead no longer finds the values stored under the old key.
const QString keyProvider = QStringLiteral("<<<Provider..>>");
const QString keyUsername = QStringLiteral("<<<Username..>>");
const QString keyPassword = QStringLiteral("<<<Password..>>");
const QString keyServer = QStringLiteral("<<<Server....>>");
const QString keyDatabase = QStringLiteral("<<<Database..>>");
const QString keyPortNumber = QStringLiteral("<<<PortNumber>>");

// Built-in defaults of a new connection setting; the dialog or the ini file replace them.
const QString defaultDatabaseName = QStringLiteral("Qb52#mtK41zRy1987");
constexpr int defaultPortNumber = 33687;

}  // namespace

kClassAdoNative::kClassAdoNative() = default;

kClassAdoNative::~kClassAdoNative() = default;

bool kClassAdoNative::cSetDbKind()
{
    try {
        // Kinds 11 and 21 share family and provider and differ only in name, which still gives
        // each its own ini section. Kind 31, for example, yields family 30, provider SQLOLEDB and
        // a timeout of 20.
        const struct { int kind; const char* name; int family; const char* provider; int timeout; } kinds[] = {
            {11, "MS-Access Zurizaru", 10, "Microsoft.Jet.OLEDB.4.0", 0},
            {21, "MS-Access Local", 10, "Microsoft.Jet.OLEDB.4.0", 0},
            {31, "SQL-Server", 30, "SQLOLEDB", 20},
            {41, "Oracle", 40, "OraOLEDB.Oracle", 0},
            {51, "MySQL", 50, "MSDASQL", 0},
        };
        for (const auto& k : kinds) {
            if (k.kind != DbKind)
                continue;
            KindName = QString::fromLatin1(k.name);
            DbFamily = k.family;
            Provider = QString::fromLatin1(k.provider);
            ConnectTimeout = k.timeout;
            return true;
        }
        // Family -1 matches no case of the later switches, so cBuildConnectionString refuses it.
        // Provider keeps its former value.
        KindName = QStringLiteral("Unknown RDBMS");
        DbFamily = -1;
        ConnectTimeout = 0;
        if (kfgAdoNativeServices().showPlainMessage)
            kfgAdoNativeServices().showPlainMessage(QStringLiteral("Invalid OLE DB Type"));
    } catch (...) {
    }
    return false;
}

// Provider, family and timeout are left alone, since they come from cSetDbKind.
bool kClassAdoNative::cSetDefaults()
{
    Username.clear();
    Password.clear();
    Server.clear();
    Database = defaultDatabaseName;
    PortNumber = defaultPortNumber;
    return true;
}

// With Server db1, PortNumber 1521 and Database ORCL the text holds HOST=db1, PORT=1521 and
// SERVICE_NAME=ORCL. It serves only the descriptive string; FConnectOpen hands the three values
// over separately.
QString kClassAdoNative::cGetOracleDataSource()
{
    try {
        return QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=") + Server + QStringLiteral(")(PORT=")
               + QString::number(PortNumber) + QStringLiteral("))(CONNECT_DATA=(SERVICE_NAME=") + Database
               + QStringLiteral(")))");
    } catch (...) {
        return QString();
    }
}

// ConnectionString is replaced only after a family has matched, so on false it still holds the
// earlier text. cConnect relies on that false to turn away an unknown kind before anything is
// opened.
bool kClassAdoNative::cBuildConnectionString()
{
    // The text describes the settings; the connection is opened from the fields themselves.
    try {
        QString text;
        switch (DbFamily) {
        case 10:
            text = QStringLiteral("Provider=") + Provider + QStringLiteral(";Data Source=") + Server
                   + QStringLiteral(";User ID=") + Username + QStringLiteral(";Jet OLEDB:Database Password=") + Password
                   + u';';
            break;
        case 30:
            text = QStringLiteral("Provider=") + Provider + QStringLiteral(";Data Source=") + Server
                   + QStringLiteral(";User ID=") + Username + QStringLiteral(";Password=") + Password
                   + QStringLiteral(";Initial Catalog=") + Database + QStringLiteral(";Connect Timeout=")
                   + QString::number(ConnectTimeout)
                   + QStringLiteral(";General Timeout=0;Persist Security Info=False;Initial File Name='';");
            break;
        case 40:
            text = QStringLiteral("Provider=") + Provider + QStringLiteral(";Data Source=") + cGetOracleDataSource()
                   + QStringLiteral(";User ID=") + Username + QStringLiteral(";Password=") + Password
                   + QStringLiteral(";CacheType=File;");
            break;
        case 50:
            text = QStringLiteral("Driver={MySQL ODBC 8.0 Unicode Driver};Provider=") + Provider
                   + QStringLiteral(";Server=") + Server + QStringLiteral(";User=") + Username
                   + QStringLiteral(";Password=") + Password + QStringLiteral(";Database=") + Database
                   + QStringLiteral(";Port=") + QString::number(PortNumber) + QStringLiteral(";Option=3;");
            break;
        default:
            return false;
        }
        ConnectionString = text;
        return true;
    } catch (...) {
        return false;
    }
}

// Needs KindName, which names the section. Writing stops at the first refusal, and the entries
// before it stay in the file.
bool kClassAdoNative::cIniWrite()
{
    try {
        const kAdoNativeServices& services = kfgAdoNativeServices();
        if (!services.encrypt || !services.iniWriteString)
            return false;
        // The user name and password keys are crossed on purpose, in writing and in reading.
        const struct { const QString& key; QString text; int variant; } entries[] = {
            {keyProvider, Provider, 1},
            {keyUsername, Password, 3},
            {keyPassword, Username, 2},
            {keyServer, Server, 1},
            {keyDatabase, Database, 1},
            {keyPortNumber, QString::number(PortNumber), 1},
        };
        bool written = true;
        for (const auto& entry : entries) {
            if (!services.iniWriteString(KindName, entry.key, services.encrypt(entry.text, entry.variant))) {
                written = false;
                break;
            }
        }
        // Connection settings are for the owner's eyes only, enciphered or not.
        const QString path = services.iniFilePath ? services.iniFilePath() : QString();
        // Runs even after a refused write, because earlier entries may already be in the file. Its
        // outcome does not change the result.
        if (!path.isEmpty() && QFile::exists(path))
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return written;
    } catch (...) {
        return false;
    }
}

// All or nothing: the fields are assigned only after the six values have been read and checked, so
// a false leaves the object as cSetDefaults or an earlier call set it.
bool kClassAdoNative::cIniRead()
{
    try {
        const kAdoNativeServices& services = kfgAdoNativeServices();
        if (!services.decrypt || !services.iniReadIfSet)
            return false;
        // The order here fixes the indexes used below: values[1] comes from the password key and
        // is the user name, values[2] comes from the username key and is the password. Each
        // variant must match the one cIniWrite uses for the same key, or the text cannot be read
        // back.
        const struct { const QString& key; int variant; } entries[] = {
            {keyProvider, 1}, {keyPassword, 2}, {keyUsername, 3}, {keyServer, 1}, {keyDatabase, 1}, {keyPortNumber, 1},
        };
        QString values[6];
        for (int i = 0; i < 6; ++i) {
            QString stored;
            if (!services.iniReadIfSet(KindName, entries[i].key, stored))
                return false;
            values[i] = services.decrypt(stored, entries[i].variant);
        }
        const QString& port = values[5];
        if (!kfgIsNumberText(port))
            return false;
        // For the file kinds the server field names the database file. When it is not there the
        // stored settings count as unusable, and cOpenConnection goes on to the dialog.
        if (DbFamily == 10 && !kfgFileExistsInAppFolder(values[3]))
            return false;
        bool ok = false;
        // toInt makes its own range check: 99999999999 consists of digits but does not fit an int,
        // so ok becomes false.
        const int portNumber = port.toInt(&ok);
        if (!ok)
            return false;
        Provider = values[0];
        Username = values[1];
        Password = values[2];
        Server = values[3];
        Database = values[4];
        PortNumber = portNumber;
        return true;
    } catch (...) {
        return false;
    }
}

QString kClassAdoNative::FWithoutPassword(const QString& pText) const
{
    // A driver may echo what it was given; the password never reaches a message.
    QString text = pText;
    // Below three characters nothing is replaced: a password of "e" would otherwise turn every e
    // of the message into asterisks.
    if (Password.size() >= 3)
        text.replace(Password, QStringLiteral("****"));
    return text;
}

// Copies the fields into the connection object and opens it. pConnection must not be null, which
// cConnect checks first; a failed opening leaves as an AdoError that cConnect catches.
bool kClassAdoNative::FConnectOpen()
{
    AdoConnection& connection = *pConnection;
    switch (DbFamily) {
    case 10:
        // The MS-Access kinds keep their repository in an SQLite file, which has no password.
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(kfgPathInExeFolder(Server));
        // A wrong file name should fail to open rather than end in a new, empty database.
        connection.cSetCreateIfMissing(false);
        break;
    case 30:
        connection.cSetDriver(AdoDriver::SqlServer);
        connection.cSetServer(Server);
        break;
    case 40:
        connection.cSetDriver(AdoDriver::Oracle);
        connection.cSetServer(Server);
        break;
    case 50:
        connection.cSetDriver(AdoDriver::MariaDB);
        connection.cSetServer(Server);
        break;
    default:
        throw AdoError(QStringLiteral("Unknown database family"));
    }
    // Only Oracle and MySQL get the port: kind 31 with PortNumber 1433 still passes 0. For family
    // 10 the file is the database, so no database name is passed either.
    connection.cSetPort(DbFamily == 40 || DbFamily == 50 ? PortNumber : 0);
    connection.cSetDatabaseName(DbFamily == 10 ? QString() : Database);
    connection.cSetUserName(Username);
    connection.cSetPassword(Password);
    connection.cSetConnectTimeout(ConnectTimeout);
    QString error;
    if (!connection.cOpen(&error))
        throw AdoError(error);
    return connection.cConnected();
}

// Only AdoError is caught here; other exceptions travel on to the catch-all of
// cConnectWithSettings or cOpenConnection. pSave is false when the settings have just come from
// the ini file and need no rewriting.
bool kClassAdoNative::cConnect(bool pSave)
{
    try {
        if (!pConnection)
            throw AdoError(QStringLiteral("No connection component"));
        // An open connection is closed before the new settings are tried, so a failed attempt does
        // not bring the former one back.
        if (pConnection->cConnected())
            pConnection->cClose();
        // This return leaves LastError as it was.
        if (!cBuildConnectionString())
            return false;
        if (FConnectOpen()) {
            LastError = QStringLiteral("None");
            if (pSave)
                cIniWrite();  // a refused save does not undo the connection
            return true;
        }
        LastError = QStringLiteral("Windows Internal message - Connection error");
        return false;
    } catch (const AdoError& error) {
        LastError = FWithoutPassword(error.message());
        return false;
    }
}

// Only prepares the object; nothing is opened. An unknown kind gives false and skips the defaults.
bool kClassAdoNative::cInitialize(AdoConnection* pConnection, int pKind)
{
    try {
        // The parameter hides the member of the same name, hence the explicit this.
        this->pConnection = pConnection;
        DbKind = pKind;
        return cSetDbKind() && cSetDefaults();
    } catch (...) {
        return false;
    }
}

bool kClassAdoNative::cConnectWithSettings(AdoConnection* pConnection, int pKind, const QString& pProvider,
                                           const QString& pUsername, const QString& pPassword, const QString& pServer,
                                           const QString& pDatabase, int pPort)
{
    try {
        this->pConnection = pConnection;
        DbKind = pKind;
        cSetDbKind();  // an unknown kind fails below, when the string is built
        // Assigned after cSetDbKind, which would otherwise overwrite the caller's provider. Family
        // and timeout still come from the kind.
        Provider = pProvider;
        Username = pUsername;
        Password = pPassword;
        Server = pServer;
        Database = pDatabase;
        PortNumber = pPort;
        return cConnect(true);
    } catch (...) {
        return false;
    }
}

// Uses pConnection and DbKind as an earlier call left them, so cInitialize or cOpenConnection has
// to come first. Without a registered dialog it returns false at once.
bool kClassAdoNative::cConnectByDialog()
{
    try {
        kAdoNativeLoginDialog* dialog = kfgAdoNativeLoginDialog();
        if (!dialog)
            return false;
        dialog->FSetConnection(pConnection, DbKind);
        dialog->ShowModal();
        // The state of the connection decides, not the value ShowModal returns.
        if (pConnection && pConnection->cConnected()) {
            if (kfgAdoNativeServices().messageInfo)
                kfgAdoNativeServices().messageInfo(QStringLiteral("CONEXIÓN CON BASE DE DATOS ESTABLECIDA\r\n")
                                                   + QStringLiteral("La configuración se ha guardado y se volverá a utilizar.\r\n")
                                                   + QStringLiteral("Esta configuración ya no se mostrará al usuario."));
            Server = dialog->ServerAddress();
            return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

// The order matters: defaults first, then the ini values over them, and the dialog only when those
// are missing, unusable or do not connect. A locked file ends the attempt before the dialog.
// pStatus tells the caller which way it went.
bool kClassAdoNative::cOpenConnection(AdoConnection* pConnection, int pKind, QString& pStatus)
{
    try {
        this->pConnection = pConnection;
        DbKind = pKind;
        if (!cSetDbKind() || !cSetDefaults()) {
            pStatus = QStringLiteral("Invalid connection type");
            return false;
        }
        if (cIniRead()) {
            if (cConnect(false)) {
                pStatus = QStringLiteral("Connected using ini file");
                return true;
            }
            // The settings are right and the file is there: no setting typed in the dialog can
            // open a file that another program holds, so the caller tells the user why instead.
            if (pConnection && pConnection->OpenFileLocked()) {
                pStatus = QStringLiteral("File locked by another program");
                return false;
            }
        }
        if (cConnectByDialog())
            pStatus = QStringLiteral("Connected using dialog");
        // The connection is asked directly, because cConnectByDialog also returns false when
        // something is thrown after the connection was made.
        if (pConnection && pConnection->cConnected())
            return true;
        pStatus = QStringLiteral("Not connected");
        return false;
    } catch (...) {
        pStatus = QStringLiteral("Invalid connection type");
        return false;
    }
}
