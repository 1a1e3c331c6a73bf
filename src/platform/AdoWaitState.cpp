/*
 * Keeps the process-wide state of database waits in function-local statics, each built at its
 * first use and reached through a reference. AdoConnection's static setters and scope objects
 * write it, and its static queries read it back. Scopes are counters, so they nest; the ending
 * flag, its deadline and the silent seconds are atomics, while the hooks and counters are plain
 * objects without a lock.
 */
#include "platform/AdoWaitState.h"

#include "platform/AdoConnection.h"

#include <algorithm>
#include <chrono>

AdoWriterWaitHook& adoWriterWaitHook()
{
    static AdoWriterWaitHook hook;
    return hook;
}

AdoWriterWaitPump& adoWriterWaitPump()
{
    static AdoWriterWaitPump pump;
    return pump;
}

AdoCommandWaits& adoCommandWaits()
{
    static AdoCommandWaits waits;
    return waits;
}

AdoCommandWait adoCommandWait()
{
    const AdoCommandWaits& waits = adoCommandWaits();
    return waits.State ? waits.State() : AdoCommandWait{};
}

int& adoBoundedWaits()
{
    static int scopes = 0;
    return scopes;
}

int& adoQuietWaits()
{
    static int scopes = 0;
    return scopes;
}

int& adoCommandsGoingOn()
{
    static int scopes = 0;
    return scopes;
}

int& adoNoComeBack()
{
    static int scopes = 0;
    return scopes;
}

namespace {

int& adoWaitScopes(AdoConnection::WaitScope::Kind pKind)
{
    // NoComeBack leaves the switch for the final return, so a value outside the enumeration would
    // also land on that counter.
    switch (pKind) {
    case AdoConnection::WaitScope::Bounded: return adoBoundedWaits();
    case AdoConnection::WaitScope::Quiet: return adoQuietWaits();
    case AdoConnection::WaitScope::NoComeBack: break;
    }
    return adoNoComeBack();
}

}  // namespace

std::atomic<qint64>& adoEndingDeadline()
{
    static std::atomic<qint64> deadline{0};
    return deadline;
}

qint64 adoSteadyMs()
{
    // The steady clock does not jump when the system time is changed, so a deadline keeps its
    // distance.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 adoEndingLeftMs()
{
    const qint64 deadline = adoEndingDeadline().load();
    // With a deadline of 5000, a clock at 4200 gives 800 and one at 5300 gives 0. The clamp keeps
    // a passed deadline apart from -1, which means none is set.
    return deadline == 0 ? -1 : std::max<qint64>(0, deadline - adoSteadyMs());
}

std::atomic<bool>& adoEnding()
{
    static std::atomic<bool> ending{false};
    return ending;
}

std::atomic<int>& adoSilentSeconds()
{
    static std::atomic<int> seconds{5};
    return seconds;
}

// The connection's setters and scopes of this state.

void AdoConnection::cSetWriterWaitHook(WriterWaitHook pHook)
{
    adoWriterWaitHook() = std::move(pHook);
}

void AdoConnection::cSetWriterWaitPump(WriterWaitPump pPump)
{
    adoWriterWaitPump() = std::move(pPump);
}

void AdoConnection::cSetCommandWaits(CommandWaits pWaits)
{
    adoCommandWaits() = std::move(pWaits);
}

bool AdoConnection::cCommandGivenUp()
{
    return adoCommandWait().GivenUp;
}

bool AdoConnection::cCommandCancelClicked()
{
    return adoCommandWait().Clicked;
}

void AdoConnection::cEndCommandWait(bool pByABox)
{
    // A box ends the wait whatever scopes stand; without one, a standing CommandGoesOn scope keeps
    // the wait for the statements still to come.
    if (!pByABox && adoCommandsGoingOn() > 0)
        return;
    if (adoCommandWaits().End)
        adoCommandWaits().End(pByABox);
}

bool AdoConnection::cCommandWorkWentThrough()
{
    return adoCommandWait().WorkDone;
}

void AdoConnection::cCommandWorkDone()
{
    if (adoCommandWaits().WorkDone)
        adoCommandWaits().WorkDone();
}

AdoConnection::CommandGoesOn::CommandGoesOn()
{
    ++adoCommandsGoingOn();
}

AdoConnection::CommandGoesOn::~CommandGoesOn()
{
    --adoCommandsGoingOn();
}

bool AdoConnection::cCommandGoesOn()
{
    return adoCommandsGoingOn() > 0;
}

void AdoConnection::cSetSilentSeconds(int pSeconds)
{
    // Zero and negative values become 1, so the bound is at least one second.
    adoSilentSeconds() = std::max(1, pSeconds);
}

int AdoConnection::SilentSeconds()
{
    return adoSilentSeconds().load();
}

AdoConnection::WaitScope::WaitScope(Kind pKind) : mKind(pKind)
{
    ++adoWaitScopes(mKind);
}

AdoConnection::WaitScope::~WaitScope()
{
    // mKind picks the counter the constructor raised. With two Bounded scopes nested, the inner
    // one's end leaves 1 and cProgramsOwnWork stays true.
    --adoWaitScopes(mKind);
}

bool AdoConnection::cProgramsOwnWork()
{
    return adoBoundedWaits() > 0;
}

void AdoConnection::cSetEnding(bool pEnding)
{
    adoEnding() = pEnding;
}

bool AdoConnection::cEnding()
{
    return adoEnding().load();
}

void AdoConnection::cSetEndingBoundMs(int pMilliseconds)
{
    // Stored as a point in time, not a length: 3000 set at clock 10000 gives 13000. Zero or less
    // removes the deadline.
    adoEndingDeadline() = pMilliseconds > 0 ? adoSteadyMs() + pMilliseconds : 0;
}
