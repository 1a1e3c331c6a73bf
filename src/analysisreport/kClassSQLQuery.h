#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <exception>

class AdoQuery;

// Why a statement of the report's SQL assistant failed, for its box: the database's own words on
// the statement the user wrote (the read-only session's own are Spanish); a wait given up, a busy
// file, a lost session or an ended transaction in the user's words.
QString kfgSqlQueryFailure(const std::exception& pError);

// One SELECT statement held as its six clauses (select list, FROM, WHERE, GROUP BY, HAVING,
// ORDER BY): set clause by clause or split from a typed text, composed again, opened on a query,
// and re-sorted by a result column through the expressions of its select list.
class kClassSQLQuery
{
public:
    kClassSQLQuery();

    // Stores the clauses as given. An empty select list changes nothing; an empty FROM changes
    // only the select list. Returns the error flag, which is always false.
    bool cSetClauses(const QString& pSelect, const QString& pFrom, const QString& pWhere, const QString& pGroupBy,
                     const QString& pHaving, const QString& pOrderBy);
    // Splits a typed statement into the clauses; false (clauses unchanged, the reason shown when
    // pShow) when it lacks "SELECT " or " FROM " or has them in the wrong order.
    bool cParseSQL(const QString& pText, bool pShow);
    // The statement: each non-empty clause behind its keyword, nothing trimmed or added.
    QString cGetSQL() const;
    // Runs the statement on the query; false after showing the database's reason.
    bool cOpen(AdoQuery* pQuery);
    // ORDER BY the select-list expression of the result column (1-based field number): ascending,
    // descending when it already was that column ascending, empty when the column has none.
    void cSortByColumn(int pFieldNumber);

    // The keyword check of a text; false with the reason shown when pShow.
    static bool FCheckKeywords(const std::array<QString, 6>& pKeywords, const QString& pText, bool pShow);
    // Fills Columns from the select list's " AS " items.
    void FParseColumns();

    static constexpr int kColumnsMax = 100;

    std::array<QString, 6> Keywords;
    QString Select;
    QString From;
    QString Where;
    QString GroupBy;
    QString Having;
    QString OrderBy;
    QStringList Columns;
};
