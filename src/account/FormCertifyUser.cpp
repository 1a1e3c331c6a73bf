#include "account/FormCertifyUser.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "security/kSecurityNames.h"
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
#include <QScreen>
#include <QVBoxLayout>

TfrmCertifyUser* frmCertifyUser = nullptr;

namespace {

constexpr int kUserMinimum = 3;
constexpr int kPasswordMinimum = 5;

const QString kLengthHeading =
    QStringLiteral("SEGURIDAD DEL SISTEMA\r\n\r\n\r\nDATOS INVÁLIDOS PARA IDENTIFICACIÓN\r\nLa longitud mínima para\r\n");

kClassCertifyUser* servicesCertifyUser()
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->CertifyUser : nullptr;
}

}  // namespace

TfrmCertifyUser::TfrmCertifyUser(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , mOwnCertifyUser(servicesCertifyUser() ? nullptr : std::make_unique<kClassCertifyUser>())
    , CertifyUser(mOwnCertifyUser ? *mOwnCertifyUser : *servicesCertifyUser())
{
    setObjectName(QStringLiteral("frmCertifyUser"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    outer->setSpacing(0);

    QFont bold = font();
    bold.setBold(true);
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->installEventFilter(this);
    auto* topRow = new QHBoxLayout(pnlTop);
    lblFormTitle = new QLabel(pnlTop);
    lblFormTitle->setObjectName(QStringLiteral("lblFormTitle"));
    lblFormTitle->setTextFormat(Qt::PlainText);
    lblFormTitle->setFont(bold);
    lblFormTitle->installEventFilter(this);
    topRow->addWidget(lblFormTitle, 1);
    btnClose = new QPushButton(pnlTop);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFocusPolicy(Qt::NoFocus);
    topRow->addWidget(btnClose);
    outer->addWidget(pnlTop);

    pnlContents = new QFrame(this);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    auto* rows = new QFormLayout(pnlContents);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    pnlUsername = new QLabel(pnlContents);
    pnlUsername->setObjectName(QStringLiteral("pnlUsername"));
    pnlUsername->setTextFormat(Qt::PlainText);
    edtUsername = new QLineEdit(QStringLiteral("mvimo"), pnlContents);
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    edtUsername->setMaxLength(40);
    edtUsername->setMinimumWidth(260);
    edtUsername->installEventFilter(this);
    rows->addRow(pnlUsername, edtUsername);
    pnlPassword = new QLabel(pnlContents);
    pnlPassword->setObjectName(QStringLiteral("pnlPassword"));
    pnlPassword->setTextFormat(Qt::PlainText);
    edtPassword = new QLineEdit(pnlContents);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(kPasswordMaximum);
    edtPassword->installEventFilter(this);
    connect(edtPassword, &QLineEdit::textEdited, this, [this](const QString& pText) { TypedPassword = pText; });
    rows->addRow(pnlPassword, edtPassword);
    outer->addWidget(pnlContents);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottomRow = new QHBoxLayout(pnlBottom);
    bottomRow->addStretch(1);
    btnRun = new QPushButton(pnlBottom);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    // Like the original's speed button, pressing it leaves the focus in the field.
    btnRun->setFocusPolicy(Qt::NoFocus);
    btnRun->setAutoDefault(false);
    bottomRow->addWidget(btnRun);
    outer->addWidget(pnlBottom);

    actRun = kfgWindowAction(this, "actRun", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)});
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)});
    connect(actRun, &QAction::triggered, this, [this] { actRunExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(btnRun, &QPushButton::clicked, actRun, &QAction::trigger);
    connect(btnClose, &QPushButton::clicked, actClose, &QAction::trigger);
    mFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* pOld, QWidget* pNow) { FFocusChanged(pOld, pNow); });

    MsgUserLength = kLengthHeading + QStringLiteral("el Nombre del usuario es ") + QString::number(kUserMinimum);
    MsgPasswordLength = kLengthHeading + QStringLiteral("la Contraseña del usuario es ") + QString::number(kPasswordMinimum);
    FSetTexts();
}

TfrmCertifyUser::~TfrmCertifyUser()
{
    // The focus moves while the widgets go; this dialog must no longer hear of it.
    disconnect(mFocusWatch);
    if (frmCertifyUser == this)
        frmCertifyUser = nullptr;
}

void TfrmCertifyUser::FSetTexts()
{
    const QString title = kfgSpacedTitle(QStringLiteral("Identificación de usuario"), true);
    lblFormTitle->setText(title);
    setWindowTitle(title);
    pnlUsername->setText(kfgSpacedTitle(QStringLiteral("Usuario"), true));
    pnlPassword->setText(kfgSpacedTitle(QStringLiteral("Contraseña"), true));
    edtUsername->setToolTip(QStringLiteral("Nombre de usuario"));
    edtPassword->setToolTip(QStringLiteral("Contraseña de usuario"));
    actClose->setText(QStringLiteral("Cerrar"));
    actClose->setToolTip(QStringLiteral("Cerrar programa"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actHelp->setToolTip(QStringLiteral("Abrir ayuda"));
    actRun->setText(QStringLiteral("Validar"));
    actRun->setToolTip(QStringLiteral("Validar usuario"));
    btnRun->setText(actRun->text());
    btnRun->setToolTip(actRun->toolTip());
    btnClose->setText(actClose->text());
    btnClose->setToolTip(actClose->toolTip());
}

void TfrmCertifyUser::actResetAllExecute()
{
    edtUsername->clear();
    edtPassword->clear();
    TypedPassword.clear();
    edtUsername->setFocus();
}

void TfrmCertifyUser::actResetPasswordExecute()
{
    edtPassword->clear();
    TypedPassword.clear();
    edtPassword->setFocus();
}

bool TfrmCertifyUser::FCheckInput()
{
    if (edtUsername->text().size() < kUserMinimum) {
        kfgMessageWarning(MsgUserLength);
        edtUsername->setFocus();
        return false;
    }
    if (edtPassword->text().size() < kPasswordMinimum && TypedPassword.size() < kPasswordMinimum) {
        kfgMessageInfo(MsgPasswordLength);
        edtPassword->setFocus();
        return false;
    }
    return true;
}

void TfrmCertifyUser::actRunExecute()
{
    mChecking = true;
    const bool inputOk = FCheckInput();
    mChecking = false;
    if (!inputOk)
        return;
    const QString userID = edtUsername->text();
    if (CertifyUser.cValidateUser(userID, TypedPassword)) {
        if (kClassMainServices* services = kfgMainServices(); services && &services->CertifyUser == &CertifyUser) {
            services->CurrentUserID = userID;
            services->UserName = userID;
        }
        TypedPassword.clear();
        edtPassword->clear();
        accept();
        return;
    }
    actResetAllExecute();
}

void TfrmCertifyUser::actCloseExecute()
{
    reject();
}

void TfrmCertifyUser::reject()
{
    // However the dialog is left without a login (Close, Esc, the window's own close), no user
    // is logged in and the program ends.
    CertifyUser.cClearUser();
    if (kClassMainServices* services = kfgMainServices())
        services->FSetAppClosing();
    TypedPassword.clear();
    edtPassword->clear();
    QDialog::reject();
}

void TfrmCertifyUser::actHelpExecute()
{
    kfgShowHelpTopic(100);
}

bool TfrmCertifyUser::FKeyUsername(int pKey, const QString& pText)
{
    if (pText == QStringLiteral("'"))
        return true;
    if (pKey == Qt::Key_Clear) {
        actResetAllExecute();
        return true;
    }
    if (pKey == Qt::Key_Return || pKey == Qt::Key_Enter) {
        edtPassword->setFocus();
        return true;
    }
    return false;
}

bool TfrmCertifyUser::FKeyPassword(int pKey, const QString& pText)
{
    if (pKey == Qt::Key_Backspace || pKey == Qt::Key_Clear) {
        actResetPasswordExecute();
        return true;
    }
    if (pKey == Qt::Key_Return || pKey == Qt::Key_Enter) {
        if (edtPassword->text().size() >= kPasswordMinimum) {
            actRunExecute();
        } else {
            mChecking = true;
            kfgMessageWarning(MsgPasswordLength);
            mChecking = false;
            edtPassword->setFocus();
        }
        return true;
    }
    if (pText.size() == 1 && pText.at(0).isPrint()) {
        // The character that fills the password validates at once.
        if (TypedPassword.size() + 1 >= kPasswordMaximum) {
            TypedPassword += pText;
            actRunExecute();
            return true;
        }
    }
    return false;
}

void TfrmCertifyUser::FFocusChanged(QWidget* pOld, QWidget* pNow)
{
    // Only a move between this dialog's own controls checks the field that was left.
    if (mChecking || !isVisible() || !pNow || pNow->window() != this)
        return;
    if (pOld == edtUsername && pNow == edtPassword && edtUsername->text().size() < kUserMinimum) {
        mChecking = true;
        kfgMessageWarning(MsgUserLength);
        mChecking = false;
        edtUsername->setFocus();
    } else if (pOld == edtPassword && pNow != edtUsername && edtPassword->text().size() < kPasswordMinimum) {
        mChecking = true;
        kfgMessageWarning(MsgPasswordLength);
        mChecking = false;
        edtPassword->setFocus();
    }
}

bool TfrmCertifyUser::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        if (pWatched == edtUsername && FKeyUsername(key->key(), key->text()))
            return true;
        if (pWatched == edtPassword && FKeyPassword(key->key(), key->text()))
            return true;
    }
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlTop || pWatched == lblFormTitle)) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmCertifyUser::showEvent(QShowEvent* pEvent)
{
    FSetTexts();
    QDialog::showEvent(pEvent);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    actResetAllExecute();
}
