#include "repository/kfgRecords.h"

#include "platform/AdoQuery.h"
#include "repository/kRecordsShared.h"

#include <array>
#include <utility>

using namespace krecords;

namespace {

// The columns an occurrence of a connector shares in both writers, up to the first two points.
QList<Column> occurrenceHead(const QString& pConnectorOccId, const QString& pConnectorId, const QString& pModelId,
                             const QString& pOrigin, const QString& pDestiny, int pQuantPoints, int pDockOrigin,
                             int pDockDestiny, int pBreakX, int pBreakY)
{
    return {text(QStringLiteral("ConnectorOccID"), pConnectorOccId),
            text(QStringLiteral("ConnectorID"), pConnectorId),
            text(QStringLiteral("ModelID"), pModelId),
            text(QStringLiteral("ObjectOccIDOrigin"), pOrigin),
            text(QStringLiteral("ObjectOccIDDestiny"), pDestiny),
            integer(QStringLiteral("QuantPoints"), pQuantPoints),
            integer(QStringLiteral("DockOrigin"), pDockOrigin),
            integer(QStringLiteral("DockDestiny"), pDockDestiny),
            integer(QStringLiteral("BreakX"), pBreakX),
            integer(QStringLiteral("BreakY"), pBreakY)};
}

// pNumber from 1 to 6.
void addPoint(QList<Column>& pColumns, int pNumber, const QPoint& pPoint)
{
    // Made once: an import writes thousands of routes.
    static const std::array<std::pair<QString, QString>, 6> names = [] {
        std::array<std::pair<QString, QString>, 6> made;
        for (int i = 0; i < 6; ++i) {
            const QString prefix = QStringLiteral("Point") + QString::number(i + 1);
            made[size_t(i)] = {prefix + QLatin1Char('X'), prefix + QLatin1Char('Y')};
        }
        return made;
    }();
    const auto& [x, y] = names[size_t(pNumber - 1)];
    pColumns << integer(x, pPoint.x()) << integer(y, pPoint.y());
}

}  // namespace

bool kfgInsertConnector(AdoQuery* pQuery, const QString& pConnectorId, const QString& pGroupId, const QString& pName,
                        int pConnectorType, const QString& pObjectIdOrigin, const QString& pObjectIdDestiny,
                        const QString& pUser, const QString& pMachine)
{
    return insertRow(pQuery, QStringLiteral("dbConnector"),
                     connectorRow(pConnectorId, pGroupId, pName, pConnectorType, pObjectIdOrigin, pObjectIdDestiny, pUser,
                                  pMachine));
}

int kfgDeleteConnector(AdoQuery* pQuery, const QString& pConnectorId)
{
    return kfgQueryExec_S(pQuery, QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID=:ConnectorID"),
                          QStringLiteral("ConnectorID"), pConnectorId);
}

bool kfgInsertCxnOcc(AdoQuery* pQuery, const QString& pConnectorOccId, const QString& pConnectorId,
                     const QString& pModelId, const QString& pObjectOccIdOrigin, const QString& pObjectOccIdDestiny,
                     int pLabelPosition, int pDockOrigin, int pDockDestiny)
{
    // A new connection: label where the caller says, name placed automatically (50), a two-point
    // route that the model window recomputes.
    QList<Column> columns = occurrenceHead(pConnectorOccId, pConnectorId, pModelId, pObjectOccIdOrigin,
                                           pObjectOccIdDestiny, 2, pDockOrigin, pDockDestiny, pLabelPosition, 50);
    addPoint(columns, 1, QPoint(1, 2));
    addPoint(columns, 2, QPoint(10, 20));
    columns << integer(QStringLiteral("FlagOpen"), 0);
    return insertRow(pQuery, QStringLiteral("dbConnectorOcc"), columns);
}

bool kfgInsertCxnOccPoints(AdoQuery* pQuery, const QString& pConnectorOccId, const QString& pConnectorId,
                           const QString& pModelId, const QString& pObjectOccIdOrigin,
                           const QString& pObjectOccIdDestiny, int pQuantPoints, int pDockOrigin, int pDockDestiny,
                           const QPoint& pBreak, const QPoint& pPoint1, const QPoint& pPoint2, const QPoint& pPoint3,
                           const QPoint& pPoint4, const QPoint& pPoint5, const QPoint& pPoint6)
{
    const QPoint points[] = {pPoint1, pPoint2, pPoint3, pPoint4, pPoint5, pPoint6};
    return insertRow(pQuery, QStringLiteral("dbConnectorOcc"),
                     cxnOccPointsRow(pConnectorOccId, pConnectorId, pModelId, pObjectOccIdOrigin, pObjectOccIdDestiny,
                                     pQuantPoints, pDockOrigin, pDockDestiny, pBreak, points));
}

int kfgDeleteCxnOcc(AdoQuery* pQuery, const QString& pConnectorOccId)
{
    return kfgQueryExec_S(pQuery, QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID=:ConnectorOccID"),
                          QStringLiteral("ConnectorOccID"), pConnectorOccId);
}

int kfgCountCxnOcc(AdoQuery* pQuery, const QString& pConnectorId)
{
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorID=:ConnectorID"),
                          {{QStringLiteral("ConnectorID"), pConnectorId}}) ||
            pQuery->RecordCount() < 1)
            return -1;
        return readInteger(pQuery, 0);
    } catch (...) {
        return -1;
    }
}

bool kfgInsertProject(AdoQuery* pQuery, const QString& pProjectId, const QString& pDatabaseId)
{
    QList<Column> columns{text(QStringLiteral("ProjectID"), pProjectId),
                          text(QStringLiteral("DatabaseID"), pDatabaseId),
                          integer(QStringLiteral("Status"), 10),
                          text(QStringLiteral("Project"), QStringLiteral("IT Project"))};
    for (const char* name : {"Priority", "KPIAlignment", "KPIImportance", "KPIImpact", "KPIAdherence",
                             "KPIConsensus", "Duration", "FteEmployees", "FteConsultants"})
        columns << integer(QString::fromLatin1(name), 0);
    for (const char* figure : {"Investments", "Expenses", "Savings"}) {
        for (int year = 1; year <= 5; ++year)
            columns << integer(QString::fromLatin1(figure) + QString::number(year), 0);
    }
    columns << integer(QStringLiteral("FlagOpen"), 0);
    return insertRow(pQuery, QStringLiteral("dbProject"), columns);
}

namespace krecords {

QList<Column> cxnOccPointsRow(const QString& pConnectorOccId, const QString& pConnectorId, const QString& pModelId,
                              const QString& pObjectOccIdOrigin, const QString& pObjectOccIdDestiny, int pQuantPoints,
                              int pDockOrigin, int pDockDestiny, const QPoint& pBreak, const QPoint* pPoints)
{
    QList<Column> columns = occurrenceHead(pConnectorOccId, pConnectorId, pModelId, pObjectOccIdOrigin,
                                           pObjectOccIdDestiny, pQuantPoints, pDockOrigin, pDockDestiny, pBreak.x(),
                                           pBreak.y());
    for (int number = 1; number <= 6; ++number)
        addPoint(columns, number, pPoints[number - 1]);
    columns << integer(QStringLiteral("FlagOpen"), 0);
    return columns;
}

}  // namespace krecords
