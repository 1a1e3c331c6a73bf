#pragma once

#include "platform/AdoSession.h"

#include <QtGlobal>

#include <functional>

class AdoStatementRunner;

// The return of a MariaDB connection's lost session: a session the network dropped, the server
// ended, or the layer ended after a wait given up is marked lost here, and the connection has it
// opened again before the next statement outside a transaction (AdoConnection::FComeBackIfLost),
// in a few bounded attempts run off the interface thread in the command's wait (a short session of
// its own asking the server first), at once or at the user's next command. It also runs a
// session's connect off the interface thread where the program shows waits, and leaves a connect
// given up to end on its own. It works on the session and the runner below the connection, never
// on the connection itself: the connection hands it the open of each attempt.
class AdoComeBack
{
public:
    AdoComeBack(AdoSession& pSession, AdoStatementRunner& pRunner);
    AdoComeBack(const AdoComeBack&) = delete;
    AdoComeBack& operator=(const AdoComeBack&) = delete;

    // The user's presses of a key or a mouse button anywhere in the program, counted from the first
    // call on (AdoConnection::cUserInputTurns).
    static quint64 cInputTurns();

    // The session is lost to the connection (ended by the layer, or found gone): it comes back
    // before the next statement outside a transaction.
    // pAtNextTurn: the layer ended a session whose server did not answer, or could not open it
    // again: the command's later statements would wait for that server again, so it comes back at
    // the user's next command (a key or a mouse button pressed since), not within this one.
    void FMarkLost(bool pAtNextTurn = false);
    // The connection opened: nothing is to come back.
    void FOpened() { mLost = false; }
    // The session was lost and has not come back yet.
    bool Lost() const { return mLost; }
    // Whether it may come back now: not when attempts failed a moment ago, at the same input turn.
    bool FDueNow() const;
    // Sessions opened again after a loss, over the connection's life.
    quint64 ComeBacks() const { return mComeBacks; }
    // The attempts of a come-back, in one wait: up to pAttempts (0: until one has, or the wait is
    // given up), pPauseMs apart, each asking the server first at the session's last address (as
    // pUser, pPassword, pDatabase would log in) and then opening the session through
    // pOpen(pConnectSeconds); true once one has, counted. The session stays lost until then.
    bool FAttempts(const std::function<bool(int pConnectSeconds)>& pOpen, const QString& pUser, const QString& pPassword,
                   const QString& pDatabase, int pConnectSeconds, int pPauseMs, int pAttempts);
    // The driver's connect of a session (AdoSession::Opening::Connect), off the interface thread
    // while the program shows waits; pDelayMs first (a later attempt of a come-back).
    AdoSession::ConnectEnd FOpenAside(const std::function<bool()>& pConnect, int pDelayMs);

private:
    AdoSession& mSession;
    AdoStatementRunner& mRunner;
    // The session is to be opened again before the next statement.
    bool mLost = false;
    // The user's input events counted when the session was lost: it comes back once he has given
    // another.
    quint64 mLostAtTurn = 0;
    // The last come-back's attempts all failed, at the input turn mLostAtTurn.
    bool mComeBackFailed = false;
    quint64 mComeBacks = 0;
};
