// Loading the seven methodology tables from the repository.
#include "methodology/kClassMethodology.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QLocale>

#include <algorithm>
#include <tuple>

#include <stdexcept>

namespace {

// Reads every row of the open result into pTable through pRead (one call per row, the query on
// that row); on any failure the table is emptied, pFailure goes to kfgLogError and the result
// is false. The table is replaced only once every row has been read.
template <typename Row, typename ReadRow>
bool FLoadTable(AdoQuery* pQuery, const QString& pSql, const char* pCapacityName, int pCapacity,
                std::vector<Row>& pTable, qint32& pCount, const char* pFailure, ReadRow&& pRead,
                void (*pOpen)(AdoQuery*, const QString&), void (*pCheck)(int, int, const char*))
{
    // Opening, reading and storing share one try block, so an exception from any of these steps
    // ends in the same catch. The loop trusts the row count taken before it starts and makes no
    // end-of-data test of its own.
    try {
        // pOpen throws on a null query, so it has to come before the first use of pQuery here and
        // inside pRead.
        pOpen(pQuery, pSql);
        const int rows = pQuery->RecordCount();
        pCheck(rows, pCapacity, pCapacityName);
        std::vector<Row> table;
        // The count is tested before the cast because a negative int turned into size_t becomes a
        // huge number, and reserve would throw. With 0 rows the loop is skipped and the load still
        // succeeds with an empty table.
        table.reserve(rows > 0 ? size_t(rows) : 0);
        for (int i = 0; i < rows; ++i) {
            Row row;
            // pRead takes its values from the query's current row and Next moves on afterwards, so
            // a reader must not move the query itself. With 3 rows, i runs through 0, 1 and 2, and
            // the third Next steps past the last row.
            pRead(row);
            table.push_back(std::move(row));
            pQuery->Next();
        }
        // The move replaces the former rows, so references and indexes into the old table lose
        // their meaning. The count is taken from the vector straight afterwards, which keeps the
        // Quant_ member equal to the size of its table.
        pTable = std::move(table);
        pCount = qint32(pTable.size());
        return true;
    } catch (...) {
        // Table and count are reset together so that they still agree after a failure. The text of
        // the exception is not passed on: the log receives the fixed message in pFailure.
        pTable.clear();
        pCount = 0;
        kfgLogError(QString::fromUtf8(pFailure));
        return false;
    }
}

}  // namespace

// Failure is reported by throwing, which FLoadTable turns into its false result. The loaders hand
// this function over as a plain function pointer, so it has to stay a static member, as does
// FCheckCapacity.
void kClassMethodology::FQueryOpen(AdoQuery* pQuery, const QString& pSql)
{
    if (!pQuery)
        throw std::runtime_error("no query component");
    // The statement object ends with this function, while FLoadTable goes on reading rows through
    // pQuery. The opened result is therefore reached through the query and not through this
    // helper.
    kClassAdoParam statement(pQuery);
    // The test stops at the first failure: if the text is refused, cOpen is not called. The error
    // text is copied into the exception while the statement object still exists.
    if (!statement.cSetSQL_Generic(pSql) || !statement.cOpen())
        throw std::runtime_error(statement.cGetLastError().toStdString());
}

void kClassMethodology::FCheckCapacity(int pRows, int pCapacity, const char* pConstantName)
{
    // Every row is kept; the note only tells that the methodology outgrew its planned size.
    if (pRows > pCapacity)
        kfgLogWarning(QStringLiteral("Possible error with overflow prevention for ") + QString::fromUtf8(pConstantName));
}

bool kClassMethodology::FFlag(const AdoField* pField)
{
    // Drivers hand small integers over as int, long long, double or even text; a flag is set
    // whenever the value reads as a number other than 0.
    const QVariant value = pField->Value();
    // Null counts as not set and is sorted out before the type is looked at.
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        // The C locale keeps the reading independent of the user's regional settings. Text has to
        // be a number to count: " 1 " is trimmed and gives true, "0.0" gives false, and a word
        // such as "yes" fails the conversion and gives false.
        const double number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        return ok && number != 0.0;
    }
    default: {
        bool ok = false;
        // Integer and floating types meet here as double, so 1, -1 and 0.5 are set and 0 is not. A
        // type that cannot be converted leaves ok false and counts as not set.
        const double number = value.toDouble(&ok);
        return ok && number != 0.0;
    }
    }
}

bool kClassMethodology::cLoadDimensionTypes(AdoQuery* pQuery)
{
    // The filter drops codes of 0 and below, and also null codes, because a comparison with null
    // is not true in SQL.
    const QString sql = QStringLiteral("SELECT DimensionType, Description, ") + QStringLiteral("ListPosition")
                        + QStringLiteral(" FROM dbDimensionType") + QStringLiteral(" WHERE DimensionType > 0")
                        + QStringLiteral(" ORDER BY DimensionType ASC");
    return FLoadTable(
        pQuery, sql, "METHOD_MAX_dbDimensionType", METHOD_MAX_dbDimensionType, dbDimensionType, Quant_dbDimensionType,
        "System could not read data from Dimensions",
        [&](kMethodDimensionType& r) {
            // Columns are read by position, here 0 to 2 in the order of the SELECT list. A column
            // added or moved there shifts the indexes after it, so the two have to change
            // together; the same holds for the other loaders.
            r.DimensionType = pQuery->Fields(0)->AsInteger();
            r.Description = pQuery->Fields(1)->AsString();
            r.ListPosition = pQuery->Fields(2)->AsInteger();
        },
        &FQueryOpen, &FCheckCapacity);
}

bool kClassMethodology::cLoadModelTypes(AdoQuery* pQuery)
{
    // Model types without a row in dbModelObject are left out, since nothing could be placed in
    // them. The rows come in list position order, not in code order, so a search by ModelType must
    // not stop early at a larger code.
    const QString sql = QStringLiteral("SELECT ModelType, Description, AvailableSinceLevelOne, AutoHeader")
                        + QStringLiteral(" FROM dbModelType") + QStringLiteral(" WHERE ModelType > 0")
                        + QStringLiteral(" AND ")
                        + QStringLiteral(" ModelType IN (SELECT DISTINCT ModelType FROM dbModelObject)")
                        + QStringLiteral(" ORDER BY ") + QStringLiteral("ListPosition")
                        + QStringLiteral(" ASC, ModelType ASC");
    return FLoadTable(
        pQuery, sql, "METHOD_MAX_dbModelType", METHOD_MAX_dbModelType, dbModelType, Quant_dbModelType,
        "System could not read data from Models",
        [&](kMethodModelType& r) {
            r.ModelType = pQuery->Fields(0)->AsInteger();
            r.Description = pQuery->Fields(1)->AsString();
            r.AvailableSinceLevelOne = FFlag(pQuery->Fields(2));
            r.AutoHeader = FFlag(pQuery->Fields(3));
        },
        &FQueryOpen, &FCheckCapacity);
}

bool kClassMethodology::cLoadObjectTypes(AdoQuery* pQuery)
{
    // An object type is kept if the composition rules name it as an object or as an occurrence.
    // The select list has 82 columns: 22 single ones (0 to 21), then 30 text labels (22 to 51) and
    // 30 value labels (52 to 81).
    const QString sql =
        QStringLiteral("SELECT ObjectType, Description, SizeX, SizeY, ColorR, ColorG, ColorB, ")
        + QStringLiteral("Color") + QStringLiteral(",") + QStringLiteral("ColorLaneHead") + QStringLiteral(",")
        + QStringLiteral("BorderColor") + QStringLiteral(",")
        + QStringLiteral(" NameUniqueness, NameAutobreak, DrawShadow, Draw3D, DimensionType, ")
        + QStringLiteral("ListPosition")
        + QStringLiteral(", VisioStencilName, VisioStencilAlternative, TabExecution, TabTimes, TabCosts, TabLinks")
        + QStringLiteral(" , FreeText01Label , FreeText02Label , FreeText03Label , FreeText04Label , FreeText05Label ,"
                         " FreeText06Label , FreeText07Label , FreeText08Label , FreeText09Label , FreeText10Label")
        + QStringLiteral(" , FreeText21Label , FreeText22Label , FreeText23Label , FreeText24Label , FreeText25Label ,"
                         " FreeText26Label , FreeText27Label , FreeText28Label , FreeText29Label , FreeText30Label")
        + QStringLiteral(" , FreeText31Label , FreeText32Label , FreeText33Label , FreeText34Label , FreeText35Label ,"
                         " FreeText36Label , FreeText37Label , FreeText38Label , FreeText39Label , FreeText40Label")
        + QStringLiteral(" , FreeValue01Label, FreeValue02Label, FreeValue03Label, FreeValue04Label, FreeValue05Label,"
                         " FreeValue06Label, FreeValue07Label, FreeValue08Label, FreeValue09Label, FreeValue10Label")
        + QStringLiteral(" , FreeValue21Label, FreeValue22Label, FreeValue23Label, FreeValue24Label, FreeValue25Label,"
                         " FreeValue26Label, FreeValue27Label, FreeValue28Label, FreeValue29Label, FreeValue30Label")
        + QStringLiteral(" , FreeValue31Label, FreeValue32Label, FreeValue33Label, FreeValue34Label, FreeValue35Label,"
                         " FreeValue36Label, FreeValue37Label, FreeValue38Label, FreeValue39Label, FreeValue40Label")
        + QStringLiteral(" FROM dbObjectType") + QStringLiteral(" WHERE ObjectType > 0") + QStringLiteral(" AND ")
        + QStringLiteral(" ( ") + QStringLiteral("ObjectType IN (SELECT DISTINCT ObjectType FROM dbModelObject)")
        + QStringLiteral(" OR ") + QStringLiteral("ObjectType IN (SELECT DISTINCT ObjOccType FROM dbModelObject)")
        + QStringLiteral(" )") + QStringLiteral(" ORDER BY ObjectType ASC");
    const bool loaded = FLoadTable(
        pQuery, sql, "METHOD_MAX_dbObjectType", METHOD_MAX_dbObjectType, dbObjectType, Quant_dbObjectType,
        "System could not read data from Objects",
        [&](kMethodObjectType& r) {
            const auto field = [&](int pIndex) { return pQuery->Fields(pIndex); };
            r.ObjectType = field(0)->AsInteger();
            r.Description = field(1)->AsString();
            r.SizeX = field(2)->AsInteger();
            r.SizeY = field(3)->AsInteger();
            // ColorR, ColorG and ColorB (4 to 6) are read but not kept: the colour is Color.
            r.Color = field(7)->AsInteger();
            r.ColorLaneHead = field(8)->AsInteger();
            r.BorderColor = field(9)->AsInteger();
            r.NameUniqueness = FFlag(field(10));
            r.NameAutobreak = FFlag(field(11));
            r.DrawShadow = FFlag(field(12));
            r.Draw3D = FFlag(field(13));
            r.DimensionType = field(14)->AsInteger();
            r.ListPosition = field(15)->AsInteger();
            r.VisioStencilName = field(16)->AsString();
            r.VisioStencilAlternative = field(17)->AsString();
            r.TabExecution = FFlag(field(18));
            r.TabTimes = FFlag(field(19));
            r.TabCosts = FFlag(field(20));
            r.TabLinks = FFlag(field(21));
            // Labels are stored without the gap in their numbering, as the columns jump from 10 to
            // 21. Slot 0 is FreeText01Label (column 22), slot 9 is FreeText10Label (31), slot 10
            // is FreeText21Label (32) and slot 29 is FreeText40Label (51). The value labels follow
            // the same pattern 30 columns further on, so slot 10 reads column 62.
            for (int slot = 0; slot < METHOD_FREE_LABELS; ++slot) {
                r.FreeTextLabel[slot] = field(22 + slot)->AsString();
                r.FreeValueLabel[slot] = field(52 + slot)->AsString();
            }
        },
        &FQueryOpen, &FCheckCapacity);
    // The order is checked on the numbers actually stored instead of being taken from the ORDER
    // BY. Equal neighbours pass, and so does an empty table, so the flag is true after a failed
    // load as well and says nothing about success.
    ObjectTypesOrdered = std::is_sorted(dbObjectType.begin(), dbObjectType.end(),
                                        [](const kMethodObjectType& a, const kMethodObjectType& b) {
                                            return a.ObjectType < b.ObjectType;
                                        });
    return loaded;
}

bool kClassMethodology::cLoadObjectTypeAlternatives(AdoQuery* pQuery)
{
    // Alternatives at the same list position are ordered by code, so the list does not depend
    // on the order in which the database returns equal rows.
    const QString sql = QStringLiteral("SELECT ObjectType, ObjectTypeAlternative")
                        + QStringLiteral(" FROM dbObjectTypeAlternative")
                        + QStringLiteral(" WHERE ObjectType IN (SELECT DISTINCT ObjectType FROM dbModelObject)")
                        + QStringLiteral(" AND ")
                        + QStringLiteral(" ObjectTypeAlternative IN (SELECT DISTINCT ObjectType FROM dbModelObject)")
                        + QStringLiteral(" ORDER BY ObjectType ASC, ") + QStringLiteral("ListPosition")
                        + QStringLiteral(" ASC") + QStringLiteral(", ObjectTypeAlternative ASC");
    // Rows of one object type have to stand together, because cObjDataListAlternatives reads a
    // single unbroken run. The list position shapes that run through the ORDER BY but is not kept
    // in the row.
    return FLoadTable(
        pQuery, sql, "METHOD_MAX_dbObjectAlternative", METHOD_MAX_dbObjectAlternative, dbObjectAlternative,
        Quant_dbObjectAlternative, "System could not read alternatives of Objects",
        [&](kMethodObjectAlternative& r) {
            r.ObjectType = pQuery->Fields(0)->AsInteger();
            r.ObjectTypeAlternative = pQuery->Fields(1)->AsInteger();
        },
        &FQueryOpen, &FCheckCapacity);
}

bool kClassMethodology::cLoadConnectorTypes(AdoQuery* pQuery)
{
    const QString sql = QStringLiteral("SELECT ConnectorType, Description, LineStyle, ArrowOrigin, ArrowDestiny")
                        + QStringLiteral(" FROM dbConnectorType") + QStringLiteral(" WHERE ConnectorType > 0")
                        + QStringLiteral(" ORDER BY ConnectorType ASC");
    // The result is held back until the order flag has been worked out, so the flag describes the
    // new table whether the load succeeded or left it empty.
    const bool loaded = FLoadTable(
        pQuery, sql, "METHOD_MAX_dbConnectorType", METHOD_MAX_dbConnectorType, dbConnectorType, Quant_dbConnectorType,
        "System could not read data from Connectors",
        [&](kMethodConnectorType& r) {
            r.ConnectorType = pQuery->Fields(0)->AsInteger();
            r.Description = pQuery->Fields(1)->AsString();
            r.LineStyle = pQuery->Fields(2)->AsInteger();
            r.ArrowOrigin = FFlag(pQuery->Fields(3));
            r.ArrowDestiny = FFlag(pQuery->Fields(4));
        },
        &FQueryOpen, &FCheckCapacity);
    ConnectorTypesOrdered = std::is_sorted(dbConnectorType.begin(), dbConnectorType.end(),
                                           [](const kMethodConnectorType& a, const kMethodConnectorType& b) {
                                               return a.ConnectorType < b.ConnectorType;
                                           });
    return loaded;
}

bool kClassMethodology::cLoadModelObjectRules(AdoQuery* pQuery)
{
    // ModelType must stay the first sort key, because the rule lookups stop at the first larger
    // model type. Within a model the rows follow the list position, so object types are not in
    // ascending order there and a search has to pass over larger ones.
    const QString sql =
        QStringLiteral("SELECT ModelType, ObjectType, ObjOccType, SubLevelType1, SubLevelType2, SubLevelType3,"
                       " SubLevelType4, SubLevelType5, SublevelWithOcc1, SublevelWithOcc2, SublevelWithOcc3,"
                       " SublevelWithOcc4, SublevelWithOcc5, AvailableOnToolbar, CanCreateObjectDef")
        + QStringLiteral(" FROM dbModelObject") + QStringLiteral(" ORDER BY ModelType ASC, ")
        + QStringLiteral("ListPosition") + QStringLiteral(" ASC, ObjectType ASC");
    return FLoadTable(
        pQuery, sql, "METHOD_MAX_dbModelObject", METHOD_MAX_dbModelObject, dbModelObject, Quant_dbModelObject,
        "System could not read data",
        [&](kMethodModelObject& r) {
            r.ModelType = pQuery->Fields(0)->AsInteger();
            r.ObjectType = pQuery->Fields(1)->AsInteger();
            const qint32 occurrence = pQuery->Fields(2)->AsInteger();
            // A rule without an occurrence type of its own stands for the object itself.
            // ObjectType 12 with ObjOccType 0 is stored as 12 and 12, while ObjOccType 30 stays
            // 30, so later comparisons need no special case for 0.
            r.ObjOccType = occurrence < 1 ? r.ObjectType : occurrence;
            // The two groups of five columns are folded into pairs: slot 0 takes columns 3 and 8,
            // slot 4 takes columns 7 and 12. A sublevel type and its occurrence flag must keep the
            // same slot, since cModObjSublevelWithOcc tests them together.
            for (int slot = 0; slot < 5; ++slot) {
                r.SubLevelType[slot] = pQuery->Fields(3 + slot)->AsInteger();
                r.SublevelWithOcc[slot] = FFlag(pQuery->Fields(8 + slot));
            }
            r.AvailableOnToolbar = FFlag(pQuery->Fields(13));
            r.CanCreateObjectDef = FFlag(pQuery->Fields(14));
        },
        &FQueryOpen, &FCheckCapacity);
}

bool kClassMethodology::cLoadModelConnectorRules(AdoQuery* pQuery)
{
    // The first rule of a pair is its default connector. Two rules may share a combo place, so
    // the connector type breaks the tie: the default then does not depend on the database's row
    // order (the seed writes the lower connector type first for exactly this reason).
    const QString sql = QStringLiteral("SELECT ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType")
                        + QStringLiteral(" FROM dbModelConnector") + QStringLiteral(" WHERE")
                        + QStringLiteral(" ModelType IN (SELECT DISTINCT ModelType FROM dbModelObject)")
                        + QStringLiteral(" AND ")
                        + QStringLiteral(" ObjectTypeOrigin IN  (SELECT DISTINCT ObjectType FROM dbModelObject)")
                        + QStringLiteral(" AND ")
                        + QStringLiteral(" ObjectTypeDestiny IN (SELECT DISTINCT ObjectType FROM dbModelObject)")
                        + QStringLiteral(" ORDER BY")
                        + QStringLiteral(" ModelType ASC, ObjectTypeOrigin ASC, ObjectTypeDestiny ASC, ComboPosition ASC")
                        + QStringLiteral(", ConnectorType ASC");
    // Rules whose model type or either end has no row in dbModelObject are filtered out by the
    // query. ComboPosition takes part in the sorting but is not kept, so the row order is the sole
    // trace of it in memory.
    const bool loaded = FLoadTable(
        pQuery, sql, "METHOD_MAX_dbModelConnector", METHOD_MAX_dbModelConnector, dbModelConnector,
        Quant_dbModelConnector, "System could not read data",
        [&](kMethodModelConnector& r) {
            r.ModelType = pQuery->Fields(0)->AsInteger();
            r.ObjectTypeOrigin = pQuery->Fields(1)->AsInteger();
            r.ObjectTypeDestiny = pQuery->Fields(2)->AsInteger();
            r.ConnectorType = pQuery->Fields(3)->AsInteger();
        },
        &FQueryOpen, &FCheckCapacity);
    // Values stored as texts would sort otherwise than as the numbers they are read as.
    ModelConnectorOrdered = std::is_sorted(
        dbModelConnector.begin(), dbModelConnector.end(), [](const kMethodModelConnector& a, const kMethodModelConnector& b) {
            // The three keys are compared from left to right, as cModCxnFind walks them.
            // ConnectorType is left out on purpose of the check: rules of one pair may carry
            // connectors 4 and then 2, because ComboPosition decides their order.
            return std::tie(a.ModelType, a.ObjectTypeOrigin, a.ObjectTypeDestiny)
                   < std::tie(b.ModelType, b.ObjectTypeOrigin, b.ObjectTypeDestiny);
        });
    return loaded;
}
