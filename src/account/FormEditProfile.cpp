/*
 * Lets an administrator create a profile in dbUserProfile, or change the description and rights of
 * an existing one. The caller sets ProfileName, FlagCreate and FlagReadOnly and calls cShowModal;
 * showEvent then loads the row or the defaults into the boxes and decides what may be edited. From
 * there the check boxes hold the state: clicks on the content rights pass through
 * FUpdateSelection, and a save reads the boxes, not the Rights array. Creation runs as one
 * serialised piece of work with its name check; a modification does not, because it leaves the
 * name alone.
 */
#include "account/FormEditProfile.h"

#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgFields.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmEditProfile* frmEditProfile = nullptr;

namespace {

// Why the repository did not read or write the profile, in the user's words; the database's own
// words go to the log.
struct profileRefused
{
    QString Reason;
};

// A statement of the editor that the repository refused: raised as its AdoError where there is
// one (a transaction around it then knows why), else as the reason.
[[noreturn]] void profileRefuse(const kClassAdoParam& pParam)
{
    // Logged first, because both ways out of this function are throws.
    kfgLogError(QStringLiteral("TfrmEditProfile: ") + pParam.cGetLastError());
    if (const AdoError* refusal = pParam.cGetLastRefusal())
        throw *refusal;
    // profileRefused has no base class, so a handler for std::exception does not match it; callers
    // need a handler for this type as well.
    throw profileRefused{pParam.cGetLastReason()};
}

// Both prefixes end open: the handlers append the reason and one closing space directly to them.
const QString kProfileUnread = QStringLiteral(" PERFIL DE USUARIO \r\n \r\n No se pudo leer el perfil: \r\n \r\n ");
const QString kProfileNotSaved = QStringLiteral(" PERFIL DE USUARIO \r\n \r\n Nada fue grabado: \r\n \r\n ");

// Right number, its caption, whether a new profile has it.
struct kRightDef
{
    // Also the suffix of the database column and of the box's object name: 7 belongs to Right07
    // and ckbRight07.
    int Number;
    const char16_t* Caption;
    bool NewProfile;
};

// Code that walks this table goes by Number, not by position. The numbers must stay within 1 to
// 42, since cRightBox returns null outside that range and the loops over this table use its result
// unchecked.
const kRightDef kRights[42] = {
    {1, u"Puede gerenciar perfiles", false},
    {2, u"Puede gerenciar usuarios", false},
    {3, u"Puede crear proyecto", true},
    {4, u"Puede borrar proyecto", true},
    {5, u"Puede renombrar proyecto", true},
    {6, u"Puede crear grupo", true},
    {7, u"Puede borrar grupo", true},
    {8, u"Puede renombrar grupo", true},
    {9, u"Nivel 1 - Puede crear modelo", true},
    {10, u"Nivel 1 - Puede borrar modelo", true},
    {11, u"Nivel 1 - Puede renombrar modelo", true},
    {12, u"Puede borrar subnivel", true},
    {13, u"Puede desbloquear modelo", false},
    {14, u"Puede exportar a la impressora", true},
    {15, u"Puede exportar al clipboard", true},
    {16, u"Informes de proceso", true},
    {17, u"Puede exportar a Website", true},
    {18, u"Puede exportar a MS-Powerpoint", true},
    {19, u"Puede exportar a MS-Word", true},
    {20, u"Puede consultar estadísticas", true},
    {21, u"Puede reorganizar proyecto", true},
    {22, u"Puede desfragmentar proyecto", true},
    {23, u"Puede imprimir informe", true},
    {24, u"Puede exportar al MS-Excel", true},
    {25, u"Puede personalizar consultas SQL", true},
    {26, u"Puede exportar a MS-Visio", true},
    {27, u"Puede restaurar backup de proyecto", true},
    {28, u"Puede crear backup de proyecto", true},
    {29, u"Puede importar desde MS-Excel", true},
    {30, u"Puede gerenciar metodologia", false},
    {31, u"Puede fusionar proyectos", true},
    {32, u"Puede importar desde MS-Visio", true},
    {33, u"Puede importar BPMN desde XPDL", true},
    {34, u"Puede exportar al archivo", true},
    {35, u"Puede exportar BPMN a XPDL", true},
    {36, u"Analizar semántica del modelo", true},
    {37, u"Informes consolidados de FADs", true},
    {38, u"Informes tipo RACI++", true},
    {39, u"Puede gerenciar visiones", false},
    {40, u"Puede visualizar todos los proyectos", false},
    {41, u"Puede modificar contenido autorizado", true},
    {42, u"Puede cambiar todos los contenidos", false},
};

// The content rights in the rule's order.
constexpr int kContentRights[18] = {3, 5, 4, 41, 31, 21, 22, 6, 8, 7, 9, 11, 10, 12, 27, 29, 32, 33};
// Boxes whose click runs the rule besides the content rights.
constexpr int kRuleOnly[3] = {20, 28, 42};

const QColor kGrey(128, 128, 128);

// Pads to two digits: 7 gives Right07 and 42 gives Right42. Reading and writing both build their
// column lists from it, so the two stay in step.
QString columnName(int pNumber)
{
    return QStringLiteral("Right%1").arg(pNumber, 2, 10, QLatin1Char('0'));
}

// Sets both text roles, so one helper serves group boxes and check boxes whichever role the style
// paints their captions with. The other colours of the widget's palette are kept.
void setCaptionColour(QWidget* pWidget, const QColor& pColor)
{
    QPalette palette = pWidget->palette();
    palette.setColor(QPalette::WindowText, pColor);
    palette.setColor(QPalette::ButtonText, pColor);
    pWidget->setPalette(palette);
}

}  // namespace

// Builds the widgets in dependency order: the header fields, then the 42 boxes, then the groups
// that adopt them, then the actions, and the texts last. CustomizeWindowHint with only a title
// hint asks for no close button in the title bar, so the user leaves through btnClose, Escape or a
// save.
TfrmEditProfile::TfrmEditProfile(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmEditProfile"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QHBoxLayout;
    menu->addStretch(1);
    btnHelp = kfgBarButton(this, menu, "btnHelp");
    btnSave = kfgBarButton(this, menu, "btnSave");
    btnClose = kfgBarButton(this, menu, "btnClose");
    outer->addLayout(menu);

    QFont bold = font();
    bold.setBold(true);
    // Set explicitly, so that the boxes and labels do not take the bold of their group's caption.
    QFont normal = font();
    normal.setBold(false);
    grpHeader = new QGroupBox(this);
    grpHeader->setObjectName(QStringLiteral("grpHeader"));
    grpHeader->setFont(bold);
    auto* header = new QHBoxLayout(grpHeader);
    // Makes a label and edit pair in the header row. The label comes back through the reference
    // parameter and the edit as the result. The event filter installed here is what brings the
    // field's key presses to eventFilter.
    const auto makeField = [this, header, &normal](const char* pLabel, const char* pEdit, QLabel*& pLabelOut) {
        pLabelOut = new QLabel(grpHeader);
        pLabelOut->setObjectName(QLatin1String(pLabel));
        pLabelOut->setFont(normal);
        auto* edit = new QLineEdit(grpHeader);
        edit->setObjectName(QLatin1String(pEdit));
        edit->setMaxLength(40);
        edit->setFont(normal);
        edit->installEventFilter(this);
        header->addWidget(pLabelOut);
        header->addWidget(edit, 1);
        return edit;
    };
    edtProfile = makeField("lblName", "edtProfile", lblName);
    edtDescription = makeField("lblDescription", "edtDescription", lblDescription);
    outer->addWidget(grpHeader);

    // The boxes must exist before makeGroup runs, because it fetches them through cRightBox. Index
    // 0 holds right 1, so the object name uses i + 1.
    for (int i = 0; i < 42; ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("ckbRight%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // Without keyboard focus the boxes are left out when Tab or focusNextChild moves on, and a
        // click on one does not take the cursor out of a text field.
        box->setFocusPolicy(Qt::NoFocus);
        mBoxes[static_cast<size_t>(i)] = box;
    }
    // Moves existing boxes into a new group in the order given, which is the order on screen and
    // not that of the numbers. A 0 in the list stands for a separator line: grpExport has one
    // between rights 35 and 17.
    const auto makeGroup = [this, &bold, &normal](const char* pName, std::initializer_list<int> pRights) {
        auto* group = new QGroupBox(this);
        group->setObjectName(QLatin1String(pName));
        group->setFont(bold);
        auto* column = new QVBoxLayout(group);
        for (int number : pRights) {
            if (number == 0) {
                auto* line = new QFrame(group);
                line->setFrameShape(QFrame::HLine);
                column->addWidget(line);
                continue;
            }
            QCheckBox* box = cRightBox(number);
            box->setParent(group);
            box->setFont(normal);
            // In grpReports these three follow right 16 and are set 20 pixels further in, so they
            // read as sub-items of it. The indent is visual only; no rule ties their state to that
            // box.
            if (number == 23 || number == 24 || number == 25) {
                auto* indented = new QHBoxLayout;
                indented->addSpacing(20);
                indented->addWidget(box);
                column->addLayout(indented);
            } else {
                column->addWidget(box);
            }
        }
        column->addStretch(1);
        return group;
    };
    grpProjects = makeGroup("grpProjects", {3, 5, 4, 20, 21, 22, 31, 41});
    grpGroups = makeGroup("grpGroups", {6, 8, 7});
    grpModels = makeGroup("grpModels", {9, 11, 10, 12});
    grpBackup = makeGroup("grpBackup", {28, 27});
    grpImport = makeGroup("grpImport", {29, 32, 33});
    grpExport = makeGroup("grpExport", {14, 15, 34, 35, 0, 17, 18, 19, 26});
    grpReports = makeGroup("grpReports", {36, 37, 38, 16, 23, 24, 25});
    grpSecurity = makeGroup("grpSecurity", {1, 2, 39});
    grpMvimo = makeGroup("grpMvimo", {13, 40, 42, 30});
    auto* columns = new QGridLayout;
    // Each inner list is one column on screen, from top to bottom, so the first index is the
    // column. For example layout[1][2], grpExport, lands in row 2 of column 1.
    const QGroupBox* layout[3][3] = {{grpProjects, grpGroups, grpModels},
                                     {grpBackup, grpImport, grpExport},
                                     {grpReports, grpSecurity, grpMvimo}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            columns->addWidget(const_cast<QGroupBox*>(layout[c][r]), r, c);
    outer->addLayout(columns);

    // The signal is clicked and not toggled, so only the user's action runs the rule. The
    // setChecked calls inside FUpdateSelection, FSetDefaults and FShowProfile do not emit it and
    // cannot start the rule again.
    for (int number : kContentRights)
        connect(cRightBox(number), &QCheckBox::clicked, this, [this] { FUpdateSelection(); });
    for (int number : kRuleOnly)
        connect(cRightBox(number), &QCheckBox::clicked, this, [this] { FUpdateSelection(); });

    actSave = kfgWindowAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)}, btnSave);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)}, btnClose);
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actHelp, &QAction::triggered, this, [] { kfgShowHelpTopic(103); });
    connect(actClose, &QAction::triggered, this, [this] { reject(); });
    // Must stay last: it dereferences the actions, buttons, labels, groups and all 42 boxes.
    FSetTexts();
}

TfrmEditProfile::~TfrmEditProfile()
{
    // Clears the global only if it still points here, so destroying one editor does not drop the
    // pointer to another.
    if (frmEditProfile == this)
        frmEditProfile = nullptr;
}

// Turns a right number into an array index, so right 1 is mBoxes[0] and right 42 is mBoxes[41].
// Any other number, 0 included, gives null instead of reading outside the array.
QCheckBox* TfrmEditProfile::cRightBox(int pNumber) const
{
    return pNumber >= 1 && pNumber <= 42 ? mBoxes[static_cast<size_t>(pNumber - 1)] : nullptr;
}

// Returns the query shared through the main services, or null while there are none. Since it is
// shared, results have to be taken out of it before another statement is opened on it.
AdoQuery* TfrmEditProfile::FQuery() const
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->qryAux2 : nullptr;
}

void TfrmEditProfile::FSetTexts()
{
    TitleCreate = QStringLiteral(" C R E A R   P E R F I L");
    TitleModify = QStringLiteral(" M O D I F I C A R   P E R F I L");
    actSave->setText(QStringLiteral("Grabar"));
    actSave->setToolTip(QStringLiteral("Save and Close"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actHelp->setToolTip(QStringLiteral("Help"));
    actClose->setText(QStringLiteral("Cerrar"));
    actClose->setToolTip(QStringLiteral("Close without Save"));
    // The buttons copy the actions' texts, so the actions must have theirs by now.
    btnSave->setText(actSave->text());
    btnHelp->setText(actHelp->text());
    btnClose->setText(actClose->text());
    lblName->setText(QStringLiteral("Nombre"));
    lblDescription->setText(QStringLiteral("Descripción"));
    for (const kRightDef& right : kRights)
        cRightBox(right.Number)->setText(QString::fromUtf16(right.Caption));
    MsgInsertFailed = QStringLiteral(
        "Insert of profile could not be executed.\r\n\r\nPlease verify if the name typed is not already defined.");
    MsgUpdateFailed = QStringLiteral(
        "Update of profile could not be executed.\r\n\r\nPlease delete the views that uses the profile\r\n\r\nbefore to "
        "update its name.");
    // Puts one space on either side of a title: Grupos becomes " Grupos ".
    const auto caption = [](const QString& pText) { return u' ' + pText + u' '; };
    grpHeader->setTitle(caption(QStringLiteral("Perfil").toUpper()));
    grpProjects->setTitle(caption(QStringLiteral("Proyectos")));
    grpGroups->setTitle(caption(QStringLiteral("Grupos")));
    grpModels->setTitle(caption(QStringLiteral("Modelos")));
    grpBackup->setTitle(caption(QStringLiteral("Backup")));
    grpImport->setTitle(caption(QStringLiteral("Importar")));
    grpExport->setTitle(caption(QStringLiteral("Exportar")));
    grpReports->setTitle(caption(QStringLiteral("Analizar")));
    grpSecurity->setTitle(caption(QStringLiteral("Seguridad")));
    grpMvimo->setTitle(caption(QStringLiteral("Mvimo")));
}

// Checks the right before the window opens. The result does not tell a save from a cancel, because
// actSaveExecute also closes with reject(), so a caller that needs to know cannot rely on it.
int TfrmEditProfile::cShowModal()
{
    if (!kfgAdminRightGranted(kRightManageProfiles))
        return QDialog::Rejected;
    return exec();
}

// Empties both fields and ticks the boxes by the table's NewProfile flag: right 3 starts granted,
// for instance, and right 1 does not. It leaves the Rights array untouched, as the save does not
// use it.
void TfrmEditProfile::FSetDefaults()
{
    edtProfile->clear();
    edtDescription->clear();
    for (const kRightDef& right : kRights)
        cRightBox(right.Number)->setChecked(right.NewProfile);
}

// Loads the row named by ProfileName into ProfileDescription and Rights. It returns false unless
// exactly one row matches, and throws when the statement itself fails, so the caller can tell a
// missing profile from a database error.
bool TfrmEditProfile::FReadProfile()
{
    AdoQuery* query = FQuery();
    // The column order fixes the field indexes used below: Description is field 0, so right n is
    // field n.
    QStringList columns{QStringLiteral("Description")};
    for (int number = 1; number <= 42; ++number)
        columns << columnName(number);
    kClassAdoParam param(query);
    if (!param.cSetSQL_Generic(QStringLiteral("SELECT ") + columns.join(u',')
                               + QStringLiteral(" FROM dbUserProfile WHERE UserProfile=:UserProfile"))
        || !param.cSetParamString(QStringLiteral("UserProfile"), ProfileName, false) || !param.cOpen())
        profileRefuse(param);
    if (query->RecordCount() != 1)
        return false;
    ProfileDescription = kfgVariantToString(query->Fields(0)->Value());
    for (int number = 1; number <= 42; ++number) {
        const AdoField* field = query->Fields(number);
        // A right counts as granted only when the column holds exactly 1; null and any other
        // number read as not granted.
        Rights[static_cast<size_t>(number - 1)] = !field->IsNull() && field->AsInteger() == 1;
    }
    return true;
}

void TfrmEditProfile::FShowProfile()
{
    edtProfile->setText(ProfileName);
    edtDescription->setText(ProfileDescription);
    for (int number = 1; number <= 42; ++number)
        cRightBox(number)->setChecked(Rights[static_cast<size_t>(number - 1)]);
}

// Loads and locks the form at the time it is shown, so the caller's flags and ProfileName have to
// be set before that.
void TfrmEditProfile::showEvent(QShowEvent* pEvent)
{
    // Makes FUpdateSelection return at once while the boxes are being filled, so stored rights are
    // shown as they are and not reshaped by the rule.
    FlagLoading = true;
    kClassMainServices* services = kfgMainServices();
    const bool fullAccess = services && services->CertifyUser.cHasFullAccess();
    // Nobody but the built-in administrator changes the rights of the profile he holds.
    const bool ownProfile = services && !FlagCreate && ProfileName == services->CertifyUser.UserProfile;
    // FlagReadOnly locks the rights for everybody, the own-profile rule only for users without
    // full access. Somebody without full access who opens the profile he holds can therefore look
    // at it but not change it.
    const bool readOnly = FlagReadOnly || (!fullAccess && ownProfile);
    bool found = true;
    if (FlagCreate) {
        setWindowTitle(TitleCreate);
        FSetDefaults();
        edtProfile->setEnabled(true);
    } else {
        setWindowTitle(TitleModify);
        try {
            found = FReadProfile();
        } catch (const profileRefused& refused) {
            kfgMessageError(kProfileUnread + refused.Reason + u' ');
            found = false;
        } catch (const std::exception& error) {
            kfgMessageError(kProfileUnread + kfgCommandStopReason(error) + u' ');
            found = false;
        }
        if (!found) {
            // A profile that is gone shows nothing of an earlier one and cannot be saved.
            ProfileDescription.clear();
            Rights.fill(false);
        }
        FShowProfile();
        // The name is the key the update searches by, so it stays fixed once the profile exists.
        edtProfile->setEnabled(false);
    }
    // Full access keeps saving possible even with FlagReadOnly set. The rights groups are disabled
    // then, so the description is what can still be changed. A profile that was not found turns
    // saving off for everybody.
    actSave->setEnabled(found && (fullAccess || !readOnly));
    for (QGroupBox* group : {grpProjects, grpGroups, grpModels, grpBackup, grpImport, grpExport, grpReports})
        group->setEnabled(!readOnly);
    // These two groups need full access on top of an editable profile. Their boxes are disabled
    // for others but keep the values read, and FWriteProfile writes those back unchanged.
    for (QGroupBox* group : {grpSecurity, grpMvimo}) {
        group->setEnabled(fullAccess && !readOnly);
        setCaptionColour(group, fullAccess ? QColor(Qt::black) : kGrey);
    }
    for (int number : {1, 2, 39, 13, 40, 42, 30})
        setCaptionColour(cRightBox(number), fullAccess ? QColor(Qt::black) : kGrey);
    FlagLoading = false;
    QDialog::showEvent(pEvent);
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    (FlagCreate ? edtProfile : edtDescription)->setFocus();
}

// Applies the rule on 41 and 42 to the 18 content rights. Right 42 is tested first, so unticking
// 41 while 42 is ticked sets 41 again. Unticking 42 afterwards leaves 41 ticked, and the content
// rights stay granted until 41 is cleared too.
void TfrmEditProfile::FUpdateSelection()
{
    if (FlagLoading)
        return;
    if (cRightBox(42)->isChecked()) {
        for (int number : kContentRights) {
            cRightBox(number)->setChecked(true);
            setCaptionColour(cRightBox(number), Qt::black);
        }
    } else if (cRightBox(41)->isChecked()) {
        for (int number : kContentRights)
            setCaptionColour(cRightBox(number), Qt::black);
    } else {
        // With neither 41 nor 42 ticked, all content rights are cleared: a click that ticks right
        // 3 is undone at once. The caption of 41 stays black, as ticking it is the way to open the
        // others; their boxes remain clickable.
        for (int number : kContentRights) {
            cRightBox(number)->setChecked(false);
            setCaptionColour(cRightBox(number), number == 41 ? QColor(Qt::black) : kGrey);
        }
    }
}

// Handles keys of the two text fields before the fields see them; returning true consumes the key.
bool TfrmEditProfile::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && (pWatched == edtProfile || pWatched == edtDescription)) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        // A typed apostrophe is dropped, so it does not enter the name or description.
        if (key->text() == QStringLiteral("'"))
            return true;
        // Enter moves to the next field. If it went on to QDialog, it could press a default button
        // instead.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// Measures the text without surrounding blanks, as the save trims it too: with a minimum of 4, "
// abc  " counts as 3 and is refused. On refusal the user is told and the cursor goes to the field.
bool TfrmEditProfile::FCheckMinLength(QLabel* pLabel, QLineEdit* pEdit, int pMinimum)
{
    if (pEdit->text().trimmed().size() >= pMinimum)
        return true;
    kfgMessageInfo(QStringLiteral(" EXCEPCIÓN DE VALIDACIÓN DE CAMPO \r\n \r\n Tamaño mínimo del campo \r\n \r\n no "
                                  "alcanza \r\n \r\n ")
                   + pLabel->text() + QStringLiteral(" >= ") + QString::number(pMinimum));
    pEdit->setFocus();
    return false;
}

// Runs inside the serialised work of actSaveExecute, since an answer obtained outside it could be
// outdated by the time of the insert. It counts on qryAux1, a different query object from the
// qryAux2 that FQuery hands to the insert.
bool TfrmEditProfile::FCheckNameFree(const QString& pName)
{
    kClassMainServices* services = kfgMainServices();
    if (!services)
        throw profileRefused{QStringLiteral("el repositorio no está conectado")};
    // A count that fails raises its refusal: the name is never taken for free on a guess.
    return kfgCountFound(&services->qryAux1, QStringLiteral("dbUserProfile"), QStringLiteral("UserProfile=:UserProfile"),
                         {{QStringLiteral("UserProfile"), pName}})
           == 0;
}

// Writes the form's current state: an insert under NewProfileName or an update of ProfileName. A
// refused statement throws; false means that it ran but did not affect exactly one row, such as an
// update whose profile has gone.
bool TfrmEditProfile::FWriteProfile()
{
    kClassAdoParam param(FQuery());
    const QString description = edtDescription->text().trimmed();
    if (FlagCreate) {
        param.cFieldAdd(QStringLiteral("UserProfile"));
        param.cFieldAdd(QStringLiteral("Description"));
        // The insert also fills the columns Right43 to Right45, for which the editor has no box.
        // They get 0; the update leaves them out and so keeps their stored values.
        for (int number = 1; number <= 45; ++number)
            param.cFieldAdd(columnName(number));
        param.cSetSQL_Insert(QStringLiteral("dbUserProfile"));
        param.cSetParamString(0, NewProfileName, false);
        param.cSetParamString(1, description, false);
        // Parameters 0 and 1 are the name and the description, so right n is parameter n + 1:
        // right 1 is 2 and right 45 is 46. The number <= 42 test comes first because cRightBox
        // returns null beyond it.
        for (int number = 1; number <= 45; ++number)
            param.cSetParamInteger(number + 1, number <= 42 && cRightBox(number)->isChecked() ? 1 : 0);
    } else {
        param.cFieldAdd(QStringLiteral("Description"));
        for (int number = 1; number <= 42; ++number)
            param.cFieldAdd(columnName(number));
        param.cSetSQL_Update(QStringLiteral("dbUserProfile"), QStringLiteral("UserProfile=:ProfileName"));
        param.cSetParamString(0, description, false);
        // Only the description precedes the rights here, so right n is parameter n, one lower than
        // in the insert.
        for (int number = 1; number <= 42; ++number)
            param.cSetParamInteger(number, cRightBox(number)->isChecked() ? 1 : 0);
        // Set by name because it belongs to the WHERE condition and not to the field list.
        param.cSetParamString(QStringLiteral("ProfileName"), ProfileName, false);
    }
    if (!param.cExec())
        profileRefuse(param);
    return param.cRowsAffected() == 1;
}

// Checks the right and the field lengths, writes, and closes the window. The enabled state is
// tested here too, because the method is public and can be called without going through the
// action.
void TfrmEditProfile::actSaveExecute()
{
    if (!actSave->isEnabled() || !kfgAdminRightGranted(kRightManageProfiles))
        return;
    if (!FCheckMinLength(lblName, edtProfile, 4) || !FCheckMinLength(lblDescription, edtDescription, 4))
        return;
    try {
        if (FlagCreate) {
            const QString name = edtProfile->text().trimmed();
            // The name is checked and the profile inserted as one writer of profile names: two
            // administrators at once never make one profile twice. The box waits until the lock
            // is let go.
            bool free = false;
            // These variables carry the outcome out of the serialised work, whose false result
            // alone would not tell a taken name from a failed insert.
            bool inserted = false;
            AdoError refusal{QString()};
            QString failure;
            kfgRunSerialised(
                FQuery(), kfgProfileNameWriters, QStringLiteral("dbUserProfile"),
                [&] {
                    free = FCheckNameFree(name);
                    if (!free)
                        return false;
                    // Set before the write, because FWriteProfile takes the name of a new profile
                    // from this member and not from the field.
                    NewProfileName = name;
                    inserted = FWriteProfile();
                    return inserted;
                },
                &failure, AdoConnection::WriterWork::Unsaid, nullptr, &refusal);
            // A refusal, or the save given up, is why: not a name already taken.
            if (!failure.isEmpty() || kfgCommandGivenUp()) {
                // This has to be tested before the name: if the work failed before the count, free
                // is still false and the user would be told that the profile already exists.
                const QString reason = kfgCommandStopReason(refusal);
                throw profileRefused{reason.isEmpty() ? QStringLiteral("el repositorio no pudo completar la operación") : reason};
            }
            if (!free) {
                kfgMessageInfo(QStringLiteral(
                    " PERFIL DE USUARIO \r\n \r\n Perfil de usuario ya existe \r\n \r\n Ingresar uno nuevo "));
                edtProfile->setFocus();
                // Leaves the window open with the entries, so that another name can be typed.
                return;
            }
            if (!inserted)
                kfgMessageWarning(MsgInsertFailed);
        } else if (!FWriteProfile()) {
            kfgMessageWarning(MsgUpdateFailed);
        }
    } catch (const profileRefused& refused) {
        // A database error leaves the dialog open with the entries.
        kfgMessageError(kProfileNotSaved + refused.Reason + u' ');
        return;
    } catch (const AdoError& error) {
        kfgMessageError(kProfileNotSaved + kfgCommandStopReason(error) + u' ');
        return;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmEditProfile::actSaveExecute: ") + QString::fromUtf8(error.what()));
        kfgMessageError(kProfileNotSaved + kfgAdoUserReason(error) + u' ');
        return;
    }
    // Written: a Cancelar that came as the write's answer was on its way came too late.
    kfgCommandToldDone();
    // Closes the window; the refusals above return before this point and leave it open.
    reject();
}
