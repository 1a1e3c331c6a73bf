#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Reading and rewriting statement texts: what lies in code and what lies inside quoted
// literals, quoted names or comments, the ":Name" parameter markers, and the Access forms that
// SQLite spells differently.

// What each character of a statement is part of (delimiters count with what they enclose).
enum class AdoSqlPart : unsigned char { Code, Literal, Name, Comment };

// One part per character: 'literals', "names" (literals with pDoubleQuotedLiterals, as on MySQL),
// `names`, [names], -- and /* */ comments, the rest code. With backslash escapes (MySQL), a
// backslash inside quotes escapes the next character.
std::vector<AdoSqlPart> adoSqlParts(const QString& pSql, bool pBackslashEscapes = false,
                                    bool pDoubleQuotedLiterals = false);

// One flag per character: true where adoSqlParts finds code.
std::vector<bool> adoSqlCodeMask(const QString& pSql, bool pBackslashEscapes = false);

struct AdoSqlMarkers
{
    QString positionalText;  // the text with each marker replaced by '?'
    QStringList occurrences; // the marker names in the order of the '?'
    QStringList names;       // distinct names (case-insensitive), first spelling, in first-seen order
};

// Finds the ":Name" markers in code: ':' then a letter or '_' then letters, digits or '_', where
// the ':' follows no letter, digit, '_' or ':'.
AdoSqlMarkers adoParseMarkers(const QString& pSql, bool pBackslashEscapes = false);

// The Access forms rewritten for SQLite: "SELECT [DISTINCT] TOP n ..." becomes "SELECT ... LIMIT n"
// (at the end of that SELECT, also inside parentheses), '&' joining texts becomes '||', and the
// calls LEFT( and RIGHT( become VIMO_LEFT( and VIMO_RIGHT( (SQLite keeps those words for joins).
QString adoAccessToSqlite(const QString& pSql);

// Why a statement may not run on a read-only connection; empty when it may. Only one query
// runs: its first word must be SELECT or WITH (after blanks, comments and opening parentheses),
// and a ';' may only close it. On MySQL (pMySql) the words INTO and LOAD_FILE and the '#'
// comment are refused anywhere outside quoted literals, since INTO OUTFILE writes and LOAD_FILE
// reads the server's files, and a server that reads a comment differently could run what a
// '#' hides.
QString adoReadOnlyRefusal(const QString& pSql, bool pMySql);
