// Printing and exports of the analysis report's rows, and its user and rights views.

#include "analysisreport/FormAnalyseReport.h"

#include "analysisreport/kBIGridModel.h"
#include "files/kClassFile.h"
#include "office/kClassMSExcel.h"
#include "platform/AdoField.h"
#include "platform/Currency.h"
#include "util/kfgDates.h"
#include "util/kfgDialogs.h"
#include "util/kfgLineBreaks.h"
#include "util/kfgMessages.h"
#include "util/kfgPrinter.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTableView>

#include <limits>

namespace {

// Qt keeps override cursors on a stack, so the destructor takes off just the one this guard put
// on. It runs on an early return and on an exception as well.
struct ExportWaitCursor
{
    ExportWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ExportWaitCursor() { QApplication::restoreOverrideCursor(); }
};

bool exportIsText(TFieldType pType)
{
    return pType == ftString || pType == ftWideString || pType == ftGuid || pType == TFieldType(23);
}

bool exportIsMemo(TFieldType pType)
{
    return pType == ftMemo || pType == ftWideMemo || pType == TFieldType(18);
}

// The text of an Excel text cell: the cell text with its line breaks, no quotes, and the breaks
// kept only when asked.
QString exportExcelText(const QString& pValue, bool pBreaks)
{
    // After the cell conversion, a value such as say "x", line break, end becomes say x end when
    // pBreaks is false; with pBreaks true the line break stays.
    QString text = kfgExcelCellText(pValue, true);
    text.remove(u'"');
    if (!pBreaks)
        text.replace(u'\n', u' ');
    return text;
}

}  // namespace

void TfrmAnalyseReport::actPrintGridToPrinterExecute()
{
    // Either refusal, no printer or a cancelled dialog, leaves before the grid printer has been
    // touched.
    if (!kfgCheckPrinter(true))
        return;
    if (!kfgRunPrintDialog(this))
        return;
    // The title is read from the panel at this moment, so the print carries the title of the
    // result now shown.
    FWithActionsOff([this] {
        GridPrinter.cSetTitle(pnlGridTitle->text());
        GridPrinter.cPrint();
    });
}

// Copies the rows straight from ReportQuery, not from the grid. Sheet row 1 holds the field names,
// so record r goes to row r + 2 and field c to column c + 1. False means that Excel did not start;
// an inactive query still yields a workbook, an empty one.
bool TfrmAnalyseReport::FExportGridToExcel(const QString& pSheetName, bool pMemoBreaks, bool pTextBreaks, bool pAutoFit)
{
    kClassMSExcel excel;
    if (!excel.cExcel_Start(true)) {
        kfgMessageInfo(QStringLiteral(" CREAR DOCUMENTACIÓN MS-EXCEL \r\n \r\n Sistema no puede \r\n \r\n abrir el aplicación Excel \r\n \r\n Chequear si el Excel está instalado "));
        return false;
    }
    // Set only after the start has succeeded, so the message box above is not shown under an
    // hourglass.
    ExportWaitCursor wait;
    // Moving in by 64 and narrowing by 128 leaves 64 free on both sides. With a header 60 high and
    // a title 20 high, the top lies at y + 60 + 65.
    excel.cExcel_SetWindowPos(x() + 64, y() + pnlHeader->height() + int(3.25 * pnlGridTitle->height()), width() - 128,
                              height() - 160);
    excel.cExcel_Maximize();
    excel.cWorkbook_New();
    // Excel refuses sheet names longer than 31 characters, so the cut at 30 keeps within the
    // limit.
    excel.cWorksheet_Name(1, pSheetName.left(30));
    QString address;
    const int fields = ReportQuery.Active() ? ReportQuery.FieldCount() : 0;
    for (int c = 0; c < fields; ++c)
        excel.cCell_SetText(excel.cCell_Address(c + 1, 1, address), ReportQuery.Fields(c)->FieldName());
    // Without fields the range would end at column 0, which no sheet has.
    if (fields > 0) {
        excel.cRange_Address(1, 1, fields, 1, address);
        excel.cRange_Font(address, QStringLiteral("Arial"), 10, 0xFFFFFF, true, false);
        excel.cRange_Interior(address, 0xFF0000);
    }
    // This fit sees the headings alone; the one after the loop widens the columns to the data.
    if (pAutoFit)
        excel.cColumns_AutoFit();
    const int rows = ReportQuery.Active() ? ReportQuery.RecordCount() : 0;
    // The upper bound is kept at 1 or more because a range of 0 to 0 turns a QProgressBar into a
    // busy indicator. A count of zero or below skips the row loop.
    barExecution->setRange(0, std::max(rows, 1));
    barExecution->setValue(0);
    barExecution->show();
    if (rows > 0)
        ReportQuery.First();
    for (int r = 0; r < rows; ++r) {
        barExecution->setValue(r + 1);
        for (int c = 0; c < fields; ++c) {
            const AdoField* field = ReportQuery.Fields(c);
            excel.cCell_Address(c + 1, r + 2, address);
            const TFieldType type = field->DataType();
            if (exportIsText(type) || exportIsMemo(type)) {
                const QString value = field->AsString();
                // Empty text leaves the cell untouched, which also saves a call to Excel. The
                // numeric branches do the same with zero, so a zero shows as a blank cell.
                if (!value.isEmpty())
                    excel.cCell_SetText(address, exportExcelText(value, exportIsMemo(type) ? pMemoBreaks : pTextBreaks));
            } else if (type == ftSmallint || type == ftInteger || type == ftWord || type == ftLargeint) {
                // A whole number beyond 32 bits keeps its value as a decimal number.
                const double value = field->AsFloat();
                // 2147483647 still goes in as an integer, while 3000000000 takes the float call,
                // since converting it to int would overflow.
                if (value != 0 && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                    excel.cCell_SetInteger(address, int(value));
                else if (value != 0)
                    excel.cCell_SetFloat(address, value);
            } else if (type == ftFloat) {
                const double value = field->AsFloat();
                if (value != 0)
                    excel.cCell_SetFloat(address, value);
            } else if (type == ftCurrency || type == ftBCD) {
                const Currency value = field->AsCurrency();
                // The double serves just the test for zero; the amount itself is handed over as
                // Currency.
                if (value.toDouble() != 0)
                    excel.cCell_SetCurrency(address, value);
            } else {
                // Types not named above, dates among them, arrive as the text that the field
                // gives.
                const QString value = field->AsString();
                if (!value.isEmpty())
                    excel.cCell_SetText(address, value);
            }
        }
        ReportQuery.Next();
    }
    // The loop has moved the cursor past the last row. The grid reads the same query, so it is put
    // back at the start.
    if (rows > 0)
        ReportQuery.First();
    if (pAutoFit)
        excel.cColumns_AutoFit();
    barExecution->setValue(barExecution->maximum());
    barExecution->hide();
    excel.cExcel_BringToFront();
    return true;
}

// Writes the field names, the rows, three spacer lines and a closing line with title and time. The
// ok flag stops the writing at the first failed line, and the file is closed on success, failure
// and exception alike.
bool TfrmAnalyseReport::FWriteCSV(const QString& pFileName, const QString& pTitle)
{
    kClassFile file;
    if (!file.cOpenWrite(pFileName, 1))
        return false;
    ExportWaitCursor wait;
    bool ok = true;
    try {
        const int fields = ReportQuery.Active() ? ReportQuery.FieldCount() : 0;
        QString line;
        // A column's name is the statement's alias, which the user may type: it is written as a
        // data cell is, so that no spreadsheet reads it as a formula or splits it.
        for (int c = 0; c < fields; ++c)
            line += kfgExcelCellText(ReportQuery.Fields(c)->FieldName(), false) + u';';
        // Each field is followed by a semicolon, the last one too, so two columns A and B give
        // A;B; as the heading line.
        ok = file.cWriteLine(line);
        const int rows = ReportQuery.Active() ? ReportQuery.RecordCount() : 0;
        if (rows > 0)
            ReportQuery.First();
        for (int r = 0; ok && r < rows; ++r) {
            line.clear();
            for (int c = 0; c < fields; ++c) {
                const AdoField* field = ReportQuery.Fields(c);
                line += kfgExcelCellText(field->AsString(), false) + u';';
            }
            ok = file.cWriteLine(line);
            ReportQuery.Next();
        }
        if (rows > 0)
            ReportQuery.First();
        for (int i = 0; ok && i < 3; ++i)
            ok = file.cWriteLine(QStringLiteral(" "));
        // The date and time in a fixed form, whatever the machine's locale.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (ok)
            ok = file.cWriteLine(pTitle.isEmpty() ? QStringLiteral("No title available;\u00A4") + stamp
                                                  : pTitle + u';' + stamp);
    } catch (...) {
        // The exception ends here and becomes a false result, so that cClose below is still
        // reached.
        ok = false;
    }
    file.cClose();
    return ok;
}

// A cancelled dialog and a failed write both return false; the caller cannot tell them apart by
// the result.
bool TfrmAnalyseReport::FExportGridToCSV(const QString& pTitle, QFileDialog* pDialog)
{
    const QString name = kfgRunFileDialog(pDialog);
    if (name.isEmpty())
        return false;
    return FWriteCSV(name, pTitle);
}

// ---- user and rights views ------------------------------------------------------------------

void TfrmAnalyseReport::FRunView(const QString& pTitle, const QString& pSelect, const QString& pFrom,
                                 const QString& pWhere, const QString& pOrderBy)
{
    // The reset comes first because Having is not set below, yet FExecuteSQL passes it on with the
    // other clauses.
    BIQuery.cReset();
    BIQuery.Title = pTitle;
    BIQuery.cSetSelect(pSelect);
    BIQuery.cSetFrom(pFrom);
    BIQuery.cSetWhere(pWhere);
    BIQuery.cSetGroupBy(QString());
    BIQuery.cSetOrderBy(pOrderBy);
    FExecuteReport();
}

// The action's own caption becomes the report title, and the aliases become the column names seen
// in the grid and the exports.
void TfrmAnalyseReport::actViewUsersDataExecute()
{
    FRunView(actViewUsersData->text(),
             QStringList{QStringLiteral("UserID   AS ") + ColUser, QStringLiteral("FullName AS ") + ColUserName}.join(u','),
             QStringLiteral("dbUser"), QString(), QStringLiteral("UserID"));
}

void TfrmAnalyseReport::actViewUsersConnectedExecute()
{
    // Sessions are grouped by user, with the latest start first within each user.
    FRunView(actViewUsersConnected->text(),
             QStringList{QStringLiteral("UserID AS ") + ColUser, QStringLiteral("DateStart  AS ") + ColLoginDate,
                         QStringLiteral("DateLast   AS ") + ColLastPing, QStringLiteral("ClientComputer AS ") + ColComputer}
                 .join(u','),
             QStringLiteral("dbUserWorking"), QString(), QStringLiteral("UserID ASC, DateStart DESC"));
}

namespace {

// The conditions that every access view shares, at the instant t.
QStringList viewAccessConditions(const QString& pInstant)
{
    // Both bounds are strict: a right that begins or ends exactly at the instant is left out. The
    // equalities join the tables, so a user without a current right does not appear.
    return {QStringLiteral("dbUser.UserID = dbUserDatabase.UserID"), QStringLiteral("dbUserDatabase.DateSince < ") + pInstant,
            QStringLiteral("dbUserDatabase.DateUntil > ") + pInstant,
            QStringLiteral("dbUserDatabase.DatabaseID = dbDatabase.DatabaseID")};
}

}  // namespace

// Lists rights on whole projects: neither a group nor a model is set. The three rights views
// exclude each other through these two columns, and a row with both set appears in none of them.
void TfrmAnalyseReport::actViewRightsProjectExecute()
{
    // Taken once, so that the start and the end of a right are compared with the same moment.
    const QString instant = kfgDateTimeToSQL(Now());
    FRunView(actViewRightsProject->text(),
             QStringList{QStringLiteral("dbUser.UserID AS ") + ColUser, QStringLiteral("dbDatabase.Name AS ") + ColProject,
                         QStringLiteral("dbUserDatabase.UserProfile AS ") + ColProfile,
                         QStringLiteral("dbUser.FullName AS ") + ColUserName}
                 .join(u','),
             QStringLiteral("dbUser, dbUserDatabase, dbDatabase"),
             (viewAccessConditions(instant) << QStringLiteral("dbUserDatabase.GroupID IS NULL")
                                        << QStringLiteral("dbUserDatabase.ModelID IS NULL"))
                 .join(QStringLiteral(" AND ")),
             QStringLiteral("dbUser.UserID ASC, dbDatabase.Name ASC"));
}

// Lists rights given on a group: the join on GroupID drops rows without one, and ModelID must be
// null.
void TfrmAnalyseReport::actViewRightsGroupExecute()
{
    const QString instant = kfgDateTimeToSQL(Now());
    FRunView(actViewRightsGroup->text(),
             QStringList{QStringLiteral("dbUser.UserID AS ") + ColUser, QStringLiteral("dbDatabase.Name AS ") + ColProject,
                         QStringLiteral("dbGroup.Name AS ") + ColGroup,
                         QStringLiteral("dbUserDatabase.UserProfile AS ") + ColProfile,
                         QStringLiteral("dbUser.FullName AS ") + ColUserName}
                 .join(u','),
             QStringLiteral("dbUser, dbUserDatabase, dbDatabase, dbGroup"),
             (viewAccessConditions(instant) << QStringLiteral("dbUserDatabase.GroupID = dbGroup.GroupID")
                                        << QStringLiteral("dbUserDatabase.ModelID IS NULL"))
                 .join(QStringLiteral(" AND ")),
             QStringLiteral("dbUser.UserID ASC, dbDatabase.Name ASC, dbGroup.Name ASC"));
}

// The mirror of the group view: ModelID is joined to its table and GroupID must be null.
void TfrmAnalyseReport::actViewRightsModelExecute()
{
    const QString instant = kfgDateTimeToSQL(Now());
    FRunView(actViewRightsModel->text(),
             QStringList{QStringLiteral("dbUser.UserID AS ") + ColUser, QStringLiteral("dbDatabase.Name AS ") + ColProject,
                         QStringLiteral("dbModel.Name AS ") + ColModel,
                         QStringLiteral("dbUserDatabase.UserProfile AS ") + ColProfile,
                         QStringLiteral("dbUser.FullName AS ") + ColUserName}
                 .join(u','),
             QStringLiteral("dbUser, dbUserDatabase, dbDatabase, dbModel"),
             (viewAccessConditions(instant) << QStringLiteral("dbUserDatabase.GroupID IS NULL")
                                        << QStringLiteral("dbUserDatabase.ModelID = dbModel.ModelID"))
                 .join(QStringLiteral(" AND ")),
             QStringLiteral("dbUser.UserID ASC, dbDatabase.Name ASC, dbModel.Name ASC"));
}
