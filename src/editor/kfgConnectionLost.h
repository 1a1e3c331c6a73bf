#pragma once

#include <QString>

// " GRABACIÓN DEL PROCESO ..." : the message of an editing dialog whose save found no repository:
// the connection could not be opened again, nothing was written, and what the user typed stays
// in the dialog for a later save.
QString kfgConnectionLostText();

// " GRABACIÓN DEL PROCESO ..." : the message of an editing dialog's save that the user gave up in
// its wait: nothing was written since he cancelled it, and what he typed stays for a later save.
QString kfgSaveGivenUpText();

// Shows kfgConnectionLostText, unless the user gave the command up in its wait window: the probe
// he stopped proves nothing of the connection, and he is told that the save was cancelled
// (kfgSaveGivenUpText).
void kfgWarnConnectionLost();
