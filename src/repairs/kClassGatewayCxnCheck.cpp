/*
 * Compares, for connector occurrences that touch a gateway occurrence at one end, the object
 * behind that end with the object the connector definition names there. A count makes three passes
 * over the one lent query: the connector occurrences, the object of each end's occurrence, then
 * each definition. Every new statement replaces the query's rows, so each pass keeps what it read
 * in vectors for the next.
 */
#include "repairs/kClassGatewayCxnCheck.h"

#include "platform/AdoQuery.h"
#include "repairs/kToolsStatements.h"

#include <vector>

kClassGatewayCxnCheck::kClassGatewayCxnCheck(AdoQuery* pQuery) : pQuery(pQuery) {}

QString kClassGatewayCxnCheck::cOriginText(int pCount)
{
    return QStringLiteral("Quantidade de problemas na origem = ") + QString::number(pCount);
}

QString kClassGatewayCxnCheck::cDestinyText(int pCount)
{
    return QStringLiteral("Quantidade de problemas no destino = ") + QString::number(pCount);
}

int kClassGatewayCxnCheck::cCountProblems(bool pOrigin)
{
    // Both names must belong to the same end: the first is a column of the connector occurrence,
    // the second of the definition. They are joined into the SQL because a parameter cannot stand
    // for a column name.
    const QString end = pOrigin ? QStringLiteral("ObjectOccIDOrigin") : QStringLiteral("ObjectOccIDDestiny");
    const QString objectEnd = pOrigin ? QStringLiteral("ObjectIDOrigin") : QStringLiteral("ObjectIDDestiny");
    ktools::open(pQuery, QStringLiteral("SELECT ConnectorOccID, ") + end + QStringLiteral(" FROM dbConnectorOcc WHERE ") + end
                             + QStringLiteral(" IN (SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID IN "
                                              "(SELECT ObjectID FROM dbObject WHERE ObjectType>=150 AND ObjectType<=156))"));
    // The three run in parallel: index i means the same connector occurrence in each.
    std::vector<QString> connectorOccs, occurrences, objects;
    const int count = pQuery->RecordCount();
    connectorOccs.reserve(count);
    occurrences.reserve(count);
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        connectorOccs.push_back(ktools::text(pQuery, 0));
        occurrences.push_back(ktools::text(pQuery, 1));
    }
    objects.reserve(count);
    for (const QString& occurrence : occurrences) {
        ktools::open(pQuery,
                     QStringLiteral("SELECT dbObject.ObjectID FROM dbObject, dbObjectOcc WHERE dbObjectOcc.ObjectID = "
                                    "dbObject.ObjectID AND dbObjectOcc.ObjectOccID=:ObjectOccID"),
                     {{QStringLiteral("ObjectOccID"), occurrence}});
        // An occurrence without an object still adds an entry, otherwise all later indexes would
        // shift.
        objects.push_back(pQuery->RecordCount() > 0 ? ktools::text(pQuery, 0) : QString());
    }
    int problems = 0;
    for (size_t i = 0; i < connectorOccs.size(); ++i) {
        ktools::open(pQuery,
                     QStringLiteral("SELECT dbConnector.") + objectEnd
                         + QStringLiteral(" FROM dbConnector, dbConnectorOcc WHERE dbConnectorOcc.ConnectorID = "
                                          "dbConnector.ConnectorID AND dbConnectorOcc.ConnectorOccID=:ConnectorOccID"),
                     {{QStringLiteral("ConnectorOccID"), connectorOccs[i]}});
        // A missing definition leaves this empty, which differs from any object id found above and
        // so counts. With objects[i] "O1", a definition naming "O2" or "o1" counts too.
        const QString named = pQuery->RecordCount() > 0 ? ktools::text(pQuery, 0) : QString();
        // Exactly, letter case included.
        if (QString::compare(named, objects[i], Qt::CaseSensitive) != 0)
            ++problems;
    }
    return problems;
}
