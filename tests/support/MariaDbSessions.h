#pragma once

#include <QString>
#include <QStringList>

class AdoConnection;
class QSqlDatabase;

namespace vimotest {

// The server's id of the session the connection holds now (SELECT CONNECTION_ID()).
QString mariaDbSessionOf(AdoConnection& pConnection);

// Ends the session on the test server from a connection of its own, as the server does to a
// session it drops (an administrator's KILL, an idle time-out): the client learns of it only at
// its next statement.
void killMariaDbSession(const QString& pSession);

// The sessions whose transaction waits now for a row lock on a table of pDatabase, as the
// server's InnoDB monitor lists them, read through pConnection (the server's transaction table
// leaves out a read-only transaction that waits, as a locking read's is).
QStringList mariaDbSessionsWaiting(const QSqlDatabase& pConnection, const QString& pDatabase);

}  // namespace vimotest
