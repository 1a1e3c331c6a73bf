/*
 * Tells whether a table can be read by opening a SELECT on it that returns no rows; any failure
 * gives false, so false alone does not prove that the table is absent.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"

namespace {

// The name becomes part of the SQL text, where no parameter can stand: "dbo.dbUser" passes, "db
// User" does not.
bool isPlainTableName(const QString& pTable)
{
    if (pTable.isEmpty())
        return false;
    for (const QChar character : pTable) {
        const char16_t code = character.unicode();
        const bool plain = (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
                           (code >= u'0' && code <= u'9') || code == u'_' || code == u'.';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace

bool kfgTableExists(AdoQuery* pQuery, const QString& pTable)
{
    if (pQuery == nullptr || !isPlainTableName(pTable))
        return false;
    try {
        // No row is needed, only whether the table opens; the result is read into memory whole.
        pQuery->SetSQL(QStringLiteral("SELECT 'XX' FROM ") + pTable + QStringLiteral(" WHERE 1 = 0"));
        pQuery->Open();
        return true;
    } catch (...) {
        return false;
    }
}
