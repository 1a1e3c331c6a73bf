/*
 * Lists the user profiles in a grid and creates, changes or deletes them, a deletion taking the
 * accounts of the profile and their views along. Accounts point to their profile by name through
 * the Email column of dbUser, and views in dbUserDatabase point to their account by UserID;
 * counting and deleting follow this chain. The deletion first refuses protected profiles and the
 * loss of the last user manager, then counts the dependents, asks for confirmation if there are
 * some, and runs in one transaction. The statements share one query object, so a result must be
 * used before the next one is opened.
 */
#include "account/FormUserProfiles.h"

#include "account/FormEditProfile.h"
#include "account/kListWindowBar.h"
#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgFields.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmUserProfiles* frmUserProfiles = nullptr;

namespace {

const QString kConfirmDeleteProfile = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n el perfil de usuario");
// Deleting such a profile would delete the accounts of the administrators themselves.
const QString kMsgProfileInUse = QStringLiteral(
    " PERFIL DE USUARIO \r\n \r\n Sistema no puede \r\n \r\n borrar un perfil \r\n \r\n de su propia cuenta o de "
    "la cuenta de administrador estándar ");
const QString kMsgLastProfileManager = QStringLiteral(
    " PERFIL DE USUARIO \r\n \r\n Sistema no puede \r\n \r\n borrar la última cuenta \r\n \r\n que administra usuarios ");
// Runs on its own and as a subquery inside IN (...), so it must select a single column. Statements
// built on it need the :UserProfile parameter.
const QString kUsersOf = QStringLiteral("SELECT UserID FROM dbUser WHERE Email=:UserProfile");

// Null when there are no main services; the object stays theirs.
AdoQuery* profileListQuery()
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->qryAux1 : nullptr;
}

// A count with its noun: 0 gives an empty text, 1 gives "1 usuario", 3 gives "3 usuarios". The
// nouns bring their own leading space. FDependentsWarning relies on the empty text to know that a
// part is absent.
QString countPart(int pCount, const QString& pOne, const QString& pMany)
{
    if (pCount == 0)
        return QString();
    return pCount == 1 ? QStringLiteral("1") + pOne : QString::number(pCount) + pMany;
}

}  // namespace

TfrmUserProfiles::TfrmUserProfiles(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUserProfiles"));
    setModal(true);
    resize(514, 491);
    auto* outer = new QVBoxLayout(this);
    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->addStretch(1);
    kfgBuildListWindowBar(this, pnlMenu, menu);
    outer->addWidget(pnlMenu);
    dbGrid = new QTableWidget(this);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    outer->addWidget(dbGrid, 1);
    kfgBuildListWindowActions(this, 102);
    // Needs the buttons, the actions and the grid, so it runs after they are built.
    FSetTexts();
}

TfrmUserProfiles::~TfrmUserProfiles()
{
    if (frmUserProfiles == this)
        frmUserProfiles = nullptr;
}

void TfrmUserProfiles::FSetTexts()
{
    setWindowTitle(QStringLiteral(" P E R F I L E S   D E   U S U A R I O"));
    actCreate->setToolTip(QStringLiteral("Crear perfil"));
    actChange->setToolTip(QStringLiteral("Modificar perfil"));
    actDelete->setToolTip(QStringLiteral("Borrar perfil"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actClose->setToolTip(QStringLiteral("Cerrar"));
    btnCreate->setText(QStringLiteral("Crear"));
    btnChange->setText(QStringLiteral("Modificar"));
    btnDelete->setText(QStringLiteral("Borrar"));
    btnHelp->setText(QStringLiteral("Ayuda"));
    btnClose->setText(QStringLiteral("Cerrar"));
    btnCreate->setToolTip(actCreate->toolTip());
    btnChange->setToolTip(actChange->toolTip());
    btnDelete->setToolTip(actDelete->toolTip());
    kfgSetupGrid(dbGrid, {QStringLiteral("Perfil"), QStringLiteral("Descripción")}, {150, 264});
}

int TfrmUserProfiles::cShowModal()
{
    if (!kfgAdminRightGranted(kRightManageProfiles))
        return QDialog::Rejected;
    return exec();
}

void TfrmUserProfiles::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

// Runs on each show and after the editor closes, so new or renamed profiles appear without
// reopening the window.
void TfrmUserProfiles::FormActivate()
{
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    FRefreshList(QStringLiteral("0"));
}

void TfrmUserProfiles::FRefreshList(const QString& pSelectName)
{
    dbGrid->setRowCount(0);
    AdoQuery* query = profileListQuery();
    // The null test comes first and guards the open. The grid is already blank at this point, so a
    // failure leaves no old rows behind.
    if (!query
        || !kfgQueryOpen(query,
                         QStringLiteral("SELECT UserProfile, Description FROM dbUserProfile ORDER BY UserProfile ASC")))
        return;
    kfgFillGrid(dbGrid, query, 2);
    if (pSelectName == QStringLiteral("0"))
        return;
    for (int row = 0; row < dbGrid->rowCount(); ++row)
        if (dbGrid->item(row, 0)->text() == pSelectName) {
            dbGrid->setCurrentCell(row, 0);
            return;
        }
}

void TfrmUserProfiles::actCreateExecute()
{
    if (!frmEditProfile)
        frmEditProfile = new TfrmEditProfile(this);
    // The editor is kept between calls; both flags are set anew because a former change may have
    // left it read-only.
    frmEditProfile->FlagCreate = true;
    frmEditProfile->FlagReadOnly = false;
    frmEditProfile->cShowModal();
    FormActivate();
}

void TfrmUserProfiles::actChangeExecute()
{
    if (dbGrid->currentRow() < 0)
        return;
    const QString name = kfgGridCurrentText(dbGrid, 0);
    if (!frmEditProfile)
        frmEditProfile = new TfrmEditProfile(this);
    kClassMainServices* services = kfgMainServices();
    const bool fullAccess = services && services->CertifyUser.cHasFullAccess();
    // Without full access a user gets his own profile read-only: with the profile "Ventas" he can
    // look at "Ventas" but edit "Compras". With full access both open for editing.
    frmEditProfile->FlagReadOnly = !fullAccess && services && name == services->CertifyUser.UserProfile;
    frmEditProfile->FlagCreate = false;
    frmEditProfile->ProfileName = name;
    frmEditProfile->cShowModal();
    FormActivate();
    // Brings the current row back, which the refresh inside FormActivate left unselected. The name
    // is the one from before the edit, so a profile that is not listed under it leaves no row
    // chosen.
    FRefreshList(name);
}

// Counts the accounts of the profile, then the views of those accounts. After a false result the
// counts must not be used: pUsers may be set already while pViews is not.
bool TfrmUserProfiles::FCountDependents(const QString& pProfile, int& pUsers, int& pViews)
{
    AdoQuery* query = profileListQuery();
    const kSqlParams params{{QStringLiteral("UserProfile"), pProfile}};
    if (!query || !kfgQueryOpen(query, kUsersOf, params))
        return false;
    // Read before the second query is opened, which replaces this result in the shared object.
    pUsers = query->RecordCount();
    if (!kfgQueryOpen(query,
                      QStringLiteral("SELECT UserID FROM dbUserDatabase WHERE UserID IN (") + kUsersOf
                          + QStringLiteral(")"),
                      params))
        return false;
    // Counts rows and not accounts: two accounts with three views each give 6.
    pViews = query->RecordCount();
    return true;
}

// Builds the text of the second confirmation. Two accounts and one view read "2 usuarios y 1
// visión" and take the plural ending, as their sum is 3; one account without views reads "1
// usuario" and takes the singular.
QString TfrmUserProfiles::FDependentsWarning(const QString& pProfile, int pUsers, int pViews)
{
    const QString users = countPart(pUsers, QStringLiteral(" usuario"), QStringLiteral(" usuarios"));
    const QString views = countPart(pViews, QStringLiteral(" visión"), QStringLiteral(" visiones"));
    QString text = QStringLiteral("MENSAJE IMPORTANTE\r\n\r\n") + QStringLiteral("El perfil ") + pProfile
                   + QStringLiteral(" está relacionado con\r\n\r\n") + QStringLiteral("o registro de ") + users;
    // The joining word is added when both parts are there, so a missing part leaves no loose "y".
    if (!users.isEmpty() && !views.isEmpty())
        text += QStringLiteral(" y ");
    text += views + QStringLiteral(",\r\n\r\n");
    text += pUsers + pViews == 1 ? QStringLiteral("el cual también será borrado por el sistema.\r\n\r\n\r\n")
                                 : QStringLiteral("los cuales también serán borrados por el sistema.\r\n\r\n\r\n");
    return text + QStringLiteral("¿DESEA REALMENTE APAGAR EL PERFIL?");
}

// Returns false from the transaction's body at the first failed step, so that the steps before it
// are not kept. Without pWithDependents the profile's row alone is deleted.
bool TfrmUserProfiles::FDeleteProfile(const QString& pProfile, bool pWithDependents)
{
    AdoQuery* query = profileListQuery();
    const kSqlParams params{{QStringLiteral("UserProfile"), pProfile}};
    return kfgRunInTransaction(query, [&] {
        if (pWithDependents) {
            // The views must go first: the subquery finds their owners through dbUser, and once
            // those accounts were deleted it would match nothing and the views would stay behind.
            if (kfgSQLDelete(query, QStringLiteral("dbUserDatabase"), QStringLiteral("UserID IN (") + kUsersOf + u')',
                             params)
                < 0)
                return false;
            if (kfgSQLDelete(query, QStringLiteral("dbUser"), QStringLiteral("Email=:UserProfile"), params) < 0)
                return false;
        }
        // As in the steps before, a negative result is the failure; 0 rows still counts as done.
        return kfgSQLDelete(query, QStringLiteral("dbUserProfile"), QStringLiteral("UserProfile=:UserProfile"), params)
               >= 0;
    });
}

// Compares the number of user managers now with the number left once the profile and its accounts
// are gone. If one account manages users and has this profile, the counts are 1 and 0 and the
// result is true; with a second manager under another profile they are 2 and 1 and the result is
// false.
bool TfrmUserProfiles::FRemovesLastUserManager(const QString& pProfile)
{
    const int before = kfgCountRecords(profileListQuery(), QStringLiteral("dbUser"),
                                       QStringLiteral("UserID=:Administrator OR Email IN (SELECT UserProfile FROM "
                                                      "dbUserProfile WHERE Right02=1)"),
                                       {{QStringLiteral("Administrator"), kAdministratorID}});
    // The IS NULL test keeps accounts without a profile in the count: in SQL, NULL<>:UserProfile
    // is not true, so an administrator with no profile would otherwise be missed.
    const int after = kfgCountRecords(profileListQuery(), QStringLiteral("dbUser"),
                                      QStringLiteral("(Email IS NULL OR Email<>:UserProfile) AND (UserID=:Administrator "
                                                     "OR Email IN (SELECT UserProfile FROM dbUserProfile WHERE "
                                                     "Right02=1 AND UserProfile<>:UserProfile))"),
                                      {{QStringLiteral("Administrator"), kAdministratorID},
                                       {QStringLiteral("UserProfile"), pProfile}});
    // If there was no manager before, the deletion does not take the last one away and is not
    // refused on this ground.
    return before > 0 && after == 0;
}

void TfrmUserProfiles::actDeleteExecute()
{
    if (dbGrid->currentRow() < 0 || !kfgAdminRightGranted(kRightManageProfiles))
        return;
    const QString name = kfgGridCurrentText(dbGrid, 0);
    kClassMainServices* services = kfgMainServices();
    // Read from the database because the administrator's account may have a profile other than
    // kMasterProfile, and that one must be protected too.
    const QString administratorProfile =
        kfgSelectString(profileListQuery(), QStringLiteral("Email"), QStringLiteral("dbUser"), QStringLiteral("UserID=:UserID"),
                        {{QStringLiteral("UserID"), kAdministratorID}});
    const QString ownProfile = services ? services->CertifyUser.UserProfile : QString();
    if (name == ownProfile || name == administratorProfile || name == kMasterProfile) {
        kfgMessageInfo(kMsgProfileInUse);
        return;
    }
    // Asked before the dependents are counted, so the user is not led through confirmations for a
    // deletion that would be refused.
    if (FRemovesLastUserManager(name)) {
        kfgMessageInfo(kMsgLastProfileManager);
        return;
    }
    int users = 0;
    int views = 0;
    // If the dependents cannot be counted, nothing is deleted, since the warning could not say
    // what would be lost.
    if (!FCountDependents(name, users, views))
        return;
    // With dependents, two confirmations are needed: the warning with the counts follows a yes to
    // the first question, and a no to either one leaves the profile in place.
    if (users + views == 0) {
        FDeleteProfile(name, false);
    } else if (kfgConfirmYesNo(kConfirmDeleteProfile + u' ' + name + QStringLiteral(" ?"), 0)
               && kfgConfirmYesNo(FDependentsWarning(name, users, views), 0)) {
        // The accounts and views named in the warning go along; on failure the transaction leaves
        // them with their profile.
        if (!FDeleteProfile(name, true))
            kfgMessageError(QStringLiteral("Error on delete of profile ") + name);
    }
    // Also runs after a declined confirmation, which leaves the list complete but without a chosen
    // row.
    FRefreshList(QStringLiteral("0"));
}
