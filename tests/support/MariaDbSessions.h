#pragma once

#include <QString>
#include <QStringList>

#include <memory>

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

// A session of the test's own on pDatabase of the test server, open from its making to its end:
// what another program sees, or another user's transaction.
class MariaDbOwnSession
{
public:
    explicit MariaDbOwnSession(const QString& pDatabase);
    ~MariaDbOwnSession();
    MariaDbOwnSession(const MariaDbOwnSession&) = delete;
    MariaDbOwnSession& operator=(const MariaDbOwnSession&) = delete;

    QSqlDatabase& database();
    // The server's number of the session that holds the set commands' name now (a colour theme's,
    // a repair of every model's); empty while nobody does.
    QString setCommandHolder();
    // Ends the session that holds the set commands' name, as an administrator's KILL or a network
    // that dropped that session alone; returns once the name is free. False when nobody held it.
    bool endSetCommandHold();

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace vimotest
