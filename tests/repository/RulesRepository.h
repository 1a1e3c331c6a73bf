#pragma once

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// A fresh repository with every table, on SQLite or on the test MariaDB server, with the
// repository database object bound to it and a second plain Qt connection ("reader") through
// which tests prepare data and read back what the object wrote.
enum class RulesBackend { SQLite, MariaDB };

class RulesRepository
{
public:
    explicit RulesRepository(RulesBackend pBackend);
    ~RulesRepository();
    RulesRepository(const RulesRepository&) = delete;
    RulesRepository& operator=(const RulesRepository&) = delete;

    bool Ready = false;
    QString Problem;
    RulesBackend Backend;
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> Query;
    kClassVimoDatabase Database;

    // Runs a statement on the reader connection; false with the reason in Problem.
    bool exec(const QString& pSql);
    // Runs statements on the reader connection in one transaction.
    bool execAll(const QStringList& pSql);
    // First field of the first row as an integer; -1 when the query fails or has no row.
    int scalar(const QString& pSql);
    // Every row of a query, all fields as integers (NULL as -1).
    std::vector<std::vector<int>> rows(const QString& pSql);
    // A trigger that refuses one kind of statement on a table where the condition on the row
    // (NEW./OLD. columns) holds; the same meaning on both databases.
    bool refuse(const QString& pTrigger, const QString& pTable, const QString& pEvent, const QString& pCondition);

private:
    QSqlDatabase reader();
    QString mReaderName;
    QString mMariaDbName;
};
