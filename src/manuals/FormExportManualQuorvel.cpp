#include "manuals/FormExportManualQuorvel.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"
#include "util/kfgCursors.h"
#include "util/kfgForms.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hints the main window gives its two commands; the captions are made from them.
const QString kQuorvelHintPDD = QStringLiteral("Crear documento de definición del proceso");
const QString kQuorvelHintGAP = QStringLiteral("Crear documento de GAP funcional");

}  // namespace

TfrmExportManualQuorvel::TfrmExportManualQuorvel(kClassMainServices* pServices, QWidget* pParent)
    : kManualDialog(pServices, pParent,
                    Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::MSWindowsFixedSizeDialogHint),
      MSWord(std::make_unique<kClassMSWord>())
{
    setObjectName(QStringLiteral("frmExportManualQuorvel"));
    // The edition text of this build names no firm.
    EditionText = QStringLiteral("-");

    // The captions come with FSetCaptions; the GAP command keeps its own.
    FMakeCommonActions();
    actPublishPDD = FMakeAction("actPublishPDD");
    actPublishGAP = FMakeAction("actPublishGAP", QStringLiteral("   Create GAP document"));
    actPublishPDD->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    actPublishGAP->setShortcut(QKeySequence(Qt::Key_F2));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(actPublishPDD, &QAction::triggered, this, [this] { actPublishPDDExecute(); });
    connect(actPublishGAP, &QAction::triggered, this, [this] { actPublishGAPExecute(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);

    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->addStretch();
    btnHelp = FMakeButton(pnlMenu, "btnHelp", actHelp, QStyle::SP_DialogHelpButton);
    btnView = FMakeButton(pnlMenu, "btnView", actView, QStyle::SP_FileDialogContentsView);
    btnPublish = FMakeButton(pnlMenu, "btnPublish", actPublishPDD, QStyle::SP_DialogSaveButton);
    btnClose = FMakeButton(pnlMenu, "btnClose", actClose, QStyle::SP_DialogCloseButton);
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
    btnTarget = FMakeButton(pnlDestination, "btnTarget", actDefineTarget, QStyle::SP_DirOpenIcon);
    btnTarget->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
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
    btnPublish2 = FMakeButton(Panel9, "btnPublish2", actPublishPDD, QStyle::SP_DialogSaveButton);
    btnView2 = FMakeButton(Panel9, "btnView2", actView, QStyle::SP_FileDialogContentsView);
    btnAbort = FMakeButton(Panel9, "btnAbort", actAbort, QStyle::SP_BrowserStop);
    lblProjectName = kfgPlainLabel(Panel9, "lblProjectName");
    lblProjectName->setText(QStringLiteral("Project name"));
    edtProjectName = new QLineEdit(Panel9);
    edtProjectName->setObjectName(QStringLiteral("edtProjectName"));
    edtProjectName->setMaxLength(80);
    barExecution = FMakeProgressBar(Panel9);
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

    outer->addWidget(FMakeStatusLine());
    staPanel->setMinimumWidth(200);

    FMakeSaveDialog();

    resize(589, 431);
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    FormCreate();
}

TfrmExportManualQuorvel::~TfrmExportManualQuorvel() = default;

void TfrmExportManualQuorvel::FormCreate()
{
    if (Services) {
        pQryExclusive = &Services->qryExclusive;
        pQryAux1 = &Services->qryAux1;
        pQryMain = &Services->qryMain;
    }
    FCreateCommon(QStringLiteral("Export.Welbo"));
    FSetCaptions();
}

void TfrmExportManualQuorvel::FSetCaptions()
{
    FSetCommonCaptions(actPublishPDD, QStringLiteral("  Crear especificación"),
                       QStringLiteral("  Visualizar especificación"));
    StatusWriting = QStringLiteral("Escribiendo elemento");
    StatusCreated = QStringLiteral("Especificación de proceso \r\n\r\n creada con éxito");
    StatusCancelled = QStringLiteral("Creación de especificación de proceso \r\n\r\n cancelada por el usuario");
    StatusPreparing = QStringLiteral("Preparando documento e formato da página");
    StatusCover = QStringLiteral("Criando Capa e Índice");
    EmptyRowCount = 3;
    EmptyCellText = QStringLiteral("-");
}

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
    return kmanual::cSilent(false, [&] {
        staPanel->clear();
        FSetTarget(true);
        for (QStringList* list : {&ColWidths, &TitleAligns, &ColTitles, &CellAligns, &TableCells})
            list->clear();
        for (int chapter = 0; chapter < 10; ++chapter) {
            ChapterProgress[chapter] = 0;
            ChapterTitle[chapter].clear();
        }
        for (QString& title : SubchapterTitle)
            title.clear();
        return true;
    });
}

void TfrmExportManualQuorvel::FormClose()
{
    kmanual::cSilent(false, [&] {
        for (QStringList* list : {&ColWidths, &TitleAligns, &ColTitles, &CellAligns, &TableCells})
            list->clear();
        return true;
    });
}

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

bool TfrmExportManualQuorvel::cSetSource_PDD(const QString& pDatabaseID, const QString& pGroupID,
                                             const QString& pModelID, int pLevel)
{
    if (!FTakeSource(pQryAux1, pDatabaseID, pGroupID, pModelID, pLevel,
                     kWordHeading + QStringLiteral("Sistema no puede \r\n \r\n exportar sin una fuente ")))
        return false;
    FSetSourceKind(1, QStringLiteral("actExportCustomWord_PDD"), kQuorvelHintPDD);
    return true;
}

bool TfrmExportManualQuorvel::cSetSource_GAP(const QString& pObjectID)
{
    GapObjectID = pObjectID;
    FSetSourceKind(2, QStringLiteral("actExportCustomWord_GAP"), kQuorvelHintGAP);
    return true;
}

void TfrmExportManualQuorvel::actViewExecute()
{
    FOpenDocument(MSWord);
}

void TfrmExportManualQuorvel::actHelpExecute()
{
    kfgShowHelpTopic(187);
}

void TfrmExportManualQuorvel::actAbortExecute()
{
    AbortFlag = true;
}
