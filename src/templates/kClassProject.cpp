/*
 * Checks that the objects and connectors shown in a project's models are defined within that
 * project, and moves those defined elsewhere into its repository group. The check first makes sure
 * the user may change the projects that would lose definitions, then runs passes until one finds
 * nothing outside. It all happens in one transaction on the caller's query. That single query
 * serves every statement, so each result has to be read out before the next statement runs.
 */
#include "templates/kClassProject.h"

#include "core/kClassMainServices.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

// Ends the check when some item cannot be moved and would be found again in every pass.
constexpr int kProjectPassesMax = 100;
// Limits the work of one pass, not of the whole check; what lies beyond it is found by the next
// pass.
constexpr int kProjectObjectOccMax = 1000;
constexpr int kProjectConnectorOccMax = 500;

// The target group is looked up by this exact name inside the project and is not created here.
// Without it no item can be moved.
const QString kProjectRepositoryName = QStringLiteral("VIMO_Objects_Repository");

// A statement of the check failed: the check ends and its moves are undone.
struct ProjectStatementFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The project's groups and models, as sub-selects on the bound :DatabaseID.
const QString kProjectGroups = QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID");
// Built from the text above, which therefore has to stay defined before it in this file. A
// statement using either one has to bind :DatabaseID.
const QString kProjectModels = QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID   IN (") + kProjectGroups
                               + QStringLiteral(")");

// Turns a failed open into an exception carrying the SQL text, which ends up in the log. The moves
// then need no error path of their own, and the transaction is left without a commit.
void projectOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw ProjectStatementFailed(pSql.toStdString());
}

int projectExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    // Only a negative count means failure. Zero rows is a normal answer that the caller has to
    // judge, as the moves do by asking for exactly 1.
    const int rows = kfgQueryExec(pQuery, pSql, pParams);
    if (rows < 0)
        throw ProjectStatementFailed(pSql.toStdString());
    return rows;
}

// The first column of up to pMax rows of the open result, read before any further statement
// reuses the query.
QStringList projectFirstColumn(AdoQuery* pQuery, int pMax)
{
    QStringList ids;
    const int taken = std::min(pQuery->RecordCount(), pMax);
    pQuery->First();
    for (int row = 0; row < taken; ++row) {
        ids << pQuery->Fields(0)->AsString();
        pQuery->Next();
    }
    return ids;
}

}  // namespace

// The parameter hides the member, hence this->. A null pointer is accepted here as well, which is
// why cCheckIntegrity tests the pointer besides the flag.
bool kClassProject::cSetQuery(AdoQuery* pQuery)
{
    this->pQuery = pQuery;
    QueryOk = true;
    return true;
}

// Returns true only when a pass found nothing left outside the project. False covers the other
// endings: no query, missing rights, a failed statement, or items that are still outside after the
// last pass.
bool kClassProject::cCheckIntegrity(const QString& pDatabaseID)
{
    if (!QueryOk || pQuery == nullptr || pQuery->Connection() == nullptr)
        return false;
    DatabaseID = pDatabaseID;
    // Clears the reason from an earlier check, so that a text found afterwards belongs to this
    // one.
    Refusal.clear();
    try {
        // All passes are one unit: a failed statement half-way leaves the repository as it was.
        AdoTransaction transaction(*pQuery->Connection());
        // Asked before the first move, so a user without the rights changes nothing; the return
        // leaves the transaction without a commit.
        if (!FMayChangeLosingProjects())
            return false;
        bool clean = false;
        // Success needs one pass more than the moves themselves. With 2,500 outside objects shown
        // once each, three passes take 1,000, 1,000 and 500, and the fourth finds none and ends
        // the loop.
        for (int pass = 0; pass < kProjectPassesMax && !clean; ++pass) {
            int found = 0;
            int moved = 0;
            FMoveOutsideItems(found, moved);
            // Judged by what was found, not by what was moved: even a pass that moved everything
            // is followed by another that confirms it.
            clean = found == 0;
        }
        // Reached with or without a clean result, so moves that succeeded are kept even when other
        // items could not be moved.
        transaction.cCommit();
        return clean;
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("kClassProject::cCheckIntegrity: ") + error.message());
        // Refused, not found wanting: the caller says why and makes no backup of an unchecked
        // project.
        if (error.fileBusy() || kfgCommandGivenUp(error))
            Refusal = kfgCommandStopReason(error);
        return false;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Unexpected error on kClassProject::cCheckIntegrity: ") + QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on kClassProject::cCheckIntegrity"));
        return false;
    }
}

// Collects the other projects whose definitions are shown here and asks for the right to change
// each. It is all or nothing: one project without the right stops the whole check.
bool kClassProject::FMayChangeLosingProjects()
{
    const kClassMainServices* services = kfgMainServices();
    if (services == nullptr)
        return false;
    // A user with the general right is let through without running the two searches below.
    if (services->cUserMayChangeEveryProject())
        return true;
    // Every definition the passes would move comes from one of these projects; moves only bring
    // definitions into this project, so no later pass can take one from a project not listed.
    // The objects' and the relationships' projects are asked apart: as one UNION the server
    // planned it ten times slower.
    const kSqlParams project{{QStringLiteral("DatabaseID"), DatabaseID}};
    QStringList projects;
    for (const QString& sql :
         {QStringLiteral("SELECT DISTINCT dbGroup.DatabaseID FROM dbObjectOcc, dbObject, dbGroup"
                         " WHERE dbObjectOcc.ModelID IN (")
              + kProjectModels
              + QStringLiteral(") AND dbObjectOcc.ObjectID = dbObject.ObjectID AND ")
              + kfgSQLGroupOutsideProject(QStringLiteral("dbObject.GroupID")) + QStringLiteral(" AND dbGroup.GroupID = dbObject.GroupID"),
          QStringLiteral("SELECT DISTINCT dbGroup.DatabaseID FROM dbConnectorOcc, dbConnector, dbGroup"
                         " WHERE dbConnectorOcc.ModelID IN (")
              + kProjectModels
              + QStringLiteral(") AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND ")
              + kfgSQLGroupOutsideProject(QStringLiteral("dbConnector.GroupID"))
              + QStringLiteral(" AND dbGroup.GroupID = dbConnector.GroupID")}) {
        projectOpen(pQuery, sql, project);
        // Takes all rows, not a batch, since a project left out here would lose definitions
        // without having been asked about. The same project can turn up in both searches, hence
        // the test before adding it.
        for (const QString& id : projectFirstColumn(pQuery, pQuery->RecordCount()))
            if (!projects.contains(id))
                projects << id;
    }
    for (const QString& project : projects) {
        if (!services->cUserMayChangeProject(project)) {
            kfgLogWarning(QStringLiteral("Project integrity not checked: no right to change project ") + project);
            return false;
        }
    }
    return true;
}

// Runs one pass, objects first and then connectors. Both counts start at zero, and the result is
// true when every item found was also reported as moved.
bool kClassProject::FMoveOutsideItems(int& pFound, int& pMoved)
{
    const kSqlParams project{{QStringLiteral("DatabaseID"), DatabaseID}};
    pFound = 0;
    pMoved = 0;
    // The look-ups of this pass are forgotten when it ends, however it ends.
    struct PassScope
    {
        // The remembered answers stay valid during a pass because the moves change only the group
        // of objects and connectors, not the groups or the models that were looked up.
        std::optional<FPassLookups>& Pass;
        explicit PassScope(std::optional<FPassLookups>& pPass) : Pass(pPass) { Pass.emplace(); }
        ~PassScope() { Pass.reset(); }
    } scope(mPass);

    projectOpen(pQuery,
                QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc, dbObject WHERE dbObjectOcc.ModelID IN (")
                    + kProjectModels
                    + QStringLiteral(") AND  dbObjectOcc.ObjectID = dbObject.ObjectID AND  ")
                    + kfgSQLGroupOutsideProject(QStringLiteral("dbObject.GroupID")),
                project);
    // The ids are copied out before the first move, because each move runs its own statements on
    // the same query and would replace this result.
    const QStringList objectOccurrences = projectFirstColumn(pQuery, kProjectObjectOccMax);
    for (const QString& occurrence : objectOccurrences)
        if (FMoveObjectToRepository(occurrence))
            ++pMoved;

    projectOpen(pQuery,
                QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc, dbConnector WHERE dbConnectorOcc.ModelID IN (")
                    + kProjectModels
                    + QStringLiteral(") AND  dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND  ")
                    + kfgSQLGroupOutsideProject(QStringLiteral("dbConnector.GroupID")),
                project);
    const QStringList connectorOccurrences = projectFirstColumn(pQuery, kProjectConnectorOccMax);
    for (const QString& occurrence : connectorOccurrences)
        if (FMoveConnectorToRepository(occurrence))
            ++pMoved;

    // Counts occurrences taken in this pass, so it is held down by the two limits: 1,800 outside
    // object occurrences and 20 connector occurrences give 1,020.
    pFound = int(objectOccurrences.size() + connectorOccurrences.size());
    return pFound == pMoved;
}

// Looks up the target group once per pass and keeps the answer, also when it is empty, so a
// missing group does not cost a statement for each item.
QString kClassProject::FRepositoryGroup()
{
    if (mPass && mPass->RepositoryGroup)
        return *mPass->RepositoryGroup;
    projectOpen(pQuery, QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID AND Name = :Name"),
                {{QStringLiteral("DatabaseID"), DatabaseID}, {QStringLiteral("Name"), kProjectRepositoryName}});
    // Needs exactly one match. With no such group, or with two of the same name, the answer is
    // empty and both move methods return false.
    const QString group = pQuery->RecordCount() == 1 ? pQuery->Fields(0)->AsString() : QString();
    if (mPass)
        mPass->RepositoryGroup = group;
    return group;
}

// Gives the project a model belongs to, or an empty string when no such model is found, as for an
// object without a linked model.
QString kClassProject::FModelDatabase(const QString& pModelID)
{
    if (mPass) {
        // QString treats null and empty as equal, so the null flag is part of the key to keep the
        // two apart.
        const auto known = mPass->ModelDatabases.constFind({pModelID.isNull(), pModelID});
        if (known != mPass->ModelDatabases.constEnd())
            return *known;
    }
    projectOpen(pQuery,
                QStringLiteral("SELECT dbGroup.DatabaseID FROM dbModel, dbGroup WHERE dbModel.ModelID = :ModelID"
                               " AND dbModel.GroupID = dbGroup.GroupID"),
                {{QStringLiteral("ModelID"), pModelID}});
    const QString project = pQuery->Eof() ? QString() : pQuery->Fields(0)->AsString();
    if (mPass)
        mPass->ModelDatabases.insert({pModelID.isNull(), pModelID}, project);
    return project;
}

// Moves the definition behind one occurrence by changing its group; the occurrence stays in its
// model. Other occurrences of the same object are settled by the same move, so a later one in the
// batch only writes the same group again.
bool kClassProject::FMoveObjectToRepository(const QString& pObjectOccID)
{
    const QString repository = FRepositoryGroup();
    if (repository.isEmpty())
        return false;
    projectOpen(pQuery,
                QStringLiteral("SELECT dbObject.ObjectID, dbObject.ModelIDChild, dbObject.ModelIDAlloc"
                               " FROM dbObjectOcc, dbObject WHERE dbObjectOcc.ObjectOccID = :ObjectOccID"
                               " AND dbObjectOcc.ObjectID = dbObject.ObjectID"),
                {{QStringLiteral("ObjectOccID"), pObjectOccID}});
    if (pQuery->RecordCount() != 1)
        return false;
    // All three values are read before the update, which reuses the query. The two model ids are
    // needed afterwards to judge the result.
    const QString objectId = pQuery->Fields(0)->AsString();
    const QString childModel = pQuery->Fields(1)->AsString();
    const QString allocModel = pQuery->Fields(2)->AsString();
    if (projectExec(pQuery, QStringLiteral("UPDATE dbObject SET GroupID = :GroupID WHERE ObjectID = :ObjectID"),
                    {{QStringLiteral("GroupID"), repository}, {QStringLiteral("ObjectID"), objectId}})
        != 1)
        return false;
    // The move stays either way; false only says the object still points into another project.
    const QString childProject = FModelDatabase(childModel);
    // An empty project means there is no linked model to object to. Both links have to pass: a
    // child model in this project does not make up for an allocated model in another one.
    bool result = childProject.isEmpty() || childProject == DatabaseID;
    const QString allocProject = FModelDatabase(allocModel);
    if (!allocProject.isEmpty() && allocProject != DatabaseID)
        result = false;
    return result;
}

// Works like the object move but has no linked models to judge, so the result depends only on the
// connector's own row.
bool kClassProject::FMoveConnectorToRepository(const QString& pConnectorOccID)
{
    const QString repository = FRepositoryGroup();
    if (repository.isEmpty())
        return false;
    projectOpen(pQuery, QStringLiteral("SELECT ConnectorID FROM dbConnectorOcc WHERE ConnectorOccID = :ConnectorOccID"),
                {{QStringLiteral("ConnectorOccID"), pConnectorOccID}});
    if (pQuery->RecordCount() != 1)
        return false;
    const QString connectorId = pQuery->Fields(0)->AsString();
    // The assignment counts as done only when exactly one row was changed; a failed statement does
    // not return here but throws and ends the whole check.
    return projectExec(pQuery, QStringLiteral("UPDATE dbConnector SET GroupID = :GroupID WHERE ConnectorID = :ConnectorID"),
                       {{QStringLiteral("GroupID"), repository}, {QStringLiteral("ConnectorID"), connectorId}})
           == 1;
}
