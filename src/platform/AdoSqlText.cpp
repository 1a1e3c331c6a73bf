/*
 * Reads SQL text without a full parser: finds parameter markers, rewrites Access syntax for SQLite
 * and decides whether a read-only connection refuses a statement. All of this rests on
 * adoSqlParts, which labels each character as code, literal, quoted name or comment, so that the
 * searches can pass over quoted text. The functions keep no state between calls; the labels are
 * positions in one exact text, so a rewrite that moves characters needs new ones.
 */
#include "platform/AdoSqlText.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The keyword at pos in code, as a whole word.
bool keywordAt(const QString& pSql, const std::vector<bool>& pMask, qsizetype pPos, QLatin1String pWord)
{
    // The neighbours are tested whatever their part, so FROM is not found in FROM_DATE, while a
    // quote or a parenthesis may touch the word. pMask must be as long as pSql.
    const qsizetype end = pPos + pWord.size();
    if (pPos < 0 || end > pSql.size())
        return false;
    if (pPos > 0 && isWordChar(pSql[pPos - 1]))
        return false;
    if (end < pSql.size() && isWordChar(pSql[end]))
        return false;
    for (qsizetype i = pPos; i < end; ++i)
        if (!pMask[i])
            return false;
    return QStringView(pSql).mid(pPos, pWord.size()).compare(pWord, Qt::CaseInsensitive) == 0;
}

qsizetype skipSpace(const QString& pSql, qsizetype pPos)
{
    while (pPos < pSql.size() && pSql[pPos].isSpace())
        ++pPos;
    return pPos;
}

}  // namespace

// Gives one part per UTF-16 unit, delimiters included: in a'b''c' the a is Code and the six
// characters after it are Literal. A quote or comment left open runs to the end of the text.
std::vector<AdoSqlPart> adoSqlParts(const QString& pSql, bool pBackslashEscapes, bool pDoubleQuotedLiterals,
                                    bool pMySqlLexis)
{
    std::vector<AdoSqlPart> parts(pSql.size(), AdoSqlPart::Code);
    const qsizetype n = pSql.size();
    qsizetype i = 0;
    auto quoted = [&](QChar close, bool escapes, AdoSqlPart part) {
        // From the opening character at i to the closing one; a doubled closing character
        // stands for itself.
        parts[i++] = part;
        while (i < n) {
            const QChar c = pSql[i];
            parts[i] = part;
            // The escaped character is taken together with its backslash, so the quote in \' does
            // not close the literal. A backslash that ends the text is handled as an ordinary
            // character, which keeps i + 1 in range.
            if (escapes && c == u'\\' && i + 1 < n) {
                parts[i + 1] = part;
                i += 2;
                continue;
            }
            ++i;
            if (c == close) {
                // Two closing characters in a row stay inside the quoted text, except for ']': a
                // bracketed name ends at its first one.
                if (close != u']' && i < n && pSql[i] == close) {
                    parts[i++] = part;
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = pSql[i];
        if (c == u'\'') {
            quoted(c, pBackslashEscapes, AdoSqlPart::Literal);
        } else if (c == u'"') {
            quoted(c, pBackslashEscapes, pDoubleQuotedLiterals ? AdoSqlPart::Literal : AdoSqlPart::Name);
        } else if (c == u'`') {
            quoted(c, false, AdoSqlPart::Name);
        } else if (c == u'[' && !pMySqlLexis) {
            quoted(u']', false, AdoSqlPart::Name);
        } else if ((c == u'-' && i + 1 < n && pSql[i + 1] == u'-'
                    && (!pMySqlLexis || i + 2 >= n || pSql[i + 2].isSpace() || pSql[i + 2].category() == QChar::Other_Control))
                   || (c == u'#' && pMySqlLexis)) {
            // In the MySQL lexis "--" opens a comment only before a blank, a control character or
            // the end, so 5--1 stays code there and is a comment from the dashes on elsewhere. The
            // line feed itself remains Code.
            while (i < n && pSql[i] != u'\n')
                parts[i++] = AdoSqlPart::Comment;
        } else if (c == u'/' && i + 1 < n && pSql[i + 1] == u'*') {
            parts[i] = parts[i + 1] = AdoSqlPart::Comment;
            i += 2;
            while (i < n && !(pSql[i] == u'*' && i + 1 < n && pSql[i + 1] == u'/'))
                parts[i++] = AdoSqlPart::Comment;
            // Marks the closing star and slash; after an unclosed comment i is already n and
            // nothing is written.
            for (int k = 0; k < 2 && i < n; ++k)
                parts[i++] = AdoSqlPart::Comment;
        } else {
            ++i;
        }
    }
    return parts;
}

// Quoted names are false here just as literals and comments are, so a colon or parenthesis inside
// a name does not count as syntax.
std::vector<bool> adoSqlCodeMask(const QString& pSql, bool pBackslashEscapes)
{
    const std::vector<AdoSqlPart> parts = adoSqlParts(pSql, pBackslashEscapes);
    std::vector<bool> mask(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        mask[i] = parts[i] == AdoSqlPart::Code;
    return mask;
}

bool adoSameName(QStringView pA, QStringView pB)
{
    // Names in plain ASCII are settled here unit by unit, without Qt's comparison. Different
    // lengths do not decide at once, because a character beyond ASCII in either name hands the
    // whole pair to Qt.
    const qsizetype shorter = std::min(pA.size(), pB.size());
    for (qsizetype i = 0; i < shorter; ++i) {
        const char16_t a = pA[i].unicode(), b = pB[i].unicode();
        // Beyond ASCII a letter may fold onto another (the Kelvin sign onto 'k'): Qt decides.
        if (a >= 0x80 || b >= 0x80)
            return pA.compare(pB, Qt::CaseInsensitive) == 0;
        if (a == b)
            continue;
        // Only the letters pair up by their 0x20 bit: '@' and '`' do not.
        const char16_t lower = a | 0x20;
        if (lower != (b | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    if (pA.size() == pB.size())
        return true;
    // What is left of the longer name folds onto nothing, unless it goes beyond ASCII.
    const QStringView rest = pA.size() > pB.size() ? pA.mid(shorter) : pB.mid(shorter);
    for (const QChar c : rest)
        if (c.unicode() >= 0x80)
            return pA.compare(pB, Qt::CaseInsensitive) == 0;
    return false;
}

// Names that differ only in the case of ASCII letters get the same key. Different names may share
// one too, so a match must still be confirmed with adoSameName.
quint64 adoNameKey(QStringView pName)
{
    quint64 key = 14695981039346656037ull;
    for (const QChar c : pName) {
        char16_t unit = c.unicode();
        // Such a character may fold onto an ASCII letter, which the key could not reflect; 0 tells
        // the caller to compare the name itself.
        if (unit >= 0x80)
            return 0;
        if (unit >= u'A' && unit <= u'Z')
            unit |= 0x20;
        key = (key ^ unit) * 1099511628211ull;
    }
    // The low bit keeps a real key from ever being 0, the value reserved for names beyond ASCII.
    return key | 1;
}

// Turns named markers into '?' and keeps the order in which they occur. "a = :Id AND b = :x OR c =
// :ID" becomes "a = ? AND b = ? OR c = ?", with names Id and x, occurrences Id, x and ID, and
// occurrenceNames 0, 1, 0: a repeated name keeps its first spelling in names.
AdoSqlMarkers adoParseMarkers(const QString& pSql, bool pBackslashEscapes)
{
    AdoSqlMarkers result;
    QHash<quint64, QList<int>> byKey;
    QList<int> unkeyed;
    const std::vector<bool> mask = adoSqlCodeMask(pSql, pBackslashEscapes);
    const qsizetype n = pSql.size();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!mask[i] || pSql[i] != u':' || i + 1 >= n || !mask[i + 1])
            continue;
        const QChar first = pSql[i + 1];
        if (!(first.isLetter() || first == u'_'))
            continue;
        // A colon right after a word character or another colon opens no marker, so a::b stays as
        // written.
        if (i > 0 && (isWordChar(pSql[i - 1]) || pSql[i - 1] == u':'))
            continue;
        qsizetype end = i + 2;
        while (end < n && mask[end] && isWordChar(pSql[end]))
            ++end;
        const QString name = pSql.mid(i + 1, end - i - 1);
        // copied is the end of the last marker, so the text between two markers is taken over in
        // one piece, and the tail after the loop.
        result.positionalText += QStringView(pSql).mid(copied, i - copied);
        result.positionalText += u'?';
        copied = end;
        result.occurrences << name;
        // A statement of many rows repeats few names but holds thousands: names are looked up
        // by their key, and only those beyond ASCII (key 0) are compared with every name.
        const quint64 key = adoNameKey(name);
        int known = -1;
        const auto consider = [&](int pPosition) {
            if (known < 0 && adoSameName(result.names[pPosition], name))
                known = pPosition;
        };
        if (key == 0) {
            for (int position = 0; position < result.names.size() && known < 0; ++position)
                consider(position);
        } else {
            for (int position : byKey.value(key))
                consider(position);
            // An ASCII name can equal one stored without a key, so those are compared as well.
            for (int position : std::as_const(unkeyed))
                consider(position);
        }
        if (known < 0) {
            known = int(result.names.size());
            result.names << name;
            if (key == 0)
                unkeyed << known;
            else
                byKey[key] << known;
        }
        result.occurrenceNames.push_back(known);
        i = end - 1;
    }
    result.positionalText += QStringView(pSql).mid(copied);
    return result;
}

// Tells whether a '?' stands in the column list of a SELECT at any level. In "SELECT a, (SELECT b
// FROM t WHERE c = ?) FROM u" the inner FROM ends only the inner list; the outer one is still
// open, so the answer is true. For "SELECT a FROM t WHERE b = ?" it is false.
bool adoMarkerInResultColumns(const QString& pText)
{
    const std::vector<AdoSqlPart> parts = adoSqlParts(pText, true, true, true);
    const qsizetype n = pText.size();
    std::vector<bool> code(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        code[i] = parts[i] == AdoSqlPart::Code;
    // For each open parenthesis (and the statement itself), whether a SELECT's list stands there.
    std::vector<bool> inList{false};
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pText[i];
        if (parts[size_t(i)] == AdoSqlPart::Comment) {
            // The server runs the content of such a comment, which is not examined here, so the
            // answer is true at once.
            if (c == u'/' && i + 2 < n && pText[i + 1] == u'*' && pText[i + 2] == u'!')
                return true;
            continue;
        }
        if (!code[size_t(i)])
            continue;
        if (c == u'(') {
            // Each parenthesis has a flag of its own, so the FROM in EXTRACT(YEAR FROM d) does not
            // end the list around it.
            inList.push_back(false);
        } else if (c == u')') {
            // The statement's own entry is never popped, so back() stays valid after an unmatched
            // closing parenthesis.
            if (inList.size() > 1)
                inList.pop_back();
        } else if (c == u'?') {
            if (std::find(inList.begin(), inList.end(), true) != inList.end())
                return true;
        } else if (keywordAt(pText, code, i, QLatin1String("SELECT"))) {
            inList.back() = true;
            i += 5;
        } else if (keywordAt(pText, code, i, QLatin1String("FROM"))) {
            inList.back() = false;
            i += 3;
        }
    }
    return false;
}

// Works in three passes: TOP becomes LIMIT, parentheses around UNION members go, then '&' and the
// functions LEFT and RIGHT are replaced. "SELECT TOP 5 a FROM t ORDER BY a;" becomes "SELECT a
// FROM t ORDER BY a LIMIT 5;".
QString adoAccessToSqlite(const QString& pSql)
{
    QString sql = pSql;
    // SELECT [DISTINCT|DISTINCTROW|ALL] TOP n  ->  SELECT ... LIMIT n at the end of that SELECT.
    qsizetype from = 0;
    for (;;) {
        // One TOP is rewritten per round; the edit shifts the characters after it, so the mask is
        // built anew each time.
        const std::vector<bool> mask = adoSqlCodeMask(sql);
        qsizetype select = -1;
        qsizetype topStart = 0, topEnd = 0;
        QString count;
        for (qsizetype i = from; i < sql.size(); ++i) {
            if (!keywordAt(sql, mask, i, QLatin1String("SELECT")))
                continue;
            qsizetype pos = skipSpace(sql, i + 6);
            for (const char* word : {"DISTINCTROW", "DISTINCT", "ALL"}) {
                const QLatin1String w(word);
                if (keywordAt(sql, mask, pos, w)) {
                    pos = skipSpace(sql, pos + w.size());
                    break;
                }
            }
            if (!keywordAt(sql, mask, pos, QLatin1String("TOP")))
                continue;
            const qsizetype top = pos;
            pos = skipSpace(sql, pos + 3);
            qsizetype digits = pos;
            // isDigit also accepts the digits of other scripts, hence the ASCII bound.
            while (digits < sql.size() && sql[digits].isDigit() && sql[digits].unicode() < 128)
                ++digits;
            // TOP without a number, or with one that runs into a word, is left as it is.
            if (digits == pos || (digits < sql.size() && isWordChar(sql[digits])))
                continue;
            select = i;
            topStart = top;
            topEnd = digits;
            count = sql.mid(pos, digits - pos);
            break;
        }
        if (select < 0)
            break;
        // The end of this SELECT: the parenthesis that closes its level, a ';', or the end.
        int depth = 0;
        qsizetype end = sql.size();
        for (qsizetype i = topEnd; i < sql.size(); ++i) {
            if (!mask[i])
                continue;
            if (sql[i] == u'(') {
                ++depth;
            } else if (sql[i] == u')') {
                if (depth == 0) {
                    end = i;
                    break;
                }
                --depth;
            } else if (sql[i] == u';' && depth == 0) {
                end = i;
                break;
            }
        }
        qsizetype insertAt = end;
        while (insertAt > topEnd && sql[insertAt - 1].isSpace())
            --insertAt;
        // The insertion comes before the removal because it lies further on: topStart and topEnd
        // still hold after it.
        sql.insert(insertAt, QStringLiteral(" LIMIT ") + count);
        // Remove "TOP n" and the blanks after it.
        sql.remove(topStart, skipSpace(sql, topEnd) - topStart);
        // Resuming just after this SELECT lets the next round find a TOP in a subquery of it, and
        // moves from forward each time, so the loop ends.
        from = select + 6;
    }
    // "UNION ( SELECT ... )": SQLite takes no parenthesised member of a compound SELECT; without
    // the parentheses the member gives the same rows.
    for (qsizetype from2 = 0;;) {
        const std::vector<bool> mask = adoSqlCodeMask(sql);
        qsizetype open = -1;
        for (qsizetype i = from2; i < sql.size() && open < 0; ++i) {
            if (!keywordAt(sql, mask, i, QLatin1String("UNION")))
                continue;
            qsizetype pos = skipSpace(sql, i + 5);
            if (keywordAt(sql, mask, pos, QLatin1String("ALL")))
                pos = skipSpace(sql, pos + 3);
            if (pos < sql.size() && mask[pos] && sql[pos] == u'('
                && keywordAt(sql, mask, skipSpace(sql, pos + 1), QLatin1String("SELECT")))
                open = pos;
            // The next round starts right after this UNION, inside the member just opened, so
            // nested compounds are treated too.
            from2 = i + 5;
        }
        if (open < 0)
            break;
        int depth = 0;
        qsizetype close = -1;
        for (qsizetype i = open; i < sql.size() && close < 0; ++i) {
            if (!mask[i])
                continue;
            if (sql[i] == u'(')
                ++depth;
            else if (sql[i] == u')' && --depth == 0)
                close = i;
        }
        // Without a matching parenthesis the text stays as it is and this pass stops.
        if (close < 0)
            break;
        // Blanks in place of the parentheses keep the length of the text, and keep the words of
        // "UNION(SELECT" apart.
        sql[close] = u' ';
        sql[open] = u' ';
    }
    // '&' joins texts in Access; in SQLite it is a bit operation.
    const std::vector<bool> mask = adoSqlCodeMask(sql);
    QString result;
    result.reserve(sql.size() + 8);
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (mask[i] && sql[i] == u'&') {
            result += QStringLiteral("||");
            continue;
        }
        bool renamed = false;
        for (const char* word : {"LEFT", "RIGHT"}) {
            const QLatin1String w(word);
            if (keywordAt(sql, mask, i, w) && skipSpace(sql, i + w.size()) < sql.size()
                && sql[skipSpace(sql, i + w.size())] == u'(') {
                // LEFT and RIGHT are also join words in SQLite, so only those followed by a
                // parenthesis are renamed: LEFT(x, 2) becomes VIMO_LEFT(x, 2), while LEFT JOIN
                // stays. The SQLite connection must have functions with the new names.
                result += QStringLiteral("VIMO_") + sql.mid(i, w.size());
                i += w.size() - 1;
                renamed = true;
                break;
            }
        }
        if (!renamed)
            result += sql[i];
    }
    return result;
}

namespace {

bool mySqlIdentifierChar(QChar c)
{
    return isWordChar(c) || c == u'$';
}

// The server reads pWord at pPos as a word of its own: it ends there, and it begins there or
// right after a number, whose letters ("1e1", "0x1") and digits end where the word begins.
bool mySqlWordAt(const QString& pSql, qsizetype pPos, QLatin1String pWord)
{
    const qsizetype end = pPos + pWord.size();
    if (end > pSql.size() || QStringView(pSql).mid(pPos, pWord.size()).compare(pWord, Qt::CaseInsensitive) != 0)
        return false;
    if (end < pSql.size() && mySqlIdentifierChar(pSql[end]))
        return false;
    // Goes back to the start of the run of identifier characters: for INTO, "1INTO" starts with a
    // digit and matches, while "pinto" and "a1INTO" do not.
    qsizetype start = pPos;
    while (start > 0 && mySqlIdentifierChar(pSql[start - 1]))
        --start;
    return start == pPos || pSql[start].isDigit();
}

const QString kReadOnlyQueriesOnly = QStringLiteral("Una conexión de sólo lectura ejecuta sólo consultas (SELECT)");
const QString kReadOnlyOneStatement = QStringLiteral("Una conexión de sólo lectura ejecuta una sola sentencia");
const QString kReadOnlyRunComment
    = QStringLiteral("Una conexión de sólo lectura no admite comentarios ejecutables (/*! o /*M!)");
const QString kReadOnlyHashComment = QStringLiteral("Una conexión de sólo lectura no admite comentarios con '#'");
const QString kReadOnlyWord = QStringLiteral("Una conexión de sólo lectura no admite %1");

}  // namespace

// Returns the reason for refusing pSql, or an empty string when no rule here applies. The MySQL
// rules are stricter, since they also look inside comments and quoted names.
QString adoReadOnlyRefusal(const QString& pSql, bool pMySql)
{
    const std::vector<AdoSqlPart> parts = adoSqlParts(pSql, pMySql, pMySql, pMySql);
    const qsizetype n = pSql.size();
    auto at = [&](qsizetype pPos) { return parts[size_t(pPos)]; };
    if (pMySql) {
        // Before anything else: a comment the server runs may hold any statement.
        for (qsizetype i = 0; i + 2 < n; ++i) {
            if (at(i) == AdoSqlPart::Literal || pSql[i] != u'/' || pSql[i + 1] != u'*')
                continue;
            if (pSql[i + 2] == u'!' || (pSql[i + 2].toUpper() == u'M' && i + 3 < n && pSql[i + 3] == u'!'))
                return kReadOnlyRunComment;
        }
    }
    // On MySQL everything but a literal is looked at: quoted names and comments included.
    std::vector<bool> scanned(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        scanned[size_t(i)] = at(i) == AdoSqlPart::Code || (pMySql && at(i) != AdoSqlPart::Literal);

    qsizetype first = 0;
    while (first < n && (at(first) == AdoSqlPart::Comment || pSql[first].isSpace() || pSql[first] == u'('))
        ++first;
    if (!keywordAt(pSql, scanned, first, QLatin1String("SELECT")) && !keywordAt(pSql, scanned, first, QLatin1String("WITH")))
        return kReadOnlyQueriesOnly;

    for (qsizetype i = 0; i < n; ++i) {
        if (!scanned[size_t(i)])
            continue;
        const QChar c = pSql[i];
        if (c == u';' && at(i) != AdoSqlPart::Comment) {
            // After the ';' blanks may follow, and outside MySQL comments too: "SELECT 1; -- x" is
            // refused only on MySQL. There a ';' within a quoted name also counts as the end of
            // the statement.
            for (qsizetype k = i + 1; k < n; ++k)
                if (!pSql[k].isSpace() && (pMySql || at(k) != AdoSqlPart::Comment))
                    return kReadOnlyOneStatement;
            break;
        }
        if (!pMySql)
            continue;
        // A '#' in a quoted name is let through; in a comment of any form it is refused.
        if (c == u'#' && at(i) != AdoSqlPart::Name)
            return kReadOnlyHashComment;
        for (const char* word : {"INTO", "LOAD_FILE"}) {
            const QLatin1String w(word);
            // Inside a comment the letters count wherever they stand, even within a longer word
            // such as "pinto"; elsewhere they must form a word as mySqlWordAt defines it.
            const bool found = at(i) == AdoSqlPart::Comment
                                   ? QStringView(pSql).mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0
                                   : mySqlWordAt(pSql, i, w);
            if (found)
                return kReadOnlyWord.arg(w);
        }
    }
    return QString();
}
