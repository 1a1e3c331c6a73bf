/*
 * Runs the composition-rule statements on the one query the database object holds, so each call
 * closes and replaces the statement before it. Results are therefore copied out and the query
 * closed before returning. An AdoError while a statement runs is kept in LastError and LastReason,
 * which a later success does not clear.
 */
#include "repository/kRulesSql.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTypes.h"
#include "repository/kClassVimoDatabase.h"
#include "util/kfgCommandStop.h"

namespace {

AdoQuery& prepared(kClassVimoDatabase& pDb, const QString& pSql, std::initializer_list<kRulesSqlParam> pParams)
{
    if (!pDb.pQuery)
        throw AdoError(QStringLiteral("The repository database object has no query"));
    AdoQuery& query = *pDb.pQuery;
    query.Close();
    query.SetSQL(pSql);
    for (const kRulesSqlParam& p : pParams) {
        AdoParam* param = query.ParamByName(QString::fromLatin1(p.Name));
        // The type is set for a null value too, so NULL is bound as an integer parameter.
        param->SetDataType(ftInteger);
        param->SetValue(p.Value);
    }
    return query;
}

}  // namespace

bool kfgRulesExec(kClassVimoDatabase& pDb, const QString& pSql, std::initializer_list<kRulesSqlParam> pParams)
{
    // Stands before the try: a missing query, or an error while the statement is set up, throws to
    // the caller instead of returning false.
    AdoQuery& query = prepared(pDb, pSql, pParams);
    try {
        query.ExecSQL();
        return true;
    } catch (const AdoError& e) {
        pDb.LastError = e.message();
        pDb.LastReason = kfgCommandStopReason(e);
        query.Close();
        return false;
    }
}

std::optional<std::vector<int>> kfgRulesIntList(kClassVimoDatabase& pDb, const QString& pSql,
                                                std::initializer_list<kRulesSqlParam> pParams)
{
    AdoQuery& query = prepared(pDb, pSql, pParams);
    try {
        query.Open();
        std::vector<int> values;
        values.reserve(query.RecordCount());
        for (query.First(); !query.Eof(); query.Next())
            values.push_back(query.Fields(0)->AsInteger());
        query.Close();
        return values;
    } catch (const AdoError& e) {
        pDb.LastError = e.message();
        pDb.LastReason = kfgCommandStopReason(e);
        query.Close();
        return std::nullopt;
    }
}

std::optional<int> kfgRulesScalar(kClassVimoDatabase& pDb, const QString& pSql,
                                  std::initializer_list<kRulesSqlParam> pParams)
{
    const auto values = kfgRulesIntList(pDb, pSql, pParams);
    // A refused query and one without rows both end here, but only the first has set LastError.
    // Rows 7 and 9 would give 7.
    if (!values || values->empty())
        return std::nullopt;
    return values->front();
}

QVariant kfgRulesNullableCode(int pCode)
{
    return pCode == 0 ? QVariant() : QVariant(pCode);
}
