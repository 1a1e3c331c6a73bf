// The consolidated FAD workbook builder of the FAD report dialog.

#include "fadraci/FormReportFADs.h"

#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

// These lists go into the SQL text as they stand, inside IN (...), so each must remain a
// non-empty, comma-separated list of numbers.
const QString kFadProcessModels = QStringLiteral("150, 20, 233, 234, 235, 236");
const QString kFadActivities =
    QStringLiteral("11, 16, 17, 130, 131, 132, 133, 134, 135, 190, 191, 192, 193, 194, 195, 196, 197");
const QString kFadAllocationModels = QStringLiteral("21, 237, 238");
// Bound on the walk up the parents, the starting model included. Without it, models that are each
// other's parent would keep FModelPath looping forever.
constexpr int kFadPathMax = 333;
constexpr TColor kFadGrey = 0x808080;
constexpr TColor kFadSilver = 0xC0C0C0;
constexpr TColor kFadLightGrey = 0xE6E6E6;

// An activity end of an allocation rule (the BPMN tasks 190 to 197 are not among them).
bool fadActivityEnd(int pType)
{
    // Narrower than kFadActivities: an object of type 190 gets a row, yet a rule between 11 and
    // 190 counts as having one activity end and takes the colour of 190.
    return pType == 11 || pType == 16 || pType == 17 || (pType >= 130 && pType <= 135);
}

// Any failing step of a run takes the run's error road.
void fadNeed(bool pDone)
{
    // Turns a false result into an exception, so the long chain of query and Excel calls needs
    // just one catch, in FCreateReport. Call it only where that catch, or another, encloses it.
    if (!pDone)
        throw std::runtime_error("FAD report step failed");
}

// The objects allocated to one activity object: (connector type, name) by type, then name.
using FadAllocations = std::vector<std::pair<int, QString>>;

}  // namespace

// Reads the first matching rule only. It reopens pQuery, so the caller must not be in the middle
// of reading it, and it throws when the query fails, unlike the three look-ups below.
TColor TfrmReportFADs::FCxnTypeColor(AdoQuery* pQuery, int pConnectorType)
{
    const QString sql = QStringLiteral("SELECT ObjectTypeOrigin, ObjectTypeDestiny FROM dbModelConnector"
                                       " WHERE ModelType IN (") + kFadAllocationModels
                        + QStringLiteral(") AND ConnectorType = ") + QString::number(pConnectorType);
    fadNeed(kfgQueryOpen(pQuery, sql));
    if (pQuery->Eof())
        return kFadSilver;
    const int origin = pQuery->Fields(0)->AsInteger();
    const int destiny = pQuery->Fields(1)->AsInteger();
    const kClassMethodology& methodology = Services->Methodology;
    // Exactly one end must be an activity. With origin 11 and destiny 130 both tests fail and the
    // column is silver.
    if (fadActivityEnd(origin) && !fadActivityEnd(destiny))
        return methodology.cObjDataDefaultColor(destiny);
    if (fadActivityEnd(destiny) && !fadActivityEnd(origin))
        return methodology.cObjDataDefaultColor(origin);
    return kFadSilver;
}

// A failed query, a missing row, an empty parent and an exception all give false with pParentID
// empty. FModelPath takes each as the top of the walk, so a failure here shortens a path but does
// not stop the run.
bool TfrmReportFADs::FGetParentModelID(AdoQuery* pQuery, const QString& pModelID, QString& pParentID)
{
    pParentID.clear();
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                          {{QStringLiteral("ModelID"), pModelID}})
            || pQuery->Eof())
            return false;
        pParentID = pQuery->Fields(0)->AsString();
    } catch (...) {
        pParentID.clear();
        return false;
    }
    return !pParentID.isEmpty();
}

// Gives an empty string when the model is not found or the query fails. FModelPath still adds that
// entry, so the levels after it keep their places.
QString TfrmReportFADs::FGetModelName(AdoQuery* pQuery, const QString& pModelID)
{
    try {
        if (kfgQueryOpen(pQuery, QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = :ModelID"),
                         {{QStringLiteral("ModelID"), pModelID}})
            && !pQuery->Eof())
            return pQuery->Fields(0)->AsString();
    } catch (...) {
    }
    return QString();
}

// The join gives no row for a model without a matching group; the name is then empty, but still
// takes the group's place in the path.
QString TfrmReportFADs::FGetModelGroupName(AdoQuery* pQuery, const QString& pModelID)
{
    try {
        if (kfgQueryOpen(pQuery,
                         QStringLiteral("SELECT dbGroup.Name FROM dbModel, dbGroup WHERE dbModel.ModelID = :ModelID"
                                        " AND dbModel.GroupID = dbGroup.GroupID"),
                         {{QStringLiteral("ModelID"), pModelID}})
            && !pQuery->Eof())
            return pQuery->Fields(0)->AsString();
    } catch (...) {
    }
    return QString();
}

// Walks from the model to its topmost parent, then reverses the names. For model C under B under
// A, with A in group G, the names are C, B, A, G and the path is G, A, B, C. Only the topmost
// model's group is read. The walk reopens qryAux1, so no caller may still be reading from it.
QStringList TfrmReportFADs::FModelPath(const QString& pModelID, const QString& pModelName)
{
    const auto known = mPaths.constFind(pModelID);
    if (known != mPaths.constEnd())
        return *known;
    // Entry 0 is the model; each parent follows; the group's name closes the walk.
    QStringList ids{pModelID};
    QStringList names{pModelName};
    bool full = false;
    for (;;) {
        QString parent;
        if (FGetParentModelID(qryAux1, ids.last(), parent)) {
            ids << parent;
            names << FGetModelName(qryAux1, parent);
            // Tested after the parent is added, so the walk stops at 333 entries: the model and
            // 332 parents.
            if (ids.size() >= kFadPathMax) {
                full = true;
                break;
            }
        } else {
            names << FGetModelGroupName(qryAux1, ids.last());
            break;
        }
    }
    QStringList path;
    if (full) {
        path << pModelName;
    } else {
        for (auto name = names.crbegin(); name != names.crend(); ++name)
            path << *name;
    }
    // The shortened path of a full walk is stored too, so a loop of parents is walked once and not
    // again for each activity of that model.
    mPaths.insert(pModelID, path);
    return path;
}

// qryExclusive stays open through the row loop, while qryAux1 serves in turn for the connector
// types, the allocations and the model paths. Each result is therefore copied into memory before
// the query is used again. Sheet row 1 is a coloured band with the type numbers, row 2 holds the
// headers and the data starts at row 3.
bool TfrmReportFADs::FCreateReport()
{
    const QString font = QStringLiteral("Verdana");
    // Names and parents may have changed since the last run, so no path is carried over.
    mPaths.clear();
    try {
        const kClassMethodology& methodology = Services->Methodology;
        const TColor headerColor = methodology.cObjDataDefaultColor(11);
        const kClassReportModelList models = cModelList();
        // These parameters belong to the text of cCondition, so they go with each of the three
        // queries that contain it.
        const kSqlParams params = models.cParams();

        // One row per activity occurrence of the scope's process models, by model, then name.
        const QString rowsSql =
            QStringLiteral("SELECT MOL.ModelType, MOL.Name, MOL.ModelID, OBJ.ObjectType, OBJ.Name, OBJ.Description,"
                           " OCC.ObjectID, OCC.ObjectOccID FROM dbObjectOcc OCC, dbObject OBJ, dbModel MOL WHERE ")
            + models.cCondition(QStringLiteral("MOL.ModelID")) + QStringLiteral(" AND MOL.ModelType IN (")
            + kFadProcessModels + QStringLiteral(") AND MOL.ModelID = OCC.ModelID AND OCC.ObjectID = OBJ.ObjectID"
                                                 " AND OBJ.ObjectType IN (")
            + kFadActivities + QStringLiteral(") ORDER BY MOL.Name ASC, OBJ.Name ASC");
        fadNeed(kfgQueryOpen(qryExclusive, rowsSql, params));
        // Tested before Excel is started, so an empty scope leaves nothing to close.
        if (qryExclusive->RecordCount() == 0) {
            kfgMessageInfo(QStringLiteral("There is no data to generate a report within the scope"));
            return false;
        }
        if (!FStartExcelVisible())
            return false;

        int count = qryExclusive->RecordCount();
        const QString limitText = QStringLiteral("Max quantity of columns exceeded - Using the limit of") + u' ';
        // Rows over the limit are left out from the end of the sort order, so the models last by
        // name lose theirs. With OfficeVersion 5 and 50000 occurrences, count becomes 48000 and
        // the data fills rows 3 to 48002.
        if (Excel.OfficeVersion <= 4 && count > Excel.cExcel_MaxRows()) {
            count = 65500;
            kfgMessageWarning(limitText + QStringLiteral("65500"));
            kfgMessageInfo(QStringLiteral("To amplify the limit update the version to Excel 2007 ou newer"));
        } else if (Excel.OfficeVersion >= 5 && count >= 48001) {
            count = 48000;
            kfgMessageWarning(limitText + QStringLiteral("48000"));
        }
        fadNeed(Excel.cWorkbook_New());
        barExecution->setMaximum(count);
        QString address;
        // Column comes before row in both helpers, and both count from 1: cell(2, 5) is the second
        // column of the fifth row. They share address as a buffer, so a result needed later must
        // be kept in its own string, as header and data are below.
        auto cell = [&](int pColumn, int pRow) { return Excel.cCell_Address(pColumn, pRow, address); };
        auto range = [&](int pColumn, int pRow, int pLastColumn, int pLastRow) {
            return Excel.cRange_Address(pColumn, pRow, pLastColumn, pLastRow, address);
        };

        // Fixed headers.
        const QString fixed[] = {TextActivityType, TextActivity, TextActivityDescription};
        for (int c = 0; c < 3; ++c) {
            fadNeed(Excel.cCell_SetText(cell(c + 1, 2), fixed[c]));
            fadNeed(Excel.cRange_Interior(cell(c + 1, 2), headerColor));
        }
        // Column 4 is painted in advance and again later: grey if there are connector types, black
        // if the path starts there.
        fadNeed(Excel.cRange_Interior(range(1, 1, 4, 1), 0x000000));

        // One column per connector type used in the scope's allocation models.
        const QString columnsSql =
            QStringLiteral("SELECT DISTINCT CTYPE.ConnectorType, CTYPE.Description FROM dbConnectorOcc OCC,"
                           " dbConnector CXN, dbModel MOL, dbConnectorType CTYPE WHERE ")
            + models.cCondition(QStringLiteral("MOL.ModelID")) + QStringLiteral(" AND MOL.ModelType IN (")
            + kFadAllocationModels
            + QStringLiteral(") AND MOL.ModelID = OCC.ModelID AND OCC.ConnectorID = CXN.ConnectorID"
                             " AND CXN.ConnectorType = CTYPE.ConnectorType ORDER BY CTYPE.Description");
        fadNeed(kfgQueryOpen(qryAux1, columnsSql, params));
        std::vector<std::pair<int, QString>> connectorTypes;
        // Copied out because qryAux1 is opened again for the allocations.
        for (qryAux1->First(); !qryAux1->Eof(); qryAux1->Next())
            connectorTypes.emplace_back(qryAux1->Fields(0)->AsInteger(), qryAux1->Fields(1)->AsString());
        std::map<int, int> columnOfType;
        const int columns = static_cast<int>(connectorTypes.size());
        for (int i = 0; i < columns; ++i) {
            const int type = connectorTypes[static_cast<size_t>(i)].first;
            // The first connector type stands in column 4, after the three fixed ones. With three
            // types they take columns 4 to 6 and the path starts at column 7, which is columns +
            // 4.
            columnOfType.emplace(type, i + 4);
            fadNeed(Excel.cCell_SetInteger(cell(i + 4, 1), type));
            fadNeed(Excel.cCell_SetText(cell(i + 4, 2), connectorTypes[static_cast<size_t>(i)].second));
            fadNeed(Excel.cRange_Interior(cell(i + 4, 2), FCxnTypeColor(qryAux2, type)));
        }
        if (columns >= 1)
            fadNeed(Excel.cRange_Interior(range(4, 1, columns + 3, 1), kFadGrey));

        // The objects allocated in the scope's allocation models to each activity object, read
        // once for the whole run: the same pairs, in the same order, that a look-up per row gives.
        const QString allocationBase =
            QStringLiteral(" CXNDEF.ConnectorType, OBJDEF.Name FROM dbConnectorOcc CXNOCC, dbConnector CXNDEF,"
                           " dbObject OBJDEF, dbObjectOcc OBJOCC, dbModel MOL WHERE ")
            + models.cCondition(QStringLiteral("MOL.ModelID")) + QStringLiteral(" AND MOL.ModelType IN (")
            + kFadAllocationModels
            + QStringLiteral(") AND MOL.ModelID = CXNOCC.ModelID AND CXNOCC.ConnectorID = CXNDEF.ConnectorID");
        // Each connector is read from both ends. One of type 5 from X to Y gives X the pair (5,
        // name of Y) and Y the pair (5, name of X). The ORDER BY puts equal types of one object
        // next to each other, which the grouping in the row loop depends on.
        const QString allocationSql =
            QStringLiteral("SELECT DISTINCT CXNDEF.ObjectIDOrigin,") + allocationBase
            + QStringLiteral(" AND CXNOCC.ObjectOccIDDestiny = OBJOCC.ObjectOccID AND OBJOCC.ObjectID = OBJDEF.ObjectID"
                             " UNION SELECT DISTINCT CXNDEF.ObjectIDDestiny,")
            + allocationBase
            + QStringLiteral(" AND CXNOCC.ObjectOccIDOrigin = OBJOCC.ObjectOccID AND OBJOCC.ObjectID = OBJDEF.ObjectID"
                             " ORDER BY 1 ASC, 2 ASC, 3 ASC");
        fadNeed(kfgQueryOpen(qryAux1, allocationSql, params));
        QHash<QString, FadAllocations> allocations;
        // Appending keeps the order of the query within each object. After this loop qryAux1 is
        // free for FModelPath.
        for (qryAux1->First(); !qryAux1->Eof(); qryAux1->Next())
            allocations[qryAux1->Fields(0)->AsString()].emplace_back(qryAux1->Fields(1)->AsInteger(),
                                                                     qryAux1->Fields(2)->AsString());

        // One row per activity occurrence.
        int longestPath = 0;
        qryExclusive->First();
        // Stops at count, which a row limit may have lowered, or at the end of the data, whichever
        // comes first.
        for (int r = 0; r < count && !qryExclusive->Eof(); ++r, qryExclusive->Next()) {
            const int row = r + 3;
            // Fields are read by their position in the SELECT list of rowsSql, so a change there
            // must be followed here.
            const QString modelName = qryExclusive->Fields(1)->AsString();
            const QString modelId = qryExclusive->Fields(2)->AsString();
            const int objectType = qryExclusive->Fields(3)->AsInteger();
            const QString name = FCellText(qryExclusive->Fields(4)->AsString());
            const QString description = FCellText(qryExclusive->Fields(5)->AsString());
            const QString objectId = qryExclusive->Fields(6)->AsString();
            fadNeed(Excel.cCell_SetText(cell(1, row), methodology.cObjDataDefaultName(objectType, true)));
            fadNeed(Excel.cCell_SetText(cell(2, row), name));
            fadNeed(Excel.cCell_SetText(cell(3, row), description));

            // Placeholders until a type with a column is met; column is not used before it has
            // been set.
            int previousType = -33;
            int column = -33;
            QString text;
            // value() gives an empty list for an object without allocations and adds nothing to
            // the hash; the row's connector cells then stay empty.
            const FadAllocations& allocated = allocations.value(objectId);
            for (size_t j = 0; j < allocated.size(); ++j) {
                const int type = allocated[j].first;
                const QString objectName = FCellText(allocated[j].second);
                // Objects of one type share a cell, which is rewritten with the longer text each
                // time. The pairs (5, A), (5, B), (9, C) write A, then A and B on two lines, then
                // C in the column of type 9.
                if (j > 0 && type == previousType) {
                    text += QStringLiteral("\r\n") + objectName;
                } else {
                    // The column query joins dbConnectorType and the allocation query does not, so
                    // a type without a row there has no column. Its objects are skipped.
                    const auto found = columnOfType.find(type);
                    if (found == columnOfType.end())
                        continue;
                    column = found->second;
                    text = objectName;
                    previousType = type;
                }
                fadNeed(Excel.cCell_SetText(cell(column, row), text));
            }

            // Safe to reopen qryAux1 at this point, as the allocations are already in memory.
            const QStringList path = FModelPath(modelId, modelName);
            const int last = static_cast<int>(path.size()) - 1;
            // Paths start at the same column whatever their length. With three connector types, G,
            // A, M fill columns 7 to 9, and the model itself, always last, is light grey.
            for (int c = 0; c <= last; ++c) {
                fadNeed(Excel.cCell_SetText(cell(columns + 4 + c, row), path[c]));
                fadNeed(Excel.cRange_Interior(cell(columns + 4 + c, row), c == last ? kFadLightGrey : 0xFFFFFF));
            }
            // The headers of the path columns have to wait for the end of the loop, since only
            // then is the longest path known.
            longestPath = qMax(longestPath, last + 1);
            FShowStatus(TextExport + u' ' + QString::number(r) + u' ' + TextOf + u' ' + QString::number(count), r + 1);
        }

        // Path headers.
        for (int c = 0; c < longestPath; ++c)
            fadNeed(Excel.cCell_SetText(cell(columns + 4 + c, 2),
                                        c == 0 ? TextGroup : TextModelLevel + u' ' + QString::number(c)));
        // With three connector types and a longest path of three entries this is 9.
        const int lastColumn = columns + longestPath + 3;
        // Without a path column the range would start one column after lastColumn.
        if (longestPath > 0) {
            fadNeed(Excel.cRange_Interior(range(columns + 4, 2, lastColumn, 2), kFadSilver));
            fadNeed(Excel.cRange_Interior(range(columns + 4, 1, lastColumn, 1), 0x000000));
        }

        // Formats of the whole table.
        const int lastRow = count + 2;
        const QString header = range(1, 1, lastColumn, 2);
        fadNeed(Excel.cRange_Font(header, font, 9, 0x000000, true, false));
        fadNeed(Excel.cRange_AlignHorizontal(header));
        fadNeed(Excel.cRange_AlignVertical(header));
        fadNeed(Excel.cRange_WrapText(header, true));
        const QString data = range(1, 3, lastColumn, lastRow);
        fadNeed(Excel.cRange_AlignVertical(data));
        fadNeed(Excel.cRange_WrapText(data, true));
        fadNeed(Excel.cRange_Font(data, font, 8, 0x000000, false, false));
        // Stops before the path columns, which would otherwise lose the light grey of the model
        // cells.
        fadNeed(Excel.cRange_Interior(range(1, 3, columns + 3, lastRow), 0xFFFFFF));
        fadNeed(Excel.cRange_Borders(data, kFadGrey, 2));
        fadNeed(Excel.cRange_Borders(header, 0x000000, 4));

        // Column widths by the chosen option.
        if (ckbAutofitSimple->isChecked()) {
            // Widths come after texts and fonts, because AutoFit measures the cells as they are.
            // With the standard width option neither branch runs and the columns stay as they are.
            fadNeed(Excel.cColumns_AutoFit());
        } else if (ckbAutofitLimited->isChecked()) {
            bool minimumRead = false, maximumRead = false;
            const int minimum = cboMinColSize->currentText().trimmed().toInt(&minimumRead);
            const int maximum = cboMaxColSize->currentText().trimmed().toInt(&maximumRead);
            // An empty box or a text such as 20.5 fails toInt and ends the run in the catch below;
            // blanks around a number are trimmed first.
            fadNeed(minimumRead && maximumRead);
            fadNeed(Excel.cColumns_FitWidths(1, lastColumn + 1, minimum, maximum));
        }

        const QString file = FTargetFileName();
        fadNeed(Excel.cWorkbook_SaveAsClose(file));
        Excel.cExcel_Quit();
        // Set only after the workbook is saved, so a run that fails before this point leaves the
        // earlier ResultFile in place.
        ResultFile = file;
        FSetTargetFile(true);
        barExecution->hide();
        mPaths.clear();
        return true;
    } catch (...) {
        // Every exception of the run ends here, also one thrown before Excel was started, so
        // cExcel_Quit has to cope with that state too.
        Excel.cExcel_Quit();
        mPaths.clear();
        kfgMessageError(QStringLiteral("Error on export report to Excel"));
        return false;
    }
}
