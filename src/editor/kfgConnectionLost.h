#pragma once

#include <QString>

// " GRABACIÓN DEL PROCESO ..." : the message of an editing dialog whose save found no repository:
// the connection could not be opened again, nothing was written, and what the user typed stays
// in the dialog for a later save.
QString kfgConnectionLostText();
