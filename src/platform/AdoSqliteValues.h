#pragma once

#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;

// The value of a column of the statement's current row, as Qt's SQLite driver makes it: NULL as
// a null text, INTEGER as a 64-bit number, REAL as a double, BLOB as bytes, TEXT as a text. A
// result read this way, row after row, skips the driver's own copy of every row.
QVariant adoSqliteColumnValue(sqlite3_stmt* pStatement, int pColumn);
// The same of a column's value as sqlite3_column_value gives it.
QVariant adoSqliteValue(sqlite3_value* pValue);

// Whether SQLite's UTF-8 to UTF-16 conversion and Qt's give the same text for these bytes: well
// formed UTF-8 without a surrogate, without U+FFFE or U+FFFF (which SQLite replaces) and not
// starting with a byte order mark (which Qt drops).
bool adoSqliteUtf8AsQt(const char* pText, qsizetype pLength);
