/*
 * Fills the in-memory project template and answers the methodology questions that filling it
 * raises. The query has to be set first, because the lookups read through it; an options call then
 * decides what is enabled, and a generator adds groups, models and objects in that order. The
 * order matters: a model takes its create flag and name suffix from its group, and an object batch
 * continues from its model's object count. Lookup answers are remembered only while a scope is
 * open, so repeated questions within one run cost one statement.
 */
#include "templates/kClassProjTemplate.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"
#include "util/kfgMessages.h"

#include <stdexcept>
#include <vector>

namespace {

// Passing this text, or an empty name, asks cAddModel and cAddObjects to name the entry after its
// type. The generators spell the same literal themselves, so a change here has to be made there
// too.
const QString kPlaceholderName = QStringLiteral("OBJECT_NAMEX");
// As a description, this text makes cAddObjects copy the finished object name, number included.
const QString kPlaceholderDescription = QStringLiteral("OBJECT_NAMEY");

// Opens a methodology lookup. A failed statement raises: every lookup then ends on its neutral
// value, as when the query raised itself.
AdoQuery* templateLookup(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    // The statement's parameters are bound rather than pasted into the text. The result lives in
    // the shared query, so a caller has to take its answer before the next lookup replaces it.
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("template lookup failed");
    return pQuery;
}

// Candidate object types per model type, tried in this order.
struct TemplateCandidates
{
    // Each model type has one entry in the table below; FGetObjectTypeForModel stops at the first
    // match, so a second entry for the same type would not be reached.
    int ModelType;
    std::vector<int> ObjectTypes;
};

const TemplateCandidates kTemplateCandidates[] = {
    {10, {5, 10, 7}},           {20, {11, 16, 17}},        {30, {11, 16, 17}},       {40, {20, 21, 220, 22}},
    {42, {27, 28, 29, 227}},    {50, {30, 31, 32, 33}},    {60, {59, 50, 58, 52}},   {70, {40, 41}},
    {80, {60, 61, 62, 63}},     {90, {12, 110}},           {100, {111}},             {110, {72, 73, 71, 70}},
    {111, {100, 102, 104, 101}}, {112, {121, 122, 123, 124}}, {120, {202, 203}},     {150, {190, 191, 195, 192}},
    {160, {46}},                {170, {47, 48}},           {231, {5, 10, 7}},        {233, {11, 16, 17}},
};

}  // namespace

kClassProjTemplate::kClassProjTemplate() = default;

// Pads to two digits only: 7 gives "07", 12 gives "12". cAddModel relies on this width when it
// cuts the number off a group name.
QString kClassProjTemplate::FNumberText(int pNumber)
{
    return (pNumber <= 9 ? QStringLiteral("0") : QString()) + QString::number(pNumber);
}

// The pointer is borrowed, so the query has to outlive the lookups made through it. The
// parameter's trailing underscore keeps it from hiding the member of the same name.
bool kClassProjTemplate::cSetQuery(AdoQuery* pQuery_)
{
    pQuery = pQuery_;
    return true;
}

bool kClassProjTemplate::cSetGroupOptions(bool pVAC, bool pBPMN, bool pEPC, bool pOrganisation, bool pSystems,
                                          bool pData)
{
    // Opened outside the guarded block, so the answers stay remembered for the whole check and are
    // dropped on leaving, also when the block fails.
    const FLookupScope scope(*this);
    return kfgGuarded("kClassProjTemplate::cSetGroupOptions", false, [&] {
        // The chosen flag stands first in each condition, so a standard nobody asked for costs no
        // lookup. The last two slots are cleared because the dimension template shares this array
        // and may have set them.
        ProcessStandard[0] = pVAC && FIsAvailableSinceLevelOne(10);
        ProcessStandard[1] = pBPMN && FIsAvailableSinceLevelOne(150);
        ProcessStandard[2] = pEPC && FIsAvailableSinceLevelOne(233);
        ProcessStandard[3] = false;
        ProcessStandard[4] = false;
        // The array has twelve entries but this template uses only the first four; clearing all of
        // them stops choices left by the dimension template from being counted below.
        DimensionEnabled.fill(false);
        // Processes are part of the group template whatever was chosen, so the count below is at
        // least 1. With organisation and information also chosen and supported, entries 0, 1 and 3
        // are set and the count is 3.
        DimensionEnabled[0] = true;
        DimensionEnabled[1] = pOrganisation && FHasCreatableObjectTypes(20);
        DimensionEnabled[2] = pSystems && FHasCreatableObjectTypes(30);
        DimensionEnabled[3] = pData && FHasCreatableObjectTypes(40);
        // Letters follow the group index: 0 gives " A" and 11 gives " L". The leading blank is
        // part of the suffix, so callers append it without adding their own.
        for (int g = 0; g < TEMPLATE_MAX_GROUPS; ++g)
            GroupSuffix[g] = QStringLiteral(" ") + QChar(QLatin1Char('A').unicode() + g);
        DimensionCount = 0;
        for (bool enabled : DimensionEnabled)
            DimensionCount += enabled ? 1 : 0;
        return DimensionCount > 0;
    });
}

// Has to run before the group's models are added, because cAddModel reads the name and create flag
// stored here. GroupCount grows by one for each accepted call, while the index only selects the
// slot, so callers are expected to fill indexes upwards from 0.
void kClassProjTemplate::cAddGroup(int pGroup, const QString& pName, bool pCreate)
{
    kfgGuarded("kClassProjTemplate::cAddGroup", [&] {
        // A thirteenth group has no place, whatever its index.
        if (pGroup < 0 || pGroup >= TEMPLATE_MAX_GROUPS || GroupCount >= TEMPLATE_MAX_GROUPS) {
            kfgLogWarning(QStringLiteral("Invalid index for group: ") + QString::number(pGroup));
            return;
        }
        GroupName[pGroup] = pName;
        GroupCreate[pGroup] = pCreate;
        ++GroupCount;
        // Setting the count back to 0 makes the group take models from the start again; the object
        // counts are reset later, model by model, in cAddModel.
        ModelCount[pGroup] = 0;
        ModelCreate[pGroup].fill(false);
    });
}

// Stores the model and resolves the two things that depend on the methodology: its default object
// type and, for a placeholder name, its description. Needs the group to be in place already, and
// has to run before cAddObjects, which reads the model type and object count set here.
void kClassProjTemplate::cAddModel(int pGroup, int pModel, int pModelType, bool pCreate, bool pNumbered,
                                   const QString& pName)
{
    kfgGuarded("kClassProjTemplate::cAddModel", [&] {
        if (pGroup < 0 || pGroup >= TEMPLATE_MAX_GROUPS) {
            kfgLogWarning(QStringLiteral("Invalid index for group: ") + QString::number(pGroup));
            return;
        }
        // A sixth model has no place in its group, whatever its index.
        if (pModel < 0 || pModel >= TEMPLATE_MAX_MODELS || ModelCount[pGroup] >= TEMPLATE_MAX_MODELS) {
            kfgLogWarning(QStringLiteral("Invalid index for model: ") + QString::number(pModel));
            return;
        }
        ++ModelCount[pGroup];
        ModelType[pGroup][pModel] = pModelType;
        // A model is created only if its group is too, so switching off a group switches off its
        // models without the generator having to repeat it.
        ModelCreate[pGroup][pModel] = GroupCreate[pGroup] && pCreate;
        bool found = false;
        // Stays 0 when no candidate is allowed. The found flag is not used here; the generators
        // read the stored type later and pass it on to cAddObjects.
        ModelObjectType[pGroup][pModel] = FGetObjectTypeForModel(pModelType, found);
        QString name = pName;
        if (AppendGroupName) {
            // Drops the first four characters of the group name, its two digits, dot and blank:
            // "01. Grupo A" leaves "Grupo A", and "01.1 Procesos" becomes "01.1 Procesos (Grupo
            // A)". A group name built to another pattern would be cut in the wrong place. In this
            // branch neither the placeholder nor pNumbered is looked at.
            name += QStringLiteral(" (") + GroupName[pGroup].mid(4) + QStringLiteral(")");
        } else {
            // The type description is put in before the prefix, so a placeholder name can be
            // numbered as well.
            if (name == kPlaceholderName || name.isEmpty())
                name = FGetModelTypeDescription(pModelType);
            if (pNumbered)
                name = FGetModelPrefix(pGroup, pModel) + name;
        }
        ModelName[pGroup][pModel] = name;
        // Makes a reused slot start empty: cAddObjects appends after this count, so a count left
        // from an earlier run would leave fewer places or none.
        ObjectCount[pGroup][pModel] = 0;
    });
}

QString kClassProjTemplate::FGetModelPrefix(int pGroup, int pModel)
{
    // Both indexes count from 0 and are shown from 1, and only the group is padded: group 11,
    // model 2 gives "12.3 " with its closing blank.
    return kfgGuarded("kClassProjTemplate::FGetModelPrefix", QString(), [&] {
        return FNumberText(pGroup + 1) + QStringLiteral(".") + QString::number(pModel + 1) + QStringLiteral(" ");
    });
}

// Walks the candidates of the model type in table order and asks the methodology about each. For
// type 10 it tries 5, then 10, then 7; if 5 is refused and 10 allowed, it returns 10 and 7 is not
// asked. A lookup that fails counts as a refusal, so the next candidate is tried.
int kClassProjTemplate::FGetObjectTypeForModel(int pModelType, bool& pFound)
{
    pFound = false;
    for (const TemplateCandidates& entry : kTemplateCandidates) {
        if (entry.ModelType != pModelType)
            continue;
        for (int candidate : entry.ObjectTypes)
            if (FCanCreateObjectDef(pModelType, candidate)) {
                pFound = true;
                return candidate;
            }
        break;
    }
    return 0;
}

// Appends a batch behind the objects the model already holds. Out-of-range indexes change nothing,
// while a quantity that is too large is cut down and logged, so part of the batch is still added.
void kClassProjTemplate::cAddObjects(int pGroup, int pModel, int pQuantity, int pObjectType, const QString& pName,
                                     const QString& pDescription, bool pWithIdentifier, bool pSubLevelSameType,
                                     int pSubModelType)
{
    kfgGuarded("kClassProjTemplate::cAddObjects", [&] {
        if (pGroup < 0 || pGroup >= TEMPLATE_MAX_GROUPS) {
            kfgLogWarning(QStringLiteral("Invalid index for group: ") + QString::number(pGroup));
            return;
        }
        if (pModel < 0 || pModel >= TEMPLATE_MAX_MODELS) {
            kfgLogWarning(QStringLiteral("Invalid index for model: ") + QString::number(pModel));
            return;
        }
        // A negative quantity becomes 0 and the loop below adds nothing. Above 16 it is capped
        // first, then cut again to what is left: with 10 objects present, a request for 20 becomes
        // 16 and then 6.
        int quantity = pQuantity < 0 ? 0 : pQuantity;
        if (quantity > TEMPLATE_MAX_OBJECTS) {
            kfgLogInfo(QStringLiteral("Invalid quantity of objects: ") + QString::number(pQuantity));
            quantity = TEMPLATE_MAX_OBJECTS;
        }
        // A further batch only fills the slots its model has left.
        int& count = ObjectCount[pGroup][pModel];
        const int left = TEMPLATE_MAX_OBJECTS - count;
        if (quantity > left) {
            kfgLogInfo(QStringLiteral("Invalid quantity of objects: ") + QString::number(pQuantity));
            quantity = left;
        }
        // Definition and occurrence types are kept apart from here on: a request for type 5 stores
        // 10 as the definition type and 5 as the occurrence type.
        const int definitionType = pObjectType == 5 ? 10 : pObjectType;
        // With pSubLevelSameType the sub-level takes the type of the model holding the objects and
        // pSubModelType is ignored. Type 10 is then replaced by 231, whichever way it was chosen.
        int subModelType = pSubLevelSameType ? ModelType[pGroup][pModel] : pSubModelType;
        if (subModelType == 10)
            subModelType = 231;
        QString name = pName;
        for (int i = 1; i <= quantity; ++i) {
            // The slot continues from the model's count while the number restarts at 1 for each
            // batch, so a second batch added after 10 objects begins in slot 10 but is numbered
            // "01".
            const int k = count;
            const QString number = FNumberText(i);
            ObjectType[pGroup][pModel][k] = definitionType;
            // An occurrence of type 5 belongs to a definition of type 10.
            ObjectOccType[pGroup][pModel][k] = pObjectType;
            // Resolved in the first round and then kept in the name, so the following objects
            // reuse it without another lookup. The group suffix is added only to names that come
            // from the type.
            if (name == kPlaceholderName || name.isEmpty()) {
                name = FGetObjectTypeDescription(definitionType);
                if (AppendGroupName)
                    name += GroupSuffix[pGroup];
            }
            const QString objectName = name + QStringLiteral(" ") + number;
            ObjectName[pGroup][pModel][k] = objectName;
            // A description of one character is treated like an empty one. Clearing the slot
            // matters because it may hold text from an earlier run of the same template.
            if (pDescription.size() > 1)
                ObjectDescription[pGroup][pModel][k] = pDescription == kPlaceholderDescription
                                                           ? objectName
                                                           : pDescription + QStringLiteral(" ") + number;
            else
                ObjectDescription[pGroup][pModel][k].clear();
            ObjectSubModelType[pGroup][pModel][k] = subModelType;
            ObjectIdentifier[pGroup][pModel][k] = pWithIdentifier ? number : QString();
            ++count;
        }
    });
}

// Gives the stored description even when it is empty; the fallback word stands in only when there
// is no row or the lookup fails.
QString kClassProjTemplate::FGetModelTypeDescription(int pModelType)
{
    return kfgGuarded("kClassProjTemplate::FGetModelTypeDescription", QStringLiteral("Modelo"), [&] {
        return FLookupKept(QStringLiteral("ModelTypeDescription %1").arg(pModelType), [&] {
                   AdoQuery* query = templateLookup(
                       pQuery, QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType = :ModelType"),
                       {{QStringLiteral("ModelType"), pModelType}});
                   return QVariant(query->RecordCount() >= 1 ? query->Fields(0)->AsString() : QStringLiteral("Modelo"));
               })
            .toString();
    });
}

QString kClassProjTemplate::FGetObjectTypeDescription(int pObjectType)
{
    return kfgGuarded("kClassProjTemplate::FGetObjectTypeDescription", QStringLiteral("Objeto"), [&] {
        return FLookupKept(QStringLiteral("ObjectTypeDescription %1").arg(pObjectType), [&] {
                   AdoQuery* query = templateLookup(
                       pQuery, QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = :ObjectType"),
                       {{QStringLiteral("ObjectType"), pObjectType}});
                   return QVariant(query->RecordCount() >= 1 ? query->Fields(0)->AsString() : QStringLiteral("Objeto"));
               })
            .toString();
    });
}

bool kClassProjTemplate::FIsAvailableSinceLevelOne(int pModelType)
{
    return kfgGuarded("kClassProjTemplate::FIsAvailableSinceLevelOne", false, [&] {
        // The key carries the question's name as well as the number, because all lookups share one
        // table of answers; without it, a flag and a description for type 10 would collide.
        return FLookupKept(QStringLiteral("AvailableSinceLevelOne %1").arg(pModelType), [&] {
                   AdoQuery* query = templateLookup(
                       pQuery, QStringLiteral("SELECT AvailableSinceLevelOne FROM dbModelType WHERE ModelType = :ModelType"),
                       {{QStringLiteral("ModelType"), pModelType}});
                   return QVariant(query->RecordCount() == 1 && kfgAvoidNullBoolean(query->Fields(0)));
               })
            .toBool();
    });
}

// Counts the rules that let a model type available at level one create an object type of this
// dimension; one such rule is enough.
bool kClassProjTemplate::FHasCreatableObjectTypes(int pDimensionType)
{
    return kfgGuarded("kClassProjTemplate::FHasCreatableObjectTypes", false, [&] {
        return FLookupKept(QStringLiteral("CreatableObjectTypes %1").arg(pDimensionType), [&] {
                   AdoQuery* query = templateLookup(
                       pQuery,
                       QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE CanCreateObjectDef = 1 AND"
                                      " ModelType  IN (SELECT ModelType  FROM dbModelType  WHERE AvailableSinceLevelOne = 1) AND"
                                      " ObjectType IN (SELECT ObjectType FROM dbObjectType WHERE DimensionType = :DimensionType)"),
                       {{QStringLiteral("DimensionType"), pDimensionType}});
                   // No row check is needed, since COUNT(*) without grouping gives one row even
                   // when nothing matches.
                   return QVariant(query->Fields(0)->AsInteger() > 0);
               })
            .toBool();
    });
}

bool kClassProjTemplate::FCanCreateObjectDef(int pModelType, int pObjectType)
{
    return kfgGuarded("kClassProjTemplate::FCanCreateObjectDef", false, [&] {
        // Both numbers belong in the key, separated by a blank, so model type 1 with object type
        // 11 and model type 11 with object type 1 stay different questions.
        return FLookupKept(QStringLiteral("CanCreateObjectDef %1 %2").arg(pModelType).arg(pObjectType), [&] {
                   AdoQuery* query = templateLookup(pQuery,
                                                    QStringLiteral("SELECT CanCreateObjectDef FROM dbModelObject"
                                                                   " WHERE ModelType = :ModelType AND  ObjectType = :ObjectType"),
                                                    {{QStringLiteral("ModelType"), pModelType},
                                                     {QStringLiteral("ObjectType"), pObjectType}});
                   return QVariant(query->RecordCount() == 1 && kfgAvoidNullBoolean(query->Fields(0)));
               })
            .toBool();
    });
}

// Wraps each methodology read. With no scope open it reads every time and stores nothing, so a
// single call from elsewhere sees the current data.
QVariant kClassProjTemplate::FLookupKept(const QString& pKey, const std::function<QVariant()>& pRead)
{
    if (!FLookupsKept)
        return pRead();
    const auto found = FLookups.constFind(pKey);
    if (found != FLookups.constEnd())
        return *found;
    // If the read throws, the insert below is not reached, and the same question is asked again
    // next time instead of repeating a fallback value.
    const QVariant answer = pRead();
    FLookups.insert(pKey, answer);
    return answer;
}
