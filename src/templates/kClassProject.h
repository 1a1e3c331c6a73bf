#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

class AdoQuery;

// Makes one project self-contained before its backup is written: every object and connector
// definition that an occurrence on one of the project's models uses, but that lies in a group
// outside the project, is moved into the project's objects-repository group, so that the backup
// holds each occurrence with its definition. Only dbObject.GroupID and dbConnector.GroupID are
// written. Ids are bound, never written into the statements.
class kClassProject
{
public:
    kClassProject() = default;

    // Keeps the query for every statement and makes the object ready. True.
    bool cSetQuery(AdoQuery* pQuery);
    // Up to 100 passes of FMoveOutsideItems, all in one transaction. True as soon as a pass finds
    // nothing. False, with every move kept, after 100 passes that all found something; false
    // without any work when not ready. False with nothing moved when a statement fails (the moves
    // are rolled back) or when a project that would lose a definition may not be changed by the
    // current user.
    bool cCheckIntegrity(const QString& pDatabaseID);
    // Why the last check did not run, in the user's words, when the repository refused it (a file
    // another program writes, the wait given up): the project was not checked, which is no low
    // integrity. Empty when the check ran.
    const QString& cRefusal() const { return Refusal; }

    // One pass: at most 1000 object occurrences and 500 connector occurrences on the project's
    // models whose definitions lie outside, each definition moved. pFound is the occurrences
    // taken, pMoved the moves reported as done; the result is pFound == pMoved. Raises on a
    // failed statement.
    bool FMoveOutsideItems(int& pFound, int& pMoved);
    // Moves the occurrence's object definition into the repository group. False when there is
    // not exactly one repository group or one definition, when the update touched other than one
    // row, or when the moved object still points at a child or allocated model of another
    // project (the move stays). Raises on a failed statement.
    bool FMoveObjectToRepository(const QString& pObjectOccID);
    // Moves the occurrence's connector definition into the repository group; true when exactly
    // one row was changed. Raises on a failed statement.
    bool FMoveConnectorToRepository(const QString& pConnectorOccID);
    // True when the current user may change every project that holds a definition this check
    // would take away. Raises on a failed statement.
    bool FMayChangeLosingProjects();

    AdoQuery* pQuery = nullptr;  // borrowed
    QString DatabaseID;
    bool QueryOk = false;
    QString Refusal;

private:
    // The repository group's id; empty unless the project has exactly one.
    QString FRepositoryGroup();
    // The project of the model's group; empty for no such model.
    QString FModelDatabase(const QString& pModelID);

    // A pass moves only definitions, never groups or models, so within one pass the repository
    // group and the project of each model are looked up once: a pass of a thousand moves would
    // otherwise ask the same three questions a thousand times.
    struct FPassLookups
    {
        std::optional<QString> RepositoryGroup;
        // By model id and whether it was null (a null id is bound as NULL, an empty one as text).
        QHash<std::pair<bool, QString>, QString> ModelDatabases;
    };
    std::optional<FPassLookups> mPass;
};
