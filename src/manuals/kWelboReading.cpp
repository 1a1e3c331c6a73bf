#include "manuals/kWelboReading.h"

#include "manuals/FormExportManualWelbo.h"
#include "repository/kfgBatch.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace kwelbo {

QString cPlacedTables(AdoQuery* pQuery)
{
    return kfgTablesInOrder(pQuery, {{QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                                     {QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ModelID")},
                                     {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID,ObjectType")}});
}

QString cFirstText(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pValue)
{
    kmanual::cOpen(pQuery, pSql, {{pName, pValue}});
    return kmanual::cRows(pQuery) > 0 ? kmanual::cText(pQuery, 0) : QString();
}

bool cReadFirstText(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pValue, QString& pText)
{
    pText.clear();
    return kmanual::cSilent(
        false,
        [&] {
            pText = cFirstText(pQuery, pSql, pName, pValue);
            return true;
        },
        [&] { pText.clear(); });
}

void cAppendRows(AdoQuery* pQuery, const QList<QStringList*>& pLists, const QList<bool>& pFullStops)
{
    const int rows = kmanual::cRows(pQuery);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < pLists.size(); ++column)
            pLists[column]->append(
                TfrmExportManualWelbo::FNormalizeText(kmanual::cText(pQuery, column), true, pFullStops[column]));
        kmanual::cNext(pQuery);
    }
}

bool cReadNamesDescriptions(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, QStringList& pNames,
                            QStringList& pDescriptions, const std::function<QString(const QString&)>& pNameOf)
{
    auto clearAll = [&] {
        pNames.clear();
        pDescriptions.clear();
    };
    clearAll();
    return kmanual::cSilent(
        false,
        [&] {
            kmanual::cOpen(pQuery, pSql, pParams);
            cAppendRows(pQuery, {&pNames, &pDescriptions}, {false, true});
            for (QString& name : pNames)
                name = pNameOf(name);
            return true;
        },
        clearAll);
}

FDefinitions::FDefinitions(AdoQuery* pQuery) : mQuery(pQuery)
{
    if (!mQuery || !mQuery->Connection())
        throw std::runtime_error("A manual reader without a connection");
}

QString FDefinitions::FKey(const QString& pId)
{
    AdoCollation& collation = mQuery->Connection()->Collation();
    if (collation.cExact())
        return pId;
    // An object's id comes once per occurrence and per relationship: each is keyed once.
    const auto known = mKeys.constFind(pId);
    if (known != mKeys.constEnd())
        return *known;
    const QString key = collation.cKey(pId);
    mKeys.insert(pId, key);
    return key;
}

void FDefinitions::cAdd(const QVariant& pId, const QVariantList& pDefinition)
{
    if (pId.isNull())
        return;
    // NULL is a value of its own here, as for DISTINCT: not the empty text QVariant finds it equal to.
    auto same = [&](const QVariantList& pRow) {
        for (qsizetype column = 0; column < pRow.size(); ++column) {
            const QVariant &a = pRow.at(column), &b = pDefinition.at(column);
            if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
                return false;
        }
        return pRow.size() == pDefinition.size();
    };
    QList<QVariantList>& rows = mRows[FKey(pId.toString())];
    if (std::none_of(rows.cbegin(), rows.cend(), same))
        rows << pDefinition;
}

bool FDefinitions::cKnows(const QVariant& pId)
{
    return pId.isNull() || mRows.contains(FKey(pId.toString()));
}

void FDefinitions::cRead(const QStringList& pIds)
{
    // One id of each key: the database finds the same rows for ids its collation finds equal.
    QStringList keyed;
    QSet<QString> keys;
    for (const QString& id : pIds) {
        const QString key = FKey(id);
        if (!mRows.contains(key) && !keys.contains(key)) {
            keys.insert(key);
            keyed << id;
        }
    }
    if (keyed.isEmpty())
        return;
    const QString table =
        kfgTablesInOrder(mQuery, {{QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID,ObjectType")}});
    constexpr qsizetype kIdsPerRead = 900;
    for (qsizetype first = 0; first < keyed.size(); first += kIdsPerRead) {
        kSqlParams params;
        const QString condition =
            kmanual::cModelCondition(QStringLiteral("ObjectID"), keyed.mid(first, kIdsPerRead), params);
        kmanual::cOpen(mQuery,
                       QStringLiteral("SELECT ObjectID, ObjectType, Name, Description FROM ") + table
                           + QStringLiteral(" WHERE ") + condition,
                       params);
        // Through the index the rows of one id come in the join's order, whatever the ids' order.
        for (const QVariantList& row : kmanual::cReadRows(mQuery, 4))
            cAdd(row.at(0), row.mid(1));
    }
    for (const QString& key : std::as_const(keys))
        mRows[key];
}

const QList<QVariantList>& FDefinitions::cOf(const QVariant& pId)
{
    if (pId.isNull())
        return mNone;
    const auto found = mRows.constFind(FKey(pId.toString()));
    return found == mRows.constEnd() ? mNone : *found;
}

QString cRowNumber(int pSection, int pRow)
{
    return QString::number(pSection) + QLatin1Char('.') + QString::number(pRow);
}

void cPlaceholder(QStringList& pCells, int pEmptyAfter)
{
    pCells << QString() << kNotApplicable;
    for (int i = 0; i < pEmptyAfter; ++i)
        pCells << QString();
}

}  // namespace kwelbo
