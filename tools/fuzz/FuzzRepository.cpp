/*
 * Builds a throwaway SQLite repository on disk and fills it with linked sample rows under constant
 * ids. The constructor runs the steps in order: create the repository, open the two queries on its
 * connection, write the sample project, load the object types. A failing step leaves its text in
 * mProblem, so callers must find problem() empty before they use the queries or the methodology.
 * The sample rows go in under one transaction, so they are stored whole or not at all.
 */
#include "FuzzRepository.h"

#include "platform/AdoTransaction.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"

#include <QDir>
#include <QSqlQuery>

namespace {

// Fixed ids, so that every run of the target and of the seed maker build the same project.
QString fixedId(char pLetter, int pNumber)
{
    // The number is padded with zeros to 12 decimal digits: fixedId('S', 10) gives
    // S{00000000-0000-4000-8000-000000000010}.
    return QStringLiteral("%1{00000000-0000-4000-8000-%2}").arg(QLatin1Char(pLetter)).arg(pNumber, 12, 10, QLatin1Char('0'));
}

}  // namespace

FuzzRepository::FuzzRepository()
{
    Connection.cSetDriver(AdoDriver::SQLite);
    // The database lies in the temporary folder. Folder is declared before Connection, so the
    // connection is destroyed first and the folder is removed after it.
    Connection.cSetServer(QDir(Folder.path()).filePath(QStringLiteral("repository.db")));
    if (!kfgCreateRepository(Connection, &mProblem, QStringLiteral("fuzz-admin")))
        return;
    // After a failed creation both queries stay null.
    Query = std::make_unique<AdoQuery>(&Connection);
    QueryAux = std::make_unique<AdoQuery>(&Connection);
    if (!FAddSampleProject()) {
        mProblem = QStringLiteral("the sample project cannot be written");
        return;
    }
    if (!Methodology.cLoadObjectTypes(Query.get()))
        mProblem = QStringLiteral("the methodology cannot be read");
}

QString FuzzRepository::projectId()
{
    return fixedId('D', 1);
}

bool FuzzRepository::FAddSampleProject()
{
    AdoQuery* query = Query.get();
    const QString user = QStringLiteral("fuzz");
    const QString machine = QStringLiteral("fuzz");
    // A type whose names are unique, so a merge has objects to join or rename.
    int uniqueType = 1;
    {
        QSqlQuery types(Connection.database());
        // The ordering makes the choice the same in each run: the lowest type with a nonzero
        // NameUniqueness. Without such a row, type 1 stays.
        if (types.exec(QStringLiteral("SELECT ObjectType FROM dbObjectType WHERE NameUniqueness <> 0 ORDER BY ObjectType"))
            && types.next())
            uniqueType = types.value(0).toInt();
    }
    // Rolled back on leaving the function unless cCommit was reached, which covers both a failed
    // insert and a failed update.
    AdoTransaction transaction(Connection);
    const QString project = projectId();
    QString repository;
    const QString group = fixedId('G', 2);
    const QString main = fixedId('M', 3);
    const QString detail = fixedId('M', 4);
    const QString alloc = fixedId('M', 5);
    const QString task = fixedId('O', 6);
    const QString role = fixedId('O', 7);
    const QString event = fixedId('O', 8);
    const QString taskOcc = fixedId('S', 9);
    const QString roleOcc = fixedId('S', 10);
    const QString eventOcc = fixedId('S', 11);
    const QString flow = fixedId('C', 12);
    const QString link = fixedId('C', 13);
    // The chain stops at the first failure, and its order matters: kfgGetRepositoryID fills
    // repository before the objects use it, and rows come before those that name their ids. The
    // texts include a line break, quotes and accented letters, so a backup of the project has to
    // carry them.
    bool ok = kfgInsertDatabase(query, project, QStringLiteral("Sample"), QStringLiteral("A project\r\nwith 'quotes'"), user, machine)
              && kfgGetRepositoryID(query, project, repository)
              && kfgInsertGroup(query, group, QStringLiteral("Sales"), project, QStringLiteral("Group"), user, machine)
              && kfgInsertModel(query, main, group, QString(), QStringLiteral("Main"), 1, 1, QStringLiteral("d"), user, machine)
              && kfgInsertModel(query, detail, group, main, QStringLiteral("Task"), 1, 2, QStringLiteral("d"), user, machine)
              && kfgInsertModel(query, alloc, group, main, QStringLiteral("Clerk"), 1, 2, QStringLiteral("d"), user, machine)
              && kfgInsertObject(query, task, repository, QStringLiteral("Task"), 1, QStringLiteral("T1"), QStringLiteral("x"), user, machine, 0)
              && kfgInsertObject(query, role, repository, QStringLiteral("Clerk"), uniqueType, QStringLiteral("R1"), QStringLiteral("x"), user, machine, 0)
              && kfgInsertObject(query, event, group, QStringLiteral("Start \u00E7\u00E3o"), 1, QStringLiteral("E1"), QStringLiteral("x"), user, machine, 0)
              && kfgInsertObjOcc(query, taskOcc, 1, task, main, 10, 20, 100, 60, 0, 255, 0, 0, user, machine, 0, 0)
              && kfgInsertObjOcc(query, roleOcc, 2, role, main, 210, 20, 100, 60, 0, 65280, 0, 0, user, machine, 1, 0)
              && kfgInsertObjOcc(query, eventOcc, 1, event, detail, 10, 120, 100, 60, 0, 0, 0, 0, user, machine, 2, 0)
              && kfgInsertConnector(query, flow, repository, QStringLiteral("carries out"), 1, role, task, user, machine)
              && kfgInsertConnector(query, link, group, QString(), 2, task, event, user, machine)
              && kfgInsertCxnOcc(query, fixedId('D', 14), flow, main, roleOcc, taskOcc, 1, 2, 3)
              && kfgInsertCxnOcc(query, fixedId('D', 15), link, detail, taskOcc, eventOcc, 0, 0, 0)
              && kfgInsertProject(query, flow, project);
    if (!ok)
        return false;
    QSqlQuery sql(Connection.database());
    // Values are bound by position: detail goes to the first mark, task to the second.
    sql.prepare(QStringLiteral("UPDATE dbObject SET ModelIDChild = ?, FreeValue01 = 12.3456, CreationDate = '1999-12-31 23:59:58' WHERE ObjectID = ?"));
    sql.addBindValue(detail);
    sql.addBindValue(task);
    ok = sql.exec();
    sql.prepare(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = ?, BlobImage = ? WHERE ObjectID = ?"));
    sql.addBindValue(alloc);
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. Four escaped bytes and three letters make 7.
    sql.addBindValue(QByteArray("\x00\x1F\xFF\x89PNG", 7));
    sql.addBindValue(role);
    ok = ok && sql.exec();
    if (ok)
        transaction.cCommit();
    return ok;
}
