/*
 * Runs parameterised SQL on the caller's query through a kClassAdoParam made for the call, and
 * turns a refused step into an AdoError with that object's last error. open leaves its rows on the
 * query itself, which is why column and text take the same query afterwards; allModels chains the
 * two steps.
 */
#include "repairs/kToolsStatements.h"

#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRecordsShared.h"

namespace ktools {

namespace {

void prepare(kClassAdoParam& pParam, const QString& pSql, const kSqlParams& pParams)
{
    // The || stops before binding when the statement is refused, so the error text is that of the
    // step that failed.
    if (!pParam.cSetSQL_Generic(pSql) || !krecords::bindParams(pParam, pParams))
        throw AdoError(pParam.cGetLastError());
}

}  // namespace

void open(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    kClassAdoParam param(pQuery);
    prepare(param, pSql, pParams);
    if (!param.cOpen())
        throw AdoError(param.cGetLastError());
}

int exec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    kClassAdoParam param(pQuery);
    prepare(param, pSql, pParams);
    if (!param.cExec())
        throw AdoError(param.cGetLastError());
    return param.cRowsAffected();
}

QStringList column(AdoQuery* pQuery, int pColumn)
{
    QStringList values;
    // Starts again from the first row wherever the query stood, and leaves it at its end.
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
        values << text(pQuery, pColumn);
    return values;
}

QString text(AdoQuery* pQuery, int pColumn)
{
    const AdoField* field = pQuery->Fields(pColumn);
    return field->IsNull() ? QString() : field->AsString();
}

QStringList allModels(AdoQuery* pQuery)
{
    open(pQuery, QStringLiteral("SELECT ModelID FROM dbModel"));
    return column(pQuery);
}

}  // namespace ktools
