#pragma once

#include <QString>

class AdoConnection;

namespace vimotest {

// Makes the new repository that kfgCreateRepository makes, on the connection's settings (a
// missing SQLite file or an empty MariaDB database), and leaves the connection open on it.
// The standard repository is seeded once per administrator password (on SQLite once per test
// process, on MariaDB once per test build) and copied for every later call: seeding it anew
// costs a second or more under the sanitizers, and most tests start from one. Tests of the
// seeding itself call kfgCreateRepository.
bool createRepository(AdoConnection& pConnection, QString* pError, const QString& pAdministratorPassword);

}  // namespace vimotest
