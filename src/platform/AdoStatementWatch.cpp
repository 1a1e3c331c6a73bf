/*
 * Reports a statement to one process-wide observer before and after the driver runs it. A flag is
 * tested first, so with no observer set the statement runs without a watch being built. Otherwise
 * a watch on the stack tells the sending, starts its clock and tells the return with the time and
 * the outcome.
 */
#include "platform/AdoStatementWatch.h"

#include "platform/AdoConnection.h"

#include <QSqlQuery>

#include <functional>

#include <utility>

namespace {

AdoStatementObserver& adoStatementObserver()
{
    static AdoStatementObserver observer;
    return observer;
}

}  // namespace

std::atomic<bool> AdoStatementWatch::sObserved{false};

void adoSetStatementObserver(AdoStatementObserver pObserver)
{
    // Lowered first, so the flag does not stand true over a function that is being replaced. An
    // empty pObserver leaves it false, since an empty std::function converts to false.
    AdoStatementWatch::sObserved.store(false);
    adoStatementObserver() = std::move(pObserver);
    AdoStatementWatch::sObserved.store(bool(adoStatementObserver()));
}

AdoStatementWatch::AdoStatementWatch(AdoConnection* pConnection, const QString& pText, QVariantList pValues)
{
    if (!cObserved())
        return;
    mOn = true;
    mEvent.Connection = pConnection;
    mEvent.Text = pText;
    mEvent.Values = std::move(pValues);
    // The observer's own work (an EXPLAIN) is not the statement's time.
    adoStatementObserver()(mEvent);
    mClock.start();
}

AdoStatementWatch::~AdoStatementWatch()
{
    if (mOn)
        cEnd(false);
}

void AdoStatementWatch::cEnd(bool pDone)
{
    if (!mOn)
        return;
    // Cleared before the report: the destructor that follows an explicit cEnd then finds nothing
    // to tell, and a return is told at most once.
    mOn = false;
    mEvent.Returned = true;
    mEvent.Nanoseconds = mClock.nsecsElapsed();
    mEvent.Failed = !pDone;
    // Cleared meanwhile: nobody is told any more.
    if (cObserved())
        adoStatementObserver()(mEvent);
}

namespace {

// The driver's run goes off the interface thread where the connection says so.
bool adoWatchedRun(AdoConnection* pConnection, const std::function<bool()>& pRun)
{
    return pConnection ? pConnection->FServerRun(pRun) : pRun();
}

}  // namespace

bool AdoStatementWatch::cExec(AdoConnection* pConnection, QSqlQuery& pQuery, const QString& pText)
{
    const auto run = [&] { return pQuery.exec(pText); };
    if (!cObserved())
        return adoWatchedRun(pConnection, run);
    // If the run throws, cEnd is skipped and the watch's destructor reports the statement as
    // failed.
    AdoStatementWatch watch(pConnection, pText);
    const bool done = adoWatchedRun(pConnection, run);
    watch.cEnd(done);
    return done;
}

bool AdoStatementWatch::cExecPrepared(AdoConnection* pConnection, QSqlQuery& pQuery)
{
    const auto run = [&] { return pQuery.exec(); };
    if (!cObserved())
        return adoWatchedRun(pConnection, run);
    AdoStatementWatch watch(pConnection, pQuery.lastQuery(), pQuery.boundValues());
    const bool done = adoWatchedRun(pConnection, run);
    watch.cEnd(done);
    return done;
}
