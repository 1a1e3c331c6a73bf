/*
 * Copies the attributes of an object definition, and the look of an occurrence, from a source row
 * to a target row that already exists or is still queued by a paste. Values come from what
 * FPasteReadCopies read ahead for a whole paste, or else from a SELECT of the single source row.
 * They travel in a vector that runs parallel to a fixed column list, so the reading, packing,
 * binding and assignment helpers must all be given the same list. The result is either added to
 * the queued row or written by an UPDATE, which first flushes the queue.
 */
#include "editor/TfrmModel.h"

#include "diagram/comTObj.h"
#include "diagram/kfgSymbolServices.h"
#include "export/kClassStream.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QVariant>

#include <array>

namespace {

// Selects the field accessor in copyDataRead, the setter in copyDataBind and the cell type in
// copyDataCells. A new kind needs a case in all three switches, or its columns lose their values
// without an error.
enum class copyDataKind { Integer, Text, Currency };

struct copyDataColumn
{
    QString name;
    copyDataKind kind;
};

// The definition attributes a pasted copy takes over, in statement order: the position in this
// list names the parameter. Ids, type, name, sub-level links, picture and audit columns stay out,
// and so do the free slots 14 to 20, which the repository does not have.
std::vector<copyDataColumn> copyDataObjectColumnsFor(bool pMariaDb)
{
    using K = copyDataKind;
    // Both variants of this list have the same length and order and can differ only in the name at
    // the release position, so CopyFieldN means the same attribute in either one.
    std::vector<copyDataColumn> list;
    const auto add = [&list](const QString& pName, K pKind) { list.push_back({pName, pKind}); };
    for (const char* name : {"Status", "Subtype", "NamePosition"})
        add(QLatin1String(name), K::Integer);
    for (const char* name : {"Identifier", "FullName", "Description", "Example", "Author", "PersonResponsible",
                             "Link1", "Link2", "Link3", "Link1Title", "Link2Title", "Link3Title", "Link1Parameter",
                             "Link2Parameter", "Link3Parameter", "ExternSystem", "LNCTitle"})
        add(QLatin1String(name), K::Text);
    QString release;
    kfgFieldNameRelease(release);
    // "Release" is a reserved word in MariaDB, whose repositories name the column "ReleaseData".
    add(pMariaDb ? QStringLiteral("ReleaseData") : release, K::Text);
    add(QStringLiteral("Keyword"), K::Text);
    for (const char* name :
         {"FrequencyDaily", "FrequencyWeekly", "FrequencyMonthly", "FrequencyAnnually", "VolumeValue"})
        add(QLatin1String(name), K::Integer);
    add(QStringLiteral("VolumePeriodValue"), K::Currency);
    add(QStringLiteral("VolumePeriodUnit"), K::Integer);
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("Bench%1Value").arg(i), K::Currency);
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("Bench%1Unit").arg(i), K::Text);
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("Bench%1Desc").arg(i), K::Text);
    for (const char* name : {"TimeWait", "TimeOrientation", "TimeProcessing", "TimeThroughput"})
        add(QLatin1String(name), K::Currency);
    add(QStringLiteral("TimeUnit"), K::Integer);
    for (const char* name : {"CostTotal", "CostMaterial", "CostPersonnel", "CostOperating", "CostEnergy",
                             "CostOverhead", "CostMaintenance", "CostFinancial", "CostOthers"})
        add(QLatin1String(name), K::Currency);
    add(QStringLiteral("CostUnit"), K::Integer);
    // Each family yields 33 names: 01 to 13, then 21 to 40. The number is padded to two digits, so
    // i=3 gives FreeText03, and the name after FreeText13 is FreeText21.
    for (const char* family : {"FreeText", "FreeValue"}) {
        const K kind = QLatin1String(family) == QLatin1String("FreeText") ? K::Text : K::Currency;
        for (int i = 1; i <= 40; ++i)
            if (i <= 13 || i >= 21)
                add(QStringLiteral("%1%2").arg(QLatin1String(family)).arg(i, 2, 10, QLatin1Char('0')), kind);
    }
    return list;
}

// Picks the list by the driver of the query's connection; a missing query or connection gets the
// plain one. The reference stays valid because both lists are static.
const std::vector<copyDataColumn>& copyDataObjectColumns(const AdoQuery* pQuery)
{
    // Both lists are built at the first call, whichever is wanted, and never change afterwards.
    // The release column name is therefore fixed from then on.
    static const std::vector<copyDataColumn> plain = copyDataObjectColumnsFor(false);
    static const std::vector<copyDataColumn> mariaDb = copyDataObjectColumnsFor(true);
    const bool isMariaDb = pQuery != nullptr && pQuery->Connection() != nullptr
                           && pQuery->Connection()->Driver() == AdoDriver::MariaDB;
    return isMariaDb ? mariaDb : plain;
}

// The look of an occurrence a pasted copy takes over, in statement order.
const std::vector<copyDataColumn>& copyDataFormatColumns()
{
    // Positions count from 0: Color is 0, FontName 6 and FontStyle 9. Moving an entry is harmless
    // as long as packed values and generated statements come from the same list.
    static const std::vector<copyDataColumn> columns = {
        {QStringLiteral("Color"), copyDataKind::Integer},      {QStringLiteral("ColorLaneHead"), copyDataKind::Integer},
        {QStringLiteral("BorderLine"), copyDataKind::Integer}, {QStringLiteral("BorderSize"), copyDataKind::Integer},
        {QStringLiteral("BorderColor"), copyDataKind::Integer}, {QStringLiteral("BorderStyle"), copyDataKind::Integer},
        {QStringLiteral("FontName"), copyDataKind::Text},      {QStringLiteral("FontSize"), copyDataKind::Integer},
        {QStringLiteral("FontColor"), copyDataKind::Integer},  {QStringLiteral("FontStyle"), copyDataKind::Integer},
    };
    return columns;
}

// One column's value, matched to its column by position alone. When isNull is set the value
// carries nothing, and the writing helpers skip the column.
struct copyDataValue
{
    bool isNull = true;
    QVariant value;
};

// Reads the open row's columns in list order with their NULL flags.
std::vector<copyDataValue> copyDataRead(AdoQuery* pQuery, const std::vector<copyDataColumn>& pColumns)
{
    // The result is as long as the column list, whatever is NULL, since the other helpers index
    // both vectors with the same i.
    std::vector<copyDataValue> values(pColumns.size());
    for (size_t i = 0; i < pColumns.size(); ++i) {
        // Fields are looked up by name, so the open query must select each listed column, but may
        // have others in front, as the batch SELECTs do with their id.
        AdoField* field = pQuery->FieldByName(pColumns[i].name);
        // The flag is kept apart from the value so that a stored 0 or an empty text is not taken
        // for NULL.
        values[i].isNull = field->IsNull();
        if (values[i].isNull)
            continue;
        switch (pColumns[i].kind) {
        case copyDataKind::Integer: values[i].value = field->AsInteger(); break;
        case copyDataKind::Text: values[i].value = field->AsString(); break;
        case copyDataKind::Currency: values[i].value = QVariant::fromValue(field->AsCurrency()); break;
        }
    }
    return values;
}

// Sets the CopyFieldN parameters of the columns that carry a value; an empty text is stored as NULL.
bool copyDataBind(kClassAdoParam& pParam, const std::vector<copyDataColumn>& pColumns,
                  const std::vector<copyDataValue>& pValues)
{
    // The setter stands before "&& ok" on purpose: the other way round, one failed parameter would
    // stop the remaining ones from being bound.
    bool ok = true;
    for (size_t i = 0; i < pColumns.size(); ++i) {
        if (pValues[i].isNull)
            continue;
        // N is the place in the full list, not a running count. If columns 0 and 2 carry values
        // and 1 is NULL, the names are CopyField0 and CopyField2. copyDataAssignments must skip
        // and number in the same way.
        const QString name = QStringLiteral("CopyField") + QString::number(i);
        switch (pColumns[i].kind) {
        case copyDataKind::Integer: ok = pParam.cSetParamInteger(name, pValues[i].value.toInt()) && ok; break;
        case copyDataKind::Text: ok = pParam.cSetParamString(name, pValues[i].value.toString(), true) && ok; break;
        case copyDataKind::Currency:
            ok = pParam.cSetParamCurrency(name, pValues[i].value.value<Currency>()) && ok;
            break;
        }
    }
    return ok;
}

// ", Column=:CopyFieldN" for every column that carries a value, N its place in the list.
QStringList copyDataAssignments(const std::vector<copyDataColumn>& pColumns, const std::vector<copyDataValue>& pValues)
{
    // The entries hold no separating comma; the callers supply it. With Color set, ColorLaneHead
    // NULL and BorderLine set, the list is "Color=:CopyField0" and "BorderLine=:CopyField2".
    QStringList assignments;
    for (size_t i = 0; i < pColumns.size(); ++i)
        if (!pValues[i].isNull)
            assignments << pColumns[i].name + QStringLiteral("=:CopyField") + QString::number(i);
    return assignments;
}

QString copyDataSelectList(const std::vector<copyDataColumn>& pColumns)
{
    QStringList names;
    for (const copyDataColumn& column : pColumns)
        names << column.name;
    return names.join(u',');
}

// The cells copyDataBind would bind for the columns that carry a value, for a row still queued.
std::vector<TfrmModel::QueuedCell> copyDataCells(const std::vector<copyDataColumn>& pColumns,
                                                 const std::vector<copyDataValue>& pValues)
{
    // Cells go by column name instead of by parameter, so gaps left by NULL columns need no
    // numbering here.
    std::vector<TfrmModel::QueuedCell> cells;
    for (size_t i = 0; i < pColumns.size(); ++i) {
        if (pValues[i].isNull)
            continue;
        const QVariant& value = pValues[i].value;
        switch (pColumns[i].kind) {
        case copyDataKind::Integer: cells.push_back({pColumns[i].name, ftInteger, value.toInt()}); break;
        case copyDataKind::Text:
            // Passes the same true flag as copyDataBind, so that an empty text ends up the same
            // whether the row is queued or updated.
            cells.push_back({pColumns[i].name, ftString, kClassAdoParam::cBoundText(value.toString(), true)});
            break;
        case copyDataKind::Currency:
            cells.push_back({pColumns[i].name, ftCurrency, QVariant::fromValue(value.value<Currency>())});
            break;
        }
    }
    return cells;
}

}  // namespace

namespace {

// A read's values as a paste keeps them: an invalid value for NULL.
QVariantList copyDataPack(const std::vector<copyDataValue>& pValues)
{
    // NULL columns keep their slot. Dropping them would shift the later values onto the wrong
    // columns when copyDataUnpack restores them by position.
    QVariantList packed;
    for (const copyDataValue& value : pValues)
        packed << (value.isNull ? QVariant() : value.value);
    return packed;
}

// Reverses copyDataPack. The length comes from the packed list, so that list must have been made
// with the column list the caller goes on to use.
std::vector<copyDataValue> copyDataUnpack(const QVariantList& pPacked)
{
    std::vector<copyDataValue> values(size_t(pPacked.size()));
    for (qsizetype i = 0; i < pPacked.size(); ++i) {
        // Tests validity, not emptiness: an empty text is a valid QVariant and stays a value,
        // while only the invalid one stands for NULL.
        values[size_t(i)].isNull = !pPacked.at(i).isValid();
        values[size_t(i)].value = pPacked.at(i);
    }
    return values;
}

}  // namespace

// Gives the target the source's definition attributes under the name pName. Returns false when the
// source has no row, the queue cannot be flushed, or the UPDATE does not hit exactly one row.
bool TfrmModel::FObjCopyDBData(const QString& pSourceObjectID, const QString& pTargetObjectID, const QString& pName)
{
    AdoQuery* query = cQuery();
    const std::vector<copyDataColumn>& columns = copyDataObjectColumns(query);
    kClassAdoParam param(query);
    std::vector<copyDataValue> values;
    bool read = false;
    // "read" tells whether the paste covered this id. If it did and there are no values, the copy
    // fails just as when the SELECT finds no row; the database is not asked again.
    if (const QVariantList* known = FPasteValues(PasteSet::Definition, pSourceObjectID, read); read) {
        if (!known)
            return false;
        values = copyDataUnpack(*known);
    } else {
        param.cSetSQL_Generic(QStringLiteral("SELECT ") + copyDataSelectList(columns) + QStringLiteral(" FROM dbObject ")
                              + QStringLiteral(" WHERE ObjectID=:SourceObjectID"));
        param.cSetParamString(QStringLiteral("SourceObjectID"), pSourceObjectID, false);
        if (!param.cOpen() || param.cQuantRecords() < 1)
            return false;
        // The values are taken out of the row now because the same query object carries the UPDATE
        // further down.
        values = copyDataRead(query, columns);
    }
    // A paste read the source's picture too: it goes with the same statement. (The new row has
    // none, so a source without one leaves nothing to write.)
    bool pictureRead = false;
    QByteArray picture;
    if (const QVariantList* known = FPasteValues(PasteSet::Image, pSourceObjectID, pictureRead); pictureRead && known) {
        // The picture set packs a single value per id, so index 0 is the blob. A value of another
        // type is logged and left out, and the copy goes on without a picture.
        const QVariant& value = known->at(0);
        if (value.typeId() == QMetaType::QByteArray)
            picture = value.toByteArray();
        else if (!value.isNull())
            kfgLogWarning(QStringLiteral("The picture of ") + pSourceObjectID + QStringLiteral(" is not a blob"));
    }

    // A row the paste still holds is written with the copy, as the update below leaves it.
    if (FPasteQueues() && pictureRead) {
        // Queueing requires that the picture was read ahead, because the fallback cCopyObjectImage
        // works from ids and runs only after the UPDATE path.
        std::vector<QueuedCell> cells{{QStringLiteral("Name"), ftString, kClassAdoParam::cBoundText(pName, false)}};
        for (QueuedCell& cell : copyDataCells(columns, values))
            cells.push_back(std::move(cell));
        if (!picture.isEmpty())
            cells.push_back({QStringLiteral("BlobImage"), ftBlob, picture});
        // A refusal is no failure: control falls through to the flush and the UPDATE.
        if (FQueueCells(QueuedRow::Object, pTargetObjectID, cells))
            return true;
    }
    // The update must find the row.
    if (!FPasteFlush())
        return false;
    // A column the source leaves empty (NULL) keeps the target's own value.
    QString sql = QStringLiteral("UPDATE dbObject SET Name=:CopyName");
    for (const QString& assignment : copyDataAssignments(columns, values))
        sql += u',' + assignment;
    // The placeholder and its binding below depend on the same test; they have to stay in step.
    if (!picture.isEmpty())
        sql += QStringLiteral(",BlobImage=:CopyPicture");
    sql += QStringLiteral(" WHERE ObjectID=:TargetObjectID");
    param.cReset();
    param.cSetSQL_Generic(sql);
    param.cSetParamString(QStringLiteral("CopyName"), pName, false);
    copyDataBind(param, columns, values);
    if (!picture.isEmpty()) {
        if (AdoParam* blob = query->FindParam(QStringLiteral("CopyPicture"))) {
            blob->SetDataType(ftBlob);
            blob->SetValue(picture);
        }
    }
    param.cSetParamString(QStringLiteral("TargetObjectID"), pTargetObjectID, false);
    // No row changed means that the target was not found, which counts as a failure even though
    // the statement ran.
    if (!param.cExec() || param.cRowsAffected() != 1)
        return false;
    // The picture is a convenience: the copy counts as made whatever its copy reports.
    if (!pictureRead)
        kClassStream().cCopyObjectImage(query, pSourceObjectID, pTargetObjectID);
    return true;
}

// Same course as FObjCopyDBData, for the look of an occurrence, but with no name and no picture to
// write.
bool TfrmModel::FObjOccCopyDBFormat(const QString& pSourceObjectOccID, const QString& pTargetObjectOccID)
{
    AdoQuery* query = cQuery();
    const std::vector<copyDataColumn>& columns = copyDataFormatColumns();
    kClassAdoParam param(query);
    std::vector<copyDataValue> values;
    bool read = false;
    if (const QVariantList* known = FPasteValues(PasteSet::Format, pSourceObjectOccID, read); read) {
        if (!known)
            return false;
        values = copyDataUnpack(*known);
    } else {
        param.cSetSQL_Generic(QStringLiteral("SELECT ") + copyDataSelectList(columns)
                              + QStringLiteral(" FROM dbObjectOcc ") + QStringLiteral(" WHERE ObjectOccID=:SourceObjectOccID"));
        param.cSetParamString(QStringLiteral("SourceObjectOccID"), pSourceObjectOccID, false);
        if (!param.cOpen() || param.cQuantRecords() < 1)
            return false;
        values = copyDataRead(query, columns);
    }
    const QStringList assignments = copyDataAssignments(columns, values);
    // A source with no format values is a success with nothing to do. Without this exit the UPDATE
    // would have an empty SET list, which is not valid SQL.
    if (assignments.isEmpty())
        return true;
    // A row the paste still holds is written with the format.
    if (FPasteQueues() && FQueueCells(QueuedRow::Occurrence, pTargetObjectOccID, copyDataCells(columns, values)))
        return true;
    // Reached when no queue is active or the queue did not take the cells; the target row must be
    // in the table before the UPDATE.
    if (!FPasteFlush())
        return false;
    param.cReset();
    param.cSetSQL_Generic(QStringLiteral("UPDATE dbObjectOcc SET ") + assignments.join(u',')
                          + QStringLiteral(" WHERE ObjectOccID=:TargetObjectOccID"));
    copyDataBind(param, columns, values);
    param.cSetParamString(QStringLiteral("TargetObjectOccID"), pTargetObjectOccID, false);
    return param.cExec() && param.cRowsAffected() == 1;
}

// Reads the sources of a whole paste ahead, so that the two copy methods find them through
// FPasteValues instead of running a SELECT for each. Definitions and pictures are keyed by
// ObjectID, formats by ObjectOccID.
void TfrmModel::FPasteReadCopies(const QStringList& pObjectIDs, const QStringList& pObjectOccIDs)
{
    AdoQuery* query = cQuery();
    // Must be the list FObjCopyDBData picks for the same connection, as the packed values carry no
    // column names.
    const std::vector<copyDataColumn>& objectColumns = copyDataObjectColumns(query);
    // The id is selected first and the listed columns follow; the callback packs only the listed
    // ones.
    FPasteRead(PasteSet::Definition, pObjectIDs,
               QStringLiteral("SELECT ObjectID,") + copyDataSelectList(objectColumns)
                   + QStringLiteral(" FROM dbObject WHERE ObjectID IN ({IN})"),
               [&](AdoQuery& pRecord) { return copyDataPack(copyDataRead(&pRecord, objectColumns)); });
    // As the single copy reads it: the first row of the id that holds a picture.
    FPasteRead(PasteSet::Image, pObjectIDs,
               QStringLiteral("SELECT ObjectID, BlobImage FROM dbObject WHERE ObjectID IN ({IN}) AND BlobImage IS NOT NULL"),
               [](AdoQuery& pRecord) { return QVariantList{pRecord.Fields(1)->Value()}; });
    const std::vector<copyDataColumn>& formatColumns = copyDataFormatColumns();
    FPasteRead(PasteSet::Format, pObjectOccIDs,
               QStringLiteral("SELECT ObjectOccID,") + copyDataSelectList(formatColumns)
                   + QStringLiteral(" FROM dbObjectOcc WHERE ObjectOccID IN ({IN})"),
               [&](AdoQuery& pRecord) { return copyDataPack(copyDataRead(&pRecord, formatColumns)); });
}

// Creates for the new object a model based on the one allocated to the source. False also covers
// the ordinary case of a source that has no such model.
bool TfrmModel::FObjCopyAllocModel(AdoQuery* pQuery, const QString& pSourceObjectID, comTObj* pNewObject)
{
    const QString allocModelID = kfgGetObjectModelIDAlloc(pQuery, pSourceObjectID);
    // "0" is how imported rows mark "no model".
    if (allocModelID.isEmpty() || allocModelID == u"0" || pNewObject == nullptr)
        return false;
    // Looked up only once a model is known to exist; until then nothing queued has been flushed.
    const int modelType = kfgGetModelType(pQuery, allocModelID);
    // The copy writes the new definition's row: the rows a paste queued go first.
    if (!FPasteFlush())
        return false;
    return FObjAllocModelCreate(this, pQuery, modelType, pNewObject, allocModelID);
}
