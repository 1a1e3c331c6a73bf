/*
 * Builds the three-block form that derived dialogs complete and keeps its option controls, actions
 * and colours in step. The constructor borrows the query and methodology from the main services,
 * creates its own database object and leaves three empty layouts for the derived class to fill.
 * Save, close and help each run through an action that calls the matching Execute method. Every
 * show event ends in FormActivate, where the derived dialog can prepare its state. Its save can
 * read the quantities and the name through the helpers here and pass the filled template to
 * FHandOver.
 */
#include "explorer/FormTemplateBase.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "repository/kClassVimoDatabase.h"
#include "templates/kClassProjTemplate.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// The longest project name the edit takes.
constexpr int kTemplateProjectNameLength = 30;

// The parent owns the panel, as Qt does for child widgets, so the members that point to it never
// delete it.
QFrame* templatePanel(QWidget* pParent, const QString& pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(pName);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* templateText(QWidget* pParent, const QString& pName, const QString& pText = QString())
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(pName);
    // Titles made from the caller's captions are shown as typed, with no markup read into them.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Protected in the header, so only a derived dialog can run it. It sets no captions except the
// block numbers and list entries; the derived class calls FSetCommonTexts and FSetTitle for the
// rest.
TfrmTemplateBase::TfrmTemplateBase(QWidget* pParent, const char* pObjectName, int pHelpTopic)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint), FHelpTopic(pHelpTopic)
{
    setObjectName(QLatin1String(pObjectName));
    setModal(true);
    // Without main services the form is still built, but TemplateQuery, Methodology and Database
    // stay null, so code that uses them has to test first, as FDimensionInUse does.
    if (kClassMainServices* services = kfgMainServices()) {
        TemplateQuery = &services->qryAux1;
        Methodology = &services->Methodology;
        Database = std::make_unique<kClassVimoDatabase>();
        // Database works on qryAux2 while TemplateQuery is qryAux1, so the two do not share one
        // result set.
        Database->cSetConnection(services->pConnection, &services->qryAux2);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    pnlForm = templatePanel(this, QStringLiteral("pnlForm"));
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(6);

    // The menu bar: title, save, close and help; the window is dragged by it.
    pnlMenu = templatePanel(pnlForm, QStringLiteral("pnlMenu"));
    pnlMenu->installEventFilter(this);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(8, 4, 4, 4);
    lblFormTitle = templateText(pnlMenu, QStringLiteral("lblFormTitle"));
    lblFormTitle->installEventFilter(this);
    menu->addWidget(lblFormTitle, 1);
    btnSave = kfgBarButton(pnlMenu, menu, "btnSave");
    btnClose = kfgBarButton(pnlMenu, menu, "btnClose");
    btnHelp = kfgBarButton(pnlMenu, menu, "btnHelp");
    column->addWidget(pnlMenu);

    auto* blocks = new QHBoxLayout;
    blocks->setContentsMargins(6, 0, 6, 0);
    column->addLayout(blocks, 1);
    // Both arrays hold the addresses of the members in block order, two per block. Entry b * 2 + p
    // is filled in the loop: b = 1 and p = 0 give entry 2, which is txtPanel_21 and pnlPanel_21.
    // Reordering a list would put a member in the wrong block.
    std::array<QLabel**, 6> prompts = {&txtPanel_11, &txtPanel_12, &txtPanel_21, &txtPanel_22, &txtPanel_31, &txtPanel_32};
    std::array<QFrame**, 6> panels = {&pnlPanel_11, &pnlPanel_12, &pnlPanel_21, &pnlPanel_22, &pnlPanel_31, &pnlPanel_32};
    for (int b = 0; b < 3; ++b) {
        const QString n = QString::number(b + 1);
        pnlBlock[b] = templatePanel(pnlForm, QStringLiteral("pnlBlock_") + n);
        auto* layout = new QVBoxLayout(pnlBlock[b]);
        layout->setContentsMargins(6, 6, 6, 6);
        auto* head = new QHBoxLayout;
        pnlNumber[b] = templateText(pnlBlock[b], QStringLiteral("pnlNumber_") + n, n);
        pnlNumber[b]->setAutoFillBackground(true);
        pnlNumber[b]->setAlignment(Qt::AlignCenter);
        pnlNumber[b]->setMinimumSize(28, 28);
        pnlTitle[b] = templateText(pnlBlock[b], QStringLiteral("pnlTitle_") + n);
        pnlTitle[b]->setAutoFillBackground(true);
        pnlTitle[b]->setMinimumHeight(28);
        head->addWidget(pnlNumber[b]);
        head->addWidget(pnlTitle[b], 1);
        layout->addLayout(head);
        for (int p = 0; p < 2; ++p) {
            const QString suffix = n + QString::number(p + 1);
            *prompts[b * 2 + p] = templateText(pnlBlock[b], QStringLiteral("txtPanel_") + suffix);
            layout->addWidget(*prompts[b * 2 + p]);
            *panels[b * 2 + p] = templatePanel(pnlBlock[b], QStringLiteral("pnlPanel_") + suffix);
            // The first panel of a block takes the spare height; the second keeps the height its
            // content asks for.
            layout->addWidget(*panels[b * 2 + p], p == 0 ? 1 : 0);
        }
        blocks->addWidget(pnlBlock[b], 1);
    }
    // Left empty for the derived dialog's own choices. edtProjectName gets pnlPanel_31 as parent
    // but is not put into FLayout31 here, so the derived dialog has to add it.
    FLayout11 = new QVBoxLayout(pnlPanel_11);
    FLayout21 = new QVBoxLayout(pnlPanel_21);
    FLayout31 = new QVBoxLayout(pnlPanel_31);

    // The two option sets.
    const auto options = [](QFrame* pPanel, const QString& pPrefix, QCheckBox*& pCreate, QComboBox*& pQuantity,
                                QLabel*& pPerModel, QCheckBox*& pIdentifier, QCheckBox*& pSublevel) {
        auto* grid = new QGridLayout(pPanel);
        pCreate = new QCheckBox(pPanel);
        pCreate->setObjectName(QStringLiteral("ckb") + pPrefix + QStringLiteral("CreateObjects"));
        pQuantity = new QComboBox(pPanel);
        pQuantity->setObjectName(QStringLiteral("cbo") + pPrefix + QStringLiteral("QuantObjects"));
        // Adds 2, 4 and so on up to 16, so the entry at index i stands for i * 2 + 2.
        // FProcessQuantity and FOtherQuantity compute from the index and not from the text, so a
        // change of this list must be made there too.
        for (int n = 2; n <= 16; n += 2)
            pQuantity->addItem(QString::number(n));
        pPerModel = templateText(pPanel, QStringLiteral("txt") + pPrefix + QStringLiteral("QuantObjects"));
        pIdentifier = new QCheckBox(pPanel);
        pIdentifier->setObjectName(QStringLiteral("ckb") + pPrefix + QStringLiteral("CreateIdentifier"));
        pSublevel = new QCheckBox(pPanel);
        pSublevel->setObjectName(QStringLiteral("ckb") + pPrefix + QStringLiteral("CreateSublevel"));
        grid->addWidget(pCreate, 0, 0, 1, 2);
        grid->addWidget(pQuantity, 1, 0);
        grid->addWidget(pPerModel, 1, 1);
        grid->addWidget(pIdentifier, 2, 0, 1, 2);
        grid->addWidget(pSublevel, 3, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        pCreate->setChecked(true);
    };
    // The pointers go in by reference, so these calls fill the members; they must come before the
    // lines below that use the boxes and lists.
    options(pnlPanel_12, QStringLiteral("Process"), ckbProcessCreateObjects, cboProcessQuantObjects,
            txtProcessQuantObjects, ckbProcessCreateIdentifier, ckbProcessCreateSublevel);
    options(pnlPanel_22, QStringLiteral("Other"), ckbOtherCreateObjects, cboOtherQuantObjects, txtOtherQuantObjects,
            ckbOtherCreateIdentifier, ckbOtherCreateSublevel);
    cboProcessQuantObjects->setCurrentIndex(3);  // 8
    cboOtherQuantObjects->setCurrentIndex(1);    // 4
    // Connected to clicked, which only the user's action sends. A dialog that changes the tick
    // with setChecked must call the handler itself to bring the dependent controls into line.
    connect(ckbProcessCreateObjects, &QCheckBox::clicked, this, [this] { ckbProcessCreateObjectsClick(); });
    connect(ckbOtherCreateObjects, &QCheckBox::clicked, this, [this] { ckbOtherCreateObjectsClick(); });

    // Block 3: the project's name (the dialog adds its entries above it) and the big button.
    edtProjectName = new QLineEdit(pnlPanel_31);
    edtProjectName->setObjectName(QStringLiteral("edtProjectName"));
    edtProjectName->setMaxLength(kTemplateProjectNameLength);
    edtProjectName->setMinimumWidth(220);
    auto* bigLayout = new QVBoxLayout(pnlPanel_32);
    btnBigSave = new QPushButton(pnlPanel_32);
    btnBigSave->setObjectName(QStringLiteral("btnBigSave"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the name edit
    // could then press this one and start the save.
    btnBigSave->setAutoDefault(false);
    // Tab skips the button, and a click leaves the focus in the field being edited.
    btnBigSave->setFocusPolicy(Qt::NoFocus);
    btnBigSave->setMinimumHeight(48);
    bigLayout->addWidget(btnBigSave);

    actSave = kfgWindowAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))}, btnSave);
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)}, btnClose);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    // The big button goes through the same action as the bar button, so there is a single save
    // path.
    connect(btnBigSave, &QPushButton::clicked, actSave, &QAction::trigger);
    // Disabling actSave greys both save buttons, which a plain connection to the action would not
    // do. The signal is sent only on a change, so a state set before this point would not reach
    // the buttons.
    for (auto [action, buttons] : {std::pair<QAction*, QList<QWidget*>>{actSave, {btnSave, btnBigSave}},
                                   {actClose, {btnClose}},
                                   {actHelp, {btnHelp}}})
        for (QWidget* button : buttons)
            connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    // The virtual call is made when the action fires, after the derived object is complete, so the
    // pure virtual actSaveExecute resolves to the derived dialog's version.
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
}

// Defined here because the unique_ptr needs the full kClassVimoDatabase to delete it, and the
// header only declares that class.
TfrmTemplateBase::~TfrmTemplateBase() = default;

// Sets the wording both dialogs share. txtPanel_31 and the form title get nothing here, as they
// depend on the dialog.
void TfrmTemplateBase::FSetCommonTexts(const QString& pProjectName)
{
    const auto caption = [](QAction* pAction, QPushButton* pButton, const QString& pText) {
        pAction->setText(pText);
        pAction->setToolTip(pText);
        pButton->setText(pText);
    };
    caption(actSave, btnSave, QStringLiteral("Crear Proyecto VIMO"));
    // Copied from the action, so it has to follow the caption call for actSave.
    btnBigSave->setText(actSave->text());
    caption(actClose, btnClose, QStringLiteral("Cerrar sin crear proyecto"));
    caption(actHelp, btnHelp, QStringLiteral("Ayuda"));
    pnlTitle[0]->setText(QStringLiteral("DEFINIR DIMENSIÓN PROCESO"));
    pnlTitle[1]->setText(QStringLiteral("DEFINIR OTRAS DIMENSIONES"));
    pnlTitle[2]->setText(QStringLiteral("CREAR PROYECTO VIMO"));
    txtPanel_11->setText(QStringLiteral("Definir tipos de modelo para nivel 1"));
    txtPanel_21->setText(QStringLiteral("Definir dimensiones para modelos de nivel 1"));
    txtPanel_12->setText(QStringLiteral("Definir opciones para modelos de nivel 1"));
    txtPanel_22->setText(txtPanel_12->text());
    txtPanel_32->setText(QStringLiteral("Crear proyecto con plantilla personalizada"));
    for (QCheckBox* box : {ckbProcessCreateObjects, ckbOtherCreateObjects})
        box->setText(QStringLiteral("Crear objetos en los modelos"));
    for (QLabel* label : {txtProcessQuantObjects, txtOtherQuantObjects})
        label->setText(QStringLiteral("objetos por modelo"));
    for (QCheckBox* box : {ckbProcessCreateIdentifier, ckbOtherCreateIdentifier})
        box->setText(QStringLiteral("Crear objetos con identificador"));
    for (QCheckBox* box : {ckbProcessCreateSublevel, ckbOtherCreateSublevel})
        box->setText(QStringLiteral("Crear objetos con subnivel"));
    // The edit cuts a longer name at its maximum length of 30.
    edtProjectName->setText(pProjectName);
}

// A group label "A" and an action caption "B" are joined to "A / B" before the title is spaced.
void TfrmTemplateBase::FSetTitle(const QString& pGroupLabel, const QString& pActionCaption)
{
    lblFormTitle->setText(kfgSpacedTitle(pGroupLabel + QStringLiteral(" / ") + pActionCaption, true));
}

void TfrmTemplateBase::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 2));
    kfgPaintBackground(pnlMenu, kfgSkinColor(pColors, 3));
    // The text call gets the colour of the surface below the text, so it must name the same index
    // as the paint call for that surface.
    kfgSkinTextOn(lblFormTitle, kfgSkinColor(pColors, 3));
    for (int b = 0; b < 3; ++b) {
        kfgPaintBackground(pnlBlock[b], kfgSkinColor(pColors, 5));
        kfgPaintBackground(pnlNumber[b], kfgSkinColor(pColors, 6));
        kfgSkinTextOn(pnlNumber[b], kfgSkinColor(pColors, 6));
        kfgPaintBackground(pnlTitle[b], kfgSkinColor(pColors, 7));
        kfgSkinTextOn(pnlTitle[b], kfgSkinColor(pColors, 7));
    }
    // The prompts lie on the blocks and not in the inner panels, hence colour 5 and not 8.
    for (QLabel* prompt : {txtPanel_11, txtPanel_12, txtPanel_21, txtPanel_22, txtPanel_31, txtPanel_32})
        kfgSkinTextOn(prompt, kfgSkinColor(pColors, 5));
    for (QFrame* panel : {pnlPanel_11, pnlPanel_12, pnlPanel_21, pnlPanel_22, pnlPanel_31, pnlPanel_32}) {
        kfgPaintBackground(panel, kfgSkinColor(pColors, 8));
        // Takes whatever lies directly in the panel at this moment, including entries added by the
        // derived dialog, so the skin has to be applied after those are in place. Widgets nested
        // deeper are not reached.
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLabel*>(child) || qobject_cast<QCheckBox*>(child) || child->inherits("QRadioButton"))
                kfgSkinTextOn(child, kfgSkinColor(pColors, 8));
    }
}

// Trims before cutting, so leading blanks do not use up the length. The cut can still leave a
// blank at the end: "  ab cd" held to 3 becomes "ab cd" and then "ab ".
QString TfrmTemplateBase::FTrimmedTo(const QString& pText, int pLength)
{
    QString text = pText.trimmed().left(pLength);
    // Never half of a character that takes two code units.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// The empty result is the signal for an unusable name: " A " trims to one character and comes back
// empty, while a name of 35 characters comes back as its first 30.
QString TfrmTemplateBase::FProjectName(const QString& pText) const
{
    const QString name = FTrimmedTo(pText, kTemplateProjectNameLength);
    return name.size() >= 2 ? name : QString();
}

// The starting index 3 gives 3 * 2 + 2 = 8, and an unticked box gives 0 whatever the list shows.
// Only the tick counts: a ticked box that is disabled still yields its number.
int TfrmTemplateBase::FProcessQuantity() const
{
    return ckbProcessCreateObjects->isChecked() ? cboProcessQuantObjects->currentIndex() * 2 + 2 : 0;
}

// Same rule as FProcessQuantity for the second block; its starting index 1 gives 4.
int TfrmTemplateBase::FOtherQuantity() const
{
    return ckbOtherCreateObjects->isChecked() ? cboOtherQuantObjects->currentIndex() * 2 + 2 : 0;
}

// Switches the whole set without looking at the tick. After enabling it with the box unticked,
// ckbProcessCreateObjectsClick must run to disable the four dependent controls again.
void TfrmTemplateBase::FEnableProcessOptions(bool pEnabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ckbProcessCreateObjects, cboProcessQuantObjects,
                                                            txtProcessQuantObjects, ckbProcessCreateIdentifier,
                                                            ckbProcessCreateSublevel})
        control->setEnabled(pEnabled);
}

// Works as FEnableProcessOptions does, with ckbOtherCreateObjectsClick as the call that follows
// the tick.
void TfrmTemplateBase::FEnableOtherOptions(bool pEnabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ckbOtherCreateObjects, cboOtherQuantObjects,
                                                            txtOtherQuantObjects, ckbOtherCreateIdentifier,
                                                            ckbOtherCreateSublevel})
        control->setEnabled(pEnabled);
}

// The box itself stays enabled so the user can tick it again. The dependent controls are only
// disabled, not reset, so their choices come back with the tick.
void TfrmTemplateBase::ckbProcessCreateObjectsClick()
{
    const bool on = ckbProcessCreateObjects->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{cboProcessQuantObjects, txtProcessQuantObjects,
                                                            ckbProcessCreateIdentifier, ckbProcessCreateSublevel})
        control->setEnabled(on);
}

void TfrmTemplateBase::ckbOtherCreateObjectsClick()
{
    const bool on = ckbOtherCreateObjects->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{cboOtherQuantObjects, txtOtherQuantObjects,
                                                            ckbOtherCreateIdentifier, ckbOtherCreateSublevel})
        control->setEnabled(on);
}

// A missing Database gives false, the same answer as a dimension that is not in use.
bool TfrmTemplateBase::FDimensionInUse(int pDimensionType)
{
    return Database && Database->cDimensionTypeInUse(pDimensionType);
}

void TfrmTemplateBase::FHandOver(const kClassProjTemplate& pTemplate)
{
    // Calling an empty std::function throws, so a dialog without a creation callback returns here
    // with nothing written.
    if (!CreateFromTemplate)
        return;
    // The callback takes a template it may change; the copy keeps the caller's const one
    // untouched. It lives only until the call returns, so the callback must not keep a reference
    // to it.
    const auto copy = std::make_unique<kClassProjTemplate>(pTemplate);
    CreateFromTemplate(*copy, 4);
}

// Ends the dialog with Rejected, which lets the caller tell it from an accepted one.
void TfrmTemplateBase::actCloseExecute()
{
    reject();
}

void TfrmTemplateBase::actHelpExecute()
{
    kfgShowHelpTopic(FHelpTopic);
}

// FormActivate runs after the base handling and the centring, and again each time the window is
// shown, so the derived version must bear being repeated.
void TfrmTemplateBase::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    kfgCenterForm(this, CenterOver);
    FormActivate();
}

bool TfrmTemplateBase::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The title label has its own filter because it fills the stretch of the menu bar, where a
    // drag is most likely to begin. The event is still passed on afterwards.
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlMenu || pWatched == lblFormTitle))
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}
