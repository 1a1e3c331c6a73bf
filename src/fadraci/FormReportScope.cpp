/*
 * Provides the common frame of the report dialogs: four steps side by side for scope, target file,
 * options and run, with the actions behind them. A derived dialog fills the options step, reloads
 * it in FScopeChanged and writes its report in FCreateReport. When the dialog is shown, it first
 * probes Excel, then proposes a target file, then selects a scope, and each of these uses what the
 * one before it has set. A run passes through actPublishExecute, which locks the controls, calls
 * FCreateReport and unlocks them again. The radio buttons are the only record of the chosen scope;
 * cModelList turns their state into the list of models that the queries use.
 */
#include "fadraci/FormReportScope.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"
#include "repository/kSourceSelection.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgLineBreaks.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kExcelNotStarted = QStringLiteral(
    " CREAR DOCUMENTACIÓN MS-EXCEL \r\n \r\n Sistema no puede \r\n \r\n abrir el aplicación Excel \r\n \r\n"
    " Chequear si el Excel está instalado ");

// The button takes its text, enabled state and click from the action, so btnPublish and
// btnPublish2, which share actPublish, stay in step without further code.
QToolButton* scopeButton(QWidget* pParent, const char* pName, QAction* pAction)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setDefaultAction(pAction);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TfrmReportScope::TfrmReportScope(kClassMainServices* pServices, const QString& pIniSection, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Services(pServices), IniSection(pIniSection)
{
    setModal(true);
    // Without services the three query pointers are not assigned here.
    if (Services) {
        qryExclusive = &Services->qryExclusive;
        qryAux1 = &Services->qryAux1;
        qryAux2 = &Services->qryAux2;
    }
    auto makeAction = [this](const char* pName) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(pName));
        // Adding the action to the dialog lets its shortcut work wherever the focus is in the
        // window, not just on a button.
        addAction(action);
        return action;
    };
    actDefineTarget = makeAction("actDefineTarget");
    actPublish = makeAction("actPublish");
    actView = makeAction("actView");
    actHelp = makeAction("actHelp");
    actClose = makeAction("actClose");
    actAbort = makeAction("actAbort");
    actPublish->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    actView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* action : {actPublish, actView, actHelp, actClose})
        action->setShortcutContext(Qt::WindowShortcut);
    connect(actDefineTarget, &QAction::triggered, this, [this] { actDefineTargetExecute(); });
    connect(actPublish, &QAction::triggered, this, [this] { actPublishExecute(); });
    connect(actView, &QAction::triggered, this, [this] { actViewExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    // There is nothing to view yet; actPublishExecute switches this on after a successful run.
    actView->setEnabled(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    btnClose = scopeButton(pnlMenu, "btnClose", actClose);
    btnPublish = scopeButton(pnlMenu, "btnPublish", actPublish);
    btnHelp = scopeButton(pnlMenu, "btnHelp", actHelp);
    btnView = scopeButton(pnlMenu, "btnView", actView);
    for (QToolButton* button : {btnClose, btnPublish, btnHelp, btnView})
        menu->addWidget(button);
    menu->addStretch();
    outer->addWidget(pnlMenu);

    auto* steps = new QGridLayout;
    steps->setContentsMargins(8, 4, 8, 4);
    outer->addLayout(steps, 1);
    pnlWhat = kfgHeadingBand(this, "pnlWhat");
    pnlWhere = kfgHeadingBand(this, "pnlWhere");
    pnlHow = kfgHeadingBand(this, "pnlHow");
    pnlPublish = kfgHeadingBand(this, "pnlPublish");

    // Step 1: the scope.
    pnlScope = new QGroupBox(this);
    pnlScope->setObjectName(QStringLiteral("pnlScope"));
    auto* scope = new QVBoxLayout(pnlScope);
    txtSource = kfgPlainLabel(pnlScope, "txtSource");
    rdbDatabase = new QRadioButton(pnlScope);
    rdbDatabase->setObjectName(QStringLiteral("rdbDatabase"));
    rdbGroup = new QRadioButton(pnlScope);
    rdbGroup->setObjectName(QStringLiteral("rdbGroup"));
    rdbModelList = new QRadioButton(pnlScope);
    rdbModelList->setObjectName(QStringLiteral("rdbModelList"));
    rdbModelSingle = new QRadioButton(pnlScope);
    rdbModelSingle->setObjectName(QStringLiteral("rdbModelSingle"));
    txtSourceScope = kfgPlainLabel(pnlScope, "txtSourceScope");
    lblSource = kfgShownValue(pnlScope, "lblSource");
    scope->addWidget(txtSource);
    for (QRadioButton* button : {rdbDatabase, rdbGroup, rdbModelList, rdbModelSingle})
        scope->addWidget(button);
    scope->addWidget(txtSourceScope);
    scope->addWidget(lblSource);
    scope->addStretch();
    // The clicked signal comes from the user and not from setChecked, so code that selects a scope
    // must call FScopeClick itself, as showEvent does.
    connect(rdbDatabase, &QRadioButton::clicked, this, [this] { rdbDatabaseClick(); });
    connect(rdbGroup, &QRadioButton::clicked, this, [this] { rdbGroupClick(); });
    connect(rdbModelList, &QRadioButton::clicked, this, [this] { rdbModelListClick(); });
    connect(rdbModelSingle, &QRadioButton::clicked, this, [this] { rdbModelSingleClick(); });

    // Step 2: the target workbook.
    pnlDestination = new QGroupBox(this);
    pnlDestination->setObjectName(QStringLiteral("pnlDestination"));
    auto* target = new QVBoxLayout(pnlDestination);
    txtTarget = kfgPlainLabel(pnlDestination, "txtTarget");
    txtTargetPath = kfgPlainLabel(pnlDestination, "txtTargetPath");
    lblPath = kfgShownValue(pnlDestination, "lblPath");
    txtTargetFile = kfgPlainLabel(pnlDestination, "txtTargetFile");
    lblFile = kfgShownValue(pnlDestination, "lblFile");
    btnTarget = new QToolButton(pnlDestination);
    btnTarget->setObjectName(QStringLiteral("btnTarget"));
    btnTarget->setDefaultAction(actDefineTarget);
    btnTarget->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QWidget* widget : std::initializer_list<QWidget*>{txtTarget, txtTargetPath, lblPath, txtTargetFile, lblFile,
                                                           btnTarget})
        target->addWidget(widget);
    target->addStretch();

    // Step 3: the dialog's own options.
    pnlMaster = new QGroupBox(this);
    pnlMaster->setObjectName(QStringLiteral("pnlMaster"));
    // Left empty here; the derived constructor adds its own widgets to this layout.
    mMasterLayout = new QVBoxLayout(pnlMaster);

    // Step 4: run and view.
    pnlResult = new QGroupBox(this);
    // The object name differs from the member name, so a style rule or a findChild call has to use
    // Panel9.
    pnlResult->setObjectName(QStringLiteral("Panel9"));
    auto* result = new QVBoxLayout(pnlResult);
    txtResults = kfgPlainLabel(pnlResult, "txtResults");
    btnPublish2 = scopeButton(pnlResult, "btnPublish2", actPublish);
    btnView2 = scopeButton(pnlResult, "btnView2", actView);
    btnAbort = scopeButton(pnlResult, "btnAbort", actAbort);
    barExecution = new QProgressBar(pnlResult);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setTextVisible(false);
    // The bar is visible only while a run lasts; actPublishExecute shows and hides it.
    barExecution->hide();
    result->addWidget(txtResults);
    result->addWidget(btnPublish2);
    result->addWidget(btnAbort);
    result->addWidget(btnView2);
    result->addWidget(barExecution);
    result->addStretch();
    // "Anular" stands where the run button stood while a run lasts.
    btnAbort->hide();

    const QList<QPair<QLabel*, QGroupBox*>> columns = {
        {pnlWhat, pnlScope}, {pnlWhere, pnlDestination}, {pnlHow, pnlMaster}, {pnlPublish, pnlResult}};
    // Each pair fills one grid column, the heading in row 0 and its box in row 1. The equal
    // stretch gives the four steps the same share of the width.
    for (int c = 0; c < columns.size(); ++c) {
        steps->addWidget(columns[c].first, 0, c);
        steps->addWidget(columns[c].second, 1, c);
        steps->setColumnStretch(c, 1);
    }
    steps->setRowStretch(1, 1);

    staMessage = new QStatusBar(this);
    staMessage->setObjectName(QStringLiteral("staMessage"));
    staMessage->setSizeGripEnabled(false);
    staPanel = new QLabel(staMessage);
    staPanel->setTextFormat(Qt::PlainText);
    staMessage->addWidget(staPanel, 1);
    outer->addWidget(staMessage);

    // The target folder: the remembered one while it exists, else "MS Excel" beside the program.
    TargetPath = kfgGetLastPath(IniSection, QStringLiteral("/MS Excel/"));
    // Folder and file name are joined by plain concatenation, so the slash has to be there:
    // "C:/out" and "a.xlsx" would otherwise become "C:/outa.xlsx".
    if (!TargetPath.endsWith(u'/'))
        TargetPath += u'/';
    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    // With this option off the dialog does ask before an existing file is replaced.
    dlgSave->setOption(QFileDialog::DontConfirmOverwrite, false);
    kfgDialogNoResize(dlgSave);
    SaveFileName = TargetPath + TargetFile;
    dlgSave->setDirectory(TargetPath);
    // Start values only; FCheckExcel replaces the filter and the extension when the dialog is
    // shown and Excel's version is known.
    SaveFilter = QStringLiteral("Hoja Excel|*.xlsx|Hoja Excel 97-2003|*.xls");
    DefaultExt = QStringLiteral("xlsx");
    FApplySaveFilter();
}

TfrmReportScope::~TfrmReportScope() = default;

// Sets the texts that the report dialogs share and takes the ones that differ as parameters. The
// scope button texts are more than labels: FScopeCaption returns the checked one, and the RACI
// report uses it as the name of its worksheet.
void TfrmReportScope::FSetScopeCaptions(const QString& pSourceTitle, const QString& pTargetTitle,
                                        const QString& pResultsTitle, const QString& pSaveTitle)
{
    txtSource->setText(pSourceTitle);
    rdbDatabase->setText(QStringLiteral("Todo el proyecto"));
    rdbGroup->setText(QStringLiteral("Todo el grupo"));
    rdbModelList->setText(QStringLiteral("Modelo y abajo"));
    rdbModelSingle->setText(QStringLiteral("Modelo solamente"));
    txtTarget->setText(pTargetTitle);
    txtTargetPath->setText(QStringLiteral("Carpeta"));
    txtTargetFile->setText(QStringLiteral("Nombre del Archivo"));
    txtResults->setText(pResultsTitle);
    actDefineTarget->setText(QStringLiteral("Definir archivo de destino"));
    actView->setText(QStringLiteral("Visualizar resultado"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Volver"));
    actAbort->setText(QStringLiteral("Anular"));
    pnlWhat->setText(QStringLiteral("Definir qué"));
    pnlWhere->setText(QStringLiteral("Definir donde"));
    pnlHow->setText(QStringLiteral("Definir cómo"));
    pnlPublish->setText(QStringLiteral("Crear y visualizar"));
    dlgSave->setWindowTitle(pSaveTitle);
    staPanel->clear();
}

// Takes over the source and enables the scopes it allows. It has to run before the dialog is
// shown, because showEvent picks its first scope from the enabled buttons.
bool TfrmReportScope::cSetSource(const QString& pDatabaseID, const QString& pGroupID, int pLevel,
                                 const QString& pModelID)
{
    kSourceSelection source{DatabaseID, GroupID, ModelID, DatabaseName, GroupName, ModelName};
    const bool taken = source.cTake(qryAux1, pDatabaseID, pGroupID, pModelID, pLevel);
    rdbDatabase->setEnabled(taken);
    if (!taken) {
        kfgMessageError(QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n"
                                       " exportar sin una fuente "));
        return false;
    }
    // A group scope needs a group ID, and both model scopes need a model ID. With a group but no
    // model, only the project and the group can be chosen.
    rdbGroup->setEnabled(!GroupID.isEmpty());
    rdbModelList->setEnabled(!ModelID.isEmpty());
    rdbModelSingle->setEnabled(!ModelID.isEmpty());
    return true;
}

// Shows the chosen scope and lets the derived dialog reload. The button must already be checked,
// since FScopeChanged may call cModelList, which reads the buttons and not pButton. A reload may
// set and restore its own wait cursor inside this one, because override cursors stack.
void TfrmReportScope::FScopeClick(QRadioButton* pButton, const QString& pName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    txtSourceScope->setText(pButton->text());
    lblSource->setText(pName);
    FScopeChanged();
    QApplication::restoreOverrideCursor();
}

void TfrmReportScope::rdbDatabaseClick()
{
    FScopeClick(rdbDatabase, DatabaseName);
}

void TfrmReportScope::rdbGroupClick()
{
    FScopeClick(rdbGroup, GroupName);
}

void TfrmReportScope::rdbModelListClick()
{
    FScopeClick(rdbModelList, ModelName);
}

void TfrmReportScope::rdbModelSingleClick()
{
    FScopeClick(rdbModelSingle, ModelName);
}

// Translates the checked button into a model list, built anew on each call so that it follows the
// current selection.
kClassReportModelList TfrmReportScope::cModelList() const
{
    kClassReportModelList list;
    if (rdbModelSingle->isChecked()) {
        list.cSetModels({ModelID});
    } else if (rdbModelList->isChecked()) {
        // The subtree comes from the explorer tree and not from the database. Without services or
        // an explorer the node stays null and is handed on as null.
        const kClassExplorerServices* explorer = Services ? kfgExplorerServices() : nullptr;
        const QTreeWidgetItem* node = explorer ? explorer->ProcessExplorer.cFindNodeByID(ModelID) : nullptr;
        list.cSetModels(kClassExplorerCommands::FNodeSubtreeIds(node, false));
    } else if (rdbGroup->isChecked()) {
        list.cSetGroup(GroupID);
    } else {
        // Also reached when no button is checked, so the whole project is the default scope.
        list.cSetProject(DatabaseID);
    }
    return list;
}

QString TfrmReportScope::FScopeCaption() const
{
    for (QRadioButton* button : {rdbDatabase, rdbGroup, rdbModelList, rdbModelSingle})
        if (button->isChecked())
            return button->text();
    return QString();
}

void TfrmReportScope::FApplySaveFilter()
{
    dlgSave->setNameFilters(kfgDialogFilters(SaveFilter));
    // The "*" that FCheckExcel sets when Excel is not found is no real extension, so the dialog
    // then adds no suffix.
    dlgSave->setDefaultSuffix(DefaultExt == QStringLiteral("*") ? QString() : DefaultExt);
}

// Starts Excel once to learn whether it is there and which version it is, then closes it again.
// The result sets the file extension, the save filter and ExcelAvailable, which the RACI dialog
// reads before it enables publishing.
bool TfrmReportScope::FCheckExcel()
{
    bool started = false;
    try {
        started = Excel.cExcel_Start(false);
        // From OfficeVersion 5 on both formats are offered with xlsx as the default; up to 4 only
        // xls is.
        if (started && Excel.OfficeVersion > 4) {
            DefaultExt = QStringLiteral("xlsx");
            SaveFilter = QStringLiteral("Excel 2007 files (or superior)|*.xlsx|Excel 2003 files (or previous)|*.xls");
        } else if (started) {
            DefaultExt = QStringLiteral("xls");
            SaveFilter = QStringLiteral("Excel 2003 files (or previous)|*.xls");
        } else {
            DefaultExt = QStringLiteral("*");
            kfgMessageWarning(QStringLiteral("System could not find MS-Excel installed in this computer"));
        }
    } catch (...) {
        // An exception counts as Excel not being available, even if it came after a successful
        // start.
        started = false;
    }
    // Placed after the try block so that it is reached on each outcome, including an exception
    // during the start.
    Excel.cExcel_Quit();
    FApplySaveFilter();
    ExcelAvailable = started;
    actDefineTarget->setEnabled(started);
    lblFile->setEnabled(started);
    return started;
}

// Brings the folder, the file name, the save dialog and the two labels into line with
// SaveFileName. In automatic mode it first composes a new name in the same folder from a time
// stamp and the database name; otherwise it keeps the name the user chose.
void TfrmReportScope::FSetTargetFile(bool pAutomatic)
{
    TargetPath = kfgFolderPart(SaveFileName);
    if (pAutomatic) {
        SaveFileName = kfgFreeFileName(TargetPath, kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName), DefaultExt);
        // Cuts the folder off by length, which relies on the new name starting with TargetPath:
        // with "C:/out/" (7 characters), "C:/out/a.xlsx" leaves "a.xlsx".
        TargetFile = SaveFileName.mid(TargetPath.size());
    } else {
        TargetFile = QFileInfo(SaveFileName).fileName();
    }
    dlgSave->setDirectory(TargetPath);
    dlgSave->selectFile(TargetFile);
    lblFile->setText(TargetFile);
    lblPath->setText(TargetPath);
}

void TfrmReportScope::actDefineTargetExecute()
{
    // A cancelled dialog keeps the name it had.
    kfgChooseSaveFile(dlgSave, TargetPath, TargetFile, SaveFileName);
    FSetTargetFile(false);
}

// Gives the name the report is really saved under: "a.xls" becomes "a.xlsx", while "a.xlsx" does
// not end in ".xls" and stays as it is. Code that needs the written file must use this result and
// not SaveFileName.
QString TfrmReportScope::FTargetFileName() const
{
    if (SaveFileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return SaveFileName + u'x';
    return SaveFileName;
}

void TfrmReportScope::FShowStatus(const QString& pText, int pPosition)
{
    staPanel->setText(QStringLiteral("  ") + pText);
    // A negative position changes the text and leaves the bar where it is.
    if (pPosition >= 0)
        barExecution->setValue(pPosition);
    // Lets the new text appear during a long run, but also delivers waiting clicks and keys.
    // FLockRun therefore has to disable the controls before the first call.
    QApplication::processEvents();
}

// Makes a text fit for a single-line cell by dropping double quotes and line breaks.
QString TfrmReportScope::FCellText(const QString& pText)
{
    QString text = kfgExcelCellText(pText, true);
    text.remove(u'"');
    // Done before the double spaces are reduced, because a break next to a space creates such a
    // pair: "a \nb" turns into "a  b" and then "a b".
    text.replace(u'\n', u' ');
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

// Switches the dialog between running and idle, with the abort button taking the place of the run
// button. Disabling a panel does not change the state of the widgets in it, so a list that was
// disabled on its own is still disabled after the run.
void TfrmReportScope::FLockRun(bool pRunning)
{
    btnAbort->setVisible(pRunning);
    btnPublish2->setVisible(!pRunning);
    for (QAction* action : {actPublish, actHelp, actClose})
        action->setEnabled(!pRunning);
    // The view action is only switched off here and never back on. It returns when
    // actPublishExecute sees a written report, so it stays off after a failed run.
    if (pRunning)
        actView->setEnabled(false);
    for (QWidget* panel : {static_cast<QWidget*>(pnlScope), static_cast<QWidget*>(pnlDestination),
                           static_cast<QWidget*>(pnlMaster)})
        panel->setEnabled(!pRunning);
}

// Frames a run of the derived dialog's FCreateReport. The steps after the if block undo the lock,
// the wait cursor and the bar for both results, so FCreateReport has to report failure by
// returning false and not by throwing.
void TfrmReportScope::actPublishExecute()
{
    // The method can also be called directly, without the action, so the enabled state is checked
    // here too.
    if (!actPublish->isEnabled())
        return;
    barExecution->setValue(0);
    barExecution->show();
    FLockRun(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = FCreateReport();
    if (written) {
        actView->setEnabled(true);
        FShowStatus(PublishedStatus, 1000);
        kfgMessageInfo(PublishedMessage);
        // The folder is remembered only after a report was written there; the constructor reads it
        // back for the same section.
        kfgSetLastPath(IniSection, TargetPath);
    }
    QApplication::restoreOverrideCursor();
    FLockRun(false);
    staPanel->setText(QStringLiteral(" "));
    barExecution->hide();
}

// Used both for writing a report and for viewing one. On failure the user has already been told,
// so callers just return.
bool TfrmReportScope::FStartExcelVisible()
{
    if (!Excel.cExcel_Start(true)) {
        kfgMessageInfo(kExcelNotStarted);
        return false;
    }
    // The window is given the dialog's position and size before it is maximised.
    Excel.cExcel_SetWindowPos(x(), y(), width(), height());
    Excel.cExcel_Maximize();
    return true;
}

void TfrmReportScope::actViewExecute()
{
    // ResultFile is set only when a report has been saved. A text of up to three characters, no
    // longer than a bare "C:/", counts as no result.
    if (ResultFile.size() <= 3) {
        kfgMessageWarning(ViewMissingMessage);
        return;
    }
    if (!FStartExcelVisible())
        return;
    Excel.cWorkbook_Open(ResultFile);
    Excel.cExcel_BringToFront();
}

void TfrmReportScope::actHelpExecute()
{
    kfgShowHelpTopic(HelpTopic);
}

void TfrmReportScope::actCloseExecute()
{
    close();
}

// Prepares the dialog at each show, in a fixed order. FCheckExcel comes first because
// FSetTargetFile needs its extension, and because the reload behind FScopeClick looks at
// ExcelAvailable to decide on the publish action.
void TfrmReportScope::showEvent(QShowEvent* pEvent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    staPanel->clear();
    FCheckExcel();
    FSetTargetFile(true);
    // Tried from the narrowest scope outward, and the first enabled button wins. With a group but
    // no model that is the group; when none is enabled, no scope is loaded.
    for (QRadioButton* button : {rdbModelList, rdbGroup, rdbDatabase}) {
        if (!button->isEnabled())
            continue;
        // The button is checked before FScopeClick because the reload reads the scope from the
        // buttons.
        button->setChecked(true);
        FScopeClick(button, button == rdbModelList ? ModelName : button == rdbGroup ? GroupName : DatabaseName);
        button->setFocus();
        break;
    }
    actDefineTarget->setEnabled(ExcelAvailable);
    lblFile->setEnabled(ExcelAvailable);
    QApplication::restoreOverrideCursor();
    QDialog::showEvent(pEvent);
    // CenterOver takes precedence; without it the dialog is centred on its parent.
    kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
}

void TfrmReportScope::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape is handled here so that it ends in close(), as the close action does; QDialog's own
    // handling would call reject() instead.
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
