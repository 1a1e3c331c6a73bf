#pragma once

#include <QString>
#include <QStringList>

class AdoConnection;

namespace vimotest {

// Records the statements an SQLite connection runs, with their bound values, while it lives.
class StatementLog
{
public:
    explicit StatementLog(AdoConnection& pConnection);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;
    // The statements that begin with the text.
    QStringList starting(const QString& pHead) const;

private:
    AdoConnection& mConnection;
    QStringList mStatements;
    static int onTrace(unsigned pType, void* pContext, void* pStatement, void* pText);
};

}  // namespace vimotest
