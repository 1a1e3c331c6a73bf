// The main window's start-up: from the first showing to the filled explorer, the loaded
// methodology and the running autosave timer; and the loading of a project's models into the
// explorer the first time its node is selected.
#include "app/FormMDI.h"
#include "app/kfgAppSkin.h"
#include "core/FormExecuting.h"
#include "core/FormWelcome.h"

#include "account/FormCertifyUser.h"
#include "account/FormRepositoryAdministrator.h"
#include "editor/TfrmModel.h"
#include "explorer/FormProjectTree.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kBuiltInSecrets.h"
#include "repository/kClassAdoNative.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgSqliteCompact.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgCursors.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgIdentity.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"
#include "web/kfgWebsiteFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <utility>

namespace {

const QString kStartupRepositoryFile = QStringLiteral("VIMO-Database-Zurizaru.mdb");
const QString kStartupAdministrator = QStringLiteral("mvimo");
const QString kStartupIndexStatus = QStringLiteral("Preparando el repositorio: creando el índice %1 de %2...");
constexpr qint64 kStartupIndexStatusMs = 1000;

const QString kStartupReadRightText = QStringList{
    QStringLiteral("REQUISITO DEL SISTEMA NO CUMPLIDO"), QString(), QStringLiteral("DESCRIPCIÓN DEL PROBLEMA"),
    QStringLiteral("El sistema falló al intentar leer un registro de la base de datos."), QString(),
    QStringLiteral("SOLUCIÓN SUGERIDA"), QStringLiteral("Cambiar los derechos de acceso del usuario de VIMO en la"),
    QStringLiteral("base de datos para permitir la ejecución del comando SELECT."),
    QStringLiteral("Solicite soporte a su DBA para cambiar el derecho de acceso.")}
                                          .join(QStringLiteral("\r\n"));

const QString kStartupWriteRightText = QStringList{
    QStringLiteral("REQUISITO DEL SISTEMA NO CUMPLIDO"), QString(), QStringLiteral("DESCRIPCIÓN DEL PROBLEMA"),
    QStringLiteral("El sistema falló al intentar actualizar un registro de la base de datos."), QString(),
    QStringLiteral("SOLUCIÓN SUGERIDA"),
    QStringLiteral("Verify if your user of windows has right to write in the directory where VIMO was installed."),
    QStringLiteral("To test it you can open the Notepad, type HALD and try to save the .TXT file into the VIMO directory."),
    QStringLiteral("If you couldn't is because your windows user hasn't the rights required to run VIMO single-user."),
    QStringLiteral("Check with the person responsible for your network administration how to increase your user rights."),
    QStringLiteral("After have the right to write in the VIMO directory please try again to run VIMO. It must work fine.")}
                                           .join(QStringLiteral("\r\n"));

// A password nobody knows: the local repository's administrator never logs in with it.
QString startupRandomPassword()
{
    QByteArray bytes(32, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toBase64());
}

// Tables, views included, of the server database the connection reaches; -1 when they cannot
// be counted.
int startupServerTableCount(AdoConnection& pConnection)
{
    try {
        AdoQuery query(&pConnection);
        query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
        query.Open();
        const int count = query.RecordCount() == 1 ? query.Fields(0)->AsInteger() : -1;
        query.Close();
        return count;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Server tables: ") + QString::fromUtf8(error.what()));
        return -1;
    }
}

// Tables, views included, of the server database the connection reaches, and whether the
// repository's projects' table is among them, in one read (a far server's start costs a round trip
// a read); -1 tables when they cannot be counted.
std::pair<int, bool> startupServerTablesSeen(AdoConnection& pConnection)
{
    try {
        AdoQuery query(&pConnection);
        query.SetSQL(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(LOWER(TABLE_NAME) = 'dbdatabase'), 0) FROM"
                                    " information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
        query.Open();
        const std::pair<int, bool> seen = query.RecordCount() == 1
                                              ? std::pair{query.Fields(0)->AsInteger(), query.Fields(1)->AsInteger() > 0}
                                              : std::pair{-1, false};
        query.Close();
        return seen;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Server tables: ") + QString::fromUtf8(error.what()));
        return {-1, false};
    }
}

// MariaDB: whether the connection's user has rights on the whole database (granted on it, or on
// every database), so that he sees every table it holds: one granted only some tables sees only
// those, and a database whose tables he cannot see would count as empty. -1 when not known.
int startupServerWholeDatabase(AdoConnection& pConnection)
{
    try {
        AdoQuery query(&pConnection);
        // The grantee as information_schema writes it: 'user'@'host'. A database grant may name
        // a pattern (`team\_%`), which the database's name is matched against.
        query.SetSQL(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE GRANTEE = g.Grantee "
            "AND PRIVILEGE_TYPE <> 'USAGE') + (SELECT COUNT(*) FROM information_schema.SCHEMA_PRIVILEGES "
            "WHERE GRANTEE = g.Grantee AND DATABASE() LIKE TABLE_SCHEMA) FROM (SELECT CONCAT('''', "
            "SUBSTRING_INDEX(CURRENT_USER(), '@', 1), '''@''', SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''') "
            "AS Grantee) g"));
        query.Open();
        const int count = query.RecordCount() == 1 ? query.Fields(0)->AsInteger() : -1;
        query.Close();
        return count < 0 ? -1 : (count > 0 ? 1 : 0);
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Server rights: ") + QString::fromUtf8(error.what()));
        return -1;
    }
}

// MariaDB: the tables of the database the user sees, when none of them is the repository's
// (its projects' table): a database of another application. Empty otherwise.
QStringList startupServerOtherTables(AdoConnection& pConnection)
{
    QStringList tables;
    try {
        AdoQuery query(&pConnection);
        query.SetSQL(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                    "ORDER BY TABLE_NAME"));
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            tables << query.Fields(0)->AsString();
        query.Close();
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Server tables: ") + QString::fromUtf8(error.what()));
        return {};
    }
    for (const QString& table : tables)
        if (table.compare(QStringLiteral("dbDatabase"), Qt::CaseInsensitive) == 0)
            return {};
    return tables;
}

// The rights a server repository's user needs, as the set-up's texts list them: "A, B, ... y Z".
QString startupServerRights()
{
    const QStringList& rights = kfgServerRepositoryRights();
    return rights.mid(0, rights.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + rights.last();
}

// Why a new server repository was not made, in the start-up's own words, ending with the
// server's or the factory's own reason: no log is kept, so the message is its only trace.
QString startupServerRepositoryFailure(const QString& pUser, const QString& pDatabase, const QString& pReason,
                                       int pTablesLeft)
{
    // Somebody else started the program on the same empty database at the same moment.
    if (pReason.startsWith(QStringLiteral("Another connection is making"))
        || pReason.startsWith(QStringLiteral("The database is not empty")))
        return QStringList{QStringLiteral("PROBLEMA"),
                           QStringLiteral("Otro usuario está creando o acaba de crear el repositorio de VIMO en la "
                                          "base de datos %1.")
                               .arg(pDatabase),
                           QString(), QStringLiteral("SOLUCIÓN SUGERIDA"),
                           QStringLiteral("Inicie el programa de nuevo cuando él haya terminado, e ingrese con el "
                                          "usuario que le den.")}
            .join(QStringLiteral("\r\n"));
    QString left;
    if (pTablesLeft == 0)
        left = QStringLiteral("El repositorio no fue creado: la base de datos quedó sin tablas, como estaba.");
    else if (pTablesLeft > 0)
        left = QStringLiteral("La base de datos %2 tiene ahora %1 tablas: compruebe con su DBA de dónde vienen antes "
                              "de intentarlo de nuevo.")
                   .arg(QString::number(pTablesLeft), pDatabase);
    // MariaDB says "... command denied to user ..." or "Access denied for user ...".
    if (pReason.contains(QStringLiteral("denied"), Qt::CaseInsensitive))
        return QStringList{QStringLiteral("REQUISITO DEL SISTEMA NO CUMPLIDO"), QString(),
                           QStringLiteral("DESCRIPCIÓN DEL PROBLEMA"),
                           QStringLiteral("El usuario %1 de la conexión no tiene derecho a crear las tablas del "
                                          "repositorio en la base de datos %2.")
                               .arg(pUser, pDatabase),
                           left, QString(), QStringLiteral("SOLUCIÓN SUGERIDA"),
                           QStringLiteral("Solicite a su DBA los derechos ") + startupServerRights(),
                           QStringLiteral("del usuario en esta base de datos, o conéctese con un usuario que los tenga.")}
            .join(QStringLiteral("\r\n"));
    return QStringList{QStringLiteral("PROBLEMA"),
                       QStringLiteral("No se pudo crear el repositorio de VIMO en la base de datos %1.").arg(pDatabase),
                       left, QString(), QStringLiteral("SOLUCIÓN SUGERIDA"),
                       QStringLiteral("Consulte a su DBA con el motivo que dio el servidor:"), pReason.trimmed()}
        .join(QStringLiteral("\r\n"));
}

// The repository file cannot be opened while another program holds it locked.
QString startupFileLockedText(const QString& pFile)
{
    return QStringList{QStringLiteral("PROBLEMA"),
                       QStringLiteral("No se puede abrir el repositorio de VIMO: otro programa tiene bloqueado el "
                                      "archivo %1.")
                           .arg(pFile),
                       QString(), QStringLiteral("SOLUCIÓN SUGERIDA"),
                       QStringLiteral("Cierre el programa que está usando el archivo y vuelva a iniciar VIMO.")}
        .join(QStringLiteral("\r\n"));
}

}  // namespace

void TfrmMDI::showEvent(QShowEvent* pEvent)
{
    QMainWindow::showEvent(pEvent);
    if (pEvent->spontaneous() || !StartupOnShow || StartupShown)
        return;
    StartupShown = true;
    FormShow();
}

void TfrmMDI::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FZoomComboSync(75);
    ExplorerServices.ProcessExplorer.cHideObjectsPanel();
    setWindowState(windowState() | Qt::WindowMaximized);
    treProcessExplorer->setVisible(true);
    treProcessExplorer->raise();
    kfgEnsureFolder(kfgProgramFolder() + QStringLiteral("Image/"), kfgProgramFolder());
    kfgEnsureFolder(kfgProgramFolder() + QStringLiteral("Log/"), kfgProgramFolder());
    // The web site's default images, icon and logo; a user's own ones stay.
    kfgWebsiteDefaultsWrite(kfgProgramFolder() + QStringLiteral("Website/"));
    QApplication::restoreOverrideCursor();
    tmrLogin->start();
}

int TfrmMDI::FRepositoryKind()
{
    // The local file unless the settings name a database server.
    bool ok = false;
    const int kind = kfgIniReadString(QStringLiteral("Application"), QStringLiteral("DatabaseKind")).toInt(&ok);
    return ok && (kind == 11 || kind == 21 || kind == 31 || kind == 41 || kind == 51) ? kind : 11;
}

bool TfrmMDI::FRepositoryCreateIfMissing(int pKind)
{
    if (pKind != 11)
        return true;
    kClassAdoNative settings;
    settings.cInitialize(Services.pConnection, pKind);
    if (settings.cIniRead())
        return true;
    // Settings of an earlier start that name a file no longer there are the user's to mend
    // through the connection dialog: only a program folder without settings is a first start.
    if (!kfgIniReadString(settings.KindName, QStringLiteral("<<<Server....>>")).isEmpty())
        return true;
    const QString file = kfgPathInExeFolder(kStartupRepositoryFile);
    if (QFile::exists(file))
        return FRepositorySettingsStore(settings, pKind);
    AdoConnection& connection = *Services.pConnection;
    connection.cClose();
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(file);
    connection.cSetCreateIfMissing(true);
    QString error;
    // The administrator's password is random and kept nowhere: the local start needs no login.
    if (!kfgCreateRepository(connection, &error, startupRandomPassword())) {
        kfgLogError(QStringLiteral("New repository: ") + error);
        kfgShowPlainMessage(QStringLiteral("No se pudo crear la base de datos de VIMO.\r\n") + error);
        return false;
    }
    connection.cClose();
    return FRepositorySettingsStore(settings, pKind);
}

bool TfrmMDI::FRepositorySettingsStore(kClassAdoNative& pSettings, int pKind)
{
    // The values the connection dialog presets for the local file. The file itself has no
    // password; the settings only need every key filled to count as complete.
    const QString filePassword = kfgFreewareFilePassword();
    return pSettings.cConnectWithSettings(Services.pConnection, pKind, pSettings.Provider, QStringLiteral("Admin"),
                                          filePassword.isEmpty() ? QStringLiteral("-") : filePassword,
                                          kStartupRepositoryFile, QStringLiteral("Hald 2022"), 1234);
}

bool TfrmMDI::FRepositoryConnect()
{
    const int kind = FRepositoryKind();
    bool connected = FRepositoryCreateIfMissing(kind);
    if (connected) {
        QString status;
        Services.VimoDatabase.cOpenDatabase(kind, status);
        connected = Services.pConnection && Services.pConnection->cConnected();
    }
    // A file another program holds fails after the wait for it with nothing shown: the user is
    // told which file and why, since nothing in the program can mend it.
    if (!connected && Services.pConnection && Services.pConnection->OpenFileLocked()) {
        const QString file = QDir::toNativeSeparators(Services.pConnection->Server());
        kfgLogError(QStringLiteral("The repository file %1 is locked by another program: the start ends").arg(file));
        kfgShowPlainMessage(startupFileLockedText(file));
    }
    return connected;
}

bool TfrmMDI::FServerRepositoryOffer()
{
    AdoConnection& connection = *Services.pConnection;
    // Only a database with no table at all is offered the repository: one that holds anything,
    // a repository or tables of another program, is never written here (the read test below
    // refuses what is not a repository).
    if (connection.Driver() != AdoDriver::MariaDB)
        return true;
    const QString database = connection.DatabaseName();
    const QString server = connection.Server();
    const auto [tables, repository] = startupServerTablesSeen(connection);
    if (tables > 0) {
        if (repository)
            return true;
        // Tables, and none of them the repository's: the read below would only say that the
        // network or the server changed.
        const QStringList other = startupServerOtherTables(connection);
        if (other.isEmpty())
            return true;
        QStringList named = other.mid(0, 5);
        if (other.size() > named.size())
            named << QStringLiteral("...");
        kfgShowPlainMessage(QStringList{QStringLiteral("PROBLEMA"),
                                        QStringLiteral("No se puede leer información de base de datos: la base de "
                                                       "datos %1 del servidor %2 contiene tablas de otra aplicación "
                                                       "(%3), no un repositorio de VIMO.")
                                            .arg(database, server, named.join(QStringLiteral(", "))),
                                        QString(), QStringLiteral("SOLUCIÓN SUGERIDA"),
                                        QStringLiteral("Conéctese a la base de datos del repositorio de su equipo, o "
                                                       "pida a su DBA una base de datos vacía para crearlo.")}
                                .join(QStringLiteral("\r\n")));
        return false;
    }
    if (tables != 0)
        return true;
    // A user granted only some of the database's tables sees none of the others: the database
    // is offered only when his rights cover all of it.
    if (startupServerWholeDatabase(connection) != 1) {
        kfgShowPlainMessage(QStringList{QStringLiteral("REQUISITO DEL SISTEMA NO CUMPLIDO"), QString(),
                                        QStringLiteral("DESCRIPCIÓN DEL PROBLEMA"),
                                        QStringLiteral("El usuario %1 de la conexión no tiene derechos sobre toda la "
                                                       "base de datos %2: no ve todas sus tablas, y el programa no "
                                                       "puede saber si está vacía. No se creó nada.")
                                            .arg(connection.UserName(), database),
                                        QString(), QStringLiteral("SOLUCIÓN SUGERIDA"),
                                        QStringLiteral("Solicite a su DBA los derechos ") + startupServerRights(),
                                        QStringLiteral("del usuario sobre toda la base de datos (%1.*), o conéctese "
                                                       "con un usuario que los tenga.")
                                            .arg(database)}
                                .join(QStringLiteral("\r\n")));
        return false;
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool confirmed = kfgConfirmYesNo(
        Services.Texts.TextConfirmTitle
            + QStringLiteral("La base de datos %1 del servidor %2 no tiene ninguna tabla.\r\n\r\n"
                             "¿Desea crear en ella el repositorio de VIMO, con la metodología estándar y el "
                             "administrador %3?")
                  .arg(database, server, kStartupAdministrator),
        0);
    QString password;
    if (confirmed) {
        if (!frmRepositoryAdministrator)
            frmRepositoryAdministrator = new TfrmRepositoryAdministrator(this);
        frmRepositoryAdministrator->cChoosePassword(database, server, password);
    }
    QApplication::restoreOverrideCursor();
    // Declined or left without a password: the start ends with nothing made.
    if (password.isEmpty())
        return false;
    connection.cClose();
    QString error;
    bool made = false;
    {
        kWaitCursor wait;
        made = kfgCreateRepository(connection, &error, password);
    }
    password.clear();
    if (made) {
        kfgLogInfo(QStringLiteral("New repository made on the server database ") + database);
        return true;
    }
    kfgLogError(QStringLiteral("New server repository: ") + error);
    // The factory removed what it had made; a fresh look tells the user whether that held.
    const int left = connection.cOpen() ? startupServerTableCount(connection) : -1;
    connection.cClose();
    kfgShowPlainMessage(startupServerRepositoryFailure(connection.UserName(), database, error, left));
    return false;
}

bool TfrmMDI::FQueriesAttach()
{
    try {
        for (AdoQuery* query : Services.cSharedQueries()) {
            Services.FQueryBind(query);
            query->Close();
        }
        // The nine share the one connection: one read of the projects' table proves it and the
        // repository for all of them. A read of each cost a far server nine times its round trips
        // at every start and reconnection. The start's read check asks in the same read whether
        // its row is there; where that part is refused, the projects' table alone proves the
        // attach and the read check tells its own refusal.
        AdoQuery* proof = &Services.qryMain;
        ReadRightSeen = false;
        try {
            proof->SetSQL(QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM dbDimensionType WHERE DimensionType = 10)"
                                         " FROM dbDatabase"));
            proof->Open();
            ReadRightSeen = proof->RecordCount() > 0 && proof->Fields(1)->AsInteger() > 0;
        } catch (const std::exception&) {
            proof->Close();
            proof->SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbDatabase"));
            proof->Open();
        }
        proof->Close();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

bool TfrmMDI::FCheckReadRight()
{
    // Seen by the attach's read a moment ago.
    if (ReadRightSeen) {
        ReadRightSeen = false;
        return true;
    }
    bool ok = false;
    try {
        AdoQuery* query = &Services.qryMain;
        query->Close();
        query->SetSQL(QStringLiteral("SELECT DimensionType FROM dbDimensionType WHERE DimensionType=:DimensionType"));
        query->ParamByName(QStringLiteral("DimensionType"))->SetValue(10);
        query->Open();
        ok = query->RecordCount() > 0;
        query->Close();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    if (!ok)
        kfgShowPlainMessage(kStartupReadRightText);
    return ok;
}

bool TfrmMDI::FCheckWriteRight()
{
    bool ok = false;
    try {
        AdoQuery* query = &Services.qryMain;
        query->Close();
        // The row's description written back as it stands, without reading it first: a far
        // server costs a round trip a statement.
        query->SetSQL(QStringLiteral("UPDATE dbDimensionType SET Description=Description WHERE DimensionType=:DimensionType"));
        query->ParamByName(QStringLiteral("DimensionType"))->SetValue(10);
        query->ExecSQL();
        ok = query->RowsAffected() == 1;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    if (!ok)
        kfgShowPlainMessage(kStartupWriteRightText);
    return ok;
}

bool TfrmMDI::FCurrentUserSet()
{
    kClassCertifyUser& user = Services.CertifyUser;
    user.pQuery = &Services.qryMain;
    if (Services.pConnection->Driver() == AdoDriver::SQLite) {
        // The local file is the user's own: he works as its administrator without a login.
        user.cClearUser();
        user.UserID = kStartupAdministrator;
        user.UserProfile = QStringLiteral("Master");
        user.IsLogged = true;
        user.cLoadRights();
    } else {
        // A shared repository: everyone logs in and works with his own rights and views.
        // The program's login dialog when it serves this window; otherwise one of its own.
        std::unique_ptr<TfrmCertifyUser> own;
        TfrmCertifyUser* dialog = frmCertifyUser;
        if (!dialog || &dialog->CertifyUser != &user) {
            own = std::make_unique<TfrmCertifyUser>(this);
            dialog = own.get();
        }
        dialog->exec();
        if (!user.IsLogged || user.UserID.isEmpty() || user.UserID == QStringLiteral("0"))
            return false;
    }
    Services.CurrentUserID = user.UserID;
    Services.UserName = user.UserID;
    return true;
}

bool TfrmMDI::FPresenceRegister()
{
    kClassUserWorking& working = Services.UserWorking;
    if (!working.cTimeoutSweep(&Services.qryLog))
        return false;
    if (working.cUserWorking_IsConnected(&Services.qryMain, Services.CurrentUserID, true))
        return false;
    QString hardware;
    kfgGetInfo_Hardware(hardware);
    return working.cUserWorking_Start(&Services.qryLog, Services.CurrentUserID, Services.MachineName, hardware);
}

bool TfrmMDI::FExplorerBuild()
{
    const bool allProjects = Services.CertifyUser.cHasFullAccess() || Services.cUserHasRight(40);
    TfrmProjectTree* builder = FProjectTreeBuilder();
    builder->FSetParameters(&Services.qryExclusive, treProcessExplorer, true, nullptr, Services.CurrentUserID);
    const bool built = builder->cBuildTreeInitial(allProjects);
    LoadedProjects.clear();
    return built;
}

bool TfrmMDI::FMethodologyLoad(AdoQuery* pQuery)
{
    kClassMethodology& methodology = Services.Methodology;
    methodology.cLoadDimensionTypes(pQuery);
    methodology.cLoadModelTypes(pQuery);
    methodology.cLoadObjectTypes(pQuery);
    methodology.cLoadObjectTypeAlternatives(pQuery);
    methodology.cLoadConnectorTypes(pQuery);
    methodology.cLoadModelObjectRules(pQuery);
    methodology.cLoadModelConnectorRules(pQuery);
    kfgSidebarShapeGlyphs();
    kfgSidebarTitleGlyphs();
    FSidebarSectionGlyphs(true);
    return true;
}

bool TfrmMDI::FTaskIconsRecolor()
{
    // Icons 0 to 6 stand for the task types 191 to 197. Each is recoloured from its designed
    // picture every time, so that a type whose colour returns to the default grey shows it again.
    for (int i = 0; i < 7 && i < imgObjectIcon.size() && i < imgObjectIcon_Aux.size(); ++i) {
        QImage picture = imgObjectIcon_Aux.at(i);
        kfgBitmapReplaceColor(picture, clBlack, Services.Methodology.cObjDataBorderColor(191 + i));
        imgObjectIcon[i] = picture;
    }
    return true;
}

void TfrmMDI::FStartupFatal()
{
    Exiting = true;
    Services.CreateOK = false;
    StartupFailed = true;
    QApplication::restoreOverrideCursor();
    Services.FSetAppClosing();
}

bool TfrmMDI::FStartupRun()
{
    const auto step = [this](const char* pName, const std::function<bool()>& pWork) {
        try {
            if (pWork())
                return true;
        } catch (const std::exception& error) {
            kfgLogError(QLatin1String(pName) + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        } catch (...) {
            kfgLogError(QStringLiteral("Unexpected error on ") + QLatin1String(pName));
        }
        FStartupFatal();
        return false;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FStartCounterCompact();
    if (!step("FRepositoryConnect", [this] { return FRepositoryConnect(); }))
        return false;
    // A team's empty server database gets its repository here instead of failing the queries'
    // read below: the one departure from the fatal path, for a database with no table at all.
    if (!step("FServerRepositoryOffer", [this] { return FServerRepositoryOffer(); }))
        return false;
    if (!FQueriesAttach()) {
        kfgShowPlainMessage(Services.Texts.TextStartupProblem);
        FStartupFatal();
        return false;
    }
    if (!step("FCheckReadRight", [this] { return FCheckReadRight(); })
        || !step("FCheckWriteRight", [this] { return FCheckWriteRight(); }))
        return false;
    tmrServerPing->setInterval(7000);
    tmrServerPing->stop();
    {
        // An older repository gets its indexes here, once: on a large one that takes seconds, and
        // the status line says so once a second has passed (a short run shows nothing).
        kClassVimoDatabase& database = Services.VimoDatabase;
        QElapsedTimer clock;
        bool said = false;
        database.OnIndexProgress = [this, &clock, &said](int pMade, int pLacking) {
            if (pMade == 0)
                clock.start();
            if (pMade >= pLacking || clock.elapsed() < kStartupIndexStatusMs)
                return;
            FShowStatus(kStartupIndexStatus.arg(pMade + 1).arg(pLacking));
            staPanels[4]->repaint();
            said = true;
        };
        // Nothing changed the repository since its open, whose version check stands.
        const bool updated = step("cDatabase_Update", [&database] { return database.cDatabase_Update(true); });
        database.OnIndexProgress = nullptr;
        // The indexes are made: the line no longer says they are being made while the login
        // dialog waits.
        if (said) {
            FClearStatus();
            staPanels[4]->repaint();
        }
        if (!updated)
            return false;
    }
    kfgSkinStartLast(this);
    Services.UserWorking.cTimeoutSweep(&Services.qryLog);
    if (!step("FCurrentUserSet", [this] { return FCurrentUserSet(); }))
        return false;
    FInternalToolsShow();
    kfgSkinStartForUser(this, Services.CurrentUserID);
    if (!step("FPresenceRegister", [this] { return FPresenceRegister(); }))
        return false;
    if (frmWelcome)
        frmWelcome->cShowSplash(AppSkin.cDialogSkin());
    FExplorerBuild();
    FMethodologyLoad(&Services.qryMain);
    FTaskIconsRecolor();
    FUserOptionsRead();
    if (frmWelcome)
        frmWelcome->cHideSplash(this);
    QApplication::restoreOverrideCursor();
    raise();
    activateWindow();
    FShowStatus(Services.Texts.LogLogin + QStringLiteral(" ") + Services.CurrentUserID);
    tmrAutosave->setInterval(60000);
    tmrAutosave->start();
    setWindowTitle(kfgSpacedTitle(QStringLiteral("VIMO Business Derariz"), true) + QStringLiteral("   |   ")
                   + Services.CurrentUserID);
    StartupDone = true;
    FUpdateActions();
    return true;
}

TfrmProjectTree* TfrmMDI::FProjectTreeBuilder()
{
    if (!frmProjectTree)
        frmProjectTree = new TfrmProjectTree(this);
    return frmProjectTree;
}

bool TfrmMDI::FUserMayChangeProject(const QString& pProjectID) const
{
    return Services.cUserMayChangeProject(pProjectID);
}

void TfrmMDI::FNodeRightsUpdate()
{
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    const kClassCertifyUser& user = Services.CertifyUser;
    if (FUserMayChangeProject(explorer.ProjectID)) {
        ProjectEditable = GroupEditable = ModelContentEditable = true;
    } else if (user.cIsAuthorizedGroup(explorer.GroupID)) {
        ProjectEditable = false;
        GroupEditable = ModelContentEditable = true;
    } else {
        ProjectEditable = GroupEditable = false;
        ModelContentEditable = !explorer.ModelID.isEmpty() && user.cIsAuthorizedModel(explorer.ModelID);
    }
}

bool TfrmMDI::FProjectBuild(QTreeWidgetItem* pProjectNode)
{
    TfrmProjectTree* builder = FProjectTreeBuilder();
    builder->FSetParameters(&Services.qryExclusive, treProcessExplorer, true, pProjectNode, Services.CurrentUserID);
    builder->RepairAllowed = FUserMayChangeProject(kfgTreeNodeID(pProjectNode));
    builder->MachineName = Services.MachineName;
    // The build goes on in the window's own loop, part of the command that asked for it (a copy's
    // target, a refresh): its statements wait in that command's wait window, which the loop's idle
    // moment before them does not end.
    const AdoConnection::CommandGoesOn goesOn;
    builder->exec();
    builder->close();
    return builder->LastError.isEmpty();
}

bool TfrmMDI::FProjectLoad(QTreeWidgetItem* pProjectNode)
{
    if (!pProjectNode)
        return false;
    const QString id = kfgTreeNodeID(pProjectNode);
    if (LoadedProjects.contains(id))
        return true;
    LoadedProjects << id;
    pProjectNode->setData(0, kExplorerImageRole, kExplorerImageProjectLoaded);
    const bool built = FProjectBuild(pProjectNode);
    pProjectNode->setExpanded(true);
    return built;
}

void TfrmMDI::FTreeNodeSelect(QTreeWidgetItem* pNode)
{
    if (!pNode || SelectingNode)
        return;
    SelectingNode = true;
    // Clicks arriving while a project builds or a model opens are ignored.
    FlagExplorerReady = false;
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    // A project or group shows no model: the open one is saved and closed before the explorer
    // moves, so that nothing made in it afterwards lands in the clicked project. A model that
    // cannot be saved stays open, and the explorer stays on it.
    const int level = kfgTreeNodeLevel(pNode);
    bool keepModel = false;
    if (TfrmModel* window = FModelWindow(); window && level < 2) {
        keepModel = !FModelSaveClose(window, true);
        if (keepModel)
            FShowStatus(QStringLiteral(" Modelo no puede ser grabado: ") + window->ModelName);
        else
            ModelEditable = false;
    }
    if (!keepModel && explorer.cNodeSelect(pNode)) {
        if (level == 0) {
            FProjectLoad(pNode);
            FShowStatus(QString());
        } else if (level == 1) {
            FShowStatus(QString());
        } else {
            FModelOpen(kfgTreeNodeID(pNode), true);
        }
    }
    explorer.cSyncSelection();
    FlagExplorerReady = true;
    SelectingNode = false;
    FUpdateActions();
}

void TfrmMDI::FPresenceUnregister()
{
    // Only the row this run registered; a failed start registered none.
    if (!StartupDone || PresenceReleased)
        return;
    PresenceReleased = true;
    try {
        Services.UserWorking.cRecordDelete(&Services.qryLog, Services.CurrentUserID);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

bool TfrmMDI::FStartCounterDue(const QString& pValueName)
{
    const QString key = QStringLiteral("\\SOFTWARE\\WOW6432Node\\VIMO\\");
    if (!kfgRegistryKeyExists(key))
        kfgCreateRegistryKey(key);
    QString value;
    if (!kfgReadRegistry(key, pValueName, value)) {
        kfgWriteRegistry(key, pValueName, QStringLiteral("0"));
        return false;
    }
    bool whole = false;
    const int count = value.toInt(&whole);
    if (!whole)
        return false;
    if (count < 30) {
        kfgWriteRegistry(key, pValueName, QString::number(count + 1));
        return false;
    }
    kfgWriteRegistry(key, pValueName, QStringLiteral("0"));
    return true;
}

bool TfrmMDI::FStartCounterCompact()
{
    try {
        if (!FStartCounterDue(QStringLiteral("Counter Zurizaru")))
            return false;
        // The local repository file is compacted before the repository is connected, so this is
        // the file's only connection; a missing file is no failure. A file of several gigabytes
        // takes seconds: the please-wait window shows how far the copy has come.
        const QString file = kfgPathInExeFolder(kStartupRepositoryFile);
        if (!QFile::exists(file))
            return false;
        bool shown = false;
        const auto progress = [&shown](int pPermille) {
            if (!frmExecuting)
                return;
            if (!shown) {
                shown = true;
                frmExecuting->cStart(1000, QString());
                frmExecuting->show();
                frmExecuting->cRefresh();
            }
            frmExecuting->cSetPosition(pPermille);
        };
        QString error;
        const kSqliteCompactResult result = kfgCompactSqliteFile(file, progress, &error);
        if (shown && frmExecuting)
            frmExecuting->close();
        if (result == kSqliteCompactResult::Failed) {
            kfgLogError(error);
            return false;
        }
        // A file without free pages is left untouched: it is as compact as a copy would be.
        kfgLogInfo(QStringLiteral("MS-Access: Zurizaru database compacted"));
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}
