// The RACI++ matrix builder of the RACI report dialog.

#include "fadraci/FormReportRACI.h"

#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QHash>
#include <QListWidget>
#include <QProgressBar>

#include <cmath>
#include <stdexcept>

namespace {

// Any failing step of a run takes the run's error road.
void raciNeed(bool pDone)
{
    // Turns a false result into an exception, so the long run in FCreateReport needs one catch
    // instead of a check and clean-up after each step.
    if (!pDone)
        throw std::runtime_error("RACI report step failed");
}

// Cuts the fraction off toward zero: the first of three columns gives 1000 * 0.2 * 1 / 3 = 66.67,
// shown as 66.
int raciProgress(double pValue)
{
    return static_cast<int>(std::trunc(pValue));
}

// The joins of the matrix statements: the column object at one end of each relationship
// occurrence, of the column type, and the line object at the other end, of a line type.
QString raciJoins(const QString& pColumn, const QString& pRow, int pColumnType, const QString& pRowCondition,
                  bool pAsOrigin)
{
    // The orientation only swaps the two ends. With pAsOrigin the column object is tied to
    // ObjectOccIDOrigin and the line object to ObjectOccIDDestiny.
    const QString columnEnd = pAsOrigin ? QStringLiteral("ObjectOccIDOrigin") : QStringLiteral("ObjectOccIDDestiny");
    const QString rowEnd = pAsOrigin ? QStringLiteral("ObjectOccIDDestiny") : QStringLiteral("ObjectOccIDOrigin");
    // The text opens with AND because it is appended to the scope's condition. The final AND has
    // no space after it, since the row condition brings its own leading space.
    return QStringLiteral(" AND CXNOCC.") + columnEnd + QStringLiteral(" = ") + pColumn
           + QStringLiteral("_OCC.ObjectOccID AND ") + pColumn + QStringLiteral("_OCC.ObjectID = ") + pColumn
           + QStringLiteral("_OBJ.ObjectID AND ") + pColumn + QStringLiteral("_OBJ.ObjectType = ")
           + QString::number(pColumnType) + QStringLiteral(" AND CXNOCC.") + rowEnd + QStringLiteral(" = ") + pRow
           + QStringLiteral("_OCC.ObjectOccID AND ") + pRow + QStringLiteral("_OCC.ObjectID = ") + pRow
           + QStringLiteral("_OBJ.ObjectID AND") + pRowCondition;
}

// Both ends keep the aliases ORIG and DEST in either orientation; only their role as column or
// line changes. FSQLRelationships spells out its own table list because it also needs CXNDEF, so a
// change to these tables has to be made there too.
const QString kRaciFrom = QStringLiteral(
    " FROM dbConnectorOcc CXNOCC, dbObject ORIG_OBJ, dbObjectOcc ORIG_OCC, dbObject DEST_OBJ, dbObjectOcc DEST_OCC");

}  // namespace

// Builds the condition with a leading space, which raciJoins relies on. SelectedRowTypes must not
// be empty, or the IN list would have no codes; FCreateReport turns an empty selection away before
// it builds a statement.
QString TfrmReportRACI::FSQLRowTypeCondition(const QString& pFieldName) const
{
    if (SelectedRowTypes.size() == 1)
        return u' ' + pFieldName + QStringLiteral(" = ") + QString::number(SelectedRowTypes.first());
    // With the codes 3 and 8 and the field DEST_OBJ.ObjectType this gives " DEST_OBJ.ObjectType IN
    // (3,8)".
    QStringList codes;
    for (int code : SelectedRowTypes)
        codes << QString::number(code);
    return u' ' + pFieldName + QStringLiteral(" IN (") + codes.join(u',') + u')';
}

// The parts the three statements share: the scope's condition, the ends of the column and the
// line objects, and the joins between them. False when the list gives no condition.
bool TfrmReportRACI::FSQLParts(const kClassReportModelList& pModels, int pColumnType, bool pAsOrigin,
                               QString& pCondition, QString& pColumn, QString& pRow) const
{
    pCondition = pModels.cCondition(QStringLiteral("CXNOCC.ModelID"));
    // Stopping here keeps a statement without a scope from being built, which would otherwise run
    // over the relationships of all models.
    if (pCondition.size() < 2)
        return false;
    pColumn = pAsOrigin ? QStringLiteral("ORIG") : QStringLiteral("DEST");
    pRow = pAsOrigin ? QStringLiteral("DEST") : QStringLiteral("ORIG");
    // The joins go behind the scope's condition, so pCondition still begins with exactly that
    // text. FSQLRelationships depends on this when it cuts the string.
    pCondition += raciJoins(pColumn, pRow, pColumnType, FSQLRowTypeCondition(pRow + QStringLiteral("_OBJ.ObjectType")),
                            pAsOrigin);
    return true;
}

bool TfrmReportRACI::FSQLColumnObjects(const kClassReportModelList& pModels, int pColumnType, QString& pSql,
                                       bool pAsOrigin)
{
    QString where, column, row;
    if (!FSQLParts(pModels, pColumnType, pAsOrigin, where, column, row))
        return false;
    // DISTINCT folds the occurrences: an object related in three models gives one column. The ID
    // is selected with the name, so two objects that share a name remain two columns.
    pSql = QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral("_OBJ.Name, ") + column
           + QStringLiteral("_OBJ.ObjectID") + kRaciFrom + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ")
           + column + QStringLiteral("_OBJ.Name ASC");
    return true;
}

bool TfrmReportRACI::FSQLRowObjects(const kClassReportModelList& pModels, int pColumnType, QString& pSql,
                                    bool pAsOrigin)
{
    QString where, column, row;
    if (!FSQLParts(pModels, pColumnType, pAsOrigin, where, column, row))
        return false;
    // Sorting by type description before name keeps the lines of one type together. The type code
    // is read for the line's colour and the description for the extra label column.
    pSql = QStringLiteral("SELECT DISTINCT ") + row + QStringLiteral("_OBJ.Name, ") + row + QStringLiteral("_OBJ.ObjectID, ")
           + row + QStringLiteral("_OBJ.ObjectType, OBJ_TYPE.Description") + kRaciFrom
           + QStringLiteral(", dbObjectType OBJ_TYPE WHERE ") + where + QStringLiteral(" AND ") + row
           + QStringLiteral("_OBJ.ObjectType = OBJ_TYPE.ObjectType ORDER BY OBJ_TYPE.Description, ") + row
           + QStringLiteral("_OBJ.NAME ASC");
    return true;
}

bool TfrmReportRACI::FSQLRelationships(const kClassReportModelList& pModels, int pColumnType, QString& pSql,
                                       bool pAsOrigin)
{
    QString where, column, row;
    if (!FSQLParts(pModels, pColumnType, pAsOrigin, where, column, row))
        return false;
    // The connector definition's join goes right after the scope's condition.
    const QString scope = pModels.cCondition(QStringLiteral("CXNOCC.ModelID"));
    // Cutting where at the length of scope leaves just the joins: with a condition of 20
    // characters, mid(20) starts at their first AND. The sort by both IDs puts the rows of one
    // pair next to each other, which the matrix loop needs to collect them in one cell.
    pSql = QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral("_OBJ.ObjectID, ") + row
           + QStringLiteral("_OBJ.ObjectID, CXNDEF.ConnectorType FROM dbConnectorOcc CXNOCC, dbConnector CXNDEF,"
                            " dbObject ORIG_OBJ, dbObjectOcc ORIG_OCC, dbObject DEST_OBJ, dbObjectOcc DEST_OCC WHERE ")
           + scope + QStringLiteral(" AND CXNOCC.ConnectorID = CXNDEF.ConnectorID") + where.mid(scope.size())
           + QStringLiteral(" ORDER BY ") + column + QStringLiteral("_OBJ.ObjectID ASC, ") + row
           + QStringLiteral("_OBJ.ObjectID ASC");
    return true;
}

// Takes the selected line types, picks an orientation and then runs three queries in turn on
// qryExclusive: column headers, line labels and cells. The first two record where each object ID
// landed, and the third uses those positions. Failed steps throw and meet in the catch at the end.
bool TfrmReportRACI::FCreateReport(int pColumnType)
{
    SelectedRowTypes.clear();
    // List positions and RowTypes indexes match because FLoadRowTypes fills both in the same loop.
    for (int i = 0; i < lstRowObjects->count(); ++i)
        if (lstRowObjects->item(i)->isSelected() && i < RowTypes.size())
            SelectedRowTypes << RowTypes[i];
    if (SelectedRowTypes.isEmpty()) {
        kfgMessageInfo(TextNoRowType);
        return false;
    }
    const kClassMethodology& methodology = Services->Methodology;
    const QString font = QStringLiteral("Arial");
    try {
        const TColor columnColor = methodology.cObjDataDefaultColor(pColumnType);
        // One line type needs a single label column, for the name; several need two, type and
        // name. Matrix columns start after them: with two labels the third column object lands in
        // sheet column 5.
        const int labels = SelectedRowTypes.size() == 1 ? 1 : 2;
        const kClassReportModelList models = cModelList();
        const kSqlParams params = models.cParams();

        // The orientation: column objects as origins, else as destinations.
        bool asOrigin = true;
        // The orientation found here is passed on to the line and relationship statements as well.
        // A different value there would fetch IDs that do not belong to the headers.
        QString sql;
        FSQLColumnObjects(models, pColumnType, sql, asOrigin);
        raciNeed(kfgQueryOpen(qryExclusive, sql, params));
        if (qryExclusive->RecordCount() == 0) {
            asOrigin = false;
            FSQLColumnObjects(models, pColumnType, sql, asOrigin);
            raciNeed(kfgQueryOpen(qryExclusive, sql, params));
            if (qryExclusive->RecordCount() == 0) {
                kfgMessageInfo(QStringLiteral("There is no relationship between the objects within the scope"));
                return false;
            }
        }
        // Greater than zero here, since an empty result has already returned, so the progress
        // formula below can divide by it.
        int columns = qryExclusive->RecordCount();
        if (!FStartExcelVisible())
            return false;
        const QString limitText = QStringLiteral("Max quantity of columns exceeded - Using the limit of") + u' ';
        // The cap has to be settled before the headers are written. Objects past it get no entry
        // in columnOfObject, and the matrix loop then passes over their relationships: of 16500
        // column objects the first 16000 by name remain.
        if (Excel.OfficeVersion < 5 && columns > Excel.cExcel_MaxColumns()) {
            columns = 255;
            kfgMessageWarning(limitText + QStringLiteral("255"));
            kfgMessageInfo(QStringLiteral("To amplify the limit update the version to Excel 2007 ou newer"));
        } else if (columns >= 16001) {
            kfgMessageWarning(limitText + QStringLiteral("16000"));
            columns = 16000;
        }
        raciNeed(Excel.cWorkbook_New());
        // The bar counts in thousandths: headers take it to 200, line labels to 400 and the matrix
        // to 1000.
        barExecution->setMaximum(1000);
        raciNeed(Excel.cWorksheet_Name(1, FScopeCaption()));
        QString address;
        auto cell = [&](int pColumn, int pRow) { return Excel.cCell_Address(pColumn, pRow, address); };
        auto range = [&](int pColumn, int pRow, int pLastColumn, int pLastRow) {
            return Excel.cRange_Address(pColumn, pRow, pLastColumn, pLastRow, address);
        };

        // Column headers: the column objects by name.
        QHash<QString, int> columnOfObject;
        // RecordCount has been read from this same open result; the query is not run again for the
        // headers.
        qryExclusive->First();
        for (int m = 1; m <= columns && !qryExclusive->Eof(); ++m, qryExclusive->Next()) {
            columnOfObject.insert(qryExclusive->Fields(1)->AsString(), labels + m);
            raciNeed(Excel.cCell_SetText(cell(labels + m, 1), FCellText(qryExclusive->Fields(0)->AsString())));
            barExecution->setValue(raciProgress(1000 * 0.2 * m / columns));
        }
        // This range starts at the last label column, so it also colours a corner cell. The corner
        // formatting below has to come afterwards to replace that with white on black.
        raciNeed(Excel.cRange_Font(range(labels, 1, labels + columns, 1), font, 10, 0x000000, true, false));
        raciNeed(Excel.cRange_Interior(range(labels, 1, labels + columns, 1), columnColor));
        raciNeed(Excel.cColumns_AutoFit());

        // Corner cells.
        const QString columnTypeName = methodology.cObjDataDefaultName(pColumnType, false);
        if (labels == 2) {
            raciNeed(Excel.cCell_SetText(cell(1, 1), TextObjectType));
            raciNeed(Excel.cCell_SetText(cell(2, 1), FCellText(TextObjectName + QStringLiteral(" x ") + columnTypeName)));
        } else {
            // With one line type there is no type column, so the corner names that type itself,
            // followed by " x " and the column type.
            raciNeed(Excel.cCell_SetText(
                cell(1, 1), FCellText(methodology.cObjDataDefaultName(SelectedRowTypes.first(), false)
                                      + QStringLiteral(" x ") + columnTypeName)));
        }
        const QString corner = range(1, 1, labels, 1);
        raciNeed(Excel.cRange_Font(corner, font, 11, 0xFFFFFF, true, false));
        raciNeed(Excel.cRange_Interior(corner, 0x000000));
        raciNeed(Excel.cColumns_AutoFit());

        // Line labels: the line objects by type, then name.
        FSQLRowObjects(models, pColumnType, sql, asOrigin);
        // Reopening qryExclusive drops the column result. From here on the columns are known only
        // through columnOfObject.
        raciNeed(kfgQueryOpen(qryExclusive, sql, params));
        int lines = qryExclusive->RecordCount();
        // As with the columns, lines past the cap are missing from lineOfObject and their
        // relationships are left out.
        if (lines >= 48001) {
            kfgMessageWarning(limitText + QStringLiteral("48000"));
            lines = 48000;
        }
        QHash<QString, int> lineOfObject;
        qryExclusive->First();
        for (int r = 0; r < lines && !qryExclusive->Eof(); ++r, qryExclusive->Next()) {
            // Row 1 holds the headers and r counts from 0, so the first line object stands in
            // sheet row 2.
            lineOfObject.insert(qryExclusive->Fields(1)->AsString(), r + 2);
            const QString name = FCellText(qryExclusive->Fields(0)->AsString());
            const TColor color = methodology.cObjDataDefaultColor(qryExclusive->Fields(2)->AsInteger());
            if (labels == 1) {
                raciNeed(Excel.cCell_SetText(cell(1, r + 2), name));
            } else {
                raciNeed(Excel.cCell_SetText(cell(1, r + 2), kfgNormalizeText(qryExclusive->Fields(3)->AsString())));
                raciNeed(Excel.cCell_SetText(cell(2, r + 2), name));
            }
            // The label cells take the colour of the line object's own type, so the groups can be
            // told apart when several types are listed.
            raciNeed(Excel.cRange_Interior(range(1, r + 2, labels, r + 2), color));
            // Continues from the 200 reached by the headers: at the 50th of 100 lines, 200 + 200 *
            // 50 / 100 = 300.
            barExecution->setValue(raciProgress(1000 * 0.2 + 1000 * 0.2 * (r + 1) / lines));
        }
        raciNeed(Excel.cRange_Font(range(1, 2, labels, lines + 1), font, 10, 0x000000, true, false));
        raciNeed(Excel.cColumns_AutoFit());

        // The matrix: every relationship type of a pair, one per line.
        FSQLRelationships(models, pColumnType, sql, asOrigin);
        raciNeed(kfgQueryOpen(qryExclusive, sql, params));
        const int relationships = qryExclusive->RecordCount();
        // Start values meant to match no object ID, so the first record starts a new text instead
        // of adding to an empty one.
        QString previousColumn = QStringLiteral("\x01"), previousLine = QStringLiteral("\x01");
        QString text;
        qryExclusive->First();
        for (int k = 0; k < relationships && !qryExclusive->Eof(); ++k, qryExclusive->Next()) {
            const QString columnId = qryExclusive->Fields(0)->AsString();
            const QString lineId = qryExclusive->Fields(1)->AsString();
            const QString typeName = methodology.cCxnDataName(qryExclusive->Fields(2)->AsInteger());
            // A pair with three relationship types comes as three adjacent records. The cell is
            // written three times, each time with one more line, and the last write holds the
            // complete list.
            if (columnId != previousColumn || lineId != previousLine)
                text = typeName;
            else
                text += u'\n' + typeName;
            const auto column = columnOfObject.constFind(columnId);
            const auto line = lineOfObject.constFind(lineId);
            if (column != columnOfObject.constEnd() && lines > 0 && line != lineOfObject.constEnd()) {
                const QString target = cell(*column, *line);
                // The text goes in without FCellText, which would turn the line breaks between the
                // types into spaces.
                raciNeed(Excel.cCell_SetText(target, text));
                raciNeed(Excel.cRange_Font(target, font, 10, 0x000000, false, false));
            }
            previousColumn = columnId;
            previousLine = lineId;
            // The last stage covers 400 to 1000: record 100 of 200 gives 400 + 600 * 100 / 200 =
            // 700.
            barExecution->setValue(raciProgress(1000 * 0.4 + 1000 * 0.6 * (k + 1) / relationships));
        }
        raciNeed(Excel.cColumns_AutoFit());
        // The name is taken before FSetTargetFile(true) below, which moves SaveFileName on to a
        // new name for the next run. ResultFile must keep the name that was saved, because the
        // view action opens it.
        const QString file = FTargetFileName();
        raciNeed(Excel.cWorkbook_SaveAsClose(file));
        Excel.cExcel_Quit();
        ResultFile = file;
        FSetTargetFile(true);
        barExecution->hide();
        return true;
    } catch (...) {
        // Excel is closed here as well, so a run that broke off does not leave the instance with
        // the half-filled workbook open.
        Excel.cExcel_Quit();
        kfgMessageError(QStringLiteral("Error on export report to Excel"));
        return false;
    }
}
