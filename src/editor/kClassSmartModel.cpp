/*
 * Sets the user message texts once at construction and holds the static helpers that other
 * operations use to run SQL and show numbers. Both statement helpers take the same path: wrap the
 * caller's query, set the SQL, bind the parameters, then run it. The first step that fails ends
 * the run with an AdoError carrying the wrapper's last error, so callers need no check after each
 * step.
 */
#include "editor/kClassSmartModel.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRecordsShared.h"

#include <QLocale>

kClassSmartModel::kClassSmartModel() : pList(std::make_unique<QStringList>())
{
    FMessagesInit();
}

kClassSmartModel::~kClassSmartModel() = default;

void kClassSmartModel::FMessagesInit()
{
    const QString lines = QStringLiteral("\r\n\r\n");
    // Assigned before the two texts below because they copy it; set later, they would start with
    // an empty title. The limits title and its prefix depend on order in the same way.
    pMsgSystemTitle = QStringLiteral("S Y S T E M   M E S S A G E");
    pMsgSelectObject = pMsgSystemTitle + lines + QStringLiteral("Please select at least one object to use this function.\r\n");
    pMsgNoData = pMsgSystemTitle + lines + QStringLiteral("No object with data was found to execute the analysis.\r\n");
    pMsgLimitsTitle = QStringLiteral("S Y S T E M   L I M I T S");
    pMsgLimitsPrefix = pMsgLimitsTitle + lines + QStringLiteral("System will consider in this analysis only ");
    pMsgLimitsSuffix = QStringLiteral(" objects.\r\n");
    pMsgAnalysisTitle = QStringLiteral("P R O C E S S    A N A L Y S I S  -  ");
    pMsgAnalysisCosts = QStringLiteral("P R O C E S S    A N A L Y S I S  -  C O S T S");
    pMsgAnalysisTimes = QStringLiteral("P R O C E S S    A N A L Y S I S  -  T I M E S");
    pMsgTotalValue = QStringLiteral(" Total value = ");
    pMsgAverageValue = QStringLiteral(" Average value = ");
    pMsgStdDeviation = QStringLiteral(" Standard deviation = ");
    pMsgSimulationCosts = QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S");
    pMsgSimulationTimes = QStringLiteral("P R O C E S S   S I M U L A T I O N  - T I M E S");
    pMsgSimulationBoth = QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S  A N D  T I M E S");
    pMsgTrack = QStringLiteral("T R A C K");
    pMsgTotalCost = QStringLiteral(" Total Cost = ");
    pMsgTotalTime = QStringLiteral(" Total Time = ");
}

void kClassSmartModel::FStatementOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    kClassAdoParam param(pQuery);
    if (!param.cSetSQL_Generic(pSql))
        throw AdoError(param.cGetLastError());
    if (!krecords::bindParams(param, pParams))
        throw AdoError(param.cGetLastError());
    if (!param.cOpen())
        throw AdoError(param.cGetLastError());
}

// Only a failing step throws. A count of 0 is returned like any other, so a caller that needs a
// row changed must test the result.
int kClassSmartModel::FStatementExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    kClassAdoParam param(pQuery);
    if (!param.cSetSQL_Generic(pSql))
        throw AdoError(param.cGetLastError());
    if (!krecords::bindParams(param, pParams))
        throw AdoError(param.cGetLastError());
    if (!param.cExec())
        throw AdoError(param.cGetLastError());
    return param.cRowsAffected();
}

AdoConnection& kClassSmartModel::FConnectionOf(AdoQuery* pQuery)
{
    // The null test on the query comes first, since the second test calls through it.
    if (pQuery == nullptr || pQuery->Connection() == nullptr)
        throw AdoError(QStringLiteral("No query or connection given"));
    return *pQuery->Connection();
}

QString kClassSmartModel::FNumberText(double pValue)
{
    // Through the money type, as the reports always showed amounts: four decimals kept exactly,
    // two shown, with the separators of the user's locale.
    QLocale locale;
    // Changes this local copy only, not the application's default locale. Clearing the flag forces
    // grouping even where the locale leaves it out, as Qt's C locale does: 1234.5 gives 1,234.50
    // with English separators.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(Currency::fromDouble(pValue).toDouble(), 'f', 2);
}
