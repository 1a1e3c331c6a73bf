// The analysis report's grid, its SQL assistant and its chart panel.

#include "analysisreport/FormAnalyseReport.h"

#include "analysisreport/kBIGridModel.h"
#include "platform/AdoError.h"
#include "platform/AdoSqlText.h"
#include "util/kfgDialogs.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgPrinter.h"
#include "util/kfgSplit.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <vector>

namespace {

// The hourglass for the length of a run.
struct GridWaitCursor
{
    GridWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~GridWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// barExecution for the length of a run: moving on its own while the statement runs and its rows
// are read (how many there will be is known only at the end), the window repainted meanwhile;
// hidden again at the end, whatever the outcome.
class GridRunProgress
{
public:
    explicit GridRunProgress(TfrmAnalyseReport* pWindow) : mWindow(pWindow)
    {
        mWindow->barExecution->setRange(0, 0);
        mWindow->barExecution->show();
        mWindow->ProgressClock.start();
        mWindow->FRepaintProgress(true);
        mWindow->ReportQuery.SetReadProgress([this](qint64) { mWindow->FRepaintProgress(); }, 0);
    }
    ~GridRunProgress()
    {
        mWindow->ReportQuery.SetReadProgress({});
        mWindow->barExecution->hide();
    }
    GridRunProgress(const GridRunProgress&) = delete;
    GridRunProgress& operator=(const GridRunProgress&) = delete;

private:
    TfrmAnalyseReport* mWindow;
};

}  // namespace

bool TfrmAnalyseReport::FProgressDue() const
{
    return !ProgressClock.isValid() || ProgressClock.elapsed() >= ProgressIntervalMs;
}

void TfrmAnalyseReport::FRepaintProgress(bool pNow)
{
    if (!pNow && !FProgressDue())
        return;
    ProgressClock.start();
    // Only painting and timers: a click must not start another command in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmAnalyseReport::FExecuteReport()
{
    GridWaitCursor wait;
    dbgBI->hide();
    const GridRunProgress progress(this);
    bool result = false;
    if (BIQuery.cBuild() && FExecuteSQL()) {
        pnlGridTitle->setText(BIQuery.Title);
        BIChart.cSetTitle(BIQuery.Title);
        if (FirstRun) {
            pnlGrid->show();
            FirstRun = false;
        }
        result = true;
    }
    FFitColumns();
    dbgBI->show();
    actSystemEvaluateButtonsExecute();
    return result;
}

void TfrmAnalyseReport::FRerunStack(bool pShowInEditor)
{
    if (BIStack.cGetCount() < 1)
        return;
    // A statement from a stack file may fail as well; it is shown, never left to end the program.
    try {
        BIStack.cExecute(pShowInEditor);
    } catch (const std::exception& error) {
        kfgMessageError(QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query:\r\n \r\n") + kfgSqlQueryFailure(error));
    }
    FSetGridColumns();
}

bool TfrmAnalyseReport::FExecuteSQL()
{
    SQLQuery.cSetClauses(BIQuery.Select, BIQuery.From, BIQuery.Where, BIQuery.GroupBy, BIQuery.Having, BIQuery.OrderBy);
    // The grid lets go of the rows while new ones are read: the window is repainted meanwhile.
    dsBI->cSetDataset(nullptr);
    if (!SQLQuery.cOpen(&ReportQuery)) {
        dsBI->cSetDataset(&ReportQuery);
        FRerunStack(false);
        return false;
    }
    FSetGridColumns();
    const int count = ReportQuery.RecordCount();
    pnlRecordCount->setText(count < 0 ? QString() : QString::number(count));
    if (BIChart.cLoadData(&ReportQuery)) {
        BIChart.cSelectSeries(BIChart.SeriesIndex);
        FShowChart(true);
    } else {
        FHideChartPanel();
    }
    edtMinerSQL->setPlainText(SQLQuery.cGetSQL());
    BIStack.LastSQL = SQLQuery.cGetSQL();
    MinerResult = false;
    return true;
}

void TfrmAnalyseReport::FSetGridColumns()
{
    dsBI->cSetDataset(&ReportQuery);
}

void TfrmAnalyseReport::FFitColumns()
{
    GridWaitCursor wait;
    try {
        const QFontMetrics metrics(dbgBI->font());
        const QFontMetrics titleMetrics(dbgBI->horizontalHeader()->font());
        const int columns = dsBI->columnCount();
        // One width per column of whatever result came.
        std::vector<int> widths(size_t(std::max(columns, 0)));
        for (int c = 0; c < columns; ++c) {
            const int text = titleMetrics.horizontalAdvance(dsBI->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            widths[size_t(c)] = text < 80 ? 120 : text + 40;
        }
        const int rows = dsBI->rowCount();
        barExecution->setRange(0, std::max(rows, 1));
        barExecution->setValue(0);
        barExecution->show();
        FRepaintProgress(true);
        // Names of groups, models and types repeat down a column: each is measured once.
        std::vector<QHash<QString, int>> measured(widths.size());
        for (int r = 0; r < rows; ++r) {
            // The bar moves when the window is repainted: a bar shown repaints itself at once for
            // every value that moves it by a pixel, which costs more than the fitting.
            if (FProgressDue()) {
                barExecution->setValue(r + 1);
                FRepaintProgress(true);
            }
            for (int c = 0; c < columns; ++c) {
                const QString display = dsBI->cDisplayText(r, c);
                QHash<QString, int>& known = measured[size_t(c)];
                auto found = known.constFind(display);
                int text = 0;
                if (found != known.cend()) {
                    text = found.value();
                } else {
                    text = metrics.horizontalAdvance(display) + 30;
                    if (known.size() < 4096)
                        known.insert(display, text);
                }
                if (text > widths[size_t(c)])
                    widths[size_t(c)] = text;
            }
        }
        barExecution->setValue(barExecution->maximum());
        for (int c = 0; c < columns; ++c)
            dbgBI->setColumnWidth(c, std::min(widths[size_t(c)], 360));
    } catch (...) {
    }
    barExecution->hide();
}

void TfrmAnalyseReport::dbgBITitleClick(int pColumn)
{
    // The field number of the column is its position in the result.
    SQLQuery.cSortByColumn(pColumn + 1);
    if (MinerResult) {
        edtMinerSQL->setPlainText(SQLQuery.cGetSQL());
        dbgBI->hide();
        FExecuteMinerSQL(false);
        FFitColumns();
        dbgBI->show();
        return;
    }
    if (kfgSubstringCount(SQLQuery.OrderBy, QStringLiteral("SELECT")) != 0) {
        kfgMessageInfo(QStringLiteral(" LIMITACIÓN DEL SISTEMA \r\n \r\n Sistema no puede \r\n \r\n reordenar basado en la columna \r\n \r\n "));
        return;
    }
    BIQuery.cSetOrderBy(SQLQuery.OrderBy);
    FExecuteReport();
}

// ---- SQL assistant ------------------------------------------------------------------------

void TfrmAnalyseReport::actDisplayMinerExecute()
{
    pnlMiner->setVisible(actDisplayMiner->isChecked());
    btnSQL->setToolTip(pnlMiner->isVisibleTo(this) ? HideMinerHint : actDisplayMiner->text());
}

void TfrmAnalyseReport::actMinerStackExecuteExecute()
{
    dbgBI->hide();
    pnlChart->hide();
    pnlRecordCount->clear();
    pnlGridTitle->clear();
    pnlChartTitle->clear();
    if (FirstRun) {
        pnlGrid->show();
        FirstRun = false;
    }
    if (FExecuteMinerSQL(true)) {
        dbgBI->show();
        FFitColumns();
    }
    actSystemEvaluateButtonsExecute();
}

bool TfrmAnalyseReport::FExecuteMinerSQL(bool pPush)
{
    const QString typed = edtMinerSQL->toPlainText();
    const kClassSQLQuery kept = SQLQuery;
    if (!SQLQuery.cParseSQL(typed, true))
        return false;
    // The parse keeps only what follows the first "SELECT ", so a statement that would write
    // (INSERT ... SELECT) is judged as typed, and refused as the session refuses it.
    const bool mariadb = ReportConnection && ReportConnection->Driver() == AdoDriver::MariaDB;
    const QString refusal = adoReadOnlyRefusal(typed, mariadb);
    if (!refusal.isEmpty()) {
        SQLQuery = kept;
        kfgMessageError(QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query:\r\n \r\n") + refusal);
        return false;
    }
    edtMinerSQL->setPlainText(SQLQuery.cGetSQL());
    if (!SQLQuery.cOpen(&ReportQuery)) {
        dsBI->cSetDataset(&ReportQuery);
        FRerunStack(true);
        return false;
    }
    BIStack.LastSQL = edtMinerSQL->toPlainText();
    FSetGridColumns();
    pnlRecordCount->setText(QString::number(ReportQuery.RecordCount()));
    pnlGridTitle->setText(UserReportTitle);
    if (BIChart.cLoadData(&ReportQuery)) {
        BIChart.cSelectSeries(BIChart.SeriesIndex);
        FShowChart(true);
    } else {
        FHideChartPanel();
    }
    if (pPush)
        BIStack.cPush(edtMinerSQL->toPlainText());
    MinerResult = true;
    return true;
}

void TfrmAnalyseReport::actMinerStackExportExecute()
{
    if (BIStack.cGetCount() < 1) {
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n No hay datos SQL para exportar "));
        return;
    }
    const QString name = kfgRunFileDialog(SaveDialogSQL);
    if (!name.isEmpty())
        BIStack.cExport(name);
}

void TfrmAnalyseReport::actMinerStackImportExecute()
{
    const QString name = kfgRunFileDialog(OpenDialogSQL);
    if (!name.isEmpty())
        BIStack.cImport(name);
}

// ---- chart panel ----------------------------------------------------------------------------

void TfrmAnalyseReport::FHideChartPanel()
{
    pnlChart->hide();
    actPrintChartToPrinter->setEnabled(false);
    actPrintChartToFile->setEnabled(false);
}

void TfrmAnalyseReport::FShowChart(bool pShow)
{
    if (pShow && actDisplayChart->isChecked() && BIChart.HasData) {
        pnlChart->show();
        actPrintChartToPrinter->setEnabled(MayPrint);
        actPrintChartToFile->setEnabled(MayExport);
    } else {
        FHideChartPanel();
    }
}

void TfrmAnalyseReport::actDisplayChartExecute()
{
    FShowChart(actDisplayChart->isChecked());
}

void TfrmAnalyseReport::FChartTypeSelect(int pIndex, QToolButton* pButton)
{
    pButton->setChecked(true);
    BIChart.cSelectSeries(pIndex);
}

void TfrmAnalyseReport::actChartViewColorsExecute()
{
    const int index = cboChartColors->currentIndex();
    if (index >= 1 && index <= 10) {
        BIChart.cSetColorCount(index);
        return;
    }
    if (index != 0)
        return;
    // The chooser answers with the colour it started from when cancelled: nothing changes then.
    const TColor start = kColorFromQColor(BIChart.Color);
    const TColor chosen = kfgChooseColor(start, this);
    if (chosen != start)
        BIChart.cSetColor(kColorToQColor(chosen));
}

void TfrmAnalyseReport::actPrintChartToPrinterExecute()
{
    if (!kfgCheckPrinter(true))
        return;
    if (!kfgRunPrintDialog(this))
        return;
    FWithActionsOff([this] { BIChart.cPrint(); });
}

void TfrmAnalyseReport::actPrintChartToFileExecute()
{
    FWithActionsOff([this] { BIChart.cSaveToFile(SavePictureDialog1); });
}
