// The repository readers: the model chain's headers, the relations of an activity's
// allocation model and the related-object lists.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "util/kfgSmallTests.h"
#include "repository/kfgBatch.h"

namespace {

// The names of the current result's first column, joined by ", ".
QString quorvelJoinNames(AdoQuery* pQuery)
{
    // Reading starts at the row the query stands on and leaves the query past its last row, so
    // callers hand it over straight after opening and do not read from it afterwards. Rows A, B
    // and C give "A, B, C". The list methods test for an empty result first, because they return
    // EmptyCellText in that case.
    QString joined;
    for (int row = 0; row < pQuery->RecordCount(); ++row) {
        if (row > 0)
            joined += QStringLiteral(", ");
        joined += kmanual::cText(pQuery, 0);
        pQuery->Next();
    }
    return joined;
}

}  // namespace

// Reads one model and the object it refines, in two queries on the same pQuery. Found is the field
// to trust after a failure: when the model is missing, the other fields keep what they held before
// the call. FCheckModelChain follows ModelIDParent from one header to the next.
bool TfrmExportManualQuorvel::FReadModelHeader(AdoQuery* pQuery, const QString& pModelID, kModelHeader& pHeader)
{
    // Has its own handler because a failure must also clear Found in the caller's header, not just
    // return false.
    try {
        if (pModelID.size() < 2) {
            pHeader.Found = false;
            return false;
        }
        kmanual::cOpen(pQuery,
                       QStringLiteral("SELECT ModelType, ModelLevel, Name, ModelIDParent") + QStringLiteral(" FROM dbModel")
                           + QStringLiteral(" WHERE ModelID = :ModelID"),
                       {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() == 0) {
            pHeader.Found = false;
            return false;
        }
        // From here on the fields are overwritten. Everything needed from the first result is
        // copied out before the second cOpen, which reuses the same query and replaces that
        // result.
        pHeader.ModelID = pModelID;
        pHeader.ModelType = pQuery->Fields(0)->AsInteger();
        pHeader.ModelLevel = pQuery->Fields(1)->AsInteger();
        pHeader.Name = FNormalizeText(kmanual::cText(pQuery, 2), true, false);
        pHeader.ModelIDParent = kmanual::cText(pQuery, 3);
        bool parentFound = false;
        // A parent ID of fewer than three characters is treated as no parent, and the object query
        // is not run.
        if (pHeader.ModelIDParent.size() >= 3) {
            kmanual::cOpen(pQuery,
                           QStringLiteral("SELECT ObjectID, ObjectType, Name, Description, ModelIDAlloc")
                               + QStringLiteral(" FROM dbObject ") + QStringLiteral(" WHERE ModelIDChild = :ModelID"),
                           {{QStringLiteral("ModelID"), pModelID}});
            // Exactly one object must point to this model. With none, or with two or more, there
            // is no single parent to name, and the block below ends the chain.
            if (pQuery->RecordCount() == 1) {
                pHeader.ParentObjectID = kmanual::cText(pQuery, 0);
                pHeader.ParentObjectType = pQuery->Fields(1)->AsInteger();
                pHeader.ParentObjectName = FNormalizeText(kmanual::cText(pQuery, 2), true, false);
                const QString description = kmanual::cText(pQuery, 3);
                pHeader.ParentObjectDescription = description.isEmpty() ? EmptyCellText : kfgEndWithPeriod(description);
                pHeader.ParentObjectModelIDAlloc = kmanual::cText(pQuery, 4);
                pHeader.HasParentObject = true;
                parentFound = true;
            }
        }
        // A model that no single object refines ends the chain: "0" is too short to be read.
        if (!parentFound) {
            // Also replaces the ModelIDParent read from the repository, so a caller that follows
            // it stops at the length test at the top of this method: "0" has one character and two
            // are required. The model itself still counts as found.
            pHeader.HasParentObject = false;
            const QString zero = QStringLiteral("0");
            pHeader.ModelIDParent = pHeader.ParentObjectID = pHeader.ParentObjectName = zero;
            pHeader.ParentObjectDescription = pHeader.ParentObjectModelIDAlloc = zero;
            pHeader.ParentObjectType = 0;
        }
        pHeader.Found = true;
        return true;
    } catch (...) {
        pHeader.Found = false;
        return false;
    }
}

// Fetches the ID of the model allocated to an object. pModelIDAlloc is written only on success; an
// unknown object and an object without an allocation both return false and leave it as it was.
bool TfrmExportManualQuorvel::FGetObjectModelIDAlloc(AdoQuery* pQuery, const QString& pObjectID, QString& pModelIDAlloc)
{
    return kmanual::cSilent(false, [&] {
        if (pObjectID.isEmpty())
            return false;
        kmanual::cOpen(pQuery,
                       QStringLiteral("SELECT ModelIDAlloc") + QStringLiteral(" FROM dbObject")
                           + QStringLiteral(" WHERE dbObject.ObjectID = :ObjectID"),
                       {{QStringLiteral("ObjectID"), pObjectID}});
        if (pQuery->RecordCount() < 1)
            return false;
        const QString value = kmanual::cText(pQuery, 0);
        if (value.isEmpty())
            return false;
        pModelIDAlloc = value;
        return true;
    });
}

// Takes two steps on one query: first the allocation model of the object, then the names of the
// objects of one type in that model. The three zeros switch off the further types of
// FListModelObjects.
QString TfrmExportManualQuorvel::FListAllocModelObjects(AdoQuery* pQuery, const QString& pObjectID, int pObjectType)
{
    return kmanual::cSilent(EmptyCellText, [&] {
        QString allocModel;
        if (!FGetObjectModelIDAlloc(pQuery, pObjectID, allocModel))
            return EmptyCellText;
        return FListModelObjects(pQuery, allocModel, pObjectType, 0, 0, 0);
    });
}

// Lists the names of the objects of up to four types placed in a model. The types must be filled
// from the left, since a zero ends the list.
QString TfrmExportManualQuorvel::FListModelObjects(AdoQuery* pQuery, const QString& pModelID, int pObjectType1,
                                                   int pObjectType2, int pObjectType3, int pObjectType4)
{
    return kmanual::cSilent(EmptyCellText, [&] {
        // The length test also turns away the "0" that FReadModelHeader stores for a missing model
        // ID.
        if (pModelID.size() < 2 || pObjectType1 == 0)
            return EmptyCellText;
        QString types;
        // Types 5, 0, 0, 0 give " = 5" and types 5, 7, 9, 0 give " IN (5, 7, 9)". A type after a
        // zero is dropped: 5, 7, 0, 9 gives " IN (5, 7)", and 5, 0, 7, 0 gives " = 5".
        if (pObjectType2 == 0) {
            types = QStringLiteral(" = ") + QString::number(pObjectType1);
        } else {
            types = QStringLiteral(" IN (") + QString::number(pObjectType1) + QStringLiteral(", ")
                    + QString::number(pObjectType2);
            if (pObjectType3 != 0)
                types += QStringLiteral(", ") + QString::number(pObjectType3);
            if (pObjectType3 != 0 && pObjectType4 != 0)
                types += QStringLiteral(", ") + QString::number(pObjectType4);
            types += u')';
        }
        // DISTINCT works on the name, so an object placed several times in the model appears once,
        // and so do two objects that share a name.
        kmanual::cOpen(pQuery,
                       QStringLiteral("SELECT DISTINCT dbObject.Name") + QStringLiteral(" FROM ")
                           + kmanual::cPlacedObjects(pQuery) + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID")
                           + QStringLiteral(" AND dbObjectOcc.ObjectID = dbObject.ObjectID")
                           + QStringLiteral(" AND dbObject.ObjectType ") + types
                           + QStringLiteral(" ORDER BY dbObject.Name ASC"),
                       {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() < 1)
            return EmptyCellText;
        return quorvelJoinNames(pQuery);
    });
}

// Same two steps as FListAllocModelObjects, but the second lists the objects at the ends of
// connectors instead of the placed objects.
QString TfrmExportManualQuorvel::FListAllocModelPartners(AdoQuery* pQuery, const QString& pObjectID, int pObjectType,
                                                         int pConnectorType)
{
    return kmanual::cSilent(EmptyCellText, [&] {
        QString allocModel;
        if (!FGetObjectModelIDAlloc(pQuery, pObjectID, allocModel))
            return EmptyCellText;
        return FListModelPartners(pQuery, allocModel, pObjectType, pConnectorType);
    });
}

QString TfrmExportManualQuorvel::FListModelPartners(AdoQuery* pQuery, const QString& pModelID, int pObjectType,
                                                    int pConnectorType)
{
    return kmanual::cSilent(EmptyCellText, [&] {
        const QString type = QString::number(pObjectType);
        // An object counts whether it is the origin or the destiny of the connector; if both ends
        // have the type, both names are listed. The outer brackets around the OR are needed:
        // without them the second half would apply without the model and connector conditions,
        // because AND binds tighter than OR.
        kmanual::cOpen(
            pQuery,
            QStringLiteral("SELECT DISTINCT dbObject.Name") + QStringLiteral(" FROM ")
                + kfgTablesInOrder(pQuery, {{QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ModelID")},
                                            {QStringLiteral("dbConnector"), {}, QStringLiteral("ConnectorID")},
                                            {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")}})
                + QStringLiteral(" WHERE dbConnectorOcc.ModelID = :ModelID")
                + QStringLiteral(" AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID")
                + QStringLiteral(" AND dbConnector.ConnectorType = ") + QString::number(pConnectorType)
                + QStringLiteral(" AND (")
                + QStringLiteral("(dbConnector.ObjectIDOrigin  = dbObject.ObjectID AND dbObject.ObjectType = ") + type
                + u')' + QStringLiteral(" OR ")
                + QStringLiteral("(dbConnector.ObjectIDDestiny = dbObject.ObjectID AND dbObject.ObjectType = ") + type
                + u')' + u')' + QStringLiteral(" ORDER BY dbObject.Name ASC"),
            {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() < 1)
            return EmptyCellText;
        return quorvelJoinNames(pQuery);
    });
}

// Returns the number of object types in a dimension and writes them as a comma list, such as "5,
// 7" with the result 2. pTypeList is set after the last row has been read, so with no rows it
// stays untouched.
int TfrmExportManualQuorvel::FListDimensionObjectTypes(AdoQuery* pQuery, int pDimensionType, QString& pTypeList)
{
    return kmanual::cSilent(0, [&] {
        kmanual::cOpen(pQuery, QStringLiteral("SELECT ObjectType") + QStringLiteral(" FROM dbObjectType")
                                   + QStringLiteral(" WHERE DimensionType = ") + QString::number(pDimensionType));
        const int count = pQuery->RecordCount();
        if (count <= 0)
            return 0;
        QString types;
        for (int row = 0; row < count; ++row) {
            if (row > 0)
                types += QStringLiteral(", ");
            types += QString::number(pQuery->Fields(0)->AsInteger());
            pQuery->Next();
        }
        pTypeList = types;
        return count;
    });
}

// Names the objects of one dimension that stand in the same models as the given object, looking
// only at models of type pModelType.
QString TfrmExportManualQuorvel::FListRelatedObjects(AdoQuery* pQuery, const QString& pObjectID, int pDimensionType,
                                                     int pModelType)
{
    return kmanual::cSilent(EmptyCellText, [&] {
        QString types;
        // Just the count is used, to stop early when the dimension has no object types. The list
        // in types does not enter the query below, which applies the dimension through its own
        // join to dbObjectType.
        if (FListDimensionObjectTypes(pQuery, pDimensionType, types) < 1)
            return EmptyCellText;
        // dbObject and dbObjectOcc are each joined twice. occMain finds the models in which the
        // object is placed, occAux finds what else is placed there, and objAux supplies the names.
        // Two objects that meet in three models still give one name, thanks to DISTINCT.
        kmanual::cOpen(
            pQuery,
            QStringLiteral("SELECT DISTINCT objAux.Name") + QStringLiteral(" FROM ")
                + kfgTablesInOrder(
                    pQuery, {{QStringLiteral("dbObject"), QStringLiteral("objMain"), QStringLiteral("ObjectID")},
                             {QStringLiteral("dbObjectOcc"), QStringLiteral("occMain"), QStringLiteral("ObjectID")},
                             {QStringLiteral("dbObjectOcc"), QStringLiteral("occAux"), QStringLiteral("ModelID")},
                             {QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                             {QStringLiteral("dbObject"), QStringLiteral("objAux"), QStringLiteral("ObjectID")},
                             {QStringLiteral("dbObjectType"), {}, QStringLiteral("ObjectType")}})
                + QStringLiteral(" WHERE objMain.ObjectID = :ObjectID")
                + QStringLiteral(" AND objMain.ObjectID = occMain.ObjectID")
                + QStringLiteral(" AND occMain.ModelID = occAux.ModelID")
                + QStringLiteral(" AND occAux.ModelID = dbModel.ModelID") + QStringLiteral(" AND dbModel.ModelType = ")
                + QString::number(pModelType) + QStringLiteral(" AND occAux.ObjectID = objAux.ObjectID")
                + QStringLiteral(" AND objAux.ObjectType = dbObjectType.ObjectType")
                + QStringLiteral(" AND dbObjectType.DimensionType = ") + QString::number(pDimensionType)
                + QStringLiteral(" ORDER BY objAux.Name ASC"),
            {{QStringLiteral("ObjectID"), pObjectID}});
        if (pQuery->RecordCount() < 1)
            return EmptyCellText;
        return quorvelJoinNames(pQuery);
    });
}

// Collects the allocation models of the objects placed in a model, in two forms: a quoted text
// and, when pModelIDs is not null, a plain list. With no rows the result is 0 and neither output
// is changed.
int TfrmExportManualQuorvel::FListAllocModels(AdoQuery* pQuery, const QString& pModelID, QString& pModelList,
                                              QStringList* pModelIDs)
{
    return kmanual::cSilent(0, [&] {
        // There is no DISTINCT, so a model allocated to two placed objects comes back twice. The
        // returned count is the number of rows, not of different models.
        kmanual::cOpen(pQuery,
                       QStringLiteral("SELECT dbObject.ModelIDAlloc") + QStringLiteral(" FROM ")
                           + kmanual::cPlacedObjects(pQuery) + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID")
                           + QStringLiteral(" AND ") + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID")
                           + QStringLiteral(" AND ") + QStringLiteral(" dbObject.ModelIDAlloc IS NOT NULL"),
                       {{QStringLiteral("ModelID"), pModelID}});
        const int count = pQuery->RecordCount();
        if (count <= 0)
            return 0;
        QString list;
        QStringList ids;
        for (int row = 0; row < count; ++row) {
            const QString id = kmanual::cText(pQuery, 0);
            if (row > 0)
                list += QStringLiteral(", ");
            // Each ID gets single quotes, which gives the form of an SQL value list: IDs A1 and B2
            // become 'A1', 'B2'. The plain list receives the same IDs in the same order, without
            // quotes.
            list += u'\'' + id + u'\'';
            ids << id;
            pQuery->Next();
        }
        // Both outputs are assigned after the loop, so a read that fails midway hands no partial
        // list to the caller.
        pModelList = list;
        if (pModelIDs)
            *pModelIDs = ids;
        return count;
    });
}
