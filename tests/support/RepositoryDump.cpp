#include "RepositoryDump.h"

#include "repository/kRepositorySchema.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace vimotest {

QString dumpRepository(const QSqlDatabase& pDatabase, const QStringList& pTables)
{
    QStringList names = pTables;
    if (names.isEmpty())
        for (const kTableDef& table : kfgRepositoryTables())
            names << QString::fromUtf16(table.Name);
    QStringList tables;
    for (const QString& name : names) {
        QSqlQuery query(pDatabase);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT * FROM ") + name)) {
            ADD_FAILURE() << "dump " << name.toStdString() << ": " << query.lastError().text().toStdString();
            tables << name + QStringLiteral(": <unreadable>");
            continue;
        }
        QStringList names;
        const QSqlRecord record = query.record();
        for (int field = 0; field < record.count(); ++field)
            names << record.fieldName(field) + QLatin1Char('=');
        QStringList rows;
        while (query.next()) {
            QString row;
            for (int field = 0; field < names.size(); ++field) {
                const QVariant value = query.value(field);
                row += (field ? QStringLiteral("|") : QString()) + names[field]
                       + (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            rows << row;
        }
        rows.sort();
        tables << name + QStringLiteral(":\n") + rows.join(QLatin1Char('\n'));
    }
    return tables.join(QLatin1Char('\n'));
}

}  // namespace vimotest
