#pragma once

#include <QString>

// " GRABACIÓN DEL PROCESO ..." : the message of an editing dialog whose save found no repository:
// the connection could not be opened again, nothing was written, and what the user typed stays
// in the dialog for a later save.
QString kfgConnectionLostText();

// Shows kfgConnectionLostText, unless the user gave the command up in its wait window: the probe
// he stopped proves nothing of the connection, and he is told that the command was cancelled.
void kfgWarnConnectionLost();
