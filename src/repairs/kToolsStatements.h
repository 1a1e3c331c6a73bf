#pragma once

#include "repository/kfgRecords.h"

#include <QString>
#include <QStringList>

class AdoQuery;

// Statements of the maintenance tools: each raises AdoError with the database's reason when it
// fails, so a command that stops at the first failure can show why and roll its work back.
namespace ktools {

// Opens the statement on the query, positioned on its first row.
void open(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// Runs the statement; the rows it affected.
int exec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {});
// The first column of every row of the open query, in its order.
QStringList column(AdoQuery* pQuery, int pColumn = 0);
// The text of a column of the current row; NULL gives "".
QString text(AdoQuery* pQuery, int pColumn);
// Every model id of the repository.
QStringList allModels(AdoQuery* pQuery);

}  // namespace ktools
