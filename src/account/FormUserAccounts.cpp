/*
 * Shows the user accounts in a grid that can be narrowed to one profile, and starts the account
 * editor or a deletion from the current row. The database work goes through one shared query
 * object, so a result has to be used before the next statement replaces it. Showing the window,
 * returning from the editor, choosing a profile and deleting lead back to FRefreshList, which
 * rebuilds the grid from the database. An account's profile name is kept in the Email column of
 * dbUser, and the deletion checks read the right to manage users from Right02 of that profile.
 */
#include "account/FormUserAccounts.h"

#include "account/FormEditAccount.h"
#include "account/kListWindowBar.h"
#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmUserAccounts* frmUserAccounts = nullptr;

namespace {

const QString kMsgAdministratorAccount = QStringLiteral(
    " CUENTA DE USUARIO \r\n \r\n Sistema no puede \r\n \r\n borrar la cuenta de usuario \r\n \r\n Cuenta de "
    "administrador estándar ");
const QString kMsgDeleteOwnAccount =
    QStringLiteral(" CUENTA DE USUARIO \r\n \r\n Sistema no puede \r\n \r\n borrar su propia cuenta de usuario ");
const QString kMsgLastAccountManager = QStringLiteral(
    " CUENTA DE USUARIO \r\n \r\n Sistema no puede \r\n \r\n borrar la última cuenta \r\n \r\n que administra usuarios ");
// Ends in blank lines because the user ID and a question mark are appended to it.
const QString kConfirmDeleteAccount = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n la cuenta del usuario \r\n \r\n ");

// Null when there are no main services. The object belongs to them and is merely borrowed here, so
// callers must not delete it.
AdoQuery* accountListQuery()
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->qryAux1 : nullptr;
}

}  // namespace

TfrmUserAccounts::TfrmUserAccounts(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUserAccounts"));
    setModal(true);
    resize(675, 491);
    auto* outer = new QVBoxLayout(this);
    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    lblProfile = new QLabel(pnlMenu);
    lblProfile->setObjectName(QStringLiteral("lblProfile"));
    QFont bold = lblProfile->font();
    bold.setBold(true);
    lblProfile->setFont(bold);
    menu->addWidget(lblProfile);
    cboProfile = new QComboBox(pnlMenu);
    cboProfile->setObjectName(QStringLiteral("cboProfile"));
    // Tab passes the filter by; it takes the focus from a mouse click.
    cboProfile->setFocusPolicy(Qt::ClickFocus);
    cboProfile->setMinimumWidth(200);
    menu->addWidget(cboProfile);
    menu->addStretch(1);
    kfgBuildListWindowBar(this, pnlMenu, menu);
    outer->addWidget(pnlMenu);
    dbGrid = new QTableWidget(this);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    outer->addWidget(dbGrid, 1);

    kfgBuildListWindowActions(this, 104);
    // activated is emitted for a choice made by the user, not for changes made in code, so filling
    // the combo in FormActivate does not set off a refresh of its own.
    connect(cboProfile, &QComboBox::activated, this, [this] { FRefreshList(QStringLiteral("0")); });
    // Comes last because it dereferences the buttons, the actions, the label and the grid.
    FSetTexts();
}

TfrmUserAccounts::~TfrmUserAccounts()
{
    if (frmUserAccounts == this)
        frmUserAccounts = nullptr;
}

void TfrmUserAccounts::FSetTexts()
{
    setWindowTitle(QStringLiteral(" C U E N T A S   D E   U S U A R I O"));
    actCreate->setToolTip(QStringLiteral("Crear usuario"));
    actChange->setToolTip(QStringLiteral("Modificar usuario"));
    actDelete->setToolTip(QStringLiteral("Borrar usuario"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actClose->setToolTip(QStringLiteral("Cerrar"));
    btnCreate->setText(QStringLiteral("Crear"));
    btnChange->setText(QStringLiteral("Modificar"));
    btnDelete->setText(QStringLiteral("Borrar"));
    btnHelp->setText(QStringLiteral("Ayuda"));
    btnClose->setText(QStringLiteral("Cerrar"));
    // Gives the five buttons their own text as tooltip; the three lines after it then replace that
    // of Create, Change and Delete with the longer text of the action, so the order matters.
    for (QPushButton* button : {btnCreate, btnChange, btnDelete, btnHelp, btnClose})
        button->setToolTip(button->text());
    btnCreate->setToolTip(actCreate->toolTip());
    btnChange->setToolTip(actChange->toolTip());
    btnDelete->setToolTip(actDelete->toolTip());
    kfgSetupGrid(dbGrid,
                 {QStringLiteral("Usuario"), QStringLiteral("Nombre completo"), QStringLiteral("Perfil"),
                  QStringLiteral("Manual"), QStringLiteral("Fuerte")},
                 {118, 195 + 36, 118 + 36, 72, 72});
    TextAllProfiles = QStringLiteral("Todos los perfiles");
    lblProfile->setText(QStringLiteral("Perfil"));
    // Column 3 is hidden but stays in the grid, which keeps the grid's columns in step with the
    // five fields that FRefreshList selects.
    dbGrid->setColumnHidden(3, true);
}

int TfrmUserAccounts::cShowModal()
{
    if (!kfgAdminRightGranted(kRightManageUsers))
        return QDialog::Rejected;
    return exec();
}

// The list is filled on show and not in the constructor, so a window that is kept and shown again
// reads the accounts anew.
void TfrmUserAccounts::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

void TfrmUserAccounts::FormActivate()
{
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    // The combo is filled before the list is read, because FRefreshList takes its filter from the
    // combo's current entry.
    kfgFillCombo(accountListQuery(), QStringLiteral("SELECT UserProfile FROM dbUserProfile ORDER BY UserProfile ASC"),
                 cboProfile, TextAllProfiles);
    FRefreshList(QStringLiteral("0"));
}

void TfrmUserAccounts::FRefreshList(const QString& pSelectID)
{
    // Emptied before a step can fail: without services or after a failed query the grid is blank
    // instead of showing outdated rows.
    dbGrid->setRowCount(0);
    AdoQuery* query = accountListQuery();
    if (!query)
        return;
    // Index 0 and -1 (no entry) both mean that no profile filter applies.
    const QString profile = cboProfile->currentIndex() > 0 ? cboProfile->currentText() : QString();
    const QString current = kfgCurrentUserID();
    QStringList conditions;
    kSqlParams params;
    if (current != kAdministratorID) {
        conditions << QStringLiteral("UserID<>:Administrator") << QStringLiteral("UserID<>:CurrentUser");
        params << kSqlParam{QStringLiteral("Administrator"), kAdministratorID}
               << kSqlParam{QStringLiteral("CurrentUser"), current};
    }
    if (!profile.isEmpty()) {
        conditions << QStringLiteral("Email=:Profile");
        params << kSqlParam{QStringLiteral("Profile"), profile};
    }
    // The conditions are joined with AND, the values travel as parameters. For a user other than
    // the administrator with a profile chosen this gives WHERE UserID<>:Administrator AND
    // UserID<>:CurrentUser AND Email=:Profile; for the administrator without a profile there is no
    // WHERE at all.
    QString sql = QStringLiteral("SELECT UserID, FullName, Email, OptionDenyWinLogin, OptionStrongPassword FROM dbUser");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY UserID ASC");
    if (!kfgQueryOpen(query, sql, params))
        return;
    kfgFillGrid(dbGrid, query, 5);
    if (pSelectID == QStringLiteral("0"))
        return;
    // An account that the filter leaves out is not found, and the loop ends without choosing a
    // row.
    for (int row = 0; row < dbGrid->rowCount(); ++row)
        if (dbGrid->item(row, 0)->text() == pSelectID) {
            dbGrid->setCurrentCell(row, 0);
            return;
        }
}

void TfrmUserAccounts::actCreateExecute()
{
    if (!frmEditAccount)
        frmEditAccount = new TfrmEditAccount(this);
    // The editor is kept and used again, so the mode left by an earlier call must be overwritten
    // before it is shown.
    frmEditAccount->cCreateMode = true;
    frmEditAccount->cShowModal();
    FormActivate();
    FRefreshList(QStringLiteral("0"));
}

void TfrmUserAccounts::actChangeExecute()
{
    if (dbGrid->currentRow() < 0)
        return;
    // Held in a local because FormActivate rebuilds the grid and the current row is lost with it.
    const QString userID = kfgGridCurrentText(dbGrid, 0);
    if (!frmEditAccount)
        frmEditAccount = new TfrmEditAccount(this);
    frmEditAccount->cCreateMode = false;
    frmEditAccount->cUserID = userID;
    frmEditAccount->cShowModal();
    FormActivate();
    // FormActivate refreshes with no row to select; this second refresh puts the current row back
    // on the changed account.
    FRefreshList(userID);
}

// The administrator counts as a manager without a look at his profile. Another account is one when
// its own row is found with a profile whose Right02 is 1.
bool TfrmUserAccounts::FCanManageUsers(const QString& pUserID)
{
    if (pUserID == kAdministratorID)
        return true;
    return kfgCountRecords(accountListQuery(), QStringLiteral("dbUser"),
                           QStringLiteral("UserID=:UserID AND Email IN (SELECT UserProfile FROM dbUserProfile "
                                          "WHERE Right02=1)"),
                           {{QStringLiteral("UserID"), pUserID}})
           > 0;
}

// The parentheses around the OR are needed: AND binds tighter in SQL, and without them pUserID
// itself could be counted through its profile. If A and B are the managers, the call for A counts
// B and gives true; once B is gone it counts 0 and gives false.
bool TfrmUserAccounts::FOtherUserManagerExists(const QString& pUserID)
{
    return kfgCountRecords(accountListQuery(), QStringLiteral("dbUser"),
                           QStringLiteral("UserID<>:UserID AND (UserID=:Administrator OR Email IN "
                                          "(SELECT UserProfile FROM dbUserProfile WHERE Right02=1))"),
                           {{QStringLiteral("UserID"), pUserID}, {QStringLiteral("Administrator"), kAdministratorID}})
           > 0;
}

void TfrmUserAccounts::actDeleteExecute()
{
    if (dbGrid->currentRow() < 0)
        return;
    const QString userID = kfgGridCurrentText(dbGrid, 0);
    if (userID == kAdministratorID) {
        kfgMessageInfo(kMsgAdministratorAccount);
        return;
    }
    if (userID == kfgCurrentUserID()) {
        kfgMessageInfo(kMsgDeleteOwnAccount);
        return;
    }
    // The right was checked when the list opened and is asked for again before the deletion.
    if (!kfgAdminRightGranted(kRightManageUsers))
        return;
    // The last manager is looked for when the account is a manager itself; removing another
    // account cannot lower their number.
    if (FCanManageUsers(userID) && !FOtherUserManagerExists(userID)) {
        kfgMessageInfo(kMsgLastAccountManager);
        return;
    }
    if (!kfgConfirmYesNo(kConfirmDeleteAccount + userID + QStringLiteral(" ?"), 0))
        return;
    AdoQuery* query = accountListQuery();
    const kSqlParams id{{QStringLiteral("UserID"), userID}};
    // The views and the account go together or not at all.
    const bool deleted = kfgRunInTransaction(query, [&] {
        // A count of 0 is a success, as an account may have no views; a negative result is a
        // failure. The && skips the account's deletion when that of its views failed.
        return kfgSQLDelete(query, QStringLiteral("dbUserDatabase"), QStringLiteral("UserID=:UserID"), id) >= 0
               && kfgSQLDelete(query, QStringLiteral("dbUser"), QStringLiteral("UserID=:UserID"), id) >= 0;
    });
    if (!deleted)
        kfgMessageError(QStringLiteral("Error on delete of user ") + userID);
    // Read again after a success and a failure alike, so the grid shows what the database holds.
    FRefreshList(QStringLiteral("0"));
}
