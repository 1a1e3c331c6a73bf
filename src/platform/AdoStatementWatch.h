#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>

class AdoConnection;
class QSqlQuery;

// A statement the layer sends on a connection, as a diagnostic sees it: told once just before it
// goes to the driver (Returned false) and once when the driver gives it back (Returned true,
// with its time). The text is the one the driver gets, after the layer's rewriting (markers as
// '?', Access forms for SQLite, a server's time bound); the values are those bound at its markers,
// in their order. The driver's transaction calls are told as the statements they stand for
// ("BEGIN", "COMMIT", "ROLLBACK"; a writer's "BEGIN IMMEDIATE" on SQLite).
struct AdoStatementEvent
{
    AdoConnection* Connection = nullptr;
    QString Text;
    QVariantList Values;
    bool Returned = false;
    // Returned: the nanoseconds from the sending to the return (a read's rows included; a forward
    // pass returns at its last row or when it is given up), and whether the database refused it.
    qint64 Nanoseconds = 0;
    bool Failed = false;
};

// Tells the observer each statement the program sends, on every connection, from the thread that
// sends it. A diagnostic (the census of plans): unset by default, and then the layer only tests a
// flag per statement. Told of a sending, the observer may run statements of its own on the
// event's connection through QSqlQuery (they are not told); never when told of a return, since
// what follows may read the session's state that the statement left (a server's notes). It is
// set and cleared while no statement runs.
using AdoStatementObserver = std::function<void(const AdoStatementEvent&)>;
void adoSetStatementObserver(AdoStatementObserver pObserver);

// One statement's report to the observer, for the layer's paths that send statements: the
// sending when made, the return at cEnd (or, unended, as a failure when it goes).
class AdoStatementWatch
{
public:
    static bool cObserved() { return sObserved.load(std::memory_order_relaxed); }

    AdoStatementWatch(AdoConnection* pConnection, const QString& pText, QVariantList pValues = {});
    ~AdoStatementWatch();
    AdoStatementWatch(const AdoStatementWatch&) = delete;
    AdoStatementWatch& operator=(const AdoStatementWatch&) = delete;

    void cEnd(bool pDone);

    // A text run by the driver on pQuery, and pQuery's prepared statement run with its bound
    // values, each told; what QSqlQuery::exec returns.
    static bool cExec(AdoConnection* pConnection, QSqlQuery& pQuery, const QString& pText);
    static bool cExecPrepared(AdoConnection* pConnection, QSqlQuery& pQuery);

private:
    friend void adoSetStatementObserver(AdoStatementObserver pObserver);
    static std::atomic<bool> sObserved;

    bool mOn = false;
    AdoStatementEvent mEvent;
    QElapsedTimer mClock;
};
