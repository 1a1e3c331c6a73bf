#include "manuals/kManualReading.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "util/kfgText.h"
#include "repository/kfgBatch.h"

#include <QSet>

#include <algorithm>
#include <numeric>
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
    if (distinct.isEmpty())
        throw std::invalid_argument("no ids");
    pParams += kfgInConditionParams(distinct, pPrefix);
    if (distinct.size() == 1)
        return pColumn + QStringLiteral(" = :") + pPrefix + QStringLiteral("1");
    const QString condition = kfgSQLInCondition(pColumn, &distinct, pPrefix);
    if (condition.isEmpty())
        throw std::invalid_argument("no condition");
    return condition;
}

namespace {

AdoCollation& readingCollation(AdoQuery* pQuery)
{
    if (!pQuery || !pQuery->Connection())
        throw std::runtime_error("A manual reader without a connection");
    return pQuery->Connection()->Collation();
}

bool readingNumber(const QVariant& pValue)
{
    switch (pValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A value as the rows are compared: whether it is NULL, a number, and the text's key.
struct ReadingValue
{
    bool Null = false;
    bool Number = false;
    qlonglong Value = 0;
    QString Key;
};

int readingCompare(AdoCollation& pCollation, const ReadingValue& pA, const ReadingValue& pB)
{
    if (pA.Null || pB.Null)
        return pA.Null == pB.Null ? 0 : (pA.Null ? -1 : 1);
    if (pA.Number && pB.Number)
        return pA.Value == pB.Value ? 0 : (pA.Value < pB.Value ? -1 : 1);
    return pCollation.cCompare(pA.Key, pB.Key);
}

}  // namespace

QList<QVariantList> cReadRows(AdoQuery* pQuery, int pColumns)
{
    QList<QVariantList> rows;
    const int count = cRows(pQuery);
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QVariantList values;
        values.reserve(pColumns);
        for (int column = 0; column < pColumns; ++column)
            values << pQuery->Fields(column)->Value();
        rows << values;
        cNext(pQuery);
    }
    return rows;
}

void cDistinctOrdered(AdoQuery* pQuery, QList<QVariantList>& pRows, const QList<int>& pOrder)
{
    if (pRows.isEmpty())
        return;
    AdoCollation& collation = readingCollation(pQuery);
    // Rows equal byte for byte are equal to the collation too: the first of each goes on, so
    // that only those are keyed (a join repeats the same texts many times).
    QList<QVariantList> exact;
    {
        QSet<QStringList> seenExact;
        for (const QVariantList& row : pRows) {
            QStringList key;
            QString kinds;
            for (const QVariant& value : row) {
                const bool null = value.isNull(), number = !null && readingNumber(value);
                kinds += null ? u'N' : (number ? u'I' : u'T');
                key << (null ? QString() : (number ? QString::number(value.toLongLong()) : value.toString()));
            }
            key << kinds;
            if (seenExact.contains(key))
                continue;
            seenExact.insert(key);
            exact << row;
        }
    }
    std::vector<std::vector<ReadingValue>> values;
    values.reserve(size_t(exact.size()));
    QSet<QStringList> seen;
    QList<QVariantList> distinct;
    for (const QVariantList& row : exact) {
        std::vector<ReadingValue> read(size_t(row.size()));
        QStringList key;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const QVariant& value = row.at(column);
            ReadingValue& one = read[size_t(column)];
            one.Null = value.isNull();
            one.Number = !one.Null && readingNumber(value);
            if (one.Null)
                key << QStringLiteral("N");
            else if (one.Number)
                key << QStringLiteral("I") + QString::number(one.Value = value.toLongLong());
            else
                key << QStringLiteral("T") + (one.Key = collation.cKey(value.toString()));
        }
        if (seen.contains(key))
            continue;
        seen.insert(key);
        distinct << row;
        values.push_back(std::move(read));
    }
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t pA, size_t pB) {
        for (const int column : pOrder) {
            const int compared = readingCompare(collation, values[pA][size_t(column)], values[pB][size_t(column)]);
            if (compared != 0)
                return compared < 0;
        }
        return false;
    });
    pRows.clear();
    pRows.reserve(qsizetype(order.size()));
    for (const size_t at : order)
        pRows << distinct.at(qsizetype(at));
}

}  // namespace kmanual
