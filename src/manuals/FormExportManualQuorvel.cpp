/*
 * Builds and drives a modal dialog from which a PDD or a GAP document is published to Word, with a
 * chosen target file and a command to view the result. The constructor creates the actions, then
 * the buttons that carry them, and ends with FormCreate, which needs the finished widgets. A
 * cSetSource_ call stores the source and decides, through FSetSourceKind, which publish action the
 * two publish buttons carry. Activation resets the target, the lists and the chapter plan, but not
 * while Running is set. Running also turns a close request into CloseAfterRun, so the dialog stays
 * open during a run.
 */
#include "manuals/FormExportManualQuorvel.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"
#include "repository/kfgRecords.h"
#include "util/kfgCursors.h"
#include "util/kfgDialogs.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kQuorvelNotDefined = QStringLiteral("NOT DEFINED");
// The hints the main window gives its two commands; the captions are made from them.
const QString kQuorvelHintPDD = QStringLiteral("Crear documento de definición del proceso");
const QString kQuorvelHintGAP = QStringLiteral("Crear documento de GAP funcional");

// The icon is set on the action because a tool button follows its default action in text, icon and
// enabled state. Two buttons with one action therefore look alike and go grey together. With a
// null action the button is left plain; otherwise pParent must exist, as its style supplies the
// icon.
QToolButton* quorvelButton(QWidget* pParent, const char* pName, QAction* pAction, QStyle::StandardPixmap pIcon)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    if (pAction) {
        pAction->setIcon(pParent->style()->standardIcon(pIcon));
        button->setDefaultAction(pAction);
    }
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Actions come first because the buttons are made from them, and FormCreate comes last because it
// works on dlgSave, btnAbort, the labels and the status panel. The widgets and actions belong to
// their Qt parents, which delete them.
TfrmExportManualQuorvel::TfrmExportManualQuorvel(kClassMainServices* pServices, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      Services(pServices), MSWord(std::make_unique<kClassMSWord>())
{
    setObjectName(QStringLiteral("frmExportManualQuorvel"));
    setModal(true);
    // The edition text of this build names no firm.
    EditionText = QStringLiteral("-");

    auto makeAction = [this](const char* pName, const char* pCaption) {
        auto* action = new QAction(QString::fromUtf8(pCaption), this);
        action->setObjectName(QLatin1String(pName));
        action->setShortcutContext(Qt::WindowShortcut);
        // An action's shortcut works only while the action belongs to a widget; adding it to the
        // dialog keeps the key alive whether or not a button shows the action.
        addAction(action);
        return action;
    };
    actDefineTarget = makeAction("actDefineTarget", "&Change");
    actPublishPDD = makeAction("actPublishPDD", "   Create PDD document");
    actPublishGAP = makeAction("actPublishGAP", "   Create GAP document");
    actView = makeAction("actView", "View result");
    actHelp = makeAction("actHelp", "&Help");
    actClose = makeAction("actClose", "&Back");
    actAbort = makeAction("actAbort", "Abort");
    actPublishPDD->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    // Both publish actions use F2. Qt treats a key shared by two enabled actions as ambiguous and
    // triggers neither, so FSetSourceKind has to leave just one of them enabled.
    actPublishGAP->setShortcut(QKeySequence(Qt::Key_F2));
    actView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(actDefineTarget, &QAction::triggered, this, [this] { actDefineTargetExecute(); });
    connect(actPublishPDD, &QAction::triggered, this, [this] { actPublishPDDExecute(); });
    connect(actPublishGAP, &QAction::triggered, this, [this] { actPublishGAPExecute(); });
    connect(actView, &QAction::triggered, this, [this] { actViewExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actAbort, &QAction::triggered, this, [this] { actAbortExecute(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);

    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->addStretch();
    btnHelp = quorvelButton(pnlMenu, "btnHelp", actHelp, QStyle::SP_DialogHelpButton);
    btnView = quorvelButton(pnlMenu, "btnView", actView, QStyle::SP_FileDialogContentsView);
    btnPublish = quorvelButton(pnlMenu, "btnPublish", actPublishPDD, QStyle::SP_DialogSaveButton);
    btnClose = quorvelButton(pnlMenu, "btnClose", actClose, QStyle::SP_DialogCloseButton);
    // No button is made from actPublishGAP here, so it gets its icon by copy and FSetSourceKind
    // can swap it in without the buttons losing theirs. This must follow the creation of
    // btnPublish, which gives actPublishPDD its icon.
    actPublishGAP->setIcon(actPublishPDD->icon());
    for (QToolButton* button : {btnHelp, btnView, btnPublish, btnClose})
        menu->addWidget(button);
    outer->addWidget(pnlMenu);

    auto* groups = new QHBoxLayout;
    groups->setContentsMargins(8, 4, 8, 4);
    outer->addLayout(groups, 1);

    pnlDestination = new QGroupBox(this);
    pnlDestination->setObjectName(QStringLiteral("pnlDestination"));
    auto* destination = new QVBoxLayout(pnlDestination);
    pnlWhere = kfgHeadingBand(pnlDestination, "pnlWhere");
    txtTarget = kfgPlainLabel(pnlDestination, "txtTarget");
    txtTargetFile = kfgPlainLabel(pnlDestination, "txtTargetFile");
    lblFile = kfgShownValue(pnlDestination, "lblFile");
    txtTargetPath = kfgPlainLabel(pnlDestination, "txtTargetPath");
    lblPath = kfgShownValue(pnlDestination, "lblPath");
    btnTarget = quorvelButton(pnlDestination, "btnTarget", actDefineTarget, QStyle::SP_DirOpenIcon);
    btnTarget->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The list type is spelled out because the elements are of different widget classes, from
    // which the loop could not deduce one type. Its order is the order on the screen, top to
    // bottom.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{pnlWhere, txtTarget, txtTargetFile, lblFile, txtTargetPath, lblPath, btnTarget})
        destination->addWidget(widget);
    destination->addStretch();
    groups->addWidget(pnlDestination, 1);

    Panel9 = new QGroupBox(this);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    auto* result = new QGridLayout(Panel9);
    pnlPublish = kfgHeadingBand(Panel9, "pnlPublish");
    txtResults = kfgPlainLabel(Panel9, "txtResults");
    btnPublish2 = quorvelButton(Panel9, "btnPublish2", actPublishPDD, QStyle::SP_DialogSaveButton);
    btnView2 = quorvelButton(Panel9, "btnView2", actView, QStyle::SP_FileDialogContentsView);
    btnAbort = quorvelButton(Panel9, "btnAbort", actAbort, QStyle::SP_BrowserStop);
    lblProjectName = kfgPlainLabel(Panel9, "lblProjectName");
    lblProjectName->setText(QStringLiteral("Project name"));
    edtProjectName = new QLineEdit(Panel9);
    edtProjectName->setObjectName(QStringLiteral("edtProjectName"));
    edtProjectName->setMaxLength(80);
    barExecution = new QProgressBar(Panel9);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setRange(0, 100);
    barExecution->setTextVisible(false);
    barExecution->hide();
    result->addWidget(pnlPublish, 0, 0, 1, 2);
    result->addWidget(txtResults, 1, 0, 1, 2);
    // The abort button lies over the second publish button while a run lasts.
    result->addWidget(btnPublish2, 2, 0);
    result->addWidget(btnAbort, 2, 0);
    result->addWidget(btnView2, 2, 1);
    result->addWidget(lblProjectName, 3, 0, 1, 2);
    result->addWidget(edtProjectName, 4, 0, 1, 2);
    result->addWidget(barExecution, 5, 0, 1, 2);
    result->setRowStretch(6, 1);
    groups->addWidget(Panel9, 1);

    staMessage = new QStatusBar(this);
    staMessage->setObjectName(QStringLiteral("staMessage"));
    staMessage->setSizeGripEnabled(false);
    staPanel = new QLabel(staMessage);
    staPanel->setObjectName(QStringLiteral("staPanel"));
    staPanel->setTextFormat(Qt::PlainText);
    staPanel->setMinimumWidth(200);
    staMessage->addWidget(staPanel, 1);
    outer->addWidget(staMessage);

    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    // The dialog asks before overwriting and hides read-only files' state from the choice.
    dlgSave->setOption(QFileDialog::DontConfirmOverwrite, false);

    resize(589, 431);
    // QDialog emits finished for accept, reject and an ordinary close alike, so the lists are
    // emptied whichever way the dialog ends.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    FormCreate();
}

TfrmExportManualQuorvel::~TfrmExportManualQuorvel() = default;

// The queries are borrowed from Services, which must outlive the dialog's use of them.
void TfrmExportManualQuorvel::FormCreate()
{
    if (Services) {
        pQryExclusive = &Services->qryExclusive;
        pQryAux1 = &Services->qryAux1;
        pQryMain = &Services->qryMain;
    }
    IniSection = QStringLiteral("Export.Welbo");
    DocumentFile.clear();
    actView->setEnabled(false);
    TargetPath = kfgGetLastPath(IniSection, QStringLiteral("MS Word/"));
    // File names are appended straight to TargetPath, so "C:/Docs" must become "C:/Docs/". An
    // empty path stays empty, as a lone slash would mean the root folder.
    if (!TargetPath.isEmpty() && !TargetPath.endsWith(u'/'))
        TargetPath += u'/';
    TargetFile.clear();
    dlgSave->setDirectory(TargetPath);
    SaveFileName = TargetPath + TargetFile;
    kfgDialogNoResize(dlgSave);
    btnAbort->hide();
    FSetCaptions();
}

void TfrmExportManualQuorvel::FSetCaptions()
{
    actDefineTarget->setText(QStringLiteral("Definir archivo destino"));
    actPublishPDD->setText(QStringLiteral("  Crear especificación"));
    actView->setText(QStringLiteral("  Visualizar especificación"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Volver"));
    actAbort->setText(QStringLiteral("Abortar"));
    pnlWhere->setText(QStringLiteral("Definir donde"));
    pnlPublish->setText(QStringLiteral("Crear y visualizar"));
    txtTarget->setText(QStringLiteral("Destino"));
    txtTargetPath->setText(QStringLiteral("Directorio"));
    txtTargetFile->setText(QStringLiteral("Nombre del archivo"));
    txtResults->setText(QStringLiteral("Resultado"));
    dlgSave->setWindowTitle(QStringLiteral("Definir archivo destino"));
    dlgSave->setNameFilters(kfgDialogFilters(QStringLiteral("Documento Word|*.docx|Documento Word 97-2003|*.doc")));
    StatusWriting = QStringLiteral("Escribiendo elemento");
    StatusCreated = QStringLiteral("Especificación de proceso \r\n\r\n creada con éxito");
    StatusCancelled = QStringLiteral("Creación de especificación de proceso \r\n\r\n cancelada por el usuario");
    StatusPreparing = QStringLiteral("Preparando documento e formato da página");
    StatusCover = QStringLiteral("Criando Capa e Índice");
    // Reads back the caption set above and stores the result in the same label. Setting the plain
    // text first on each call keeps a spaced title from being spaced again.
    txtTarget->setText(kfgSpacedTitle(txtTarget->text(), false));
    txtResults->setText(kfgSpacedTitle(txtResults->text(), false));
    dlgSave->setWindowTitle(kfgSpacedTitle(dlgSave->windowTitle(), true));
    // The dialog appends this suffix to a name typed without one: "report" becomes "report.docx".
    DefaultExt = QStringLiteral("docx");
    dlgSave->setDefaultSuffix(DefaultExt);
    staPanel->clear();
    for (QAction* action : {actDefineTarget, actPublishPDD, actView, actHelp, actClose, actAbort})
        action->setToolTip(action->text());
    EmptyRowCount = 3;
    EmptyCellText = QStringLiteral("-");
}

// Runs on showing and on each window activation, so it can run twice in a row and again whenever
// the user returns to the dialog; whatever is added here must bear repetition.
void TfrmExportManualQuorvel::FormActivate()
{
    // A run keeps its chapter plan, lists and target: an activation meanwhile resets nothing.
    if (Running)
        return;
    kWaitCursor wait;
    kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
    FResetDialog();
}

bool TfrmExportManualQuorvel::FResetDialog()
{
    return quorvel::silent(false, [&] {
        staPanel->clear();
        FSetTarget(true);
        for (QStringList* list : {&ColWidths, &TitleAligns, &ColTitles, &CellAligns, &TableCells})
            list->clear();
        // The bound must match the size of both arrays, which are addressed by index;
        // SubchapterTitle below is walked as a whole.
        for (int chapter = 0; chapter < 10; ++chapter) {
            ChapterProgress[chapter] = 0;
            ChapterTitle[chapter].clear();
        }
        for (QString& title : SubchapterTitle)
            title.clear();
        return true;
    });
}

// Empties only the five table lists; source, target and chapter plan stay as they are.
void TfrmExportManualQuorvel::FormClose()
{
    quorvel::silent(false, [&] {
        for (QStringList* list : {&ColWidths, &TitleAligns, &ColTitles, &CellAligns, &TableCells})
            list->clear();
        return true;
    });
}

// The title comes from OnActionHint if one is installed, otherwise from pDefaultHint. pDocKind 2
// selects the GAP action, any other value the PDD action. Both buttons take the chosen action and
// the other one is disabled, so neither button nor shortcut can start the other document.
void TfrmExportManualQuorvel::FSetSourceKind(int pDocKind, const QString& pCommand, const QString& pDefaultHint)
{
    const QString hint = OnActionHint ? OnActionHint(pCommand) : pDefaultHint;
    setWindowTitle(kfgTitleText(hint, true, 3));
    QAction* publish = pDocKind == 2 ? actPublishGAP : actPublishPDD;
    btnPublish->setDefaultAction(publish);
    btnPublish2->setDefaultAction(publish);
    actPublishPDD->setEnabled(pDocKind != 2);
    actPublishGAP->setEnabled(pDocKind == 2);
    DocKind = pDocKind;
}

// pLevel says how deep the source reaches: below -1 only the database counts, at -1 the group is
// added, from 0 the model too. With all three IDs given and pLevel -1, GroupID is set and ModelID
// cleared. Group and model are judged separately, so a model can be set without a group.
bool TfrmExportManualQuorvel::cSetSource_PDD(const QString& pDatabaseID, const QString& pGroupID,
                                             const QString& pModelID, int pLevel)
{
    // Without a database the call ends before group, model and document kind are touched; these
    // keep their earlier values.
    if (pDatabaseID.isEmpty()) {
        DatabaseID.clear();
        DatabaseName = kQuorvelNotDefined;
        kfgMessageError(quorvel::kWordHeading + QStringLiteral("Sistema no puede \r\n \r\n exportar sin una fuente "));
        return false;
    }
    DatabaseID = pDatabaseID;
    DatabaseName = kfgGetDatabaseName(pQryAux1, DatabaseID);
    if (!pGroupID.isEmpty() && pLevel >= -1) {
        GroupID = pGroupID;
        GroupName = kfgGetGroupName(pQryAux1, GroupID);
    } else {
        GroupID.clear();
        GroupName = kQuorvelNotDefined;
    }
    if (!pModelID.isEmpty() && pLevel >= 0) {
        ModelID = pModelID;
        ModelName = kfgGetModelName(pQryAux1, ModelID);
    } else {
        ModelID.clear();
        ModelName = kQuorvelNotDefined;
    }
    FSetSourceKind(1, QStringLiteral("actExportCustomWord_PDD"), kQuorvelHintPDD);
    return true;
}

// Stores the object ID as given, even an empty one, and leaves database, group and model alone.
bool TfrmExportManualQuorvel::cSetSource_GAP(const QString& pObjectID)
{
    GapObjectID = pObjectID;
    FSetSourceKind(2, QStringLiteral("actExportCustomWord_GAP"), kQuorvelHintGAP);
    return true;
}

// The dialog opens on the current folder and file. FSetTarget runs after a cancel as well, then
// with the unchanged SaveFileName.
void TfrmExportManualQuorvel::actDefineTargetExecute()
{
    dlgSave->setDirectory(TargetPath);
    dlgSave->selectFile(TargetFile);
    const QString chosen = kfgRunFileDialog(dlgSave);
    // A cancelled dialog keeps the name it had.
    if (!chosen.isEmpty())
        SaveFileName = chosen;
    FSetTarget(false);
}

void TfrmExportManualQuorvel::actViewExecute()
{
    // Three characters or fewer, such as "C:/", cannot be a folder and a document name. FormCreate
    // leaves DocumentFile empty, so this also catches a view before a document is recorded.
    if (DocumentFile.size() <= 3) {
        kfgMessageWarning(quorvel::kWordHeading + QStringLiteral("Word no puede \r\n \r\n abrir el documento \r\n \r\n "));
        return;
    }
    quorvel::silent(false, [&] {
        MSWord = std::make_unique<kClassMSWord>();
        if (!MSWord->cWord_Start(false)) {
            kfgMessageError(quorvel::kWordNotStarted);
            return false;
        }
        // Word is placed over the dialog before it is maximized, because a maximized window fills
        // the screen it stands on.
        MSWord->cWord_SetWindowPos(x(), y(), width(), height());
        MSWord->cWord_Maximize();
        MSWord->cDocument_Open(DocumentFile);
        MSWord->cWord_BringToFront();
        return true;
    });
}

void TfrmExportManualQuorvel::actHelpExecute()
{
    kfgShowHelpTopic(187);
}

void TfrmExportManualQuorvel::actCloseExecute()
{
    close();
}

void TfrmExportManualQuorvel::actAbortExecute()
{
    // Only raises the flag; nothing stops until the run looks at it.
    AbortFlag = true;
}

bool TfrmExportManualQuorvel::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

void TfrmExportManualQuorvel::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Showing counts as an activation also where the platform activates no window by itself.
    FormActivate();
}

void TfrmExportManualQuorvel::closeEvent(QCloseEvent* pEvent)
{
    // Ignoring the event keeps the dialog open and finished unsent, so FormClose does not empty
    // the lists under the run. CloseAfterRun keeps the request.
    if (Running) {
        CloseAfterRun = true;
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

void TfrmExportManualQuorvel::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape is caught here because QDialog would answer it with reject(), which hides the dialog
    // without passing through closeEvent and its check of Running. During a run the key only notes
    // the wish to close and does not set AbortFlag.
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        if (Running)
            CloseAfterRun = true;
        else
            close();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
