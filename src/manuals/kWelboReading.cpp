#include "manuals/kWelboReading.h"

#include "manuals/FormExportManualWelbo.h"
#include "platform/AdoQuery.h"

#include <stdexcept>

namespace kwelbo {

void cOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("The statement of a manual reader did not open");
}

QString cText(AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsString();
}

int cInteger(AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsInteger();
}

QString cFirstText(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pValue)
{
    cOpen(pQuery, pSql, {{pName, pValue}});
    return cRows(pQuery) > 0 ? cText(pQuery, 0) : QString();
}

bool cReadNamesDescriptions(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, QStringList& pNames,
                            QStringList& pDescriptions, const std::function<QString(const QString&)>& pNameOf)
{
    auto clearAll = [&] {
        pNames.clear();
        pDescriptions.clear();
    };
    clearAll();
    return cSilent(
        [&] {
            cOpen(pQuery, pSql, pParams);
            const int rows = cRows(pQuery);
            for (int row = 0; row < rows; ++row) {
                pNames << pNameOf(TfrmExportManualWelbo::FNormalizeText(cText(pQuery, 0), true, false));
                pDescriptions << TfrmExportManualWelbo::FNormalizeText(cText(pQuery, 1), true, true);
                cNext(pQuery);
            }
            return true;
        },
        clearAll);
}

int cRows(AdoQuery* pQuery)
{
    return pQuery->RecordCount();
}

void cNext(AdoQuery* pQuery)
{
    pQuery->Next();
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
