#include "manuals/kWelboReading.h"

#include "manuals/FormExportManualWelbo.h"
#include "repository/kfgBatch.h"
#include "platform/AdoQuery.h"

namespace kwelbo {

QString cPlacedTables(AdoQuery* pQuery)
{
    return kfgTablesInOrder(pQuery, {{QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                                     {QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ModelID")},
                                     {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")}});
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
