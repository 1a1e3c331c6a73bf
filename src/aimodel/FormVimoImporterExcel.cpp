/*
 * A modal, frameless dialog that brings a whole project from an Excel workbook into the database
 * in two steps: read and check the file, then import it. Importer does the work; the dialog lends
 * it a query, the explorer tree and the labels for its results, and drives it through actions
 * shared by buttons and shortcuts. Showing the dialog resets everything and leaves the import
 * disabled until FReadFile gets a workbook approved. After a successful import the explorer tree
 * is extended, the rights are loaded again if a view was created, and the folder is remembered.
 */
#include "aimodel/FormVimoImporterExcel.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "explorer/kClassExplorerServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgControls.h"
#include "util/kfgDialogs.h"
#include "util/kfgExchangeForms.h"
#include "util/kfgForms.h"
#include "util/kfgCommandStop.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The last used folder is read from this section when the dialog is shown and saved to it after a
// successful import.
const QString kIniSection = QStringLiteral("Project.Excel.Import");

QLabel* importerCounter(QWidget* pParent, const QString& pName)
{
    QLabel* value = kfgExchangeText(pParent, pName);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(90);
    return value;
}

// A panel-like label of the sheet rows and the project name: it paints its own background.
QLabel* importerPanelText(QWidget* pParent, const QString& pName)
{
    QLabel* label = kfgExchangeText(pParent, pName);
    label->setAutoFillBackground(true);
    label->setMinimumHeight(24);
    return label;
}

// Makes a folder end in a slash so that a file name can be appended directly: "C:/Data" becomes
// "C:/Data/", while "C:/Data/" stays as it is. An empty folder stays empty, since a lone slash
// would mean the root.
QString importerFolder(QString pFolder)
{
    if (!pFolder.isEmpty() && !pFolder.endsWith(QLatin1Char('/')))
        pFolder += QLatin1Char('/');
    return pFolder;
}

}  // namespace

// Builds the widgets first, then the actions, then hands the labels to the importer, and sets the
// captions last. That order is needed: the importer is given pointers to finished labels, and
// FSetCaptions writes to nearly every widget and action, so they must exist by then.
TfrmVimoImporterExcel::TfrmVimoImporterExcel(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmVimoImporterExcel"));
    setModal(true);

    const kExchangeFrame frame = kfgExchangeFrame(this);
    pnlForm = frame.pnlForm;
    pnlMenu = frame.pnlMenu;
    lblFormTitle = frame.lblFormTitle;
    btnMenuReadFile = kfgBarButton(pnlMenu, frame.Menu, "btnMenuReadFile");
    btnMenuImport = kfgBarButton(pnlMenu, frame.Menu, "btnMenuImport");
    btnMenuHelp = kfgBarButton(pnlMenu, frame.Menu, "btnMenuHelp");
    btnMenuClose = kfgBarButton(pnlMenu, frame.Menu, "btnMenuClose");

    // Builds one numbered block and returns its layout, to which the caller adds the sections
    // below the head row. The number also forms the object names: "1" gives pnlBlock_1,
    // pnlNumber_1 and pnlTitle_1. Both blocks are added with the same stretch, so they share the
    // space evenly.
    const auto block = [&](const QString& pNumber, QFrame*& pBlock, QLabel*& pNumberLabel, QLabel*& pTitle) {
        pBlock = kfgExchangePanel(pnlForm, QStringLiteral("pnlBlock_") + pNumber);
        auto* layout = new QVBoxLayout(pBlock);
        layout->setContentsMargins(6, 6, 6, 6);
        auto* head = new QHBoxLayout;
        pNumberLabel = kfgExchangeText(pBlock, QStringLiteral("pnlNumber_") + pNumber, pNumber);
        pNumberLabel->setAutoFillBackground(true);
        pNumberLabel->setAlignment(Qt::AlignCenter);
        pNumberLabel->setMinimumSize(28, 28);
        pTitle = kfgExchangeText(pBlock, QStringLiteral("pnlTitle_") + pNumber);
        pTitle->setAutoFillBackground(true);
        pTitle->setMinimumHeight(28);
        head->addWidget(pNumberLabel);
        head->addWidget(pTitle, 1);
        layout->addLayout(head);
        frame.Blocks->addWidget(pBlock, 1);
        return layout;
    };
    // Adds a caption with an empty panel under it. The owner is found through the layout's parent
    // widget, which works because the block's layout was installed on its panel when it was
    // created.
    const auto captioned = [](QVBoxLayout* pBlock, QLabel*& pCaption, const QString& pCaptionName, QFrame*& pPanel,
                              const QString& pPanelName) {
        QWidget* owner = pBlock->parentWidget();
        pCaption = kfgExchangeText(owner, pCaptionName);
        pPanel = kfgExchangePanel(owner, pPanelName);
        pBlock->addWidget(pCaption);
        pBlock->addWidget(pPanel);
    };
    // In a QDialog a push button is an auto-default button that Enter can press. Switching that
    // off and refusing the focus keeps a stray key from starting a read or an import.
    const auto bigButton = [](QWidget* pParent, const char* pName) {
        auto* button = new QPushButton(pParent);
        button->setObjectName(QLatin1String(pName));
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(36);
        return button;
    };

    // Block 1: the workbook and what the check found in it.
    QVBoxLayout* first = block(QStringLiteral("1"), pnlBlock_1, pnlNumber_1, pnlTitle_1);
    captioned(first, txtPanel_11, QStringLiteral("txtPanel_11"), pnlPanel_11, QStringLiteral("pnlPanel_11"));
    auto* fileLayout = new QGridLayout(pnlPanel_11);
    fileLayout->setContentsMargins(6, 6, 6, 6);
    btnReadFile = bigButton(pnlPanel_11, "btnReadFile");
    fileLayout->addWidget(btnReadFile, 0, 0, 1, 2);
    // Makes a framed field for the folder or the file name. The event filter is what makes the
    // label clickable: its events pass through eventFilter, where a press can lead to the read
    // action, and the hand cursor announces this.
    const auto shownName = [this](const QString& pPanelName, QFrame*& pPanel, const QString& pLabelName,
                                  QLabel*& pLabel) {
        pPanel = kfgExchangePanel(pnlPanel_11, pPanelName);
        auto* inner = new QHBoxLayout(pPanel);
        inner->setContentsMargins(4, 2, 4, 2);
        pLabel = kfgExchangeText(pPanel, pLabelName);
        pLabel->setMinimumWidth(300);
        pLabel->setCursor(Qt::PointingHandCursor);
        pLabel->installEventFilter(this);
        inner->addWidget(pLabel);
    };
    txtFilePath = kfgExchangeText(pnlPanel_11, QStringLiteral("txtFilePath"));
    shownName(QStringLiteral("pnlDirectory"), pnlDirectory, QStringLiteral("lblDirectory"), lblDirectory);
    txtFileFilename = kfgExchangeText(pnlPanel_11, QStringLiteral("txtFileFilename"));
    shownName(QStringLiteral("pnlFilename"), pnlFilename, QStringLiteral("lblFilename"), lblFilename);
    fileLayout->addWidget(txtFilePath, 1, 0);
    fileLayout->addWidget(pnlDirectory, 1, 1);
    fileLayout->addWidget(txtFileFilename, 2, 0);
    fileLayout->addWidget(pnlFilename, 2, 1);
    fileLayout->setColumnStretch(1, 1);

    captioned(first, txtPanel_12, QStringLiteral("txtPanel_12"), pnlPanel_12, QStringLiteral("pnlPanel_12"));
    auto* content = new QGridLayout(pnlPanel_12);
    content->setContentsMargins(6, 6, 6, 6);
    pnlWorksheet1_Name = importerPanelText(pnlPanel_12, QStringLiteral("pnlWorksheet1_Name"));
    pnlWorksheet1_Result = importerPanelText(pnlPanel_12, QStringLiteral("pnlWorksheet1_Result"));
    pnlWorksheet2_Name = importerPanelText(pnlPanel_12, QStringLiteral("pnlWorksheet2_Name"));
    pnlWorksheet2_Result = importerPanelText(pnlPanel_12, QStringLiteral("pnlWorksheet2_Result"));
    for (QLabel* result : {pnlWorksheet1_Result, pnlWorksheet2_Result}) {
        result->setAlignment(Qt::AlignCenter);
        result->setMinimumWidth(90);
    }
    txtSourceGroups = kfgExchangeText(pnlPanel_12, QStringLiteral("txtSourceGroups"));
    txtSourceDiagrams = kfgExchangeText(pnlPanel_12, QStringLiteral("txtSourceDiagrams"));
    txtSourceObjects = kfgExchangeText(pnlPanel_12, QStringLiteral("txtSourceObjects"));
    txtQuantGroup = importerCounter(pnlPanel_12, QStringLiteral("txtQuantGroup"));
    txtQuantModel = importerCounter(pnlPanel_12, QStringLiteral("txtQuantModel"));
    txtQuantObj = importerCounter(pnlPanel_12, QStringLiteral("txtQuantObj"));
    content->addWidget(pnlWorksheet1_Name, 0, 0);
    content->addWidget(pnlWorksheet1_Result, 0, 1);
    content->addWidget(txtSourceGroups, 1, 0);
    content->addWidget(txtQuantGroup, 1, 1);
    content->addWidget(txtSourceDiagrams, 2, 0);
    content->addWidget(txtQuantModel, 2, 1);
    content->addWidget(pnlWorksheet2_Name, 3, 0);
    content->addWidget(pnlWorksheet2_Result, 3, 1);
    content->addWidget(txtSourceObjects, 4, 0);
    content->addWidget(txtQuantObj, 4, 1);
    content->setColumnStretch(0, 1);
    // Takes up the spare height, so the sections stay together at the top when the other block is
    // taller.
    first->addStretch();

    // Block 2: the options, the import and what it wrote.
    QVBoxLayout* second = block(QStringLiteral("2"), pnlBlock_2, pnlNumber_2, pnlTitle_2);
    captioned(second, txtPanel_21, QStringLiteral("txtPanel_21"), pnlPanel_21, QStringLiteral("pnlPanel_21"));
    auto* runLayout = new QVBoxLayout(pnlPanel_21);
    runLayout->setContentsMargins(6, 6, 6, 6);
    btnImport = bigButton(pnlPanel_21, "btnImport");
    runLayout->addWidget(btnImport);
    pnlImportOptions = kfgExchangePanel(pnlPanel_21, QStringLiteral("pnlImportOptions"));
    auto* options = new QVBoxLayout(pnlImportOptions);
    options->setContentsMargins(6, 4, 6, 4);
    ckbNormalizeNames = new QCheckBox(pnlImportOptions);
    ckbNormalizeNames->setObjectName(QStringLiteral("ckbNormalizeNames"));
    ckbAddIdentifier = new QCheckBox(pnlImportOptions);
    ckbAddIdentifier->setObjectName(QStringLiteral("ckbAddIdentifier"));
    options->addWidget(ckbNormalizeNames);
    options->addWidget(ckbAddIdentifier);
    runLayout->addWidget(pnlImportOptions);

    captioned(second, txtPanel_22, QStringLiteral("txtPanel_22"), pnlPanel_22, QStringLiteral("pnlPanel_22"));
    auto* result = new QGridLayout(pnlPanel_22);
    result->setContentsMargins(6, 6, 6, 6);
    pnlProjectName = importerPanelText(pnlPanel_22, QStringLiteral("pnlProjectName"));
    result->addWidget(pnlProjectName, 0, 0, 1, 2);
    // Adds a caption and its count as one row of the result grid. Rows start at 1 because the
    // project name fills row 0 across both columns.
    const auto counter = [&](int pRow, QLabel*& pCaption, const QString& pCaptionName, QLabel*& pValue,
                             const QString& pValueName) {
        pCaption = kfgExchangeText(pnlPanel_22, pCaptionName);
        pValue = importerCounter(pnlPanel_22, pValueName);
        result->addWidget(pCaption, pRow, 0);
        result->addWidget(pValue, pRow, 1);
    };
    counter(1, txtTargetGroups, QStringLiteral("txtTargetGroups"), txtQuantOKGroup, QStringLiteral("txtQuantOKGroup"));
    counter(2, txtTargetDiagrams, QStringLiteral("txtTargetDiagrams"), txtQuantOKModel, QStringLiteral("txtQuantOKModel"));
    counter(3, txtTargetObjects, QStringLiteral("txtTargetObjects"), txtQuantOKObj, QStringLiteral("txtQuantOKObj"));
    counter(4, txtTargetObjOccs, QStringLiteral("txtTargetObjOccs"), txtQuantOKObjOcc, QStringLiteral("txtQuantOKObjOcc"));
    counter(5, txtTargetRelationships, QStringLiteral("txtTargetRelationships"), txtQuantOKCxn,
            QStringLiteral("txtQuantOKCxn"));
    result->setColumnStretch(0, 1);
    second->addStretch();

    pnlMessage = kfgExchangeText(pnlForm, QStringLiteral("pnlMessage"));
    pnlMessage->setAutoFillBackground(true);
    pnlMessage->setMinimumHeight(28);
    frame.Column->addWidget(pnlMessage);

    actReadFile = kfgWindowAction(this, "actReadFile", {}, btnMenuReadFile);
    connect(btnReadFile, &QPushButton::clicked, actReadFile, &QAction::trigger);
    actImport = kfgWindowAction(this, "actImport", {QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))},
                                btnMenuImport);
    connect(btnImport, &QPushButton::clicked, actImport, &QAction::trigger);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnMenuHelp);
    actClose = kfgWindowAction(this, "actClose", {}, btnMenuClose);
    // The rest of the class enables and disables the actions only; these connections carry the
    // state to each button, including the big ones inside the blocks. A new button for an existing
    // action must be added to this list, or it would stay clickable while its action is off.
    for (auto [action, buttons] : {std::pair<QAction*, QList<QWidget*>>{actReadFile, {btnMenuReadFile, btnReadFile}},
                                   {actImport, {btnMenuImport, btnImport}},
                                   {actHelp, {btnMenuHelp}},
                                   {actClose, {btnMenuClose}}})
        for (QWidget* button : buttons)
            connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(actReadFile, &QAction::triggered, this, [this] { actReadFileExecute(); });
    connect(actImport, &QAction::triggered, this, [this] { actImportExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });

    // What the main window lends: the importer works on its second auxiliary query and adds the
    // new nodes to its explorer tree.
    QTreeWidget* explorerTree = nullptr;
    // The queries and the tree are borrowed, not owned, so the main services must live as long as
    // the dialog uses them. Without the explorer services the tree stays null, and without a query
    // FImportInTransaction refuses to run.
    if (kClassMainServices* services = kfgMainServices()) {
        QueryImport = &services->qryAux2;
        QueryMain = &services->qryMain;
        if (const kClassExplorerServices* explorer = kfgExplorerServices())
            explorerTree = explorer->ProcessExplorer.Tree;
    }
    Importer.cSetEnvironment(QueryImport, explorerTree, pnlMessage);
    // The labels are handed over once here; later calls such as cReset and FClearImportDisplay
    // pass none. Their order tells the importer which label is which: the two sheet results first,
    // then the counts of groups, models and objects.
    Importer.cSetSourceDisplay(pnlWorksheet1_Result, pnlWorksheet2_Result, txtQuantGroup, txtQuantModel, txtQuantObj);
    Importer.cSetImportDisplay(pnlProjectName, txtQuantOKGroup, txtQuantOKModel, txtQuantOKObj, txtQuantOKObjOcc,
                               txtQuantOKCxn);
    FIniSection = kIniSection;
    FSetCaptions();
}

TfrmVimoImporterExcel::~TfrmVimoImporterExcel() = default;

// Sets the captions and also fills the Msg texts that the other methods show. It has to run before
// the dialog is shown, because FormActivate already uses MsgNoFile and MsgAskFile.
void TfrmVimoImporterExcel::FSetCaptions()
{
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Importar proyecto completo"), true));
    // The hint gets the same text as the caption. It stays unchanged when the caption is altered
    // later, and the file dialog takes its title from the read action's hint.
    const auto caption = [](QAction* pAction, const QString& pText) {
        pAction->setText(pText);
        pAction->setToolTip(pText);
    };
    caption(actReadFile, QStringLiteral("Definir archivo MS-Excel"));
    caption(actImport, QStringLiteral("Iniciar importación del proyecto"));
    caption(actHelp, QStringLiteral("Ayuda"));
    caption(actClose, QStringLiteral("Volver"));
    pnlTitle_1->setText(kfgTitleText(QStringLiteral("LEER ARCHIVO"), true, 0));
    txtPanel_11->setText(kfgTitleText(QStringLiteral("ARCHIVO MS-EXCEL FORMATEADO"), false, 0));
    txtFilePath->setText(QStringLiteral("Directorio"));
    txtFileFilename->setText(QStringLiteral("Nombre del archivo"));
    txtPanel_12->setText(kfgTitleText(QStringLiteral("CONTENIDO DEL ARCHIVO MS-EXCEL"), false, 0));
    pnlWorksheet1_Name->setText(QStringLiteral("  Estructura hoja Proyecto"));
    txtSourceGroups->setText(QStringLiteral("Cantidad de Grupos"));
    txtSourceDiagrams->setText(QStringLiteral("Cantidad de Modelos"));
    pnlWorksheet2_Name->setText(QStringLiteral("  Estructura hoja Modelos"));
    txtSourceObjects->setText(QStringLiteral("Cantidad de Objetos"));
    pnlTitle_2->setText(kfgTitleText(QStringLiteral("IMPORTAR PROYECTO"), true, 0));
    pnlImportOptions->setToolTip(QStringLiteral("Opciones para importación del proyecto"));
    ckbNormalizeNames->setText(QStringLiteral("Normalizar nombres para todo contenido"));
    ckbAddIdentifier->setText(QStringLiteral("Agregar Identificador a los nombres"));
    txtPanel_21->setText(kfgTitleText(QStringLiteral("PROYECTO VIMO"), false, 0));
    txtPanel_22->setText(kfgTitleText(QStringLiteral("CONTENIDO DEL PROYECTO IMPORTADO"), false, 0));
    pnlProjectName->setText(QStringLiteral("Nombre del proyecto"));
    txtTargetGroups->setText(QStringLiteral("Cantidad de Grupos"));
    txtTargetDiagrams->setText(QStringLiteral("Cantidad de Modelos"));
    txtTargetObjects->setText(QStringLiteral("Cantidad de Objetos"));
    txtTargetObjOccs->setText(QStringLiteral("Cantidad de Ocurrencias"));
    txtTargetRelationships->setText(QStringLiteral("Cantidad de Conexiones"));
    MsgNoFile = QStringLiteral("Archivo no definido");
    MsgAskFile = QStringLiteral("Por favor, defina el archivo MS-Excel para importar");
    MsgAnalysing = QStringLiteral("Analizando contenido del archivo MS-Excel... Por favor espere");
    MsgApproved = QStringLiteral("Archivo MS-Excel aprobado - Importación habilitada");
    MsgNotApproved = QStringLiteral("Importação não habilitada");
    MsgImporting = QStringLiteral("Iniciando importación del proyecto... Por favor espere");
    MsgUpdatingExplorer = QStringLiteral("Actualizando Process Explorer con el proyecto importado");
    MsgDone = QStringLiteral("Importación del proyecto completada con éxito");
    MsgFailed = QStringLiteral("Error al intentar importar el proyecto a VIMO");

    setWindowTitle(kfgTitleText(QStringLiteral("Importar proyecto completo"), true, 3));
    // The import's caption stands four blanks in on its buttons; its hint does not.
    actImport->setText(QStringLiteral("    ") + actImport->text());
    // The buttons are filled last, from the actions, so that both import buttons get the indented
    // caption. A caption changed on an action after this point has to be copied again.
    btnMenuReadFile->setText(actReadFile->text());
    btnReadFile->setText(actReadFile->text());
    btnMenuImport->setText(actImport->text());
    btnImport->setText(actImport->text());
    btnMenuHelp->setText(actHelp->text());
    btnMenuClose->setText(actClose->text());
}

// Paints from the outside in with the skin's entries 0 to 7: window, form, title bar, message bar,
// blocks, numbers, block titles, inner panels. Each text is given the colour of the background it
// stands on, so a label moved to another panel must also move to that panel's entry here.
void TfrmVimoImporterExcel::FApplyColors(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlMessage, pColors[3]);
    kfgSkinTextOn(pnlMessage, pColors[3]);
    for (QWidget* panel : std::initializer_list<QWidget*>{pnlBlock_1, pnlBlock_2, pnlWorksheet1_Name, pnlWorksheet1_Result,
                                                          pnlWorksheet2_Name, pnlWorksheet2_Result, pnlProjectName})
        kfgPaintBackground(panel, pColors[4]);
    // The four section captions lie directly on the blocks. They are not painted themselves but
    // need text that suits the block colour, entry 4, not the inner panels' entry 7.
    for (QLabel* text : {pnlWorksheet1_Name, pnlWorksheet1_Result, pnlWorksheet2_Name, pnlWorksheet2_Result, pnlProjectName,
                         txtPanel_11, txtPanel_12, txtPanel_21, txtPanel_22})
        kfgSkinTextOn(text, pColors[4]);
    for (QLabel* number : {pnlNumber_1, pnlNumber_2}) {
        kfgPaintBackground(number, pColors[5]);
        kfgSkinTextOn(number, pColors[5]);
    }
    for (QLabel* title : {pnlTitle_1, pnlTitle_2}) {
        kfgPaintBackground(title, pColors[6]);
        kfgSkinTextOn(title, pColors[6]);
    }
    for (QFrame* panel : {pnlPanel_11, pnlPanel_12, pnlPanel_21, pnlPanel_22, pnlImportOptions})
        kfgPaintBackground(panel, pColors[7]);
    for (QWidget* text : std::initializer_list<QWidget*>{txtFilePath, txtFileFilename, txtSourceGroups, txtSourceDiagrams,
                                                         txtSourceObjects, txtQuantGroup, txtQuantModel, txtQuantObj,
                                                         txtTargetGroups, txtTargetDiagrams, txtTargetObjects,
                                                         txtTargetObjOccs, txtTargetRelationships, txtQuantOKGroup,
                                                         txtQuantOKModel, txtQuantOKObj, txtQuantOKObjOcc, txtQuantOKCxn,
                                                         ckbNormalizeNames, ckbAddIdentifier})
        kfgSkinTextOn(text, pColors[7]);
    // The two fields for folder and file name keep this near-white background under every skin, so
    // their text is matched to it and not to a skin entry.
    const QColor fixed(251, 251, 251);
    for (QFrame* panel : {pnlFilename, pnlDirectory}) {
        kfgPaintBackground(panel, fixed);
        for (QLabel* label : panel->findChildren<QLabel*>())
            kfgSkinTextOn(label, fixed);
    }
}

void TfrmVimoImporterExcel::showEvent(QShowEvent* pEvent)
{
    // The base class comes first because QDialog may place the window itself while it is being
    // shown; the centring in FormActivate then has the last word.
    QDialog::showEvent(pEvent);
    FormActivate();
}

// Puts the dialog into its starting state each time it is shown: the remembered folder, no file, a
// reset importer and the import disabled. Nothing chosen in an earlier showing is carried over
// except what was saved in the settings.
void TfrmVimoImporterExcel::FormActivate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    repaint();
    FDirectory = importerFolder(kfgGetLastPath(FIniSection, QStringLiteral("MS Excel\\")));
    FFileName = MsgNoFile;
    lblFilename->setText(FFileName);
    lblDirectory->setText(FDirectory);
    // Until a file is chosen this path ends in the placeholder text, as in "C:/Data/Archivo no
    // definido". If the user cancels the first file dialog, the path names no existing file, so
    // actReadFileExecute asks for a workbook instead of reading one.
    ReadFileName = FDirectory + FFileName;
    QString userName, machineName;
    if (kClassMainServices* services = kfgMainServices()) {
        userName = services->UserName;
        machineName = services->MachineName;
    }
    // The names are fetched at each showing, not in the constructor, so they are those of the user
    // at that moment. Without the main services both are passed on empty.
    Importer.cSetUser(userName, machineName);
    Importer.cReset();
    FSetActionsEnabled(true, false, true, true);
    FMessage_Show(MsgAskFile);
    QApplication::restoreOverrideCursor();
}

// The order is read, import, close, help. The idle state is (true, false, true, true): everything
// but the import, which an approved workbook alone switches on.
void TfrmVimoImporterExcel::FSetActionsEnabled(bool pReadFile, bool pImport, bool pClose, bool pHelp)
{
    actReadFile->setEnabled(pReadFile);
    actImport->setEnabled(pImport);
    actClose->setEnabled(pClose);
    actHelp->setEnabled(pHelp);
}

// Lets the user choose a workbook and has it checked. The four actions are off meanwhile, so
// neither a button nor a shortcut can start a second run from inside the file dialog. At the end
// three of them come back in any case, while the import keeps the state that the check or a
// failure gave it.
void TfrmVimoImporterExcel::actReadFileExecute()
{
    try {
        FSetActionsEnabled(false, false, false, false);
        // Made for each use: a hidden file dialog would keep watching its folder.
        QFileDialog dlgReadFile(this);
        dlgReadFile.setObjectName(QStringLiteral("dlgReadFile"));
        dlgReadFile.setAcceptMode(QFileDialog::AcceptOpen);
        dlgReadFile.setFileMode(QFileDialog::ExistingFile);
        dlgReadFile.setNameFilters(
            {QStringLiteral("Archivo MS-Excel (*.xlsx)"), QStringLiteral("Archivo MS-Excel 97-2003 (*.xls)")});
        dlgReadFile.setDefaultSuffix(QStringLiteral("xlsx"));
        dlgReadFile.setWindowTitle(kfgTitleText(actReadFile->toolTip(), true, 3));
        kfgDialogNoResize(&dlgReadFile);
        dlgReadFile.setDirectory(FDirectory);
        dlgReadFile.selectFile(ReadFileName);
        // A cancelled dialog keeps the name it held: the workbook chosen before is read again.
        const QString chosen = kfgRunFileDialog(&dlgReadFile);
        if (!chosen.isEmpty())
            ReadFileName = chosen;
        // The path is tested even after a cancelled dialog, because the file it names may have
        // been moved or deleted since it was last read. In that case nothing is read and the
        // import stays off.
        if (!ReadFileName.isEmpty() && QFileInfo(ReadFileName).isFile()) {
            FMessage_Show(MsgAnalysing);
            FReadFile(ReadFileName);
        } else {
            FMessage_Show(MsgAskFile);
            actImport->setEnabled(false);
        }
    } catch (...) {
        // Whatever was thrown, the import is switched off so that it cannot run on a half-read
        // workbook; the lines below still give the other actions back.
        actImport->setEnabled(false);
    }
    actReadFile->setEnabled(true);
    actClose->setEnabled(true);
    actHelp->setEnabled(true);
    kfgBringApplicationToFront();
    repaint();
}

// Checks one workbook and returns whether it may be imported, setting the import action to the
// same answer on each path. If the path is not a file, the shown names and the remembered folder
// are left as they were.
bool TfrmVimoImporterExcel::FReadFile(const QString& pPath)
{
    const QFileInfo file(pPath);
    if (!file.isFile()) {
        actImport->setEnabled(false);
        return false;
    }
    // The names are taken over before the check, so a refused workbook is still shown by name and
    // the next file dialog opens in its folder.
    FFileName = file.fileName();
    FDirectory = importerFolder(file.absolutePath());
    lblFilename->setText(FFileName);
    lblDirectory->setText(FDirectory);
    // Starts as a refusal: only a true result from cReadWorkbook changes it, so the old format and
    // an exception both end as not approved.
    bool approved = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // A 97-2003 workbook is not a package the reader understands: it is refused unread, as
        // a workbook that cannot be opened.
        if (file.suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0) {
            // The suffix is what follows the last dot, in either case: "plan.XLS" comes here,
            // while "plan.xlsx" and "plan.xls.xlsx" go to the reader.
            Importer.cReset();
            kfgMessageError(Importer.ImporterTexts.value(22) + QStringLiteral(":\r\n") + pPath);
        } else {
            approved = Importer.cReadWorkbook(pPath);
        }
    } catch (...) {
        approved = false;
    }
    // Qt stacks override cursors, so each one set needs one restore. This line is reached after an
    // exception too, because the handler above does not pass it on.
    QApplication::restoreOverrideCursor();
    FMessage_Show(approved ? MsgApproved : MsgNotApproved);
    actImport->setEnabled(approved);
    return approved;
}

// Runs the import and then shows its outcome. The explorer nodes, the rights and the saved folder
// are touched only after FImportInTransaction has returned true, so nothing on screen or in the
// settings refers to a project that was not kept.
void TfrmVimoImporterExcel::actImportExecute()
{
    // Holds the rule that only an approved workbook is imported, even if this method is reached by
    // a way other than the action.
    if (!actImport->isEnabled())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FSetActionsEnabled(false, false, false, false);
    FMessage_Show(MsgImporting);
    // A failed import comes back as false, not as an exception, with its reason in ImportRefusal.
    // The cursor can therefore be restored on the next line for both outcomes.
    const bool ok = FImportInTransaction();
    QApplication::restoreOverrideCursor();
    if (ok) {
        FMessage_Show(MsgUpdatingExplorer);
        Importer.cAddExplorerNodes();
        // The rights are read again only once the view is in the repository for good.
        if (kClassMainServices* services = kfgMainServices(); services && ViewCreated)
            services->CertifyUser.cLoadRights();
        // The next showing of the dialog starts in this folder. A workbook that was only read, or
        // whose import failed, does not change the saved one.
        kfgSetLastPath(FIniSection, FDirectory);
        FMessage_Show(MsgDone);
        kfgMessageInfo(MsgDone);
    } else {
        // Nothing of the import stayed: the result panel shows no counts of it. Where the wait for
        // another user's work stopped it, its box has said so in place of this one.
        Importer.FClearImportDisplay();
        // The box below shows the general text alone when no reason is known; otherwise the reason
        // follows after a blank line.
        FMessage_Show(MsgFailed);
        if (!Importer.WritersBusy)
            kfgMessageError(ImportRefusal.isEmpty() ? MsgFailed : MsgFailed + QStringLiteral("\r\n\r\n") + ImportRefusal);
    }
    FMessage_Show(QString());
    // The import stays off after success and failure alike: the workbook must be read and approved
    // again before another run, which also keeps a second press from importing the same project
    // twice.
    FSetActionsEnabled(true, false, true, true);
    kfgBringApplicationToFront();
    repaint();
}

// Returns true only when all that was asked for has been written: the project alone, or the
// project together with the user's view. ViewCreated tells the caller which of the two it was.
// Both result members are cleared first, so that an earlier run cannot speak for this one.
bool TfrmVimoImporterExcel::FImportInTransaction()
{
    ViewCreated = false;
    ImportRefusal.clear();
    // Without a query or a connection there is nothing to run on; no reason is recorded, so the
    // caller shows its general failure text.
    if (!QueryImport || !QueryImport->Connection())
        return false;
    try {
        // The importing user sees the new project under the profile that fits him best; the
        // administrator sees every project without a view. The explorer's current project is
        // the one chosen before the import, which adds no view the choice could depend on.
        QString profile;
        kClassMainServices* services = kfgMainServices();
        const kClassExplorerServices* explorer = kfgExplorerServices();
        // The profile stays empty for the administrator and when either service is absent. A
        // filled profile thus proves that services is not null, which is why the code below uses
        // it without another test.
        if (services && explorer && services->CurrentUserID != kAdministratorID)
            profile = kfgGetBestUserProfile(QueryMain, services->CurrentUserID, explorer->ProcessExplorer.ProjectID);
        // The options are read once, before the run, so that a repeated attempt works with the
        // same choices as the first.
        const bool normalize = ckbNormalizeNames->isChecked();
        const bool identifier = ckbAddIdentifier->isChecked();
        // Without a view to write the import is its own unit of work, whose failure is shown
        // once it has been undone.
        if (profile.isEmpty())
            return Importer.cImportStructure(normalize, identifier);
        // The import and the view are one unit of work here: a run the server took as a deadlock's
        // victim runs again whole, from the rows as read.
        AdoWholeRun whole(QueryImport->Connection());
        // Each attempt opens its own transaction, so a repeat does not depend on the one that
        // failed. The view needs the new project's ImportedDatabaseID and is therefore written
        // second; if the import returns false the view is not tried, and the attempt ends without
        // a commit.
        const bool imported = whole.cRun([&] {
            AdoTransaction transaction(*QueryImport->Connection());
            if (Importer.cImportStructure(normalize, identifier)
                && kfgCreateDefaultUserView(QueryMain, services->CurrentUserID, profile, Importer.ImportedDatabaseID)) {
                transaction.cCommit();
                return true;
            }
            return false;
        });
        // The importer's messages wait until no box can hold the transaction open.
        Importer.cShowPendingMessages();
        // Set from the result of the whole run and not inside an attempt, so an attempt that
        // failed after writing the view cannot leave it true.
        ViewCreated = imported;
        return imported;
    } catch (const std::exception& error) {
        // The log gets the technical text of the exception, while the user is shown only the
        // reason derived from it.
        kfgLogError(QStringLiteral("Project import rolled back: ") + QString::fromUtf8(error.what()));
        // Why, in the user's words: the file another program holds, the wait given up.
        ImportRefusal = kfgCommandStopReason(error);
    } catch (...) {
        // Something other than a standard exception carries no text to read, so ImportRefusal
        // stays empty and the user sees the general message.
        kfgLogError(QStringLiteral("Project import rolled back"));
    }
    // After an exception the importer's held-back messages are still due. The attempt's
    // transaction object has already gone out of scope here, so a box left open does not prolong
    // it.
    Importer.cShowPendingMessages();
    return false;
}

// Shows a status text at once. The work that follows runs in the same thread and keeps the event
// loop waiting, so an ordinary update would appear only when it is over; repaint draws
// immediately. An empty text clears the bar.
void TfrmVimoImporterExcel::FMessage_Show(const QString& pText)
{
    setFocus();
    pnlMessage->setText(QStringLiteral("   ") + pText);
    pnlMessage->repaint();
    repaint();
}

// Escape is offered to the shared helper first, together with the close action, since QDialog
// would otherwise reject the dialog by itself. Keys the helper does not take go on to QDialog.
void TfrmVimoImporterExcel::keyPressEvent(QKeyEvent* pEvent)
{
    if (!kfgEscapeCloses(pEvent, actClose, [this] { actCloseExecute(); }))
        QDialog::keyPressEvent(pEvent);
}

// Hands mouse presses to the shared helper, which is told apart two groups: the title bar with its
// label, and the two name labels that belong to the read action. An event it takes stops here; the
// others get the usual treatment.
bool TfrmVimoImporterExcel::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (kfgFilePanelPress(this, pWatched, pEvent, {pnlMenu, lblFormTitle}, {lblFilename, lblDirectory}, actReadFile))
        return true;
    return QDialog::eventFilter(pWatched, pEvent);
}

// The close action and the Escape key both end here, so anything that must happen on closing by
// either way belongs in this method.
void TfrmVimoImporterExcel::actCloseExecute()
{
    close();
}

void TfrmVimoImporterExcel::actHelpExecute()
{
    kfgShowHelpTopic(131);
}
