#pragma once

#include "platform/AdoWaitTypes.h"

#include <QtGlobal>

#include <atomic>

// The state of the program's waits for the database that every connection shares: the hook that
// shows a wait and the pump that takes the window's events, the command's wait between its
// statements, the scopes that change how the interface thread's statements wait, the program's
// ending and the seconds after which a server counts as silent. Set through AdoConnection's static
// setters and scopes; read by the layer's own classes only.

// A wait's first try that takes longer than this shows the wait.
constexpr int kAdoWaitQuietMs = 300;
// Until then the window stands still no longer than this at a time.
constexpr int kAdoWaitBreathMs = 120;
// How often the wait's own session asks the server about the name, and how long the waiting
// thread sleeps at most between its steps.
constexpr int kAdoWaitAskMs = 100;
constexpr int kAdoWaitStepMs = 20;
// The program's own work under a box (WaitScope::Quiet) gives a statement up after this long, so
// that the box's answer acts.
constexpr qint64 kAdoQuietGiveUpMs = 1000;
// The wait's session tries to connect for this long before it begins again.
constexpr int kAdoWaitConnectSeconds = 2;

AdoWriterWaitHook& adoWriterWaitHook();
AdoWriterWaitPump& adoWriterWaitPump();
// How the program's wait stands between the statements of one command (cSetCommandWaits), and
// what its State says now (nothing shown nor given up without one).
AdoCommandWaits& adoCommandWaits();
AdoCommandWait adoCommandWait();
// The WaitScope scopes of each kind standing, and the CommandGoesOn scopes.
int& adoBoundedWaits();
int& adoQuietWaits();
int& adoNoComeBack();
int& adoCommandsGoingOn();
// The ending's deadline, in milliseconds of the steady clock (adoSteadyMs); 0: none.
std::atomic<qint64>& adoEndingDeadline();
qint64 adoSteadyMs();
// The milliseconds the ending's deadline leaves (0 once it has passed), -1 without one.
qint64 adoEndingLeftMs();
std::atomic<bool>& adoEnding();
std::atomic<int>& adoSilentSeconds();

// The refusal of a statement while another of the connection waits for the server, in the user's
// words: it may reach a box.
inline QString adoWaitsForAnother()
{
    return QStringLiteral(
        "La conexión con el repositorio espera la respuesta del servidor a otra operación; inténtelo de nuevo cuando termine");
}
