#pragma once

#include <QString>
#include <QStringList>

class AdoConnection;

// The one way a new repository is made (the program's first start, tests, tools).
//
// pConnection carries the settings of the new repository and must not be open: for SQLite the
// file (which must not exist yet), for MariaDB an existing database without tables. The new
// repository receives every table at the current schema level, its version record, the standard
// methodology in Portuguese coloured with the "VIMO Neo" theme, the six default profiles and the
// built-in administrator "mvimo", whose password is pAdministratorPassword or, when that is
// empty, the application's setting; it is stored only as a salted hash.
// Returns true with the connection left open on the new repository. On failure returns false
// with the reason in pError, closes the connection and removes what it made (the new file, or
// the tables it created in the MariaDB database).
bool kfgCreateRepository(AdoConnection& pConnection, QString* pError = nullptr,
                         const QString& pAdministratorPassword = QString());

// The rights on a server database that making its repository and working in it need, in the
// server's words: a model's save and the deletions work through tables of the user's own
// session (CREATE TEMPORARY TABLES), besides those that make and change the repository's tables.
const QStringList& kfgServerRepositoryRights();

// Schema level a new repository is created at, as its version record states it.
constexpr int kRepositorySchemaVersion = 4;
constexpr int kRepositorySchemaRelease = 92;
constexpr int kRepositorySchemaBuild = 0;
