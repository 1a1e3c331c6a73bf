/*
 * Runs SQL on a caller's AdoQuery and hands back plain results. Apart from kfgTableExists,
 * statements go through three private helpers: openWith and execWith swallow every exception and
 * answer false or -1, while openOrRaise lets an AdoError out, so the functions built on it can
 * tell "no row" from "failed". Names of tables and columns cannot be bound, so the statement
 * builders check them before joining them into the text; conditions, assignments and value lists
 * go in as given, with their values in the parameters. Rows stay in the query, so the next
 * statement on it replaces them.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRecordsShared.h"
#include "util/kfgText.h"

#include <algorithm>

namespace {

// Every name of a comma-separated list is a plain identifier.
bool isIdentifierList(const QString& pList)
{
    // An empty list splits into one empty name and is refused, as is the gap in "a,,b". Blanks
    // after a comma pass, since each name is trimmed for the check.
    const QStringList names = pList.split(QLatin1Char(','));
    for (const QString& name : names) {
        if (!kfgIsValidIdentifier(name))
            return false;
    }
    return true;
}

// A false answer covers a null query, a refused text, a failed bind, a failed open and any
// exception alike; on true the rows wait in pQuery.
bool openWith(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, bool pForward = false)
{
    if (pQuery == nullptr)
        return false;
    try {
        kClassAdoParam param(pQuery);
        if (!param.cSetSQL_Generic(pSql))
            return false;
        if (!krecords::bindParams(param, pParams))
            return false;
        return pForward ? param.cOpenForward() : param.cOpen();
    } catch (...) {
        return false;
    }
}

// Failure is -1, so 0 remains the answer of a statement that ran and touched no row; callers test
// for a negative result, not for zero.
int execWith(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, AdoError* pRefusal = nullptr)
{
    if (pQuery == nullptr)
        return -1;
    try {
        kClassAdoParam param(pQuery);
        if (!param.cSetSQL_Generic(pSql))
            return -1;
        if (!krecords::bindParams(param, pParams))
            return -1;
        if (!param.cExec()) {
            // Filled only when the execution itself fails and left a refusal. After a failed bind
            // or an exception, -1 comes back with pRefusal as the caller passed it.
            if (pRefusal && param.cGetLastRefusal())
                *pRefusal = *param.cGetLastRefusal();
            return -1;
        }
        return param.cRowsAffected();
    } catch (...) {
        return -1;
    }
}

}  // namespace

bool kfgQueryOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    return openWith(pQuery, pSql, pParams);
}

bool kfgQueryOpenForward(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    return openWith(pQuery, pSql, pParams, true);
}

int kfgQueryExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    return execWith(pQuery, pSql, pParams);
}

int kfgQueryExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, AdoError& pRefusal)
{
    return execWith(pQuery, pSql, pParams, &pRefusal);
}

bool kfgQueryOpen_SS(AdoQuery* pQuery, const QString& pSql, const QString& pName1, const QString& pText1,
                     const QString& pName2, const QString& pText2)
{
    return openWith(pQuery, pSql, {{pName1, pText1}, {pName2, pText2}});
}

bool kfgQueryOpen_SI(AdoQuery* pQuery, const QString& pSql, const QString& pTextName, const QString& pText,
                     const QString& pIntName, int pValue)
{
    return openWith(pQuery, pSql, {{pTextName, pText}, {pIntName, pValue}});
}

int kfgQueryExec_S(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pText)
{
    return execWith(pQuery, pSql, {{pName, pText}});
}

int kfgQueryExec_SS(AdoQuery* pQuery, const QString& pSql, const QString& pName1, const QString& pText1,
                    const QString& pName2, const QString& pText2)
{
    return execWith(pQuery, pSql, {{pName1, pText1}, {pName2, pText2}});
}

// pValueList goes into the text as it stands, so it normally holds markers in the order of
// pFieldList: the fields "ModelID,Name" with the values ":ID,:Name" take both texts from pParams.
int kfgSQLInsert(AdoQuery* pQuery, const QString& pTable, const QString& pFieldList, const QString& pValueList,
                 const kSqlParams& pParams)
{
    if (!kfgIsValidIdentifier(pTable) || !isIdentifierList(pFieldList))
        return -1;
    return kfgQueryExec(pQuery,
                        QStringLiteral("INSERT INTO ") + pTable + QStringLiteral(" (") + pFieldList +
                            QStringLiteral(") VALUES (") + pValueList + QStringLiteral(")"),
                        pParams);
}

// A caller that does mean every row has to say so with a condition such as "1 = 1"; a blank one
// gives -1 before anything runs.
int kfgSQLUpdate(AdoQuery* pQuery, const QString& pTable, const QString& pAssignments, const QString& pCondition,
                 const kSqlParams& pParams)
{
    // Without a condition the statement would rewrite the whole table.
    if (!kfgIsValidIdentifier(pTable) || pCondition.trimmed().isEmpty())
        return -1;
    return kfgQueryExec(pQuery,
                        QStringLiteral("UPDATE ") + pTable + QStringLiteral(" SET ") + pAssignments +
                            QStringLiteral(" WHERE ") + pCondition,
                        pParams);
}

int kfgSQLDelete(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams)
{
    // The same guard as in kfgSQLUpdate: without a condition the statement would empty the table.
    if (!kfgIsValidIdentifier(pTable) || pCondition.trimmed().isEmpty())
        return -1;
    return kfgQueryExec(pQuery, QStringLiteral("DELETE FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition,
                        pParams);
}

// False means no match or a failure; where the difference matters, kfgRecordFound raises on
// failure. pTable may list several tables, joined by pCondition.
bool kfgRecordExists(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams)
{
    if (!isIdentifierList(pTable))
        return false;
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT 'OK' FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition,
                          pParams))
            return false;
        return pQuery->RecordCount() > 0;
    } catch (...) {
        return false;
    }
}

int kfgCountRecords(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams)
{
    if (!isIdentifierList(pTable))
        return -1;
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT COUNT(*) FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition,
                          pParams))
            return -1;
        // A plain COUNT(*) yields one row even when nothing matches, so an empty result counts as
        // a failure, not as 0.
        if (pQuery->RecordCount() <= 0)
            return -1;
        return krecords::readInteger(pQuery, 0);
    } catch (...) {
        return -1;
    }
}

// The null text stands for no row as well as for a refused name or a failed statement;
// kfgSelectFound separates these. With several matching rows, the one the query stands on after
// opening is read.
QString kfgSelectString(AdoQuery* pQuery, const QString& pColumn, const QString& pTable, const QString& pCondition,
                        const kSqlParams& pParams)
{
    if (!kfgIsValidIdentifier(pColumn) || !isIdentifierList(pTable))
        return QString();
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT ") + pColumn + QStringLiteral(" FROM ") + pTable +
                              QStringLiteral(" WHERE ") + pCondition,
                          pParams))
            return QString();
        if (pQuery->RecordCount() <= 0)
            return QString();
        return krecords::readText(pQuery, 0);
    } catch (...) {
        return QString();
    }
}

namespace {

// Opens the statement with its parameters bound; a refusal of the database raises its AdoError.
void openOrRaise(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (pQuery == nullptr)
        throw AdoError(QStringLiteral("no query"));
    kClassAdoParam param(pQuery);
    // Both steps report by a bool, so their failure is turned into an AdoError here and callers
    // have one kind of failure to handle.
    if (!param.cSetSQL_Generic(pSql) || !krecords::bindParams(param, pParams))
        throw AdoError(param.cGetLastError());
    // Opened on the query itself and not through cOpen as in openWith, so that what it raises
    // reaches the caller.
    pQuery->Open();
}

}  // namespace

void kfgQueryOpenFound(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    openOrRaise(pQuery, pSql, pParams);
}

// Splits one open result into several lists: column 0 holds the number of the part, counted from
// 0, and the other columns become the texts of the row. With pParts 3, a row (1, "A", "B") adds
// ["A", "B"] to parts[1]; a row numbered 3 is skipped. Rows keep their order within a part, a part
// without rows stays as an empty list, and errors go to the caller.
QList<QList<QStringList>> kfgReadParts(AdoQuery* pQuery, int pParts)
{
    // A negative count gives no parts instead of a list of negative size.
    QList<QList<QStringList>> parts(std::max(pParts, 0));
    const int columns = pQuery->FieldCount();
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        const int part = pQuery->Fields(0)->AsInteger();
        if (part < 0 || part >= pParts)
            continue;
        QStringList row;
        for (int column = 1; column < columns; ++column)
            row << pQuery->Fields(column)->AsString();
        parts[part].append(row);
    }
    pQuery->Close();
    return parts;
}

bool kfgRecordFound(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams)
{
    if (!isIdentifierList(pTable))
        throw AdoError(QStringLiteral("kfgRecordFound: refused table ") + pTable);
    openOrRaise(pQuery, QStringLiteral("SELECT 'OK' FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition, pParams);
    return pQuery->RecordCount() > 0;
}

QString kfgSelectFound(AdoQuery* pQuery, const QString& pColumn, const QString& pTable, const QString& pCondition,
                       const kSqlParams& pParams)
{
    if (!kfgIsValidIdentifier(pColumn) || !isIdentifierList(pTable))
        throw AdoError(QStringLiteral("kfgSelectFound: refused names ") + pColumn + QStringLiteral(", ") + pTable);
    openOrRaise(pQuery, QStringLiteral("SELECT ") + pColumn + QStringLiteral(" FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition,
                pParams);
    // A failure has already raised by now, so an empty result can only mean that no row matched.
    return pQuery->RecordCount() > 0 ? krecords::readText(pQuery, 0) : QString();
}

int kfgCountFound(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams)
{
    if (!isIdentifierList(pTable))
        throw AdoError(QStringLiteral("kfgCountFound: refused table ") + pTable);
    openOrRaise(pQuery, QStringLiteral("SELECT COUNT(*) FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition, pParams);
    return pQuery->RecordCount() > 0 ? krecords::readInteger(pQuery, 0) : 0;
}

bool kfgTestConnection(AdoConnection* pConnection, AdoQuery* pQuery, bool pReconnect)
{
    if (pConnection == nullptr || pQuery == nullptr)
        return false;
    // Whether a row comes back does not matter, only that the statement opens. It runs on pQuery
    // and so replaces any result the caller still had there.
    const QString probe = QStringLiteral("SELECT ListPosition FROM dbDimensionType WHERE DimensionType=:DimensionType");
    const kSqlParams params{{QStringLiteral("DimensionType"), 10}};
    if (openWith(pQuery, probe, params))
        return true;
    // A connection that still claims to be open proves nothing: only a probe that runs counts.
    // A session the server dropped (killed, timed out, restarted) or that ran out of its answer
    // bound still reports itself open, so it is closed and opened again whatever it says.
    // Never inside a transaction: that would drop the command's writes so far while the command
    // went on writing outside it; the command fails and rolls back instead.
    if (!pReconnect || pConnection->InTransaction())
        return false;
    // A probe the user gave up in the wait window proves nothing either: the session lives, and
    // opening it again would end it.
    if (AdoConnection::cCommandGivenUp())
        return false;
    if (!pConnection->cOpen())
        return false;
    // Opening again is not proof enough either; the second probe gives the answer.
    return openWith(pQuery, probe, params);
}

// Accepts ASCII letters, digits, underscore and dot, so "dbo.dbModel" passes while "a b" and "a;b"
// do not. Blanks at the ends are ignored for the check only: the caller's text keeps them.
bool kfgIsValidIdentifier(const QString& pText)
{
    const QString name = pText.trimmed();
    if (name.isEmpty())
        return false;
    for (const QChar character : name) {
        // Compared by code ranges because QChar::isLetter would also let in letters such as "é".
        const char16_t code = character.unicode();
        const bool plain = (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
                           (code >= u'0' && code <= u'9') || code == u'_' || code == u'.';
        if (!plain)
            return false;
    }
    return true;
}

// False also covers a table that exists but cannot be opened, for instance over a broken
// connection.
bool kfgTableExists(AdoQuery* pQuery, const QString& pTable)
{
    // Blanks around the name are refused too: the name goes into the statement as it stands.
    if (pQuery == nullptr || pTable != pTable.trimmed() || !kfgIsValidIdentifier(pTable))
        return false;
    try {
        // No row is needed, only whether the table opens; the result is read into memory whole.
        pQuery->SetSQL(QStringLiteral("SELECT 'XX' FROM ") + pTable + QStringLiteral(" WHERE 1 = 0"));
        pQuery->Open();
        return true;
    } catch (...) {
        return false;
    }
}

// Builds only the text; kfgInConditionParams gives the matching values and needs the same list and
// prefix. For 1000 values and the prefix P the result is "(ID IN (:P1,...,:P900) OR ID IN
// (:P901,...,:P1000))". An empty list gives a null text, not a condition that matches nothing, so
// callers must deal with it before joining it into a statement.
QString kfgSQLInCondition(const QString& pColumn, const QStringList* pValues, const QString& pPrefix)
{
    if (!kfgIsValidIdentifier(pColumn) || !kfgIsValidIdentifier(pPrefix) || pValues == nullptr || pValues->isEmpty())
        return QString();
    // Lists of at most 900 values, as some databases refuse longer ones; the OR chain is kept in
    // parentheses so that a caller may add further conditions.
    constexpr int listMax = 900;
    QString result = QStringLiteral("(");
    for (int index = 0; index < pValues->size(); ++index) {
        if (index % listMax == 0) {
            if (index > 0)
                result += QStringLiteral(") OR ");
            result += pColumn + QStringLiteral(" IN (");
        } else {
            result += QLatin1Char(',');
        }
        // Numbers start at 1 and run on across the lists, so no marker repeats.
        result += QLatin1Char(':') + pPrefix + QString::number(index + 1);
    }
    result += QStringLiteral("))");
    return result;
}

// Duplicates keep a marker each, as positions must agree with the text. Two conditions in one
// statement need prefixes whose numbered names cannot meet: "P" and "P1" both produce "P11".
kSqlParams kfgInConditionParams(const QStringList& pValues, const QString& pPrefix)
{
    kSqlParams params;
    params.reserve(pValues.size());
    for (int index = 0; index < pValues.size(); ++index)
        params.append({pPrefix + QString::number(index + 1), pValues[index]});
    return params;
}

// Commits only when pSteps answers true; on false or an exception the transaction goes out of
// scope without cCommit. The steps belong to it only if they work on this query's connection.
bool kfgRunInTransaction(AdoQuery* pQuery, const std::function<bool()>& pSteps, AdoError* pRefusal)
{
    if (pQuery == nullptr || pQuery->Connection() == nullptr)
        return false;
    AdoConnection& connection = *pQuery->Connection();
    // Taken before the transaction begins, so that an end counted during the steps shows as a
    // changed number.
    const quint64 ends = connection.FServerEnds();
    try {
        AdoTransaction transaction(connection);
        if (!pSteps()) {
            // Steps that answer false may have swallowed the error behind it; this recovers a lost
            // connection for the caller.
            kfgKeepLostEnd(connection, ends, pRefusal);
            return false;
        }
        transaction.cCommit();
        return true;
    } catch (const AdoError& error) {
        if (pRefusal)
            *pRefusal = error;
        return false;
    } catch (...) {
        return false;
    }
}

// A refusal that already has a message is kept, as it is nearer to the cause. An unchanged count,
// say 4 before and 4 now, means no end was counted during this run, so cTransactionEnd is not
// consulted.
void kfgKeepLostEnd(const AdoConnection& pConnection, quint64 pEndsBefore, AdoError* pRefusal)
{
    if (!pRefusal || !pRefusal->message().isEmpty() || pConnection.FServerEnds() == pEndsBefore)
        return;
    const AdoError end = pConnection.cTransactionEnd();
    // Any other kind of end leaves pRefusal empty.
    if (end.connectionLost())
        *pRefusal = end;
}
