// The tables of an object page: its properties, the models it occurs in and its relationships,
// read for one object or, for a batch of objects, with one statement per table kind.
#include "web/kClassWebsite.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgDocuments.h"
#include "util/kfgFields.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QLocale>

namespace {

// Positions of the object row.
constexpr int rowName = 1, rowType = 2, rowIdentifier = 3, rowDescription = 4, rowChild = 5, rowAlloc = 6,
              rowStatus = 7, rowFreeText = 54, rowFreeValue = 84;

// The label number of free field k (1 to 30): the two digits of its column.
int tablesLabelNumber(int pField)
{
    // Fields 1 to 10 keep their number and later ones jump by ten: 10 stays 10, 11 becomes 21 and
    // 30 becomes 40, so 11 to 20 are never produced. Both groups of free fields use this number to
    // ask for their labels, while the row position is counted from the plain k.
    return pField <= 10 ? pField : pField + 10;
}

// Links must use the same name as the files: FObjectPages_Step writes an object's page under the
// id without braces plus ".HTML", so a change to the form here has to be made there too, or the
// links lead nowhere.
QString tablesPageOf(const QString& pId)
{
    return kfgGuidNoBraces(pId) + QStringLiteral(".HTML");
}

// Finding a column by name needs a name that is unique in the result. That is why the batch
// statements give their columns aliases such as ModelName and OriginName.
QString tablesText(AdoQuery* pQuery, const QString& pColumn)
{
    return kfgVariantToString(pQuery->FieldByName(pColumn)->Value());
}

// The rows of a statement, as one list of ":<name>0,:<name>1,..." references.
QString tablesReferences(const QString& pName, int pCount)
{
    // For "ObjectID" and 3 this gives ":ObjectID0,:ObjectID1,:ObjectID2". The caller must then
    // bind the same names with the same numbers. A count of 0 would give an empty text and so "IN
    // ()", which is why FObjectSet_ReadRows returns before it builds a statement for an empty
    // range.
    QStringList references;
    for (int i = 0; i < pCount; ++i)
        references << u':' + pName + QString::number(i);
    return references.join(u',');
}

void tablesOpenOccurrences(const kClassWebsite& pEngine, QStringList& pLines)
{
    kClassWebsite::FSection_Open(pLines, pEngine.TextOccurrences, QStringLiteral("TabObj_Occurrences"),
                                 {pEngine.TextOccModelType, pEngine.TextOccModelName});
}

void tablesOpenRelationships(const kClassWebsite& pEngine, QStringList& pLines, bool pOutgoing)
{
    // The two directions share the table class and the column order (connector, other object, its
    // type, model) and differ only in their texts, so FRow_Relationship can serve both.
    if (pOutgoing)
        kClassWebsite::FSection_Open(pLines, pEngine.TextOutgoing, QStringLiteral("TabObj_Relationships"),
                                     {pEngine.TextOutRelationType, pEngine.TextOutTargetObject,
                                      pEngine.TextOutObjectType, pEngine.TextOutModelName});
    else
        kClassWebsite::FSection_Open(pLines, pEngine.TextIncoming, QStringLiteral("TabObj_Relationships"),
                                     {pEngine.TextInRelationType, pEngine.TextInSourceObject, pEngine.TextInObjectType,
                                      pEngine.TextInModelName});
}

}  // namespace

// Leaves section, container, table and body open; the rows must follow directly and FSection_Close
// must end them. Heading and headers are put in as they are given, without cEscape. The empty
// first entry becomes a blank line between sections once the lines are joined.
void kClassWebsite::FSection_Open(QStringList& pLines, const QString& pHeading, const QString& pTableClass,
                                  const QStringList& pHeaders)
{
    pLines << QString() << QStringLiteral(" <section>") << QStringLiteral("  <h1>") + pHeading + QStringLiteral("</h1>")
           << QStringLiteral("  <div class=\"table-container\">")
           << QStringLiteral("   <table class=\"") + pTableClass + QStringLiteral("\">") << QStringLiteral("    <thead>")
           << QStringLiteral("     <tr><th>") + pHeaders.join(QStringLiteral("</th><th>")) + QStringLiteral("</th></tr>")
           << QStringLiteral("    </thead>") << QStringLiteral("    <tbody>");
}

void kClassWebsite::FSection_Close(QStringList& pLines)
{
    pLines << QStringLiteral("    </tbody>") << QStringLiteral("   </table>") << QStringLiteral("  </div>")
           << QStringLiteral(" </section>");
}

// ---- properties ----

bool kClassWebsite::FField_Text(AdoQuery* pQuery, int pPosition, QString& pText)
{
    // The result tells whether there is something to show. A null leaves pText as it was, while a
    // field of blanks only is copied to pText and still gives false, so callers must go by the
    // result and not by the text.
    const AdoField* field = pQuery->Fields(pPosition);
    const QVariant value = field->Value();
    if (value.isNull())
        return false;
    pText = field->AsString();
    // Decimal columns come as text from MariaDB ("12.5000") and as numbers from SQLite: both are
    // shown in the one C-locale form numbers take everywhere else.
    const TFieldType type = field->DataType();
    // A value that already arrives as a double keeps the text of AsString; other decimal values
    // are parsed and written again, so "12.5000" becomes "12.5". Text that does not parse as a
    // number stays as it came.
    if ((type == ftBCD || type == ftCurrency || type == ftFloat) && value.typeId() != QMetaType::Double) {
        bool number = false;
        const double parsed = QLocale::c().toDouble(pText.trimmed(), &number);
        if (number)
            pText = QLocale::c().toString(parsed, 'g', 15);
    }
    return !kfgTrimBlanks(pText).isEmpty();
}

void kClassWebsite::FText_OneLine(QString& pText)
{
    // The pair must go first: handled singly, its two characters would each become a blank. Tabs
    // and line ends are turned into blanks before the last step, so that it can shorten the runs
    // they form: an empty line between two words ends as one blank.
    pText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    pText.replace(u'\r', u' ');
    pText.replace(u'\n', u' ');
    pText.replace(u'\t', u' ');
    // One pass over the pairs: three blanks in a row leave two.
    pText.replace(QStringLiteral("  "), QStringLiteral(" "));
}

// A model without a published page gives false and leaves pCell untouched, so the caller drops the
// row instead of linking to a page that does not exist.
bool kClassWebsite::FCell_ModelLink(const QString& pModelID, QString& pCell)
{
    if (!FModel_IsPublished(pModelID))
        return false;
    // The type description is looked up through pQueryPage, because during a batch pQueryModel
    // still stands on the object row being read.
    pCell = FormatHTML.cCell_Link(QStringLiteral("tdLink"), tablesPageOf(pModelID), TextHintModel,
                                  FModel_GetTypeDescription(pQueryPage, pModelID));
    return true;
}

QString kClassWebsite::FStatus_Name(int pCode)
{
    // The code is the index, so the order is part of the data's meaning: 1 is "Círculo azul", 7 is
    // "Bandera azul" and 18 is "Triángulo gris". A name put in the middle would shift the ones
    // after it.
    static const char16_t* const names[] = {
        u"No especificado",   u"Círculo azul",     u"Círculo verde",      u"Círculo amarillo", u"Círculo rojo",
        u"Círculo púrpura",   u"Círculo gris",     u"Bandera azul",       u"Bandera verde",    u"Bandera amarilla",
        u"Bandera roja",      u"Bandera púrpura",  u"Bandera gris",       u"Triángulo azul",   u"Triángulo verde",
        u"Triángulo amarillo", u"Triángulo rojo",  u"Triángulo púrpura",  u"Triángulo gris"};
    // The bound follows the length of the list; with 19 names, codes below 0 or from 19 up get the
    // invalid text instead of a read outside the array.
    if (pCode < 0 || pCode >= int(std::size(names)))
        return QStringLiteral("Status no valido");
    return QString::fromUtf16(names[pCode]);
}

// Works on three neighbouring columns: the link at pPosition, its title and its parameters. For
// position 12 these are 12, 13 and 14. Without a link the other two are not shown either, even if
// they are filled.
void kClassWebsite::FRows_ObjectLink(AdoQuery* pQuery, int pPosition, QStringList& pLines)
{
    QString link, title, parameters;
    if (!FField_Text(pQuery, pPosition, link))
        return;
    const bool hasTitle = FField_Text(pQuery, pPosition + 1, title);
    const bool hasParameters = FField_Text(pQuery, pPosition + 2, parameters);
    QString target = link;
    // The parameters become part of the address only for a PDF, where they are turned into an
    // opening fragment. For other files they appear just in their own row below. The visible text
    // of the cell remains the bare link in both cases.
    if (hasParameters && kfgHasFileExt(link, QStringLiteral("PDF"))) {
        QString fragment;
        kfgPdfOpenFragment(parameters, fragment);
        target += fragment;
    }
    const QString cell = FormatHTML.cCell_LinkBlank(QStringLiteral("tdLink"), FLink_Classify(target), TextHintLink, link);
    pLines << FormatHTML.cRow_Cells2(PropertyCaption[size_t(pPosition)], cell);
    if (hasTitle)
        pLines << FormatHTML.cRow_Cells2(PropertyCaption[size_t(pPosition + 1)], kClassFormatHTML::cEscape(title));
    if (hasParameters)
        pLines << FormatHTML.cRow_Cells2(PropertyCaption[size_t(pPosition + 2)], kClassFormatHTML::cEscape(parameters));
}

// False means that the caller leaves the field out. This happens for an empty label and for an
// exception in the lookup, so one failing label costs its own row and not the rest of the table.
// Without a methodology field 11 is labelled "FreeText#21".
bool kClassWebsite::FLabel_FreeText(int pObjectType, int pNumber, QString& pLabel) const
{
    try {
        pLabel = Methodology ? Methodology->cObjDataFreeTextLabel(pObjectType, pNumber)
                             : QStringLiteral("FreeText#") + QString::number(pNumber);
        return !pLabel.isEmpty();
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::FLabel_FreeValue(int pObjectType, int pNumber, QString& pLabel) const
{
    try {
        pLabel = Methodology ? Methodology->cObjDataFreeValueLabel(pObjectType, pNumber)
                             : QStringLiteral("FreeValue#") + QString::number(pNumber);
        return !pLabel.isEmpty();
    } catch (...) {
        return false;
    }
}

// With pPositioned the current row of pQuery is read and the query is not moved, which lets the
// batch loop step through its result itself; pObjectID is then not used. Otherwise the row of
// pObjectID is fetched first.
void kClassWebsite::FTable_ObjectProperties(AdoQuery* pQuery, const QString& pObjectID, bool pPositioned,
                                            QStringList& pLines)
{
    try {
        if (!pPositioned) {
            // Anything but exactly one row ends here, before the section is opened, so pLines
            // stays unchanged.
            if (!FQuery_OpenForObject(pQuery, FSqlObjectProperties_Get(), pObjectID) || pQuery->RecordCount() != 1)
                return;
        }
        FSection_Open(pLines, TextObjectProperties, QStringLiteral("TabObj_Properties"),
                      {TextPropertyName, TextPropertyValue});
        // The column position is also the index of the caption, so the column order of
        // FSqlObjectProperties_Get and PropertyCaption must change together. The value must
        // already be HTML: "plain" escapes it first, the special cases below prepare their own.
        const auto row = [&](int pPosition, const QString& pValue) {
            pLines << FormatHTML.cRow_Cells2(PropertyCaption[size_t(pPosition)], pValue);
        };
        const auto plain = [&](int pPosition) {
            QString text;
            if (FField_Text(pQuery, pPosition, text))
                row(pPosition, kClassFormatHTML::cEscape(text));
        };
        QString text;
        if (FField_Text(pQuery, rowName, text)) {
            FText_OneLine(text);
            row(rowName, kClassFormatHTML::cEscape(text));
        }
        // Without a type the free fields take the fallback captions.
        int objectType = -1;
        // The row holds only the type's number; the name shown comes from the methodology, or is
        // "Objeto" without one. The number is kept for the labels of the free fields further down.
        if (!pQuery->Fields(rowType)->IsNull()) {
            objectType = pQuery->Fields(rowType)->AsInteger();
            QString typeName = Methodology ? Methodology->cObjDataDefaultName(objectType, false) : QStringLiteral("Objeto");
            FText_OneLine(typeName);
            row(rowType, kClassFormatHTML::cEscape(typeName));
        }
        plain(rowIdentifier);
        // Unlike the name, which is forced onto one line, the description keeps its line breaks in
        // the page.
        if (FField_Text(pQuery, rowDescription, text))
            row(rowDescription, FormatHTML.cText_LineBreaks(text));
        // Both columns hold the id of a model, not a text to show. The link is built only if the
        // id is filled and that model is published.
        for (const int position : {rowChild, rowAlloc}) {
            QString cell;
            if (FField_Text(pQuery, position, text) && FCell_ModelLink(text, cell))
                row(position, cell);
        }
        if (!pQuery->Fields(rowStatus)->IsNull()) {
            const int status = pQuery->Fields(rowStatus)->AsInteger();
            // Status 0 means nothing to show, so the first name of FStatus_Name never appears
            // through this table.
            if (status > 0)
                row(rowStatus, FStatus_Name(status));
        }
        // From here on the order of the calls is the order of the rows on the page. Positions 12
        // to 20 are left to the three link groups, and 52 and 53 are held back until after the
        // free fields.
        for (int position = 8; position <= 11; ++position)
            plain(position);
        for (const int position : {12, 15, 18})
            FRows_ObjectLink(pQuery, position, pLines);
        for (int position = 21; position <= 51; ++position)
            plain(position);
        // Free texts 1 to 30 sit at positions 54 to 83. The label is looked up only for a field
        // with text, and the row is written only if both exist. Field 11, for example, is read at
        // 64 and labelled as number 21.
        for (int field = 1; field <= 30; ++field) {
            QString label;
            if (FField_Text(pQuery, rowFreeText + field - 1, text)
                && FLabel_FreeText(objectType, tablesLabelNumber(field), label))
                pLines << FormatHTML.cRow_Cells2(kClassFormatHTML::cEscape(label), kClassFormatHTML::cEscape(text));
        }
        // The free values follow the free texts directly, at positions 84 to 113, with the same
        // label numbers but their own label lookup.
        for (int field = 1; field <= 30; ++field) {
            QString label;
            if (FField_Text(pQuery, rowFreeValue + field - 1, text)
                && FLabel_FreeValue(objectType, tablesLabelNumber(field), label))
                pLines << FormatHTML.cRow_Cells2(kClassFormatHTML::cEscape(label), kClassFormatHTML::cEscape(text));
        }
        plain(52);
        plain(53);
        FSection_Close(pLines);
        // Must run while the query still stands on this object's row, which is before the batch
        // loop calls Next.
        WebLink.cObject_CheckLinks(pQuery);
    } catch (...) {
    }
}

// Prepares, binds and opens in that order and stops at the first step that fails. The statement
// must name its parameter ":ObjectID". The result is null on failure, so callers can use it as a
// condition; an open query may still have no rows, which they check themselves.
kClassAdoParam* kClassWebsite::FQuery_OpenForObject(AdoQuery* pQuery, const QString& pSql, const QString& pObjectID)
{
    kClassAdoParam* param = nullptr;
    if (!FQuery_Prepare(pQuery, pSql, param) || !param->cSetParamString(QStringLiteral("ObjectID"), pObjectID, false)
        || !FQuery_Reopen(pQuery, param))
        return nullptr;
    return param;
}

// ---- occurrences and relationships of one object ----

QString kClassWebsite::FRow_Occurrence(const QString& pTypeDescription, const QString& pModelID,
                                       const QString& pModelName)
{
    // Both ways of reading, for one object and for a batch, build their rows here, so the same
    // data gives the same line. A model that is not published is named without a link.
    const QString name = FModel_IsPublished(pModelID)
                             ? FormatHTML.cCell_Link(QStringLiteral("tdLink"), tablesPageOf(pModelID), TextHintModel,
                                                     pModelName)
                             : kClassFormatHTML::cEscape(pModelName);
    return FormatHTML.cRow_Cells2(kClassFormatHTML::cEscape(pTypeDescription), name);
}

// The object passed in is the one at the other end of the connector, not the one whose page is
// written. Object and model are checked separately, so a row can link one and show the other as
// plain text.
QString kClassWebsite::FRow_Relationship(const QString& pConnectorDescription, const QString& pObjectID,
                                         const QString& pObjectName, const QString& pObjectType,
                                         const QString& pModelID, const QString& pModelName)
{
    const QString objectName = kfgNormalizeText(pObjectName);
    const QString modelName = kfgNormalizeText(pModelName);
    const QString objectCell = FObject_IsPublished(pObjectID)
                                   ? FormatHTML.cCell_Link(QStringLiteral("tdLink"), tablesPageOf(pObjectID),
                                                           TextHintObject, objectName)
                                   : kClassFormatHTML::cEscape(objectName);
    const QString modelCell = FModel_IsPublished(pModelID)
                                  ? FormatHTML.cCell_Link(QStringLiteral("tdLink"), tablesPageOf(pModelID),
                                                          TextHintModel, modelName)
                                  : kClassFormatHTML::cEscape(modelName);
    return FormatHTML.cRow_Cells4(kClassFormatHTML::cEscape(pConnectorDescription), objectCell,
                                  kClassFormatHTML::cEscape(kfgNormalizeText(pObjectType)), modelCell);
}

void kClassWebsite::FTable_ObjectOccurrences(AdoQuery* pQuery, const QString& pObjectID, QStringList& pLines)
{
    try {
        // There is one row per occurrence: an object placed twice in a model is listed twice. The
        // inner joins drop occurrences whose model or model type is not found.
        const QString sql = QStringLiteral("SELECT dbModel.ModelID, dbModel.Name, dbModelType.Description")
                            + QStringLiteral(" FROM dbObjectOcc, dbModel, dbModelType")
                            + QStringLiteral(" WHERE dbObjectOcc.ObjectID = :ObjectID") + QStringLiteral(" AND")
                            + QStringLiteral(" dbObjectOcc.ModelID = dbModel.ModelID") + QStringLiteral(" AND")
                            + QStringLiteral(" dbModel.ModelType = dbModelType.ModelType")
                            + QStringLiteral(" ORDER BY dbModelType.Description ASC, dbModel.Name ASC");
        // No rows means no section at all, so an object that occurs nowhere gets no empty table.
        if (!FQuery_OpenForObject(pQuery, sql, pObjectID) || pQuery->RecordCount() < 1)
            return;
        tablesOpenOccurrences(*this, pLines);
        const int count = pQuery->RecordCount();
        for (int row = 0; row < count; ++row) {
            pLines << FRow_Occurrence(tablesText(pQuery, QStringLiteral("Description")),
                                      tablesText(pQuery, QStringLiteral("ModelID")),
                                      tablesText(pQuery, QStringLiteral("Name")));
            pQuery->Next();
        }
        FSection_Close(pLines);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

void kClassWebsite::FTable_ObjectRelationships(AdoQuery* pQuery, const QString& pObjectID, QStringList& pLines,
                                               bool pOutgoing)
{
    try {
        // Outgoing fixes this object as the origin and lists the destinies; incoming swaps the
        // two. The rest of the statement is the same for both.
        const QString from = pOutgoing ? QStringLiteral("ObjectIDOrigin") : QStringLiteral("ObjectIDDestiny");
        const QString to = pOutgoing ? QStringLiteral("ObjectIDDestiny") : QStringLiteral("ObjectIDOrigin");
        // The join with dbConnectorOcc gives one row per place where the connector is drawn: one
        // drawn in three models fills three rows, and one drawn in none does not appear.
        const QString sql =
            QStringLiteral("SELECT dbObject.ObjectID, dbObject.Name, dbObject.Description, dbObjectType.Description, "
                           "dbConnectorType.Description, dbModel.ModelID, dbModel.Name, dbModelType.Description")
            + QStringLiteral(" FROM dbObject, dbObjectType, dbConnector, dbConnectorType, dbConnectorOcc, dbModel, "
                             "dbModelType")
            + QStringLiteral(" WHERE dbConnector.") + from + QStringLiteral(" = :ObjectID") + QStringLiteral(" AND")
            + QStringLiteral(" dbConnector.") + to + QStringLiteral(" = dbObject.ObjectID") + QStringLiteral(" AND")
            + QStringLiteral(" dbObject.ObjectType = dbObjectType.ObjectType") + QStringLiteral(" AND")
            + QStringLiteral(" dbConnector.ConnectorType = dbConnectorType.ConnectorType") + QStringLiteral(" AND")
            + QStringLiteral(" dbConnector.ConnectorID = dbConnectorOcc.ConnectorID") + QStringLiteral(" AND")
            + QStringLiteral(" dbConnectorOcc.ModelID = dbModel.ModelID") + QStringLiteral(" AND")
            + QStringLiteral(" dbModel.ModelType = dbModelType.ModelType")
            + QStringLiteral(" ORDER BY dbConnectorType.Description, dbObject.Name ASC");
        if (!FQuery_OpenForObject(pQuery, sql, pObjectID) || pQuery->RecordCount() < 1)
            return;
        tablesOpenRelationships(*this, pLines, pOutgoing);
        const int count = pQuery->RecordCount();
        for (int row = 0; row < count; ++row) {
            // Several columns share the names Name and Description, so they are read by position:
            // 4 is the connector's description, 0, 1 and 3 are the other object's id, name and
            // type, 5 and 6 the model's id and name. Reordering the SELECT means changing these
            // numbers.
            const auto text = [&](int pPosition) { return kfgVariantToString(pQuery->Fields(pPosition)->Value()); };
            pLines << FRow_Relationship(text(4), text(0), text(1), text(3), text(5), text(6));
            pQuery->Next();
        }
        FSection_Close(pLines);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

// ---- the tables of a batch of objects ----

bool kClassWebsite::FObjectSet_ReadRows(int pFirst, int pEnd, RowsByID& pIncoming, RowsByID& pOutgoing,
                                        RowsByID& pOccurrences)
{
    // The range takes in pFirst and leaves out pEnd, and is cut to the list: 100 to 200 with 130
    // objects reads 100 to 129. An empty range is a success with empty maps. False means a
    // statement failed; the maps may then be partly filled, and FObjectPages_Step ignores them and
    // reads each object alone.
    const int first = std::max(pFirst, 0);
    const int end = std::min(pEnd, int(ObjectList.size()));
    pIncoming.clear();
    pOutgoing.clear();
    pOccurrences.clear();
    if (first >= end)
        return true;
    const int count = end - first;
    kClassAdoParam* param = nullptr;

    if (FlagObjOccurrences) {
        const QString sql =
            QStringLiteral("SELECT O.ObjectID AS SourceObjectID, M.ModelID, M.Name AS ModelName, MT.Description AS "
                           "ModelTypeDescription")
            + QStringLiteral(" FROM dbObjectOcc O, dbModel M, dbModelType MT") + QStringLiteral(" WHERE O.ObjectID IN (")
            + tablesReferences(QStringLiteral("ObjectID"), count) + QStringLiteral(")")
            + QStringLiteral(" AND O.ModelID = M.ModelID") + QStringLiteral(" AND M.ModelType = MT.ModelType")
            + QStringLiteral(" ORDER BY O.ObjectID, MT.Description, M.Name");
        if (!FQuery_Prepare(pQueryAux, sql, param))
            return false;
        for (int i = 0; i < count; ++i)
            if (!param->cSetParamString(QStringLiteral("ObjectID") + QString::number(i), ObjectList[first + i], false))
                return false;
        if (!FQuery_Reopen(pQueryAux, param))
            return false;
        while (!pQueryAux->Eof()) {
            // Ids are put in upper case before they become keys, as in ObjectSet and in the lookup
            // of FObjectPages_Step, so a different spelling does not split an object's rows. The
            // first row creates the entry; an object without rows has none.
            pOccurrences[kfgUpperCaseChars(tablesText(pQueryAux, QStringLiteral("SourceObjectID")))] <<
                FRow_Occurrence(tablesText(pQueryAux, QStringLiteral("ModelTypeDescription")),
                                tablesText(pQueryAux, QStringLiteral("ModelID")),
                                tablesText(pQueryAux, QStringLiteral("ModelName")));
            pQueryAux->Next();
        }
    }

    if (FlagObjConnections) {
        // One statement serves both directions by matching either end. Within one origin OO.Name
        // does not change, so its rows run by connector type and destiny name; for one destiny
        // they run by connector type and origin name. This is the order FTable_ObjectRelationships
        // asks for.
        const QString sql =
            QStringLiteral("SELECT C.ObjectIDOrigin AS OriginID, C.ObjectIDDestiny AS DestinyID")
            + QStringLiteral(", OO.Name AS OriginName, OOT.Description AS OriginType")
            + QStringLiteral(", OD.Name AS DestinyName, ODT.Description AS DestinyType")
            + QStringLiteral(", CT.Description AS ConnectorDescription") + QStringLiteral(", M.ModelID, M.Name AS ModelName")
            + QStringLiteral(" FROM dbConnector C, dbObject OO, dbObjectType OOT, dbObject OD, dbObjectType ODT, "
                             "dbConnectorType CT, dbConnectorOcc CO, dbModel M")
            + QStringLiteral(" WHERE (C.ObjectIDOrigin IN (") + tablesReferences(QStringLiteral("OriginID"), count)
            + QStringLiteral(") OR C.ObjectIDDestiny IN (") + tablesReferences(QStringLiteral("DestinyID"), count)
            + QStringLiteral("))") + QStringLiteral(" AND C.ObjectIDOrigin = OO.ObjectID")
            + QStringLiteral(" AND OO.ObjectType = OOT.ObjectType") + QStringLiteral(" AND C.ObjectIDDestiny = OD.ObjectID")
            + QStringLiteral(" AND OD.ObjectType = ODT.ObjectType") + QStringLiteral(" AND C.ConnectorType = CT.ConnectorType")
            + QStringLiteral(" AND C.ConnectorID = CO.ConnectorID") + QStringLiteral(" AND CO.ModelID = M.ModelID")
            + QStringLiteral(" ORDER BY CT.Description, OO.Name, OD.Name");
        if (!FQuery_Prepare(pQueryAux, sql, param))
            return false;
        for (int i = 0; i < count; ++i) {
            const QString& id = ObjectList[first + i];
            // Each id is bound twice, once per list, so a batch of 100 objects needs 200
            // parameters.
            if (!param->cSetParamString(QStringLiteral("OriginID") + QString::number(i), id, false)
                || !param->cSetParamString(QStringLiteral("DestinyID") + QString::number(i), id, false))
                return false;
        }
        if (!FQuery_Reopen(pQueryAux, param))
            return false;
        while (!pQueryAux->Eof()) {
            const QString origin = tablesText(pQueryAux, QStringLiteral("OriginID"));
            const QString destiny = tablesText(pQueryAux, QStringLiteral("DestinyID"));
            const QString modelId = tablesText(pQueryAux, QStringLiteral("ModelID"));
            const QString modelName = tablesText(pQueryAux, QStringLiteral("ModelName"));
            const QString connector = tablesText(pQueryAux, QStringLiteral("ConnectorDescription"));
            const QString originKey = kfgUpperCaseChars(origin);
            const QString destinyKey = kfgUpperCaseChars(destiny);
            // A row can count for both ends, and a connector from an object to itself is filed
            // under both headings. ObjectSet covers the whole run and not just this batch: a
            // connector from object 5 to object 150 also leaves a row for 150 while the first
            // batch is read. Such lists are incomplete, so the maps must be emptied before the
            // next batch.
            if (ObjectSet.count(originKey))
                pOutgoing[originKey] << FRow_Relationship(connector, destiny, tablesText(pQueryAux, QStringLiteral("DestinyName")),
                                                          tablesText(pQueryAux, QStringLiteral("DestinyType")), modelId,
                                                          modelName);
            if (ObjectSet.count(destinyKey))
                pIncoming[destinyKey] << FRow_Relationship(connector, origin, tablesText(pQueryAux, QStringLiteral("OriginName")),
                                                           tablesText(pQueryAux, QStringLiteral("OriginType")), modelId,
                                                           modelName);
            pQueryAux->Next();
        }
    }
    return true;
}

void kClassWebsite::FObjectPages_TableTexts(ObjectPagesRun& pRun)
{
    // The openings are the same on each page, so they are made once per run and copied into the
    // page building functions, which then need nothing from the engine. Opening a section appends,
    // hence the clearing first.
    pRun.OccurrencesOpen.clear();
    pRun.IncomingOpen.clear();
    pRun.OutgoingOpen.clear();
    tablesOpenOccurrences(*this, pRun.OccurrencesOpen);
    tablesOpenRelationships(*this, pRun.IncomingOpen, false);
    tablesOpenRelationships(*this, pRun.OutgoingOpen, true);
}

// Uses only what it is given, so the function that builds a page away from the reading thread can
// call it. Without rows it adds nothing, just as the tables read for one object leave out an empty
// section.
void kClassWebsite::FTable_FromRows(const QStringList& pOpen, const QStringList& pRows, QStringList& pLines)
{
    if (pRows.isEmpty())
        return;
    pLines << pOpen << pRows;
    FSection_Close(pLines);
}

// The stored rows enter the page as lines of their own, so that a page is the same whichever way
// its tables were read.
void kClassWebsite::FTable_OccurrencesFromRows(const QStringList& pRows, QStringList& pLines)
{
    if (pRows.isEmpty())
        return;
    tablesOpenOccurrences(*this, pLines);
    pLines << pRows;
    FSection_Close(pLines);
}

// Gives the same lines as FTable_FromRows, but makes the opening here from the current texts, for
// the direction asked for.
void kClassWebsite::FTable_RelationshipsFromRows(const QStringList& pRows, bool pOutgoing, QStringList& pLines)
{
    if (pRows.isEmpty())
        return;
    tablesOpenRelationships(*this, pLines, pOutgoing);
    pLines << pRows;
    FSection_Close(pLines);
}
