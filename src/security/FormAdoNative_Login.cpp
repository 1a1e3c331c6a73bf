/*
 * Asks for the settings of the repository database and opens the caller's connection with them.
 * FSetConnection comes first: it takes the connection and kind, and the family code it gets from
 * AdoNative decides the captions and the rows shown. ShowModal then runs the dialog until Connect
 * succeeds or Close rejects it. Connect goes through cConnectToVimo, which checks the fields in
 * order, hands them to AdoNative.cConnectWithSettings and leaves the dialog open on a refusal.
 * After success the caller can read the server through ServerAddress.
 */
#include "security/FormAdoNative_Login.h"

#include "platform/AdoConnection.h"
#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgPaths.h"
#include "util/kfgSmallTests.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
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

// Positions and sizes are fixed pixels. Row n starts at kRowMargin + n * kRowPitch, so row 0 is at
// 3, row 1 at 51 and row 6 at 291, each 29 high.
constexpr int kFrame = 5;
constexpr int kBarHeight = 46;
constexpr int kRowMargin = 3;
constexpr int kRowPitch = 48;
constexpr int kRowHeight = 29;
constexpr int kCaptionWidth = 225;
constexpr int kInputLeft = 231;
constexpr int kInputWidth = 333;
// With the file button shown, the server field ends at 231 + 296 = 527. The button starts at 531
// and runs to the common right edge at 564, which makes it 33 wide.
constexpr int kServerWidthWithButton = 296;
constexpr int kServerButtonLeft = 531;
// 231 + 333 + 3 = 567, so the right margin equals the left one.
constexpr int kContentsWidth = kInputLeft + kInputWidth + kRowMargin;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 42;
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

// The wait cursor for as long as the connection attempt blocks the interface.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack: this pushes one and the destructor pops it, also when
    // an exception leaves the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop a cursor it never pushed, so copying is ruled out.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// Builds the widgets once. No kind is known yet, FamilyCode is still -1, so the texts and layout
// made at the end are provisional until FSetConnection makes them again.
TfrmAdoNative_Login::TfrmAdoNative_Login(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAdoNative_Login"));
    setModal(true);

    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->move(kFrame, kFrame);

    QFont titleFont = font();
    titleFont.setBold(true);
    pnlTop = new QLabel(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, kContentsWidth, kBarHeight);
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    pnlTop->setFont(titleFont);
    // The window has no system frame, so presses on this label are caught in eventFilter to let
    // the user drag the dialog.
    pnlTop->installEventFilter(this);

    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    pnlContents->move(0, kBarHeight);

    int row = 0;
    // Both helpers capture row by reference. The caption uses the current row and leaves it as it
    // is; makeEdit places its field beside it and then moves on, so a caption must be made before
    // its field.
    const auto makeCaption = [this, &row](const char* pName) {
        auto* caption = new QLabel(pnlContents);
        caption->setObjectName(QLatin1String(pName));
        caption->setGeometry(kRowMargin, kRowMargin + row * kRowPitch, kCaptionWidth, kRowHeight);
        caption->setTextFormat(Qt::PlainText);
        caption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        return caption;
    };
    const auto makeEdit = [this, &row](const char* pName) {
        auto* edit = new QLineEdit(pnlContents);
        edit->setObjectName(QLatin1String(pName));
        edit->setGeometry(kInputLeft, kRowMargin + row * kRowPitch, kInputWidth, kRowHeight);
        ++row;
        return edit;
    };

    pnlDatabaseDesc = makeCaption("pnlDatabaseDesc");
    edtDatabaseDesc = makeEdit("edtDatabaseDesc");
    // This field only shows the kind name, so it is disabled and kept out of the tab order.
    edtDatabaseDesc->setEnabled(false);
    edtDatabaseDesc->setFocusPolicy(Qt::NoFocus);

    pnlProvider = makeCaption("pnlProvider");
    cboProvider = new QComboBox(pnlContents);
    cboProvider->setObjectName(QStringLiteral("cboProvider"));
    cboProvider->setGeometry(kInputLeft, kRowMargin + row * kRowPitch, kInputWidth, kRowHeight);
    // A provider that is not in the list can be typed. NoInsert keeps typed text out of the list,
    // and cConnectToVimo reads the edit text rather than the selected item.
    cboProvider->setEditable(true);
    cboProvider->setInsertPolicy(QComboBox::NoInsert);
    cboProvider->setMaxVisibleItems(20);
    // The combo box is not made by makeEdit, so the row is advanced by hand; without this the
    // server row would lie on top of it.
    ++row;

    pnlServerAddress = makeCaption("pnlServerAddress");
    // Taken before makeEdit advances the row, so the button lands on the same line as the server
    // field.
    const int serverTop = kRowMargin + row * kRowPitch;
    edtServerAddress = makeEdit("edtServerAddress");
    btnServerAddress = new QPushButton(QStringLiteral("..."), pnlContents);
    btnServerAddress->setObjectName(QStringLiteral("btnServerAddress"));
    btnServerAddress->setGeometry(kServerButtonLeft, serverTop, kInputLeft + kInputWidth - kServerButtonLeft,
                                  kRowHeight);
    // QDialog would otherwise let Enter in a field press an auto-default button, here the file
    // chooser. The buttons made by makeButton switch it off too.
    btnServerAddress->setAutoDefault(false);
    connect(btnServerAddress, &QPushButton::clicked, this, [this] { btnServerAddressClick(); });

    pnlUsername = makeCaption("pnlUsername");
    edtUsername = makeEdit("edtUsername");
    pnlPassword = makeCaption("pnlPassword");
    edtPassword = makeEdit("edtPassword");
    // The password is never shown, in the field or anywhere else.
    edtPassword->setEchoMode(QLineEdit::Password);
    pnlDatabaseName = makeCaption("pnlDatabaseName");
    edtDatabaseName = makeEdit("edtDatabaseName");
    pnlPortNumber = makeCaption("pnlPortNumber");
    edtPortNumber = makeEdit("edtPortNumber");
    edtPortNumber->setMaxLength(6);

    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    const auto makeButton = [this](const char* pName, int pLeft) {
        auto* button = new QPushButton(pnlBottom);
        button->setObjectName(QLatin1String(pName));
        button->setGeometry(pLeft, (kBarHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        button->setAutoDefault(false);
        return button;
    };
    // Each button takes 120 pixels and a gap of 10: Connect starts at 567 - 260 = 307 and Close at
    // 567 - 130 = 437, which leaves 10 free at the right edge.
    btnConnect = makeButton("btnConnect", kContentsWidth - 2 * (kButtonWidth + 10));
    btnClose = makeButton("btnClose", kContentsWidth - (kButtonWidth + 10));

    // A click triggers the action and the shortcut does the same, so both ways end in one handler.
    // The action is added to the dialog itself because a shortcut works only for an action that
    // belongs to a widget.
    const auto makeAction = [this](const char* pName, QPushButton* pButton, const QKeySequence& pShortcut) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(pName));
        action->setShortcut(pShortcut);
        addAction(action);
        connect(pButton, &QPushButton::clicked, action, &QAction::trigger);
        return action;
    };
    actConnect = makeAction("actConnect", btnConnect, QKeySequence(Qt::Key_F2));
    actClose = makeAction("actClose", btnClose, QKeySequence(Qt::Key_Escape));
    connect(actConnect, &QAction::triggered, this, [this] { actConnectExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });

    FSetTexts();
    FLayoutRows();
}

// Each pointer is cleared only if it still names this dialog, so freeing an old one does not drop
// another that has taken its place.
TfrmAdoNative_Login::~TfrmAdoNative_Login()
{
    // The connection class must never reach a freed dialog.
    if (kfgAdoNativeLoginDialog() == this)
        kfgRegisterAdoNativeLoginDialog(nullptr);
    if (frmAdoNative_Login == this)
        frmAdoNative_Login = nullptr;
}

// Sets all texts. It runs again for every connection because the server and database captions
// depend on FamilyCode. The captions also serve as the beginning of the messages in
// cConnectToVimo.
void TfrmAdoNative_Login::FSetTexts()
{
    const QString title = kfgSpacedTitle(QStringLiteral("Configurar la conexión con base de datos VIMO"), true);
    pnlTop->setText(title);
    setWindowTitle(title);
    pnlDatabaseDesc->setText(rowCaption(QStringLiteral("Tipo de base de datos")));
    pnlProvider->setText(rowCaption(QStringLiteral("Nombre del proveedor OLE DB")));
    pnlUsername->setText(rowCaption(QStringLiteral("Nombre del usuario")));
    pnlPassword->setText(rowCaption(QStringLiteral("Contraseña")));
    pnlPortNumber->setText(rowCaption(QStringLiteral("Número de la puerta")));
    btnServerAddress->setToolTip(QStringLiteral("Cambiar archivo de base de datos"));
    actConnect->setText(QStringLiteral("Conectar"));
    actClose->setText(QStringLiteral("Cerrar"));
    btnConnect->setText(actConnect->text());
    btnClose->setText(actClose->text());

    // The server and database rows are named after the database the kind reaches.
    const struct { int family; const char* server; const char* database; } rows[] = {
        {10, "Archivo de banco de datos", ""},
        {30, "Servidor SQL-Server", "Banco de datos VIMO"},
        {40, "Servidor Oracle", "SID Oracle"},
        {50, "Servidor MySQL", "Schema MySQL"},
    };
    // Blank captions are the fallback for a family that is not in the table, such as the -1 before
    // the first FSetConnection. They also wipe the names left by an earlier kind.
    pnlServerAddress->setText(rowCaption(QString()));
    pnlDatabaseName->setText(rowCaption(QString()));
    for (const auto& r : rows) {
        if (r.family != FamilyCode)
            continue;
        pnlServerAddress->setText(rowCaption(QString::fromUtf8(r.server)));
        pnlDatabaseName->setText(rowCaption(QString::fromUtf8(r.database)));
    }
}

// Needs FamilyCode to be set. The database and port rows are the last two, and the port is shown
// only where the database is, so hiding them never leaves a gap and no row has to be moved.
void TfrmAdoNative_Login::FLayoutRows()
{
    const bool accessFile = FamilyCode == 10;
    // Only the MS-Access family picks a file, so only there does the field shrink to make room for
    // the button.
    edtServerAddress->resize(accessFile ? kServerWidthWithButton : kInputWidth, kRowHeight);
    btnServerAddress->setVisible(accessFile);

    const bool databaseShown = FamilyCode == 30 || FamilyCode == 40 || FamilyCode == 50;
    const bool portShown = FamilyCode == 40 || FamilyCode == 50;
    pnlDatabaseName->setVisible(databaseShown);
    edtDatabaseName->setVisible(databaseShown);
    pnlPortNumber->setVisible(portShown);
    edtPortNumber->setVisible(portShown);

    // The contents end below the last row shown with the margin they have above the first.
    const QWidget* lastRow = portShown ? edtPortNumber : databaseShown ? edtDatabaseName : edtPassword;
    // QRect's bottom() is top + height - 1, hence the + 1. For MS-Access the password row ends the
    // list: top 195, bottom 223, contents height 223 + 1 + 3 = 227. With the port row it is 319 +
    // 1 + 3 = 323.
    const int contentsHeight = lastRow->geometry().bottom() + 1 + kRowMargin;
    pnlContents->resize(kContentsWidth, contentsHeight);
    pnlBottom->setGeometry(0, kBarHeight + contentsHeight, kContentsWidth, kBarHeight);
    pnlForm->resize(kContentsWidth, kBarHeight + contentsHeight + kBarHeight);
    // The frame of 5 on each side and 2 pixels more surround the form. For MS-Access that gives
    // 567 + 12 = 579 by 46 + 227 + 46 + 12 = 331. The fixed size also stops the user from resizing
    // the window.
    setFixedSize(pnlForm->width() + 2 * kFrame + 2, pnlForm->height() + 2 * kFrame + 2);
}

// Must run before ShowModal, as it supplies the connection that cConnectToVimo opens. The same
// dialog can be prepared again for another kind.
bool TfrmAdoNative_Login::FSetConnection(AdoConnection* pConnection, int pKind)
{
    this->pConnection = pConnection;
    // The family, kind name and provider used below are read from AdoNative after this call, and
    // FamilyCode must be set before the texts and the layout, which both depend on it.
    AdoNative.cInitialize(pConnection, pKind);
    FamilyCode = AdoNative.DbFamily;
    FSetTexts();
    FLayoutRows();

    // Nothing typed in an earlier showing survives into the next.
    edtDatabaseDesc->setText(AdoNative.KindName);
    edtServerAddress->clear();
    edtUsername->clear();
    edtPassword->clear();
    edtDatabaseName->clear();
    edtPortNumber->clear();
    LastError.clear();

    cboProvider->clear();
    // An empty provider adds no item. The list then stays empty, the index becomes -1 and the user
    // has to type a name.
    if (!AdoNative.Provider.isEmpty())
        cboProvider->addItem(AdoNative.Provider);
    cboProvider->setCurrentIndex(cboProvider->count() > 0 ? 0 : -1);
    cboProvider->setEditText(AdoNative.Provider);
    return true;
}

int TfrmAdoNative_Login::ShowModal()
{
    // Gives QDialog::Accepted (1) after a successful connection and QDialog::Rejected (0) after
    // Close.
    return exec();
}

QString TfrmAdoNative_Login::ServerAddress() const
{
    return edtServerAddress->text();
}

void TfrmAdoNative_Login::FFocusEdit(QWidget* pEdit)
{
    // isVisibleTo asks whether the field would show once the dialog does, so a field in a hidden
    // row is passed over while the dialog's own state does not matter.
    if (!pEdit || !pEdit->isVisibleTo(this) || !pEdit->isEnabled())
        return;
    pEdit->setFocus();
    // Puts the cursor behind the text without selecting it, so typing adds to the value instead of
    // replacing it. The provider combo box is no QLineEdit and just gets the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(pEdit))
        edit->end(false);
}

// Checks run in a fixed order and stop at the first that fails, so the user sees one message at a
// time. Nothing is sent to the database before all of them pass, and the wrapper turns an
// exception into false.
bool TfrmAdoNative_Login::cConnectToVimo()
{
    return kfgGuarded("TfrmAdoNative_Login::cConnectToVimo", false, [&] {
        const QString provider = kfgTrimBlanks(cboProvider->currentText());
        const QString username = kfgTrimBlanks(edtUsername->text());
        const QString password = kfgTrimBlanks(edtPassword->text());
        const QString server = kfgTrimBlanks(edtServerAddress->text());
        const QString database = kfgTrimBlanks(edtDatabaseName->text());
        const QString port = kfgTrimBlanks(edtPortNumber->text());

        // The message is the row's caption followed by the reason, for example "Nombre del usuario
        // no especificado" behind the caption's three blanks. It returns false so that a check can
        // report and leave in one statement.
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
        // This provider is turned away by name, wherever the name stands in the text, before a
        // connection is tried.
        if (FamilyCode == 40 && kfgContainsText(provider, QStringLiteral("MSDAORA"))) {
            kfgMessageWarning(kMsdaoraWarning);
            return false;
        }
        // Checked before connecting so that a wrong path gets its own message and the focus
        // returns to the field, instead of the general connection error.
        if (FamilyCode == 10 && !kfgFileExistsInAppFolder(server)) {
            kfgShowPlainMessage(kAccessFileMissing + QStringLiteral(": ") + server);
            FFocusEdit(edtServerAddress);
            return false;
        }
        // Oracle needs both the SID and a port made of digits. Emptiness is tested first, so a
        // blank port is reported as missing and not as a wrong number.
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
        if (!isInteger)
            portNumber = kDefaultOraclePort;

        bool connected = false;
        {
            // The inner block ends the wait cursor before the message below opens; otherwise the
            // user would face the warning with an hourglass.
            WaitCursor wait;
            connected = AdoNative.cConnectWithSettings(pConnection, AdoNative.DbKind, provider, username, password,
                                                       server, database, portNumber);
        }
        // Copied after success as well as failure, so LastError always belongs to the latest
        // attempt that got this far.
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
    // On failure the dialog stays open with the fields as typed, ready to be corrected.
    if (cConnectToVimo())
        accept();
}

void TfrmAdoNative_Login::actCloseExecute()
{
    // Closes without trying to connect; the caller learns of it from the result of ShowModal.
    reject();
}

// Virtual, so a derived class can supply a path without opening the chooser.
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

void TfrmAdoNative_Login::btnServerAddressClick()
{
    // Cancelling gives an empty path and leaves the field as it was. The cursor goes to the end
    // either way, where the file name of a long path is visible.
    const QString chosen = FChooseFile(kfgProgramFolder());
    if (!chosen.isEmpty())
        edtServerAddress->setText(chosen);
    edtServerAddress->end(false);
}

bool TfrmAdoNative_Login::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The press is reported as handled, so the label does not process it further. Other events of
    // the label and of any other watched object go on to QDialog.
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmAdoNative_Login::showEvent(QShowEvent* pEvent)
{
    // Centres on the area free of taskbars, at every showing. With a free area of 1920 by 1040 its
    // centre is (959, 519); a 579 by 331 window has its own at (289, 165), so it moves to (670,
    // 354).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(pEvent);
    // The server field is the first one the user normally has to fill in, as the kind and often
    // the provider are already there.
    FFocusEdit(edtServerAddress);
}
