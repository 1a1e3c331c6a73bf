/*
 * Gives the manual readers their access to query rows, their text cleaning and their conditions on
 * lists of ids. A reader builds a condition with cModelCondition, which also collects its
 * parameters, passes both to cOpen and walks the rows with cRows, cText, cInteger and cNext.
 * Failures to open and empty id lists end in exceptions.
 */
#include "manuals/kManualReading.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "util/kfgText.h"
#include "repository/kfgBatch.h"

#include <QSet>

#include <stdexcept>

namespace kmanual {

void cOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!pQuery || !kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("The statement of a manual reader did not open");
}

QString cText(const AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsString();
}

int cInteger(const AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsInteger();
}

int cRows(const AdoQuery* pQuery)
{
    return pQuery->RecordCount();
}

void cNext(AdoQuery* pQuery)
{
    pQuery->Next();
}

// Names dbObjectOcc by ModelID before dbObject by ObjectID, so the path leads from a model's
// occurrences to their objects.
QString cPlacedObjects(AdoQuery* pQuery)
{
    return kfgTablesInOrder(pQuery, {{QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ModelID")},
                                     {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")}});
}

QString cNormalizeText(const QString& pText, bool pOneLine, bool pFullStop)
{
    QString text = kfgTrimBlanks(pText);
    if (pOneLine) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        text.replace(u'\t', u' ');
    }
    text.replace(QChar(11), u' ');
    // One pass per run length, longest first, as the manuals' texts were always cleaned: ten
    // blanks become two, not one.
    for (int run = 9; run >= 2; --run)
        text.replace(QString(run, u' '), QStringLiteral(" "));
    text = kfgTrimBlanks(text);
    if (pFullStop && !text.isEmpty()) {
        const QChar last = text.back();
        if (last != u'.' && last != u'?' && last != u'!')
            text += u'.';
    }
    return text;
}

// Keeps the first occurrence and the order: B, A, B gives B, A.
QStringList cDistinct(const QStringList& pIds)
{
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& id : pIds)
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct.append(id);
        }
    return distinct;
}

QString cModelCondition(const QString& pColumn, const QStringList& pIds, kSqlParams& pParams, const QString& pPrefix)
{
    const QStringList distinct = cDistinct(pIds);
    // Tested before pParams is touched, so an empty list adds no parameters.
    if (distinct.isEmpty())
        throw std::invalid_argument("no ids");
    pParams += kfgInConditionParams(distinct, pPrefix);
    // Ids 7 and 7 with column ModelID and prefix m give "ModelID = :m1", which relies on
    // kfgInConditionParams numbering from 1. Conditions sharing a statement need different
    // prefixes.
    if (distinct.size() == 1)
        return pColumn + QStringLiteral(" = :") + pPrefix + QStringLiteral("1");
    const QString condition = kfgSQLInCondition(pColumn, &distinct, pPrefix);
    if (condition.isEmpty())
        throw std::invalid_argument("no condition");
    return condition;
}

}  // namespace kmanual
