#pragma once

#include <QString>

class AdoConnection;

namespace vimotest {

// The server's id of the session the connection holds now (SELECT CONNECTION_ID()).
QString mariaDbSessionOf(AdoConnection& pConnection);

// Ends the session on the test server from a connection of its own, as the server does to a
// session it drops (an administrator's KILL, an idle time-out): the client learns of it only at
// its next statement.
void killMariaDbSession(const QString& pSession);

}  // namespace vimotest
