/*
 * Lets the user pick a project and a file name and writes that project's backup, then reports
 * whether the file is whole. Selecting a node in the list sets the project id and name and derives
 * a fresh file name; the save command then reads those same members, so a selection has to come
 * before a save. The save checks that the project still exists, runs the integrity check, has
 * kClassFile write the file and leaves its verdict in LastBackupOK. The run over the whole list
 * and the stress test drive that same save in a loop, with FBatchMode holding back its success
 * box.
 */
#include "maintenance/FormExportBackup.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "files/kClassFile.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/TDateTime.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "templates/kClassProject.h"
#include "util/kMessageWindows.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QLocale>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Upper limit of nodes in the list. The query sorts by name, so with 650 projects the first 600
// names are shown and the other 50 cannot be picked here.
constexpr int kBackupListRowsMax = 600;
// Held without the dot: FFileNameUpdate puts the dot in itself and the save dialog takes it as its
// default suffix. The start name, the dialog's filter and the stress test spell ".vbk" out, so a
// new suffix has to be changed there as well.
const QString kBackupSuffix = QStringLiteral("vbk");

// The program's locale's word order, made again only when the locale changes.
const QCollator& backupNameCollator()
{
    // Sorting asks for the collator at each comparison, so one is kept instead of built anew. It
    // is replaced in place when the locale changes, which is why each thread has its own.
    thread_local QCollator collator;
    if (collator.locale() != QLocale())
        collator = QCollator(QLocale());
    return collator;
}

// A project of the list: sorted by its name as the user's locale sorts words, its id in the node.
class BackupProjectNode : public QTreeWidgetItem
{
public:
    // Passing the tree to the base constructor inserts the item at once and makes the tree its
    // owner, so nobody deletes these nodes by hand; clear() does it.
    BackupProjectNode(QTreeWidget* pTree, const QString& pName, const QString& pId) : QTreeWidgetItem(pTree)
    {
        setText(0, pName);
        setData(0, kTreeNodeIdRole, pId);
    }
    // Called by the tree's own sorting. Only the names are compared, so two projects of one name
    // count as equal here and differ only by the id in their nodes.
    bool operator<(const QTreeWidgetItem& pOther) const override
    {
        // Plain string order goes by character code and would put "Ánima" after "Zona"; under a
        // Spanish locale the collator places it among the words with A.
        return backupNameCollator().compare(text(0), pOther.text(0)) < 0;
    }
};

// A named frame that fills its own background. Without the fill, a colour set on its palette would
// not show, as a child widget otherwise lets its parent's background through.
QFrame* backupPanel(QWidget* pParent, const char* pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(QLatin1String(pName));
    panel->setAutoFillBackground(true);
    return panel;
}

// Plain text is forced because a label otherwise guesses the format: a project named
// "<b>Ventas</b>" would lose its tags in the message line.
QLabel* backupText(QWidget* pParent, const char* pName, const QString& pText = QString())
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The folder of a full file name, ending with "/".
QString backupFolderOf(const QString& pFileName)
{
    // absolutePath() drops the trailing slash except at a root: "C:/Data/x.vbk" gives "C:/Data"
    // and gets one added, while "C:/x.vbk" gives "C:/" and stays as it is. A relative name is
    // resolved against the current directory. Callers join folder and file name without a
    // separator, so they count on that slash.
    QString folder = QFileInfo(pFileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace

// Builds the window in code, then wires the actions and sets the start file name. The texts come
// last, through FSetCaptions, because it writes to the widgets and actions made here. Query and
// QueryNames point into the shared main services and are not owned; with a null Query the list
// shows "No Database" and saving is disabled.
TfrmExportBackup::TfrmExportBackup(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmExportBackup"));
    setModal(true);
    if (kClassMainServices* services = kfgMainServices()) {
        Query = &services->qryPrintMain;
        QueryNames = &services->qryAux1;
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    pnlForm = backupPanel(this, "pnlForm");
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // The menu bar: title, save, help and close; the window is dragged by it.
    pnlMenu = backupPanel(pnlForm, "pnlMenu");
    // The window is frameless and has no system title bar to drag. Presses on this bar and on its
    // title reach eventFilter, which needs both widgets in its own list too.
    pnlMenu->installEventFilter(this);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(8, 4, 4, 4);
    lblFormTitle = backupText(pnlMenu, "lblFormTitle");
    lblFormTitle->installEventFilter(this);
    menu->addWidget(lblFormTitle, 1);
    btnSave = kfgBarButton(pnlMenu, menu, "btnSave");
    btnHelp = kfgBarButton(pnlMenu, menu, "btnHelp");
    btnClose = kfgBarButton(pnlMenu, menu, "btnClose");
    column->addWidget(pnlMenu);

    // Builds the frame shared by the three numbered blocks. The index runs from 0 to 2 while the
    // visible number and the object names run from 1 to 3, so index 0 gives "pnlBlock_1". The
    // caption and the inner panel come back through the reference parameters, so the caller must
    // fill the panel only after this call.
    const auto block = [&](int pIndex, QLabel*& pCaption, const char* pCaptionName, QFrame*& pPanel,
                           const char* pPanelName) {
        const QByteArray n = QByteArray::number(pIndex + 1);
        pnlBlock[pIndex] = backupPanel(pnlForm, ("pnlBlock_" + n).constData());
        auto* layout = new QVBoxLayout(pnlBlock[pIndex]);
        layout->setContentsMargins(6, 6, 6, 6);
        auto* head = new QHBoxLayout;
        pnlNumber[pIndex] = backupText(pnlBlock[pIndex], ("pnlNumber_" + n).constData(), QString::fromLatin1(n));
        pnlNumber[pIndex]->setAutoFillBackground(true);
        pnlNumber[pIndex]->setAlignment(Qt::AlignCenter);
        pnlNumber[pIndex]->setMinimumSize(28, 28);
        pnlTitle[pIndex] = backupText(pnlBlock[pIndex], ("pnlTitle_" + n).constData());
        pnlTitle[pIndex]->setAutoFillBackground(true);
        pnlTitle[pIndex]->setMinimumHeight(28);
        head->addWidget(pnlNumber[pIndex]);
        head->addWidget(pnlTitle[pIndex], 1);
        layout->addLayout(head);
        pCaption = backupText(pnlBlock[pIndex], pCaptionName);
        layout->addWidget(pCaption);
        pPanel = backupPanel(pnlBlock[pIndex], pPanelName);
        layout->addWidget(pPanel, 1);
        return layout;
    };

    auto* blocks = new QHBoxLayout;
    blocks->setContentsMargins(6, 0, 6, 0);
    column->addLayout(blocks, 1);

    // Block 1: the project list.
    block(0, txtPanel_11, "txtPanel_11", pnlPanel_11, "pnlPanel_11");
    auto* listLayout = new QVBoxLayout(pnlPanel_11);
    listLayout->setContentsMargins(4, 4, 4, 4);
    treDatabase = new QTreeWidget(pnlPanel_11);
    treDatabase->setObjectName(QStringLiteral("treDatabase"));
    treDatabase->setHeaderHidden(true);
    treDatabase->setRootIsDecorated(false);
    treDatabase->setItemsExpandable(false);
    treDatabase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treDatabase->setSelectionBehavior(QAbstractItemView::SelectRows);
    treDatabase->setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting on, the tree places the nodes by BackupProjectNode's order, not by the order of
    // insertion. A node's position therefore says nothing about its row in the query.
    treDatabase->setSortingEnabled(true);
    treDatabase->sortByColumn(0, Qt::AscendingOrder);
    treDatabase->setMinimumSize(280, 320);
    listLayout->addWidget(treDatabase);
    blocks->addWidget(pnlBlock[0], 1);
    // The signal also carries the node left behind, which is dropped here. Clicks, arrow keys and
    // setCurrentItem() in code all arrive this way, so the project members follow the selection
    // whatever moved it.
    connect(treDatabase, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* pNode) { treDatabaseChange(pNode); });

    auto* right = new QVBoxLayout;
    blocks->addLayout(right, 1);

    // Block 2: file name and folder.
    block(1, txtPanel_21, "txtPanel_21", pnlPanel_21, "pnlPanel_21");
    auto* fileLayout = new QGridLayout(pnlPanel_21);
    fileLayout->setContentsMargins(6, 6, 6, 6);
    txtFilename = backupText(pnlPanel_21, "txtFilename");
    txtPath = backupText(pnlPanel_21, "txtPath");
    lblFile = new QLineEdit(pnlPanel_21);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblPath = new QLineEdit(pnlPanel_21);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    // The two fields only display the name; a press on them is passed by eventFilter to the helper
    // together with actChange. Typing stays blocked because FSaveFileName, not the field's text,
    // decides where the backup goes.
    for (QLineEdit* field : {lblFile, lblPath}) {
        field->setReadOnly(true);
        field->setMinimumWidth(300);
        field->installEventFilter(this);
    }
    btnChange = new QPushButton(pnlPanel_21);
    btnChange->setObjectName(QStringLiteral("btnChange"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one. Turning that off,
    // and refusing focus, leaves it to the mouse.
    btnChange->setAutoDefault(false);
    btnChange->setFocusPolicy(Qt::NoFocus);
    fileLayout->addWidget(txtFilename, 0, 0);
    fileLayout->addWidget(lblFile, 0, 1);
    fileLayout->addWidget(txtPath, 1, 0);
    fileLayout->addWidget(lblPath, 1, 1);
    fileLayout->addWidget(btnChange, 2, 1, Qt::AlignRight);
    // Fires only when the text really changes. The counters belong to the file last written, so a
    // different name takes them off the screen.
    connect(lblFile, &QLineEdit::textChanged, this, [this] { lblFileChange(); });
    right->addWidget(pnlBlock[1]);

    // Block 3: the backup command, the two hidden development commands and the progress bar.
    block(2, txtPanel_31, "txtPanel_31", pnlPanel_31, "pnlPanel_31");
    auto* runLayout = new QVBoxLayout(pnlPanel_31);
    runLayout->setContentsMargins(6, 6, 6, 6);
    auto* runRow = new QHBoxLayout;
    btnBigSave = new QPushButton(pnlPanel_31);
    btnBigSave->setObjectName(QStringLiteral("btnBigSave"));
    btnBigSave->setAutoDefault(false);
    btnBigSave->setFocusPolicy(Qt::NoFocus);
    btnBigSave->setMinimumHeight(40);
    runRow->addWidget(btnBigSave, 1);
    SpeedButton1 = new QToolButton(pnlPanel_31);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QToolButton(pnlPanel_31);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    runRow->addWidget(SpeedButton1);
    runRow->addWidget(SpeedButton2);
    runLayout->addLayout(runRow);
    barExecution = new QProgressBar(pnlPanel_31);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setRange(0, 100);
    barExecution->setTextVisible(false);
    barExecution->hide();
    runLayout->addWidget(barExecution);
    right->addWidget(pnlBlock[2]);

    // The counters of the written file.
    pnlContents = backupPanel(pnlForm, "pnlContents");
    auto* contents = new QVBoxLayout(pnlContents);
    contents->setContentsMargins(6, 6, 6, 6);
    txtPanel_32 = backupText(pnlContents, "txtPanel_32");
    contents->addWidget(txtPanel_32);
    pnlPanel_32 = backupPanel(pnlContents, "pnlPanel_32");
    auto* counters = new QGridLayout(pnlPanel_32);
    counters->setContentsMargins(6, 4, 6, 4);
    // Adds one row of caption and value. The value labels are more than display: the export is
    // handed pointers to them, and the stress test reads their texts back.
    const auto counter = [&](int pRow, QLabel*& pCaption, const char* pCaptionName, QLabel*& pValue,
                             const char* pValueName) {
        pCaption = backupText(pnlPanel_32, pCaptionName);
        pValue = backupText(pnlPanel_32, pValueName, QStringLiteral("0"));
        pValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pValue->setMinimumWidth(90);
        counters->addWidget(pCaption, pRow, 0);
        counters->addWidget(pValue, pRow, 1);
    };
    counter(0, txtGroups, "txtGroups", txtQuantGroup, "txtQuantGroup");
    counter(1, txtModels, "txtModels", txtQuantModel, "txtQuantModel");
    counter(2, txtObjDef, "txtObjDef", txtQuantObj, "txtQuantObj");
    counter(3, txtObjOcc, "txtObjOcc", txtQuantObjOcc, "txtQuantObjOcc");
    counter(4, txtCxnDef, "txtCxnDef", txtQuantCxn, "txtQuantCxn");
    counter(5, txtCxnOcc, "txtCxnOcc", txtQuantCxnOcc, "txtQuantCxnOcc");
    // Never shown, but still needed: the export takes a label for this count as well.
    // FCounterTexts leaves it out, so it plays no part in the stress test.
    txtQuantProject = backupText(pnlPanel_32, "txtQuantProject", QStringLiteral("0"));
    txtQuantProject->hide();
    contents->addWidget(pnlPanel_32);
    pnlContents->hide();
    right->addWidget(pnlContents);
    right->addStretch();

    pnlMessage = backupText(pnlForm, "pnlMessage");
    pnlMessage->setAutoFillBackground(true);
    pnlMessage->setMinimumHeight(28);
    column->addWidget(pnlMessage);

    actClose = kfgWindowAction(this, "actClose", {QKeySequence(Qt::Key_Escape)}, btnClose);
    actSave = kfgWindowAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))}, btnSave);
    // The large button has no code of its own and only triggers actSave, so the bar button, the
    // keys and this button share one path and one enabled state.
    connect(btnBigSave, &QPushButton::clicked, actSave, &QAction::trigger);
    actChange = kfgWindowAction(this, "actChange", {}, btnChange);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    actBackupFull = new QAction(this);
    actBackupFull->setObjectName(QStringLiteral("actBackupFull"));
    SpeedButton1->setDefaultAction(actBackupFull);
    actStressTest = new QAction(this);
    actStressTest->setObjectName(QStringLiteral("actStressTest"));
    SpeedButton2->setDefaultAction(actStressTest);
    SpeedButton1->hide();
    SpeedButton2->hide();
    // The buttons follow their actions' enabled state.
    for (auto [action, buttons] : {std::pair<QAction*, QList<QWidget*>>{actClose, {btnClose}},
                                   {actSave, {btnSave, btnBigSave}},
                                   {actChange, {btnChange}},
                                   {actHelp, {btnHelp}}})
        for (QWidget* button : buttons)
            connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actChange, &QAction::triggered, this, [this] { actChangeExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actBackupFull, &QAction::triggered, this, [this] { actBackupFullExecute(); });
    connect(actStressTest, &QAction::triggered, this, [this] { actStressTestExecute(); });

    // The same section is used to read the last folder here and to store it after a successful
    // backup. Changing it in one place only would lose the remembered folder.
    FIniSection = QStringLiteral("Project.Backup");
    FBatchMode = false;
    FBackupPath = kfgGetLastPath(FIniSection, QStringLiteral("Backup\\"));
    // The folder is joined directly with the file name, so it must end with a slash. An empty
    // folder stays empty: adding a slash would turn "Backup.vbk" into "/Backup.vbk", a file at the
    // root.
    if (!FBackupPath.isEmpty() && !FBackupPath.endsWith(QLatin1Char('/')))
        FBackupPath += QLatin1Char('/');
    FBackupFile = QStringLiteral("Backup.vbk");
    FSaveFileName = FBackupPath + FBackupFile;
    // The dialog is run through a replaceable function, so a caller can answer it without a user.
    // Returning false, or clearing the function, means the file name is kept.
    OnRunSaveDialog = [](QFileDialog* pDialog) { return pDialog->exec() == QDialog::Accepted; };

    FSetCaptions(QStringLiteral("Backup de proyecto"), QStringLiteral("Crear"));
}

TfrmExportBackup::~TfrmExportBackup() = default;

// Sets the visible texts and also the Msg members that actSaveExecute and actBackupFullExecute
// show later, so it has to run before either of them. The two parameters only form the window
// title.
void TfrmExportBackup::FSetCaptions(const QString& pGroupLabel, const QString& pActionCaption)
{
    const auto caption = [](QAction* pAction, QAbstractButton* pButton, const QString& pText) {
        pAction->setText(pText);
        pAction->setToolTip(pText);
        if (pButton)
            pButton->setText(pText);
    };
    caption(actClose, btnClose, QStringLiteral("Cerrar"));
    caption(actSave, btnSave, QStringLiteral("Crear copia de seguridad del proyecto"));
    // Copies the text from the action, so it must stay after the line that sets actSave's caption.
    btnBigSave->setText(actSave->text());
    caption(actChange, btnChange, QStringLiteral("Modificar el nombre del archivo"));
    caption(actHelp, btnHelp, QStringLiteral("Ayuda"));
    actBackupFull->setText(QStringLiteral("Create backup of all projects"));
    actStressTest->setText(QStringLiteral("Perform Stress Test"));
    pnlTitle[0]->setText(QStringLiteral("DEFINIR PROYECTO PARA BACKUP"));
    txtPanel_11->setText(QStringLiteral("Seleccionar un proyecto de la lista abajo"));
    treDatabase->setToolTip(QStringLiteral("Seleccionar un proyecto para backup"));
    pnlTitle[1]->setText(QStringLiteral("DEFINIR ARCHIVO PARA BACKUP"));
    txtPanel_21->setText(QStringLiteral("Definir Nombre del archivo y Directorio"));
    txtFilename->setText(QStringLiteral("Nombre del archivo"));
    txtPath->setText(QStringLiteral("Directorio"));
    pnlTitle[2]->setText(QStringLiteral("CREAR BACKUP DEL PROYECTO"));
    txtPanel_31->setText(QStringLiteral("Crear backup de un proyecto individual"));
    txtPanel_32->setText(QStringLiteral("Contenido del archivo de backup"));
    txtGroups->setText(QStringLiteral("Grupos"));
    txtModels->setText(QStringLiteral("Modelos"));
    txtObjDef->setText(QStringLiteral("Objetos"));
    txtObjOcc->setText(QStringLiteral("Ocurrencias de objeto"));
    txtCxnDef->setText(QStringLiteral("Relaciones"));
    txtCxnOcc->setText(QStringLiteral("Ocurrencias de relación"));
    lblFormTitle->setText(kfgSpacedTitle(pGroupLabel + QStringLiteral(" / ") + pActionCaption, true));

    MsgVerifying = QStringLiteral("Verificando la integridad del proyecto antes de iniciar el backup...");
    MsgCreating = QStringLiteral("Creando backup del proyecto seleccionado... Por favor, espere");
    MsgDone = QStringLiteral("Backup del proyecto creado con éxito");
    MsgDoneSeveral = QStringLiteral("Múltiples archivos de backup creados con éxito");
    MsgImportant = QStringLiteral(
        "IMPORTANTE MENSAJE DEL SISTEMA \r\n\r\n\r\n POR FAVOR LEA LAS SIGUIENTES INSTRUCCIONES CON ATENCIÓN");
    MsgLowIntegrity = QStringLiteral(
        "El archivo de backup fue creado con baja integridad \r\n\r\n\r\n Por favor, genere nuevo backup del proyecto");
}

// Reads colours 0 to 7, so the set must hold at least eight. Each text is coloured for the
// background it lies on, which is why kfgSkinTextOn gets the same index as the panel behind it. A
// label moved to another panel has to move to the matching list here.
void TfrmExportBackup::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlMessage, pColors[3]);
    kfgSkinTextOn(pnlMessage, pColors[3]);
    for (int i = 0; i < 3; ++i) {
        kfgPaintBackground(pnlBlock[i], pColors[4]);
        kfgPaintBackground(pnlNumber[i], pColors[5]);
        kfgSkinTextOn(pnlNumber[i], pColors[5]);
        kfgPaintBackground(pnlTitle[i], pColors[6]);
        kfgSkinTextOn(pnlTitle[i], pColors[6]);
    }
    for (QLabel* caption : {txtPanel_11, txtPanel_21, txtPanel_31})
        kfgSkinTextOn(caption, pColors[4]);
    for (QFrame* panel : {pnlPanel_11, pnlPanel_21, pnlPanel_31, pnlPanel_32, pnlContents})
        kfgPaintBackground(panel, pColors[7]);
    // txtPanel_32 is here and not with the other block captions because it lies on pnlContents,
    // which has colour 7, while those lie directly on a block with colour 4.
    for (QLabel* text : {txtFilename, txtPath, txtPanel_32, txtGroups, txtModels, txtObjDef, txtObjOcc, txtCxnDef,
                         txtCxnOcc, txtQuantGroup, txtQuantModel, txtQuantObj, txtQuantObjOcc, txtQuantCxn,
                         txtQuantCxnOcc})
        kfgSkinTextOn(text, pColors[7]);
}

// Chooses which projects are offered and which one starts selected. An empty id selects the first
// node, and so does an id that is not in the list, which then replaces the project set here. The
// result is true even when the list ends up as "No Database"; the disabled save action is what
// tells that case.
bool TfrmExportBackup::cSetSource(const QString& pDatabaseID, const QString& pUserID, bool pAllProjects)
{
    if (!pDatabaseID.isEmpty()) {
        FDatabaseID = pDatabaseID;
        FDatabaseName = kfgGetDatabaseName(QueryNames, pDatabaseID);
    }
    // Building the list selects the given project's node, or the first one, which sets the
    // project and a new file name.
    FBuildDatabaseTree(pDatabaseID, pUserID, pAllProjects);
    return true;
}

// Refills the list and ends in one of two states: projects listed with one selected and saving
// enabled, or the single line "No Database" with list and saving disabled. No service, a query
// that does not open, no rows and an exception all lead to the second state.
void TfrmExportBackup::FBuildDatabaseTree(const QString& pDatabaseID, const QString& pUserID, bool pAllProjects)
{
    const TDateTime now = TDateTimeFromQDateTime(QDateTime::currentDateTime());
    const auto emptyList = [this] {
        const QSignalBlocker quiet(treDatabase);
        treDatabase->clear();
        new QTreeWidgetItem(treDatabase, QStringList{QStringLiteral("No Database")});
        treDatabase->setEnabled(false);
        actSave->setEnabled(false);
    };
    try {
        {
            // Clearing the tree can report a change of the current node. Blocked, it cannot run
            // treDatabaseChange halfway through the rebuild.
            const QSignalBlocker quiet(treDatabase);
            treDatabase->clear();
        }
        if (Query == nullptr) {
            emptyList();
            return;
        }
        kClassAdoParam list(Query);
        list.cFieldAdd(QStringLiteral("Name"));
        list.cFieldAdd(QStringLiteral("DatabaseID"));
        // Limits the list to projects assigned to the user at this moment, both end dates
        // included: an assignment whose DateUntil equals now still counts. Both bounds are bound
        // from the one value of now, so they test the same instant.
        const QString assigned = QStringLiteral("DatabaseID IN (") + QStringLiteral("SELECT DISTINCT DatabaseID ")
                                 + QStringLiteral("FROM dbUserDatabase ") + QStringLiteral("WHERE UserID=:UserID AND ")
                                 + QStringLiteral("DateSince<=:DateSince AND ") + QStringLiteral("DateUntil>=:DateUntil")
                                 + QStringLiteral(")");
        list.cSetSQL_Select(QStringLiteral("dbDatabase"), pAllProjects ? QString() : assigned, QStringLiteral("Name ASC"));
        // The markers exist only in the restricted statement. With pAllProjects the condition is
        // empty and there is nothing to bind.
        if (!pAllProjects) {
            list.cSetParamString(QStringLiteral("UserID"), pUserID, true);
            list.cSetParamDateTime(QStringLiteral("DateSince"), now);
            list.cSetParamDateTime(QStringLiteral("DateUntil"), now);
        }
        if (!list.cOpen()) {
            emptyList();
            return;
        }
        const int rows = std::min(list.cQuantRecords(), kBackupListRowsMax);
        if (rows <= 0) {
            emptyList();
            return;
        }
        QTreeWidgetItem* chosen = nullptr;
        {
            // The blocker lives only inside these braces. Filling the tree stays silent, but
            // signals must be back on before setCurrentItem() below, since that signal is what
            // sets the project and the new file name.
            const QSignalBlocker quiet(treDatabase);
            Query->First();
            for (int row = 0; row < rows; ++row) {
                // Field numbers follow the order of the cFieldAdd calls above: 0 is Name, 1 is
                // DatabaseID. Swapping those calls would put ids on the screen and names in the
                // nodes' ids.
                const QString name = Query->Fields(0)->AsString();
                const QString id = Query->Fields(1)->AsString();
                auto* node = new BackupProjectNode(treDatabase, name, id);
                node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
                if (id == pDatabaseID)
                    chosen = node;
                Query->Next();
            }
        }
        treDatabase->setEnabled(true);
        actSave->setEnabled(true);
        // The node keeps its project's id, so the tree's own order never mixes projects up.
        treDatabase->setCurrentItem(chosen ? chosen : treDatabase->topLevelItem(0));
    } catch (...) {
        // The exception ends here. Nodes added before it are cleared by emptyList, so a
        // half-filled list is not offered for backup.
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportBackup::FBuildDatabaseTree"));
        emptyList();
    }
}

// Makes the selected node the project to back up. When no id comes back, the project chosen before
// is kept. The name must be set before FFileNameUpdate, which builds the file name from it.
void TfrmExportBackup::treDatabaseChange(QTreeWidgetItem* pNode)
{
    const QString id = kfgTreeNodeID(pNode);
    if (id.isEmpty())
        return;
    FDatabaseID = id;
    FDatabaseName = pNode->text(0);
    FFileNameUpdate(true);
    pnlContents->hide();
}

// Keeps FSaveFileName, FBackupPath and FBackupFile in step, in one of two directions. With true, a
// new name is made from the time and the project and put in the folder of the current one; with
// false, the full name is taken as it stands and split into its parts.
void TfrmExportBackup::FFileNameUpdate(bool pNewName)
{
    if (pNewName) {
        const QString base = kfgTimeStampPrefix() + kfgCleanFileName(FDatabaseName);
        // Looks for a name not yet in the folder. If the base is "X" and "X.vbk" exists, n becomes
        // 1 and "X (1).vbk" is tried, then "X (2).vbk". Each try rewrites FSaveFileName, but
        // within the same folder, so reading the folder from it again gives the same result.
        for (int n = 0;; ++n) {
            FBackupFile = base + (n > 0 ? QStringLiteral(" (%1)").arg(n) : QString()) + QLatin1Char('.')
                          + kBackupSuffix;
            FBackupPath = backupFolderOf(FSaveFileName);
            FSaveFileName = FBackupPath + FBackupFile;
            if (!QFileInfo::exists(FSaveFileName))
                break;
        }
    } else {
        FBackupFile = QFileInfo(FSaveFileName).fileName();
        FBackupPath = backupFolderOf(FSaveFileName);
    }
    // If the name differs from the one shown, this also runs lblFileChange and so hides the
    // counters.
    lblFile->setText(FBackupFile);
    lblPath->setText(FBackupPath);
}

void TfrmExportBackup::lblFileChange()
{
    pnlContents->hide();
}

// Lets the user choose another file. A cancelled dialog leaves FSaveFileName alone, and the
// closing FFileNameUpdate(false) then only shows the same file again. A name picked here lasts
// until another project is selected, which derives a new one.
void TfrmExportBackup::actChangeExecute()
{
    // Made for each use: a hidden save dialog would keep watching its folder and look into
    // every file that each backup adds there.
    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    dlgSave->setDefaultSuffix(kBackupSuffix);
    dlgSave->setNameFilter(QStringLiteral("Archivo de backup VIMO (*.vbk)"));
    dlgSave->setWindowTitle(kfgTitleText(actChange->text(), true, 3));
    kfgDialogNoResize(dlgSave);
    dlgSave->setDirectory(backupFolderOf(FSaveFileName));
    dlgSave->selectFile(FSaveFileName);
    if (OnRunSaveDialog && OnRunSaveDialog(dlgSave)) {
        const QStringList chosen = dlgSave->selectedFiles();
        if (!chosen.isEmpty() && !chosen.first().isEmpty())
            FSaveFileName = chosen.first();
    }
    // The dialog has the window as its parent and would otherwise live as long as the window does,
    // one more for each use. The pointer is cleared so that it does not refer to a deleted object.
    delete dlgSave;
    dlgSave = nullptr;
    FFileNameUpdate(false);
}

void TfrmExportBackup::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormShow();
    FormActivate();
}

// Resets the message line and the counters at each showing, but keeps the file name: the call with
// false preserves what cSetSource derived before the window was shown.
void TfrmExportBackup::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FMessage_Show(QString());
    FFileNameUpdate(false);
    FSetCountersText(QStringLiteral("---"));
    QApplication::restoreOverrideCursor();
}

void TfrmExportBackup::FormActivate()
{
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    repaint();
}

void TfrmExportBackup::keyPressEvent(QKeyEvent* pEvent)
{
    if (!kfgEscapeCloses(pEvent, actClose, [this] { actCloseExecute(); }))
        QDialog::keyPressEvent(pEvent);
}

// Receives events only from the widgets on which the constructor installed the filter: the menu
// bar, the title and the two file fields. Returning true stops the event there, so the widget
// itself never sees a press the helper has used.
bool TfrmExportBackup::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (kfgFilePanelPress(this, pWatched, pEvent, {pnlMenu, lblFormTitle}, {lblFile, lblPath}, actChange))
        return true;
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmExportBackup::actCloseExecute()
{
    close();
}

void TfrmExportBackup::actHelpExecute()
{
    kfgShowHelpTopic(130);
}

void TfrmExportBackup::FSetCountersText(const QString& pText)
{
    for (QLabel* value :
         {txtQuantGroup, txtQuantModel, txtQuantObj, txtQuantObjOcc, txtQuantCxn, txtQuantCxnOcc, txtQuantProject})
        value->setText(pText);
}

// The order is the one on the screen, groups first and relationship occurrences last. The stress
// test compares these lists as a whole and writes them to the log in this order.
QStringList TfrmExportBackup::FCounterTexts() const
{
    return {txtQuantGroup->text(), txtQuantModel->text(), txtQuantObj->text(),
            txtQuantObjOcc->text(), txtQuantCxn->text(), txtQuantCxnOcc->text()};
}

// Sets the five actions to one state instead of restoring what each had before. Closing is
// included, so neither the close button nor its key can end the window through actClose while a
// backup runs.
void TfrmExportBackup::FSetActionsEnabled(bool pEnabled)
{
    for (QAction* action : {actSave, actBackupFull, actChange, actClose, actHelp})
        action->setEnabled(pEnabled);
}

namespace {

// The box of a backup the user gave up in its wait.
QString backupGivenUpText()
{
    return QStringLiteral("No se creó el backup: ") + kfgAdoGivenUpReason() + u'.';
}

}  // namespace

// The name is only tested for being empty; the lookup goes by FDatabaseID. False also comes back
// when the user gave up the wait, so the caller asks kfgCommandGivenUp() to tell the two apart.
bool TfrmExportBackup::FCheckDatabaseID(const QString& pName)
{
    if (pName.isEmpty()) {
        kfgLogWarning(QStringLiteral("No project name found to check"));
        return false;
    }
    // The node's own id is kept: another project of the same name is never backed up in its
    // place, and a project deleted meanwhile gets no backup at all.
    if (!kfgRecordExists(Query, QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID=:DatabaseID"),
                         {{QStringLiteral("DatabaseID"), FDatabaseID}})) {
        kfgLogWarning(QStringLiteral("No project found with the chosen id"));
        return false;
    }
    return true;
}

// Runs one backup from check to report. The result goes to LastBackupOK because the loops call
// this directly and have no return value to look at. It turns true in one place only, for a file
// both written and complete, so a file left on disk with gaps still counts as failed.
void TfrmExportBackup::actSaveExecute()
{
    // Cleared before the first early return. Otherwise a project that is skipped would inherit the
    // success of the one before it in actBackupFullExecute.
    LastBackupOK = false;
    // A disabled QAction ignores triggers, but the loops call this method without going through
    // the action, so the state has to be tested here as well.
    if (!actSave->isEnabled())
        return;
    // Both are new for each backup, so a refusal, a problem text or a count of outside occurrences
    // from an earlier project cannot affect this one.
    kClassProject project;
    kClassFile file;
    if (!FCheckDatabaseID(FDatabaseName)) {
        if (kfgCommandGivenUp())
            kfgMessageError(backupGivenUpText());
        return;
    }
    // From here on the actions are off, the bar is visible and a wait cursor is pushed. Qt keeps
    // override cursors on a stack, so a new early return below must undo these three as the
    // existing one does, or the wait cursor stays.
    FSetActionsEnabled(false);
    barExecution->setValue(0);
    barExecution->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FSetCountersText(QStringLiteral("---"));
    pnlContents->show();
    FMessage_Show(MsgVerifying);
    project.cSetQuery(Query);
    // Occurrences of definitions that stay outside the project are not in the file, nor are the
    // ends they give the project's relationship occurrences: such a backup is written but
    // reported as one of low integrity. The check writes, so it runs before the file's state of
    // the repository is taken: the writer counts those that another user placed in between, in
    // that state.
    bool complete = project.cCheckIntegrity(FDatabaseID);
    // A check the repository refused did not look at the project: no backup is made of it, and
    // the user is told why (another program writing the file, the wait given up).
    if (!project.cRefusal().isEmpty()) {
        // Popped before the box opens, so the user does not meet the message with a wait cursor.
        QApplication::restoreOverrideCursor();
        barExecution->hide();
        FMessage_Show(QString());
        kfgMessageError(kfgCommandGivenUp() ? backupGivenUpText()
                                            : QStringLiteral("No se creó el backup: ") + project.cRefusal() + u'.');
        FSetActionsEnabled(true);
        return;
    }
    FMessage_Show(MsgCreating);
    // The labels go in nearly the reverse of their screen order, from project and relationship
    // occurrences up to groups. They share one type, so the compiler would not notice two swapped
    // arguments; the counts would just appear beside the wrong captions.
    const bool written = file.cExport_ProjectData(Query, barExecution, txtQuantProject, txtQuantCxnOcc, txtQuantCxn,
                                                  txtQuantObjOcc, txtQuantObj, txtQuantModel, txtQuantGroup,
                                                  FDatabaseID, FSaveFileName);
    // Three conditions must hold together. If the check passed but the writer met 2 outside
    // occurrences, complete turns false: the file is there, yet LastBackupOK stays false and the
    // low integrity box is shown.
    complete = complete && file.OutsideOccurrences == 0 && file.DanglingConnectorRows.isEmpty();
    QApplication::restoreOverrideCursor();
    barExecution->hide();
    if (written && complete) {
        LastBackupOK = true;
        // The folder is remembered only after a complete backup, so a failed attempt does not
        // change where the next window starts.
        kfgSetLastPath(FIniSection, FBackupPath);
        FProgress_Show(QStringLiteral(" Archivo de backup creado "), 100);
        FMessage_Show(MsgDone + QStringLiteral(": ") + FDatabaseName);
        // In a loop this box would wait for a click after every success. The failure boxes below
        // do not look at FBatchMode and appear in loops too.
        if (!FBatchMode)
            kfgMessageInfo(MsgDone + QStringLiteral("\r\n\r\n") + FDatabaseName);
    } else if (kfgCommandGivenUp()) {
        // The user gave the backup up in its wait: one box says so, whatever its reads met after.
        kfgMessageError(backupGivenUpText());
    } else {
        kfgMessageError(MsgImportant);
        // A file refused before it was whole is not there at all: the box says why instead.
        kfgMessageError(written || file.LastProblem.isEmpty() ? MsgLowIntegrity : file.LastProblem);
    }
    // Comes after the boxes, so the actions stay off until the result has been acknowledged.
    FSetActionsEnabled(true);
}

// Backs up each listed project in turn. A node that becomes current runs treDatabaseChange, which
// sets the id, the name and a new file name in the same folder for actSaveExecute to use. A node
// that was current already sends no signal and keeps the file name it has. A failed backup does
// not stop the loop.
void TfrmExportBackup::actBackupFullExecute()
{
    // Saving is disabled while the list shows "No Database", so this test also keeps the loop from
    // treating that line as a project.
    if (!actSave->isEnabled())
        return;
    QTreeWidgetItem* remembered = treDatabase->currentItem();
    FBatchMode = true;
    bool allWritten = true;
    for (int position = 0; position < treDatabase->topLevelItemCount(); ++position) {
        treDatabase->setCurrentItem(treDatabase->topLevelItem(position));
        actSaveExecute();
        // One failure is enough to turn this false for good: with three projects and only the
        // second failing, the closing box is not shown.
        allWritten = allWritten && LastBackupOK;
    }
    FBatchMode = false;
    // Going back to the node selected at the start also derives a new file name for it, so the
    // next save does not reuse the one just written.
    treDatabase->setCurrentItem(remembered);
    // Failed backups have shown their own boxes; the closing box only says what is true.
    if (allWritten) {
        FMessage_Show(MsgDoneSeveral);
        kfgMessageInfo(MsgDoneSeveral);
    }
}

// repaint() draws before it returns, while update() would wait for the event loop. That puts the
// verifying text on the screen before the integrity check begins.
void TfrmExportBackup::FMessage_Show(const QString& pText)
{
    setFocus();
    pnlMessage->setText(QStringLiteral("   ") + pText);
    pnlMessage->repaint();
}

// A negative percentage changes the text and leaves the bar where it is.
void TfrmExportBackup::FProgress_Show(const QString& pText, int pPercent)
{
    pnlMessage->setText(QStringLiteral("  ") + pText);
    if (pPercent >= 0)
        barExecution->setValue(pPercent);
    setFocus();
    repaint();
}

// Approved only when the counters never changed between runs: a single change already gives 99
// instead of 100.
void TfrmExportBackup::actStressTestExecute()
{
    kfgShowPlainMessage(FStressTest(100) == 100 ? QStringLiteral("Backup Stress test approved")
                                                : QStringLiteral("Backup Stress test not approved"));
}

// Writes the same project repeatedly and compares the counter texts of each run with those of the
// run before it. It returns the repetitions minus the changes seen.
int TfrmExportBackup::FStressTest(int pRepetitions)
{
    // Keeps the success box away, so the runs follow each other without a click in between.
    FBatchMode = true;
    QStringList references;
    int changes = 0;
    for (int run = 1; run <= pRepetitions; ++run) {
        // Padded to four digits, so run 7 becomes "0007" and the files sort in the order of the
        // runs.
        const QString number = QStringLiteral("%1").arg(run, 4, 10, QLatin1Char('0'));
        // The name is cleaned like every file name made from a project's name, so each file
        // stays in the folder shown.
        const QString fileName = kfgCleanFileName(FDatabaseName) + QStringLiteral(" - Backup Test ") + number
                                 + QStringLiteral(".vbk");
        lblFile->setText(fileName);
        // This member decides where the export writes; the label above only displays the name. It
        // keeps the last test name after the loop, until a project or a file is chosen again.
        FSaveFileName = FBackupPath + fileName;
        actSaveExecute();
        const QStringList texts = FCounterTexts();
        QString line;
        if (run == 1) {
            references = texts;
            kfgLogTrace(QStringLiteral("----------VIMO BACKUP CREATION STRESS TEST - LOG START----------;"), 1);
            line = number + QLatin1Char(';') + texts.join(QLatin1Char(';'));
        } else if (texts == references) {
            line = number + QStringLiteral(";-----OK, Same Result;");
        } else {
            // The new texts become the reference, so a lasting change is counted once but a single
            // odd run twice. Five runs giving A, A, B, A, A differ at the third and again at the
            // fourth, which makes 2 changes and a result of 3.
            references = texts;
            ++changes;
            line = number + QLatin1Char(';') + texts.join(QLatin1Char(';')) + QStringLiteral(";OTHER RESULT - ERROR #")
                   + QString::number(changes) + QLatin1Char(';');
        }
        kfgLogTrace(line, 1);
    }
    kfgLogTrace(QStringLiteral("----------VIMO BACKUP CREATION STRESS TEST - LOG END------------;"), 1);
    FBatchMode = false;
    return pRepetitions - changes;
}
