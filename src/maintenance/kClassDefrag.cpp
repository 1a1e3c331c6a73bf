#include "maintenance/kClassDefrag.h"

#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QProgressBar>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kDefragRowsMax = 2000;
constexpr int kDefragNotesMax = 9;

const QString kDefragRepositoryName = QStringLiteral("VIMO_Objects_Repository");
// The project's groups as a sub-select on the bound :DatabaseID.
const QString kDefragGroups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)");

// A statement of the run failed: the run ends and is undone.
struct DefragStatementFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void defragOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw DefragStatementFailed(pSql.toStdString());
}

int defragExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    const int rows = kfgQueryExec(pQuery, pSql, pParams);
    if (rows < 0)
        throw DefragStatementFailed(pSql.toStdString());
    return rows;
}

// The value of the first column of the first row; empty for no row.
QString defragFirstValue(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    defragOpen(pQuery, pSql, pParams);
    return pQuery->Eof() ? QString() : pQuery->Fields(0)->AsString();
}

// The working rows of a step: the selection's row count goes to the found count, and at most
// 2000 rows are copied before the first per-row statement reuses the query.
std::vector<QStringList> defragWorkingRows(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams,
                                           qint32& pFound)
{
    defragOpen(pQuery, pSql, pParams);
    const int count = pQuery->RecordCount();
    pFound += count;
    std::vector<QStringList> rows;
    rows.reserve(size_t(std::min(count, kDefragRowsMax)));
    pQuery->First();
    for (int row = 0; row < std::min(count, kDefragRowsMax); ++row) {
        QStringList values;
        for (int field = 0; field < pQuery->FieldCount(); ++field)
            values << pQuery->Fields(field)->AsString();
        rows.push_back(values);
        pQuery->Next();
    }
    return rows;
}

}  // namespace

bool kClassDefrag::cSetControls(AdoQuery* pQuery, QProgressBar* pProgressBar)
{
    Query = pQuery;
    ProgressBar = pProgressBar;
    return true;
}

void kClassDefrag::FSetProgress(int pValue)
{
    if (ProgressBar == nullptr)
        return;
    ProgressBar->setValue(pValue);
    ProgressBar->repaint();
}

bool kClassDefrag::cDefragment(const QString& pDatabaseID)
{
    DatabaseID = pDatabaseID;
    RunStarted = false;
    RunFailed = false;
    GroupRights.clear();
    if (Query == nullptr || Query->Connection() == nullptr)
        return false;
    const kClassMainServices* services = kfgMainServices();
    MayChangeEveryProject = services != nullptr && services->cUserMayChangeEveryProject();
    try {
        // The whole run is one unit: a failed statement leaves the repository as it was.
        AdoTransaction transaction(*Query->Connection());
        if (!FGetRepositoryID(DatabaseID, RepositoryID))
            return false;
        RunStarted = true;
        static const int kStepProgress[9] = {10, 25, 30, 45, 60, 65, 75, 85, 97};
        int previousFound = 0;
        int note = -1;
        bool result = false;
        for (;;) {
            QuantFound = 0;
            QuantMoved = 0;
            FSetProgress(0);
            const std::function<void()> steps[9] = {
                [this] { FMoveChildModels(); },
                [this] { FMoveUsedObjects(); },
                [this] { FMoveObjectModels(QStringLiteral("ModelIDChild")); },
                [this] { FMoveObjectModels(QStringLiteral("ModelIDAlloc")); },
                [this] { FMoveObjectsUsedElsewhere(); },
                [this] { FMoveUsedConnectors(); },
                [this] { FMoveUsedObjects2(); },
                [this] { FMoveUsedConnectors2(); },
                [this] { FMoveConnectorsUsedElsewhere(); },
            };
            for (int step = 0; step < 9; ++step) {
                steps[step]();
                FSetProgress(kStepProgress[step]);
            }
            FSetProgress(100);
            if (QuantFound == 0 || QuantFound == QuantMoved) {
                result = true;
                break;
            }
            // The same count again: the same fragments keep failing.
            if (QuantFound == previousFound)
                break;
            previousFound = QuantFound;
            ++note;
            kfgLogInfo(QStringLiteral("Loop ") + QString::number(note));
            if (note >= kDefragNotesMax)
                break;
        }
        transaction.cCommit();
        return result;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Defragmentation undone: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Defragmentation undone"));
    }
    RunFailed = true;
    QuantFound = 0;
    QuantMoved = 0;
    return false;
}

bool kClassDefrag::FGetRepositoryID(const QString& pDatabaseID, QString& pGroupID)
{
    defragOpen(Query, QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID AND Name = :Name"),
               {{QStringLiteral("DatabaseID"), pDatabaseID}, {QStringLiteral("Name"), kDefragRepositoryName}});
    if (Query->RecordCount() != 1)
        return false;
    pGroupID = Query->Fields(0)->AsString();
    return true;
}

bool kClassDefrag::FMayChangeGroupProject(const QString& pGroupID)
{
    if (MayChangeEveryProject)
        return true;
    const auto known = GroupRights.constFind(pGroupID);
    if (known != GroupRights.constEnd())
        return known.value();
    const QString project = defragFirstValue(Query, QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE GroupID = :GroupID"),
                                             {{QStringLiteral("GroupID"), pGroupID}});
    const kClassMainServices* services = kfgMainServices();
    // A group of no project takes nothing from anyone.
    const bool allowed = project.isEmpty() || project == DatabaseID
                         || (services != nullptr && services->cUserMayChangeProject(project));
    GroupRights.insert(pGroupID, allowed);
    return allowed;
}

bool kClassDefrag::FMayMove(const QString& pTable, const QString& pIdColumn, const QString& pId,
                            const QString& pTargetGroupID)
{
    if (MayChangeEveryProject)
        return true;
    // Table and column come from the steps' own names, the id is bound.
    const QString current = defragFirstValue(
        Query, QStringLiteral("SELECT GroupID FROM ") + pTable + QStringLiteral(" WHERE ") + pIdColumn + QStringLiteral(" = :Id"),
        {{QStringLiteral("Id"), pId}});
    return FMayChangeGroupProject(current) && FMayChangeGroupProject(pTargetGroupID);
}

bool kClassDefrag::FModelMove(const QString& pModelID, const QString& pGroupID, int pLevel)
{
    if (!FMayMove(QStringLiteral("dbModel"), QStringLiteral("ModelID"), pModelID, pGroupID))
        return false;
    return defragExec(Query, QStringLiteral("UPDATE dbModel SET GroupID = :GroupID, ModelLevel = :ModelLevel WHERE ModelID = :ModelID"),
                      {{QStringLiteral("GroupID"), pGroupID},
                       {QStringLiteral("ModelLevel"), pLevel},
                       {QStringLiteral("ModelID"), pModelID}})
           == 1;
}

bool kClassDefrag::FModelMoveGroup(const QString& pModelID, const QString& pGroupID)
{
    if (!FMayMove(QStringLiteral("dbModel"), QStringLiteral("ModelID"), pModelID, pGroupID))
        return false;
    return defragExec(Query, QStringLiteral("UPDATE dbModel SET GroupID = :GroupID WHERE ModelID = :ModelID"),
                      {{QStringLiteral("GroupID"), pGroupID}, {QStringLiteral("ModelID"), pModelID}})
           == 1;
}

bool kClassDefrag::FObjectMove(const QString& pObjectID, const QString& pGroupID)
{
    if (!FMayMove(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), pObjectID, pGroupID))
        return false;
    return defragExec(Query, QStringLiteral("UPDATE dbObject SET GroupID = :GroupID WHERE ObjectID = :ObjectID"),
                      {{QStringLiteral("GroupID"), pGroupID}, {QStringLiteral("ObjectID"), pObjectID}})
           == 1;
}

bool kClassDefrag::FConnectorMove(const QString& pConnectorID, const QString& pGroupID)
{
    if (!FMayMove(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), pConnectorID, pGroupID))
        return false;
    return defragExec(Query, QStringLiteral("UPDATE dbConnector SET GroupID = :GroupID WHERE ConnectorID = :ConnectorID"),
                      {{QStringLiteral("GroupID"), pGroupID}, {QStringLiteral("ConnectorID"), pConnectorID}})
           == 1;
}

bool kClassDefrag::FTargetGroupOfModel(const QString& pDatabaseID, const QString& pModelID, QString& pGroupID)
{
    defragOpen(Query, QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :ModelID"),
               {{QStringLiteral("ModelID"), pModelID}});
    if (Query->Eof())
        return false;
    const QString current = Query->Fields(0)->AsString();
    const kSqlParams model{{QStringLiteral("ModelID"), pModelID}, {QStringLiteral("CurrentGroup"), current}};
    for (const QString& column : {QStringLiteral("ModelIDChild"), QStringLiteral("ModelIDAlloc")}) {
        const QString group = defragFirstValue(
            Query,
            QStringLiteral("SELECT SUBMODEL.GroupID FROM dbObjectOcc, dbObject, dbModel SUBMODEL"
                           " WHERE dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                           " AND dbObject.")
                + column + QStringLiteral(" = SUBMODEL.ModelID AND SUBMODEL.GroupID <> :CurrentGroup"),
            model);
        if (!group.isEmpty()) {
            pGroupID = group;
            return true;
        }
    }
    const QString group = defragFirstValue(
        Query,
        QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID AND GroupID <> :CurrentGroup"
                       " AND Name <> :Name"),
        {{QStringLiteral("DatabaseID"), pDatabaseID},
         {QStringLiteral("CurrentGroup"), current},
         {QStringLiteral("Name"), kDefragRepositoryName}});
    if (group.isEmpty())
        return false;
    pGroupID = group;
    return true;
}

bool kClassDefrag::FOtherDatabaseOfObject(const QString& pObjectID, const QString& pDatabaseID, QString& pOtherID)
{
    pOtherID = defragFirstValue(
        Query,
        QStringLiteral("SELECT dbDatabase.DatabaseID FROM dbDatabase, dbGroup, dbModel, dbObjectOcc"
                       " WHERE dbObjectOcc.ModelID = dbModel.ModelID AND dbModel.GroupID = dbGroup.GroupID"
                       " AND dbGroup.DatabaseID = dbDatabase.DatabaseID AND dbObjectOcc.ObjectID = :ObjectID"
                       " AND dbDatabase.DatabaseID <> :DatabaseID"),
        {{QStringLiteral("ObjectID"), pObjectID}, {QStringLiteral("DatabaseID"), pDatabaseID}});
    return !pOtherID.isEmpty();
}

bool kClassDefrag::FOtherDatabaseOfConnector(const QString& pConnectorID, const QString& pDatabaseID,
                                             QString& pOtherID)
{
    pOtherID = defragFirstValue(
        Query,
        QStringLiteral("SELECT dbDatabase.DatabaseID FROM dbDatabase, dbGroup, dbModel, dbConnectorOcc"
                       " WHERE dbConnectorOcc.ModelID = dbModel.ModelID AND dbModel.GroupID = dbGroup.GroupID"
                       " AND dbGroup.DatabaseID = dbDatabase.DatabaseID AND dbConnectorOcc.ConnectorID = :ConnectorID"
                       " AND dbDatabase.DatabaseID <> :DatabaseID"),
        {{QStringLiteral("ConnectorID"), pConnectorID}, {QStringLiteral("DatabaseID"), pDatabaseID}});
    return !pOtherID.isEmpty();
}

void kClassDefrag::FMoveChildModels()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT CHILD.ModelID, PARENT.GroupID, PARENT.ModelLevel FROM dbModel CHILD, dbModel PARENT"
                       " WHERE CHILD.ModelIDParent = PARENT.ModelID AND CHILD.GroupID NOT IN ")
            + kDefragGroups + QStringLiteral(" AND PARENT.GroupID IN ") + kDefragGroups
            + QStringLiteral(" ORDER BY CHILD.ModelLevel"),
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows)
        if (FModelMove(row[0], row[1], row[2].toInt() + 1))
            ++QuantMoved;
}

void kClassDefrag::FMoveUsedObjects()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbObject.ObjectID FROM dbModel, dbObject, dbObjectOcc"
                       " WHERE dbModel.ModelID = dbObjectOcc.ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                       " AND dbModel.GroupID IN ")
            + kDefragGroups + QStringLiteral(" AND dbObject.GroupID NOT IN ") + kDefragGroups,
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows)
        if (FObjectMove(row[0], RepositoryID))
            ++QuantMoved;
}

void kClassDefrag::FMoveObjectModels(const QString& pColumn)
{
    // The column is one of the two names the pass passes in.
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbObject.") + pColumn + QStringLiteral(" FROM dbModel, dbObject WHERE dbObject.GroupID IN ")
            + kDefragGroups + QStringLiteral(" AND dbObject.") + pColumn
            + QStringLiteral(" = dbModel.ModelID AND dbModel.GroupID NOT IN ") + kDefragGroups,
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows) {
        QString group;
        if (FTargetGroupOfModel(DatabaseID, row[0], group) && FModelMoveGroup(row[0], group))
            ++QuantMoved;
    }
}

void kClassDefrag::FMoveObjectsUsedElsewhere()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbObject.ObjectID FROM dbModel, dbObject, dbObjectOcc"
                       " WHERE dbModel.ModelID = dbObjectOcc.ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                       " AND dbModel.GroupID NOT IN ")
            + kDefragGroups + QStringLiteral(" AND dbObject.GroupID IN ") + kDefragGroups,
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows) {
        QString other, repository;
        if (FOtherDatabaseOfObject(row[0], DatabaseID, other) && FGetRepositoryID(other, repository)
            && FObjectMove(row[0], repository))
            ++QuantMoved;
    }
}

void kClassDefrag::FMoveUsedConnectors()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbConnector.ConnectorID FROM dbModel, dbConnector, dbConnectorOcc"
                       " WHERE dbModel.ModelID = dbConnectorOcc.ModelID"
                       " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND dbModel.GroupID IN ")
            + kDefragGroups + QStringLiteral(" AND dbConnector.GroupID NOT IN ") + kDefragGroups,
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows)
        if (FConnectorMove(row[0], RepositoryID))
            ++QuantMoved;
}

void kClassDefrag::FMoveUsedObjects2()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbObject.ObjectID FROM dbObjectOcc, dbObject WHERE dbObjectOcc.ObjectID = dbObject.ObjectID"
                       " AND dbObjectOcc.ModelID IN (SELECT ModelID FROM dbModel WHERE GroupID IN ")
            + kDefragGroups + QStringLiteral(") AND dbObject.GroupID NOT IN ") + kDefragGroups,
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows)
        if (FObjectMove(row[0], RepositoryID))
            ++QuantMoved;
}

void kClassDefrag::FMoveUsedConnectors2()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbConnector.ConnectorID FROM dbConnectorOcc, dbConnector"
                       " WHERE dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"
                       " AND dbConnectorOcc.ModelID IN (SELECT ModelID FROM dbModel WHERE GroupID IN ")
            + kDefragGroups + QStringLiteral(") AND dbConnector.GroupID NOT IN ") + kDefragGroups,
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows)
        if (FConnectorMove(row[0], RepositoryID))
            ++QuantMoved;
}

void kClassDefrag::FMoveConnectorsUsedElsewhere()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbConnector.ConnectorID FROM dbModel, dbConnector, dbConnectorOcc"
                       " WHERE dbModel.ModelID = dbConnectorOcc.ModelID"
                       " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND dbModel.GroupID NOT IN ")
            + kDefragGroups + QStringLiteral(" AND dbConnector.GroupID IN ") + kDefragGroups,
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    for (const QStringList& row : rows) {
        QString other, repository;
        if (FOtherDatabaseOfConnector(row[0], DatabaseID, other) && FGetRepositoryID(other, repository)
            && FConnectorMove(row[0], repository))
            ++QuantMoved;
    }
}
