/*
 * Builds and runs the dialog frame that the model file imports derive from: a file is chosen and
 * read, its totals are shown, and the import runs inside one transaction. Each show event resets
 * the dialog, so Execute stays disabled until actFilenameExecute has read a file that fits the
 * open model window. The derived dialog supplies the reading, the node count and the placement
 * through virtual methods, and the placement is configured from the option boxes at the start of
 * each attempt. Results gather in LastRunOK, LastFailure, Imported and GivenUp, which outlive the
 * closing of the window for the caller to read.
 */
#include "imports/FormImportModelFile.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/TfrmModel.h"
#include "imports/kfgImportTransaction.h"
#include "util/kfgControls.h"
#include "util/kfgExchangeForms.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The ModelType the open window must have before actFilenameExecute enables the import.
constexpr int kImportBpmnModelType = 150;

// Without auto default, Enter elsewhere in the dialog does not press the button, and without a
// focus policy a click leaves the keyboard focus where it was.
QPushButton* importBigButton(QWidget* pParent, const char* pName)
{
    auto* button = new QPushButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(40);
    return button;
}

// The position is the key shared with valFile, txtFileCount, TextSingular and TextPlural, so a
// change of order here has to be made in the caption lists too. The names also end the object
// names: position 1 gives valFileTasks and txtFileTasks.
const char* const kImportCountNames[8] = {"Lanes", "Tasks", "Gateways", "Events", "Artifacts", "Transitions", "Associations",
                                    "Messages"};

}  // namespace

// Creates no controls: the widget and action pointers stay null until FBuildWindow runs, so
// nothing that touches them may be called before it. The default open dialog runner is set here
// and can be replaced afterwards.
TfrmImportModelFile::TfrmImportModelFile(kClassImportPlacement::eDialect pDialect, const QString& pName,
                                         QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , Placement(pDialect)
{
    setObjectName(pName);
    setModal(true);
    OnRunOpenDialog = [](QFileDialog* pDialog) { return pDialog->exec() == QDialog::Accepted; };
}

TfrmImportModelFile::~TfrmImportModelFile() = default;

// Looked up afresh at each call, so the answer follows the window that is open now. The cast gives
// null both when no window is open and when the open one is of another class, and callers have to
// test for it.
TfrmModel* TfrmImportModelFile::FModelWindow()
{
    kClassMainServices* services = kfgMainServices();
    return services ? qobject_cast<TfrmModel*>(services->pModelWindow) : nullptr;
}

// Creates the controls and then the actions, since the actions are tied to buttons that must exist
// by then. Apart from the captions of the three numbers and the dashes of the totals, texts are
// left to FSetCommonCaptions and the derived dialog.
void TfrmImportModelFile::FBuildWindow()
{
    const kExchangeFrame frame = kfgExchangeFrame(this);
    pnlForm = frame.pnlForm;
    pnlMenu = frame.pnlMenu;
    lblFormTitle = frame.lblFormTitle;
    QHBoxLayout* menu = frame.Menu;
    QVBoxLayout* column = frame.Column;
    QHBoxLayout* blocks = frame.Blocks;
    btnExecute = kfgBarButton(pnlMenu, menu, "btnExecute");
    btnFilename = kfgBarButton(pnlMenu, menu, "btnFilename");
    btnHelp = kfgBarButton(pnlMenu, menu, "btnHelp");
    btnClose = kfgBarButton(pnlMenu, menu, "btnClose");
    // Kept beyond the loop because the blocks later receive more than their common head: block 1
    // the contents panel, blocks 2 and 3 a closing stretch.
    std::array<QVBoxLayout*, 3> blockLayouts{};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        pnlBlock[i] = kfgExchangePanel(pnlForm, QStringLiteral("pnlBlock_") + n);
        auto* layout = new QVBoxLayout(pnlBlock[i]);
        layout->setContentsMargins(6, 6, 6, 6);
        auto* head = new QHBoxLayout;
        pnlNumber[i] = kfgExchangeText(pnlBlock[i], QStringLiteral("pnlNumber_") + n, n);
        pnlNumber[i]->setAutoFillBackground(true);
        pnlNumber[i]->setAlignment(Qt::AlignCenter);
        pnlNumber[i]->setMinimumSize(28, 28);
        pnlTitle[i] = kfgExchangeText(pnlBlock[i], QStringLiteral("pnlTitle_") + n);
        pnlTitle[i]->setAutoFillBackground(true);
        pnlTitle[i]->setMinimumHeight(28);
        head->addWidget(pnlNumber[i]);
        head->addWidget(pnlTitle[i], 1);
        layout->addLayout(head);
        txtPanel[i] = kfgExchangeText(pnlBlock[i], QStringLiteral("txtPanel_%11").arg(i + 1));
        layout->addWidget(txtPanel[i]);
        pnlPanel[i] = kfgExchangePanel(pnlBlock[i], QStringLiteral("pnlPanel_%11").arg(i + 1));
        layout->addWidget(pnlPanel[i]);
        blockLayouts[size_t(i)] = layout;
        blocks->addWidget(pnlBlock[i], 1);
    }

    // Block 1: the file and what it holds.
    auto* fileLayout = new QGridLayout(pnlPanel[0]);
    fileLayout->setContentsMargins(6, 6, 6, 6);
    txtFile = kfgExchangeText(pnlPanel[0], QStringLiteral("txtFile"));
    txtPath = kfgExchangeText(pnlPanel[0], QStringLiteral("txtPath"));
    lblFile = new QLineEdit(pnlPanel[0]);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblPath = new QLineEdit(pnlPanel[0]);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    // Both fields only display the choice; the path is changed through the open dialog and not by
    // typing.
    for (QLineEdit* field : {lblFile, lblPath}) {
        field->setReadOnly(true);
        field->setEnabled(false);
        field->setMinimumWidth(260);
    }
    btnFilenameBig = importBigButton(pnlPanel[0], "btnFilenameBig");
    fileLayout->addWidget(txtFile, 0, 0);
    fileLayout->addWidget(lblFile, 0, 1);
    fileLayout->addWidget(txtPath, 1, 0);
    fileLayout->addWidget(lblPath, 1, 1);
    fileLayout->addWidget(btnFilenameBig, 2, 0, 1, 2);
    txtFileContents = kfgExchangeText(pnlBlock[0], QStringLiteral("txtFileContents"));
    blockLayouts[0]->addWidget(txtFileContents);
    pnlPanel_12 = kfgExchangePanel(pnlBlock[0], QStringLiteral("pnlPanel_12"));
    blockLayouts[0]->addWidget(pnlPanel_12, 1);
    auto* countLayout = new QGridLayout(pnlPanel_12);
    countLayout->setContentsMargins(6, 6, 6, 6);
    // One row for each kind of element, the number at the left and its caption at the right. The
    // dash marks a total that has not been read, and FTotalsHide puts it back.
    for (int i = 0; i < 8; ++i) {
        valFile[size_t(i)] = kfgExchangeText(pnlPanel_12, QStringLiteral("valFile") + QLatin1String(kImportCountNames[i]),
                                             QStringLiteral("-"));
        valFile[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valFile[size_t(i)]->setMinimumWidth(48);
        txtFileCount[size_t(i)] =
            kfgExchangeText(pnlPanel_12, QStringLiteral("txtFile") + QLatin1String(kImportCountNames[i]));
        countLayout->addWidget(valFile[size_t(i)], i, 0);
        countLayout->addWidget(txtFileCount[size_t(i)], i, 1);
    }
    // Filled by the reader, never shown.
    totFileObjects = kfgExchangeText(pnlPanel_12, QStringLiteral("totFileObjects"), QStringLiteral("-"));
    totFileConnections = kfgExchangeText(pnlPanel_12, QStringLiteral("totFileConnections"), QStringLiteral("-"));
    totFileObjects->hide();
    totFileConnections->hide();

    // Block 2: the options, kept between showings.
    OptionsColumn = new QVBoxLayout(pnlPanel[1]);
    OptionsColumn->setContentsMargins(6, 6, 6, 6);
    ckbRuleOccurrence = new QCheckBox(pnlPanel[1]);
    ckbRuleOccurrence->setObjectName(QStringLiteral("ckbRuleOccurrence"));
    ckbRuleColors = new QCheckBox(pnlPanel[1]);
    ckbRuleColors->setObjectName(QStringLiteral("ckbRuleColors"));
    ckbRuleSizes = new QCheckBox(pnlPanel[1]);
    ckbRuleSizes->setObjectName(QStringLiteral("ckbRuleSizes"));
    // Checked once, at building. FormShow does not touch the boxes, so what the user unticks stays
    // unticked when the same dialog is shown again.
    for (QCheckBox* box : {ckbRuleOccurrence, ckbRuleColors, ckbRuleSizes}) {
        OptionsColumn->addWidget(box);
        box->setChecked(true);
    }
    blockLayouts[1]->addStretch(1);

    // Block 3: the import.
    auto* runLayout = new QVBoxLayout(pnlPanel[2]);
    runLayout->setContentsMargins(6, 6, 6, 6);
    btnExecuteBig = importBigButton(pnlPanel[2], "btnExecuteBig");
    runLayout->addWidget(btnExecuteBig);
    barExecution = new QProgressBar(pnlPanel[2]);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setTextVisible(false);
    // Hidden outside a run. FPlacementPrepare hands the bar to the placement, and
    // actExecuteExecute hides it again however the run ended.
    barExecution->hide();
    runLayout->addWidget(barExecution);
    runLayout->addStretch();
    blockLayouts[2]->addStretch(1);

    pnlMessage = kfgExchangeText(pnlForm, QStringLiteral("pnlMessage"));
    pnlMessage->setAutoFillBackground(true);
    pnlMessage->setMinimumHeight(28);
    column->addWidget(pnlMessage);

    actClose = kfgWindowAction(this, "actClose", {}, btnClose);
    actExecute = kfgWindowAction(this, "actExecute", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)},
                                 btnExecute);
    // The big button triggers the action instead of calling the method, so bar button, big button
    // and shortcut share one path.
    connect(btnExecuteBig, &QPushButton::clicked, actExecute, &QAction::trigger);
    actFilename = kfgWindowAction(this, "actFilename", {}, btnFilename);
    connect(btnFilenameBig, &QPushButton::clicked, actFilename, &QAction::trigger);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    // Passes each change of an action's enabled state to its buttons, the big ones included, which
    // have no other tie to it. Code that enables or disables should therefore address the action;
    // a button set directly would be overwritten at the next change.
    for (auto [action, buttons] : {std::pair<QAction*, QList<QWidget*>>{actClose, {btnClose}},
                                   {actExecute, {btnExecute, btnExecuteBig}},
                                   {actFilename, {btnFilename, btnFilenameBig}},
                                   {actHelp, {btnHelp}}})
        for (QWidget* button : buttons)
            connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actExecute, &QAction::triggered, this, [this] { actExecuteExecute(); });
    connect(actFilename, &QAction::triggered, this, [this] { actFilenameExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
}

// Needs the controls of FBuildWindow. The captions of the execute and file actions, the title of
// block 1 and the texts TextSpecifyFile, TextReading and TextUnreadable are not set here and
// remain for the derived dialog.
void TfrmImportModelFile::FSetCommonCaptions()
{
    const auto caption = [](QAction* pAction, QPushButton* pButton, const QString& pText, const QString& pHint) {
        pAction->setText(pText);
        pAction->setToolTip(pHint);
        if (pButton)
            pButton->setText(pText);
    };
    caption(actHelp, btnHelp, QStringLiteral("Ayuda"), QStringLiteral("Ayuda"));
    caption(actClose, btnClose, QStringLiteral("Volver"), QStringLiteral("Volver"));
    txtFile->setText(QStringLiteral("Nombre del archivo"));
    txtPath->setText(QStringLiteral("Directorio"));
    txtFileContents->setText(QStringLiteral("Contenido del archivo"));
    pnlTitle[1]->setText(QStringLiteral("DEFINIR OPCIONES"));
    txtPanel[1]->setText(QStringLiteral("NORMALIZAR OBJETOS"));
    ckbRuleOccurrence->setText(QStringLiteral("Crear ocurrencia si el objeto existe"));
    ckbRuleColors->setText(QStringLiteral("Convertir colores de los objetos"));
    ckbRuleSizes->setText(QStringLiteral("Convertir tamaños de los objetos"));
    pnlTitle[2]->setText(QStringLiteral("IMPORTAR MODELO"));
    txtPanel[2]->setText(QStringLiteral("IMPORTAR MODELO BPMN"));
    TextNotDefined = QStringLiteral("No definido");
    TextImporting = QStringLiteral("Importando modelo... Por favor espere");
    TextImported = QStringLiteral("Modelo importado con éxito");
    TextEnabled = QStringLiteral("Importación de modelo habilitada");
    // Same order as kImportCountNames, as is TextPlural below; FTotalsCaptions picks from both by
    // position.
    TextSingular = {QStringLiteral("Lane"),       QStringLiteral("Tarea"),      QStringLiteral("Gateway"),
                    QStringLiteral("Evento"),     QStringLiteral("Artefacto"),  QStringLiteral("Transición"),
                    QStringLiteral("Asociación"), QStringLiteral("Mensaje")};
    TextPlural = {QStringLiteral("Lanes"),        QStringLiteral("Tareas"),     QStringLiteral("Gateways"),
                  QStringLiteral("Eventos"),      QStringLiteral("Artefactos"), QStringLiteral("Transiciones"),
                  QStringLiteral("Asociaciones"), QStringLiteral("Mensajes")};
    // Only a placeholder is replaced by the translated text; the name of a file already chosen
    // survives a new setting of the captions.
    if (FileName.isEmpty() || FileName == QStringLiteral("Not defined"))
        FileName = TextNotDefined;
}

// Each text is skinned with the colour index of the surface it lies on, for example 6 for both the
// background and the text of a block title. Whoever changes the index of a background must change
// that of its text as well. Index 9 is read, so the skin has to hold at least ten colours.
void TfrmImportModelFile::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlMessage, pColors[3]);
    kfgSkinTextOn(pnlMessage, pColors[3]);
    for (int i = 0; i < 3; ++i) {
        kfgPaintBackground(pnlBlock[i], pColors[4]);
        kfgSkinTextOn(txtPanel[i], pColors[4]);
        kfgPaintBackground(pnlNumber[i], pColors[5]);
        kfgSkinTextOn(pnlNumber[i], pColors[5]);
        kfgPaintBackground(pnlTitle[i], pColors[6]);
        kfgSkinTextOn(pnlTitle[i], pColors[6]);
        kfgPaintBackground(pnlPanel[i], pColors[7]);
    }
    kfgSkinTextOn(txtFileContents, pColors[4]);
    kfgPaintBackground(pnlPanel_12, pColors[9]);
    for (QLineEdit* field : {lblFile, lblPath})
        kfgPaintBackground(field, pColors[9], QPalette::Base);
}

// The reset comes first and the centring after it, with the base class having handled the event
// before both.
void TfrmImportModelFile::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormShow();
    FormActivate();
}

// Brings the dialog back to the state with no file chosen, in the folder last stored under
// PathSection.
void TfrmImportModelFile::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FilePath = kfgGetLastPath(PathSection, PathSection);
    // FilePath carries its separator so that a name can be appended directly: "/models" becomes
    // "/models/". An empty path stays empty, since a lone slash would mean the root folder.
    if (!FilePath.isEmpty() && !FilePath.endsWith(QLatin1Char('/')))
        FilePath += QLatin1Char('/');
    FileName = TextNotDefined;
    FFileReset();
    FShowMessage(TextSpecifyFile);
    QApplication::restoreOverrideCursor();
}

// Imported and GivenUp only ever gather during a showing, so they have to be cleared here or a
// result of the previous showing would be reported again.
void TfrmImportModelFile::FormActivate()
{
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    Imported = false;
    GivenUp = false;
}

// DialogFileName is emptied along with the labels; otherwise cancelling the open dialog in a new
// showing would read the file of the earlier one. Execute is disabled because nothing has been
// read yet.
void TfrmImportModelFile::FFileReset()
{
    FileName = TextNotDefined;
    lblFile->setText(QLatin1Char(' ') + FileName);
    lblPath->setText(QLatin1Char(' ') + FilePath);
    DialogFileName.clear();
    FTotalsHide();
    actExecute->setEnabled(false);
}

// Resets the texts as well as hiding the labels, so totals of the previous file cannot reappear
// when the labels are shown again.
void TfrmImportModelFile::FTotalsHide()
{
    for (size_t i = 0; i < 8; ++i) {
        txtFileCount[i]->hide();
        valFile[i]->hide();
        valFile[i]->setText(QStringLiteral("-"));
    }
    totFileObjects->hide();
    totFileConnections->hide();
    totFileObjects->setText(QStringLiteral("-"));
    totFileConnections->setText(QStringLiteral("-"));
}

// To be called after the values are written, because the caption depends on the number's text.
// With "1" in the second row the caption is "Tarea"; with "0", "3" or the dash it is "Tareas".
void TfrmImportModelFile::FTotalsCaptions()
{
    for (size_t i = 0; i < 8; ++i) {
        txtFileCount[i]->setText(valFile[i]->text() == QStringLiteral("1") ? TextSingular[i] : TextPlural[i]);
        txtFileCount[i]->show();
        valFile[i]->show();
    }
}

// Processes pending events so that the text is painted before a long step blocks the window.
// Clicks waiting in the queue are delivered too, which is why the callers that start long work
// disable the actions before the first message.
void TfrmImportModelFile::FShowMessage(const QString& pText)
{
    pnlMessage->setText(QStringLiteral("  ") + pText);
    QApplication::processEvents();
}

void TfrmImportModelFile::actFilenameExecute()
{
    // All four actions are off while the dialog and the read last, because FShowMessage lets
    // queued events through.
    actExecute->setEnabled(false);
    actHelp->setEnabled(false);
    actClose->setEnabled(false);
    actFilename->setEnabled(false);
    {
        // Made for each use, so that no hidden dialog keeps watching a folder.
        QFileDialog dlgOpen(this);
        dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
        dlgOpen.setAcceptMode(QFileDialog::AcceptOpen);
        dlgOpen.setFileMode(QFileDialog::ExistingFile);
        dlgOpen.setNameFilter(OpenFilter);
        dlgOpen.setWindowTitle(kfgSpacedTitle(actFilename->toolTip(), true));
        kfgDialogNoResize(&dlgOpen);
        // Opens in the current folder, which FormShow took from the settings.
        dlgOpen.setDirectory(FilePath);
        // Without a runner, or after a cancel, DialogFileName keeps its value. A cancel after an
        // earlier choice in the same showing therefore reads that earlier file again in the next
        // step.
        if (OnRunOpenDialog && OnRunOpenDialog(&dlgOpen)) {
            const QStringList chosen = dlgOpen.selectedFiles();
            if (!chosen.isEmpty())
                DialogFileName = chosen.first();
        }
    }
    // The file is tested again since a name kept from before may no longer exist; then the user is
    // asked for a file and the import stays disabled.
    if (!DialogFileName.isEmpty() && QFileInfo(DialogFileName).isFile()) {
        FShowMessage(TextReading);
        FFileRead();
        TfrmModel* window = FModelWindow();
        // Everything must hold: an open window of the right model type, at least one node read,
        // and a file that could be read and imported. A readable file with no nodes leaves Execute
        // disabled and the status line blank.
        const bool enabled =
            window && window->ModelType == kImportBpmnModelType && FNodeCount() >= 1 && !FileUnreadable;
        actExecute->setEnabled(enabled);
        // A file that could not be read, or cannot be imported, has said so on the status line.
        if (enabled)
            FShowMessage(TextEnabled);
        else if (!FileUnreadable)
            FShowMessage(QString());
    } else {
        FShowMessage(TextSpecifyFile);
        actExecute->setEnabled(false);
    }
    // Execute is not switched on with the others: it keeps the state decided above.
    actHelp->setEnabled(true);
    actClose->setEnabled(true);
    actFilename->setEnabled(true);
}

// Called inside the transaction's steps, so a repeated attempt takes the options and the bar
// again.
void TfrmImportModelFile::FPlacementPrepare()
{
    Placement.RuleOccurrence = ckbRuleOccurrence->isChecked();
    Placement.RuleColors = ckbRuleColors->isChecked();
    Placement.RuleSizes = ckbRuleSizes->isChecked();
    Placement.Bar = barExecution;
}

// Runs the import, sorts out how it ended, and closes the dialog in every case. The caller learns
// the result from LastRunOK, LastFailure, Imported and GivenUp.
void TfrmImportModelFile::actExecuteExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    actExecute->setEnabled(false);
    actHelp->setEnabled(false);
    actClose->setEnabled(false);
    actFilename->setEnabled(false);
    FShowMessage(TextImporting);
    // Cleared before anything can fail, so an early end does not show the result of a previous
    // run.
    LastRunOK = false;
    LastFailure.clear();

    kClassMainServices* services = kfgMainServices();
    // Done before the transaction because it may take long or find that the run cannot start. A
    // text returned here means that no transaction is opened and the outcome is made up by hand
    // with that text.
    const QString unprepared = FImportPrepare();
    // One transaction for the whole import: the autosave waits for its end, and an import that
    // breaks off leaves nothing of itself in the repository nor in the window.
    const kImportOutcome outcome =
        !unprepared.isEmpty()
            ? kImportOutcome{false, unprepared, false, QString(), false}
            : kfgImportInTransaction(
                  services ? services->pConnection : nullptr, FModelWindow(), WindowBefore,
                  [this] {
                      // The steps may run more than once, so the failure text of an abandoned
                      // attempt is dropped first. What the steps return is the placement's failure
                      // text, empty when it reported none.
                      Placement.FailureText.clear();
                      FPlacementPrepare();
                      LastRunOK = FImportRun();
                      return Placement.FailureText;
                  },
                  // Each run places the whole file read: a deadlock's victim runs again as it is.
                  [] {});
    // Joined with the earlier value, so a later run in the same showing does not erase that an
    // earlier one was kept or given up.
    GivenUp = GivenUp || outcome.GivenUp;
    Imported = Imported || outcome.Kept;
    // A run that waited for other writers, or was given up in the wait, changed nothing, so its
    // reason is shown without the text about an import that broke off.
    if (outcome.WritersBusy || outcome.GivenUp) {
        LastFailure = outcome.Reason;
    } else if (outcome.Thrown) {
        // The repository's own words go to the log; the user reads why in his.
        if (!outcome.Failure.isEmpty())
            kfgLogError(outcome.Failure);
        // The user's wording is preferred and the technical text is the substitute. If both are
        // empty, the message says only that the import could not be completed and the model is
        // unchanged.
        const QString reason = outcome.Reason.isEmpty() ? outcome.Failure : outcome.Reason;
        LastFailure = reason.isEmpty()
                          ? QStringLiteral("La importación no pudo completarse.\r\n\r\nEl modelo queda como estaba antes.")
                          : QStringLiteral("La importación no pudo completarse: ") + reason
                                + QStringLiteral("\r\n\r\nEl modelo queda como estaba antes.");
    } else
        LastFailure = outcome.Failure;
    barExecution->hide();
    // A failure text outweighs LastRunOK: FImportRun may have returned true and the transaction
    // still have failed at its end. The wait cursor is taken off before the message box opens.
    if (!LastFailure.isEmpty()) {
        LastRunOK = false;
        QApplication::restoreOverrideCursor();
        FShowMessage(QString());
        kfgMessageError(LastFailure);
    } else if (LastRunOK) {
        // The folder is remembered only after an import that succeeded.
        kfgSetLastPath(PathSection, FilePath);
        QApplication::restoreOverrideCursor();
        FShowMessage(TextImported);
    } else {
        // FImportRun returned false without a failure text: no box is shown and the folder is not
        // stored.
        QApplication::restoreOverrideCursor();
    }
    // The actions are enabled again before closing because the same dialog object can be shown
    // again; FFileReset then disables Execute until a file is read.
    actExecute->setEnabled(true);
    actHelp->setEnabled(true);
    actClose->setEnabled(true);
    actFilename->setEnabled(true);
    close();
}

// Escape is taken before QDialog handles it, so it follows the same path as the close action.
void TfrmImportModelFile::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        actCloseExecute();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

// The window has no frame, so a press on the menu strip or on the title starts moving it. The
// event is still passed on and not swallowed.
bool TfrmImportModelFile::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlMenu || pWatched == lblFormTitle))
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmImportModelFile::actCloseExecute()
{
    close();
}

void TfrmImportModelFile::actHelpExecute()
{
    kfgShowHelpTopic(172);
}
