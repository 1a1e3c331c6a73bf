#pragma once

#include <QString>

#include <memory>

class AdoConnection;
class AdoQuery;

// One kind of command run by one user of the repository at a time. On a server the scope holds
// a named lock of the session (GET_LOCK, named after the database and the kind), so that the
// same command started by another user waits until the first has committed. These commands read
// sets and write what they decided from them: a deletion moves definitions to the projects that
// still show them and finds orphans by counting, a new project takes a name no other has, an
// import takes up the project's objects it finds by name. Run through each other, one decides
// from rows the other is changing, or the two lock each other's rows until one is undone. Take it
// before the command's transaction reads anything, so that its reads see the other's work.
// SQLite has one writer at a time already: there the scope holds nothing. The lock goes with the
// scope, or with the session when the connection is lost.
class kRepositoryLock
{
public:
    // The kinds: deletions of projects, groups and models; commands that make a new project
    // (its name must not repeat another's) or restore one; imports into a project or a model of
    // it, copies and merges into it included, the project's id after a blank.
    static inline const QString kDeletion = QStringLiteral("deletion");
    static inline const QString kNewProject = QStringLiteral("new project");
    static inline const QString kImport = QStringLiteral("import");

    // Waits for the lock; throws AdoError when a statement fails or another session still holds
    // it after the waiting time.
    kRepositoryLock(AdoConnection& pConnection, const QString& pKind);
    ~kRepositoryLock();
    kRepositoryLock(const kRepositoryLock&) = delete;
    kRepositoryLock& operator=(const kRepositoryLock&) = delete;

    // Seconds of one wait: shorter than the time the connection waits for an answer.
    static constexpr int kWaitSeconds = 20;
    // Waits before the command gives up: a deletion or restore of a large project by another user
    // takes minutes on a slow network.
    static constexpr int kWaits = 15;

private:
    std::unique_ptr<AdoQuery> mQuery;  // null when nothing is held
    QString mKind;
};
