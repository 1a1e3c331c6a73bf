#pragma once

#include "analysisreport/kClassBIChart.h"
#include "analysisreport/kClassBIQuery.h"
#include "analysisreport/kClassBIStack.h"
#include "analysisreport/kClassPrintDBGrid.h"
#include "analysisreport/kClassSQLQuery.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QChartView;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QTableView;
class QTextEdit;
class QTimer;
class QToolButton;
class QWidget;
class kBIGridModel;

// The five texts that the report wizard hands back, and whether it was confirmed.
struct kReportWizardResult
{
    bool Ok = false;
    QString Title;
    QString Select;
    QString From;
    QString Where;
    QString OrderBy;
};

// What this window asks of the report wizard. The main window binds the wizard's members here:
// cSetSource, cApplySkin (with the main window's skin), a modal show, ResultOk and the result
// texts. Unbound, the window shows no wizard and repeats empty clauses.
struct kReportWizardLink
{
    std::function<bool(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                       const QString& pDatabaseName, const QString& pGroupName, const QString& pModelName)>
        cSetSource;
    std::function<void()> cApplySkin;
    // Shows the wizard modally and returns when it is closed.
    std::function<void()> ShowModal;
    // ResultOk and the five result texts as the wizard keeps them.
    std::function<kReportWizardResult()> Results;
};

// The process-report window: a report statement (from the wizard, the SQL assistant or a user
// view) run on the report's own read-only session into a grid, a chart of its first two
// columns, and printing and exports of its rows.
class TfrmAnalyseReport : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAnalyseReport(QWidget* pParent = nullptr);
    ~TfrmAnalyseReport() override;

    // The explorer selection; handed on to the wizard with the names looked up.
    void cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel);
    // The user's rights 23 (print), 24 (export) and 25 (customise SQL).
    void cSetRights(bool pMayPrint, bool pMayExport, bool pMayCustomiseSQL);
    void FEnableActions(bool pEnable);
    void actSystemEvaluateButtonsExecute();

    // The wizard's show and hand-over, apart so that it can be driven without the wizard.
    bool FWizardShow(kReportWizardResult& pResult);
    void FTakeWizardResult(const kReportWizardResult& pResult);

    // Grid (runs BIQuery's report; false when it could not be built or run).
    bool FExecuteReport();
    bool FExecuteSQL();
    void FSetGridColumns();
    // Fits every column to its title and cells, barExecution at the row reached (shown meanwhile).
    void FFitColumns();
    // Paints the window, barExecution with it, when ProgressIntervalMs have passed since the last
    // time (always with pNow); user input waits for the run's end.
    void FRepaintProgress(bool pNow = false);
    // Whether ProgressIntervalMs have passed since the window was last repainted for a run.
    bool FProgressDue() const;
    void dbgBITitleClick(int pColumn);

    // SQL assistant.
    bool FExecuteMinerSQL(bool pPush);
    void actDisplayMinerExecute();
    void actMinerStackExecuteExecute();
    void actMinerStackExportExecute();
    void actMinerStackImportExecute();

    // Chart panel.
    void FShowChart(bool pShow);
    void actDisplayChartExecute();
    void actChartViewColorsExecute();
    void actPrintChartToPrinterExecute();
    void actPrintChartToFileExecute();

    // Printing and exports.
    void actPrintGridToPrinterExecute();
    bool FExportGridToExcel(const QString& pSheetName, bool pMemoBreaks, bool pTextBreaks, bool pAutoFit);
    bool FExportGridToCSV(const QString& pTitle, QFileDialog* pDialog);
    // The CSV lines written to a named file; false when it cannot be created or written.
    bool FWriteCSV(const QString& pFileName, const QString& pTitle);

    // User and rights views.
    void actViewUsersDataExecute();
    void actViewUsersConnectedExecute();
    void actViewRightsProjectExecute();
    void actViewRightsGroupExecute();
    void actViewRightsModelExecute();

    void FormShow();
    void tmrLoadingTimer();
    void actProcessWizardOpenExecute();
    void actProcessWizardRepeatExecute();

    // The read-only session on the repository of the main window; opened when the window is
    // shown. False with the reason shown when it cannot be opened.
    bool FOpenReportConnection();

    kReportWizardLink Wizard;
    // The clock of the access views' instant.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Members.
    std::unique_ptr<AdoConnection> ReportConnection;
    // The bounds of each statement on that session (time, rows and bytes of one result).
    AdoStatementLimits ReportLimits;
    AdoQuery ReportQuery;
    QString DatabaseID, GroupID, ModelID;
    QString DatabaseName, GroupName, ModelName;
    bool MayPrint = true;
    bool MayExport = true;
    bool MayCustomiseSQL = true;
    bool MayUseWizard = true;
    bool FirstRun = true;
    bool MinerResult = false;
    // How often a run repaints its progress while it reads the rows and fits the columns.
    int ProgressIntervalMs = 50;
    QElapsedTimer ProgressClock;
    bool DatabaseDefined = false, GroupDefined = false, ModelDefined = false;
    QColor PanelColour;
    kClassBIQuery BIQuery;
    kClassBIChart BIChart;
    kClassPrintDBGrid GridPrinter;
    kClassBIStack BIStack;
    kClassSQLQuery SQLQuery;
    const QString UserReportTitle = QStringLiteral("Reporte definido pelo usuario");
    const QString Caption3D = QStringLiteral("3 Dim");
    const QString Caption2D = QStringLiteral("2 Dim");
    const QString ColUser = QStringLiteral("Usuario");
    const QString ColUserName = QStringLiteral("Nombre_Usuario");
    const QString ColProfile = QStringLiteral("Perfil");
    const QString ColProject = QStringLiteral("Proyecto");
    const QString ColGroup = QStringLiteral("Grupo");
    const QString ColModel = QStringLiteral("Modelo");
    const QString ColLoginDate = QStringLiteral("Fecha_Login");
    const QString ColLastPing = QStringLiteral("Fecha_Último_Ping");
    const QString ColComputer = QStringLiteral("Computadora");
    const QString HideMinerHint = QStringLiteral("Ocultar Asistente SQL");

    // Controls.
    QMenuBar* mnuMain = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuExcel = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuUsers = nullptr;
    QAction* mnuExportCSV = nullptr;
    QWidget* pnlHeader = nullptr;
    QToolButton *btnDataPrint = nullptr, *btnDataExport = nullptr, *btnChartExport = nullptr, *btnSQL = nullptr,
                *btnExecute = nullptr, *btnHelp = nullptr, *btnClose = nullptr;
    QProgressBar* barExecution = nullptr;
    QWidget* pnlGrid = nullptr;
    QLabel* pnlRecordCount = nullptr;
    QLabel* pnlGridTitle = nullptr;
    QTableView* dbgBI = nullptr;
    kBIGridModel* dsBI = nullptr;
    QWidget* pnlChart = nullptr;
    QLabel* pnlChartTitle = nullptr;
    QChartView* grfBI = nullptr;
    QWidget* pnlChartOptions = nullptr;
    QToolButton *btnChartLine = nullptr, *btnChartArea = nullptr, *btnChartBar = nullptr, *btnChartPie = nullptr,
                *btnChartValues = nullptr, *btnChartDimensions = nullptr;
    QLabel* lblChartColors = nullptr;
    QComboBox* cboChartColors = nullptr;
    QWidget* pnlMiner = nullptr;
    QTextEdit* edtMinerSQL = nullptr;
    QLabel* pnlMinerCounter = nullptr;
    QToolButton *btnMinerExecute = nullptr, *btnMinerPrevious = nullptr, *btnMinerNext = nullptr,
                *btnMinerExport = nullptr, *btnMinerImport = nullptr, *btnMinerDelete = nullptr,
                *btnMinerClear = nullptr;
    QLabel* staMessage = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialogSQL = nullptr;
    QFileDialog* SaveDialogSQL = nullptr;
    QFileDialog* SavePictureDialog1 = nullptr;
    QTimer* tmrLoading = nullptr;

    // Actions.
    QAction *actProcessWizardOpen = nullptr, *actProcessWizardRepeat = nullptr, *actSystemHelp = nullptr,
            *actSystemClose = nullptr, *actPrintGridToPrinter = nullptr, *actPrintGridToExcel_1 = nullptr,
            *actPrintGridToExcel_2 = nullptr, *actPrintGridToExcel_3 = nullptr, *actExportToCSV = nullptr,
            *actPrintChartToPrinter = nullptr, *actPrintChartToFile = nullptr, *actDisplayMiner = nullptr,
            *actDisplayChart = nullptr, *actChartTypeLine = nullptr, *actChartTypeArea = nullptr,
            *actChartTypeBar = nullptr, *actChartTypePie = nullptr, *actChartViewValues = nullptr,
            *actChartViewDimensions = nullptr, *actMinerStackExecute = nullptr, *actMinerStackPrevious = nullptr,
            *actMinerStackNext = nullptr, *actMinerStackDelete = nullptr, *actMinerStackClear = nullptr,
            *actMinerStackExport = nullptr, *actMinerStackImport = nullptr, *actSystemEvaluateButtons = nullptr,
            *actViewUsersData = nullptr, *actViewUsersConnected = nullptr, *actViewRightsProject = nullptr,
            *actViewRightsGroup = nullptr, *actViewRightsModel = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FormCreate();
    void FBuildControls();
    void FSetInterfaceTexts();
    void FHideChartPanel();
    void FChartTypeSelect(int pIndex, QToolButton* pButton);
    // Runs a user or rights view through BIQuery.
    void FRunView(const QString& pTitle, const QString& pSelect, const QString& pFrom, const QString& pWhere,
                  const QString& pOrderBy);
    // Runs a handler's work with the actions off and on again, whatever the outcome.
    void FWithActionsOff(const std::function<void()>& pWork);
    // Re-runs the stack's current statement after a refused one; its own failure is shown.
    void FRerunStack(bool pShowInEditor);
};
