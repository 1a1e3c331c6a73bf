/*
 * Collects an SQLite connection's statements through the library's trace callback, which gets this
 * object as its context and appends each expanded text to the list that starting() filters.
 */
#include "support/StatementLog.h"

#include "platform/AdoConnection.h"

#include <sqlite3.h>

namespace vimotest {

StatementLog::StatementLog(AdoConnection& pConnection) : mConnection(pConnection)
{
    sqlite3_trace_v2(mConnection.SqliteHandle(), SQLITE_TRACE_STMT, &StatementLog::onTrace, this);
}

StatementLog::~StatementLog()
{
    // A connection closed earlier has no handle, and so no trace to take off.
    if (mConnection.SqliteHandle())
        sqlite3_trace_v2(mConnection.SqliteHandle(), 0, nullptr, nullptr);
}

int StatementLog::onTrace(unsigned pType, void* pContext, void* pStatement, void*)
{
    if (pType != SQLITE_TRACE_STMT)
        return 0;
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(pStatement));
    // Null when SQLite lacks the memory or the text exceeds its length limit; otherwise the caller
    // frees it.
    if (expanded) {
        static_cast<StatementLog*>(pContext)->mStatements << QString::fromUtf8(expanded);
        sqlite3_free(expanded);
    }
    return 0;
}

QStringList StatementLog::starting(const QString& pHead) const
{
    QStringList found;
    for (const QString& statement : mStatements)
        if (statement.startsWith(pHead))
            found << statement;
    return found;
}

}  // namespace vimotest
