#include "account/FormAdoNative_Login.h"
#include "util/kfgCursors.h"

#include "platform/AdoConnection.h"
#include "repository/kBuiltInSecrets.h"
#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgPaths.h"
#include "util/kfgSmallTests.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QVBoxLayout>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

TfrmAdoNative_Login* frmAdoNative_Login = nullptr;

namespace {

// The MySQL server's own port when the port field holds no number.
constexpr int kDefaultMySqlPort = 3306;
// Oracle's port when the port field holds no number.
constexpr int kDefaultOraclePort = 1521;

const QString kNotGiven = QStringLiteral("no especificado");
const QString kNotInteger = QStringLiteral("debe ser un valor entero");
const QString kAccessFileMissing = QStringLiteral("Archivo de MS-Access no encontrado");
const QString kConnectError = QStringLiteral("Error al intentar conectar con el servidor de base de datos.");
const QString kConnectErrorDescription = QStringLiteral("Descripción del error producido al intentar conectarse");
const QString kMsdaoraWarning =
    QStringLiteral("MSDAORA is not fully compatible with Oracle.\r\n\r\nPlease install the native Oracle driver");

// Row captions stand three blanks in from the left edge of their panel.
QString rowCaption(const QString& pText)
{
    return QStringLiteral("   ") + pText;
}

QString hint(std::initializer_list<const char*> pLines)
{
    QStringList lines;
    for (const char* line : pLines)
        lines << QString::fromUtf8(line);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

TfrmAdoNative_Login::TfrmAdoNative_Login(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAdoNative_Login"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QFont titleFont = font();
    titleFont.setBold(true);
    pnlTop = new QLabel(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    pnlTop->setFont(titleFont);
    pnlTop->setMinimumHeight(46);
    pnlTop->setContentsMargins(0, 0, 12, 0);
    pnlTop->installEventFilter(this);
    column->addWidget(pnlTop);

    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    mRows = new QFormLayout(pnlContents);
    mRows->setContentsMargins(3, 3, 12, 3);
    mRows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    mRows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto makeCaption = [this](const char* pName) {
        auto* caption = new QLabel(pnlContents);
        caption->setObjectName(QLatin1String(pName));
        caption->setTextFormat(Qt::PlainText);
        caption->setMinimumHeight(29);
        return caption;
    };
    const auto makeEdit = [this](const char* pName) {
        auto* edit = new QLineEdit(pnlContents);
        edit->setObjectName(QLatin1String(pName));
        edit->setMinimumWidth(333);
        edit->setMinimumHeight(29);
        return edit;
    };

    pnlDatabaseDesc = makeCaption("pnlDatabaseDesc");
    edtDatabaseDesc = makeEdit("edtDatabaseDesc");
    edtDatabaseDesc->setEnabled(false);
    edtDatabaseDesc->setFocusPolicy(Qt::NoFocus);
    mRows->addRow(pnlDatabaseDesc, edtDatabaseDesc);

    pnlProvider = makeCaption("pnlProvider");
    cboProvider = new QComboBox(pnlContents);
    cboProvider->setObjectName(QStringLiteral("cboProvider"));
    cboProvider->setEditable(true);
    cboProvider->setInsertPolicy(QComboBox::NoInsert);
    cboProvider->setMaxVisibleItems(20);
    cboProvider->setMinimumHeight(29);
    mRows->addRow(pnlProvider, cboProvider);

    pnlServerAddress = makeCaption("pnlServerAddress");
    edtServerAddress = makeEdit("edtServerAddress");
    edtServerAddress->installEventFilter(this);
    btnServerAddress = new QPushButton(QStringLiteral("..."), pnlContents);
    btnServerAddress->setObjectName(QStringLiteral("btnServerAddress"));
    btnServerAddress->setAutoDefault(false);
    btnServerAddress->setFixedWidth(34);
    connect(btnServerAddress, &QPushButton::clicked, this, [this] { btnServerAddressClick(); });
    auto* serverRow = new QHBoxLayout;
    serverRow->setSpacing(2);
    serverRow->addWidget(edtServerAddress, 1);
    serverRow->addWidget(btnServerAddress);
    mRows->addRow(pnlServerAddress, serverRow);

    pnlUsername = makeCaption("pnlUsername");
    edtUsername = makeEdit("edtUsername");
    mRows->addRow(pnlUsername, edtUsername);
    pnlPassword = makeCaption("pnlPassword");
    edtPassword = makeEdit("edtPassword");
    // The password is never shown, in the field or anywhere else.
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->installEventFilter(this);
    connect(edtPassword, &QLineEdit::textChanged, this, [this](const QString& pText) { TypedPassword = pText; });
    mRows->addRow(pnlPassword, edtPassword);
    pnlDatabaseName = makeCaption("pnlDatabaseName");
    edtDatabaseName = makeEdit("edtDatabaseName");
    mRows->addRow(pnlDatabaseName, edtDatabaseName);
    pnlPortNumber = makeCaption("pnlPortNumber");
    edtPortNumber = makeEdit("edtPortNumber");
    edtPortNumber->setMaxLength(6);
    mRows->addRow(pnlPortNumber, edtPortNumber);
    column->addWidget(pnlContents);

    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch(1);
    const auto makeButton = [this, buttons](const char* pName) {
        auto* button = new QPushButton(pnlBottom);
        button->setObjectName(QLatin1String(pName));
        button->setMinimumSize(120, 42);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    btnHelp = makeButton("btnHelp");
    btnConnect = makeButton("btnConnect");
    btnClose = makeButton("btnClose");
    column->addWidget(pnlBottom);

    actConnect = kfgWindowAction(this, "actConnect", {QKeySequence(Qt::Key_F2)}, btnConnect);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)}, btnClose);
    connect(actConnect, &QAction::triggered, this, [this] { actConnectExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });

    FSetTexts();
    FLayoutRows();
}

TfrmAdoNative_Login::~TfrmAdoNative_Login()
{
    // The connection class must never reach a freed dialog.
    if (kfgAdoNativeLoginDialog() == this)
        kfgRegisterAdoNativeLoginDialog(nullptr);
    if (frmAdoNative_Login == this)
        frmAdoNative_Login = nullptr;
}

void TfrmAdoNative_Login::FSetTexts()
{
    const QString title = kfgSpacedTitle(QStringLiteral("Configurar la conexión con base de datos VIMO"), true);
    pnlTop->setText(title);
    setWindowTitle(title);
    pnlDatabaseDesc->setText(rowCaption(QStringLiteral("Tipo de base de datos")));
    edtDatabaseDesc->setToolTip(hint({"Tipo de base de datos", "utilizado por el servidor"}));
    pnlProvider->setText(rowCaption(QStringLiteral("Nombre del proveedor OLE DB")));
    cboProvider->setToolTip(
        hint({"Nombre del proveedor OLE DB", "utilizado por Windows para", "conectarse a la base de datos"}));
    pnlUsername->setText(rowCaption(QStringLiteral("Nombre del usuario")));
    edtUsername->setToolTip(hint({"Nombre de usuario de VIMO", "en el servidor de base de datos"}));
    pnlPassword->setText(rowCaption(QStringLiteral("Contraseña")));
    edtPassword->setToolTip(hint({"Contraseña de usuario de VIMO", "en el servidor de base de datos"}));
    pnlPortNumber->setText(rowCaption(QStringLiteral("Número de la puerta")));
    edtPortNumber->setToolTip(hint({"Número de la puerta utilizada", "para conectarse al servidor"}));
    edtServerAddress->setToolTip(FamilyCode == 10 || FamilyCode < 0
                                     ? hint({"Nombre del archivo Access en el que",
                                             "se ha instalado la base de datos VIMO"})
                                     : hint({"Nombre del servidor en el que", "se ha instalado la base de datos VIMO"}));
    btnServerAddress->setToolTip(QStringLiteral("Cambiar archivo de base de datos"));
    actConnect->setText(QStringLiteral("Conectar"));
    actHelp->setText(QStringLiteral("Help"));
    actClose->setText(QStringLiteral("Cerrar"));
    btnConnect->setText(actConnect->text());
    btnHelp->setText(actHelp->text());
    btnClose->setText(actClose->text());

    // The server and database rows are named after the database the kind reaches; before a kind
    // is chosen they read as for a repository file, so no row is left without its caption.
    const struct { int family; const char* server; const char* database; const char* databaseHint1; } rows[] = {
        {10, "Archivo de banco de datos", "", ""},
        {30, "Servidor SQL-Server", "Banco de datos VIMO", "Nombre de la base de datos VIMO"},
        {40, "Servidor Oracle", "SID Oracle", "Nombre del SID Oracle"},
        {50, "Servidor MySQL", "Schema MySQL", "Nombre del Schema MySQL"},
    };
    const int family = FamilyCode < 0 ? 10 : FamilyCode;
    for (const auto& r : rows) {
        if (r.family != family)
            continue;
        pnlServerAddress->setText(rowCaption(QString::fromUtf8(r.server)));
        pnlDatabaseName->setText(rowCaption(QString::fromUtf8(r.database)));
        edtDatabaseName->setToolTip(*r.databaseHint1 ? hint({r.databaseHint1, "en el servidor de base de datos"})
                                                     : QString());
    }
}

void TfrmAdoNative_Login::FLayoutRows()
{
    const bool accessFile = FamilyCode == 10 || FamilyCode < 0;
    btnServerAddress->setVisible(accessFile);
    const bool databaseShown = FamilyCode == 30 || FamilyCode == 40 || FamilyCode == 50;
    const bool portShown = FamilyCode == 40 || FamilyCode == 50;
    mRows->setRowVisible(edtDatabaseName, databaseShown);
    mRows->setRowVisible(edtPortNumber, portShown);
    adjustSize();
}

QStringList TfrmAdoNative_Login::FInstalledProviders() const
{
    // The database drivers of this platform stand for the providers the kinds name.
    const QStringList drivers = QSqlDatabase::drivers();
    QStringList providers;
    if (drivers.contains(QStringLiteral("QSQLITE")))
        providers << QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    if (drivers.contains(QStringLiteral("QODBC")))
        providers << QStringLiteral("SQLOLEDB") << QStringLiteral("OraOLEDB.Oracle");
    if (drivers.contains(QStringLiteral("QMYSQL")) || drivers.contains(QStringLiteral("QMARIADB")))
        providers << QStringLiteral("MSDASQL");
    return providers;
}

bool TfrmAdoNative_Login::FIsProviderAllowed(const QString& pProvider) const
{
    const QString name = pProvider.toUpper();
    for (const char* never : {"MSDMINE", "MSDATASHAPE", "ADSDSOOBJECT", "SSISOLEDB", "WINDOWS SEARCH DATA SOURCE",
                              "MSOLAP", "MSDAOSP"})
        if (name == QLatin1String(never))
            return false;
    const struct { const char* name; int family; } bound[] = {
        {"MICROSOFT.JET.OLEDB.4.0", 10}, {"ORAOLEDB.ORACLE", 40}, {"MSDAORA", 40},
        {"SQLOLEDB", 30},                {"SQLNCLI11", 30},       {"MSDASQL", 50},
    };
    for (const auto& b : bound)
        if (name == QLatin1String(b.name))
            return FamilyCode == b.family;
    return true;
}

void TfrmAdoNative_Login::FFillProviders()
{
    cboProvider->clear();
    for (const QString& provider : FInstalledProviders())
        if (FIsProviderAllowed(provider))
            cboProvider->addItem(provider);
}

void TfrmAdoNative_Login::FSelectProvider(const QString& pProvider)
{
    const int at = cboProvider->findText(pProvider, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cboProvider->setCurrentIndex(at);
    if (at < 0)
        cboProvider->setEditText(QString());
}

void TfrmAdoNative_Login::FApplyAccessPreset(const QString& pFile, const QString& pPassword)
{
    edtServerAddress->setText(pFile);
    edtUsername->setText(QStringLiteral("Admin"));
    edtPassword->setText(pPassword);
    edtDatabaseName->setText(QStringLiteral("Hald 2022"));
    edtPortNumber->setText(QStringLiteral("1234"));
    edtUsername->setEnabled(false);
    edtPassword->setEnabled(false);
}

void TfrmAdoNative_Login::actResetPasswordExecute()
{
    edtPassword->clear();
    TypedPassword.clear();
    edtPassword->setFocus();
}

bool TfrmAdoNative_Login::FSetConnection(AdoConnection* pConnection, int pKind)
{
    this->pConnection = pConnection;
    AdoNative.cInitialize(pConnection, pKind);
    FamilyCode = AdoNative.DbFamily;
    FSetTexts();

    // Nothing typed in an earlier showing survives into the next.
    edtDatabaseDesc->setText(AdoNative.KindName);
    edtServerAddress->clear();
    edtUsername->clear();
    edtPassword->clear();
    TypedPassword.clear();
    edtDatabaseName->clear();
    edtPortNumber->clear();
    edtUsername->setEnabled(true);
    edtPassword->setEnabled(true);
    LastError.clear();
    FFillProviders();
    FSelectProvider(AdoNative.Provider);
    if (pKind == 11)
        FApplyAccessPreset(QStringLiteral("VIMO-Database-Zurizaru.mdb"), kfgFreewareFilePassword());
    else if (pKind == 21)
        FApplyAccessPreset(QStringLiteral("VIMO-Database-Local.mdb"), kfgLocalFilePassword());
    FLayoutRows();
    return true;
}

int TfrmAdoNative_Login::ShowModal()
{
    return exec();
}

QString TfrmAdoNative_Login::ServerAddress() const
{
    return edtServerAddress->text();
}

void TfrmAdoNative_Login::FFocusEdit(QWidget* pEdit)
{
    if (!pEdit || !pEdit->isVisibleTo(this) || !pEdit->isEnabled())
        return;
    pEdit->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(pEdit))
        edit->end(false);
}

bool TfrmAdoNative_Login::cConnectToVimo()
{
    return kfgGuarded("TfrmAdoNative_Login::cConnectToVimo", false, [&] {
        const QString provider = kfgTrimBlanks(cboProvider->currentText());
        const QString username = kfgTrimBlanks(edtUsername->text());
        const QString password = kfgTrimBlanks(TypedPassword);
        const QString server = kfgTrimBlanks(edtServerAddress->text());
        const QString database = kfgTrimBlanks(edtDatabaseName->text());
        const QString port = kfgTrimBlanks(edtPortNumber->text());

        const auto refuse = [this](QLabel* pCaption, const QString& pReason, QWidget* pField) {
            kfgShowPlainMessage(pCaption->text() + u' ' + pReason);
            FFocusEdit(pField);
            return false;
        };
        if (provider.isEmpty())
            return refuse(pnlProvider, kNotGiven, cboProvider);
        if (username.isEmpty())
            return refuse(pnlUsername, kNotGiven, edtUsername);
        if (password.isEmpty())
            return refuse(pnlPassword, kNotGiven, edtPassword);
        if (server.isEmpty())
            return refuse(pnlServerAddress, kNotGiven, edtServerAddress);
        if (FamilyCode == 40 && kfgContainsText(provider, QStringLiteral("MSDAORA"))) {
            kfgMessageWarning(kMsdaoraWarning);
            return false;
        }
        if (FamilyCode == 10 && !kfgFileExistsInAppFolder(server)) {
            kfgShowPlainMessage(kAccessFileMissing + QStringLiteral(": ") + server);
            FFocusEdit(edtServerAddress);
            return false;
        }
        if (FamilyCode == 40) {
            if (database.isEmpty())
                return refuse(pnlDatabaseName, kNotGiven, edtDatabaseName);
            if (port.isEmpty())
                return refuse(pnlPortNumber, kNotGiven, edtPortNumber);
            if (!kfgIsNumberText(port))
                return refuse(pnlPortNumber, kNotInteger, edtPortNumber);
        }
        if (FamilyCode == 30 && database.isEmpty())
            return refuse(pnlDatabaseName, kNotGiven, edtDatabaseName);

        bool isInteger = false;
        int portNumber = kfgIsNumberText(port) ? port.toInt(&isInteger) : 0;
        // Without a port number MySQL is reached on its own port; Oracle's would never answer.
        if (!isInteger)
            portNumber = FamilyCode == 50 ? kDefaultMySqlPort : kDefaultOraclePort;

        bool connected = false;
        {
            kWaitCursor wait;
            connected = AdoNative.cConnectWithSettings(pConnection, AdoNative.DbKind, provider, username, password,
                                                       server, database, portNumber);
        }
        LastError = AdoNative.LastError;
        if (!connected) {
            kfgMessageWarning(kConnectError + QStringLiteral(" \r\n\r\n") + kConnectErrorDescription
                              + QStringLiteral(":\r\n\r\n") + LastError);
            return false;
        }
        // The caller takes this field as the server of the open connection, so it must hold
        // exactly what was connected to, without the blanks that were cut off.
        edtServerAddress->setText(server);
        return true;
    });
}

void TfrmAdoNative_Login::actConnectExecute()
{
    if (cConnectToVimo())
        accept();
}

void TfrmAdoNative_Login::actCloseExecute()
{
    reject();
}

QString TfrmAdoNative_Login::FChooseFile(const QString& pFolder)
{
    QFileDialog chooser(this, QStringLiteral("Seleccione archivo de base de datos"), pFolder,
                        QStringLiteral("Base de datos MS-Access (*.mdb)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setDefaultSuffix(QStringLiteral("mdb"));
    kfgDialogNoResize(&chooser);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return QString();
    return chooser.selectedFiles().constFirst();
}

QString TfrmAdoNative_Login::FRelativeFileName(const QString& pProgramFolder, const QString& pChosen)
{
    const QString program = QDir::cleanPath(QDir(pProgramFolder).absolutePath()) + u'/';
    const QFileInfo chosen(pChosen);
    const QString folder = QDir::cleanPath(chosen.absolutePath()) + u'/';
    if (folder == program)
        return chosen.fileName();
    if (folder.startsWith(program))
        return QStringLiteral("./") + folder.mid(program.size()) + chosen.fileName();
    return pChosen;
}

void TfrmAdoNative_Login::btnServerAddressClick()
{
    const QString chosen = FChooseFile(kfgProgramFolder());
    if (!chosen.isEmpty())
        edtServerAddress->setText(FRelativeFileName(kfgProgramFolder(), chosen));
    edtServerAddress->end(false);
}

bool TfrmAdoNative_Login::FPasswordKey(QKeyEvent* pEvent)
{
    if (pEvent->matches(QKeySequence::Paste)) {
        // A paste replaces the whole password.
        const QString pasted = QGuiApplication::clipboard()->text();
        if (pasted.isEmpty())
            return false;
        edtPassword->setText(pasted);
        edtPassword->end(false);
        return true;
    }
    switch (pEvent->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Clear:
    case Qt::Key_Left:
        actResetPasswordExecute();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (edtPassword->text().size() >= 4)
            FFocusEdit(edtServerAddress);
        return true;
    default:
        return false;
    }
}

bool TfrmAdoNative_Login::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(pEvent);
        if (pWatched == edtPassword && FPasswordKey(key))
            return true;
        // A repository file is chosen, never typed.
        if (pWatched == edtServerAddress && FamilyCode == 10 && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            btnServerAddressClick();
            return true;
        }
    }
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmAdoNative_Login::showEvent(QShowEvent* pEvent)
{
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(pEvent);
    FFocusEdit(edtServerAddress);
}
