/*
 * Runs the report dialog: a wizard supplies the parts of a SELECT, and the rows appear in a grid
 * and a chart that can be printed or exported. The constructor builds the controls once, while
 * each showing goes through FormShow, which resets the state, opens a separate read-only
 * connection and starts a short timer that brings up the wizard. An accepted wizard result fills
 * BIQuery and is executed. Which commands are enabled follows from the open result, the user's
 * rights and the visible panels, and is worked out again after each piece of work.
 */
#include "analysisreport/FormAnalyseReport.h"

#include "analysisreport/kBIGridModel.h"
#include "core/kClassMainServices.h"
#include "core/kfgDeferWork.h"
#include "diagram/kfgSymbolServices.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgRecords.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window's background, a platform colour value (blue in the high byte): 0xD4BBB0.
const QColor kReportBackground(0xB0, 0xBB, 0xD4);

// Adding the action to the owner is what makes its shortcut work without a menu entry or button.
// The repeat command on F3 depends on this, as it is placed on neither.
QAction* reportAction(QWidget* pOwner, const QString& pCaption, const QString& pHint, const QKeySequence& pKey = {})
{
    auto* action = new QAction(pCaption, pOwner);
    action->setToolTip(pHint);
    action->setStatusTip(pHint);
    if (!pKey.isEmpty())
        action->setShortcut(pKey);
    action->setShortcutContext(Qt::WindowShortcut);
    pOwner->addAction(action);
    return action;
}

// The button takes its text, hint, enabled state and checked state from its default action, so the
// rest of the code switches actions and leaves these buttons alone.
QToolButton* reportButton(QWidget* pParent, QAction* pAction)
{
    auto* button = new QToolButton(pParent);
    button->setDefaultAction(pAction);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The Window colour is painted only when automatic background filling is on, so both settings are
// needed.
void reportBackgroundFill(QWidget* pWidget, const QColor& pColour)
{
    pWidget->setAutoFillBackground(true);
    QPalette palette = pWidget->palette();
    palette.setColor(QPalette::Window, pColour);
    pWidget->setPalette(palette);
}

}  // namespace

TfrmAnalyseReport::TfrmAnalyseReport(QWidget* pParent) : QDialog(pParent)
{
    FormCreate();
}

TfrmAnalyseReport::~TfrmAnalyseReport()
{
    // Detaches the query while the connection still exists. The members are destroyed after this
    // body, and without the detach the query could be left pointing to a connection that has
    // already gone.
    ReportQuery.SetConnection(nullptr);
}

// Creates the whole window in code. The actions come first because menus and buttons are bound to
// them, and the handlers come last because they use the finished controls. Captions stay empty
// here; FSetInterfaceTexts fills them in and therefore has to run afterwards.
void TfrmAnalyseReport::FBuildControls()
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(1020, 610);
    reportBackgroundFill(this, kReportBackground);

    actProcessWizardOpen = reportAction(this, QString(), QString(), Qt::Key_F2);
    actProcessWizardRepeat = reportAction(this, QString(), QString(), Qt::Key_F3);
    actSystemHelp = reportAction(this, QString(), QString(), Qt::Key_F1);
    actSystemClose = reportAction(this, QString(), QString(), Qt::Key_Escape);
    actPrintGridToPrinter = reportAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    actPrintGridToExcel_1 = reportAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_E));
    actPrintGridToExcel_2 = reportAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_F));
    actPrintGridToExcel_3 = reportAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_G));
    actExportToCSV = reportAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    actPrintChartToPrinter = reportAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_R));
    actPrintChartToFile = reportAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_S));
    actDisplayMiner = reportAction(this, QString(), QString());
    // A checkable action changes its checked state before it sends triggered, so a handler already
    // reads the new state.
    actDisplayMiner->setCheckable(true);
    actDisplayChart = reportAction(this, QString(), QString());
    actDisplayChart->setCheckable(true);
    actChartTypeLine = reportAction(this, QString(), QString());
    actChartTypeArea = reportAction(this, QString(), QString());
    actChartTypeBar = reportAction(this, QString(), QString());
    actChartTypePie = reportAction(this, QString(), QString());
    actChartViewValues = reportAction(this, QString(), QString());
    actChartViewDimensions = reportAction(this, QString(), QString());
    actMinerStackExecute = reportAction(this, QString(), QString());
    actMinerStackPrevious = reportAction(this, QString(), QString());
    actMinerStackNext = reportAction(this, QString(), QString());
    actMinerStackDelete = reportAction(this, QString(), QString());
    actMinerStackClear = reportAction(this, QString(), QString());
    actMinerStackExport = reportAction(this, QString(), QString());
    actMinerStackImport = reportAction(this, QString(), QString());
    actSystemEvaluateButtons = reportAction(this, QString(), QString());
    actViewUsersData = reportAction(this, QString(), QString());
    actViewUsersConnected = reportAction(this, QString(), QString());
    actViewRightsProject = reportAction(this, QString(), QString());
    actViewRightsGroup = reportAction(this, QString(), QString());
    actViewRightsModel = reportAction(this, QString(), QString());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    mnuMain = new QMenuBar(this);
    mnuFile = mnuMain->addMenu(QString());
    mnuFile->addAction(actProcessWizardOpen);
    mnuFile->addSeparator();
    mnuFile->addAction(actPrintGridToPrinter);
    mnuExportCSV = mnuFile->addAction(QString());
    // The menu entry is an action of its own that passes its click on to actExportToCSV. Their
    // enabled states are not linked, so code that enables or disables the CSV export has to name
    // both.
    connect(mnuExportCSV, &QAction::triggered, actExportToCSV, &QAction::trigger);
    mnuExcel = mnuFile->addMenu(QString());
    mnuExcel->addAction(actPrintGridToExcel_1);
    mnuExcel->addAction(actPrintGridToExcel_2);
    mnuExcel->addAction(actPrintGridToExcel_3);
    mnuFile->addSeparator();
    mnuFile->addAction(actPrintChartToPrinter);
    mnuFile->addAction(actPrintChartToFile);
    mnuFile->addSeparator();
    mnuOptions = mnuFile->addMenu(QString());
    mnuOptions->addAction(actDisplayMiner);
    mnuOptions->addAction(actDisplayChart);
    mnuUsers = mnuMain->addMenu(QString());
    mnuUsers->addAction(actViewUsersData);
    mnuUsers->addAction(actViewUsersConnected);
    mnuUsers->addSeparator();
    mnuUsers->addAction(actViewRightsProject);
    mnuUsers->addAction(actViewRightsGroup);
    mnuUsers->addAction(actViewRightsModel);
    layout->setMenuBar(mnuMain);

    pnlHeader = new QWidget(this);
    pnlHeader->setMinimumHeight(48);
    auto* header = new QHBoxLayout(pnlHeader);
    header->setContentsMargins(6, 4, 6, 4);
    btnDataPrint = reportButton(pnlHeader, actPrintGridToPrinter);
    // The Excel button runs the first variant under a caption of its own.
    btnDataExport = new QToolButton(pnlHeader);
    btnDataExport->setAutoRaise(true);
    connect(btnDataExport, &QToolButton::clicked, actPrintGridToExcel_1, &QAction::trigger);
    // This button has no default action and would not follow the enabled state by itself. The
    // changed signal of the first Excel action carries that state over.
    connect(actPrintGridToExcel_1, &QAction::changed, btnDataExport,
            [this] { btnDataExport->setEnabled(actPrintGridToExcel_1->isEnabled()); });
    btnChartExport = reportButton(pnlHeader, actPrintChartToFile);
    btnSQL = reportButton(pnlHeader, actDisplayMiner);
    btnExecute = reportButton(pnlHeader, actProcessWizardOpen);
    btnHelp = reportButton(pnlHeader, actSystemHelp);
    btnClose = reportButton(pnlHeader, actSystemClose);
    for (QToolButton* button : {btnDataPrint, btnDataExport, btnChartExport, btnSQL, btnExecute})
        header->addWidget(button);
    barExecution = new QProgressBar(pnlHeader);
    barExecution->hide();
    header->addWidget(barExecution, 1);
    header->addStretch();
    header->addWidget(btnHelp);
    header->addWidget(btnClose);
    layout->addWidget(pnlHeader);

    auto* body = new QHBoxLayout;
    body->setSpacing(4);
    pnlGrid = new QWidget(this);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(4, 0, 4, 0);
    auto* titleRow = new QHBoxLayout;
    pnlRecordCount = new QLabel(QStringLiteral("0"), pnlGrid);
    pnlRecordCount->setFrameShape(QFrame::Panel);
    pnlRecordCount->setFrameShadow(QFrame::Sunken);
    pnlRecordCount->setMinimumWidth(80);
    pnlRecordCount->setAlignment(Qt::AlignCenter);
    pnlGridTitle = new QLabel(pnlGrid);
    // Titles are shown literally. With automatic format detection, a title containing something
    // like "<b>" could be taken for markup.
    pnlGridTitle->setTextFormat(Qt::PlainText);
    pnlGridTitle->setFrameShape(QFrame::Panel);
    pnlGridTitle->setFrameShadow(QFrame::Sunken);
    QFont titleFont = pnlGridTitle->font();
    titleFont.setBold(true);
    pnlGridTitle->setFont(titleFont);
    titleRow->addWidget(pnlRecordCount);
    titleRow->addWidget(pnlGridTitle, 1);
    gridLayout->addLayout(titleRow);
    dbgBI = new QTableView(pnlGrid);
    // A view does not own its model, so the dialog is made the model's parent and destroys it.
    dsBI = new kBIGridModel(this);
    dbgBI->setModel(dsBI);
    dbgBI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBI->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBI->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBI->setWordWrap(false);
    // The header sends sectionClicked only while its sections are clickable, and dbgBITitleClick
    // is reached through that signal.
    dbgBI->horizontalHeader()->setSectionsClickable(true);
    dbgBI->horizontalHeader()->setHighlightSections(false);
    dbgBI->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for all rows, taken from the font: a font height of 15 gives rows of 21
    // pixels. Text with line breaks therefore does not stretch its row.
    dbgBI->verticalHeader()->setDefaultSectionSize(dbgBI->fontMetrics().height() + 6);
    reportBackgroundFill(dbgBI, kReportBackground);
    // The grid's empty area below its rows shows the window's colour too.
    QPalette gridPalette = dbgBI->palette();
    // Item views paint their viewport with Base rather than Window. The palette was copied after
    // the fill above, so writing it back keeps both colours.
    gridPalette.setColor(QPalette::Base, kReportBackground);
    dbgBI->setPalette(gridPalette);
    gridLayout->addWidget(dbgBI, 1);
    // While a run hides the grid (and repaints its progress), its place stays empty instead of
    // the title row growing into it.
    gridLayout->addStretch(0);
    body->addWidget(pnlGrid, 1);

    pnlChart = new QWidget(this);
    pnlChart->setMinimumWidth(511);
    auto* chartLayout = new QVBoxLayout(pnlChart);
    chartLayout->setContentsMargins(0, 0, 4, 0);
    pnlChartTitle = new QLabel(pnlChart);
    pnlChartTitle->setAlignment(Qt::AlignCenter);
    chartLayout->addWidget(pnlChartTitle);
    grfBI = kClassBIChart::FCreateChart(pnlChart);
    chartLayout->addWidget(grfBI, 1);
    pnlChartOptions = new QWidget(pnlChart);
    auto* options = new QHBoxLayout(pnlChartOptions);
    options->setContentsMargins(0, 0, 0, 0);
    btnChartLine = reportButton(pnlChartOptions, actChartTypeLine);
    btnChartArea = reportButton(pnlChartOptions, actChartTypeArea);
    btnChartBar = reportButton(pnlChartOptions, actChartTypeBar);
    btnChartPie = reportButton(pnlChartOptions, actChartTypePie);
    auto* types = new QButtonGroup(pnlChartOptions);
    types->setExclusive(true);
    for (QToolButton* button : {btnChartLine, btnChartArea, btnChartBar, btnChartPie}) {
        button->setCheckable(true);
        types->addButton(button);
        options->addWidget(button);
    }
    btnChartValues = reportButton(pnlChartOptions, actChartViewValues);
    btnChartDimensions = reportButton(pnlChartOptions, actChartViewDimensions);
    options->addWidget(btnChartValues);
    options->addWidget(btnChartDimensions);
    lblChartColors = new QLabel(pnlChartOptions);
    options->addWidget(lblChartColors);
    cboChartColors = new QComboBox(pnlChartOptions);
    options->addWidget(cboChartColors);
    chartLayout->addWidget(pnlChartOptions);
    body->addWidget(pnlChart);
    layout->addLayout(body, 1);

    pnlMiner = new QWidget(this);
    pnlMiner->setFixedHeight(107);
    auto* miner = new QHBoxLayout(pnlMiner);
    miner->setContentsMargins(4, 2, 4, 2);
    auto* minerButtons = new QGridLayout;
    btnMinerExecute = reportButton(pnlMiner, actMinerStackExecute);
    btnMinerPrevious = reportButton(pnlMiner, actMinerStackPrevious);
    btnMinerNext = reportButton(pnlMiner, actMinerStackNext);
    btnMinerExport = reportButton(pnlMiner, actMinerStackExport);
    btnMinerImport = reportButton(pnlMiner, actMinerStackImport);
    btnMinerDelete = reportButton(pnlMiner, actMinerStackDelete);
    btnMinerClear = reportButton(pnlMiner, actMinerStackClear);
    minerButtons->addWidget(btnMinerExecute, 0, 0);
    minerButtons->addWidget(btnMinerPrevious, 0, 1);
    minerButtons->addWidget(btnMinerNext, 0, 2);
    minerButtons->addWidget(btnMinerExport, 1, 0);
    minerButtons->addWidget(btnMinerImport, 1, 1);
    minerButtons->addWidget(btnMinerDelete, 2, 0);
    minerButtons->addWidget(btnMinerClear, 2, 1);
    miner->addLayout(minerButtons);
    edtMinerSQL = new QTextEdit(pnlMiner);
    // Text pasted from other programs loses its formatting, so the editor holds nothing but the
    // statement's characters.
    edtMinerSQL->setAcceptRichText(false);
    edtMinerSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets eventFilter see the editor's keys before the editor handles them.
    edtMinerSQL->installEventFilter(this);
    miner->addWidget(edtMinerSQL, 1);
    pnlMinerCounter = new QLabel(QStringLiteral("0 / 0"), pnlMiner);
    pnlMinerCounter->setMinimumWidth(70);
    pnlMinerCounter->setAlignment(Qt::AlignCenter);
    miner->addWidget(pnlMinerCounter);
    layout->addWidget(pnlMiner);

    staMessage = new QLabel(this);
    layout->addWidget(staMessage);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added to a typed name that has none: "report" becomes "report.csv". The
    // dialogs live as long as the window, so the folders set in FormCreate need setting only once.
    SaveDialog1->setDefaultSuffix(QStringLiteral("csv"));
    OpenDialogSQL = new QFileDialog(this);
    OpenDialogSQL->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialogSQL->setFileMode(QFileDialog::ExistingFile);
    OpenDialogSQL->setDefaultSuffix(QStringLiteral("ssf"));
    SaveDialogSQL = new QFileDialog(this);
    SaveDialogSQL->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialogSQL->setDefaultSuffix(QStringLiteral("ssf"));
    SavePictureDialog1 = new QFileDialog(this);
    SavePictureDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SavePictureDialog1->setDefaultSuffix(QStringLiteral("bmp"));

    // FormShow starts this timer. The delay returns control to the event loop, so the window can
    // be drawn before the modal wizard covers it.
    tmrLoading = new QTimer(this);
    tmrLoading->setSingleShot(true);
    tmrLoading->setInterval(500);

    // Handlers.
    connect(tmrLoading, &QTimer::timeout, this, [this] { tmrLoadingTimer(); });
    connect(actProcessWizardOpen, &QAction::triggered, this, [this] { actProcessWizardOpenExecute(); });
    connect(actProcessWizardRepeat, &QAction::triggered, this, [this] { actProcessWizardRepeatExecute(); });
    connect(actSystemHelp, &QAction::triggered, this, [] { kfgShowHelpTopic(191); });
    connect(actSystemClose, &QAction::triggered, this, [this] { close(); });
    connect(actSystemEvaluateButtons, &QAction::triggered, this, [this] { actSystemEvaluateButtonsExecute(); });
    connect(actPrintGridToPrinter, &QAction::triggered, this, [this] { actPrintGridToPrinterExecute(); });
    // The three Excel commands differ only in the two flags: no breaks, breaks in memo and text
    // columns, or breaks in memo columns alone. The sheet name is built anew at each run from the
    // time down to the second. Capturing by reference in the inner lambda is enough, because
    // FWithActionsOff runs the work before it returns.
    const auto excel = [this](bool pMemoBreaks, bool pTextBreaks) {
        const QString sheet = QStringLiteral("VIMO - ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hhmmss"));
        FWithActionsOff([&] { FExportGridToExcel(sheet, pMemoBreaks, pTextBreaks, true); });
    };
    // The handlers capture excel by value, since the local lambda ends with this method while the
    // connections live on. It holds no more than the dialog's pointer.
    connect(actPrintGridToExcel_1, &QAction::triggered, this, [excel] { excel(false, false); });
    connect(actPrintGridToExcel_2, &QAction::triggered, this, [excel] { excel(true, true); });
    connect(actPrintGridToExcel_3, &QAction::triggered, this, [excel] { excel(true, false); });
    connect(actExportToCSV, &QAction::triggered, this,
            [this] { FWithActionsOff([this] { FExportGridToCSV(BIQuery.Title, SaveDialog1); }); });
    connect(actPrintChartToPrinter, &QAction::triggered, this, [this] { actPrintChartToPrinterExecute(); });
    connect(actPrintChartToFile, &QAction::triggered, this, [this] { actPrintChartToFileExecute(); });
    connect(actDisplayMiner, &QAction::triggered, this, [this] { actDisplayMinerExecute(); });
    connect(actDisplayChart, &QAction::triggered, this, [this] { actDisplayChartExecute(); });
    // The numbers select the chart type: 0 line, 1 area, 2 bar, 3 pie. FormShow passes the same 2
    // to cSelectSeries for the opening bar chart, so a new order here has to be followed there.
    connect(actChartTypeLine, &QAction::triggered, this, [this] { FChartTypeSelect(0, btnChartLine); });
    connect(actChartTypeArea, &QAction::triggered, this, [this] { FChartTypeSelect(1, btnChartArea); });
    connect(actChartTypeBar, &QAction::triggered, this, [this] { FChartTypeSelect(2, btnChartBar); });
    connect(actChartTypePie, &QAction::triggered, this, [this] { FChartTypeSelect(3, btnChartPie); });
    connect(actChartViewValues, &QAction::triggered, this, [this] { BIChart.cSetMarks(!BIChart.cGetMarks()); });
    connect(actChartViewDimensions, &QAction::triggered, this, [this] {
        BIChart.cSet3D(!BIChart.cGet3D());
        // The caption names the view now in use, not the one a click would lead to, so it is set
        // after the switch.
        actChartViewDimensions->setText(BIChart.cGet3D() ? Caption3D : Caption2D);
    });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the
    // resets in FSetInterfaceTexts and FormShow do not run this handler. Afterwards the focus goes
    // back to a visible grid; otherwise the arrow keys would go on changing the colours instead of
    // moving through the rows.
    connect(cboChartColors, &QComboBox::activated, this, [this] {
        actChartViewColorsExecute();
        if (dbgBI->isVisible())
            dbgBI->setFocus();
    });
    connect(actMinerStackExecute, &QAction::triggered, this, [this] { actMinerStackExecuteExecute(); });
    // The stack commands go straight to BIStack, which works with the query, editor and counter
    // label handed over in FormShow.
    connect(actMinerStackPrevious, &QAction::triggered, this, [this] { BIStack.cPrior(); });
    connect(actMinerStackNext, &QAction::triggered, this, [this] { BIStack.cNext(); });
    connect(actMinerStackDelete, &QAction::triggered, this, [this] { BIStack.cDelete(); });
    connect(actMinerStackClear, &QAction::triggered, this, [this] { BIStack.cClear(); });
    connect(actMinerStackExport, &QAction::triggered, this, [this] { actMinerStackExportExecute(); });
    connect(actMinerStackImport, &QAction::triggered, this, [this] { actMinerStackImportExecute(); });
    connect(dbgBI->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int pColumn) { dbgBITitleClick(pColumn); });
    connect(actViewUsersData, &QAction::triggered, this, [this] { actViewUsersDataExecute(); });
    connect(actViewUsersConnected, &QAction::triggered, this, [this] { actViewUsersConnectedExecute(); });
    connect(actViewRightsProject, &QAction::triggered, this, [this] { actViewRightsProjectExecute(); });
    connect(actViewRightsGroup, &QAction::triggered, this, [this] { actViewRightsGroupExecute(); });
    connect(actViewRightsModel, &QAction::triggered, this, [this] { actViewRightsModelExecute(); });
}

// Sets all captions, hints, window titles and file filters in one place. It uses the controls
// without testing them, so FBuildControls must have run. Calling it again is possible, since each
// text is overwritten and the colour list is emptied before it is filled.
void TfrmAnalyseReport::FSetInterfaceTexts()
{
    const struct { QAction* action; const char* caption; const char* hint; } texts[] = {
        {actProcessWizardOpen, "Mostrar Asistente de reportes", "Mostrar Asistente de reportes"},
        {actProcessWizardRepeat, "Repetir último reporte", "Repetir último reporte"},
        {actSystemHelp, "Ayuda", "Ayuda"},
        {actSystemClose, "Volver", "Volver"},
        {actPrintGridToPrinter, "Imprimir datos", "Imprimir datos"},
        {actPrintGridToExcel_1, "Sin interrupción de línea", ""},
        {actPrintGridToExcel_2, "Con interrupción de línea", ""},
        {actPrintGridToExcel_3, "Con interrupción de línea solamente en Descripción", ""},
        {actExportToCSV, "Exportar datos para arquivo CSV", ""},
        {actPrintChartToPrinter, "Imprimir gráfico", "Imprimir gráfico"},
        {actPrintChartToFile, "Exportar gráfico", "Exportar gráfico"},
        {actDisplayMiner, "Mostrar Asistente SQL", "Mostrar Asistente SQL"},
        {actDisplayChart, "Habilitar gráfico automático", "Habilitar gráfico automático"},
        {actChartTypeLine, "Línea", "Gráfico de líneas"},
        {actChartTypeArea, "Área", "Gráfico de área"},
        {actChartTypeBar, "Barra", "Gráfico de barras"},
        {actChartTypePie, "Pizza", "Gráfico de pizza"},
        {actChartViewValues, "Valores", "Exhibir u ocultar valores"},
        {actChartViewDimensions, "3 Dim", "2 o 3 dimensiones"},
        {actMinerStackExecute, "", "Ejecutar comando SQL actual"},
        {actMinerStackPrevious, "", "Volver para el comando SQL anterior"},
        {actMinerStackNext, "", "Volver para el comando SQL posterior"},
        {actMinerStackDelete, "Delete", "Borrar SQL de la pila"},
        {actMinerStackClear, "Clear", "Limpiar pila SQL"},
        {actMinerStackExport, "", "Exportar pila SQL para el archivo"},
        {actMinerStackImport, "", "Importar pilla SQL del archivo"},
        {actViewUsersData, "Consultar usuarios cadastrados", "Consultar usuarios cadastrados"},
        {actViewUsersConnected, "Consultar usuarios conectados", "Consultar usuarios conectados"},
        {actViewRightsProject, "Consultar visiones de proyectos", "Consultar visiones de proyectos"},
        {actViewRightsGroup, "Consultar visiones de grupos", "Consultar visiones de grupos"},
        {actViewRightsModel, "Consultar visiones de modelos", "Consultar visiones de modelos"},
    };
    for (const auto& t : texts) {
        // The table holds plain byte strings with accented letters, which have to be read as
        // UTF-8; read byte by byte as Latin-1, "Línea" would show two wrong characters in place of
        // "í".
        t.action->setText(QString::fromUtf8(t.caption));
        // For an empty hint Qt shows the action's text instead, so the Excel variants and the CSV
        // export display their caption as hint.
        t.action->setToolTip(QString::fromUtf8(t.hint));
    }
    // Buttons of the assistant without a caption show the direction of their command.
    btnMinerExecute->setText(QStringLiteral("▶"));
    // These signs have to be set after the loop. Changing an action writes the action's text into
    // the buttons that have it as default action, and for these five that text is empty.
    btnMinerPrevious->setText(QStringLiteral("◀"));
    btnMinerNext->setText(QStringLiteral("▷"));
    btnMinerExport->setText(QStringLiteral("⇩"));
    btnMinerImport->setText(QStringLiteral("⇧"));
    mnuFile->setTitle(QStringLiteral("Archivo"));
    mnuExcel->setTitle(QStringLiteral("Exportar datos para MS-Excel"));
    mnuExcel->menuAction()->setToolTip(QStringLiteral("Exportar datos para MS-Excel"));
    mnuExportCSV->setText(QStringLiteral("Exportar datos para arquivo CSV"));
    mnuExportCSV->setToolTip(QStringLiteral("Exportar datos para arquivo CSV"));
    mnuOptions->setTitle(QStringLiteral("Opciones"));
    mnuUsers->setTitle(QStringLiteral("Usuarios"));
    btnDataExport->setToolTip(QStringLiteral("Exportar datos para MS-Excel"));
    btnDataExport->setText(QStringLiteral("MS-Excel"));
    lblChartColors->setText(QStringLiteral("Opciones de colores"));
    pnlChartTitle->setText(QStringLiteral("Representación gráfica del reporte"));
    pnlMinerCounter->setToolTip(QStringLiteral("Indicador de la pilla"));
    edtMinerSQL->setToolTip(QStringLiteral("Comando SQL"));
    pnlRecordCount->setToolTip(QStringLiteral("Contador de registros"));
    pnlGridTitle->setToolTip(QStringLiteral("Título del reporte"));
    pnlChartOptions->setToolTip(QStringLiteral("Tipo de gráfico"));
    dbgBI->setToolTip(QStringLiteral("Datos del reporte"));
    grfBI->setToolTip(QStringLiteral("Representación gráfica del reporte"));
    cboChartColors->setToolTip(QStringLiteral("Ciclo de colores del gráfico"));
    SaveDialog1->setWindowTitle(QStringLiteral("Grabar datos del reporte"));
    OpenDialogSQL->setWindowTitle(QStringLiteral("Cargar consultas SQL"));
    SaveDialogSQL->setWindowTitle(QStringLiteral("Grabar consultas SQL"));
    SavePictureDialog1->setWindowTitle(QStringLiteral("Grabar imagen del gráfico"));
    SaveDialog1->setNameFilters({QStringLiteral("Archivos Excel CSV (*.csv)"), QStringLiteral("Archivos texto (*.txt)")});
    OpenDialogSQL->setNameFilters({QStringLiteral("SQL Files (*.sql)"), QStringLiteral("Text files (*.txt)")});
    // Copied from the open dialog so that saving and loading offer the same file types; the open
    // dialog's filters must therefore be set first.
    SaveDialogSQL->setNameFilters(OpenDialogSQL->nameFilters());
    SavePictureDialog1->setNameFilters({QStringLiteral("Archivos bitmap (*.BMP)")});
    cboChartColors->clear();
    cboChartColors->addItem(QStringLiteral("Seleccionar una color"));
    cboChartColors->addItem(QStringLiteral("1 color"));
    // After this loop the index of an entry equals its number of colours: 0 is the prompt, 1 is "1
    // color", and i = 10 adds "10 colores" at index 10. An entry inserted before these would break
    // that match.
    for (int i = 2; i <= 10; ++i)
        cboChartColors->addItem(QStringLiteral("%1 colores").arg(i));
    cboChartColors->setCurrentIndex(1);
    setWindowTitle(kfgSpacedTitle(QStringLiteral("Analizar reporte de proceso"), true));
    staMessage->clear();
}

// One-time set-up, called from the constructor. The controls must exist before the folders, texts
// and visibility can be set; whatever has to be fresh at each opening belongs in FormShow instead.
void TfrmAnalyseReport::FormCreate()
{
    FBuildControls();
    // Everything is allowed until cSetRights says otherwise.
    MayPrint = MayExport = MayCustomiseSQL = MayUseWizard = true;
    const QString program = kfgProgramFolder();
    SaveDialog1->setDirectory(kfgEnsureFolder(program + QStringLiteral("MS Excel"), program));
    OpenDialogSQL->setDirectory(kfgEnsureFolder(program + QStringLiteral("Query"), program));
    // Saved statements start in the folder they are loaded from, so this line has to follow the
    // one that sets the open dialog's folder.
    SaveDialogSQL->setDirectory(OpenDialogSQL->directory());
    SavePictureDialog1->setDirectory(kfgEnsureFolder(program + QStringLiteral("Image"), program));
    for (QFileDialog* dialog : {SaveDialog1, OpenDialogSQL, SaveDialogSQL, SavePictureDialog1})
        kfgDialogNoResize(dialog);
    FSetInterfaceTexts();
    // The user views are not offered.
    mnuUsers->menuAction()->setVisible(false);
    for (QAction* action : {actViewUsersData, actViewUsersConnected, actViewRightsProject, actViewRightsGroup,
                            actViewRightsModel})
        action->setVisible(false);
    // Hiding the panels explicitly makes isVisibleTo return false for them even before the dialog
    // is on screen, and actSystemEvaluateButtonsExecute relies on that call.
    pnlGrid->hide();
    pnlChart->hide();
    pnlMiner->hide();
}

// Opens the report's own connection with the settings of the main one and attaches ReportQuery to
// it. It returns false, after a message, when there is no main connection to copy from or when
// opening fails.
bool TfrmAnalyseReport::FOpenReportConnection()
{
    kClassMainServices* services = kfgMainServices();
    if (!services || !services->pConnection) {
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Objeto interno TADOQuery \r\n \r\n no especificado "));
        return false;
    }
    // Every statement of this window runs on a session of its own that cannot write.
    if (!ReportConnection)
        ReportConnection = std::make_unique<AdoConnection>();
    // The connection object is kept between showings and may still be open. The query is detached
    // before the close, and the settings are copied each time, so a main connection that has
    // changed in the meantime is followed.
    ReportQuery.SetConnection(nullptr);
    ReportConnection->cClose();
    ReportConnection->cCopySettings(*services->pConnection);
    // Read-only mode, limits and the column type resolver are set between cClose and cOpen, so
    // they are in place before the query can run a statement on the new session.
    ReportConnection->cSetReadOnly(true);
    ReportConnection->cSetStatementLimits(ReportLimits);
    ReportConnection->cSetColumnTypeResolver(&kfgRepositoryColumnType);
    QString error;
    const bool opened = ReportConnection->cOpen(&error);
    // The query is attached whether or not opening succeeded, so it refers to this connection in
    // both cases; the message comes afterwards.
    ReportQuery.SetConnection(ReportConnection.get());
    if (!opened)
        kfgMessageError(QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query:\r\n \r\n") + error);
    return opened;
}

// pLevel decides how much of the selection counts: 0 or more takes database, group and model, -1
// takes database and group, and anything lower takes the database alone. With -1 and three filled
// ids, ModelID becomes empty and ModelName reads "Model not defined". An empty id counts as
// undefined at any level.
void TfrmAnalyseReport::cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel)
{
    DatabaseDefined = !pDatabaseID.isEmpty();
    GroupDefined = pLevel >= -1 && !pGroupID.isEmpty();
    ModelDefined = pLevel >= 0 && !pModelID.isEmpty();
    kClassMainServices* services = kfgMainServices();
    AdoQuery* lookups = services ? &services->qryAux1 : nullptr;
    DatabaseID = DatabaseDefined ? pDatabaseID : QString();
    DatabaseName = DatabaseDefined ? kfgGetDatabaseName(lookups, pDatabaseID) : QStringLiteral("Database not defined");
    GroupID = GroupDefined ? pGroupID : QString();
    GroupName = GroupDefined ? kfgGetGroupName(lookups, pGroupID) : QStringLiteral("Group not defined");
    ModelID = ModelDefined ? pModelID : QString();
    ModelName = ModelDefined ? kfgGetModelName(lookups, pModelID) : QStringLiteral("Model not defined");
    // The wizard is reached through callbacks, each of which may be unset and is tested before
    // use. It receives the members, not the parameters, so an id ruled out by pLevel arrives
    // empty.
    if (Wizard.cSetSource)
        Wizard.cSetSource(DatabaseID, GroupID, ModelID, DatabaseName, GroupName, ModelName);
    if (Wizard.cApplySkin)
        Wizard.cApplySkin();
}

// Stores the rights and applies those for the SQL assistant and the wizard at once. The print and
// export rights take effect when actSystemEvaluateButtonsExecute next runs.
void TfrmAnalyseReport::cSetRights(bool pMayPrint, bool pMayExport, bool pMayCustomiseSQL)
{
    MayPrint = pMayPrint;
    MayExport = pMayExport;
    MayCustomiseSQL = pMayCustomiseSQL;
    MayUseWizard = true;
    // Without the right, an open assistant is unchecked, hidden and disabled. setChecked does not
    // send triggered, so actDisplayMinerExecute is not called and the panel has to be switched
    // here.
    actDisplayMiner->setChecked(actDisplayMiner->isChecked() && MayCustomiseSQL);
    pnlMiner->setVisible(actDisplayMiner->isChecked());
    actDisplayMiner->setEnabled(MayCustomiseSQL);
    actProcessWizardOpen->setEnabled(MayUseWizard);
    actProcessWizardOpen->setVisible(MayUseWizard);
    actProcessWizardRepeat->setEnabled(MayUseWizard);
}

void TfrmAnalyseReport::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not run FormShow, which would throw away the report on display.
    if (!pEvent->spontaneous()) {
        FormShow();
        if (parentWidget())
            kfgCenterForm(this, parentWidget()->window());
    }
}

// Puts the window into its starting state at each opening, since the same dialog can be shown
// again with the remains of an earlier report. The steps are: empty the grid, chart and editor,
// disable what needs rows, open the connection, and start the timer that leads to the wizard.
void TfrmAnalyseReport::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FirstRun = true;
    // Clears only the three flags; ids and names stored by cSetSource stay as they are.
    DatabaseDefined = GroupDefined = ModelDefined = false;
    PanelColour = palette().color(QPalette::Button);
    pnlGrid->hide();
    pnlGridTitle->clear();
    pnlRecordCount->setText(QStringLiteral("0"));
    GridPrinter.cSetGrid(dbgBI);
    GridPrinter.cSetTitle(QString());
    GridPrinter.cSetSubtitle(QString());
    staMessage->clear();

    // The chart is handed over first, because the calls that follow set properties of that chart.
    BIChart.cSetChart(grfBI);
    // The chart opens in its (orthogonal) 3D view; Qt Charts draws it flat.
    BIChart.cSet3D(true);
    actChartViewDimensions->setText(Caption3D);
    BIChart.cSetTitle(QString());
    BIChart.cSetTitleLeft(QStringLiteral("Left Axis"));
    BIChart.cSetTitleBottom(QStringLiteral("Bottom Axis"));
    BIChart.HasData = false;
    cboChartColors->setCurrentIndex(1);
    btnChartBar->setChecked(true);
    // Checking the button in code counts as no click, so the series has to be selected here too.
    BIChart.cSelectSeries(2);
    FHideChartPanel();

    // All of these need rows. actSystemEvaluateButtonsExecute enables them again once a result, a
    // right and a visible panel allow it.
    for (QAction* action : {actPrintChartToPrinter, actPrintChartToFile, actPrintGridToPrinter, actExportToCSV,
                            actPrintGridToExcel_1, actPrintGridToExcel_2, actPrintGridToExcel_3, mnuExportCSV,
                            mnuExcel->menuAction()})
        action->setEnabled(false);
    // setChecked does not run the handlers of these two actions, which is why the chart panel
    // above and the assistant's panel below are hidden by separate calls.
    actDisplayChart->setChecked(true);
    actDisplayMiner->setChecked(false);
    pnlMiner->hide();
    edtMinerSQL->clear();
    QPalette editorPalette = edtMinerSQL->palette();
    editorPalette.setColor(QPalette::Base, PanelColour);
    edtMinerSQL->setPalette(editorPalette);

    // The stack gets its controls before it is cleared or stepped through. The pointer to
    // ReportQuery stays valid when the connection is opened again, because the query is a member
    // and only its connection is exchanged.
    BIStack.cSetControls(&ReportQuery, edtMinerSQL, pnlMinerCounter);
    BIStack.cClear();
    FOpenReportConnection();
    tmrLoading->start();
    QApplication::restoreOverrideCursor();
}

// Entered from the timer and, when the wizard has to wait, again from the deferred call. Each
// entry repeats all the checks, because the window may have been closed in between.
void TfrmAnalyseReport::tmrLoadingTimer()
{
    tmrLoading->stop();
    // Closed within the half second: no wizard over a window that is gone.
    if (!isVisible())
        return;
    // The wizard reads its lists on the repository's connection: not in the middle of another
    // command's wait, nor over a box.
    kClassMainServices* services = kfgMainServices();
    // A true result means the call was put off: this entry ends here and the lambda comes back
    // later. The main connection is passed because the wizard reads from it, not from the report's
    // own.
    if (kfgDeferWhileBusy(this, services ? services->pConnection : nullptr, [this] { tmrLoadingTimer(); }))
        return;
    // Brings the dialog to the front first, so the wizard opens over it and not behind another
    // window.
    raise();
    activateWindow();
    actProcessWizardOpenExecute();
}

// Shows the wizard and fetches its result in two separate callbacks. pResult is overwritten in any
// case, after a cancel too, and the return value is its Ok flag. Without a Results callback it is
// a default record.
bool TfrmAnalyseReport::FWizardShow(kReportWizardResult& pResult)
{
    if (Wizard.ShowModal)
        Wizard.ShowModal();
    pResult = Wizard.Results ? Wizard.Results() : kReportWizardResult();
    return pResult.Ok;
}

// Replaces the whole query with the wizard's parts and runs it. Opening the wizard and repeating
// the last report both end here.
void TfrmAnalyseReport::FTakeWizardResult(const kReportWizardResult& pResult)
{
    // Grouping and having clauses never come from the wizard.
    BIQuery.cReset();
    BIQuery.Title = pResult.Title;
    BIQuery.cSetSelect(pResult.Select);
    BIQuery.cSetFrom(pResult.From);
    BIQuery.cSetWhere(pResult.Where);
    BIQuery.cSetOrderBy(pResult.OrderBy);
    FExecuteReport();
}

void TfrmAnalyseReport::actProcessWizardOpenExecute()
{
    kReportWizardResult result;
    if (FWizardShow(result))
        FTakeWizardResult(result);
    else
        actSystemEvaluateButtonsExecute();
}

// Fetches the wizard's results again without showing it, so the same report is run once more
// against the current data.
void TfrmAnalyseReport::actProcessWizardRepeatExecute()
{
    FTakeWizardResult(Wizard.Results ? Wizard.Results() : kReportWizardResult());
}

// Derives the enabled states afresh from rows, rights and panels. With 20 rows, a visible grid, a
// hidden chart, the right to print and none to export, printing the grid is enabled, while the
// exports and both chart outputs are not. The automatic chart option depends on the rows alone.
void TfrmAnalyseReport::actSystemEvaluateButtonsExecute()
{
    // Active is tested first, so a closed query is not asked for its row count.
    const bool rows = ReportQuery.Active() && ReportQuery.RecordCount() >= 1;
    // isVisibleTo asks whether the panel would show together with the dialog. isVisible would be
    // false for both panels as long as the dialog itself is hidden.
    const bool grid = pnlGrid->isVisibleTo(this);
    const bool chart = pnlChart->isVisibleTo(this);
    actPrintGridToPrinter->setEnabled(rows && MayPrint && grid);
    for (QAction* action : {actPrintGridToExcel_1, actPrintGridToExcel_2, actPrintGridToExcel_3, mnuExcel->menuAction(),
                            actExportToCSV, mnuExportCSV})
        action->setEnabled(rows && MayExport && grid);
    actDisplayChart->setEnabled(rows);
    actPrintChartToPrinter->setEnabled(rows && MayPrint && chart);
    actPrintChartToFile->setEnabled(rows && MayExport && chart);
}

// Switching off is a plain sweep, but switching on does not restore the earlier states: it works
// them out from the rights and the current result. If the work in between closed the query, the
// exports stay disabled.
void TfrmAnalyseReport::FEnableActions(bool pEnable)
{
    if (!pEnable) {
        for (QAction* action : {actSystemHelp, actProcessWizardOpen, actDisplayMiner, actSystemClose,
                                actPrintGridToPrinter, actPrintGridToExcel_1, actPrintGridToExcel_2,
                                actPrintGridToExcel_3, mnuExcel->menuAction(), actExportToCSV, mnuExportCSV,
                                actDisplayChart, actPrintChartToPrinter, actPrintChartToFile})
            action->setEnabled(false);
        return;
    }
    actSystemHelp->setEnabled(true);
    actSystemClose->setEnabled(true);
    actProcessWizardOpen->setEnabled(MayUseWizard);
    actDisplayMiner->setEnabled(MayCustomiseSQL);
    actSystemEvaluateButtonsExecute();
}

// Keeps the listed commands from being started while the work runs. An exception derived from
// std::exception ends here as a log entry and a message, so the actions are switched on again
// after a failure too. Calls are not counted: the end of a nested one would switch the actions on
// while the outer work is still going.
void TfrmAnalyseReport::FWithActionsOff(const std::function<void()>& pWork)
{
    FEnableActions(false);
    try {
        pWork();
    } catch (const std::exception& error) {
        // The repository's and the code's own words go to the log; the box says why in the user's.
        kfgLogError(QString::fromLocal8Bit(error.what()));
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n La operación no pudo completarse: ")
                        + kfgCommandStopReason(error) + u' ');
    }
    FEnableActions(true);
}

// Handles two key combinations of the statement editor itself; returning true keeps the editor
// from acting on the same key a second time. Everything else goes on to QDialog.
bool TfrmAnalyseReport::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Ctrl+C copies the whole statement, Ctrl+V pastes at the caret.
    if (pWatched == edtMinerSQL && pEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(pEvent);
        // Tests the Control bit alone, so combinations with a further modifier, such as
        // Ctrl+Shift+C, are taken as well.
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_C) {
                // Selecting everything first is what makes the copy cover the whole statement,
                // whatever part was marked before; the full selection remains afterwards.
                edtMinerSQL->selectAll();
                edtMinerSQL->copy();
                return true;
            }
            if (key->key() == Qt::Key_V) {
                edtMinerSQL->paste();
                return true;
            }
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
