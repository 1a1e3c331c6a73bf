/*
 * Builds the window shared by the export dialogs and drives a run from it, while derived classes
 * supply FRunEngine and actOpenExecute. The constructor makes the actions, the four blocks and the
 * save dialog, and leaves block 3 with only its header for a derived class to fill. cSetSource has
 * to come before a showing, because it enables the scope buttons and FShowing then selects one of
 * the enabled ones and proposes a file name. actSaveExecute locks the controls, runs the engine on
 * the interface thread and reports the outcome. FShowProgress processes pending events, which is
 * how a click on stop can set AbortFlag while the engine is still running.
 */
#include "export/FormExportDialog.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "repository/kSourceSelection.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


QFrame* exportPanel(QWidget* pParent, const QString& pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(pName);
    // A child widget does not fill its own background by default, so without this the parent's
    // colour would show through instead of the panel's own.
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* exportLabel(QWidget* pParent, const QString& pName)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(pName);
    // QLabel otherwise guesses the format and would render a text that looks like HTML; with plain
    // text the characters appear as they are.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A read-only box that shows a repository text or a path as plain text, wrapped.
QPlainTextEdit* exportBox(QWidget* pParent, const char* pName, int pLines)
{
    auto* box = new QPlainTextEdit(pParent);
    box->setObjectName(QLatin1String(pName));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed to the wanted number of lines plus 12 pixels of room: with a line
    // spacing of 16, three lines give 60 pixels. Both scroll bars are off, so longer text stays
    // below the visible part.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * pLines + 12);
    return box;
}

QToolButton* exportButton(QWidget* pParent, const char* pName, QAction* pAction, bool pWithText)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    // The button takes its text, icon, tooltip and enabled state from the action and follows later
    // changes. That is why the constructor can set the captions after the buttons exist, and why
    // disabling actSave turns off both btnSave and btnSaveBig.
    button->setDefaultAction(pAction);
    button->setAutoRaise(!pWithText);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(pWithText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    if (pWithText)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(40);
    return button;
}

QRadioButton* exportRadio(QWidget* pParent, const char* pName)
{
    auto* radio = new QRadioButton(pParent);
    radio->setObjectName(QLatin1String(pName));
    return radio;
}

// The file dialog's filters in Qt's form, from "caption|pattern|caption|pattern".
QStringList exportFilters(const QString& pFilter)
{
    const QStringList parts = pFilter.split(u'|');
    QStringList filters;
    // Walks the parts in pairs: "Documento Word|*.docx" becomes "Documento Word (*.docx)", and a
    // pattern "*.a;*.b" becomes "(*.a *.b)" because Qt separates patterns by spaces. A last
    // caption without a pattern is dropped, and an empty filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return filters;
}

}  // namespace

// Works on its own copy of the setup, since the texts are needed again during each run. The order
// inside matters: actions come before the buttons that show them, blocks before the panels added
// to them, and the target folder before the save dialog that starts there.
TfrmExportDialog::TfrmExportDialog(kClassMainServices* pServices, const kExportFrameSetup& pSetup, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Services(pServices),
      Setup(pSetup)
{
    setObjectName(QLatin1String(Setup.ObjectName));
    setWindowTitle(Setup.ResourceCaption);
    setModal(true);
    // Without services the query and methodology pointers stay null. With them they point into the
    // services object, which therefore has to outlive their use by the dialog.
    if (Services) {
        pQryExclusive = &Services->qryExclusive;
        pQryAux1 = &Services->qryAux1;
        pQryAux2 = &Services->qryAux2;
        pQryMain = &Services->qryMain;
        Methodology = &Services->Methodology;
    }

    actDefineTarget = kfgWindowAction(this, "actDefineTarget", {});
    actSave = kfgWindowAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    actAbort = kfgWindowAction(this, "actAbort", {});
    actOpen = kfgWindowAction(this, "actOpen", {QKeySequence(Qt::CTRL | Qt::Key_V)});
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)});
    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)});
    const QStyle* look = style();
    actSave->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    actAbort->setIcon(look->standardIcon(QStyle::SP_BrowserStop));
    actOpen->setIcon(look->standardIcon(QStyle::SP_FileDialogContentsView));
    actHelp->setIcon(look->standardIcon(QStyle::SP_MessageBoxQuestion));
    actClose->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
    actDefineTarget->setIcon(look->standardIcon(QStyle::SP_DirOpenIcon));
    connect(actDefineTarget, &QAction::triggered, this, [this] { actDefineTargetExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actAbort, &QAction::triggered, this, [this] { actAbortExecute(); });
    connect(actOpen, &QAction::triggered, this, [this] { actOpenExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    // There is nothing to open before a run has succeeded. actSaveExecute enables the action after
    // a success, and FLockRun disables it again at the start of the next run.
    actOpen->setEnabled(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    pnlForm = exportPanel(this, QStringLiteral("pnlForm"));
    pnlForm->setFrameShape(QFrame::StyledPanel);
    pnlForm->setFrameShadow(QFrame::Raised);
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    pnlMenu = exportPanel(pnlForm, QStringLiteral("pnlMenu"));
    pnlMenu->setMinimumHeight(45);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(18, 2, 8, 2);
    lblFormTitle = exportLabel(pnlMenu, QStringLiteral("lblFormTitle"));
    QFont titleFont = lblFormTitle->font();
    titleFont.setBold(true);
    lblFormTitle->setFont(titleFont);
    menu->addWidget(lblFormTitle, 1);
    btnHelp = exportButton(pnlMenu, "btnHelp", actHelp, false);
    btnView = exportButton(pnlMenu, "btnView", actOpen, false);
    btnSave = exportButton(pnlMenu, "btnSave", actSave, false);
    btnClose = exportButton(pnlMenu, "btnClose", actClose, false);
    for (QToolButton* button : {btnHelp, btnView, btnSave, btnClose}) {
        button->setMinimumWidth(50);
        menu->addWidget(button);
    }
    // A press on the title goes to the label first, so both the bar and the label are watched and
    // the window can be dragged by either.
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);
    column->addWidget(pnlMenu);

    auto* blocks = new QHBoxLayout;
    blocks->setContentsMargins(8, 0, 8, 0);
    blocks->setSpacing(9);
    column->addLayout(blocks, 1);
    // The arrays count from 0 while the visible digits and object names count from 1, so
    // pnlBlock[2] is named "pnlBlock_3" and shows "3".
    for (int b = 0; b < 4; ++b) {
        const QString n = QString::number(b + 1);
        pnlBlock[b] = exportPanel(pnlForm, QStringLiteral("pnlBlock_") + n);
        pnlBlock[b]->setFrameShape(QFrame::StyledPanel);
        mBlocks[b] = new QVBoxLayout(pnlBlock[b]);
        mBlocks[b]->setContentsMargins(8, 8, 8, 8);
        auto* head = new QHBoxLayout;
        head->setSpacing(4);
        pnlNumber[b] = exportLabel(pnlBlock[b], QStringLiteral("pnlNumber_") + n);
        pnlNumber[b]->setText(n);
        pnlNumber[b]->setAlignment(Qt::AlignCenter);
        pnlNumber[b]->setAutoFillBackground(true);
        pnlNumber[b]->setFixedSize(40, 41);
        QFont numberFont = pnlNumber[b]->font();
        numberFont.setBold(true);
        numberFont.setPointSize(numberFont.pointSize() + 6);
        pnlNumber[b]->setFont(numberFont);
        pnlTitle[b] = exportLabel(pnlBlock[b], QStringLiteral("pnlTitle_") + n);
        pnlTitle[b]->setAutoFillBackground(true);
        pnlTitle[b]->setMinimumHeight(41);
        pnlTitle[b]->setFont(titleFont);
        pnlTitle[b]->setIndent(6);
        head->addWidget(pnlNumber[b]);
        head->addWidget(pnlTitle[b], 1);
        mBlocks[b]->addLayout(head);
        // The stretch keeps the content at the top of the block. It has to remain the last item,
        // because FAddPanel inserts in front of the last item without checking what it is.
        mBlocks[b]->addStretch(1);
        blocks->addWidget(pnlBlock[b], 1);
    }

    // Block 1: the scope.
    QGridLayout* scope = FAddPanel(1, QStringLiteral("txtPanel_11"), txtPanel_11, QStringLiteral("pnlPanel_11"), pnlPanel_11);
    lblScope = exportBox(pnlPanel_11, "lblScope", 2);
    lblScope->setEnabled(false);
    scope->addWidget(lblScope, 0, 0);
    // The scope buttons share one parent, and Qt makes radio buttons with the same parent exclude
    // each other. Moving one of them to another panel would take it out of that group.
    rdbDatabase = exportRadio(pnlPanel_11, "rdbDatabase");
    rdbGroup = exportRadio(pnlPanel_11, "rdbGroup");
    rdbModelList = exportRadio(pnlPanel_11, "rdbModelList");
    rdbModelSingle = exportRadio(pnlPanel_11, "rdbModelSingle");
    rdbDatabase->setToolTip(QStringLiteral("Search in the database"));
    rdbGroup->setToolTip(QStringLiteral("Search only in the group"));
    rdbModelList->setToolTip(QStringLiteral("Search only in the diagram"));
    // Row 0 already holds lblScope, so the buttons start at row 1.
    int row = 1;
    for (QRadioButton* radio : {rdbDatabase, rdbGroup, rdbModelList, rdbModelSingle})
        scope->addWidget(radio, row++, 0);
    // The clicked signal comes from the user's action and not from setChecked, so code that checks
    // a button, such as FSelectDefaultScope, has to call FScopeClick itself.
    connect(rdbDatabase, &QRadioButton::clicked, this, [this] { rdbDatabaseClick(); });
    connect(rdbGroup, &QRadioButton::clicked, this, [this] { rdbGroupClick(); });
    connect(rdbModelList, &QRadioButton::clicked, this, [this] { rdbModelListClick(); });
    connect(rdbModelSingle, &QRadioButton::clicked, this, [this] { rdbModelSingleClick(); });

    // Block 2: the file to create.
    QGridLayout* file = FAddPanel(2, QStringLiteral("txtPanel_21"), txtPanel_21, QStringLiteral("pnlPanel_21"), pnlPanel_21);
    txtTargetFile = exportLabel(pnlPanel_21, QStringLiteral("txtTargetFile"));
    lblFile = exportBox(pnlPanel_21, "lblFile", 3);
    btnTarget = exportButton(pnlPanel_21, "btnTarget", actDefineTarget, false);
    btnTarget->setFixedSize(40, 40);
    txtTargetPath = exportLabel(pnlPanel_21, QStringLiteral("txtTargetPath"));
    lblPath = exportBox(pnlPanel_21, "lblPath", 3);
    file->addWidget(txtTargetFile, 0, 0, 1, 2);
    file->addWidget(lblFile, 1, 0);
    file->addWidget(btnTarget, 1, 1, Qt::AlignTop);
    file->addWidget(txtTargetPath, 2, 0, 1, 2);
    file->addWidget(lblPath, 3, 0, 1, 2);

    // Block 4: run, stop and open. The stop button lies over the run button.
    QGridLayout* result = FAddPanel(4, QStringLiteral("txtPanel_41"), txtPanel_41, QStringLiteral("pnlPanel_41"), pnlPanel_41);
    btnSaveBig = exportButton(pnlPanel_41, "btnSaveBig", actSave, true);
    btnAbortBig = exportButton(pnlPanel_41, "btnAbortBig", actAbort, true);
    btnOpenBig = exportButton(pnlPanel_41, "btnOpenBig", actOpen, true);
    result->addWidget(btnSaveBig, 0, 0);
    // The same grid cell as the run button, so swapping the two in FLockRun does not move the rest
    // of the block.
    result->addWidget(btnAbortBig, 0, 0);
    result->addWidget(btnOpenBig, 1, 0);
    btnAbortBig->raise();
    btnAbortBig->hide();

    pnlMessage = exportLabel(pnlForm, QStringLiteral("pnlMessage"));
    pnlMessage->setAutoFillBackground(true);
    pnlMessage->setMinimumHeight(28);
    // The progress bar sits inside the message label. The left margin of 460 pixels keeps the bar
    // clear of the start of the label, where the message text is drawn.
    auto* message = new QHBoxLayout(pnlMessage);
    message->setContentsMargins(460, 4, 12, 4);
    barExecution = new QProgressBar(pnlMessage);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setRange(0, 100);
    barExecution->setTextVisible(false);
    barExecution->setFixedHeight(17);
    barExecution->hide();
    message->addWidget(barExecution, 1);
    column->addWidget(pnlMessage);

    // The target folder: the one stored after the last success while it exists, else the
    // dialog's folder beside the program.
    IniSection = Setup.IniSection;
    TargetFolder = kfgGetLastPath(IniSection, Setup.Subfolder);
    // File names are appended directly to the folder, so it needs the closing slash. An empty
    // folder is left empty, since a lone slash would mean the root.
    if (!TargetFolder.isEmpty() && !TargetFolder.endsWith(u'/'))
        TargetFolder += u'/';
    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    dlgSave->setNameFilters(exportFilters(Setup.SaveFilter));
    dlgSave->setDefaultSuffix(Setup.DefaultExt);
    dlgSave->setDirectory(TargetFolder);
    kfgDialogNoResize(dlgSave);
    // TargetFile is still empty here, so this holds just the folder. FSetTargetFile reads the
    // folder back from it at the first showing and adds a name.
    SaveFileName = TargetFolder + TargetFile;

    // The frame's texts.
    lblFormTitle->setText(kfgSpacedTitle(Setup.Title, true));
    actSave->setText(Setup.SaveCaption);
    actAbort->setText(QStringLiteral("Interrumpir creación"));
    actOpen->setText(Setup.OpenCaption);
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Cerrar"));
    actDefineTarget->setText(QStringLiteral("Cambiar archivo a crear"));
    // Has to follow the captions above, because each tooltip is a copy of the action's text at
    // this moment.
    for (QAction* action : {actSave, actAbort, actOpen, actHelp, actClose, actDefineTarget})
        action->setToolTip(action->text());
    pnlTitle[0]->setText(QStringLiteral("ESTABLECER CONTENIDO"));
    txtPanel_11->setText(QStringLiteral("ALCANCE"));
    rdbDatabase->setText(QStringLiteral("Proyecto completo"));
    rdbGroup->setText(QStringLiteral("Grupo y todos sus contenidos"));
    rdbModelList->setText(QStringLiteral("Modelo y todos sus subniveles"));
    rdbModelSingle->setText(QStringLiteral("Sólo modelo seleccionado"));
    pnlTitle[1]->setText(QStringLiteral("ESTABLECER ARCHIVO"));
    txtPanel_21->setText(QStringLiteral("ARCHIVO A CREAR"));
    txtTargetFile->setText(QStringLiteral("Nombre del archivo"));
    txtTargetPath->setText(QStringLiteral("Carpeta"));
    pnlTitle[2]->setText(Setup.Block3Title);
    pnlTitle[3]->setText(QStringLiteral("EXPORTAR DE VIMO"));
    txtPanel_41->setText(Setup.ResultCaption);
    dlgSave->setWindowTitle(kfgSpacedTitle(actDefineTarget->text(), true));
}

TfrmExportDialog::~TfrmExportDialog() = default;

// pBlock counts from 1, as the visible digits do, and has to be 1 to 4: it indexes the array
// without a check.
QVBoxLayout* TfrmExportDialog::FBlockLayout(int pBlock) const
{
    return mBlocks[pBlock - 1];
}

// Returns the new widgets through pText and pPanel and enters them in the lists that cApplySkin
// walks, so a panel added after that call stays uncoloured until the next one. A new block holds a
// header and a stretch, so the first sub-heading goes to index 1 and its panel to index 2; a
// second pair follows at 3 and 4.
QGridLayout* TfrmExportDialog::FAddPanel(int pBlock, const QString& pTextName, QLabel*& pText, const QString& pPanelName,
                                         QFrame*& pPanel)
{
    QVBoxLayout* block = FBlockLayout(pBlock);
    QWidget* owner = pnlBlock[pBlock - 1];
    pText = exportLabel(owner, pTextName);
    QFont font = pText->font();
    font.setBold(true);
    pText->setFont(font);
    pPanel = exportPanel(owner, pPanelName);
    pPanel->setFrameShape(QFrame::StyledPanel);
    SkinPanels << pPanel;
    mPanelTexts << pText;
    // Before the block's closing stretch.
    block->insertWidget(block->count() - 1, pText);
    block->insertWidget(block->count() - 1, pPanel);
    auto* grid = new QGridLayout(pPanel);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    return grid;
}

// Meant to be called once by a dialog that offers a master. In the others lblMaster and the
// controls made here stay null, which FSetTargetFile allows for.
void TfrmExportDialog::FBuildMasterChoice(const QString& pFilter, const QString& pDefaultExt)
{
    QGridLayout* grid = FAddPanel(3, QStringLiteral("txtPanel_31"), txtPanel_31, QStringLiteral("pnlPanel_31"), pnlPanel_31);
    // These two buttons have their own parent panel, so they form a group apart from the scope
    // buttons and choosing one does not uncheck a scope.
    rdbMasterExisting = exportRadio(pnlPanel_31, "rdbMasterExisting");
    rdbMasterDefault = exportRadio(pnlPanel_31, "rdbMasterDefault");
    lblMaster = exportBox(pnlPanel_31, "lblMaster", 3);
    lblMaster->setEnabled(false);
    actDefineMaster = kfgWindowAction(this, "actDefineMaster", {});
    actDefineMaster->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnMaster = exportButton(pnlPanel_31, "btnMaster", actDefineMaster, false);
    btnMaster->setFixedSize(40, 40);
    grid->addWidget(rdbMasterExisting, 0, 0, 1, 2);
    grid->addWidget(lblMaster, 1, 0);
    grid->addWidget(btnMaster, 1, 1, Qt::AlignTop);
    grid->addWidget(rdbMasterDefault, 2, 0, 1, 2);
    rdbMasterDefault->setChecked(true);
    // lblMaster is not among the three boxes cApplySkin names itself, so it is registered here to
    // be coloured with them.
    SkinBoxes << lblMaster;
    dlgTemplate = new QFileDialog(this);
    dlgTemplate->setObjectName(QStringLiteral("dlgTemplate"));
    dlgTemplate->setAcceptMode(QFileDialog::AcceptOpen);
    dlgTemplate->setFileMode(QFileDialog::ExistingFile);
    dlgTemplate->setNameFilters(exportFilters(pFilter));
    dlgTemplate->setDefaultSuffix(pDefaultExt);
    dlgTemplate->setDirectory(kfgEnsureFolder(TargetFolder + QStringLiteral("Template/"), TargetFolder));
    kfgDialogNoResize(dlgTemplate);
}

// Changes only TemplateFileName. The name shown in lblMaster is brought up to date by the next
// FSetTargetFile.
void TfrmExportDialog::FRunTemplateDialog()
{
    const QString chosen = kfgRunFileDialog(dlgTemplate);
    // A cancelled dialog keeps the name it had.
    if (!chosen.isEmpty())
        TemplateFileName = chosen;
}

// ---- source, scope and colours ------------------------------------------------------------------

bool TfrmExportDialog::cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel)
{
    kSourceSelection source{DatabaseID, GroupID, ModelID, DatabaseName, GroupName, ModelName};
    const bool taken = source.cTake(pQryAux1, pDatabaseID, pGroupID, pModelID, pLevel);
    rdbDatabase->setEnabled(taken);
    if (!taken) {
        kfgMessageError(Setup.Heading + QStringLiteral("\r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "));
        return false;
    }
    // An empty ID means the source does not reach that level. With a group but no model, the group
    // button is on and both model buttons are off, which also steers FSelectDefaultScope to the
    // group.
    rdbGroup->setEnabled(!GroupID.isEmpty());
    rdbModelSingle->setEnabled(!ModelID.isEmpty());
    rdbModelList->setEnabled(!ModelID.isEmpty());
    return true;
}

// Each kfgSkinTextOn call gets the same colour number as the background its text stands on, so the
// two numbers have to be changed together.
void TfrmExportDialog::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 2));
    kfgPaintBackground(pnlMenu, kfgSkinColor(pColors, 3));
    kfgSkinTextOn(lblFormTitle, kfgSkinColor(pColors, 3));
    kfgPaintBackground(pnlMessage, kfgSkinColor(pColors, 4));
    kfgSkinTextOn(pnlMessage, kfgSkinColor(pColors, 4));
    for (int b = 0; b < 4; ++b) {
        kfgPaintBackground(pnlBlock[b], kfgSkinColor(pColors, 5));
        kfgPaintBackground(pnlNumber[b], kfgSkinColor(pColors, 6));
        QPalette digit = pnlNumber[b]->palette();
        // The digits are white whatever the skin's colours are, unlike the titles beside them.
        digit.setColor(QPalette::WindowText, Qt::white);
        pnlNumber[b]->setPalette(digit);
        kfgPaintBackground(pnlTitle[b], kfgSkinColor(pColors, 7));
        kfgSkinTextOn(pnlTitle[b], kfgSkinColor(pColors, 7));
    }
    // The sub-headings lie directly on the block and not inside their content panel, so they go
    // with the block's colour 5 and not the panel's 8.
    for (QLabel* text : mPanelTexts)
        kfgSkinTextOn(text, kfgSkinColor(pColors, 5));
    // The panels' texts inherit their colour from the panel.
    for (QWidget* panel : SkinPanels) {
        kfgPaintBackground(panel, kfgSkinColor(pColors, 8));
        kfgSkinTextOn(panel, kfgSkinColor(pColors, 8));
    }
    // A local list, so that repeated calls do not add the frame's three boxes to SkinBoxes again
    // and again.
    QList<QWidget*> boxes = {lblScope, lblFile, lblPath};
    boxes += SkinBoxes;
    // A text edit paints its text area with the Base role; colouring the window role would leave
    // that area unchanged.
    for (QWidget* box : boxes)
        kfgPaintBackground(box, kfgSkinColor(pColors, 10), QPalette::Base);
}

// Keeps SourceScope and the displayed name in step with the chosen button. The source handed out
// by FSource does not come from SourceScope: it asks the buttons through FCheckedScope.
void TfrmExportDialog::FScopeClick(int pScope, const QString& pName)
{
    SourceScope = pScope;
    lblScope->setPlainText(pName);
}

void TfrmExportDialog::rdbDatabaseClick()
{
    FScopeClick(eExportProject, DatabaseName);
}

void TfrmExportDialog::rdbGroupClick()
{
    FScopeClick(eExportGroup, GroupName);
}

void TfrmExportDialog::rdbModelListClick()
{
    FScopeClick(eExportModelList, ModelName);
}

void TfrmExportDialog::rdbModelSingleClick()
{
    FScopeClick(eExportModelSingle, ModelName);
}

// Takes the first enabled button in the order model with sublevels, group, project. With a group
// and no model the first is off, so the group is checked and its name shown. The single model is
// left for the user to choose, and when none of the three is enabled the current choice stays.
void TfrmExportDialog::FSelectDefaultScope()
{
    const struct
    {
        QRadioButton* Button;
        int Scope;
        const QString* Name;
    } order[] = {{rdbModelList, eExportModelList, &ModelName},
                 {rdbGroup, eExportGroup, &GroupName},
                 {rdbDatabase, eExportProject, &DatabaseName}};
    for (const auto& choice : order) {
        if (!choice.Button->isEnabled())
            continue;
        choice.Button->setChecked(true);
        FScopeClick(choice.Scope, *choice.Name);
        choice.Button->setFocus();
        return;
    }
}

// The project is also the answer when no button is checked.
int TfrmExportDialog::FCheckedScope() const
{
    if (rdbModelSingle->isChecked())
        return eExportModelSingle;
    if (rdbModelList->isChecked())
        return eExportModelList;
    if (rdbGroup->isChecked())
        return eExportGroup;
    return eExportProject;
}

kExportSource TfrmExportDialog::FSource() const
{
    return kExportSource{DatabaseID, GroupID, ModelID, FCheckedScope()};
}

// ---- target file ------------------------------------------------------------------------------

QString TfrmExportDialog::FTargetWithExtension(const QString& pFileName) const
{
    // Only the newer format is written: "x.doc" becomes "x.docx", a name without it gets it.
    const QString extension = u'.' + Setup.DefaultExt;
    // The comparison ignores case, so "informe.DOCX" is returned unchanged and does not get a
    // second extension.
    if (pFileName.endsWith(extension, Qt::CaseInsensitive))
        return pFileName;
    // Dropping the last letter of ".docx" gives ".doc", and a name ending so gets just the missing
    // letter: "plan.DOC" becomes "plan.DOCx". A foreign extension is kept as part of the name, so
    // "plan.pdf" becomes "plan.pdf.docx".
    if (pFileName.endsWith(extension.chopped(1), Qt::CaseInsensitive))
        return pFileName + extension.back();
    return pFileName + extension;
}

// SaveFileName is the leading value: the folder and the short name are derived from it in both
// modes, then copied to the save dialog and the boxes so that all of them agree.
void TfrmExportDialog::FSetTargetFile(bool pProposeNew)
{
    TargetFolder = kfgFolderPart(SaveFileName);
    if (pProposeNew) {
        SaveFileName =
            kfgFreeFileName(TargetFolder, kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName), Setup.DefaultExt);
        // Cuts the folder off by its length: "C:/Out/" has 7 characters, so "C:/Out/plan.docx"
        // leaves "plan.docx". This relies on the proposed name starting with exactly TargetFolder.
        TargetFile = SaveFileName.mid(TargetFolder.size());
    } else {
        TargetFile = QFileInfo(SaveFileName).fileName();
    }
    dlgSave->setDirectory(TargetFolder);
    dlgSave->selectFile(TargetFile);
    lblFile->setPlainText(TargetFile);
    lblPath->setPlainText(TargetFolder);
    if (lblMaster)
        lblMaster->setPlainText(TemplateFileName);
}

void TfrmExportDialog::actDefineTargetExecute()
{
    // A cancelled dialog keeps the name it had.
    if (kfgChooseSaveFile(dlgSave, TargetFolder, TargetFile, SaveFileName))
        SaveFileName = FTargetWithExtension(SaveFileName);
    // Runs after a cancel as well. With false it splits SaveFileName again and refreshes the
    // display without proposing a new name.
    FSetTargetFile(false);
}

// ---- the run ----------------------------------------------------------------------------------

void TfrmExportDialog::FShowProgress(const QString& pText, int pPosition)
{
    pnlMessage->setText(QStringLiteral("  ") + pText);
    // A negative position changes the text and leaves the bar where it stands.
    if (pPosition >= 0)
        barExecution->setValue(pPosition);
    if (OnProgress)
        OnProgress(pText, pPosition);
    // The engine occupies the interface thread, so without this the new text would not be
    // repainted and a click on stop would not arrive until the run is over. Events can therefore
    // call back into the dialog in the middle of a run, which is why FLockRun has switched the
    // other controls off.
    QApplication::processEvents();
}

// Disables the actions and not single buttons, which covers the menu bar, the large buttons and
// the shortcuts at once. With pHideSaveButton false the run button stays visible under the stop
// button.
void TfrmExportDialog::FLockRun(bool pRunning, bool pHideSaveButton)
{
    btnAbortBig->setVisible(pRunning);
    if (pHideSaveButton)
        btnSaveBig->setVisible(!pRunning);
    for (QAction* action : {actSave, actHelp, actClose})
        action->setEnabled(!pRunning);
    // Unlocking does not switch this back on; that is left to actSaveExecute after a success, so a
    // stopped or failed run leaves nothing to open.
    if (pRunning)
        actOpen->setEnabled(false);
    // Stops before block 4, because that block holds the stop button, which has to stay usable
    // during a run.
    for (int b = 0; b < 3; ++b)
        pnlBlock[b]->setEnabled(!pRunning);
}

void TfrmExportDialog::actSaveExecute()
{
    // The method can be called directly and not only through the action. The test keeps a second
    // run from starting while the first is processing events.
    if (!actSave->isEnabled())
        return;
    barExecution->setValue(0);
    barExecution->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FLockRun(true, true);
    // Cleared before the engine starts, since a stop left over from an earlier run would make this
    // one count as stopped.
    AbortFlag = false;
    const bool done = FRunEngine();
    QApplication::restoreOverrideCursor();
    FLockRun(false, true);
    barExecution->hide();
    pnlMessage->clear();
    // Called for success, stop and failure alike, after the controls are unlocked and before a
    // message box opens.
    FRunEnded();
    // A stop outranks the engine's result: even if it returned true, the stop text is shown and
    // neither the file nor the folder is remembered. When the engine returns false without a stop,
    // no message is shown here.
    if (AbortFlag) {
        kfgMessageInfo(Setup.AbortText);
    } else if (done) {
        // Kept apart from SaveFileName, which gets a new proposal at the next showing while
        // LastFile still names the finished file.
        LastFile = SaveFileName;
        actOpen->setEnabled(true);
        FShowProgress(Setup.DoneText, 100);
        kfgMessageInfo(Setup.SuccessText);
        // Stored only after a success, so a stopped or failed run does not change where the next
        // dialog starts.
        kfgSetLastPath(IniSection, TargetFolder);
    }
}

// Only raises the flag; nothing here ends the engine. actSaveExecute reads the flag once
// FRunEngine has returned.
void TfrmExportDialog::actAbortExecute()
{
    AbortFlag = true;
    if (AbortProcessesEvents)
        QApplication::processEvents();
}

void TfrmExportDialog::actHelpExecute()
{
    kfgShowHelpTopic(Setup.HelpTopic);
}

void TfrmExportDialog::actCloseExecute()
{
    close();
}

// ---- window events ----------------------------------------------------------------------------

void TfrmExportDialog::FShowing()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlMessage->clear();
    // The proposed name contains DatabaseName, so the source has to be set by now. The folder is
    // the one last used in this dialog, because it is read back from SaveFileName.
    FSetTargetFile(true);
    FSelectDefaultScope();
    QApplication::restoreOverrideCursor();
}

void TfrmExportDialog::showEvent(QShowEvent* pEvent)
{
    // The texts and the scope are set before the base class handles the event, and the centring
    // comes last, once the dialog has been through the base class's own show handling.
    FShowing();
    QDialog::showEvent(pEvent);
    kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
}

void TfrmExportDialog::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape closes an idle dialog; during a run the close action is off.
    if (kfgEscapeCloses(pEvent, actClose, [this] { actCloseExecute(); }))
        return;
    QDialog::keyPressEvent(pEvent);
}

bool TfrmExportDialog::event(QEvent* pEvent)
{
    // Centred over the main window each time it becomes active.
    if (pEvent->type() == QEvent::WindowActivate)
        kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
    return QDialog::event(pEvent);
}

bool TfrmExportDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The type is tested before the cast, because only a mouse event may be treated as a
    // QMouseEvent. The press is not swallowed: it goes on to the base class whether or not a drag
    // was started.
    if ((pWatched == pnlMenu || pWatched == lblFormTitle) && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}
