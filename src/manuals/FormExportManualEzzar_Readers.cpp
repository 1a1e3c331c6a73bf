// The Ezzar edition's text normaliser, the readers of the model hierarchy and of the process
// object's document control, and the readers of the positions and systems at an activity.

#include "manuals/FormExportManualEzzar.h"
#include "manuals/kManualReading.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"
#include "util/kfgText.h"

#include <functional>
#include <stdexcept>

namespace {

// Stands in for names, descriptions and plain document control fields when a read fails. A row
// that is merely missing gets FTextNameNotFound and FTextDescNotFound instead, so the two cases
// stay distinguishable in the manual.
const QString kEzzarFill = QStringLiteral("---");
// Date counterpart of the fill. FRead_DocumentControl puts it into FValidFrom and FValidTo, and
// FCoverDate takes it over from FValidTo.
const QString kEzzarNoDate = QStringLiteral("__/__/____");

// Fields are addressed by position, so the indexes used by the readers must follow the column
// order of their SELECT lists.
QString ezzarField(AdoQuery* pQuery, int pIndex)
{
    return kfgVariantToString(pQuery->Fields(pIndex)->Value());
}

// A statement that cannot run is read as the closed query a reader then meets.
void ezzarOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    // Throwing sends the calling reader straight to its catch block, where it sets its fallback
    // values.
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("statement failed");
}

}  // namespace

// Names are normalised here with pEndMark false and descriptions with pEndMark true; both callers'
// kinds pass pLineBreaks true.
QString TfrmExportManualEzzar::FTextNormalize(const QString& pText, bool pLineBreaks, bool pEndMark)
{
    return kmanual::cNormalizeText(pText, pLineBreaks, pEndMark);
}

// The outputs tell three outcomes apart: a found row gives its texts and true, a missing row the
// not-found texts and false, a failure the fill and false. In the last two pLevel is -1, which
// every later test for level 2 or deeper rejects.
bool TfrmExportManualEzzar::FRead_Model(const QString& pModelID, QString& pName, QString& pDescription, int& pLevel,
                                        QString& pParentID)
{
    try {
        ezzarOpen(pQueryAux1,
                  QStringLiteral("SELECT Name, Description, ModelLevel, ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                  {{QStringLiteral("ModelID"), pModelID}});
        if (pQueryAux1->RecordCount() == 0) {
            pName = FTextNameNotFound;
            pDescription = FTextDescNotFound;
            pLevel = -1;
            pParentID.clear();
            return false;
        }
        pName = FTextNormalize(ezzarField(pQueryAux1, 0), true, false);
        pDescription = FTextNormalize(ezzarField(pQueryAux1, 1), true, true);
        pLevel = pQueryAux1->Fields(2)->Value().toInt();
        // All columns must be taken before FRead_ParentObject runs, because it reopens pQueryAux1
        // with its own statement.
        const QString parent = ezzarField(pQueryAux1, 3);
        // Levels below 2 keep the model's own name and description and report no parent, whatever
        // the row holds. A model at level 3, for example, reports its parent and takes both texts
        // from the object that refers to it.
        if (pLevel < 2) {
            pParentID.clear();
        } else {
            pParentID = parent;
            // The result is not passed on: if no object refers to the model, the name becomes
            // FTextNameNotFound while FRead_Model still returns true.
            FRead_ParentObject(pModelID, pName, pDescription);
        }
        if (pDescription.isEmpty())
            pDescription = FTextDescEmpty;
        return true;
    } catch (...) {
        pName = pDescription = kEzzarFill;
        pLevel = -1;
        pParentID.clear();
        return false;
    }
}

// Finds the object through ModelIDChild, the reverse of the parent link in dbModel. Only the first
// row is read. It overwrites both texts on every path, so nothing of the caller's earlier values
// survives.
bool TfrmExportManualEzzar::FRead_ParentObject(const QString& pModelID, QString& pName, QString& pDescription)
{
    try {
        ezzarOpen(pQueryAux1, QStringLiteral("SELECT Name, Description FROM dbObject WHERE ModelIDChild = :ModelID"),
                  {{QStringLiteral("ModelID"), pModelID}});
        if (pQueryAux1->RecordCount() == 0) {
            pName = FTextNameNotFound;
            pDescription = FTextDescNotFound;
            return false;
        }
        pName = FTextNormalize(ezzarField(pQueryAux1, 0), true, false);
        pDescription = FTextNormalize(ezzarField(pQueryAux1, 1), true, true);
        if (pDescription.isEmpty())
            pDescription = FTextDescEmpty;
        return true;
    } catch (...) {
        pName = pDescription = kEzzarFill;
        return false;
    }
}

// Starts each walk with an empty list of visited models, so one search cannot cut another short.
bool TfrmExportManualEzzar::FRead_Level3Ancestor(const QString& pModelID, QString& pAncestorID)
{
    QStringList seen;
    return FRead_Level3AncestorFrom(pModelID, pAncestorID, seen);
}

// Climbs ModelIDParent one model per call until it meets level 3. The starting model counts too:
// from a level 5 model whose parent is level 4 and whose grandparent is level 3, pAncestorID
// becomes the grandparent; from a level 3 model it is that model itself.
bool TfrmExportManualEzzar::FRead_Level3AncestorFrom(const QString& pModelID, QString& pAncestorID, QStringList& pSeen)
{
    try {
        // A parent link that comes back to a model seen before ends the walk as a missing row does.
        if (pSeen.contains(pModelID)) {
            pAncestorID = pModelID;
            return false;
        }
        pSeen << pModelID;
        ezzarOpen(pQueryAux1, QStringLiteral("SELECT ModelLevel, ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                  {{QStringLiteral("ModelID"), pModelID}});
        if (pQueryAux1->RecordCount() == 0) {
            pAncestorID = pModelID;
            return false;
        }
        if (pQueryAux1->Fields(0)->Value().toInt() == 3) {
            pAncestorID = pModelID;
            return true;
        }
        // Copied out of the row because the recursive call reopens pQueryAux1.
        const QString parent = ezzarField(pQueryAux1, 1);
        FRead_Level3AncestorFrom(parent, pAncestorID, pSeen);
        return true;
    } catch (...) {
        return false;
    }
}

// Succeeds only when exactly one object refers to the model; with none or several the choice would
// be undefined, so the id stays empty. The id can also be empty on success, when the column itself
// holds nothing.
bool TfrmExportManualEzzar::FRead_AllocModelID(const QString& pModelID, QString& pAllocModelID)
{
    pAllocModelID.clear();
    try {
        ezzarOpen(pQueryAux1, QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ModelIDChild = :ModelID"),
                  {{QStringLiteral("ModelID"), pModelID}});
        if (pQueryAux1->RecordCount() != 1)
            return false;
        pAllocModelID = ezzarField(pQueryAux1, 0);
        return true;
    } catch (...) {
        pAllocModelID.clear();
        return false;
    }
}

// Reads for FProcessModelID, which FRead_Process must have set before.
bool TfrmExportManualEzzar::FRead_DocumentControl()
{
    // Members, fallbacks and selected columns run in parallel: index 2 is FValidFrom, kEzzarNoDate
    // and FreeText07. A change to one list has to be made in all three.
    QString* members[] = {&FNumber, &FVersion, &FValidFrom, &FValidTo, &FResponsibleDept};
    const QString fallbacks[] = {kEzzarFill, kEzzarFill, kEzzarNoDate, kEzzarNoDate, kEzzarFill};
    try {
        ezzarOpen(pQueryAux1,
                  QStringLiteral("SELECT FreeText05, FreeText06, FreeText07, FreeText08, FreeText09 FROM dbObject"
                                 " WHERE ModelIDChild = :ModelID"),
                  {{QStringLiteral("ModelID"), FProcessModelID}});
        const bool found = pQueryAux1->RecordCount() != 0;
        // A missing row is treated like five empty fields, so both end in the fallbacks.
        for (int i = 0; i < 5; ++i) {
            *members[i] = found ? FTextNormalize(ezzarField(pQueryAux1, i), true, false) : QString();
            if (members[i]->isEmpty())
                *members[i] = fallbacks[i];
        }
        // Must follow the loop, so that an empty end date reaches the cover as the placeholder.
        FCoverDate = FValidTo;
        return true;
    } catch (...) {
        for (int i = 0; i < 5; ++i)
            *members[i] = fallbacks[i];
        FCoverDate = kEzzarNoDate;
        return false;
    }
}

namespace {

// The objects at the origin of connectors that end at one of the objects and lie in the model,
// by name; the first column names the object of the set.
QString ezzarOriginsStatement(AdoQuery* pQuery)
{
    // dbObject appears twice: under its own name it is the connector's destination, as MyObject
    // its origin. The {IN} mark is left for kfgBatchReadIn, which gets the ids. ezzarReadOrigins
    // relies on this column order.
    return QStringLiteral("SELECT dbObject.ObjectID, MyObject.ObjectType, MyObject.Name FROM ")
           + kfgTablesInOrder(pQuery,
                              {{QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ModelID")},
                               {QStringLiteral("dbConnector"), {}, QStringLiteral("ConnectorID")},
                               {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")},
                               {QStringLiteral("dbObject"), QStringLiteral("MyObject"), QStringLiteral("ObjectID")}})
           + QStringLiteral(
               " WHERE dbConnectorOcc.ModelID = :ModelID"
               " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"
               " AND dbConnector.ObjectIDDestiny = dbObject.ObjectID"
               " AND dbObject.ObjectID IN ({IN})"
               " AND dbConnector.ObjectIDOrigin = MyObject.ObjectID"
               " ORDER BY MyObject.Name ASC");
}

// By the key of the objects' ids (pKey), as the database matched the rows to the asked ids.
QHash<QString, QList<QPair<int, QString>>> ezzarReadOrigins(AdoQuery* pQuery, const QString& pModelID,
                                                            const QStringList& pObjectIDs,
                                                            const std::function<QString(const QString&)>& pKey)
{
    QHash<QString, QList<QPair<int, QString>>> origins;
    QVariantList values;
    for (const QString& object : pObjectIDs) {
        const QString key = pKey(object);
        // Ids that share a key are asked for once.
        if (!origins.contains(key))
            values << object;
        // Creates an empty entry even if no row follows, so an object without origins counts as
        // cached and needs no query of its own later.
        origins[key];
    }
    kfgBatchReadIn(pQuery, ezzarOriginsStatement(pQuery), values,
                   [&](AdoQuery& pRow) {
                       origins[pKey(ezzarField(&pRow, 0))] << qMakePair(pRow.Fields(1)->Value().toInt(), ezzarField(&pRow, 2));
                   },
                   {{QStringLiteral("ModelID"), pModelID}});
    return origins;
}

}  // namespace

// Loads the origins of many objects in one go and replaces what was held for the previous model.
// FRead_OriginNames uses them only while FFlow.Active is set.
void TfrmExportManualEzzar::FCacheOrigins(const QString& pModelID, const QStringList& pObjectIDs)
{
    FFlow.OriginModelID = pModelID;
    try {
        FFlow.Origins = ezzarReadOrigins(pQueryAux2, pModelID, pObjectIDs, [this](const QString& pId) { return FKey(pId); });
    } catch (...) {
        // With no entries left, FRead_OriginNames finds no key and queries object by object
        // instead.
        FFlow.Origins.clear();
    }
}

// Keeps the rows of the wanted types in name order. With rows (21, Buyer), (21, Clerk) and (30,
// Ledger), type 21 gives " (Buyer / Clerk)" and types 30 and 31 give " [Ledger]", if normalising
// leaves the names as they are. Reads go through pQueryAux2, so a result open on pQueryAux1 is not
// disturbed.
QString TfrmExportManualEzzar::FRead_OriginNames(const QString& pModelID, const QString& pObjectID,
                                                 const QList<int>& pTypes, const QString& pOpen, const QString& pClose)
{
    try {
        QList<QPair<int, QString>> rows;
        const QString key = FKey(pObjectID);
        // The cache holds one model at a time, so the model must match as well as the key.
        if (FFlow.Active && FFlow.OriginModelID == pModelID && FFlow.Origins.contains(key))
            rows = FFlow.Origins.value(key);
        else
            rows = ezzarReadOrigins(pQueryAux2, pModelID, {pObjectID}, [this](const QString& pId) { return FKey(pId); })
                       .value(key);
        QString names;
        int count = 0;
        for (const auto& [type, name] : rows) {
            if (!pTypes.contains(type))
                continue;
            if (count > 0)
                names += QStringLiteral(" / ");
            names += kfgNormalizeText(name);
            ++count;
        }
        // Without a match the brackets are dropped too, and the caller gets an empty string.
        return names.isEmpty() ? QString() : pOpen + names + pClose;
    } catch (...) {
        return QString();
    }
}

QString TfrmExportManualEzzar::FRead_OriginPositions(const QString& pModelID, const QString& pObjectID)
{
    return FRead_OriginNames(pModelID, pObjectID, {21}, QStringLiteral(" ("), QStringLiteral(")"));
}

QString TfrmExportManualEzzar::FRead_OriginSystems(const QString& pModelID, const QString& pObjectID)
{
    return FRead_OriginNames(pModelID, pObjectID, {30, 31}, QStringLiteral(" ["), QStringLiteral("]"));
}

// Has to run before FRead_ParentModel, FRead_Macroprocess and the lists, which use the members set
// here. Both readers it calls catch their own failures and leave placeholders, so true does not
// mean that the model was found.
bool TfrmExportManualEzzar::FRead_Process(const QString& pModelID)
{
    try {
        // Set first because FRead_DocumentControl takes the id from this member.
        FProcessModelID = pModelID;
        FRead_Model(FProcessModelID, FProcessName, FProcessDescription, FProcessLevel, FProcessParentID);
        FRead_DocumentControl();
        return true;
    } catch (...) {
        FProcessModelID.clear();
        FProcessParentID.clear();
        for (QString* member : {&FNumber, &FVersion, &FValidFrom, &FValidTo, &FResponsibleDept, &FCoverDate})
            member->clear();
        FProcessName = FProcessDescription = kEzzarFill;
        FProcessLevel = -1;
        return false;
    }
}

// Depends on the level and parent id left by FRead_Process. A process at level 0 or 1, or one that
// could not be read, gets the fill.
bool TfrmExportManualEzzar::FRead_ParentModel()
{
    if (FProcessLevel >= 2 && !FProcessParentID.isEmpty()) {
        FRead_Model(FProcessParentID, FParentName, FParentDescription, FParentLevel, FParentParentID);
        return true;
    }
    FParentName = FParentDescription = kEzzarFill;
    FParentLevel = -1;
    FParentParentID.clear();
    return false;
}

bool TfrmExportManualEzzar::FRead_Macroprocess()
{
    if (FRead_Level3Ancestor(FProcessModelID, FMacroprocessID)) {
        // FRead_Model needs somewhere to put these two; they are not kept.
        int level = 0;
        QString parent;
        FRead_Model(FMacroprocessID, FMacroprocessName, FMacroprocessDescription, level, parent);
        return true;
    }
    FMacroprocessID.clear();
    FMacroprocessName = FMacroprocessDescription = kEzzarFill;
    return false;
}

// The names and descriptions are parallel lists. pModelID serves only to find the allocated model;
// the process model's own objects are looked up through FProcessModelID. pTypes becomes part of
// the statement text, so it must be a comma-separated list of numbers such as "30,31".
bool TfrmExportManualEzzar::FList_Objects(const QString& pModelID, bool pWithProcessModel, const QString& pTypes,
                                          QStringList& pNames, QStringList& pDescriptions)
{
    pNames.clear();
    pDescriptions.clear();
    try {
        QString alloc;
        const bool allocated = FRead_AllocModelID(pModelID, alloc);
        QString filter;
        kSqlParams params;
        if (!pWithProcessModel) {
            // No single allocated model means nothing to list, which is a valid empty result and
            // not a failure.
            if (!allocated)
                return true;
            filter = QStringLiteral(" WHERE dbObjectOcc.ModelID = :Alloc");
            params << kSqlParam{QStringLiteral("Alloc"), alloc};
        } else if (!alloc.isEmpty()) {
            // The brackets are needed: AND binds tighter than OR, so without them the join and
            // type conditions added below would apply to the second model only.
            filter = QStringLiteral(" WHERE (dbObjectOcc.ModelID = :Process OR dbObjectOcc.ModelID = :Alloc)");
            params << kSqlParam{QStringLiteral("Process"), FProcessModelID} << kSqlParam{QStringLiteral("Alloc"), alloc};
        } else {
            filter = QStringLiteral(" WHERE dbObjectOcc.ModelID = :Process");
            params << kSqlParam{QStringLiteral("Process"), FProcessModelID};
        }
        // DISTINCT works on name and description together, so equal names with different
        // descriptions stay separate entries.
        ezzarOpen(pQueryAux1,
                  QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description FROM ")
                      + kmanual::cPlacedObjects(pQueryAux1) + filter
                      + QStringLiteral(" AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType IN (")
                      + pTypes + QStringLiteral(") ORDER BY dbObject.Name ASC"),
                  params);
        // The lists keep their 300 entries, as the manual's sections show them.
        for (pQueryAux1->First(); !pQueryAux1->Eof() && pNames.size() < 300; pQueryAux1->Next()) {
            pNames << FTextNormalize(ezzarField(pQueryAux1, 0), true, false);
            pDescriptions << FTextNormalize(ezzarField(pQueryAux1, 1), true, true);
        }
        return true;
    } catch (...) {
        // A failure partway drops the entries already read, so a caller never sees a partial list.
        pNames.clear();
        pDescriptions.clear();
        return false;
    }
}

// Object type 20, from the allocated model alone; those placed only in the process model are left
// out.
bool TfrmExportManualEzzar::FList_Departments(const QString& pModelID)
{
    return FList_Objects(pModelID, false, QStringLiteral("20"), FDepartmentName, FDepartmentDescription);
}

// Takes the same types 30 and 31 as FRead_OriginSystems, from the process model and, if there is
// one, the allocated model.
bool TfrmExportManualEzzar::FList_Systems(const QString& pModelID)
{
    return FList_Objects(pModelID, true, QStringLiteral("30,31"), FSystemName, FSystemDescription);
}

// Object type 50, gathered from the same models as the systems.
bool TfrmExportManualEzzar::FList_References(const QString& pModelID)
{
    return FList_Objects(pModelID, true, QStringLiteral("50"), FDocumentName, FDocumentDescription);
}
