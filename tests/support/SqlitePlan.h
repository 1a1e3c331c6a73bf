#pragma once

#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace vimotest {

// The steps of SQLite's plan for pSql (a statement with named markers, as a query holds it), each
// marker read as the literal pValues gives it (NULL for one not given): "SEARCH dbObject USING
// INDEX ...", "SCAN ...". Empty when the plan cannot be asked.
inline QStringList sqlitePlan(const QSqlDatabase& pDatabase, QString pSql, const QMap<QString, QString>& pValues)
{
    static const QRegularExpression marker(QStringLiteral(":(\\w+)"));
    QString sql;
    qsizetype last = 0;
    for (auto it = marker.globalMatch(pSql); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        sql += pSql.mid(last, match.capturedStart() - last) + pValues.value(match.captured(1), QStringLiteral("NULL"));
        last = match.capturedEnd();
    }
    sql += pSql.mid(last);
    QSqlQuery plan(pDatabase);
    QStringList steps;
    if (!plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        return steps;
    while (plan.next())
        steps << plan.value(3).toString();
    return steps;
}

}  // namespace vimotest
