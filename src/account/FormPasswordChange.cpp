#include "account/FormPasswordChange.h"

#include "account/FormEditAccount.h"
#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/kPasswordHash.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "security/kfgPasswordRecord.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgFields.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <stdexcept>

TfrmPasswordChange* frmPasswordChange = nullptr;

namespace {

const QString kCaption = QStringLiteral("C H A N G E   U S E R   P A S S W O R D");

AdoQuery* editQuery()
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->qryAux2 : nullptr;
}

// A read of the user's row the repository refused, with why in the user's words (the database's
// own words go to the log).
struct passwordRefused
{
    QString Reason;
};

// Opens the statement over the user's row, or raises why it could not.
void passwordRead(AdoQuery* pQuery, const QString& pSql, const QString& pUserID)
{
    kClassAdoParam param(pQuery);
    if (param.cSetSQL_Generic(pSql) && param.cSetParamString(QStringLiteral("UserID"), pUserID, false) && param.cOpen())
        return;
    kfgLogError(QStringLiteral("TfrmPasswordChange: ") + param.cGetLastError());
    throw passwordRefused{param.cGetLastReason()};
}

const QString kPasswordNotChanged = QStringLiteral("Su contraseña no fue cambiada: ");

}  // namespace

TfrmPasswordChange::TfrmPasswordChange(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPasswordChange"));
    setModal(true);
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(0, 0, 0, 0);
    pnlTop = new QLabel(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setMinimumHeight(40);
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    pnlTop->installEventFilter(this);
    column->addWidget(pnlTop);
    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    auto* rows = new QFormLayout(pnlContents);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto makeRow = [this, rows](const char* pCaption, const char* pEdit, QLabel*& pCaptionOut) {
        pCaptionOut = new QLabel(pnlContents);
        pCaptionOut->setObjectName(QLatin1String(pCaption));
        pCaptionOut->setTextFormat(Qt::PlainText);
        auto* edit = new QLineEdit(pnlContents);
        edit->setObjectName(QLatin1String(pEdit));
        edit->setMinimumWidth(260);
        rows->addRow(pCaptionOut, edit);
        return edit;
    };
    edtUsername = makeRow("pnlUsername", "edtUsername", pnlUsername);
    edtUsername->setEnabled(false);
    edtPassCurrent = makeRow("pnlPassCurrent", "edtPassCurrent", pnlPassCurrent);
    edtPassTyped = makeRow("pnlPassTyped", "edtPassTyped", pnlPassTyped);
    edtPassRetyped = makeRow("pnlPassRetyped", "edtPassRetyped", pnlPassRetyped);
    for (QLineEdit* edit : {edtPassCurrent, edtPassTyped, edtPassRetyped}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kPasswordMaximum);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& pText) { FTyped(edit) = pText; });
    }
    column->addWidget(pnlContents);
    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch(1);
    btnHelp = kfgBarButton(pnlBottom, bottom, "btnHelp");
    btnValidate = kfgBarButton(pnlBottom, bottom, "btnValidate");
    btnClose = kfgBarButton(pnlBottom, bottom, "btnClose");
    column->addWidget(pnlBottom);
    setTabOrder(edtPassCurrent, edtPassTyped);
    setTabOrder(edtPassTyped, edtPassRetyped);

    actSave = kfgWindowAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)}, btnValidate);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)}, btnClose);
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actHelp, &QAction::triggered, this, [] { kfgShowHelpTopic(108); });
    connect(actClose, &QAction::triggered, this, [this] { reject(); });
    mFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* pOld, QWidget* pNow) { FFocusChanged(pOld, pNow); });
    FSetTexts();
}

TfrmPasswordChange::~TfrmPasswordChange()
{
    // The focus moves while the widgets go; this dialog must no longer hear of it.
    disconnect(mFocusWatch);
    if (frmPasswordChange == this)
        frmPasswordChange = nullptr;
}

void TfrmPasswordChange::FSetTexts()
{
    pnlTop->setText(kfgSpacedTitle(QStringLiteral("Cambiar contraseña del usuario"), true));
    pnlUsername->setText(QStringLiteral("  Nombre del usuario"));
    pnlPassCurrent->setText(QStringLiteral("  Contraseña actual"));
    pnlPassTyped->setText(QStringLiteral("  Nueva contraseña"));
    pnlPassRetyped->setText(QStringLiteral("  Nueva contraseña (confirmación)"));
    actSave->setText(QStringLiteral("Cambiar"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Cerrar"));
    btnValidate->setText(actSave->text());
    btnHelp->setText(actHelp->text());
    btnClose->setText(actClose->text());
}

void TfrmPasswordChange::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    for (QLineEdit* edit : {edtUsername, edtPassCurrent, edtPassTyped, edtPassRetyped})
        kfgPaintBackground(edit, pColors[1], QPalette::Base);
    kfgPaintBackground(pnlBottom, pColors[2]);
    kfgPaintBackground(pnlContents, pColors[2]);
    for (QLabel* caption : {pnlUsername, pnlPassCurrent, pnlPassTyped, pnlPassRetyped})
        kfgPaintBackground(caption, pColors[3]);
    kfgPaintBackground(pnlTop, pColors[5]);
    kfgPaintBackground(pnlForm, pColors[6]);
}

QString& TfrmPasswordChange::FTyped(QLineEdit* pEdit)
{
    if (pEdit == edtPassCurrent)
        return TypedCurrent;
    if (pEdit == edtPassTyped)
        return TypedNew;
    return TypedConfirm;
}

void TfrmPasswordChange::FClear(QLineEdit* pEdit)
{
    pEdit->clear();
    FTyped(pEdit).clear();
}

void TfrmPasswordChange::FMessage(const QString& pText, bool pError)
{
    const QString text = kCaption + QStringLiteral("\r\n\r\n\r\n") + pText;
    if (pError)
        kfgMessageError(text);
    else
        kfgMessageInfo(text);
}

void TfrmPasswordChange::showEvent(QShowEvent* pEvent)
{
    UserID = kfgCurrentUserID();
    edtUsername->setText(UserID);
    edtPassCurrent->setEnabled(true);
    for (QLineEdit* edit : {edtPassCurrent, edtPassTyped, edtPassRetyped})
        FClear(edit);
    QDialog::showEvent(pEvent);
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    edtPassCurrent->setFocus();
}

bool TfrmPasswordChange::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonPress && pWatched == pnlTop) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(pWatched);
    if (pEvent->type() == QEvent::KeyPress && edit
        && (edit == edtPassCurrent || edit == edtPassTyped || edit == edtPassRetyped)) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        // The reset keys empty the whole field; pasting is not possible. A full stop is an
        // ordinary character, as the account editor lets passwords hold one.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Clear || key->matches(QKeySequence::Paste)) {
            FClear(edit);
            return true;
        }
        if (key->text() == QStringLiteral("'"))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmPasswordChange::FFocusChanged(QWidget* pOld, QWidget* pNow)
{
    // Leaving the confirmation towards another field of the dialog saves at once.
    if (mSaving || !isVisible() || pOld != edtPassRetyped || !pNow || pNow->window() != this)
        return;
    if (!edtPassTyped->text().isEmpty() && !edtPassRetyped->text().isEmpty())
        actSaveExecute();
}

bool TfrmPasswordChange::FCheckCurrentPassword()
{
    AdoQuery* query = editQuery();
    if (!query)
        return false;
    passwordRead(query, QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID=:UserID"), UserID);
    if (query->RecordCount() != 1)
        return false;
    const QString stored = kfgVariantToString(query->Fields(0)->Value());
    const QString hash = kfgPasswordRecordHash(stored);
    if (kfgIsPasswordHash(hash))
        return kfgPasswordHashVerify(hash, TypedCurrent);
    // A password kept in an older form (plain or enciphered) before hashing came in.
    kClassMainServices* services = kfgMainServices();
    const kClassCertifyUser* certify = services ? &services->CertifyUser : nullptr;
    const QString plain = certify && certify->cIsEncrypted(stored) ? certify->cDecryptText(stored) : stored;
    return !plain.isEmpty() && plain == TypedCurrent;
}

bool TfrmPasswordChange::FIsStrongPolicy(const QString& pUserID)
{
    AdoQuery* query = editQuery();
    if (!query)
        throw passwordRefused{QStringLiteral("el repositorio no está conectado")};
    passwordRead(query, QStringLiteral("SELECT OptionStrongPassword FROM dbUser WHERE UserID=:UserID"), pUserID);
    return query->RecordCount() == 1 && !query->Fields(0)->IsNull() && query->Fields(0)->AsInteger() == 1;
}

bool TfrmPasswordChange::FPasswordChange(const QString& pUserID, const QString& pNewPassword, QString* pReason)
{
    if (pReason)
        pReason->clear();
    try {
        AdoQuery* query = editQuery();
        if (!query)
            return false;
        const QString userID = pUserID.trimmed();
        if (userID.isEmpty() || pNewPassword.isEmpty())
            return false;
        const QString hash = kfgPasswordHash(pNewPassword);
        if (hash.isEmpty())
            return false;
        kClassAdoParam param(query);
        param.cFieldAdd(QStringLiteral("UserPassword"));
        param.cSetSQL_Update(QStringLiteral("dbUser"), QStringLiteral("UserID=:UserID"));
        param.cSetParamString(0, hash, false);
        param.cSetParamString(QStringLiteral("UserID"), userID, false);
        if (param.cExec() && param.cRowsAffected() == 1)
            return true;
        if (!param.cIsOk()) {
            kfgLogError(QStringLiteral("TfrmPasswordChange::FPasswordChange: ") + param.cGetLastError());
            if (pReason)
                *pReason = param.cGetLastReason();
        }
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmPasswordChange::FPasswordChange"));
        return false;
    }
}

void TfrmPasswordChange::actSaveExecute()
{
    if (mSaving)
        return;
    mSaving = true;
    const auto done = qScopeGuard([this] { mSaving = false; });
    try {
        if (edtPassCurrent->text().isEmpty()) {
            FMessage(QStringLiteral("Por favor, escriba su contraseña actual"));
            FClear(edtPassCurrent);
            edtPassCurrent->setFocus();
            return;
        }
        if (!FCheckCurrentPassword()) {
            FMessage(QStringLiteral("Contraseña no válida\r\n\r\nPor favor, escriba su contraseña actual"));
            FClear(edtPassCurrent);
            edtPassCurrent->setFocus();
            return;
        }
        const auto refuseNew = [this] {
            FClear(edtPassTyped);
            FClear(edtPassRetyped);
            edtPassTyped->setFocus();
        };
        if (edtPassTyped->text().isEmpty()) {
            FMessage(QStringLiteral("Por favor escriba una nueva contraseña"));
            refuseNew();
            return;
        }
        if (!frmEditAccount)
            frmEditAccount = new TfrmEditAccount(parentWidget());
        if (!frmEditAccount->cCheckPassword(TypedNew, !FIsStrongPolicy(UserID))) {
            refuseNew();
            return;
        }
        if (TypedNew == TypedCurrent) {
            FMessage(QStringLiteral("Por favor escriba una nueva contraseña diferente de la actual"));
            refuseNew();
            return;
        }
        if (TypedConfirm != TypedNew) {
            FMessage(QStringLiteral("Los dos ejemplares de la nueva contraseña no son iguales"));
            refuseNew();
            return;
        }
        QString reason;
        if (!FPasswordChange(UserID, TypedNew, &reason)) {
            // Nothing was changed: the dialog stays with what the user typed, to try again.
            FMessage(reason.isEmpty() ? QStringLiteral("El sistema no puede cambiar su contraseña")
                                      : kPasswordNotChanged + reason + u'.',
                     true);
            return;
        }
        // Written: a Cancelar that came as the write's answer was on its way came too late.
        kfgCommandToldDone();
        for (QLineEdit* edit : {edtPassCurrent, edtPassTyped, edtPassRetyped})
            FClear(edit);
        accept();
    } catch (const passwordRefused& refused) {
        FMessage(kPasswordNotChanged + refused.Reason + u'.', true);
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmPasswordChange::actSaveExecute: ") + QString::fromUtf8(error.what()));
        FMessage(QStringLiteral("El sistema no puede cambiar su contraseña"), true);
    }
}
