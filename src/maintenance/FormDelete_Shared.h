#pragma once
// Helpers the deletion's source files share.

#include "platform/AdoError.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QRegularExpression>
#include <QString>

// Rows not marked yet; an empty CreationGUID counts as not marked.
inline const QString kMarkNotGUID = QStringLiteral("(CreationGUID IS NULL OR CreationGUID<>:MarkGUID)");
inline const QString kMarkNotPoints = QStringLiteral("(QuantPoints IS NULL OR QuantPoints<>:MarkPoints)");

// The parameters whose markers the statement holds: the batch helpers bind every one they get.
inline kSqlParams deleteUsedParams(const QString& pSql, const kSqlParams& pParams)
{
    kSqlParams used;
    for (const kSqlParam& param : pParams)
        if (pSql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(param.Name)))))
            used.append(param);
    return used;
}

// A batch statement's work, its failure logged as the single statements log theirs.
template <typename Work>
auto deleteLoggedBatch(const QString& pSql, Work pWork)
{
    try {
        return pWork();
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on query ") + pSql + QStringLiteral("\r\n") + error.message());
        throw;
    }
}
