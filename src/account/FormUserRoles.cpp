#include "account/FormUserRoles.h"

#include "account/FormEditRole.h"
#include "account/kListWindowBar.h"
#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoError.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgCommandStop.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmUserRoles* frmUserRoles = nullptr;

namespace {

// Runs a statement of the list on the query; a failure says why in the user's words (the
// repository's own text goes to the log) and gives false.
bool viewsRun(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, bool pOpen)
{
    if (!pQuery)
        return false;
    try {
        pQuery->Close();
        pQuery->SetSQL(pSql);
        for (const kSqlParam& param : pParams)
            pQuery->ParamByName(param.Name)->SetValue(param.Value);
        if (pOpen)
            pQuery->Open();
        else
            pQuery->ExecSQL();
        return true;
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("TfrmUserRoles: ") + error.message());
        kfgMessageError((pOpen ? QStringLiteral(" VISIONES DE USUARIO \r\n \r\n No se pudieron leer las visiones: \r\n \r\n ")
                               : QStringLiteral(" VISIONES DE USUARIO \r\n \r\n La visión no fue borrada: \r\n \r\n "))
                        + kfgCommandStopReason(error) + u' ');
    }
    return false;
}

AdoQuery* viewListQuery()
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->qryAux1 : nullptr;
}

}  // namespace

TfrmUserRoles::TfrmUserRoles(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUserRoles"));
    setModal(true);
    resize(833, 491);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    grpFilter1 = new QGroupBox(this);
    grpFilter1->setObjectName(QStringLiteral("grpFilter1"));
    auto* filters = new QFormLayout(grpFilter1);
    lblUsername = new QLabel(grpFilter1);
    lblUsername->setObjectName(QStringLiteral("lblUsername"));
    cboUsername = new QComboBox(grpFilter1);
    cboUsername->setObjectName(QStringLiteral("cboUsername"));
    cboUsername->setMinimumWidth(260);
    cboUserID = new QComboBox(grpFilter1);
    cboUserID->setObjectName(QStringLiteral("cboUserID"));
    cboUserID->setVisible(false);
    filters->addRow(lblUsername, cboUsername);
    lblProfile = new QLabel(grpFilter1);
    lblProfile->setObjectName(QStringLiteral("lblProfile"));
    cboProfile = new QComboBox(grpFilter1);
    cboProfile->setObjectName(QStringLiteral("cboProfile"));
    filters->addRow(lblProfile, cboProfile);
    top->addWidget(grpFilter1, 1);
    grpFilterScope = new QGroupBox(this);
    grpFilterScope->setObjectName(QStringLiteral("grpFilterScope"));
    auto* scope = new QVBoxLayout(grpFilterScope);
    rdbProject = new QRadioButton(grpFilterScope);
    rdbProject->setObjectName(QStringLiteral("rdbProject"));
    rdbProject->setChecked(true);
    rdbGroup = new QRadioButton(grpFilterScope);
    rdbGroup->setObjectName(QStringLiteral("rdbGroup"));
    rdbModel = new QRadioButton(grpFilterScope);
    rdbModel->setObjectName(QStringLiteral("rdbModel"));
    for (QRadioButton* choice : {rdbProject, rdbGroup, rdbModel}) {
        scope->addWidget(choice);
        connect(choice, &QRadioButton::clicked, this, [this] { FRefreshList(); });
    }
    top->addWidget(grpFilterScope);
    auto* buttons = new QVBoxLayout;
    auto* buttonRow = new QHBoxLayout;
    buttons->addLayout(buttonRow);
    kfgBuildListWindowBar(this, this, buttons);
    top->addLayout(buttons);
    outer->addLayout(top);
    dbGrid = new QTableWidget(this);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    outer->addWidget(dbGrid, 1);

    kfgBuildListWindowActions(this, 106);
    connect(cboUsername, &QComboBox::activated, this, [this] { FRefreshList(); });
    connect(cboProfile, &QComboBox::activated, this, [this] { FRefreshList(); });
    FSetTexts();
}

TfrmUserRoles::~TfrmUserRoles()
{
    if (frmUserRoles == this)
        frmUserRoles = nullptr;
}

void TfrmUserRoles::FSetTexts()
{
    setWindowTitle(QStringLiteral(" V I S I O N E S   D E   U S U A R I O"));
    actCreate->setToolTip(QStringLiteral("Crear visión"));
    actChange->setToolTip(QStringLiteral("Modificar visión"));
    actDelete->setToolTip(QStringLiteral("Borrar visión"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actClose->setToolTip(QStringLiteral("Cerrar"));
    // The actions keep their captions; only the hints are Spanish.
    const struct { QAction* action; QPushButton* button; const char* caption; } captions[] = {
        {actCreate, btnCreate, "Create"}, {actChange, btnChange, "Change"}, {actDelete, btnDelete, "Delete"},
        {actHelp, btnHelp, "Help"},       {actClose, btnClose, "Close"},
    };
    for (const auto& c : captions) {
        c.action->setText(QLatin1String(c.caption));
        c.button->setText(QLatin1String(c.caption));
        c.button->setToolTip(c.action->toolTip());
    }
    rdbProject->setText(QStringLiteral("Todo el proyecto"));
    rdbGroup->setText(QStringLiteral("Todo el grupo"));
    rdbModel->setText(QStringLiteral("Modelo y abajo"));
    kfgSetupGrid(dbGrid,
                 {QStringLiteral("Usuario"), QStringLiteral("Profile"), QStringLiteral("Proyecto"), QStringLiteral("Grupo"),
                  QStringLiteral("Modelo"), QStringLiteral("Fecha inicial"), QStringLiteral("Fecha final"),
                  QStringLiteral("RightID"), QStringLiteral("DatabaseID"), QStringLiteral("GroupID"),
                  QStringLiteral("ModelID")},
                 {120, 110, 332, 165, 165, 85, 85, 0, 0, 0, 0});
    for (int column = 7; column <= 10; ++column)
        dbGrid->setColumnHidden(column, true);
    TextAllUsers = QStringLiteral("Todos los usuarios");
    TextAllProfiles = QStringLiteral("Todos los perfiles");
    lblUsername->setText(QStringLiteral("Usuario"));
    lblProfile->setText(QStringLiteral("Profile"));
}

int TfrmUserRoles::cShowModal()
{
    if (!kfgAdminRightGranted(kRightManageViews))
        return QDialog::Rejected;
    return exec();
}

void TfrmUserRoles::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

void TfrmUserRoles::FormActivate()
{
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    AdoQuery* query = viewListQuery();
    kfgFillComboShowID(query,
                       QStringLiteral("SELECT FullName, UserID FROM dbUser WHERE UserID<>:Administrator ORDER BY "
                                      "UserID ASC"),
                       cboUsername, cboUserID, TextAllUsers, {{QStringLiteral("Administrator"), kAdministratorID}});
    kfgFillCombo(query, QStringLiteral("SELECT UserProfile FROM dbUserProfile ORDER BY UserProfile ASC"), cboProfile,
                 TextAllProfiles);
    FRefreshList();
}

QString TfrmUserRoles::FSelectedUserID() const
{
    const int at = cboUsername->currentIndex();
    return at > 0 ? cboUserID->itemText(at) : QString();
}

QString TfrmUserRoles::FSelectedProfile() const
{
    return cboProfile->currentIndex() > 0 ? cboProfile->currentText() : QString();
}

void TfrmUserRoles::FRefreshList()
{
    dbGrid->setRowCount(0);
    AdoQuery* query = viewListQuery();
    if (!query)
        return;
    const QString userID = FSelectedUserID();
    const QString profile = FSelectedProfile();
    QString group = QStringLiteral("'---'");
    QString model = QStringLiteral("'---'");
    QString tables = QStringLiteral("dbUserDatabase, dbDatabase, dbUser");
    QStringList conditions{QStringLiteral("dbUserDatabase.DatabaseID=dbDatabase.DatabaseID"),
                           QStringLiteral("dbUserDatabase.UserID=dbUser.UserID")};
    kSqlParams params;
    if (!userID.isEmpty()) {
        conditions << QStringLiteral("dbUserDatabase.UserID=:UserID");
        params << kSqlParam{QStringLiteral("UserID"), userID};
    }
    if (!profile.isEmpty()) {
        conditions << QStringLiteral("dbUser.Email=:Profile");
        params << kSqlParam{QStringLiteral("Profile"), profile};
    }
    if (rdbGroup->isChecked()) {
        group = QStringLiteral("dbGroup.Name");
        tables += QStringLiteral(", dbGroup");
        conditions << QStringLiteral("dbUserDatabase.GroupID IS NOT NULL")
                   << QStringLiteral("dbUserDatabase.GroupID=dbGroup.GroupID");
    } else if (rdbModel->isChecked()) {
        model = QStringLiteral("dbModel.Name");
        tables += QStringLiteral(", dbModel");
        conditions << QStringLiteral("dbUserDatabase.ModelID IS NOT NULL")
                   << QStringLiteral("dbUserDatabase.ModelID=dbModel.ModelID");
    } else {
        conditions << QStringLiteral("dbUserDatabase.GroupID IS NULL") << QStringLiteral("dbUserDatabase.ModelID IS NULL");
    }
    const QString sql = QStringLiteral("SELECT dbUserDatabase.UserID, dbUser.Email, dbDatabase.Name, ") + group
                        + QStringLiteral(" AS GroupName, ") + model
                        + QStringLiteral(" AS ModelName, dbUserDatabase.DateSince, dbUserDatabase.DateUntil, "
                                         "dbUserDatabase.RightID, dbUserDatabase.DatabaseID, dbUserDatabase.GroupID, "
                                         "dbUserDatabase.ModelID FROM ")
                        + tables + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))
                        + QStringLiteral(" ORDER BY dbUserDatabase.UserID ASC, dbDatabase.Name ASC, "
                                         "dbUserDatabase.RightID ASC");
    if (!viewsRun(query, sql, params, true)) {
        actChange->setEnabled(false);
        return;
    }
    kfgFillGrid(dbGrid, query, 11, {5, 6});
    actChange->setEnabled(dbGrid->rowCount() > 0);
    const bool wholeProject = rdbProject->isChecked();
    dbGrid->setColumnWidth(2, wholeProject ? 332 : 166);
    dbGrid->setColumnHidden(3, !rdbGroup->isChecked());
    dbGrid->setColumnHidden(4, !rdbModel->isChecked());
}

void TfrmUserRoles::actCreateExecute()
{
    if (!frmEditRole)
        frmEditRole = new TfrmEditRole(this);
    frmEditRole->cCreateMode = true;
    frmEditRole->cShowModal();
    FormActivate();
}

void TfrmUserRoles::actChangeExecute()
{
    if (dbGrid->currentRow() < 0)
        return;
    if (!frmEditRole)
        frmEditRole = new TfrmEditRole(this);
    frmEditRole->cCreateMode = false;
    frmEditRole->cUserID = kfgGridCurrentText(dbGrid, 0);
    frmEditRole->cProjectName = kfgGridCurrentText(dbGrid, 2);
    frmEditRole->cDateSince = dbGrid->item(dbGrid->currentRow(), 5)->data(Qt::UserRole).toDateTime();
    frmEditRole->cDateUntil = dbGrid->item(dbGrid->currentRow(), 6)->data(Qt::UserRole).toDateTime();
    frmEditRole->cRightID = kfgGridCurrentText(dbGrid, 7).toInt();
    frmEditRole->cDatabaseID = kfgGridCurrentText(dbGrid, 8);
    frmEditRole->cGroupID = kfgGridCurrentText(dbGrid, 9);
    frmEditRole->cModelID = kfgGridCurrentText(dbGrid, 10);
    frmEditRole->cShowModal();
    FormActivate();
}

void TfrmUserRoles::actDeleteExecute()
{
    if (dbGrid->currentRow() < 0 || !kfgAdminRightGranted(kRightManageViews))
        return;
    const int rightID = kfgGridCurrentText(dbGrid, 7).toInt();
    if (!viewsRun(viewListQuery(), QStringLiteral("DELETE FROM dbUserDatabase WHERE RightID=:RightID"),
                  {{QStringLiteral("RightID"), rightID}}, false))
        return;
    FRefreshList();
}
