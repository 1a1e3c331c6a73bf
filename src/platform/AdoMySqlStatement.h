#pragma once

#include "platform/AdoMySqlResult.h"
#include "platform/AdoRows.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QSqlDatabase;
struct st_mysql;
struct st_mysql_stmt;

// A statement with '?' markers prepared on a MariaDB/MySQL session through the client library
// itself, beside Qt's driver. The driver prepares each text in a round trip of its own and resets
// the statement on the server before every execution: a read cost two round trips, three the first
// time. Here the first run prepares and executes in one round trip where the server allows it
// (MariaDB's direct execution), and every later run executes only: a statement whose rows were all
// read, that sent no long data and holds no cursor has nothing to reset. The values are bound as
// the driver binds them, never written into the text, and a result is read as the driver reads a
// prepared statement's: the same buffers for the same column types, the same conversions, the
// columns as the statement was prepared. A result whose columns follow a marker (their types are
// the preparation's guesses, adoMarkerInResultColumns) is prepared apart, so that its columns are
// those guesses, as the driver's are.
class AdoMySqlStatement
{
public:
    // pHandle: the session's MYSQL*, which must outlive the statement or close it first (the client
    // library then lets the statement go); pText: the statement with '?' markers.
    AdoMySqlStatement(void* pHandle, const QString& pText);
    ~AdoMySqlStatement();
    AdoMySqlStatement(const AdoMySqlStatement&) = delete;
    AdoMySqlStatement& operator=(const AdoMySqlStatement&) = delete;

    // What a run gave. Left: nothing was sent (a value of a kind left to the driver, or a server that
    // counts other markers than the text holds); Failed: the server's or the library's reason in
    // Failure; Done: Affected for a statement without rows, Columns and Rows for one with.
    struct Outcome
    {
        AdoMySqlRun Run = AdoMySqlRun::Left;
        AdoMySqlFailure Failure;
        qint64 Affected = 0;
        bool Result = false;
        std::vector<AdoMySqlColumn> Columns;
        AdoRows Rows;
    };
    // The client library's handle (a MYSQL*) of a MariaDB connection of Qt's driver while it is
    // open, else null.
    static void* cClientHandle(const QSqlDatabase& pDatabase);
    // Runs pText once on the session with pValues at its markers, in one round trip where the
    // server executes directly; what it gave in pOutcome.
    static void cRunOnce(void* pHandle, const QString& pText, const std::vector<QVariant>& pValues, Outcome& pOutcome);
    // Runs the statement with pValues at its markers, in their order. pApart: the first run
    // prepares in a round trip of its own. pPolicy: the driver's QSql::NumericalPrecisionPolicy,
    // which decides what a decimal or floating column gives. pRowRead, when set, is called after
    // each row is read.
    void cRun(const std::vector<const QVariant*>& pValues, bool pApart, int pPolicy, Outcome& pOutcome,
              const std::function<void()>& pRowRead = {});
    // Whether the statement stands prepared on the server.
    bool Prepared() const;

private:
    struct Column
    {
        QByteArray Name;
        int TypeCode = 0;
        unsigned Flags = 0;
        unsigned long Length = 0;
        int MetaType = 0;
    };
    bool FKeepColumns();
    // The value type of a column of the server's type pTypeCode with pFlags, as the driver gives it.
    static int FMetaType(int pTypeCode, unsigned pFlags);
    // The server executes a statement in the round trip of its preparation.
    bool FDirectServer() const;
    void FRead(int pPolicy, Outcome& pOutcome, const std::function<void()>& pRowRead);
    void FFailed(Outcome& pOutcome) const;

    st_mysql* mMysql = nullptr;
    st_mysql_stmt* mStatement = nullptr;
    QByteArray mText;
    // The markers the text holds: the direct execution binds its values before the server has
    // counted them, so it goes only where every '?' of the text is a marker.
    qsizetype mMarks = 0;
    // The result's columns as the statement was prepared.
    std::vector<Column> mColumns;
};
