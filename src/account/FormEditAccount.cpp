/*
 * Runs the dialog that adds or changes one row of dbUser. cShowModal checks the user's right,
 * showEvent then fills the fields for the chosen mode, and actSaveExecute hands them to
 * FRecordInsert or FRecordUpdate, closing the dialog only when one reports success. The Loaded
 * members hold the row as it was read at showing and the update relies on them, so a save has to
 * follow a showing. Checks that need no lock come first; the id is then counted and the row
 * written in one serialised command, which lets two administrators save at once without making two
 * accounts of one id.
 */
#include "account/FormEditAccount.h"

#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/kPasswordHash.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "security/kfgPasswordRecord.h"
#include "util/kfgCommandStop.h"
#include "util/kfgFields.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

// The constructor does not set this pointer; the destructor resets it when it points to the dialog
// being destroyed.
TfrmEditAccount* frmEditAccount = nullptr;

namespace {

// The messages below are built from kValidation and kPolicy when the program starts. Objects of
// one source file are initialised in the order they are written, so these two must stay above
// their users.
const QString kValidation = QStringLiteral("VALIDACIÓN DE ENTRADA DE DATOS\r\n\r\n\r\n");
const QString kPolicy = QStringLiteral("POLÍTICA DE SEGURIDAD DE LA INFORMACIÓN\r\n\r\n");
// The 3 here, and the 5 and 3 in the length messages below, are plain text. The limits themselves
// stand in FCheckUserID, cCheckPassword and FCheckFullName, so a changed limit needs its message
// changed too.
const QString kMsgUserLength = kValidation + QStringLiteral("El tamaño mínimo del campo Usuario es") + u' ' + u'3';
const QString kMsgUserExists =
    QStringLiteral(" CUENTA DE USUARIO \r\n \r\n Usuario ya existe \r\n \r\n Intentar otro usuario ");
const QString kMsgPasswordLength =
    kPolicy + QStringLiteral("\r\nEl tamaño mínimo del campo Contraseña es") + u' ' + u'5';
const QString kMsgStrongPolicy = kPolicy + QStringLiteral("La contraseña no es válida.\r\n\r\n")
                                 + QStringLiteral("Una contraseña válida debe contener: \r\n")
                                 + QStringLiteral(" - Al menos doce caracteres              \r\n")
                                 + QStringLiteral(" - Al menos un carácter numérico        \r\n")
                                 + QStringLiteral(" - Al menos una letra minúscula          \r\n")
                                 + QStringLiteral(" - Al menos una letra mayuscula          \r\n")
                                 + QStringLiteral(" - Al menos un carácter especial         \r\n");
const QString kMsgFullNameLength =
    kValidation + QStringLiteral("El tamaño mínimo del campo Nombre completo es") + u' ' + u'3';
const QString kMsgNoProfile = kValidation + QStringLiteral("Por favor, seleccione un Perfil estándar para el usuario");
const QString kMsgInsertFailed = QStringLiteral(
    "Insert de usuario no se ha podido ejecutar.\r\n\r\nPor favor, compruebe si el nombre escrito no se ha definido.");
const QString kMsgInsertNotDone = QStringLiteral("Insert de usuario no se ha podido ejecutar");
const QString kMsgUpdateNotDone = QStringLiteral("Update de usuario no se ha podido ejecutar");
const QString kMsgUpdateFailed = QStringLiteral(
    "Update de usuario no se ha podido ejecutar.\r\n\r\nPor favor, borre las visiones del usuario antes de actualizar "
    "su nombre.");
// %1 takes the user id through arg() before the text is shown.
const QString kMsgTwoAccounts = QStringLiteral(
    "Update de usuario no se ha podido ejecutar.\r\n\r\nEl usuario %1 tiene dos cuentas en el repositorio. "
    "Bórrelo y vuelva a crearlo: quedará una sola cuenta, que podrá modificar.");
// A user changes his own password in the password change, never his own account here.
const QString kMsgEditOwnAccount = QStringLiteral(
    " CUENTA DE USUARIO \r\n \r\n Sistema no puede \r\n \r\n modificar su propia cuenta de usuario ");
// The set ends with a space, so a space counts as a special character. A character missing from
// it, such as a slash, does not: a password whose one symbol is a slash fails the strong policy.
const QString kSpecials = QStringLiteral("!?@#$%&*|[](){}+-=<>_.:,; ");

// Compares case-sensitively, one character of the set at a time, and stops at the first one found.
// An empty set or an empty text gives false.
bool containsAny(const QString& pText, const QString& pSet)
{
    for (const QChar c : pSet)
        if (pText.contains(c))
            return true;
    return false;
}

}  // namespace

// The order matters near the end: FSetTexts writes to the actions as well as to the widgets, so it
// can run only after both have been created.
TfrmEditAccount::TfrmEditAccount(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmEditAccount"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnHelp = kfgBarButton(this, buttons, "btnHelp");
    btnSave = kfgBarButton(this, buttons, "btnSave");
    btnClose = kfgBarButton(this, buttons, "btnClose");
    outer->addLayout(buttons);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto makeLabel = [this](const char* pName) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(pName));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    const auto makeEdit = [this](const char* pName, int pLimit) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(pName));
        edit->setMaxLength(pLimit);
        edit->setMinimumWidth(320);
        // Sends the field's key presses through eventFilter, which handles Enter, the apostrophe
        // and the password reset keys.
        edit->installEventFilter(this);
        return edit;
    };
    lblUsername = makeLabel("lblUsername");
    edtUserID = makeEdit("edtUserID", 40);
    form->addRow(lblUsername, edtUserID);
    lblPassword = makeLabel("lblPassword");
    edtPassword = makeEdit("edtPassword", kPasswordMaximum);
    edtPassword->setEchoMode(QLineEdit::Password);
    // textEdited is emitted for the user's own edits, not for setText or clear. Code that empties
    // the field must therefore clear TypedPassword too, or a save would still use the old entry.
    connect(edtPassword, &QLineEdit::textEdited, this, [this](const QString& pText) { TypedPassword = pText; });
    form->addRow(lblPassword, edtPassword);
    lblFullName = makeLabel("lblFullName");
    edtFullName = makeEdit("edtFullName", 80);
    form->addRow(lblFullName, edtFullName);
    lblProfile = makeLabel("lblProfile");
    cboProfile = new QComboBox(this);
    cboProfile->setObjectName(QStringLiteral("cboProfile"));
    cboProfile->installEventFilter(this);
    form->addRow(lblProfile, cboProfile);
    lblOptionPassword = makeLabel("lblOptionPassword");
    ckbChangePassword = new QCheckBox(this);
    ckbChangePassword->setObjectName(QStringLiteral("ckbChangePassword"));
    ckbStrongPassword = new QCheckBox(this);
    ckbStrongPassword->setObjectName(QStringLiteral("ckbStrongPassword"));
    auto* passwordOptions = new QVBoxLayout;
    passwordOptions->addWidget(ckbChangePassword);
    passwordOptions->addWidget(ckbStrongPassword);
    form->addRow(lblOptionPassword, passwordOptions);
    lblOptionsLogin = makeLabel("lblOptionsLogin");
    ckbDenyWinLogin = new QCheckBox(this);
    ckbDenyWinLogin->setObjectName(QStringLiteral("ckbDenyWinLogin"));
    btnWindowsUser = new QPushButton(this);
    btnWindowsUser->setObjectName(QStringLiteral("btnWindowsUser"));
    btnWindowsUser->setVisible(false);
    auto* loginOptions = new QHBoxLayout;
    loginOptions->addWidget(ckbDenyWinLogin, 1);
    loginOptions->addWidget(btnWindowsUser);
    form->addRow(lblOptionsLogin, loginOptions);
    outer->addLayout(form);
    for (QCheckBox* box : {ckbChangePassword, ckbStrongPassword, ckbDenyWinLogin})
        box->installEventFilter(this);
    // Enter moves the focus with focusNextChild, so this order governs the Enter key as well as
    // Tab.
    setTabOrder(edtUserID, edtPassword);
    setTabOrder(edtPassword, edtFullName);
    setTabOrder(edtFullName, cboProfile);
    setTabOrder(cboProfile, ckbChangePassword);
    setTabOrder(ckbChangePassword, ckbStrongPassword);
    setTabOrder(ckbStrongPassword, ckbDenyWinLogin);

    // F2 and Ctrl+S both trigger the save. The three buttons are tied to their actions here, and
    // FSetTexts copies the action texts onto them.
    actSave = kfgWindowAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)}, btnSave);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)}, btnClose);
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actHelp, &QAction::triggered, this, [] { kfgShowHelpTopic(105); });
    connect(actClose, &QAction::triggered, this, [this] { reject(); });
    // Windows-user integration does not exist here: the option stays ticked and disabled.
    ckbDenyWinLogin->setEnabled(false);
    ckbDenyWinLogin->setChecked(true);
    FSetTexts();
}

// Another instance may be the one registered, so the pointer is reset only when it refers to this
// object.
TfrmEditAccount::~TfrmEditAccount()
{
    if (frmEditAccount == this)
        frmEditAccount = nullptr;
}

void TfrmEditAccount::FSetTexts()
{
    lblUsername->setText(QStringLiteral("Usuario"));
    lblPassword->setText(QStringLiteral("Contraseña"));
    lblFullName->setText(QStringLiteral("Nombre completo"));
    lblProfile->setText(QStringLiteral("Perfil"));
    lblOptionPassword->setText(QStringLiteral("Opciones contraseña"));
    ckbChangePassword->setText(QStringLiteral("Solicitar cambio de contraseña después de próximo login"));
    ckbStrongPassword->setText(QStringLiteral("Aplicar politica de contraseña fuerte para usuario"));
    lblOptionsLogin->setText(QStringLiteral("Opciones de login"));
    ckbDenyWinLogin->setText(QStringLiteral("Manual: Desactivar integración con usuario de Windows"));
    btnWindowsUser->setToolTip(QStringLiteral("Nombre del usuario de Windows"));
    actSave->setText(QStringLiteral("Grabar"));
    actSave->setToolTip(QStringLiteral("Save and Close"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Cerrar"));
    actClose->setToolTip(QStringLiteral("Close without Save"));
    btnSave->setText(actSave->text());
    btnHelp->setText(actHelp->text());
    btnClose->setText(actClose->text());
}

// Gives the shared helper query, or null when there are no main services. The methods here all use
// this one query, so values must be copied out of it before the next statement is opened, as
// FRecordRead does.
AdoQuery* TfrmEditAccount::FQuery() const
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->qryAux2 : nullptr;
}

// The built-in administrator is exempt from the ban on editing one's own account; showEvent locks
// his id, profile and change request instead. exec() returns Accepted after a successful save and
// Rejected when the dialog is closed.
int TfrmEditAccount::cShowModal()
{
    if (!kfgAdminRightGranted(kRightManageUsers))
        return QDialog::Rejected;
    const QString current = kfgCurrentUserID();
    if (!cCreateMode && cUserID == current && current != kAdministratorID) {
        kfgMessageWarning(kMsgEditOwnAccount);
        return QDialog::Rejected;
    }
    return exec();
}

// Uses nothing of the dialog's state, so it can judge a password typed elsewhere. Under the normal
// policy 1234 is refused and 12345 passes.
bool TfrmEditAccount::cCheckPassword(const QString& pPassword, bool pNormalPolicy)
{
    if (pNormalPolicy) {
        if (pPassword.size() > 4)
            return true;
        kfgMessageWarning(kMsgPasswordLength);
        return false;
    }
    return FCheckStrongPassword(pPassword);
}

bool TfrmEditAccount::FCheckStrongPassword(const QString& pPassword)
{
    // Only the listed unaccented letters count towards the two letter rules, so Ñ alone does not
    // supply the upper-case letter. Abcdefghij1! passes: it has exactly 12 characters, with an
    // upper-case letter, lower-case letters, a digit and a special character.
    const bool strong = pPassword.size() >= 12 && containsAny(pPassword, QStringLiteral("0123456789"))
                        && containsAny(pPassword, QStringLiteral("abcdefghijklmnopqrstuvwxyz"))
                        && containsAny(pPassword, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
                        && containsAny(pPassword, kSpecials);
    if (!strong)
        kfgMessageWarning(kMsgStrongPolicy);
    return strong;
}

// Only the built-in administrator is offered kMasterProfile. For others it is left out of the
// list, and the save methods refuse it again.
void TfrmEditAccount::FFillProfiles(bool pWithMaster)
{
    const QString sql = pWithMaster
                            ? QStringLiteral("SELECT UserProfile FROM dbUserProfile ORDER BY UserProfile ASC")
                            : QStringLiteral("SELECT UserProfile FROM dbUserProfile WHERE UserProfile<>:Master "
                                             "ORDER BY UserProfile ASC");
    kfgFillComboValues(FQuery(), sql, cboProfile,
                       pWithMaster ? kSqlParams{} : kSqlParams{{QStringLiteral("Master"), kMasterProfile}});
}

// Reads the row of cUserID into the Loaded members. On failure the other members keep what they
// held before, so LoadedFound and LoadedAccounts must be consulted before the rest is trusted.
bool TfrmEditAccount::FRecordRead()
{
    LoadedFound = false;
    LoadedAccounts = 0;
    AdoQuery* query = FQuery();
    if (!query || !kfgQueryOpen(query,
                                QStringLiteral("SELECT UserPassword, FullName, Email, OptionStrongPassword, "
                                               "OptionDenyWinLogin FROM dbUser WHERE UserID=:UserID"),
                                {{QStringLiteral("UserID"), cUserID}}))
        return false;
    // Kept before the test below so that FRecordUpdate can tell no account (0) from a duplicated
    // id (2 or more) and show the right message.
    LoadedAccounts = query->RecordCount();
    if (query->RecordCount() != 1)
        return false;
    LoadedUserID = cUserID;
    // The indexes follow the column order of the SELECT above. Index 2 is the Email column, which
    // holds the name of the user's profile; the insert and the update write the profile there as
    // well.
    LoadedPassword = kfgVariantToString(query->Fields(0)->Value());
    LoadedFullName = kfgVariantToString(query->Fields(1)->Value());
    LoadedProfile = kfgVariantToString(query->Fields(2)->Value());
    // A null option counts as not set.
    LoadedStrong = query->Fields(3)->IsNull() ? 0 : query->Fields(3)->AsInteger();
    // Set to 1 whatever OptionDenyWinLogin holds, in line with the option that stays ticked and
    // disabled.
    LoadedDeny = 1;
    LoadedFound = true;
    return true;
}

// Counts the user's rows in dbUserDatabase. While there are some, showEvent keeps the id locked,
// because those rows refer to the user by that id.
bool TfrmEditAccount::FHasUserViews(const QString& pUserID)
{
    return kfgCountRecords(FQuery(), QStringLiteral("dbUserDatabase"), QStringLiteral("UserID=:UserID"),
                           {{QStringLiteral("UserID"), pUserID}})
           > 0;
}

// Needs the row already read and the profile list already filled, since it looks the loaded
// profile up in that list.
void TfrmEditAccount::FShowRecord()
{
    edtUserID->setText(cUserID);
    // A hash cannot be shown back: the field stays empty, and an empty field keeps the password.
    const bool hashed = kfgIsPasswordHash(kfgPasswordRecordHash(LoadedPassword));
    TypedPassword.clear();
    edtPassword->clear();
    // The asterisks tell the user that a hash is stored. An older stored form shows no
    // placeholder, and the update then demands a new password.
    edtPassword->setPlaceholderText(hashed ? QStringLiteral("********") : QString());
    edtFullName->setText(LoadedFullName);
    ckbChangePassword->setChecked(kfgPasswordRecordRequestsChange(LoadedPassword));
    // findText gives -1 when the stored profile is not in the list, for example kMasterProfile
    // seen by anyone but the built-in administrator. The box then shows no choice and
    // FCheckProfile asks for one before saving.
    const int at = cboProfile->findText(LoadedProfile, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cboProfile->setCurrentIndex(at);
    if (at < 0)
        LoadedProfile.clear();
    if (!ckbDenyWinLogin->isEnabled())
        LoadedDeny = 1;
    ckbStrongPassword->setChecked(LoadedStrong == 1);
    ckbDenyWinLogin->setChecked(LoadedDeny == 1);
}

// Prepares the dialog anew at each showing, so nothing typed or loaded for an earlier account
// carries over.
void TfrmEditAccount::showEvent(QShowEvent* pEvent)
{
    LoadedPassword.clear();
    TypedPassword.clear();
    // Taken once here and used by both save methods for their own-account and kMasterProfile
    // rules.
    LoggedUserID = kfgCurrentUserID();
    // Releases what an earlier showing may have locked. The Windows login option is not in the
    // list and stays disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{edtUserID, edtPassword, edtFullName, cboProfile,
                                                            ckbStrongPassword, ckbChangePassword})
        control->setEnabled(true);
    actSave->setEnabled(true);
    edtPassword->setPlaceholderText(QString());
    const bool administrator = LoggedUserID == kAdministratorID;
    if (cCreateMode) {
        LoadedUserID.clear();
        LoadedFound = false;
        FFillProfiles(administrator);
        setWindowTitle(QStringLiteral(" C R E A R   U S U A R I O"));
        edtUserID->clear();
        edtPassword->clear();
        edtFullName->clear();
        ckbChangePassword->setChecked(true);
        ckbStrongPassword->setChecked(false);
        ckbDenyWinLogin->setChecked(!ckbDenyWinLogin->isEnabled());
    } else {
        setWindowTitle(QStringLiteral(" M O D I F I C A R   U S U A R I O"));
        // The reading comes before the filling because both use the same query, and FShowRecord
        // needs the results of both.
        FRecordRead();
        FFillProfiles(administrator);
        // The built-in administrator keeps his id and profile, and cannot ask himself for a
        // password change. FCheckProfile and FRecordUpdate know this case and do without a choice
        // in the disabled profile box.
        if (administrator && cUserID == kAdministratorID) {
            edtUserID->setEnabled(false);
            cboProfile->setEnabled(false);
            ckbChangePassword->setEnabled(false);
            ckbStrongPassword->setEnabled(true);
            ckbDenyWinLogin->setChecked(true);
            LoadedDeny = 1;
        } else if (FHasUserViews(cUserID)) {
            edtUserID->setEnabled(false);
        }
        FShowRecord();
    }
    QDialog::showEvent(pEvent);
    // Puts the cursor at the end of the first field that is open for typing: the id normally, the
    // password when the id is locked. end(false) moves it without selecting the text.
    for (QLineEdit* edit : {edtUserID, edtPassword, edtFullName})
        if (edit->isEnabled()) {
            edit->setFocus();
            edit->end(false);
            break;
        }
}

// Returning true swallows the key, so the field never sees it; everything else goes on to the base
// class.
bool TfrmEditAccount::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if ((pWatched == edtUserID || pWatched == edtFullName) && key->text() == QStringLiteral("'"))
            return true;
        if (pWatched == edtPassword && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Clear)) {
            // The reset keys empty the whole password, never one character of it.
            edtPassword->clear();
            // Clearing the field does not emit textEdited, so the typed copy is emptied by hand.
            // When an account with a stored hash is being changed, this brings back the meaning of
            // keeping the old password.
            TypedPassword.clear();
            return true;
        }
        // Enter moves to the next field and is stopped here, so it does not reach the dialog,
        // where it could press a default button.
        if (enter && pWatched->isWidgetType()) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

bool TfrmEditAccount::FCheckUserID(const QString& pUserID)
{
    if (pUserID.size() >= 3)
        return true;
    kfgMessageWarning(kMsgUserLength);
    edtUserID->setFocus();
    return false;
}

// With an id ana and the exception eva, the condition becomes UserID=:UserID AND NOT
// UserID=:Except. The exception matters when an account is renamed: in a database that ignores
// case, changing ana to Ana would otherwise find the account's own row.
int TfrmEditAccount::FCountUsers(const QString& pUserID, const QString& pExcept)
{
    QString condition = QStringLiteral("UserID=:UserID");
    kSqlParams params{{QStringLiteral("UserID"), pUserID}};
    if (!pExcept.isEmpty()) {
        condition += QStringLiteral(" AND NOT UserID=:Except");
        params.append({QStringLiteral("Except"), pExcept});
    }
    return kfgCountFound(FQuery(), QStringLiteral("dbUser"), condition, params);
}

// Without a reason the box shows pWhat and a full stop. With one it shows pWhat, a colon, a blank
// line and the reason, closed by a full stop or, for a lost connection, by the note that nothing
// was saved.
void TfrmEditAccount::FShowNotSaved(const QString& pWhat, const QString& pReason)
{
    // A connection that went took nothing of the account with it: the user may save again.
    const QString after = pReason == kfgAdoLostReason() ? QStringLiteral("; nada fue grabado.") : QStringLiteral(".");
    kfgMessageError(pReason.isEmpty() ? pWhat + u'.' : pWhat + QStringLiteral(":\r\n\r\n") + pReason + after);
}

void TfrmEditAccount::FShowUserExists()
{
    kfgMessageWarning(kMsgUserExists);
    edtUserID->setFocus();
}

// Gives an early answer before the remaining checks and reserves nothing: the lock is released on
// return, which is why FRecordInsert counts again together with its insert.
bool TfrmEditAccount::FUserExists(const QString& pUserID)
{
    // Under the lock, so that an account another administrator is saving this moment counts.
    int count = -1;
    QString failure;
    bool givenUp = false;
    AdoError refusal{QString()};
    kfgRunSerialised(
        FQuery(), kfgUserIdWriters, QStringLiteral("dbUser"),
        [&] {
            // Returns false because there is nothing to commit; the count travels out through the
            // captured variable.
            count = FCountUsers(pUserID, QString());
            return false;
        },
        &failure, AdoConnection::WriterWork::Unsaid, &givenUp, &refusal);
    // The user gave up waiting for another administrator's command: nothing is saved, and the
    // message says so (the save would only wait again). So does a count the user gave up in its
    // own wait, or that the repository refused: it said nothing of the id.
    if (givenUp) {
        kfgMessageWarning(failure);
        return true;
    }
    // The count starts at -1, so a value still below zero means that no answer came, which must
    // not be taken for a free id.
    if (count < 0) {
        FShowNotSaved(kMsgInsertNotDone, kfgCommandStopReason(refusal));
        return true;
    }
    // One account of the id or more: beside two already there a third must not be made either.
    if (count < 1)
        return false;
    FShowUserExists();
    return true;
}

bool TfrmEditAccount::FCheckFullName(const QString& pFullName)
{
    if (pFullName.size() >= 3)
        return true;
    kfgMessageWarning(kMsgFullNameLength);
    edtFullName->setFocus();
    return false;
}

// A disabled box is accepted only for the built-in administrator, whose profile FRecordUpdate sets
// without looking at the box.
bool TfrmEditAccount::FCheckProfile()
{
    if (cboProfile->isEnabled()) {
        if (cboProfile->currentIndex() >= 0)
            return true;
        kfgMessageWarning(kMsgNoProfile);
        cboProfile->setFocus();
        return false;
    }
    return LoadedUserID == kAdministratorID;
}

QString TfrmEditAccount::FSelectedProfile() const
{
    return cboProfile->currentIndex() >= 0 ? cboProfile->currentText() : QString();
}

// A typed password wins over the stored one. The change request is rebuilt from the tick at each
// save, so it can be set or removed while the hash stays the same.
QString TfrmEditAccount::FPasswordToStore()
{
    QString hash;
    if (!TypedPassword.isEmpty())
        hash = kfgPasswordHash(TypedPassword);
    else
        hash = kfgPasswordRecordHash(LoadedPassword);
    // Text that is not a hash, such as an older stored form, is never passed on. Callers must
    // treat the empty result as a refusal and not store it.
    if (!kfgIsPasswordHash(hash))
        return QString();
    return kfgPasswordRecordMake(hash, ckbChangePassword->isChecked());
}

// The checks run in the order of the fields, and the first that fails ends the save. The dialog
// stays open, so the user can correct the entry.
bool TfrmEditAccount::FRecordInsert()
{
    try {
        const QString userID = edtUserID->text();
        const QString fullName = edtFullName->text();
        const QString profile = FSelectedProfile();
        AdoQuery* query = FQuery();
        if (!query || !kfgAdminRightGranted(kRightManageUsers)) {
            if (query)
                return false;
            kfgMessageError(kMsgInsertFailed);
            return false;
        }
        // The length is tested first, so an id that is too short costs no locked count.
        if (!FCheckUserID(userID) || FUserExists(userID))
            return false;
        if (!cCheckPassword(TypedPassword, !ckbStrongPassword->isChecked())) {
            edtPassword->setFocus();
            return false;
        }
        if (!FCheckFullName(fullName) || !FCheckProfile())
            return false;
        // Only the built-in administrator hands out his own profile.
        if (profile == kMasterProfile && LoggedUserID != kAdministratorID)
            return false;
        const int strong = ckbStrongPassword->isChecked() ? 1 : 0;
        // While the box is disabled the stored value is 1, whatever its tick says.
        const int deny = ckbDenyWinLogin->isEnabled() ? (ckbDenyWinLogin->isChecked() ? 1 : 0) : 1;
        // Hashed before the serialised command begins: Argon2id is slow by design, and other
        // writers of ids would have to wait for it inside the lock.
        const QString password = FPasswordToStore();
        if (password.isEmpty()) {
            kfgMessageError(kMsgInsertFailed);
            return false;
        }
        // The id is checked again with the insert, as one writer: another administrator may
        // have saved it while this one answered the boxes above.
        bool taken = false;
        // These flags are set inside the callback and read after it, so the message boxes open
        // once the lock is released and no other writer waits for the user to answer one.
        bool inserted = false;
        bool givenUp = false;
        QString failure;
        AdoError refusal{QString()};
        kfgRunSerialised(
            query, kfgUserIdWriters, QStringLiteral("dbUser"),
            [&] {
                const int count = FCountUsers(userID, QString());
                // Only a count of exactly 0 lets the insert go on. A positive one marks the id as
                // taken, and false ends the command without writing.
                if (count != 0) {
                    taken = count > 0;
                    return false;
                }
                kClassAdoParam param(query);
                // The order of these names fixes the parameter indexes below, from 0 for UserID to
                // 5 for OptionDenyWinLogin. A field added in the middle shifts those after it.
                for (const char* field : {"UserID", "UserPassword", "FullName", "Email", "OptionStrongPassword",
                                          "OptionDenyWinLogin"})
                    param.cFieldAdd(QLatin1String(field));
                param.cSetSQL_Insert(QStringLiteral("dbUser"));
                param.cSetParamString(0, userID, false);
                param.cSetParamString(1, password, false);
                param.cSetParamString(2, fullName, false);
                param.cSetParamString(3, profile, false);
                param.cSetParamInteger(4, strong);
                param.cSetParamInteger(5, deny);
                // A statement given up in its wait fails the rest of the command: nothing of it is
                // committed.
                inserted = param.cExec() && param.cRowsAffected() == 1 && !kfgCommandGivenUp();
                return inserted;
            },
            &failure, AdoConnection::WriterWork::Unsaid, &givenUp, &refusal);
        // The known causes come first: a taken id and an abandoned wait also leave inserted false,
        // and would otherwise get the general message.
        if (taken) {
            FShowUserExists();
            return false;
        }
        if (givenUp) {
            kfgMessageWarning(failure);
            return false;
        }
        // inserted tells only what happened inside the callback. A failure text still means the
        // save did not go through, so both are tested.
        if (!inserted || !failure.isEmpty()) {
            if (!failure.isEmpty())
                kfgLogError(QStringLiteral("TfrmEditAccount::FRecordInsert: ") + failure);
            // Only the count says whether the id is taken: a refused insert tells its reason.
            FShowNotSaved(kMsgInsertNotDone, kfgCommandStopReason(refusal));
            return false;
        }
        return true;
    } catch (...) {
        // An exception from the insert ends here as a plain false and does not reach the handler
        // in actSaveExecute, which serves the update.
        kfgLogError(QStringLiteral("Unexpected error on TfrmEditAccount::FRecordInsert"));
        kfgMessageError(kMsgInsertFailed);
        return false;
    }
}

// Finds the row by LoadedUserID, the id at showing, and not by the id now in the field, since the
// two differ when the account is renamed.
bool TfrmEditAccount::FRecordUpdate()
{
    AdoQuery* query = FQuery();
    if (!query || !kfgAdminRightGranted(kRightManageUsers))
        return false;
    // The row to change must be the one read at showing: a missing account is never replaced
    // by another one's row.
    if (LoadedAccounts > 1) {
        kfgMessageError(kMsgTwoAccounts.arg(cUserID));
        return false;
    }
    if (!LoadedFound || LoadedUserID.isEmpty()) {
        kfgMessageError(kMsgUpdateFailed);
        return false;
    }
    // Repeats the rule of cShowModal, because this method is public and can be called without it.
    if (LoadedUserID == LoggedUserID && LoggedUserID != kAdministratorID) {
        kfgMessageWarning(kMsgEditOwnAccount);
        return false;
    }
    const QString userID = edtUserID->text();
    const QString fullName = edtFullName->text();
    const QString profile = LoadedUserID == kAdministratorID ? kMasterProfile : FSelectedProfile();
    if (!FCheckUserID(userID))
        return false;
    // An empty password field keeps the stored password; a typed one must follow the policy.
    const bool keepsPassword = TypedPassword.isEmpty() && kfgIsPasswordHash(kfgPasswordRecordHash(LoadedPassword));
    // A kept password is not measured against the policy, since its hash says nothing of its
    // length or characters. When the stored text is not a hash and nothing was typed, the empty
    // password fails here, so an older form must be replaced at this save.
    if (!keepsPassword && !cCheckPassword(TypedPassword, !ckbStrongPassword->isChecked())) {
        edtPassword->setFocus();
        return false;
    }
    if (!FCheckFullName(fullName) || !FCheckProfile())
        return false;
    if (profile == kMasterProfile && LoggedUserID != kAdministratorID)
        return false;
    const QString password = FPasswordToStore();
    if (password.isEmpty()) {
        kfgMessageError(kMsgUpdateFailed);
        return false;
    }
    const int strong = ckbStrongPassword->isChecked() ? 1 : 0;
    const int deny = ckbDenyWinLogin->isEnabled() ? (ckbDenyWinLogin->isChecked() ? 1 : 0) : 1;
    // A new id is checked with the update, as one writer of ids: an account renamed onto an
    // id another account has, or is being given this moment, would make two accounts of one id.
    const bool renames = edtUserID->isEnabled() && userID != LoadedUserID;
    bool taken = false;
    // Stays at -1 until the statement has run, so 0 means that it ran and matched no account.
    int rows = -1;
    QString error;
    QString failure;
    bool givenUp = false;
    AdoError refusal{QString()};
    kfgRunSerialised(
        query, kfgUserIdWriters, QStringLiteral("dbUser"),
        [&] {
            if (renames) {
                // The account's own row is left out by passing LoadedUserID, so only another
                // account can block the new id.
                const int count = FCountUsers(userID, LoadedUserID);
                if (count != 0) {
                    taken = count > 0;
                    return false;
                }
            }
            kClassAdoParam param(query);
            // The id is written only when its field is open. The same test is repeated where the
            // values are set, and the two must agree or each value would land in its neighbour's
            // column.
            if (edtUserID->isEnabled())
                param.cFieldAdd(QStringLiteral("UserID"));
            for (const char* field : {"UserPassword", "FullName", "Email", "OptionStrongPassword", "OptionDenyWinLogin"})
                param.cFieldAdd(QLatin1String(field));
            // The condition has a parameter name of its own because the old and new ids are
            // separate values: renaming ana to eva writes eva to the row where UserID is ana.
            param.cSetSQL_Update(QStringLiteral("dbUser"), QStringLiteral("UserID=:LoadedUserID"));
            // A running index, because the optional id shifts the rest: the password is parameter
            // 1 when the id is written and 0 when it is locked.
            int index = 0;
            if (edtUserID->isEnabled())
                param.cSetParamString(index++, userID, false);
            param.cSetParamString(index++, password, false);
            param.cSetParamString(index++, fullName, false);
            param.cSetParamString(index++, profile, false);
            param.cSetParamInteger(index++, strong);
            param.cSetParamInteger(index++, deny);
            param.cSetParamString(QStringLiteral("LoadedUserID"), LoadedUserID, false);
            if (!param.cExec()) {
                // The error text is kept for the log, as the statement's failure is reported only
                // after the lock has been released.
                error = param.cGetLastError();
                return false;
            }
            rows = param.cRowsAffected();
            // A statement given up in its wait fails the rest of the command: nothing of it is
            // committed.
            return rows == 1 && !kfgCommandGivenUp();
        },
        &failure, AdoConnection::WriterWork::Unsaid, &givenUp, &refusal);
    if (taken) {
        FShowUserExists();
        return false;
    }
    if (givenUp) {
        kfgMessageWarning(failure);
        return false;
    }
    // The repository's own words go to the log; the user reads why in his.
    const QString reason = kfgCommandStopReason(refusal);
    // Any of the three texts means that the command failed. This comes before the row counts,
    // which mean something only when the statement ran without an error.
    if (!reason.isEmpty() || !error.isEmpty() || !failure.isEmpty()) {
        if (!error.isEmpty() || !failure.isEmpty())
            kfgLogError(QStringLiteral("TfrmEditAccount::FRecordUpdate: ") + (error.isEmpty() ? failure : error));
        FShowNotSaved(kMsgUpdateNotDone, reason);
        return false;
    }
    // Two stored accounts of the id (made before ids were checked as one writer): the update
    // matched both and was rolled back; the accounts' rows cannot be told apart here.
    if (rows > 1) {
        kfgMessageError(kMsgTwoAccounts.arg(LoadedUserID));
        return false;
    }
    // Typically 0 rows: the account was there at showing but has since been deleted or renamed by
    // someone else.
    if (rows != 1) {
        kfgMessageError(kMsgUpdateFailed);
        return false;
    }
    return true;
}

// The save methods show their own boxes, so a false result needs no further message here. The
// dialog stays open with the entries as typed.
void TfrmEditAccount::actSaveExecute()
{
    bool saved = false;
    try {
        saved = cCreateMode ? FRecordInsert() : FRecordUpdate();
    } catch (const std::exception& error) {
        // A database error is shown in the user's words; the dialog stays open with the entries.
        kfgLogError(QStringLiteral("TfrmEditAccount::actSaveExecute: ") + QString::fromUtf8(error.what()));
        FShowNotSaved(cCreateMode ? kMsgInsertNotDone : kMsgUpdateNotDone, kfgCommandStopReason(error));
    }
    if (saved)
        accept();
}
