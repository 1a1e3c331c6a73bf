#pragma once

#include <functional>

class AdoConnection;
class QObject;

// The work of a timer, or of a call queued by a window, that sends statements on pConnection or
// may show the user a box, beside the command the user runs: while that command waits (a
// statement of it runs off the interface thread, whose events the wait takes), holds a
// transaction open on pConnection, or while a box or the wait window stands, the work would send
// its statements in the middle of the command's (refused, or made part of its transaction) or ask
// the user in the place of the box he answers. Then pWork is kept and this returns true: it runs
// on pContext's event loop once the box has closed, the transaction has ended or the wait has
// stopped (dropped when pContext is gone by then), and pWork is meant to be the caller's handler
// again, which asks once more; once the program closes (the main services' AppClosing) it is
// dropped. False, keeping nothing, when the work may run now. A null pConnection counts the
// boxes only.
bool kfgDeferWhileBusy(QObject* pContext, AdoConnection* pConnection, std::function<void()> pWork);
// The same for work that a window's own loop runs as part of the command under way (the explorer's
// read of a project): it waits only while a statement of other work (a timer's) runs aside on
// pConnection or waits there, not for the boxes and the wait window of the command it belongs to,
// and it runs then whatever the program does meanwhile (the command waits for it).
bool kfgDeferWhileStatementRuns(QObject* pContext, AdoConnection* pConnection, std::function<void()> pWork);
// The same for a question of the program's own (the lost connection's): besides a box, any modal
// window stands in its way (a dialog the user works in, whose loop the timer's event came from):
// the question would come over it, and its answer ("NO para salir") would end the program under
// the dialog. While one shows, pWork is kept and this returns true; it runs on pContext's event
// loop once none shows (dropped once the program closes). False when none shows.
bool kfgDeferWhileModalStands(QObject* pContext, std::function<void()> pWork);
