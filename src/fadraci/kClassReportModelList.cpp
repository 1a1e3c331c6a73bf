/*
 * Turns a choice of project, group or explicit models into an SQL condition on a model-id column
 * and the values for its markers. Each setter stores the scope and its own id and leaves the ids
 * of the other scopes as they were. cCondition and cParams both branch on that scope, so a
 * statement must take the two without a setter call between them.
 */
#include "fadraci/kClassReportModelList.h"

namespace {

const QString kScopeModelPrefix = QStringLiteral("ScopeModel");

// The ids of a model list: an empty list binds one empty id, which no model has.
QStringList reportModelIds(const QStringList& pIds)
{
    return pIds.isEmpty() ? QStringList{QString()} : pIds;
}

}  // namespace

void kClassReportModelList::cSetProject(const QString& pDatabaseID)
{
    Scope = eScope::Project;
    DatabaseID = pDatabaseID;
}

void kClassReportModelList::cSetGroup(const QString& pGroupID)
{
    Scope = eScope::Group;
    GroupID = pGroupID;
}

void kClassReportModelList::cSetModels(const QStringList& pModelIDs)
{
    Scope = eScope::Models;
    ModelIDs = pModelIDs;
}

QString kClassReportModelList::cCondition(const QString& pColumn) const
{
    // A column name cannot be bound as a parameter and goes into the statement text itself, hence
    // the check.
    if (!kfgIsValidIdentifier(pColumn))
        return QString();
    switch (Scope) {
    case eScope::Project:
        return pColumn
               + QStringLiteral(" IN (SELECT ModelID FROM dbModel WHERE GroupID IN"
                                " (SELECT GroupID FROM dbGroup WHERE DatabaseID = :ScopeDatabaseID))");
    case eScope::Group:
        return pColumn + QStringLiteral(" IN (SELECT ModelID FROM dbModel WHERE GroupID = :ScopeGroupID)");
    case eScope::Models:
        break;
    }
    // cParams uses the same id list and prefix, which keeps markers and values in step.
    const QStringList ids = reportModelIds(ModelIDs);
    return kfgSQLInCondition(pColumn, &ids, kScopeModelPrefix);
}

kSqlParams kClassReportModelList::cParams() const
{
    switch (Scope) {
    case eScope::Project:
        return {{QStringLiteral("ScopeDatabaseID"), DatabaseID}};
    case eScope::Group:
        return {{QStringLiteral("ScopeGroupID"), GroupID}};
    case eScope::Models:
        break;
    }
    return kfgInConditionParams(reportModelIds(ModelIDs), kScopeModelPrefix);
}
