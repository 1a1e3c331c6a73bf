/*
 * Creates or changes one dbUserDatabase row, which gives a user a view of a whole project, of one
 * group or of one model between two dates. The caller fills the public c-fields and calls
 * cShowModal; showEvent turns them into list selections, and FWriteRight reads the selections back
 * at save time. Every visible name list has a hidden ID list, and the two must stay parallel
 * because one's index is used in the other. The save path is actSaveExecute, FGuardedWrite, then
 * FWriteRight, which tests for overlapping views and writes in one serialised step.
 */
#include "account/FormEditRole.h"
#include "util/kfgCursors.h"

#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/TDateTime.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

TfrmEditRole* frmEditRole = nullptr;

namespace {

// Shown by actSaveExecute before anything is written, while the texts from kHasProject on come out
// of the checks made during the write.
const QString kEndBeforeStart = QStringLiteral(
    "FECHA FINAL NO VÁLIDA \r\n\r\n La fecha final \r\n\r\n no puede ser anterior a \r\n\r\n la fecha inicial");
const QString kEndBeforeNow = QStringLiteral(
    "FECHA FINAL NO VÁLIDA \r\n\r\n La fecha final \r\n\r\n no puede ser anterior a \r\n\r\n la fecha actual");
const QString kHasProject = QStringLiteral("El usuario ya tiene los derechos asignados al proyecto");
const QString kHasGroup = QStringLiteral("El usuario ya tiene los derechos asignados al grupo");
const QString kHasModel = QStringLiteral("El usuario ya tiene los derechos asignados al modelo");
const QString kUnderProject = QStringLiteral("El usuario ya tiene permiso para todo el proyecto");
const QString kUnderGroup = QStringLiteral("El usuario ya tiene permiso para todo el grupo de modelo");

}  // namespace

// Builds the form and connects the scope buttons and lists; the data is loaded in showEvent. The
// title bar is asked for without a close button, so the window is left through btnClose, Escape or
// a successful save.
TfrmEditRole::TfrmEditRole(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmEditRole"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QHBoxLayout;
    menu->addStretch(1);
    btnSave = kfgBarButton(this, menu, "btnSave");
    btnHelp = kfgBarButton(this, menu, "btnHelp");
    btnClose = kfgBarButton(this, menu, "btnClose");
    outer->addLayout(menu);

    const auto makeLabel = [this](const char* pName) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(pName));
        // Plain text shows a name that contains markup characters as it stands instead of
        // formatting it.
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    // Makes the visible lists and their hidden ID partners alike. The ID lists are not put into
    // any layout; they only hold the keys at the same positions as the names. The event filter
    // gives the lists the F2 and Escape keys.
    const auto makeList = [this](const char* pName, bool pVisible) {
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(pName));
        list->setVisible(pVisible);
        list->setMinimumWidth(360);
        list->installEventFilter(this);
        return list;
    };
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblUsername = makeLabel("lblUsername");
    cboUserName = makeList("cboUserName", true);
    cboUserID = makeList("cboUserID", false);
    form->addRow(lblUsername, cboUserName);
    lblDatabase = makeLabel("lblDatabase");
    cboProjectName = makeList("cboProjectName", true);
    cboProjectID = makeList("cboProjectID", false);
    form->addRow(lblDatabase, cboProjectName);
    lblScope = makeLabel("lblScope");
    auto* scope = new QGridLayout;
    rdbProject = new QRadioButton(this);
    rdbProject->setObjectName(QStringLiteral("rdbProject"));
    // Set before the toggled signals are connected, so this does not run a handler.
    rdbProject->setChecked(true);
    rdbGroup = new QRadioButton(this);
    rdbGroup->setObjectName(QStringLiteral("rdbGroup"));
    rdbModel = new QRadioButton(this);
    rdbModel->setObjectName(QStringLiteral("rdbModel"));
    cboGroupName = makeList("cboGroupName", true);
    cboGroupID = makeList("cboGroupID", false);
    cboModelName = makeList("cboModelName", true);
    cboModelID = makeList("cboModelID", false);
    lblModelType = makeLabel("lblModelType");
    scope->addWidget(rdbProject, 0, 0, 1, 2);
    scope->addWidget(rdbGroup, 1, 0);
    scope->addWidget(cboGroupName, 1, 1);
    scope->addWidget(rdbModel, 2, 0);
    scope->addWidget(cboModelName, 2, 1);
    scope->addWidget(lblModelType, 3, 1);
    form->addRow(lblScope, scope);
    lblValidity = makeLabel("lblValidity");
    auto* validity = new QHBoxLayout;
    lblSince = makeLabel("lblSince");
    dtpSince = new QDateTimeEdit(this);
    dtpSince->setObjectName(QStringLiteral("dtpSince"));
    dtpSince->setCalendarPopup(true);
    dtpSince->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    lblUntil = makeLabel("lblUntil");
    dtpUntil = new QDateTimeEdit(this);
    dtpUntil->setObjectName(QStringLiteral("dtpUntil"));
    dtpUntil->setCalendarPopup(true);
    dtpUntil->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    for (QDateTimeEdit* picker : {dtpSince, dtpUntil})
        picker->setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59)));
    validity->addWidget(lblSince);
    validity->addWidget(dtpSince, 1);
    validity->addWidget(lblUntil);
    validity->addWidget(dtpUntil, 1);
    form->addRow(lblValidity, validity);
    outer->addLayout(form);

    actSave = kfgWindowAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)}, btnSave);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)}, btnClose);
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actHelp, &QAction::triggered, this, [] { kfgShowHelpTopic(107); });
    connect(actClose, &QAction::triggered, this, [this] { reject(); });
    // A change of scope toggles two buttons, one off and one on. The three handlers react only to
    // the one going on, so one click runs one of them.
    connect(rdbProject, &QRadioButton::toggled, this, [this](bool pOn) {
        if (pOn) {
            cboGroupName->setEnabled(false);
            cboModelName->setEnabled(false);
            lblModelType->setVisible(false);
        }
    });
    // The groups are fetched when this scope is first chosen, not when the window opens.
    connect(rdbGroup, &QRadioButton::toggled, this, [this](bool pOn) {
        if (pOn)
            FFillGroups();
    });
    connect(rdbModel, &QRadioButton::toggled, this, [this](bool pOn) {
        if (pOn)
            FFillModels();
    });
    // activated comes from the user's choice and not from setCurrentIndex, so filling the lists
    // does not trigger this. The new project ID has to be stored before FShowScope, which
    // refetches groups or models by it.
    connect(cboProjectName, &QComboBox::activated, this, [this] {
        cDatabaseID = FSelectedDatabaseID();
        FShowScope();
    });
    // cModelID must be current before FShowModelType, because the type is looked up by that member
    // and not by the list.
    connect(cboModelName, &QComboBox::activated, this, [this] {
        cModelID = FSelectedModelID();
        FShowModelType();
    });
    FSetTexts();
}

TfrmEditRole::~TfrmEditRole()
{
    // Clears the global only if it points to this window, so another editor's pointer survives.
    if (frmEditRole == this)
        frmEditRole = nullptr;
}

// The same shared query serves the lists, the counts and the write, one after another. It is null
// while there are no main services.
AdoQuery* TfrmEditRole::FQuery() const
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->qryAux2 : nullptr;
}

void TfrmEditRole::FSetTexts()
{
    mTitleCreate = QStringLiteral(" C R E A R   V I S I Ó N");
    mTitleModify = QStringLiteral(" M O D I F I C A R   V I S I Ó N");
    actSave->setText(QStringLiteral("Save"));
    actHelp->setText(QStringLiteral("Help"));
    actClose->setText(QStringLiteral("&Close"));
    actSave->setToolTip(QStringLiteral("Grabar"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actClose->setToolTip(QStringLiteral("Cerrar"));
    // The buttons take text and tooltip from the actions, so the actions are set first.
    btnSave->setText(actSave->text());
    btnHelp->setText(actHelp->text());
    btnClose->setText(actClose->text());
    btnSave->setToolTip(actSave->toolTip());
    btnHelp->setToolTip(actHelp->toolTip());
    btnClose->setToolTip(actClose->toolTip());
    lblUsername->setText(QStringLiteral("Usuario"));
    lblDatabase->setText(QStringLiteral("Proyecto"));
    lblScope->setText(QStringLiteral("Alcance"));
    lblValidity->setText(QStringLiteral("Validez"));
    lblSince->setText(QStringLiteral("Fecha inicial"));
    lblUntil->setText(QStringLiteral("Fecha final"));
    rdbProject->setText(QStringLiteral("Todo el proyecto"));
    rdbGroup->setText(QStringLiteral("Un grupo y su contenido"));
    rdbModel->setText(QStringLiteral("Un modelo y sus subniveles"));
}

// Returns Rejected without opening the window when the user may not manage views. Otherwise the
// result is Accepted after a successful save, so a caller can use it to decide on a refresh.
int TfrmEditRole::cShowModal()
{
    if (!kfgAdminRightGranted(kRightManageViews))
        return QDialog::Rejected;
    return exec();
}

// Proposes a key for a new view: the highest RightID plus one, so 17 gives 18. An empty table and
// a failed query both give 0. It is not a reservation; FWriteRight compares it again with the
// table before inserting.
int TfrmEditRole::FNextRightID()
{
    AdoQuery* query = FQuery();
    if (!query || !kfgQueryOpen(query, QStringLiteral("SELECT RightID FROM dbUserDatabase ORDER BY RightID DESC")))
        return 0;
    return query->RecordCount() > 0 ? query->Fields(0)->AsInteger() + 1 : 0;
}

// Refills the user and project lists on showing and then follows cCreateMode. The lists come
// first, because both modes select entries in them.
void TfrmEditRole::showEvent(QShowEvent* pEvent)
{
    AdoQuery* query = FQuery();
    kfgFillComboPairShowID(query,
                           QStringLiteral("SELECT FullName, UserID FROM dbUser WHERE UserID<>:Administrator ORDER BY "
                                          "UserID ASC"),
                           cboUserName, cboUserID, QString(), {{QStringLiteral("Administrator"), kAdministratorID}});
    // Drops whatever the fill selected, so that no user is preselected: a new view needs a
    // deliberate choice, and a modification selects its own user below.
    cboUserName->setCurrentIndex(-1);
    kfgFillComboPair(query, QStringLiteral("SELECT Name, DatabaseID FROM dbDatabase ORDER BY Name ASC"), cboProjectName,
                     cboProjectID, cDatabaseID);
    if (cCreateMode) {
        setWindowTitle(mTitleCreate);
        cboUserName->setEnabled(true);
        cboProjectName->setEnabled(true);
        cRightID = FNextRightID();
        // Starting a day back makes the proposed period include the present moment.
        cDateSince = QDateTime::currentDateTime().addDays(-1);
        cDateUntil = QDateTime(QDate(2050, 1, 1), QTime(0, 0));
        // Both IDs must be empty before FShowScope, which then falls back to the whole-project
        // scope and not to the one last edited.
        cGroupID.clear();
        cModelID.clear();
        FShowScope();
        // Comes after FShowScope and leaves all lists without a choice, so FCheckChoices insists
        // on a user and a project.
        for (QComboBox* list : {cboUserName, cboProjectName, cboGroupName, cboModelName})
            list->setCurrentIndex(-1);
        cboUserName->setFocus();
    } else {
        setWindowTitle(mTitleModify);
        FSelectUserAndProject();
        // The owner of an existing view is fixed, while its project, scope and dates can be
        // changed.
        cboUserName->setEnabled(false);
        cboProjectName->setEnabled(true);
        FShowScope();
        cboProjectName->setFocus();
    }
    QDialog::showEvent(pEvent);
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
}

// Finds the user by ID in the hidden list and applies the index to the visible one, so two users
// with the same full name are not confused. An unknown ID gives -1 and clears the choice.
void TfrmEditRole::FSelectUserAndProject()
{
    cboUserName->setCurrentIndex(cboUserID->findText(cUserID, Qt::MatchExactly | Qt::MatchCaseSensitive));
    const int project = cboProjectName->findText(cProjectName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // When the name is not in the list, the selection left by the fill stays; setting -1 would
    // clear it.
    if (project >= 0)
        cboProjectName->setCurrentIndex(project);
}

// Brings the scope controls in line with cGroupID and cModelID. It is used on opening and after a
// change of project, and starts from a neutral state with both lists disabled.
void TfrmEditRole::FShowScope()
{
    cboGroupName->setEnabled(false);
    cboModelName->setEnabled(false);
    lblModelType->setVisible(false);
    // Forces a new fetch, because groups and models loaded earlier may belong to another project.
    FGroupsLoaded = false;
    FModelsLoaded = false;
    dtpSince->setDateTime(cDateSince);
    dtpUntil->setDateTime(cDateUntil);
    // Silences the toggled handlers until the method returns. The branches below load and enable
    // the lists themselves, and a handler running in between would change those states again.
    const QSignalBlocker blockGroup(rdbGroup);
    const QSignalBlocker blockModel(rdbModel);
    const QSignalBlocker blockProject(rdbProject);
    // A group ID takes precedence over a model ID, and with neither the view covers the whole
    // project. In each branch the lists that do not apply are cleared and disabled;
    // FSelectedGroupID and FSelectedModelID ignore a disabled list.
    if (!cGroupID.isEmpty()) {
        FFillGroups();
        rdbGroup->setChecked(true);
        cboGroupName->setEnabled(true);
        cboModelName->setCurrentIndex(-1);
        cboModelName->setEnabled(false);
    } else if (!cModelID.isEmpty()) {
        FFillModels();
        rdbModel->setChecked(true);
        cboModelName->setEnabled(true);
        cboGroupName->setCurrentIndex(-1);
        cboGroupName->setEnabled(false);
    } else {
        rdbProject->setChecked(true);
        cboGroupName->setCurrentIndex(-1);
        cboModelName->setCurrentIndex(-1);
        cboGroupName->setEnabled(false);
        cboModelName->setEnabled(false);
    }
    // The list is enabled only in the model branch, so its state serves as the test for model
    // scope.
    lblModelType->setVisible(cboModelName->isEnabled());
    if (cboModelName->isEnabled())
        FShowModelType();
}

// Shows the type name of the model in cModelID, translated from its number by the loaded
// methodology. Without main services the label stays as it is.
void TfrmEditRole::FShowModelType()
{
    kClassMainServices* services = kfgMainServices();
    if (!services)
        return;
    const int type = kfgGetModelType(FQuery(), cModelID);
    lblModelType->setText(services->Methodology.cModDataName(type));
    lblModelType->setVisible(true);
}

// Loads the groups of cDatabaseID once and afterwards only switches the controls. FShowScope
// resets the flag when the project changes. With no project chosen it does nothing, as there is
// nothing to search by.
void TfrmEditRole::FFillGroups()
{
    if (cboProjectName->currentIndex() < 0)
        return;
    // Going back and forth between the scopes does not repeat the query, and the user's choice in
    // the list survives.
    if (!FGroupsLoaded) {
        kWaitCursor wait;
        kfgFillComboPair(FQuery(),
                         QStringLiteral("SELECT Name, GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID AND "
                                        "Name<>:Repository ORDER BY Name ASC"),
                         cboGroupName, cboGroupID, cGroupID,
                         {{QStringLiteral("DatabaseID"), cDatabaseID},
                          {QStringLiteral("Repository"), QStringLiteral("VIMO_Objects_Repository")}});
        FGroupsLoaded = true;
    }
    cboGroupName->setEnabled(true);
    cboModelName->setEnabled(false);
    lblModelType->setVisible(false);
}

// The model counterpart of FFillGroups. Models carry a group and not a project here, so the
// project's models are found through its groups.
void TfrmEditRole::FFillModels()
{
    if (cboProjectName->currentIndex() < 0)
        return;
    if (!FModelsLoaded) {
        kWaitCursor wait;
        kfgFillComboPair(FQuery(),
                         QStringLiteral("SELECT Name, ModelID FROM dbModel WHERE GroupID IN (SELECT GroupID FROM "
                                        "dbGroup WHERE DatabaseID=:DatabaseID) ORDER BY Name ASC"),
                         cboModelName, cboModelID, cModelID, {{QStringLiteral("DatabaseID"), cDatabaseID}});
        FModelsLoaded = true;
    }
    cboModelName->setEnabled(true);
    cboGroupName->setEnabled(false);
}

// Copies the chosen project's ID into cDatabaseID and returns it. With nothing chosen, the member
// keeps its earlier value.
QString TfrmEditRole::FSelectedDatabaseID()
{
    if (cboProjectName->currentIndex() >= 0)
        cDatabaseID = cboProjectID->itemText(cboProjectName->currentIndex());
    return cDatabaseID;
}

// A disabled list is ignored, so cGroupID may still hold an earlier group under another scope.
// Callers must therefore go by the radio buttons, as FWriteRight does, and not by whether the ID
// is empty.
QString TfrmEditRole::FSelectedGroupID()
{
    if (cboGroupName->currentIndex() >= 0 && cboGroupName->isEnabled())
        cGroupID = cboGroupID->itemText(cboGroupName->currentIndex());
    return cGroupID;
}

// Works like FSelectedGroupID: with a disabled list or no choice, cModelID keeps its earlier
// value.
QString TfrmEditRole::FSelectedModelID()
{
    if (cboModelName->currentIndex() >= 0 && cboModelName->isEnabled())
        cModelID = cboModelID->itemText(cboModelName->currentIndex());
    return cModelID;
}

// Checks in the order of the form and stops at the first gap, so the user gets one message at a
// time. Group and model matter only under their own scope.
bool TfrmEditRole::FCheckChoices()
{
    // Always returns false, which lets the checks below use it as the right side of an "or"
    // expression.
    const auto refuse = [](const QString& pText, QComboBox* pList) {
        kfgMessageInfo(pText);
        // The user list is disabled when a view is modified, and a disabled widget cannot take the
        // focus.
        if (pList->isEnabled())
            pList->setFocus();
        return false;
    };
    if (cboUserName->currentIndex() < 0)
        return refuse(QStringLiteral("Por favor, seleccione un usuario"), cboUserName);
    if (cboProjectName->currentIndex() < 0)
        return refuse(QStringLiteral("Por favor, seleccione un proyecto"), cboProjectName);
    if (rdbProject->isChecked())
        return true;
    if (rdbGroup->isChecked())
        return cboGroupName->currentIndex() >= 0 || refuse(QStringLiteral("Por favor, seleccione un grupo"), cboGroupName);
    if (rdbModel->isChecked())
        return cboModelName->currentIndex() >= 0 || refuse(QStringLiteral("Por favor, seleccione un modelo"), cboModelName);
    return false;
}

// Counts the views of cUserID in cDatabaseID that meet one more condition, so both members must be
// set first. pName stays empty when the condition has no parameter of its own.
int TfrmEditRole::FCountViews(const QString& pCondition, const QString& pName, const QString& pValue, int pExclude)
{
    QString condition = QStringLiteral("UserID=:UserID AND DatabaseID=:DatabaseID AND ") + pCondition;
    kSqlParams params{{QStringLiteral("UserID"), cUserID}, {QStringLiteral("DatabaseID"), cDatabaseID}};
    if (!pName.isEmpty())
        params << kSqlParam{pName, pValue};
    // A negative value means that no row is left out. Zero has to count as a key, because
    // FNextRightID gives 0 for an empty table. With 12 the condition ends in AND RightID<>:Exclude
    // and view 12 does not count.
    if (pExclude >= 0) {
        condition += QStringLiteral(" AND RightID<>:Exclude");
        params << kSqlParam{QStringLiteral("Exclude"), pExclude};
    }
    const int count = kfgCountRecords(FQuery(), QStringLiteral("dbUserDatabase"), condition, params);
    // A failed count must not pass for zero, since the checks read zero as free to write.
    if (count < 0)
        throw std::runtime_error("TfrmEditRole: the user's views could not be counted");
    return count;
}

// True when the user has no other view of the whole project, which is a row with both GroupID and
// ModelID null. Views of single groups or models do not stand in the way of a project view.
bool TfrmEditRole::FCheckProjectRight(int pExclude)
{
    if (FCountViews(QStringLiteral("GroupID IS NULL AND ModelID IS NULL"), QString(), QString(), pExclude) == 0)
        return true;
    FHold(kHasProject);
    return false;
}

// Tests the wider scope first: a view of the whole project already includes this group. Views of
// models inside the group are not counted.
bool TfrmEditRole::FCheckGroupRight(const QString& pGroupID, int pExclude)
{
    if (!FCheckProjectRight(pExclude)) {
        FHold(kUnderProject);
        return false;
    }
    if (FCountViews(QStringLiteral("GroupID=:GroupID"), QStringLiteral("GroupID"), pGroupID, pExclude) == 0)
        return true;
    FHold(kHasGroup);
    return false;
}

// Goes from the widest scope to the narrowest: the project, the model's group, then the model
// itself. The first match decides the messages.
bool TfrmEditRole::FCheckModelRight(int pExclude)
{
    if (!FCheckProjectRight(pExclude)) {
        FHold(kUnderProject);
        return false;
    }
    // The form knows only the model in this scope, so its group is looked up before the group
    // views can be counted.
    const QString group = kfgSelectString(FQuery(), QStringLiteral("GroupID"), QStringLiteral("dbModel"),
                                          QStringLiteral("ModelID=:ModelID"), {{QStringLiteral("ModelID"), cModelID}});
    // Only the model's own group counts; a view of a model above it does not block.
    if (FCountViews(QStringLiteral("GroupID=:GroupID"), QStringLiteral("GroupID"), group, pExclude) != 0) {
        FHold(kHasGroup);
        FHold(kUnderGroup);
        return false;
    }
    if (FCountViews(QStringLiteral("ModelID=:ModelID"), QStringLiteral("ModelID"), cModelID, pExclude) == 0)
        return true;
    FHold(kHasModel);
    return false;
}

// Names the action and the chosen scope: creating with rdbGroup checked gives "Error al crear
// derecho para el grupo".
QString TfrmEditRole::FFailureText(bool pCreate) const
{
    const QString scope = rdbGroup->isChecked() ? QStringLiteral("grupo")
                          : rdbModel->isChecked() ? QStringLiteral("modelo")
                                                  : QStringLiteral("proyecto");
    return (pCreate ? QStringLiteral("Error al crear derecho para el ")
                    : QStringLiteral("Error al actualizar derecho para el "))
           + scope;
}

// Collects the form's values, checks them against the user's other views and writes the row, the
// last two inside one serialised step. Returns true only after a commit that wrote exactly one
// row.
bool TfrmEditRole::FWriteRight(bool pCreate)
{
    // Tells FGuardedWrite how far this got: an exception before the choices are complete is logged
    // but brings no failure message naming a scope.
    mScopeChosen = false;
    if (!FCheckChoices())
        return false;
    mScopeChosen = true;
    const bool group = rdbGroup->isChecked();
    const bool model = rdbModel->isChecked();
    // Read from the list only for a new view; a modification keeps the cUserID the caller gave.
    if (pCreate)
        cUserID = cboUserID->itemText(cboUserName->currentIndex());
    cDatabaseID = FSelectedDatabaseID();
    cDateSince = dtpSince->dateTime();
    cDateUntil = dtpUntil->dateTime();
    cGroupID = FSelectedGroupID();
    cModelID = FSelectedModelID();
    // A modified view must not count itself: saving view 12 with only its end date changed would
    // otherwise be refused as a duplicate.
    const int exclude = pCreate ? -1 : cRightID;
    AdoQuery* query = FQuery();
    // The checks and the write go as one writer of views: two administrators at once never give
    // one user two views of one scope. The checks' messages wait until the lock is let go.
    mHeld.clear();
    // Separates a refusal by the checks from a failed write, as the work returns false for both.
    bool refused = false;
    bool written = false;
    // A local copy, so that cRightID does not change unless the write is committed.
    int rightId = cRightID;
    QString failure;
    AdoError refusal{QString()};
    AdoConnection* connection = query->Connection();
    // Taken before the work starts. A different count afterwards shows that another writer held it
    // up.
    const quint64 busy = connection ? connection->FWritersBusyCount() : 0;
    const bool committed = kfgRunSerialised(
        query, kfgUserViewWriters, QStringLiteral("dbUserDatabase"),
        [&] {
            // Runs the one check that fits the chosen scope; the group and model checks include
            // the project check themselves.
            const bool free = group ? FCheckGroupRight(cGroupID, exclude) : model ? FCheckModelRight(exclude)
                                                                                  : FCheckProjectRight(exclude);
            if (!free) {
                refused = true;
                return false;
            }
            kClassAdoParam param(query);
            if (pCreate) {
                for (const char* field : {"RightID", "UserID", "DatabaseID", "DateSince", "DateUntil", "GroupID", "ModelID"})
                    param.cFieldAdd(QLatin1String(field));
                param.cSetSQL_Insert(QStringLiteral("dbUserDatabase"));
                // The key shown when the editor opened, unless another writer took that number
                // since (the table has no key that would refuse a second view of it): then the
                // next free one.
                AdoQuery reader(query->Connection());
                // Read within the serialised step, so the number is compared with the table's
                // present state.
                const int next = kfgNextRightID(&reader);
                if (next < 0)
                    return false;
                // Opened with 18 while another writer took 18 since: next is 19 and wins. If the
                // highest rows were deleted and next is 15, the 18 already shown is kept.
                rightId = std::max(cRightID, next);
                param.cSetParamInteger(QStringLiteral("RightID"), rightId);
            } else {
                for (const char* field : {"UserID", "DatabaseID", "DateSince", "DateUntil", "GroupID", "ModelID"})
                    param.cFieldAdd(QLatin1String(field));
                param.cSetSQL_Update(QStringLiteral("dbUserDatabase"), QStringLiteral("RightID=:RightID"));
                param.cSetParamInteger(QStringLiteral("RightID"), cRightID);
            }
            // Set by name, so the same lines serve both statements although the insert has one
            // field more.
            param.cSetParamString(QStringLiteral("UserID"), cUserID, true);
            param.cSetParamString(QStringLiteral("DatabaseID"), cDatabaseID, true);
            param.cSetParamDateTime(QStringLiteral("DateSince"), TDateTimeFromQDateTime(cDateSince));
            param.cSetParamDateTime(QStringLiteral("DateUntil"), TDateTimeFromQDateTime(cDateUntil));
            // The radio button decides, not cGroupID, which may hold an earlier group. The null
            // matters: FCheckProjectRight recognises a whole-project view by both columns being
            // null.
            if (group)
                param.cSetParamString(QStringLiteral("GroupID"), cGroupID, true);
            else
                param.cSetParamNull(QStringLiteral("GroupID"), ftWideString);
            // Null unless the scope is a model, so a row names a group or a model but not both. On
            // an update this also clears the former scope.
            if (model)
                param.cSetParamString(QStringLiteral("ModelID"), cModelID, true);
            else
                param.cSetParamNull(QStringLiteral("ModelID"), ftWideString);
            // An update whose row has gone runs without an error but affects no row, and that
            // counts as not written.
            written = param.cExec() && param.cRowsAffected() == 1;
            return written;
        },
        &failure, AdoConnection::WriterWork::AssigningViews, nullptr, &refusal);
    // Empties the member while showing the texts, so none of them turns up again at the next save.
    // Showing them here keeps the serialised step from waiting for the user.
    for (const QString& text : std::exchange(mHeld, {}))
        kfgMessageInfo(text);
    // The texts just shown explain the refusal, so no general error follows them.
    if (refused && failure.isEmpty())
        return false;
    // Both are needed: the statement can succeed and the commit still fail.
    if (committed && written) {
        cRightID = rightId;
        return true;
    }
    // The log gets the technical text, while the user gets one of the messages chosen below.
    if (!failure.isEmpty())
        kfgLogError(QStringLiteral("TfrmEditRole: ") + failure);
    // Where the wait for another user's work on the views stopped it, its words say so in place
    // of the editor's own.
    const bool waited = connection && connection->FWritersBusyCount() != busy;
    // A connection that went says so: nothing was written (or, its commit's answer lost, it is not
    // known whether it was).
    if (!waited && refusal.connectionLost())
        kfgMessageInfo(FFailureText(pCreate) + QStringLiteral(":\r\n\r\n") + kfgAdoUserReason(refusal)
                       + (refusal.commitUnknown() ? QStringLiteral(".") : QStringLiteral("; nada fue grabado.")));
    else
        kfgMessageInfo(waited ? connection->FWritersBusyText() : FFailureText(pCreate));
    return false;
}

bool TfrmEditRole::FInsertRight()
{
    return FGuardedWrite(true, "Unexpected error on TfrmEditRole::FInsertRight");
}

bool TfrmEditRole::FUpdateRight()
{
    return FGuardedWrite(false, "Unexpected error on TfrmEditRole::FUpdateRight");
}

// Keeps exceptions of the write from leaving the save: each is logged and becomes false, so the
// window stays open with its entries. The second handler takes what is not a std::exception and
// logs the caller's text, as there is no message to read.
bool TfrmEditRole::FGuardedWrite(bool pCreate, const char* pUnexpected)
{
    try {
        return FWriteRight(pCreate);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QString::fromLatin1(pUnexpected));
    }
    if (mScopeChosen)
        kfgMessageInfo(FFailureText(pCreate));
    return false;
}

// Checks the right and the dates before any database work and closes with accept() only after a
// successful write. It is reached through the action and also directly from eventFilter, hence the
// test of the enabled state.
void TfrmEditRole::actSaveExecute()
{
    if (!actSave->isEnabled() || !kfgAdminRightGranted(kRightManageViews))
        return;
    // Equal dates pass this test; only a start later than the end is refused.
    if (dtpSince->dateTime() > dtpUntil->dateTime()) {
        kfgMessageError(kEndBeforeStart);
        return;
    }
    // Applies to modifications as well: a view that has run out can be saved only with an end date
    // that is not in the past.
    if (QDateTime::currentDateTime() > dtpUntil->dateTime()) {
        kfgMessageError(kEndBeforeNow);
        return;
    }
    if (cCreateMode ? FInsertRight() : FUpdateRight())
        accept();
}

// Takes F2 and Escape from the lists before they handle the keys themselves, and does directly
// what the actions would do.
bool TfrmEditRole::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(pWatched)) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        if (key->key() == Qt::Key_F2) {
            if (actSave->isEnabled())
                actSaveExecute();
            // F2 is consumed even when saving is disabled, so the list does not act on it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
