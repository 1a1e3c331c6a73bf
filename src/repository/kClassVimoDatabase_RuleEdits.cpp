// Removals, flag changes and usage queries on the composition rules.
#include "repository/kClassVimoDatabase.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "repository/kClassRepositoryTransaction.h"
#include "repository/kRulesSql.h"

#include <QString>

namespace {

const char* const ProtectedDimensionMessage = "Cannot delete data from all dimension Process - System protected";

struct RefusedStatement
{
};

// Runs the statements of one removal as a unit: the first refused statement undoes the unit's
// work and the removal reports false.
template <typename Work>
bool asUnit(kClassVimoDatabase& pDb, Work&& pWork)
{
    try {
        if (!pDb.pConnection)
            return false;
        kClassRepositoryTransaction unit(*pDb.pConnection);
        pWork();
        unit.cCommit();
        return true;
    } catch (...) {
        return false;
    }
}

void require(bool pDone)
{
    if (!pDone)
        throw RefusedStatement();
}

// Occurrence form of a rule: a negative code stands for the rule without occurrence type.
QString occurrenceCondition(int pObjOccType)
{
    return pObjOccType < 0 ? QStringLiteral(" AND ObjOccType IS NULL") : QStringLiteral(" AND ObjOccType = :ObjOccType");
}

// Deletes the alternatives of an object type that no rule names any more.
void deleteUnusedAlternatives(kClassVimoDatabase& pDb, int pObjectType)
{
    // A usage count that cannot be read counts as "in use": alternatives are never deleted on
    // a failed check, and the removal reports the failure.
    const std::optional<int> uses = kfgRulesScalar(
        pDb, QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ObjectType = :ObjectType"), {{"ObjectType", pObjectType}});
    require(uses.has_value());
    if (*uses > 0)
        return;
    const kRulesSqlParam t{"ObjectType", pObjectType};
    require(kfgRulesExec(pDb, QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectType = :ObjectType"), {t}));
    require(kfgRulesExec(pDb, QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectTypeAlternative = :ObjectType"), {t}));
}

template <typename Query>
bool countAboveZero(Query&& pQuery)
{
    try {
        const std::optional<int> count = pQuery();
        return count && *count > 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool kClassVimoDatabase::cModObjDeleteAll(int pObjectType)
{
    return asUnit(*this, [&] {
        const kRulesSqlParam t{"ObjectType", pObjectType};
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelConnector WHERE ObjectTypeOrigin = :ObjectType"), {t}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelConnector WHERE ObjectTypeDestiny = :ObjectType"), {t}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType = :ObjectType"), {t}));
        // The type leaves every model type, so its alternatives go in both directions.
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectType = :ObjectType"), {t}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectTypeAlternative = :ObjectType"), {t}));
    });
}

bool kClassVimoDatabase::cModTypeDelete(int pModelType)
{
    return asUnit(*this, [&] {
        const kRulesSqlParam m{"ModelType", pModelType};
        // The model type's own row stays; it is only no longer offered from the first level.
        require(kfgRulesExec(*this, QStringLiteral("UPDATE dbModelType SET AvailableSinceLevelOne = 0 WHERE ModelType = :ModelType"), {m}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelConnector WHERE ModelType = :ModelType"), {m}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelObject WHERE ModelType = :ModelType"), {m}));
        for (int slot = 1; slot <= 5; ++slot)
            require(kfgRulesExec(*this,
                                 QStringLiteral("UPDATE dbModelObject SET SubLevelType%1 = NULL, SublevelWithOcc%1 = 0 "
                                                "WHERE SubLevelType%1 = :ModelType").arg(slot),
                                 {m}));
        // Alternatives of every object type that no rule names any more go with it.
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectType "
                                                   "NOT IN (SELECT DISTINCT ObjectType FROM dbModelObject)")));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectTypeAlternative "
                                                   "NOT IN (SELECT DISTINCT ObjectType FROM dbModelObject)")));
    });
}

bool kClassVimoDatabase::cModObjDelete(int pObjectType, int pModelType)
{
    return asUnit(*this, [&] {
        const kRulesSqlParam t{"ObjectType", pObjectType};
        const kRulesSqlParam m{"ModelType", pModelType};
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelConnector WHERE ObjectTypeOrigin = :ObjectType AND ModelType = :ModelType"), {t, m}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelConnector WHERE ObjectTypeDestiny = :ObjectType AND ModelType = :ModelType"), {t, m}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType = :ObjectType AND ModelType = :ModelType"), {t, m}));
        deleteUnusedAlternatives(*this, pObjectType);
    });
}

bool kClassVimoDatabase::cModObjDeleteWithOcc(int pObjectType, int pObjOccType, int pModelType)
{
    return asUnit(*this, [&] {
        const kRulesSqlParam o{"ObjOccType", pObjOccType};
        const kRulesSqlParam m{"ModelType", pModelType};
        // Connector rules name the occurrence type (a lane), the model-object rule both types.
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelConnector WHERE ObjectTypeOrigin = :ObjOccType AND ModelType = :ModelType"), {o, m}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelConnector WHERE ObjectTypeDestiny = :ObjOccType AND ModelType = :ModelType"), {o, m}));
        require(kfgRulesExec(*this, QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType = :ObjectType AND ObjOccType = :ObjOccType AND ModelType = :ModelType"),
                             {{"ObjectType", pObjectType}, o, m}));
        deleteUnusedAlternatives(*this, pObjectType);
    });
}

bool kClassVimoDatabase::cObjectTypeInUse(int pObjectType)
{
    return countAboveZero([&] {
        return kfgRulesScalar(*this, QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ObjectType = :ObjectType"),
                              {{"ObjectType", pObjectType}});
    });
}

int kClassVimoDatabase::cModTypeDimension(int pModelType)
{
    switch (pModelType) {
    case 10: case 30: case 231: case 232: return 10;
    case 20: case 233: case 234: return 13;
    case 150: case 235: case 236: return 16;
    case 21: case 237: return 17;
    case 238: return 18;
    case 40: case 239: return 20;
    case 41: case 42: return 21;
    case 50: case 240: return 30;
    case 60: return 40;
    case 70: return 50;
    case 80: case 81: return 60;
    case 90: case 100: return 61;
    case 111: return 62;
    case 110: return 70;
    case 120: case 160: case 170: return 80;
    case 112: return 90;
    default: return 99;
    }
}

bool kClassVimoDatabase::cDimensionTypeDelete(int pDimensionType)
{
    switch (pDimensionType) {
    case 10: case 11: case 13: case 16: case 17: case 18:
        // The process dimensions carry the system's own models.
        FShowMessage(QString::fromLatin1(ProtectedDimensionMessage));
        return false;
    default:
        break;
    }
    return asUnit(*this, [&] {
        // Each list is read whole before the first removal, which reuses the same query.
        const auto objectTypes = kfgRulesIntList(
            *this, QStringLiteral("SELECT ObjectType FROM dbObjectType WHERE DimensionType = :DimensionType"),
            {{"DimensionType", pDimensionType}});
        require(objectTypes.has_value());
        for (int objectType : *objectTypes)
            require(cModObjDeleteAll(objectType));
        const auto modelTypes = kfgRulesIntList(*this, QStringLiteral("SELECT ModelType FROM dbModelType"));
        require(modelTypes.has_value());
        std::vector<int> ofDimension;
        for (int modelType : *modelTypes)
            if (cModTypeDimension(modelType) == pDimensionType)
                ofDimension.push_back(modelType);
        for (int modelType : ofDimension)
            require(cModTypeDelete(modelType));
    });
}

bool kClassVimoDatabase::cModObjHideOnToolbar(int pObjectType, int pModelType)
{
    try {
        return kfgRulesExec(*this, QStringLiteral("UPDATE dbModelObject SET AvailableOnToolbar = 0 WHERE ObjectType = :ObjectType AND ModelType = :ModelType"),
                            {{"ObjectType", pObjectType}, {"ModelType", pModelType}});
    } catch (...) {
        return false;
    }
}

bool kClassVimoDatabase::cModObjHideOnToolbarWithOcc(int pObjectType, int pObjOccType, int pModelType)
{
    try {
        const QString sql = QStringLiteral("UPDATE dbModelObject SET AvailableOnToolbar = 0 WHERE ObjectType = :ObjectType") +
                            occurrenceCondition(pObjOccType) + QStringLiteral(" AND ModelType = :ModelType");
        if (pObjOccType < 0)
            return kfgRulesExec(*this, sql, {{"ObjectType", pObjectType}, {"ModelType", pModelType}});
        return kfgRulesExec(*this, sql, {{"ObjectType", pObjectType}, {"ObjOccType", pObjOccType}, {"ModelType", pModelType}});
    } catch (...) {
        return false;
    }
}

bool kClassVimoDatabase::cModObjOnToolbar(int pObjectType, int pModelType)
{
    return countAboveZero([&] {
        return kfgRulesScalar(*this, QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ObjectType = :ObjectType "
                                                    "AND AvailableOnToolbar = 1 AND ModelType = :ModelType"),
                              {{"ObjectType", pObjectType}, {"ModelType", pModelType}});
    });
}

bool kClassVimoDatabase::cModObjOnToolbarWithOcc(int pObjectType, int pObjOccType, int pModelType)
{
    return countAboveZero([&] {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ObjectType = :ObjectType") +
                            occurrenceCondition(pObjOccType) +
                            QStringLiteral(" AND AvailableOnToolbar = 1 AND ModelType = :ModelType");
        if (pObjOccType < 0)
            return kfgRulesScalar(*this, sql, {{"ObjectType", pObjectType}, {"ModelType", pModelType}});
        return kfgRulesScalar(*this, sql, {{"ObjectType", pObjectType}, {"ObjOccType", pObjOccType}, {"ModelType", pModelType}});
    });
}

bool kClassVimoDatabase::cModObjGetCanCreateDef(int pModelType, int pObjectType)
{
    try {
        // The first rule in list order answers for the pair, as the loaded methodology does.
        const std::optional<int> flag = kfgRulesScalar(
            *this, QStringLiteral("SELECT CanCreateObjectDef FROM dbModelObject WHERE ModelType = :ModelType "
                                  "AND ObjectType = :ObjectType ORDER BY ListPosition"),
            {{"ModelType", pModelType}, {"ObjectType", pObjectType}});
        return flag && *flag == 1;
    } catch (...) {
        return false;
    }
}

bool kClassVimoDatabase::cModObjSetCanCreateDef(int pModelType, int pObjectType, bool pFlag)
{
    try {
        return kfgRulesExec(*this, QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = :Flag "
                                                  "WHERE ModelType = :ModelType AND ObjectType = :ObjectType"),
                            {{"Flag", pFlag ? 1 : 0}, {"ModelType", pModelType}, {"ObjectType", pObjectType}});
    } catch (...) {
        return false;
    }
}

bool kClassVimoDatabase::cModObjSetCanCreateDefDimension(int pModelType, int pDimensionType, bool pFlag)
{
    try {
        return kfgRulesExec(*this, QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = :Flag "
                                                  "WHERE ModelType = :ModelType AND ObjectType IN "
                                                  "(SELECT ObjectType FROM dbObjectType WHERE DimensionType = :DimensionType)"),
                            {{"Flag", pFlag ? 1 : 0}, {"ModelType", pModelType}, {"DimensionType", pDimensionType}});
    } catch (...) {
        return false;
    }
}

bool kClassVimoDatabase::cDimensionTypeInUse(int pDimensionType)
{
    return countAboveZero([&] {
        return kfgRulesScalar(*this, QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ObjectType IN "
                                                    "(SELECT ObjectType FROM dbObjectType WHERE DimensionType = :DimensionType)"),
                              {{"DimensionType", pDimensionType}});
    });
}

bool kClassVimoDatabase::cModTypeInUse(int pModelType)
{
    return countAboveZero([&] {
        return kfgRulesScalar(*this, QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ModelType = :ModelType"),
                              {{"ModelType", pModelType}});
    });
}
