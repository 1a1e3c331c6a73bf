#pragma once

#include "platform/AdoConnection.h"

#include <QtGlobal>

#include <functional>

class AdoError;

// The return of a MariaDB connection's lost session: a session the network dropped, the server
// ended, or the layer ended after a wait given up is marked lost and opened again before the next
// statement outside a transaction, in a few bounded attempts run off the interface thread in the
// command's wait (a short session of its own asking the server first), at once or at the user's
// next command; the program then renews what it keeps alive on the session (the come-back hook).
// It also opens a session off the interface thread where the program shows waits, and leaves a
// connect given up to end on its own.
class AdoComeBack
{
public:
    explicit AdoComeBack(AdoConnection& pConnection);
    AdoComeBack(const AdoComeBack&) = delete;
    AdoComeBack& operator=(const AdoComeBack&) = delete;

    // Called on the interface thread once a lost session has come back (AdoConnection::cSetComeBackHook).
    static void cSetHook(AdoConnection::ComeBackHook pHook);

    // Before a statement of the interface thread outside a transaction: a MariaDB session found
    // gone (the network dropped it, the server restarted or ended it; the socket says so before the
    // statement is sent) is opened again first, whatever the user's turn; one the layer ended (a
    // wait given up on a silent server) or could not open again, at the user's next command (a key
    // or a mouse button pressed since). Up to three attempts a second apart, each bounded, run off
    // the interface thread in the command's wait, where the program shows waits (a wait hook is
    // installed; an engine without one repairs its connection itself), a short session of its own
    // asking the server first. Not in a command given up, a program that ends, or the program's own
    // work (a timer's, which repairs the connection itself). A connection that stays out of reach
    // fails its statement as a closed one does (kAdoNotOpen).
    void FComeBackIfLost();
    // A statement outside a transaction that failed because the session went: the session is
    // opened again as above, and true when the statement may then be sent once more (pMayRunAgain:
    // it only reads, so running it twice changes nothing; a write only where the client library
    // could not send it). False leaves the failure as it is, the session to come back at the next
    // statement.
    bool FComeBackAfterFailure(const AdoError& pError, bool pMayRunAgain);
    // AdoConnection::cComeBack: opens the session again now, whatever the user's turn.
    bool cComeBack(int pConnectSeconds, int pPauseMs, int pAttempts);
    // The session is lost to this connection (ended by the layer, or found gone): it comes back
    // before the next statement outside a transaction (FComeBackIfLost).
    // pAtNextTurn: the layer ended a session whose server did not answer, or could not open it
    // again: the command's later statements would wait for that server again, so it comes back at
    // the user's next command (a key or a mouse button pressed since), not within this one.
    void FMarkLost(bool pAtNextTurn = false);
    // The connection opened: nothing is to come back.
    void FOpened() { mLost = false; }
    // The session was lost and has not come back yet.
    bool Lost() const { return mLost; }
    // Sessions opened again after a loss, over the connection's life.
    quint64 ComeBacks() const { return mComeBacks; }
    // The driver's open, off the interface thread while the program shows waits; pDelayMs first
    // (a later attempt of a come-back).
    bool FOpenAside(const std::function<bool()>& pOpen, int pDelayMs);

private:
    // A connect given up while under way: it ends on a thread of its own, this connection closed.
    void FAbandonOpen();
    // Whether a lost session may be opened again here and now (the interface thread, outside a
    // transaction, a command not given up, the program not ending...).
    bool FComeBackAllowed() const;
    // Opens the lost session again in pAttempts attempts (0: until it has, or the wait is given
    // up), pPauseMs apart, each connecting within pConnectSeconds, off the interface thread in the
    // command's wait; false when it stays out of reach.
    bool FComeBack(int pConnectSeconds, int pPauseMs, int pAttempts);

    AdoConnection& mConnection;
    // The session is to be opened again before the next statement (FComeBackIfLost).
    bool mLost = false;
    // The user's input events counted when the session was lost: it comes back once he has given
    // another.
    quint64 mLostAtTurn = 0;
    // The last come-back's attempts all failed, at the input turn mLostAtTurn.
    bool mComeBackFailed = false;
    quint64 mComeBacks = 0;
    bool mInComeBackHook = false;
};
