#pragma once

#include <QByteArray>
#include <QString>

#include <map>

class AdoConnection;

namespace vimotest {

// Restarts the MariaDB server that pSession reaches as it runs now: its own SHUTDOWN from
// pSession, then the same program with the same arguments, folder and environment on the same
// data. Returns once a new session of pSession opens; otherwise why not. Every session of the
// server goes with it: run it on a server of the caller's own (MariaDbOwnServer), not the one
// scripts/test shares among the test processes.
QString serverRestart(AdoConnection& pSession);

// A MariaDB server of this process's own, started by scripts/mariadb-test-server in a folder of
// its own, that the test server's variables (VIMO_TEST_MYSQL_HOST and its companions) name for
// this process and the children it starts while it lives; at the end it is stopped, its folder
// removed and the variables given back. For a test that restarts its server.
class MariaDbOwnServer
{
public:
    MariaDbOwnServer();
    ~MariaDbOwnServer();
    MariaDbOwnServer(const MariaDbOwnServer&) = delete;
    MariaDbOwnServer& operator=(const MariaDbOwnServer&) = delete;

    // Empty when it answers; otherwise why not.
    QString problem() const { return mProblem; }

private:
    QString mFolder;
    QString mScript;
    QString mProblem;
    // The variables as they were, an absent one as a null text.
    std::map<QByteArray, QByteArray> mBefore;
};

}  // namespace vimotest
