// Queries of the composition rules: connector rules with their cursor, model types,
// alternatives and model-object rules. They rely on the loaders' row orders.
#include "methodology/kClassMethodology.h"

#include "repository/kfgObjectTypes.h"
#include "util/kfgMessages.h"

#include <algorithm>
#include <utility>

namespace {

// The BPMN diagram compares object types by the first code of their family.
constexpr qint32 BpmnModelType = 150;
// The text object type, the answer of the lists that find nothing.
constexpr qint32 TextObjectType = 80;

// Maps an object type to the first code of its family through the enum cast. The callers that use
// it outside cModCxnFind wrap it in their own try block and answer false if it throws.
qint32 FBase(qint32 pType)
{
    return qint32(kfgGetObjBaseType(eObjType(pType)));
}

}  // namespace

// ---- model-connector rules ---------------------------------------------------------------------

bool kClassMethodology::cModCxnFind(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType) const
{
    // The run is cancelled before the search begins. A search without a hit therefore leaves -1,
    // which the two cursor methods answer with 0 instead of rows from an earlier search. The
    // cursor members change although the method is const.
    ModCxnFirst = -1;
    qint32 origin = pOriginType;
    qint32 destiny = pDestinyType;
    try {
        // For the BPMN diagram both ends are replaced before the scan, so rules of that model have
        // to be stored under base types to be found.
        if (pModelType == BpmnModelType) {
            origin = FBase(origin);
            destiny = FBase(destiny);
        }
    } catch (...) {
        kfgLogError(QStringLiteral("System could not find data for logic"));
        ModCxnFirst = -1;
        ModCxnQuant = 0;
        return false;
    }
    const int count = int(dbModelConnector.size());
    int hit = -1;
    for (int i = 0; i < count; ++i) {
        const kMethodModelConnector& r = dbModelConnector[i];
        // A key is compared once the keys before it are equal. With rows (10, 5, 9) and (10, 7, 2)
        // and a search for (10, 7, 2), the first row is skipped at origin 5; testing destiny 9
        // against 2 first would end the scan too early. The breaks rely on ascending rows.
        if (r.ModelType < pModelType)
            continue;
        if (r.ModelType > pModelType)
            break;
        if (r.ObjectTypeOrigin < origin)
            continue;
        if (r.ObjectTypeOrigin > origin)
            break;
        if (r.ObjectTypeDestiny < destiny)
            continue;
        if (r.ObjectTypeDestiny > destiny)
            break;
        hit = i;
        break;
    }
    // ModCxnQuant keeps its former value here, so it has a meaning only while ModCxnFirst is 0 or
    // more.
    if (hit < 0)
        return false;
    const kMethodModelConnector& first = dbModelConnector[hit];
    // The hit is the first row of its pair, and equal rows follow it directly. If rows 4, 5 and 6
    // share the three keys, hit is 4, end stops at 7, and the run is stored as first 4 with a
    // length of 3.
    int end = hit + 1;
    while (end < count && dbModelConnector[end].ModelType == first.ModelType
           && dbModelConnector[end].ObjectTypeOrigin == first.ObjectTypeOrigin
           && dbModelConnector[end].ObjectTypeDestiny == first.ObjectTypeDestiny)
        ++end;
    ModCxnFirst = hit;
    ModCxnQuant = end - hit;
    return true;
}

qint32 kClassMethodology::cModCxnFirstType() const
{
    // The cursor is set back to the start of the run, so calling this again restarts the walk. It
    // needs a successful cModCxnFind beforehand; the answer 0 means that there is no such rule.
    ModCxnCurrent = ModCxnFirst;
    // A reload between the search and this call may have shortened the table.
    if (ModCxnFirst >= 0 && ModCxnFirst < qint32(dbModelConnector.size()))
        return dbModelConnector[ModCxnFirst].ConnectorType;
    kfgLogInfo(QStringLiteral("System could not find first data for logic"));
    return 0;
}

qint32 kClassMethodology::cModCxnNextType() const
{
    if (ModCxnFirst < 0) {
        kfgLogInfo(QStringLiteral("System could not find next for logic"));
        return 0;
    }
    // Never past the run of the last search: the rule after it belongs to another pair.
    const qint32 next = ModCxnCurrent + 1;
    // For a run starting at row 4 with length 3, the cursor may move to 5 and 6, while 7 ends the
    // walk. The first test turns away a cursor that still stands before the run, and the last one
    // a table that has become shorter.
    if (next <= ModCxnFirst || next >= ModCxnFirst + ModCxnQuant || next >= qint32(dbModelConnector.size()))
        return 0;
    // The cursor moves only on success, so further calls at the end of the run keep returning 0.
    ModCxnCurrent = next;
    return dbModelConnector[next].ConnectorType;
}

// This starts a search of its own and so replaces the run that a caller may be walking with
// cModCxnNextType. The cursor position itself stays as it was, so such a caller has to search and
// start again.
bool kClassMethodology::cModCxnTypeAllowed(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType,
                                           qint32 pConnectorType) const
{
    if (!cModCxnFind(pModelType, pOriginType, pDestinyType))
        return false;
    for (int i = ModCxnFirst; i < ModCxnFirst + ModCxnQuant; ++i)
        if (dbModelConnector[i].ConnectorType == pConnectorType)
            return true;
    return false;
}

// Answers nearly the same question as cModCxnTypeAllowed, with the connector type as second
// argument, but leaves the stored run and cursor alone. It can be called in the middle of a walk.
bool kClassMethodology::cModCxnAllowed(qint32 pModelType, qint32 pConnectorType, qint32 pOriginType,
                                       qint32 pDestinyType) const
{
    try {
        qint32 origin = pOriginType;
        qint32 destiny = pDestinyType;
        if (pModelType == BpmnModelType) {
            origin = FBase(origin);
            destiny = FBase(destiny);
        }
        for (const kMethodModelConnector& r : dbModelConnector) {
            if (r.ModelType < pModelType)
                continue;
            if (r.ModelType > pModelType)
                return false;
            // A row that does not fit is passed over without looking at its order, so this scan
            // needs ascending model types but no order among the pairs of one model.
            if (r.ObjectTypeOrigin == origin && r.ObjectTypeDestiny == destiny && r.ConnectorType == pConnectorType)
                return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

// Compares by base type in every model, not just in the BPMN diagram. The search and the walk
// below move both the stored run and the cursor.
bool kClassMethodology::cModCxnAllowedByBase(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType,
                                             qint32 pConnectorType) const
{
    try {
        if (!cModCxnFind(pModelType, FBase(pOriginType), FBase(pDestinyType)))
            return false;
        // The first rule is tested by cModCxnFirstType, so the loop starts at 1: a run of 3 takes
        // two further steps. Bounding it by the length keeps the 0 that marks the end of a run
        // from being compared with pConnectorType.
        const qint32 runLength = ModCxnQuant;
        if (cModCxnFirstType() == pConnectorType)
            return true;
        for (qint32 i = 1; i < runLength; ++i)
            if (cModCxnNextType() == pConnectorType)
                return true;
        return false;
    } catch (...) {
        return false;
    }
}

// Besides the answer, a hit leaves the run of this pair in place, so cModCxnFirstType can follow
// directly.
bool kClassMethodology::cModCxnAnyAllowed(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType) const
{
    try {
        return cModCxnFind(pModelType, pOriginType, pDestinyType);
    } catch (...) {
        return false;
    }
}

// The default is the first row of the run, which the loader's sorting puts there. 0 stands for a
// pair without a rule, and the stored run is replaced in either case.
qint32 kClassMethodology::cModCxnDefaultType(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType) const
{
    if (!cModCxnFind(pModelType, pOriginType, pDestinyType))
        return 0;
    return dbModelConnector[ModCxnFirst].ConnectorType;
}

// Pools and lanes are refused before the rules are looked at, even if a rule names them. For other
// types one rule of the model at either end is enough, whatever the connector or the opposite end.
bool kClassMethodology::cModCxnCanDock(qint32 pModelType, qint32 pObjectType) const
{
    try {
        if (cIsPoolOrLane(pObjectType))
            return false;
        const qint32 type = pModelType == BpmnModelType ? FBase(pObjectType) : pObjectType;
        for (const kMethodModelConnector& r : dbModelConnector) {
            if (r.ModelType < pModelType)
                continue;
            if (r.ModelType > pModelType)
                return false;
            if (r.ObjectTypeOrigin == type || r.ObjectTypeDestiny == type)
                return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool kClassMethodology::cModCxnExists(qint32 pModelType) const
{
    for (const kMethodModelConnector& r : dbModelConnector) {
        if (r.ModelType == pModelType)
            return true;
        if (r.ModelType > pModelType)
            return false;
    }
    return false;
}

// A dimension without object types is not an error: the list is empty, the count is 0 and the
// result is true. The false result is kept for an exception.
bool kClassMethodology::cObjDataListByDimension(qint32 pDimensionType, std::vector<qint32>& pObjectTypes,
                                                qint32& pCount) const
{
    try {
        // By list position, equal positions by code (compared as numbers, so negative values
        // and values of eight digits sort correctly too).
        std::vector<std::pair<qint32, qint32>> keys;
        for (const kMethodObjectType& r : dbObjectType)
            if (r.DimensionType == pDimensionType)
                keys.emplace_back(r.ListPosition, r.ObjectType);
        // Pairs sort by their first member and then by the second. Position and code pairs (20,
        // 7), (10, 9) and (10, 3) give the list 3, 9, 7.
        std::sort(keys.begin(), keys.end());
        pObjectTypes.clear();
        for (const auto& key : keys)
            pObjectTypes.push_back(key.second);
        pCount = qint32(pObjectTypes.size());
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("List of objects of the dimension not found"));
        // The caller still receives a list with one entry, so the result and not the count tells
        // that the listing failed.
        pObjectTypes.assign(1, TextObjectType);
        pCount = 1;
        return false;
    }
}

// ---- model types ------------------------------------------------------------------------------

int kClassMethodology::FFindModelType(qint32 pModelType) const
{
    // The table is sorted by list position, so the scan goes on until it finds the code or reaches
    // the end.
    for (size_t i = 0; i < dbModelType.size(); ++i)
        if (dbModelType[i].ModelType == pModelType)
            return int(i);
    return -1;
}

bool kClassMethodology::cModDataExists(qint32 pModelType) const
{
    return FFindModelType(pModelType) >= 0;
}

QString kClassMethodology::cModDataName(qint32 pModelType) const
{
    try {
        const int row = FFindModelType(pModelType);
        // A model type that was not loaded, or a table emptied by a failed load, falls back to the
        // built-in name. A loaded row wins even if its description is empty.
        return row >= 0 ? dbModelType[row].Description : cModDataBuiltInName(pModelType);
    } catch (...) {
        return cModDataBuiltInName(pModelType);
    }
}

bool kClassMethodology::cModDataSinceLevelOne(qint32 pModelType) const
{
    const int row = FFindModelType(pModelType);
    // The row is tested first, because -1 must not be used as an index. An unknown model type
    // therefore answers false, the same as a flag that is not set.
    return row >= 0 && dbModelType[row].AvailableSinceLevelOne;
}

bool kClassMethodology::cModDataAutoHeader(qint32 pModelType) const
{
    const int row = FFindModelType(pModelType);
    return row >= 0 && dbModelType[row].AutoHeader;
}

bool kClassMethodology::cModDataListTypes(std::vector<qint32>& pModelTypes, qint32& pCount) const
{
    pModelTypes.clear();
    // The types are handed out in table order, which is the list position order of the loader. The
    // former contents of the output list are dropped, and an empty result is reported as false.
    for (const kMethodModelType& r : dbModelType)
        pModelTypes.push_back(r.ModelType);
    pCount = qint32(pModelTypes.size());
    return pCount > 0;
}

bool kClassMethodology::cModDataListSinceLevelOne(std::vector<qint32>& pModelTypes, qint32& pCount) const
{
    pModelTypes.clear();
    for (const kMethodModelType& r : dbModelType)
        if (r.AvailableSinceLevelOne)
            pModelTypes.push_back(r.ModelType);
    pCount = qint32(pModelTypes.size());
    return pCount > 0;
}

// ---- alternatives -------------------------------------------------------------------------------

bool kClassMethodology::cObjDataListAlternatives(qint32 pObjectType, std::vector<qint32>& pAlternatives,
                                                 qint32& pCount) const
{
    pAlternatives.clear();
    pCount = 0;
    const size_t count = dbObjectAlternative.size();
    size_t i = 0;
    // The search tests for equality alone, so it needs the rows of one object type to be
    // neighbours but not the types to be ascending. Reaching the end means that there are no
    // alternatives, and the list stays empty with a count of 0.
    while (i < count && dbObjectAlternative[i].ObjectType != pObjectType)
        ++i;
    if (i == count)
        return false;
    for (; i < count && dbObjectAlternative[i].ObjectType == pObjectType; ++i)
        pAlternatives.push_back(dbObjectAlternative[i].ObjectTypeAlternative);
    pCount = qint32(pAlternatives.size());
    return true;
}

// ---- model-object rules ---------------------------------------------------------------------------

int kClassMethodology::FFindModelObjectRule(qint32 pModelType, qint32 pObjectType) const
{
    for (size_t i = 0; i < dbModelObject.size(); ++i) {
        const kMethodModelObject& r = dbModelObject[i];
        // The early end relies on ascending model types. Object types are not sorted within a
        // model, so they are tested for equality only. If a pair has several rules, the first in
        // list position order answers for it.
        if (r.ModelType > pModelType)
            return -1;
        if (r.ModelType == pModelType && r.ObjectType == pObjectType)
            return int(i);
    }
    return -1;
}

// Both lists grow together, so equal indexes describe one rule. An object type appears once for
// each matching rule and can occur repeatedly with different occurrence types.
bool kClassMethodology::cModObjListTypes(qint32 pModelType, std::vector<qint32>& pObjectTypes,
                                         std::vector<qint32>& pOccTypes, qint32& pCount, bool pOnlyToolbar,
                                         bool pExcludeContainers) const
{
    try {
        pObjectTypes.clear();
        pOccTypes.clear();
        pCount = 0;
        const size_t count = dbModelObject.size();
        size_t i = 0;
        while (i < count && dbModelObject[i].ModelType != pModelType)
            ++i;
        for (; i < count && dbModelObject[i].ModelType == pModelType; ++i) {
            const kMethodModelObject& r = dbModelObject[i];
            if (pOnlyToolbar && !r.AvailableOnToolbar)
                continue;
            // The occurrence type decides here, not the object type: an object that is shown as a
            // pool or lane is left out even if its own type is neither.
            if (pExcludeContainers && cIsPoolOrLane(r.ObjOccType))
                continue;
            pObjectTypes.push_back(r.ObjectType);
            pOccTypes.push_back(r.ObjOccType);
        }
        pCount = qint32(pObjectTypes.size());
        if (pCount > 0)
            return true;
    } catch (...) {
    }
    // An unknown model, filters that leave nothing over and an exception all arrive here. The
    // lists are overwritten with one entry, which also removes rows collected before an exception,
    // and false tells the caller that it is a substitute.
    pObjectTypes.assign(1, TextObjectType);
    pOccTypes.assign(1, TextObjectType);
    pCount = 1;
    return false;
}

bool kClassMethodology::cModObjAllowed(qint32 pModelType, qint32 pObjectType) const
{
    return FFindModelObjectRule(pModelType, pObjectType) >= 0;
}

bool kClassMethodology::cModObjAllowedWithOcc(qint32 pModelType, qint32 pObjectType, qint32 pOccType) const
{
    for (const kMethodModelObject& r : dbModelObject) {
        if (r.ModelType > pModelType)
            return false;
        // The scan goes on past rules of the same pair with another occurrence type. The loader
        // has replaced a missing occurrence by the object type, so an object 12 without one is
        // found by asking for 12 and 12.
        if (r.ModelType == pModelType && r.ObjectType == pObjectType && r.ObjOccType == pOccType)
            return true;
    }
    return false;
}

bool kClassMethodology::cModObjOnToolbar(qint32 pModelType, qint32 pObjectType) const
{
    const int row = FFindModelObjectRule(pModelType, pObjectType);
    return row >= 0 && dbModelObject[row].AvailableOnToolbar;
}

bool kClassMethodology::cModObjCanCreateDef(qint32 pModelType, qint32 pObjectType) const
{
    const int row = FFindModelObjectRule(pModelType, pObjectType);
    return row >= 0 && dbModelObject[row].CanCreateObjectDef;
}

bool kClassMethodology::cModObjListSublevels(qint32 pModelType, qint32 pObjectType, std::vector<qint32>& pSublevels,
                                             qint32& pCount) const
{
    pSublevels.clear();
    pCount = 0;
    const int row = FFindModelObjectRule(pModelType, pObjectType);
    // Unused slots are skipped and the slot order is kept: 30, 0, 45, 0, 0 gives 30 and 45 with a
    // count of 2. A pair without a rule gives the same empty result as a rule without sublevels.
    if (row >= 0)
        for (qint32 type : dbModelObject[row].SubLevelType)
            if (type > 0)
                pSublevels.push_back(type);
    pCount = qint32(pSublevels.size());
    return pCount > 0;
}

bool kClassMethodology::cModObjSublevelAllowed(qint32 pModelType, qint32 pObjectType, qint32 pSublevelType) const
{
    const int row = FFindModelObjectRule(pModelType, pObjectType);
    if (row < 0)
        return false;
    const auto& levels = dbModelObject[row].SubLevelType;
    return std::find(levels.begin(), levels.end(), pSublevelType) != levels.end();
}

bool kClassMethodology::cModObjSublevelWithOcc(qint32 pModelType, qint32 pObjectType, qint32 pSublevelType) const
{
    const int row = FFindModelObjectRule(pModelType, pObjectType);
    if (row < 0)
        return false;
    const kMethodModelObject& r = dbModelObject[row];
    // Type and flag must match in the same slot. If a type is entered in two slots, one set flag
    // is enough, so the loop does not stop at the first slot with that type.
    for (int slot = 0; slot < 5; ++slot)
        if (r.SubLevelType[slot] == pSublevelType && r.SublevelWithOcc[slot])
            return true;
    return false;
}

// Asks for the model as a whole: one rule of any object type in it that lists the sublevel is
// enough. The sublevel type comes first in the argument list, unlike in the methods above.
bool kClassMethodology::cModObjIsSublevelOf(qint32 pSublevelType, qint32 pModelType) const
{
    for (const kMethodModelObject& r : dbModelObject) {
        if (r.ModelType > pModelType)
            return false;
        if (r.ModelType == pModelType
            && std::find(r.SubLevelType.begin(), r.SubLevelType.end(), pSublevelType) != r.SubLevelType.end())
            return true;
    }
    return false;
}

bool kClassMethodology::cModObjSublevelAllowedAnyModel(qint32 pObjectType, qint32 pSublevelType) const
{
    // Rules are sorted by model type, so rows of one object type are scattered over the table. The
    // scan has no early end and goes through the rows of every model until one fits.
    for (const kMethodModelObject& r : dbModelObject)
        if (r.ObjectType == pObjectType
            && std::find(r.SubLevelType.begin(), r.SubLevelType.end(), pSublevelType) != r.SubLevelType.end())
            return true;
    return false;
}
