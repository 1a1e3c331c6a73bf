#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

// A statement's result read from a MariaDB/MySQL connection one row at a time, through the client
// handle of Qt's driver (QSqlDriver::handle()). Qt's driver stores a whole result in the client
// before it hands over the first row, so a result of billions of rows fills the memory before
// anyone can count them; this reader holds no row that its caller does not take.

// A result column: its name, the server's type code and the value type Qt's driver gives it.
struct AdoMySqlColumn
{
    QString Name;
    int TypeCode = 0;
    int MetaType = QMetaType::QString;
};

// Why a read ended early: the server's error (number and text), or the caller's reason (number 0).
struct AdoMySqlFailure
{
    int Number = 0;
    QString Text;
};

// Runs pSql on pHandle (a MYSQL*) and passes each row, typed as Qt's driver types its values, to
// pRow, which returns an empty text to go on or the reason to stop. On a stop pKill ends the
// statement on the server (given the connection's thread id), the rows still on their way are
// dropped and the reason comes back in pFailure. True when the result was read to its end.
bool adoMySqlReadRows(void* pHandle, const QString& pSql, std::vector<AdoMySqlColumn>& pColumns,
                      const std::function<QString(QVariantList&&)>& pRow,
                      const std::function<void(unsigned long)>& pKill, AdoMySqlFailure& pFailure);

// How a statement's run through the client library ended (AdoMySqlStatement).
enum class AdoMySqlRun
{
    Left,    // nothing sent: a value is of a kind left to Qt's driver, or the markers differ
    Done,    // run
    Failed,  // the server or the client library refused it; the reason comes with it
};

// The value type Qt's driver gives a column of the server's type pTypeCode with pFlags (its
// qDecodeMYSQLType), so that a result reads alike on every road.
int adoMySqlColumnMetaType(int pTypeCode, unsigned pFlags);

// A DATETIME or TIMESTAMP as the server gives it in text (an old server's TIMESTAMP as
// yyyyMMddhhmmss), read as the driver reads it.
QDateTime adoMySqlStampOfText(QString pText);

// A text the server cut to fit its column, as the last statement's "Data truncated" note names
// it: the column and the row of the statement. A strict server notes, rather than refuses, only
// the trailing blanks it cuts (and a number rounded to its column's decimals, whose note reads
// alike).
struct AdoMySqlCut
{
    QString Column;
    qint64 Row = 0;
};

// The truncation notes of the last statement run on pHandle (a MYSQL*), read from its warnings
// when it left any. False, with the server's reason in pFailure, when they could not be read.
bool adoMySqlTruncations(void* pHandle, std::vector<AdoMySqlCut>& pCuts, AdoMySqlFailure& pFailure);
// The notes the session's last statement left (a MYSQL*).
unsigned adoMySqlWarningCount(void* pHandle);
