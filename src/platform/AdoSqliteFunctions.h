#pragma once

#include <QString>

struct sqlite3;

// Registers on an open SQLite handle the Access functions that the repository statements use:
// UCASE, LCASE, MID, LEN, NZ, IIF, and LEFT and RIGHT
// under the names VIMO_LEFT and VIMO_RIGHT (SQLite reserves LEFT and RIGHT for joins; the
// statement rewrite renames the calls), and replaces UPPER and LOWER with the same
// per-character casing as UCASE and LCASE. False with the reason when SQLite refuses one.
bool adoRegisterAccessFunctions(sqlite3* pHandle, QString* pError);
