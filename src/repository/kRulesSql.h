#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <vector>

class kClassVimoDatabase;

// Statements of the composition-rule operations: one statement with ":Name" parameters on the
// repository database object's query. Values are always bound, never joined into the text.
// A database error becomes a false/empty result with its message in LastError, as FSQLExec and
// FSQLOpen do it; any other error passes on.

struct kRulesSqlParam
{
    const char* Name;
    QVariant Value;  // a null QVariant binds NULL
};

// Runs a change; true when the database accepted it (also when no row matched).
bool kfgRulesExec(kClassVimoDatabase& pDb, const QString& pSql, std::initializer_list<kRulesSqlParam> pParams = {});

// Runs a query and returns the first field of every row as an integer (NULL reads 0);
// empty when the database refused the query.
std::optional<std::vector<int>> kfgRulesIntList(kClassVimoDatabase& pDb, const QString& pSql,
                                                std::initializer_list<kRulesSqlParam> pParams = {});

// Runs a query and returns the first field of its first row; empty when the query was refused
// or returned no row.
std::optional<int> kfgRulesScalar(kClassVimoDatabase& pDb, const QString& pSql,
                                  std::initializer_list<kRulesSqlParam> pParams = {});

// A type code as bound into the composition tables: 0 stands for "none" and is stored as NULL.
QVariant kfgRulesNullableCode(int pCode);
