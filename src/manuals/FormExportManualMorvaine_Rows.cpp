// The readers of the table rows: indicators, steps with their systems and screens,
// transactions, the processes at the model's connectors and the access profiles.

#include "manuals/FormExportManualMorvaine.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"
#include "repository/kfgBatch.h"

#include <stdexcept>

namespace {

QString rowField(AdoQuery* pQuery, int pIndex)
{
    return kfgVariantToString(pQuery->Fields(pIndex)->Value());
}

// A statement that cannot run counts as an error of the reader.
void rowOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("statement failed");
}

// The objects of one type placed in the model, from the top of the diagram down.
QString placedObjectsSql(AdoQuery* pQuery, const QString& pColumns, int pType)
{
    // pColumns brings its own SELECT, and :ModelID is left for the caller to bind. The arg() call
    // belongs to the last literal alone, so a percent sign in the columns or table names is not
    // touched. Objects at the same height follow each other by name.
    return pColumns + QStringLiteral(" FROM ") + kmanual::cPlacedObjects(pQuery)
           + QStringLiteral(
                 " WHERE dbObjectOcc.ModelID = :ModelID AND "
                 " dbObjectOcc.ObjectID = dbObject.ObjectID AND  dbObject.ObjectType = %1"
                 " ORDER BY dbObjectOcc.PositionY ASC, dbObject.Name ASC")
                 .arg(pType);
}

// The rows of one table into FCells: pFill opens its statement and appends the cells, and says
// whether it found a row. Without a model, without a row or when a statement fails, the table
// gets the placeholder rows instead.
template <typename Fill>
bool filledRows(TfrmExportManualMorvaine& pDialog, const QString& pModelID, Fill&& pFill)
{
    // The result tells real rows from placeholders; in both cases FCells is left ready for
    // drawing. An empty model ID skips pFill altogether, so no statement is run.
    try {
        pDialog.FCells.clear();
        if (!pModelID.isEmpty() && pFill())
            return true;
    } catch (...) {
    }
    // Cells that pFill appended before an error are dropped here, as FRows_Placeholder clears the
    // list first. A table is thus either complete or all placeholders.
    pDialog.FRows_Placeholder(pDialog.FFillText, pDialog.FFillRowCount);
    return false;
}

// One row's cells, an empty one showing the fill text.
void appendCells(TfrmExportManualMorvaine& pDialog, std::initializer_list<QString> pCells)
{
    // Each call must pass as many cells as the table has columns. FCells keeps no row ends, so one
    // cell too few would shift all the rows after it.
    for (const QString& cell : pCells)
        pDialog.FCells << (cell.isEmpty() ? pDialog.FFillText : cell);
}

}  // namespace

// Three cells for each object of type 111: name, description and FreeText01. The position is
// selected as a fourth column but never written; it serves the order from top to bottom.
bool TfrmExportManualMorvaine::FRows_Indicators(AdoQuery* pQuery, const QString& pModelID)
{
    return filledRows(*this, pModelID, [&] {
        rowOpen(pQuery,
                placedObjectsSql(pQuery,
                                 QStringLiteral("SELECT dbObject.Name, dbObject.Description, dbObject.FreeText01,"
                                                " dbObjectOcc.PositionY"),
                                 111),
                {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() < 1)
            return false;
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
            appendCells(*this, {FNormalizeText(rowField(pQuery, 0), true, false), rowField(pQuery, 1), rowField(pQuery, 2)});
        return true;
    });
}

// Unlike the other row readers it puts no placeholders into FCells. Without a model or a row the
// list stays empty and the result is false, so the caller has to deal with that case itself.
bool TfrmExportManualMorvaine::FRows_Transactions(AdoQuery* pQuery, const QString& pModelID)
{
    try {
        FCells.clear();
        if (pModelID.isEmpty())
            return false;
        rowOpen(pQuery, placedObjectsSql(pQuery, QStringLiteral("SELECT dbObject.Name, dbObject.Description"), 32),
                {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() < 1)
            return false;
        // Two cells a row, name and description, for the objects of type 32.
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
            appendCells(*this, {FNormalizeText(rowField(pQuery, 0), true, false), rowField(pQuery, 1)});
        return true;
    } catch (...) {
        return false;
    }
}

// Four cells a step: its name, its description, and the names of the type 30 and type 33 objects
// in the model allocated to it. The steps come in the order of their names, not of their place in
// the diagram.
bool TfrmExportManualMorvaine::FRows_Steps(AdoQuery* pQuery, AdoQuery* pQuery2, const QString& pModelID)
{
    return filledRows(*this, pModelID, [&] {
        rowOpen(
            pQuery,
            QStringLiteral("SELECT dbObject.Name, dbObject.Description, dbObject.ObjectID FROM ")
                + kmanual::cPlacedObjects(pQuery)
                + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID AND "
                                 " dbObjectOcc.ObjectID = dbObject.ObjectID AND "
                                 " dbObject.ObjectType IN (190, 191, 192, 193, 194, 195, 196, 197, 130, 131, 132, 133,"
                                 " 134, 135, 11, 16, 17) ORDER BY dbObject.Name ASC"),
            {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() < 1)
            return false;
        // The steps are taken first: the second query's lookups must not meet a half-read first
        // query when both are the same component.
        struct Step
        {
            QString Name, Description, ObjectID;
        };
        QList<Step> steps;
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
            steps << Step{rowField(pQuery, 0), rowField(pQuery, 1), rowField(pQuery, 2)};
        // Each step costs two lookups of up to two statements each, so ten steps may run forty.
        // Both lookups share pQuery2, which works because each returns its names as a finished
        // text before the next one begins.
        for (const Step& step : steps)
            appendCells(*this, {FNormalizeText(step.Name, true, false), step.Description,
                                FNormalizeText(FGetAllocatedObjectNames(pQuery2, step.ObjectID, 30), true, false),
                                FNormalizeText(FGetAllocatedObjectNames(pQuery2, step.ObjectID, 33), true, false)});
        return true;
    });
}

// Goes from the object to its allocated model and from there to the objects of the wanted type
// placed in it. Errors are kept inside on purpose of the table: one let through would make
// filledRows replace all the steps by placeholders, while an empty text costs a single cell.
QString TfrmExportManualMorvaine::FGetAllocatedObjectNames(AdoQuery* pQuery, const QString& pObjectID, int pObjectType)
{
    QString names;
    try {
        if (pObjectID.isEmpty())
            return names;
        rowOpen(pQuery, QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE dbObject.ObjectID = :ObjectID"),
                {{QStringLiteral("ObjectID"), pObjectID}});
        if (pQuery->RecordCount() < 1)
            return names;
        // Copied out before the same query is opened again below, which replaces the row it came
        // from.
        const QString allocated = rowField(pQuery, 0);
        if (allocated.isEmpty())
            return names;
        rowOpen(pQuery,
                QStringLiteral("SELECT dbObject.Name FROM ") + kmanual::cPlacedObjects(pQuery)
                    + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID"
                                     " AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType = %1")
                          .arg(pObjectType),
                {{QStringLiteral("ModelID"), allocated}});
        int row = 0;
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
            // The separator depends on the row count and not on whether names is still empty, so
            // an empty first name keeps its place. Two rows "A" and "B" give "A, B".
            if (row++ > 0)
                names += QStringLiteral(", ");
            names += rowField(pQuery, 0);
        }
        return names;
    } catch (...) {
        return names;
    }
}

// Reads the objects at the origin and at the destination end of the model's connectors as two
// separate lists and sets them side by side. Names in the same row share only their position in
// the lists and need not belong to the same connector.
bool TfrmExportManualMorvaine::FRows_Interfaces(AdoQuery* pQuery, const QString& pModelID)
{
    return filledRows(*this, pModelID, [&] {
        // Every name is kept, however many connectors the model has.
        auto names = [&](const char* pEnd) {
            // The end is a column name and cannot be bound, so it goes into the text; the two
            // calls below pass fixed names. There is no DISTINCT, so an object is listed once for
            // each connector that ends at it.
            rowOpen(pQuery,
                    QStringLiteral("SELECT dbObject.Name FROM ")
                        + kfgTablesInOrder(pQuery, {{QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ModelID")},
                                                    {QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ObjectOccID")},
                                                    {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")}})
                        + QStringLiteral(" WHERE dbConnectorOcc.ModelID = :ModelID AND  dbConnectorOcc.%1 ="
                                         " dbObjectOcc.ObjectOccID AND  dbObjectOcc.ObjectID = dbObject.ObjectID AND "
                                         " dbObject.ObjectType IN (5, 7, 10, 14) ORDER BY dbObject.Name ASC")
                              .arg(QLatin1String(pEnd)),
                    {{QStringLiteral("ModelID"), pModelID}});
            QStringList list;
            for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
                list << FNormalizeText(rowField(pQuery, 0), true, false);
            return list;
        };
        const QStringList inputs = names("ObjectOccIDOrigin");
        const QStringList outputs = names("ObjectOccIDDestiny");
        // The longer list sets the number of rows. Three inputs and one output give three rows,
        // with the fill text as the second cell of the last two.
        const qsizetype rows = std::max(inputs.size(), outputs.size());
        for (qsizetype i = 0; i < rows; ++i)
            FCells << (i < inputs.size() ? inputs[i] : FFillText) << (i < outputs.size() ? outputs[i] : FFillText);
        // With both lists empty nothing was appended, and false makes filledRows put in the
        // placeholder rows.
        return rows > 0;
    });
}

// Looks not in the model itself but in its child models of type 21. Each connector of type 41
// placed there gives one row: the origin's name, the destination's name and the destination's
// description.
bool TfrmExportManualMorvaine::FRows_SapFunctions(AdoQuery* pQuery, const QString& pModelID)
{
    return filledRows(*this, pModelID, [&] {
        // dbObject is joined twice under two aliases so that both ends of a connector come in one
        // row. Two of the columns are called Name, which is why the cells are taken by position.
        rowOpen(pQuery,
                QStringLiteral("SELECT ORIGIN.Name, DESTINY.Name, DESTINY.Description FROM ")
                    + kfgTablesInOrder(
                        pQuery, {{QStringLiteral("dbModel"), {}, QStringLiteral("ModelIDParent")},
                                 {QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ModelID")},
                                 {QStringLiteral("dbConnector"), {}, QStringLiteral("ConnectorID")},
                                 {QStringLiteral("dbObject"), QStringLiteral("ORIGIN"), QStringLiteral("ObjectID")},
                                 {QStringLiteral("dbObject"), QStringLiteral("DESTINY"), QStringLiteral("ObjectID")}})
                    + QStringLiteral(" WHERE dbModel.ModelIDParent = :ModelID AND  dbModel.ModelType = 21 AND "
                                     " dbModel.ModelID = dbConnectorOcc.ModelID AND "
                                     " dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND "
                                     " dbConnector.ConnectorType = 41 AND  dbConnector.ObjectIDOrigin = ORIGIN.ObjectID"
                                     " AND  dbConnector.ObjectIDDestiny = DESTINY.ObjectID"
                                     " ORDER BY ORIGIN.Name ASC, DESTINY.Name ASC"),
                {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() < 1)
            return false;
        // The order by origin keeps its destinations together, and the origin's name is repeated
        // in each row: A joined to B and C gives a row A, B and a row A, C.
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
            appendCells(*this, {FNormalizeText(rowField(pQuery, 0), true, false),
                                FNormalizeText(rowField(pQuery, 1), true, false), rowField(pQuery, 2)});
        return true;
    });
}
