#include "manuals/FormExportManualWelbo.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "manuals/kWelboReading.h"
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
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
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

const QString kWelboNotDefined = QStringLiteral("NOT DEFINED");
const QString kWelboWordHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");

QToolButton* welboButton(QWidget* pParent, const char* pName, QAction* pAction, QStyle::StandardPixmap pIcon)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    pAction->setIcon(pParent->style()->standardIcon(pIcon));
    button->setDefaultAction(pAction);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

QLabel* welboLabel(QWidget* pParent, const char* pName, const QString& pStyle = QString())
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(pStyle.isEmpty() ? QStringLiteral("font-weight:bold;color:#3a3a3a;") : pStyle);
    return label;
}

// A box that only shows a value: read-only, disabled and out of the tab chain.
QLineEdit* welboShownValue(QWidget* pParent, const char* pName, const QString& pBackground)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(QLatin1String(pName));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setStyleSheet(QStringLiteral("background:%1;color:black;").arg(pBackground));
    return edit;
}

QFrame* welboBlock(QWidget* pParent, const char* pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(QLatin1String(pName));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setStyleSheet(QStringLiteral("QFrame#%1{background:rgb(213,225,239);border:1px solid rgb(139,177,224);}")
                             .arg(QLatin1String(pName)));
    return frame;
}

}  // namespace

TfrmExportManualWelbo::TfrmExportManualWelbo(kClassMainServices* pServices, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Services(pServices)
{
    setObjectName(QStringLiteral("frmExportManualWelbo"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#frmExportManualWelbo{background:rgb(176,187,212);}"));

    auto makeAction = [this](const char* pName) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(pName));
        action->setShortcutContext(Qt::WindowShortcut);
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
    // Escape is the form's own key (keyPressEvent), so that it also works during a run.
    connect(actDefineTarget, &QAction::triggered, this, [this] { actDefineTargetExecute(); });
    connect(actPublish, &QAction::triggered, this, [this] { actPublishExecute(); });
    connect(actView, &QAction::triggered, this, [this] { actViewExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actAbort, &QAction::triggered, this, [this] { actAbortExecute(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);

    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setMinimumHeight(48);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(4, 2, 4, 2);
    menu->addStretch();
    btnHelp = welboButton(pnlMenu, "btnHelp", actHelp, QStyle::SP_DialogHelpButton);
    btnView = welboButton(pnlMenu, "btnView", actView, QStyle::SP_FileDialogContentsView);
    btnPublish = welboButton(pnlMenu, "btnPublish", actPublish, QStyle::SP_DialogSaveButton);
    btnClose = welboButton(pnlMenu, "btnClose", actClose, QStyle::SP_DialogCloseButton);
    for (QToolButton* button : {btnHelp, btnView, btnPublish, btnClose})
        menu->addWidget(button);
    outer->addWidget(pnlMenu);

    auto* blocks = new QHBoxLayout;
    blocks->setContentsMargins(8, 0, 8, 0);
    blocks->setSpacing(8);
    outer->addLayout(blocks, 1);
    const QString header = QStringLiteral("background:rgb(234,234,234);font-weight:bold;color:#3a3a3a;padding:4px;");

    pnlDestination = welboBlock(this, "pnlDestination");
    auto* destination = new QGridLayout(pnlDestination);
    pnlWhere = welboLabel(pnlDestination, "pnlWhere", header);
    txtTarget = welboLabel(pnlDestination, "txtTarget");
    txtTargetFile = welboLabel(pnlDestination, "txtTargetFile");
    lblFile = welboShownValue(pnlDestination, "lblFile", QStringLiteral("white"));
    btnTarget = welboButton(pnlDestination, "btnTarget", actDefineTarget, QStyle::SP_DirOpenIcon);
    btnTarget->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnTarget->setFixedSize(40, 40);
    txtTargetPath = welboLabel(pnlDestination, "txtTargetPath");
    lblPath = welboShownValue(pnlDestination, "lblPath", QStringLiteral("rgb(213,225,239)"));
    destination->addWidget(pnlWhere, 0, 0, 1, 2);
    destination->addWidget(txtTarget, 1, 0, 1, 2);
    destination->addWidget(txtTargetFile, 2, 0, 1, 2);
    destination->addWidget(lblFile, 3, 0);
    destination->addWidget(btnTarget, 3, 1);
    destination->addWidget(txtTargetPath, 4, 0, 1, 2);
    destination->addWidget(lblPath, 5, 0, 1, 2);
    destination->setRowStretch(6, 1);
    blocks->addWidget(pnlDestination, 1);

    Panel9 = welboBlock(this, "Panel9");
    auto* result = new QGridLayout(Panel9);
    pnlPublish = welboLabel(Panel9, "pnlPublish", header);
    txtResults = welboLabel(Panel9, "txtResults");
    btnPublish2 = welboButton(Panel9, "btnPublish2", actPublish, QStyle::SP_DialogSaveButton);
    btnView2 = welboButton(Panel9, "btnView2", actView, QStyle::SP_FileDialogContentsView);
    btnAbort = welboButton(Panel9, "btnAbort", actAbort, QStyle::SP_BrowserStop);
    for (QToolButton* button : {btnPublish2, btnView2}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setMinimumSize(217, 40);
        button->setStyleSheet(QStringLiteral("font-weight:bold;"));
    }
    btnAbort->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnAbort->setFixedSize(40, 40);
    barExecution = new QProgressBar(Panel9);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setRange(0, 100);
    barExecution->setTextVisible(false);
    barExecution->hide();
    result->addWidget(pnlPublish, 0, 0);
    result->addWidget(txtResults, 1, 0);
    result->addWidget(btnPublish2, 2, 0);
    // The abort button lies over the left end of the create button while a run lasts.
    result->addWidget(btnAbort, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    result->addWidget(btnView2, 3, 0);
    result->addWidget(barExecution, 4, 0);
    result->setRowStretch(5, 1);
    blocks->addWidget(Panel9, 1);

    staMessage = new QStatusBar(this);
    staMessage->setObjectName(QStringLiteral("staMessage"));
    staMessage->setSizeGripEnabled(false);
    staMessage->setMinimumHeight(28);
    staPanel = new QLabel(staMessage);
    staPanel->setObjectName(QStringLiteral("staPanel"));
    staPanel->setTextFormat(Qt::PlainText);
    staMessage->addWidget(staPanel, 1);
    outer->addWidget(staMessage);

    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    dlgSave->setOption(QFileDialog::DontConfirmOverwrite, false);

    resize(589, 431);
    FormCreate();
}

// The three borrowed queries belong to the main window, which keeps them; the texts go with the
// object.
TfrmExportManualWelbo::~TfrmExportManualWelbo() = default;

void TfrmExportManualWelbo::FormCreate()
{
    Query = Services ? &Services->qryAux1 : nullptr;
    IniSection = QStringLiteral("Export.Welbo");
    DocumentFile.clear();
    actView->setEnabled(false);
    TargetPath = kfgGetLastPath(IniSection, QStringLiteral("MS Word/"));
    if (!TargetPath.isEmpty() && !TargetPath.endsWith(QLatin1Char('/')))
        TargetPath += QLatin1Char('/');
    TargetFile.clear();
    dlgSave->setDirectory(TargetPath);
    SaveFileName = TargetPath + TargetFile;
    kfgDialogNoResize(dlgSave);
    btnAbort->hide();
    FSetInterfaceTexts();
}

void TfrmExportManualWelbo::FSetInterfaceTexts()
{
    setWindowTitle(kfgSpacedTitle(OnActionCaption ? OnActionCaption() : QStringLiteral("Welbo"), true));
    actDefineTarget->setText(QStringLiteral("Definir archivo destino"));
    actPublish->setText(QStringLiteral("   Crear manual"));
    actView->setText(QStringLiteral("   Visualizar resultado"));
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
    dlgSave->setNameFilters({QStringLiteral("Documento Word (*.docx)"), QStringLiteral("Documento Word 97-2003 (*.doc)")});
    TextNameNotFound = QStringLiteral("Nombre no encontrado");
    txtTarget->setText(kfgSpacedTitle(txtTarget->text(), false));
    txtResults->setText(kfgSpacedTitle(txtResults->text(), false));
    dlgSave->setWindowTitle(kfgSpacedTitle(dlgSave->windowTitle(), true));
    DefaultExt = QStringLiteral("docx");
    dlgSave->setDefaultSuffix(DefaultExt);
    staPanel->clear();
    for (QAction* action : {actDefineTarget, actPublish, actView, actHelp, actClose, actAbort})
        action->setToolTip(action->text());
}

bool TfrmExportManualWelbo::cSetSource(const QString& pDatabaseID, const QString& pGroupID, int pLevel,
                                       const QString& pModelID)
{
    if (pDatabaseID.isEmpty()) {
        DatabaseID.clear();
        DatabaseName = kWelboNotDefined;
        kfgMessageError(QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "));
        return false;
    }
    DatabaseID = pDatabaseID;
    DatabaseName = kfgGetDatabaseName(Query, DatabaseID);
    if (!pGroupID.isEmpty() && pLevel >= -1) {
        GroupID = pGroupID;
        GroupName = kfgGetGroupName(Query, GroupID);
    } else {
        GroupID.clear();
        GroupName = kWelboNotDefined;
    }
    if (!pModelID.isEmpty() && pLevel >= 0) {
        ModelID = pModelID;
        ModelName = kfgGetModelName(Query, ModelID);
    } else {
        ModelID.clear();
        ModelName = kWelboNotDefined;
    }
    // The caption may have been given after the form was made.
    setWindowTitle(kfgSpacedTitle(OnActionCaption ? OnActionCaption() : QStringLiteral("Welbo"), true));
    return true;
}

void TfrmExportManualWelbo::FormActivate()
{
    // A message box inside a run gives the activation back: the target chosen for the run stays.
    if (Running)
        return;
    kWaitCursor wait;
    kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
    staPanel->clear();
    FSetTarget(true);
}

void TfrmExportManualWelbo::FSetTarget(bool pNewName)
{
    const auto folderOf = [](const QString& pPath) {
        const int slash = pPath.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : pPath.left(slash + 1);
    };
    if (pNewName) {
        for (int n = 0;; ++n) {
            TargetFile = FGetBaseFileName() + (n > 0 ? QStringLiteral(" (%1)").arg(n) : QString()) + QLatin1Char('.') +
                         DefaultExt;
            TargetPath = folderOf(SaveFileName);
            dlgSave->setDirectory(TargetPath);
            SaveFileName = TargetPath + TargetFile;
            if (!QFileInfo::exists(SaveFileName))
                break;
        }
        dlgSave->selectFile(TargetFile);
    } else {
        TargetFile = QFileInfo(SaveFileName).fileName();
        TargetPath = folderOf(SaveFileName);
    }
    lblFile->setText(TargetFile);
    lblPath->setText(TargetPath);
}

void TfrmExportManualWelbo::FProgress_Show(const QString& pText, int pPosition)
{
    staPanel->setText(QStringLiteral("  ") + pText);
    if (pPosition >= 0)
        barExecution->setValue(pPosition);
    if (OnShowProgress)
        OnShowProgress(pText, pPosition);
    QApplication::processEvents();
}

void TfrmExportManualWelbo::actDefineTargetExecute()
{
    dlgSave->setDirectory(TargetPath);
    dlgSave->selectFile(TargetFile);
    const QString chosen = kfgRunFileDialog(dlgSave);
    // A cancelled dialog keeps the name it had.
    if (!chosen.isEmpty())
        SaveFileName = chosen;
    FSetTarget(false);
}

void TfrmExportManualWelbo::actPublishExecute()
{
    if (Running)
        return;
    barExecution->setValue(0);
    barExecution->show();
    btnAbort->show();
    btnAbort->raise();
    for (QAction* action : {actPublish, actView, actHelp, actClose})
        action->setEnabled(false);
    pnlDestination->setEnabled(false);
    AbortRequested = false;
    Running = true;
    bool done = false;
    {
        kWaitCursor wait;
        done = FCreateManual();
        if (done)
            DocumentFile = SaveFileName;
    }
    Running = false;
    if (AbortRequested) {
        kfgMessageInfo(QStringLiteral(" Criación de documentación Word abortada "));
    } else if (done) {
        FProgress_Show(QStringLiteral("Manual de processos criado"), 100);
        kfgMessageInfo(QStringLiteral("Manual de processos criado"));
    }
    kfgSetLastPath(IniSection, TargetPath);
    btnAbort->hide();
    for (QAction* action : {actPublish, actView, actHelp, actClose})
        action->setEnabled(true);
    pnlDestination->setEnabled(true);
    barExecution->hide();
    staPanel->setText(QStringLiteral("  "));
    if (CloseAfterRun) {
        CloseAfterRun = false;
        close();
    }
}

void TfrmExportManualWelbo::actViewExecute()
{
    try {
        kClassMSWord word;
        if (DocumentFile.size() < 4) {
            kfgMessageWarning(kWelboWordHeading + QStringLiteral("Word no puede \r\n \r\n abrir el documento \r\n \r\n "));
            return;
        }
        if (!word.cWord_Start(false)) {
            kfgMessageError(kWelboWordHeading +
                            QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n Chequear si el Word está instalado "));
            return;
        }
        word.cWord_SetWindowPos(x(), y(), width(), height());
        word.cWord_Maximize();
        word.cDocument_Open(DocumentFile);
        word.cWord_BringToFront();
    } catch (...) {
    }
}

void TfrmExportManualWelbo::actHelpExecute()
{
    kfgShowHelpTopic(186);
}

void TfrmExportManualWelbo::actCloseExecute()
{
    close();
}

void TfrmExportManualWelbo::actAbortExecute()
{
    AbortRequested = true;
}

bool TfrmExportManualWelbo::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

void TfrmExportManualWelbo::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Showing counts as an activation also where the platform activates no window by itself.
    FormActivate();
}

void TfrmExportManualWelbo::closeEvent(QCloseEvent* pEvent)
{
    // A run in progress ends first; the dialog closes after it.
    if (Running) {
        CloseAfterRun = true;
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

void TfrmExportManualWelbo::keyPressEvent(QKeyEvent* pEvent)
{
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
