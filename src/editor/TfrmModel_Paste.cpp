#include "editor/TfrmModel.h"

#include "app/FormProjectTree.h"
#include "app/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgText.h"
#include "util/kfgMessages.h"

#include <QHash>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// "INSERT INTO table (all columns) SELECT all columns FROM table WHERE key=:OldID", the columns
// named in pReplace taken from the parameter of the same name instead of the source row.
QString pasteCopyRowSql(const QString& pTable, const QString& pKey, const QStringList& pReplace)
{
    const kTableDef* table = kfgFindRepositoryTable(pTable);
    if (table == nullptr)
        throw std::runtime_error("unknown table");
    QStringList names, sources;
    for (const kColumnDef& column : *table) {
        const QString name = QString::fromUtf16(column.Name);
        names << name;
        sources << (pReplace.contains(name) ? u':' + name : name);
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4=:OldID")
        .arg(pTable, names.join(u','), sources.join(u','), pKey);
}

void pasteExec(AdoQuery& pQuery, const QString& pSql, const QList<QPair<QString, QVariant>>& pValues)
{
    pQuery.SetSQL(pSql);
    for (const auto& value : pValues)
        pQuery.ParamByName(value.first)->SetValue(value.second);
    pQuery.ExecSQL();
}

QString pasteNewId(QChar pPrefix)
{
    const QString guid = kfgNewGUID();
    if (guid == u"0")
        throw std::runtime_error("no new id");
    return pPrefix + guid;
}

}  // namespace

bool TfrmModel::FObjAllocModelCreate(TfrmModel* pWindow, AdoQuery* pQuery, int pModelType, comTObj* pObject,
                                     const QString& pSourceModelID)
{
    kClassMainServices* services = kfgMainServices();
    if (pWindow == nullptr || pQuery == nullptr || pObject == nullptr || services == nullptr
        || services->pConnection == nullptr)
        return false;
    QString newModelID;
    try {
        AdoTransaction transaction(*services->pConnection);
        AdoQuery& query = *pQuery;
        newModelID = pasteNewId(QLatin1Char('M'));
        if (!kfgInsertModel(&query, newModelID, pWindow->GroupID, pWindow->ModelID, kfgTextOneLine(pObject->cName),
                            pModelType, pWindow->ModelLevel + 1, QString(), services->UserName, services->MachineName))
            throw std::runtime_error("model row");

        // The occurrences, each with a new id in the new model.
        query.SetSQL(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID=:ModelID"));
        query.ParamByName(QStringLiteral("ModelID"))->SetValue(pSourceModelID);
        query.Open();
        QStringList sourceOccurrences;
        for (query.First(); !query.Eof(); query.Next())
            sourceOccurrences << query.Fields(0)->AsString();
        query.Close();
        QHash<QString, QString> occurrenceMap;
        const QString occurrenceSql = pasteCopyRowSql(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"),
                                                      {QStringLiteral("ObjectOccID"), QStringLiteral("ModelID"),
                                                       QStringLiteral("FlagOpen")});
        for (const QString& occurrence : sourceOccurrences) {
            const QString newId = pasteNewId(QLatin1Char('S'));
            occurrenceMap.insert(occurrence, newId);
            pasteExec(query, occurrenceSql,
                      {{QStringLiteral("ObjectOccID"), newId}, {QStringLiteral("ModelID"), newModelID},
                       {QStringLiteral("FlagOpen"), 0}, {QStringLiteral("OldID"), occurrence}});
        }
        // The copy's occurrences of the object's type show the new object.
        pasteExec(query,
                  QStringLiteral("UPDATE dbObjectOcc SET ObjectID=:ObjectID WHERE ModelID=:ModelID AND ObjectID IN "
                                 "(SELECT ObjectID FROM dbObject WHERE ObjectType=:ObjectType)"),
                  {{QStringLiteral("ObjectID"), pObject->cObjectID}, {QStringLiteral("ModelID"), newModelID},
                   {QStringLiteral("ObjectType"), int(pObject->cObjectType())}});

        // Each relationship becomes a new definition between the copy's objects, with its own
        // occurrence, so that no definition joins objects its occurrences do not show.
        query.SetSQL(QStringLiteral("SELECT ConnectorOccID, ConnectorID, ObjectOccIDOrigin, ObjectOccIDDestiny "
                                    "FROM dbConnectorOcc WHERE ModelID=:ModelID"));
        query.ParamByName(QStringLiteral("ModelID"))->SetValue(pSourceModelID);
        query.Open();
        struct Relationship { QString occurrence, connector, origin, destiny; };
        QList<Relationship> relationships;
        for (query.First(); !query.Eof(); query.Next())
            relationships.append({query.Fields(0)->AsString(), query.Fields(1)->AsString(), query.Fields(2)->AsString(),
                                  query.Fields(3)->AsString()});
        query.Close();
        const QString connectorSql = pasteCopyRowSql(
            QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"),
            {QStringLiteral("ConnectorID"), QStringLiteral("ObjectIDOrigin"), QStringLiteral("ObjectIDDestiny"),
             QStringLiteral("FlagOpen")});
        const QString connectorOccSql = pasteCopyRowSql(
            QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"),
            {QStringLiteral("ConnectorOccID"), QStringLiteral("ConnectorID"), QStringLiteral("ModelID"),
             QStringLiteral("ObjectOccIDOrigin"), QStringLiteral("ObjectOccIDDestiny"), QStringLiteral("FlagOpen")});
        const auto objectOf = [&query](const QString& pOccurrence) {
            query.SetSQL(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID=:ObjectOccID"));
            query.ParamByName(QStringLiteral("ObjectOccID"))->SetValue(pOccurrence);
            query.Open();
            if (query.RecordCount() != 1)
                throw std::runtime_error("relationship end");
            const QString id = query.Fields(0)->AsString();
            query.Close();
            return id;
        };
        for (const Relationship& relationship : relationships) {
            const QString origin = occurrenceMap.value(relationship.origin);
            const QString destiny = occurrenceMap.value(relationship.destiny);
            // An end outside the source model has no copy; the relationship is left out.
            if (origin.isEmpty() || destiny.isEmpty())
                continue;
            const QString connectorID = pasteNewId(QLatin1Char('C'));
            pasteExec(query, connectorSql,
                      {{QStringLiteral("ConnectorID"), connectorID},
                       {QStringLiteral("ObjectIDOrigin"), objectOf(origin)},
                       {QStringLiteral("ObjectIDDestiny"), objectOf(destiny)},
                       {QStringLiteral("FlagOpen"), 0},
                       {QStringLiteral("OldID"), relationship.connector}});
            if (query.RowsAffected() != 1)
                throw std::runtime_error("relationship row");
            pasteExec(query, connectorOccSql,
                      {{QStringLiteral("ConnectorOccID"), pasteNewId(QLatin1Char('R'))},
                       {QStringLiteral("ConnectorID"), connectorID}, {QStringLiteral("ModelID"), newModelID},
                       {QStringLiteral("ObjectOccIDOrigin"), origin}, {QStringLiteral("ObjectOccIDDestiny"), destiny},
                       {QStringLiteral("FlagOpen"), 0}, {QStringLiteral("OldID"), relationship.occurrence}});
        }

        pasteExec(query, QStringLiteral("UPDATE dbObject SET ModelIDAlloc=:ModelIDAlloc WHERE ObjectID=:ObjectID"),
                  {{QStringLiteral("ModelIDAlloc"), newModelID}, {QStringLiteral("ObjectID"), pObject->cObjectID}});
        if (query.RowsAffected() != 1)
            return false;
        transaction.cCommit();
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmModel::FObjAllocModelCreate: ") + QString::fromUtf8(error.what()));
        return false;
    }
    pObject->cAllocModelID = newModelID;
    if (QTreeWidget* tree = services->ProcessExplorer.Tree) {
        if (QTreeWidgetItem* parent = services->ProcessExplorer.cFindNodeByID(pWindow->ModelID))
            kfgExplorerNodeAdd(tree, parent, pModelType, newModelID, kfgTextOneLine(pObject->cName));
    }
    return true;
}
