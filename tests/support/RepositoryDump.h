#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace vimotest {

// Every column of every row of every repository table (or of the tables named), each table's
// rows sorted: two dumps are equal exactly when that content is. A table that cannot be read
// adds a test failure and its name with "<unreadable>".
QString dumpRepository(const QSqlDatabase& pDatabase, const QStringList& pTables = {});

}  // namespace vimotest
