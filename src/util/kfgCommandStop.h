#pragma once

#include <QString>

#include <exception>

class AdoError;

// How a command that the repository stopped tells the user why. A command the user gave up in its
// wait window ("Cancelar") fails every statement from then on, whatever they read or write: its
// failures then say nothing of the rows (a row gone, a name taken, nothing written), only that it
// was given up.

// Whether the command under way was given up in its wait window (AdoConnection::cCommandGivenUp),
// or pError is a statement whose wait was given up.
bool kfgCommandGivenUp();
bool kfgCommandGivenUp(const std::exception& pError);
// Why the command stopped, in the user's words, for its box: a wait for another user's work given
// up says what he does (AdoError::writersBusy); a commit whose outcome is not known says so
// (AdoError::commitUnknown), given up or not; a command given up otherwise the given-up reason
// ("la operación se canceló mientras esperaba al repositorio"); else pError's reason
// (kfgAdoUserReason). Without pError: the given-up reason, or empty when the command was not given
// up.
QString kfgCommandStopReason();
QString kfgCommandStopReason(const std::exception& pError);
// The same for a refusal a command kept (kfgRunSerialised's, kfgRunInTransaction's): one without
// a message stands for none.
QString kfgCommandStopReason(const AdoError& pRefusal);
// The box of a command that an exception stopped, where it has no words of its own: that the
// operation could not be completed, and why in the user's words (kfgCommandStopReason). The
// exception's own text goes to the log, never to the box.
QString kfgCommandStopBox(const std::exception& pError);
// The text of an error for a box that shows what stopped a run: a refusal of the database or of
// its layer (an AdoError with the database's number, a wait given up, a busy file, a lost
// session, an ended transaction) in the user's words (kfgCommandStopReason), its own text logged;
// the program's own words, raised to stop the run (an error without the database's number, the
// Spanish texts its commands give a stopped run), as they are.
QString kfgErrorText(const std::exception& pError);
// The command's writing went through although the user clicked Cancelar in its wait after its last
// statement had gone: it is told done (its dialog closes, its result shows), and the box of a
// command given up does not follow; said before a Cancelar, a give-up of what the command still
// reads for its result (the explorer's node of a moved model) is not told as the command's.
void kfgCommandToldDone();
