#pragma once

#include "core/kClassMainServices.h"
#include "editor/kClassEditorServices.h"
#include "explorer/kClassExplorerServices.h"
#include "support/DbBackend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace vimotest {

// The main window's services without a window, on a new seeded repository (an SQLite file or a
// scratch MariaDB database), registered as the services every engine and dialog reaches, with
// the built-in administrator logged in. The helpers write projects and their content with real
// repository ids and read the repository back; each raises std::runtime_error when its statement
// fails, so a fixture never goes on from a half-made world.
class ProjectWorld
{
public:
    explicit ProjectWorld(DbBackend pBackend = DbBackend::SQLite);
    ~ProjectWorld();
    ProjectWorld(const ProjectWorld&) = delete;
    ProjectWorld& operator=(const ProjectWorld&) = delete;

    // Empty when the repository is open; otherwise why not.
    QString problem() const { return mProblem; }
    DbBackend backend() const { return mBackend; }

    // Each returns the new row's id ("D", "G", "M", "O", "S", "C" or "D" and a new GUID).
    // A project comes with its objects-repository group unless told otherwise.
    QString project(const QString& pName, bool pWithRepository = true);
    QString group(const QString& pProject, const QString& pName);
    // The project's group named "VIMO_Objects_Repository" (the first one); empty when none.
    QString repository(const QString& pProject);
    QString model(const QString& pGroup, const QString& pParent = QString(), int pLevel = 1,
                  const QString& pName = QStringLiteral("Model"));
    QString object(const QString& pGroup, const QString& pName = QStringLiteral("Object"));
    QString occurrence(const QString& pObject, const QString& pModel);
    QString connector(const QString& pGroup, const QString& pFrom, const QString& pTo);
    QString connectorOcc(const QString& pConnector, const QString& pModel, const QString& pFrom, const QString& pTo);

    // Runs pWork in one transaction (fast bulk fixtures on both databases).
    void bulk(const std::function<void()>& pWork);
    void exec(const QString& pSql, const QList<QVariant>& pValues = {});
    // The first column of the first row as text; "<none>" without a row.
    QString text(const QString& pSql, const QList<QVariant>& pValues = {});
    int count(const QString& pSql, const QList<QVariant>& pValues = {});
    // The first column of every row, in order.
    QStringList column(const QString& pSql, const QList<QVariant>& pValues = {});
    // The group of a model, object or connector definition.
    QString groupOf(const QString& pId);
    int levelOf(const QString& pModel);
    // Every row of the tables a move may change (groups, models, objects, connectors and their
    // occurrences), as text: equal snapshots mean nothing changed.
    QString snapshot();
    // Makes every UPDATE of the table fail with a database error from now on.
    void refuseUpdates(const QString& pTable);
    // Lets the GroupID of groups, models, objects and connectors hold no value, as the tables of
    // a repository that another tool or an older program made may: the program's own declare
    // them NOT NULL.
    void allowNullGroups();

    // Logs in a plain user with the profile rights given by number and whole-project views of
    // the given projects (in memory: nothing is written).
    void loginUser(const QString& pUserID, const QList<int>& pRights, const QStringList& pProjectViews);

    kClassMainServices Services;
    // The editor's and the explorer's members a main window owns beside its services.
    kClassEditorServices EditorServices{Services.Methodology};
    kClassExplorerServices ExplorerServices;
    AdoConnection& connection() { return *Services.pConnection; }

private:
    AdoQuery* FQuery();

    DbBackend mBackend;
    QString mScratchDatabase;
    QString mProblem;
    std::unique_ptr<AdoQuery> mQuery;
    int mTriggers = 0;
};

}  // namespace vimotest
