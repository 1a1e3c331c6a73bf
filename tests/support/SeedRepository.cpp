/*
 * Gives a test a new repository by copying a seeded one instead of building it again.
 * createRepository picks the way by driver: for SQLite it copies a seed file, for MariaDB it
 * copies table by table from a seed database on the same server. The seeds are made on first need
 * by kfgCreateRepository, under a name derived from the password, and found by that name later.
 * Where the preconditions for a copy don't hold, the call goes to kfgCreateRepository itself.
 * Errors travel through pError, which may be null here.
 */
#include "SeedRepository.h"

#include "TestEnv.h"
#include "platform/AdoCommitCheck.h"
#include "platform/AdoConnection.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kRepositorySchema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace vimotest {

namespace {

void seedSetError(QString* pError, const QString& pText)
{
    if (pError)
        *pError = pText;
}

// The test executable's identity: a seed made by an older build may have an older schema.
QString seedBuildKey()
{
    // On Linux this link leads to the running executable. A rebuild changes its time or size, and
    // so the key and the seed's name.
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return exe.fileName() + QLatin1Char('-') + QString::number(exe.lastModified().toMSecsSinceEpoch()) + QLatin1Char('-')
           + QString::number(exe.size());
}

QString seedPasswordKey(const QString& pPassword)
{
    // Twelve hex digits of the hash keep the file name short and valid whatever characters the
    // password holds.
    return QString::fromLatin1(QCryptographicHash::hash(pPassword.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// The seeded SQLite file for this password, made once in the test process's own scratch folder
// (under a private name and renamed, so a failed creation leaves no half seed behind).
QString seedSqliteFile(const QString& pPassword, QString* pError)
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("seed-") + seedPasswordKey(pPassword)
                                                         + QStringLiteral(".db"));
    // The final name appears only through the rename below, so a file found here was finished.
    if (QFileInfo::exists(path))
        return path;
    // A run that broke off may have left this file, and the creation needs a path with no file on
    // it.
    const QString scratch = path + QStringLiteral(".making");
    QFile::remove(scratch);
    {
        AdoConnection connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(scratch);
        if (!kfgCreateRepository(connection, pError, pPassword)) {
            QFile::remove(scratch);
            return QString();
        }
        connection.cClose();
    }
    // The connection is closed by now, so the file is complete when it moves. Both paths lie in
    // one folder, which makes the rename a single step.
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(scratch);
        seedSetError(pError, QStringLiteral("The seeded repository cannot be stored: ") + path);
        return QString();
    }
    return path;
}

bool seedExec(QSqlDatabase& pDatabase, const QString& pSql, QString* pError)
{
    QSqlQuery query(pDatabase);
    if (query.exec(pSql))
        return true;
    seedSetError(pError, pSql + QStringLiteral(": ") + query.lastError().text());
    return false;
}

// The seeded MariaDB database for this build and password, made once on the test server under a
// server-wide lock and shared by every test process; a table of its own marks it complete.
QString seedMariaDbDatabase(AdoConnection& pTarget, const QString& pPassword, QString* pError)
{
    // "vs_" and 20 hex digits make 23 characters, within the server's limit for names, and need no
    // quoting in the statements below.
    const QString name = QStringLiteral("vs_")
                         + QString::fromLatin1(QCryptographicHash::hash((seedBuildKey() + pPassword).toUtf8(),
                                                                        QCryptographicHash::Sha1)
                                                   .toHex()
                                                   .left(20));
    QSqlDatabase& db = pTarget.database();
    QSqlQuery lock(db);
    // GET_LOCK waits up to 600 seconds for another process that makes the same seed. It gives 1
    // when taken, 0 on a timeout and NULL on an error, which toInt also turns into 0.
    if (!lock.exec(QStringLiteral("SELECT GET_LOCK('%1', 600)").arg(name)) || !lock.next() || lock.value(0).toInt() != 1) {
        seedSetError(pError, QStringLiteral("The seed lock cannot be taken"));
        return QString();
    }
    // The lock belongs to the session of db, so it is released there, on every return below.
    struct Release
    {
        QSqlDatabase& Db;
        QString Name;
        ~Release() { QSqlQuery(Db).exec(QStringLiteral("SELECT RELEASE_LOCK('%1')").arg(Name)); }
    } release{db, name};
    QSqlQuery done(db);
    if (done.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND "
                                 "TABLE_NAME = 'seed_complete'")
                      .arg(name))
        && done.next() && done.value(0).toInt() == 1)
        return name;
    // Without the mark, whatever stands under this name is a creation that broke off, so it is
    // dropped and made anew.
    if (!seedExec(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name), pError)
        || !seedExec(db, QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name), pError))
        return QString();
    {
        // A second connection makes the seed, so pTarget keeps its own database selected and its
        // session keeps the lock.
        AdoConnection seed;
        seed.cSetDriver(AdoDriver::MariaDB);
        seed.cSetServer(pTarget.Server());
        seed.cSetPort(pTarget.Port());
        seed.cSetUserName(pTarget.UserName());
        // This password fits the user name taken from pTarget because createRepository comes here
        // only when that user is the test server's own.
        seed.cSetPassword(mariaDb().password);
        seed.cSetDatabaseName(name);
        if (!kfgCreateRepository(seed, pError, pPassword))
            return QString();
        seed.cClose();
    }
    // Must stay the last step: another process takes the table's presence as proof that all before
    // it succeeded.
    if (!seedExec(db, QStringLiteral("CREATE TABLE %1.seed_complete (done INTEGER)").arg(name), pError))
        return QString();
    return name;
}

}  // namespace

bool createRepository(AdoConnection& pConnection, QString* pError, const QString& pAdministratorPassword)
{
    if (pConnection.Driver() == AdoDriver::SQLite) {
        const QString file = pConnection.Server();
        // Whatever kfgCreateRepository refuses, it refuses with its own words.
        if (file.isEmpty() || QFileInfo::exists(file) || pConnection.cConnected() || pAdministratorPassword.isEmpty())
            return kfgCreateRepository(pConnection, pError, pAdministratorPassword);
        const QString seed = seedSqliteFile(pAdministratorPassword, pError);
        if (seed.isEmpty())
            return false;
        // QFile::copy doesn't overwrite, which fits the check above that the file doesn't exist.
        if (!QFile::copy(seed, file)) {
            seedSetError(pError, QStringLiteral("The seeded repository cannot be copied to ") + file);
            return false;
        }
        // The copy takes over the seed's permissions; these are set so that the owner can write to
        // it.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther);
        return pConnection.cOpen(pError);
    }
    // A connection that is open already, an empty password or another user than the test server's
    // skips the copy and ends at the last line.
    if (pConnection.Driver() == AdoDriver::MariaDB && !pConnection.cConnected() && !pAdministratorPassword.isEmpty()
        && pConnection.UserName() == mariaDb().user) {
        if (!pConnection.cOpen(pError))
            return false;
        const QString seed = seedMariaDbDatabase(pConnection, pAdministratorPassword, pError);
        QSqlDatabase& db = pConnection.database();
        // As the repository's own table creation: strict mode would refuse the wide tables.
        bool ok = !seed.isEmpty() && seedExec(db, QStringLiteral("SET SESSION innodb_strict_mode = OFF"), pError);
        for (const kTableDef& table : kfgRepositoryTables()) {
            if (!ok)
                break;
            // Asked before each table is created, so tables this loop made itself don't count:
            // each name is looked up once, ahead of its own CREATE.
            QSqlQuery exists(db);
            // As kfgCreateRepository: a database that holds repository tables already is refused.
            if (exists.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                           "DATABASE() AND TABLE_NAME = '%1'")
                                .arg(table.cName()))
                && exists.next() && exists.value(0).toInt() > 0) {
                // kfgCreateRepository gets the connection closed, as it would on a direct call,
                // and gives the refusal.
                pConnection.cClose();
                return kfgCreateRepository(pConnection, pError, pAdministratorPassword);
            }
            // For a table t and a seed vs_x this runs CREATE TABLE t LIKE vs_x.t, which copies
            // columns and indexes but no rows, and then the INSERT that brings the rows.
            ok = seedExec(db, QStringLiteral("CREATE TABLE %1 LIKE %2.%1").arg(table.cName(), seed), pError)
                 && seedExec(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1").arg(table.cName(), seed), pError);
        }
        // Puts the session back to the server's global value, as the caller goes on using this
        // connection. After a failure the close below ends the session and the setting with it.
        if (ok)
            ok = seedExec(db, QStringLiteral("SET SESSION innodb_strict_mode = DEFAULT"), pError);
        // The layer's own tables, made as a new repository makes them (no rows of the seed's).
        if (ok)
            ok = AdoCommitCheck::cEnsureTable(pConnection, false, pError);
        if (!ok)
            pConnection.cClose();
        return ok;
    }
    return kfgCreateRepository(pConnection, pError, pAdministratorPassword);
}

}  // namespace vimotest
