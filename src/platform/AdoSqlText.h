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
// backslash inside quotes escapes the next character. With pMySqlLexis the text is read as the
// MySQL server reads it: '[' quotes nothing, "--" opens a comment only before a blank or a
// control character, and '#' opens one to the end of the line.
std::vector<AdoSqlPart> adoSqlParts(const QString& pSql, bool pBackslashEscapes = false,
                                    bool pDoubleQuotedLiterals = false, bool pMySqlLexis = false);

// One flag per character: true where adoSqlParts finds code.
std::vector<bool> adoSqlCodeMask(const QString& pSql, bool pBackslashEscapes = false);

struct AdoSqlMarkers
{
    QString positionalText;  // the text with each marker replaced by '?'
    QStringList occurrences; // the marker names in the order of the '?'
    QStringList names;       // distinct names (case-insensitive), first spelling, in first-seen order
    std::vector<int> occurrenceNames; // for each occurrence, the position of its name in names
};

// What two names equal in any case share: a hash of their ASCII letters folded. A name beyond
// ASCII has no key of its own (0), and is compared with every name.
quint64 adoNameKey(QStringView pName);

// Whether two parameter or column names are the same in any case, as QString::compare with
// Qt::CaseInsensitive says, at a fraction of its cost: names are ASCII nearly always, and the
// first letter that differs settles most pairs.
bool adoSameName(QStringView pA, QStringView pB);

// Finds the ":Name" markers in code: ':' then a letter or '_' then letters, digits or '_', where
// the ':' follows no letter, digit, '_' or ':'.
AdoSqlMarkers adoParseMarkers(const QString& pSql, bool pBackslashEscapes = false);

// The Access forms rewritten for SQLite: "SELECT [DISTINCT] TOP n ..." becomes "SELECT ... LIMIT n"
// (at the end of that SELECT, also inside parentheses), '&' joining texts becomes '||', and the
// calls LEFT( and RIGHT( become VIMO_LEFT( and VIMO_RIGHT( (SQLite keeps those words for joins).
QString adoAccessToSqlite(const QString& pSql);

// Whether a '?' marker stands in the columns of a result (MySQL lexis): in the list of a SELECT,
// up to its FROM, at its own depth or inside a parenthesis of it (a subquery there included), and
// anywhere after a comment the server runs ("/*!"), whose contents this reading does not follow.
// A prepared statement's result columns then take the types its preparation guesses for the
// markers, which the types of its execution need not be.
bool adoMarkerInResultColumns(const QString& pText);

// Why a statement may not run on a read-only connection, in the user's words; empty when it may.
// Only one query runs: its first word must be SELECT or WITH (after blanks, comments and opening
// parentheses), and a ';' may only close it. On MySQL (pMySql), where the text is read with the
// server's own lexis (literals with backslash escapes and double quotes, as the read-only
// session's sql_mode makes sure):
// - the comments that the server runs, "/*!" and "/*M!", are refused wherever they stand;
// - INTO (INTO OUTFILE writes the server's files, INTO @v session variables) and LOAD_FILE
//   (reads them) are refused anywhere outside literals: in code as words, also right after a
//   number ("1e1INTO" is read as 1e1 INTO), and inside comments as mere letters;
// - the '#' comment is refused.
QString adoReadOnlyRefusal(const QString& pSql, bool pMySql);
