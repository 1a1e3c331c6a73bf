/*
 * Asks the person who makes a repository for its administrator's password and returns it to the
 * caller through a modal window. cChoosePassword runs the window and waits until it closes; the
 * Create action, its F2 key and Enter in the confirmation field lead to actCreateExecute, which
 * closes the window once FRefusal finds no objection. Closing hides the widgets but keeps their
 * text, so the password is read from the field after exec and the fields are emptied next. They
 * are also emptied on show and after a refusal, so an attempt starts blank.
 */
#include "account/FormRepositoryAdministrator.h"

#include "security/kSecurityNames.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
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

TfrmRepositoryAdministrator* frmRepositoryAdministrator = nullptr;

namespace {

// The login dialog takes no shorter password: a shorter one would lock the administrator out.
constexpr int kNewAdministratorPasswordMinimum = 5;

// Stands before a refusal's text; the trailing line breaks set the two apart.
const QString kNewAdministratorHeading = QStringLiteral("NUEVO REPOSITORIO VIMO\r\n\r\n\r\n");

}  // namespace

// Builds the widgets from top to bottom, then the actions, and sets the texts last because they
// write to both. The window has no frame, so pnlTop takes the place of a title bar.
TfrmRepositoryAdministrator::TfrmRepositoryAdministrator(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmRepositoryAdministrator"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setFrameShape(QFrame::StyledPanel);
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
    auto* contents = new QVBoxLayout(pnlContents);
    lblExplain = new QLabel(pnlContents);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    // The database and server names come from the connection: shown as they are.
    lblExplain->setTextFormat(Qt::PlainText);
    lblExplain->setWordWrap(true);
    lblExplain->setMinimumWidth(460);
    contents->addWidget(lblExplain);
    auto* rows = new QFormLayout;
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Adds one caption and field pair to the form. The caption goes out through the reference and
    // the field is the result, so one call fills both members.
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
    edtUsername->setText(kAdministratorID);
    // The account name is fixed: a disabled field shows it without taking focus or input.
    edtUsername->setEnabled(false);
    edtPassword = makeRow("pnlPassword", "edtPassword", pnlPassword);
    edtPasswordRetyped = makeRow("pnlPasswordRetyped", "edtPasswordRetyped", pnlPasswordRetyped);
    for (QLineEdit* edit : {edtPassword, edtPasswordRetyped}) {
        // The password is never shown, in the field or anywhere else.
        edit->setEchoMode(QLineEdit::Password);
        // The field itself holds the text to this length, which is why FRefusal tests the lower
        // bound alone.
        edit->setMaxLength(kPasswordMaximum);
        edit->installEventFilter(this);
    }
    contents->addLayout(rows);
    column->addWidget(pnlContents);

    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch(1);
    btnCreate = kfgBarButton(pnlBottom, bottom, "btnCreate");
    btnCancel = kfgBarButton(pnlBottom, bottom, "btnCancel");
    column->addWidget(pnlBottom);
    setTabOrder(edtPassword, edtPasswordRetyped);

    actCreate = kfgWindowAction(this, "actCreate", {QKeySequence(Qt::Key_F2)}, btnCreate);
    // Escape ends in reject(), so exec returns Rejected and cChoosePassword copies nothing.
    actCancel = kfgWindowAction(this, "actCancel", {QKeySequence(Qt::Key_Escape)}, btnCancel);
    connect(actCreate, &QAction::triggered, this, [this] { actCreateExecute(); });
    connect(actCancel, &QAction::triggered, this, [this] { reject(); });

    const QString title = kfgSpacedTitle(QStringLiteral("Nuevo repositorio VIMO"), true);
    pnlTop->setText(title);
    setWindowTitle(title);
    pnlUsername->setText(QStringLiteral("  Administrador"));
    pnlPassword->setText(QStringLiteral("  Contraseña"));
    pnlPasswordRetyped->setText(QStringLiteral("  Contraseña (confirmación)"));
    edtPassword->setToolTip(QStringLiteral("Contraseña del administrador del repositorio"));
    edtPasswordRetyped->setToolTip(QStringLiteral("La misma contraseña, otra vez"));
    actCreate->setText(QStringLiteral("Crear"));
    actCancel->setText(QStringLiteral("Cancelar"));
    btnCreate->setText(actCreate->text());
    btnCancel->setText(actCancel->text());
}

TfrmRepositoryAdministrator::~TfrmRepositoryAdministrator()
{
    // The global is reset by the instance it points to; destroying another instance must not drop
    // a pointer that is still in use.
    if (frmRepositoryAdministrator == this)
        frmRepositoryAdministrator = nullptr;
}

bool TfrmRepositoryAdministrator::cChoosePassword(const QString& pDatabase, const QString& pServer, QString& pPassword)
{
    pPassword.clear();
    // The arg() call with three arguments replaces the markers in one pass, so a database name
    // that itself contains %2 is shown as it is; chained calls would fill that marker with the
    // server's name.
    lblExplain->setText(QStringLiteral("El repositorio se crea en la base de datos %1 del servidor %2.\n\n"
                                       "Elija la contraseña del administrador %3: con ella ingresará al programa "
                                       "y creará los usuarios del equipo.")
                            .arg(pDatabase, pServer, kAdministratorID));
    // The height of the wrapped label depends on the names just set, so the window is fitted again
    // before it is shown.
    adjustSize();
    const bool chosen = exec() == QDialog::Accepted;
    // The copy must come before FClearPasswords, which leaves nothing to read.
    if (chosen)
        pPassword = edtPassword->text();
    FClearPasswords();
    return chosen && !pPassword.isEmpty();
}

// Tests in a fixed order and reports the first failure: empty, too short, then unequal. With the
// minimum of 5, "abcd" with a different confirmation gets the length message, while "abcde"
// against "abcdf" gets the mismatch. The text is taken as typed, spaces and case included.
QString TfrmRepositoryAdministrator::FRefusal() const
{
    const QString password = edtPassword->text();
    if (password.isEmpty())
        return QStringLiteral("Por favor, escriba la contraseña del administrador");
    if (password.size() < kNewAdministratorPasswordMinimum)
        return QStringLiteral("La contraseña del administrador debe tener al menos %1 caracteres")
            .arg(kNewAdministratorPasswordMinimum);
    if (edtPasswordRetyped->text() != password)
        return QStringLiteral("Los dos ejemplares de la contraseña no son iguales");
    return QString();
}

// Accepting leaves the fields filled, since cChoosePassword still has to read them; after a
// refusal the typing starts again at the first field.
void TfrmRepositoryAdministrator::actCreateExecute()
{
    const QString refusal = FRefusal();
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    kfgMessageWarning(kNewAdministratorHeading + refusal);
    FClearPasswords();
    edtPassword->setFocus();
}

void TfrmRepositoryAdministrator::FClearPasswords()
{
    edtPassword->clear();
    edtPasswordRetyped->clear();
}

bool TfrmRepositoryAdministrator::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && (pWatched == edtPassword || pWatched == edtPasswordRetyped)) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter goes on to the confirmation, and there makes the repository.
            if (pWatched == edtPassword)
                edtPasswordRetyped->setFocus();
            else
                actCreateExecute();
            // Consumed here, because QDialog answers an Enter that reaches it by clicking its
            // default button.
            return true;
        }
    }
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmRepositoryAdministrator::showEvent(QShowEvent* pEvent)
{
    FClearPasswords();
    QDialog::showEvent(pEvent);
    // Puts the window's centre on that of the usable screen area: with an area of 1920 x 1040 at
    // (0,0) and a window of 500 x 300, (959,519) minus (249,149) gives the top left corner
    // (710,370). Without a screen the window stays where it is.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    edtPassword->setFocus();
}
