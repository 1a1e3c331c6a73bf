/*
 * Splits a SELECT statement into six clauses, composes it again and opens it on a query. Keywords
 * and the clause arrays in cParseSQL and cGetSQL share one order, so the same index means the same
 * clause in each. cSortByColumn only rewrites OrderBy; the new order reaches the data with the
 * next cOpen, which composes the statement from the current clauses.
 */
#include "analysisreport/kClassSQLQuery.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <algorithm>

namespace {

const QString kSqlMissingWord = QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n El comando SQL \r\n \r\n debe contener una palabra \r\n \r\n ");
const QString kSqlWrongPosition = QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Posición incorrecta de la palabra \r\n \r\n ");
const QString kSqlOpenError = QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query");

}  // namespace

// The blanks are part of the keywords: they keep a name such as DATEFROM from matching, and they
// separate the clauses when cGetSQL joins them.
kClassSQLQuery::kClassSQLQuery()
    : Keywords{QStringLiteral("SELECT "), QStringLiteral(" FROM "), QStringLiteral(" WHERE "),
               QStringLiteral(" GROUP BY "), QStringLiteral(" HAVING "), QStringLiteral(" ORDER BY ")}
{
    // Filled with blank entries up front so that FParseColumns can assign by index and each field
    // number from 1 to 100 has an entry.
    for (int i = 0; i < kColumnsMax; ++i)
        Columns << QString();
}

bool kClassSQLQuery::cSetClauses(const QString& pSelect, const QString& pFrom, const QString& pWhere,
                                 const QString& pGroupBy, const QString& pHaving, const QString& pOrderBy)
{
    if (pSelect.isEmpty())
        return false;
    Select = pSelect;
    if (pFrom.isEmpty())
        return false;
    From = pFrom;
    Where = pWhere;
    GroupBy = pGroupBy;
    Having = pHaving;
    OrderBy = pOrderBy;
    return false;
}

bool kClassSQLQuery::FCheckKeywords(const std::array<QString, 6>& pKeywords, const QString& pText, bool pShow)
{
    // Upper-cased character by character, so positions in the copy are positions in the text.
    const QString upper = kfgUpperCaseChars(kfgTrimBlanks(pText));
    // Trimming takes the blank after a lone "SELECT", so that text is reported as lacking the
    // word. Only the first problem found is shown.
    QString failure;
    const qsizetype select = upper.indexOf(pKeywords[0]);
    if (select < 0) {
        failure = kSqlMissingWord + pKeywords[0];
    } else {
        const qsizetype from = upper.indexOf(pKeywords[1]);
        if (from < 0)
            failure = kSqlMissingWord + pKeywords[1];
        else if (from < select)
            failure = kSqlWrongPosition + pKeywords[1];
    }
    if (failure.isEmpty())
        return true;
    if (pShow)
        kfgMessageError(failure);
    return false;
}

bool kClassSQLQuery::cParseSQL(const QString& pText, bool pShow)
{
    if (!FCheckKeywords(Keywords, pText, pShow))
        return false;
    // Trimmed and upper-cased as in the check, so positions found in the copy can cut the text in
    // its own letter case.
    const QString text = kfgTrimBlanks(pText);
    const QString upper = kfgUpperCaseChars(text);
    std::array<qsizetype, 6> position{};
    for (int i = 0; i < 6; ++i)
        position[size_t(i)] = upper.indexOf(Keywords[size_t(i)]);
    // A clause starts behind its keyword and ends where the next keyword present begins, so the
    // ends skip SELECT and close with the text's length. "SELECT a FROM t WHERE b=1" gives starts
    // 7, 14, 22 and ends 8, 15, 25, cut to "a", "t" and "b=1".
    QList<qsizetype> starts, ends;
    for (int i = 0; i < 6; ++i)
        if (position[size_t(i)] >= 0)
            starts << position[size_t(i)] + Keywords[size_t(i)].size();
    for (int i = 1; i < 6; ++i)
        if (position[size_t(i)] >= 0)
            ends << position[size_t(i)];
    ends << text.size();
    std::array<QString*, 6> clauses{&Select, &From, &Where, &GroupBy, &Having, &OrderBy};
    // Counts only the keywords present, as starts and ends have no entries for absent ones.
    int segment = 0;
    for (int i = 0; i < 6; ++i) {
        if (position[size_t(i)] < 0) {
            clauses[size_t(i)]->clear();
            continue;
        }
        // Keywords out of order can make the length zero or negative. It is tested because mid()
        // takes -1 as "up to the end of the text".
        const qsizetype length = ends[segment] - starts[segment];
        *clauses[size_t(i)] = length > 0 ? text.mid(starts[segment], length) : QString();
        ++segment;
    }
    return true;
}

QString kClassSQLQuery::cGetSQL() const
{
    const std::array<const QString*, 6> clauses{&Select, &From, &Where, &GroupBy, &Having, &OrderBy};
    QString statement;
    for (int i = 0; i < 6; ++i)
        if (!clauses[size_t(i)]->isEmpty())
            statement += Keywords[size_t(i)] + *clauses[size_t(i)];
    return statement;
}

QString kfgSqlQueryFailure(const std::exception& pError)
{
    // The cast gives null for other exceptions, and that test comes first so the ones after it can
    // use the pointer. Conditions not caused by the statement's wording go to the general
    // explanation.
    const auto* database = dynamic_cast<const AdoError*>(&pError);
    if (!database || kfgCommandGivenUp(*database) || database->fileBusy() || database->code() == kAdoNotOpen
        || database->transactionEnded())
        return kfgCommandStopReason(pError);
    // The database's words on the statement (the read-only session's own in Spanish) are what
    // the user needs to mend it. error-box-allowed: the statement is the user's own.
    return database->message();
}

bool kClassSQLQuery::cOpen(AdoQuery* pQuery)
{
    try {
        // Thrown rather than returned, so a missing query reaches the same message box as a
        // database failure.
        if (!pQuery)
            throw AdoError(QStringLiteral("No query"));
        const QString statement = cGetSQL();
        pQuery->Close();
        pQuery->SetSQL(statement);
        pQuery->Open();
        if (pQuery->RecordCount() >= 2)
            pQuery->First();
        return true;
    } catch (const std::exception& error) {
        kfgMessageError(kSqlOpenError + QStringLiteral(":\r\n \r\n") + kfgSqlQueryFailure(error));
    }
    return false;
}

// Takes the text before each " AS " as a column's expression and goes on after the next comma.
// "a.X AS N, SUM(b) AS T" gives "a.X" and "SUM(b)". Column numbers match the result only when each
// item of the select list has an alias.
void kClassSQLQuery::FParseColumns()
{
    QString text = Select;
    const QString marker = QStringLiteral(" AS ");
    int count = 0;
    const QString upperAll = kfgUpperCaseChars(text);
    for (qsizetype at = upperAll.indexOf(marker); at >= 0; at = upperAll.indexOf(marker, at + 1))
        ++count;
    count = std::min(count, kColumnsMax);
    for (int j = 0; j < count; ++j) {
        const qsizetype i = kfgUpperCaseChars(text).indexOf(marker);
        if (i < 0)
            continue;
        Columns[j] = kfgTrimBlanks(text.left(i));
        // Trimming drops the blank before AS, so the next search cannot find the same marker
        // again.
        text = kfgTrimBlanks(text.mid(i));
        // Searched only behind the marker, so a comma inside the expression, as in ROUND(a,2) AS
        // r, does not split it.
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0)
            break;
        text = kfgTrimBlanks(text.mid(comma + 1));
    }
}

void kClassSQLQuery::cSortByColumn(int pFieldNumber)
{
    FParseColumns();
    // A field number outside 1 to 100 counts as a column without an expression and removes the
    // sorting.
    const QString expression = pFieldNumber >= 1 && pFieldNumber <= kColumnsMax ? Columns[pFieldNumber - 1] : QString();
    if (expression.isEmpty())
        OrderBy.clear();
    else if (OrderBy == expression + QStringLiteral(" ASC"))
        OrderBy = expression + QStringLiteral(" DESC");
    else
        OrderBy = expression + QStringLiteral(" ASC");
}
