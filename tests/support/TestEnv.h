#pragma once

#include <QString>

// What every test executable shares: a private VIMO_HOME, scratch folders and the address of
// the private MariaDB server that scripts/test starts.
namespace vimotest {

// A new empty folder below the test process's own temporary folder.
QString newTempDir();

// The program folder the tests run against (VIMO_HOME), fresh for each test process.
QString homeDir();

struct MariaDbAddress
{
    bool valid = false;
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
    QString problem;  // why it is not valid
};

// The folder of a test source, from its __FILE__ (which the build writes relative to the
// checkout): where a test keeps its scripts and fixtures.
QString sourceFolder(const char* pFile);

// The server started by scripts/test. Tests that need it fail (never skip) when it is missing.
MariaDbAddress mariaDb();

// Creates an empty database on the test server and returns its name; empty on failure
// (with the reason in pProblem).
QString createMariaDbDatabase(QString* pProblem = nullptr);

// Drops a database made by createMariaDbDatabase.
void dropMariaDbDatabase(const QString& pName);

}  // namespace vimotest
