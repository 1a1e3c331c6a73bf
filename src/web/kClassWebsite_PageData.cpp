// What the content pages read: the scope's model and object statements and their parameters,
// the set of objects that get a page, the model lookups and the tests on a row.
#include "web/kClassWebsite.h"

#include "files/kClassFileImport.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <algorithm>

namespace {

// Builds the SQL for the models and objects of the chosen scope, binds its parameters, and answers
// from the results whether a model or object has a page. Statement text and binding are separate
// methods that branch on the same Scope values, so a change to one needs the same change in the
// other. The rebuild methods run the statements and fill ModelPageSet and ObjectSet with
// upper-case ids, and the published tests later only look ids up there. Those sets must therefore
// be rebuilt before links are written. Single-model lookups go through a cache instead.
const QString modelIdParam = QStringLiteral("ModelID");

// Model types whose models may have swimlanes.
bool pageDataLaneModelType(int pType)
{
    // Both ends of the range count: 233 and 236 pass, 237 does not.
    return pType == 20 || pType == 150 || (pType >= 233 && pType <= 236);
}

// The column of the current row as a whole number; false when the row has no such column.
bool pageDataInteger(AdoQuery* pQuery, const QString& pColumn, int& pValue)
{
    const AdoField* field = pQuery->FindField(pColumn);
    if (!field)
        return false;
    // Written only when the column exists, so on false the caller's variable keeps its old value.
    pValue = field->AsInteger();
    return true;
}

// A model's value from the cache, else from the one row the statement gives for the id, which
// is then cached; the failure value when there is not exactly one row or a step fails.
template <typename T, typename Read>
T pageDataModelLookup(kClassWebsite& pEngine, std::map<QString, T>& pCache, kClassAdoParam* pParam, AdoQuery* pQuery,
                      const QString& pSql, const QString& pModelID, T pFailure, Read pRead)
{
    try {
        // Keys are upper-case, so the same id in another letter case finds the cached entry.
        const QString key = kfgUpperCaseChars(pModelID);
        const auto cached = pCache.find(key);
        if (cached != pCache.end())
            return cached->second;
        // A cached answer needs no connection. Otherwise the connection is checked first and the
        // datasets are bound to it before the parameter object and query are used.
        if (!pEngine.FDatabase_KeepAlive(false, 15000))
            return pFailure;
        pEngine.FDatasets_Rebind();
        // The order matters: the old statement is reset, the new one set, then its parameter
        // bound, then the query opened. The first step that fails ends the chain.
        if (!pParam || !pParam->cReset() || !pParam->cSetSQL_Generic(pSql)
            || !pParam->cSetParamString(modelIdParam, pModelID, false) || !pEngine.FQuery_Reopen(pQuery, pParam)
            || pParam->cQuantRecords() != 1)
            return pFailure;
        const T value = pRead(pParam);
        // Only a value that was read is cached. A failure is not, so the next call for the same id
        // asks the database again.
        pCache[key] = value;
        return value;
    } catch (...) {
        return pFailure;
    }
}

}  // namespace

// Binds ModelID0, ModelID1 and so on, first through ModelPathList, then through ModelList.
// FSQL_ModelIdList writes as many references as the two lists have entries together, so both
// methods must count the same lists. Two path ids and one list id fill ModelID0 to ModelID2.
bool kClassWebsite::FQuery_SetModelParams(kClassAdoParam* pParam)
{
    if (!pParam)
        return false;
    int number = 0;
    for (const QStringList* list : {&ModelPathList, &ModelList})
        for (const QString& id : *list)
            if (!pParam->cSetParamString(modelIdParam + QString::number(number++), id, false))
                return false;
    return true;
}

// Gives the condition without a table alias, because the callers put "M." in front of it. Three
// ids give "ModelID IN (:ModelID0, :ModelID1, :ModelID2)". The ids themselves never enter the
// text, only parameter references.
bool kClassWebsite::FSQL_ModelIdList(QString& pCondition)
{
    try {
        pCondition.clear();
        const qsizetype count = ModelPathList.size() + ModelList.size();
        // An empty IN list is not valid SQL, so no ids means false, and the callers then return an
        // empty statement.
        if (count == 0)
            return false;
        if (count == 1) {
            pCondition = QStringLiteral("ModelID = :ModelID0");
            return true;
        }
        QStringList references;
        references.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            references << QStringLiteral(":ModelID") + QString::number(i);
        pCondition = QStringLiteral("ModelID IN (") + references.join(QStringLiteral(", ")) + u')';
        return true;
    } catch (...) {
        pCondition.clear();
        return false;
    }
}

// Besides the scope's own parameters, this statement needs HorzLaneType and VertLaneType bound.
// The column aliases are a contract with FWrite_ModelPages, which stops with an error message when
// one is missing.
QString kClassWebsite::FSQL_ModelRows()
{
    const QString scope = FSQL_ModelScope();
    if (scope.isEmpty())
        return QString();
    // Parent name and lane counts are subqueries, not joins, so a model without a parent or
    // without lanes still gives its one row, with a null ParentName or a count of 0.
    const QString select =
        QStringLiteral("SELECT G.Name AS GroupName, M.Name AS ModelName, M.ModelIDParent AS ParentModelID")
        + QStringLiteral(", M.ModelID AS ModelID, M.ModelLevel AS ModelLevel, M.ModelType AS ModelType")
        + QStringLiteral(", (SELECT P.Name FROM dbModel P WHERE P.ModelID = M.ModelIDParent) AS ParentName")
        + QStringLiteral(", (SELECT COUNT(H.ModelID) FROM dbObjectOcc H WHERE H.ModelID = M.ModelID AND "
                         "H.ObjectOccType = :HorzLaneType) AS HorzLaneCount")
        + QStringLiteral(", (SELECT COUNT(V.ModelID) FROM dbObjectOcc V WHERE V.ModelID = M.ModelID AND "
                         "V.ObjectOccType = :VertLaneType) AS VertLaneCount");
    return select + scope + QStringLiteral(" ORDER BY G.Name ASC, M.ModelLevel ASC, M.Name ASC ");
}

// The FROM and WHERE part shared by FSQL_ModelRows and FModelPageSet_Rebuild, so that the pages
// written and the pages that links may target come from the same condition. It starts with a blank
// because it is appended directly to a select list. An empty result means there is nothing to
// select.
QString kClassWebsite::FSQL_ModelScope()
{
    const QString from = QStringLiteral(" FROM dbGroup G, dbModel M");
    switch (Scope) {
    case 1:
        return from + QStringLiteral(" WHERE G.DatabaseID = :DatabaseID") + QStringLiteral(" AND G.GroupID = M.GroupID");
    case 2:
        // A group without its submodels is selected by GroupID. With them, the scope is the
        // explicit id list, as for scopes 3 and 4.
        if (!FlagGroupSubModels)
            return from + QStringLiteral(" WHERE G.GroupID = :GroupID") + QStringLiteral(" AND G.GroupID = M.GroupID");
        [[fallthrough]];
    case 3:
    case 4: {
        QString condition;
        if (!FSQL_ModelIdList(condition))
            return QString();
        return from + QStringLiteral(" WHERE G.GroupID = M.GroupID") + QStringLiteral(" AND M.") + condition;
    }
    default:
        return QString();
    }
}

bool kClassWebsite::FModelPageSet_Rebuild(AdoQuery* pQuery)
{
    // Cleared before anything can fail, so after a false return no ids of an earlier run remain.
    ModelPageSet.clear();
    const QString scope = FSQL_ModelScope();
    // A scope without models is no error: the set stays empty and no model counts as having a
    // page.
    if (scope.isEmpty())
        return true;
    kClassAdoParam* param = nullptr;
    if (!FQuery_Prepare(pQuery, QStringLiteral("SELECT M.ModelID AS ModelID") + scope, param)
        || !FScope_BindParams(param) || !FQuery_Reopen(pQuery, param))
        return false;
    const int count = pQuery->RecordCount();
    for (int row = 0; row < count; ++row) {
        ModelPageSet.insert(kfgUpperCaseChars(pQuery->FieldByName(QStringLiteral("ModelID"))->AsString()));
        pQuery->Next();
    }
    return true;
}

QString kClassWebsite::FSQL_ObjectRows()
{
    // Description, the three links and the two model ids are selected because FRow_HasContent
    // tests them.
    const QString select = QStringLiteral("SELECT dbObject.ObjectID, dbObject.ObjectType, dbObject.Name")
                           + QStringLiteral(", dbObject.Description, dbObject.Link1, dbObject.Link2, dbObject.Link3, "
                                            "dbObject.ModelIDChild, dbObject.ModelIDAlloc")
                           + QStringLiteral(" FROM dbObject");
    // EXISTS gives an object once, however many occurrences it has in the models. The parenthesis
    // stays open here, and each branch that uses this text closes it after adding its own
    // condition.
    const QString inModels = QStringLiteral(" WHERE EXISTS (SELECT O.ObjectID FROM dbObjectOcc O, dbModel M")
                             + QStringLiteral(" WHERE O.ObjectID = dbObject.ObjectID")
                             + QStringLiteral(" AND O.ModelID = M.ModelID");
    switch (Scope) {
    case 1:
        // For a whole project the object must belong to one of its groups and occur in at least
        // one model.
        return select
               + QStringLiteral(" WHERE dbObject.GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)")
               + QStringLiteral(" AND EXISTS (SELECT dbObjectOcc.ObjectID FROM dbObjectOcc WHERE dbObjectOcc.ObjectID "
                                "= dbObject.ObjectID)");
    case 2:
        if (!FlagGroupSubModels)
            return select + inModels + QStringLiteral(" AND M.GroupID = :GroupID)");
        [[fallthrough]];
    case 3:
    case 4: {
        QString condition;
        if (!FSQL_ModelIdList(condition))
            return QString();
        return select + inModels + QStringLiteral(" AND M.") + condition + u')';
    }
    default:
        return QString();
    }
}

// Must bind exactly what the scope's statements refer to: DatabaseID, GroupID or the numbered
// model ids. Other scopes have no parameters, so there is nothing to bind and the result is true.
bool kClassWebsite::FScope_BindParams(kClassAdoParam* pParam)
{
    if (!pParam)
        return false;
    switch (Scope) {
    case 1:
        return pParam->cSetParamString(QStringLiteral("DatabaseID"), DatabaseID, false);
    case 2:
        if (!FlagGroupSubModels)
            return pParam->cSetParamString(QStringLiteral("GroupID"), GroupID, false);
        [[fallthrough]];
    case 3:
    case 4:
        return FQuery_SetModelParams(pParam);
    default:
        return true;
    }
}

bool kClassWebsite::FObjectSet_Rebuild()
{
    ObjectSet.clear();
    // Without object pages the empty set is the right result, and no query is run.
    if (!FlagObjProperties)
        return true;
    kClassAdoParam* param = nullptr;
    // Uses pQueryModel, so rows still open there are lost. FWrite_ModelPages copies its rows and
    // closes the query before it calls this.
    if (!FQuery_Prepare(pQueryModel, FSQL_ObjectRows(), param) || !FScope_BindParams(param)
        || !FQuery_Reopen(pQueryModel, param))
        return false;
    const int count = pQueryModel->RecordCount();
    for (int row = 0; row < count; ++row) {
        const QString id = pQueryModel->FieldByName(QStringLiteral("ObjectID"))->AsString();
        const int type = pQueryModel->FieldByName(QStringLiteral("ObjectType"))->AsInteger();
        // The id check comes last because it can log a warning, which should concern only objects
        // that would otherwise get a page.
        if (!id.isEmpty() && FRow_HasContent(pQueryModel, type) && FId_IsSafe(id))
            ObjectSet.insert(kfgUpperCaseChars(id));
        pQueryModel->Next();
    }
    return true;
}

// Returns 0 on failure as well as for a stored 0, so a caller cannot tell the two apart.
int kClassWebsite::FModel_GetType(AdoQuery* pQuery, const QString& pModelID)
{
    return pageDataModelLookup<int>(*this, ModelTypeMap, FParam_For(pQuery), pQuery,
                                    QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = :ModelID"), pModelID, 0,
                                    [](kClassAdoParam* pParam) { return pParam->cGetValueInteger(QStringLiteral("ModelType")); });
}

QString kClassWebsite::FModel_GetTypeDescription(AdoQuery* pQuery, const QString& pModelID)
{
    return pageDataModelLookup<QString>(
        *this, ModelTypeTextMap, FParam_For(pQuery), pQuery,
        QStringLiteral("SELECT T.Description") + QStringLiteral(" FROM dbModel M, dbModelType T")
            + QStringLiteral(" WHERE M.ModelID = :ModelID") + QStringLiteral(" AND M.ModelType = T.ModelType"),
        pModelID, QString(), [](kClassAdoParam* pParam) { return pParam->cGetValueString(QStringLiteral("Description")); });
}

// pHorizontal is set only when the result is true. Horizontal lanes are tested first and win: with
// 2 horizontal and 3 vertical lanes it becomes true.
bool kClassWebsite::FRow_LaneCounts(AdoQuery* pQuery, int pModelType, bool& pHorizontal)
{
    if (!pageDataLaneModelType(pModelType) || !pQuery)
        return false;
    int count = 0;
    if (pageDataInteger(pQuery, QStringLiteral("HorzLaneCount"), count) && count > 0) {
        pHorizontal = true;
        return true;
    }
    if (pageDataInteger(pQuery, QStringLiteral("VertLaneCount"), count) && count > 0) {
        pHorizontal = false;
        return true;
    }
    return false;
}

bool kClassWebsite::FRow_HasContent(AdoQuery* pQuery, int pObjectType)
{
    const auto end = ShapeObjectTypes.begin() + ShapeObjectTypeCount;
    // Types outside the shape list have content whatever their row holds. Only shapes must prove
    // it through a column below.
    if (std::find(ShapeObjectTypes.begin(), end, pObjectType) == end)
        return true;
    if (!pQuery)
        return false;
    for (const QString& column : {QStringLiteral("Description"), QStringLiteral("Link1"), QStringLiteral("Link2"),
                                  QStringLiteral("Link3"), QStringLiteral("ModelIDChild"), QStringLiteral("ModelIDAlloc")}) {
        const AdoField* field = pQuery->FindField(column);
        // One character is not enough: a description of "-" leaves the shape without a page, "ab"
        // gives it one.
        if (field && !field->IsNull() && field->AsString().size() >= 2)
            return true;
    }
    return false;
}

// A whole project's models and objects count only when their pages are written: a sub-level id
// that names no model, a model or object of another project and a shape without content have
// none, and a link to them would lead the visitor to a missing file.
bool kClassWebsite::FModel_IsPublished(const QString& pModelID)
{
    try {
        if (!FModel_HasPage(pModelID))
            return false;
        // ModelPageSet already covers the whole project here. Scopes 2 to 4 also require the model
        // in ModelSet.
        if (Scope == 1)
            return true;
        if (Scope >= 2 && Scope <= 4)
            return ModelSet.count(kfgUpperCaseChars(pModelID)) > 0;
        return false;
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::FModel_HasPage(const QString& pModelID)
{
    try {
        return FId_IsSafe(pModelID) && ModelPageSet.count(kfgUpperCaseChars(pModelID)) > 0;
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::FObject_IsPublished(const QString& pObjectID)
{
    try {
        if (!FlagObjProperties || !FId_IsSafe(pObjectID))
            return false;
        return ObjectSet.count(kfgUpperCaseChars(pObjectID)) > 0;
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::FId_IsSafe(const QString& pId)
{
    if (kClassFileImport::FIsValidId(pId))
        return true;
    // The insert succeeds only the first time, so each bad id is logged once, in whatever letter
    // case it returns. An empty id is refused silently.
    if (!pId.isEmpty() && UnsafeIds.insert(kfgUpperCaseChars(pId)).second)
        kfgLogWarning(QStringLiteral("Web site: no page, area or link for the id \"") + pId
                      + QStringLiteral("\", which is not a repository id."));
    return false;
}

void kClassWebsite::FFile_Failed(const QString& pPath)
{
    // Recording a path does not stop the run: after a failed page, FWrite_ModelPages goes on to
    // the next model.
    FailedFiles << pPath;
}
