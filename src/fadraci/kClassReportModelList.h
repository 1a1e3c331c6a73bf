#pragma once

#include "repository/kfgRecords.h"

#include <QString>
#include <QStringList>

// The models a report reads: the whole project, a whole group (at any level), or a list of
// models (one model, or a model with those below it). Reports place it in their statements as
// a condition on a model-id column whose values are bound parameters, never as quoted ids.
class kClassReportModelList
{
public:
    enum class eScope { Project, Group, Models };

    void cSetProject(const QString& pDatabaseID);
    void cSetGroup(const QString& pGroupID);
    // An empty list stands for a model that has no id: it matches no model.
    void cSetModels(const QStringList& pModelIDs);

    // "<column> IN (...)" for the scope, with ":ScopeDatabaseID", ":ScopeGroupID" or
    // ":ScopeModel<n>" markers; "" for a column that is no plain identifier.
    QString cCondition(const QString& pColumn) const;
    // The values of the condition's markers.
    kSqlParams cParams() const;

    eScope Scope = eScope::Models;
    QString DatabaseID;
    QString GroupID;
    QStringList ModelIDs;
};
