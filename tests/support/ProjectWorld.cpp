/*
 * Builds a seeded repository on SQLite or MariaDB, registers a set of services on it and offers
 * helpers that fill and read it. The constructor either completes every step or leaves a problem
 * text and no query. The helpers that insert rows go through the program's record functions on
 * that one query, while the reading helpers and exec prepare a statement of their own on the same
 * connection. Failures in both paths become exceptions. The destructor takes the registration
 * back, closes the queries and the connection, and drops the scratch database last.
 */
#include "ProjectWorld.h"

#include "SeedRepository.h"
#include "TestEnv.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgConvert.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>
#include <utility>

namespace vimotest {

namespace {

// These names go both to the record functions that take a user and a machine and into Services, so
// rows made by the fixture and the services agree on them.
const QString kWorldUser = QStringLiteral("tester");
const QString kWorldMachine = QStringLiteral("box");

// The leading letter matters beyond looks: groupOf picks the table to search by it. The new GUID
// keeps ids apart, so equal arguments given twice to a helper make two rows.
QString worldId(const char* pKind)
{
    return QString::fromLatin1(pKind) + kfgNewGUID();
}

void worldCheck(bool pDone, const char* pWhat)
{
    if (!pDone)
        throw std::runtime_error(pWhat);
}

}  // namespace

// Each failing step stores its reason in mProblem and returns instead of throwing, so a caller
// must look at problem() first. The services are registered at the very end: a world that failed
// leaves the ones registered before it in place.
ProjectWorld::ProjectWorld(DbBackend pBackend) : mBackend(pBackend)
{
    AdoConnection& db = connection();
    if (pBackend == DbBackend::SQLite) {
        db.cSetDriver(AdoDriver::SQLite);
        db.cSetServer(newTempDir() + QStringLiteral("/repository.mdb"));
    } else {
        const MariaDbAddress address = mariaDb();
        if (!address.valid) {
            mProblem = address.problem;
            return;
        }
        // Kept in the member at once, so the destructor can drop the database even when a later
        // step of the constructor fails.
        mScratchDatabase = createMariaDbDatabase(&mProblem);
        if (mScratchDatabase.isEmpty())
            return;
        db.cSetDriver(AdoDriver::MariaDB);
        db.cSetServer(address.host);
        db.cSetPort(address.port);
        db.cSetUserName(address.user);
        db.cSetPassword(address.password);
        db.cSetDatabaseName(mScratchDatabase);
    }
    QString error;
    if (!createRepository(db, &error, QStringLiteral("test-admin"))) {
        // An empty problem means an open repository, so a failure that brings no text of its own
        // still needs one here.
        mProblem = error.isEmpty() ? QStringLiteral("new repository") : error;
        return;
    }
    if (!db.cConnected() && !db.cOpen(&error)) {
        mProblem = error;
        return;
    }
    mQuery = std::make_unique<AdoQuery>(&db);
    Services.CurrentUserID = kAdministratorID;
    Services.CertifyUser.UserID = kAdministratorID;
    Services.CertifyUser.IsLogged = true;
    Services.UserName = kWorldUser;
    Services.MachineName = kWorldMachine;
    kfgSetMainServices(&Services);
    kfgSetEditorServices(&EditorServices);
    kfgSetExplorerServices(&ExplorerServices);
}

// Each registration is cleared only if it still points to this world, as another world may have
// registered itself since. The queries are let go before the connection closes, so none stays
// active on a closed connection.
ProjectWorld::~ProjectWorld()
{
    if (kfgMainServices() == &Services)
        kfgSetMainServices(nullptr);
    if (kfgEditorServices() == &EditorServices)
        kfgSetEditorServices(nullptr);
    if (kfgExplorerServices() == &ExplorerServices)
        kfgSetExplorerServices(nullptr);
    mQuery.reset();
    for (AdoQuery* query : Services.cSharedQueries())
        query->Close();
    connection().cClose();
    dropMariaDbDatabase(mScratchDatabase);
}

// The insert helpers get their query here, so on a world that failed to open they throw with the
// stored reason rather than use a null pointer.
AdoQuery* ProjectWorld::FQuery()
{
    if (!mQuery)
        throw std::runtime_error(("no repository: " + mProblem).toStdString());
    return mQuery.get();
}

QString ProjectWorld::project(const QString& pName, bool pWithRepository)
{
    const QString id = worldId("D");
    // The record function writes no blank name (it stores it as NULL); such a name is set after.
    const bool blank = pName.trimmed().isEmpty();
    worldCheck(kfgInsertDatabase(FQuery(), id, blank ? QStringLiteral("-") : pName, QString(), kWorldUser, kWorldMachine),
               "project");
    // A null QString would be bound as SQL NULL, so it is sent as an empty text. A name of two
    // spaces is first inserted as "-" and then replaced by the two spaces.
    if (blank)
        exec(QStringLiteral("UPDATE dbDatabase SET Name = ? WHERE DatabaseID = ?"),
             {pName.isNull() ? QStringLiteral("") : pName, id});
    if (pWithRepository)
        group(id, QStringLiteral("VIMO_Objects_Repository"));
    return id;
}

QString ProjectWorld::group(const QString& pProject, const QString& pName)
{
    const QString id = worldId("G");
    worldCheck(kfgInsertGroup(FQuery(), id, pName, pProject, QString(), kWorldUser, kWorldMachine), "group");
    return id;
}

QString ProjectWorld::repository(const QString& pProject)
{
    const QString id = text(QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = ? AND Name = ? ORDER BY GroupID"),
                            {pProject, QStringLiteral("VIMO_Objects_Repository")});
    return id == QStringLiteral("<none>") ? QString() : id;
}

QString ProjectWorld::model(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName)
{
    const QString id = worldId("M");
    worldCheck(kfgInsertModel(FQuery(), id, pGroup, pParent, pName, 1, pLevel, QString(), kWorldUser, kWorldMachine),
               "model");
    return id;
}

QString ProjectWorld::object(const QString& pGroup, const QString& pName)
{
    const QString id = worldId("O");
    worldCheck(kfgInsertObject(FQuery(), id, pGroup, pName, 190, QString(), QString(), kWorldUser, kWorldMachine, 0),
               "object");
    return id;
}

QString ProjectWorld::occurrence(const QString& pObject, const QString& pModel)
{
    const QString id = worldId("S");
    worldCheck(kfgInsertObjOcc(FQuery(), id, 1, pObject, pModel, 10, 10, 100, 60, 0, 0, 0, 0, kWorldUser, kWorldMachine,
                               0, 0),
               "object occurrence");
    return id;
}

QString ProjectWorld::connector(const QString& pGroup, const QString& pFrom, const QString& pTo)
{
    const QString id = worldId("C");
    worldCheck(kfgInsertConnector(FQuery(), id, pGroup, QString(), 1, pFrom, pTo, kWorldUser, kWorldMachine),
               "connector");
    return id;
}

QString ProjectWorld::connectorOcc(const QString& pConnector, const QString& pModel, const QString& pFrom,
                                   const QString& pTo)
{
    // The same letter as a project's id, so the first letter alone does not tell these two kinds
    // apart.
    const QString id = worldId("D");
    worldCheck(kfgInsertCxnOcc(FQuery(), id, pConnector, pModel, pFrom, pTo, 0, 0, 0), "connector occurrence");
    return id;
}

// When pWork throws, the commit is never reached and the exception goes on to the caller.
void ProjectWorld::bulk(const std::function<void()>& pWork)
{
    AdoTransaction transaction(connection());
    pWork();
    transaction.cCommit();
}

namespace {

// Values are bound by position, so their order must follow the question marks in the statement.
// Forward-only has to be set before the statement runs; the callers only step onwards with next().
// The exception carries the statement and the driver's error text.
QSqlQuery worldRun(AdoConnection& pConnection, const QString& pSql, const QList<QVariant>& pValues)
{
    QSqlQuery query(pConnection.database());
    query.setForwardOnly(true);
    if (!query.prepare(pSql))
        throw std::runtime_error((pSql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error((pSql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    return query;
}

}  // namespace

void ProjectWorld::exec(const QString& pSql, const QList<QVariant>& pValues)
{
    worldRun(connection(), pSql, pValues);
}

QString ProjectWorld::text(const QString& pSql, const QList<QVariant>& pValues)
{
    QSqlQuery query = worldRun(connection(), pSql, pValues);
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

QStringList ProjectWorld::column(const QString& pSql, const QList<QVariant>& pValues)
{
    QSqlQuery query = worldRun(connection(), pSql, pValues);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Without a row the result is -1, so it cannot be taken for a count of 0; a NULL or a text that is
// no number reads as 0.
int ProjectWorld::count(const QString& pSql, const QList<QVariant>& pValues)
{
    QSqlQuery query = worldRun(connection(), pSql, pValues);
    return query.next() ? query.value(0).toInt() : -1;
}

QString ProjectWorld::groupOf(const QString& pId)
{
    const QString kind = pId.left(1);
    if (kind == QLatin1String("M"))
        return text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = ?"), {pId});
    if (kind == QLatin1String("O"))
        return text(QStringLiteral("SELECT GroupID FROM dbObject WHERE ObjectID = ?"), {pId});
    return text(QStringLiteral("SELECT GroupID FROM dbConnector WHERE ConnectorID = ?"), {pId});
}

int ProjectWorld::levelOf(const QString& pModel)
{
    return count(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID = ?"), {pModel});
}

// Rows are ordered by their key, so the order in which a database happens to return them cannot
// make two snapshots differ. Each line begins with its table's name, as in "dbGroup|G...", which
// shows in a failed comparison where a row belongs.
QString ProjectWorld::snapshot()
{
    static const std::pair<const char*, const char*> tables[] = {
        {"dbGroup", "GroupID"},         {"dbModel", "ModelID"},         {"dbObject", "ObjectID"},
        {"dbObjectOcc", "ObjectOccID"}, {"dbConnector", "ConnectorID"}, {"dbConnectorOcc", "ConnectorOccID"},
        {"dbDatabase", "DatabaseID"}};
    QStringList lines;
    for (const auto& [table, key] : tables) {
        QSqlQuery query = worldRun(connection(),
                                   QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table), QLatin1String(key)),
                                   {});
        // The column count once: a record per cell copies every field of the row each time.
        const int columns = query.record().count();
        while (query.next()) {
            QStringList cells{QLatin1String(table)};
            for (int i = 0; i < columns; ++i)
                cells << query.value(i).toString();
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The number in the trigger's name keeps it unique when several tables are refused. Both triggers
// run for each row, so an UPDATE that matches no row still succeeds, and inserts and deletes are
// not touched. The fixture's own updates are refused too: with dbDatabase refused, project()
// throws for a blank name. Table and trigger names are put into the text because identifiers
// cannot be bound.
void ProjectWorld::refuseUpdates(const QString& pTable)
{
    const QString name = QStringLiteral("test_refuse_%1").arg(++mTriggers);
    if (mBackend == DbBackend::SQLite)
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                 .arg(name, pTable));
    else
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
                            "MESSAGE_TEXT = 'refused by the test'")
                 .arg(name, pTable));
}

void ProjectWorld::allowNullGroups()
{
    const QStringList tables{QStringLiteral("dbGroup"), QStringLiteral("dbModel"), QStringLiteral("dbObject"),
                             QStringLiteral("dbConnector")};
    if (mBackend == DbBackend::MariaDB) {
        for (const QString& table : tables)
            exec(QStringLiteral("ALTER TABLE %1 MODIFY GroupID VARCHAR(40) NULL").arg(table));
        return;
    }
    // SQLite changes no column's constraint; dropping a NOT NULL leaves the file's format as it
    // is, so the table's text may be changed in place and the schema read again.
    const int version = count(QStringLiteral("PRAGMA schema_version"));
    // Without this SQLite refuses to change sqlite_master, so it must come before the updates; it
    // is switched off again afterwards.
    exec(QStringLiteral("PRAGMA writable_schema = ON"));
    // The text searched for must match the table's declaration letter for letter: replace()
    // returns a text without it unchanged and raises no error.
    for (const QString& table : tables)
        exec(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'GroupID VARCHAR(40) NOT NULL', "
                            "'GroupID VARCHAR(40) NULL') WHERE type = 'table' AND name = ?"),
             {table});
    // A new version number, 13 after 12 for instance, tells SQLite that its parsed schema is out
    // of date, so the next statement sees the altered declarations.
    exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    exec(QStringLiteral("PRAGMA writable_schema = OFF"));
}

// Earlier rights and views are cleared first, so a second call replaces the user instead of adding
// to it. With pRights {21, 40} exactly Right21 and Right40 are set.
void ProjectWorld::loginUser(const QString& pUserID, const QList<int>& pRights, const QStringList& pProjectViews)
{
    // Pairs a right's number with a pointer to its member, so a test that needs another right must
    // have it added here.
    static const std::pair<int, bool kClassProfileRights::*> rights[] = {
        {21, &kClassProfileRights::Right21}, {22, &kClassProfileRights::Right22}, {28, &kClassProfileRights::Right28},
        {40, &kClassProfileRights::Right40}, {41, &kClassProfileRights::Right41}, {42, &kClassProfileRights::Right42}};
    kClassCertifyUser& user = Services.CertifyUser;
    Services.CurrentUserID = pUserID;
    user.UserID = pUserID;
    user.IsLogged = true;
    user.ProfileRights.cClearRights();
    for (int right : pRights) {
        bool found = false;
        for (const auto& [number, member] : rights)
            if (number == right) {
                user.ProfileRights.*member = true;
                found = true;
            }
        // An unknown number stops the test instead of leaving the user silently without that
        // right; by then the user's id and the rights listed before it are already set.
        if (!found)
            throw std::runtime_error("loginUser: right not in the fixture's table");
    }
    user.UserRights.clear();
    for (const QString& project : pProjectViews) {
        kClassUserRights view;
        view.UserID = pUserID;
        view.DatabaseID = project;
        view.IsLoaded = true;
        view.IsDatabaseView = true;
        user.UserRights.push_back(view);
    }
    // The count is held beside the list and must match it, also when no project is given and both
    // are empty.
    user.QuantViews = int(user.UserRights.size());
}

}  // namespace vimotest
