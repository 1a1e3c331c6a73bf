/*
 * Turns the content of repository tables into one text that tests can compare. For each table it
 * runs one query, writes every row as name=value cells, sorts the rows and puts them under the
 * table's name; tables keep the order they were given in or that of the schema.
 */
#include "RepositoryDump.h"

#include "repository/kRepositorySchema.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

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
            // Recorded as a non-fatal failure, so the remaining tables are still dumped.
            ADD_FAILURE() << "dump " << name.toStdString() << ": " << query.lastError().text().toStdString();
            tables << name + QStringLiteral(": <unreadable>");
            continue;
        }
        // From here to the end of the loop body this name means the table's columns, not the
        // tables being walked.
        QStringList names;
        const QSqlRecord record = query.record();
        for (int field = 0; field < record.count(); ++field)
            names << record.fieldName(field) + QLatin1Char('=');
        // Each row is written into one string in place: the temporaries of concatenating every
        // cell cost the sanitizer build most of the dump (several dumps a case in some tests).
        QStringList rows;
        // The longest row so far, reserved for the next one so that it seldom has to grow.
        qsizetype width = 0;
        while (query.next()) {
            QString row;
            row.reserve(width);
            for (int field = 0; field < names.size(); ++field) {
                if (field)
                    row += QLatin1Char('|');
                row += names[field];
                const QVariant value = query.value(field);
                // Written out so that NULL and an empty text stay different in the dump.
                if (value.isNull())
                    row += QLatin1String("<null>");
                else
                    row += value.toString();
            }
            width = std::max(width, row.size());
            rows << std::move(row);
        }
        rows.sort();
        tables << name + QStringLiteral(":\n") + rows.join(QLatin1Char('\n'));
    }
    return tables.join(QLatin1Char('\n'));
}

}  // namespace vimotest
